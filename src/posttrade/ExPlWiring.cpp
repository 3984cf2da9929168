#include "posttrade/ExPlWiring.h"

#include <memory>

#include "app/CAppSession.h"
#include "posttrade/CExPL.h"
#include "posttrade/CExPlHostHelperImpl.h"
#include "posttrade/CExPlLink.h"

void InstallExPl() {
    static std::unique_ptr<CAppExPlLink> link;
    CAppSession* session = GetAppSession();
    if (session == nullptr) return;
    link = std::make_unique<CAppExPlLink>(*session);
    SetExPlLink(link.get());
    SetExPlHostHelperMaker(
        [] { return std::unique_ptr<CExPlHostHelper>(std::make_unique<CExPlHostHelperImpl>(GetExPlLink())); });
    SetExPlConfirmationBuilder([](const ldb_expl_info& record, EXPL_CONF& conf) {
        CExPL::BuildConfirmation(record, &conf);
    });
}
