// The close-out helper: its lines built from orders and read back, the
// files it saves and loads, the checks before a send, and a batch against
// the recording CD window with its confirmations and refusals.
#include "OfflineFixture.h"
#include "offline/CCloseoutOfflnOrdHelperFO.h"
#include "common/FieldText.h"
#include "offline/OfflineCodes.h"

namespace {

using namespace offtest;
using namespace offline::codes;
using localdb::FieldText;

// Sixteen digits, which fills the order number field exactly. The value lies below 2^53 (about
// 9.007e15), so a double holds it without rounding and it can be compared for equality.
constexpr double kNumber = 1100000000054321.0;

// The fields of a close-out line as a file may hold them (joined by commas).
struct CloseoutFields {
    // The defaults describe a good PRO futures order: the account stays empty because PRO refuses
    // one, and strike and option type stay empty because a future has none. A test changes only
    // the field it is about.
    std::string tag = "1", book = "1", broker = "TM002", account, pan = "ABCDE1234F", side = "1";
    std::string instrument = "FUTCUR", symbol = "USDINR", expiry = kExpiry, strike, optionType;
    std::string quantity = "10", price = "80.5", instruction = "5", proCli = "1", col = "2", remark;
    std::string orderNumber, resultText;
    // The array fixes the column order of the file, so a new field must be placed here and not
    // just declared. Empty fields still get their comma: nineteen fields give eighteen commas. The
    // test for the first field compares addresses, so an equal text elsewhere does not lose its
    // comma.
    std::string Text() const {
        const std::string* f[] = {&tag,    &book,       &broker,   &account,  &pan,         &side,   &instrument,
                                  &symbol, &expiry,     &strike,   &optionType, &quantity,  &price,  &instruction,
                                  &proCli, &col,        &remark,   &orderNumber, &resultText};
        std::string s;
        for (const std::string* p : f) s += (p == f[0] ? "" : ",") + *p;
        return s;
    }
};

// Parses straight into the record without LoadOrderFile and its contract check, so that a record
// with bad data can still reach ValidateRecord.
CLOSEOUT_OFF_LINE_ORDER_FO Record(const CloseoutFields& f) {
    CLOSEOUT_OFF_LINE_ORDER_FO r;
    offline::ParseLine(f.Text(), r);
    return r;
}

// Takes the record by its size and not as a C string, so padding, line end and any zero byte take
// part in the comparison.
std::string Image(const CLOSEOUT_OFF_LINE_ORDER_FO& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

class CloseoutHelper : public OfflineTest {
protected:
    void SetUp() override {
        OfflineTest::SetUp();
        // The helper holds the raw link pointer. It is therefore made after the base set-up and
        // released before the base tear-down.
        closeout = std::make_unique<CCloseoutOfflnOrdHelperFO>(offlineLink.get());
    }
    void TearDown() override {
        closeout.reset();
        OfflineTest::TearDown();
    }
    int Load(const std::vector<CloseoutFields>& lines, const std::string& name = "Closeoutoffln.csv") {
        std::vector<std::string> texts;
        for (const CloseoutFields& f : lines) texts.push_back(f.Text());
        return LoadTexts(texts, name);
    }
    int LoadTexts(const std::vector<std::string>& texts, const std::string& name = "Closeoutoffln.csv") {
        PutDisk(name, File(texts));
        closeRows.clear();
        // LoadOrderFile appends to the orders already held, so the list is emptied first.
        // Otherwise positions in a test that loads twice would not start at 0.
        closeout->RemoveAllOrders();
        return closeout->LoadOrderFile(Path(name), closeRows);
    }
    // An order as the edit page builds it: a regular-lot IOC sell for TM002.
    static ORDER_INFO EditedOrder() {
        // The edit page's values differ from those of the file. Strike "-1" and option type "XX"
        // mean none and become blanks, the participant supplies the broker ID, validity 2 is
        // written as instruction 5, and collateral kind 0 is written as COL flag 2.
        ORDER_INFO o{};
        o.operation = 5;
        Put(o.instrument_name, "FUTCUR");
        Put(o.symbol, "USDINR");
        Put(o.series, "XX");
        Put(o.expiry_date, kExpiry);
        Put(o.strike_price, "-1");
        Put(o.option_type, "XX");
        Put(o.quantity, "10");
        Put(o.price, "80.5");
        Put(o.account, "CL001");
        Put(o.participant, "TM002");
        Put(o.pan, "ABCDE1234F");
        Put(o.remarks, "CLOSE OUT");
        o.open_close = 'O';
        o.order_letter = 'U';
        o.side = 2;
        o.book_type = 1;
        o.pro_client = 2;
        o.validity = 2;
        o.collateral_kind = 0;
        return o;
    }
    int Validate(const CloseoutFields& f) {
        // ValidateRecord may alter the record, so it works on a local one. A pass is turned into
        // 0, which lets the table of cases hold good and bad records alike.
        CLOSEOUT_OFF_LINE_ORDER_FO r = Record(f);
        return closeout->ValidateRecord(r) ? 0 : closeout->ErrorCode();
    }
    // Each line takes 176 bytes on disk, so the line at position 2 starts at byte 352. Reading the
    // file anew on each call shows what is on disk at that moment, not what the helper holds in
    // memory.
    std::string DiskLine(int k) { return Disk("closeoutofflnres.csv").substr(static_cast<size_t>(k) * 176, 176); }
    // The fields before the result take 161 bytes with their commas: the order number fills bytes
    // 144 to 159, a comma stands at 160, and the twelve result characters follow.
    static std::string ResultOf(const std::string& line) { return line.substr(161, 12); }
    static std::string NumberOf(const std::string& line) { return line.substr(144, 16); }
    void StartBatch(const std::vector<CloseoutFields>& lines) {
        // The order of these steps matters. StartSending fails without orders and without an
        // existing result file, so the list is loaded and saved first. A failed ASSERT leaves only
        // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Load(lines), kOfflnOk);
        ASSERT_EQ(closeout->SaveOrderFile(Path("closeoutofflnres.csv")), kOfflnOk);
        ASSERT_EQ(closeout->RequestDelayTime(), 1);
        ASSERT_EQ(closeout->StartSending(), kOfflnOk);
    }
    int Answer(const std::vector<uint8_t>& request, int16_t code, uint16_t error = 0) {
        // The reply is built from the request itself, so it matches the order in flight unless the
        // test alters the request first. A result of 0 means the helper did not take the message
        // as an outcome.
        std::vector<uint8_t> m = ReplyTo(request, code, kNumber, error);
        HostMessage h{m.data(), m.size()};
        return closeout->OnHostReply(h);
    }

    std::unique_ptr<CCloseoutOfflnOrdHelperFO> closeout;
    std::vector<CLOSEOUT_OFFLN_DISPLAY> closeRows;
};

TEST_F(CloseoutHelper, AnEditedOrderBecomesItsFixedLineAndSavesAs176ByteLines) {
    // A position of -1 appends. The row returned is for display and the record is for the file, so
    // the two are checked apart.
    const CLOSEOUT_OFFLN_DISPLAY row = closeout->AddOrder(EditedOrder(), -1);
    EXPECT_EQ(row.Index, 0);
    EXPECT_STREQ(row.BrokerId, "TM002");
    EXPECT_STREQ(row.AccountNo, "CL001");
    EXPECT_STREQ(row.PanId, "ABCDE1234F");
    EXPECT_STREQ(row.Note, "CLOSE OUT");
    EXPECT_STREQ(row.StrikePrice, "           ");  // a futures order: blanks
    EXPECT_EQ(row.BuySell, 2);
    const std::string golden =
        "1            ,1 ,TM002,CL001     ,ABCDE1234F,2 ,FUTCUR,USDINR    ,26DEC2026 ,         ,  ,10       ,"
        "80.5     ,5 ,2 ,2 ,CLOSE OUT               ,                ,            \r\n";
    ASSERT_EQ(golden.size(), 175u);
    // The record is 175 bytes: 173 of fields and commas, then CR and LF. On disk it becomes 176
    // bytes, since the line ends in CR CR LF there. Code that seeks in the file must use 176, not
    // the size of the record.
    EXPECT_EQ(Image(*closeout->Line(0)), golden);

    // The second order covers the other branch of each conversion: an option keeps its strike,
    // "Market" shortens to MKT, validity 3 becomes instruction 2, and collateral kind 1 becomes
    // COL flag 1.
    ORDER_INFO market = EditedOrder();
    Put(market.price, "Market");
    Put(market.instrument_name, "OPTCUR");
    Put(market.strike_price, "74.5");
    Put(market.option_type, "CE");
    market.collateral_kind = 1;
    market.validity = 3;
    closeout->AddOrder(market, -1);
    const CLOSEOUT_OFF_LINE_ORDER_FO& second = *closeout->Line(1);
    EXPECT_EQ(TrimmedField(second.Price), "MKT");
    EXPECT_EQ(TrimmedField(second.StrikePrice), "74.5");
    EXPECT_EQ(TrimmedField(second.ColFlag), "1");
    EXPECT_EQ(TrimmedField(second.Instruction), "2");

    ASSERT_EQ(closeout->SaveOrderFile(Path("closeoutoffln.csv")), kOfflnOk);
    const std::string disk = Disk("closeoutoffln.csv");
    ASSERT_EQ(disk.size(), 2u * 176);
    EXPECT_EQ(disk.substr(0, 176), golden.substr(0, 173) + "\r\r\n");
    // Read back: the same records, converted as they were built.
    ASSERT_EQ(closeout->LoadOrderFile(Path("closeoutoffln.csv"), closeRows), kOfflnOk);
    // The two orders read back follow the two still held, which makes four. Positions 2 and 3 are
    // thus the loaded copies of 0 and 1.
    ASSERT_EQ(closeout->OrderCount(), 4);
    EXPECT_EQ(Image(*closeout->Line(2)), golden);
    ORDER_INFO back;
    ASSERT_EQ(closeout->GetOrder(2, back), 1);
    // The way back restores the edit page's values: blanks become "-1" and "XX" again, and MKT
    // becomes MARKET. Position 4 is one past the end and gives 0.
    EXPECT_EQ(FieldText(back.strike_price), "-1");
    EXPECT_EQ(FieldText(back.option_type), "XX");
    EXPECT_EQ(back.validity, 2);
    EXPECT_EQ(back.collateral_kind, 0);
    EXPECT_EQ(FieldText(back.participant), "TM002");
    ASSERT_EQ(closeout->GetOrder(3, back), 1);
    EXPECT_EQ(FieldText(back.price), "MARKET");
    EXPECT_EQ(back.validity, 3);
    EXPECT_EQ(back.collateral_kind, 1);
    EXPECT_EQ(closeout->GetOrder(4, back), 0);
}

TEST_F(CloseoutHelper, ReplacingKeepsTheTagAndAPositionPastTheEndChangesNothing) {
    CloseoutFields f;
    f.tag = "7";
    ASSERT_EQ(Load({f}), kOfflnOk);
    const CLOSEOUT_OFFLN_DISPLAY row = closeout->AddOrder(EditedOrder(), 0);
    EXPECT_EQ(row.Index, 0);
    EXPECT_EQ(TrimmedField(closeout->Line(0)->RecordTag), "7");
    EXPECT_EQ(TrimmedField(closeout->Line(0)->BuySell), "2");
    // Position 1 equals the count, yet it does not append; only -1 does. The caller gets a row of
    // zeros, whose Index of 0 looks like a real position, so the index alone does not tell
    // success.
    const CLOSEOUT_OFFLN_DISPLAY none = closeout->AddOrder(EditedOrder(), 1);
    const CLOSEOUT_OFFLN_DISPLAY zero{};
    EXPECT_EQ(std::memcmp(&none, &zero, sizeof none), 0);
    EXPECT_EQ(closeout->OrderCount(), 1);
    EXPECT_EQ(closeout->DeleteOrder(1), -1);
    EXPECT_EQ(closeout->DeleteOrder(0), 0);
    EXPECT_EQ(closeout->OrderCount(), 0);
}

TEST_F(CloseoutHelper, HandWrittenLinesArePaddedUpperCasedAndCut) {
    // Short fields, lower-case texts, empty strike and option type; a line
    // that stops after its twelfth field; a line far longer than its widths.
    const std::string shortLine = " ,1,tm002,cl 01,abcde1234f,1,futcur,usdinr,26dec2026,,,10,80.5,5,2,1,a remark";
    // The text ends at the quantity. The fields after it must come out blank and the line end must
    // still be set, so the record keeps its full width when saved.
    const std::string cut = "1,1,TM003,,ABCDE1234F,2,FUTCUR,USDINR,26DEC2026,,,20";
    // Values longer than their field lose their tail and do not run into the next one: TM004XYZ is
    // kept as TM004, and the twelve-character PAN as its first ten.
    const std::string wide = "1,1,TM004XYZ,ACCOUNTNUMBER99,ABCDE1234FGH,1,FUTCURRENCY,USDINR,26DEC2026,,,5,mkt,5,1,2,"
                             "a remark of more than twenty four characters,,ERR #1";
    ASSERT_EQ(LoadTexts({shortLine, cut, wide}), kOfflnOk);
    ASSERT_EQ(closeRows.size(), 3u);
    const CLOSEOUT_OFF_LINE_ORDER_FO& a = *closeout->Line(0);
    // The blank tag of the first line has become 1, and the texts are in upper case except for the
    // remark, which keeps its own.
    EXPECT_EQ(Image(a),
              "1            ,1 ,TM002,CL 01     ,ABCDE1234F,1 ,FUTCUR,USDINR    ,26DEC2026 ,         ,  ,10       ,"
              "80.5     ,5 ,2 ,1 ,a remark                ,                ,            \r\n");
    // The record still holds "CL 01", with its inner blank; only the display row drops it. The two
    // must not be taken for the same text.
    EXPECT_STREQ(closeRows[0].AccountNo, "CL01");  // every blank removed
    EXPECT_STREQ(closeRows[0].Note, "");
    const CLOSEOUT_OFF_LINE_ORDER_FO& b = *closeout->Line(1);
    EXPECT_EQ(TrimmedField(b.Quantity), "20");
    EXPECT_EQ(TrimmedField(b.Price), "");
    EXPECT_EQ(TrimmedField(b.Instruction), "");
    EXPECT_EQ(TrimmedField(b.ColFlag), "");
    EXPECT_EQ(b.LineEnd[0], '\r');
    EXPECT_STREQ(closeRows[1].AccountNo, "");  // CLI-less line without a PRO mark shows what it has
    const CLOSEOUT_OFF_LINE_ORDER_FO& c = *closeout->Line(2);
    EXPECT_EQ(TrimmedField(c.BrokerId), "TM004");
    EXPECT_EQ(TrimmedField(c.PanId), "ABCDE1234F");
    EXPECT_EQ(TrimmedField(c.Price), "MKT");
    EXPECT_EQ(TrimmedField(c.OrderNumber), "");  // results of a line never handed over are blanked
    EXPECT_EQ(TrimmedField(c.ResultText), "");
    // The file gives this line an account, but its mark is PRO, so the row shows none.
    EXPECT_STREQ(closeRows[2].AccountNo, "");  // PRO
    EXPECT_EQ(closeRows[2].Index, 2);
}

TEST_F(CloseoutHelper, AnUnknownContractRejectsTheWholeFile) {
    CloseoutFields unknown;
    unknown.symbol = "XYZINR";
    // The unknown contract comes last, after two good lines. The count of 0 and the empty rows
    // show that the good lines read before it are not kept either.
    EXPECT_EQ(Load({CloseoutFields{}, CloseoutFields{}, unknown}), kOfflnUnknownContract);
    EXPECT_EQ(closeout->OrderCount(), 0);
    EXPECT_TRUE(closeRows.empty());
    EXPECT_EQ(closeout->LoadOrderFile(Path("missing.csv"), closeRows), kOfflnCannotOpen);
}

TEST_F(CloseoutHelper, PlacedLinesKeepTheirResultsOnLoad) {
    // An order number or the mark SENT makes a line placed, while an error result does not, so a
    // refused line can still be told from one the host may hold. Its old error is not shown in the
    // note either.
    CloseoutFields confirmed, sent, failed;
    confirmed.orderNumber = "1100000000000007";
    sent.resultText = "SENT";
    failed.resultText = "ERR #549";
    ASSERT_EQ(Load({confirmed, sent, failed}), kOfflnOk);
    EXPECT_TRUE(closeout->IsPlaced(0));
    EXPECT_TRUE(closeout->IsPlaced(1));
    EXPECT_FALSE(closeout->IsPlaced(2));
    EXPECT_STREQ(closeRows[0].OrderNumber, "1100000000000007");
    EXPECT_STREQ(closeRows[1].Note, "SENT");
    EXPECT_STREQ(closeRows[2].Note, "");
}

TEST_F(CloseoutHelper, EachCheckGivesItsCode) {
    struct Case {
        const char* what;
        std::function<void(CloseoutFields&)> change;
        int32_t code;
    };
    // Zero stands for a record that passes. Some inputs are easy to misread: the quantity "1O"
    // ends in a letter, and the symbol with a zero byte is built with an explicit length of 6,
    // because a plain C string would stop after USD.
    const Case cases[] = {
        {"a good PRO order", [](CloseoutFields&) {}, 0},
        {"a good CLI market order", [](CloseoutFields& f) { f.proCli = "2"; f.account = "CL001"; f.price = "MKT"; }, 0},
        {"book 2", [](CloseoutFields& f) { f.book = "2"; }, kCloseoutBookNotRegular},
        {"book letters", [](CloseoutFields& f) { f.book = "R"; }, kCloseoutBookNotRegular},
        {"side 3", [](CloseoutFields& f) { f.side = "3"; }, kInvalidBuySell},
        {"term 1", [](CloseoutFields& f) { f.instruction = "1"; }, kCloseoutInstructionNotIoc},
        {"no price", [](CloseoutFields& f) { f.price = ""; }, kPriceMandatory},
        {"price ending in a point", [](CloseoutFields& f) { f.price = "80."; }, kInvalidPriceFormat},
        {"price above the maximum", [](CloseoutFields& f) { f.price = "10000000"; }, kInvalidPriceFormat},
        {"no quantity", [](CloseoutFields& f) { f.quantity = ""; }, kQuantityMandatory},
        {"quantity 0", [](CloseoutFields& f) { f.quantity = "0"; }, kInvalidVolumeFormat},
        {"quantity letters", [](CloseoutFields& f) { f.quantity = "1O"; }, kInvalidVolumeFormat},
        {"PRO with an account", [](CloseoutFields& f) { f.account = "CL001"; }, kInvalidProCli},
        {"pro/cli 3", [](CloseoutFields& f) { f.proCli = "3"; }, kInvalidProCli},
        {"CLI without an account", [](CloseoutFields& f) { f.proCli = "2"; }, kClientIdMandatory},
        {"no broker", [](CloseoutFields& f) { f.broker = ""; }, kBrokerIdMandatory},
        {"broker 00000", [](CloseoutFields& f) { f.broker = "00000"; }, kInvalidBrokerId},
        {"broker with a dash", [](CloseoutFields& f) { f.broker = "TM-02"; }, kInvalidBrokerId},
        {"broker the member itself", [](CloseoutFields& f) { f.broker = "DEM01"; }, kBrokerIdIsOwnMember},
        {"PAN of 9", [](CloseoutFields& f) { f.pan = "ABCDE1234"; }, kInvalidPan},
        {"PAN with a dot", [](CloseoutFields& f) { f.pan = "ABCDE.234F"; }, kInvalidPan},
        {"blank COL", [](CloseoutFields& f) { f.col = ""; }, kInvalidColFlag},
        {"COL 3", [](CloseoutFields& f) { f.col = "3"; }, kInvalidColFlag},
        {"a NUL in the symbol", [](CloseoutFields& f) { f.symbol = std::string("USD\0NR", 6); }, kInvalidDataRecord},
        {"a byte above 127", [](CloseoutFields& f) { f.pan = "ABCDE1234\xC9"; }, kInvalidDataRecord},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh defaults, so a change made for one case cannot cause the
        // code expected of the next.
        CloseoutFields f;
        c.change(f);
        EXPECT_EQ(Validate(f), c.code) << c.what;
    }
}

TEST_F(CloseoutHelper, ExtraDecimalsAreCutAndTheRemarkCleared) {
    CloseoutFields f;
    f.symbol = "USDJPY";  // 2 decimals
    f.price = "80.1234";
    f.remark = "not for the host";
    CLOSEOUT_OFF_LINE_ORDER_FO r = Record(f);
    // Validation changes the record passed in. With two decimals allowed, 80.1234 becomes 80.12,
    // padded to the nine characters of the field, and the remark is overwritten with 24 blanks. A
    // caller that needs the typed remark must keep it beforehand.
    ASSERT_EQ(closeout->ValidateRecord(r), 1);
    EXPECT_EQ(std::string(r.Price, sizeof r.Price), "80.12    ");
    EXPECT_EQ(std::string(r.Remark, sizeof r.Remark), std::string(24, ' '));
}

TEST_F(CloseoutHelper, TextsAndOrderErrorsAsCodes) {
    EXPECT_EQ(closeout->GetErrorText(kCloseoutBookNotRegular), "Invalid Booktype Only RL Booktype is allowed");
    EXPECT_EQ(closeout->GetErrorText(kInvalidPan), "Invalid PAN.");
    EXPECT_EQ(closeout->GetErrorText(18064), "Order price is away from reference price.");
    // A known code without a text and an unknown code both give an empty string, so an empty text
    // does not mean that there was no error.
    EXPECT_EQ(closeout->GetErrorText(kInvalidColFlag), "");
    EXPECT_EQ(closeout->GetErrorText(4242), "");
    // Order errors are translated to the numbers used in the result field: 10070 gives 549, the
    // number the batch test finds for a refused book type. A code without a translation, such as
    // 10077, comes back unchanged.
    EXPECT_EQ(CCloseoutOfflnOrdHelperFO::MapOrderError(10070), 549);
    EXPECT_EQ(CCloseoutOfflnOrdHelperFO::MapOrderError(10000), 514);
    EXPECT_EQ(CCloseoutOfflnOrdHelperFO::MapOrderError(65291), 1615);
    EXPECT_EQ(CCloseoutOfflnOrdHelperFO::MapOrderError(10077), 10077);
}

TEST_F(CloseoutHelper, ABatchWritesEachOutcomeOnItsOwnLine) {
    std::vector<CloseoutFields> lines(6);
    lines[2].book = "2";  // refused before the host
    lines[4].proCli = "2";
    lines[4].account = "CL001";
    lines[4].broker = "TM009";
    std::vector<std::string> markOnArrival;
    // Reads the result file at the moment a message reaches the host window. Only this shows that
    // SENT was on disk before the order left; a look after SendOrder returns could not tell the
    // order of the two.
    hookedHost->onMessage = [&](UINT message, WPARAM) {
        if (message == WM_SEND_TO_HOST) markOnArrival.push_back(ResultOf(DiskLine(5)));
    };
    ASSERT_NO_FATAL_FAILURE(StartBatch(lines));
    // The refusal is made by the helper's own check, so no request goes out, but the error is
    // still written on that order's line.
    EXPECT_EQ(closeout->SendOrder(2), kOfflnOrderFailed);
    EXPECT_EQ(closeout->ErrorCode(), kCloseoutBookNotRegular);
    EXPECT_EQ(closeout->MessageId(), 10076);
    EXPECT_EQ(ResultOf(DiskLine(2)), "ERR #549    ");
    // This changes the test's own list after the batch was loaded. The request must still carry
    // TM002, which shows that the helper sends the record it holds.
    lines[5].broker = "TM005";
    EXPECT_EQ(closeout->SendOrder(5), kOfflnOrderHanded);
    const auto orders = OrderRequests();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(Code(orders[0]), TC_ORDER_ENTRY_RL);
    EXPECT_EQ(std::string(orders[0].begin() + 172, orders[0].begin() + 177), "TM002");
    ASSERT_EQ(markOnArrival.size(), 2u);  // the start, then the order: its line marked first
    EXPECT_EQ(markOnArrival[1], "SENT        ");
    // The entry's plain reply, another order's confirmation and an error
    // confirmation are not this order's outcome.
    EXPECT_EQ(Answer(orders[0], TC_ORDER_ENTRY_RL_REPLY), 0);
    std::vector<uint8_t> other = orders[0];
    // Flipping one bit gives a token that differs from the one in flight, so the confirmation
    // belongs to some other order and must leave the SENT mark alone.
    other[57] ^= 1;  // another token
    EXPECT_EQ(Answer(other, TC_ORDER_CONFIRMED), 0);
    EXPECT_EQ(Answer(orders[0], TC_ORDER_ERROR, 16000), 0);
    EXPECT_EQ(ResultOf(DiskLine(5)), "SENT        ");
    // The confirmation closes the order: its number is written and SENT is blanked. From then on
    // the order number is what marks the line as placed.
    EXPECT_EQ(Answer(orders[0], TC_ORDER_CONFIRMED), kOfflnReplyWritten);
    EXPECT_EQ(closeout->LastOrderNumber(), kNumber);
    EXPECT_EQ(NumberOf(DiskLine(5)), "1100000000054321");
    EXPECT_EQ(ResultOf(DiskLine(5)), "            ");
    EXPECT_EQ(ResultOf(DiskLine(1)), "            ");  // lines not sent keep blank results
    // A CLI order the host refuses: its error reply alone is the outcome.
    EXPECT_EQ(closeout->SendOrder(4), kOfflnOrderHanded);
    const auto second = OrderRequests();
    ASSERT_EQ(second.size(), 2u);
    // The same kind of reply was ignored without an error code above; with one it ends the order,
    // and no confirmation is awaited. The order number stays blank, as the host gave none.
    EXPECT_EQ(Answer(second[1], TC_ORDER_ENTRY_RL_REPLY, 16285), kOfflnOrderRefused);
    EXPECT_EQ(closeout->ErrorCode(), 16285);
    EXPECT_EQ(ResultOf(DiskLine(4)), "ERR #16285  ");
    EXPECT_EQ(NumberOf(DiskLine(4)), std::string(16, ' '));
    EXPECT_EQ(Answer(second[1], TC_ORDER_CONFIRMED), 0);  // nothing in flight
    EXPECT_EQ(closeout->StopSending(), kOfflnOk);
    const auto batch = BatchRequests();
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[1][40], 0);
    EXPECT_EQ(Be32(batch[1], 42), 1);
    PumpPending();
    // The client details arrive through pending messages, hence the pump before this check. The
    // order at position 4 was the CLI one, so its broker TM009 is expected here.
    EXPECT_EQ(g_ClientDetail[1].pro_cli, 2);
    EXPECT_EQ(FieldText(g_ClientDetail[1].participant), "TM009");
    // Outside a batch a confirmation changes nothing.
    const std::string after = Disk("closeoutofflnres.csv");
    // After StopSending, even a confirmation that matches an order of the batch must not touch the
    // file, so its whole content is compared.
    EXPECT_EQ(Answer(orders[0], TC_ORDER_CONFIRMED), 0);
    EXPECT_EQ(Disk("closeoutofflnres.csv"), after);
}

TEST_F(CloseoutHelper, TheHostsDelayAndTheStartsFailures) {
    std::vector<uint8_t> reply(ReplyLengthOf(TC_OFFLINE_BATCH_REPLY), 0);
    const int16_t code = TC_OFFLINE_BATCH_REPLY;
    std::memcpy(&reply[10], &code, 2);
    // The delay is a big-endian count of seconds: bytes 0 and 3 give 0 * 256 + 3 = 3, which the
    // helper holds as 3000 milliseconds.
    reply[46] = 0;
    reply[47] = 3;
    HostMessage m{reply.data(), reply.size()};
    EXPECT_EQ(closeout->OnHostReply(m), kOfflnDelayTaken);
    EXPECT_EQ(closeout->DelayMs(), 3000);
    // No result file saved yet; an empty list.
    EXPECT_EQ(closeout->StartSending(), kOfflnCannotOpen);
    ASSERT_EQ(closeout->SaveOrderFile(Path("closeoutofflnres.csv")), kOfflnOk);
    EXPECT_EQ(closeout->StartSending(), kOfflnNoOrder);
}

TEST_F(CloseoutHelper, AResultFileLostEndsTheSending) {
    ASSERT_NO_FATAL_FAILURE(StartBatch(std::vector<CloseoutFields>(2)));
    // The file disappears after the batch has started. Since SENT has to be on disk before an
    // order is handed over, SendOrder must fail with no request made.
    std::remove(Native("closeoutofflnres.csv").c_str());
    EXPECT_EQ(closeout->SendOrder(0), kResultFileLost);
    EXPECT_TRUE(OrderRequests().empty());
    // The second order fails with the same code, so the loss is not limited to the order that
    // first met it.
    EXPECT_EQ(closeout->SendOrder(1), kResultFileLost);
}

}  // namespace
