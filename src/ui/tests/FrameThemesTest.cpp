// The frame's state in themes: saving with the caption and bars taken out of
// the measure, restoring byte images (short and unterminated ones too),
// scaling a saved rectangle to the present screen, and the default geometry
// of the window kinds with and without the standard layout.
#include "MdiTestSupport.h"

#include <cstring>

using namespace mditest;

namespace {

struct FrameThemes : MdiTest {
    CMDIChild* Frame(int kind, CRect at = CRect(10, 10, 310, 210)) {
        CMDIChild* f = Open(kind, at);
        EXPECT_NE(f, nullptr);
        return f;
    }
    CRect ScreenOf(const CRect& inClient) const {
        CRect r = inClient;
        ::ClientToScreen(main->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.left));
        ::ClientToScreen(main->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.right));
        return r;
    }
    static std::vector<BYTE> Blob(const FRAME_STATE& s, const std::string& title, bool terminated = true) {
        std::vector<BYTE> b(sizeof s);
        std::memcpy(b.data(), &s, sizeof s);
        b.insert(b.end(), title.begin(), title.end());
        if (terminated) b.push_back(0);
        return b;
    }
};

}  // namespace

TEST_F(FrameThemes, SavedRectanglesScaleByKind) {
    session->m_ThemeScaleX = 1.6f;
    session->m_ThemeScaleY = 1.2f;
    struct Row {
        int kind;
        RECT in, out;
    };
    const Row rows[] = {
        {5, {10, 100, 400, 300}, {10, 120, 640, 320}},    // the height stays
        {28, {0, 50, 100, 90}, {0, 60, 160, 100}},
        {7, {10, 20, 500, 400}, {10, 20, 800, 480}},
        {2, {0, 72, 500, 95}, {0, 72, 800, 95}},
        {6, {400, 110, 500, 136}, {700, 110, 800, 136}},  // the width stays
        {45, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {5, {0, 0, 0, 0}, {0, 0, 0, 0}},                  // empty: left alone
    };
    for (const Row& r : rows) {
        CMDIChild* f = Frame(r.kind);
        f->GetState().rect = r.in;
        f->ScaleSavedRect();
        EXPECT_EQ(CRect(f->GetState().rect), CRect(r.out)) << "kind " << r.kind;
        f->DestroyWindow();
    }
}

TEST_F(FrameThemes, DefaultGeometryByKindAndStandardLayout) {
    // 800 x 600: both screen factors 1; kind 28 and its like scale by xs.
    session->m_ScreenScaleX = 1.25f;
    session->m_ScreenScaleY = 1.0f;
    const RECT kept{20, 30, 220, 130};
    struct Row {
        int kind;
        int standardView, previousView, resetView, layoutFlag;
        RECT want;
    };
    const Row rows[] = {
        {20, 1, 1, 0, 0, kept},                      // no standard layout: the saved place stays
        {20, 1, 1, 1, 0, {0, 325, 800, 392}},        // ResetView
        {22, 1, 2, 0, 0, {0, 325, 800, 392}},        // StandardView differs from PreviousView
        {21, 1, 1, 0, 1, {3, 295, 803, 392}},        // the layout flag
        {20, 0, 1, 0, 0, {0, 516, 800, 583}},        // shifted by 191 when StandardView is 0
        {9, 1, 1, 1, 0, {0, 170, 800, 300}},
        {28, 1, 1, 1, 0, {0, 253, 800, 408}},        // by xs
        {33, 1, 1, 1, 0, {0, 241, 800, 406}},
        {68, 1, 1, 1, 0, {0, 159, 600, 314}},
        {73, 1, 1, 1, 0, {0, 125, 800, 380}},
        {74, 1, 1, 1, 0, {0, 159, 800, 397}},
        {29, 1, 1, 1, 0, kept},                      // no standard placement
        {41, 1, 1, 1, 0, kept},
    };
    for (const Row& r : rows) {
        shell.standardView = r.standardView;
        shell.previousView = r.previousView;
        shell.resetView = r.resetView;
        shell.layoutFlag = r.layoutFlag;
        CMDIChild* f = Frame(r.kind);
        f->GetState().rect = ScreenOf(CRect(kept));
        f->ApplyDefaultGeometry();
        const CRect want = r.want.left == kept.left && r.want.top == kept.top ? ScreenOf(CRect(kept)) : CRect(r.want);
        EXPECT_EQ(CRect(f->GetState().rect), want) << "kind " << r.kind;
        f->DestroyWindow();
    }

    // The first window of kind 5 takes the left half, the others the right.
    shell.resetView = 1;
    CMDIChild* first = Frame(5);
    CMDIChild* second = Frame(5);
    first->ApplyDefaultGeometry();
    second->ApplyDefaultGeometry();
    EXPECT_EQ(CRect(first->GetState().rect), CRect(0, 159, 400, 367));
    EXPECT_EQ(CRect(second->GetState().rect), CRect(400, 159, 800, 367));

    // Kind 7 takes the market watch's rectangle, 191 taller with StandardView 0.
    shell.marketWatchRect = RECT{1, 20, 801, 300};
    CMDIChild* mw = Frame(7);
    mw->ApplyDefaultGeometry();
    EXPECT_EQ(CRect(mw->GetState().rect), CRect(1, 20, 801, 300));
    shell.standardView = 0;
    mw->ApplyDefaultGeometry();
    EXPECT_EQ(CRect(mw->GetState().rect), CRect(1, 20, 801, 491));
}

TEST_F(FrameThemes, PlacesOutsideTheMdiAreaFallBackToTheKindsDefault) {
    CMDIChild* order = Frame(20);
    order->GetState().rect = RECT{900, 100, 1100, 200};  // right of the area
    order->ApplyDefaultGeometry();
    EXPECT_EQ(CRect(order->GetState().rect), CRect(0, 325, 800, 392));
    CMDIChild* other = Frame(45);
    other->GetState().rect = RECT{100, 700, 300, 800};  // below it
    other->ApplyDefaultGeometry();
    EXPECT_EQ(CRect(other->GetState().rect), CRect(0, 0, 0, 0));
    CMDIChild* msg = Frame(4);
    msg->GetState().rect = RECT{0, 0, 0, 0};
    msg->ApplyDefaultGeometry();
    CRect area;
    main->GetClientRect(&area);
    EXPECT_EQ(msg->GetState().rect.bottom - msg->GetState().rect.top, 36);
}

TEST_F(FrameThemes, CaptionModeOneRoundTripStoresTheRectangleWithoutTheCaption) {
    CMDIChild* f = Frame(20, CRect(30, 40, 330, 240));
    f->GetState().caption_mode = 1;
    f->GetState().view_mode = 1;
    f->GetState().zorder_level = 255;
    f->SetWindowText("Buy order");
    ASSERT_TRUE(f->HasCaption());
    CRect withCaption;
    f->GetWindowRect(&withCaption);
    ASSERT_EQ(f->SaveFrameState(), 1);
    EXPECT_TRUE(f->HasCaption());  // put back after the measure
    const FRAME_STATE saved = f->GetState();
    EXPECT_EQ(saved.caption_mode, 1);
    EXPECT_EQ(saved.rect.top, withCaption.top);
    EXPECT_LT(saved.rect.bottom - saved.rect.top, withCaption.Height());
    EXPECT_EQ(saved.current_pane, 255);
    EXPECT_EQ(saved.tab_mode, 0);
    EXPECT_EQ(f->GetTitle(), "Buy order");

    CMDIChild* g = Frame(20, CRect(200, 200, 400, 300));
    g->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    const auto blob = Blob(saved, "Buy order");
    g->RestoreFrameState(blob.data(), blob.size());
    EXPECT_TRUE(g->HasCaption());
    CRect restored;
    g->GetWindowRect(&restored);
    EXPECT_EQ(restored, withCaption);
    std::string title;
    g->GetWindowText(title);
    EXPECT_EQ(title, "Buy order");
}

TEST_F(FrameThemes, ABarHiddenAtSavingIsStoredAsIfShown) {
    CMDIChild* f = Frame(20, CRect(30, 40, 330, 240));
    f->GetState().caption_mode = 3;
    f->GetState().zorder_level = 255;
    CRect onScreen;
    f->GetWindowRect(&onScreen);
    shell.toolBarShown = false;
    ASSERT_EQ(f->SaveFrameState(), 1);
    EXPECT_EQ(f->GetState().rect.top, onScreen.top + shell.barHeight);
    EXPECT_EQ(f->GetState().caption_mode, 3);

    // Still hidden at restoring: the same place in the MDI client.
    const auto blob = Blob(f->GetState(), "");
    f->MoveWindow(0, 0, 100, 100);
    f->RestoreFrameState(blob.data(), blob.size());
    EXPECT_EQ(InClient(f).TopLeft(), CPoint(30, 40));
    // Shown again: the MDI client stands one bar lower, so the frame does too.
    shell.toolBarShown = true;
    f->RestoreFrameState(blob.data(), blob.size());
    EXPECT_EQ(InClient(f).TopLeft(), CPoint(30, 40 + shell.barHeight));
}

TEST_F(FrameThemes, ShortAndUnterminatedEntriesAndFramesWithoutIdentity) {
    CMDIChild* f = Frame(20, CRect(30, 40, 330, 240));
    f->GetState().zorder_level = 40;
    FRAME_STATE s = f->GetState();
    s.rect = RECT{0, 325, 800, 392};
    s.zorder_level = 7;
    auto blob = Blob(s, "Unended", false);
    f->RestoreFrameState(blob.data(), blob.size());
    EXPECT_EQ(f->GetTitle(), "Unended");
    EXPECT_EQ(f->GetState().zorder_level, 7);
    ASSERT_FALSE(session->GetZOrderList().empty());
    EXPECT_EQ(session->GetZOrderList().front().frame, f);

    s.zorder_level = 9;
    blob = Blob(s, "Short");
    f->RestoreFrameState(blob.data(), sizeof(FRAME_STATE) - 1);  // no entry: defaults only
    EXPECT_EQ(f->GetState().zorder_level, 7);
    EXPECT_EQ(f->GetTitle(), "Unended");

    auto* plain = new CMDIChild;
    ASSERT_TRUE(plain->Create(nullptr, "Plain", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), main));
    EXPECT_EQ(plain->SaveFrameState(), 0);
    plain->RestoreFrameState(blob.data(), blob.size());
    EXPECT_EQ(plain->GetState().zorder_level, 0);

    // A frame that goes leaves the list, which the frames left walk as they re-stack.
    f->DestroyWindow();
    for (const WNDZORDER& e : session->GetZOrderList()) EXPECT_NE(e.frame, f);
}

TEST_F(FrameThemes, TabModeAndCurrentPaneComeBackWithTheState) {
    CMDIChild* f = Frame(7, CRect(10, 10, 410, 230));
    ASSERT_EQ(f->CreateTabStrip(), 1);
    ASSERT_EQ(f->AddPane(1), 1);
    f->GetState().zorder_level = 255;
    ASSERT_EQ(f->SaveFrameState(), 1);
    EXPECT_EQ(f->GetState().tab_mode, 1);
    EXPECT_EQ(f->GetState().current_pane, 1);
    FRAME_STATE s = f->GetState();
    s.current_pane = 0;
    s.tab_mode = 0;
    const auto blob = Blob(s, "Watch");
    f->RestoreFrameState(blob.data(), blob.size());
    EXPECT_FALSE(f->IsTabStripVisible());
    EXPECT_EQ(f->GetCurrentPane(), 0);
}
