// The chain's subscriptions against the real market watch decoder: held once
// however often the chain is rebuilt, released to nothing by a reset; and
// the feed with the decoder on a thread of its own, as the program runs it.
#include "options/tests/OptionChainFixture.h"
#include "test-support/MessageThread.h"

namespace octest {
namespace {

// Reads both sides of a subscription: the contracts come from the database the chain uses, and the
// counts come straight from the decoder, so a check does not rest on what the chain believes it
// holds.
class SubscriptionsTest : public ChainTest {
public:
    // Walks the tokens from kCall8325 to kCall8400 as consecutive integers, so every number in
    // that range must name a contract in the database. The result is in token order, which a test
    // below relies on when it drops the first two.
    std::vector<ldb_security_info> ChainContracts() {
        std::vector<ldb_security_info> out;
        for (int32_t t = kCall8325; t <= kCall8400; ++t) {
            ldb_security_info s{};
            EXPECT_EQ(db_.GetSecurityInfoByToken(t, &s), 0);
            out.push_back(s);
        }
        return out;
    }
    // A token the decoder has no counts for reads as 0. Slots are numbered from 1 and the counts
    // array from 0, hence the minus one.
    int32_t ChainCount(int32_t token) {
        const TOKENMAPDATA* c = decoder->GetTokenCounts(token);
        return c ? c->counts[kMwOptionChainSlot - 1] : 0;
    }
};

TEST_F(SubscriptionsTest, RebuildsHoldEachTokenOnceAndAResetLeavesNothingHeld) {
    StartDecoder();
    TestChain& c = AddChain();
    const std::vector<ldb_security_info> contracts = ChainContracts();
    // These pointers lead into contracts, so that vector must neither grow nor go away while they
    // are in use.
    std::vector<const ldb_security_info*> chainContracts;
    for (const auto& s : contracts) chainContracts.push_back(&s);
    for (const auto& s : contracts) c.data.SubscribeContract(&s);
    // Subscriptions travel as posted messages. Until they are pumped the decoder still shows its
    // old counts.
    PumpPending();
    for (const auto& s : contracts) {
        ASSERT_EQ(ChainCount(s.token), 1) << s.token;
        // The entry is dereferenced below, so a missing one has to end the test here.
        const MW_TOKEN_SUBSCRIPTION* entry = decoder->FindSubscription(s.token, 1);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->underlying, kAsset);
        EXPECT_EQ(entry->strike, s.strike_price);
        EXPECT_EQ(entry->expiry, expiry);
        EXPECT_EQ(entry->slot, kMwOptionChainSlot);
        EXPECT_EQ(entry->mw_mark, 0);
    }
    // A hundred rebuilds and reprices post the chain again.
    for (int i = 0; i < 100; ++i) {
        // Single contracts and the whole list are mixed on purpose: both ways must recognise a
        // token that is already held. Counting each call would leave 201 instead of 1.
        for (const auto& s : contracts) c.data.SubscribeContract(&s);
        c.data.SubscribeChain(chainContracts);
    }
    PumpPending();
    for (const auto& s : contracts) EXPECT_EQ(ChainCount(s.token), 1) << s.token;

    // A rebuild whose chain lost a strike lets its contracts go.
    std::vector<const ldb_security_info*> smaller(chainContracts.begin() + 2, chainContracts.end());
    // The list is taken as the complete chain, so a held token missing from it is released. Here
    // the first two contracts, the 83.25 call and put, are missing, and the 83.50 call must stay
    // at 1.
    c.data.SubscribeChain(smaller);
    PumpPending();
    EXPECT_EQ(ChainCount(kCall8325), 0);
    EXPECT_EQ(ChainCount(kPut8325), 0);
    EXPECT_EQ(decoder->FindSubscription(kCall8325, 1), nullptr);
    EXPECT_EQ(ChainCount(kCall8350), 1);

    c.data.UnsubscribeAll();
    PumpPending();
    for (const auto& s : contracts) {
        EXPECT_EQ(ChainCount(s.token), 0) << s.token;
        EXPECT_EQ(decoder->FindSubscription(s.token, 1), nullptr) << s.token;
    }
    // This is the chain's own list, while the loop above read the decoder's. The two have to
    // agree.
    EXPECT_TRUE(c.data.GetHeldTokens().empty());
    c.data.UnsubscribeToken(kCall8350);  // held no more: nothing posted
    // A null contract is ignored.
    c.data.SubscribeContract(nullptr);
    PumpPending();
    EXPECT_EQ(ChainCount(kCall8350), 0);
}

TEST_F(SubscriptionsTest, TheUnderlyingAndTheFuturesByTheirTokenRanges) {
    StartDecoder();
    TestChain& c = AddChain();
    struct Case {
        int32_t underlying;
        int32_t kept;
    };
    // The cases pin the upper edge of the accepted tokens: 1000 is selected and 1001 is not. Zero
    // and negative tokens select nothing.
    for (const Case& u : {Case{0, 0}, Case{1001, 0}, Case{-1, 0}, Case{kAsset, kAsset}, Case{1000, 1000}}) {
        // Clears the previous case's selection first, so that a refused token is seen as 0 and not
        // as a leftover. It is sent, not posted, and so takes effect before the next subscription.
        decoder->SendMessage(WM_OC_CLEAR_UNDERLYING, static_cast<WPARAM>(decoder->GetSelectedAsset()), 0);
        c.data.SetUnderlyingToken(u.underlying);
        c.data.SubscribeUnderlying();
        PumpPending();
        EXPECT_EQ(decoder->GetSelectedAsset(), u.kept) << u.underlying;
    }
    c.data.UnsubscribeUnderlying();
    PumpPending();
    EXPECT_EQ(decoder->GetSelectedAsset(), 0);

    // A futures token of 0 means none is known, and subscribing then must leave the decoder's
    // selection at 0.
    c.data.SetFuturesToken(0);
    c.data.SubscribeFutures();
    PumpPending();
    EXPECT_EQ(decoder->GetSelectedFuture(), 0);
    c.data.SetFuturesToken(kFutures);
    c.data.SubscribeFutures();
    PumpPending();
    EXPECT_EQ(decoder->GetSelectedFuture(), kFutures);
    c.data.UnsubscribeFutures();
    PumpPending();
    EXPECT_EQ(decoder->GetSelectedFuture(), 0);
}

// A token is recorded as held only when there is a decoder to tell. Otherwise a decoder started
// later would never hear of it.
TEST_F(SubscriptionsTest, WithoutADecoderNothingIsHeld) {
    TestChain& c = AddChain();
    const std::vector<ldb_security_info> contracts = ChainContracts();
    c.data.SubscribeContract(&contracts[0]);
    EXPECT_TRUE(c.data.GetHeldTokens().empty());
}

// The decoder on its own thread, the chain on this one: subscriptions,
// broadcasts and the results cross by posts only.
class ChainThreadsTest : public SubscriptionsTest {
public:
    // A window can be destroyed only by the thread that created it, so this work runs on the
    // worker. The window is unregistered before it goes, and the thread's database context is
    // closed last. The base teardown follows once the thread has ended, because the worker uses
    // the session and the database.
    void TearDown() override {
        if (worker) {
            worker->Run([this] {
                session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, threaded.get());
                threaded->DestroyWindow();
                threaded.reset();
                db_.CloseDatabase(-1, nullptr);
            });
            worker.reset();
        }
        SubscriptionsTest::TearDown();
    }
    std::unique_ptr<testsupport::MessageThread> worker;
    std::unique_ptr<CMktWatchThrdHndlr> threaded;
};

TEST_F(ChainThreadsTest, TheFeedReachesTheStoreFromTheDecodersThread) {
    worker = std::make_unique<testsupport::MessageThread>();
    // A failed ASSERT in here leaves only the lambda, not the test.
    worker->Run([this] {
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);  // the decoder thread's context
        threaded = std::make_unique<CMktWatchThrdHndlr>(session, &db_);
        // The window belongs to the thread that creates it, so messages posted to it are handled
        // on the worker.
        threaded->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, threaded.get(), ::GetCurrentThreadId(), 0);
    });
    TestChain& c = AddChain();
    c.data.SetFuturesToken(kFutures);
    const std::vector<ldb_security_info> contracts = ChainContracts();
    // Three rounds on purpose: a token counted three times but released once would leave 2 in the
    // sum at the end.
    for (int round = 0; round < 3; ++round)
        for (const auto& s : contracts) c.data.SubscribeContract(&s);
    c.data.SubscribeFutures();
    const HWND decoderWindow = session.g_WindowList.GetHandle(kKindMktWatchThrdHndlr, 0);
    constexpr int kPackets = 50;
    for (int i = 0; i < kPackets; ++i) {
        // Odd packets carry open interest, even ones prices, and each carries its own number:
        // packet 3 has open interest 103, and packet 2 has a futures price of 836000002, or
        // 83.6000002. A lost or swapped packet therefore shows up in the loop below.
        const Packet p = i % 2 ? Make7202({{kCall8350, 1, 100 + i}})
                               : Make7201({{kFutures, 0, 0, 0, 0, 836000000 + i}, {kPut8350, 1, 1, 1, 1, 4000000}});
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(decoderWindow, WM_HOST_DATA, 1, p.bytes.data(),
                                                           p.bytes.size()));
    }
    // The results come back as posts to this thread, so it has to keep pumping while it waits.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return c.feeds.size() == kPackets; }));
    for (size_t i = 0; i < c.feeds.size(); ++i) {
        const Feed& f = c.feeds[i];
        if (i % 2) {
            ASSERT_EQ(f.kind, kOcFeedOpenInterest) << i;
            EXPECT_EQ(f.openInterest.entries[0].open_interest, static_cast<int32_t>(100 + i));
        } else {
            ASSERT_EQ(f.kind, kOcFeedRoundRobin) << i;
            EXPECT_EQ(f.futuresChanged, 1);
            EXPECT_DOUBLE_EQ(f.futuresPrice, (836000000 + static_cast<double>(i)) / 1e7);
        }
    }
    // One release for each packet, so no pooled buffer is left behind or given back twice.
    EXPECT_EQ(g_Releases, kPackets);
    c.data.UnsubscribeAll();
    // The releases are still in the worker's queue and must be handled before the counts are read.
    worker->Drain();
    // Starts at -1 so that the check fails if the lambda never ran.
    int32_t held = -1;
    worker->Run([&] {
        held = 0;
        for (const auto& s : contracts)
            if (const TOKENMAPDATA* t = threaded->GetTokenCounts(s.token)) held += t->counts[kMwOptionChainSlot - 1];
    });
    EXPECT_EQ(held, 0);
}

}  // namespace
}  // namespace octest
