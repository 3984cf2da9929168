// The outstanding-order pager and totals, contract stepping, the activity
// log's pages, fill totals and multi-leg fills, against fake windows that
// accept what the order-book windows accept.
#include <gtest/gtest.h>

#include <cstring>

#include "localdb/tests/OrderTestDb.h"

using namespace ordertest;

namespace {

// Expiry, strike and series are not compared, so contracts used with this window must differ in
// symbol or instrument name.
bool SameContract(const ORDER_CRITERIA_KEY* c, const ldb_order_info* r) {
    return std::strcmp(c->symbol, r->symbol) == 0 && std::strcmp(c->instrument_name, r->instrument_name) == 0;
}

// Superseded rows and fills fail on row_kind; filled (4) and cancelled (5) current versions fail
// on the status range.
bool IsOpenVersion(const ldb_order_info* r) { return r->row_kind == 1 && r->status >= 1 && r->status <= 3; }

// Accepts the open versions of its contract and side; the page ends at the
// first row of another contract or side.
class FakeOutstandingWindow : public IOutstandingOrderWindow {
public:
    // Two different refusals: a row of another contract or side sets stop and ends the walk, while
    // a row that belongs here but is not open returns 0 without stop, so the walk goes on past it.
    // Setting stop for both would cut a page short at the first filled order.
    int TestRecord(const ORDER_CRITERIA_KEY* c, const ldb_order_info* r, int side, int* stop, int) override {
        if (!SameContract(c, r) || r->buy_sell != side) {
            *stop = 1;
            return 0;
        }
        return IsOpenVersion(r);
    }
    // The pager hands its output pointer through untyped, so whatever is passed as the row target
    // must really be a vector of ldb_order_info, as Page does.
    void AddRow(const ldb_order_info* r, int, void* out) override {
        static_cast<std::vector<ldb_order_info>*>(out)->push_back(*r);
    }
    // The side is not tested, because one walk over the contract totals buys and sells together.
    int TestTotalsRecord(const ORDER_CRITERIA_KEY* c, const ldb_order_info* r, int* stop) override {
        if (!SameContract(c, r)) {
            *stop = 1;
            return 0;
        }
        return IsOpenVersion(r);
    }
    // The sense is the reverse of TestRecord: nonzero means keep stepping, and 0 marks the hit, an
    // open version of a different contract.
    int TestNewContract(const ORDER_CRITERIA_KEY* c, const ldb_order_info* r, const char*) override {
        return r->row_kind == 0 || SameContract(c, r) || !IsOpenVersion(r);
    }
    // The caller writes into this buffer, so it must belong to the window and have room for two
    // letters and the terminator.
    char* OptionTypeFilter() override { return filter; }
    char filter[3] = {};
};

// Turns the negated buy prices back, so -102 reads as 102 and both sides can be compared with
// plain prices.
std::vector<int32_t> Prices(const std::vector<ldb_order_info>& rows) {
    std::vector<int32_t> p;
    for (const auto& r : rows) p.push_back(r.buy_sell == 1 ? -r.signed_price : r.signed_price);
    return p;
}

class OrderPagerTest : public OrderDbTest {
protected:
    void Add(double no, int16_t side, int32_t price, int32_t time, const char* symbol = "USDINR") {
        ldb_order_info v = Order(no, side, price, time, 1, symbol);
        ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
    }
    // In these tests direction 1 opens the first page, 3 goes on to the next and 4 goes back. The
    // criteria come by value, so a caller's copy stays as it was, but first_ and last_ are updated
    // and the following page starts from them.
    int Page(int direction, ORDER_CRITERIA_KEY c, int side, int size, std::vector<ldb_order_info>& rows) {
        const int32_t atStart[2] = {0, 0};
        return db_.GetAllFOLDBOORecords(direction, &c, &rows, size, side, &window_, first_, last_, 1, 0, atStart);
    }
    // The window's start value at a page boundary row.
    static ORDER_CRITERIA_KEY At(const ldb_order_info& row) {
        ORDER_CRITERIA_KEY c = Criteria(row.buy_sell);
        c.signed_price = row.signed_price;
        c.activity_time = row.activity_time;
        return c;
    }
    FakeOutstandingWindow window_;
    ldb_order_info first_[2] = {};
    ldb_order_info last_[2] = {};
};

TEST_F(OrderPagerTest, PagesBestPriceFirstOnBothSides) {
    Add(1, 1, 100, 10);
    Add(2, 1, 102, 12);
    Add(3, 1, 101, 11);
    Add(4, 1, 102, 11);
    Add(5, 2, 105, 10);
    Add(6, 2, 104, 11);
    Add(7, 2, 104, 9);

    std::vector<ldb_order_info> buys;
    EXPECT_EQ(Page(1, Criteria(1), 1, 2, buys), 0);
    // Buys are sorted by negated price, -102 before -101 before -100, so an ascending walk yields
    // the best price first. Orders 4 and 2 tie at 102 and follow in order of time, 11 before 12.
    EXPECT_EQ(Prices(buys), (std::vector<int32_t>{102, 102}));
    EXPECT_EQ(buys[0].order_number, 4);  // earlier time first within a price
    EXPECT_EQ(first_[0].order_number, 4);
    EXPECT_EQ(last_[0].order_number, 2);

    std::vector<ldb_order_info> next;
    Page(3, At(last_[0]), 1, 2, next);
    EXPECT_EQ(Prices(next), (std::vector<int32_t>{101, 100}));

    std::vector<ldb_order_info> back;
    // The page before this one moved first_[0] to order 3 at 101. Going back from there passes
    // orders 2 and 4 and then runs out with two of five rows filled. The result is kLdbNotFound
    // although rows were delivered, so callers must look at the rows as well.
    EXPECT_EQ(Page(4, At(first_[0]), 1, 5, back), kLdbNotFound);  // ran off the start of the key
    EXPECT_EQ(Prices(back), (std::vector<int32_t>{102, 102}));

    std::vector<ldb_order_info> sells;
    Page(1, Criteria(2), 2, 10, sells);
    EXPECT_EQ(Prices(sells), (std::vector<int32_t>{104, 104, 105}));
    EXPECT_EQ(sells[0].order_number, 7);

    double totals[2] = {1, 2};
    ORDER_CRITERIA_KEY all = Criteria(1);
    EXPECT_EQ(db_.GetFOOOTotals(&all, totals, 1, &window_), 0);
    // Totals are added to what the array already holds, hence the starting values 1 and 2 in the
    // sums. A caller wanting plain totals must zero the array first.
    EXPECT_EQ(totals[0], 1 + 400);
    EXPECT_EQ(totals[1], 2 + 300);
}

TEST_F(OrderPagerTest, StopLossPreviousPageAroundRowsOfOneTime) {
    // Three stop-loss buys with one trigger price and one time: key 8069
    // orders them by order number.
    for (double no : {1.0, 2.0, 3.0}) {
        ldb_order_info v = Order(no, 1, 100, 50);
        v.book_type = 3;
        v.signed_trigger_price = -90;
        ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
    }
    ORDER_CRITERIA_KEY c = Criteria(1);
    c.book_type = 3;
    // For this book the price criterion carries the trigger price, -90, and not the order's own
    // price of -100.
    c.signed_price = -90;
    c.activity_time = 50;
    // Price and time are equal for all three rows, so the boundary row's order number is what
    // tells the pager where in the tie to begin.
    first_[0] = Order(3, 1, 100, 50);
    for (int32_t atStart : {0, 1}) {
        // The flag decides whether the boundary row itself belongs to the page: 1 gives 3, 2, 1
        // and 0 gives 2, 1. The numbers descend because the walk runs backwards.
        const int32_t flags[2] = {atStart, 0};
        std::vector<ldb_order_info> rows;
        db_.GetAllFOLDBOORecords(4, &c, &rows, 5, 1, &window_, first_, last_, 3, 0, flags);
        std::vector<double> numbers;
        for (const auto& r : rows) numbers.push_back(r.order_number);
        if (atStart)
            EXPECT_EQ(numbers, (std::vector<double>{3, 2, 1}));
        else
            EXPECT_EQ(numbers, (std::vector<double>{2, 1}));
        // The call may have replaced the boundary row, so it is set again for the second round.
        first_[0] = Order(3, 1, 100, 50);
    }
}

TEST_F(OrderPagerTest, StepsToTheNeighbouringContract) {
    Add(1, 1, 100, 10, "EURINR");
    Add(2, 2, 100, 10, "USDINR");

    NEW_SECURITY_BLOCK block{};
    block.direction = 3;
    block.criteria = Criteria(1, "EURINR");
    // Side 3 lies above both real sides, and with the largest price and time the start falls
    // behind the EURINR rows. The next row forward then belongs to another contract.
    block.criteria.buy_sell = 3;
    block.criteria.signed_price = 0x7FFFFFFF;
    block.criteria.activity_time = 0x7FFFFFFF;
    OO_CONTRACT_TEXT text{};
    int message = 0;
    block.text = &text;
    block.message_id = &message;
    block.window = &window_;
    block.book_filter = 1;
    ASSERT_EQ(db_.GetNewSecurityFO(&block), 0);
    EXPECT_STREQ(text.symbol, "USDINR");
    EXPECT_STREQ(text.series, "XX");
    EXPECT_STREQ(text.strike_text, "-1");
    EXPECT_STREQ(text.expiry_text, ("D" + std::to_string(kExpiry)).c_str());

    block.criteria = Criteria(1, "USDINR");
    block.criteria.buy_sell = 3;
    block.criteria.signed_price = 0x7FFFFFFF;
    block.criteria.activity_time = 0x7FFFFFFF;
    // USDINR is the last contract stored, so stepping forward finds nothing and reports 61235. The
    // unknown symbol below fails with the same result but a different message.
    EXPECT_EQ(db_.GetNewSecurityFO(&block), kLdbNothing);
    EXPECT_EQ(message, 61235);

    block.direction = 1;
    block.criteria = Criteria(1, "XYZINR");
    EXPECT_EQ(db_.GetNewSecurityFO(&block), kLdbNothing);
    EXPECT_EQ(message, 65090);
    // The comparison covers three bytes, so the terminator is checked along with the letters.
    EXPECT_EQ(std::memcmp(window_.filter, "XX", 3), 0);  // the window keeps its own filter
}

TEST_F(OrderPagerTest, RefusedLockShowsTheMessageAndAddsNothing) {
    Add(1, 1, 100, 10);
    platform::dbengine::SetLockWaitMs(20);
    LockHolder hold(db_, REC_USR_ORDER);
    std::vector<ldb_order_info> rows;
    // The refusal must come before any AddRow call, otherwise the window would show part of a
    // page.
    EXPECT_EQ(Page(1, Criteria(1), 1, 2, rows), kLdbLockRefused);
    EXPECT_TRUE(rows.empty());
    const auto shown = platform::MessageBoxService::Instance().Log();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error while locking record in Outstanding Orders");
    EXPECT_EQ(shown[0].caption, "VRAN-FXD");
}

class FakeActivityLog : public IActivityLog {
public:
    int OnRow(const ldb_order_info* row, const ORDER_ACTIVITY_KEY*) override {
        seen.push_back(row->order_number);
        // Rows answered with 1 are counted in rowCounter, which the test compares with the page
        // size of four.
        return 1;
    }
    std::vector<double> seen;
};

TEST_F(OrderPagerTest, ActivityLogPagesFourRowsAtATime) {
    for (int i = 1; i <= 6; ++i) Add(i, 1, 100, 10 + i);
    FakeActivityLog log;
    ORDER_ACTIVITY_KEY key{};
    Put(key.instrument_name, "FUTCUR");
    Put(key.symbol, "USDINR");
    Put(key.series, "XX");
    key.expiry_date = kExpiry;
    key.strike_price = -1;
    Put(key.option_type, "XX");
    key.market_type = 1;
    EXPECT_EQ(db_.GetActivityRecord(key, 1, 1, &log), 0);
    EXPECT_EQ(log.rowCounter, 4);
    EXPECT_EQ(log.runningTotal, 4);
    // The next page resumes from the last row delivered, order 4 at time 10 + 4 = 14 with status
    // 1. That row is not repeated: orders 5 and 6 follow, and rowCounter starts again and ends at
    // 2.
    key.order_number = 4;
    key.activity_time = 14;
    key.status = 1;
    EXPECT_EQ(db_.GetActivityRecord(key, 1, 1, &log), 0);
    EXPECT_EQ(log.rowCounter, 2);
    EXPECT_EQ(log.seen, (std::vector<double>{1, 2, 3, 4, 5, 6}));

    ldb_order_info below{};
    ORDER_ACTIVITY_KEY low{};
    EXPECT_EQ(db_.GetLTOrder(low, &below, 1), kLdbNotFound);  // nothing below every key
}


TEST_F(OrderPagerTest, FillTotalsAverageOnlyWhatWasFilled) {
    ldb_order_info f = Order(1, 1, 100, 10);
    f.row_kind = 2;
    f.status = 11;
    f.fill_number = 1;
    f.fill_quantity = 10;
    f.fill_price = 20000000;  // 2.0
    ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
    f.fill_number = 2;
    f.fill_quantity = 30;
    f.fill_price = 40000000;
    ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
    f.fill_number = 3;  // a sell fill of no quantity
    f.buy_sell = 2;
    f.fill_quantity = 0;
    ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);

    const ORDER_INDEX_G_KEY key = ContractFills();
    CountAll<ldb_order_info> totals;
    ldb_order_info buffer{};
    EXPECT_EQ(db_.GetTotalRecordsFromDB(&key, &buffer, &totals, 1), 0);
    EXPECT_EQ(totals.buy.quantity, 40);
    // Stored prices are scaled by 10000000, so the value is 10 x 2.0 + 30 x 4.0 = 140, and 140 /
    // 40 gives the average of 3.5.
    EXPECT_DOUBLE_EQ(totals.buy.value, 140);
    EXPECT_DOUBLE_EQ(totals.buy.average_price, 3.5);
    EXPECT_EQ(totals.buy.count, 2);
    EXPECT_EQ(totals.sell.count, 1);
    EXPECT_EQ(totals.sell.average_price, 0);  // no division by a zero quantity
}

class FakeMultiLeg : public IMultiLegStatusWindow {
public:
    int IsLeg1(const ldb_order_info* r, int) override { return std::strcmp(r->symbol, "LEGA") == 0; }
    // A row that matches neither leg test is taken as the third leg, which is how LEGC becomes
    // LEG3 below.
    int IsLeg2(const ldb_order_info* r, int) override { return std::strcmp(r->symbol, "LEGB") == 0; }
    void OnFillHistory(const ldb_order_info*, double*) override { ++history; }
    void FinishLeg1(std::vector<LEG_TRD>&, const void*, double all, double confirmed) override {
        totals[0][0] = all;
        totals[0][1] = confirmed;
    }
    void FinishLeg2(std::vector<LEG_TRD>&, const void*, double all, double confirmed, double) override {
        totals[1][0] = all;
        totals[1][1] = confirmed;
    }
    void FinishLeg3(std::vector<LEG_TRD>&, const void*, double all, double confirmed) override {
        totals[2][0] = all;
        totals[2][1] = confirmed;
    }
    int history = 0;
    // The first index is the leg, the second separates the total of all fills from that of the
    // confirmed ones.
    double totals[3][2] = {};
};

TEST_F(OrderPagerTest, MultiLegFillsByLeg) {
    struct FillCase {
        const char* symbol;
        int32_t number, qty;
        int16_t status;
        const char* code;
    };
    const FillCase fills[] = {
        {"LEGA", 1, 10, 11, ""}, {"LEGB", 2, 20, 11, ""}, {"LEGC", 3, 30, 11, ""}, {"LEGA", 4, 5, 13, "TC"},
    };
    for (const auto& c : fills) {
        ldb_order_info f = Order(9000, 1, 100, 10, 4, c.symbol);
        f.row_kind = 2;
        f.status = c.status;
        f.fill_number = c.number;
        f.fill_time = c.number;
        f.fill_quantity = c.qty;
        Put(f.activity_code, c.code);
        ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
    }
    uint8_t multiLeg[64] = {};
    FakeMultiLeg window;
    std::vector<LEG_TRD> legs;
    ORDER_INDEX_B_KEY key{};
    key.order_number = 9000;
    key.row_kind = 2;
    EXPECT_EQ(db_.GetSpdTradeData(legs, multiLeg, key, &window, 1), 0);
    ASSERT_EQ(legs.size(), 4u);
    EXPECT_STREQ(legs[0].leg, "LEG1");
    EXPECT_STREQ(legs[2].leg, "LEG3");
    EXPECT_STREQ(legs[3].activity_code, "TC");
    // LEGA has fills of 10 and 5, but the second has status 13 with code TC, so the total stays 10
    // while the list still has four entries.
    EXPECT_EQ(window.totals[0][0], 10);  // the cancelled fill is listed but not counted
    EXPECT_EQ(window.totals[0][1], 10);
    EXPECT_EQ(window.totals[1][0], 20);
    EXPECT_EQ(window.totals[2][0], 30);
    EXPECT_EQ(window.history, 1);

    key.order_number = 9001;
    EXPECT_EQ(db_.GetSpdTradeData(legs, multiLeg, key, &window, 1), kLdbNotFound);
}

}  // namespace

namespace {

// The capital-market window over auction rows: open versions of its symbol.
class FakeAuctionWindow : public IAuctionOutstandingWindow {
public:
    int TestRecord(const ORDER_CRITERIA_KEY* c, const ldb_auction_order_info* r, int side, int* stop,
                    int) override {
        if (std::strcmp(c->symbol, r->symbol) != 0 || r->buy_sell != side) {
            *stop = 1;
            return 0;
        }
        // Status is not checked here, unlike in the outstanding window above: a current row counts
        // as open whatever its status.
        return r->row_kind == 1;
    }
    void AddRow(const ldb_auction_order_info* r, int, void* out) override {
        // This window collects order numbers alone, so the target passed to the pager must be a
        // vector of double.
        static_cast<std::vector<double>*>(out)->push_back(r->order_number);
    }
    int TestTotalsRecord(const ORDER_CRITERIA_KEY* c, const ldb_auction_order_info* r, int* stop) override {
        if (std::strcmp(c->symbol, r->symbol) != 0) {
            *stop = 1;
            return 0;
        }
        return r->row_kind == 1;
    }
    int TestNewContract(const ORDER_CRITERIA_KEY* c, const ldb_auction_order_info* r, const char*) override {
        return r->row_kind == 0 || std::strcmp(c->symbol, r->symbol) == 0;
    }
    char* OptionTypeFilter() override { return filter; }
    char filter[3] = {};
};

// Starts from a zeroed row, so fields not set here are 0, and negates buy prices so that the
// higher bid sorts first.
ldb_auction_order_info AuctionRow(double no, const char* symbol, int16_t side, int32_t price) {
    ldb_auction_order_info r{};
    r.status = 1;
    r.row_kind = 1;
    r.order_number = no;
    Put(r.instrument_name, "EQ");
    Put(r.symbol, symbol);
    Put(r.series, "GS");
    r.expiry_date = -1;
    r.strike_price = 1234;
    r.buy_sell = side;
    r.signed_price = side == 1 ? -price : price;
    r.quantity_remaining = 10;
    r.book_type = 7;
    r.market_type = 4;
    return r;
}

TEST_F(OrderPagerTest, AuctionPagesTotalsAndContractStepping) {
    for (const auto& r : {AuctionRow(1, "ABC", 1, 100), AuctionRow(2, "ABC", 1, 101), AuctionRow(3, "ABC", 2, 99),
                          AuctionRow(4, "XYZ", 1, 50)})
        ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&r, 1), 0);
    ORDER_CRITERIA_KEY c{};
    Put(c.instrument_name, "EQ");
    Put(c.symbol, "ABC");
    Put(c.series, "GS");
    c.expiry_date = -1;
    c.strike_price = 1234;
    c.buy_sell = 1;
    // This is -2147483647, below any negated buy price used here, so the walk starts ahead of the
    // best buy.
    c.signed_price = static_cast<int32_t>(0x80000001u);
    c.book_type = 7;

    FakeAuctionWindow window;
    ldb_auction_order_info first[2] = {}, last[2] = {};
    const int32_t flags[2] = {0, 0};
    std::vector<double> rows;
    // Five rows are asked for and two exist, yet the result is 0: the walk meets the ABC sell,
    // where the window sets stop, and does not run off the end of the key.
    EXPECT_EQ(db_.GetAllCMLDBOORecords(1, &c, &rows, 5, 1, &window, first, last, 1, flags), 0);
    EXPECT_EQ(rows, (std::vector<double>{2, 1}));  // best buy first
    EXPECT_EQ(last[0].order_number, 1);

    double totals[2] = {};
    EXPECT_EQ(db_.GetCMOOTotals(&c, totals, 7, &window), 0);
    // Two buys of 10 make 20 and the one sell makes 10. XYZ is left out because its symbol stops
    // the walk.
    EXPECT_EQ(totals[0], 20);
    EXPECT_EQ(totals[1], 10);

    NEW_SECURITY_AUCTION_BLOCK block{};
    block.direction = 1;
    block.criteria = c;
    OO_CONTRACT_TEXT text{};
    int message = 0;
    block.text = &text;
    block.message_id = &message;
    block.window = &window;
    block.book_filter = 7;
    ASSERT_EQ(db_.GetNewSecurityCMAuction(&block), 0);
    EXPECT_EQ(text.auction_mark, 'A');
    EXPECT_STREQ(text.symbol, "XYZ");
    EXPECT_STREQ(text.series, "GS");
    // The strike of 1234 is shown with two decimals, as 12.34.
    EXPECT_STREQ(text.strike_text, "12.34");
}

}  // namespace
