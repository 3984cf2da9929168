#include "app/CSignOff.h"

#include <mutex>
#include <string>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/PasswordVerifier.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Input.h"
#include "platform/framework/MessageMap.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace {

void Wipe(char* data, size_t size) {
    volatile char* p = data;
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

CWnd* MainFrameOf(CWnd* parent) {
    if (parent) return parent;
    CAppSession* s = GetAppSession();
    return s ? s->GetMainFrame() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSignOff, CDialog)
    ON_BN_CLICKED(kPermanent, OnPermanent)
    ON_BN_CLICKED(kTemporary, OnTemporary)
    ON_BN_CLICKED(kChoiceExit, OnChoiceExit)
    ON_BN_CLICKED(kEnter, OnEnter)
    ON_BN_CLICKED(kConfirmExit, OnConfirmExit)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CSignOff::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
        t.cx = 530;
        t.cy = 34;
        // Placed in pixels by the layout; everything starts hidden.
        t.items = {
            {kPermanent, WC_BUTTON, "&Permanent", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 50, 14},
            {kTemporary, WC_BUTTON, "&Temporary", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 50, 14},
            {kChoiceExit, WC_BUTTON, "E&xit", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 50, 14},
            {kText, WC_STATIC, "", SS_CENTER, 0, 0, 0, 170, 10},
            {kEnter, WC_BUTTON, "&Enter", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 50, 14},
            {kConfirmExit, WC_BUTTON, "E&xit", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 50, 14},
            {kPassword, WC_EDIT, "", WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0, 0, 66, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CSignOff::CSignOff(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

BOOL CSignOff::OnInitDialog() {
    CDialog::OnInitDialog();
    MoveWindow(0, 510, 800, 55);
    Layout();
    LeavePassword();
    LeaveConfirmation();
    EnterChoice();
    SendDlgItemMessage(kPassword, EM_LIMITTEXT, kPasswordChars, 0);
    m_Attempts = 0;
    if (CAppSession* s = GetAppSession()) s->m_SignOffShowing = 0;
    if (m_LockRequest) {
        OnTemporary();
        m_LockRequest = 0;
    }
    return FALSE;
}

void CSignOff::Layout() {
    CWnd* frame = MainFrameOf(m_pParentWnd);
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenH = ::GetSystemMetrics(SM_CYSCREEN);
    m_Minimised = frame && frame->IsIconic() ? 1 : 0;
    int right = screenW, bottom = screenH, w = screenW;
    if (frame && !m_Minimised) {
        RECT window{}, client{};
        frame->GetWindowRect(&window);
        frame->GetClientRect(&client);
        right = window.right;
        bottom = window.bottom;
        w = client.right - client.left;
    }
    MoveWindow(0, bottom - 86, right, 50);
    auto place = [&](UINT id, int left, int rightEdge, int top, int height) {
        if (CWnd* c = GetDlgItem(id)) c->MoveWindow(left, top, rightEdge - left, height);
    };
    place(kPassword, w / 2 - 37, w / 2 + 63, 19, 22);
    const int c = (w - 150) / 3;
    place(kEnter, c, c + 75, 19, 22);
    place(kConfirmExit, 2 * c + 75, 2 * c + 150, 19, 22);
    const int a = (w - 225) / 4;
    place(kPermanent, a, a + 75, 19, 22);
    place(kTemporary, 2 * a + 75, 2 * a + 150, 19, 22);
    place(kChoiceExit, 3 * a + 150, 3 * a + 225, 19, 22);
    // c + 55 to c + 314 at 800 pixels: centred over the buttons at any width.
    place(kText, w / 2 - 129, w / 2 + 130, 2, 15);
    for (UINT id : {kPassword, kEnter, kConfirmExit, kPermanent, kTemporary, kChoiceExit, kText})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
}

void CSignOff::ShowControl(UINT id, bool show, bool button) {
    CWnd* c = GetDlgItem(id);
    if (!c) return;
    c->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (button) c->EnableWindow(show);
}

void CSignOff::EnterChoice() {
    m_ChoiceFlag = 1;
    SetDlgItemText(kText, kChoiceText);
    ShowControl(kText, true, false);
    for (UINT id : {kPermanent, kTemporary, kChoiceExit}) ShowControl(id, true);
    if (CWnd* first = GetDlgItem(kPermanent)) first->SetFocus();
}

void CSignOff::LeaveChoice(bool keepFlag) {
    if (!keepFlag) m_ChoiceFlag = 0;
    SetDlgItemText(kText, "");
    for (UINT id : {kPermanent, kTemporary, kChoiceExit}) ShowControl(id, false);
}

void CSignOff::EnterConfirmation() {
    m_ConfirmFlag = 1;
    SetDlgItemText(kText, kConfirmText);
    ShowControl(kText, true, false);
    ShowControl(kEnter, true);
    ShowControl(kConfirmExit, true);
    SetDefID(kEnter);
    if (CWnd* enter = GetDlgItem(kEnter)) enter->SetFocus();
}

void CSignOff::LeaveConfirmation() {
    m_ConfirmFlag = 0;
    SetDlgItemText(kText, "");
    ShowControl(kEnter, false);
    ShowControl(kConfirmExit, false);
    SetDefID(IDOK);
}

void CSignOff::EnterPassword() {
    m_PasswordFlag = 1;
    SetDlgItemText(kText, kPasswordText);
    ShowControl(kText, true, false);
    ShowControl(kPassword, true, false);
    SetDefID(IDOK);
    if (CWnd* edit = GetDlgItem(kPassword)) edit->SetFocus();
}

void CSignOff::LeavePassword(bool keepFlag) {
    if (!keepFlag) m_PasswordFlag = 0;
    SetDlgItemText(kText, "");
    ShowControl(kPassword, false, false);
}

void CSignOff::ShowConfirmation() {
    LeaveChoice();
    LeavePassword();
    EnterConfirmation();
}

void CSignOff::OnPermanent() { ShowConfirmation(); }

void CSignOff::OnTemporary() {
    if (CAppSession* s = GetAppSession()) s->m_SignOffShowing = 1;
    LeaveChoice();
    LeaveConfirmation();
    EnterPassword();
}

void CSignOff::OnChoiceExit() { EndDialog(IDCANCEL); }

void CSignOff::OnEnter() { SignOffForGood(); }

void CSignOff::OnConfirmExit() {
    if (m_PasswordFlag) {
        LeaveChoice();
        LeaveConfirmation();
        EnterPassword();
    } else {
        EndDialog(IDCANCEL);
    }
}

void CSignOff::OnCancel() {
    if (m_ConfirmFlag) {
        if (m_PasswordFlag && !m_ChoiceFlag) {
            LeaveConfirmation();
            EnterPassword();
        } else {
            EndDialog(IDCANCEL);
        }
        return;
    }
    if (m_PasswordFlag) return;  // locked: only the password or a sign-off leaves
    if (m_ChoiceFlag) EndDialog(IDCANCEL);
}

void CSignOff::OnClose() {
    CWnd* frame = MainFrameOf(m_pParentWnd);
    if (frame && frame->IsIconic()) frame->ShowWindow(SW_SHOWMAXIMIZED);
    CAppSession* s = GetAppSession();
    if (s && s->m_MessageDownloadInProgress) return;
    if (m_ConfirmFlag) return;
    if (m_ChoiceFlag) {
        LeaveChoice(true);
        EnterConfirmation();
    } else if (m_PasswordFlag) {
        LeavePassword(true);
        EnterConfirmation();
    }
}

void CSignOff::OnDestroy() {
    ::ClipCursor(nullptr);
    CDialog::OnDestroy();
}

void CSignOff::OnPaint() {
    PAINTSTRUCT ps{};
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
}

bool CSignOff::IsPasswordRight(const char* typed) {
    CAppSession* s = GetAppSession();
    if (!s) return false;
    std::string password(typed);
    bool right = false;
    for (int market : {0, 1}) {
        const CMarketSession& ms = s->GetMarketSession(market);
        const std::string verifier(ms.m_PasswordVerifier, strnlen(ms.m_PasswordVerifier, sizeof ms.m_PasswordVerifier));
        if (localdb::CheckPasswordVerifier(password, verifier)) right = true;
    }
    Wipe(password.data(), password.size());
    return right;
}

void CSignOff::OnOK() {
    if (!m_PasswordFlag || m_ConfirmFlag) return;
    CWnd* edit = GetDlgItem(kPassword);
    if (!edit) return;
    char typed[kPasswordChars + 1] = {};
    ::GetWindowText(edit->GetSafeHwnd(), typed, sizeof typed);
    if (typed[0] == 0) return;
    const bool right = IsPasswordRight(typed);
    Wipe(typed, sizeof typed);
    edit->SetWindowText("");
    CAppSession* s = GetAppSession();
    if (!right) {
        if (m_Attempts < 2) {
            SetDlgItemText(kText, kWrongPasswordText);
            edit->SetFocus();
            ++m_Attempts;
            return;
        }
        if (!SignOffEveryMarket()) return;
        if (s)
            if (CWnd* watch = s->GetMarketWatch(); watch && CAppSession::IsValidWindow(watch))
                if (CWnd* f = watch->GetParent()) f->SetFocus();
    } else if (m_Attempts == 2) {
        m_Attempts = 1;
    }
    if (s) s->m_SignOffShowing = 0;
    EndDialog(IDOK);
}

void CSignOff::ConfineCursor() {
    RECT client{};
    GetClientRect(&client);
    POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
    ::ClientToScreen(m_hWnd, &topLeft);
    ::ClientToScreen(m_hWnd, &bottomRight);
    const RECT screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    ::ClipCursor(&screen);
}

void CSignOff::ShowLogOffLine(int market) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    const HWND messages = s->GetRegisteredWindowHandle(kKindMessageWindow, 0);
    if (messages && ::IsWindow(messages))
        ::PostMessage(messages, WM_MSG_AREA_TEXT, (static_cast<WPARAM>(market) << 16) | 1,
                      reinterpret_cast<LPARAM>(market == 0 ? kCmLoggedOff : kCdLoggedOff));
}

void CSignOff::ReturnToLogon() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    if (CWnd* frame = s->GetMainFrame(); frame && CAppSession::IsValidWindow(frame))
        frame->PostMessage(WM_CLOSE_CONNECTION, 0, 0);
    if (const HWND logon = s->GetRegisteredWindowHandle(kKindLogon, 0); logon && ::IsWindow(logon))
        ::EnableWindow(logon, TRUE);
    s->m_LogonViewOpened = 1;
    CUtility::ShowLogonView();
    s->LoadMainFrameAccelerators(CKORVEXApp::kLoggedOffAccelerators);
}

void CSignOff::SignOffForGood() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    if (s->GetLoggedOnMarketCount() >= 2) {
        ShowWindow(SW_HIDE);
        ::ClipCursor(nullptr);
        auto& run = shell::GetHooks().runLogOffDialog;
        if (run && run(this) == IDOK) {
            s->m_SignOffShowing = 0;
            EndDialog(IDOK);
            return;
        }
        ShowWindow(SW_SHOW);
        ConfineCursor();
        return;
    }
    const int m = s->GetCurrentMarket();
    if (auto& offline = shell::GetHooks().isOfflineEntryRunning; offline && offline()) {
        AfxMessageBox(kOfflineEntryText, MB_OK);
        return;
    }
    if (CUtility::SaveUserSettings(static_cast<int16_t>(m), CUtility::AskSaveSettings(m)) == 0) return;
    ShowLogOffLine(m);
    s->ClearZOrderList();
    s->ClearMarketLoggedOn(m);
    if (const HWND link = s->GetConnectionWindowHandle(m); link && ::IsWindow(link))
        ::SendMessage(link, WM_CLOSE_CONNECTION, 0, 0);
    ReturnToLogon();
}

bool CSignOff::SignOffEveryMarket() {
    CAppSession* s = GetAppSession();
    if (!s) return false;
    for (int m : {0, 1}) {
        if (!s->IsMarketLoggedOn(m)) continue;
        if (CUtility::SaveUserSettings(static_cast<int16_t>(m), 3) == 0) return false;
        ShowLogOffLine(m);
        const int loggedOn = s->GetLoggedOnMarketCount();
        if (loggedOn == 1)
            s->ClearZOrderList();
        else if (loggedOn > 1)
            CUtility::SetCurrentMarket(static_cast<int16_t>(m));
        s->ClearMarketLoggedOn(m);
        if (const HWND link = s->GetConnectionWindowHandle(m); link && ::IsWindow(link))
            ::SendMessage(link, WM_CLOSE_CONNECTION, 0, 0);
    }
    ReturnToLogon();
    return true;
}
