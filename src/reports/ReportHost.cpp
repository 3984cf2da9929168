/*
 * Answers the report code's questions about the terminal from the running session, and builds the
 * report folder paths on those answers. Callers go through GetReportHost, which prefers an
 * installed host to the session's. The session host stores no session pointer: a method that needs
 * the session fetches it on each call and has a fallback answer for when there is none.
 */
#include "reports/ReportHost.h"

#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "app/CKORVEXApp.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "printing/CPrintView.h"
#include "runtime/ExchangeClock.h"

namespace {

// A market's report connection is entry 4 + market of the connection table.
constexpr int kReportConnectionEntry = 4;

class SessionReportHost : public CReportHost {
public:
    std::string GetReportDrive(int market) const override {
        CAppSession* s = GetAppSession();
        if (!s) return "";
        const MARKET_PROFILE p = s->GetMarketProfile(market);
        return p.reportDrive.empty() ? p.logDrive : p.reportDrive;
    }
    std::string GetLocalAddress(int market) const override {
        CAppSession* s = GetAppSession();
        return s ? localdb::FieldText(s->GetConfig(market).m_Current.LocalAddress) : "";
    }
    HWND GetReportConnection(int market) const override {
        CAppSession* s = GetAppSession();
        // The check keeps the table index to entry 4 for market 0 and entry 5 for market 1.
        if (!s || (market != 0 && market != 1)) return nullptr;
        const HWND w = s->GetConnectionWindowHandle(kReportConnectionEntry + market);
        // A stored handle can outlive its window, so it is handed out only while the window still
        // exists.
        return w && ::IsWindow(w) ? w : nullptr;
    }
    HWND GetLogonView() const override {
        CAppSession* s = GetAppSession();
        if (!s) return nullptr;
        // Entries whose window is gone are passed over, so a stale first entry does not hide a
        // later logon view that is open.
        for (int i = 0; i < s->GetWindowCount(kKindLogon); ++i)
            if (const HWND w = s->GetRegisteredWindowHandle(kKindLogon, i); w && ::IsWindow(w)) return w;
        return nullptr;
    }
    int IsMarketLoggedOn(int market) const override {
        CAppSession* s = GetAppSession();
        return s ? s->IsMarketLoggedOn(market) : 0;
    }
    int32_t GetUserId(int market) const override {
        CAppSession* s = GetAppSession();
        return s ? s->GetMarketUserId(market) : 0;
    }
    HWND GetMainFrame() const override {
        CAppSession* s = GetAppSession();
        CWnd* frame = s ? s->GetMainFrame() : nullptr;
        return frame ? frame->GetSafeHwnd() : nullptr;
    }
    int PostPooled(HWND window, UINT message, WORD argument, const void* data, size_t length) override {
        CAppSession* s = GetAppSession();
        return s ? s->GetUtility().PostPooledMessage(window, message, argument, data, length) : 0;
    }
    int64_t NowUnix() const override { return runtime::PcTimeNow(); }
    CPrintView* GetPrintView() const override { return ::GetPrintView(); }
    void SetPrinterLandscape() override {
        if (CKORVEXApp* app = GetKorvexApp()) app->SetPrinterLandscape();
    }
    int GetLoggedOnMarketCount() const override {
        CAppSession* s = GetAppSession();
        return s ? s->GetLoggedOnMarketCount() : 0;
    }
    int GetCurrentMarket() const override {
        CAppSession* s = GetAppSession();
        // Only a session that reports market 0 gives 0; a missing session or another value counts
        // as market 1, so the result can index a two-market table.
        return s && s->GetCurrentMarket() == 0 ? 0 : 1;
    }
    HWND GetMessageServer() const override {
        CAppSession* s = GetAppSession();
        if (!s) return nullptr;
        for (int i = 0; i < s->GetWindowCount(kKindMessageServer); ++i)
            if (const HWND w = s->GetRegisteredWindowHandle(kKindMessageServer, i); w && ::IsWindow(w)) return w;
        return nullptr;
    }
    USER_VIEW_SETTINGS& ViewSettings(int market) override {
        CAppSession* s = GetAppSession();
        // Callers can write through this reference. Without a session it is the base class's own
        // record, and changes made there do not carry over to the session's configuration.
        return s ? s->GetConfig(market).m_View : CReportHost::ViewSettings(market);
    }
    int ReadUserViewSettings(const std::string& user, int market) override {
        CAppSession* s = GetAppSession();
        // Another market answers 0 before its configuration is touched, the same result as when
        // there is no session.
        return s && (market == 0 || market == 1) ? s->GetConfig(market).ReadUserConfig(user, market) : 0;
    }
    int WriteUserViewSettings(const std::string& user, int market) override {
        CAppSession* s = GetAppSession();
        return s && (market == 0 || market == 1) ? s->GetConfig(market).SaveUserConfig(user, market) : 0;
    }
};

SessionReportHost g_SessionHost;
// Not owned: the installer must set it back to null before its host is destroyed.
CReportHost* g_Host = nullptr;

}  // namespace

// A host that does not override these two reads and writes nothing, and its view records stay as
// they are.
int CReportHost::ReadUserViewSettings(const std::string&, int) { return 0; }
int CReportHost::WriteUserViewSettings(const std::string&, int) { return 0; }

CReportHost& GetReportHost() { return g_Host ? *g_Host : g_SessionHost; }
void SetReportHost(CReportHost* host) { g_Host = host; }

std::string ReportFolderOf(int market) {
    if (market != 0 && market != 1) return "";
    // Asked through GetReportHost, so an installed host's drive counts. The drive must be the bare
    // letter, since the colon is added below: "R" and market 1 give
    // "R:\VranCDData-QWX\CDReports\".
    const std::string drive = GetReportHost().GetReportDrive(market);
    return drive + ":" + (market == 0 ? "\\KorvexData-QWX\\CMReports\\" : "\\VranCDData-QWX\\CDReports\\");
}
