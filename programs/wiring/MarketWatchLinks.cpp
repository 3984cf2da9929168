#include "wiring/MarketWatchLinks.h"

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/OrderRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMarketWatch.h"
#include "themes/ColourSchemeWiring.h"
#include "themes/ThemeWiring.h"

namespace wiring {

namespace {

class TerminalMarketWatchLinks : public CMarketWatchLinks {
public:
    // Asked of the first message-server thread handler, which answers from
    // the host helper's traded-quantity map.
    int GetTradedQty(int32_t token, double& bought, double& sold) override {
        CAppSession* s = GetAppSession();
        // By its handle: the handler lives on the message server's thread.
        const HWND handler = s ? s->GetRegisteredWindowHandle(kKindMsgServerTH, 0) : nullptr;
        if (!handler || !::IsWindow(handler)) return 0;
        TRDQTYDATA quantities{};
        if (::SendMessage(handler, WM_GET_TRADED_QTY, static_cast<WPARAM>(token),
                          reinterpret_cast<LPARAM>(&quantities)) != 1)
            return 0;
        bought = quantities.bought;
        sold = quantities.sold;
        return 1;
    }
    void OpenOTWindow(OT_INIT_INFO& info) override {
        if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
    }
    void ApplyColourSchemeToNewestView() override { themes::ApplySchemeToNewestMarketWatch(); }
    // The new pane takes its number's state from the theme in force.
    void ApplyThemeToWatch(int) override { themes::RestoreNewestMarketWatch(); }
};

}  // namespace

void InstallMarketWatchLinks() {
    static TerminalMarketWatchLinks links;
    CMarketWatch::SetLinks(&links);
    CMarketWatch::SetTheme(&themes::GetMarketWatchTheme());
    themes::InstallThemes();
}

}  // namespace wiring
