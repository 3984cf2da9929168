// The request kinds of OT_INIT_INFO::requestKind (common/OtInitInfo.h): which
// window the order and trade window initiator opens, and for what.
#pragma once

#include <cstdint>

namespace otrequest {

inline constexpr int16_t kTradeModify = 1;
inline constexpr int16_t kTradeCancel = 2;
inline constexpr int16_t kOrderModify = 3;
inline constexpr int16_t kOrderCancel = 4;
inline constexpr int16_t kEntry = 5;
inline constexpr int16_t kQuickCancel = 6;
inline constexpr int16_t kMultiLeg = 7;      // a multi-leg or spread order
inline constexpr int16_t kMultiLegLast = 9;  // 8 and 9: further multi-leg requests
inline constexpr int16_t kOfflineEntry = 10;
inline constexpr int16_t kOrderStatus = 13;
inline constexpr int16_t kSpreadOrderStatus = 14;
inline constexpr int16_t kMultipleTrades = 15;
inline constexpr int16_t kCloseOut = 16;
inline constexpr int16_t kCloseOutOffline = 27;

}  // namespace otrequest
