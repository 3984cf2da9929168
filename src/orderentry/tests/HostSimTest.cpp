// The order object against the host simulator through the real host helper
// and the CD interactive connection: an order, its freeze slices, a quick
// cancellation in its two steps and the inquiry for an order only the host
// holds reach the host as it decodes them; refused entries never do.
#include <fstream>
#include <map>

#include "HostTestSupport.h"
#include "OrderEntryFixture.h"
#include "host/CInteractive.h"

using namespace oetest;

using Fields = std::map<std::string, std::string>;

// Runs the order object against a simulator process over a local TCP connection, so requests are
// checked as the host decodes them and replies are the host's own. The interactive connection
// works through window messages on the test's thread, so each wait has to pump messages while it
// polls the simulator. Recording windows registered under the program's window kinds catch the
// replies. The connection must be registered with the session before an order is sent and
// withdrawn before its window is destroyed.
class HostSimTest : public OrderEntryTest {
protected:
    HostSimTest() : sim("user = 1234, demo1234, DEM01, 0, Demo Dealer\n", {"--assume-logon", "1234"}) {}
    void SetUp() override {
        OrderEntryTest::SetUp();
        ASSERT_TRUE(sim.Running());
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        // The simulator picks its port at run time, so the settings are completed before the
        // connection window is made.
        settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.SetMainFrame(&mainFrame);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        interactive = std::make_unique<CInteractive>(1, &session, 0);
        interactive->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr);
        session.SetConnectionWindow(1, interactive.get(), GetCurrentThreadId());
    }
    void TearDown() override {
        PumpPending();
        // Messages already queued are handled first, then the session forgets the window, so
        // nothing can be posted to it once it is destroyed. The settings and services are
        // withdrawn after that, because the connection uses them.
        session.SetConnectionWindow(1, nullptr, 0);
        interactive->DestroyWindow();
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        OrderEntryTest::TearDown();
    }
    // The last request of the code the host decoded, once `ready` holds for it.
    Fields Decoded(int code, const std::function<bool(Fields&)>& ready) {
        // The simulator may still answer with an older request of the same code, so the caller's
        // condition picks the one it waits for. An absent field reads as empty text through the
        // map's operator and simply fails the comparison.
        Fields f;
        PumpUntil([&] {
            const std::string a = sim.Command("last-request " + std::to_string(code));
            if (a.rfind("ok", 0) != 0) return false;
            f = hosttest::AnswerFields(a);
            return ready(f);
        });
        return f;
    }

    // The host's number of the last order in its book ("" when none).
    std::string BookedOrderNumber() {
        const std::string dump = sim.Folder() + "/book.txt";
        std::string number;
        PumpUntil([&] {
            if (sim.Command("book dump " + dump).rfind("ok", 0) != 0) return false;
            std::ifstream in(dump);
            std::string line;
            // Later lines overwrite earlier ones, so the last order in the book wins. In a line
            // starting "order 2026000000099 " the number begins at 6 and the blank is at 19, which
            // gives 13 digits.
            while (std::getline(in, line))
                if (line.rfind("order ", 0) == 0) number = line.substr(6, line.find(' ', 6) - 6);
            return !number.empty();
        });
        return number;
    }
    // The first host message of the code that a recording window got.
    static std::vector<uint8_t> Received(hosttest::RecordingWnd& window, int16_t code) {
        std::vector<uint8_t> found;
        // A message must be longer than 12 bytes before its code at bytes 10 and 11 is read.
        PumpUntil([&] {
            for (const auto& got : window.Of(WM_HOST_DATA))
                if (got.data.size() > 12 && Code(got.data) == code) found = got.data;
            return !found.empty();
        });
        return found;
    }

    // Members are destroyed in reverse order, so the connection goes first and the simulator,
    // settings and services outlive it.
    hosttest::HostSim sim;
    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    hosttest::RecordingWnd mainFrame;
    std::unique_ptr<CInteractive> interactive;
};

TEST_F(HostSimTest, OrdersSlicesQuickCancellationAndAnInquiryReachTheHost) {
    // A refused entry posts nothing.
    ORDER_INFO bad = Order();
    Put(bad.price, "81.2510");
    auto refused = NewOrder();
    ASSERT_EQ(refused->Validate(bad), 0);
    EXPECT_EQ(refused->SendOrder(), 0);

    auto order = NewOrder();
    ASSERT_EQ(order->Validate(Order()), 1);
    ASSERT_EQ(order->SendOrder(), 1);
    Fields f = Decoded(2000, [](Fields& d) { return d["quantity"] == "10"; });
    EXPECT_EQ(f["token"], "5001");
    EXPECT_EQ(f["price"], "805000000");
    EXPECT_EQ(f["account"], "ACC1");
    EXPECT_EQ(f["participant"], "PART01");
    EXPECT_EQ(f["side"], "1");
    // Kept so that the slices' sequence numbers can be counted from here.
    const std::string first = f["local_sequence"];

    auto sliced = NewOrder();
    ORDER_INFO big = Order();
    Put(big.quantity, "2500");
    ASSERT_EQ(sliced->Validate(big), 1);
    ASSERT_EQ(sliced->SendSliced(sliced->GetSliceCount()), 1);
    // 2500 is sent as 1000, 1000 and 500. Waiting for 500 therefore waits for the last slice and
    // passes over the earlier order of 10.
    f = Decoded(2000, [](Fields& d) { return d["quantity"] == "500"; });
    EXPECT_EQ(std::stoi(f["local_sequence"]), std::stoi(first) + 3);  // three slices, each its own number

    ORDER_INFO criteria{};
    Put(criteria.instrument_name, "FUTCUR");
    Put(criteria.symbol, "USDINR");
    Put(criteria.expiry_date, kExpiry);
    // The captions ACCOUNT, BrId and USER stand for filters left empty, so the criteria name the
    // contract without narrowing it to one account, branch or user.
    Put(criteria.account_filter, "ACCOUNT");
    Put(criteria.branch_id, "BrId");
    Put(criteria.user_id, "USER");
    criteria.side = 3;
    criteria.book_type = 8;
    criteria.pro_client = 4;
    criteria.open_close = '0';
    // The first call sends the 1730 inquiry and the second the 2060 cancellation. Each uses a new
    // order object, so the step reached is not kept in the object.
    ASSERT_EQ(NewOrder()->QuickCancel(criteria, 20), 1);
    EXPECT_FALSE(Decoded(1730, [](Fields&) { return true; }).empty());
    ASSERT_EQ(NewOrder()->QuickCancel(criteria, 20), 1);
    EXPECT_FALSE(Decoded(2060, [](Fields&) { return true; }).empty());

    ORDER_INFO r{};
    r.operation = 4;
    auto loader = NewOrder();
    // The result 2 means that the order is not held locally and an inquiry went to the host;
    // LoadForChange returns 0 when it finds a stored record.
    ASSERT_EQ(loader->LoadOrder("2026000000099", &r), 2);
    f = Decoded(1720, [](Fields& d) { return !d.empty(); });
    EXPECT_EQ(f["order_number"], "2026000000099");
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}

TEST_F(HostSimTest, AnOrderOnlyTheHostHoldsIsLoadedFromItsReply) {
    auto order = NewOrder();
    ASSERT_EQ(order->Validate(Order()), 1);
    ASSERT_EQ(order->SendOrder(), 1);
    // Waiting until the host has decoded the order keeps the book from being read too early.
    ASSERT_FALSE(Decoded(2000, [](Fields&) { return true; }).empty());
    const std::string number = BookedOrderNumber();
    ASSERT_FALSE(number.empty());
    // The order window (kind 20) gets the host's replies to its inquiries.
    hosttest::RecordingWnd window;  // made by its constructor
    // Registered before the inquiry is sent, so the reply finds a window to go to.
    session.g_WindowList.Register(20, &window, GetCurrentThreadId());
    ORDER_INFO r{};
    r.operation = 4;
    auto loader = NewOrder();
    ASSERT_EQ(loader->LoadOrder(number.c_str(), &r), 2);
    std::vector<uint8_t> reply = Received(window, 1721);
    ASSERT_FALSE(reply.empty());
    int32_t code = 0;
    std::string text;
    MULTILEG_ORDER_DETAILS spread{};
    EXPECT_EQ(loader->ProcessHostReply(HostMessage{reply.data(), reply.size()}, &r, &spread, &code, text), 1);
    EXPECT_EQ(code, 1721);
    EXPECT_EQ(loader->Original().token, kUsdInr);
    EXPECT_EQ(localdb::FieldText(loader->Original().symbol), "USDINR");
    // The number is held as a double, and the cast to a whole number gives text without decimals
    // to compare with the host's.
    EXPECT_EQ(std::to_string(static_cast<long long>(loader->Original().order_number)), number);
    // The window is local to this test while TearDown still pumps messages, so it must be off the
    // list before it goes out of scope.
    session.g_WindowList.Unregister(20, &window);
}

TEST_F(HostSimTest, TheConfirmedOrderIsModifiedAndCancelledFromItsStoredRecord) {
    // A contract the host trades (its first generated token).
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, Contract(1001, "FUTCUR", "HSTINR")), 0);
    ORDER_INFO entry = Order();
    Put(entry.symbol, "HSTINR");
    // The message server's kind gets the confirmations; the host helper stores them.
    hosttest::RecordingWnd server;
    session.g_WindowList.Register(27, &server, GetCurrentThreadId());
    auto order = NewOrder();
    ASSERT_EQ(order->Validate(entry), 1);
    ASSERT_EQ(order->SendOrder(), 1);
    std::vector<uint8_t> confirmation = Received(server, 2073);
    ASSERT_FALSE(confirmation.empty());
    // The recording window only collects the confirmation, so the test stores it itself; without
    // this record LoadForChange would have nothing to load.
    ASSERT_EQ(helper.StoreOrderConfirm(HostMessage{confirmation.data(), confirmation.size()}), 1);
    const std::string number = BookedOrderNumber();
    ASSERT_FALSE(number.empty());

    ORDER_INFO r{};
    r.operation = 3;
    SPREAD_ENTRY spread{};
    auto changer = NewOrder();
    ASSERT_EQ(changer->LoadForChange(number.c_str(), &r, &spread), 0);
    EXPECT_EQ(localdb::FieldText(r.quantity), "10");
    // Only the quantity differs from the stored record. Operation 3 makes this a modification,
    // sent as 2040, and operation 4 below a cancellation, sent as 2070.
    Put(r.quantity, "12");
    ASSERT_EQ(changer->Validate(r), 1) << changer->ErrorMessage();
    ASSERT_EQ(changer->SendOrder(), 1);
    Fields f = Decoded(2040, [&](Fields& d) { return d["order_number"] == number; });
    EXPECT_EQ(f["quantity"], "12");
    EXPECT_EQ(f["token"], "1001");

    // The cancellation starts from an empty record and a new order object, so nothing from the
    // modification carries over.
    ORDER_INFO c{};
    c.operation = 4;
    auto canceller = NewOrder();
    ASSERT_EQ(canceller->LoadForChange(number.c_str(), &c, &spread), 0);
    ASSERT_EQ(canceller->Validate(c), 1);
    ASSERT_EQ(canceller->SendOrder(), 1);
    f = Decoded(2070, [&](Fields& d) { return d["order_number"] == number; });
    EXPECT_EQ(f["token"], "1001");
    session.g_WindowList.Unregister(27, &server);
    // A request that the simulator could not accept would appear in its log as a fault, even when
    // the fields checked above look right.
    EXPECT_FALSE(sim.LogContains("fault:")) << sim.Log();
}
