// What every offline batch does beside its own orders: the batch's start and
// end requests to the host, and the remembered client details an order sent
// leaves for the order windows.
#pragma once

#include <cstdint>

#include "common/OrderRecords.h"

namespace offline {

// Posts the batch request (1 starts a batch, 0 ends it with the count of
// orders the host confirmed) to the currency-derivatives interactive window;
// 1 posted, 0 not.
int PostBatchRequest(int16_t startFlag, int32_t confirmed);

// The order's participant, account and pro/client become the defaults the
// order windows offer (written on the main thread, which owns them).
void RememberClientDetail(const ORDER_INFO& order);

}  // namespace offline
