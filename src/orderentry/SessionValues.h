// The session values that order entry reads and the logon stores as the
// system information's plain values: one place names which stored value is
// which (the host simulator sends them at these offsets of the system reply).
#pragma once

#include <cstdint>

#include "common/CMarketSession.h"

namespace orderentry {

// Reply offsets 70, 72, 74: the auction settlement numbers (the first is the
// default choice); 76 and 78: the competitor and solicitor periods (seconds).
inline int16_t AuctionSettlement(const CMarketSession& s, int i) { return s.m_SystemValues70[i]; }
inline int16_t AuctionPeriod(const CMarketSession& s, int i) { return s.m_SystemValues70[3 + i]; }
// Reply offsets 88 and 92: the default regular lot and tick size.
inline int32_t DefaultLot(const CMarketSession& s) { return s.m_SystemValues88[0]; }
inline int32_t DefaultTick(const CMarketSession& s) { return s.m_SystemValues88[1]; }
// Reply offset 96: the maximum number of good-till days.
inline int16_t MaxGtdDays(const CMarketSession& s) { return s.m_SystemValue96; }
// Reply offset 100: the disclosed-quantity percentage.
inline int16_t DisclosedPercent(const CMarketSession& s) { return s.m_SystemValue100; }
// '1' minimum fill, '2' all-or-none, '3' both.
inline char FillPermission(const CMarketSession& s) { return s.m_SystemFlagChar; }
// Market status by market type: 2 open and 4 post-close for the normal
// market, 1 open for the odd-lot and auction markets.
inline int16_t NormalMarketStatus(const CMarketSession& s) { return s.m_MarketStatus[0]; }
inline int16_t OddLotMarketStatus(const CMarketSession& s) { return s.m_MarketStatus[1]; }
inline int16_t AuctionMarketStatus(const CMarketSession& s) { return s.m_MarketStatus[3]; }
// The dealer logon's copy of the user type (1 or 2 skip the eligibility flags).
inline bool IsDealerLogon(const CMarketSession& s) { return s.m_DealerUserType == 1 || s.m_DealerUserType == 2; }

}  // namespace orderentry
