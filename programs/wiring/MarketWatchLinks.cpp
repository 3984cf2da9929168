#include "wiring/MarketWatchLinks.h"

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/OrderRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMarketWatch.h"
#include "runtime/CUtility.h"
#include "themes/ColourSchemeWiring.h"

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
};

// The theme files belong to the colour and theme code, not built yet: this
// stand-in keeps the name of the theme in force and writes no file, so a
// closing pane changes neither the theme in force nor the default theme.
class StandInTheme : public CMarketWatchTheme {
public:
    std::string GetCurrentThemeName() override {
        CAppSession* s = GetAppSession();
        return s ? s->m_ThemeName : std::string();
    }
    void SetCurrentTheme(const std::string& name, uint32_t) override {
        if (CAppSession* s = GetAppSession()) s->m_ThemeName = name;
    }
    // The common theme folder, "\User", the user id and the market's segment code.
    std::string GetUserThemeFolder() override {
        CAppSession* s = GetAppSession();
        const int market = s ? s->GetCurrentMarket() : 0;
        const int user = s ? s->GetMarketSession(market).m_UserId : 0;
        return CUtility::GetPath(static_cast<int16_t>(market), 11) + "\\User" + std::to_string(user) +
               (market == 0 ? "CM" : "CD");
    }
    int SaveCurrentTheme(const std::string& name, const std::string& path, int, uint32_t&, int, uint32_t) override {
        CUtility::WriteAppLog("Theme \"" + name + "\" not saved to " + path + ": no theme store yet");
        return 0;
    }
};

}  // namespace

void InstallMarketWatchLinks() {
    static TerminalMarketWatchLinks links;
    static StandInTheme theme;
    CMarketWatch::SetLinks(&links);
    CMarketWatch::SetTheme(&theme);
}

}  // namespace wiring
