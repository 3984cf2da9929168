// Order confirmation slips: the words of both families in the running text,
// the stored-record and host-message builders, the labelled page on "PDF
// Files" with its texts where the grid puts them, and the missing printer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "localdb/records/UserRecords.h"
#include "platform/print/tests/PdfTools.h"
#include "printing/COTPrintHandler.h"
#include "printing/OrderSlips.h"
#include "printing/PrintFailureBox.h"
#include "printing/PrintSwitches.h"
#include "printing/SlipText.h"
#include "printing/tests/PdfFolder.h"

namespace {

using namespace orderterms;

// 09:15:05 on the exchange's clock, 5h30 ahead of the exchange time's base.
constexpr int32_t kNineFifteen = 14 * 3600 + 45 * 60 + 5;

ORDER_SLIP CmSlip() {
    ORDER_SLIP s{};
    s.transaction_code = 2073;
    std::strcpy(s.symbol, "ACME");
    std::strcpy(s.series, "EQ");
    s.order_number = 1000000000042.0;
    s.quantity = 100;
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

ORDER_SLIP CdSlip() {
    ORDER_SLIP s{};
    s.transaction_code = 2073;
    std::strcpy(s.instrument_name, "FUTCUR");
    std::strcpy(s.symbol, "ZZXUSD");
    s.strike_price = -1;
    s.order_number = 77.0;
    s.quantity = 5;
    s.price = 832500000;  // 83.25
    s.buy_sell = 2;
    std::strcpy(s.account, "AC2");
    s.book_type = 1;
    s.event_time = kNineFifteen;
    s.cd_terms = kCdDay;
    std::strcpy(s.trading_member, "TM002");
    s.pro_client = 2;
    s.open_close = 'O';
    s.cover = 'U';
    return s;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l;
    return all;
}

TEST(OrderSlipText, CmRunningTextIsByteExact) {
    const auto lines = COTPrintHandler::OrderLineLines(CmSlip());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "\n\rBUY Order:1000000000042 of TM:TM001 ACME EQ RL for Qty:100      \n\r");
    EXPECT_EQ(lines[1], "\r(DQ:None MF/AON:None ) @Price:123.45 (Trg:None ) Dur:DAY \n\r");
    EXPECT_EQ(lines[2], "\rfor CLI A/C:AC1 CPId: AucNo: Part Type: Sett Period:0 \n\r");
    EXPECT_EQ(lines[3], "\rSettlor:PART1 ORDER CONFIRMATION SLIP at:09:15:05 \n\r");
    EXPECT_EQ(lines[4], "\rRemarks:rem                      \n\r");
    EXPECT_EQ(lines[5], "\n\r");
    EXPECT_EQ(lines[6], "\n\r");
}

TEST(OrderSlipText, CdRunningTextIsByteExact) {
    const auto lines = COTPrintHandler::OrderTextLines(CdSlip());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "\n\rORDER CONFIRMATION SLIP at:09:15:05 on:" + sliptext::DateText(0) + " OPEN UNCOVERED SELL\n\r");
    EXPECT_EQ(lines[1], "\rOrder:77 of TM:TM002 FUTCUR ZZXUSD " + sliptext::ExpiryText(0) + " RL \n\r");
    EXPECT_EQ(lines[2], "\rfor Qty:5        (DQ:None MF/AON:None ) @Price:83.2500000 (Trg:None ) \n\r");
    EXPECT_EQ(lines[3], "\rDur:DAY OrdType:None for A/C:AC2 CPId: Participant:\n\r");
    EXPECT_EQ(lines[4], "\rRemarks:\n\r");
}

// One change to a base slip and the piece of running text it must give.
struct WordCase {
    const char* name;
    bool cd;
    void (*change)(ORDER_SLIP&);
    const char* expected;
};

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
    {"CD price padded", true, [](ORDER_SLIP& s) { s.price = 10000000; }, "@Price:1.0000000 (Trg:"},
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
     "(Trg:82.0000000) \n\r"},
    {"CD MIT on book 3 is MT", true, [](ORDER_SLIP& s) { s.book_type = 3; s.cd_terms = kCdMit; }, " MT \n\r"},
    {"CD stop loss on book 3 is SL", true, [](ORDER_SLIP& s) { s.book_type = 3; s.cd_terms = kCdStopLoss; },
     " SL \n\r"},
    {"book type outside 1-7", false, [](ORDER_SLIP& s) { s.book_type = 9; }, " ACME EQ  for Qty:"},
    {"strike and option", true, [](ORDER_SLIP& s) { s.strike_price = 830000000; std::strcpy(s.option_type, "CE"); },
     " 83.0000000 CE RL \n\r"},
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

TEST(OrderSlipText, WordsFollowTermsBookTypesAndCodes) {
    for (const WordCase& c : kWordCases) {
        ORDER_SLIP s = c.cd ? CdSlip() : CmSlip();
        c.change(s);
        const std::string text =
            Joined(c.cd ? COTPrintHandler::OrderTextLines(s) : COTPrintHandler::OrderLineLines(s));
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << "\n" << text;
    }
}

TEST(OrderSlipText, CopiedTextsStayInTheirFieldAndLoseControlBytes) {
    char field[6];
    sliptext::CopyText(field, "AB\x1b[2JCDEFGH", 12);
    EXPECT_STREQ(field, "AB[2J");  // cut to the field, terminated, no escape
    sliptext::CopyText(field, "X \x7f  ", 5);
    EXPECT_STREQ(field, "X");
}

// The slips printed for real on "PDF Files", each read back as text with
// the boxes pdftotext gives its words.
class OrderSlipPrintTest : public printtest::PdfFolderTest {
protected:
    void SetUp() override {
        PdfFolderTest::SetUp();
        printfailure::SetTaskPoster([this](std::function<void()>) {
            ++boxes;
            return true;
        });
        savedOnline_ = g_OnlineSlipTabular.load();
        savedOffline_ = g_OfflineSlipTabular.load();
        COTPrintHandler::InstallSlipBuilders();
    }
    void TearDown() override {
        COTPrintHandler::ClearBuilders();
        printfailure::SetTaskPoster(nullptr);
        g_OnlineSlipTabular.store(savedOnline_);
        g_OfflineSlipTabular.store(savedOffline_);
        PdfFolderTest::TearDown();
    }
    COTPrintHandler& Handler() { return *COTPrintHandler::GetInstance(); }

    // The left and top of each word of the first page (points), by text.
    std::multimap<std::string, std::pair<double, double>> Words(const std::string& pdf) {
        const std::string bbox = printtest::Capture({"pdftotext", "-bbox", printed_ + "/" + pdf, "-"});
        std::multimap<std::string, std::pair<double, double>> words;
        const std::regex word(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)<)re");
        for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
            words.emplace((*it)[3], std::make_pair(std::stod((*it)[1]), std::stod((*it)[2])));
        return words;
    }

    int boxes = 0;
    int32_t savedOnline_ = 0;
    int32_t savedOffline_ = 0;
};

ldb_order_info StoredCdOrder() {
    ldb_order_info o{};
    o.status = 1;
    o.order_number = 5550001.0;
    std::memcpy(o.instrument_name, "FUTCUR", 6);
    std::memcpy(o.symbol, "ZZXUSD     ", 11);
    o.strike_price = -1;
    o.quantity = 3;
    o.buy_sell = 1;
    o.signed_price = -832500000;  // a buy is stored with its sign turned
    o.signed_trigger_price = -820000000;
    o.book_type = 3;
    o.confirmation_flag = 0;  // a stop loss, not market if touched
    o.validity = '0';
    o.price_kind = '0';
    std::memcpy(o.account_number, "ACC7", 4);
    std::memcpy(o.confirmation_text_128, "stored remark", 13);
    o.open_close = 'O';
    o.cover_uncover = 'V';
    o.version_time = kNineFifteen;
    return o;
}

TEST_F(OrderSlipPrintTest, AStoredCdOrderPrintsItsLabelledPageOnTheGrid) {
    g_OfflineSlipTabular.store(1);
    ldb_order_info o = StoredCdOrder();
    ASSERT_TRUE(Handler().PrintOfflineSlip(3, reinterpret_cast<const uint8_t*>(&o)));
    const auto pdfs = Pdfs();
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
    ASSERT_EQ(helper.CreatePrinterDC(nullptr), 1);
    const double perUnit = 72.0 / 600.0;  // points of a device unit on "PDF Files"
    const double cell = helper.charWidth * perUnit;
    const double line = helper.lineHeight * perUnit;
    auto words = Words(pdfs[0]);
    ASSERT_EQ(words.count("TERMS"), 1u);
    ASSERT_EQ(words.count("PARTICIPANT"), 1u);
    ASSERT_EQ(words.count("ORDER"), 5u);  // the title, "ORDER NO.", "ORDER TIME", "ORDER DETAILS", the column
    const auto terms = words.find("TERMS")->second;
    const auto participant = words.find("PARTICIPANT")->second;
    EXPECT_NEAR(participant.second - terms.second, 8 * line, 1.0);
    EXPECT_NEAR(participant.first, terms.first, 0.5);
    const auto remarks = words.find("REMARKS")->second;
    EXPECT_NEAR(remarks.first - participant.first, 20 * cell, 1.0);
    const auto title = words.find("CONFIRMATION")->second;
    const auto buy = words.find("BUY")->second;  // column 4, line 22
    EXPECT_NEAR(buy.second - title.second, 20 * line, 1.5);
}

}  // namespace
