/*
 * Fills a list with contract pairs and hands the selected ones to the first visible market watch.
 * m_Rows runs parallel to the list control: EmptyList clears both and AddRow appends to both, so a
 * row's index finds its pair. The instrument choice governs the criteria fields, and a search is
 * framed by BeginSearch before the rows are added and ShowFound after them. OnSetToMW stores the
 * chosen pairs in a batch kept per message outside the page and posts that batch's address, so the
 * batch outlives the window.
 */
#include "securities/CPairListPage.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/DataExchange.h"
#include "runtime/CUtility.h"
#include "securities/SecListTexts.h"

namespace {
// A std::map keeps its elements in place when other keys are added, so the address of a batch
// posted by OnSetToMW stays good for the life of the program. Erasing an entry would break a post
// still in the queue.
std::map<UINT, std::vector<MW_PAIR_ITEM>>& Batches() {
    static std::map<UINT, std::vector<MW_PAIR_ITEM>> batches;
    return batches;
}
}  // namespace

void CPairListPage::RegisterLayout(const Layout& layout) {
    platform::fw::DialogTemplate t = securities::PageTemplate(layout.id, layout.caption, layout.cx, layout.cy);
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
    t.items = {
        {0xFFFF, "Static", "Instrument", WS_VISIBLE, 0, 6, 6, 50, 10},
        {kInstrumentCombo, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 0, 6, 16,
         60, 80},
    };
    // Each criterion takes 60 units: a 56-unit field and a gap of 4. With two criteria the fields
    // stand at 72 and 132, x ends at 192 and Search lands at 196.
    int x = 72;
    for (const auto& [id, label] : layout.criteria) {
        t.items.push_back({0xFFFF, "Static", label, WS_VISIBLE, 0, x, 6, 50, 10});
        t.items.push_back({id, "Edit", "", edit, 0, x, 16, 56, 12});
        x += 60;
    }
    t.items.push_back({kSearch, "Button", "&Search", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, x + 4, 15, 50, 14});
    t.items.insert(t.items.end(), layout.extras.begin(), layout.extras.end());
    const int y = layout.buttonsY;
    const int width = layout.cx - 12;
    // Everything here hangs on buttonsY: the list starts 18 below it and is 128 high, so it ends
    // at y + 146, and the status line follows at y + 150. Exit carries neither WS_VISIBLE nor
    // WS_TABSTOP, so the template creates it hidden and out of the tab order.
    t.items.insert(t.items.end(),
                   {
                       {kSetToMW, "Button", "Set T&o MW", button, 0, 6, y, 50, 14},
                       {kSelectAll, "Button", "Select &All", button, 0, 60, y, 50, 14},
                       {kClearAll, "Button", "&Clear All", button, 0, 114, y, 50, 14},
                       {kExit, "Button", "E&xit", BS_PUSHBUTTON, 0, layout.exitX, 15, 50, 14},
                       {layout.listId, WC_LISTVIEW, "", list, 0, 6, y + 18, width, 128},
                       {kStatus, "Static", "", WS_VISIBLE, 0, 6, y + 150, width, 10},
                   });
    platform::fw::RegisterDialogTemplate(t);
}

CPairListPage::CPairListPage(UINT templateId, UINT listId, UINT message)
    : CPropertyPage(templateId),
      PageControls(*this, kStatus, {listId, kSearch, kSelectAll, kClearAll, kSetToMW}),
      m_ListId(listId),
      m_Message(message) {}

// The source is withdrawn only while it is still this page; another page that has registered since
// keeps its place.
CPairListPage::~CPairListPage() {
    if (CMarketWatch::GetPairListSource() == this) CMarketWatch::SetPairListSource(nullptr);
}

// Asking for a message that has had no hand-over adds an empty batch and returns it, so the
// reference is valid for any message.
const std::vector<MW_PAIR_ITEM>& CPairListPage::Handed(UINT message) { return Batches()[message]; }

HWND CPairListPage::GetPage(UINT message) { return message == m_Message ? m_hWnd : nullptr; }
HWND CPairListPage::GetExitButton(UINT message) { return message == m_Message ? Ctl(kExit) : nullptr; }

CKorvexDB* CPairListPage::Db() const {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

BOOL CPairListPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const DWORD style = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES;
    securities::SetUpReportList(Ctl(m_ListId), style, Columns());
    CMarketWatch::SetPairListSource(this);
    HWND combo = Ctl(kInstrumentCombo);
    std::vector<std::unique_ptr<ldb_instrument_info>> instruments;
    CKorvexDB* db = Db();
    // Whatever the read gave is offered; a failed read leaves "ALL" alone.
    if (db) db->ReadMultipleInstrument(instruments);
    if (!instruments.empty())
        for (const auto& i : instruments) {
            // Instruments numbered 200 or below are not offered, so among the entries with a
            // number of their own InstrumentClass sees only classes 2 and 3.
            if (i->instrument_id <= 200) continue;
            // The name may fill its whole field with no terminator, so its length is bounded by
            // the field size.
            const std::string name(i->instrument_name, strnlen(i->instrument_name, sizeof i->instrument_name));
            // The combo sorts, so the new entry's index is known only from the return value. The
            // number must be attached before the next add, which can shift the entries. "ALL" goes
            // in afterwards by CB_INSERTSTRING, which ignores the sorting and puts it at index 0.
            const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), i->instrument_id);
        }
    ::SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("ALL"));
    ::SendMessage(combo, CB_SETITEMDATA, 0, 0);
    ::SendMessage(combo, CB_SETCURSEL, 0, 0);
    for (UINT id : CriteriaFields()) ::SendMessage(Ctl(id), EM_LIMITTEXT, id == kSymbol1 || id == 1041 ? 10 : 11, 0);
    for (UINT id : {UINT{kSetToMW}, UINT{kSelectAll}, UINT{kClearAll}}) Enable(id, false);
    // The criteria start disabled because "ALL" is the first choice; OnInstrumentChange enables
    // them once a single instrument is picked.
    for (UINT id : CriteriaFields()) Enable(id, false);
    ::SendMessage(m_hWnd, DM_SETDEFID, kSearch, 0);
    return TRUE;
}

void CPairListPage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    // The exchange can run more than once and a page's layout may lack an expiry field, so an edit
    // is bound only if its control exists and it holds no window yet.
    if (Ctl(kExpiry1) && !m_Expiry1Edit.m_hWnd) DDX_Control(dx, kExpiry1, m_Expiry1Edit);
    if (Ctl(kExpiry2) && !m_Expiry2Edit.m_hWnd) DDX_Control(dx, kExpiry2, m_Expiry2Edit);
}

BOOL CPairListPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (OnListButton(wParam)) return TRUE;
    if (LOWORD(wParam) == kInstrumentCombo && HIWORD(wParam) == CBN_SELCHANGE) {
        OnInstrumentChange();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CPairListPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return OnListNotify(lParam) ? TRUE : CPropertyPage::OnNotify(wParam, lParam, result);
}

LRESULT CPairListPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_DESTROY reaches the page while its child windows still exist, so the list can still be
    // emptied here.
    if (message == WM_DESTROY) {
        EmptyList();
        if (CMarketWatch::GetPairListSource() == this) CMarketWatch::SetPairListSource(nullptr);
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// Returns 4 when nothing is selected. "ALL" carries the number 0 and so gives 1; 201 and 1000 give
// 2, and 1001 gives 3.
int CPairListPage::InstrumentClass() const {
    HWND combo = Ctl(kInstrumentCombo);
    const LRESULT sel = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0) return 4;
    const auto type = static_cast<long>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    return type <= 200 ? 1 : type <= 1000 ? 2 : 3;
}

// The -1 for an empty field is the same mark DateText turns back into an empty string.
int32_t CPairListPage::ExpiryOf(UINT id) const {
    const std::string text = Text(id, 11);
    if (text.empty()) return -1;
    int16_t dp[3] = {}, tp[3] = {};
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(dp, text.c_str(), tp, nullptr));
}

std::string CPairListPage::DateText(int32_t expiry) {
    if (expiry == -1) return {};
    char date[12] = {};
    CUtility::ExchTimeToDateTimeText(expiry, date, nullptr);
    return date;
}

bool CPairListPage::BeginSearch(char (&instrument)[7]) {
    SetStatus("");
    EmptyList();
    Enable(kSelectAll, true);
    Enable(kSetToMW, false);
    Enable(kClearAll, false);
    SetStatus(seclist::kPleaseWait);
    const std::string chosen = Text(kInstrumentCombo, 6);
    // No terminator is copied, so the caller must pass a zeroed field for a name shorter than it
    // to end properly. The read limit of 6 stays below the field's 7 bytes.
    std::memcpy(instrument, chosen.data(), chosen.size());
    return chosen == "ALL";
}

// The count comes from m_Rows, so the rows must be added before this call. When "ALL" finds
// nothing, the buttons stay as BeginSearch left them, with Select All on.
void CPairListPage::ShowFound(bool all, bool noRecords) {
    SetStatus("");
    if (noRecords) {
        SetStatus(seclist::kNoRecordsFound);
        if (!all)
            for (UINT id : {UINT{kSelectAll}, UINT{kSetToMW}, UINT{kClearAll}}) Enable(id, false);
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, seclist::kRecordsFound, static_cast<long>(m_Rows.size()));
    SetStatus(text);
    if (!all) Enable(kSelectAll, true);
}

void CPairListPage::EmptyList() {
    m_Rows.clear();
    if (HWND h = Ctl(m_ListId)) ::SendMessage(h, LVM_DELETEALLITEMS, 0, 0);
}

// Needs at least one text, since the first becomes the item itself and the rest its subitems.
// Inserting at the current count puts the row last, which keeps its index equal to that of the
// pair pushed onto m_Rows.
void CPairListPage::AddRow(const std::vector<std::string>& texts, int32_t first, int32_t second) {
    CListCtrl list;
    list.Attach(Ctl(m_ListId));
    const int at = list.InsertItem(list.GetItemCount(), texts[0].c_str());
    for (size_t c = 1; c < texts.size(); ++c) list.SetItemText(at, static_cast<int>(c), texts[c].c_str());
    list.Detach();
    m_Rows.push_back({first, second, 0});
}

// Rows found for the previous instrument no longer match the choice, so they go first. The
// criteria are blanked in both cases but can be typed in only for a single instrument.
void CPairListPage::OnInstrumentChange() {
    EmptyList();
    SetStatus("");
    const bool all = strcasecmp(Text(kInstrumentCombo, 6).c_str(), "ALL") == 0;
    for (UINT id : CriteriaFields()) {
        ::SetWindowText(Ctl(id), "");
        Enable(id, !all);
    }
    ::SetFocus(Ctl(kInstrumentCombo));
}

void CPairListPage::OnSelectAll() {
    HWND h = Ctl(m_ListId);
    ::SetFocus(h);
    CListCtrl list;
    list.Attach(h);
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    list.Detach();
    Enable(kSetToMW, true);
    Enable(kClearAll, true);
}

// Only the selection is dropped; the rows and m_Rows stay, so the same result can be selected
// again.
void CPairListPage::OnClearAll() {
    CListCtrl list;
    list.Attach(Ctl(m_ListId));
    for (int i : Selected(m_ListId)) list.SetItemState(i, 0, LVIS_SELECTED);
    list.Detach();
    Enable(kSetToMW, false);
}

// Set to MW follows the selection both ways, while Clear All is only ever switched on here.
void CPairListPage::OnListClick(bool /*click*/) {
    const bool any = !Selected(m_ListId).empty();
    Enable(kSetToMW, any);
    if (any) Enable(kClearAll, true);
}

std::vector<MW_PAIR_ITEM> CPairListPage::BatchOf(const std::vector<int>& rows) {
    std::vector<MW_PAIR_ITEM> out;
    // An index past m_Rows is skipped; a negative one becomes huge in the cast and is skipped too.
    for (int r : rows)
        if (static_cast<size_t>(r) < m_Rows.size()) out.push_back({m_Rows[static_cast<size_t>(r)].first,
                                                                   m_Rows[static_cast<size_t>(r)].second, 0});
    return out;
}

void CPairListPage::OnSetToMW() {
    CWnd* watch = securities::FirstVisibleMarketWatch();
    if (!watch) return;
    const std::vector<int> rows = Selected(m_ListId);
    if (rows.empty()) return;
    std::vector<MW_PAIR_ITEM>& batch = Batches()[m_Message];
    // The batch is filled before the post because the message carries only its address and is read
    // later. A new hand-over for the same message replaces the contents in place, while the early
    // returns above leave the last batch as it was.
    batch = BatchOf(rows);
    watch->PostMessage(m_Message, 0, reinterpret_cast<LPARAM>(&batch));
}
