// Give-up confirmations, participant trades and the give-up flag on a test
// database: the give-up records and trade records they keep, and the
// message record's filter fields.
#include <gtest/gtest.h>

#include "UserDbTest.h"
#include "app/CAppSession.h"
#include "runtime/CUtility.h"
#include "printing/tests/SlipRecorder.h"

using namespace ottest;

namespace {

// Feeds hand-built give-up confirmations and participant trades to the helper, then reads back the
// give-up record, the trade rows, the filter fields and the text lines. Both builders use this
// order and trade number, which together with the flag 'N' form the record's key, so a
// confirmation lands on the record that the participant trade created. Steps inside a test build
// on one another and cannot be reordered. The test link supplies the database and counts slips;
// the last test puts the program's own link in its place.
constexpr double kOrder = 1100000000000777.0;
constexpr int32_t kTrade = 501;

struct DbLink : DecimalsLink {
    CKorvexDB* db = nullptr;
    int slips = 0;
    CKorvexDB* UserDb() override { return db; }
    void QueueGiveUpSlip(const uint8_t*, size_t length) override {
        // The slip is the whole confirmation, so its length is checked on every call and a test
        // need only compare the count.
        EXPECT_EQ(length, 122u);
        ++slips;
    }
};

// A give-up confirmation (122 bytes).
HostBytes GiveUp(int16_t code, int16_t book = 1) {
    HostBytes g(code, 0, 122);
    g.BeDouble(42, kOrder);
    g.Be32(50, kTrade);
    g.Text(54, "FUTCUR");
    g.Text(60, "USDINR    ");
    g.Be32(70, 1482883200);
    g.Be32(74, -1);
    g.Text(78, "XX");
    g.Be32(82, 10);
    g.Be32(86, 725000000);
    g.Text(90, "DEM01");
    g.Be16(96, 1);
    g.Be16(98, book);
    // The time of the confirmation. Participant trades carry 888 instead, so a stored 777 or 888
    // tells which message a record was built from.
    g.Be32(100, 777);
    g.bytes[104] = 'N';
    g.bytes[105] = 'O';
    g.bytes[106] = 'U';
    g.Text(107, "PART1       ");
    // The status byte follows the code: 4502 and 4506 approve, the other codes used here, 4505 and
    // 4507, reject.
    g.bytes[119] = code == 4502 || code == 4506 ? 'A' : 'R';
    g.bytes[120] = 'N';
    return g;
}

// A participant trade (the trade confirmation layout, 296 bytes).
HostBytes ParticipantTrade(int16_t code) {
    HostBytes t(code, 0, 296);
    t.BeDouble(40, kOrder);
    t.Text(48, "DEM01");
    // A sale, where the confirmation is a purchase, so a record rebuilt from the confirmation
    // shows a changed side.
    t.Be16(68, 2);
    t.Be32(96, kTrade);
    t.Be32(100, 10);
    t.Be32(104, 725000000);
    t.Be32(114, 888);
    t.Text(136, "FUTCUR");
    t.Text(142, "USDINR    ");
    t.Be32(152, 1482883200);
    t.Be32(156, -1);
    t.Text(160, "XX");
    t.bytes[164] = 'C';
    t.bytes[166] = '1';
    // Code 4509 modifies the trade, so it names another participant and the rewrite becomes
    // visible in the record.
    t.Text(182, code == 4509 ? "PART2       " : "PART1       ");
    t.bytes[208] = 'P';
    return t;
}

class GiveUpTest : public UserDbTestOf<DbLink> {
protected:
    int ReadGiveUp(ldb_gvup_info* out) {
        GVUP_ORDER_TRADE_KEY key{};
        // The key starts zeroed, so the bytes not set below have a known value, as in the braced
        // key of the confirmation test.
        key.order_number = kOrder;
        key.trade_number = kTrade;
        key.flag = 'N';
        return db_.ReadGiveUpInfo(1, key, out);
    }
};

TEST_F(GiveUpTest, ParticipantTradesKeepTheGiveUpRecord) {
    HostBytes added = ParticipantTrade(4508);
    MSG_AREA_RECORD r{};
    helper.OnMsg4508(added.Message(), &r, r.lines[0]);
    EXPECT_STREQ(r.category, "PRT");
    EXPECT_STREQ(r.symbol, "USDINR");
    EXPECT_STREQ(r.member_id, "DEM01");
    EXPECT_EQ(r.line_count, 2);
    ldb_gvup_info g{};
    ASSERT_EQ(ReadGiveUp(&g), 0);
    EXPECT_EQ(g.buy_sell, 2);
    EXPECT_EQ(g.trade_quantity, 10);
    EXPECT_EQ(g.trade_price, 725000000);
    EXPECT_EQ(g.trade_state, 1);
    EXPECT_EQ(g.list_value, 888);
    EXPECT_EQ(g.giveup_state, 'P');
    EXPECT_EQ(g.flag_character, 'N');
    EXPECT_EQ(g.open_close, 'C');
    // The builder writes no cover character and no give-up flag; 'U' and 'N' are what the helper
    // fills in for a participant trade.
    EXPECT_EQ(g.cover_uncover, 'U');
    EXPECT_STREQ(g.participant, "PART1");
    EXPECT_EQ(g.record_flag, 'N');

    HostBytes modified = ParticipantTrade(4509);
    helper.OnMsg4509(modified.Message(), &r, r.lines[0]);
    ASSERT_EQ(ReadGiveUp(&g), 0);
    EXPECT_STREQ(g.participant, "PART2");
    HostBytes cancelled = ParticipantTrade(4510);
    // Cancellations go through the same method as modifications; the code in the message, 4510
    // against 4509, makes the difference.
    helper.OnMsg4509(cancelled.Message(), &r, r.lines[0]);
    ASSERT_EQ(ReadGiveUp(&g), 0);
    EXPECT_EQ(g.record_flag, 'Y');  // written from a cancelled participant trade
}

// The corporate-action level is kept typed from both layouts; a participant
// trade's status byte outside 'P', 'A' and 'R' is kept as pending.
TEST_F(GiveUpTest, RecordBuiltFromCaLevelAndStatusByte) {
    HostBytes confirmation = GiveUp(4502);
    confirmation.Be16(80, 3);
    ldb_gvup_info g{};
    helper.UnpackGiveUpRecord(confirmation.Message(), &g);
    EXPECT_EQ(g.ca_level, 3);

    const struct {
        uint8_t byte;
        char state;
    } cases[] = {{'P', 'P'}, {'A', 'A'}, {'R', 'R'}, {' ', 'P'}, {0, 'P'}, {'X', 'P'}, {'a', 'P'}};
    // Seven status bytes under three codes. The lower-case 'a' shows that the letters are matched
    // exactly, and zero and blank also end as pending.
    for (const auto& c : cases) {
        for (int16_t code : {4508, 4509, 4510}) {
            HostBytes t = ParticipantTrade(code);
            t.Be16(162, 2);
            t.bytes[208] = c.byte;
            // Cleared on each pass, so a state left by the pass before cannot satisfy the checks.
            g = ldb_gvup_info{};
            helper.BuildGiveUpRecord(t.Message(), &g);
            EXPECT_EQ(g.giveup_state, c.state) << int(c.byte) << " in " << code;
            EXPECT_EQ(g.ca_level, 2);
        }
    }
}

TEST_F(GiveUpTest, GiveUpConfirmationsAndTheFlag) {
    HostBytes added = ParticipantTrade(4508);
    helper.StoreMsg4508(added.Message());
    // The participant trade waits for the member: the give-up list claims it
    // once, a second claim is told it is under way.
    ldb_gvup_info g{};
    GVUP_ORDER_TRADE_KEY key{kOrder, kTrade, 'N', {}};
    // The first claim returns 0 and marks the record as in process; the second finds that mark and
    // returns 2.
    ASSERT_EQ(db_.GetGiveupStruct(key, &g, kOrder, kTrade, 1), 0);
    EXPECT_EQ(g.in_process, 1);
    EXPECT_EQ(db_.GetGiveupStruct(key, &g, kOrder, kTrade, 1), 2);
    std::vector<ldb_gvup_info> settled;
    EXPECT_EQ(db_.GetMultipleGvUpInfo(1, settled), kLdbNotFound);  // none approved or rejected yet

    HostBytes approved = GiveUp(4502);
    MSG_AREA_RECORD r{};
    helper.OnGiveUpMsg(approved.Message(), &r, r.lines[0]);
    EXPECT_STREQ(r.category, "CAP");
    EXPECT_EQ(r.expiry_date, 1482883200);
    EXPECT_EQ(link.slips, 1);
    ASSERT_EQ(ReadGiveUp(&g), 0);
    EXPECT_EQ(g.list_value, 777);  // rebuilt from the confirmation
    // The side turns from 2 to 1, the state from 'P' to 'A', and the claim mark is cleared: the
    // confirmation replaces the record's contents, not just its state.
    EXPECT_EQ(g.buy_sell, 1);
    EXPECT_EQ(g.giveup_state, 'A');
    EXPECT_EQ(g.flag_character, 'N');
    EXPECT_EQ(g.in_process, 0);
    // Approved, it is no longer claimed.
    EXPECT_EQ(db_.GetGiveupStruct(key, &g, kOrder, kTrade, 1), 0);
    EXPECT_EQ(g.in_process, 0);
    EXPECT_EQ(db_.GetMultipleGvUpInfo(1, settled), 0);

    // The flag message names order and trade in its header.
    g.in_process = 1;
    // The approval has already cleared the mark, so it is set again by hand; otherwise the flag
    // message would have nothing visible to clear.
    ASSERT_EQ(db_.RewriteGiveUpInfoLDB(1, key, &g), 0);
    HostBytes flag(4511, 0, 40);
    const uint64_t trade = kTrade, order = static_cast<uint64_t>(kOrder);
    for (int i = 0; i < 8; ++i) {
        // Both numbers go in as 64-bit big-endian integers, highest byte first: trade 501 is
        // 0x1F5, so bytes 20 and 21 hold 01 and F5 and the six before them zero. The order number
        // is below 2^53, so its conversion from double is exact.
        flag.bytes[14 + i] = uint8_t(trade >> (56 - 8 * i));
        flag.bytes[30 + i] = uint8_t(order >> (56 - 8 * i));
    }
    helper.OnMsg4511(flag.Message(), &r, r.lines[0]);
    ASSERT_EQ(ReadGiveUp(&g), 0);
    EXPECT_EQ(g.in_process, 0);
}

// 4506/4507 on the trade record of the book the message names; a trade that
// is not stored changes nothing and the slip is still queued.
TEST_F(GiveUpTest, TradeRecordsMarkedGivenUp) {
    ldb_order_info trade{};
    trade.status = 11;
    trade.row_kind = 2;
    trade.order_number = kOrder;
    trade.fill_number = kTrade;
    trade.buy_sell = 1;
    ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
    HostBytes approved = GiveUp(4506);
    MSG_AREA_RECORD r{};
    helper.OnGiveUpMsg(approved.Message(), &r, r.lines[0]);
    EXPECT_STREQ(r.category, "GPX");
    std::vector<ldb_order_info> rows;
    ASSERT_EQ(db_.ReadOrderVersions(kOrder, rows, 1), 0);
    // Marking a trade adds a row: the old one is kept as kind 0 with status 11, and the new kind 2
    // row carries status 17 and the confirmation's state and time.
    ASSERT_EQ(rows.size(), 2u);
    int current = 0;
    for (const auto& row : rows) {
        if (row.row_kind == 2) {
            ++current;
            EXPECT_EQ(row.status, 17);
            EXPECT_EQ(row.giveup_state, 'A');
            EXPECT_EQ(row.activity_time, 777);
        } else {
            EXPECT_EQ(row.row_kind, 0);
            EXPECT_EQ(row.status, 11);
        }
    }
    EXPECT_EQ(current, 1);

    HostBytes auction = GiveUp(4507, 7);
    helper.OnGiveUpMsgAuction(auction.Message(), &r, r.lines[0]);
    // The message holds a real expiry; the auction path puts -1 in the filter field instead.
    EXPECT_EQ(r.expiry_date, -1);
    std::vector<ldb_auction_order_info> none;
    EXPECT_NE(db_.ReadAuctionOrderVersions(kOrder, none, 1), 0);
    // One slip from the 4506 above and one from this 4507, whose trade is not in the database.
    EXPECT_EQ(link.slips, 2);
}

TEST_F(GiveUpTest, Lines) {
    char time[16] = {};
    // The expected time comes from the same conversion the program uses, so these checks cover the
    // layout of the line and not the time format.
    CUtility::ExchTimeToTimeText(777, time);
    const std::string head = std::string(time) + "  M/C :0  ";
    {
        HostBytes g = GiveUp(4502);
        MSG_AREA_RECORD r{};
        helper.OnGiveUpMsg(g.Message(), &r, r.lines[0]);
        EXPECT_EQ(r.lines[0], head + "GIVEUP APPROVE : CONFIRMED Trade 501  Participant PART1 from DEM01 BUY against Order");
        // The amount is 10 times 72.5 times 1000, and the price shows all seven of its implied
        // decimals.
        EXPECT_STREQ(r.lines[1],
                     "\t\t1100000000000777  O U FUTCUR USDINR 27DEC2026 Qty 10 at 72.5000000 Amt 725000.00\t");
    }
    {
        HostBytes g = GiveUp(4507, 7);
        MSG_AREA_RECORD r{};
        helper.OnGiveUpMsgAuction(g.Message(), &r, r.lines[0]);
        EXPECT_EQ(r.lines[0], head + "GIVEUP REJECT : CONFIRMED Trade 501  Participant PART1 from DEM01 BUY against Order");
        // An auction contract has no expiry to show, so twelve blanks stand where the date would
        // be.
        EXPECT_EQ(std::string(r.lines[1]),
                  "\t\t1100000000000777  O U FUTCUR USDINR " + std::string(12, ' ') +
                      " Qty 10 at 72.5000000 Amt 725000.00\t");
    }
    CUtility::ExchTimeToTimeText(888, time);
    const std::string tradeHead = std::string(time) + "  M/C :0  ";
    {
        HostBytes t = ParticipantTrade(4510);
        // The cancelled line names the participant at 194, not the PART1 that the builder put at
        // 182.
        t.Text(194, "OLDPART     ");
        t.Text(58, "ACC9      ");
        MSG_AREA_RECORD r{};
        helper.OnMsg4509(t.Message(), &r, r.lines[0]);
        EXPECT_EQ(r.lines[0], tradeHead + "Participant Trade For OLDPART by DEM01 Cancelled against Order 1100000000000777  "
                                           "C U FUTCUR USDINR");
        EXPECT_STREQ(r.lines[1], "\t\t27DEC2026  N 10 at 72.5000000 Amt 725000.00 For CLI ACC9 Trade 501  \t");
    }
    {
        HostBytes t = ParticipantTrade(4508);
        // With the broker's own account the "For CLI" part is left out, whereas ACC9 above is
        // shown.
        t.Text(58, "DEM01     ");  // the logged-on broker's own account
        MSG_AREA_RECORD r{};
        helper.OnMsg4508(t.Message(), &r, r.lines[0]);
        EXPECT_EQ(r.lines[0],
                  tradeHead + "Participant Trade For PART1 by DEM01 SELL against Order 1100000000000777  C U FUTCUR USDINR");
        EXPECT_STREQ(r.lines[1], "\t\t27DEC2026  N 10 at 72.5000000 Amt 725000.00 Trade 501  \t");
    }
}

}  // namespace

// The program's link hands each give-up confirmation to the print thread as
// its 122-byte slip, print-now; without a print handler nothing is queued.
TEST_F(GiveUpTest, ProgramLinkQueuesTheGiveUpSlip) {
    CAppSession session;
    CAppOTHostLink app(session, &db_);
    helper.SetLink(&app);
    MSG_AREA_RECORD r{};
    HostBytes unprinted = GiveUp(4505);
    // A null line pointer is passed throughout this test, since only the slip matters. This 4505
    // must leave no trace in the recorder created below.
    helper.OnGiveUpMsg(unprinted.Message(), &r, nullptr);  // no handler installed

    printtest::SlipRecorder print;
    HostBytes approved = GiveUp(4502);
    HostBytes auction = GiveUp(4507, 7);
    helper.OnGiveUpMsg(approved.Message(), &r, nullptr);
    helper.OnGiveUpMsgAuction(auction.Message(), &r, nullptr);
    // The program's link is a local of this test while the helper belongs to the fixture, so the
    // fixture's link goes back in before the local is destroyed.
    helper.SetLink(&link);

    // Printed at once: each was posted with print-now set (else it would wait in the queue).
    EXPECT_EQ(print.Slips(), (std::vector<std::string>{"2032:122", "2032:122"}));
    const auto slips = print.Records();
    ASSERT_EQ(slips.size(), 2u);
    // The slip must equal the message byte for byte, in the order the two were sent.
    EXPECT_EQ(slips[0], std::vector<uint8_t>(approved.bytes.begin(), approved.bytes.begin() + 122));
    EXPECT_EQ(slips[1], std::vector<uint8_t>(auction.bytes.begin(), auction.bytes.begin() + 122));
}
