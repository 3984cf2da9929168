// The capital-market outstanding-order engine over the auction order records:
// the auction number asked, the contract key it builds and contract stepping.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "localdb/tests/OrderTestDb.h"
#include "orderbook/COSOrdersCM.h"
#include "runtime/CUtility.h"

namespace {

using ordertest::Put;

// Stands in for the contract tables: BONDA and BONDB exist in series GS without expiry, and other
// contracts answer -2. The description is stored before the checks, so a test can also look at one
// that was refused.
class AuctionContracts : public IOsContractLookup {
public:
    int Lookup(CONTRACT_DESC& desc, ldb_security_info& out) override {
        last = desc;
        if (desc.expiry_date != -1 || std::strcmp(desc.series, "GS") != 0) return -2;
        if (std::strcmp(desc.symbol, "BONDA") != 0 && std::strcmp(desc.symbol, "BONDB") != 0) return -2;
        out.token = 17;  // capital-market tokens are low: no token test
        return 0;
    }
    CONTRACT_DESC last{};
};

// Runs the engine on the fixture's database with EQUITY BONDA GS as the default criteria. filter_
// points at criteria_, so a test changes the next query by writing to criteria_, and the engine's
// own changes to the contract show up there too.
class OrderBookAuctionEngineTest : public ordertest::OrderDbTest {
protected:
    void SetUp() override {
        ordertest::OrderDbTest::SetUp();
        Put(criteria_.instrument_name, "EQUITY");
        Put(criteria_.symbol, "BONDA");
        Put(criteria_.series, "GS");
        // The stub refuses an expiry other than -1, so a query succeeds only if the engine turns
        // this text into -1.
        Put(criteria_.expiry_date, "DDMMMYYYY");
        Put(criteria_.strike_price, "-1");
        Put(criteria_.option_type, "XX");
        Put(criteria_.book_type_name, "Regular Lot");
        filter_.criteria = &criteria_;
        Put(filter_.trading_member_id, "MEMB1");
        filter_.branch_id = 3;
        filter_.dealer_id = 1001;
        Put(filter_.client, "ALL");
        filter_.position = '0';
        session_.user_id = 1001;
        session_.branch_id = 3;
    }
    void Add(double no, int16_t side, int32_t price, int16_t auction, const char* symbol = "BONDA",
             const char* account = "ACC1") {
        const ldb_order_info o = ordertest::Order(no, side, price, 10, 1, symbol);
        ldb_auction_order_info a{};
        // The auction record is filled from the leading bytes of an ordinary order. This needs the
        // two records to share their layout up to sizeof a, and the auction record to be no
        // larger; the fields that differ are set afterwards.
        std::memcpy(static_cast<void*>(&a), &o, sizeof a);
        Put(a.instrument_name, "EQUITY");
        Put(a.series, "GS");
        Put(a.account_number, account);
        a.expiry_date = -1;
        a.auction_number = auction;
        ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&a, 1), 0);
    }
    int Query(OS_PAGE_DATA& page) {
        // A new engine for each query means no paging state carries over. It is kept in engine_ so
        // that a test can go on with Navigate.
        engine_ = std::make_unique<COSOrdersCM>(db_, contracts_, utility_, session_);
        page = OS_PAGE_DATA{};
        result_ = 0;
        return engine_->Query(filter_, result_, page);
    }
    static std::vector<double> Numbers(const RECORD_DATA* rows, int count) {
        std::vector<double> out;
        for (int i = 0; i < count; ++i) out.push_back(rows[i].order_number);
        return out;
    }

    INQ_CRITERIA_LEG criteria_{};
    OS_FILTER filter_{};
    OS_SESSION session_;
    AuctionContracts contracts_;
    CUtility utility_;
    std::unique_ptr<COSOrdersCM> engine_;
    int result_ = 0;
};

TEST_F(OrderBookAuctionEngineTest, ListsOnlyTheAskedAuctionNumbersOrders) {
    // Order 1 has auction number 0, which an empty auction text selects. Orders 2 and 3 share
    // auction 12 on opposite sides, and order 4 is alone in 13. The totals count quantity, 100 for
    // a listed order, and leave out the orders of other auctions.
    Add(1, 1, 100, 0);
    Add(2, 1, 101, 12);
    Add(3, 2, 105, 12);
    Add(4, 2, 106, 13);
    struct Case {
        const char* auction;
        const char* book;
        std::vector<double> buys, sells;
        double buyTotal, sellTotal;
    } cases[] = {
        {"", "Regular Lot", {1}, {}, 100, 0},
        {"12", "Regular Lot", {2}, {3}, 100, 100},
        {"13", "Regular Lot", {}, {4}, 0, 100},
    };
    for (const Case& c : cases) {
        Put(criteria_.auction_number, c.auction);
        Put(criteria_.book_type_name, c.book);
        OS_PAGE_DATA page;
        ASSERT_EQ(Query(page), 1) << c.auction;
        EXPECT_EQ(Numbers(page.buy_rows, page.buy_count), c.buys) << c.auction;
        EXPECT_EQ(Numbers(page.sell_rows, page.sell_count), c.sells) << c.auction;
        EXPECT_EQ(page.buy_total, c.buyTotal) << c.auction;
        EXPECT_EQ(page.sell_total, c.sellTotal) << c.auction;
    }
    // The contract is looked up with series GS and no expiry; the title names it.
    EXPECT_STREQ(contracts_.last.series, "GS");
    OS_PAGE_DATA page;
    // The criteria still hold the last case, auction 13, when the title is read.
    ASSERT_EQ(Query(page), 1);
    EXPECT_EQ(std::string(page.title).substr(0, 7), "Normal\t");
    EXPECT_NE(std::string(page.title).find("\tEQUITY\tBONDA\tGS\t"), std::string::npos);
}

TEST_F(OrderBookAuctionEngineTest, StrikeTextAndUnknownContract) {
    Put(criteria_.strike_price, "104.25");
    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    // Strikes are scaled by 10,000,000: 104.25 becomes 1042500000. The stub ignores the strike, so
    // the query still finds its contract.
    EXPECT_EQ(contracts_.last.strike_price, 1042500000);
    Put(criteria_.symbol, "NOSUCH");
    // An unknown contract fails the query itself, and the reason is given through the result code.
    EXPECT_EQ(Query(page), 0);
    EXPECT_EQ(result_, kOsNotValidContract);
}

TEST_F(OrderBookAuctionEngineTest, ContractSteppingStopsAtTheAskedAuctionsOrders) {
    Add(1, 1, 100, 12, "BONDA");
    Add(2, 1, 100, 13, "BONDB");  // another auction: stepped over
    // An empty symbol leaves the choice of contract to the engine, which writes the one it found,
    // BONDA, back into the criteria.
    Put(criteria_.symbol, "");
    Put(criteria_.auction_number, "12");
    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    EXPECT_STREQ(criteria_.symbol, "BONDA");
    EXPECT_EQ(Numbers(page.buy_rows, page.buy_count), std::vector<double>{1});
    int newContract = 0;
    // Page and result are cleared so that the end of list seen below can come from Navigate alone.
    page = OS_PAGE_DATA{};
    result_ = 0;
    // The next contract, BONDB, has an order of auction 13 only. Stepping therefore finds nothing
    // for 12, and the criteria must stay on BONDA instead of moving to a contract without a page.
    engine_->Navigate(kOsKeyPageDown, page, newContract, result_, filter_);
    EXPECT_EQ(result_, kOsEndOfList);
    EXPECT_STREQ(criteria_.symbol, "BONDA");
}

}  // namespace
