// The whole framework on the headless screen: an MDI frame with a docked
// toolbar, two tiled children with their views and a modal dialog over it,
// saved as a PNG. With VRAN_UPDATE_FIXTURES set the picture also replaces the
// fixture kept beside this file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

constexpr UINT kStep = WM_APP + 21;
constexpr UINT kTemplate = 9301;
// Two different colours, so that a pixel tells which child's view it belongs to.
constexpr COLORREF kViewColours[] = {RGB(255, 255, 224), RGB(224, 240, 255)};

// Fills its whole client area with one colour, so a pixel well inside the view is enough to check
// it. The frame creates the view from its runtime class, which is what the DYNCREATE macros are
// for.
class CColourView : public CView {
    DECLARE_DYNCREATE(CColourView)
public:
    COLORREF colour = RGB(255, 255, 255);
    void OnDraw(CDC* dc) override {
        CRect r;
        GetClientRect(&r);
        HBRUSH b = ::CreateSolidBrush(colour);
        ::FillRect(dc->GetSafeHdc(), &r, b);
        ::DeleteObject(b);
    }
};
IMPLEMENT_DYNCREATE(CColourView, CView)

class CShotDlg : public CDialog {
public:
    explicit CShotDlg(CWnd* parent) : CDialog(kTemplate, parent) {}
    // Has to be set before DoModal, since OnStep calls it unchecked and an empty std::function
    // throws.
    std::function<void(CShotDlg&)> onShown;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Posted, so that the callback runs from the modal loop once initialisation is over.
        PostMessage(kStep);
        return TRUE;
    }

protected:
    afx_msg LRESULT OnStep(WPARAM, LPARAM) {
        onShown(*this);
        // Ends the dialog as soon as the callback returns, so DoModal comes back with IDOK without
        // any user input.
        EndDialog(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CShotDlg, CDialog)
    ON_MESSAGE(kStep, OnStep)
END_MESSAGE_MAP()

using testsupport::OutputPath;

TEST(Screenshot, MdiFrameWithToolbarChildrenAndModalDialog) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    platform::controls::RegisterControls();

    platform::fw::DialogTemplate t;
    t.id = kTemplate;
    t.caption = "Order Entry";
    // No WS_VISIBLE here, unlike the modeless dialog in the next test, which nothing but its own
    // style would show.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 200;
    t.cy = 90;
    t.items = {
        {0, "Static", "&Quantity:", WS_VISIBLE, 0, 10, 12, 50, 10},
        {101, "Edit", "100", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 65, 10, 70, 12},
        {102, "Button", "&Firm order", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 10, 32, 80, 12},
        {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 85, 68, 50, 14},
        {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, 0, 142, 68, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);

    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(main, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    // The 0 is a separator. It takes an index but no image, so buttons 0, 1, 3 and 4 use images 0,
    // 1, 2 and 3.
    const UINT buttons[] = {ID_FILE_PRINT, ID_EDIT_COPY, 0, ID_WINDOW_CASCADE, ID_WINDOW_TILE_VERT};
    bar.SetButtons(buttons, 5);
    // The buttons' images: a strip of four 16 x 16 squares in their own colours.
    const COLORREF kImageColours[] = {RGB(200, 40, 40), RGB(40, 150, 40), RGB(40, 60, 200), RGB(220, 160, 0)};
    HDC strip = ::CreateCompatibleDC(nullptr);
    HBITMAP images = ::CreateCompatibleBitmap(strip, 64, 16);
    // The previous bitmap is kept so that it can be selected back before the DC is deleted; that
    // frees the strip from the DC before the toolbar reads it.
    HGDIOBJ old = ::SelectObject(strip, images);
    for (int i = 0; i < 4; ++i) {
        HBRUSH brush = ::CreateSolidBrush(kImageColours[i]);
        // Square i covers x from i * 16 up to but not including i * 16 + 16; the third one runs
        // from 32 to 47.
        RECT square{i * 16, 0, i * 16 + 16, 16};
        ::FillRect(strip, &square, brush);
        ::DeleteObject(brush);
    }
    ::SelectObject(strip, old);
    ::DeleteDC(strip);
    // The 64 pixel strip holds four images of 16 pixels, and a 24 pixel button leaves 8 pixels
    // around its image in each direction.
    bar.SetSizes(SIZE{24, 24}, SIZE{16, 16});
    ASSERT_TRUE(bar.SetBitmap(images));
    ::DeleteObject(images);  // the bar keeps its own copy
    CRect cascade;
    // Index 3 counts the separator, so this is the Cascade button. The rectangle is relative to
    // the bar and is moved by the bar's position when the pixel is probed below.
    bar.GetItemRect(3, &cascade);
    EXPECT_EQ(cascade.Width(), 24);
    // Both sides have to allow docking, the bar and the frame, before the bar is docked.
    bar.EnableDocking(CBRS_ALIGN_ANY);
    main->EnableDocking(CBRS_ALIGN_ANY);
    main->DockControlBar(&bar);
    for (int i = 0; i < 2; ++i) {
        auto* child = new CMDIChildWnd;
        CCreateContext ctx;
        // Names the view class the child frame is to create, which is what makes the cast to
        // CColourView below valid.
        ctx.m_pNewViewClass = RUNTIME_CLASS(CColourView);
        ASSERT_TRUE(child->Create(nullptr, i == 0 ? "Market Watch" : "Order Book",
                                  WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, main, &ctx));
        // The view exists once Create has returned. Its colour is set before the messages are
        // pumped, so the painting done there uses it.
        static_cast<CColourView*>(child->GetActiveView())->colour = kViewColours[i];
    }
    // Side by side, neither child covers the other, and both views can be probed.
    main->MDITile(MDITILE_VERTICAL);
    // No application loop runs here to do idle work, so the update of the toolbar's buttons is
    // sent by hand before the picture is taken.
    main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    testsupport::PumpPending();

    const std::string path = OutputPath("framework_mdi_frame.png");
    CRect dlgRect;
    bool saved = false;
    CShotDlg dlg(main);
    dlg.onShown = [&](CShotDlg& d) {
        // Lets the waiting paint messages through first, so the saved picture has the finished
        // dialog on it.
        testsupport::PumpPending();
        d.GetWindowRect(&dlgRect);
        saved = platform::display::SaveScreenPng(path);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(saved);

    // The picture shows the dialog over the frame, the toolbar and both views.
    auto screen = std::make_shared<platform::gfx::MemorySurface>(1, 1);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Composed after the dialog has closed, so it cannot hide a probed pixel. The picture starts
    // at the frame's corner, which is why frameRect is subtracted from the screen coordinates
    // below.
    auto composed = platform::display::Compose(main->m_hWnd);
    ASSERT_TRUE(composed);
    CRect frameRect;
    main->GetWindowRect(&frameRect);
    for (int i = 0; i < 2; ++i) {
        CMDIChildWnd* child = main->Client().Children()[static_cast<size_t>(i)];
        CView* view = child->GetActiveView();
        CRect vr;
        view->GetWindowRect(&vr);
        const CPoint probe(vr.left + 5 - frameRect.left, vr.bottom - 5 - frameRect.top);
        // Taken from the view that is probed, so the check does not depend on the order in which
        // the children are listed.
        const COLORREF expected = static_cast<CColourView*>(view)->colour;
        EXPECT_EQ(composed->Pixel(probe.x, probe.y), expected) << i;
    }
    CRect barRect;
    bar.GetWindowRect(&barRect);
    // Each button shows its own image, the separator none.
    const CPoint cascadeMid(barRect.left + cascade.CenterPoint().x - frameRect.left,
                            barRect.top + cascade.CenterPoint().y - frameRect.top);
    // The middle of the button lies inside its 16 x 16 image. Cascade is the third real button,
    // hence colour 2; counting the separator would wrongly give colour 3.
    EXPECT_EQ(composed->Pixel(cascadeMid.x, cascadeMid.y), kImageColours[2]);
    // Near the right end of the bar the plain button face has to show.
    EXPECT_EQ(composed->Pixel(barRect.right - 5 - frameRect.left, barRect.CenterPoint().y - frameRect.top),
              static_cast<COLORREF>(::GetSysColor(COLOR_BTNFACE)));
    EXPECT_GT(dlgRect.Width(), 0);

    // Being set is enough, whatever the value. The picture is copied after the checks above, and a
    // failed ASSERT returns before this point.
    if (std::getenv("VRAN_UPDATE_FIXTURES")) {
        const std::string fixture =
            std::filesystem::path(__FILE__).parent_path().string() + "/fixtures/framework_mdi_frame.png";
        std::filesystem::copy_file(path, fixture, std::filesystem::copy_options::overwrite_existing);
    }
    // The bar is a local object, so its window is ended explicitly while the object is alive; the
    // display stops after the windows are gone.
    bar.DestroyWindow();
    main->DestroyWindow();
    platform::display::Stop();
}

// A dialog with every standard control, placed by its template at (10, 10),
// closed and with its drop-down list open.
TEST(Screenshot, DialogWithEveryStandardControl) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(640, 480);
    platform::controls::RegisterControls();
    platform::fw::DialogTemplate t;
    t.id = kTemplate + 1;
    t.caption = "Every Control";
    // Created modeless with CreateIndirect, so WS_VISIBLE in the template is what puts it on the
    // screen.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.x = 10;
    t.y = 10;
    t.cx = 230;
    t.cy = 150;
    const DWORD tab = WS_VISIBLE | WS_TABSTOP;
    // WS_GROUP on Buy starts the radio group and Sell, without it, belongs to the same group. The
    // height of 60 for the combo boxes includes their drop-down lists, not just the closed fields.
    t.items = {
        {0, "Button", "Order", WS_VISIBLE | BS_GROUPBOX, 0, 5, 4, 220, 62},
        {0, "Static", "&Quantity:", WS_VISIBLE, 0, 12, 18, 40, 10},
        {101, "Edit", "100", tab | WS_BORDER | ES_AUTOHSCROLL, 0, 55, 16, 60, 12},
        {102, "Button", "&Firm", tab | BS_AUTOCHECKBOX, 0, 125, 16, 50, 12},
        {103, "Button", "&Buy", tab | BS_AUTORADIOBUTTON | WS_GROUP, 0, 12, 34, 40, 12},
        {104, "Button", "&Sell", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 55, 34, 40, 12},
        {105, "ComboBox", "", tab | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 125, 34, 90, 60},
        {106, "ComboBox", "", tab | CBS_DROPDOWN | WS_VSCROLL, 0, 12, 50, 80, 60},
        {107, "ListBox", "", tab | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 0, 5, 70, 100, 45},
        {108, "ScrollBar", "", WS_VISIBLE | SBS_HORZ, 0, 112, 72, 110, 10},
        {IDOK, "Button", "OK", tab | BS_DEFPUSHBUTTON, 0, 112, 128, 50, 14},
        {IDCANCEL, "Button", "Cancel", tab, 0, 170, 128, 50, 14},
    };
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    for (const char* text : {"ALL", "CA", "CE", "PA", "PE"}) {
        dlg.SendDlgItemMessage(105, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        dlg.SendDlgItemMessage(106, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Neither combo box sorts, so the strings keep the order they were added in and index 1 is
    // "CA".
    dlg.SendDlgItemMessage(105, CB_SETCURSEL, 1, 0);
    // A line of text is about 8 dialog units high, so a box of 45 shows about five of the twelve
    // entries and needs its scroll bar.
    for (int i = 0; i < 12; ++i)
        dlg.SendDlgItemMessage(107, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Contract " + std::to_string(i)).c_str()));
    dlg.SendDlgItemMessage(102, BM_SETCHECK, BST_CHECKED, 0);
    dlg.SendDlgItemMessage(103, BM_SETCHECK, BST_CHECKED, 0);
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveScreenPng(OutputPath("framework_every_control.png")));

    // The template's point is the window's corner, so the caption is on screen.
    CRect wr;
    dlg.GetWindowRect(&wr);
    // A rectangle without size at the template's position; mapping it gives the same point in
    // pixels, in the dialog's own font.
    RECT du{10, 10, 10, 10};
    dlg.MapDialogRect(&du);
    EXPECT_EQ(wr.left, du.left);
    EXPECT_EQ(wr.top, du.top);

    // Dropped, the focused field keeps its selection colour.
    HWND combo = dlg.GetDlgItem(105)->GetSafeHwnd();
    ::SetFocus(combo);
    dlg.SendDlgItemMessage(105, CB_SHOWDROPDOWN, TRUE, 0);
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveScreenPng(OutputPath("framework_every_control_dropped.png")));
    auto shot = platform::display::Compose(dlg.m_hWnd);
    ASSERT_TRUE(shot);
    CRect field;
    ::GetWindowRect(combo, &field);
    // Just inside the left edge at mid height. The position is relative to the dialog's corner,
    // where the composed picture starts.
    const CPoint inField(field.left + 4 - wr.left, field.CenterPoint().y - wr.top);
    EXPECT_EQ(shot->Pixel(inField.x, inField.y), static_cast<COLORREF>(::GetSysColor(COLOR_HIGHLIGHT)));
    // The list is closed again before its dialog is destroyed.
    dlg.SendDlgItemMessage(105, CB_SHOWDROPDOWN, FALSE, 0);
    dlg.DestroyWindow();
    platform::display::Stop();
}

}  // namespace
