// The order and trade loop end to end: the demo dealer logs on through the
// logon view against the host simulator, enters, modifies and cancels orders
// through the order and trade host helper as the order object calls it, the
// host fills one; the link drops, a fill comes while it is down, the dealer
// logs on again and the download brings what followed the last stored message
// (that message again, and one trade twice). Every order
// keeps one current version, every fill is stored once, and so is every
// confirmation's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "HostTestSupport.h"
#include "OrderLoopTerminal.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "messages/CMessageWindow.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "test-support/Pump.h"

namespace {

using orderloop::Contract;
using orderloop::LimitOrder;
using orderloop::NumberText;
using orderloop::OrderRows;
using testsupport::PumpUntil;

int CountLines(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

class OrderLoopEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Running());
        const std::string failed = term.Start(sim.Port());
        ASSERT_EQ(failed, "");
        // The host's master files onto the log drive and into the terminal:
        // the contract the orders name.
        future = term.UploadMasterFiles();
        ASSERT_NE(future.token, 0) << term.Logon()->GetStatusText();
        term.ConfirmLogon();
        ASSERT_TRUE(term.WaitForLoggedOn(30000))
            << "boxes: " << orderloop::Terminal::BoxTexts() << "\nhostsim log:\n" << sim.Log();
    }
    void TearDown() override { EXPECT_TRUE(term.Close()) << orderloop::Terminal::BoxTexts(); }

    // The host's book: one field map per order line of its dump, by number.
    std::map<std::string, std::map<std::string, std::string>> Book() {
        const std::string file = sim.Folder() + "/book.txt";
        std::map<std::string, std::map<std::string, std::string>> orders;
        if (sim.Command("book dump " + file).substr(0, 2) != "ok") return orders;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("order ", 0) != 0) continue;
            auto fields = hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1));
            orders[line.substr(6, line.find(' ', 6) - 6)] = fields;
        }
        return orders;
    }
    // Sends an order as the order object does (its booked record beside it)
    // and waits until the host has it; a new order's number.
    double Send(const ORDER_INFO& order, const ORDER_INFO& booked) {
        const auto before = Book();
        const std::string last = before.empty() ? "" : before.rbegin()->second.at("last");
        EXPECT_EQ(term.Helper().BuildOrderRequest(order, &booked, nullptr), 1);
        double number = 0;
        const bool taken = PumpUntil(
            [&] {
                const auto now = Book();
                for (const auto& [n, fields] : now)
                    if (!before.count(n)) {
                        number = std::strtod(n.c_str(), nullptr);
                        return true;
                    }
                // A change: the order's last code moves.
                return order.operation != 5 && now.count(NumberText(booked.order_number)) &&
                       now.at(NumberText(booked.order_number)) != before.at(NumberText(booked.order_number));
            },
            15000);
        EXPECT_TRUE(taken) << "the host took no request; hostsim log:\n" << sim.Log();
        return number;
    }
    // The booked order from its current record, as the order window loads it
    // for a change.
    ORDER_INFO Booked(double number, int16_t operation) {
        // The order object on this terminal's session (the program's link
        // is made once per process).
        CAppOrderEntryLink link(term.Session(), nullptr);
        COrderFO order(&link);
        ORDER_INFO r{};
        SPREAD_ENTRY spread{};
        r.operation = operation;
        EXPECT_EQ(order.LoadForChange(NumberText(number).c_str(), &r, &spread), 0);
        return r;
    }
    // Waits until the order's current version has the status.
    bool CurrentIs(double number, int16_t status, int versions) {
        return PumpUntil(
            [&] {
                const OrderRows rows = term.Rows(number);
                const ldb_order_info* c = rows.Current();
                return c != nullptr && c->status == status && rows.rows.size() == size_t(versions);
            },
            15000);
    }
    std::string Describe(double number) {
        std::string s;
        for (const ldb_order_info& r : term.Rows(number).rows)
            s += "[status " + std::to_string(r.status) + " kind " + std::to_string(r.row_kind) + " " +
                 std::string(r.activity_code, strnlen(r.activity_code, 3)) + " remaining " +
                 std::to_string(r.quantity_remaining) + " fill " + std::to_string(r.fill_number) + "] ";
        return s;
    }
    // The link drops: the logon view comes back and the dealer logs on again.
    void DropAndLogOnAgain(const std::function<void()>& whileDown) {
        CAppSession& s = term.Session();
        ASSERT_EQ(sim.Command("fault drop").substr(0, 2), "ok");
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) == 0 && CAppSession::IsWindowShown(term.Logon()); },
                              30000))
            << "boxes: " << orderloop::Terminal::BoxTexts();
        whileDown();
        term.ConfirmLogon();
        ASSERT_TRUE(term.WaitForLoggedOn(30000))
            << "boxes: " << orderloop::Terminal::BoxTexts() << "\nhostsim log:\n" << sim.Log();
    }
    // The order half of the loop: A bought 100 at 82.5 and modified to 200, B
    // sold 50 at 84 and cancelled.
    void EnterModifyCancel(double* a, double* b) {
        const ORDER_INFO none{};
        *a = Send(LimitOrder(future, 1, "100", "82.5"), none);
        *b = Send(LimitOrder(future, 2, "50", "84"), none);
        ASSERT_NE(*a, 0);
        ASSERT_NE(*b, 0);
        ASSERT_TRUE(CurrentIs(*a, 1, 1)) << Describe(*a);
        ASSERT_TRUE(CurrentIs(*b, 1, 1)) << Describe(*b);
        ORDER_INFO modify = Booked(*a, 3);
        const ORDER_INFO bookedA = modify;
        orderloop::SetText(modify.quantity, "200");
        Send(modify, bookedA);
        ASSERT_TRUE(CurrentIs(*a, 2, 2)) << Describe(*a);
        const ORDER_INFO cancel = Booked(*b, 4);
        Send(cancel, cancel);
        ASSERT_TRUE(CurrentIs(*b, 5, 2)) << Describe(*b);
    }
    void ExpectBCancelled(double b) {
        const OrderRows rows = term.Rows(b);
        ASSERT_EQ(rows.rows.size(), 2u) << Describe(b);
        EXPECT_EQ(rows.CurrentCount(), 1);
        EXPECT_EQ(rows.rows[0].status, 1);
        EXPECT_EQ(rows.Current()->status, 5);
        EXPECT_STREQ(rows.Current()->activity_code, "OC");
    }
    std::string AllLines(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }
    void SaveMessageWindow() {
        CMessageWindow* messages = nullptr;
        for (int i = 0; i < 4 && !messages; ++i)
            messages = dynamic_cast<CMessageWindow*>(term.Session().GetRegisteredWindow(kKindMessageWindow, i));
        ASSERT_NE(messages, nullptr);
        EXPECT_FALSE(
            harness::TerminalHarness::SaveWindowPng(::GetParent(messages->GetSafeHwnd()), "message_window_orders.png")
                .empty());
    }

    hosttest::HostSim sim{"streams = 2\ndownload_inclusive = yes\n"};
    orderloop::Terminal term;
    Contract future;
};

// The whole loop: A is modified and filled 80 while connected, B cancelled;
// A is filled 120 while the link is down; the new logon keeps the day's
// orders and messages and its download starts at the last stored sequence:
// the host sends that message again, then the 120 trade twice.
TEST_F(OrderLoopEndToEnd, EveryOrderAndFillIsStoredOnceAcrossTheConnectionLoss) {
    double a = 0, b = 0;
    EnterModifyCancel(&a, &b);
    if (HasFatalFailure()) return;
    ASSERT_EQ(sim.Command("fill " + NumberText(a) + " 80").substr(0, 2), "ok");
    ASSERT_TRUE(CurrentIs(a, 3, 4)) << Describe(a);  // 1, 2, 3 and the trade
    // The fill's traded quantity reaches the market watch before the link
    // drops (the drop closes the window, and a post still queued to it).
    const auto& posts = term.Watch().posts;
    ASSERT_TRUE(PumpUntil([&] { return !posts.empty() && posts.back().bought == 80; }, 5000));

    DropAndLogOnAgain([&] {
        ASSERT_EQ(sim.Command("fault duplicate 2222").substr(0, 2), "ok");
        ASSERT_EQ(sim.Command("fill " + NumberText(a) + " 120").substr(0, 2), "ok");
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(sim.LogContains("download of stream 1 from ")) << sim.Log();  // not from 0
    EXPECT_TRUE(CurrentIs(a, 4, 6)) << Describe(a);

    const OrderRows rowsA = term.Rows(a);
    std::vector<int16_t> versions;
    for (const ldb_order_info& r : rowsA.rows)
        if (r.row_kind != 2) versions.push_back(r.status);
    EXPECT_EQ(versions, (std::vector<int16_t>{1, 2, 3, 4})) << Describe(a);
    ASSERT_GE(rowsA.rows.size(), 2u);
    EXPECT_STREQ(rowsA.rows[1].activity_code, "OM");
    EXPECT_EQ(rowsA.CurrentCount(), 1);
    ASSERT_NE(rowsA.Current(), nullptr);
    EXPECT_EQ(rowsA.Current()->quantity_remaining, 0);
    EXPECT_EQ(rowsA.Current()->confirmation_value_252, 200);  // traded
    const std::vector<ldb_order_info> fills = rowsA.Fills();
    ASSERT_EQ(fills.size(), 2u) << Describe(a);
    for (const ldb_order_info& f : fills) EXPECT_EQ(f.status, 11);
    EXPECT_EQ(fills[0].fill_quantity, 80);
    EXPECT_EQ(fills[1].fill_quantity, 120);
    EXPECT_NE(fills[0].fill_number, fills[1].fill_number);
    ExpectBCancelled(b);

    // The market watch's traded quantities: bought 80, then 200.
    PumpUntil([&] { return posts.size() >= 2 && posts.back().bought == 200; }, 5000);
    ASSERT_GE(posts.size(), 2u) << Describe(a) << AllLines(term.MessageLines()) << sim.Log();
    EXPECT_EQ(posts.front().token, future.token);
    EXPECT_EQ(posts.front().bought, 80);
    EXPECT_EQ(posts.back().bought, 200);
    EXPECT_EQ(posts.back().sold, 0);
    TRDQTYDATA traded{-1, -1};
    // Asked by handle, as the market watch asks it: the handler is another thread's.
    const HWND server = term.Session().GetRegisteredWindowHandle(kKindMsgServerTH, 0);
    ASSERT_NE(server, nullptr);
    ::SendMessage(server, WM_GET_TRADED_QTY, static_cast<WPARAM>(future.token), reinterpret_cast<LPARAM>(&traded));
    EXPECT_EQ(traded.bought, 200);
    EXPECT_EQ(traded.sold, 0);

    const std::vector<std::string> lines = term.MessageLines();
    EXPECT_EQ(CountLines(lines, "CONFIRMED"), 2) << AllLines(lines);
    EXPECT_EQ(CountLines(lines, "Order Modified by Trader."), 1) << AllLines(lines);
    EXPECT_EQ(CountLines(lines, "Order Cancelled By Trader."), 1) << AllLines(lines);
    EXPECT_EQ(CountLines(lines, "TRD : BOUGHT for Ord"), 2) << AllLines(lines);
    EXPECT_EQ(CountLines(lines, "80 OF"), 1) << AllLines(lines);
    EXPECT_EQ(CountLines(lines, "120 OF"), 1) << AllLines(lines);
    SaveMessageWindow();
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
