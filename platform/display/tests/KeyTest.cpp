#include "DisplayFixture.h"
#include "platform/window/Clock.h"

using platform::display::InjectKey;
using platform::display::InjectKeyPress;

namespace {
int ScanField(LPARAM lp) { return static_cast<int>((lp >> 16) & 0x1FF); }  // scan code with the extended bit
}  // namespace

class Keys : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        wnd = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, RGB(255, 255, 255));
        ASSERT_NE(wnd, nullptr);
        SetFocus(wnd);
        PumpAll();
        ClearLog();
    }
    std::vector<Logged> Keyboard() { return Messages(wnd, WM_KEYDOWN, WM_SYSCHAR); }
    HWND wnd = nullptr;
};

TEST_F(Keys, CharactersFollowTheirKeyDown) {
    InjectKeyPress('A');
    InjectKey(VK_SHIFT, true);
    InjectKeyPress('A');
    InjectKey(VK_SHIFT, false);
    InjectKey(VK_CONTROL, true);
    InjectKeyPress('V');
    InjectKey(VK_CONTROL, false);
    ASSERT_TRUE(PumpUntil([&] { return Messages(wnd, WM_CHAR, WM_CHAR).size() == 3; }));
    PumpAll();
    auto m = Keyboard();
    std::vector<UINT> kinds;
    for (const auto& l : m) kinds.push_back(l.msg);
    const std::vector<UINT> expected = {WM_KEYDOWN, WM_CHAR, WM_KEYUP,                          // a
                                        WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP,    // Shift+A
                                        WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP};  // Ctrl+V
    EXPECT_EQ(kinds, expected);
    auto chars = Messages(wnd, WM_CHAR, WM_CHAR);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wp, static_cast<WPARAM>('a'));
    EXPECT_EQ(chars[1].wp, static_cast<WPARAM>('A'));
    EXPECT_EQ(chars[2].wp, 22u);
    EXPECT_EQ(m[0].wp, static_cast<WPARAM>('A'));
    EXPECT_EQ(ScanField(m[0].lp), 0x1E);
    EXPECT_EQ(m[0].lp & 0xFFFF, 1);           // repeat count
    EXPECT_EQ(m[2].lp & (1LL << 31), 1LL << 31);  // key-up transition bit
}

TEST_F(Keys, ExtendedKeysAreToldApart) {
    struct Case {
        UINT vk;
        int extended;
        WPARAM wp;     // code the message carries
        int scanField;  // scan code | extended << 8
        int ch;        // WM_CHAR, 0 for none
    };
    const Case cases[] = {
        {VK_RETURN, 1, VK_RETURN, 284, 13},    // keypad Enter
        {VK_RETURN, 0, VK_RETURN, 28, 13},     // main Enter
        {VK_PRIOR, -1, VK_PRIOR, 329, 0},      // grey PgUp
        {VK_NUMPAD9, -1, VK_NUMPAD9, 73, '9'},  // keypad 9 with Num Lock
        {VK_DIVIDE, -1, VK_DIVIDE, 0x135, '/'},
        {VK_MULTIPLY, -1, VK_MULTIPLY, 0x37, '*'},
        {VK_ADD, -1, VK_ADD, 0x4E, '+'},
        {VK_SUBTRACT, -1, VK_SUBTRACT, 0x4A, '-'},
        {VK_DECIMAL, -1, VK_DECIMAL, 0x53, '.'},
        {VK_BACK, -1, VK_BACK, 0x0E, 8},
        {VK_TAB, -1, VK_TAB, 0x0F, 9},
        {VK_ESCAPE, -1, VK_ESCAPE, 0x01, 27},
        {VK_F1, -1, VK_F1, 0x3B, 0},
    };
    for (const auto& c : cases) {
        ClearLog();
        InjectKeyPress(c.vk, c.extended);
        PumpUntil([&] { return Messages(wnd, WM_KEYUP, WM_KEYUP).size() == 1; });
        auto down = Messages(wnd, WM_KEYDOWN, WM_KEYDOWN);
        auto chars = Messages(wnd, WM_CHAR, WM_CHAR);
        ASSERT_EQ(down.size(), 1u) << c.vk;
        EXPECT_EQ(down[0].wp, c.wp) << c.vk;
        EXPECT_EQ(ScanField(down[0].lp), c.scanField) << c.vk;
        if (c.ch) {
            ASSERT_EQ(chars.size(), 1u) << c.vk;
            EXPECT_EQ(chars[0].wp, static_cast<WPARAM>(c.ch)) << c.vk;
        } else {
            EXPECT_TRUE(chars.empty()) << c.vk;
        }
    }
}

TEST_F(Keys, RightAndLeftControlKeepTheirOwnState) {
    InjectKey(VK_RCONTROL, true);
    EXPECT_LT(GetAsyncKeyState(VK_RCONTROL), 0);
    EXPECT_GE(GetAsyncKeyState(VK_LCONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    InjectKey(VK_LCONTROL, true);
    InjectKey(VK_RCONTROL, false);
    EXPECT_GE(GetAsyncKeyState(VK_RCONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);  // the left one is still down
    InjectKey(VK_LCONTROL, false);
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    PumpUntil([&] { return Messages(wnd, WM_KEYUP, WM_KEYUP).size() == 2; });
    auto downs = Messages(wnd, WM_KEYDOWN, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wp, VK_CONTROL);
    EXPECT_TRUE(downs[0].lp & KF_EXTENDED_BIT);   // right-hand Ctrl
    EXPECT_FALSE(downs[1].lp & KF_EXTENDED_BIT);  // left-hand Ctrl
}

TEST_F(Keys, AltMakesSystemKeys) {
    InjectKey(VK_MENU, true);
    InjectKeyPress('F');
    InjectKey(VK_MENU, false);
    PumpUntil([&] { return Messages(wnd, WM_SYSKEYUP, WM_SYSKEYUP).size() == 2; });
    auto sys = Messages(wnd, WM_SYSKEYDOWN, WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 2u);
    EXPECT_EQ(sys[1].wp, static_cast<WPARAM>('F'));
    EXPECT_TRUE(sys[1].lp & KF_ALTDOWN_BIT);
    auto syschar = Messages(wnd, WM_SYSCHAR, WM_SYSCHAR);
    ASSERT_EQ(syschar.size(), 1u);
    EXPECT_EQ(syschar[0].wp, static_cast<WPARAM>('f'));
    EXPECT_TRUE(Messages(wnd, WM_KEYDOWN, WM_KEYDOWN).empty());
}

TEST_F(Keys, HeldKeysFollowAnUntranslatedKeyDown) {
    // A loop that dispatches a key-down without translating it (an accelerator
    // took it) gets no character, and the next keys still arrive in order.
    InjectKeyPress('Q');
    InjectKeyPress('W');
    std::vector<UINT> seen;
    for (int i = 0; i < 5000000 && Messages(wnd, WM_KEYUP, WM_KEYUP).size() < 2; ++i) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!(m.message == WM_KEYDOWN && m.wParam == 'Q')) TranslateMessage(&m);
            DispatchMessage(&m);
        }
        MSG pump;
        PeekMessage(&pump, nullptr, 0, 0, PM_NOREMOVE);
    }
    auto chars = Messages(wnd, WM_CHAR, WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wp, static_cast<WPARAM>('w'));
}

TEST_F(Keys, KeysTypedWhileTheThreadIsBusyKeepTheirCharacters) {
    // The thread does not get to its queue before the held keys go out; each
    // key-down it then translates still yields its own character, in order.
    platform::TestClock clock;
    platform::SetClock(&clock);
    struct Restore {
        ~Restore() { platform::SetClock(nullptr); }
    } restore;
    InjectKeyPress('A');
    InjectKeyPress('B');
    clock.Advance(1000);
    PumpUntil([&] { return Messages(wnd, WM_CHAR, WM_CHAR).size() == 2; }, 200);
    auto chars = Messages(wnd, WM_CHAR, WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wp, static_cast<WPARAM>('a'));
    EXPECT_EQ(chars[1].wp, static_cast<WPARAM>('b'));
}

namespace {
// What GetKeyState answered for the watched keys inside each key and button handler.
struct Seen {
    UINT msg;
    std::vector<bool> down;  // one per watched key
};
std::vector<Seen> g_seen;
std::vector<UINT> g_watched;
WNDPROC g_baseProc = nullptr;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) {
        Seen s{msg, {}};
        for (UINT vk : g_watched) s.down.push_back(GetKeyState(static_cast<int>(vk)) < 0);
        g_seen.push_back(s);
    }
    return g_baseProc(hwnd, msg, wp, lp);
}
}  // namespace

TEST_F(Keys, KeyStateIsAsOfTheMessageBeingHandled) {
    // The thread gets to its queue only after the input is over (a busy UI
    // thread): each handler still reads the keys as they were at its message,
    // while the live state already says up.
    using platform::display::InjectMouseButton;
    using platform::display::MouseButton;
    struct Case {
        const char* name;
        std::function<void()> input;
        std::vector<UINT> watched;
        std::vector<Seen> expected;
    };
    const std::vector<Case> cases = {
        {"right-Ctrl tap",
         [] {
             InjectKey(VK_RCONTROL, true);
             InjectKey(VK_RCONTROL, false);
         },
         {VK_RCONTROL, VK_CONTROL, VK_LCONTROL},
         {{WM_KEYDOWN, {true, true, false}}, {WM_KEYUP, {false, false, false}}}},
        {"Shift-click",
         [] {
             InjectKey(VK_SHIFT, true);
             InjectMouseButton(MouseButton::kLeft, true, 50, 50);
             InjectMouseButton(MouseButton::kLeft, false, 50, 50);
             InjectKey(VK_SHIFT, false);
         },
         {VK_SHIFT, VK_LBUTTON},
         {{WM_KEYDOWN, {true, false}},
          {WM_LBUTTONDOWN, {true, true}},
          {WM_LBUTTONUP, {true, false}},
          {WM_KEYUP, {false, false}}}},
    };
    g_baseProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
    for (const Case& c : cases) {
        g_seen.clear();
        g_watched = c.watched;
        c.input();
        for (UINT vk : c.watched) EXPECT_GE(GetAsyncKeyState(static_cast<int>(vk)), 0) << c.name;
        ASSERT_TRUE(PumpUntil([&] { return g_seen.size() == c.expected.size(); })) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(g_seen[i].msg, c.expected[i].msg) << c.name << " #" << i;
            EXPECT_EQ(g_seen[i].down, c.expected[i].down) << c.name << " #" << i;
        }
        // Once the thread took the last message, its state is the live one again.
        for (UINT vk : c.watched) EXPECT_GE(GetKeyState(static_cast<int>(vk)), 0) << c.name;
    }
    SetWindowLongPtr(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_baseProc));
}
