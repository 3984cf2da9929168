// The trade log's Trade Type column for trades the real host helper stored
// in the test user database: loaded after the download, a fill of a regular
// order or of a multi-leg order shows "RL", a leg of a spread order "SPD".
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "TradeWindowsFixture.h"
#include "common/TransactionCodes.h"
#include "trades/CPrevTradesVListWnd.h"

namespace {

using namespace tradetest;
using W = CPrevTradesVListWnd;

// The log's own source, the user database, taken before a test replaces it.
const std::function<CPrevTradesSource*()> kDatabaseTrades = W::SourceMaker();

// A trade confirmation of the member's: a buy of 10 USDINR at 80.5 for the order.
Msg Confirmation(double order, int32_t fillNumber) {
    Msg m(TC_TRADE_CONFIRMATION, 296);
    m.Double(40, order)
        .Text(48, "DEM01", 5)
        .Be32(54, 1234)
        .Text(58, "ACC1", 10)
        .Be16(68, 1)
        .Be32(70, 100)
        .Be32(78, 90)
        .Be32(86, 805000000)
        .Be32(96, fillNumber)
        .Be32(100, 10)
        .Be32(104, 805000000)
        .Be32(108, 10)
        .Text(112, "  ", 2)
        .Be32(114, DayTime(kToday) + 36000 + fillNumber)
        .Be32(132, kUsdInr)
        .Text(136, "FUTCUR", 6)
        .Text(142, "USDINR", 10)
        .Be32(152, ExpiryTime(kExpiry))
        .Be32(156, -1)
        .Text(160, "XX", 2)
        .Text(182, "PART01", 12);
    m.bytes[164] = 'O';
    m.bytes[166] = '1';
    return m;
}

class TradeLogStoredTypeTest : public TradeWindowsTest {
protected:
    void SetUp() override {
        TradeWindowsTest::SetUp();
        services_.member = "DEM01";  // the logged-on member, whose trades the log shows
        W::SourceMaker() = kDatabaseTrades;
        W::DownloadCompleteReader() = [] { return true; };
        frame = OpenView(RUNTIME_CLASS(CPrevTradesVListWnd), kKindPrevTradesVListWnd, CRect(0, 0, 700, 203));
        ASSERT_NE(frame, nullptr);
        log = dynamic_cast<W*>(frame->GetView());
        ASSERT_NE(log, nullptr);
    }
    void TearDown() override {
        W::DownloadCompleteReader() = [] { return false; };
        TradeWindowsTest::TearDown();
    }
    void RegularOrder(double number) {
        ldb_order_info o{};
        o.status = 1;
        o.row_kind = 1;
        o.order_number = number;
        Put(o.instrument_name, "FUTCUR");
        Put(o.symbol, "USDINR");
        Put(o.broker_id, "DEM01");
        o.quantity = 100;
        o.quantity_remaining = 100;
        o.buy_sell = 1;
        o.pro_client = 1;
        ASSERT_EQ(db_.AddOrdTrdLDB(&o, 1), 0);
    }
    // An order of the spread book (kind 1 spread, 2 two-leg, 3 three-leg)
    // whose first leg is the confirmation's contract.
    void SpreadBookOrder(double number, int16_t kind) {
        ldb_spd_order_info s{};
        s.activity = 1;
        s.current_flag = 1;
        s.order_number = number;
        s.order_kind = kind;
        Put(s.leg1_instrument, "FUTCUR");
        Put(s.leg1_symbol, "USDINR");
        s.leg1_expiry = ExpiryTime(kExpiry);
        s.leg1_strike = -1;
        Put(s.leg1_option_type, "XX");
        s.leg1.remaining_quantity = 100;
        Put(s.leg2_instrument, "FUTCUR");
        Put(s.leg2_symbol, "EURINR");
        s.leg2_expiry = ExpiryTime(kExpiry);
        s.leg2_strike = -1;
        Put(s.leg2_option_type, "XX");
        s.leg2.remaining_quantity = 100;
        ASSERT_EQ(db_.AddSpdOrdConOutLDB(&s, 1), 0);
    }
    void Store(double order, int32_t fillNumber) {
        Msg m = Confirmation(order, fillNumber);
        MSG_AREA_RECORD record{};
        ASSERT_EQ(helper.StoreTrade(HostMessage{m.bytes.data(), m.bytes.size()}, &record, record.lines[0]), 1);
    }
    // Trade number -> Trade Type cell, as the list shows them.
    std::map<std::string, std::string> TypeCells() {
        std::map<std::string, std::string> out;
        for (size_t i = 0; i < log->ShownRows().size(); ++i) {
            std::string number, type;
            EXPECT_TRUE(log->GetCellText(static_cast<int>(i), 6, number));
            EXPECT_TRUE(log->GetCellText(static_cast<int>(i), 13, type));
            out[number] = type;
        }
        return out;
    }

    CMDIChild* frame = nullptr;
    W* log = nullptr;
};

TEST_F(TradeLogStoredTypeTest, StoredTradesShowTheirTypeAfterTheDownload) {
    RegularOrder(9001);
    SpreadBookOrder(9002, 1);
    SpreadBookOrder(9003, 2);
    SpreadBookOrder(9004, 3);
    Store(9001, 801);
    Store(9002, 802);
    Store(9003, 803);
    Store(9004, 804);
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    EXPECT_EQ(TypeCells(), (std::map<std::string, std::string>{
                               {"801", "RL"}, {"802", "SPD"}, {"803", "RL"}, {"804", "RL"}}));
}

}  // namespace
