#include "offline/CCloseoutOfflnEdit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "offline/CCloseoutOfflnOrd.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Sound.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "runtime/SessionLink.h"
#include "ui/UiServices.h"

using orderentry::StringText;

BEGIN_MESSAGE_MAP(CCloseoutOfflnEdit, CPropertyPage)
END_MESSAGE_MAP()

namespace {

constexpr int kCd = 1;
constexpr int kNoClients = 7;  // the client master is empty
constexpr int kRegularLot = 1;
constexpr int kIoc = 2;
constexpr int16_t kColSet = 1;
constexpr int16_t kColNotSet = 2;
const char* const kMarketText = "MARKET";
const char* const kPartIdCaption = "PART ID";
const char* const kPartIdClient = "PARTID";

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = CCloseoutOfflnEdit;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
        const DWORD digits = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        const DWORD label = WS_VISIBLE;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Closeout Offline Order Entry";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 369;
        t.cy = 190;
        t.fontFace = "MS Shell Dlg";
        t.fontPoints = 8;
        t.items = {
            {0, "Static", "Book", label, 0, 8, 10, 40, 8},
            {P::kBook, "Edit", "", edit | WS_DISABLED, 0, 52, 8, 50, 12},
            {0, "Static", "Instrument", label, 0, 110, 10, 40, 8},
            {P::kInstrument, "ComboBox", "", list, 0, 152, 8, 60, 120},
            {0, "Static", "Symbol", label, 0, 220, 10, 30, 8},
            {P::kSymbol, "Edit", "", edit, 0, 252, 8, 60, 12},
            {0, "Static", "Series", label, 0, 318, 10, 24, 8},
            {P::kSeries, "Edit", "", edit, 0, 340, 8, 24, 12},
            {0, "Static", "Expiry Date", label, 0, 8, 28, 40, 8},
            {P::kExpiry, "Edit", "", edit, 0, 52, 26, 50, 12},
            {0, "Static", "Strike Price", label, 0, 110, 28, 40, 8},
            {P::kStrike, "Edit", "", edit, 0, 152, 26, 60, 12},
            {0, "Static", "Option Type", label, 0, 220, 28, 40, 8},
            {P::kOptionType, "ComboBox", "", list, 0, 262, 26, 50, 80},
            {0, "Static", "Buy/Sell", label, 0, 8, 46, 40, 8},
            {P::kBuySell, "ComboBox", "", list, 0, 52, 44, 50, 40},
            {0, "Static", "O/C", label, 0, 110, 46, 16, 8},
            {P::kOpenClose, "Edit", "", edit | WS_DISABLED, 0, 128, 44, 20, 12},
            {0, "Static", "U/V", label, 0, 154, 46, 16, 8},
            {P::kCoverUncover, "Edit", "", edit | WS_DISABLED, 0, 172, 44, 20, 12},
            {0, "Static", "Quantity", label, 0, 220, 46, 30, 8},
            {P::kQuantity, "Edit", "", digits, 0, 252, 44, 60, 12},
            {P::kLimitPrice, "Button", "LimitPrice", WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0, 8,
             64, 50, 10},
            {P::kMarketPrice, "Button", "Market", WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 60, 64, 40, 10},
            {0, "Static", "Price", label, 0, 110, 64, 30, 8},
            {P::kPriceWhole, "Edit", "", digits, 0, 152, 62, 40, 12},
            {0, "Static", ".", label, 0, 194, 64, 4, 8},
            {P::kPriceDecimals, "Edit", "", digits, 0, 200, 62, 40, 12},
            {0, "Static", "Ord Type", label, 0, 8, 82, 40, 8},
            {P::kOrdType, "Edit", "", edit | WS_DISABLED, 0, 52, 80, 50, 12},
            {P::kColLabel, "Static", "COL", label, 0, 110, 82, 20, 8},
            {P::kCol, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 132, 82, 10, 10},
            {0, "Static", "Pro/Cli", label, 0, 8, 100, 40, 8},
            {P::kProCli, "ComboBox", "", list, 0, 52, 98, 50, 40},
            {P::kAccount, "ComboBox", "",
             WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_UPPERCASE, 0, 110, 98, 80, 80},
            {0, "Static", "Part ID", label, 0, 220, 100, 30, 8},
            {P::kPartId, "Edit", "", edit | WS_DISABLED, 0, 252, 98, 60, 12},
            {0, "Static", "Broker ID", label, 0, 8, 118, 40, 8},
            {P::kBrokerId, "Edit", "", edit, 0, 52, 116, 50, 12},
            {P::kPanLabel, "Static", "PAN", label, 0, 110, 118, 30, 8},
            {P::kPan, "Edit", "", edit, 0, 152, 116, 60, 12},
            {0, "Static", "Remark", label, 0, 8, 136, 40, 8},
            {P::kRemark, "Edit", "", edit, 0, 52, 134, 260, 12},
            {P::kAccept, "Button", "&Accept", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 252, 154, 50, 14},
            {P::kExit, "Button", "E&xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 312, 154, 50, 14},
            {P::kStatus, "Static", "", WS_VISIBLE, 0, 8, 176, 356, 10},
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

bool SameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

void AddEntry(HWND combo, const char* text, LPARAM number) {
    const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), number);
}

struct FieldFocus {
    int field;
    UINT control;
};
using E = CCloseoutOfflnEdit;
const FieldFocus kFieldFocus[] = {
    {1, E::kBook},        {2, E::kInstrument}, {3, E::kSymbol},    {4, E::kSeries},   {5, E::kExpiry},
    {6, E::kStrike},      {7, E::kOptionType}, {8, E::kQuantity},  {10, E::kPriceDecimals},
    {11, E::kProCli},     {12, E::kAccount},   {13, E::kOrdType},  {14, E::kOrdType}, {19, E::kBrokerId},
    {20, E::kRemark},
};

}  // namespace

CCloseoutOfflnEdit::CCloseoutOfflnEdit(COrderEntryLink* link) : CPropertyPage((RegisterTemplate(), IDD)), m_pLink(link) {}

CCloseoutOfflnEdit::~CCloseoutOfflnEdit() = default;

COrderEntryLink* CCloseoutOfflnEdit::Link() const { return m_pLink ? m_pLink : GetOrderEntryLink(); }

CKorvexDB* CCloseoutOfflnEdit::Db() const { return Link() ? Link()->Db() : nullptr; }

std::string CCloseoutOfflnEdit::MemberId() const {
    return Link() ? localdb::FieldText(Link()->Session(kCd).m_MemberId) : std::string();
}

UINT CCloseoutOfflnEdit::ErrorFieldControl(int field) {
    for (const FieldFocus& f : kFieldFocus)
        if (f.field == field) return f.control;
    return 0;
}

// ---- Controls ------------------------------------------------------------------------------------

void CCloseoutOfflnEdit::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    if (Ctl(kPriceDecimals) && !m_editPriceDecimals.m_hWnd) DDX_Control(dx, kPriceDecimals, m_editPriceDecimals);
    if (Ctl(kPriceWhole) && !m_editPriceWhole.m_hWnd) DDX_Control(dx, kPriceWhole, m_editPriceWhole);
    if (Ctl(kSymbol) && !m_editSymbol.m_hWnd) DDX_Control(dx, kSymbol, m_editSymbol);
}

BOOL CCloseoutOfflnEdit::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ResetControls();
    ApplyProCliRule();
    return TRUE;
}

std::string CCloseoutOfflnEdit::Text(UINT id) const {
    HWND h = Ctl(id);
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowText(h, buffer.data(), n + 1);
    return buffer.data();
}

void CCloseoutOfflnEdit::SetText(UINT id, const std::string& text) {
    if (HWND h = Ctl(id)) ::SetWindowText(h, text.c_str());
}

void CCloseoutOfflnEdit::Enable(UINT id, bool on) {
    if (HWND h = Ctl(id)) ::EnableWindow(h, on);
}

void CCloseoutOfflnEdit::EnableEmpty(UINT id, bool on) {
    SetText(id, "");
    Enable(id, on);
}

void CCloseoutOfflnEdit::Focus(UINT id) {
    if (HWND h = Ctl(id)) ::SetFocus(h);
}

bool CCloseoutOfflnEdit::Checked(UINT id) const {
    HWND h = Ctl(id);
    return h && ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CCloseoutOfflnEdit::SetChecked(UINT id, bool on) {
    if (HWND h = Ctl(id)) ::SendMessage(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

int CCloseoutOfflnEdit::Selected(UINT id) const {
    HWND h = Ctl(id);
    const LRESULT sel = h ? ::SendMessage(h, CB_GETCURSEL, 0, 0) : CB_ERR;
    return sel < 0 ? -1 : static_cast<int>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

void CCloseoutOfflnEdit::SelectNumber(UINT id, int number) {
    HWND h = Ctl(id);
    if (!h) return;
    const LRESULT count = ::SendMessage(h, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (static_cast<int>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == number) {
            ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

int CCloseoutOfflnEdit::InstrumentType() const { return std::max(Selected(kInstrument), 0); }

// The contract fields by the instrument type: symbol with a type, series up
// to 200, expiry above 200, strike and option type above 1000.
void CCloseoutOfflnEdit::EnableContractFields() {
    const int t = InstrumentType();
    ui::CUiServices* s = ui::GetUiServices();
    if (m_editSymbol.m_hWnd) m_editSymbol.SetCompanionList(s ? s->GetSymbolList(t > 100) : nullptr);
    EnableEmpty(kSymbol, t != 0);
    EnableEmpty(kSeries, t > 0 && t <= 200);
    EnableEmpty(kExpiry, t > 200);
    EnableEmpty(kStrike, t > 1000);
    Enable(kOptionType, t > 1000);
    ::SendMessage(Ctl(kOptionType), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void CCloseoutOfflnEdit::ResetControls() {
    if (!Ctl(kBook) || m_nMarket != kCd) return;
    m_LastAccount.clear();
    SetText(kBook, "RL");
    HWND instrument = Ctl(kInstrument);
    ::SendMessage(instrument, CB_RESETCONTENT, 0, 0);
    for (const ui::InstrumentEntry& r : ui::Services().GetInstruments())
        if (r.type > 200) AddEntry(instrument, r.name.c_str(), r.type);
    ::SendMessage(instrument, CB_SETCURSEL, 0, 0);
    ::SendMessage(Ctl(kSymbol), EM_LIMITTEXT, 10, 0);
    ::SendMessage(Ctl(kSeries), EM_LIMITTEXT, 2, 0);
    ::SendMessage(Ctl(kExpiry), EM_LIMITTEXT, 11, 0);
    ::SendMessage(Ctl(kStrike), EM_LIMITTEXT, 11, 0);
    HWND option = Ctl(kOptionType);
    ::SendMessage(option, CB_RESETCONTENT, 0, 0);
    for (const char* o : {"ALL", "CA", "CE", "PA", "PE"}) ::SendMessage(option, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(o));
    EnableContractFields();
    HWND side = Ctl(kBuySell);
    ::SendMessage(side, CB_RESETCONTENT, 0, 0);
    AddEntry(side, "BUY", 1);
    AddEntry(side, "SELL", 2);
    ::SendMessage(side, CB_SETCURSEL, 0, 0);
    SetText(kOpenClose, "O");
    SetText(kCoverUncover, "U");
    HWND proCli = Ctl(kProCli);
    ::SendMessage(proCli, CB_RESETCONTENT, 0, 0);
    AddEntry(proCli, "PRO", kPro);
    AddEntry(proCli, "CLI", kCli);
    ::SendMessage(proCli, CB_SETCURSEL, 0, 0);
    HWND account = Ctl(kAccount);
    ::SendMessage(account, CB_RESETCONTENT, 0, 0);
    ::SendMessage(account, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StringText(kTextAccount)));
    std::vector<ldb_client_info> clients;
    if (CKorvexDB* db = Db(); db && db->ReadClientByAccount(clients) != kNoClients) {
        const std::string member = MemberId();
        for (const ldb_client_info& c : clients)
            if (localdb::FieldText(c.broker_id) == member)
                ::SendMessage(account, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(localdb::FieldText(c.account_number).c_str()));
    }
    ::SendMessage(account, CB_SETCURSEL, 0, 0);
    ::SendMessage(account, CB_LIMITTEXT, 10, 0);
    SetText(kQuantity, StringText(kTextOrderQtyField));
    ::SendMessage(Ctl(kQuantity), EM_LIMITTEXT, 9, 0);
    SetChecked(kLimitPrice, false);
    SetChecked(kMarketPrice, false);
    EnableEmpty(kPriceWhole, true);
    m_editPriceWhole.SetPrecision(3, 0);
    ::SendMessage(Ctl(kPriceWhole), EM_LIMITTEXT, 3, 0);
    EnableEmpty(kPriceDecimals, true);
    ::SendMessage(Ctl(kPriceDecimals), EM_LIMITTEXT, 7, 0);
    SetText(kOrdType, "IOC");
    SetText(kPartId, kPartIdCaption);
    ::SendMessage(Ctl(kPartId), EM_LIMITTEXT, 12, 0);
    SetText(kBrokerId, kBrokerIdCaption);
    ::SendMessage(Ctl(kBrokerId), EM_LIMITTEXT, 5, 0);
    SetText(kPan, kPanCaption);
    Enable(kPan, true);
    ::SendMessage(Ctl(kPan), EM_LIMITTEXT, 10, 0);
    SetChecked(kCol, false);
    EnableEmpty(kRemark, true);
    ::SendMessage(Ctl(kRemark), EM_LIMITTEXT, 24, 0);
}

// ---- Loading ------------------------------------------------------------------------------------------

void CCloseoutOfflnEdit::LoadOrder(const ORDER_INFO& order, int index, int market) {
    m_Order = order;
    m_nIndex = index;
    m_nMarket = market;
    if (market == kCd) {
        ResetControls();
        ApplyProCliRule();
    }
    if (index != -1 && market == kCd) {
        FillFromOrder();
        m_bNewOrder = false;
    } else if (CSessionLink* link = GetSessionLink()) {
        // A new order waits for the contract selected in a market watch. An
        // option chain never answers the close-out sheet: the flag stays.
        const bool chain = link->GetOptionChainFlag() != 0;
        const int kind = chain ? kKindOptionChain : kKindMarketWatch;
        for (int i = 0; i < 16; ++i) {
            HWND h = link->GetRegisteredWindowHandle(kind, i);
            if (h && ::IsWindow(h) && ::IsWindowVisible(h)) {
                ::PostMessage(h, WM_MW_OFFER_CONTRACT, 0, 0);
                break;
            }
        }
        if (!chain) m_bNewOrder = true;
    }
    SetText(kStatus, "");
}

void CCloseoutOfflnEdit::SplitPrice(const std::string& price) {
    const size_t dot = price.find('.');
    SetText(kPriceWhole, dot == std::string::npos ? "000" : price.substr(0, dot));
    SetText(kPriceDecimals, dot == std::string::npos ? "0000000" : price.substr(dot + 1));
}

void CCloseoutOfflnEdit::FillFromOrder() {
    const ORDER_INFO& o = m_Order;
    SetChecked(kLimitPrice, true);
    int type = -1;
    ldb_instrument_info info{};
    char key[7] = {};
    Copy(key, localdb::FieldText(o.instrument_name), 6);
    if (key[0] != '\0' && Db() && Db()->GetInstrumentInfo(key, &info) == 0) type = info.instrument_id;
    SelectNumber(kInstrument, type);
    EnableContractFields();
    SetText(kSymbol, localdb::FieldText(o.symbol));
    SetText(kExpiry, localdb::FieldText(o.expiry_date));
    if (!SameNoCase(localdb::FieldText(o.strike_price), "-1")) SetText(kStrike, localdb::FieldText(o.strike_price));
    int option = -1;
    const char* options[] = {"CA", "CE", "PA", "PE"};
    for (int i = 0; i < 4; ++i)
        if (SameNoCase(localdb::FieldText(o.option_type), options[i])) option = i + 1;
    ::SendMessage(Ctl(kOptionType), CB_SETCURSEL, static_cast<WPARAM>(option), 0);
    SelectNumber(kBuySell, o.side == 1 || o.side == 2 ? o.side : -1);
    SelectNumber(kProCli, o.pro_client == kPro || o.pro_client == kCli ? o.pro_client : -1);
    ApplyProCliRule();
    ::SetWindowText(Ctl(kAccount), localdb::FieldText(o.account).c_str());
    SetText(kQuantity, localdb::FieldText(o.quantity));
    if (SameNoCase(localdb::FieldText(o.price), kMarketText)) {
        SetChecked(kLimitPrice, false);
        SetChecked(kMarketPrice, true);
        Enable(kPriceWhole, false);
        Enable(kPriceDecimals, false);
    } else {
        SetChecked(kLimitPrice, true);
        SplitPrice(localdb::FieldText(o.price));
    }
    SetChecked(kCol, o.collateral_kind == kColSet);
    SetText(kBrokerId, localdb::FieldText(o.participant));
    SetText(kPan, localdb::FieldText(o.pan));
}

void CCloseoutOfflnEdit::FillFromSelection(const OT_INIT_INFO& s) {
    int type = -1;
    ldb_instrument_info info{};
    char key[7] = {};
    Copy(key, localdb::FieldText(s.instrument), 6);
    if (Db() && Db()->GetInstrumentInfo(key, &info) == 0) type = info.instrument_id;
    if (type < 201 && m_nMarket == kCd) return;
    SelectNumber(kInstrument, type);
    EnableContractFields();
    SetText(kSymbol, localdb::FieldText(s.symbol));
    SetText(kSeries, localdb::FieldText(s.series));
    SetText(kExpiry, localdb::FieldText(s.expiry));
    SetText(kStrike, localdb::FieldText(s.strike));
    SetChecked(kLimitPrice, true);
    SetChecked(kMarketPrice, false);
    const std::string option = localdb::FieldText(s.optionType);
    if (!option.empty())
        ::SendMessage(Ctl(kOptionType), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(option.c_str()));
    if (m_bNewOrder) {
        SelectNumber(kBuySell, s.side);
        SelectNumber(kProCli, s.proClient);
        ApplyProCliRule();
        if (s.proClient == kPro) {
            ::SetWindowText(Ctl(kAccount), "");
        } else {
            const std::string account = localdb::FieldText(s.account);
            ::SetWindowText(Ctl(kAccount), account.c_str());
            // The participant itself stays hidden: the field only says one is there.
            const CLIENT_DETAIL& d = g_ClientDetail[m_nMarket];
            if ((d.remember_participant == 1 && !localdb::FieldText(d.participant).empty()) || CheckClientId(account))
                SetText(kPartId, kPartIdCaption);
        }
        SetText(kQuantity, localdb::FieldText(s.quantity));
        SetText(kRemark, "");
    }
    m_bNewOrder = false;
    m_LastAccount = Text(kAccount);
    ::SendMessage(Ctl(kPriceDecimals), EM_LIMITTEXT, static_cast<WPARAM>(PriceDecimals(localdb::FieldText(s.symbol))), 0);
    SplitPrice(localdb::FieldText(s.price));
    SetChecked(kCol, s.colOrder == 1);
}

int CCloseoutOfflnEdit::PriceDecimals(const std::string& symbol) const { return Link() ? Link()->PriceDecimals(symbol) : 7; }

// ---- Rules ----------------------------------------------------------------------------------------------

void CCloseoutOfflnEdit::ApplyProCliRule() {
    const int proCli = Selected(kProCli);
    if (proCli == kPro) {
        ::SetWindowText(Ctl(kAccount), "");
        Enable(kAccount, false);
        Enable(kPartId, false);
        SetText(kPartId, kPartIdCaption);
    } else if (proCli == kCli) {
        Enable(kAccount, true);
        ::SendMessage(Ctl(kAccount), CB_SETCURSEL, 0, 0);
        SetText(kPartId, kPartIdClient);
        Enable(kPartId, false);
    }
    m_LastAccount.clear();
}

void CCloseoutOfflnEdit::FilterAccount() {
    if (m_bFiltering) return;
    const std::string text = Text(kAccount);
    std::string kept;
    for (char c : text)
        if (IsAlnum(c)) kept += c;
    if (kept == text) return;
    ::MessageBeep(static_cast<UINT>(-1));
    m_bFiltering = true;
    ::SetWindowText(Ctl(kAccount), kept.c_str());
    m_bFiltering = false;
}

int CCloseoutOfflnEdit::CheckClientId(const std::string& account) {
    CKorvexDB* db = Db();
    if (!db) return 0;
    CLIENT_SEARCH search;
    search.account_number = orderentry::TrimRight(account);
    search.broker_id = MemberId();
    search.market_index = m_nMarket;
    std::vector<ldb_client_info> clients;
    bool found = false;
    if (db->SearchClientDB(search, clients) == 0)
        for (const ldb_client_info& c : clients) found = found || localdb::FieldText(c.account_number) == search.account_number;
    const bool other = found && account != m_LastAccount;
    m_LastAccount = account;
    return other ? 1 : 0;
}

// ---- Accept ----------------------------------------------------------------------------------------------

void CCloseoutOfflnEdit::BuildOrder() {
    m_Order = ORDER_INFO{};
    ORDER_INFO& o = m_Order;
    o.operation = 5;
    Copy(o.symbol, Text(kSymbol), 10);
    Copy(o.instrument_name, Text(kInstrument), 6);
    Copy(o.series, "XX");
    Copy(o.expiry_date, Text(kExpiry), 11);
    const std::string strike = Text(kStrike);
    Copy(o.strike_price, strike.empty() ? "-1" : strike, 11);
    const std::string option = Text(kOptionType);
    Copy(o.option_type, option.empty() ? "XX" : option, 2);
    Copy(o.quantity, Text(kQuantity), 9);
    if (Checked(kMarketPrice)) {
        SetText(kPriceWhole, "");
        SetText(kPriceDecimals, "");
        Copy(o.price, StringText(kTextMarket));
    } else {
        std::string whole = Text(kPriceWhole);
        if (whole.empty()) whole = "0";
        std::string decimals = Text(kPriceDecimals);
        const int p = PriceDecimals(Text(kSymbol));
        decimals.resize(static_cast<size_t>(std::max(p, 0)), '0');
        ::SendMessage(Ctl(kPriceDecimals), EM_LIMITTEXT, static_cast<WPARAM>(p), 0);
        Copy(o.price, whole + "." + decimals);
    }
    Copy(o.account, Text(kAccount), 10);
    Copy(o.remarks, Text(kRemark), 25);
    o.open_close = 'O';
    o.order_letter = 'U';
    // An unchecked box is no order class: the file writes it as "not set".
    o.collateral_kind = Checked(kCol) ? kColSet : 0;
    Copy(o.participant, Text(kBrokerId), 12);
    Copy(o.pan, Text(kPan), 10);
    o.side = static_cast<int16_t>(Selected(kBuySell));
    o.pro_client = static_cast<int16_t>(Selected(kProCli));
    o.book_type = kRegularLot;
    o.validity = kIoc;
}

void CCloseoutOfflnEdit::OnOK() {
    auto refuse = [this](const std::string& text, UINT focus) {
        SetText(kStatus, text);
        if (focus) Focus(focus);
    };
    if (Selected(kBuySell) < 0) return refuse(kTextInvalidBuySell, kBuySell);
    if (Selected(kProCli) < 0) return refuse(kTextInvalidProCli, kProCli);
    COrderFO check(Link());
    BuildOrder();
    if (!check.ValidateCloseOut(m_Order)) {
        std::string text;
        int32_t field = 0;
        check.GetErrorText(text, field);
        SetText(kStatus, text);
        if (UINT control = ErrorFieldControl(field)) Focus(control);
        return;
    }
    const std::string broker = Text(kBrokerId);
    Copy(m_Order.participant, broker, 12);
    const std::string first5 = broker.substr(0, 5);
    if (!std::all_of(first5.begin(), first5.end(), IsAlnum)) return refuse(kTextInvalidBrokerId, kBrokerId);
    if (SameNoCase(broker, "BROKER ID")) return refuse(kTextInvalidBrokerId, kBrokerId);
    if (broker.empty()) return refuse(kTextEnterBrokerId, kBrokerId);
    if (broker.size() > 5) return refuse(kTextInvalidBrokerId, kBrokerId);
    const std::string trimmed = orderentry::TrimRight(broker);
    if (std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ' '; }) &&
        std::atol(trimmed.c_str()) == 0)
        return refuse(kTextInvalidBrokerId, kBrokerId);
    if (trimmed == orderentry::TrimRight(MemberId())) return refuse(kTextBrokerIsOwn, kBrokerId);
    const std::string pan = Text(kPan);
    const std::string first10 = pan.substr(0, 10);
    if (!std::all_of(first10.begin(), first10.end(), IsAlnum)) return refuse(kTextInvalidPan, kPan);
    if (pan == kPanCaption) return refuse(kTextInvalidPan, kPan);
    if (pan.empty()) return refuse(kTextPanEmpty, kPan);
    if (pan.size() < 10) return refuse(kTextPanShort, kPan);
    SetText(kStatus, kTextOrderOk);
    if (auto* sheet = dynamic_cast<CCloseoutOfflnOrd*>(GetSheet())) sheet->AcceptEditedOrder(m_Order, m_nIndex);
}

void CCloseoutOfflnEdit::OnCancel() {
    if (auto* sheet = dynamic_cast<CCloseoutOfflnOrd*>(GetSheet())) sheet->ShowOrderList();
}

LRESULT CCloseoutOfflnEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        switch (id) {
        case IDCANCEL:
            OnCancel();
            return 0;
        case kExit:
            if (code == BN_CLICKED) OnCancel();
            return 0;
        case kLimitPrice:
            if (code == BN_CLICKED) {
                Enable(kPriceWhole, true);
                Enable(kPriceDecimals, true);
                SetText(kPriceWhole, "000");
                SetText(kPriceDecimals, "0000000");
            }
            return 0;
        case kMarketPrice:
            if (code == BN_CLICKED) {
                EnableEmpty(kPriceWhole, false);
                EnableEmpty(kPriceDecimals, false);
            }
            return 0;
        case kInstrument:
            if (code == CBN_SELCHANGE) EnableContractFields();
            break;
        case kProCli:
            if (code == CBN_SELCHANGE) ApplyProCliRule();
            break;
        case kAccount:
            if (code == CBN_EDITUPDATE || code == CBN_EDITCHANGE) FilterAccount();
            break;
        default:
            break;
        }
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
