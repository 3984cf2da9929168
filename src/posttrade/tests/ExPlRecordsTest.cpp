// The local records the confirmations keep on a test database: a request's
// chain (one current record, the earlier ones superseded), what a refused or
// unknown confirmation leaves, and the slip record built back from a stored
// request.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExPlTestSupport.h"
#include "common/TransactionCodes.h"
#include "localdb/tests/LdbTestDb.h"
#include "posttrade/CExPL.h"
#include "posttrade/CExPlHostHelperImpl.h"

using namespace expltest;

namespace {

// Feeds hand-built host messages to the confirmation helper and checks the database rows, the
// operator's lines and the log that result. Handle picks the callback from the message's code and
// returns the lines, while Rows and Stored read the table itself, so they show the effect of
// everything handled earlier in the test. The order of messages therefore matters: a modification
// or cancellation needs its entry stored first. The last two tests go the other way, from a stored
// row through CExPL::BuildConfirmation back to the 160 message bytes.
constexpr int32_t kToken = 1001;
constexpr int32_t kStrike = 825000000;

class ExPlRecordsTest : public ldbtest::LdbTest {
protected:
    // The tables must be open and link.db set before a message is handled, because the helper made
    // in Handle reaches the database through the link. Market 1 is the one that Rows and Stored
    // read.
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
        link.db = &db_;
    }
    // The confirmation (or reply) as the formatter hands it over.
    MSG_AREA_RECORD Handle(ExPlMsg& m) {
        // The record starts zeroed and the helper is new for each message, so what carries over
        // between messages is the database and the link's log. The code is copied out because the
        // byte buffer promises no alignment. A code other than these three returns the empty
        // record.
        MSG_AREA_RECORD record{};
        CExPlHostHelperImpl helper(&link);
        int16_t code;
        std::memcpy(&code, m.Bytes().data() + 10, 2);
        if (code == TC_EXPL_ENTRY_CONF) helper.OnExPlEntryConfirmation(m.View(), &record, record.lines[0]);
        if (code == TC_EXPL_MODIFY_CONF) helper.OnExPlModConfirmation(m.View(), &record, record.lines[0]);
        if (code == TC_EXPL_CANCEL_CONF) helper.OnExPlCxlConfirmation(m.View(), &record, record.lines[0]);
        return record;
    }
    // The request's records of a kind, oldest confirmation first.
    std::vector<ldb_expl_info> Rows(char kind, double number = kNumber) {
        // The sort key request_status is 1 for an entry, 2 for a modification and 3 for a
        // cancellation, so the last index is the newest step. The number is compared with ==,
        // which is exact for whole numbers such as 7001 held in a double.
        std::vector<ldb_expl_info> out;
        for (const auto& r : All<ldb_expl_info>(1, REC_USR_EXPL))
            if (r.request_number == number && r.request_type == kind) out.push_back(r);
        std::stable_sort(out.begin(), out.end(), [](const ldb_expl_info& a, const ldb_expl_info& b) {
            return a.request_status < b.request_status;
        });
        return out;
    }
    // Counts rows of any number and kind, so it also catches a row stored under a key that Rows
    // would filter out.
    size_t Stored() { return All<ldb_expl_info>(1, REC_USR_EXPL).size(); }
    // The slip tests need this contract because a stored request keeps the token but not the
    // contract's texts, expiry or strike. The other tests do without it.
    void AddContract() {
        ldb_security_info c{};
        c.token = kToken;
        ldbtest::SetText(c.instrument_name, "OPTCUR");
        ldbtest::SetText(c.symbol, "USDINR");
        ldbtest::SetText(c.series, "XX");
        c.expiry_date = kExpiry;
        c.strike_price = kStrike;
        ldbtest::SetText(c.option_type, "CE");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }

    FakeLink link;
};

TEST_F(ExPlRecordsTest, EntryModificationAndCancellationFormOneChain) {
    ExPlMsg entry(TC_EXPL_ENTRY_CONF);
    // The 1 at offset 100 makes this a client request, so the line names the account at 86; the
    // default 2 gives "For PRO DEM01".
    entry.Be16(100, 1).Text(86, Pad("ACC1", 10)).Text(117, Pad("ROLL", 30)).Text(147, Pad("PART9", 12));
    Handle(entry);
    ASSERT_EQ(Rows('E').size(), 1u);
    ExPlMsg modify(TC_EXPL_MODIFY_CONF);
    // Offset 40 decides who ends the line: 2 gives Clearing Member, the default 3 gives Trader. No
    // remark is set, so the message carries 30 blanks there.
    modify.Be16(40, 2).Be32(96, 200).Be16(100, 1).Text(86, Pad("ACC1", 10)).Text(147, Pad("PART9", 12));
    EXPECT_STREQ(Handle(modify).lines[1], "\t\tUsr 1001  Br 1  For CLI ACC1 For Participant PART9 Modified by Clearing Member");
    ExPlMsg cancel(TC_EXPL_CANCEL_CONF);
    cancel.Be16(40, 1).Be32(96, 200).Be16(100, 1).Text(86, Pad("ACC1", 10)).Text(147, Pad("PART9", 12));
    Handle(cancel);

    // A new confirmation adds a row and turns row_kind of the previous one from 1 to 0 without
    // touching its values: the first row keeps quantity 100 and ROLL after two later messages with
    // quantity 200 and a blank remark.
    const std::vector<ldb_expl_info> rows = Rows('E');
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].request_status, 1);
    EXPECT_EQ(rows[0].row_kind, 0);
    EXPECT_EQ(rows[0].quantity, 100);
    EXPECT_STREQ(rows[0].remarks, "ROLL");
    EXPECT_EQ(rows[1].request_status, 2);
    EXPECT_EQ(rows[1].row_kind, 0);
    EXPECT_EQ(rows[1].quantity, 200);
    EXPECT_EQ(rows[2].request_status, 3);
    EXPECT_EQ(rows[2].row_kind, 1);
    EXPECT_TRUE(link.log.empty());

    // The current record as the confirmation gave it.
    const ldb_expl_info& r = rows[2];
    EXPECT_EQ(r.request_time, kEntryTime);
    EXPECT_EQ(r.last_update_time, kLogTime);
    // No contract is stored in this test, so the token has to come from the message, which carries
    // 1001 at offset 42.
    EXPECT_EQ(r.token, kToken);
    EXPECT_EQ(r.request_value_a, 1);  // market type
    EXPECT_EQ(r.request_value_b, 1);  // client
    EXPECT_EQ(r.branch_id, 1);
    EXPECT_EQ(r.request_value_d, 1);  // exercise
    // Both strings are built with length 2 so that the zero byte after the '0' is compared as
    // well; a plain C string comparison would stop before it.
    EXPECT_EQ(std::string(r.market_code, 2), std::string("0\0", 2));
    EXPECT_STREQ(r.participant, "PART9");
    EXPECT_STREQ(r.account_number, "ACC1");
    EXPECT_STREQ(r.broker_id, "DEM01");
    EXPECT_STREQ(r.remarks, "");
    EXPECT_EQ(r.user_id, 1001);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
    for (size_t at : {11, 36, 37, 102, 103, 104, 105, 108, 109, 110, 111}) EXPECT_EQ(bytes[at], 0) << at;
}

// The steps share one database and one log, so the expected log size runs 1, 1, 2 and depends on
// their order.
TEST_F(ExPlRecordsTest, WhatChangesNothing) {
    // A cancellation of a request never entered: its line, no record, one log line.
    ExPlMsg unknown(TC_EXPL_CANCEL_CONF);
    EXPECT_STREQ(Handle(unknown).lines[1], "\t\tUsr 1001  Br 1  For PRO DEM01 Cancelled by Trader");
    EXPECT_EQ(Stored(), 0u);
    ASSERT_EQ(link.log.size(), 1u);
    EXPECT_EQ(link.log[0], "Exercise request E 7001: the cancellation confirmation was not stored (database result -2)");

    // A refused modification leaves the entered request as it was, unlogged.
    ExPlMsg entry(TC_EXPL_ENTRY_CONF);
    Handle(entry);
    // The second argument is the error code; being nonzero, it makes this a refusal. Quantity 500
    // differs from the entry's 100, so a wrongly stored change would show.
    ExPlMsg refused(TC_EXPL_MODIFY_CONF, 16346);
    refused.Be32(96, 500);
    Handle(refused);
    ASSERT_EQ(Rows('E').size(), 1u);
    EXPECT_EQ(Rows('E')[0].row_kind, 1);
    EXPECT_EQ(Rows('E')[0].quantity, 100);
    EXPECT_EQ(link.log.size(), 1u);

    // The host's entry confirmation again (a repeat, a download): kept once.
    ExPlMsg again(TC_EXPL_ENTRY_CONF);
    EXPECT_STREQ(Handle(again).lines[1], "\t\tUsr 1001  Br 1  For PRO DEM01 CONFIRMED");
    EXPECT_EQ(Rows('E').size(), 1u);
    ASSERT_EQ(link.log.size(), 2u);
    EXPECT_EQ(link.log[1], "Exercise request E 7001: the repeated entry confirmation is stored once");
}

TEST_F(ExPlRecordsTest, AnExerciseAndALiquidationOfOneNumberStayApart) {
    ExPlMsg exercise(TC_EXPL_ENTRY_CONF);
    ExPlMsg liquidation(TC_EXPL_ENTRY_CONF);
    // Offset 74 selects the kind: 1 is stored as 'E', 2 as 'P'. Both messages keep number 7001, so
    // the kind alone separates the two chains, and the cancellation below must supersede the 'P'
    // row and leave the 'E' row current.
    liquidation.Be16(74, 2);
    Handle(exercise);
    Handle(liquidation);
    ExPlMsg cancel(TC_EXPL_CANCEL_CONF);
    cancel.Be16(74, 2);
    Handle(cancel);
    ASSERT_EQ(Rows('E').size(), 1u);
    EXPECT_EQ(Rows('E')[0].row_kind, 1);
    EXPECT_EQ(Rows('E')[0].request_status, 1);
    const std::vector<ldb_expl_info> p = Rows('P');
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].row_kind, 0);
    EXPECT_EQ(p[1].row_kind, 1);
    EXPECT_EQ(p[1].request_status, 3);
}

TEST_F(ExPlRecordsTest, ARefusedLockIsLoggedAndTheLineStillShown) {
    ExPlMsg entry(TC_EXPL_ENTRY_CONF);
    Handle(entry);
    // Shortened so that the two writes against the held lock give up after 20 ms each. The entry
    // is stored before the lock is taken.
    platform::dbengine::SetLockWaitMs(20);
    {
        ldbtest::LockHolder hold(db_, REC_USR_EXPL);
        ExPlMsg modify(TC_EXPL_MODIFY_CONF);
        EXPECT_STREQ(Handle(modify).lines[1], "\t\tUsr 1001  Br 1  For PRO DEM01 Modified by Trader");
        ExPlMsg second(TC_EXPL_ENTRY_CONF);
        // A new number makes this a fresh entry; with 7001 it would be a repeat of the stored one.
        second.BeDouble(76, 7002);
        Handle(second);
    }
    ASSERT_EQ(link.log.size(), 2u);
    EXPECT_EQ(link.log[0], "Exercise request E 7001: the modification confirmation was not stored (database result -3)");
    EXPECT_EQ(link.log[1], "Exercise request E 7002: the entry confirmation was not stored (database result -3)");
    EXPECT_EQ(Stored(), 1u);
}

// ---- The slip record of a stored request ---------------------------------------

template <typename T>
void Native(std::vector<uint8_t>& b, size_t at, T v) {
    // T sets how many bytes are written, so callers name it: a bare 4007 would be an int and spill
    // into the next field. The copy is bytewise because offsets such as 76 are not aligned for a
    // double.
    std::memcpy(&b[at], &v, sizeof v);
}
// Writes no terminator and no blanks, so the rest of the field keeps the zeros of the golden
// buffer.
void Chars(std::vector<uint8_t>& b, size_t at, const char* s) { std::memcpy(&b[at], s, std::strlen(s)); }

// The branch, the value at 102 and the quantity differ from ExPlMsg's defaults, and status 2
// stands for a modification.
ldb_expl_info StoredRequest() {
    ldb_expl_info r{};
    r.request_number = kNumber;
    r.row_kind = 1;
    r.request_type = 'E';
    r.request_time = kEntryTime;
    r.last_update_time = kLogTime;
    r.quantity = 200;
    r.token = kToken;
    r.request_status = 2;
    r.request_value_a = 1;
    r.request_value_b = 1;
    r.branch_id = 4;
    r.request_value_d = 2;
    r.market_code[0] = '0';
    ldbtest::SetText(r.participant, "PART9");
    ldbtest::SetText(r.account_number, "ACC1");
    ldbtest::SetText(r.broker_id, "DEM01");
    ldbtest::SetText(r.remarks, "ROLL OVER");
    r.user_id = 1001;
    return r;
}

TEST_F(ExPlRecordsTest, TheSlipRecordOfAStoredRequest) {
    AddContract();
    std::vector<uint8_t> golden(160, 0);
    Native<int16_t>(golden, 10, 4007);
    Chars(golden, 46, "OPTCUR");
    Chars(golden, 52, "USDINR");
    // These two fields stay big-endian while the other numbers are in PC order; written natively,
    // the expiry would begin with E8.
    const uint8_t expiry[4] = {0x45, 0x96, 0x77, 0xE8};  // 1167489000, big-endian
    std::memcpy(&golden[62], expiry, 4);
    const uint8_t strike[4] = {0x31, 0x2C, 0x80, 0x40};  // 825000000, big-endian
    std::memcpy(&golden[66], strike, 4);
    Chars(golden, 70, "CE");
    Native<int16_t>(golden, 74, 1);
    Native<double>(golden, 76, kNumber);
    Native<int16_t>(golden, 84, 1);
    Chars(golden, 86, "ACC1");
    Native<int32_t>(golden, 96, 200);
    Native<int16_t>(golden, 100, 1);
    Native<int16_t>(golden, 102, 2);
    Native<int32_t>(golden, 104, kEntryTime);
    Native<int16_t>(golden, 108, 4);
    Native<int16_t>(golden, 110, 1001);
    Chars(golden, 112, "DEM01");
    Chars(golden, 117, "ROLL OVER");
    Chars(golden, 147, "PART9");

    EXPL_HOST_MSG built;
    // Filled with a nonzero pattern so that a byte BuildConfirmation leaves unset shows as EE
    // against the golden zero.
    std::memset(built.bytes, 0xEE, sizeof built.bytes);
    CExPL::BuildConfirmation(StoredRequest(), &built, &db_);
    EXPECT_EQ(std::vector<uint8_t>(built.bytes, built.bytes + 160), golden);

    // By status: 4002, 4007, 4010; another status no code.
    for (const auto& [status, code] : {std::pair{1, 4002}, {2, 4007}, {3, 4010}, {0, 0}, {4, 0}}) {
        ldb_expl_info r = StoredRequest();
        r.request_status = int16_t(status);
        // The buffer is reused on purpose of the check: status 0 follows status 3, so a code left
        // unwritten would still read 4010.
        CExPL::BuildConfirmation(r, &built, &db_);
        int16_t got;
        std::memcpy(&got, built.bytes + 10, 2);
        EXPECT_EQ(got, code) << status;
    }

    // A contract no longer known: no instrument, symbol or contract fields, the rest as stored.
    ldb_expl_info gone = StoredRequest();
    gone.token = 999;
    gone.request_type = 'P';
    CExPL::BuildConfirmation(gone, &built, &db_);
    std::vector<uint8_t> expected = golden;
    // The cleared range covers instrument (46, 6 bytes), symbol (52, 10), expiry (62, 4), strike
    // (66, 4) and option type (70, 2), ending before 72.
    std::fill(expected.begin() + 46, expected.begin() + 72, 0);
    Native<int16_t>(expected, 74, 2);
    EXPECT_EQ(std::vector<uint8_t>(built.bytes, built.bytes + 160), expected);
}

// A confirmation stored and built back gives the slip every field it reads
// from the confirmation itself: the numbers in PC order, the expiry and the
// strike as the host sent them.
TEST_F(ExPlRecordsTest, AStoredConfirmationBuildsBackTheSlipsFields) {
    AddContract();
    ExPlMsg m(TC_EXPL_ENTRY_CONF);
    // Offsets 102, 108 and 96 are moved off their defaults, so the values compared below must have
    // passed through the stored row.
    m.Be16(100, 1).Text(86, Pad("ACC1", 10)).Text(117, Pad("ROLL OVER", 30)).Text(147, Pad("PART9", 12)).Be16(102, 2);
    m.Be16(108, 4).Be32(96, 300);
    Handle(m);
    ASSERT_EQ(Rows('E').size(), 1u);
    EXPL_HOST_MSG built;
    CExPL::BuildConfirmation(Rows('E')[0], &built, &db_);
    const HostMessage sent = m.View();
    const HostMessage back{built.bytes, sizeof built.bytes};
    auto native16 = [&](size_t at) {
        int16_t v;
        std::memcpy(&v, built.bytes + at, 2);
        return v;
    };
    auto native32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, built.bytes + at, 4);
        return v;
    };
    double number;
    std::memcpy(&number, built.bytes + 76, 8);
    EXPECT_EQ(native16(10), TC_EXPL_ENTRY_CONF);
    EXPECT_EQ(number, sent.BeDouble(76));
    for (size_t at : {74, 84, 100, 102, 108, 110}) EXPECT_EQ(native16(at), sent.Be16(at)) << at;
    for (size_t at : {96, 104}) EXPECT_EQ(native32(at), sent.Be32(at)) << at;
    for (size_t at : {62, 66}) EXPECT_EQ(back.Be32(at), sent.Be32(at)) << at;
    // Compared through Text, not byte by byte, because the host pads with blanks and the built
    // record with zeros.
    for (const auto& [at, width] : {std::pair<size_t, size_t>{46, 6}, {52, 10}, {70, 2}, {86, 10}, {112, 5},
                                    {117, 30}, {147, 12}})
        EXPECT_EQ(back.Text(at, width), sent.Text(at, width)) << at;
}

}  // namespace
