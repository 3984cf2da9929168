#include "posttrade/ExPlWiring.h"

#include <memory>

#include "app/CAppSession.h"
#include "posttrade/CExPL.h"
#include "posttrade/CExPlHostHelperImpl.h"
#include "posttrade/CExPlLink.h"

void InstallExPl() {
    static std::unique_ptr<CAppExPlLink> link;
    CAppSession* session = GetAppSession();
    // Without a session the helper writes its lines and keeps no records;
    // a link to an earlier session never stays installed.
    SetExPlLink(nullptr);
    link = session != nullptr ? std::make_unique<CAppExPlLink>(*session) : nullptr;
    SetExPlLink(link.get());
    SetExPlHostHelperMaker(
        [] { return std::unique_ptr<CExPlHostHelper>(std::make_unique<CExPlHostHelperImpl>(GetExPlLink())); });
    SetExPlConfirmationBuilder([](const ldb_expl_info& record, EXPL_CONF& conf) {
        CExPL::BuildConfirmation(record, &conf);
    });
}
