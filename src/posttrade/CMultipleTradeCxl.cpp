#include "posttrade/CMultipleTradeCxl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/OrderEntrySettings.h"
#include "common/OrderKinds.h"
#include "common/OtInitInfo.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/OrderQueryTypes.h"
#include "localdb/records/ClientTypes.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "posttrade/CBulkTradeLink.h"
#include "posttrade/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/UiServices.h"

namespace {

using C = CMultipleTradeCxl;
using namespace multitrade;

constexpr int16_t kFirstOffered = 201;      // instruments below are not offered
constexpr int16_t kFirstOption = 1001;      // instruments with a strike and an option type
constexpr int kParticipantColumn = 5;

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

void RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = C::kTemplate;
    t.caption = T(kTextMtCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
    t.cx = 353;
    t.cy = 301;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_UPPERCASE | ES_AUTOHSCROLL;
    const DWORD shown = WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL;
    t.items = {
        {C::kModificationRadio, "Button", "Trade M&odification", radio | WS_GROUP, 0, 10, 6, 90, 10},
        {C::kCancellationRadio, "Button", "&Trade Cancellation", radio, 0, 110, 6, 90, 10},
        {0xFFFF, "Static", "Instrument", WS_VISIBLE, 0, 10, 22, 50, 8},
        {C::kInstrument, "ComboBox", "", list, 0, 10, 31, 60, 80},
        {0xFFFF, "Static", "Symbol", WS_VISIBLE, 0, 74, 22, 60, 8},
        {C::kSymbol, "Edit", "", edit, 0, 74, 31, 60, 12},
        {0xFFFF, "Static", "Expiry Date", WS_VISIBLE, 0, 138, 22, 60, 8},
        {C::kExpiry, "Edit", "", edit, 0, 138, 31, 60, 12},
        {0xFFFF, "Static", "Strike Price", WS_VISIBLE, 0, 202, 22, 60, 8},
        {C::kStrike, "Edit", "", edit, 0, 202, 31, 60, 12},
        {0xFFFF, "Static", "Option Type", WS_VISIBLE, 0, 266, 22, 50, 8},
        {C::kOptionType, "ComboBox", "", list, 0, 266, 31, 40, 60},
        {0xFFFF, "Static", "Account", WS_VISIBLE, 0, 10, 48, 60, 8},
        {C::kAccount, "Edit", "", edit, 0, 10, 57, 60, 12},
        {0xFFFF, "Static", "Participant", WS_VISIBLE, 0, 74, 48, 70, 8},
        {C::kParticipant, "Edit", "", edit, 0, 74, 57, 70, 12},
        {0xFFFF, "Static", "Order Number", WS_VISIBLE, 0, 148, 48, 80, 8},
        {C::kOrderNumber, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL,
         0, 148, 57, 100, 80},
        {C::kGetDetails, "Button", "Get &Details", button | BS_DEFPUSHBUTTON, 0, 256, 56, 60, 14},
        {0xFFFF, "Button", "Order Details", WS_VISIBLE | BS_GROUPBOX, 0, 6, 76, 341, 60},
        {0xFFFF, "Static", "Instrument", WS_VISIBLE, 0, 12, 86, 60, 8},
        {C::kOrderInstrument, "Edit", "", shown, 0, 12, 95, 60, 12},
        {0xFFFF, "Static", "Symbol", WS_VISIBLE, 0, 76, 86, 60, 8},
        {C::kOrderSymbol, "Edit", "", shown, 0, 76, 95, 60, 12},
        {0xFFFF, "Static", "Expiry Date", WS_VISIBLE, 0, 140, 86, 60, 8},
        {C::kOrderExpiry, "Edit", "", shown, 0, 140, 95, 60, 12},
        {0xFFFF, "Static", "Strike Price", WS_VISIBLE, 0, 204, 86, 60, 8},
        {C::kOrderStrike, "Edit", "", shown, 0, 204, 95, 60, 12},
        {0xFFFF, "Static", "Option Type", WS_VISIBLE, 0, 268, 86, 50, 8},
        {C::kOrderOptionType, "Edit", "", shown, 0, 268, 95, 40, 12},
        {0xFFFF, "Static", "Buy/Sell", WS_VISIBLE, 0, 12, 110, 60, 8},
        {C::kOrderBuySell, "Edit", "", shown, 0, 12, 119, 60, 12},
        {0xFFFF, "Static", "Traded Qty", WS_VISIBLE, 0, 76, 110, 60, 8},
        {C::kTradedQty, "Edit", "", shown, 0, 76, 119, 60, 12},
        {0xFFFF, "Static", "Outstanding Qty", WS_VISIBLE, 0, 140, 110, 60, 8},
        {C::kOutstandingQty, "Edit", "", shown, 0, 140, 119, 60, 12},
        {0xFFFF, "Static", "New Account", WS_VISIBLE, 0, 10, 142, 60, 8},
        {C::kNewAccount, "Edit", "", edit, 0, 74, 140, 70, 12},
        {C::kNewParticipant, "Edit", "", edit | WS_DISABLED, 0, 150, 140, 1, 1},
        {0xFFFF, "Button", "Trade Details", WS_VISIBLE | BS_GROUPBOX, 0, 6, 156, 341, 108},
        {C::kTradeList, "SysListView32", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0,
         12, 166, 329, 92},
        {C::kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 6, 268, 341, 10},
        {C::kModifyTrades, "Button", "Modify Trades", button, 0, 100, 282, 60, 14},
        {C::kCancelTrades, "Button", "&Cancel Trades", button, 0, 166, 282, 60, 14},
        {C::kExit, "Button", "E&xit", button, 0, 232, 282, 60, 14},
        {C::kOk, "Button", "OK", WS_DISABLED, 0, 300, 282, 1, 1},
    };
    platform::fw::RegisterDialogTemplate(t);
}

struct Column {
    const char* heading;
    int width;
};
constexpr Column kColumns[] = {{"Trade Number", 85}, {"Trade Price", 85}, {"Trade Quantity", 80},
                               {"Pro/Cli", 45},      {"Account", 90},     {"Participant", 100}};

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int Ask(const char* text, UINT type) { return AfxMessageBox(text, type); }

// The trade window's text, shared through the program's one string table.
constexpr int kTextMtTradeNotChanged = 61768;

}  // namespace

CMultipleTradeCxl::CMultipleTradeCxl(CWnd* parent, CBulkTradeLink* link)
    : CDialog((RegisterTemplate(), kTemplate), parent), m_Link(link) {}

CMultipleTradeCxl::~CMultipleTradeCxl() {
    DropParkedRequests();
    if (CBulkTradeLink* l = Link()) l->SetWindowEntry(kKindMultipleTradeCxl, nullptr);
}

CBulkTradeLink* CMultipleTradeCxl::Link() const { return m_Link != nullptr ? m_Link : GetBulkTradeLink(); }

std::string CMultipleTradeCxl::ItemText(UINT id) const {
    char text[256] = {};
    ::GetWindowText(::GetDlgItem(m_hWnd, static_cast<int>(id)), text, sizeof text);
    return text;
}

void CMultipleTradeCxl::Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on ? TRUE : FALSE);
}

void CMultipleTradeCxl::Focus(UINT id) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetFocus(h);
}

void CMultipleTradeCxl::SetStatusText(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

BOOL CMultipleTradeCxl::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CBulkTradeLink* link = Link()) link->SetWindowEntry(kKindMultipleTradeCxl, this);
    const UINT edits[7] = {kStrike, kExpiry, kSymbol, kNewParticipant, kNewAccount, kParticipant, kAccount};
    for (int i = 0; i < 7; ++i) m_Edits[i].SubclassDlgItem(edits[i], this);
    // The symbol completes from the shared symbol list; the expiry is a date.
    if (CComboBox* symbols = ui::Services().GetSymbolList(true)) m_Edits[2].SetCompanionList(symbols);
    m_Edits[2].SetNotify(1);
    m_Edits[1].SetKind(CGEdit::kDate);
    m_List.SubclassDlgItem(kTradeList, this);
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
    for (int c = 0; c < kParticipantColumn; ++c)
        m_List.InsertColumn(c, kColumns[c].heading, LVCFMT_CENTER, kColumns[c].width);
    m_Mode = kCancellation;
    CheckRadioButton(kCancellationRadio, kModificationRadio, kModificationRadio);
    OnSelectModification();
    for (UINT id : {kCancelTrades, kModifyTrades, kNewAccount, kNewParticipant}) Enable(id, false);
    ClearClientFilter();
    ClearOrderDetails();
    ClearTradeList();
    FillInstrumentList();
    HWND options = ::GetDlgItem(m_hWnd, kOptionType);
    for (const char* s : {"CE", "PE"}) ::SendMessage(options, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ::SendMessage(options, CB_SETCURSEL, 0, 0);
    const std::pair<UINT, int> limits[] = {{kSymbol, 10},  {kExpiry, 11},        {kStrike, 11},
                                           {kAccount, 10}, {kParticipant, 12},   {kNewAccount, 10},
                                           {kNewParticipant, 12}};
    for (auto [id, limit] : limits) ::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(id)), EM_LIMITTEXT, limit, 0);
    ::SendMessage(::GetDlgItem(m_hWnd, kOrderNumber), CB_LIMITTEXT, 16, 0);
    EnableContractFields();
    if (CBulkTradeLink* link = Link()) link->AskForSelectedContract();
    if (ItemText(kInstrument) == "ALL") SetDlgItemText(kOrderNumber, "");
    return TRUE;
}

BOOL CMultipleTradeCxl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (m_Filling) return CDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kInstrument:
        if (code == CBN_SELCHANGE) OnInstrumentChange();
        return TRUE;
    case kOrderNumber:
        if (code == CBN_SETFOCUS) OnOrderNumberFocus();
        if (code == CBN_EDITCHANGE) OnOrderNumberEdit();
        if (code == CBN_EDITUPDATE) OnOrderNumberUpdate();
        if (code == CBN_KILLFOCUS) SetStatusText("");
        return TRUE;
    case kAccount:
    case kParticipant:
    case kNewAccount:
    case kNewParticipant:
        if (code == EN_UPDATE || code == EN_CHANGE) OnClientFieldUpdate(id);
        if (code == EN_KILLFOCUS && (id == kAccount || id == kNewAccount)) OnAccountKillFocus(id);
        return TRUE;
    case kStrike:
        if (code == EN_UPDATE || code == EN_CHANGE) OnStrikeUpdate();
        return TRUE;
    default: break;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kGetDetails: OnGetDetails(); return TRUE;
    case kCancelTrades: OnCancelTrades(); return TRUE;
    case kModifyTrades: OnModifyTrades(); return TRUE;
    case kCancellationRadio: OnSelectCancellation(); return TRUE;
    case kModificationRadio: OnSelectModification(); return TRUE;
    case kExit: OnCancel(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CMultipleTradeCxl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INVITATION) return OnInvitation();
    if (message == WM_VIEW_REQUEST) return OnViewRequest(wParam, lParam);
    if (message == WM_CLIENT_PICKED) return OnClientPicked(wParam, lParam);
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CMultipleTradeCxl::PreTranslateMessage(MSG* msg) {
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_DOWN) {
        const HWND focus = ::GetFocus();
        const bool filter = focus == ::GetDlgItem(m_hWnd, kAccount);
        if (filter || focus == ::GetDlgItem(m_hWnd, kNewAccount)) {
            m_PickTarget = filter ? 1 : 2;
            if (auto& make = ClientDetailsMaker())
                if (std::unique_ptr<IClientDetails> list = make()) {
                    list->SetNotifyKind(kKindMultipleTradeCxl);
                    list->SetFilter(1);
                    list->DoModal();
                }
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// ---- Fields ------------------------------------------------------------------------------------------------

void CMultipleTradeCxl::EnableSelection(BOOL on) {
    for (UINT id : {kCancellationRadio, kModificationRadio, kAccount, kParticipant, kOrderNumber, kGetDetails})
        Enable(id, on != FALSE);
}

void CMultipleTradeCxl::ClearOrderDetails() {
    for (UINT id : {kOrderInstrument, kOrderSymbol, kOrderExpiry, kOrderStrike, kOrderOptionType, kOrderBuySell,
                    kTradedQty, kOutstandingQty})
        SetDlgItemText(id, "");
}

void CMultipleTradeCxl::ClearTradeList() {
    if (m_List.GetSafeHwnd()) m_List.DeleteAllItems();
}

void CMultipleTradeCxl::ClearNewClient() {
    SetDlgItemText(kNewAccount, "");
    SetDlgItemText(kNewParticipant, "");
}

void CMultipleTradeCxl::ClearClientFilter() {
    m_Filling = true;
    SetDlgItemText(kAccount, "");
    SetDlgItemText(kParticipant, "");
    ::SendMessage(::GetDlgItem(m_hWnd, kOrderNumber), CB_RESETCONTENT, 0, 0);
    m_Filling = false;
}

int CMultipleTradeCxl::SelectedInstrumentType() const {
    HWND box = ::GetDlgItem(m_hWnd, kInstrument);
    const LRESULT sel = ::SendMessage(box, CB_GETCURSEL, 0, 0);
    return sel < 0 ? 0 : static_cast<int>(::SendMessage(box, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

void CMultipleTradeCxl::FillInstrumentList() {
    HWND box = ::GetDlgItem(m_hWnd, kInstrument);
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    CBulkTradeLink* link = Link();
    std::vector<std::unique_ptr<ldb_instrument_info>> all;
    if (link != nullptr && link->Db() != nullptr) link->Db()->ReadMultipleInstrument(all);
    for (const auto& i : all) {
        if (!i || i->instrument_id < kFirstOffered) continue;
        const std::string name = Field(i->instrument_name, sizeof i->instrument_name);
        const LRESULT at = ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (at >= 0) ::SendMessage(box, CB_SETITEMDATA, static_cast<WPARAM>(at), i->instrument_id);
    }
    ::SendMessage(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("ALL"));
    ::SendMessage(box, CB_SETITEMDATA, 0, 0);
    ::SendMessage(box, CB_SETCURSEL, 0, 0);
}

void CMultipleTradeCxl::EnableContractFields() {
    const int type = SelectedInstrumentType();
    m_Filling = true;
    for (UINT id : {kSymbol, kExpiry, kStrike}) SetDlgItemText(id, "");
    m_Filling = false;
    Enable(kSymbol, type != 0);
    Enable(kExpiry, type != 0);
    Enable(kStrike, type >= kFirstOption);
    Enable(kOptionType, type >= kFirstOption);
}

void CMultipleTradeCxl::OnInstrumentChange() {
    EnableContractFields();
    HWND options = ::GetDlgItem(m_hWnd, kOptionType);
    ::SendMessage(options, CB_RESETCONTENT, 0, 0);
    if (::IsWindowEnabled(options)) {
        for (const char* s : {"CE", "PE"}) ::SendMessage(options, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        ::SendMessage(options, CB_SETCURSEL, 0, 0);
    }
    ::SendMessage(::GetDlgItem(m_hWnd, kOrderNumber), CB_RESETCONTENT, 0, 0);
}

void CMultipleTradeCxl::ResetContract() {
    ::SendMessage(::GetDlgItem(m_hWnd, kInstrument), CB_SETCURSEL, 0, 0);
    EnableContractFields();
    ::SendMessage(::GetDlgItem(m_hWnd, kOptionType), CB_RESETCONTENT, 0, 0);
}

void CMultipleTradeCxl::OnStrikeUpdate() {
    if (m_Filling) return;
    HWND edit = ::GetDlgItem(m_hWnd, kStrike);
    std::string text = ItemText(kStrike);
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const size_t k = start;
    if (k == 0 || k > text.size()) return;
    const size_t point = text.find('.');
    auto put = [&](const std::string& kept, size_t caret) {
        m_Filling = true;
        ::SetWindowText(edit, kept.c_str());
        ::SendMessage(edit, EM_SETSEL, caret, caret);
        m_Filling = false;
    };
    if (point == std::string::npos && text.size() > 3) {
        put(text.substr(0, 3), std::min<size_t>(k, 3));
        return;
    }
    const char c = text[k - 1];
    const bool digit = c >= '0' && c <= '9';
    bool keep = false;
    if (digit) {
        keep = point == std::string::npos || k <= point || k - (point + 1) <= 7;
        if (k == 3 && point != std::string::npos && point >= 2 && k <= point) keep = false;
    }
    if (c == '.' && point == k - 1 && text.size() - k <= 2) keep = true;
    if (!keep) {
        text.erase(k - 1, 1);
        put(text, k - 1);
    }
}

void CMultipleTradeCxl::OnClientFieldUpdate(UINT id) {
    SetStatusText("");
    HWND edit = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    std::string text = ItemText(id);
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == 0 || start > text.size() || CUtility::IsAlphaNumeric(text[start - 1])) return;
    text.erase(start - 1, 1);
    m_Filling = true;
    ::SetWindowText(edit, text.c_str());
    ::SendMessage(edit, EM_SETSEL, start - 1, start - 1);
    m_Filling = false;
}

bool CMultipleTradeCxl::FindClient(const std::string& account, ldb_client_info& out) {
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    if (db == nullptr || account.empty()) return false;
    CLIENT_SEARCH search;
    search.account_number = account;
    search.broker_id = link->MemberId();
    search.market_index = 1;
    std::vector<ldb_client_info> found;
    db->SearchClientDB(search, found);
    for (const ldb_client_info& c : found) {
        if (Field(c.account_number, sizeof c.account_number) == account) {
            out = c;
            return true;
        }
    }
    return false;
}

void CMultipleTradeCxl::OnAccountKillFocus(UINT id) {
    ldb_client_info c{};
    if (!FindClient(ItemText(id), c)) return;
    const UINT paired = id == kAccount ? kParticipant : kNewParticipant;
    std::string participant = Field(c.participant_id, sizeof c.participant_id);
    if (participant.empty() && Link() != nullptr) participant = Link()->MemberId();
    m_Filling = true;
    SetDlgItemText(paired, participant.c_str());
    m_Filling = false;
    ::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(paired)), EM_SETSEL, 0, -1);
}

// ---- Order numbers -----------------------------------------------------------------------------------------

void CMultipleTradeCxl::OnOrderNumberFocus() {
    ClearOrderDetails();
    SetStatusText("");
    ClearNewClient();
    ClearTradeList();
    if (SelectedInstrumentType() == 0)
        FillOrderNumbersByClient();
    else
        FillOrderNumbersByContract();
    for (UINT id : {kNewAccount, kNewParticipant, kCancelTrades, kModifyTrades}) Enable(id, false);
}

namespace {
void FillNumbers(HWND box, const OrderNumberMap& numbers) {
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (const auto& [number, unused] : numbers) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", number);
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    if (numbers.empty()) ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    ::SendMessage(box, CB_SETCURSEL, 0, 0);
}
}  // namespace

void CMultipleTradeCxl::FillOrderNumbersByClient() {
    const std::string account = ItemText(kAccount), participant = ItemText(kParticipant);
    HWND box = ::GetDlgItem(m_hWnd, kOrderNumber);
    OrderNumberMap numbers;
    if (account.empty() && participant.empty()) {
        FillNumbers(box, numbers);
        return;
    }
    CBulkTradeLink* link = Link();
    if (link != nullptr && link->Db() != nullptr) {
        ACC_CP_BLOCK block{};
        block.row_kind = rowkind::kFill;
        std::snprintf(block.account_number, sizeof block.account_number, "%s", account.c_str());
        std::snprintf(block.participant_code, sizeof block.participant_code, "%s", participant.c_str());
        block.map = &numbers;
        link->Db()->GetOrderNoFormAccCPCode(&block);
    }
    FillNumbers(box, numbers);
    if (numbers.empty()) SetStatusText(T(kTextMtNoOrderForClient));
}

void CMultipleTradeCxl::FillOrderNumbersByContract() {
    HWND box = ::GetDlgItem(m_hWnd, kOrderNumber);
    OrderNumberMap numbers;
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    CONTRACT_DESC desc{};
    std::snprintf(desc.instrument_name, sizeof desc.instrument_name, "%s", ItemText(kInstrument).c_str());
    std::snprintf(desc.symbol, sizeof desc.symbol, "%s", ItemText(kSymbol).c_str());
    std::snprintf(desc.series, sizeof desc.series, "XX");
    desc.expiry_date = CUtility::ExpiryTextToExchTime(ItemText(kExpiry).c_str());
    desc.strike_price = -1;
    std::string strike = ItemText(kStrike).substr(0, 12);
    if (!strike.empty()) {
        CUtility::ToImpliedDecimalText(strike);
        const long long v = std::strtoll(strike.c_str(), nullptr, 10);
        desc.strike_price = v > 0 ? static_cast<int32_t>(v) : -1;
    }
    const std::string option = ::IsWindowEnabled(::GetDlgItem(m_hWnd, kOptionType)) ? ItemText(kOptionType) : "";
    std::snprintf(desc.option_type, sizeof desc.option_type, "%s", option.empty() ? "XX" : option.c_str());
    desc.ca_level = 99;
    ldb_security_info contract{};
    if (db == nullptr || db->LDBReadContract(desc, &contract) != 0) {
        FillNumbers(box, numbers);
        SetStatusText(T(kTextMtNotValidContract));
        return;
    }
    CONTRACT_ACC_CP_BLOCK block{};
    std::memcpy(block.key.instrument_name, contract.instrument_name, sizeof block.key.instrument_name);
    std::memcpy(block.key.symbol, contract.symbol, sizeof block.key.symbol);
    std::snprintf(block.key.series, sizeof block.key.series, "XX");
    block.key.expiry_date = contract.expiry_date;
    block.key.strike_price = contract.strike_price;
    std::memcpy(block.key.option_type, contract.option_type, sizeof block.key.option_type);
    block.key.ca_level = contract.ca_level;
    block.account_number = ItemText(kAccount);
    block.participant_code = ItemText(kParticipant);
    block.map = &numbers;
    db->GetOrderNoFormAccCPCode(&block);
    FillNumbers(box, numbers);
    if (numbers.empty()) SetStatusText(T(kTextMtNoOrderForContract));
}

void CMultipleTradeCxl::OnOrderNumberUpdate() {
    SetStatusText("");
    std::string text = ItemText(kOrderNumber);
    const size_t before = text.size();
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; }), text.end());
    if (text.size() == before) return;
    m_Filling = true;
    SetDlgItemText(kOrderNumber, text.c_str());
    m_Filling = false;
}

void CMultipleTradeCxl::OnOrderNumberEdit() {
    OnOrderNumberUpdate();
    ResetContract();
    m_Filling = true;
    SetDlgItemText(kAccount, "");
    SetDlgItemText(kParticipant, "");
    m_Filling = false;
    ClearOrderDetails();
    ClearTradeList();
    SetStatusText("");
}

LRESULT CMultipleTradeCxl::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    // A block shorter than the record changes nothing; the receipt frees it on every path.
    CPooledMessage message(wParam, lParam);
    if (!message || message.length() < sizeof(OT_INIT_INFO)) return 1;
    OT_INIT_INFO info;
    std::memcpy(&info, message.data(), sizeof info);
    const std::string instrument = Field(info.instrument, sizeof info.instrument);
    const std::string symbol = Field(info.symbol, sizeof info.symbol);
    const std::string expiry = Field(info.expiry, sizeof info.expiry);
    HWND box = ::GetDlgItem(m_hWnd, kInstrument);
    if (Upper(symbol) == "SYMBOL" || expiry.empty() || instrument.empty()) {
        ::SendMessage(box, CB_SETCURSEL, 0, 0);
        OnInstrumentChange();
        SetDlgItemText(kOrderNumber, "");
        return 1;
    }
    const LRESULT at =
        ::SendMessage(box, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(instrument.c_str()));
    ::SendMessage(box, CB_SETCURSEL, at >= 0 ? static_cast<WPARAM>(at) : 0, 0);
    OnInstrumentChange();
    m_Filling = true;
    SetDlgItemText(kSymbol, symbol.c_str());
    SetDlgItemText(kExpiry, expiry.c_str());
    const std::string strike = Field(info.strike, sizeof info.strike);
    SetDlgItemText(kStrike, strike == "-1" ? "" : strike.c_str());
    m_Filling = false;
    HWND options = ::GetDlgItem(m_hWnd, kOptionType);
    const std::string option = Field(info.optionType, sizeof info.optionType);
    const LRESULT o =
        ::SendMessage(options, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(option.c_str()));
    ::SendMessage(options, CB_SETCURSEL, o >= 0 ? static_cast<WPARAM>(o) : 0, 0);
    OnOrderNumberFocus();
    Focus(kModificationRadio);
    return 1;
}

LRESULT CMultipleTradeCxl::OnClientPicked(WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kNothingPicked = 1;
    const UINT account = m_PickTarget == 2 ? kNewAccount : kAccount;
    const UINT participant = m_PickTarget == 2 ? kNewParticipant : kParticipant;
    if (wParam == kNothingPicked) {
        Focus(account);
        return 1;
    }
    CPooledMessage message(wParam, lParam);
    if (message && message.length() >= sizeof(ldb_client_info)) {
        ldb_client_info c;
        std::memcpy(&c, message.data(), sizeof c);
        const std::string a = Field(c.account_number, sizeof c.account_number);
        const std::string p = Field(c.participant_id, sizeof c.participant_id);
        m_Filling = true;
        if (!a.empty()) SetDlgItemText(account, a.c_str());
        if (!p.empty()) SetDlgItemText(participant, p.c_str());
        m_Filling = false;
        ::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(account)), EM_SETSEL, 0, -1);
    }
    Focus(account);
    return 1;
}

// ---- Modes -------------------------------------------------------------------------------------------------

void CMultipleTradeCxl::ClearResults() {
    ClearNewClient();
    Enable(kNewAccount, false);
    Enable(kNewParticipant, false);
    ClearOrderDetails();
    ClearTradeList();
    SetStatusText("");
    Enable(kCancelTrades, false);
    Enable(kModifyTrades, false);
    m_Trades.clear();
}

void CMultipleTradeCxl::OnSelectCancellation() {
    if (m_Queue.GetCount() > 0) {
        Ask(T(kTextMtStillToSendModify), MB_OK);
        CheckRadioButton(kCancellationRadio, kModificationRadio, kModificationRadio);
        return;
    }
    ClearResults();
    if (m_Mode != kCancellation)
        m_List.InsertColumn(kParticipantColumn, kColumns[kParticipantColumn].heading, LVCFMT_CENTER,
                            kColumns[kParticipantColumn].width);
    m_Mode = kCancellation;
}

void CMultipleTradeCxl::OnSelectModification() {
    if (m_Queue.GetCount() > 0) {
        Ask(T(kTextMtStillToSendCancel), MB_OK);
        CheckRadioButton(kCancellationRadio, kModificationRadio, kCancellationRadio);
        return;
    }
    ClearResults();
    if (m_Mode != kModification) m_List.DeleteColumn(kParticipantColumn);
    m_Mode = kModification;
}

// ---- Get Details -------------------------------------------------------------------------------------------

void CMultipleTradeCxl::OnGetDetails() {
    if (m_Queue.GetCount() > 0) {
        Ask(T(kTextMtStillToSend), MB_OK);
        return;
    }
    m_Trades.clear();
    ClearOrderDetails();
    SetStatusText("");
    ClearTradeList();
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    const std::string orderText = ItemText(kOrderNumber);
    if (db == nullptr || orderText.empty()) {
        SetStatusText(T(kTextMtNoOrderNumber));
        Enable(kCancelTrades, false);
        Enable(kModifyTrades, false);
        return;
    }
    const TRADE_DETAILS d =
        GetTradeDetails(*db, orderText, ItemText(kAccount), ItemText(kParticipant), link->MemberId(), m_Mode);
    m_Trades = d.trades;
    for (size_t i = 0; i < d.rows.size(); ++i) {
        const int at = m_List.InsertItem(static_cast<int>(i), d.rows[i].text[0].c_str());
        for (int c = 1; c < (m_Mode == kCancellation ? 6 : 5); ++c) m_List.SetItemText(at, c, d.rows[i].text[c].c_str());
    }
    if (d.order.shown) {
        SetDlgItemText(kOrderBuySell, d.order.buySell.c_str());
        SetDlgItemText(kOrderInstrument, d.order.instrument.c_str());
        SetDlgItemText(kOrderSymbol, d.order.symbol.c_str());
        SetDlgItemText(kOrderExpiry, d.order.expiry.c_str());
        SetDlgItemText(kOrderStrike, d.order.strike.c_str());
        SetDlgItemText(kOrderOptionType, d.order.optionType.c_str());
        SetDlgItemText(kTradedQty, d.order.traded.c_str());
        SetDlgItemText(kOutstandingQty, d.order.outstanding.c_str());
    }
    if (d.refused) {
        ClearNewClient();
        Enable(kNewAccount, false);
        Enable(kNewParticipant, false);
        SetStatusText(T(d.statusText));
        return;
    }
    if (m_Mode == kCancellation) {
        Enable(kCancelTrades, true);
        return;
    }
    Enable(kModifyTrades, true);
    Enable(kNewAccount, true);
    m_Filling = true;
    SetDlgItemText(kNewParticipant, d.newParticipant.c_str());
    SetDlgItemText(kNewAccount, d.rows.empty() ? "" : d.rows[0].text[4].c_str());
    m_Filling = false;
    Focus(kNewAccount);
    ::SendMessage(::GetDlgItem(m_hWnd, kNewAccount), EM_SETSEL, 0, -1);
}

// ---- Runs --------------------------------------------------------------------------------------------------

bool CMultipleTradeCxl::Send(const TRADE_WORK_INFO& trade, int16_t code) {
    CBulkTradeLink* link = Link();
    if (link == nullptr) return false;
    TRADE_MOD_REQUEST request;
    FillTradeRequest(request, trade, code, link->UserId());
    if (link->IsTcpLink()) {
        const int answer = link->CanSendOrQueue(&request, &m_Queue, sizeof request);
        if (answer < 0) return false;  // had to wait and could not be parked
        if (answer == 0) return true;  // parked until the next invitation
    }
    return link->PostToHost(&request, sizeof request) == 1;
}

namespace {
std::string RunOutcome(int failed, int total, int sentText) {
    if (failed == 0) return T(sentText);
    char text[128];
    std::snprintf(text, sizeof text, T(kTextMtNotSent), failed, total);
    return text;
}
}  // namespace

void CMultipleTradeCxl::OnCancelTrades() {
    if (m_List.GetItemCount() == 0) {
        Focus(kOrderNumber);
        SetStatusText(T(kTextMtNoTradesCancel));
        return;
    }
    EnableSelection(FALSE);
    if (Ask(T(kTextMtCancelQuestion), MB_YESNO) != IDYES) {
        EnableSelection(TRUE);
        return;
    }
    Enable(kCancelTrades, false);
    if (m_Trades.empty()) {
        Enable(kGetDetails, true);
        Enable(kOrderNumber, true);
        Focus(kOrderNumber);
        SetStatusText(T(kTextMtNoTradesCancel));
        return;
    }
    int failed = 0;
    for (const TRADE_WORK_INFO& t : m_Trades) failed += Send(t, TC_TRADE_CANCEL) ? 0 : 1;
    SetStatusText(RunOutcome(failed, static_cast<int>(m_Trades.size()), kTextMtCancelSent));
    EnableSelection(TRUE);
    Focus(kCancellationRadio);
}

bool CMultipleTradeCxl::ValidateNewAccount(const std::string& account) {
    CBulkTradeLink* link = Link();
    const int text = CheckNewAccount(*link->Db(), account, link->MemberId(), link->DebarredListPresent() != 0);
    if (text == 0) return true;
    SetStatusText(T(text));
    Focus(kNewAccount);
    return false;
}

bool CMultipleTradeCxl::ValidateNewParticipant(const std::string& participant) {
    CBulkTradeLink* link = Link();
    const int text = CheckNewParticipant(*link->Db(), participant, link->MemberId());
    if (text == 0) return true;
    SetStatusText(T(text));
    Focus(kNewParticipant);
    return false;
}

void CMultipleTradeCxl::OnModifyTrades() {
    const std::string account = ItemText(kNewAccount), participant = ItemText(kNewParticipant);
    SetStatusText("");
    CBulkTradeLink* link = Link();
    if (m_List.GetItemCount() == 0 || link == nullptr || link->Db() == nullptr) {
        SetStatusText(T(kTextMtNoTradesModify));
        return;
    }
    if (!ValidateNewAccount(account) || !ValidateNewParticipant(participant)) return;
    if (IsTradeInfoUnchanged(m_Trades, account, participant)) {
        if (!m_Trades.empty()) SetStatusText(T(kTextMtTradeNotChanged));
        Focus(kNewAccount);
        return;
    }
    EnableSelection(FALSE);
    if (Ask(ModifyQuestion(m_Trades, account, participant).c_str(), MB_YESNO) != IDYES) {
        EnableSelection(TRUE);
        return;
    }
    // The client master must give the new account a PAN; without one the run stops.
    ldb_client_info client{};
    bool known = FindClient(account, client);
    if (!known && g_ClientAcWarning[1].load() != 0 && Ask(T(kTextAddAccountQuestion), MB_YESNO) == IDYES) {
        // The client master dialog is not part of this terminal yet: the run goes on.
        known = FindClient(account, client);
    }
    const std::string pan = known ? Field(client.pan, 10) : std::string();
    if (pan.empty()) {
        EnableSelection(TRUE);
        SetStatusText(T(kTextPanNotOfAccount));
        Focus(kNewAccount);
        return;
    }
    Enable(kModifyTrades, false);
    int failed = 0, total = 0;
    for (const TRADE_WORK_INFO& t : m_Trades) {
        if (TradeHasNewClient(t, account, participant)) continue;
        ++total;
        failed += Send(SetNewClient(t, account, participant, pan), TC_TRADE_MODIFY) ? 0 : 1;
    }
    SetStatusText(RunOutcome(failed, total, kTextMtModifySent));
    EnableSelection(TRUE);
    Focus(kModificationRadio);
}

LRESULT CMultipleTradeCxl::OnInvitation() {
    if (CBulkTradeLink* link = Link()) link->FlushPendingQueue(&m_Queue);
    return 1;
}

// ---- Closing -----------------------------------------------------------------------------------------------

void CMultipleTradeCxl::DropParkedRequests() {
    while (m_Queue.GetCount() > 0) m_Queue.DropFirst();
}

void CMultipleTradeCxl::OnCancel() {
    if (m_Queue.GetCount() > 0) {
        const int text = m_Mode == kCancellation ? kTextBulkAbortCxl : kTextBulkAbortMod;
        if (Ask(T(text), MB_YESNO) != IDYES) return;
    }
    DropParkedRequests();
    if (CBulkTradeLink* l = Link()) l->SetWindowEntry(kKindMultipleTradeCxl, nullptr);
    EndDialog(IDCANCEL);
}
