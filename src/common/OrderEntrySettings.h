// The order-entry settings of the user, kept per market (0 CM, 1 CD) where
// the defaults dialog sets them per market: loaded from the user's registry
// values when a logon completes, changed by the Order Entry Default dialog,
// read by the initiator, the order windows and the offline entry pages.
// Written and read on the main UI thread; the integers are atomic because the
// settings writer may read them from another thread.
#pragma once

#include <atomic>
#include <string>

#include "common/ClientDetail.h"

// The quantity defaults of the market are enabled.
inline std::atomic<int> g_OrdDefEnabled[2] = {0, 0};
// "Client A/C check warning required".
inline std::atomic<int> g_ClientAcWarning[2] = {0, 0};
// The remembered client details ("Save Previous Order Details").
inline CLIENT_DETAIL g_ClientDetail[2] = {};
// The currency-combination default quantity.
inline std::atomic<int> g_CrossCcyDefOn{0};
inline std::string g_CrossCcyQty;
// "COL Order" default (1 on).
inline std::atomic<int> g_ColDefault{0};
// The application's price-difference option (1 on): while it is off a spread
// request from a depth window (source 4 or 24) opens on "PRICE DIFF".
inline std::atomic<int> g_PriceDiffOption{0};
// PRO PAN: empty, "PAN_EXEMPT" or ten letters and digits.
inline std::string g_ProPan;
// 1 when the saved quantity mode is the fixed default quantity.
inline std::atomic<int> g_FixedQtyMode{0};
// The default regular trading unit when a contract's is 0 (0 = unset).
inline std::atomic<int> g_DefaultTradingUnit{0};
