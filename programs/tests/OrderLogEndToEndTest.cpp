// The order log end to end: orders the dealer's user entered on another
// workstation while the terminal was logged off are in the log once the
// logon's message download is over, newest first, exactly the host's open
// orders; the host's confirmations then change and hide rows as they come;
// the popup's cancellation opens the order window on the selected order,
// Down in the log hands it the next, and the cancellation reaches the host.
// A spread order sent from the multi-leg window shows as its spread row; a
// stop-loss order shows its trigger price until a trade reaches it, then the
// price it trades at from then on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/COTInitiator.h"
#include "common/OrderRecords.h"
#include "common/WindowKinds.h"
#include "orderbook/COutstandingVListWnd.h"
#include "orderentry/COrderEntryDefault.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CommCtrls.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "spread/CMultiLegOrderWindow.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "ui/CGEdit.h"

namespace {

using namespace logone2e;

template <size_t N>
void SetText(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

constexpr UINT kCommandOrderEntryDefaults = 32809;

std::string Number(double n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", n);
    return text;
}

class OrderLogEndToEnd : public LogonEndToEnd {
protected:
    // The master files uploaded; then (before the logon) the command given.
    void Upload() {
        const auto lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        for (const hostmaster::ContractLine& l : lines)
            if (&l != contract && l.fields.size() > 6 && l.text.find("|FUTCUR|USDINR|") != std::string::npos) {
                CUtility::ExchTimeToDateTimeText(std::atoi(l.fields[6].c_str()), text, nullptr);
                nextExpiry = text;
                break;
            }
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
    }
    // The demo dealer logged on, the download over and the log loaded.
    void LogOn() {
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        ASSERT_TRUE(PumpUntil([&] { return (log = FindView<COutstandingVListWnd>(s, kKindOutstandingVListWnd)); },
                              15000));
        ASSERT_TRUE(PumpUntil([&] { return log->IsLoaded(); }, 15000)) << BoxTexts();
    }
    void Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        ASSERT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
    }
    // The host's open orders of the dealer: number -> the dump's fields.
    std::map<std::string, std::map<std::string, std::string>> OpenOrders() {
        const std::string file = sim.Folder() + "/log-book.txt";
        std::map<std::string, std::map<std::string, std::string>> orders;
        if (sim.Command("book dump " + file).substr(0, 2) != "ok") return orders;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("order ", 0) != 0) continue;
            auto fields = hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1));
            if (fields["state"] == "open" && fields["user"] == "1001") orders[line.substr(6, line.find(' ', 6) - 6)] = fields;
        }
        return orders;
    }
    // The rows as the list's cells give them, after a paint has dropped the
    // rows of orders that left the book.
    std::vector<std::vector<std::string>> Rows() {
        log->List()->Invalidate();
        log->List()->UpdateWindow();
        testsupport::PumpPending();
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < log->List()->GetItemCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < COutstandingVListWnd::kColumns; ++c) cells.push_back(log->CellText(r, c));
            if (!cells[6].empty()) rows.push_back(cells);
        }
        return rows;
    }
    static std::string OrderNo(const std::vector<std::string>& row) { return Number(std::atof(row[6].c_str())); }
    std::vector<std::string> Numbers() {
        std::vector<std::string> out;
        for (const auto& r : Rows()) out.push_back(OrderNo(r));
        return out;
    }
    // Waits until the rows' order numbers are those asked, top down.
    bool RowsAre(const std::vector<std::string>& want) {
        return PumpUntil([&] { return Numbers() == want; }, 15000);
    }
    // The open orders, newest (the highest number) first.
    std::vector<std::string> NewestFirst() {
        std::vector<std::string> out;
        for (const auto& [number, fields] : OpenOrders()) out.push_back(number);
        std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
            return std::atof(a.c_str()) > std::atof(b.c_str());
        });
        return out;
    }
    // The row of an order number, empty when none shows.
    std::vector<std::string> RowOf(const std::string& number) {
        for (const auto& r : Rows())
            if (OrderNo(r) == number) return r;
        return {};
    }
    // The one open order of the host that was not open before.
    std::string NewOrder(const std::map<std::string, std::map<std::string, std::string>>& before) {
        std::string found;
        PumpUntil(
            [&] {
                for (const auto& [number, fields] : OpenOrders())
                    if (!before.count(number)) found = number;
                return !found.empty();
            },
            15000);
        return found;
    }
    // Rests one order of the dealer's at the host through the order object;
    // a stop-loss order (book 3) with its trigger price.
    void Rest(int side, const char* quantity, const std::string& price, int16_t book = 1,
              const std::string& trigger = "") {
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
        SetText(o.account, "ACC1");
        SetText(o.disclosed_quantity, "DISCLOSED");
        SetText(o.min_fill_quantity, "MF QTY");
        SetText(o.participant, "DEM01");
        o.price_kind = 'L';
        o.side = static_cast<int16_t>(side);
        o.book_type = book;
        if (!trigger.empty()) SetText(o.trigger_price, trigger);
        o.pro_client = 2;
        o.validity = 1;
        o.open_close = 'O';
        COrderFO order;
        ASSERT_EQ(order.Validate(o), 1) << "error " << order.ErrorMessage() << " field " << order.ErrorField();
        ASSERT_EQ(order.SendOrder(), 1);
    }
    void Save(const char* name) {
        CWnd* frame = CWnd::FromHandle(::GetParent(log->GetSafeHwnd()));
        frame->UpdateWindow();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    void Select(int row) {
        log->List()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        testsupport::PumpPending();
    }

    // The PRO PAN the multi-leg window sends, saved in the order-entry defaults.
    void SaveProPan() {
        testsupport::ModalScript script;
        script.Add([&] {
            HWND dialog = ::FindWindow(nullptr, "Order Entry Default");
            if (!dialog) return false;
            ::SetWindowText(::GetDlgItem(dialog, COrderEntryDefault::kProPan), "ABCDE1234F");
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COrderEntryDefault::kSave, BN_CLICKED), 0);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        script.Start();
        AfxGetApp()->OnCmdMsg(kCommandOrderEntryDefaults, CN_COMMAND, nullptr, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 15000)) << BoxTexts();
    }
    void TypeInto(CMultiLegOrderWindow* window, int control, const std::string& text) {
        window->GetCtrl(control)->SetFocus();
        if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(control))) e->SetSel(0, -1);
        for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        testsupport::PumpPending();
    }
    // A buy spread of the near and next futures, one lot at a price
    // difference of 0.0250, typed into the multi-leg window and sent with
    // the confirm key; the order type the window showed.
    std::string SendSpread() {
        OT_INIT_INFO r{};
        r.side = 1;
        r.requestKind = 7;
        r.source = 7;
        r.market = 1;
        std::strcpy(r.bookType, "RL");
        std::strcpy(r.instrument, "FUTCUR");
        std::strcpy(r.symbol, "USDINR");
        std::strncpy(r.expiry, expiry.c_str(), sizeof r.expiry - 1);
        std::strcpy(r.quantity, "ORD QTY");
        std::strcpy(r.price, "000.0000000");
        r.proClient = 1;
        r.multiLegSide = 4;
        std::strcpy(r.instrument2, "FUTCUR");
        std::strcpy(r.symbol2, "USDINR");
        std::strncpy(r.expiry2, nextExpiry.c_str(), sizeof r.expiry2 - 1);
        COTInitiator::GetInstance()->OpenOTWindow(&r);
        CMultiLegOrderWindow* window = nullptr;
        if (!PumpUntil(
                [&] {
                    window = FindView<CMultiLegOrderWindow>(t.Session(), kKindMultiLegOrderWindow);
                    return window && ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
                },
                15000))
            return "no window";
        testsupport::PumpPending();
        const std::string type = window->ControlText(ML_ORDER_TYPE);
        TypeInto(window, FLD_QUANTITY, "1");
        TypeInto(window, FLD_PRICE_INT, "0.0250");
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        platform::display::InjectKeyPress(VK_RETURN, 1);
        testsupport::PumpPending();
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            window->SetFocus();
            platform::display::InjectKeyPress(VK_CONTROL, 1);
            testsupport::PumpPending();
        }
        if (!PumpUntil([&] { return window->GetEntryState() == COrderWindow::kComplete; }, 15000))
            return "not sent: " + window->LabelText(0) + " | " + window->LabelText(1) + " | " + window->LabelText(2);
        window->SetFocus();
        platform::display::InjectKeyPress(VK_ESCAPE);
        testsupport::PumpPending();
        return type;
    }

    int32_t token = 0;
    std::string expiry, nextExpiry;
    COutstandingVListWnd* log = nullptr;
};

TEST_F(OrderLogEndToEnd, OrdersEnteredWhileLoggedOffAndTheirConfirmationsShowInTheCells) {
    ASSERT_NO_FATAL_FAILURE(Upload());
    // Another workstation of the dealer's: 80 confirmations while this
    // terminal is logged off.
    ASSERT_NO_FATAL_FAILURE(Sim("burst 80 user=1001"));
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::vector<std::string> open = NewestFirst();
    ASSERT_FALSE(open.empty());
    EXPECT_TRUE(RowsAre(open)) << "open " << open.size() << ", shown " << Numbers().size();
    auto orders = OpenOrders();
    for (const auto& row : Rows()) {
        auto& o = orders[OrderNo(row)];
        EXPECT_EQ(row[8], o["quantity"]) << OrderNo(row);
        EXPECT_EQ(row[7], o["side"] == "buy" ? "B" : "S") << OrderNo(row);
    }

    // Entered and modified elsewhere now (2073, 2074): on top, 200 lots.
    ASSERT_NO_FATAL_FAILURE(Sim("burst 2 user=1001"));
    std::vector<std::string> now = NewestFirst();
    ASSERT_EQ(now.size(), open.size() + 1);
    const std::string entered = now[0];
    ASSERT_TRUE(RowsAre(now)) << BoxTexts();
    EXPECT_TRUE(PumpUntil([&] { return Rows()[0][8] == "200"; }, 15000)) << Rows()[0][8];
    EXPECT_EQ(Rows()[0][1], "USDINR");
    EXPECT_EQ(Rows()[0][0], "FUTCUR");

    // A partial fill (2222) shows the quantity that remains, a full one
    // takes the row away.
    ASSERT_NO_FATAL_FAILURE(Sim("fill " + entered + " 50"));
    EXPECT_TRUE(PumpUntil([&] { return Rows()[0][8] == "150"; }, 15000)) << Rows()[0][8];
    ASSERT_NO_FATAL_FAILURE(Sim("fill " + entered + " 150"));
    EXPECT_TRUE(RowsAre(open));

    // Entered (2073) and cancelled (2075).
    ASSERT_NO_FATAL_FAILURE(Sim("burst 1 user=1001"));
    now = NewestFirst();
    ASSERT_TRUE(RowsAre(now));
    ASSERT_NO_FATAL_FAILURE(Sim("cancel " + now[0]));
    EXPECT_TRUE(RowsAre(open));

    // The dealer's own orders at many prices, both sides: every row as the
    // host holds it, sorted by price, the top and, after End, the bottom.
    std::map<std::string, std::string> priceOf;  // "82.0100" -> side letter
    for (int i = 0; i < 30; ++i) {
        char buy[16], sell[16];
        std::snprintf(buy, sizeof buy, "%.4f", 82.0 + 0.01 * i);
        std::snprintf(sell, sizeof sell, "%.4f", 84.0 + 0.01 * i);
        ASSERT_NO_FATAL_FAILURE(Rest(1, "2", buy));
        ASSERT_NO_FATAL_FAILURE(Rest(2, "3", sell));
        priceOf[buy] = "B";
        priceOf[sell] = "S";
    }
    ASSERT_TRUE(PumpUntil([&] { return Numbers().size() == open.size() + 60; }, 60000))
        << Numbers().size() << "\nboxes: " << BoxTexts();
    EXPECT_TRUE(RowsAre(NewestFirst()));
    log->SortByColumn(9);
    const std::vector<std::vector<std::string>> sorted = Rows();
    orders = OpenOrders();
    ASSERT_EQ(sorted.size(), orders.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        const auto& row = sorted[i];
        auto& o = orders[OrderNo(row)];
        EXPECT_EQ(row[7], o["side"] == "buy" ? "B" : "S") << i;
        EXPECT_EQ(row[8], o["quantity"]) << i;
        EXPECT_EQ(row[3], expiry) << i;
        // The dealer's client orders and the other workstation's own ones.
        if (priceOf.count(row[9])) {
            EXPECT_EQ(priceOf[row[9]], row[7]) << row[9];
            EXPECT_EQ(row[10], "CLI") << i;
            EXPECT_EQ(row[11], "ACC1") << i;
        } else {
            EXPECT_EQ(row[10], "PRO") << i;
        }
        if (i > 0) {
            EXPECT_LE(std::atof(sorted[i - 1][9].c_str()), std::atof(row[9].c_str())) << i;
        }
    }
    // The pictures show the order's columns from the order number on.
    log->List()->SendMessage(LVM_SCROLL, 320, 0);
    ASSERT_NO_FATAL_FAILURE(Save("order_log.png"));
    log->List()->SetFocus();
    platform::display::InjectKeyPress(VK_END);
    testsupport::PumpPending();
    EXPECT_EQ(log->List()->GetNextItem(-1, LVNI_SELECTED), static_cast<int>(sorted.size()) - 1);
    ASSERT_NO_FATAL_FAILURE(Save("order_log_end.png"));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
    // The message server's thread still formats the sixty confirmations for
    // the message area; the teardown's sign-off waits for it to finish.
    PumpUntil([] { return false; }, 3000);
}

TEST_F(OrderLogEndToEnd, ThePopupsCancellationOpensTheOrderWindowAndDownFeedsItTheNextOrder) {
    constexpr int16_t kCancellation = 4;
    ASSERT_NO_FATAL_FAILURE(Upload());
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Sim("burst 1 user=1001"));
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::vector<std::string> open = NewestFirst();
    ASSERT_EQ(open.size(), 3u);
    ASSERT_TRUE(RowsAre(open));

    Select(0);
    log->SendMessage(WM_COMMAND, COutstandingVListWnd::kCmdCancel, 0);
    COrderWindow* window = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            window = FindView<COrderWindow>(t.Session(), kKindOrderWindow);
            return window && window->GetRequest() && window->GetRequest()->requestKind == kCancellation &&
                   ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), open[0]);

    // Down in the log: the next order goes into the window (1297), the focus
    // back in the log.
    log->List()->SetFocus();
    platform::display::InjectKeyPress(VK_DOWN);
    testsupport::PumpPending();
    EXPECT_EQ(log->List()->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), open[1]);

    // Keypad Enter in the log loads it, again asks for the confirm key, the
    // right-hand Ctrl sends the cancellation (2070) of that order.
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return window->FieldShown(FLD_QUANTITY) && window->FieldText(FLD_SYMBOL) != ""; },
                          15000))
        << window->LabelText(0) << " | " << window->LabelText(1) << "; boxes " << BoxTexts();
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), open[1]);
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return window->GetEntryState() == COrderWindow::kWaitingConfirm; }, 15000))
        << window->LabelText(0) << " | " << window->LabelText(1) << "; boxes " << BoxTexts();
    platform::display::InjectKeyPress(VK_CONTROL, 1);
    testsupport::PumpPending();
    std::string request;
    EXPECT_TRUE(PumpUntil(
        [&] {
            request = sim.Command("last-request 2070");
            return hosttest::AnswerFields(request)["order_number"] == open[1];
        },
        15000))
        << request << "\nhostsim log:\n" << sim.Log();
    // The host's cancellation takes the row away.
    EXPECT_TRUE(RowsAre({open[0], open[2]}));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// "JAN27" of "27JAN2027": the month and year a spread row's expiry shows for each leg.
std::string MonthYear(const std::string& date) { return date.substr(2, 3) + date.substr(7, 2); }

TEST_F(OrderLogEndToEnd, ASpreadEntryAndAStopLossTriggerShowInTheCells) {
    ASSERT_NO_FATAL_FAILURE(Upload());
    ASSERT_FALSE(nextExpiry.empty());
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_NO_FATAL_FAILURE(SaveProPan());
    ASSERT_TRUE(Rows().empty());

    // The spread's confirmation (2124) adds its row: both legs' symbols and
    // expiries, the price difference as sent, the member's own account of a
    // PRO order.
    const std::string type = SendSpread();
    ASSERT_TRUE(type == "BSP" || type == "SSP") << type << "; boxes " << BoxTexts() << "\n" << sim.Log();
    const std::string spread = NewOrder({});
    ASSERT_FALSE(spread.empty()) << sim.Log();
    std::vector<std::string> row;
    ASSERT_TRUE(PumpUntil([&] { return !(row = RowOf(spread)).empty(); }, 15000)) << BoxTexts();
    const std::vector<std::string> wantSpread = {
        "FUTCUR", "USDINR", "USDINR", MonthYear(expiry) + MonthYear(nextExpiry), "", "", row[6], type, "1", "0.0250",
        "PRO", "DEM01"};
    EXPECT_EQ(row, wantSpread);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{spread}));

    // A buy stop-loss at 83.5000, limit 83.6000: its row shows the trigger.
    const auto beforeStop = OpenOrders();
    ASSERT_NO_FATAL_FAILURE(Rest(1, "5", "83.6000", 3, "83.5000"));
    const std::string stop = NewOrder(beforeStop);
    ASSERT_FALSE(stop.empty()) << BoxTexts() << "\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return !(row = RowOf(stop)).empty(); }, 15000)) << BoxTexts();
    EXPECT_EQ(row[9], "83.5000");
    EXPECT_EQ(row[7], "B");
    EXPECT_EQ(row[8], "5");
    EXPECT_TRUE(RowsAre({stop, spread}));

    // Another member's orders trade at the trigger: the host's trigger notice
    // (2212) gives the row the limit price, the order stays in the log.
    ASSERT_NO_FATAL_FAILURE(Sim("quote " + std::to_string(token) + " sell 10 83.5"));
    ASSERT_NO_FATAL_FAILURE(Sim("quote " + std::to_string(token) + " buy 10 83.5"));
    EXPECT_TRUE(PumpUntil([&] { return RowOf(stop).size() > 9 && RowOf(stop)[9] == "83.6000"; }, 15000))
        << (RowOf(stop).empty() ? "no row" : RowOf(stop)[9]) << "\nlast " << OpenOrders()[stop]["last"];
    EXPECT_EQ(OpenOrders()[stop]["last"], "2212");
    row = RowOf(stop);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row[8], "5");
    EXPECT_TRUE(RowsAre({stop, spread}));

    // Now a regular lot order: a sell at its price fills two of the five.
    ASSERT_NO_FATAL_FAILURE(Sim("quote " + std::to_string(token) + " sell 2 83.6"));
    EXPECT_TRUE(PumpUntil([&] { return RowOf(stop).size() > 8 && RowOf(stop)[8] == "3"; }, 15000));
    EXPECT_EQ(RowOf(stop)[9], "83.6000");
    EXPECT_EQ(sim.Command("faults"), "ok 0");
    // The message area's formatting of the last confirmations ends before the sign-off.
    PumpUntil([] { return false; }, 1000);
}

}  // namespace
