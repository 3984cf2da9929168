// The market watch's CSV fields and lines, the import file's reading (titles,
// records, skipped and blank lines, the 500-record limit), a record's fields
// by title and the error log's entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "marketwatch/MarketWatchCsv.h"
#include "runtime/CUtility.h"

namespace {

using Fields = std::vector<std::string>;

TEST(MarketWatchCsv, FieldsAreQuotedAndFormulasKeptAsText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"USDINR", "USDINR"},         {"", ""},
        {"a,b", "\"a,b\""},           {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""}, {"=1+2", "'=1+2"},
        {"+91", "'+91"},              {"@SUM(A1)", "'@SUM(A1)"},
        {"-0.2500", "-0.2500"},       {"=a,b", "\"'=a,b\""},
    };
    for (const auto& c : cases) EXPECT_EQ(mwcsv::WriteField(c.in), c.out) << c.in;
    EXPECT_EQ(mwcsv::WriteLine({"N", "FUTCUR", "", "x,y"}), "N,FUTCUR,,\"x,y\"\n");
}

TEST(MarketWatchCsv, LinesSplitBackIntoTheirFields) {
    const struct {
        const char* line;
        Fields fields;
        int commas;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}, 2},
        {"a,,c\r\n", {"a", "", "c"}, 2},
        {"a,b,", {"a", "b"}, 2},  // an empty last field is not kept
        {",,", {"", ""}, 2},
        {"", {}, 0},
        {"\"x,y\",\"say \"\"hi\"\"\",z", {"x,y", "say \"hi\"", "z"}, 2},
        {"\"two\nlines\",b", {"two\nlines", "b"}, 1},
        {"\"two\r\nlines\",b\r\n", {"two\nlines", "b"}, 1},
        {"ab\"c,d", {"ab\"c", "d"}, 1},  // a quote inside a field is text
    };
    for (const auto& c : cases) {
        int commas = -1;
        EXPECT_EQ(mwcsv::SplitLine(c.line, &commas), c.fields) << c.line;
        EXPECT_EQ(commas, c.commas) << c.line;
    }
    // What the writer writes, the reader reads.
    const Fields odd{"N", "a,b", "q\"uote", "=SUM(1)", "line\nbreak", ""};
    const std::string line = mwcsv::WriteLine(odd);
    const mwcsv::ImportFile f = mwcsv::ReadImportText("Mkt,Instrument,Symbol,Expiry,E,F\n" + line);
    ASSERT_EQ(f.records.size(), 1u);
    EXPECT_EQ(f.records[0], (Fields{"N", "a,b", "q\"uote", "'=SUM(1)", "line\nbreak"}));
}

TEST(MarketWatchCsv, TheImportFileKeepsRecordsWithTheTitlesCommas) {
    const std::string text =
        "Mkt,Instrument,Symbol,Expiry,Strike\n"
        "N,FUTCUR,USDINR,26DEC2026,\n"
        "N,FUTCUR,EURINR,26DEC2026\n"      // one comma short: skipped
        ",,,,\n"                           // an empty row: blank
        "\n"                               // an empty line: blank
        "N,,,,\n"                          // one field of data: blank
        "N,FUTCUR,\"GBP,INR\",26DEC2026,\n"
        "N,FUTCUR,JPYINR,26DEC2026,";      // the last line without a line feed
    const mwcsv::ImportFile f = mwcsv::ReadImportText(text);
    EXPECT_EQ(f.status, mwcsv::ImportFile::kOk);
    EXPECT_EQ(f.titles, (Fields{"Mkt", "Instrument", "Symbol", "Expiry", "Strike"}));
    ASSERT_EQ(f.records.size(), 6u);
    EXPECT_EQ(f.records[0][2], "USDINR");
    EXPECT_EQ(f.records[4][2], "GBP,INR");
    EXPECT_EQ(f.records[5][2], "JPYINR");
    EXPECT_EQ(f.blanks, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.skipped, 1);
}

TEST(MarketWatchCsv, LimitsAndRefusals) {
    // Title lines without the four key titles.
    EXPECT_EQ(mwcsv::ReadImportText("Mkt,Instrument,Symbol\nN,A,B\n").status,
              mwcsv::ImportFile::kInsufficientTitles);
    EXPECT_EQ(mwcsv::ReadImportText("").status, mwcsv::ImportFile::kInsufficientTitles);
    EXPECT_EQ(mwcsv::ReadImportText("Expiry,Symbol,Foo,Instrument,Mkt\n").status, mwcsv::ImportFile::kNoRecords);
    // 600 records give 500.
    std::string many = "Mkt,Instrument,Symbol,Expiry\n";
    for (int i = 0; i < 600; ++i) many += "N,FUTCUR,S" + std::to_string(i) + ",26DEC2026\n";
    const mwcsv::ImportFile f = mwcsv::ReadImportText(many);
    ASSERT_EQ(f.records.size(), 500u);
    EXPECT_EQ(f.records.back()[2], "S499");
    // A line over 4,096 bytes is skipped, also with an open quote in it.
    const std::string longLine = "N,FUTCUR,\"" + std::string(5000, 'x') + ",26DEC2026\n";
    const mwcsv::ImportFile g =
        mwcsv::ReadImportText("Mkt,Instrument,Symbol,Expiry\n" + longLine + "N,FUTCUR,USDINR,26DEC2026\n");
    ASSERT_EQ(g.records.size(), 1u);
    EXPECT_EQ(g.records[0][2], "USDINR");
    EXPECT_EQ(g.skipped, 1);
}

TEST(MarketWatchCsv, RecordsAreReadByTitleAndCutToTheKeysWidths) {
    const Fields titles{"Strike", "Symbol", "Option Type", "Mkt", "Expiry", "Instrument", "CA", "Match Type"};
    const mwcsv::ImportRecord r = mwcsv::ReadRecord(
        titles, {"83.2500", "USDINRLONGNAME", "CEX", "N", "26DEC2026", "OPTCURXX", "3", "DIR"});
    EXPECT_EQ(r.type, 1);
    EXPECT_STREQ(r.key.instrument, "OPTCUR");
    EXPECT_STREQ(r.key.symbol, "USDINRLONG");
    EXPECT_STREQ(r.key.option_type, "CE");
    EXPECT_EQ(int32_t{r.key.strike}, 832500000);
    EXPECT_EQ(int32_t{r.key.expiry}, CUtility::ExpiryTextToExchTime("26DEC2026"));
    EXPECT_EQ(r.key.ca_level, 3);
    EXPECT_EQ(r.match, 2);
    EXPECT_EQ(r.assetName, "USDINRLONGNAME");
    // An empty instrument ends the reading: the fields after it stay empty.
    const mwcsv::ImportRecord cut = mwcsv::ReadRecord({"Mkt", "Instrument", "Symbol"}, {"S", "", "USDINR"});
    EXPECT_EQ(cut.type, 5);
    EXPECT_EQ(cut.symbol, "");
    // Unknown letters, bad dates and strikes give none.
    const mwcsv::ImportRecord bad =
        mwcsv::ReadRecord({"Mkt", "Instrument", "Symbol", "Expiry", "Strike", "CA"},
                          {"Z", "FUTCUR", "USDINR", "31FOO2026", "99999999999999999999", "-4"});
    EXPECT_EQ(bad.type, -1);
    EXPECT_EQ(int32_t{bad.key.expiry}, -1);
    EXPECT_EQ(int32_t{bad.key.strike}, 0);
    EXPECT_EQ(bad.key.ca_level, 0);
    EXPECT_EQ(bad.expiryText, "31FOO2026");
    EXPECT_EQ(mwcsv::BookLetterToType("T"), 6);
    EXPECT_EQ(mwcsv::BookLetterToType("C"), 7);
}

TEST(MarketWatchCsv, TheErrorLogEntryIsText) {
    CONTRACT_KEY key{};
    std::memcpy(key.instrument, "OPTCUR", 6);
    std::memcpy(key.symbol, "USDINR", 6);
    key.expiry = CUtility::ExpiryTextToExchTime("26DEC2026");
    key.strike = 832500000;
    std::memcpy(key.option_type, "CE", 2);
    EXPECT_EQ(mwcsv::ImportErrorEntry(-1, key),
              "OPTCUR,USDINR,,26DEC2026,CE,83.2500,"
              "\nSecurity does not exist.(Check if insufficient data to Import )\n");
    CONTRACT_KEY none{};
    none.expiry = -1;
    EXPECT_EQ(mwcsv::ImportErrorEntry(0, none), ",,,NULL,,,");
}

}  // namespace
