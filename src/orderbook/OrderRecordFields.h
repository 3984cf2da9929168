// The order record's values the order book reads that the landed record
// layout does not name yet; kept in one place so they move together.
#pragma once

#include "localdb/records/UserRecords.h"

namespace orderfields {

inline char MarketPriceFlag(const ldb_order_info& r) { return r.price_kind; }
// Neither the stop-loss variant nor the order-type code is carried by the
// record as written today.
inline int16_t StopLossVariant(const ldb_order_info&) { return 0; }
inline int16_t OrderTypeCode(const ldb_order_info&) { return 0; }

}  // namespace orderfields
