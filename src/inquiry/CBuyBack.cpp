/*
 * Keeps a list of buy-back entries in step with the host, with the local database as the store
 * between the wire and the screen. Reply pages and broadcasts arrive at OnHostData, pass entry by
 * entry through byte reversal into the database, and FillList rebuilds the rows from there. A
 * process-wide flag decides whether a showing asks the host or just reads the database; the page
 * marked as last clears it, and the dialog's destructor sets it again. Printing reads the list
 * control, so the report holds what was last filled in.
 */
#include "inquiry/CBuyBack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "inquiry/InquiryDb.h"
#include "inquiry/InquiryDialogTemplate.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"

namespace buyback {

namespace {
void Reverse(uint8_t* p, size_t n) { std::reverse(p, p + n); }
// Stops at the first NUL or after n bytes, so a field that fills its whole width needs no
// terminator; trailing blanks then go, and an all-blank field gives an empty string.
std::string Trimmed(const uint8_t* p, size_t n) {
    std::string s(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

// The text at bytes 2 to 13 is left alone. A second call would undo the first, so each entry must
// pass through here exactly once before ToBuyBackRecord reads it.
void ReverseBuyBackRecord(uint8_t* e) {
    Reverse(e, 2);
    for (size_t at : {14u, 34u}) Reverse(e + at, 8);
    for (size_t at : {22u, 26u, 30u, 42u, 46u, 50u, 54u, 58u}) Reverse(e + at, 4);
}

// Expects bytes already turned by ReverseBuyBackRecord. The fields are copied with memcpy because
// they sit at unaligned offsets, and the zeroed record leaves short symbols and series padded with
// NULs.
ldb_buyback_info ToBuyBackRecord(const uint8_t* e) {
    ldb_buyback_info r{};
    std::memcpy(&r.token, e, 2);
    const std::string symbol = Trimmed(e + 2, 10), series = Trimmed(e + 12, 2);
    std::memcpy(r.symbol, symbol.data(), symbol.size());
    std::memcpy(r.series, series.data(), series.size());
    std::memcpy(&r.previous_volume, e + 14, 8);
    std::memcpy(&r.previous_high, e + 22, 4);
    std::memcpy(&r.previous_low, e + 26, 4);
    std::memcpy(&r.previous_wap, e + 30, 4);
    std::memcpy(&r.volume_today, e + 34, 8);
    std::memcpy(&r.high_today, e + 42, 4);
    std::memcpy(&r.low_today, e + 46, 4);
    std::memcpy(&r.wap_today, e + 50, 4);
    std::memcpy(&r.start_date, e + 54, 4);
    std::memcpy(&r.end_date, e + 58, 4);
    return r;
}

// With a count of 8 on both pages, the first call (received 0) gives 6 and the second (received 6)
// gives 2. The length test covers the entries too: the sixth starts at 40 + 5 * 76 = 420 and ends
// at 482, ahead of the count at 496.
int PageEntries(const uint8_t* data, size_t length, int received) {
    if (!data || length < kPageCountAt + 2) return 0;
    const int count = static_cast<int16_t>(wire::GetBe16(data + kPageCountAt));
    return std::clamp(received != 0 ? count - received : count, 0, kPageEntries);
}

// The count is cut to the whole entries that fit: 166 bytes leave (166 - 42) / 62 = 2, so a count
// of 5 gives 2. A negative count gives 0.
int BroadcastEntries(const uint8_t* data, size_t length) {
    if (!data || length < kBroadcastFirstEntry) return 0;
    const int count = static_cast<int16_t>(wire::GetBe16(data + kBroadcastCountAt));
    const size_t room = (length - kBroadcastFirstEntry) / kEntryLength;
    return std::clamp(count, 0, static_cast<int>(room));
}

// Returned by reference so that callers both test and set it. It starts at 1, which makes the
// first showing ask the host.
int& InquiryNeeded() {
    static int needed = 1;
    return needed;
}

}  // namespace buyback

BEGIN_MESSAGE_MAP(CBuyBack, CDialog)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(kExit, OnExit)
    ON_BN_CLICKED(kPrint, OnPrintButton)
    ON_NOTIFY(LVN_ITEMCHANGED, kList, OnItemChangedList)
END_MESSAGE_MAP()

namespace {

struct Column {
    const char* title;
    int format;
    int width;
};
// The order is shared with FillList, whose cells array holds columns 1 onward, and with the code
// that reads symbol and series back from columns 0 and 1. Move a column in all of these together.
constexpr Column kListColumns[CBuyBack::kColumns] = {
    {"Symbol", LVCFMT_LEFT, 80},          {"Series", LVCFMT_CENTER, 43},        {"Low Prc. Today", LVCFMT_RIGHT, 80},
    {"High Prc. Today", LVCFMT_RIGHT, 80}, {"Wt. Avg. Today", LVCFMT_RIGHT, 80}, {"Volume Today", LVCFMT_RIGHT, 80},
    {"Prev. Volume", LVCFMT_RIGHT, 80},   {"Prev. Low Prc.", LVCFMT_RIGHT, 80}, {"Prev. High Prc.", LVCFMT_RIGHT, 80},
    {"Prev. Wt. Avg.", LVCFMT_RIGHT, 80}, {"Total Volume", LVCFMT_RIGHT, 80},   {"Start Date", LVCFMT_CENTER, 80},
    {"End Date", LVCFMT_CENTER, 80},
};
constexpr const char* kReportTitle = "BUY BACK TRADES  REPORT";
constexpr const char* kReportEnd = "End of BUY BACK TRADES  REPORT";
constexpr size_t kPrintWidth = 100;

using inquiry::Db;
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
// Keeps the date part of the converted time and drops the time of day.
std::string DateOf(int32_t t) {
    char date[32] = {}, time[32] = {};
    CUtility::ExchTimeToDateTimeText(t, date, time);
    return date;
}

}  // namespace

// Runs from the constructor, so the template is registered before Create looks it up by IDD.
// LVS_SINGLESEL matters to the code below, which takes the first selected row as the only one.
void CBuyBack::RegisterTemplate() {
    using inquiry::dialogstyle::button;
    platform::fw::DialogTemplate t =
        inquiry::TahomaDialog(IDD, "Buy Back Trades", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 560, 190);
    const DWORD text = WS_VISIBLE | SS_LEFT;
    t.items = {
        {kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0,
         6, 6, 548, 140},
        {0xFFFF, "Static", "Symbol", WS_VISIBLE, 0, 6, 152, 30, 9},
        {kSymbol, "Static", "", text | WS_BORDER, 0, 38, 151, 60, 11},
        {0xFFFF, "Static", "Series", WS_VISIBLE, 0, 104, 152, 30, 9},
        {kSeries, "Static", "", text | WS_BORDER, 0, 136, 151, 24, 11},
        {kPrint, "Button", "&Print", button, 0, 440, 150, 50, 13},
        {kExit, "Button", "E&xit", button, 0, 500, 150, 50, 13},
        {kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 6, 172, 548, 9},
    };
    platform::fw::RegisterDialogTemplate(t);
}

CBuyBack::CBuyBack(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

// Setting the flag again makes a later window ask the host afresh instead of relying on what the
// database already holds.
CBuyBack::~CBuyBack() {
    if (CAppSession* s = GetAppSession()) s->UnregisterWindow(kKindBuyBack, this);
    buyback::InquiryNeeded() = 1;
}

void CBuyBack::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // Data exchange can run more than once; the list is attached the first time and left alone
    // afterwards.
    if (!m_List.m_hWnd) DDX_Control(dx, kList, m_List);
}

BOOL CBuyBack::OnInitDialog() {
    // The base call runs the data exchange that attaches m_List, so it must come before the list
    // is styled and given columns.
    CDialog::OnInitDialog();
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int k = 0; k < kColumns; ++k) m_List.InsertColumn(k, kListColumns[k].title, kListColumns[k].format, kListColumns[k].width);
    // This registration is what the hook in InstallBuyBackWindow looks for before it makes another
    // window.
    if (CAppSession* s = GetAppSession()) s->RegisterWindow(kKindBuyBack, this, ::GetCurrentThreadId(), 1);
    CenterWindow();
    return TRUE;
}

// Replaces the base handling, which would end the dialog, so Enter in the list does not close the
// window.
void CBuyBack::OnOK() { Invalidate(); }

std::string CBuyBack::Text(UINT id) const {
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CBuyBack::SetStatus(const char* text) { SetDlgItemText(kStatus, text); }

// Ending a modeless dialog hides it without destroying it, so the object stays registered and can
// go on storing broadcasts until it is shown again.
void CBuyBack::OnExit() { CDialog::OnCancel(); }

void CBuyBack::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (!show) return;
    if (buyback::InquiryNeeded()) {
        // The answer starts again from its first page, so the old tally must go first: a leftover
        // 8 against a new count of 8 would leave no entries to take.
        m_nReceived = 0;
        SetStatus("Sending Message to Host...");
        // Print stays disabled until FillList has rows to offer.
        if (CWnd* print = GetDlgItem(kPrint)) print->EnableWindow(FALSE);
        SendBuyBackRequest();
    } else {
        FillList();
    }
    CenterWindow();
}

// Builds a zeroed 502-byte request with the code at 10 and the total length at 38, both in machine
// order. The tests below run left to right, so nothing is posted without a session and a logged-on
// market.
void CBuyBack::SendBuyBackRequest() {
    uint8_t q[buyback::kRequestLength] = {};
    const int16_t code = TC_BUY_BACK_REQ, length = static_cast<int16_t>(sizeof q);
    std::memcpy(q + 10, &code, 2);
    std::memcpy(q + 38, &length, 2);
    q[8] = q[9] = ' ';
    CAppSession* s = GetAppSession();
    // This edition never logs the capital market on: a request that cannot
    // go out (no CM session, or the post failed) says so, and the flag stays
    // set for the next showing.
    if (!s || s->IsMarketLoggedOn(0) == 0 ||
        s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCM), WM_SEND_TO_HOST, 0,
                                                q, sizeof q) != 1) {
        SetStatus(" Buy Back Request could not be sent to host ");
        return;
    }
    SetStatus("Waiting for Host to reply...");
}

// The low byte of wParam is the market. A message under 14 bytes leaves code and error at 0 and so
// matches no branch. Code and error are read in machine order, unlike the counts and entry fields,
// which are big-endian.
LRESULT CBuyBack::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    LRESULT result = 1;
    const CPooledMessage message(wParam, lParam);
    if (message) {
        const uint8_t* m = message.data();
        const size_t length = message.length();
        const int16_t market = static_cast<int16_t>(wParam & 0xFF);
        int16_t code = 0, error = 0;
        if (length >= 14) {
            std::memcpy(&code, m + 10, 2);
            std::memcpy(&error, m + 12, 2);
        }
        // Tested ahead of the code, so a reply carrying an error stores nothing and leaves the
        // inquiry flag set; the next showing then asks again.
        if (error != 0) {
            const std::string text = CUtility::GetReplyErrorText(m, length, market, 1);
            ::MessageBox(m_hWnd, text.c_str(), "VRAN-FXD", MB_OK | MB_ICONWARNING);
            SetStatus("");
            result = 0;
        } else if (code == TC_BUY_BACK_REPLY) {
            OnBuyBackReply(m, length);
        } else if (code == TC_BCAST_BUY_BACK) {
            if (market != 0) result = 0;
            else OnBuyBackBroadcast(m, length);
        }
    }
    return result;
}

int CBuyBack::StoreEntry(const uint8_t* entry) {
    // The reversal works in place and the message bytes are const, hence the local copy.
    uint8_t e[buyback::kEntryLength];
    std::memcpy(e, entry, sizeof e);
    buyback::ReverseBuyBackRecord(e);
    if (CKorvexDB* db = Db()) db->UpdateBuyBackLDB(buyback::ToBuyBackRecord(e));
    return 1;
}

// Pages before the last are stored without touching the list; the one with 'T' at 498 clears the
// flag and fills it. Entries lie 76 bytes apart, of which StoreEntry reads the first 62.
int CBuyBack::OnBuyBackReply(const uint8_t* m, size_t length) {
    const int entries = buyback::PageEntries(m, length, m_nReceived);
    int stored = 0;
    for (int i = 0; i < entries; ++i)
        stored += StoreEntry(m + buyback::kPageFirstEntry + size_t(i) * buyback::kPageEntryStep);
    if (length > buyback::kPageLastAt && m[buyback::kPageLastAt] == 'T') {
        buyback::InquiryNeeded() = 0;
        FillList();
    }
    // Added after the page is handled, because PageEntries needs the tally of the earlier pages
    // alone.
    m_nReceived += entries;
    return stored;
}

int CBuyBack::OnBuyBackBroadcast(const uint8_t* m, size_t length) {
    const int entries = buyback::BroadcastEntries(m, length);
    for (int i = 0; i < entries; ++i) StoreEntry(m + buyback::kBroadcastFirstEntry + size_t(i) * buyback::kEntryLength);
    // A hidden window can skip the refill, since its next showing either reads the database or
    // asks the host again.
    if (IsWindowVisible()) FillList();
    return entries;
}

void CBuyBack::FillList() {
    std::vector<ldb_buyback_info> records;
    if (CKorvexDB* db = Db()) db->GetAllBuyBackRecs(records);
    CWnd* print = GetDlgItem(kPrint);
    if (records.empty()) {
        SetStatus("No Buy Backs");
        if (print) print->EnableWindow(FALSE);
        return;
    }
    // Read before the rows are deleted, as deletion loses the selection. It is kept by row number,
    // not by symbol, so the mark may land on another entry if the order changes.
    int mark = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (mark < 0) mark = 0;
    m_List.DeleteAllItems();
    for (size_t i = 0; i < records.size(); ++i) {
        const ldb_buyback_info& r = records[i];
        const int row = m_List.InsertItem(static_cast<int>(i), std::string(r.symbol, strnlen(r.symbol, sizeof r.symbol)).c_str());
        // Prices are held in hundredths, so 12345 shows as 123.45. Total volume is not stored but
        // summed here from today's and the previous volume.
        const std::string cells[kColumns - 1] = {
            std::string(r.series, strnlen(r.series, sizeof r.series)),
            Format("%-.2f", r.low_today / 100.0),
            Format("%-.2f", r.high_today / 100.0),
            Format("%-.2f", r.wap_today / 100.0),
            Format("%-.0f", r.volume_today),
            Format("%-.0f", r.previous_volume),
            Format("%-.2f", r.previous_low / 100.0),
            Format("%-.2f", r.previous_high / 100.0),
            Format("%-.2f", r.previous_wap / 100.0),
            Format("%-.2f", r.volume_today + r.previous_volume),
            DateOf(r.start_date),
            DateOf(r.end_date),
        };
        for (int k = 1; k < kColumns; ++k) m_List.SetItemText(row, k, cells[k - 1].c_str());
    }
    // With row 7 marked and five rows now in the list, the mark falls back to the first row.
    if (mark >= m_List.GetItemCount()) mark = 0;
    if (print) print->EnableWindow(TRUE);
    m_List.SetItemState(mark, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetDlgItemText(kSymbol, m_List.GetItemText(mark, 0).c_str());
    SetDlgItemText(kSeries, m_List.GetItemText(mark, 1).c_str());
    SetStatus("");
    m_List.SetFocus();
}

// The notification also comes when a row loses its selection or the list is being rebuilt; with no
// row selected, the symbol and series fields keep their last text.
void CBuyBack::OnItemChangedList(NMHDR*, LRESULT* result) {
    const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        SetDlgItemText(kSymbol, m_List.GetItemText(row, 0).c_str());
        SetDlgItemText(kSeries, m_List.GetItemText(row, 1).c_str());
    }
    if (result) *result = 0;
}

void CBuyBack::OnPrintButton() { OnPrint(); }

void CBuyBack::OnPrint() {
    CPrintView* view = GetPrintView();
    if (!view || view->IsPrinting()) return;
    // The lines must be ready before the print command is sent, and the check above keeps them
    // from changing under a running print.
    PrepareReport();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

// Each row gives exactly three lines: its first 100 characters, whatever remains, and a rule. A
// row of 130 characters splits into 100 and 30; one of 100 or fewer gets an empty second line.
void CBuyBack::PrepareReport() {
    CPrintView* view = GetPrintView();
    if (!view || view->IsPrinting()) return;
    std::vector<std::string> rows;
    CUtility::PrintListCtrl(m_List.m_hWnd, rows, 0, 0, 5000, 5000, 1, 1, "   ", 1);
    view->m_lines.clear();
    view->m_lines.push_back(kReportTitle);
    view->m_lines.push_back(kReportEnd);
    for (const std::string& row : rows) {
        view->m_lines.push_back(row.substr(0, kPrintWidth));
        view->m_lines.push_back(row.size() > kPrintWidth ? row.substr(kPrintWidth) : std::string());
        view->m_lines.push_back(std::string(kPrintWidth, '-'));
    }
}

// The last call a window receives, so deleting here is possible as long as nothing touches the
// object afterwards.
void CBuyBack::PostNcDestroy() {
    if (m_bOwnsItself) delete this;
}

void InstallBuyBackWindow() {
    shell::GetHooks().createBuyBackDialog = [](CWnd* frame) {
        // One window, made hidden and owned by the frame, with which it goes;
        // Exit hides it again.
        CAppSession* s = GetAppSession();
        if (s && s->GetRegisteredWindow(kKindBuyBack, 0)) return;
        auto* window = new CBuyBack(frame);
        // Ownership passes to the window only once Create has succeeded. Set earlier, a creation
        // that failed midway could delete the object in PostNcDestroy and then again here.
        if (window->Create(CBuyBack::IDD, frame)) window->m_bOwnsItself = true;
        else delete window;
    };
}
