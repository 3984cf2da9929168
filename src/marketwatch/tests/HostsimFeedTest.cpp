// The decoder side against the host simulator's broadcast feed, each part on
// a thread of its own as in the program: the real broadcast and interactive
// windows on a connection thread, the relay and the decoder on theirs, the
// definitions store on the database thread, and two market watches on the
// test's (the main) thread that subscribed by the real messages and get rows
// carrying the simulator's values.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "HostTestSupport.h"
#include "host/CBroadcast.h"
#include "host/CInteractive.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "test-support/MessageThread.h"
#include "test-support/TempFolder.h"

namespace mwtest {
namespace {

// Tokens of the simulator's generated market: asset 1 (USDINR), its futures
// 1001 to 1003 and the spread 1001/1002.
constexpr int32_t kAsset = 1, kNear = 1001, kNext = 1002;

// Later messages and records overwrite earlier ones, so the result is the price of the token's
// last 7208 record in arrival order. It is 0 if no record of the token came, so a test has to
// expect a price other than 0 to prove that one arrived.
int32_t LastOf(const FakeWatch& w, int32_t token) {
    int32_t last = 0;
    for (const Got& g : w.got) {
        if (g.Code() != 7208) continue;
        const int n = Host16(g.packet, 40);
        // The count in the packet is not enough to go by: record r is read only if its end, 42 +
        // (r + 1) * 214, lies inside the packet. With 256 bytes and a count of 2, record 0 ends at
        // 256 and is read, while record 1 would end at 470 and stops the loop.
        for (int r = 0; r < n && 42 + (r + 1) * 214 <= static_cast<int>(g.packet.size()); ++r)
            if (Host32(g.packet, 42 + r * 214) == token) last = Host32(g.packet, 42 + r * 214 + 12);
    }
    return last;
}


// Fixture that builds each window on the thread that is to serve it, since a window's messages are
// dispatched on the thread that created it. The test's own thread keeps the watches and the main
// frame, so it has to pump messages before a watch can show anything.
class HostsimFeedTest : public familytest::FamilyTest {
protected:
    // The order matters: the simulator starts first because its port goes into the settings, the
    // settings are in place before the connection windows are made, and the broadcast window comes
    // last, when the relay, the decoder and the store are already registered to take its data.
    void SetUp() override {
        FamilyTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked for here.
        if (HasFatalFailure()) return;
        const int port = hosttest::FreeUdpPort();
        const std::string group = "239.255.42.31";
        // The same group and port go to the simulator here and into the session's settings below;
        // if the two differ, no broadcast arrives.
        sim = std::make_unique<hosttest::HostSim>("broadcast = " + group + ":" + std::to_string(port) +
                                                  "\nbroadcast_interface = 127.0.0.1\nbroadcast_stream_id = 1\n"
                                                  "broadcast_rate = 0\nassume_logon = 1001\n");
        // A failure here skips the test body but still runs TearDown, which is why that checks the
        // window, the decoder and the handles before it uses them.
        ASSERT_TRUE(sim->Running());
        settings.profile["SecondaryMarketProtocol"] = "UDP";
        settings.profile["SecondaryMarketAddressUDP"] = group;
        settings.profile["SecondaryMarketCallDataUDP"] = std::to_string(port);
        settings.profile["LocalIPAddress"] = "127.0.0.1";
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        settings.values["Interactive TCP Port"] = std::to_string(sim->Port());
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.m_pDatabase = &db_;
        session.SetCurrentMarket(1);
        session.SetBroadcastMarketId(1, 1);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        session.g_WindowList.Register(kKindVRANMain, &mainFrame, GetCurrentThreadId());
        session.SetMainFrame(&mainFrame);
        CMarketSession& cd = session.GetMarketSession(1);
        // The same user number as the simulator's assume_logon.
        cd.m_LogonUserId = cd.m_UserId = 1001;

        // Thread 5: the relay and the decoder, with the database open there.
        threadFive.Run([this] {
            OpenHere();
            relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.RegisterWindow(kKindUIHelperThdHdlr, &relay, GetCurrentThreadId(), 0);
            decoder = std::make_unique<CMktWatchThrdHndlr>(session, &db_);
            decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), GetCurrentThreadId(), 0);
        });
        // Thread 4: the definitions store.
        threadFour.Run([this] {
            OpenHere();
            storeWnd.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.RegisterWindow(kKindMktWatchDBHandler, &storeWnd, GetCurrentThreadId(), 0);
        });
        connections.Run([this] {
            window = std::make_unique<CBroadcast>(1, &session, BROADCAST_STREAMS{1, 1, 0});
            window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Broadcast", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        });
        ASSERT_TRUE(decoder && window);
    }
    // DestroyWindow works only on the thread that created the window, so each part is taken down
    // inside a Run on its own thread.
    void TearDown() override {
        // The sources first, then what they feed, each on its own thread.
        connections.Run([this] {
            if (interactive) {
                // The session lets go of the window before it is destroyed, so it is not left with
                // a pointer to a deleted object.
                session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
                interactive->DestroyWindow();
                interactive.reset();
            }
            if (window) window->DestroyWindow();
            window.reset();
            testsupport::PumpPending();
        });
        // What the sources had already sent on is worked off first, then the results this has
        // posted to the watches on this thread.
        threadFive.Drain();
        threadFour.Drain();
        testsupport::PumpPending();
        for (auto& w : watches) w->ReleaseHeld();
        // Freeing held results can make a watch ask the decoder for what waits, so the decoder's
        // thread is drained a second time.
        threadFive.Drain();
        for (auto& w : watches) session.g_WindowList.Unregister(kKindMarketWatch, w.get());
        threadFive.Run([this] {
            testsupport::PumpPending();
            session.g_WindowList.Unregister(kKindUIHelperThdHdlr, &relay);
            session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, decoder.get());
            if (relay.GetSafeHwnd()) relay.DestroyWindow();
            if (decoder) decoder->DestroyWindow();
            decoder.reset();
            CloseHere();
        });
        threadFour.Run([this] {
            testsupport::PumpPending();
            session.g_WindowList.Unregister(kKindMktWatchDBHandler, &storeWnd);
            if (storeWnd.GetSafeHwnd()) storeWnd.DestroyWindow();
            CloseHere();
        });
        // Messages still queued for the watches are dispatched while the watch objects exist; only
        // then are they deleted.
        testsupport::PumpPending();
        watches.clear();
        session.g_WindowList.Unregister(kKindVRANMain, &mainFrame);
        // Settings and services are members of this fixture, so the global pointers to them must
        // not outlast it.
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        FamilyTest::TearDown();
    }
    // The calling thread's own database contexts.
    void OpenHere() {
        // The second database is opened only if the first one was; opened is true only when both
        // are.
        opened = db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) == 0 &&
                 db_.OpenDatabase(0, familytest::UserDbName().c_str(), "s", 1, nullptr) == 0;
        EXPECT_TRUE(opened);
    }
    void CloseHere() {
        // A context without a task is passed over, so this also works after OpenHere failed
        // halfway.
        for (int16_t m : {int16_t(-1), int16_t(1)})
            if (db_.GetDbContext(m)->task) db_.CloseDatabase(m, nullptr);
    }

    // The watches are held by pointer, so a returned reference stays valid when a later call makes
    // the vector grow.
    FakeWatch& AddWatch(int number) {
        watches.push_back(std::make_unique<FakeWatch>(number));
        session.RegisterWindow(kKindMarketWatch, watches.back().get(), ::GetCurrentThreadId(), 1);
        return *watches.back();
    }
    // As a market watch subscribes: a message the decoder's thread answers.
    void Subscribe(int32_t token, int slot) {
        auto* r = new MW_TOKEN_SUBSCRIPTION;
        r->market_type = 1;
        r->slot = slot;
        r->mw_mark = 1;
        std::memcpy(r->instrument, "FUTCUR", 6);
        // SendMessage to another thread's window returns only once the handler there has run, so
        // the subscription has been handled before the test lets the simulator send anything.
        decoder->SendMessage(WM_MW_SUBSCRIBE, static_cast<WPARAM>(token), reinterpret_cast<LPARAM>(r));
    }
    // A pooled request posted to the decoder and taken on its thread.
    void PostPooled(UINT message, WORD low, const void* data, size_t length) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(decoder->GetSafeHwnd(), message, low, data, length));
        // Posting returns at once. Without the drain, a broadcast emitted next could be decoded
        // before the request was taken.
        threadFive.Drain();
    }
    // The assertion leaves only this helper: after a refused command the test goes on, already
    // marked as failed.
    void Sim(const std::string& command) { ASSERT_EQ(sim->Command(command).substr(0, 2), "ok") << command; }
    bool OiOf(int32_t token, ldb_oi_info& out) { return db_.GetOIInfo(token, &out) == 0; }
    // The lookup runs on the decoder's thread, so it does not race with the decoding there. It
    // relies on Run returning only when the lambda is done, as last is read right after. A result
    // of -1 means there is no such subscription.
    int32_t StoredLastPrice(int32_t token) {
        int32_t last = -1;
        threadFive.Run([&] {
            if (const MW_TOKEN_SUBSCRIPTION* e = decoder->FindSubscription(token, 1)) last = e->last_price;
        });
        return last;
    }

    // The store's window: its broadcasts go to the store object.
    class StoreWnd : public CWnd {
    public:
        explicit StoreWnd(CMktWatchDBHandler& s) : store(s) {}
        CMktWatchDBHandler& store;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_HOST_DATA) return store.OnBcastData(wParam, lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };

    // Members are destroyed in reverse order: the threads, declared last, go first, and the
    // session goes after the relay, decoder and store that refer to it.
    CAppSession session;
    std::unique_ptr<hosttest::HostSim> sim;
    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    hosttest::RecordingWnd mainFrame;
    CUIHelperThdHdlr relay{session};
    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    CMktWatchDBHandler store{session};
    StoreWnd storeWnd{store};
    std::unique_ptr<CBroadcast> window;
    std::unique_ptr<CInteractive> interactive;
    std::vector<std::unique_ptr<FakeWatch>> watches;
    bool opened = false;
    testsupport::MessageThread connections, threadFour, threadFive;
};

TEST_F(HostsimFeedTest, EveryCodesRowsCarryTheSimulatorsValues) {
    FakeWatch& one = AddWatch(1);
    FakeWatch& two = AddWatch(2);
    Subscribe(kNear, 1);
    Subscribe(kNext, 2);
    int32_t legs[2] = {kNear, kNext};
    PostPooled(WM_MW_SPREAD_SUBSCRIBE, 2, legs, sizeof legs);
    int32_t hold[3] = {1, 0, kAsset};
    PostPooled(WM_MW_ASSET_SUBSCRIBE, 0, hold, sizeof hold);

    Sim("price 1001 84.1000 bid=84.0975 ask=84.1025 bidqty=5 askqty=7 hold");
    Sim("price 1002 84.3500 hold");
    Sim("emit 7208 tokens=1001,1002");
    // The two windows get separate messages, so both are waited for. On a timeout the simulator's
    // log is printed.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return one.Count(WM_HOST_DATA) >= 1 && two.Count(WM_HOST_DATA) >= 1; }))
        << sim->Log();
    // Prices arrive as whole numbers with seven decimal places: 84.1000 becomes 841000000.
    EXPECT_EQ(LastOf(one, kNear), 841000000);
    EXPECT_EQ(LastOf(two, kNext), 843500000);
    const Got& g = two.got.back();
    ASSERT_FALSE(g.spreads.empty());
    // The spread is the second leg less the first: 2500000, which is 0.2500.
    EXPECT_EQ(g.spreads.back().price_difference, 843500000 - 841000000);
    EXPECT_EQ(StoredLastPrice(kNear), 841000000);

    // The asset's price and relayed quotes to its holder only.
    Sim("emit 7213 asset=1");
    Sim("emit 7214 asset=1");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return one.Count(WM_MW_RESULT_7213) == 1 && one.Count(WM_MW_RAW_BCAST) == 1; }))
        << sim->Log();
    EXPECT_EQ(two.Count(WM_MW_RESULT_7213), 0u);

    // Statistics and open interest reach the watches and the open-interest records.
    const size_t before = one.Count(WM_HOST_DATA);
    ldb_security_info contract{};
    contract.token = kNear;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, contract), 0);  // 7201 rows need the contract record
    Sim("emit 7202 tokens=1001");
    Sim("emit 7201 tokens=1001");
    Sim("emit 7130 asset=1");
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        ldb_oi_info r{};
        return one.Count(WM_HOST_DATA) >= before + 2 && OiOf(kNear, r) && OiOf(kAsset, r);
    })) << sim->Log();
    ldb_oi_info near{};
    ASSERT_TRUE(OiOf(kNear, near));
    EXPECT_GT(near.open_interest, 0);
    bool statsRow = false, tickerOi = false;
    // All messages are searched, not just the last, so the check does not depend on which of the
    // two codes came first.
    for (const Got& r : one.got) {
        if (r.Code() == 7201)
            for (const CMWThrdHndResult& row : r.results) statsRow = statsRow || row.token == kNear;
        if (r.Code() == 7202 && Host16(r.packet, 40) == 1)
            tickerOi = Host32(r.packet, 42) == kNear && Host32(r.packet, 42 + 14) == near.open_interest;
    }
    EXPECT_TRUE(statsRow);
    EXPECT_TRUE(tickerOi);
}

// The simulator sends a 7208 whose count does not match its records; the watch must still get the
// one real record, with one row and the right price.
TEST_F(HostsimFeedTest, ALyingRecordCountIsReadSafely) {
    FakeWatch& one = AddWatch(1);
    Subscribe(kNear, 1);
    Sim("price 1001 84.2000 hold");
    Sim("fault record-count 7208");
    Sim("emit 7208 tokens=1001");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return one.Count(WM_HOST_DATA) >= 1; })) << sim->Log();
    const Got& g = one.got.back();
    EXPECT_EQ(Host16(g.packet, 40), 1);  // cut to the record that came
    ASSERT_EQ(g.results.size(), 1u);
    EXPECT_EQ(LastOf(one, kNear), 842000000);
}

// Neither window subscribes to anything here, yet both must get the reply to the one request.
TEST_F(HostsimFeedTest, AQuoteRequestsReplyReachesTheWatchesAndTheWatchRecord) {
    FakeWatch& one = AddWatch(1);
    FakeWatch& two = AddWatch(2);
    ASSERT_GT(db_.AddWatchRecordPlaceholders(2, 1), 0);  // the free records a reply rewrites
    connections.Run([this] {
        interactive = std::make_unique<CInteractive>(1, &session, 0);
        interactive->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr);
        session.SetConnectionWindow(kConnInteractiveCD, interactive.get(), GetCurrentThreadId());
    });
    Sim("price 1001 84.3000 bid=84.2975 ask=84.3025 bidqty=3 askqty=4 hold");
    // The 46 bytes are the 40 of the header and the 6 of the body copied in behind it; the same
    // length goes in the high word of the posted message.
    std::vector<uint8_t> request = hosttest::MachineMessage(1130, 46);
    const uint8_t body[6] = {0, 0, 0x03, 0xE9, 0, 1};  // token 1001, row type 1, big-endian
    std::memcpy(request.data() + 40, body, sizeof body);
    interactive->PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, 46), hosttest::PooledCopy(request));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return one.Count(WM_HOST_DATA) >= 1 && two.Count(WM_HOST_DATA) >= 1; }))
        << sim->Log();
    EXPECT_EQ(one.got.back().Code(), 1131);
    EXPECT_TRUE(one.got.back().hasResults);
    ldb_watch_record w{};
    // The record is not written on this thread, so the reply's arrival at the windows does not
    // prove it is there yet, and it is waited for separately.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return db_.GetWatchRecord(kNear, 1, 0, &w, 1) == 0; })) << sim->Log();
    // The array starts at offset 48 with four bytes to an entry, so entry 4 is at 48 + 4 * 4 = 64
    // and entry 1 at 52.
    EXPECT_EQ(w.row_numbers_48[4], 843000000);  // the last price at 64
    EXPECT_EQ(w.row_numbers_48[1], 842975000);  // the best buy at 52
}

}  // namespace
}  // namespace mwtest
