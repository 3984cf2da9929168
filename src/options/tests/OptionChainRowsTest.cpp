// The chain grid's typed rows: their texts after a fill, a clear and a
// missing side; and the live cell rules as one table of old and new values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "options/OptionChainRows.h"

using namespace ocgrid;

namespace {

// What the rules did to each cell.
class RecordingSink : public IOcCellSink {
public:
    // What RowCount answers. It is a plain member so that a test can shrink the grid while the
    // rows keep their data.
    int rows = 3;
    // Keyed by row and column. A missing key means the rules never touched the cell, which the
    // tests tell apart from a write of 0 or false.
    std::map<std::pair<int, int>, int> pairs;
    std::map<std::pair<int, int>, bool> changed;  // last write: highlighted or not
    int RowCount() const override { return rows; }
    void SetPair(int row, int col, int pair) override { pairs[{row, col}] = pair; }
    void Changed(int row, int col, bool highlight) override { changed[{row, col}] = highlight; }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed lookup is
// recorded and the caller goes on.
std::string Text(const COptionChainRows& rows, int row, int col) {
    std::string out;
    EXPECT_TRUE(rows.CellText(row, col, out));
    return out;
}

// A row of strike 83.5000 with both contracts: call 1003, put 1004.
void FillRow(COptionChainRows& rows, int row) {
    // Clearing first gives the row its four decimals and zeros, which remain wherever no value is
    // set below.
    rows.ClearRow(row, 4);
    rows.SetStrike(row, 835000000);
    OC_SIDE_VALUES call;
    call.ltp = 5000000;
    call.tradedQty = 120;
    call.bidQty = 10;
    call.bid = 4900000;
    call.offer = 5100000;
    call.offerQty = 12;
    // Has more digits than the cell shows, so the tests can tell the stored value from its text,
    // 6.46.
    call.iv = 6.456;
    call.oi = 1500;
    rows.SetValues(row, kCallSide, call);
    rows.SetContract(row, kCallSide, 1003, 4000);
    // Only the last price is given, which leaves the put's volatility and open interest at zero
    // for the text checks.
    OC_SIDE_VALUES put;
    put.ltp = 4000000;
    rows.SetValues(row, kPutSide, put);
    rows.SetContract(row, kPutSide, 1004, 4000);
}

}  // namespace

TEST(OptionChainRowsTest, TextsOfAFilledAClearedAndAHalfRow) {
    COptionChainRows rows;
    FillRow(rows, 0);
    // 835000000 units of 0.0000001 are 83.5 and the last price of 5000000 is 0.5, both written
    // with the row's four decimals.
    EXPECT_EQ(Text(rows, 0, kStrike), "83.5000");
    EXPECT_EQ(Text(rows, 0, kCallLtp), "0.5000");
    EXPECT_EQ(Text(rows, 0, kCallIv), "6.46");
    EXPECT_EQ(Text(rows, 0, kCallOi), "1500");
    EXPECT_EQ(Text(rows, 0, kCallTradedQty), "120");
    EXPECT_EQ(Text(rows, 0, kPutIv), "0.00");  // no volatility: the cleared zero stays
    EXPECT_EQ(Text(rows, 0, kPutOi), "0");

    rows.ClearRow(1, 4);
    // A cleared row shows zeros and not blanks: two decimals for volatility, the row's four for
    // prices, none for quantities.
    for (int c : {kCallIv, kPutIv}) EXPECT_EQ(Text(rows, 1, c), "0.00");
    for (int c : {kStrike, kCallBid, kPutLtp}) EXPECT_EQ(Text(rows, 1, c), "0.0000");
    EXPECT_EQ(Text(rows, 1, kCallBidQty), "0");

    // A strike with a call only: the put side shows dashes and has no token.
    rows.SetContract(1, kCallSide, 1007, 4000);
    rows.ClearSide(1, kPutSide);
    // The loop relies on the put's columns being numbered without a gap from kPutBidQty to kPutIv;
    // the column is printed if one fails.
    for (int c = kPutBidQty; c <= kPutIv; ++c) EXPECT_EQ(Text(rows, 1, c), "-") << c;
    EXPECT_EQ(rows.Find(1)->Side(kPutSide).token, 0);

    int side = 0;
    // The row is the return value and the side comes back through the argument. Token 1004 was set
    // as the put of row 0, 1007 as the call of row 1.
    EXPECT_EQ(rows.FindRowByToken(1004, side), 0);
    EXPECT_EQ(side, kPutSide);
    EXPECT_EQ(rows.FindRowByToken(1007, side), 1);
    EXPECT_EQ(side, kCallSide);
    EXPECT_EQ(rows.FindRowByToken(9999, side), -1);
    EXPECT_EQ(rows.FindRowByToken(0, side), -1);  // a cleared side's token 0 finds nothing

    // The grid making rows afresh forgets their tokens; a reset forgets all.
    rows.GridRowsReset(1);
    EXPECT_EQ(rows.FindRowByToken(1007, side), -1);
    EXPECT_EQ(rows.FindRowByToken(1003, side), 0);
    rows.Reset();
    EXPECT_EQ(rows.FindRowByToken(1003, side), -1);
    std::string out;
    EXPECT_FALSE(rows.CellText(0, kStrike, out));  // the grid's own (empty) text shows
}

TEST(OptionChainRowsTest, PriceTextsAtTheChainsDecimals) {
    std::string out;
    // Prices are divided by 10000000, so -1250000 is -0.125 and 1 is the smallest step, which
    // needs seven decimals to show. Each entry pairs by index with the text in expected.
    const std::pair<int32_t, int> cases[] = {{835000000, 4}, {835000000, 2}, {-1250000, 4}, {1, 7}};
    const char* expected[] = {"83.5000", "83.50", "-0.1250", "0.0000001"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        PriceText(cases[i].first, cases[i].second, out);
        EXPECT_EQ(out, expected[i]);
    }
    EXPECT_EQ(ToHostUnits(0.49), 4900000);
    // The surplus 0.0000000001 is less than one unit and disappears in the whole number.
    EXPECT_EQ(ToHostUnits(83.6150000001), 836150000);
    EXPECT_EQ(ColumnOf(kPutSide, Field::kOi), kPutOi);
    EXPECT_EQ(ColumnOf(kCallSide, Field::kOffer), kCallOffer);
}

// Each rule from the filled row 0: what the cells show after, with their
// pairs and highlights.
TEST(OptionChainRowsTest, CellRulesTable) {
    // Picks the COcCellRules method that the loop below calls for the case.
    enum Rule { kPriceQty, kLong, kTradedQty, kLtp, kIv };
    struct Case {
        const char* name;
        Rule rule;
        // For kPriceQty col2 is the quantity's column and for kLtp the change's; rules that write
        // a single cell have -1.
        int col, col2;
        int32_t value, value2;
        double iv;
        // True for a bid and false for an offer, where a falling price counts as up. Only
        // kPriceQty passes it on.
        bool risingIsUp;
        bool reported;  // UpdatePriceQty's answer
        const char* text;
        const char* text2;
        int pair;  // -1: no pair set
        int highlighted;  // -1: no write
    };
    // Each case starts from FillRow's call: bid 10 at 4900000, offer 12 at 5100000, last 5000000,
    // 120 traded, open interest 1500, volatility 6.456. Prices compare in units, so 4900001 is a
    // rise although the text stays 0.4900; volatility compares as shown, so 6.4601 equals 6.456
    // because both read 6.46. A bid of 0 is a withdrawal only when its quantity is 0 as well.
    const Case cases[] = {
        {"bid rises: up", kPriceQty, kCallBid, kCallBidQty, 4950000, 20, 0, true, true, "0.4950", "20", kPairUp, 1},
        {"bid falls: down", kPriceQty, kCallBid, kCallBidQty, 4800000, 5, 0, true, true, "0.4800", "5", kPairDown, 1},
        {"offer falls: up", kPriceQty, kCallOffer, kCallOfferQty, 5050000, 3, 0, false, true, "0.5050", "3", kPairUp,
         1},
        {"offer rises: down", kPriceQty, kCallOffer, kCallOfferQty, 5200000, 3, 0, false, true, "0.5200", "3",
         kPairDown, 1},
        {"price 0 with a quantity: nothing", kPriceQty, kCallBid, kCallBidQty, 0, 30, 0, true, false, "0.4900", "10",
         -1, -1},
        {"same price: no change", kPriceQty, kCallBid, kCallBidQty, 4900000, 30, 0, true, false, "0.4900", "10", -1,
         -1},
        {"bid withdrawn: price 0 quantity 0", kPriceQty, kCallBid, kCallBidQty, 0, 0, 0, true, true, "0.0000", "0",
         kPairDown, 1},
        {"sub-unit move is a change", kPriceQty, kCallBid, kCallBidQty, 4900001, 10, 0, true, true, "0.4900", "10",
         kPairUp, 1},
        {"oi rises", kLong, kCallOi, -1, 1600, 0, 0, true, false, "1600", nullptr, kPairUp, 1},
        {"oi falls", kLong, kCallOi, -1, 1400, 0, 0, true, false, "1400", nullptr, kPairDown, 1},
        {"oi equal", kLong, kCallOi, -1, 1500, 0, 0, true, false, "1500", nullptr, -1, -1},
        {"oi negative ignored", kLong, kCallOi, -1, -5, 0, 0, true, false, "1500", nullptr, -1, -1},
        {"traded qty: no highlight", kTradedQty, kCallTradedQty, -1, 150, 0, 0, true, false, "150", nullptr,
         kPairNeutral, 0},
        {"traded qty negative ignored", kTradedQty, kCallTradedQty, -1, -1, 0, 0, true, false, "120", nullptr, -1,
         -1},
        {"ltp up with change", kLtp, kCallLtp, kCallChange, 5200000, 200000, 0, true, false, "0.5200", "0.0200",
         kPairUp, 1},
        {"ltp down, change 0 left", kLtp, kCallLtp, kCallChange, 4500000, 0, 0, true, false, "0.4500", "0.0000",
         kPairDown, 1},
        {"ltp negative ignored", kLtp, kCallLtp, kCallChange, -1, 5, 0, true, false, "0.5000", "0.0000", -1, -1},
        {"iv rises", kIv, kCallIv, -1, 0, 0, 7.1, true, false, "7.10", nullptr, kPairUp, 1},
        {"iv rounds to equal", kIv, kCallIv, -1, 0, 0, 6.4601, true, false, "6.46", nullptr, -1, -1},
        {"iv falls", kIv, kCallIv, -1, 0, 0, 5.004, true, false, "5.00", nullptr, kPairDown, 1},
        {"iv 0 ignored", kIv, kCallIv, -1, 0, 0, 0, true, false, "6.46", nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows and sink are made anew for each case, so no case starts from what an earlier one
        // wrote.
        COptionChainRows rows;
        FillRow(rows, 0);
        RecordingSink sink;
        COcCellRules rules(rows, sink);
        switch (c.rule) {
            case kPriceQty:
                EXPECT_EQ(rules.UpdatePriceQty(0, c.col, c.col2, c.value, c.value2, c.risingIsUp), c.reported);
                break;
            case kLong: rules.UpdateLong(0, c.col, c.value); break;
            case kTradedQty: rules.UpdateTradedQty(0, c.col, c.value); break;
            case kLtp: rules.UpdateLtp(0, c.col, c.value, kCallSide, c.value2); break;
            case kIv: rules.UpdateIv(0, c.col, c.iv); break;
        }
        EXPECT_EQ(Text(rows, 0, c.col), c.text);
        // Single-cell rules have a null text2, which must not be compared with a string.
        if (c.text2) {
            EXPECT_EQ(Text(rows, 0, c.col2), c.text2);
        }
        const auto p = sink.pairs.find({0, c.col});
        // Looks up with find because operator[] would add a 0 for an untouched cell and hide that
        // nothing was written.
        EXPECT_EQ(p == sink.pairs.end() ? -1 : p->second, c.pair);
        const auto h = sink.changed.find({0, c.col});
        // Three outcomes stay apart: 1 highlighted, 0 written without highlight, -1 not written.
        EXPECT_EQ(h == sink.changed.end() ? -1 : int(h->second), c.highlighted);
        if (c.rule == kPriceQty && c.reported) {
            const std::pair<int, int> qty{0, c.col2};
            EXPECT_EQ(sink.pairs[qty], c.pair);  // the quantity takes the price's pair
            EXPECT_TRUE(sink.changed[qty]);
        }
        // A change of 0 must leave the change cell unwritten; its text alone could not show this,
        // as it already read 0.0000.
        if (c.rule == kLtp && c.value2 == 0) {
            EXPECT_EQ(sink.changed.count(std::make_pair(0, int(kCallChange))), 0u);
        }
    }
}

TEST(OptionChainRowsTest, RulesLeaveRowsOutsideAndMissingSidesAlone) {
    COptionChainRows rows;
    FillRow(rows, 0);
    rows.ClearRow(1, 4);
    rows.ClearSide(1, kPutSide);
    RecordingSink sink;
    sink.rows = 2;
    COcCellRules rules(rows, sink);
    // Rows 5 and -1 lie outside the sink's two rows, and the call reports that nothing changed.
    EXPECT_FALSE(rules.UpdatePriceQty(5, kCallBid, kCallBidQty, 100, 1, true));
    EXPECT_FALSE(rules.UpdatePriceQty(-1, kCallBid, kCallBidQty, 100, 1, true));
    // Row 1 exists but its put side was cleared away, so an update must not turn its dashes into
    // numbers.
    rules.UpdateLong(1, kPutOi, 10);
    rules.UpdateIv(1, kPutIv, 5.0);
    sink.rows = 0;  // the grid shrank under the rows
    rules.UpdateLong(0, kCallOi, 99);
    // One check covers all the calls above, since they share the sink and none of them may write.
    EXPECT_TRUE(sink.changed.empty());
    EXPECT_EQ(Text(rows, 1, kPutOi), "-");
    EXPECT_EQ(Text(rows, 0, kCallOi), "1500");
}

TEST(OptionChainRowsTest, OverwriteIsUnhighlightedAndSkipsTheVolatility) {
    COptionChainRows rows;
    FillRow(rows, 0);
    RecordingSink sink;
    COcCellRules rules(rows, sink);
    // The price falls from 0.4900 to 0.4700, which UpdatePriceQty would mark as down; Overwrite
    // sets the new text with neither pair nor highlight.
    rules.Overwrite(0, kCallBid, 4700000);
    rules.Overwrite(0, kCallOffer, 5100000);  // unchanged: no write
    rules.Overwrite(0, kCallIv, 1);           // the volatility has its own rule
    EXPECT_EQ(Text(rows, 0, kCallBid), "0.4700");
    // at throws when the cell was not written, where operator[] would supply false and let the
    // check pass.
    EXPECT_FALSE(sink.changed.at({0, kCallBid}));
    // A single entry proves that the equal offer and the volatility caused no write.
    EXPECT_EQ(sink.changed.size(), 1u);
    EXPECT_TRUE(sink.pairs.empty());
}
