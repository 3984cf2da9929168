// A plain parent window holding one of every control, composed on the
// headless display and compared with the picture kept beside this file
// (golden/). VRAN_UPDATE_GOLDEN=1 writes the picture anew; the run's own
// picture is saved in the test output folder either way.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Harness.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/DateMath.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/window/Clock.h"
#include "test-support/Pump.h"

namespace {

using namespace ctltest;

// VRAN_GOLDEN_DIR is a string fixed at build time, so "all_controls" becomes all_controls.png in
// that folder.
std::string GoldenPath(const std::string& name) {
    return std::string(VRAN_GOLDEN_DIR) + "/" + name + ".png";
}

// Pixels whose colour differs by more than a small amount in any channel
// (antialiased text may move by a shade between font builds); -1 when the
// picture cannot be read or has another size.
long DifferingPixels(platform::gfx::MemorySurface& actual, const std::string& goldenPath) {
    // Cairo never returns null here. A missing or broken file gives a surface with an error
    // status, which is destroyed like any other.
    cairo_surface_t* golden = cairo_image_surface_create_from_png(goldenPath.c_str());
    if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(golden);
        return -1;
    }
    const int w = cairo_image_surface_get_width(golden), h = cairo_image_surface_get_height(golden);
    // The sizes must match before the loop, as it uses the same x and y for both pictures.
    if (w != actual.Width() || h != actual.Height()) {
        cairo_surface_destroy(golden);
        return -1;
    }
    // Cairo asks for a flush before the pixel memory is read directly.
    cairo_surface_flush(golden);
    const unsigned char* data = cairo_image_surface_get_data(golden);
    // Bytes from one row to the next, which may be more than four times the width.
    const int stride = cairo_image_surface_get_stride(golden);
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each pixel is a 32-bit word in the machine's byte order, with red in bits 16 to 23,
            // green in 8 to 15 and blue in 0 to 7. COLORREF has red lowest, so the two can't be
            // compared as whole numbers.
            const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            const COLORREF a = actual.Pixel(x, y);
            // A difference of exactly 40 still passes: red 200 against 240 is equal enough,
            // against 241 it counts. A pixel counts once, however many channels are off.
            if (std::abs(r - GetRValue(a)) > 40 || std::abs(g - GetGValue(a)) > 40 || std::abs(b - GetBValue(a)) > 40)
                ++differing;
        }
    cairo_surface_destroy(golden);
    return differing;
}

// Base of the picture tests: fixes time and time zone, starts the headless display and gives each
// test a 640 x 480 parent. Drawing goes from Compose to CheckSurface, which saves the picture,
// then either rewrites the golden file or compares with it. The parent is a pointer because it may
// exist only between the start and the stop of the display.
struct Golden : ::testing::Test {
    // The month calendar is given no date, so its picture would change from day to day without a
    // fixed today.
    platform::TestClock clock{1000, 1797595200000};  // 2026-12-18 12:00 UTC
    std::unique_ptr<Parent> parent;
    CImageList images;

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the TZ value just set.
        tzset();
        platform::SetClock(&clock);
        // A fatal failure in SetUp keeps the test body from running, so no test uses the missing
        // parent.
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterCommonControlClasses();
        parent = std::make_unique<Parent>(640, 480);
    }
    // Undoes SetUp from the end: windows go first, then the images they draw with, then the
    // display. The clock is unhooked last, before the member itself is destroyed.
    void TearDown() override {
        parent.reset();
        images.DeleteImageList();
        platform::display::Stop();
        platform::SetClock(nullptr);
    }
    // Four plain 16x16 pictures: coloured squares with a dark edge.
    void MakeImages() {
        // Room for four pictures and no growth, which matches the number of colours below.
        images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 0);
        const COLORREF colours[4] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 80, 200), RGB(220, 180, 30)};
        for (COLORREF c : colours) {
            CDC mem;
            mem.CreateCompatibleDC(nullptr);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(&mem, 16, 16);
            CBitmap* old = mem.SelectObject(&bmp);
            // Three nested fills: grey 16 x 16, black 12 x 12, colour 10 x 10. That leaves a dark
            // edge one pixel wide and a grey rim of two pixels.
            mem.FillSolidRect(0, 0, 16, 16, RGB(192, 192, 192));
            mem.FillSolidRect(2, 2, 12, 12, RGB(0, 0, 0));
            mem.FillSolidRect(3, 3, 10, 10, c);
            // The bitmap has to leave the device context before Add, as an image list can't
            // reliably read one that is still selected.
            mem.SelectObject(old);
            // The mask colour is the grey of the rim, so the rim becomes transparent.
            images.Add(&bmp, RGB(192, 192, 192));
        }
    }
    void Check(const std::string& name) {
        // Lets waiting paint messages run, so that the picture shows the controls in their final
        // state.
        testsupport::PumpPending();
        auto screen = platform::display::Compose(parent->hwnd());
        ASSERT_TRUE(screen);
        CheckSurface(*screen, name);
    }
    // Split from Check so that a picture taken earlier, such as that of a popup already closed,
    // can be compared too.
    static void CheckSurface(platform::gfx::MemorySurface& screen, const std::string& name) {
        // Saved before any comparison, so the run's picture exists even when the check fails.
        SavePng(screen, name);
        const std::string golden = GoldenPath(name);
        const char* update = std::getenv("VRAN_UPDATE_GOLDEN");
        // Only the exact value "1" rewrites the golden file. The test then counts as skipped and
        // not as passed, since nothing was compared.
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(screen.SavePng(golden));
            GTEST_SKIP() << "wrote " << golden;
        }
        const long differing = DifferingPixels(screen, golden);
        // Keeps the -1 of an unreadable or wrongly sized picture apart from a count of differing
        // pixels.
        ASSERT_GE(differing, 0) << "no readable picture of the right size at " << golden;
        // Every pixel within the tolerance: a moved or missing control, or a
        // line of text, is far more than a shade of antialiasing.
        EXPECT_EQ(differing, 0) << "see " << name << ".png in the test output";
    }
};

TEST_F(Golden, EveryControlOnAPlainParent) {
    MakeImages();
    Parent& p = *parent;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    auto make = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
        HWND c = p.Make(cls, text, style, x, y, w, h, id);
        // A class that fails to create is reported by name without ending the test.
        EXPECT_NE(c, nullptr) << cls;
        // One stock font for every control, so the text does not depend on each class's default.
        if (c) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    };

    // Toolbar along the top, status bar along the bottom.
    HWND bar = make(TOOLBARCLASSNAME, "", TBSTYLE_FLAT | CCS_TOP, 0, 0, 0, 0, 0xE800);
    SendMessage(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    TBBUTTON buttons[6] = {};
    const int cmds[6] = {101, 102, 0, 103, 104, 105};
    for (int i = 0; i < 6; ++i) {
        // The separator at index 2 takes no picture, so later buttons use i - 1: buttons 3 and 4
        // get pictures 2 and 3.
        buttons[i].iBitmap = i < 2 ? i : i - 1;
        buttons[i].idCommand = cmds[i];
        buttons[i].fsState = static_cast<BYTE>(TBSTATE_ENABLED | (i == 3 ? TBSTATE_CHECKED : 0));
        buttons[i].fsStyle = i == 2 ? BTNS_SEP : BTNS_BUTTON;
    }
    // The loop gave this button picture 4, but the list ends at 3, so it reuses the first.
    buttons[5].iBitmap = 0;
    buttons[5].fsState = 0;  // disabled
    SendMessage(bar, TB_ADDBUTTONS, 6, reinterpret_cast<LPARAM>(buttons));
    HWND status = make(STATUSCLASSNAME, "", SBARS_SIZEGRIP, 0, 0, 0, 0, 2);
    // Right edges, not widths: the parts run from 0 to 200, from 200 to 420, and from 420 to the
    // end of the bar, which is what -1 stands for.
    const int parts[3] = {200, 420, -1};
    SendMessage(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    SendMessage(status, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("Ready"));
    SendMessage(status, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("CD: logged on"));
    SendMessage(status, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("18Dec2026 12:00"));

    // The first part's controls on the left.
    make(WC_STATIC, "Contract:", SS_LEFT, 10, 40, 60, 16, 10);
    HWND edit = make(WC_EDIT, "USDINR", WS_BORDER | ES_AUTOHSCROLL, 75, 38, 100, 20, 11);
    (void)edit;
    make(WC_BUTTON, "Submit", BS_DEFPUSHBUTTON, 185, 37, 70, 23, 12);
    HWND check = make(WC_BUTTON, "Pro order", BS_AUTOCHECKBOX, 10, 66, 90, 18, 13);
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    HWND radio = make(WC_BUTTON, "Buy", BS_AUTORADIOBUTTON, 115, 80, 60, 18, 15);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    make(WC_BUTTON, "Sell", BS_AUTORADIOBUTTON, 180, 80, 60, 18, 16);
    // The frame covers 105 to 255 across and 62 to 112 down, so both radio buttons lie inside it.
    make(WC_BUTTON, "Side", BS_GROUPBOX, 105, 62, 150, 50, 14);
    // For a drop-down combo box the height of 120 includes the opened list; the closed field is
    // lower.
    HWND combo = make(WC_COMBOBOX, "", CBS_DROPDOWNLIST, 10, 118, 120, 120, 17);
    for (const char* s : {"Day", "IOC", "GTD"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    HWND lb = make(WC_LISTBOX, "", WS_BORDER | LBS_NOTIFY, 10, 246, 120, 62, 18);
    for (const char* s : {"EURINR", "GBPINR", "JPYINR", "USDINR"}) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    HWND sbar = make(WC_SCROLLBAR, "", SBS_HORZ, 140, 118, 115, 17, 19);
    // Range 0 to 100, page 20, position 30. With a page of 20 the furthest position is 100 - 20 +
    // 1 = 81.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 20, 30, 0};
    SendMessage(sbar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
    HWND spinEdit = make(WC_EDIT, "5", WS_BORDER | ES_NUMBER, 140, 142, 60, 20, 20);
    // Created without a size because UDS_ALIGNRIGHT places it at the right edge of its buddy.
    HWND spin = make(UPDOWN_CLASS, "", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 0, 0, 0, 21);
    // The buddy comes before the position, since UDS_SETBUDDYINT makes the control write its
    // position into the buddy's text.
    SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(spinEdit), 0);
    SendMessage(spin, UDM_SETRANGE32, 0, 100);
    SendMessage(spin, UDM_SETPOS32, 0, 5);
    HWND slider = make(TRACKBAR_CLASS, "", TBS_AUTOTICKS, 140, 168, 115, 26, 22);
    // Both ends are packed into one value: minimum 0 in the low word, maximum 10 in the high word.
    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessage(slider, TBM_SETPOS, TRUE, 4);
    HWND progress = make(PROGRESS_CLASS, "", 0, 140, 198, 115, 12, 23);
    // No range is set, so this is 60 of the standard 0 to 100.
    SendMessage(progress, PBM_SETPOS, 60, 0);
    HWND header = make(WC_HEADER, "", HDS_BUTTONS, 10, 318, 245, 20, 24);
    for (const char* s : {"Bid", "Ask", "LTP"}) {
        HDITEM hi{};
        hi.mask = HDI_TEXT | HDI_WIDTH;
        hi.cxy = 80;
        hi.pszText = const_cast<char*>(s);
        // An index past the end appends, so the items keep the order of the loop. Three widths of
        // 80 fill 240 of the 245 pixels.
        SendMessage(header, HDM_INSERTITEM, 10, reinterpret_cast<LPARAM>(&hi));
    }

    // The second part's controls on the right.
    HWND list = make(WC_LISTVIEW, "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, 270, 38, 360, 110, 30);
    // A mask of 0 applies all the given extended styles, not just a subset.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    const char* heads[3] = {"Contract", "Qty", "Price"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMN col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.fmt = c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        // 150 + 90 + 90 = 330, which fits the 360 pixel list without scrolling sideways.
        col.cx = c == 0 ? 150 : 90;
        col.pszText = const_cast<char*>(heads[c]);
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    const char* rows[4][3] = {{"USDINR 26DEC", "100", "83.2150"},
                              {"EURINR 26DEC", "50", "89.1025"},
                              {"GBPINR 26DEC", "25", "105.4400"},
                              {"JPYINR 26DEC", "10", "53.8700"}};
    for (int r = 0; r < 4; ++r) {
        LVITEM it{};
        it.mask = LVIF_TEXT | LVIF_IMAGE;
        it.iItem = r;
        // Row r shows picture r, so each of the four pictures appears once.
        it.iImage = r;
        it.pszText = const_cast<char*>(rows[r][0]);
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
        // Starts at 1 because inserting the item has already set the text of column 0.
        for (int c = 1; c < 3; ++c) {
            LVITEM sub{};
            sub.iSubItem = c;
            sub.pszText = const_cast<char*>(rows[r][c]);
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&sub));
        }
    }
    LVITEM st{};
    st.state = st.stateMask = LVIS_SELECTED;
    // Selects the second row. The list never gets the focus, and LVS_SHOWSELALWAYS keeps the
    // selection visible all the same.
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&st));
    // State image 2 is the ticked box and 1 the empty one, so this ticks the first row. The mask
    // confines the change to the state image bits.
    st.state = INDEXTOSTATEIMAGEMASK(2);
    st.stateMask = LVIS_STATEIMAGEMASK;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&st));

    HWND tab = make(WC_TABCONTROL, "", 0, 270, 156, 360, 60, 31);
    for (const char* s : {"Market watch", "Orders", "Trades"}) {
        TCITEM it{};
        it.mask = TCIF_TEXT;
        it.pszText = const_cast<char*>(s);
        // Index 9 is past the end, so each tab is appended; the selection below then falls on
        // "Orders".
        SendMessage(tab, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&it));
    }
    SendMessage(tab, TCM_SETCURSEL, 1, 0);

    HWND cal = make(MONTHCAL_CLASS, "", 0, 270, 224, 0, 0, 32);
    (void)cal;
    HWND date = make(DATETIMEPICK_CLASS, "", 0, 470, 224, 110, 22, 33);
    SendMessage(date, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("ddMMMyyyy"));
    SYSTEMTIME when = platform::controls::MakeDate(2026, 12, 18);
    // One value serves both pickers: the first format shows only its date, 18Dec2026, and the
    // second only its time, 09:15.
    when.wHour = 9;
    when.wMinute = 15;
    SendMessage(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&when));
    HWND time = make(DATETIMEPICK_CLASS, "", DTS_UPDOWN | DTS_TIMEFORMAT, 470, 252, 80, 22, 34);
    SendMessage(time, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("HH:mm"));
    SendMessage(time, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&when));
    HWND ip = make(WC_IPADDRESS, "", 0, 470, 280, 140, 22, 35);
    // The first number goes into the highest byte, so the address is sent as 0xC0A8010A.
    SendMessage(ip, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(192, 168, 1, 10)));
    make(WC_IPADDRESS, "", 0, 470, 308, 140, 22, 36);  // blank

    Check("all_controls");
}

// While a bar item's menu is open, the item is highlighted on the bar.
TEST_F(Golden, TheOpenMenusBarItemIsHighlighted) {
    constexpr UINT kShot = WM_APP + 40;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&Open");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_STRING, 2, "&Help");
    platform::controls::SetMenuBarHandling(true);
    // A frame as the application's: caption, system menu, sizing border.
    SetWindowLongPtr(parent->hwnd(), GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowPos(parent->hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SetMenu(parent->hwnd(), bar);
    std::shared_ptr<platform::gfx::MemorySurface> open;
    // TrackMenuBar runs its own message loop and returns only when the menu is closed, so the
    // picture has to be taken by a handler called from that loop. The message is posted before the
    // call and waits there.
    parent->onOther = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg != kShot) return -1;
        testsupport::PumpPending();
        open = platform::display::Compose(parent->hwnd());
        // The first Escape closes the popup, the second leaves the bar.
        for (int i = 0; i < 2; ++i) PostMessage(parent->hwnd(), WM_KEYDOWN, platform::controls::vk::kEscape, 0);
        return 0;
    };
    PostMessage(parent->hwnd(), kShot, 0, 0);
    platform::controls::TrackMenuBar(parent->hwnd(), 0);  // returns once both Escapes closed it
    parent->onOther = nullptr;
    // Switched off before the assertion, so that a failure can't leave it on for later tests.
    platform::controls::SetMenuBarHandling(false);
    ASSERT_TRUE(open);
    SavePng(*open, "menu_bar_open");
    RECT win{};
    GetWindowRect(parent->hwnd(), &win);
    POINT origin{0, 0};
    ClientToScreen(parent->hwnd(), &origin);
    // The picture starts at the window's corner, so screen positions are made relative to it. With
    // a window top of 100, a client top of 142 and a menu height of 19, the bar runs from 23 to
    // 42.
    const int barBottom = origin.y - win.top;
    const int barTop = barBottom - GetSystemMetrics(SM_CYMENU);
    const RECT fileItem{0, barTop, 30, barBottom}, helpItem{50, barTop, 90, barBottom};
    EXPECT_GT(CountColour(*open, fileItem, GetSysColor(COLOR_HIGHLIGHT)), 100);
    EXPECT_EQ(CountColour(*open, helpItem, GetSysColor(COLOR_HIGHLIGHT)), 0);
    // The bar is detached before it is destroyed, so the window does not hold a dead handle.
    // Destroying it also destroys the popup attached to it.
    SetMenu(parent->hwnd(), nullptr);
    DestroyMenu(bar);
}

TEST_F(Golden, MenuBarDrawnOnTheFrame) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&Open");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_STRING | MF_GRAYED, 2, "&Help");
    platform::controls::SetMenuBarHandling(true);
    SetMenu(parent->hwnd(), bar);
    DrawMenuBar(parent->hwnd());
    testsupport::PumpPending();
    auto screen = platform::display::Compose(parent->hwnd());
    platform::controls::SetMenuBarHandling(false);
    ASSERT_TRUE(screen);
    SavePng(*screen, "menu_bar");
    RECT win{};
    GetWindowRect(parent->hwnd(), &win);
    POINT origin{0, 0};
    ClientToScreen(parent->hwnd(), &origin);
    const int barBottom = origin.y - win.top;
    // A smaller value would mean no room for a bar above the client area, and the strip below
    // would start at a negative row.
    ASSERT_GE(barBottom, GetSystemMetrics(SM_CYMENU));
    // "File" in dark text, "Help" in grey, on the menu colour.
    const RECT strip{0, barBottom - GetSystemMetrics(SM_CYMENU), 120, barBottom};
    EXPECT_GT(CountDark(*screen, strip), 15);
    EXPECT_GT(CountColour(*screen, strip, GetSysColor(COLOR_MENU)), 500);
    SetMenu(parent->hwnd(), nullptr);
    DestroyMenu(bar);
}

TEST_F(Golden, PopupMenu) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 11, "By &price");
    AppendMenu(menu, MF_STRING, 1, "&Buy\tF1");
    AppendMenu(menu, MF_STRING, 2, "&Sell\tF2");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING | MF_CHECKED, 3, "&Ticker");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 4, "&Cancel all");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "S&ort");
    // While the menu runs, a timer takes the popup's picture and closes it.
    static std::shared_ptr<platform::gfx::MemorySurface> shot;
    // The timer callback is a plain function pointer and can't capture, so the picture passes
    // through a static. Emptying it first keeps an earlier run's picture from passing for this
    // one.
    shot.reset();
    // Posted before the menu opens, so the menu's own loop picks it up.
    PostMessage(parent->hwnd(), WM_KEYDOWN, 0x28, 1);  // Down: the first item lit
    SetTimer(parent->hwnd(), 77, 1, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
        // Makes the timer fire only once.
        KillTimer(hwnd, id);
        if (HWND popup = FindWindow(POPUPMENU_CLASS, nullptr)) {
            MSG m;
            while (PeekMessage(&m, popup, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&m);
            // Paints whatever is still marked invalid, so the picture does not catch a half-drawn
            // popup.
            UpdateWindow(popup);
            shot = platform::display::Compose(popup);
        }
        // Sent even when no popup was found, as the menu loop would otherwise not end. The
        // assertion on the picture then reports the failure.
        PostMessage(hwnd, WM_KEYDOWN, 0x1B, 1);  // Esc
    });
    // Moves the test clock well past the timer's 1 ms, so this has to come after SetTimer.
    clock.Advance(100);
    // With TPM_RETURNCMD the result is the chosen command's id, and 0 means the menu was closed
    // without a choice.
    const UINT cmd = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 30, 0, parent->hwnd(), nullptr));
    EXPECT_EQ(cmd, 0u);
    DestroyMenu(menu);
    ASSERT_TRUE(shot) << "no picture of the popup while the menu ran";
    CheckSurface(*shot, "popup_menu");
    // Releases the picture here, as the static would otherwise keep it beyond the display that
    // TearDown stops.
    shot.reset();
}

}  // namespace
