/*
 * Shows the constituents of a chosen portfolio in a dialog, lets the user replace their prices,
 * and computes an index value from the resulting capitalisations. m_Table is the shared state: the
 * loaders fill it from the local database, the list is drawn from it, and pricing and calculation
 * work on it. Its used part ends at the first entry with token 0, so it has to be cleared before
 * another portfolio is loaded. The index lookup sets m_nIndexFound, m_nIndexValue and
 * m_dIndexCapitalisation, without which no calculation runs. The newindex functions hold the text
 * and arithmetic rules without touching a window, and saving writes the rows as the list shows
 * them.
 */
#include "charts/CCalculateNewIndex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Sound.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"

namespace {

constexpr const char* kNoPortfolios = "Check whether Portfolios are set ..";
constexpr const char* kListEmpty = "PortFolio List is Empty ";
constexpr const char* kSelectPortfolio = "Select PortFolio ";
constexpr const char* kNoSpace = "Not Enough Space to show all Securities or Contract ";
constexpr const char* kIndexListEmpty = "Index List is Empty ";
constexpr const char* kSelectIndex = "Select Index portfolio to calculate index";
constexpr const char* kSameAsIndex = "Select Portfolio same as Index Name";
constexpr const char* kEnterPrices = "Enter valid Last Trade Prices of all securities";
constexpr const char* kAccepted = "Your Price has been accepted";
constexpr const char* kWrongInput = "Input correct Symbol ,Series and Price";
constexpr const char* kCannotWrite = "File could not be opened for writing. Choose another file name.";
// Pairs of label and pattern separated by bars, the form CFileDialog expects.
constexpr const char* kSaveFilter = "Text Files(*.TXT)|*.txt|Word Files(*.DOC)|*.doc|All files(*.*)|*.*|";
constexpr int kSharedFont = 6;
constexpr double kPriceUnits = 10000000.0;  // contract prices and strikes
// This scale and kTotalScale bring the two sides of the quotient in NewIndex to their units, so
// changing only one of them shifts every computed index.
constexpr double kCapitalisationScale = 10000000.0;
constexpr double kTotalScale = 100000.0;
// Splits the price units for display: tokens up to this one hold hundredths, higher ones hold
// kPriceUnits fractions.
constexpr int32_t kLastCashToken = 1000;

struct Column {
    const char* title;
    int width;
};
// The order is fixed by FillConstituentList, which sets cells by number, and by ReportText, which
// takes cell 7 as the price.
constexpr Column kColumnsOf[CCalculateNewIndex::kColumns] = {
    {"Mkt Typ", 40}, {"Instru", 80}, {"Symbol", 102}, {"Ser", 30},
    {"Expiry", 80},  {"Strike", 55}, {"Opt", 30},     {"Lst Trd Prce", 80},
};
// The report's paddings of columns 0 to 6.
constexpr size_t kReportWidths[] = {8, 8, 11, 8, 16, 16, 4};

// Gives null when there is no session, so each caller tests the result before reading.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// Removes trailing blanks only; leading ones stay and count when symbols are compared.
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Clears the whole field first and copies at most N - 1 characters, so the result is terminated
// even when the text is cut. A 12-character text in a char[11] field keeps its first 10.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The format must take exactly one double; callers pass their own to add a trailing blank.
std::string Fixed2(double v, const char* format = "%.2f") {
    char t[64];
    std::snprintf(t, sizeof t, format, v);
    return t;
}

// An empty result marks a type outside 1 to 3, and FillConstituentList leaves such constituents
// out of the list.
std::string MarketTypeText(int32_t type) {
    switch (type) {
        case 1: return platform::StringText(kTextBookLetterN);
        case 2: return platform::StringText(kTextBookLetterO);
        case 3: return platform::StringText(kTextBookLetterD);
        default: return {};
    }
}

}  // namespace

namespace newindex {

// Judges the character just before caret position p, counted from 1. A p of 0 or beyond the text
// has no such character and passes, which leaves the verdict to IsPriceText.
bool PriceKeyStands(const std::string& text, int p) {
    if (p <= 0 || p > static_cast<int>(text.size())) return true;
    const char c = text[static_cast<size_t>(p - 1)];
    const size_t point = text.find('.');
    const int d = point == std::string::npos ? -1 : static_cast<int>(point);
    const bool digit = c >= '0' && c <= '9';
    // A digit after the point may be at most the second decimal: in "12.34" the point is at d = 2
    // and the 4 at p = 5, so p - d is 3 and it stays, while a further digit gives 4. A point
    // stands only if it is the first one in the text.
    const bool placed = (digit && (d < 0 || p - d <= 3)) || (c == '.' && d == p - 1);
    // The eighth character may be a digit only as a decimal. In "1234567" followed by 8 there is
    // no point, so the 8 is refused; in "123456.7" the point is at 6 and the 7 stands.
    return placed && (c == '.' || p != 8 || d == 5 || d == 6);
}

// Checks the text as a whole: at most seven digits, then optionally a point and at most two
// decimals. An empty text passes, and a second point fails because it lands among the decimals.
bool IsPriceText(const std::string& text) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
    auto digits = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
    return digits(whole) && digits(decimals) && whole.size() <= 7 && decimals.size() <= 2;
}

// Shifts the point by moving digits, with no floating point arithmetic: "12" becomes "1200",
// "12.5" becomes "1250" and "12.50" becomes "1250". A text with more than two decimals comes back
// unchanged.
std::string PriceTextToHundredths(const std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos) return text + "00";
    const size_t decimals = text.size() - point - 1;
    if (decimals > 2) return text;
    std::string out = text.substr(0, point) + text.substr(point + 1);
    return out + std::string(2 - decimals, '0');
}

// Scales the current index by the ratio of new to stored capitalisation; value is in hundredths. A
// total of 1100 against 1000 with value 250000 gives 1.1 * 2500 = 2750. The capitalisation must
// not be zero, which CalculateIndex checks first.
double NewIndex(double total, double marketCapitalisation, int32_t value) {
    return total / marketCapitalisation * (value / 100.0);
}

// Builds the whole report in memory, so that SaveConstituents can compare one written length with
// the expected one.
std::string ReportText(const std::string& portfolio, const std::vector<std::vector<std::string>>& rows) {
    const std::string dashes(kDashes, '-');
    std::string r = "\t\t\tPORTFOLIO DETAILS\n\n";
    r += "\t\t\tPORTFOLIO NAME : " + portfolio.substr(0, 20) + "\n\n";
    r += dashes + "\n";
    r += "Mkt\tInstr\tSymbol\t\tSer\tExpiryDate\tStrPrice\tOpTy\tLastTradedPrice\n";
    r += dashes + "\n";
    for (const std::vector<std::string>& row : rows) {
        for (size_t k = 0; k < 7; ++k) {
            // Missing cells count as empty and short ones are padded, but a cell wider than its
            // column is kept whole and pushes the rest of its line to the right.
            std::string cell = k < row.size() ? row[k] : std::string();
            if (cell.size() < kReportWidths[k]) cell.append(kReportWidths[k] - cell.size(), ' ');
            r += cell;
        }
        r += "\t" + (row.size() > 7 ? row[7] : std::string()) + "\n";
    }
    r += "\n" + dashes + "\n";
    r += "\n\t\t" + std::string(kEndDashes, '-');
    r += "\n\t\t\tEnd of Report";
    return r;
}

}  // namespace newindex

// Filters typed characters by the control that has the focus. Symbol and series accept letters,
// digits, '&', '.', Backspace and Enter; other characters are swallowed by returning before the
// base class sees them. The price box is not restricted here, since its rules depend on the whole
// text and are applied in OnUpdatePrice.
LRESULT CCNIKeyMsg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        const int focused = ::GetDlgCtrlID(::GetFocus());
        // The unsigned cast matters because isalnum is undefined for negative values other than
        // EOF.
        const auto c = static_cast<unsigned char>(wParam);
        const bool boxOfText = focused == CCalculateNewIndex::kSymbol || focused == CCalculateNewIndex::kSeries;
        if (boxOfText && !std::isalnum(c) && c != '\b' && c != '\r' && c != '&' && c != '.') {
            ::MessageBeep(MB_OK);
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CCalculateNewIndex, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_DBLCLK, CCalculateNewIndex::kList, OnDblClkList)
    ON_EN_UPDATE(CCalculateNewIndex::kPrice, OnUpdatePrice)
END_MESSAGE_MAP()

void CCalculateNewIndex::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = " Calculate New Index";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 360;
    t.cy = 290;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD readOnly = WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
    const DWORD entry = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    t.items = {
        {0xFFFF, "Button", "PortFolio Name", WS_VISIBLE | BS_GROUPBOX, 0, 6, 4, 110, 34},
        {kPortfolios, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 14, 18, 94, 80},
        {0xFFFF, "Button", "Current Index", WS_VISIBLE | BS_GROUPBOX, 0, 122, 4, 232, 34},
        {kIndexName, "Edit", "", readOnly, 0, 130, 18, 130, 12},
        {kIndexValue, "Edit", "", readOnly, 0, 266, 18, 80, 12},
        {kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
         0, 6, 44, 348, 140},
        {0xFFFF, "Button", "Enter Your Own Price", WS_VISIBLE | BS_GROUPBOX, 0, 6, 188, 348, 34},
        {kSymbol, "Edit", "", entry | ES_UPPERCASE, 0, 14, 202, 80, 12},
        {kSeries, "Edit", "", entry | ES_UPPERCASE, 0, 100, 202, 30, 12},
        {kPrice, "Edit", "", entry, 0, 136, 202, 70, 12},
        {kAccept, "Button", " &Accept", button | BS_DEFPUSHBUTTON, 0, 214, 201, 50, 14},
        {kCalculate, "Button", "&Calculate Index", button, 0, 6, 228, 70, 14},
        {kNewIndex, "Edit", "", readOnly, 0, 82, 229, 80, 12},
        {kSave, "Button", "Sa&ve", button, 0, 244, 228, 50, 14},
        {kExit, "Button", "E&xit", button, 0, 300, 228, 50, 14},
        {kStatus, "Static", "", WS_VISIBLE | SS_LEFT, 0, 6, 250, 348, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// The template has to be registered before the dialog is created, because creation looks it up by
// IDD.
CCalculateNewIndex::CCalculateNewIndex(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

// Returns at most 255 characters, the buffer size less the terminator.
std::string CCalculateNewIndex::Text(UINT id) const {
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CCalculateNewIndex::SetStatus(const std::string& text) {
    m_Status = text.substr(0, 300);
    SetDlgItemText(kStatus, m_Status.c_str());
}

// Zeroing the bytes also sets each token to 0, so TableEnd gives 0 afterwards. This holds only
// while the entries are plain data without members that own memory.
void CCalculateNewIndex::ClearTable() { std::memset(m_Table, 0, sizeof m_Table); }

// Counts the entries before the first token of 0; anything behind such an entry is ignored by the
// loops that use this as their bound.
int CCalculateNewIndex::TableEnd() const {
    int n = 0;
    while (n < newindex::kTableSize && m_Table[n].token != 0) ++n;
    return n;
}

// Also empties the list, whether or not a font was found, so it belongs before the rows are
// filled.
void CCalculateNewIndex::SetControlFonts() {
    CAppSession* s = GetAppSession();
    HFONT font = s ? s->GetFont(kSharedFont) : nullptr;
    if (font)
        for (UINT id : {kIndexName, kIndexValue, kNewIndex, kSymbol, kSeries, kPrice, kList})
            if (CWnd* w = GetDlgItem(id)) w->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    m_List.DeleteAllItems();
}

// Covers only pricing and calculation; the portfolio box, Save and Exit keep their state.
void CCalculateNewIndex::EnableEntryControls(BOOL enable) {
    for (UINT id : {kAccept, kCalculate, kSymbol, kSeries, kPrice})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

BOOL CCalculateNewIndex::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_List.m_hWnd) m_List.SubclassDlgItem(kList, this);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    for (int k = 0; k < kColumns; ++k) m_List.InsertColumn(k, kColumnsOf[k].title, LVCFMT_LEFT, kColumnsOf[k].width);
    SetControlFonts();
    // Ten characters hold the longest accepted price, seven digits, a point and two decimals, as
    // in 1234567.89.
    SendDlgItemMessage(kPrice, EM_LIMITTEXT, 10);
    SendDlgItemMessage(kSymbol, EM_LIMITTEXT, 10);
    SendDlgItemMessage(kSeries, EM_LIMITTEXT, 2);
    SetDlgItemText(kIndexName, "");
    SetDlgItemText(kIndexValue, "");
    // FillFrom writes over entries from the start without clearing the rest, so the table must be
    // empty here.
    ClearTable();
    // The steps depend on each other: the names select a combo entry, LoadFirstPortfolio reads
    // that entry's text, the details need the tokens it loaded, and the list is drawn from the
    // finished table.
    if (!LoadPortfolioNames()) {
        SetStatus(kNoPortfolios);
    } else if (LoadFirstPortfolio()) {
        LoadConstituentDetails();
        if (!LoadPortfolioIndex()) SetStatus(kSelectIndex);
        m_List.DeleteAllItems();
        FillConstituentList();
    }
    m_KeySymbol.SubclassDlgItem(kSymbol, this);
    m_KeySeries.SubclassDlgItem(kSeries, this);
    m_KeyPrice.SubclassDlgItem(kPrice, this);
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetFocus();
    // FALSE tells the dialog manager to keep the focus just given to the list.
    return FALSE;
}

int CCalculateNewIndex::LoadPortfolioNames() {
    SendDlgItemMessage(kPortfolios, CB_RESETCONTENT);
    CKorvexDB* db = Db();
    ldb_portf_info first{};
    // This read only tests whether a portfolio exists; the names themselves come from the next
    // call.
    if (!db || db->GetPortfolioInfo(first, newindex::kPortfolioMarket) != 0) {
        SetStatus(kListEmpty);
        return 0;
    }
    std::vector<ldb_portf_info> names;
    db->ReadMultiplePortfNames(names, newindex::kPortfolioMarket);
    if (names.empty()) return 0;
    ldb_bcmp_info map{};
    const std::string firstName = localdb::FieldText(names[0].portfolio_name);
    const bool found = db->ReadBcastMapInfo(firstName.c_str(), &map) == 0;
    // Entry is open only for a portfolio of kind 'E' whose name is also found in the broadcast
    // map.
    EnableEntryControls(names[0].kind == 'E' && found ? TRUE : FALSE);
    for (const ldb_portf_info& n : names) {
        const std::string name = localdb::FieldText(n.portfolio_name).substr(0, 10);
        // The text added here is also the key by which the other loaders look the portfolio up.
        // The combo has no sort style, so entry 0 stays names[0], whose kind was tested above.
        SendDlgItemMessage(kPortfolios, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendDlgItemMessage(kPortfolios, CB_SETCURSEL, 0);
    return 1;
}

// Sets only token, market type, name and kind. The other fields keep their content, so the caller
// clears the table first and LoadConstituentDetails fills them afterwards.
void CCalculateNewIndex::FillFrom(const std::vector<ldb_portf_info>& records) {
    int i = 0;
    for (const ldb_portf_info& r : records) {
        if (i >= newindex::kTableSize - 1) break;  // the last entry stays the table's end
        CNI_CONSTITUENT& c = m_Table[i++];
        c.token = r.token;
        c.market_type = r.market_type;
        Put(c.portfolio_name, localdb::FieldText(r.portfolio_name));
        c.portfolio_kind = r.kind;
    }
}

// Loads only the entries; unlike LoadPortfolio it leaves the contract details to its caller.
int CCalculateNewIndex::LoadFirstPortfolio() {
    CKorvexDB* db = Db();
    const std::string name = Text(kPortfolios);
    ldb_portf_info first{};
    if (!db || db->ReadPortfolioInfo(first, newindex::kPortfolioMarket) != 0) {
        SetStatus(kListEmpty);
        if (CWnd* accept = GetDlgItem(kAccept)) accept->SetFocus();
        return 0;
    }
    std::vector<ldb_portf_info> records;
    const int r = db->ReadMultiplePortf(name.c_str(), records, newindex::kPortfolioMarket);
    if (records.empty()) {
        SetStatus(kSelectPortfolio);
        return 0;
    }
    FillFrom(records);
    // Too many entries is not a failure: the records that were read are kept and the user is told
    // that the list is incomplete.
    if (r == kLdbTooMany) SetStatus(kNoSpace);
    return 1;
}

// Relies on m_nIndexFound, so LoadPortfolioIndex must have run for the same portfolio before.
int CCalculateNewIndex::LoadPortfolio(const std::string& name) {
    CKorvexDB* db = Db();
    std::vector<std::unique_ptr<ldb_portf_info>> list;
    const int r = db ? db->ReadPortfolioEntries(name.c_str(), list, newindex::kPortfolioMarket) : 0;
    if (list.empty()) {
        SetStatus(kSelectPortfolio);
        return 0;
    }
    EnableEntryControls(list[0]->kind == 'E' && m_nIndexFound == 0 ? TRUE : FALSE);
    std::vector<ldb_portf_info> records;
    for (const auto& e : list) records.push_back(*e);
    FillFrom(records);
    if (r == kLdbTooMany) SetStatus(kNoSpace);
    LoadConstituentDetails();
    return 1;
}

void CCalculateNewIndex::LoadConstituentDetails() {
    CKorvexDB* db = Db();
    if (!db) return;
    // One read per constituent, so that a token without a contract keeps its
    // own empty details and the others stay with their own entries.
    for (int i = 0; i < TableEnd(); ++i) {
        CNI_CONSTITUENT& c = m_Table[i];
        ldb_security_info s{};
        // If this read fails, the names stay empty and issued_capital stays 0 from the cleared
        // table, so the constituent adds nothing to the total.
        if (db->GetContractInfo(c.token, &s) == 0) {
            Put(c.instrument, localdb::FieldText(s.instrument_name));
            Put(c.symbol, localdb::FieldText(s.symbol));
            Put(c.series, localdb::FieldText(s.series));
            c.expiry = s.expiry_date;
            c.strike = s.strike_price;
            Put(c.option_type, localdb::FieldText(s.option_type));
            c.issued_capital = s.master_double_33;
        }
        LoadConstituentPrice(c);
    }
}

void CCalculateNewIndex::LoadConstituentPrice(CNI_CONSTITUENT& c) {
    CKorvexDB* db = Db();
    ldb_market_info m{};
    // The token is compared as well, so a record for another token is not taken as this price.
    // Without a match the price stays 0, which CalculateIndex treats as still to be entered.
    if (db && db->GetMarketInfo(c.token, &m) == 0 && m.token == c.token) {
        c.price = m.last_traded_price;
        // The price counts in hundredths here: 12550 with an issued capital of 1000 gives 125500.
        c.capitalisation = c.price * c.issued_capital / 100.0;
    }
}

// Returns 1 only when both the map entry and an index record exist. On failure the value and
// capitalisation keep what they held, which is why OnSelChangePortfolio zeroes them beforehand.
int CCalculateNewIndex::LoadPortfolioIndex() {
    CKorvexDB* db = Db();
    const std::string name = Text(kPortfolios).substr(0, 49);
    ldb_bcmp_info map{};
    if (!db || db->ReadBcastMapInfo(name.c_str(), &map) != 0) {
        SetStatus(kIndexListEmpty);
        // The flag works like a return code: 0 means that the index was found, anything else that
        // it was not.
        m_nIndexFound = 1;
        return 0;
    }
    m_nIndexFound = static_cast<int16_t>(db->ReadBcastMapInfo(name.c_str(), &map));
    if (m_nIndexFound != 0) return 0;
    const std::string index = localdb::FieldText(map.bcast_name);
    SetDlgItemText(kIndexName, index.c_str());
    std::vector<std::unique_ptr<ldb_index_info>> records;
    db->ReadIndexInfo(index.c_str(), records);
    if (records.empty()) {
        // Calculate needs this index's value and capitalisation.
        EnableEntryControls(FALSE);
        return 0;
    }
    m_nIndexValue = records[0]->index_value;
    m_dIndexCapitalisation = records[0]->market_capitalisation / kCapitalisationScale;
    m_nIndexToken = records[0]->index_token;
    m_IndexName = index;
    // The stored value is in hundredths, so 250050 is shown as 2500.50.
    SetDlgItemText(kIndexValue, Fixed2(m_nIndexValue / 100.0).c_str());
    return 1;
}

// Inserts from row 0 without removing anything, so callers empty the list first; otherwise old
// rows would remain below the new ones.
void CCalculateNewIndex::FillConstituentList() {
    m_List.SetFocus();
    m_List.SetRedraw(FALSE);
    CAppSession* s = GetAppSession();
    int row = 0;
    for (int i = 0; i < TableEnd(); ++i) {
        const CNI_CONSTITUENT& c = m_Table[i];
        const std::string type = MarketTypeText(c.market_type);
        // Skipping an entry makes row numbers and table indexes differ from here on; the item data
        // set below keeps the link.
        if (type.empty()) continue;
        m_List.InsertItem(row, type.c_str());
        m_List.SetItemText(row, 1, c.instrument);
        m_List.SetItemText(row, 2, c.symbol);
        m_List.SetItemText(row, 3, std::strcmp(c.series, "XX") == 0 ? "" : c.series);
        std::string expiry;
        // An expiry or strike of -1 means there is none, and its cell stays blank, as it does for
        // a series or option type of "XX".
        if (c.expiry != -1) {
            char date[32] = {}, time[32] = {};
            CUtility::ExchTimeToDateTimeText(c.expiry, date, time);
            expiry = date;
        }
        m_List.SetItemText(row, 4, expiry.c_str());
        std::string strike;
        if (c.strike != -1) {
            const int decimals = s ? s->GetUtility().GetPriceDecimals(c.symbol) : 7;
            char text[40];
            std::snprintf(text, sizeof text, "%.*f", decimals, c.strike / kPriceUnits);
            strike = text;
        }
        m_List.SetItemText(row, 5, strike.c_str());
        m_List.SetItemText(row, 6, std::strcmp(c.option_type, "XX") == 0 ? "" : c.option_type);
        // The unit follows the token: 12550 under token 500 shows as 125.50, and 1255000000 under
        // token 2000 shows as 125.50 too.
        const double price = c.token > kLastCashToken ? c.price / kPriceUnits : c.price / 100.0;
        m_List.SetItemText(row, 7, Fixed2(price, "%.2f ").c_str());
        // Holds the table index, so a row can be traced to its entry despite skipped constituents.
        m_List.SetItemData(row, static_cast<DWORD_PTR>(i));
        ++row;
    }
    m_List.SetRedraw(TRUE);
}

// Reads the cells back from the control, so the report carries the formatted texts and leaves out
// constituents that have no row.
std::vector<std::vector<std::string>> CCalculateNewIndex::RowTexts() const {
    std::vector<std::vector<std::string>> rows;
    auto& list = const_cast<CListCtrl&>(m_List);
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::vector<std::string> row;
        for (int k = 0; k < kColumns; ++k) row.push_back(list.GetItemText(r, k));
        rows.push_back(row);
    }
    return rows;
}

// Writes symbol and series trimmed, the form in which AcceptPrice compares them to find the entry
// again.
void CCalculateNewIndex::ShowConstituent(int index) {
    if (index < 0 || index >= newindex::kTableSize) return;
    const CNI_CONSTITUENT& c = m_Table[index];
    SetDlgItemText(kSymbol, Trim(c.symbol).c_str());
    SetDlgItemText(kSeries, Trim(c.series).c_str());
    SetDlgItemText(kPrice, Trim(Fixed2(c.price / 100.0)).c_str());
    FocusPrice();
}

void CCalculateNewIndex::OnDblClkList(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    for (UINT id : {kSymbol, kSeries, kPrice, kStatus, kNewIndex}) SetDlgItemText(id, "");
    m_Status.clear();
    // Prices of one portfolio only: it cannot be changed once one is picked.
    if (CWnd* portfolios = GetDlgItem(kPortfolios)) portfolios->EnableWindow(FALSE);
    FocusPrice();
    const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    const int index = static_cast<int>(m_List.GetItemData(row));
    ShowConstituent(index);
    m_nCurrentRow = row;
}

// Selecting the whole text lets the next key replace the old price.
void CCalculateNewIndex::FocusPrice() {
    if (CWnd* price = GetDlgItem(kPrice)) price->SetFocus();
    SendDlgItemMessage(kPrice, EM_SETSEL, 0, -1);
}

// Runs on EN_UPDATE, after the edit control has changed its text but before it draws it, so a
// refused key is taken out before it shows. The caret position tells which character was typed
// last.
void CCalculateNewIndex::OnUpdatePrice() {
    CWnd* edit = GetDlgItem(kPrice);
    if (!edit) return;
    DWORD selStart = 0, selEnd = 0;
    edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    const int start = static_cast<int>(selStart);
    std::string text = Text(kPrice);
    if (newindex::PriceKeyStands(text, start)) {
        // A pasted text the keys could not have made is not kept.
        if (!newindex::IsPriceText(text)) edit->SetWindowText("");
        return;
    }
    // PriceKeyStands passes for a start of 0 or past the end, so start - 1 is a valid index here.
    text.erase(static_cast<size_t>(start - 1), 1);
    if (!newindex::IsPriceText(text)) text.clear();
    // Setting the text raises EN_UPDATE again. That nested call finds a text that passes
    // IsPriceText and leaves it alone, so the recursion ends there.
    edit->SetWindowText(text.c_str());
    // Setting the text moves the caret to the front, so it is put back where the refused character
    // stood.
    edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(start - 1), start - 1);
    ::MessageBeep(MB_OK);
}

// Replaces the price of the first entry that matches symbol and series, then refreshes the row and
// the total. The change lives only in m_Table, so ClearTable drops it.
void CCalculateNewIndex::AcceptPrice() {
    const std::string typed = Text(kPrice).substr(0, 12);
    // Brings the entry to two decimals, which the conversion below relies on. An empty box becomes
    // 0.00, a price at which CalculateIndex stops.
    const std::string price = Fixed2(std::atof(typed.c_str()), "%-.2lf");
    SetDlgItemText(kPrice, price.c_str());
    const std::string symbol = Trim(Text(kSymbol)), series = Trim(Text(kSeries));
    int found = -1;
    for (int i = 0; i < TableEnd() && found < 0; ++i)
        if (Trim(m_Table[i].symbol) == symbol && Trim(m_Table[i].series) == series) found = i;
    if (found < 0) {
        SetStatus(kWrongInput);
        return;
    }
    CNI_CONSTITUENT& c = m_Table[found];
    // Going through the digits keeps the hundredths exact: "1.15" gives 115, whereas truncating
    // 1.15 * 100 gives 114. The largest accepted price, 9999999.99, becomes 999999999 and fits in
    // 32 bits.
    c.price = static_cast<int32_t>(std::atol(newindex::PriceTextToHundredths(price).c_str()));
    c.capitalisation = c.price * c.issued_capital / 100.0;
    m_nCurrentRow = found;
    m_List.DeleteAllItems();
    FillConstituentList();
    SetStatus(kAccepted);
    ComputeTotalCapitalisation();
}

// Starts from zero on each call, so it can be repeated after any price change without adding
// entries twice.
void CCalculateNewIndex::ComputeTotalCapitalisation() {
    m_dTotal = 0;
    for (int i = 0; i < TableEnd(); ++i) m_dTotal += m_Table[i].capitalisation / kTotalScale;
}

void CCalculateNewIndex::CalculateIndex() {
    SetDlgItemText(kNewIndex, "");
    SetStatus("");
    if (m_nIndexFound != 0) return;
    // An index without capitalisation or value would divide by zero.
    if (m_dIndexCapitalisation == 0 || m_nIndexValue == 0) {
        SetStatus(kSelectIndex);
        return;
    }
    for (int i = 0; i < TableEnd(); ++i) {
        CNI_CONSTITUENT& c = m_Table[i];
        // Only portfolios of kind 'E' are calculated; any other kind ends the run without a
        // message.
        if (c.portfolio_kind != 'E') return;
        // A missing price stops the calculation, removes any result already shown and puts the
        // constituent into the entry boxes, so that the user can type the price at once.
        if (c.price == 0) {
            SetStatus(kEnterPrices);
            SetDlgItemText(kNewIndex, "");
            ShowConstituent(i);
            m_nCurrentRow = i;
            return;
        }
        // Sums the whole table on each pass, so the passes give the same result; a later entry
        // with price 0 clears it again.
        ComputeTotalCapitalisation();
        m_dNewIndex = newindex::NewIndex(m_dTotal, m_dIndexCapitalisation, m_nIndexValue);
        SetDlgItemText(kNewIndex, Fixed2(m_dNewIndex, "%.2f ").c_str());
        SetStatus(" ");
    }
}

// Refilling the list loses the selection, so the command handlers call this after pricing or
// calculating.
void CCalculateNewIndex::ReselectCurrentRow() {
    if (m_nCurrentRow <= 0) return;
    for (int r = 0; r < m_List.GetItemCount(); ++r) {
        // Compares the item data, not the row number, because skipped constituents shift the rows.
        if (static_cast<int>(m_List.GetItemData(r)) != m_nCurrentRow) continue;
        m_List.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.SetFocus();
        m_List.EnsureVisible(r, TRUE);
        return;
    }
}

// The index lookup comes before LoadPortfolio, which uses its result to decide whether prices may
// be entered. LoadPortfolio also fills in the details, so the list can be drawn right after it.
void CCalculateNewIndex::OnSelChangePortfolio() {
    ClearTable();
    for (UINT id : {kIndexName, kIndexValue, kNewIndex, kStatus}) SetDlgItemText(id, "");
    m_Status.clear();
    // With both at zero, a failed lookup leaves CalculateIndex nothing to use, and it refuses
    // instead of working with the previous index.
    m_nIndexValue = 0;
    m_dIndexCapitalisation = 0;
    if (!LoadPortfolioIndex()) SetStatus(kSameAsIndex);
    for (UINT id : {kSymbol, kSeries, kPrice}) SetDlgItemText(id, "");
    m_List.DeleteAllItems();
    LoadPortfolio(Text(kPortfolios));
    FillConstituentList();
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (CWnd* portfolios = GetDlgItem(kPortfolios)) portfolios->SetFocus();
}

void CCalculateNewIndex::SaveConstituents() {
    std::string folder;
    // The user's folder is suggested until a save has succeeded, and only if its path resolves.
    if (!m_nSavedOnce) {
        CAppSession* s = GetAppSession();
        if (s) {
            const std::string drive = s->GetMarketProfile(0).logDrive;
            const std::string path =
                drive + ":\\VRANCDDB-QWX\\User" + std::to_string(s->GetMarketUserId(s->GetCurrentMarket()));
            std::string native;
            if (platform::ResolvePath(path, native)) folder = path;
        }
    }
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveFilter, nullptr);
    // Only the pointer is stored, so folder has to outlive DoModal.
    if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return;
    const std::vector<std::vector<std::string>> rows = RowTexts();
    std::string text = newindex::ReportText(Text(kPortfolios), rows);
    const std::string path = dialog.GetPathName();
    platform::CrtFilePtr file(platform::OpenFile(path, platform::kFileWrite | platform::kFileCreate |
                                                           platform::kFileTruncate | platform::kFileText));
    if (!file) {
        ::MessageBox(nullptr, kCannotWrite, "Error", MB_OK);
        return;
    }
    const bool whole = platform::FWrite(text.data(), 1, text.size(), file.get()) == text.size();
    // Buffered data may reach the disk only on closing, so this result counts as well. Releasing
    // the pointer first prevents a second close, and closing even after a failed write lets the
    // file be deleted below.
    const bool closed = platform::FClose(file.release()) == 0;
    if (!whole || !closed) {
        // A partial report is not left behind as if it were the list.
        platform::DeleteFile(path);
        ::MessageBox(nullptr, kCannotWrite, "Error", MB_OK);
        return;
    }
    // Set only after a complete save, so a cancelled or failed attempt suggests the folder again.
    m_nSavedOnce = 1;
}

BOOL CCalculateNewIndex::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kPortfolios && code == CBN_SELCHANGE) {
        OnSelChangePortfolio();
        return TRUE;
    }
    // Control notifications other than clicks go to the base class, which routes them to the
    // message map; OnUpdatePrice is reached this way.
    if (code != BN_CLICKED && lParam != 0) return CDialog::OnCommand(wParam, lParam);
    switch (id) {
        case kAccept:
        // IDOK shares this case, so an OK command accepts the price and does not close the dialog.
        case IDOK:
            AcceptPrice();
            ReselectCurrentRow();
            return TRUE;
        case kCalculate:
            CalculateIndex();
            ReselectCurrentRow();
            return TRUE;
        case kSave: SaveConstituents(); return TRUE;
        case kExit:
        // Exit and Cancel both end the dialog with kExit, so the caller cannot tell them apart by
        // the result.
        case IDCANCEL: EndDialog(kExit); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CCalculateNewIndex::OnDestroy() {
    CDialog::OnDestroy();
    EndDialog(kExit);
}
