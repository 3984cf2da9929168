#include "limits/COrdPrcLimits.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "limits/COrdPrcLimitsView.h"
#include "limits/PriceLimitLines.h"
#include "limits/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kCd = 1;
// The message server's argument: a line for the message area of market 1.
constexpr WORD kMessageAreaLineCd = 256 + kCd;
constexpr int16_t kFirstDerivativesInstrument = 201;
constexpr size_t kInstrumentCharacters = 6;
constexpr int kPercentIntegerDigits = 7, kAbsoluteIntegerDigits = 3;
constexpr const char* kSides[] = {"BOTH", "BUY", "SELL"};
constexpr char kSideCodes[] = {'O', 'B', 'S'};
constexpr const char* kTypes[] = {"PER", "ABS"};
constexpr char kAbsoluteFlag = 'Y', kPercentFlag = 'N';

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = COrdPrcLimits;
        const DWORD label = WS_VISIBLE;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT;
        const DWORD button = WS_VISIBLE | WS_TABSTOP;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Order Price Limits";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 250;
        t.cy = 150;
        t.items = {
            {P::kInstrumentLabel, "Static", "Instrument", label, 0, 12, 12, 84, 9},
            {P::kInstrumentList, "ComboBox", "", list, 0, 100, 10, 70, 100},
            {P::kSideLabel, "Static", "Buy or Sell", label, 0, 12, 30, 84, 9},
            {P::kSideList, "ComboBox", "", list, 0, 100, 28, 70, 60},
            {P::kTypeLabel, "Static", "Absolute or Percentage", label, 0, 12, 48, 84, 9},
            {P::kTypeList, "ComboBox", "", list, 0, 100, 46, 70, 60},
            {P::kMinimumLabel, "Static", "Minimum ", label, 0, 12, 66, 84, 9},
            {P::kMinimum, "Edit", "", edit, 0, 100, 64, 70, 12},
            {P::kMaximumLabel, "Static", "Maximum ", label, 0, 12, 84, 84, 9},
            {P::kMaximum, "Edit", "", edit, 0, 100, 82, 70, 12},
            {P::kCheckLimit, "Button", "&Check Limit", button | BS_AUTOCHECKBOX, 0, 12, 102, 84, 10},
            {P::kSet, "Button", "S&et", button | BS_PUSHBUTTON, 0, 186, 63, 50, 14},
            {P::kView, "Button", "V&iew", button | BS_DEFPUSHBUTTON, 0, 186, 81, 50, 14},
            {P::kStatus, "Static", "", WS_VISIBLE | SS_LEFT, 0, 12, 122, 226, 20},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

}  // namespace

COrdPrcLimits::COrdPrcLimits() : CPropertyPage((RegisterTemplate(), IDD)) {}

CKorvexDB* COrdPrcLimits::Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// ---- Controls -------------------------------------------------------------------------------------------------

std::string COrdPrcLimits::Text(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    const int got = ::GetWindowText(h, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

void COrdPrcLimits::SetText(UINT id, const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetWindowText(h, text.c_str());
}

void COrdPrcLimits::SetStatus(const std::string& text) { SetText(kStatus, text); }

int COrdPrcLimits::Selected(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    return h ? static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0)) : -1;
}

char COrdPrcLimits::SelectedSide() const {
    const int at = Selected(kSideList);
    return at >= kBoth && at <= kSell ? kSideCodes[at] : kSideCodes[kBoth];
}

std::string COrdPrcLimits::Instrument() const { return Text(kInstrumentList).substr(0, kInstrumentCharacters); }

// ---- Initialisation and showing ---------------------------------------------------------------------------------

void COrdPrcLimits::FillInstruments() {
    HWND h = ::GetDlgItem(m_hWnd, kInstrumentList);
    CKorvexDB* db = Db();
    if (!h || !db) return;
    std::vector<std::unique_ptr<ldb_instrument_info>> instruments;
    db->ReadMultipleInstrument(instruments);
    for (const auto& i : instruments) {
        if (!i || i->instrument_id < kFirstDerivativesInstrument) continue;
        const std::string name = localdb::FieldText(i->instrument_name);
        const LRESULT at = ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ::SendMessage(h, CB_SETITEMDATA, static_cast<WPARAM>(at), i->instrument_id);
    }
}

BOOL COrdPrcLimits::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ldb_user_price_limit last{};
    CKorvexDB* db = Db();
    const bool haveLast = db && db->InitOrderPriceLimits(last) == 1;
    if (!haveLast) last = ldb_user_price_limit{};

    FillInstruments();
    HWND instruments = ::GetDlgItem(m_hWnd, kInstrumentList);
    LRESULT at = 0;
    if (haveLast) {
        const std::string name = localdb::FieldText(last.instrument_name);
        at = ::SendMessage(instruments, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(name.c_str()));
        if (at < 0) at = 0;
    }
    ::SendMessage(instruments, CB_SETCURSEL, static_cast<WPARAM>(at), 0);

    HWND sides = ::GetDlgItem(m_hWnd, kSideList);
    for (const char* side : kSides) ::SendMessage(sides, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(side));
    const int side = last.side == 'B' ? kBuy : (last.side == 'S' ? kSell : kBoth);
    ::SendMessage(sides, CB_SETCURSEL, static_cast<WPARAM>(side), 0);

    HWND types = ::GetDlgItem(m_hWnd, kTypeList);
    for (const char* type : kTypes) ::SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    ::SendMessage(types, CB_SETCURSEL, kPercent, 0);

    ShowRecord(last);
    return TRUE;
}

void COrdPrcLimits::ShowRecord(const ldb_user_price_limit& record) {
    const bool absolute = record.absolute_flag == kAbsoluteFlag;
    m_nDecimals = absolute ? kAbsoluteDecimals : kPercentDecimals;
    ::SendDlgItemMessage(m_hWnd, kTypeList, CB_SETCURSEL, absolute ? kAbsolute : kPercent, 0);
    const double scale = static_cast<double>(limits::kPriceLimitScale);
    char maximum[64], minimum[64];
    FormatFloat(maximum, sizeof maximum, record.maximum / scale, -1, m_nDecimals, 0);
    FormatFloat(minimum, sizeof minimum, record.minimum / scale, -1, m_nDecimals, 0);
    m_bShowing = true;
    SetText(kMaximum, maximum);
    SetText(kMinimum, minimum);
    m_bShowing = false;
    ::SendDlgItemMessage(m_hWnd, kCheckLimit, BM_SETCHECK, record.check_limit == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- Handlers ---------------------------------------------------------------------------------------------------

BOOL COrdPrcLimits::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
            case kInstrumentList: OnInstrumentChange(); return TRUE;
            case kSideList: OnSideChange(); return TRUE;
            case kTypeList: OnTypeChange(); return TRUE;
            default: break;
        }
    }
    if (code == EN_CHANGE && (id == kMinimum || id == kMaximum)) {
        OnPriceChanged(id);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
            case kSet: OnSet(); return TRUE;
            case kView: OnView(); return TRUE;
            default: break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// The stored setting of the instrument and side; none found: the edits keep
// what they show.
void COrdPrcLimits::ShowStoredFor(char side) {
    CKorvexDB* db = Db();
    if (!db) return;
    ldb_user_price_limit stored{};
    if (db->FetchEntryLimit(stored, Instrument().c_str(), side) == 0) ShowRecord(stored);
}

void COrdPrcLimits::OnInstrumentChange() { ShowStoredFor(SelectedSide()); }

void COrdPrcLimits::OnSideChange() { ShowStoredFor(SelectedSide()); }

void COrdPrcLimits::OnTypeChange() {
    const bool absolute = Selected(kTypeList) == kAbsolute;
    m_nDecimals = absolute ? kAbsoluteDecimals : kPercentDecimals;
    const char* zero = absolute ? "000.0000000" : "0.00";
    m_bShowing = true;
    SetText(kMinimum, zero);
    SetText(kMaximum, zero);
    m_bShowing = false;
    SetStatus("");
}

void COrdPrcLimits::OnPriceChanged(UINT id) {
    if (m_bShowing) return;
    const bool absolute = Selected(kTypeList) == kAbsolute;
    // The correction writes the edit again; that change is already filtered.
    m_bShowing = true;
    CUtility::FilterNumericInput(::GetDlgItem(m_hWnd, static_cast<int>(id)),
                                 absolute ? kAbsoluteIntegerDigits : kPercentIntegerDigits,
                                 absolute ? kAbsoluteDecimals : kPercentDecimals);
    m_bShowing = false;
}

void COrdPrcLimits::OnSet() {
    const std::string instrument = Instrument();
    const int64_t minimum = limits::TypedLimitUnits(Text(kMinimum));
    const int64_t maximum = limits::TypedLimitUnits(Text(kMaximum));
    const bool absolute = Selected(kTypeList) == kAbsolute;
    const int64_t hundred = 100 * limits::kPriceLimitScale;
    if (absolute && minimum > maximum) {
        SetStatus(kTextMinimumAboveMaximum);
        return;
    }
    for (const auto& [value, edit] : {std::pair{minimum, kMinimum}, std::pair{maximum, kMaximum}}) {
        if (absolute || value <= hundred) continue;
        SetStatus(kTextPercentAbove100);
        ::SetFocus(::GetDlgItem(m_hWnd, static_cast<int>(edit)));
        return;
    }
    ldb_user_price_limit setting{};
    std::strncpy(setting.instrument_name, instrument.c_str(), sizeof setting.instrument_name - 1);
    setting.side = SelectedSide();
    setting.absolute_flag = absolute ? kAbsoluteFlag : kPercentFlag;
    setting.minimum = limits::StoredLimit(minimum);
    setting.maximum = limits::StoredLimit(maximum);
    setting.check_limit = ::SendDlgItemMessage(m_hWnd, kCheckLimit, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    CKorvexDB* db = Db();
    // The database's answers: 0 stored, 3 outside every contract's band, others refused.
    constexpr int kStored = 0, kOutsideBand = 3;
    const int result = db ? db->UpdateOrderPriceLimit(setting) : -1;
    if (result == kStored) {
        SetStatus(platform::StringText(kTextPriceLimitSet));
        PostSetLine(setting);
    } else if (result == kOutsideBand) {
        SetStatus(kTextOutsideExchangeLimit);
    } else {
        SetStatus(platform::StringText(kTextPriceLimitNotSet));
    }
}

void COrdPrcLimits::PostSetLine(const ldb_user_price_limit& setting) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    const std::string line = limits::PriceLimitSetLine(localdb::FieldText(setting.instrument_name), setting.side,
                                                       setting.absolute_flag == kAbsoluteFlag, setting.minimum,
                                                       setting.maximum);
    // The text travels with its terminating NUL.
    s->GetUtility().PostPooledMessage(s->GetRegisteredWindowHandle(kKindMessageServer, 0), WM_MSG_AREA_TEXT,
                                      kMessageAreaLineCd, line.c_str(), line.size() + 1);
}

void COrdPrcLimits::OnView() {
    COrdPrcLimitsView view(this);
    view.SetInstrument(Instrument());
    view.DoModal();
}
