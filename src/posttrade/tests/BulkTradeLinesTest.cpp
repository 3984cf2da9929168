// The bulk upload line engine: a table of lines per file kind with the error
// each gets (first error kept, columns cut and upper-cased), the lines of a
// file's bytes, the result columns and file name, and the golden bytes of a
// cancellation and of a buy-side and a sell-side modification request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "posttrade/BulkTradeLines.h"

namespace {

using namespace posttrade;

// The eight fields are trade number, instrument, symbol, expiry, strike, option type, side and
// user id. The modification table appends a ninth field to this line and the request tests build
// their golden bytes from it, so a change here also moves the 123, 12345 and 825000000 expected in
// Common.
constexpr const char* kGood = "123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345";

// The line carries no line end of its own. It is a std::string because one row holds a NUL byte
// and needs its length of 43 given; a plain literal would stop at "123,OPT".
struct LineCase {
    std::string line;
    int32_t error;
};

// Most rows spoil one field of a good line, so the expected code points at one check. Futures need
// strike -1 with type XX, while options refuse -1. A field's length is checked as soon as its
// comma is found: "1234567890,OPTCUR" fails on the trade number, but 10000 nines without a comma
// fail on the missing comma. An over-long user id is cut only when nothing follows it; a further
// comma or a CR turns the same 1234567 into an error.
const std::vector<LineCase> kCancelLines = {
    {kGood, kBulkLineGood},
    {"123 ,optcur,usdinr ,26jun2024,82.5 ,ce,1,12345", kBulkLineGood},  // trailing blanks and case
    {"123,optcur ,USDINR,26JUN2024,82.5,CE,1,12345", kErrInstrument},      // a blank past the column
    {"123,FUTCUR,USDINR,26JUN2024,-1,XX,2,12345", kBulkLineGood},
    {"123,FUTCUR,USDINR,26JUN2024,82.5,XX,2,12345", kErrStrike},
    {"123,FUTCUR,USDINR,26JUN2024,-1,CE,2,12345", kErrOptionType},
    {"123,FUTIDX,USDINR,26JUN2024,-1,XX,2,12345", kBulkLineGood},
    {"123,FUXCUR,USDINR,26JUN2024,-1,XX,2,12345", kBulkLineGood},  // futures by "FU", in check and request alike
    {"123,OPTCUR,USDINR,26JUN2024,-1,XX,2,12345", kErrStrike},
    {"0,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345", kErrTradeNumber},
    {"00000,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345", kErrTradeNumber},
    {"12A,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345", kErrTradeNumber},
    {"1234567890,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345", kErrTradeNumber},
    {",OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345", kErrTradeNumber},
    {"123,OPT1UR,USDINR,26JUN2024,82.5,CE,1,12345", kErrInstrument},
    {"123,OPTCURR,USDINR,26JUN2024,82.5,CE,1,12345", kErrInstrument},
    {"123,,USDINR,26JUN2024,82.5,CE,1,12345", kErrInstrument},
    {"123,OPTCUR,USD INR,26JUN2024,82.5,CE,1,12345", kErrSymbol},
    {"123,OPTCUR, USDINR,26JUN2024,82.5,CE,1,12345", kErrSymbol},
    {"123,OPTCUR,,26JUN2024,82.5,CE,1,12345", kErrSymbol},
    {"123,OPTCUR,USDINRUSDIN,26JUN2024,82.5,CE,1,12345", kErrSymbol},
    {"123,OPTCUR,USDINR,31FEB2024,82.5,CE,1,12345", kErrExpiry},
    {"123,OPTCUR,USDINR,26JUN1981,82.5,CE,1,12345", kErrExpiry},
    {"123,OPTCUR,USDINR,26JUN2048,82.5,CE,1,12345", kErrExpiry},
    {"123,OPTCUR,USDINR,26-JUN-24,82.5,CE,1,12345", kErrExpiry},
    {"123,OPTCUR,USDINR,26-JUN-2024,82.5,CE,1,12345", kErrExpiry},
    {"123,OPTCUR,USDINR,26JUN2024,82.55555,CE,1,12345", kErrStrike},
    {"123,OPTCUR,USDINR,26JUN2024,.,CE,1,12345", kErrStrike},
    {"123,OPTCUR,USDINR,26JUN2024,8.2.5,CE,1,12345", kErrStrike},
    {"123,OPTCUR,USDINR,26JUN2024,,CE,1,12345", kErrStrike},
    {"123,OPTCUR,USDINR,26JUN2024,1234567890.12,CE,1,12345", kErrStrike},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,C1,1,12345", kErrOptionType},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CEX,1,12345", kErrOptionType},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,01,12345", kErrSide},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,3,12345", kErrSide},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,,12345", kErrSide},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,0", kErrUserId},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,00000", kErrUserId},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,1234567", kBulkLineGood},  // cut to its first five
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,1234567,", kErrUserId},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,1234567,more", kErrUserId},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345,more", kBulkLineGood},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,1234567\rxx", kErrUserId},  // a CR ends the last field
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,", kErrUserId},
    {"", kErrCommaMissing},
    {"123,OPTCUR", kErrCommaMissing},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1", kErrCommaMissing},
    {"0,OPT1UR,USD INR,26JUN2024,82.5,CE,3,0", kErrTradeNumber},  // the first error only
    {"1234567890,OPTCUR", kErrTradeNumber},  // a field too long before the missing comma
    {"123,OPTCURRENCY,USDINR,26JUN2024,82.5,CE,01,12345", kErrInstrument},
    {std::string("123,OPT\0UR,USDINR,26JUN2024,82.5,CE,1,12345", 43), kErrInstrument},
    {"123,OPT\xC3\xA9R,USDINR,26JUN2024,82.5,CE,1,12345", kErrInstrument},
    {std::string(10000, '9'), kErrCommaMissing},
    {std::string(10000, ','), kErrTradeNumber},
};

// The record is a new one for each row and the line end and result are checked after refusals too,
// so the cut has to fill them whatever it returns. The message shows 80 characters because two
// rows are 10000 long.
TEST(BulkCancelLine, EachLineGetsItsFirstError) {
    for (const LineCase& c : kCancelLines) {
        OFFLN_TRADE_CXL_REC r;
        EXPECT_EQ(CutCancelLine(c.line, r), c.error) << c.line.substr(0, 80);
        EXPECT_EQ(std::string(r.line_end, 2), "\r\n");
        for (char b : r.result) EXPECT_EQ(b, '\0');
    }
}

TEST(BulkCancelLine, ColumnsAreBlankFilledUpperCasedAndCut) {
    OFFLN_TRADE_CXL_REC r;
    ASSERT_EQ(CutCancelLine("123,optcur,usdinr,26jun2024,82.5,ce,1,1234567", r), kBulkLineGood);
    // The columns are 9, 6, 10, 9, 12, 2, 2 and 5 wide, 55 in all, and eight commas make it 63.
    // They hold no terminator, so each comparison passes its length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r), 63),
              "123      ,OPTCUR,USDINR    ,26JUN2024,82.5        ,CE,1 ,12345,");
    // An over-long field keeps the column's width of it as given.
    ASSERT_EQ(CutCancelLine("123,optcurrency,usdinr,26jun2024,82.5,ce,01,12345", r), kErrInstrument);
    // The accepted line above came out in upper case; this refused one stays in lower case, so the
    // columns of a refused line cannot be taken as normalised.
    EXPECT_EQ(std::string(r.instrument, 6), "optcur");
    // The side column is two wide but takes one character: "01" leaves "0" and a blank, not "01".
    EXPECT_EQ(std::string(r.side, 2), "0 ");
    // Missing fields are blank columns with their commas.
    ASSERT_EQ(CutCancelLine("", r), kErrCommaMissing);
    // The commas keep their offsets even for an empty line, so a refused record still has the full
    // layout.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r), 63),
              "         ,      ,          ,         ,            ,  ,  ,     ,");
}

// The account is everything after the eighth comma, further commas included, and may be ten
// characters long: "ABCDEFGH,X" just fits. Since a comma now follows the user id, 1234567 is
// refused here although a cancellation line ending in it is accepted.
const std::vector<LineCase> kModifyLines = {
    {std::string(kGood) + ",acc01", kBulkLineGood},
    {kGood, kErrCommaMissing},  // only eight fields
    {std::string(kGood) + ",", kErrNewAccount},
    {std::string(kGood) + ",ABCDEFGHIJ", kBulkLineGood},
    {std::string(kGood) + ",ABCDEFGHIJK", kErrNewAccount},
    {std::string(kGood) + ",ABCDEFGH,X", kBulkLineGood},    // the rest is ten characters
    {std::string(kGood) + ",ABCDEFGH,XYZ", kErrNewAccount},  // twelve
    {std::string(kGood) + ",AC-01", kErrNewAccount},
    {std::string(kGood) + ",AC 01", kErrNewAccount},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,3,12345,ACC01", kErrSide},
    {"123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,1234567,ACC01", kErrUserId},
    {"", kErrCommaMissing},
};

TEST(BulkModifyLine, EachLineGetsItsFirstError) {
    for (const LineCase& c : kModifyLines) {
        OFFLN_TRADE_MOD_REC r;
        EXPECT_EQ(CutModifyLine(c.line, r), c.error) << c.line;
        EXPECT_EQ(r.comma_73, ',');
        EXPECT_EQ(std::string(r.line_end, 2), "\r\n");
    }
    // The column stays blank-filled to ten while RecordAccount returns the text without the
    // blanks. RecordSide gives the number 1, whereas the request carries the character '1'.
    OFFLN_TRADE_MOD_REC r;
    ASSERT_EQ(CutModifyLine(std::string(kGood) + ",acc01", r), kBulkLineGood);
    EXPECT_EQ(std::string(r.account, 10), "ACC01     ");
    EXPECT_EQ(RecordAccount(r), "ACC01");
    EXPECT_EQ(RecordSide(r), 1);
}

TEST(BulkUploadFile, LinesResultsAndResultName) {
    using V = std::vector<std::string_view>;
    // A newline ends a line and does not open another: "a\n\nb\n" is three lines, "\n" is one
    // empty line and no bytes give no line. A CR before the newline is dropped.
    EXPECT_EQ(SplitUploadLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitUploadLines("a\n\nb\n"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitUploadLines("\n"), (V{""}));
    EXPECT_TRUE(SplitUploadLines("").empty());

    // The texts fill all ten bytes and leave no room for a terminator. The same buffer is reused
    // on purpose of the checks below: a shorter text has to blank out what the longer one before
    // it left.
    char result[10];
    SetErrorResult(result, kErrCommaMissing);
    EXPECT_EQ(std::string(result, 10), "ERR #27008");
    SetSentResult(result);
    EXPECT_EQ(std::string(result, 10), " S        ");
    SetNotSentResult(result);
    EXPECT_EQ(std::string(result, 10), "NOT SENT  ");

    EXPECT_EQ(UploadResultPath("L:\\user\\trades.csv"), "L:\\user\\trades.out");
    // The dot belongs to the folder, so it must not be taken for the start of an extension; the
    // file name gets .out appended.
    EXPECT_EQ(UploadResultPath("L:\\a.b\\trades"), "L:\\a.b\\trades.out");
    EXPECT_EQ(UploadResultPath("trades"), "trades.out");
}

// The expected request, byte by byte at the layout's offsets.
struct Bytes {
    // Every byte not set by a test is expected to be zero, so a stray write anywhere in the
    // request fails the comparison. The size has to equal that of TRADE_MOD_REQUEST, which Sent
    // copies whole.
    std::vector<uint8_t> b = std::vector<uint8_t>(234, 0);
    // Copies the characters without a terminator and without a range check; the caller keeps the
    // text inside the 234 bytes.
    Bytes& Text(size_t at, const std::string& s) {
        std::memcpy(&b[at], s.data(), s.size());
        return *this;
    }
    Bytes& Blanks(size_t at, size_t n) {
        std::memset(&b[at], ' ', n);
        return *this;
    }
    // Highest byte first: 825000000 is 0x312C8040 and is stored as 31 2C 80 40.
    Bytes& Be32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
        return *this;
    }
    // Lowest byte first, unlike the body's numbers: 5440 is 0x1540 and is stored as 40 15.
    Bytes& Native16(size_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
        return *this;
    }
};

// Seconds from 1 January 1980: 16248 days of 86400 seconds plus 52200 seconds, which is 14:30.
constexpr uint32_t kExpiry = 1403879400;  // 26 Jun 2024, 14:30

Bytes Common(uint16_t code, uint8_t side) {
    Bytes e;
    e.Text(8, "BT").Native16(10, code).Native16(38, 234);
    e.Text(44, "OPTCUR").Text(50, "USDINR    ").Be32(60, kExpiry).Be32(64, 825000000).Text(68, "CE");
    e.Be32(72, 123).Be32(100, 12345);
    e.b[104] = side;
    return e;
}

std::vector<uint8_t> Sent(const TRADE_MOD_REQUEST& q) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&q);
    return std::vector<uint8_t>(p, p + sizeof q);
}

TEST(BulkTradeRequest, CancellationBytes) {
    OFFLN_TRADE_CXL_REC r;
    ASSERT_EQ(CutCancelLine(kGood, r), kBulkLineGood);
    TRADE_MOD_REQUEST q;
    BuildCancelRequest(r, q);
    Bytes e = Common(5440, '1');
    e.Blanks(90, 10).Blanks(106, 44);
    EXPECT_EQ(Sent(q), e.b);

    ASSERT_EQ(CutCancelLine("9,FUTCUR,USDINR,26JUN2024,-1,XX,2,7", r), kBulkLineGood);
    // The request still holds the option's bytes, so anything the builder fails to overwrite shows
    // up in the comparison.
    BuildCancelRequest(r, q);
    Bytes f;
    f.Text(8, "BT").Native16(10, 5440).Native16(38, 234);
    // A future's strike of -1 goes out as -1 itself, all bits set, and is not scaled.
    f.Text(44, "FUTCUR").Text(50, "USDINR    ").Be32(60, kExpiry).Be32(64, 0xFFFFFFFF).Text(68, "XX");
    f.Be32(72, 9).Be32(100, 7).Blanks(90, 10).Blanks(106, 44);
    f.b[104] = '2';
    EXPECT_EQ(Sent(q), f.b);
}

TEST(BulkTradeRequest, ModificationBytesOfEachSide) {
    MOD_CLIENT_FIELDS client{"DEM01", "PART01", "ABCDE1234F"};
    OFFLN_TRADE_MOD_REC r;
    TRADE_MOD_REQUEST q;

    ASSERT_EQ(CutModifyLine(std::string(kGood) + ",ACC01", r), kBulkLineGood);
    BuildModifyRequest(r, client, q);
    // The buy side's values go to the first of each pair of slots. The unused account, participant
    // and PAN slots are blanks, but the unused member slot at 95 stays zero, where a cancellation
    // has blanks.
    Bytes buy = Common(5445, '1');
    buy.Text(90, "DEM01").Text(106, "ACC01     ").Blanks(116, 10).Text(126, "PART01      ").Blanks(138, 12);
    buy.Text(154, "ABCDE1234F").Blanks(164, 10);
    EXPECT_EQ(Sent(q), buy.b);

    ASSERT_EQ(CutModifyLine("123,OPTCUR,USDINR,26JUN2024,82.5,CE,2,12345,ACC02", r), kBulkLineGood);
    client.pan = "PAN_EXEMPT";
    BuildModifyRequest(r, client, q);
    Bytes sell = Common(5445, '2');
    // The sell side uses the second slots, 95, 116, 138 and 164. The request was last filled for a
    // buy, so the zeros expected at 90 to 94 also check that the old member id is gone.
    sell.Text(95, "DEM01").Blanks(106, 10).Text(116, "ACC02     ").Blanks(126, 12).Text(138, "PART01      ");
    sell.Blanks(154, 10).Text(164, "PAN_EXEMPT");
    EXPECT_EQ(Sent(q), sell.b);
}

}  // namespace
