// The ticker feed: which trades the two tickers keep and the texts they
// build, the feed handler's batched read locks, and the window's own
// WM_HOST_DATA path.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SecuritiesTestDb.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "securities/CCMTicker.h"
#include "securities/CFOTicker.h"
#include "securities/CTickerThrdHndlr.h"
#include "localdb/CRDMDB.h"
#include "test-support/MessageThread.h"
#include "test-support/Pump.h"

namespace {

using namespace sectest;

// Opens real ticker windows on a headless display over the shared test database. Trades go in
// directly through OnTickerBcast, as posted WM_HOST_DATA, or through a feed that finds the ticker
// in the session's window list; the tests then read back the queued texts.
class TickerFeedTest : public TickerDbTest {
protected:
    // The display and the control classes are set up once, ahead of the first window.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    // Each window leaves the window list before it is destroyed, and the objects go before the
    // base class is torn down, because they hold a pointer to its database. A test that has ended
    // its ticker itself leaves an empty list here.
    void TearDown() override {
        for (auto& [kind, t] : tickers)
            if (t && t->m_hWnd) {
                session.g_WindowList.Unregister(kind, t.get());
                t->DestroyWindow();
            }
        tickers.clear();
        TickerDbTest::TearDown();
    }
    // Creates a ticker window, lists it under its kind and hands ownership to tickers. The
    // returned reference survives later calls: a growing vector moves the pointers, not the
    // windows they own.
    template <class T>
    T& Open(int kind, bool visible = true) {
        auto t = std::make_unique<T>();
        t->SetDatabase(&db_);
        t->CreateEx(0, AfxRegisterWndClass(0), "Ticker", WS_POPUP | (visible ? WS_VISIBLE : 0), CRect(0, 0, 1280, 23),
                    nullptr, 0);
        session.g_WindowList.Register(kind, t.get(), GetCurrentThreadId());
        T& ref = *t;
        tickers.emplace_back(kind, std::move(t));
        return ref;
    }
    static std::vector<std::string> Texts(CGTicker& t) {
        std::vector<std::string> out;
        // At gives null past the last item, which ends the loop.
        for (int i = 0; const TICKER_ITEM* item = t.Items().At(i); ++i) out.emplace_back(item->text);
        return out;
    }

    CAppSession session;
    std::vector<std::pair<int, std::unique_ptr<CGTicker>>> tickers;
};

struct FeedCase {
    int32_t token;
    int16_t marketType;
    int32_t price;
    int32_t volume;
    const char* text;  // null: dropped
};

TEST_F(TickerFeedTest, DerivativesTickerKeepsSelectedTradesWithTheirTexts) {
    CFOTicker& t = Open<CFOTicker>(kKindFOTicker);
    // Prices count 10,000,000 to 1, so 805000000 reads 80.5000. The market types that pass show as
    // the letters N, O and A for 1, 2 and 4.
    const FeedCase cases[] = {
        {kFuture, 1, 805000000, 10, " FUTCUR USDINR 26JAN2027 N 10 @ 80.5000"},
        {kOption, 1, 5000000, 3, " OPTCUR USDINR 26JAN2027 74.5000 CE N 3 @ 0.5000"},
        {kFuture, 2, 800000000, 1, " FUTCUR USDINR 26JAN2027 O 1 @ 80.0000"},
        {kFuture, 4, 800000000, 2, " FUTCUR USDINR 26JAN2027 A 2 @ 80.0000"},
        {kOption, 2, 5000000, 3, nullptr},        // selected for the normal market only
        {kLowToken, 1, 800000000, 5, nullptr},    // a capital-market token
        {kFuture, 1, 800000000, 0, nullptr},      // no volume
        {kUnselected, 1, 800000000, 5, nullptr},  // no ticker flag
        {kFuture, 5, 800000000, 5, nullptr},      // no flag bit for the market type
        {4242, 1, 800000000, 5, nullptr},         // no such contract
    };
    std::vector<std::string> expected;
    for (const FeedCase& c : cases) {
        std::vector<uint8_t> e = EntryFO(c.token, c.marketType, c.price, c.volume);
        t.OnTickerBcast(e.data());
        if (c.text) expected.emplace_back(c.text);
        // The whole list is compared after each trade, so a wrongly kept one fails at its own case
        // and not at the end.
        EXPECT_EQ(Texts(t), expected) << c.token << " type " << c.marketType;
    }
    // Measured once, in the window's font, as it enters.
    EXPECT_EQ(t.Items().At(0)->width, 0);
    ::SendMessage(t.GetSafeHwnd(), WM_TIMER, CGTicker::kTimerId, 0);
    // The timer message is sent, not posted, so the step that enters and measures the item has
    // already run.
    EXPECT_GT(t.Items().At(0)->width, 100);
    // The item has entered but not yet scrolled, so its full width remains.
    EXPECT_EQ(t.Items().Remaining(), t.Items().At(0)->width);
}

TEST_F(TickerFeedTest, CapitalMarketTickerKeepsLowTokensAndTradesWithoutVolume) {
    CCMTicker& t = Open<CCMTicker>(kKindCMTicker);
    // Unlike the derivatives ticker, this one keeps a trade of volume 0 and the low token, whose
    // series prints as XX. Prices have two decimals here: 1234 is 12.34.
    for (const FeedCase& c : {FeedCase{kEquity, 1, 1234, 0, " ABCLTD EQ N 0 @ 12.34"},
                              FeedCase{kLowToken, 3, 100, 5, " GBPINR XX D 5 @ 1.00"},
                              FeedCase{kFuture, 1, 1234, 7, nullptr}}) {
        std::vector<uint8_t> e = EntryCM(uint16_t(c.token), c.marketType, c.price, c.volume);
        t.OnTickerBcast(e.data());
    }
    EXPECT_EQ(Texts(t), (std::vector<std::string>{" ABCLTD EQ N 0 @ 12.34", " GBPINR XX D 5 @ 1.00"}));
}

TEST_F(TickerFeedTest, AHiddenTickerQueuesNothing) {
    CFOTicker& t = Open<CFOTicker>(kKindFOTicker, false);
    // The same trade is kept when the window is visible, so visibility alone decides.
    std::vector<uint8_t> e = EntryFO(kFuture, 1, 805000000, 10);
    t.OnTickerBcast(e.data());
    EXPECT_EQ(t.Items().Count(), 0);
}

TEST_F(TickerFeedTest, OwnHostDataReadsOnlyWholeEntriesOfA7202) {
    CFOTicker& t = Open<CFOTicker>(kKindFOTicker);
    std::vector<uint8_t> m = Broadcast({EntryFO(kFuture, 1, 805000000, 10), EntryFO(kFuture, 1, 806000000, 11)}, 5);
    m.resize(m.size() - 1);  // the second entry did not arrive whole
    session.GetUtility().PostPooledMessage(&t, WM_HOST_DATA, 1, m.data(), m.size());
    std::vector<uint8_t> other = m;
    const int16_t code = 7201;
    // Bytes 10 and 11 hold the message code. The first entry in this copy is still whole, so the
    // code is the one reason to ignore it.
    std::memcpy(other.data() + 10, &code, 2);
    session.GetUtility().PostPooledMessage(&t, WM_HOST_DATA, 1, other.data(), other.size());
    testsupport::PumpPending();
    EXPECT_EQ(Texts(t), (std::vector<std::string>{" FUTCUR USDINR 26JAN2027 N 10 @ 80.5000"}));
}

// A feed that records the entries it takes and its lock calls around them.
class CountingFeed : public CTickerThrdHndlr {
public:
    // The log is held by reference and must outlive the feed.
    explicit CountingFeed(std::vector<std::string>& log) : m_Log(log) {}
    int refuse = 0;  // lock requests to refuse first
    // Locks granted less locks freed; 0 after a run means that none was left behind.
    int held = 0;

protected:
    // The first four bytes of an entry are its big-endian token. Taking off 2000 gives back the
    // index that Entries assigned, so token 2007 is logged as e7.
    void TakeEntry(int, uint8_t* entry, std::string&) override {
        int32_t token = 0;
        std::memcpy(&token, entry, 4);
        m_Log.push_back("e" + std::to_string(int32_t(__builtin_bswap32(uint32_t(token))) - 2000));
    }
    // A refusal returns a nonzero code and leaves held alone, since there is nothing to free for
    // it.
    int LockContracts() override {
        if (refuse > 0) {
            --refuse;
            m_Log.push_back("refused");
            return -3;
        }
        m_Log.push_back("lock");
        ++held;
        return 0;
    }
    int FreeContracts() override {
        m_Log.push_back("free");
        --held;
        return 0;
    }

private:
    std::vector<std::string>& m_Log;
};

// The tokens run from 2000 upwards to number the entries.
std::vector<uint8_t> Entries(int n) {
    std::vector<std::vector<uint8_t>> entries;
    for (int i = 0; i < n; ++i) entries.push_back(EntryFO(2000 + i, 1, 1, 1));
    return Broadcast(entries);
}

std::string Joined(const std::vector<std::string>& log) {
    std::string out;
    for (const std::string& s : log) out += (out.empty() ? "" : " ") + s;
    return out;
}

// The log expected for one batch, both ends included: Batch(10, 11) is "lock e10 e11 free".
std::string Batch(int from, int to) {
    std::string out = "lock";
    for (int i = from; i <= to; ++i) out += " e" + std::to_string(i);
    return out + " free";
}

TEST_F(TickerFeedTest, TheFeedLocksTheContractsInBatchesOfTen) {
    std::vector<std::string> log;
    CountingFeed feed(log);
    std::vector<uint8_t> m = Entries(25);
    feed.HandOnEntries(m.data(), m.size(), 1);
    // 25 entries make batches of 10, 10 and 5; the short last batch is freed as well.
    EXPECT_EQ(Joined(log), Batch(0, 9) + " " + Batch(10, 19) + " " + Batch(20, 24));
    EXPECT_EQ(feed.held, 0);

    log.clear();
    std::vector<uint8_t> none = Entries(0);
    feed.HandOnEntries(none.data(), none.size(), 1);
    // A broadcast without entries does not even ask for the lock.
    EXPECT_TRUE(log.empty());
}

TEST_F(TickerFeedTest, ARefusedLockIsAskedForAgainAndNoEntryGoesOnWithoutIt) {
    std::vector<std::string> log;
    CountingFeed feed(log);
    feed.refuse = 2;
    std::vector<uint8_t> m = Entries(12);
    feed.HandOnEntries(m.data(), m.size(), 1);
    // Each refusal costs one entry, so e0 and e1 are skipped and e2 gets the lock. The batch still
    // ends at e9: its bounds follow the position in the broadcast, not the number of entries
    // taken.
    EXPECT_EQ(Joined(log), "refused refused " + Batch(2, 9) + " " + Batch(10, 11));
    EXPECT_EQ(feed.held, 0);
}

TEST_F(TickerFeedTest, TheFeedReachesTheTickerThroughThePooledBroadcast) {
    CFOTicker& t = Open<CFOTicker>(kKindFOTicker);
    CTickerThrdHndlr feed;
    feed.SetDatabase(&db_);
    // The feed needs a window of its own to receive the posted broadcasts, though it is not shown.
    feed.CreateEx(0, AfxRegisterWndClass(0), "Ticker Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    std::vector<uint8_t> m = Broadcast({EntryFO(kFuture, 1, 805000000, 10), EntryFO(kOption, 1, 5000000, 3)});
    // Another market's copy is released unread.
    session.GetUtility().PostPooledMessage(&feed, WM_HOST_DATA, 2, m.data(), m.size());
    session.GetUtility().PostPooledMessage(&feed, WM_HOST_DATA, 1, m.data(), m.size());
    testsupport::PumpPending();
    // Two items, not four: the copy for market 2 added nothing.
    EXPECT_EQ(t.Items().Count(), 2);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{" FUTCUR USDINR 26JAN2027 N 10 @ 80.5000",
                                                  " OPTCUR USDINR 26JAN2027 74.5000 CE N 3 @ 0.5000"}));
    // Items of more texts than one pooled block holds travel in several, every one in order.
    std::vector<std::vector<uint8_t>> many;
    std::vector<std::string> expected = Texts(t);
    // A different volume in each trade makes each text unique, so a lost, repeated or misplaced
    // item shows.
    for (int volume = 1; volume <= 40; ++volume) {
        many.push_back(EntryFO(kFuture, 1, 805000000, volume));
        expected.push_back(" FUTCUR USDINR 26JAN2027 N " + std::to_string(volume) + " @ 80.5000");
    }
    std::vector<uint8_t> big = Broadcast(many);
    feed.HandOnEntries(big.data(), big.size(), 1);
    // HandOnEntries runs directly here, but its items reach the ticker as messages, so the queue
    // must be pumped before reading.
    testsupport::PumpPending();
    EXPECT_EQ(Texts(t), expected);
    feed.DestroyWindow();
}

// The feed on a thread of its own (with its own database context) goes on
// making items while the main thread ends the ticker: the items travel to
// the ticker's handle, so none is written into the freed window.
TEST_F(TickerFeedTest, TheTickerEndsWhileTheFeedRuns) {
    CFOTicker& t = Open<CFOTicker>(kKindFOTicker);
    testsupport::MessageThread feedThread;
    std::unique_ptr<CRDMDB> feedDb;
    std::unique_ptr<CTickerThrdHndlr> feed;
    // The database is opened on the feed's thread, the one that will use it.
    feedThread.Run([&] {
        feedDb = std::make_unique<CRDMDB>();
        ASSERT_EQ(feedDb->OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        feed = std::make_unique<CTickerThrdHndlr>();
        feed->SetDatabase(feedDb.get());
    });
    const std::vector<uint8_t> broadcast = Broadcast({EntryFO(kFuture, 1, 805000000, 10)});
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    // Post is given the address of this function object, so it must stay alive until the loop has
    // ended.
    const std::function<void()> feeding = [&] {
        while (!stop.load()) {
            // HandOnEntries takes writable bytes, so each round works on a copy of its own.
            std::vector<uint8_t> m = broadcast;
            feed->HandOnEntries(m.data(), m.size(), 1);
            ++rounds;
        }
    };
    feedThread.Post(&feeding);
    // Waiting for a first item proves that the feed was reaching the ticker before it is taken
    // away.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return t.Items().Count() > 0; }, 10000));
    // The dealer's sign-off takes the ticker away mid-feed.
    session.g_WindowList.Unregister(kKindFOTicker, &t);
    t.DestroyWindow();
    // This frees the window object, and t must not be used from here on.
    tickers.clear();
    const int after = rounds.load();
    // More than 50 further rounds show that the feed keeps running with no ticker left.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return rounds.load() > after + 50; }, 10000));
    // The loop occupies the feed's thread, so it has to be told to stop before that thread can run
    // the cleanup.
    stop.store(true);
    feedThread.Run([&] {
        // The feed goes before the database it points to.
        feed.reset();
        feedDb->CloseDatabase(-1, nullptr);
        feedDb.reset();
    });
    testsupport::PumpPending();
}

}  // namespace
