// The market by aggregate calculator: the requests' bytes, the depth
// computations (cumulative quantity, WAP, value, mid price, impact) and the
// decoding of the host's standard and user-defined aggregates.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "depth/CMBA.h"

namespace {

// The contract the calculator is asked to view, and the default token of the replies, so a test
// has to name another token to be refused.
constexpr int32_t kToken = 5001;

// Writes a double with its highest byte first, whatever the machine's own order. 1.5 has the bits
// 3ff8000000000000, so the first two bytes written are 3f and f8, as in the cumulative value
// request further down.
void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

// The code at byte 10 is copied in the machine's own byte order, unlike the body fields from byte
// 40 on, which are big-endian. Bytes not filled later stay zero, which reads as an empty level or
// step.
std::vector<uint8_t> Message(int16_t code, size_t length) {
    std::vector<uint8_t> m(length, 0);
    std::memcpy(m.data() + 10, &code, 2);
    return m;
}

// One price level, the price in host units with seven decimals: 835000000 is 83.5000.
struct Lvl {
    int32_t qty, price;
};

// A 1021 reply (levels 10 bytes apart from 74) or one 7208 record.
std::vector<uint8_t> Reply1021(const std::vector<Lvl>& buy, const std::vector<Lvl>& sell, int32_t token = kToken) {
    // Five buy levels of 10 bytes fill 74 to 123 and the sell levels start at 124. A sixth buy
    // level would be overwritten by the first sell level, so pass at most five a side.
    auto m = Message(TC_MBP_INQUIRY_REPLY, 200);
    wire::PutBe32(m.data() + 40, uint32_t(token));
    wire::PutBe16(m.data() + 44, 1);
    for (size_t i = 0; i < buy.size(); ++i) {
        wire::PutBe32(m.data() + 74 + 10 * i, uint32_t(buy[i].qty));
        wire::PutBe32(m.data() + 78 + 10 * i, uint32_t(buy[i].price));
    }
    for (size_t i = 0; i < sell.size(); ++i) {
        wire::PutBe32(m.data() + 124 + 10 * i, uint32_t(sell[i].qty));
        wire::PutBe32(m.data() + 128 + 10 * i, uint32_t(sell[i].price));
    }
    return m;
}

// Builds one 214-byte record per token from byte 42. The count is a separate argument, so a test
// can announce fewer records than the message carries.
std::vector<uint8_t> Bcast7208(const std::vector<int32_t>& tokens, int16_t count, const std::vector<Lvl>& buy) {
    auto m = Message(TC_BCAST_MBP, 42 + 214 * tokens.size());
    wire::PutBe16(m.data() + 40, uint16_t(count));
    for (size_t r = 0; r < tokens.size(); ++r) {
        uint8_t* rec = m.data() + 42 + 214 * r;
        wire::PutBe32(rec, uint32_t(tokens[r]));
        wire::PutBe16(rec + 4, 1);
        for (size_t i = 0; i < buy.size(); ++i) {
            wire::PutBe32(rec + 56 + 12 * i, uint32_t(buy[i].qty));
            // Adds the record's index to the price, so a result shows which record it was read
            // from: 835000001 is the second.
            wire::PutBe32(rec + 60 + 12 * i, uint32_t(buy[i].price + int32_t(r)));
        }
    }
    return m;
}

// One 48-byte step, 24 bytes for each side: cumulative quantity, WAP, value, impact and price. The
// values are in hundredths on the wire.
struct Step {
    int32_t buyCum, buyWap;
    double buyValue;
    int32_t buyImpact, buyPrice, sellCum, sellWap;
    double sellValue;
    int32_t sellImpact, sellPrice;
};

// A standard aggregate: reply (shift 0) or broadcast (shift 2).
std::vector<uint8_t> Standard(int16_t code, const std::vector<Step>& steps, int16_t count, int32_t mid, size_t shift) {
    // The broadcast lacks two bytes after the token, so everything behind it moves up: the count
    // from 46 to 44, the mid price from 56 to 54 and the steps from 60 to 58. The token stays at
    // 40 in both.
    auto m = Message(code, 60 - shift + 48 * steps.size());
    wire::PutBe32(m.data() + 40, uint32_t(kToken));
    wire::PutBe16(m.data() + 46 - shift, uint16_t(count));
    wire::PutBe32(m.data() + 56 - shift, uint32_t(mid));
    for (size_t i = 0; i < steps.size(); ++i) {
        uint8_t* s = m.data() + 60 - shift + 48 * i;
        const Step& t = steps[i];
        wire::PutBe32(s, uint32_t(t.buyCum));
        wire::PutBe32(s + 4, uint32_t(t.buyWap));
        PutBeDouble(s + 8, t.buyValue);
        wire::PutBe32(s + 16, uint32_t(t.buyImpact));
        wire::PutBe32(s + 20, uint32_t(t.buyPrice));
        wire::PutBe32(s + 24, uint32_t(t.sellCum));
        wire::PutBe32(s + 28, uint32_t(t.sellWap));
        PutBeDouble(s + 32, t.sellValue);
        wire::PutBe32(s + 40, uint32_t(t.sellImpact));
        wire::PutBe32(s + 44, uint32_t(t.sellPrice));
    }
    return m;
}

// Builds a 72-byte result holding one side, which the side field names. The double at 52 is
// written byte by byte, so its offset need not be a multiple of 8.
std::vector<uint8_t> UserResult(int16_t code, int16_t side, int32_t cum, double value, int32_t wap, int32_t impact,
                                int32_t price) {
    auto m = Message(code, 72);
    wire::PutBe32(m.data() + 40, uint32_t(kToken));
    wire::PutBe16(m.data() + 46, uint16_t(side));
    wire::PutBe32(m.data() + 48, uint32_t(cum));
    PutBeDouble(m.data() + 52, value);
    wire::PutBe32(m.data() + 60, uint32_t(wap));
    wire::PutBe32(m.data() + 64, uint32_t(impact));
    wire::PutBe32(m.data() + 68, uint32_t(price));
    return m;
}

// Holds the calculator together with the rows it fills. The rows belong to the caller and outlive
// a message, which is why tests clear them before checking a second one.
class MarketByAggregateCalc : public ::testing::Test {
protected:
    void SetUp() override {
        // Four decimals give price texts such as "83.5000".
        calc.SetPriceDecimals(4);
        MBA_INQUIRY_PARAMS p;
        p.token = kToken;
        std::strcpy(p.symbol, "USDINR");
        p.multiplier = 1000;
        // Tells the calculator which contract is in view. Replies are matched against this token,
        // so without the call they would be refused.
        calc.RequestView(p, CMBA::kBestFivePrices);
        std::memset(rows, 0, sizeof rows);
    }
    // Returns 0 for an accepted message and -1 for one that is not the viewed contract's. 0 does
    // not promise that rows were filled, so the row counts need checking as well.
    int Take(const std::vector<uint8_t>& m) { return calc.ProcessMessage(m.data(), m.size(), 1, rows); }
    CMBA calc;
    MBA_ROW rows[kMbaRows];
};

// Two bids and one offer worked by hand. Values are quantity times WAP times the multiplier: 100 x
// 83.5 x 1000 = 8350000, and 200 x 83.25 x 1000 = 16650000.
TEST_F(MarketByAggregateCalc, BestFivePricesWorkedExample) {
    ASSERT_EQ(Take(Reply1021({{100, 835000000}, {100, 830000000}}, {{50, 836000000}})), 0);
    EXPECT_EQ(calc.BuyRows(), 2);
    EXPECT_EQ(calc.SellRows(), 1);
    EXPECT_EQ(rows[0].buy_cum_qty, 100);
    EXPECT_EQ(rows[0].buy_wap, 835000000);
    EXPECT_EQ(rows[0].buy_value, 8350000.0);
    EXPECT_EQ(rows[1].buy_cum_qty, 200);
    EXPECT_EQ(rows[1].buy_wap, 832500000);
    EXPECT_EQ(rows[1].buy_value, 16650000.0);
    EXPECT_EQ(rows[0].mid_price, 835500000);
    // Impact is the distance of the WAP from the mid price in millionths of the mid, cut to a
    // whole number: 0.05 / 83.55 gives 598, and 0.30 / 83.55 gives 3590.66, hence 3590.
    EXPECT_EQ(rows[0].buy_impact, 598);
    EXPECT_EQ(rows[1].buy_impact, 3590);
    EXPECT_STREQ(rows[0].buy_price_text, "83.5000");
    EXPECT_STREQ(rows[0].sell_price_text, "83.6000");
    EXPECT_EQ(rows[0].side_mark, 2);
}

// Figures of the contract's decimals that a double holds just below
// themselves still come out whole in host units.
TEST_F(MarketByAggregateCalc, WapAndMidPriceAreTheNearestHostUnit) {
    ASSERT_EQ(Take(Reply1021({{100, 830050000}, {100, 830000000}}, {{100, 830100000}})), 0);
    // The average of 83.0050 and 83.0000. Cutting a double that sits slightly below the figure
    // would give 830024999, one unit short.
    EXPECT_EQ(rows[1].buy_wap, 830025000);  // 83.0025
    EXPECT_EQ(rows[0].mid_price, 830075000);
    std::memset(rows, 0, sizeof rows);
    ASSERT_EQ(Take(Reply1021({{100, 830000000}}, {{100, 830050000}})), 0);
    EXPECT_EQ(rows[0].mid_price, 830025000);
}

// With no offers the best bid stands in as the mid price. The first row then has no impact, and
// the second is measured from 83.5 to its WAP of 83.25. With no levels at all the mid price is 0.
TEST_F(MarketByAggregateCalc, OneSidedAndEmptyBooks) {
    ASSERT_EQ(Take(Reply1021({{100, 835000000}, {100, 830000000}}, {})), 0);
    EXPECT_EQ(rows[0].mid_price, 835000000);  // the best bid
    EXPECT_EQ(rows[0].buy_impact, 0);
    EXPECT_EQ(rows[1].buy_impact, 2994);  // 0.25 / 83.5
    std::memset(rows, 0, sizeof rows);
    ASSERT_EQ(Take(Reply1021({}, {})), 0);
    EXPECT_EQ(calc.BuyRows() + calc.SellRows(), 0);
    EXPECT_EQ(rows[0].mid_price, 0);
}

TEST_F(MarketByAggregateCalc, ABuyGapKeepsTheCumulativeQuantityWithItsWap) {
    // Level 1 empty: level 2 carries 100 + 300, the quantity its WAP is of.
    ASSERT_EQ(Take(Reply1021({{100, 835000000}, {0, 0}, {300, 830000000}}, {{50, 836000000}, {0, 0}, {70, 1}})), 0);
    // The count is of filled rows and not of the last index: rows 0 and 2 are filled and row 1 is
    // empty, so a loop that stops at BuyRows() would miss row 2.
    EXPECT_EQ(calc.BuyRows(), 2);
    EXPECT_EQ(rows[1].buy_cum_qty, 0);
    EXPECT_EQ(rows[2].buy_cum_qty, 400);
    // (100 x 83.5 + 300 x 83) / 400 = 83.125, and 400 x 83.125 x 1000 gives the value of 33250000.
    EXPECT_EQ(rows[2].buy_wap, 831250000);
    EXPECT_EQ(rows[2].buy_value, 33250000.0);
    EXPECT_EQ(calc.SellRows(), 1);  // the sell side stops at its first gap
}

TEST_F(MarketByAggregateCalc, Broadcast7208MatchesItsFirstOrSecondRecord) {
    EXPECT_EQ(Take(Bcast7208({kToken + 1, kToken}, 2, {{100, 835000000}})), 0);
    EXPECT_EQ(rows[0].buy_price, 835000001);  // the second record's
    // The wanted record is present but lies beyond the announced count, so it must not be found.
    EXPECT_EQ(Take(Bcast7208({kToken + 1, kToken}, 1, {{100, 835000000}})), -1);
    EXPECT_EQ(Take(Bcast7208({kToken + 1}, 1, {{100, 835000000}})), -1);
    // A negative quantity is no level in a broadcast.
    std::memset(rows, 0, sizeof rows);
    // The message is still accepted, because its contract matches; it just contributes no buy row.
    EXPECT_EQ(Take(Bcast7208({kToken}, 1, {{-5, 835000000}})), 0);
    EXPECT_EQ(calc.BuyRows(), 0);
}

// Sends eight steps where five are shown. Buy quantities stop after two steps and sell quantities
// go on, which proves that neither side's end cuts the other short.
TEST_F(MarketByAggregateCalc, StandardAggregatesDecodeAtMostFiveStepsPerSideIndependently) {
    std::vector<Step> steps(8);
    for (int i = 0; i < 8; ++i)
        steps[i] = {i < 2 ? 100 * (i + 1) : 0, 835000000, 835000050.0, 10 * i, 835000000 - i,
                    50 * (i + 1),              836000000, 41800000.0,  20 * i, 836000000 + i};
    // Replies and broadcasts carry the same fields at different offsets, so the same expectations
    // run over all four codes.
    for (auto [code, shift] : {std::pair{TC_MBA_STD_CUM_QTY_REPLY, size_t(0)}, {TC_MBA_STD_CUM_VALUE_REPLY, size_t(0)},
                               {TC_BCAST_MBA_MODE2, size_t(2)}, {TC_BCAST_MBA_MODE3, size_t(2)}}) {
        std::memset(rows, 0, sizeof rows);
        ASSERT_EQ(Take(Standard(code, steps, 8, 835500000, shift)), 0) << code;
        EXPECT_EQ(calc.BuyRows(), 2) << code;
        EXPECT_EQ(calc.SellRows(), 5) << code;
        EXPECT_EQ(rows[0].mid_price, 835500000) << code;
        EXPECT_EQ(rows[1].buy_cum_qty, 200);
        // 835000050 hundredths are 8350000.5, which rounds up to 8350001.
        EXPECT_EQ(rows[0].buy_value, 8350001.0);  // hundredths to whole, halves up
        EXPECT_EQ(rows[4].sell_impact, 80);
        EXPECT_EQ(rows[4].sell_price, 836000004);
        EXPECT_EQ(rows[2].buy_cum_qty, 0);
    }
    // A count beyond the steps the message holds reads only those.
    std::memset(rows, 0, sizeof rows);
    // The message is long enough for one step although it announces five, so the length has to
    // limit the reading.
    ASSERT_EQ(Take(Standard(TC_MBA_STD_CUM_QTY_REPLY, {steps[0]}, 5, 1, 0)), 0);
    EXPECT_EQ(calc.SellRows(), 1);
}

// A user-defined result fills the one side it names, in row 0. The value is again in hundredths:
// 2505000 becomes 25050.
TEST_F(MarketByAggregateCalc, UserDefinedResultsFillRowZeroOfTheirSide) {
    ASSERT_EQ(Take(UserResult(TC_MBA_USER_WAP_REPLY, 2, 300, 2505000.0, 835000000, 120, 836000000)), 0);
    EXPECT_EQ(calc.SellRows(), 1);
    EXPECT_EQ(calc.BuyRows(), 0);
    EXPECT_EQ(rows[0].side_mark, 2);
    EXPECT_EQ(rows[0].sell_value, 25050.0);
    EXPECT_EQ(rows[0].sell_wap, 835000000);
    EXPECT_STREQ(rows[0].sell_price_text, "83.6000");
    // A result of zero quantity still marks its side but counts as no row, which lets a caller
    // tell an empty answer from a filled one.
    ASSERT_EQ(Take(UserResult(TC_MBA_USER_CUM_QTY_REPLY, 2, 0, 0, 0, 0, 0)), 0);
    EXPECT_EQ(rows[0].side_mark, 2);
    EXPECT_EQ(calc.SellRows(), 0);
    ASSERT_EQ(Take(UserResult(TC_MBA_USER_CUM_VALUE_REPLY, 1, 10, 0, 1, 1, 1)), 0);
    EXPECT_EQ(calc.BuyRows(), 1);
    // Short results and other codes are not decoded.
    auto shortResult = UserResult(TC_MBA_USER_WAP_REPLY, 1, 10, 0, 1, 1, 1);
    // Two bytes short of the full 72. The call returns 0 as for a good message, but the earlier
    // row count is reset and nothing is decoded.
    shortResult.resize(70);
    EXPECT_EQ(Take(shortResult), 0);
    EXPECT_EQ(calc.BuyRows(), 0);
    EXPECT_EQ(Take(Message(TC_MBA_USER_CUM_QTY_REQ, 64)), 0);
    EXPECT_EQ(calc.BuyRows() + calc.SellRows(), 0);
}

TEST_F(MarketByAggregateCalc, AnotherContractIsRefusedAndTheRowsUntouched) {
    // A marker value: a refused message must leave the caller's rows as they were.
    rows[0].buy_cum_qty = 77;
    EXPECT_EQ(Take(Reply1021({{100, 835000000}}, {}, kToken + 1)), -1);
    EXPECT_EQ(Take(UserResult(TC_MBA_USER_WAP_REPLY, 1, 1, 0, 1, 1, 1)), 0);
    // After the reset no contract is in view, so even the token accepted one line earlier is
    // refused.
    calc.ResetContract();
    // Set again because the accepted result in between may have written to row 0.
    rows[0].buy_cum_qty = 77;
    EXPECT_EQ(Take(UserResult(TC_MBA_USER_WAP_REPLY, 1, 1, 0, 1, 1, 1)), -1);
    EXPECT_EQ(rows[0].buy_cum_qty, 77);
}

// Fixes the request layout of each view byte for byte. The parameters hold a quantity, a value and
// a WAP all at once, yet a request carries only the one its view asks for and leaves the others
// zero.
TEST(MarketByAggregateRequests, GoldenBytesOfTheSixViews) {
    MBA_INQUIRY_PARAMS p;
    p.token = 0x01020304;
    std::strcpy(p.symbol, "USDINR");
    p.side = 2;
    p.cum_value = 1.5;
    p.cum_qty = 0x0A0B0C0D;
    p.wap = 0x11223344;
    struct Case {
        int view;
        int16_t code;
        size_t length;
        std::string body;  // bytes 40 on, hex
    };
    // The 64-byte bodies hold the token, a 1, the side, the quantity at 48, the value at 52 and
    // the WAP at 60. The views are not in numeric order here: 5 is the quantity, 4 the value and 6
    // the WAP.
    const Case cases[] = {
        {1, TC_MBP_INQUIRY_REQ, 48, "0102030400010000"},
        {2, TC_MBA_STD_CUM_QTY_REQ, 46, "010203040001"},
        {3, TC_MBA_STD_CUM_VALUE_REQ, 46, "010203040001"},
        {5, TC_MBA_USER_CUM_QTY_REQ, 64, "01020304000100020a0b0c0d000000000000000000000000"},
        {4, TC_MBA_USER_CUM_VALUE_REQ, 64, "0102030400010002000000003ff800000000000000000000"},
        {6, TC_MBA_USER_WAP_REQ, 64, "010203040001000200000000000000000000000011223344"},
    };
    for (const Case& c : cases) {
        CMBA calc;
        calc.RequestView(p, c.view);
        // Left uninitialised, so the zero check at the end of the loop relies on BuildRequest
        // clearing the header itself.
        uint8_t out[CMBA::kRequestMax];
        ASSERT_EQ(calc.BuildRequest(c.view, out), c.length) << c.view;
        EXPECT_EQ(out[8], 'U');
        EXPECT_EQ(out[9], 'S');
        int16_t code, length;
        // Code and length are read in the machine's byte order, whereas the body is compared as
        // big-endian hex.
        std::memcpy(&code, out + 10, 2);
        std::memcpy(&length, out + 38, 2);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(length, int16_t(c.length));
        std::string hex;
        for (size_t i = 40; i < c.length; ++i) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", out[i]);
            hex += b;
        }
        EXPECT_EQ(hex, c.body) << c.view;
        for (size_t i = 0; i < 40; ++i)
            if (i != 8 && i != 9 && i != 10 && i != 11 && i != 38 && i != 39) {
                EXPECT_EQ(out[i], 0) << i;
            }
    }
    CMBA none;
    uint8_t out[CMBA::kRequestMax];
    // An unknown view is refused with 0 and yields no request, but the contract is taken over all
    // the same, as the token check below shows.
    EXPECT_EQ(none.RequestView(p, 7), 0);
    EXPECT_EQ(none.BuildRequest(7, out), 0u);
    EXPECT_EQ(none.Token(), 0x01020304);
}

}  // namespace
