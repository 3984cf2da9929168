#include "OrderLoopTerminal.h"
#include "HostMasterFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "localdb/CKorvexDB.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/OrderWindowNotices.h"
#include "platform/framework/CWinApp.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace orderloop {

using testsupport::PumpUntil;

namespace {

// The market that the waits, the closing message and the database reads here all refer to.
constexpr int16_t kCd = 1;

void CreateHidden(CWnd& w, const char* title) {
    w.CreateEx(0, AfxRegisterWndClass(0), title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
}

// The outstanding-orders inquiry and the order log, shown, so that the
// helper tells them; what they are told is not looked at here.
class OutstandingOrders : public CWnd, public IOutstandingOrdersInq {
public:
    OutstandingOrders() { CreateHidden(*this, "outstanding orders"); }
    // The handle is null when the window was already closed along with the link, hence the test
    // before destroying it.
    ~OutstandingOrders() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    int32_t GetCriteriaToken() const override { return 0; }
    bool IsShowingResults() const override { return true; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The receiver owns the pooled block in lParam, so it is freed here even though its
        // content is ignored; passing the message on to CWnd would leave the block allocated.
        if (message == WM_ORDER_BOOK_CHANGED || message == WM_HOST_DATA) {
            if (lParam) CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class OrderLog : public CWnd, public IOutstandingVListWnd {
public:
    OrderLog() { CreateHidden(*this, "order log"); }
    ~OrderLog() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    bool IsLoaded() const override { return true; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ORDER_BOOK_CHANGED || message == WM_HOST_DATA) {
            if (lParam) CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Copies a pooled message into a vector and gives the block back, whether or not it could be
// locked. The length is the high word of wParam, so at most 65535 bytes. A zero lParam or a failed
// lock yields an empty vector, and the caller must not use lParam afterwards.
std::vector<uint8_t> TakePooled(WPARAM wParam, LPARAM lParam) {
    std::vector<uint8_t> data;
    void* p = nullptr;
    if (lParam && CUtility::LockMessage(lParam, &p, 1)) {
        const size_t n = HIWORD(wParam);
        data.assign(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    }
    if (lParam) CUtility::FreeMessage(lParam, 1);
    return data;
}

}  // namespace

// Defined here so that the header needs only a forward declaration; it has to be complete before
// Terminal's destructor, where the unique_ptr deletes it.
struct Terminal::Windows {
    OutstandingOrders outstanding;
    OrderLog log;
};

// ---- stand-ins -----------------------------------------------------------------

ReplyWindow::ReplyWindow() { CreateHidden(*this, "order window"); }
ReplyWindow::~ReplyWindow() {
    if (GetSafeHwnd()) DestroyWindow();
}

LRESULT ReplyWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The host's invitation releases the requests that waited for it.
    if (message == WM_INVITATION) {
        GetOTHostHelperFO()->FlushPendingRequests();
        return 0;
    }
    if (message != WM_HOST_DATA) return CWnd::WindowProc(message, wParam, lParam);
    std::vector<uint8_t> bytes = TakePooled(wParam, lParam);
    // Starts with order number 0, which stays when the reply is too short to carry one.
    Reply r{0, 0, "", 0};
    ORDER_INFO order{};
    ::HostMessage m{bytes.data(), bytes.size()};
    r.result = GetOTHostHelperFO()->ProcessReply(m, &order, nullptr, &r.code, r.text);
    // The number is an eight-byte double at offset 98, so the reply must have at least 98 + 8 =
    // 106 bytes. It is copied after ProcessReply, which was handed this same buffer, and by memcpy
    // because the offset is not aligned for a double.
    if (bytes.size() >= 106) std::memcpy(&r.orderNumber, bytes.data() + 98, sizeof r.orderNumber);
    replies.push_back(r);
    return 0;
}

TradedQtyWindow::TradedQtyWindow() { CreateHidden(*this, "market watch"); }
TradedQtyWindow::~TradedQtyWindow() {
    if (GetSafeHwnd()) DestroyWindow();
}

LRESULT TradedQtyWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MW_ORDER_UPDATE) {
        const std::vector<uint8_t> bytes = TakePooled(wParam, lParam);
        MW_TRDQTY_UPDATE u{};
        // A block shorter than the record is dropped without an entry, so posts holds complete
        // records only, in order of arrival.
        if (bytes.size() >= sizeof u) {
            std::memcpy(&u, bytes.data(), sizeof u);
            posts.push_back(u);
        }
        return 0;
    }
    // Every other private message of the market watch is answered as done.
    if (message >= WM_USER) return 1;
    return CWnd::WindowProc(message, wParam, lParam);
}

int KeepTheStpDefault::Present(const platform::MessageBoxRequest& request) {
    // The low four bits of the type are the button set; icon and default-button bits are masked
    // off. A type of 0x24 (question icon, Yes/No) gives 4, which is MB_YESNO. Caption and buttons
    // must both match, or the box gets its default answer.
    if (request.caption == "Self Trade Prevention Option" && (request.type & 0xF) == MB_YESNO) return IDNO;
    return platform::MessageBoxService::DefaultAnswer(request.type);
}

// ---- rows ------------------------------------------------------------------------

int OrderRows::CurrentCount() const {
    // Counts instead of stopping at the first match, so a test can notice two rows marked current
    // for one order.
    int n = 0;
    for (const auto& r : rows) n += r.row_kind == 1;
    return n;
}

// The pointer refers into this object's rows, so the OrderRows must outlive it; calling this on a
// temporary leaves it dangling. Null when no row is of kind 1.
const ldb_order_info* OrderRows::Current() const {
    for (const auto& r : rows)
        if (r.row_kind == 1) return &r;
    return nullptr;
}

std::vector<ldb_order_info> OrderRows::Fills() const {
    std::vector<ldb_order_info> out;
    for (const auto& r : rows)
        if (r.row_kind == 2) out.push_back(r);
    return out;
}

// Prints without decimals or exponent, so 1e15 becomes "1000000000000000". The test uses this text
// in simulator commands and to look orders up in the host's book.
std::string NumberText(double orderNumber) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", orderNumber);
    return text;
}

// ---- the host's contract and an order of it ----------------------------------------

Contract FirstFuture(const std::string& folder) {
    Contract c;
    const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(folder);
    const hostmaster::ContractLine* future = hostmaster::FindContract(lines, "FUTCUR");
    // Leaves the token at 0, which callers take as failure.
    if (!future) return c;
    const std::vector<std::string>& cols = future->fields;
    c.token = std::atoi(cols[0].c_str());
    c.instrument = cols[2];
    c.symbol = cols[3];
    char date[32] = {};
    // The file holds the expiry as a number; it is turned into the date text that an order record
    // carries.
    CUtility::ExchTimeToDateTimeText(std::atoi(cols[6].c_str()), date, nullptr);
    c.expiry = date;
    return c;
}

ORDER_INFO LimitOrder(const Contract& c, int side, const char* quantity, const char* price) {
    ORDER_INFO o{};
    // Operation 5 enters a new order; the test uses 3 to modify and 4 to cancel a booked one.
    o.operation = 5;
    SetText(o.instrument_name, c.instrument.c_str());
    SetText(o.symbol, c.symbol.c_str());
    SetText(o.expiry_date, c.expiry.c_str());
    // A future has no strike or option type, so both fields carry fixed fillers.
    SetText(o.strike_price, "-1");
    SetText(o.option_type, "XX");
    o.token = c.token;
    SetText(o.quantity, quantity);
    SetText(o.price, price);
    SetText(o.account, "ACC1");
    SetText(o.disclosed_quantity, "DISCLOSED");
    SetText(o.min_fill_quantity, "MF QTY");
    SetText(o.participant, "PARTICIPANT");
    o.price_kind = 'L';
    o.side = static_cast<int16_t>(side);
    o.book_type = 1;
    o.pro_client = 2;
    o.validity = 1;
    o.open_close = 'O';
    return o;
}

// ---- the terminal ----------------------------------------------------------------

Terminal::Terminal(const std::string& folder)
    : harness_(std::make_unique<harness::TerminalHarness>()), folder_(folder.empty() ? harness_->Folder() : folder) {
    // With an empty folder this is skipped and the harness's own folder is the root. The harness
    // is declared before folder_ and so is already built when folder_ asks it for that path.
    if (!folder.empty()) {
        // A root that outlives the process: the crash test restarts on it.
        for (const char* sub : {"registry", "runtime", "C", "D"})
            std::filesystem::create_directories(folder + "/" + sub);
        platform::SetRegistryFolder(folder + "/registry");
        platform::SetRuntimeFolder(folder + "/runtime");
        platform::SetDriveMap({{'C', folder + "/C"}, {'D', folder + "/D"}});
    }
    // The service keeps a pointer to this member, so the destructor has to take it back.
    platform::MessageBoxService::Instance().SetPresenter(&boxes_);
}

Terminal::~Terminal() {
    books_.reset();
    replies_.reset();
    watch_.reset();
    harness_.reset();
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
}

CAppSession& Terminal::Session() { return harness_->Session(); }
COTHostHelperFOImpl& Terminal::Helper() { return *GetOTHostHelperFO(); }

std::string Terminal::BoxTexts() {
    std::string all;
    for (const std::string& t : platform::MessageBoxService::Instance().Texts()) all += "[" + t + "] ";
    return all;
}

// Returns at the first step that fails, with a text naming it. Settings and databases must be
// written before the harness starts the terminal on them.
std::string Terminal::Start(int interactivePort) {
    demosetup::DemoPorts ports;
    ports.interactivePort = std::to_string(interactivePort);
    // No broadcast feed is needed; a port nobody sends to.
    ports.broadcastPort = "1";
    if (demosetup::WriteDemoSettings(ports) != 1) return "the demo settings were not written";
    std::string error;
    if (demosetup::WriteDemoDatabases(error) != 1) return "the demo databases: " + error;
    if (!harness_->Start()) return "the terminal did not start: " + BoxTexts();
    CAppSession& s = Session();
    const bool up = PumpUntil(
        [&] {
            // Looks through the first four slots of window kind 1, and the cast skips a window of
            // another class. The pointer found is kept and used for later logons too.
            for (int i = 0; i < 4 && logon_ == nullptr; ++i) logon_ = dynamic_cast<CLogon*>(s.GetRegisteredWindow(1, i));
            return logon_ != nullptr;
        },
        10000);
    if (!up) return "no logon view; boxes: " + BoxTexts();
    // The program's wiring installed the helper on the session's database;
    // the stand-ins go in the helper's window registry.
    replies_ = std::make_unique<ReplyWindow>();
    watch_ = std::make_unique<TradedQtyWindow>();
    books_ = std::make_unique<Windows>();
    books_->outstanding.ShowWindow(SW_SHOWNOACTIVATE);
    books_->log.ShowWindow(SW_SHOWNOACTIVATE);
    // Comes after all three objects are made, since it dereferences each of them.
    RegisterStandIns();
    return "";
}

// Success is judged by the logon view's status text, read as soon as the Upload control's handler
// returns. Any other text gives an empty contract with token 0, even if the files were written.
Contract Terminal::UploadMasterFiles() {
    const Contract first = FirstFuture(DriveFolder('D'));
    if (first.token == 0) return first;
    logon_->OnControlEnter(CLogon::kUpload, 0);
    return logon_->GetStatusText() == "Upload Completed Successfully" ? first : Contract{};
}

// Fills in the fields and presses Confirm but does not wait for the host; WaitForLoggedOn has to
// follow.
void Terminal::ConfirmLogon(const char* user, const char* member, const char* password) {
    logon_->GetCtrl(CLogon::kUserId)->SetWindowText(user);
    logon_->GetCtrl(CLogon::kMemberId)->SetWindowText(member);
    logon_->GetCtrl(CLogon::kPassword)->SetWindowText(password);
    logon_->OnControlEnter(CLogon::kConfirm, 0);
}

bool Terminal::WaitForLoggedOn(int boundMs) {
    CAppSession& s = Session();
    CMarketSession& market = s.GetMarketSession(kCd);
    const bool done = PumpUntil(
        [&] {
            RegisterStandIns();
            return s.IsMarketLoggedOn(kCd) != 0 && market.m_DownloadComplete.load() == 1 &&
                   s.m_MessageDownloadInProgress == 0;
        },
        boundMs);
    return done;
}

void Terminal::RegisterStandIns() {
    // The link's loss closes every window of the registry, the stand-ins
    // with them, and the logon opens the program's own again: each stand-in
    // is made again and takes a free slot of its kind whenever it is missing.
    CAppSession& s = Session();
    // The windows are created on the calling thread and registered under its id, so this must run
    // on the thread that pumps their messages.
    const DWORD tid = GetCurrentThreadId();
    auto ensure = [&](int kind, CWnd* w) {
        // Window and registry entry are checked separately, as either may be missing alone. After
        // a link loss both are restored; on the next call neither test holds and nothing changes,
        // so calling it repeatedly adds no second entry.
        if (!::IsWindow(w->GetSafeHwnd())) {
            CreateHidden(*w, "stand-in");
            if (kind == kKindOutstandingOrdersInq || kind == kKindOutstandingVListWnd) w->ShowWindow(SW_SHOWNOACTIVATE);
        }
        if (s.g_WindowList.FindIndex(kind, w) < 0) s.g_WindowList.Register(kind, w, tid);
    };
    ensure(kKindOrderWindow, replies_.get());
    ensure(kKindMarketWatch, watch_.get());
    ensure(kKindOutstandingOrdersInq, &books_->outstanding);
    ensure(kKindOutstandingVListWnd, &books_->log);
}

bool Terminal::Close() {
    CAppSession& s = Session();
    if (!harness_->Running()) return true;
    // Lets a logon still in progress finish, for up to 40 seconds, before the link is closed; the
    // shutdown goes on even if that time runs out.
    PumpUntil([&] { return s.GetMarketSession(kCd).m_LogonInProgress.load() == 0; }, 40000);
    if (s.GetLoggedOnMarketCount() > 0) harness_->Frame()->SendMessage(WM_CLOSE_CONNECTION, kCd, 0);
    if (replies_) s.g_WindowList.Unregister(kKindOrderWindow, replies_.get());
    if (watch_) s.g_WindowList.Unregister(kKindMarketWatch, watch_.get());
    if (books_) {
        s.g_WindowList.Unregister(kKindOutstandingOrdersInq, &books_->outstanding);
        s.g_WindowList.Unregister(kKindOutstandingVListWnd, &books_->log);
    }
    return harness_->Close();
}

OrderRows Terminal::Rows(double orderNumber) {
    OrderRows r;
    // Without an open database the result has no rows, so Current gives null and a polling test
    // simply keeps waiting.
    if (CKorvexDB* db = Session().m_pDatabase) db->ReadOrderVersions(orderNumber, r.rows, kCd);
    return r;
}

std::vector<std::string> Terminal::MessageLines() {
    std::vector<std::string> lines;
    if (CKorvexDB* db = Session().m_pDatabase) db->GetAllFilteredMsgLines(lines, kCd);
    return lines;
}

}  // namespace orderloop
