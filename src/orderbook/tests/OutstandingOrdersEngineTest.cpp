// The derivatives outstanding-order engine over a user database: pages,
// moves, totals, filters and the rows' price texts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "localdb/tests/OrderTestDb.h"
#include "common/WireBytes.h"
#include "orderbook/COSOrdersFO.h"
#include "OsHostReplyBytes.h"
#include "runtime/CUtility.h"

namespace {

using ordertest::Put;

// As the contract master holds the expiry: the day at 14:30.
const int32_t kExpiry = CUtility::ExpiryTextToExchTime("27JAN2027");

// Runs the derivatives order engine against a test user database, a lookup that knows a single
// contract and, for control users, a sender that records the requests. The fixture's criteria_,
// filter_ and session_ are the inputs: a test changes them, Query builds a fresh engine from them,
// and Move then pages that same engine, so Query must come first. In the host tests a page takes
// two steps: Move sends a request and returns the wait result, and Offer hands over the reply that
// fills the page. The checks read the order numbers, totals and result codes, and the boundaries
// written into the requests.
class FakeContracts : public IOsContractLookup {
public:
    int Lookup(CONTRACT_DESC& desc, ldb_security_info& out) override {
        ++calls;
        // The symbol and the expiry must both match, and other contracts are refused with -2. The
        // token comes from the member, so a test can make a known contract return another token.
        if (std::strcmp(desc.symbol, "USDINR") != 0 || desc.expiry_date != kExpiry) return -2;
        out.token = token;
        return 0;
    }
    int32_t token = 1205;
    int calls = 0;
};

// The host's expiry text of the contracts these tests write, as the
// criteria bar shows it.
class ExpiryTextHost : public ldbtest::FakeLdbHost {
public:
    std::string ExpiryDateText(int32_t t) override { return t == kExpiry ? "27JAN2027" : "?"; }
};

class OrderBookEngineTest : public ordertest::OrderDbTest {
protected:
    void SetUp() override {
        ordertest::OrderDbTest::SetUp();
        // Takes over both databases from the base fixture's services, so this host differs in its
        // expiry text alone. It has to come after the base SetUp, which prepares them.
        host_.db = services_.db;
        host_.userDb = services_.userDb;
        localdb::SetHost(&host_);
        Put(criteria_.instrument_name, "FUTCUR");
        Put(criteria_.symbol, "USDINR");
        Put(criteria_.series, "XX");
        Put(criteria_.expiry_date, "27JAN2027");
        Put(criteria_.strike_price, "-1");
        Put(criteria_.option_type, "XX");
        Put(criteria_.book_type_name, "Regular Lot");
        // The filter points at criteria_ instead of holding a copy, so later changes to the
        // criteria reach the engine, and the contract the engine steps to can be read back from
        // criteria_.
        filter_.criteria = &criteria_;
        Put(filter_.trading_member_id, "MEMB1");
        filter_.branch_id = 3;
        filter_.dealer_id = 1001;
        Put(filter_.client, "ALL");
        filter_.position = '0';
        session_.user_id = 1001;
        session_.branch_id = 3;
    }
    ldb_order_info Add(double no, int16_t side, int32_t price, int32_t time, const char* account = "ACC1",
                       const char* symbol = "USDINR") {
        ldb_order_info v = ordertest::Order(no, side, price, time, 1, symbol);
        // The expiry has to be the one the lookup and the criteria use, or the order would belong
        // to another contract and not be found.
        v.expiry_date = kExpiry;
        Put(v.account_number, account);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
        return v;
    }
    int Query(OS_PAGE_DATA& page) {
        // A new engine for each query, so no page position or contract is left over from the last
        // one. It gets no host sender here, and the host tests build their own engine for that
        // reason.
        engine_ = std::make_unique<COSOrdersFO>(db_, contracts_, utility_, session_);
        // The page is cleared so that rows of an earlier query cannot satisfy a check.
        page = OS_PAGE_DATA{};
        result_ = 0;
        return engine_->Query(filter_, result_, page);
    }
    int Move(int key, OS_PAGE_DATA& page) {
        page = OS_PAGE_DATA{};
        // Whether the move went to another contract is dropped here, so a test that needs to know
        // calls Navigate itself.
        int newContract = 0;
        result_ = 0;
        engine_->Navigate(key, page, newContract, result_, filter_);
        return result_;
    }
    static std::vector<double> Numbers(const RECORD_DATA* rows, int count) {
        std::vector<double> out;
        for (int i = 0; i < count; ++i) out.push_back(rows[i].order_number);
        return out;
    }
    static std::vector<double> Buys(const OS_PAGE_DATA& p) { return Numbers(p.buy_rows, p.buy_count); }
    static std::vector<double> Sells(const OS_PAGE_DATA& p) { return Numbers(p.sell_rows, p.sell_count); }

    void TearDown() override {
        // The base services go back in place before the base TearDown, because host_ is a member
        // of this fixture and must not stay registered after it is gone.
        localdb::SetHost(&services_);
        ordertest::OrderDbTest::TearDown();
    }

    ExpiryTextHost host_;
    INQ_CRITERIA_LEG criteria_{};
    OS_FILTER filter_{};
    OS_SESSION session_;
    FakeContracts contracts_;
    CUtility utility_;
    std::unique_ptr<COSOrdersFO> engine_;
    int result_ = 0;
};

TEST_F(OrderBookEngineTest, PagesBothSidesInBookOrderWithTotals) {
    Add(1, 1, 100, 10);
    Add(2, 1, 102, 12);
    Add(3, 1, 101, 11);
    // Six sells against three buys: the buys fit on one page and the sells need two, so one side
    // runs out before the other.
    for (int i = 0; i < 6; ++i) Add(10 + i, 2, 200 + i, 20);

    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    EXPECT_EQ(Buys(page), (std::vector<double>{2, 3, 1}));  // best buy first
    EXPECT_EQ(Sells(page), (std::vector<double>{10, 11, 12, 13}));
    // An order counts 100 towards its side, so three buys make 300 and six sells 600. The totals
    // cover the whole side and stay at 600 on the second page, which shows two sells.
    EXPECT_EQ(page.buy_total, 300);
    EXPECT_EQ(page.sell_total, 600);
    EXPECT_EQ(page.filled, 1);
    EXPECT_EQ(page.buy_rows[0].price, 102);  // shown positive though held negated
    EXPECT_STREQ(page.buy_rows[0].book_type_text, "RL");

    EXPECT_EQ(Move(kOsKeyPageUp, page), kOsFirstPage);
    EXPECT_EQ(Move(kOsKeyPageDown, page), 0);
    EXPECT_EQ(Buys(page), std::vector<double>{});
    EXPECT_EQ(Sells(page), (std::vector<double>{14, 15}));
    EXPECT_EQ(page.sell_total, 600);
    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsEndOfList);

    // The refused Page Down before this left the engine on the second page, so Home still has
    // somewhere to go and returns 0. A second Home does not.
    EXPECT_EQ(Move(kOsKeyHome, page), 0);
    EXPECT_EQ(Sells(page), (std::vector<double>{10, 11, 12, 13}));
    EXPECT_EQ(Move(kOsKeyHome, page), kOsFirstPage);
    EXPECT_EQ(Move(kOsKeyEnd, page), 0);
    EXPECT_EQ(Buys(page), (std::vector<double>{2, 3, 1}));
    // End shows the last four of a side, not the rest after full pages: 12 to 15, where Page Down
    // had stopped at 14 and 15. The three buys all fit and are shown together.
    EXPECT_EQ(Sells(page), (std::vector<double>{12, 13, 14, 15}));
    EXPECT_EQ(Move(kOsKeyEnd, page), kOsEndOfList);
    EXPECT_EQ(Move(kOsKeyPageUp, page), 0);
    // Two sells alone come before order 12, so the page is filled up from the start of the book
    // and overlaps the one just left.
    EXPECT_EQ(Sells(page), (std::vector<double>{10, 11, 12, 13}));
}

TEST_F(OrderBookEngineTest, OrdersOfOnePriceAndSecondAreEachShownOnceAcrossPages) {
    // Price and time are equal for all six, so the order number alone can tell where the next page
    // begins. A boundary without it would repeat or skip orders.
    for (int i = 0; i < 6; ++i) Add(40 + i, 1, 150, 30);
    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    std::vector<double> seen = Buys(page);
    ASSERT_EQ(seen.size(), 4u);
    ASSERT_EQ(Move(kOsKeyPageDown, page), 0);
    for (double n : Buys(page)) seen.push_back(n);
    // The test does not fix the order among equal prices and times, so the numbers are sorted
    // before the comparison.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<double>{40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsEndOfList);
}

TEST_F(OrderBookEngineTest, EndShowsTheLastOrdersOfBothSides) {
    for (int i = 0; i < 5; ++i) Add(60 + i, 2, 300 + i, 40);
    // The buy prices fall as the numbers rise, so order 70 at 300 is the best buy and 71 to 74 are
    // the last four. On the sell side the prices rise, and 61 to 64 are the last.
    for (int i = 0; i < 5; ++i) Add(70 + i, 1, 300 - i, 40);
    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    ASSERT_EQ(Move(kOsKeyEnd, page), 0);
    EXPECT_EQ(Sells(page), (std::vector<double>{61, 62, 63, 64}));
    EXPECT_EQ(Buys(page), (std::vector<double>{71, 72, 73, 74}));
}

// The best sell entered last: the last page still ends with the highest
// prices, also when regular-lot inquiries take in the special terms (the last
// page then starts at book type 3, yet walks the regular books' index).
TEST_F(OrderBookEngineTest, EndAfterHomeShowsTheHighestSellsWhateverTheirEntryOrder) {
    session_.merge_book_types = 1;
    const int32_t prices[] = {841, 842, 843, 844, 8405};
    for (int i = 0; i < 6; ++i) Add(70 + i, 1, 820 + i, 50);
    // Order 84 is added last but has the lowest price, 840, so it leads the book. This separates
    // the order of price from the order of entry.
    for (int i = 0; i < 5; ++i) Add(80 + i, 2, i == 4 ? 840 : prices[i], 50);
    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    EXPECT_EQ(Sells(page), (std::vector<double>{84, 80, 81, 82}));
    ASSERT_EQ(Move(kOsKeyPageDown, page), 0);
    ASSERT_EQ(Move(kOsKeyPageDown, page), kOsEndOfList);
    // Going down to the end, Home and a refused Page Up put the engine through both ends first, so
    // End has to find the last page afresh.
    ASSERT_EQ(Move(kOsKeyHome, page), 0);
    ASSERT_EQ(Move(kOsKeyPageUp, page), kOsFirstPage);
    ASSERT_EQ(Move(kOsKeyEnd, page), 0);
    // The highest four prices are 841 to 844, orders 80 to 83. Order 84, the newest, must not
    // appear here.
    EXPECT_EQ(Sells(page), (std::vector<double>{80, 81, 82, 83}));
}

TEST_F(OrderBookEngineTest, ClientFilterAllClientsLeavesOutTheMembersOwnAccount) {
    Add(1, 1, 100, 10, "MEMB1");
    Add(2, 1, 101, 10, "ACC1");
    Add(3, 2, 105, 10, "ACC2");
    struct Case {
        const char* client;
        std::vector<double> buys;
        // The client filter applies to the totals as well: "ALL CLIENT" drops the order under the
        // member's own id MEMB1, and the total falls from 200 to 100. An unknown client is not an
        // error, as the query succeeds with no rows.
        double buyTotal;
    } cases[] = {{"ALL", {2, 1}, 200}, {"ALL CLIENT", {2}, 100}, {"MEMB1", {1}, 100}, {"ACC9", {}, 0}};
    for (const Case& c : cases) {
        Put(filter_.client, c.client);
        OS_PAGE_DATA page;
        ASSERT_EQ(Query(page), 1) << c.client;
        EXPECT_EQ(Buys(page), c.buys) << c.client;
        EXPECT_EQ(page.buy_total, c.buyTotal) << c.client;
    }
}

TEST_F(OrderBookEngineTest, MergedBookTypesListSpecialTermsWithRegularLot) {
    // Built by hand because Add has no argument for the book type. Its price of 110 puts it ahead
    // of the regular order at 100 once both are listed.
    ldb_order_info st = ordertest::Order(5, 1, 110, 10);
    st.expiry_date = kExpiry;
    st.book_type = 2;
    ASSERT_EQ(db_.AddOrdTrdLDB(&st, 1), 0);
    Add(6, 1, 100, 10);
    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    EXPECT_EQ(Buys(page), std::vector<double>{6});
    // The setting takes effect because the next Query builds its engine anew from session_.
    session_.merge_book_types = 1;
    ASSERT_EQ(Query(page), 1);
    EXPECT_EQ(Buys(page), (std::vector<double>{5, 6}));
    EXPECT_STREQ(page.buy_rows[0].book_type_text, "ST");
}

TEST_F(OrderBookEngineTest, QueryRefusals) {
    // The texts "SYMBOL" and "DDMMMYYYY" are refused like a contract the lookup does not know. An
    // empty symbol asks for all contracts, and for branch 4 that is refused, since the session's
    // branch is 3.
    struct Case {
        const char* symbol;
        const char* expiry;
        int32_t token;
        int16_t branch;
        int result;
    } cases[] = {
        {"SYMBOL", "27JAN2027", 1205, 3, kOsNotValidContract},
        {"USDINR", "DDMMMYYYY", 1205, 3, kOsNotValidContract},
        {"EURINR", "27JAN2027", 1205, 3, kOsNotValidContract},
        {"USDINR", "27JAN2027", 1000, 3, kOsTokenNotValid},
        {"", "27JAN2027", 1205, 4, kOsAllSecuritiesNotAllowed},
    };
    for (const Case& c : cases) {
        // Every case sets all four inputs, because the criteria, the lookup and the filter keep
        // their values from one case to the next.
        Put(criteria_.symbol, c.symbol);
        Put(criteria_.expiry_date, c.expiry);
        contracts_.token = c.token;
        filter_.branch_id = c.branch;
        OS_PAGE_DATA page;
        EXPECT_EQ(Query(page), 0) << c.symbol << c.expiry;
        EXPECT_EQ(result_, c.result) << c.symbol << c.expiry;
    }
}

TEST_F(OrderBookEngineTest, AllContractsStepsPastContractsWithoutQualifyingOrders) {
    Add(1, 1, 100, 10, "MEMB1", "EURINR");  // the member's own orders only
    Add(2, 2, 101, 10, "ACC1", "GBPINR");
    Add(3, 1, 102, 10, "ACC1", "USDINR");
    Put(filter_.client, "ALL CLIENT");
    // An empty symbol makes the engine pick the contracts itself. It reaches GBPINR although the
    // fake lookup would refuse it, so the stepping does not depend on that lookup.
    Put(criteria_.symbol, "");
    OS_PAGE_DATA page;
    ASSERT_EQ(Query(page), 1);
    // EURINR has just the member's own order, which "ALL CLIENT" leaves out, so the first contract
    // shown is GBPINR. The engine writes the symbol it chose into the criteria.
    EXPECT_STREQ(criteria_.symbol, "GBPINR");
    EXPECT_EQ(Sells(page), std::vector<double>{2});

    int newContract = 0;
    page = OS_PAGE_DATA{};
    result_ = 0;
    // Calls Navigate directly because Move does not pass on newContract, which must become 1 when
    // paging crosses into the next contract.
    engine_->Navigate(kOsKeyPageDown, page, newContract, result_, filter_);
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(newContract, 1);
    EXPECT_STREQ(criteria_.symbol, "USDINR");
    EXPECT_EQ(Buys(page), std::vector<double>{3});
    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsEndOfList);
    EXPECT_STREQ(criteria_.symbol, "USDINR");

    EXPECT_EQ(Move(kOsKeyPageUp, page), 0);
    EXPECT_STREQ(criteria_.symbol, "GBPINR");
    EXPECT_EQ(Sells(page), std::vector<double>{2});
    // Going further back meets EURINR alone, which has no qualifying order, so the engine reports
    // the first page and the criteria stay at GBPINR.
    EXPECT_EQ(Move(kOsKeyPageUp, page), kOsFirstPage);
    EXPECT_STREQ(criteria_.symbol, "GBPINR");
}

TEST(OrderBookPriceText, SentinelsAndStopLoss) {
    // The expected text depends on more than the price. The largest 32-bit value gives ATO on the
    // buy side and 0 gives it on the sell side, while flag '1' gives ATO even for a price of 500.
    // A null text marks the row that must show its trigger price: book 3 wins over the flag '2'
    // that gives "Market" in book 1.
    struct Case {
        int16_t book;
        int side;
        char flag;
        int32_t price;
        int32_t trigger;
        const char* text;
    } cases[] = {
        {1, 1, '0', 2147483647, 0, "ATO"}, {1, 2, '0', 0, 0, "ATO"},     {1, 1, '1', 500, 0, "ATO"},
        {1, 1, '2', 0, 0, "Market"},       {7, 1, '0', 0, 0, "ATA"},     {3, 2, '2', 0, 830000000, nullptr},
    };
    for (const Case& c : cases) {
        RECORD_DATA row{};
        row.book_type = c.book;
        row.market_price_flag = c.flag;
        row.price = c.price;
        row.trigger_price = c.trigger;
        COSOrdersFO::MakePriceText(row, c.side, 4);
        if (c.text) {
            EXPECT_STREQ(row.price_text, c.text) << c.book << c.side << c.price;
        } else {
            // The expected text is made with the formatter's own rules from the trigger, so this
            // checks which value is chosen and not how it is written.
            char expected[32] = {};
            CUtility::FormatPriceText(c.trigger, expected, 4, 1);
            EXPECT_STREQ(row.price_text, expected);  // the trigger price, never a sentinel text
        }
    }
}

}  // namespace

namespace {

using orderbooktest::HostPage;

class CapturingSender : public IOsHostSender {
public:
    bool Post(const uint8_t* bytes, size_t length) override {
        // The bytes are copied, and a request is recorded even when accept is false, so sent
        // counts the attempts.
        sent.emplace_back(bytes, bytes + length);
        return accept;
    }
    std::vector<std::vector<uint8_t>> sent;
    bool accept = true;
};

// Read as signed, so a buy boundary that travels negated appears as -110 and not as a huge number.
int32_t Be32At(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(wire::GetBe32(b.data() + at)); }

}  // namespace

// A control user's engine, which always asks the host: its first request
// sent, and the host's replies offered to it as the window hands them on.
class OrderBookHostPaging : public OrderBookEngineTest {
protected:
    void SetUp() override {
        OrderBookEngineTest::SetUp();
        session_.user_type = 1;
        engine_ = std::make_unique<COSOrdersFO>(db_, contracts_, utility_, session_);
        // The sender has to be set before Query, because for this user type Query already sends
        // the first request.
        engine_->SetHostSender(&sender);
        // Query returns 1 although no rows have arrived yet. The wait shows in result_ alone.
        ASSERT_EQ(engine_->Query(filter_, result_, page), 1);
    }
    int Offer(std::vector<uint8_t> bytes) {
        // The page and the result are cleared first, so what a test sees afterwards comes from
        // this reply.
        page = OS_PAGE_DATA{};
        result_ = 0;
        return engine_->OnHostReply(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                                    result_, page, text);
    }
    CapturingSender sender;
    OS_PAGE_DATA page{};
    char text[129] = {};
};

TEST_F(OrderBookHostPaging, HostPagesFollowTheBoundariesOfThePageShown) {
    EXPECT_EQ(result_, kOsResultWaitHost);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0][122], ' ');
    // Offset 42 carries the token the contract lookup returned.
    EXPECT_EQ(Be32At(sender.sent[0], 42), 1205);

    // HostPage takes buy prices as positive numbers and negates them for the wire, and the engine
    // turns them back, so the row shows 120.
    ASSERT_EQ(Offer(HostPage({{120, 1}, {110, 2}}, {{130, 3}, {131, 4}, {132, 5}, {133, 6}})), 1);
    EXPECT_EQ(Buys(page), (std::vector<double>{1, 2}));
    EXPECT_EQ(page.buy_rows[0].price, 120);
    EXPECT_EQ(page.sell_rows[3].price, 133);
    EXPECT_EQ(Offer(HostPage({}, {})), 0) << "a reply nobody waits for is released unread";

    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsResultWaitHost);
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(sender.sent[1][122], 'D');
    EXPECT_EQ(Be32At(sender.sent[1], 86), -110);  // last buy row, negated
    EXPECT_EQ(Be32At(sender.sent[1], 90), 133);
    ASSERT_EQ(Offer(HostPage({}, {{134, 7}})), 1);
    EXPECT_EQ(Sells(page), std::vector<double>{7});

    // No buy row on screen: the boundary stays the short page's last buy row.
    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsResultWaitHost);
    EXPECT_EQ(Be32At(sender.sent[2], 86), -110);
    EXPECT_EQ(Be32At(sender.sent[2], 90), 134);
    EXPECT_EQ(Offer(HostPage({}, {})), 0);
    EXPECT_EQ(result_, kOsEndOfList);
    // An empty reply fills no page and returns 0, so the caller can keep the rows it already
    // shows.
    EXPECT_EQ(page.filled, 0);

    EXPECT_EQ(Move(kOsKeyEnd, page), kOsResultWaitHost);
    Offer(HostPage({{100, 9}}, {}));
    EXPECT_EQ(Move(kOsKeyEnd, page), kOsEndOfList);
    // The first request, two Page Downs and one End make four. The second End is answered from
    // what the engine already knows.
    EXPECT_EQ(sender.sent.size(), 4u) << "End twice asks the host once";

    // A request that cannot be sent gives a result of its own instead of the wait, since no reply
    // would ever end that wait.
    sender.accept = false;
    EXPECT_EQ(Move(kOsKeyHome, page), kOsHostRequestNotSent);
}

// A side that fills its page exactly and then runs out: the later pages ask
// for it from its last row shown, down and up, never from nothing.
TEST_F(OrderBookHostPaging, HostPagesKeepTheBoundaryOfASideThatRanOut) {
    auto sellBoundary = [&](size_t request) {
        // Offsets 90 and 114 hold the sell boundary's price and order number, and both must match,
        // because equal prices are told apart by the number.
        const std::vector<uint8_t>& r = sender.sent[request];
        return std::pair{Be32At(r, 90), wire::GetBeDouble(r.data() + 114)};
    };
    const std::pair<int32_t, double> lastSell{133, 6};
    // Both sides fill their four slots, so the engine cannot tell from this page that the sells
    // are finished.
    ASSERT_EQ(Offer(HostPage({{120, 1}, {119, 2}, {118, 3}, {117, 4}}, {{130, 7}, {131, 8}, {132, 5}, lastSell})), 1);
    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsResultWaitHost);
    EXPECT_EQ(sellBoundary(1), lastSell);
    ASSERT_EQ(Offer(HostPage({{116, 9}, {115, 10}, {114, 11}, {113, 12}}, {})), 1);
    EXPECT_EQ(page.sell_count, 0);
    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsResultWaitHost);
    // The page on screen has no sell row, so the boundary must still be 133 and order 6. A
    // boundary of zero would read like a first request and bring the sells back from the top.
    EXPECT_EQ(sellBoundary(2), lastSell);
    ASSERT_EQ(Offer(HostPage({{112, 13}}, {})), 1);
    EXPECT_EQ(Move(kOsKeyPageUp, page), kOsResultWaitHost);
    EXPECT_EQ(sender.sent[3][122], 'U');
    EXPECT_EQ(sellBoundary(3), lastSell);
}

TEST_F(OrderBookEngineTest, HostRefusalAndShortReplyGiveTheirTexts) {
    session_.user_type = 2;
    CapturingSender sender;
    char text[129];
    struct Case {
        // The full-length reply is refused with the host's own text up to its first stop. The one
        // cut to 100 bytes has no refusal in it and gets the engine's fixed message.
        size_t length;
        bool refused;
        const char* expected;
    } cases[] = {{kOsInquiryReplyLength, true, "Dealer not found."},
                 {100, false, "Communications has failed - Call Support"}};
    for (const Case& c : cases) {
        // Each case needs a waiting engine, and the Query below is what puts it into that state.
        engine_ = std::make_unique<COSOrdersFO>(db_, contracts_, utility_, session_);
        engine_->SetHostSender(&sender);
        OS_PAGE_DATA page{};
        ASSERT_EQ(engine_->Query(filter_, result_, page), 1);
        auto bytes = HostPage({{1, 1}}, {});
        if (c.refused) {
            const int16_t error = 16;
            std::memcpy(bytes.data() + 12, &error, 2);
            std::memcpy(bytes.data() + 54, "Dealer not found. x", 19);
        }
        bytes.resize(c.length);
        EXPECT_EQ(engine_->OnHostReply(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                                       result_, page, text),
                  0);
        // result_ still holds the wait that Query set, as a failed reply does not change it. The
        // caller has to go by the return value 0 and the text.
        EXPECT_EQ(result_, kOsResultWaitHost);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST_F(OrderBookEngineTest, AllBooksForAnotherDealerIsRefusedBeforeAsking) {
    session_.user_type = 5;
    // The session's user is 1001, so 1002 is another dealer. Query sets no sender on this engine,
    // so the refusal has to come before any request is tried.
    filter_.dealer_id = 1002;
    Put(criteria_.book_type_name, "ALL");
    OS_PAGE_DATA page;
    EXPECT_EQ(Query(page), 0);
    EXPECT_EQ(result_, kOsAllBooksOwnUserOnly);
}

// After the host has nothing past the page shown, that page and its
// boundaries stay: the same key again is answered here, and the other
// direction asks from the rows still on screen.
TEST_F(OrderBookHostPaging, HostEndAndStartRepeatWithoutAskingAndKeepThePage) {
    ASSERT_EQ(Offer(HostPage({{120, 1}, {110, 2}}, {{130, 3}})), 1);

    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsResultWaitHost);
    // The engine keeps its boundaries when an empty reply arrives. Taking them from the empty page
    // would lose the rows still on screen.
    EXPECT_EQ(Offer(HostPage({}, {})), 0);
    EXPECT_EQ(result_, kOsEndOfList);
    EXPECT_EQ(Move(kOsKeyPageDown, page), kOsEndOfList);
    EXPECT_EQ(sender.sent.size(), 2u) << "End of list again without a request";

    EXPECT_EQ(Move(kOsKeyPageUp, page), kOsResultWaitHost);
    ASSERT_EQ(sender.sent.size(), 3u);
    EXPECT_EQ(sender.sent[2][122], 'U');
    EXPECT_EQ(Be32At(sender.sent[2], 86), -120);  // first buy of the page still shown
    EXPECT_EQ(Be32At(sender.sent[2], 90), 130);
    EXPECT_EQ(Offer(HostPage({}, {})), 0);
    // The same empty reply meant the end of the list after Page Down. Its meaning comes from the
    // direction of the request it answers.
    EXPECT_EQ(result_, kOsFirstPage);
    EXPECT_EQ(Move(kOsKeyPageUp, page), kOsFirstPage);
    EXPECT_EQ(sender.sent.size(), 3u) << "First page again without a request";
}
