// The spread depth message's byte order, its conversion into the stored
// record, the pair match, the 1022 request and the spread depth task.
#include <gtest/gtest.h>

#include <cstring>

#include "SpreadViewsFixture.h"
#include "common/CSpdMBP.h"
#include "localdb/records/CommonRecords.h"

namespace sptest {
namespace {

// Body integers of the request travel high byte first, so the request tests read them through this
// instead of a plain copy.
int32_t Be32(const uint8_t* p) { return int32_t(wire::GetBe32(p)); }

// Takes the message by value, so the caller's bytes stay in the order they were sent. The swapped
// bytes are copied into a struct rather than cast, which leaves alignment out of the question and
// gives ConvertBook the host-order input it needs.
BCAST_7211 Swapped(std::vector<uint8_t> m) {
    EXPECT_EQ(CSpdMBP::SwapBookBytes(m.data(), m.size()), 1);
    BCAST_7211 out;
    std::memcpy(&out, m.data(), sizeof out);
    return out;
}

// Reversing the bytes of a field is its own inverse, so a second swap must give the first message
// back. A field swapped with the wrong width or at overlapping offsets would tend to break that.
TEST(SpreadDepthCodec, SwappingTwiceRestoresTheMessage) {
    const std::vector<uint8_t> original = DepthMessage(ThreeLevelBook());
    std::vector<uint8_t> m = original;
    ASSERT_EQ(CSpdMBP::SwapBookBytes(m.data(), m.size()), 1);
    // Without this check a swap that did nothing at all would also pass the round trip.
    EXPECT_NE(m, original);
    EXPECT_TRUE(std::equal(m.begin(), m.begin() + 40, original.begin()));  // the header is left alone
    ASSERT_EQ(CSpdMBP::SwapBookBytes(m.data(), m.size()), 1);
    EXPECT_EQ(m, original);
}

TEST(SpreadDepthCodec, AShortMessageIsLeftUntouched) {
    std::vector<uint8_t> m = DepthMessage(ThreeLevelBook());
    const std::vector<uint8_t> original = m;
    // 203 is one byte less than the full 204-byte message. The length has to be tested before the
    // first field is swapped, or a refused message would come back half converted.
    EXPECT_EQ(CSpdMBP::SwapBookBytes(m.data(), 203), 0);
    EXPECT_EQ(m, original);
    EXPECT_EQ(CSpdMBP::SwapBookBytes(nullptr, 204), 0);
}

// Checks one value from each region of the body: tokens, counts, both depth sides, totals and the
// price difference fields. Differences stay scaled integers in the record; the window divides them
// by ten million, so 25000 is shown as 0.0025.
TEST(SpreadDepthCodec, ConvertedFieldsReadAsTheHostSentThem) {
    const BCAST_7211 m = Swapped(DepthMessage(ThreeLevelBook()));
    ldb_spmkt_info r;
    std::memset(&r, 0xAB, sizeof r);  // every byte the conversion does not fill is zeroed
    CSpdMBP::ConvertBook(m, r, 0);
    // The fields are copied to locals because EXPECT_EQ takes its arguments by reference, and this
    // way it never binds to a member of the record itself.
    const int32_t t1 = r.token1, t2 = r.token2, traded = r.long_values[1], carried = r.long_values[0];
    EXPECT_EQ(t1, kUsd);
    EXPECT_EQ(t2, kEur);
    EXPECT_EQ(traded, 40);
    EXPECT_EQ(carried, 3);
    const int16_t s0 = r.short_values[0], s1 = r.short_values[1];
    EXPECT_EQ(s0, 1);
    EXPECT_EQ(s1, 2);
    // The eight bytes of value8 are read back as a raw double, so the test checks the stored bit
    // pattern and not a numeric conversion.
    double carriedDouble = 0;
    std::memcpy(&carriedDouble, &r.value8, 8);
    EXPECT_DOUBLE_EQ(carriedDouble, 4.5);
    // Level 2 of the buy side is a good probe: 3 orders, 30 units and a negative difference, so a
    // lost sign or a wrong step between levels shows up.
    const int16_t orders2 = r.buy_depth[2].orders;
    const int32_t qty2 = r.buy_depth[2].quantity, diff2 = r.buy_depth[2].price;
    EXPECT_EQ(orders2, 3);
    EXPECT_EQ(qty2, 30);
    EXPECT_EQ(diff2, -25000);
    const int32_t sellDiff = r.sell_depth[1].price, sellQty = r.sell_depth[1].quantity;
    EXPECT_EQ(sellDiff, 75000);
    EXPECT_EQ(sellQty, 25);
    const double tb = r.total_buy_quantity, ts = r.total_sell_quantity;
    EXPECT_DOUBLE_EQ(tb, 60);
    EXPECT_DOUBLE_EQ(ts, 40);
    const int32_t v0 = r.values[0], open = r.values[1], high = r.values[2], low = r.values[3], last = r.values[4];
    EXPECT_EQ(v0, 5);
    EXPECT_EQ(open, 25000);
    EXPECT_EQ(high, 50000);
    EXPECT_EQ(low, -25000);
    EXPECT_EQ(last, 25000);
    // The record started as 0xAB throughout, so a zero here can only have been written by the
    // conversion.
    for (const char* p : {r.spare1, r.spare2})
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.buy_depth[i].spare[0] | r.buy_depth[i].spare[1], 0);
}

// With the last argument set to 1, the buy differences change sign: -500 becomes 500 and -25000
// becomes 25000. The sell difference of -700 and the last difference of 25000 pass through
// unchanged.
TEST(SpreadDepthCodec, NegationTurnsTheBuyDifferencesOnly) {
    SpreadBook b = ThreeLevelBook();
    b.buy[0].diff = -500;
    b.sell[0].diff = -700;
    const BCAST_7211 m = Swapped(DepthMessage(b));
    ldb_spmkt_info r{};
    CSpdMBP::ConvertBook(m, r, 1);
    const int32_t buy0 = r.buy_depth[0].price, buy2 = r.buy_depth[2].price, sell0 = r.sell_depth[0].price;
    const int32_t last = r.values[4];
    EXPECT_EQ(buy0, 500);
    EXPECT_EQ(buy2, 25000);
    EXPECT_EQ(sell0, -700);
    EXPECT_EQ(last, 25000);
}

TEST(SpreadDepthCodec, PairMatchesInEitherOrder) {
    SPD_COMBINATION c{};
    c.legs[0].token = kEur;
    c.legs[1].token = kUsd;
    ldb_spmkt_info r{};
    struct Case {
        int32_t t1, t2;
        // The third pair repeats one leg's token, so it would pass a check that only asked whether
        // each token belongs to some leg. The fourth shares a single token, which is not enough
        // either.
        bool match;
    } cases[] = {{kUsd, kEur, true}, {kEur, kUsd, true}, {kUsd, kUsd, false}, {kEur, kOpt, false}};
    for (const Case& k : cases) {
        r.token1 = k.t1;
        r.token2 = k.t2;
        EXPECT_EQ(CSpdMBP::MatchesCombination(r, c), k.match) << k.t1 << "," << k.t2;
    }
}

// The window's one-pass path gives byte for byte the record of swapping,
// converting and matching, and leaves the record alone for another pair.
TEST(SpreadDepthCodec, OnePassEqualsSwapConvertAndMatch) {
    // The combination holds EUR first, while the three-level book sends USD first and the noisy
    // message EUR first. The matching cases therefore cover the crossed and the straight order.
    SPD_COMBINATION c{};
    c.legs[0].token = kEur;
    c.legs[1].token = kUsd;
    // Every body byte distinct, so a field read from the wrong place or in
    // the wrong order shows; the lowest difference and negative counts too.
    std::vector<uint8_t> noisy(204, 0);
    // The factor 37 is odd, so the 164 consecutive offsets give different values modulo 256:
    // offset 40 gives 211, 41 gives 248 and 42 gives 29. The tokens and two fields are then
    // overwritten below.
    for (size_t i = 40; i < 204; ++i) noisy[i] = uint8_t(i * 37 + 11);
    wire::PutBe32(noisy.data() + 40, uint32_t(kEur));
    wire::PutBe32(noisy.data() + 44, uint32_t(kUsd));
    // Offset 74 is the first buy level's difference: levels start at 68 and the difference lies 6
    // bytes in. The lowest 32-bit value has no positive counterpart, so the negated run checks
    // that both paths give the same result for it.
    wire::PutBe32(noisy.data() + 68 + 6, 0x80000000u);
    // Offset 78 is the order count of the second buy level, ten bytes after the first. Read as a
    // signed 16-bit value, 0xFFFE is -2, so a path that widened it without its sign would differ.
    wire::PutBe16(noisy.data() + 78, 0xFFFE);
    SpreadBook other = ThreeLevelBook();
    other.token2 = kOpt;
    struct Case {
        const char* name;
        std::vector<uint8_t> message;
        bool match;
    } cases[] = {{"three levels", DepthMessage(ThreeLevelBook()), true},
                 {"every byte distinct", noisy, true},
                 {"another pair", DepthMessage(other), false}};
    for (const Case& k : cases)
        for (int negate : {0, 1}) {
            SCOPED_TRACE(std::string(k.name) + (negate ? ", negated" : ""));
            // Left unset on purpose of no value: the byte comparison below can hold only if
            // ConvertBook writes the whole record.
            ldb_spmkt_info expected;
            CSpdMBP::ConvertBook(Swapped(k.message), expected, negate);
            ASSERT_EQ(CSpdMBP::MatchesCombination(expected, c), k.match);
            ldb_spmkt_info r;
            // The 0xCD fill serves both outcomes. On a match, a byte the one-pass path forgets
            // differs from the expected record; on a mismatch, any byte it writes differs from the
            // fill.
            std::memset(&r, 0xCD, sizeof r);
            const std::vector<uint8_t> sent = k.message;
            // This path gets the message in the order the host sent it, without a swap beforehand.
            // Passing bytes that were already swapped would reverse the fields again.
            EXPECT_EQ(CSpdMBP::ConvertMatchingBook(sent.data(), sent.size(), c, r, negate), k.match);
            EXPECT_EQ(sent, k.message);  // read only
            if (k.match) {
                EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0);
            } else {
                const std::vector<uint8_t> untouched(sizeof r, 0xCD);
                EXPECT_EQ(std::memcmp(&r, untouched.data(), sizeof r), 0);
            }
        }
    // A short or null message is refused before the record is touched, so its zeroed token stays
    // 0.
    ldb_spmkt_info r{};
    const std::vector<uint8_t> m = DepthMessage(ThreeLevelBook());
    EXPECT_FALSE(CSpdMBP::ConvertMatchingBook(m.data(), 203, c, r, 0));
    EXPECT_FALSE(CSpdMBP::ConvertMatchingBook(nullptr, 204, c, r, 0));
    const int32_t kept = r.token1;
    EXPECT_EQ(kept, 0);
}

// The market watch decoder reads the first levels' quantities and
// differences at 70/74 and 120/124 after the swap: they are those the host sent.
TEST(SpreadDepthCodec, MarketWatchReadsStayWhereTheyWere) {
    SpreadBook b = ThreeLevelBook();
    std::vector<uint8_t> m = DepthMessage(b);
    ASSERT_EQ(CSpdMBP::SwapBookBytes(m.data(), m.size()), 1);
    // Offsets such as 70 are not multiples of four, so the value is copied out instead of being
    // read through an int32_t pointer.
    auto get = [&](size_t o) {
        int32_t v;
        std::memcpy(&v, m.data() + o, 4);
        return v;
    };
    EXPECT_EQ(get(40), kUsd);
    EXPECT_EQ(get(44), kEur);
    // A level is ten bytes: a 2-byte order count, a 4-byte quantity and a 4-byte difference. The
    // buy side starts at 68, giving 70 and 74; five levels later the sell side starts at 118,
    // giving 120 and 124.
    EXPECT_EQ(get(70), 10);
    EXPECT_EQ(get(74), 25000);
    EXPECT_EQ(get(120), 15);
    EXPECT_EQ(get(124), 50000);
}

class SpreadDepthRequest : public SpreadViewsTest {};

// A leg without strike or option type is sent with -1 and XX, not with zeros or blanks. The
// expected length follows from the layout: 44 bytes before the legs plus two legs of 34 bytes make
// 112.
TEST_F(SpreadDepthRequest, FuturesLegsSendMinusOneAndXX) {
    SPD_MBP_REQ r;
    CSpdMBP::BuildRequest(Futures(), 1001, r);
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    int16_t code, length;
    // The code and length in the header are compared in host order, while the body fields further
    // down are read high byte first.
    std::memcpy(&code, p + 10, 2);
    std::memcpy(&length, p + 38, 2);
    EXPECT_EQ(code, TC_SPD_MBP_REQ);
    EXPECT_EQ(length, 112);
    EXPECT_EQ(Be32(p + 40), 1001);
    for (size_t leg : {size_t{44}, size_t{78}}) {
        EXPECT_EQ(Be32(p + leg + 20), ExpiryTime(kExpiry));
        EXPECT_EQ(Be32(p + leg + 24), -1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + leg + 28), 2), "XX");
        EXPECT_EQ(p[leg + 30] | p[leg + 31], 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + leg + 32), 2), "XX");
    }
    EXPECT_EQ(Be32(p + 44), kUsd);
    EXPECT_EQ(Be32(p + 78), kEur);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 48), 6), "FUTCUR");
    // The symbol field is ten bytes padded with blanks and has no terminating zero, so the
    // comparison takes a fixed length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 54), 10), "USDINR    ");
}

// A strike of 84.5 is scaled by ten million to 845000000, which still fits in 32 bits. The futures
// leg beside it keeps -1 and XX, so the choice is made for each leg separately.
TEST_F(SpreadDepthRequest, AnOptionLegKeepsItsTypeAndStrike) {
    SPD_COMBINATION c{};
    c.legs[0] = Leg(kOpt, "OPTCUR", "USDINR", "84.5", "CE");
    c.legs[1] = Leg(kEur, "FUTCUR", "EURINR");
    SPD_MBP_REQ r;
    CSpdMBP::BuildRequest(c, 1001, r);
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    EXPECT_EQ(Be32(p + 44 + 24), 845000000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 44 + 28), 2), "CE");
    EXPECT_EQ(Be32(p + 78 + 24), -1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 78 + 28), 2), "XX");
}

class SpreadDepthTask : public SpreadViewsTest {
protected:
    void SetUp() override {
        SpreadViewsTest::SetUp();
        window = OpenDepth();
        ASSERT_NE(window, nullptr);
    }
    // Returns the result the task wrote, while expect is compared with the task's own return
    // value. In these tests the result is 1 for a stored record shown, 0 for a request sent and -1
    // for a refused post.
    int16_t Start(const SPD_COMBINATION& c, int expect = 1) {
        CSpdMBP task;
        // 99 is none of the results the tests expect, so a task that never writes its result is
        // noticed.
        int16_t result = 99;
        EXPECT_EQ(task.StartFromSpread(c.legs, sizeof c, &result), expect);
        // Posted messages are delivered before the caller looks at the link or the window.
        PumpPending();
        return result;
    }
    CSpdMBPDetails* window = nullptr;
};

// The local record is enough to fill the window, so no 1022 goes out. The stored difference is
// shown with its own sign, 25000 as 0.0025, unlike one that arrives in a 1023 reply.
TEST_F(SpreadDepthTask, AStoredRecordIsShownWithoutAskingTheHost) {
    ldb_spmkt_info stored{};
    stored.token1 = kUsd;
    stored.token2 = kEur;
    stored.buy_depth[0] = {4, {}, 12, 25000};
    stored.total_buy_quantity = 12;
    ASSERT_EQ(db_.UpdateSpdMktInfo(kUsd, kEur, &stored), 0);
    EXPECT_EQ(Start(Futures()), 1);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(window->GetStatusFlag(), 0);
    EXPECT_EQ(window->GetBuyGrid()->GetCellText(0, 1), "12");
    EXPECT_EQ(window->GetBuyGrid()->GetCellText(0, 2), "0.0025");
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kLeg1Symbol), "USDINR");
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kLeg2Symbol), "EURINR");
}

TEST_F(SpreadDepthTask, AMissingRecordShowsTheStatusAndAsksTheHost) {
    EXPECT_EQ(Start(Futures()), 0);
    ASSERT_EQ(link.sent.size(), 1u);
    ASSERT_EQ(link.sent[0].size(), 112u);
    int16_t code;
    std::memcpy(&code, link.sent[0].data() + 10, 2);
    EXPECT_EQ(code, TC_SPD_MBP_REQ);
    EXPECT_EQ(window->GetStatusText(), "No spread MBP found for this combination");
    EXPECT_TRUE(window->LabelShown(CSpdMBPDetails::kStatus));
    // The totals give way to the status text until depth arrives.
    EXPECT_FALSE(window->LabelShown(CSpdMBPDetails::kTotalBuy));

    // The reply brings the depth; its buy differences come negated.
    SpreadBook b = ThreeLevelBook();
    b.buy[0].diff = 25000;
    std::vector<uint8_t> reply = DepthMessage(b, TC_SPD_MBP_REPLY);
    EXPECT_EQ(window->TakeHostData(reply.data(), reply.size(), 1), 1);
    EXPECT_EQ(window->GetStatusFlag(), 0);
    EXPECT_EQ(window->GetBuyGrid()->GetCellText(0, 2), "-0.0025");
    EXPECT_TRUE(window->LabelShown(CSpdMBPDetails::kTotalBuy));

    // The broadcast moves the book on; a second 1023, which nothing asked
    // for, does not take it back.
    b.buy[0].qty = 44;
    std::vector<uint8_t> broadcast = DepthMessage(b, TC_BCAST_SPREAD_MBP);
    EXPECT_EQ(window->TakeHostData(broadcast.data(), broadcast.size(), 1), 1);
    // The first reply used up the wait that the request had set. The same bytes are now refused
    // with 0, and the grid keeps the broadcast's quantity of 44 and its difference without
    // negation.
    EXPECT_EQ(window->TakeHostData(reply.data(), reply.size(), 1), 0);
    EXPECT_EQ(window->GetBuyGrid()->GetCellText(0, 1), "44");
    EXPECT_EQ(window->GetBuyGrid()->GetCellText(0, 2), "0.0025");
}

TEST_F(SpreadDepthTask, AReplyNoRequestAwaitsIsDroppedErrorsToo) {
    ldb_spmkt_info stored{};
    stored.token1 = kUsd;
    stored.token2 = kEur;
    stored.buy_depth[0] = {4, {}, 12, 25000};
    ASSERT_EQ(db_.UpdateSpdMktInfo(kUsd, kEur, &stored), 0);
    EXPECT_EQ(Start(Futures()), 1);  // shown from the stored record: no 1022
    EXPECT_FALSE(window->IsReplyWaiting());
    // Both a good reply and one with an error code are tried. The error must not raise the status
    // text either, since the window asked for nothing.
    for (int16_t error : {0, 16012}) {
        SpreadBook b = ThreeLevelBook();
        std::vector<uint8_t> reply = DepthMessage(b, TC_SPD_MBP_REPLY, error);
        EXPECT_EQ(window->TakeHostData(reply.data(), reply.size(), 1), 0) << error;
        EXPECT_EQ(window->GetBuyGrid()->GetCellText(0, 1), "12") << error;
        EXPECT_EQ(window->GetStatusFlag(), 0) << error;
    }
}

// The status text is already up when the request fails to go out. The window must not be left
// waiting, or a later 1023 would be taken as the answer to a request that was never sent.
TEST_F(SpreadDepthTask, ARefusedPostGivesMinusOne) {
    session.GetUtility().SetSendAllowance(1, 0);
    session.SetConnectionWindow(1, nullptr, 0);
    EXPECT_EQ(Start(Futures()), -1);
    EXPECT_EQ(window->GetStatusText(), "No spread MBP found for this combination");
    EXPECT_FALSE(window->IsReplyWaiting());
}

// Here the task itself returns 0 and reports through a message box, yet the result variable is
// still written, with 1. A caller therefore has to look at the return value before it reads the
// result.
TEST_F(SpreadDepthTask, NoWindowRefusesTheTask) {
    session.ClearRegistryEntry(kKindSpdMBPDetails, 0);
    session.g_WindowList.SetCount(kKindSpdMBPDetails, 0);
    EXPECT_EQ(Start(Futures(), 0), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "No more spread MBP tasks can be started.");
}

}  // namespace
}  // namespace sptest
