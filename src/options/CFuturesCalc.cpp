// The futures page: its template, the inputs and their filters, the contract
// list with its exclusions, the cost of carry or fair price, the list and
// its row reports, and the text report.
#include "options/CFuturesCalc.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Sound.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "ui/UiServices.h"

// Prices futures contracts from the typed inputs and keeps them in m_Contracts, which the list,
// the status line and the saved report share. Calculate drives the work: it clears old results,
// moves the controls into members, validates them, reads matching securities from the local
// database, gives them a spot price, then computes, orders, filters and lists them. Contract
// prices are held as rupees times 10,000,000 and divided back for display. Members lag behind the
// controls until a data exchange has run, and list rows match m_Contracts by index once ShowList
// has run.
BEGIN_MESSAGE_MAP(CFuturesCalc, CPropPageTemplate)
    ON_CBN_SELCHANGE(CFuturesCalc::kCondition, OnConditionChange)
    ON_EN_CHANGE(CFuturesCalc::kDividend, OnChangeDividend)
    ON_EN_CHANGE(CFuturesCalc::kInterest, OnChangeInterest)
    ON_EN_SETFOCUS(CFuturesCalc::kSpot, OnSpotFocus)
    ON_EN_CHANGE(CFuturesCalc::kSymbolEdit, OnChangeContractField)
    ON_EN_CHANGE(CFuturesCalc::kExpiryEdit, OnChangeContractField)
    ON_NOTIFY(NM_CLICK, CFuturesCalc::kResultList, OnClickList)
    ON_NOTIFY(LVN_KEYDOWN, CFuturesCalc::kResultList, OnKeyDownList)
END_MESSAGE_MAP()

namespace {

using localdb::FieldText;
using namespace futcalc;

// Host units per rupee: a spot of 83.25 is carried as 832500000. A price stored in 32 bits
// therefore tops out near 214.74 rupees.
constexpr double kPriceScale = 10000000.0;
// Inclusive range of instrument ids that BuildContractList accepts; securities whose instrument
// falls outside it are passed over without a note in m_Left.
constexpr int kFirstFuturesNumber = 201, kLastFuturesNumber = 1000;
constexpr int kColumns = 6, kCostColumn = 4;
// Digits allowed before the point of the spot price, and the decimals assumed when there is no
// session to ask.
constexpr int kSpotDigits = 3, kUnknownDecimals = 7;
constexpr int kDividendDigits = 7, kInterestDigits = 3, kAmountDecimals = 2;
constexpr int kInstrumentChars = 6, kExpiryChars = 9, kSymbolChars = 10;
constexpr const char* kCurrencyFutures = "FUTCUR";
constexpr const char* kReportFilter = "Text Files(*.TXT)|*.txt|Word Files(*.DOC)|*.doc|All files(*.*)|*.*|";
constexpr int16_t kCurrencyMarket = 1, kUserDataFolder = 3;

const char* const kColumnTitles[kColumns] = {"Instrument", "Symbol", "Expiry", "Spot price", "CC (%)", "Difference"};
const int kColumnFormats[kColumns] = {LVCFMT_CENTER, LVCFMT_LEFT,   LVCFMT_CENTER,
                                      LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER};

// Registers the page's dialog template in code. The once_flag keeps it to a single registration
// however many pages are constructed.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using C = CFuturesCalc;
        platform::fw::DialogTemplate t;
        t.id = C::IDD;
        t.caption = "CD";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 343;
        t.cy = 170;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        const DWORD label = WS_VISIBLE;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        const DWORD upper = edit | ES_UPPERCASE;
        const DWORD drop = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
        // An item gives its id, window class, text and styles, and ends with position and size in
        // dialog units. The list spans 6 to 337 of the 343 units of width, so both side margins
        // are 6. A drop-down combo's height includes its opened list, which is why those are
        // taller than the edits beside them.
        t.items = {
            {0xFFFF, "Static", "Instrument", label, 0, 6, 4, 52, 9},
            {C::kInstrumentCombo, "ComboBox", "", drop | CBS_SORT | CBS_UPPERCASE | WS_DISABLED, 0, 6, 14, 52, 80},
            {0xFFFF, "Static", "Symbol", label, 0, 62, 4, 52, 9},
            {C::kSymbolEdit, "Edit", "", upper, 0, 62, 14, 52, 12},
            {0xFFFF, "Static", "Expiry Date", label, 0, 118, 4, 52, 9},
            {C::kExpiryEdit, "Edit", "", upper | WS_DISABLED, 0, 118, 14, 52, 12},
            {0xFFFF, "Static", "Time", label, 0, 174, 4, 50, 9},
            {C::kTime, "Edit", "", edit | ES_READONLY, 0, 174, 14, 50, 12},
            {0xFFFF, "Static", "Condition", label, 0, 228, 4, 50, 9},
            {C::kCondition, "ComboBox", "", drop, 0, 228, 14, 50, 90},
            {0xFFFF, "Static", "Interest %", label, 0, 6, 30, 52, 9},
            {C::kInterest, "Edit", "", edit, 0, 6, 40, 52, 12},
            {0xFFFF, "Static", "Spot Price (Rs.)", label, 0, 62, 30, 64, 9},
            {C::kSpot, "Edit", "", edit, 0, 62, 40, 60, 12},
            {0xFFFF, "Static", "Dividend (Rs.)", label, 0, 130, 30, 60, 9},
            {C::kDividend, "Edit", "", edit, 0, 130, 40, 56, 12},
            // The base's other contract fields: present, never shown.
            {0xFFFF, "Static", "Market Type", WS_DISABLED, 0, 0, 0, 10, 9},
            {C::kMarketCombo, "ComboBox", "", CBS_DROPDOWNLIST | WS_DISABLED, 0, 0, 0, 10, 40},
            {0xFFFF, "Static", "Series", WS_DISABLED, 0, 0, 0, 10, 9},
            {C::kSeriesEdit, "Edit", "", WS_DISABLED, 0, 0, 0, 10, 10},
            {0xFFFF, "Static", "Strike Price", WS_DISABLED, 0, 0, 0, 10, 9},
            {C::kStrikeEdit, "Edit", "", WS_DISABLED, 0, 0, 0, 10, 10},
            {0xFFFF, "Static", "Option Type", WS_DISABLED, 0, 0, 0, 10, 9},
            {C::kOptionTypeCombo, "ComboBox", "", CBS_DROPDOWNLIST | WS_DISABLED, 0, 0, 0, 10, 40},
            {C::kResultList, WC_LISTVIEW, "",
             WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0, 6, 58, 331, 92},
            {C::kStatus, "Static", "", label, 0, 6, 155, 331, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

std::string Fixed2(double v) {
    char t[64];
    std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

// Whole days from the host clock's day to the date's day, in years of 365 days.
double YearsFromHostDay(CUtility& util, int32_t date) {
    constexpr int64_t kSecondsPerDay = 86400;
    const int64_t now = GetSysTime().ComputeHostTime() - CUtility::kExchEpochOffset;
    char today[12] = {}, day[12] = {};
    // The host time less the epoch offset must be positive and fit 32 bits before it is narrowed
    // for the conversion.
    if (now <= 0 || now > INT32_MAX || !util.ExchTimeToDateText(static_cast<int32_t>(now), today) ||
        !util.ExchTimeToDateText(date, day))
        return 0;
    const int32_t from = CUtility::DateTimeTextToExchTime(nullptr, today, nullptr, nullptr);
    const int32_t to = CUtility::DateTimeTextToExchTime(nullptr, day, nullptr, nullptr);
    if (from < 0 || to < 0) return 0;
    return static_cast<double>((static_cast<int64_t>(to) - from) / kSecondsPerDay) / 365;
}

}  // namespace

// The comma expression registers the template before the base constructor receives the id. It runs
// before this class's members exist, so RegisterTemplate has to stay a free function that touches
// none of them.
CFuturesCalc::CFuturesCalc() : CPropPageTemplate((RegisterTemplate(), IDD)) { m_editSymbol.SetNotify(1); }

CFuturesCalc::~CFuturesCalc() = default;

// The session's database, or null when there is no session; Calculate then reports that no
// securities were found.
CKorvexDB* CFuturesCalc::Db() const {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// Moves values between controls and members, in the direction dx gives. The list and the spot edit
// are attached only while they have no window, so later exchanges leave them alone. Length checks
// directly follow the transfer of the field they check.
void CFuturesCalc::DoDataExchange(CDataExchange* dx) {
    CPropPageTemplate::DoDataExchange(dx);
    if (!m_List.m_hWnd) DDX_Control(dx, kResultList, m_List);
    DDX_CBIndex(dx, kCondition, m_Condition);
    DDX_CBString(dx, kInstrumentCombo, m_Instrument);
    DDV_MaxChars(dx, m_Instrument, kInstrumentChars);
    DDX_Text(dx, kExpiryEdit, m_ExpiryText);
    DDV_MaxChars(dx, m_ExpiryText, kExpiryChars);
    DDX_Text(dx, kDividend, m_DividendText);
    DDX_Text(dx, kSpot, m_SpotText);
    DDX_Text(dx, kSymbolEdit, m_Symbol);
    DDV_MaxChars(dx, m_Symbol, kSymbolChars);
    DDX_Text(dx, kTime, m_TimeText);
    DDX_Text(dx, kInterest, m_InterestText);
    if (!m_editSpot.m_hWnd) DDX_Control(dx, kSpot, m_editSpot);
    // Amounts travel as text and become numbers only when reading from the controls, and only if
    // no check failed, so a failed exchange leaves the previous numbers in place.
    if (dx->m_bSaveAndValidate && !dx->m_bFailed) {
        m_Dividend = std::atof(m_DividendText.c_str());
        m_Spot = std::atof(m_SpotText.c_str());
        m_InterestRate = static_cast<float>(std::atof(m_InterestText.c_str()));
    }
}

// The base call comes first because the lines after it use the list and the spot edit, which the
// data exchange attaches. The list columns must exist before ResetPage, which retitles one of
// them.
BOOL CFuturesCalc::OnInitDialog() {
    CPropPageTemplate::OnInitDialog();
    m_editSpot.SetKind(CGEdit::kPrice);
    for (UINT id : {kInterest, kDividend}) ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), EM_LIMITTEXT, 11, 0);
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kSymbolEdit), EM_LIMITTEXT, kSymbolChars, 0);
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kExpiryEdit), EM_LIMITTEXT, kExpiryChars, 0);
    // The combo is unsorted and its index is used directly as the condition, so these texts must
    // stay in the order of the Condition values; sorting the combo would select the wrong
    // calculation.
    for (const char* c : kConditionTexts)
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(kCondition), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect client;
    m_List.GetClientRect(&client);
    // Columns share the client width equally by integer division: 500 pixels give six columns of
    // 83 and leave 2 unused.
    for (int c = 0; c < kColumns; ++c) m_List.InsertColumn(c, kColumnTitles[c], kColumnFormats[c], client.Width() / kColumns);
    ResetPage();
    if (ui::CUiServices* s = ui::GetUiServices()) m_editSymbol.SetCompanionList(s->GetSymbolList(true));
    return TRUE;
}

// ---- Controls ---------------------------------------------------------------------

std::string CFuturesCalc::Text(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return "";
    char buf[256] = {};
    ::GetWindowText(h, buf, sizeof buf);
    return buf;
}

void CFuturesCalc::SetText(UINT id, const std::string& text) {
    if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::SetWindowText(h, text.c_str());
}

void CFuturesCalc::SetStatus(const std::string& text) { SetText(kStatus, text); }

void CFuturesCalc::FocusOn(UINT id) {
    if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::SetFocus(h);
}

// Reports a failed step on the status line and puts the focus on the field to correct. It does not
// stop anything, so callers return after it.
void CFuturesCalc::Fail(const std::string& text, UINT focus) {
    SetStatus(text);
    FocusOn(focus);
}

// Date text for an exchange time, empty when there is no session.
std::string CFuturesCalc::DateText(int32_t t) const {
    char text[12] = {};
    if (CAppSession* s = GetAppSession()) s->GetUtility().ExchTimeToDateText(t, text);
    return text;
}

int CFuturesCalc::SymbolDecimals(const std::string& symbol) const {
    CAppSession* s = GetAppSession();
    return s ? s->GetUtility().GetPriceDecimals(symbol) : kUnknownDecimals;
}

// Decimals for the contract now on the page, taken from the controls because this runs while the
// user is still typing. The digit count that GetFutureDecimals also receives is not used
// afterwards.
int CFuturesCalc::SpotDecimals() const {
    int32_t first = kSpotDigits, decimals = kUnknownDecimals;
    if (CAppSession* s = GetAppSession())
        s->GetUtility().GetFutureDecimals(Text(kSymbolEdit).c_str(), Text(kInstrumentCombo).c_str(),
                                          Text(kExpiryEdit).c_str(), first, decimals);
    return decimals;
}

// Names column 4 after the selected condition. It asks the combo rather than m_Condition, which
// changes only at a reset or a data exchange.
void CFuturesCalc::TitleCostColumn() {
    if (!m_List.m_hWnd) return;
    const int condition = static_cast<int>(::SendDlgItemMessage(m_hWnd, static_cast<int>(kCondition), CB_GETCURSEL, 0, 0));
    LVCOLUMN column{};
    column.mask = LVCF_TEXT;
    // The column structure wants a writable buffer, hence a local string; it outlives the message
    // because SendMessage returns only after the list has handled it.
    std::string title = condition == kFairPrice ? "Fair Price" : "CC (%)";
    column.pszText = title.data();
    ::SendMessage(m_List.m_hWnd, LVM_SETCOLUMN, kCostColumn, reinterpret_cast<LPARAM>(&column));
}

void CFuturesCalc::OnConditionChange() { TitleCostColumn(); }

// Checks an amount after each edit and rewrites it only when the shared filter found something to
// reject. Accepted text is left untouched, so the caret stays where the user is typing.
void CFuturesCalc::FilterAmount(UINT id, int integerDigits) {
    if (m_Filtering) return;
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!h) return;
    bool offended = false;
    const std::string text = Text(id);
    const std::string mended = futcalc::FilterAmount(text, integerDigits, kAmountDecimals, offended);
    if (!offended) return;
    // Setting the text raises another change notification before the call returns; the flag makes
    // that nested call leave at once. The caret then goes to the end, since replacing the text
    // loses its position.
    m_Filtering = true;
    ::SetWindowText(h, mended.c_str());
    ::SendMessage(h, EM_SETSEL, mended.size(), mended.size());
    m_Filtering = false;
    ::MessageBeep(MB_ICONWARNING);
}

void CFuturesCalc::OnChangeDividend() { FilterAmount(kDividend, kDividendDigits); }
void CFuturesCalc::OnChangeInterest() { FilterAmount(kInterest, kInterestDigits); }
// The permitted decimals also depend on the instrument, whose selection this page's message map
// does not handle, so the limits are worked out again when the spot field gains focus.
void CFuturesCalc::OnSpotFocus() { SetSpotLimits(); }
void CFuturesCalc::OnChangeContractField() { SetSpotLimits(); }

// Fits the spot field to the contract: three digits, the point and the contract's decimals. With 4
// decimals the limit is 3 + 4 + 1 = 8 characters; with the fallback of 7 it is 11.
void CFuturesCalc::SetSpotLimits() {
    if (!m_editSpot.m_hWnd) return;
    const int decimals = SpotDecimals();
    ::SendMessage(m_editSpot.m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(kSpotDigits + decimals + 1), 0);
    m_editSpot.SetPrecision(kSpotDigits, decimals);
    // A text limit restricts only later typing, so a number already in the field is handed over
    // separately with the same limits.
    m_editSpot.TruncateNumber(kSpotDigits, decimals);
}

// ---- Filling the page -----------------------------------------------------------------

void CFuturesCalc::ClearResults() {
    char now[16] = {};
    const int64_t ticked = GetSysTime().GetHostTime();
    // The ticked host time is used when it is positive; otherwise the time is computed on the
    // spot.
    CUtility::TimeToTimeText(ticked > 0 ? ticked : GetSysTime().ComputeHostTime(), now);
    SetText(kTime, now);
    if (m_List.m_hWnd) m_List.DeleteAllItems();
    m_FairPrice = 0;
    m_Contracts.clear();
    m_Contracts.shrink_to_fit();
    m_Left = Exclusions{};
    SetStatus("");
}

// Returns inputs and results to their starting state. Members are reset along with the controls
// because no data exchange runs here.
void CFuturesCalc::ResetPage() {
    FillInstrumentCombo(kFill201To1000);
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kInstrumentCombo), CB_SETCURSEL, 0, 0);
    EnableContractFields();
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kCondition), CB_SETCURSEL, kAllCC, 0);
    m_Condition = kAllCC;
    m_Instrument.clear();
    m_ExpiryText.clear();
    m_Symbol.clear();
    m_Dividend = m_Spot = 0;
    m_InterestRate = 0;
    for (UINT id : {UINT(kSymbolEdit), UINT(kExpiryEdit), UINT(kInterest), UINT(kSpot), UINT(kDividend)})
        SetText(id, "");
    // Selecting a combo entry by message sends no selection notification, so the column title has
    // to be refreshed explicitly.
    TitleCostColumn();
    ClearResults();
}

// Prefills the page from a selected contract without calculating; the members follow at the next
// exchange. If the selection has no symbol, it stops after clearing the amounts: earlier results
// stay listed, and spot and interest stay empty.
void CFuturesCalc::FillFromContract(const CONTRACT_SELECTION& selection) {
    FillInstrumentCombo(kFill201To1000);
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kCondition), CB_SETCURSEL, kAllCC, 0);
    const std::string instrument = FieldText(selection.instrument_name);
    const LRESULT i = ::SendDlgItemMessage(m_hWnd, static_cast<int>(kInstrumentCombo), CB_FINDSTRINGEXACT,
                                           static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(instrument.c_str()));
    // The search gives a negative value when the instrument is not in the combo; the selection is
    // then left as the refill made it.
    if (i >= 0) ::SendDlgItemMessage(m_hWnd, static_cast<int>(kInstrumentCombo), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    EnableContractFields();
    SetText(kSymbolEdit, FieldText(selection.symbol));
    SetText(kExpiryEdit, FieldText(selection.expiry_date));
    for (UINT id : {kInterest, kSpot, kDividend}) SetText(id, "");
    TitleCostColumn();
    if (FieldText(selection.symbol).empty()) return;
    ClearResults();
    CAppSession* s = GetAppSession();
    std::string spot;
    if (s) s->GetUtility().GetUnderlyingPriceText(selection, spot);
    SetText(kSpot, spot);
    // Shown with two decimals, so a rate of 6.5 appears as 6.50; without a session it is 0.00.
    SetText(kInterest, Fixed2(s ? s->GetUtility().GetInterestRate() : 0));
}

// ---- Calculate ---------------------------------------------------------------------------

bool CFuturesCalc::Exchange() {
    // Empty amounts read as 0 for the exchange and are empty again after it.
    std::vector<UINT> emptied;
    for (UINT id : {kInterest, kSpot, kDividend})
        if (Text(id).empty()) {
            // Writing the zero raises a change notification; the flag keeps the amount filter from
            // acting on this temporary text.
            m_Filtering = true;
            SetText(id, "0");
            m_Filtering = false;
            emptied.push_back(id);
        }
    const bool ok = UpdateData(TRUE) != FALSE;
    if (ok)
        for (UINT id : emptied) SetText(id, "");
    return ok;
}

// Checks the exchanged members and reports the first problem found. A fair price needs one
// specific instrument, symbol and expiry, and every condition except kAllCC needs a positive rate.
bool CFuturesCalc::Validate() {
    const bool fair = m_Condition == kFairPrice;
    if (fair && strcasecmp(m_Instrument.c_str(), "ALL") == 0) {
        Fail("Please select a specific instrument for Fair Price calculation.", kInstrumentCombo);
        return false;
    }
    if (fair && m_Symbol.empty()) {
        Fail("Please provide symbol information for Fair Price calculation.", kSymbolEdit);
        return false;
    }
    if (fair && m_ExpiryText.empty()) {
        Fail("Please provide expiry date for Fair Price calculation.", kExpiryEdit);
        return false;
    }
    // A spot of 0 means none was typed, so the comparison waits until BuildContractList has each
    // contract's market spot. Equality is refused too: a dividend of 5 against a spot of 5 fails.
    if (m_Dividend != 0 && m_Spot != 0 && !(m_Dividend < m_Spot)) {
        Fail("Dividend specified should be less than the spot price.", kDividend);
        return false;
    }
    if (m_Condition != kAllCC && !(m_InterestRate > 0)) {
        Fail("Please provide interest rate.", kInterest);
        return false;
    }
    return true;
}

// Each step relies on the one before it, and a failing step returns with its message on the status
// line and nothing listed.
void CFuturesCalc::Calculate() {
    ClearResults();
    if (!Exchange()) return;
    TitleCostColumn();
    if (!Validate()) return;
    CKorvexDB* db = Db();
    SecurityList records;
    // Starts as not found, so a missing database ends in the same message as an empty search.
    int found = -2;
    if (db) {
        CONTRACT_DESC key{};
        if (strcasecmp(m_Instrument.c_str(), "ALL") == 0) {
            // For ALL, the symbol and expiry on the page take no part in the search.
            key.expiry_date = -1;
            key.strike_price = -1;
            found = db->GetMultipleSecurity(key, records);
            // The return code is replaced here: for ALL, success is judged only by whether any
            // records arrived.
            found = records.empty() ? -2 : 0;
        } else {
            localdb::SetText(key.instrument_name, m_Instrument);
            localdb::SetText(key.symbol, m_Symbol);
            localdb::SetText(key.series, "XX");
            localdb::SetText(key.option_type, "XX");
            HWND expiry = ::GetDlgItem(m_hWnd, static_cast<int>(kExpiryEdit));
            // An expiry counts only when its field is enabled and filled; text left in a disabled
            // field is ignored and -1 is passed instead.
            key.expiry_date = expiry && ::IsWindowEnabled(expiry) && !m_ExpiryText.empty()
                                  ? CUtility::ExpiryTextToExchTime(m_ExpiryText.c_str())
                                  : -1;
            key.strike_price = -1;
            found = db->GetMultipleSecBySelection(key, records);
        }
    }
    if (found != 0 || records.empty()) {
        Fail("No securities found. ", kInstrumentCombo);
        return;
    }
    const bool built = BuildContractList(records);
    // The contracts hold their own copies of the fields they need, so the records can be released
    // before the calculation.
    records.clear();
    if (!built) {
        Fail("Prices for all the securities could not be obtained.", kInstrumentCombo);
        return;
    }
    if (!(m_Condition == kFairPrice ? ComputeFairPrice() : ComputeCostOfCarry())) return;
    // Ordering comes before listing because ShowList filters without rearranging, so this order
    // becomes the row order.
    OrderByDifference(m_Contracts, m_InterestRate);
    ShowList();
    SetStatus(StatusText(static_cast<int>(m_Contracts.size()), m_Left));
    FocusOn(kInstrumentCombo);
}

// Turns records into contracts with a spot price and tells whether any were kept. The database is
// used without a null check: Calculate gets here only with records, which came from it. Contracts
// dropped for a missing price or too large a dividend set a flag in m_Left for the final status.
bool CFuturesCalc::BuildContractList(const SecurityList& records) {
    CKorvexDB* db = Db();
    const bool fair = m_Condition == kFairPrice;
    // Amounts typed in rupees, carried in host units.
    const double dividend = static_cast<double>(static_cast<int64_t>(m_Dividend * kPriceScale));
    for (const auto& r : records) {
        ldb_instrument_info instrument{};
        if (db->GetInstrumentInfo(FieldText(r->instrument_name).c_str(), &instrument) != 0 ||
            instrument.instrument_id < kFirstFuturesNumber || instrument.instrument_id > kLastFuturesNumber)
            continue;
        CONTRACTINFO e{};
        localdb::SetText(e.instrument_name, FieldText(r->instrument_name));
        localdb::SetText(e.symbol, FieldText(r->symbol));
        e.expiry_date = r->expiry_date;
        e.maturity_date = r->master_long_28;
        // The last traded price feeds only the cost of carry, so a fair price can be worked out
        // for a contract that has not traded.
        if (!fair) {
            int32_t ltp = 0;
            if (db->GetLastTradedPrice(r->token, &ltp) != 0 || ltp <= 0) {
                m_Left.noLtp = true;
                continue;
            }
            e.last_traded_price = ltp;
        }
        // A typed spot replaces the market spot for every contract, and its dividend check was
        // already made in Validate.
        if (m_Spot > 0) {
            const double spot = m_Spot * kPriceScale;
            // Capped before narrowing, because converting a double beyond the 32-bit range is
            // undefined. A typed 300 rupees would be 3,000,000,000 units and is stored as
            // 2147483647.
            e.spot_price = spot >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(spot);
            m_Contracts.push_back(e);
            continue;
        }
        int32_t spot = 0;
        bool read = false;
        // Currency futures take their spot from the asset's deal price; other instruments take the
        // last traded price of the asset token.
        if (FieldText(r->instrument_name) != kCurrencyFutures) {
            read = db->GetLastTradedPrice(r->asset_token, &spot) == 0;
        } else {
            ldb_asset_info asset{};
            read = db->ReadAssetInfo(r->asset_token, &asset) == 0;
            spot = asset.deal_price;
        }
        if (!read || spot <= 0) {
            m_Left.noSpot = true;
            continue;
        }
        // Both sides are in host units here. An equal dividend is excluded as well, leaving a
        // positive net spot.
        if (!(dividend < spot)) {
            m_Left.dividend = true;
            continue;
        }
        e.spot_price = spot;
        m_Contracts.push_back(e);
    }
    return !m_Contracts.empty();
}

// Works out the carry of each contract and drops those without a positive time to maturity, since
// the carry is spread over that time. It succeeds even when none remain; the status then shows a
// count of 0 along with the reasons.
bool CFuturesCalc::ComputeCostOfCarry() {
    CAppSession* s = GetAppSession();
    const double dividend = static_cast<double>(static_cast<int64_t>(m_Dividend * kPriceScale));
    std::vector<CONTRACTINFO> kept;
    for (CONTRACTINFO& e : m_Contracts) {
        const double years = s ? YearsFromHostDay(s->GetUtility(), e.maturity_date) : 0;
        if (!(years > 0)) {
            m_Left.expired = true;
            continue;
        }
        e.cost_of_carry = static_cast<float>(CostOfCarry(e.last_traded_price, e.spot_price, dividend, years));
        kept.push_back(e);
    }
    m_Contracts = std::move(kept);
    return true;
}

// Prices the first contract only and stores one result for the page. It needs a non-empty list,
// which BuildContractList's success guarantees. On failure the outcome's message stays on the
// status line, because Calculate stops before writing its own.
bool CFuturesCalc::ComputeFairPrice() {
    CAppSession* s = GetAppSession();
    const CONTRACTINFO& first = m_Contracts.front();
    const double years = s ? YearsFromHostDay(s->GetUtility(), first.maturity_date) : 0;
    const double dividend = static_cast<double>(static_cast<int64_t>(m_Dividend * kPriceScale));
    const FairPriceOutcome outcome = FairPrice(first.spot_price, dividend, m_InterestRate, years, m_FairPrice);
    if (outcome != kFairPriceOk) {
        SetStatus(FairPriceMessage(outcome));
        return false;
    }
    return true;
}

// Applies the condition, then fills the list, which ClearResults has already emptied. Rejected
// contracts leave m_Contracts as well, so row n always shows element n and the row reports and
// saved report count the same contracts.
void CFuturesCalc::ShowList() {
    const bool fair = m_Condition == kFairPrice;
    std::vector<CONTRACTINFO> kept;
    for (const CONTRACTINFO& e : m_Contracts)
        if (Keeps(static_cast<Condition>(m_Condition), e.cost_of_carry, m_InterestRate)) kept.push_back(e);
    m_Contracts = std::move(kept);
    int row = 0;
    for (const CONTRACTINFO& e : m_Contracts) {
        const std::string symbol = FieldText(e.symbol);
        const int decimals = SymbolDecimals(symbol);
        m_List.InsertItem(row, FieldText(e.instrument_name).c_str());
        m_List.SetItemText(row, 1, symbol.c_str());
        m_List.SetItemText(row, 2, DateText(e.expiry_date).c_str());
        // Back to rupees for display: 832500000 / 10000000 gives 83.25, formatted with the
        // symbol's decimals.
        m_List.SetItemText(row, 3, PriceText(e.spot_price / kPriceScale, decimals).c_str());
        if (fair) {
            // The same fair price goes on each row, and the difference column stays blank because
            // it belongs to the cost of carry.
            m_List.SetItemText(row, 4, PriceText(m_FairPrice / kPriceScale, decimals).c_str());
            m_List.SetItemText(row, 5, "");
        } else {
            m_List.SetItemText(row, 4, Fixed2(e.cost_of_carry).c_str());
            m_List.SetItemText(row, 5, Fixed2(e.difference).c_str());
        }
        ++row;
    }
}

// ---- Row reports ---------------------------------------------------------------------------

void CFuturesCalc::OnClickList(NMHDR* /*hdr*/, LRESULT* /*result*/) {
    // A click that leaves no row selected gives -1 and keeps the current status.
    const int selected = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0) SetStatus(SelectedText(selected, static_cast<int>(m_Contracts.size())));
}

void CFuturesCalc::OnKeyDownList(NMHDR* hdr, LRESULT* /*result*/) {
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(hdr);
    // The notification arrives before the list acts on the key, so the row to report is worked out
    // from the key, the selection and the top row instead of read back.
    const int row = KeyTargetRow(key->wVKey, m_List.GetNextItem(-1, LVNI_SELECTED), m_List.GetTopIndex(),
                                 static_cast<int>(m_Contracts.size()));
    // Results below -1 leave the status unchanged, while -1 itself is still reported.
    if (row >= -1) SetStatus(SelectedText(row, static_cast<int>(m_Contracts.size())));
}

// ---- The report -----------------------------------------------------------------------------

void CFuturesCalc::SaveReport() {
    UpdateData(TRUE);
    const std::string folder = CUtility::GetPath(kCurrencyMarket, kUserDataFolder);
    CFileDialog dialog(FALSE, "txt", "Calculations_fut.txt", OFN_HIDEREADONLY, kReportFilter, this);
    // The dialog keeps only a pointer to this text, so the folder string must live until DoModal
    // returns.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) {
        SetStatus(" Please specify a valid file.");
        return;
    }
    // One folder level, the one the path names, is made when missing.
    const std::string parent = path.substr(0, slash);
    if (!parent.empty() && !platform::PathExists(parent) && !platform::CreateFolder(parent)) {
        SetStatus(" Error : Inaccessible file path specified.");
        return;
    }
    // The dialog is opened without its own overwrite prompt, so the question is asked here, before
    // opening with "w" empties the existing file.
    if (platform::FileExists(path) &&
        AfxMessageBox((path + " already exists.\nDo you want to replace it?").c_str(), MB_YESNO | MB_ICONQUESTION) !=
            IDYES) {
        SetStatus("");
        return;
    }
    platform::CrtFile* file = platform::FOpen(path, "w");
    if (!file) {
        SetStatus(" ERROR : Output file could not be created.");
        return;
    }
    ReportInputs in;
    const int64_t host = GetSysTime().ComputeHostTime() - CUtility::kExchEpochOffset;
    // A host time that does not fit a positive 32-bit value is passed on as 0.
    const int32_t now = host > 0 && host < INT32_MAX ? static_cast<int32_t>(host) : 0;
    in.date = DateText(now);
    // The time comes from the page, where ClearResults stamped it, whereas the date is taken from
    // the clock at saving.
    in.time = Text(kTime).substr(0, 9);
    in.condition = static_cast<Condition>(m_Condition);
    in.rate = m_InterestRate;
    in.spot = m_Spot;
    in.spotDecimals = SpotDecimals();
    in.dividend = m_Dividend;
    std::string report = ReportHeader(in);
    for (const CONTRACTINFO& e : m_Contracts) {
        ReportBlock b;
        b.instrument = FieldText(e.instrument_name);
        b.symbol = FieldText(e.symbol);
        b.expiry = DateText(e.expiry_date);
        b.decimals = SymbolDecimals(b.symbol);
        // The fair price is the first contract's, with its spot and maturity.
        const CONTRACTINFO& priced = in.condition == kFairPrice ? m_Contracts.front() : e;
        b.maturity = DateText(priced.maturity_date);
        b.spot = priced.spot_price;
        b.ltp = e.last_traded_price;
        b.fairPrice = m_FairPrice;
        b.costOfCarry = e.cost_of_carry;
        b.difference = e.difference;
        report += ReportContract(in, b);
    }
    report += ReportEnd();
    platform::FWrite(report.data(), 1, report.size(), file);
    platform::FClose(file);
    SetStatus(" Data successfully saved in file.");
    FocusOn(kInstrumentCombo);
}
