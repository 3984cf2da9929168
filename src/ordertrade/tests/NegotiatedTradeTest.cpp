// The negotiated trade order messages (2172, 2076, 2008) on a test user
// database: their two lines and the order versions each leaves.
#include <gtest/gtest.h>

#include <vector>

#include "HostBytes.h"
#include "UserDbTest.h"

using namespace ottest;

namespace {

// Feeds negotiated-trade messages to the helper's handlers and checks both the message-area text
// and the order versions kept in a test database. Booked stores the order's current version, Run
// sends one message, and Rows reads the versions back under this number, which has to match the
// number in the built message. A row_kind of 1 marks the current version; when a handler adds a
// version to a booked order, the older one must lose that mark.
constexpr double kOrder = 1100000000000777.0;

// A negotiated order of 300 at 72.5 of the day's future, as the host sends it.
Confirmation NegOrder(int16_t code, int16_t side) {
    Confirmation c(code);
    c.Be16(116, 4);
    c.Be16(118, side);
    c.Be32(128, 300);
    c.Be32(132, 300);
    c.Text(86, "OTH02");
    // The two times land in different columns: 777 becomes the entry and version time and 888 the
    // activity time, as the 2008 test checks.
    c.Be32(152, 777);
    c.Be32(160, 888);
    return c;
}

class NegotiatedTradeTest : public UserDbTest {
protected:
    // The message through the formatter's entry, after a line head.
    MSG_AREA_RECORD Run(Confirmation c) {
        MSG_AREA_RECORD r{};
        // The approved case shows this head replaced by the handler's own time and text, while the
        // short message leaves it in place.
        std::strcpy(r.lines[0], "HEAD  M/C :1  ");
        HostMessage m = c.Message();
        switch (msgarea::HeaderCode(m)) {
            case 2172: helper.OnOrderMsg2172(m, &r, r.lines[0]); break;
            case 2076: helper.OnOrderMsg2076(m, &r, r.lines[0]); break;
            case 2008: helper.OnOrderMsg2008(m, &r, r.lines[0]); break;
            default: ADD_FAILURE() << "no operation"; break;
        }
        return r;
    }
    std::vector<ldb_order_info> Rows() {
        std::vector<ldb_order_info> rows;
        db_.ReadOrderVersions(kOrder, rows, 1);
        return rows;
    }
    // The order's current version (NT book, sell 300), added directly.
    ldb_order_info Booked(int16_t side) {
        ldb_order_info r{};
        r.status = 1;
        r.row_kind = 1;
        r.order_number = kOrder;
        r.book_type = 4;
        r.buy_sell = side;
        r.quantity = 300;
        // These times differ from the message's 777 and 888, and the account below differs from
        // its DEM01, so a test can tell which values of a new version were copied and which came
        // from the message.
        r.entry_time = 11;
        r.activity_time = 12;
        r.version_time = 13;
        std::strcpy(r.account_number, "STORED");
        EXPECT_EQ(db_.AddOrdTrdLDB(&r, 1), 0);
        return r;
    }
    static std::string Time() {
        char t[16] = {};
        // The expected text comes from the conversion itself, so the time format is not tested
        // here.
        CUtility::ExchTimeToTimeText(1234567, t);
        return t;
    }

};

TEST_F(NegotiatedTradeTest, ApprovedSellWritesBothLinesAndStoresNothing) {
    Booked(2);
    const MSG_AREA_RECORD r = Run(NegOrder(2172, 2));
    EXPECT_EQ(std::string(r.lines[0]), Time() + "  Neg Trd : ORDER 1100000000000777   SELL 300  FUTCUR USDINR "
                                                "27DEC2026  72.5000  DAY by\trequest approved\t");
    EXPECT_EQ(std::string(r.lines[1]), "\t\tDEM01 CP DEM01 ");
    EXPECT_EQ(r.line_count, 2);
    EXPECT_STREQ(r.category, "ORD");
    EXPECT_STREQ(r.symbol, "USDINR");
    EXPECT_STREQ(r.member_id, "DEM01");
    EXPECT_EQ(r.expiry_date, 1482883200);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, 1);
}

TEST_F(NegotiatedTradeTest, OptionShowsStrikeAndType) {
    Confirmation c = NegOrder(2172, 1);
    // 725000000 is a strike of 72.5, the same as the order's price, so 72.5000 appears twice in
    // the line: before CE's neighbour as the strike, then as the price.
    c.Be32(78, 725000000);
    c.Text(82, "CE");
    const MSG_AREA_RECORD r = Run(c);
    EXPECT_NE(std::string(r.lines[0]).find("BUY 300  FUTCUR USDINR 27DEC2026  72.5000 CE 72.5000  DAY by\t"),
              std::string::npos)
        << r.lines[0];
}

TEST_F(NegotiatedTradeTest, RejectedAddsAStatusSixVersion) {
    struct Case {
        int16_t side;
        bool booked;
        // The sort price of the rejected version depends on the side: one above the lowest int32_t
        // for a buy, 0 for a sell.
        int32_t sortPrice;
        size_t rows;
    } cases[] = {
        {1, true, -2147483647, 2},
        {2, true, 0, 2},
        {1, false, -2147483647, 1},  // no current version: the message's own record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << c.booked);
        // All cases use one order number, so the row counts hold only if each case starts on a
        // database without the rows of the case before.
        TearDown();
        SetUp();
        if (c.booked) Booked(c.side);
        const MSG_AREA_RECORD r = Run(NegOrder(2076, c.side));
        EXPECT_NE(std::string(r.lines[0]).find("DAY by\trequest rejected\t"), std::string::npos);
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), c.rows);
        // A booked order ends with two rows, the retired one at status 1 and the current one at
        // status 6; an unbooked order ends with the current one alone.
        int current = 0;
        for (const auto& row : rows) {
            if (row.row_kind != 1) {
                EXPECT_EQ(row.status, 1);  // the retired version keeps its status
                continue;
            }
            ++current;
            EXPECT_EQ(row.status, 6);
            EXPECT_EQ(row.sort_price, c.sortPrice);
            EXPECT_STREQ(row.account_number, c.booked ? "STORED" : "DEM01");
        }
        EXPECT_EQ(current, 1);
        // The same message again changes nothing.
        Run(NegOrder(2076, c.side));
        EXPECT_EQ(Rows().size(), c.rows);
    }
}

TEST_F(NegotiatedTradeTest, SentToRegularLotKeepsTheCopiedVersionCurrentOnBookOne) {
    Booked(1);
    const MSG_AREA_RECORD r = Run(NegOrder(2008, 1));
    EXPECT_NE(std::string(r.lines[0]).find("DAY by\torder sent to regular lot\t"), std::string::npos);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    const ldb_order_info* current = nullptr;
    for (const auto& row : rows)
        if (row.row_kind == 1) current = &row;
    ASSERT_NE(current, nullptr);
    // The booked version was in book 4. The new one takes its book and times from this message but
    // keeps the stored account.
    EXPECT_EQ(current->book_type, 1);
    EXPECT_EQ(current->status, 1);
    EXPECT_EQ(current->entry_time, 777);
    EXPECT_EQ(current->version_time, 777);
    EXPECT_EQ(current->activity_time, 888);
    EXPECT_STREQ(current->account_number, "STORED");
    Run(NegOrder(2008, 1));
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(NegotiatedTradeTest, ShortMessageWritesNothingPastTheHead) {
    Booked(1);
    Confirmation c = NegOrder(2076, 1);
    // The fields that NegOrder fills end before offset 200, so it is the length, not a changed
    // field, that stops the handler.
    c.bytes.resize(200);
    const MSG_AREA_RECORD r = Run(c);
    EXPECT_STREQ(r.lines[0], "HEAD  M/C :1  ");
    EXPECT_EQ(Rows().size(), 1u);
}

}  // namespace
