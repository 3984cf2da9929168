/*
 * Puts order and trade rows into a local test database and checks what a bulk cancel or modify of
 * one order's trades makes of them. The first group calls the plain functions directly:
 * GetTradeDetails turns an order number into a status, list rows and work records, and
 * FillTradeRequest turns one work record into the bytes for the host. The second group drives the
 * real dialog through a script that runs while DoModal blocks, reading results from its controls,
 * the message box log and the shared link object. The link's allowance decides how many requests
 * go out at once, and the rest wait in the dialog's pending queue until an invitation message
 * arrives. Rows must be stored before Get Details is pressed or called.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BulkTradeTestSupport.h"
#include "common/TransactionCodes.h"
#include "common/OtInitInfo.h"
#include "orderentry/IClientDetails.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "ordertrade/HostWire.h"
#include "posttrade/CMultipleTradeCxl.h"
#include "localdb/tests/LdbTestDb.h"
#include "ordertrade/HostRecords.h"
#include "platform/sys/StringTable.h"
#include "posttrade/MultipleTradeDetails.h"
#include "runtime/CUtility.h"

namespace {

using namespace multitrade;

// A double holds this number exactly: it is below 2^50, where neighbouring values are 0.125 apart,
// so adding 1 or even 0.5 gives a distinct order number with no rounding.
constexpr double kOrder = 1100000000000100.0;

// Holds the row builders that both the function tests and the dialog tests use; the dialog fixture
// below inherits them through its bench.
class MultipleTradeDetailsTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
    }
    // Contract fields shared by order rows and trade rows, so that the two agree on everything but
    // the columns set later. The strike of -1 and the option type XX are what a future carries
    // here; the option test overrides both.
    static ldb_order_info Base(double order, int16_t side) {
        ldb_order_info r{};
        r.order_number = order;
        dbtest::Put(r.instrument_name, "FUTCUR");
        dbtest::Put(r.symbol, "USDINR");
        dbtest::Put(r.series, "XX");
        r.expiry_date = CUtility::ExpiryTextToExchTime("28JAN2027");
        r.strike_price = -1;
        dbtest::Put(r.option_type, "XX");
        dbtest::Put(r.broker_id, "DEM01");
        r.buy_sell = side;
        r.pro_client = 1;
        r.market_type = 1;
        r.trade_type = 1;
        return r;
    }
    // The order record: its quantity, what is left of it and its state.
    void OrderRow(double order, int32_t quantity, int32_t remaining, int16_t state = 2, int16_t side = 1) {
        ldb_order_info r = Base(order, side);
        // row_kind tells the two kinds of record apart in one table: 1 is the order itself, 2 is a
        // trade of it. Both go in through the same AddOrdTrdLDB call under the same order number.
        r.row_kind = 1;
        r.status = state;
        r.quantity = quantity;
        r.quantity_remaining = remaining;
        // A failed ASSERT leaves this helper only, not the test that called it, so later failures
        // in the same test may just follow from a row that never went in.
        ASSERT_EQ(db_.AddOrdTrdLDB(&r, 1), 0);
    }
    // The tables below fill this by position, as in {2, "CLI01", "PART01", 17}, which sets the
    // state to 17 and leaves the rest at the defaults. Moving a member, or adding one before the
    // end, silently changes the meaning of those rows.
    struct TradeSpec {
        int32_t fill;
        const char* account = "CLI01";
        const char* participant = "PART01";
        int16_t state = 11;
        int16_t proClient = 1;
        const char* broker = "DEM01";
        int16_t tradeType = 1;
    };
    void TradeRow(double order, const TradeSpec& s, int16_t side = 1) {
        ldb_order_info r = Base(order, side);
        r.row_kind = 2;
        r.status = s.state;
        r.fill_number = s.fill;
        // The time grows with the fill number, so fill 7 is stored at 1007 and fill 8 at 1008, and
        // ordering by either gives the same sequence.
        r.fill_time = 1000 + s.fill;
        r.fill_quantity = 10;
        r.fill_price = 825000000;
        // These overwrite what Base has set, which is how a spec can make a trade a pro trade, a
        // spread leg or another member's trade while the order record keeps the common values.
        r.pro_client = s.proClient;
        r.trade_type = s.tradeType;
        dbtest::Put(r.account_number, s.account);
        dbtest::Put(r.participant_code, s.participant);
        dbtest::Put(r.broker_id, s.broker);
        ASSERT_EQ(db_.AddOrdTrdLDB(&r, 1), 0);
    }
    // Column 0 of a list row is the fill number as text, so the result shows both which trades are
    // listed and in what order.
    static std::vector<std::string> Fills(const TRADE_DETAILS& d) {
        std::vector<std::string> out;
        for (const TRADE_LIST_ROW& r : d.rows) out.push_back(r.text[0]);
        return out;
    }
    // Id 0 stands for no message and must not reach the string table; it becomes an empty text
    // that can be compared like the others.
    static std::string Text(int id) { return id == 0 ? "" : platform::StringText(static_cast<UINT>(id)); }
};

// Every outcome of Get Details on one fixture each: the status text, the
// listed fills and whether the order's details are shown.
TEST_F(MultipleTradeDetailsTest, RulesInTheirOrder) {
    // Also filled by position. The strings and the list have no initialiser of their own, so they
    // start empty, and a row may stop after the expected list to get details = true.
    struct Case {
        const char* name;
        std::vector<TradeSpec> trades;
        bool orderRecord = true;
        int32_t remaining = 0;
        int16_t orderState = 2;
        std::string account, participant;
        int mode = kCancellation;
        // The expected status does double duty: the loop also derives the refused flag from it, so
        // a non-empty text here means that the request is turned down.
        std::string text;
        std::vector<std::string> listed;
        // Separate from the list, because some refusals still show the order: a spread leg empties
        // the list but keeps the details, while a filter mismatch or a missing order record hides
        // both.
        bool details = true;
    };
    // Several rows pin which rule wins when two apply. With the account filter CLI09 and a trade
    // of member OTH01, the filter text comes out; with CLI01, which matches trade 1, the
    // linked-member text does. Refusals also differ in what they leave behind: a partly traded
    // order and an approved give-up keep their fills listed. An outstanding 10 refuses an order in
    // state 2 but not one in state 5. Trade state 13 is left out of the list, while 18 is listed.
    const std::vector<Case> cases = {
        {"fully traded, no filter", {{1}, {2}}, true, 0, 2, "", "", kCancellation, "", {"1", "2"}},
        {"one matching trade lets the whole order through",
         {{1, "CLI01"}, {2, "CLI02"}}, true, 0, 2, "CLI02", "", kCancellation, "", {"1", "2"}},
        {"both filter fields must match one trade",
         {{1, "CLI01", "PART01"}, {2, "CLI02", "PART02"}}, true, 0, 2, "CLI01", "PART02", kCancellation,
         "Order doesn't match with Account No/Particiant filter criteria", {}, false},
        {"participant filter alone", {{1, "CLI01", "PART02"}}, true, 0, 2, "", "PART02", kCancellation, "", {"1"}},
        {"the filter outranks a linked member",
         {{1, "CLI01"}, {2, "CLI01", "PART01", 11, 1, "OTH01"}}, true, 0, 2, "CLI09", "", kCancellation,
         "Order doesn't match with Account No/Particiant filter criteria", {}, false},
        {"linked member after a matching trade",
         {{1, "CLI01"}, {2, "CLI01", "PART01", 11, 1, "OTH01"}}, true, 0, 2, "CLI01", "", kCancellation,
         "Facility is not available to cancel/modify close out order trades of linked TM", {}},
        {"spread leg", {{1}, {2, "CLI01", "PART01", 11, 1, "DEM01", 2}}, true, 0, 2, "", "", kCancellation,
         "Facility is not available to cancel/modify spread order trades", {}},
        {"trades without an order record", {{1}}, false, 0, 2, "", "", kCancellation,
         "Facility is not available to cancel/modify 2L/3L order trades", {}, false},
        {"partially traded keeps its list", {{1}}, true, 10, 2, "", "", kCancellation,
         "Trades can not be cancelled/ modified as order is not fully traded", {"1"}},
        {"cancelled with trades reads outstanding 0", {{1}}, true, 10, 5, "", "", kCancellation, "", {"1"}},
        {"give-up approved", {{1}, {2, "CLI01", "PART01", 17}}, true, 0, 2, "", "", kCancellation,
         "Facility is not available to cancel/modify give up approved trades", {"1", "2"}},
        {"pro trade may be cancelled", {{1, "CLI01", "PART01", 11, 2}}, true, 0, 2, "", "", kCancellation, "", {"1"}},
        {"pro trade may not be modified", {{1, "CLI01", "PART01", 11, 2}}, true, 0, 2, "", "", kModification,
         "Facility is not available to modify Pro order trades", {"1"}},
        {"skipped states are never listed", {{1}, {2, "CLI01", "PART01", 13}, {3, "CLI01", "PART01", 18}}, true, 0,
         2, "", "", kCancellation, "", {"1", "3"}},
        {"an order record alone has no trade", {}, true, 0, 2, "", "", kCancellation,
         "No trade for the order number entered", {}},
    };
    // The cases share one database, so each takes the next order number: the first uses
    // 1100000000000101. Rows left by earlier cases then belong to other orders and cannot alter
    // the result.
    double order = kOrder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        order += 1;
        if (c.orderRecord) OrderRow(order, 20, c.remaining, c.orderState);
        for (const TradeSpec& t : c.trades) TradeRow(order, t);
        // For the first case this is order 1100000000001101.5. The offset of 1000 keeps it clear
        // of the numbers of the 15 cases, and the fill 99 would show up in the list if rows were
        // matched too loosely.
        TradeRow(order + 0.5 + 1000, {99});  // another order's trade is never read
        char number[32];
        // No decimals and no exponent: the lookup takes the number as typed text, and %.0f gives
        // the 16 digits a user would enter.
        std::snprintf(number, sizeof number, "%.0f", order);
        const TRADE_DETAILS d = GetTradeDetails(db_, number, c.account, c.participant, "DEM01", c.mode);
        EXPECT_EQ(Text(d.statusText), c.text);
        EXPECT_EQ(d.refused, !c.text.empty());
        EXPECT_EQ(Fills(d), c.listed);
        // The case with an order record but no trade makes no claim about the order details, so
        // the flag is not compared there.
        if (c.text != "No trade for the order number entered") {
            EXPECT_EQ(d.order.shown, c.details);
        }
    }
}

TEST_F(MultipleTradeDetailsTest, RowsDetailsAndNumbersThatDoNotConvert) {
    // State 5 with 10 of 20 left: the order counts as finished, which is why it can be worked on
    // and why the outstanding quantity is expected as 0 further down.
    OrderRow(kOrder, 20, 10, 5);
    TradeRow(kOrder, {7, "CLI01", "PART01", 11, 1});
    TradeRow(kOrder, {8, "CLI02", "PART02", 12, 1});
    TRADE_DETAILS d = GetTradeDetails(db_, "1100000000000100", "", "", "DEM01", kModification);
    EXPECT_FALSE(d.refused);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[1].text[0], "8");
    EXPECT_EQ(d.rows[1].text[2], "10");
    EXPECT_EQ(d.rows[1].text[3], "CLI");
    EXPECT_EQ(d.rows[1].text[4], "CLI02");
    EXPECT_EQ(d.rows[1].text[5], "");  // no Participant column when modifying
    // The two trades have different participants, PART01 and PART02; the proposed new value comes
    // from the first.
    EXPECT_EQ(d.newParticipant, "PART01");
    EXPECT_EQ(d.order.buySell, "BUY");
    EXPECT_EQ(d.order.outstanding, "0");
    // Equals the order's 20 less the 10 remaining. It is not the sum of the fills, which would be
    // 2 x 10 = 20 with the rows stored here.
    EXPECT_EQ(d.order.traded, "10");
    // The stored option type is XX, and the order details show it as blank. The request bytes
    // tested below still carry XX.
    EXPECT_EQ(d.order.optionType, "");
    ASSERT_EQ(d.trades.size(), 2u);
    EXPECT_EQ(d.trades[0].expiry, "28JAN2027");
    EXPECT_EQ(d.trades[0].strike, "-1");
    // The rows are on side 1, so the account and broker land in the buy fields and the sell fields
    // stay empty. The layout of the request depends on this split.
    EXPECT_EQ(d.trades[0].buyAccount, "CLI01");
    EXPECT_EQ(d.trades[0].buyBroker, "DEM01");
    EXPECT_EQ(d.trades[0].sellAccount, "");
    // Both texts are refused with no rows, but with different messages: an empty text is not an
    // entry at all, while one that does not convert is treated as an order without trades.
    for (const char* text : {"", "abc"}) {
        d = GetTradeDetails(db_, text, "", "", "DEM01", kCancellation);
        EXPECT_TRUE(d.refused);
        EXPECT_TRUE(d.rows.empty());
        EXPECT_EQ(Text(d.statusText), *text ? "No trade for the order number entered" : "Order number not entered");
    }
}

TEST_F(MultipleTradeDetailsTest, RequestBytes) {
    OrderRow(kOrder, 10, 0);
    TradeRow(kOrder, {7, "CLI01", "PART01"});
    const TRADE_DETAILS d = GetTradeDetails(db_, "1100000000000100", "", "", "DEM01", kCancellation);
    ASSERT_EQ(d.trades.size(), 1u);
    TRADE_MOD_REQUEST q;
    FillTradeRequest(q, d.trades[0], TC_TRADE_CANCEL, 1001);
    // Reads the record as raw bytes, so the checks hold the offsets themselves and not just the
    // member names. Reordering or resizing a member of the structure shows up here.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&q);
    // The number fields are big-endian. Each byte is widened to uint32_t before its shift, since
    // shifting a promoted int by 24 could run into the sign bit; the final cast brings back
    // negatives, so FF FF FF FF reads as -1.
    auto be32 = [&](size_t at) {
        return static_cast<int32_t>(uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 |
                                    b[at + 3]);
    };
    auto text = [&](size_t at, size_t n) { return std::string(reinterpret_cast<const char*>(b + at), n); };
    int16_t code = 0, length = 0;
    // Code and length are copied out in the machine's own byte order, unlike the fields read
    // through be32. memcpy avoids reading an int16_t through a pointer to bytes.
    std::memcpy(&code, b + 10, 2);
    std::memcpy(&length, b + 38, 2);
    EXPECT_EQ(code, 5440);
    // The whole record: the last byte checked for zero below is at offset 233.
    EXPECT_EQ(length, 234);
    EXPECT_EQ(text(44, 6), "FUTCUR");
    EXPECT_EQ(text(50, 10), "USDINR    ");
    EXPECT_EQ(be32(60), CUtility::ExpiryTextToExchTime("28JAN2027"));
    EXPECT_EQ(be32(64), -1);
    EXPECT_EQ(text(68, 2), "XX");
    EXPECT_EQ(be32(72), 7);
    EXPECT_EQ(be32(76), 10);
    EXPECT_EQ(be32(80), 825000000);
    // Byte 85 is the buy side's open/close mark and byte 105 the sell side's. A buy trade
    // therefore gives "1O" here and "1 " at 104, and the sell trade below gives "1 " here and "2O"
    // at 104, where the first character follows the side.
    EXPECT_EQ(text(84, 2), "1O");
    EXPECT_EQ(be32(86), 0);  // a cancellation's new volume
    // Two broker codes of 5 characters, buy then sell, padded with blanks and without a
    // terminating null. Accounts (2 x 10), participants (2 x 12), cover marks (2 x 1) and PANs (2
    // x 10) are laid out in the same paired way.
    EXPECT_EQ(text(90, 10), "DEM01     ");
    EXPECT_EQ(be32(100), 1001);
    EXPECT_EQ(text(104, 2), "1 ");
    EXPECT_EQ(text(106, 20), "CLI01               ");
    EXPECT_EQ(text(126, 24), "PART01                  ");
    EXPECT_EQ(text(150, 2), "U ");
    // A cancellation of this trade carries no PAN, and the empty text becomes blanks, not zero
    // bytes.
    EXPECT_EQ(text(154, 20), std::string(20, ' '));
    // Bytes outside the text and number fields must be zero. For example, the option type ends at
    // 69 and the fill number starts at 72, so 70 lies in a gap between them.
    for (size_t at : {40u, 70u, 152u, 174u, 233u}) EXPECT_EQ(b[at], 0) << at;

    // A sell trade moved to a new client: its own side takes the client and the PAN.
    TRADE_WORK_INFO sell = d.trades[0];
    // Turns the buy trade into its mirror image: the side changes and each buy field trades places
    // with its sell field. Leaving one pair out would give a record with data on both sides.
    sell.tradeSide = sell.requestSide = 2;
    std::swap(sell.buyAccount, sell.sellAccount);
    std::swap(sell.buyParticipant, sell.sellParticipant);
    std::swap(sell.buyBroker, sell.sellBroker);
    std::swap(sell.buyOpenClose, sell.sellOpenClose);
    std::swap(sell.buyCover, sell.sellCover);
    // The trade still has CLI01 and PART01 at this point, so the answer must turn from false to
    // true through SetNewClient alone.
    EXPECT_FALSE(TradeHasNewClient(sell, "CLI02", "PART02"));
    const TRADE_WORK_INFO moved = SetNewClient(sell, "CLI02", "PART02", "PAN_EXEMPT");
    EXPECT_TRUE(TradeHasNewClient(moved, "CLI02", "PART02"));
    // The same buffer is filled again, so what the cancellation left in it, such as CLI01 at
    // offset 106, has to be overwritten with blanks.
    FillTradeRequest(q, moved, TC_TRADE_MODIFY, 1001);
    std::memcpy(&code, b + 10, 2);
    EXPECT_EQ(code, 5445);
    EXPECT_EQ(be32(86), 10);  // the trade quantity
    EXPECT_EQ(text(84, 2), "1 ");
    EXPECT_EQ(text(90, 10), "     DEM01");
    EXPECT_EQ(text(104, 2), "2O");
    EXPECT_EQ(text(106, 20), "          CLI02     ");
    EXPECT_EQ(text(126, 24), "            PART02      ");
    EXPECT_EQ(text(150, 2), " U");
    EXPECT_EQ(text(154, 20), "          PAN_EXEMPT");
}

}  // namespace

namespace {

TEST_F(MultipleTradeDetailsTest, NewClientChecksAndTheQuestion) {
    // One participant with status A, which is accepted, and one with status S, which is reported
    // as inactive. PART77 in the table has no record, which gives the other text, invalid.
    for (auto [id, status] : {std::pair{"PART01", 'A'}, {"PART09", 'S'}}) {
        ldb_participant_info p{};
        dbtest::Put(p.participant_id, id);
        p.participant_status = status;
        p.participant_market = 1;
        ASSERT_EQ(Add(-1, REC_COM_PARTICIPANT, p), 0);
    }
    struct Case {
        std::string account, participant;
        std::string text;
    };
    // The words ACCOUNT and PARTICIPANT count as nothing entered, just like an empty text. The
    // member's own id DEM01 is treated in opposite ways: refused as a client account, accepted as
    // a participant.
    const std::vector<Case> cases = {
        {"", "PART01", "ACCOUNT NO. must be entered."},
        {"ACCOUNT", "PART01", "ACCOUNT NO. must be entered."},
        {"DEM01", "PART01", "Client Account Number cannot be trading member's own Trading Member Id."},
        {"CLI02", "", "Participant is Invalid."},
        {"CLI02", "PARTICIPANT", "Participant is Invalid."},
        {"CLI02", "PART77", "Participant is Invalid."},
        {"CLI02", "PART09", "Participant is Inactive."},
        {"CLI02", "DEM01", ""},  // the member's own id needs no participant record
        {"CLI02", "PART01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account + "/" + c.participant);
        int id = CheckNewAccount(db_, c.account, "DEM01", false);
        // The participant is looked at only when the account has passed, so one message comes out
        // even if both entries are bad.
        if (id == 0) id = CheckNewParticipant(db_, c.participant, "DEM01");
        EXPECT_EQ(Text(id), c.text);
    }

    OrderRow(kOrder, 20, 0);
    TradeRow(kOrder, {7, "CLI01", "PART01"});
    TradeRow(kOrder, {8, "CLI02", "PART01"});
    const TRADE_DETAILS d = GetTradeDetails(db_, "1100000000000100", "", "", "DEM01", kModification);
    ASSERT_EQ(d.trades.size(), 2u);
    // Unchanged means that the whole list already has the pair. Trade 7 has CLI01, so the answer
    // is false for both trades and true for trade 8 alone.
    EXPECT_FALSE(IsTradeInfoUnchanged(d.trades, "CLI02", "PART01"));
    EXPECT_TRUE(IsTradeInfoUnchanged({d.trades[1]}, "CLI02", "PART01"));
    // An empty list also counts as unchanged, since no trade in it differs. A true result
    // therefore does not show that there are trades.
    EXPECT_TRUE(IsTradeInfoUnchanged({}, "CLI02", "PART01"));
    // The wording depends on whether a trade already has the new pair. CLI02/PART01 is held by
    // trade 8, so the text names it and speaks of the remaining trades; CLI03/PART01 is held by
    // none and gets the short question.
    EXPECT_EQ(ModifyQuestion(d.trades, "CLI02", "PART01"),
              "Order has multiple trades with different client codes/ CP codes including CLI02/PART01.\n"
              "The change will be effective for remaining trades.\n\nDo you want to modify all the trades for this "
              "order ?");
    EXPECT_EQ(ModifyQuestion(d.trades, "CLI03", "PART01"), "Do you want to modify all the trades for this order ?");
}

}  // namespace

namespace {

// Combines the dialog bench with the row builders above. The tests steer the host side through
// link: allowance limits what may be posted, refusePosts makes posting fail, and posted keeps the
// requests that went out.
class MultipleTradeCxlTest : public bulktest::BulkDialogBench<MultipleTradeDetailsTest> {
protected:
    void SetUp() override {
        BulkDialogBench::SetUp();
        // Set after the bench's own SetUp and before a test builds a dialog, because the dialogs
        // receive a pointer to link.
        link.db = &db_;
        services_.brokerCD = "DEM01";  // the client master keeps the member's own clients
    }
    // Runs the steps inside the dialog's modal loop. The script is started before DoModal, since
    // that call does not return until the dialog closes, and its first step waits for the window
    // to be visible so that the steps find their controls.
    void Run(CMultipleTradeCxl& d, std::vector<std::function<void()>> steps) {
        testsupport::ModalScript script;
        script.Add([&d] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
        for (auto& step : steps)
            script.Add([step] {
                step();
                return true;
            });
        // Closes the dialog whatever the steps did. A failed ASSERT in a step leaves just that
        // lambda, so the script still gets here and DoModal can return. The handle is tested
        // because a step may have closed the window already.
        script.Add([&d] {
            if (d.GetSafeHwnd()) d.OnCancel();
            return true;
        });
        script.Start();
        d.DoModal();
        EXPECT_TRUE(script.Done());
    }
    static HWND Item(CMultipleTradeCxl& d, UINT id) { return ::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id)); }
    // SendMessage comes back after the click has been handled, so a test can check the outcome on
    // its next line without waiting.
    static void Press(CMultipleTradeCxl& d, UINT id) { ::SendMessage(Item(d, id), BM_CLICK, 0, 0); }
    static bool Enabled(CMultipleTradeCxl& d, UINT id) { return ::IsWindowEnabled(Item(d, id)); }
    static void Type(CMultipleTradeCxl& d, UINT id, const char* text) { ::SetWindowText(Item(d, id), text); }
    // Message box texts in the order they were shown. Callers use back() for the latest, which
    // requires that at least one box has appeared.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& r : platform::MessageBoxService::Instance().Log()) out.push_back(r.text);
        return out;
    }
};

TEST_F(MultipleTradeCxlTest, CancellationParksAtNoAllowanceAndDrainsInOrder) {
    OrderRow(kOrder, 20, 0);
    TradeRow(kOrder, {7, "CLI01", "PART01"});
    TradeRow(kOrder, {8, "CLI02", "PART01"});
    // With an allowance of 0 no request may go out, so both trades end up in the pending queue.
    link.allowance = 0;
    CMultipleTradeCxl d(nullptr, &link);
    Run(d, {[&] {
        EXPECT_EQ(d.Mode(), kModification);
        EXPECT_EQ(::SendMessage(Item(d, CMultipleTradeCxl::kModificationRadio), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(d.ItemText(CMultipleTradeCxl::kInstrument), "ALL");
        Press(d, CMultipleTradeCxl::kCancellationRadio);
        EXPECT_EQ(d.Mode(), kCancellation);
        Type(d, CMultipleTradeCxl::kOrderNumber, "1100000000000100");
        Press(d, CMultipleTradeCxl::kGetDetails);
        EXPECT_EQ(d.GetStatusText(), "");
        ASSERT_EQ(d.List().GetItemCount(), 2);
        // Column 5 holds the participant when cancelling; the same column is blank when modifying.
        EXPECT_EQ(d.List().GetItemText(1, 5), "PART01");
        EXPECT_TRUE(Enabled(d, CMultipleTradeCxl::kCancelTrades));
        EXPECT_FALSE(Enabled(d, CMultipleTradeCxl::kModifyTrades));
        Press(d, CMultipleTradeCxl::kCancelTrades);  // the question's default: Yes
        EXPECT_EQ(BoxTexts().back(), "Do you want to Cancel all the trades for this order ?");
        EXPECT_TRUE(link.posted.empty());
        EXPECT_EQ(d.PendingQueue().GetCount(), 2);
        // The message is the same when the requests are merely parked: at this moment nothing has
        // been posted and two are waiting.
        EXPECT_EQ(d.GetStatusText(), "Trades successfully sent to host for cancellation");
        EXPECT_FALSE(Enabled(d, CMultipleTradeCxl::kCancelTrades));  // a second run needs a new Get Details
        // While requests are parked: no mode switch, no Get Details, and Exit asks.
        Press(d, CMultipleTradeCxl::kModificationRadio);
        EXPECT_EQ(BoxTexts().back(), "There are some trades still to be sent to the host for cancellation.");
        EXPECT_EQ(d.Mode(), kCancellation);
        // The click on the other radio button is undone, so the buttons keep agreeing with Mode().
        EXPECT_EQ(::SendMessage(Item(d, CMultipleTradeCxl::kCancellationRadio), BM_GETCHECK, 0, 0), BST_CHECKED);
        Press(d, CMultipleTradeCxl::kGetDetails);
        EXPECT_EQ(BoxTexts().back(), "There are some trades still to be sent to the host \nfor cancellation/modification.");
        EXPECT_EQ(d.List().GetItemCount(), 2);
        // The answer has to be queued before OnCancel, which shows its question at once. Without
        // it the default, Yes, would close the dialog and end the test early.
        platform::MessageBoxService::Instance().PushAnswer(IDNO);
        d.OnCancel();
        EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd()));
        EXPECT_EQ(BoxTexts().back(),
                  "There are some trades still to be sent to the host for cancellation.\nDo you still wish to abort "
                  "the operation?");
        // Each invitation sends as many parked requests as the allowance permits, oldest first: an
        // allowance of 1 lets out trade 7 and leaves 8, and an allowance of 5 then sends the one
        // that is left.
        link.allowance = 1;
        ::SendMessage(d.GetSafeHwnd(), WM_INVITATION, 0, 0);
        EXPECT_EQ(link.PostedTrades(), (std::vector<int32_t>{7}));
        link.allowance = 5;
        ::SendMessage(d.GetSafeHwnd(), WM_INVITATION, 0, 0);
        EXPECT_EQ(link.PostedTrades(), (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(d.PendingQueue().GetCount(), 0);
        TRADE_MOD_REQUEST q;
        // Copied into a structure because the link keeps the posted requests as bytes. Index 1 is
        // trade 8, the one sent second.
        std::memcpy(&q, link.posted[1].data(), sizeof q);
        EXPECT_EQ(ordertrade::GetBe32(q.new_quantity), 0);
    }});
}

TEST_F(MultipleTradeCxlTest, ModificationMovesTradesToTheNewClient) {
    ldb_participant_info p{};
    dbtest::Put(p.participant_id, "PART02");
    p.participant_status = 'A';
    p.participant_market = 1;
    ASSERT_EQ(Add(-1, REC_COM_PARTICIPANT, p), 0);
    // Two clients of the same participant, differing in their PAN: CLI02 has one and CLI03 has
    // none, which is the reason CLI03 is refused below.
    for (auto [account, pan] : {std::pair{"CLI02", "PAN_EXEMPT"}, {"CLI03", ""}}) {
        ldb_client_info c{};
        dbtest::Put(c.account_number, account);
        dbtest::Put(c.participant_id, "PART02");
        dbtest::Put(c.broker_id, "DEM01");
        dbtest::Put(c.pan, pan);
        ASSERT_EQ(db_.AddClient(c), 0);
    }
    OrderRow(kOrder, 20, 0);
    TradeRow(kOrder, {7, "CLI01", "PART01"});
    TradeRow(kOrder, {8, "CLI02", "PART02"});
    CMultipleTradeCxl d(nullptr, &link);
    Run(d, {[&] {
        Type(d, CMultipleTradeCxl::kOrderNumber, "1100000000000100");
        Press(d, CMultipleTradeCxl::kGetDetails);
        ASSERT_EQ(d.List().GetItemCount(), 2);
        EXPECT_TRUE(Enabled(d, CMultipleTradeCxl::kModifyTrades));
        // After Get Details both new fields are filled from the first trade, so a test that types
        // just one of them keeps CLI01 or PART01 in the other.
        EXPECT_EQ(d.ItemText(CMultipleTradeCxl::kNewAccount), "CLI01");
        EXPECT_EQ(d.ItemText(CMultipleTradeCxl::kNewParticipant), "PART01");
        // Refusals before any question.
        Type(d, CMultipleTradeCxl::kNewAccount, "DEM01");
        Press(d, CMultipleTradeCxl::kModifyTrades);
        EXPECT_EQ(d.GetStatusText(), "Client Account Number cannot be trading member's own Trading Member Id.");
        Type(d, CMultipleTradeCxl::kNewAccount, "CLI03");
        Type(d, CMultipleTradeCxl::kNewParticipant, "PART02");
        Press(d, CMultipleTradeCxl::kModifyTrades);
        // CLI03 and PART02 both exist and belong together, so it is the empty PAN alone that stops
        // the change. Nothing has been posted up to here.
        EXPECT_EQ(d.GetStatusText(), "PAN ID is not associated with Account Number");
        EXPECT_TRUE(link.posted.empty());
        // One trade already has the pair: the question names it and only the other goes.
        Type(d, CMultipleTradeCxl::kNewAccount, "CLI02");
        Press(d, CMultipleTradeCxl::kModifyTrades);
        // rfind with position 0 can match only at the start of the text, so a result of 0 means
        // that the question begins with these words.
        EXPECT_EQ(BoxTexts().back().rfind("Order has multiple trades with different client codes/ CP codes including "
                                          "CLI02/PART02.", 0),
                  0u);
        EXPECT_EQ(d.GetStatusText(), "Trades successfully sent to host for modification");
        // Trade 8 already has CLI02/PART02 and is passed over; only trade 7 goes out.
        ASSERT_EQ(link.PostedTrades(), (std::vector<int32_t>{7}));
        TRADE_MOD_REQUEST q;
        std::memcpy(&q, link.posted[0].data(), sizeof q);
        // The length is given because the field is padded with blanks to 10 characters and has no
        // terminating null.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.buy_account), 10), "CLI02     ");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.buy_pan), 10), "PAN_EXEMPT");
        EXPECT_EQ(ordertrade::GetBe32(q.new_quantity), 10);
        EXPECT_FALSE(Enabled(d, CMultipleTradeCxl::kModifyTrades));
    }});
}

TEST_F(MultipleTradeCxlTest, LostPostsAreReportedAndTypedNumbersFiltered) {
    OrderRow(kOrder, 20, 0);
    TradeRow(kOrder, {7, "CLI01", "PART01"});
    TradeRow(kOrder, {8, "CLI01", "PART01"});
    link.refusePosts = true;
    CMultipleTradeCxl d(nullptr, &link);
    Run(d, {[&] {
        Press(d, CMultipleTradeCxl::kCancellationRadio);
        Type(d, CMultipleTradeCxl::kOrderNumber, "11000x00000000100");
        // Called by hand to run the filter on the typed text: it takes out the x and leaves the 16
        // digits of the order number, which Get Details can then use.
        d.OnOrderNumberUpdate();
        EXPECT_EQ(d.ItemText(CMultipleTradeCxl::kOrderNumber), "1100000000000100");
        Press(d, CMultipleTradeCxl::kGetDetails);
        Press(d, CMultipleTradeCxl::kCancelTrades);
        // A request that could not be posted is not reported as sent.
        EXPECT_EQ(d.GetStatusText(), "2 of 2 trade requests could not be sent to host");
        Type(d, CMultipleTradeCxl::kOrderNumber, "");
        Press(d, CMultipleTradeCxl::kGetDetails);
        EXPECT_EQ(d.GetStatusText(), "Order number not entered");
    }});
}

TEST_F(MultipleTradeCxlTest, MarketWatchContractFindsItsTradedOrders) {
    ldb_instrument_info instrument{};
    dbtest::Put(instrument.instrument_name, "FUTCUR");
    instrument.instrument_id = 201;
    ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, instrument), 0);
    // The same contract as the rows from Base, field for field. Symbol, expiry, strike, series and
    // option type have to agree, or the order would not be offered for this contract.
    ldb_security_info future{};
    future.token = 5001;
    dbtest::Put(future.instrument_name, "FUTCUR");
    dbtest::Put(future.symbol, "USDINR");
    dbtest::Put(future.series, "XX");
    future.expiry_date = CUtility::ExpiryTextToExchTime("28JAN2027");
    future.strike_price = -1;
    dbtest::Put(future.option_type, "XX");
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, future), 0);
    OrderRow(kOrder, 20, 0);
    TradeRow(kOrder, {7});
    auto block = [](const char* symbol, const char* expiry) {
        OT_INIT_INFO info{};
        std::snprintf(info.instrument, sizeof info.instrument, "FUTCUR");
        std::snprintf(info.symbol, sizeof info.symbol, "%s", symbol);
        std::snprintf(info.expiry, sizeof info.expiry, "%s", expiry);
        std::snprintf(info.strike, sizeof info.strike, "-1");
        std::snprintf(info.optionType, sizeof info.optionType, "XX");
        return info;
    };
    CUtility utility;
    CMultipleTradeCxl d(nullptr, &link);
    std::string instrumentText, symbolText, offered, afterPlaceholder;
    // Does not use Run, whose steps count as done at once. A posted message is handled later, so
    // this test needs steps that return a condition and are waited on.
    testsupport::ModalScript script;
    script.Add([&] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
    script.Add([&] {
        const OT_INIT_INFO info = block("USDINR", "28JAN2027");
        EXPECT_EQ(utility.PostPooledMessage(d.GetSafeHwnd(), WM_VIEW_REQUEST, 0, &info, sizeof info), 1);
        return true;
    });
    script.Add([&] { return !d.ItemText(CMultipleTradeCxl::kOrderNumber).empty(); });
    script.Add([&] {
        // Kept in locals and compared after DoModal has returned, when the window and its controls
        // can no longer be read.
        instrumentText = d.ItemText(CMultipleTradeCxl::kInstrument);
        symbolText = d.ItemText(CMultipleTradeCxl::kSymbol);
        offered = d.ItemText(CMultipleTradeCxl::kOrderNumber);
        // A block shorter than the record changes nothing; the placeholder
        // symbol of an empty row then leaves "ALL".
        OT_INIT_INFO info = block("USDINR", "");
        // Posting still succeeds and returns 1; it is the dialog that ignores the block because it
        // is one byte short.
        EXPECT_EQ(utility.PostPooledMessage(d.GetSafeHwnd(), WM_VIEW_REQUEST, 0, &info, sizeof info - 1), 1);
        info = block("SYMBOL", "28JAN2027");
        EXPECT_EQ(utility.PostPooledMessage(d.GetSafeHwnd(), WM_VIEW_REQUEST, 0, &info, sizeof info), 1);
        return true;
    });
    script.Add([&] { return d.ItemText(CMultipleTradeCxl::kInstrument) == "ALL"; });
    script.Add([&] {
        afterPlaceholder = d.ItemText(CMultipleTradeCxl::kInstrument);
        // Both client filters empty with "ALL": one empty entry and no message.
        d.OnOrderNumberFocus();
        // The single entry is the empty one, so the order 1100000000000100 offered earlier has to
        // be gone from the box.
        EXPECT_EQ(::SendMessage(::GetDlgItem(d.GetSafeHwnd(), CMultipleTradeCxl::kOrderNumber), CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(d.GetStatusText(), "");
        d.OnCancel();
        return true;
    });
    script.Start();
    d.DoModal();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Abandoned(), 0);
    EXPECT_EQ(instrumentText, "FUTCUR");
    EXPECT_EQ(symbolText, "USDINR");
    EXPECT_EQ(offered, "1100000000000100");
    EXPECT_EQ(afterPlaceholder, "ALL");
}

// The pick list as the client subsystem answers: the picked client to the window of the kind it was given.
class PickOne : public IClientDetails {
public:
    explicit PickOne(HWND target) : m_Target(target) {}
    void SetFilter(int market) override { s_Market = market; }
    void SetNotifyKind(int kind) override { s_Kind = kind; }
    // Posts the picked client and returns straight away without showing a window, so the dialog
    // sees the pick only when it handles its messages again.
    INT_PTR DoModal() override {
        ldb_client_info c{};
        dbtest::Put(c.account_number, "CLI05");
        dbtest::Put(c.participant_id, "PART05");
        CUtility utility;
        utility.PostPooledMessage(m_Target, WM_CLIENT_PICKED, 0, &c, sizeof c);
        return IDOK;
    }
    // Static because the dialog gets this object through the maker and the test never holds it;
    // the values can still be read once the object is gone.
    static int s_Market, s_Kind;

private:
    HWND m_Target;
};
// Starting at -1 makes a setter that was never called show up in the final checks, which expect 1
// and the dialog's own kind.
int PickOne::s_Market = -1, PickOne::s_Kind = -1;

TEST_F(MultipleTradeCxlTest, DownInAnAccountFieldPicksAClientForItsPair) {
    CMultipleTradeCxl d(nullptr, &link);
    // Replaces the maker for the whole process, and the lambda refers to the local dialog. It must
    // be cleared before this test ends, or a later pick would use a dialog that no longer exists.
    ClientDetailsMaker() = [&d]() -> std::unique_ptr<IClientDetails> {
        return std::make_unique<PickOne>(d.GetSafeHwnd());
    };
    std::string account, participant, newAccount;
    int16_t firstTarget = 0;
    testsupport::ModalScript script;
    script.Add([&] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
    script.Add([&] {
        ::SetFocus(Item(d, CMultipleTradeCxl::kAccount));
        platform::display::InjectKeyPress(VK_DOWN);
        return true;
    });
    // The pick comes back as a posted message, so the script waits for the field to change before
    // reading it.
    script.Add([&] { return d.ItemText(CMultipleTradeCxl::kAccount) == "CLI05"; });
    script.Add([&] {
        firstTarget = d.PickTarget();
        account = d.ItemText(CMultipleTradeCxl::kAccount);
        participant = d.ItemText(CMultipleTradeCxl::kParticipant);
        ::EnableWindow(Item(d, CMultipleTradeCxl::kNewAccount), TRUE);
        ::SetFocus(Item(d, CMultipleTradeCxl::kNewAccount));
        // No order has been fetched in this test, so the new account field was enabled by hand
        // above: a disabled control cannot take the focus, and the key press goes to the focused
        // one.
        platform::display::InjectKeyPress(VK_DOWN);
        return true;
    });
    script.Add([&] { return d.ItemText(CMultipleTradeCxl::kNewAccount) == "CLI05"; });
    script.Add([&] {
        newAccount = d.ItemText(CMultipleTradeCxl::kNewAccount);
        d.OnCancel();
        return true;
    });
    script.Start();
    d.DoModal();
    ClientDetailsMaker() = nullptr;
    EXPECT_EQ(script.Abandoned(), 0);
    // The target records which pair receives the pick: 1 for the filter fields and 2 for the new
    // client fields. It has to be set by each key press, as the picked message itself does not
    // say.
    EXPECT_EQ(firstTarget, 1);
    EXPECT_EQ(account, "CLI05");
    EXPECT_EQ(participant, "PART05");
    EXPECT_EQ(newAccount, "CLI05");
    EXPECT_EQ(d.PickTarget(), 2);
    EXPECT_EQ(PickOne::s_Kind, kKindMultipleTradeCxl);
    EXPECT_EQ(PickOne::s_Market, 1);
}

TEST_F(MultipleTradeCxlTest, OrderNumbersByOptionContractAndByClient) {
    ldb_instrument_info instrument{};
    dbtest::Put(instrument.instrument_name, "OPTCUR");
    instrument.instrument_id = 1101;
    ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, instrument), 0);
    ldb_security_info option{};
    option.token = 5002;
    dbtest::Put(option.instrument_name, "OPTCUR");
    dbtest::Put(option.symbol, "USDINR");
    dbtest::Put(option.series, "XX");
    option.expiry_date = CUtility::ExpiryTextToExchTime("28JAN2027");
    option.strike_price = 750000000;
    dbtest::Put(option.option_type, "CE");
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, option), 0);
    // Built by hand because TradeRow always stores the futures contract. No order record is added:
    // the order number has to be found from this trade row alone.
    ldb_order_info trade = Base(kOrder, 1);
    dbtest::Put(trade.instrument_name, "OPTCUR");
    // A strike of 75 at the stored scale of 10^7. It has to equal the security record's strike for
    // the search to lead to this trade.
    trade.strike_price = 750000000;
    dbtest::Put(trade.option_type, "CE");
    trade.row_kind = 2;
    trade.status = 11;
    trade.fill_number = 7;
    trade.fill_time = 1007;
    trade.fill_quantity = 10;
    dbtest::Put(trade.account_number, "CLI01");
    dbtest::Put(trade.participant_code, "PART01");
    ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
    CMultipleTradeCxl d(nullptr, &link);
    Run(d, {[&] {
        HWND box = Item(d, CMultipleTradeCxl::kInstrument);
        ::SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("OPTCUR"));
        // Selecting an entry by message does not send the change notification, so the handler is
        // called directly. It is what enables the strike field for an option.
        d.OnInstrumentChange();
        EXPECT_TRUE(Enabled(d, CMultipleTradeCxl::kStrike));
        Type(d, CMultipleTradeCxl::kSymbol, "USDINR");
        Type(d, CMultipleTradeCxl::kExpiry, "28JAN2027");
        struct Case {
            const char* strike;
            const char* listed;
            const char* status;
        };
        // 75 is searched as 75 x 10^7; another strike finds no contract.
        for (const Case& c : {Case{"75", "1100000000000100", ""}, Case{"76", "", "Not a valid contract"}}) {
            SCOPED_TRACE(c.strike);
            Type(d, CMultipleTradeCxl::kStrike, c.strike);
            d.OnOrderNumberFocus();
            EXPECT_EQ(d.ItemText(CMultipleTradeCxl::kOrderNumber), c.listed);
            EXPECT_EQ(d.GetStatusText(), c.status);
        }
        // By client under "ALL": the client's orders, or the text of none.
        ::SendMessage(box, CB_SETCURSEL, 0, 0);
        // Entry 0 is "ALL". As above, setting the selection sends no notification, and without
        // this call the dialog would not react to the new choice.
        d.OnInstrumentChange();
        for (const Case& c : {Case{"CLI01", "1100000000000100", ""},
                              Case{"CLI09", "", "No fully/partially traded order found for the specified Acc No/CP Code"}}) {
            // The Case type is reused, so the member called strike holds the account here. The
            // first account expects an empty status, so "Not a valid contract" from the previous
            // search must be gone by then.
            Type(d, CMultipleTradeCxl::kAccount, c.strike);
            d.OnOrderNumberFocus();
            EXPECT_EQ(d.ItemText(CMultipleTradeCxl::kOrderNumber), c.listed);
            EXPECT_EQ(d.GetStatusText(), c.status);
        }
    }});
}

TEST_F(MultipleTradeCxlTest, ExitWithYesDropsParkedRequests) {
    OrderRow(kOrder, 20, 0);
    TradeRow(kOrder, {7});
    link.allowance = 0;
    CMultipleTradeCxl d(nullptr, &link);
    testsupport::ModalScript script;
    script.Add([&d] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
    script.Add([&] {
        Press(d, CMultipleTradeCxl::kCancellationRadio);
        Type(d, CMultipleTradeCxl::kOrderNumber, "1100000000000100");
        Press(d, CMultipleTradeCxl::kGetDetails);
        Press(d, CMultipleTradeCxl::kCancelTrades);
        EXPECT_EQ(d.PendingQueue().GetCount(), 1);
        // Unlike in the cancellation test, no answer has been queued, so the default applies and
        // the dialog closes with one request still parked.
        d.OnCancel();  // the question's default: Yes
        return true;
    });
    script.Start();
    d.DoModal();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(d.PendingQueue().GetCount(), 0);
    // There is now room for five requests and one more invitation is sent, yet nothing may be
    // posted: leaving with Yes discards the parked request and does not merely delay it.
    link.allowance = 5;
    ::SendMessage(d.GetSafeHwnd(), WM_INVITATION, 0, 0);
    EXPECT_TRUE(link.posted.empty());
}

}  // namespace
