// The trade book end to end: the demo dealer logs on against the host
// simulator; fills of the dealer's orders reach the trade log, exactly the
// member's fills the user database holds, newest on top. The log's popup opens
// the trade window in cancellation for the selected row: the trade is shown,
// confirmed with the right-hand Ctrl and sent as 5440, the host's answer
// shows, and the host's approval (2282) drops the row. The log's trade
// modification (Shift+F5's message) opens the window in modification: a
// smaller quantity is validated and sent as 5445, and the host's approval
// (2287) gives the row the new quantity.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LogonEndToEnd.h"
#include "HostMasterFiles.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderFO.h"
#include "runtime/CUtility.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"
#include "trades/CPrevTradesVListWnd.h"
#include "trades/CTradeWindow.h"
#include "ui/CMDIChild.h"

namespace {

using namespace logone2e;

class TradeBookEndToEnd : public LogonEndToEnd {
protected:
    void LogOn() {
        const auto lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    template <size_t N>
    static void SetText(char (&to)[N], const std::string& text) {
        std::memset(to, 0, N);
        std::memcpy(to, text.data(), std::min(text.size(), N - 1));
    }
    // A client's order of the dealer resting at the host, entered through the order object.
    void Rest(int side, const char* quantity, const char* price, const char* account) {
        ORDER_INFO o{};
        o.operation = 5;
        SetText(o.instrument_name, "FUTCUR");
        SetText(o.symbol, "USDINR");
        SetText(o.expiry_date, expiry);
        SetText(o.strike_price, "-1");
        SetText(o.option_type, "XX");
        o.token = token;
        SetText(o.quantity, quantity);
        SetText(o.price, price);
        SetText(o.account, account);
        SetText(o.disclosed_quantity, "DISCLOSED");
        SetText(o.min_fill_quantity, "MF QTY");
        SetText(o.participant, "DEM01");
        o.price_kind = 'L';
        o.side = static_cast<int16_t>(side);
        o.book_type = 1;
        o.pro_client = std::string(account) == "DEM01" ? 1 : 2;  // 1 the member's own, 2 a client's
        o.validity = 1;
        o.open_close = 'O';
        COrderFO order;
        ASSERT_EQ(order.Validate(o), 1) << "error " << order.ErrorMessage() << " field " << order.ErrorField();
        ASSERT_EQ(order.SendOrder(), 1);
    }
    double RestingOrder() {
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->GetDisplayRecordsForOutOrdVList(rows);
        return rows.empty() ? 0 : rows.back().order_number;
    }
    size_t StoredTrades() {
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->GetDisplayRecordsForPrvTrdVList(rows);
        return rows.size();
    }
    static std::string Value(const std::string& answer, const std::string& name) {
        const std::string key = " " + name + "=";
        const size_t at = answer.find(key);
        if (at == std::string::npos) return "";
        size_t from = at + key.size();
        const size_t to = answer.find(' ', from);
        return answer.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    CTradeWindow* ShownTradeWindow(int kind) {
        CTradeWindow* w = nullptr;
        PumpUntil(
            [&] {
                w = FindView<CTradeWindow>(t.Session(), kKindTradeWindow);
                return w && w->GetRequest() && w->GetRequest()->requestKind == kind &&
                       ::IsWindowVisible(::GetParent(w->GetSafeHwnd()));
            },
            15000);
        testsupport::PumpPending();
        return w;
    }
    int32_t token = 0;
    std::string expiry;
    void Save(CWnd* view, const char* name) {
        CWnd* frame = CWnd::FromHandle(::GetParent(view->GetSafeHwnd()));
        frame->UpdateWindow();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
};

TEST_F(TradeBookEndToEnd, TradesAreCancelledAndModifiedFromTheLog) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CPrevTradesVListWnd* log = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (log = FindView<CPrevTradesVListWnd>(t.Session(), kKindPrevTradesVListWnd)); },
                          15000));
    // Fills of the dealer's orders entered at another workstation.
    EXPECT_EQ(sim.Command("burst 24 user=1001").rfind("ok", 0), 0u);
    ASSERT_TRUE(PumpUntil([&] { return StoredTrades() > 0 && log->ShownRows().size() == StoredTrades(); }, 60000))
        << "rows " << log->ShownRows().size() << " stored " << StoredTrades() << "\n" << sim.Log();
    const auto& rows = log->ShownRows();
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]->TradeTime, rows[i]->TradeTime);
    Save(log, "trade_log_e2e.png");
    // Loaded again from the user database, every fill of the regular lot shows its type.
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string type;
        EXPECT_TRUE(log->GetCellText(static_cast<int>(i), 13, type) && type == "RL") << "row " << i << ": " << type;
    }

    // Cancellation from the popup, for the selected row.
    log->SelectRow(0);
    const int32_t cancelled = std::atoi(rows[0]->TradeNo.c_str());
    const std::string cancelledSide = rows[0]->BuySell;
    const std::string cancelledQuantity = rows[0]->Quantity;
    log->SendMessage(WM_COMMAND, CPrevTradesVListWnd::kCmdCancel, 0);
    CTradeWindow* tw = ShownTradeWindow(2);
    ASSERT_NE(tw, nullptr) << BoxTexts();
    EXPECT_EQ(tw->FieldText(CTradeWindow::kTradeNumber), std::to_string(cancelled));
    tw->OnDefaultAction();  // keypad Enter: the trade's details
    ASSERT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }, 15000)) << tw->LabelText(5);
    tw->OnDefaultAction();  // keypad Enter again: waiting for the confirm key
    ASSERT_EQ(tw->GetMode(), CTradeWindow::kConfirming);
    tw->ConfirmAndSend(false);
    std::string request;
    ASSERT_TRUE(PumpUntil(
        [&] {
            request = sim.Command("last-request 5440");
            return Value(request, "fill_number") == std::to_string(cancelled);
        },
        15000))
        << request;
    EXPECT_EQ(Value(request, "quantity"), cancelledQuantity);
    ASSERT_TRUE(PumpUntil([&] { return !tw->GetLastReplyText().empty(); }, 15000));
    EXPECT_EQ(sim.Command("trade-cancel " + std::to_string(cancelled) + " approve").rfind("ok", 0), 0u);
    PRVTRDDISPLAY* row = nullptr;
    const TRADE_KEY key = MakeTradeKey(cancelled, cancelledSide == "B" ? 1 : 2);
    ASSERT_TRUE(PumpUntil([&] { return log->Model().FindRow(key, &row) && row->Cancelled == 1; }, 15000));
    std::string text;
    log->GetCellText(0, 6, text);  // the next paint drops it
    EXPECT_NE(text, std::to_string(cancelled));
    tw->OnEscape();

    // Modification of the log's selected trade, for trades of the dealer's
    // orders filled at the host: a client's account without a PAN in the
    // client master is refused; the member's own account goes to the host.
    auto fillOne = [&](const char* account, const char* price) -> int {
        const double before = RestingOrder();
        Rest(1, "5", price, account);
        double order = 0;
        EXPECT_TRUE(PumpUntil([&] { return (order = RestingOrder()) != 0 && order != before; }, 15000));
        char fill[64];
        std::snprintf(fill, sizeof fill, "fill %.0f 5", order);
        EXPECT_EQ(sim.Command(fill).rfind("ok", 0), 0u);
        int found = -1;
        PumpUntil(
            [&] {
                for (size_t i = 0; i < log->ShownRows().size(); ++i)
                    if (log->ShownRows()[i]->OrderNo.find(std::to_string(static_cast<long long>(order))) !=
                        std::string::npos)
                        found = static_cast<int>(i);
                return found >= 0;
            },
            15000);
        return found;
    };
    auto modifyTo4 = [&](int pick, const char* account) {
        log->SelectRow(pick);
        log->SendMessage(WM_TRADE_LIST_ACTION, 1, 0);  // Shift+F5's message
        tw = ShownTradeWindow(1);
        if (!tw) return;
        tw->OnDefaultAction();
        EXPECT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }, 15000)) << tw->LabelText(5);
        tw->SetFieldText(CTradeWindow::kQuantity, "4");
        if (account) tw->SetFieldText(CTradeWindow::kBuyAccount, account);
        tw->OnDefaultAction();
    };
    const int client = fillOne("ACC1", "82.1000");
    ASSERT_GE(client, 0);
    modifyTo4(client, "ACC9");  // an account the client master lacks
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(tw->GetMode(), CTradeWindow::kErrorShown);
    EXPECT_EQ(tw->LabelText(5), "PAN ID is not associated with Account Number");
    tw->OnEscape();
    const int own = fillOne("DEM01", "82.2000");
    ASSERT_GE(own, 0);
    const int32_t modified = std::atoi(log->ShownRows()[static_cast<size_t>(own)]->TradeNo.c_str());
    const std::string modifiedSide = log->ShownRows()[static_cast<size_t>(own)]->BuySell;
    modifyTo4(own, nullptr);
    ASSERT_NE(tw, nullptr);
    ASSERT_EQ(tw->GetMode(), CTradeWindow::kConfirming) << tw->LabelText(5);
    Save(tw, "trade_window_modify_e2e.png");
    tw->ConfirmAndSend(true);
    ASSERT_TRUE(PumpUntil(
        [&] {
            request = sim.Command("last-request 5445");
            return Value(request, "fill_number") == std::to_string(modified);
        },
        15000))
        << request;
    EXPECT_EQ(Value(request, "new_quantity"), "4");
    EXPECT_EQ(Value(request, "quantity"), "5");
    ASSERT_TRUE(PumpUntil([&] { return !tw->GetLastReplyText().empty(); }, 15000));
    EXPECT_EQ(tw->LabelText(4), tw->GetLastReplyText());
    EXPECT_EQ(sim.Command("trade-modify " + std::to_string(modified) + " approve qty=4").rfind("ok", 0), 0u);
    const TRADE_KEY mkey = MakeTradeKey(modified, modifiedSide == "B" ? 1 : 2);
    ASSERT_TRUE(PumpUntil([&] { return log->Model().FindRow(mkey, &row) && row->Quantity == "4"; }, 15000));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// The member's corporate manager holds none of the dealer's trades: naming
// one asks the host (1700), the window says "Retrieving...", and the host's
// 1701 shows the trade.
TEST_F(TradeBookEndToEnd, TheCorporateManagerAsksTheHostForADealersTrade) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    CPrevTradesVListWnd* log = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (log = FindView<CPrevTradesVListWnd>(s, kKindPrevTradesVListWnd)); }, 15000));
    EXPECT_EQ(sim.Command("burst 6 user=1001").rfind("ok", 0), 0u);
    ASSERT_TRUE(PumpUntil([&] { return !log->ShownRows().empty(); }, 60000)) << sim.Log();
    const int32_t number = std::atoi(log->ShownRows().back()->TradeNo.c_str());

    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("7001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("corp7001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    CMarketSession& market = s.GetMarketSession(1);
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
        << BoxTexts() << "\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    ASSERT_EQ(market.m_UserType, 4);

    log = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (log = FindView<CPrevTradesVListWnd>(s, kKindPrevTradesVListWnd)); }, 15000));
    log->SendMessage(WM_TRADE_LIST_ACTION, 2, 0);
    CTradeWindow* tw = ShownTradeWindow(2);
    ASSERT_NE(tw, nullptr);
    tw->SetFieldText(CTradeWindow::kTradeNumber, std::to_string(number));
    tw->OnDefaultAction();
    EXPECT_EQ(tw->LabelText(5), "Retrieving...");
    ASSERT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }, 15000))
        << tw->LabelText(5) << "\n" << sim.Log();
    EXPECT_EQ(tw->FieldText(CTradeWindow::kInstrument), "FUTCUR");
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
