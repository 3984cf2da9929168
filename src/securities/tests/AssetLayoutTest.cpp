// The asset window's layout: the context menu, the short and full display,
// rows shown and hidden, the settings string of each kind-6 window, the
// theme state and the export.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CAppRegistry.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/Mdi.h"
#include "platform/sys/Paths.h"
#include "securities/CAssetWindow.h"
#include "securities/tests/SecuritiesFixture.h"
#include "ui/CMDIChild.h"

namespace sectest {
namespace {

constexpr char kDefault[] =
    "560,18,797,38|0| |1|0|0:90,1:60,2:13,3:60|1|90|60|13|60|15|15|15|15|15|2,2,216,17|217,2,234,9|217,9,234,17|";

struct Item {
    int id;
    std::string text;
    bool greyed;
    bool checked;
    std::vector<Item> items;
};

std::vector<Item> Items(HMENU menu) {
    std::vector<Item> out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        Item it{static_cast<int>(::GetMenuItemID(menu, i)), text, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0, {}};
        if (HMENU sub = ::GetSubMenu(menu, i)) it.items = Items(sub);
        out.push_back(it);
    }
    return out;
}

// A rectangle as "left,top,right,bottom", so that a failure shows it.
std::string Text(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

CRect InParent(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ScreenToClient(::GetParent(w.GetSafeHwnd()), &a);
    ::ScreenToClient(::GetParent(w.GetSafeHwnd()), &b);
    return CRect(a.x, a.y, b.x, b.y);
}

class AssetLayoutTest : public SecuritiesTest {
protected:
    void SetUp() override {
        SecuritiesTest::SetUp();
        AddAsset(1, "USDINR", 4);
        AddAsset(2, "GBPINR", 2);
        AddAsset(3, "EURINR", 4);
        main = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 760)));
        session.SetMainFrame(main);
        CAppRegistry().SetUserValue("MarketWatchPriceFont", "1");  // the user's settings key exists
    }
    void TearDown() override {
        for (CMDIChild* f : frames)
            if (::IsWindow(f->GetSafeHwnd())) f->DestroyWindow();
        frames.clear();
        if (::IsWindow(main->GetSafeHwnd())) main->DestroyWindow();
        session.SetMainFrame(nullptr);
        SecuritiesTest::TearDown();
    }
    CAssetWindow& OpenFrame() {
        auto* info = new WND_CREATE_INFO{};
        info->view_class = RUNTIME_CLASS(CAssetWindow);
        info->kind = kKindAssetWindow;
        info->cs.x = 200;
        info->cs.y = 72;
        info->cs.cx = 600;
        info->cs.cy = 26;
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_VISIBLE);
        auto* frame = new CMDIChild;
        frame->SetCreateInfo(info);
        EXPECT_TRUE(frame->Create(nullptr, "Asset Window", WS_CHILD | WS_VISIBLE, CRect(200, 72, 800, 98), main));
        frames.push_back(frame);
        testsupport::PumpPending();
        return *dynamic_cast<CAssetWindow*>(frame->GetView());
    }
    std::string Value(const std::string& name) {
        std::string v;
        CAppRegistry().GetUserValue(name, v);
        return v;
    }
    static std::vector<std::string> Fields(const std::string& v) {
        std::vector<std::string> out;
        std::stringstream s(v);
        for (std::string f; std::getline(s, f, '|');) out.push_back(f);
        return out;
    }

    CMDIFrameWnd* main = nullptr;
    std::vector<CMDIChild*> frames;
};

TEST_F(AssetLayoutTest, AFreshUserGetsTheDefaultStringAndTheShortDisplayItDescribes) {
    CAssetWindow& w = OpenFrame();
    ASSERT_EQ(w.RestoreSettings(), 1);
    EXPECT_EQ(Value("IndexWindow-0"), kDefault);
    // The stored rectangle, grown by what the view's border takes, so that
    // the row and the buttons show whole.
    EXPECT_EQ(Text(InParent(*w.GetFrame())), "560,18,798,39");
    EXPECT_EQ(w.GetDisplayMode(), 1);
    EXPECT_EQ(w.GetGrid()->GetHeaderHeight(), 0);
    EXPECT_EQ(w.GetGrid()->GetColumnWidth(2), 13);
    EXPECT_EQ(InParent(*w.GetGrid()), CRect(2, 2, 216, 17));
    EXPECT_EQ(InParent(w.GetUpButton()), CRect(217, 2, 234, 9));
    EXPECT_TRUE(w.GetUpButton().IsWindowVisible());
    EXPECT_TRUE(Save(w.GetFrame()->GetSafeHwnd(), "asset_short.png"));
}

TEST_F(AssetLayoutTest, TheSettingsStringComesBackAndRowOneIsNotKept) {
    CAssetWindow& w = OpenFrame();
    ASSERT_EQ(CAppRegistry().SetUserValue("IndexWindow-0", "300,40,700,200|0|Mine|0|1|0:80|1|80|150|90|90|16|-1|16|16|16|"
                                                           "1,1,380,120|0,0,0,0|0,0,0,0|"),
              1);
    ASSERT_EQ(w.RestoreSettings(), 1);
    EXPECT_EQ(w.GetDisplayMode(), 0);
    EXPECT_EQ(InParent(*w.GetFrame()), CRect(300, 40, 700, 200));
    std::string title;
    w.GetFrame()->GetWindowText(title);
    EXPECT_EQ(title, "Mine");
    EXPECT_EQ(w.GetGrid()->GetRowHeight(2), -1);  // field 12 is row 2
    EXPECT_GT(w.GetGrid()->GetHeaderHeight(), 0);

    // Stored under the number the caller gives: the same string, and a
    // hidden row 1 leaves no trace in it.
    w.GetGrid()->SetRowHeight(1, -1);
    ASSERT_EQ(w.StoreSettings(1), 1);
    const std::vector<std::string> f = Fields(Value("IndexWindow-1"));
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[0], "300,40,700,200");
    EXPECT_EQ(f[2], "Mine");
    EXPECT_EQ(f[3], "0");
    EXPECT_EQ(f[4], "1");
    // Row 1 is not in the string; row 3, not there yet, is kept shown.
    EXPECT_EQ((std::vector<std::string>{f[11], f[12], f[13]}), (std::vector<std::string>{"16", "-1", "16"}));
    EXPECT_EQ(f[16], "1,1,380,120");
    EXPECT_EQ(f[17], "0,0,0,0");  // the full display keeps no button rectangles

    // The log-off save keeps the layout under the window's own number.
    w.SendMessage(WM_SAVE_USER_SETTINGS, 1, 1);
    EXPECT_EQ(Fields(Value("IndexWindow-0"))[2], "Mine");

    // A window the kind-6 list does not hold (it holds two) restores nothing.
    CAssetWindow& second = OpenFrame();
    EXPECT_EQ(second.RestoreSettings(), 1);
    CAssetWindow& third = OpenFrame();
    EXPECT_EQ(third.RestoreSettings(), 0);
}

TEST_F(AssetLayoutTest, AShortValueAppliesTheFieldsItHas) {
    ASSERT_EQ(CAppRegistry().SetUserValue("IndexWindow-0", "100,10,400,30|0| |1|0|0:90,1:60,2:13,3:60|1|70|"), 1);
    CAssetWindow& w = OpenFrame();  // the window takes its settings once its frame holds it
    // Its place, widened to the grid and the buttons as they were created.
    EXPECT_EQ(Text(InParent(*w.GetFrame())), "100,10,695,30");
    EXPECT_EQ(w.GetGrid()->GetColumnWidth(0), 70);
    EXPECT_EQ(w.GetGrid()->GetColumnWidth(2), 13);
    EXPECT_EQ(w.GetGrid()->GetRowHeight(0), 16);  // as created
}

TEST_F(AssetLayoutTest, TheThemeStateComesBackWhole) {
    CAssetWindow& w = OpenFrame();
    w.SwitchDisplay();
    w.GetGrid()->SetColumnWidth(3, 0);
    w.m_strTitle = "Spot prices";
    BYTE* blob = nullptr;
    const uint16_t length = w.SaveWindowState(&blob);
    ASSERT_NE(blob, nullptr);
    EXPECT_GT(length, sizeof(ASSET_WINDOW_STATE));
    CAssetWindow& other = OpenFrame();
    other.RestoreWindowState(blob, length);
    delete[] blob;
    EXPECT_EQ(other.GetDisplayMode(), 0);
    EXPECT_EQ(other.m_strTitle, "Spot prices");
    EXPECT_EQ(other.GetGrid()->GetColumnWidth(3), 0);
    EXPECT_EQ(InParent(*other.GetGrid()), InParent(*w.GetGrid()));
    EXPECT_FALSE(other.GetUpButton().IsWindowVisible());
    // A cut blob restores the fixed part without reading past its end.
    other.RestoreWindowState(reinterpret_cast<const BYTE*>("short"), 5);
    EXPECT_EQ(other.GetDisplayMode(), 0);
}

TEST_F(AssetLayoutTest, TheMenuGreysTheGeometryOfTheShortDisplay) {
    CAssetWindow& w = OpenFrame();
    CMenu menu;
    w.BuildContextMenu(menu);
    const std::vector<Item> items = Items(menu.GetSafeHmenu());
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0].text, "&Full Asset Display");
    EXPECT_EQ(items[0].id, 60);
    EXPECT_TRUE(items[2].greyed);  // columns
    EXPECT_EQ(items[2].items.size(), 6u);
    EXPECT_EQ(items[2].items[5].id, 63);
    EXPECT_TRUE(items[2].items[1].checked);
    ASSERT_EQ(items[3].items.size(), 3u);  // a row per asset
    EXPECT_EQ(items[3].items[0].id, 64);
    EXPECT_EQ(items[4].text, "Hide &Grid Lines");
    EXPECT_TRUE(items[4].greyed);
    EXPECT_EQ(items[6].text, "Show &Caption");
    EXPECT_FALSE(items[6].greyed);
    EXPECT_EQ(items[7].text, "Switch to Normal Price Precision Font");
    EXPECT_EQ(items[11].text, "&Copy");
    menu.DestroyMenu();

    // Geometry commands do nothing in the short display; the name column never goes.
    const CRect before = InParent(*w.GetFrame());
    w.OnLayoutCommand(CAssetWindow::kCmdColumnBid);
    w.OnLayoutCommand(CAssetWindow::kCmdHeader);
    w.OnRowCommand(CAssetWindow::kCmdFirstRow);
    EXPECT_EQ(InParent(*w.GetFrame()), before);
    w.SwitchDisplay();
    const int nameWidth = w.GetGrid()->GetColumnWidth(0);
    w.OnLayoutCommand(CAssetWindow::kCmdColumnName);
    EXPECT_EQ(w.GetGrid()->GetColumnWidth(0), nameWidth);
    w.OnLayoutCommand(CAssetWindow::kCmdPriceFont);
    EXPECT_EQ(w.GetGrid()->GetColumnType(1), 1);
    EXPECT_EQ(session.m_AssetWindowPriceFont, 0);
}

TEST_F(AssetLayoutTest, TheFullDisplayGrowsByTheShownRowsAndShrinksBackWithoutItsHeader) {
    CAssetWindow& w = OpenFrame();
    const CRect shortFrame = InParent(*w.GetFrame());
    w.OnLayoutCommand(CAssetWindow::kCmdDisplay);
    EXPECT_EQ(w.GetDisplayMode(), 0);
    EXPECT_EQ(InParent(*w.GetFrame()).bottom, shortFrame.bottom + 2 * 16 + 3);
    EXPECT_FALSE(w.GetUpButton().IsWindowVisible());
    // Header and a column in the full display, then back to the short one.
    w.OnLayoutCommand(CAssetWindow::kCmdHeader);
    const int header = w.GetGrid()->GetHeaderHeight();
    EXPECT_GT(header, 0);
    const int spotWidth = w.GetGrid()->GetColumnWidth(3);
    ASSERT_GT(spotWidth, 0);
    w.OnLayoutCommand(CAssetWindow::kCmdColumnSpot);
    EXPECT_EQ(w.GetGrid()->GetColumnWidth(3), 0);
    EXPECT_EQ(InParent(*w.GetFrame()).Width(), shortFrame.Width() - spotWidth);
    w.OnLayoutCommand(CAssetWindow::kCmdColumnSpot);
    EXPECT_EQ(w.GetGrid()->GetColumnWidth(3), 90);
    EXPECT_EQ(InParent(*w.GetFrame()).Width(), shortFrame.Width() - spotWidth + 90);
    EXPECT_TRUE(Save(w.GetFrame()->GetSafeHwnd(), "asset_full.png"));
    w.OnLayoutCommand(CAssetWindow::kCmdDisplay);
    EXPECT_EQ(w.GetGrid()->GetHeaderHeight(), 0);
    EXPECT_EQ(InParent(*w.GetFrame()).bottom, shortFrame.bottom);
    EXPECT_TRUE(w.GetUpButton().IsWindowVisible());
}

TEST_F(AssetLayoutTest, RowsBeyondTwentyScrollAndTheLastShownRowStays) {
    for (int t = 10; t < 28; ++t) AddAsset(t, ("A" + std::to_string(t)).c_str(), 2);  // 21 assets in all
    CAssetWindow& w = OpenFrame();
    CGridCtrl& g = *w.GetGrid();
    ASSERT_EQ(g.GetRowCount(), 21);
    EXPECT_EQ(w.GetScrollMax(), 17 * 2);  // two rows beyond 19, one pitch each
    w.SwitchDisplay();
    // Hide the row at position 0, then show it again as the 21st: the frame stays.
    w.OnRowCommand(CAssetWindow::kCmdFirstRow);
    const int hiddenRow = g.GetRowOrder()[20];
    EXPECT_EQ(g.GetRowHeight(hiddenRow), -1);
    const CRect frame = InParent(*w.GetFrame());
    w.OnRowCommand(CAssetWindow::kCmdFirstRow + 20);
    EXPECT_EQ(g.GetRowHeight(hiddenRow), 16);
    EXPECT_EQ(InParent(*w.GetFrame()), frame);
    EXPECT_EQ(w.GetScrollMax(), (20 - 18) * 17);

    // Down to one shown row: that one cannot be hidden.
    for (int i = 0; i < 20; ++i) w.OnRowCommand(CAssetWindow::kCmdFirstRow);
    int shown = 0;
    for (int r = 0; r < g.GetRowCount(); ++r) shown += g.GetRowHeight(r) != -1;
    EXPECT_EQ(shown, 1);
    w.OnRowCommand(CAssetWindow::kCmdFirstRow);
    EXPECT_EQ(g.GetRowHeight(g.GetRowOrder()[0]), 16);
}

TEST_F(AssetLayoutTest, ExportWritesEveryCellAsCommaSeparatedText) {
    CAssetWindow& w = OpenFrame();
    SendTo(w, Make7213({2, 830000000, 831000000, 832000000, "OPTCUR", 820000000}));
    testsupport::TempFolder out{"assetexport"};
    platform::SetDriveMap({{'E', out.path}});
    const bool written = w.ExportTo("E:\\AssetDataExport.csv");
    platform::ResetDriveMap();
    ASSERT_TRUE(written);
    std::ifstream in(out.path + "/AssetDataExport.csv");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Asset Name"), std::string::npos);
    EXPECT_NE(text.str().find("GBPINR,83.00,83.10,83.20,1.20,1.46"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace sectest
