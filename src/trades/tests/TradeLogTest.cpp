// The trade log fed host messages built at their offsets, loaded from a fake
// source, filtered, sorted and exported.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TradeWindowsFixture.h"
#include "app/COTInitiator.h"
#include "common/TransactionCodes.h"
#include "platform/framework/CommCtrls.h"
#include "platform/sys/Paths.h"
#include "test-support/ModalScript.h"
#include "test-support/TempFolder.h"
#include "test-support/GoldenText.h"
#include "trades/CPrevTradesVListWnd.h"

namespace {

using namespace tradetest;
using W = CPrevTradesVListWnd;

// A trade confirmation (2222 or 2287) of the member's, buy side, 10 at 80.5.
Msg Trade(int16_t code, int32_t number, int16_t side = 1, const char* account = "ACC1", const char* broker = "DEM01") {
    Msg m(code, 172);
    m.Double(40, 5000.0 + number)
        .Text(48, broker, 5)
        .Text(58, account, 10)
        .Be16(68, side)
        .Be32(96, number)
        .Be32(100, 10)
        .Be32(104, 805000000)
        .Be32(114, DayTime(kToday) + 36000 + number)
        .Text(136, "FUTCUR", 6)
        .Text(142, "USDINR", 10)
        .Be32(152, ExpiryTime(kExpiry))
        .Be32(156, -1)
        .Text(160, "XX", 2)
        .Be32(168, 6);
    m.bytes[166] = '1';
    return m;
}

class FakeSource : public CPrevTradesSource {
public:
    void ReadTrades(std::vector<ldb_order_info>& out) override { out = records; }
    int PriceDecimals(const std::string&) override { return 4; }
    std::vector<ldb_order_info> records;
};

class CapturingInitiator : public COTInitiator {
public:
    int OpenOTWindow(OT_INIT_INFO* info) override {
        asked.push_back(*info);
        return 1;
    }
    std::vector<OT_INIT_INFO> asked;
};

class TradeLogTest : public TradeWindowsTest {
protected:
    void SetUp() override {
        TradeWindowsTest::SetUp();
        W::SortDirections().fill(1);
        W::SourceMaker() = [this] { return static_cast<CPrevTradesSource*>(&source); };
        W::DownloadCompleteReader() = [this] { return downloaded; };
        COTInitiator::SetInstance(&initiator);
        logFrame = OpenView(RUNTIME_CLASS(CPrevTradesVListWnd), kKindPrevTradesVListWnd, CRect(0, 0, 700, 203));
        ASSERT_NE(logFrame, nullptr);
        log = dynamic_cast<W*>(logFrame->GetView());
        ASSERT_NE(log, nullptr);
    }
    void TearDown() override {
        COTInitiator::SetInstance(nullptr);
        W::DownloadCompleteReader() = [] { return false; };
        TradeWindowsTest::TearDown();
    }

    void Host(const Msg& m) { Deliver(log, WM_HOST_DATA, 1, m.bytes); }
    // A column's texts as the list asks for them when it paints (LVN_GETDISPINFO);
    // a cancelled row asked for leaves the list there.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        CListCtrl& list = *log->List();
        for (int i = 0; i < list.GetItemCount(); ++i) {
            const std::string t = list.GetItemText(i, column);
            if (i < list.GetItemCount()) out.push_back(t);
        }
        return out;
    }
    static ldb_order_info Record(int32_t number, int16_t side, int32_t time, int32_t strike = -1) {
        ldb_order_info r{};
        r.row_kind = 2;
        r.status = 11;
        r.order_number = 7000 + number;
        Put(r.instrument_name, strike > 0 || strike == 0 ? "OPTCUR" : "FUTCUR");
        Put(r.symbol, "USDINR");
        r.expiry_date = ExpiryTime(kExpiry);
        r.strike_price = strike;
        Put(r.option_type, strike == -1 ? "XX" : "CE");
        Put(r.broker_id, "DEM01");
        r.buy_sell = side;
        r.pro_client = 1;
        Put(r.account_number, "ACC1");
        r.fill_number = number;
        r.fill_quantity = number % 7 + 1;
        r.fill_price = 805000000;
        r.fill_time = time;
        r.trade_type = 1;
        return r;
    }

    FakeSource source;
    bool downloaded = true;
    CapturingInitiator initiator;
    CMDIChild* logFrame = nullptr;
    W* log = nullptr;
};

TEST_F(TradeLogTest, ConfirmationsAddReplaceAndMark) {
    Host(Trade(TC_TRADE_CONFIRMATION, 11));
    Host(Trade(TC_TRADE_CONFIRMATION, 12));
    ASSERT_EQ(log->ShownRows().size(), 2u);
    EXPECT_EQ(Column(6), (std::vector<std::string>{"12", "11"}));  // new ones on top
    const PRVTRDDISPLAY& r = *log->ShownRows()[0];
    EXPECT_EQ(r.OrderNo, "            5012");
    EXPECT_EQ(r.Price, "80.5000");
    EXPECT_EQ(r.Expiry, kExpiry);
    EXPECT_EQ(r.ProCli, "CLI");
    EXPECT_EQ(r.TradeType, "RL");  // no order log: a regular-lot trade
    EXPECT_EQ(r.StrikePrice, "");
    // A repeat changes nothing; the other side is a row of its own.
    Host(Trade(TC_TRADE_CONFIRMATION, 12));
    EXPECT_EQ(log->Model().Count(), 2u);
    Host(Trade(TC_TRADE_CONFIRMATION, 12, 2));
    EXPECT_EQ(log->Model().Count(), 3u);
    // Another member's, the auction book's and a short message: ignored.
    Host(Trade(TC_TRADE_CONFIRMATION, 13, 1, "ACC1", "OTH02"));
    Msg auction = Trade(TC_TRADE_CONFIRMATION, 14);
    auction.bytes[166] = '7';
    Host(auction);
    Msg shortOne = Trade(TC_TRADE_CONFIRMATION, 15);
    shortOne.bytes.resize(120);
    Host(shortOne);
    EXPECT_EQ(log->Model().Count(), 3u);
    // A cancellation marks the row; it leaves when the list asks for it.
    Msg cancel(TC_TRADE_CANCELLED, 167);
    cancel.Text(48, "DEM01", 5).Be16(68, 1).Be32(96, 11);
    Host(cancel);
    EXPECT_EQ(log->ShownRows().size(), 3u);
    EXPECT_EQ(Column(6), (std::vector<std::string>{"12", "12"}));
    EXPECT_EQ(log->ShownRows().size(), 2u);
    log->OnFilter();  // and a Filter leaves it out
    EXPECT_EQ(log->ShownRows().size(), 2u);
    // A modification of the cancelled trade clears the mark and takes the new
    // quantity; it shows again after the next Filter only.
    Host(Trade(TC_TRADE_MODIFIED, 11));
    PRVTRDDISPLAY* held = nullptr;
    ASSERT_TRUE(log->Model().FindRow(MakeTradeKey(11, 1), &held));
    EXPECT_EQ(held->Cancelled, 0);
    EXPECT_EQ(held->Quantity, "6");
    EXPECT_EQ(held->TradeType, "RL");
    EXPECT_EQ(log->ShownRows().size(), 2u);
    log->OnFilter();
    EXPECT_EQ(log->ShownRows().size(), 3u);
    // A modification of a trade the log lacks changes nothing.
    Host(Trade(TC_TRADE_MODIFIED, 99));
    EXPECT_EQ(log->Model().Count(), 3u);
}

TEST_F(TradeLogTest, ProCliAndStrikeOfAConfirmation) {
    Msg own = Trade(TC_TRADE_CONFIRMATION, 21, 1, "DEM01");
    own.Be32(156, 0).Text(160, "CE", 2);
    Host(own);
    const PRVTRDDISPLAY& r = *log->ShownRows()[0];
    EXPECT_EQ(r.ProCli, "PRO");
    EXPECT_EQ(r.StrikePrice, "0.0000");
    EXPECT_EQ(r.OptionType, "CE");
}

TEST_F(TradeLogTest, LoadAfterTheDownload) {
    source.records = {Record(1, 1, 100), Record(2, 2, 300), Record(3, 1, 200, 0), Record(4, 1, 50, 745000000)};
    downloaded = false;
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    EXPECT_TRUE(log->ShownRows().empty());
    downloaded = true;
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    EXPECT_EQ(Column(6), (std::vector<std::string>{"2", "3", "1", "4"}));  // latest first
    EXPECT_EQ(log->ShownRows()[1]->StrikePrice, "");  // strike 0 of a stored trade
    EXPECT_EQ(log->ShownRows()[3]->StrikePrice, "74.5000");
    EXPECT_EQ(log->ShownRows()[0]->BuySell, "S");
    EXPECT_EQ(log->ShownRows()[0]->TradeType, "RL");
    EXPECT_EQ(log->List()->GetItemCount(), 4);
    // A second load replaces the rows of the same keys.
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    EXPECT_EQ(log->Model().Count(), 4u);
}

// Confirmations that came in after the load, older and newer than the
// loaded trades: the Filter lists every row latest first.
TEST_F(TradeLogTest, FilterSortsConfirmationsAmongTheLoadedRows) {
    const int32_t base = DayTime(kToday) + 36000;
    source.records = {Record(1, 1, base + 40), Record(2, 1, base + 30), Record(3, 2, base + 20), Record(4, 1, base + 10)};
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    for (int n : {35, 5, 50, 15}) Host(Trade(TC_TRADE_CONFIRMATION, n));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"15", "50", "5", "35", "1", "2", "3", "4"})) << "on top as they come";
    log->OnFilter();
    EXPECT_EQ(Column(6), (std::vector<std::string>{"50", "1", "35", "2", "3", "15", "4", "5"}));
}

TEST_F(TradeLogTest, SortingDirections) {
    source.records = {Record(1, 1, 100), Record(2, 1, 300), Record(3, 1, 200)};  // quantities 2, 3, 4
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    log->OnColumnClick(8);
    EXPECT_EQ(Column(8), (std::vector<std::string>{"2", "3", "4"}));
    log->OnColumnClick(8);
    EXPECT_EQ(Column(8), (std::vector<std::string>{"4", "3", "2"}));
    log->OnColumnClick(10);  // time: ascending first
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1", "3", "2"}));
    // Instrument, strike and option type share one flag.
    source.records = {Record(5, 1, 10, 745000000), Record(6, 1, 20), Record(7, 1, 30, 755000000)};
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    log->OnColumnClick(0);  // descending: OPTCUR before FUTCUR
    EXPECT_EQ(Column(0).front(), "OPTCUR");
    log->OnColumnClick(3);  // the shared flag now sorts ascending
    EXPECT_EQ(Column(3), (std::vector<std::string>{"", "74.5000", "75.5000"}));
}

TEST_F(TradeLogTest, FilterTexts) {
    source.records = {Record(1, 1, 100, 750000000), Record(2, 1, 200, 745000000), Record(3, 1, 300)};
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    // A strike filter with the symbol set is compared with the symbol's decimals.
    log->SetControlText(W::kSymbol, "USDINR");
    log->SetControlText(W::kStrike, "75");
    log->OnFilter();
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1"}));
    // Without the symbol it is compared as typed.
    log->SetControlText(W::kSymbol, "SYMBOL");
    log->OnFilter();
    EXPECT_TRUE(log->ShownRows().empty());
    log->SetControlText(W::kStrike, "STRIKE");
    log->SetControlText(W::kTradeType, "SPD");
    log->OnFilter();
    EXPECT_TRUE(log->ShownRows().empty());
    log->SetControlText(W::kTradeType, "ALL");
    log->OnFilter();
    EXPECT_EQ(log->ShownRows().size(), 3u);
    // A confirmation that fails the filter stays in the model.
    log->SetControlText(W::kSymbol, "EURINR");
    log->OnFilter();
    Host(Trade(TC_TRADE_CONFIRMATION, 40));
    EXPECT_TRUE(log->ShownRows().empty());
    log->SetControlText(W::kSymbol, "USDINR");
    log->OnFilter();
    EXPECT_EQ(log->ShownRows().size(), 4u);
}

TEST_F(TradeLogTest, ProCliControlsTheAccountFilter) {
    log->SetControlText(W::kAccount, "ACC1");
    CTRL_NOTIFY n{};
    n.hdr.hwndFrom = log->GetCtrl(W::kProCli)->m_hWnd;
    n.hdr.idFrom = W::kProCli;
    n.hdr.code = VK_UP;
    log->SetControlText(W::kProCli, "CLI");
    LRESULT result = 0;
    log->OnNotify(W::kProCli, reinterpret_cast<LPARAM>(&n), &result);
    EXPECT_TRUE(log->ControlEnabled(W::kAccount));
    log->SetControlText(W::kProCli, "PRO");
    log->OnNotify(W::kProCli, reinterpret_cast<LPARAM>(&n), &result);
    EXPECT_FALSE(log->ControlEnabled(W::kAccount));
    EXPECT_EQ(log->ControlText(W::kAccount), "ACCOUNT");
    // Tab out of an emptied account puts its placeholder back; the option type has none.
    log->SetControlText(W::kAccount, "");
    log->RestorePlaceholder(W::kAccount);
    EXPECT_EQ(log->ControlText(W::kAccount), "ACCOUNT");
    log->SetControlText(W::kOptionType, "");
    log->RestorePlaceholder(W::kOptionType);
    EXPECT_EQ(log->ControlText(W::kOptionType), "");
}

TEST_F(TradeLogTest, OpenTradeWindowForTheSelection) {
    log->SendMessage(WM_TRADE_LIST_ACTION, 2, 0);
    ASSERT_EQ(initiator.asked.size(), 1u);
    EXPECT_EQ(initiator.asked[0].tradeNumber, 0);
    EXPECT_EQ(initiator.asked[0].requestKind, 2);
    Host(Trade(TC_TRADE_CONFIRMATION, 51));
    Host(Trade(TC_TRADE_CONFIRMATION, 52));
    log->SendMessage(WM_TRADE_LIST_ACTION, 1, 0);
    ASSERT_EQ(initiator.asked.size(), 2u);
    EXPECT_EQ(initiator.asked[1].tradeNumber, 52);  // row 0 selected for it
    EXPECT_EQ(log->SelectedIndex(), 0);
    const int16_t market = initiator.asked[1].market;
    EXPECT_EQ(market, 1);
    // The popup's commands carry source 16.
    log->SelectRow(1);
    log->SendMessage(WM_COMMAND, W::kCmdCancel, 0);
    ASSERT_EQ(initiator.asked.size(), 3u);
    EXPECT_EQ(initiator.asked[2].tradeNumber, 51);
    const int16_t source = initiator.asked[2].source;
    EXPECT_EQ(source, 16);
}

// A right click on a row opens the popup; its "Trade Cancellation" asks for
// the trade window with that row's trade.
TEST_F(TradeLogTest, TheRowsPopupOpensTradeCancellation) {
    Host(Trade(TC_TRADE_CONFIRMATION, 71));
    Host(Trade(TC_TRADE_CONFIRMATION, 72));
    logFrame->ShowWindow(SW_SHOW);
    PumpPending();
    CListCtrl& list = *log->List();
    CRect row;
    ASSERT_TRUE(list.GetItemRect(1, &row, LVIR_BOUNDS));
    list.ClientToScreen(&row);
    const CPoint at(row.left + 20, row.CenterPoint().y);
    testsupport::ModalScript script;
    script.Add([] {
        platform::display::InjectKeyPress(VK_DOWN);
        platform::display::InjectKeyPress(VK_RETURN);
        return true;
    });
    script.Start();
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, true, at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, false, at.x, at.y);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !initiator.asked.empty(); }, 5000));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(initiator.asked[0].tradeNumber, 71);
    EXPECT_EQ(initiator.asked[0].requestKind, 2);
    const int16_t source = initiator.asked[0].source;
    EXPECT_EQ(source, 16);
}

// What the window exports, byte for byte as it always has.
TEST_F(TradeLogTest, ExportFileAsBefore) {
    testsupport::TempFolder dir;
    platform::SetDriveMap({{'E', dir.path}});
    Host(Trade(TC_TRADE_CONFIRMATION, 61));
    Host(Trade(TC_TRADE_CONFIRMATION, 62));
    EXPECT_EQ(log->WriteExportFile("E:\\TradeLogExport.csv"), 1);
    platform::ResetDriveMap();
    const std::string all = testsupport::FileBytes(dir.path + "/TradeLogExport.csv");
    EXPECT_EQ(all, testsupport::GoldenText("lists/trade-log.txt", all));
}

TEST_F(TradeLogTest, ExportLeavesCancelledRowsOut) {
    testsupport::TempFolder dir;
    platform::SetDriveMap({{'E', dir.path}});
    const std::string path = "E:\\TradeLogExport.csv";
    EXPECT_EQ(log->WriteExportFile(path), 0);  // no rows: nothing written
    EXPECT_FALSE(std::ifstream(dir.path + "/TradeLogExport.csv").good());
    Host(Trade(TC_TRADE_CONFIRMATION, 61));
    Host(Trade(TC_TRADE_CONFIRMATION, 62));
    Msg cancel(TC_TRADE_CANCELLED, 167);
    cancel.Text(48, "DEM01", 5).Be16(68, 1).Be32(96, 61);
    Host(cancel);
    ASSERT_EQ(log->WriteExportFile(path), 1);
    std::ifstream in(dir.path + "/TradeLogExport.csv");
    std::string text;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();  // text mode writes CR LF
        text += l + "\n";
    }
    EXPECT_EQ(text,
              "Instrument,Symbol,Expiry,Strike Price,Option Type,Order No,Trade No,Pro/Cli,Account,B/S,Quantity,"
              "Price,Time,Trade Type\n"
              "FUTCUR,USDINR,26DEC2026,,,            5062,62,CLI,ACC1,B,10,80.5000," +
                  TradeTimeText(DayTime(kToday) + 36062) + ",RL\n");
}

}  // namespace

namespace {

TEST_F(TradeLogTest, Pictures) {
    // Both sides, PRO and CLI, regular lot and spread legs, futures and options.
    for (int i = 1; i <= 64; ++i) {
        ldb_order_info r = Record(i, i % 2 ? 1 : 2, 1000 + i, i % 3 == 0 ? 745000000 + 2500000 * (i % 5) : -1);
        r.pro_client = i % 4 == 0 ? 2 : 1;
        if (r.pro_client == 2) Put(r.account_number, "DEM01");
        r.trade_type = i % 5 == 0 ? 2 : 1;
        source.records.push_back(r);
    }
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    logFrame->ShowWindow(SW_SHOW);
    PumpPending();
    ASSERT_EQ(log->ShownRows().size(), 64u);
    SaveFrame(logFrame, "trade_log.png");
    log->List()->EnsureVisible(63, FALSE);
    log->SelectRow(63);
    SaveFrame(logFrame, "trade_log_end.png");
}

}  // namespace
