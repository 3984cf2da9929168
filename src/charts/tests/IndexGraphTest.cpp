// The index graph dialog on the headless display, driven through its
// messages: opening defaults, view requests and store reads, zooming by
// dragging, the narrow layout, the body drag, the settings text, background
// pictures, the colour dialog, and pictures of the graph checked by pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "charts/CIndexGraph.h"
#include "charts/IndexGraphSettings.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DateDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/gfx/CDC.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

using testsupport::PumpPending;

// Drives CIndexGraph from outside: tests fill the index tables, open the dialog, feed it window
// messages and compare its accessors, pickers, settings text and composed pixels with expected
// values. IndexGraphTest holds the session, frame and read-counting data source they share, and
// PictureTest adds a drive letter for BMP files built byte by byte. Day and Exch give the two time
// scales in use, one for the dialog and one for the store. Settings text must be stored before
// Open, because the dialog reads it while opening and writes it again when destroyed. Posted
// messages need a pump before their effects can be checked.
constexpr COLORREF kGraphArea = 0xC8C8C8;
constexpr COLORREF kPanel = 0x000000;
constexpr COLORREF kFirstColour = 0xFF00FF;
// A COLORREF keeps blue in its high byte, so this is pure blue and not red.
constexpr COLORREF kSecondColour = 0xFF0000;

// 2 March 2026 at a local time, as seconds since 1970.
int64_t Day(int hour, int minute, int second) {
    // tm_year counts from 1900 and tm_mon from zero, so 126 and 2 mean March 2026. StoreTwoIndices
    // passes minute 60 for its last value and relies on the conversion carrying it into the next
    // hour.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 2;
    tm.tm_mday = 2;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return runtime::ExchangeMakeTime(tm);
}
// The store keeps 32-bit seconds from the exchange's own epoch, while the dialog and its pickers
// are compared in seconds since 1970. Every time that goes into the store or the host clock passes
// through here.
int32_t Exch(int64_t unixTime) { return static_cast<int32_t>(unixTime - CUtility::kExchEpochOffset); }

// The local database, with its value reads counted.
class CountingData : public CIndexGraphData {
public:
    // Counts the call and then does the real read, so a test can tell values fetched from the
    // store from values the dialog had already.
    int GetIndexValues(const char* name, std::vector<GRAPHPOINT>& points, int32_t* count) override {
        ++reads;
        return CIndexGraphData::GetIndexValues(name, points, count);
    }
    int reads = 0;
};

class IndexGraphTest : public familytest::FamilyTest {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 1024);
        platform::controls::RegisterControls();
    }

protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // Settings of this process only: the suite's tests run side by side.
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        session.m_pDatabase = &db_;
        // A bare popup window serves as the session's main frame; the dialog itself is created
        // without a parent.
        frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 1280, 1000, nullptr, nullptr);
        session.SetMainFrame(&frame);
        // The host clock stands at 10:30 of the test day.
        GetSysTime().SetHostTime(Exch(Day(10, 30, 0)));
        GetSysTime().OnTimerTick();
        // With an empty text the settings parser reports that nothing was read, so a dialog opens
        // with its defaults unless the test stores a text of its own.
        CAppRegistry().SetUserValue(charts::kIndexGraphSettingsName, "", session.GetCurrentMarket());
        platform::fw::CommonDialogService::Instance().Clear();
    }
    void TearDown() override {
        // The open dialog is looked up through GetOpen and not through the dialog member, which
        // still holds the old address after a test has destroyed the window itself.
        if (CIndexGraph* d = CIndexGraph::GetOpen()) d->DestroyWindow();
        PumpPending();
        // Destroying the dialog writes its settings, so the text is cleared only after that. It
        // must also happen before the saved registry folder returns, or the blank text would land
        // in that folder.
        CAppRegistry().SetUserValue(charts::kIndexGraphSettingsName, "", session.GetCurrentMarket());
        session.SetMainFrame(nullptr);
        frame.DestroyWindow();
        session.m_pDatabase = nullptr;
        platform::SetRegistryFolder(savedRegistry);
        FamilyTest::TearDown();
    }
    void StoreIndex(const char* name, int32_t close) {
        ldb_index_info r{};
        r.index_token = -1;
        r.close = close;
        std::strncpy(r.index_name, name, sizeof r.index_name - 1);
        ASSERT_EQ(Add(-1, REC_COM_INDEX, r), 0);
    }
    void StoreValue(const char* name, int32_t hundredths, int64_t when) {
        ASSERT_EQ(db_.AddIndexValuesToLDB(name, hundredths, Exch(when)), 0);
    }
    // Two indices with values every five minutes from 10:00 to 11:00.
    void StoreTwoIndices() {
        StoreIndex("Alpha Index", 510000);
        StoreIndex("Beta Index", 420000);
        for (int i = 0; i <= 12; ++i) {
            // Alpha climbs and Beta falls, each with a short repeating wave, so neither line is
            // flat or straight. At i = 3 Alpha is 510000 + 4500 + 900 = 515400 and Beta is 420000
            // + 0 - 600 = 419400.
            StoreValue("Alpha Index", 510000 + (i % 4) * 1500 + i * 300, Day(10, 5 * i, 0));
            StoreValue("Beta Index", 420000 + (i % 3) * 2000 - i * 200, Day(10, 5 * i, 0));
        }
    }
    CIndexGraph* Open() {
        // The dialog gets a pointer to the fixture's data object, which therefore has to outlive
        // it; TearDown destroys the window while the member still exists. On failure the result is
        // null, which the tests assert on before they touch the dialog.
        dialog = new CIndexGraph(&data);
        if (!dialog->Create(CIndexGraph::IDD, nullptr)) return dialog = nullptr;
        dialog->ShowWindow(SW_SHOW);
        PumpPending();
        return dialog;
    }
    void Request(const char* name) {
        // The message is always 22 bytes: at most 21 characters of the name and zeros to the end.
        // It is posted, so the request has been handled only once the pump returns.
        char text[22] = {};
        std::strncpy(text, name, sizeof text - 1);
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(dialog->GetSafeHwnd(), WM_VIEW_REQUEST, 0, text, sizeof text));
        PumpPending();
    }
    int64_t Picker(int id) const {
        // SYSTEMTIME holds the full year and months from 1, while tm wants years since 1900 and
        // months from 0. Both are shifted so that the result can be compared directly with Day, to
        // the second.
        SYSTEMTIME st{};
        ::SendDlgItemMessage(dialog->GetSafeHwnd(), id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        std::tm tm{};
        tm.tm_year = st.wYear - 1900;
        tm.tm_mon = st.wMonth - 1;
        tm.tm_mday = st.wDay;
        tm.tm_hour = st.wHour;
        tm.tm_min = st.wMinute;
        tm.tm_sec = st.wSecond;
        tm.tm_isdst = -1;
        return runtime::ExchangeMakeTime(tm);
    }
    LPARAM At(int x, int y) const { return MAKELPARAM(x, y); }
    // A drag from one client point to another through the dialog's queue.
    void Drag(CPoint from, CPoint to) {
        // All four messages are queued before any is handled. The button-down handler runs a loop
        // of its own that takes the moves and the release from the queue, so they have to be
        // waiting when it starts.
        HWND h = dialog->GetSafeHwnd();
        ::PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
        ::PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, At((from.x + to.x) / 2, (from.y + to.y) / 2));
        ::PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, At(to.x, to.y));
        ::PostMessage(h, WM_LBUTTONUP, 0, At(to.x, to.y));
        PumpPending();
    }
    std::shared_ptr<platform::gfx::MemorySurface> Picture(const char* png) {
        // The whole dialog is repainted with its children first, so the picture shows the present
        // state and not an earlier paint. The PNG is written only when there is a picture, and
        // callers assert on the null case.
        dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        auto picture = platform::display::Compose(dialog->GetSafeHwnd());
        if (picture) {
            EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(png)));
        }
        return picture;
    }
    // Client point to the composed picture's point.
    POINT InPicture(int x, int y) const {
        // The composed picture begins at the window's outer corner, caption and border included,
        // while tests think in client points. If the window stands at (60, 60) and the client area
        // at (64, 86), client point (200, 100) is picture point (204, 126).
        CRect window;
        dialog->GetWindowRect(&window);
        POINT p{x, y};
        dialog->ClientToScreen(&p);
        return {p.x - window.left, p.y - window.top};
    }
    COLORREF PixelAt(platform::gfx::MemorySurface& s, int x, int y) const {
        const POINT p = InPicture(x, y);
        return s.Pixel(p.x, p.y);
    }
    CRect Client() const {
        CRect r;
        dialog->GetClientRect(&r);
        return r;
    }
    int SelectedItem() const {
        // Starting from -1 searches from the first row on; the answer is -1 when no row is
        // selected.
        return static_cast<int>(::SendDlgItemMessage(dialog->GetSafeHwnd(), CIndexGraph::kSeriesList, LVM_GETNEXTITEM,
                                                     static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    testsupport::TempFolder registry{"indexgraph_settings"};
    std::string savedRegistry;
    CAppSession session;
    CWnd frame;
    CountingData data;
    CIndexGraph* dialog = nullptr;
};

TEST_F(IndexGraphTest, OpeningWithoutSettingsShowsTheHostDayAndNothingSelected) {
    StoreTwoIndices();
    std::vector<int> schemeKinds;
    // The hook refers to a local vector, so it is removed again right after the dialog has opened.
    // Kind and value are packed into one number: the expected single entry kKindIndexGraph * 10
    // means one call with value 0.
    shell::GetHooks().loadSchemeFile = [&](const std::string&, int kind, int value) {
        schemeKinds.push_back(kind * 10 + value);
    };
    ASSERT_NE(Open(), nullptr);
    shell::GetHooks().loadSchemeFile = nullptr;
    EXPECT_EQ(schemeKinds, std::vector<int>{kKindIndexGraph * 10});
    EXPECT_EQ(CIndexGraph::GetOpen(), dialog);
    EXPECT_EQ(Picker(CIndexGraph::kStartPicker), Day(9, 55, 0));
    EXPECT_EQ(Picker(CIndexGraph::kEndPicker), Day(15, 30, 0));
    EXPECT_EQ(dialog->From(), Day(9, 55, 0));
    EXPECT_EQ(dialog->To(), Day(15, 30, 0));
    EXPECT_EQ(SelectedItem(), -1);
    EXPECT_TRUE(dialog->Shown().empty());
    EXPECT_EQ(dialog->Opacity(), 200);
    EXPECT_EQ(dialog->GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(dialog->ControlsShown());
    EXPECT_EQ(::SendDlgItemMessage(dialog->GetSafeHwnd(), CIndexGraph::kSeriesList, LVM_GETITEMCOUNT, 0, 0), 2);
    // The list is filled from the index records alone; values are read only when an index is
    // shown.
    EXPECT_EQ(data.reads, 0);
}

TEST_F(IndexGraphTest, AViewRequestKeepsAShownIndexAndDropsTheOthers) {
    StoreTwoIndices();
    ASSERT_NE(Open(), nullptr);
    // The trailing blanks must be dropped before the lookup, since the shown index is checked
    // under the bare name.
    Request("Alpha Index   ");
    ASSERT_EQ(dialog->Shown().size(), 1u);
    EXPECT_EQ(dialog->Shown().count("Alpha Index"), 1u);
    EXPECT_EQ(data.reads, 1);
    EXPECT_EQ(SelectedItem(), 0);
    // Asked again: the values already read stay.
    Request("Alpha Index");
    EXPECT_EQ(data.reads, 1);
    EXPECT_EQ(dialog->Shown().size(), 1u);
    Request("Beta Index");
    EXPECT_EQ(data.reads, 2);
    ASSERT_EQ(dialog->Shown().size(), 1u);
    EXPECT_EQ(dialog->Shown().count("Beta Index"), 1u);
    // Slots follow the rows of the list. Alpha's slot 0 is emptied and Beta comes up in slot 1
    // with that row's colour, instead of moving into the free slot.
    EXPECT_EQ(dialog->Graph()->Series(0), nullptr);
    ASSERT_NE(dialog->Graph()->Series(1), nullptr);
    EXPECT_EQ(dialog->Graph()->Series(1)->m_Colour, kSecondColour);
    // A name that is not listed selects nothing; the shown index goes.
    Request("beta index");
    // Names are compared with regard to case, so "beta index" does not find "Beta Index".
    EXPECT_EQ(SelectedItem(), -1);
}

TEST_F(IndexGraphTest, DraggingZoomsTheSameWayInEitherDirectionAndADoubleClickReturns) {
    StoreTwoIndices();
    ASSERT_NE(Open(), nullptr);
    Request("Alpha Index");
    dialog->UpdateWindow();
    PumpPending();
    POINT end{};
    dialog->Graph()->GetXAxisEnd(end);
    // Forty pixels above the time axis is inside the plot, where a drag counts as a zoom.
    const int y = end.y - 40;
    // The two points lie at one quarter and three quarters of the axis, which starts at x = 55. If
    // it ends at 655, they are 205 and 505.
    const int a = 55 + (end.x - 55) / 4, b = 55 + (end.x - 55) * 3 / 4;

    Drag({a, y}, {b, y});
    // The exact times depend on the width of the dialog, so only their bounds are checked here.
    // Both are kept because the backward drag below must give the same pair.
    const int64_t from = dialog->From(), to = dialog->To();
    EXPECT_GT(from, Day(9, 55, 0));
    EXPECT_LT(to, Day(15, 30, 0));
    EXPECT_LT(from, to);
    EXPECT_EQ(Picker(CIndexGraph::kStartPicker), from);
    EXPECT_EQ(Picker(CIndexGraph::kEndPicker), to);

    ::SendMessage(dialog->GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, At(a, y));
    EXPECT_EQ(dialog->From(), Day(9, 55, 0));
    EXPECT_EQ(dialog->To(), Day(15, 30, 0));
    // The graph is painted for the full range again before the next drag, so that the same pixels
    // stand for the same times as in the first one.
    dialog->UpdateWindow();
    PumpPending();

    Drag({b, y}, {a, y});
    EXPECT_EQ(dialog->From(), from);
    EXPECT_EQ(dialog->To(), to);
    // A second zoom inside the first; one double-click goes back to the start.
    dialog->UpdateWindow();
    PumpPending();
    // Inside the zoomed view pixel a stands for a later time than before, so the start moves on
    // again.
    Drag({a, y}, {b, y});
    EXPECT_GT(dialog->From(), from);
    ::SendMessage(dialog->GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, At(a, y));
    EXPECT_EQ(dialog->From(), Day(9, 55, 0));
    EXPECT_EQ(dialog->To(), Day(15, 30, 0));
    EXPECT_EQ(Picker(CIndexGraph::kStartPicker), Day(9, 55, 0));
}

TEST_F(IndexGraphTest, ADragOutsideTheTimeAxisOrGivenUpDoesNotZoom) {
    StoreTwoIndices();
    ASSERT_NE(Open(), nullptr);
    Request("Alpha Index");
    dialog->UpdateWindow();
    PumpPending();
    POINT end{};
    dialog->Graph()->GetXAxisEnd(end);
    const int y = end.y - 40;
    // Both drags end inside the plot and differ from a valid one only in where they begin: at x =
    // 30, before the axis start at 55, and 3 pixels past its end. The starting point alone rules
    // out the zoom.
    Drag({30, y}, {200, y});                 // left of the value axis
    Drag({end.x + 3, y}, {end.x - 100, y});  // right of the time axis
    EXPECT_EQ(dialog->From(), Day(9, 55, 0));
    EXPECT_EQ(dialog->To(), Day(15, 30, 0));
    // The capture lost half way: the loop ends, no zoom, the capture is free.
    HWND h = dialog->GetSafeHwnd();
    ::PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, At(100, y));
    ::PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, At(200, y));
    ::PostMessage(h, WM_CANCELMODE, 0, 0);
    // No button release was posted. If losing the capture did not end the drag loop, this drag
    // would still be going on when the checks run.
    PumpPending();
    EXPECT_EQ(dialog->From(), Day(9, 55, 0));
    EXPECT_NE(::GetCapture(), h);
    // Esc gives it up too.
    ::PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, At(100, y));
    ::PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, At(200, y));
    ::PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPending();
    EXPECT_EQ(dialog->From(), Day(9, 55, 0));
    EXPECT_NE(::GetCapture(), h);
}

TEST_F(IndexGraphTest, ANarrowDialogHidesThePanelAndUsesMarginFifty) {
    StoreTwoIndices();
    ASSERT_NE(Open(), nullptr);
    Request("Alpha Index");
    EXPECT_EQ(dialog->RightMargin(), 0);
    CRect w;
    dialog->GetWindowRect(&w);
    // MoveWindow takes the outer width, so the width of the borders is measured here and added to
    // reach an exact client width.
    const int frameWidth = w.Width() - Client().Width();
    dialog->MoveWindow(w.left, w.top, 229 + frameWidth, w.Height());
    PumpPending();
    // This is an assertion that stops the test, since the axis end and pixel positions below are
    // worked out from a client width of 229.
    ASSERT_EQ(Client().Width(), 229);
    EXPECT_FALSE(dialog->Fits());
    EXPECT_EQ(dialog->RightMargin(), 50);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog->GetSafeHwnd(), CIndexGraph::kSeriesList)));
    auto picture = Picture("index_graph_narrow.png");
    ASSERT_TRUE(picture);
    POINT end{};
    dialog->Graph()->GetXAxisEnd(end);
    // With the panel hidden the axis stops 50 pixels before the right edge, at 179 here.
    EXPECT_EQ(end.x, 229 - 50);
    // No panel: the graph area reaches the right edge.
    EXPECT_EQ(PixelAt(*picture, 226, 5), kGraphArea);
    dialog->MoveWindow(w.left, w.top, 230 + frameWidth, w.Height());
    PumpPending();
    // One pixel wider and the panel returns: 230 is the smallest client width that fits it, and
    // 229 the largest that does not.
    EXPECT_TRUE(dialog->Fits());
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog->GetSafeHwnd(), CIndexGraph::kSeriesList)));
}

TEST_F(IndexGraphTest, CtrlAndShiftDragTheDialogByItsBody) {
    ASSERT_NE(Open(), nullptr);
    CPoint p(60, 60);
    dialog->ClientToScreen(&p);
    // WM_NCHITTEST carries screen coordinates, hence the conversion of the client point just
    // before.
    const LPARAM at = MAKELPARAM(p.x, p.y);
    EXPECT_EQ(::SendMessage(dialog->GetSafeHwnd(), WM_NCHITTEST, 0, at), HTCLIENT);
    platform::display::InjectKey(VK_CONTROL, true);
    platform::display::InjectKey(VK_SHIFT, true);
    PumpPending();
    // Answering HTCAPTION makes the window manager treat a press on the body as one on the title
    // bar and move the window. Both keys are needed: once Shift is up, the answer is HTCLIENT
    // again.
    EXPECT_EQ(::SendMessage(dialog->GetSafeHwnd(), WM_NCHITTEST, 0, at), HTCAPTION);
    platform::display::InjectKey(VK_SHIFT, false);
    PumpPending();
    EXPECT_EQ(::SendMessage(dialog->GetSafeHwnd(), WM_NCHITTEST, 0, at), HTCLIENT);
    // Control is released as well, so that no key stays down for tests that run later in the same
    // process.
    platform::display::InjectKey(VK_CONTROL, false);
    PumpPending();
}

TEST_F(IndexGraphTest, MenuCommandsToggleControlsAndCaptionAndOpacityFollowsTheSlider) {
    ASSERT_NE(Open(), nullptr);
    HWND h = dialog->GetSafeHwnd();
    ::SendMessage(h, WM_COMMAND, CIndexGraph::kCmdControls, 0);
    EXPECT_FALSE(dialog->ControlsShown());
    // The dialog is still wide enough here. Switching the controls off gives the same margin as a
    // dialog too narrow for them.
    EXPECT_EQ(dialog->RightMargin(), 50);
    ::SendMessage(h, WM_COMMAND, CIndexGraph::kCmdControls, 0);
    EXPECT_TRUE(dialog->ControlsShown());
    ::SendMessage(h, WM_COMMAND, CIndexGraph::kCmdCaption, 0);
    EXPECT_EQ(dialog->GetStyle() & WS_CAPTION, 0u);
    // The five characters from the first bar on are the two flags after the rectangle: caption
    // off, controls on.
    EXPECT_EQ(dialog->BuildSettings().substr(dialog->BuildSettings().find('|'), 5), "|0|1|");
    ::SendMessage(h, WM_COMMAND, CIndexGraph::kCmdCaption, 0);
    EXPECT_EQ(dialog->GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    // Only the low byte of the parameter counts, so 0x1E6 sets 0xE6, which is 230.
    EXPECT_EQ(::SendMessage(h, WM_SET_OPACITY, 0x1E6, 0), 1);
    EXPECT_EQ(dialog->Opacity(), 0xE6);
    // Exit hides; the dialog lives on with its state.
    ::SendMessage(h, WM_COMMAND, CIndexGraph::kExit, 0);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_EQ(CIndexGraph::GetOpen(), dialog);
}

// ---- Settings --------------------------------------------------------------------

struct ParseCase {
    // One settings text and what the parser must make of it. The text is a rectangle, nine fields,
    // any number of list positions and then the opacity, parted by bars and closed by '#'.
    const char* text;
    // The parser's return value. It is false for the empty text only; "junk" counts as read
    // although nothing usable comes out of it.
    bool read;
    bool hasRect;
    // Counts the items between the rectangle and the positions: two flags, the picture path, three
    // numbers for the start time and three for the end time. An empty path still counts, so a
    // complete text gives 9.
    int fields;
    // Stays at the default 200 without a closing '#' or when the low byte is zero: 256 is 0x100,
    // so it is not taken. The parser accepts 100 as it stands; the lower limit is applied by the
    // dialog.
    int opacity;
    // Items after the ninth field are positions, except the last one before '#', which is the
    // opacity. In "0|1|2|100#" the 0 ends the fields, 1 and 2 are positions and 100 is the
    // opacity.
    size_t positions;
};
const ParseCase kParses[] = {
    {"", false, false, 0, 200, 0},
    {"120,80,780,420|1|1||9|55|0|15|30|0|3|200#", true, true, 9, 200, 1},
    {"120,80,780,420|0|0|C:\\pics\\bg.bmp|10|0|0|11|0|0|220#", true, true, 9, 220, 0},
    {"120,80,780,420|1|1||9|55|0|15|30|0|3|", true, true, 9, 200, 1},   // no '#': no opacity
    {"120,80,780,420|1|1|", true, true, 2, 200, 0},                      // cut short
    {"junk", true, false, 0, 200, 0},
    {"a,b,c,d|x|y||p|q|r|s|t|u|v|w#", true, true, 9, 200, 1},          // atoi: zeros, opacity 0 not taken
    {"1,2,3,4|1|1||9|55|0|15|30|0|1|2|256#", true, true, 9, 200, 2},   // low byte 0: not taken
    {"1,2,3,4|1|1||9|55|0|15|30|0|1|2|100#", true, true, 9, 100, 2},
};

TEST(IndexGraphSettings, ReadsFieldByFieldAsFarAsTheTextGoes) {
    for (const ParseCase& c : kParses) {
        // A fresh object for each text, so that values the text does not give show their defaults.
        charts::INDEXGRAPH_SETTINGS s;
        EXPECT_EQ(charts::ParseIndexGraphSettings(c.text, s), c.read) << c.text;
        EXPECT_EQ(s.hasRect, c.hasRect) << c.text;
        EXPECT_EQ(s.fields, c.fields) << c.text;
        EXPECT_EQ(s.opacity, c.opacity) << c.text;
        EXPECT_EQ(s.positions.size(), c.positions) << c.text;
    }
    charts::INDEXGRAPH_SETTINGS s;
    ASSERT_TRUE(charts::ParseIndexGraphSettings("120,80,780,420|1|1||9|55|0|15|30|0|3|200#", s));
    // Formatting what was parsed gives the same text back, the empty picture field and the closing
    // '#' included.
    EXPECT_EQ(charts::FormatIndexGraphSettings(s), "120,80,780,420|1|1||9|55|0|15|30|0|3|200#");
    EXPECT_EQ(s.rect.right, 780);
    EXPECT_EQ(s.start[1], 55);
    EXPECT_EQ(s.end[0], 15);
    EXPECT_EQ(s.positions[0], 3);
    // More than 99 positions: the first 99 are read.
    std::string many = "1,2,3,4|1|1||9|55|0|15|30|0|";
    // Each number brings its own bar, so the "200#" added below stands as the last item after 150
    // positions.
    for (int i = 0; i < 150; ++i) many += std::to_string(i) + "|";
    ASSERT_TRUE(charts::ParseIndexGraphSettings(many + "200#", s));
    EXPECT_EQ(s.positions.size(), 99u);
    EXPECT_EQ(s.opacity, 200);
}

TEST_F(IndexGraphTest, TheSettingsComeBackAndAreWrittenOnDestroy) {
    StoreTwoIndices();
    CAppRegistry().SetUserValue(charts::kIndexGraphSettingsName, "120,80,780,420|1|0||10|0|0|11|0|0|1|220#",
                                session.GetCurrentMarket());
    ASSERT_NE(Open(), nullptr);
    CRect w;
    dialog->GetWindowRect(&w);
    EXPECT_EQ(w, CRect(120, 80, 780, 420));
    EXPECT_FALSE(dialog->ControlsShown());
    EXPECT_EQ(dialog->From(), Day(10, 0, 0));
    EXPECT_EQ(dialog->To(), Day(11, 0, 0));
    // The saved position 1 is a row number in the list. Opening selects that row and shows its
    // index without a view request.
    EXPECT_EQ(SelectedItem(), 1);
    EXPECT_EQ(dialog->Shown().count("Beta Index"), 1u);
    EXPECT_EQ(dialog->Opacity(), 220);
    // Nothing has been changed since opening, so the text built now must equal the one read, and
    // destroying the dialog must store the same.
    EXPECT_EQ(dialog->BuildSettings(), "120,80,780,420|1|0||10|0|0|11|0|0|1|220#");
    dialog->DestroyWindow();
    PumpPending();
    std::string text;
    CAppRegistry().GetUserValue(charts::kIndexGraphSettingsName, text, session.GetCurrentMarket());
    EXPECT_EQ(text, "120,80,780,420|1|0||10|0|0|11|0|0|1|220#");
}

struct BadSettings {
    const char* text;
    // Tells whether the window took the rectangle 100,100,700,500, which only the last text
    // contains.
    bool moved;
    int opacity;
};
const BadSettings kBadSettings[] = {
    {"-3000,-3000,-2500,-2600|1|1||9|55|0|15|30|0|200#", false, 200},  // off every screen
    {"100,100,150,400|1|1||9|55|0|15|30|0|200#", false, 200},          // 50 wide
    {"100,100,700,180|1|1||9|55|0|15|30|0|200#", false, 200},          // 80 high
    {"100,100,700,500|1|1||9|55|0|15|30|0|7|100#", true, 200},           // below 180: 200; no item 7
};

TEST_F(IndexGraphTest, ASavedRectangleOffScreenOrTooSmallIsNotApplied) {
    StoreTwoIndices();
    for (const BadSettings& c : kBadSettings) {
        // The text is stored anew for every case, and only after the previous dialog is gone,
        // because each dialog overwrites it when destroyed.
        CAppRegistry().SetUserValue(charts::kIndexGraphSettingsName, c.text, session.GetCurrentMarket());
        ASSERT_NE(Open(), nullptr);
        CRect w;
        dialog->GetWindowRect(&w);
        EXPECT_EQ(w == CRect(100, 100, 700, 500), c.moved) << c.text;
        // Even when the saved rectangle is refused, the window has to reach onto the screen and be
        // at least 100 wide.
        EXPECT_TRUE(w.right > 0 && w.bottom > 0 && w.Width() >= 100) << c.text;
        EXPECT_EQ(dialog->Opacity(), c.opacity) << c.text;
        EXPECT_EQ(SelectedItem(), -1) << c.text;
        dialog->DestroyWindow();
        PumpPending();
    }
}

// ---- Background pictures -----------------------------------------------------------

// A 24-bit BMP of w x h in one colour, with its header fields as given.
std::vector<unsigned char> Bmp(int w, int h, COLORREF colour) {
    // BMP rows are filled up to a multiple of four bytes: 8 pixels take 24 bytes as they are, 5
    // pixels take 15 and are padded to 16. An 8 x 6 picture is therefore 54 + 6 * 24 = 198 bytes.
    const int row = (w * 3 + 3) & ~3;
    const uint32_t size = 54 + uint32_t(row * h);
    std::vector<unsigned char> b(size, 0);
    // BMP header numbers are stored with the low byte first, the reverse of the host's message
    // bodies.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The header fields in order: file size, offset of the pixels, size of the info header, width
    // and height, followed by one plane and 24 bits per pixel.
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &b[54 + size_t(y * row + x * 3)];
            // BMP stores each pixel as blue, green, red.
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    return b;
}

// Maps drive P to a temporary folder, so that settings and file dialogs can use drive paths as a
// user would. The map is process-wide and is reset in TearDown.
class PictureTest : public IndexGraphTest {
protected:
    void SetUp() override {
        IndexGraphTest::SetUp();
        folder = pictures.path;
        platform::SetDriveMap({{'P', folder}});
    }
    void TearDown() override {
        platform::ResetDriveMap();
        IndexGraphTest::TearDown();
    }
    std::string Write(const char* name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
        return std::string("P:\\") + name;
    }
    testsupport::TempFolder pictures{"index_graph_pictures"};
    std::string folder;
};

TEST_F(PictureTest, APictureIsReadOnlyWhenItsHeaderFitsItsBytes) {
    const std::vector<unsigned char> good = Bmp(8, 6, RGB(10, 200, 30));
    std::vector<unsigned char> lyingOffset = good, lyingHeight = good, lyingSize = good, notBmp = good;
    // Together with the next byte this gives a pixel offset of 0xFFF0, or 65520, in a file of 198
    // bytes.
    lyingOffset[10] = 0xF0;  // pixels past the end
    lyingOffset[11] = 0xFF;
    lyingHeight[22] = 0x00;  // height 0x7F000006
    lyingHeight[25] = 0x7F;
    // Flips the lowest bit, so the header says 199 for 198 bytes. A difference of one is enough to
    // refuse the file.
    lyingSize[2] ^= 1;
    notBmp[0] = 'X';
    EXPECT_NE(CIndexGraph::LoadBitmapFile(Write("good.bmp", good)), nullptr);
    const char* bad[] = {"offset.bmp", "height.bmp", "size.bmp", "notbmp.bmp"};
    const std::vector<unsigned char>* bytes[] = {&lyingOffset, &lyingHeight, &lyingSize, &notBmp};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CIndexGraph::LoadBitmapFile(Write(bad[i], *bytes[i])), nullptr) << bad[i];
    EXPECT_EQ(CIndexGraph::LoadBitmapFile("P:\\missing.bmp"), nullptr);
    EXPECT_EQ(CIndexGraph::LoadBitmapFile("P:\\..\\..\\good.bmp"), nullptr);  // leaves the drive
}

TEST_F(PictureTest, ABadPictureDrawsNothingAndAGoodOneFillsTheGraphArea) {
    StoreTwoIndices();
    const std::string lying = [&] {
        std::vector<unsigned char> b = Bmp(8, 6, RGB(10, 200, 30));
        // Clears the low byte and sets the high one, so the height reads 0x7F000000 while the file
        // holds six rows.
        b[22] = 0;
        b[25] = 0x7F;
        return Write("lying.bmp", b);
    }();
    const std::string good = Write("green.bmp", Bmp(8, 6, RGB(10, 200, 30)));
    CAppRegistry().SetUserValue(charts::kIndexGraphSettingsName,
                                "100,100,760,400|1|1|" + lying + "|9|55|0|15|30|0|200#", session.GetCurrentMarket());
    ASSERT_NE(Open(), nullptr);
    // The path from the settings is kept although the file is unusable. Only the bitmap stays
    // null, which is checked after a paint has had the chance to load it.
    EXPECT_EQ(dialog->Picture(), lying);
    auto picture = Picture("index_graph_bad_picture.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(dialog->Bitmap(), nullptr);
    EXPECT_NE(PixelAt(*picture, 200, 100), RGB(10, 200, 30));
    dialog->DestroyWindow();
    PumpPending();

    // The first dialog wrote its own settings when it was destroyed, so the new text has to be
    // stored after that and before the next Open.
    CAppRegistry().SetUserValue(charts::kIndexGraphSettingsName,
                                "100,100,760,400|1|1|" + good + "|9|55|0|15|30|0|200#", session.GetCurrentMarket());
    ASSERT_NE(Open(), nullptr);
    picture = Picture("index_graph_picture.png");
    ASSERT_TRUE(picture);
    EXPECT_NE(dialog->Bitmap(), nullptr);
    // The point lies far outside the picture's own 8 x 6 pixels, so its colour shows that the
    // whole area is covered.
    EXPECT_EQ(PixelAt(*picture, 200, 100), RGB(10, 200, 30));
    // A colour scheme's colours clear the picture.
    ::SendMessage(dialog->GetSafeHwnd(), WM_COLOURS_CHANGED, 0, 0);
    EXPECT_TRUE(dialog->Picture().empty());
}

TEST_F(PictureTest, TheDealerPicksAPictureAndABadOneIsRefused) {
    ASSERT_NE(Open(), nullptr);
    const std::string good = Write("pick.bmp", Bmp(8, 6, RGB(30, 60, 200)));
    std::vector<unsigned char> b = Bmp(8, 6, RGB(30, 60, 200));
    b[10] = 0xF0;  // pixels past the end
    const std::string bad = Write("pickbad.bmp", b);
    auto& dialogs = platform::fw::CommonDialogService::Instance();
    platform::fw::CommonDialogAnswer answer;
    answer.ok = true;
    answer.path = bad;
    // Each pushed answer is used up by one file dialog, so every picture command below needs its
    // own push beforehand.
    dialogs.PushAnswer(answer);
    platform::MessageBoxService::Instance().Clear();
    ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, CIndexGraph::kCmdPicture, 0);
    // A refused file leaves the picture as it was, here empty, and shows one box.
    EXPECT_TRUE(dialog->Picture().empty());
    ASSERT_EQ(platform::MessageBoxService::Instance().Count(), 1u);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(), "The picture cannot be read or is not a BMP file.");
    answer.path = "P:\\nothere.bmp";
    dialogs.PushAnswer(answer);
    ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, CIndexGraph::kCmdPicture, 0);
    EXPECT_TRUE(dialog->Picture().empty());
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 2u);
    answer.path = good;
    dialogs.PushAnswer(answer);
    ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, CIndexGraph::kCmdPicture, 0);
    EXPECT_EQ(dialog->Picture(), good);
    auto picture = Picture("index_graph_picked.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(PixelAt(*picture, 200, 100), RGB(30, 60, 200));
    // Still two boxes, one for each refused file; the good one is taken without a message.
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 2u);
}

TEST_F(IndexGraphTest, AnIdleGraphDoesNotPaint) {
    StoreTwoIndices();
    ASSERT_NE(Open(), nullptr);
    Request("Alpha Index");
    dialog->UpdateWindow();
    PumpPending();
    const int painted = dialog->PaintCount();
    ASSERT_GT(painted, 0);
    // The condition is never true, so the pump runs for its full 400 milliseconds. A timer or a
    // paint that invalidates the window again would raise the count in that time.
    testsupport::PumpUntil([] { return false; }, 400);
    EXPECT_EQ(dialog->PaintCount(), painted);
}

// ---- Colours -----------------------------------------------------------------------

TEST_F(IndexGraphTest, TheColourDialogRecolorsTheSeriesAndItsSwatch) {
    StoreTwoIndices();
    ASSERT_NE(Open(), nullptr);
    Request("Alpha Index");
    auto& dialogs = platform::fw::CommonDialogService::Instance();
    // A colour the table holds already is ignored.
    platform::fw::CommonDialogAnswer used;
    used.ok = true;
    // This colour belongs to Beta's row. It counts as taken even though Beta is not shown.
    used.color = kSecondColour;
    dialogs.PushAnswer(used);
    // The notification is built by hand and names no row. The view request above has left row 0
    // selected, and that is the row whose colour changes.
    NMHDR n{dialog->GetDlgItem(CIndexGraph::kSeriesList)->GetSafeHwnd(), CIndexGraph::kSeriesList, NM_DBLCLK};
    ::SendMessage(dialog->GetSafeHwnd(), WM_NOTIFY, CIndexGraph::kSeriesList, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(dialog->Graph()->Series(0)->m_Colour, kFirstColour);
    EXPECT_EQ(dialog->SeriesColour(0), kFirstColour);

    platform::fw::CommonDialogAnswer fresh;
    fresh.ok = true;
    fresh.color = RGB(0, 160, 90);
    dialogs.PushAnswer(fresh);
    ::SendMessage(dialog->GetSafeHwnd(), WM_NOTIFY, CIndexGraph::kSeriesList, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(dialog->Graph()->Series(0)->m_Colour, RGB(0, 160, 90));
    EXPECT_EQ(dialog->SeriesColour(0), RGB(0, 160, 90));
    // The colour is held in three places: the graph's slot, the table by row and the entry of the
    // shown index. A change has to reach all of them, and the swatch too.
    EXPECT_EQ(dialog->Shown().at("Alpha Index").colour, RGB(0, 160, 90));
    // The swatch of item 0 is drawn in the new colour.
    CMemoryDC dc(20, 20);
    ASSERT_TRUE(dialog->Swatches()->Draw(&dc, 0, POINT{0, 0}, ILD_NORMAL));
    EXPECT_EQ(dc.GetPixel(5, 6), RGB(0, 160, 90));
    // Both answers are used up, which proves that the dialog also opened for the colour that was
    // then refused.
    EXPECT_EQ(dialogs.ScriptLeft(), 0u);
}

// ---- Pictures ----------------------------------------------------------------------

TEST_F(IndexGraphTest, PictureOfTwoIndices) {
    StoreTwoIndices();
    ASSERT_NE(Open(), nullptr);
    // A fixed size keeps the scales and the pixel positions below the same from run to run.
    dialog->MoveWindow(60, 60, 760, 380);
    // Two shown at once: the list allows one selection, so the second comes
    // in beside the first through the graph's own slots.
    Request("Alpha Index");
    std::vector<GRAPHPOINT> beta;
    int32_t count = 0;
    data.GetIndexValues("Beta Index", beta, &count);
    const float betaClose = 420000.0f;
    dialog->Graph()->SetSeries(1, beta.data(), count, &betaClose, kSecondColour, dialog->From(), dialog->To());
    auto picture = Picture("index_graph.png");
    ASSERT_TRUE(picture);
    const CRect client = Client();
    charts::CGraph* g = dialog->Graph();
    // Each line passes through the pixels its scales give, its last point too.
    for (int slot : {0, 1}) {
        const charts::CSeries* s = g->Series(slot);
        ASSERT_NE(s, nullptr);
        const COLORREF colour = slot == 0 ? kFirstColour : kSecondColour;
        for (size_t i = 0; i < s->m_Filtered.size(); ++i) {
            // The pixel is computed with the series' own scales, so the check compares the drawn
            // line with the conversion the graph itself uses.
            const POINT p = s->PixelOf(s->m_Filtered[i]);
            EXPECT_EQ(PixelAt(*picture, p.x, p.y), colour) << slot << " point " << i;
        }
        // The reference line on the previous close's row: dash-dot-dot, so
        // some pixels of the row carry the colour and some do not.
        const int y = static_cast<int>(float(s->m_Origin.y) - (s->m_Reference - s->m_MinValue) * s->m_YScale);
        int on = 0, off = 0;
        // Forty pixels starting just right of the value axis. A solid line would leave none off
        // and a missing one none on, so both counts need a minimum.
        for (int x = 60; x < 60 + 40; ++x) (PixelAt(*picture, x, y) == colour ? on : off)++;
        EXPECT_GT(on, 10) << slot;
        EXPECT_GT(off, 5) << slot;
    }
    EXPECT_EQ(PixelAt(*picture, 30, 5), kGraphArea);
    for (int x = client.right - 114; x < client.right - 1; x += 7) EXPECT_EQ(PixelAt(*picture, x, client.bottom - 4), kPanel) << x;
    // Text under every time tick.
    POINT end{};
    g->GetXAxisEnd(end);
    // The divisions are asked for with 1280, the screen width set for the suite, so that the tick
    // positions computed here agree with the drawn ones.
    const int q = charts::CAxis::TimeDivisions(end.x - 55, 1280);
    // Whole-number division can leave the last tick short of the axis end. With 600 pixels and 7
    // divisions the step is 85 and the last tick stands at 650, not 655.
    const int step = (end.x - 55) / q;
    for (int i = 0; i <= q; ++i) {
        const int x = 55 + i * step;
        int ink = 0;
        for (int dx = -20; dx < 20; ++dx)
            for (int dy = 7; dy < 20; ++dy) ink += PixelAt(*picture, x + dx, end.y + dy) != kGraphArea;
        // The box under each tick is 40 by 13 pixels, and any pixel not in the background colour
        // counts as ink. This shows that a label is there, not what it says.
        EXPECT_GT(ink, 10) << "tick " << i;
    }
    // A mouse move over a line shows its value.
    const POINT p = g->Series(0)->PixelOf(g->Series(0)->m_Filtered[3]);
    ::SendMessage(dialog->GetSafeHwnd(), WM_MOUSEMOVE, 0, At(p.x, p.y + 1));
    EXPECT_TRUE(dialog->TipActive());
    // The stored values are five minutes apart from 10:00 on, so index 3 is 10:15. The mouse was
    // one pixel below the line, which is still near enough.
    EXPECT_EQ(dialog->TipText().substr(0, 9), "10:15:00,") << dialog->TipText();

    // Zoomed to the middle: the pickers read the dragged times.
    const int a = 55 + step * 2, b = 55 + step * 6;
    // The drag runs from the second tick after the start to the sixth, 30 pixels above the time
    // axis.
    Drag({a, end.y - 30}, {b, end.y - 30});
    int ta = a, tb = b;
    picture = Picture("index_graph_zoomed.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(Picker(CIndexGraph::kStartPicker), dialog->From());
    EXPECT_EQ(Picker(CIndexGraph::kEndPicker), dialog->To());
    static_cast<void>(ta);
    static_cast<void>(tb);
    EXPECT_GT(dialog->From(), Day(9, 55, 0));
}

}  // namespace
