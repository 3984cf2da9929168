// The derivatives previous-trades strategy over a user database of trades:
// the page sequence (buys, then sells), paging, one filter for rows and
// totals, the criteria checks, the local-or-host rules and the requests.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "common/CMarketSession.h"
#include "localdb/tests/OrderTestDb.h"
#include "runtime/CUtility.h"
#include "trades/CCMPrevTrd.h"
#include "trades/CFOPrevTrd.h"

namespace {

using ordertest::Put;

// As the contract master stores it: the expiry day at the expiry time of day.
const int32_t kExpiry = CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(std::array<int16_t, 3>{1980, 1, 1}.data(), "27JAN2027", nullptr, nullptr));
// The strategy's clock in these tests, fixed so that the checks against the present time give the
// same result on every run.
constexpr int32_t kNow = 500000;

// Stands in for the contract master: it knows two derivative symbols with one expiry and one
// capital-market symbol without expiry, and answers -2 for the rest.
class PrevTrdFakeContracts : public IPrevTradesContracts {
public:
    int GetSecurityStatus(const CONTRACT_DESC* d, ldb_security_info* out) override {
        const std::string symbol = d->symbol;
        const bool derivative = (symbol == "USDINR" || symbol == "9ABC") && d->expiry_date == kExpiry;
        if (!derivative && !(symbol == "RELIANCE" && d->expiry_date == -1)) return -2;
        *out = ldb_security_info{};
        out->token = token;
        Put(out->instrument_name, d->instrument_name);
        Put(out->symbol, d->symbol);
        Put(out->series, d->series);
        out->expiry_date = d->expiry_date;
        out->strike_price = d->strike_price;
        Put(out->option_type, d->option_type);
        // Two market states get different values, so a test can tell which one the strategy read:
        // the derivatives tests expect 2, the capital-market test 4.
        out->market_state[0].status = 2;
        out->market_state[2].status = 4;
        return 0;
    }
    // Succeeds for whatever contract is asked, so an unknown contract can be refused only through
    // GetSecurityStatus.
    int GetSecurityToken(CONTRACT_DESC, int32_t* t) override {
        *t = token;
        return 0;
    }
    // With `marketInfo` off this fails, which makes the strategy ask the host for the contract
    // row.
    int GetPrvTrdStatusInfo(const MKT_TOKEN_BOOK_AUCTION_KEY*, ldb_market_info* out) override {
        if (!marketInfo) return -2;
        *out = ldb_market_info{};
        out->last_traded_price = 832500000;
        out->volume_traded = 60;
        return 0;
    }
    // 1205 is 0x04B5, the token bytes expected in the request tests.
    int32_t token = 1205;
    bool marketInfo = true;
};

// Keeps a copy of each request before answering, so a refused one is counted in `sent` as well.
class PrevTrdRecordingSender : public IPrevTradesSender {
public:
    bool Post(const uint8_t* bytes, size_t length) override {
        sent.emplace_back(bytes, bytes + length);
        return accept;
    }
    std::vector<std::vector<uint8_t>> sent;
    bool accept = true;
};

// Sets up a dealer, 1001 at branch 3, whose criteria name the same dealer and branch, so the
// default search is answered from the local database. Tests change single fields and then call
// Start.
class PrevTradesStrategyTest : public ordertest::OrderDbTest {
protected:
    void SetUp() override {
        ordertest::OrderDbTest::SetUp();
        session_.m_UserType = 0;
        session_.m_UserId = 1001;
        session_.m_UserTraderNumber = 3;
        Put(contract_.book_type, "N");
        Put(contract_.instrument_name, "FUTCUR");
        Put(contract_.symbol, "USDINR");
        Put(contract_.series, "XX");
        Put(contract_.expiry_date, "27JAN2027");
        Put(contract_.strike_price, "-1");
        Put(contract_.option_type, "XX");
        // The criteria point at this record instead of copying it. A test changes the contract by
        // writing here, and the strategy writes its own changes back here, where the tests read
        // them.
        criteria_.contract = &contract_;
        Put(criteria_.trading_member_id, "MEMB1");
        Put(criteria_.branch_id, "3");
        Put(criteria_.dealer_id, "1001");
        // The field has ten bytes and no room for a NUL after "ALL CLIENT", so it is filled by
        // memcpy to its full width.
        std::memcpy(criteria_.account_for, "ALL       ", 10);
        criteria_.open_close = 'A';
        criteria_.cover = 'A';
    }
    // A trade of the dealer's: number n at time t (both sides may share a number).
    void Trade(int16_t side, int32_t n, int32_t t, const char* account = "ACC1", char cover = 'V',
               int32_t quantity = 10, char openClose = 'O', int32_t user = 1001, const char* symbol = "USDINR") {
        // Gives each side and number its own order: trade 1 is order 103 as a buy and 104 as a
        // sell, trade 2 is 105 or 106.
        ldb_order_info f = ordertest::Order(100 + n * 2 + side, side, 0, t, 11, symbol);
        f.row_kind = 2;
        f.expiry_date = kExpiry;
        f.fill_number = n;
        f.fill_time = t;
        f.fill_quantity = quantity;
        // 83.0 after dividing by 10,000,000, so a trade of 10 is worth 830.
        f.fill_price = 830000000;
        f.cover_uncover = cover;
        f.open_close = openClose;
        f.user_id = user;
        Put(f.account_number, account);
        // A failed assertion leaves this helper only; the calling test runs on with the failure
        // recorded.
        ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
    }
    // Builds a new strategy for each search, so no page position or message carries over, while
    // the database, the contract record and the sent requests do. The old strategy is destroyed
    // here, so a reference from an earlier call must not be used afterwards.
    CFOPrevTrd& Start() {
        strategy_ = std::make_unique<CFOPrevTrd>(db_, contracts_, session_, [] { return kNow; }, &sender_);
        strategy_->Search(criteria_);
        return *strategy_;
    }
    // The page as "B3" / "S5": side and trade number of each row.
    std::vector<std::string> Page() const {
        // Reads `row_count` rows instead of all four, so the unused end of a short page does not
        // show up.
        std::vector<std::string> out;
        for (int i = 0; i < strategy_->m_Page.row_count; ++i) {
            const PREVTRD_PAGE_ROW& r = strategy_->m_Page.rows[i];
            out.push_back((r.side == 1 ? "B" : "S") + std::to_string(r.trade_number));
        }
        return out;
    }
    using Rows = std::vector<std::string>;

    CMarketSession session_;
    INQ_CRITERIA_LEG contract_{};
    PREVTRD_CRITERIA criteria_{};
    PrevTrdFakeContracts contracts_;
    PrevTrdRecordingSender sender_;
    // Declared last and so destroyed first, before the session, contracts and sender it was given.
    std::unique_ptr<CFOPrevTrd> strategy_;
};

// The capital-market strategy over auction records of one symbol and series.
class PrevTradesCmTest : public PrevTradesStrategyTest {
protected:
    // The base setup must come first, as it would overwrite these contract fields with the
    // derivative's.
    void SetUp() override {
        PrevTradesStrategyTest::SetUp();
        Put(contract_.instrument_name, "EQ");
        Put(contract_.symbol, "RELIANCE");
        Put(contract_.series, "EQ");
        Put(contract_.expiry_date, "-1");
    }
    void CmTrade(int16_t side, int32_t n, char cover = 'V', const char* symbol = "RELIANCE") {
        ldb_order_info f = ordertest::Order(300 + n * 2 + side, side, 0, 100 * n, 11, symbol);
        Put(f.instrument_name, "EQ");
        Put(f.series, "EQ");
        f.expiry_date = -1;  // a capital-market contract has no expiry
        f.row_kind = 2;
        f.fill_number = n;
        f.fill_time = 100 * n;
        f.fill_quantity = 5;
        // 2.5 after dividing by 10,000,000; with quantity 5 each trade is worth 12.5.
        f.fill_price = 25000000;
        f.cover_uncover = cover;
        f.user_id = 1001;
        Put(f.account_number, "ACC1");
        ldb_auction_order_info a{};
        // Copies the part both records share, up to `pan`, and leaves the rest zero. It holds only
        // while the two layouts agree up to that field.
        std::memcpy(&a, &f, offsetof(ldb_auction_order_info, pan));
        ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&a, 1), 0);
    }
    // The capital-market strategy is kept through the same base pointer, so Page works for both
    // kinds.
    CFOPrevTrd& StartCm() {
        strategy_ = std::make_unique<CCMPrevTrd>(db_, contracts_, session_, [] { return kNow; }, &sender_);
        strategy_->Search(criteria_);
        return *strategy_;
    }
};

TEST_F(PrevTradesCmTest, PagesAuctionRecordsOfTheSymbolAndSeries) {
    CmTrade(2, 1);
    CmTrade(1, 2, 'U');
    CmTrade(1, 3);
    CmTrade(1, 4, 'V', "TATA");  // another symbol
    CFOPrevTrd& s = StartCm();
    EXPECT_EQ(s.m_MessageId, 0);
    // Sell 1 is the earliest trade but comes last, because buys precede sells whatever their
    // times.
    EXPECT_EQ(Page(), (Rows{"B2", "B3", "S1"}));
    EXPECT_EQ(s.m_Totals.buy_quantity, 10);
    EXPECT_DOUBLE_EQ(s.m_Totals.sell_value, 12.5);
    EXPECT_EQ(s.m_MarketStatus, 4);  // the third market status whatever the market
    // A changed criterion has no effect on the page until the next search. With 'V', buy 2, marked
    // 'U', then drops out.
    criteria_.cover = 'V';
    EXPECT_EQ(Page(), (Rows{"B2", "B3", "S1"}));
    // This ends the strategy `s` refers to, which is why the next check goes through `strategy_`.
    StartCm();
    EXPECT_EQ(Page(), (Rows{"B3", "S1"}));
    EXPECT_EQ(strategy_->m_Totals.buy_count, 1);  // rows and totals alike
}

TEST_F(PrevTradesCmTest, AuctionAndBrowseRules) {
    // The contract's auction number is still empty here, so an auction search is refused.
    Put(contract_.book_type, "A");
    EXPECT_EQ(StartCm().m_MessageId, 10023);  // no auction number

    // A control user's query goes to the host: with an auction number only,
    // and the cover byte is the filter's own letter.
    session_.m_UserType = 1;
    Put(contract_.book_type, "N");
    EXPECT_EQ(StartCm().m_MessageId, 10023);
    EXPECT_TRUE(sender_.sent.empty());
    Put(contract_.book_type, "A");
    Put(contract_.auction_number, "12");
    criteria_.cover = 'V';
    EXPECT_EQ(StartCm().m_MessageId, -1);
    ASSERT_EQ(sender_.sent.size(), 1u);
    // The auction number is big-endian at bytes 68 and 69, so 12 arrives as 0, 12.
    EXPECT_EQ(sender_.sent[0][68], 0);
    EXPECT_EQ(sender_.sent[0][69], 12);
    // The derivatives request carries a digit at this byte instead, such as '2' for uncover.
    EXPECT_EQ(sender_.sent[0][89], 'V');

    // "SYMBOL" with a series: browsing, the series cleared; another dealer's: refused.
    session_.m_UserType = 5;
    Put(contract_.book_type, "N");
    Put(contract_.symbol, "SYMBOL");
    Put(criteria_.dealer_id, "1002");
    CFOPrevTrd& s = StartCm();
    EXPECT_EQ(s.m_MessageId, 57603);
    // The refusal leaves the strategy in browsing mode, and the cleared series shows in the
    // window's own contract record.
    EXPECT_TRUE(s.Browsing());
    EXPECT_STREQ(contract_.series, "");
}

TEST_F(PrevTradesStrategyTest, PagesRunThroughBuysThenSellsInTimeOrder) {
    // Sells interleave the buys in time: the buy pass must not end at the first sell.
    Trade(1, 1, 100);
    Trade(2, 2, 150);
    Trade(1, 3, 200);
    Trade(2, 4, 250);
    Trade(1, 5, 300);
    Trade(2, 6, 350);
    CFOPrevTrd& s = Start();
    EXPECT_EQ(s.m_MessageId, 0);
    // Four rows to a page: all three buys, then the first sell to fill it.
    EXPECT_EQ(Page(), (Rows{"B1", "B3", "B5", "S2"}));
    EXPECT_EQ(s.m_Page.buy_count, 3);
    EXPECT_EQ(s.m_Page.sell_count, 1);
    EXPECT_EQ(s.m_Totals.buy_count, 3);
    // Three sells of 10, though the page shows one: totals cover all matching trades.
    EXPECT_EQ(s.m_Totals.sell_quantity, 30);
    EXPECT_DOUBLE_EQ(s.m_Totals.buy_value, 3 * 10 * 83.0);
    EXPECT_DOUBLE_EQ(s.m_Totals.buy_average_price, 83.0);
    EXPECT_EQ(s.m_MarketStatus, 2);
    EXPECT_EQ(s.m_LastTrade.last_traded_price, 832500000);

    s.NextPage();
    EXPECT_EQ(Page(), (Rows{"S4", "S6"}));
    // The first step past the end gives the message and keeps the page; the one after it wraps to
    // the first page.
    s.NextPage();
    EXPECT_EQ(s.m_MessageId, 61235);  // End of list: the page stays
    EXPECT_EQ(Page(), (Rows{"S4", "S6"}));
    s.m_MessageId = 0;
    s.NextPage();
    EXPECT_EQ(Page(), (Rows{"B1", "B3", "B5", "S2"}));  // the first page follows

    s.LastPage();
    // The last page is the last four of the six trades, not the remainder of two that paging
    // forward shows.
    EXPECT_EQ(Page(), (Rows{"B5", "S2", "S4", "S6"}));
    // Only B1 and B3 come before B5, too few for a page, so the full first page is shown instead
    // of a page of two.
    s.PreviousPage();  // two trades precede: the first page
    EXPECT_EQ(Page(), (Rows{"B1", "B3", "B5", "S2"}));
    s.PreviousPage();
    EXPECT_EQ(s.m_MessageId, 65088);

    s.m_MessageId = 0;
    s.FirstPage();
    s.NextPage();
    EXPECT_EQ(Page(), (Rows{"S4", "S6"}));
    // Steps past the end before calling LastPage, so the End key is also tried after an
    // end-of-list message.
    s.NextPage();
    s.m_MessageId = 0;
    s.LastPage();
    s.NextPage();  // after End, Page Down shows the first page
    EXPECT_EQ(Page(), (Rows{"B1", "B3", "B5", "S2"}));
}

// Nine trades make forward pages of 4, 4 and 1. Paging back from S9 takes the four trades before
// it, crossing from the sells into the buys, so the page before has the same rows as on the way
// forward.
TEST_F(PrevTradesStrategyTest, PageUpFillsFourBeforeTheFirstRow) {
    for (int i = 1; i <= 5; ++i) Trade(1, i, 100 * i);
    for (int i = 6; i <= 9; ++i) Trade(2, i, 100 * i);
    CFOPrevTrd& s = Start();
    s.NextPage();
    EXPECT_EQ(Page(), (Rows{"B5", "S6", "S7", "S8"}));
    s.NextPage();
    EXPECT_EQ(Page(), (Rows{"S9"}));
    s.PreviousPage();
    EXPECT_EQ(Page(), (Rows{"B5", "S6", "S7", "S8"}));
    s.PreviousPage();
    EXPECT_EQ(Page(), (Rows{"B1", "B2", "B3", "B4"}));
}

// The five trades differ in cover, account, open/close and dealer, so each case shows by its rows
// which trades its filter dropped. The counts in the totals must then follow from the same rows.
TEST_F(PrevTradesStrategyTest, RowsAndTotalsApplyOneFilter) {
    Trade(1, 1, 100, "ACC1", 'V');
    Trade(1, 2, 110, "ACC1", 'U');                       // uncover
    // An account equal to the member id is what "PRO" selects and "ALL CLIENT" leaves out.
    Trade(1, 3, 120, "MEMB1", 'V');                      // the member's own account
    Trade(2, 4, 130, "ACC2", 'V', 10, 'C');              // close
    Trade(2, 5, 140, "ACC1", 'V', 10, 'O', 1002);        // another dealer
    struct Case {
        const char* name;
        const char* accountFor;
        char cover, openClose;
        const char* dealer;
        Rows rows;
    };
    const Case cases[] = {
        {"all", "ALL       ", 'A', 'A', "1001", {"B1", "B2", "B3", "S4"}},
        {"cover", "ALL       ", 'V', 'A', "1001", {"B1", "B3", "S4"}},
        {"all clients", "ALL CLIENT", 'A', 'A', "1001", {"B1", "B2", "S4"}},
        {"pro", "PRO       ", 'A', 'A', "1001", {"B3"}},
        {"one account", "ACC2      ", 'A', 'A', "1001", {"S4"}},
        {"open", "ALL       ", 'A', 'O', "1001", {"B1", "B2", "B3"}},
        {"any dealer", "ALL       ", 'A', 'A', "0", {"B1", "B2", "B3", "S4"}},  // 4 a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memcpy(criteria_.account_for, c.accountFor, 10);
        criteria_.cover = c.cover;
        criteria_.open_close = c.openClose;
        Put(criteria_.dealer_id, c.dealer);
        CFOPrevTrd& s = Start();
        EXPECT_EQ(Page(), c.rows);
        int buys = 0, sells = 0;
        // The conditional picks the counter to raise by the row's first letter.
        for (const std::string& r : c.rows) ++(r[0] == 'B' ? buys : sells);
        // All five trades match when the dealer is 0, but the page holds four, so sell 5 is
        // missing from the listed rows and the count is set by hand.
        if (std::string(c.dealer) == "0") sells = 2;  // the fifth trade is on the next page
        EXPECT_EQ(s.m_Totals.buy_count, buys);
        EXPECT_EQ(s.m_Totals.sell_count, sells);
    }
    // Another branch than the terminal's: no local trade is the branch's, rows and totals alike.
    Put(criteria_.branch_id, "4");
    session_.m_ReplyByte230 = 0;  // a corporate manager without cross-branch rights reads locally
    session_.m_UserType = 4;
    CFOPrevTrd& s = Start();
    EXPECT_EQ(s.m_Page.row_count, 0);
    EXPECT_EQ(s.m_Totals.buy_count + s.m_Totals.sell_count, 0);
}

TEST_F(PrevTradesStrategyTest, CriteriaChecksAndStrictTimes) {
    Trade(1, 1, 1000);
    struct Case {
        int32_t start, end;
        int message;
    };
    // In order: a start without an end, a start later than the clock, an end before the start, an
    // end without a start, and equal times, which are accepted. The second pair is in the right
    // order, so only the clock can refuse it.
    const Case cases[] = {
        {900, 0, 65271}, {kNow + 1, kNow + 2, 65278}, {950, 900, 65095}, {0, 900, 65289}, {1000, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        criteria_.start_time = c.start;
        criteria_.end_time = c.end;
        CFOPrevTrd& s = Start();
        EXPECT_EQ(s.m_MessageId, c.message);
        // Four cases have no rows because they are refused. In the last, the trade at 1000 lies on
        // both bounds and is left out.
        EXPECT_EQ(s.m_Page.row_count, 0);  // 10:00 to 10:00: both bounds strict
    }
    // 999 < 1000 < 1001, so the trade now lies strictly between the bounds.
    criteria_.start_time = 999;
    criteria_.end_time = 1001;
    EXPECT_EQ(Start().m_Page.row_count, 1);

    // The times are cleared so that the checks below depend on the contract and the account alone.
    criteria_.start_time = criteria_.end_time = 0;
    contracts_.token = 1000;
    EXPECT_EQ(Start().m_MessageId, 10061);
    // The token is still 1000, but the unknown symbol is reported instead.
    Put(contract_.symbol, "EURINR");
    EXPECT_EQ(Start().m_MessageId, 10060);
    // Symbol and token are both put right again, so the blank account is the one thing left to
    // refuse.
    Put(contract_.symbol, "USDINR");
    contracts_.token = 1205;
    std::memset(criteria_.account_for, ' ', 10);
    EXPECT_EQ(Start().m_MessageId, 65099);
}

// Calls the routing rules directly with a session built for each case, without a search or a
// database. The session is dealer 1001 at branch 3, so "own" means those two values; `remote` and
// `cross` go into the two session fields set below.
TEST_F(PrevTradesStrategyTest, LocalOrHostByUserTypeAndFlags) {
    struct Case {
        int16_t type, remote, cross;
        const char* branch;
        const char* dealer;
        PrevTradesRoute search, paging;
    };
    using R = PrevTradesRoute;
    // The last case is the one where search and paging differ: with the remote flag, paging goes
    // to the host alone.
    const Case cases[] = {
        {0, 0, 0, "3", "1001", R::Local, R::Local},
        {0, 1, 0, "3", "1001", R::Host, R::Host},            // remote inquiry: not own
        {1, 0, 0, "3", "1001", R::Host, R::Host},            // control users
        {2, 0, 0, "3", "1001", R::Host, R::Host},
        {3, 0, 0, "3", "1001", R::None, R::None},            // inquiry user
        {4, 0, 1, "3", "1001", R::Local, R::Local},          // corporate manager, own branch and id
        {4, 0, 1, "3", "1002", R::Host, R::Host},            // names a dealer, cross-branch
        {4, 0, 0, "3", "1002", R::Local, R::Local},          // without cross-branch: own
        {5, 0, 0, "3", "1001", R::Local, R::Local},          // branch manager, own id
        {5, 0, 0, "3", "1002", R::Host, R::Host},
        {6, 0, 0, "3", "1001", R::LocalThenHost, R::LocalThenHost},
        {6, 1, 0, "3", "1001", R::LocalThenHost, R::Host},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.remote << " " << c.cross << " " << c.dealer);
        CMarketSession s;
        s.m_UserType = c.type;
        s.m_UserId = 1001;
        s.m_UserTraderNumber = 3;
        s.m_DealerUserType = c.remote;
        s.m_ReplyByte230 = static_cast<uint8_t>(c.cross);
        const int32_t dealer = std::atoi(c.dealer);
        EXPECT_EQ(PrevTradesRouting::ForSearch(s, 3, dealer, false), c.search);
        // Paging is not checked for the inquiry user, so the paging route in that table row is
        // never compared.
        if (c.type != 3) {
            EXPECT_EQ(PrevTradesRouting::ForPaging(s, 3, dealer, false), c.paging);
        }
    }
}

TEST_F(PrevTradesStrategyTest, HostRequestsInTheirWireLayouts) {
    session_.m_UserType = 1;  // a control user asks the host
    Put(criteria_.dealer_id, "1002");
    std::memcpy(criteria_.account_for, "PRO       ", 10);
    criteria_.open_close = 'C';
    criteria_.cover = 'U';
    // The bytes of each time differ and the two times differ in the last one, so a wrong byte
    // order or a swap of start and end would show in the golden bytes. Both lie before the test's
    // clock, as the time checks require.
    criteria_.start_time = 0x00010203;
    criteria_.end_time = 0x00010204;
    CFOPrevTrd& s = Start();
    // -1 is the wait-for-host status, not an error, and goes with the pending flag below.
    EXPECT_EQ(s.m_MessageId, -1);
    EXPECT_EQ(s.m_RequestPending, 1);
    ASSERT_EQ(sender_.sent.size(), 1u);
    const std::vector<uint8_t>& b = sender_.sent[0];
    ASSERT_EQ(b.size(), 90u);
    int16_t code = 0, length = 0;
    // Code and length are compared as native integers because the header stays in machine order
    // until the connection converts it; only the body is big-endian here.
    std::memcpy(&code, &b[10], 2);
    std::memcpy(&length, &b[38], 2);
    EXPECT_EQ(code, 1060);
    EXPECT_EQ(length, 90);
    const std::vector<uint8_t> body(b.begin() + 40, b.end());
    // The 50 body bytes after the 40-byte header. Dealer 1002 is 0x03EA, and the member id stands
    // in the account field because "PRO" was asked.
    const std::vector<uint8_t> golden = {
        0x00, 0x00, 0x04, 0xB5,                           // token 1205
        0x00, 0x01,                                       // market type N
        'M', 'E', 'M', 'B', '1', 0x00,                    // member, unused byte
        0x00, 0x03,                                       // branch
        0x00, 0x00, 0x03, 0xEA,                           // dealer 1002
        'M', 'E', 'M', 'B', '1', ' ', ' ', ' ', ' ', ' ', // PRO: the member's account
        0x00, 0x00,                                       // auction number
        0x00, 0x01, 0x02, 0x04,                           // end time
        0x00, 0x01, 0x02, 0x03,                           // start time
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',           // host position
        '1', '2', ' ', '2',                               // side, close, first request, uncover
    };
    EXPECT_EQ(body, golden);

    // Page Down from an empty page: side '2', direction 'D'.
    s.NextPage();
    ASSERT_EQ(sender_.sent.size(), 2u);
    EXPECT_EQ(sender_.sent[1][86], '2');
    EXPECT_EQ(sender_.sent[1][88], 'D');

    // The status request is written by a free function, so its bytes are checked without a
    // strategy. Token 1205, market type 4 and auction 7 take 4, 2 and 2 bytes.
    PREVTRD_STATUS_REQUEST status{};
    status.token = 1205;
    status.market_type = 4;
    status.auction_number = 7;
    uint8_t sb[48];
    PrevTradesStatusBytes(status, sb);
    std::memcpy(&code, sb + 10, 2);
    std::memcpy(&length, sb + 38, 2);
    EXPECT_EQ(code, 1140);
    EXPECT_EQ(length, 48);
    EXPECT_EQ(std::vector<uint8_t>(sb + 40, sb + 48), (std::vector<uint8_t>{0, 0, 4, 0xB5, 0, 4, 0, 7}));
}

// Two contracts with trades, reached either from an empty symbol or from the browse texts. Page
// Down and Page Up must cross from one contract to the other, with page and totals following, and
// give the end messages only at the outer ends.
TEST_F(PrevTradesStrategyTest, ContractStepsReachEverySymbolInBothModes) {
    auto trade = [&](int16_t side, int32_t n, const char* symbol) {
        Trade(side, n, 100 * n, "ACC1", 'V', 10, 'O', 1001, symbol);
    };
    trade(1, 1, "9ABC");
    trade(2, 2, "USDINR");
    trade(1, 3, "USDINR");
    struct Case {
        const char* name;
        const char* symbol;
        const char* expiry;
    };
    const Case cases[] = {{"all contracts", "", "27JAN2027"}, {"browse", "SYMBOL", "DDMMMYYYY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because the search replaces them with the contract it found.
        Put(contract_.symbol, c.symbol);
        Put(contract_.expiry_date, c.expiry);
        CFOPrevTrd& s = Start();
        // '9' sorts before 'A', so a walk that began at "A" would skip this symbol.
        EXPECT_STREQ(contract_.symbol, "9ABC");  // before "A": not missed
        EXPECT_EQ(Page(), (Rows{"B1"}));
        EXPECT_EQ(s.m_Totals.buy_count, 1);
        // One call moves on to the next contract, without an end message in between.
        s.NextPage();  // past the contract's end: the next contract
        EXPECT_STREQ(contract_.symbol, "USDINR");
        EXPECT_EQ(Page(), (Rows{"B3", "S2"}));
        EXPECT_EQ(s.m_Totals.sell_count, 1);
        s.NextPage();
        EXPECT_EQ(s.m_MessageId, 61235);
        EXPECT_EQ(Page(), (Rows{"B3", "S2"}));
        s.m_MessageId = 0;
        s.PreviousPage();  // before the contract's first page: the previous contract
        EXPECT_STREQ(contract_.symbol, "9ABC");
        EXPECT_EQ(Page(), (Rows{"B1"}));
        s.PreviousPage();
        EXPECT_EQ(s.m_MessageId, 65088);
    }
    // Browsing another dealer's trades is refused.
    Put(contract_.symbol, "SYMBOL");
    Put(contract_.expiry_date, "DDMMMYYYY");
    Put(criteria_.dealer_id, "1002");
    session_.m_UserType = 5;
    // The derivatives strategy refuses with its own message; the capital-market one gives 57603
    // for the same request.
    EXPECT_EQ(Start().m_MessageId, 61231);
}

// A refused post must clear the pending flag, or the strategy would wait for a reply that cannot
// come.
TEST_F(PrevTradesStrategyTest, RequestThatCannotBePostedStopsTheWait) {
    session_.m_UserType = 1;
    sender_.accept = false;
    CFOPrevTrd& s = Start();
    EXPECT_EQ(s.m_RequestPending, 0);
    EXPECT_EQ(s.m_MessageId, 65109);

    // A local page without market information asks the host for the contract row.
    session_.m_UserType = 0;
    sender_.accept = true;
    contracts_.marketInfo = false;
    Trade(1, 1, 100);
    CFOPrevTrd& local = Start();
    // The first entry is the refused request from above, which the recorder kept; the second is
    // the 48-byte status request.
    ASSERT_EQ(sender_.sent.size(), 2u);
    EXPECT_EQ(sender_.sent[1].size(), 48u);
    EXPECT_EQ(local.m_RequestPending, 1);
    // The local row is already on the page while the contract row is still awaited.
    EXPECT_EQ(local.m_Page.row_count, 1);
}

}  // namespace
