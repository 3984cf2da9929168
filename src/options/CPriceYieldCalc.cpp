// The bond futures price/yield calculator dialog: its controls, the checks of
// the typed dates, the contract handed over by the market watch, and the
// three calculations.
#include "options/CPriceYieldCalc.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "options/BondCarry.h"
#include "options/TextIds.h"
#include "platform/display/Keys.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"

BEGIN_MESSAGE_MAP(CPriceYieldCalc, CDialog)
    ON_BN_CLICKED(kCalculate, OnCalculate)
    ON_BN_CLICKED(kPriceOption, OnPriceClicked)
    ON_BN_CLICKED(kYieldOption, OnYieldClicked)
    ON_BN_CLICKED(kCarryCostOption, OnCarryCostClicked)
    ON_EN_UPDATE(kUnderlyingPrice, OnUpdateUnderlyingPrice)
    ON_EN_UPDATE(kPrice, OnUpdatePrice)
    ON_EN_UPDATE(kCoupon, OnUpdateCoupon)
    ON_EN_UPDATE(kYield, OnUpdateYield)
    ON_EN_UPDATE(kCarryCost, OnUpdateCarryCost)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// The position in this array gives the combo's selection its meaning: OnCalculate reads index 1 as
// daily, 2 as continuous and anything else, CB_ERR included, as simple. The combo is not sorted,
// so a change of order here must be made there too.
constexpr UINT kCarryMethodTexts[] = {kTextCarrySimple, kTextCarryDaily, kTextCarryContinuous};
constexpr int32_t kHighestAssetToken = 1001;
// Stored deal prices are divided by this before they are shown: 987500000 / 10000000 gives
// 98.7500.
constexpr double kHostPriceScale = 10000000.0;

// A result as the field shows it: a number, or "***" where there is none.
std::string Result(const char* format, std::optional<double> value) {
    // NaN and infinity count as no result, so a calculation that breaks down shows stars, not a
    // text such as "nan".
    if (!value || !std::isfinite(*value)) return "***";
    char text[64];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

int64_t Midnight(const std::string& date) {
    return CUtility::DateTimeTextToExchTime(nullptr, date.c_str(), nullptr, nullptr);
}

// Fills a fixed character field of a lookup key. A longer text is cut to N - 1 characters, so ten
// characters put into an eight byte field keep seven; the zeroed remainder ends the text and
// leaves no stray bytes in the key.
template <size_t N>
void Put(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

}  // namespace

// The constructor calls this each time, but the template is built and registered once per process,
// so its captions stay those read at the first call.
void CPriceYieldCalc::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::StringText;
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = StringText(kTextPyCaption);
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        t.cx = 304;
        t.cy = 211;
        const DWORD group = WS_VISIBLE | BS_GROUPBOX;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const DWORD date = edit | ES_UPPERCASE;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        const DWORD radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
        // Items with ID 0xFFFF are labels and frames that no code here addresses. The order of the
        // items is also the tab order. The underlying yield is disabled because it is a result,
        // which also exempts it from the check for blanks.
        t.items = {
            {0xFFFF, "Button", StringText(kTextPyDescriptorGroup), group, 0, 7, 4, 290, 46},
            {0xFFFF, "Static", StringText(kTextPyInstrument), label, 0, 14, 16, 50, 8},
            {kInstrument, "ComboBox", "", list | CBS_SORT | CBS_UPPERCASE, 0, 14, 27, 60, 50},
            {0xFFFF, "Static", StringText(kTextPySymbol), label, 0, 82, 16, 50, 8},
            {kSymbol, "Edit", "", edit | ES_UPPERCASE, 0, 82, 27, 60, 12},
            {0xFFFF, "Static", StringText(kTextPyExpiry), label, 0, 150, 16, 60, 8},
            {kExpiry, "Edit", "", date, 0, 150, 27, 64, 12},
            {0xFFFF, "Static", StringText(kTextPySettExpiry), label, 0, 222, 16, 68, 8},
            {kSettExpiry, "Edit", "", date, 0, 222, 27, 64, 12},
            {0xFFFF, "Button", "", group, 0, 7, 52, 290, 66},
            {0xFFFF, "Static", StringText(kTextPyMaturity), label, 0, 14, 62, 60, 8},
            {kMaturity, "Edit", "", date, 0, 14, 72, 64, 12},
            {0xFFFF, "Static", StringText(kTextPyTradeDate), label, 0, 86, 62, 60, 8},
            {kTradeDate, "Edit", "", date, 0, 86, 72, 64, 12},
            {0xFFFF, "Static", StringText(kTextPySettlement), label, 0, 158, 62, 64, 8},
            {kSettlement, "Edit", "", date, 0, 158, 72, 64, 12},
            {0xFFFF, "Static", StringText(kTextPyCarryMethod), label, 0, 230, 62, 64, 8},
            {kCarryMethod, "ComboBox", "", list, 0, 230, 72, 62, 50},
            {0xFFFF, "Static", StringText(kTextPyUnderlyingPrice), label, 0, 14, 90, 64, 8},
            {kUnderlyingPrice, "Edit", "", edit, 0, 14, 100, 64, 12},
            {0xFFFF, "Static", StringText(kTextPyUnderlyingYield), label, 0, 86, 90, 64, 8},
            {kUnderlyingYield, "Edit", "", edit | WS_DISABLED, 0, 86, 100, 64, 12},
            {0xFFFF, "Static", StringText(kTextPyCoupon), label, 0, 158, 90, 64, 8},
            {kCoupon, "Edit", "", edit, 0, 158, 100, 64, 12},
            {0xFFFF, "Button", StringText(kTextPyGivenGroup), group, 0, 7, 120, 290, 66},
            {kPriceOption, "Button", StringText(kTextPyPrice), radio | WS_GROUP | WS_TABSTOP, 0, 14, 134, 60, 10},
            {kPrice, "Edit", "", edit | WS_GROUP, 0, 80, 133, 64, 12},
            {kYieldOption, "Button", StringText(kTextPyYield), radio | WS_GROUP, 0, 14, 150, 60, 10},
            {kYield, "Edit", "", edit | WS_GROUP, 0, 80, 149, 64, 12},
            {kCarryCostOption, "Button", StringText(kTextPyCarryCost), radio | WS_GROUP, 0, 14, 166, 60, 10},
            {kCarryCost, "Edit", "", edit | WS_GROUP, 0, 80, 165, 64, 12},
            {kCalculate, "Button", StringText(kTextPyCalculate), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
             200, 148, 60, 14},
            {kMessage, "Static", "", WS_VISIBLE | SS_CENTER, 0, 7, 190, 290, 16},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CPriceYieldCalc::CPriceYieldCalc() : CDialog(IDD, nullptr) { RegisterTemplate(); }

CPriceYieldCalc::~CPriceYieldCalc() = default;

// Gives null without a session, with an empty slot, or when the slot holds a window of another
// class.
CPriceYieldCalc* CPriceYieldCalc::GetOpen() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CPriceYieldCalc*>(s->GetObjectEntry(kObjectSlot).window) : nullptr;
}

CPriceYieldCalc* CPriceYieldCalc::Open() {
    if (CPriceYieldCalc* open = GetOpen()) return open;
    // The object owns itself: PostNcDestroy deletes it when its window goes, so a caller must not
    // delete the returned pointer or use it after the close.
    auto* dialog = new CPriceYieldCalc;
    // A failed window deletes its object (PostNcDestroy).
    if (!dialog->Create(IDD, nullptr)) return nullptr;
    dialog->ShowWindow(SW_SHOWNORMAL);
    return dialog;
}

// Message numbers are used directly as indexes into m_Messages. The numbers without an entry, 0, 2
// and 10, keep an empty string, so showing kMsgNone clears the message line. A new number must
// stay below kMessageCount.
void CPriceYieldCalc::FillMessageTable() {
    const std::pair<int, UINT> texts[] = {
        {kMsgBlank, kTextPyBlank},
        {kMsgBadDate, kTextPyBadDate},
        {kMsgSettExpiryNotAfterExpiry, kTextPySettExpiryNotAfterExpiry},
        {kMsgSettExpiryNotBeforeMaturity, kTextPySettExpiryNotBeforeMaturity},
        {kMsgMaturityBeforeToday, kTextPyMaturityBeforeToday},
        {kMsgMaturityNotAfterExpiry, kTextPyMaturityNotAfterExpiry},
        {kMsgTradeNotBeforeMaturity, kTextPyTradeNotBeforeMaturity},
        {kMsgTradeAfterExpiry, kTextPyTradeAfterExpiry},
        {kMsgSettlementNotBeforeMaturity, kTextPySettlementNotBeforeMaturity},
        {kMsgSettlementNotAfterTrade, kTextPySettlementNotAfterTrade},
        {kMsgNoContract, kTextPyNoContract},
    };
    for (const auto& [number, text] : texts) m_Messages[number] = platform::StringText(text);
}

// The base call comes first because the data exchange attaches m_Symbol, which is used further
// down. The slot, the message texts, the lists and the date edits are all ready before the market
// watch is asked, since its answer comes in through OnViewRequest, which needs them.
BOOL CPriceYieldCalc::OnInitDialog() {
    CDialog::OnInitDialog();
    CAppSession* s = GetAppSession();
    if (s) {
        OBJECT_TABLE_ENTRY entry{};
        entry.object = this;
        entry.window = this;
        entry.thread_id = ::GetCurrentThreadId();
        s->SetObjectEntry(kObjectSlot, entry);
    }
    FillMessageTable();
    SendDlgItemMessage(kInstrument, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kInstrumentName));
    SendDlgItemMessage(kInstrument, CB_SETCURSEL, 0, 0);
    m_Symbol.LimitText(kSymbolLimit);
    m_Symbol.SetNotify(1);
    const std::pair<std::unique_ptr<CGEdit>*, UINT> dates[] = {
        {&m_pExpiry, kExpiry}, {&m_pMaturity, kMaturity}, {&m_pTradeDate, kTradeDate},
        {&m_pSettlement, kSettlement}, {&m_pSettExpiry, kSettExpiry}};
    for (const auto& [edit, id] : dates) {
        *edit = std::make_unique<CGEdit>(CGEdit::kDate, FALSE, 0);
        (*edit)->SubclassDlgItem(id, this);
    }
    for (UINT text : kCarryMethodTexts)
        SendDlgItemMessage(kCarryMethod, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::StringText(text)));
    SendDlgItemMessage(kCarryMethod, CB_SETCURSEL, 0, 0);
    // The first visible market watch hands the contract of its selected row over.
    if (s) {
        for (int i = 0; i < s->g_WindowList.Count(kKindMarketWatch); ++i) {
            CWnd* watch = s->g_WindowList.GetWindow(kKindMarketWatch, i);
            if (watch && watch->GetSafeHwnd() && watch->IsWindowVisible()) {
                watch->SendMessage(WM_MW_OFFER_CONTRACT, 0, 0);
                break;
            }
        }
    }
    CheckRadioButton(kPriceOption, kPriceOption, kPriceOption);
    // Checking a button from code raises no click, so the fields are cleared and enabled here to
    // match it.
    SelectGiven(kPriceOption);
    return TRUE;
}

// Runs in both directions. The checks after the transfers apply only while OnCalculate is reading
// the fields; they report through m_nMessage and m_nFocus and do not fail the exchange, so
// OnCalculate has to look at m_nMessage afterwards.
void CPriceYieldCalc::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kSymbol, m_Symbol);
    DDX_Text(dx, kExpiry, m_strExpiry);
    DDX_Text(dx, kSettExpiry, m_strSettExpiry);
    DDX_Text(dx, kMaturity, m_strMaturity);
    DDX_Text(dx, kTradeDate, m_strTradeDate);
    DDX_Text(dx, kSettlement, m_strSettlement);
    DDX_Text(dx, kPrice, m_strPrice);
    DDX_Text(dx, kUnderlyingPrice, m_strUnderlyingPrice);
    DDX_Text(dx, kUnderlyingYield, m_strUnderlyingYield);
    DDX_Text(dx, kCoupon, m_strCoupon);
    DDX_Text(dx, kYield, m_strYield);
    DDX_Text(dx, kCarryCost, m_strCarryCost);
    DDX_CBString(dx, kCarryMethod, m_strCarryMethod);
    if (!m_nCalculating || !dx->m_bSaveAndValidate) return;
    // Only the enabled fields must be filled: of the three quantities, the given one.
    const std::pair<UINT, const std::string*> required[] = {
        {kSettExpiry, &m_strSettExpiry}, {kMaturity, &m_strMaturity}, {kTradeDate, &m_strTradeDate},
        {kSettlement, &m_strSettlement}, {kUnderlyingPrice, &m_strUnderlyingPrice}, {kCoupon, &m_strCoupon},
        {kPrice, &m_strPrice}, {kYield, &m_strYield}, {kCarryCost, &m_strCarryCost}};
    // The first empty field in this order wins. If OnCalculate has already set kMsgNoContract, the
    // break skips both this loop and the date loop. The expiry is not listed because ReadContract
    // has refused an empty one by then.
    for (const auto& [id, text] : required) {
        if (m_nMessage != kMsgNone) break;
        if (Enabled(id) && text->empty()) {
            m_nMessage = kMsgBlank;
            m_nFocus = id;
        }
    }
    std::pair<UINT, std::string*> dates[] = {
        {kSettExpiry, &m_strSettExpiry}, {kMaturity, &m_strMaturity}, {kTradeDate, &m_strTradeDate},
        {kSettlement, &m_strSettlement}};
    // An accepted date replaces the typed text with its normalised form. CheckDateOrder and the
    // calculations read that form, and UpdateData(FALSE) later shows it in the field.
    for (auto& [id, text] : dates) {
        if (m_nMessage != kMsgNone) break;
        char normal[16] = {};
        if (CUtility::NormaliseDateText(text->c_str(), normal, 1) == 0) {
            m_nMessage = kMsgBadDate;
            m_nFocus = id;
        } else {
            *text = normal;
        }
    }
}

bool CPriceYieldCalc::Enabled(UINT id) const {
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    return h && ::IsWindowEnabled(h);
}

// Clears all three quantities so that an earlier result cannot be taken for an input, then enables
// just the field that belongs to the option. DoDataExchange and OnCalculate have no other record
// of the choice: they ask which field is enabled.
void CPriceYieldCalc::SelectGiven(UINT option) {
    for (UINT id : {kPrice, kYield, kCarryCost}) ::SetDlgItemText(m_hWnd, static_cast<int>(id), "");
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kPrice)), option == kPriceOption);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kYield)), option == kYieldOption);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kCarryCost)), option == kCarryCostOption);
}

void CPriceYieldCalc::Filter(UINT id, int integerDigits, int decimalDigits) {
    CUtility::FilterNumericInput(::GetDlgItem(m_hWnd, static_cast<int>(id)), integerDigits, decimalDigits);
}

// Builds the database key of one contract and looks it up. Returns false for a missing session or
// database, an empty symbol or expiry, an expiry that does not convert to a positive time, or a
// failed read; out is meaningful only on true. OnCalculate searches with option type "XX" and
// strike -1, while OnViewRequest passes what the row holds.
bool CPriceYieldCalc::ReadContract(const std::string& instrument, const std::string& symbol,
                                   const std::string& expiry, const std::string& optionType, int32_t strike,
                                   ldb_security_info& out) const {
    CAppSession* s = GetAppSession();
    if (!s || !s->m_pDatabase || symbol.empty() || expiry.empty()) return false;
    int32_t time = CUtility::DateTimeTextToExchTime(nullptr, expiry.c_str(), nullptr, nullptr);
    if (time <= 0) return false;
    CONTRACT_DESC d{};
    Put(d.instrument_name, instrument);
    Put(d.symbol, symbol);
    Put(d.series, "XX");
    d.ca_level = -1;
    // The text gives only the day, while the key is searched with the expiry's time of day added.
    d.expiry_date = CUtility::AddExpiryTimeOfDay(time);
    d.strike_price = strike;
    Put(d.option_type, optionType);
    return s->m_pDatabase->LDBReadContract(d, &out) == 0;
}

void CPriceYieldCalc::FocusField(UINT id) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetFocus(h);
}

// Expects normalised dates, so it runs only when UpdateData found nothing wrong. Together the
// checks demand expiry < settlement expiry < maturity, a trade date no later than the expiry, and
// a settlement after the trade date but before maturity. With the expiry on day 10, a trade on day
// 10 passes; its settlement is refused on day 10 and accepted on day 11 if the bond matures later.
void CPriceYieldCalc::CheckDateOrder() {
    const int64_t expiry = Midnight(m_strExpiry), settExpiry = Midnight(m_strSettExpiry);
    const int64_t maturity = Midnight(m_strMaturity), trade = Midnight(m_strTradeDate);
    const int64_t settlement = Midnight(m_strSettlement);
    int32_t today = 0;
    CAppSession* s = GetAppSession();
    // When today's date cannot be had, the check for a maturity already past counts as met and
    // does not block the calculation.
    const bool known = s && s->GetUtility().GetTodayExchTime(today);
    const struct {
        bool ok;
        Message number;
        UINT focus;
    } checks[] = {
        {settExpiry > expiry, kMsgSettExpiryNotAfterExpiry, kSettExpiry},
        {settExpiry < maturity, kMsgSettExpiryNotBeforeMaturity, kSettExpiry},
        {!known || maturity >= today, kMsgMaturityBeforeToday, kMaturity},
        {expiry < maturity, kMsgMaturityNotAfterExpiry, kMaturity},
        {trade < maturity, kMsgTradeNotBeforeMaturity, kTradeDate},
        {trade <= expiry, kMsgTradeAfterExpiry, kTradeDate},
        {settlement < maturity, kMsgSettlementNotBeforeMaturity, kSettlement},
        {settlement > trade, kMsgSettlementNotAfterTrade, kSettlement},
    };
    // Only the first broken rule is reported, so the order of the table decides which message and
    // field the user sees when several are broken.
    for (const auto& c : checks) {
        if (c.ok) continue;
        m_nMessage = c.number;
        m_nFocus = c.focus;
        return;
    }
}

void CPriceYieldCalc::ShowMessage() {
    const int n = m_nMessage >= 0 && m_nMessage < kMessageCount ? m_nMessage : kMsgNone;
    ::SetDlgItemText(m_hWnd, static_cast<int>(kMessage), m_Messages[n].c_str());
    // A missing contract has no single field to blame, so the focus stays where it is.
    if (n != kMsgNone && n != kMsgNoContract && m_nFocus != 0) FocusField(m_nFocus);
}

// Checks in three stages, each skipped once a message is set: the contract, then blanks and date
// formats inside UpdateData, then the order of the dates. After that it works out the bond's own
// yield and derives the two quantities not given by way of the futures price.
void CPriceYieldCalc::OnCalculate() {
    // Switches on the checks in DoDataExchange. Both ways out set it back to 0; otherwise a later
    // UpdateData(TRUE) would run them too.
    m_nCalculating = 1;
    m_nMessage = kMsgNone;
    m_nFocus = 0;
    char instrument[16] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(kInstrument), instrument, sizeof instrument);
    char symbol[16] = {}, expiry[16] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(kSymbol), symbol, sizeof symbol);
    ::GetDlgItemText(m_hWnd, static_cast<int>(kExpiry), expiry, sizeof expiry);
    ldb_security_info contract{};
    // Only the success of the lookup matters here; the figures used below come from the fields.
    if (!ReadContract(instrument, symbol, expiry, "XX", -1, contract)) m_nMessage = kMsgNoContract;
    UpdateData(TRUE);
    if (m_nMessage == kMsgNone) CheckDateOrder();
    ShowMessage();
    if (m_nMessage != kMsgNone) {
        UpdateData(FALSE);
        ShowMessage();
        m_nCalculating = 0;
        return;
    }
    const double p0 = std::atof(m_strUnderlyingPrice.c_str());
    const double c = std::atof(m_strCoupon.c_str());
    bondcarry::Inputs in;
    in.coupon = c;
    in.underlyingPrice = p0;
    const int method = static_cast<int>(SendDlgItemMessage(kCarryMethod, CB_GETCURSEL, 0, 0));
    in.method = method == 1 ? bondcarry::Method::kDaily
              : method == 2 ? bondcarry::Method::kContinuous
                            : bondcarry::Method::kSimple;
    in.settlement = m_strSettlement;
    in.settExpiry = m_strSettExpiry;
    in.expiry = m_strExpiry;
    // The order counts: the schedule is filled from lastCoupon and the maturity, and the yields
    // below need both. By now the dates are normalised and the settlement lies before the
    // maturity.
    in.lastCoupon = CUtility::AdjustDateBySixMonths(m_strMaturity, m_strSettlement);
    CUtility::FillDateList(in.lastCoupon, m_strMaturity, m_Schedule);
    in.schedule = m_Schedule;
    m_strUnderlyingYield = Result("%3.4lf", CUtility::BondYield(c, p0, m_strSettlement.c_str(),
                                                                in.lastCoupon.c_str(), m_Schedule, 0));
    // The futures yield uses the same bond yield function, with the futures price in place of the
    // bond price and the settlement expiry in place of the settlement date.
    const auto futuresYield = [&](double f) {
        return CUtility::BondYield(c, f, m_strSettExpiry.c_str(), in.lastCoupon.c_str(), m_Schedule, 0);
    };
    // SelectGiven leaves one of the three fields enabled, and that one holds the given quantity.
    // Its text stays as typed while the other two are overwritten.
    if (Enabled(kPrice)) {
        const double f = std::atof(m_strPrice.c_str());
        m_strYield = Result("%3.4lf", futuresYield(f));
        m_strCarryCost = Result("%2.4lf", bondcarry::CarryCostFromPrice(in, f));
    } else if (Enabled(kYield)) {
        // The unrounded price goes on into the carry cost. If it is 98.123456, the field shows
        // 98.1235 but the carry cost is worked out from 98.123456.
        const double f = bondcarry::PriceFromYield(in, std::atof(m_strYield.c_str()));
        m_strPrice = Result("%3.4lf", f);
        m_strCarryCost = Result("%2.4lf", bondcarry::CarryCostFromPrice(in, f));
    } else {
        const double f = bondcarry::PriceFromCarryCost(in, std::atof(m_strCarryCost.c_str()));
        m_strPrice = Result("%3.4lf", f);
        m_strYield = Result("%3.4lf", futuresYield(f));
    }
    UpdateData(FALSE);
    m_nCalculating = 0;
}

BOOL CPriceYieldCalc::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // OnClose ends with this object deleted, so no member may be touched afterwards and the
        // base class must not get the message.
        OnClose();
        return TRUE;
    }
    // The key is not consumed, so it still reaches the base call. Shift+Tab arrives with the same
    // key code and fills the field too.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        // Tab out of a date fills the settlement that follows it: the next working day.
        const std::pair<UINT, UINT> pairs[] = {{kExpiry, kSettExpiry}, {kTradeDate, kSettlement}};
        for (const auto& [from, to] : pairs) {
            if (msg->hwnd != ::GetDlgItem(m_hWnd, static_cast<int>(from))) continue;
            char text[16] = {};
            ::GetDlgItemText(m_hWnd, static_cast<int>(from), text, sizeof text);
            CAppSession* s = GetAppSession();
            // An empty date or a missing session clears the following field, and a filled date
            // overwrites whatever was typed there.
            const std::string next = text[0] && s ? s->GetUtility().AddWorkingDays(text) : std::string();
            ::SetDlgItemText(m_hWnd, static_cast<int>(to), next.c_str());
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// Fills the dialog step by step; a check that fails returns 0 and leaves what has been written so
// far. The symbol, expiry and settlement expiry are therefore shown even if the contract is not
// found, while the maturity, coupon and price need the asset token of a contract that was.
LRESULT CPriceYieldCalc::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    CPooledMessage message(wParam, lParam);
    const auto* request = message.data<OT_INIT_INFO>();
    // The size must be checked before the copy, or a shorter block would be read past its end.
    if (!request || message.block_size() < sizeof(OT_INIT_INFO)) return 0;
    OT_INIT_INFO r{};
    std::memcpy(&r, request, sizeof r);
    const std::string symbol = localdb::FieldText(r.symbol), expiry = localdb::FieldText(r.expiry),
                      instrument = localdb::FieldText(r.instrument);
    if (strcasecmp(symbol.c_str(), "SYMBOL") == 0 || expiry.empty() || instrument.empty() ||
        strcasecmp(instrument.c_str(), kInstrumentName) != 0) {
        FocusField(kInstrument);
        return 0;
    }
    const LRESULT at = SendDlgItemMessage(kInstrument, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(instrument.c_str()));
    SendDlgItemMessage(kInstrument, CB_SETCURSEL, at == CB_ERR ? 0 : static_cast<WPARAM>(at), 0);
    ::SetDlgItemText(m_hWnd, static_cast<int>(kSymbol), symbol.c_str());
    ::SetDlgItemText(m_hWnd, static_cast<int>(kExpiry), expiry.c_str());
    CAppSession* s = GetAppSession();
    if (s) ::SetDlgItemText(m_hWnd, static_cast<int>(kSettExpiry), s->GetUtility().AddWorkingDays(expiry).c_str());
    std::string strikeText = localdb::FieldText(r.strike);
    int32_t strike = -1;
    // An empty strike or "-1" stays -1, the value OnCalculate searches with.
    if (!strikeText.empty() && strikeText != "-1") {
        CUtility::ToImpliedDecimalText(strikeText);
        strike = static_cast<int32_t>(std::atol(strikeText.c_str()));
    }
    const std::string type = localdb::FieldText(r.optionType).empty() ? "XX" : localdb::FieldText(r.optionType);
    ldb_security_info contract{};
    if (!ReadContract(instrument, symbol, expiry, type, strike, contract)) {
        ::SetDlgItemText(m_hWnd, static_cast<int>(kMessage), m_Messages[kMsgNoContract].c_str());
        return 0;
    }
    const int32_t asset = contract.asset_token;
    std::string maturity;
    double coupon = 0;
    if (s && s->GetAssetEntry(asset, maturity, coupon)) {
        ::SetDlgItemText(m_hWnd, static_cast<int>(kMaturity), maturity.c_str());
        char text[32];
        // The coupon is held in hundredths: 825 / 100.0 is shown as "8.25".
        std::snprintf(text, sizeof text, "%.2lf", coupon / 100.0);
        ::SetDlgItemText(m_hWnd, static_cast<int>(kCoupon), text);
    }
    // A token outside the range leaves the price field alone, whereas a failed read within it
    // shows 0.0000.
    if (asset >= 1 && asset <= kHighestAssetToken && s && s->m_pDatabase) {
        ldb_asset_info info{};
        const bool read = s->m_pDatabase->GetAssetInfoFromDB(asset, &info) == 0;
        char text[32];
        std::snprintf(text, sizeof text, "%3.4lf", read ? info.deal_price / kHostPriceScale : 0.0);
        ::SetDlgItemText(m_hWnd, static_cast<int>(kUnderlyingPrice), text);
    }
    FocusField(kMaturity);
    return 0;
}

// A control that still exists must get its own window procedure back first, or it would call into
// a freed object. Empty pointers are skipped, so this also works if the window failed before the
// edits were made.
void CPriceYieldCalc::FreeDateEdits() {
    for (auto* edit : {&m_pExpiry, &m_pSettExpiry, &m_pMaturity, &m_pTradeDate, &m_pSettlement}) {
        if (*edit && (*edit)->GetSafeHwnd()) (*edit)->UnsubclassWindow();
        edit->reset();
    }
}

// DestroyWindow leads to PostNcDestroy, which deletes this object. The schedule is therefore
// cleared before it, and only a static function is called after it.
void CPriceYieldCalc::OnClose() {
    m_Schedule.clear();
    DestroyWindow();
    CUtility::FocusMainWindow();
}

void CPriceYieldCalc::PostNcDestroy() {
    // The slot is emptied only if it still points here, so another window's entry is left alone.
    // Without this step GetOpen would go on handing out a deleted object.
    if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(kObjectSlot).window == this)
        s->SetObjectEntry(kObjectSlot, OBJECT_TABLE_ENTRY{});
    FreeDateEdits();
    delete this;
}
