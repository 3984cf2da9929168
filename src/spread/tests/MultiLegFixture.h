// The multi-leg window's test bench: the order object's bench (database, CD
// session, the real host helper posting to a recording window) with a
// headless screen, a main frame and one multi-leg window in its MDI frame as
// the window factory makes it; spread contracts a month apart, a treasury-bill
// future of tick 0.025 and a client without PAN.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "OrderWindowFixture.h"
#include "marketwatch/CMarketWatch.h"
#include "spread/CMultiLegOrderWindow.h"

namespace mltest {

using namespace oetest;

constexpr const char* kFarExpiry = "30JAN2027";
constexpr int32_t kUsdInrFar = 5011;
constexpr int32_t kEurInrFar = 5012;
constexpr int32_t kBill = 5013;  // FUTIRT TB91, tick 0.025

// The shell's services with an option chain that can be open.
class ChainFonts : public owtest::Fonts {
public:
    int GetOptionChainSelectionFlag() override { return chain; }
    int chain = 0;
};

class MultiLegTest : public OrderEntryTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        OrderEntryTest::SetUp();
        AddContracts();
        session.ComputeScreenScale();
        ui::SetUiServices(&fonts);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        fonts.main = main->m_hWnd;
        COrderWindow::ObjectLink() = link.get();
        session.m_Switches[kSwitchWarningCheck] = 0;  // OrderConfirmation off: Enter sends
        g_ProPan = "ABCDE1234F";
        g_ClientDetail[1] = CLIENT_DETAIL{};
        g_ClientAcWarning[1] = 0;
        CMarketWatch::GetShared().offeredMultiLeg = 0;
        frame = Open();
        ASSERT_NE(frame, nullptr);
        window = dynamic_cast<CMultiLegOrderWindow*>(frame->GetView());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        PumpPending();
        COrderWindow::ObjectLink() = nullptr;
        ui::SetUiServices(nullptr);
        g_ProPan.clear();
        CMarketWatch::GetShared().offeredMultiLeg = 0;
        OrderEntryTest::TearDown();
    }

    void AddContracts() {
        ldb_security_info far = Contract(kUsdInrFar, "FUTCUR", "USDINR");
        far.expiry_date = ExpiryTime(kFarExpiry);
        ldb_security_info eurFar = Contract(kEurInrFar, "FUTCUR", "EURINR");
        eurFar.expiry_date = ExpiryTime(kFarExpiry);
        ldb_security_info bill = Contract(kBill, "FUTIRT", "TB91");
        bill.price_param_3 = 250000;
        bill.master_long_36_43[6] = 90 * kUnits;
        bill.master_long_36_43[7] = 99 * kUnits;
        for (const ldb_security_info& c : {far, eurFar, bill}) ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        for (const ldb_security_info& c : {Contract(kUsdInr, "FUTCUR", "USDINR"), far, eurFar, bill})
            session.GetUtility().AddContractToMaps(c);
    }

    CMDIChild* Open() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 355, 1024, 480);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CMultiLegOrderWindow);
        info->kind = kKindMultiLegOrderWindow;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "MultiLeg Order Window", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) return nullptr;
        return f;
    }

    // A multi-leg request as the market watch's spread row gives it.
    static OT_INIT_INFO Request(int16_t side, const char* symbol = "USDINR", const char* expiry = kExpiry,
                                const char* instrument = "FUTCUR") {
        OT_INIT_INFO r{};
        r.side = side;
        r.requestKind = 7;
        r.source = 7;
        r.market = 1;
        Put(r.bookType, "RL");
        Put(r.instrument, instrument);
        Put(r.symbol, symbol);
        Put(r.expiry, expiry);
        Put(r.quantity, "ORD QTY");
        Put(r.price, "000.0000000");
        r.proClient = 1;
        r.multiLegSide = 4;
        return r;
    }
    static OT_INIT_INFO SpreadRow(int16_t side) {
        OT_INIT_INFO r = Request(side);
        Put(r.instrument2, "FUTCUR");
        Put(r.symbol2, "USDINR");
        Put(r.expiry2, kFarExpiry);
        return r;
    }
    bool Post(const OT_INIT_INFO& r, WORD form = 0) {
        return session.GetUtility().PostPooledMessage(window, WM_VIEW_REQUEST, form, &r, sizeof r) == 1;
    }
    bool PostRecord(const SPREAD_ENTRY& r, WORD form) {
        return session.GetUtility().PostPooledMessage(window, WM_VIEW_REQUEST, form, &r, sizeof r) == 1;
    }
    void OpenOn(const OT_INIT_INFO& r) {
        ASSERT_TRUE(Post(r));
        ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowVisible(); }));
        PumpPending();
    }
    // The order type chosen in its list, as the arrow keys choose it.
    void ChooseType(const char* type) {
        auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(ML_ORDER_TYPE));
        ASSERT_NE(e, nullptr);
        e->SelectListItem(type, 0, TRUE);
        window->OnArrowKey(ML_ORDER_TYPE);
        PumpPending();
    }
    void Type(int control, const std::string& text) {
        window->GetCtrl(control)->SetFocus();
        if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(control))) e->SetSel(0, -1);
        for (char c : text) {
            UINT vk = static_cast<UINT>(c);
            if (c == '.') vk = VK_OEM_PERIOD;
            if (c == '-') vk = VK_OEM_MINUS;
            platform::display::InjectKeyPress(vk);
        }
        PumpPending();
    }
    void Key(UINT vk, int extended = -1) {
        platform::display::InjectKeyPress(vk, extended);
        PumpPending();
    }
    void KeypadEnter() { Key(VK_RETURN, 1); }
    // Validation from the quantity field, as Enter in it asks for it.
    void Validate(int from = FLD_QUANTITY) {
        window->GetCtrl(from)->SetFocus();
        KeypadEnter();
    }
    std::string Status() const { return window->LabelText(0) + " | " + window->LabelText(1); }
    std::string Message() const { return window->LabelText(2); }
    std::vector<std::vector<uint8_t>> Sent() { return Requests(); }
    void Save(const std::string& name) {
        frame->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    ChainFonts fonts;
    CMDIFrameWnd* main = nullptr;
    CMDIChild* frame = nullptr;
    CMultiLegOrderWindow* window = nullptr;
};

}  // namespace mltest
