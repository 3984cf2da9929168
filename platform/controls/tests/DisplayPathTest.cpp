// The controls on the headless display: painted through BeginPaint as the
// screen composes them, and driven by injected keys through the message loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "platform/controls/DisplayServices.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "test-support/Pump.h"

using namespace ctltest;

namespace {

// Runs the controls against the headless display. The parent is made with the fixture, before
// SetUp starts the display, and is held by pointer so that TearDown can destroy it while the
// display still runs. A plain member would live until after Stop.
struct DisplayPath : ::testing::Test {
    platform::controls::DisplayServices services;
    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        // The keyboard state is the display's, not the fixture's, so a key held in an earlier test
        // could otherwise carry over.
        platform::display::ResetKeyboard();
        platform::controls::SetControlServices(&services);
    }
    void TearDown() override {
        // The pointer handed over in SetUp refers to a member of this fixture, so it is withdrawn
        // before the fixture goes.
        platform::controls::SetControlServices(nullptr);
        parent.reset();
        platform::display::Stop();
    }
    std::unique_ptr<Parent> parent = std::make_unique<Parent>(300, 200);
};

TEST_F(DisplayPath, ControlsPaintThroughTheScreen) {
    HWND edit = parent->Make(WC_EDIT, "Typed text", ES_AUTOHSCROLL, 10, 10, 150, 22, 1);
    HWND button = parent->Make(WC_BUTTON, "Submit", BS_PUSHBUTTON, 10, 40, 80, 24, 2);
    HWND list = parent->Make(WC_LISTBOX, "", LBS_NOTIFY, 10, 70, 100, 60, 3);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(list, LB_SETCURSEL, 0, 0);
    (void)edit;
    (void)button;
    // Painting waits for the message queue to be served, so without this Compose could show
    // controls not yet painted.
    testsupport::PumpPending();
    auto screen = platform::display::Compose(parent->hwnd());
    ASSERT_TRUE(screen);
    SavePng(*screen, "display_path");
    POINT origin{0, 0};
    ClientToScreen(parent->hwnd(), &origin);
    RECT pr{};
    GetWindowRect(parent->hwnd(), &pr);
    // The composed picture starts at the window's outer corner, while children are placed in
    // client coordinates. ox and oy measure the frame between the two and are added to each
    // rectangle below.
    const int ox = origin.x - pr.left, oy = origin.y - pr.top;
    EXPECT_GT(CountDark(*screen, RECT{ox + 12, oy + 12, ox + 80, oy + 30}), 20);                      // edit text
    EXPECT_GT(CountColour(*screen, RECT{ox + 12, oy + 42, ox + 88, oy + 62}, GetSysColor(COLOR_BTNFACE)), 200);
    EXPECT_GT(CountColour(*screen, RECT{ox + 10, oy + 70, ox + 110, oy + 84}, GetSysColor(COLOR_HIGHLIGHT)), 100);
}

TEST_F(DisplayPath, GroupBoxMadeBeforeItsButtonsLeavesThemSeenAndClickable) {
    HWND group = parent->Make(WC_BUTTON, "Side", BS_GROUPBOX, 10, 10, 160, 70, 1);
    // The button, 20 to 100 by 35 to 55, lies wholly within the group box, 10 to 170 by 10 to 80.
    // Both windows cover the point (30, 45) clicked below, so the group box must neither paint
    // over the button nor take its mouse input.
    HWND radio = parent->Make(WC_BUTTON, "Buy", BS_AUTORADIOBUTTON, 20, 35, 80, 20, 2);
    (void)group;
    testsupport::PumpPending();
    auto screen = platform::display::Compose(parent->hwnd());
    ASSERT_TRUE(screen);
    SavePng(*screen, "group_over_radio");
    POINT origin{0, 0};
    ClientToScreen(parent->hwnd(), &origin);
    RECT pr{};
    GetWindowRect(parent->hwnd(), &pr);
    const int ox = origin.x - pr.left, oy = origin.y - pr.top;
    EXPECT_GT(CountDark(*screen, RECT{ox + 20, oy + 35, ox + 100, oy + 55}), 20);  // circle and caption
    EXPECT_GT(CountDark(*screen, RECT{ox + 18, oy + 10, ox + 50, oy + 24}), 10);   // the group's caption
    POINT at{30, 45};
    ClientToScreen(parent->hwnd(), &at);
    platform::display::InjectMouseMove(at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, at.x, at.y);
    testsupport::PumpPending();
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, at.x, at.y);
    testsupport::PumpPending();
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(DisplayPath, InjectedKeysReachTheFocusedEdit) {
    HWND edit = parent->Make(WC_EDIT, "", ES_AUTOHSCROLL | ES_UPPERCASE, 10, 10, 150, 22, 1);
    SetFocus(edit);
    // No Shift is pressed, so the capitals expected below come from ES_UPPERCASE.
    for (UINT vk : {0x41u, 0x42u, 0x31u}) platform::display::InjectKeyPress(vk);  // A B 1
    testsupport::PumpPending();
    char buf[16] = {};
    GetWindowText(edit, buf, sizeof buf);
    EXPECT_STREQ(buf, "AB1");
    // Shift+Left then Ctrl+C through the real key state and clipboard.
    // (Pumped key by key: a key's handler reads the key state of its moment.)
    platform::display::InjectKey(VK_SHIFT, true);
    testsupport::PumpPending();
    platform::display::InjectKeyPress(VK_LEFT);
    testsupport::PumpPending();
    platform::display::InjectKey(VK_SHIFT, false);
    platform::display::InjectKey(VK_CONTROL, true);
    testsupport::PumpPending();
    platform::display::InjectKeyPress(0x43);
    testsupport::PumpPending();
    platform::display::InjectKey(VK_CONTROL, false);
    testsupport::PumpPending();
    DWORD s = 0, e = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    // Typing left the caret at 3 and Shift+Left takes it to 2, so the selection is the last
    // character, from 2 up to but not including 3.
    EXPECT_EQ(s, 2u);
    EXPECT_EQ(e, 3u);
    std::string clip;
    ASSERT_TRUE(platform::display::GetClipboardText(clip));
    EXPECT_EQ(clip, "1");
}

TEST_F(DisplayPath, FrameScrollBarOfAListScrollsAndPaints) {
    HWND list = parent->Make(WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL, 10, 10, 120, 100, 4);
    for (int i = 0; i < 30; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    testsupport::PumpPending();
    RECT bar{}, wr{};
    // The rectangle is relative to the list window's own corner, so it is shifted by wr for the
    // mouse, and by wr less pr for the picture.
    ASSERT_TRUE(platform::controls::WindowScrollBarRect(list, SB_VERT, bar)) << std::hex << GetWindowLongPtr(list, GWL_STYLE);
    GetWindowRect(list, &wr);
    const int x = wr.left + (bar.left + bar.right) / 2, y = wr.top + bar.bottom - 4;  // the down arrow
    platform::display::InjectMouseMove(x, y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
    testsupport::PumpPending();
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
    testsupport::PumpPending();
    // One press of the arrow moves one line, from 0 to 1. The list's top index and the bar's
    // position are read by separate calls and must agree.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    auto screen = platform::display::Compose(parent->hwnd());
    SavePng(*screen, "display_framebar");
    RECT pr{};
    GetWindowRect(parent->hwnd(), &pr);
    const RECT onScreen{wr.left - pr.left + bar.left, wr.top - pr.top + bar.top, wr.left - pr.left + bar.right,
                        wr.top - pr.top + bar.bottom};
    EXPECT_GT(CountDark(*screen, onScreen), 20);  // arrows and the thumb's edges
}

}  // namespace

namespace {

TEST_F(DisplayPath, EditContextMenuIsAPopupMenu) {
    HWND edit = parent->Make(WC_EDIT, "menu text", ES_AUTOHSCROLL, 10, 10, 150, 22, 1);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, -1);
    // The menu runs its own loop; a key queued before it opens chooses from it.
    for (int i = 0; i < 3; ++i) platform::display::InjectKeyPress(VK_DOWN);  // Undo (greyed), Cut, Copy
    platform::display::InjectKeyPress(VK_RETURN);
    POINT pt{20, 20};
    ClientToScreen(edit, &pt);
    // WM_CONTEXTMENU carries its position in screen coordinates, packed as two 16-bit words, hence
    // the conversion before it.
    SendMessage(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    testsupport::PumpPending();
    std::string clip;
    ASSERT_TRUE(platform::display::GetClipboardText(clip));
    EXPECT_EQ(clip, "menu text");
    char buf[32] = {};
    GetWindowText(edit, buf, sizeof buf);
    // Cut would put the same text on the clipboard, so the text still being in the edit is what
    // shows that Copy was chosen.
    EXPECT_STREQ(buf, "menu text");
}

}  // namespace

namespace {

// Global because a window procedure is a plain function and cannot capture a test's locals. It
// outlives a test, so the test clears it before use.
std::vector<UINT> g_plainScrollCodes;

// Records the scroll code, which is the low word of wParam, and leaves the rest to DefWindowProc.
// The bar's painting and mouse handling must therefore come from there.
LRESULT PlainScrollProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_VSCROLL) {
        g_plainScrollCodes.push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A window of the program's own class (a grid, a view) gets frame scroll bars
// from the default procedure alone.
TEST_F(DisplayPath, PlainWindowGetsFrameScrollBarsFromTheDefaultProcedure) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainScrollProc;
    wc.lpszClassName = "PlainScrollHost";
    RegisterClass(&wc);
    HWND plain = CreateWindowEx(0, "PlainScrollHost", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 120, 100,
                                parent->hwnd(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(plain);
    SetScrollRange(plain, SB_VERT, 0, 10, TRUE);
    testsupport::PumpPending();
    g_plainScrollCodes.clear();
    RECT bar{}, wr{};
    ASSERT_TRUE(platform::controls::WindowScrollBarRect(plain, SB_VERT, bar));
    GetWindowRect(plain, &wr);
    const int x = wr.left + (bar.left + bar.right) / 2, y = wr.top + bar.bottom - 4;  // the down arrow
    platform::display::InjectMouseMove(x, y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
    testsupport::PumpPending();
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
    testsupport::PumpPending();
    ASSERT_FALSE(g_plainScrollCodes.empty());
    // The first code is the one checked, because releasing the button can add others after it,
    // such as SB_ENDSCROLL.
    EXPECT_EQ(g_plainScrollCodes.front(), static_cast<UINT>(SB_LINEDOWN));
    DestroyWindow(plain);
}

}  // namespace

namespace {

// A letter pressed on the keyboard while a popup menu is up chooses the item
// whose mnemonic it is; the Escape after it closes the menu should the letter
// go unseen, so that the test fails rather than waits.
TEST_F(DisplayPath, ALetterPressedInAPopupMenuChoosesTheItemItNames) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 100, "&Copy");
    AppendMenu(m, MF_STRING, 104, "&Delete");
    AppendMenu(m, MF_STRING, 105, "E&xit");
    SetFocus(parent->hwnd());
    platform::display::InjectKeyPress('D');
    platform::display::InjectKeyPress(VK_ESCAPE);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND, and 0 when
    // the menu is cancelled. A missed letter thus ends in 0 through the Escape, not in 104.
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 50, 60, 0, parent->hwnd(), nullptr), 104);
    DestroyMenu(m);
    // When D has already closed the menu, the Escape can still be queued; it is drained here,
    // before TearDown.
    testsupport::PumpPending();
}

}  // namespace
