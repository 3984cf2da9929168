/*
 * Lets the user type a two-leg futures spread for offline entry, checks it and hands the finished
 * record to the sheet's order list. SetOrder keeps the record and row it is given and resets the
 * controls, then shows the record or asks a contract window for a contract, whose answer comes in
 * through FillFromRequest. OnOK reads the controls into m_Order, and every later check and the
 * handover work from that record. The list row in m_nRow goes back to the sheet with the order.
 * m_LastAccount ties the field handlers together: it holds the account last looked up, so that a
 * participant already shown for it is not overwritten.
 */
#include "spread/CSPDOfflnEdit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <strings.h>
#include <vector>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/IClientMasterUpdt.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "spread/TextIds.h"
#include "ui/UiServices.h"

using orderentry::StringText;

IMPLEMENT_DYNCREATE(CSPDOfflnEdit, CPropertyPage)

BEGIN_MESSAGE_MAP(CSPDOfflnEdit, CPropertyPage)
    ON_CBN_SELCHANGE(CSPDOfflnEdit::kProCli, OnSelchangeProCli)
    ON_CBN_KILLFOCUS(CSPDOfflnEdit::kAccount, OnKillfocusAccount)
    ON_CBN_EDITUPDATE(CSPDOfflnEdit::kAccount, OnEditupdateAccount)
    ON_EN_UPDATE(CSPDOfflnEdit::kPartId, OnUpdatePartId)
    ON_BN_CLICKED(CSPDOfflnEdit::kExit, OnCancel)
    ON_CBN_SELCHANGE(CSPDOfflnEdit::kInstrument, OnSelchangeInstrument)
    ON_EN_SETFOCUS(CSPDOfflnEdit::kPriceDiff, OnSetfocusPriceDiff)
END_MESSAGE_MAP()

namespace {

constexpr int kCd = 1;
constexpr int kInstrumentsFailed = 3;  // the instrument read found nothing
constexpr int kNoClients = 7;          // the client master is empty
// The largest nine-digit number, matching the nine characters the quantity field accepts.
constexpr int64_t kQuantityLimit = 999999999;
constexpr int kFillFuturesOfCurrencies = 4;  // instrument codes 201 to 1000

// These texts are the list entries and also what ReadControls and OnOK compare with, so the lists
// and the reading of them change together.
const char* const kBsp = "BSP";
const char* const kSsp = "SSP";
const char* const kDay = "DAY";
const char* const kIoc = "IOC";
const char* const kPro = "PRO";
const char* const kCli = "CLI";

// Puts the page's dialog template in the framework's registry. The once flag lets every later page
// find it there without registering it again.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = CSPDOfflnEdit;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
        // These lists have no edit part, so a text read from them is one of the entries or empty
        // when nothing is selected.
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        const DWORD label = WS_VISIBLE;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Spread Offline Order Entry";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 318;
        t.cy = 130;
        t.fontFace = "MS Sans Serif";
        t.fontPoints = 8;
        // Captions have id 0 because no code addresses them. The order type list alone is sorted,
        // and DAY sorts before IOC, so the positions 0 and 1 that ShowOrder selects agree with the
        // order in which they are added.
        t.items = {
            {0, "Static", "Instrument", label, 0, 8, 10, 44, 8},
            {P::kInstrument, "ComboBox", "", list, 0, 54, 8, 50, 80},
            {0, "Static", "Symbol1", label, 0, 112, 10, 42, 8},
            {P::kSymbol1, "Edit", "", edit, 0, 156, 8, 50, 12},
            {0, "Static", "Symbol2", label, 0, 214, 10, 42, 8},
            {P::kSymbol2, "Edit", "", edit, 0, 260, 8, 50, 12},
            {0, "Static", "ExpiryDate1", label, 0, 8, 28, 44, 8},
            {P::kExpiry1, "Edit", "", edit, 0, 54, 26, 50, 12},
            {0, "Static", "ExpiryDate2", label, 0, 112, 28, 42, 8},
            {P::kExpiry2, "Edit", "", edit, 0, 156, 26, 50, 12},
            {0, "Static", "BSP/SSP", label, 0, 214, 28, 42, 8},
            {P::kBspSsp, "ComboBox", "", list, 0, 260, 26, 50, 40},
            {0, "Static", "Quantity", label, 0, 8, 46, 44, 8},
            {P::kQuantity, "Edit", "", edit | ES_NUMBER, 0, 54, 44, 50, 12},
            {0, "Static", "Price Diff", label, 0, 112, 46, 42, 8},
            {P::kPriceDiff, "Edit", "", edit, 0, 156, 44, 50, 12},
            {0, "Static", "Ord Type", label, 0, 214, 46, 42, 8},
            {P::kOrdType, "ComboBox", "", list | CBS_SORT, 0, 260, 44, 50, 40},
            {0, "Static", "Pro/Cli", label, 0, 8, 64, 44, 8},
            {P::kProCli, "ComboBox", "", list, 0, 54, 62, 50, 40},
            {P::kAccount, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0,
             112, 62, 94, 80},
            {0, "Static", "Part ID", label, 0, 214, 64, 42, 8},
            {P::kPartId, "Edit", "", edit, 0, 260, 62, 50, 12},
            {P::kAon, "Button", "AON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 8, 82, 40, 10},
            {P::kCol, "Button", "COL", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 54, 82, 40, 10},
            {P::kAccept, "Button", "&Accept", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 202, 80, 50, 14},
            {P::kExit, "Button", "E&xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 260, 80, 50, 14},
            {P::kStatus, "Static", "", WS_VISIBLE, 0, 8, 104, 300, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

template <size_t N>
void Copy(char (&to)[N], const std::string& text, size_t limit = N - 1) {
    // The whole field is zeroed first, so the text is terminated and no old bytes remain behind a
    // shorter one. With a limit of 10 in an 11-byte field, a 12-character text keeps its first 10
    // characters.
    std::memset(to, 0, N);
    const size_t n = std::min({text.size(), limit, N - 1});
    std::memcpy(to, text.data(), n);
}

using localdb::FieldText;

bool SameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The focus table of the order object's field codes.
struct FieldFocus {
    UINT control;
    std::initializer_list<int> codes;
};
// Maps the order object's refusal codes to the control that takes the focus. The search stops at
// the first match, so a code belongs in one row only. Code 52, for example, leads to the quantity.
const FieldFocus kFieldFocus[] = {
    {CSPDOfflnEdit::kInstrument, {2, 30, 31, 33, 34, 36, 37, 39}},
    {CSPDOfflnEdit::kSymbol1, {3}},
    {CSPDOfflnEdit::kExpiry1, {5}},
    {CSPDOfflnEdit::kQuantity, {8, 52, 53, 55, 56, 58, 72}},
    {CSPDOfflnEdit::kPriceDiff, {10, 42, 45, 46, 48, 51}},
    {CSPDOfflnEdit::kProCli, {11}},
    {CSPDOfflnEdit::kAccount, {12, 61, 62}},
    {CSPDOfflnEdit::kOrdType, {13, 14, 26, 65}},
    {CSPDOfflnEdit::kPartId, {19, 63, 64}},
    {CSPDOfflnEdit::kBspSsp, {27}},
    {CSPDOfflnEdit::kExpiry2, {29}},
};

}  // namespace

// The comma expression registers the template before the base class receives its id. A null link
// is allowed: Link() then uses the program's own.
CSPDOfflnEdit::CSPDOfflnEdit(COrderEntryLink* link) : CPropertyPage((RegisterTemplate(), IDD)), m_pLink(link) {}

CSPDOfflnEdit::~CSPDOfflnEdit() = default;

// Looked up on each call rather than stored, so a page built before the program's link exists
// picks it up later. The result can still be null, which is why callers test it.
COrderEntryLink* CSPDOfflnEdit::Link() const { return m_pLink ? m_pLink : GetOrderEntryLink(); }

CKorvexDB* CSPDOfflnEdit::Db() const { return Link() ? Link()->Db() : nullptr; }

// Empty without a link. The result serves as the broker in client searches and as the participant
// of orders on the house's own account.
std::string CSPDOfflnEdit::MemberId() const { return Link() ? FieldText(Link()->Session(kCd).m_MemberId) : std::string(); }

// Null when the parent sheet does not implement the interface; accepting or leaving then has no
// list to reach.
IOfflnOrd* CSPDOfflnEdit::Sheet() const { return dynamic_cast<IOfflnOrd*>(GetSheet()); }

// ---- Controls -------------------------------------------------------------------------------------------

void CSPDOfflnEdit::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    struct Bound {
        UINT id;
        CGEdit& edit;
    };
    const Bound bound[] = {{kQuantity, m_editQuantity}, {kSymbol1, m_editSymbol1}, {kSymbol2, m_editSymbol2},
                           {kExpiry2, m_editExpiry2},   {kExpiry1, m_editExpiry1}, {kPriceDiff, m_editPriceDiff}};
    // A data exchange can run more than once, so an edit that already has a window is skipped and
    // not attached a second time.
    for (const Bound& b : bound)
        if (Ctl(b.id) && !b.edit.m_hWnd) DDX_Control(dx, static_cast<int>(b.id), b.edit);
}

BOOL CSPDOfflnEdit::OnInitDialog() {
    // The base call runs the data exchange that attaches the edit members, so it has to come
    // before they are used.
    CPropertyPage::OnInitDialog();
    // The price difference keeps three whole digits and seven decimals until
    // the field first takes the focus, which narrows the decimals to leg 2's.
    m_editPriceDiff.SetPrecision(3, 7);
    InitControls();
    return TRUE;
}

LRESULT CSPDOfflnEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Escape leaves the page as Exit does, not the sheet.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return 0;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// Gives an empty string for a control that does not exist, so callers cannot tell that from an
// empty field. The buffer has one character more than the length for the terminator.
std::string CSPDOfflnEdit::Text(UINT id) const {
    HWND h = Ctl(id);
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowText(h, buffer.data(), n + 1);
    return buffer.data();
}

void CSPDOfflnEdit::SetText(UINT id, const std::string& text) {
    if (HWND h = Ctl(id)) ::SetWindowText(h, text.c_str());
}

void CSPDOfflnEdit::Focus(UINT id) {
    if (HWND h = Ctl(id)) ::SetFocus(h);
}

// A list without a selection answers -1, which counts as none, as does a missing control.
bool CSPDOfflnEdit::HasSelection(UINT id) const {
    HWND h = Ctl(id);
    return h && ::SendMessage(h, CB_GETCURSEL, 0, 0) >= 0;
}

// Returns -1 both for a missing control and for no selection. The entries added here carry 1 and 2
// or an instrument code, so -1 cannot be mistaken for one of them.
LPARAM CSPDOfflnEdit::SelectedData(UINT id) const {
    HWND h = Ctl(id);
    const LRESULT sel = h ? ::SendMessage(h, CB_GETCURSEL, 0, 0) : CB_ERR;
    return sel < 0 ? -1 : static_cast<LPARAM>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

// Selects the entry that carries the given number. When none does, the selection is cleared
// instead of leaving the previous entry showing; an unknown instrument's -1 ends that way.
void CSPDOfflnEdit::SelectByData(UINT id, LPARAM data) {
    HWND h = Ctl(id);
    if (!h) return;
    const LRESULT count = ::SendMessage(h, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (static_cast<LPARAM>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

bool CSPDOfflnEdit::Checked(UINT id) const {
    HWND h = Ctl(id);
    return h && ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CSPDOfflnEdit::SetChecked(UINT id, bool on) {
    if (HWND h = Ctl(id)) ::SendMessage(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

namespace {
void AddEntry(HWND combo, const char* text, LPARAM data) {
    // The number is attached at the position the list reports, because a sorted list may insert
    // the text before existing entries.
    const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
}
}  // namespace

// The flag bits choose the entries: 1 adds "ALL", 2 takes codes up to 200, 4 takes 201 to 1000, 8
// takes those above 1000, and 16 leaves the list without a selection. With flags 4, code 200 is
// left out, 201 and 1000 are taken, 1001 is left out, and the first entry is selected.
void CSPDOfflnEdit::FillInstrumentCombo(int flags) {
    HWND combo = Ctl(kInstrument);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    if (flags & 1) AddEntry(combo, "ALL", 0);
    std::vector<std::unique_ptr<ldb_instrument_info>> instruments;
    CKorvexDB* db = Db();
    // Without a database, or when the read finds nothing, the list stays empty and the selection
    // at the end has no entry to select.
    if (db && db->ReadMultipleInstrument(instruments) != kInstrumentsFailed) {
        for (const auto& i : instruments) {
            if (!i) continue;
            const int code = i->instrument_id;
            const bool take = (code <= 200 && (flags & 2)) || (code >= 201 && code <= 1000 && (flags & 4)) ||
                              (code > 1000 && (flags & 8));
            if (take) AddEntry(combo, FieldText(i->instrument_name).c_str(), code);
        }
    }
    if (!(flags & 16)) ::SendMessage(combo, CB_SETCURSEL, 0, 0);
}

// Returns -1 for an unknown name or a missing database. The name is cut to six characters to fit
// the key with its terminator.
int CSPDOfflnEdit::GetInstrumentCode(const std::string& name) const {
    CKorvexDB* db = Db();
    char key[7] = {};
    Copy(key, name, 6);
    ldb_instrument_info info{};
    if (!db || db->GetInstrumentInfo(key, &info) != 0) return -1;
    return info.instrument_id;
}

void CSPDOfflnEdit::InitControls() {
    m_LastAccount.clear();
    // Before the page has its window the edit members are not attached either, so only the
    // remembered account is reset.
    if (!Ctl(kInstrument)) return;
    FillInstrumentCombo(kFillFuturesOfCurrencies);
    ui::CUiServices* services = ui::GetUiServices();
    for (CGEdit* e : {&m_editSymbol1, &m_editSymbol2}) {
        e->SetWindowText("");
        // Ten characters is also what ReadControls copies into the record, so a typed symbol is
        // not cut there.
        e->SetLimitText(10);
        e->SetCompanionList(services ? services->GetSymbolList(true) : nullptr);
    }
    for (UINT id : {kExpiry1, kExpiry2}) {
        SetText(id, "");
        ::EnableWindow(Ctl(id), TRUE);
    }
    HWND side = Ctl(kBspSsp);
    ::SendMessage(side, CB_RESETCONTENT, 0, 0);
    // The numbers 1 and 2 are what FillFromRequest selects by, while ShowOrder selects by position
    // 0 or 1. Both depend on this order of adding.
    AddEntry(side, kBsp, 1);
    AddEntry(side, kSsp, 2);
    ::SendMessage(side, CB_SETCURSEL, 0, 0);
    HWND proCli = Ctl(kProCli);
    ::SendMessage(proCli, CB_RESETCONTENT, 0, 0);
    // The same numbering as a request's pro/client code; OnSelchangeProCli branches on it.
    AddEntry(proCli, kPro, 1);
    AddEntry(proCli, kCli, 2);
    ::SendMessage(proCli, CB_SETCURSEL, 0, 0);

    HWND account = Ctl(kAccount);
    ::SendMessage(account, CB_RESETCONTENT, 0, 0);
    ::SendMessage(account, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StringText(kTextAccount)));
    std::vector<ldb_client_info> clients;
    CKorvexDB* db = Db();
    if (db && db->ReadClientByAccount(clients) != kNoClients) {
        ::SendMessage(account, WM_SETREDRAW, FALSE, 0);
        // Position 0 holds the prompt text, so clients go in from 1 in the order they were read.
        // Redrawing is off meanwhile, which spares a repaint for each client.
        WPARAM at = 1;
        for (const ldb_client_info& c : clients)
            ::SendMessage(account, CB_INSERTSTRING, at++, reinterpret_cast<LPARAM>(FieldText(c.account_number).c_str()));
        ::SendMessage(account, WM_SETREDRAW, TRUE, 0);
    }
    ::SendMessage(account, CB_SETCURSEL, 0, 0);
    ::SendMessage(account, CB_LIMITTEXT, 10, 0);

    m_editQuantity.SetWindowText("");
    // Nine digits also keep the number within the 32-bit quantity of the record.
    m_editQuantity.SetLimitText(9);
    m_editPriceDiff.SetWindowText("");
    m_editPriceDiff.SetLimitText(12);
    // Symbol 2 has just been emptied, so this sets the decimals the link gives for an empty
    // symbol, or seven without a link.
    OnSetfocusPriceDiff();
    HWND type = Ctl(kOrdType);
    ::SendMessage(type, CB_RESETCONTENT, 0, 0);
    AddEntry(type, kDay, 1);
    AddEntry(type, kIoc, 2);
    ::SendMessage(type, CB_SETCURSEL, 0, 0);
    SetText(kPartId, "");
    ::SendMessage(Ctl(kPartId), EM_LIMITTEXT, 12, 0);
    // Setting a list's selection from code sends no change notification, so the handler is called
    // directly. It must follow the clearing of the participant, since for PRO it writes the member
    // id there.
    OnSelchangeProCli();
    SetChecked(kCol, false);
    // The hidden all-or-none box carries a shown record's flag only: a new
    // order after an all-or-none record would be refused for it unseen.
    SetChecked(kAon, false);
}

// ---- The sheet's calls ------------------------------------------------------------------------------------

void CSPDOfflnEdit::SetOrder(const SPREAD_ENTRY& record, int row) {
    // The record and row are kept before the controls are reset. Row -1 means a new order; any
    // other row shows the record, and OnOK returns the same number to the sheet.
    m_Order = record;
    m_nRow = row;
    InitControls();
    if (row == -1) {
        // The contract-source window answers with its selected contract,
        // which the sheet hands to FillFromRequest.
        ui::CUiServices& services = ui::Services();
        const int kind = services.GetOptionChainSelectionFlag() == 1 ? kKindOptionChain : kKindMarketWatch;
        // Only the first entry with a living window is asked; a second answer would fill the form
        // again.
        for (const TASK_INFO& e : services.GetRegisteredEntries(kind)) {
            // The message is posted and not sent, so SetOrder finishes first and m_bNewOrder is
            // already set when the answer arrives.
            if (e.window && ::IsWindow(e.window->GetSafeHwnd())) {
                ::PostMessage(e.window->GetSafeHwnd(), WM_MW_OFFER_CONTRACT, 1, 0);
                break;
            }
        }
        // While this is set, FillFromRequest also takes the side, account, quantity and price.
        // Afterwards a request changes only the contract fields.
        m_bNewOrder = true;
    } else {
        // The lists must already be filled, since ShowOrder only selects entries in them.
        ShowOrder();
        m_bNewOrder = false;
    }
    SetStatus("");
}

// Writes the record into the controls. Quantity and price difference come from leg 1, where
// ReadControls puts them; leg 2 supplies only its symbol and expiry.
void CSPDOfflnEdit::ShowOrder() {
    const SPREAD_ENTRY_LEG& one = m_Order.legs[0];
    const SPREAD_ENTRY_LEG& two = m_Order.legs[1];
    const std::string instrument = FieldText(one.instrument_name);
    if (!instrument.empty()) SelectByData(kInstrument, GetInstrumentCode(instrument));
    else ::SendMessage(Ctl(kInstrument), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetText(kSymbol1, FieldText(one.symbol));
    SetText(kSymbol2, FieldText(two.symbol));
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(one.expiry, date, nullptr);
    SetText(kExpiry1, date);
    // Cleared so that nothing of leg 1's date can remain in leg 2's.
    std::memset(date, 0, sizeof date);
    CUtility::ExchTimeToDateTimeText(two.expiry, date, nullptr);
    SetText(kExpiry2, date);
    ::SendMessage(Ctl(kBspSsp), CB_SETCURSEL, m_Order.kind != 0 ? 1 : 0, 0);
    // Sixteen characters hold any 32-bit number: at most eleven with the sign, plus the
    // terminator.
    char quantity[16];
    std::snprintf(quantity, sizeof quantity, "%d", one.quantity);
    SetText(kQuantity, quantity);
    SetText(kPriceDiff, FieldText(one.price));
    ::SendMessage(Ctl(kOrdType), CB_SETCURSEL, m_Order.ioc == 1 ? 1 : 0, 0);
    SetChecked(kAon, m_Order.all_or_none == 1);
    // A client code other than 0 or 1 leaves the list without a selection, and OnOK then refuses
    // the order until one is chosen.
    const WPARAM proCli = m_Order.client == 0 ? 0 : m_Order.client == 1 ? 1 : static_cast<WPARAM>(-1);
    ::SendMessage(Ctl(kProCli), CB_SETCURSEL, proCli, 0);
    // Called before the account and participant are written, because it overwrites both for PRO
    // and resets the account for CLI. In the other order the record's own values would be lost.
    OnSelchangeProCli();
    SetText(kAccount, FieldText(m_Order.account));
    SetText(kPartId, FieldText(m_Order.participant));
    SetChecked(kCol, m_Order.flag_byte == 1);
}

// Takes a contract offered by another window. A request that is turned away leaves m_bNewOrder
// set, so the next acceptable one still fills the whole form.
void CSPDOfflnEdit::FillFromRequest(const OT_INIT_INFO& request) {
    const int code = GetInstrumentCode(FieldText(request.instrument));
    if (code < 201) return;  // unknown or a capital-market instrument
    SelectByData(kInstrument, code);
    SetText(kSymbol1, FieldText(request.symbol));
    const std::string symbol2 = FieldText(request.symbol2);
    // A request with a single contract leaves leg 2 to the user, so its field shows the prompt
    // text instead of staying blank.
    SetText(kSymbol2, symbol2.empty() ? StringText(kTextSymbolField) : symbol2);
    SetText(kExpiry1, FieldText(request.expiry));
    const std::string expiry2 = FieldText(request.expiry2);
    SetText(kExpiry2, expiry2.empty() ? StringText(kTextNoDate) : expiry2);
    if (m_bNewOrder) {
        SelectByData(kBspSsp, request.side);
        SelectByData(kProCli, request.proClient);
        // Enables or locks the account and participant for the code just selected, and forgets the
        // last account so that the lookup below is not skipped as a repeat.
        OnSelchangeProCli();
        if (request.proClient == 1) {
            SetText(kAccount, "");
            SetText(kPartId, MemberId());
        } else {
            const std::string account = FieldText(request.account);
            SetText(kAccount, account);
            // A participant kept from earlier entry takes precedence over the client master's,
            // provided it is marked to be remembered and is not empty.
            const CLIENT_DETAIL& kept = g_ClientDetail[kCd];
            const std::string saved = FieldText(kept.participant);
            if (kept.remember_participant == 1 && !saved.empty()) {
                SetText(kPartId, saved);
            } else {
                std::string participant;
                if (CheckClientAccount(account, false, participant)) SetText(kPartId, participant);
            }
        }
        const std::string quantity = FieldText(request.quantity);
        if (SameNoCase(quantity, StringText(kTextOrderQtyField))) {
            // The prompt is not a number, so the digit check is lifted while it is written and put
            // back at once for the user's typing.
            m_editQuantity.SetKind(CGEdit::kFree);
            SetText(kQuantity, StringText(kTextOrderQtyField));
            m_editQuantity.SetKind(CGEdit::kDigits);
        } else {
            SetText(kQuantity, quantity);
        }
        const std::string price = FieldText(request.price);
        if (SameNoCase(price, StringText(kTextNoPrice))) {
            // The same lifting of the check as for the quantity, since a request without a price
            // shows a prompt here.
            m_editPriceDiff.SetKind(CGEdit::kFree);
            SetText(kPriceDiff, StringText(kTextPriceDiffField));
            m_editPriceDiff.SetKind(CGEdit::kValidatedNumber);
        } else {
            SetText(kPriceDiff, price);
        }
        // The box is only ever ticked here; InitControls has already cleared it for a new order.
        if (request.colOrder == 1) SetChecked(kCol, true);
    }
    m_bNewOrder = false;
    // Remembering the account shown keeps OnKillfocusAccount from replacing the participant when
    // the user merely passes through the field.
    m_LastAccount = Text(kAccount);
}

// ---- Field handlers ---------------------------------------------------------------------------------------

void CSPDOfflnEdit::OnSelchangeProCli() {
    // With no selection this is -1 and neither branch runs, so the fields stay enabled or disabled
    // as they were.
    const LPARAM proCli = SelectedData(kProCli);
    if (proCli == 1) {
        ::EnableWindow(Ctl(kAccount), FALSE);
        // A PRO order carries no client account, and its participant is the member itself, so both
        // fields are set and locked.
        SetText(kAccount, "");
        ::EnableWindow(Ctl(kPartId), FALSE);
        SetText(kPartId, MemberId());
    } else if (proCli == 2) {
        ::EnableWindow(Ctl(kAccount), TRUE);
        ::SendMessage(Ctl(kAccount), CB_SETCURSEL, 0, 0);
        ::EnableWindow(Ctl(kPartId), TRUE);
    }
    // Forgetting the account makes the next lookup fill in the participant even if the same
    // account is entered again.
    m_LastAccount.clear();
}

void CSPDOfflnEdit::OnKillfocusAccount() {
    SetStatus("");
    std::string participant;
    // The string has two uses: with a true result it is the participant to show, otherwise it is a
    // message, or empty when there is nothing to say.
    if (CheckClientAccount(Text(kAccount), false, participant)) SetText(kPartId, participant);
    else if (!participant.empty()) SetStatus(participant);
}

// Removes characters that are neither letters nor digits and puts the caret back where the user
// was. Typing "-" into "AB12" after "AB" gives "AB-12" with the caret at 3; one character goes,
// and the caret returns to 2.
void CSPDOfflnEdit::KeepAlphaNumeric(UINT id, bool combo) {
    if (m_bFiltering) return;
    HWND h = Ctl(id);
    if (!h) return;
    const std::string text = Text(id);
    std::string kept;
    for (char c : text)
        if (CUtility::IsAlphaNumeric(static_cast<unsigned char>(c))) kept += c;
    const int removed = static_cast<int>(text.size() - kept.size());
    // Text that needs no change is not written back, which would disturb the caret for nothing.
    if (removed == 0) return;
    DWORD start = 0, end = 0;
    if (combo) {
        // A combo box packs both ends of the selection into one result, while an edit control
        // fills two variables.
        const LRESULT sel = ::SendMessage(h, CB_GETEDITSEL, 0, 0);
        start = LOWORD(sel);
        end = HIWORD(sel);
    } else {
        ::SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    }
    // Held at 0, because more characters may have been removed than stand before the caret.
    const int from = std::max(0, static_cast<int>(start) - removed);
    const int to = std::max(0, static_cast<int>(end) - removed);
    // Writing the text can raise the update notification again; the flag makes that nested call
    // return at once.
    m_bFiltering = true;
    ::SetWindowText(h, kept.c_str());
    if (combo) ::SendMessage(h, CB_SETEDITSEL, 0, MAKELPARAM(from, to));
    else ::SendMessage(h, EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
    m_bFiltering = false;
}

void CSPDOfflnEdit::OnEditupdateAccount() { KeepAlphaNumeric(kAccount, true); }

void CSPDOfflnEdit::OnUpdatePartId() { KeepAlphaNumeric(kPartId, false); }

void CSPDOfflnEdit::OnSelchangeInstrument() {
    // The old contract belongs to the previous instrument, so its four fields go back to their
    // prompts.
    SetText(kSymbol1, kTextSymbol1);
    SetText(kSymbol2, kTextSymbol2);
    SetText(kExpiry1, StringText(kTextNoDate));
    SetText(kExpiry2, StringText(kTextNoDate));
}

// The decimals follow leg 2's symbol, which may have been typed since the last visit, so they are
// looked up each time the field takes the focus. Without a link seven are allowed.
void CSPDOfflnEdit::OnSetfocusPriceDiff() {
    std::string symbol = Text(kSymbol2);
    if (!symbol.empty() && symbol.back() == ' ') symbol = orderentry::TrimRight(symbol);
    const int decimals = Link() ? Link()->PriceDecimals(symbol) : 7;
    m_editPriceDiff.SetPrecision(3, decimals);
}

// ---- Client master, lots -----------------------------------------------------------------------------------

bool CSPDOfflnEdit::FindClient(const std::string& account, ldb_client_info& out) const {
    CKorvexDB* db = Db();
    if (!db) return false;
    CLIENT_SEARCH search;
    search.account_number = orderentry::TrimRight(account);
    search.broker_id = MemberId();
    search.market_index = kCd;
    std::vector<ldb_client_info> clients;
    if (db->SearchClientDB(search, clients) != 0) return false;
    // A search may return more than the exact account, so each result is compared in full. On no
    // match the caller's record stays untouched.
    for (const ldb_client_info& c : clients)
        if (FieldText(c.account_number) == search.account_number) {
            out = c;
            return true;
        }
    return false;
}

// True only when the account is in the client master and differs from the one last checked;
// participant then holds the value to show. For an unknown account the result is false, and
// participant holds a message unless the user agreed to add the client.
bool CSPDOfflnEdit::CheckClientAccount(const std::string& account, bool prompt, std::string& participant) {
    participant.clear();
    ldb_client_info client{};
    bool changed = false;
    if (FindClient(account, client)) {
        if (account != m_LastAccount) {
            // A client without a participant of its own trades through the member.
            const std::string own = FieldText(client.participant_id);
            participant = own.empty() ? MemberId() : own;
            changed = true;
        }
    } else {
        const bool yes = prompt && orderentry::AskYesNo(StringText(kTextAddAccountQuestion));
        if (yes) {
            // Both the maker and the dialog it returns may be absent; the question then has no
            // further effect.
            if (auto& make = ClientMasterMaker()) {
                if (std::unique_ptr<IClientMasterUpdt> dialog = make()) {
                    dialog->SetClientInfo(IClientMasterUpdt::kMarketCd, orderentry::TrimRight(account));
                    dialog->DoModal();
                }
            }
        } else {
            participant = kTextNoClient;
        }
    }
    // Unknown accounts are remembered too, but their message still comes on every call, since the
    // comparison is made only for accounts that were found.
    m_LastAccount = account;
    return changed;
}

// Reads at most the first eleven characters as the date and then adds the expiry time of day. The
// lot lookup and ReadControls both convert through here, so they name the same contract.
int32_t CSPDOfflnEdit::ExpiryOf(const std::string& date) {
    int16_t parts[3] = {1980, 1, 1};
    const std::string text = date.substr(0, 11);
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, text.c_str(), nullptr, nullptr));
}

// Finds the smallest quantity that is a whole number of lots in both legs: lots of 2 and 3 give 6.
// The result is 0 without a database or when either contract cannot be read.
int32_t CSPDOfflnEdit::GetSpreadLot() {
    CKorvexDB* db = Db();
    if (!db) return 0;
    const std::string instrument = Text(kInstrument);
    // Each leg is read with its own symbol: a spread of two symbols has the
    // lots of two different contracts.
    struct Leg {
        UINT symbol;
        UINT expiry;
    };
    int32_t lots[2] = {};
    int n = 0;
    for (const Leg& leg : {Leg{kSymbol1, kExpiry1}, Leg{kSymbol2, kExpiry2}}) {
        CONTRACT_DESC key{};
        Copy(key.instrument_name, instrument, 6);
        Copy(key.symbol, Text(leg.symbol), 10);
        // "XX" and a strike of -1 fill the parts of the key that a future does not have, as in the
        // legs built by ReadControls.
        Copy(key.series, "XX");
        key.expiry_date = ExpiryOf(Text(leg.expiry));
        key.strike_price = -1;
        Copy(key.option_type, "XX");
        key.ca_level = 0;
        ldb_security_info contract{};
        if (db->LDBReadContract(key, &contract) != 0) return 0;
        lots[n++] = contract.price_param_2;
    }
    if (lots[0] != 0 && lots[1] != 0) return CUtility::LeastCommonMultiple(lots[0], lots[1]);
    // When one lot is zero the other decides. Two zeros give 0, which the arrow keys report as an
    // invalid contract.
    return lots[0] != 0 ? lots[0] : lots[1];
}

// Moves a quantity to the next multiple of the lot, also from a value between two multiples. With
// a lot of 1000, up takes 500 to 1000, 1500 to 2000 and 2000 to 3000; down takes 2500 to 2000 and
// 2000 to 1000.
int64_t CSPDOfflnEdit::StepQuantity(int64_t value, int32_t lot, bool up) {
    // Also keeps the divisions below from dividing by zero.
    if (lot <= 0) return value;
    int64_t result;
    if (up) {
        result = value < lot ? lot : value / lot * lot + lot;
        // A step past nine digits is dropped: with a lot of 1000, 999999000 stays as it is.
        return result > kQuantityLimit ? value : result;
    }
    // Stepping down stops at one lot, so 1000 stays 1000 and an empty field, read as 0, becomes
    // 1000. The loop after it brings a result of ten or more digits back down by whole lots.
    if (lot >= value) result = lot;
    else if (value % lot != 0) result = value / lot * lot;
    else result = value - lot;
    while (result / 1000000000 > 0) result -= lot;
    return result;
}

BOOL CSPDOfflnEdit::PreTranslateMessage(MSG* msg) {
    const bool down = msg->wParam == VK_DOWN && (::GetKeyState(VK_DOWN) & 0x8000) != 0;
    const bool up = msg->wParam == VK_UP && (::GetKeyState(VK_UP) & 0x8000) != 0;
    // Only a key press while the quantity has the focus counts, so the arrows keep their usual
    // work in the lists and other fields.
    if (msg->message == WM_KEYDOWN && (down || up) && m_editQuantity.m_hWnd && ::GetFocus() == m_editQuantity.m_hWnd) {
        SetStatus(" ");
        const int32_t lot = GetSpreadLot();
        // An empty field or the prompt text reads as 0, so the first step up gives one lot.
        const int64_t value = std::atoll(Text(kQuantity).c_str());
        if (lot == 0) {
            SetStatus(kTextInvalidContract);
        } else {
            char text[24];
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(StepQuantity(value, lot, up)));
            SetText(kQuantity, text);
        }
        // The whole number is selected so that typing replaces it.
        m_editQuantity.SetSel(0, -1);
        m_editQuantity.SetFocus();
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

// ---- Accept -----------------------------------------------------------------------------------------------

void CSPDOfflnEdit::ReadControls() {
    // Starts from an empty record, so anything SetOrder received that has no control here is not
    // carried over.
    m_Order = SPREAD_ENTRY{};
    const bool buySpread = SameNoCase(Text(kBspSsp), kBsp);
    m_Order.kind = buySpread ? 0 : 1;
    // The legs take opposite sides: a buy spread has side 2 on leg 1 and side 1 on leg 2, a sell
    // spread the reverse.
    m_Order.legs[0].side = buySpread ? 2 : 1;
    m_Order.legs[1].side = buySpread ? 1 : 2;
    m_Order.operation = 0;
    m_Order.all_or_none = Checked(kAon) ? 1 : 0;
    m_Order.flag_byte = Checked(kCol) ? 1 : 0;
    m_Order.ioc = SameNoCase(Text(kOrdType), kIoc) ? 1 : 0;
    const std::string instrument = Text(kInstrument);
    const UINT symbols[2] = {kSymbol1, kSymbol2};
    const UINT expiries[2] = {kExpiry1, kExpiry2};
    for (int n = 0; n < 2; ++n) {
        SPREAD_ENTRY_LEG& leg = m_Order.legs[n];
        Copy(leg.instrument_name, instrument, 6);
        Copy(leg.symbol, Text(symbols[n]), 10);
        leg.strike = -1;
        Copy(leg.option_type, "XX");
        leg.flag_letter_1 = 'O';
        leg.flag_letter_2 = 'U';
        leg.expiry = ExpiryOf(Text(expiries[n]));
    }
    // Quantity and price difference apply to the spread as a whole and are stored on leg 1 only. A
    // prompt text in the quantity becomes 0.
    m_Order.legs[0].quantity = static_cast<int32_t>(std::atol(Text(kQuantity).c_str()));
    Copy(m_Order.legs[0].price, Text(kPriceDiff), 12);
    m_Order.client = SameNoCase(Text(kProCli), kPro) ? 0 : 1;
    Copy(m_Order.account, Text(kAccount), 10);
    Copy(m_Order.participant, Text(kPartId), 12);
}

// An account missing from the client master counts as having no PAN. It works from m_Order, so
// ReadControls must have run.
bool CSPDOfflnEdit::IsPanMissing() const {
    ldb_client_info client{};
    return !FindClient(FieldText(m_Order.account), client) || FieldText(client.pan).empty();
}

UINT CSPDOfflnEdit::ErrorFieldControl(int code) {
    for (const FieldFocus& f : kFieldFocus)
        for (int c : f.codes)
            if (c == code) return f.control;
    // A code without a row is returned as if it were a control number; where no such control
    // exists, FocusErrorField leaves the focus alone.
    return static_cast<UINT>(code);
}

void CSPDOfflnEdit::FocusErrorField(int code) {
    HWND h = Ctl(ErrorFieldControl(code));
    // A disabled control cannot be typed into, as with the account of a PRO order, so the focus
    // stays where it is.
    if (h && ::IsWindowEnabled(h)) ::SetFocus(h);
}

// Checks run from form to content: selections, the order object, the contract's price range,
// account, participant and PAN. The first refusal shows its text, usually moves the focus and ends
// the attempt, so nothing reaches the list until all have passed.
void CSPDOfflnEdit::OnOK() {
    auto refuse = [this](const std::string& text, UINT focus) {
        SetStatus(text);
        if (focus) Focus(focus);
    };
    if (!HasSelection(kBspSsp)) return refuse(kTextInvalidBuySell, kBspSsp);
    if (!HasSelection(kOrdType)) return refuse(kTextInvalidDuration, kOrdType);
    if (!HasSelection(kProCli)) return refuse(kTextInvalidProCli, kProCli);
    const std::string quantity = Text(kQuantity);
    // Stops text that is not a number, such as "ABC", which would otherwise be read as 0. An empty
    // field, "0" and the prompt go on to the order object as a quantity of 0.
    if (quantity != "0" && quantity != StringText(kTextOrderQtyField) && !quantity.empty() &&
        std::atol(quantity.c_str()) == 0)
        return refuse(kTextQuantityInvalid, kQuantity);
    const bool client = !SameNoCase(Text(kProCli), kPro);
    const bool checkAccount = client && g_ClientAcWarning[kCd].load() != 0;
    ReadControls();
    COrderFO order(Link());
    // Must be called straight after the failed validation, because the text is that of the order
    // object's last refusal. The focus follows the returned code.
    auto objectRefusal = [&](int code) {
        std::string text;
        int32_t field = 0;
        order.GetErrorText(text, field);
        SetStatus(text);
        FocusErrorField(code);
    };
    // Both validations return 0 for a pass; any other number is the code of the field at fault.
    if (const int r = order.ValidateSpreadEntry(&m_Order)) return objectRefusal(r);
    if (const int r = order.ValidateSpreadLegs(&m_Order)) return objectRefusal(r);
    // The price range is checked only when the local database lists a combined contract for these
    // two legs; otherwise the order goes on without it.
    if (CKorvexDB* db = Db()) {
        SPD_LIST_KEY key{};
        std::memcpy(key.instrument, m_Order.legs[0].instrument_name, sizeof key.instrument);
        // One byte less than the field is copied, so the zero from the key's initialisation stays
        // as terminator.
        std::memcpy(key.leg1_symbol, m_Order.legs[0].symbol, sizeof key.leg1_symbol - 1);
        std::memcpy(key.leg2_symbol, m_Order.legs[1].symbol, sizeof key.leg2_symbol - 1);
        key.leg1_expiry = m_Order.legs[0].expiry;
        key.leg2_expiry = m_Order.legs[1].expiry;
        std::vector<std::unique_ptr<ldb_spdcontract_info>> read;
        if (db->GetSpdContractsByLeg(key, read) == 0 && !read.empty()) {
            // The check takes records by value, so they are copied out of their pointers and the
            // originals released before it runs.
            std::vector<ldb_spdcontract_info> combos;
            for (const auto& c : read)
                if (c) combos.push_back(*c);
            read.clear();
            if (order.CheckComboPriceRange(combos, std::atof(FieldText(m_Order.legs[0].price).c_str()), m_Order.ioc)) {
                std::string text;
                int32_t field = 0;
                order.GetErrorText(text, field);
                SetStatus(text);
                // Here the focus follows the field the order object names, not the result of the
                // call.
                FocusErrorField(field);
                return;
            }
        }
    }
    if (order.CheckSpreadPriceDiff() != 0) return refuse(StringText(kTextPriceDifferenceAboveLimit), kPriceDiff);
    const std::string member = MemberId();
    const std::string account = Text(kAccount);
    // A client order needs a real account: not empty, not the list's prompt, not the member's own
    // id and not a debarred one.
    if (m_Order.client == 1) {
        if (account.empty() || account == StringText(kTextAccount))
            return refuse(StringText(kTextAccountNoMustBeEntered), kAccount);
        if (account == member) return refuse(StringText(kTextAccountIsOwnMemberId), kAccount);
        CKorvexDB* db = Db();
        if (db && Link() && Link()->DebarredListPresent()) {
            ldb_client_info debarred{};
            // A result of 0 means the account was found, and being found here is the reason to
            // refuse.
            if (db->GetClientInfo(account.c_str(), member.c_str(), debarred) == 0)
                return refuse(StringText(kTextAccountDebarred), kAccount);
        }
    }
    // The client master's participant for the account is filled in before the
    // participant is checked, so that the record handed on is the one checked.
    if (checkAccount) {
        std::string participant;
        // With prompting on, an unknown account brings the question whether to add it. Field and
        // record are updated together so that the check below sees one value.
        if (CheckClientAccount(account, true, participant)) {
            SetText(kPartId, participant);
            Copy(m_Order.participant, participant, 12);
        }
    }
    // The member's own id needs no lookup, which is always the case for PRO because its
    // participant field is locked to that id.
    if (Text(kPartId) != member) {
        ldb_participant_info p{};
        CKorvexDB* db = Db();
        if (!db || db->GetParticpantInfo(kCd, m_Order.participant, &p) != 0)
            return refuse(StringText(kTextParticipantInvalid), kPartId);
        if (p.participant_status == 'S') return refuse(StringText(kTextParticipantInactive), kPartId);
    }
    // The flag can only come from a record shown earlier, as its box is hidden, so the focus goes
    // to the order type instead.
    if (m_Order.all_or_none != 0) return refuse(StringText(kTextAonNotAllowed), kOrdType);
    // A PRO order needs the member's own PAN, a client order the one in the client master.
    if (m_Order.client == 0 && g_ProPan.empty()) return refuse(StringText(kTextPanNotOfAccount), kProCli);
    if (m_Order.client == 1 && IsPanMissing()) {
        // Shows the participant the record holds before the refusal, so that field and record
        // agree when the user corrects the account.
        SetText(kPartId, FieldText(m_Order.participant));
        return refuse(StringText(kTextPanNotOfAccount), kAccount);
    }
    SetStatus(kTextOrderOk);
    // The row tells the sheet which entry this is: -1 for a new order, otherwise the row SetOrder
    // was given.
    if (IOfflnOrd* sheet = Sheet()) sheet->AddOrderToList(m_Order, m_nRow);
}

// Goes back to the list without storing anything; what was typed stays in the controls until
// SetOrder resets them.
void CSPDOfflnEdit::OnCancel() {
    if (IOfflnOrd* sheet = Sheet()) sheet->ShowOrderList();
}
