// The previous-trades strategy: one object per inquiry, chosen by segment,
// that finds one contract's matching trades (a page of four, totals, the
// contract's row) in the user database or asks the host for them.
#pragma once

#include "localdb/OrderQueryTypes.h"
#include "trades/PrevTradesTypes.h"

class CPrimaryOTInq : public IPrevTradesWindow, public IAuctionPrevTradesWindow {
public:
    // Walk callbacks and the end callback of each walk mode, in pairs: the
    // derivatives record first, the capital-market record second. Each
    // strategy implements its own member; the other answers 1.
    virtual int TestRecord(ldb_order_info* record, int walkMode, int zero) = 0;
    virtual int TestRecord(ldb_auction_order_info* record, int walkMode, int zero) = 0;
    virtual int OnSearchWalkEnd(ldb_order_info* record) = 0;
    virtual int OnSearchWalkEnd(ldb_auction_order_info* record) = 0;
    virtual int OnPreviousFillWalkEnd(ldb_order_info* record) = 0;
    virtual int OnPreviousFillWalkEnd(ldb_auction_order_info* record) = 0;
    virtual int OnNextPageWalkEnd(ldb_order_info* record) = 0;
    virtual int OnNextPageWalkEnd(ldb_auction_order_info* record) = 0;
    virtual int OnLastPageWalkEnd(ldb_order_info* record) = 0;
    virtual int OnLastPageWalkEnd(ldb_auction_order_info* record) = 0;
    virtual int OnFirstPageWalkEnd(ldb_order_info* record) = 0;
    virtual int OnFirstPageWalkEnd(ldb_auction_order_info* record) = 0;
    virtual int OnPreviousCountWalkEnd(ldb_order_info* record) = 0;
    virtual int OnPreviousCountWalkEnd(ldb_auction_order_info* record) = 0;
    virtual int TestTotalsRecord(const ldb_order_info* record) = 0;
    virtual int TestTotalsRecord(const ldb_auction_order_info* record) = 0;
    ~CPrimaryOTInq() override = default;
    virtual int Search(PREVTRD_CRITERIA criteria) = 0;
    virtual int FirstPage() = 0;
    virtual int LastPage() = 0;
    virtual int PreviousPage() = 0;
    virtual int NextPage() = 0;

    // The database's hooks, under the names above.
    int OnRow(ldb_order_info* r, int walkMode, int zero) override { return TestRecord(r, walkMode, zero); }
    int OnRow(ldb_auction_order_info* r, int walkMode, int zero) override { return TestRecord(r, walkMode, zero); }
    int OnEnd(int walkMode, ldb_order_info* r) override { return EndOf(walkMode, r); }
    int OnEnd(int walkMode, ldb_auction_order_info* r) override { return EndOf(walkMode, r); }

    // What the window reads after each call.
    PREVTRD_PAGE m_Page{};
    PREVTRD_TOTALS m_Totals{};
    PREVTRD_CONTRACT_TEXT m_ContractText{};
    int16_t m_MarketStatus = 0;
    PREVTRD_LAST_TRADE m_LastTrade{};
    PREVTRD_CRITERIA m_Criteria{};
    int32_t m_MessageId = kPrevTradesReady;
    int32_t m_RequestPending = 0;

protected:
    template <typename Record>
    int EndOf(int walkMode, Record* r) {
        switch (walkMode) {
            case 0: return OnSearchWalkEnd(r);
            case 1: return OnPreviousCountWalkEnd(r);
            case 2: return OnNextPageWalkEnd(r);
            case 3: return OnFirstPageWalkEnd(r);
            case 4: return OnLastPageWalkEnd(r);
            case 5: return OnPreviousFillWalkEnd(r);
            default: return 1;
        }
    }
};
