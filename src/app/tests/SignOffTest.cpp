// The sign-off window: its three states, Escape and the close box, the
// password against either market's verifier with three tries, signing one
// market or every market off, the two-market log-off dialog, and the idle
// lock of the main frame on a test clock.
#include <gtest/gtest.h>

#include <functional>

#include "app/CAppSession.h"
#include "app/CSignOff.h"
#include "app/CVRANMain.h"
#include "app/ShellHooks.h"
#include "app/tests/ShellTestPicture.h"
#include "common/WindowMessages.h"
#include "localdb/PasswordVerifier.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MessageMap.h"
#include "platform/registry/Registry.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"

namespace {

// The main frame's part: a closed connection ends the sign-off window.
class FakeFrame : public CFrameWnd {
public:
    int closes = 0;
    // Set by Run only while a dialog is open. When it is null, or the window is gone, a close
    // request is just counted.
    CSignOff* signOff = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE_CONNECTION) {
            ++closes;
            // Ending the dialog here is what makes DoModal return IDOK after a sign-off; without
            // it the window would stay open and the test would wait in the modal loop.
            if (signOff && signOff->GetSafeHwnd()) signOff->EndDialog(IDOK);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A market's interactive connection window.
class FakeLink : public CWnd {
public:
    int closes = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counts the request and passes it on, so a test can tell which market's connection was
        // told to close.
        if (message == WM_CLOSE_CONNECTION) ++closes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SignOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        platform::MessageBoxService::Instance().Clear();
        // The registry folder is global to the process. It is remembered here and put back in the
        // teardown, so the tests write only to a temporary folder.
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registryFolder.path);
        frame = new FakeFrame;
        // The frame covers the whole 1024 by 768 screen, so positions measured from its bottom
        // edge are also measured from the screen's.
        ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr, nullptr));
        frame->ShowWindow(SW_SHOW);
        session.SetMainFrame(frame);
        for (int m : {0, 1}) {
            ASSERT_TRUE(links[m].CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
            session.SetConnectionWindow(m, &links[m], ::GetCurrentThreadId());
        }
        // The two markets get different passwords, so a test can tell whose verifier accepted the
        // text. Both verifiers are set, but only market 1 is logged on; tests that need two
        // markets log on market 0 themselves.
        SetPassword(1, "demo1001");
        SetPassword(0, "cm0001");
        LogOn(1);
        session.SetCurrentMarket(1);
    }
    void TearDown() override {
        // The hooks outlive the test, and one of them captures local variables by reference. Left
        // in place, it would be called with dead references by a later test.
        shell::GetHooks().runLogOffDialog = nullptr;
        shell::GetHooks().isOfflineEntryRunning = nullptr;
        ::ClipCursor(nullptr);
        for (int m : {0, 1}) {
            session.SetConnectionWindow(m, nullptr, 0);  // the session deletes its own links
            links[m].DestroyWindow();
        }
        session.SetMainFrame(nullptr);
        frame->DestroyWindow();
        testsupport::PumpPending();
        platform::SetRegistryFolder(savedRegistry);
    }
    void SetPassword(int market, const char* password) {
        const std::string v = localdb::MakePasswordVerifier(password);
        // The session holds a verifier made from the password and never the password itself.
        // snprintf keeps the copy inside the array and terminated.
        std::snprintf(session.GetMarketSession(market).m_PasswordVerifier,
                      sizeof session.GetMarketSession(market).m_PasswordVerifier, "%s", v.c_str());
    }
    void LogOn(int market) { session.GetMarketSession(market).m_LoggedOn.store(1); }
    bool LoggedOn(int market) { return session.IsMarketLoggedOn(market) != 0; }

    // Runs the window with the steps; each step acts on the open window.
    INT_PTR Run(CSignOff& dialog, std::vector<std::function<void()>> steps) {
        // Must be set before the modal loop starts, because a step may make the frame receive the
        // close request that ends this dialog.
        frame->signOff = &dialog;
        testsupport::ModalScript script;
        for (auto& step : steps)
            script.Add([&dialog, step] {
                // False means not yet: the step stays pending until the window exists. True moves
                // the script on to the next step.
                if (!dialog.GetSafeHwnd()) return false;
                step();
                return true;
            });
        script.Start();
        // Does not return until a step, or the frame, ends the dialog. The steps run inside this
        // call, so the script is started before it.
        const INT_PTR result = dialog.DoModal();
        testsupport::PumpPending();
        frame->signOff = nullptr;
        return result;
    }
    static std::string Text(CSignOff& d) {
        return testsupport::WindowText(::GetDlgItem(d.GetSafeHwnd(), CSignOff::kText));
    }
    static bool Visible(CSignOff& d, UINT id) { return ::IsWindowVisible(::GetDlgItem(d.GetSafeHwnd(), id)) != FALSE; }
    static void Click(CSignOff& d, UINT id) {
        // Sent and not posted, so the dialog has handled the click by the time this returns and
        // the next line of a step can check the new state.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(d.GetSafeHwnd(), id)));
    }
    static void Type(CSignOff& d, const char* password) {
        ::SetWindowText(::GetDlgItem(d.GetSafeHwnd(), CSignOff::kPassword), password);
        // IDOK is what the dialog manager sends for the Enter key, so this takes the same way as
        // typing a password and pressing Enter.
        d.SendMessage(WM_COMMAND, IDOK, 0);
    }
    // The dialog manager turns the Escape key into IDCANCEL; sending that directly needs no
    // keyboard focus.
    static void Escape(CSignOff& d) { d.SendMessage(WM_COMMAND, IDCANCEL, 0); }

    testsupport::TempFolder registryFolder;
    std::string savedRegistry;
    CAppSession session;
    FakeFrame* frame = nullptr;
    FakeLink links[2];
};

TEST_F(SignOffTest, ChoiceConfirmationAndBackToWork) {
    CSignOff dialog(frame);
    // Texts, visibility and positions are collected while the window is open, because the controls
    // no longer exist once Run returns.
    std::string choiceText, confirmText;
    bool choiceButtons = false, confirmButtons = false;
    RECT band{}, permanent{}, temporary{}, choiceLine{}, enter{}, confirmExit{}, confirmLine{};
    const INT_PTR result = Run(dialog, {
        [&] {
            choiceText = Text(dialog);
            choiceButtons = Visible(dialog, CSignOff::kPermanent) && Visible(dialog, CSignOff::kTemporary) &&
                            Visible(dialog, CSignOff::kChoiceExit) && !Visible(dialog, CSignOff::kPassword) &&
                            !Visible(dialog, CSignOff::kEnter);
            dialog.GetWindowRect(&band);
            ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), CSignOff::kPermanent), &permanent);
            ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), CSignOff::kTemporary), &temporary);
            ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), CSignOff::kText), &choiceLine);
            EXPECT_TRUE(SavePicture(dialog.GetSafeHwnd(), "signoff_choice.png"));
            Click(dialog, CSignOff::kPermanent);
        },
        [&] {
            confirmText = Text(dialog);
            confirmButtons = Visible(dialog, CSignOff::kEnter) && Visible(dialog, CSignOff::kConfirmExit) &&
                             !Visible(dialog, CSignOff::kPermanent);
            // The low word holds the button's id; the high word carries the marker that a default
            // button exists, so it is masked off.
            EXPECT_EQ(dialog.GetDefID() & 0xFFFF, CSignOff::kEnter);
            ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), CSignOff::kEnter), &enter);
            ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), CSignOff::kConfirmExit), &confirmExit);
            ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), CSignOff::kText), &confirmLine);
            EXPECT_TRUE(SavePicture(dialog.GetSafeHwnd(), "signoff_confirm.png"));
            // The confirmation was reached from the choice, not from the password, so its Exit
            // leaves the window with IDCANCEL. The next test shows the other way back.
            Click(dialog, CSignOff::kConfirmExit);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(choiceText, CSignOff::kChoiceText);
    EXPECT_TRUE(choiceButtons);
    EXPECT_EQ(confirmText, CSignOff::kConfirmText);
    EXPECT_TRUE(confirmButtons);
    // The band: the screen's left edge to the frame's right, 86 to 36 above its bottom.
    RECT frameRect{}, client{};
    frame->GetWindowRect(&frameRect);
    frame->GetClientRect(&client);
    EXPECT_EQ(band.left, 0);
    EXPECT_EQ(band.right, frameRect.right);
    EXPECT_EQ(band.top, frameRect.bottom - 86);
    EXPECT_EQ(band.bottom, frameRect.bottom - 36);
    // Three buttons of 75 take 225, and the rest is split into four equal gaps. A client width of
    // 1000 would give 775 / 4, which is 193 after the integer division.
    const int a = (client.right - 225) / 4;
    // The button's left edge is the gap plus one pixel of border away from the band's edge.
    EXPECT_EQ(permanent.left - band.left - 1, a);  // inside the band's border
    EXPECT_EQ(permanent.right - permanent.left, 75);
    // Each state's line is centred over its buttons (the frame is 1024 wide).
    auto middle = [](const RECT& r) { return (r.left + r.right) / 2; };
    EXPECT_NEAR(middle(choiceLine), middle(temporary), 3);  // the layout's integer divisions
    EXPECT_NEAR(middle(confirmLine), (enter.left + confirmExit.right) / 2, 3);
    // Leaving the confirmation must neither log the market off nor send the frame a close request.
    EXPECT_TRUE(LoggedOn(1));
    EXPECT_EQ(frame->closes, 0);
}

// The idle lock's way in: straight to the password, where Escape does
// nothing and the close box asks to sign off; Exit there goes back.
TEST_F(SignOffTest, LockedWindowPasswordTries) {
    CSignOff dialog(frame);
    // Has to be set before the window opens, since it decides which state comes up first.
    dialog.m_LockRequest = 1;
    std::vector<std::string> texts;
    std::vector<int> flags;
    const INT_PTR result = Run(dialog, {
        [&] {
            texts.push_back(Text(dialog));
            flags.push_back(session.m_SignOffShowing);
            EXPECT_TRUE(Visible(dialog, CSignOff::kPassword));
            EXPECT_TRUE(SavePicture(dialog.GetSafeHwnd(), "signoff_password.png"));
            Escape(dialog);
            texts.push_back(Text(dialog));
            dialog.SendMessage(WM_CLOSE);
            texts.push_back(Text(dialog));
            // The flag is still 1 while the confirmation shows. It is how Escape and Exit know to
            // return to the password and not close the window.
            flags.push_back(dialog.m_PasswordFlag);
            Escape(dialog);  // the confirmation came from the password: back there
            texts.push_back(Text(dialog));
            dialog.SendMessage(WM_CLOSE);
            Click(dialog, CSignOff::kConfirmExit);
            texts.push_back(Text(dialog));
        },
        [&] {
            // An empty entry is not counted as a try, so pressing Enter by accident costs nothing;
            // the counter read next is still 0.
            Type(dialog, "");  // nothing happens
            flags.push_back(dialog.m_Attempts);
            Type(dialog, "DEMO1001");  // letter case counts
            texts.push_back(Text(dialog));
            // The box is emptied after a wrong password, so the next try does not continue the old
            // text.
            texts.push_back(testsupport::WindowText(::GetDlgItem(dialog.GetSafeHwnd(), CSignOff::kPassword)));
            // The beginning of the right password is a wrong one too and brings the counter to 2;
            // the third entry is correct and unlocks.
            Type(dialog, "demo");
            flags.push_back(dialog.m_Attempts);
            Type(dialog, "demo1001");
        },
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(texts, (std::vector<std::string>{CSignOff::kPasswordText, CSignOff::kPasswordText, CSignOff::kConfirmText,
                                               CSignOff::kPasswordText, CSignOff::kPasswordText,
                                               CSignOff::kWrongPasswordText, ""}));
    // In order: window showing, password flag during the confirmation, tries after the empty
    // entry, tries after two wrong ones.
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 0, 2}));
    EXPECT_EQ(dialog.m_Attempts, 1);  // after two wrong ones the terminal is simply unlocked
    EXPECT_EQ(session.m_SignOffShowing, 0);
    EXPECT_TRUE(LoggedOn(1));
    // The request is used up by this run, so it does not carry over to the next opening of the
    // same object.
    EXPECT_EQ(dialog.m_LockRequest, 0);
}

TEST_F(SignOffTest, EitherMarketsPasswordUnlocksAndLongerTextIsCut) {
    LogOn(0);
    // The current market is 1, yet market 0's "cm0001" unlocks as well. "demo1001xyz" matches
    // market 1 because only its first eight characters count.
    for (const char* password : {"cm0001", "demo1001xyz"}) {
        SCOPED_TRACE(password);
        // A new window for each password, so neither run inherits the tries or the state of the
        // other.
        CSignOff dialog(frame);
        dialog.m_LockRequest = 1;
        EXPECT_EQ(Run(dialog, {[&] { Type(dialog, password); }}), IDOK);
    }
}

TEST_F(SignOffTest, ThirdWrongPasswordSignsEveryMarketOff) {
    LogOn(0);
    CSignOff dialog(frame);
    dialog.m_LockRequest = 1;
    const INT_PTR result = Run(dialog, {[&] {
        // Three entries in one step work because each is handled before Type returns. The third
        // one starts the sign-off and sends nothing more to the window.
        for (const char* wrong : {"a", "b", "c"}) Type(dialog, wrong);
    }});
    EXPECT_EQ(result, IDOK);  // ended by the frame's connection handling
    EXPECT_FALSE(LoggedOn(0));
    EXPECT_FALSE(LoggedOn(1));
    // Each market's connection gets its own close request, while the frame gets one for the whole
    // sign-off, not one per market.
    EXPECT_EQ(links[0].closes, 1);
    EXPECT_EQ(links[1].closes, 1);
    EXPECT_EQ(frame->closes, 1);
    // With no market left the session goes back to its logon view.
    EXPECT_EQ(session.m_LogonViewOpened, 1);
    EXPECT_EQ(session.m_SignOffShowing, 0);
}

TEST_F(SignOffTest, PermanentSignOffOfTheCurrentMarket) {
    CSignOff dialog(frame);
    const INT_PTR result = Run(dialog, {[&] {
        Click(dialog, CSignOff::kPermanent);
        // Only one market is logged on, so Enter signs it off directly and no log-off dialog comes
        // in between.
        Click(dialog, CSignOff::kEnter);
    }});
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(LoggedOn(1));
    EXPECT_EQ(links[1].closes, 1);
    // Market 0 was never logged on, so its connection must be left alone.
    EXPECT_EQ(links[0].closes, 0);
    EXPECT_EQ(frame->closes, 1);
}

TEST_F(SignOffTest, OfflineEntryRunningRefusesTheSignOff) {
    // The hook answers for the part of the program that enters orders off-line; 1 stands for an
    // entry still running.
    shell::GetHooks().isOfflineEntryRunning = [] { return 1; };
    CSignOff dialog(frame);
    bool open = false;
    Run(dialog, {[&] {
                     Click(dialog, CSignOff::kPermanent);
                     Click(dialog, CSignOff::kEnter);
                 },
                 [&] {
                     // Checked in a second step, after control has gone back to the modal loop: a
                     // window ended by Enter would no longer be there. The Escape that follows is
                     // needed for DoModal to return.
                     open = ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE;
                     Escape(dialog);
                 }});
    EXPECT_TRUE(open);
    EXPECT_TRUE(LoggedOn(1));
    // Comparing the whole list shows that the refusal appeared exactly once and that no other
    // message came with it.
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              std::vector<std::string>{"Off-line order entry is in progress, can not log out"});
}

// Two markets: Enter runs the log-off dialog with the cursor free; a cancel
// there brings the band back with the cursor confined to it.
TEST_F(SignOffTest, TwoMarketsRunTheLogOffDialog) {
    LogOn(0);
    // Captured by reference, so the second step can change what the log-off dialog answers without
    // setting a new hook.
    int answer = IDCANCEL;
    bool hiddenMeanwhile = false, cursorFree = false;
    shell::GetHooks().runLogOffDialog = [&](CWnd* parent) {
        // Checked inside the hook, the only moment at which the log-off dialog would be on the
        // screen.
        hiddenMeanwhile = !::IsWindowVisible(parent->GetSafeHwnd());
        RECT clip{};
        ::GetClipCursor(&clip);
        // A free cursor is reported as a clip rectangle of the full screen, 1024 wide here; while
        // confined it would have the size of the band.
        cursorFree = clip.right - clip.left >= 1024;
        return answer;
    };
    CSignOff dialog(frame);
    bool shownAgain = false;
    RECT clip{}, client{};
    const INT_PTR result = Run(dialog, {[&] {
                                            Click(dialog, CSignOff::kPermanent);
                                            Click(dialog, CSignOff::kEnter);
                                        },
                                        [&] {
                                            shownAgain = ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE;
                                            ::GetClipCursor(&clip);
                                            dialog.GetClientRect(&client);
                                            // Must come before the click, since the hook runs and
                                            // reads the answer during that click.
                                            answer = IDOK;
                                            Click(dialog, CSignOff::kEnter);
                                        }});
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(cursorFree);
    EXPECT_TRUE(shownAgain);
    // Only sizes are compared: the clip rectangle is in screen coordinates, while the client
    // rectangle starts at 0.
    EXPECT_EQ(clip.right - clip.left, client.right - client.left);
    EXPECT_EQ(clip.bottom - clip.top, client.bottom - client.top);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(session.m_SignOffShowing, 0);
}

// The main frame on a test clock: the idle lock opens the window at the
// password once the period has passed without input; closing the frame while
// logged on shows the choice.
TEST(SignOffFrame, IdleLockAndCloseWhileLoggedOn) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    platform::controls::RegisterControls();
    platform::TestClock clock;
    // Installed before the frame is created, so time moves only when the test advances it and no
    // real waiting is needed.
    platform::SetClock(&clock);
    {
        // The session lives in an inner block, so it is destroyed while the test clock is still
        // installed.
        CAppSession session;
        auto* frame = new CVRANMain;
        session.SetMainFrame(frame);
        ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
        CWnd logon;  // the logon view, hidden while a user works
        ASSERT_TRUE(logon.CreateEx(0, AfxRegisterWndClass(0), "logon", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        session.g_WindowList.Register(1, &logon, ::GetCurrentThreadId());
        CMarketSession& market = session.GetMarketSession(1);
        market.m_LoggedOn.store(1);
        // The idle period in seconds. The steps below stay 59 seconds on one side of it and reach
        // 61 on the other.
        market.m_SystemValues70[8] = 60;
        session.SetLastLogonMarket(1);
        session.SetCurrentMarket(1);
        const std::string v = localdb::MakePasswordVerifier("demo1001");
        std::snprintf(market.m_PasswordVerifier, sizeof market.m_PasswordVerifier, "%s", v.c_str());

        int opened = 0, passwordState = 0, choiceState = 0;
        testsupport::ModalScript script;
        script.Add([&] {
            CSignOff& d = frame->GetSignOff();
            if (!d.GetSafeHwnd()) return false;
            ++opened;
            passwordState = d.m_PasswordFlag;
            ::SetWindowText(::GetDlgItem(d.GetSafeHwnd(), CSignOff::kPassword), "demo1001");
            d.SendMessage(WM_COMMAND, IDOK, 0);
            return true;
        });
        // A timer message is no user input, so it lets the idle time run on; the key message
        // counts as input and restarts the period.
        MSG other{frame->GetSafeHwnd(), WM_TIMER, 0, 0, 0, {}};
        MSG key{frame->GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {}};
        frame->CheckIdleLock(&other);  // the deadline starts
        clock.Advance(59000);
        frame->CheckIdleLock(&key);  // input moves it on
        clock.Advance(59000);
        // 118 seconds have passed since the first call but only 59 since the key, so the window
        // must stay closed. If the key had not moved the deadline, it would open here.
        frame->CheckIdleLock(&other);
        EXPECT_EQ(opened, 0);
        clock.Advance(2000);
        // Started just before the opening that is expected: 59 and 2 seconds make 61, past the
        // period of 60.
        script.Start();
        frame->CheckIdleLock(&other);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(passwordState, 1);
        EXPECT_EQ(session.m_SignOffShowing, 0);

        // The first script has run its step, so the second opening of the same window gets a
        // script of its own.
        testsupport::ModalScript close;
        close.Add([&] {
            CSignOff& d = frame->GetSignOff();
            if (!d.GetSafeHwnd()) return false;
            // Closing the frame while logged on opens the choice and not the password, unlike the
            // idle lock.
            choiceState = d.m_ChoiceFlag;
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CSignOff::kChoiceExit, BN_CLICKED), 0);
            return true;
        });
        close.Start();
        // The frame opens the window inside this call, so it returns only after the step has
        // clicked Exit and the close has been dropped.
        frame->SendMessage(WM_CLOSE);
        EXPECT_EQ(choiceState, 1);
        EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));  // back to work
        EXPECT_TRUE(session.IsMarketLoggedOn(1));

        // From here on the order matters: threads first, then the windows, then the queue, while
        // the session they refer to is still alive.
        frame->StopUIThreads();
        frame->DestroyWindow();
        logon.DestroyWindow();
        testsupport::PumpPending();
    }
    // The clock is a local object, so the platform must let go of its address before the function
    // ends; later tests then run on the normal clock again.
    platform::SetClock(nullptr);
}

}  // namespace
