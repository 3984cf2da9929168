// The security chart dialog on the headless display against a chart data
// server played in the test (a listener on a free port of 127.0.0.1 on its
// own thread): requests, blocks in pieces and together, the end of data, no
// records, a refused connect, a stalled block and the time-out, the checks
// with their focus, answers from the store, kept settings and the preset.
#include <gtest/gtest.h>

#include <atomic>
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
#include "localdb/tests/FamilyTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/net/TcpListener.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace {

using testsupport::PumpPending;
using testsupport::PumpUntil;

constexpr int32_t kFutureToken = 40001;
constexpr int32_t kOptionToken = 40002;

// Exchange time of a minute of the test day (24 April 2025).
int32_t DayTime(int hour, int minute) {
    return CUtility::ExpiryTextToExchTime("24APR2025") - CUtility::kExpiryTimeOfDay + hour * 3600 + minute * 60;
}

std::vector<uint8_t> Block(int16_t type, const std::vector<DAY_ALL_VALUES>& day,
                           const std::vector<HIST_ALL_VALUES>& hist, uint8_t status) {
    std::vector<uint8_t> b(1024, 0);
    std::memcpy(b.data(), &type, 2);
    const int16_t count = static_cast<int16_t>(type == CHART_REQ_DAY ? day.size() : hist.size());
    std::memcpy(b.data() + 6, &count, 2);
    b[11] = status;
    if (type == CHART_REQ_DAY && !day.empty()) std::memcpy(b.data() + 58, day.data(), day.size() * sizeof day[0]);
    if (type == CHART_REQ_HISTORICAL && !hist.empty())
        std::memcpy(b.data() + 58, hist.data(), hist.size() * sizeof hist[0]);
    return b;
}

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
    explicit ChartPeer(Reply r) : reply_(std::move(r)) {
        EXPECT_TRUE(listener_.Listen("127.0.0.1", 0));
        thread_ = std::thread([this] { Run(); });
    }
    ~ChartPeer() {
        stop_ = true;
        thread_.join();
    }
    uint16_t Port() const { return listener_.Port(); }
    int Requests() const { return requests_.load(); }
    CHART_REQUEST Last() {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_;
    }
    static void Write(SOCKET s, const std::vector<uint8_t>& bytes) {
        sock::send(s, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    }

private:
    void Run() {
        SOCKET s = INVALID_SOCKET;
        while (!stop_ && s == INVALID_SOCKET) s = listener_.Accept(20);
        std::vector<uint8_t> pending;
        while (!stop_ && s != INVALID_SOCKET) {
            if (sock::WaitReadable(s, 20) != 1) continue;
            char buf[256];
            const int got = sock::recv(s, buf, sizeof buf, 0);
            if (got <= 0) break;
            pending.insert(pending.end(), buf, buf + got);
            while (pending.size() >= sizeof(CHART_REQUEST)) {
                CHART_REQUEST r;
                std::memcpy(&r, pending.data(), sizeof r);
                pending.erase(pending.begin(), pending.begin() + sizeof r);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    last_ = r;
                }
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

class SecGraphTest : public familytest::FamilyTest {
public:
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
        StoreInstrument("FUTCUR", 301);
        StoreInstrument("OPTCUR", 1301);
        AddContract("FUTCUR", "USDINR", -1, "", kFutureToken);
        AddContract("OPTCUR", "USDINR", 452500000, "CE", kOptionToken);
        platform::MessageBoxService::Instance().Clear();
    }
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
    void Open(uint16_t port) {
        settings.profile["DRXIPAddress"] = "127.0.0.1";
        settings.profile["DRXPort"] = std::to_string(port);
        if (!dialog) {
            dialog = CSecGraph::CreateHidden();
            ASSERT_NE(dialog, nullptr);
            dialog->SetTodaySource([] { return std::string("15MAR2026"); });
            dialog->SetSelectionSource([this](CONTRACT_SELECTION& c) {
                c = selection;
                return selection.book_type[0] ? 1 : 0;
            });
        }
        ::PostMessage(dialog->GetSafeHwnd(), WM_VIEW_REQUEST, 0, 0);
        PumpPending();
    }
    void Type(int id, const std::string& text) { dialog->SetDlgItemText(id, text.c_str()); }
    void Click(int id) {
        ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), id)));
    }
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
    bool WaitDone() {
        return PumpUntil([&] { return !dialog->IsRequestPending(); }, 10000);
    }

    CAppSession session;
    hosttest::FakeSettings settings;
    CSecGraph* dialog = nullptr;
    CONTRACT_SELECTION selection{};
};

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
        ChartPeer::Write(s, {first.begin(), first.begin() + 100});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ChartPeer::Write(s, {first.begin() + 100, first.begin() + 700});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ChartPeer::Write(s, {first.begin() + 700, first.end()});
        std::vector<uint8_t> two = Block(CHART_REQ_DAY, Minutes(30, 5), {}, 0);
        const std::vector<uint8_t> last = Block(CHART_REQ_DAY, {}, {}, 1);
        two.insert(two.end(), last.begin(), last.end());
        ChartPeer::Write(s, two);
    });
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    EXPECT_FALSE(Enabled(CSecGraph::kRequest));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(peer.Requests(), 1);
    EXPECT_EQ(peer.Last().type, CHART_REQ_DAY);
    EXPECT_EQ(static_cast<int32_t>(peer.Last().token), kFutureToken);  // a packed field, read by value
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
    EXPECT_EQ(dialog->StatusText(), "No records found");
    EXPECT_EQ(dialog->Store().Count(), 0);
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    EXPECT_EQ(FocusId(), CSecGraph::kInstrument);
}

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
    platform::SetClock(&clock);
    std::atomic<bool> sent{false};
    ChartPeer peer([&](SOCKET s, const CHART_REQUEST&) {
        const std::vector<uint8_t> b = Block(CHART_REQ_DAY, Minutes(0, 30), {}, 1);
        ChartPeer::Write(s, {b.begin(), b.begin() + 500});
        sent = true;
    });
    Open(peer.Port());
    TypeFuture();
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(PumpUntil([&] { return sent.load(); }, 10000));
    // The half block is read; the dialog answers a message from another thread.
    std::atomic<bool> answered{false};
    std::thread other([&] {
        ::SendMessage(dialog->GetSafeHwnd(), WM_NULL, 0, 0);
        answered = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return answered.load(); }, 5000));
    other.join();
    EXPECT_TRUE(dialog->IsRequestPending());
    EXPECT_EQ(dialog->StatusText(), "Processing ...");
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
    ASSERT_TRUE(PumpUntil([&] { return sent.load() && !dialog->Client().IsConnected(); }, 10000));
    EXPECT_EQ(dialog->Store().Count(), 0);  // half a block is no records
    EXPECT_TRUE(dialog->IsRequestPending());
    clock.Advance(20000);
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsRequestPending(); }, 5000));
    EXPECT_EQ(dialog->StatusText(), "Request Timed Out");
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    platform::SetClock(nullptr);
}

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
    clock.Advance(20000);
    PumpPending();
    EXPECT_NE(dialog->StatusText(), "Request Timed Out");
    platform::SetClock(nullptr);
}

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
        if (k.instrument == 1) Type(CSecGraph::kStrike, k.strike);
        Type(CSecGraph::kStart, k.start);
        Type(CSecGraph::kEnd, k.end);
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
    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(peer.Last().type, CHART_REQ_HISTORICAL);
    EXPECT_STREQ(peer.Last().key, "FUTCURUSDINR    042025000.0000000  00");
    ASSERT_EQ(dialog->Store().Count(), 1);
    EXPECT_EQ(dialog->Store().Historical()[0].volume, 0);
    EXPECT_DOUBLE_EQ(dialog->Store().Historical()[0].close * 1e-7, 45.25);
    EXPECT_EQ(dialog->DrawnCount(), 1);
    Type(CSecGraph::kStart, "10MAR2026");
    Type(CSecGraph::kEnd, "10MAR2026");
    Click(CSecGraph::kRequest);
    EXPECT_EQ(dialog->StatusText(), "Start Date should be less than End Date");
    EXPECT_EQ(peer.Requests(), 1);
}

TEST_F(SecGraphTest, TheStoreAnswersWhatItCoversWithoutTheServer) {
    ChartPeer peer([](SOCKET s, const CHART_REQUEST&) {
        ChartPeer::Write(s, Block(CHART_REQ_DAY, Minutes(0, 30), {}, 0));
        ChartPeer::Write(s, Block(CHART_REQ_DAY, Minutes(30, 30), {}, 1));  // to 09:59
    });
    Open(peer.Port());
    TypeFuture();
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
    PumpPending();
    EXPECT_EQ(peer.Requests(), 1);
    // Past the last record: the server is asked again.
    Type(CSecGraph::kEnd, "10:30");
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(peer.Requests(), 2);
}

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
    Click(CSecGraph::kExit);
    EXPECT_FALSE(::IsWindowVisible(h));
    EXPECT_EQ(dialog->Store().Count(), 0);
    Open(peer.Port());
    EXPECT_EQ(dialog->DataKind(), CHART_REQ_HISTORICAL);
    EXPECT_EQ(::IsDlgButtonChecked(h, CSecGraph::kHistorical), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(h, CSecGraph::kVolumeBars), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(h, CSecGraph::kAverage2), static_cast<UINT>(BST_CHECKED));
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
    EXPECT_EQ(text, "APR2025");
}

TEST_F(SecGraphTest, AfterTheDefaultWindowsNothingIsPreset) {
    std::strcpy(selection.book_type, "N");
    std::strcpy(selection.instrument_name, "FUTCUR");
    std::strcpy(selection.symbol, "USDINR");
    std::strcpy(selection.expiry_date, "24APR2025");
    session.m_DefaultWindowsOpened = 1;
    Open(1);
    std::string text;
    dialog->GetDlgItemText(CSecGraph::kSymbol, text);
    EXPECT_EQ(text, "SYMBOL");
    EXPECT_FALSE(dialog->IsRequestPending());
}

}  // namespace
