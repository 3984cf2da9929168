// The order status tests' bench: the inquiry bench's database and contracts
// (USDINR futures with four price decimals), a recording host sender, order
// and trade rows written as the order protocol stores them, a 1031 reply as
// the host sends it, and the order status window made in its MDI frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "inquiry/tests/InquiryFixture.h"
#include "orderbook/COSOrdersFO.h"
#include "orderbook/COrderStatusWin.h"
#include "printing/CPrintView.h"
#include "ui/CGridCtrl.h"

namespace ordstattest {

using inqtest::PumpPending;

constexpr double kOrder = 1100000000012345.0;
constexpr int32_t kPrice745 = 745000000;
constexpr int32_t kPrice750 = 750000000;

class RecordingSender : public IOsHostSender {
public:
    bool Post(const uint8_t* bytes, size_t length) override {
        sent.emplace_back(bytes, bytes + length);
        return accept;
    }
    std::vector<std::vector<uint8_t>> sent;
    bool accept = true;
};

// The order's current version (a sell of 500 at 75.0 unless changed).
inline ldb_order_info OrderRow(double number = kOrder) {
    ldb_order_info r{};
    r.status = 1;
    r.row_kind = 1;
    r.order_number = number;
    dbtest::Put(r.instrument_name, "FUTCUR");
    dbtest::Put(r.symbol, "USDINR");
    dbtest::Put(r.series, "XX");
    r.expiry_date = inqtest::ExpiryTime(inqtest::kExpiry);
    r.strike_price = -1;
    dbtest::Put(r.option_type, "XX");
    r.quantity = 500;
    r.quantity_remaining = 500;
    r.buy_sell = 2;
    r.signed_price = kPrice750;
    r.book_type = 1;
    r.market_type = 1;
    r.pro_client = 2;
    dbtest::Put(r.broker_id, "MEMB1");
    dbtest::Put(r.account_number, "MEMB1");
    r.open_close = 'O';
    r.cover_uncover = 'U';
    r.validity = '0';
    r.entry_time = r.activity_time = 1000;
    return r;
}

// One trade row of an order, as the trade confirmation stores it.
inline ldb_order_info TradeRow(double number, int32_t fill, int32_t quantity, int32_t price, int32_t time,
                               int16_t status = 11) {
    ldb_order_info r = OrderRow(number);
    r.status = status;
    r.row_kind = 2;
    r.fill_number = fill;
    r.fill_quantity = quantity;
    r.fill_price = price;
    r.fill_time = time;
    return r;
}

struct ReplyTrade {
    int32_t number, quantity, price;
    uint8_t key;  // every byte of the continuation key
    int32_t time;
};

// A 1031 for kOrder: a sell of 500 at 75.0 of token 5001 with the terms
// byte and the trades given; count is the trade count sent (-1: the trades'
// number), and the message ends after the trades.
inline std::vector<uint8_t> StatusReply(uint8_t terms, const std::vector<ReplyTrade>& trades, int count = -1) {
    std::vector<uint8_t> b(120 + 30 * trades.size(), 0);
    const int16_t code = TC_ORDER_STATUS_REPLY;
    std::memcpy(b.data() + 10, &code, 2);
    uint8_t* p = b.data();
    wire::PutBe16(p + 42, 1);
    wire::PutBe32(p + 44, static_cast<uint32_t>(inqtest::kFutToken));
    wire::PutBe32(p + 48, static_cast<uint32_t>(kPrice750));
    wire::PutBe32(p + 52, 0);
    wire::PutBe32(p + 56, 25);
    wire::PutBe32(p + 60, 7777);
    wire::PutBe32(p + 64, 300);
    p[68] = terms;
    uint64_t bits;
    std::memcpy(&bits, &kOrder, 8);
    wire::PutBe32(p + 70, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(p + 74, static_cast<uint32_t>(bits));
    p[78] = '2';
    p[79] = 'C';
    std::memcpy(p + 80, "ACC9      ", 10);
    wire::PutBe32(p + 90, 50);
    wire::PutBe32(p + 94, 500);
    wire::PutBe32(p + 98, 200);
    wire::PutBe16(p + 102, 1);
    std::memcpy(p + 104, "PART1       ", 12);
    wire::PutBe16(p + 118, static_cast<uint16_t>(count < 0 ? static_cast<int>(trades.size()) : count));
    for (size_t i = 0; i < trades.size(); ++i) {
        uint8_t* e = p + 120 + 30 * i;
        wire::PutBe32(e, static_cast<uint32_t>(trades[i].number));
        wire::PutBe32(e + 4, static_cast<uint32_t>(trades[i].quantity));
        wire::PutBe32(e + 8, static_cast<uint32_t>(trades[i].price));
        std::memset(e + 12, trades[i].key, 8);
        wire::PutBe32(e + 20, static_cast<uint32_t>(trades[i].time));
    }
    return b;
}

// An error 1031 with a text at the market's offset.
inline std::vector<uint8_t> StatusErrorReply(int market, const char* text) {
    std::vector<uint8_t> b(200, 0);
    const int16_t code = TC_ORDER_STATUS_REPLY, error = 16;
    std::memcpy(b.data() + 10, &code, 2);
    std::memcpy(b.data() + 12, &error, 2);
    std::memcpy(b.data() + (market == 0 ? 52 : 54), text, std::strlen(text));
    return b;
}

class OrderStatusBench : public inqtest::InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_UserType = 0;
        cd.m_UserTraderNumber = 3;
        std::memcpy(cd.m_MemberId, "MEMB1", 6);
    }
    void AddRow(const ldb_order_info& r) { ASSERT_EQ(db_.AddOrdTrdLDB(&r, 1), 0); }

    // The order status window in its frame, as the window factory makes it.
    void MakeWindow() {
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 190, 1024, 398);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(COrderStatusWin);
        info->kind = kKindOrderStatusWin;
        statusFrame = new CMDIChild;
        statusFrame->SetCreateInfo(info);
        ASSERT_TRUE(statusFrame->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main));
        win = dynamic_cast<COrderStatusWin*>(statusFrame->GetView());
        ASSERT_NE(win, nullptr);
        win->InitFrameDefaults();
        win->SetHostSender(&sender);
    }
    void TearDown() override {
        session.m_pPrintView = nullptr;
        COrderStatusWin::RememberedOrderNumber(0) = 0;
        COrderStatusWin::RememberedOrderNumber(1) = 0;
        InquiryTest::TearDown();
    }
    // Opens the window for an order number as the initiator does, then Enter.
    void Ask(double number, int16_t market = 1) {
        OT_INIT_INFO request{};
        request.requestKind = 13;
        request.orderNumber = number;
        request.market = market;
        ASSERT_EQ(session.GetUtility().PostPooledMessage(win, WM_VIEW_REQUEST, 0, &request, sizeof request), 1);
        PumpPending();
        win->OnDefaultAction();
        PumpPending();
    }
    bool Deliver(const std::vector<uint8_t>& r, WORD argument = 0x0001) {
        const bool ok = session.GetUtility().PostPooledMessage(win, WM_HOST_DATA, argument, r.data(), r.size()) == 1;
        PumpPending();
        return ok;
    }
    std::string Cell(UINT grid, int row, int col) const { return win->Grid(grid)->GetCellText(row, col); }

    RecordingSender sender;
    CPrintView* printView = nullptr;
    CMDIChild* statusFrame = nullptr;
    COrderStatusWin* win = nullptr;
};

}  // namespace ordstattest
