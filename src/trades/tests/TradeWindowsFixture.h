// The trade windows' bench: the order entry bench (database, CD session, the
// real host helper posting to a recording window) with a headless screen, a
// main frame, and helpers that make a trade log or trade window in an MDI
// frame and build host messages at their byte offsets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/WndCreateInfo.h"
#include "orderentry/tests/OrderWindowFixture.h"
#include "platform/framework/Mdi.h"

namespace tradetest {

using namespace oetest;

// A host message of `length` bytes with the code in the header (machine order).
class Msg {
public:
    Msg(int16_t code, size_t length) : bytes(length, 0) { std::memcpy(&bytes[10], &code, 2); }
    Msg& Be32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * i));
        return *this;
    }
    Msg& Be16(size_t at, int16_t v) {
        bytes[at] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v);
        return *this;
    }
    Msg& Double(size_t at, double v) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        for (int i = 0; i < 8; ++i) bytes[at + i] = b[7 - i];
        return *this;
    }
    Msg& Text(size_t at, const std::string& t, size_t width) {
        std::memset(&bytes[at], ' ', width);
        std::memcpy(&bytes[at], t.data(), t.size());
        return *this;
    }
    std::vector<uint8_t> bytes;
};

class TradeWindowsTest : public owtest::OrderWindowTest {
protected:
    void SetUp() override {
        owtest::OrderWindowTest::SetUp();
        SetOrderEntryLink(link.get());
    }
    void TearDown() override {
        SetOrderEntryLink(nullptr);
        owtest::OrderWindowTest::TearDown();
    }

    // A frame with a view of the class given, as the window factory makes it.
    CMDIChild* OpenView(const CRuntimeClass* viewClass, int kind, const CRect& rect) {
        auto* info = new WND_CREATE_INFO{};
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = viewClass;
        info->kind = kind;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) return nullptr;
        return f;
    }

    // Posts a pooled message as the receiver tables do, and handles it.
    void Deliver(CWnd* w, UINT message, WORD argument, const std::vector<uint8_t>& data) {
        ASSERT_EQ(session.GetUtility().PostPooledMessage(w, message, argument, data.data(), data.size()), 1);
        PumpPending();
    }

    // One side of a stored trade of FUTCUR USDINR, 10 at 80.5 (by default).
    void AddTradeSide(int32_t number, int16_t side, const char* broker, const char* account,
                      const char* participant = "PART01", int16_t status = 11, const char* symbol = "USDINR",
                      int32_t quantity = 10, const char* instrument = "FUTCUR") {
        ldb_order_info r{};
        r.status = status;
        r.row_kind = 2;
        r.order_number = 1000.0 + number * 2 + side;
        Put(r.instrument_name, instrument);
        Put(r.symbol, symbol);
        Put(r.series, "XX");
        r.expiry_date = ExpiryTime(kExpiry);
        r.strike_price = -1;
        Put(r.option_type, "XX");
        Put(r.broker_id, broker);
        Put(r.counter_broker_id, "OTH02");
        r.buy_sell = side;
        r.pro_client = 1;
        Put(r.account_number, account);
        Put(r.participant_code, participant);
        Put(r.pan, std::string(account) == "ACC1" ? "ABCDE1234F" : "");
        r.market_type = 1;
        r.book_type = 1;
        r.open_close = 'O';
        r.cover_uncover = 'U';
        r.fill_number = number;
        r.fill_quantity = quantity;
        r.fill_price = 805000000;
        r.fill_time = DayTime(kToday) + 36000 + number;
        ASSERT_EQ(Add(1, REC_USR_ORDER, r), 0);
    }

    void SaveFrame(CMDIChild* f, const std::string& name) {
        f->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(f->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
};

}  // namespace tradetest
