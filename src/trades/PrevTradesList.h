// The trade log's rows and their model: one display row per trade and side,
// kept in a map by TRADE_KEY that owns the rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/records/UserRecords.h"

// The display row of one trade side: texts but for the two integers.
struct PRVTRDDISPLAY {
    std::string OrderNo;
    std::string TradeNo;
    std::string Symbol;
    std::string Expiry;
    std::string BuySell;
    std::string ProCli;
    std::string Quantity;
    std::string Price;
    std::string Account;
    std::string TradeTimeText;
    int32_t Cancelled = 0;
    int32_t TradeTime = 0;
    std::string TradeType;
    std::string Instrument;
    std::string StrikePrice;
    std::string OptionType;
};

// The trade number plus 100,000,000 for the buy side, 200,000,000 for the sell side.
using TRADE_KEY = int32_t;
inline TRADE_KEY MakeTradeKey(int32_t tradeNumber, int buySell) {
    return tradeNumber + (buySell == 1 ? 100000000 : 200000000);
}

// What the loader needs beyond the rows: the trade records and each symbol's price decimals.
class CPrevTradesSource {
public:
    virtual ~CPrevTradesSource() = default;
    // The member's trades of the CD user database (cancelled ones left out).
    virtual void ReadTrades(std::vector<ldb_order_info>& out) = 0;
    virtual int PriceDecimals(const std::string& symbol) = 0;
};

// The row of a stored trade record.
PRVTRDDISPLAY RowFromRecord(const ldb_order_info& record, int decimals);
// Text helpers the row builders share.
std::string TradeDateText(int32_t exchangeTime);
std::string TradeTimeText(int32_t exchangeTime);
std::string TradePriceText(int32_t price, int decimals);
std::string StrikeText(double value, int decimals);

class CFOPrevTrdVList {
public:
    CFOPrevTrdVList() : m_Rows(17) {}
    // Fills the model and `shown` (latest first) from the source's records.
    void LoadTrades(CPrevTradesSource& source, std::vector<PRVTRDDISPLAY*>& shown);
    bool FindRow(TRADE_KEY key, PRVTRDDISPLAY** out) const;
    // Stores the row under the key; a row already there is freed.
    void SetRow(TRADE_KEY key, std::unique_ptr<PRVTRDDISPLAY> row);
    // The stored row of the key takes fresh's texts, in place (the rows shown
    // keep pointing at it) / is marked cancelled. False: no row of the key.
    bool UpdateRow(TRADE_KEY key, PRVTRDDISPLAY&& fresh);
    bool CancelRow(TRADE_KEY key);
    void DeleteAllRows() {
        m_Rows.clear();
        m_Stored.clear();
    }
    size_t Count() const { return m_Rows.size(); }
    // Every row, in the order the rows were first stored: the order they lie
    // in memory, which a walk of a hundred thousand rows reads fastest.
    template <typename F>
    void ForEach(F f) const {
        for (const KeptRow& s : m_Stored) f(s.row);
    }
    // The rows not cancelled with their trade times, in the same order, read
    // from a list of their own: a walk that needs no other field does not
    // touch the rows.
    template <typename F>
    void ForEachLive(F f) const {
        for (const KeptRow& s : m_Stored)
            if (!s.cancelled) f(s.time, s.row);
    }

private:
    struct Held {
        std::unique_ptr<PRVTRDDISPLAY> row;
        size_t stored = 0;  // its place in m_Stored
    };
    // A row's trade time and cancellation beside it, as the row has them.
    struct KeptRow {
        int32_t time = 0;
        bool cancelled = false;
        PRVTRDDISPLAY* row = nullptr;
    };
    static KeptRow KeptOf(PRVTRDDISPLAY* row) { return KeptRow{row->TradeTime, row->Cancelled != 0, row}; }
    std::unordered_map<TRADE_KEY, Held> m_Rows;
    std::vector<KeptRow> m_Stored;
};

// The order log's row type of an order, as the first order-log window
// (COutstandingVListWnd::GetRowType) answers it: 'N' a normal order, 'S' a
// spread, 'E' no row. The order log installs it; without one a confirmed
// trade counts as a regular-lot trade.
class COrderLogRowTypes {
public:
    virtual ~COrderLogRowTypes() = default;
    virtual char GetRowType(double orderNumber) = 0;
};
COrderLogRowTypes*& OrderLogRowTypes();
