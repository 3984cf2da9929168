// The order window's test bench: the order object's bench (database, CD
// session, real host helper posting to a recording window) with a headless
// 1024 x 768 screen, a main frame, the application fonts 8 and 16, and one
// order window made in its MDI frame as the window factory makes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "OrderEntryFixture.h"
#include "app/CAppCommands.h"
#include "common/OrderEntrySettings.h"
#include "common/WndCreateInfo.h"
#include "orderentry/COrderWindow.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Mdi.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace owtest {

using namespace oetest;

// What the window reads of the shell: the application fonts.
class Fonts : public ui::CUiServices {
public:
    Fonts() {
        small.CreatePointFont(80, "Tahoma");
        large.CreatePointFont(100, "Tahoma");
    }
    CFont* GetAppFont(int index) override { return index == 16 ? &large : &small; }
    CComboBox* GetSymbolList(bool currency) override { return symbols[currency ? 1 : 0]; }
    const std::vector<double>& GetExpiryDates() override { return dates; }
    HWND GetMainWindow() override { return main; }
    int GetOptionChainSelectionFlag() override { return 0; }
    bool GetOptionChainSelection(ui::SelectedContract&) override { return false; }
    bool GetMarketWatchSelection(ui::SelectedContract&) override { return false; }
    char GetBookTypeLetter(int) override { return 'N'; }
    int LookupInstrumentCode(const std::string&) override { return 0; }

    CFont small, large;
    CComboBox* symbols[2] = {nullptr, nullptr};  // the capital market's, the currency segment's
    std::vector<double> dates;
    HWND main = nullptr;
};

class OrderWindowTest : public OrderEntryTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        OrderEntryTest::SetUp();
        session.ComputeScreenScale();
        ui::SetUiServices(&fonts);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        fonts.main = main->m_hWnd;
        COrderWindow::ObjectLink() = link.get();
        COrderWindow::UserRight() = [this](int) { return right; };
        session.m_Switches[kSwitchWarningCheck] = 1;
        session.m_Switches[kSwitchLimitPriceFocus] = 0;
        g_ProPan = "ABCDE1234F";
        g_FixedQtyMode = 0;
        g_ClientDetail[1] = CLIENT_DETAIL{};
        g_ClientAcWarning[1] = 0;
        frame = Open();
        ASSERT_NE(frame, nullptr);
        window = dynamic_cast<COrderWindow*>(frame->GetView());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        PumpPending();
        platform::display::SetScreenSize(1024, 768);
        COrderWindow::ObjectLink() = nullptr;
        COrderWindow::UserRight() = [](int kind) { return CUtility::HasUserRight(kind); };
        ui::SetUiServices(nullptr);
        g_ProPan.clear();
        OrderEntryTest::TearDown();
    }

    CMDIChild* Open(int width = 1024) {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 416, width, 512);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(COrderWindow);
        info->kind = 20;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "Order Window", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) return nullptr;
        return f;
    }

    // The terminal again on a screen of another width: a main frame as wide
    // as the screen and the order window's frame as wide as that.
    void ReopenOnAScreen(int width, int height) {
        main->DestroyWindow();
        PumpPending();
        platform::display::SetScreenSize(width, height);
        session.ComputeScreenScale();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height)));
        session.SetMainFrame(main);
        fonts.main = main->m_hWnd;
        frame = Open(width);
        ASSERT_NE(frame, nullptr);
        window = dynamic_cast<COrderWindow*>(frame->GetView());
        ASSERT_NE(window, nullptr);
    }

    // A request of the initiator's kind, posted as the initiator posts it.
    static OT_INIT_INFO Request(int16_t side, const char* symbol = "USDINR", const char* quantity = "ORD QTY") {
        OT_INIT_INFO r{};
        r.side = side;
        r.requestKind = 5;
        r.source = 8;
        r.market = 1;
        Put(r.bookType, "RL");
        Put(r.instrument, "FUTCUR");
        Put(r.symbol, symbol);
        Put(r.expiry, kExpiry);
        Put(r.quantity, quantity);
        Put(r.price, "000");
        r.proClient = 1;
        return r;
    }
    bool Post(const OT_INIT_INFO& r, WORD kind = 0) {
        return session.GetUtility().PostPooledMessage(window, WM_VIEW_REQUEST, kind, &r, sizeof r) == 1;
    }
    // The capital market's instruments besides the currency segment's.
    void AddCapitalInstruments() {
        for (const auto& [name, code] : {std::pair{"EQUITY", 1}, std::pair{"UNDIRD", 2}}) {
            ldb_instrument_info r{};
            Put(r.instrument_name, name);
            r.instrument_id = static_cast<int16_t>(code);
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
        }
    }
    // Opens the row on a request and waits until the frame shows it.
    void OpenOn(const OT_INIT_INFO& r) {
        ASSERT_TRUE(Post(r));
        ASSERT_TRUE(PumpUntil([&] { return window->GetRequest() != nullptr && frame->IsWindowVisible(); }));
        PumpPending();
    }
    // Types a text into a field, replacing its text, as the dealer does.
    void Type(int field, const std::string& text) {
        window->GetCtrl(field)->SetFocus();
        if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(field))) e->SetSel(0, -1);
        for (char c : text) {
            UINT vk = static_cast<UINT>(c);
            if (c == '.') vk = VK_OEM_PERIOD;
            platform::display::InjectKeyPress(vk);
        }
        PumpPending();
    }
    void Key(UINT vk, int extended = -1) {
        platform::display::InjectKeyPress(vk, extended);
        PumpPending();
    }
    void KeypadEnter() { Key(VK_RETURN, 1); }
    void RightCtrl() { Key(VK_CONTROL, 1); }
    std::string Status() const { return window->LabelText(0) + " | " + window->LabelText(1); }
    int FocusedField() const {
        CWnd* f = CWnd::GetFocus();
        for (int n = 0; n < FLD_COUNT; ++n)
            if (f && window->GetCtrl(n) == f) return n;
        return -1;
    }
    void Save(const std::string& name) {
        frame->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    Fonts fonts;
    CMDIFrameWnd* main = nullptr;
    CMDIChild* frame = nullptr;
    COrderWindow* window = nullptr;
    int right = 1;
};

}  // namespace owtest
