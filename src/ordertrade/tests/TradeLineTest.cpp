// The lines of the trade cancellation and modification messages that carry
// the request record (5441, 5442, 5561, 5446, 5447, 5566): the request line,
// the list of what a modification changes from the marks the request left,
// the lines the list moves on to, and the marks removed after use.
#include <gtest/gtest.h>

#include <string>

#include "HostBytes.h"

using namespace ottest;

namespace {

// The same number goes into each request at offset 72 and is the key under which the tests store
// and read the marks, so a request built with another number would find none.
constexpr int32_t kTrade = 501;

// A request of a trade of 10 USDINR futures at 72.5; `side` the requesting side.
HostBytes Request(int16_t code, char side = '1', int32_t newQuantity = 10) {
    HostBytes q(code, 0, 234);
    const int32_t time = 1234567;
    std::memcpy(&q.bytes[4], &time, 4);
    q.Text(44, "FUTCUR");
    q.Text(50, "USDINR    ");
    q.Be32(60, 1482883200);
    // With -1 as the strike the line shows neither a strike nor the "XX" set below; a test that
    // wants both overwrites offsets 64 and 68.
    q.Be32(64, -1);
    q.Text(68, "XX");
    q.Be32(72, kTrade);
    q.Be32(76, 10);
    // Prices carry seven implied decimals here: 725000000 is shown as 72.5000.
    q.Be32(80, 725000000);
    q.bytes[84] = '1';
    q.bytes[85] = 'O';
    // The default of 10 equals the traded quantity at offset 76, so a list mentions a quantity
    // change only when a test passes another value, such as 20.
    q.Be32(86, newQuantity);
    q.bytes[104] = uint8_t(side);
    q.bytes[105] = 'C';
    q.Text(106, "ACC1      ");
    q.Text(116, "ACC2      ");
    q.Text(126, "PART1       ");
    q.Text(138, "PART2       ");
    q.bytes[150] = 'U';
    q.bytes[151] = 'V';
    return q;
}

struct Lines {
    std::string l1, l2, l3, l4;
    int16_t count;
    std::string category;
};

// googletest builds a new fixture for each test, so each starts with its own helper and link.
class TradeLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        helper.SetLink(&link);
        helper.SetInstrumentType(4);
    }
    Lines Format(HostBytes& q) {
        // The record starts zeroed, so a line that no method wrote reads as "" and the count as 0;
        // the short request test relies on this.
        MSG_AREA_RECORD r{};
        HostMessage m = q.Message();
        switch (msgarea::HeaderCode(m)) {
            case 5561: helper.FormatTradeLine(m, &r, r.lines[0]); break;
            case 5442: helper.FormatTradeLine2(m, &r, r.lines[0]); break;
            case 5441: helper.FormatTradeLine3(m, &r, r.lines[0]); break;
            case 5447: helper.FormatTradeModText(m, &r, r.lines[0]); break;
            case 5566: helper.FormatTradeModText2(m, &r, r.lines[0]); break;
            case 5446: helper.FormatTradeModText3(m, &r, r.lines[0]); break;
            default: ADD_FAILURE() << "no operation"; break;
        }
        return {r.lines[0], r.lines[1], r.lines[2], r.lines[3], r.line_count, r.category};
    }
    // Declared before the helper that is given its address, so it is destroyed after the helper.
    DecimalsLink link;
    COTHostHelperFOImpl helper;
};

// Follows from the defaults of Request: padded names lose their spaces, and the two spaces after
// the date are where a strike would stand.
constexpr const char* kRequestLine = "FUTCUR USDINR 27DEC2026  N 10 at 72.5000 Trade 501 \t";

TEST_F(TradeLineTest, CancellationLines) {
    struct Case {
        int16_t code;
        std::string l1, l2;
    } cases[] = {
        {5561, std::string("Trade CXL :") + kRequestLine + "Trade Cancelled\t", "\t\tBUY "},
        {5442, std::string("Trade CXL :") + kRequestLine + "Trade Cancellation requested\t", "\t\tBUY "},
        {5441, std::string("Trade CXL :") + kRequestLine, "\t\tBUY Trade Cancellation requested\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        HostBytes q = Request(c.code);
        const Lines l = Format(q);
        EXPECT_EQ(l.l1, c.l1);
        EXPECT_EQ(l.l2, c.l2);
        EXPECT_EQ(l.count, 2);
        EXPECT_EQ(l.category, "TRD");
    }
}

TEST_F(TradeLineTest, RequestLineStrikeAndSide) {
    HostBytes option = Request(5561, '3');
    option.Be32(64, 720000000);
    option.Text(68, "CE");
    Lines l = Format(option);
    // The first 46 characters end just after "CE", so the check covers the strike, 720000000 shown
    // as 72.0000, and the option type, but not the rest of the line.
    EXPECT_EQ(l.l1.substr(0, 46), "Trade CXL :FUTCUR USDINR 27DEC2026  72.0000 CE");
    EXPECT_EQ(l.l2, "\t\tBUY/SELL ");
    // Side '9' is none of the known sides: the word is left out, but the tabs and the space after
    // it stay.
    HostBytes future = Request(5561, '9');
    l = Format(future);
    EXPECT_EQ(l.l1.find("XX"), std::string::npos);  // no strike: no option type either
    EXPECT_EQ(l.l2, "\t\t ");
    HostBytes sell = Request(5561, '2');
    EXPECT_EQ(Format(sell).l2, "\t\tSELL ");
}

TEST_F(TradeLineTest, ModificationOnLine2MovesToLine3) {
    helper.StoreTradeModMarks(kTrade, 0x0F);  // both accounts and both participants
    HostBytes q = Request(5446, '3', 20);
    const Lines l = Format(q);
    EXPECT_EQ(l.l1, std::string("Trade MOD : ") + kRequestLine);
    EXPECT_EQ(l.l2, "\t\tBUY/SELL Modification of Trade Qty to 20  Acc No to  ACC1 / ACC2   ");
    EXPECT_EQ(l.l3, "\t\tParticipant to  PART1 / PART2   REQUESTED \t");
    EXPECT_EQ(l.count, 3);
    uint8_t marks = 0;
    EXPECT_EQ(helper.GetTradeModMarks(kTrade, &marks), 0);  // removed after use

    // A second message of the same modification lists only the quantity.
    HostBytes again = Request(5446, '3', 20);
    const Lines next = Format(again);
    EXPECT_EQ(next.l2, "\t\tBUY/SELL Modification of Trade Qty to 20  REQUESTED \t");
    EXPECT_EQ(next.count, 2);
}

TEST_F(TradeLineTest, ModificationOnLine1WithEveryChange) {
    helper.StoreTradeModMarks(kTrade, 0xFF);
    HostBytes q = Request(5447, '3', 20);
    const Lines l = Format(q);
    EXPECT_EQ(l.l1, std::string("Trade MOD : ") + kRequestLine +
                        "Modification of Trade Qty to 20  Acc No to  ACC1 / ACC2   ");
    EXPECT_EQ(l.l2, "\t\tBUY/SELL \t\tParticipant to  PART1 / PART2   Position Flag to  O/C   ");
    EXPECT_EQ(l.l3, "\t\tCover/Uncover Flag to  U/V   REQUESTED \t");
    EXPECT_EQ(l.count, 3);
}

// Each case sets a single mark bit: the marked side shows its value and the other a dash. 0x01 and
// 0x02 are the two accounts, 0x08 the second participant, 0x10 the first position flag and 0x80
// the second cover flag.
TEST_F(TradeLineTest, OneSidedChanges) {
    struct Case {
        uint8_t marks;
        std::string list;
    } cases[] = {
        {0x01, "Acc No to ACC1 / -   "},
        {0x02, "Acc No to - / ACC2   "},
        {0x08, "Participant to  - / PART2   "},
        {0x10, "Position Flag to  O/-   "},
        {0x80, "Cover/Uncover Flag to -/V  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.marks));
        helper.StoreTradeModMarks(kTrade, c.marks);
        HostBytes q = Request(5446);
        EXPECT_EQ(Format(q).l2, "\t\tBUY Modification of " + c.list + "REQUESTED \t");
    }
}

TEST_F(TradeLineTest, ShortFormLists) {
    struct Case {
        uint8_t marks;
        int32_t newQuantity;
        std::string tail, l2;
    } cases[] = {
        {0x02, 10, " Acc No to /ACC2   \t", "\t\tBUY "},
        {0x01, 10, " Acc No to ACC1/  \t", "\t\tBUY "},
        {0x00, 20, " Trade qty modified to 20 \t", "\t\tBUY "},
        {0xFF, 20, " Trade qty modified to 20 Acc No to ACC1/ACC2   ",
         "\t\tBUY \t\tParticipant to  PART1/PART2  Position Flag to O/CCovered/Uncovered Flag to  U/V\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.marks));
        helper.StoreTradeModMarks(kTrade, c.marks);
        HostBytes q = Request(5566, '1', c.newQuantity);
        const Lines l = Format(q);
        EXPECT_EQ(l.l1, std::string("Trade MOD : ") + kRequestLine + c.tail);
        EXPECT_EQ(l.l2, c.l2);
        uint8_t marks = 0;
        EXPECT_EQ(helper.GetTradeModMarks(kTrade, &marks), 0);
    }
}

// At 100 bytes instead of the 234 of a full request, the message is refused before anything is
// written, even the "Trade MOD" heading.
TEST_F(TradeLineTest, ShortRequestWritesNothing) {
    HostBytes q(5446, 0, 100);
    const Lines l = Format(q);
    EXPECT_EQ(l.l1, "");
    EXPECT_EQ(l.count, 0);
}

}  // namespace
