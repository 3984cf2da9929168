// The offline lines and their files: the saved bytes, orders written and
// read back, lines of every shape a file may hold, the results a loaded
// result file keeps, and positions.
#include "OfflineFixture.h"

namespace {

using namespace offtest;

// The golden lines (231 characters, then CR CR LF on disk).
const std::string kLineA =
    "1            ,O,U,1 ,0,1 ,FUTCUR,USDINR    ,26DEC2026 ,            ,  ,1 ,           ,  ,         ,80.5         ,"
    "             ,10       ,         ,            ,1 ,          ,first                   ,0 ,                ,"
    "            ";
const std::string kLineB =
    "1            ,C,V,3 ,1,2 ,OPTCUR,USDINR    ,26DEC2026 ,74.5        ,CE,4 ,21DEC2026  ,1 ,5        ,MKT          ,"
    "81           ,100      ,20       ,PART01      ,2 ,ACC1      ,                        ,1 ,                ,"
    "            ";
const std::string kSpreadLine =
    "1            ,5 ,1 ,O,U,1 ,FUTCUR,USDINR    ,26DEC2026 ,           ,  ,          ,10       ,O,U,2 ,FUTCUR,"
    "USDINR    ,26JAN2027 ,           ,  ,          ,         ,-0.25        ,2 ,ACC1      ,PART01      ,"
    "                        ,1 ,                ,            ";

// A day limit buy of 10 USDINR at 80.5, own account, remark "first".
ORDER_INFO OrderA() {
    ORDER_INFO o{};
    o.operation = 5;
    Put(o.instrument_name, "FUTCUR");
    Put(o.symbol, "USDINR");
    Put(o.expiry_date, kExpiry);
    Put(o.quantity, "10");
    Put(o.price, "80.5");
    Put(o.disclosed_quantity, "DISCLOSED");
    Put(o.remarks, "first");
    o.side = 1;
    o.book_type = 1;
    o.pro_client = 1;
    o.validity = 1;
    o.open_close = 'O';
    o.order_letter = 'U';
    return o;
}

// A market-if-touched sell of a CE option at market, good till a date, with
// a minimum fill, a disclosed quantity and COL, for client ACC1.
ORDER_INFO OrderB() {
    ORDER_INFO o{};
    o.operation = 5;
    Put(o.instrument_name, "OPTCUR");
    Put(o.symbol, "USDINR");
    Put(o.expiry_date, kExpiry);
    Put(o.strike_price, "74.5");
    Put(o.option_type, "CE");
    Put(o.quantity, "100");
    Put(o.price, "market");
    Put(o.trigger_price, "81");
    Put(o.min_fill_quantity, "5");
    Put(o.disclosed_quantity, "20");
    Put(o.good_till_date, "21DEC2026");
    Put(o.participant, "PART01");
    Put(o.account, "ACC1");
    o.side = 2;
    o.book_type = 10;
    o.pro_client = 2;
    o.validity = 4;
    o.fill_condition = 2;
    o.collateral_kind = 1;
    o.open_close = 'C';
    o.order_letter = 'V';
    return o;
}

// Buy December, sell January USDINR (leg 1 buys: "SSP"), IOC, for ACC1, COL.
SPREAD_ENTRY SpreadOrder() {
    SPREAD_ENTRY e{};
    e.kind = 1;
    e.ioc = 1;
    e.client = 1;
    e.flag_byte = 1;
    const char* expiries[2] = {kExpiry, kNextExpiry};
    for (int n = 0; n < 2; ++n) {
        SPREAD_ENTRY_LEG& leg = e.legs[n];
        Put(leg.instrument_name, "FUTCUR");
        Put(leg.symbol, "USDINR");
        leg.expiry = ExpiryTime(expiries[n]);
        leg.strike = -1;
        Put(leg.option_type, "XX");
        leg.flag_letter_1 = 'O';
        leg.flag_letter_2 = 'U';
        leg.side = n == 0 ? 1 : 2;
        Put(leg.price, "-0.25");
    }
    e.legs[0].quantity = 10;
    Put(e.account, "ACC1");
    Put(e.participant, "PART01");
    Put(e.remarks, "note");
    return e;
}

using OfflineLines = OfflineTest;

TEST_F(OfflineLines, SavedFilesAreTheGoldenBytes) {
    ASSERT_EQ(kLineA.size(), 231u);
    const OFFLN_DISPLAY a = offline->AddOrder(OrderA(), -1);
    const OFFLN_DISPLAY b = offline->AddOrder(OrderB(), -1);
    EXPECT_EQ(a.Index, 0);
    EXPECT_EQ(b.Index, 1);
    EXPECT_STREQ(b.price, "MKT");
    EXPECT_STREQ(b.account, "ACC1");
    EXPECT_STREQ(a.account, "");  // PRO
    EXPECT_EQ(b.buy_sell, 2);
    ASSERT_EQ(offline->SaveOrderFile(Path("basket.txt")), kOfflnOk);
    EXPECT_EQ(Disk("basket.txt"), kLineA + "\r\r\n" + kLineB + "\r\r\n");
    EXPECT_EQ(offline->FileName(), Path("basket.txt"));

    const SPD_OFFLN_DISPLAY s = offline->AddSpdOrder(SpreadOrder(), -1);
    EXPECT_STREQ(s.note, "note");  // the remark shows in the row, not in the line
    EXPECT_EQ(s.Leg1Buys, 1);
    EXPECT_STREQ(s.expiry_date2, kNextExpiry);
    ASSERT_EQ(offline->SaveSpdOrderFile(Path("spdbasket.txt")), kOfflnOk);
    EXPECT_EQ(Disk("spdbasket.txt"), kSpreadLine + "\r\r\n");
    EXPECT_EQ(Disk("spdbasket.txt").size(), 265u);
}

TEST_F(OfflineLines, OrdersReadBackAsWritten) {
    offline->AddOrder(OrderA(), -1);
    offline->AddOrder(OrderB(), -1);
    ORDER_INFO sl = OrderA();
    sl.book_type = 3;
    Put(sl.trigger_price, "80");
    sl.validity = 5;
    Put(sl.good_till_days, "12");
    offline->AddOrder(sl, -1);
    ASSERT_EQ(offline->SaveOrderFile(Path("basket.txt")), kOfflnOk);
    offline->RemoveAllOrders();
    ASSERT_EQ(offline->LoadOrderFile(Path("basket.txt"), rows), kOfflnOk);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Index, 2);
    // Saved again, the loaded lines are the same bytes.
    ASSERT_EQ(offline->SaveOrderFile(Path("again.txt")), kOfflnOk);
    EXPECT_EQ(Disk("again.txt"), Disk("basket.txt"));

    ORDER_INFO a{};
    ASSERT_EQ(offline->GetOrder(0, a), 1);
    EXPECT_EQ(a.operation, 5);
    EXPECT_EQ(localdb::FieldText(a.series), "XX");
    EXPECT_EQ(localdb::FieldText(a.strike_price), "-1");
    EXPECT_EQ(localdb::FieldText(a.option_type), "XX");
    EXPECT_EQ(localdb::FieldText(a.disclosed_quantity), "DISCLOSED");
    EXPECT_EQ(localdb::FieldText(a.participant), "DEM01");  // blank: the member's own id
    EXPECT_EQ(localdb::FieldText(a.price), "80.5");
    EXPECT_EQ(a.book_type, 1);
    EXPECT_EQ(a.trigger_kind, -1);
    EXPECT_EQ(a.validity, 1);
    EXPECT_EQ(a.pro_client, 1);
    EXPECT_EQ(localdb::FieldText(a.remarks), "first");

    ORDER_INFO b{};
    ASSERT_EQ(offline->GetOrder(1, b), 1);
    EXPECT_EQ(localdb::FieldText(b.price), "MARKET");
    EXPECT_EQ(b.book_type, 10);
    EXPECT_EQ(b.trigger_kind, 3);
    EXPECT_EQ(b.validity, 4);
    EXPECT_EQ(localdb::FieldText(b.good_till_date), "21DEC2026");
    EXPECT_EQ(b.fill_condition, 2);
    EXPECT_EQ(localdb::FieldText(b.min_fill_quantity), "5");
    EXPECT_EQ(localdb::FieldText(b.strike_price), "74.5");
    EXPECT_EQ(localdb::FieldText(b.option_type), "CE");
    EXPECT_EQ(localdb::FieldText(b.account), "ACC1");
    EXPECT_EQ(b.collateral_kind, 1);
    EXPECT_EQ(b.open_close, 'C');
    EXPECT_EQ(b.order_letter, 'V');
    EXPECT_EQ(b.side, 2);

    ORDER_INFO c{};
    ASSERT_EQ(offline->GetOrder(2, c), 1);
    EXPECT_EQ(c.book_type, 3);
    EXPECT_EQ(c.trigger_kind, 4);
    EXPECT_EQ(c.validity, 5);
    EXPECT_EQ(localdb::FieldText(c.good_till_days), "12");

    // A spread order comes back whole, its remark not kept in the line.
    offline->AddSpdOrder(SpreadOrder(), -1);
    SPREAD_ENTRY e{};
    ASSERT_EQ(offline->GetSpdOrder(0, e), 1);
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.ioc, 1);
    EXPECT_EQ(e.client, 1);
    EXPECT_EQ(e.flag_byte, 1);
    EXPECT_EQ(e.legs[0].quantity, 10);
    EXPECT_EQ(e.legs[1].quantity, 0);
    EXPECT_EQ(e.legs[0].expiry, ExpiryTime(kExpiry));
    EXPECT_EQ(e.legs[1].expiry, ExpiryTime(kNextExpiry));
    EXPECT_EQ(localdb::FieldText(e.legs[1].price), "-0.25");
    EXPECT_EQ(localdb::FieldText(e.remarks), "");
    EXPECT_EQ(localdb::FieldText(e.account), "ACC1");
}

TEST_F(OfflineLines, GoodTillDaysKeepTwoDigits) {
    NormalFields f;
    f.instruction = "3";
    f.goodTill = "123";
    ORDER_INFO o{};
    offline->LineToOrderInfo(NormalLine(f), o);
    EXPECT_EQ(localdb::FieldText(o.good_till_days), "12");
}

TEST_F(OfflineLines, SpreadPriceDifferenceReachesTheOrderWhole) {
    // Twelve characters, more than the ten the leg was once given.
    SpreadFields f;
    f.priceDiff = "-12.12345678";
    SPREAD_ENTRY e{};
    offline->SpdLineToSpdOrder(SpreadLine(f), e);
    EXPECT_EQ(localdb::FieldText(e.legs[0].price), "-12.12345678");
    EXPECT_EQ(localdb::FieldText(e.legs[1].price), "-12.12345678");
    // Both legs open and uncovered whatever the line says.
    f.openClose1 = "C";
    f.coverUncover2 = "V";
    offline->SpdLineToSpdOrder(SpreadLine(f), e);
    EXPECT_EQ(e.legs[0].flag_letter_1, 'O');
    EXPECT_EQ(e.legs[1].flag_letter_2, 'U');
}

TEST_F(OfflineLines, FileLinesOfEveryShape) {
    NormalFields f;
    const std::string good = f.Text();
    // LF only, CR LF, CR CR LF, a last line without an end, and a long line.
    PutDisk("shapes.txt", good + "\n" + good + "\r\n" + good + "\r\r\n" + good + std::string(3000, ' ') + "\n" + good);
    ASSERT_EQ(offline->LoadOrderFile(Path("shapes.txt"), rows), kOfflnOk);
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TrimmedField(offline->Line(i)->Symbol), "USDINR") << i;
        EXPECT_EQ(TrimmedField(offline->Line(i)->ColFlag), "0") << i;
        EXPECT_EQ(TrimmedField(offline->Line(i)->ResultText), "") << i;
        EXPECT_EQ(std::string(offline->Line(i)->LineEnd, 2), "\r\n") << i;
    }

    // An empty file loads nothing.
    EXPECT_EQ(LoadNormal({}), kOfflnOk);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(offline->OrderCount(), 0);

    // A field longer than its slot is cut; a line short of separators has blank fields.
    NormalFields longer;
    longer.remark = std::string(40, 'r');
    const std::string shortLine = good.substr(0, good.find(",10,"));  // ends before the quantity
    ASSERT_EQ(LoadNormal({longer.Text(), shortLine}), kOfflnOk);
    EXPECT_EQ(TrimmedField(offline->Line(0)->Remark), std::string(24, 'r'));
    EXPECT_EQ(TrimmedField(offline->Line(1)->Quantity), "");
    EXPECT_EQ(TrimmedField(offline->Line(1)->ProCli), "");

    // A blank record tag gets the digit 1.
    NormalFields blankTag;
    blankTag.tag = "";
    ASSERT_EQ(LoadNormal({blankTag.Text()}), kOfflnOk);
    EXPECT_EQ(offline->Line(0)->RecordTag[0], '1');
}

TEST_F(OfflineLines, BytesNoFieldHoldsAreKeptAndRefused) {
    // A NUL in the participant, a byte above 127 in the account: kept as
    // they came, refused when the line is checked.
    NormalFields f;
    f.proCli = "2";
    f.participant = std::string("PART01\0X", 8);
    f.account = "ACC\xE9";
    ASSERT_EQ(LoadNormal({f.Text()}), kOfflnOk);
    EXPECT_EQ(std::string(offline->Line(0)->Participant, 8), std::string("PART01\0X", 8));
    EXPECT_EQ(offline->Line(0)->AccountNo[3], '\xE9');
    OFF_LINE_ORDER_FO line = *offline->Line(0);
    EXPECT_EQ(offline->ValidateOrderLine(line), 0);
    EXPECT_EQ(offline->ErrorCode(), 548);
    // A NUL in a contract field finds no contract (not the one its prefix names).
    NormalFields cut;
    cut.symbol = std::string("USDINR\0ZZ", 9);
    EXPECT_EQ(LoadNormal({cut.Text()}), kOfflnUnknownContract);
    // The spread line likewise.
    SpreadFields s;
    s.participant = std::string("PART\0", 5);
    SPD_OFF_LINE_ORDER spread = SpreadLine(s);
    EXPECT_EQ(offline->ValidateSpdOrderLine(spread), 0);
    EXPECT_EQ(offline->ErrorCode(), 548);
}

TEST_F(OfflineLines, UnknownContractLoadsNothing) {
    NormalFields f;
    NormalFields unknown;
    unknown.symbol = "XYZINR";
    EXPECT_EQ(LoadNormal({f.Text(), f.Text(), unknown.Text(), f.Text()}), kOfflnUnknownContract);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(offline->OrderCount(), 0);
    // A spread leg that is no future of the database (or has a strike) likewise.
    SpreadFields s;
    SpreadFields option = s;
    option.strike2 = "74.5";
    EXPECT_EQ(LoadSpread({s.Text(), option.Text()}), kOfflnUnknownContract);
    EXPECT_TRUE(spreadRows.empty());
    EXPECT_EQ(offline->SpdOrderCount(), 0);
}

TEST_F(OfflineLines, ResultFileLoadsBackBlankButPlacedLines) {
    NormalFields refused, sent, placed, plain;
    refused.resultText = "ERR #18006";
    sent.resultText = "SENT";
    placed.orderNumber = "1100000000012345";
    plain.orderNumber = "not a number";
    ASSERT_EQ(LoadNormal({refused.Text(), sent.Text(), placed.Text(), plain.Text()}, "offlnres.txt"), kOfflnOk);
    EXPECT_EQ(TrimmedField(offline->Line(0)->ResultText), "");
    EXPECT_FALSE(offline->IsPlaced(0));
    EXPECT_EQ(TrimmedField(offline->Line(1)->ResultText), "SENT");
    EXPECT_TRUE(offline->IsPlaced(1));
    EXPECT_STREQ(rows[1].result_text, "SENT");
    EXPECT_EQ(TrimmedField(offline->Line(2)->OrderNumber), "1100000000012345");
    EXPECT_TRUE(offline->IsPlaced(2));
    EXPECT_STREQ(rows[2].order_number, "1100000000012345");
    EXPECT_EQ(TrimmedField(offline->Line(3)->OrderNumber), "");
    EXPECT_FALSE(offline->IsPlaced(3));
    EXPECT_STREQ(rows[3].order_number, "");

    // Spread lines: the placed ones keep their results and are not checked
    // again (a check would put its mark over them); the others are checked.
    SpreadFields good, wrong, spreadSent, spreadPlaced;
    good.resultText = "ERR #16633";  // an old mark, blanked and checked anew
    wrong.side2 = "1";
    spreadSent.resultText = "SENT";
    spreadSent.side2 = "1";
    spreadPlaced.orderNumber = "1100000000000777";
    ASSERT_EQ(LoadSpread({good.Text(), wrong.Text(), spreadSent.Text(), spreadPlaced.Text()}), kOfflnOk);
    EXPECT_EQ(TrimmedField(offline->SpdLine(0)->ResultText), "");
    EXPECT_EQ(TrimmedField(offline->SpdLine(1)->ResultText), "ERR #16633");
    EXPECT_STREQ(spreadRows[1].note, "ERR #16633");
    EXPECT_EQ(TrimmedField(offline->SpdLine(2)->ResultText), "SENT");
    EXPECT_TRUE(offline->IsSpdPlaced(2));
    EXPECT_FALSE(offline->IsSpdPlaced(1));
    EXPECT_STREQ(spreadRows[3].order_number, "1100000000000777");
    // The file takes back the lines with their marks, as the helper writes lines.
    const std::string disk = Disk("spdbasket.txt");
    ASSERT_EQ(disk.size(), 4u * 265u);
    EXPECT_EQ(disk.substr(265 + 250, 12), "ERR #16633  ");
    EXPECT_EQ(disk.substr(2 * 265 + 250, 12), "SENT        ");
}

TEST_F(OfflineLines, PositionsCloseUpAndMissingOnesChangeNothing) {
    for (const char* remark : {"zero", "one", "two"}) {
        ORDER_INFO o = OrderA();
        Put(o.remarks, remark);
        offline->AddOrder(o, -1);
    }
    EXPECT_EQ(offline->DeleteOrder(0), 0);
    EXPECT_EQ(offline->OrderCount(), 2);
    EXPECT_EQ(TrimmedField(offline->Line(0)->Remark), "one");
    EXPECT_EQ(TrimmedField(offline->Line(1)->Remark), "two");
    EXPECT_EQ(offline->DeleteOrder(2), -1);
    EXPECT_EQ(offline->DeleteSpdOrder(0), -1);

    // A replaced line keeps its record tag.
    OFF_LINE_ORDER_FO tagged = *offline->Line(1);
    std::memcpy(tagged.RecordTag, "7ABC", 4);
    PutDisk("tagged.txt", std::string(reinterpret_cast<const char*>(&tagged), sizeof tagged));
    ASSERT_EQ(offline->LoadOrderFile(Path("tagged.txt"), rows), kOfflnOk);
    const OFFLN_DISPLAY replaced = offline->AddOrder(OrderB(), 2);
    EXPECT_EQ(replaced.Index, 2);
    EXPECT_EQ(std::string(offline->Line(2)->RecordTag, 4), "7ABC");
    EXPECT_EQ(TrimmedField(offline->Line(2)->InstrumentName), "OPTCUR");

    // No line at the position: nothing changes, the answers are zero.
    const OFFLN_DISPLAY none = offline->AddOrder(OrderA(), 9);
    EXPECT_EQ(none.Index, 0);
    EXPECT_STREQ(none.symbol, "");
    EXPECT_EQ(offline->OrderCount(), 3);
    ORDER_INFO out = OrderA();
    EXPECT_EQ(offline->GetOrder(-2, out), 0);
    EXPECT_EQ(out.operation, 0);
    SPREAD_ENTRY spread = SpreadOrder();
    EXPECT_EQ(offline->GetSpdOrder(0, spread), 0);
    EXPECT_EQ(spread.kind, 0);
    EXPECT_EQ(offline->AddSpdOrder(SpreadOrder(), 0).Index, 0);
    EXPECT_EQ(offline->SpdOrderCount(), 0);
}

}  // namespace
