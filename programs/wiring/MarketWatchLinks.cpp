#include "wiring/MarketWatchLinks.h"

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/OrderRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMarketWatch.h"
#include "runtime/CUtility.h"

namespace wiring {

namespace {

class TerminalMarketWatchLinks : public CMarketWatchLinks {
public:
    // Asked of the first message-server thread handler, which answers from
    // the host helper's traded-quantity map.
    int GetTradedQty(int32_t token, double& bought, double& sold) override {
        CAppSession* s = GetAppSession();
        CWnd* handler = s ? s->GetRegisteredWindow(kKindMsgServerTH, 0) : nullptr;
        if (!handler || !CUtility::IsValidWindow(handler)) return 0;
        TRDQTYDATA quantities{};
        if (::SendMessage(handler->GetSafeHwnd(), WM_GET_TRADED_QTY, static_cast<WPARAM>(token),
                          reinterpret_cast<LPARAM>(&quantities)) != 1)
            return 0;
        bought = quantities.bought;
        sold = quantities.sold;
        return 1;
    }
    // The theme files belong to the colour and theme code, not built yet:
    // the layout is not written, the name below is still kept.
    void SaveCurrentTheme(const std::string&, const std::string& path) override {
        CUtility::WriteAppLog("Theme not saved to " + path + ": no theme store yet");
    }
    std::string GetCurrentThemeName() override {
        CAppSession* s = GetAppSession();
        return s ? s->m_ThemeName : std::string();
    }
    // The current theme, and the user's default theme in the plain user key.
    void SetCurrentTheme(const std::string& name) override {
        if (CAppSession* s = GetAppSession()) s->m_ThemeName = name;
        CAppRegistry().SetDefaultTheme(name);
    }
    void OpenOTWindow(OT_INIT_INFO& info) override {
        if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
    }
};

}  // namespace

void InstallMarketWatchLinks() {
    static TerminalMarketWatchLinks links;
    CMarketWatch::SetLinks(&links);
}

}  // namespace wiring
