// The options page: its template, the inputs and their filters, the look-up
// and pricing of each contract, the virtual result list and the report.
#include "options/COptionsCalc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "options/TextIds.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"

// Prices option contracts from what the user typed or, where a field is empty, from the local
// database, and keeps the answers as rows. Calculate drives a run: ValidateInputs, ReadInputs,
// then PriceContract and AddResultRow for one contract or for each contract of a set. These steps
// pass their values through shared members, so m_ContractToken must be set before PriceContract,
// and a row must be added before the next contract overwrites the members. The list controls pull
// their text from m_Results through notifications. StoredSelection and m_RememberedRate outlive a
// run and feed the next one.
BEGIN_MESSAGE_MAP(COptionsCalc, CPropPageTemplate)
    ON_WM_CLOSE()
    ON_BN_CLICKED(COptionsCalc::kBlackScholes, OnBlackScholes)
    ON_BN_CLICKED(COptionsCalc::kBlack76, OnBlack76)
    ON_EN_CHANGE(COptionsCalc::kSpotPrice, OnChangeSpot)
    ON_EN_CHANGE(COptionsCalc::kPremium, OnChangePremium)
    ON_EN_CHANGE(COptionsCalc::kFuturePrice, OnChangeFuture)
    ON_EN_CHANGE(COptionsCalc::kVolatility, OnChangeVolatility)
    ON_EN_CHANGE(COptionsCalc::kInterestRate, OnChangeInterestRate)
    ON_NOTIFY(LVN_GETDISPINFO, COptionsCalc::kResultList, OnGetDispInfoList)
    ON_NOTIFY(LVN_ODCACHEHINT, COptionsCalc::kResultList, OnOdCacheHintList)
    ON_NOTIFY(NM_CLICK, COptionsCalc::kResultList, OnClickList)
    ON_NOTIFY(LVN_KEYDOWN, COptionsCalc::kResultList, OnKeyDownList)
END_MESSAGE_MAP()

namespace {

using localdb::FieldText;

// Integer prices carry seven decimals: 835000000 / 10000000 is 83.5. A 32-bit price therefore ends
// at 214.7483647.
constexpr double kPriceScale = 10000000.0;
// Stands in for a time to expiry of zero, in the volatility search alone.
constexpr double kOneDay = 1.0 / 365;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int32_t kFirstOptionToken = 1001;
constexpr int32_t kFirstAssetToken = 1, kLastAssetToken = 1000;
constexpr int16_t kSuspended = 3;
// The price edits take up to 999.9999999 and the rate edits up to 999.99.
constexpr int kPriceDigits = 3, kPriceDecimals = 7, kRateDigits = 3, kRateDecimals = 2;
constexpr int kResultColumnWidth = 75, kDetailsColumnWidth = 155;
constexpr const char* kReportFilter = "Text Files(*.TXT)|*.txt|Word Files(*.DOC)|*.doc|All files(*.*)|*.*|";
// The currency segment's own data folder of the user.
constexpr int16_t kCurrencyMarket = 1, kUserDataFolder = 3;

// The position here is the column index that OnGetDispInfoList hands to CellText, so a change of
// order must be made in both places.
const char* const kResultColumns[optcalc::kColumnCount] = {
    "Spot Price", "Interest Rate", "Imp Volatility", "Option Price", "Delta",
    "Gamma",      "Theta",         "Vega",           "Rho",          "Future Price",
};

// ValidateInputs turns the two failures into different status texts.
enum LookupResult : int { kLookupFound = 0, kLookupNotValid, kLookupSuspended };

// Runs from each page's constructor, so the once flag keeps a second page from registering the
// same template again.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using C = COptionsCalc;
        platform::fw::DialogTemplate t;
        t.id = C::IDD;
        t.caption = "Options";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 470;
        t.cy = 236;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        const DWORD label = WS_VISIBLE;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        const DWORD upper = edit | ES_UPPERCASE;
        const DWORD drop = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
        const DWORD list = WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
        // The series edit and the market combo lack WS_VISIBLE and have no place in the layout.
        // The details list is disabled, so it takes no mouse or keyboard input. LVS_OWNERDATA
        // makes the result list hold no text of its own: it asks OnGetDispInfoList for each cell.
        t.items = {
            {0xFFFF, "Static", "Instrument", label, 0, 6, 6, 50, 9},
            {C::kInstrumentCombo, "ComboBox", "", drop | CBS_SORT, 0, 6, 16, 52, 80},
            {0xFFFF, "Static", "Symbol", label, 0, 62, 6, 50, 9},
            {C::kSymbolEdit, "Edit", "", upper, 0, 62, 16, 52, 12},
            {0xFFFF, "Static", "Expiry Date", label, 0, 118, 6, 50, 9},
            {C::kExpiryEdit, "Edit", "", upper, 0, 118, 16, 52, 12},
            {0xFFFF, "Static", "Strike Price", label, 0, 174, 6, 50, 9},
            {C::kStrikeEdit, "Edit", "", edit, 0, 174, 16, 52, 12},
            {0xFFFF, "Static", "Opt Type", label, 0, 230, 6, 40, 9},
            {C::kOptionTypeCombo, "ComboBox", "", drop, 0, 230, 16, 40, 80},
            {C::kSeriesEdit, "Edit", "", upper, 0, 0, 0, 10, 10},
            {C::kMarketCombo, "ComboBox", "", CBS_DROPDOWNLIST, 0, 0, 0, 10, 40},
            {0xFFFF, "Static", "Time", label, 0, 390, 6, 40, 9},
            {C::kTime, "Edit", "", edit | ES_READONLY, 0, 390, 16, 60, 12},
            {0xFFFF, "Static", "Spot Price", label, 0, 6, 34, 50, 9},
            {C::kSpotPrice, "Edit", "", edit, 0, 6, 44, 52, 12},
            {0xFFFF, "Static", "Future Price", label, 0, 62, 34, 50, 9},
            {C::kFuturePrice, "Edit", "", edit, 0, 62, 44, 52, 12},
            {0xFFFF, "Static", "Premium", label, 0, 118, 34, 50, 9},
            {C::kPremium, "Edit", "", edit, 0, 118, 44, 52, 12},
            {0xFFFF, "Static", "Volatility %", label, 0, 174, 34, 50, 9},
            {C::kVolatility, "Edit", "", edit, 0, 174, 44, 52, 12},
            {0xFFFF, "Static", "Interest Rate %", label, 0, 230, 34, 56, 9},
            {C::kInterestRate, "Edit", "", edit, 0, 230, 44, 52, 12},
            {C::kModelGroup, "Button", "Pricing Models", WS_VISIBLE | BS_GROUPBOX, 0, 296, 30, 150, 30},
            {C::kBlackScholes, "Button", "Black Scholes", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0,
             304, 43, 64, 10},
            {C::kBlack76, "Button", "Black76", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 376, 43, 60, 10},
            {C::kDetailsList, WC_LISTVIEW, "", list | WS_DISABLED | LVS_NOSORTHEADER, 0, 6, 66, 108, 150},
            {C::kResultList, WC_LISTVIEW, "", list | WS_TABSTOP | LVS_OWNERDATA, 0, 116, 66, 348, 150},
            {C::kStatus, "Static", "", label, 0, 6, 222, 458, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

// A text without a leading number gives 0. A lone "." passes the edit filter's limits and so
// counts as an entered 0.
double ValueOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A strike text in host price units; a value beyond 32 bits names no contract.
int32_t StrikeHostUnits(std::string text) {
    CUtility::ToImpliedDecimalText(text);
    // Parsed in 64 bits so that the range test sees the real size before the value is narrowed.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v > INT32_MAX || v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// Today's date text by the host clock.
std::string HostDayText(CUtility& util) {
    const int64_t now = GetSysTime().ComputeHostTime() - CUtility::kExchEpochOffset;
    char today[12] = {};
    if (now <= 0 || now > INT32_MAX || !util.ExchTimeToDateText(static_cast<int32_t>(now), today)) return "";
    return today;
}

// Digits with at most one point, within the integer and decimal digits.
bool WithinNumberLimits(const std::string& text, int integerDigits, int decimalDigits) {
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find('.', point + 1) != std::string::npos) return false;
    for (char c : text)
        if (c != '.' && !CUtility::IsDigit(c)) return false;
    const size_t integers = point == std::string::npos ? text.size() : point;
    const size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    return integers <= static_cast<size_t>(integerDigits) && decimals <= static_cast<size_t>(decimalDigits);
}

bool IsAll(const std::string& type) { return strcasecmp(type.c_str(), "ALL") == 0; }

}  // namespace

// The comma expression registers the template before the base class receives its id.
COptionsCalc::COptionsCalc() : CPropPageTemplate((RegisterTemplate(), IDD)) {}

COptionsCalc::~COptionsCalc() = default;

// One object for all pages. PrefillFromContract writes it last, and LoadMarketData reads it to
// find the future.
CONTRACT_SELECTION& COptionsCalc::StoredSelection() {
    static CONTRACT_SELECTION stored{};
    return stored;
}

// Null without a session, so callers test the result before use.
CKorvexDB* COptionsCalc::Db() const {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

void COptionsCalc::DoDataExchange(CDataExchange* dx) {
    CPropPageTemplate::DoDataExchange(dx);
    // The exchange can run more than once; the handle tests keep a list from being attached a
    // second time.
    if (!m_ResultList.m_hWnd) DDX_Control(dx, kResultList, m_ResultList);
    if (!m_DetailsList.m_hWnd) DDX_Control(dx, kDetailsList, m_DetailsList);
}

BOOL COptionsCalc::OnInitDialog() {
    // The base call comes first because it runs the data exchange that attaches both lists; the
    // column calls below need their windows.
    CPropPageTemplate::OnInitDialog();
    for (UINT id : {kSeriesEdit, kMarketCombo})
        if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::ShowWindow(h, SW_HIDE);
    m_DetailsList.InsertColumn(0, "         Contract Details", LVCFMT_CENTER, kDetailsColumnWidth);
    if (CHeaderCtrl* header = m_DetailsList.GetHeaderCtrl()) header->EnableWindow(FALSE);
    // Dragging a header changes the display order alone. The subitem index stays the same, so
    // CellText still gets the right column.
    m_ResultList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    for (int c = 0; c < optcalc::kColumnCount; ++c)
        m_ResultList.InsertColumn(c, kResultColumns[c], LVCFMT_CENTER, kResultColumnWidth);
    SetHostTime();
    FillInstrumentCombo(kFillAbove1000);
    // The font is a member because WM_SETFONT does not hand over ownership: the lists go on
    // drawing with this handle, so it must outlive this method.
    m_ListFont.CreateFont(13, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, FF_SWISS, nullptr);
    for (CListCtrl* list : {&m_ResultList, &m_DetailsList})
        ::SendMessage(list->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_ListFont.GetSafeHandle()), TRUE);
    FillOptionTypeCombo(0);
    CheckDlgButton(static_cast<int>(kBlackScholes), BST_CHECKED);
    CheckDlgButton(static_cast<int>(kBlack76), BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kFuturePrice)), FALSE);
    // Black-Scholes is the starting model, so the future field begins disabled, with a zero text.
    SetText(kFuturePrice, "0.0000");
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kOptionTypeCombo), CB_SETCURSEL, 0, 0);
    return TRUE;
}

// ---- Controls -----------------------------------------------------------------

std::string COptionsCalc::Text(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return "";
    char buf[256] = {};
    ::GetWindowText(h, buf, sizeof buf);
    return buf;
}

void COptionsCalc::SetText(UINT id, const std::string& text) {
    if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::SetWindowText(h, text.c_str());
}

void COptionsCalc::SetStatus(const std::string& text) { SetText(kStatus, text); }

void COptionsCalc::SelectComboText(UINT id, const std::string& text) {
    // Starting at -1 searches the whole list for an exact match, ignoring case. Without a match
    // the present selection stays.
    const LRESULT i = ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
    if (i >= 0) ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// Black-Scholes is the fallback whenever the Black76 button is not checked, including when neither
// is.
optcalc::Model COptionsCalc::CheckedModel() const {
    return IsDlgButtonChecked(static_cast<int>(kBlack76)) == BST_CHECKED ? optcalc::kBlack76 : optcalc::kBlackScholes;
}

void COptionsCalc::SetHostTime() {
    char text[16] = {};
    // Before the clock's first tick its time is computed.
    const int64_t ticked = GetSysTime().GetHostTime();
    CUtility::TimeToTimeText(ticked > 0 ? ticked : GetSysTime().ComputeHostTime(), text);
    SetText(kTime, text);
}

// Emptying the field raises EN_CHANGE again and re-enters this handler. The empty text is within
// the limits, so the second pass changes nothing and the chain ends.
void COptionsCalc::OnChangeNumericEdit(UINT id, int integerDigits, int decimalDigits) {
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!h) return;
    CUtility::FilterNumericInput(h, integerDigits, decimalDigits);
    // The filter sees one typed character; a pasted text that is still no number within the limits goes.
    if (!WithinNumberLimits(Text(id), integerDigits, decimalDigits)) ::SetWindowText(h, "");
}
void COptionsCalc::OnChangeSpot() { OnChangeNumericEdit(kSpotPrice, kPriceDigits, kPriceDecimals); }
void COptionsCalc::OnChangePremium() { OnChangeNumericEdit(kPremium, kPriceDigits, kPriceDecimals); }
void COptionsCalc::OnChangeFuture() { OnChangeNumericEdit(kFuturePrice, kPriceDigits, kPriceDecimals); }
void COptionsCalc::OnChangeVolatility() { OnChangeNumericEdit(kVolatility, kRateDigits, kRateDecimals); }
void COptionsCalc::OnChangeInterestRate() { OnChangeNumericEdit(kInterestRate, kRateDigits, kRateDecimals); }

// An auto radio button has already switched when its click arrives, so Calculate sees the new
// model. Disabling a price field leaves its text in place, and ReadInputs still reads it.
void COptionsCalc::OnBlackScholes() {
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kSpotPrice)), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kFuturePrice)), FALSE);
    Calculate();
}

void COptionsCalc::OnBlack76() {
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kSpotPrice)), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kFuturePrice)), TRUE);
    Calculate();
}

void COptionsCalc::OnClose() {
    m_ListFont.DeleteObject();
    // The results go while the list windows still exist; destroying the sheet takes its child
    // windows with it.
    ClearResults();
    if (CPropertySheet* sheet = GetSheet(); sheet && sheet->m_hWnd) sheet->DestroyWindow();
}

// Rows and item count must fall together, since the virtual list asks for rows by count. Setting
// m_LastDetailedRow to -1 makes the next cache hint refill the details even if the top row is 0 as
// before.
void COptionsCalc::ClearResults() {
    m_Results.clear();
    if (m_ResultList.m_hWnd) m_ResultList.SetItemCount(0);
    if (m_DetailsList.m_hWnd) m_DetailsList.DeleteAllItems();
    m_LastDetailedRow = -1;
}

// ---- Filling the page -----------------------------------------------------------

int COptionsCalc::PrefillFromContract(const CONTRACT_SELECTION& selection) {
    for (UINT id : {kSpotPrice, kPremium, kVolatility, kInterestRate}) SetText(id, "");
    SetText(kSymbolEdit, FieldText(selection.symbol));
    SetText(kExpiryEdit, FieldText(selection.expiry_date));
    SetText(kStrikeEdit, FieldText(selection.strike_price));
    SetStatus("");
    SetText(kFuturePrice, "");
    ClearResults();
    SelectComboText(kOptionTypeCombo, FieldText(selection.option_type));
    SelectComboText(kInstrumentCombo, FieldText(selection.instrument_name));
    SetHostTime();
    InitContractFields();
    CAppSession* session = GetAppSession();
    std::string spot;
    if (session) session->GetUtility().GetUnderlyingPriceText(selection, spot);
    // Setting the text of a numeric edit raises its change handler too, so a price outside the
    // digit limits ends up as an empty field.
    SetText(kSpotPrice, spot);
    const double exchangeRate = session ? session->GetUtility().GetInterestRate() : 0;
    char rate[64];
    // A rate used earlier wins over the exchange's rate; 6.5 is shown as "6.50". The text then
    // counts as entered in the next calculation.
    std::snprintf(rate, sizeof rate, "%0.2f", m_RememberedRate > 0 ? m_RememberedRate : exchangeRate);
    SetText(kInterestRate, rate);
    std::string future = "0.0000";
    int32_t futureToken = 0, last = 0;
    if (session) session->GetUtility().GetFutureTokenForOption(selection, &futureToken);
    // Both reads must succeed, the token being non-zero and the call returning 0; otherwise the
    // field keeps "0.0000".
    if (futureToken != 0 && Db() && Db()->GetMarketInfoByMarket(futureToken, &last) == 0) {
        char text[64];
        FormatFloat(text, sizeof text, last / kPriceScale, 3, 4, 1);
        future = text;
    }
    SetText(kFuturePrice, future);
    StoredSelection() = selection;
    return 1;
}

// Clears the inputs but keeps m_RememberedRate and StoredSelection. The empty price fields make
// the next calculation turn to the database.
int COptionsCalc::ResetInputs() {
    for (UINT id : {kSpotPrice, kPremium, kVolatility, kFuturePrice}) SetText(id, "");
    CAppSession* session = GetAppSession();
    char rate[64];
    if (m_RememberedRate > 0)
        std::snprintf(rate, sizeof rate, "%0.2f", m_RememberedRate);
    else
        FormatFloat(rate, sizeof rate, session ? session->GetUtility().GetInterestRate() : 0, 3, 2, 1);
    SetText(kInterestRate, rate);
    for (UINT id : {kSymbolEdit, kExpiryEdit, kStrikeEdit}) SetText(id, "");
    SetStatus("");
    ClearResults();
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kOptionTypeCombo), CB_SETCURSEL, 0, 0);
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kInstrumentCombo), CB_SETCURSEL, 0, 0);
    SetHostTime();
    InitContractFields();
    return 1;
}

// ---- Calculate -------------------------------------------------------------------

void COptionsCalc::Calculate() {
    // A premium asks for the volatility and a volatility asks for the premium, so one must be left
    // open. The test runs before anything is cleared, and the rows of the last run stay listed.
    if (HasText(kPremium) && HasText(kVolatility)) {
        SetStatus("Both Premium and Volatility should not be entered");
        return;
    }
    // ReadInputs assigns these members just for filled fields, so the previous run's values must
    // be wiped first.
    m_Premium = m_InterestRate = m_Years = m_SearchYears = m_Future = 0;
    m_Strike = 0;
    // New results have not been saved, so SaveAs offers the default folder again.
    m_Saved = false;
    ClearResults();
    SetStatus("");
    if (!ValidateInputs()) return;
    ReadInputs();
    // A typed 0 is used for this run but does not replace the remembered rate.
    if (m_InterestRate != 0) m_RememberedRate = m_InterestRate;
    const std::string type = FieldText(m_Selection.option_type);
    // Strike, expiry and a definite type name a single contract, whose token ValidateInputs has
    // already looked up. With any of the three open, the database is searched for a set.
    const bool one = HasText(kStrikeEdit) && HasText(kExpiryEdit) && type != "ALL";
    if (one) {
        // Pricing comes before the row because LoadMarketData fills m_Strike from the contract.
        PriceContract(type);
        AddResultRow(FieldText(m_Selection.instrument_name), FieldText(m_Selection.symbol),
                     FieldText(m_Selection.expiry_date), m_Strike, type);
        m_LastDetailedRow = -1;
    } else {
        CKorvexDB* db = Db();
        CONTRACT_DESC key{};
        localdb::SetText(key.instrument_name, FieldText(m_Selection.instrument_name));
        localdb::SetText(key.symbol, FieldText(m_Selection.symbol));
        localdb::SetText(key.series, "XX");
        // The two flags tell the search whether the key's expiry and strike count; without a text
        // the key field stays zero.
        const bool expiryGiven = HasText(kExpiryEdit), strikeGiven = HasText(kStrikeEdit);
        if (expiryGiven) key.expiry_date = CUtility::ExpiryTextToExchTime(FieldText(m_Selection.expiry_date).c_str());
        if (strikeGiven) key.strike_price = StrikeHostUnits(Text(kStrikeEdit));
        // "ALL" fills the type's three bytes: the key's match on any type reads all three.
        std::memcpy(key.option_type, type.c_str(), std::min(type.size(), sizeof key.option_type));
        SecurityList contracts;
        if (!db || db->GetMultipleSecByKey(key, contracts, expiryGiven, strikeGiven) != 0 || contracts.empty()) {
            SetStatus(platform::StringText(kTextNoContractsForSymbol));
            if (CWnd* symbol = GetDlgItem(static_cast<int>(kSymbolEdit))) symbol->SetFocus();
            return;
        }
        CAppSession* session = GetAppSession();
        // Typed values apply to the whole set: one premium or volatility serves each contract.
        // What was left empty is looked up again per contract, apart from a positive interest
        // rate, which carries over from the first.
        for (const auto& c : contracts) {
            char expiry[12] = {};
            if (session) session->GetUtility().ExchTimeToDateText(c->expiry_date, expiry);
            localdb::SetText(m_Selection.expiry_date, expiry);
            // LoadMarketData reads the contract by this token, so it has to change before
            // PriceContract runs.
            m_ContractToken = c->token;
            // Under "ALL" the contract's own type decides whether it is priced as a call or a put.
            const std::string own = FieldText(c->option_type);
            PriceContract(own);
            AddResultRow(localdb::TrimmedField(c->instrument_name), localdb::TrimmedField(c->symbol), expiry, m_Strike,
                         own);
            m_LastDetailedRow = -1;
        }
    }
    // The first visible row is selected and described in the status line, and the list takes the
    // focus so that the arrow keys work at once.
    const int top = m_ResultList.GetTopIndex();
    if (top >= 0 && top < static_cast<int>(m_Results.size())) {
        m_ResultList.SetItemState(top, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_ResultList.SetFocus();
        ShowSelectedContract(top);
    }
}

// Tests the symbol first, as any search needs one. A fully named contract is also looked up, which
// sets m_ContractToken as a side effect; a set is left to the search in Calculate.
bool COptionsCalc::ValidateInputs() {
    if (!HasText(kSymbolEdit)) {
        SetStatus(platform::StringText(kTextOptCalcSymbolRequired));
        if (CWnd* symbol = GetDlgItem(static_cast<int>(kSymbolEdit))) symbol->SetFocus();
        return false;
    }
    char typeText[16] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(kOptionTypeCombo), typeText, sizeof typeText);
    if (HasText(kExpiryEdit) && HasText(kStrikeEdit) && !IsAll(typeText)) {
        switch (LookupContract()) {
            case kLookupNotValid: SetStatus("Not a valid contract"); return false;
            case kLookupSuspended: SetStatus(platform::StringText(kTextOptCalcSuspended)); return false;
            default: break;
        }
    }
    return true;
}

int COptionsCalc::LookupContract() {
    CKorvexDB* db = Db();
    if (!db) return kLookupNotValid;
    // The count given to GetDlgItemText includes the terminator: 7 allows six characters of the
    // instrument, and 3 allows two of the type, enough for "CE".
    char instrument[8] = {}, typeText[8] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(kInstrumentCombo), instrument, 7);
    ::GetDlgItemText(m_hWnd, static_cast<int>(kOptionTypeCombo), typeText, 3);
    CONTRACT_DESC key{};
    localdb::SetText(key.instrument_name, instrument);
    localdb::SetText(key.symbol, Text(kSymbolEdit).substr(0, 10));
    localdb::SetText(key.series, "XX");
    key.expiry_date = CUtility::AddExpiryTimeOfDay(
        CUtility::DateTimeTextToExchTime(nullptr, Text(kExpiryEdit).c_str(), nullptr, nullptr));
    key.strike_price = StrikeHostUnits(Text(kStrikeEdit));
    localdb::SetText(key.option_type, typeText);
    key.ca_level = 0;
    ldb_security_info contract{};
    if (db->LDBReadContract(key, &contract) != 0) return kLookupNotValid;
    // An asset line is no option contract: pricing it would price the previous one.
    if (contract.token < kFirstOptionToken) return kLookupNotValid;
    // A refused contract returns before the token is stored, so m_ContractToken keeps its former
    // value.
    if (contract.market_state[1].status == kSuspended) return kLookupSuspended;
    m_ContractToken = contract.token;
    return kLookupFound;
}

void COptionsCalc::ReadInputs() {
    m_Selection = CONTRACT_SELECTION{};
    localdb::SetText(m_Selection.book_type, "N");
    // The type is read here with a count of 4, one more than in LookupContract, so that "ALL"
    // arrives whole.
    char instrument[8] = {}, typeText[8] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(kInstrumentCombo), instrument, 7);
    ::GetDlgItemText(m_hWnd, static_cast<int>(kOptionTypeCombo), typeText, 4);
    localdb::SetText(m_Selection.instrument_name, instrument);
    localdb::SetText(m_Selection.symbol, Text(kSymbolEdit).substr(0, 10));
    // Two bytes are copied at a fixed offset without a terminator; the fresh, zeroed selection
    // supplies what follows them.
    std::memcpy(m_Selection.extra + 11, "XX", 2);
    localdb::SetText(m_Selection.expiry_date, Text(kExpiryEdit).substr(0, 11));
    localdb::SetText(m_Selection.strike_price, Text(kStrikeEdit).substr(0, 11));
    localdb::SetText(m_Selection.option_type, typeText);
    // Spot and volatility are set to 0 here when empty, while future, premium and rate rely on
    // Calculate having zeroed them.
    if (HasText(kSpotPrice)) m_Spot = ValueOf(Text(kSpotPrice));
    else m_Spot = 0;
    if (HasText(kFuturePrice)) m_Future = ValueOf(Text(kFuturePrice));
    if (HasText(kPremium)) m_Premium = ValueOf(Text(kPremium));
    if (HasText(kInterestRate)) m_InterestRate = ValueOf(Text(kInterestRate));
    // Percent becomes a fraction: "12.50" gives 0.125. The interest rate stays in percent until
    // PriceContract divides it.
    m_Sigma = HasText(kVolatility) ? ValueOf(Text(kVolatility)) / 100 : 0;
}

// Brings the stored rate to the percent unit of m_InterestRate: 650 becomes 6.5. Without a
// database the foreign rate is 0.
double COptionsCalc::LoadAssetRates(int32_t assetToken) {
    CKorvexDB* db = Db();
    return db ? localdb::EffectiveForeignRate(*db, assetToken) / 100.0 : 0;
}

// Fills the working members for the contract in m_ContractToken. A typed value wins over the
// database throughout.
void COptionsCalc::LoadMarketData() {
    CKorvexDB* db = Db();
    CAppSession* session = GetAppSession();
    if (!db || !session) return;
    CUtility& util = session->GetUtility();
    ldb_security_info contract{};
    if (db->GetSecurityInfoByToken(m_ContractToken, &contract) != 0) return;
    char expiry[12] = {};
    util.ExchTimeToDateText(contract.expiry_date, expiry);
    // Whole days from the host clock's day to the expiry day.
    const std::string today = HostDayText(util);
    // Both ends pass through a date text, which drops the time of day before they are subtracted.
    const int32_t from = CUtility::DateTimeTextToExchTime(nullptr, today.c_str(), nullptr, nullptr);
    const int32_t to = CUtility::DateTimeTextToExchTime(nullptr, expiry, nullptr, nullptr);
    // The integer division comes before the division by 365: 2592000 seconds are 30 days, or about
    // 0.0822 years. A negative result from either conversion gives 0.
    m_Years = from < 0 || to < 0 ? 0 : static_cast<double>((static_cast<int64_t>(to) - from) / kSecondsPerDay) / 365;
    // On the expiry day m_Years is 0, and a premium then says nothing about volatility; the search
    // gets one day instead. The Greeks still use m_Years.
    m_SearchYears = m_Years == 0 ? kOneDay : m_Years;
    const int32_t asset = contract.asset_token;
    m_ForeignRate = LoadAssetRates(asset);
    // Any text counts as entered, "0.0000" included, so the market's future is used just for an
    // empty field.
    if (!HasText(kFuturePrice)) {
        int32_t futureToken = 0, last = 0;
        util.GetFutureTokenForOption(StoredSelection(), &futureToken);
        if (futureToken != 0 && db->GetMarketInfoByMarket(futureToken, &last) == 0) m_Future = last / kPriceScale;
    }
    if (!HasText(kSpotPrice)) {
        ldb_asset_info a{};
        if (asset >= kFirstAssetToken && asset <= kLastAssetToken + 1 && db->GetAssetPrices(asset, &a) == 0)
            m_Spot = a.deal_price / kPriceScale;
        if (asset > kLastAssetToken || asset < kFirstAssetToken) {
            ldb_market_info m{};
            m_Spot = db->GetMarketInfo(asset, &m) == 0 ? m.last_traded_price / 100.0 : 0;
        }
    }
    m_Strike = contract.strike_price;
    // The first exchange rate fetched is remembered and later preferred. With nothing remembered,
    // 6.5 from the exchange sets both members to 6.5; with 7 remembered, the run uses 7.
    if (m_InterestRate <= 0 && !HasText(kInterestRate)) {
        m_InterestRate = util.GetInterestRate();
        if (m_RememberedRate == 0) m_RememberedRate = m_InterestRate;
        else m_InterestRate = m_RememberedRate;
    }
    // The traded price serves as the premium to search from. With a typed volatility no search
    // takes place, so the premium stays 0.
    if (!HasText(kPremium) && !HasText(kVolatility)) {
        ldb_market_info m{};
        m_Premium = db->GetMarketInfo(m_ContractToken, &m) == 0 ? m.last_traded_price / kPriceScale : 0;
    }
}

void COptionsCalc::PriceContract(const std::string& optionType) {
    LoadMarketData();
    // Both rates are in percent: 6.5 less 4.0 leaves 2.5, which becomes r = 0.025 below.
    m_NetRate = m_InterestRate - m_ForeignRate;
    COptionPricing* pricing = GetRuntimeFeatures().pricing;
    // Zeroed before the test for the pricing feature, so that without it the row shows zeros and
    // not the previous contract's figures.
    m_Delta = m_Gamma = m_Theta = m_Vega = m_Rho = m_ComputedPremium = 0;
    if (!pricing) return;
    const double k = m_Strike / kPriceScale, r = m_NetRate / 100;
    const bool black76 = CheckedModel() == optcalc::kBlack76;
    // An empty volatility field means m_Sigma must be searched from the premium; a typed one goes
    // straight to the model.
    if (!HasText(kVolatility)) {
        // "CA" is a call as "CE" is: searching it as a put would list a premium other than the one observed.
        const bool call = optionType == "CE" || optionType == "CA";
        if (black76)
            m_Sigma = call ? pricing->ImpliedVolCall3(m_Future, k, r, m_SearchYears, m_Premium)
                           : pricing->ImpliedVolPut3(m_Future, k, r, m_SearchYears, m_Premium);
        else
            m_Sigma = call ? pricing->ImpliedVolCall(m_Spot, k, r, m_SearchYears, m_Premium)
                           : pricing->ImpliedVolPut(m_Spot, k, r, m_SearchYears, m_Premium);
        // A search that yields no finite number counts as volatility 0, which keeps NaN or
        // infinity out of the model and the row.
        if (!std::isfinite(m_Sigma)) m_Sigma = 0;
    }
    // The models take the strike in host units, m_Strike, whereas the searches above take the
    // scaled k. Mixing the two would be wrong by a factor of ten million.
    if (black76)
        pricing->OptionGreeksBlack76(m_Sigma, r, m_Future, m_Strike, m_Years, optionType.c_str(), m_Delta, m_Gamma,
                                     m_Theta, m_Vega, m_Rho, m_ComputedPremium);
    else
        pricing->OptionGreeks(m_Sigma, r, m_Spot, m_Strike, m_Years, optionType.c_str(), m_Delta, m_Gamma, m_Theta,
                              m_Vega, m_Rho, m_ComputedPremium);
}

// Takes a snapshot of the working members, so it must run after PriceContract and before the next
// contract.
void COptionsCalc::AddResultRow(const std::string& instrument, const std::string& symbol, const std::string& expiry,
                                int32_t strike, const std::string& optionType) {
    optcalc::RowValues v;
    v.instrument = instrument;
    v.symbol = symbol;
    v.expiry = expiry;
    v.optionType = optionType;
    v.strike = strike;
    if (CAppSession* session = GetAppSession()) v.decimals = session->GetUtility().GetPriceDecimals(symbol);
    v.spot = m_Spot;
    v.future = m_Future;
    v.rememberedRate = m_RememberedRate;
    v.sigma = m_Sigma;
    v.premium = m_Premium;
    v.computedPremium = m_ComputedPremium;
    v.years = m_Years;
    v.delta = m_Delta;
    v.gamma = m_Gamma;
    v.theta = m_Theta;
    v.vega = m_Vega;
    v.rho = m_Rho;
    m_Results.push_back(optcalc::BuildRow(v));
    // The count is raised after the row is stored, so the list cannot ask for a row that is not
    // there yet.
    if (m_ResultList.m_hWnd) m_ResultList.SetItemCount(static_cast<int>(m_Results.size()));
}

// ---- The lists ---------------------------------------------------------------------

void COptionsCalc::OnGetDispInfoList(NMHDR* hdr, LRESULT* /*result*/) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
    LVITEM& item = info->item;
    // The notice can ask for other things than text, such as an image or state; those are left
    // alone.
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    if (item.iItem < 0 || item.iItem >= static_cast<int>(m_Results.size())) return;
    if (m_DisplayHook) m_DisplayHook(item.iItem, item.iSubItem);
    // The text is made at display time, so it follows the model button checked at that moment.
    const std::string text =
        optcalc::CellText(m_Results[static_cast<size_t>(item.iItem)], item.iSubItem, CheckedModel());
    // One place is kept for the terminator: with room for 5, "83.5000" is cut to "83.5".
    const size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    std::memcpy(item.pszText, text.data(), n);
    item.pszText[n] = '\0';
}

// The list sends this hint before it needs a range of rows, so it also arrives on scrolling. That
// keeps the details beside the rows in view; an unchanged top row needs no refill.
void COptionsCalc::OnOdCacheHintList(NMHDR* /*hdr*/, LRESULT* /*result*/) {
    if (m_Results.empty()) return;
    const int top = m_ResultList.GetTopIndex();
    if (top == m_LastDetailedRow) return;
    m_LastDetailedRow = top;
    m_DetailsList.DeleteAllItems();
    for (int i = 0; i < kDetailRows; ++i) {
        // With 10 results and top row 6, rows 6 to 9 are shown and the loop stops at 10. A
        // negative top row breaks off before the index is used.
        const size_t row = static_cast<size_t>(top + i);
        if (top < 0 || row >= m_Results.size()) break;
        m_DetailsList.InsertItem(i, optcalc::DetailText(m_Results[row]).c_str());
    }
}

void COptionsCalc::ShowSelectedContract(int row) {
    if (row < 0 || row >= static_cast<int>(m_Results.size())) return;
    SetStatus(optcalc::SelectedContractText(m_Results[static_cast<size_t>(row)], row,
                                            static_cast<int>(m_Results.size())));
}

void COptionsCalc::OnClickList(NMHDR* /*hdr*/, LRESULT* /*result*/) {
    // Starting at -1 includes row 0 in the search. A click that leaves nothing selected keeps the
    // status text.
    const int selected = m_ResultList.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0) ShowSelectedContract(selected);
}

void COptionsCalc::OnKeyDownList(NMHDR* hdr, LRESULT* /*result*/) {
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(hdr);
    // The key notice comes before the list moves its selection, so the row to describe is worked
    // out from the key and the present position. A negative answer means no row.
    const int row = optcalc::KeyTargetRow(key->wVKey, m_ResultList.GetNextItem(-1, LVNI_SELECTED),
                                          m_ResultList.GetTopIndex(), static_cast<int>(m_Results.size()));
    if (row >= 0) ShowSelectedContract(row);
}

// ---- The report ----------------------------------------------------------------------

void COptionsCalc::SaveAs() {
    // Declared outside the block below because the dialog keeps a bare pointer to its characters
    // until DoModal returns.
    std::string folder;
    CFileDialog dialog(FALSE, "txt",
                       CheckedModel() == optcalc::kBlack76 ? "Calculations_opt_Black76.txt"
                                                           : "Calculations_opt_Blackscholes.txt",
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, kReportFilter, this);
    // Until these results are saved, the dialog opens in the user's data folder, which is created
    // first so that it exists. After a save no folder is set.
    if (!m_Saved) {
        folder = CUtility::GetPath(kCurrencyMarket, kUserDataFolder);
        platform::CreateFolderTree(folder);
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
    }
    if (dialog.DoModal() != IDOK) return;
    // Mode "w" replaces an existing file; the dialog has already asked the user about that.
    platform::CrtFile* file = platform::FOpen(dialog.GetPathName(), "w");
    if (!file) {
        SetStatus(platform::StringText(kTextOptCalcFileError));
        return;
    }
    WriteReport(file);
    // Set after the report is written; a cancelled dialog or a file that did not open leaves it
    // false.
    m_Saved = true;
    platform::FClose(file);
}

void COptionsCalc::WriteReport(platform::CrtFile* file) {
    std::string date;
    if (CAppSession* session = GetAppSession()) date = HostDayText(session->GetUtility());
    // The time is the text standing in the page's time field, not the moment of saving. Without a
    // session the date is empty.
    const std::string report = optcalc::ReportText(m_Results, date, Text(kTime));
    platform::FWrite(report.data(), 1, report.size(), file);
}
