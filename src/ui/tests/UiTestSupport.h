// The ui tests' fixtures: the headless display with the controls, a fake of
// the session's services, a parent window that keeps every CTRL_NOTIFY it is
// told of, and keystrokes sent straight to a control.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CtrlNotify.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"
#include "platform/sys/OleDate.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/UiServices.h"

namespace uitest {

class FakeUiServices : public ui::CUiServices {
public:
    CFont* GetAppFont(int index) override {
        return index >= 0 && index < static_cast<int>(fonts.size()) ? fonts[static_cast<size_t>(index)] : nullptr;
    }
    CComboBox* GetSymbolList(bool from1001) override { return from1001 ? highSymbols : lowSymbols; }
    const std::vector<double>& GetExpiryDates() override { return expiryDates; }
    HWND GetMainWindow() override { return mainWindow; }
    std::vector<ui::InstrumentEntry> GetInstruments() override { return instruments; }
    int GetOptionChainSelectionFlag() override { return optionChainFlag; }
    bool GetOptionChainSelection(ui::SelectedContract& out) override {
        if (!optionChainOpen) return false;
        out = optionChain;
        return true;
    }
    bool GetMarketWatchSelection(ui::SelectedContract& out) override {
        if (!marketWatchSet) return false;
        out = marketWatch;
        return true;
    }
    char GetBookTypeLetter(int bookType) override { return static_cast<char>('A' + bookType); }
    int LookupInstrumentCode(const std::string& name) override {
        for (const auto& [n, code] : instrumentCodes)
            if (n == name) return code;
        return 0;
    }

    std::vector<CFont*> fonts;
    CComboBox* lowSymbols = nullptr;
    CComboBox* highSymbols = nullptr;
    std::vector<double> expiryDates;
    HWND mainWindow = nullptr;
    std::vector<ui::InstrumentEntry> instruments;  // in the database's order (by name)
    int optionChainFlag = 0;
    bool optionChainOpen = false;
    ui::SelectedContract optionChain;
    bool marketWatchSet = false;
    ui::SelectedContract marketWatch;
    std::vector<std::pair<std::string, int>> instrumentCodes;
};

inline double Ole(int y, int m, int d) {
    double v = 0;
    platform::OleDateFromParts(y, m, d, 0, 0, 0, v);
    return v;
}

// A window that keeps a copy of each CTRL_NOTIFY, as the view would read it.
class CNotifyParent : public CWnd {
public:
    struct Seen {
        UINT code;
        int value;
        int flag;
        UINT_PTR id;
        intptr_t x, y;
        bool sent;  // handled inside the control's call
    };
    std::vector<Seen> seen;
    std::function<void(const CTRL_NOTIFY&)> onNotify;
    int inCall = 0;  // set by tests around a direct call to see sent records

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
        if (n->hdr.code >= 0xFFFF0000u) return CWnd::OnNotify(wParam, lParam, result);  // control codes
        seen.push_back(Seen{n->hdr.code, n->value, n->flag, n->hdr.idFrom, n->x, n->y, inCall > 0});
        if (onNotify) onNotify(*n);
        return TRUE;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> c;
        for (const auto& s : seen) c.push_back(s.code);
        return c;
    }
};

using testsupport::PumpPending;

// A key press as the edit sees it: key-down, its character when it has one, key-up.
inline void Key(HWND h, UINT vk) { ::SendMessage(h, WM_KEYDOWN, vk, 1); }
inline void Char(HWND h, UINT ch) { ::SendMessage(h, WM_CHAR, ch, 1); }
inline UINT VkOf(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<UINT>(c);
    if (c == '.') return 0xBE;
    if (c == '-') return 0xBD;
    return 0;
}
// Each character typed: '\b' is Backspace (key-down and character), '\t' Tab,
// '\r' Enter; other characters a key-down (when they have a key) and the character.
inline void Type(HWND h, const std::string& s) {
    for (char c : s) {
        if (c == '\b') {
            Key(h, VK_BACK);
            Char(h, 8);
        } else if (c == '\t' || c == '\r') {
            Key(h, c == '\t' ? VK_TAB : VK_RETURN);
        } else {
            if (UINT vk = VkOf(c)) Key(h, vk);
            Char(h, static_cast<unsigned char>(c));
        }
    }
}

inline std::string TextOf(const CWnd& w) {
    std::string t;
    w.GetWindowText(t);
    return t;
}

// The display, the controls and a parent window for one test.
struct UiTest : ::testing::Test {
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    FakeUiServices services;
    CNotifyParent parent;
    void SetUp() override {
        ui::SetUiServices(&services);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                                    "View", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        services.mainWindow = parent.m_hWnd;
    }
    void TearDown() override {
        if (parent.m_hWnd) parent.DestroyWindow();
        PumpPending();
        ui::SetUiServices(nullptr);
    }
};

// Acts on a modal dialog while its loop runs: a timer (which fires inside
// modal loops too) offers the active window to act until act says it has
// acted. A modal dialog still open 3 seconds later is ended, so a failing
// test does not hang.
class CModalDriver : public CWnd {
public:
    std::function<bool(CWnd* active)> act;
    bool acted = false;
    bool Start() {
        if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0)) return false;
        SetTimer(1, 5);
        return true;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg != WM_TIMER || w != 1) return CWnd::WindowProc(msg, w, l);
        CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
        if (!acted) {
            if (act && act(active)) {
                acted = true;
                actedAt_ = ::GetTickCount64();
            }
        } else if (::GetTickCount64() - actedAt_ > 3000) {
            if (auto* d = dynamic_cast<CDialog*>(active); d && d->IsModal()) d->EndDialog(IDCANCEL);
        }
        return 0;
    }

private:
    ULONGLONG actedAt_ = 0;
};

// The folder of the golden pictures; VRAN_UPDATE_GOLDEN=1 rewrites them.
inline std::string GoldenPath(const std::string& name) { return std::string(VRAN_UI_GOLDEN_DIR) + "/" + name; }
using testsupport::OutputPath;

// The largest difference in a colour channel that a pixel may show against
// its golden picture: the shade antialiased text moves by between font builds.
// A pixel of another colour (a missing line, a moved control) is far more.
constexpr int kGoldenChannelTolerance = 40;

// How a picture compares with its golden one.
struct GoldenDifference {
    bool readable = false;  // the golden picture exists and has the same size
    long pixels = 0;        // pixels beyond the tolerance in some channel
    int firstX = -1, firstY = -1;
    int largest = 0;        // the largest channel difference of any pixel
};

inline GoldenDifference CompareWithGolden(platform::gfx::MemorySurface& actual, const std::string& goldenPath) {
    GoldenDifference d;
    cairo_surface_t* golden = cairo_image_surface_create_from_png(goldenPath.c_str());
    if (cairo_surface_status(golden) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(golden) == actual.Width() &&
        cairo_image_surface_get_height(golden) == actual.Height()) {
        d.readable = true;
        cairo_surface_flush(golden);
        const unsigned char* data = cairo_image_surface_get_data(golden);
        const int stride = cairo_image_surface_get_stride(golden);
        for (int y = 0; y < actual.Height(); ++y)
            for (int x = 0; x < actual.Width(); ++x) {
                const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                const COLORREF a = actual.Pixel(x, y);
                const int diff = std::max({std::abs(int((px >> 16) & 0xFF) - GetRValue(a)),
                                           std::abs(int((px >> 8) & 0xFF) - GetGValue(a)),
                                           std::abs(int(px & 0xFF) - GetBValue(a))});
                d.largest = std::max(d.largest, diff);
                if (diff <= kGoldenChannelTolerance) continue;
                if (d.pixels++ == 0) {
                    d.firstX = x;
                    d.firstY = y;
                }
            }
    }
    cairo_surface_destroy(golden);
    return d;
}

// Saves the picture in the output folder and compares it with the golden one
// pixel by pixel: every pixel within the tolerance (VRAN_UPDATE_GOLDEN=1
// writes the golden picture instead).
inline void ExpectGolden(platform::gfx::MemorySurface& picture, const std::string& name) {
    picture.SavePng(OutputPath(name));
    const char* update = std::getenv("VRAN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(picture.SavePng(GoldenPath(name)));
        return;
    }
    const GoldenDifference d = CompareWithGolden(picture, GoldenPath(name));
    ASSERT_TRUE(d.readable) << name << ": no golden picture of this size";
    EXPECT_EQ(d.pixels, 0) << name << ": " << d.pixels << " pixels beyond the tolerance, the first at (" << d.firstX << ", " << d.firstY
                           << "); largest channel difference " << d.largest << "; see the test output folder";
}

}  // namespace uitest
