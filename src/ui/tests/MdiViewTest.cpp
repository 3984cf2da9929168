// The view base: the routing of CTRL_NOTIFY records to the hooks, button
// clicks, the control operations and their refusals, Tab navigation and the
// focus on activation, control colours, the caption toggle, and keys typed
// through the headless display.
#include "MdiTestSupport.h"

#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "ui/CGButton.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"

using namespace mditest;

namespace {

// Drives one child view and judges it by the strings that its hooks add to view->calls. SetUp
// opens the frame, takes its view and empties that list, so a test reads only what its own actions
// caused. Notify hands the view a ready-made record and has its answer on return, while Press goes
// through the display's input and needs messages pumped first. Controls live in m_Controls by slot
// number, and the vector must be sized before a control is created in it. FocusedSlot turns the
// window with the focus back into such a slot number.
struct MdiView : MdiTest {
    CMDIChild* frame = nullptr;
    TestView* view = nullptr;
    void SetUp() override {
        MdiTest::SetUp();
        frame = Open(20, CRect(10, 10, 410, 260));
        ASSERT_NE(frame, nullptr);
        view = ViewOf(frame);
        // Mode 3 keeps Esc from reaching OnEscape, so the tests start in a mode where it works.
        frame->GetState().view_mode = 0;
        view->calls.clear();
    }
    // SendMessage returns only after the view has handled the record, so the record can live on
    // the stack and calls can be read at once. The sender is the view itself, so no control needs
    // to exist for the id.
    void Notify(int id, UINT code, int value = 0, int flag = 0, intptr_t x = 0, intptr_t y = 0) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = view->m_hWnd;
        n.hdr.idFrom = static_cast<UINT_PTR>(id);
        n.hdr.code = code;
        n.value = value;
        n.flag = flag;
        n.x = x;
        n.y = y;
        view->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&n));
    }
    // Edits in a column, slot i at row i.
    void Edits(int slots, int made) {
        // Creation refuses an index at or past the size, so the slots come first. With slots
        // greater than made, the last ones stay null.
        view->m_Controls.resize(static_cast<size_t>(slots));
        // Rows are 26 apart and 22 high, so edits never overlap: slot 0 spans 10 to 32 and slot 1
        // spans 36 to 58. A failed ASSERT leaves only this helper, and the calling test runs on.
        for (int i = 0; i < made; ++i)
            ASSERT_EQ(view->CreateEditCtrl("", WS_VISIBLE | WS_BORDER, CRect(10, 10 + 26 * i, 150, 32 + 26 * i), view, i,
                                           CGEdit::kFree),
                      1);
        view->calls.clear();
    }
    // The key goes to whichever window has the focus, so a test sets that first. The last pump
    // delivers the release of Shift, and the next Press then starts with Shift up.
    void Press(UINT vk, bool shift = false) {
        // Shift is let go only after the view has taken the edit's report.
        if (shift) platform::display::InjectKey(VK_SHIFT, true);
        platform::display::InjectKeyPress(vk);
        testsupport::PumpPending();
        if (shift) platform::display::InjectKey(VK_SHIFT, false);
        testsupport::PumpPending();
    }
    // Null slots are skipped, since tests leave some empty. The result is -1 when the focus is
    // outside the controls, for example on the view itself.
    int FocusedSlot() const {
        for (size_t i = 0; i < view->m_Controls.size(); ++i)
            if (view->m_Controls[i] && view->m_Controls[i]->m_hWnd == ::GetFocus()) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(MdiView, NotificationsReachTheirHooksOnceEach) {
    struct Row {
        int id;
        UINT code;
        int value, flag;
        intptr_t x, y;
        // The whole list is compared, so an extra call, a missing one or a different order fails
        // the row.
        std::vector<std::string> want;
    };
    // A set flag adds OnControlKey with the id, code and value: code 38 with flag 1 gives (5,38,0)
    // after the two navigation hooks, and code 40 without it gives those two alone. Code 19 shows
    // the flag by itself: no call when clear, one call when set.
    const Row rows[] = {
        {5, 'A', 0, 0, 0, 0, {"OnNavigationKey(5)", "OnArrowKey(5)"}},
        {5, '7', 0, 0, 0, 0, {"OnNavigationKey(5)", "OnArrowKey(5)"}},
        {5, 38, 0, 1, 0, 0, {"OnNavigationKey(5)", "OnArrowKey(5)", "OnControlKey(5,38,0)"}},
        {5, 40, 0, 0, 0, 0, {"OnNavigationKey(5)", "OnArrowKey(5)"}},
        {0, 513, 0, 0, 12, 7, {"OnControlClick(0,12,7)", "OnClick(12,7)"}},
        {4, 13, 9, 0, 0, 0, {"OnControlEnter(4,9)", "OnDefaultAction"}},
        {4, 19, 0, 0, 0, 0, {}},
        {4, 19, 3, 1, 0, 0, {"OnControlKey(4,19,3)"}},
    };
    for (const Row& r : rows) {
        view->calls.clear();
        Notify(r.id, r.code, r.value, r.flag, r.x, r.y);
        EXPECT_EQ(view->calls, r.want) << "code " << r.code;
    }
    // Esc: not in view mode 3.
    frame->GetState().view_mode = 3;
    view->calls.clear();
    Notify(4, 27);
    EXPECT_TRUE(view->calls.empty());
    frame->GetState().view_mode = 0;
    Notify(4, 27);
    // The list was empty after the mode 3 check, so the first entry comes from this second Esc.
    EXPECT_EQ(view->calls.front(), "OnEscape");
    EXPECT_FALSE(frame->IsWindowVisible());
}

// A click ends in the same two hooks as code 13 in the table above, but the second argument is the
// button's window handle instead of a notified value.
TEST_F(MdiView, AButtonClickReachesOnControlEnterWithItsHandle) {
    view->m_Controls.resize(5);
    ASSERT_EQ(view->CreateButtonCtrl("Go", WS_VISIBLE, CRect(10, 10, 80, 34), view, 3), 1);
    CWnd* button = view->GetCtrl(3);
    ASSERT_NE(dynamic_cast<CGButton*>(button), nullptr);
    view->calls.clear();
    button->SendMessage(BM_CLICK);
    testsupport::PumpPending();
    const std::string want = "OnControlEnter(3," + std::to_string(reinterpret_cast<LPARAM>(button->m_hWnd)) + ")";
    // Guards the two indexed reads below. Further calls after these two are allowed.
    ASSERT_GE(view->calls.size(), 2u);
    EXPECT_EQ(view->calls[0], want);
    EXPECT_EQ(view->calls[1], "OnDefaultAction");
}

TEST_F(MdiView, ControlOperationsRefuseOutOfRangeAndEmptySlots) {
    view->m_Controls.resize(3);
    view->m_Labels.resize(1);
    EXPECT_EQ(view->CreateEditCtrl("", WS_VISIBLE, CRect(0, 0, 50, 20), view, 3, CGEdit::kFree), 0);  // == size
    EXPECT_EQ(view->CreateEditCtrl("", WS_VISIBLE, CRect(0, 0, 50, 20), view, -1, CGEdit::kFree), 0);
    // Slot 1 gets a pick list because the list calls below need one. Slots 0 and 2 stay empty for
    // the refusals.
    ASSERT_EQ(view->CreateEditCtrl("", WS_VISIBLE, CRect(0, 0, 50, 20), view, 1, CGEdit::kPickList), 1);
    CWnd* first = view->GetCtrl(1);
    EXPECT_EQ(view->CreateButtonCtrl("x", WS_VISIBLE, CRect(0, 30, 50, 50), view, 1), 0);  // taken
    EXPECT_EQ(view->GetCtrl(1), first);
    // Only one of the three attempts to create an edit succeeded, and the refused ones must not be
    // counted.
    EXPECT_EQ(view->m_Factory.GetEditCount(), 1);

    // Adding reports refusal as -1 because 0 is a valid position, that of the first item.
    EXPECT_EQ(view->AddCtrlListItem(0, "A", 1), -1);  // empty slot
    EXPECT_EQ(view->AddCtrlListItem(7, "A", 1), -1);
    EXPECT_EQ(view->FindCtrlListItem(0, "A", 0), 0);
    EXPECT_EQ(view->GetCtrlListData(2), 0u);
    EXPECT_GE(view->AddCtrlListItem(1, "NORMAL", 11), 0);
    EXPECT_GE(view->AddCtrlListItem(1, "SPOT", 12), 0);
    // Finding an item also makes it current, which is why the next line reads SPOT's number 12 and
    // not 11.
    view->FindCtrlListItem(1, "SPOT", 0);
    EXPECT_EQ(view->GetCtrlListData(1), 12u);
    view->ClearCtrlList(1);
    EXPECT_EQ(dynamic_cast<CGEdit*>(view->GetCtrl(1))->GetListCount(), 0);

    EXPECT_EQ(view->CreateLabelCtrl("Qty", WS_VISIBLE, CRect(60, 0, 120, 20), view, 0, RGB(0, 0, 255),
                                    RGB(255, 255, 0), 0),
              1);
    EXPECT_EQ(view->CreateLabelCtrl("Again", WS_VISIBLE, CRect(60, 0, 120, 20), view, 0, 0, 0, 0), 0);
    // Labels are checked against their own vector: index 1 would fit the three control slots, but
    // m_Labels has only one.
    EXPECT_EQ(view->CreateLabelCtrl("Out", WS_VISIBLE, CRect(60, 0, 120, 20), view, 0, 0, 0, 1), 0);
    view->m_nHeaderHeight1 = 20;
    view->m_nHeaderHeight2 = 17;
    EXPECT_EQ(view->GetHeaderHeight(), 37);
}

// Only slots 0, 1 and 4 can take the focus, so Tab runs 0, 1, 4, 0 and Shift+Tab runs back from 0
// to 4 and then 1.
TEST_F(MdiView, TabAndShiftTabWrapAndSkipDisabledAndHiddenControls) {
    Edits(6, 5);  // slot 5 stays empty
    view->GetCtrl(2)->EnableWindow(FALSE);
    view->GetCtrl(3)->ShowWindow(SW_HIDE);
    view->GetCtrl(0)->SetFocus();
    Press(VK_TAB);
    EXPECT_EQ(FocusedSlot(), 1);
    Press(VK_TAB);
    EXPECT_EQ(FocusedSlot(), 4);  // 2 disabled, 3 hidden
    Press(VK_TAB);
    EXPECT_EQ(FocusedSlot(), 0);  // wraps past the empty slot
    Press(VK_TAB, true);
    EXPECT_EQ(FocusedSlot(), 4);  // Shift+Tab on the first goes to the last
    Press(VK_TAB, true);
    EXPECT_EQ(FocusedSlot(), 1);
}

// The rule depends on the size of m_Controls, not on how many controls can take the focus. Each
// case therefore rebuilds the vector with another size.
TEST_F(MdiView, FocusOnActivationByTheNumberOfSlots) {
    Edits(1, 1);
    view->SetFocus();
    EXPECT_EQ(FocusedSlot(), -1);  // one slot: nothing

    // The slots own their controls. Each must be null again before Edits runs, because resizing
    // keeps the old pointers and creation refuses a taken slot.
    for (CWnd*& c : view->m_Controls) delete std::exchange(c, nullptr);
    Edits(2, 2);
    view->GetCtrl(0)->EnableWindow(FALSE);
    // Setting the focus to a window that already has it sends no WM_SETFOCUS, so the focus is
    // first moved off the view.
    frame->SetFocus();
    view->SetFocus();
    EXPECT_EQ(FocusedSlot(), 0);  // two slots: slot 0 even when disabled

    for (CWnd*& c : view->m_Controls) delete std::exchange(c, nullptr);
    Edits(3, 3);
    view->GetCtrl(0)->EnableWindow(FALSE);
    main->SetFocus();
    view->SetFocus();
    EXPECT_EQ(FocusedSlot(), 1);  // three: the first enabled and visible
}

TEST_F(MdiView, EditsAreBlackOnWhiteAndLabelsTakeTheirColoursUnlessDisabled) {
    Edits(1, 1);
    view->m_Labels.resize(1);
    ASSERT_EQ(view->CreateLabelCtrl("Price", WS_VISIBLE, CRect(160, 10, 240, 30), view, 0, RGB(0, 0, 200),
                                    RGB(255, 255, 0), 0),
              1);
    CClientDC dc(view);
    // The colour messages return a brush handle as their result. Should GetObject fail, the zeroed
    // record reads as black, which is none of the brush colours expected here.
    auto brushColour = [](LRESULT brush) {
        LOGBRUSH lb{};
        ::GetObject(reinterpret_cast<HGDIOBJ>(brush), sizeof lb, &lb);
        return lb.lbColor;
    };
    // The message is sent by hand with the test's own DC, so the text colour that the handler sets
    // can be read back from it.
    LRESULT b = view->SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                  reinterpret_cast<LPARAM>(view->GetCtrl(0)->m_hWnd));
    EXPECT_EQ(brushColour(b), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    HWND label = view->GetLabel(0)->m_hWnd;
    b = view->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(brushColour(b), RGB(255, 255, 0));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 200));
    ::EnableWindow(label, FALSE);
    // The DC still holds the blue text colour of the call before, so black here proves that the
    // handler sets it again for a disabled label.
    b = view->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(brushColour(b), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(0xC0, 0xC0, 0xC0));
}

TEST_F(MdiView, RightDoubleClickTogglesTheCaptionExceptInCaptionModeTwo) {
    const CRect before = InClient(frame);
    ASSERT_TRUE(frame->HasCaption());
    frame->GetState().caption_mode = 1;
    view->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    EXPECT_FALSE(frame->HasCaption());
    EXPECT_FALSE(view->IsCaptionShown());
    // Dropping the caption takes height off the frame and leaves its top left corner in place.
    const CRect bare = InClient(frame);
    EXPECT_EQ(bare.TopLeft(), before.TopLeft());
    EXPECT_LT(bare.Height(), before.Height());
    view->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(frame->HasCaption());
    // The second toggle must restore the exact rectangle, so that repeated toggling does not let
    // the frame creep or shrink.
    EXPECT_EQ(InClient(frame), before);

    frame->GetState().caption_mode = 2;
    view->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(frame->HasCaption());
    EXPECT_EQ(InClient(frame), before);
}

// Calls go through a base pointer, so a hook is recorded only if TestView really overrides the
// virtual method. OnDefaultAction, OnArrowKey and OnClick are never called here and must be
// reached from the other hooks.
TEST_F(MdiView, EveryHookIsCalledThroughTheBase) {
    CMDIChildView* base = view;
    base->SetPaneTitle("T");
    base->SetFocusFlag(0);
    base->ShowView(0, 0);
    base->GetSelection(nullptr);
    base->InitFrameDefaults();
    base->RestoreWindowState(nullptr, 0);
    // A pointer that is not null to begin with shows that SaveWindowState writes the null itself.
    // It is never followed here.
    BYTE* blob = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(base->SaveWindowState(&blob), 0);
    EXPECT_EQ(blob, nullptr);
    base->RestoreSettings();
    base->StoreSettings(0);
    base->GetWindowKind();
    base->SyncFrameScrollBar();
    base->OnControlEnter(1, 0);  // then OnDefaultAction
    base->OnNavigationKey(1);    // then OnArrowKey
    base->OnControlKey(1, 2, 3);
    base->OnControlClick(0, 1, 2);  // then OnClick
    base->OnEscape();
    const char* hooks[] = {"SetPaneTitle",     "SetFocusFlag",  "ShowView",         "GetSelection",
                           "InitFrameDefaults", "RestoreWindowState", "SaveWindowState", "RestoreSettings",
                           "StoreSettings",    "GetWindowKind", "SyncFrameScrollBar", "OnControlEnter",
                           "OnNavigationKey",  "OnControlKey",  "OnDefaultAction",  "OnEscape",
                           "OnArrowKey",       "OnControlClick", "OnClick"};
    for (const char* h : hooks) {
        bool seen = false;
        // rfind with position 0 tests for a prefix, so the recorded arguments do not matter.
        for (const auto& c : view->calls) seen = seen || c.rfind(h, 0) == 0;
        EXPECT_TRUE(seen) << h;
    }
}

TEST_F(MdiView, KeysTypedIntoControlsReachTheView) {
    view->m_Controls.resize(3);
    ASSERT_EQ(view->CreateEditCtrl("", WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), view, 0, CGEdit::kFree), 1);
    ASSERT_EQ(view->CreateButtonCtrl("Submit", WS_VISIBLE, CRect(10, 40, 100, 64), view, 1), 1);
    ASSERT_EQ(view->CreateEditCtrl("NORMAL", WS_VISIBLE | WS_BORDER, CRect(10, 70, 150, 92), view, 2, CGEdit::kPickList),
              1);
    view->AddCtrlListItem(2, "NORMAL", 1);
    view->AddCtrlListItem(2, "SPOT", 2);

    view->GetCtrl(0)->SetFocus();
    view->calls.clear();
    Press(VK_RETURN);
    ASSERT_FALSE(view->calls.empty());
    EXPECT_EQ(view->calls[0].rfind("OnControlEnter(0,", 0), 0u);

    view->GetCtrl(1)->SetFocus();
    view->calls.clear();
    Press(VK_RETURN);
    bool entered = false;
    // The whole list is searched, since the button may cause other calls before this one.
    for (const auto& c : view->calls) entered = entered || c.rfind("OnControlEnter(1,", 0) == 0;
    EXPECT_TRUE(entered);

    view->GetCtrl(2)->SetFocus();
    view->calls.clear();
    Press(VK_UP);
    ASSERT_FALSE(view->calls.empty());
    EXPECT_EQ(view->calls[0], "OnNavigationKey(2)");

    view->GetCtrl(0)->SetFocus();
    Press(VK_ESCAPE);
    EXPECT_FALSE(frame->IsWindowVisible());
    // Esc hides the frame and also marks the entry as free, 20 being the number that SetUp opened
    // the frame with.
    EXPECT_EQ(Entry(20, 0).free_flag, 1);
}
