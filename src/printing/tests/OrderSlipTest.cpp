// Order confirmation slips: the words of both families in the running text,
// the stored-record and host-message builders, the labelled page on "PDF
// Files" with its texts where the grid puts them, and the missing printer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/WireBytes.h"
#include "localdb/records/UserRecords.h"
#include "platform/print/tests/PdfTools.h"
#include "printing/COTPrintHandler.h"
#include "printing/OrderSlips.h"
#include "printing/PrintFailureBox.h"
#include "printing/PrintSwitches.h"
#include "printing/SlipText.h"
#include "printing/tests/PdfFolder.h"
#include "printing/tests/SlipTestSupport.h"
#include "test-support/OutputPath.h"

namespace {

using namespace orderterms;

// 09:15:05 on the exchange's clock, 5h30 ahead of the exchange time's base.
constexpr int32_t kNineFifteen = 14 * 3600 + 45 * 60 + 5;

// The base cash slip for the text tests. Value initialisation zeroes the whole record, so texts
// not set here are empty and numbers are 0, and the word cases can change one thing at a time.
ORDER_SLIP CmSlip() {
    ORDER_SLIP s{};
    // 2073 gives the confirmation title; the word cases swap in other codes for the other titles.
    s.transaction_code = 2073;
    std::strcpy(s.symbol, "ACME");
    std::strcpy(s.series, "EQ");
    // The order number is a double. A whole number of this size is held exactly, and it must print
    // with all its digits and no decimals.
    s.order_number = 1000000000042.0;
    s.quantity = 100;
    // Prices here are in hundredths: 12345 prints as 123.45.
    s.price = 12345;
    s.buy_sell = 1;
    std::strcpy(s.account, "AC1");
    s.book_type = 1;
    s.event_time = kNineFifteen;
    std::strcpy(s.remarks, "rem");
    std::strcpy(s.participant, "PART1");
    s.cm_terms = kCmDay;
    std::strcpy(s.trading_member, "TM001");
    s.pro_client = 1;
    return s;
}

// The base currency slip. It differs from the cash one in price scale, in its own terms field and
// in the open/close and cover letters that its text prints.
ORDER_SLIP CdSlip() {
    ORDER_SLIP s{};
    s.transaction_code = 2073;
    std::strcpy(s.instrument_name, "FUTCUR");
    std::strcpy(s.symbol, "ZZXUSD");
    // -1 stands for no strike, and the text then goes from the expiry straight to the book type.
    s.strike_price = -1;
    s.order_number = 77.0;
    s.quantity = 5;
    s.price = 832500000;  // 83.25
    s.buy_sell = 2;
    std::strcpy(s.account, "AC2");
    s.book_type = 1;
    s.event_time = kNineFifteen;
    // The currency terms have their own field and bits; a flag put into cm_terms would not be the
    // one this family's text is tested with.
    s.cd_terms = kCdDay;
    std::strcpy(s.trading_member, "TM002");
    s.pro_client = 2;
    s.open_close = 'O';
    s.cover = 'U';
    return s;
}

// The running texts, with the session's four decimals for ZZXUSD.
class OrderSlipText : public ::testing::Test {
    // Makes ZZXUSD a known symbol for as long as the test lives. Without it prices would print
    // with seven decimals, as they do for ZZQUSD.
    sliptest::FourDecimalSymbols symbols_;
};

// No separator is added because each line already carries its own line ends, so expected pieces
// can include them.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l;
    return all;
}

TEST_F(OrderSlipText, CmRunningTextIsByteExact) {
    const auto lines = COTPrintHandler::OrderLineLines(CmSlip());
    // The count is fatal because the lines are indexed next, and a shorter result would be read
    // past its end.
    ASSERT_EQ(lines.size(), 7u);
    // The quantity fills nine characters, blanks on the right, and the line end is "\n\r" in that
    // order. Both are part of the exact text.
    EXPECT_EQ(lines[0], "\n\rBUY Order:1000000000042 of TM:TM001 ACME EQ RL for Qty:100      \n\r");
    // "None " carries its own trailing blank, which a real quantity does not: the word cases
    // expect "MF/AON:40)" beside "MF/AON:None )".
    EXPECT_EQ(lines[1], "\r(DQ:None MF/AON:None ) @Price:123.45 (Trg:None ) Dur:DAY \n\r");
    EXPECT_EQ(lines[2], "\rfor CLI A/C:AC1 CPId: AucNo: Part Type: Sett Period:0 \n\r");
    EXPECT_EQ(lines[3], "\rSettlor:PART1 ORDER CONFIRMATION SLIP at:09:15:05 \n\r");
    EXPECT_EQ(lines[4], "\rRemarks:rem                      \n\r");
    EXPECT_EQ(lines[5], "\n\r");
    EXPECT_EQ(lines[6], "\n\r");
}

TEST_F(OrderSlipText, CdRunningTextIsByteExact) {
    const auto lines = COTPrintHandler::OrderTextLines(CdSlip());
    ASSERT_EQ(lines.size(), 7u);
    // The date comes from the same helper the slip's field value of 0 would go through, so this
    // line checks its place and not its format.
    EXPECT_EQ(lines[0], "\n\rORDER CONFIRMATION SLIP at:09:15:05 on:" + sliptext::DateText(0) + " OPEN UNCOVERED SELL\n\r");
    EXPECT_EQ(lines[1], "\rOrder:77 of TM:TM002 FUTCUR ZZXUSD " + sliptext::ExpiryText(0) + " RL \n\r");
    // The price is set right in nine characters: 83.2500 gets two blanks in front, 1.0000 gets
    // three. A seven-decimal 83.2500000 is ten long and is printed whole.
    EXPECT_EQ(lines[2], "\rfor Qty:5        (DQ:None MF/AON:None ) @Price:  83.2500 (Trg:None ) \n\r");
    EXPECT_EQ(lines[3], "\rDur:DAY OrdType:None for A/C:AC2 CPId: Participant:\n\r");
    EXPECT_EQ(lines[4], "\rRemarks:\n\r");
}

// One change to a base slip and the piece of running text it must give.
struct WordCase {
    const char* name;
    // Picks both the base slip and the function that words it, so the two always match.
    bool cd;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(ORDER_SLIP&);
    // Searched for as a substring. The neighbouring punctuation is included so that a longer or
    // misplaced word does not pass.
    const char* expected;
};

// Where several terms are set, the cases fix which wins: market over ATO, all-or-none over minimum
// fill. They also fix the fallbacks: an unlisted code such as 0 gives a rejection, a book type of
// 9 or an order type of 4 prints nothing in its place, and a buy/sell of 0 is SELL. Trigger prices
// use each family's scale, so 12000 is 120.00 for cash and 820000000 is 82.0000 for currency.
const WordCase kWordCases[] = {
    {"modification title", false, [](ORDER_SLIP& s) { s.transaction_code = 2074; }, " ORDER MODIFICATION SLIP at:"},
    {"cancellation title", false, [](ORDER_SLIP& s) { s.transaction_code = 2075; }, " ORDER CANCELLATION SLIP at:"},
    {"modify rejected", false, [](ORDER_SLIP& s) { s.transaction_code = 2042; }, "ORDER MODIFICATION REJECTION SLIP"},
    {"cancel rejected", false, [](ORDER_SLIP& s) { s.transaction_code = 2072; }, "ORDER CANCELLATION REJECTION SLIP"},
    {"error is a rejection", false, [](ORDER_SLIP& s) { s.transaction_code = 2231; }, " ORDER REJECTION SLIP at:"},
    {"system cancel is a rejection", true, [](ORDER_SLIP& s) { s.transaction_code = 9002; },
     "\n\rORDER REJECTION SLIP at:"},
    {"code 0 is a rejection", true, [](ORDER_SLIP& s) { s.transaction_code = 0; }, "\n\rORDER REJECTION SLIP at:"},
    {"999 days", false, [](ORDER_SLIP& s) { s.cm_terms = 0; s.good_till = 999; }, "Dur:999 Days \n\r"},
    {"ATA on auction", false, [](ORDER_SLIP& s) { s.price = 0; s.book_type = 7; }, "@Price:ATA (Trg:"},
    {"zero price elsewhere", false, [](ORDER_SLIP& s) { s.price = 0; }, "@Price:0.00 (Trg:"},
    {"market beats ATO", false, [](ORDER_SLIP& s) { s.cm_terms = kCmMarket | kCmAto; }, "@Price:MKT (Trg:"},
    {"ATO", true, [](ORDER_SLIP& s) { s.cd_terms = kCdAto; }, "@Price:ATO (Trg:"},
    {"CD price padded", true, [](ORDER_SLIP& s) { s.price = 10000000; }, "@Price:   1.0000 (Trg:"},
    {"unknown symbol: seven decimals", true, [](ORDER_SLIP& s) { std::strcpy(s.symbol, "ZZQUSD"); },
     "@Price:83.2500000 (Trg:"},
    {"min fill of 0 is none", false, [](ORDER_SLIP& s) { s.cm_terms |= kCmMinFill; }, "MF/AON:None )"},
    {"min fill", false, [](ORDER_SLIP& s) { s.cm_terms |= kCmMinFill; s.minimum_fill_quantity = 40; }, "MF/AON:40)"},
    {"AON first", false, [](ORDER_SLIP& s) { s.cm_terms |= kCmMinFill | kCmAon; s.minimum_fill_quantity = 40; },
     "MF/AON:AON)"},
    {"disclosed", false, [](ORDER_SLIP& s) { s.disclosed_quantity = 10; }, "(DQ:10MF/AON:"},
    {"CM trigger on stop loss", false, [](ORDER_SLIP& s) { s.cm_terms = kCmStopLoss; s.trigger_price = 12000; },
     "(Trg:120.00) Dur:"},
    {"CM trigger ignores CD MIT bit", false, [](ORDER_SLIP& s) { s.cm_terms = 0x0010; s.trigger_price = 12000; },
     "(Trg:None ) Dur:"},
    {"CD trigger on MIT", true, [](ORDER_SLIP& s) { s.cd_terms = kCdMit; s.trigger_price = 820000000; },
     "(Trg:82.0000) \n\r"},
    {"CD MIT on book 3 is MT", true, [](ORDER_SLIP& s) { s.book_type = 3; s.cd_terms = kCdMit; }, " MT \n\r"},
    {"CD stop loss on book 3 is SL", true, [](ORDER_SLIP& s) { s.book_type = 3; s.cd_terms = kCdStopLoss; },
     " SL \n\r"},
    {"book type outside 1-7", false, [](ORDER_SLIP& s) { s.book_type = 9; }, " ACME EQ  for Qty:"},
    {"strike and option", true, [](ORDER_SLIP& s) { s.strike_price = 830000000; std::strcpy(s.option_type, "CE"); },
     " 83.0000 CE RL \n\r"},
    {"auction book has no expiry", true, [](ORDER_SLIP& s) { s.book_type = 7; s.expiry_date = 500000000; },
     " ZZXUSD  AU \n\r"},
    {"pro/client other", false, [](ORDER_SLIP& s) { s.pro_client = 0; }, "\rfor  A/C:AC1"},
    {"order type BOC", true, [](ORDER_SLIP& s) { s.order_type = 2; }, " OrdType:BOC for"},
    {"order type above 3", true, [](ORDER_SLIP& s) { s.order_type = 4; }, " OrdType: for"},
    {"buy/sell 0 is SELL", false, [](ORDER_SLIP& s) { s.buy_sell = 0; }, "\n\rSELL Order:"},
    {"close and covered", true, [](ORDER_SLIP& s) { s.open_close = 'C'; s.cover = 'V'; }, " CLOSE COVERED SELL"},
    {"counter-party on NT only", false, [](ORDER_SLIP& s) { s.book_type = 4; std::strcpy(s.counter_party, "CP9"); },
     " CPId:CP9 AucNo:"},
    {"counter-party hidden elsewhere", false, [](ORDER_SLIP& s) { std::strcpy(s.counter_party, "CP9"); },
     " CPId: AucNo:"},
    {"auction words", false, [](ORDER_SLIP& s) { s.book_type = 7; s.auction_number = 12; s.participant_type = 'C'; },
     " AucNo:12 Part Type:C Sett Period:"},
};

TEST_F(OrderSlipText, WordsFollowTermsBookTypesAndCodes) {
    for (const WordCase& c : kWordCases) {
        // Each case starts from a fresh base slip, so no change carries over to the next one.
        ORDER_SLIP s = c.cd ? CdSlip() : CmSlip();
        c.change(s);
        const std::string text =
            Joined(c.cd ? COTPrintHandler::OrderTextLines(s) : COTPrintHandler::OrderLineLines(s));
        // A failure does not end the loop, and it shows the case name with the whole text.
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
    }
}

TEST_F(OrderSlipText, CopiedTextsStayInTheirFieldAndLoseControlBytes) {
    // Left uninitialised on purpose: the terminator has to come from CopyText.
    char field[6];
    // Dropping the escape byte from the 12 leaves "AB[2JCDEFGH"; five characters and the
    // terminator fill the field of six. The dropped byte takes no room, or "J" would be lost.
    sliptext::CopyText(field, "AB\x1b[2JCDEFGH", 12);
    EXPECT_STREQ(field, "AB[2J");  // cut to the field, terminated, no escape
    // With the control byte gone only blanks follow the X, and trailing blanks are trimmed.
    sliptext::CopyText(field, "X \x7f  ", 5);
    EXPECT_STREQ(field, "X");
}

// The slips printed for real on "PDF Files", each read back as text with
// the boxes pdftotext gives its words.
class OrderSlipPrintTest : public printtest::PdfFolderTest {
protected:
    void SetUp() override {
        // The base class redirects the registry and the printer first, so everything set up after
        // it works on the temporary folder.
        PdfFolderTest::SetUp();
        // The poster only counts the warning and reports it as taken; the task is never run, so no
        // message box can hold up the test.
        printfailure::SetTaskPoster([this](std::function<void()>) {
            ++boxes;
            return true;
        });
        // The layout switches are global and outlive the test, so their values are kept for
        // TearDown.
        savedOnline_ = g_OnlineSlipTabular.load();
        savedOffline_ = g_OfflineSlipTabular.load();
        COTPrintHandler::InstallSlipBuilders();
    }
    void TearDown() override {
        COTPrintHandler::ClearBuilders();
        // The poster holds this fixture's address and must be removed before the fixture is
        // destroyed.
        printfailure::SetTaskPoster(nullptr);
        g_OnlineSlipTabular.store(savedOnline_);
        g_OfflineSlipTabular.store(savedOffline_);
        // The base class comes last: it waits for running print jobs before it gives the registry
        // folder back.
        PdfFolderTest::TearDown();
    }
    COTPrintHandler& Handler() { return *COTPrintHandler::GetInstance(); }

    // The left and top of each word of the first page (points), by text.
    std::multimap<std::string, std::pair<double, double>> Words(const std::string& pdf) {
        // With -bbox pdftotext writes each word with its box, and "-" sends that to standard
        // output.
        const std::string bbox = printtest::Capture({"pdftotext", "-bbox", printed_ + "/" + pdf, "-"});
        std::multimap<std::string, std::pair<double, double>> words;
        // The groups are left edge, top edge and word. The right and bottom edges are matched but
        // not kept.
        const std::regex word(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)<)re");
        // A word may occur several times, so all its places are kept; callers check the count
        // before relying on a single find.
        for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
            words.emplace((*it)[3], std::make_pair(std::stod((*it)[1]), std::stod((*it)[2])));
        return words;
    }

    sliptest::FourDecimalSymbols symbols_;
    // The number of printer warnings asked for in this test.
    int boxes = 0;
    int32_t savedOnline_ = 0;
    int32_t savedOffline_ = 0;
};

// A stored record as the local database holds it. Texts are copied without a terminator, and it is
// the zeroed record that ends the short ones.
ldb_order_info StoredCdOrder() {
    ldb_order_info o{};
    o.status = 1;
    o.order_number = 5550001.0;
    std::memcpy(o.instrument_name, "FUTCUR", 6);
    std::memcpy(o.symbol, "ZZQUSD     ", 11);  // unknown: seven decimals
    o.strike_price = -1;
    o.quantity = 3;
    o.buy_sell = 1;
    // -832500000 has to print as 83.2500000, so the slip builder turns the sign back for a buy;
    // the trigger below follows the same rule.
    o.signed_price = -832500000;  // a buy is stored with its sign turned
    o.signed_trigger_price = -820000000;
    o.book_type = 3;
    o.confirmation_flag = 0;  // a stop loss, not market if touched
    // '0' prints as DAY; the cash order below uses '2' for GTC.
    o.validity = '0';
    o.price_kind = '0';
    std::memcpy(o.account_number, "ACC7", 4);
    std::memcpy(o.remarks, "stored remark", 13);
    o.open_close = 'O';
    o.cover_uncover = 'V';
    o.version_time = kNineFifteen;
    return o;
}

TEST_F(OrderSlipPrintTest, AStoredCdOrderPrintsItsLabelledPageOnTheGrid) {
    // Stored orders follow the offline switch; the host message test sets the online one.
    g_OfflineSlipTabular.store(1);
    ldb_order_info o = StoredCdOrder();
    // The record is passed as plain bytes, so the number alone tells the handler what it is: 3 is
    // taken as a currency order here, 1 as a cash order further down. A mismatched pair would
    // compile.
    ASSERT_TRUE(Handler().PrintOfflineSlip(3, reinterpret_cast<const uint8_t*>(&o)));
    const auto pdfs = Pdfs();
    // Fatal, because the first name is used all through the test. Pdfs has already waited for the
    // spooler.
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_NE(pdfs[0].find("VRANCD - Order Confirmation Slip"), std::string::npos) << pdfs[0];
    const std::string text = Text(pdfs[0]);
    for (const char* expected : {"ORDER CONFIRMATION SLIP", "5550001", "09:15:05", "ACC7", "BUY", "83.2500000",
                                 "82.0000000", "COVERED", "OPEN", "stored remark", "DAY"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("STRIKE"), std::string::npos);  // no strike: neither its label nor its value
    EXPECT_EQ(boxes, 0);

    // Each text at column x charWidth and line x lineHeight: the distances
    // between words are whole multiples of the printer's cell.
    COTPrintHelper helper;
    // A second helper on the same default printer gives the same cell size the slip was laid out
    // with, so no measured number is written into the test.
    ASSERT_EQ(helper.CreatePrinterDC(nullptr), 1);
    // A point is 1/72 inch and a unit 1/600 inch, so one unit is 0.12 points.
    const double perUnit = 72.0 / 600.0;  // points of a device unit on "PDF Files"
    const double cell = helper.charWidth * perUnit;
    const double line = helper.lineHeight * perUnit;
    auto words = Words(pdfs[0]);
    // The position checks use find, which says nothing about which of several equal words it
    // returns, so the counts are settled first.
    ASSERT_EQ(words.count("TERMS"), 1u);
    ASSERT_EQ(words.count("PARTICIPANT"), 1u);
    ASSERT_EQ(words.count("ORDER"), 5u);  // the title, "ORDER NO.", "ORDER TIME", "ORDER DETAILS", the column
    const auto terms = words.find("TERMS")->second;
    const auto participant = words.find("PARTICIPANT")->second;
    // Distances between words are compared and not absolute places, which keeps the page offset
    // out of the sums.
    EXPECT_NEAR(participant.second - terms.second, 8 * line, 1.0);
    EXPECT_NEAR(participant.first, terms.first, 0.5);
    const auto remarks = words.find("REMARKS")->second;
    // Both headings are on the page's grid, 20 columns apart.
    EXPECT_NEAR(remarks.first - participant.first, 20 * cell, 1.0);
    const auto title = words.find("CONFIRMATION")->second;
    const auto buy = words.find("BUY")->second;  // column 4, line 22
    EXPECT_NEAR(buy.second - title.second, 20 * line, 1.5);

    // The title's rule shows under it, in a font tall enough to print.
    const std::string rule(std::string("ORDER CONFIRMATION SLIP").size(), '_');
    // The rule is one underscore for each of the title's 23 characters, and it must come back as a
    // single word.
    ASSERT_EQ(words.count(rule), 1u);
    EXPECT_GT(words.find(rule)->second.second, title.second);
    const std::string bbox = printtest::Capture({"pdftotext", "-bbox", printed_ + "/" + pdfs[0], "-"});
    std::smatch box;
    ASSERT_TRUE(std::regex_search(bbox, box, std::regex(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">_+<)re")));
    // The height of the rule's box stands for its font size; at half a line or less the font would
    // be too small.
    EXPECT_GT(std::stod(box[2]) - std::stod(box[1]), line / 2);
    // A ten-character trigger price keeps a blank before the disclosed quantity beside it.
    ASSERT_EQ(words.count("82.0000000"), 1u);
    const auto trigger = words.find("82.0000000")->second;
    const auto none = words.equal_range("None");
    bool besideTrigger = false;
    for (auto it = none.first; it != none.second; ++it) {
        // "None" is printed in more than one place, so only words within a point of the trigger's
        // height count as beside it.
        if (std::abs(it->second.second - trigger.second) > 1.0) continue;
        besideTrigger = true;
        // Ten characters and one blank make 11 cells from the left edge of the price, with a point
        // allowed for rounding.
        EXPECT_GE(it->second.first - trigger.first, 11 * cell - 1.0);
    }
    // Without this the loop would pass when no "None" stood on that row at all.
    EXPECT_TRUE(besideTrigger);

    const std::string png = testsupport::OutputPath("slip_order_tabular");
    // Kept for viewing only; nothing is checked on the picture.
    printtest::Capture({"pdftoppm", "-png", "-r", "60", "-singlefile", printed_ + "/" + pdfs[0], png});
}


// The host's order message: header in PC order, body big-endian.
std::vector<uint8_t> HostOrderMessage(int16_t code) {
    using namespace ordermsg;
    // Blanks fill the message first, so a text field not set below reads as blank padded. Number
    // fields have to be written, because four blanks would be read as a large number.
    std::vector<uint8_t> m(kSize, ' ');
    std::memcpy(m.data() + kTransactionCode, &code, sizeof code);
    std::memcpy(m.data() + kInstrument, "FUTCUR", 6);
    std::memcpy(m.data() + kSymbol, "ZZXUSD    ", 10);
    wire::PutBe32(m.data() + kExpiry, 0);
    // -1 goes out as four 0xFF bytes and must come back as a negative strike, which means none.
    wire::PutBe32(m.data() + kStrike, static_cast<uint32_t>(-1));
    const double number = 1100000000123.0;
    uint64_t bits;
    // The double's bits are taken as an integer and sent high half first, each half big-endian,
    // which makes all eight bytes big-endian.
    std::memcpy(&bits, &number, sizeof bits);
    wire::PutBe32(m.data() + kOrderNumber, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(m.data() + kOrderNumber + 4, static_cast<uint32_t>(bits));
    std::memcpy(m.data() + kAccount, "HOSTACC   ", 10);
    wire::PutBe16(m.data() + kBookType, 1);
    wire::PutBe16(m.data() + kBuySell, 1);
    wire::PutBe32(m.data() + kDisclosed, 0);
    wire::PutBe32(m.data() + kQuantity, 25);
    wire::PutBe32(m.data() + kPrice, 831250000);
    wire::PutBe32(m.data() + kTrigger, 0);
    wire::PutBe32(m.data() + kGoodTill, 0);
    wire::PutBe32(m.data() + kEntryTime, kNineFifteen);
    wire::PutBe32(m.data() + kMinFill, 0);
    // One minute after the entry time, so the printed time tells which of the two fields was used:
    // 09:15:05 or 09:16:05.
    wire::PutBe32(m.data() + kActivityTime, kNineFifteen + 60);
    const uint16_t terms = kCdDay;
    // Copied in the machine's own byte order, unlike the numbers around it.
    std::memcpy(m.data() + kTerms, &terms, sizeof terms);
    std::memcpy(m.data() + kTradingMember, "TM777", 5);
    // The copy ends after TWENTY, so the last two letters never enter the message. Without the two
    // control bytes 22 characters are left to print.
    std::memcpy(m.data() + kRemarks, "HOST\x1bREMARK\x07 FULL TWENTYFR", 24);  // 24 of 26 bytes, two of them control bytes
    // Only the open/close letter is set. No cover letter is written, and the slip is expected to
    // read UNCOVERED.
    m[kOpenClose] = 'C';
    std::memcpy(m.data() + kParticipant, "PARTX       ", 12);
    wire::PutBe16(m.data() + kProClient, 1);
    // With both low bits set the type prints as BOC-COL, while 2 alone is BOC.
    m[kOrderType] = 0x03;
    return m;
}

TEST_F(OrderSlipPrintTest, TheHostsOrderMessagePrintsAsOneLineWithItsBigEndianFields) {
    g_OnlineSlipTabular.store(0);
    auto m = HostOrderMessage(2073);
    // The call's effect is checked only through the PDF it leaves.
    Handler().PrintOrderSlip(m.data());
    m = HostOrderMessage(2075);  // a cancellation: the last activity time
    Handler().PrintOrderSlip(m.data());
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 2u);
    // The names sort by time and job number, so the confirmation is first and the cancellation
    // second.
    const std::string first = Text(pdfs[0]);
    for (const char* expected : {"ORDER CONFIRMATION SLIP at:09:15:05", "CLOSE UNCOVERED BUY", "Order:1100000000123",
                                 "TM777 FUTCUR ZZXUSD", "for Qty:25", "@Price: 83.1250 (Trg", "Dur:DAY",
                                 "OrdType:BOC-COL", "A/C:HOSTACC", "Participant:PARTX",
                                 "Remarks:HOSTREMARK FULL TWENTY\n"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
    EXPECT_NE(first.find("ZZXUSD RL"), std::string::npos);  // no expiry given, strike -1: neither printed
    EXPECT_NE(Text(pdfs[1]).find("ORDER CANCELLATION SLIP at:09:16:05"), std::string::npos) << Text(pdfs[1]);
}

// The cash counterpart of the stored record, a sell with both participant codes filled in.
ldb_order_info StoredCmOrder() {
    ldb_order_info o{};
    o.status = 3;  // no title of its own
    o.order_number = 42.0;
    std::memcpy(o.symbol, "ACME", 4);
    std::memcpy(o.series, "EQ", 2);
    o.quantity = 150;
    o.buy_sell = 2;  // a sell keeps its stored sign
    // Hundredths again: 10050 prints as 100.50, with no change of sign for a sell.
    o.signed_price = 10050;
    o.signed_trigger_price = 10000;
    o.book_type = 1;
    o.validity = '2';
    // Both codes are given different texts, so printing SELLER proves that the side of the order
    // picks the code.
    std::memcpy(o.sell_participant_code, "SELLER", 6);
    std::memcpy(o.buy_participant_code, "BUYER", 5);
    o.version_time = kNineFifteen;
    return o;
}

TEST_F(OrderSlipPrintTest, AStoredCmOrderPrintsBothLayouts) {
    ldb_order_info o = StoredCmOrder();
    // The switch is read for each slip, so the same record prints first as running text and then
    // as the labelled page.
    g_OfflineSlipTabular.store(0);
    ASSERT_TRUE(Handler().PrintOfflineSlip(1, reinterpret_cast<const uint8_t*>(&o)));
    g_OfflineSlipTabular.store(1);
    ASSERT_TRUE(Handler().PrintOfflineSlip(1, reinterpret_cast<const uint8_t*>(&o)));
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 2u);
    const std::string line = Text(pdfs[0]);
    for (const char* expected : {"SELL Order:42 of TM: ACME EQ RL for Qty:150", "@Price:100.50 (Trg:100.00) Dur:GTC",
                                 "Settlor:SELLER ORDER REJECTION SLIP at:09:15:05"})
        EXPECT_NE(line.find(expected), std::string::npos) << expected << "\n" << line;
    // The document name keeps "Order Confirmation Slip" although the page itself is headed as a
    // rejection.
    EXPECT_NE(pdfs[1].find("KORVEX - Order Confirmation Slip"), std::string::npos) << pdfs[1];
    const std::string table = Text(pdfs[1]);
    for (const char* expected : {"ORDER REJECTION SLIP", "SECURITY", "ACME EQ", "100.50", "100.00", "GTC", "SELLER"})
        EXPECT_NE(table.find(expected), std::string::npos) << expected << "\n" << table;

    // The duration value sits one column left of its heading.
    COTPrintHelper helper;
    ASSERT_EQ(helper.CreatePrinterDC(nullptr), 1);
    auto words = Words(pdfs[1]);
    ASSERT_EQ(words.count("DURATION"), 1u);
    ASSERT_EQ(words.count("GTC"), 1u);
    // Heading minus value gives a positive distance of one cell, so the value is the one further
    // left.
    EXPECT_NEAR(words.find("DURATION")->second.first - words.find("GTC")->second.first,
                helper.charWidth * 72.0 / 600.0, 0.5);
}

TEST_F(OrderSlipPrintTest, WithoutAPrinterEachSlipWarnsOnceAndNothingPrints) {
    ::WriteProfileString("windows", "device", "Gone Printer,,");
    ldb_order_info o = StoredCmOrder();
    // Two layouts times two record numbers make the four warnings expected below.
    for (int tabular : {0, 1}) {
        g_OfflineSlipTabular.store(tabular);
        Handler().PrintOfflineSlip(1, reinterpret_cast<const uint8_t*>(&o));
        // The same record serves for both numbers, since only the warnings are counted and no slip
        // text is read.
        Handler().PrintOfflineSlip(3, reinterpret_cast<const uint8_t*>(&o));
    }
    EXPECT_EQ(boxes, 4);
    EXPECT_TRUE(Pdfs().empty());
}

}  // namespace
