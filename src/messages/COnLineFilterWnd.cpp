/*
 * Shows a filter's categories in a multiple-selection list and passes the user's choice back to
 * the filter. The list is filled from the filter's entries, and every change the user makes to it
 * is followed by a correction of the "SYS" entry. Apply hands the selected texts to the filter in
 * memory; Save does the same, writes the settings and closes the dialog. Cancel goes to the base
 * class, and nothing here takes back a selection applied before it.
 */
#include "messages/COnLineFilterWnd.h"

#include "app/CAppSession.h"
#include "messages/COnLineFilterDialog.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/Window.h"

namespace {
constexpr int kListLimit = 100;
}  // namespace

void COnLineFilterWnd::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "OnlineFilter";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 176;
    t.cy = 186;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    // The list needs LBS_MULTIPLESEL, because LB_SETSEL and LB_GETSELITEMS work only on
    // multiple-selection list boxes.
    t.items = {
        {kMarketLabel, "Static", "       Market", WS_VISIBLE, 0, 6, 9, 40, 10},
        {kMarketCombo, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 50, 7, 60, 60},
        {0xFFFF, "Static", " Message Codes", WS_VISIBLE, 0, 6, 26, 60, 10},
        {kCategoryList, "ListBox", "",
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_MULTIPLESEL | LBS_NOTIFY, 0, 6, 38, 104,
         122},
        {kSelectAll, "Button", "Select A&ll", WS_VISIBLE | WS_TABSTOP, 0, 116, 38, 54, 14},
        {kClearAll, "Button", "&Clear All", WS_VISIBLE | WS_TABSTOP, 0, 116, 56, 54, 14},
        {kApply, "Button", "&Apply", WS_VISIBLE | WS_TABSTOP, 0, 116, 92, 54, 14},
        {kSave, "Button", "&Save", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 116, 110, 54, 14},
        {IDCANCEL, "Button", "Ca&ncel", WS_VISIBLE | WS_TABSTOP, 0, 116, 128, 54, 14},
        {kStatus, "Static", "Filter Aplied", WS_VISIBLE, 0, 6, 166, 164, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// The base class receives only the template's id here; the template itself has to be registered
// before DoModal creates the window.
COnLineFilterWnd::COnLineFilterWnd(COnLineFilterDialog& filter, CWnd* parent) : CDialog(IDD, parent), m_Filter(filter) {
    RegisterTemplate();
}

BOOL COnLineFilterWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    // Must come before FillList, or categories found in the database would be absent from the
    // list.
    m_Filter.ReadExtraCategories();
    SendDlgItemMessage(kMarketCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CAppSession::GetMarketSuffix(1).c_str()));
    SendDlgItemMessage(kMarketCombo, CB_SETCURSEL, 0, 0);
    FillList("ALL");
    SetDlgItemText(kStatus, "");
    SetWindowText(("Online Filter " + std::to_string(m_Filter.GetIndex() + 1)).c_str());
    return TRUE;
}

// The control id is in the low word and the notification code in the high word. Other
// notifications of the controls named here are swallowed with TRUE; everything else, Cancel
// included, goes to the base class.
BOOL COnLineFilterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
        case kSelectAll: if (code == BN_CLICKED) OnSelectAll(); return TRUE;
        case kClearAll: if (code == BN_CLICKED) OnClearAll(); return TRUE;
        case kApply: if (code == BN_CLICKED) OnApply(); return TRUE;
        case kSave: if (code == BN_CLICKED) OnSave(); return TRUE;
        case kMarketCombo: if (code == CBN_SELCHANGE) OnMarketChange(); return TRUE;
        case kCategoryList: if (code == LBN_SELCHANGE) OnCategoryChange(); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

std::string COnLineFilterWnd::MarketText() const {
    std::string text;
    GetDlgItemText(kMarketCombo, text);
    return text.empty() ? "ALL" : text;
}

int COnLineFilterWnd::FindEntry(const char* text) const {
    // A start index of -1 searches the whole list from its top. The match covers the full text but
    // ignores case.
    const LRESULT i = SendDlgItemMessage(kCategoryList, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    return i == LB_ERR ? -1 : int(i);
}

void COnLineFilterWnd::SelectSys() {
    const int sys = FindEntry("SYS");
    // The test for a found entry is essential: LB_SETSEL with index -1 would select or clear the
    // entire list.
    if (sys >= 0) SendDlgItemMessage(kCategoryList, LB_SETSEL, m_Filter.SysSelectedInList() ? TRUE : FALSE, sys);
}

void COnLineFilterWnd::FillList(const std::string& market) {
    SendDlgItemMessage(kCategoryList, LB_RESETCONTENT);
    std::vector<bool> selected;
    const std::vector<std::string> entries = m_Filter.ListEntries(market, selected);
    for (size_t i = 0; i < entries.size(); ++i) {
        const LRESULT at = SendDlgItemMessage(kCategoryList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].c_str()));
        // LBS_SORT lets the list box choose the position, so the index returned by LB_ADDSTRING is
        // used and not i. Later insertions move the selection along with its entry.
        if (at != LB_ERR && selected[i]) SendDlgItemMessage(kCategoryList, LB_SETSEL, TRUE, at);
    }
    SelectSys();
}

std::vector<std::string> COnLineFilterWnd::SelectedEntries() const {
    int items[kListLimit] = {};
    const LRESULT n = SendDlgItemMessage(kCategoryList, LB_GETSELITEMS, kListLimit, reinterpret_cast<LPARAM>(items));
    std::vector<std::string> out;
    // LB_GETSELITEMS returns LB_ERR, which is -1, on failure; the loop then does not run and the
    // result is empty.
    for (int i = 0; i < n && i < kListLimit; ++i) {
        char text[64] = {};
        const LRESULT len = SendDlgItemMessage(kCategoryList, LB_GETTEXTLEN, WPARAM(items[i]));
        // The buffer must also hold the closing NUL, so texts of up to 63 characters are read and
        // longer ones are left out.
        if (len == LB_ERR || len >= LRESULT(sizeof text)) continue;
        SendDlgItemMessage(kCategoryList, LB_GETTEXT, WPARAM(items[i]), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

void COnLineFilterWnd::OnSelectAll() {
    // Index -1 addresses every entry, "SYS" among them, so SelectSys has to follow and not precede
    // it.
    SendDlgItemMessage(kCategoryList, LB_SETSEL, TRUE, LPARAM(-1));
    SetDlgItemText(kStatus, "");
    SelectSys();
}

void COnLineFilterWnd::OnClearAll() {
    SendDlgItemMessage(kCategoryList, LB_SETSEL, FALSE, LPARAM(-1));
    SelectSys();
    SetDlgItemText(kStatus, "");
}

void COnLineFilterWnd::OnCategoryChange() {
    SelectSys();
    SetDlgItemText(kStatus, "");
}

// Refilling takes the selection from the filter's flags, so list changes not yet applied are lost
// when the market changes.
void COnLineFilterWnd::OnMarketChange() {
    FillList(MarketText());
    SetDlgItemText(kStatus, "");
}

void COnLineFilterWnd::OnApply() {
    SelectSys();
    m_Filter.ApplySelection(MarketText(), SelectedEntries());
    // The line stays until the next action (no wait on the UI thread).
    SetDlgItemText(kStatus, "          Filter Applied ");
}

void COnLineFilterWnd::OnSave() {
    SelectSys();
    // The selection must be applied before saving, because SaveFilter writes the flags of both
    // filters and does not look at the list.
    m_Filter.ApplySelection(MarketText(), SelectedEntries());
    m_Filter.SaveFilter(m_Filter.LoggedOnUserId());
    // IDOK becomes the result of DoModal, which ShowFilterDialog returns to its caller.
    EndDialog(IDOK);
}
