/*
 * Edits one offline order on a page and hands the finished record back to the sheet. LoadOrder
 * resets the controls for the market, then fills them from the given order, or for a new order
 * asks a watch window for its contract, which FillFromSelection takes in. The Apply...Rule methods
 * keep dependent fields consistent: they blank and enable or disable them, so loaders must run a
 * rule before writing the fields it clears. OnOK builds the record from the controls, has COrderFO
 * validate it, checks client and PAN, and passes it on. m_nMarket selects between two sets of
 * fields, limits and defaults throughout.
 */
#include "offline/COfflnEdit.h"

#include <algorithm>
#include <cctype>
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
#include "offline/COfflnOrd.h"
#include "orderentry/IClientMasterUpdt.h"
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

BEGIN_MESSAGE_MAP(COfflnEdit, CPropPageTemplate)
END_MESSAGE_MAP()

namespace {

// These numbers also index g_ClientDetail and g_ClientAcWarning and select the session, so they
// are more than labels for the two layouts.
constexpr int kCm = 0;
constexpr int kCd = 1;
constexpr int kNoClients = 7;  // the client master is empty

const char* const kMarketText = "MARKET";
const char* const kDisclosedNone = "DISCLOSED";

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = COfflnEdit;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
        const DWORD digits = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        const DWORD label = WS_VISIBLE;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Offline Order Entry";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 378;
        t.cy = 206;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        // kMarketCombo has no WS_VISIBLE and so starts hidden, but it must exist because
        // ResetControls fills it for market 1.
        t.items = {
            {0, "Static", "Book", label, 0, 8, 10, 40, 8},
            {P::kBook, "ComboBox", "", list, 0, 52, 8, 50, 80},
            {0, "Static", "Instrument", label, 0, 110, 10, 40, 8},
            {P::kInstrumentCombo, "ComboBox", "", list, 0, 152, 8, 60, 120},
            {P::kMarketCombo, "ComboBox", "", WS_TABSTOP | CBS_DROPDOWNLIST, 0, 300, 8, 50, 40},
            {0, "Static", "Symbol", label, 0, 220, 10, 30, 8},
            {P::kSymbolEdit, "Edit", "", edit, 0, 252, 8, 60, 12},
            {0, "Static", "Series", label, 0, 318, 10, 24, 8},
            {P::kSeriesEdit, "Edit", "", edit, 0, 344, 8, 26, 12},
            {0, "Static", "Expiry Date", label, 0, 8, 28, 40, 8},
            {P::kExpiryEdit, "Edit", "", edit, 0, 52, 26, 50, 12},
            {0, "Static", "Strike Price", label, 0, 110, 28, 40, 8},
            {P::kStrikeEdit, "Edit", "", edit, 0, 152, 26, 60, 12},
            {0, "Static", "Option Type", label, 0, 220, 28, 40, 8},
            {P::kOptionTypeCombo, "ComboBox", "", list, 0, 262, 26, 50, 80},
            {0, "Static", "Buy/Sell", label, 0, 8, 46, 40, 8},
            {P::kBuySell, "ComboBox", "", list, 0, 52, 44, 50, 40},
            {0, "Static", "O/C", label, 0, 110, 46, 16, 8},
            {P::kOpenClose, "Edit", "", edit, 0, 128, 44, 20, 12},
            {0, "Static", "U/V", label, 0, 154, 46, 16, 8},
            {P::kCoverUncover, "Edit", "", edit, 0, 172, 44, 20, 12},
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
            {P::kOrdType, "ComboBox", "", list | CBS_SORT, 0, 52, 80, 50, 80},
            {P::kGoodTill, "Edit", "", edit, 0, 110, 80, 60, 12},
            {P::kCol, "Button", "COL", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 180, 82, 30, 10},
            {0, "Static", "Disclosed", label, 0, 220, 82, 30, 8},
            {P::kDisclosed, "Edit", "", digits, 0, 252, 80, 60, 12},
            {0, "Static", "Pro/Cli", label, 0, 8, 100, 40, 8},
            {P::kProCli, "ComboBox", "", list, 0, 52, 98, 50, 40},
            {P::kAccount, "ComboBox", "",
             WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_UPPERCASE, 0, 110, 98, 80, 80},
            {0, "Static", "Part ID", label, 0, 220, 100, 30, 8},
            {P::kPartId, "Edit", "", edit, 0, 252, 98, 60, 12},
            {0, "Static", "Trg Price", label, 0, 8, 118, 40, 8},
            {P::kTrigger, "Edit", "", edit, 0, 52, 116, 50, 12},
            {0, "Static", "MF/AON", label, 0, 110, 118, 30, 8},
            {P::kMfAon, "ComboBox", "", list, 0, 142, 116, 40, 40},
            {P::kMfQuantity, "Edit", "", digits, 0, 186, 116, 40, 12},
            {0, "Static", "Remark", label, 0, 8, 136, 40, 8},
            {P::kRemark, "Edit", "", edit, 0, 52, 134, 260, 12},
            {P::kAccept, "Button", "&Accept", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 252, 156, 50, 14},
            {P::kExit, "Button", "E&xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 312, 156, 50, 14},
            {P::kStatus, "Static", "", WS_VISIBLE, 0, 8, 184, 360, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

// Clears the whole array, then copies at most limit characters and never more than N - 1, so the
// field is always terminated. "ABCDEFGH" with a limit of 6 becomes "ABCDEF" in a char[7].
template <size_t N>
void Copy(char (&to)[N], const std::string& text, size_t limit = N - 1) {
    std::memset(to, 0, N);
    const size_t n = std::min({text.size(), limit, N - 1});
    std::memcpy(to, text.data(), n);
}

bool SameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The number is attached at the position that CB_ADDSTRING returns. In a sorted combo such as
// kOrdType that position differs from the order of the calls, so the code identifies entries by
// number and not by place.
void AddEntry(HWND combo, const char* text, LPARAM number) {
    const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), number);
}

// An unknown duration gives an empty text, which SelectText turns into no selection.
const char* DurationText(int duration) {
    switch (duration) {
    case COfflnEdit::kDay: return "DAY";
    case COfflnEdit::kIoc: return "IOC";
    case COfflnEdit::kGtc: return "GTC";
    case COfflnEdit::kGtd: return "GTD";
    case COfflnEdit::kGtDays: return "GTDAYS";
    default: return "";
    }
}

// The field numbers of the order object's refusals and the controls that take the focus.
struct FieldFocus {
    int field;
    UINT control;
};
// Several fields share a control, as 13, 14 and 17 all lead to the duration list. A number without
// an entry, such as 9 or 22, yields 0 from ErrorFieldControl, and OnOK then leaves the focus where
// it is.
const FieldFocus kFieldFocus[] = {
    {1, COfflnEdit::kBook},         {2, COfflnEdit::kInstrumentCombo}, {3, COfflnEdit::kSymbolEdit},
    {4, COfflnEdit::kSeriesEdit},   {5, COfflnEdit::kExpiryEdit},      {6, COfflnEdit::kStrikeEdit},
    {7, COfflnEdit::kOptionTypeCombo}, {8, COfflnEdit::kQuantity},     {10, COfflnEdit::kPriceDecimals},
    {11, COfflnEdit::kProCli},      {12, COfflnEdit::kAccount},        {13, COfflnEdit::kOrdType},
    {14, COfflnEdit::kOrdType},     {15, COfflnEdit::kGoodTill},       {16, COfflnEdit::kGoodTill},
    {17, COfflnEdit::kOrdType},     {18, COfflnEdit::kDisclosed},      {19, COfflnEdit::kPartId},
    {20, COfflnEdit::kRemark},      {21, COfflnEdit::kMfQuantity},     {23, COfflnEdit::kTrigger},
    {26, COfflnEdit::kMfAon},
};

}  // namespace

// As the template must be known before the base class uses IDD, it is registered inside the base
// initialiser, ahead of the comma.
COfflnEdit::COfflnEdit(COrderEntryLink* link) : CPropPageTemplate((RegisterTemplate(), IDD)), m_pLink(link) {}

COfflnEdit::~COfflnEdit() = default;

COrderEntryLink* COfflnEdit::Link() const { return m_pLink ? m_pLink : GetOrderEntryLink(); }

CKorvexDB* COfflnEdit::Db() const { return Link() ? Link()->Db() : nullptr; }

// Empty when there is no link. ResetControls compares client records with this id, and it is also
// the default participant.
std::string COfflnEdit::MemberId() const {
    return Link() ? localdb::FieldText(Link()->Session(m_nMarket).m_MemberId) : std::string();
}

UINT COfflnEdit::ErrorFieldControl(int field) {
    for (const FieldFocus& f : kFieldFocus)
        if (f.field == field) return f.control;
    return 0;
}

// ---- Controls ------------------------------------------------------------------------------------

void COfflnEdit::DoDataExchange(CDataExchange* dx) {
    CPropPageTemplate::DoDataExchange(dx);
    // Data exchange can run many times, but a control may be attached to its member object just
    // once; the handle test lets the first run attach it and later runs pass.
    if (Ctl(kPriceWhole) && !m_editPriceWhole.m_hWnd) DDX_Control(dx, kPriceWhole, m_editPriceWhole);
    if (Ctl(kPriceDecimals) && !m_editPriceDecimals.m_hWnd) DDX_Control(dx, kPriceDecimals, m_editPriceDecimals);
    if (Ctl(kTrigger) && !m_editTrigger.m_hWnd) DDX_Control(dx, kTrigger, m_editTrigger);
}

BOOL COfflnEdit::OnInitDialog() {
    CPropPageTemplate::OnInitDialog();
    InitContractFields();
    ResetControls();
    return TRUE;
}

// The buffer is sized from the control's current text, so nothing is cut. A missing control reads
// as empty, which lets callers skip a test of their own.
std::string COfflnEdit::Text(UINT id) const {
    HWND h = Ctl(id);
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowText(h, buffer.data(), n + 1);
    return buffer.data();
}

void COfflnEdit::SetText(UINT id, const std::string& text) {
    if (HWND h = Ctl(id)) ::SetWindowText(h, text.c_str());
}

void COfflnEdit::Enable(UINT id, bool on) {
    if (HWND h = Ctl(id)) ::EnableWindow(h, on);
}

// Blanks the field whether it is being enabled or disabled, so a value typed under the former
// setting cannot linger in a disabled field and reach BuildOrder.
void COfflnEdit::EnableEmpty(UINT id, bool on) {
    SetText(id, "");
    Enable(id, on);
}

void COfflnEdit::Focus(UINT id) {
    if (HWND h = Ctl(id)) ::SetFocus(h);
}

bool COfflnEdit::Checked(UINT id) const {
    HWND h = Ctl(id);
    return h && ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void COfflnEdit::SetChecked(UINT id, bool on) {
    if (HWND h = Ctl(id)) ::SendMessage(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Returns the number attached by AddEntry, not the position. It is -1 when the control is missing
// or nothing is selected, and OnOK relies on that to refuse an incomplete order.
int COfflnEdit::Selected(UINT id) const {
    HWND h = Ctl(id);
    const LRESULT sel = h ? ::SendMessage(h, CB_GETCURSEL, 0, 0) : CB_ERR;
    return sel < 0 ? -1 : static_cast<int>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

// When no entry carries the number the selection is cleared. Callers pass -1 for a value they do
// not accept, so that a doubtful field shows up empty.
void COfflnEdit::SelectNumber(UINT id, int number) {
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

// An exact match is needed, though case does not matter. Empty or unknown text clears the
// selection.
void COfflnEdit::SelectText(UINT id, const std::string& text) {
    HWND h = Ctl(id);
    if (!h) return;
    const LRESULT at = text.empty() ? CB_ERR : ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                             reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(at < 0 ? -1 : at), 0);
}

// The good-till entries appear only with the session's permission. Because the list is sorted, DAY
// is selected by its text and not by a position.
void COfflnEdit::FillDurations() {
    HWND type = Ctl(kOrdType);
    ::SendMessage(type, CB_RESETCONTENT, 0, 0);
    AddEntry(type, "DAY", kDay);
    AddEntry(type, "IOC", kIoc);
    if (Link() && Link()->Session(m_nMarket).m_GoodTillPermission != 0) {
        AddEntry(type, "GTC", kGtc);
        AddEntry(type, "GTD", kGtd);
        AddEntry(type, "GTDAYS", kGtDays);
    }
    SelectText(kOrdType, "DAY");
}

void COfflnEdit::ResetControls() {
    // Before the window exists there is nothing to reset, and the fills below would send messages
    // to null handles.
    if (!Ctl(kBook)) return;
    m_LastAccount.clear();
    const bool cd = m_nMarket == kCd;
    HWND book = Ctl(kBook);
    ::SendMessage(book, CB_RESETCONTENT, 0, 0);
    AddEntry(book, "RL", kRL);
    AddEntry(book, "ST", kST);
    AddEntry(book, "SL", kSL);
    // The fourth book differs by market: MT for market 1, RD for market 0. SelectNumber for a book
    // the list lacks leaves nothing selected.
    AddEntry(book, cd ? "MT" : "RD", cd ? kMT : kRD);
    SelectNumber(kBook, kRL);
    if (cd) {
        // Market 1 takes instrument types from 201 up and market 0 those up to 200.
        // FillFromSelection draws the same border when it turns down a contract of the other
        // market.
        FillInstrumentCombo(kFill201To1000 | kFillAbove1000);
        ::SendMessage(Ctl(kMarketCombo), CB_RESETCONTENT, 0, 0);
        FillMarketTypeCombo(0);
    } else {
        FillInstrumentCombo(kFillUpTo200);
        SelectText(kInstrumentCombo, "EQUITY");
    }
    ui::CUiServices* services = ui::GetUiServices();
    m_editSymbol.SetCompanionList(services ? services->GetSymbolList(cd) : nullptr);
    SetText(kSymbolEdit, "");
    ::SendMessage(Ctl(kSymbolEdit), EM_LIMITTEXT, 10, 0);
    EnableEmpty(kSeriesEdit, true);
    ::SendMessage(Ctl(kSeriesEdit), EM_LIMITTEXT, 2, 0);
    EnableEmpty(kExpiryEdit, false);
    EnableEmpty(kStrikeEdit, false);
    ::SendMessage(Ctl(kStrikeEdit), EM_LIMITTEXT, 11, 0);
    HWND option = Ctl(kOptionTypeCombo);
    ::SendMessage(option, CB_RESETCONTENT, 0, 0);
    // ALL takes position 0, so CA, CE, PA and PE sit at 1 to 4; FillFromOrder1 depends on this
    // order when it selects by position.
    if (cd) {
        for (const char* o : {"ALL", "CA", "CE", "PA", "PE"}) ::SendMessage(option, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(o));
        ::SendMessage(option, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    Enable(kOptionTypeCombo, false);
    HWND side = Ctl(kBuySell);
    ::SendMessage(side, CB_RESETCONTENT, 0, 0);
    AddEntry(side, "BUY", 1);
    AddEntry(side, "SELL", 2);
    ::SendMessage(side, CB_SETCURSEL, 0, 0);
    SetText(kOpenClose, cd ? "O" : "");
    SetText(kCoverUncover, cd ? "U" : "");
    Enable(kOpenClose, false);
    Enable(kCoverUncover, false);
    SetText(kQuantity, "");
    ::SendMessage(Ctl(kQuantity), EM_LIMITTEXT, 9, 0);
    SetChecked(kLimitPrice, false);
    SetChecked(kMarketPrice, false);
    SetText(kPriceWhole, "");
    // The price is typed in two fields. For market 1 the whole part holds 3 digits and the
    // decimals up to 7; the decimals limit is narrowed to the symbol's own precision when that
    // field gets the focus.
    if (cd) {
        Enable(kPriceWhole, true);
        m_editPriceWhole.SetPrecision(3, 0);
        ::SendMessage(Ctl(kPriceWhole), EM_LIMITTEXT, 3, 0);
        EnableEmpty(kPriceDecimals, true);
        ::SendMessage(Ctl(kPriceDecimals), EM_LIMITTEXT, 7, 0);
        SetChecked(kCol, false);
    } else {
        ::SendMessage(Ctl(kPriceWhole), EM_LIMITTEXT, 9, 0);
    }
    FillDurations();
    EnableEmpty(kGoodTill, false);
    ::SendMessage(Ctl(kGoodTill), EM_LIMITTEXT, 11, 0);
    SetText(kDisclosed, "");
    ::SendMessage(Ctl(kDisclosed), EM_LIMITTEXT, 9, 0);
    HWND proCli = Ctl(kProCli);
    ::SendMessage(proCli, CB_RESETCONTENT, 0, 0);
    AddEntry(proCli, "PRO", kPro);
    AddEntry(proCli, "CLI", kCli);
    ::SendMessage(proCli, CB_SETCURSEL, 0, 0);
    HWND account = Ctl(kAccount);
    ::SendMessage(account, CB_RESETCONTENT, 0, 0);
    ::SendMessage(account, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StringText(kTextAccount)));
    std::vector<ldb_client_info> clients;
    // Clients are offered only if their broker id equals the session's member id. Entry 0 is the
    // caption text added above, so the list is never empty, even without a database.
    if (CKorvexDB* db = Db(); db && db->ReadClientByAccount(clients) != kNoClients) {
        const std::string member = MemberId();
        for (const ldb_client_info& c : clients)
            if (localdb::FieldText(c.broker_id) == member)
                ::SendMessage(account, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(localdb::FieldText(c.account_number).c_str()));
    }
    ::SendMessage(account, CB_SETCURSEL, 0, 0);
    ::SendMessage(account, CB_LIMITTEXT, 10, 0);
    SetText(kPartId, "");
    ::SendMessage(Ctl(kPartId), EM_LIMITTEXT, 12, 0);
    EnableEmpty(kTrigger, false);
    ::SendMessage(Ctl(kTrigger), EM_LIMITTEXT, cd ? 11 : 9, 0);
    EnableEmpty(kRemark, false);
    if (cd) ::SendMessage(Ctl(kRemark), EM_LIMITTEXT, 24, 0);
    HWND mfAon = Ctl(kMfAon);
    ::SendMessage(mfAon, CB_RESETCONTENT, 0, 0);
    AddEntry(mfAon, "MF", kMf);
    AddEntry(mfAon, "AON", kAon);
    ::SendMessage(mfAon, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Enable(kMfAon, false);
    EnableEmpty(kMfQuantity, false);
    ::SendMessage(Ctl(kMfQuantity), EM_LIMITTEXT, 9, 0);
    // Comes last because the resets above have just disabled expiry, strike and option type.
    if (cd) EnableContractFields();
}

// ---- Loading ------------------------------------------------------------------------------------------

void COfflnEdit::LoadOrder(const ORDER_INFO& order, int index, int market) {
    m_Order = order;
    m_nIndex = index;
    // A market other than these two leaves m_nMarket and the controls as they were. The market is
    // set before the reset, since the reset chooses its lists, limits and defaults by it.
    if (market == kCm || market == kCd) {
        m_nMarket = market;
        ResetControls();
        ApplyProCliRule();
    }
    if (index == -1) {
        // A new order waits for the contract selected in a market watch (or
        // option chain): asked with the selection request 1256.
        CSessionLink* link = GetSessionLink();
        const int kind = link && link->GetOptionChainFlag() ? kKindOptionChain : kKindMarketWatch;
        // Looks through up to 16 registered windows and asks the first visible one alone; with no
        // visible window the page simply stays at its defaults.
        for (int i = 0; link && i < 16; ++i) {
            HWND h = link->GetRegisteredWindowHandle(kind, i);
            if (h && ::IsWindow(h) && ::IsWindowVisible(h)) {
                ::PostMessage(h, WM_MW_OFFER_CONTRACT, 0, 0);
                break;
            }
        }
        // While this is set, the next FillFromSelection also fills side, client, quantity and
        // remark; an existing order keeps its own.
        m_bNewOrder = true;
    } else {
        if (m_nMarket == kCd)
            FillFromOrder1();
        else
            FillFromOrder0();
        m_bNewOrder = false;
    }
    SetText(kStatus, "");
}

// Splits at the first point: "82.5" gives "82" and "5". The decimals are not padded here, as
// BuildOrder does that. An empty price gives "000" and "0000000".
void COfflnEdit::SplitPrice(const std::string& price) {
    const size_t dot = price.find('.');
    SetText(kPriceWhole, dot == std::string::npos ? "000" : price.substr(0, dot));
    SetText(kPriceDecimals, dot == std::string::npos ? "0000000" : price.substr(dot + 1));
}

void COfflnEdit::FillFromOrder0() {
    const ORDER_INFO& o = m_Order;
    SelectNumber(kBook, o.book_type == kRL || o.book_type == kST || o.book_type == kSL || o.book_type == kRD ? o.book_type : -1);
    // The rule blanks disclosed quantity and trigger and resets the fill condition, so it has to
    // run before those fields are written from the order.
    ApplyBookRule();
    SetText(kSymbolEdit, localdb::FieldText(o.symbol));
    SetText(kSeriesEdit, localdb::FieldText(o.series));
    SelectNumber(kBuySell, o.side == 1 || o.side == 2 ? o.side : -1);
    SelectNumber(kProCli, o.pro_client == kPro || o.pro_client == kCli ? o.pro_client : -1);
    // Also empties or resets the account and the participant, hence both are written after it.
    ApplyProCliRule();
    ::SetWindowText(Ctl(kAccount), localdb::FieldText(o.account).c_str());
    SetText(kQuantity, localdb::FieldText(o.quantity));
    SetText(kPriceWhole, SameNoCase(localdb::FieldText(o.price), kMarketText) ? "MKT" : localdb::FieldText(o.price));
    SelectText(kOrdType, DurationText(o.validity));
    ApplyDurationRule();
    SetText(kRemark, "");
    SetText(kPartId, localdb::FieldText(o.participant));
    // The word DISCLOSED stands for no disclosed quantity in the record. BuildOrder puts a text in
    // for an empty field, and here the word is kept out of the digits field.
    if (!SameNoCase(localdb::FieldText(o.disclosed_quantity), kDisclosedNone)) SetText(kDisclosed, localdb::FieldText(o.disclosed_quantity));
    SetText(kTrigger, localdb::FieldText(o.trigger_price));
    SelectNumber(kMfAon, o.fill_condition == kMf || o.fill_condition == kAon ? o.fill_condition : -1);
    ApplyMfAonRule();
    SetText(kMfQuantity, localdb::FieldText(o.min_fill_quantity));
    // Good-till comes last: ApplyDurationRule blanks the field, and ApplyMfAonRule runs that rule
    // again for MF and AON. Written any earlier, the date or day count would be lost.
    if (o.validity == kGtd) SetText(kGoodTill, localdb::FieldText(o.good_till_date));
    if (o.validity == kGtDays) SetText(kGoodTill, localdb::FieldText(o.good_till_days));
}

void COfflnEdit::FillFromOrder1() {
    const ORDER_INFO& o = m_Order;
    SetChecked(kLimitPrice, true);
    SelectNumber(kBook, o.book_type == kRL || o.book_type == kST || o.book_type == kSL || o.book_type == kMT ? o.book_type : -1);
    ApplyBookRule();
    int type = -1;
    ldb_instrument_info info{};
    char key[7] = {};
    // The order names its instrument by text while the combo goes by number, so the name, cut to 6
    // characters, is looked up in the database. A failed lookup leaves type at -1 and the combo
    // empty.
    Copy(key, localdb::FieldText(o.instrument_name), 6);
    if (key[0] != '\0' && Db() && Db()->GetInstrumentInfo(key, &info) == 0) type = info.instrument_id;
    SelectNumber(kInstrumentCombo, type);
    OnInstrumentChange();
    SetText(kSymbolEdit, localdb::FieldText(o.symbol));
    SetText(kExpiryEdit, localdb::FieldText(o.expiry_date));
    // A strike of -1 means the contract has none, as BuildOrder writes it for a future, so it is
    // not shown.
    if (!SameNoCase(localdb::FieldText(o.strike_price), "-1")) SetText(kStrikeEdit, localdb::FieldText(o.strike_price));
    int option = -1;
    const char* options[] = {"CA", "CE", "PA", "PE"};
    // The + 1 skips ALL at position 0: PE is found at i = 3 and selects entry 4. Any other text,
    // such as the XX of a future, keeps -1 and clears the selection.
    for (int i = 0; i < 4; ++i)
        if (SameNoCase(localdb::FieldText(o.option_type), options[i])) option = i + 1;
    ::SendMessage(Ctl(kOptionTypeCombo), CB_SETCURSEL, static_cast<WPARAM>(option), 0);
    SelectNumber(kBuySell, o.side == 1 || o.side == 2 ? o.side : -1);
    SelectNumber(kProCli, o.pro_client == kPro || o.pro_client == kCli ? o.pro_client : -1);
    ApplyProCliRule();
    ::SetWindowText(Ctl(kAccount), localdb::FieldText(o.account).c_str());
    SetText(kQuantity, localdb::FieldText(o.quantity));
    if (SameNoCase(localdb::FieldText(o.price), kMarketText)) {
        SetChecked(kLimitPrice, false);
        SetChecked(kMarketPrice, true);
        // A market order has no price to type, so both halves are locked until LimitPrice is
        // clicked.
        Enable(kPriceWhole, false);
        Enable(kPriceDecimals, false);
    } else {
        SetChecked(kLimitPrice, true);
        SplitPrice(localdb::FieldText(o.price));
    }
    // A BOC order names a duration the list never holds: the dealer chooses one.
    const bool boc = o.collateral_kind == 2 || o.collateral_kind == 3;
    // collateral_kind folds two marks into one number: 1 is COL, 2 is BOC and 3 is both. Kind 3
    // therefore ticks the box and also leaves the duration unselected, and OnOK refuses the order
    // until one is chosen.
    SetChecked(kCol, o.collateral_kind == 1 || o.collateral_kind == 3);
    SelectText(kOrdType, boc ? "BOC" : DurationText(o.validity));
    ApplyDurationRule();
    SetText(kPartId, localdb::FieldText(o.participant));
    if (!SameNoCase(localdb::FieldText(o.disclosed_quantity), kDisclosedNone)) SetText(kDisclosed, localdb::FieldText(o.disclosed_quantity));
    SetText(kTrigger, localdb::FieldText(o.trigger_price));
    SelectNumber(kMfAon, o.fill_condition == kMf || o.fill_condition == kAon ? o.fill_condition : -1);
    ApplyMfAonRule();
    SetText(kMfQuantity, localdb::FieldText(o.min_fill_quantity));
    if (o.validity == kGtd) SetText(kGoodTill, localdb::FieldText(o.good_till_date));
    if (o.validity == kGtDays) SetText(kGoodTill, localdb::FieldText(o.good_till_days));
}

void COfflnEdit::FillFromSelection(const OT_INIT_INFO& s) {
    int type = -1;
    ldb_instrument_info info{};
    char key[7] = {};
    Copy(key, localdb::FieldText(s.instrument), 6);
    if (Db() && Db()->GetInstrumentInfo(key, &info) == 0) type = info.instrument_id;
    // A contract of the other segment is not this page's.
    if ((type < 201 && m_nMarket == kCd) || (type >= 201 && m_nMarket == kCm)) return;
    const std::string book = localdb::FieldText(s.bookType);
    const int bookNumber = book == "RL" ? kRL : book == "RD" ? kRD : -1;
    // Only RL and RD are taken over from the selection; with any other book text the page keeps
    // the book it has.
    if (bookNumber != -1) {
        SelectNumber(kBook, bookNumber);
        ApplyBookRule();
    }
    SelectNumber(kInstrumentCombo, type);
    OnInstrumentChange();
    SetText(kSymbolEdit, localdb::FieldText(s.symbol));
    SetText(kSeriesEdit, localdb::FieldText(s.series));
    SetText(kExpiryEdit, localdb::FieldText(s.expiry));
    SetText(kStrikeEdit, localdb::FieldText(s.strike));
    SetChecked(kLimitPrice, true);
    SetChecked(kMarketPrice, false);
    const std::string option = localdb::FieldText(s.optionType);
    if (!option.empty())
        ::SendMessage(Ctl(kOptionTypeCombo), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(option.c_str()));
    // These fields are filled by the first selection after a new order was opened. Later
    // selections replace the contract, price and COL mark but leave what the dealer has entered
    // for side, client and quantity.
    if (m_bNewOrder) {
        SelectNumber(kBuySell, s.side);
        SelectNumber(kProCli, s.proClient);
        ApplyProCliRule();
        if (s.proClient == kPro) {
            ::SetWindowText(Ctl(kAccount), "");
        } else {
            const std::string account = localdb::FieldText(s.account);
            ::SetWindowText(Ctl(kAccount), account.c_str());
            const CLIENT_DETAIL& d = g_ClientDetail[m_nMarket];
            std::string participant;
            // A remembered participant wins over the one in the client record. The client is
            // looked up only when none is remembered, and without a prompt, as nobody has left the
            // field or pressed Accept yet.
            if (d.remember_participant == 1 && !localdb::FieldText(d.participant).empty())
                SetText(kPartId, localdb::FieldText(d.participant));
            else if (CheckClientId(account, participant, false))
                SetText(kPartId, participant);
        }
        SetText(kQuantity, localdb::FieldText(s.quantity));
        SetText(kPriceWhole, localdb::FieldText(s.price));
        SetText(kRemark, "");
    }
    m_bNewOrder = false;
    // Marks the account as already looked up, so leaving the field unchanged does not overwrite
    // the participant just set.
    m_LastAccount = Text(kAccount);
    ::SendMessage(Ctl(kPriceDecimals), EM_LIMITTEXT, static_cast<WPARAM>(PriceDecimals(localdb::FieldText(s.symbol))), 0);
    SplitPrice(localdb::FieldText(s.price));
    SetChecked(kCol, s.colOrder == 1);
}

// Without a link 7 is assumed, the same width ResetControls gives the decimals field.
int COfflnEdit::PriceDecimals(const std::string& symbol) const { return Link() ? Link()->PriceDecimals(symbol) : 7; }

// ---- Rules ----------------------------------------------------------------------------------------------

void COfflnEdit::ApplyBookRule() {
    // The book decides which fields apply: RL and ST allow a disclosed quantity, SL and MT need a
    // trigger field, and RD has neither. With no book selected everything stays as it is.
    const int book = Selected(kBook);
    switch (book) {
    case kRL:
    case kST:
        EnableEmpty(kDisclosed, true);
        EnableEmpty(kTrigger, false);
        ::SendMessage(Ctl(kMfAon), CB_SETCURSEL, book == kST ? 0 : static_cast<WPARAM>(-1), 0);
        // ST preselects MF and leaves the choice open; RL clears the fill condition and locks it.
        Enable(kMfAon, book == kST);
        break;
    case kSL:
    case kMT:
        EnableEmpty(kDisclosed, false);
        EnableEmpty(kTrigger, true);
        ::SendMessage(Ctl(kMfAon), CB_SETCURSEL, 0, 0);
        Enable(kMfAon, true);
        break;
    case kRD:
        EnableEmpty(kDisclosed, false);
        EnableEmpty(kTrigger, false);
        ::SendMessage(Ctl(kMfAon), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        Enable(kMfAon, false);
        break;
    default:
        return;
    }
    // IOC is not offered with MT, so it is taken out of the list and put back for other books.
    // Both searches go by text because sorting moves the entry. DAY is then selected anew, as the
    // removed entry may have been the chosen one.
    if (m_nMarket == kCd) {
        HWND type = Ctl(kOrdType);
        const LRESULT ioc = ::SendMessage(type, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("IOC"));
        if (book == kMT && ioc >= 0) ::SendMessage(type, CB_DELETESTRING, static_cast<WPARAM>(ioc), 0);
        if (book != kMT && ioc < 0) AddEntry(type, "IOC", kIoc);
        SelectText(kOrdType, "DAY");
    }
    // ApplyMfAonRule runs the duration rule only for MF and AON, so the call after it is needed
    // for books without a fill condition.
    ApplyMfAonRule();
    ApplyDurationRule();
}

// The good-till text is blanked each time, since a date for GTD is no day count for GTDAYS.
// Callers that have a value to show must write it afterwards.
void COfflnEdit::ApplyDurationRule() {
    const int duration = Selected(kOrdType);
    SetText(kGoodTill, "");
    if (duration == kIoc) {
        Enable(kGoodTill, false);
        EnableEmpty(kDisclosed, false);
    } else {
        Enable(kGoodTill, duration == kGtd || duration == kGtDays);
        Enable(kDisclosed, true);
    }
    const int book = Selected(kBook);
    // This test has the last word on the disclosed quantity: whatever was enabled above, the books
    // SL, RD and MT, the AON condition and IOC each rule it out. It reads the current selections,
    // so it gives the same answer whichever rule called it.
    const bool noDisclosed = book == kSL || book == kRD || book == kMT || Selected(kMfAon) == kAon || duration == kIoc;
    if (noDisclosed) SetText(kDisclosed, "");
    Enable(kDisclosed, !noDisclosed);
}

void COfflnEdit::ApplyMfAonRule() {
    SetText(kMfQuantity, "");
    const int fill = Selected(kMfAon);
    if (fill == kMf || fill == kAon) {
        // AON fills the order whole or not at all, so a minimum quantity makes sense for MF alone.
        Enable(kMfQuantity, fill == kMf);
        // The disclosed quantity depends on AON too. The duration rule does not call back here, so
        // the two cannot loop.
        ApplyDurationRule();
    } else {
        Enable(kMfQuantity, false);
    }
}

void COfflnEdit::ApplyProCliRule() {
    const int proCli = Selected(kProCli);
    if (proCli == kPro) {
        ::SetWindowText(Ctl(kAccount), "");
        Enable(kAccount, false);
        // A PRO order has no client account and takes the member's own id as participant, which
        // can be edited in market 0 and is locked in market 1.
        Enable(kPartId, m_nMarket == kCm);
        SetText(kPartId, MemberId());
    } else if (proCli == kCli) {
        Enable(kAccount, true);
        ::SendMessage(Ctl(kAccount), CB_SETCURSEL, 0, 0);
        Enable(kPartId, true);
    }
    // Forgetting the last account makes the next CheckClientId report a known client afresh, so
    // its participant is filled in again.
    m_LastAccount.clear();
}

// Needs a caret of at least 1. "12a3" with the caret at 3 becomes "123" with the caret at 2.
// Setting the text raises a change notice of its own; m_bFiltering stops the filters from acting
// on it.
void COfflnEdit::RemoveCharBeforeCaret(UINT id, const std::string& text, int caret) {
    std::string t = text;
    t.erase(static_cast<size_t>(caret - 1), 1);
    m_bFiltering = true;
    SetText(id, t);
    ::SendMessage(Ctl(id), EM_SETSEL, static_cast<WPARAM>(caret - 1), caret - 1);
    m_bFiltering = false;
}

void COfflnEdit::FilterTrigger() {
    if (m_bFiltering) return;
    DWORD start = 0;
    ::SendMessage(Ctl(kTrigger), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const int caret = static_cast<int>(start);
    std::string text = Text(kTrigger);
    // The character before the caret is the one just typed. A caret at 0, or past the text, has
    // none to judge.
    if (caret <= 0 || caret > static_cast<int>(text.size())) return;
    const char c = text[static_cast<size_t>(caret - 1)];
    const size_t dot = text.find('.');
    const int decimals = m_nMarket == kCd ? PriceDecimals(Text(kSymbolEdit)) : 2;
    bool keep = false;
    // A digit is kept without a point, before the point, or within the allowed decimals after it.
    // In "12.345" with 2 decimals the 5 is at position 5 and the point at 2; 5 - 2 = 3 is more
    // than 2, so the 5 goes.
    if (std::isdigit(static_cast<unsigned char>(c)))
        keep = dot == std::string::npos || static_cast<int>(caret - 1) < static_cast<int>(dot) ||
               static_cast<int>(caret - 1 - dot) <= decimals;
    else if (c == '.')
        keep = dot == static_cast<size_t>(caret - 1);
    if (!keep) {
        RemoveCharBeforeCaret(kTrigger, text, caret);
        text = Text(kTrigger);
    }
    // Without a point the whole part may have 7 digits in market 1 and 6 in market 0; one more is
    // dropped from the end of the text.
    const size_t wholeLimit = m_nMarket == kCd ? 7 : 6;
    if (text.find('.') == std::string::npos && text.size() > wholeLimit) {
        text.pop_back();
        m_bFiltering = true;
        SetText(kTrigger, text);
        m_bFiltering = false;
    }
}

void COfflnEdit::FilterGoodTill() {
    if (m_bFiltering) return;
    DWORD start = 0;
    ::SendMessage(Ctl(kGoodTill), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const int pos = static_cast<int>(start);
    const std::string text = Text(kGoodTill);
    const int n = static_cast<int>(text.size());
    if (pos <= 0 || pos > n) return;
    const unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(pos - 1)]);
    bool remove = false;
    switch (Selected(kOrdType)) {
    // A GTD date is two digits, three letters and four digits, nine characters in all. Typed from
    // the left, "25J" passes since position 3 wants a letter, while the 4 of "25J4" is removed.
    case kGtd:
        if ((pos < 3 && n < 3) || (pos >= 6 && pos <= 9 && n >= 6 && n <= 9))
            remove = !std::isdigit(c);
        else if (pos >= 3 && pos <= 5 && n <= 5)
            remove = !std::isalpha(c);
        else
            remove = pos > 9 || n > 9;
        break;
    case kGtDays:
        // A day count has at most two digits, matching the two characters BuildOrder copies.
        remove = !std::isdigit(c) || n > 2;
        break;
    default:
        // The other durations take no good-till value, so anything that appears here is cleared
        // under the same guard.
        m_bFiltering = true;
        SetText(kGoodTill, "");
        m_bFiltering = false;
        return;
    }
    if (remove) RemoveCharBeforeCaret(kGoodTill, text, pos);
}

void COfflnEdit::FilterAccount() {
    if (m_bFiltering) return;
    const std::string text = Text(kAccount);
    // Rebuilds the whole text instead of looking at one character, so a pasted account is cleaned
    // in one go. If nothing was dropped the control is left alone, which keeps the caret in place.
    std::string kept;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) kept += c;
    if (kept == text) return;
    ::MessageBeep(static_cast<UINT>(-1));
    m_bFiltering = true;
    ::SetWindowText(Ctl(kAccount), kept.c_str());
    m_bFiltering = false;
}

void COfflnEdit::OnAccountKillFocus() {
    SetText(kStatus, "");
    std::string participant;
    // CheckClientId uses its output for two things: on success it holds the participant, on
    // failure the message for an unknown client. An unchanged known account gives neither, so the
    // participant field keeps what was typed.
    if (CheckClientId(Text(kAccount), participant, false))
        SetText(kPartId, participant);
    else if (!participant.empty())
        SetText(kStatus, participant);
}

// ---- Clients ----------------------------------------------------------------------------------------------

bool COfflnEdit::FindClient(const std::string& account, ldb_client_info& out) const {
    CKorvexDB* db = Db();
    if (!db) return false;
    CLIENT_SEARCH search;
    search.account_number = orderentry::TrimRight(account);
    search.broker_id = MemberId();
    search.market_index = m_nMarket;
    std::vector<ldb_client_info> clients;
    if (db->SearchClientDB(search, clients) != 0) return false;
    // The search result is compared again for the exact account, so a list with other accounts in
    // it cannot supply the wrong client.
    for (const ldb_client_info& c : clients)
        if (localdb::FieldText(c.account_number) == search.account_number) {
            out = c;
            return true;
        }
    return false;
}

// Returns 1 only for a known client that differs from the last one looked up, with its participant
// or, failing that, the member id. It returns 0 for a repeated account, and also for an unknown
// one, which sets the message unless the dealer agreed to add the client.
int COfflnEdit::CheckClientId(const std::string& account, std::string& participant, bool prompt) {
    ldb_client_info client{};
    if (FindClient(account, client)) {
        if (account == m_LastAccount) return 0;
        const std::string own = localdb::FieldText(client.participant_id);
        participant = own.empty() ? MemberId() : own;
        m_LastAccount = account;
        return 1;
    }
    const bool yes = prompt && orderentry::AskYesNo(StringText(kTextAddAccountQuestion));
    if (yes) {
        // Both the maker and the dialog it returns may be empty; then no client is added and the
        // result is 0 all the same.
        if (auto& make = ClientMasterMaker())
            if (std::unique_ptr<IClientMasterUpdt> dialog = make()) {
                dialog->SetClientInfo(m_nMarket, orderentry::TrimRight(account));
                dialog->DoModal();
            }
    } else {
        participant = kTextNoClient;
    }
    m_LastAccount = account;
    return 0;
}

// An account that is not found counts as missing its PAN, so OnOK refuses unknown clients here
// even when their earlier check brought only a question.
bool COfflnEdit::IsPanMissing(const std::string& account) {
    ldb_client_info client{};
    return !FindClient(account, client) || localdb::FieldText(client.pan).empty();
}

// ---- Accept ----------------------------------------------------------------------------------------------

void COfflnEdit::BuildOrder() {
    // Starts from an empty record, so nothing of the loaded order survives unless a control
    // supplies it.
    m_Order = ORDER_INFO{};
    ORDER_INFO& o = m_Order;
    o.operation = 5;
    Copy(o.symbol, Text(kSymbolEdit), 10);
    if (m_nMarket == kCd) {
        Copy(o.instrument_name, Text(kInstrumentCombo), 6);
        Copy(o.series, "XX");
        Copy(o.expiry_date, Text(kExpiryEdit), 11);
        // A future's strike and option type are none, as the order lines hold them.
        const bool option = ::IsWindowEnabled(Ctl(kStrikeEdit)) != FALSE;
        Copy(o.strike_price, option ? Text(kStrikeEdit) : "-1", 11);
        Copy(o.option_type, option ? Text(kOptionTypeCombo) : "XX", 2);
    } else {
        Copy(o.series, Text(kSeriesEdit), 2);
        // Market 0 has no instrument name typed in; it is looked up from symbol and series, which
        // must therefore be copied first. Without a database the name stays empty.
        if (CKorvexDB* db = Db()) db->GetInstrument(o.symbol, o.series, o.instrument_name);
        Copy(o.expiry_date, "-1");
        Copy(o.strike_price, "-1");
        Copy(o.option_type, "XX");
    }
    Copy(o.quantity, Text(kQuantity), 9);
    if (Checked(kMarketPrice)) {
        SetText(kPriceWhole, "");
        SetText(kPriceDecimals, "");
        Copy(o.price, StringText(kTextMarket));
    } else {
        std::string whole = Text(kPriceWhole);
        if (whole.empty()) whole = "0";
        std::string decimals = Text(kPriceDecimals);
        const int p = PriceDecimals(Text(kSymbolEdit));
        // Pads or cuts the decimals to the symbol's precision. With 4 decimals, "82" and "5" give
        // "82.5000", and "12345" is cut to "1234". The max keeps a negative precision from
        // becoming a huge size.
        decimals.resize(static_cast<size_t>(std::max(p, 0)), '0');
        ::SendMessage(Ctl(kPriceDecimals), EM_LIMITTEXT, static_cast<WPARAM>(p), 0);
        Copy(o.price, whole + "." + decimals);
    }
    Copy(o.account, Text(kAccount), 10);
    const std::string disclosed = Text(kDisclosed);
    Copy(o.disclosed_quantity, disclosed.empty() ? StringText(kTextDisclosed) : disclosed, 9);
    Copy(o.min_fill_quantity, Text(kMfQuantity), 9);
    Copy(o.trigger_price, Text(kTrigger), 11);
    const int duration = Selected(kOrdType);
    // Each of these is copied only for its own duration, leaving the other field empty in the
    // record.
    if (duration == kGtd) Copy(o.good_till_date, Text(kGoodTill), 11);
    if (duration == kGtDays) Copy(o.good_till_days, Text(kGoodTill), 2);
    Copy(o.participant, Text(kPartId), 12);
    Copy(o.remarks, Text(kRemark), 25);
    if (m_nMarket == kCd) {
        o.open_close = 'O';
        o.order_letter = 'U';
    }
    o.side = static_cast<int16_t>(Selected(kBuySell));
    o.book_type = static_cast<int16_t>(Selected(kBook));
    o.fill_condition = static_cast<int16_t>(Selected(kMfAon));
    o.pro_client = static_cast<int16_t>(Selected(kProCli));
    o.validity = static_cast<int16_t>(duration);
    // The trigger kind follows from the book alone: 4 for SL, 3 for MT and -1 for books without a
    // trigger.
    o.trigger_kind = o.book_type == kSL ? 4 : o.book_type == kMT ? 3 : -1;
    o.collateral_kind = Checked(kCol) ? 1 : 0;
}

void COfflnEdit::OnOK() {
    auto refuse = [this](const std::string& text, UINT focus) {
        SetText(kStatus, text);
        if (focus) Focus(focus);
    };
    // The selections are tested before BuildOrder, because an empty one would enter the record as
    // -1.
    if (Selected(kBuySell) < 0) return refuse(kTextInvalidBuySell, kBuySell);
    if (Selected(kOrdType) < 0) return refuse(kTextInvalidDuration, kOrdType);
    const bool clientCheck = Text(kProCli) != "PRO" && g_ClientAcWarning[m_nMarket].load() != 0;
    if (Selected(kProCli) < 0) return refuse(kTextInvalidProCli, kProCli);
    // The fill condition is demanded only where the book rule has enabled it; for RL and RD it is
    // rightly empty.
    if (::IsWindowEnabled(Ctl(kMfAon)) && Selected(kMfAon) < 0) return refuse(kTextInvalidMfAon, kMfAon);
    COrderFO check(Link());
    const std::string account = Text(kAccount);
    BuildOrder();
    if (!check.Validate(m_Order)) {
        std::string text;
        int32_t field = 0;
        check.GetErrorText(text, field);
        SetText(kStatus, text);
        if (UINT control = ErrorFieldControl(field)) Focus(control);
        return;
    }
    // The client check comes after validation and before the PAN test. A client added in the
    // dialog is thus found by IsPanMissing, which reads the database again.
    if (clientCheck) {
        std::string participant;
        if (CheckClientId(account, participant, true)) SetText(kPartId, participant);
    }
    if (m_Order.pro_client == kPro && g_ProPan.empty()) return refuse(kTextPanMissing, kProCli);
    if (m_Order.pro_client == kCli && IsPanMissing(localdb::FieldText(m_Order.account))) {
        SetText(kPartId, localdb::FieldText(m_Order.participant));
        return refuse(kTextPanMissing, kAccount);
    }
    SetText(kStatus, kTextOrderOk);
    // m_nIndex goes back unchanged from LoadOrder, so the sheet can tell a new order (-1) from an
    // edited one.
    if (COfflnOrd* sheet = dynamic_cast<COfflnOrd*>(GetSheet())) sheet->AcceptEditedOrder(m_Order, m_nIndex);
}

void COfflnEdit::OnCancel() {
    if (COfflnOrd* sheet = dynamic_cast<COfflnOrd*>(GetSheet())) sheet->ShowOrderList();
}

LRESULT COfflnEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // Cases that return have dealt with the command completely; those that break still pass it
        // to the base class after the rule or filter has run.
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
                // Typing starts again from zeros, because switching to Market had emptied both
                // halves.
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
        case kBook:
            if (code == CBN_SELCHANGE) ApplyBookRule();
            break;
        case kOrdType:
            if (code == CBN_SELCHANGE) ApplyDurationRule();
            break;
        case kMfAon:
            if (code == CBN_SELCHANGE) ApplyMfAonRule();
            break;
        case kProCli:
            if (code == CBN_SELCHANGE) ApplyProCliRule();
            break;
        case kAccount:
            // CBN_EDITUPDATE arrives before the changed text is drawn and CBN_EDITCHANGE after it.
            // Filtering on both is harmless, as a text without foreign characters returns early.
            if (code == CBN_EDITUPDATE || code == CBN_EDITCHANGE) FilterAccount();
            if (code == CBN_KILLFOCUS) OnAccountKillFocus();
            break;
        case kPriceDecimals:
            if (code == EN_SETFOCUS) {
                ::SendMessage(Ctl(kPriceDecimals), EM_LIMITTEXT,
                              static_cast<WPARAM>(PriceDecimals(Text(kSymbolEdit))), 0);
            }
            break;
        case kTrigger:
            if (code == EN_SETFOCUS) {
                // The precision belongs to the symbol, which may have changed since, so it is read
                // anew on each focus. With 4 decimals the limit is 3 + 4 + 1 = 8 characters,
                // enough for "123.4567".
                const int p = PriceDecimals(Text(kSymbolEdit));
                ::SendMessage(Ctl(kTrigger), EM_LIMITTEXT, static_cast<WPARAM>(3 + p + 1), 0);
                m_editTrigger.SetPrecision(3, p);
            }
            if (code == EN_CHANGE) FilterTrigger();
            break;
        case kGoodTill:
            if (code == EN_CHANGE) FilterGoodTill();
            break;
        default:
            break;
        }
    }
    return CPropPageTemplate::WindowProc(message, wParam, lParam);
}
