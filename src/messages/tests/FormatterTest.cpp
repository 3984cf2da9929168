/*
 * Sends built host messages through the formatter and checks what comes out: the flags (7 for a
 * message to show, 0 for none), the record's lines and category, and the effects on the session,
 * the database, the helper and the print thread. A test usually fills a Msg at fixed byte offsets,
 * passes it to Format and compares the result with Head plus the expected text. The recorded
 * helper calls, database calls, slips and sounds pile up during a test, so loops clear what they
 * compare, and some later checks count on earlier entries still being there. The last test covers
 * the message line ring on its own.
 */
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "FormatterFixture.h"
#include "common/TransactionCodes.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageLineRing.h"
#include "platform/display/Sound.h"

using namespace fmttest;

namespace {

TEST_F(FormatterTest, TheTableHoldsEveryRowOnceAndDispatchesByCode) {
    ASSERT_EQ(fmt_->GetRowCount(), CMessage::kHandlerRows);
    std::set<int16_t> codes;
    // insert reports false in second for a code already in the set, so a repeated row fails here
    // with its index.
    for (int i = 0; i < fmt_->GetRowCount(); ++i) EXPECT_TRUE(codes.insert(fmt_->GetRow(i).code).second) << i;
    EXPECT_EQ(fmt_->GetRow(0).code, 6531);
    EXPECT_EQ(fmt_->GetRow(CMessage::kBaseRows - 1).code, 29024);
    EXPECT_EQ(fmt_->GetRow(CMessage::kBaseRows).code, 6522);

    Msg unknown(2002, 400);
    const Result u = Format(unknown);
    EXPECT_EQ(u.flags, 0);
    // The line count is 1 although nothing is to be shown, so it is the flags, not line_count,
    // that tell whether a message is displayed.
    EXPECT_EQ(u.record.line_count, 1);
    EXPECT_TRUE(helper_.calls.empty());
}

TEST_F(FormatterTest, AMessageTooShortForItsFieldsIsDropped) {
    Msg order(2001, 200);  // an order confirmation carries 316 bytes
    const Result r = Format(order);
    EXPECT_EQ(r.flags, 0);
    EXPECT_TRUE(helper_.calls.empty());
    EXPECT_TRUE(print_.Slips().empty());
}

// Every code the formatter handles is refused one byte short of what its
// handling reads (its slip or its helper's record), with a log entry, and
// handled at that length. Each message is exactly what arrived: under the
// address sanitizer a read past it is out of bounds.
class FormatterLengthTest : public FormatterTest {
protected:
    void SetUp() override {
        FormatterTest::SetUp();
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        ASSERT_EQ(chdir(cwd_.path.c_str()), 0);  // the application log is ".\\appln.log"
    }
    void TearDown() override {
        // Leaves the temporary folder before cwd_ is destroyed and gives later tests in the
        // process their old working directory back.
        EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
        FormatterTest::TearDown();
    }
    // Reads the whole log again on each call; a log that does not exist yet reads as empty and
    // gives false. The log is not cleared between codes, so the text searched for has to carry
    // both code and length.
    bool Logged(const std::string& text) {
        std::ifstream in(cwd_.path + "/appln.log", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return log.find(text) != std::string::npos;
    }
    testsupport::TempFolder cwd_{"fmtlog"};
    std::string savedCwd_;
};

TEST_F(FormatterLengthTest, EachCodeOneByteShortIsDropped) {
    // Handled without a line of their own, or without one for an all-zero
    // body (no market, no addressee).
    const std::set<int16_t> kNoLine = {TC_ORDER_RECORD_UPDATE, TC_SECURITY_ELIGIBILITY, TC_MARKET_OPEN_MSG,
                                       TC_MARKET_OPEN,         TC_MARKET_CLOSE,         TC_MARKET_POST_CLOSE,
                                       TC_MARKET_PRE_OPEN,     TC_MARKET_STATUS_6571,   TC_POST_CLOSE_ORDERS,
                                       TC_GENERAL_MESSAGE,     TC_GENERAL_MESSAGE_2,    TC_BCAST_AUCTION_STATUS};
    size_t checked = 0;
    for (const HOST_CODE_LENGTH& row : kHostCodeLengths) {
        if (row.message == 0) continue;  // read only as a reply
        const int16_t code = row.code;
        const size_t length = row.message;
        SCOPED_TRACE(code);
        helper_.calls.clear();
        print_.Clear();
        // One byte below the catalogue length. For a code of length 316 the log must then hold "of
        // 315 bytes is too short; dropped", with no helper call and no slip.
        Msg shortOne(code, length - 1);
        const Result r = Format(shortOne);
        EXPECT_EQ(r.flags, 0);
        EXPECT_TRUE(helper_.calls.empty());
        EXPECT_TRUE(print_.Slips().empty());
        EXPECT_TRUE(Logged("Host message " + std::to_string(code) + " of " + std::to_string(length - 1) +
                           " bytes is too short; dropped"));
        Msg whole(code, length);
        const Result w = Format(whole);
        if (!kNoLine.count(code)) {
            EXPECT_NE(w.flags, 0);
        }
        // The text stops after "bytes", so an entry of another wording about the full length would
        // fail too. The entry for the short message does not match, as its length is one less.
        EXPECT_FALSE(Logged("Host message " + std::to_string(code) + " of " + std::to_string(length) + " bytes"));
        ++checked;
    }
    // Without this the test would pass on an empty catalogue, the loop having checked nothing.
    EXPECT_GT(checked, 100u);
}

// The catalogue holds each code once and a length for every code the
// formatter has a row for: none falls back to the header alone.
TEST_F(FormatterTest, EveryHandledCodeHasItsLengthInTheCatalogue) {
    std::set<int16_t> codes;
    for (const HOST_CODE_LENGTH& row : kHostCodeLengths) {
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        EXPECT_TRUE(row.message == 0 || row.message >= kHostHeaderLength) << row.code;
    }
    for (int i = 0; i < fmt_->GetRowCount(); ++i) {
        const int16_t code = fmt_->GetRow(i).code;
        EXPECT_NE(HostCodeLengthOf(code).message, 0) << code;
    }
    // The exercise replies, once read past what arrived, and the collateral message.
    for (int16_t code : {TC_EXPL_ENTRY_REPLY, TC_EXPL_MODIFY_REPLY, TC_EXPL_CANCEL_REPLY})
        EXPECT_EQ(MessageLengthOf(code), size_t(kExPlSlipLength)) << code;
    EXPECT_EQ(MessageLengthOf(TC_COLLATERAL_MSG), 66u);
}

// One message and what it must cause. The fake helper writes nothing into the record, so lines is
// the count set by the formatter itself, before any that a real helper would add.
struct FamilyCase {
    int16_t code;
    size_t length;
    size_t bookAt;  // 0: none
    int book;       // value written at bookAt (16-bit) or the character
    bool bookIsChar;
    const char* call;  // "" for none
    const char* slip;  // "" for none
    int lines;
};

// Rows with the same code differ in the book, which picks the handling: a 2073 of book 7 goes to
// the auction operation, one of book 1 to the ordinary one, and both print. A 2042 of book 7 does
// neither. In a 2282 the book is a character, and '1' prints where '7' does not. A 4510 shares the
// operation of 4509.
const FamilyCase kFamilies[] = {
    {2073, 316, 116, 7, false, "OnAuctionOrderMsg2073", "2027:316", 2},
    {2073, 316, 116, 1, false, "OnOrderMsg2073", "2027:316", 2},
    {2042, 316, 116, 7, false, "", "", 2},
    {2042, 316, 116, 1, false, "OnOrderMsg2042", "2027:316", 2},
    {2001, 316, 116, 1, false, "OnOrderEntryConfirm", "", 2},
    {2003, 316, 116, 1, false, "", "", 2},
    {2231, 316, 116, 7, false, "OnAuctionOrderMsg2231", "2027:316", 2},
    {2282, 296, 166, '7', true, "OnAuctionTradeMsg2282", "", 0},
    {2282, 296, 166, '1', true, "OnTradeMsg2282", "2029:296", 0},
    {5446, 100, 84, '4', true, "FormatAuctionTradeModText", "", 0},
    {5446, 100, 84, '7', true, "FormatTradeModText3", "", 0},
    {2170, 100, 0, 0, false, "FormatRejectLine", "", 2},
    {2076, 100, 0, 0, false, "OnOrderMsg2076", "", 0},
    {2133, 480, 0, 0, false, "OnOrderConfirmUnsolicited tables 2133", "2030:480", 0},
    {2101, 480, 0, 0, false, "OnOrderConfirmUnsolicited 2101", "", 0},
    {4508, 296, 0, 0, false, "OnMsg4508", "2029:296", 0},
    {4510, 296, 0, 0, false, "OnMsg4509", "2029:296", 0},
};

TEST_F(FormatterTest, OrderAndTradeConfirmationsGoToTheHelperByCodeAndBook) {
    for (const auto& c : kFamilies) {
        helper_.calls.clear();
        print_.Clear();
        Msg m(c.code, c.length);
        if (c.bookAt) c.bookIsChar ? (void)m.Byte(c.bookAt, uint8_t(c.book)) : (void)m.Be16(c.bookAt, c.book);
        const Result r = Format(m);
        EXPECT_EQ(r.flags, 7) << c.code;
        EXPECT_EQ(r.record.line_count, c.lines) << c.code;
        EXPECT_EQ(std::string(r.record.lines[0]), Head()) << c.code;
        EXPECT_EQ(helper_.calls, std::string(c.call).empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{c.call})
            << c.code << " book " << c.book;
        EXPECT_EQ(print_.Slips(), std::string(c.slip).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.slip})
            << c.code;
        // The helper reads the record as the host sent it: the book stays big-endian.
        if (c.bookAt && !c.bookIsChar) {
            // Book 7 must still be 00 07 after formatting. Swapped in place to PC order it would
            // read here as 0x0700, that is 1792.
            EXPECT_EQ(m.Bytes()[c.bookAt] << 8 | m.Bytes()[c.bookAt + 1], c.book) << c.code;
        }
    }
}

TEST_F(FormatterTest, A2222TheHelperDoesNotShowDisappearsButPrints) {
    Msg m(2222, 296);
    helper_.storeTradeResult = 0;
    EXPECT_EQ(Format(m).flags, 0);
    // The slip is printed whatever StoreTrade answers; its 0 takes away the display alone.
    EXPECT_EQ(print_.Slips(), std::vector<std::string>{"2029:296"});
    helper_.storeTradeResult = 1;
    Msg auction(2222, 296);
    // Book '7' sends the trade to StoreAuctionTrade, which returns nothing, so no answer of the
    // helper can hide it.
    auction.Byte(166, '7');
    EXPECT_EQ(Format(auction).flags, 7);
    EXPECT_EQ(helper_.calls.back(), "StoreAuctionTrade");
}

TEST_F(FormatterTest, ATriggeredOrderLine) {
    Msg m(2212, 162);
    m.BeDouble(40, 1234567.0).Text(48, "AB123").Text(64, "FUTCUR").Be16(68, 1).Byte(90, 0x10);
    // The twelve characters hold two fields side by side: FUTCUR at 136 becomes the instrument
    // name and USDINR at 142 the symbol. The -1 at 156 reaches the record as its price, and the XX
    // at 160 must not show in the line.
    m.Text(136, "FUTCURUSDINR").Be32(152, 0).Be32(156, -1).Text(160, "XX");
    const Result r = Format(m);
    EXPECT_EQ(r.flags, 7);
    EXPECT_STREQ(r.record.category, "ORD");
    EXPECT_STREQ(r.record.symbol, "USDINR");
    EXPECT_STREQ(r.record.instrument_name, "FUTCUR");
    EXPECT_STREQ(r.record.member_id, "AB123");
    EXPECT_EQ(r.record.price, -1);
    const std::string line = r.record.lines[0];
    EXPECT_EQ(line.rfind(Head() + "ORDER 1234567  ", 0), 0u) << line;
    EXPECT_NE(line.find("FUTCUR USDINR"), std::string::npos) << line;
    EXPECT_EQ(line.find("XX"), std::string::npos) << line;
    // Checks that the line ends with this text: the text is 18 characters long, so its last
    // occurrence must start 18 before the end.
    EXPECT_EQ(line.size() - line.rfind("BUY MIT TRIGGERED\t"), std::string("BUY MIT TRIGGERED\t").size()) << line;
    EXPECT_EQ(helper_.calls, std::vector<std::string>{"OnStopNotification"});

    Msg stop(2212, 162);
    // Side 2 gives SELL where 1 gave BUY, and with byte 90 left at 0 instead of 0x10 the order is
    // a stop loss and not MIT. This text has a space before its tab; the MIT one has none.
    stop.Be16(68, 2).Be32(156, 12345678).Text(160, "CE");
    const std::string s = Format(stop).record.lines[0];
    EXPECT_NE(s.find(" CE SELL STOP LOSS TRIGGERED \t"), std::string::npos) << s;
}

TEST_F(FormatterTest, A2012UpdatesTheOrderAndShowsNothing) {
    Msg m(2012, 144);
    // The order number is a double at 98 and the price a 32-bit value at 140. The update gets them
    // with row kind 1, the code 2012 and market 1, which gives "1000042 1 2012 777 1".
    m.BeDouble(98, 1000042.0).Be32(140, 777);
    EXPECT_EQ(Format(m).flags, 0);
    EXPECT_EQ(session_.m_Msg2012Flag.load(), 1);
    EXPECT_EQ(db_.calls, std::vector<std::string>{"UpdateLDBIndexBRec 1000042 1 2012 777 1"});
}

TEST_F(FormatterTest, StoringNumbersALocalMessageAfterTheNewestStored) {
    MSG_AREA_RECORD r{};
    // The low half is at its maximum, so the next number carries: 0xFFFFFFFF + 1 wraps to 0 and
    // the high half goes from 1 to 2.
    db_.lastSeq[0] = 0xFFFFFFFFu;
    db_.lastSeq[1] = 1;
    db_.lastSeqResult = 0;
    fmt_->StoreRecord(99, nullptr, &r);
    ASSERT_EQ(db_.added.size(), 1u);
    EXPECT_EQ(db_.added[0].host_sequence_low, 0u);
    EXPECT_EQ(db_.added[0].host_sequence_high, 2u);
    EXPECT_EQ(db_.added[0].message_time, 99);
    // When the newest number cannot be read, nothing is added: the low half stays 0xFFFFFFFF
    // instead of wrapping to 0.
    db_.lastSeqResult = -2;
    fmt_->StoreRecord(100, nullptr, &r);
    EXPECT_EQ(db_.added[1].host_sequence_low, 0xFFFFFFFFu);
    // Stored for every logged-on market.
    session_.GetMarketSession(0).m_LoggedOn.store(1);
    session_.GetMarketSession(1).m_LoggedOn.store(1);
    // The two records above went to market 1 with no market logged on. In mode 2 the one call
    // below stores a record for market 0 and one for market 1, hence 1, 1, 0, 1. The sequence
    // passed in is the host's and is stored as it is, with a high half of 6.
    fmt_->SetStoreMode(2);
    const uint32_t seq[2] = {5, 6};
    fmt_->StoreRecord(101, seq, &r);
    EXPECT_EQ(db_.addedMarkets, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(db_.added[3].host_sequence_high, 6u);
}

// A market status message: market at 8, symbol at 50, market type at 74, text length at 78 and the
// text from 80, with the buffer ending where the text ends. The 0x80 in byte 76 is needed for the
// message to be shown; a test below clears it and gets flags of 0.
Msg Status(int16_t code, const char* market, int type, const std::string& text) {
    Msg m(code, 80 + text.size());
    m.Text(8, market).Text(50, "USDINR").Be16(74, type).Byte(76, 0x80).Be16(78, int(text.size())).Text(80, text);
    return m;
}

TEST_F(FormatterTest, MarketStatusChangesApplyOnlyAfterTheDownload) {
    CMarketSession& s = session_.GetMarketSession(1);
    Msg early = Status(6511, "EX", 5, "Market opened");
    Result r = Format(early);
    EXPECT_EQ(r.flags, 7);
    EXPECT_STREQ(r.record.category, "SYS");
    EXPECT_EQ(std::string(r.record.lines[0]), Head('X') + "Market opened\t");
    // Before the download is complete the line is shown, but the session's status stays as it was
    // and the database is not called. The exact list of calls checked further down relies on this,
    // as it has a single entry for two 6511 messages.
    EXPECT_EQ(s.m_MarketStatus[0], 0);
    EXPECT_EQ(fmt_->GetMarketStatusFlag(), 1);

    s.m_DownloadComplete.store(1);
    platform::display::ClearSoundLog();
    Msg all = Status(6511, "EX", 5, "Market opened");
    Format(all);
    // Type 5 stands for the four types at once, while types 1 to 4 set the entry one below their
    // number, as type 3 does with m_MarketStatus[2] below. The exercise status is kept apart and
    // does not change.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(s.m_MarketStatus[t], 1) << t;
    EXPECT_EQ(s.m_ExerciseMarketStatus[0], 0);
    EXPECT_EQ(db_.calls, std::vector<std::string>{"SetNormalMarketStatus 2 1"});

    Msg pl = Status(6521, "PL", 1, "closed");
    Format(pl);
    EXPECT_EQ(s.m_PLMarketStatus[0], 2);
    Msg other = Status(6522, "NM", 3, std::string(200, 'a'));
    const Result three = Format(other);
    EXPECT_EQ(three.record.line_count, 1);  // kept as one line
    EXPECT_EQ(s.m_MarketStatus[2], 1);
    EXPECT_EQ(platform::display::SoundLog().size(), 3u);  // 6511, 6521, 6522 beep

    // A pre-open sets the status back to 0 and makes no sound, so the count of sounds stays at 3.
    Msg pre = Status(6531, "NM", 1, "preopen");
    Format(pre);
    EXPECT_EQ(s.m_MarketStatus[0], 0);
    EXPECT_EQ(platform::display::SoundLog().size(), 3u);

    Msg noText = Status(6511, "NM", 2, "x");
    noText.Byte(76, 0);
    EXPECT_EQ(Format(noText).flags, 0);
}

// The member at 42 has to be five characters, padded with blanks if need be, because the category
// starts right behind it at 47. A user of 0 and a blank member address everybody.
Msg General(const char* member, int user, const std::string& text) {
    Msg m(6501, 80 + text.size());
    m.Be16(40, user).Text(42, member).Text(47, "GEN").Byte(76, 0x80).Be16(78, int(text.size())).Text(80, text);
    return m;
}

TEST_F(FormatterTest, GeneralMessagesReachTheirAddresseesOnly) {
    CMarketSession& s = session_.GetMarketSession(1);
    std::memcpy(s.m_MemberId, "M0001", 6);
    s.m_UserTraderNumber = 12;
    struct Case { const char* member; int user; uint16_t flags; };
    // A member or user that is given must match the session, here M0001 and 12, and one left blank
    // or 0 matches whoever reads. So M0002 is refused although its user is 0, and user 13 is
    // refused although its member is blank.
    const Case kCases[] = {
        {"     ", 0, 7}, {"M0001", 0, 7}, {"M0001", 12, 7}, {"M0002", 0, 0}, {"     ", 13, 0},
    };
    for (const auto& c : kCases) {
        Msg m = General(c.member, c.user, "Hello dealers");
        const Result r = Format(m);
        EXPECT_EQ(r.flags, c.flags) << c.member << " " << c.user;
        if (c.flags) {
            EXPECT_STREQ(r.record.category, "GEN");
            EXPECT_EQ(r.record.transaction_code, 6501);
        }
    }
    Msg control = General("     ", 0, "x");
    // The market SS at 8 overrides the GEN in the message: the category becomes CMS.
    control.Text(8, "SS");
    EXPECT_STREQ(Format(control).record.category, "CMS");
}

TEST_F(FormatterTest, SignOnLinesWithAndWithoutThePasswordExpiry) {
    CMarketSession& cd = session_.GetMarketSession(1);
    // The name fills its 26 bytes with trailing blanks, which must be gone from the line: "DEALER
    // ONE SIGNED ON.".
    std::memcpy(cd.m_UserName, "DEALER ONE                ", 26);
    cd.m_UserId = 4321;
    Msg plain(2301, 60);
    Result r = Format(plain);
    EXPECT_EQ(r.record.line_count, 1);
    EXPECT_EQ(std::string(r.record.lines[0]), Head() + "DEALER ONE SIGNED ON.");
    Msg expiring(2301, 60);
    // An expiry of 100 days in seconds, 8640000. A value other than 0 adds the two warning lines;
    // the plain message above, with 0, has one line. The checks compare the start of these lines
    // and leave out the date at their end.
    expiring.Be32(18, 86400 * 100);
    r = Format(expiring);
    EXPECT_EQ(r.record.line_count, 3);
    EXPECT_EQ(std::string(r.record.lines[1]).rfind("\t\t     Attention: User 4321, Your Password shall expire on ", 0),
              0u);
    EXPECT_EQ(std::string(r.record.lines[2]).rfind("\t\t     Kindly change it to avoid any login issue on ", 0), 0u);
    Msg control(2311, 60);
    EXPECT_EQ(std::string(Format(control).record.lines[0]), Head() + "CONTROL SIGNED ON FOR DEALER ONE");
}

TEST_F(FormatterTest, OutageTexts) {
    struct Case { int16_t code; int market; int state; const char* text; };
    // State 1 is a start and 0 an end, and market 0 leaves out the "for MKT" part. An unknown
    // state such as 7 still gives a line, holding the head alone.
    const Case kCases[] = {
        {29024, 2, 1, "Start of the outage - CD for MKT 2"}, {29024, 0, 1, "Start of the outage - CD"},
        {29024, 3, 0, "End of the outage - CD for MKT 3"}, {5294, 0, 0, "End of the outage - CD"},
        {29024, 1, 7, ""},
    };
    for (const auto& c : kCases) {
        Msg m(c.code, 44);
        m.Be16(40, c.market).Be16(42, c.state);
        const Result r = Format(m);
        EXPECT_EQ(std::string(r.record.lines[0]), Head('X') + c.text) << c.code << " " << c.market;
        EXPECT_STREQ(r.record.category, "SYS");
    }
    // The starts above are 29024 messages and the one 5294 is an end, so no order file is emptied.
    EXPECT_TRUE(db_.initialized.empty());
}

TEST_F(FormatterTest, TheStartOfAnOutageEmptiesTheOrderFilesOfTheLastMarket) {
    session_.SetLastLogonMarket(1);
    Msg m(5294, 44);
    m.Be16(42, 1);
    const Result r = Format(m);
    EXPECT_EQ(r.record.line_count, 2);
    EXPECT_EQ(std::string(r.record.lines[0]), Head('X') + "Start of the outage - CD");
    EXPECT_EQ(std::string(r.record.lines[1]),
              "\t\t       ALL Outstanding Orders in CD are cancelled by the system \t");
    // Files 6 and 40 are emptied in this order, both for market 1, the last one logged on to.
    EXPECT_EQ(db_.initialized, (std::vector<std::pair<int, int>>{{6, 1}, {40, 1}}));
    EXPECT_EQ(helper_.calls, std::vector<std::string>{"OnOutageStart"});
}

TEST_F(FormatterTest, LimitLines) {
    Msg branch(5717, 120);
    branch.Be16(70, 7);
    // Four values give four lines, and -1 in a value makes its line say Unlimited.
    for (size_t at : {72, 80, 104, 112}) branch.BeDouble(at, -1);
    Result r = Format(branch);
    ASSERT_EQ(r.record.line_count, 4);
    EXPECT_STREQ(r.record.category, "SPD");
    EXPECT_EQ(std::string(r.record.lines[0]),
              Head() + "Today's Currency Futures Buy branch order value limit for branch No.  7 has been set to Unlimited.");
    EXPECT_EQ(std::string(r.record.lines[3]),
              "\tToday's Options Sell branch order value limit for branch No.  7 has been set to Unlimited.\t");

    CMarketSession& cd = session_.GetMarketSession(1);
    cd.m_UserId = 55;
    // With the four limits at -1 the session's value must stay -1, not become their sum of -4.
    cd.m_UserLimitValues[0] = cd.m_UserLimitValues[1] = -1;
    Msg user(5731, 192);
    user.Be32(74, 55);
    for (size_t at : {112, 120, 176, 184}) user.BeDouble(at, -1);
    r = Format(user);
    EXPECT_EQ(cd.m_UserLimitValues[1], -1);
    EXPECT_EQ(std::string(r.record.lines[3]).back(), '.');
    Msg set(5731, 192);
    // The session keeps the sum of the four: 1e12 + 2e12 + 3e12 + 4e12 = 1e13. In the line the raw
    // value is divided by 1e12 to give lakhs, so the first limit reads 1.00.
    set.Be32(74, 55).BeDouble(112, 1e12).BeDouble(120, 2e12).BeDouble(176, 3e12).BeDouble(184, 4e12);
    r = Format(set);
    EXPECT_EQ(cd.m_UserLimitValues[1], 1e13);
    EXPECT_NE(std::string(r.record.lines[0]).find("55 has been set to Rs.        1.00 lakhs."), std::string::npos)
        << r.record.lines[0];

    Msg refused(5717, 120);
    refused.Error(16003);
    EXPECT_EQ(Format(refused).flags, 0);
}

TEST_F(FormatterTest, DealerLimitsShowFourErrorsAndDropTheRest) {
    Msg over(5733, 66);
    over.Error(16602);
    Result r = Format(over);
    EXPECT_EQ(r.flags, 7);
    EXPECT_EQ(std::string(r.record.lines[0]), Head() + "The value lmt exceeds the lmt set by CM.");
    Msg other(5733, 66);
    other.Error(16003);
    EXPECT_EQ(Format(other).flags, 0);
    Msg set(5772, 66);
    // One -1 of the pair is enough for the line to say unlimited; the 500 does not appear in it.
    set.Be32(46, 9).BeDouble(50, 500).BeDouble(58, -1);
    EXPECT_EQ(std::string(Format(set).record.lines[0]),
              Head() + "Dealer Spread order  value &  order qty for the user  9 have been set to  unlimited.\t");
}

TEST_F(FormatterTest, ExerciseSlipsAndGiveUpCopies) {
    Msg entry(4002, 160);
    entry.Be16(100, 0x1234);
    Format(entry);
    ASSERT_EQ(print_.Slips(), std::vector<std::string>{"2033:160"});
    EXPECT_EQ(print_.Records()[0], std::vector<uint8_t>(entry.Bytes().begin(), entry.Bytes().begin() + 160));
    Msg response(4001, 160);
    Format(response);
    Msg rejected(4007, 160);
    rejected.Error(16501);
    Format(rejected);
    // Neither the 4001 nor the 4007 with an error prints, so the entry's slip is still the only
    // one.
    EXPECT_EQ(print_.Slips().size(), 1u);

    Msg giveUp(4505, 122);
    giveUp.Be16(98, 7);
    const Result r = Format(giveUp);  // no window of kind 23: nothing posted
    EXPECT_EQ(r.flags, 7);
    EXPECT_EQ(helper_.calls, std::vector<std::string>{"OnGiveUpMsg"});
}

TEST_F(FormatterTest, TurnoverAndUnlockLines) {
    session_.GetMarketSession(1).m_LogonUserId = 12345;
    Msg warn(9010, 64);
    // The digit in the head comes from byte 21 here, so 44 shows as 4 and not as the builder's
    // usual 3. The user at 40 is text and must name the session's own logon user, 12345; the 9011
    // for 54321 below is dropped. The 2 at 50 sets the turnover state to 'D'.
    warn.Byte(21, 44).Text(40, "12345").Be16(50, 2);
    Result r = Format(warn);
    EXPECT_EQ(std::string(r.record.lines[0]), Head('4') + "\t12345 is deactivated - Turnover Limit exceeded");
    EXPECT_EQ(session_.GetMarketSession(1).m_TurnoverState, 'D');
    Msg other(9011, 64);
    other.Text(40, "54321");
    EXPECT_EQ(Format(other).flags, 0);

    Msg unlock(5483, 44);
    unlock.Be32(40, 77);
    EXPECT_EQ(std::string(Format(unlock).record.lines[0]), Head() + "User 77  Unlock request Approved.\t");
    Msg quiet(5484, 44);
    quiet.Error(16810);
    EXPECT_EQ(Format(quiet).flags, 0);
}

TEST_F(FormatterTest, EligibilitiesAreReadOnlyAsFarAsTheyArrived) {
    // The count field claims 1000 entries, but 17 bytes follow it: one entry of 12 bytes (a 32-bit
    // token and four 16-bit states) and 5 bytes of a second. 17 / 12 gives 1, so one entry is
    // stored and the partial one is left out.
    Msg m(7322, 42 + 12 + 5);
    m.Be16(40, 1000).Be32(42, 1001).Be16(46, 1).Be16(48, 2).Be16(50, 3).Be16(52, 4);
    Format(m);
    ASSERT_EQ(db_.statusItems.size(), 1u);
    EXPECT_EQ(db_.statusItems[0].token, 1001);
    EXPECT_EQ(db_.statusItems[0].status[3], 4);
}

TEST(MessageLineRing, KeepsTheNewestTwelveOldestFirst) {
    std::vector<std::string> newestFirst;
    for (int i = 15; i >= 1; --i) newestFirst.push_back("line " + std::to_string(i));
    MessageLineRing ring;
    ring.Load(newestFirst, 1);
    EXPECT_EQ(ring.count, 12);
    EXPECT_EQ(ring.next, 0);
    EXPECT_STREQ(ring.lines[0], "line 4");
    EXPECT_STREQ(ring.lines[11], "line 15");
    EXPECT_EQ(ring.tags[11], 1);
}

}  // namespace
