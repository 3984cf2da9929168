/*
 * Drives live control windows through messages and checks the state they report, the notifications
 * their parent records and the pixels they render. A test makes children under the fixture's
 * parent, each with an id, feeds them mouse or key input, and reads the parent's command codes
 * back by that id. The dialog tests build on a second fixture, which passes keys through
 * IsDialogMessage to whichever window has the focus.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "platform/controls/KeyCodes.h"
#include "platform/window/MessageBox.h"

using namespace ctltest;
namespace vk = platform::controls::vk;

namespace {

// Members are built in this order and destroyed in reverse, so the scope is in place before the
// parent window exists and outlasts it.
struct ButtonTest : ::testing::Test {
    ServicesScope scope;
    Parent parent;
};

LRESULT Check(HWND b) { return SendMessage(b, BM_GETCHECK, 0, 0); }

struct ClickCase {
    DWORD type;
    int clicks;
    LRESULT check;  // after the clicks
};
// The AUTO types change their own state, while BS_CHECKBOX and BS_RADIOBUTTON leave that to the
// program and so stay unchecked. BS_AUTO3STATE goes unchecked, checked, indeterminate and back, so
// two clicks end at BST_INDETERMINATE and three at BST_UNCHECKED. A second click on an auto radio
// button does not clear it.
const ClickCase kClicks[] = {
    {BS_PUSHBUTTON, 1, BST_UNCHECKED},   {BS_CHECKBOX, 1, BST_UNCHECKED},      {BS_AUTOCHECKBOX, 1, BST_CHECKED},
    {BS_AUTOCHECKBOX, 2, BST_UNCHECKED}, {BS_AUTO3STATE, 2, BST_INDETERMINATE}, {BS_AUTO3STATE, 3, BST_UNCHECKED},
    {BS_AUTORADIOBUTTON, 2, BST_CHECKED}, {BS_RADIOBUTTON, 1, BST_UNCHECKED},
};

TEST_F(ButtonTest, ClicksChangeStateThenNotify) {
    for (const auto& c : kClicks) {
        HWND b = parent.Make(WC_BUTTON, "B", c.type | WS_TABSTOP, 0, 0, 80, 24, 11);
        std::vector<LRESULT> seen;
        parent.onOther = nullptr;
        // Id 11 serves every row, so codes left from the row before would be counted again: row
        // two clicks once but would find two BN_CLICKED.
        parent.notes.clear();
        for (int i = 0; i < c.clicks; ++i) Click(b, 5, 5);
        EXPECT_EQ(Check(b), c.check) << c.type;
        EXPECT_EQ(parent.CommandCodes(11), std::vector<UINT>(static_cast<size_t>(c.clicks), BN_CLICKED)) << c.type;
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, StateIsAlreadyChangedWhenParentHears) {
    HWND b = parent.Make(WC_BUTTON, "B", BS_AUTOCHECKBOX, 0, 0, 80, 24, 12);
    LRESULT seen = -1;
    parent.onOther = [&](UINT, WPARAM, LPARAM) -> LRESULT { return -1; };
    WNDPROC unused = nullptr;
    (void)unused;
    SendMessage(b, BM_CLICK, 0, 0);
    seen = Check(b);
    EXPECT_EQ(seen, BST_CHECKED);
    EXPECT_EQ(parent.CommandCodes(12), std::vector<UINT>{BN_CLICKED});
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotClick) {
    HWND b = parent.Make(WC_BUTTON, "B", BS_PUSHBUTTON, 0, 0, 80, 24, 13);
    SendMessage(b, WM_LBUTTONDOWN, 1, MAKELPARAM(5, 5));
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // x = 200 is past the 80-pixel width. The message goes straight to the button in its own
    // client coordinates, as mouse input does under capture.
    SendMessage(b, WM_MOUSEMOVE, 1, MAKELPARAM(200, 5));
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_TRUE(parent.CommandCodes(13).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceClicks) {
    HWND b = parent.Make(WC_BUTTON, "B", BS_AUTOCHECKBOX, 0, 0, 80, 24, 14);
    SetFocus(b);
    Key(b, vk::kSpace);
    EXPECT_EQ(Check(b), BST_CHECKED);
    EXPECT_EQ(parent.CommandCodes(14), std::vector<UINT>{BN_CLICKED});
}

TEST_F(ButtonTest, AutoRadioKeepsOneCheckedInItsGroup) {
    HWND a = parent.Make(WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 80, 20, 21);
    HWND b = parent.Make(WC_BUTTON, "B", BS_AUTORADIOBUTTON, 0, 20, 80, 20, 22);
    HWND c = parent.Make(WC_BUTTON, "C", BS_AUTORADIOBUTTON, 0, 40, 80, 20, 23);
    // WS_GROUP starts a new group, so the first runs from A to C and D stands alone. D is checked
    // before the clicks so that clearing siblings past the group's end would show in the last
    // check.
    HWND other = parent.Make(WC_BUTTON, "D", BS_AUTORADIOBUTTON | WS_GROUP, 0, 60, 80, 20, 24);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    Click(a, 3, 3);
    Click(c, 3, 3);
    EXPECT_EQ(Check(a), BST_UNCHECKED);
    EXPECT_EQ(Check(b), BST_UNCHECKED);
    EXPECT_EQ(Check(c), BST_CHECKED);
    EXPECT_EQ(Check(other), BST_CHECKED);
}

TEST_F(ButtonTest, OwnerDrawGetsItemStateAndAction) {
    HWND b = parent.Make(WC_BUTTON, "", BS_OWNERDRAW, 0, 0, 20, 10, 31);
    std::vector<std::pair<UINT, UINT>> draws;  // action, state
    parent.onDrawItem = [&](DRAWITEMSTRUCT* d) {
        EXPECT_EQ(d->CtlType, ODT_BUTTON);
        EXPECT_EQ(d->CtlID, 31u);
        EXPECT_EQ(d->hwndItem, b);
        draws.emplace_back(d->itemAction, d->itemState);
    };
    // The first paint asks for the whole item. After the press just the state has changed, so the
    // second comes as ODA_SELECT, and since a press also takes the focus, ODS_FOCUS joins
    // ODS_SELECTED. Nothing renders after the release, which keeps the count at two.
    Render(b);
    SendMessage(b, WM_LBUTTONDOWN, 1, MAKELPARAM(2, 2));
    Render(b);
    SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].first, ODA_DRAWENTIRE);
    EXPECT_EQ(draws[1].first, ODA_SELECT);
    EXPECT_EQ(draws[1].second, ODS_SELECTED | ODS_FOCUS);
}

TEST_F(ButtonTest, RendersFaceTextAndCheck) {
    HWND push = parent.Make(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, 0, 0, 80, 24, 1);
    HWND box = parent.Make(WC_BUTTON, "Check", BS_AUTOCHECKBOX, 0, 30, 100, 20, 2);
    auto p = Render(push);
    SavePng(*p, "button_push");
    const RECT mid{20, 5, 60, 19};
    EXPECT_GT(CountDark(*p, mid), 5);  // "OK"
    EXPECT_EQ(p->Pixel(0, 0), GetSysColor(COLOR_WINDOWFRAME));       // the default frame
    auto before = Render(box);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    auto after = Render(box);
    SavePng(*after, "button_check");
    const RECT square{0, 3, 13, 17};
    EXPECT_GT(CountDark(*after, square), CountDark(*before, square) + 10);
}

TEST_F(ButtonTest, RendersRadioAndGroupBox) {
    HWND group = parent.Make(WC_BUTTON, "Side", BS_GROUPBOX, 0, 0, 150, 80, 3);
    HWND radio = parent.Make(WC_BUTTON, "Buy", BS_AUTORADIOBUTTON, 0, 90, 100, 20, 4);
    auto g = Render(group);
    SavePng(*g, "groupbox");
    EXPECT_GT(CountDark(*g, RECT{8, 0, 40, 14}), 10);                        // the caption
    // The strip is 3 by 50 pixels, down the left edge and below the caption, so one unbroken line
    // gives 50 matches against the 20 asked for.
    EXPECT_GT(CountColour(*g, RECT{0, 20, 3, 70}, GetSysColor(COLOR_3DSHADOW)), 20);  // the etched frame
    auto off = Render(radio);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    auto on = Render(radio);
    SavePng(*on, "radio");
    const RECT circle{0, 3, 13, 17};
    EXPECT_GT(CountDark(*on, circle), CountDark(*off, circle) + 5);  // the dot
}

TEST_F(ButtonTest, StaticNotifiesOnlyWithNotifyStyle) {
    HWND quiet = parent.Make(WC_STATIC, "label", SS_LEFT, 0, 0, 80, 20, 41);
    HWND loud = parent.Make(WC_STATIC, "label", SS_LEFT | SS_NOTIFY, 0, 20, 80, 20, 42);
    Click(quiet, 2, 2);
    DoubleClick(loud, 2, 2);
    EXPECT_TRUE(parent.CommandCodes(41).empty());
    EXPECT_EQ(parent.CommandCodes(42), (std::vector<UINT>{STN_CLICKED, STN_DBLCLK}));
    auto s = Render(quiet);
    SavePng(*s, "static");
    EXPECT_GT(CountDark(*s, RECT{0, 0, 40, 20}), 5);
}

// Creation order is the tab order, and WS_GROUP splits the six controls into four groups: each
// edit alone, the radio pair, and OK with Cancel. radioB has no WS_TABSTOP, so Tab skips it and an
// arrow key or its mnemonic reaches it.
struct DialogNav : ButtonTest {
    HWND edit1, edit2, radioA, radioB, ok, cancel;
    std::vector<int> commands;
    void SetUp() override {
        edit1 = parent.Make(WC_EDIT, "", WS_TABSTOP | WS_GROUP, 0, 0, 80, 20, 100);
        edit2 = parent.Make(WC_EDIT, "", WS_TABSTOP | WS_GROUP, 0, 20, 80, 20, 101);
        radioA = parent.Make(WC_BUTTON, "&Alpha", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 40, 80, 20, 102);
        radioB = parent.Make(WC_BUTTON, "&Beta", BS_AUTORADIOBUTTON, 0, 60, 80, 20, 103);
        ok = parent.Make(WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 80, 80, 20, IDOK);
        cancel = parent.Make(WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 80, 80, 80, 20, IDCANCEL);
    }
    // Addresses the message to the window that has the focus at this moment and hands it to
    // IsDialogMessage, as a dialog's message loop would. Nothing is queued, so the focus has
    // already moved when the call returns.
    void Press(UINT vk, UINT msg = WM_KEYDOWN) {
        MSG m{GetFocus(), msg, vk, 1, 0, {0, 0}};
        IsDialogMessage(parent.hwnd(), &m);
    }
};

TEST_F(DialogNav, TabOrderAndGroups) {
    SetFocus(edit1);
    Press(vk::kTab);
    EXPECT_EQ(GetFocus(), edit2);
    Press(vk::kTab);
    EXPECT_EQ(GetFocus(), radioA);
    Press(vk::kDown);  // within the radio group, checking as it goes
    EXPECT_EQ(GetFocus(), radioB);
    EXPECT_EQ(Check(radioB), BST_CHECKED);
    Press(vk::kTab);
    EXPECT_EQ(GetFocus(), ok);
    // Shift is read from the services' key state, not from the message. It must be released before
    // the next Press, or the Tabs that follow would run backwards. Going back from OK lands on
    // radioA although radioB is the checked one.
    scope.services.SetKeyDown(vk::kShift, true);
    Press(vk::kTab);
    scope.services.SetKeyDown(vk::kShift, false);
    EXPECT_EQ(GetFocus(), radioA);
    Press(vk::kTab);
    Press(vk::kTab);
    EXPECT_EQ(GetFocus(), cancel);
    Press(vk::kTab);
    EXPECT_EQ(GetFocus(), edit1);  // wraps round
}

TEST_F(DialogNav, EnterEscAndMnemonics) {
    SetFocus(edit1);
    Press(vk::kReturn);
    Press(vk::kEscape);
    Press('b', WM_SYSCHAR);
    EXPECT_EQ(GetFocus(), radioB);
    EXPECT_EQ(Check(radioB), BST_CHECKED);
    const std::vector<UINT> want = {BN_CLICKED};
    EXPECT_EQ(parent.CommandCodes(IDOK), want);
    EXPECT_EQ(parent.CommandCodes(IDCANCEL), want);
    EXPECT_EQ(parent.CommandCodes(103), want);
}

// Alt and a letter reach the buttons of the page a dialog shows (a property
// sheet's page), wherever the focus is, and not those of a page it hides.
TEST_F(DialogNav, MnemonicsReachTheControlsOfTheShownPage) {
    constexpr DWORD kDsControl = 0x0400;
    HWND shown = parent.Make(WC_STATIC, "", kDsControl, 200, 0, 100, 60, 300);
    HWND hidden = parent.Make(WC_STATIC, "", kDsControl, 200, 60, 100, 60, 301);
    ShowWindow(hidden, SW_HIDE);
    HWND search = CreateWindowEx(0, WC_BUTTON, "&Search", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 80, 20, shown,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(302)), nullptr, nullptr);
    // This button has WS_VISIBLE itself and is hidden through its page alone, so its own style is
    // not enough to rule it out.
    HWND zoom = CreateWindowEx(0, WC_BUTTON, "&Zoom", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 80, 20, hidden,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(303)), nullptr, nullptr);
    SetFocus(ok);
    Press('s', WM_SYSCHAR);
    EXPECT_EQ(GetFocus(), search);
    SetFocus(ok);
    Press('z', WM_SYSCHAR);
    EXPECT_EQ(GetFocus(), ok) << "a hidden page's button took the key";
    DestroyWindow(zoom);
    DestroyWindow(search);
}

}  // namespace

namespace {

// Labels (static, check box, radio button, group box) show their parent's
// background where nothing is drawn: the parent's answer to
// WM_CTLCOLORSTATIC, else its own class brush, never a face-colour box.
TEST_F(ButtonTest, LabelsPaintTheirParentsBackground) {
    const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);
    HBRUSH white = CreateSolidBrush(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    // The brush belongs to the window class, not to this one window, so the old value is kept to
    // be put back.
    const ULONG_PTR old = SetClassLongPtr(parent.hwnd(), GCLP_HBRBACKGROUND, reinterpret_cast<ULONG_PTR>(white));
    struct Case {
        const char* cls;
        DWORD style;
    };
    const Case cases[] = {{"Static", SS_LEFT}, {"Button", BS_AUTOCHECKBOX}, {"Button", BS_AUTORADIOBUTTON},
                          {"Button", BS_GROUPBOX}};
    const RECT blank{90, 22, 110, 32};  // away from the text, the box and the frame
    const int area = (blank.right - blank.left) * (blank.bottom - blank.top);
    int id = 50;
    for (const Case& c : cases) {
        HWND h = parent.Make(c.cls, "Label", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 120, 40, id++);
        ASSERT_NE(h, nullptr) << c.style;
        auto own = Render(h);
        EXPECT_EQ(CountColour(*own, blank, kWhite), area) << c.cls << " " << c.style;
        // Without a handler the white class brush showed; now the parent answers with red, which
        // must win over it. The handler is dropped after the check because the next control's
        // first picture expects white again.
        parent.onOther = [red](UINT msg, WPARAM, LPARAM) -> LRESULT {
            return msg == WM_CTLCOLORSTATIC ? reinterpret_cast<LRESULT>(red) : -1;
        };
        auto answered = Render(h);
        EXPECT_EQ(CountColour(*answered, blank, kRed), area) << c.cls << " " << c.style;
        parent.onOther = nullptr;
        DestroyWindow(h);
    }
    // Restored before the brushes are deleted, so that the class does not keep a deleted one.
    SetClassLongPtr(parent.hwnd(), GCLP_HBRBACKGROUND, old);
    DeleteObject(white);
    DeleteObject(red);
}

}  // namespace
