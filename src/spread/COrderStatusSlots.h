// The slots of the order-status object that the spread order status uses,
// under their owner's names, until the order book's order-status base is
// built in: the record of a spread order as the status window holds it, the
// contract record of one leg and the base's virtual operations with their
// base behaviour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localdb/records/OrderKeys.h"
#include "localdb/records/UserRecords.h"

namespace spread {

// A spread order as the status window holds it: a 64-bit key, then the record.
struct SPREAD_STATUS_RECORD {
    uint8_t key[8];
    ldb_spd_order_info order;
};
static_assert(sizeof(SPREAD_STATUS_RECORD) == 392);
static_assert(offsetof(SPREAD_STATUS_RECORD, order) + offsetof(ldb_spd_order_info, order_number) == 16);
static_assert(offsetof(SPREAD_STATUS_RECORD, order) + offsetof(ldb_spd_order_info, leg1_strike) == 48);

// One leg's contract and figures as GetLegContract copies them.
struct LEG_CONTRACT {
    char instrument[7];
    char symbol[11];
    int32_t expiry;
    int32_t strike;
    char option_type[4];
    int16_t ca_level;
    int32_t value1;
    int32_t value2;
    int32_t cancelled_quantity;
    int32_t order_quantity;
    int32_t price;
    int32_t value3;
    int32_t value4;
    int16_t buy_sell;
    char flags[4];
};

class COrderStatus {
public:
    virtual ~COrderStatus() = default;
    // The trades of each leg; 0 when there was one, -2 otherwise.
    virtual int LoadLegTrades(std::vector<LEG_TRD>&, SPREAD_STATUS_RECORD&) { return 0; }
    // 1 when the market's session is logged on; otherwise 0 and messageId set.
    virtual int IsMarketLoggedOn(int16_t, int&) { return 1; }
    virtual void GetLegContract(int, const SPREAD_STATUS_RECORD&, LEG_CONTRACT&) {}
    virtual void FormatLegPrice(int, int, const SPREAD_STATUS_RECORD&, std::string&) {}
    // The current record of a spread order; 0 when found.
    virtual int GetSpreadOrder(double orderNumber, int16_t market, ldb_spd_order_info& out);
};

}  // namespace spread
