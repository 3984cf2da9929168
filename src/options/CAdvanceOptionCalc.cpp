// The advanced option calculator: its controls, the contract search and the
// taken selection, the working rates, the checks that make and remove result
// rows, the input strip, the repricing and the export.
#include "options/CAdvanceOptionCalc.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "options/SettingsText.h"
#include "options/TextIds.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/StringTable.h"
#include "platform/sys/WholeFile.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "runtime/HostUnits.h"
#include "ui/UiServices.h"

using advcalc::Model;
using advcalc::Mode;
using localdb::SetText;
using localdb::TrimmedField;

// Ticking a contract's check box arrives as LVN_ITEMCHANGED, so OnContractChanged is what makes
// and removes single result rows; the buttons reach the same helpers directly.
BEGIN_MESSAGE_MAP(CAdvanceOptionCalc, CDialogTemplate)
    ON_BN_CLICKED(kSearch, OnSearchClicked)
    ON_BN_CLICKED(kRefresh, OnRefreshClicked)
    ON_BN_CLICKED(kReset, OnResetClicked)
    ON_BN_CLICKED(kBlackScholes, OnBlackScholesClicked)
    ON_BN_CLICKED(kGarmanKohlhagen, OnGarmanKohlhagenClicked)
    ON_BN_CLICKED(kBlack76, OnBlack76Clicked)
    ON_BN_CLICKED(kSelectAll, OnSelectAllClicked)
    ON_BN_CLICKED(kClearAll, OnClearAllClicked)
    ON_BN_CLICKED(kModify, OnModifyClicked)
    ON_BN_CLICKED(kSave, OnSaveClicked)
    ON_BN_CLICKED(kFutureExpiry, OnFutureExpiryClicked)
    ON_BN_CLICKED(kSpotSource, OnSpotSourceClicked)
    ON_CBN_SELCHANGE(kFutureExpiryCombo, OnFutureExpiryChange)
    ON_CBN_SELCHANGE(CDialogTemplate::kInstrumentCombo, OnInstrumentSelChange)
    ON_EN_SETFOCUS(CDialogTemplate::kStrikeEdit, OnPriceEditFocus)
    ON_EN_SETFOCUS(kSpotPrice, OnPriceEditFocus)
    ON_EN_SETFOCUS(kFuturePrice, OnPriceEditFocus)
    ON_EN_SETFOCUS(kForeignRate, OnRateEditFocus)
    ON_EN_SETFOCUS(kDomesticRate, OnRateEditFocus)
    ON_NOTIFY(LVN_ITEMCHANGED, kContracts, OnContractChanged)
    ON_NOTIFY(LVN_KEYDOWN, kContracts, OnContractKeyDown)
    ON_MESSAGE(WM_ADVCALC_REOPEN, OnReopen)
END_MESSAGE_MAP()

namespace {

// Database prices are integers in this unit: 12500000 shows as 1.25. A signed 32-bit price
// therefore ends at 214.7483647.
constexpr double kHostUnit = 10000000.0;
constexpr int kPriceIntegers = 3;
// Serves both as the number of digits before and after the point in the rate edits and as the
// scale of the working rates when they are read or shown.
constexpr int kRateDigits = 2;
constexpr int kVolatilityDecimals = 4;
constexpr int kDateLength = 9;        // DDMMMYYYY
constexpr int kValuationLimit = 11;
// Tokens from 1 up to this one are left out of the contract search.
constexpr int32_t kLastAssetToken = 1000;
// Stands in a lookup key for a series that is not given, and for the option type when the key asks
// for a future.
constexpr char kAnySeries[] = "XX";

struct Column {
    const char* title;
    int width;
};
// Titles are the lists' own words; the contracts' first column holds the check box.
constexpr Column kContractColumns[CAdvanceOptionCalc::kContractColumnCount] = {
    {"", 20}, {"Instrument", 65}, {"Symbol", 60}, {"Expiry", 75}, {"Strike Price", 70}, {"Option Type", 70},
    {"Premium", 65}, {"Implied Volatility", 65},
};
// The order must match the column indexes of advcalc, because cells are written and read back by
// index. The titles also become the header line of the exported file.
constexpr Column kResultColumns[advcalc::kResultColumnCount] = {
    {"Symbol", 57}, {"Expiry", 73}, {"Strike Price", 63}, {"Option Type", 33}, {"Spot Price", 64},
    {"Premium", 63}, {"Implied Volatility", 60}, {"Delta", 62}, {"Gamma", 62}, {"Theta", 62},
    {"Vega", 62}, {"Rho", 62}, {"Valuation Date", 70}, {"Foreign Int Rate", 70}, {"Domestic Int Rate", 70},
    {"Calculated", 70}, {"Future Price", 70},
};

CAppSession* Session() { return GetAppSession(); }

std::string Cut(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 127 can be.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A typed price in host units, 0 when it does not fit.
int32_t HostPrice(const std::string& text) {
    // The conversion is done in 64 bits so that a price too large for the 32-bit fields is noticed
    // here and not wrapped into a wrong one.
    const int64_t v = runtime::HostUnits(text);
    return v > INT32_MAX || v < INT32_MIN ? 0 : static_cast<int32_t>(v);
}

// A date text at the day's expiry time; -1 for a text that is no date.
int32_t ExpiryTime(const std::string& text) {
    // The length is checked before the text is normalised. The time of day is added last, so the
    // result can be used directly as the expiry_date of a lookup key; the -1 of a bad date is
    // passed on without it.
    char date[16] = {};
    if (text.size() > 11 || !CUtility::NormaliseDateText(text.c_str(), date, 1)) return -1;
    const int32_t day = CUtility::DateTimeTextToExchTime(nullptr, date, nullptr, nullptr);
    return day == -1 ? -1 : CUtility::AddExpiryTimeOfDay(day);
}

// "OPT..." becomes "FUT...".
std::string FuturesInstrument(const std::string& option) {
    // The prefix is matched without regard to case and the rest is kept, so OPTCUR gives FUTCUR. A
    // name with another prefix comes back unchanged.
    if (strncasecmp(option.c_str(), "OPT", 3) == 0) return "FUT" + option.substr(3);
    return option;
}

// May be null; PriceResultRow checks it and then leaves the row as it is.
COptionPricing* Pricing() { return GetRuntimeFeatures().pricing; }

// Today's date text by the host clock (the exchange's time the terminal keeps).
std::string TodayText() {
    char text[16] = {};
    // The host clock is moved to the exchange epoch and used when it fits a positive 32-bit time.
    // Otherwise the session's utility supplies the text, and without a session the result is
    // empty.
    const int64_t host = GetSysTime().ComputeHostTime() - CUtility::kExchEpochOffset;
    if (host > 0 && host <= INT32_MAX) {
        CUtility::ExchTimeToDateTimeText(static_cast<int32_t>(host), text, nullptr);
    } else if (CAppSession* s = Session()) {
        s->GetUtility().ExchTimeToDateText(0, text);
    }
    return text;
}

}  // namespace

// ---- The window ------------------------------------------------------------------------------------------

void CAdvanceOptionCalc::RegisterTemplate() {
    // The constructor calls this for each new dialog, but the template has to be registered a
    // single time for the process, which call_once ensures from whichever thread comes first.
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::StringText;
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = StringText(kTextAdvCalcCaption);
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
        t.cx = 600;
        t.cy = 330;
        const DWORD group = WS_VISIBLE | BS_GROUPBOX;
        const DWORD radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
        // WS_GROUP on the first radio opens a group, and the edit that follows the radios closes
        // it with its own WS_GROUP. Without these the three models and the two price sources would
        // form one group, and picking a source would clear the model.
        const DWORD first = radio | WS_GROUP | WS_TABSTOP;
        const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const DWORD push = WS_VISIBLE | WS_TABSTOP;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        // The contracts list adds LVS_SINGLESEL to this, so F4 has at most one row to edit, while
        // the results list allows several rows to be selected.
        const DWORD report = WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
        t.items = {
            {0xFFFF, "Button", StringText(kTextAdvCalcModelGroup), group, 0, 7, 4, 92, 52},
            {kBlackScholes, "Button", StringText(kTextAdvCalcBlackScholes), first, 0, 13, 15, 80, 10},
            {kGarmanKohlhagen, "Button", StringText(kTextAdvCalcGarmanKohlhagen), radio, 0, 13, 28, 80, 10},
            {kBlack76, "Button", StringText(kTextAdvCalcBlack76), radio, 0, 13, 41, 80, 10},
            {0xFFFF, "Static", StringText(kTextAdvCalcValuationDate), label, 0, 108, 8, 80, 8},
            {kValuationDate, "Edit", "", edit | WS_GROUP | ES_UPPERCASE, 0, 192, 6, 56, 12},
            {kReset, "Button", StringText(kTextAdvCalcReset), push, 0, 254, 5, 40, 14},
            {0xFFFF, "Static", StringText(kTextAdvCalcForeignRate), label, 0, 108, 24, 80, 8},
            {kForeignRate, "Edit", "", edit, 0, 192, 22, 36, 12},
            {0xFFFF, "Static", StringText(kTextAdvCalcDomesticRate), label, 0, 108, 40, 80, 8},
            {kDomesticRate, "Edit", "", edit, 0, 192, 38, 36, 12},
            {0xFFFF, "Button", "", group, 0, 302, 4, 220, 52},
            {kFutureExpiry, "Button", StringText(kTextAdvCalcFutureExpiry), first, 0, 308, 14, 62, 10},
            {kFutureExpiryCombo, "ComboBox", "", list, 0, 374, 12, 64, 80},
            {kSpotSource, "Button", StringText(kTextAdvCalcSpotPrice), radio, 0, 308, 27, 62, 10},
            {kSpotPrice, "Edit", "", edit | WS_GROUP, 0, 374, 26, 64, 12},
            {kFutureLabel, "Static", StringText(kTextAdvCalcFuturePrice), label, 0, 308, 42, 62, 8},
            {kFuturePrice, "Edit", "", edit, 0, 374, 40, 64, 12},
            {kRefresh, "Button", StringText(kTextAdvCalcRefresh), push, 0, 446, 25, 50, 14},
            {0xFFFF, "Static", StringText(kTextAdvCalcInstrument), label, 0, 7, 62, 60, 8},
            {kInstrumentCombo, "ComboBox", "", list | WS_GROUP, 0, 7, 72, 60, 90},
            {0xFFFF, "Static", StringText(kTextAdvCalcSymbol), label, 0, 72, 62, 60, 8},
            {kSymbolEdit, "Edit", "", edit | ES_UPPERCASE, 0, 72, 72, 60, 12},
            {0xFFFF, "Static", StringText(kTextAdvCalcExpiryDate), label, 0, 137, 62, 60, 8},
            {kExpiryEdit, "Edit", "", edit | ES_UPPERCASE, 0, 137, 72, 60, 12},
            {0xFFFF, "Static", StringText(kTextAdvCalcStrikePrice), label, 0, 202, 62, 60, 8},
            {kStrikeEdit, "Edit", "", edit, 0, 202, 72, 60, 12},
            {0xFFFF, "Static", StringText(kTextAdvCalcOptionType), label, 0, 267, 62, 50, 8},
            {kOptionTypeCombo, "ComboBox", "", list, 0, 267, 72, 50, 60},
            {kSearch, "Button", StringText(kTextAdvCalcSearch), push, 0, 324, 71, 50, 14},
            {0xFFFF, "Button", StringText(kTextAdvCalcContractsGroup), group, 0, 7, 90, 586, 96},
            {kContracts, WC_LISTVIEW, "", report | LVS_SINGLESEL, 0, 13, 101, 510, 80},
            {kSelectAll, "Button", StringText(kTextAdvCalcSelectAll), push, 0, 532, 101, 54, 14},
            {kClearAll, "Button", StringText(kTextAdvCalcClearAll), push, 0, 532, 119, 54, 14},
            {kModify, "Button", StringText(kTextAdvCalcModify), push, 0, 532, 137, 54, 14},
            {0xFFFF, "Button", StringText(kTextAdvCalcResultsGroup), group, 0, 7, 190, 586, 114},
            {kResults, WC_LISTVIEW, "", report, 0, 13, 201, 574, 98},
            {kRecalculate, "Button", StringText(kTextAdvCalcRecalculate), push | BS_DEFPUSHBUTTON, 0, 423, 310, 54,
             14},
            {kSave, "Button", StringText(kTextAdvCalcSave), push, 0, 481, 310, 54, 14},
            {kExit, "Button", StringText(kTextAdvCalcExit), push, 0, 539, 310, 54, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CAdvanceOptionCalc::CAdvanceOptionCalc()
    : CDialogTemplate(IDD, nullptr),
      m_Strike(CGEdit::kPrice, FALSE, -1),
      m_Spot(CGEdit::kPrice, FALSE, -1),
      m_Future(CGEdit::kPrice, FALSE, -1),
      m_Foreign(CGEdit::kPrice, FALSE, -1),
      m_Domestic(CGEdit::kPrice, FALSE, -1),
      m_Valuation(CGEdit::kDate, FALSE, -1),
      m_Input(this) {
    // Create looks the template up by IDD, so it must be registered before a caller can get from
    // the constructor to Create.
    RegisterTemplate();
}

CAdvanceOptionCalc::~CAdvanceOptionCalc() {
    // The slot is cleared only while it still names this object; a dialog whose window failed
    // before it registered must not wipe the entry of another one.
    if (CAppSession* s = Session(); s && s->GetObjectEntry(kObjectSlot).window == this)
        s->SetObjectEntry(kObjectSlot, OBJECT_TABLE_ENTRY{});
}

CAdvanceOptionCalc* CAdvanceOptionCalc::GetOpen() {
    CAppSession* s = Session();
    // The cast gives null both for an empty slot and for a window of another class, so callers
    // have one case to test.
    return s ? dynamic_cast<CAdvanceOptionCalc*>(s->GetObjectEntry(kObjectSlot).window) : nullptr;
}

CAdvanceOptionCalc* CAdvanceOptionCalc::Open() {
    CAdvanceOptionCalc* dialog = GetOpen();
    if (dialog && dialog->GetSafeHwnd()) {
        // Posted and not sent: the reopening runs later from the message loop, outside the call
        // that asked for it. The caller thus gets the dialog back before its lists have changed.
        dialog->PostMessage(WM_ADVCALC_REOPEN, 0, 0);
    } else {
        dialog = new CAdvanceOptionCalc;
        // A failed window deletes its object (PostNcDestroy).
        if (!dialog->Create(IDD, nullptr)) return nullptr;
    }
    dialog->ShowWindow(SW_SHOWNORMAL);
    return dialog;
}

void CAdvanceOptionCalc::DoDataExchange(CDataExchange* dx) {
    // The edits are attached to their controls here. The two lists are not; OnInitDialog
    // subclasses them itself.
    CDialogTemplate::DoDataExchange(dx);
    DDX_Control(dx, kStrikeEdit, m_Strike);
    DDX_Control(dx, kSpotPrice, m_Spot);
    DDX_Control(dx, kFuturePrice, m_Future);
    DDX_Control(dx, kForeignRate, m_Foreign);
    DDX_Control(dx, kDomesticRate, m_Domestic);
    DDX_Control(dx, kValuationDate, m_Valuation);
}

BOOL CAdvanceOptionCalc::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    if (CAppSession* s = Session()) {
        // From here on GetOpen finds this dialog, and a second Open reuses it instead of creating
        // another.
        OBJECT_TABLE_ENTRY entry{};
        entry.object = this;
        entry.window = this;
        entry.thread_id = ::GetCurrentThreadId();
        s->SetObjectEntry(kObjectSlot, entry);
    }
    // The instrument and option type combos must be filled before TakeSelection below, which looks
    // the selected contract's texts up in them.
    FillInstrumentCombo(kFillAbove1000, TRUE);
    OnInstrumentSelChange();
    SendDlgItemMessage(kSymbolEdit, EM_LIMITTEXT, kSymbolLimit);

    m_Contracts.SubclassDlgItem(kContracts, this);
    // LVS_EX_CHECKBOXES keeps each box as the row's state image, which IsChecked and SetChecked
    // work on.
    m_Contracts.SetExtendedStyle(m_Contracts.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                                 LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    for (int c = 0; c < kContractColumnCount; ++c)
        m_Contracts.InsertColumn(c, kContractColumns[c].title, LVCFMT_LEFT, kContractColumns[c].width);
    m_Results.SubclassDlgItem(kResults, this);
    m_Results.SetExtendedStyle(m_Results.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                               LVS_EX_GRIDLINES);
    for (int c = 0; c < advcalc::kResultColumnCount; ++c)
        m_Results.InsertColumn(c, kResultColumns[c].title, LVCFMT_LEFT, kResultColumns[c].width);

    // The future expiries later than today.
    const int32_t today = CUtility::DateTimeTextToExchTime(nullptr, TodayText().c_str(), nullptr, nullptr);
    for (double date : ui::Services().GetExpiryDates()) {
        const std::string text = CGEdit::DateText(CGEdit::DateFromOle(date));
        const int32_t day = CUtility::DateTimeTextToExchTime(nullptr, text.c_str(), nullptr, nullptr);
        if (day != -1 && day > today)
            SendDlgItemMessage(kFutureExpiryCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // With no expiry in the list this selects nothing and the index stays -1. OnRefresh then does
    // nothing while the future expiry radio is checked, and ShowUnderlyingPrice falls back to the
    // asset's own price.
    SendDlgItemMessage(kFutureExpiryCombo, CB_SETCURSEL, 0, 0);

    ::CheckDlgButton(m_hWnd, kBlackScholes, BST_CHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, kFuturePrice), FALSE);
    ::CheckDlgButton(m_hWnd, kFutureExpiry, BST_CHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, kFutureExpiryCombo), TRUE);

    // This comes after the radios are checked and the expiry is chosen, because the prices and
    // rates it loads depend on both. It ticks no contract, so the valuation date may still be
    // empty here.
    TakeSelection();

    // Text limits hold back typing, not text set by the program, so they can follow the texts that
    // TakeSelection has already put into the edits.
    m_Strike.SetLimitText(kPriceLimit);
    m_Spot.SetLimitText(kPriceLimit);
    m_Future.SetLimitText(kPriceLimit);
    m_Foreign.SetLimitText(kRateLimit);
    m_Domestic.SetLimitText(kRateLimit);
    for (CGEdit* e : {&m_Strike, &m_Spot, &m_Future, &m_Foreign, &m_Domestic}) e->EnablePaste(FALSE);
    m_Valuation.SetLimitText(kValuationLimit);
    SetDlgItemText(kValuationDate, TodayText().c_str());
    // FALSE keeps the dialog manager from moving the focus to the first control, which would undo
    // a focus that TakeSelection has set.
    return FALSE;
}

// ---- Helpers ---------------------------------------------------------------------------------------------

CKorvexDB* CAdvanceOptionCalc::Db() const {
    // Null without a session, so callers test the pointer before they use it.
    CAppSession* s = Session();
    return s ? s->m_pDatabase : nullptr;
}

std::string CAdvanceOptionCalc::Text(UINT id, size_t limit) const {
    // The control's text is first cut to the buffer, at most 127 characters, and then to the
    // caller's limit. A missing control or an empty one gives an empty string.
    char text[128] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return Cut(text, limit);
}

bool CAdvanceOptionCalc::Checked(UINT id) const {
    return ::IsDlgButtonChecked(m_hWnd, static_cast<int>(id)) == BST_CHECKED;
}

void CAdvanceOptionCalc::Tell(int textId, UINT focus) {
    ::MessageBox(m_hWnd, platform::StringText(textId), nullptr, MB_OK);
    // The focus moves after the message box has closed, since the box gives it back to the window
    // it came from. A focus of 0 leaves it there.
    if (focus) ::SetFocus(::GetDlgItem(m_hWnd, static_cast<int>(focus)));
}

int CAdvanceOptionCalc::SymbolDecimals(const std::string& symbol) const {
    CAppSession* s = Session();
    return s ? s->GetUtility().GetPriceDecimals(symbol) : CUtility::kUnknownDecimals;
}

Model CAdvanceOptionCalc::CheckedModel() const {
    if (Checked(kBlackScholes)) return Model::kBlackScholes;
    if (Checked(kGarmanKohlhagen)) return Model::kGarmanKohlhagen;
    // The last model needs no test of its own: when neither of the other radios is checked, this
    // is the answer.
    return Model::kBlack76;
}

std::string CAdvanceOptionCalc::WorkingVolatilityText() const {
    return options::ScaledText(m_Rates.volatility, kVolatilityDecimals);
}

bool CAdvanceOptionCalc::IsChecked(int row) const {
    // Bits 12 to 15 of the item state hold the index of the state image, 1 for an empty box and 2
    // for a ticked one. A ticked row has 0x2000, which shifts down to 2.
    return ((m_Contracts.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) & 0xF) == 2;
}

void CAdvanceOptionCalc::SetChecked(int row, bool on) {
    // The list answers this with LVN_ITEMCHANGED before the call returns, so OnContractChanged
    // runs inside it. Callers set m_bChecking around the call to keep that handler out.
    m_Contracts.SetItemState(row, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
}

std::vector<std::vector<std::string>> CAdvanceOptionCalc::Rows(const CListCtrl& list, int columns) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) row.push_back(list.GetItemText(r, c));
        rows.push_back(row);
    }
    return rows;
}

// ---- Control states --------------------------------------------------------------------------------------

void CAdvanceOptionCalc::OnInstrumentSelChange() {
    // Emptied first, because this runs again on each change of instrument and would otherwise add
    // the types a second time. The choice goes back to ALL.
    SendDlgItemMessage(kOptionTypeCombo, CB_RESETCONTENT, 0, 0);
    for (const char* type : {"ALL", "CE", "PE"})
        SendDlgItemMessage(kOptionTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    SendDlgItemMessage(kOptionTypeCombo, CB_SETCURSEL, 0, 0);
}

void CAdvanceOptionCalc::OnPriceEditFocus() {
    // Read on focus and not when the symbol changes: the symbol may have been typed since, and its
    // decimals decide what the three price edits accept.
    const int decimals = SymbolDecimals(Text(kSymbolEdit, kSymbolLimit));
    for (CGEdit* e : {&m_Strike, &m_Spot, &m_Future}) e->SetPrecision(kPriceIntegers, decimals);
}

void CAdvanceOptionCalc::OnRateEditFocus() {
    m_Foreign.SetPrecision(kRateDigits, kRateDigits);
    m_Domestic.SetPrecision(kRateDigits, kRateDigits);
}

void CAdvanceOptionCalc::OnFutureExpiryClicked() {
    ::EnableWindow(::GetDlgItem(m_hWnd, kFutureExpiryCombo), TRUE);
    // If the spot radio was checked before, its handler has cleared the combo's choice. OnRefresh
    // then returns without a change, and the price follows once the user picks an expiry.
    OnRefresh();
}

void CAdvanceOptionCalc::OnSpotSourceClicked() {
    // Clearing the choice as well as disabling the combo means that no old expiry comes back into
    // use when the other radio is clicked again.
    SendDlgItemMessage(kFutureExpiryCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, kFutureExpiryCombo), FALSE);
    OnRefresh();
}

// ---- Working rates ---------------------------------------------------------------------------------------

void CAdvanceOptionCalc::LoadDomesticRate() {
    // Without a database the working rate keeps its previous value; LoadAssetRates behaves the
    // same way.
    if (CKorvexDB* db = Db()) m_Rates.domestic = localdb::EffectiveDomesticRate(*db);
}

void CAdvanceOptionCalc::LoadAssetRates(int32_t assetToken) {
    CKorvexDB* db = Db();
    if (!db) return;
    m_Rates.volatility = localdb::EffectiveVolatility(*db, assetToken);
    m_Rates.foreign = localdb::EffectiveForeignRate(*db, assetToken);
}

void CAdvanceOptionCalc::ReadRateEdits() {
    // An empty or zero edit leaves the working rate as it is.
    if (const int32_t d = options::ScaledValue(Text(kDomesticRate), kRateDigits)) m_Rates.domestic = d;
    if (const int32_t f = options::ScaledValue(Text(kForeignRate), kRateDigits)) m_Rates.foreign = f;
}

// Sets the working rates from the database and the edits, where the later source wins. Say the
// stored foreign rate is 3.00 and the edit has 4.50: a tick of a contract works with 4.50, a
// repricing with 3.00. The domestic edit wins in both orders, since LoadAssetRates does not touch
// that rate. The result is false for an unknown or empty symbol, though the domestic rate and the
// edits have been taken by then.
bool CAdvanceOptionCalc::LoadRates(const std::string& symbol, bool repricing) {
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    const bool known = db && !symbol.empty() && db->GetAssetByName(symbol.c_str(), &asset) == 0;
    LoadDomesticRate();
    if (repricing) {
        ReadRateEdits();
        if (known) LoadAssetRates(asset.asset_token);
    } else {
        if (known) LoadAssetRates(asset.asset_token);
        ReadRateEdits();
    }
    return known;
}

void CAdvanceOptionCalc::ShowEmptyRates() {
    // A rate the user has typed stays; a search fills in just the edits that are empty.
    if (Text(kDomesticRate).empty())
        SetDlgItemText(kDomesticRate, options::ScaledText(m_Rates.domestic, kRateDigits).c_str());
    // The foreign edit is filled for this model alone, because OnModelClicked blanks and disables
    // it for the other two.
    if (Checked(kGarmanKohlhagen) && Text(kForeignRate).empty())
        SetDlgItemText(kForeignRate, options::ScaledText(m_Rates.foreign, kRateDigits).c_str());
}

void CAdvanceOptionCalc::ShowRates() {
    // Unlike ShowEmptyRates this overwrites what is in the edits, which is how a reset discards
    // typed rates.
    SetDlgItemText(kDomesticRate, options::ScaledText(m_Rates.domestic, kRateDigits).c_str());
    if (Checked(kGarmanKohlhagen))
        SetDlgItemText(kForeignRate, options::ScaledText(m_Rates.foreign, kRateDigits).c_str());
}

void CAdvanceOptionCalc::OnReset() {
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    const std::string symbol = Text(kSymbolEdit, kSymbolLimit);
    // An unknown symbol leaves the volatility and the foreign rate as they were, while the
    // domestic rate is still reloaded and shown. The edits are not read here, so typed rates have
    // no say. Result rows keep their figures until the next repricing.
    if (db && !symbol.empty() && db->GetAssetByName(symbol.c_str(), &asset) == 0) LoadAssetRates(asset.asset_token);
    LoadDomesticRate();
    ShowRates();
}

// ---- Search and selection --------------------------------------------------------------------------------

void CAdvanceOptionCalc::OnSearch() {
    // Emptied before the checks, so that a search that ends in a message does not leave the
    // contracts of an earlier symbol in the list.
    m_Contracts.DeleteAllItems();
    const std::string symbol = Text(kSymbolEdit, kSymbolLimit);
    if (symbol.empty()) return Tell(kTextAdvCalcSymbolRequired, kSymbolEdit);
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    if (!db || db->GetAssetByName(symbol.c_str(), &asset) != 0) return Tell(kTextNoContractsForSymbol, kSymbolEdit);
    // New rows in a check box list report a change as they receive their empty box. The flag stops
    // OnContractChanged from taking that for the user clearing a tick, which would remove the
    // result row of the same contract.
    m_bSearching = true;
    LoadDomesticRate();
    // Must come before SearchContracts, which writes the working volatility into the rows it adds.
    LoadAssetRates(asset.asset_token);
    ShowEmptyRates();
    SearchContracts();
    m_bSearching = false;
    // The symbol may be a new one, so the spot and future prices are read again for it.
    OnRefresh();
}

void CAdvanceOptionCalc::SearchContracts() {
    m_Contracts.DeleteAllItems();
    CKorvexDB* db = Db();
    if (!db) return;
    // Drawing is off while rows are added one by one and must be turned on again at the end, on
    // the path where nothing was found too.
    m_Contracts.SetRedraw(FALSE);
    CONTRACT_DESC key{};
    SetText(key.instrument_name, Text(kInstrumentCombo, 6).c_str());
    SetText(key.symbol, Text(kSymbolEdit, kSymbolLimit).c_str());
    SetText(key.series, kAnySeries);
    const std::string expiry = Text(kExpiryEdit, 11);
    // In the key -1 stands for any expiry, and for any strike below. ExpiryTime also gives -1 for
    // a bad date, which is why the query further down tests the two cases apart.
    key.expiry_date = expiry.empty() ? -1 : ExpiryTime(Upper(expiry));
    const std::string strike = Text(kStrikeEdit, kPriceLimit);
    key.strike_price = strike.empty() ? -1 : HostPrice(strike);
    // The field takes two characters, so the combo's ALL goes into the key as AL.
    std::memcpy(key.option_type, Text(kOptionTypeCombo, 2).c_str(), 2);
    SecurityList contracts;
    // A typed expiry that is no date matches nothing.
    if (expiry.empty() || key.expiry_date != -1) db->GetMultipleSecBySelection(key, contracts);
    const std::string volatility = WorkingVolatilityText();
    for (const auto& c : contracts) {
        // Skips empty entries, tokens 1 to 1000 and contracts whose first market state is marked
        // '0' for eligibility. Token 1000 is dropped and 1001 is listed.
        if (!c || (c->token >= 1 && c->token <= kLastAssetToken) || c->market_state[0].eligibility == '0') continue;
        const std::string symbolText = TrimmedField(c->symbol);
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(c->expiry_date, date, nullptr);
        const int row = m_Contracts.InsertItem(m_Contracts.GetItemCount(), "");
        m_Contracts.SetItemText(row, kConInstrument, TrimmedField(c->instrument_name).c_str());
        m_Contracts.SetItemText(row, kConSymbol, symbolText.c_str());
        m_Contracts.SetItemText(row, kConExpiry, date);
        // A strike of 825000000 is 82.5, shown with the decimals of the row's own symbol.
        m_Contracts.SetItemText(row, kConStrike,
                                advcalc::NumberText(c->strike_price / kHostUnit, SymbolDecimals(symbolText)).c_str());
        m_Contracts.SetItemText(row, kConOptionType, TrimmedField(c->option_type).c_str());
        m_Contracts.SetItemText(row, kConVolatility, volatility.c_str());
        // The token is the link between the two lists: FindResultRow compares it, and
        // PriceResultRow reads the contract by it. Going through uint32_t avoids sign extension
        // into a 64-bit DWORD_PTR, so the same value comes back out.
        m_Contracts.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint32_t>(c->token)));
    }
    m_Contracts.SetRedraw(TRUE);
    // The first row gets the focus mark but is not selected, and F4 needs a selected row.
    if (m_Contracts.GetItemCount() > 0) m_Contracts.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    m_Contracts.SetFocus();
}

// Runs when the window is made and again when it is reopened. The search edits are cleared first,
// so a selection that is no option leaves them blank and does not show the previous contract.
void CAdvanceOptionCalc::TakeSelection() {
    SetDlgItemText(kSymbolEdit, "");
    SetDlgItemText(kExpiryEdit, "");
    SetDlgItemText(kStrikeEdit, "");
    SendDlgItemMessage(kOptionTypeCombo, CB_SETCURSEL, 0, 0);

    // The option chain's selection while it made the last one, else the
    // market watch's selected row (or the last one it kept).
    ui::SelectedContract selection;
    ui::CUiServices& services = ui::Services();
    if (services.GetOptionChainSelectionFlag() == 1) {
        services.GetOptionChainSelection(selection);
    } else {
        CONTRACT_SELECTION record{};
        if (CUtility::GetSelectedMarketWatchContract(record) <= 0) CUtility::GetMarketWatchSelection(record);
        selection.instrument = TrimmedField(record.instrument_name);
        selection.symbol = TrimmedField(record.symbol);
        selection.expiry = TrimmedField(record.expiry_date);
        selection.strike = TrimmedField(record.strike_price);
        selection.optionType = TrimmedField(record.option_type);
    }

    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    // The tests run from left to right, so the lookups are reached only with a database and a
    // name, and instrument_id is read only after GetInstrumentInfo has filled the record.
    // Instruments from 1001 up count as options.
    const bool option = db && !selection.instrument.empty() &&
                        db->ValidateInstrument(selection.instrument.c_str(), &instrument) == 0 &&
                        db->GetInstrumentInfo(selection.instrument.c_str(), &instrument) == 0 &&
                        instrument.instrument_id >= 1001;
    if (!option) {
        // Without an option there is no row to add and no price to show; the user starts from the
        // first instrument with the focus on its combo.
        SendDlgItemMessage(kInstrumentCombo, CB_SETCURSEL, 0, 0);
        ::SetFocus(::GetDlgItem(m_hWnd, kInstrumentCombo));
        return;
    }
    SetDlgItemText(kSymbolEdit, selection.symbol.c_str());
    SetDlgItemText(kExpiryEdit, selection.expiry.c_str());
    SetDlgItemText(kStrikeEdit, selection.strike.c_str());
    // The -1 searches the list from its start. An exact match is asked for because CB_FINDSTRING
    // would also accept an entry that merely begins with the text. Without a match the combo keeps
    // its choice.
    const LRESULT at = SendDlgItemMessage(kInstrumentCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(selection.instrument.c_str()));
    if (at >= 0) SendDlgItemMessage(kInstrumentCombo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    const LRESULT type = SendDlgItemMessage(kOptionTypeCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(selection.optionType.c_str()));
    if (type >= 0) SendDlgItemMessage(kOptionTypeCombo, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
    // The edits are already filled at this point, which the two price calls after it depend on:
    // they read the symbol, instrument and expiry from the controls and not from the selection.
    AddSelectedContract(selection.instrument, selection.symbol, selection.expiry, selection.strike,
                        selection.optionType);
    ShowUnderlyingPrice();
    ShowFuturePrice();
}

void CAdvanceOptionCalc::AddSelectedContract(const std::string& instrument, const std::string& symbol,
                                             const std::string& expiry, const std::string& strike,
                                             const std::string& optionType) {
    // Loaded first because the row shows the working volatility. With false, rates typed into the
    // edits win over the stored ones.
    LoadRates(symbol, false);
    // The row is left unticked, so no result is made until the user ticks it.
    const int row = m_Contracts.InsertItem(0, "");
    m_Contracts.SetItemText(row, kConInstrument, instrument.c_str());
    m_Contracts.SetItemText(row, kConSymbol, symbol.c_str());
    m_Contracts.SetItemText(row, kConExpiry, expiry.c_str());
    m_Contracts.SetItemText(row, kConStrike, strike.c_str());
    m_Contracts.SetItemText(row, kConOptionType, optionType.c_str());
    m_Contracts.SetItemText(row, kConVolatility, WorkingVolatilityText().c_str());
    CONTRACT_DESC key{};
    SetText(key.instrument_name, instrument.c_str());
    SetText(key.symbol, symbol.c_str());
    SetText(key.series, kAnySeries);
    // The key needs the expiry and the strike as host numbers, while the row shows the texts just
    // as the selection gave them.
    key.expiry_date = ExpiryTime(expiry);
    key.strike_price = HostPrice(strike);
    SetText(key.option_type, optionType.c_str());
    int32_t token = 0;
    // If the contract is not found the row stays in the list with item data 0, the value it was
    // inserted with.
    if (CKorvexDB* db = Db(); db && db->GetSecurityToken(key, &token) == 0)
        m_Contracts.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint32_t>(token)));
    m_Contracts.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

// ---- Prices ------------------------------------------------------------------------------------------------

void CAdvanceOptionCalc::OnRefresh() {
    // With the future as source and no expiry chosen there is nothing to read, so the prices on
    // show are left alone.
    if (Checked(kFutureExpiry) && SendDlgItemMessage(kFutureExpiryCombo, CB_GETCURSEL, 0, 0) < 0) return;
    ShowUnderlyingPrice();
    ShowFuturePrice();
}

// Fills the spot edit from one of two sources: the last traded price of the chosen future, or the
// deal price of the asset itself. The asset is also used when the future radio is checked but no
// expiry is chosen.
void CAdvanceOptionCalc::ShowUnderlyingPrice() {
    CKorvexDB* db = Db();
    if (!db) return;
    const std::string symbol = Text(kSymbolEdit, kSymbolLimit);
    const int decimals = SymbolDecimals(symbol);
    int32_t price = 0;
    bool found = false;
    const LRESULT chosen = SendDlgItemMessage(kFutureExpiryCombo, CB_GETCURSEL, 0, 0);
    if (Checked(kFutureExpiry) && chosen >= 0) {
        char expiry[16] = {};
        SendDlgItemMessage(kFutureExpiryCombo, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                           reinterpret_cast<LPARAM>(expiry));
        CONTRACT_DESC key{};
        // The combo names an option instrument, so its name is turned into that of the matching
        // future. The option type is then "XX" and the strike -1, since a future has neither.
        SetText(key.instrument_name, FuturesInstrument(Upper(Text(kInstrumentCombo, 6))).c_str());
        SetText(key.symbol, symbol.c_str());
        SetText(key.series, kAnySeries);
        SetText(key.option_type, kAnySeries);
        key.strike_price = -1;
        key.expiry_date = ExpiryTime(Cut(expiry, kDateLength));
        ldb_security_info future{};
        ldb_market_info market{};
        if (key.expiry_date != -1 && db->LDBReadContract(key, &future) == 0 &&
            db->GetMarketInfo(future.token, &market) == 0) {
            price = market.last_traded_price;
            found = true;
        }
    } else {
        // Two lookups are needed: the name gives the asset's token, and the token gives the record
        // with the price.
        ldb_asset_info asset{}, spot{};
        if (!symbol.empty() && db->GetAssetByName(symbol.c_str(), &asset) == 0 &&
            db->ReadAssetInfo(asset.asset_token, &spot) == 0) {
            price = spot.deal_price;
            found = true;
        }
    }
    // When the lookup fails, the edit keeps its previous text, unlike the future price, which is
    // set to zero.
    if (!found) return;
    SetDlgItemText(kSpotPrice, advcalc::NumberText(price / kHostUnit, decimals).c_str());
    m_Spot.SetPrecision(kPriceIntegers, decimals);
}

// Looks for the future that expires with the option in the search edits, so the date comes from
// the expiry edit and not from the future expiry combo.
void CAdvanceOptionCalc::ShowFuturePrice() {
    CKorvexDB* db = Db();
    const std::string symbol = Text(kSymbolEdit, kSymbolLimit);
    const int32_t expiry = ExpiryTime(Upper(Text(kExpiryEdit, kDateLength)));
    const std::string instrument = FuturesInstrument(Upper(Text(kInstrumentCombo, 6)));
    int32_t token = 0, price = 0;
    if (db && expiry != -1 && db->GetInstrumentByContract(symbol.c_str(), expiry, instrument.c_str(), &token) == 0 &&
        db->GetMarketInfoByMarket(token, &price) == 0) {
        SetDlgItemText(kFuturePrice, advcalc::NumberText(price / kHostUnit, SymbolDecimals(symbol)).c_str());
        return;
    }
    // An empty or bad expiry, a missing contract and a missing price all end here. The zero
    // replaces the old price, so that a future of another contract is not left standing.
    SetDlgItemText(kFuturePrice, advcalc::NumberText(0, kVolatilityDecimals).c_str());
}

// ---- Checks and result rows ------------------------------------------------------------------------------

bool CAdvanceOptionCalc::CheckValuationDate() {
    const std::string text = Text(kValuationDate, kValuationLimit);
    char date[16] = {};
    // A text under nine characters cannot be a full DDMMMYYYY and gets a message of its own,
    // before the date itself is judged.
    if (text.size() < static_cast<size_t>(kDateLength)) {
        Tell(kTextAdvCalcIncompleteDate, kValuationDate);
        return false;
    }
    // The normalised text is dropped; this is only a test. PriceResultRow reads the edit again and
    // passes on what the user typed.
    if (!CUtility::NormaliseDateText(text.c_str(), date, 1)) {
        Tell(kTextAdvCalcInvalidDate, kValuationDate);
        return false;
    }
    return true;
}

void CAdvanceOptionCalc::OnContractChanged(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    // Changes of focus and selection come here as well as ticks, so the handler reads the box
    // itself. For a row that is already ticked, AddResultRow finds the existing result and prices
    // it again without adding a second one.
    auto* change = reinterpret_cast<NMLISTVIEW*>(hdr);
    // m_bChecking is set while the code changes a box itself and does the rest of the work on its
    // own.
    if (m_bChecking || change->iItem < 0 || change->iItem >= m_Contracts.GetItemCount()) return;
    const int row = change->iItem;
    if (!IsChecked(row)) {
        // Clearing a tick removes the result, but not during a search, when the list is being
        // rebuilt, nor before the first tick after opening, when the rows still belong to the
        // previous session of the window.
        if (!m_bSearching && m_bResultsStarted) RemoveResultRow(m_Contracts.GetItemData(row));
        return;
    }
    // The first tick after opening or reopening discards the results left from before. Later ticks
    // add to the list.
    if (!m_bResultsStarted) {
        m_bResultsStarted = true;
        m_Results.DeleteAllItems();
    }
    if (!CheckValuationDate()) {
        // The tick is taken back, since no result goes with it. The flag makes the nested
        // notification return at once.
        m_bChecking = true;
        SetChecked(row, false);
        m_bChecking = false;
        return;
    }
    LoadRates(Text(kSymbolEdit, kSymbolLimit), false);
    AddResultRow(row);
}

void CAdvanceOptionCalc::OnContractKeyDown(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    // F4 opens the strip for the selected row.
    if (reinterpret_cast<NMLVKEYDOWN*>(hdr)->wVKey == VK_F4) EditContractRow();
}

void CAdvanceOptionCalc::SelectAll() {
    if (m_Contracts.GetItemCount() == 0) return;
    m_Results.DeleteAllItems();
    if (!CheckValuationDate()) return;
    // One load serves the whole loop, because the rates depend on the searched symbol and the
    // edits and not on the row.
    LoadRates(Text(kSymbolEdit, kSymbolLimit), false);
    // Without this, the next single tick would count as the first one and empty the list that was
    // just filled.
    m_bResultsStarted = true;
    for (int row = 0; row < m_Contracts.GetItemCount(); ++row) {
        // Keeps OnContractChanged from checking the date, loading the rates and adding the result
        // a second time for each row.
        m_bChecking = true;
        SetChecked(row, true);
        m_bChecking = false;
        AddResultRow(row);
    }
}

// Goes by the contracts now listed. Results of contracts from an earlier search that are no longer
// in the list stay.
void CAdvanceOptionCalc::ClearAll() {
    for (int row = 0; row < m_Contracts.GetItemCount(); ++row) {
        m_bChecking = true;
        SetChecked(row, false);
        m_bChecking = false;
        RemoveResultRow(m_Contracts.GetItemData(row));
    }
}

int CAdvanceOptionCalc::FindResultRow(DWORD_PTR token) const {
    for (int r = 0; r < m_Results.GetItemCount(); ++r)
        if (m_Results.GetItemData(r) == token) return r;
    // -1 means that the token has no result, which AddResultRow takes as the sign to insert one.
    return -1;
}

void CAdvanceOptionCalc::RemoveResultRow(DWORD_PTR token) {
    const int r = FindResultRow(token);
    if (r >= 0) m_Results.DeleteItem(r);
}

void CAdvanceOptionCalc::AddResultRow(int row) {
    const DWORD_PTR token = m_Contracts.GetItemData(row);
    int result = FindResultRow(token);
    // The contract's own columns are written once, on insertion. A row that exists keeps its place
    // and is just priced again, so a token has one result however often it is ticked.
    if (result < 0) {
        result = m_Results.InsertItem(m_Results.GetItemCount(), Cut(m_Contracts.GetItemText(row, kConSymbol), 10).c_str());
        m_Results.SetItemText(result, advcalc::kResExpiry, Cut(m_Contracts.GetItemText(row, kConExpiry), 10).c_str());
        m_Results.SetItemText(result, advcalc::kResStrike, Cut(m_Contracts.GetItemText(row, kConStrike), 11).c_str());
        m_Results.SetItemText(result, advcalc::kResOptionType,
                              Cut(m_Contracts.GetItemText(row, kConOptionType), 2).c_str());
        m_Results.SetItemData(result, token);
    }
    const std::string premium = Cut(m_Contracts.GetItemText(row, kConPremium), 10);
    const std::string volatility = Cut(m_Contracts.GetItemText(row, kConVolatility), 10);
    Mode mode = Mode::kPremium;
    // The premium and volatility cells decide which of the two is the input. If they give no mode,
    // the row stays with its contract columns and is not priced.
    if (!advcalc::ModeFromContractRow(premium, volatility, mode)) return;
    PriceResultRow(result, CheckedModel(), mode, premium, volatility);
}

// Gathers the inputs of one row and writes its figures. The contract, its last price and the
// asset's price come from the database; the valuation date, spot and future come from the edits.
// m_Rates is used as it stands, so callers run LoadRates first.
void CAdvanceOptionCalc::PriceResultRow(int result, Model model, Mode mode, const std::string& premium,
                                        const std::string& volatility) {
    CKorvexDB* db = Db();
    COptionPricing* pricing = Pricing();
    if (!db || !pricing) return;
    // Undoes the widening done when the token was stored as item data.
    const auto token = static_cast<int32_t>(static_cast<uint32_t>(m_Results.GetItemData(result)));
    ldb_security_info contract{};
    // Without the contract nothing is written, so a row that was priced before keeps its old
    // figures.
    if (db->GetSecurityDataFromToken(token, &contract, 1) != 0) return;
    advcalc::RowInputs in;
    in.mode = mode;
    in.premiumText = premium;
    in.volatilityText = volatility;
    in.valuationText = Text(kValuationDate, kValuationLimit);
    char expiry[16] = {};
    if (CAppSession* s = Session()) s->GetUtility().ExchTimeToDateText(contract.expiry_date, expiry);
    in.expiryText = expiry;
    in.strike = contract.strike_price;
    in.optionType = TrimmedField(contract.option_type);
    ldb_market_info market{};
    // A failed lookup leaves the default of RowInputs in place, and the row is still priced.
    if (db->GetMarketInfo(token, &market) == 0) in.lastPrice = market.last_traded_price;
    ldb_asset_info asset{};
    if (contract.asset_token >= 1 && contract.asset_token <= 1001 &&
        db->GetAssetInfoFromDB(contract.asset_token, &asset) == 0)
        in.assetSpot = asset.deal_price;
    in.spotText = Text(kSpotPrice, kPriceLimit);
    in.futureText = Text(kFuturePrice, kPriceLimit);
    in.rates = m_Rates;
    in.decimals = SymbolDecimals(TrimmedField(contract.symbol));
    const advcalc::RowTexts texts = advcalc::PriceRow(model, in, *pricing);
    // The columns before the spot price identify the contract and are left alone; from there on
    // the pricing owns the texts.
    for (int c = advcalc::kResSpot; c < advcalc::kResultColumnCount; ++c)
        m_Results.SetItemText(result, c, texts[c].c_str());
}

void CAdvanceOptionCalc::RepriceAll(Model model) {
    if (m_Results.GetItemCount() == 0) return;
    // The first row's symbol sets the asset rates for the whole list. An unknown symbol ends the
    // repricing with the rows unchanged. With true, the stored foreign rate wins over the edit.
    if (!LoadRates(m_Results.GetItemText(0, advcalc::kResSymbol), true)) return;
    for (int r = 0; r < m_Results.GetItemCount(); ++r) {
        // The calculated column records which value was worked out last time, so the mode is taken
        // from the result row and not from the contracts list, which may by now show another
        // search.
        const Mode mode = advcalc::ModeFromCalculated(m_Results.GetItemText(r, advcalc::kResCalculated));
        PriceResultRow(r, model, mode, Cut(m_Results.GetItemText(r, advcalc::kResPremium), 10),
                       Cut(m_Results.GetItemText(r, advcalc::kResVolatility), 10));
    }
}

void CAdvanceOptionCalc::Recalculate() { RepriceAll(CheckedModel()); }

void CAdvanceOptionCalc::OnModelClicked(Model model) {
    // The model comes as an argument and is used for the enabling and the pricing alike, so the
    // handler does not have to read the radios back.
    const bool gk = model == Model::kGarmanKohlhagen, b76 = model == Model::kBlack76;
    // Blanking matters for the rates too: ReadRateEdits passes over an empty edit, so a foreign
    // rate typed for the other model is not picked up again.
    if (!gk) SetDlgItemText(kForeignRate, "");
    ::EnableWindow(::GetDlgItem(m_hWnd, kForeignRate), gk ? TRUE : FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kSpotPrice), b76 ? FALSE : TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kFuturePrice), b76 ? TRUE : FALSE);
    // A radio reprices in the order of a check: the edits win.
    if (m_Results.GetItemCount() == 0) return;
    if (!LoadRates(m_Results.GetItemText(0, advcalc::kResSymbol), false)) return;
    for (int r = 0; r < m_Results.GetItemCount(); ++r) {
        const Mode mode = advcalc::ModeFromCalculated(m_Results.GetItemText(r, advcalc::kResCalculated));
        PriceResultRow(r, model, mode, Cut(m_Results.GetItemText(r, advcalc::kResPremium), 10),
                       Cut(m_Results.GetItemText(r, advcalc::kResVolatility), 10));
    }
}

// ---- The input strip -------------------------------------------------------------------------------------

void CAdvanceOptionCalc::EditContractRow() {
    // The selected row counts here, whether or not its box is ticked.
    const int row = m_Contracts.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    m_Input.m_strInstrument = m_Contracts.GetItemText(row, kConInstrument);
    m_Input.m_strSymbol = m_Contracts.GetItemText(row, kConSymbol);
    m_Input.m_strExpiry = m_Contracts.GetItemText(row, kConExpiry);
    m_Input.m_strStrike = m_Contracts.GetItemText(row, kConStrike);
    m_Input.m_strOptionType = m_Contracts.GetItemText(row, kConOptionType);
    const std::string premium = m_Contracts.GetItemText(row, kConPremium);
    const std::string volatility = m_Contracts.GetItemText(row, kConVolatility);
    // A premium wins if both cells have text. The strip then opens with the kind and the value
    // that would be used to price the row.
    m_Input.m_nKind = !premium.empty() ? advcalc::kKindPremium
                      : !volatility.empty() ? advcalc::kKindVolatility
                                            : advcalc::kKindNone;
    m_Input.m_strValue = !premium.empty() ? premium : volatility;
    m_Input.m_nPriceDecimals = SymbolDecimals(m_Input.m_strSymbol);
    CRect rect;
    m_Contracts.GetClientRect(&rect);
    m_Contracts.ClientToScreen(&rect);
    // The strip covers the bottom edge of the contracts list. The rectangle is in screen
    // coordinates, because the strip is a window of its own.
    rect.top = rect.bottom - CAdvanceOptionCalcInput::kStripHeight;
    m_Input.m_Rect = rect;
    // The handle is copied to a local because the calculator can be closed while the strip is up,
    // and its object goes with its window. After DoModal the handle is tested before any member is
    // touched.
    const HWND self = m_hWnd;
    const INT_PTR answer = m_Input.DoModal();
    if (!::IsWindow(self) || answer != IDOK) return;
    ApplyInput(row, m_Input.m_nKind, m_Input.m_strValue);
}

void CAdvanceOptionCalc::ApplyInput(int row, int kind, const std::string& text) {
    if (kind != advcalc::kKindPremium && kind != advcalc::kKindVolatility) return;
    // Premium and volatility exclude each other: writing one clears the other, so that the row has
    // a single input when its mode is worked out.
    m_Contracts.SetItemText(row, kConPremium, kind == advcalc::kKindPremium ? text.c_str() : "");
    m_Contracts.SetItemText(row, kConVolatility, kind == advcalc::kKindVolatility ? text.c_str() : "");
    // An unticked row just keeps the new value, which is used once it is ticked.
    if (!IsChecked(row)) return;
    if (!CheckValuationDate()) return;
    // The symbol comes from the row, since the symbol edit may have been changed after the search.
    LoadRates(m_Contracts.GetItemText(row, kConSymbol), false);
    AddResultRow(row);
}

// ---- Reopening ---------------------------------------------------------------------------------------------

LRESULT CAdvanceOptionCalc::OnReopen(WPARAM, LPARAM) {
    ::SetFocus(::GetDlgItem(m_hWnd, kSymbolEdit));
    // The results of the last use stay on show and are brought up to date before the search edits
    // and prices are replaced by the new selection.
    RepriceAll(CheckedModel());
    // Reset before the contracts are cleared, so that changes in that list no longer remove result
    // rows. The old results then stay until the next tick, which starts a new list.
    m_bResultsStarted = false;
    m_Contracts.DeleteAllItems();
    TakeSelection();
    return 0;
}

// ---- Saving ------------------------------------------------------------------------------------------------

std::string CAdvanceOptionCalc::ProposedFileName(Model model) {
    // The name ends in the model, as in IVGreekValues_BS, so exports of different models do not
    // propose the same file.
    const char* suffix = model == Model::kBlackScholes ? "BS" : model == Model::kGarmanKohlhagen ? "GK" : "B7";
    return std::string("IVGreekValues_") + suffix;
}

std::string CAdvanceOptionCalc::ExportText() const {
    // Columns by creation index: a column the user dragged keeps its place in the file.
    std::string text;
    const int columns = advcalc::kResultColumnCount;
    for (int c = 0; c < columns; ++c) {
        char title[64] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = title;
        column.cchTextMax = sizeof title;
        m_Results.GetColumn(c, &column);
        text += title;
        // The separator depends on the position: a comma between columns and a line end after the
        // last, here and in the rows below, so no line ends in a comma.
        text += c + 1 < columns ? "," : "\n";
    }
    for (const auto& row : Rows(m_Results, columns)) {
        for (size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            text += c + 1 < row.size() ? "," : "\n";
        }
    }
    return text;
}

bool CAdvanceOptionCalc::ExportResults(const std::string& path) const {
    // The text is complete before the file is touched, and its size is the measure of a full
    // write.
    const std::string text = ExportText();
    // Whole or not at all: a short write leaves no partial file behind.
    return platform::ReplaceWholeFile(
        path, [&](platform::CrtFile* f) { return platform::FWrite(text.data(), 1, text.size(), f) == text.size(); },
        "wt");
}

void CAdvanceOptionCalc::OnSave() {
    // Named after the model that is checked now, before the dialog opens.
    const std::string name = ProposedFileName(CheckedModel());
    CFileDialog dialog(FALSE, ".csv", name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                       platform::StringText(kTextAdvCalcSaveFilter), this);
    // As with the input strip, the window may be gone when the file dialog returns, so the copied
    // handle is tested before members are used.
    const HWND self = m_hWnd;
    if (dialog.DoModal() != IDOK || !::IsWindow(self)) return;
    // Cancelling ends quietly above; only a failed write gets a message, and the 0 leaves the
    // focus where it was.
    if (!ExportResults(dialog.GetPathName())) Tell(kTextAdvCalcNotSaved, 0);
}
