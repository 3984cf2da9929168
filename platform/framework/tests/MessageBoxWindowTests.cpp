// The message box window: its buttons, default button, Enter, Esc and clicks,
// and the service's log of what was shown.
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/Controls.h"
#include "platform/controls/KeyCodes.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/framework/MessageBoxWindow.h"
#include "test-support/OutputPath.h"

namespace {

namespace vk = platform::controls::vk;
// This is posted, not sent, so it waits in the queue until the modal loop of the message box takes
// it out. A sent message would run before the box exists.
constexpr UINT kAct = WM_APP + 3;

// Runs an action on the box once the box's loop is running.
class CActor : public CWnd {
public:
    // Set before each box opens. It has to end with something that closes the box, because the
    // AfxMessageBox call returns only then.
    std::function<void(HWND box)> act;
    // Counts the tries that found no box. It is not reset between boxes, so the bound of 1000
    // covers the whole life of one actor.
    int pokes = 0;

protected:
    // Runs on the same thread as the test, inside the box's loop. If the message is taken before
    // the box has registered itself, the handler posts itself again and looks once more on the
    // next turn.
    afx_msg LRESULT OnAct(WPARAM, LPARAM) {
        HWND box = platform::fw::ActiveMessageBox();
        if (!box) {
            if (++pokes < 1000) PostMessage(kAct);
            return 0;
        }
        // The action may close the box, so the handle is not used after this call.
        act(box);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CActor, CWnd)
    ON_MESSAGE(kAct, OnAct)
END_MESSAGE_MAP()

class MessageBoxWindowTest : public ::testing::Test {
protected:
    // The services have to be in place before any box builds its controls. The actor is a hidden
    // top-level window that exists to receive kAct and, in one test, to own the box.
    void SetUp() override {
        platform::controls::SetControlServices(&services);
        platform::MessageBoxService::Instance().Clear();
        platform::fw::InstallMessageBoxWindow(true);
        ASSERT_TRUE(actor.CreateEx(0, AfxRegisterWndClass(0), "actor", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    }
    // Undoes SetUp while the fixture's members are still alive: the global pointer to the services
    // is cleared before the services object itself is destroyed.
    void TearDown() override {
        platform::fw::InstallMessageBoxWindow(false);
        platform::controls::SetControlServices(nullptr);
        platform::MessageBoxService::Instance().Clear();
    }
    platform::controls::MemoryServices services;
    CActor actor;
};

// The key is posted because Enter and Esc are turned into button presses by the loop, and a sent
// message would bypass it. If the focus is null or lies outside the box, the key goes to the box
// itself.
void PressKey(HWND box, UINT key) {
    // Keys go to the focused control, through the box's loop.
    HWND focus = ::GetFocus();
    ::PostMessage(focus && (focus == box || ::IsChild(box, focus)) ? focus : box, WM_KEYDOWN, key, 0);
}

TEST_F(MessageBoxWindowTest, ButtonsKeysAndDefaults) {
    struct Case {
        UINT type;
        std::function<void(HWND)> act;
        int expected;
        const char* what;
    };
    // The default button follows the order of the buttons: with Yes and No, MB_DEFBUTTON2 makes No
    // the default, so Enter returns IDNO. With Abort, Retry and Ignore, MB_DEFBUTTON3 gives
    // IDIGNORE.
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, [](HWND b) { ::SendMessage(::GetDlgItem(b, IDNO), BM_CLICK, 0, 0); }, IDNO,
         "click No"},
        {MB_YESNO | MB_DEFBUTTON2, [](HWND b) { PressKey(b, vk::kReturn); }, IDNO, "Enter takes the default button"},
        {MB_OKCANCEL, [](HWND b) { PressKey(b, vk::kEscape); }, IDCANCEL, "Esc cancels"},
        {MB_OK, [](HWND b) { PressKey(b, vk::kEscape); }, IDOK, "Esc on a lone OK"},
        {MB_YESNO,
         [](HWND b) {
             // Esc and the click are both posted, so the loop takes them in this order. Had Esc
             // closed the box, the result would not be IDYES.
             PressKey(b, vk::kEscape);  // ignored: the box has no Cancel
             ::PostMessage(::GetDlgItem(b, IDYES), BM_CLICK, 0, 0);
         },
         IDYES, "Esc does nothing without Cancel"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, [](HWND b) { PressKey(b, vk::kReturn); }, IDIGNORE, "third default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service's log grows with every box, so it is emptied for each case to let the check
        // below expect exactly one text.
        platform::MessageBoxService::Instance().Clear();
        actor.act = c.act;
        // Must come before AfxMessageBox, which does not return until the box has been answered.
        actor.PostMessage(kAct);
        EXPECT_EQ(AfxMessageBox("Delete the order?", c.type), c.expected);
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{"Delete the order?"});
        EXPECT_EQ(platform::fw::ActiveMessageBox(), nullptr);
    }
}

TEST_F(MessageBoxWindowTest, BoxShowsTextCaptionAndOnlyItsButtons) {
    std::string caption, text;
    bool hasYes = false, hasNo = false, hasOk = false, ownerDisabled = false;
    // The findings are stored in locals and checked after the box has closed, because the controls
    // can only be asked while it is open.
    actor.act = [&](HWND b) {
        CWnd* box = CWnd::FromHandle(b);
        box->GetWindowText(caption);
        // The control with id 0xFFFE holds the message text.
        box->GetDlgItemText(0xFFFE, text);
        hasYes = ::GetDlgItem(b, IDYES) != nullptr;
        hasNo = ::GetDlgItem(b, IDNO) != nullptr;
        hasOk = ::GetDlgItem(b, IDOK) != nullptr;
        // The actor is passed as the owner below. A modal box disables its owner while it is open
        // and must enable it again on closing, which the last check covers.
        ownerDisabled = !actor.IsWindowEnabled();
        ::SendMessage(::GetDlgItem(b, IDYES), BM_CLICK, 0, 0);
    };
    actor.PostMessage(kAct);
    EXPECT_EQ(::MessageBox(actor.m_hWnd, "Line one\nLine two", "Orders", MB_YESNO), IDYES);
    EXPECT_EQ(caption, "Orders");
    EXPECT_EQ(text, "Line one\nLine two");
    EXPECT_TRUE(hasYes && hasNo);
    EXPECT_FALSE(hasOk);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(actor.IsWindowEnabled());
}

// A text longer than the widest line the box gives is broken into lines: the
// text grows downwards, the buttons stay below it, and an '&' is shown as it is.
TEST_F(MessageBoxWindowTest, ALongTextGetsItsLinesAndTheButtonsStayBelowIt) {
    const std::string text =
        "Order price is significantly away from reference price 80.0000 & more. Please exercise caution. "
        "Do you still want to continue with the older price?";
    RECT shortText{}, longText{}, button{};
    DWORD style = 0;
    // Only arms the next box; the rectangles are filled when that box runs. The pointer is
    // captured by value because the parameter is gone by then, while button and style are captured
    // by reference and end up describing the last box measured.
    auto measure = [&](RECT* into) {
        actor.act = [&, into](HWND b) {
            HWND t = ::GetDlgItem(b, 0xFFFE);
            ::GetWindowRect(t, into);
            style = static_cast<DWORD>(::GetWindowLong(t, GWL_STYLE));
            ::GetWindowRect(::GetDlgItem(b, IDNO), &button);
            ::SendMessage(::GetDlgItem(b, IDYES), BM_CLICK, 0, 0);
        };
        actor.PostMessage(kAct);
    };
    measure(&shortText);
    EXPECT_EQ(AfxMessageBox("Delete the order?", MB_YESNO), IDYES);
    measure(&longText);
    EXPECT_EQ(AfxMessageBox(text, MB_YESNO), IDYES);
    // The short text takes one line, so growth by more than half shows at least one more line. For
    // a height of 16 the long text must exceed 24.
    EXPECT_GT(longText.bottom - longText.top, (shortText.bottom - shortText.top) * 3 / 2);
    EXPECT_LT(longText.right - longText.left, 800);
    // Both rectangles are in screen coordinates, so they compare directly. Equality is allowed, as
    // the bottom of a RECT lies just outside it.
    EXPECT_GE(button.top, longText.bottom);
    // Without SS_NOPREFIX a static control would swallow the '&' and underline the character after
    // it.
    EXPECT_TRUE(style & SS_NOPREFIX);
}

// Each icon kind is drawn as its mark: a coloured disc or triangle with its
// sign in the contrasting colour, not a letter in a plain box.
TEST_F(MessageBoxWindowTest, IconsAreDrawnAsTheirMarks) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(800, 600);
    struct Case {
        UINT icon;
        COLORREF fill, sign;
        const char* png;
    };
    const Case cases[] = {
        {MB_ICONQUESTION, RGB(32, 96, 208), RGB(255, 255, 255), "question_box.png"},
        {MB_ICONASTERISK, RGB(32, 96, 208), RGB(255, 255, 255), "information_box.png"},
        {MB_ICONHAND, RGB(204, 32, 32), RGB(255, 255, 255), "stop_box.png"},
        {MB_ICONEXCLAMATION, RGB(250, 204, 0), RGB(0, 0, 0), "warning_box.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        int fill = 0, sign = 0, area = 0;
        // Capturing the case and the counters by reference works because the box opens and closes
        // within this turn of the loop.
        actor.act = [&](HWND b) {
            ::RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // Composed after the forced redraw above, so the box and its children have painted
            // before the pixels are read.
            auto picture = platform::display::Compose(b);
            ASSERT_TRUE(picture);
            EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(c.png)));
            RECT box{}, mark{};
            ::GetWindowRect(b, &box);
            ::GetWindowRect(::GetDlgItem(b, 0xFFFF), &mark);
            for (int y = mark.top; y < mark.bottom; ++y)
                for (int x = mark.left; x < mark.right; ++x) {
                    // The picture starts at the box's own corner, while the mark's rectangle is in
                    // screen coordinates. With the box at (100, 80) and the mark at (112, 100),
                    // the first pixel read is (12, 20).
                    const COLORREF p = picture->Pixel(x - box.left, y - box.top);
                    // Adds 1 on an exact colour match, so blended edge pixels count neither as
                    // fill nor as sign.
                    fill += p == c.fill;
                    sign += p == c.sign;
                    ++area;
                }
            ::SendMessage(::GetDlgItem(b, IDYES), BM_CLICK, 0, 0);
        };
        actor.PostMessage(kAct);
        EXPECT_EQ(AfxMessageBox("Cancel all orders?", MB_YESNO | c.icon), IDYES);
        // For a mark of 32 by 32 the area is 1024, so more than 256 pixels must have the fill
        // colour and more than 10 the sign's. An empty mark fails as well, since 0 is not greater
        // than 0.
        EXPECT_GT(fill, area / 4);
        EXPECT_GT(sign, area / 100);
    }
    platform::display::Stop();
}

}  // namespace
