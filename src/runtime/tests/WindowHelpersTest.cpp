// The utility's window look-ups over the registry and the z-order list, its
// notifications, geometry, the printed lines of a list control and window
// opacity on the headless display.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlTypes.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Display.h"
#include "platform/framework/CWnd.h"
#include "platform/gfx/DrawTarget.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/MessageBox.h"
#include "localdb/records/CommonRecords.h"
#include "runtime/CUtility.h"
#include "runtime/tests/FakeSessionLink.h"

namespace {

// A visible top-level frame with one child view.
struct FrameWithView {
    CWnd frame, view;
    explicit FrameWithView(bool visible = true) {
        frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPED | (visible ? WS_VISIBLE : 0), 0, 0, 80, 60,
                       nullptr, nullptr);
        view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30, frame.GetSafeHwnd(),
                      nullptr);
    }
    ~FrameWithView() {
        view.DestroyWindow();
        frame.DestroyWindow();
    }
};

class WindowHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { platform::MessageBoxService::Instance().Clear(); }
    FrameWithView& Add(int kind, bool visible = true) {
        frames_.push_back(std::make_unique<FrameWithView>(visible));
        session_.RegisterWindow(kind, &frames_.back()->view, GetCurrentThreadId(), 1);
        return *frames_.back();
    }
    FakeSessionLink session_;
    std::vector<std::unique_ptr<FrameWithView>> frames_;
};

TEST_F(WindowHelpersTest, ActiveWindowOfAKindByZOrderOrRegistry) {
    // No z-order: the kind's first entry is never taken.
    CWnd single;
    single.CreateEx(0, AfxRegisterWndClass(0), "mw", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
    session_.RegisterWindow(kKindMarketWatch, &single, GetCurrentThreadId(), 1);
    EXPECT_EQ(CUtility::GetActiveWindowOfKind(kKindMarketWatch), nullptr);
    FrameWithView& second = Add(kKindMarketWatch);
    EXPECT_EQ(CUtility::GetActiveWindowOfKind(kKindMarketWatch), &second.view);

    FrameWithView& order = Add(kKindOrderWindow);
    session_.zOrder = {&order.frame, &second.frame};
    EXPECT_EQ(CUtility::GetActiveWindowOfKind(kKindMarketWatch), &second.view);
    EXPECT_EQ(CUtility::GetActiveWindowOfKind(kKindOrderWindow), &order.view);
    EXPECT_EQ(CUtility::GetActiveWindowOfKind(kKindMBO), nullptr);
    EXPECT_EQ(CUtility::FindWindowIndex(kKindMarketWatch, &second.view), 1);
    EXPECT_EQ(CUtility::FindWindowIndex(kKindMarketWatch), 0);
    EXPECT_EQ(CUtility::FindWindowIndex(kKindMBO), -1);
    single.DestroyWindow();
}

TEST_F(WindowHelpersTest, DepthSourcePassesOrderWindowsAndStopsAtOthers) {
    FrameWithView& order = Add(kKindOrderWindow);
    FrameWithView& depth = Add(kKindMBO);
    FrameWithView& message = Add(kKindMessageWindow);
    session_.zOrder = {&order.frame, &depth.frame};
    EXPECT_EQ(CUtility::GetTopDepthWindow(), &depth.view);
    session_.zOrder = {&message.frame, &depth.frame};
    EXPECT_EQ(CUtility::GetTopDepthWindow(), nullptr);
    session_.zOrder = {};
    EXPECT_EQ(CUtility::GetTopDepthWindow(), nullptr);
}

TEST_F(WindowHelpersTest, NotificationsCarryOnlyCodeAndValue) {
    struct Receiver : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_NOTIFY) {
                got = *reinterpret_cast<const CTRL_NOTIFY*>(lParam);
                gotWParam = wParam;
                return 7;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
        CTRL_NOTIFY got{};
        WPARAM gotWParam = 99;
    } receiver;
    receiver.CreateEx(0, AfxRegisterWndClass(0), "r", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    EXPECT_EQ(CUtility::SendKeyNotify(receiver.GetSafeHwnd(), 0x1c0001), 7);
    EXPECT_EQ(receiver.got.hdr.code, 27u);
    EXPECT_EQ(receiver.got.value, 0x1c0001);
    EXPECT_EQ(receiver.got.hdr.hwndFrom, nullptr);
    EXPECT_EQ(receiver.got.flag, 0);
    EXPECT_EQ(receiver.got.x, 0);
    EXPECT_EQ(receiver.gotWParam, 0u);
    CUtility::SendNotify(receiver.GetSafeHwnd(), 513, 5);
    EXPECT_EQ(receiver.got.hdr.code, 513u);
    receiver.DestroyWindow();
}

TEST_F(WindowHelpersTest, RectanglesParsedScaledAndPlaced) {
    RECT r{};
    EXPECT_EQ(CUtility::ParseRect("10,20,110,70,", r), 1);  // each field ends in a comma
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 70);
    EXPECT_EQ(CUtility::ParseRect("10,20,10,70,", r), 0);
    EXPECT_EQ(CUtility::ParseRect("10,20,110,70", r), 0);  // no last field

    session_.screenX = 2.0f;
    session_.screenY = 1.5f;
    r = RECT{10, 20, 110, 70};
    EXPECT_EQ(CUtility::ScaleRect(r, 0, 1000), 1);
    EXPECT_EQ(r.right, 220);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.bottom - r.top, 50);  // the height stays
    r = RECT{10, 20, 110, 70};
    CUtility::ScaleRect(r, -1, 2);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 140);
    RECT empty{5, 5, 5, 9};
    EXPECT_EQ(CUtility::ScaleRect(empty, 2, 2), 0);

    FrameWithView& watch = Add(kKindMarketWatch);
    ::MoveWindow(watch.view.GetSafeHwnd(), 0, 40, 40, 30, FALSE);
    RECT watchRect{};
    ::GetWindowRect(watch.view.GetSafeHwnd(), &watchRect);
    r = RECT{0, 0, 100, 25};
    CUtility::PlaceAboveWindowOfKind(kKindMarketWatch, r);
    EXPECT_EQ(r.bottom, watchRect.top);
    EXPECT_EQ(r.bottom - r.top, 25);
}

TEST_F(WindowHelpersTest, DatePromptAndMessagesOfAnyLength) {
    platform::controls::RegisterControls();
    platform::controls::RegisterCommonControlClasses();
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr);
    HWND edit = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD, 0, 0, 50, 20, parent.GetSafeHwnd(), nullptr, nullptr,
                                 nullptr);
    EXPECT_EQ(CUtility::SetDatePrompt(edit), 0);
    char text[32] = {};
    ::GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "DDMMMYYYY");
    EXPECT_EQ(CUtility::SetDatePrompt(parent.GetSafeHwnd()), -1);

    const std::string suffix(300, 'z');
    CUtility::ShowMessage(nullptr, 61647, MB_OK, 5, suffix.c_str());
    const auto log = platform::MessageBoxService::Instance().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "VRAN-FXD");
    EXPECT_EQ(log[0].text, "DDMMMYYYY" + suffix);  // not cut at 140 bytes
    parent.DestroyWindow();
}

// A report-view list: columns (header text, format) and rows of texts.
class PrintListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::controls::RegisterControls();
    platform::controls::RegisterCommonControlClasses();
        parent_.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr);
        list_ = ::CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | LVS_REPORT, 0, 0, 280, 180, parent_.GetSafeHwnd(),
                                 nullptr, nullptr, nullptr);
        AddColumn(0, "Sym", LVCFMT_LEFT);
        AddColumn(1, "Qty", LVCFMT_RIGHT);
        AddColumn(2, "Side", LVCFMT_LEFT);
        AddRow(0, {"USDINR", "5", "B"});
        AddRow(1, {"EUR", "120", "Sell"});
    }
    void TearDown() override { parent_.DestroyWindow(); }
    void AddColumn(int i, const char* title, int format) {
        LVCOLUMN c{};
        c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        c.fmt = format;
        c.cx = 60;
        c.pszText = const_cast<char*>(title);
        ::SendMessage(list_, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    void AddRow(int row, const std::vector<const char*>& texts) {
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(texts[0]);
        ::SendMessage(list_, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        for (size_t s = 1; s < texts.size(); ++s) {
            LVITEM sub{};
            sub.iSubItem = static_cast<int>(s);
            sub.pszText = const_cast<char*>(texts[s]);
            ::SendMessage(list_, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
        }
    }
    CWnd parent_;
    HWND list_ = nullptr;
    FakeSessionLink session_;
};

TEST_F(PrintListTest, HeaderWidthsAlignmentAndRanges) {
    std::vector<std::string> lines{"kept"};
    // Column formats read: Qty is right-aligned, the others left.
    EXPECT_EQ(CUtility::PrintListCtrl(list_, lines, 0, 0, 5, 9, 1, 1, "|", 1), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{" Sym  |Qty|Side", "USDINR|  5|B   ", "EUR   |120|Sell"}));
    // Without the formats every column is centred.
    EXPECT_EQ(CUtility::PrintListCtrl(list_, lines, 0, 1, 1, 1, 1, 1, ",", 0), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Qty", " 5 ", "120"}));
    // No header: only the printed columns are measured; not cleared: appended.
    lines = {"kept"};
    EXPECT_EQ(CUtility::PrintListCtrl(list_, lines, 1, 1, 2, 2, 0, 0, " ", 1), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "120 Sell"}));
    EXPECT_EQ(CUtility::PrintListCtrl(list_, lines, -1, 0, 1, 1, 0, 1, " ", 1), 0);
    EXPECT_EQ(CUtility::PrintListCtrl(list_, lines, 0, -1, 1, 1, 0, 1, " ", 1), 0);
    EXPECT_EQ(CUtility::GetListColumnWidth(list_, 0), 6);
}

TEST_F(PrintListTest, ItemRecordsFreedRowsWithoutDataPassedOver) {
    struct Record {
        unsigned char bytes[12];
    };
    ::SetWindowLongPtr(list_, GWLP_ID, 4711);
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = 0;
    item.lParam = reinterpret_cast<LPARAM>(new Record{});
    ::SendMessage(list_, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    // Row 1 has no data: it is passed over (a sanitizer run would catch a bad free).
    CUtility::DeleteListItemData(4711, parent_.GetSafeHwnd());
    for (int row = 0; row < 2; ++row) {
        LVITEM read{};
        read.mask = LVIF_PARAM;
        read.iItem = row;
        ::SendMessage(list_, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read));
        EXPECT_EQ(read.lParam, 0) << row;
    }
    CUtility::DeleteListItemData(4712, parent_.GetSafeHwnd());  // no such control: nothing
}

TEST_F(PrintListTest, MappedExpiryOrTheDatePrompt) {
    FakeSessionLink session;
    const HWND source = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD, 0, 0, 50, 20, parent_.GetSafeHwnd(), nullptr,
                                         nullptr, nullptr);
    const HWND target = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD, 0, 0, 50, 20, parent_.GetSafeHwnd(), nullptr,
                                         nullptr, nullptr);
    ldb_security_info contract{};
    contract.token = 1001;
    std::memcpy(contract.symbol, "USDINR", 6);
    std::memcpy(contract.instrument_name, "FUTCUR", 6);
    contract.expiry_date = CUtility::ExpiryTextToExchTime("26DEC2026");
    contract.strike_price = -1;
    CUtility u;
    u.AddContractToMaps(contract);
    ::SetWindowText(source, "USDINR");
    EXPECT_EQ(u.FillFromMappedText(source, target), 0);
    char text[32] = {};
    ::GetWindowText(target, text, sizeof text);
    EXPECT_STREQ(text, "26DEC2026");
    ::SetWindowText(source, "EURINR");
    EXPECT_EQ(u.FillFromMappedText(source, target), -1);
    ::GetWindowText(target, text, sizeof text);
    EXPECT_STREQ(text, "DDMMMYYYY");
    EXPECT_EQ(u.FillFromMappedText(parent_.GetSafeHwnd(), target), -1);  // not an edit
}

TEST(WindowOpacity, OnlyTheLowByteCountsAndTheScreenBlends) {
    ASSERT_TRUE(platform::display::Start("headless"));
    FakeSessionLink session;
    struct Red : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_ERASEBKGND) {
                RECT r{};
                ::GetClientRect(m_hWnd, &r);
                HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
                ::FillRect(reinterpret_cast<HDC>(wParam), &r, red);
                ::DeleteObject(red);
                return 1;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } window;
    window.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 100, 120, 80, nullptr, nullptr);
    const HWND hwnd = window.GetSafeHwnd();
    BYTE alpha = 1;
    DWORD flags = 0;
    CUtility::SetWindowOpacity(hwnd, 256);
    ASSERT_TRUE(::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(flags, LWA_ALPHA);
    EXPECT_NE(::GetWindowLong(hwnd, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_LAYERED), 0);
    CUtility::SetWindowOpacity(hwnd, 255);
    ::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags);
    EXPECT_EQ(alpha, 255);

    CUtility::SetWindowOpacity(hwnd, 128);
    ::UpdateWindow(hwnd);
    const std::string png = (std::filesystem::temp_directory_path() / "s1c_opacity.png").string();
    auto composed = platform::display::ComposeScreen();
    ASSERT_TRUE(composed);
    ASSERT_TRUE(composed->SavePng(png));
    platform::gfx::MemorySurface& screen = *composed;
    const COLORREF desktop = ::GetSysColor(COLOR_DESKTOP);
    const COLORREF blended = screen.Pixel(160, 140);
    // Half of the red over the desktop.
    EXPECT_NEAR(GetRValue(blended), (255 + GetRValue(desktop)) / 2, 3);
    EXPECT_NEAR(GetGValue(blended), GetGValue(desktop) / 2, 3);
    EXPECT_EQ(screen.Pixel(10, 10), desktop);

    // A child window cannot be layered: the utility says so and leaves it.
    CWnd child;
    child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 10, 10, hwnd, nullptr);
    platform::MessageBoxService::Instance().Clear();
    CUtility::SetWindowOpacity(child.GetSafeHwnd(), 100);
    ASSERT_EQ(platform::MessageBoxService::Instance().Texts().size(), 1u);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts()[0], "Layering is not supported in this version of Windows");
    EXPECT_EQ(::GetWindowLong(child.GetSafeHwnd(), GWL_EXSTYLE) & static_cast<LONG>(WS_EX_LAYERED), 0);
    child.DestroyWindow();
    window.DestroyWindow();
    platform::display::Stop();
}

}  // namespace
