#include "orderentry/OrderEntryWiring.h"

#include <memory>

#include "common/ColourRecords.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "orderentry/COTInitiatorImpl.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderWindow.h"
#include "app/ShellHooks.h"
#include "runtime/FeatureLinks.h"

namespace {

// The remembered client details of each market, for the settings writer.
class CRememberedClientDetails : public COrderEntryDefaults {
public:
    CLIENT_DETAIL GetClientDetail(int market) override { return g_ClientDetail[market == 1 ? 1 : 0]; }
    void SetClientDetail(int market, const CLIENT_DETAIL& detail) override {
        g_ClientDetail[market == 1 ? 1 : 0] = detail;
    }
};

}  // namespace

void InstallOrderEntry(CAppSession& session, CKorvexDB* db) {
    // The link is made for each start of the terminal, on that start's
    // session: a link kept from an earlier start in the same process would
    // reach its destroyed session. The initiator follows the link.
    static std::unique_ptr<CAppOrderEntryLink> link;
    link = std::make_unique<CAppOrderEntryLink>(session, db);
    static CRememberedClientDetails* details = new CRememberedClientDetails;
    SetOrderEntryLink(link.get());
    COTInitiatorImpl::GetInstance();
    RUNTIME_FEATURES features = GetRuntimeFeatures();
    features.orderEntry = details;
    SetRuntimeFeatures(features);
    // The single-leg order window is the view of kind 20.
    shell::SetViewClass(kKindOrderWindow, RUNTIME_CLASS(COrderWindow));
    RegisterColourRecord(
        {kKindOrderWindow, sizeof(COLOR_ORDER), WindowColourRecord<COrderWindow, COLOR_ORDER, &COrderWindow::Colours>});
}
