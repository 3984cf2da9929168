/*
 * Runs the most-active-contracts window from opening to printing. OpenActiveSecList creates the
 * sheet or reuses the one the session holds; its page asks the host for the list when it is
 * initialised and again on Refresh. The reply arrives as a window message in OnHostData, which
 * hands it to FillList, where ReadEntries decodes it and the local database supplies the contract
 * details. The page's m_bRequestOutstanding ties the two halves together: it blocks a second
 * request and tells FillList to clear the old rows. The sheet deletes itself once its window is
 * gone.
 */
#include "inquiry/CActiveSec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/DialogTemplate.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kCD = 1;
constexpr UINT kPrintPreview = 57609;  // ID_FILE_PRINT_PREVIEW
// Layout of the reply: a big-endian count at byte 40, then entries of 36 bytes from byte 42, each
// a token (4), a double (8) and six 4-byte integers.
constexpr size_t kEntriesAt = 42;
constexpr size_t kEntrySize = 36;
constexpr size_t kErrorTextAt = 54;

// Reads a fixed-width field that may have no terminator when it is full.
std::string Fixed(const char* field, size_t n) { return std::string(field, strnlen(field, n)); }
std::string Int9(int32_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%9d", v);
    return b;
}
// Prices are whole numbers in units of 1/10,000,000, so 1234500000 stands for 123.45.
std::string Price(int32_t v, int decimals) {
    char b[64] = {};
    FormatFloat(b, sizeof b, v / 10000000.0, 9, decimals, 1);
    return b;
}

}  // namespace

namespace activesec {

std::vector<ACTIVE_SEC_ENTRY> ReadEntries(const uint8_t* data, size_t length) {
    std::vector<ACTIVE_SEC_ENTRY> out;
    if (!data || length < kEntriesAt) return out;
    HostMessage m{const_cast<uint8_t*>(data), length};
    const int count = std::min<int>(m.Be16(40), kMaxEntries);
    for (int i = 0; i < count; ++i) {
        const size_t at = kEntriesAt + kEntrySize * static_cast<size_t>(i);
        // A message cut short yields its whole entries and no more: 100 bytes hold the entry at 42
        // to 77, while the next would end at byte 113, so one is returned.
        if (!m.Has(at, kEntrySize)) break;
        ACTIVE_SEC_ENTRY e;
        e.token = m.Be32(at);
        e.tradedValue = m.BeDouble(at + 4);
        e.tradedQty = m.Be32(at + 12);
        e.trades = m.Be32(at + 16);
        e.open = m.Be32(at + 20);
        e.high = m.Be32(at + 24);
        e.low = m.Be32(at + 28);
        e.openInterest = m.Be32(at + 32);
        out.push_back(e);
    }
    return out;
}

std::string TradedValueText(double value) {
    // Adds half a cent, scales up and truncates through an integer: 12345.6 gives 123.456, then
    // 123.461, then 12346, and finally 123.46.
    const double rounded = static_cast<double>(static_cast<int64_t>((value / 100.0 + 0.005) * 100.0)) / 100.0;
    char b[64] = {};
    FormatFloat(b, sizeof b, rounded, 15, 2, 0);
    return b;
}

}  // namespace activesec

// ---- The "CD" page --------------------------------------------------------------------------------

CFOActiveSec::CFOActiveSec() : CPropertyPage(IDD) { RegisterTemplate(); }

// Describes the page's dialog in code. The constructor calls this so that the template is
// registered before the sheet creates the page's window from IDD.
void CFOActiveSec::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "CD";
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = 418;
    t.cy = 155;
    t.fontFace = "Times New Roman";
    t.fontPoints = 10;
    t.items = {
        {kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 5, 404,
         103},
        {kNote, "Static", "Options value calculated as (premium + strike price) * quantity.", WS_VISIBLE, 0, 7, 112,
         404, 10},
        {kStatus, "Static", "Static", WS_VISIBLE | SS_CENTER, 0, 7, 126, 404, 12},
    };
    platform::fw::RegisterDialogTemplate(t);
}

void CFOActiveSec::DoDataExchange(CDataExchange*) {}

BOOL CFOActiveSec::OnCommand(WPARAM wParam, LPARAM lParam) { return CPropertyPage::OnCommand(wParam, lParam); }

BOOL CFOActiveSec::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The control must be attached before the style, column and request calls below, which work
    // through m_List.
    m_List.SubclassDlgItem(kList, this);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    struct Column {
        const char* title;
        int format, width;
    };
    static constexpr Column kColumns[] = {
        {"Instrument", LVCFMT_LEFT, 80},     {"Symbol", LVCFMT_LEFT, 100},        {"Expiry Date", LVCFMT_LEFT, 80},
        {"Strike Price", LVCFMT_LEFT, 80},   {"Option Type", LVCFMT_LEFT, 60},    {"Traded Value", LVCFMT_RIGHT, 100},
        {"Traded Qty", LVCFMT_RIGHT, 80},    {"No. Of Trades", LVCFMT_RIGHT, 80}, {"Opening Price", LVCFMT_RIGHT, 80},
        {"High Price", LVCFMT_RIGHT, 80},    {"Low Price", LVCFMT_RIGHT, 80},     {"Open Interest", LVCFMT_RIGHT, 80},
    };
    int i = 0;
    for (const Column& c : kColumns) m_List.InsertColumn(i++, c.title, c.format, c.width);
    m_List.SendMessage(LVM_SETFITTOTEXTS, TRUE, 0);
    SendRequest();
    return TRUE;
}

// Returns 1 when a request was posted, and 0 when one is still unanswered, there is no session or
// the post failed.
int CFOActiveSec::SendRequest() {
    if (m_bRequestOutstanding) return 0;
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    uint8_t request[40] = {};
    request[8] = 'A';
    request[9] = ' ';
    const int16_t code = TC_ACTIVE_SEC_REQ, length = sizeof request;
    // The code at byte 10 and the length at byte 38 go out in machine byte order, unlike the
    // big-endian body of the reply.
    std::memcpy(request + 10, &code, 2);
    std::memcpy(request + 38, &length, 2);
    if (s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kCD), WM_SEND_TO_HOST, 0, request,
                                          sizeof request) != 1)
        return 0;
    SetStatusText("Sending Request To Host...");
    // Set only after a successful post, so a failed one leaves the buttons usable and Refresh can
    // try again. OnHostData clears the flag and enables the buttons when the reply comes.
    m_bRequestOutstanding = 1;
    EnableSheetButtons(FALSE);
    return 1;
}

// The buttons belong to the sheet, the page's parent: IDOK is Refresh and IDCANCEL is Cancel. A
// button that does not exist is passed over.
void CFOActiveSec::EnableSheetButtons(BOOL enable) {
    CWnd* sheet = GetParent();
    if (!sheet) return;
    for (UINT id : {UINT(IDOK), UINT(IDCANCEL), CActiveSec::kPrintButton})
        if (HWND b = ::GetDlgItem(sheet->m_hWnd, static_cast<int>(id))) ::EnableWindow(b, enable);
}

void CFOActiveSec::SetStatusText(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

std::string CFOActiveSec::GetStatusText() const {
    char b[256] = {};
    if (m_hWnd) ::GetDlgItemText(m_hWnd, kStatus, b, sizeof b);
    return b;
}

// The first reply after a request replaces the rows; a further reply that comes without a new
// request adds its rows below them.
void CFOActiveSec::FillList(const uint8_t* data, size_t length) {
    if (m_bRequestOutstanding) {
        m_List.DeleteAllItems();
        m_bRequestOutstanding = 0;
    }
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (!db) return;
    for (const ACTIVE_SEC_ENTRY& e : activesec::ReadEntries(data, length)) {
        ldb_security_info c{};
        // An entry whose token the local database cannot resolve is left out, as its name, expiry
        // and strike would be unknown.
        if (db->GetSecurityInfoByToken(e.token, &c) != 0) continue;
        int decimals = s->GetUtility().GetPriceDecimalsByToken(e.token);
        if (decimals < 0) decimals = CUtility::kUnknownDecimals;
        const int row = m_List.InsertItem(m_List.GetItemCount(), Fixed(c.instrument_name, 7).c_str());
        char date[16] = {};
        // A contract without expiry (an underlying) carries 0: no date to show.
        if (c.expiry_date > 0) CUtility::ExchTimeToDateTimeText(c.expiry_date, date, nullptr);
        // Option type XX marks a contract that is not an option; its cell stays blank, as does a
        // strike of 0 or less.
        const std::string option = Fixed(c.option_type, 4);
        const std::string cells[] = {
            Fixed(c.symbol, 11),
            date,
            c.strike_price > 0 ? Price(c.strike_price, decimals) : std::string(),
            option != "XX" ? option : std::string(),
            activesec::TradedValueText(e.tradedValue),
            Int9(e.tradedQty),
            Int9(e.trades),
            Price(e.open, decimals),
            Price(e.high, decimals),
            Price(e.low, decimals),
            Int9(e.openInterest),
        };
        // Column 0 is the instrument name given to InsertItem, so these eleven cells fill columns
        // 1 to 11 and must keep the order of the headings in OnInitDialog.
        int column = 1;
        for (const std::string& cell : cells) m_List.SetItemText(row, column++, cell.c_str());
    }
}

// ---- The sheet ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CActiveSec, CPropertySheet)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
END_MESSAGE_MAP()

CActiveSec::CActiveSec(LPCSTR caption, CWnd* parent, UINT selectPage) : CPropertySheet(caption, parent, selectPage) {
    CAppSession* s = GetAppSession();
    // Without a logged-on CD session the sheet has no page and m_pFOPage stays null, which is why
    // the handlers below test it.
    if (s && s->GetMarketSession(kCD).m_LoggedOn.load() != 0) {
        m_pFOPage = new CFOActiveSec;
        AddPage(m_pFOPage);
    }
    // Comes last, since the page has to be added before the window is made. On failure m_hWnd
    // stays null, and OpenActiveSecList checks for that.
    Create(parent);
}

CActiveSec::~CActiveSec() {
    // The base's destructor still walks its pages: the page leaves them first.
    if (m_pFOPage) RemovePage(m_pFOPage);
    delete m_pFOPage;
    if (CAppSession* s = GetAppSession()) {
        s->ReleaseRegistryEntry(kKindActiveSec, 0);  // lowers the count of the kind
        s->ClearRegistryEntry(kKindActiveSec, 0);
    }
}

int CActiveSec::OpenActiveSecList() {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    if (!s->m_pActiveSecSheet) s->m_pActiveSecSheet = new CActiveSec("Active Security List", s->GetMainFrame());
    CWnd* sheet = s->m_pActiveSecSheet;
    if (!sheet->m_hWnd) {
        // A sheet without its window is let go, so a later opening tries again.
        delete sheet;
        s->m_pActiveSecSheet = nullptr;
        return 0;
    }
    // Posted rather than called, so a new sheet and one already open are both shown and focused by
    // OnViewRequest from the message loop.
    sheet->PostMessage(WM_VIEW_REQUEST, 0, 0);
    return 1;
}

BOOL CActiveSec::OnInitDialog() {
    if (CAppSession* s = GetAppSession()) s->SetRegistryEntry(kKindActiveSec, 0, this, ::GetCurrentThreadId());
    CPropertySheet::OnInitDialog();
    // Refresh, Print, Cancel from left to right.
    HWND print = ::GetDlgItem(m_hWnd, kPrintButton), refresh = ::GetDlgItem(m_hWnd, IDOK),
         cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (print && cancel) {
        CRect p, c;
        ::GetWindowRect(print, &p);
        ::GetWindowRect(cancel, &c);
        // GetWindowRect gives screen coordinates but MoveWindow wants the parent's client
        // coordinates. Both rectangles are read before either button moves, so the swap does not
        // use a changed position.
        ScreenToClient(&p);
        ScreenToClient(&c);
        ::MoveWindow(print, c.left, c.top, c.Width(), c.Height(), TRUE);
        ::MoveWindow(cancel, p.left, p.top, p.Width(), p.Height(), TRUE);
    }
    if (print) ::SetWindowText(print, "&Print");
    if (refresh) ::SetWindowText(refresh, "&Refresh");
    if (cancel) ::SetWindowText(cancel, "&Cancel");
    // The tab order follows the z-order, so Print is placed right after Refresh to match the new
    // layout.
    if (print && refresh) ::SetWindowPos(print, refresh, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // There is nothing to print yet; the first reply enables the button through
    // EnableSheetButtons.
    if (print) ::EnableWindow(print, FALSE);
    for (HWND b : {print, refresh, cancel})
        if (b) CUtility::SetWindowExStyle(m_hWnd, b, WS_EX_STATICEDGE);
    return TRUE;
}

// The three clicks are handled here and do not reach the base class, so IDOK refreshes the list
// instead of closing the sheet.
BOOL CActiveSec::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case IDOK: OnRefresh(); return TRUE;
            case IDCANCEL: OnCancelButton(); return TRUE;
            case kPrintButton: OnPrint(); return TRUE;
            default: break;
        }
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

void CActiveSec::OnRefresh() {
    CPropertyPage* page = GetActivePage();
    if (page && page->Title() == "CD" && m_pFOPage) m_pFOPage->SendRequest();
}

// Destroying the window leads to PostNcDestroy, which deletes this object, so nothing may touch
// the sheet after this call.
void CActiveSec::OnCancelButton() { DestroyWindow(); }

LRESULT CActiveSec::OnViewRequest(WPARAM, LPARAM) {
    ShowWindow(SW_SHOW);
    SetFocus();
    return 1;
}

// The low byte of wParam is the market, its high word the message length, and lParam the pooled
// message.
LRESULT CActiveSec::OnHostData(WPARAM wParam, LPARAM lParam) {
    void* data = nullptr;
    if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data && m_pFOPage && m_pFOPage->m_hWnd) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        const size_t length = HIWORD(wParam);
        int16_t code = 0, error = 0;
        if (length >= 14) {
            std::memcpy(&code, bytes + 10, 2);
            std::memcpy(&error, bytes + 12, 2);
        }
        if (code == TC_ACTIVE_SEC_REPLY && (wParam & 0xFF) == kCD) {
            m_pFOPage->EnableSheetButtons(TRUE);
            if (error != 0) {
                // The host's text; the list stays as it was.
                HostMessage m{const_cast<uint8_t*>(bytes), length};
                // Clips the error text to the message and to 128 bytes: a length of 100 leaves 46
                // bytes, and one of 54 or less gives an empty status.
                const size_t room = length > kErrorTextAt ? std::min<size_t>(length - kErrorTextAt, 128) : 0;
                m_pFOPage->SetStatusText(room ? m.Text(kErrorTextAt, room) : std::string());
                m_pFOPage->m_bRequestOutstanding = 0;
            } else {
                m_pFOPage->SetStatusText("");
                // The outstanding flag must still be set here, or FillList would add the new rows
                // to the old ones.
                m_pFOPage->FillList(bytes, length);
                m_pFOPage->m_bRequestOutstanding = 0;
            }
        }
    }
    // Frees the message on every path, whether or not it was the expected reply.
    if (lParam != 0) CUtility::FreeMessage(lParam, 1);
    return 1;
}

void CActiveSec::OnPrint() {
    CPrintView* view = GetPrintView();
    // The view's lines are replaced below, so a job that is still printing must not be disturbed.
    if (!view || view->IsPrinting() || !::IsWindow(view->GetSafeHwnd())) return;
    CPropertyPage* page = GetActivePage();
    if (!page || page->Title().substr(0, 9) != "CD" || !m_pFOPage) return;
    // The print view's list begins with its title and footer; the body follows, with an empty line
    // before each text line.
    std::vector<std::string> lines = {"ACTIVE SECURITY  REPORT", "End of REPORT"};
    for (const char* heading :
         {"\tInstru    Symbol    Expiry Date   Strike    Opt      Traded Value       Traded    No.Of     Opening     "
          "High       Low       Open Int.",
          "\t                                  Price     Typ                          Qty      Trades     Price      "
          "Price      Price",
          " "}) {
        lines.push_back("");
        lines.push_back(std::string(" ") + heading);
    }
    std::vector<std::string> rows;
    CUtility::PrintListCtrl(m_pFOPage->List().m_hWnd, rows, 0, 0, 5000, 5000, 0, 1, "   ", 1);
    for (const std::string& row : rows) {
        lines.push_back("");
        lines.push_back("\t " + row);
    }
    // The lines and the landscape setting have to be in place before the preview command is
    // posted, because the view handles it later.
    view->m_lines = std::move(lines);
    if (CKORVEXApp* app = GetKorvexApp()) app->SetPrinterLandscape();
    view->PostMessage(WM_COMMAND, kPrintPreview, 0);
}

void CActiveSec::PostNcDestroy() {
    CPropertySheet::PostNcDestroy();
    CAppSession* s = GetAppSession();
    // Forgetting the pointer before the delete lets the next opening build a new sheet. The object
    // must come from new, and no member may be used afterwards.
    if (s && s->m_pActiveSecSheet == this) s->m_pActiveSecSheet = nullptr;
    delete this;
}
