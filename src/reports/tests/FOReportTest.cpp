// The derivatives report object: the names and paths of a report's files,
// the page frame, the statistics layouts and their totals, the record
// processing of each stream with its copies, request-file stamp and print
// question, fed with records as the host sends them.
#include <gtest/gtest.h>


#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"
#include "reports/CRRQData.h"
#include "reports/ReportHost.h"
#include "reports/tests/FOReportTestSupport.h"

namespace {

using namespace fotest;
using reporttest::FakeReportHost;

constexpr int16_t kMs = 1833, kIndex = 1836, kSpread = 1862;
const int32_t kDay = ExchDay(2026, 12, 17);
const int32_t kExpiry = ExchDay(2026, 12, 29);
const std::string kFolder = "R:\\VranCDData-QWX\\CDReports\\";

MsRow Row(const std::string& symbol, int16_t type, int32_t strike = -1, double value = 5e12) {
    return {"FUTCUR", symbol, kExpiry, strike, "XX", type, 830000000, 835000000, 825000000, 832500000, 1200, value,
            829000000, 5000, 300};
}

class FOReport : public ::testing::Test {
protected:
    void SetUp() override {
        host.views["0/1"] = USER_VIEW_SETTINGS{1, 1, 0, 0};  // print nothing, ask nothing
    }
    std::string File(const std::string& name) { return ReadText(kFolder + name); }

    FakeReportHost host;
    FakeReportDb db;
    NotingFOReport report;
};

// ---- The start of a report: the file names and paths ------------------------

struct PathCase {
    const char* name;
    int16_t code;
    int16_t userType;
    int32_t user;
    size_t length;
    int market;  // 1: BeginReport, 0: the forwarded copy's start
    const char* reportPath;
    const char* dataPath;
    const char* copyName;
};
const PathCase kPaths[] = {
    {"dealer statistics", kMs, 0, 12345, 108, 1, "171212345.DMS", "171212345.DMD", "TRPT12345.A04"},
    {"user type 3 has no letter", kMs, 3, 12345, 108, 1, "171212345.MS", "171212345.MD", "TRPT12345.A04"},
    {"user 123 in five digits", 1821, 4, 123, 108, 1, "171200123.COO", "171200123.COD", "TRPT00123.A01"},
    {"indices have no data kind", kIndex, 5, 7, 108, 1, "171200007.BIN", "171200007.B", "TRPT00007.A05"},
    {"capital-market copy on market 1", kMs, 0, 7, 448, 1, "171200007CMBHAV.DMS", "171200007CMBHAV.DMD",
     "TRPT00007.A04"},
    {"interim copy has no kind", 1062, 0, 7, 108, 1, "171200007.D", "171200007.D", ""},
    {"forwarded copy in four digits", kMs, 0, 123, 448, 0, "17120123CMBHAV.DMS", "17120123CMBHAV.DMD",
     "TRPT00123.A04"},
    {"forwarded spread has no kind", kSpread, 0, 123, 108, 0, "17120123.D", "17120123.D", ""},
};

TEST_F(FOReport, AReportsStartNamesItsFilesByDateUserTypeAndKind) {
    for (const PathCase& c : kPaths) {
        NotingFOReport r;
        const std::string before = r.ReportPath(kTypeMarketStatistics);
        Bytes h = Header(c.code, kDay, c.userType, c.user, c.length);
        if (c.market == 1)
            r.BeginReport(h.data(), h.size());
        else
            r.BeginCMBhavCopy(h.data(), h.size(), 0, 1);  // the header as the host sent it
        EXPECT_EQ(std::string(r.State().reportPath), kFolder + c.reportPath) << c.name;
        EXPECT_EQ(std::string(r.State().dataPath), kFolder + c.dataPath) << c.name;
        EXPECT_EQ(std::string(r.m_ReportFileName), c.copyName) << c.name;
        if (c.code == 1062) {
            EXPECT_EQ(r.ReportPath(kTypeMarketStatistics), before) << c.name;
        }
    }
}

// ---- A market statistics broadcast -------------------------------------------

// Two market types in the first section (one row not traded), a 'D'
// section, 'F' on the trailer: the text file with its pages and totals,
// the data file, the reprint copy and the request-file stamp.
TEST_F(FOReport, AMarketStatisticsBroadcastWritesItsFilesCopyAndStamp) {
    MsRow untraded = Row("USDINR", 1, -1, 0);
    untraded.high = untraded.low = 0;
    untraded.quantity = 0;
    ASSERT_EQ(report.Feed(Header(kMs, kDay)), 1);
    report.Feed(MarketStatistics({Row("EURINR", 1, -1, 5e12), untraded}));
    report.Feed(MarketStatistics({Row("GBPINR", 2, -1, 4.9949e12)}));
    report.Feed(SectionMark(kMs));
    report.Feed(MarketStatistics({Row("JPYINR", 1)}));
    report.Feed(Trailer(kMs, true));

    const std::string text = File("171200000.DMS");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), 20u);
    // The first page: the organisation, the title, page and date, the market, headings.
    EXPECT_EQ(RightTrimmed(lines[0]), std::string(20, ' ') + "MIRAB SECURITIES EXCHANGE");
    EXPECT_EQ(RightTrimmed(lines[2]), std::string(30, ' ') + "MARKET STATISTICS REPORT");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(RightTrimmed(lines[4]).substr(50), "PAGE        : 1");
    EXPECT_EQ(RightTrimmed(lines[5]).substr(50), "REPORT DATE : 17 DEC 2026");
    EXPECT_EQ(RightTrimmed(lines[6]).substr(50), "MARKET :NORMAL");
    EXPECT_EQ(lines[8].substr(0, 5), "INSTR");
    // The rows: the value of 5 x 10^12 shows as 5.00; the untraded row is marked.
    EXPECT_EQ(lines[12].substr(0, 20), " FUTCUR EURINR      ");
    EXPECT_EQ(lines[12].substr(20, 11), "29 DEC 2026");
    EXPECT_EQ(lines[13].substr(71, 10), "      5.00");
    EXPECT_EQ(lines[13].substr(60, 9), "     1200");
    EXPECT_EQ(lines[14][0], '*');
    EXPECT_NE(text.find("TOTAL TRADED QTY  (NORMAL MARKET) :"), std::string::npos);
    // The odd-lot row starts a page of its own whose MARKET line names it, without the member block.
    const size_t oddLot = text.find("\f");
    ASSERT_NE(oddLot, std::string::npos);
    const std::vector<std::string> page2 = Lines(text.substr(oddLot + 1));
    EXPECT_EQ(RightTrimmed(page2[1]), std::string(30, ' ') + "MARKET STATISTICS REPORT");
    EXPECT_EQ(RightTrimmed(page2[3]).substr(50), "PAGE        : 2");
    EXPECT_EQ(RightTrimmed(page2[5]).substr(50), "MARKET :ODDLOT");
    EXPECT_EQ(page2[6].substr(0, 5), "INSTR");
    EXPECT_EQ(page2[11].substr(71, 10), "      4.99");
    // The second section starts on one page, under its first row's market type.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
    const size_t page3 = text.find("PAGE        : 3");
    ASSERT_NE(page3, std::string::npos);
    EXPECT_EQ(text.substr(text.find("MARKET :", page3), 14), "MARKET :NORMAL");
    EXPECT_EQ(text.find("PAGE        : 4"), std::string::npos);
    EXPECT_NE(text.find("GRAND TOTAL QUANTITY  :"), std::string::npos);
    EXPECT_NE(text.find("* Indicates that the specified contract has not traded today."), std::string::npos);
    // The end line, then an empty line and the form feed.
    EXPECT_EQ(RightTrimmed(lines[lines.size() - 3]), std::string(20, ' ') + "******   END OF MARKET STATISTICS REPORT ******");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "\f");
    ExpectGolden(text, "statistics.DMS");

    const std::string data = File("171200000.DMD");
    const std::vector<std::string> rows = Lines(data);
    ASSERT_EQ(rows.size(), 4u);
    for (const std::string& row : rows) EXPECT_EQ(row.size(), 160u) << row;
    EXPECT_EQ(rows[0].substr(0, 28), "NORMAL ,FUTCUR ,EURINR     ,");
    EXPECT_EQ(rows[2].substr(0, 8), "ODDLOT ,");
    ExpectGolden(data, "statistics.DMD");

    // 'F': the text file is copied for reprinting; the request file is made and stamped.
    EXPECT_EQ(File("TRPT0000.A04"), text);
    const std::string rrq = File("TRPT00000.RRQ");
    ASSERT_EQ(rrq.size(), sizeof(FO_RRQ_FILE));
    FO_RRQ_FILE image;
    std::memcpy(&image, rrq.data(), sizeof image);
    EXPECT_EQ(image.count, 8);
    EXPECT_EQ(image.entries[3].lastGenerated, kDay);
    EXPECT_EQ(std::string(image.entries[3].title, 12), "MARKET STATI");
    EXPECT_EQ(image.entries[0].lastGenerated, 0);
    // Nothing was to be printed; the dialog hears of no broadcast.
    EXPECT_TRUE(report.statisticsPrints.empty());
    EXPECT_TRUE(report.done.empty());
}

// The strike column: none (-1), 0 and any strike below 1 are left out.
TEST_F(FOReport, StrikesBelowOneAreLeftOutOfTheRowAndTheDataLine) {
    struct Case {
        int32_t strike;
        const char* shown;
    } cases[] = {{-1, ""}, {0, ""}, {5000000, ""}, {15000000, "1.5000000"}};
    report.Feed(Header(kMs, kDay));
    std::vector<MsRow> rows;
    for (const Case& c : cases) {
        MsRow r = Row("EURINR", 1, c.strike);
        r.option = c.strike > 0 ? "CE" : "XX";
        rows.push_back(r);
    }
    report.Feed(MarketStatistics(rows));
    report.Feed(Trailer(kMs, false));
    const std::vector<std::string> data = Lines(File("171200000.DMD"));
    const std::vector<std::string> text = Lines(File("171200000.DMS"));
    ASSERT_EQ(data.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RightTrimmed(data[i].substr(40, 12)), cases[i].shown) << cases[i].strike;
        EXPECT_EQ(RightTrimmed(text[12 + 2 * i].substr(33, 10)), cases[i].shown) << cases[i].strike;
    }
    // Without 'F' the report is copied under its own reprint name.
    EXPECT_EQ(File("TRPT00000.A04"), File("171200000.DMS"));
}

TEST_F(FOReport, QuantitiesAboveNineDigitsShowAsStars) {
    report.Feed(Header(kMs, kDay));
    MsRow big = Row("EURINR", 1);
    big.quantity = 600000000;
    report.Feed(MarketStatistics({big, big}));
    report.Feed(Trailer(kMs, false));
    const std::string text = File("171200000.DMS");
    const size_t total = text.find("TOTAL TRADED QTY  (NORMAL MARKET) :");
    ASSERT_NE(total, std::string::npos);
    EXPECT_EQ(text.substr(total + 65, 9), "      ***");
    EXPECT_EQ(report.m_MarketTotals[1].marketType, 1);
    EXPECT_EQ(std::string(report.m_MarketTotals[1].quantityLine).substr(65, 9), "      ***");
}

TEST_F(FOReport, ScaleAndRoundCutsAtTheHundredths) {
    EXPECT_DOUBLE_EQ(CFOReport::ScaleAndRound(5e12, 0), 5.00);
    EXPECT_DOUBLE_EQ(CFOReport::ScaleAndRound(4.9949e12, 0), 4.99);
    EXPECT_DOUBLE_EQ(CFOReport::ScaleAndRound(123456789.0, 1), 12.35);
}

// A record that comes at line 61 of 60 starts a page; one at line 60 does not.
TEST_F(FOReport, TheLineAfterTheLastOfAPageStartsTheNextPage) {
    for (int extra : {0, 1}) {
        NotingFOReport r;
        r.Feed(Header(kMs, kDay));
        r.Feed(MarketStatistics({Row("EURINR", 1)}));
        // The page holds what the default printer's does (60 without one).
        const int16_t line = static_cast<int16_t>(r.m_LinesPerPage + extra);
        r.State().lineNumber = line;
        r.Feed(MarketStatistics({Row("GBPINR", 1)}));
        r.Feed(Trailer(kMs, false));
        const std::string text = File("171200000.DMS");
        const size_t second = text.find("GBPINR");
        const size_t feed = text.find('\f');
        EXPECT_EQ(feed < second, extra == 1) << line;
    }
}

// A header and a trailer only: a page header, the no-records line, report 1 done with nothing.
TEST_F(FOReport, AReportWithoutRowsSaysSo) {
    report.Feed(Header(kMs, kDay));
    report.Feed(Trailer(kMs, true));
    const std::vector<std::string> lines = Lines(File("171200000.DMS"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "****** NO MARKET STATISTICS RECORDS FOR THIS REPORT ******");
    EXPECT_EQ(RightTrimmed(lines[1]), std::string(30, ' ') + "MARKET STATISTICS REPORT");
    ASSERT_EQ(report.done.size(), 1u);
    EXPECT_EQ(report.done[0], (std::pair<WPARAM, LPARAM>{1, 1}));
}

// Records before a header and after a trailer are not taken.
TEST_F(FOReport, RecordsOutsideAReportAreIgnored) {
    report.Feed(MarketStatistics({Row("EURINR", 1)}));
    report.Feed(Trailer(kMs, true));
    EXPECT_EQ(File("171200000.DMS"), "<missing>");
    EXPECT_TRUE(report.done.empty());
    report.Feed(Header(kMs, kDay));
    report.Feed(Trailer(kMs, false));
    const std::string closed = File("171200000.DMS");
    report.Feed(MarketStatistics({Row("EURINR", 1)}));
    report.Feed(Trailer(kMs, false));
    EXPECT_EQ(File("171200000.DMS"), closed);
    EXPECT_EQ(report.done.size(), 1u);
}

// A record whose count names more rows than it holds: the rows that came are written.
TEST_F(FOReport, RowsPastTheEndOfARecordAreNotRead) {
    report.Feed(Header(kMs, kDay));
    Bytes r = MarketStatistics({Row("EURINR", 1), Row("GBPINR", 1)});
    r.resize(44 + 74 + 30);
    report.Feed(r);
    report.Feed(Trailer(kMs, false));
    const std::vector<std::string> data = Lines(File("171200000.DMD"));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].substr(16, 6), "EURINR");
}

TEST_F(FOReport, AReportFileThatCannotBeMadeIsSaidAndTheReportIgnored) {
    // A file where the report folder should be.
    ASSERT_TRUE(platform::CreateFolderTree("R:\\VranCDData-QWX"));
    { platform::CrtFilePtr f(platform::OpenFile("R:\\VranCDData-QWX\\CDReports", platform::kFileWrite | platform::kFileCreate)); }
    EXPECT_EQ(report.Feed(Header(kMs, kDay)), 0);
    EXPECT_EQ(FakeReportHost::Boxes(), std::vector<std::string>{"Report file could not be created !"});
    report.Feed(MarketStatistics({Row("EURINR", 1)}));
    report.Feed(Trailer(kMs, true));
    EXPECT_TRUE(report.done.empty());
}

// ---- The capital market's copy ------------------------------------------------

CmRow Cm(const std::string& symbol, int32_t close, const std::string& series = "EQ") {
    return {symbol, series, 1, close + 100, close - 100, close, 500, 12345.0};
}

// A forwarded copy while a derivatives report is in progress: the CMBHAV file
// gets its rows, the report's own files are as they are without it.
TEST_F(FOReport, AForwardedCapitalMarketCopyLeavesTheReportInProgressAlone) {
    auto derivatives = [&](NotingFOReport& r, bool withCopy) {
        r.Feed(Header(kMs, kDay));
        r.Feed(MarketStatistics({Row("EURINR", 1)}));
        if (withCopy) {
            r.Feed(TurnedHeader(Header(kMs, kDay, 0, 0, 448)), 0);
            r.Feed(Turned(CapitalMarket({Cm("ALPHA", 123450), Cm("MIRAB COMP", 512345, "")})), 0);
            r.Feed(Turned(Trailer(kMs, true, 448)), 0);
        }
        r.Feed(SectionMark(kMs));
        r.Feed(MarketStatistics({Row("GBPINR", 2)}));
        r.Feed(Trailer(kMs, true));
    };
    NotingFOReport alone;
    derivatives(alone, false);
    const std::string text = File("171200000.DMS"), data = File("171200000.DMD"), copy = File("TRPT0000.A04");
    derivatives(report, true);
    EXPECT_EQ(File("171200000.DMS"), text);
    EXPECT_EQ(File("171200000.DMD"), data);
    EXPECT_EQ(File("TRPT0000.A04"), copy);
    const std::string cmbhav = File("17120000CMBHAV.DMD");
    EXPECT_EQ(cmbhav,
              "NORMAL ,ALPHA     ,EQ, 0.0123450\r\n"
              "NORMAL ,MIRAB COMP,  , 0.0512345\r\n");
    ExpectGolden(cmbhav, "forwarded.CMBHAV.DMD");
    // The copy writes no text file and no reprint copy of its own.
    EXPECT_EQ(File("17120000CMBHAV.DMS"), "<missing>");
}

// The same copy arriving on market 1 itself comes big-endian and is turned here.
TEST_F(FOReport, ACapitalMarketCopyOnMarketOneIsTurnedBeforeItIsRead) {
    report.Feed(Header(kMs, kDay, 0, 0, 448));
    report.Feed(CapitalMarket({Cm("ALPHA", 123450)}));
    report.Feed(Trailer(kMs, true, 448));
    EXPECT_EQ(File("171200000CMBHAV.DMD"), "NORMAL ,ALPHA     ,EQ, 0.0123450\r\n");
}

// Closing prices are kept for symbols with an EQUITY contract and an
// OPTSTK portfolio entry; the message server hears once per report.
TEST_F(FOReport, UnderlyingClosingPricesAreStoredAndAnnouncedOnce) {
    host.messageServer = reinterpret_cast<HWND>(0x300);
    db.contracts = {{"ALPHA", 11}, {"BETA", 12}, {"GAMMA", 13}};
    db.portfolios = {{11, 77}, {13, 78}};
    db.prices[13] = ldb_cm_mkt_info{};
    db.prices[13].token = 13;
    report.Feed(Header(kMs, kDay, 0, 0, 448));
    report.Feed(CapitalMarket({Cm("ALPHA", 1000), Cm("BETA", 2000), Cm("GAMMA", 3000), Cm("DELTA", 4000)}));
    report.Feed(CapitalMarket({Cm("ALPHA", 1100)}));
    report.Feed(Trailer(kMs, true, 448));
    ASSERT_EQ(db.prices.size(), 2u);
    EXPECT_EQ(db.prices[11].value_40, 1100);
    EXPECT_EQ(db.prices[11].value_32, 77);
    EXPECT_EQ(db.prices[11].value_20, -1);
    EXPECT_EQ(std::string(db.prices[11].text_0), "EQUITY");
    EXPECT_EQ(std::string(db.prices[11].text_7), "ALPHA");
    EXPECT_EQ(db.prices[13].value_40, 3000);
    EXPECT_EQ(db.prices[13].value_32, 78);
    EXPECT_EQ(std::string(db.keys[0].instrument_name), "EQUITY");
    EXPECT_EQ(std::string(db.keys[0].series, 2), "EQ");
    EXPECT_EQ(db.keys[0].expiry_date, -1);
    EXPECT_EQ(std::string(db.keys[0].option_type), "XX");
    int messages = 0;
    for (const reporttest::Posted& p : host.posts)
        if (p.message == WM_MSG_AREA_TEXT) {
            ++messages;
            EXPECT_EQ(p.window, host.messageServer);
            EXPECT_EQ(p.argument, 257);
            EXPECT_EQ(p.Text(), "Updation of underlying closing price complete in your Local Database.");
        }
    EXPECT_EQ(messages, 1);
}

// ---- The market indices --------------------------------------------------------

// The first record clears the index tables: the end line follows the summary.
TEST_F(FOReport, AMarketIndicesReportWritesItsSummaryAndNoDataFile) {
    db.AddIndustry("OLD", 1, 2, 3, 4);
    report.Feed(Header(kIndex, kDay));
    report.Feed(IndexSummary(512300, 515000, 510050, 512345));
    report.Feed(Trailer(kIndex, false));
    EXPECT_EQ(db.initialized, 1);
    const std::string text = File("171200000.DIN");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 4u);
    // The summary, then at once the closing lines: the tables were emptied.
    EXPECT_EQ(RightTrimmed(lines[lines.size() - 5]),
              "     Market Index                          5123.00   5150.00   5100.50   5123.45");
    EXPECT_EQ(RightTrimmed(lines[lines.size() - 4]), "");
    EXPECT_EQ(RightTrimmed(lines[lines.size() - 3]), std::string(20, ' ') + "******   END OF MARKET INDICES  REPORT ******");
    EXPECT_EQ(lines.back(), "\f");
    EXPECT_EQ(File("171200000.D"), "<missing>");
    ExpectGolden(text, "indices.DIN");
}

// The tree of industries, their sectors and sub-sectors in key order.
TEST_F(FOReport, TheIndexTreeFollowsTheKeysOfTheIndexTables) {
    report.Feed(Header(kIndex, kDay));
    report.Feed(IndexSummary(512300, 515000, 510050, 512345));
    db.AddIndustry("METALS", 10000, 11000, 9000, 10500);
    db.AddIndustry("BANKS", 20000, 21000, 19000, 20500);
    db.AddSector("BANKS", "PRIVATE", 1234);
    db.AddSector("BANKS", "PUBLIC", 2345);
    db.AddSector("METALS", "STEEL", 3456);
    db.AddSubSector("BANKS", "PRIVATE", "LARGE", 111);
    db.AddSubSector("BANKS", "PRIVATE", "SMALL", 222);
    db.AddSubSector("BANKS", "PUBLIC", "ANY", 333);
    report.Feed(Trailer(kIndex, false));
    // The lines between the summary and the closing blank line.
    const std::vector<std::string> lines = Lines(File("171200000.DIN"));
    std::vector<std::string> tree;
    bool inTree = false;
    for (const std::string& l : lines) {
        if (inTree && RightTrimmed(l).empty()) break;
        if (inTree) tree.push_back(RightTrimmed(l));
        if (l.find("Market Index") != std::string::npos) inTree = true;
    }
    auto line = [](std::vector<std::pair<size_t, std::string>> parts) {
        std::string out(80, ' ');
        for (auto& [column, text] : parts) out.replace(column, text.size(), text);
        return RightTrimmed(out);
    };
    const std::vector<std::string> expected = {
        line({{8, "BANKS"}, {40, "    200.00"}, {50, "    210.00"}, {60, "    190.00"}, {70, "    205.00"}}),
        line({{15, "PRIVATE"}, {70, "     12.34"}}),
        line({{20, "LARGE"}, {70, "      1.11"}}),
        line({{20, "SMALL"}, {70, "      2.22"}}),
        line({{15, "PUBLIC"}, {70, "     23.45"}}),
        line({{20, "ANY"}, {70, "      3.33"}}),
        line({{8, "METALS"}, {40, "    100.00"}, {50, "    110.00"}, {60, "     90.00"}, {70, "    105.00"}}),
        line({{15, "STEEL"}, {70, "     34.56"}}),
    };
    EXPECT_EQ(tree, expected);
}

// ---- The spread market statistics ----------------------------------------------

SpreadRow Spread(int16_t type, int32_t contracts, int32_t strike2 = -1, const std::string& option2 = "XX") {
    return {type,
            {{"FUTCUR", "EURINR", kExpiry, -1, "XX"}, {"OPTCUR", "EURINR", kExpiry + 86400 * 30, strike2, option2}},
            1000000, 2000000, 500000, 1500000, contracts};
}

TEST_F(FOReport, ASpreadStatisticsBroadcastMarksUntradedRowsAndTotalsTheSpotMarket) {
    report.Feed(Header(kSpread, kDay));
    report.Feed(SpreadStatistics({Spread(1, 4, 850000000, "CE"), Spread(1, 6)}));
    report.Feed(SpreadStatistics({Spread(3, 2), Spread(3, 0)}));
    report.Feed(Trailer(kSpread, true));
    const std::string text = File("171200000.DSMS");
    const size_t normal = text.find("TOTAL TRADED QTY  (NORMAL MARKET) :");
    ASSERT_NE(normal, std::string::npos);
    EXPECT_EQ(text.substr(normal + 65, 9), "       10");
    EXPECT_NE(text.find("TOTAL TRADED QTY  (AUCTION MARKET)   :"), std::string::npos);
    EXPECT_NE(text.find("MARKET :SPOT   "), std::string::npos);
    EXPECT_NE(text.find("GRAND TOTAL QUANTITY  :"), std::string::npos);
    EXPECT_NE(text.find("* Indicates that the specified contract has not traded today."), std::string::npos);
    EXPECT_NE(text.find("\n*FUTCUR"), std::string::npos);
    ExpectGolden(text, "spread.DSMS");
    const std::vector<std::string> data = Lines(File("171200000.DSMD"));
    ASSERT_EQ(data.size(), 4u);
    for (const std::string& row : data) {
        EXPECT_EQ(row.size(), 165u) << row;
        EXPECT_EQ(row.back(), ',');
    }
    EXPECT_EQ(data[0].substr(0, 8), "NORMAL ,");
    EXPECT_EQ(data[2].substr(0, 8), "SPOT   ,");
    // The second leg's strike and option are its own; -1 and "XX" leave blanks.
    EXPECT_EQ(data[0].substr(89, 16), "85.0000000  ,CE ");
    EXPECT_EQ(data[1].substr(89, 16), "            ,   ");
    ExpectGolden(File("171200000.DSMD"), "spread.DSMD");
    EXPECT_EQ(File("TRPT0000.A08"), text);
    FO_RRQ_FILE image;
    const std::string rrq = File("TRPT00000.RRQ");
    ASSERT_EQ(rrq.size(), sizeof image);
    std::memcpy(&image, rrq.data(), sizeof image);
    EXPECT_EQ(image.entries[7].lastGenerated, kDay);
}

// ---- The print question --------------------------------------------------------

// A broadcast with no market logged on asks for user "0"; a user whose view
// settings exist is not asked and the choice is theirs.
TEST_F(FOReport, TheBroadcastQuestionTakesTheSavedChoiceOfItsUser) {
    host.views["0/1"] = USER_VIEW_SETTINGS{1, 1, 0, 1};
    report.Feed(Header(kMs, kDay));
    report.Feed(MarketStatistics({Row("EURINR", 1)}));
    report.Feed(Trailer(kMs, true));
    EXPECT_EQ(host.viewReads, std::vector<std::string>{"0/1"});
    EXPECT_EQ(report.m_PrintNow, 1);
    // Asked to print: the statistics print failed, so it is said and nothing else printed.
    EXPECT_EQ(report.statisticsPrints, std::vector<std::string>{kFolder + "171200000.DMS"});
    EXPECT_EQ(FakeReportHost::Boxes(), std::vector<std::string>{"MS Report cant be printed"});
    EXPECT_TRUE(report.printed.empty());

    // Logged on: the current market's user is the key.
    host.loggedOn[1] = 1;
    host.userId[1] = 1001;
    host.views["1001/1"] = USER_VIEW_SETTINGS{1, 1, 0, 1};
    report.statisticsPrinted = 1;
    report.Feed(Header(kMs, kDay));
    report.Feed(MarketStatistics({Row("EURINR", 1)}));
    report.Feed(Trailer(kMs, true));
    EXPECT_EQ(host.viewReads.back(), "1001/1");
    EXPECT_EQ(host.viewReads.size(), 2u);
    // Printed from its data file: the text file is not printed raw as well.
    EXPECT_TRUE(report.printed.empty());
}

// The interactive trailers set the interactive mode: their question is the
// report user's, asked once for the whole download.
TEST_F(FOReport, AnInteractiveDownloadAsksOnceForItsUser) {
    host.views["1001/1"] = USER_VIEW_SETTINGS{1, 1, 1, 0};
    for (int16_t code : {int16_t(1821), int16_t(1824)}) {
        report.Feed(Header(code, kDay, 0, 1001));
        report.Feed(Trailer(code, false));
    }
    report.PrintDownloadedReports(1);
    EXPECT_EQ(host.viewReads, std::vector<std::string>{"1001/1"});
    EXPECT_EQ(report.m_PrintNow, 1);
    EXPECT_EQ(report.m_ReportPrintMode, 1);
    EXPECT_EQ(File("TRPT01001.A01"), File("171201001.DOO"));
    FO_RRQ_FILE image;
    const std::string rrq = File("TRPT01001.RRQ");
    ASSERT_EQ(rrq.size(), sizeof image);
    std::memcpy(&image, rrq.data(), sizeof image);
    EXPECT_EQ(image.entries[0].lastGenerated, kDay);
    EXPECT_EQ(image.entries[1].lastGenerated, kDay);
    EXPECT_EQ(image.entries[2].lastGenerated, 0);
}

// Each interactive report with rows tells the status dialog it is finished.
TEST_F(FOReport, EachInteractiveReportWithRowsIsReportedDone) {
    host.views["1001/1"] = USER_VIEW_SETTINGS{1, 1, 0, 0};
    for (int16_t code : {int16_t(1821), int16_t(1824), int16_t(1827)}) {
        report.Feed(Header(code, kDay, 0, 1001));
        Record r(code, 44 + 166, 'R');
        r.I16(42, 1).I32(220, 1001);
        report.Feed(r.b);
        report.Feed(Trailer(code, false));
    }
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {{1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(report.done, expected);
}

}  // namespace
