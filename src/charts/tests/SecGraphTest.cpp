// The security chart dialog on the headless display against a chart data
// server played in the test (a listener on a free port of 127.0.0.1 on its
// own thread): requests, blocks in pieces and together, the end of data, no
// records, a refused connect, a stalled block and the time-out, the checks
// with their focus, answers from the store, kept settings and the preset.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/CAppSession.h"
#include "charts/CSecGraph.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/HostLinkServices.h"
#include "host/tests/HostTestSupport.h"
#include "localdb/records/CommonRecords.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/Studies.h"
#include "platform/display/Input.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/chart/tests/ChartPictures.h"
#include "localdb/tests/FamilyTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/net/TcpListener.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using testsupport::PumpPending;
using testsupport::PumpUntil;

constexpr int32_t kFutureToken = 40001;
constexpr int32_t kOptionToken = 40002;

// Exchange time of a minute of the test day (24 April 2025).
int32_t DayTime(int hour, int minute) {
    // Midnight is reached by taking kExpiryTimeOfDay off the converted expiry. Minutes are simply
    // added, so the caller splits larger values into hours and minutes.
    return CUtility::ExpiryTextToExchTime("24APR2025") - CUtility::kExpiryTimeOfDay + hour * 3600 + minute * 60;
}

// A block is 1024 bytes long however few records it holds: the type at 0, the count at 6, the
// status at 11 and the records from 58. In these tests status 0 means more blocks follow, 1 marks
// the last one and 2 says there are no records. Callers pass at most 30 Day or 34 Historical
// records so that they fit behind the header.
std::vector<uint8_t> Block(int16_t type, const std::vector<DAY_ALL_VALUES>& day,
                           const std::vector<HIST_ALL_VALUES>& hist, uint8_t status) {
    std::vector<uint8_t> b(1024, 0);
    std::memcpy(b.data(), &type, 2);
    // The type alone chooses which of the two vectors is counted and copied. The other one is
    // ignored.
    const int16_t count = static_cast<int16_t>(type == CHART_REQ_DAY ? day.size() : hist.size());
    std::memcpy(b.data() + 6, &count, 2);
    b[11] = status;
    // The empty case is left out because an empty vector may hand memcpy a null pointer.
    if (type == CHART_REQ_DAY && !day.empty()) std::memcpy(b.data() + 58, day.data(), day.size() * sizeof day[0]);
    if (type == CHART_REQ_HISTORICAL && !hist.empty())
        std::memcpy(b.data() + 58, hist.data(), hist.size() * sizeof hist[0]);
    return b;
}

// The start is counted in minutes after 09:00, so 65 would give 10:05. The open interest is 1000
// and more, which keeps these records clear of the rule for zeros.
std::vector<DAY_ALL_VALUES> Minutes(int from, int count) {
    std::vector<DAY_ALL_VALUES> v;
    for (int i = 0; i < count; ++i) {
        const int m = from + i;
        v.push_back({DayTime(9 + m / 60, m % 60), 452500000, 10, 452475000, 452525000, 1000 + i, 5, 5});
    }
    return v;
}

// The server: takes one connection, reads whole 58-byte requests and
// answers each with what `reply` writes.
class ChartPeer {
public:
    using Reply = std::function<void(SOCKET, const CHART_REQUEST&)>;
    // Port 0 lets the system choose a free port, and listening before the thread starts makes
    // Port() valid at once. The thread is started in the body and not in the initialiser list,
    // because members it uses, such as the stop flag and the mutex, are declared after it and must
    // be constructed first.
    explicit ChartPeer(Reply r) : reply_(std::move(r)) {
        EXPECT_TRUE(listener_.Listen("127.0.0.1", 0));
        thread_ = std::thread([this] { Run(); });
    }
    // The waits in Run last 20 ms, so the thread sees the flag soon unless a reply is still at
    // work. Anything a reply captures by reference must be declared before the peer, so that this
    // join happens while it still exists.
    ~ChartPeer() {
        stop_ = true;
        thread_.join();
    }
    uint16_t Port() const { return listener_.Port(); }
    int Requests() const { return requests_.load(); }
    // A copy is returned under the lock, because the thread may store the next request at the same
    // moment.
    CHART_REQUEST Last() {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_;
    }
    static void Write(SOCKET s, const std::vector<uint8_t>& bytes) {
        sock::send(s, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    }

private:
    void Run() {
        // One connection is served for the whole life of the peer. A test that expects two
        // requests relies on both coming through it.
        SOCKET s = INVALID_SOCKET;
        while (!stop_ && s == INVALID_SOCKET) s = listener_.Accept(20);
        // TCP keeps no message borders, so bytes are collected until a whole request is there. The
        // inner loop also takes several requests that arrived together.
        std::vector<uint8_t> pending;
        while (!stop_ && s != INVALID_SOCKET) {
            if (sock::WaitReadable(s, 20) != 1) continue;
            char buf[256];
            const int got = sock::recv(s, buf, sizeof buf, 0);
            // 0 means the dialog closed the connection and a negative result is an error. Both end
            // the thread's work.
            if (got <= 0) break;
            pending.insert(pending.end(), buf, buf + got);
            while (pending.size() >= sizeof(CHART_REQUEST)) {
                CHART_REQUEST r;
                // The request is copied out byte by byte, since the buffer gives no alignment for
                // the structure.
                std::memcpy(&r, pending.data(), sizeof r);
                pending.erase(pending.begin(), pending.begin() + sizeof r);
                {
                    // The lock ends before the reply runs, so a reply that sleeps does not hold up
                    // Last().
                    std::lock_guard<std::mutex> lock(mutex_);
                    last_ = r;
                }
                // Counted after the request is stored and before it is answered. Once an answer
                // has reached the dialog, both the count and the last request can be relied on.
                ++requests_;
                reply_(s, r);
            }
        }
        if (s != INVALID_SOCKET) closesocket(s);
    }
    platform::net::TcpListener listener_;
    Reply reply_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    CHART_REQUEST last_{};
};

// The dialog is created by the first Open and not by SetUp, so a test can fill in the selection
// and the session flags beforehand.
class SecGraphTest : public familytest::FamilyTest {
public:
    // The drawing tests inherit this function, so it runs once for each of the two suites, and
    // these calls must bear being repeated in one program.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 1024);
        platform::controls::RegisterControls();
    }

protected:
    void SetUp() override {
        FamilyTest::SetUp();
        session.m_pDatabase = &db_;
        SetHostSettings(&settings);
        // The dialog lists these two instruments. The tests rely on index 0 being the future and
        // index 1 the option.
        StoreInstrument("FUTCUR", 301);
        StoreInstrument("OPTCUR", 1301);
        AddContract("FUTCUR", "USDINR", -1, "", kFutureToken);
        AddContract("OPTCUR", "USDINR", 452500000, "CE", kOptionToken);
        // The message boxes are collected in one service for the whole program. Tests compare the
        // complete list of texts, so what an earlier test left must go.
        platform::MessageBoxService::Instance().Clear();
    }
    // The window goes first and its queued messages are handled while the settings and the
    // database are still set. Cleared earlier, they would be missing for whatever the closing
    // dialog still does.
    void TearDown() override {
        if (dialog) dialog->DestroyWindow();
        PumpPending();
        SetHostSettings(nullptr);
        session.m_pDatabase = nullptr;
        FamilyTest::TearDown();
    }
    void StoreInstrument(const char* name, int16_t code) {
        ldb_instrument_info r{};
        r.instrument_id = code;
        std::strncpy(r.instrument_name, name, sizeof r.instrument_name - 1);
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
    }
    // Contracts go straight into the session's maps and not into the database. A future is given a
    // strike of -1 and an empty option type.
    void AddContract(const char* instrument, const char* symbol, int32_t strike, const char* type, int32_t token) {
        ldb_security_info c{};
        c.token = token;
        std::strncpy(c.instrument_name, instrument, sizeof c.instrument_name - 1);
        std::strncpy(c.symbol, symbol, sizeof c.symbol - 1);
        c.expiry_date = CUtility::ExpiryTextToExchTime("24APR2025");
        c.strike_price = strike;
        std::strncpy(c.option_type, type, sizeof c.option_type - 1);
        c.price_precision = 4;
        session.GetUtility().AddContractToMaps(c);
    }
    // The address and port are written before the message that opens the dialog. A second call
    // reuses the same dialog, which is how the reopening test gets back what Exit left.
    void Open(uint16_t port) {
        settings.profile["DRXIPAddress"] = "127.0.0.1";
        settings.profile["DRXPort"] = std::to_string(port);
        if (!dialog) {
            dialog = CSecGraph::CreateHidden();
            ASSERT_NE(dialog, nullptr);
            // A fixed date for today keeps the default end of the historical interval the same on
            // whatever day the tests run.
            dialog->SetTodaySource([] { return std::string("15MAR2026"); });
            // The selection is read at the time of the call, so a test fills it in before Open. An
            // empty book type stands for nothing selected and returns 0.
            dialog->SetSelectionSource([this](CONTRACT_SELECTION& c) {
                c = selection;
                return selection.book_type[0] ? 1 : 0;
            });
        }
        ::PostMessage(dialog->GetSafeHwnd(), WM_VIEW_REQUEST, 0, 0);
        PumpPending();
    }
    void Type(int id, const std::string& text) { dialog->SetDlgItemText(id, text.c_str()); }
    // The notification goes straight to the dialog and the button itself is not pressed. It
    // therefore arrives even when the button is disabled, and it changes neither a check mark nor
    // the focus.
    void Click(int id) {
        ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), id)));
    }
    // CB_SETCURSEL sends no notification of its own, so the change is announced by hand. Without
    // that the dialog would not learn of the new instrument and the strike field would keep its
    // old state.
    void SelectInstrument(int index) {
        ::SendDlgItemMessage(dialog->GetSafeHwnd(), CSecGraph::kInstrument, CB_SETCURSEL, index, 0);
        ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CSecGraph::kInstrument, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kInstrument)));
    }
    // The future of the test, Day 09:00-17:00.
    void TypeFuture() {
        SelectInstrument(0);
        Type(CSecGraph::kSymbol, "USDINR");
        Type(CSecGraph::kExpiry, "APR2025");
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(dialog->GetSafeHwnd(), id)) != 0; }
    int FocusId() const {
        HWND f = ::GetFocus();
        return f ? ::GetDlgCtrlID(f) : 0;
    }
    // Waits by handling messages, not by sleeping, because the dialog works on this same thread
    // and would stand still otherwise.
    bool WaitDone() {
        return PumpUntil([&] { return !dialog->IsRequestPending(); }, 10000);
    }

    CAppSession session;
    hosttest::FakeSettings settings;
    CSecGraph* dialog = nullptr;
    CONTRACT_SELECTION selection{};
};

// No request is made here, so nothing connects and port 1 is as good as another.
TEST_F(SecGraphTest, OpensWithItsDefaults) {
    Open(1);
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    char caption[32] = {};
    ::GetWindowText(dialog->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "VRANCD Charts");
    EXPECT_EQ(dialog->DataKind(), CHART_REQ_DAY);
    std::string text;
    dialog->GetDlgItemText(CSecGraph::kStart, text);
    EXPECT_EQ(text, "09:00");
    dialog->GetDlgItemText(CSecGraph::kSymbol, text);
    EXPECT_EQ(text, "SYMBOL");
    EXPECT_FALSE(Enabled(CSecGraph::kStrike));
    EXPECT_EQ(::SendDlgItemMessage(dialog->GetSafeHwnd(), CSecGraph::kInstrument, CB_GETCOUNT, 0, 0), 2);
    // Choosing the option opens the strike field, which then shows its prompt.
    SelectInstrument(1);
    EXPECT_TRUE(Enabled(CSecGraph::kStrike));
    dialog->GetDlgItemText(CSecGraph::kStrike, text);
    EXPECT_EQ(text, "STRIKE");
}

TEST_F(SecGraphTest, BlocksInPiecesAndTogetherEndWithTheLastOne) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST&) {
        // The first block in three segments, then two blocks in one write,
        // the last with no records.
        const std::vector<uint8_t> first = Block(CHART_REQ_DAY, Minutes(0, 30), {}, 0);
        // The 1024 bytes are sent as 100, 600 and 324. The first piece already holds the full
        // 58-byte header with its count, so the dialog must wait for the whole block and not just
        // for the header.
        ChartPeer::Write(s, {first.begin(), first.begin() + 100});
        // The pause makes it likely that the pieces arrive as separate reads instead of being
        // joined on the way.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ChartPeer::Write(s, {first.begin() + 100, first.begin() + 700});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ChartPeer::Write(s, {first.begin() + 700, first.end()});
        std::vector<uint8_t> two = Block(CHART_REQ_DAY, Minutes(30, 5), {}, 0);
        const std::vector<uint8_t> last = Block(CHART_REQ_DAY, {}, {}, 1);
        // Both blocks leave in one write of 2048 bytes, so the reader has to cut the second from
        // the first and not drop the rest.
        two.insert(two.end(), last.begin(), last.end());
        ChartPeer::Write(s, two);
    });
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    // The button is locked while an answer is outstanding and opened again at the end of the test,
    // once the request has ended.
    EXPECT_FALSE(Enabled(CSecGraph::kRequest));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(peer.Requests(), 1);
    EXPECT_EQ(peer.Last().type, CHART_REQ_DAY);
    EXPECT_EQ(static_cast<int32_t>(peer.Last().token), kFutureToken);  // a packed field, read by value
    // 30 records came in pieces and 5 in the joined write. The empty last block adds none but ends
    // the request.
    ASSERT_EQ(dialog->Store().Count(), 35);
    EXPECT_EQ(dialog->Store().Day()[34].time, DayTime(9, 34));
    EXPECT_DOUBLE_EQ(dialog->Store().Day()[0].lastPrice * 1e-7, 45.25);
    EXPECT_EQ(dialog->StatusText(), "");
    EXPECT_EQ(dialog->DrawnCount(), 35);
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
}

TEST_F(SecGraphTest, NoRecordsEndsTheRequest) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST& r) { ChartPeer::Write(s, Block(r.type, {}, {}, 2)); });
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    // This text comes from a server without records. The next test expects "No Records Found",
    // with other capitals, for records that lie outside the interval.
    EXPECT_EQ(dialog->StatusText(), "No records found");
    EXPECT_EQ(dialog->Store().Count(), 0);
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    EXPECT_EQ(FocusId(), CSecGraph::kInstrument);
}

// What arrives is stored first and the interval is applied when drawing. The three records from
// 09:00 to 09:02 are therefore kept although a start of 10:00 leaves none to draw.
TEST_F(SecGraphTest, RecordsOutsideTheIntervalDrawNothing) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST&) {
        ChartPeer::Write(s, Block(CHART_REQ_DAY, Minutes(0, 3), {}, 1));  // 09:00-09:02
    });
    Open(peer.Port());
    TypeFuture();
    Type(CSecGraph::kStart, "10:00");
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(dialog->Store().Count(), 3);
    EXPECT_EQ(dialog->StatusText(), "No Records Found");
}

TEST_F(SecGraphTest, NothingListeningLeavesRequestUsable) {
    // A port that was free a moment ago and is closed now.
    uint16_t port = 0;
    {
        platform::net::TcpListener l;
        ASSERT_TRUE(l.Listen("127.0.0.1", 0));
        port = l.Port();
    }
    Open(port);
    TypeFuture();
    Click(CSecGraph::kRequest);
    // A refused connect is reported later through a message, so the box is waited for instead of
    // being expected right after the click.
    ASSERT_TRUE(PumpUntil([] { return platform::MessageBoxService::Instance().Count() > 0; }, 10000));
    PumpPending();
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              std::vector<std::string>{"DRX not Running Please Start DRX"});
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    EXPECT_EQ(dialog->StatusText(), "");
}

TEST_F(SecGraphTest, AnAddressThatIsNoAddressConnectsNowhere) {
    Open(10504);
    settings.profile["DRXIPAddress"] = "localhost";
    ::PostMessage(dialog->GetSafeHwnd(), WM_VIEW_REQUEST, 0, 0);
    PumpPending();
    TypeFuture();
    Click(CSecGraph::kRequest);
    PumpPending();
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{"Cannot connect to socket"});
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    EXPECT_FALSE(dialog->IsRequestPending());
}

TEST_F(SecGraphTest, AStalledBlockLeavesTheThreadAnsweringUntilTheTimeOut) {
    platform::TestClock clock;
    // The test's clock moves only by Advance, so the time-out comes when the test wants it and not
    // after a real wait. It is a local object and must be taken out again before the test returns.
    platform::SetClock(&clock);
    std::atomic<bool> sent{false};
    ChartPeer peer([&](SOCKET s, const CHART_REQUEST&) {
        const std::vector<uint8_t> b = Block(CHART_REQ_DAY, Minutes(0, 30), {}, 1);
        // 500 of 1024 bytes include the status that says this is the last block. That must not end
        // the request while the rest of the block is missing.
        ChartPeer::Write(s, {b.begin(), b.begin() + 500});
        sent = true;
    });
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(PumpUntil([&] { return sent.load(); }, 10000));
    // The half block is read; the dialog answers a message from another thread.
    std::atomic<bool> answered{false};
    // SendMessage from another thread returns once the dialog's own thread has handled the
    // message. If that thread were blocked waiting for the missing bytes, the flag would stay
    // false.
    std::thread other([&] {
        ::SendMessage(dialog->GetSafeHwnd(), WM_NULL, 0, 0);
        answered = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return answered.load(); }, 5000));
    other.join();
    EXPECT_TRUE(dialog->IsRequestPending());
    EXPECT_EQ(dialog->StatusText(), "Processing ...");
    // Far enough ahead for the time-out to fall due. The connection must be closed with it, or the
    // late half of the block could be taken for the start of a new one.
    clock.Advance(20000);
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsRequestPending(); }, 5000));
    EXPECT_EQ(dialog->StatusText(), "Request Timed Out");
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    EXPECT_FALSE(dialog->Client().IsConnected());
    platform::SetClock(nullptr);
}

TEST_F(SecGraphTest, AServerGoneMidBlockEndsTheRequestByTheTimeOut) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    std::atomic<bool> sent{false};
    ChartPeer peer([&](SOCKET s, const CHART_REQUEST&) {
        const std::vector<uint8_t> b = Block(CHART_REQ_DAY, Minutes(0, 30), {}, 1);
        ChartPeer::Write(s, {b.begin(), b.begin() + 500});
        sock::shutdown(s, SD_BOTH);
        sent = true;
    });
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    // Waiting for the client's side as well makes sure the loss of the connection has been noticed
    // before the store is looked at.
    ASSERT_TRUE(PumpUntil([&] { return sent.load() && !dialog->Client().IsConnected(); }, 10000));
    EXPECT_EQ(dialog->Store().Count(), 0);  // half a block is no records
    // The lost connection alone does not end the request. It stays pending, and the time-out is
    // what opens the button again.
    EXPECT_TRUE(dialog->IsRequestPending());
    clock.Advance(20000);
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsRequestPending(); }, 5000));
    EXPECT_EQ(dialog->StatusText(), "Request Timed Out");
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    platform::SetClock(nullptr);
}

// Exit must end three things together: the pending state, the connection and the running time-out.
TEST_F(SecGraphTest, ClosingWithARequestOutstandingEndsIt) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    std::atomic<bool> asked{false};
    ChartPeer peer([&](SOCKET, const CHART_REQUEST&) { asked = true; });  // never answers
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(PumpUntil([&] { return asked.load(); }, 10000));
    ASSERT_TRUE(dialog->IsRequestPending());
    Click(CSecGraph::kExit);
    EXPECT_FALSE(dialog->IsRequestPending());
    EXPECT_FALSE(dialog->Client().IsConnected());
    // If the time-out were still running after Exit, this step would set it off and change the
    // status text of a closed dialog.
    clock.Advance(20000);
    PumpPending();
    EXPECT_NE(dialog->StatusText(), "Request Timed Out");
    platform::SetClock(nullptr);
}

// One dialog serves every row, so each row writes its fields again and spoils one of them. An
// empty field, a prompt left standing such as "SYMBOL", a start after the end and an unknown
// contract have separate texts, and the focus moves to the field to be corrected.
TEST_F(SecGraphTest, ChecksShowTheirTextAndFocusTheField) {
    Open(1);
    struct Case {
        int instrument;
        const char *symbol, *expiry, *strike, *start, *end, *text;
        int focus;
    } cases[] = {
        {0, "", "APR2025", "", "09:00", "17:00", "Please Enter Symbol", CSecGraph::kSymbol},
        {0, "USDINR", "", "", "09:00", "17:00", "Please Enter Expiry Date", CSecGraph::kExpiry},
        {1, "USDINR", "APR2025", "", "09:00", "17:00", "Please Enter Strike Price", CSecGraph::kStrike},
        {0, "USDINR", "APR2025", "", "", "17:00", "Please Enter Start Time/Date", CSecGraph::kStart},
        {0, "USDINR", "APR2025", "", "09:00", "", "Please Enter End Time/Date", CSecGraph::kEnd},
        {0, "USDINR", "APR2025", "", "12:00", "11:00", "Start Time should be less than End Time", CSecGraph::kStart},
        {0, "SYMBOL", "APR2025", "", "09:00", "17:00", "Enter Valid Symbol", CSecGraph::kSymbol},
        {0, "USDINR", "MMMYYYY", "", "09:00", "17:00", "Enter Valid Expiry", CSecGraph::kExpiry},
        {1, "USDINR", "APR2025", "STRIKE", "09:00", "17:00", "Enter Valid Strike Price", CSecGraph::kStrike},
        {0, "EURINR", "APR2025", "", "09:00", "17:00", "Not a valid Contract", CSecGraph::kInstrument},
    };
    for (const Case& k : cases) {
        SelectInstrument(k.instrument);
        Type(CSecGraph::kSymbol, k.symbol);
        Type(CSecGraph::kExpiry, k.expiry);
        // The strike is typed for the option alone, as its field is closed for a future.
        if (k.instrument == 1) Type(CSecGraph::kStrike, k.strike);
        Type(CSecGraph::kStart, k.start);
        Type(CSecGraph::kEnd, k.end);
        // Nothing listens for this test, so a check that let its row through would show up as a
        // pending request or as a different status text.
        Click(CSecGraph::kRequest);
        EXPECT_EQ(dialog->StatusText(), k.text);
        EXPECT_EQ(FocusId(), k.focus) << k.text;
        EXPECT_TRUE(Enabled(CSecGraph::kRequest)) << k.text;
        EXPECT_FALSE(dialog->IsRequestPending()) << k.text;
    }
}

TEST_F(SecGraphTest, HistoricalKeyAndEqualDates) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST&) {
        const HIST_ALL_VALUES h{450000000, 452500000, 460000000, 440000000,
                                CUtility::ExpiryTextToExchTime("02JAN2026"), 0, 7};
        ChartPeer::Write(s, Block(CHART_REQ_HISTORICAL, {}, {h}, 1));
    });
    Open(peer.Port());
    TypeFuture();
    // Switching to Historical sends the request by itself, without a click on Request.
    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(peer.Last().type, CHART_REQ_HISTORICAL);
    // The key names the contract as text: the instrument, the symbol filled with blanks to ten
    // characters, and APR2025 written as 042025.
    EXPECT_STREQ(peer.Last().key, "FUTCURUSDINR    042025000.0000000  00");
    ASSERT_EQ(dialog->Store().Count(), 1);
    EXPECT_EQ(dialog->Store().Historical()[0].volume, 0);
    EXPECT_DOUBLE_EQ(dialog->Store().Historical()[0].close * 1e-7, 45.25);
    // The record has a volume of 0, so its open, high and low are gaps. It still counts as drawn
    // because its close remains.
    EXPECT_EQ(dialog->DrawnCount(), 1);
    Type(CSecGraph::kStart, "10MAR2026");
    Type(CSecGraph::kEnd, "10MAR2026");
    Click(CSecGraph::kRequest);
    EXPECT_EQ(dialog->StatusText(), "Start Date should be less than End Date");
    // The equal dates were refused before anything was sent, so the count stays at the one earlier
    // request.
    EXPECT_EQ(peer.Requests(), 1);
}

// A request goes to the server only when the store cannot answer it. The 60 records cover 09:00 to
// 09:59, so an interval inside that or a new average period is drawn from what is held, and an end
// of 10:30 is not.
TEST_F(SecGraphTest, TheStoreAnswersWhatItCoversWithoutTheServer) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST&) {
        ChartPeer::Write(s, Block(CHART_REQ_DAY, Minutes(0, 30), {}, 0));
        ChartPeer::Write(s, Block(CHART_REQ_DAY, Minutes(30, 30), {}, 1));  // to 09:59
    });
    Open(peer.Port());
    TypeFuture();
    // The end is set to the last minute the peer delivers, so that the store covers the first
    // interval exactly.
    Type(CSecGraph::kEnd, "09:59");
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(dialog->DrawnCount(), 60);
    // A narrower interval inside what is held: redrawn from the store.
    Type(CSecGraph::kStart, "09:30");
    Type(CSecGraph::kEnd, "09:39");
    Click(CSecGraph::kRequest);
    EXPECT_EQ(dialog->DrawnCount(), 10);
    // Only a moving-average period changes: redrawn, not asked.
    Type(CSecGraph::kPeriod1, "14");
    Click(CSecGraph::kRequest);
    EXPECT_EQ(dialog->DrawnCount(), 10);
    // Handles what a needless request would have queued before the count is looked at.
    PumpPending();
    EXPECT_EQ(peer.Requests(), 1);
    // Past the last record: the server is asked again.
    Type(CSecGraph::kEnd, "10:30");
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(peer.Requests(), 2);
}

// Exit hides the dialog and empties its store but does not destroy it, so the window handle stays
// valid for the second half. The choices have to come back, while the dates are the defaults of
// the historical kind again.
TEST_F(SecGraphTest, ReopeningRestoresWhatExitLeft) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST& r) { ChartPeer::Write(s, Block(r.type, {}, {}, 2)); });
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(WaitDone());
    const HWND h = dialog->GetSafeHwnd();
    ::SendDlgItemMessage(h, CSecGraph::kChartType, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>("OHLC"));
    ::SendDlgItemMessage(h, CSecGraph::kUpperIndicator, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>("Slow Stochastic"));
    ::CheckDlgButton(h, CSecGraph::kVolumeBars, BST_CHECKED);
    ::CheckDlgButton(h, CSecGraph::kAverage2, BST_CHECKED);
    Type(CSecGraph::kPeriod3, "21");
    // The lists and boxes above were changed without a notification, so the dialog can learn of
    // them only from the controls themselves.
    Click(CSecGraph::kExit);
    EXPECT_FALSE(::IsWindowVisible(h));
    EXPECT_EQ(dialog->Store().Count(), 0);
    Open(peer.Port());
    EXPECT_EQ(dialog->DataKind(), CHART_REQ_HISTORICAL);
    EXPECT_EQ(::IsDlgButtonChecked(h, CSecGraph::kHistorical), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(h, CSecGraph::kVolumeBars), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(h, CSecGraph::kAverage2), static_cast<UINT>(BST_CHECKED));
    // This box was left alone, which shows that what comes back are the choices made and not
    // simply every box checked.
    EXPECT_EQ(::IsDlgButtonChecked(h, CSecGraph::kOpenInterest), static_cast<UINT>(BST_UNCHECKED));
    char text[32] = {};
    ::SendDlgItemMessage(h, CSecGraph::kChartType, CB_GETLBTEXT,
                         ::SendDlgItemMessage(h, CSecGraph::kChartType, CB_GETCURSEL, 0, 0),
                         reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "OHLC");
    ::SendDlgItemMessage(h, CSecGraph::kUpperIndicator, CB_GETLBTEXT,
                         ::SendDlgItemMessage(h, CSecGraph::kUpperIndicator, CB_GETCURSEL, 0, 0),
                         reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Slow Stochastic");
    std::string period;
    dialog->GetDlgItemText(CSecGraph::kPeriod3, period);
    EXPECT_EQ(period, "21");
    EXPECT_FALSE(Enabled(CSecGraph::kPeriod2));  // its average is on
    dialog->GetDlgItemText(CSecGraph::kStart, period);
    EXPECT_EQ(period, "29AUG2008");
    dialog->GetDlgItemText(CSecGraph::kEnd, period);
    EXPECT_EQ(period, "15MAR2026");
}

// While the default windows are not yet open, opening the dialog takes over the selected contract
// and asks for it without a click. The strike text "45.25" must lead to the contract stored with
// 452500000, as the token in the request shows.
TEST_F(SecGraphTest, BeforeTheDefaultWindowsTheSelectionIsPresetAndAsked) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST& r) { ChartPeer::Write(s, Block(r.type, {}, {}, 2)); });
    std::strcpy(selection.book_type, "N");
    std::strcpy(selection.instrument_name, "OPTCUR");
    std::strcpy(selection.symbol, "USDINR");
    std::strcpy(selection.expiry_date, "24APR2025");
    std::strcpy(selection.strike_price, "45.25");
    std::strcpy(selection.option_type, "CE");
    session.m_DefaultWindowsOpened = 0;
    Open(peer.Port());
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(peer.Requests(), 1);
    EXPECT_EQ(static_cast<int32_t>(peer.Last().token), kOptionToken);
    std::string text;
    dialog->GetDlgItemText(CSecGraph::kExpiry, text);
    // The field holds month and year, so the day of the full expiry date is dropped.
    EXPECT_EQ(text, "APR2025");
}

TEST_F(SecGraphTest, AfterTheDefaultWindowsNothingIsPreset) {
    std::strcpy(selection.book_type, "N");
    std::strcpy(selection.instrument_name, "FUTCUR");
    std::strcpy(selection.symbol, "USDINR");
    std::strcpy(selection.expiry_date, "24APR2025");
    // With the flag set the same kind of selection is ignored and the prompt stays. No request is
    // expected, so no peer is needed.
    session.m_DefaultWindowsOpened = 1;
    Open(1);
    std::string text;
    dialog->GetDlgItemText(CSecGraph::kSymbol, text);
    EXPECT_EQ(text, "SYMBOL");
    EXPECT_FALSE(dialog->IsRequestPending());
}


// ---- The drawing ------------------------------------------------------------------

// n Day records a minute from 09:00: a walking price, quantities that rise
// and fall, a rising open interest with a few zeros.
std::vector<DAY_ALL_VALUES> DayWalk(int n) {
    std::vector<DAY_ALL_VALUES> v;
    for (int i = 0; i < n; ++i) {
        // In units of 1e-7 this starts at 45.25, swings by 0.2 and climbs by 0.002 a record. The
        // price thus moves both ways within one chart, yet ends higher than it began.
        const int32_t price = 452500000 + static_cast<int32_t>(std::lround(std::sin(i / 7.0) * 2000000)) + i * 20000;
        // The zeros fall on records 5, 34, 63, 92 and so on. A walk of 120 records therefore has
        // exactly 4, the number the drawing test expects.
        const int32_t oi = i % 29 == 5 ? 0 : 150000 + 400 * i;
        v.push_back({DayTime(9 + i / 60, i % 60), price, 100 + (i * 37) % 400, price - 25000, price + 25000, oi,
                     i % 17 == 3 ? 0 : 5, 6});
    }
    return v;
}

// n trading days from 1 September 2025, one a calendar day.
std::vector<HIST_ALL_VALUES> HistDays(int n) {
    std::vector<HIST_ALL_VALUES> v;
    const int32_t first = CUtility::ExpiryTextToExchTime("01SEP2025");
    for (int i = 0; i < n; ++i) {
        const double mid = 83 + std::sin(i / 9.0) * 1.5 + i * 0.01;
        // The two cycles give candles of both colours: a record whose index is a multiple of 5
        // closes 0.4 above its open, and the others close 0.1 below it. Open and close are never
        // equal.
        const double open = mid + ((i * 7) % 5 - 2) * 0.1, close = mid - ((i * 3) % 5 - 2) * 0.1;
        const auto p = [](double x) { return static_cast<int32_t>(std::lround(x * 1e7)); };
        // High and low lie 0.3 outside the larger and the smaller of open and close, so the four
        // prices stay in order. The volume is at least 1000, which avoids the gaps that days
        // without volume get.
        v.push_back({p(open), p(close), p(std::max(open, close) + 0.3), p(std::min(open, close) - 0.3),
                     first + i * 86400, 1000 + (i * 53) % 900, 5000 + 10 * i});
    }
    return v;
}

// A peer answering every request with these records, 30 or 34 a block.
ChartPeer::Reply Serve(std::vector<DAY_ALL_VALUES> day, std::vector<HIST_ALL_VALUES> hist) {
    // The records are captured by value because the reply runs later, on the peer's thread, after
    // the arguments are gone. A kind without records is answered with nothing at all, so a test
    // supplies the kind it asks for.
    return [day, hist](SOCKET s, const CHART_REQUEST& r) {
        if (r.type == CHART_REQ_DAY) {
            for (size_t i = 0; i < day.size(); i += 30) {
                const std::vector<DAY_ALL_VALUES> part(day.begin() + i, day.begin() + std::min(day.size(), i + 30));
                // The block that reaches the end carries status 1. 120 records make four blocks,
                // and the last starts at 90, where 90 + 30 >= 120.
                ChartPeer::Write(s, Block(CHART_REQ_DAY, part, {}, i + 30 >= day.size() ? 1 : 0));
            }
        } else {
            for (size_t i = 0; i < hist.size(); i += 34) {
                const std::vector<HIST_ALL_VALUES> part(hist.begin() + i, hist.begin() + std::min(hist.size(), i + 34));
                ChartPeer::Write(s, Block(CHART_REQ_HISTORICAL, {}, part, i + 34 >= hist.size() ? 1 : 0));
            }
        }
    };
}

// These tests read the picture itself: they count pixels of a colour in a rectangle of the
// viewer's image and so check the layout as drawn, not just as reported.
class SecChartDrawTest : public SecGraphTest {
protected:
    // The exchange's clock for the points' times.
    void SetUp() override {
        // Pinned before the dialog exists and given back after it is gone, so that no chart is
        // drawn with another offset.
        platform::SetExchangeUtcOffset(19800);
        SecGraphTest::SetUp();
    }
    void TearDown() override {
        SecGraphTest::TearDown();
        platform::UseConfiguredExchangeZone();
    }
    platform::chart::ChartView* Viewer() {
        return platform::chart::ChartView::FromWindow(::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kViewer));
    }
    platform::gfx::MemorySurface& Image() {
        const platform::gfx::MemorySurface* image = Viewer()->Image();
        // EXPECT is used because an ASSERT cannot return from a function with a result. The image
        // is fetched anew for each check, so a check after a changed setting reads the current
        // picture.
        EXPECT_NE(image, nullptr);
        return *const_cast<platform::gfx::MemorySurface*>(image);
    }
    // CB_SELECTSTRING picks the first entry that begins with the text and sends no notification,
    // so the change is announced afterwards. The tests look at the new chart right after this
    // call.
    void Choose(int id, const char* text) {
        const HWND combo = ::GetDlgItem(dialog->GetSafeHwnd(), id);
        ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo));
    }
    // The mark is set first because Click only sends the notification. This sets the mark and does
    // not toggle it, so tests that clear a box do it by hand.
    void Tick(int id) {
        ::CheckDlgButton(dialog->GetSafeHwnd(), id, BST_CHECKED);
        Click(id);
    }
    // The position is counted from the viewer's own corner, the same measure as the image's
    // pixels. The messages left by the click are handled before returning.
    void ClickChart(int x, int y) {
        const HWND v = ::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kViewer);
        ::SendMessage(v, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessage(v, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PumpPending();
    }
    // As usual for a RECT, the right and bottom edges are not included: a column one pixel wide
    // runs from x to x + 1.
    int Count(RECT r, platform::chart::Colour c) { return charttest::Count(Image(), r, charttest::Rgb(c)); }
    SCROLLINFO Scroll() {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kScrollBar), SB_CTL, &info);
        return info;
    }
};

TEST_F(SecChartDrawTest, DayTradePriceWithVolumeBarsAndOpenInterest) {
    ChartPeer peer(Serve(DayWalk(120), {}));
    Open(peer.Port());
    TypeFuture();
    // The boxes are ticked before the first request, when there is nothing to draw yet. The chart
    // made from the answer must then include them.
    Tick(CSecGraph::kVolumeBars);
    Tick(CSecGraph::kOpenInterest);
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(dialog->DrawnCount(), 120);
    EXPECT_EQ(dialog->MainHeight(), 484);
    EXPECT_EQ(dialog->LeftMargin(), 92);
    EXPECT_EQ(dialog->DrawnSeries().zeroOpenInterest, 4);
    charttest::Save(Image(), "chart_day_ltp.png");
    // The main plot: 92 .. 738 across, 8 .. 492 down (no indicator).
    const RECT plot{92, 8, 738, 492};
    EXPECT_GT(Count(plot, 0x000040), 200);
    const RECT bars{plot.left, plot.bottom - 100, plot.right, plot.bottom};
    EXPECT_GT(Count(bars, 0x99FF99), 100);
    EXPECT_GT(Count(bars, 0xFF9999), 100);
    // Above them nothing of the bars' colour but the legend's swatch.
    EXPECT_EQ(Count(RECT{plot.left, plot.top + 20, plot.right, plot.bottom - 101}, 0x99FF99), 0);
    // The chart's own open-interest axis line: 38 px left of the plot, 160 rows.
    const int x = plot.left - 38;
    // The axis line is one pixel wide, so 160 rows give exactly 160 black pixels. The next check
    // leaves two rows free above it and expects none beyond them.
    EXPECT_EQ(Count(RECT{x, plot.bottom - 160, x + 1, plot.bottom}, 0x000000), 160);
    EXPECT_EQ(Count(RECT{x, plot.top, x + 1, plot.bottom - 162}, 0x000000), 0);
    // The x labels are the points' times.
    EXPECT_GT(charttest::CountOther(Image(), RECT{plot.left, plot.bottom + 2, plot.right, plot.bottom + 16},
                                    {charttest::Rgb(0xADC8FA)}), 100);
}

// The box is ticked, but each record has an open interest of 0. The margin must then stay narrow,
// as there is no axis to make room for.
TEST_F(SecChartDrawTest, DayOpenInterestOnlyWhenADrawnRecordHasOne) {
    std::vector<DAY_ALL_VALUES> day = DayWalk(40);
    for (auto& r : day) r.openInterest = 0;
    ChartPeer peer(Serve(day, {}));
    Open(peer.Port());
    TypeFuture();
    Tick(CSecGraph::kOpenInterest);
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(dialog->DrawnCount(), 40);
    EXPECT_EQ(dialog->LeftMargin(), 40);
    // With the narrow margin the axis would stand at 40 - 38 = 2, so that column is searched for
    // its black line.
    EXPECT_EQ(Count(RECT{2, 8, 3, 492}, 0x000000), 0);
}

TEST_F(SecChartDrawTest, IndicatorsShrinkTheMainPaneAndNoneDrawsAnEmptyOne) {
    ChartPeer peer(Serve(DayWalk(60), {}));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(dialog->MainHeight(), 484);
    Choose(CSecGraph::kUpperIndicator, "RSI");
    // An indicator takes 116 pixels from the main pane: 484 - 116 = 368, and a second one leaves
    // 252.
    EXPECT_EQ(dialog->MainHeight(), 368);
    Choose(CSecGraph::kLowerIndicator, "MACD");
    EXPECT_EQ(dialog->MainHeight(), 252);
    Choose(CSecGraph::kChartType, "None");
    // Chart type "None" leaves the indicators out as well, though both are still chosen, so the
    // main pane gets its full height back.
    EXPECT_EQ(dialog->MainHeight(), 484);
    charttest::Save(Image(), "chart_none.png");
    // The empty main plot: nothing but its fill inside its edge, above the notice.
    EXPECT_EQ(Count(RECT{41, 9, 737, 470}, 0xFFFFF0), 696 * 461);
    EXPECT_EQ(peer.Requests(), 1);
}

TEST_F(SecChartDrawTest, HistoricalCandlesWithBandAverageRsiAndMacd) {
    ChartPeer peer(Serve({}, HistDays(120)));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(dialog->DrawnCount(), 120);
    Choose(CSecGraph::kChartType, "CandleStick");
    Choose(CSecGraph::kPriceBand, "Bollinger Band");
    // The period is typed before the average is switched on, because ticking the box draws with
    // the period then in the field.
    Type(CSecGraph::kPeriod1, "10");
    Tick(CSecGraph::kAverage1);
    Choose(CSecGraph::kUpperIndicator, "RSI");
    Choose(CSecGraph::kLowerIndicator, "MACD");
    EXPECT_EQ(dialog->MainHeight(), 252);
    charttest::Save(Image(), "chart_hist_candles.png");
    // Upper 8 .. 124, main 124 .. 376, its date labels, lower 394 .. 510.
    EXPECT_EQ(Image().Height(), 8 + 116 + 252 + 18 + 116 + 8);
    // The main plot's edge closes 252 rows: its top row, then its bottom row
    // 251 rows lower, with the plot's fill between.
    const COLORREF edge = Image().Pixel(400, 124);
    EXPECT_EQ(Count(RECT{40, 124, 737, 125}, 0x888888), 697);  // the axis line stands on 737
    EXPECT_EQ(Count(RECT{40, 375, 737, 376}, 0x888888), 697);
    EXPECT_EQ(edge, charttest::Rgb(0x888888));
    EXPECT_GT(Count(RECT{40, 125, 738, 375}, 0xFFFFF0), 40000);
    // The strip of date labels must not carry the plot's fill. If it did, the plot would reach
    // below its own edge.
    EXPECT_EQ(Count(RECT{40, 376, 738, 394}, 0xFFFFF0), 0);
    const RECT main{40, 124, 738, 376};
    EXPECT_GT(Count(main, 0x33FF33), 100);
    EXPECT_GT(Count(main, 0xFF3333), 100);
    EXPECT_GT(Count(main, 0x663300), 50);  // the average
    EXPECT_GT(Count(main, 0x9999FF), 50);  // the band's lines
    EXPECT_GT(Count(RECT{40, 8, 738, 124}, 0x800080), 50);    // RSI
    EXPECT_GT(Count(RECT{40, 394, 738, 510}, 0x008000), 50);  // the MACD histogram
    // The histogram's colour must not show in the main plot, which proves that the indicator stays
    // inside its own pane.
    EXPECT_EQ(Count(main, 0x008000), 0);
}

TEST_F(SecChartDrawTest, HistoricalFibonacciLevelsAndOhlc) {
    ChartPeer peer(Serve({}, HistDays(90)));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(WaitDone());
    Choose(CSecGraph::kChartType, "Closing Price");
    Tick(CSecGraph::kFibonacci);
    charttest::Save(Image(), "chart_hist_fibo.png");
    // The levels of the closes drawn, from the trend's direction.
    const platform::chart::Series& close = dialog->DrawnSeries().close;
    const double high = platform::chart::Maximum(close), low = platform::chart::Minimum(close);
    const platform::chart::Series fit = close;
    // The same rule the dialog must follow: a slope of 0 counts as rising.
    const bool rising = platform::chart::Slope(fit) >= 0;
    EXPECT_EQ(dialog->TrendUp(), rising);
    // Rows of the main plot (8 .. 492) crossed by the dashed level colour.
    std::vector<int> rows;
    for (int y = 8; y < 492; ++y)
        if (Count(RECT{45, y, 737, y + 1}, 0xFA0000) > 100) rows.push_back(y);
    // The rows are indexed up to 6 below, so any other number of levels has to end the test here.
    ASSERT_EQ(rows.size(), 7u);
    // Dashed: five on, five off.
    const int dashed = Count(RECT{40, rows[3], 738, rows[3] + 1}, 0xFA0000);
    // The plot is 698 columns wide. A solid line would colour nearly all of them, while five on
    // and five off colour about 349.
    EXPECT_LT(dashed, 400);
    // Evenly placed by the ratios between the maximum's row and the minimum's.
    const double span = rows[6] - rows[0];
    EXPECT_NEAR((rows[3] - rows[0]) / span, 0.5, 0.02);
    // The ratios are symmetrical, as 1 - 0.764 is 0.236 again, so the second row from the top lies
    // at the same place in both directions. Its label would be 23.6% when rising and 76.4% when
    // falling.
    EXPECT_NEAR((rows[1] - rows[0]) / span, rising ? 0.236 : 1 - 0.764, 0.02);
    EXPECT_GT(high, low);

    Choose(CSecGraph::kChartType, "OHLC");
    ::CheckDlgButton(dialog->GetSafeHwnd(), CSecGraph::kFibonacci, BST_UNCHECKED);
    // With the mark cleared by hand, this notification must draw a chart without the levels. The
    // last check of the test looks for their colour.
    Click(CSecGraph::kFibonacci);
    charttest::Save(Image(), "chart_hist_ohlc.png");
    EXPECT_GT(Count(RECT{40, 8, 738, 492}, 0x008000) + Count(RECT{40, 8, 738, 492}, 0x800000), 300);
    EXPECT_EQ(Count(RECT{40, 8, 738, 492}, 0xFA0000), 0);
}

TEST_F(SecChartDrawTest, ZoomInShowsFewerPointsAndTheScrollBarMovesTheView) {
    ChartPeer peer(Serve(DayWalk(200), {}));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(dialog->DrawnCount(), 200);
    // With the whole interval in view there is nothing to scroll to, so the bar stays disabled
    // until the first zoom.
    EXPECT_FALSE(Enabled(CSecGraph::kScrollBar));
    Click(CSecGraph::kZoomIn);
    EXPECT_EQ(Viewer()->GetMouseUsage(), platform::chart::MouseUsage::kZoomIn);
    ClickChart(400, 200);
    // One click halves the width of the view, which leaves 100 of the 200 records.
    EXPECT_EQ(dialog->DrawnCount(), 100);
    EXPECT_TRUE(Enabled(CSecGraph::kScrollBar));
    const platform::chart::ViewPort& port = Viewer()->GetViewPort();
    SCROLLINFO info = Scroll();
    // The view port is measured in fractions of the whole, and the bar spreads them over
    // 0x1FFFFFFF steps. The page is rounded up and the position to the nearest step.
    EXPECT_EQ(info.nPage, static_cast<UINT>(std::ceil(port.Width() * 0x1FFFFFFF)));
    EXPECT_EQ(info.nPos, static_cast<int>(std::floor(port.Left() * 0x1FFFFFFF + 0.5)));
    charttest::Save(Image(), "chart_zoomed.png");
    const int64_t firstTime = dialog->DrawnSeries().times.front();

    // A line step right: a tenth of the page.
    const int before = info.nPos;
    ::SendMessage(dialog->GetSafeHwnd(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kScrollBar)));
    PumpPending();
    info = Scroll();
    EXPECT_EQ(info.nPos, before + static_cast<int>(info.nPage) / 10);
    EXPECT_EQ(dialog->DrawnCount(), 100);
    // A tenth of the 100 records in view is 10, and with a record a minute the first time moves by
    // 600 seconds.
    EXPECT_EQ(dialog->DrawnSeries().times.front() - firstTime, 10 * 60);

    // Zooming in again and again stops once fewer than 25 points show.
    for (int i = 0; i < 4 && Viewer()->GetMouseUsage() == platform::chart::MouseUsage::kZoomIn; ++i)
        ClickChart(400, 200);
    // From 100 the clicks lead to 50, then 25, then about 12. 25 itself is not below the limit, so
    // one more zoom is allowed there. The loop's own limit of four clicks ends it should the mode
    // not change.
    EXPECT_LT(dialog->DrawnCount(), 25);
    EXPECT_EQ(Viewer()->GetMouseUsage(), platform::chart::MouseUsage::kNone);
    Click(CSecGraph::kPointer);
    EXPECT_EQ(Viewer()->GetMouseUsage(), platform::chart::MouseUsage::kScrollOnDrag);
    // A broken interval stops the zoom with its message.
    Type(CSecGraph::kEnd, "17:");
    Click(CSecGraph::kZoomOut);
    EXPECT_EQ(dialog->StatusText(), "Enter Complete End Time in HH:MM format");
    EXPECT_EQ(Viewer()->GetMouseUsage(), platform::chart::MouseUsage::kNone);
    // After the broken interval the zoom mode is off and the bar is closed, so the view cannot be
    // moved until the entry is put right.
    EXPECT_FALSE(Enabled(CSecGraph::kScrollBar));
}

TEST_F(SecChartDrawTest, HoveringTheChartGivesToolTipsWithTheSymbolsDecimals) {
    ChartPeer peer(Serve(DayWalk(30), {}));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    // The hot spots are not made with the chart but on the first move of the pointer over it, so a
    // chart that is only looked at does not pay for them.
    EXPECT_FALSE(Viewer()->HasHotSpots());
    const HWND v = ::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kViewer);
    ::SendMessage(v, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    PumpPending();
    EXPECT_TRUE(Viewer()->HasHotSpots());
    // Made once: a setting change draws a fresh chart, the next move makes them again.
    Tick(CSecGraph::kVolumeBars);
    // The hot spots belong to the chart that was replaced and must go with it, or tips would
    // answer for the old picture.
    EXPECT_FALSE(Viewer()->HasHotSpots());
}


TEST_F(SecChartDrawTest, DraggingTheThumbMovesTheViewByTheWholeTrackPosition) {
    ChartPeer peer(Serve(DayWalk(200), {}));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    Click(CSecGraph::kZoomIn);
    // The plot runs from 40 to 738, so its middle is 40 + 349 = 389. Zooming there by half leaves
    // a quarter of the day free on each side.
    ClickChart(389, 200);  // the middle half of the day
    ASSERT_NEAR(Viewer()->GetViewPort().Left(), 0.25, 0.01);
    const int64_t before = dialog->DrawnSeries().times.front();
    const HWND bar = ::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kScrollBar);
    RECT r{};
    ::GetClientRect(bar, &r);
    // The thumb covers the middle half of its track, so the middle of the bar is on it and the
    // press starts a drag, not a page step.
    const int y = r.bottom / 2, x = r.right / 2;
    ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + r.right / 8, y));
    ::SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(x + r.right / 8, y));
    PumpPending();
    // An eighth of the bar to the right: the view follows, it does not jump
    // to the start (the message's 16-bit position of a 29-bit range).
    EXPECT_GT(Viewer()->GetViewPort().Left(), 0.32);
    // The view starts at 0.25 and should gain about an eighth. Even the lower limit of 0.32 is 14
    // of the 200 records further on, more than the ten minutes asked for here.
    EXPECT_GT(dialog->DrawnSeries().times.front(), before + 10 * 60);
    EXPECT_EQ(dialog->DrawnCount(), 100);
}

TEST_F(SecChartDrawTest, TheOpenInterestAxisLineEndsAtTheMainPlotUnderAnUpperIndicator) {
    ChartPeer peer(Serve(DayWalk(60), {}));
    Open(peer.Port());
    TypeFuture();
    Tick(CSecGraph::kOpenInterest);
    Choose(CSecGraph::kUpperIndicator, "RSI");
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(dialog->MainHeight(), 368);
    // RSI 8 .. 124 with its time labels, the main plot 142 .. 510.
    const int x = 92 - 38;
    // The main plot starts lower than in the chart without indicators and ends at 142 + 368 = 510.
    // The axis must follow it there, with no black in its column above its 160 rows or below the
    // plot.
    EXPECT_EQ(Count(RECT{x, 510 - 160, x + 1, 510}, 0x000000), 160);
    EXPECT_EQ(Count(RECT{x, 8, x + 1, 510 - 162}, 0x000000), 0);
    EXPECT_EQ(Count(RECT{x, 510, x + 1, Image().Height()}, 0x000000), 0);
}

TEST_F(SecChartDrawTest, AnAverageOfAPeriodThatIsNoNumberIsNotDrawn) {
    ChartPeer peer(Serve(DayWalk(60), {}));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    // The second character is the letter O and not a zero. The box can still be ticked, but no
    // average may appear.
    Type(CSecGraph::kPeriod1, "1O");
    Tick(CSecGraph::kAverage1);
    EXPECT_EQ(Count(RECT{40, 8, 738, 492}, 0x663300), 0);
    ::CheckDlgButton(dialog->GetSafeHwnd(), CSecGraph::kAverage1, BST_UNCHECKED);
    // The average is switched off before its period is changed, since the period's field is closed
    // while the average is on. The same steps with "10" then have to draw it, which shows that the
    // text was the reason.
    Click(CSecGraph::kAverage1);
    Type(CSecGraph::kPeriod1, "10");
    Tick(CSecGraph::kAverage1);
    EXPECT_GT(Count(RECT{40, 8, 738, 492}, 0x663300), 100);
}


TEST_F(SecChartDrawTest, TheLastDayExchangeTimesHoldDrawsToItsEndTime) {
    // The day whose 17:00 lies past what 32 bits of exchange time hold.
    const int32_t midnight = 2147472000;
    std::vector<DAY_ALL_VALUES> day;
    // A signed 32-bit number ends at 2147483647, 11647 seconds after this midnight. Records at 0,
    // 1, 2 and 3 hours, up to 10800 seconds, still fit and a fifth would not.
    for (int h = 0; h < 4; ++h) day.push_back({midnight + h * 3600, 452500000 + h * 10000, 10, 0, 0, 100, 5, 5});
    ChartPeer peer(Serve(day, {}));
    Open(peer.Port());
    TypeFuture();
    // The end keeps its default of 17:00, which is 61200 seconds after midnight and beyond 32
    // bits. A bound that wrapped round to a negative number would shut out the four records.
    Type(CSecGraph::kStart, "00:00");
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(dialog->DrawnCount(), 4);
    EXPECT_EQ(dialog->StatusText(), "");
}


TEST_F(SecChartDrawTest, InverseClosesAreDrawnAndTippedWithSevenDecimals) {
    platform::TestClock clock;
    // With the clock held still, the tip's delay passes only when the test advances it.
    platform::SetClock(&clock);
    std::vector<HIST_ALL_VALUES> hist = HistDays(40);
    hist[20].close = 0;  // no inverse: a gap, not a division by zero
    ChartPeer peer(Serve({}, hist));
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(WaitDone());
    Choose(CSecGraph::kChartType, "Inverse Closing Price");
    const platform::chart::Series& inverse = dialog->DrawnSeries().inverseClose;
    // The record without an inverse keeps its place as a gap, so the series still has 40 entries
    // and index 20 is still that day.
    ASSERT_EQ(inverse.size(), 40u);
    EXPECT_FALSE(platform::chart::HasValue(inverse[20]));
    // The pointer on the line: the first move makes the tips, the next shows one.
    // Point 15's column of the plot from 40 to 738.
    const int column = 40 + static_cast<int>(std::floor(15.5 * 698.0 / 40));
    POINT at{-1, -1};
    for (int y = 10; y < 490 && at.x < 0; ++y)
        if (Image().Pixel(column, y) == charttest::Rgb(0x000040)) at = POINT{column, y};
    // Without a pixel of the line's colour in this column the pointer would have nowhere to go.
    ASSERT_GE(at.x, 0);
    RECT v{};
    ::GetWindowRect(::GetDlgItem(dialog->GetSafeHwnd(), CSecGraph::kViewer), &v);
    // Injected moves are in screen coordinates, so the viewer's corner is added to the position
    // found in the picture.
    platform::display::InjectMouseMove(v.left + at.x, v.top + at.y);
    PumpPending();
    ASSERT_TRUE(Viewer()->HasHotSpots());
    // One pixel further on is a new move over the same line. The first one went into making the
    // hot spots.
    platform::display::InjectMouseMove(v.left + at.x + 1, v.top + at.y);
    PumpPending();
    clock.Advance(600);
    PumpPending();
    const std::string tip = testsupport::WindowText(Viewer()->ToolTipWindow());
    EXPECT_EQ(tip.rfind("USDINR - ", 0), 0u) << tip;
    const size_t dot = tip.rfind("0.");
    ASSERT_NE(dot, std::string::npos) << tip;
    // The value is near 1 / 83 = 0.012, so the last "0." in the tip starts it. What follows those
    // two characters must be the seven decimals, more than the contract's own precision of 4.
    EXPECT_EQ(tip.size() - dot - 2, 7u) << tip;
    platform::SetClock(nullptr);
}

}  // namespace
