// A user database of the CD market open on the test thread (with the fake
// host of LdbTestDb.h), and builders of order rows and of
// the host protocol's journal steps (supersede the current version, add the
// next one) as the order and trade store makes them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "localdb/OrderQueryTypes.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/window/MessageBox.h"

namespace ordertest {

constexpr int32_t kExpiry = 1000000;

using dbtest::Put;

inline ldb_order_info Order(double number, int16_t buySell, int32_t price, int32_t time, int16_t status = 1,
                            const char* symbol = "USDINR") {
    ldb_order_info r{};
    r.status = status;
    r.row_kind = 1;
    r.order_number = number;
    Put(r.instrument_name, "FUTCUR");
    Put(r.symbol, symbol);
    Put(r.series, "XX");
    r.expiry_date = kExpiry;
    r.strike_price = -1;
    Put(r.option_type, "XX");
    r.quantity = 100;
    r.quantity_remaining = 100;
    r.signed_price = buySell == 1 ? -price : price;
    r.buy_sell = buySell;
    r.book_type = 1;
    r.market_type = 1;
    r.entry_time = time;
    r.activity_time = time;
    Put(r.broker_id, "MEMB1");
    Put(r.account_number, "ACC1");
    return r;
}

inline ORDER_INDEX_B_KEY Current(double number) {
    ORDER_INDEX_B_KEY k{};
    k.order_number = number;
    k.row_kind = 1;
    return k;
}

inline ORDER_CRITERIA_KEY Criteria(int16_t buySell, const char* symbol = "USDINR") {
    ORDER_CRITERIA_KEY c{};
    Put(c.instrument_name, "FUTCUR");
    Put(c.symbol, symbol);
    Put(c.series, "XX");
    c.expiry_date = kExpiry;
    c.strike_price = -1;
    Put(c.option_type, "XX");
    c.buy_sell = buySell;
    c.signed_price = buySell == 1 ? static_cast<int32_t>(0x80000001u) : 0;
    c.book_type = 1;
    return c;
}

// The fill rows of the contract Order builds, along an index-G key.
inline ORDER_INDEX_G_KEY ContractFills() {
    ORDER_INDEX_G_KEY key{};
    Put(key.instrument_name, "FUTCUR");
    Put(key.symbol, "USDINR");
    Put(key.series, "XX");
    key.expiry_date = kExpiry;
    key.strike_price = -1;
    Put(key.option_type, "XX");
    key.market_type = 1;
    key.row_kind = 2;
    return key;
}

// Fill totals that take every row.
template <class Record>
class CountAll : public IFillTotalsT<Record> {
public:
    int Match(const ORDER_INDEX_G_KEY*, const Record*) override { return 1; }
};

class OrderDbTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenUser(1);
        platform::MessageBoxService::Instance().Clear();
    }

    // One event of an order as the trade store records it: under one
    // transaction and the write lock, read the current version (flag 0),
    // rewrite it as superseded (flag 0), add the fill row if any and the next
    // version.
    int Record(const ldb_order_info& next, const ldb_order_info* fill = nullptr) {
        if (db_.BeginTransaction(1) != 0) return -100;
        if (db_.LockRecordType(REC_USR_ORDER, "w", 1) != 0) {
            db_.AbortTransaction(1);
            return -101;
        }
        const ORDER_INDEX_B_KEY key = Current(next.order_number);
        ldb_order_info current{};
        int r = db_.ReadOrderTradeIndexB(&key, &current, 1, 0);
        if (r == 0) {
            current.row_kind = 0;
            r = db_.RewriteOrdTrdLDB_Ptr_sIndexB(&key, &current, 1, 0);
        }
        if (r == 0 && fill) r = db_.AddOrdConOutLDB(fill, 1, 0);
        if (r == 0) r = db_.AddOrdConOutLDB(&next, 1, 0);
        if (r == 0)
            db_.EndTransaction(1);
        else
            db_.AbortTransaction(1);
        return r;
    }

    ldb_order_info CurrentVersion(double number) {
        ldb_order_info out{};
        const ORDER_INDEX_B_KEY key = Current(number);
        EXPECT_EQ(db_.ReadOrderTradeByOrderNo(&key, &out, 1), 0) << number;
        return out;
    }

    // Every row of an order in key 8065 order: versions, then fill rows.
    std::vector<ldb_order_info> Rows(double number) {
        std::vector<ldb_order_info> out;
        for (const auto& r : All<ldb_order_info>(1, REC_USR_ORDER))
            if (r.order_number == number) out.push_back(r);
        return out;
    }

    using LockHolder = ldbtest::LockHolder;
};

}  // namespace ordertest
