#include "offline/CCloseOut.h"

#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

#include "common/CMarketSession.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "offline/TextIds.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"
#include "runtime/TextIds.h"
#include "ui/UiServices.h"

using orderentry::StringText;

BEGIN_MESSAGE_MAP(CCloseOut, CDialog)
END_MESSAGE_MAP()

namespace {

constexpr int kCd = 1;
constexpr int kSlotCloseOut = 30;  // the object table's close-out dialog
constexpr int kScreenX = 4;
constexpr int kScreenY = 318;
constexpr UINT kDivideKey = VK_DIVIDE;  // the keypad's divide key, as the price edit reports it
constexpr int kRegularLot = 1;
constexpr int kIoc = 2;

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using D = CCloseOut;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
        const DWORD fixed = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        const DWORD label = WS_VISIBLE;
        platform::fw::DialogTemplate t;
        t.id = D::IDD;
        t.caption = D::kCaption;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
        t.cx = 532;
        t.cy = 46;
        t.fontFace = "MS Shell Dlg";
        t.fontPoints = 8;
        t.items = {
            {0, "Static", "B/S", label, 0, 4, 3, 30, 8},
            {D::kBuySell, "ComboBox", "", list, 0, 4, 12, 34, 60},
            {0, "Static", "Book", label, 0, 40, 3, 20, 8},
            {D::kBook, "Edit", "", fixed, 0, 40, 12, 20, 12},
            {0, "Static", "O/C", label, 0, 62, 3, 16, 8},
            {D::kOpenClose, "Edit", "", fixed, 0, 62, 12, 14, 12},
            {0, "Static", "U/V", label, 0, 78, 3, 16, 8},
            {D::kCoverUncover, "Edit", "", fixed, 0, 78, 12, 14, 12},
            {0, "Static", "Instrument", label, 0, 94, 3, 40, 8},
            {D::kInstrument, "ComboBox", "", list, 0, 94, 12, 46, 120},
            {0, "Static", "Symbol", label, 0, 142, 3, 30, 8},
            {D::kSymbol, "Edit", "", edit, 0, 142, 12, 44, 12},
            {0, "Static", "Expiry", label, 0, 188, 3, 30, 8},
            {D::kExpiry, "Edit", "", edit, 0, 188, 12, 44, 12},
            {0, "Static", "Strike", label, 0, 234, 3, 30, 8},
            {D::kStrike, "Edit", "", edit, 0, 234, 12, 40, 12},
            {0, "Static", "Opt", label, 0, 276, 3, 20, 8},
            {D::kOptionType, "ComboBox", "", list, 0, 276, 12, 28, 60},
            {0, "Static", "Quantity", label, 0, 306, 3, 34, 8},
            {D::kQuantity, "Edit", "", edit, 0, 306, 12, 38, 12},
            {0, "Static", "Price", label, 0, 346, 3, 30, 8},
            {D::kPrice, "Edit", "", edit, 0, 346, 12, 40, 12},
            {0, "Static", "Broker ID", label, 0, 388, 3, 36, 8},
            {D::kBrokerId, "Edit", "", edit, 0, 388, 12, 36, 12},
            {0, "Static", "Term", label, 0, 426, 3, 20, 8},
            {D::kOrderTerm, "Edit", "", fixed, 0, 426, 12, 20, 12},
            {0, "Static", "P/C", label, 0, 448, 3, 20, 8},
            {D::kProCli, "ComboBox", "", list, 0, 448, 12, 38, 60},
            {0, "Static", "Account", label, 0, 488, 3, 34, 8},
            {D::kAccount, "Edit", "", edit, 0, 488, 12, 40, 12},
            {D::kPartId, "Edit", "", fixed, 0, 458, 28, 70, 12},
            {D::kStatus, "Static", "", WS_VISIBLE, 0, 4, 30, 420, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

template <size_t N>
void Copy(char (&to)[N], const std::string& text, size_t limit = N - 1) {
    std::memset(to, 0, N);
    const size_t n = std::min({text.size(), limit, N - 1});
    std::memcpy(to, text.data(), n);
}

void AddEntry(HWND combo, const char* text, LPARAM number) {
    const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), number);
}

bool IsOptions(int type) { return type > 1000; }

bool IsEditField(UINT id) {
    for (UINT edit : {CCloseOut::kBrokerId, CCloseOut::kSymbol, CCloseOut::kAccount, CCloseOut::kExpiry,
                      CCloseOut::kPrice, CCloseOut::kStrike})
        if (id == edit) return true;
    return false;
}

// The fields the order object's refusals name.
struct FieldFocus {
    int field;
    UINT control;
};
const FieldFocus kFieldFocus[] = {
    {2, CCloseOut::kInstrument}, {3, CCloseOut::kSymbol},  {5, CCloseOut::kExpiry},
    {6, CCloseOut::kStrike},     {7, CCloseOut::kOptionType}, {8, CCloseOut::kQuantity},
    {10, CCloseOut::kPrice},     {11, CCloseOut::kProCli}, {12, CCloseOut::kAccount},
};

}  // namespace

CCloseOut::CCloseOut(CWnd* parent, COrderEntryLink* link)
    : CDialog((RegisterTemplate(), IDD), parent), m_pLink(link), m_pOrder(std::make_unique<COrderFO>(link)) {}

CCloseOut::~CCloseOut() = default;

COrderEntryLink* CCloseOut::Link() const { return m_pLink ? m_pLink : GetOrderEntryLink(); }

bool CCloseOut::Open() { return Create(IDD, nullptr) != FALSE; }

void CCloseOut::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    struct Pair {
        UINT id;
        CGEdit* edit;
    };
    for (const Pair& p : {Pair{kBrokerId, &m_editBrokerId}, Pair{kSymbol, &m_editSymbol}, Pair{kAccount, &m_editAccount},
                          Pair{kExpiry, &m_editExpiry}, Pair{kPrice, &m_editPrice}, Pair{kStrike, &m_editStrike}})
        if (Ctl(p.id) && !p.edit->m_hWnd) DDX_Control(dx, p.id, *p.edit);
}

std::string CCloseOut::Text(UINT id) const {
    HWND h = Ctl(id);
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowText(h, buffer.data(), n + 1);
    return buffer.data();
}

void CCloseOut::SetText(UINT id, const std::string& text) {
    if (HWND h = Ctl(id)) ::SetWindowText(h, text.c_str());
}

void CCloseOut::Enable(UINT id, bool on) {
    if (HWND h = Ctl(id)) ::EnableWindow(h, on);
}

void CCloseOut::Focus(UINT id) {
    if (HWND h = Ctl(id)) ::SetFocus(h);
}

void CCloseOut::ShowStatus(const std::string& text) { SetText(kStatus, text); }

void CCloseOut::Refuse(const std::string& text, UINT focus) {
    ShowStatus(text);
    if (focus) Focus(focus);
}

int CCloseOut::Selected(UINT id) const {
    HWND h = Ctl(id);
    const LRESULT sel = h ? ::SendMessage(h, CB_GETCURSEL, 0, 0) : CB_ERR;
    return sel < 0 ? -1 : static_cast<int>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

void CCloseOut::SelectNumber(UINT id, int number) {
    HWND h = Ctl(id);
    if (!h) return;
    const LRESULT count = ::SendMessage(h, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (static_cast<int>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == number) {
            ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
}

int CCloseOut::InstrumentType() const { return Selected(kInstrument); }

// ---- Opening ---------------------------------------------------------------------------------

BOOL CCloseOut::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetWindowPos(m_hWnd, nullptr, kScreenX, kScreenY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_bFilling = true;
    HWND side = Ctl(kBuySell);
    AddEntry(side, "BUY", 1);
    AddEntry(side, "SELL", 2);
    ::SendMessage(side, CB_SETCURSEL, 0, 0);
    HWND proCli = Ctl(kProCli);
    AddEntry(proCli, "PRO", kPro);
    AddEntry(proCli, "CLI", kCli);
    ::SendMessage(proCli, CB_SETCURSEL, 0, 0);
    HWND instrument = Ctl(kInstrument);
    for (const ui::InstrumentEntry& r : ui::Services().GetInstruments())
        if (r.type > 200) AddEntry(instrument, r.name.c_str(), r.type);
    ::SendMessage(instrument, CB_SETCURSEL, 0, 0);
    for (const char* o : {"CE", "PE"}) ::SendMessage(Ctl(kOptionType), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(o));
    m_bFilling = false;
    OnInstrumentChange();
    OnProCliChange();
    m_bFilling = true;
    SetText(kBook, "RL");
    SetText(kOpenClose, "O");
    SetText(kCoverUncover, "U");
    SetText(kOrderTerm, "IOC");
    SetText(kPrice, kNoPrice);
    SetText(kBrokerId, kBrokerIdCaption);
    ::SendMessage(Ctl(kSymbol), EM_LIMITTEXT, 10, 0);
    ::SendMessage(Ctl(kExpiry), EM_LIMITTEXT, 11, 0);
    ::SendMessage(Ctl(kStrike), EM_LIMITTEXT, 11, 0);
    ::SendMessage(Ctl(kQuantity), EM_LIMITTEXT, 9, 0);
    ::SendMessage(Ctl(kPrice), EM_LIMITTEXT, 10, 0);
    ::SendMessage(Ctl(kAccount), EM_LIMITTEXT, 10, 0);
    ::SendMessage(Ctl(kPartId), EM_LIMITTEXT, 12, 0);
    // The broker id field takes the caption whole; its checks refuse it.
    ::SendMessage(Ctl(kBrokerId), EM_LIMITTEXT, 9, 0);
    m_editPrice.SetNotify(1);  // every key: the divide key switches the price
    m_bFilling = false;
    ShowStatus(StringText(kTextPressEnterToValidate));
    AskForSelection();
    m_nState = kEditing;
    return TRUE;
}

void CCloseOut::AskForSelection() {
    CSessionLink* link = GetSessionLink();
    if (!link) return;
    const int kind = link->GetOptionChainFlag() != 0 ? kKindOptionChain : kKindMarketWatch;
    for (int i = 0; i < 16; ++i) {
        HWND h = link->GetRegisteredWindowHandle(kind, i);
        if (h && ::IsWindow(h) && ::IsWindowVisible(h)) {
            ::PostMessage(h, WM_MW_OFFER_CONTRACT, 0, 0);
            return;
        }
    }
}

// ---- Field changes ------------------------------------------------------------------------------

void CCloseOut::LeaveValidated() {
    if (m_bFilling || m_nState != kValidated) return;
    m_nState = kEditing;
    ShowStatus(StringText(kTextPressEnterToValidate));
}

void CCloseOut::OnInstrumentChange() {
    LeaveValidated();
    m_bFilling = true;
    SetText(kSymbol, StringText(kTextSymbolField));
    SetText(kExpiry, StringText(kTextNoDate));
    const bool options = IsOptions(InstrumentType());
    SetText(kStrike, options ? StringText(kTextStrikeField) : "");
    Enable(kStrike, options);
    ::SendMessage(Ctl(kOptionType), CB_SETCURSEL, options ? 0 : static_cast<WPARAM>(-1), 0);
    Enable(kOptionType, options);
    SetText(kQuantity, StringText(kTextOrderQtyField));
    m_bFilling = false;
}

void CCloseOut::OnProCliChange() {
    LeaveValidated();
    m_bFilling = true;
    const bool client = Selected(kProCli) == kCli;
    SetText(kAccount, client ? StringText(kTextAccount) : "");
    Enable(kAccount, client);
    SetText(kPartId, client ? "PARTID" : "");
    m_bFilling = false;
}

void CCloseOut::SetPrecisionFor(CGEdit& edit) {
    std::string symbol = Text(kSymbol);
    CUtility::TrimRightStr(symbol);
    edit.SetPrecision(3, Link() ? Link()->PriceDecimals(symbol) : 7);
}

void CCloseOut::ToggleMarketPrice() {
    SetText(kPrice, orderentry::EqualsNoCase(Text(kPrice), kMarketCode) ? kNoPrice : kMarketCode);
}

void CCloseOut::FillFromSelection(const OT_INIT_INFO& s) {
    const std::string instrument = localdb::FieldText(s.instrument);
    // The instrument record's type, -1 when unknown.
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    ldb_instrument_info info{};
    char name[8] = {};
    std::memcpy(name, instrument.data(), std::min<size_t>(instrument.size(), 7));
    const int type = db && db->GetInstrumentInfo(name, &info) == 0 ? info.instrument_id : -1;
    if (type < 201) return;
    SelectNumber(kInstrument, type);
    OnInstrumentChange();
    m_bFilling = true;
    const std::string symbol = localdb::FieldText(s.symbol);
    const std::string expiry = localdb::FieldText(s.expiry);
    const std::string strike = localdb::FieldText(s.strike);
    SetText(kSymbol, symbol);
    SetText(kExpiry, expiry);
    SetText(kStrike, strike);
    std::string quantity = localdb::FieldText(s.quantity);
    CONTRACT_DESC key{};
    localdb::SetText(key.instrument_name, instrument);
    localdb::SetText(key.symbol, symbol);
    localdb::SetText(key.series, "XX");
    key.expiry_date = expiry.empty() ? -1 : CUtility::ExpiryTextToExchTime(expiry.c_str());
    if (strike.empty() || strike == "-1") {
        key.strike_price = -1;
    } else {
        std::string implied = strike;
        CUtility::ToImpliedDecimalText(implied);
        key.strike_price = static_cast<int32_t>(std::atol(implied.c_str()));
    }
    const std::string option = localdb::FieldText(s.optionType);
    localdb::SetText(key.option_type, option.empty() ? "XX" : option);
    key.ca_level = -1;
    ldb_security_info contract{};
    if (db && db->LDBReadContract(key, &contract) == 0) {
        const int32_t lot = contract.price_param_1 != 0 ? contract.price_param_1 : contract.price_param_2;
        if (lot != 0) quantity = std::to_string(lot);
    }
    SetText(kQuantity, quantity);
    if (!option.empty())
        ::SendMessage(Ctl(kOptionType), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(option.c_str()));
    SelectNumber(kBuySell, s.side);
    m_bFilling = false;
}

// ---- Enter and the confirm key ------------------------------------------------------------------

void CCloseOut::BuildOrder() {
    m_Order = ORDER_INFO{};
    ORDER_INFO& o = m_Order;
    o.operation = 5;
    HWND instrument = Ctl(kInstrument);
    const LRESULT sel = ::SendMessage(instrument, CB_GETCURSEL, 0, 0);
    char name[64] = {};
    if (sel >= 0) ::SendMessage(instrument, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
    Copy(o.instrument_name, name, 6);
    Copy(o.series, "XX");
    Copy(o.expiry_date, Text(kExpiry), 11);
    if (IsOptions(InstrumentType())) {
        Copy(o.strike_price, Text(kStrike), 11);
        Copy(o.option_type, Text(kOptionType), 2);
    } else {
        Copy(o.strike_price, "-1");
        Copy(o.option_type, "XX");
    }
    std::string symbol = Text(kSymbol);
    CUtility::TrimRightStr(symbol);
    Copy(o.symbol, symbol, 10);
    Copy(o.quantity, Text(kQuantity), 9);
    const std::string price = Text(kPrice);
    Copy(o.price, orderentry::EqualsNoCase(price, kMarketCode) ? std::string(StringText(kTextMarket)) : price, 11);
    Copy(o.account, Text(kAccount), 10);
    o.side = static_cast<int16_t>(Selected(kBuySell));
    o.book_type = kRegularLot;
    o.open_close = 'O';
    o.order_letter = 'U';
    Copy(o.disclosed_quantity, StringText(kTextDisclosed));
    Copy(o.min_fill_quantity, std::string(10, ' '));
    Copy(o.trigger_price, std::string(12, ' '));
    o.validity = kIoc;
    Copy(o.remarks, std::string(26, ' '));
    o.trigger_kind = -1;
    o.fill_condition = -1;
    o.pro_client = static_cast<int16_t>(Selected(kProCli));
    Copy(o.participant, Text(kBrokerId), 12);
    Copy(o.pan, std::string(11, ' '));
}

void CCloseOut::Validate() {
    if (m_nState != kEditing) return;
    BuildOrder();
    if (!m_pOrder->ValidateCloseOut(m_Order)) {
        std::string text;
        int32_t field = 0;
        m_pOrder->GetErrorText(text, field);
        UINT focus = 0;
        for (const FieldFocus& f : kFieldFocus)
            if (f.field == field) focus = f.control;
        return Refuse(text, focus);
    }
    const std::string broker = Text(kBrokerId);
    if (broker.size() > 5) return Refuse(kTextInvalidMemberId, kBrokerId);
    if (broker.empty()) return Refuse(StringText(kTextMemberIdRequired), kBrokerId);
    std::string own = Link() ? localdb::FieldText(Link()->Session(kCd).m_MemberId) : std::string();
    CUtility::TrimRightStr(own);
    if (broker == own) return Refuse(StringText(kTextMemberIdIsOwn), kBrokerId);
    ORDER_INFO validated = m_pOrder->Order();
    if (m_Order.pro_client == kPro) {
        if (g_ProPan.empty()) return Refuse(StringText(kTextPanNotOfAccount), kProCli);
        Copy(validated.pan, g_ProPan, 10);
        m_pOrder->SetPan(validated);
    } else {
        if (m_pOrder->CheckOrderAccountPan(m_Order) != 0) return Refuse(StringText(kTextPanNotOfAccount), kAccount);
        // The validated order takes the account's PAN (the built one lacks the contract).
        m_pOrder->FillPanFromAccount(validated);
    }
    m_nState = kValidated;
    ShowStatus(StringText(m_pOrder->GetConfirmState() == 2 ? kTextFreezeConfirm : kTextPressConfirmToConfirmOrder));
}

void CCloseOut::SendOrder() {
    if (m_nState != kValidated) return;
    m_nState = kSending;
    if (!m_pOrder->SendCloseOutOrder(Text(kBrokerId).c_str())) {
        // The dialog stays as it is until it is closed: nothing goes twice.
        ShowStatus(StringText(kTextOrderNotSentToHost));
        return;
    }
    m_nState = kSent;
    ShowStatus(StringText(kTextOrderComplete));
    for (UINT id : {kBuySell, kInstrument, kSymbol, kExpiry, kStrike, kOptionType, kQuantity, kPrice, kBrokerId,
                    kProCli, kAccount})
        Enable(id, false);
    ::SetFocus(m_hWnd);
}

BOOL CCloseOut::PreTranslateMessage(MSG* msg) {
    if (msg && msg->wParam == VK_CONTROL && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
        ::GetKeyState(VK_CONTROL) < 0) {
        SendOrder();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CCloseOut::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id == IDOK) {
            Validate();
            return 0;
        }
        if (id == IDCANCEL) {
            DestroyWindow();
            return 0;
        }
        if (code == CBN_SELCHANGE) {
            if (id == kInstrument) OnInstrumentChange();
            else if (id == kProCli) OnProCliChange();
            else LeaveValidated();
        }
        if (code == EN_CHANGE) LeaveValidated();
        if (code == EN_SETFOCUS && id == kPrice) SetPrecisionFor(m_editPrice);
        if (code == EN_SETFOCUS && id == kStrike) SetPrecisionFor(m_editStrike);
        break;
    }
    case WM_NOTIFY: {
        const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
        if (n && n->hdr.idFrom == kPrice && n->hdr.code == kDivideKey) {
            ToggleMarketPrice();
            return 0;
        }
        // The validating edits keep Enter for themselves and tell it here.
        if (n && n->hdr.code == VK_RETURN && IsEditField(static_cast<UINT>(n->hdr.idFrom))) {
            Validate();
            return 0;
        }
        break;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_VIEW_REQUEST: {
        void* data = nullptr;
        if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data && HIWORD(wParam) >= sizeof(OT_INIT_INFO))
            FillFromSelection(*static_cast<const OT_INIT_INFO*>(data));
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
        return 1;
    }
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CCloseOut::PostNcDestroy() {
    if (CSessionLink* link = GetSessionLink()) {
        if (link->GetObjectEntry(kSlotCloseOut).object == this) link->ClearObjectEntry(kSlotCloseOut);
        if (link->GetRegisteredWindow(kKindCloseOut, 0) == this) link->ReleaseRegistryEntry(kKindCloseOut, 0);
    }
    CDialog::PostNcDestroy();
    CUtility::FocusMainWindow();
    delete this;
}
