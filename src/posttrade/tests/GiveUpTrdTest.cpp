// The give-up model on a test database: display rows per field, the loaders
// and their filter, the golden approve, reject and approve-all requests, the
// reply keys, and the give-up trade file's lines through the upload check and
// the result files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BulkTradeTestSupport.h"
#include "app/CAppRegistry.h"
#include "localdb/tests/LdbTestDb.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"
#include "posttrade/CGiveUpTrd.h"
#include "posttrade/CGiveUpTrdDlg.h"
#include "platform/framework/CommonDialogs.h"
#include "test-support/ModalScript.h"
#include "runtime/CUtility.h"

namespace {

using dbtest::Put;
using namespace ordertrade;

// Drives the give-up model and its dialog against a test database and a fake link that records
// what is posted. Tests store records made by Record, load them as display rows, and compare
// requests, file lines and database flags with literal values. The dialog tests add a modal run:
// Run queues the steps, DoModal executes them, and the final step closes the window. Model and
// dialog share one link, hence one database, one data folder and one posting allowance, so a test
// sets the link's state before the action that depends on it.
constexpr int32_t kUnits = 10000000;

int32_t Expiry(const char* date) { return CUtility::ExpiryTextToExchTime(date); }

// A give-up record as the order and trade protocol stores it: a pending buy of
// 10 FUTCUR USDINR 26DEC2026 at 82.5 for PART01.
ldb_gvup_info Record(int32_t trade, char state = 'P') {
    // Trade 501 gives order 1100000000000501. That is below 2^53, so the double holds it exactly
    // and the sums and comparisons in these tests lose no digit.
    ldb_gvup_info r{};
    r.order_number = 1100000000000000.0 + trade;
    r.trade_number = trade;
    Put(r.instrument_name, "FUTCUR");
    Put(r.symbol, "USDINR");
    r.expiry_date = Expiry("26DEC2026");
    // A strike of -1 with option type "XX" marks a future; the display row and the file line show
    // both as empty.
    r.strike_price = -1;
    Put(r.option_type, "XX");
    r.ca_level = 2;
    r.buy_sell = 1;
    r.trade_quantity = 10;
    // Prices carry seven implied decimals: 825000000 / 10^7 = 82.5. The contract's price_precision
    // then sets how many are shown, 4 giving "82.5000".
    r.trade_price = 825000000;
    Put(r.broker_id, "DEM01");
    r.trade_state = 1;
    // 52200 s is 14 h 30 min and 36000 s is 10 h, so this lies four and a half hours before the
    // expiry moment of that date. The expected file lines print it as 01 DEC 2026 04:30:00, so a
    // change here breaks them.
    r.list_value = Expiry("01DEC2026") - 52200 + 36000;  // the give-up's exchange time
    r.flag_character = 'N';
    r.cover_uncover = 'U';
    r.open_close = 'O';
    Put(r.participant, "PART01");
    r.giveup_state = state;
    r.record_flag = 'N';
    return r;
}

class GiveUpTrdTest : public bulktest::BulkDialogBench<ldbtest::LdbTest> {
protected:
    // The model was built with the link's address before the database was open, so link.db is
    // filled in here and must be set before the first load. The lookup records stored below decide
    // which upload lines and filters pass: two instruments, one future, one option and three
    // participants.
    void SetUp() override {
        BulkDialogBench::SetUp();
        OpenCommon();
        OpenUser(1);
        giveUpLink.db = &db_;
        for (auto [name, id] : {std::pair{"FUTCUR", 301}, {"OPTCUR", 1101}}) {
            ldb_instrument_info r{};
            Put(r.instrument_name, name);
            r.instrument_id = static_cast<int16_t>(id);
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
        }
        ldb_security_info future{};
        future.token = 5001;
        Put(future.instrument_name, "FUTCUR");
        Put(future.symbol, "USDINR");
        Put(future.series, "XX");  // as the contract master stores its derivatives
        future.expiry_date = Expiry("26DEC2026");
        future.strike_price = -1;
        Put(future.option_type, "XX");
        future.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, future), 0);
        // Copied from the future, so symbol, series, expiry and precision agree, and the two
        // contracts differ in token, instrument, strike and option type.
        ldb_security_info option = future;
        option.token = 5002;
        Put(option.instrument_name, "OPTCUR");
        option.strike_price = 745000000;
        Put(option.option_type, "CE");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, option), 0);
        // The third participant is twelve blanks, which lets a filter of blanks pass the
        // participant check in the filter test.
        for (const char* id : {"PART01", "PART02", "            "}) {
            ldb_participant_info p{};
            Put(p.participant_id, id);
            p.participant_status = 'A';
            p.participant_market = 1;
            ASSERT_EQ(Add(-1, REC_COM_PARTICIPANT, p), 0);
        }
    }
    // A failed ASSERT leaves this helper but not the test that called it, so later checks still
    // run and report too.
    void Store(const ldb_gvup_info& r) { ASSERT_EQ(db_.AddGiveUpInfoLDB(1, &r), 0); }
    // Takes one column in list order, so a single comparison checks which rows were loaded and in
    // what sequence.
    static std::vector<std::string> Column(const std::vector<DISPLAY_GVUP_INFO>& rows, int column) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.text[column]);
        return out;
    }
    // Read in binary so that CR LF stays visible to the comparison. A path that does not resolve
    // returns a marker text, because an empty string is also what a missing file gives.
    std::string ResultFile(const std::string& path) {
        std::string native;
        if (!platform::ResolvePath(path, native)) return "(unresolved)";
        std::ifstream in(native, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    struct GiveUpLink : bulktest::FakeBulkLink {
        std::string DataFolder() override { return "L:\\VranCDData-QWX"; }
        int NormalMarketStatus() override { return marketStatus; }
        // With 1 the dialog keeps Approve All disabled; with 2 it enables it.
        int marketStatus = 1;
    };
    GiveUpLink giveUpLink;
    // Declared after giveUpLink because it takes its address; members are destroyed in reverse
    // order, so the link outlives the model.
    CGiveUpTrd model{&giveUpLink};
};

TEST_F(GiveUpTrdTest, DisplayRowsPerField) {
    ldb_gvup_info option = Record(502);
    Put(option.instrument_name, "OPTCUR");
    option.strike_price = 745000000;
    Put(option.option_type, "CE");
    option.buy_sell = 2;
    option.trade_quantity = 1234567;
    ldb_gvup_info auction = Record(503);
    // State 7 blanks the expiry column with ten spaces, although the record still holds a date.
    auction.trade_state = 7;
    Put(auction.symbol, "NOSUCH");  // unknown: seven decimals
    const std::vector<ldb_gvup_info> records{Record(501), option, auction};
    // The same row is refilled for each record, so a column has to be written even when its text
    // is empty.
    DISPLAY_GVUP_INFO row;

    model.BuildDisplayRow(records, 0, row);
    const std::vector<std::string> future(std::begin(row.text), std::end(row.text));
    EXPECT_EQ(future, (std::vector<std::string>{"501", "B", "DEM01", "PART01", "FUTCUR", "USDINR", "26DEC2026", "",
                                                "", "10", "82.5000", "P", "O", "U", "1100000000000501"}));
    // The display row also carries the raw time; FormatFileLine receives nothing but the row and
    // still prints the time.
    EXPECT_EQ(row.giveup_time, records[0].list_value);

    model.BuildDisplayRow(records, 1, row);
    EXPECT_EQ(row.text[kGvColBuySell], "S");
    // 745000000 / 10^7 = 74.5, shown with the contract's four decimals.
    EXPECT_EQ(row.text[kGvColStrike], "74.5000");
    EXPECT_EQ(row.text[kGvColOptionType], "CE");
    EXPECT_EQ(row.text[kGvColQuantity], "1234567");

    model.BuildDisplayRow(records, 2, row);
    EXPECT_EQ(row.text[kGvColExpiry], std::string(10, ' '));
    EXPECT_EQ(row.text[kGvColPrice], "82.500000");  // seven decimals, cut to nine characters
}

TEST_F(GiveUpTrdTest, LoadersAndFilter) {
    Store(Record(501));
    ldb_gvup_info sell = Record(502);
    sell.buy_sell = 2;
    Put(sell.participant, "PART02");
    Store(sell);
    Store(Record(503, 'A'));
    Store(Record(504, 'R'));
    ldb_gvup_info cancelled = Record(505);
    // This record is pending like 501 and 502, but its record_flag 'Y' keeps it out of every list
    // expected below.
    cancelled.record_flag = 'Y';
    Store(cancelled);

    struct Case {
        char status;
        const char* buySell;
        const char* participant;
        // The result tells whether the participant was accepted, not whether rows were found: BUY
        // with PART02 returns 1 and an empty list, PART99 returns 0.
        int result;
        std::vector<std::string> trades;
    };
    const Case cases[] = {
        {'P', "ALL", "", 1, {"501", "502"}},
        {'P', "BUY", "", 1, {"501"}},
        {'P', "SELL", "", 1, {"502"}},
        {'P', "ALL", "PART02", 1, {"502"}},
        {'P', "BUY", "PART02", 1, {}},
        {'A', "ALL", "", 1, {"503"}},
        {'R', "ALL", "PART01", 1, {"504"}},
        {'P', "ALL", "PART99", 0, {}},             // not a participant: nothing
        {'P', "ALL", "            ", 1, {}},       // blanks are checked, not taken as all
        {'P', "ALL", "PART01XXXXXXZ", 0, {}},     // cut to twelve
    };
    for (const Case& c : cases) {
        // A new list for each case, so rows of an earlier case cannot mix into the comparison.
        std::vector<DISPLAY_GVUP_INFO> rows;
        GIVEUP_FILTER f{c.status, c.buySell, c.participant};
        EXPECT_EQ(model.LoadGiveUpTrades(f, rows), c.result) << c.status << c.buySell << c.participant;
        EXPECT_EQ(Column(rows, kGvColTrade), c.trades) << c.status << c.buySell << c.participant;
    }
    std::vector<DISPLAY_GVUP_INFO> rows;
    EXPECT_EQ(model.LoadPendingGiveUpTrades(rows), 1);
    EXPECT_EQ(Column(rows, kGvColTrade), (std::vector<std::string>{"501", "502"}));
    // The list still holds 501 and 502 from the pending load. The four rows added after them come
    // in the order A, P, P, R, not by trade number.
    EXPECT_EQ(model.LoadAllGiveUpTrades(rows), 1);  // appends
    EXPECT_EQ(Column(rows, kGvColTrade), (std::vector<std::string>{"501", "502", "503", "501", "502", "504"}));  // the store's order
}

TEST_F(GiveUpTrdTest, GoldenRequests) {
    ldb_gvup_info r = Record(501);
    r.trade_state = 7;  // sent with expiry -1
    // Left uninitialised: the comparison of all 122 bytes then requires BuildGiveUpRequest to
    // write each one, zeros included.
    uint8_t q[CGiveUpTrd::kRequestBytes];
    CGiveUpTrd::BuildGiveUpRequest(r, kGiveUpApprove, q);
    std::vector<uint8_t> want(122, 0);
    auto be = [&](size_t at, uint64_t v, int n) {
        // Writes the top byte first: 501 in four bytes becomes 00 00 01 F5. The code at 10 and the
        // length at 38 are copied natively instead, since the header is in PC order.
        for (int i = 0; i < n; ++i) want[at + i] = uint8_t(v >> (8 * (n - 1 - i)));
    };
    auto text = [&](size_t at, const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) want[at + i] = i < std::strlen(s) ? uint8_t(s[i]) : ' ';
    };
    const int16_t code = 4500, length = 122;
    std::memcpy(&want[10], &code, 2);
    std::memcpy(&want[38], &length, 2);
    uint64_t order;
    // The double's bit pattern is copied, not its value converted, so the order number is expected
    // as a byte-reversed double.
    std::memcpy(&order, &r.order_number, 8);
    be(42, order, 8);
    be(50, 501, 4);
    text(54, "FUTCUR", 6);
    text(60, "USDINR", 10);
    // The first -1 is the expiry, sent so because of trade state 7; the second is the future's own
    // strike.
    be(70, 0xFFFFFFFFu, 4);
    be(74, 0xFFFFFFFFu, 4);
    text(78, "XX", 2);
    be(80, 2, 2);
    be(82, 10, 4);
    be(86, 825000000, 4);
    text(90, "DEM01", 5);
    be(96, 1, 2);
    be(98, 7, 2);
    // Bytes not set in want must be zero: 95, 100 to 103, 106 and 119 to 121. A request therefore
    // carries no give-up state; in the approve-file test the reply has it at 119.
    want[104] = 'N';
    want[105] = 'O';
    text(107, "PART01", 12);
    EXPECT_EQ(std::vector<uint8_t>(q, q + 122), want);

    // Parked behind the allowance counts as sent; a refused post does not.
    giveUpLink.allowance = 0;
    // With no allowance the request waits in the model's queue, and it is posted when
    // FlushPendingQueue runs with allowance again.
    EXPECT_EQ(model.SendGiveUpRequest(r, kGiveUpReject), 1);
    EXPECT_EQ(model.PendingQueue().GetCount(), 1);
    EXPECT_TRUE(giveUpLink.posted.empty());
    giveUpLink.allowance = 5;
    giveUpLink.FlushPendingQueue(&model.PendingQueue());
    ASSERT_EQ(giveUpLink.posted.size(), 1u);
    // The code is read low byte first: 0x97 | 0x11 << 8 = 4503, the reject request.
    EXPECT_EQ(giveUpLink.posted[0][10] | giveUpLink.posted[0][11] << 8, 4503);
    giveUpLink.refusePosts = true;
    EXPECT_EQ(model.SendGiveUpRequest(r, kGiveUpApprove), 0);
    EXPECT_EQ(model.SendApproveAll(), 0);

    giveUpLink.refusePosts = false;
    giveUpLink.allowance = 0;  // approve-all is posted at once
    // Refused posts are not recorded, so the approve-all request is the second entry in posted,
    // directly after the flushed reject.
    EXPECT_EQ(model.SendApproveAll(), 1);
    ASSERT_EQ(giveUpLink.posted.size(), 2u);
    std::vector<uint8_t> all(46, 0);
    const int16_t allCode = 4513, allLength = 46;
    std::memcpy(&all[10], &allCode, 2);
    std::memcpy(&all[38], &allLength, 2);
    // The body is the member id alone: five characters at 40, and byte 45 stays zero.
    std::memcpy(&all[40], "DEM01", 5);
    EXPECT_EQ(giveUpLink.posted[1], all);
}

TEST_F(GiveUpTrdTest, ReplyKeysReversedInPlace) {
    uint8_t reply[CGiveUpTrd::kRequestBytes];
    // A request built with the approved code serves as the host's reply, as both have the same
    // layout with big-endian fields.
    CGiveUpTrd::BuildGiveUpRequest(Record(501), kGiveUpApproved, reply);
    // Turns just the order, trade and side fields into PC order, so later code reads these three
    // natively and the others through GetBe32. A second call would turn them back.
    CGiveUpTrd::ReverseReplyKeys(reply, sizeof reply);
    double order;
    int32_t trade;
    int16_t side;
    std::memcpy(&order, reply + 42, 8);
    std::memcpy(&trade, reply + 50, 4);
    std::memcpy(&side, reply + 96, 2);
    EXPECT_EQ(order, 1100000000000501.0);
    EXPECT_EQ(trade, 501);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(GetBe32(reinterpret_cast<GIVEUP_MESSAGE*>(reply)->quantity), 10);  // the rest stays as sent
    uint8_t shortReply[60] = {1, 2, 3};
    // Sixty bytes would hold the order and trade fields but not the side at 96, so the length is
    // checked against the whole layout before anything is changed.
    CGiveUpTrd::ReverseReplyKeys(shortReply, sizeof shortReply);  // shorter than its layout: untouched
    EXPECT_EQ(shortReply[0], 1);
}

TEST_F(GiveUpTrdTest, SavedLinePassesTheUploadCheck) {
    ldb_gvup_info option = Record(502);
    Put(option.instrument_name, "OPTCUR");
    option.strike_price = 745000000;
    Put(option.option_type, "CE");
    Store(Record(501));
    Store(option);
    std::vector<DISPLAY_GVUP_INFO> rows;
    model.LoadPendingGiveUpTrades(rows);
    ASSERT_EQ(rows.size(), 2u);
    const std::string line = CGiveUpTrd::FormatFileLine(rows[0]);
    // Empty strike and option type are written as blanks, because the parser takes consecutive
    // commas as one separator and would otherwise shift the later fields.
    EXPECT_EQ(line,
              "501     ,B   ,DEM01 ,PART01       ,FUTCUR ,USDINR    ,26 DEC 2026 ,           ,   ,10           ,"
              "82.5000    ,P    ,O   ,U   ,1100000000000501,01 DEC 2026 04:30:00,          ");
    for (const DISPLAY_GVUP_INFO& row : rows) {
        GiveUpUploadFields f;
        const std::string saved = CGiveUpTrd::FormatFileLine(row);
        // The check needs the fields of the same line, so parsing comes first. Parsing also strips
        // the padding and joins "26 DEC 2026" to "26DEC2026".
        EXPECT_EQ(CGiveUpTrd::ParseUploadLine(saved, f), 1);
        EXPECT_EQ(model.ValidateUploadLine(saved, f), kGiveUpLineGood) << saved;
    }
    GiveUpUploadFields f;
    CGiveUpTrd::ParseUploadLine(line, f);
    EXPECT_EQ(f[kUpExpiry], "26DEC2026");
    EXPECT_EQ(f[kUpStrike], "");
    EXPECT_EQ(f[kUpOptionType], "");
    EXPECT_EQ(f[kUpOrder], "1100000000000501");
    // The double comma counts as one separator, so DEM01 is the third field and the participant is
    // missing. It must come back empty although f still held PART01 from the line before.
    EXPECT_EQ(CGiveUpTrd::ParseUploadLine("501,B,,DEM01", f), 0);  // short: the rest empty
    EXPECT_EQ(f[kUpParticipant], "");
    EXPECT_EQ(f[kUpInstrument], "");
}

TEST_F(GiveUpTrdTest, UploadCheckCodesAndTheErrorFile) {
    // Trade 502 is deliberately not stored, so its line below finds no give-up, while 504 is
    // stored but has state R.
    Store(Record(501));
    Store(Record(503, 'A'));
    Store(Record(504, 'R'));
    auto lineOf = [](int32_t trade, const char* participant, const char* instrument, const char* expiry,
                     const char* status, const char* strike = " ", const char* option = " ") {
        // Empty fields are blanks, as in a saved file: consecutive commas are one separator.
        return std::to_string(trade) + ",B,DEM01," + participant + "," + instrument + ",USDINR," + expiry + "," +
               strike + "," + option + ",10,82.5," + status + ",O,U," + std::to_string(1100000000000000LL + trade) +
               ",01 DEC 2026 10:00:00,  ";
    };
    struct Case {
        std::string line;
        int result;
    };
    const Case cases[] = {
        {lineOf(501, "PART01", "FUTCUR", "26 DEC 2026", "p"), kGiveUpLineGood},
        {lineOf(501, "PART01", "FUTCURR", "26 DEC 2026", "P"), kGiveUpBadContract},  // name too long
        {lineOf(501, "PART01", "FUTXXX", "26 DEC 2026", "P"), kGiveUpBadContract},   // unknown, with an expiry
        {lineOf(501, "PART01", "FUTCUR", "27 DEC 2026", "P"), kGiveUpBadContract},   // no contract
        {lineOf(501, "PART01", "OPTCUR", "26 DEC 2026", "P", "74.5", "PE"), kGiveUpBadContract},
        {lineOf(502, "PART01", "FUTCUR", "26 DEC 2026", "P"), kGiveUpNoRecord},      // no such give-up
        {lineOf(504, "PART01", "FUTCUR", "26 DEC 2026", "R"), kGiveUpNoRecord},      // neither P nor A
        {lineOf(501, "PART99", "FUTCUR", "26 DEC 2026", "P"), kGiveUpBadParticipant},
        {lineOf(503, "PART01", "FUTCUR", "26 DEC 2026", "a"), kGiveUpLineOld},       // old: not written
    };
    // Validation writes its failures to this file, so it is opened once before the loop and closed
    // before WriteResultFiles opens it for itself.
    ASSERT_TRUE(model.OpenErrorFile());
    std::string expected;
    for (const Case& c : cases) {
        GiveUpUploadFields f;
        CGiveUpTrd::ParseUploadLine(c.line, f);
        const int result = model.ValidateUploadLine(c.line, f);
        // The caller sees good, old or a plain 0; the specific reason goes to the error file,
        // appended directly to the line's text.
        EXPECT_EQ(result, c.result == kGiveUpLineGood || c.result == kGiveUpLineOld ? c.result : 0) << c.line;
        if (result == kGiveUpLineFailed) expected += "\r\n" + c.line + std::to_string(c.result);
    }
    model.CloseErrorFile();
    model.WriteResultFiles(cases[0].line, kGiveUpHostRefused);  // opened and closed for the entry
    expected += "\r\n" + cases[0].line + "999";  // text files: a line break is CR LF
    // A result of 4 is neither an approval nor a refusal here, so neither the error file nor the
    // count of approved lines changes.
    model.WriteResultFiles("ignored", 4);
    EXPECT_EQ(ResultFile(model.ErrorPath()), expected);
    EXPECT_EQ(model.ApprovedLines(), 0);
}

TEST_F(GiveUpTrdTest, ApproveFileEntries) {
    ldb_gvup_info option = Record(502);
    Put(option.instrument_name, "OPTCUR");
    option.strike_price = 745000000;
    Put(option.option_type, "CE");
    option.buy_sell = 2;
    ldb_gvup_info auction = Record(503);
    auction.trade_state = 7;
    std::string expected;
    for (const ldb_gvup_info& r : {Record(501), option, auction}) {
        uint8_t reply[CGiveUpTrd::kRequestBytes];
        CGiveUpTrd::BuildGiveUpRequest(r, kGiveUpApproved, reply);
        // The request has no activity time, so it is added to make a full reply. The expiry is put
        // back too, since the builder sent -1 for state 7; the third line still shows a blank
        // date, so that blank follows from the state.
        PutBe32(reinterpret_cast<GIVEUP_MESSAGE*>(reply)->activity_time, r.list_value);
        PutBe32(reinterpret_cast<GIVEUP_MESSAGE*>(reply)->expiry, r.expiry_date);
        reply[119] = 'A';
        // The reply is passed with its fields still big-endian, without ReverseReplyKeys. Unlike a
        // saved line, the entry ends after the time, with no blank field behind it.
        const std::string entry = model.FormatApprovedLine(reply, sizeof reply);
        model.WriteResultFiles(entry, kGiveUpApproved);
        expected += "\r\n" + entry;
    }
    EXPECT_EQ(model.ApprovedLines(), 3);
    const std::string file = ResultFile(model.ApprovePath());
    // The file is compared twice: here with the entries as formatted, below with literal text,
    // which separates a writing error from a formatting one.
    EXPECT_EQ(file, expected);
    const std::vector<std::string> want{
        "501     ,B   ,DEM01 ,PART01       ,FUTCUR ,USDINR    ,26 DEC 2026 ,           ,   ,10           ,"
        "82.5000    ,A    ,O   ,U   ,1100000000000501,01 DEC 2026 04:30:00",
        "502     ,S   ,DEM01 ,PART01       ,OPTCUR ,USDINR    ,26 DEC 2026 ,74.5000    ,CE ,10           ,"
        "82.5000    ,A    ,O   ,U   ,1100000000000502,01 DEC 2026 04:30:00",
        "503     ,B   ,DEM01 ,PART01       ,FUTCUR ,USDINR    ,            ,           ,   ,10           ,"
        "82.5000    ,A    ,O   ,U   ,1100000000000503,01 DEC 2026 04:30:00",
    };
    EXPECT_EQ(file, "\r\n" + want[0] + "\r\n" + want[1] + "\r\n" + want[2]);
}

// The dialog on the same bench, run modally with scripted steps.
class GiveUpTrdDlgTest : public GiveUpTrdTest {
protected:
    // These two flags are static and the dialog service is shared by the process, so values left
    // by one test would reach the next. Clearing the service also resets the log that the save
    // test counts.
    void SetUp() override {
        GiveUpTrdTest::SetUp();
        CGiveUpTrdDlg::s_ApproveAll = false;
        CGiveUpTrdDlg::s_SortAscending = true;
        platform::fw::CommonDialogService::Instance().Clear();
    }
    // DoModal does not return until the dialog closes, so the steps are queued first and run from
    // inside its message loop. The first entry holds the script back until the window is visible.
    // An ASSERT that fails in a step ends that step alone, and the exit step still closes the
    // dialog.
    void Run(CGiveUpTrdDlg& d, std::vector<std::function<void()>> steps) {
        testsupport::ModalScript script;
        script.Add([&d] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
        for (auto& step : steps)
            script.Add([step] {
                step();
                return true;
            });
        script.Add([&d] {
            if (d.GetSafeHwnd()) Press(d, CGiveUpTrdDlg::kExit);
            return true;
        });
        script.Start();
        d.DoModal();
        // Without this check, a step that was never reached would leave its expectations untested
        // while the test passed.
        EXPECT_TRUE(script.Done());
    }
    static HWND Item(CGiveUpTrdDlg& d, UINT id) { return ::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id)); }
    // SendMessage returns after the click has been handled, so a test can check the outcome on the
    // next line.
    static void Press(CGiveUpTrdDlg& d, UINT id) { ::SendMessage(Item(d, id), BM_CLICK, 0, 0); }
    static bool Enabled(CGiveUpTrdDlg& d, UINT id) { return ::IsWindowEnabled(Item(d, id)); }
    // Clears the old selection before setting the new one, then calls OnRowSelected itself so that
    // the buttons are updated before it returns.
    static void Select(CGiveUpTrdDlg& d, std::vector<int> rows) {
        for (int i = 0; i < d.List().GetItemCount(); ++i) d.List().SetItemState(i, 0, LVIS_SELECTED);
        for (int r : rows) d.List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        d.OnRowSelected();
    }
    std::vector<int16_t> PostedCodes() const {
        std::vector<int16_t> out;
        for (const auto& p : giveUpLink.posted) out.push_back(static_cast<int16_t>(p[10] | p[11] << 8));
        return out;
    }
    // Returns the claim flag, 1 while a request for the trade is outstanding and 0 once released;
    // -1 means the record was not found, so a wrong key cannot pass as a released trade.
    int InProcess(int32_t trade) {
        ldb_gvup_info r{};
        GVUP_ORDER_TRADE_KEY key{1100000000000000.0 + trade, trade, 'N', {}};
        return db_.ReadGiveUpInfo(1, key, &r) == 0 ? r.in_process : -1;
    }
};

TEST_F(GiveUpTrdDlgTest, ApproveAndRejectSelectedRows) {
    Store(Record(501));
    Store(Record(502));
    Store(Record(503, 'A'));
    CGiveUpTrdDlg d(nullptr, &giveUpLink);
    Run(d, {[&] {
        EXPECT_EQ(d.List().GetItemCount(), 2);
        EXPECT_FALSE(Enabled(d, CGiveUpTrdDlg::kApprove));
        EXPECT_FALSE(Enabled(d, CGiveUpTrdDlg::kApproveAll));  // the market has not closed
        // Called directly because the button is disabled, which tests the handler's own guard.
        d.OnApprove();  // nothing selected: nothing sent
        EXPECT_TRUE(giveUpLink.posted.empty());
        Select(d, {0, 1});
        EXPECT_TRUE(Enabled(d, CGiveUpTrdDlg::kApprove));
        Press(d, CGiveUpTrdDlg::kApprove);
        EXPECT_EQ(PostedCodes(), (std::vector<int16_t>{4500, 4500}));
        EXPECT_EQ(d.GetStatusText(), "Sending Message To Host - Please wait.");
        EXPECT_FALSE(Enabled(d, CGiveUpTrdDlg::kApprove));
        // Pressed again before the answers: the claimed trades are not sent twice.
        Select(d, {0, 1});
        Press(d, CGiveUpTrdDlg::kReject);
        EXPECT_EQ(giveUpLink.posted.size(), 2u);
        EXPECT_EQ(d.GetStatusText(), "Sending Message To Host - Please wait.");
        // In the Approved view a selected row cannot be acted on.
        Press(d, CGiveUpTrdDlg::kApproved);
        EXPECT_EQ(d.List().GetItemCount(), 1);
        Select(d, {0});
        EXPECT_FALSE(Enabled(d, CGiveUpTrdDlg::kApprove));
        EXPECT_FALSE(Enabled(d, CGiveUpTrdDlg::kReject));
    }});
}

TEST_F(GiveUpTrdDlgTest, ApproveAllWarnsBeforeTheNextClick) {
    Store(Record(501));
    giveUpLink.marketStatus = 2;
    CGiveUpTrdDlg d(nullptr, &giveUpLink);
    Run(d, {[&] {
        ASSERT_TRUE(Enabled(d, CGiveUpTrdDlg::kApproveAll));
        Press(d, CGiveUpTrdDlg::kApproveAll);
        // The expected sequence is one posted approve-all, a reject click that warns, a new
        // selection that restarts the warning, and two more clicks of which the second posts 4503.
        EXPECT_EQ(PostedCodes(), (std::vector<int16_t>{4513}));
        EXPECT_EQ(d.GetStatusText(), "Your request for Giveup Approve All has been accepted");
        EXPECT_FALSE(Enabled(d, CGiveUpTrdDlg::kApproveAll));  // none while one is outstanding
        Select(d, {0});
        Press(d, CGiveUpTrdDlg::kReject);
        EXPECT_EQ(d.GetStatusText(), "You have already clicked on 'Approve all'.Please click 'Reject' again");
        EXPECT_EQ(giveUpLink.posted.size(), 1u);
        Select(d, {0});  // selecting a pending row resets the count: warned again
        Press(d, CGiveUpTrdDlg::kReject);
        EXPECT_EQ(giveUpLink.posted.size(), 1u);
        Press(d, CGiveUpTrdDlg::kReject);  // the second click sends
        EXPECT_EQ(PostedCodes(), (std::vector<int16_t>{4513, 4503}));
    }});
}

TEST_F(GiveUpTrdDlgTest, HostErrorTextIsReadWithinItsBytes) {
    Store(Record(501));
    CGiveUpTrdDlg d(nullptr, &giveUpLink);
    Run(d, {[&] {
        // The text starts at 50, so a 290-byte message holds 240 bytes of it. The stated length of
        // 1000 must be limited to that; dropping the line break leaves 239.
        std::vector<uint8_t> error(290, 'x');
        const int16_t code = 4511;
        std::memcpy(&error[10], &code, 2);
        error[48] = 0x03;  // 1000, big-endian: beyond the copy
        error[49] = 0xE8;
        error[60] = '\n';
        d.OnHostData(error.data(), error.size());
        EXPECT_EQ(d.GetStatusText(), std::string(239, 'x'));  // 240 bytes, the control byte dropped
        // Sixty bytes are too few for the 122-byte reply, so the approval must be ignored even
        // though its code is a known one.
        std::vector<uint8_t> shortCopy(60, 0);
        const int16_t approved = 4502;
        std::memcpy(&shortCopy[10], &approved, 2);
        d.OnHostData(shortCopy.data(), shortCopy.size());  // shorter than its layout: nothing changes
        EXPECT_EQ(d.GetStatusText(), std::string(239, 'x'));
    }});
}

TEST_F(GiveUpTrdDlgTest, SortAndSave) {
    Store(Record(501));
    Store(Record(503));
    Store(Record(502));
    CGiveUpTrdDlg d(nullptr, &giveUpLink);
    Run(d, {[&] {
        d.SortBy(kGvColTrade);  // the first sort of the first column is descending
        EXPECT_EQ(Column(d.Rows(), kGvColTrade), (std::vector<std::string>{"503", "502", "501"}));
        d.SortBy(kGvColTrade);
        EXPECT_EQ(Column(d.Rows(), kGvColTrade), (std::vector<std::string>{"501", "502", "503"}));
        d.SortBy(kGvColExpiry);  // equal dates keep the list's order
        EXPECT_EQ(Column(d.Rows(), kGvColTrade), (std::vector<std::string>{"501", "502", "503"}));
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.path = "L:\\user\\saved.txt";
        // Queued before the click, because the save handler asks for the file name while Press is
        // still running.
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        Press(d, CGiveUpTrdDlg::kSave);
        EXPECT_EQ(d.GetStatusText(), " GvUp Trd details saved in file successfully ");
        const std::string saved = Read("saved.txt");
        EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 3);
        // An empty list: no file dialog at all.
        ::SetWindowText(Item(d, CGiveUpTrdDlg::kParticipant), "PART02");
        Press(d, CGiveUpTrdDlg::kRefresh);
        EXPECT_EQ(d.List().GetItemCount(), 0);
        Press(d, CGiveUpTrdDlg::kSave);
        EXPECT_EQ(d.GetStatusText(), "No Data Avilable for Saving.....");
        // The count is still 1 from the successful save, which proves that the empty list asked
        // for no file.
        EXPECT_EQ(platform::fw::CommonDialogService::Instance().Log().size(), 1u);
        ::SetWindowText(Item(d, CGiveUpTrdDlg::kParticipant), "PART99");
        Press(d, CGiveUpTrdDlg::kRefresh);
        EXPECT_EQ(d.GetStatusText(), " Participant is Invalid.");
    }});
    // The folders are kept for the next dialog.
    std::string paths;
    // Read after the dialog has closed. Both halves around the '|' hold the folder of the one file
    // saved above.
    CAppRegistry().GetUserValue("GvUpPath", paths, 1);
    EXPECT_EQ(paths, "L:\\user|L:\\user");
}

TEST_F(GiveUpTrdDlgTest, UploadSendsValidLinesAndCollectsTheResults) {
    Store(Record(501));
    Store(Record(502));
    std::vector<DISPLAY_GVUP_INFO> rows;
    model.LoadPendingGiveUpTrades(rows);
    ASSERT_EQ(rows.size(), 2u);
    std::string bad = CGiveUpTrd::FormatFileLine(rows[1]);
    // The replacement has the same length, so the columns stay in place and the unknown
    // participant is the line's one fault.
    bad.replace(bad.find("PART01"), 6, "PART77");
    const std::string path =
        Write("upload.txt", CGiveUpTrd::FormatFileLine(rows[0]) + "\r\n" + bad + "\r\n\r\nignored\r\n");
    CGiveUpTrdDlg d(nullptr, &giveUpLink);
    Run(d, {[&] {
        ::SetWindowText(Item(d, CGiveUpTrdDlg::kFileName), path.c_str());
        Press(d, CGiveUpTrdDlg::kUpload);
        EXPECT_EQ(PostedCodes(), (std::vector<int16_t>{4500}));
        EXPECT_EQ(d.Model().UploadedLines(), 2);  // the empty line ends the file
        EXPECT_TRUE(d.UploadInProgress());
        // The dialog writes through its own model, but both models take their folder from the same
        // link, so the test's model names the same file.
        EXPECT_EQ(ResultFile(model.ErrorPath()), "\r\n" + bad + "112");
        // The host refuses the sent line: it goes to the error file with 999 and the upload ends.
        std::vector<uint8_t> error(290, 0);
        const int16_t code = 4511;
        std::memcpy(&error[10], &code, 2);
        error[17] = 501 >> 24;
        error[18] = (501 >> 16) & 0xFF;
        error[19] = (501 >> 8) & 0xFF;
        error[20] = 501 & 0xFF;
        const uint64_t order = 1100000000000501ULL;
        // The error message carries both keys as eight-byte big-endian integers, trade at 14 and
        // order at 30, unlike a request, which sends the order as a double. For 501 the last two
        // trade bytes, at 20 and 21, are 01 F5.
        for (int i = 0; i < 8; ++i) {
            error[14 + i] = static_cast<uint8_t>((uint64_t{501} >> (56 - 8 * i)) & 0xFF);
            error[30 + i] = static_cast<uint8_t>((order >> (56 - 8 * i)) & 0xFF);
        }
        d.OnHostData(error.data(), error.size());
        // One line was sent and one answer has come, so nothing is outstanding. The locally
        // rejected line does not count as waiting.
        EXPECT_FALSE(d.UploadInProgress());
        EXPECT_EQ(ResultFile(model.ErrorPath()),
                  "\r\n" + bad + "112\r\n" + CGiveUpTrd::FormatFileLine(rows[0]) + "999");
        EXPECT_EQ(d.GetStatusText(), "Please Check the Giveup_Error.txt in VranCDData-QWX\\CD folder for errors.");
    }});
}

TEST_F(GiveUpTrdDlgTest, ParkedRequestsAreReleasedOnExit) {
    Store(Record(501));
    // With no allowance the approval is parked, yet the trade is already claimed. The inner block
    // closes and destroys the dialog before the last checks; a claim left at 1 would block the
    // trade from being sent again.
    giveUpLink.allowance = 0;
    {
        CGiveUpTrdDlg d(nullptr, &giveUpLink);
        Run(d, {[&] {
            Select(d, {0});
            Press(d, CGiveUpTrdDlg::kApprove);
            EXPECT_EQ(d.Model().PendingQueue().GetCount(), 1);
            EXPECT_EQ(InProcess(501), 1);
        }});
    }
    EXPECT_TRUE(giveUpLink.posted.empty());
    EXPECT_EQ(InProcess(501), 0);  // can be approved again
}

}  // namespace

TEST_F(GiveUpTrdDlgTest, PrintLinesAndAnEmptyList) {
    DISPLAY_GVUP_INFO row;
    const char* texts[kGvColumns] = {"501", "B", "1001", "PART00000002X", "FUTCUR", "USDINR", "28JAN2027",
                                     "-1",  "XX", "100", "82.5000", "P",  "O",  "U", "1100000000000501"};
    for (int c = 0; c < kGvColumns; ++c) row.text[c] = texts[c];
    // Each text padded to its width; the order number unpadded.
    EXPECT_EQ(CGiveUpTrdDlg::FormatPrintLine(row),
              "501     B   1001  PART00000002X FUTCUR USDINR     28JAN2027   -1         XX 100        82.5000    "
              "P    O   U   1100000000000501");
    // The trade column is eight wide. Ten digits push the following columns two places right, and
    // the B comes directly after them without a gap.
    row.text[kGvColTrade] = "1234567890";  // wider than its column: kept whole
    EXPECT_EQ(CGiveUpTrdDlg::FormatPrintLine(row).substr(0, 14), "1234567890B   ");
    EXPECT_EQ(CGiveUpTrdDlg::PrintHeaderLine(),
              "Trd.No B/S TM_Id Participant   Instru Symbol     Expiry      St.Pri   Op Volume     Mar.Pr   Stat "
              "O/C U/V Ord.No");
    // No give-up is stored in this test, so the dialog opens with an empty list and Print reports
    // that instead of printing.
    CGiveUpTrdDlg d(nullptr, &giveUpLink);
    Run(d, {[&] {
        Press(d, CGiveUpTrdDlg::kPrint);
        EXPECT_EQ(d.GetStatusText(), "No Data avilable for Printing");
    }});
}
