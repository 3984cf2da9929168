/*
 * Writes small position files, runs CUploadNp on them and checks both results: the records stored
 * in the database and the result codes written back into the file. SetUp maps drive Q to the test
 * directory and stores the one instrument and contract that the lines refer to. Line builds a
 * full-width line, Write and Read move the whole file, and Result cuts out the code of one line.
 * Lines of the wrong length have their own tests, since their code goes to another place.
 */
#include <fstream>
#include <iterator>
#include <sstream>

#include "FamilyTestDb.h"
#include "localdb/upload/CUploadNp.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"

using namespace familytest;

namespace {

// One 117-character line of the position file (without its CR LF).
std::string Line(const char* acc, const char* inst, const char* sym, const char* expiry, const char* strike,
                 const char* opt, const char* q1, const char* q2, const char* price) {
    // The widths add up to 106 and the 11 commas make 117. A width is a minimum, so text longer
    // than its column would push the later columns out of place.
    char buf[200];
    std::snprintf(buf, sizeof buf, "%-10s,%-6s,%-10s,%-10s,%-11s,%-2s,%-9s,%-9s,%-9s,%-9s,%-11s,%-10s", acc, inst,
                  sym, expiry, strike, opt, q1, q2, "0", "0", price, "");
    return buf;
}

class NetPosUploadTest : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // Upload is given Q:\pos.txt while Write and Read use root_ directly; the map makes both
        // the same file.
        platform::SetDriveMap({{'Q', root_}});
        services_.brokerCD = "99999";
        ldb_instrument_info i{};
        i.instrument_id = 500;
        Put(i.instrument_name, "FUTCUR");
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
        ldb_security_info s{};
        s.token = 3001;
        Put(s.instrument_name, "FUTCUR");
        Put(s.symbol, "USDINR");
        Put(s.series, "XX");
        // Converted from the same text that the lines carry, so that the expiry in a line finds
        // this contract.
        s.expiry_date = CUtility::ExpiryTextToExchTime("29DEC2026");
        // A futures contract has strike -1 and option type XX, whatever a line holds in those two
        // columns.
        s.strike_price = -1;
        Put(s.option_type, "XX");
        s.ca_level = 0;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
    }
    void TearDown() override {
        // The drive map is not part of the fixture object, so it has to be reset here or it would
        // outlast the test.
        platform::ResetDriveMap();
        FamilyTest::TearDown();
    }
    void Write(const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before Upload opens the file. Binary mode keeps CR LF as written, which the offsets
        // depend on.
        std::ofstream(root_ + "/pos.txt", std::ios::binary) << content;
    }
    std::string Read() {
        std::ifstream in(root_ + "/pos.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The result column of the n-th full line.
    std::string Result(const std::string& file, int n) { return file.substr(size_t(n) * 119 + 107, 10); }
};

TEST_F(NetPosUploadTest, GoodLinesAreStoredAndRejectedOnesCarryTheirCodes) {
    const std::string good = Line("C1", "FUTCUR", "USDINR", "29DEC2026", "12345", "CE", "10", "5", "83.2500");
    // The account starts with the broker code set in SetUp and is refused with 532, as the blank
    // account is.
    const std::string broker = Line("99999X", "FUTCUR", "USDINR", "29DEC2026", "", "", "10", "0", "1");
    const std::string noInst = Line("C2", "NOSUCH", "USDINR", "29DEC2026", "", "", "10", "0", "1");
    const std::string zeroQty = Line("C3", "FUTCUR", "USDINR", "29DEC2026", "", "", "0", "x", "1");
    // The number 12 is valid, but the blanks before it make the quantity unacceptable.
    const std::string rightAligned = Line("C4", "FUTCUR", "USDINR", "29DEC2026", "", "", "       12", "0", "1");
    // Zero written with a decimal point is refused with 18017, while eleven plain zeros in the
    // next line pass and are stored as 0.0.
    const std::string zeroPrice = Line("C5", "FUTCUR", "USDINR", "29DEC2026", "", "", "1", "0", "0000000.000");
    const std::string elevenZeros = Line("C6", "FUTCUR", "USDINR", "29DEC2026", "", "", "1", "0", "00000000000");
    const std::string badPrice = Line("C7", "FUTCUR", "USDINR", "29DEC2026", "", "", "1", "0", "8x");
    const std::string blankAcc = Line("", "FUTCUR", "USDINR", "29DEC2026", "", "", "1", "0", "1");
    ASSERT_EQ(good.size(), 117u);
    std::string file;
    for (const std::string* l : {&good, &broker, &noInst, &zeroQty, &rightAligned, &zeroPrice, &elevenZeros,
                                 &badPrice, &blankAcc})
        file += *l + "\r\n";
    Write(file);

    CUploadNp up(db_);
    // The result is the number of rejected lines: of the nine, only C1 and C6 are accepted.
    EXPECT_EQ(up.Upload("Q:\\pos.txt"), 7);
    const std::string after = Read();
    // Codes overwrite the blanks of the result column, so the file keeps its length.
    ASSERT_EQ(after.size(), file.size());
    EXPECT_EQ(Result(after, 0), std::string(10, ' '));
    EXPECT_EQ(Result(after, 1), "532       ");
    EXPECT_EQ(Result(after, 2), "513       ");
    EXPECT_EQ(Result(after, 3), "18011     ");
    EXPECT_EQ(Result(after, 4), "18011     ");
    EXPECT_EQ(Result(after, 5), "18017     ");
    EXPECT_EQ(Result(after, 6), std::string(10, ' '));
    EXPECT_EQ(Result(after, 7), "513       ");
    EXPECT_EQ(Result(after, 8), "532       ");
    EXPECT_EQ(up.GetErrorText(), "Invalid Account No");

    ldb_opnp_info r{};
    ASSERT_EQ(db_.GetOpNpInfo(3001, "C1", r, 1), 0);  // a futures line matches strike -1 and "XX"
    EXPECT_EQ(r.bought_to_open, 10);
    EXPECT_EQ(r.bought_to_close, 5);
    EXPECT_DOUBLE_EQ(r.market_price, 83.25);
    ASSERT_EQ(db_.GetOpNpInfo(3001, "C6", r, 1), 0);
    EXPECT_DOUBLE_EQ(r.market_price, 0.0);

    // The same corrected file again: one record per token and account.
    CUploadNp again(db_);
    EXPECT_EQ(again.Upload("Q:\\pos.txt"), 7);
    // C1 and C6 are replaced, not added again, so the second run leaves two records.
    EXPECT_EQ(All<ldb_opnp_info>(1, REC_USR_OPNP).size(), 2u);
}

// Prices and quantities are judged on what would be stored: a price that is
// empty or right-aligned, and a quantity with anything after its first blank,
// are refused; trailing blanks are only padding.
TEST_F(NetPosUploadTest, FieldsAreJudgedOnTheTextThatIsStored) {
    // E4 and E6 start with a good number and are still refused for what follows the blank. E7
    // differs from a plain 7 and 83.25 only by padding, and is the one line stored.
    const struct {
        const char* account;
        const char* q1;
        const char* q2;
        const char* price;
        const char* result;
    } cases[] = {
        {"E1", "10", "0", "", "513       "},
        {"E2", "10", "0", "      83.25", "513       "},
        {"E3", "0 5", "0", "1", "18011     "},
        {"E4", "5 5", "0", "1", "18011     "},
        {"E5", "0", "     7", "1", "18011     "},
        {"E6", "7", "0", "8 3", "513       "},
        {"E7", "7   ", "0", "83.25  ", "          "},
    };
    std::string file;
    for (const auto& c : cases)
        file += Line(c.account, "FUTCUR", "USDINR", "29DEC2026", "", "", c.q1, c.q2, c.price) + "\r\n";
    Write(file);
    CUploadNp up(db_);
    EXPECT_EQ(up.Upload("Q:\\pos.txt"), 6);
    const std::string after = Read();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Result(after, int(i)), cases[i].result) << cases[i].account;
    ldb_opnp_info r{};
    ASSERT_EQ(db_.GetOpNpInfo(3001, "E7", r, 1), 0);
    EXPECT_EQ(r.bought_to_open, 7);
    EXPECT_DOUBLE_EQ(r.market_price, 83.25);
    EXPECT_EQ(All<ldb_opnp_info>(1, REC_USR_OPNP).size(), 1u);
}

TEST_F(NetPosUploadTest, ALastLineWithoutLineFeedIsRejectedWithinItself) {
    const std::string good = Line("C1", "FUTCUR", "USDINR", "29DEC2026", "", "", "10", "0", "1");
    const std::string last = good.substr(0, 60);  // cut short, no CR LF
    Write(good + "\r\n" + last);
    CUploadNp up(db_);
    EXPECT_EQ(up.Upload("Q:\\pos.txt"), 1);
    const std::string after = Read();
    ASSERT_EQ(after.size(), 119u + 60u);  // nothing written past the end of the file
    // With no room for the result column, the code and its comma replace the last four characters
    // of the line: 60 - 4 = 56.
    EXPECT_EQ(after.substr(119 + 56), ",548");
    EXPECT_EQ(up.GetErrorCode(), 548);
}

TEST_F(NetPosUploadTest, AShortLineInTheMiddleGetsItsCodeAtItsOwnEnd) {
    const std::string good = Line("C1", "FUTCUR", "USDINR", "29DEC2026", "", "", "10", "0", "1");
    const std::string shortLine = "C2,SHORT,LINE";
    Write(shortLine + "\r\n" + good + "\r\n");
    CUploadNp up(db_);
    EXPECT_EQ(up.Upload("Q:\\pos.txt"), 1);
    const std::string after = Read();
    // The line has 13 characters, so ",548" goes over the last four, LINE, and the CR LF stays in
    // place.
    EXPECT_EQ(after.substr(0, shortLine.size() + 2), "C2,SHORT,,548\r\n");
    ldb_opnp_info r{};
    // The full line after the short one is still read from its own start and stored.
    EXPECT_EQ(db_.GetOpNpInfo(3001, "C1", r, 1), 0);
}

TEST_F(NetPosUploadTest, ALongLineIsRejectedAndTheNextLineReadFromItsStart) {
    const std::string good = Line("C1", "FUTCUR", "USDINR", "29DEC2026", "", "", "10", "0", "1");
    const std::string longLine = good + "EXTRA";
    Write(longLine + "\r\n" + good + "\r\n");
    CUploadNp up(db_);
    EXPECT_EQ(up.Upload("Q:\\pos.txt"), 1);
    const std::string after = Read();
    // The line has 117 + 5 = 122 characters. The code takes offsets 118 to 121, so EXTRA becomes
    // E,548.
    EXPECT_EQ(after.substr(longLine.size() - 4, 6), ",548\r\n");
    EXPECT_EQ(after.substr(longLine.size() + 2), good + "\r\n");  // the good line untouched
    ldb_opnp_info r{};
    EXPECT_EQ(db_.GetOpNpInfo(3001, "C1", r, 1), 0);
}

TEST_F(NetPosUploadTest, AFileThatCannotBeOpenedCountsMinusOne) {
    CUploadNp up(db_);
    // -1 tells a file that could not be opened from one with no rejected lines. The error text
    // names the path as it was passed, not as the drive map resolves it.
    EXPECT_EQ(up.Upload("Q:\\missing.txt"), -1);
    EXPECT_EQ(up.GetErrorCount(), -1);
    EXPECT_EQ(up.GetErrorText(), "Could not open file Q:\\missing.txt");
}

}  // namespace
