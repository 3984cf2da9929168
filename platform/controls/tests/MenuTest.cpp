#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Menu.h"
#include "test-support/Pump.h"

namespace {

using namespace ctltest;
namespace vk = platform::controls::vk;

constexpr UINT kVkAdd = 0x6B;
constexpr UINT kVkF5 = 0x74;

struct MenuFixture : ::testing::Test {
    ServicesScope services;
    Parent parent{400, 300};
    std::vector<HMENU> initPopups;
    std::vector<UINT> sysCommands;
    UINT grayOnInit = 0;  // a command the window grays whenever its popup opens

    void SetUp() override {
        parent.onOther = [this](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
            if (msg == WM_INITMENUPOPUP) {
                initPopups.push_back(reinterpret_cast<HMENU>(wParam));
                if (grayOnInit) EnableMenuItem(reinterpret_cast<HMENU>(wParam), grayOnInit, MF_BYCOMMAND | MF_GRAYED);
                return 0;
            }
            if (msg == WM_SYSCOMMAND) {
                sysCommands.push_back(static_cast<UINT>(wParam));
                return 0;
            }
            return -1;
        };
    }
    void TearDown() override { parent.onOther = nullptr; }

    void PostKey(UINT key) { PostMessage(parent.hwnd(), WM_KEYDOWN, key, 1); }
    void PostChar(char c) { PostMessage(parent.hwnd(), WM_CHAR, static_cast<WPARAM>(c), 1); }
    // Runs the posted messages through the window (posted commands land in notes).

    // A: 100, separator, B: 101 (grayed), C: 102, D -> { E: 103 }, &Delete: 104
    HMENU MakePopup() {
        HMENU m = CreatePopupMenu();
        HMENU sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 103, "E");
        AppendMenu(m, MF_STRING, 100, "A");
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING | MF_GRAYED, 101, "B");
        AppendMenu(m, MF_STRING | MF_CHECKED, 102, "C\tCtrl+C");
        AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "D");
        AppendMenu(m, MF_STRING, 104, "&Delete");
        return m;
    }
    UINT Track(HMENU m, UINT flags = TPM_RETURNCMD) {
        return static_cast<UINT>(TrackPopupMenu(m, flags, 50, 60, 0, parent.hwnd(), nullptr));
    }
};

TEST_F(MenuFixture, PopupChoiceComesBackAsItsCommand) {
    HMENU m = MakePopup();
    // Down x3 passes the separator and stops on the grayed item on the way.
    PostKey(vk::kDown);
    PostKey(vk::kDown);
    PostKey(vk::kDown);
    PostKey(vk::kReturn);
    EXPECT_EQ(Track(m), 102u);
    EXPECT_EQ(initPopups, (std::vector<HMENU>{m}));

    // A grayed item cannot be chosen.
    PostKey(vk::kDown);
    PostKey(vk::kDown);
    PostKey(vk::kReturn);
    EXPECT_EQ(Track(m), 0u);

    // Mnemonic, submenu by Right, and Esc.
    PostChar('d');
    EXPECT_EQ(Track(m), 104u);
    initPopups.clear();
    PostKey(vk::kUp);  // wraps to the last item
    PostKey(vk::kUp);  // the popup D
    PostKey(vk::kRight);
    PostKey(vk::kReturn);
    EXPECT_EQ(Track(m), 103u);
    ASSERT_EQ(initPopups.size(), 2u);
    EXPECT_EQ(initPopups[1], GetSubMenu(m, 4));
    PostKey(vk::kEscape);
    EXPECT_EQ(Track(m), 0u);
    EXPECT_EQ(platform::WindowCount(), 1u);  // no popup window left behind

    // Without TPM_RETURNCMD the command is posted to the owner.
    PostKey(vk::kDown);
    PostKey(vk::kReturn);
    EXPECT_EQ(Track(m, TPM_LEFTBUTTON), TRUE);
    testsupport::PumpPending();
    EXPECT_EQ(parent.CommandCodes(100).size(), 1u);
    DestroyMenu(m);
    EXPECT_FALSE(IsMenu(m));
}

TEST_F(MenuFixture, MouseChoosesAndAPressOutsideDismisses) {
    HMENU m = MakePopup();
    // The popup opens at (50, 60) on the screen; its first item starts 3 pixels down.
    POINT origin{0, 0};
    ClientToScreen(parent.hwnd(), &origin);
    const int itemY = 60 + 3 + 5;
    PostMessage(parent.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(60 - origin.x), static_cast<WORD>(itemY - origin.y)));
    PostMessage(parent.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(60 - origin.x), static_cast<WORD>(itemY - origin.y)));
    EXPECT_EQ(Track(m), 100u);
    PostMessage(parent.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(300 - origin.x), static_cast<WORD>(250 - origin.y)));
    EXPECT_EQ(Track(m), 0u);
    // The right button chooses only with TPM_RIGHTBUTTON.
    PostMessage(parent.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(60 - origin.x), static_cast<WORD>(itemY - origin.y)));
    PostKey(vk::kEscape);
    EXPECT_EQ(Track(m), 0u);
    PostMessage(parent.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(60 - origin.x), static_cast<WORD>(itemY - origin.y)));
    EXPECT_EQ(Track(m, TPM_RETURNCMD | TPM_RIGHTBUTTON), 100u);
    DestroyMenu(m);
}

TEST_F(MenuFixture, MenusBuiltAtRunTime) {
    HMENU m = MakePopup();
    EXPECT_EQ(GetMenuItemCount(m), 6);
    EXPECT_EQ(GetMenuItemID(m, 1), 0u);
    EXPECT_EQ(GetMenuItemID(m, 4), static_cast<UINT>(-1));
    EXPECT_EQ(CheckMenuItem(m, 102, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(EnableMenuItem(m, 103, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);  // found inside the popup
    EXPECT_EQ(GetMenuState(m, 103, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_STRING, 99, "First"));
    EXPECT_EQ(GetMenuItemID(m, 0), 99u);
    EXPECT_TRUE(ModifyMenu(m, 99, MF_BYCOMMAND | MF_STRING, 98, "Renamed"));
    char buf[32];
    GetMenuString(m, 98, buf, sizeof buf, MF_BYCOMMAND);
    EXPECT_STREQ(buf, "Renamed");
    EXPECT_TRUE(DeleteMenu(m, 98, MF_BYCOMMAND));
    HMENU sub = GetSubMenu(m, 4);
    EXPECT_TRUE(RemoveMenu(m, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));  // removed, not destroyed
    DestroyMenu(sub);
    DestroyMenu(m);

    platform::controls::RegisterMenuResource(
        7, {{MF_POPUP, 0, "&File", {{MF_STRING, 1, "&Open", {}}, {MF_SEPARATOR, 0, "", {}}, {MF_STRING, 2, "E&xit", {}}}}});
    HMENU bar = LoadMenu(nullptr, 7u);
    ASSERT_TRUE(IsMenu(bar));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 3);
    EXPECT_EQ(LoadMenu(nullptr, 8u), nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuFixture, AcceleratorsRunCommandsUnlessTheirItemIsGrayed) {
    HMENU bar = CreateMenu();
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 201, "&Copy\tCtrl+C");
    AppendMenu(edit, MF_STRING, 200, "&Refresh\tF5");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    SetMenu(parent.hwnd(), bar);
    const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'C', 201}, {FVIRTKEY, kVkF5, 200}, {FVIRTKEY, kVkAdd, 202},
                          {FVIRTKEY | FSHIFT | FALT, 'S', 203}, {0, 'x', 204}};
    HACCEL table = CreateAcceleratorTable(keys, 5);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 5);
    auto translate = [&](UINT msg, WPARAM key, LPARAM lp = 1) {
        MSG m{parent.hwnd(), msg, key, lp, 0, {0, 0}};
        return TranslateAccelerator(parent.hwnd(), table, &m);
    };

    services.services.SetKeyDown(vk::kControl, true);
    EXPECT_EQ(translate(WM_KEYDOWN, 'C'), 1);
    services.services.SetKeyDown(vk::kControl, false);
    ASSERT_EQ(parent.CommandCodes(201), (std::vector<UINT>{1}));  // code 1: from an accelerator
    EXPECT_EQ(initPopups, (std::vector<HMENU>{edit}));

    // The window grays Copy when the popup is prepared: the key then does nothing.
    grayOnInit = 201;
    services.services.SetKeyDown(vk::kControl, true);
    EXPECT_EQ(translate(WM_KEYDOWN, 'C'), 1);
    services.services.SetKeyDown(vk::kControl, false);
    EXPECT_EQ(parent.CommandCodes(201).size(), 1u);

    // Modifiers must match exactly.
    EXPECT_EQ(translate(WM_KEYDOWN, 'C'), 0);
    services.services.SetKeyDown(vk::kShift, true);
    EXPECT_EQ(translate(WM_KEYDOWN, kVkF5), 0);
    EXPECT_EQ(translate(WM_SYSKEYDOWN, 'S', 1L << 29), 1);  // Alt comes with the system key
    services.services.SetKeyDown(vk::kShift, false);
    EXPECT_EQ(parent.CommandCodes(203).size(), 1u);
    EXPECT_EQ(translate(WM_KEYDOWN, kVkF5), 1);
    EXPECT_EQ(translate(WM_KEYDOWN, kVkAdd), 1);  // keypad key, in no menu
    EXPECT_EQ(translate(WM_CHAR, 'x'), 1);
    EXPECT_EQ(translate(WM_KEYDOWN, 'X'), 0);  // a character entry is not a key entry
    EXPECT_EQ(parent.CommandCodes(200).size(), 1u);
    EXPECT_EQ(parent.CommandCodes(202).size(), 1u);
    EXPECT_EQ(parent.CommandCodes(204).size(), 1u);

    // Tables are swapped at run time; a destroyed one translates nothing.
    platform::controls::RegisterAcceleratorResource(128, {{FVIRTKEY, kVkF5, 300}});
    HACCEL other = LoadAccelerators(nullptr, 128u);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(translate(WM_KEYDOWN, kVkF5), 0);
    table = other;
    EXPECT_EQ(translate(WM_KEYDOWN, kVkF5), 1);
    EXPECT_EQ(parent.CommandCodes(300).size(), 1u);
    DestroyAcceleratorTable(other);
    SetMenu(parent.hwnd(), nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuFixture, SystemMenuWithRunTimeEntries) {
    SetWindowLongPtr(parent.hwnd(), GWL_STYLE, GetWindowLongPtr(parent.hwnd(), GWL_STYLE) | WS_SYSMENU);
    HMENU sys = GetSystemMenu(parent.hwnd(), FALSE);
    ASSERT_TRUE(IsMenu(sys));
    EXPECT_EQ(GetSystemMenu(parent.hwnd(), FALSE), sys);
    EXPECT_NE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sys, MF_STRING, 0x0010, "&About...");
    // Alt+Space opens it; the mnemonic chooses the new entry.
    PostChar('a');
    LRESULT r = -1;
    EXPECT_TRUE(platform::controls::MenuDefaultHandling(parent.hwnd(), WM_SYSCHAR, ' ', 1L << 29, &r));
    EXPECT_EQ(sysCommands, (std::vector<UINT>{0x0010}));
    // Its commands also come from accelerators as WM_SYSCOMMAND.
    const ACCEL key{FVIRTKEY, kVkF5, 0x0010};
    HACCEL table = CreateAcceleratorTable(&key, 1);
    MSG m{parent.hwnd(), WM_KEYDOWN, kVkF5, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(parent.hwnd(), table, &m), 1);
    EXPECT_EQ(sysCommands.size(), 2u);
    DestroyAcceleratorTable(table);
    EXPECT_EQ(GetSystemMenu(parent.hwnd(), TRUE), nullptr);
    EXPECT_FALSE(IsMenu(sys));
}

TEST_F(MenuFixture, MenuBarByKeyboard) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU view = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&Open");
    AppendMenu(view, MF_STRING, 2, "&Toolbar");
    AppendMenu(view, MF_STRING, 3, "&Status bar");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenu(bar, MF_STRING, 9, "&Run");
    SetMenu(parent.hwnd(), bar);

    // Alt+V, then Down to the second item.
    PostKey(vk::kDown);
    PostKey(vk::kReturn);
    LRESULT r = -1;
    EXPECT_TRUE(platform::controls::MenuDefaultHandling(parent.hwnd(), WM_SYSCHAR, 'v', 1L << 29, &r));
    testsupport::PumpPending();
    EXPECT_EQ(parent.CommandCodes(3).size(), 1u);

    // Alt alone opens File; Right moves to View; Esc closes.
    PostKey(vk::kRight);
    PostKey(vk::kReturn);
    EXPECT_FALSE(platform::controls::MenuDefaultHandling(parent.hwnd(), WM_SYSKEYDOWN, vk::kMenu, 1L << 29, &r));
    EXPECT_TRUE(platform::controls::MenuDefaultHandling(parent.hwnd(), WM_SYSKEYUP, vk::kMenu, 0, &r));
    testsupport::PumpPending();
    EXPECT_EQ(parent.CommandCodes(2).size(), 1u);
    EXPECT_EQ(initPopups, (std::vector<HMENU>{view, file, view}));

    // A command item on the bar itself runs from the keyboard too.
    PostKey(vk::kRight);
    PostKey(vk::kRight);
    PostKey(vk::kReturn);
    EXPECT_TRUE(platform::controls::MenuDefaultHandling(parent.hwnd(), WM_SYSCHAR, 'f', 1L << 29, &r));
    testsupport::PumpPending();
    EXPECT_EQ(parent.CommandCodes(9).size(), 1u);

    // Installed in the default procedure, the menu keys of a child reach its frame's bar.
    platform::controls::SetMenuBarHandling(true);
    HWND child = parent.Make(WC_STATIC, "x", 0, 0, 0, 10, 10, 77);
    PostKey(vk::kReturn);
    SendMessage(child, WM_SYSCHAR, 'f', 1L << 29);
    testsupport::PumpPending();
    EXPECT_EQ(parent.CommandCodes(1).size(), 1u);
    platform::controls::SetMenuBarHandling(false);
    PostKey(vk::kEscape);  // nothing opens now: the key stays queued for the window
    SendMessage(child, WM_SYSCHAR, 'f', 1L << 29);
    MSG left{};
    EXPECT_TRUE(PeekMessage(&left, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));

    // The bar draws its items.
    auto surface = std::make_shared<platform::gfx::MemorySurface>(300, 19, false, RGB(255, 0, 255));
    CDC dc;
    dc.AttachTarget(surface);
    platform::controls::PaintMenuBar(parent.hwnd(), dc.GetSafeHdc(), RECT{0, 0, 300, 19});
    EXPECT_GT(CountDark(*surface, RECT{0, 0, 80, 19}), 10);
    SetMenu(parent.hwnd(), nullptr);
    DestroyMenu(bar);
}

// Alt let go opens the bar only after an Alt pressed alone: an Alt+key that
// an accelerator took (Alt+F6 opening its window) leaves no menu behind.
TEST_F(MenuFixture, AltLetGoAfterAnAcceleratorOpensNoMenu) {
    HMENU bar = CreateMenu();
    HMENU market = CreatePopupMenu();
    AppendMenu(market, MF_STRING, 1, "&Watch");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(market), "&Market");
    SetMenu(parent.hwnd(), bar);
    const ACCEL key{FVIRTKEY | FALT, 0x75, 7};  // Alt+F6
    HACCEL table = CreateAcceleratorTable(&key, 1);
    LRESULT r = -1;
    EXPECT_FALSE(platform::controls::MenuDefaultHandling(parent.hwnd(), WM_SYSKEYDOWN, vk::kMenu, 1L << 29, &r));
    MSG f6{parent.hwnd(), WM_SYSKEYDOWN, 0x75, 1L << 29, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(parent.hwnd(), table, &f6), 1);
    EXPECT_EQ(parent.CommandCodes(7).size(), 1u);
    // A menu that opened here would take the Enter and run Watch.
    PostKey(vk::kReturn);
    EXPECT_FALSE(platform::controls::MenuDefaultHandling(parent.hwnd(), WM_SYSKEYUP, vk::kMenu, 0, &r));
    EXPECT_TRUE(initPopups.empty()) << "the Market menu opened";
    testsupport::PumpPending();
    EXPECT_TRUE(parent.CommandCodes(1).empty());
    DestroyAcceleratorTable(table);
    SetMenu(parent.hwnd(), nullptr);
    DestroyMenu(bar);
}

// Menu titles and items underline their mnemonic letter.
TEST_F(MenuFixture, MnemonicsAreUnderlined) {
    auto paintBar = [&](const char* title) {
        HMENU bar = CreateMenu();
        HMENU popup = CreatePopupMenu();
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
        SetMenu(parent.hwnd(), bar);
        auto surface = std::make_shared<platform::gfx::MemorySurface>(120, 19, false, RGB(255, 0, 255));
        CDC dc;
        dc.AttachTarget(surface);
        platform::controls::PaintMenuBar(parent.hwnd(), dc.GetSafeHdc(), RECT{0, 0, 120, 19});
        SetMenu(parent.hwnd(), nullptr);
        DestroyMenu(bar);
        return CountDark(*surface, RECT{0, 0, 120, 19});
    };
    EXPECT_GT(paintBar("&Market"), paintBar("Market") + 3) << "no line under the M";
}

}  // namespace
