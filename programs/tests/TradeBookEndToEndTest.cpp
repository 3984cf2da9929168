// The trade book end to end: the demo dealer's orders fill at the host
// simulator while he is logged off; at logon the fills come with the
// download and the trade log holds exactly the dealer's fills of the host's
// book, newest on top; later fills arrive on top. The log's popup opens the
// trade window in cancellation for the selected row: keypad Enter shows the
// trade, keypad Enter and the right-hand Ctrl send it as 5440, the host's
// answer shows, and the host's approval (2282) drops the row. Shift+F5 opens
// the window in modification: a smaller quantity is validated and sent as
// 5445, the host's approval (2287) gives the row the new quantity, and a click
// on a trade of the previous-trades inquiry keeps the window in modification
// with that trade. A log of every kind of trade (both sides, the member's own
// and clients' accounts, futures, options and spread legs) is saved at its
// top and after End.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "LogonEndToEnd.h"
#include "HostMasterFiles.h"
#include "common/CommandIds.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderFO.h"
#include "runtime/CUtility.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CommCtrls.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"
#include "trades/CPrevTradesVListWnd.h"
#include "trades/CPreviousTradesInq.h"
#include "trades/CTradeWindow.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

namespace {

using namespace logone2e;

// One side of a fill as the host's book dump writes it.
struct HostFill {
    std::string number, order, side, state, account;
    int32_t quantity = 0, quantityNow = 0, price = 0, user = 0, token = 0;
};

class TradeBookEndToEnd : public LogonEndToEnd {
protected:
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        expiry = DateText(std::atoi(contract->fields[6].c_str()));
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              60000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 60000));
    }
    static std::string DateText(int32_t exchTime) {
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(exchTime, text, nullptr);
        return text;
    }
    // A host command that must answer "ok".
    void Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        ASSERT_EQ(answer.rfind("ok", 0), 0u) << command << ": " << answer << "\n" << sim.Log();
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
    // Every fill side of the host's book.
    std::vector<HostFill> HostFills() {
        const std::string file = sim.Folder() + "/trade-book.txt";
        std::vector<HostFill> out;
        if (sim.Command("book dump " + file).rfind("ok", 0) != 0) return out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, word;
            words >> kind;
            if (kind != "fill") continue;
            HostFill f;
            words >> f.number;
            std::map<std::string, std::string> v;
            while (words >> word)
                if (const size_t eq = word.find('='); eq != std::string::npos) v[word.substr(0, eq)] = word.substr(eq + 1);
            f.order = v["order"];
            f.side = v["side"] == "buy" ? "B" : "S";
            f.state = v["state"];
            f.account = v["account"];
            f.quantity = std::atoi(v["quantity"].c_str());
            f.quantityNow = std::atoi(v["quantity_now"].c_str());
            f.price = std::atoi(v["price"].c_str());
            f.user = std::atoi(v["user"].c_str());
            f.token = std::atoi(v["token"].c_str());
            out.push_back(f);
        }
        return out;
    }
    // The fills the dealer's trade log holds: his, not cancelled.
    std::vector<HostFill> DealersFills() {
        std::vector<HostFill> out;
        for (const HostFill& f : HostFills())
            if (f.user == 1001 && f.state != "cancelled") out.push_back(f);
        return out;
    }
    static std::string Key(const std::string& number, const std::string& side) { return number + side; }
    // The cells a row of the fill shows, column by column.
    std::vector<std::string> ExpectedCells(const HostFill& f, bool spread) const {
        const hostmaster::ContractLine* c = nullptr;
        for (const hostmaster::ContractLine& l : lines)
            if (!l.fields.empty() && std::atoi(l.fields[0].c_str()) == f.token) c = &l;
        if (!c) return {"no contract " + std::to_string(f.token)};
        std::string date = DateText(std::atoi(c->fields[6].c_str()));
        date.erase(std::remove(date.begin(), date.end(), ' '), date.end());
        char price[32], strike[32] = "";
        std::snprintf(price, sizeof price, "%.4f", f.price / CUtility::kCdPriceScale);
        const bool option = c->fields[8] != "XX";
        if (option) std::snprintf(strike, sizeof strike, "%.4f", std::atof(c->fields[7].c_str()) / CUtility::kCdPriceScale);
        return {c->fields[2],
                c->fields[3],
                date,
                strike,
                option ? c->fields[8] : "",
                f.order,
                f.number,
                f.side,
                std::to_string(f.quantityNow),
                price,
                "(time)",
                f.account == "DEM01" ? "PRO" : "CLI",
                f.account,
                spread ? "SPD" : "RL"};
    }
    static std::vector<std::string> Cells(CPrevTradesVListWnd* log, int index) {
        std::vector<std::string> cells;
        for (int c = 0; c < CPrevTradesVListWnd::kColumnCount; ++c) {
            std::string text;
            log->GetCellText(index, c, text);
            if (c == 5) text.erase(0, text.find_first_not_of(' '));  // the order number is right-aligned in 16
            if (c == 10) text = "(time)";
            cells.push_back(text);
        }
        return cells;
    }
    // Every row of the log against the host's fill of its trade number and
    // side: each of the dealer's fills once, newest first.
    void ExpectTheLogHolds(CPrevTradesVListWnd* log, const std::vector<HostFill>& fills,
                           const std::set<std::string>& spreadFills = {}) {
        std::map<std::string, const HostFill*> byKey;
        for (const HostFill& f : fills) byKey[Key(f.number, f.side)] = &f;
        const auto& rows = log->ShownRows();
        ASSERT_EQ(rows.size(), fills.size());
        std::set<std::string> seen;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(rows[i - 1]->TradeTime, rows[i]->TradeTime) << "row " << i;
            }
            const std::string key = Key(rows[i]->TradeNo, rows[i]->BuySell);
            ASSERT_TRUE(byKey.count(key)) << "row " << i << " trade " << key << " is not the dealer's";
            EXPECT_TRUE(seen.insert(key).second) << "trade " << key << " twice";
            EXPECT_EQ(Cells(log, static_cast<int>(i)), ExpectedCells(*byKey[key], spreadFills.count(key) != 0))
                << "row " << i;
        }
    }
    CPrevTradesVListWnd* TradeLog() {
        CPrevTradesVListWnd* log = nullptr;
        PumpUntil([&] { return (log = FindView<CPrevTradesVListWnd>(t.Session(), kKindPrevTradesVListWnd)); },
                  15000);
        return log;
    }
    // The trade window once it shows the request of the kind for the trade
    // (0: any): the window may still show an earlier request when it is
    // asked again.
    CTradeWindow* ShownTradeWindow(int kind, int32_t trade) {
        CTradeWindow* w = nullptr;
        const bool shown = PumpUntil(
            [&] {
                w = FindView<CTradeWindow>(t.Session(), kKindTradeWindow);
                return w && w->GetRequest() && w->GetRequest()->requestKind == kind &&
                       (trade == 0 || (w->GetRequest()->tradeNumber == trade &&
                                       w->FieldText(CTradeWindow::kTradeNumber) == std::to_string(trade))) &&
                       ::IsWindowVisible(::GetParent(w->GetSafeHwnd()));
            },
            30000);
        testsupport::PumpPending();
        return shown ? w : nullptr;
    }
    // The trade window's frame active and the focus in the window, as after
    // the dealer's click on it (the window may hand the focus to the log
    // when it opens).
    bool FocusIn(CTradeWindow* w) {
        auto inside = [w] {
            HWND focus = ::GetFocus();
            return focus == w->GetSafeHwnd() || ::IsChild(w->GetSafeHwnd(), focus);
        };
        return PumpUntil(
            [&] {
                if (inside()) return true;
                if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(w->GetSafeHwnd()))))
                    frame->MDIActivate();
                w->SetFocus();
                return false;
            },
            10000);
    }
    // A key as the dealer presses it in the trade window (extended: the
    // keypad Enter, the right-hand Ctrl), and what it brings.
    void Press(CTradeWindow* w, UINT vk, int extended) {
        ASSERT_TRUE(FocusIn(w));
        platform::display::InjectKeyPress(vk, extended);
        testsupport::PumpPending();
    }
    // The trade's details: a trade named by another window shows at once;
    // a typed trade number shows with the keypad Enter.
    void ShowDetails(CTradeWindow* w) {
        const std::string number = w->FieldText(CTradeWindow::kTradeNumber);
        if (!w->GetDetailsShown()) {
            ASSERT_NO_FATAL_FAILURE(Press(w, VK_RETURN, 1));
        }
        ASSERT_TRUE(PumpUntil([&] { return w->GetDetailsShown() == 1; }, 30000))
            << w->LabelText(5) << " (trade number [" << number << "], then [" << w->FieldText(CTradeWindow::kTradeNumber)
            << "])";
        EXPECT_NE(w->GetMode(), CTradeWindow::kConfirming);
    }
    void Save(CWnd* view, const char* name) {
        CWnd* frame = CWnd::FromHandle(::GetParent(view->GetSafeHwnd()));
        frame->UpdateWindow();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    std::string RequestAfter(const std::string& code, const std::string& fill) {
        std::string request;
        PumpUntil(
            [&] {
                request = sim.Command("last-request " + code);
                return Value(request, "fill_number") == fill;
            },
            30000);
        return request;
    }
    static std::string Value(const std::string& answer, const std::string& name) {
        const std::string key = " " + name + "=";
        const size_t at = answer.find(key);
        if (at == std::string::npos) return "";
        size_t from = at + key.size();
        const size_t to = answer.find(' ', from);
        return answer.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    std::vector<hostmaster::ContractLine> lines;
    int32_t token = 0;
    std::string expiry;
};

TEST_F(TradeBookEndToEnd, TradesAreCancelledAndModifiedFromTheLog) {
    // Orders of the dealer entered at another workstation fill while he is
    // logged off: the fills come with the logon's download.
    ASSERT_NO_FATAL_FAILURE(Sim("burst 200 user=1001"));
    const std::vector<HostFill> offline = DealersFills();
    ASSERT_GE(offline.size(), 60u);
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CPrevTradesVListWnd* log = TradeLog();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return log->ShownRows().size() == offline.size(); }, 60000))
        << "rows " << log->ShownRows().size() << " of " << offline.size() << "\n" << sim.Log();
    ASSERT_NO_FATAL_FAILURE(ExpectTheLogHolds(log, offline));

    // New fills arrive on top.
    ASSERT_NO_FATAL_FAILURE(Sim("burst 6 user=1001"));
    std::vector<HostFill> now = DealersFills();
    ASSERT_EQ(now.size(), offline.size() + 2);
    ASSERT_TRUE(PumpUntil([&] { return log->ShownRows().size() == now.size(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(ExpectTheLogHolds(log, now));
    const std::set<std::string> newest{Key(now[now.size() - 1].number, now[now.size() - 1].side),
                                       Key(now[now.size() - 2].number, now[now.size() - 2].side)};
    EXPECT_EQ((std::set<std::string>{Key(log->ShownRows()[0]->TradeNo, log->ShownRows()[0]->BuySell),
                                     Key(log->ShownRows()[1]->TradeNo, log->ShownRows()[1]->BuySell)}),
              newest);
    Save(log, "trade_log_e2e.png");
    // Loaded again from the user database, the live fills among them, every
    // row still holds its fill (its trade type too).
    log->SendMessage(WM_LIST_RELOAD, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return log->ShownRows().size() == now.size(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(ExpectTheLogHolds(log, now));

    // Cancellation from the popup, for the selected row.
    log->SelectRow(0);
    const auto& rows = log->ShownRows();
    const int32_t cancelled = std::atoi(rows[0]->TradeNo.c_str());
    const std::string cancelledSide = rows[0]->BuySell;
    const std::string cancelledQuantity = rows[0]->Quantity;
    log->SendMessage(WM_COMMAND, CPrevTradesVListWnd::kCmdCancel, 0);
    CTradeWindow* tw = ShownTradeWindow(2, cancelled);
    ASSERT_NE(tw, nullptr) << BoxTexts();
    ASSERT_NO_FATAL_FAILURE(ShowDetails(tw));
    EXPECT_EQ(tw->FieldText(CTradeWindow::kQuantity), cancelledQuantity);
    Press(tw, VK_RETURN, 1);  // keypad Enter with the details shown: waiting for the confirm key
    ASSERT_EQ(tw->GetMode(), CTradeWindow::kConfirming) << tw->LabelText(4) << " | " << tw->LabelText(5);
    Press(tw, VK_CONTROL, 0);  // the left-hand Ctrl does not confirm
    EXPECT_EQ(tw->GetMode(), CTradeWindow::kConfirming);
    Press(tw, VK_CONTROL, 1);  // the right-hand Ctrl sends it
    std::string request = RequestAfter("5440", std::to_string(cancelled));
    ASSERT_EQ(Value(request, "fill_number"), std::to_string(cancelled)) << request;
    {
        // The request names the trade as the host booked it.
        const HostFill* f = nullptr;
        for (const HostFill& x : now)
            if (Key(x.number, x.side) == Key(std::to_string(cancelled), cancelledSide)) f = &x;
        ASSERT_NE(f, nullptr);
        const hostmaster::ContractLine* c = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        EXPECT_EQ(Value(request, "instrument"), "FUTCUR") << request;
        EXPECT_EQ(Value(request, "symbol"), "USDINR");
        EXPECT_EQ(Value(request, "expiry"), c->fields[6]);
        EXPECT_EQ(Value(request, "quantity"), cancelledQuantity);
        EXPECT_EQ(Value(request, "quantity"), std::to_string(f->quantityNow));
        EXPECT_EQ(Value(request, "price"), std::to_string(f->price));
        EXPECT_EQ(Value(request, f->side == "B" ? "buy_account" : "sell_account"), f->account);
    }
    ASSERT_TRUE(PumpUntil([&] { return !tw->GetLastReplyText().empty(); }, 30000));
    ASSERT_NO_FATAL_FAILURE(Sim("trade-cancel " + std::to_string(cancelled) + " approve"));
    PRVTRDDISPLAY* row = nullptr;
    const TRADE_KEY key = MakeTradeKey(cancelled, cancelledSide == "B" ? 1 : 2);
    ASSERT_TRUE(PumpUntil([&] { return log->Model().FindRow(key, &row) && row->Cancelled == 1; }, 30000));
    std::string text;
    log->GetCellText(0, 6, text);  // the next paint drops it
    EXPECT_NE(text, std::to_string(cancelled));
    EXPECT_EQ(log->ShownRows().size(), now.size() - 1);
    tw->OnEscape();

    // Modification of the log's selected trade, for trades of the dealer's
    // orders filled at the host: a client's account without a PAN in the
    // client master is refused; the member's own account goes to the host.
    auto fillOne = [&](const char* account, const char* price) -> int {
        const double before = RestingOrder();
        Rest(1, "5", price, account);
        double order = 0;
        EXPECT_TRUE(PumpUntil([&] { return (order = RestingOrder()) != 0 && order != before; }, 30000));
        char fill[64];
        std::snprintf(fill, sizeof fill, "fill %.0f 5", order);
        EXPECT_EQ(sim.Command(fill).rfind("ok", 0), 0u);
        const std::string number = std::to_string(static_cast<long long>(order));
        int found = -1;
        PumpUntil(
            [&] {
                for (size_t i = 0; i < log->ShownRows().size(); ++i)
                    if (log->ShownRows()[i]->OrderNo.find(number) != std::string::npos) found = static_cast<int>(i);
                return found >= 0;
            },
            30000);
        return found;
    };
    auto modifyTo4 = [&](int pick, const char* account) {
        log->SelectRow(pick);
        const int32_t trade = std::atoi(log->ShownRows()[static_cast<size_t>(pick)]->TradeNo.c_str());
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(log->GetSafeHwnd()))))
            frame->MDIActivate();
        log->SetFocus();
        testsupport::PumpPending();
        // Shift+F5 as the dealer presses it: the thread sees Shift down
        // once its key message is taken, then F5 goes through the thread's
        // key translation, the frame's accelerators first.
        platform::display::InjectKey(VK_SHIFT, true, 0);
        PumpUntil([] { return ::GetKeyState(VK_SHIFT) < 0; }, 5000);
        MSG key{::GetFocus() ? ::GetFocus() : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&key)) {
            ::TranslateMessage(&key);
            ::DispatchMessage(&key);
        }
        platform::display::InjectKey(VK_SHIFT, false, 0);
        testsupport::PumpPending();
        tw = ShownTradeWindow(1, trade);
        if (!tw) return;
        ShowDetails(tw);
        EXPECT_EQ(tw->FieldText(CTradeWindow::kQuantity), "5");
        tw->SetFieldText(CTradeWindow::kQuantity, "4");
        if (account) tw->SetFieldText(CTradeWindow::kBuyAccount, account);
        Press(tw, VK_RETURN, 1);
        PumpUntil([&] { return tw->GetMode() != CTradeWindow::kValidating; }, 30000);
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
    Press(tw, VK_CONTROL, 1);
    request = RequestAfter("5445", std::to_string(modified));
    ASSERT_EQ(Value(request, "fill_number"), std::to_string(modified)) << request;
    EXPECT_EQ(Value(request, "new_quantity"), "4");
    EXPECT_EQ(Value(request, "quantity"), "5");
    // The host's answer shows once it has come (the window's own texts until then).
    ASSERT_TRUE(PumpUntil([&] { return !tw->GetLastReplyText().empty() && tw->LabelText(4) == tw->GetLastReplyText(); },
                          30000))
        << "reply [" << tw->GetLastReplyText() << "] shown [" << tw->LabelText(4) << "]";
    ASSERT_NO_FATAL_FAILURE(Sim("trade-modify " + std::to_string(modified) + " approve qty=4"));
    const TRADE_KEY mkey = MakeTradeKey(modified, modifiedSide == "B" ? 1 : 2);
    ASSERT_TRUE(PumpUntil([&] { return log->Model().FindRow(mkey, &row) && row->Quantity == "4"; }, 30000));

    // A trade picked in the previous-trades inquiry while the window is in
    // modification: the window stays in modification, with that trade.
    t.Frame()->SendMessage(WM_COMMAND, ID_PREVIOUS_TRADES, 0);
    CPreviousTradesInq* inquiry = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (inquiry = FindView<CPreviousTradesInq>(t.Session(), kKindPreviousTradesInq)); },
                          15000));
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil(
        [&] {
            if (inquiry->InResultMode()) return inquiry->Rows().TradeNumber(1) != 0;
            inquiry->SetCtrlText(CComInquiryWnd::kInstrument, "FUTCUR");
            inquiry->OnArrowKey(CComInquiryWnd::kInstrument);
            inquiry->SetCtrlText(CComInquiryWnd::kSymbol, "USDINR");
            inquiry->SetCtrlText(CComInquiryWnd::kExpiry, expiry);
            inquiry->OnDefaultAction();
            testsupport::PumpPending();
            return inquiry->InResultMode() && inquiry->Rows().TradeNumber(1) != 0;
        },
        30000))
        << inquiry->GetStatusText();
    const int32_t picked = inquiry->Rows().TradeNumber(1);
    CTRL_NOTIFY click{};
    click.hdr.idFrom = CPreviousTradesInq::kTradeGridId;
    click.hdr.code = CGridCtrl::kCodeLDown;
    click.value = 1;
    LRESULT result = 0;
    inquiry->OnNotify(CPreviousTradesInq::kTradeGridId, reinterpret_cast<LPARAM>(&click), &result);
    testsupport::PumpPending();
    ASSERT_EQ(ShownTradeWindow(1, picked), tw) << "the window shows trade " << tw->FieldText(CTradeWindow::kTradeNumber);
    const int16_t source = tw->GetRequest()->source;
    EXPECT_EQ(source, 16);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// Fills of every kind made while the dealer is logged off: both sides, the
// member's own account and clients', an option, a future and the legs of
// spread orders; the log holds each with its cells, at the top (the option's
// fills, the oldest: fills of one second keep their order) and after End (the
// spread legs).
TEST_F(TradeBookEndToEnd, EveryKindOfTradeShowsInTheLogAtTheTopAndAfterEnd) {
    const auto master = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
    std::vector<std::string> futures;
    for (const hostmaster::ContractLine& l : master)
        if (l.fields.size() > 8 && l.fields[2] == "FUTCUR" && l.fields[3] == "USDINR") futures.push_back(l.fields[0]);
    const hostmaster::ContractLine* option = hostmaster::FindContract(master, "OPTCUR", "USDINR");
    ASSERT_GE(futures.size(), 2u);
    ASSERT_NE(option, nullptr);
    ASSERT_NO_FATAL_FAILURE(Sim("burst 36 user=1001 token=" + option->fields[0] + " side=mix accounts=ACC1,DEM01"));
    ASSERT_NO_FATAL_FAILURE(Sim("burst 120 user=1001 token=" + futures[0] + " side=mix accounts=DEM01,ACC1,ACC2"));
    std::set<std::string> single;
    for (const HostFill& f : DealersFills()) single.insert(Key(f.number, f.side));
    ASSERT_NO_FATAL_FAILURE(
        Sim("burst 12 user=1001 token=" + futures[0] + " spread=" + futures[1] + " side=mix accounts=DEM01,ACC2"));
    const std::vector<HostFill> fills = DealersFills();
    std::set<std::string> spread;
    for (const HostFill& f : fills)
        if (!single.count(Key(f.number, f.side))) spread.insert(Key(f.number, f.side));
    ASSERT_EQ(fills.size(), 64u);
    ASSERT_EQ(spread.size(), 12u);

    ASSERT_NO_FATAL_FAILURE(LogOn());
    CPrevTradesVListWnd* log = TradeLog();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return log->ShownRows().size() == fills.size(); }, 60000))
        << "rows " << log->ShownRows().size() << " of " << fills.size() << "\n" << sim.Log();
    ASSERT_NO_FATAL_FAILURE(ExpectTheLogHolds(log, fills, spread));
    // Every kind is there.
    std::set<std::string> kinds;
    for (const PRVTRDDISPLAY* r : log->ShownRows())
        for (const std::string& k : {r->BuySell, r->ProCli, r->TradeType, r->Instrument}) kinds.insert(k);
    EXPECT_EQ(kinds, (std::set<std::string>{"B", "S", "PRO", "CLI", "RL", "SPD", "FUTCUR", "OPTCUR"}));

    CListCtrl* list = log->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTopIndex(), 0);
    ASSERT_GT(list->GetCountPerPage(), 0);
    ASSERT_LT(static_cast<size_t>(list->GetCountPerPage()), fills.size()) << "the log shows every row at once";
    Save(log, "trade_log.png");

    if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(log->GetSafeHwnd()))))
        frame->MDIActivate();
    list->SetFocus();
    testsupport::PumpPending();
    platform::display::InjectKeyPress(VK_END);
    testsupport::PumpPending();
    EXPECT_EQ(log->SelectedIndex(), static_cast<int>(fills.size()) - 1);
    EXPECT_GT(list->GetTopIndex(), 0);
    EXPECT_GE(static_cast<size_t>(list->GetTopIndex() + list->GetCountPerPage()), fills.size());
    // The rows shown after End, each by its cells.
    ASSERT_NO_FATAL_FAILURE(ExpectTheLogHolds(log, fills, spread));
    Save(log, "trade_log_end.png");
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
    ASSERT_NO_FATAL_FAILURE(Sim("burst 6 user=1001"));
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
    CTradeWindow* tw = ShownTradeWindow(2, 0);
    ASSERT_NE(tw, nullptr);
    tw->SetFieldText(CTradeWindow::kTradeNumber, std::to_string(number));
    // The keypad Enter, message by message: the host's answer may follow at once.
    ASSERT_TRUE(FocusIn(tw));
    platform::display::InjectKeyPress(VK_RETURN, 1);
    EXPECT_TRUE(testsupport::PumpOneByOneUntil(
        [&] { return tw->LabelText(5) == "Retrieving..." || tw->GetDetailsShown() == 1; }, 15000));
    EXPECT_EQ(tw->LabelText(5), "Retrieving...");
    ASSERT_TRUE(PumpUntil([&] { return tw->GetDetailsShown() == 1; }, 15000))
        << tw->LabelText(5) << "\n" << sim.Log();
    EXPECT_EQ(tw->FieldText(CTradeWindow::kInstrument), "FUTCUR");
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
