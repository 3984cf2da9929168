// The short descriptor dialog's controls, searches, assignment and printing.
#include "securities/CShortDescriptor.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "platform/display/Keys.h"
#include "platform/display/Sound.h"
#include "platform/framework/DialogTemplate.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "runtime/TextIds.h"
#include "securities/TextIds.h"

// Runs a modeless dialog that finds contracts by short name or by contract fields, lists them, and
// stores, changes or deletes the name of the chosen row. OnSearch picks the search from the name
// box first and the instrument combo second, and the rows found go through AddRow. AddRow ties
// each list row to a RowItem held in m_Items; Save and sorting read the contract's token from
// there. Choosing a row copies its name to the box and enables Save, while m_bFilling holds that
// back during a search. The dialog enters itself in the session's object table when it opens and
// deletes itself after its window is destroyed.
BEGIN_MESSAGE_MAP(CShortDescriptor, CDialogTemplate)
    ON_BN_CLICKED(kExit, OnExitClicked)
    ON_BN_CLICKED(kSearch, OnSearchClicked)
    ON_BN_CLICKED(kSave, OnSaveButton)
    ON_NOTIFY(NM_DBLCLK, kList, OnListDblClk)
    ON_CBN_SELCHANGE(kName, OnNameSelChange)
    ON_CBN_SELCHANGE(kInstrumentCombo, OnInstrumentSel)
    ON_EN_UPDATE(kSeriesEdit, OnContractText)
    ON_EN_UPDATE(kExpiryEdit, OnExpiryText)
    ON_EN_UPDATE(kStrikeEdit, OnStrikeText)
    ON_CBN_SELCHANGE(kOptionTypeCombo, OnContractText)
    ON_CBN_EDITCHANGE(kName, OnNameEditChange)
    ON_NOTIFY(LVN_ITEMCHANGED, kList, OnListItemChanged)
    ON_EN_UPDATE(kSymbolEdit, OnContractText)
    ON_WM_CLOSE()
    ON_CBN_SELCHANGE(kForMarket, OnMarketSel)
    ON_NOTIFY(LVN_COLUMNCLICK, kList, OnListColumnClick)
    ON_BN_CLICKED(kPrint, OnPrintButton)
END_MESSAGE_MAP()

namespace {

// Limits what can be typed in the name box and cuts the name handed to the database search.
constexpr int kNameLimit = 15;
// A reserved word in the name box: it lists the stored names, and Save refuses it as a name.
constexpr const char kAll[] = "ALL";
// Shared by all dialogs of this class and not owned here. While it is null, printing does nothing.
CSecuritiesPrintView* g_PrintView = nullptr;

struct Column {
    const char* title;
    int width;
};
// The order of the columns matters to other methods: Save reads the book letter from column 1 and
// the name goes in column 0, while sorting treats 5 and 6 as numbers.
constexpr Column kColumns[] = {{"Short Des.", 120}, {"Mkt", 20},    {"Instru", 60}, {"Symbol", 90},
                               {"Ser", 30},         {"Expiry", 80}, {"Strike", 55}, {"Opt ", 40}};
// The print lines: heading texts, and the widths the row texts are padded to.
constexpr const char* kHeadings[] = {"Short Desc Name     ", "Mkt   ", "Instr       ", "Symbol          ",
                                     "Ser     ",             "Exp Date         ", "Str Price     ", "Opt     "};
// Seven widths for eight columns, because the last text of a print line is appended without
// padding.
constexpr int kRowWidths[] = {21, 6, 12, 16, 8, 17, 14};

CAppSession* Session() { return GetAppSession(); }
// Null without a session, so each caller tests the result before using it.
CKorvexDB* Db() {
    CAppSession* s = Session();
    return s ? s->m_pDatabase : nullptr;
}

// A short text is filled up to the width, so "N" at width 6 gets five blanks. A longer text is not
// cut and pushes the rest of its line to the right.
std::string Padded(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) CUtility::Spaces(text, width - static_cast<int>(text.size()));
    return text;
}

}  // namespace

// Has to run before Create looks the template up by its id; the constructor sees to that.
void CShortDescriptor::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = runtime::Text(kTextSdCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 400;
    t.cy = 236;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    // Typed contract fields are forced to upper case by the control itself.
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD label = WS_VISIBLE;
    t.items = {
        {0xFFFF, "Button", "Contract", WS_VISIBLE | BS_GROUPBOX, 0, 6, 4, 250, 88},
        {0xFFFF, "Static", "Market", label, 0, 12, 18, 50, 10},
        {kMarketCombo, "ComboBox", "", list | WS_DISABLED, 0, 64, 16, 60, 60},
        {0xFFFF, "Static", "Instrument", label, 0, 130, 18, 50, 10},
        {kInstrumentCombo, "ComboBox", "", list | CBS_SORT, 0, 184, 16, 66, 90},
        {0xFFFF, "Static", "Symbol", label, 0, 12, 34, 50, 10},
        {kSymbolEdit, "Edit", "", edit, 0, 64, 32, 60, 12},
        {0xFFFF, "Static", "Series", label, 0, 130, 34, 50, 10},
        {kSeriesEdit, "Edit", "", edit, 0, 184, 32, 66, 12},
        {0xFFFF, "Static", "Expiry Date", label, 0, 12, 50, 50, 10},
        {kExpiryEdit, "Edit", "", edit, 0, 64, 48, 60, 12},
        {0xFFFF, "Static", "Strike Price", label, 0, 130, 50, 50, 10},
        {kStrikeEdit, "Edit", "", edit | WS_DISABLED, 0, 184, 48, 66, 12},
        {0xFFFF, "Static", "Option Type", label, 0, 12, 66, 50, 10},
        {kOptionTypeCombo, "ComboBox", "", list | CBS_SORT, 0, 64, 64, 60, 60},
        {kSearch, "Button", "&Search", button | BS_DEFPUSHBUTTON, 0, 184, 66, 66, 14},
        {0xFFFF, "Button", "Short Descriptor", WS_VISIBLE | BS_GROUPBOX, 0, 262, 4, 132, 40},
        {kName, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0, 268, 18,
         120, 80},
        {0xFFFF, "Static", "For Market", label, 0, 262, 52, 50, 10},
        {kForMarket, "ComboBox", "", list | CBS_SORT, 0, 314, 50, 80, 40},
        {kList, WC_LISTVIEW, "List1", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
         0, 6, 96, 388, 100},
        {kSave, "Button", "Sa&ve", button, 0, 178, 200, 50, 14},
        {kPrint, "Button", "&Print", button, 0, 232, 200, 50, 14},
        {kExit, "Button", "E&xit", button, 0, 344, 200, 50, 14},
        {kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 6, 220, 388, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

CShortDescriptor::CShortDescriptor() : CDialogTemplate(IDD, nullptr) { RegisterTemplate(); }

CShortDescriptor::~CShortDescriptor() = default;

void CShortDescriptor::SetPrintView(CSecuritiesPrintView* link) { g_PrintView = link; }

// The cast gives null both for an empty slot and for a window of another class, so callers need
// only one test.
CShortDescriptor* CShortDescriptor::GetOpen() {
    CAppSession* s = Session();
    return s ? dynamic_cast<CShortDescriptor*>(s->GetObjectEntry(kObjectSlot).window) : nullptr;
}

// Keeps to one dialog: if one is already registered, it is returned as it is, with no second
// window created.
CShortDescriptor* CShortDescriptor::Open() {
    if (CShortDescriptor* open = GetOpen()) return open;
    auto* dialog = new CShortDescriptor;
    if (!dialog->Create(IDD, nullptr)) {
        delete dialog;
        return nullptr;
    }
    // The template's style has no WS_VISIBLE, so the window stays hidden until this call.
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

// ---- Opening ----------------------------------------------------------------------------------------------

BOOL CShortDescriptor::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    // The list and combo wrappers need their windows attached before the column, text limit and
    // name calls below can reach the controls.
    m_List.SubclassDlgItem(kList, this);
    m_Names.SubclassDlgItem(kName, this);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    for (int i = 0; i < 8; ++i) m_List.InsertColumn(i, kColumns[i].title, LVCFMT_LEFT, kColumns[i].width);
    if (CAppSession* s = Session()) {
        // Starts from the present entry, so the fields not set here keep their values.
        OBJECT_TABLE_ENTRY entry = s->GetObjectEntry(kObjectSlot);
        entry.object = this;
        entry.window = this;
        entry.thread_id = ::GetCurrentThreadId();
        s->SetObjectEntry(kObjectSlot, entry);
    }
    m_Names.LimitText(kNameLimit);
    for (UINT id : {kSymbolEdit, kSeriesEdit, kExpiryEdit, kStrikeEdit, kOptionTypeCombo})
        ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), FALSE);
    InitContractFields();
    FillMarketCombo(0, 2);
    m_nMarketTypeIndex = 0;
    FillInstrumentCombo(kFillAll | kFill201To1000 | kFillAbove1000, TRUE);
    // Comes before RefillNames, which reads the names of the market that this call puts in
    // m_nMarket.
    FillForMarket();
    RefillNames();
    EnableSave(false);
    // Entry 0 is the blank one, so OnNameChosen takes its empty-name branch: it clears the list
    // and fills the instruments without running a search.
    m_Names.SetCurSel(0);
    m_Names.SetFocus();
    OnNameChosen();
    if (m_Names.GetCount() > 0) {
        std::string first;
        m_Names.GetLBText(0, first);
        // The blank entry has served for the opening step and is dropped. RefillNames adds it
        // again whenever the names are read anew.
        if (first.empty()) m_Names.DeleteString(0);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, kSymbolEdit), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kExpiryEdit), FALSE);
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
    // first control in tab order.
    return FALSE;
}

void CShortDescriptor::FillForMarket() {
    CAppSession* s = Session();
    HWND combo = ::GetDlgItem(m_hWnd, kForMarket);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    // The current market is used even when it is not logged on; the combo then has no entry to
    // select for it. Without a session the market is 1 and the combo stays empty.
    const int active = s ? s->GetCurrentMarket() : 1;
    m_nMarket = active;
    for (int market : {0, 1}) {
        if (!s || !s->GetMarketSession(market).m_LoggedOn.load()) continue;
        const std::string name = CAppSession::GetMarketSuffix(market);
        // The combo sorts its entries, so a position does not tell the market. The returned
        // position is used to attach the market number as item data, which OnMarketChanged reads
        // back.
        const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), market);
        if (market == active) ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

// The name combo is not sorted, so the blank entry and ALL stay at positions 0 and 1 ahead of the
// stored names. Resetting also drops the selection, which callers must restore.
void CShortDescriptor::RefillNames() {
    m_Names.ResetContent();
    m_Names.AddString("");
    m_Names.AddString(kAll);
    CKorvexDB* db = Db();
    std::vector<ldb_shortdescriptor_info> records;
    if (db && db->GetAllSDNames(records, static_cast<int16_t>(m_nMarket)) == 0)
        for (const auto& r : records) m_Names.AddString(localdb::TrimmedField(r.descriptor, sizeof r.descriptor).c_str());
}

// ---- Small helpers -----------------------------------------------------------------------------------------

void CShortDescriptor::SetStatus(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

std::string CShortDescriptor::GetStatus() const {
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, kStatus, text, sizeof text);
    return text;
}

// Reads the edit box and not the list selection, so a typed name that is not in the list is found
// too.
std::string CShortDescriptor::GetNameText() const {
    char text[64] = {};
    ::GetWindowText(m_Names.GetSafeHwnd(), text, sizeof text);
    return text;
}

void CShortDescriptor::SetNameText(const std::string& text) { ::SetWindowText(m_Names.GetSafeHwnd(), text.c_str()); }

void CShortDescriptor::EnableSave(bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, kSave), on ? TRUE : FALSE); }

// An unknown name leaves the current selection alone.
void CShortDescriptor::SelectName(const std::string& name) {
    const int at = m_Names.FindStringExact(-1, name.c_str());
    if (at != CB_ERR) m_Names.SetCurSel(at);
}

// Gives -1 when no row is selected. The list allows a single selection, so the first hit is the
// only one.
int CShortDescriptor::ChosenRow() const { return m_List.GetNextItem(-1, LVNI_SELECTED); }

std::vector<std::vector<std::string>> CShortDescriptor::Rows() {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < m_List.GetItemCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 8; ++c) row.push_back(m_List.GetItemText(r, c));
        out.push_back(row);
    }
    return out;
}

// The rows go first because their item data points at the RowItems; clearing m_Items first would
// leave rows with dangling pointers.
void CShortDescriptor::ReleaseRows() {
    m_List.DeleteAllItems();
    m_Items.clear();
}

// Takes the market type as an index from 0, as kept in the RowItem, and the book letter separately
// for column 1.
void CShortDescriptor::AddRow(const std::string& name, const std::string& letter, const ldb_security_info& c,
                              int16_t marketType) {
    const int row = m_List.InsertItem(m_List.GetItemCount(), name.c_str());
    m_List.SetItemText(row, 1, letter.c_str());
    const std::string symbol = localdb::TrimmedField(c.symbol, sizeof c.symbol);
    m_List.SetItemText(row, 2, localdb::TrimmedField(c.instrument_name, sizeof c.instrument_name).c_str());
    m_List.SetItemText(row, 3, symbol.c_str());
    const std::string series = localdb::TrimmedField(c.series, sizeof c.series);
    // "XX" stands for no series, and in column 7 for no option type, so both are shown blank.
    m_List.SetItemText(row, 4, series == "XX" ? "" : series.c_str());
    // Both -1 and 0 mean no expiry date, and the cell is left empty.
    if (c.expiry_date != -1 && c.expiry_date != 0) {
        char date[32] = {};
        CUtility::ExchTimeToDateTimeText(c.expiry_date, date, nullptr);
        m_List.SetItemText(row, 5, date);
    }
    if (c.strike_price != -1) {
        CAppSession* s = Session();
        // The number of decimals depends on the symbol; without a session it falls back to 7.
        const int decimals = s ? s->GetUtility().GetPriceDecimals(symbol) : 7;
        char strike[32];
        // Strike prices are whole numbers of ten-millionths: a stored 1500000000 is shown as 150,
        // with the symbol's decimals.
        std::snprintf(strike, sizeof strike, BuildFloatFormat(-1, decimals, 0).c_str(), c.strike_price / 10000000.0);
        m_List.SetItemText(row, 6, strike);
    }
    const std::string option = localdb::TrimmedField(c.option_type, sizeof c.option_type);
    m_List.SetItemText(row, 7, option == "XX" ? "" : option.c_str());
    // Each RowItem has its own heap block, so the vector can grow without moving it, and pointers
    // given to earlier rows stay valid.
    m_Items.push_back(std::make_unique<RowItem>(RowItem{c.token, marketType}));
    m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_Items.back().get()));
}

// ---- Names -------------------------------------------------------------------------------------------------

void CShortDescriptor::OnNameChosen() {
    SetStatus("");
    ReleaseRows();
    // Takes the text from the list entry, because the edit box still holds the old text while a
    // selection change is being reported.
    const int at = m_Names.GetCurSel();
    std::string text;
    if (at != CB_ERR) m_Names.GetLBText(at, text);
    if (text == kAll) {
        // Selecting the entry again puts its text in the edit box, from which OnSearch reads the
        // name.
        m_Names.SetCurSel(at);
        OnSearch();
        ::EnableWindow(::GetDlgItem(m_hWnd, kExpiryEdit), FALSE);
    } else if (text.empty()) {
        FillMarketCombo(0, 2);
        ReleaseRows();
        m_nMarketTypeIndex = 0;
        SetStatus("");
        m_Names.SetCurSel(at);
        FillInstrumentCombo(kFillAll | kFill201To1000 | kFillAbove1000, TRUE);
    } else {
        m_Names.SetCurSel(at);
        OnSearch();
    }
}

void CShortDescriptor::OnNameTyped() {
    SetStatus("");
    // Once a row is chosen, Save stays enabled while its new name is typed.
    if (!m_bRowChosen) EnableSave(false);
    std::string text = GetNameText();
    if (const size_t blank = text.find(' '); blank != std::string::npos) {
        DWORD sel = m_Names.GetEditSel();
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        SetNameText(text);
        // Setting the text loses the caret, so it is put back one place to the left for the blank
        // removed. A blank typed after "AB" leaves the caret at 3, and it returns to 2.
        const int caret = std::max(0, static_cast<int>(LOWORD(sel)) - 1);
        m_Names.SetEditSel(caret, caret);
        MessageBeep(0xFFFFFFFF);
    }
    // Typing the reserved word in full starts the listing at once, without the search button.
    if (text == kAll) {
        SelectName(kAll);
        OnNameChosen();
    }
}

// ---- Rows --------------------------------------------------------------------------------------------------

void CShortDescriptor::TakeChosenRow() {
    const int row = ChosenRow();
    // With no row selected, the name box and the Save button are left alone.
    if (row < 0) return;
    EnableSave(true);
    // A row without a name empties the box. Saving it like that asks for a delete, so a name has
    // to be typed first to add one.
    SetNameText(m_List.GetItemText(row, 0));
    m_bRowChosen = true;
}

void CShortDescriptor::OnRowDoubleClicked() {
    m_Names.SetFocus();
    SetStatus("");
    TakeChosenRow();
}

void CShortDescriptor::OnRowChanged() {
    // Filling the list during a search must not overwrite the name being searched for or enable
    // Save.
    if (m_bFilling) return;
    // After a save or delete the flag is false, so the next row change keeps the result message
    // once. The flag is then set again, and the change after that clears the text.
    if (m_bClearMessage) SetStatus("");
    m_bClearMessage = true;
    TakeChosenRow();
}

void CShortDescriptor::OnListDblClk(NMHDR*, LRESULT* result) {
    OnRowDoubleClicked();
    if (result) *result = 0;
}

void CShortDescriptor::OnListItemChanged(NMHDR* nm, LRESULT* result) {
    const auto* item = reinterpret_cast<const NMLISTVIEW*>(nm);
    // Acts only when a row goes from unselected to selected; focus changes and deselections raise
    // the same notification and are passed over.
    if (item && (item->uNewState & LVIS_SELECTED) && !(item->uOldState & LVIS_SELECTED)) OnRowChanged();
    if (result) *result = 0;
}

void CShortDescriptor::OnListColumnClick(NMHDR* nm, LRESULT* result) {
    SortByColumn(reinterpret_cast<const NMLISTVIEW*>(nm)->iSubItem);
    if (result) *result = 0;
}

// ---- The contract fields ------------------------------------------------------------------------------------

void CShortDescriptor::ResetResult() {
    // Rows found with the old field values no longer match the fields, so they go, together with
    // the chosen row and Save.
    ReleaseRows();
    EnableSave(false);
    m_bRowChosen = false;
    // Dropping the selection also empties the edit box, so the next OnSearch goes by the contract
    // fields and not by an old name.
    m_Names.SetCurSel(-1);
}

void CShortDescriptor::OnInstrumentSel() {
    OnInstrumentChange();
    ResetResult();
}

void CShortDescriptor::OnExpiryText() {
    ResetResult();
    OnExpiryUpdate();
}

void CShortDescriptor::OnStrikeText() {
    OnStrikeUpdate();
    ResetResult();
}

void CShortDescriptor::OnMarketChanged() {
    CAppSession* s = Session();
    HWND combo = ::GetDlgItem(m_hWnd, kForMarket);
    const LRESULT at = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    // With nothing selected in the combo, the previous market is kept.
    if (at >= 0) m_nMarket = static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    // With fewer than two markets logged on there is nothing to switch between, so names and rows
    // stay.
    if (!s || s->GetLoggedOnMarketCount() < 2) return;
    RefillNames();
    // OnNameChosen works on the combo's selection, so ALL has to be selected first to list the new
    // market's names.
    SelectName(kAll);
    OnNameChosen();
}

// ---- Searches ----------------------------------------------------------------------------------------------

void CShortDescriptor::OnSearch() {
    // Set for the whole search and cleared at its end, since the searches fill the list that
    // OnRowChanged watches.
    m_bFilling = true;
    SetStatus("");
    m_bRowChosen = false;
    const std::string name = GetNameText();
    EnableSave(false);
    // A name in the box takes precedence, and the contract fields are used only when it is empty.
    if (!name.empty() && name != kAll) {
        SearchByName(name);
    } else if (name == kAll) {
        ListAll();
    } else {
        const LRESULT at = SendDlgItemMessage(kInstrumentCombo, CB_GETCURSEL);
        // No selection, or an entry whose item data is 0, stands for every instrument.
        const bool all = at < 0 || SendDlgItemMessage(kInstrumentCombo, CB_GETITEMDATA, static_cast<WPARAM>(at)) == 0;
        if (all) ListContracts();
        else SearchByContract();
    }
    m_bFilling = false;
}

void CShortDescriptor::SearchByName(const std::string& name) {
    ReleaseRows();
    CKorvexDB* db = Db();
    std::vector<ldb_shortdescriptor_info> records;
    // Without a database the result is -2, which ends in the not-found message. A result of -3
    // returns silently with the status already blanked by OnSearch.
    const int r = db ? db->GetSDInfo(name.substr(0, kNameLimit).c_str(), records, static_cast<int16_t>(m_nMarket)) : -2;
    if (r == -3) return;
    if (r != 0 || records.empty()) {
        SetStatus(runtime::Text(kTextSdNotFound));
        return;
    }
    for (const auto& rec : records) {
        ldb_security_info c{};
        // A name whose contract cannot be read still gets a row. The token is carried over so that
        // Save can change or delete the name.
        if (db->GetSecInfo(rec.token, &c) != 0) c.token = rec.token;
        // Stored market types count from 1 and the RowItem's index from 0, so type 3 is kept as 2.
        AddRow(localdb::TrimmedField(rec.descriptor, sizeof rec.descriptor), CUtility::GetBookTypeLetter(rec.market_type),
               c, static_cast<int16_t>(rec.market_type - 1));
    }
}

void CShortDescriptor::ListAll() {
    ReleaseRows();
    CKorvexDB* db = Db();
    std::vector<ldb_security_info> contracts;
    std::vector<ldb_shortdescriptor_info> records;
    const int r = db ? db->GetAllSD(contracts, records, static_cast<int16_t>(m_nMarket)) : 5;
    if (r == -3) return;
    if (r != 0 || records.empty()) {
        SetStatus(runtime::Text(kTextSdNoneFound));
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        // The two lists are matched by position. A record beyond the end of the contracts gets an
        // empty contract, and the next line gives it the record's token.
        ldb_security_info c = i < contracts.size() ? contracts[i] : ldb_security_info{};
        if (c.token == 0) c.token = records[i].token;
        AddRow(localdb::TrimmedField(records[i].descriptor, sizeof records[i].descriptor),
               CUtility::GetBookTypeLetter(records[i].market_type), c, static_cast<int16_t>(records[i].market_type - 1));
    }
}

void CShortDescriptor::ListContracts() {
    ReleaseRows();
    SetStatus(runtime::Text(kTextSdPleaseWait));
    CKorvexDB* db = Db();
    SecurityList list;
    // The normal book only: tokens 1 to 1000 are not of this list.
    if (db) db->GetMultipleSecurity(CONTRACT_DESC{}, list, 1);
    // Replaces the waiting text, also when there is no database: the list is then empty and the
    // no-records text appears.
    ShowContracts(list);
}

void CShortDescriptor::SearchByContract() {
    ReleaseRows();
    SetStatus(runtime::Text(kTextSdPleaseWait));
    CKorvexDB* db = Db();
    SecurityList list;
    if (db) {
        // Zeroed first, so fields filled by a plain two-byte copy have no stray bytes after them.
        CONTRACT_DESC k{};
        const std::string instrument = GetUpperText(kInstrumentCombo);
        std::snprintf(k.instrument_name, sizeof k.instrument_name, "%s", instrument.c_str());
        std::snprintf(k.symbol, sizeof k.symbol, "%.10s", GetUpperText(kSymbolEdit).c_str());
        const int16_t type = GetSelectedInstrumentType();
        const std::string expiry = GetUpperText(kExpiryEdit);
        // The instrument type decides which fields count. Up to 200 the series is used; above 200
        // the expiry date; above 1000 the strike and option type as well. For type 500 the series
        // becomes "XX", the strike -1 and the option type "XX", whatever their boxes hold.
        if (type <= 200) {
            std::snprintf(k.series, sizeof k.series, "%.2s", GetUpperText(kSeriesEdit).c_str());
            k.expiry_date = -1;
            k.strike_price = -1;
            std::memcpy(k.option_type, "XX", 2);
        } else {
            std::memcpy(k.series, "XX", 2);
            // An empty date box leaves the expiry at -1, the same value used for types that have
            // none.
            k.expiry_date = expiry.empty() ? -1 : CUtility::ExpiryTextToExchTime(expiry.c_str());
            k.strike_price = -1;
            std::memcpy(k.option_type, "XX", 2);
            if (type > 1000) {
                std::string strike = GetUpperText(kStrikeEdit);
                if (!strike.empty()) {
                    // The typed price is turned into a whole number before atoi reads it, because
                    // strike_price holds no decimal point.
                    CUtility::ToImpliedDecimalText(strike);
                    k.strike_price = std::atoi(strike.c_str());
                }
                const std::string option = GetUpperText(kOptionTypeCombo);
                // The format pads or cuts to two characters: "C" becomes "C" and a blank, and an
                // empty choice becomes two blanks, which differs from "XX".
                std::snprintf(k.option_type, sizeof k.option_type, "%-2.2s", option.c_str());
            }
        }
        db->GetMultipleSecBySelection(k, list);
    }
    ShowContracts(list);
}

// One row per contract read, with its name for the chosen market type.
void CShortDescriptor::ShowContracts(const SecurityList& list) {
    CKorvexDB* db = Db();
    std::vector<ldb_security_info> contracts;
    // Null entries are dropped first, so that positions in contracts and names agree in the calls
    // below.
    for (const auto& c : list)
        if (c) contracts.push_back(*c);
    std::vector<std::string> names;
    const int16_t book = static_cast<int16_t>(m_nMarketTypeIndex + 1);
    // Names for all contracts are fetched in one call and matched by position; a contract beyond
    // the end of the names gets a blank one.
    if (db && !contracts.empty()) db->GetMultipleSDName(contracts, names, book, static_cast<int16_t>(m_nMarket));
    const std::string letter = CUtility::GetBookTypeLetter(book);
    for (size_t i = 0; i < contracts.size(); ++i)
        AddRow(i < names.size() ? names[i] : std::string(), letter, contracts[i], m_nMarketTypeIndex);
    m_List.SetFocus();
    SetStatus(m_List.GetItemCount() == 0 ? runtime::Text(kTextSdNoRecords) : "");
}

// ---- Save --------------------------------------------------------------------------------------------------

void CShortDescriptor::OnSaveClicked() {
    // An empty name deletes the stored one and any other name is checked before it is written. The
    // chosen row supplies the contract, the name box the new name.
    SetStatus("");
    m_bRowChosen = false;
    const std::string name = GetNameText();
    const int row = ChosenRow();
    CKorvexDB* db = Db();
    // Save works on the chosen row's contract: with none chosen any more, there is nothing to save.
    if (row < 0 || !db) {
        SetStatus(runtime::Text(kTextSdEnterValid));
        return;
    }
    const auto* item = reinterpret_cast<const RowItem*>(m_List.GetItemData(row));
    const int32_t token = item ? item->token : 0;
    // The book comes from the row's own letter and not from the market type index, which may have
    // changed since the search.
    const int16_t book = static_cast<int16_t>(CUtility::BookTypeLetterToCode(m_List.GetItemText(row, 1)));
    const auto market = static_cast<int16_t>(m_nMarket);
    if (name.empty()) {
        const int r = db->DeleteLDBSecDes(book, token, market);
        if (r == 5) {
            SetStatus(runtime::Text(kTextSdEnterValid));
        } else {
            RefillNames();
            SetStatus(runtime::Text(kTextSdDeleted));
            // The contract stays listed with a blank name, so a new one can be typed for it
            // straight away.
            m_List.SetItemText(row, 0, "");
        }
        m_bRowChosen = true;
        // Keeps the result text on screen through the next row change.
        m_bClearMessage = false;
        return;
    }
    if (name == kAll) {
        SetStatus(runtime::Text(kTextSdInvalid));
        m_bRowChosen = true;
        return;
    }
    // An answer of -2 leads to the write below and 5 means the name is in use. On 0 the modified
    // text is shown with no write here, and other answers leave the status blank.
    const int check = db->CheckSecDesName(name.c_str(), book, token, market);
    if (check == -2) {
        const int r = db->AddOrRewriteSecDes(book, token, name.c_str(), market);
        // Both results are successes: 0 for a name added and 6 for one rewritten. Only an added
        // one is passed to the session's names.
        if (r == 0 || r == 6) {
            if (r == 0)
                if (CAppSession* s = Session()) s->AddShortDescriptorName(name);
            // Refilling resets the combo, so the saved name is selected again right after.
            RefillNames();
            SelectName(name);
            SetStatus(runtime::Text(r == 0 ? kTextSdAdded : kTextSdModified));
            m_bRowChosen = true;
            m_bClearMessage = false;
            // Updates the row in place, without another search.
            m_List.SetItemText(row, 0, name.c_str());
        }
    } else if (check == 5) {
        SetStatus(runtime::Text(kTextSdInUse));
        m_bRowChosen = true;
    } else if (check == 0) {
        SetStatus(runtime::Text(kTextSdModified));
    }
}

// ---- Sort and print -----------------------------------------------------------------------------------------

void CShortDescriptor::SortByColumn(int column) {
    if (column < 0 || column > 7) return;
    struct Row {
        std::vector<std::string> texts;
        DWORD_PTR data;
    };
    // Texts and item data are copied out together, sorted and written back over the same rows. The
    // item data has to travel with its texts, or Save would act on another row's contract.
    std::vector<Row> rows;
    for (int r = 0; r < m_List.GetItemCount(); ++r) {
        Row row{{}, m_List.GetItemData(r)};
        for (int c = 0; c < 8; ++c) row.texts.push_back(m_List.GetItemText(r, c));
        rows.push_back(row);
    }
    CKorvexDB* db = Db();
    const auto market = static_cast<int16_t>(m_nMarket);
    // Each comparison reads both rows' records; a failed read makes them equal.
    auto less = [&](const Row& a, const Row& b) {
        const auto* ia = reinterpret_cast<const RowItem*>(a.data);
        const auto* ib = reinterpret_cast<const RowItem*>(b.data);
        ldb_shortdescriptor_info sa{}, sb{};
        ldb_security_info ca{}, cb{};
        if (!db || !ia || !ib) return false;
        // The RowItem's index counts from 0 and the stored type from 1, hence the added 1.
        if (db->GetShortDescByKindToken(static_cast<int16_t>(ia->market_type + 1), ia->token, sa, market) != 0 ||
            db->GetShortDescByKindToken(static_cast<int16_t>(ib->market_type + 1), ib->token, sb, market) != 0 ||
            db->GetSecurityInfoByToken(ia->token, &ca) != 0 || db->GetSecurityInfoByToken(ib->token, &cb) != 0)
            return false;
        // Compares the stored dates and not the displayed texts, which would sort by their leading
        // characters. A value of -1 counts as 0, so both forms of no date rank together at the
        // front.
        if (column == 5) return std::max(ca.expiry_date, 0) < std::max(cb.expiry_date, 0);
        // Compared as numbers because as text "1000" would come before "900".
        if (column == 6) return std::max(ca.strike_price, 0) < std::max(cb.strike_price, 0);
        return strcasecmp(a.texts[static_cast<size_t>(column)].c_str(), b.texts[static_cast<size_t>(column)].c_str()) < 0;
    };
    // A stable sort keeps rows that compare equal in their present order.
    std::stable_sort(rows.begin(), rows.end(), less);
    for (size_t r = 0; r < rows.size(); ++r) {
        // No row is inserted or deleted here, so m_Items and its pointers remain valid.
        for (int c = 0; c < 8; ++c) m_List.SetItemText(static_cast<int>(r), c, rows[r].texts[static_cast<size_t>(c)].c_str());
        m_List.SetItemData(static_cast<int>(r), rows[r].data);
    }
}

void CShortDescriptor::OnPrintClicked() {
    // A request made while the view is still printing is dropped without a message.
    if (g_PrintView && g_PrintView->IsPrinting()) return;
    if (m_List.GetItemCount() == 0) {
        SetStatus(runtime::Text(kTextSdNothingToPrint));
        return;
    }
    // The title and the end text take the first two lines, followed by the heading line and one
    // line for each row.
    std::vector<std::string> lines = {runtime::Text(kTextSdPrintTitle), runtime::Text(kTextSdPrintEnd)};
    std::string heading;
    for (const char* h : kHeadings) heading += h;
    lines.push_back(heading);
    for (int r = 0; r < m_List.GetItemCount(); ++r) {
        std::string line;
        for (int c = 0; c < 7; ++c) line += Padded(m_List.GetItemText(r, c), kRowWidths[c]);
        line += m_List.GetItemText(r, 7);
        lines.push_back(line);
    }
    if (g_PrintView) g_PrintView->Print(lines, kPrintPreview);
}

// ---- Closing -----------------------------------------------------------------------------------------------

BOOL CShortDescriptor::PreTranslateMessage(MSG* msg) {
    // Escape is caught before the dialog's controls see it and closes the window.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        Close();
        return TRUE;
    }
    return CDialogTemplate::PreTranslateMessage(msg);
}

void CShortDescriptor::OnCancel() { Close(); }
// Enter would close a dialog by default; here it runs the search.
void CShortDescriptor::OnOK() { OnSearch(); }

void CShortDescriptor::OnClose() {
    // The rows are released while the list window still exists.
    ReleaseRows();
    Close();
}

void CShortDescriptor::Close() {
    // Destroying the window leads to PostNcDestroy, which deletes the object, so nothing may touch
    // a member after this call.
    if (GetSafeHwnd()) DestroyWindow();
}

void CShortDescriptor::PostNcDestroy() {
    // The slot is emptied only if it still names this dialog, so another window's entry is not
    // wiped.
    if (CAppSession* s = Session(); s && s->GetObjectEntry(kObjectSlot).window == this)
        s->SetObjectEntry(kObjectSlot, OBJECT_TABLE_ENTRY{});
    // The dialog owns itself, so it must be created with new, as Open does.
    delete this;
}
