// Which windows the decoder serves for each code, what the rows carry, and
// what it makes of packets whose counts lie.
#include <atomic>
#include <thread>

#include "marketwatch/CUIHelperThdHdlr.h"
#include "marketwatch/tests/MwTestSupport.h"

namespace mwtest {
namespace {

TEST_F(DecoderTest, A7208ReachesOnlyTheWatchesHoldingOneOfItsTokensAndSpreadRowsReachAll) {
    FakeWatch& one = AddWatch(1);
    FakeWatch& two = AddWatch(2);
    FakeWatch& three = AddWatch(3);
    Subscribe(5001, 1);
    Subscribe(5002, 2);
    Subscribe(5002, 1);
    int32_t legs[2] = {5001, 5002};
    SendPooled(WM_MW_SPREAD_SUBSCRIBE, 3, legs, sizeof legs);

    Broadcast(Make7208FO({{5001, 1, 10, 1000000, 3, 990000, 4, 1010000, 800000},
                          {5002, 2, 20, 1200000, 5, 1190000, 6, 1210000, 0}}));

    ASSERT_EQ(one.Count(WM_HOST_DATA), 1u);  // once, though it holds both tokens
    ASSERT_EQ(two.Count(WM_HOST_DATA), 1u);
    ASSERT_EQ(three.Count(WM_HOST_DATA), 1u);
    const Got& g = one.got[0];
    ASSERT_TRUE(g.hasResults);
    ASSERT_EQ(g.results.size(), 2u);
    EXPECT_EQ(g.results[0].token, 5001);
    EXPECT_DOUBLE_EQ(g.results[0].percentage_change, 25.0);  // (1,000,000 - 800,000) / 800,000
    EXPECT_DOUBLE_EQ(g.results[1].percentage_change, 0.0);   // no close price
    // The packet is in host order for the receivers.
    EXPECT_EQ(Host16(g.packet, 40), 2);
    EXPECT_EQ(Host32(g.packet, 42), 5001);
    EXPECT_EQ(Host32(g.packet, 42 + 12), 1000000);
    EXPECT_EQ(Host32(g.packet, 42 + 214 + 120), 1210000);
    // The third holds no token: spread rows only.
    EXPECT_FALSE(three.got[0].hasResults);
    ASSERT_TRUE(three.got[0].hasSpreads);
    ASSERT_EQ(g.spreads.size(), 2u);  // one per leg record
    // The row after the second leg's record sees both legs.
    const CMWThrdHndSpdResult& s = three.got[0].spreads[1];
    EXPECT_EQ(three.got[0].spreads[0].leg2_token, 5002);
    EXPECT_EQ(three.got[0].spreads[0].traded, 0);
    EXPECT_EQ(s.kind, 5);
    EXPECT_EQ(s.price_difference, 1200000 - 1000000);
    EXPECT_EQ(s.leg_buy_price, 1190000 - 1010000);  // leg 2 buy - leg 1 sell
    EXPECT_EQ(s.leg_buy_quantity, 4);
    EXPECT_EQ(s.leg_sell_price, 1210000 - 990000);
    EXPECT_EQ(s.traded, 1);
    EXPECT_DOUBLE_EQ(s.price_ratio, 1000000.0 / 1200000.0);
    EXPECT_EQ(g.segment, 1);
}

TEST_F(DecoderTest, WatchesOpenedOrClosedBetweenPacketsAreServedFromTheNextPacket) {
    FakeWatch& one = AddWatch(1);
    Subscribe(5001, 1);
    Subscribe(5001, 2);
    Broadcast(Make7208FO({{5001, 1, 0, 100}}));
    FakeWatch& two = AddWatch(2);
    Broadcast(Make7208FO({{5001, 1, 0, 200}}));
    session.g_WindowList.Unregister(kKindMarketWatch, &one);
    Broadcast(Make7208FO({{5001, 1, 0, 300}}));
    EXPECT_EQ(one.Count(WM_HOST_DATA), 2u);
    ASSERT_EQ(two.Count(WM_HOST_DATA), 2u);
    EXPECT_EQ(Host32(two.got[1].packet, 42 + 12), 300);
}

// The watches live on the main thread and the decoder on its own: a watch
// destroyed and freed while its entry still stands is passed over by its
// handle (nothing is read from the freed object); the others are served.
TEST_F(DecoderTest, AWatchFreedBeforeItsEntryGoesIsPassedOver) {
    AddWatch(1);
    FakeWatch& kept = AddWatch(2);
    Subscribe(5001, 1);
    Subscribe(5001, 2);
    Broadcast(Make7208FO({{5001, 1, 0, 100}}));
    ASSERT_EQ(watches[0]->Count(WM_HOST_DATA), 1u);
    CWnd* const goneEntry = watches[0].get();
    watches.erase(watches.begin());
    Broadcast(Make7208FO({{5001, 1, 0, 200}}));
    Broadcast(Make7208FO({{5001, 1, 0, 300}}));
    ASSERT_EQ(kept.Count(WM_HOST_DATA), 3u);
    EXPECT_EQ(Host32(kept.got[2].packet, 42 + 12), 300);
    EXPECT_TRUE(session.g_WindowList.Unregister(kKindMarketWatch, goneEntry));
}

// The windows of one packet share its buffer and rows: what a window still
// holds stays whole after the others have freed theirs, and goes with the
// last release.
TEST_F(DecoderTest, APacketsResultStaysWholeUntilItsLastWindowFreesIt) {
    FakeWatch& one = AddWatch(1);
    FakeWatch& two = AddWatch(2);
    Subscribe(5001, 1);
    Subscribe(5001, 2);
    one.hold = true;
    Broadcast(Make7208FO({{5001, 1, 0, 1000000, 0, 0, 0, 0, 800000}}));
    Broadcast(Make7208FO({{5001, 1, 0, 1100000, 0, 0, 0, 0, 800000}}));
    ASSERT_EQ(two.Count(WM_HOST_DATA), 2u);
    ASSERT_EQ(one.held.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Got held = Take(WM_HOST_DATA, one.held[i].first, one.held[i].second);
        EXPECT_EQ(held.packet, two.got[i].packet);
        ASSERT_EQ(held.results.size(), 1u);
        EXPECT_EQ(Host32(held.packet, 42 + 12), i == 0 ? 1000000 : 1100000);
        EXPECT_DOUBLE_EQ(held.results[0].percentage_change, i == 0 ? 25.0 : 37.5);
    }
    one.ReleaseHeld();
    EXPECT_EQ(decoder->GetFlowCount(1).outstanding.load(), 0);
}

TEST_F(DecoderTest, A7208AfterTheLastUnsubscriptionStopsReachingThatWatch) {
    FakeWatch& one = AddWatch(1);
    Subscribe(5001, 1);
    Unsubscribe(5001, 1);
    Broadcast(Make7208FO({{5001, 1, 0, 100}}));
    EXPECT_EQ(one.Count(WM_HOST_DATA), 0u);
    ASSERT_NE(decoder->FindSubscription(5001, 1), nullptr);  // the entry stays
    EXPECT_EQ(decoder->GetTokenCounts(5001)->counts[0], 0);
}

TEST_F(DecoderTest, LyingCountsReadOnlyTheRecordsThatArrived) {
    FakeWatch& one = AddWatch(1);
    Subscribe(5001, 1);
    Broadcast(Make7208FO({{5001, 1, 0, 700}}, 30000));
    ASSERT_EQ(one.Count(WM_HOST_DATA), 1u);
    EXPECT_EQ(one.got[0].results.size(), 1u);
    EXPECT_EQ(Host16(one.got[0].packet, 40), 1);  // cut to what arrived

    // A 7208 shorter than its record count field, a header that claims less
    // than a header: released unread.
    Packet tiny(7208, 41);
    Broadcast(tiny);
    Packet bad(7208, 300);
    bad.Host16(38, 12);
    Broadcast(bad);
    EXPECT_EQ(one.Count(WM_HOST_DATA), 1u);

    // 7130 counts its records in the header.
    Packet oi(7130, 40 + 8);
    oi.Host16(12, 500).Be32(40, 12).Be32(44, 99);
    Broadcast(oi, 0);
    EXPECT_EQ(one.Count(WM_HOST_DATA), 1u);  // no row without a database
}

struct CodeCase {
    const char* what;
    int16_t code;
    int segment;
    size_t length;
    bool subscribed;
    size_t posts;  // to each of the two watches
};

TEST_F(DecoderTest, EachCodeReachesEveryWatchWhenItHasAResultsArray) {
    const CodeCase cases[] = {
        {"7200 CD subscribed: an empty array", 7200, 1, 410, true, 1},
        {"7200 CD cut before its low price", 7200, 1, 409, true, 0},
        {"7200 CD not subscribed", 7200, 1, 410, false, 0},
        {"7200 CM of book type 3 matches nothing", 7200, 0, 410, true, 0},
        {"7202 CD always posts", 7202, 1, 42, false, 1},
        {"7202 CM has no decoder", 7202, 0, 42, false, 0},
        {"1131 both segments", 1131, 0, 60, false, 1},
        {"7305 is released unread", 7305, 1, 60, true, 0},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        FakeWatch& one = AddWatch(1);
        FakeWatch& two = AddWatch(4);
        if (c.subscribed) Subscribe(77, 1);
        Packet p(c.code, c.length);
        if (c.code == 7200) p.Be32(40, 77).Be16(44, c.segment == 1 ? 2 : 3);
        if (c.code == 7200 && c.segment == 0) p.Be16(40, 77);
        Broadcast(p, c.segment);
        EXPECT_EQ(one.Count(WM_HOST_DATA), c.posts);
        EXPECT_EQ(two.Count(WM_HOST_DATA), c.posts);
        if (c.posts) {
            EXPECT_TRUE(one.got[0].hasResults && one.got[0].results.empty());
        }
    }
}

// Every field the watches read of a 7200 arrives in host order, in both
// segments: the quantity, the prices, the best quotes, the close, high and low.
TEST_F(DecoderTest, A7200ReachesTheWatchesWithEveryFieldTheyReadInHostOrder) {
    for (int segment : {1, 0}) {
        SCOPED_TRACE(segment);
        Reset();
        FakeWatch& watch = AddWatch(1);
        Subscribe(77, 1);
        Packet p(7200, 410);
        if (segment == 1)
            p.Be32(40, 77);
        else
            p.Be16(40, 77);
        p.Be16(44, 1);
        const std::pair<size_t, int32_t> fields[] = {{48, 1234},      {52, 841000000},  {276, 5},
                                                     {280, 840975000}, {326, 7},        {330, 841025000},
                                                     {394, 835000000}, {402, 842500000}, {406, 833750000}};
        for (const auto& [at, v] : fields) p.Be32(at, v);
        Broadcast(p, segment);
        ASSERT_EQ(watch.Count(WM_HOST_DATA), 1u);
        for (const auto& [at, v] : fields) EXPECT_EQ(Host32(watch.got[0].packet, at), v) << "offset " << at;
    }
}

TEST_F(DecoderTest, AssetPricesReachTheirHoldersAndTheChainItsSelectedAsset) {
    FakeWatch& one = AddWatch(1);
    FakeWatch& two = AddWatch(2);
    FakeChain& oc = AddChain();
    int32_t hold[3] = {2, 0, 12};
    SendPooled(WM_MW_ASSET_SUBSCRIBE, 0, hold, sizeof hold);
    decoder->SendMessage(WM_OC_SET_UNDERLYING, 12, 0);

    Packet p(7213, 76);
    p.Be32(40, 12).Be32(52, 83250000);
    Broadcast(p);
    EXPECT_EQ(one.got.size(), 0u);
    ASSERT_EQ(two.Count(WM_MW_RESULT_7213), 1u);
    EXPECT_EQ(two.got[0].results.at(0).token, 12);
    EXPECT_EQ(Host32(two.got[0].packet, 52), 83250000);
    ASSERT_EQ(oc.prices.size(), 1u);
    EXPECT_EQ(oc.prices[0].first, WM_OC_UNDERLYING_PRICE);
    EXPECT_EQ(oc.prices[0].second, std::make_pair(83250000, 12));

    // 7214 is relayed as it came, converted token, to the holders only.
    Packet raw(7214, 60);
    raw.Be32(40, 12);
    Broadcast(raw);
    ASSERT_EQ(two.Count(WM_MW_RAW_BCAST), 1u);
    EXPECT_EQ(Host32(two.got.back().packet, 40), 12);
    EXPECT_EQ(one.got.size(), 0u);

    // A 7213 of an asset nobody holds: no post, and the chain only for its own.
    Packet other(7213, 76);
    other.Be32(40, 13);
    Broadcast(other);
    EXPECT_EQ(two.got.size(), 2u);
    EXPECT_EQ(oc.prices.size(), 1u);
}

TEST_F(DecoderTest, TheOptionChainGetsWhatTouchesItsTokensAndTheSelectedFuturesPrices) {
    FakeWatch& one = AddWatch(1);
    FakeChain& oc = AddChain();
    Subscribe(6001, 6);
    Subscribe(6002, 1);
    decoder->SendMessage(WM_OC_SET_FUTURES, 6002, 0);
    Broadcast(Make7208FO({{6002, 1, 0, 123}}));
    EXPECT_EQ(oc.got.size(), 0u);  // not the chain's token
    ASSERT_EQ(oc.prices.size(), 2u);
    EXPECT_EQ(oc.prices[0].first, WM_OC_FUTURES_PRICE);
    EXPECT_EQ(oc.prices[1].first, WM_OC_FUTURES_REPRICE);
    EXPECT_EQ(oc.prices[1].second, std::make_pair(123, 6002));

    Broadcast(Make7208FO({{6001, 1, 0, 456}}));
    ASSERT_EQ(oc.got.size(), 1u);
    EXPECT_EQ(one.got.size(), 1u);  // 7208 of the chain's token: no watch holds it

    Packet p7202(7202, 42 + 26);
    p7202.Be16(40, 1).Be32(42, 6001);
    Broadcast(p7202);
    EXPECT_EQ(oc.got.size(), 2u);
    oc.ShowWindow(SW_HIDE);
    Broadcast(p7202);
    EXPECT_EQ(oc.got.size(), 2u);  // hidden: nothing
    EXPECT_EQ(decoder->SendMessage(WM_OC_CLEAR_FUTURES, 1, 0), 0);
    EXPECT_EQ(decoder->SendMessage(WM_OC_CLEAR_FUTURES, 6002, 0), 1);
    EXPECT_EQ(decoder->GetSelectedFuture(), 0);
}

TEST_F(DecoderTest, A7211UpdatesTheSpreadBookOfAHeldPairOnly) {
    FakeWatch& one = AddWatch(1);
    int32_t legs[2] = {5001, 5002};
    SendPooled(WM_MW_SPREAD_SUBSCRIBE, 1, legs, sizeof legs);
    Broadcast(Make7208FO({{5001, 1, 0, 1000, 2, 990, 3, 1010}, {5002, 1, 0, 1300, 4, 1290, 5, 1310}}));
    Packet p(7211, 204);
    p.Be32(40, 5001).Be32(44, 5002).Be32(70, 7).Be32(74, 250).Be32(120, 8).Be32(124, 320);
    Broadcast(p);
    ASSERT_EQ(one.got.size(), 2u);
    const CMWThrdHndSpdResult& s = one.got[1].spreads.at(0);
    EXPECT_EQ(s.buy_gap, (1290 - 1010) - 320);  // leg buy price - the book's best sell
    EXPECT_EQ(s.buy_gap_quantity, 3);
    EXPECT_EQ(s.sell_gap, 250 - (1310 - 990));
    EXPECT_EQ(s.traded, 0);
    EXPECT_DOUBLE_EQ(s.price_ratio, 0.0);

    Packet stranger(7211, 204);
    stranger.Be32(40, 5002).Be32(44, 5001);
    Broadcast(stranger);
    EXPECT_EQ(one.got.size(), 2u);
}

// Watches opened and closed in a loop on this thread while the decoder, on
// a thread of its own as in the terminal, posts a feed to them: it keeps
// only their handles, so a watch closed between the decoder's look at the
// registry and its post is passed over, whichever way round its entry and
// its object go (the sanitizer builds watch the reads).
TEST(DecoderThreads, WatchesOpenedAndClosedWhileTheDecoderPosts) {
    CAppSession session;
    std::atomic<HWND> decoderWindow{nullptr};
    std::atomic<bool> stop{false};
    std::atomic<bool> decoderDone{false};
    std::thread decoderThread([&] {
        CMktWatchThrdHndlr decoder(session, nullptr);
        decoder.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, &decoder, ::GetCurrentThreadId(), 0);
        decoderWindow.store(decoder.GetSafeHwnd());
        testsupport::PumpUntil([&] { return stop.load(); }, 600000);
        session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, &decoder);
        decoder.DestroyWindow();
        decoderDone.store(true);
    });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return decoderWindow.load() != nullptr; }));
    const HWND decoder = decoderWindow.load();
    for (int number = 1; number <= kMwWatchCount; ++number) {
        auto* r = new MW_TOKEN_SUBSCRIPTION;
        r->market_type = 1;
        r->slot = number;
        r->mw_mark = 1;
        std::memcpy(r->instrument, "FUTCUR", 6);
        ::SendMessage(decoder, WM_MW_SUBSCRIBE, 5001, reinterpret_cast<LPARAM>(r));
    }
    std::atomic<int> fed{0};
    std::thread feed([&] {
        const Packet p = Make7208FO({{5001, 1, 0, 100}});
        while (!stop.load()) {
            if (session.GetUtility().PostPooledMessage(decoder, WM_HOST_DATA, 1, p.bytes.data(), p.bytes.size()))
                ++fed;
            std::this_thread::yield();
        }
    });
    constexpr int kCycles = 100;
    int served = 0;
    for (int i = 0; i < kCycles; ++i) {
        auto w = std::make_unique<FakeWatch>(1 + i % kMwWatchCount);
        CWnd* const entry = w.get();
        ASSERT_GE(session.RegisterWindow(kKindMarketWatch, entry, ::GetCurrentThreadId(), 1), 0);
        if (testsupport::PumpUntil([&] { return w->Count(WM_HOST_DATA) > 0; }, 5000)) ++served;
        if (i % 2 == 0) {
            session.g_WindowList.Unregister(kKindMarketWatch, entry);  // the frame's order
            w.reset();
        } else {
            w.reset();
            const int before = fed.load();
            testsupport::PumpUntil([&] { return fed.load() > before + 2; }, 5000);  // the decoder meets the freed entry
            session.g_WindowList.Unregister(kKindMarketWatch, entry);
        }
    }
    stop.store(true);
    feed.join();
    // A top-level window's end is told to the display's thread, this one,
    // when a display runs in the process: pump until the decoder is gone.
    testsupport::PumpUntil([&] { return decoderDone.load(); }, 30000);
    decoderThread.join();
    testsupport::PumpPending();
    EXPECT_EQ(served, kCycles);  // each watch opened got the feed
}

}  // namespace
}  // namespace mwtest

namespace mwtest {
namespace {

TEST_F(DecoderTest, SpreadRowsOfWildPricesWrapAsThirtyTwoBitValues) {
    FakeWatch& one = AddWatch(1);
    int32_t legs[2] = {5001, 5002};
    SendPooled(WM_MW_SPREAD_SUBSCRIBE, 1, legs, sizeof legs);
    Broadcast(Make7208FO({{5001, 1, 1, INT32_MIN, 1, INT32_MAX, 1, INT32_MIN},
                          {5002, 1, 1, INT32_MAX, 1, INT32_MAX, 1, INT32_MAX}}));
    ASSERT_EQ(one.got.size(), 1u);
    const CMWThrdHndSpdResult& s = one.got[0].spreads.at(1);
    EXPECT_EQ(s.price_difference, -1);          // INT32_MAX - INT32_MIN in 32 bits
    EXPECT_EQ(s.leg_buy_price, -1);             // leg 2 buy - leg 1 sell
    EXPECT_EQ(s.leg_sell_price, 0);             // INT32_MAX - INT32_MAX
}

}  // namespace
}  // namespace mwtest

#include "runtime/ThreadObjectFactory.h"

namespace mwtest {
namespace {

TEST_F(DecoderTest, AnAssetWithTheYieldFlagGetsItsBondYieldFromItsMaturityAndCoupon) {
    FakeWatch& one = AddWatch(1);
    int32_t withYield[3] = {1, 1, 12}, without[3] = {1, 1, 13};
    SendPooled(WM_MW_ASSET_SUBSCRIBE, 0, withYield, sizeof withYield);
    SendPooled(WM_MW_ASSET_SUBSCRIBE, 0, without, sizeof without);
    session.SetAssetEntry(12, "15JUN2033", 726);  // the coupon in hundredths of a percent
    for (int32_t asset : {12, 13}) {
        Packet p(7213, 76);
        p.Be32(40, asset).Be32(52, 985000000);  // 98.5
        Broadcast(p);
    }
    ASSERT_EQ(one.Count(WM_MW_RESULT_7213), 2u);
    const double yield = one.got[0].results.at(0).yield;
    EXPECT_GT(yield, 5.0);  // a 7.26% coupon bought below par
    EXPECT_LT(yield, 10.0);
    EXPECT_DOUBLE_EQ(one.got[1].results.at(0).yield, 0.0);  // no maturity date: no yield
}

TEST(MarketWatchCreators, TheThreadsMakeTheDecoderAndTheRelay) {
    CAppSession session;
    RegisterMarketWatchCreators();
    std::unique_ptr<CWnd> decoder(ThreadObjectFactory::MakeHandler(24));
    std::unique_ptr<CWnd> relay(ThreadObjectFactory::MakeHandler(61));
    EXPECT_NE(dynamic_cast<CMktWatchThrdHndlr*>(decoder.get()), nullptr);
    EXPECT_NE(dynamic_cast<CUIHelperThdHdlr*>(relay.get()), nullptr);
    ThreadObjectFactory::Reset();
}

}  // namespace
}  // namespace mwtest
