/*
 * Fills two property pages from the local database: one searches assets and hands the chosen ones
 * to a market watch window, the other lists the price precision of the assets. Both dialog
 * templates are built in code and registered before a page's base class is constructed. On the
 * search page each row carries its asset's token as item data, and the selection decides which
 * buttons are enabled. Setting the assets reads the tokens back from the selected rows into one
 * shared vector and posts its address to the market watch.
 */
#include "securities/CAssetList.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/DialogTemplate.h"
#include "securities/PageFonts.h"
#include "securities/PageSlots.h"
#include "securities/SecListTexts.h"

namespace {

constexpr int kNameLimit = 22;
constexpr size_t kSearchLength = 21;

// The tokens last handed over. The vector is static because the posted message is read after
// OnSetToMW has returned, when a local one would be gone. There is one for the whole program, and
// each new set replaces its contents.
std::vector<int32_t>& Handed() {
    static std::vector<int32_t> tokens;
    return tokens;
}

// Null while there is no session; both pages then show an empty list.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// An asset's row at row: its name and price precision.
int AddAssetRow(CListCtrl& list, int row, const ldb_asset_info& a) {
    // strnlen bounds the name by its field, as a name that fills the field has no terminator. The
    // index InsertItem returns is used for the other cells and passed back, so callers can add
    // theirs to the same row.
    const int at = list.InsertItem(row, std::string(a.asset_name, strnlen(a.asset_name, sizeof a.asset_name)).c_str());
    list.SetItemText(at, 1, std::to_string(a.price_precision).c_str());
    return at;
}

constexpr DWORD kListStyle = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES;

void RegisterTemplates() {
    // Both page constructors call this inside the base class argument, so the templates exist
    // before the base is given the id. The flag makes later pages skip the work.
    static std::once_flag once;
    std::call_once(once, [] {
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
        platform::fw::DialogTemplate t = securities::PageTemplate(CAssetList::IDD, "Asset List", 461, 217);
        using A = CAssetList;
        // The combo box, the instrument label and the exit button lack WS_VISIBLE and so start
        // hidden, though the combo box is still filled when the page opens.
        t.items = {
            {1169, "Static", "Asset Name", WS_VISIBLE, 0, 8, 10, 44, 10},
            {A::kNameEdit, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE, 0, 54, 8, 110,
             12},
            {A::kSearch, "Button", "&Search", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 170, 7, 50, 14},
            {A::kAssetCombo, "ComboBox", "", WS_TABSTOP | CBS_DROPDOWNLIST, 0, 230, 8, 50, 40},
            {1166, "Static", "Instrument", 0, 0, 230, 0, 40, 8},
            {A::kSelectAll, "Button", "Select &All", button, 0, 8, 28, 50, 14},
            {A::kClearAll, "Button", "&Clear All", button, 0, 62, 28, 50, 14},
            {A::kSetToMW, "Button", "Set T&o MW", button, 0, 116, 28, 50, 14},
            {A::kList, WC_LISTVIEW, "", list, 0, 8, 46, 445, 150},
            {A::kStatus, "Static", "", WS_VISIBLE, 0, 8, 202, 445, 10},
            {IDCANCEL, "Button", "E&xit", WS_TABSTOP | BS_PUSHBUTTON, 0, 400, 7, 50, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
        platform::fw::DialogTemplate p = securities::PageTemplate(CAssetPrecision::IDD, "Asset Precision", 304, 159);
        p.items = {{CAssetPrecision::kList, WC_LISTVIEW, "", list, 0, 6, 6, 292, 146}};
        platform::fw::RegisterDialogTemplate(p);
    });
}

}  // namespace

// ---- The asset list ---------------------------------------------------------------------------------

CAssetList::CAssetList()
    : CPropertyPage((RegisterTemplates(), IDD)),
      PageControls(*this, kStatus, {kList, kSearch, kSelectAll, kClearAll, kSetToMW}) {}

// Clears the slot also for a page whose window was never created or is already gone, so that the
// slot does not keep a pointer to a deleted page.
CAssetList::~CAssetList() { securities::ClearPageSlot(toolslot::kAssetListPage, this); }

LRESULT CAssetList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The object can outlive its window, so the slot is given up as soon as the window goes.
    if (message == WM_DESTROY) securities::ClearPageSlot(toolslot::kAssetListPage, this);
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

const std::vector<int32_t>& CAssetList::HandedTokens() { return Handed(); }

BOOL CAssetList::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    securities::SetUpReportList(Ctl(kList), kListStyle, {{"Asset Name", 130}, {"Precision", 100}, {"Multiplier", 100}});
    ::SendMessage(Ctl(kNameEdit), EM_LIMITTEXT, kNameLimit, 0);
    securities::SetControlsFont(m_hWnd, {kAssetCombo, kNameEdit});
    HWND combo = Ctl(kAssetCombo);
    ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ASSET"));
    ::SendMessage(combo, CB_SETCURSEL, 0, 0);
    // There is nothing to select or set before the first search; OnSearch and the selection
    // handlers turn these on.
    for (UINT id : {kSetToMW, kSelectAll, kClearAll}) Enable(id, false);
    SetStatus("");
    ::SendMessage(m_hWnd, DM_SETDEFID, kSearch, 0);
    securities::SetPageSlot(toolslot::kAssetListPage, this, false, true);
    return TRUE;
}

BOOL CAssetList::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnListButton(wParam) ? TRUE : CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CAssetList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return OnListNotify(lParam) ? TRUE : CPropertyPage::OnNotify(wParam, lParam, result);
}

void CAssetList::OnSearch() {
    const std::string text = Text(kNameEdit, kSearchLength);
    HWND h = Ctl(kList);
    CListCtrl list;
    list.Attach(h);
    list.DeleteAllItems();
    std::vector<ldb_asset_info> assets;
    CKorvexDB* db = Db();
    // Empty text passes 0 as the last argument and any other text 1. A missing database gives -1,
    // which ends in the same "no record" state as a failed or empty search.
    const int result = db ? db->GetAllAssetsForClient(text.c_str(), assets, text.empty() ? 0 : 1) : -1;
    int rows = 0;
    if (result == 0) {
        for (const ldb_asset_info& a : assets) {
            // Entries with token -1 are left out. The row counter advances only for rows really
            // added, so the rows have no gaps and the status text gives the number shown.
            if (a.asset_token == -1) continue;
            const int at = AddAssetRow(list, rows++, a);
            // The cast drops the fraction: a multiplier of 2.75 is shown as 2.
            list.SetItemText(at, 2, std::to_string(static_cast<long>(a.price_multiplier)).c_str());
            // Going through uint32_t keeps a negative token from being sign-extended into the
            // wider item data. A token of -2 is stored as 4294967294, and the reverse casts in
            // OnSetToMW turn it back into -2.
            list.SetItemData(at, static_cast<DWORD_PTR>(static_cast<uint32_t>(a.asset_token)));
        }
    }
    // The first row gets the focus but is not selected, so a search alone chooses nothing to set.
    if (rows > 0) list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    // The wrapper lets go of the control before it goes out of scope; the handle h is used on its
    // own after that.
    list.Detach();
    ::SetFocus(h);
    if (rows > 0) {
        Enable(kSelectAll, true);
        SetStatus(std::to_string(rows) + seclist::kAssetRecordsFound);
    } else {
        SetStatus(seclist::kNoRecordFound);
        for (UINT id : {kSelectAll, kSetToMW, kClearAll}) Enable(id, false);
    }
}

void CAssetList::OnSelectAll() {
    SetStatus("");
    HWND h = Ctl(kList);
    // The count is asked from the control itself, and an empty list only turns the buttons off and
    // says so.
    const int n = static_cast<int>(::SendMessage(h, LVM_GETITEMCOUNT, 0, 0));
    if (n <= 0) {
        Enable(kClearAll, false);
        Enable(kSetToMW, false);
        SetStatus(seclist::kZeroRowToSelect);
        return;
    }
    Enable(kClearAll, true);
    Enable(kSetToMW, true);
    ::SetFocus(h);
    CListCtrl list;
    list.Attach(h);
    for (int i = 0; i < n; ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    list.Detach();
}

void CAssetList::OnClearAll() {
    Enable(kSetToMW, false);
    // The selected rows are collected first and then cleared one by one, so the loop does not
    // depend on a selection that it is changing.
    const std::vector<int> sel = Selected(kList);
    if (sel.empty()) {
        SetStatus(seclist::kNoRowSelected);
        return;
    }
    CListCtrl list;
    list.Attach(Ctl(kList));
    for (int i : sel) list.SetItemState(i, 0, LVIS_SELECTED);
    list.Detach();
}

void CAssetList::OnListClick(bool click) {
    const bool any = !Selected(kList).empty();
    // Setting follows the selection exactly. Clear All is turned on by any selection but turned
    // off only by a real click that leaves none, so other notifications without a selection do not
    // change it.
    Enable(kSetToMW, any);
    if (any) Enable(kClearAll, true);
    else if (click) Enable(kClearAll, false);
}

void CAssetList::OnSetToMW() {
    // With no visible market watch nothing happens at all: no status text, and the tokens handed
    // over before stay as they are.
    CWnd* watch = securities::FirstVisibleMarketWatch();
    if (!watch) return;
    const std::vector<int> sel = Selected(kList);
    if (sel.empty()) {
        SetStatus(seclist::kNoAssetSelected);
        return;
    }
    std::vector<int32_t>& tokens = Handed();
    // The old tokens go only once a selection is certain, and the vector is complete before its
    // address is posted.
    tokens.clear();
    CListCtrl list;
    list.Attach(Ctl(kList));
    for (int i : sel) tokens.push_back(static_cast<int32_t>(static_cast<uint32_t>(list.GetItemData(i))));
    list.Detach();
    watch->PostMessage(WM_MW_ADD_ASSETS, 0, reinterpret_cast<LPARAM>(&tokens));
}

// ---- The asset precision page ----------------------------------------------------------------------

CAssetPrecision::CAssetPrecision() : CPropertyPage((RegisterTemplates(), IDD)) {}

BOOL CAssetPrecision::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    HWND h = ::GetDlgItem(m_hWnd, kList);
    securities::SetUpReportList(h, kListStyle, {{"Asset Name", 150}, {"Price Precision", 150}});
    std::vector<ldb_asset_info> assets;
    CKorvexDB* db = Db();
    CListCtrl list;
    list.Attach(h);
    list.DeleteAllItems();
    // Read once, when the page opens. Without a database, or when the read does not return 0, the
    // page shows its headings over an empty list.
    if (db && db->GetAllAssetsByToken(assets) == 0) {
        int rows = 0;
        for (const ldb_asset_info& a : assets) {
            if (a.asset_token == -1) continue;
            AddAssetRow(list, rows++, a);
        }
    }
    list.Detach();
    return TRUE;
}
