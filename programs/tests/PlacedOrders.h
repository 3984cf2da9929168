// End-to-end steps that make fills at hostsim: a day limit order of the demo
// dealer sent through the order object and waited for in the store, and the
// order's fills once they are stored.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OrderLoopTerminal.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderFO.h"
#include "test-support/Pump.h"

namespace orderloop {

// The order's number once the store holds it (participant "DEM01"); 0 when
// none came within 15 seconds.
inline double PlaceAndWait(CKorvexDB& db, const Contract& c, int side, const char* quantity, const char* price) {
    std::vector<ldb_order_info> before;
    db.GetDisplayRecordsForOutOrdVList(before);
    ORDER_INFO o = LimitOrder(c, side, quantity, price);
    SetText(o.participant, "DEM01");
    COrderFO order;
    EXPECT_EQ(order.Validate(o), 1) << order.ErrorMessage();
    EXPECT_EQ(order.SendOrder(), 1);
    double number = 0;
    testsupport::PumpUntil(
        [&] {
            std::vector<ldb_order_info> now;
            db.GetDisplayRecordsForOutOrdVList(now);
            for (const ldb_order_info& r : now) {
                bool known = false;
                for (const ldb_order_info& b : before) known |= b.order_number == r.order_number;
                if (!known) number = r.order_number;
            }
            return number != 0;
        },
        15000);
    return number;
}

// The order's fill numbers once it has `count` of them (15 seconds at most).
inline std::vector<int32_t> WaitForFills(CKorvexDB& db, double number, size_t count) {
    std::vector<int32_t> fills;
    testsupport::PumpUntil(
        [&] {
            fills.clear();
            std::vector<ldb_order_info> rows;
            db.ReadOrderVersions(number, rows, 1);
            for (const ldb_order_info& v : rows)
                if (v.row_kind == 2) fills.push_back(v.fill_number);
            return fills.size() >= count;
        },
        15000);
    return fills;
}

}  // namespace orderloop
