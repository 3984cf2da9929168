// What the files that store trades share: the readers of the trade
// confirmation's fields (TRADE_CONFIRMATION, HostRecords.h: 2222 and the
// trade outcomes 2282, 2286, 2287, 2288) and the order/trade transaction.
// The helper's trade operations themselves are members of
// COTHostHelperFOImpl (TradeConfirmations.cpp, TradeLines.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "localdb/CKorvexDB.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"

namespace ordertrade {

constexpr size_t kTradeConfirmationBytes = sizeof(TRADE_CONFIRMATION);

// The confirmation's fields, read through HostWire.h (the message is left as it arrived).
inline const TRADE_CONFIRMATION& TradeOf(HostMessage m) { return *reinterpret_cast<const TRADE_CONFIRMATION*>(m.data); }
// The book type: the digit at 166 minus '0' (outside 1-7 no book the terminal knows).
int16_t TradeBookType(const TRADE_CONFIRMATION& t);

// One transaction on the currency market's user database under the write
// lock of the order/trade record type (and of any type taken with Lock):
// aborted unless committed. The engine itself waits, bounded, for a lock
// held elsewhere; a lock still refused leaves the transaction closed.
class TradeTransaction {
public:
    TradeTransaction(CKorvexDB& db, int32_t recordType);
    ~TradeTransaction() { Abort(); }
    TradeTransaction(const TradeTransaction&) = delete;
    TradeTransaction& operator=(const TradeTransaction&) = delete;
    bool Open() const { return m_Open; }
    // A further record type's write lock; false when refused (the transaction stays open).
    bool Lock(int32_t recordType);
    // 1 committed, 0 not.
    int Commit();
    void Abort();

private:
    CKorvexDB& m_Db;
    bool m_Open = false;
};

}  // namespace ordertrade
