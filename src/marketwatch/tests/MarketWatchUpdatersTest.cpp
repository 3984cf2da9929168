// The market watch's 7200 and 7201 updaters of both segments, the status
// messages a 7201 brings, and the yields of the interest-rate futures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "marketwatch/SharedResults.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "runtime/CMsgPoolMgr.h"

namespace {

using namespace mwcol;

// A packet with its fields in the PC's order, as the decoder hands it on.
struct Body {
    Body(int16_t code, size_t length) : bytes(length, 0) {
        Put16(10, code);
        Put16(38, static_cast<int16_t>(length));
    }
    Body& Put16(size_t at, int16_t v) {
        std::memcpy(bytes.data() + at, &v, 2);
        return *this;
    }
    Body& Put32(size_t at, int32_t v) {
        std::memcpy(bytes.data() + at, &v, 4);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

CMWThrdHndResult Result(int32_t token, int type, int status = 0, int expelled = 0) {
    CMWThrdHndResult r;
    r.token = token;
    r.market_type = type;
    r.contract_status = status;
    r.dated_window = expelled;
    return r;
}

// A 7201 quote block: buy quantity and price, sell quantity and price, last price.
struct Block {
    int32_t buyQty, buy, sellQty, sell, last;
    uint8_t indicator = 0;
};

class UpdatersTest : public mwviewtest::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // Rows 0-2 of the fixture; a capital-market contract on two rows and two
        // interest-rate futures.
        AddContract(501, "FUTCUR", "ACME", "", -1);
        AddContract(1004, "FUTIRD", "IRD", "", -1);
        AddContract(1005, "FUTIRT", "IRT", "", -1);
        StoreEntry(3, 501);
        StoreEntry(4, 501);
        StoreEntry(5, 1004);
        StoreEntry(6, 1005);
        ListWatches({{{1, 7}, "MW1"}});
        Open();
        ASSERT_EQ(View().GetRowToken(4), 501);
        View().SetRowType(4, 2);  // the contract's second book
    }
    void Send(const Body& p, int segment, std::vector<CMWThrdHndResult> results) {
        auto* msg = new MW_RESULT_MSG;
        msg->results = new std::vector<CMWThrdHndResult>(std::move(results));
        msg->segment = static_cast<int16_t>(segment);
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.bytes.data(), p.bytes.size());
        ASSERT_NE(node, nullptr);
        View().SendMessage(WM_HOST_DATA, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node));
    }
    // A 7200 of one contract; the capital market's token is 16 bits wide.
    void Send7200(int segment, int32_t token, int16_t marketType, const Block& q, int32_t close, int32_t high,
                  int32_t low, int32_t traded, std::vector<CMWThrdHndResult> results = {}) {
        Body p(7200, 410);
        if (segment == 0) p.Put16(40, static_cast<int16_t>(token)).Put16(42, 0x7777);
        else p.Put32(40, token);
        p.Put16(44, marketType).Put32(48, traded).Put32(52, q.last);
        p.Put32(276, q.buyQty).Put32(280, q.buy).Put32(326, q.sellQty).Put32(330, q.sell);
        p.bytes[392] = q.indicator;
        p.Put32(394, close).Put32(402, high).Put32(406, low);
        Send(p, segment, std::move(results));
    }
    // A 7201 record of one token: the three blocks (book types 1-3) and, on
    // the derivatives segment, the open interest.
    void Send7201(int segment, int32_t token, const std::vector<Block>& blocks, int32_t oi,
                  std::vector<CMWThrdHndResult> results) {
        const size_t size = segment == 0 ? 80 : 86, first = segment == 0 ? 2 : 4;
        Body p(7201, 42 + size);
        p.Put16(40, 1);
        if (segment == 0) p.Put16(42, static_cast<int16_t>(token));
        else p.Put32(42, token).Put32(42 + 82, oi);
        for (size_t b = 0; b < blocks.size(); ++b) {
            const size_t at = 42 + first + b * 26;
            p.bytes[at] = blocks[b].indicator;
            p.Put32(at + 2, blocks[b].buyQty).Put32(at + 6, blocks[b].buy).Put32(at + 10, blocks[b].sellQty);
            p.Put32(at + 14, blocks[b].sell).Put32(at + 18, blocks[b].last);
        }
        Send(p, segment, std::move(results));
    }
    COLORREF Back(int row, int col) { return Grid().GetCellBackColour(row, col); }
    COLORREF Palette(int entry) { return Grid().GetPaletteBackColour(entry); }
};

TEST_F(UpdatersTest, A7200OfTheCapitalMarketMapsItsBookAndReadsA16BitToken) {
    // Market type 1 is the first book: row 3, not row 4 of book 2.
    Send7200(0, 501, 1, {10, 1000000000, 20, 1010000000, 1005000000, 0x80}, 1000000000, 1020000000, 990000000, 300);
    EXPECT_EQ(Cell(3, kBuyPrice), "100.0000");
    EXPECT_EQ(Cell(3, kSellVolume), "20");
    EXPECT_EQ(Cell(3, kLtp), "100.5000");
    EXPECT_EQ(Cell(3, kLtpIndicator), "+");
    EXPECT_EQ(Cell(3, kTraded), "300");
    EXPECT_EQ(Cell(3, kHigh), "102.0000");
    EXPECT_EQ(Cell(3, kLow), "99.0000");
    EXPECT_EQ(Cell(3, kPercent), "0.50");
    EXPECT_EQ(Cell(3, kChange), "0.5000");
    EXPECT_EQ(Cell(4, kBuyPrice), "0.0000");
    // The sell price gone to 0 falls (entry 1); a lower last price gives a lower change.
    Send7200(0, 501, 1, {10, 1000000000, 0, 0, 1000000000}, 1010000000, 1020000000, 990000000, 300);
    EXPECT_EQ(Cell(3, kSellPrice), "0.0000");
    EXPECT_EQ(Back(3, kSellPrice), Palette(1));
    EXPECT_EQ(Cell(3, kPercent), "-0.99");
    EXPECT_EQ(Back(3, kPercent), Palette(1));
    // Back from 0 rises (entry 0) although a higher sell price would fall.
    Send7200(0, 501, 1, {10, 1000000000, 5, 1020000000, 1000000000}, 1010000000, 1020000000, 990000000, 300);
    EXPECT_EQ(Back(3, kSellPrice), Palette(0));
    // Market type 5 is the second book's.
    Send7200(0, 501, 5, {7, 990000000, 8, 995000000, 992000000}, 0, 0, 0, 0);
    EXPECT_EQ(Cell(4, kBuyVolume), "7");
    EXPECT_EQ(Cell(3, kBuyVolume), "10");
    // A market type with no book (3) and the derivatives' own 7200 of the same number change nothing here.
    Send7200(0, 501, 3, {1, 1, 1, 1, 1}, 0, 0, 0, 0);
    Send7200(1, 501, 5, {1, 1, 1, 1, 1}, 0, 0, 0, 0);
    EXPECT_EQ(Cell(4, kBuyVolume), "7");
}

TEST_F(UpdatersTest, A7200OfTheDerivativesSegment) {
    Send7200(1, 1001, 1, {500, 832500000, 700, 833000000, 832700000, 0x40}, 830000000, 834000000, 829000000,
             12000);
    EXPECT_EQ(Cell(0, kBuyPrice), "83.2500");
    EXPECT_EQ(Cell(0, kSellPrice), "83.3000");
    EXPECT_EQ(Cell(0, kLtpIndicator), "-");
    EXPECT_EQ(Cell(0, kPercent), "0.33");
    EXPECT_EQ(Cell(0, kHigh), "83.4000");
    // The market type is the row type here, unmapped: 2 finds the row of
    // book 2, leaves its quote and writes the day's statistics.
    Send7200(1, 501, 2, {1, 1, 1, 1, 1}, 830000000, 835000000, 829000000, 13000);
    EXPECT_EQ(Cell(3, kTraded), "0");
    EXPECT_EQ(Cell(4, kBuyPrice), "0.0000");
    EXPECT_EQ(Cell(4, kTraded), "13000");
    // A change beyond 32 bits of host units (a lying packet) is held at the range's end.
    Send7200(1, 1001, 1, {1, 1, 1, 1, 2147483647}, -2147483647, 0, 0, 0);
    EXPECT_EQ(Cell(0, kChange), "214.7484");
}

TEST_F(UpdatersTest, A7201OfTheDerivativesSegment) {
    CMWThrdHndResult r = Result(1001, 1);
    r.greeks[1001] = OPTION_GREEKS{4.567, 0, 0, 0, 0, 0};
    Send7201(1, 1001, {{5, 832000000, 6, 833000000, 832500000, 0x80}, {9, 1, 9, 1, 1}}, 4400, {r});
    EXPECT_EQ(Cell(0, kBuyVolume), "5");
    EXPECT_EQ(Cell(0, kBuyPrice), "83.2000");
    EXPECT_EQ(Cell(0, kSellPrice), "83.3000");
    EXPECT_EQ(Cell(0, kLtp), "83.2500");
    EXPECT_EQ(Cell(0, kLtpIndicator), "+");
    EXPECT_EQ(Cell(0, kContractOi), "4400");
    EXPECT_EQ(Cell(0, kCc), "4.56");  // the cost of carry cut to two decimals
    EXPECT_TRUE(Grid().IsCellHighlighted(0, kBuyPrice));
    // No result for the token, or a token of 0: nothing changes.
    Send7201(1, 1001, {{1, 1, 1, 1, 1}}, 1, {Result(1001, 2)});
    Send7201(1, 0, {{1, 1, 1, 1, 1}}, 1, {Result(0, 1)});
    EXPECT_EQ(Cell(0, kBuyVolume), "5");
    // The sell price gone to 0 falls.
    Send7201(1, 1001, {{5, 832000000, 0, 0, 832500000}}, 4400, {Result(1001, 1)});
    EXPECT_EQ(Back(0, kSellPrice), Palette(1));
}

TEST_F(UpdatersTest, A7201OfTheCapitalMarketTakesEachRowsBookBlock) {
    Send7201(0, 501, {{11, 1000000000, 12, 1001000000, 1000500000}, {21, 900000000, 22, 901000000, 900500000}},
             0, {Result(501, 1), Result(501, 2)});
    EXPECT_EQ(Cell(3, kBuyVolume), "11");
    EXPECT_EQ(Cell(3, kLtp), "100.0500");
    EXPECT_EQ(Cell(4, kBuyVolume), "21");
    EXPECT_EQ(Cell(4, kSellPrice), "90.1000");
    // A book without its result is skipped.
    Send7201(0, 501, {{31, 1, 32, 1, 1}, {41, 1, 42, 1, 1}}, 0, {Result(501, 2)});
    EXPECT_EQ(Cell(3, kBuyVolume), "11");
    EXPECT_EQ(Cell(4, kBuyVolume), "41");
}

TEST_F(UpdatersTest, A7201BringsTheContractsStatusMessage) {
    const struct {
        const char* name;
        int status, expelled;
        const char* shown;
    } cases[] = {
        {"suspended", 3, 0, "SUSPENDED"},
        {"suspended and expelled", 3, 1, "SUSPENDED"},
        {"expelled", 0, 1, "EXPELLED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Send7201(1, 1001, {{5, 832000000, 6, 833000000, 832500000}}, 0, {Result(1001, 1, c.status, c.expelled)});
        EXPECT_EQ(Cell(0, kBuyVolume), c.shown);
        EXPECT_EQ(Grid().GetRowSpan(0), kBuyVolume);
        EXPECT_EQ(View().GetRowStatus(0), c.status);
        EXPECT_EQ(View().GetRowExpelled(0), c.expelled);
        // The same status again keeps the message over a changed quote.
        Send7201(1, 1001, {{7, 831000000, 6, 833000000, 832500000}}, 0, {Result(1001, 1, c.status, c.expelled)});
        EXPECT_EQ(Cell(0, kBuyVolume), c.shown);
        EXPECT_EQ(Cell(0, kBuyPrice), "83.1000");
        // Trading again: the message goes and the buy volume is shown.
        Send7201(1, 1001, {{7, 831000000, 6, 833000000, 832500000}}, 0, {Result(1001, 1)});
        EXPECT_EQ(Grid().GetRowSpan(0), -1);
        EXPECT_EQ(Cell(0, kBuyVolume), "7");
        EXPECT_EQ(View().GetRowStatus(0), 0);
    }
}

TEST_F(UpdatersTest, InterestRateFuturesYields) {
    session.SetPriceYieldTable({{"92.5000", "7.1234"}});
    auto send7208 = [&](int32_t token, int32_t buy, int32_t sell, int32_t last) {
        Body p(7208, 42 + 214);
        p.Put16(40, 1).Put32(42, token).Put16(46, 1);
        p.Put32(42 + 12, last).Put32(42 + 56, 1).Put32(42 + 60, buy).Put32(42 + 116, 1).Put32(42 + 120, sell);
        Send(p, 1, {Result(token, 1)});
    };
    // Table yields: a known price, and a price the table does not know.
    send7208(1004, 925000000, 926000000, 925000000);
    EXPECT_EQ(Cell(5, kBuyYield), "7.1234");
    EXPECT_EQ(Cell(5, kLtpYield), "7.1234");
    EXPECT_EQ(Cell(5, kSellYield), "0.0000");
    // Bill yields from the quote.
    send7208(1005, 950000000, 960000000, 955000000);
    char expected[40];
    std::snprintf(expected, sizeof expected, "%.4lf", CUtility::TBillQuoteToYield(95.0));
    EXPECT_EQ(Cell(6, kBuyYield), expected);
    std::snprintf(expected, sizeof expected, "%.4lf", CUtility::TBillQuoteToYield(95.5));
    EXPECT_EQ(Cell(6, kLtpYield), expected);
    // The capital market's 7200 recomputes the sell and last-price yields only.
    Send7200(0, 1005, 1, {1, 940000000, 1, 970000000, 965000000}, 0, 0, 0, 0);
    std::snprintf(expected, sizeof expected, "%.4lf", CUtility::TBillQuoteToYield(95.0));
    EXPECT_EQ(Cell(6, kBuyYield), expected);
    std::snprintf(expected, sizeof expected, "%.4lf", CUtility::TBillQuoteToYield(97.0));
    EXPECT_EQ(Cell(6, kSellYield), expected);
}

// A flushed 7208 carries further packets after its pooled one: the view
// applies each in order, with the rows of them all, and stops at a further
// packet whose length runs past what the message holds.
TEST_F(UpdatersTest, A7208OfSeveralPacketsUpdatesTheRowsOfEachAndStopsAtOneCutShort) {
    auto packet = [](std::vector<std::pair<int32_t, int32_t>> records) {
        Body p(7208, 42 + 214 * records.size());
        p.Put16(40, static_cast<int16_t>(records.size()));
        for (size_t r = 0; r < records.size(); ++r)
            p.Put32(42 + 214 * r, records[r].first).Put16(42 + 214 * r + 4, 1).Put32(42 + 214 * r + 12,
                                                                                    records[r].second);
        return p.bytes;
    };
    const std::vector<uint8_t> first = packet({{1001, 831000000}});
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(first.data(), first.size());
    ASSERT_NE(node, nullptr);
    MW_SHARED_RESULTS* body = mwshared::Acquire(node);
    for (const auto& further : {packet({{1002, 902000000}, {1004, 925000000}}), packet({{1001, 832000000}})})
        body->more.insert(body->more.end(), further.begin(), further.end());
    std::vector<uint8_t> cut = packet({{1005, 955000000}});
    cut.resize(cut.size() - 1);
    body->more.insert(body->more.end(), cut.begin(), cut.end());
    for (int32_t token : {1001, 1002, 1004, 1005}) body->results.push_back(Result(token, 1));
    MW_RESULT_MSG* msg = mwshared::AddPost(body, true, false, 1, nullptr);
    mwshared::Release(body);
    const std::string untouched = Cell(6, kLtp);
    View().SendMessage(WM_HOST_DATA, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(Cell(0, kLtp), "83.2000");  // the later packet's
    EXPECT_EQ(Cell(1, kLtp), "90.2000");
    EXPECT_EQ(Cell(5, kLtp), "92.5000");
    EXPECT_EQ(Cell(6, kLtp), untouched);
}

}  // namespace
