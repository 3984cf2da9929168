/*
 * Turns the stored "Online Print" text into the two print switches and lets a modeless dialog
 * change them. LoadOnlinePrintSetting parses the text; the dialog starts from the switches, not
 * from the text, and OnOK puts the buttons into the switches first and into the user value second.
 * Load and save both pass CurrentMarket, so they meet at the same value only while the market is
 * unchanged. The dialog owns itself: OK and Exit both reach DestroyWindow, and PostNcDestroy
 * deletes the object.
 */
#include "printing/COTOnlinePrint.h"

#include <mutex>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/MessageMap.h"
#include "printing/PrintDialogSlot.h"
#include "printing/PrintSwitches.h"

namespace {

int CurrentMarket() {
    CAppSession* s = GetAppSession();
    return s ? s->GetCurrentMarket() : 0;
}

}  // namespace

void ParseOnlinePrintSetting(const std::string& value, int& enabled, int& tabular) {
    // The empty value needs its own exit: below, an empty second part differs from "0" and would
    // switch tabular on.
    if (value.empty()) {
        enabled = 0;
        tabular = 0;
        return;
    }
    const size_t bar = value.find('|');
    const std::string first = bar == std::string::npos ? "" : value.substr(0, bar);
    // Without a bar the whole text is the layout and printing stays off: "1" gives enabled 0,
    // tabular 1. With one, "0|1" gives 1 and 1, "1|0" gives 0 and 0.
    const std::string second = bar == std::string::npos ? value : value.substr(bar + 1);
    enabled = first == "0" ? 1 : 0;
    tabular = second == "0" ? 0 : 1;
}

void LoadOnlinePrintSetting() {
    std::string value;
    if (!CAppRegistry().GetUserValue("Online Print", value, CurrentMarket())) value.clear();
    int enabled = 0, tabular = 0;
    ParseOnlinePrintSetting(value, enabled, tabular);
    g_OnlinePrintEnabled.store(enabled);
    g_OnlineSlipTabular.store(tabular);
}

COTOnlinePrint* GetOnlinePrintDlg() { return printdialog::Open<COTOnlinePrint>(); }

BEGIN_MESSAGE_MAP(COTOnlinePrint, CDialog)
    ON_BN_CLICKED(kEnabled, OnClickedEnabled)
    ON_BN_CLICKED(kDisabled, OnClickedDisabled)
END_MESSAGE_MAP()

void COTOnlinePrint::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = "Online Print";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        t.cx = 186;
        t.cy = 92;
        // Item order matters: a radio group runs from one WS_GROUP item to the next. Without
        // WS_GROUP on kOneLine, choosing a format would clear Enabled or Disabled.
        t.items = {
            {0xFFFF, WC_BUTTON, "Print Online Slips", WS_VISIBLE | BS_GROUPBOX, 0, 7, 7, 82, 58},
            {kEnabled, WC_BUTTON, "&Enabled", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 16, 24, 66, 12},
            {kDisabled, WC_BUTTON, "&Disabled", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 16, 42, 66, 12},
            {0xFFFE, WC_BUTTON, "Slip Format", WS_VISIBLE | BS_GROUPBOX, 0, 97, 7, 82, 58},
            {kOneLine, WC_BUTTON, "&One Line", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 106, 24, 66, 12},
            {kTabular, WC_BUTTON, "&Tabular", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 106, 42, 66, 12},
            {IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 39, 71, 50, 14},
            {IDCANCEL, WC_BUTTON, "E&xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 97, 71, 50, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

COTOnlinePrint::COTOnlinePrint(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

void COTOnlinePrint::Open(CWnd* parent) { printdialog::Show<COTOnlinePrint>(parent); }

BOOL COTOnlinePrint::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool enabled = g_OnlinePrintEnabled.load() != 0;
    CheckDlgButton(kEnabled, enabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDisabled, enabled ? BST_UNCHECKED : BST_CHECKED);
    // No click has happened yet, so the format buttons must be matched to the switch here.
    EnableFormats(enabled);
    const bool tabular = g_OnlineSlipTabular.load() != 0;
    CheckDlgButton(kTabular, tabular ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kOneLine, tabular ? BST_UNCHECKED : BST_CHECKED);
    return TRUE;
}

// Greying leaves the check marks alone, so the chosen format is still read and saved while
// printing is disabled.
void COTOnlinePrint::EnableFormats(bool enable) {
    if (CWnd* w = GetDlgItem(kOneLine)) w->EnableWindow(enable);
    if (CWnd* w = GetDlgItem(kTabular)) w->EnableWindow(enable);
}

void COTOnlinePrint::OnClickedDisabled() {
    if (IsDlgButtonChecked(kDisabled) == BST_CHECKED) EnableFormats(false);
}

void COTOnlinePrint::OnClickedEnabled() {
    if (IsDlgButtonChecked(kEnabled) == BST_CHECKED) EnableFormats(true);
}

void COTOnlinePrint::OnOK() {
    g_OnlinePrintEnabled.store(IsDlgButtonChecked(kEnabled) == BST_CHECKED ? 1 : 0);
    g_OnlineSlipTabular.store(IsDlgButtonChecked(kTabular) == BST_CHECKED ? 1 : 0);
    SaveOnlinePrintSetting();
    CDialog::OnOK();
    // Must stay last: destroying the window leads to PostNcDestroy, which deletes this object.
    DestroyWindow();
}

void COTOnlinePrint::SaveOnlinePrintSetting() {
    // Reads the buttons, so the window must still exist. Enabled with Tabular gives "0|1", which
    // ParseOnlinePrintSetting turns back into 1 and 1.
    std::string value = IsDlgButtonChecked(kEnabled) == BST_CHECKED ? "0" : "1";
    value += IsDlgButtonChecked(kOneLine) == BST_CHECKED ? "|0" : "|1";
    // A failed write is not reported: the switches hold for this session all the same.
    CAppRegistry().SetUserValue("Online Print", value, CurrentMarket());
}

void COTOnlinePrint::OnCancel() { DestroyWindow(); }

void COTOnlinePrint::PostNcDestroy() {
    printdialog::Forget(this);
    delete this;
}
