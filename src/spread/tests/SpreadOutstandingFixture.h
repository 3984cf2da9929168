// The spread outstanding-orders window's bench: the order object's bench
// (database, CD session, the real host helper posting to a recording window
// in the CD interactive slot) with a headless screen, a main frame, the print
// view and one window of kind 31 in its MDI frame; a recording order
// initiator and, when a test opens it, a fake order window of kind 20.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OrderWindowFixture.h"
#include "app/COTInitiator.h"
#include "common/TransactionCodes.h"
#include "printing/CPrintView.h"
#include "spread/CSpdOutOrdDetails.h"
#include "ui/CGridCtrl.h"

namespace sootest {

using namespace oetest;

// Builds a main frame, print view and orders window for each test, offers ways to feed them, and
// records what comes out. Orders go in through Stored and Store, Show sets the two legs and
// displays the list, and Cell reads it back. Later events arrive through Deliver, Notice and
// GridNotice, which drain the message queue so that results can be checked at once. Output is
// caught in three places: host requests in Sent, requested windows in the initiator, and keys in
// the fake order window. The steps of SetUp and TearDown depend on their order.
constexpr const char* kFarExpiry = "30JAN2027";
constexpr int32_t kUsdInrFar = 5011;

class RecordingInitiator : public COTInitiator {
public:
    // Keeps a copy, so a test can read the request after the caller's struct is gone. A null
    // pointer still returns 1 but records nothing.
    int OpenOTWindow(OT_INIT_INFO* info) override {
        if (info) opened.push_back(*info);
        return 1;
    }
    std::vector<OT_INIT_INFO> opened;
};

// An order entry window as far as the list's keys reach it.
class FakeOrderWindow : public CWnd {
public:
    struct Key {
        WPARAM key;
        double number;  // 0 without an order number
    };
    std::vector<Key> keys;

protected:
    // A non-zero lParam points to a double, which is copied during the call because the sender's
    // memory need not outlive it. Returning 1 ends the handling of the key; other messages go on
    // to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ORDER_KEY) {
            double n = 0;
            if (lParam) std::memcpy(&n, reinterpret_cast<const void*>(lParam), sizeof n);
            keys.push_back({wParam, n});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SpreadOutstandingTest : public OrderEntryTest {
protected:
    using W = CSpdOutOrdDetails;
    // Runs once for the suite: the display has to be started and sized before any test creates a
    // window.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        OrderEntryTest::SetUp();
        ldb_security_info far = Contract(kUsdInrFar, "FUTCUR", "USDINR");
        far.expiry_date = ExpiryTime(kFarExpiry);
        // The far contract goes into the database here and into the session's contract maps just
        // below, so both sources know it.
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, far), 0);
        for (const ldb_security_info& c : {Contract(kUsdInr, "FUTCUR", "USDINR"), far})
            session.GetUtility().AddContractToMaps(c);
        session.ComputeScreenScale();
        session.m_pDatabase = &db_;
        // The services hold the address of this fixture's fonts, hence the reset to null in
        // TearDown.
        ui::SetUiServices(&fonts);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        fonts.main = main->m_hWnd;
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
        COTInitiator::SetInstance(&initiator);
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 95, 1024, 270);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CSpdOutOrdDetails);
        info->kind = kKindSpdOutOrdDetails;
        frame = new CMDIChild;
        // Handed over before Create, because the view named in it has to exist as soon as Create
        // returns.
        frame->SetCreateInfo(info);
        ASSERT_TRUE(frame->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main));
        window = dynamic_cast<W*>(frame->GetView());
        ASSERT_NE(window, nullptr);
        // A borrowed pointer: link stays with the base fixture, so the window has to be gone
        // before the base is torn down.
        window->SetOrderLink(link.get());
    }
    // GoogleTest calls this even after SetUp failed part way, so the pointers may still be null.
    // The shared initiator is cleared first and the base is torn down last, after everything that
    // uses its database and link.
    void TearDown() override {
        COTInitiator::SetInstance(nullptr);
        if (orderFrame) orderFrame->DestroyWindow();
        // Destroying the frame also destroys its child window, but plain CWnd objects are not
        // freed by that and need a delete. The main frame gets none, since MFC frame windows
        // delete themselves.
        delete orderView;
        delete orderFrame;
        session.m_pPrintView = nullptr;
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        // Messages still queued run now, while the UI services and the database are in place.
        PumpPending();
        ui::SetUiServices(nullptr);
        session.m_pDatabase = nullptr;
        OrderEntryTest::TearDown();
    }

    static INQ_CRITERIA_LEG Leg(int32_t token, const char* expiry) {
        INQ_CRITERIA_LEG l{};
        l.token = token;
        Put(l.book_type, "N");
        Put(l.instrument_name, "FUTCUR");
        Put(l.symbol, "USDINR");
        Put(l.series, "XX");
        // The criteria hold expiry and strike as text, whereas Stored writes them as numbers; both
        // must describe the same contract.
        Put(l.expiry_date, expiry);
        Put(l.strike_price, "-1");
        Put(l.option_type, "XX");
        return l;
    }
    // A stored spread of the pair; side 1 buy, 2 sell.
    static ldb_spd_order_info Stored(double number, int16_t side, int32_t difference, int32_t quantity,
                                     const char* account = "ACC1") {
        ldb_spd_order_info s{};
        s.activity = 1;
        s.current_flag = 1;
        s.order_kind = 1;
        s.order_number = number;
        Put(s.leg1_instrument, "FUTCUR");
        Put(s.leg1_symbol, "USDINR");
        s.leg1_expiry = ExpiryTime(kExpiry);
        s.leg1_strike = -1;
        Put(s.leg1_option_type, "XX");
        s.leg1.remaining_quantity = quantity;
        s.leg1.order_quantity = quantity;
        // The spread's side is that of leg 2, and leg 1 takes the opposite: 3 - 1 = 2 for a buy, 3
        // - 2 = 1 for a sell.
        s.leg1.buy_sell = static_cast<int16_t>(3 - side);
        s.leg1.open_close = 'O';
        s.leg1.cover_flag = 'U';
        Put(s.leg2_instrument, "FUTCUR");
        Put(s.leg2_symbol, "USDINR");
        s.leg2_expiry = ExpiryTime(kFarExpiry);
        s.leg2_strike = -1;
        Put(s.leg2_option_type, "XX");
        s.leg2.buy_sell = side;
        // Open/close and cover flags differ from leg 1's, so a cell that reads the wrong leg shows
        // up.
        s.leg2.open_close = 'C';
        s.leg2.cover_flag = 'V';
        s.price_difference = difference;
        Put(s.broker_id, "DEM01");
        // An order under the broker's own code DEM01 gets 2, any other account 1.
        s.order_field_b = std::strcmp(account, "DEM01") == 0 ? 2 : 1;
        Put(s.account_number, account);
        Put(s.participant, "PART01");
        s.book_type = 1;
        Put(s.remarks, "SPREAD");
        return s;
    }
    void Store(const ldb_spd_order_info& s) { ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, s), 0); }
    // The window shown on the pair, as the inquiry task hands it over.
    void Show() {
        // The legs are set before ShowView, which displays the list for them.
        window->SetLegCriteria(Leg(kUsdInr, kExpiry), Leg(kUsdInrFar, kFarExpiry));
        window->ShowView(0, 0);
        PumpPending();
    }
    // Three buys and two sells of the dealer's own.
    void ShowThreeBuysTwoSells() {
        // Number, difference and quantity rise together, so each order can be told apart: i = 3 is
        // the first sell, number 1000000000004 at 2575000 for 13.
        for (int i = 0; i < 5; ++i)
            Store(Stored(1000000000001.0 + i, i < 3 ? 1 : 2, 2500000 + 25000 * i, 10 + i));
        Show();
    }
    std::string Cell(int side, int row, int column) const { return window->Grid(side)->GetCellText(row, column); }
    bool Deliver(UINT message, WORD low, const void* data, size_t length) {
        // The result tells whether the message was posted, not how the window dealt with it; the
        // handling happens in the pump that follows.
        const bool ok = session.GetUtility().PostPooledMessage(window, message, low, data, length) == 1;
        PumpPending();
        return ok;
    }
    void Notice(int16_t code, double number) {
        ASSERT_TRUE(Deliver(WM_ORDER_BOOK_CHANGED, static_cast<WORD>(code), &number, sizeof number));
    }
    // Host requests posted so far, by transaction code.
    std::vector<std::vector<uint8_t>> Sent(int16_t code) {
        std::vector<std::vector<uint8_t>> out;
        for (auto& r : Requests())
            if (r.size() >= 12 && Code(r) == code) out.push_back(r);
        return out;
    }
    // Call this at most once per test: TearDown frees a single frame and view.
    void OpenOrderWindow() {
        orderFrame = new CWnd;
        ASSERT_TRUE(orderFrame->CreateEx(0, AfxRegisterWndClass(0), "Order", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                         nullptr, nullptr));
        orderView = new FakeOrderWindow;
        ASSERT_TRUE(orderView->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                        orderFrame->m_hWnd, nullptr));
        // The view is what gets registered for the keys, while the Z-order entry is made for its
        // frame.
        session.RegisterWindow(kKindOrderWindow, orderView, GetCurrentThreadId(), 1);
        session.UpdateZOrder(orderFrame, 40);
    }
    // A grid notice as the grid sends it.
    void GridNotice(int side, UINT code, int row, int key = 0) {
        // The row travels in value and the key in y. The struct can live on the stack because
        // SendMessage returns only after the window has handled it; the pump then runs whatever
        // the window posted in response.
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = window->Grid(side)->m_hWnd;
        n.hdr.idFrom = static_cast<UINT_PTR>(side == 1 ? W::kBuyGrid : W::kSellGrid);
        n.hdr.code = code;
        n.value = row;
        n.y = key;
        LRESULT result = 0;
        window->SendMessage(WM_NOTIFY, static_cast<WPARAM>(n.hdr.idFrom), reinterpret_cast<LPARAM>(&n));
        (void)result;
        PumpPending();
    }
    void Save(const std::string& name) {
        frame->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    owtest::Fonts fonts;
    CMDIFrameWnd* main = nullptr;
    CPrintView* printView = nullptr;
    CMDIChild* frame = nullptr;
    W* window = nullptr;
    RecordingInitiator initiator;
    CWnd* orderFrame = nullptr;
    FakeOrderWindow* orderView = nullptr;
};

}  // namespace sootest
