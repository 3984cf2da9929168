// Process-wide marks of order entry that several subsystems read: each is
// written by one owner and read by the others from any thread.
#pragma once

#include <atomic>

// Set while a quick cancellation is waiting for its mass-cancellation step:
// the count inquiry sets it, the mass cancellation and an empty or refused
// count clear it.
inline std::atomic<int> g_QuickCancelPending{0};
// The self-trade-prevention choice of the order-entry defaults:
// 1 "Cancel Active Order", 0 "Cancel Passive Order".
inline std::atomic<int> g_StpDefault{0};
// Set while the offline order entry is sending its file.
inline std::atomic<int> g_OfflineSending{0};
// Set while the close-out offline order entry is sending its file.
inline std::atomic<int> g_CloseoutSending{0};
// Set by the outstanding-order windows around their order-object loads: a
// spread order that is not stored is then not asked of the host.
inline std::atomic<int> g_OrderListLoad{0};
