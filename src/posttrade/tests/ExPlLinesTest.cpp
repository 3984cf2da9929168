// The message-area lines of the exercise and position-liquidation replies and
// confirmations: one table of messages with their golden first, second and
// error segments, the confirmation error texts and the message record.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "ExPlTestSupport.h"
#include "common/TransactionCodes.h"
#include "posttrade/CExPlHostHelperImpl.h"

using namespace expltest;

namespace {

// The strings are copies, so they stay valid after the record in Handle is gone.
struct Segments {
    std::string first, second, error;
    int lineCount = 0;
};

// Picks the handler from the code inside the message, so a row names its code once. The record
// starts zeroed and line points at its first segment, so the text has no head before it. A code
// without a handler gives empty segments and a count of 0. When out is given it receives the whole
// record.
Segments Handle(CExPlLink* link, ExPlMsg& m, MSG_AREA_RECORD* out = nullptr) {
    MSG_AREA_RECORD record{};
    CExPlHostHelperImpl helper(link);
    char* line = record.lines[0];
    int16_t code;
    // The code is copied out in the machine's own byte order, since a byte buffer gives no
    // alignment for reading it in place.
    std::memcpy(&code, m.Bytes().data() + 10, 2);
    switch (code) {
        case TC_EXPL_ENTRY_REPLY: helper.OnExPlEntryResponse(m.View(), &record, line); break;
        case TC_EXPL_ENTRY_CONF: helper.OnExPlEntryConfirmation(m.View(), &record, line); break;
        case TC_EXPL_MODIFY_REPLY: helper.OnExPlModResponse(m.View(), &record, line); break;
        case TC_EXPL_MODIFY_CONF: helper.OnExPlModConfirmation(m.View(), &record, line); break;
        case TC_EXPL_CANCEL_REPLY: helper.OnExPlCxlResponse(m.View(), &record, line); break;
        case TC_EXPL_CANCEL_CONF: helper.OnExPlCxlConfirmation(m.View(), &record, line); break;
        default: break;
    }
    if (out) *out = record;
    return {record.lines[0], record.lines[1], record.lines[2], record.line_count};
}

// What an unedited message prints. The strike is held as 825000000, scaled by ten million, and
// USDINR shows four decimals of it.
const char kFirst[] = "Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For DEM01";
// Expected for a strike of -1 and of 0 alike: the strike and the option type both drop out.
const char kFuture[] = "Exercise E 7001  100 FUTCUR USDINR 29DEC2016 N market For DEM01";

// A row edits a default message, so it lists only what differs. memberType becomes the session's
// user category, which decides how much of the second segment is shown.
struct LineCase {
    const char* what;
    int16_t code;
    int16_t memberType;
    std::function<void(ExPlMsg&)> edit;
    const char* first;
    const char* second;
};

void None(ExPlMsg&) {}
// Offset 40 has two uses: in an accepted confirmation it names who acted, and in a refused one it
// selects the subject of the error text.
auto Party(int p) {
    return [p](ExPlMsg& m) { m.Be16(40, p); };
}
// A client request of account ACC1 by member OTH01 for participant PART9.
void OtherClient(ExPlMsg& m) {
    // A 1 at offset 100 turns "For PRO" into "For CLI". The member at 112 ends the first segment;
    // the account and the participant go into the second.
    m.Be16(100, 1).Text(86, Pad("ACC1", 10)).Text(112, "OTH01").Text(147, Pad("PART9", 12));
}

// An account that is blank or begins with CLI is left out, as is branch 0, and a participant equal
// to the session's own member DEM01 is not named. Categories 3 and 4 also hide the user and branch
// of others' requests, and 3 hides the branch even for its own. Remarks stand between the parties
// and the status. In the control-byte row the literal is split after \x07 because the D that
// follows is a hex digit and would be read into the escape.
const LineCase kLines[] = {
    {"4001", 4001, 1, None, kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"4006", 4006, 1, None, kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 Modify Requested"},
    {"4009", 4009, 1, None, kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 CANCEL REQUESTED "},
    {"4002 by the trader", 4002, 1, None, kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 CONFIRMED"},
    {"4002 by the exchange", 4002, 1, Party(1), kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 Entered by Exchange"},
    {"4007 by the exchange", 4007, 1, Party(1), kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 Modified by Exchange"},
    {"4007 by the clearing member", 4007, 1, Party(2), kFirst,
     "\t\tUsr 1001  Br 1  For PRO DEM01 Modified by Clearing Member"},
    {"4007 by the trader", 4007, 1, Party(3), kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 Modified by Trader"},
    {"4007 by an unknown party", 4007, 1, Party(9), kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 Modified by Trader"},
    {"4010 by the exchange", 4010, 1, Party(1), kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 Cancelled by Exchange"},
    {"4010 by the clearing member", 4010, 1, Party(2), kFirst,
     "\t\tUsr 1001  Br 1  For PRO DEM01 Cancelled by Clearing Member"},
    {"4010 by the trader", 4010, 1, Party(0), kFirst, "\t\tUsr 1001  Br 1  For PRO DEM01 Cancelled by Trader"},
    {"position liquidation", 4001, 1, [](ExPlMsg& m) { m.Be16(74, 2); },
     "PL P 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For DEM01",
     "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"a kind other than 1 is a liquidation", 4001, 1, [](ExPlMsg& m) { m.Be16(74, 0); },
     "PL P 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For DEM01",
     "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"do not exercise", 4001, 1, [](ExPlMsg& m) { m.Be16(102, 2); },
     "Don't Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For DEM01",
     "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"an exercise type other than 2 exercises", 4001, 1, [](ExPlMsg& m) { m.Be16(102, 0); }, kFirst,
     "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"a future: no strike, no option type", 4001, 1,
     [](ExPlMsg& m) { m.Text(46, "FUTCUR").Be32(66, -1).Text(70, "XX"); }, kFuture,
     "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"a strike of 0 is none", 4001, 1, [](ExPlMsg& m) { m.Text(46, "FUTCUR").Be32(66, 0); }, kFuture,
     "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"the symbol's decimals", 4001, 1, [](ExPlMsg& m) { m.Text(52, "EURINR    "); },
     "Exercise E 7001  100 OPTCUR EURINR 29DEC2016 82.5000000 CE N market For DEM01",
     "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED"},
    {"clearing member", 4001, 2, OtherClient,
     "Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For OTH01",
     "\t\tUsr 1001  Br 1  For CLI ACC1 For Participant PART9 REQUESTED"},
    {"corporate manager, own member", 4001, 3, None, kFirst, "\t\tUsr 1001  For PRO DEM01 REQUESTED"},
    {"corporate manager, other member", 4001, 3, OtherClient,
     "Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For OTH01",
     "\t\tFor CLI ACC1 For Participant PART9 REQUESTED"},
    {"participant member, own participant", 4001, 4,
     [](ExPlMsg& m) { OtherClient(m), m.Text(147, Pad("DEM01", 12)); },
     "Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For OTH01",
     "\t\tUsr 1001  Br 1  For CLI ACC1 REQUESTED"},
    {"participant member, other participant", 4001, 4, OtherClient,
     "Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For OTH01",
     "\t\tFor CLI ACC1 For Participant PART9 REQUESTED"},
    {"branch 0", 4001, 1, [](ExPlMsg& m) { m.Be16(108, 0); }, kFirst, "\t\tUsr 1001  For PRO DEM01 REQUESTED"},
    {"client, blank account", 4001, 1, [](ExPlMsg& m) { m.Be16(100, 1).Text(86, Pad("", 10)); }, kFirst,
     "\t\tUsr 1001  Br 1  For CLI REQUESTED"},
    {"client, CLI account", 4001, 1, [](ExPlMsg& m) { m.Be16(100, 1).Text(86, Pad("CLI0042", 10)); }, kFirst,
     "\t\tUsr 1001  Br 1  For CLI REQUESTED"},
    {"client, own participant", 4001, 1,
     [](ExPlMsg& m) { m.Be16(100, 1).Text(86, Pad("ACC1", 10)).Text(147, Pad("DEM01", 12)); }, kFirst,
     "\t\tUsr 1001  Br 1  For CLI ACC1 REQUESTED"},
    {"own account, CLI account", 4001, 1, [](ExPlMsg& m) { m.Text(86, Pad("CLI0042", 10)); }, kFirst,
     "\t\tUsr 1001  Br 1  For PRO REQUESTED"},
    {"neither own account nor client", 4001, 1, [](ExPlMsg& m) { m.Be16(100, 0); }, kFirst,
     "\t\tUsr 1001  Br 1  REQUESTED"},
    {"remarks", 4002, 1, [](ExPlMsg& m) { m.Text(117, Pad("HEDGE ROLL", 30)); }, kFirst,
     "\t\tUsr 1001  Br 1  For PRO DEM01 Re: HEDGE ROLL CONFIRMED"},
    {"control bytes in the texts are dropped", 4001, 1,
     [](ExPlMsg& m) { m.Text(117, Pad("HE\x07" "DGE\x7F", 30)).Text(112, "DE\x1bM0"); },
     "Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For DEM0",
     "\t\tUsr 1001  Br 1  For PRO DEM01 Re: HEDGE REQUESTED"},
};

TEST(ExPlLines, EachMessageWritesItsSegments) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        // The link and the message are built anew for each row, so one row's edits cannot reach
        // the next.
        FakeLink link;
        link.session.m_UserCategory = c.memberType;
        ExPlMsg m(c.code);
        c.edit(m);
        const Segments s = Handle(&link, m);
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.second, c.second);
        // Only a refused confirmation writes a third segment, so here it stays empty and the count
        // is 2.
        EXPECT_EQ(s.error, "");
        EXPECT_EQ(s.lineCount, 2);
    }
}

TEST(ExPlLines, AppendsStopAt150Characters) {
    FakeLink link;
    ExPlMsg m(TC_EXPL_ENTRY_REPLY);
    // Printed in full this quantity has some 140 digits. With 18 characters of head and 11 of
    // "Exercise E " the line would pass 150, so it must end after 121 digits.
    m.BeDouble(76, 1e140);
    MSG_AREA_RECORD record{};
    char* line = record.lines[0];
    // The handler appends to what is already in the line, so the head counts towards the 150.
    std::strcpy(line, "10:00:00  M/C :0  ");
    CExPlHostHelperImpl(&link).OnExPlEntryResponse(m.View(), &record, line);
    char digits[400];
    // The expected digits are printed from the same double, because its exact value is not a 1
    // followed by zeros.
    std::snprintf(digits, sizeof digits, "%.0f", 1e140);
    EXPECT_EQ(std::string(line), ("10:00:00  M/C :0  Exercise E " + std::string(digits)).substr(0, 150));
    // The cut ends the first segment only; the second is still written whole.
    EXPECT_EQ(std::string(record.lines[1]), "\t\tUsr 1001  Br 1  For PRO DEM01 REQUESTED");
}

TEST(ExPlLines, AShortMessageWritesNothing) {
    FakeLink link;
    ExPlMsg m(TC_EXPL_ENTRY_CONF);
    // One byte under the 160 of a whole confirmation. The handler must notice this before it
    // writes anything, so even the category stays empty.
    m.Bytes().resize(159);
    MSG_AREA_RECORD record{};
    CExPlHostHelperImpl(&link).OnExPlEntryConfirmation(m.View(), &record, record.lines[0]);
    EXPECT_EQ(record.lines[0][0], '\0');
    EXPECT_EQ(record.lines[1][0], '\0');
    EXPECT_EQ(record.category[0], '\0');
}

// The error is an int because the table has 40000, which an int16_t cannot hold.
struct ErrorCase {
    int16_t code;
    int error;
    int16_t party;
    const char* text;
};

// Party 2 gives Exercise, 3 Pos. Liq., 5 Security and 6 Broker, and only some errors use it: 16041
// reads the same for any party. Others leave the subject out, except that 16500 also takes 30 as
// Exercise. The blanks are part of the golden text and differ by error: two after Exercise in
// 9551, one in 16500, and none after Security there. A number without a text of its own prints as
// a program error.
const ErrorCase kErrors[] = {
    {4002, 9551, 2, "Exercise  Market Closed"},
    {4002, 9551, 3, "Pos. Liq.  Market Closed"},
    {4002, 9551, 5, "Security Market Closed"},
    {4002, 9551, 6, "Broker Market Closed"},
    {4002, 9551, 30, " Market Closed"},
    {4002, 16041, 2, "Broker Not Found"},
    {4002, 16042, 2, "User Not Found"},
    {4002, 16049, 2, "Security/Contract is suspended in the normal market."},
    {4007, 16273, 2, "Exercise  Not Found"},
    {4007, 16273, 3, "Pos. Liq.  Not Found"},
    {4007, 16273, 5, "Security Not Found"},
    {4007, 16273, 6, "Broker Not Found"},
    {4007, 16273, 1, " Not Found"},
    {4002, 16328, 2, "Quantity is not a multiple of regular lot."},
    {4002, 16329, 2, "Broker Not Permitted"},
    {4007, 16346, 2, "The Request cannot be modified."},
    {4002, 16372, 2, "Order Entry Not Allowed as User is of Inquiry type."},
    {4002, 16500, 30, "Exercise Not allowed "},
    {4002, 16500, 2, "Exercise Not allowed "},
    {4002, 16500, 3, "Pos. Liq. Not allowed "},
    {4002, 16500, 5, "SecurityNot allowed "},
    {4002, 16500, 6, "BrokerNot allowed "},
    {4002, 16500, 1, "Not allowed "},
    {4002, 16501, 2, "Invalid EX/PL char "},
    {4002, 16513, 2, "Do not exercise facility is not allowed."},
    {4002, 16518, 2, "TM Id/CM Id Link not found"},
    {4002, 16521, 2, "TM cannot enter for other Brokers"},
    {4002, 16522, 2, "TM Id must be entered"},
    {4002, 16523, 2, "User not a Corp Mgr"},
    {4002, 16532, 2, "Participant/CM Id Link not found"},
    {4002, 16533, 2, "Enter either TM or participant"},
    {4002, 16541, 2, "Invalid participant"},
    {4002, 16556, 2, "Quantity Less Than Minimum Lot Size."},
    {4010, 12345, 2, "Program Error 12345"},
    {4010, 40000, 2, "Program Error 40000"},  // the host's numbers are unsigned
};

TEST(ExPlLines, ARefusedConfirmationShowsItsErrorText) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.error) + " party " + std::to_string(c.party));
        FakeLink link;
        // The cast keeps the 16 bits of 40000. Read as signed they would print as -25536, so the
        // row checks that the handler treats them as unsigned.
        ExPlMsg m(c.code, static_cast<int16_t>(c.error));
        // The message asks for a slip copy, so the empty copy flag checked below shows that the
        // refusal suppresses it.
        m.Be16(40, c.party).Byte(37, 1);
        MSG_AREA_RECORD record{};
        const Segments s = Handle(&link, m, &record);
        EXPECT_EQ(s.first, kFirst);
        // The rejection takes the place of the status words, the same for an entry, a modification
        // and a cancellation.
        EXPECT_EQ(s.second, "\t\tUsr 1001  Br 1  For PRO DEM01 request rejected");
        EXPECT_EQ(s.error, std::string("\t") + c.text);
        EXPECT_EQ(s.lineCount, 3);
        EXPECT_EQ(record.copy_flag, '\0');
    }
    // After "PRO " with no account: one blank.
    FakeLink link;
    ExPlMsg blank(TC_EXPL_MODIFY_CONF, 16346);
    blank.Text(86, Pad("", 10));
    EXPECT_EQ(Handle(&link, blank).second, "\t\tUsr 1001  Br 1  For PRO request rejected");
}

// Holds the record fields that vary with the message; those that stay the same in every row are
// written out in the test itself.
struct RecordCase {
    const char* what;
    int16_t code;
    std::function<void(ExPlMsg&)> edit;
    const char* category;
    int32_t price;
    const char* optionType;
    char copyFlag;
};

// A strike of -1 is recorded as price 0 and type XX as an empty text. The future row keeps OPTCUR
// as its instrument, so these two follow from the strike and type fields, not from the name. The
// copy flag is a mark and not the number asked for: byte 37 holds 3 and the flag is '1'. Only the
// entry confirmation sets it.
const RecordCase kRecords[] = {
    {"an option", 4001, None, "EX", 825000000, "CE", '\0'},
    {"a future", 4001, [](ExPlMsg& m) { m.Be32(66, -1).Text(70, "XX"); }, "EX", 0, "", '\0'},
    {"a liquidation", 4009, [](ExPlMsg& m) { m.Be16(74, 2); }, "PL", 825000000, "CE", '\0'},
    {"an entry's copy", 4002, [](ExPlMsg& m) { m.Byte(37, 3); }, "EX", 825000000, "CE", '1'},
    {"an entry, no copy", 4002, [](ExPlMsg& m) { m.Byte(37, 0); }, "EX", 825000000, "CE", '\0'},
    {"a modification sets no copy flag", 4007, [](ExPlMsg& m) { m.Byte(37, 3); }, "EX", 825000000, "CE",
     '\0'},
};

TEST(ExPlLines, TheMessageRecordNamesTheRequest) {
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.what);
        FakeLink link;
        ExPlMsg m(c.code);
        c.edit(m);
        // Zeroed first, so the empty texts and flags expected below are those the handler left
        // alone or cleared.
        MSG_AREA_RECORD r{};
        Handle(&link, m, &r);
        EXPECT_STREQ(r.category, c.category);
        EXPECT_STREQ(r.instrument_name, "OPTCUR");
        // The message pads the symbol to ten with blanks; the record holds it trimmed and
        // terminated.
        EXPECT_STREQ(r.symbol, "USDINR");
        EXPECT_EQ(r.expiry_date, kExpiry);
        EXPECT_EQ(r.price, c.price);
        EXPECT_STREQ(r.option_type, c.optionType);
        EXPECT_STREQ(r.member_id, "DEM01");
        EXPECT_EQ(r.transaction_code, c.code);
        EXPECT_EQ(r.message_time, kLogTime);
        EXPECT_EQ(r.copy_flag, c.copyFlag);
    }
}

}  // namespace
