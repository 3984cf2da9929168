// The MDI frame: creation of its view here and on a worker UI thread, the
// identity, the hit-test and sizing limits, showing and hiding by view mode
// with the registry's free flags, the focus modes, z-order levels and the
// close commands it ignores.
#include "MdiTestSupport.h"

#include "platform/display/Keys.h"
#include "platform/framework/CWinThread.h"
#include "platform/window/NonClient.h"
#include "runtime/CKorvThread.h"
#include "runtime/ThreadObjectFactory.h"

using namespace mditest;

namespace {

// Holds keys down for a scope. The key state is shared by the whole display, so the destructor
// lets the keys go even when a failed ASSERT leaves the test early; otherwise later hit tests
// would still see them pressed.
struct KeysDown {
    std::vector<UINT> keys;
    explicit KeysDown(std::vector<UINT> k) : keys(std::move(k)) {
        for (UINT vk : keys) platform::display::SetKeyDown(vk, true);
    }
    ~KeysDown() {
        for (UINT vk : keys) platform::display::SetKeyDown(vk, false);
    }
};

// Asks the frame what lies at a point given from the window's own top left. WM_NCHITTEST wants
// screen coordinates, hence the shift by the window's position.
LRESULT HitAt(CMDIChild* f, POINT inWindow) {
    CRect w;
    f->GetWindowRect(&w);
    return ::SendMessage(f->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + inWindow.x, w.top + inWindow.y));
}

}  // namespace

using MdiFrame = MdiTest;

TEST_F(MdiFrame, CreatesItsViewAsPaneAndTakesItsIdentityFromTheRegisteredView) {
    // A hole in the registry: the new view fills it, and is still the frame's view.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "x", WS_CHILD, 0, 0, 1, 1, main->m_hWnd, nullptr));
    // Two entries are made and slot 0 is cleared, with the count set to 1. The registry then has a
    // free slot before a used one, so the new view must be found by its slot and not as the last
    // entry.
    session->g_WindowList.Register(12, &other, ::GetCurrentThreadId());
    session->g_WindowList.Register(12, main, ::GetCurrentThreadId());
    session->g_WindowList.ClearEntry(12, 0);
    session->g_WindowList.SetCount(12, 1);

    CMDIChild* f = Open(12);
    ASSERT_NE(f, nullptr);
    TestView* v = ViewOf(f);
    ASSERT_NE(v, nullptr);
    // The first pane id is the one by which an MFC frame finds the view that fills its client
    // area.
    EXPECT_EQ(v->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(::GetParent(v->m_hWnd), f->m_hWnd);
    EXPECT_EQ(Entry(12, 0).window, v);
    EXPECT_EQ(v->m_pFrame, f);
    // Kind times 1000 plus the number of windows of that kind: 12 * 1000 + 2.
    EXPECT_EQ(f->GetWindowId(), 12002);  // two windows of kind 12 now
    EXPECT_EQ(f->GetState().view_mode, 2);  // the base defaults
    // The order matters: the view is asked for its kind before it fills in the frame's defaults.
    ASSERT_GE(v->calls.size(), 2u);
    EXPECT_EQ(v->calls[0], "GetWindowKind");
    EXPECT_EQ(v->calls[1], "InitFrameDefaults");
    EXPECT_EQ(f->GetCreateInfo()->frame, f->m_hWnd);
}

TEST_F(MdiFrame, FirstWindowOfAKindIsNumberOneAndAPlainFrameGetsABaseView) {
    CMDIChild* f = Open(12);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetWindowId(), 12001);

    // Made with new and not deleted here, since MFC frame windows delete themselves once
    // destroyed.
    auto* plain = new CMDIChild;  // no creation record
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), main));
    ASSERT_NE(plain->GetView(), nullptr);
    EXPECT_EQ(plain->GetView()->GetRuntimeClass(), RUNTIME_CLASS(CMDIChildView));
    // Without a creation record there is no kind to build an id from.
    EXPECT_EQ(plain->GetWindowId(), -1);
}

TEST_F(MdiFrame, WithoutASessionAFrameMakesItsViewButKeepsNoRegistryOrScales) {
    session.reset();  // the services' own answers: no registry, no history, factors of 1
    CMDIChild* f = Open(5);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(ViewOf(f), nullptr);
    // 5 * 1000 + 0.
    EXPECT_EQ(f->GetWindowId(), 5000);  // no window of the kind is counted
    EXPECT_EQ(f->AddPane(1), 0);        // no registry entry for a second pane
    f->GetState().rect = RECT{10, 100, 400, 300};
    f->ScaleSavedRect();
    // With factors of 1 the saved rectangle comes out as it went in.
    EXPECT_EQ(CRect(f->GetState().rect), CRect(10, 100, 400, 300));
    f->GetState().view_mode = 0;
    f->ShowFrame(0);
    EXPECT_FALSE(f->IsWindowVisible());
    f->ShowFrame(1);
    EXPECT_TRUE(f->IsWindowVisible());
}

TEST_F(MdiFrame, ViewOfAWorkerThreadIsMadeThereThroughItsThreadWindow) {
    CWinThread mainThread;
    // The worker threads must be running before Open asks for a view on thread 4.
    CKorvThread::StartThreads(&mainThread);
    CMDIChild* f = Open(14, CRect(0, 0, 200, 150), 4);
    ASSERT_NE(f, nullptr);
    CMDIChildView* v = f->GetView();
    ASSERT_NE(v, nullptr);
    // The window belongs to thread 4, not to the test's thread, although the frame around it was
    // made here.
    EXPECT_EQ(v->GetWindowThreadId(), session->GetThread(4)->m_nThreadID);
    EXPECT_NE(v->GetWindowThreadId(), ::GetCurrentThreadId());
    EXPECT_EQ(Entry(14, 0).window, v);
    EXPECT_EQ(f->GetWindowId(), 14001);
    EXPECT_EQ(v->GetStyle() & WS_BORDER, 0u);  // a UI thread's view has no border

    std::vector<std::shared_ptr<platform::ThreadExitState>> exits;
    // The exit states are collected while the thread objects can still be reached, and the shared
    // pointers keep them for the wait below. Numbers without a thread are skipped.
    for (int n = 1; n <= 6; ++n)
        if (CWinThread* t = session->GetThread(n)) exits.push_back(t->ExitState());
    // The window goes first and its remaining messages are handled; then the threads are stopped
    // and given up to ten seconds each to end.
    main->DestroyWindow();
    main = nullptr;  // the frame deleted itself
    testsupport::PumpPending();
    CKorvThread::StopThreads();
    for (auto& e : exits) EXPECT_TRUE(e->Wait(10000));
    // The view went with its thread; the frame had forgotten it.
    ThreadObjectFactory::Reset();
}

TEST_F(MdiFrame, HitTestsFollowBorderResizeAndCaptionModes) {
    CMDIChild* f = Open(12, CRect(20, 20, 320, 220));
    ASSERT_NE(f, nullptr);
    platform::NonClientParts p;
    ASSERT_TRUE(platform::GetNonClientParts(f->m_hWnd, &p));
    // Half the frame's thickness puts the points below in the middle of a border, clear of both
    // its edges.
    const int w = p.window.right, h = p.window.bottom, b = p.frame / 2;
    const POINT left{b, h / 2}, right{w - 1 - b, h / 2}, top{w / 2, b}, bottom{w / 2, h - 1 - b},
        caption{w / 2, (p.caption.top + p.caption.bottom) / 2}, client{w / 2, h / 2}, topLeft{0, 0};
    // One case: the three modes, the keys held, the point tried and the answer wanted.
    struct Row {
        uint8_t border, resize, captionMode;
        std::vector<UINT> keys;
        POINT at;
        LRESULT want;
    };
    // Border mode 0 offers no edge, 1 left and right, 2 top and bottom, 3 all four; the corner is
    // tried with 1 and 3 and stays client. With resize mode 0 a pressed left button turns the
    // caption and the left edge into client area, while the right edge still sizes. Resize mode 1
    // gives no edge under caption mode 0. Resize mode 2 makes the client area act as caption while
    // Ctrl and Shift are both down; Ctrl alone is not enough.
    const Row rows[] = {
        {0, 3, 1, {}, left, HTCLIENT},     {0, 3, 1, {}, bottom, HTCLIENT},   {0, 3, 1, {}, caption, HTCAPTION},
        {1, 3, 1, {}, left, HTLEFT},       {1, 3, 1, {}, right, HTRIGHT},     {1, 3, 1, {}, top, HTCLIENT},
        {1, 3, 1, {}, topLeft, HTCLIENT},  {2, 3, 1, {}, top, HTTOP},         {2, 3, 1, {}, bottom, HTBOTTOM},
        {2, 3, 1, {}, right, HTCLIENT},    {3, 0, 1, {}, caption, HTCAPTION}, {3, 0, 1, {VK_LBUTTON}, caption, HTCLIENT},
        {3, 0, 1, {VK_LBUTTON}, left, HTCLIENT}, {3, 0, 1, {VK_LBUTTON}, right, HTRIGHT},
        {3, 1, 0, {}, left, HTCLIENT},     {3, 1, 0, {}, topLeft, HTCLIENT},  {3, 1, 1, {}, left, HTLEFT},
        {3, 1, 2, {}, bottom, HTBOTTOM},   {3, 2, 1, {VK_CONTROL, VK_SHIFT}, client, HTCAPTION},
        {3, 2, 1, {VK_CONTROL}, client, HTCLIENT},
    };
    for (const Row& r : rows) {
        f->GetState().border_mode = r.border;
        f->GetState().resize_mode = r.resize;
        f->GetState().caption_mode = r.captionMode;
        // Lives for one pass of the loop, so no row inherits the keys of the one before.
        KeysDown keys(r.keys);
        EXPECT_EQ(HitAt(f, r.at), r.want) << "border " << int(r.border) << " resize " << int(r.resize) << " caption "
                                          << int(r.captionMode) << " at " << r.at.x << "," << r.at.y;
    }
    // The view lets a Ctrl+Shift press through to the frame.
    KeysDown both({VK_CONTROL, VK_SHIFT});
    CRect vr;
    f->GetView()->GetWindowRect(&vr);
    // HTTRANSPARENT makes Windows ask the window underneath, here the frame. The last row left
    // resize mode 2 set, under which the frame answers caption and can be dragged by its middle.
    EXPECT_EQ(::SendMessage(f->GetView()->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(vr.CenterPoint().x, vr.CenterPoint().y)),
              HTTRANSPARENT);
}

TEST_F(MdiFrame, SizingKeepsTheBoundsOnTheDraggedEdge) {
    CMDIChild* f = Open(12);
    ASSERT_NE(f, nullptr);
    FRAME_STATE& s = f->GetState();
    s.min_width = 200;
    s.min_height = 100;
    s.max_width = 400;
    s.max_height = 0;  // no bound
    struct Row {
        UINT side;
        RECT in, out;
    };
    // The dragged edge gives way and the opposite one stays. Row one is 150 wide, so left moves
    // from 250 to 200 and right stays at 400. Row four is 90 by 40, so left becomes 100 - 200 =
    // -100 and top 100 - 100 = 0.
    const Row rows[] = {
        {WMSZ_LEFT, {250, 0, 400, 150}, {200, 0, 400, 150}},        // the right edge stays
        {WMSZ_RIGHT, {0, 0, 150, 150}, {0, 0, 200, 150}},
        {WMSZ_BOTTOMRIGHT, {0, 0, 500, 900}, {0, 0, 400, 900}},     // no maximum height
        {WMSZ_TOPLEFT, {10, 60, 100, 100}, {-100, 0, 100, 100}},
        {WMSZ_BOTTOM, {0, 0, 300, 50}, {0, 0, 300, 100}},
    };
    for (const Row& r : rows) {
        // The message handler corrects the rectangle in place, so each case works on a copy.
        RECT rc = r.in;
        ::SendMessage(f->m_hWnd, WM_SIZING, r.side, reinterpret_cast<LPARAM>(&rc));
        EXPECT_EQ(CRect(rc), CRect(r.out)) << "side " << r.side;
    }
}

TEST_F(MdiFrame, ShowFrameByViewModeWithTheRegistryFreeFlags) {
    CMDIChild* f = Open(12);
    ASSERT_NE(f, nullptr);
    f->GetState().view_mode = 0;
    f->ShowFrame(0);
    EXPECT_FALSE(f->IsWindowVisible());
    // Hiding marks the registry entry free and showing takes the mark away, so a hidden window can
    // be told from one in use.
    EXPECT_EQ(Entry(12, 0).free_flag, 1);
    // Set away from the default, so that the value 2 found below must come from the showing.
    f->SetFocusMode(0);
    f->ShowFrame(SW_SHOW);
    EXPECT_TRUE(f->IsWindowVisible());
    EXPECT_EQ(Entry(12, 0).free_flag, 0);
    EXPECT_EQ(f->GetFocusMode(), 2);  // the default focus mode comes back

    f->GetState().view_mode = 3;
    f->ShowFrame(0);
    EXPECT_TRUE(f->IsWindowVisible());  // permanent
    f->GetState().view_mode = 2;
    f->ShowFrame(0);
    EXPECT_TRUE(f->IsWindowVisible());  // fixed: never shown or hidden here
    // The frame is first hidden under mode 0, because a fixed frame cannot be hidden here. That
    // leaves something for the refused show to prove.
    f->GetState().view_mode = 0;
    f->ShowFrame(0);
    f->GetState().view_mode = 2;
    f->ShowFrame(SW_SHOW);
    EXPECT_FALSE(f->IsWindowVisible());
}

TEST_F(MdiFrame, EscapePutsTheWindowAwayByViewMode) {
    CMDIChild* f = Open(12);
    ASSERT_NE(f, nullptr);
    TestView* v = ViewOf(f);
    f->GetState().view_mode = 3;
    // The key goes to the view, as it would with the focus there; what happens to the frame
    // depends on the frame's view mode.
    v->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(f->IsWindowVisible());
    EXPECT_EQ(Entry(12, 0).free_flag, 0);

    f->GetState().view_mode = 0;
    // Cleared so that the 1 found below must come from this Escape.
    session->SetSharedFocusFlag(0);
    v->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(f->IsWindowVisible());
    EXPECT_EQ(Entry(12, 0).free_flag, 1);
    EXPECT_EQ(session->GetSharedFocusFlag(), 1);  // the focus history was empty

    // The mark is taken off by hand while the frame stays hidden, so the second Escape can be seen
    // to set it again.
    session->g_WindowList.SetFreeFlag(12, 0, 0);
    v->OnEscape();  // hidden: only marked free
    EXPECT_EQ(Entry(12, 0).free_flag, 1);
    EXPECT_FALSE(f->IsWindowVisible());
}

TEST_F(MdiFrame, HidingWhileLoggedOnHandsTheMarketWatchReturnToAFocusModeOneFrame) {
    shell.loggedOn = 1;
    session->m_FocusHistoryRecording = 1;
    CMDIChild* a = Open(12, CRect(0, 0, 200, 150));
    CMDIChild* b = Open(20, CRect(220, 0, 420, 150));
    ASSERT_TRUE(a && b);
    a->GetState().view_mode = 0;
    b->GetState().view_mode = 0;
    // Frame a is in the focus history when b is hidden. As a has focus mode 1, the focus is to
    // return to the market watch, which the shell records.
    session->AddToFocusHistory(a->m_hWnd);
    a->SetFocusModes(1);
    b->GetView()->OnEscape();
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_EQ(shell.marketWatchReturn, 1);

    // Showing again while logged on enters the history and takes the focus.
    b->ShowFrame(SW_SHOW);
    ASSERT_FALSE(session->GetFocusHistory().empty());
    // The newest entry is at the back.
    EXPECT_EQ(session->GetFocusHistory().back(), b->m_hWnd);
}

TEST_F(MdiFrame, FocusModesDecideWhoKeepsTheFocus) {
    shell.loggedOn = 1;
    session->m_FocusHistoryRecording = 1;
    CMDIChild* a = Open(12, CRect(0, 0, 200, 150));
    CMDIChild* b = Open(20, CRect(220, 0, 420, 150));
    ASSERT_TRUE(a && b);
    a->GetState().view_mode = 0;
    b->GetState().view_mode = 0;
    CWnd* aView = a->GetView();

    // Mode 0: the focus goes straight back to the window that had it.
    aView->SetFocus();
    b->SetFocusMode(0);
    b->SetFocus();
    EXPECT_EQ(::GetFocus(), aView->m_hWnd);

    // Mode 2: the frame enters the history and its view takes the focus.
    b->SetFocusMode(2);
    // Taken away from b first, so the next call is a real change of focus.
    aView->SetFocus();
    b->SetFocus();
    EXPECT_EQ(::GetFocus(), b->GetView()->m_hWnd);
    ASSERT_FALSE(session->GetFocusHistory().empty());
    EXPECT_EQ(session->GetFocusHistory().back(), b->m_hWnd);

    // Mode 1: recorded, then the focus goes to the working window (here the main frame).
    a->SetFocusMode(1);
    b->GetView()->SetFocus();
    a->SetFocus();
    EXPECT_EQ(session->GetFocusHistory().back(), a->m_hWnd);
    // Being last in the history does not mean holding the focus: under mode 1 the frame is
    // recorded but its view does not keep it.
    EXPECT_NE(::GetFocus(), a->GetView()->m_hWnd);
    // The call gives back the mode in force, 1, and puts the default 2 in its place.
    EXPECT_EQ(a->RestoreFocusMode(), 1);
    EXPECT_EQ(a->GetFocusMode(), 2);
}

TEST_F(MdiFrame, HigherZOrderLevelsStayAboveAFrameThatComesToTheFront) {
    CMDIChild* low = Open(12, CRect(0, 0, 200, 150));
    CMDIChild* high = Open(20, CRect(50, 50, 250, 200));
    CMDIChild* plain = Open(9, CRect(80, 80, 280, 230));
    ASSERT_TRUE(low && high && plain);
    // The level is set in the frame's state and also given to the session through UpdateZOrder.
    // The frame called plain gets neither.
    low->GetState().zorder_level = 20;
    high->GetState().zorder_level = 40;
    session->UpdateZOrder(low, 20);
    session->UpdateZOrder(high, 40);
    // GW_CHILD gives the topmost child of the MDI client, looked up anew on each call.
    auto topChild = [&] { return ::GetWindow(main->m_hWndMDIClient, GW_CHILD); };

    // Asks for the very top, but level 20 has to stay under level 40.
    low->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(topChild(), high->m_hWnd);
    plain->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(topChild(), high->m_hWnd);
    // GW_HWNDNEXT is the window directly below, so the order is high, low and then plain, even
    // though plain asked for the top last.
    EXPECT_EQ(::GetWindow(high->m_hWnd, GW_HWNDNEXT), low->m_hWnd);  // both levels stay above
}

TEST_F(MdiFrame, CloseBoxAndCtrlF4AreIgnoredAndFileCloseCloses) {
    CMDIChild* f = Open(12);
    ASSERT_NE(f, nullptr);
    // The handle is kept because the frame object may be gone once the window closes; IsWindow can
    // be asked without touching it.
    const HWND h = f->m_hWnd;
    ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE | 0x0002, 0);
    // The second message had low bits set in its command. Windows uses the lowest four for itself,
    // so SC_CLOSE must be recognised, and ignored, with them too.
    EXPECT_TRUE(::IsWindow(h));
    // Ctrl+F4 reaches the frame as the close command, which it ignores.
    main->MDIActivate(f);
    // Ctrl goes through the input queue and is pumped, so that it counts as held when the F4
    // message is translated; it is released the same way.
    platform::display::InjectKey(VK_CONTROL, true);
    testsupport::PumpPending();
    MSG f4{f->GetView()->m_hWnd, WM_KEYDOWN, VK_F4, 1, 0, {0, 0}};
    EXPECT_TRUE(main->PreTranslateMessage(&f4));
    platform::display::InjectKey(VK_CONTROL, false);
    testsupport::PumpPending();
    EXPECT_TRUE(::IsWindow(h));
    ::SendMessage(h, WM_COMMAND, 57602, 0);
    // The frame may close by way of queued messages, so these run before the handle is checked.
    testsupport::PumpPending();
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(MdiFrame, DragsWithTheMouseKeepTheModesAndTheMinimumWidth) {
    using platform::display::MouseButton;
    CMDIChild* f = Open(12, CRect(20, 20, 320, 220));
    ASSERT_NE(f, nullptr);
    f->GetState().border_mode = 3;
    f->GetState().resize_mode = 2;
    f->GetState().min_width = 250;
    f->GetState().min_height = 80;
    const CRect start = InClient(f);

    // Ctrl+Shift and a drag in the middle of the view moves the frame.
    CRect vr;
    f->GetView()->GetWindowRect(&vr);
    const CPoint mid = vr.CenterPoint();
    {
        // Both keys stay down until the mouse button is up and the input has been handled, and are
        // released before the second drag.
        KeysDown keys({VK_CONTROL, VK_SHIFT});
        platform::display::InjectMouseMove(mid.x, mid.y);
        platform::display::InjectMouseButton(MouseButton::kLeft, true, mid.x, mid.y);
        platform::display::InjectMouseMove(mid.x + 30, mid.y + 20);
        platform::display::InjectMouseButton(MouseButton::kLeft, false, mid.x + 30, mid.y + 20);
        testsupport::PumpPending();
    }
    // All four edges move by (30, 20): the frame was moved, not resized.
    EXPECT_EQ(InClient(f), CRect(start.left + 30, start.top + 20, start.right + 30, start.bottom + 20));

    // Without the keys the same drag moves nothing.
    const CRect moved = InClient(f);
    // The frame has moved, so the middle of the view is measured again.
    f->GetView()->GetWindowRect(&vr);
    const CPoint mid2 = vr.CenterPoint();
    platform::display::InjectMouseButton(MouseButton::kLeft, true, mid2.x, mid2.y);
    platform::display::InjectMouseMove(mid2.x + 40, mid2.y);
    platform::display::InjectMouseButton(MouseButton::kLeft, false, mid2.x + 40, mid2.y);
    testsupport::PumpPending();
    EXPECT_EQ(InClient(f), moved);

    // Sizing from the left edge below the minimum width leaves the right edge.
    CRect w;
    f->GetWindowRect(&w);
    const CPoint edge(w.left + 1, w.top + w.Height() / 2);
    // Makes sure the point really is on the left border; a drag that missed it would size nothing.
    ASSERT_EQ(HitAt(f, CPoint(1, w.Height() / 2)), HTLEFT);
    platform::display::InjectMouseMove(edge.x, edge.y);
    platform::display::InjectMouseButton(MouseButton::kLeft, true, edge.x, edge.y);
    // The frame is 300 wide. Moving its left edge 120 to the right would leave 180, so the minimum
    // of 250 stops it and the right edge must stay where it was.
    platform::display::InjectMouseMove(edge.x + 120, edge.y);
    platform::display::InjectMouseButton(MouseButton::kLeft, false, edge.x + 120, edge.y);
    testsupport::PumpPending();
    const CRect sized = InClient(f);
    EXPECT_EQ(sized.right, moved.right);
    EXPECT_EQ(sized.Width(), 250);
}
