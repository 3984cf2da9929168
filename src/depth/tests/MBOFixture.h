// The market by order window's test bench: the depth bench's database,
// session and screen, with one market by order window made in its frame as
// the factory makes it and registered as the first of kind 12, and its book
// messages built as the host sends them (header in the PC's order, the body
// big-endian).
#pragma once

#include "DepthFixture.h"
#include "common/CMBOCM.h"
#include "depth/CMBO.h"

namespace mbotest {

using namespace depthtest;

// One order: trader, quantity, price, terms bits (0x40 all or none, 0x80 minimum fill), minimum fill.
struct Order {
    int32_t trader = 0, qty = 0, price = 0;
    uint8_t terms = 0;
    int32_t minFill = 0;
};

// The market data at 58 differs by form: a 1011 carries the percentage
// change in hundredths, a derivatives 7200 the reference price it comes from.
struct OrderBook {
    int32_t token = kFut;
    int16_t book = 1, auction = 0;
    int32_t traded = 0, last = 0, percent = 0, reference = 0, average = 0, high = 0, low = 0;
    char indicator = '+';
    int16_t auctionStatus = 0, initiatorSide = 1;
    int32_t initiatorPrice = 0, initiatorQty = 0, auctionPrice = 0, auctionQty = 0;
    Order buy[5], sell[5];
    double totalBuy = 0, totalSell = 0;
};

inline void PutOrders(uint8_t* m, const OrderBook& b, int32_t at58) {
    wire::PutBe32(m + 40, uint32_t(b.token));
    wire::PutBe16(m + 44, uint16_t(b.book));
    wire::PutBe32(m + 48, uint32_t(b.traded));
    wire::PutBe32(m + 52, uint32_t(b.last));
    m[56] = uint8_t(b.indicator);
    wire::PutBe32(m + 58, uint32_t(at58));
    wire::PutBe32(m + 70, uint32_t(b.average));
    wire::PutBe16(m + 74, uint16_t(b.auction));
    wire::PutBe16(m + 76, uint16_t(b.auctionStatus));
    wire::PutBe16(m + 78, uint16_t(b.initiatorSide));
    wire::PutBe32(m + 80, uint32_t(b.initiatorPrice));
    wire::PutBe32(m + 84, uint32_t(b.initiatorQty));
    wire::PutBe32(m + 88, uint32_t(b.auctionPrice));
    wire::PutBe32(m + 92, uint32_t(b.auctionQty));
    for (int k = 0; k < 10; ++k) {
        const Order& o = k < 5 ? b.buy[k] : b.sell[k - 5];
        uint8_t* e = m + 96 + 18 * static_cast<size_t>(k);
        wire::PutBe32(e, uint32_t(o.trader));
        wire::PutBe32(e + 4, uint32_t(o.qty));
        wire::PutBe32(e + 8, uint32_t(o.price));
        e[12] = o.terms;
        wire::PutBe32(e + 14, uint32_t(o.minFill));
    }
}

// A 7200 book broadcast (410 bytes): the one picture both depth windows
// read, the orders here and the price levels (the market by price window's)
// as given.
inline std::vector<uint8_t> Mbo7200(const OrderBook& b, Book levels = {}) {
    levels.token = b.token;
    levels.book = b.book;
    levels.traded = b.traded;
    levels.last = b.last;
    levels.reference = b.reference;
    levels.average = b.average;
    levels.high = b.high;
    levels.low = b.low;
    levels.indicator = b.indicator;
    levels.totalBuy = b.totalBuy;
    levels.totalSell = b.totalSell;
    std::vector<uint8_t> m = Bcast7200(levels);
    PutOrders(m.data(), b, b.reference);
    return m;
}

// A 1011 book reply (302 bytes) in the host's order.
inline std::vector<uint8_t> Mbo1011(const OrderBook& b, int16_t error = 0) {
    std::vector<uint8_t> m(302, 0);
    PutHeader(m, TC_MBO_INQUIRY_REPLY, error);
    PutOrders(m.data(), b, b.percent);
    PutBeDouble(m.data() + 276, b.totalBuy);
    PutBeDouble(m.data() + 284, b.totalSell);
    wire::PutBe32(m.data() + 294, uint32_t(b.high));
    wire::PutBe32(m.data() + 298, uint32_t(b.low));
    return m;
}

// Three buy orders and two sell orders of the future around 83.5.
inline OrderBook FutOrders() {
    OrderBook b;
    b.traded = 1500;
    b.last = 835500000;
    b.percent = 1234;
    b.reference = 743724000;  // 74.3724: the same 12.34 % from the last price
    b.average = 835200000;
    b.high = 836500000;
    b.low = 834000000;
    b.buy[0] = {1, 500, 835000000, 0, 0};
    b.buy[1] = {22, 300, 834750000, 0x40, 0};
    b.buy[2] = {33, 200, 834500000, 0xC0, 50};
    b.sell[0] = {44, 400, 836000000, 0x80, 100};
    b.sell[1] = {55, 900, 836250000, 0, 0};
    b.totalBuy = 1000;
    b.totalSell = 1300;
    return b;
}

class MarketByOrderTest : public DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        mbo = OpenMBO();
        ASSERT_NE(mbo, nullptr);
    }
    void TearDown() override {
        session.ClearRegistryEntry(kKindMBO, 0);
        DepthTest::TearDown();
    }
    CMBO* OpenMBO() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 100, 1024, 308);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CMBO);
        info->kind = kKindMBO;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "Market By Order", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main)) return nullptr;
        auto* w = dynamic_cast<CMBO*>(f->GetView());
        if (!w) return nullptr;
        session.SetRegistryEntry(kKindMBO, 0, w, ::GetCurrentThreadId());
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        PumpPending();
        return w;
    }
    void BindMbo(int16_t book = 1, int16_t auction = 0, int32_t flag = 1, int32_t token = kFut) {
        mbo->SetToken(token);
        mbo->SetBookType(book);
        mbo->SetAuctionNumber(auction);
        INQ_CRITERIA_LEG c = Contract(token);
        mbo->SetSelection(token, c, flag);
        mbo->SetPricePrecision(4);
    }
    int TakeMbo(std::vector<uint8_t> m, int market = 1) { return mbo->TakeHostData(m.data(), m.size(), market); }
    std::string MCell(CMBO::Grid g, int row, int col) const { return mbo->GetGrid(g)->GetCellText(row, col); }
    int MEntry(CMBO::Grid g, int row, int col) const {
        CGridCtrl& grid = *mbo->GetGrid(g);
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
    CMBO* mbo = nullptr;
};

}  // namespace mbotest
