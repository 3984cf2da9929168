// The asset window: its rows at creation, the asset and asset depth
// broadcasts (values, colours, decay, what is stored), the hand-on to the
// depth windows, and its keys.
#include <gtest/gtest.h>

#include <cmath>

#include "marketwatch/CUIHelperThdHdlr.h"
#include "platform/display/Keys.h"
#include "runtime/CSysTime.h"
#include "runtime/PooledMessage.h"
#include "securities/CAssetWindow.h"
#include "securities/tests/SecuritiesFixture.h"

namespace sectest {
namespace {

// A depth window of kind 5 or 74 as far as the hand-on goes: the copies it got.
class Receiver : public CWnd {
public:
    Receiver() { CreateEx(0, AfxRegisterWndClass(0), "receiver", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr); }
    ~Receiver() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<std::vector<uint8_t>> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ASSET_PRICE || message == WM_HOST_DATA) {
            // The bytes are copied out here, so the checks do not lean on the life of the pooled
            // buffer.
            const CPooledMessage posted(wParam, lParam);
            if (posted) got.emplace_back(posted.data(), posted.data() + posted.length());
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The tokens of the assets that get a row at creation; the last is stored with -1 decimals.
constexpr int kUsd = 1, kGbp = 2, kNoPrecision = 3;

// Opens asset windows and receivers and enters them in the session's window list. The order of
// opening matters, since the hand-on test takes the window opened first as the one that passes
// broadcasts on.
class AssetWindowTest : public SecuritiesTest {
protected:
    // The base fixture comes first, because the assets are added to what it sets up. Four assets
    // are added, but the one with token -1 must stay out of the windows, which leaves three rows.
    void SetUp() override {
        SecuritiesTest::SetUp();
        AddAsset(kUsd, "USDINR", 4);
        AddAsset(kGbp, "GBPINR", 2);
        AddAsset(-1, "UNLISTED", 2);
        AddAsset(kNoPrecision, "JPYINR", -1);
        GetSysTime().SetHostTime(1400000000);
        GetSysTime().OnTimerTick();
    }
    void TearDown() override {
        for (auto& w : windows) {
            // A window leaves the list before it is destroyed, so that the list does not point at
            // a dead one. The base fixture is torn down last, because the session is still in use
            // here.
            session.g_WindowList.Unregister(kKindAssetWindow, w.get());
            if (w->GetSafeHwnd()) w->DestroyWindow();
        }
        windows.clear();
        for (auto& [kind, r] : receivers) session.g_WindowList.Unregister(kind, r.get());
        receivers.clear();
        SecuritiesTest::TearDown();
    }
    CAssetWindow& Open(bool visible = true) {
        auto w = std::make_unique<CAssetWindow>();
        // The window is a popup without a frame around it. Its visible style matters to the depth
        // test, where a hidden window must not be updated.
        w->CreateEx(0, AfxRegisterWndClass(0), "Asset Window", WS_POPUP | WS_VSCROLL | (visible ? WS_VISIBLE : 0),
                    CRect(0, 0, 600, 40), nullptr, 0);
        session.RegisterWindow(kKindAssetWindow, w.get(), ::GetCurrentThreadId(), 1);
        windows.push_back(std::move(w));
        return *windows.back();
    }
    Receiver& AddReceiver(int kind, bool hidden = false) {
        // The vector holds pointers, so a receiver handed out earlier stays where it is when the
        // vector grows.
        receivers.emplace_back(kind, std::make_unique<Receiver>());
        const int index = session.g_WindowList.Register(kind, receivers.back().second.get(), ::GetCurrentThreadId(), 1);
        // Only the list entry is marked; the receiver's window itself keeps its visible style. The
        // hand-on therefore has to go by the flag to pass this one over.
        if (hidden) session.g_WindowList.SetFreeFlag(kind, index, 1);
        return *receivers.back().second;
    }
    // The data row of a token.
    static int Row(const CAssetWindow& w, int32_t token) {
        for (size_t i = 0; i < w.GetRows().size(); ++i)
            if (w.GetRows()[i].token == token) return static_cast<int>(i);
        // No row holds the token.
        return -1;
    }
    static std::string Cell(const CAssetWindow& w, int32_t token, int col) {
        return w.GetGrid()->GetCellText(Row(w, token), col);
    }

    std::vector<std::unique_ptr<CAssetWindow>> windows;
    std::vector<std::pair<int, std::unique_ptr<Receiver>>> receivers;
};

TEST_F(AssetWindowTest, StartsWithOneRowPerListedAssetInTheShortDisplay) {
    CAssetWindow& w = Open();
    CGridCtrl& g = *w.GetGrid();
    ASSERT_EQ(g.GetRowCount(), 3);  // the asset of token -1 is not listed
    EXPECT_EQ(Cell(w, kUsd, 0), "USDINR");
    EXPECT_EQ(Cell(w, kGbp, 1), "0.0");
    EXPECT_EQ(g.GetColumnTitle(5), "% Price Change");
    EXPECT_EQ(g.GetColumnWidth(1), 150);
    EXPECT_EQ(g.GetColumnWidth(4), 80);
    EXPECT_EQ(g.GetRowHeight(2), 16);
    EXPECT_EQ(g.GetHeaderHeight(), 0);
    EXPECT_EQ(g.GetColumnType(3), 7);  // no stored choice: the enlarged price font
    EXPECT_EQ(w.GetDisplayMode(), 1);
    EXPECT_EQ(w.GetWindowKind(), 6001);
}

// The cases run in order on one window and build on each other: the third and fourth send a bid
// and ask of 1 and 2, and the 83.00 and 83.10 they expect are left from the second.
TEST_F(AssetWindowTest, AssetBroadcastsShowAndStoreByInstrument) {
    struct Case {
        const char* what;
        Asset7213 in;
        const char* bid;
        const char* ask;
        const char* spot;
        const char* change;
        const char* percent;
        bool storesAll, storesSpot;
    };
    // INSTRB prices count hundredths, INSTRA prices tenths and the others ten-millionths: 12345
    // shows as 123.4500, 1000 as 100.0000 and 830000000 as 83.00. The change is the spot less the
    // close, and the percentage is taken on the close: 3.45 / 120 = 2.875 %. With a close of 0 the
    // change is the whole spot and the percentage is 0.
    const Case cases[] = {
        {"a price group is shown in its units and not stored", {kUsd, 12000, 12100, 12345, "INSTRB", 12000},
         "120.0000", "121.0000", "123.4500", "3.4500", "2.8750", false, false},
        {"a name outside the groups is stored whole", {kGbp, 830000000, 831000000, 832000000, "OPTCUR", 820000000},
         "83.00", "83.10", "83.20", "1.20", "1.46", true, false},
        {"UNDIRD keeps bid and ask and stores the spot alone",
         {kGbp, 1, 2, 835000000, "UNDIRD", 820000000}, "83.00", "83.10", "83.50", "1.50", "1.83", false, true},
        {"UNDIRT stores nothing", {kGbp, 1, 2, 840000000, "UNDIRT", 0}, "83.00", "83.10", "84.00", "84.00", "0.00",
         false, false},
        {"a token never listed gets a row of its own", {77, 1000, 2000, 3000, "INSTRA", 0}, "100.0000", "200.0000",
         "300.0000", "300.0000", "0.0000", false, false},
    };
    CAssetWindow& w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ldb_asset_info before{};
        // Token 77 was never added as an asset, so there is no stored record to compare.
        if (c.in.token != 77) before = StoredAsset(c.in.token);
        SendTo(w, Make7213(c.in));
        EXPECT_EQ(Cell(w, c.in.token, 1), c.bid);
        EXPECT_EQ(Cell(w, c.in.token, 2), c.ask);
        EXPECT_EQ(Cell(w, c.in.token, 3), c.spot);
        EXPECT_EQ(Cell(w, c.in.token, 4), c.change);
        EXPECT_EQ(Cell(w, c.in.token, 5), c.percent);
        if (c.in.token == 77) continue;
        const ldb_asset_info after = StoredAsset(c.in.token);
        if (c.storesAll) {
            EXPECT_EQ(after.deal_price, c.in.spot);
            EXPECT_EQ(after.bid_price, c.in.bid);
            EXPECT_EQ(after.ask_price, c.in.ask);
            EXPECT_EQ(after.asset_field_c, c.in.close);
            EXPECT_EQ(after.update_time, static_cast<int32_t>(GetSysTime().GetHostTime()));
        } else if (c.storesSpot) {
            // The spot alone may change in the record; bid and close must still be those read
            // before the broadcast.
            EXPECT_EQ(after.deal_price, c.in.spot);
            EXPECT_EQ(after.bid_price, before.bid_price);
            EXPECT_EQ(after.asset_field_c, before.asset_field_c);
        } else {
            EXPECT_EQ(after.deal_price, before.deal_price);
            EXPECT_EQ(after.bid_price, before.bid_price);
        }
    }
    const CAssetWindow& view = w;
    EXPECT_EQ(Cell(view, 77, 0), "");
    // The three rows from creation and the one that token 77 added, which has no name to show.
    EXPECT_EQ(view.GetGrid()->GetRowCount(), 4);
    EXPECT_EQ(view.GetGrid()->GetRowHeight(3), 16);
}

TEST_F(AssetWindowTest, RisingAskShowsTheFallColoursAndTheMarksDecayAfterFiveTicks) {
    CAssetWindow& w = Open();
    const int r = Row(w, kUsd);
    CGridCtrl& g = *w.GetGrid();
    SendTo(w, Make7213({kUsd, 830000000, 831000000, 832000000, "OPTCUR", 832000000}));
    // The first broadcast gives the base. This one raises bid and ask by 0.05 and leaves the spot
    // alone, so one message shows a rise on either side and an unchanged price.
    SendTo(w, Make7213({kUsd, 830500000, 831500000, 832000000, "OPTCUR", 832000000}));
    EXPECT_EQ(g.GetCellBackColour(r, 1), w.m_Colours.upHighlight);    // the bid rose
    EXPECT_EQ(g.GetCellBackColour(r, 2), w.m_Colours.downHighlight);  // the ask rose
    EXPECT_EQ(g.GetCellBackColour(r, 3), w.m_Colours.dataBack);       // the spot stayed
    // Both prices fall back by 0.05, and the two colours must change places.
    SendTo(w, Make7213({kUsd, 830000000, 831000000, 832000000, "OPTCUR", 832000000}));
    EXPECT_EQ(g.GetCellBackColour(r, 1), w.m_Colours.downHighlight);
    EXPECT_EQ(g.GetCellBackColour(r, 2), w.m_Colours.upHighlight);
    // The mark must outlast four ticks and be gone after the fifth, which fixes its length from
    // both sides.
    for (int tick = 0; tick < 4; ++tick) w.OnDisplayTimer();
    EXPECT_GT(g.GetCellHighlight(r, 1), 0);
    w.OnDisplayTimer();
    EXPECT_EQ(g.GetCellHighlight(r, 1), 0);  // drawn in the default colours again
}

TEST_F(AssetWindowTest, ShortBroadcastsAreReleasedUnreadAndANameIsReadWithinItsSixBytes) {
    CAssetWindow& w = Open();
    // A whole asset broadcast has 76 bytes, so this one is a byte short. Both cut messages must be
    // counted, and the row must keep its starting text.
    SendTo(w, Make7213({kUsd, 1, 2, 3, "INSTRB", 0}, 75));
    SendTo(w, Make7214(kUsd, 1, 2, 161));
    EXPECT_EQ(w.GetShortMessageCount(), 2);
    EXPECT_EQ(Cell(w, kUsd, 3), "0.0");
    // Bytes after the six of the name do not make it another name.
    Packet p = Make7213({kUsd, 100, 200, 12345, "INSTRB", 0});
    p.bytes[72] = 0;  // the close's first byte follows the name directly
    // The name fills bytes 66 to 71 completely, so the field has no room for a closing zero.
    p.Text(66, "INSTRB");
    SendTo(w, p);
    EXPECT_EQ(Cell(w, kUsd, 3), "123.4500");
}

TEST_F(AssetWindowTest, DepthBroadcastsReachOnlyShownWindowsAndKeepAnUnchangedSpotsColour) {
    CAssetWindow& shown = Open();
    CAssetWindow& hidden = Open(false);
    CUIHelperThdHdlr relay{session};
    relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    SendTo(shown, Make7213({kGbp, 830000000, 831000000, 832000000, "OPTCUR", 830000000}));
    const Packet depth = Make7214(kGbp, 835000000, 836000000);
    // The relay is given a pooled copy, with the length in the high word of the first parameter.
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(depth.bytes.data(), depth.bytes.size());
    relay.OnBcastData(MAKEWPARAM(1, depth.bytes.size()), reinterpret_cast<LPARAM>(node));
    // Pending messages have to run before the cells are read.
    testsupport::PumpPending();
    EXPECT_EQ(Cell(shown, kGbp, 1), "83.50");
    EXPECT_EQ(Cell(shown, kGbp, 2), "83.60");
    // The depth broadcast changed only bid and ask; 83.20 is still the spot of the asset broadcast
    // before it.
    EXPECT_EQ(Cell(shown, kGbp, 3), "83.20");
    const int r = Row(shown, kGbp);
    EXPECT_EQ(shown.GetGrid()->GetCellBackColour(r, 1), shown.m_Colours.upHighlight);
    EXPECT_EQ(shown.GetGrid()->GetCellBackColour(r, 3), shown.m_Colours.dataBack);
    // The hidden window was sent nothing directly and must still show its starting text.
    EXPECT_EQ(Cell(hidden, kGbp, 1), "0.0");
    relay.DestroyWindow();
}

TEST_F(AssetWindowTest, TheFirstAssetWindowHandsEachBroadcastOnOnceInMachineOrder) {
    // Two receivers of each kind tell the rules apart: a depth window flagged as hidden is passed
    // over, and of the two 91-day windows only the first gets a copy.
    Receiver& depth = AddReceiver(kKindMBP);
    Receiver& hiddenDepth = AddReceiver(kKindMBP, true);
    Receiver& tbill = AddReceiver(kKind91TBillMBP);
    Receiver& secondTbill = AddReceiver(kKind91TBillMBP);
    CAssetWindow& first = Open();
    CAssetWindow& second = Open();
    const Asset7213 a{kGbp, 830000000, 831000000, 832000000, "OPTCUR", 820000000};
    // Both windows get the same broadcast, yet a receiver must end up with one copy, because the
    // second asset window does not hand it on.
    SendTo(first, Make7213(a));
    SendTo(second, Make7213(a));
    testsupport::PumpPending();
    ASSERT_EQ(depth.got.size(), 1u);
    EXPECT_TRUE(hiddenDepth.got.empty());
    EXPECT_EQ(tbill.got.size(), 1u);
    EXPECT_TRUE(secondTbill.got.empty());
    const std::vector<uint8_t>& copy = depth.got[0];
    ASSERT_EQ(copy.size(), 76u);
    // The copy keeps the layout of the broadcast, with the token at 40, bid at 44, ask at 48, spot
    // at 52 and close at 72, but these numbers are already turned to machine order.
    EXPECT_EQ(Machine32(copy, 40), kGbp);
    EXPECT_EQ(Machine32(copy, 44), a.bid);
    EXPECT_EQ(Machine32(copy, 48), a.ask);
    EXPECT_EQ(Machine32(copy, 52), a.spot);
    EXPECT_EQ(Machine32(copy, 72), a.close);
    EXPECT_EQ(Cell(second, kGbp, 3), "83.20");  // the other window only shows
}

TEST_F(AssetWindowTest, ArrowsKeysAndClicksBringAnotherAssetToTheTop) {
    CAssetWindow& w = Open();
    CGridCtrl& g = *w.GetGrid();
    const int top = g.GetRowOrder()[0], last = g.GetRowOrder()[2];
    // Down sends the top row to the end, so an order of 0, 1, 2 becomes 1, 2, 0; up undoes exactly
    // that.
    w.SendMessage(WM_COMMAND, CAssetWindow::kDownButton, 0);
    EXPECT_EQ(g.GetRowOrder()[2], top);
    w.SendMessage(WM_COMMAND, CAssetWindow::kUpButton, 0);
    EXPECT_EQ(g.GetRowOrder()[0], top);
    EXPECT_EQ(g.GetRowOrder()[2], last);
    // One notification serves all the steps below; the sender stays the grid, and only the code
    // and the field that goes with it change.
    CTRL_NOTIFY n{};
    n.hdr.hwndFrom = g.GetSafeHwnd();
    n.hdr.idFrom = CAssetWindow::kGridId;
    n.hdr.code = CGridCtrl::kCodeLDown;
    n.value = 2;
    w.SendMessage(WM_NOTIFY, CAssetWindow::kGridId, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(g.GetRowOrder()[0], last);
    // Esc hands the focus on and leaves the window open and shown.
    n.hdr.code = CGridCtrl::kCodeKeyDown;
    // For a key notification the virtual key travels in y.
    n.y = VK_ESCAPE;
    w.SendMessage(WM_NOTIFY, CAssetWindow::kGridId, reinterpret_cast<LPARAM>(&n));
    EXPECT_TRUE(w.IsWindowVisible());
    // A header-menu toggle hides a shown column and gives a hidden one its restore width.
    n.hdr.code = CGridCtrl::kCodeColumnToggle;
    // For a column toggle the column number travels in flag.
    n.flag = 4;
    // Starts at 1, so that the 0 checked below must have been written by the handler.
    LRESULT result = 1;
    w.OnNotify(CAssetWindow::kGridId, reinterpret_cast<LPARAM>(&n), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g.GetColumnWidth(4), 0);
    w.OnNotify(CAssetWindow::kGridId, reinterpret_cast<LPARAM>(&n), &result);
    // The column comes back at its restore width of 90, not at the 80 it had when the window was
    // created.
    EXPECT_EQ(g.GetColumnWidth(4), 90);
}

}  // namespace
}  // namespace sectest
