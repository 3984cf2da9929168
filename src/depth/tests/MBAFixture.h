// The market by aggregate window's bench: the depth bench's database and
// screen, a kind-73 window made in its frame as the factory makes it, the
// derivatives link that records what is posted to the host, and the host's
// aggregate messages as the connection window delivers them.
#pragma once

#include "DepthFixture.h"

#include "common/CtrlNotify.h"
#include "common/OrderEntrySettings.h"
#include "depth/CMBAWnd.h"
#include "platform/framework/CWnd.h"
#include "runtime/PooledMessage.h"

namespace mbatest {

using namespace depthtest;

// The interactive connection window of market 1: what was posted to the host.
class HostLink : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            const CPooledMessage posted(wParam, lParam);
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::vector<uint8_t>> sent;
};

// An order window (kind 20) that records the keys the window hands it.
class MbaKeyedOrderWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MBA_KEY) {
            keys.push_back(static_cast<int>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> keys;
};

inline int16_t CodeOf(const std::vector<uint8_t>& m) {
    int16_t c;
    std::memcpy(&c, m.data() + 10, 2);
    return c;
}

// A standard aggregate step.
struct Step {
    int32_t buyCum, buyWap;
    double buyValue;
    int32_t buyImpact, buyPrice, sellCum, sellWap;
    double sellValue;
    int32_t sellImpact, sellPrice;
};

// A 1681 or 1683 reply (shift 0) or a 7215 or 7216 broadcast (shift 2).
inline std::vector<uint8_t> Standard(int16_t code, const std::vector<Step>& steps, int32_t mid, int32_t token = kFut,
                                     int16_t error = 0) {
    const size_t shift = code == TC_BCAST_MBA_MODE2 || code == TC_BCAST_MBA_MODE3 ? 2 : 0;
    std::vector<uint8_t> m(60 - shift + 48 * steps.size(), 0);
    PutHeader(m, code, error);
    wire::PutBe32(m.data() + 40, uint32_t(token));
    wire::PutBe16(m.data() + 46 - shift, uint16_t(steps.size()));
    wire::PutBe32(m.data() + 56 - shift, uint32_t(mid));
    for (size_t i = 0; i < steps.size(); ++i) {
        uint8_t* s = m.data() + 60 - shift + 48 * i;
        const Step& t = steps[i];
        wire::PutBe32(s, uint32_t(t.buyCum));
        wire::PutBe32(s + 4, uint32_t(t.buyWap));
        PutBeDouble(s + 8, t.buyValue);
        wire::PutBe32(s + 16, uint32_t(t.buyImpact));
        wire::PutBe32(s + 20, uint32_t(t.buyPrice));
        wire::PutBe32(s + 24, uint32_t(t.sellCum));
        wire::PutBe32(s + 28, uint32_t(t.sellWap));
        PutBeDouble(s + 32, t.sellValue);
        wire::PutBe32(s + 40, uint32_t(t.sellImpact));
        wire::PutBe32(s + 44, uint32_t(t.sellPrice));
    }
    return m;
}

inline std::vector<uint8_t> UserResult(int16_t code, int16_t side, int32_t cum, double value, int32_t wap,
                                       int32_t impact, int32_t price) {
    std::vector<uint8_t> m(72, 0);
    PutHeader(m, code);
    wire::PutBe32(m.data() + 40, uint32_t(kFut));
    wire::PutBe16(m.data() + 46, uint16_t(side));
    wire::PutBe32(m.data() + 48, uint32_t(cum));
    PutBeDouble(m.data() + 52, value);
    wire::PutBe32(m.data() + 60, uint32_t(wap));
    wire::PutBe32(m.data() + 64, uint32_t(impact));
    wire::PutBe32(m.data() + 68, uint32_t(price));
    return m;
}

// The worked book: bids 100 at 83.5 and 100 at 83.0, one offer of 50 at 83.6.
inline Book WorkedBook() {
    Book b;
    b.buy[0] = {100, 835000000, 2};
    b.buy[1] = {100, 830000000, 1};
    b.sell[0] = {50, 836000000, 1};
    return b;
}

class MBATest : public DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        ASSERT_TRUE(link.CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
        g_DefaultTradingUnit.store(25);
        mba = OpenMBA();
        ASSERT_NE(mba, nullptr);
    }
    void TearDown() override {
        if (mbaOrderFrame.m_hWnd) session.RemoveFromZOrder(&mbaOrderFrame);
        if (mbaOrder.m_hWnd) mbaOrder.DestroyWindow();
        if (mbaOrderFrame.m_hWnd) mbaOrderFrame.DestroyWindow();
        session.SetConnectionWindow(1, nullptr, 0);
        link.DestroyWindow();
        g_DefaultTradingUnit.store(0);
        session.ClearRegistryEntry(kKindMBAWnd, 0);
        DepthTest::TearDown();
    }
    CMBAWnd* OpenMBA() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 100, 1024, 355);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CMBAWnd);
        info->kind = kKindMBAWnd;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "Market By Aggregate", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main))
            return nullptr;
        auto* w = dynamic_cast<CMBAWnd*>(f->GetView());
        if (!w) return nullptr;
        session.SetRegistryEntry(kKindMBAWnd, 0, w, ::GetCurrentThreadId());
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        PumpPending();
        return w;
    }
    // The future's contract typed in, the view chosen; Enter's answer.
    int Ask(int view, const std::string& value = "", int side = 1) {
        mba->ChooseListItem(CMBAWnd::kViews, static_cast<UINT>(view));
        if (view >= 4) mba->ChooseListItem(CMBAWnd::kSide, static_cast<UINT>(side));
        mba->SetCtrlText(CMBAWnd::kInstrument, "FUTCUR");
        mba->SetCtrlText(CMBAWnd::kSymbol, "USDINR");
        mba->SetCtrlText(CMBAWnd::kExpiry, kExpiry);
        const int control = view == 4 ? CMBAWnd::kCumValue : view == 5 ? CMBAWnd::kCumQty : CMBAWnd::kWap;
        if (view >= 4) mba->SetCtrlText(control, value);
        const int r = mba->SendInquiry();
        PumpPending();
        return r;
    }
    int Take(const std::vector<uint8_t>& m) { return mba->TakeHostData(m.data(), m.size(), 1); }
    std::string Buy(int row, int col) const { return mba->BuyGrid()->GetCellText(row, col); }
    std::string Sell(int row, int col) const { return mba->SellGrid()->GetCellText(row, col); }
    int MbaEntry(CGridCtrl& grid, int row, int col) const {
        COLORREF t[4], b[4];
        for (int e = 0; e < 4; ++e) {
            grid.GetPaletteEntry(e, t[e], b[e]);
            grid.SetPaletteEntry(RGB(1, 1, BYTE(e)), RGB(2, 2, BYTE(e)), e);
        }
        const COLORREF c = grid.GetCellBackColour(row, col);
        for (int e = 0; e < 4; ++e) grid.SetPaletteEntry(t[e], b[e], e);
        for (int e = 0; e < 4; ++e)
            if (c == RGB(2, 2, BYTE(e))) return e;
        return -1;
    }
    void OpenMbaOrderWindow() {
        ASSERT_TRUE(mbaOrderFrame.CreateEx(0, "STATIC", "Order", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 30), main, 903));
        ASSERT_TRUE(mbaOrder.CreateEx(0, "STATIC", "Order", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &mbaOrderFrame, 902));
        session.UpdateZOrder(&mbaOrderFrame, 20);
        session.SetRegistryEntry(kKindOrderWindow, 0, &mbaOrder, ::GetCurrentThreadId());
    }

    HostLink link;
    CMBAWnd* mba = nullptr;
    CWnd mbaOrderFrame;
    MbaKeyedOrderWindow mbaOrder;
};

}  // namespace mbatest
