// The owner-drawn tab strip and the frame's tab panes: labels, dragging tabs
// with their item data and colours, the colour shift on deletion, adding up to
// the registry's capacity, removing, selecting and retitling panes, the
// numbered column, command 52, and pictures of both kinds of strip.
#include "MdiTestSupport.h"

#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinThread.h"
#include "platform/gfx/GdiObjects.h"
#include "runtime/CKorvThread.h"
#include "runtime/ThreadObjectFactory.h"
#include "ui/CGEdit.h"
#include "ui/CKXTabCtrl.h"

using namespace mditest;

namespace {

// Each test starts with a frame of kind 7 holding one view. The helpers below work on its tab
// strip, so CreateTabStrip or Panes has to come before them.
struct TabPanes : MdiTest {
    CMDIChild* frame = nullptr;
    void SetUp() override {
        MdiTest::SetUp();
        frame = Open(7, CRect(10, 10, 410, 230));  // the kind with room for five panes
        // A fatal failure in SetUp keeps the test body from running, so the tests use frame
        // without checking it again.
        ASSERT_NE(frame, nullptr);
    }
    CKXTabCtrl* Strip() const { return frame->GetTabCtrl(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (int i = 0; i < Strip()->GetItemCount(); ++i) {
            char buf[64] = {};
            // The caller supplies the buffer and its size; a label longer than 63 characters would
            // not fit whole.
            TCITEM ti{};
            ti.mask = TCIF_TEXT;
            ti.pszText = buf;
            ti.cchTextMax = sizeof buf;
            Strip()->GetItem(i, &ti);
            out.push_back(buf);
        }
        return out;
    }
    // Panes titled as given, numbered from 1.
    void Panes(const std::vector<std::string>& titles) {
        // The first view exists before the strip does, so its title is set first and
        // CreateTabStrip labels the tab from it. At least one title is needed. A failed ASSERT in
        // here leaves this helper, not the test that called it.
        frame->GetView()->m_strTitle = titles[0];
        frame->GetView()->m_nPaneNumber = 1;
        ASSERT_EQ(frame->CreateTabStrip(), 1);
        for (size_t i = 1; i < titles.size(); ++i) {
            ASSERT_EQ(frame->AddPane(1), 1);
            // AddPane(1) selects the pane it adds, so GetView is now the new view. Its tab already
            // has a label by then, which is why SetItem writes the title over it.
            frame->GetView()->m_strTitle = titles[i];
            frame->GetView()->m_nPaneNumber = static_cast<int>(i) + 1;
            TCITEM ti{};
            ti.mask = TCIF_TEXT;
            ti.pszText = const_cast<LPSTR>(titles[i].c_str());
            Strip()->SetItem(static_cast<int>(i), &ti);
        }
    }
    // The point is in the strip's client coordinates: right for messages sent to the strip, but
    // injected mouse input needs ClientToScreen first.
    CPoint TabCentre(int tab) const {
        CRect r;
        Strip()->GetItemRect(tab, &r);
        return r.CenterPoint();
    }
    // Holds the button on `from` until the hover starts the drag, moves to
    // `to` and lets go there.
    void Drag(int from, CPoint to) {
        Strip()->SetCurSel(from);
        const CPoint at = TabCentre(from);
        // Sent messages do not change the key state, so the button is set down and released
        // separately, in step with them.
        platform::display::SetKeyDown(VK_LBUTTON, true);
        Strip()->SendMessage(WM_MOUSEHOVER, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Strip()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        platform::display::SetKeyDown(VK_LBUTTON, false);
        // A negative coordinate such as -40 travels as the WORD 65496 and becomes -40 again when
        // read as a signed 16-bit value.
        Strip()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(to.x), static_cast<WORD>(to.y)));
    }
    std::vector<std::string> MessageTexts() const { return platform::MessageBoxService::Instance().Texts(); }
};

}  // namespace

// A pane without a title is labelled "View" and its number counted from 1. Numbered tabs and
// ampersands are tried on frames of their own, because the labelling is settled when the strip is
// created.
TEST_F(TabPanes, LabelsFollowTitlesNumbersAndAmpersands) {
    frame->GetView()->m_strTitle = "";
    ASSERT_EQ(frame->CreateTabStrip(), 1);
    ASSERT_EQ(frame->AddPane(1), 1);
    frame->GetView()->m_strTitle = "";
    ASSERT_EQ(frame->AddPane(0), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"View 1", "View 2", "View 3"}));
    // AddPane(0) adds its tab without selecting it, so the second pane, index 1, stays current.
    EXPECT_EQ(frame->GetCurrentPane(), 1);
    EXPECT_EQ(Strip()->GetDlgCtrlID(), 102);
    EXPECT_EQ(frame->GetTabStripShown(), 1);

    CMDIChild* numbered = Open(4, CRect(10, 240, 300, 400));
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->SetNumberedTabs(1), 0);
    ASSERT_EQ(numbered->CreateTabStrip(), 1);
    ASSERT_EQ(numbered->AddPane(1), 1);
    EXPECT_EQ(numbered->SetNumberedTabs(0), 1);  // refused once the strip exists
    // The number is stored as the view's title too, not just drawn on the tab.
    EXPECT_EQ(numbered->GetTabView(0)->m_strTitle, "1");
    EXPECT_EQ(numbered->GetTabView(1)->m_strTitle, "2");

    CMDIChild* amp = Open(9, CRect(300, 10, 600, 200));
    ASSERT_NE(amp, nullptr);
    amp->GetView()->m_strTitle = "Buy & Sell";
    ASSERT_EQ(amp->CreateTabStrip(), 1);
    char buf[64] = {};
    // In order: mask, state, state mask, text, text size, image, item data. The label comes back
    // with its ampersand doubled, since a single one marks the next letter for underlining when
    // Windows draws text.
    TCITEM ti{TCIF_TEXT, 0, 0, buf, sizeof buf, 0, 0};
    amp->GetTabCtrl()->GetItem(0, &ti);
    EXPECT_STREQ(buf, "Buy && Sell");
}

TEST_F(TabPanes, ShowingTheStripGrowsTheFrameSoTheViewKeepsItsSize) {
    CRect before;
    frame->GetView()->GetClientRect(&before);
    const CRect frameBefore = InClient(frame);
    ASSERT_EQ(frame->CreateTabStrip(), 1);
    CRect after;
    frame->GetView()->GetWindowRect(&after);
    CRect strip;
    Strip()->GetWindowRect(&strip);
    // The frame grows by the strip's own 18 pixels, and the strip begins where the view ends.
    // Hiding it gives the 18 pixels back.
    EXPECT_EQ(InClient(frame).Height(), frameBefore.Height() + 18);
    EXPECT_EQ(strip.Height(), 18);
    EXPECT_EQ(strip.top, after.bottom);
    ASSERT_EQ(frame->HideTabStrip(0), 1);
    EXPECT_EQ(InClient(frame), frameBefore);
    EXPECT_FALSE(frame->IsTabStripVisible());
    // Mode 2 refuses to show the strip and mode 3 refuses to hide it. Mode 3 is set after the
    // strip is shown again, so the refusal below cannot come from there being nothing to hide.
    frame->GetState().tab_mode = 2;
    EXPECT_EQ(frame->CreateTabStrip(), 0);
    frame->GetState().tab_mode = 3;
    frame->GetState().tab_mode = 0;
    ASSERT_EQ(frame->CreateTabStrip(), 1);
    frame->GetState().tab_mode = 3;
    EXPECT_EQ(frame->HideTabStrip(0), 0);
}

TEST_F(TabPanes, DraggingMovesTheTabWithItsDataAndColours) {
    Panes({"A", "B", "C", "D"});
    std::vector<CMDIChildView*> views;
    for (int i = 0; i < 4; ++i) {
        views.push_back(frame->GetTabView(i));
        // The strip's colour entry holds the address of this member, so the checks below compare
        // pointers to tell whose colours a tab has.
        views.back()->m_crTabBack = RGB(10 * i, 0, 0);
    }
    // Tab 1 is taken out and put in at index 3, so C and D each move one place left. The selection
    // follows the dragged tab.
    Drag(1, TabCentre(3));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "C", "D", "B"}));
    EXPECT_EQ(Strip()->GetCurSel(), 3);
    EXPECT_EQ(frame->GetTabView(3), views[1]);
    EXPECT_EQ(frame->GetTabView(1), views[2]);
    KXTABCOLOR c{};
    ASSERT_TRUE(Strip()->GetTabColor(3, c));
    EXPECT_EQ(c.background, &views[1]->m_crTabBack);
    ASSERT_TRUE(Strip()->GetTabColor(1, c));
    EXPECT_EQ(c.background, &views[2]->m_crTabBack);

    Drag(3, TabCentre(0));  // B, the last, onto A
    EXPECT_EQ(Texts(), (std::vector<std::string>{"B", "A", "C", "D"}));
    EXPECT_EQ(Strip()->GetCurSel(), 0);

    // Released over itself, or outside the strip: nothing moves, the drag ends.
    Drag(2, TabCentre(2));
    Drag(2, CPoint(-40, -40));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"B", "A", "C", "D"}));
    EXPECT_EQ(Strip()->GetCurSel(), 2);
    EXPECT_FALSE(Strip()->IsDragging());

    // With dragging switched off, the same hover with the button down must not start a drag.
    Strip()->EnableTabDrag(0);
    platform::display::SetKeyDown(VK_LBUTTON, true);
    const CPoint at = TabCentre(2);
    Strip()->SendMessage(WM_MOUSEHOVER, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(Strip()->IsDragging());
    // The key state belongs to the display, not to the strip, so it is put back by hand.
    platform::display::SetKeyDown(VK_LBUTTON, false);
}

TEST_F(TabPanes, DeletingATabShiftsTheColourEntriesDown) {
    Panes({"A", "B", "C"});
    COLORREF back[3] = {1, 2, 3}, text[3] = {4, 5, 6};
    // Colours are kept per tab index as addresses, so a deletion has to move the later entries
    // down or tabs would show their neighbour's colours.
    for (int i = 0; i < 3; ++i) Strip()->SetTabColor(i, &back[i], &text[i]);
    // DeleteItem is called on the strip directly, so the frame does not dispose of the view. The
    // test takes it over, unregisters it while it still exists, and deletes it on leaving.
    std::unique_ptr<CMDIChildView> orphan(frame->GetTabView(1));  // its tab goes behind the frame's back
    session->g_WindowList.Unregister(7, orphan.get());
    Strip()->DeleteItem(1);
    KXTABCOLOR c{};
    ASSERT_TRUE(Strip()->GetTabColor(0, c));
    EXPECT_EQ(c.background, &back[0]);
    // Index 1 now answers with what was entry 2, and index 2 has no entry left.
    ASSERT_TRUE(Strip()->GetTabColor(1, c));
    EXPECT_EQ(c.background, &back[2]);
    EXPECT_FALSE(Strip()->GetTabColor(2, c));
}

TEST_F(TabPanes, AddPaneStopsAtTheKindsCapacity) {
    ASSERT_EQ(frame->CreateTabStrip(), 1);
    const int capacity = session->GetRegistryCapacity(7);
    // The frame's own view already holds one place; the main window fills the others. The ASSERT
    // also ends the loop if Register refuses, as the count would then stop rising.
    while (session->g_WindowList.Count(7) < capacity)
        ASSERT_GE(session->g_WindowList.Register(7, main, ::GetCurrentThreadId()), 0);
    EXPECT_EQ(frame->AddPane(1), 0);
    // A refused pane leaves no tab behind.
    EXPECT_EQ(Strip()->GetItemCount(), 1);
}

TEST_F(TabPanes, RemovingTheSelectedFirstPaneShowsTheNextAndUnregistersIt) {
    Panes({"A", "B", "C"});
    // SelectPane returns the index selected before the call: 2, as Panes leaves the last pane
    // selected.
    ASSERT_EQ(frame->SelectPane(0), 2);
    CMDIChildView* second = frame->GetTabView(1);
    EXPECT_EQ(session->g_WindowList.Count(7), 3);
    // Panes numbered A, B and C as 1, 2 and 3, so -1 names A, the selected pane. Its neighbour has
    // to be shown in its place.
    EXPECT_EQ(frame->RemovePane(-1, 1), 1);  // the absolute value names the pane
    EXPECT_EQ(Texts(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(frame->GetView(), second);
    EXPECT_TRUE(second->IsWindowVisible());
    EXPECT_EQ(session->g_WindowList.Count(7), 2);
    EXPECT_EQ(frame->RemovePane(9, 1), 0);
    EXPECT_EQ(frame->RemovePane(2, 1), 1);
    EXPECT_EQ(frame->RemovePane(3, 1), 0);  // never the last tab
}

TEST_F(TabPanes, SelectingPanesRefusesOutOfRangeAndWrapsOnlyWhenAsked) {
    EXPECT_EQ(frame->SelectPane(0), -1);  // no strip
    Panes({"A", "B", "C"});
    EXPECT_EQ(frame->SelectPane(3), -1);  // equal to the count
    EXPECT_EQ(frame->SelectPane(-1), -1);
    // Unlike SelectPane, this returns the index selected after the call. From the last pane, 2, a
    // step forward stays at 2 without wrapping and goes to 0 with it; a step back from 0 then
    // wraps to 2.
    EXPECT_EQ(frame->SelectAdjacentPane(+1, 0), 2);
    EXPECT_EQ(frame->SelectAdjacentPane(+1, 0), 2);
    EXPECT_EQ(frame->SelectAdjacentPane(+1, 1), 0);
    EXPECT_EQ(frame->SelectAdjacentPane(-1, 1), 2);
    EXPECT_EQ(frame->GetView(), frame->GetTabView(2));
    // Index 2 gives 3, which is also the number Panes gave that view; an index past the last tab
    // gives -1.
    EXPECT_EQ(frame->GetPaneData(2), 3);
    EXPECT_EQ(frame->GetPaneData(3), -1);
}

TEST_F(TabPanes, RetitlingChecksTheTextAndEndsByEnterEscOrAnotherTab) {
    Panes({"A", "B", "C"});
    // Set before the rename starts, because the edit takes it as its text limit when it is made.
    frame->GetState().title_limit = 25;
    // Indices run from 0 to 2 here, so 3 names no tab; -2 stands for the selected one.
    EXPECT_EQ(frame->StartPaneRename(3), 0);
    ASSERT_EQ(frame->StartPaneRename(-2), 1);  // the selected tab, C
    EXPECT_EQ(frame->StartPaneRename(-2), 0);  // one at a time
    CGEdit* edit = frame->GetTitleEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), 7777);
    EXPECT_EQ(uitest::TextOf(*edit), "C");
    EXPECT_EQ(edit->GetLimitText(), 25u);

    // A refused title returns 0, shows a message and leaves the edit open, so the state is still 2
    // after both tries. Blanks alone count as no title.
    edit->SetWindowText("Spot: near");
    EXPECT_EQ(frame->SetPaneTitleFromEdit(1), 0);
    edit->SetWindowText("   ");
    EXPECT_EQ(frame->SetPaneTitleFromEdit(1), 0);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "The title cannot contain any of the following characters:\n\t,  :  ;",
                                  "Cannot set a blank title!"}));
    EXPECT_EQ(frame->GetRetitleState(), 2);

    auto* view = dynamic_cast<TestView*>(frame->GetTabView(2));
    // The view has its own say after the text checks have passed: "Later" is a valid title and is
    // still turned down. The flag is set back before Enter is tried.
    view->acceptTitle = 0;
    edit->SetWindowText("Later");
    EXPECT_EQ(frame->SetPaneTitleFromEdit(1), 0);
    EXPECT_EQ(MessageTexts().back(), "Couldn't set the title to the pane!");
    view->acceptTitle = 1;

    // Enter typed in the edit accepts the trimmed title, ampersand doubled.
    edit->SetWindowText("  Near & Far  ");
    // Injected keys go to the window with the focus, and they wait in the queue until PumpPending
    // handles them.
    edit->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN);
    testsupport::PumpPending();
    EXPECT_EQ(frame->GetRetitleState(), 0);
    // The edit is gone once the rename ends, so its old pointer must not be used; the steps below
    // ask GetTitleEdit again.
    EXPECT_EQ(frame->GetTitleEdit(), nullptr);
    EXPECT_EQ(Texts()[2], "Near && Far");
    EXPECT_EQ(view->m_strTitle, "Near && Far");

    // Esc discards.
    ASSERT_EQ(frame->StartPaneRename(-2), 1);
    // The edit shows the ampersand single although the stored title has it doubled. Otherwise each
    // rename would double it once more.
    EXPECT_EQ(uitest::TextOf(*frame->GetTitleEdit()), "Near & Far");
    frame->GetTitleEdit()->SetWindowText("Gone");
    platform::display::InjectKeyPress(VK_ESCAPE);
    testsupport::PumpPending();
    EXPECT_EQ(frame->GetRetitleState(), 0);
    EXPECT_EQ(Texts()[2], "Near && Far");

    // A click on another tab discards too.
    ASSERT_EQ(frame->StartPaneRename(-2), 1);
    CPoint at = TabCentre(0);
    Strip()->ClientToScreen(&at);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, at.x, at.y);
    testsupport::PumpPending();
    EXPECT_EQ(frame->GetRetitleState(), 0);
    // The same click that discards the rename also selects the tab it lands on.
    EXPECT_EQ(frame->GetCurrentPane(), 0);
}

TEST_F(TabPanes, RightClickedTabIsRemovedByCommand52) {
    Panes({"A", "B", "C"});
    CPoint at = TabCentre(2);
    Strip()->ClientToScreen(&at);
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, true, at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, false, at.x, at.y);
    testsupport::PumpPending();
    // The right click stores the tab's index for the command that follows. Command 52 removes that
    // tab and resets the index to -1, so sending it again does nothing.
    EXPECT_EQ(frame->GetRightClickedTab(), 2);
    frame->SendMessage(WM_COMMAND, 52, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(frame->GetRightClickedTab(), -1);
    frame->SendMessage(WM_COMMAND, 52, 0);  // nothing right-clicked now
    EXPECT_EQ(Strip()->GetItemCount(), 2);
    // Command 50 adds a pane, taking the count from 2 back to 3.
    frame->SendMessage(WM_COMMAND, 50, 0);
    EXPECT_EQ(Strip()->GetItemCount(), 3);
}

TEST_F(TabPanes, NumberedTabsStandInAColumnTwiceAsWideInALowFrame) {
    CMDIChild* msg = Open(4, CRect(0, 300, 500, 420));
    ASSERT_NE(msg, nullptr);
    msg->SetNumberedTabs(1);
    ASSERT_EQ(msg->CreateTabStrip(), 1);
    ASSERT_EQ(msg->AddPane(0), 1);
    CRect strip;
    msg->GetTabCtrl()->GetWindowRect(&strip);
    EXPECT_EQ(strip.Width(), 19);
    CRect w, c;
    // Window height less client height is what caption and borders take. Adding 36 to that sets
    // the client area: a window of 120 with a client area of 90 would become 30 + 36 = 66 high.
    msg->GetWindowRect(&w);
    msg->GetClientRect(&c);
    // A frame whose client area is 36 pixels high.
    msg->SetWindowPos(nullptr, 0, 0, w.Width(), w.Height() - c.Height() + 36, SWP_NOMOVE | SWP_NOZORDER);
    msg->GetTabCtrl()->GetWindowRect(&strip);
    // Two columns of 19 pixels. The view ends where the strip begins, so the two do not overlap.
    EXPECT_EQ(strip.Width(), 38);
    CRect view;
    msg->GetView()->GetWindowRect(&view);
    EXPECT_EQ(view.right, strip.left);
}

TEST_F(TabPanes, PicturesOfSlantedPanesWithAScrollBarBesideAWorkerThreadView) {
    // Declared first so that it outlives the worker threads, which are stopped before this test
    // returns.
    CWinThread mainThread;
    // The workers have to run before a frame asks for a view on thread slot 4.
    CKorvThread::StartThreads(&mainThread);
    frame->SetTabScrollBar(1);
    frame->SetWindowText("Market Watch");
    Panes({"Futures", "Options", "Currency pairs"});
    frame->GetTabView(1)->m_crTabBack = RGB(0, 64, 128);  // a colour scheme on one pane
    frame->GetTabView(1)->m_crTabText = RGB(255, 255, 0);
    ASSERT_EQ(frame->SelectPane(1), 2);
    ASSERT_NE(frame->GetTabScrollBar(), nullptr);
    EXPECT_TRUE(frame->GetTabScrollBar()->IsWindowVisible());
    CRect strip, bar;
    Strip()->GetWindowRect(&strip);
    frame->GetTabScrollBar()->GetWindowRect(&bar);
    // The scroll bar stands directly to the right of the strip.
    EXPECT_EQ(bar.left, strip.right);

    CBrush paper(RGB(230, 240, 255));
    // The view is created from its runtime class and gets no constructor arguments, so its kind is
    // passed through this static member, set before Create and matching info->kind.
    TestView::s_kind = 14;
    auto* info = new WND_CREATE_INFO{};
    info->cs.x = 420;
    info->cs.y = 10;
    info->cs.cx = 300;
    info->cs.cy = 220;
    info->cs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    info->view_class = RUNTIME_CLASS(TestView);
    info->kind = 14;
    info->thread_slot = 4;
    info->background = paper;
    auto* worker = new CMDIChild;
    // Create works from this record, so it has to be handed over first.
    worker->SetCreateInfo(info);
    ASSERT_TRUE(worker->Create(nullptr, "Thread 4 view", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CRect(420, 10, 720, 230), main));
    CMDIChildView* workerView = worker->GetView();
    ASSERT_NE(workerView, nullptr);
    frame->MDIActivate();
    // A negative result means there was no comparison; a difference from 0 to 199 is accepted.
    EXPECT_GE(SaveAndCompare(main->m_hWnd, "mdi_panes.png"), 0);
    EXPECT_LT(SaveAndCompare(main->m_hWnd, "mdi_panes.png"), 200);

    // The exit states are shared and gathered while the threads still run, so they can be waited
    // on after StopThreads without touching the thread objects. Empty slots are skipped.
    std::vector<std::shared_ptr<platform::ThreadExitState>> exits;
    for (int n = 1; n <= 6; ++n)
        if (CWinThread* t = session->GetThread(n)) exits.push_back(t->ExitState());
    // The windows go before the threads stop, because a window has to be destroyed by the thread
    // that owns it and the worker's view needs its thread running for that.
    main->DestroyWindow();
    main = nullptr;  // the frame deleted itself
    testsupport::PumpPending();
    CKorvThread::StopThreads();
    for (auto& e : exits) EXPECT_TRUE(e->Wait(10000));
    // The worker view went with its thread.
    ThreadObjectFactory::Reset();
}

TEST_F(TabPanes, PictureOfNumberedTabs) {
    CMDIChild* msg = Open(4, CRect(0, 250, 600, 400));
    ASSERT_NE(msg, nullptr);
    msg->SetWindowText("Messages");
    // Set before the strip is created, as a later change is refused.
    msg->SetNumberedTabs(1);
    ASSERT_EQ(msg->CreateTabStrip(), 1);
    ASSERT_EQ(msg->AddPane(0), 1);
    // One white tab beside one in its default colour shows both ways of drawing in a single
    // picture.
    msg->GetTabView(0)->m_crTabBack = RGB(255, 255, 255);
    long diff = SaveAndCompare(main->m_hWnd, "mdi_numbered_tabs.png");
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, 200);
}
