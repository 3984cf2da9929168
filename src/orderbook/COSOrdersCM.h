// The capital-market outstanding-order engine: the derivatives engine's
// pages, moves, totals and host inquiry over the auction order records, each
// record also held to the auction number asked.
#pragma once

#include "orderbook/COSOrdersFO.h"

// Answers two sets of walk callbacks, one for order records and one for auction records. The using
// declarations keep the inherited overloads visible, which the auction versions of the same names
// would otherwise hide.
class COSOrdersCM : public COSOrdersFO, public IAuctionOutstandingWindow {
public:
    COSOrdersCM(CKorvexDB& db, IOsContractLookup& contracts, const CUtility& utility, const OS_SESSION& session);

    int Query(OS_FILTER& filter, int& result, OS_PAGE_DATA& page) override;

    using COSOrdersFO::AddRow;
    using COSOrdersFO::TestNewContract;
    using COSOrdersFO::TestRecord;
    using COSOrdersFO::TestTotalsRecord;
    // Walk callbacks of the auction records.
    int TestRecord(const ORDER_CRITERIA_KEY* key, const ldb_auction_order_info* record, int side, int* stop,
                   int walkMode) override;
    void AddRow(const ldb_auction_order_info* record, int side, void* rows) override;
    int TestTotalsRecord(const ORDER_CRITERIA_KEY* key, const ldb_auction_order_info* record, int* stop) override;
    int TestNewContract(const ORDER_CRITERIA_KEY* key, const ldb_auction_order_info* record,
                        const char optionTypeFilter[3]) override;
    char* OptionTypeFilter() override { return COSOrdersFO::OptionTypeFilter(); }

    int32_t AuctionNumber() const { return m_AuctionNumber; }

protected:
    void FillContractDesc(CONTRACT_DESC& desc) const override;
    ORDER_CRITERIA_KEY CriteriaKey() const override;
    // The base record tests compare a record's expiry with this value, so only records that hold
    // -1 are taken.
    int32_t CriteriaExpiry() const override { return -1; }
    // Skips the base query's refusal of tokens below 1001.
    bool TestsToken() const override { return false; }
    // Lets the base query pass with the expiry text still at its DDMMMYYYY placeholder.
    bool NeedsExpiry() const override { return false; }
    void WalkPage(int walkMode, const ORDER_CRITERIA_KEY& key, std::vector<RECORD_DATA>& rows, int side,
                  int16_t mode) override;
    void WalkTotals(const ORDER_CRITERIA_KEY& key) override;
    int WalkNewContract(NEW_SECURITY_BLOCK& block) override;
    void MakeTitle(char* title) const override;

private:
    static ldb_order_info AsOrder(const ldb_auction_order_info& record);
    // Applied after the base test has accepted a record, in each of the three test callbacks.
    bool AuctionTaken(const ldb_auction_order_info& record) const { return record.auction_number == m_AuctionNumber; }

    // Set by each Query and kept for the moves that follow, since Navigate does not read it again.
    int32_t m_AuctionNumber = 0;
};
