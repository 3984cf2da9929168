// A market watch that stops freeing what it gets is sent no more than the
// outstanding limit; the rest waits, merged newest first, and reaches it once
// it has taken what it had.
#include <algorithm>

#include "marketwatch/tests/MwTestSupport.h"
#include "runtime/CKXMemoryMgr.h"
#include "platform/window/Window.h"

namespace mwtest {
namespace {

int32_t LastPriceAtWindow(const FakeWatch& w, int32_t token) {
    int32_t last = 0;
    for (const Got& g : w.got)
        for (const std::vector<uint8_t>& packet : g.packets) {
            if (g.Code() != 7208 || packet.size() < 42) continue;
            const int n = Host16(packet, 40);
            for (int r = 0; r < n; ++r)
                if (Host32(packet, 42 + r * 214) == token) last = Host32(packet, 42 + r * 214 + 12);
        }
    return last;
}

// The 7208 records of a post's packets (each packet whole: header, count,
// records), in order.
size_t RecordsOf(const Got& g) {
    size_t records = 0;
    for (const std::vector<uint8_t>& packet : g.packets) {
        const int n = Host16(packet, 40);
        EXPECT_EQ(packet.size(), 42u + static_cast<size_t>(n) * 214);
        EXPECT_LE(n, 4);
        records += static_cast<size_t>(n);
    }
    return records;
}

TEST_F(DecoderTest, ASlowWatchGetsTheLimitThenTheNewestOfEachContractAfterItCatchesUp) {
    FakeWatch& slow = AddWatch(1);
    FakeWatch& quick = AddWatch(2);
    slow.hold = true;
    for (int32_t t : {7001, 7002, 7003, 7004, 7005, 7006}) {
        Subscribe(t, 1);
        Subscribe(t, 2);
    }
    for (int i = 1; i <= 40; ++i) Broadcast(Make7208FO({{7001 + i % 6, 1, i, 1000 + i}}));

    EXPECT_EQ(slow.got.size(), static_cast<size_t>(CMktWatchThrdHndlr::kMaxOutstanding));
    EXPECT_EQ(decoder->GetFlowCount(1).outstanding.load(), CMktWatchThrdHndlr::kMaxOutstanding);
    EXPECT_EQ(decoder->WaitingCount(1), 6u);  // one per contract
    EXPECT_EQ(quick.got.size(), 40u);        // the other window is not held back

    slow.hold = false;
    slow.ReleaseHeld();  // its count falls to 0: it asks for what waits
    testsupport::PumpPending();
    EXPECT_EQ(decoder->WaitingCount(1), 0u);
    // The six waiting records come in one message of two packets of at most
    // four, counted as two.
    ASSERT_EQ(slow.got.size(), static_cast<size_t>(CMktWatchThrdHndlr::kMaxOutstanding) + 1);
    for (int32_t t = 7001; t <= 7006; ++t) EXPECT_EQ(LastPriceAtWindow(slow, t), LastPriceAtWindow(quick, t)) << t;
    const Got& flushed = slow.got.back();
    EXPECT_EQ(flushed.packets.size(), 2u);
    EXPECT_EQ(flushed.weight, 2);
    EXPECT_EQ(RecordsOf(flushed), 6u);
    // Each row came with its record.
    ASSERT_TRUE(flushed.hasResults);
    EXPECT_EQ(flushed.results.size(), 6u);
    EXPECT_EQ(decoder->GetFlowCount(1).outstanding.load(), 0);
}

TEST_F(DecoderTest, WithAShortPostQueueEveryContractEndsWithItsNewestPriceAtTheWindow) {
    FakeWatch& watch = AddWatch(3);
    for (int32_t t = 8001; t <= 8005; ++t) Subscribe(t, 3);
    const size_t saved = platform::GetPostQueueLimit();
    platform::SetPostQueueLimit(10);
    int32_t newest[5] = {};
    for (int i = 1; i <= 1000; ++i) {
        const int32_t token = 8001 + (i * 7) % 5;
        newest[token - 8001] = 5000 + i;
        Packet p = Make7208FO({{token, 1, i, 5000 + i}});
        // The feed keeps coming while the window drains only now and then.
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.bytes.data(), p.bytes.size());
        decoder->OnBroadcast(MAKEWPARAM(1, p.bytes.size()), reinterpret_cast<LPARAM>(node));
        if (i % 50 == 0) testsupport::PumpPending();
    }
    platform::SetPostQueueLimit(saved);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return decoder->WaitingCount(3) == 0; }));
    testsupport::PumpPending();
    for (int32_t t = 8001; t <= 8005; ++t) EXPECT_EQ(LastPriceAtWindow(watch, t), newest[t - 8001]) << t;
    EXPECT_LT(watch.got.size(), 1000u);
}

// A flushed message carries as many packets as the window has room for, each
// counted in its outstanding results: the window is sent no more than the
// limit, and freeing that message asks for the rest.
TEST_F(DecoderTest, AFlushedMessageCountsEachOfItsPacketsAndItsReleaseAsksForTheRest) {
    constexpr int kMax = CMktWatchThrdHndlr::kMaxOutstanding;
    FakeWatch& slow = AddWatch(1);
    slow.hold = true;
    for (int32_t t = 7001; t <= 7040; ++t) Subscribe(t, 1);
    for (int i = 0; i < kMax; ++i) Broadcast(Make7208FO({{7001, 1, i, 100 + i}}));
    for (int32_t t = 7001; t <= 7040; ++t) Broadcast(Make7208FO({{t, 1, 0, 1000 + t}}));
    ASSERT_EQ(decoder->WaitingCount(1), 40u);

    slow.ReleaseHeld();
    testsupport::PumpPending();
    ASSERT_EQ(slow.got.size(), static_cast<size_t>(kMax) + 1);
    EXPECT_EQ(slow.got.back().packets.size(), static_cast<size_t>(kMax));
    EXPECT_EQ(slow.got.back().weight, kMax);
    EXPECT_EQ(RecordsOf(slow.got.back()), 4u * kMax);
    EXPECT_EQ(decoder->GetFlowCount(1).outstanding.load(), kMax);
    EXPECT_EQ(decoder->WaitingCount(1), 40u - 4 * kMax);

    slow.ReleaseHeld();
    testsupport::PumpPending();
    ASSERT_EQ(slow.got.size(), static_cast<size_t>(kMax) + 2);
    EXPECT_EQ(slow.got.back().weight, 2);
    EXPECT_EQ(decoder->GetFlowCount(1).outstanding.load(), 2);
    EXPECT_EQ(decoder->WaitingCount(1), 0u);
    slow.ReleaseHeld();
    EXPECT_EQ(decoder->GetFlowCount(1).outstanding.load(), 0);
    for (int32_t t = 7001; t <= 7040; ++t) EXPECT_EQ(LastPriceAtWindow(slow, t), 1000 + t) << t;
}

// Units sent are kept for later merges: a later unit in their storage
// carries only its own record and rows.
TEST_F(DecoderTest, WaitingUnitsMadeAfterACatchUpCarryOnlyTheirOwnRecordAndRows) {
    FakeWatch& slow = AddWatch(1);
    for (int32_t t = 7001; t <= 7012; ++t) Subscribe(t, 1);
    for (int round = 0; round < 2; ++round) {
        slow.hold = true;
        const size_t before = slow.got.size();
        // Round 0 merges contracts 7001-7006, round 1 (in their storage) 7007-7012.
        for (int i = 0; i < 30; ++i)
            Broadcast(Make7208FO({{7001 + round * 6 + i % 6, 1, i, 1000 * (round + 1) + i}}));
        EXPECT_EQ(decoder->WaitingCount(1), 6u);
        slow.hold = false;
        slow.ReleaseHeld();
        testsupport::PumpPending();
        ASSERT_EQ(decoder->WaitingCount(1), 0u);
        for (size_t g = before + CMktWatchThrdHndlr::kMaxOutstanding; g < slow.got.size(); ++g) {
            const Got& flushed = slow.got[g];
            ASSERT_EQ(flushed.results.size(), RecordsOf(flushed)) << round;
            size_t row = 0;
            for (const std::vector<uint8_t>& packet : flushed.packets)
                for (int r = 0; r < Host16(packet, 40); ++r) {
                    const int32_t token = Host32(packet, 42 + r * 214);
                    EXPECT_GE(token, 7001 + round * 6);
                    EXPECT_EQ(flushed.results[row++].token, token) << round;
                }
        }
        for (int32_t t = 7001 + round * 6; t < 7007 + round * 6; ++t)
            EXPECT_EQ(LastPriceAtWindow(slow, t), 1000 * (round + 1) + 24 + (t - 7001 - round * 6)) << t;
    }
}

// The large pool's blocks in use (packets held or not yet freed).
int LargeBlocksInUse() {
    CMsgPoolMgr* pool = GetMemoryManager()->FindPool(GetMemoryManager()->GetLargePoolId());
    return pool->GetAllocatedCount() - pool->GetFreeCount();
}

// Packets of several records for a slow window: each contract reaches it
// with its newest record (the later of two in one packet) and its own row,
// and no pooled packet stays behind once what waited has gone out, or with
// the window when it closes.
TEST_F(DecoderTest, WaitingRecordsOfManyRecordPacketsReachTheWatchNewestAndTheirPacketsGoBack) {
    const int inUse = LargeBlocksInUse();
    FakeWatch& slow = AddWatch(1);
    for (int32_t t = 7001; t <= 7008; ++t) Subscribe(t, 1);  // 7009 is no window's
    int32_t newest[9] = {};
    auto feed = [&](int first, int packets) {
        for (int i = first; i < first + packets; ++i) {
            std::vector<Mbp> records;
            for (int r = 0; r < 4; ++r) {
                // Packet 20 has contract 7003 twice.
                const int32_t token = i == 20 && r == 3 ? 7003 : 7001 + (i * 3 + r) % 9;
                records.push_back({token, 1, i, 1000 * i + r});
                newest[token - 7001] = 1000 * i + r;
            }
            Broadcast(Make7208FO(records));
        }
    };
    slow.hold = true;
    feed(0, 40);
    EXPECT_EQ(decoder->WaitingCount(1), 9u);
    slow.hold = false;
    slow.ReleaseHeld();
    testsupport::PumpPending();
    ASSERT_EQ(decoder->WaitingCount(1), 0u);
    for (int32_t t = 7001; t <= 7009; ++t) EXPECT_EQ(LastPriceAtWindow(slow, t), newest[t - 7001]) << t;
    for (size_t g = CMktWatchThrdHndlr::kMaxOutstanding; g < slow.got.size(); ++g) {
        const Got& flushed = slow.got[g];
        RecordsOf(flushed);
        for (const std::vector<uint8_t>& packet : flushed.packets)
            for (int r = 0; r < Host16(packet, 40); ++r) {
                const int32_t token = Host32(packet, 42 + r * 214);
                const auto rows = std::count_if(flushed.results.begin(), flushed.results.end(),
                                                [&](const CMWThrdHndResult& row) { return row.token == token; });
                EXPECT_EQ(rows, token == 7009 ? 0 : 1) << token;
            }
    }
    EXPECT_EQ(LargeBlocksInUse(), inUse);

    // Held again, then closed: what waited for it is dropped with it.
    slow.hold = true;
    feed(40, 30);
    EXPECT_GT(decoder->WaitingCount(1), 0u);
    slow.hold = false;
    slow.ReleaseHeld();
    session.g_WindowList.Unregister(kKindMarketWatch, &slow);
    slow.DestroyWindow();
    FakeWatch& next = AddWatch(1);
    Broadcast(Make7208FO({{7001, 1, 0, 5}}));
    EXPECT_EQ(decoder->WaitingCount(1), 0u);
    EXPECT_EQ(LastPriceAtWindow(next, 7001), 5);
    EXPECT_EQ(LargeBlocksInUse(), inUse);
}

// Two waiting windows: each gets, in its own arrival order, the newest
// record of each contract among the packets it was sent, with its row; a
// packet only one of them is sent leaves the other's older record as it was.
TEST_F(DecoderTest, TwoWaitingWindowsEachGetTheNewestRecordsOfThePacketsTheyWereSent) {
    const int inUse = LargeBlocksInUse();
    FakeWatch& one = AddWatch(1);
    FakeWatch& two = AddWatch(2);
    one.hold = two.hold = true;
    for (int32_t t : {7001, 7002}) Subscribe(t, 1);
    for (int32_t t : {7003, 7004}) Subscribe(t, 2);
    for (int i = 0; i < CMktWatchThrdHndlr::kMaxOutstanding; ++i)
        Broadcast(Make7208FO({{7001, 1, i, 100 + i}, {7003, 1, i, 300 + i}}));
    Broadcast(Make7208FO({{7001, 1, 0, 1001}, {7003, 1, 0, 3001}, {7002, 1, 0, 2001}}));  // to both
    Broadcast(Make7208FO({{7003, 1, 0, 3002}, {7004, 1, 0, 4002}, {7009, 1, 0, 9002}}));  // to two only
    Broadcast(Make7208FO({{7001, 1, 0, 1003}, {7002, 1, 0, 2003}}));                      // to one only
    Broadcast(Make7208FO({{7002, 1, 0, 2004}, {7004, 1, 0, 4004}, {7002, 1, 0, 2005}}));  // to both
    const size_t sentOne = one.got.size(), sentTwo = two.got.size();
    one.hold = two.hold = false;
    one.ReleaseHeld();
    two.ReleaseHeld();
    testsupport::PumpPending();
    ASSERT_EQ(decoder->WaitingCount(1), 0u);
    ASSERT_EQ(decoder->WaitingCount(2), 0u);
    struct Record {
        int32_t token, price;
        bool operator==(const Record&) const = default;
    };
    auto flushed = [](const FakeWatch& w, size_t from) {
        std::vector<Record> records;
        for (size_t g = from; g < w.got.size(); ++g) {
            const Got& got = w.got[g];
            for (const std::vector<uint8_t>& packet : got.packets)
                for (int r = 0; r < Host16(packet, 40); ++r) {
                    const int32_t token = Host32(packet, 42 + r * 214);
                    records.push_back({token, Host32(packet, 42 + r * 214 + 12)});
                    const auto rows = std::count_if(got.results.begin(), got.results.end(),
                                                    [&](const CMWThrdHndResult& row) { return row.token == token; });
                    EXPECT_EQ(rows > 0, token != 7009) << token;
                }
        }
        return records;
    };
    EXPECT_EQ(flushed(one, sentOne), (std::vector<Record>{{7003, 3001}, {7001, 1003}, {7004, 4004}, {7002, 2005}}));
    EXPECT_EQ(flushed(two, sentTwo),
              (std::vector<Record>{{7001, 1001}, {7003, 3002}, {7009, 9002}, {7004, 4004}, {7002, 2005}}));
    EXPECT_EQ(LargeBlocksInUse(), inUse);
}

// A window sent a packet for a spread only gets its records without rows, as
// when it was posted, though a window holding their contracts waits for the
// same records.
TEST_F(DecoderTest, AWaitingWindowSentAPacketForASpreadOnlyGetsItsRecordsWithoutRows) {
    FakeWatch& one = AddWatch(1);
    FakeWatch& three = AddWatch(3);
    Subscribe(5001, 1);
    Subscribe(5002, 1);
    int32_t legs[2] = {5001, 5002};
    SendPooled(WM_MW_SPREAD_SUBSCRIBE, 3, legs, sizeof legs);
    one.hold = three.hold = true;
    for (int i = 0; i < CMktWatchThrdHndlr::kMaxOutstanding + 3; ++i)
        Broadcast(Make7208FO({{5001, 1, i, 1000000 + i}, {5002, 1, i, 1200000 + i}}));
    ASSERT_GT(decoder->WaitingCount(1), 0u);
    ASSERT_GT(decoder->WaitingCount(3), 0u);
    const size_t sentOne = one.got.size(), sentThree = three.got.size();
    one.hold = three.hold = false;
    one.ReleaseHeld();
    three.ReleaseHeld();
    testsupport::PumpPending();
    ASSERT_EQ(decoder->WaitingCount(1), 0u);
    ASSERT_EQ(decoder->WaitingCount(3), 0u);
    size_t records = 0;
    for (size_t g = sentOne; g < one.got.size(); ++g) {
        const size_t n = RecordsOf(one.got[g]);
        if (n > 0) {
            EXPECT_EQ(one.got[g].results.size(), n) << g;
        }
    }
    for (size_t g = sentThree; g < three.got.size(); ++g) {
        const Got& got = three.got[g];
        const size_t n = RecordsOf(got);
        if (n == 0) continue;
        records += n;
        EXPECT_TRUE(got.results.empty()) << g;
    }
    EXPECT_EQ(records, 2u);
    EXPECT_EQ(LastPriceAtWindow(three, 5001), 1000000 + CMktWatchThrdHndlr::kMaxOutstanding + 2);
}

// What a window got of the traded price of contracts, in the order it got
// it: the 7208 records' and the 7200s'.
struct Traded {
    int16_t code;
    int32_t token, last;
    bool operator==(const Traded&) const = default;
};
std::vector<Traded> TradedAtWindow(const FakeWatch& w, size_t from) {
    std::vector<Traded> out;
    for (size_t g = from; g < w.got.size(); ++g)
        for (const std::vector<uint8_t>& packet : w.got[g].packets) {
            if (w.got[g].Code() == 7200) out.push_back({7200, Host32(packet, 40), Host32(packet, 52)});
            if (w.got[g].Code() != 7208) continue;
            for (int r = 0; r < Host16(packet, 40); ++r)
                out.push_back({7208, Host32(packet, 42 + r * 214), Host32(packet, 42 + r * 214 + 12)});
        }
    return out;
}

Packet Make7200FO(int32_t token, int32_t last) {
    Packet p(7200, 410);
    p.Be32(40, token).Be16(44, 1).Be32(52, last);
    return p;
}

// Units of several families for one contract wait for a slow window: the
// 7208 records that go out together never pass an older unit of their own
// contract, so the window ends on the newest value; records of other
// contracts still go together past it.
TEST_F(DecoderTest, WaitingUnitsOfMixedFamiliesReachTheWatchInTheOrderTheyCame) {
    struct Case {
        const char* what;
        std::vector<Packet> feed;
        std::vector<Traded> got;
        size_t messages;
    };
    const Case cases[] = {
        {"a 7200 of the contract between two 7208s",
         {Make7208FO({{7002, 1, 0, 1}}), Make7200FO(7001, 200), Make7208FO({{7001, 1, 0, 300}})},
         {{7208, 7002, 1}, {7200, 7001, 200}, {7208, 7001, 300}},
         3},
        {"a 7200 after the contract's 7208",
         {Make7208FO({{7002, 1, 0, 1}}), Make7208FO({{7001, 1, 0, 300}}), Make7200FO(7001, 200)},
         {{7208, 7002, 1}, {7208, 7001, 300}, {7200, 7001, 200}},
         2},
        {"a 7200 of another contract between",
         {Make7208FO({{7002, 1, 0, 1}}), Make7200FO(7003, 200), Make7208FO({{7001, 1, 0, 300}})},
         {{7208, 7002, 1}, {7208, 7001, 300}, {7200, 7003, 200}},
         2},
        {"two 7200s, the second of the contract",
         {Make7208FO({{7002, 1, 0, 1}}), Make7200FO(7003, 5), Make7200FO(7001, 200),
          Make7208FO({{7003, 1, 0, 6}, {7001, 1, 0, 300}})},
         {{7208, 7002, 1}, {7200, 7003, 5}, {7200, 7001, 200}, {7208, 7003, 6}, {7208, 7001, 300}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        FakeWatch& slow = AddWatch(1);
        for (int32_t t : {7001, 7002, 7003, 7009}) Subscribe(t, 1);
        slow.hold = true;
        for (int i = 0; i < CMktWatchThrdHndlr::kMaxOutstanding; ++i) Broadcast(Make7208FO({{7009, 1, 0, i}}));
        for (const Packet& p : c.feed) Broadcast(p);
        const size_t sent = slow.got.size();
        ASSERT_EQ(sent, static_cast<size_t>(CMktWatchThrdHndlr::kMaxOutstanding));
        slow.hold = false;
        slow.ReleaseHeld();
        testsupport::PumpPending();
        ASSERT_EQ(decoder->WaitingCount(1), 0u);
        EXPECT_EQ(TradedAtWindow(slow, sent), c.got);
        EXPECT_EQ(slow.got.size() - sent, c.messages);
    }
}

// A 7211 and the legs' 7208 for one spread wait apart for a slow window: it
// gets both the spread book's columns and the legs' spread row.
TEST_F(DecoderTest, AWaiting7211AndTheLegs7208SpreadRowBothReachTheWatch) {
    FakeWatch& slow = AddWatch(1);
    int32_t legs[2] = {5001, 5002};
    SendPooled(WM_MW_SPREAD_SUBSCRIBE, 1, legs, sizeof legs);
    Subscribe(7009, 1);
    slow.hold = true;
    for (int i = 0; i < CMktWatchThrdHndlr::kMaxOutstanding; ++i) Broadcast(Make7208FO({{7009, 1, 0, i}}));
    Packet book(7211, 204);
    book.Be32(40, 5001).Be32(44, 5002).Be32(70, 7).Be32(74, 250).Be32(120, 8).Be32(124, 320);
    Broadcast(book);
    Broadcast(Make7208FO({{5001, 1, 0, 1000, 2, 990, 3, 1010}, {5002, 1, 0, 1300, 4, 1290, 5, 1310}}));
    const size_t sent = slow.got.size();
    slow.hold = false;
    slow.ReleaseHeld();
    testsupport::PumpPending();
    ASSERT_EQ(decoder->WaitingCount(1), 0u);
    bool bookRow = false, legRow = false;
    for (size_t g = sent; g < slow.got.size(); ++g) {
        const Got& got = slow.got[g];
        bookRow |= got.Code() == 7211 && !got.spreads.empty();
        legRow |= got.Code() == 7208 && !got.spreads.empty();
    }
    EXPECT_TRUE(bookRow);
    EXPECT_TRUE(legRow);
}

TEST_F(DecoderTest, ANewWindowUnderAHeldNumberStartsWithNothingOutstanding) {
    FakeWatch& first = AddWatch(1);
    first.hold = true;
    Subscribe(7001, 1);
    for (int i = 0; i < 12; ++i) Broadcast(Make7208FO({{7001, 1, 0, 10 + i}}));
    EXPECT_EQ(decoder->WaitingCount(1), 1u);
    // The window goes without freeing what it held (its copies go with it).
    first.hold = false;
    first.ReleaseHeld();
    session.g_WindowList.Unregister(kKindMarketWatch, &first);
    first.DestroyWindow();
    FakeWatch& second = AddWatch(1);
    Broadcast(Make7208FO({{7001, 1, 0, 99}}));
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(LastPriceAtWindow(second, 7001), 99);
}

// A window that catches up again and again before the decoder has taken its
// first ask asks once: more would crowd the decoder's queue behind the feed.
TEST_F(DecoderTest, AWatchAsksForWhatWaitsOnceUntilTheDecoderTakesTheAsk) {
    FakeWatch& slow = AddWatch(1);
    slow.hold = true;
    for (int32_t t : {7001, 7002, 7003}) Subscribe(t, 1);
    for (int i = 1; i <= 20; ++i) Broadcast(Make7208FO({{7001 + i % 3, 1, i, 1000 + i}}));
    ASSERT_EQ(decoder->WaitingCount(1), 3u);
    slow.hold = false;
    slow.ReleaseHeld();  // its count falls to 0: the first ask
    MW_FLOW_COUNT& flow = decoder->GetFlowCount(1);
    for (int again = 0; again < 3; ++again) {
        flow.outstanding.fetch_add(1);
        ReleaseResultMessage(new MW_RESULT_MSG{.flow = &flow}, 0);
    }
    int asks = 0;
    MSG m;
    while (::PeekMessage(&m, decoder->GetSafeHwnd(), WM_MW_RESULTS_TAKEN, WM_MW_RESULTS_TAKEN, PM_REMOVE)) {
        ++asks;
        ::DispatchMessage(&m);
    }
    EXPECT_EQ(asks, 1);
    testsupport::PumpPending();
    EXPECT_EQ(decoder->WaitingCount(1), 0u);  // the one ask brought what waited
    EXPECT_FALSE(flow.askPosted.load());
}

}  // namespace
}  // namespace mwtest
