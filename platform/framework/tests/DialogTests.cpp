// Dialogs from templates: keys, data exchange and validation, messages posted
// while modal, nested modal dialogs and a modal dialog on a worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/controls/KeyCodes.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/Framework.h"
#include "test-support/Pump.h"

namespace {

using platform::fw::DialogItem;
using platform::fw::DialogTemplate;
namespace vk = platform::controls::vk;

constexpr UINT kStep = WM_APP + 1;
constexpr UINT kHostData = WM_APP + 7;
constexpr UINT kTemplate = 9001;

// Positions and sizes are in dialog units, and the order of the items is the tab order: 101, 102,
// 103, OK, Cancel. The label 200 lies between the two edits but has no tab stop, so the keyboard
// passes over it.
void RegisterTestTemplate() {
    DialogTemplate t;
    t.id = kTemplate;
    t.caption = "Quantity";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 180;
    t.cy = 80;
    t.items = {
        {101, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 10, 60, 12},
        {200, "Static", "&Price", WS_VISIBLE, 0, 80, 10, 30, 12},
        {102, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 110, 10, 60, 12},
        {103, "Button", "&Firm", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 10, 30, 60, 12},
        {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 60, 55, 50, 14},
        {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, 0, 120, 55, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// A dialog whose steps run one per posted message, so that the keys a step
// posts are handled by the modal loop before the next step looks.
class CScriptDlg : public CDialog {
public:
    explicit CScriptDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
    std::vector<std::function<void(CScriptDlg&)>> steps;
    // These values are shown when the dialog opens and replaced when it is confirmed; 5, 12.50 and
    // checked are what the tests expect to find untouched after a cancel.
    int quantity = 5;
    std::string price = "12.50";
    int firm = 1;
    int hostData = 0;
    size_t next = 0;

    // Posted and not sent, because Tab, Enter and Esc are interpreted by the modal loop as it
    // takes messages from the queue. A sent key would go straight to the control and miss that.
    void Key(UINT key) { ::PostMessage(::GetFocus(), WM_KEYDOWN, key, 0); }
    int FocusId() const { return ::GetDlgCtrlID(::GetFocus()); }

    // The base class comes first, as it loads the data into the controls. The first step is only
    // posted, so it runs once the modal loop is going and the dialog has its focus.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        PostMessage(kStep);
        return TRUE;
    }
    // Runs in both directions, loading and saving. Each check directly follows the exchange of its
    // own field, because a failed check returns the focus to the control exchanged last: 500 in
    // the quantity leads back to 101.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 101, quantity);
        DDV_MinMaxInt(dx, quantity, 1, 100);
        DDX_Text(dx, 102, price);
        DDV_MaxChars(dx, price, 8);
        DDX_Check(dx, 103, firm);
    }

protected:
    afx_msg LRESULT OnStep(WPARAM, LPARAM) {
        if (next < steps.size()) {
            steps[next++](*this);
            // The next kStep is queued after any keys the step posted, so they are handled first.
            // A step may also have destroyed the window, and then there is nothing to post to.
            if (m_hWnd) PostMessage(kStep);
        }
        return 0;
    }
    afx_msg LRESULT OnHostData(WPARAM w, LPARAM) {
        // Adds the values up, so that one total shows which messages arrived: 4 and 10 make 14.
        hostData += static_cast<int>(w);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptDlg, CDialog)
    ON_MESSAGE(kStep, OnStep)
    ON_MESSAGE(kHostData, OnHostData)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::controls::SetControlServices(&services);
        platform::MessageBoxService::Instance().Clear();
        RegisterTestTemplate();
    }
    void TearDown() override {
        // The services are a member of the fixture, so the controls must let go of them before it
        // is destroyed.
        platform::controls::SetControlServices(nullptr);
        platform::MessageBoxService::Instance().Clear();
    }
    platform::controls::MemoryServices services;
};

TEST_F(DialogTest, TemplateBuildsControlsInDialogUnitsWithDataLoaded) {
    CScriptDlg dlg;
    RECT editRect{}, clientRect{};
    std::string qty, price;
    // Everything is measured inside the step, while the window exists; after DoModal there is no
    // handle left to ask.
    dlg.steps = {[&](CScriptDlg& d) {
        ::GetWindowRect(::GetDlgItem(d.m_hWnd, 102), &editRect);
        d.ScreenToClient(&editRect);
        d.GetClientRect(&clientRect);
        d.GetDlgItemText(101, qty);
        d.GetDlgItemText(102, price);
        d.EndDialog(IDCANCEL);
    }};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const SIZE u = platform::fw::DialogBaseUnits("MS Sans Serif", 8);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With a base of 6 by 13, x = 110 becomes 165 pixels and y = 10 becomes 16,
    // rounded down.
    EXPECT_EQ(editRect.left, 110 * u.cx / 4);
    EXPECT_EQ(editRect.top, 10 * u.cy / 8);
    EXPECT_EQ(clientRect.right, 180 * u.cx / 4);
    EXPECT_EQ(clientRect.bottom, 80 * u.cy / 8);
    EXPECT_EQ(qty, "5");
    EXPECT_EQ(price, "12.50");
    EXPECT_EQ(dlg.m_hWnd, nullptr);  // a modal dialog is gone once DoModal returns
}

TEST_F(DialogTest, TabMovesThroughTabStopsAndShiftTabBack) {
    CScriptDlg dlg;
    std::vector<int> order;
    auto record = [&](CScriptDlg& d) { order.push_back(d.FocusId()); };
    // Pressing and recording are separate steps, since a posted Tab has moved the focus only by
    // the time the next step runs. Shift is likewise released one step later, because it must
    // still be down when the loop handles the Tab.
    dlg.steps = {record,
                 [&](CScriptDlg& d) { d.Key(vk::kTab); }, record,
                 [&](CScriptDlg& d) { d.Key(vk::kTab); }, record,
                 [&](CScriptDlg& d) { d.Key(vk::kTab); }, record,
                 [&](CScriptDlg& d) { services.SetKeyDown(vk::kShift, true); d.Key(vk::kTab); },
                 [&](CScriptDlg& d) { services.SetKeyDown(vk::kShift, false); record(d); },
                 [&](CScriptDlg& d) { d.EndDialog(IDCANCEL); }};
    dlg.DoModal();
    // Three Tabs lead from 101 to OK, past the label, and Shift+Tab goes back one stop to 103.
    EXPECT_EQ(order, (std::vector<int>{101, 102, 103, IDOK, 103}));
}

TEST_F(DialogTest, EnterSavesDataAndEscCancels) {
    CScriptDlg ok;
    ok.steps = {[](CScriptDlg& d) {
                    d.SetDlgItemText(101, "42");
                    d.SetDlgItemText(102, "99.25");
                    d.CheckDlgButton(103, 0);
                },
                [](CScriptDlg& d) { d.Key(vk::kReturn); }};
    // Enter works as the default button OK although the focus is in an edit, and OK saves the
    // fields before closing.
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(ok.quantity, 42);
    EXPECT_EQ(ok.price, "99.25");
    EXPECT_EQ(ok.firm, 0);

    CScriptDlg cancel;
    cancel.steps = {[](CScriptDlg& d) { d.SetDlgItemText(101, "77"); }, [](CScriptDlg& d) { d.Key(vk::kEscape); }};
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
    EXPECT_EQ(cancel.quantity, 5);  // nothing is saved on cancel
}

// Each row enters one bad field, presses Enter, looks at the dialog that must still be open, then
// corrects both fields and presses Enter again. The single expected message shows that the second
// try passed.
TEST_F(DialogTest, FailedValidationKeepsTheDialogOpenOnTheControl) {
    struct Case {
        const char* quantity;
        const char* price;
        const char* message;
        int focus;
    };
    // The rows fail in different ways: text that is no number, a number beyond the limit of 100,
    // and nine characters where eight are allowed. In the last row the quantity is valid, so the
    // focus has to go to 102.
    const Case cases[] = {
        {"abc", "1", "Enter an integer.", 101},
        {"500", "1", "Enter an integer between 1 and 100.", 101},
        {"7", "123456789", "Enter no more than 8 characters.", 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        platform::MessageBoxService::Instance().Clear();
        CScriptDlg dlg;
        bool stillOpen = false;
        int focus = 0;
        dlg.steps = {[&](CScriptDlg& d) {
                         d.SetDlgItemText(101, c.quantity);
                         d.SetDlgItemText(102, c.price);
                     },
                     [](CScriptDlg& d) { d.Key(vk::kReturn); },
                     [&](CScriptDlg& d) {
                         // The Enter of the step before has been handled by now, so a dialog that
                         // had closed would show here.
                         stillOpen = ::IsWindowVisible(d.m_hWnd) != FALSE;
                         focus = d.FocusId();
                         d.SetDlgItemText(101, "8");
                         d.SetDlgItemText(102, "2");
                     },
                     [](CScriptDlg& d) { d.Key(vk::kReturn); }};
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(dlg.quantity, 8);
    }
}

// An owner for the dialogs that adds up what it receives, to show whether its messages are handled
// while a dialog is open.
class CHostWnd : public CWnd {
public:
    int received = 0;

protected:
    afx_msg LRESULT OnHostData(WPARAM w, LPARAM) {
        received += static_cast<int>(w);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
    ON_MESSAGE(kHostData, OnHostData)
END_MESSAGE_MAP()

TEST_F(DialogTest, PostedMessagesAreHandledWhileModalAndNestedDialogsReturnToTheOuter) {
    CHostWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr));
    CScriptDlg outer(&host);
    bool hostDisabled = false, outerDisabledInInner = false, outerEnabledAfter = false;
    INT_PTR innerResult = 0;
    outer.steps = {
        [&](CScriptDlg& d) {
            // Read while the dialog is up, as the owner is enabled again when DoModal returns.
            hostDisabled = !host.IsWindowEnabled();
            // Disabling a window keeps input from it but not posted messages. The host is on the
            // same thread, so the dialog's loop delivers this one.
            host.PostMessage(kHostData, 3);
            d.PostMessage(kHostData, 4);
        },
        [&](CScriptDlg& d) {
            // The inner loop runs within this step of the outer dialog. The outer's next kStep is
            // posted only when the step returns, so its script waits until the inner dialog has
            // closed, while its other messages are still handled.
            CScriptDlg inner(&d);
            inner.steps = {[&](CScriptDlg&) {
                               outerDisabledInInner = !d.IsWindowEnabled();
                               d.PostMessage(kHostData, 10);  // the outer dialog still hears its messages
                           },
                           [](CScriptDlg& in) { in.Key(vk::kEscape); }};
            innerResult = inner.DoModal();
            outerEnabledAfter = d.IsWindowEnabled() != FALSE;
        },
        [](CScriptDlg& d) { d.EndDialog(1234); }};
    // The value given to EndDialog is returned as it is, not only the ids of buttons.
    EXPECT_EQ(outer.DoModal(), 1234);
    EXPECT_TRUE(hostDisabled);
    EXPECT_TRUE(outerDisabledInInner);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_TRUE(outerEnabledAfter);
    EXPECT_EQ(host.received, 3);
    // 4 from before the inner dialog and 10 sent while it was open.
    EXPECT_EQ(outer.hostData, 14);
    EXPECT_TRUE(host.IsWindowEnabled());
}

TEST_F(DialogTest, ModelessDialogStaysUntilDestroyedAndHidesOnEnd) {
    DialogTemplate t;
    // Works on a copy and registers it under another id, so that the template of the other tests
    // stays without WS_VISIBLE.
    platform::fw::FindDialogTemplate(kTemplate, t);
    t.style |= WS_VISIBLE;
    t.id = kTemplate + 1;
    platform::fw::RegisterDialogTemplate(t);
    CScriptDlg dlg;
    ASSERT_TRUE(dlg.Create(kTemplate + 1));
    EXPECT_TRUE(dlg.IsWindowVisible());
    // Cancel ends a modeless dialog only by hiding it; the window and its handle remain until
    // DestroyWindow, which also clears m_hWnd.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Every dialog comes up in the middle of its owner's window and on the
// screen: owned by a hidden view of a frame it centres on the frame; an owner
// hidden, or hanging off the screen's edge, moves it no further than the screen.
TEST_F(DialogTest, DialogsCentreOnTheirOwnersWindowWithinTheScreen) {
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* name;
        CRect frame;
        bool frameShown;
        bool modal;
        bool byHiddenView;  // the dialog's parent is a hidden child view of the frame
    };
    // The frame from (100, 100) to (700, 500) has its centre at (400, 300), where the dialog's
    // centre is expected. The other frames hang over an edge or are hidden, to test the limits of
    // the screen.
    const Case cases[] = {
        {"modal, by a hidden view", CRect(100, 100, 700, 500), true, true, true},
        {"modeless, by the frame", CRect(100, 100, 700, 500), true, false, false},
        {"modeless, by a hidden view", CRect(100, 100, 700, 500), true, false, true},
        {"owner off the top left", CRect(-500, -400, 100, 50), true, true, false},
        {"owner off the bottom right", CRect(sw - 50, sh - 30, sw + 550, sh + 370), true, false, false},
        {"owner hidden", CRect(-500, -400, 100, 50), false, true, true},
    };
    DialogTemplate modeless;
    platform::fw::FindDialogTemplate(kTemplate, modeless);
    modeless.style |= WS_VISIBLE;
    modeless.id = kTemplate + 2;
    platform::fw::RegisterDialogTemplate(modeless);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd frame, view;
        const DWORD shown = c.frameShown ? WS_VISIBLE : 0;
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | shown, c.frame, nullptr, 0));
        // Without WS_VISIBLE and with no size, this view has no useful middle, so the dialog must
        // look to the frame it belongs to.
        ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_CHILD, CRect(0, 0, 0, 0), &frame, 0));
        CWnd* parent = c.byHiddenView ? &view : &frame;
        RECT placed{};
        if (c.modal) {
            CScriptDlg dlg(parent);
            // A modal dialog has to be measured from within; a modeless one can be measured after
            // Create.
            dlg.steps = {[&](CScriptDlg& d) {
                d.GetWindowRect(&placed);
                d.EndDialog(IDCANCEL);
            }};
            dlg.DoModal();
        } else {
            CScriptDlg dlg(parent);
            ASSERT_TRUE(dlg.Create(kTemplate + 2, parent));
            dlg.GetWindowRect(&placed);
            dlg.DestroyWindow();
        }
        const CRect r(placed);
        // A rectangle that was never filled in would be all zeros and pass the four screen checks
        // below, so the width is checked first.
        ASSERT_GT(r.Width(), 100);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, sw);
        EXPECT_LE(r.bottom, sh);
        // Exact centring is expected only for frames that fit the screen's width. A shown frame
        // over the edge is held to the screen checks alone, and a hidden one must give the middle
        // of the screen. The tolerance of 1 allows for halving odd sizes.
        if (c.frame.left >= 0 && c.frame.right <= sw) {
            EXPECT_NEAR(r.CenterPoint().x, c.frame.CenterPoint().x, 1);
            EXPECT_NEAR(r.CenterPoint().y, c.frame.CenterPoint().y, 1);
        } else if (!c.frameShown) {
            EXPECT_NEAR(r.CenterPoint().x, sw / 2, 1);
            EXPECT_NEAR(r.CenterPoint().y, sh / 2, 1);
        }
        frame.DestroyWindow();
    }
}

TEST_F(DialogTest, UnknownTemplateFails) {
    CDialog dlg(4242);
    // A missing template is reported as -1 by the modal call, which no button id can be confused
    // with, and as FALSE by the modeless one.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(4242));
}

// The worker thread's dialog, owned by a window of the main thread.
class CDialogThread : public CWinThread {
public:
    // Without automatic deletion the object outlives its thread, so the test can read the results
    // and delete it itself.
    CDialogThread(CWnd* owner) : owner_(owner) { m_bAutoDelete = FALSE; }
    // Written by the worker and read by the main thread, hence atomic. A pointer other than null
    // tells the main thread that the dialog is up.
    std::atomic<CScriptDlg*> dialog{nullptr};
    std::atomic<bool> ownerDisabled{false};
    std::atomic<INT_PTR> result{0};
    std::atomic<int> workerMessages{0};
    // The dialog is created and run entirely on the worker, so its window belongs to that thread.
    // Returning FALSE ends the thread without starting its own message loop.
    BOOL InitInstance() override {
        CScriptDlg dlg(owner_);
        dlg.steps = {[&](CScriptDlg& d) {
            ownerDisabled = !owner_->IsWindowEnabled();
            d.PostMessage(kHostData, 1);
            // Set last, so the owner's state is recorded and the message is queued before the main
            // thread can see the dialog and end it.
            dialog = &d;
        }};
        result = dlg.DoModal();
        // Copied out because the dialog is a local and goes when this function returns.
        workerMessages = dlg.hostData;
        dialog = nullptr;
        return FALSE;
    }

private:
    CWnd* owner_;
};

using testsupport::PumpUntil;

TEST_F(DialogTest, ModalOnAWorkerThreadDisablesItsMainThreadOwner) {
    CHostWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr));
    auto* thread = new CDialogThread(&owner);
    // Taken before the thread starts, so that its end can be waited for through this state.
    auto exit = thread->ExitState();
    ASSERT_TRUE(thread->CreateThread());
    // The waiting thread has to keep handling messages: the worker disables a window of this
    // thread, and what it sends to that window is answered only from here.
    ASSERT_TRUE(PumpUntil([&] { return thread->dialog.load() != nullptr; }));
    EXPECT_TRUE(thread->ownerDisabled);
    EXPECT_FALSE(owner.IsWindowEnabled());
    owner.PostMessage(kHostData, 5);  // the main thread keeps handling its own messages
    ASSERT_TRUE(PumpUntil([&] { return owner.received == 5; }));
    // The pointer is still good, because the worker stays in DoModal until this call ends the
    // dialog.
    thread->dialog.load()->EndDialog(IDOK);  // from outside: the main thread ends it
    ASSERT_TRUE(PumpUntil([&] { return exit->Done(); }));
    EXPECT_EQ(thread->result, IDOK);
    EXPECT_EQ(thread->workerMessages, 1);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Only after the exit state is done, since the worker writes to members of this object until
    // its end.
    delete thread;
}

}  // namespace
