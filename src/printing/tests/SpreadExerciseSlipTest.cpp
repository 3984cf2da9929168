// Spread, two-leg, three-leg and exercise slips: the running text byte for
// byte, the builders from the host's records and the stored ones, and the
// labelled pages on "PDF Files".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "printing/ExerciseSlips.h"
#include "printing/SlipText.h"
#include "printing/SpreadSlips.h"
#include "printing/tests/SlipTestSupport.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"

namespace {

using namespace sliptest;
using namespace legterms;

// Checks slip text at two depths. The Text tests fill a slip record in memory, hand it to the
// static line builders of COTPrintHandler and compare the returned lines with literals. The Print
// tests start from raw host bytes or a stored record, let the handler print, and search the text
// of the PDF files that come out. Two tabular switches, one for online and one for stored slips,
// choose running text at 0 and the labelled page at 1, so each print test sets its switch before
// it calls the handler.
constexpr int32_t kExpiry11Jan1980 = 10 * 86400 + 12 * 3600;

// The leg starts zero-filled, so what is not set here, the option type for one, reads as empty.
// The two texts are copied without a bound and must fit their arrays together with the terminator.
SPREAD_SLIP_LEG Leg(const char* symbol, int32_t price, int16_t side, char openClose, uint16_t terms) {
    SPREAD_SLIP_LEG leg{};
    std::strcpy(leg.instrument, "FUTCUR");
    std::strcpy(leg.symbol, symbol);
    // Dates count seconds from 1 January 1980: ten days and twelve hours make 907200, which prints
    // as 11JAN1980.
    leg.expiryDate = kExpiry11Jan1980;
    // -1 stands for no strike, and the leg then prints neither strike nor option type.
    leg.strikePrice = -1;
    leg.quantity = 3;
    // Prices carry seven implied decimals, so 830000000 is 83. The symbol's own setting decides
    // how many are printed: four here, giving 83.0000.
    leg.price = price;
    leg.side = side;
    leg.openClose = openClose;
    leg.coverUncover = 'U';
    leg.terms = terms;
    return leg;
}

// One record serves spreads, two-leg and three-leg orders, and the code decides which legs are
// printed. The third leg is therefore filled even for code 2125, whose text must not show it.
SPREAD_ORDER_SLIP Spread(int16_t code) {
    SPREAD_ORDER_SLIP s{};
    s.orderNumber = 900;
    s.transCode = code;
    std::strcpy(s.tradingMemberId, "TM9");
    s.proClient = 1;
    std::strcpy(s.accountNumber, "AC");
    std::strcpy(s.participant, "PP");
    std::strcpy(s.remarks, "rr");
    // On the same seven-decimal scale as the leg prices, so it prints as 1.0000. The two-leg and
    // three-leg texts have no line for it.
    s.priceDifference = 10000000;
    s.bookType = 1;
    s.orderTime = kNineFifteen;
    // The AON and IOC/DAY words for the whole order follow the first leg's terms: these bits read
    // AON :YES and DAY, while terms of 0 read AON :NO and IOC.
    s.legs[0] = Leg("ZZXUSD", 830000000, 1, 'O', kAon | kDay);
    s.legs[1] = Leg("ZZYUSD", 840000000, 2, 'C', 0);
    // With both bits set, market wins: the three-leg text reads MT and @Price:MKT. The ATO row of
    // the case table sets kAto alone and reads @Price:ATO.
    s.legs[2] = Leg("ZZZUSD", 0, 1, 'O', kMarket | kAto);
    return s;
}

// The running texts, with the session's four decimals for ZZXUSD and ZZYUSD.
class SpreadSlipText : public ::testing::Test {
    // GoogleTest builds a new fixture for each test, so the decimals are in place before the body
    // runs and last until it ends.
    FourDecimalSymbols symbols_;
};
using ExerciseSlipText = SpreadSlipText;

TEST_F(SpreadSlipText, TwoLegRunningTextIsByteExact) {
    const std::vector<std::string> expected{
        "\n\r 2L ORDER CONFIRMATION SLIP for order no.:900\n\r  of TM:TM9\n\r",
        "\r for CLI A/C No.:AC & Participant:PP at:09:15:05\n\r",
        "\r AON :YES IOC/DAY:DAY OrdType:None\n\r Remarks:rr\n\r",
        "\r FIRST LEG OF 2L ORDER :OPEN UNCOVERED BUY Order on \n\r",
        "\rFUTCUR ZZXUSD 11JAN1980 for Qty:3         @Price:83.0000\n\r",
        " AND \n\r",
        "\r SECOND LEG OF 2L ORDER :CLOSE UNCOVERED SELL Order on \n\r",
        "\rFUTCUR ZZYUSD 11JAN1980 for Qty:3         @Price:84.0000\n\r",
        "\n\r",
    };
    // Comparing whole vectors also fixes where the text is cut into lines, which a comparison of
    // the joined text would miss. The quantity is left-aligned in ten columns, so 3 is followed by
    // nine blanks.
    EXPECT_EQ(COTPrintHandler::SpreadTextLines(Spread(2125)), expected);
}

TEST_F(SpreadSlipText, SpreadAndThreeLegRunningTextAreByteExact) {
    SPREAD_ORDER_SLIP s = Spread(2124);
    // The word in a spread's heading follows the second leg's side: 1 gives BUY, 2 gives SELL and
    // 0 gives no word. The first leg stays a buy in those cases, so it cannot be the source.
    s.legs[1].side = 1;
    const std::vector<std::string> spread{
        "\n\r BUY SPREAD ORDER CONFIRMATION SLIP for order no.:900\n\r  of TM:TM9\n\r",
        "\r for CLI A/C No.:AC & Participant:PP at:09:15:05\n\r",
        "\r AON :YES IOC/DAY:DAY OrdType:None\n\r Remarks:rr\n\r",
        "\r FIRST LEG OF SPREAD ORDER :OPEN UNCOVERED BUY Order on \n\r",
        "\rFUTCUR ZZXUSD 11JAN1980\n\r",
        " AND \n\r",
        "\r SECOND LEG OF SPREAD ORDER :CLOSE UNCOVERED BUY Order on \n\r",
        "\rFUTCUR ZZYUSD 11JAN1980\n\r",
        "\r For Qty:3         @ Price Diff: 1.0000\n\r",
        "\n\r",
    };
    // A spread states quantity and price difference once, after both legs. The three-leg form
    // below puts quantity and price on each leg's own line instead.
    EXPECT_EQ(COTPrintHandler::SpreadTextLines(s), spread);

    // A new base record, so the side changed for the spread does not carry over and the second leg
    // is a sell again.
    s = Spread(2138);
    s.bookType = 3;
    // The first leg's line comes out as in the two-leg test, so neither this bit nor book type 3
    // adds a word to it.
    s.legs[0].terms |= kMit;
    // A strike other than -1 brings strike and option type in after the expiry: 850000000 prints
    // as 85.0000, followed by CE.
    s.legs[1].strikePrice = 850000000;
    std::strcpy(s.legs[1].optionType, "CE");
    const std::vector<std::string> threeLeg{
        "\n\r 3L ORDER MODIFCATION SLIP for order no.:900\n\r  of TM:TM9\n\r",
        "\r for CLI A/C No.:AC & Participant:PP at:09:15:05\n\r",
        "\r AON :YES IOC/DAY:DAY OrdType:None\n\r Remarks:rr\n\r",
        "\r FIRST LEG OF 3L ORDER :OPEN UNCOVERED BUY Order on \n\r",
        "\rFUTCUR ZZXUSD 11JAN1980 for Qty:3         @Price:83.0000\n\r",
        " SECOND LEG OF 3L ORDER :CLOSE UNCOVERED SELL Order on \n\r",
        "\rFUTCUR ZZYUSD 11JAN1980 85.0000 CE for Qty:3         @Price:84.0000\n\r",
        "\r AND \n\r",
        "\r THIRD LEG OF 3L ORDER :OPEN UNCOVERED BUY Order on \n\r",
        "\rFUTCUR ZZZUSD 11JAN1980 MT for Qty:3         @Price:MKT\n\r",
        "\n\r",
    };
    EXPECT_EQ(COTPrintHandler::SpreadTextLines(s), threeLeg);
}

struct SpreadCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each one
    // receives a base order with code 2125 and sets transCode itself when it needs another form.
    void (*change)(SPREAD_ORDER_SLIP&);
    const char* expected;
};

// Code 9004 shows the fallback for codes without a form of their own: no AND between the legs and
// no quantity or price on a leg's line, but a closing line with quantity and price difference. A
// price of 0 depends on the book: type 7 prints ATA, type 1 prints 0.0000.
const SpreadCase kSpreadCases[] = {
    {"spread side 0 of leg 2", [](SPREAD_ORDER_SLIP& s) { s.transCode = 2124; s.legs[1].side = 0; },
     "\n\r SPREAD ORDER CONFIRMATION SLIP for"},
    {"spread sell", [](SPREAD_ORDER_SLIP& s) { s.transCode = 2124; s.legs[1].side = 2; },
     "\n\r SELL SPREAD ORDER CONFIRMATION SLIP for"},
    {"spread cancellation: no blank", [](SPREAD_ORDER_SLIP& s) { s.transCode = 2130; },
     "\n\rSPREAD ORDER CANCELLATION SLIP for"},
    {"2L rejection", [](SPREAD_ORDER_SLIP& s) { s.transCode = 2155; }, "\n\r 2L ORDER REJECTION SLIP for"},
    {"3L cancellation", [](SPREAD_ORDER_SLIP& s) { s.transCode = 2132; }, "\n\r 3L ORDER CANCELLATION SLIP for"},
    {"other code: no headings, quantity and difference", [](SPREAD_ORDER_SLIP& s) { s.transCode = 2133; },
     "\n\r for order no.:900\n\r  of TM:TM9\n\r\r for CLI"},
    {"other code: bare second leg", [](SPREAD_ORDER_SLIP& s) { s.transCode = 9004; },
     "\rFUTCUR ZZXUSD 11JAN1980\n\r\rCLOSE UNCOVERED SELL Order on \n\r"},
    {"other code: price difference", [](SPREAD_ORDER_SLIP& s) { s.transCode = 9004; },
     "\r For Qty:3         @ Price Diff: 1.0000\n\r"},
    {"ATA on auction", [](SPREAD_ORDER_SLIP& s) { s.bookType = 7; s.legs[0].price = 0; }, "@Price:ATA\n\r"},
    {"zero price elsewhere", [](SPREAD_ORDER_SLIP& s) { s.legs[0].price = 0; }, "@Price:0.0000\n\r"},
    {"ATO", [](SPREAD_ORDER_SLIP& s) { s.legs[1].terms = kAto; }, "@Price:ATO\n\r"},
    {"IOC, no AON, collateral", [](SPREAD_ORDER_SLIP& s) { s.legs[0].terms = 0; s.collateralType = 3; },
     " AON :NO IOC/DAY:IOC OrdType:BOC-COL\n\r"},
    {"PRO", [](SPREAD_ORDER_SLIP& s) { s.proClient = 2; }, "\r for PRO A/C No.:"},
};

TEST_F(SpreadSlipText, HeadingsPricesAndGroupsFollowTheCode) {
    for (const SpreadCase& c : kSpreadCases) {
        SPREAD_ORDER_SLIP s = Spread(2125);
        c.change(s);
        // The lines are joined because some expected fragments run across a line end, such as the
        // one that goes on into the account line.
        const std::string text = Joined(COTPrintHandler::SpreadTextLines(s));
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
    }
}

// The host's 480-byte spread confirmation with its legs.
std::vector<uint8_t> HostSpread(int16_t code) {
    using namespace spreadconf;
    // Filled with blanks, so a text shorter than its field arrives blank-padded rather than
    // terminated.
    std::vector<uint8_t> m(kSize, ' ');
    PutCode(m, code);
    // Larger than a 32-bit integer can hold, so a builder that narrowed the number could not print
    // 1200000000001.
    PutDouble(m.data() + kOrderNumber, 1200000000001.0);
    PutText(m, kAccount, "HACC");
    wire::PutBe16(m.data() + kBookType, 1);
    wire::PutBe32(m.data() + kEntryTime, kNineFifteen);
    // One minute after entry, so the page tells which time was taken: 09:15:05 for the
    // confirmation 2125, 09:16:05 for the rejection 2154.
    wire::PutBe32(m.data() + kEventTime, kNineFifteen + 60);
    PutText(m, kTradingMember, "TM001");
    PutText(m, kRemarks, "HOST SPREAD");
    PutText(m, kParticipant, "HPART");
    wire::PutBe16(m.data() + kProClient, 2);
    m[kOrderType] = 0x02;
    wire::PutBe32(m.data() + kPriceDifference, 5000000);
    const char* symbols[3] = {"ZZXUSD", "ZZYUSD", "ZZZUSD"};
    // The legs differ so that a mix-up shows: quantities 10, 20 and 30, prices 83, 84 and 85, and
    // a sell in the middle.
    for (int i = 0; i < 3; ++i) {
        const spreadconf::Leg& at = kLegs[i];
        PutText(m, at.instrument, "FUTCUR");
        PutText(m, at.symbol, symbols[i]);
        wire::PutBe32(m.data() + at.expiry, kExpiry11Jan1980);
        wire::PutBe32(m.data() + at.strike, static_cast<uint32_t>(-1));
        wire::PutBe16(m.data() + at.side, static_cast<uint16_t>(i == 1 ? 2 : 1));
        wire::PutBe32(m.data() + at.quantity, static_cast<uint32_t>(10 * (i + 1)));
        wire::PutBe32(m.data() + at.price, static_cast<uint32_t>(830000000 + i * 10000000));
        const uint16_t terms = kDay;
        // The terms are copied in the machine's own byte order, unlike the leg's other numbers,
        // which are written big-endian.
        std::memcpy(m.data() + at.terms, &terms, sizeof terms);
        m[at.openClose] = i == 0 ? 'O' : 'C';
    }
    return m;
}

using SpreadSlipPrintTest = SlipPrintFixture;

TEST_F(SpreadSlipPrintTest, TheHostsTwoLegOrderPrintsBothLegs) {
    g_OnlineSlipTabular.store(0);
    auto m = HostSpread(2125);
    Handler().PrintSpreadSlip(m.data());
    m = HostSpread(2154);  // a rejection: the time of the other events
    Handler().PrintSpreadSlip(m.data());
    const auto pdfs = Pdfs();
    // An assertion that ends the test, since the lines below index the vector.
    ASSERT_EQ(pdfs.size(), 2u);
    const std::string text = Text(pdfs[0]);
    for (const char* expected :
         {"2L ORDER CONFIRMATION SLIP for order no.:1200000000001", "of TM:TM001",
          "for PRO A/C No.:HACC & Participant:HPART at:09:15:05", "AON :NO IOC/DAY:DAY OrdType:COL",
          "Remarks:HOST SPREAD", "FIRST LEG OF 2L ORDER :OPEN UNCOVERED BUY Order on",
          "FUTCUR ZZXUSD 11JAN1980 for Qty:10        @Price:83.0000",
          "SECOND LEG OF 2L ORDER :CLOSE UNCOVERED SELL Order on",
          "FUTCUR ZZYUSD 11JAN1980 for Qty:20        @Price:84.0000"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Code 2154 belongs to the spread form, so the same legs now stand under a SPREAD heading
    // instead of a 2L one.
    EXPECT_NE(Text(pdfs[1]).find("SPREAD ORDER REJECTION SLIP"), std::string::npos);
    EXPECT_NE(Text(pdfs[1]).find("at:09:16:05"), std::string::npos) << Text(pdfs[1]);
}

// Kind 2 leads to the 2L heading and kind 1 to the spread one; event 1 reads as a confirmation and
// event 5 as a cancellation. The texts are copied without terminators, and the zeroed record
// supplies the end.
ldb_spd_order_info StoredSpread(int16_t event, int16_t kind) {
    ldb_spd_order_info o{};
    o.activity = event;
    o.order_number = 4400.0;
    o.order_kind = kind;
    std::memcpy(o.leg1_instrument, "FUTCUR", 6);
    std::memcpy(o.leg1_symbol, "ZZPUSD", 6);
    o.leg1.remaining_quantity = 7;
    o.leg1.leg_price = -123400000;  // a buying leg, stored negated
    o.leg1.buy_sell = 1;
    o.leg1.open_close = 'O';
    o.leg1.cover_flag = 'V';
    o.leg1.price_kind = '0';
    o.leg1_strike = -1;
    std::memcpy(o.leg2_instrument, "FUTCUR", 6);
    std::memcpy(o.leg2_symbol, "ZZPUSD", 6);
    o.leg2.remaining_quantity = 7;
    o.leg2.leg_price = 125000000;
    o.leg2.buy_sell = 2;
    o.leg2.open_close = 'C';
    o.leg2.cover_flag = 'U';
    o.leg2_strike = -1;
    o.price_difference = 1600000;
    std::memcpy(o.broker_id, "TM002", 5);
    std::memcpy(o.account_number, "SACC", 4);
    std::memcpy(o.participant, "SPART", 5);
    o.book_type = 1;
    std::memcpy(o.remarks, "stored spread", 13);
    // With both flags at '1' the page reads AON :YES and IOC/DAY:IOC.
    o.flag_char = '1';
    o.duration = '1';
    o.confirmation_time = kNineFifteen;
    // Ten minutes after the confirmation: event 1 prints 09:15:05 from the field above, event 5
    // prints 09:25:05 from this one.
    o.activity_time = kNineFifteen + 600;
    return o;
}

TEST_F(SpreadSlipPrintTest, StoredSpreadOrdersTurnTheirPricesBackAndSkipOtherEvents) {
    // Two decimals for this symbol, so the stored -123400000 must print as 12.34, 125000000 as
    // 12.50 and the difference 1600000 as 0.16.
    symbols.Add("ZZPUSD", 2);
    g_OfflineSlipTabular.store(0);
    ldb_spd_order_info o = StoredSpread(1, 2);
    // The number 9 tells the handler how to read the raw bytes, so it has to match the record type
    // behind the cast.
    ASSERT_TRUE(Handler().PrintOfflineSlip(9, reinterpret_cast<const uint8_t*>(&o)));
    o = StoredSpread(5, 1);
    ASSERT_TRUE(Handler().PrintOfflineSlip(9, reinterpret_cast<const uint8_t*>(&o)));
    // These events return true yet leave no page, which is why five calls end in three files.
    for (int16_t event : {3, 4}) {
        o = StoredSpread(event, 2);
        ASSERT_TRUE(Handler().PrintOfflineSlip(9, reinterpret_cast<const uint8_t*>(&o)));
    }
    o = StoredSpread(2, 0);  // no spread kind: code 0
    ASSERT_TRUE(Handler().PrintOfflineSlip(9, reinterpret_cast<const uint8_t*>(&o)));
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 3u);
    const std::string twoLeg = Text(pdfs[0]);
    for (const char* expected : {"2L ORDER CONFIRMATION SLIP for order no.:4400", "at:09:15:05",
                                 "AON :YES IOC/DAY:IOC", "OPEN COVERED BUY Order on", "@Price:12.34\n",
                                 "CLOSE UNCOVERED SELL Order on", "@Price:12.50\n", "Remarks:stored spread"})
        EXPECT_NE(twoLeg.find(expected), std::string::npos) << expected << "\n" << twoLeg;
    const std::string cancelled = Text(pdfs[1]);
    EXPECT_NE(cancelled.find("SPREAD ORDER CANCELLATION SLIP"), std::string::npos) << cancelled;
    EXPECT_NE(cancelled.find("at:09:25:05"), std::string::npos) << cancelled;
    EXPECT_NE(cancelled.find("@ Price Diff: 0.16"), std::string::npos) << cancelled;
    // Code 0 takes the fallback form, recognised here by its price difference line.
    EXPECT_NE(Text(pdfs[2]).find("@ Price Diff:"), std::string::npos);
}

TEST_F(SpreadSlipPrintTest, TheLabelledTwoLegPageHoldsBothLegsAndTwoRemarksRows) {
    g_OnlineSlipTabular.store(1);
    auto m = HostSpread(2125);
    Handler().PrintSpreadSlip(m.data());
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_NE(pdfs[0].find("VRANCD - Order Confirmation Slip"), std::string::npos) << pdfs[0];
    const std::string text = Text(pdfs[0]);
    for (const char* expected : {"2L ORDER CONFIRMATION SLIP", "TM ID", "TM001", "FIRST LEG OF 2L ORDER",
                                 "SECOND LEG OF 2L ORDER", "AND", "ZZXUSD", "ZZYUSD", "83.0000", "84.0000",
                                 "RL", "HOST SPREAD"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Both strikes are -1 and a two-leg order has no price difference, so neither label may
    // appear.
    EXPECT_EQ(text.find("STRIKE"), std::string::npos);
    EXPECT_EQ(text.find("PRICE DIFF"), std::string::npos);
    // Column width and line height of the page grid, the units for the position checks.
    const auto [cell, line] = Cell();
    auto words = Words(pdfs[0]);
    // The iterator below is stepped once to reach the second entry, so there must be two.
    ASSERT_EQ(words.count("REMARKS"), 2u);
    auto it = words.equal_range("REMARKS").first;
    const double firstRemarks = it->second.second;
    const double lastRemarks = (++it)->second.second;
    // The absolute value makes the result independent of the order in which the two rows come out
    // of the map.
    EXPECT_NEAR(std::abs(lastRemarks - firstRemarks), 2 * line, 1.0);
    ASSERT_EQ(words.count("RL"), 1u);  // only under the first leg's BOOK TYPE
    ASSERT_EQ(words.count("BOOK"), 1u);
    EXPECT_NEAR(words.find("RL")->second.first, words.find("BOOK")->second.first, 0.5);
    const std::string png = testsupport::OutputPath("slip_2l_tabular");
    // Leaves a 60 dpi picture of the page for viewing; no expectation depends on it.
    printtest::Capture({"pdftoppm", "-png", "-r", "60", "-singlefile", printed_ + "/" + pdfs[0], png});
}

// The host's 160-byte exercise confirmation: body big-endian.
std::vector<uint8_t> HostExercise(int16_t code, int16_t requestKind, int16_t exerciseKind) {
    using namespace explconf;
    std::vector<uint8_t> m(160, ' ');
    PutCode(m, code);
    PutText(m, kInstrument, "OPTCUR");
    PutText(m, kSymbol, "ZZXUSD");
    wire::PutBe32(m.data() + kExpiry, kExpiry11Jan1980);
    wire::PutBe32(m.data() + kStrike, 830000000);
    PutText(m, kOptionType, "CE");
    wire::PutBe16(m.data() + kRequestKind, static_cast<uint16_t>(requestKind));
    // More digits than a double holds exactly. The slip prints the first fifteen after the letter:
    // E123456789012345.
    PutDouble(m.data() + kRequestNumber, 1234567890123456789.0);
    wire::PutBe16(m.data() + kMarketType, 1);
    PutText(m, kAccount, "EXACC");
    wire::PutBe32(m.data() + kQuantity, 12);
    wire::PutBe16(m.data() + kProClient, 1);
    wire::PutBe16(m.data() + kExerciseKind, static_cast<uint16_t>(exerciseKind));
    wire::PutBe32(m.data() + kRequestTime, kNineFifteen);
    // Four digits go in and three come out: the slips show branch 123.
    wire::PutBe16(m.data() + kBranch, 1234);
    wire::PutBe16(m.data() + kUserId, 1001);
    PutText(m, kTradingMember, "TM001");
    PutText(m, kRemarks, "exercise remark");
    PutText(m, kParticipant, "EXPART");
    return m;
}

// The record the online builder hands its layouts: the body turned, as a test sees it after the builder.
EXPL_CONF Turned(std::vector<uint8_t> m) {
    using namespace explconf;
    // Expiry and strike are not in the list, so they stay big-endian in the record, and the
    // layouts still print 11JAN1980 and 83.0000 from it.
    const struct {
        int at, count;
    } fields[] = {{kRequestKind, 2}, {kRequestNumber, 8}, {kMarketType, 2}, {kQuantity, 4}, {kProClient, 2},
                  {kExerciseKind, 2}, {kRequestTime, 4}, {kBranch, 2}, {kUserId, 2}};
    // Reversing the bytes yields native values on a little-endian machine. The vector came by
    // value, so the caller's message keeps its order.
    for (const auto& f : fields) std::reverse(m.begin() + f.at, m.begin() + f.at + f.count);
    EXPL_CONF r;
    std::memcpy(r.bytes, m.data(), sizeof r.bytes);
    return r;
}

TEST_F(ExerciseSlipText, RunningTextIsByteExact) {
    LookupScope lookup;
    const std::vector<std::string> exercise{
        "\n\r\n\rExercise Request:E123456789012345 of TM:TM001 \n\r OPTCUR ZZXUSD 11JAN1980 83.0000 CE N market\n\r",
        "For Qty:12 For CLI EXACC For Participant:EXPART For UserID:1001 Branch:123\n\r",
        "EXERCISE REQUEST CONFIRMATION SLIP at:09:15:05\n\r",
        "Remarks:exercise remark               \n\r",
        "\n\r",
    };
    EXPECT_EQ(COTPrintHandler::ExerciseTextLines(Turned(HostExercise(4002, 1, 1))), exercise);
    // Don't exercise: its own texts, the second with a blank before its end.
    const auto dont = COTPrintHandler::ExerciseTextLines(Turned(HostExercise(4007, 1, 2)));
    EXPECT_EQ(dont[0], "\n\r\n\rDon't Exercise Request:E123456789012345 of TM:TM001 \n\r OPTCUR ZZXUSD 11JAN1980 "
                       "83.0000 CE N market \n\r");
    EXPECT_EQ(dont[2], "EXERCISE MODIFICATION SLIP at:09:15:05\n\r");
    // A position liquidation: a bare first line and no heading.
    const auto liquidation = COTPrintHandler::ExerciseTextLines(Turned(HostExercise(4010, 2, 1)));
    EXPECT_EQ(liquidation[0], "\n\r");
    EXPECT_EQ(liquidation[2], " at:09:15:05\n\r");
    // A futures instrument leaves out strike and option type.
    lookup.fake->instruments["OPTCUR"] = 201;
    // The separating blanks remain when strike and option type go, hence three of them before the
    // N.
    EXPECT_NE(COTPrintHandler::ExerciseTextLines(Turned(HostExercise(4002, 1, 1)))[0].find(" 11JAN1980   N market"),
              std::string::npos);
    // A pro request prints no account; an unknown code no heading.
    auto pro = HostExercise(9999, 1, 1);
    // Written big-endian because Turned reverses it afterwards. OPTCUR still counts as a future
    // here, which does not touch the two lines compared below.
    wire::PutBe16(pro.data() + explconf::kProClient, 2);
    const auto proLines = COTPrintHandler::ExerciseTextLines(Turned(pro));
    EXPECT_EQ(proLines[1], "For Qty:12 For PRO For Participant:EXPART For UserID:1001 Branch:123\n\r");
    EXPECT_EQ(proLines[2], " at:09:15:05\n\r");
}

using ExerciseSlipPrintTest = SlipPrintFixture;

TEST_F(ExerciseSlipPrintTest, OnlineAndStoredRequestsPrintTheirPages) {
    g_OnlineSlipTabular.store(1);
    COTPrintHandler& h = Handler();
    auto m = HostExercise(4002, 1, 1);
    h.PrintExerciseSlip(m.data());
    m = HostExercise(4010, 2, 1);
    h.PrintExerciseSlip(m.data());
    ldb_expl_info stored{};
    stored.request_number = 77;
    // Without the post-trade builder the stored request is dropped.
    ASSERT_TRUE(h.PrintOfflineSlip(13, reinterpret_cast<const uint8_t*>(&stored)));
    int built = 0;
    // Stands in for the post-trade side, which turns a stored record into a full confirmation: a
    // ready-made 4007 message with the stored request number put in.
    SetExPlConfirmationBuilder([&built](const ldb_expl_info& record, EXPL_CONF& conf) {
        ++built;
        conf = Turned(HostExercise(4007, 1, 2));
        // Has to follow the assignment, which would overwrite it. The bytes go in unreversed
        // because Turned has already run, and 77 then prints as E77.
        std::memcpy(conf.bytes + explconf::kRequestNumber, &record.request_number, sizeof record.request_number);
    });
    g_OfflineSlipTabular.store(0);
    ASSERT_TRUE(h.PrintOfflineSlip(13, reinterpret_cast<const uint8_t*>(&stored)));
    // The lambda holds a reference to a local counter, so it must be gone before this function
    // returns.
    SetExPlConfirmationBuilder(nullptr);
    EXPECT_EQ(built, 1);
    const auto pdfs = Pdfs();
    // Two online pages and one stored page; the call made before the builder was set returned true
    // but added none.
    ASSERT_EQ(pdfs.size(), 3u);
    const std::string page = Text(pdfs[0]);
    for (const char* expected : {"EXERCISE REQUEST CONFIRMATION SLIP", "REQUEST TYPE", "EXERCISE", ": E123456789012345",
                                 ": 09:15:05", ": CLI", "Usr", ": 1001", "Br", ": 123", ": EXACC", ": EXPART",
                                 "OPTCUR", "ZZXUSD", "11JAN1980", "83.0000", "CE", "12", "Normal", "TM001",
                                 "exercise remark"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    const std::string liquidation = Text(pdfs[1]);
    // The host message did carry a request number and the account EXACC, and a liquidation page
    // leaves both out.
    EXPECT_EQ(liquidation.find("EXERCISE"), std::string::npos) << liquidation;
    EXPECT_EQ(liquidation.find(": E1"), std::string::npos) << liquidation;
    EXPECT_EQ(liquidation.find("EXACC"), std::string::npos) << liquidation;
    const std::string stored_text = Text(pdfs[2]);
    EXPECT_NE(stored_text.find("Don't Exercise Request:E77 of TM:TM001"), std::string::npos) << stored_text;
    EXPECT_EQ(boxes, 0);
}

}  // namespace
