// Trade and give-up slips: the running text of both markets byte for byte,
// the builders from the host's confirmations and the stored records, and
// the labelled pages on "PDF Files" with their texts on the grid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "localdb/records/UserRecords.h"
#include "printing/SlipText.h"
#include "printing/TradeSlips.h"
#include "printing/tests/SlipTestSupport.h"
#include "test-support/OutputPath.h"

namespace {

using namespace sliptest;

// Drives trade and give-up slips of two markets, called CM and CD here, through COTPrintHandler.
// The Text tests alter a base TRADE_SLIP and compare the lines of TradeLineLines (CM),
// TradeTextLines (CD) or GiveUpTextLines. The Print tests begin a step earlier, with host bytes or
// a stored record, and read the resulting PDFs back. The fake behind lookup answers for contracts,
// branch and orders, so it is filled before the handler is called. The tabular switches pick
// running text at 0 and the labelled page at 1, and the number given to PrintOfflineSlip picks the
// layout: 5 CM trade, 7 CD trade, 12 give-up.
constexpr int32_t kExpiry11Jan1980 = 10 * 86400 + 12 * 3600;

// The base CM trade has a series but no instrument, expiry or strike, since the CM text prints
// none of those.
TRADE_SLIP CmTrade() {
    TRADE_SLIP s{};
    s.code = 2222;
    std::strcpy(s.symbol, "ACME");
    std::strcpy(s.series, "EQ");
    s.order_number = 42;
    s.trade_number = 9001;
    s.quantity = 100;
    // CM prices carry two implied decimals: 12345 is 123.45, and times 100 that gives the amount
    // 12345.00.
    s.price = 12345;
    // 1 prints Bought. Sold comes from 0 in the CM table and from 2 in the base CD trade.
    s.buy_sell = 1;
    std::strcpy(s.account, "AC1");
    s.book_type = 1;
    s.order_time = kNineFifteen;
    // One minute after the order, so a mix-up of the two times shows: the trade prints 09:16:05,
    // the order 09:15:05.
    s.trade_time = kNineFifteen + 60;
    std::strcpy(s.remarks, "rem");
    std::strcpy(s.participant, "PART1");
    std::strcpy(s.counter_party, "CP1");
    s.pro_client = 1;
    return s;
}

TRADE_SLIP CdTrade() {
    TRADE_SLIP s{};
    s.code = 2222;
    std::strcpy(s.instrument, "FUTCUR");
    std::strcpy(s.symbol, "ZZXUSD");
    // Seconds from 1 January 1980, so ten and a half days print as 11JAN1980.
    s.expiry = kExpiry11Jan1980;
    // -1 stands for no strike; the price then follows the expiry directly. The strike row of the
    // table sets 830000000 and gets 83.0000 and CE in between.
    s.strike = -1;
    s.order_number = 77;
    s.trade_number = 55;
    s.quantity = 2;
    // CD prices carry seven implied decimals, so this is 83.25. With quantity 2 and multiplier
    // 1000 the amount is 2 x 83.25 x 1000 = 166500.00.
    s.price = 832500000;
    s.buy_sell = 2;
    std::strcpy(s.account, "AC2");
    s.book_type = 1;
    s.order_time = kNineFifteen;
    s.trade_time = kNineFifteen + 60;
    std::strcpy(s.remarks, "r2");
    std::strcpy(s.participant, "P2");
    // 2 prints PRO and 1 prints CLI, except under the participant code 4509, which prints CLI for
    // this same trade.
    s.pro_client = 2;
    s.open_close = 'O';
    s.user_id = 1001;
    s.branch = 12;
    s.cover = 'U';
    return s;
}

class TradeSlipText : public ::testing::Test {
protected:
    // Four decimals and a multiplier of 1000. A symbol without an entry falls back to seven
    // decimals and 1000, so the same trade then reads 83.2500000 with the amount unchanged.
    void SetUp() override { lookup.fake->contracts["ZZXUSD"] = {4, 1000}; }
    LookupScope lookup;
};

TEST_F(TradeSlipText, CmRunningTextIsByteExact) {
    const auto lines = COTPrintHandler::TradeLineLines(CmTrade());
    // The date is taken from DateText instead of a literal, so the test fixes its place in the
    // line and not its wording.
    const std::vector<std::string> expected{
        "\n\rTrade No: 9001 Bought Qty: 100 in ACME EQ N @ Price: 123.45 Amt:\n\r",
        "\r12345.00 for A/C:AC1 Settlor:PART1 TRADE CONFIRMATION SLIP\n\r",
        "\rat:09:16:05 on " + sliptext::DateText(0) + " Order Number:42 at:09:15:05 CPId :CP1\n\r",
        "\rRemarks:rem                      \n\r",
        "\n\r",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(TradeSlipText, CdRunningTextIsByteExact) {
    const auto lines = COTPrintHandler::TradeTextLines(CdTrade());
    // The CD text opens with the title and ends with user and branch, whereas the CM title closes
    // the second line. An empty counter party still leaves the bare CPId label.
    const std::vector<std::string> expected{
        "\n\rTRADE CONFIRMATION SLIP Trade No: 55 OPEN UNCOVERED Sold Qty: 2 in\n\r",
        "\rFUTCUR ZZXUSD 11JAN1980 @ Price: 83.2500 Amt:166500.00 for PRO\n\r",
        "\rA/C:AC2 Participant:P2 at:09:16:05 on " + sliptext::DateText(0) + "\n\r",
        "\rOrder Number:77 at:09:15:05 CPId :\n\r",
        "\rRemarks:r2                        UserId: 1001  Branch: 12 \n\r",
        "\n\r",
    };
    EXPECT_EQ(lines, expected);
}

// One change to a base trade and the piece of running text it must give.
struct TradeCase {
    const char* name;
    // Picks both the base trade and the line builder, so a row runs through its own market's
    // layout.
    bool cd;
    void (*change)(TRADE_SLIP&);
    const char* expected;
    // Text that must not occur, or null for a row without such a check.
    const char* absent;
};

// One code can read differently by market: 4508 is a rejection in CM and a participant trade in
// CD. Leaving a part out keeps its separating blank, so a CM book type of 9 and a CD auction
// without expiry both show two blanks before the @.
const TradeCase kTradeCases[] = {
    {"CM cancellation", false, [](TRADE_SLIP& s) { s.code = 2282; }, " TRADE CANCELLATION SLIP\n\r", nullptr},
    {"CM participant code is a rejection", false, [](TRADE_SLIP& s) { s.code = 4508; }, " TRADE REJECTION SLIP\n\r",
     nullptr},
    {"CM sold", false, [](TRADE_SLIP& s) { s.buy_sell = 0; }, "Trade No: 9001 Sold Qty:", nullptr},
    {"CM book letters", false, [](TRADE_SLIP& s) { s.book_type = 6; }, " ACME EQ D @ Price:", nullptr},
    {"CM auction letter", false, [](TRADE_SLIP& s) { s.book_type = 7; }, " ACME EQ A @ Price:", nullptr},
    {"CM book outside 1-7", false, [](TRADE_SLIP& s) { s.book_type = 9; }, " ACME EQ  @ Price:", nullptr},
    {"CD cancellation refused", true, [](TRADE_SLIP& s) { s.code = 2286; }, "\n\rTRADE CANCELLATION REJECTION SLIP",
     nullptr},
    {"CD modification refused", true, [](TRADE_SLIP& s) { s.code = 2288; }, "\n\rTRADE MODIFICATION REJECTION SLIP",
     nullptr},
    {"CD unknown code", true, [](TRADE_SLIP& s) { s.code = 1; }, "\n\rTRADE REJECTION SLIP Trade No:", nullptr},
    {"CD participant trade", true, [](TRADE_SLIP& s) { s.code = 4508; },
     "\n\rPARTICIPANT TRADE SLIP Trade No: 55", "UserId:"},
    {"CD participant prints CLI and no order time", true, [](TRADE_SLIP& s) { s.code = 4509; },
     " for CLI\n\r", "Order Number:77 at:"},
    {"CD participant cancellation", true, [](TRADE_SLIP& s) { s.code = 4510; },
     "PARTICIPANT TRADE CANCELLATION SLIP", nullptr},
    {"CD strike and option", true, [](TRADE_SLIP& s) { s.strike = 830000000; std::strcpy(s.option_type, "CE"); },
     " 11JAN1980 83.0000 CE @ Price:", nullptr},
    {"CD auction: no expiry", true, [](TRADE_SLIP& s) { s.book_type = 7; }, "\rFUTCUR ZZXUSD  @ Price:", nullptr},
    {"CD client", true, [](TRADE_SLIP& s) { s.pro_client = 1; }, " for CLI\n\r", nullptr},
    {"CD unknown symbol: 7 decimals, multiplier 1000", true, [](TRADE_SLIP& s) { std::strcpy(s.symbol, "NEW"); },
     "@ Price: 83.2500000 Amt:166500.00", nullptr},
};

TEST_F(TradeSlipText, WordsFollowCodesBooksAndContracts) {
    for (const TradeCase& c : kTradeCases) {
        // A new base trade for each row, so no change leaks into the next one.
        TRADE_SLIP s = c.cd ? CdTrade() : CmTrade();
        c.change(s);
        const std::string text =
            Joined(c.cd ? COTPrintHandler::TradeTextLines(s) : COTPrintHandler::TradeLineLines(s));
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
        // Tested first because searching a std::string for a null pointer is undefined.
        if (c.absent) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << c.name << "\n" << text;
        }
    }
}

TEST_F(TradeSlipText, GiveUpRunningTextIsByteExact) {
    TRADE_SLIP s = CdTrade();
    s.code = 4502;
    s.buy_sell = 1;
    s.open_close = 'C';
    // A terminator in the first byte empties each text. The participant shown as GP1 can then come
    // from giveup_participant alone.
    s.account[0] = s.remarks[0] = s.participant[0] = '\0';
    // Stays 0 for the whole test: the approval prints CLI and code 0 prints PRO, so the word
    // changes here with the code and not with this field.
    s.pro_client = 0;
    std::strcpy(s.giveup_participant, "GP1");
    const std::vector<std::string> expected{
        "\n\rGIVEUP TRADE APPROVAL CONFIRMATION SLIP Trade No: 55 CLOSE UNCOVERED Bought\n\r",
        "\rQty: 2 in FUTCUR ZZXUSD 11JAN1980 @ Price: 83.2500 Amt:166500.00 for \n\r",
        "\rCLI Participant:GP1 at:09:16:05 on " + sliptext::DateText(0) + "\n\r",
        "\rOrder Number:77 Remarks:\n\r",
        "\n\r",
    };
    EXPECT_EQ(COTPrintHandler::GiveUpTextLines(s), expected);
    s.code = 4507;
    // A backward search from position 0 can match at the very start and nowhere else, which makes
    // this a prefix check.
    EXPECT_EQ(COTPrintHandler::GiveUpTextLines(s)[0].rfind("\n\rGIVEUP TRADE REJECTION CONFIRMATION SLIP ", 0), 0u);
    // A record neither approved nor rejected: no title, PRO, the order time and the user line.
    s.code = 0;
    const std::string other = Joined(COTPrintHandler::GiveUpTextLines(s));
    EXPECT_EQ(other.rfind("\n\r Trade No: 55", 0), 0u) << other;
    EXPECT_NE(other.find("\rPRO Participant:GP1"), std::string::npos) << other;
    EXPECT_NE(other.find("Order Number:77 at:09:15:05 Remarks:\n\r"), std::string::npos) << other;
    EXPECT_NE(other.find("UserId: 1001  Branch: 12 \n\r"), std::string::npos) << other;
}

// The host's 296-byte trade confirmation: header in PC order, body big-endian.
std::vector<uint8_t> HostTrade(int16_t code, char bookDigit) {
    using namespace tradeconf;
    // Blanks fill what is not written below. No cover flag is set, and the running text still
    // reads UNCOVERED.
    std::vector<uint8_t> m(kSize, ' ');
    PutCode(m, code);
    // Larger than a 32-bit integer can hold, and also the key under which the print test stores
    // the matching order.
    PutDouble(m.data() + kOrderNumber, 1100000000123.0);
    wire::PutBe32(m.data() + kUserId, 1001);
    PutText(m, kAccount, "HOSTACC");
    wire::PutBe16(m.data() + kBuySell, 1);
    wire::PutBe32(m.data() + kTradeNumber, 777);
    wire::PutBe32(m.data() + kQuantity, 10);
    // This is 83.12345, one digit more than the contract's four. The slip shows 83.1235, but the
    // amount uses the full price: 10 x 83.12345 x 1000 = 831234.50.
    wire::PutBe32(m.data() + kPrice, 831234500);
    wire::PutBe32(m.data() + kTradeTime, kNineFifteen + 120);
    PutText(m, kCounterParty, "CPX");
    PutText(m, kInstrument, "FUTCUR");
    PutText(m, kSymbol, "ZZXUSD");
    wire::PutBe32(m.data() + kExpiry, kExpiry11Jan1980);
    wire::PutBe32(m.data() + kStrike, static_cast<uint32_t>(-1));
    m[kOpenClose] = 'O';
    // The book travels as a character, '4' for the negotiated book and '7' for the auction, not as
    // a binary number.
    m[kBookDigit] = static_cast<uint8_t>(bookDigit);
    // Differs from the quantity 10 above, so Qty: 4 on the modification page proves that this
    // field was read.
    wire::PutBe32(m.data() + kModifiedQuantity, 4);
    PutText(m, kParticipant, "PARTX");
    return m;
}

using TradeSlipPrintTest = SlipPrintFixture;

TEST_F(TradeSlipPrintTest, TheHostsTradeTakesTheOrderFromTheDatabase) {
    lookup.fake->contracts["ZZXUSD"] = {4, 1000};
    // The host message has no branch, so Branch: 21 on the page has to come from the lookup.
    lookup.fake->branch = 21;
    SLIP_ORDER_DETAILS order;
    order.entryTime = kNineFifteen;
    order.proClient = 1;
    // The literal has 27 characters and 26 are copied, so the last L is lost and the page ends in
    // FUL. The control character after REMARK must not reach the page either.
    std::memcpy(order.remarks, "ORDER REMARK\x1b 26 BYTES FULL", 26);  // a full field: no terminator of its own
    // The order time 09:15:05, the word CLI and the remark on the page come from this entry,
    // because the trade message carries none of them.
    lookup.fake->orders[1100000000123.0] = order;
    g_OnlineSlipTabular.store(0);
    auto m = HostTrade(2222, '4');
    Handler().PrintTradeSlip(m.data());
    m = HostTrade(2287, '7');  // a modification: the quantity after it; an auction: no expiry
    Handler().PrintTradeSlip(m.data());
    m = HostTrade(4508, '1');  // a participant trade: nothing looked up
    // Read after the first two slips, so the comparison below concerns the participant trade
    // alone.
    const int readsBefore = lookup.fake->orderReads;
    Handler().PrintTradeSlip(m.data());
    EXPECT_EQ(lookup.fake->orderReads, readsBefore);
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 3u);
    const std::string first = Text(pdfs[0]);
    for (const char* expected :
         {"TRADE CONFIRMATION SLIP Trade No: 777 OPEN UNCOVERED Bought Qty: 10 in",
          "FUTCUR ZZXUSD 11JAN1980 @ Price: 83.1235 Amt:831234.50 for CLI", "A/C:HOSTACC Participant:PARTX at:09:17:05",
          "Order Number:1100000000123 at:09:15:05 CPId :CPX", "Remarks:ORDER REMARK 26 BYTES FUL UserId: 1001 Branch: 21"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
    const std::string second = Text(pdfs[1]);
    EXPECT_NE(second.find("TRADE MODIFICATION SLIP Trade No: 777 OPEN UNCOVERED Bought Qty: 4 in"), std::string::npos)
        << second;
    EXPECT_NE(second.find("FUTCUR ZZXUSD @ Price:"), std::string::npos) << second;
    EXPECT_NE(second.find("CPId :\n"), std::string::npos) << second;  // no counter party off the negotiated book
    const std::string third = Text(pdfs[2]);
    EXPECT_NE(third.find("PARTICIPANT TRADE SLIP"), std::string::npos) << third;
    // The remark belongs to the order, and with no order read the label goes as well.
    EXPECT_EQ(third.find("Remarks:"), std::string::npos) << third;
    EXPECT_EQ(boxes, 0);
}

ldb_order_info StoredTrade() {
    ldb_order_info o{};
    // 11 gives the confirmation title; the second half of the print test sets 13 for the
    // cancellation.
    o.status = 11;
    o.order_number = 5550001.0;
    std::memcpy(o.instrument_name, "FUTCUR", 6);
    std::memcpy(o.symbol, "ZZXUSD", 6);
    o.expiry_date = kExpiry11Jan1980;
    o.strike_price = 830000000;
    std::memcpy(o.option_type, "PE", 2);
    o.fill_number = 31;
    o.fill_quantity = 3;
    // The two markets scale the same number differently: CD prints 83.1000 and CM 8310000.00. The
    // CD amount is 3 x 83.1 x 1000 = 249300.00.
    o.fill_price = 831000000;
    o.buy_sell = 1;
    o.pro_client = 2;
    std::memcpy(o.account_number, "ACC7", 4);
    o.book_type = 1;
    // The CD text prints this time, 09:18:05, while the CM text prints the fill time below,
    // 09:16:05.
    o.activity_time = kNineFifteen + 180;
    o.fill_time = kNineFifteen + 60;
    o.version_time = kNineFifteen;
    std::memcpy(o.remarks, "stored remark", 13);
    std::memcpy(o.participant_code, "SETTLOR", 7);
    // For this buy the CM slip shows BUYER as the settlor, whereas the CD slip shows
    // participant_code.
    std::memcpy(o.buy_participant_code, "BUYER", 5);
    o.open_close = 'C';
    o.cover_uncover = 'V';
    o.user_id = 1002;
    o.branch_number = 33;  // the branch stored with the trade
    return o;
}

TEST_F(TradeSlipPrintTest, StoredTradesPrintBothMarketsAndTheCdPageOnTheGrid) {
    lookup.fake->contracts["ZZXUSD"] = {4, 1000};
    lookup.fake->branch = 99;  // not the stored one
    ldb_order_info o = StoredTrade();
    g_OfflineSlipTabular.store(0);
    // The same bytes are printed as both markets. The files are checked in print order: 0 and 1
    // are running text, CD before CM, and 2 and 3 are labelled pages in the same order.
    ASSERT_TRUE(Handler().PrintOfflineSlip(7, reinterpret_cast<const uint8_t*>(&o)));
    ASSERT_TRUE(Handler().PrintOfflineSlip(5, reinterpret_cast<const uint8_t*>(&o)));
    g_OfflineSlipTabular.store(1);
    // Changed between the two halves, so the labelled pages show the cancellation title and a
    // TRADE CXL TIME label.
    o.status = 13;
    ASSERT_TRUE(Handler().PrintOfflineSlip(7, reinterpret_cast<const uint8_t*>(&o)));
    ASSERT_TRUE(Handler().PrintOfflineSlip(5, reinterpret_cast<const uint8_t*>(&o)));
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 4u);
    const std::string cd = Text(pdfs[0]);
    for (const char* expected : {"TRADE CONFIRMATION SLIP Trade No: 31 CLOSE COVERED Bought Qty: 3 in",
                                 "11JAN1980 83.0000 PE @ Price: 83.1000 Amt:249300.00 for PRO",
                                 "Participant:SETTLOR at:09:18:05", "UserId: 1002 Branch: 33"})
        EXPECT_NE(cd.find(expected), std::string::npos) << expected << "\n" << cd;
    const std::string cm = Text(pdfs[1]);
    for (const char* expected : {"Trade No: 31 Bought Qty: 3 in ZZXUSD N @ Price: 8310000.00 Amt:",
                                 "Settlor:BUYER TRADE CONFIRMATION SLIP", "at:09:16:05 on", "Remarks:stored remark"})
        EXPECT_NE(cm.find(expected), std::string::npos) << expected << "\n" << cm;

    EXPECT_NE(pdfs[2].find("VRANCD - Trade Confirmation Slip"), std::string::npos) << pdfs[2];
    const std::string table = Text(pdfs[2]);
    for (const char* expected : {"TRADE CANCELLATION SLIP", "TRADE CXL TIME", "STRIKE PRICE", "83.0000", "PE",
                                 "249300.00", "COVERED", "CLOSE", "SETTLOR", "stored remark"})
        EXPECT_NE(table.find(expected), std::string::npos) << expected << "\n" << table;
    const auto [cell, line] = Cell();
    auto words = Words(pdfs[2]);
    // The map may hold a word several times and find returns one of the matches, so each word
    // measured below must be unique.
    ASSERT_EQ(words.count("Usr"), 1u);
    ASSERT_EQ(words.count("Br"), 1u);
    ASSERT_EQ(words.count("VALUE"), 1u);
    ASSERT_EQ(words.count("249300.00"), 1u);
    const auto usr = words.find("Usr")->second;
    // Positions are compared in grid units, so the check holds whatever size the grid takes: Br
    // starts 46 columns to the right of Usr.
    EXPECT_NEAR(words.find("Br")->second.first - usr.first, 46 * cell, 1.0);
    const auto value = words.find("VALUE")->second;
    const auto amount = words.find("249300.00")->second;
    // The amount starts in the same column as its VALUE heading and stands two rows from it. The
    // signed row difference also fixes which of the two comes first.
    EXPECT_NEAR(amount.first, value.first, 0.5);
    EXPECT_NEAR(amount.second - value.second, 2 * line, 1.0);
    EXPECT_NEAR(value.second - usr.second, 12 * line, 1.0);
    EXPECT_NE(pdfs[3].find("KORVEX - Trade Confirmation Slip"), std::string::npos) << pdfs[3];
    EXPECT_NE(Text(pdfs[3]).find("TRADE CANCELLATION SLIP"), std::string::npos);
}

TEST_F(TradeSlipPrintTest, AParticipantTradePageLeavesOutTheOrderTimeAndRemarks) {
    // The fake is left without contracts and orders here, because what is checked does not depend
    // on them.
    g_OnlineSlipTabular.store(1);
    auto m = HostTrade(4508, '7');
    Handler().PrintTradeSlip(m.data());
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string text = Text(pdfs[0]);
    for (const char* expected : {"PARTICIPANT TRADE SLIP", "TRADE TIME", ": CLI", "PARTICIPANT", "PARTX"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Two reasons meet here: a participant trade shows neither order time nor remarks, and an
    // auction shows no expiry. STRIKE is missing because the message carries -1.
    for (const char* absent : {"ORDER TIME", "REMARKS", "STRIKE", "11JAN1980"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    auto words = Words(pdfs[0]);
    // Counted as a whole word, so the A inside A/C NO. does not add to it.
    ASSERT_EQ(words.count("A"), 1u);  // the auction's market letter
}

// The host's 122-byte give-up confirmation: header and book type in PC order.
std::vector<uint8_t> HostGiveUp(int16_t code, int16_t bookType) {
    using namespace giveupconf;
    // Account, remarks and cover are left blank, yet the slips read CLI and UNCOVERED.
    std::vector<uint8_t> m(kSize, ' ');
    PutCode(m, code);
    PutDouble(m.data() + kOrderNumber, 880.0);
    wire::PutBe32(m.data() + kTradeNumber, 66);
    PutText(m, kInstrument, "FUTCUR");
    PutText(m, kSymbol, "ZZXUSD");
    wire::PutBe32(m.data() + kExpiry, kExpiry11Jan1980);
    wire::PutBe32(m.data() + kStrike, static_cast<uint32_t>(-1));
    wire::PutBe32(m.data() + kQuantity, 5);
    wire::PutBe32(m.data() + kPrice, 830000000);
    wire::PutBe16(m.data() + kBuySell, 2);
    std::memcpy(m.data() + kBookType, &bookType, sizeof bookType);
    // Four minutes after 09:15:05, so both online slips must show 09:19:05.
    wire::PutBe32(m.data() + kGiveUpTime, kNineFifteen + 240);
    m[kOpenClose] = 'O';
    PutText(m, kParticipant, "GIVER");
    return m;
}

TEST_F(TradeSlipPrintTest, GiveUpsPrintFromTheHostAndTheStoredRecord) {
    lookup.fake->contracts["ZZXUSD"] = {4, 1000};
    g_OnlineSlipTabular.store(0);
    // 4506 is an approval and 4505, further down, a rejection. The switch is turned between them,
    // so the first comes out as running text and the second as a labelled page.
    auto m = HostGiveUp(4506, 1);
    Handler().PrintGiveUpSlip(m.data());
    g_OnlineSlipTabular.store(1);
    m = HostGiveUp(4505, 7);
    Handler().PrintGiveUpSlip(m.data());
    // The stored record keeps cover at 69 and open/close at 70.
    ldb_gvup_info g{};
    g.order_number = 881.0;
    g.trade_number = 67;
    std::memcpy(g.instrument_name, "FUTCUR", 6);
    std::memcpy(g.symbol, "ZZXUSD", 6);
    g.expiry_date = kExpiry11Jan1980;
    g.strike_price = -1;
    g.buy_sell = 1;
    g.trade_quantity = 2;
    g.trade_price = 830000000;
    // With 7 here the page leaves the expiry out, as it does for an auction from the host,
    // although expiry_date is set.
    g.trade_state = 7;
    // Printed as the give-up time: five minutes after 09:15:05 is 09:20:05.
    g.list_value = kNineFifteen + 300;
    g.cover_uncover = 'U';
    g.open_close = 'O';
    std::memcpy(g.participant, "STOREDGIVER", 11);
    // The stored record has no message code, and 'A' gives it the approval title.
    g.giveup_state = 'A';
    g_OfflineSlipTabular.store(0);
    ASSERT_TRUE(Handler().PrintOfflineSlip(12, reinterpret_cast<const uint8_t*>(&g)));
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 3u);
    const std::string online = Text(pdfs[0]);
    // The amount again uses the contract's multiplier: 5 x 83 x 1000 = 415000.00.
    for (const char* expected : {"GIVEUP TRADE APPROVAL CONFIRMATION SLIP Trade No: 66 OPEN UNCOVERED Sold",
                                 "Qty: 5 in FUTCUR ZZXUSD 11JAN1980 @ Price: 83.0000 Amt:415000.00 for",
                                 "CLI Participant:GIVER at:09:19:05", "Order Number:880 Remarks:"})
        EXPECT_NE(online.find(expected), std::string::npos) << expected << "\n" << online;
    EXPECT_NE(pdfs[1].find("VRANCD - Participant Trade Slip"), std::string::npos) << pdfs[1];
    const std::string page = Text(pdfs[1]);
    for (const char* expected : {"GIVEUP TRADE REJECTION CONFIRMATION SLIP", "GIVEUP TIME", "09:19:05", "PRO/CLI",
                                 "CLI", "A/C NO.", "GIVER", "UNCOVERED", "OPEN"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    EXPECT_EQ(page.find("11JAN1980"), std::string::npos) << page;  // an auction prints no expiry
    EXPECT_EQ(page.find("STRIKE"), std::string::npos) << page;
    const std::string stored = Text(pdfs[2]);
    for (const char* expected : {"GIVEUP TRADE APPROVAL CONFIRMATION SLIP Trade No: 67 OPEN UNCOVERED Bought",
                                 "Qty: 2 in FUTCUR ZZXUSD @ Price:", "Participant:STOREDGIVER at:09:20:05"})
        EXPECT_NE(stored.find(expected), std::string::npos) << expected << "\n" << stored;
}

TEST_F(TradeSlipPrintTest, WithoutAPrinterEachTradeSlipWarnsOnce) {
    ::WriteProfileString("windows", "device", "Gone Printer,,");
    ldb_order_info o = StoredTrade();
    // Two layouts times two markets make four calls, and one warning for each gives the four boxes
    // expected below.
    for (int tabular : {0, 1}) {
        g_OfflineSlipTabular.store(tabular);
        Handler().PrintOfflineSlip(5, reinterpret_cast<const uint8_t*>(&o));
        Handler().PrintOfflineSlip(7, reinterpret_cast<const uint8_t*>(&o));
    }
    EXPECT_EQ(boxes, 4);
    // A failed slip must not leave a file behind, not even an empty one.
    EXPECT_TRUE(Pdfs().empty());
}

}  // namespace
