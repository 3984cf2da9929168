#include "app/CUserConfig.h"

#include <cctype>
#include <mutex>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CGeneralConfig.h"
#include "app/CSysConfiguration.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/MessageMap.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

BEGIN_MESSAGE_MAP(CUserConfig, CPropertyPage)
    ON_CBN_SELCHANGE(kUserNumber, OnUserSelChange)
    ON_CBN_KILLFOCUS(kUserNumber, OnUserKillFocus)
    ON_CBN_EDITCHANGE(kUserNumber, OnUserEditChange)
END_MESSAGE_MAP()

void CUserConfig::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = "User Configuration";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 300;
        t.cy = 182;
        const DWORD group = WS_VISIBLE | BS_GROUPBOX;
        const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
        t.items = {
            {0xFFFF, WC_BUTTON, "Market", group, 0, 7, 7, 140, 34},
            {kMarket, WC_COMBOBOX, "", list | WS_DISABLED, 0, 15, 20, 120, 40},
            {0xFFFF, WC_BUTTON, "User ID", group, 0, 153, 7, 140, 34},
            {kUserNumber, WC_COMBOBOX, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0,
             161, 20, 120, 80},
            {0xFFFF, WC_BUTTON, "Graphics", group, 0, 7, 46, 140, 42},
            {kMenu, WC_BUTTON, "Menu", check, 0, 15, 58, 100, 10},
            {kToolbar, WC_BUTTON, "Toolbar", check, 0, 15, 72, 100, 10},
            {0xFFFF, WC_BUTTON, "Report Printing", group, 0, 153, 46, 140, 42},
            {kBroadcastPrint, WC_BUTTON, "Broadcast", check, 0, 161, 58, 100, 10},
            {kInteractivePrint, WC_BUTTON, "Interactive", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 161, 72, 100, 10},
            {0xFFFF, WC_BUTTON, "Market Watch Font", group, 0, 7, 93, 286, 34},
            {0xFFFF, WC_STATIC, "Font", WS_VISIBLE, 0, 15, 108, 30, 10},
            {kFont, WC_COMBOBOX, "", list, 0, 45, 106, 100, 80},
            {0xFFFF, WC_STATIC, "Font Size", WS_VISIBLE, 0, 161, 108, 40, 10},
            {kFontSize, WC_COMBOBOX, "", list, 0, 203, 106, 50, 80},
            {0xFFFF, WC_BUTTON, "Market Watch View", group, 0, 7, 132, 286, 44},
            {kClassicView, WC_BUTTON, "Classic View", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 15,
             145, 100, 10},
            {kStandardView, WC_BUTTON, "Standard View", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 161, 145, 100, 10},
            {kResetView, WC_BUTTON, "Reset to Default", check | WS_GROUP, 0, 15, 160, 100, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CUserConfig::CUserConfig() : CPropertyPage((RegisterTemplate(), IDD)) {
    if (CAppSession* s = GetAppSession()) m_PageMarket = s->GetDefaultMarket();
}

bool CUserConfig::IsUserNumber(const std::string& text) {
    if (text.empty() || text.size() > kUserNumberChars) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

void CUserConfig::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_CBStringExact(dx, kMarket, m_MarketName);
    DDX_Text(dx, kUserNumber, m_UserNumber);
    DDX_Check(dx, kMenu, m_Menu);
    DDX_Check(dx, kToolbar, m_Toolbar);
    DDX_Check(dx, kInteractivePrint, m_InteractivePrint);
    DDX_Check(dx, kBroadcastPrint, m_BroadcastPrint);
    DDX_CBStringExact(dx, kFont, m_Font);
    DDX_CBStringExact(dx, kFontSize, m_FontSize);
    DDX_Radio(dx, kClassicView, m_View);
    DDX_Check(dx, kResetView, m_ResetView);
}

void CUserConfig::FillMarketList() {
    CAppSession* s = GetAppSession();
    CWnd* list = GetDlgItem(kMarket);
    if (!s || !list) return;
    auto add = [&](const std::string& name) {
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    };
    if (s->GetLoggedOnMarketCount() > 0) {
        for (int m : {0, 1})
            if (s->IsMarketLoggedOn(m)) add(CAppSession::GetMarketSuffix(m));
        m_PageMarket = s->GetCurrentMarket();
    } else {
        for (const std::string& name :
             CAppRegistry::SubKeyNames(std::string(CAppRegistry::kRootPath) + "\\User Settings"))
            if (CAppSession::GetMarketId(name) >= 0) add(name);
        // With no market key yet (a first start) the page's market is this
        // edition's one market.
        m_PageMarket = s->GetDefaultMarket();
    }
    m_MarketName = CAppSession::GetMarketSuffix(m_PageMarket);
    const LRESULT at = list->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(m_MarketName.c_str()));
    if (at != CB_ERR) list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(at));
}

void CUserConfig::FillUserNumbers() {
    CWnd* list = GetDlgItem(kUserNumber);
    if (!list) return;
    list->SendMessage(CB_RESETCONTENT);
    const std::string path = std::string(CAppRegistry::kRootPath) + "\\User Settings" +
                             (m_PageMarket == 1 ? "\\" + CAppSession::GetMarketSuffix(1) : std::string());
    for (const std::string& name : CAppRegistry::SubKeyNames(path))
        if (IsUserNumber(name)) list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

BOOL CUserConfig::OnInitDialog() {
    SendDlgItemMessage(kUserNumber, CB_LIMITTEXT, kUserNumberChars, 0);
    FillMarketList();
    for (const char* font : {"Times New Roman", "Verdana", "Arial", "Arial Black"})
        SendDlgItemMessage(kFont, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font));
    for (const char* size : {"12", "13", "14", "15"})
        SendDlgItemMessage(kFontSize, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    CPropertyPage::OnInitDialog();
    CAppSession* s = GetAppSession();
    if (!s) return TRUE;
    CConfig& record = s->GetConfig(m_PageMarket);
    if (s->m_LogonViewOpened && !s->m_FirstStart) {
        record.ReadUserConfig("0", m_PageMarket);
        record.FillUserPage(*this);
        FillUserNumbers();
    } else if (s->GetLoggedOnMarketCount() > 0 && s->IsMarketLoggedOn(m_PageMarket)) {
        FillUserNumbers();
        const std::string user = std::to_string(s->GetMarketUserId(m_PageMarket));
        if (user != "0" && SendDlgItemMessage(kUserNumber, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(user.c_str())) != CB_ERR) {
            record.ReadUserConfig(user, m_PageMarket);
        }
        if (m_PageMarket == s->GetCurrentMarket()) record.FillUserPage(*this);
    }
    ApplyResetRule();
    return TRUE;
}

void CUserConfig::ApplyResetRule() {
    CAppSession* s = GetAppSession();
    CWnd* reset = GetDlgItem(kResetView);
    if (!s || !reset) return;
    const bool agree = s->m_StandardView == s->m_PreviousView;
    if (!agree) {
        CheckDlgButton(kResetView, BST_UNCHECKED);
        m_ResetView = 0;
    }
    reset->EnableWindow(agree);
}

void CUserConfig::LoadUserNumber(const std::string& number) {
    CAppSession* s = GetAppSession();
    if (!s || !IsUserNumber(number)) return;
    bool searchedWithoutMatch = false;
    if (s->GetLoggedOnMarketCount() > 1) {
        bool found = false;
        for (int m : {0, 1}) {
            if (s->IsMarketLoggedOn(m) && std::to_string(s->GetMarketUserId(m)) == number) {
                s->GetConfig(m).ReadUserConfig(number, m);
                found = true;
                break;
            }
        }
        if (number == "0") {
            s->GetConfig(m_PageMarket).ReadUserConfig("0", m_PageMarket);
            s->GetConfig(m_PageMarket).FillUserPage(*this);
        }
        searchedWithoutMatch = !found;
    } else {
        s->GetConfig(m_PageMarket).ReadUserConfig(number, m_PageMarket);
    }
    if (!searchedWithoutMatch) s->GetConfig(m_PageMarket).FillUserPage(*this);
    ApplyResetRule();
}

void CUserConfig::OnUserSelChange() {
    if (!m_PageFlag) return;
    CWnd* list = GetDlgItem(kUserNumber);
    const int at = list ? static_cast<int>(list->SendMessage(CB_GETCURSEL)) : -1;
    if (at < 0 || list->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(at)) > kUserNumberChars) return;
    char number[kUserNumberChars + 1] = {};
    list->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(number));
    m_PageFlag = false;
    LoadUserNumber(number);
    m_PageFlag = true;
}

void CUserConfig::OnUserKillFocus() {
    CAppSession* s = GetAppSession();
    if (!s || !s->m_LogonViewOpened) return;
    std::string typed;
    GetDlgItemText(kUserNumber, typed);
    const bool listed = SendDlgItemMessage(kUserNumber, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(typed.c_str())) != CB_ERR;
    if (listed && m_PageFlag) {
        m_PageFlag = false;
        LoadUserNumber(typed);
    } else if (m_PageFlag) {
        m_PageFlag = false;
        // The page's market stands for the current one: with nobody logged on
        // the current market is not the market being configured.
        CConfig& record = s->GetConfig(m_PageMarket);
        record.ReadUserConfig("0", m_PageMarket);
        record.FillUserPage(*this);
        m_UserNumber = typed;
        SetDlgItemText(kUserNumber, typed.c_str());
    }
    m_PageFlag = true;
}

// Letters and digits only: anything else (typed or pasted) is taken out again
// with one beep, the caret staying where it was.
void CUserConfig::OnUserEditChange() {
    if (m_Filtering) return;
    std::string text;
    GetDlgItemText(kUserNumber, text);
    const LRESULT sel = SendDlgItemMessage(kUserNumber, CB_GETEDITSEL, 0, 0);
    int caret = sel == CB_ERR ? static_cast<int>(text.size()) : static_cast<int>(HIWORD(sel));
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::isalnum(static_cast<unsigned char>(text[i])))
            kept += text[i];
        else if (static_cast<int>(i) < caret)
            --caret;
    }
    if (kept.size() > kUserNumberChars) kept.resize(kUserNumberChars);
    if (kept == text) return;
    m_Filtering = true;
    SetDlgItemText(kUserNumber, kept.c_str());
    caret = std::min(caret, static_cast<int>(kept.size()));
    SendDlgItemMessage(kUserNumber, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
    m_Filtering = false;
    CUtility::Beep();
}

BOOL CUserConfig::OnSetActive() {
    if (CAppSession* s = GetAppSession()) s->m_ConfigActivePage = 1;
    // The colour page takes its modified mark down while another page is in front.
    if (CPropertySheet* sheet = GetSheet()) sheet->QuerySiblings(0, 0, this);
    return CPropertyPage::OnSetActive();
}

BOOL CUserConfig::OnCommand(WPARAM wParam, LPARAM lParam) {
    SetModified(FALSE);
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CUserConfig::OnApply() {
    CAppSession* s = GetAppSession();
    if (s && s->m_LogonInProgress) return FALSE;
    m_SaveFailed = false;
    const BOOL applied = CPropertyPage::OnApply();
    return m_SaveFailed ? FALSE : applied;
}

void CUserConfig::OnOK() {
    CAppSession* s = GetAppSession();
    auto* sheet = dynamic_cast<CSysConfiguration*>(GetSheet());
    if (s && s->GetLoggedOnMarketCount() == 0 && sheet && !sheet->IsReopenRequested()) {
        UpdateData(TRUE);
        if (IsUserNumber(m_UserNumber)) {
            CConfig& record = s->GetConfig(m_PageMarket);
            record.UpdateFromUserPage(*this);
            if (record.SaveUserConfig(m_UserNumber, m_PageMarket) == 0) {
                m_SaveFailed = true;
                AfxMessageBox(CGeneralConfig::kNotSavedText, MB_OK | MB_ICONERROR);
                m_PageFlag = true;
                return;
            }
            s->m_FirstStart = 0;
            sheet->AnnounceSaved();
        } else {
            AfxMessageBox(CGeneralConfig::kInvalidText, MB_OK);
            sheet->RequestReopen(false);
        }
    }
    m_PageFlag = true;
    CPropertyPage::OnOK();
}
