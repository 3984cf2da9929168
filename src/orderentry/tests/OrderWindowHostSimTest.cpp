// The order window against the host simulator: an order typed in the row
// reaches the host as the host decodes it, and an order only the host holds
// is fetched with the host's reply, shown and cancelled from the window.
#include <fstream>
#include <map>

#include "HostTestSupport.h"
#include "OrderWindowFixture.h"
#include "host/CInteractive.h"

namespace {

using namespace owtest;
using Fields = std::map<std::string, std::string>;

// Each test gets its own simulator and a real CInteractive window, registered as market 1's
// connection. The order window's requests pass through it to the simulator, and the tests read
// back what arrived with text commands while pumping messages.
class OrderWindowHostSimTest : public OrderWindowTest {
protected:
    OrderWindowHostSimTest() : sim("user = 1234, demo1234, DEM01, 0, Demo Dealer\n", {"--assume-logon", "1234"}) {}
    void SetUp() override {
        OrderWindowTest::SetUp();
        ASSERT_TRUE(sim.Running());
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        interactive = std::make_unique<CInteractive>(1, &session, 0);
        interactive->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr);
        session.SetConnectionWindow(1, interactive.get(), GetCurrentThreadId());
    }
    // The order matters: pending messages are handled while the connection is still registered,
    // then the session drops its plain pointer before the window behind it is destroyed. The base
    // tear-down comes last because the session is used until then.
    void TearDown() override {
        PumpPending();
        session.SetConnectionWindow(1, nullptr, 0);
        interactive->DestroyWindow();
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        OrderWindowTest::TearDown();
    }
    // Asks the simulator for its last request with this code until the answer starts with "ok" and
    // the predicate accepts its fields. The result of the wait is not reported: without a match
    // the caller gets the last fields read, or an empty map if there were none.
    Fields Decoded(int code, const std::function<bool(Fields&)>& ready) {
        Fields f;
        PumpUntil([&] {
            const std::string a = sim.Command("last-request " + std::to_string(code));
            if (a.rfind("ok", 0) != 0) return false;
            f = hosttest::AnswerFields(a);
            return ready(f);
        });
        return f;
    }
    // The host's number of the first order of its book.
    std::string BookOrderNumber() {
        const std::string dump = sim.Folder() + "/book.txt";
        std::string number;
        PumpUntil([&] {
            if (sim.Command("book dump " + dump).rfind("ok", 0) != 0) return false;
            std::ifstream in(dump);
            std::string line;
            // The number runs from offset 6 to the next space: in "order 17 B" the space is at 8,
            // so two characters, "17", are taken. The empty check keeps the first order when the
            // book lists several.
            while (std::getline(in, line))
                if (line.rfind("order ", 0) == 0 && number.empty()) number = line.substr(6, line.find(' ', 6) - 6);
            return !number.empty();
        });
        return number;
    }

    hosttest::HostSim sim;
    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    std::unique_ptr<CInteractive> interactive;
};

TEST_F(OrderWindowHostSimTest, ATypedOrderReachesTheHostAndIsCancelledFromTheHostsReply) {
    // A refused entry never reaches the host.
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "0");
    KeypadEnter();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    window->OnEscape();

    OpenOn(Request(1));
    Type(FLD_QUANTITY, "500");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    ASSERT_EQ(Status(), "ORDER ENTRY | Press Confirm to confirm the Order.");
    RightCtrl();
    EXPECT_EQ(Status(), "Order Complete... | ");
    Fields f = Decoded(2000, [](Fields& d) { return d["quantity"] == "500"; });
    EXPECT_EQ(f["token"], "5001");
    // The typed 80.5000 arrives as an integer scaled by 10,000,000.
    EXPECT_EQ(f["price"], "805000000");
    EXPECT_EQ(f["side"], "1");
    EXPECT_EQ(f["account"], "DEM01");
    const std::string number = BookOrderNumber();
    ASSERT_FALSE(number.empty());

    // The order is stored nowhere locally: the first Enter asks the host.
    window->OnEscape();
    // Only the number identifies the order; symbol and quantity stay blank, so the values checked
    // below have to come from the host's reply.
    OT_INIT_INFO cancel{};
    cancel.requestKind = 4;
    cancel.source = 8;
    cancel.market = 1;
    cancel.orderNumber = std::stod(number);
    OpenOn(cancel);
    KeypadEnter();
    EXPECT_FALSE(Decoded(1720, [&](Fields& d) { return d["order_number"] == number; }).empty());
    // The reply arrives through the message queue, so the fields are read only once the window has
    // flagged the reload. The next Enter then validates the cancellation instead of asking the
    // host again.
    ASSERT_TRUE(PumpUntil([&] { return window->GetReloadFlag() == 1; }));
    PumpPending();
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "500");
    KeypadEnter();
    ASSERT_EQ(Status(), "ORDER CANCELLATION | Press Confirm to Confirm the Order.");
    RightCtrl();
    EXPECT_EQ(Status(), "Order Complete... | ");
    f = Decoded(2070, [&](Fields& d) { return !d.empty(); });
    EXPECT_EQ(f["order_number"], number);
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

TEST_F(OrderWindowHostSimTest, EscKeepsAnOrderThatWaitsForTheHostsAllowance) {
    // With no allowance the order completes in the window but cannot leave. A quantity of 10
    // completes on Enter alone, where the 500 above waited for a confirmation.
    session.GetUtility().SetSendAllowance(1, 0);
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    Key(VK_ESCAPE);
    EXPECT_FALSE(frame->IsWindowVisible());
    // The simulator is new for this test, so any "ok" here could only come from this order.
    EXPECT_NE(sim.Command("last-request 2000").rfind("ok", 0), 0u);  // parked, not sent
    // The next invitation sends it.
    session.GetUtility().SetSendAllowance(1, 10);
    // The window is hidden by now but still has to handle the invitation.
    window->SendMessage(WM_INVITATION, 0, 0);
    EXPECT_EQ(Decoded(2000, [](Fields& d) { return d["quantity"] == "10"; })["price"], "805000000");
}

}  // namespace
