// The order and trade reports of the derivatives market: open orders, the
// order log, trades done today, the spread order log and spread trades, fed
// as the host sends them for a dealer, a branch manager and a corporate
// manager; their text files (breaks, totals, pages) and data files against
// golden copies, the reprint copies and request-file stamps, and records
// whose entry count names more entries than arrived.
#include <gtest/gtest.h>

#include "reports/CRRQData.h"
#include "reports/ReportHost.h"
#include "reports/tests/OrderReportTestSupport.h"

namespace {

using namespace fotest;
using reporttest::FakeReportHost;

constexpr int16_t kOpenOrders = 1821, kOrderLog = 1824, kTradesToday = 1827, kSpreadLog = 1992,
                  kSpreadTrades = 1993;
const int32_t kDay = ExchDay(2026, 12, 17);
const int32_t kExpiry = ExchDay(2026, 12, 29);
const int32_t kMorning = kDay - 2 * 3600 + 15 * 60 + 7;  // 10:15:07
const std::string kFolder = "R:\\VranCDData-QWX\\CDReports\\";
constexpr int16_t kDealer = 0, kCorporate = 4, kBranchManager = 5;

Contract Future(const std::string& symbol, int32_t strike = -1) {
    Contract c;
    c.symbol = symbol;
    c.expiry = kExpiry;
    c.strike = strike;
    return c;
}
Contract Option(const std::string& symbol, int32_t strike, const std::string& type) {
    Contract c;
    c.instrument = "OPTCUR";
    c.symbol = symbol;
    c.expiry = kExpiry;
    c.strike = strike;
    c.option = type;
    return c;
}

OrderEntry Order(int32_t dealer, const Contract& c, double number, int16_t side = 1) {
    OrderEntry o;
    o.contract = c;
    o.second = Future("EURINR");
    o.dealer = dealer;
    o.number = number;
    o.side = side;
    o.entryTime = kMorning;
    return o;
}

TradeEntry Fill(int32_t dealer, const Contract& c, int32_t number, int16_t side = 1) {
    TradeEntry t;
    t.contract = c;
    t.dealer = dealer;
    t.number = number;
    t.order = 1000000000000000.0 + number;
    t.side = side;
    t.time = kMorning + number;
    return t;
}

class OrderReports : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* user : {"1001/1", "7001/1", "5001/1"}) host.views[user] = USER_VIEW_SETTINGS{1, 1, 0, 0};
    }
    std::string File(const std::string& name) { return ReadText(kFolder + name); }
    // One report: its header, the records and its trailer.
    void Run(int16_t code, int16_t userType, int32_t user, const std::vector<Bytes>& records) {
        report.Feed(Header(code, kDay, userType, user));
        for (const Bytes& r : records) report.Feed(r);
        report.Feed(Trailer(code, false));
    }

    FakeReportHost host;
    FakeReportDb db;
    NotingFOReport report;
};

// A report text as a reader compares it: each line without its trailing
// blanks and line end.
std::string Trimmed(const std::string& text) {
    std::string out;
    for (const std::string& line : Lines(text)) out += RightTrimmed(line) + "\n";
    return out;
}

// Every data line ends with its line end right after its last field.
void ExpectDataLines(const std::string& data, size_t length, size_t count) {
    const std::vector<std::string> rows = Lines(data);
    EXPECT_EQ(rows.size(), count);
    for (const std::string& row : rows) {
        EXPECT_EQ(row.size(), length) << row;
        EXPECT_NE(row.back(), ',') << row;
    }
}

// A branch manager's open orders over three records: an account change, a
// dealer change across records in the same entry as a contract change (the
// contract blocks once), an auction section with a zero price, a stop-loss
// order with only its trigger, "MT,MF", at-the-open and market orders, the
// member's own order and a future of strike "-0.01"; the report ends with
// the blocks of every level.
TEST_F(OrderReports, ABranchManagersOpenOrdersBreakAndTotalByLevel) {
    OrderEntry first = Order(1001, Future("USDINR"), 1000000000000001.0);
    OrderEntry second = Order(1001, Future("USDINR"), 1000000000000002.0, 2);
    second.account = "ACC2";
    second.quantity = second.balance = 500;
    second.price = 833000000;
    OrderEntry third = Order(1002, Future("EURINR"), 1000000000000003.0);
    OrderEntry auction = Order(1002, Future("EURINR"), 1000000000000004.0);
    auction.marketType = 4;
    auction.price = 0;
    OrderEntry stop = Order(1002, Option("EURINR", 900000000, "CE"), 1000000000000005.0, 2);
    stop.flags0 = 0x20 | 0x10;  // stop loss, market if touched
    stop.flags1 = 0x80;         // minimum fill
    stop.minFill = 100;
    stop.trigger = -905000000;  // the sign is ignored
    stop.openClose = 'c';
    stop.cover = 'V';
    OrderEntry atOpen = Order(1002, Option("EURINR", 900000000, "CE"), 1000000000000006.0);
    atOpen.flags0 = 0x80 | 0x01;
    atOpen.remarks = "FIRST CALL";
    OrderEntry market = Order(1002, Option("EURINR", 900000000, "CE"), 1000000000000007.0);
    market.flags0 = 0x40 | 0x04;  // market, good till cancelled
    market.participant = "DEM01";
    market.account = "DEM01";
    market.proClient = 2;
    market.openClose = 'X';
    OrderEntry future = Order(1002, Future("GBPINR", -100000), 1000000000000008.0);
    future.goodTill = kDay + 3 * 86400;
    future.disclosed = 200;
    future.displayed = 150;
    Run(kOpenOrders, kBranchManager, 5001,
        {Orders(kOpenOrders, 12, {first, second}), Orders(kOpenOrders, 12, {third, auction}),
         Orders(kOpenOrders, 12, {stop, atOpen}), Orders(kOpenOrders, 12, {market, future})});

    const std::string text = File("171205001.BOO");
    const std::vector<std::string> lines = Lines(text);
    const std::string shown = Trimmed(text);
    // The first page's frame, then the first contract and its market.
    EXPECT_EQ(RightTrimmed(lines[3]), std::string(30, ' ') + "OPEN ORDERS REPORT");
    EXPECT_EQ(RightTrimmed(lines[7]), "USER ID:    5001 (BRANCH MANAGER)");
    EXPECT_EQ(RightTrimmed(lines[13]), "BRANCH ID:  12");
    EXPECT_EQ(RightTrimmed(lines[14]), "DEALER ID:  1001");
    EXPECT_EQ(RightTrimmed(lines[16]), "FUTCUR USDINR      29 DEC 2026");
    EXPECT_EQ(RightTrimmed(lines[17]), "NORMAL MARKET");
    // Line 1: value in rupees (1000 x 83.25), the price with seven decimals.
    EXPECT_EQ(RightTrimmed(lines[19]),
              "1000000000000001B  OPEN        1000     1000    83.2500000  83250.00");
    EXPECT_EQ(RightTrimmed(lines[20]), "PART1         CLI  ACC1        UNCOVERED10:15:07");
    // The dealer change with a contract change: the contract blocks once,
    // before the dealer's, then the new contract.
    const size_t dealerBlock = shown.find(" 1001                      BUY  QTY:         1000");
    ASSERT_NE(dealerBlock, std::string::npos);
    const size_t eurinr = shown.find("FUTCUR EURINR");
    ASSERT_NE(eurinr, std::string::npos);
    const std::string between = shown.substr(0, eurinr);
        size_t contractBlocks = 0;
    for (size_t at = 0; (at = between.find("\n                           BUY  QTY:", at)) != std::string::npos; ++at)
        ++contractBlocks;
    EXPECT_EQ(contractBlocks, 1u);
    EXPECT_LT(between.find("\n                           BUY  QTY:"), dealerBlock);
    // The zero auction price reads with seven decimals: no "ATA", a value of 0.00.
    EXPECT_NE(shown.find("     1000     0.0000000      0.00"), std::string::npos);
    EXPECT_EQ(shown.find("ATA"), std::string::npos);
    // The stop-loss order: "MT,MF", its minimum fill and line 3 with the trigger alone.
    EXPECT_NE(shown.find("CLOSE       1000     1000    83.2500000  83250.00"), std::string::npos);
    EXPECT_NE(shown.find(" COVERED  10:15:07  MT,MF       100"), std::string::npos);
    EXPECT_NE(shown.find("\n     90.5000000\n"), std::string::npos);
    // At the open and at the market: the word in the price column; no value at the open.
    EXPECT_NE(shown.find("     1000      ATO\n"), std::string::npos);
    EXPECT_NE(shown.find("     1000      MKT       83250.00\n"), std::string::npos);
    // The member's own order: participant and account blank.
    EXPECT_NE(shown.find("\n              PRO              UNCOVERED10:15:07                      GTC"),
              std::string::npos);
    // The future of strike "-0.01" shows neither strike nor option type.
    EXPECT_NE(shown.find("\nFUTCUR GBPINR      29 DEC 2026\n"), std::string::npos);
    // The blocks at the end: account, contract, dealer, branch, and no grand totals.
    EXPECT_NE(shown.find(" 1002                      BUY  QTY:         5000  BUY  VALUE:   333000.00"), std::string::npos);
    EXPECT_NE(shown.find("MAIN BRANCH                SELL QTY:         1500  SELL VALUE:   124900.00"), std::string::npos);
    EXPECT_EQ(shown.find("TOTAL                      BUY  QTY:"), std::string::npos);
    ExpectGolden(text, "branch.BOO");

    const std::string data = File("171205001.BOD");
    ExpectDataLines(data, 208, 8);
    const std::vector<std::string> rows = Lines(data);
    // A future: strike and option type and the commas after them blank, and one more blank.
    EXPECT_EQ(rows[0].substr(0, 99), "DEM01,  12,1001,NORMAL ,1000000000000001,B,FUTCUR,USDINR    ,29 DEC 2026," +
                                         std::string(16, ' ') + "     1000,");
    EXPECT_EQ(rows[3].substr(16, 8), "AUCTION,");
    EXPECT_NE(rows[5].find(",ATO      ,"), std::string::npos);
    EXPECT_NE(rows[4].find(",90.00      ,CE, "), std::string::npos);
    ExpectGolden(data, "branch.BOD");
}

// A corporate manager's open orders: a dealer change and a branch change
// with their blocks, the report ending with contract, branch and grand totals.
TEST_F(OrderReports, ACorporateManagersOpenOrdersBreakByBranchAndDealer) {
    Run(kOpenOrders, kCorporate, 7001,
        {Orders(kOpenOrders, 12, {Order(1001, Future("USDINR"), 1.0), Order(1002, Future("USDINR"), 2.0, 2)}),
         Orders(kOpenOrders, 14, {Order(1003, Future("USDINR"), 3.0)}, -1, "SECOND BRANCH")});
    const std::string text = File("171207001.COO");
    EXPECT_NE(text.find("MAIN BRANCH                BUY  QTY:         1000  BUY  VALUE:    83250.00"),
              std::string::npos);
    EXPECT_NE(text.find("MAIN BRANCH                SELL QTY:         1000"), std::string::npos);
    EXPECT_NE(text.find("SECOND BRANCH              BUY  QTY:         1000"), std::string::npos);
    EXPECT_NE(text.find("TOTAL                      BUY  QTY:         2000  BUY  VALUE:   166500.00"),
              std::string::npos);
    EXPECT_NE(text.find("TOTAL                      SELL QTY:         1000  SELL VALUE:    83250.00"),
              std::string::npos);
    // The dealer change within the branch: the contract blocks, then the new dealer's lines.
    EXPECT_LT(text.find("                           BUY  QTY:         1000"), text.find("DEALER ID:  1002"));
    EXPECT_EQ(text.find("GROSS TOTAL"), std::string::npos);
    ExpectGolden(text, "corporate.COO");
}

// A dealer's open orders keep no totals: a contract change still writes the
// contract blocks, of zeros; the end has no blocks.
TEST_F(OrderReports, ADealersOpenOrdersWriteZeroContractBlocksAndNoTotals) {
    Run(kOpenOrders, kDealer, 1001,
        {Orders(kOpenOrders, 12, {Order(1001, Future("USDINR"), 1.0)}), Orders(kOpenOrders, 12, {}),
         Orders(kOpenOrders, 12, {Order(1001, Future("EURINR"), 2.0)})});
    const std::string text = File("171201001.DOO");
    EXPECT_NE(text.find("\n                           BUY  QTY:            0  BUY  VALUE:        0.00"), std::string::npos);
    const size_t eurinr = text.find("FUTCUR EURINR");
    ASSERT_NE(eurinr, std::string::npos);
    EXPECT_EQ(text.find("QTY:", eurinr), std::string::npos);
    ExpectGolden(text, "dealer.DOO");
}

// The order log: the cancellations by the exchange and by a dealer, a
// modification, a system cancellation, a dealer change within a record, a
// good-till date and the minimum fill shown by its bit.
TEST_F(OrderReports, TheOrderLogShowsWhoCancelledOrModified) {
    OrderEntry entered = Order(1001, Future("USDINR"), 1.0);
    entered.goodTill = kDay + 5 * 86400;
    OrderEntry byExchange = Order(1001, Future("USDINR"), 1.0);
    byExchange.activity = 3;
    byExchange.activityFlags = 0x40;
    OrderEntry modified = Order(1001, Future("USDINR"), 2.0);
    modified.activity = 4;
    modified.by = 1005;
    modified.flags1 = 0x80;
    modified.minFill = 50;
    OrderEntry system = Order(1002, Option("USDINR", 830000000, "PE"), 3.0, 2);
    system.activity = 8;
    system.flags0 = 0x02;
    system.marketType = 2;
    system.trigger = 829000000;
    Run(kOrderLog, kDealer, 1001,
        {Orders(kOrderLog, 12, {entered, byExchange}), Orders(kOrderLog, 12, {modified, system})});
    const std::string text = File("171201001.DOL");
    const std::string shown = Trimmed(text);
    EXPECT_NE(shown.find("\n                          OCXL            UNCOVERED   BY EXCHANGE\n"), std::string::npos);
    EXPECT_NE(shown.find("\n                          OMOD            UNCOVERED   1005\n"), std::string::npos);
    EXPECT_NE(shown.find("\n                          SYS CXL         UNCOVERED\n"), std::string::npos);
    EXPECT_NE(shown.find("10:15:07                 22 DEC 2026"), std::string::npos);
    EXPECT_NE(shown.find("10:15:07  MF          50"), std::string::npos);
    EXPECT_NE(shown.find("IOC      82.9000000"), std::string::npos);
    EXPECT_NE(shown.find("\nODDLOT MARKET"), std::string::npos);
    EXPECT_NE(shown.find("DEALER ID:  1002"), std::string::npos);
    ExpectGolden(text, "orderlog.DOL");
    const std::string data = File("171201001.DLD");
    ExpectDataLines(data, 221, 4);
    EXPECT_NE(data.find(",5     ,"), std::string::npos);  // five days good till
    ExpectGolden(data, "orderlog.DLD");
}

// A corporate manager's trades: a modified, a cancelled and a skipped fill,
// a participant of another member, a dealer change, a branch change whose
// blocks are zero, the odd-lot section's market field on its first fill
// only; the report ends with the TOTAL blocks and the gross total.
TEST_F(OrderReports, ACorporateManagersTradesEndWithTheTotalsAndTheGrossTotal) {
    TradeEntry traded = Fill(1001, Future("USDINR"), 11);
    TradeEntry modified = Fill(1001, Future("USDINR"), 12, 2);
    modified.activity = 5;
    TradeEntry cancelled = Fill(1002, Future("USDINR"), 13);
    cancelled.activity = 6;
    cancelled.participant = "OTHERPART";
    cancelled.flags = 0x10;  // close, covered
    TradeEntry skipped = Fill(1002, Future("USDINR"), 14);
    skipped.activity = 7;
    skipped.quantity = 999;
    TradeEntry oddLot1 = Fill(1003, Future("USDINR"), 15, 2);
    oddLot1.marketType = 2;
    TradeEntry oddLot2 = oddLot1;
    oddLot2.number = 16;
    Run(kTradesToday, kCorporate, 7001,
        {Trades(kTradesToday, 12, {traded, modified, cancelled}), Trades(kTradesToday, 12, {skipped}),
         Trades(kTradesToday, 14, {oddLot1, oddLot2}, -1, "SECOND BRANCH")});
    const std::string text = File("171207001.CTD");
    EXPECT_NE(text.find("TMOD      UNCOVERED"), std::string::npos);
    EXPECT_NE(text.find("TCXL      COVERED"), std::string::npos);
    EXPECT_NE(text.find("\n                  OTHERPART    TCXL"), std::string::npos);
    EXPECT_EQ(text.find("1000000000000014"), std::string::npos) << "the skipped fill is not written";
    // At the branch change the contract blocks of dealer 1002 are zero (its
    // fill was cancelled), and the branch's follow.
    const size_t zero = text.find("\n                           BUY  QTY:            0  BUY  VALUE:        0.00");
    ASSERT_NE(zero, std::string::npos);
    EXPECT_LT(zero, text.find("MAIN BRANCH                BUY  QTY:          100"));
    EXPECT_NE(text.find("TOTAL                      BUY  QTY:          100  BUY  VALUE:     8325.00"),
              std::string::npos);
    EXPECT_NE(text.find("TOTAL                      SELL QTY:          200  SELL VALUE:    16650.00"),
              std::string::npos);
    EXPECT_NE(text.find("GROSS TOTAL VALUE (Total Bought + Total Sold ):" + std::string(15, ' ') + "24975.00"),
              std::string::npos);
    ExpectGolden(text, "corporate.CTD");

    const std::string data = File("171207001.CTT");
    const std::vector<std::string> rows = Lines(data);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].substr(0, 24), "DEM01,  12,1001,NORMAL ,");
    EXPECT_EQ(rows[1].substr(16, 8), "       ,");
    EXPECT_EQ(rows[3].substr(16, 8), "ODDLOT ,");
    EXPECT_EQ(rows[4].substr(16, 8), "       ,");
    EXPECT_EQ(rows[1].substr(rows[1].size() - 5), ",TMOD");
    // The last field is the activity text of its own length.
    for (const std::string& row : rows) EXPECT_EQ(row.size(), rows[0].size() + (row.back() == ',' ? 0 : 4)) << row;
    ExpectGolden(data, "corporate.CTT");
}

// A branch manager's trades end with the account, contract, dealer and
// branch blocks (the dealer's own sell totals) and the gross total.
TEST_F(OrderReports, ABranchManagersTradesEndWithTheBlocksOfEachLevel) {
    TradeEntry buy = Fill(1001, Future("USDINR"), 21);
    TradeEntry sell = Fill(1001, Future("USDINR"), 22, 2);
    sell.quantity = 300;
    Run(kTradesToday, kBranchManager, 5001, {Trades(kTradesToday, 12, {buy, sell})});
    const std::string text = Trimmed(File("171205001.BTD"));
    const std::string sold = "SELL QTY:          300  SELL VALUE:    24975.00\n";
    const size_t account = text.find("\nACC1                       " + sold);
    const size_t contract = text.find("\n                           " + sold);
    const size_t dealer = text.find("\n 1001                      " + sold);
    const size_t branch = text.find("\nMAIN BRANCH                " + sold);
    ASSERT_NE(account, std::string::npos);
    ASSERT_NE(contract, std::string::npos);
    ASSERT_NE(dealer, std::string::npos);
    ASSERT_NE(branch, std::string::npos);
    EXPECT_LT(account, contract);
    EXPECT_LT(contract, dealer);
    EXPECT_LT(dealer, branch);
    EXPECT_EQ(text.find("TOTAL                      BUY"), std::string::npos);
    EXPECT_NE(text.find("GROSS TOTAL VALUE (Total Bought + Total Sold ):" + std::string(15, ' ') + "33300.00"),
              std::string::npos);
}

// The spread order log: four lines an order, both legs' contract lines, a
// second leg neither open nor close, a future leg's blank fields.
TEST_F(OrderReports, TheSpreadOrderLogWritesBothLegs) {
    OrderEntry spread = Order(1001, Future("USDINR"), 31.0);
    spread.second = Future("USDINR", -100000);
    spread.second.expiry = ExchDay(2027, 1, 27);
    spread.difference = 2500000;
    spread.openClose2 = ' ';
    spread.cover2 = 'V';
    OrderEntry cancelled = spread;
    cancelled.activity = 3;
    cancelled.by = 1001;
    cancelled.remarks = "CALENDAR";
    Run(kSpreadLog, kDealer, 1001, {SpreadOrders(12, {spread, cancelled})});
    const std::string text = File("171201001.DSPL");
    const std::string shown = Trimmed(text);
    EXPECT_NE(shown.find("\nFUTCUR USDINR      29 DEC 2026\nFUTCUR USDINR      27 JAN 2027\nNORMAL MARKET\n"),
              std::string::npos);
    EXPECT_NE(shown.find("\n              31 B OPEN      NONE       1000      1000       0.2500000\n"), std::string::npos);
    // Line 4 is written when empty.
    EXPECT_NE(shown.find("\n                                          UNCOVERED   COVERED\n\n"), std::string::npos);
    EXPECT_NE(shown.find("\n1001  CALENDAR\n"), std::string::npos);
    ExpectGolden(text, "spread.DSPL");
    const std::string data = File("171201001.DSLD");
    ExpectDataLines(data, 271, 2);
    // The first leg's future: strike and option type blank; the second leg
    // neither open nor close: that field blank too.
    EXPECT_NE(data.find(",29 DEC 2026,               OPEN  ,FUTCUR,"), std::string::npos);
    EXPECT_NE(data.find(",27 JAN 2027," + std::string(15 + 7, ' ') + "     1000,"), std::string::npos);
    ExpectGolden(data, "spread.DSLD");
}

// Each report of a download is copied for reprinting under its suffix and
// stamped in the user's request file in its entry.
TEST_F(OrderReports, EachReportIsCopiedAndStampedInItsEntry) {
    struct Case {
        int16_t code;
        Bytes record;
        const char* text;
        const char* copy;
        int entry;
    };
    const Case cases[] = {
        {kOpenOrders, Orders(kOpenOrders, 12, {Order(1001, Future("USDINR"), 1.0)}), "171201001.DOO",
         "TRPT01001.A01", 1},
        {kOrderLog, Orders(kOrderLog, 12, {Order(1001, Future("USDINR"), 1.0)}), "171201001.DOL", "TRPT01001.A02", 2},
        {kTradesToday, Trades(kTradesToday, 12, {Fill(1001, Future("USDINR"), 1)}), "171201001.DTD",
         "TRPT01001.A03", 3},
        {kSpreadLog, SpreadOrders(12, {Order(1001, Future("USDINR"), 1.0)}), "171201001.DSPL", "TRPT01001.A06", 5},
        {kSpreadTrades, Trades(kSpreadTrades, 12, {Fill(1001, Future("USDINR"), 1)}), "171201001.DSPT",
         "TRPT01001.A07", 6},
    };
    for (const Case& c : cases) Run(c.code, kDealer, 1001, {c.record});
    FO_RRQ_FILE image;
    const std::string rrq = File("TRPT01001.RRQ");
    ASSERT_EQ(rrq.size(), sizeof image);
    std::memcpy(&image, rrq.data(), sizeof image);
    for (const Case& c : cases) {
        const std::string text = File(c.text);
        EXPECT_NE(text.find("FUTCUR USDINR      29 DEC 2026"), std::string::npos) << c.text;
        // Each report of the download opens its market section afresh.
        EXPECT_NE(text.find("\nNORMAL MARKET"), std::string::npos) << c.text;
        EXPECT_EQ(File(c.copy), text) << c.copy;
        EXPECT_EQ(image.entries[c.entry - 1].lastGenerated, kDay) << c.entry;
    }
    EXPECT_EQ(image.entries[3].lastGenerated, 0);
    // The spread trades end with the gross total as the trades do.
    EXPECT_NE(File("171201001.DSPT").find("GROSS TOTAL VALUE"), std::string::npos);
    EXPECT_FALSE(File("171201001.DSTT").empty());
}

// A record whose count names 5 entries where 3 arrived: the 3 are written,
// the rest is not read, the report is marked incomplete; a record of none
// writes nothing.
TEST_F(OrderReports, EntriesPastTheEndOfARecordAreNotRead) {
    struct Case {
        int16_t code;
        Bytes record;
        CompleteFlag flag;
        const char* text;
    };
    const std::vector<OrderEntry> three = {Order(1001, Future("USDINR"), 41.0), Order(1001, Future("USDINR"), 42.0),
                                           Order(1001, Future("USDINR"), 43.0)};
    const std::vector<TradeEntry> fills = {Fill(1001, Future("USDINR"), 41), Fill(1001, Future("USDINR"), 42),
                                           Fill(1001, Future("USDINR"), 43)};
    Record spread = DataRecord(kSpreadLog, 12, "MAIN BRANCH", 3, 200, 5);
    const Bytes spreadThree = SpreadOrders(12, three);
    std::copy(spreadThree.begin() + 72, spreadThree.end(), spread.b.begin() + 72);
    const Case cases[] = {
        {kOpenOrders, Orders(kOpenOrders, 12, three, 5), kCompleteOpenOrders, "171201001.DOO"},
        {kOrderLog, Orders(kOrderLog, 12, three, 5), kCompleteOrderLog, "171201001.DOL"},
        {kTradesToday, Trades(kTradesToday, 12, fills, 5), kCompleteTradesToday, "171201001.DTD"},
        {kSpreadLog, spread.b, kCompleteSpreadOrderLog, "171201001.DSPL"},
    };
    for (const Case& c : cases) {
        report.Complete(c.flag) = 1;
        // The record alone on the heap, so that a read past it is caught.
        Run(c.code, kDealer, 1001, {c.record});
        const std::string text = File(c.text);
        for (const char* number : {"41", "42", "43"}) {
            const std::string wide = std::string(c.code == kTradesToday ? "10000000000000" : "              ") + number;
            EXPECT_NE(text.find(wide), std::string::npos) << c.text << " " << number;
        }
        EXPECT_EQ(report.Complete(c.flag), 0) << c.text;
    }
    // A record too short for its head: nothing read past it (the sanitizer
    // build runs this suite), nothing written of it.
    for (int16_t code : {kOpenOrders, kOrderLog, kTradesToday, kSpreadLog, kSpreadTrades}) {
        Record r(code, 60, 'R');
        Run(code, kDealer, 1001, {r.b});
    }
    EXPECT_EQ(File("171201001.DTD").find("MARKET"), std::string::npos);
    // No entries: the frame of the record and nothing of an entry.
    Run(kOpenOrders, kDealer, 1001, {Orders(kOpenOrders, 12, {})});
    const std::string empty = File("171201001.DOO");
    EXPECT_EQ(empty.find("NORMAL MARKET"), std::string::npos);
    EXPECT_TRUE(File("171201001.DOD").empty());
}

// The spot market's word in the data lines: "SPOT" and three blanks in the
// order reports, its first seven characters in the trades'.
TEST_F(OrderReports, TheSpotMarketsDataFieldDiffersByReport) {
    OrderEntry spot = Order(1001, Future("USDINR"), 1.0);
    spot.marketType = 3;
    TradeEntry fill = Fill(1001, Future("USDINR"), 1);
    fill.marketType = 3;
    Run(kOpenOrders, kDealer, 1001, {Orders(kOpenOrders, 12, {spot})});
    Run(kOrderLog, kDealer, 1001, {Orders(kOrderLog, 12, {spot})});
    Run(kTradesToday, kDealer, 1001, {Trades(kTradesToday, 12, {fill})});
    EXPECT_EQ(File("171201001.DOD").substr(16, 8), "SPOT   ,");
    EXPECT_EQ(File("171201001.DLD").substr(16, 8), "SPOT   ,");
    EXPECT_EQ(File("171201001.DTT").substr(16, 8), "SPOT MA,");
    EXPECT_NE(File("171201001.DTD").find("\nSPOT MARKET"), std::string::npos);
}

// The terms text of the flags.
TEST_F(OrderReports, TheTermsTextJoinsItsWordsByCommas) {
    struct Case {
        uint8_t flags0, flags1;
        const char* terms;
    } cases[] = {{0, 0, ""},
                 {0x01, 0, "AON"},
                 {0x20, 0, "SL"},
                 {0x30, 0, "MT"},
                 {0x10, 0, ""},
                 {0x30, 0x80, "MT,MF"},
                 {0x21, 0x80, "AON,SL,MF"}};
    for (const Case& c : cases) {
        const uint8_t flags[2] = {c.flags0, c.flags1};
        EXPECT_EQ(report.GetOrderTermsText(flags), c.terms) << int(c.flags0) << " " << int(c.flags1);
    }
}

// A number wider than its column: not cut by its format, its columns
// after 16 are the side's; the data slot cuts it to 16; a quantity above
// nine digits prints "***".
TEST_F(OrderReports, WideNumbersAreWholeInTheTextAndCutInTheData) {
    OrderEntry wide = Order(1001, Future("USDINR"), 123456789012345678.0);
    wide.quantity = wide.balance = 1500000000;
    Run(kOpenOrders, kDealer, 1001, {Orders(kOpenOrders, 12, {wide})});
    const std::string text = File("171201001.DOO");
    EXPECT_NE(text.find("\n1234567890123456B0 OPEN"), std::string::npos);
    EXPECT_NE(text.find("***"), std::string::npos);
    const std::vector<std::string> rows = Lines(File("171201001.DOD"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(24, 17), "1234567890123456,");
    EXPECT_EQ(rows[0].size(), 208u);
}

}  // namespace
