/*
 * Lets the user decide which contracts the ticker shows, with a list row's selected state standing
 * for one flag bit of its contract. A search or a portfolio choice fills the list through AddRow,
 * which packs token and flags into the row's item data. Select All and Clear All change the rows
 * alone; OnSave writes to the database. Rows from a search share the current market's bit, while
 * portfolio rows have one each, found again from the letter in column 0. OnSave tells the two
 * cases apart by the portfolio combo's text, so the handlers that start another listing clear that
 * combo too.
 */
#include "securities/CTickerSelector.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "securities/CGTicker.h"
#include "securities/ContractRowTexts.h"
#include "securities/TextIds.h"

namespace {

// Indexed by the market combo's selection, in the same order as the letters in LetterOfIndex; a
// change of order has to be made in both.
constexpr int16_t kMarketBits[4] = {SEC_FLAG_NORMAL, SEC_FLAG_ODD_LOT, SEC_FLAG_D, SEC_FLAG_AUCTION};
// Passed to all three portfolio queries, so the names in the combo and the contracts listed for
// them come from the same market.
constexpr int16_t kPortfolioMarket = 1;

// Token in the low 32 bits, flags in the 16 above them: token 5 with flags 4 gives 0x400000005.
// The unsigned casts keep a negative token or flag word from spreading its sign into the higher
// bits. DWORD_PTR has to be 64 bits wide for this.
DWORD_PTR RowData(int32_t token, int16_t flags) {
    return static_cast<DWORD_PTR>(static_cast<uint32_t>(token)) |
           (static_cast<DWORD_PTR>(static_cast<uint16_t>(flags)) << 32);
}
int32_t RowToken(DWORD_PTR d) { return static_cast<int32_t>(static_cast<uint32_t>(d & 0xFFFFFFFFu)); }
int16_t RowFlagsOf(DWORD_PTR d) { return static_cast<int16_t>(static_cast<uint16_t>((d >> 32) & 0xFFFF)); }

using localdb::FieldText;

// Copies at most n characters and at most N - 1, so the zeroed last byte always ends the text.
// Clearing the whole field first leaves no old bytes behind a shorter text.
template <size_t N>
void PutField(char (&field)[N], const std::string& text, size_t n) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min({text.size(), n, N - 1}));
}

// Null when there is no session; the callers then leave the list empty or write nothing.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

}  // namespace

// Registering here puts the template in place before the dialog can be opened.
CTickerSelector::CTickerSelector(CWnd* parent) : CDialogTemplate(IDD, parent) { RegisterTemplate(); }

void CTickerSelector::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Ticker Selection";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
    t.cx = 340;
    t.cy = 230;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD combo = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD label = WS_VISIBLE;
    // The labels share the id 0xFFFF because no code addresses them. CBS_SORT keeps the portfolio
    // names in order whatever order the database returns.
    t.items = {
        {0xFFFF, "Static", "Market", label, 0, 8, 8, 40, 10},
        {UINT(kMarketCombo), "ComboBox", "", combo | WS_DISABLED, 0, 8, 18, 50, 60},
        {0xFFFF, "Static", "Instrument", label, 0, 62, 8, 44, 10},
        {UINT(kInstrumentCombo), "ComboBox", "", combo, 0, 62, 18, 50, 120},
        {0xFFFF, "Static", "Symbol", label, 0, 116, 8, 40, 10},
        {UINT(kSymbolEdit), "Edit", "", edit | WS_DISABLED, 0, 116, 18, 50, 12},
        {0xFFFF, "Static", "Series", label, 0, 170, 8, 24, 10},
        {UINT(kSeriesEdit), "Edit", "", edit | WS_DISABLED, 0, 170, 18, 20, 12},
        {0xFFFF, "Static", "Expiry", label, 0, 194, 8, 40, 10},
        {UINT(kExpiryEdit), "Edit", "", edit | WS_DISABLED, 0, 194, 18, 50, 12},
        {0xFFFF, "Static", "Strike", label, 0, 248, 8, 36, 10},
        {UINT(kStrikeEdit), "Edit", "", edit | WS_DISABLED, 0, 248, 18, 40, 12},
        {0xFFFF, "Static", "Opt", label, 0, 292, 8, 30, 10},
        {UINT(kOptionTypeCombo), "ComboBox", "", combo, 0, 292, 18, 40, 80},
        {kSearch, "Button", "&Search", button, 0, 8, 36, 50, 14},
        {0xFFFF, "Static", "Portfolio", label, 0, 170, 38, 36, 10},
        {kPortfolio, "ComboBox", "", combo | CBS_SORT, 0, 208, 36, 124, 90},
        {kList, "SysListView32", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 8, 56,
         324, 132},
        {kSelectAll, "Button", "S&elect All", button, 0, 8, 194, 56, 14},
        {kClearAll, "Button", "&Clear All", button, 0, 70, 194, 56, 14},
        {kSave, "Button", "S&ave", button, 0, 214, 194, 56, 14},
        {kExit, "Button", "E&xit", button, 0, 276, 194, 56, 14},
        {kStatus, "Static", "", label, 0, 8, 214, 324, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// For a drop-down list this is the chosen item's text, empty when nothing is chosen. Texts are cut
// at 255 characters, and without a window the result is empty.
std::string CTickerSelector::Text(UINT id) const {
    char text[256] = {};
    if (m_hWnd) ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CTickerSelector::SetStatus(const std::string& text) {
    if (m_hWnd) ::SetDlgItemText(m_hWnd, kStatus, text.c_str());
}
std::string CTickerSelector::GetStatusText() const { return Text(kStatus); }

void CTickerSelector::EnableButtons(bool selectAll, bool clearAll, bool save) {
    ::EnableWindow(::GetDlgItem(m_hWnd, kSelectAll), selectAll);
    ::EnableWindow(::GetDlgItem(m_hWnd, kClearAll), clearAll);
    ::EnableWindow(::GetDlgItem(m_hWnd, kSave), save);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so clearing the choice does not run OnPortfolioChange.
void CTickerSelector::ClearPortfolioChoice() {
    ::SendDlgItemMessage(m_hWnd, kPortfolio, CB_SETCURSEL, WPARAM(-1), 0);
}

// The handle is tested because the list is attached only in OnInitDialog.
void CTickerSelector::ClearRows() {
    if (m_List.m_hWnd) m_List.DeleteAllItems();  // item data is the row's own value
}

int16_t CTickerSelector::RowFlags(int row) const { return RowFlagsOf(m_List.GetItemData(row)); }

// The way back from a row's letter to its flag bit. OnSave skips a portfolio row for which this
// gives 0.
int16_t CTickerSelector::BitOfLetter(const std::string& letter) {
    if (letter == platform::StringText(kTextBookLetterN)) return SEC_FLAG_NORMAL;
    if (letter == platform::StringText(kTextBookLetterO)) return SEC_FLAG_ODD_LOT;
    if (letter == platform::StringText(kTextBookLetterD)) return SEC_FLAG_D;
    if (letter == platform::StringText(kTextBookLetterA)) return SEC_FLAG_AUCTION;
    return 0;
}

BOOL CTickerSelector::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    m_List.SubclassDlgItem(kList, this);
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    struct Column {
        const char* text;
        int width;
    };
    // The columns follow the order of the eight texts from ContractRowTexts. Dragging a header
    // changes only the display order, so column 0 remains the market letter that OnSave reads.
    const Column columns[] = {{"Mkt", 15}, {"Instru", 60}, {"Symbol", 90}, {"Ser", 30},
                              {"Expiry", 80}, {"Strike", 55}, {"Opt ", 40}, {"Name", 190}};
    for (int i = 0; i < 8; ++i) m_List.InsertColumn(i, columns[i].text, LVCFMT_LEFT, columns[i].width);
    FillMarketCombo(0, 30);
    ::EnableWindow(::GetDlgItem(m_hWnd, kMarketCombo), FALSE);
    FillInstrumentCombo(13, FALSE);
    FillOptionTypeCombo(17, FALSE);
    InitContractFields();
    // The index and the bit are a pair: AddRow gets the letter from one and the bit from the
    // other, so they have to change together.
    m_MarketIndex = 0;
    m_MarketBit = kMarketBits[0];
    EnableButtons(false, false, false);
    if (CKorvexDB* db = Db()) {
        std::vector<ldb_portf_info> names;
        db->ReadMultiplePortfNames(names, kPortfolioMarket);
        for (const ldb_portf_info& p : names) {
            const std::string name = FieldText(p.portfolio_name, sizeof p.portfolio_name);
            // A name goes in once, however many records bear it. The search covers the whole combo
            // and ignores case, so names that differ only in case count as one.
            if (::SendDlgItemMessage(m_hWnd, kPortfolio, CB_FINDSTRINGEXACT, WPARAM(-1),
                                     reinterpret_cast<LPARAM>(name.c_str())) == CB_ERR)
                ::SendDlgItemMessage(m_hWnd, kPortfolio, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    return TRUE;
}

void CTickerSelector::OnCancel() {
    ClearRows();
    CDialogTemplate::OnCancel();
}

// The buttons and the portfolio combo end here whatever their notification code; the market combo
// and the contract fields also go on to the base class.
BOOL CTickerSelector::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
        case kMarketCombo:
            if (code == CBN_SELCHANGE) OnMarketChanged();
            break;
        case kInstrumentCombo:
            if (code == CBN_SELCHANGE) {
                OnInstrumentChanged();
                return TRUE;
            }
            break;
        case kSymbolEdit:
        case kSeriesEdit:
        case kExpiryEdit:
        case kStrikeEdit:
            if (code == EN_SETFOCUS) OnContractFieldFocus();
            break;
        case kSearch:
            if (code == BN_CLICKED) OnSearch();
            return TRUE;
        case kPortfolio:
            if (code == CBN_SELCHANGE) OnPortfolioChange();
            return TRUE;
        case kSelectAll:
        case kClearAll:
            if (code == BN_CLICKED) SetSelectionAll(id == kSelectAll);
            return TRUE;
        case kSave:
            if (code == BN_CLICKED) OnSave();
            return TRUE;
        case kExit:
            if (code == BN_CLICKED) OnCancel();
            return TRUE;
        default: break;
    }
    return CDialogTemplate::OnCommand(wParam, lParam);
}

// The rows go because their letters and selection belong to the previous market. Search is enabled
// again since OnPortfolioChange may have disabled it.
void CTickerSelector::OnMarketChanged() {
    OnMarketChange();
    ClearRows();
    ClearPortfolioChoice();
    ::EnableWindow(::GetDlgItem(m_hWnd, kSearch), TRUE);
    EnableButtons(true, true, true);
    const LRESULT sel = ::SendDlgItemMessage(m_hWnd, kMarketCombo, CB_GETCURSEL, 0, 0);
    // CB_ERR is -1 and falls back to index 0, which keeps the lookup in kMarketBits within its
    // four entries.
    m_MarketIndex = sel >= 0 && sel < 4 ? static_cast<int>(sel) : 0;
    m_MarketBit = kMarketBits[m_MarketIndex];
    SetStatus("");
}

void CTickerSelector::OnInstrumentChanged() {
    for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit), UINT(kStrikeEdit)})
        ::SetDlgItemText(m_hWnd, static_cast<int>(id), "");
    ClearRows();
    ClearPortfolioChoice();
    ::EnableWindow(::GetDlgItem(m_hWnd, kSearch), TRUE);
    OnInstrumentChange();
    EnableButtons(false, false, false);
    SetStatus("");
}

// Entering a contract field begins a new search, so the old rows are dropped. Clearing the
// portfolio choice matters as well: OnSave would otherwise treat the rows of the next search as a
// portfolio's.
void CTickerSelector::OnContractFieldFocus() {
    ClearRows();
    ::EnableWindow(::GetDlgItem(m_hWnd, kSearch), TRUE);
    EnableButtons(false, false, false);
    ClearPortfolioChoice();
}

// The class comes from the number stored with the combo item, not from its text, and decides which
// fields ListContractsByDescriptor puts in the key. For example, 150 gives 1, 300 gives 2 and 1500
// gives 3; with no selection the result is 4.
int CTickerSelector::GetInstrumentClass() const {
    const LRESULT sel = ::SendDlgItemMessage(m_hWnd, kInstrumentCombo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return 4;
    const int number = static_cast<int>(::SendDlgItemMessage(m_hWnd, kInstrumentCombo, CB_GETITEMDATA, WPARAM(sel), 0));
    if (number >= 0 && number <= 200) return 1;
    if (number >= 201 && number <= 999) return 2;
    if (number > 1000) return 3;
    return 4;
}

void CTickerSelector::OnSearch() {
    SetStatus("");
    // Has to happen before the listing, so that a later save uses the market's bit for the new
    // rows.
    ClearPortfolioChoice();
    if (Text(kInstrumentCombo) == "ALL")
        ListAllContracts();
    else
        ListContractsByDescriptor();
    // Save and the selection buttons are of use only with rows, so an empty result disables them.
    const bool rows = m_List.GetItemCount() > 0;
    EnableButtons(rows, rows, rows);
    if (rows) ::EnableWindow(::GetDlgItem(m_hWnd, kExit), TRUE);
}

// Adds one row at the end. The bit is the market type the row stands for, and it only decides the
// selection; the item data keeps the contract's full flag word, so OnSave can change one bit and
// preserve the others.
void CTickerSelector::AddRow(const ldb_security_info& c, const char* letter, int16_t bit, bool named) {
    std::string t[8];
    securities::ContractRowTexts(c, letter, named, t);
    const int row = m_List.InsertItem(m_List.GetItemCount(), t[0].c_str());
    for (int i = 1; i < 8; ++i) m_List.SetItemText(row, i, t[i].c_str());
    m_List.SetItemData(row, RowData(c.token, c.security_flags));
    // With flags 6, a row for bit 4 or bit 2 starts selected and a row for bit 1 does not.
    if (c.security_flags & bit) m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

namespace {

// An index outside 0 to 3 gives the first letter, matching the fallback in OnMarketChanged.
const char* LetterOfIndex(int index) {
    static const UINT ids[4] = {kTextBookLetterN, kTextBookLetterO, kTextBookLetterD, kTextBookLetterA};
    return platform::StringText(ids[index < 0 || index > 3 ? 0 : index]);
}

}  // namespace

void CTickerSelector::ListAllContracts() {
    SetStatus(platform::StringText(kTextPleaseWait));
    ClearRows();
    if (CKorvexDB* db = Db()) {
        SecurityList contracts;
        db->GetMultipleSecurity(CONTRACT_DESC{}, contracts);
        for (const auto& c : contracts) {
            const bool listed = m_MarketIndex == 0 ? !(c->token >= 1 && c->token <= 1000) : c->token <= 0;
            if (listed) AddRow(*c, LetterOfIndex(m_MarketIndex), m_MarketBit, true);
        }
    }
    m_List.SetFocus();
    // A missing database also ends here with no rows and shows the same text as an empty result.
    SetStatus(m_List.GetItemCount() == 0 ? platform::StringText(kTextNoRecordsFound) : "");
}

// Builds the search key by instrument class. Fields a class does not use get a filler, "XX" for
// texts and -1 for numbers, the same values that ContractRowTexts shows as blank.
void CTickerSelector::ListContractsByDescriptor() {
    CONTRACT_DESC key{};
    PutField(key.instrument_name, Text(kInstrumentCombo), 6);
    const std::string symbol = GetUpperText(kSymbolEdit), series = GetUpperText(kSeriesEdit),
                      expiry = GetUpperText(kExpiryEdit), strike = Text(kStrikeEdit), option = Text(kOptionTypeCombo);
    // An empty expiry gives -1, the filler for no date. Otherwise the date is converted to
    // exchange time and the expiry's time of day is added, so the key holds more than the bare
    // date.
    auto expiryKey = [&] {
        if (expiry.empty()) return int32_t(-1);
        int16_t parts[3] = {1980, 1, 1};
        return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, expiry.c_str(), nullptr, nullptr));
    };
    switch (GetInstrumentClass()) {
        case 1:
            PutField(key.symbol, symbol, 10);
            PutField(key.series, series, 2);
            key.expiry_date = -1;
            key.strike_price = -1;
            PutField(key.option_type, "XX", 2);
            break;
        case 2:
            PutField(key.symbol, symbol, 10);
            key.expiry_date = expiryKey();
            PutField(key.series, "XX", 2);
            key.strike_price = -1;
            PutField(key.option_type, "XX", 2);
            break;
        case 3: {
            PutField(key.symbol, symbol, 10);
            key.expiry_date = expiryKey();
            key.strike_price = -1;
            // The key's strike is a whole number with implied decimals, so the typed text is
            // converted before strtol reads it. An empty strike keeps the -1 set above.
            if (!strike.empty()) {
                std::string implied = strike;
                CUtility::ToImpliedDecimalText(implied);
                key.strike_price = static_cast<int32_t>(std::strtol(implied.c_str(), nullptr, 10));
            }
            PutField(key.series, "XX", 2);
            // An empty option type becomes two spaces here, not the "XX" used for classes without
            // options.
            PutField(key.option_type, option.empty() ? "  " : option, 2);
            break;
        }
        default: break;
    }
    SetStatus(platform::StringText(kTextPleaseWait));
    ClearRows();
    SecurityList contracts;
    CKorvexDB* db = Db();
    // A missing database or a nonzero result leaves the list empty, which the status then reports.
    if (db && db->GetMultipleSecBySelection(key, contracts) == 0)
        for (const auto& c : contracts) AddRow(*c, LetterOfIndex(m_MarketIndex), m_MarketBit, true);
    m_List.SetFocus();
    SetStatus(m_List.GetItemCount() == 0 ? platform::StringText(kTextNoRecordsFound) : "");
}

// Search stays disabled until the market or instrument changes or a contract field gets the focus;
// each of those handlers also clears the portfolio choice.
void CTickerSelector::OnPortfolioChange() {
    ::EnableWindow(::GetDlgItem(m_hWnd, kSearch), FALSE);
    EnableButtons(true, true, true);
    ClearRows();
    const std::string name = Text(kPortfolio);
    CKorvexDB* db = Db();
    if (name.empty() || !db) return;
    ldb_portf_info first{};
    if (db->PortfolioExists(name.substr(0, 11).c_str(), first, kPortfolioMarket) != 0) return;
    std::vector<ldb_security_info> contracts;
    std::vector<ldb_portf_info> entries;
    db->GetMultipleSecByPorf(name.c_str(), contracts, entries, kPortfolioMarket);
    // The two lists run in parallel: entry i gives the market type of contract i. Stopping at the
    // shorter one keeps both indexes in range.
    for (size_t i = 0; i < contracts.size() && i < entries.size(); ++i) {
        const int type = entries[i].market_type;
        const int16_t bit = CGTicker::TickerBit(type);
        if (bit == 0) continue;  // no flag is defined for other market types
        // Each row gets the letter and bit of its own entry, not of the market combo, and its name
        // column stays blank.
        AddRow(contracts[i], CGTicker::MarketLetter(type), bit, false);
    }
}

// Changes the rows only; nothing reaches the database before OnSave.
void CTickerSelector::SetSelectionAll(bool select) {
    m_List.SetFocus();
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        const DWORD_PTR d = m_List.GetItemData(row);
        int16_t flags = RowFlagsOf(d);
        // With market bit 4, flags 2 become 6 on select and go back to 2 on clear; the other bits
        // stay.
        flags = select ? int16_t(flags | m_MarketBit) : int16_t(flags & ~m_MarketBit);
        m_List.SetItemData(row, RowData(RowToken(d), flags));
        m_List.SetItemState(row, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

// Writes every row, not just the selected ones, because an unselected row has to have its bit
// cleared. The selected state decides the bit, whatever the item data says about it.
void CTickerSelector::OnSave() {
    SetStatus(platform::StringText(kTextUpdating));
    CKorvexDB* db = Db();
    const bool portfolio = !Text(kPortfolio).empty();
    for (int row = 0; db && row < m_List.GetItemCount(); ++row) {
        const DWORD_PTR d = m_List.GetItemData(row);
        const int32_t token = RowToken(d);
        int16_t bit = m_MarketBit, flags = RowFlagsOf(d);
        if (portfolio) {
            bit = BitOfLetter(m_List.GetItemText(row, 0));
            int read = 0;
            // Portfolio rows start from the stored flags, since one contract may be listed under
            // several market types. If its first row stores 4, a second row for bit 2 then reads 4
            // and writes 6, where the flags from listing time would lose the 4.
            flags = db->GetTickerFlags(token, &read);
            // Flags that could not be read are not written over: writing
            // them would clear the other market types' choices.
            if (read != 0 || bit == 0) continue;
        }
        const bool selected = (m_List.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        flags = selected ? int16_t(flags | bit) : int16_t(flags & ~bit);
        // Keeps the row in step with what is written, so another save without a new listing starts
        // from these flags.
        m_List.SetItemData(row, RowData(token, flags));
        SEC_FLAGS_SOURCE source{token, flags, {}};
        db->WriteSecInfo(token, 0, &source);
    }
    SetStatus("");
}
