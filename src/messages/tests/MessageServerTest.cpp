// The message download and the message server's paths: requests by stream
// and mode, the end of the download, downloaded records, texts and the
// handler's filters.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "MessageServerFixture.h"
#include "common/TransactionCodes.h"

#include <algorithm>
#include <numeric>
#include <thread>

using namespace srvtest;

namespace {

TEST_F(MessageServerTest, ThreeStreamsRequestEachAndOnlyTheLastEndEndsTheDownload) {
    Streams(3, true);
    SetDownloadPoint(10);  // below what is stored: nothing is wiped
    db.lastByStream = {{1, 40}, {2, 70}};
    view->ShowView(0, 0);
    EXPECT_EQ(g_MsgDownloadActive.load(), 1);
    EXPECT_EQ(session.GetMarketSession(1).m_DownloadComplete.load(), 0);
    for (auto& pane : panes) EXPECT_EQ(pane.banners, std::vector<std::string>{"CD - Message Area Download In Progress"});
    Deliver(Header(7011));
    Deliver(Header(7031));
    Deliver(Header(7031));
    EXPECT_EQ(session.GetMarketSession(1).m_DownloadComplete.load(), 0);
    std::vector<Request> r = Requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].digit, '1');
    EXPECT_EQ(r[0].sequence, 40u);
    EXPECT_EQ(r[1].digit, '2');
    EXPECT_EQ(r[1].sequence, 70u);
    EXPECT_EQ(r[2].digit, '3');
    EXPECT_EQ(r[2].sequence, 10u);  // nothing stored of stream 3: the download point
    EXPECT_EQ(view->GetFormatter()->GetDownloadActive(), 1);

    Deliver(Header(7031));
    EXPECT_EQ(session.GetMarketSession(1).m_DownloadComplete.load(), 1);
    EXPECT_EQ(view->GetFormatter()->GetDownloadActive(), 0);
    // The view's part arrives posted: panes reloaded, hold released, the link re-routes.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g_MsgDownloadActive.load() == 0; }));
    testsupport::PumpPending();
    EXPECT_EQ(link.Count(WM_REROUTE), 1u);
    for (auto& pane : panes) EXPECT_EQ(pane.ringShows, 1);
    EXPECT_STREQ(panes[0].ring.lines[0], "stored line");
    // A further end of stream has no stream left and changes nothing.
    Deliver(Header(7031));
    EXPECT_EQ(g_MsgStreamsLeft.load(), 0);
    EXPECT_EQ(Requests().size(), 3u);
}

// The ends of stream on the message server's thread and the end of the
// download on the main thread meet at the streams-left count: taken on
// several threads at once, each stream is taken exactly once, never below 0.
TEST(MessageStreamsLeft, EndsOfStreamTakenOnSeveralThreadsTakeEachStreamOnce) {
    constexpr int kStreams = 200000;
    g_MsgStreamsLeft.store(kStreams);
    std::vector<std::vector<int>> taken(4);
    std::vector<std::thread> threads;
    for (std::vector<int>& mine : taken)
        threads.emplace_back([&mine] {
            for (int left = TakeMessageStream(); left >= 0; left = TakeMessageStream()) mine.push_back(left);
        });
    for (std::thread& t : threads) t.join();
    std::vector<int> all;
    for (const std::vector<int>& mine : taken) all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    std::vector<int> each(kStreams);
    std::iota(each.begin(), each.end(), 0);
    EXPECT_TRUE(all == each) << all.size() << " taken";
    EXPECT_EQ(g_MsgStreamsLeft.load(), 0);
    EXPECT_EQ(TakeMessageStream(), -1);
}

TEST_F(MessageServerTest, FirstRequestByModeAndStore) {
    struct Case {
        const char* name;
        bool multi;
        std::map<int, uint64_t> stored;
        char digit;
        uint64_t sequence;
    } cases[] = {
        {"single stream, nothing stored", false, {}, ' ', 500},
        {"single stream, highest stored", false, {{1, 600}, {2, 900}}, ' ', 900},
        {"multi stream, stream 1 stored", true, {{1, 600}, {2, 900}}, '1', 600},
        {"multi stream, only another stream stored", true, {{2, 900}}, '1', 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.got.clear();
        Streams(1, c.multi);
        db.lastByStream = c.stored;
        view->ShowView(0, 0);
        std::vector<Request> r = Requests();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].digit, c.digit);
        EXPECT_EQ(r[0].sequence, c.sequence);
    }
}

TEST_F(MessageServerTest, StoredMessagesBelowTheDownloadPointAreWipedOncePerRun) {
    Streams(1, false);
    db.lastByStream = {{1, 300}};
    view->ShowView(0, 0);
    EXPECT_EQ(db.wipes, 1);
    // The request carries what was stored before the wipe, not the download point.
    std::vector<Request> r = Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].sequence, 300u);
    // A second logon in the same run does not wipe again.
    db.lastByStream = {{1, 200}};
    view->ShowView(0, 0);
    EXPECT_EQ(db.wipes, 1);
}

TEST_F(MessageServerTest, DownloadedMessagesAreShownAndStoredWithTheirStream) {
    Streams(2, true);
    SetDownloadPoint(10);
    db.lastByStream = {{2, 77}};
    view->ShowView(0, 0);
    Deliver(Header(7011));
    Deliver(Download6501(1, 41, "first of stream one"));
    Deliver(Header(7031));
    // The message its request started from (77) is not stored again.
    Deliver(Download6501(2, 77, "already stored"));
    Deliver(Download6501(2, 78, "second stream"));
    ASSERT_EQ(db.addedLocked.size(), 2u);
    EXPECT_EQ(db.addedLocked[0].first.stream, 1);
    EXPECT_EQ(db.addedLocked[0].first.host_sequence_low, 41u);
    EXPECT_EQ(db.addedLocked[1].first.stream, 2);
    EXPECT_EQ(db.addedLocked[1].first.host_sequence_low, 78u);
    EXPECT_STREQ(db.addedLocked[1].first.category, "GEN");
    Deliver(Header(7031));
    testsupport::PumpPending();
    // Shown through the posted copies in pane 0 (no online filter).
    const std::vector<std::string> shown = panes[0].Texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("first of stream one"), std::string::npos);
    EXPECT_NE(shown[1].find("second stream"), std::string::npos);
    // After the download, stored with the plain add.
    Deliver(Download6501(1, 42, "late"));
    EXPECT_EQ(db.addedLocked.size(), 2u);
    EXPECT_TRUE(db.added.empty());
}

TEST_F(MessageServerTest, MalformedDownloadRepliesAreNotUnpacked) {
    Streams(1, false);
    view->ShowView(0, 0);
    std::vector<uint8_t> lying = Download6501(1, 5, "lying length");
    lying[40 + 38] = 0x7F;  // inner length past the outer message
    std::vector<uint8_t> tiny = Download6501(1, 6, "tiny");
    tiny[40 + 38] = 0;
    tiny[40 + 39] = 20;
    std::vector<uint8_t> nested = Header(7021, 40 + 40 + 400);
    std::vector<uint8_t> inner = Download6501(1, 7, "nested");
    for (size_t i = 0; i < inner.size() && i < 400 + 40; ++i) nested[40 + i] = inner[i];
    nested[40 + 10] = 7021 >> 8;
    nested[40 + 11] = 7021 & 0xFF;
    nested[40 + 38] = uint8_t((40 + 400) >> 8);
    nested[40 + 39] = uint8_t(40 + 400);
    for (const auto& m : {lying, tiny, nested, Header(7021, 60)}) Deliver(m);
    EXPECT_TRUE(db.addedLocked.empty());
}

TEST_F(MessageServerTest, HandlerFiltersRejectedRepliesAndMessagesWithoutAContext) {
    std::vector<uint8_t> reject = Header(2001, 316);
    const int16_t error = 16273;
    std::memcpy(&reject[12], &error, 2);
    EXPECT_EQ(Deliver(reject), 0);
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    std::vector<uint8_t> general = Download6501(1, 9, "no context");
    general.erase(general.begin(), general.begin() + 40);
    CUtility::SwapHeaderBytes(general.data());
    session.SetUserDbFlag(3, 1, 0);
    EXPECT_EQ(Deliver(general), 1);
    EXPECT_TRUE(db.added.empty());
    session.SetUserDbFlag(3, 1, 1);
    Deliver(general);
    EXPECT_EQ(db.added.size(), 1u);
    // From the broadcast feed, no context is asked for.
    session.SetUserDbFlag(3, 1, 0);
    Deliver(general, 2);
    EXPECT_EQ(db.added.size(), 2u);
}

TEST_F(MessageServerTest, TextsDuringTheDownloadAreDroppedAfterwardsShownInPaneZero) {
    Streams(1, false);
    view->ShowView(0, 0);
    const std::string during = "posted during the download";
    session.GetUtility().PostPooledMessage(view->GetSafeHwnd(), WM_MSG_AREA_TEXT, 257, during.data(), during.size());
    testsupport::PumpPending();
    Deliver(Header(7031));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g_MsgDownloadActive.load() == 0; }));
    const std::string after = "posted afterwards";
    session.GetUtility().PostPooledMessage(view->GetSafeHwnd(), WM_MSG_AREA_TEXT, 257, after.data(), after.size());
    testsupport::PumpPending();
    const std::vector<std::string> texts = panes[0].Texts();
    ASSERT_EQ(texts.size(), 1u) << texts[0];
    EXPECT_NE(texts[0].find("\tposted afterwards"), std::string::npos);
    EXPECT_EQ(texts[0][2], ':');  // the host clock's time first
    EXPECT_TRUE(panes[1].Texts().empty());
    ASSERT_EQ(db.added.size(), 1u);
    EXPECT_EQ(db.added[0].stream, -1);
}

TEST_F(MessageServerTest, ARequestThatCannotBePostedEndsTheDownload) {
    Streams(1, false);
    session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
    EXPECT_EQ(view->SendDownloadRequest(0, 1, 1), 0);
    EXPECT_EQ(g_MsgDownloadActive.load(), 0);
    EXPECT_EQ(session.GetMarketSession(1).m_DownloadComplete.load(), 1);
    const std::vector<std::string> texts = panes[0].Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Message Area Download could not be completed"), std::string::npos);
}

TEST_F(MessageServerTest, ADownloadSilentForSixtySecondsEnds) {
    hosttest::TestClockScope clock;
    Streams(2, true);
    view->ShowView(0, 0);
    clock.clock.Advance(50000);
    Deliver(Header(7011));  // a reply: the silence starts again
    clock.clock.Advance(50000);
    testsupport::PumpPending();
    EXPECT_EQ(g_MsgDownloadActive.load(), 1);
    clock.clock.Advance(11000);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g_MsgDownloadActive.load() == 0; }));
    EXPECT_EQ(session.GetMarketSession(1).m_DownloadComplete.load(), 1);
    EXPECT_EQ(view->GetFormatter()->GetDownloadActive(), 0);
    EXPECT_EQ(g_MsgStreamsLeft.load(), 0);
    EXPECT_EQ(link.Count(WM_REROUTE), 1u);
    const std::vector<std::string> texts = panes[0].Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Message Area Download could not be completed"), std::string::npos);
}

TEST_F(MessageServerTest, ClosingTheDatabaseDuringTheDownloadFreesTheMessageLocks) {
    Streams(1, false);
    view->ShowView(0, 0);
    EXPECT_EQ(::SendMessage(handler->GetSafeHwnd(), WM_THREAD_CLOSE_INDIVIDUAL_DB, 1, 0), 1);
    EXPECT_EQ(db.freedLocks, (std::vector<int32_t>{10000, 10021}));
    Deliver(Header(7031));
    ::SendMessage(handler->GetSafeHwnd(), WM_THREAD_CLOSE_INDIVIDUAL_DB, 1, 0);
    EXPECT_EQ(db.freedLocks.size(), 2u);
}

// The message server view lives on the main thread and the handler on its
// own: a view destroyed and freed while its entry still stands is passed
// over by its handle (nothing is read from the freed object), and the view
// entered again gets the next message. (The fixture's view stays: the
// handler formats with its formatter.)
TEST_F(MessageServerTest, AViewFreedBeforeItsEntryGoesIsPassedOver) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    auto general = [](uint64_t sequence, const std::string& text) {
        std::vector<uint8_t> m = Download6501(1, sequence, text);
        m.erase(m.begin(), m.begin() + 40);
        CUtility::SwapHeaderBytes(m.data());
        return m;
    };
    session.g_WindowList.Unregister(kKindMessageServer, view.get());
    auto other = std::make_unique<CMessageServer>(session, db);
    other->CreateEx(0, AfxRegisterWndClass(0), "Message Server", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    CWnd* const goneEntry = other.get();
    session.g_WindowList.Register(kKindMessageServer, goneEntry, GetCurrentThreadId());
    Deliver(general(9, "while the view lives"), 2);
    testsupport::PumpPending();
    ASSERT_EQ(panes[0].Texts().size(), 1u);

    other->DestroyWindow();
    other.reset();
    EXPECT_EQ(Deliver(general(10, "while its entry stands"), 2), 1);
    EXPECT_EQ(db.added.size(), 2u);  // stored all the same
    EXPECT_TRUE(session.g_WindowList.Unregister(kKindMessageServer, goneEntry));

    session.g_WindowList.Register(kKindMessageServer, view.get(), GetCurrentThreadId());
    Deliver(general(11, "to the view entered again"), 2);
    testsupport::PumpPending();
    const std::vector<std::string> shown = panes[0].Texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("to the view entered again"), std::string::npos);
}

// Views opened and closed in a loop on this thread while a handler on a
// thread of its own, as in the terminal, formats a broadcast feed and posts
// each record to them: it keeps only their handles, so a view closed
// between the handler's look at the registry and its post is passed over,
// whichever way round its entry and its object go (the sanitizer builds
// watch the reads). The fixture's view stays out of the registry: its
// formatter is the handler's.
TEST_F(MessageServerTest, ViewsOpenedAndClosedWhileTheHandlerPosts) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    session.g_WindowList.Unregister(kKindMessageServer, view.get());
    std::vector<uint8_t> general = Download6501(1, 9, "from the feed");
    general.erase(general.begin(), general.begin() + 40);
    CUtility::SwapHeaderBytes(general.data());
    std::atomic<HWND> handlerWindow{nullptr};
    std::atomic<bool> stop{false};
    std::atomic<int> budget{0};  // messages the handler may still take
    std::atomic<int> handled{0};
    std::atomic<bool> handlerDone{false};
    std::thread handlerThread([&] {
        CMsgServerTH threaded(session, db, view->GetFormatter());
        threaded.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        handlerWindow.store(threaded.GetSafeHwnd());
        const WPARAM w = MAKEWPARAM(WORD(1 | (2 << 8)), WORD(general.size()));
        for (;;) {
            testsupport::PumpUntil([&] { return stop.load() || budget.load() > 0; }, 600000);
            if (stop.load()) break;
            --budget;
            std::vector<uint8_t> copy = general;  // formatting reverses fields in place
            ::SendMessage(threaded.GetSafeHwnd(), WM_HOST_DATA, w, hosttest::PooledCopy(copy));
            ++handled;
        }
        threaded.DestroyWindow();
        handlerDone.store(true);
    });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return handlerWindow.load() != nullptr; }));
    // A few messages at a time, so the views' texts stay few.
    auto feed = [&](int count) {
        const int until = handled.load() + count;
        budget += count;
        return until;
    };
    constexpr int kCycles = 100;
    int served = 0;
    for (int i = 0; i < kCycles; ++i) {
        auto other = std::make_unique<CMessageServer>(session, db);
        other->CreateEx(0, AfxRegisterWndClass(0), "Message Server", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        CWnd* const entry = other.get();
        const size_t shown = panes[0].Texts().size();
        ASSERT_GE(session.g_WindowList.Register(kKindMessageServer, entry, GetCurrentThreadId()), 0);
        feed(3);
        if (testsupport::PumpUntil([&] { return panes[0].Texts().size() > shown; }, 5000)) ++served;
        other->DestroyWindow();
        if (i % 2 == 0) {
            session.g_WindowList.Unregister(kKindMessageServer, entry);  // the frame's order
            other.reset();
        } else {
            other.reset();
            const int until = feed(3);
            testsupport::PumpUntil([&] { return handled.load() >= until; }, 5000);  // the handler meets the freed entry
            session.g_WindowList.Unregister(kKindMessageServer, entry);
        }
    }
    stop.store(true);
    // A top-level window's end is told to the display's thread, this one,
    // when a display runs in the process: pump until the handler is gone.
    testsupport::PumpUntil([&] { return handlerDone.load(); }, 30000);
    handlerThread.join();
    testsupport::PumpPending();
    session.g_WindowList.Register(kKindMessageServer, view.get(), GetCurrentThreadId());
    EXPECT_EQ(served, kCycles);  // each view opened showed the feed
}

}  // namespace

namespace {

// Notes in order what happens across the two threads.
struct EventLog {
    std::mutex mutex;
    std::vector<std::string> events;
    void Note(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    }
    std::vector<std::string> Taken() {
        std::lock_guard lock(mutex);
        return events;
    }
};

// An online filter that notes its end: the view deletes its filters right
// after its formatter.
class NotingFilter : public COnLineFilter {
public:
    explicit NotingFilter(EventLog& log) : log_(log) {}
    ~NotingFilter() override { log_.Note("filter deleted"); }
    int Accepts(const MSG_AREA_RECORD&, int) override { return 0; }

private:
    EventLog& log_;
};

// Words a cancellation's rejection only once the test's thread has served a
// message it sends, then reads the formatter's texts it was given, as the
// real helper does: the format call is in progress while that thread runs.
class StallingHelper : public fmttest::FakeHelper {
public:
    EventLog* log = nullptr;
    HWND served = nullptr;  // a window of the test's thread
    std::atomic<bool> inside{false};
    void OnOrderMsg2072(HostMessage, MSG_AREA_RECORD*, const CTextMap& errors, const CTextMap&,
                        char*) override {
        inside.store(true);
        ::SendMessage(served, WM_USER + 7, 0, 0);
        log->Note(errors.empty() ? "helper resumed, texts gone" : "helper resumed");
    }
};

}  // namespace

// The message server view closed (a log-off closes it before the handler)
// while its handler, on a thread of its own as in the terminal, is inside a
// confirmation: the view's end waits for the message, then frees the
// formatter and the filters, and later messages find no formatter.
TEST_F(MessageServerTest, AViewClosedWhileItsHandlerFormatsWaitsForTheMessage) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    EventLog log;
    StallingHelper helper;
    helper.log = &log;
    RecordWnd served;
    helper.served = served.GetSafeHwnd();
    SetOTHostHelper(&helper);
    CMessageServer::SetFilterMaker([&log](int) { return std::make_unique<NotingFilter>(log); });
    auto closing = std::make_unique<CMessageServer>(session, db);
    CMessageServer::SetFilterMaker(nullptr);
    closing->CreateEx(0, AfxRegisterWndClass(0), "Message Server", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    session.g_WindowList.Unregister(kKindMessageServer, view.get());
    ASSERT_GE(session.g_WindowList.Register(kKindMessageServer, closing.get(), GetCurrentThreadId()), 0);

    fmttest::Msg rejection(TC_ORDER_CANCEL_REJECTED, kOrderRecordLength);
    rejection.Be16(116, 1);  // the regular book
    std::atomic<bool> done{false}, made{false}, go{false};
    bool formatterAfterwards = true;
    std::thread handlerThread([&] {
        CMsgServerTH threaded(session, db);  // asks the registered view for its formatter
        made.store(true);
        while (!go.load()) std::this_thread::yield();
        CFOMessageTH& handler = threaded.GetHandler();
        handler.SetSource(1);
        handler.OnDownloadMessage(rejection.View());
        formatterAfterwards = handler.HasFormatter();
        done.store(true);
    });
    // The view answers the handler's ask on this thread.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return made.load(); }));
    go.store(true);
    // This thread serves nothing until the view goes: the helper is held inside.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!helper.inside.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_TRUE(helper.inside.load());
    closing->DestroyWindow();
    session.g_WindowList.Unregister(kKindMessageServer, closing.get());
    closing.reset();
    log.Note("view deleted");
    EXPECT_TRUE(testsupport::PumpUntil([&] { return done.load(); }));
    handlerThread.join();
    SetOTHostHelper(nullptr);
    session.g_WindowList.Register(kKindMessageServer, view.get(), GetCurrentThreadId());

    EXPECT_EQ(log.Taken(),
              (std::vector<std::string>{"helper resumed", "filter deleted", "filter deleted", "view deleted"}));
    EXPECT_FALSE(formatterAfterwards);
    EXPECT_EQ(served.Count(WM_USER + 7), 1u);
}

// A hold in progress keeps the formatter through a withdrawal that gives up
// waiting (the view then keeps the formatter rather than free it); holds
// taken after the withdrawal get none.
TEST_F(MessageServerTest, AFormatterWithdrawnWhileHeldStaysWithItsHold) {
    FormatterLease lease(view->GetFormatter());
    {
        const FormatterLease::Hold outer(&lease);
        const FormatterLease::Hold nested(&lease);
        EXPECT_FALSE(lease.Withdraw(0));
        EXPECT_EQ(outer.get(), view->GetFormatter());
        EXPECT_EQ(nested.get(), view->GetFormatter());
        const FormatterLease::Hold late(&lease);
        EXPECT_FALSE(late);
        EXPECT_FALSE(lease.Available());
    }
    EXPECT_TRUE(lease.Withdraw(0));
    EXPECT_FALSE(FormatterLease::Hold(&lease));
    EXPECT_FALSE(FormatterLease::Hold(nullptr));
}
