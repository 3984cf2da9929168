/*
 * Lists the logged-on markets and logs off those the user selects. OnInitDialog writes the entries
 * and OnOK finds each market again from the first two characters of its entry, so both must agree
 * on that text. Everything done to the rest of the program goes through m_Services.
 */
#include "host/CLogOffDlg.h"

#include <vector>

#include "app/CAppSession.h"
#include "platform/framework/Framework.h"

void CLogOffDlg::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "LOGOFF";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 180;
    t.cy = 110;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    t.items = {
        {0xFFFF, "Static", "Log Off From :", WS_VISIBLE | SS_LEFT, 0, 8, 8, 100, 10},
        {kList, "ListBox", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_SORT | LBS_NOTIFY,
         0, 8, 22, 164, 60},
        {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 34, 88, 50, 14},
        {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 96, 88, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
}

BOOL CLogOffDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWnd* list = GetDlgItem(kList);
    if (list == nullptr) return TRUE;
    list->SendMessage(LB_RESETCONTENT, 0, 0);
    for (int market = 0; market < 2; ++market) {
        if (m_Services.IsLoggedOn(market) == 0) continue;
        std::string name = m_Services.GetNameText(market);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // With suffix CD, name TRADER and user id 12345 the entry reads "CD - TRADER-12345". The
        // list box sorts its entries, so a row number does not tell the market.
        const std::string entry = CAppSession::GetMarketSuffix(market) + " - " + name + "-" +
                                  std::to_string(m_Services.GetUserId(market));
        list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    list->SetFocus();
    // Here wParam says select and lParam is the row, so the first entry starts out selected.
    list->SendMessage(LB_SETSEL, TRUE, 0);
    return TRUE;
}

// Both returns inside the loop leave the dialog open, and markets handled before them stay logged
// off.
void CLogOffDlg::OnOK() {
    CWnd* list = GetDlgItem(kList);
    if (list == nullptr) return;
    const int count = static_cast<int>(list->SendMessage(LB_GETCOUNT, 0, 0));
    int loggedOff = 0;
    for (int i = 0; i < count; ++i) {
        if (list->SendMessage(LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
        char text[256] = {};
        // LB_GETTEXT takes no buffer size, so the length is checked first; 255 characters and the
        // closing zero just fit.
        if (list->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text)) continue;
        list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        const int market = CAppSession::GetMarketId(std::string(text, 2));
        if (market < 0) continue;
        const int action = m_Services.AskSaveSettings(market);
        if (m_Services.IsOfflineOrderEntryInProgress() != 0) {
            m_Services.ShowMessage(logon_text::kOfflineEntryInProgress);
            return;
        }
        if (m_Services.SaveSettingsAndCloseWindows(market, action) == 0) return;
        // Asked before LogOffMarket, which lowers the count: at 1 this is the last market, and
        // there is no other to change to.
        if (m_Services.GetLoggedOnCount() == 1)
            m_Services.ClearZOrderList();
        else
            m_Services.TakeMarketOutOfUse(market);
        m_Services.LogOffMarket(market);
        ++loggedOff;
    }
    if (m_Services.GetLoggedOnCount() > 0) m_Services.RefreshShortDescriptorList();
    if (loggedOff == count) m_Services.ReturnToLogon();
    m_Services.HideFullMessageWindow();
    EndDialog(IDOK);
}
