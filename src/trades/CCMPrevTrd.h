// The capital-market previous-trades strategy: the derivatives strategy's
// pages, paging, totals and requests over the auction order/trade records,
// with contracts named by instrument, symbol and series and the auction rules.
#pragma once

#include "trades/CFOPrevTrd.h"

class CCMPrevTrd : public CFOPrevTrd {
public:
    using CFOPrevTrd::CFOPrevTrd;

    int TestRecord(ldb_order_info*, int, int) override { return 1; }
    int TestRecord(ldb_auction_order_info* record, int walkMode, int zero) override;
    int TestTotalsRecord(const ldb_order_info*) override { return 1; }
    int TestTotalsRecord(const ldb_auction_order_info* record) override;

    int Search(PREVTRD_CRITERIA criteria) override;

protected:
    bool AuctionRecords() const override { return true; }
    void WalkIndex(int walkMode) override;
    void AddTotals(const ORDER_INDEX_G_KEY& key) override;
    int ReadTrade(int how, const ORDER_PREV_TRADES_KEY* key, ldb_order_info& out) override;
    bool SameContract(const ldb_order_info& r) const override;
    bool Passes(const ldb_order_info& r) const override;
    CONTRACT_DESC ContractDesc() const override;
    int MarketStatusIndex() const override { return 2; }  // always the third market status
    char CoverCode() const override { return m_Criteria.cover; }
    bool BrowseOptionTypeTaken(const ldb_order_info&) const override { return true; }
    int NoFirstContractText() const override;
    bool StartsBrowse(INQ_CRITERIA_LEG& c) override;
    int CheckContract(INQ_CRITERIA_LEG& c) override;
    int AfterContractCheck() override;
    int FirstRequestRefusal() const override;
    int16_t KeyAuctionNumber() const override;
};
