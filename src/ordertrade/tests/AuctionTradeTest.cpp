// Trades of the auction book (2222 with book '7') on a test user database:
// the line's auction differences, the auction order's new version and the
// trade record, the repeated fill, the order that is not stored; and the
// request lines of auction trades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeBytes.h"
#include "UserDbTest.h"

using namespace ottest;

namespace {

// Runs auction fills through the helper's StoreAuctionTrade and checks both the two text lines and
// the rows left in the user database. A test that expects rows calls Booked first, because a fill
// is stored only against an order already there; Run then feeds the message in and Rows reads back
// the order's versions and trades. The request-line test at the end needs no database: it sends
// one set of bytes through four formatters and compares whole lines.
class AuctionTradeTest : public UserDbTest {
protected:
    MSG_AREA_RECORD Run(Outcome trade) {
        MSG_AREA_RECORD r{};
        HostMessage m = trade.Message();
        helper.StoreAuctionTrade(m, &r, r.lines[0]);
        return r;
    }
    // The auction order's current version: 500 with `remaining` open, client account.
    void Booked(int32_t remaining, int32_t disclosed = 0, int32_t disclosedLeft = 0) {
        ldb_auction_order_info o{};
        o.status = 1;
        o.row_kind = 1;
        o.order_number = kOrder;
        o.quantity = 500;
        o.quantity_remaining = remaining;
        o.disclosed_quantity = disclosed;
        o.disclosed_quantity_remaining = disclosedLeft;
        o.pro_client = 1;
        o.order_key_part = 42;  // the auction number
        o.buy_sell = 1;
        // A fatal assertion needs a function that returns void, so the insert is checked here and
        // Booked hands nothing back.
        ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&o, 1), 0);
    }
    std::vector<ldb_auction_order_info> Rows() {
        std::vector<ldb_auction_order_info> rows;
        // The return code is dropped on purpose of the callers: an order that is not stored comes
        // back as an empty vector, which they test for.
        db_.ReadAuctionOrderVersions(kOrder, rows, 1);
        return rows;
    }
    static Outcome Trade(int32_t remainingAfter = 0) {
        Outcome t(2222, 0, '7');
        // What the order has left after this fill: 0 closes it with status 4, 40 leaves it open
        // with status 3.
        t.Be32(78, remainingAfter);
        t.Be32(92, 0x00070000);  // the int16 at 92: 7
        return t;
    }

};

TEST_F(AuctionTradeTest, LineShowsGsTheClientAndNoPan) {
    Booked(100);
    const MSG_AREA_RECORD r = Run(Trade());
    const std::string one = r.lines[0];
    const std::string two = r.lines[1];
    EXPECT_NE(one.find("  M/C :1  TRD : BOUGHT for Ord 1100000000000777   O U FUTCUR USDINR GS A  100 OF"),
              std::string::npos)
        << one;
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(two.rfind("\t\t100 at 72.5", 0), 0u) << two;
    EXPECT_NE(two.find(" CLI ACC1 "), std::string::npos) << two;
    EXPECT_EQ(two.find("PAN"), std::string::npos) << two;
    EXPECT_NE(two.find("Trd 501   Pcpt PART1 Usr 1234   Br 7  \t"), std::string::npos) << two;
    EXPECT_STREQ(r.category, "TRD");
    EXPECT_STREQ(r.series, "GS");
    EXPECT_EQ(r.expiry_date, -1);

    // Another broker's trade still shows the account and the participant.
    Outcome other = Trade();
    other.Text(48, "OTH02");
    // A new trade number keeps this fill apart from trade 501, which the first Run has already
    // stored for the order.
    other.Be32(96, 502);
    const std::string otherTwo = Run(other).lines[1];
    EXPECT_NE(otherTwo.find(" CLI ACC1 "), std::string::npos) << otherTwo;
    EXPECT_NE(otherTwo.find("Pcpt PART1 "), std::string::npos) << otherTwo;
}

TEST_F(AuctionTradeTest, FillStoresTheOrdersVersionAndTheTradeOnce) {
    Booked(100);
    Run(Trade());
    auto rows = Rows();
    // One booked row becomes three: the old version retired as kind 0, the new version as kind 1
    // and the trade as kind 2.
    ASSERT_EQ(rows.size(), 3u);
    const ldb_auction_order_info* version = nullptr;
    const ldb_auction_order_info* trade = nullptr;
    int retired = 0;
    for (const auto& row : rows) {
        if (row.row_kind == 1) version = &row;
        if (row.row_kind == 2) trade = &row;
        retired += row.row_kind == 0;
    }
    // Stops the test before either pointer is used if its row is missing. Both point into rows,
    // which must stay unchanged until the last check on them.
    ASSERT_TRUE(version && trade);
    EXPECT_EQ(retired, 1);
    EXPECT_EQ(version->status, 4);
    EXPECT_EQ(version->quantity_remaining, 0);
    EXPECT_EQ(trade->status, 11);
    EXPECT_EQ(trade->fill_quantity, 100);
    EXPECT_EQ(trade->pro_client, 1);
    EXPECT_EQ(trade->order_key_part, 42);  // the order's, in place of the message's
    EXPECT_STREQ(trade->series, "GS");
    EXPECT_EQ(trade->expiry_date, -1);
    EXPECT_TRUE(link.posts.empty());  // auction trades move no totals
    EXPECT_EQ(helper.GetTradedQuantities(kToken, nullptr), 0);

    // The same fill again is not stored twice; its line is still written.
    const MSG_AREA_RECORD again = Run(Trade());
    EXPECT_NE(std::string(again.lines[1]), "");
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(AuctionTradeTest, DisclosedVolumeIsNotLoweredToWhatRemains) {
    Booked(60, 50, 50);
    Outcome t = Trade(40);
    // The fill is 20: 60 open becomes 40, and the disclosed part left goes from 50 to 30. The
    // disclosed quantity itself stays 50, although only 40 remain open.
    t.Be32(100, 20);
    Run(t);
    for (const auto& row : Rows()) {
        // The retired version still holds the figures from before the fill, and the trade row is
        // no order version, so both are passed over.
        if (row.row_kind != 1) continue;
        EXPECT_EQ(row.quantity_remaining, 40);
        EXPECT_EQ(row.disclosed_quantity_remaining, 30);
        EXPECT_EQ(row.disclosed_quantity, 50);
        EXPECT_EQ(row.status, 3);
    }
}

TEST_F(AuctionTradeTest, OrderNotStoredWritesTheLineAndStoresNothing) {
    const MSG_AREA_RECORD r = Run(Trade());
    EXPECT_NE(std::string(r.lines[1]), "");
    EXPECT_TRUE(Rows().empty());
}

// The request lines of an auction trade (book '4' of the request record).
struct Request : HostBytes {
    explicit Request(int16_t code) : HostBytes(code, 0, 234) {
        const int32_t time = 1234567;
        // The header time is copied in machine order, unlike the body fields below, which are
        // big-endian.
        std::memcpy(&bytes[4], &time, 4);
        Text(44, "FUTCUR");
        Text(50, "USDINR    ");
        Be32(60, 1482883200);
        Be32(64, -1);
        Text(68, "XX");
        Be32(72, 9);
        Be32(76, 100);
        // The price has seven implied decimals: 725000000 is 72.5, printed as 72.5000 because the
        // link gives USDINR four decimals.
        Be32(80, 725000000);
        bytes[84] = '4';
        Be32(86, 100);
        bytes[104] = '1';
    }
};

TEST(AuctionTradeRequestLines, GsForTheExpiryAndNoBlankAfterAt) {
    DecimalsLink link;
    COTHostHelperFOImpl helper;
    helper.SetLink(&link);
    helper.SetInstrumentType(4);
    // The codes differ in where the status text goes: 5561 and 5442 end the first line with it,
    // 5441 and 5446 put it after BUY on the second.
    struct Case {
        int16_t code;
        void (COTHostHelperFOImpl::*op)(HostMessage, MSG_AREA_RECORD*, char*);
        std::string one, two;
    } cases[] = {
        {5561, &COTHostHelperFOImpl::FormatAuctionTradeLine3,
         "Trade CXL :FUTCUR USDINR GS  A 100 at72.5000 Trade 9 \tTrade Cancelled\t", "\t\tBUY "},
        {5442, &COTHostHelperFOImpl::FormatAuctionTradeLine2,
         "Trade CXL :FUTCUR USDINR GS  A 100 at72.5000 Trade 9 \tTrade Cancellation requested\t", "\t\tBUY "},
        {5441, &COTHostHelperFOImpl::FormatAuctionTradeLine,
         "Trade CXL :FUTCUR USDINR GS  A 100 at72.5000 Trade 9 \t", "\t\tBUY Trade Cancellation requested\t"},
        {5446, &COTHostHelperFOImpl::FormatAuctionTradeModText,
         "Trade MOD : FUTCUR USDINR GS  A 100 at72.5000 Trade 9 \t", "\t\tBUY Modification of REQUESTED \t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Request q(c.code);
        MSG_AREA_RECORD r{};
        (helper.*c.op)(q.Message(), &r, r.lines[0]);
        EXPECT_EQ(std::string(r.lines[0]), c.one);
        EXPECT_EQ(std::string(r.lines[1]), c.two);
        // The request itself carries series XX and a real expiry, so GS and -1 here show that the
        // formatter replaces both.
        EXPECT_STREQ(r.series, "GS");
        EXPECT_EQ(r.expiry_date, -1);
    }
}

}  // namespace
