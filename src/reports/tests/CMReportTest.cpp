// The capital-market report object: the names of a report's files, the order
// and trade reports of each user type with their data files and N-files, the
// market statistics and indices, the copies, the request-file stamp and the
// print decision, fed with records as the host sends them.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/window/MessageBox.h"
#include "reports/CCMReport.h"
#include "reports/CRRQData.h"
#include "reports/tests/FOReportTestSupport.h"

namespace {

using namespace fotest;
using reporttest::FakeReportHost;

// Fake host records, built field by field at fixed byte offsets, go through the real report code,
// and the tests then compare the files it leaves on a fake drive. A report is driven in a fixed
// order: the header opens it and fixes its names, data records add lines, and the trailer closes
// it and sets off the copy, the stamp and the completion notice. Golden files pin whole layouts,
// while single searches pin the rule a test is about. Printing and notices end in lists kept by a
// subclass, so neither a printer nor a window is needed.
constexpr int16_t kOpenOrders = 1821, kOrderLog = 1824, kTrades = 1827, kMs = 1833, kInterim = 1062,
                  kIndex = 1836;
// File names begin with 1712, the day and month of this date, so changing it breaks the expected
// names as well as the golden files. Order and trade times are offsets added to it.
const int32_t kDay = ExchDay(2026, 12, 17);
// The report sees a Windows path. The fake drive keeps it under its own directory as
// R/KorvexData-QWX/CMReports, which is where the failed-folder test puts its obstacle.
const std::string kFolder = "R:\\KorvexData-QWX\\CMReports\\";

// Replaces just the points where a report leaves the process, the notice and the two ways of
// printing. File writing stays real, so the text read back is what the production code wrote.
class NotingCMReport : public CCMReport {
public:
    void PostReportDone(WPARAM report, LPARAM empty) override { done.push_back({report, empty}); }
    void PrintReportFile(const std::string& path, int type) override {
        printed.push_back(std::to_string(type) + " " + path);
    }
    // The return value decides what follows: 1 means the report was drawn, while the default 0
    // leads to the "cant be printed" message.
    int PrintBroadcastReport(int16_t code, const std::string& dataPath, const std::string& document,
                             int kind) override {
        drawn.push_back(std::to_string(code) + " " + dataPath + " " + document + " " + std::to_string(kind));
        return drawPrints;
    }
    // Takes the record by value because ProcessRecord changes the bytes it is given. The caller's
    // record stays as built, and a temporary can be passed directly.
    int Feed(Bytes b) { return ProcessRecord(b.data(), b.size(), 0); }
    std::vector<std::pair<WPARAM, LPARAM>> done;
    std::vector<std::string> printed, drawn;
    int drawPrints = 0;
};

// Filled by position, so the order of the members matters: a new one in the middle would silently
// shift the values in the lists below. The members with defaults are those a test sets afterwards
// through back() when it needs them.
struct Order {
    std::string symbol, series;
    int16_t marketType;
    double number;
    int32_t quantity, remaining, price;
    int16_t dealer, buySell;
    uint16_t terms = 0;
    std::string account = "ACC1", participant = "PART1";
    int32_t disclosed = 0, displayed = 0, trigger = 0, minFill = 0, goodTill = 0;
    std::string remarks = "";
    int16_t activity = 0, proClient = 1, modifiedBy = 0;
    uint16_t flags = 0;
};

// Builds one record holding the orders of one branch. A count of -1 writes the true number of
// orders; another value lets a test announce more entries than the record has bytes for.
Bytes Orders(int16_t code, int16_t branch, const std::string& branchName, const std::vector<Order>& orders,
             int count = -1) {
    Record r(code, 72 + 146 * orders.size(), 'R');
    r.I16(42, branch).Text(44, 25, branchName).I16(70, static_cast<int16_t>(count < 0 ? orders.size() : count));
    for (size_t i = 0; i < orders.size(); ++i) {
        const Order& o = orders[i];
        // Entries follow a 72-byte head at 146 bytes apiece, so the second order starts at 218 and
        // its symbol is written there.
        const size_t at = 72 + 146 * i;
        r.Text(at, 10, o.symbol).Text(at + 10, 2, o.series).I16(at + 12, o.marketType).F64(at + 14, o.number);
        r.I32(at + 22, o.quantity).I32(at + 26, o.remaining).I32(at + 30, o.disclosed).I32(at + 34, o.displayed);
        r.I32(at + 38, o.price).I32(at + 42, o.trigger).I32(at + 46, o.minFill).I32(at + 50, o.goodTill);
        r.Text(at + 54, 10, o.account).Text(at + 64, 25, o.remarks).Text(at + 89, 12, o.participant);
        r.I32(at + 102, kDay + 36000).I16(at + 132, o.dealer).I16(at + 134, o.buySell).I16(at + 136, o.activity);
        // The casts only change the type for the 16-bit writer; the bits of flags and terms reach
        // the record as they were set.
        r.I16(at + 138, o.proClient).I16(at + 140, o.modifiedBy).I16(at + 142, static_cast<int16_t>(o.flags));
        r.I16(at + 144, static_cast<int16_t>(o.terms));
    }
    return r.b;
}

// The default status 2 is a fill that counts in the totals. The branch manager test uses 5 for a
// modified trade, 6 for a cancelled one and 7 for one the report leaves out.
struct Trade {
    std::string symbol, series;
    int16_t marketType;
    int32_t quantity, price;
    double order;
    int16_t dealer, buySell;
    int16_t status = 2;
    int32_t number = 0;
    std::string account = "ACC1", participant = "PART1";
};

// The head matches that of an order record, but entries take 76 bytes, so the second trade starts
// at 148.
Bytes Trades(int16_t branch, const std::string& branchName, const std::vector<Trade>& trades) {
    Record r(kTrades, 72 + 76 * trades.size(), 'R');
    r.I16(42, branch).Text(44, 25, branchName).I16(70, static_cast<int16_t>(trades.size()));
    for (size_t i = 0; i < trades.size(); ++i) {
        const Trade& t = trades[i];
        const size_t at = 72 + 76 * i;
        r.Text(at, 10, t.symbol).Text(at + 10, 2, t.series).I16(at + 12, t.marketType).I32(at + 14, t.quantity);
        r.I32(at + 18, t.price).F64(at + 22, t.order).I16(at + 30, t.dealer).I16(at + 32, t.buySell);
        r.Text(at + 34, 10, t.account).Text(at + 44, 12, t.participant).I16(at + 66, t.status);
        // Trades are set 60 apart by their place in the list, which gives each row its own time in
        // the golden files.
        r.I32(at + 68, t.number).I32(at + 72, kDay + 40000 + 60 * static_cast<int32_t>(i));
    }
    return r.b;
}

// Market type 0 marks an index line rather than a traded security; such a row fills in the
// quantity and leaves its prices at 0.
struct Security {
    std::string symbol, series;
    int16_t marketType;
    int32_t open, high, low, close, quantity;
    double value;
    int32_t previous = 0, yearHigh = 0, yearLow = 0;
    std::string indicator = "";
};

// The row count sits at 42 and the rows start at 44, 58 bytes apart. The code is a parameter
// because the final and the interim statistics share this layout.
Bytes Securities(int16_t code, const std::vector<Security>& rows) {
    Record r(code, 44 + 58 * rows.size(), 'R');
    r.I16(42, static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Security& x = rows[i];
        const size_t at = 44 + 58 * i;
        r.Text(at, 10, x.symbol).Text(at + 10, 2, x.series).I16(at + 12, x.marketType).I32(at + 14, x.open);
        r.I32(at + 18, x.high).I32(at + 22, x.low).I32(at + 26, x.close).I32(at + 30, x.quantity);
        r.F64(at + 34, x.value).I32(at + 42, x.previous).I32(at + 46, x.yearHigh).I32(at + 50, x.yearLow);
        r.Text(at + 54, 4, x.indicator);
    }
    return r.b;
}

struct IndexRow {
    std::string name;
    int32_t previous, open, high, low, close, change, yearHigh, yearLow;
};

// Rows are 60 bytes apart, though the last field written ends at 56, so the step must not be
// worked out from the fields.
Bytes Indices(const std::vector<IndexRow>& rows) {
    Record r(kIndex, 44 + 60 * rows.size(), 'R');
    r.I16(42, static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const IndexRow& x = rows[i];
        const size_t at = 44 + 60 * i;
        r.Text(at, 24, x.name).I32(at + 24, x.previous).I32(at + 28, x.open).I32(at + 32, x.high);
        r.I32(at + 36, x.low).I32(at + 40, x.close).I32(at + 44, x.change).I32(at + 48, x.yearHigh);
        r.I32(at + 52, x.yearLow);
    }
    return r.b;
}

// The day is fixed here, which leaves the code, user type and user id as the inputs that decide a
// report's file names.
Bytes CMHeader(int16_t code, int16_t userType, int32_t user) { return Header(code, kDay, userType, user, 82); }
Bytes CMTrailer(int16_t code) { return Trailer(code, false, 46); }

class CMReport : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered answers: print nothing, ask nothing.
        for (const char* key : {"0/0", "123/0", "7/0", "900/0"}) host.views[key] = USER_VIEW_SETTINGS{0, 0, 0, 0};
    }
    std::string File(const std::string& name) { return ReadText(kFolder + name); }
    // Steps on by one character after a hit, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    // Declared ahead of the report so that the fake host and database exist when it is constructed
    // and are still there when it is destroyed.
    FakeReportHost host;
    FakeReportDb db;
    NotingCMReport report;
};

// ---- Names ------------------------------------------------------------------------

TEST_F(CMReport, AReportsFilesAreNamedByDateUserTypeAndKind) {
    // A name is day and month, four digits of user id, then an extension led by a letter for the
    // user type: C for 4, B for 5, D for 0 and none for 3. The copy is numbered by kind from A01
    // to A05, and the interim statistics share A04 with the final ones.
    struct Case {
        int16_t code, userType;
        int32_t user;
        const char *reportName, *dataName, *copyName;
    };
    const Case cases[] = {
        {kOpenOrders, 4, 123, "17120123.COO", "17120123.COD", "TRPT00123.A01"},
        {kOrderLog, 5, 123, "17120123.BOL", "17120123.BLD", "TRPT00123.A02"},
        {kTrades, 0, 7, "17120007.DTD", "17120007.DTT", "TRPT00007.A03"},
        {kMs, 3, 7, "17120007.MS", "17120007.MD", "TRPT00007.A04"},
        {kInterim, 0, 7, "17120007.DMS", "17120007.DMD", "TRPT00007.A04"},
        {kIndex, 0, 7, "17120007.DIN", "17120007.DID", "TRPT00007.A05"},
        // Only the low 16 bits of a wider user id are kept.
        {kOpenOrders, 0, 65536 + 900, "17120900.DOO", "17120900.DOD", "TRPT00900.A01"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so no name can be left over from the case before.
        NotingCMReport r;
        Bytes h = CMHeader(c.code, c.userType, c.user);
        // The header alone settles the names. For the wide id, 65536 + 900 cut to 16 bits is 900,
        // hence 17120900 and TRPT00900.
        EXPECT_EQ(r.Feed(h), 1) << c.reportName;
        EXPECT_EQ(r.State().reportPath, kFolder + c.reportName);
        EXPECT_EQ(r.State().dataPath, kFolder + c.dataName);
        EXPECT_EQ(std::string(r.m_ReportFileName), c.copyName);
    }
}

// ---- Order and trade reports ----------------------------------------------------

std::vector<Order> CorporateOrders() {
    // Four orders in two symbols, two dealers and two accounts, so that groups change between
    // rows. The first has no terms and an ordinary price, which is why other tests borrow it
    // alone; the other three bring out ATO, MKT and ATA in place of a price.
    std::vector<Order> o;
    o.push_back({"ABC", "EQ", 1, 1001, 100, 100, 12550, 11, 1});
    o.push_back({"ABC", "EQ", 1, 1002, 50, 40, 12600, 11, 2});
    o.back().terms = 0x80;  // at the open
    o.push_back({"XYZ", "EQ", 1, 1003, 10, 10, 0, 12, 1});
    o.back().terms = 0x40;  // market order priced 0
    o.back().account = "DEM01";
    o.back().participant = "DEM01";
    o.push_back({"XYZ", "EQ", 4, 1004, 5, 5, 0, 12, 2});  // auction at 0
    o.back().disclosed = 5;
    o.back().remarks = "HEDGE";
    o.back().terms = 0x08 | 0x02;
    return o;
}

TEST_F(CMReport, OpenOrdersOfACorporateManagerGroupTotalAndCopy) {
    host.views["123/0"] = USER_VIEW_SETTINGS{0, 0, 0, 0};
    ASSERT_EQ(report.Feed(CMHeader(kOpenOrders, 4, 123)), 1);
    const std::vector<Order> orders = CorporateOrders();
    // The orders arrive in two records for two branches, which shows that one report carries on
    // across records and branch changes.
    ASSERT_EQ(report.Feed(Orders(kOpenOrders, 1, "MAIN BRANCH", {orders[0], orders[1], orders[2]})), 1);
    ASSERT_EQ(report.Feed(Orders(kOpenOrders, 2, "WEST BRANCH", {orders[3]})), 1);
    ASSERT_EQ(report.Feed(CMTrailer(kOpenOrders)), 1);
    const std::string text = File("17120123.COO");
    ExpectGolden(text, "cm-corporate.COO");
    ExpectGolden(File("17120123.COD"), "cm-corporate.COD");
    ExpectGolden(File("17120123.NOD"), "cm-corporate.NOD");
    EXPECT_NE(text.find("ATO"), std::string::npos);
    EXPECT_NE(text.find("MKT"), std::string::npos);
    EXPECT_NE(text.find("ATA"), std::string::npos);
    // The grand total must appear once for the whole report, not once per branch or record.
    EXPECT_EQ(Count(text, "TOTAL                      BUY  QTY:"), 1);
    EXPECT_EQ(File("TRPT00123.A01"), text);
    ASSERT_EQ(report.done.size(), 1u);
    // The second value is 0 because the report had records; the header-and-trailer test gets 1
    // there.
    EXPECT_EQ(report.done[0], (std::pair<WPARAM, LPARAM>{1, 0}));
    EXPECT_EQ(report.Finished(kReportOpenOrders), 1);
}

// Status decides both whether a trade is listed and whether it is added up, and the two answers
// differ: 5 and 6 are listed but not totalled, while 7 is neither.
TEST_F(CMReport, TradesOfABranchManagerSkipStatusSevenAndTotalOnlyTradedFills) {
    ASSERT_EQ(report.Feed(CMHeader(kTrades, 5, 123)), 1);
    std::vector<Trade> t;
    t.push_back({"ABC", "EQ", 1, 100, 10000, 5001, 11, 1, 2, 9001});
    t.push_back({"ABC", "EQ", 1, 40, 10100, 5002, 11, 2, 5, 9002});  // modified: listed, not totalled
    t.push_back({"ABC", "EQ", 1, 70, 10100, 5003, 11, 2, 7, 9003});  // left out
    t.push_back({"ABC", "EQ", 1, 30, 10000, 5004, 12, 2, 2, 9004});
    t.back().account = "ACC2";
    t.push_back({"PQR", "BE", 3, 10, 20000, 5005, 12, 1, 6, 9005});  // cancelled
    ASSERT_EQ(report.Feed(Trades(1, "MAIN BRANCH", t)), 1);
    ASSERT_EQ(report.Feed(CMTrailer(kTrades)), 1);
    const std::string text = File("17120123.BTD");
    ExpectGolden(text, "cm-branch.BTD");
    ExpectGolden(File("17120123.BTT"), "cm-branch.BTT");
    ExpectGolden(File("17120123.NTT"), "cm-branch.NTT");
    EXPECT_EQ(text.find("9003"), std::string::npos);
    EXPECT_NE(text.find("TMOD"), std::string::npos);
    EXPECT_NE(text.find("TCXL"), std::string::npos);
    // Bought 100 at 100.00, sold 30 at 100.00.
    const size_t gross = text.find("GROSS TOTAL VALUE (Total Bought + Total Sold ):");
    ASSERT_NE(gross, std::string::npos);
    // 100 x 100.00 plus 30 x 100.00 gives 13000.00. Counting the modified trade would add 40 x
    // 101.00 = 4040.00. The nine characters include the leading space, so an extra digit in front
    // would fail as well.
    EXPECT_EQ(text.substr(gross + 60, 9), " 13000.00");
    // An account is totalled once: no block of zeros for an account already written.
    EXPECT_EQ(Count(text, "ACC1                       BUY  QTY:            0"), 1);
}

// The three orders differ in activity, flags and modifying user, so the log has to pick a
// different wording for each. The missing "BUY  QTY:" is what proves that no total block was
// written.
TEST_F(CMReport, AnOrderLogOfADealerHasGroupLinesAndActivitiesButNoTotals) {
    ASSERT_EQ(report.Feed(CMHeader(kOrderLog, 0, 7)), 1);
    std::vector<Order> o;
    o.push_back({"ABC", "EQ", 1, 2001, 100, 0, 12550, 7, 1});
    o.back().activity = 3;
    o.back().modifiedBy = 7;
    o.push_back({"ABC", "EQ", 2, 2002, 20, 20, 12500, 7, 2});
    o.back().activity = 4;
    o.back().flags = 0x40;
    o.push_back({"DEF", "EQ", 1, 2003, 20, 0, 500, 7, 2});
    o.back().activity = 8;
    // A negative trigger checks that the field is handled as signed; the golden file holds the
    // printed form.
    o.back().trigger = -450;
    ASSERT_EQ(report.Feed(Orders(kOrderLog, 3, "EAST", o)), 1);
    ASSERT_EQ(report.Feed(CMTrailer(kOrderLog)), 1);
    const std::string text = File("17120007.DOL");
    ExpectGolden(text, "cm-dealer.DOL");
    ExpectGolden(File("17120007.DLD"), "cm-dealer.DLD");
    ExpectGolden(File("17120007.NLD"), "cm-dealer.NLD");
    EXPECT_NE(text.find("BY EXCHANGE"), std::string::npos);
    EXPECT_NE(text.find("SYS CXL"), std::string::npos);
    EXPECT_EQ(text.find("BUY  QTY:"), std::string::npos);
}

TEST_F(CMReport, AHeaderAndTrailerOnlyGiveTheNoRecordsLine) {
    ASSERT_EQ(report.Feed(CMHeader(kOpenOrders, 0, 7)), 1);
    ASSERT_EQ(report.Feed(CMTrailer(kOpenOrders)), 1);
    const std::string text = File("17120007.DOO");
    // The title appears once, so the line for an empty report goes under the existing heading and
    // does not start a new page.
    EXPECT_EQ(Count(text, "OPEN ORDERS REPORT"), 1);
    EXPECT_NE(text.find("**** NO OPEN ORDER RECORDS FOR THIS REPORT ****"), std::string::npos);
    ASSERT_EQ(report.done.size(), 1u);
    EXPECT_EQ(report.done[0], (std::pair<WPARAM, LPARAM>{1, 1}));
}

TEST_F(CMReport, WithoutAPrinterAPageHoldsSixtyLines) {
    ASSERT_EQ(report.Feed(CMHeader(kOpenOrders, 0, 7)), 1);
    std::vector<Order> o;
    // The rows share symbol, account and dealer, so no group change gets in the way and page
    // breaks come from the line count.
    for (int i = 0; i < 40; ++i) o.push_back({"ABC", "EQ", 1, 3000.0 + i, 10, 10, 100, 7, 1});
    ASSERT_EQ(report.Feed(Orders(kOpenOrders, 1, "B", o)), 1);
    ASSERT_EQ(report.Feed(CMTrailer(kOpenOrders)), 1);
    const std::string text = File("17120007.DOO");
    // A form feed stands between pages and not after the last one, hence the added 1. Each page
    // must also carry its own page heading.
    const int pages = Count(text, "\f") + 1;
    EXPECT_EQ(Count(text, "PAGE        :"), pages);
    size_t from = 0;
    for (int p = 0; p < pages; ++p) {
        // The last page has no form feed to end it, so it runs to the end of the text.
        size_t to = text.find('\f', from);
        if (to == std::string::npos) to = text.size();
        // The title line ends with an empty line it counts as one.
        const int lines = Count(text.substr(from, to - from), "\n") - (p == 0 ? 2 : 0) - 1;
        EXPECT_LE(lines, report.m_LinesPerPage) << "page " << p + 1;
        if (p + 1 < pages) {
            // With 60 lines to a page, every page but the last must hold 57 to 60. The upper limit
            // alone would also pass if pages were broken far too early.
            EXPECT_GT(lines, report.m_LinesPerPage - 4) << "page " << p + 1;
        }
        from = to + 1;
    }
    EXPECT_GE(pages, 2);
    // Until a printer answers a page holds 60 lines.
    EXPECT_EQ(NotingCMReport().m_LinesPerPage, 60);
}

// ---- Refusals and short records ---------------------------------------------------

TEST_F(CMReport, RecordsBeforeAHeaderOrAfterAFailedReportFileAreRefused) {
    // With no header there is no open report to write to, so data and trailer are both turned
    // away.
    EXPECT_EQ(report.Feed(Orders(kOpenOrders, 1, "B", {CorporateOrders()[0]})), kProcessFailed);
    EXPECT_EQ(report.Feed(CMTrailer(kOpenOrders)), kProcessFailed);
    // A file in the way of the report folder.
    std::filesystem::create_directories(host.drive.path + "/R/KorvexData-QWX");
    { std::ofstream(host.drive.path + "/R/KorvexData-QWX/CMReports") << "x"; }
    EXPECT_EQ(report.Feed(CMHeader(kOpenOrders, 0, 7)), kProcessFailed);
    // One message for the failed header, and none from the two refusals above it.
    EXPECT_EQ(FakeReportHost::Boxes(), std::vector<std::string>{"Report file could not be created !"});
    // A header that failed leaves the object as if none had come, so the next data record is
    // refused too.
    EXPECT_EQ(report.Feed(Orders(kOpenOrders, 1, "B", {CorporateOrders()[0]})), kProcessFailed);
}

TEST_F(CMReport, AnEntryCountPastTheBytesReceivedDropsTheRestAndMarksTheReportIncomplete) {
    ASSERT_EQ(report.Feed(CMHeader(kOpenOrders, 0, 7)), 1);
    // The record claims 5 entries, which would need 72 + 5 x 146 = 802 bytes, but holds 218. The
    // one entry that fits is written and the call still returns 1; the shortfall shows only in
    // Complete.
    ASSERT_EQ(report.Feed(Orders(kOpenOrders, 1, "B", {CorporateOrders()[0]}, 5)), 1);
    ASSERT_EQ(report.Feed(CMTrailer(kOpenOrders)), 1);
    EXPECT_EQ(Count(File("17120007.DOD"), "\n"), 1);
    EXPECT_EQ(report.Complete(kCompleteOpenOrders), 0);
}

// ---- Market statistics ------------------------------------------------------------

std::vector<Bytes> StatisticsStream(int16_t code) {
    // The rows cover market types 0 to 4 in the order the host sends them. The 44-byte D and Q
    // records end where rows would begin, so they carry none and act as dividers: types 1 and 2
    // come before D, 3 after it and 4 after Q.
    std::vector<Bytes> s;
    s.push_back(CMHeader(code, 0, 0));
    s.push_back(Securities(code, {{"NIFTYIDX", "  ", 0, 0, 0, 0, 0, 125, 0},
                                  {"ABC", "EQ", 1, 10000, 10500, 9900, 10200, 5000, 5.1e9, 10000, 12000, 8000},
                                  {"DEF", "BE", 1, 2000, 0, 0, 2100, 300, 6.3e7, 2000, 2500, 1500, "*"}}));
    s.push_back(Securities(code, {{"GHI", "EQ", 2, 500, 510, 490, 505, 7, 3535}}));
    s.push_back(Record(code, 44, 'D').b);
    s.push_back(Securities(code, {{"JKL", "N1", 3, 100000, 100100, 99900, 100050, 20, 2.001e8}}));
    s.push_back(Record(code, 44, 'Q').b);
    s.push_back(Securities(code, {{"MNO", "EQ", 4, 3000, 3100, 2900, 3050, 11, 3.355e6}}));
    s.push_back(CMTrailer(code));
    return s;
}

TEST_F(CMReport, MarketStatisticsSectionsSummariesFootnoteAndCopy) {
    for (Bytes& b : StatisticsStream(kMs)) ASSERT_EQ(report.Feed(b), 1);
    const std::string text = File("17120000.DMS");
    ExpectGolden(text, "cm-statistics.DMS");
    ExpectGolden(File("17120000.DMD"), "cm-statistics.DMD");
    // The indicator arrives as the last field of the row but is printed in front of the symbol,
    // and its presence calls for the footnote checked next.
    EXPECT_NE(text.find("\n*DEF"), std::string::npos);
    EXPECT_NE(text.find("* Indicates that the specified price"), std::string::npos);
    EXPECT_NE(text.find("TOTAL TRADED QTY  (RETDEBT MARKET)   :"), std::string::npos);
    EXPECT_NE(text.find("TOTAL TRADED VALUE IN Lacs (AUCTION MARKET) :"), std::string::npos);
    EXPECT_NE(text.find("1.25%"), std::string::npos);
    EXPECT_EQ(report.Summary(1, 0).marketType, kGrandTotalMarketType);
    EXPECT_EQ(report.Summary(0, 1).marketType, 1);
    EXPECT_EQ(report.Summary(0, 2).marketType, 2);
    EXPECT_EQ(report.Summary(1, 3).marketType, 3);
    EXPECT_EQ(report.Summary(2, 4).marketType, 4);
    // The grand total holds the traded securities only (not the index line).
    EXPECT_NE(report.Summary(1, 0).quantityLine.find("5338"), std::string::npos);
    // User id 0 gives four zeros in this name, whereas the index report for the same id is copied
    // to TRPT00000.A05 with five.
    EXPECT_EQ(File("TRPT0000.A04"), text);
}

TEST_F(CMReport, TheInterimCopyGivesTheSameReportAndCopy) {
    for (Bytes& b : StatisticsStream(kMs)) report.Feed(b);
    // Read before the interim run, because that run writes to the same file names and replaces
    // them.
    const std::string security = File("17120000.DMS"), data = File("17120000.DMD");
    NotingCMReport interim;
    for (Bytes& b : StatisticsStream(kInterim)) ASSERT_EQ(interim.Feed(b), 1);
    EXPECT_EQ(File("17120000.DMS"), security);
    EXPECT_EQ(File("17120000.DMD"), data);
    EXPECT_EQ(File("TRPT0000.A04"), security);
}

// Calls ProcessRecord directly: Feed works on a copy, and the change in the caller's buffer, which
// is the point here, would be lost.
TEST_F(CMReport, TheSecurityCopyIsTurnedInPlaceForTheDerivativesReport) {
    Bytes h = CMHeader(kMs, 0, 7);
    ASSERT_EQ(report.ProcessRecord(h.data(), h.size(), 0), 1);
    EXPECT_EQ(h, TurnedHeader(CMHeader(kMs, 0, 7)));
    Bytes rows = CapitalMarket({{"ABC", "EQ", 1, 10500, 9900, 10200, 5000, 5.1e9}});
    // Worked out before the call, since afterwards rows no longer holds the original bytes.
    const Bytes turned = Turned(rows);
    ASSERT_EQ(report.ProcessRecord(rows.data(), rows.size(), 0), 1);
    EXPECT_EQ(rows, turned);
}

// ---- Market indices ----------------------------------------------------------------

TEST_F(CMReport, MarketIndicesWithAndWithoutIndustryRecords) {
    // The change figures agree with the prices in hundredths of a percent: 1000000 to 1005000 is
    // 0.50%, given as 50, and 500000 to 495000 is -1.00%, given as -100.
    const Bytes rows = Indices({{"BROAD INDEX", 1000000, 1001000, 1010000, 990000, 1005000, 50, 1100000, 900000},
                                {"BANK INDEX", 500000, 500000, 505000, 495000, 495000, -100, 600000, 400000}});
    report.Feed(CMHeader(kIndex, 0, 7));
    report.Feed(rows);
    report.Feed(CMTrailer(kIndex));
    const std::string plain = File("17120007.DIN");
    ExpectGolden(plain, "cm-indices.DIN");
    ExpectGolden(File("17120007.DID"), "cm-indices.DID");
    EXPECT_EQ(db.initialized, 1);
    EXPECT_EQ(File("TRPT00007.A05"), plain);
    // The tree is cleared when the report begins: records kept before it are gone.
    db.AddIndustry("BANKING", 100, 200, 300, 400);
    // A second report on the same database and file name, so the text read at the end is its own
    // and not the first one's.
    NotingCMReport again;
    again.Feed(CMHeader(kIndex, 0, 7));
    again.Feed(rows);
    EXPECT_TRUE(db.industries.empty());
    // Records that come while the report is written are laid out.
    db.AddIndustry("BANKING", 100, 200, 300, 400);
    db.AddSector("BANKING", "PRIVATE", 250);
    db.AddSubSector("BANKING", "PRIVATE", "LARGE", 275);
    // The tree is read when the trailer comes, not when the header does, so records added between
    // the two still reach the file.
    again.Feed(CMTrailer(kIndex));
    const std::string tree = File("17120007.DIN");
    // Depth is shown by indentation, which grows from industry to sector to subsector.
    EXPECT_NE(tree.find("        BANKING"), std::string::npos);
    EXPECT_NE(tree.find("               PRIVATE"), std::string::npos);
    EXPECT_NE(tree.find("                    LARGE"), std::string::npos);
    EXPECT_LT(tree.find("LARGE"), tree.find("END OF MARKET INDICES  REPORT"));
}

// ---- Request file and printing ------------------------------------------------------

TEST_F(CMReport, AMissingRequestFileIsCreatedWithFiveEntriesAndTheKindStamped) {
    report.Feed(CMHeader(kTrades, 0, 7));
    // No trades were sent, yet the report is stamped: an empty report still counts as generated.
    report.Feed(CMTrailer(kTrades));
    const std::string rrq = File("TRPT00007.RRQ");
    ASSERT_EQ(rrq.size(), sizeof(CM_RRQ_FILE));
    CM_RRQ_FILE image;
    std::memcpy(&image, rrq.data(), sizeof image);
    EXPECT_EQ(image.count, 5);
    const char* titles[] = {"OPEN ORDERS", "ORDER LOG", "TRADES DONE TODAY", "MARKET STATISTICS", "MARKET INDICES"};
    for (int i = 0; i < 5; ++i) {
        // A title may fill its field with no terminating zero, so the length is bounded by the
        // field and the expected text is cut to the same size.
        EXPECT_EQ(std::string(image.entries[i].title, strnlen(image.entries[i].title, kRrqTitleLength)),
                  std::string(titles[i]).substr(0, kRrqTitleLength));
        // Entry 2 is the trades report, counted from 0. Its stamp is the day from the header, and
        // the other entries keep 0.
        EXPECT_EQ(image.entries[i].lastGenerated, i == 2 ? kDay : 0) << i;
    }
}

TEST_F(CMReport, ABroadcastReportDrawnOnThePrinterIsNotSpooledAgain) {
    host.views["0/0"] = USER_VIEW_SETTINGS{1, 1, 0, 1};  // print broadcast reports
    report.drawPrints = 1;
    for (Bytes& b : StatisticsStream(kMs)) report.Feed(b);
    ASSERT_EQ(report.drawn.size(), 1u);
    // The drawing is made from the data file, not from the finished text, and the document name is
    // the same stem with DPR.
    EXPECT_EQ(report.drawn[0], "1833 " + kFolder + "17120000.DMD " + kFolder + "17120000.DPR 0");
    EXPECT_TRUE(report.printed.empty());
    EXPECT_TRUE(FakeReportHost::Boxes().empty());
}

TEST_F(CMReport, ABroadcastReportThatCannotBePrintedSaysSoAndStillCopiesAndStamps) {
    host.views["0/0"] = USER_VIEW_SETTINGS{1, 1, 0, 1};  // print broadcast reports
    report.Feed(CMHeader(kIndex, 0, 0));
    report.Feed(Indices({{"BROAD INDEX", 1, 2, 3, 4, 5, 6, 7, 8}}));
    report.Feed(CMTrailer(kIndex));
    // drawPrints is still 0, so the drawing is refused. The message must not end the work: the
    // copy and the request file are checked after it.
    EXPECT_EQ(FakeReportHost::Boxes(), std::vector<std::string>{"Index Report cant be printed"});
    EXPECT_NE(File("TRPT00000.A05"), "<missing>");
    EXPECT_NE(File("TRPT00000.RRQ"), "<missing>");
}

TEST_F(CMReport, TheInteractivePrintAnswerIsReadByTheReportsUser) {
    host.views["123/0"] = USER_VIEW_SETTINGS{1, 1, 1, 0};  // print interactive reports
    report.Feed(CMHeader(kOpenOrders, 4, 123));
    report.Feed(Orders(kOpenOrders, 1, "MAIN", {CorporateOrders()[0]}));
    report.Feed(CMTrailer(kOpenOrders));
    report.PrintDownloadedReports(1);
    // The key starts with the user id from the header, so the setting used belongs to the user the
    // report was made for.
    EXPECT_EQ(host.viewReads.back(), "123/0");
    EXPECT_EQ(report.printed, std::vector<std::string>{"0 " + kFolder + "17120123.COO"});
}

// ---- A full disk -------------------------------------------------------------

// Exit codes of the child: 0 all as expected, else the first check that failed.
int WriteOnAFullDisk() {
    // A file size limit stands in for the full disk: writes past 3000 bytes fail, and thirty
    // orders need more than that.
    rlimit limit{3000, 3000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    // By default this signal ends the process. Once it is ignored, the write returns an error that
    // the report can handle.
    signal(SIGXFSZ, SIG_IGN);
    NotingCMReport r;
    if (r.Feed(CMHeader(kOpenOrders, 0, 7)) != 1) return 11;
    std::vector<Order> o;
    for (int i = 0; i < 30; ++i) o.push_back({"ABC", "EQ", 1, 4000.0 + i, 10, 10, 100, 7, 1});
    // Success is returned although lines are being lost, and the trailer does the same. The
    // failure shows in Complete and in the single message.
    if (r.Feed(Orders(kOpenOrders, 1, "B", o)) != 1) return 12;
    if (r.Feed(CMTrailer(kOpenOrders)) != 1) return 13;
    if (r.Complete(kCompleteOpenOrders) != 0) return 14;
    if (FakeReportHost::Boxes().size() != 1) return 15;  // said once
    return 0;
}

TEST_F(CMReport, AReportThatMeetsAFullDiskIsSaidOnceMarkedIncompleteAndNotStamped) {
    // Puts a known stamp of 99 on the open orders entry first, so that an unwanted update can be
    // told from a file that was never there.
    ASSERT_EQ(UpdateRequestFile(0, 7, 1, 99), 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The limit holds for the whole process and a lowered hard limit cannot normally be raised
    // again, so it is set in a child. _exit skips destructors and exit handlers, which keeps the
    // child from tearing down the fixture it shares with the parent.
    if (child == 0) _exit(WriteOnAFullDisk());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CM_RRQ_FILE image;
    const std::string rrq = File("TRPT00007.RRQ");
    ASSERT_EQ(rrq.size(), sizeof image);
    std::memcpy(&image, rrq.data(), sizeof image);
    // Still 99 and not kDay: the incomplete report left the stamp of the earlier one in place.
    EXPECT_EQ(image.entries[0].lastGenerated, 99);
}

}  // namespace
