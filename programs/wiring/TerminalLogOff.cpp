/*
 * Passes the log-off dialog's questions and actions on to the session, the utility functions, the
 * sign-off code and the shell hooks. The adapter holds a reference to the session and nothing
 * else; it is built before the dialog and both live on the stack of the modal run, so the adapter
 * outlasts the dialog that uses it.
 */
#include "wiring/TerminalLogOff.h"

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/CSignOff.h"
#include "app/ShellHooks.h"
#include "common/WindowMessages.h"
#include "host/CLogOffDlg.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace wiring {

namespace {

class TerminalLogOffServices : public CLogOffServices {
public:
    explicit TerminalLogOffServices(CAppSession& s) : m_Session(s) {}
    int IsLoggedOn(int market) override { return m_Session.IsMarketLoggedOn(market); }
    int GetLoggedOnCount() override { return m_Session.GetLoggedOnMarketCount(); }
    std::string GetNameText(int market) override {
        const CMarketSession& ms = m_Session.GetMarketSession(market);
        // The length stops at the field's size, so a name that fills it without a closing zero is
        // not read past its end.
        return std::string(ms.m_NameText, strnlen(ms.m_NameText, sizeof ms.m_NameText));
    }
    int32_t GetUserId(int market) override { return m_Session.GetMarketUserId(market); }
    int AskSaveSettings(int market) override { return CUtility::AskSaveSettings(market); }
    int IsOfflineOrderEntryInProgress() override {
        auto& running = shell::GetHooks().isOfflineEntryRunning;
        // An unset hook counts as no offline entry running.
        return running ? running() : 0;
    }
    int SaveSettingsAndCloseWindows(int market, int action) override {
        return CUtility::SaveUserSettings(static_cast<int16_t>(market), action);
    }
    void ClearZOrderList() override { m_Session.ClearZOrderList(); }
    void TakeMarketOutOfUse(int market) override { CUtility::SetCurrentMarket(static_cast<int16_t>(market)); }
    void LogOffMarket(int market) override {
        // This comes before the close, and SendMessage returns only once the window has handled
        // it, so whatever runs during the close finds the market already cleared.
        m_Session.ClearMarketLoggedOn(market);
        if (const HWND link = m_Session.GetConnectionWindowHandle(market); link && ::IsWindow(link))
            ::SendMessage(link, WM_CLOSE_CONNECTION, 0, 0);
    }
    void RefreshShortDescriptorList() override { m_Session.RefreshInstrumentList(); }
    void ReturnToLogon() override { CSignOff::ReturnToLogon(); }
    void HideFullMessageWindow() override {
        if (CKORVEXApp* app = GetKorvexApp()) app->HideFullMessageWindow();
    }
    void ShowMessage(const std::string& text) override { AfxMessageBox(text, MB_OK); }

private:
    CAppSession& m_Session;
};

}  // namespace

int RunLogOffDialog(CWnd* parent) {
    CAppSession* s = GetAppSession();
    // Without a session the caller gets the same answer as from a cancelled dialog.
    if (!s) return IDCANCEL;
    TerminalLogOffServices services(*s);
    CLogOffDlg dialog(services, parent);
    return static_cast<int>(dialog.DoModal());
}

}  // namespace wiring
