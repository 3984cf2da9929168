#include "app/CTempLogOffTimeout.h"

#include <mutex>
#include <string>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/TypedInput.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/MessageMap.h"

BEGIN_MESSAGE_MAP(CTempLogOffTimeout, CDialog)
    ON_BN_CLICKED(kUseSystem, OnUseSystem)
    ON_EN_CHANGE(kMinutes, OnMinutesChange)
END_MESSAGE_MAP()

void CTempLogOffTimeout::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = "Automatic Lockout Interval";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        t.cx = 230;
        t.cy = 98;
        t.items = {
            {0xFFFF, WC_STATIC, "&Time out period before temporary log off (use 0 to disable temporary log off)",
             WS_VISIBLE, 0, 7, 7, 216, 18},
            {kMinutes, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 0, 7, 30, 40, 12},
            {0xFFFF, WC_STATIC, "minutes", WS_VISIBLE, 0, 52, 32, 40, 10},
            {kUseSystem, WC_BUTTON, "Use &system defined time out period", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
             0, 7, 48, 200, 10},
            {kStatus, WC_STATIC, "", WS_VISIBLE, 0, 7, 62, 216, 10},
            {IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 117, 78, 50, 14},
            {IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 173, 78, 50, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CTempLogOffTimeout::CTempLogOffTimeout(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

BOOL CTempLogOffTimeout::OnInitDialog() {
    CDialog::OnInitDialog();
    CAppSession* s = GetAppSession();
    m_Market = s ? s->GetCurrentMarket() : 0;
    // Three digits hold every period up to the limit and every refused one.
    SendDlgItemMessage(kMinutes, EM_LIMITTEXT, 3, 0);
    CheckDlgButton(kUseSystem, CAppRegistry().GetUseSystemTimeOut(m_Market) == 1 ? BST_CHECKED : BST_UNCHECKED);
    Refresh();
    return FALSE;
}

void CTempLogOffTimeout::Refresh() {
    CAppRegistry registry;
    const bool system = IsDlgButtonChecked(kUseSystem) == BST_CHECKED;
    const int seconds = system ? registry.GetSystemTimeOutPeriod(m_Market) : registry.GetUserTimeOutPeriod(m_Market);
    SetDlgItemText(kMinutes, std::to_string(seconds / 60).c_str());
    CWnd* edit = GetDlgItem(kMinutes);
    if (!edit) return;
    edit->EnableWindow(!system);
    if (!system) {
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CTempLogOffTimeout::OnUseSystem() { Refresh(); }

// Typed keys are digits already; pasted text is held to digits here.
void CTempLogOffTimeout::OnMinutesChange() { typedinput::KeepDigits(::GetDlgItem(m_hWnd, kMinutes)); }

void CTempLogOffTimeout::OnOK() {
    SetDlgItemText(kStatus, "");
    std::string text;
    GetDlgItemText(kMinutes, text);
    const int minutes = CAppRegistry::ReadNumber(text, 0);
    if (minutes < 0 || minutes > kMaxMinutes) {
        SetDlgItemText(kStatus, kTooLongText);
        if (CWnd* edit = GetDlgItem(kMinutes)) edit->SetFocus();
        return;
    }
    const int seconds = minutes * 60;
    if (CAppSession* s = GetAppSession())
        s->GetMarketSession(m_Market).m_SystemValues70[8] = static_cast<int16_t>(seconds);
    CAppRegistry registry;
    if (IsDlgButtonChecked(kUseSystem) == BST_CHECKED) {
        registry.SetUseSystemTimeOut(1, m_Market);
    } else {
        registry.SetUseSystemTimeOut(0, m_Market);
        registry.SetUserTimeOutPeriod(seconds, m_Market);
    }
    EndDialog(IDOK);
}
