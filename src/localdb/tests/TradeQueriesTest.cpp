// Fill lists, both sides of a fill, and the previous-trades pager's hooks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <tuple>

#include "localdb/tests/OrderTestDb.h"

using namespace ordertest;

namespace {

class TradeQueriesTest : public OrderDbTest {
protected:
    ldb_order_info AddFill(double order, int16_t side, int32_t fillNumber, int16_t status, const char* broker = "MEMB1") {
        ldb_order_info f = Order(order, side, 100, 10, 4);
        f.row_kind = 2;
        f.status = status;
        f.fill_number = fillNumber;
        f.fill_time = fillNumber;
        f.fill_quantity = 10;
        Put(f.broker_id, broker);
        EXPECT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
        return f;
    }
};

TEST_F(TradeQueriesTest, FillListsLeaveOutWhatTheyShould) {
    ldb_order_info version = Order(1, 1, 100, 10);
    ASSERT_EQ(db_.AddOrdTrdLDB(&version, 1), 0);
    AddFill(1, 1, 1, 11);
    AddFill(1, 1, 2, 12);
    AddFill(1, 1, 3, 13);
    AddFill(1, 1, 4, 15);
    AddFill(1, 1, 5, 17);
    AddFill(1, 1, 6, 11, "OTHER");

    std::vector<ldb_order_info> latest;
    const ORDER_KIND_STATUS_FILL_KEY from{2, 0, 0};
    EXPECT_EQ(db_.GetAllLatestTrdes(&from, latest, 1), 0);
    std::vector<int32_t> numbers;
    for (const auto& r : latest) numbers.push_back(r.fill_number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 6, 2, 5}));  // key order: status, then fill number

    std::vector<ldb_order_info> mine;
    db_.GetDisplayRecordsForPrvTrdVList(mine);
    numbers.clear();
    for (const auto& r : mine) numbers.push_back(r.fill_number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 4, 5}));  // no cancelled fill, no other broker

    std::vector<ldb_order_info> rows;
    ORDER_INDEX_G_KEY nothing{};
    EXPECT_EQ(db_.GetMultipleOrdInfo(&nothing, rows, 1), 8);
    EXPECT_TRUE(rows.empty());

    const ORDER_FILL_KEY fk{1, 2, {}, 0};
    EXPECT_EQ(db_.GetTradesFromFillNo(&fk, rows, 1), 1);
    EXPECT_TRUE(rows.empty());
}

TEST_F(TradeQueriesTest, BothSidesOfOneFill) {
    ldb_order_info buy = AddFill(10, 1, 50, 11);
    Put(buy.buy_participant_code, "PB");
    ldb_order_info sell = AddFill(11, 2, 50, 11);
    Put(sell.sell_participant_code, "PS");
    // Give each side its own participant code.
    for (auto* r : {&buy, &sell}) {
        ORDER_INDEX_B_KEY key{};
        key.order_number = r->order_number;
        key.row_kind = 2;
        key.fill_time = r->fill_time;
        key.fill_number = r->fill_number;
        ASSERT_EQ(db_.RewriteOrdTrdLDBByOrderNo(&key, r, 1), 0);
    }
    ldb_order_info one{}, two{};
    int16_t flag = 0;
    EXPECT_EQ(db_.ReadTrdIdxFillNo(1, 50, &one, &two, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_NE(one.buy_sell, two.buy_sell);

    ldb_order_info out{};
    EXPECT_EQ(db_.UpdateTrdIdxFillNoLastTrdStatus(50, &flag, &out, 1), 0);
    EXPECT_EQ(flag, 3);
    for (const auto& r : All<ldb_order_info>(1, REC_USR_ORDER)) {
        EXPECT_STREQ(r.buy_participant_code, "PB") << r.order_number;
        EXPECT_STREQ(r.sell_participant_code, "PS") << r.order_number;
    }

    AddFill(12, 1, 60, 11);
    EXPECT_EQ(db_.CopyTrdParticipantsByFillNo(60, &flag, &out, 1), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(db_.UpdateTrdIdxFillNoLastTrdStatus(61, &flag, &out, 1), 1);
}

// With fills 40 and 50 stored, fill 45 is no fill: nothing is read or
// rewritten, and the answers say so.
TEST_F(TradeQueriesTest, ANumberBetweenTwoFillsFindsNoFill) {
    for (auto [order, side, fill] : {std::tuple{20, 1, 40}, {21, 2, 40}, {22, 1, 50}, {23, 2, 50}}) {
        ldb_order_info r = AddFill(order, static_cast<int16_t>(side), fill, 11);
        Put(side == 1 ? r.buy_participant_code : r.sell_participant_code, side == 1 ? "B50" : "S50");
        ORDER_INDEX_B_KEY key{};
        key.order_number = r.order_number;
        key.row_kind = 2;
        key.fill_time = r.fill_time;
        key.fill_number = r.fill_number;
        ASSERT_EQ(db_.RewriteOrdTrdLDBByOrderNo(&key, &r, 1), 0);
    }
    const auto before = All<ldb_order_info>(1, REC_USR_ORDER);
    ldb_order_info one{}, two{}, out{};
    int16_t flag = 9;
    EXPECT_EQ(db_.ReadTrdIdxFillNo(1, 45, &one, &two, &flag), kLdbNotFound);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(one.fill_number, 0);  // no other trade shown
    EXPECT_EQ(db_.UpdateTrdIdxFillNoLastTrdStatus(45, &flag, &out, 1), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(db_.CopyTrdParticipantsByFillNo(45, &flag, &out, 1), 1);
    EXPECT_EQ(out.fill_number, 0);
    const auto after = All<ldb_order_info>(1, REC_USR_ORDER);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_STREQ(after[i].buy_participant_code, before[i].buy_participant_code) << i;
        EXPECT_STREQ(after[i].sell_participant_code, before[i].sell_participant_code) << i;
    }
}

// Records what the pager hands it; restarts once from the end hook.
template <class Record>
class FakePrevTradesT : public IPrevTradesWindowT<Record> {
public:
    const ORDER_PREV_TRADES_KEY* StartKey() override { return &start; }
    int ReverseFlag() override { return 0; }
    int StateCounter() override { return static_cast<int>(rows.size()) >= 10 ? 4 : 0; }
    int OnRow(Record* r, int, int) override {
        rows.push_back(r->fill_number);
        return 0;
    }
    int OnEnd(int direction, Record*) override {
        ends.push_back(direction);
        return ends.size() == 1 ? 3 : 0;
    }
    ORDER_PREV_TRADES_KEY start{};
    std::vector<int32_t> rows;
    std::vector<int> ends;
};
using FakePrevTrades = FakePrevTradesT<ldb_order_info>;

TEST_F(TradeQueriesTest, PreviousTradesPagerCallsItsHooks) {
    AddFill(20, 1, 1, 11);
    AddFill(20, 1, 2, 11);
    FakePrevTrades window;
    ldb_order_info buffer{};
    EXPECT_EQ(db_.GetDisplayRecordsFromDB(0, &buffer, &window, 1), 0);
    EXPECT_EQ(window.rows, (std::vector<int32_t>{1, 2, 1, 2}));  // restarted once at the end
    EXPECT_EQ(window.ends, (std::vector<int>{0, 0}));
}

// The auction record holds the order record's fields at the same places.
static_assert(offsetof(ldb_auction_order_info, pan) ==
              offsetof(ldb_order_info, pan));
ldb_auction_order_info AsAuction(const ldb_order_info& o) {
    ldb_auction_order_info a{};
    std::memcpy(&a, &o, offsetof(ldb_auction_order_info, pan));
    return a;
}

TEST_F(TradeQueriesTest, AuctionFillsPageTotalAndPairUnderTheirOwnKeys) {
    auto fill = [&](int16_t side, int32_t number, int32_t price) {
        ldb_order_info o = Order(30, side, 100, 10, 4);
        o.row_kind = 2;
        o.status = 11;
        o.fill_number = number;
        o.fill_time = number;
        o.fill_quantity = 10;
        o.fill_price = price;
        ldb_auction_order_info a = AsAuction(o);
        EXPECT_EQ(db_.AddAuctionOrdTrdLDB(&a, 1), 0);
        return a;
    };
    fill(1, 1, 20000000);  // 2.0
    fill(1, 2, 40000000);
    ldb_auction_order_info beyond = fill(2, 2, 40000000);  // the other side of fill 2
    beyond.fill_number = beyond.fill_time = 3;

    ldb_auction_order_info one{}, two{};
    int16_t flag = 9;
    EXPECT_EQ(db_.ReadTrdIdxFillNoAuction(1, 2, &one, &two, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(one.fill_number, 2);
    EXPECT_EQ(two.fill_number, 2);
    EXPECT_NE(one.buy_sell, two.buy_sell);
    EXPECT_EQ(db_.ReadTrdIdxFillNoAuction(1, 9, &one, &two, &flag), kLdbNotFound);
    one = {};
    EXPECT_EQ(db_.ReadTrdIdxFillNoAuction(1, 0, &one, &two, &flag), kLdbNotFound);  // below every fill
    EXPECT_EQ(one.fill_number, 0);

    // Backward from past the buys: the buys newest first, and the restart
    // starts again at the strategy's key, not below the last row read.
    FakePrevTradesT<ldb_auction_order_info> window;
    Put(window.start.instrument_name, beyond.instrument_name);
    Put(window.start.symbol, beyond.symbol);
    Put(window.start.series, beyond.series);
    window.start.expiry_date = beyond.expiry_date;
    window.start.strike_price = beyond.strike_price;
    Put(window.start.option_type, beyond.option_type);
    window.start.ca_level = beyond.ca_level;
    window.start.market_type = beyond.market_type;
    window.start.buy_sell = 2;  // before every sell
    ldb_auction_order_info buffer{};
    EXPECT_EQ(db_.GetDisplayRecordsFromDB(1, &buffer, &window, 1), 0);
    EXPECT_EQ(window.rows, (std::vector<int32_t>{2, 1, 2, 1}));
    EXPECT_EQ(window.ends, (std::vector<int>{1, 1}));

    const ORDER_INDEX_G_KEY key = ContractFills();
    CountAll<ldb_auction_order_info> totals;
    EXPECT_EQ(db_.GetTotalRecordsFromDB(&key, &buffer, &totals, 1), 0);
    EXPECT_EQ(totals.buy.quantity, 20);
    EXPECT_DOUBLE_EQ(totals.buy.value, 60);
    EXPECT_DOUBLE_EQ(totals.buy.average_price, 3);
    EXPECT_EQ(totals.buy.count, 2);
    EXPECT_EQ(totals.sell.count, 1);
    EXPECT_DOUBLE_EQ(totals.sell.average_price, 4);

    ldb_auction_order_info read{};
    ORDER_PREV_TRADES_KEY from{};
    EXPECT_EQ(db_.GetTradeGT(&from, &read, 1), 0);
    EXPECT_EQ(read.fill_number, 1);
    EXPECT_EQ(db_.GetTradeNext(&read, 1), 0);
    EXPECT_EQ(read.fill_number, 2);
}

}  // namespace
