// The menu bar keeps working whichever the program turns on first: its menu
// handling or the controls (a program that did the menu first lost its bar).
// Each case runs in a fresh process, since the controls register once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/controls/tests/Harness.h"
#include "test-support/Pump.h"

namespace {

// Exit 0 when the frame's menu bar shows its items' text on the menu colour.
[[noreturn]] void DrawBarAndExit(bool menuHandlingFirst) {
    if (!platform::display::Start("headless")) std::_Exit(2);
    if (menuHandlingFirst) platform::controls::SetMenuBarHandling(true);
    platform::controls::RegisterControls();
    if (!menuHandlingFirst) platform::controls::SetMenuBarHandling(true);
    ctltest::Parent parent;
    SetWindowLongPtr(parent.hwnd(), GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowPos(parent.hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&File");
    AppendMenu(bar, MF_STRING, 2, "&Help");
    SetMenu(parent.hwnd(), bar);
    DrawMenuBar(parent.hwnd());
    testsupport::PumpPending();
    auto screen = platform::display::Compose(parent.hwnd());
    if (!screen) std::_Exit(3);
    RECT win{};
    GetWindowRect(parent.hwnd(), &win);
    POINT origin{0, 0};
    ClientToScreen(parent.hwnd(), &origin);
    const int barBottom = origin.y - win.top;
    const RECT strip{0, barBottom - GetSystemMetrics(SM_CYMENU), 120, barBottom};
    const bool drawn = ctltest::CountDark(*screen, strip) > 15 &&
                       ctltest::CountColour(*screen, strip, GetSysColor(COLOR_MENU)) > 500;
    std::_Exit(drawn ? 0 : 1);
}

TEST(DefaultProcFilters, MenuBarDrawnWhicheverIsTurnedOnFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawBarAndExit(true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(DrawBarAndExit(false), testing::ExitedWithCode(0), "");
}

}  // namespace
