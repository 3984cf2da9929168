// The main frame's toolbar as a dealer uses it: the buttons' data words, the
// right click and its menu, the customisation dialog's ways in, the look, the
// drag guard, and the layout kept in the user's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "app/ShellHooks.h"
#include "app/ToolbarImages.h"
#include "app/UserLayout.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/ControlBar.h"
#include "platform/gfx/SysColors.h"
#include "platform/registry/Registry.h"
#include "platform/sys/StringTable.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

// The frame, recording the commands that reach it.
class CRecordingMain : public CVRANMain {
public:
    std::vector<UINT>* commands = nullptr;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // Recorded before the base class acts on it, so the list follows the order of arrival,
        // even when handling one command sends another. The low word is the command id.
        if (commands) commands->push_back(LOWORD(wParam));
        return CVRANMain::OnCommand(wParam, lParam);
    }
};

// Builds a real frame with its toolbar on a headless display and drives it through injected input.
// The frame is created with new and not deleted here, because a frame window deletes itself once
// its window is destroyed.
struct MainToolbar : ::testing::Test {
    CAppSession session;
    CRecordingMain* frame = nullptr;
    CToolBar* bar = nullptr;
    std::vector<UINT> commands;
    int dialogRuns = 0;
    testsupport::TempFolder registryFolder;
    std::string savedRegistry;

    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registryFolder.path);
        // Stands in for the customisation dialog: it counts the openings and checks that the right
        // bar is handed over. It captures the fixture, so TearDown has to clear it before the
        // fixture goes away.
        shell::GetHooks().customizeToolbar = [this](CControlBar* b) {
            EXPECT_EQ(b, bar);
            ++dialogRuns;
        };
        frame = new CRecordingMain;
        frame->commands = &commands;
        session.SetMainFrame(frame);
        ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
        ASSERT_EQ(frame->CreateToolBar(), 1);
        frame->HideFixedToolbarButtons();
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        bar = frame->GetToolBar();
        ASSERT_NE(bar, nullptr);
        testsupport::PumpPending();
        // Drops whatever arrived while the frame was being built, so that the tests can compare
        // the list exactly.
        commands.clear();
    }
    void TearDown() override {
        shell::GetHooks().customizeToolbar = nullptr;
        // Cut off before shutdown, so commands sent while the frame is torn down are not recorded.
        frame->commands = nullptr;
        frame->StopUIThreads();
        frame->DestroyWindow();
        testsupport::PumpPending();
        platform::SetRegistryFolder(savedRegistry);
    }

    // Screen coordinates of a button's centre, as the injected mouse events need them. They follow
    // the current order of the buttons, so ask again after a move.
    CPoint Middle(UINT id) const {
        CRect r;
        bar->GetItemRect(bar->CommandToIndex(id), &r);
        bar->ClientToScreen(&r);
        return r.CenterPoint();
    }
    // A right click (or double click) at a button with modifiers held.
    void RightClick(UINT id, std::initializer_list<UINT> held, bool twice = false) {
        const CPoint p = Middle(id);
        // The modifiers go down before the first press and up after the last release, so both
        // clicks of a pair carry them.
        for (UINT k : held) platform::display::InjectKey(k, true);
        platform::display::InjectMouseMove(p.x, p.y);
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            platform::display::InjectMouseButton(platform::display::MouseButton::kRight, true, p.x, p.y);
            platform::display::InjectMouseButton(platform::display::MouseButton::kRight, false, p.x, p.y);
        }
        for (UINT k : held) platform::display::InjectKey(k, false);
        testsupport::PumpPending();
    }
    // Shift and the left button are the toolbar control's own gesture for moving buttons on an
    // adjustable bar.
    void ShiftDrag(UINT id, CPoint to) {
        const CPoint from = Middle(id);
        platform::display::InjectKey(VK_SHIFT, true);
        platform::display::InjectMouseMove(from.x, from.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, from.x, from.y);
        testsupport::PumpPending();  // the bar holds the mouse from here on
        platform::display::InjectMouseMove(to.x, to.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, to.x, to.y);
        platform::display::InjectKey(VK_SHIFT, false);
        testsupport::PumpPending();
    }
    // Command ids from left to right. Separators appear as 0, and hidden buttons keep their place.
    std::vector<int> Order() const {
        std::vector<int> ids;
        for (int i = 0; i < bar->GetCount(); ++i) ids.push_back(static_cast<int>(bar->GetItemID(i)));
        return ids;
    }
    // TB_GETBUTTON takes a position, hence the conversion from the id; TB_ISBUTTONHIDDEN below
    // takes the id itself.
    DWORD_PTR Data(UINT id) const {
        TBBUTTON b{};
        bar->SendMessage(TB_GETBUTTON, bar->CommandToIndex(id), reinterpret_cast<LPARAM>(&b));
        return b.dwData;
    }
    bool Hidden(UINT id) const { return bar->SendMessage(TB_ISBUTTONHIDDEN, id) != 0; }
    std::string UserValue(const char* name) {
        std::string v;
        CAppRegistry().GetUserValue(name, v, 1);
        return v;
    }
};

TEST_F(MainToolbar, ButtonsCarryTheirDataWordsAndPictures) {
    constexpr DWORD_PTR kMark = CVRANMain::kToolCustomisable;
    // A data word combines the customisable mark with the command a right click sends. 7012
    // carries the mark and 32818; 7008 carries the mark alone, so it has no alternate command;
    // 7018 has neither and is hidden.
    const std::pair<UINT, DWORD_PTR> cases[] = {
        {7002, kMark | 32789}, {7003, kMark | 32814}, {7012, kMark | 32818}, {7013, kMark | 32823},
        {7014, kMark | 32821}, {7008, kMark},         {7015, kMark},         {7018, 0},
        {32881, kMark},        {32882, kMark},        {7026, kMark}};
    for (const auto& [id, data] : cases) EXPECT_EQ(Data(id), data) << id;
    EXPECT_TRUE(Hidden(7018));
    EXPECT_FALSE(Hidden(7019));
    EXPECT_TRUE(bar->GetStyle() & TBSTYLE_FLAT);
    EXPECT_TRUE(bar->GetStyle() & CCS_ADJUSTABLE);

    // Every button shows its own picture: no two cells of the strip alike, none empty.
    CRect barRect;
    bar->GetWindowRect(&barRect);
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    std::vector<std::vector<COLORREF>> seen;
    for (UINT id : shell::MainToolbarButtons()) {
        // Separators (0) and the hidden 7018 have no picture to compare.
        if (id == 0 || id == 7018) continue;
        CRect r;
        bar->GetItemRect(bar->CommandToIndex(id), &r);
        bar->ClientToScreen(&r);
        std::vector<COLORREF> cell;
        bool drawn = false;
        // Takes the 16 by 16 pixels that start 3 pixels inside the button, leaving out its border.
        // The composed picture covers the whole frame, so the frame's origin is subtracted from
        // the screen coordinates.
        for (int y = r.top + 3; y < r.top + 19; ++y)
            for (int x = r.left + 3; x < r.left + 19; ++x) {
                cell.push_back(picture->Pixel(x - frameRect.left, y - frameRect.top));
                // One pixel that differs from the button face colour is enough to count as drawn.
                drawn |= cell.back() != static_cast<COLORREF>(::GetSysColor(COLOR_BTNFACE));
            }
        EXPECT_TRUE(drawn) << id;
        for (const auto& other : seen) EXPECT_NE(cell, other) << id;
        seen.push_back(cell);
    }
    EXPECT_TRUE(platform::display::SaveWindowPng(bar->GetSafeHwnd(), testsupport::OutputPath("main_toolbar.png")));
}

// Right click: the alternate command; Ctrl: the look menu; Shift: nothing.
// The name after the line break of each button's string is what its tooltip
// and the customisation list show beside its picture.
TEST_F(MainToolbar, EveryCustomisableButtonHasItsName) {
    const std::pair<UINT, const char*> names[] = {
        {7002, "Market By Price"}, {7007, "Market Watch"}, {7008, "Buy Order Entry"},
        {7009, "Sell Order Entry"}, {7012, "Outstanding Orders"}, {7017, "Online Backup"},
        {32807, "DBSnapShot"}, {32882, "Trading Member Kill Switch"}, {7026, "Help"},
    };
    // Takes the part after the first line break, or the whole string if it has none.
    auto nameOf = [](UINT id) {
        const std::string s = platform::StringText(id);
        const size_t nl = s.find('\n');
        return nl == std::string::npos ? s : s.substr(nl + 1);
    };
    for (const auto& [id, name] : names) EXPECT_EQ(nameOf(id), name) << id;
    for (UINT id : shell::MainToolbarButtons()) {
        // Buttons without the mark are not held to having a name.
        if (id == 0 || !(Data(id) & CVRANMain::kToolCustomisable)) continue;
        EXPECT_FALSE(nameOf(id).empty()) << id;
    }
}

TEST_F(MainToolbar, RightClickSendsTheAlternateCommand) {
    RightClick(7012, {});
    EXPECT_EQ(commands, std::vector<UINT>{32818});
    commands.clear();
    // Neither click may send anything: 7008 has no alternate command in its data word, and Shift
    // suppresses the one 7012 has.
    RightClick(7008, {});  // no alternate command
    RightClick(7012, {VK_SHIFT});
    EXPECT_TRUE(commands.empty());

    // Built directly to pin down the order of the items, since the keyboard steps below choose by
    // position.
    CMenu menu;
    frame->BuildToolbarMenu(menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    char text[32] = {};
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, 0), 7028u);
    ::GetMenuString(menu.m_hMenu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "3D Look");  // the bar is flat
    // Ctrl+right click, then the second item from the keyboard: the look changes.
    platform::display::InjectKey(VK_CONTROL, true);
    // The click is spelled out instead of using RightClick, because that helper pumps at its end.
    // The menu runs its own loop once it opens, so the keys that choose from it have to be queued
    // before the pumping starts.
    const CPoint p = Middle(7012);
    platform::display::InjectMouseMove(p.x, p.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, true, p.x, p.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, false, p.x, p.y);
    platform::display::InjectKey(VK_CONTROL, false);
    // The menu opens with nothing selected: the first Down reaches item 0, the second reaches item
    // 1, the look command 7027.
    platform::display::InjectKeyPress(VK_DOWN);
    platform::display::InjectKeyPress(VK_DOWN);
    platform::display::InjectKeyPress(VK_RETURN);
    testsupport::PumpPending();
    EXPECT_EQ(commands, std::vector<UINT>{7027});
    EXPECT_FALSE(bar->GetStyle() & TBSTYLE_FLAT);
    CMenu again;
    // The item names the look it would switch to, so its text changes with the bar's style.
    frame->BuildToolbarMenu(again);
    ::GetMenuString(again.m_hMenu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Flat Look");
}

TEST_F(MainToolbar, TheDialogOpensByShiftRightDoubleClickAndCommand7028) {
    // Without Shift a double right click must not open the dialog, even on a customisable button.
    RightClick(7013, {}, true);
    EXPECT_EQ(dialogRuns, 0);
    RightClick(7013, {VK_SHIFT}, true);
    EXPECT_EQ(dialogRuns, 1);
    frame->SendMessage(WM_COMMAND, 7028);
    EXPECT_EQ(dialogRuns, 2);
    // 7027 toggles the look, so sending it twice ends with the flat bar the test began with.
    frame->SendMessage(WM_COMMAND, 7027);
    frame->SendMessage(WM_COMMAND, 7027);
    EXPECT_TRUE(bar->GetStyle() & TBSTYLE_FLAT);
}

TEST_F(MainToolbar, DraggingMovesButtonsButNeverRemovesThem) {
    const std::vector<int> start = Order();
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    // An adjustable toolbar deletes a button that is dropped outside it unless its owner refuses;
    // the unchanged order shows the refusal.
    ShiftDrag(7008, CPoint(frameRect.CenterPoint()));  // dropped off the bar
    EXPECT_EQ(Order(), start);
    // Five pixels left of the centre lies in the left half of 7002, which makes the drop land
    // before that button.
    ShiftDrag(7008, Middle(7002) - CSize(5, 0));  // before Market By Price
    std::vector<int> moved = start;
    // 7008 starts at position 6, after five buttons and a separator, and ends at position 0.
    moved.erase(moved.begin() + 6);
    moved.insert(moved.begin(), 7008);
    EXPECT_EQ(Order(), moved);
}

// "ToolButtons" and "ToolPos" written at log-off come back at the next logon.
TEST_F(MainToolbar, LayoutIsStoredAndRestored) {
    bar->SendMessage(TB_HIDEBUTTON, 7004, TRUE);
    // This shifts the five buttons and the separator before 7008 one place to the right, which
    // puts that separator at position 6 for the next move.
    bar->SendMessage(TB_MOVEBUTTON, bar->CommandToIndex(7008), 0);
    bar->SendMessage(TB_MOVEBUTTON, 6, 9);  // the first separator next to the second
    const std::vector<int> stored = Order();
    userlayout::WriteToolbarSettings(1);
    // A hidden button is stored with a minus sign, so 7004 keeps both its place and its state. The
    // 31 characters compared cover the first six entries with their commas.
    EXPECT_EQ(UserValue("ToolButtons").substr(0, 31), "7008,7002,7003,-7004,7006,7007,");
    EXPECT_EQ(UserValue("ToolButtons").find(",0,0,"), std::string::npos);  // written as one 0
    CRect docked;
    bar->GetWindowRect(&docked);
    // The numbers are top, left, bottom and right, with the top negated while the bar is docked.
    EXPECT_EQ(UserValue("ToolPos"), std::to_string(-docked.top) + "," + std::to_string(docked.left) + "," +
                                         std::to_string(docked.bottom) + "," + std::to_string(docked.right));

    // A fresh bar takes the stored order and hidden buttons, docked at the top.
    frame->GetToolBar()->DestroyWindow();
    ASSERT_EQ(frame->CreateToolBar(), 1);
    // The old bar is gone, and the helpers work through this pointer, so it has to be fetched
    // again before they are used.
    bar = frame->GetToolBar();
    userlayout::ReadToolbarSettings(1);
    // The positions up to the dropped separator are the stored ones.
    const std::vector<int> now = Order();
    ASSERT_EQ(now.size(), stored.size());
    // The ten positions 0 to 9 end with the separator that was moved to 9. Its neighbour at 10 was
    // merged into the same stored 0, so the order from there on is not compared.
    EXPECT_EQ(std::vector<int>(now.begin(), now.begin() + 10), std::vector<int>(stored.begin(), stored.begin() + 10));
    EXPECT_TRUE(Hidden(7004));
    EXPECT_FALSE(Hidden(7002));
    EXPECT_FALSE(bar->IsFloating());

    // Floating: the place is kept, and the bar floats there again.
    frame->FloatControlBar(bar, CPoint(300, 200));
    CRect floating;
    bar->GetWindowRect(&floating);
    userlayout::WriteToolbarSettings(1);
    // Docked again after writing, so that the bar can be floating afterwards only because the
    // stored place was read.
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    userlayout::ReadToolbarSettings(1);
    ASSERT_TRUE(bar->IsFloating());
    CRect back;
    bar->GetWindowRect(&back);
    EXPECT_EQ(back.TopLeft(), floating.TopLeft());

    // A place outside the frame, or not four numbers: the bar stays docked.
    for (const char* pos : {"5000,10,5030,400", "300,10,x,400", "300,10"}) {
        // Each round starts from a docked bar; otherwise the bar left floating by the check above
        // would hide whether the stored text was refused. The first place has its top at 5000, far
        // below the 768-pixel screen.
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        CAppRegistry().SetUserValue("ToolPos", pos, 1);
        userlayout::ReadToolbarSettings(1);
        EXPECT_FALSE(bar->IsFloating()) << pos;
    }
}

}  // namespace
