// The order-status object of spread and multi-leg orders: each leg's
// contract and price text, the derivatives market's logon, and the trades of
// each leg with its traded and open quantity, which the local database walks
// calling back into this object.
#pragma once

#include "localdb/OrderQueryTypes.h"
#include "spread/COrderStatusSlots.h"

class CMultiLegOrderStatus : public spread::COrderStatus, public IMultiLegStatusWindow {
public:
    static constexpr int kTextLogIntoCdMarket = 61260;

    ~CMultiLegOrderStatus() override = default;

    int LoadLegTrades(std::vector<LEG_TRD>& trades, spread::SPREAD_STATUS_RECORD& record) override;
    int IsMarketLoggedOn(int16_t market, int& messageId) override;
    void GetLegContract(int leg, const spread::SPREAD_STATUS_RECORD& record, spread::LEG_CONTRACT& out) override;
    void FormatLegPrice(int spreadFlag, int leg, const spread::SPREAD_STATUS_RECORD& record,
                        std::string& text) override;

    // The database's steps of the trade walk.
    bool IsTradeOfLeg(const ldb_order_info& trade, int leg, int contractOnly) const;
    void SumLegTrades(const ldb_order_info& trade, double* laterSum);
    void AddLegTrade(std::vector<LEG_TRD>& rows, int leg, double traded, double laterSum, double leg1LaterSum);

    // The walk's hooks, as the database names them.
    int IsLeg1(const ldb_order_info* row, int contractOnly) override { return IsTradeOfLeg(*row, 1, contractOnly); }
    int IsLeg2(const ldb_order_info* row, int contractOnly) override { return IsTradeOfLeg(*row, 2, contractOnly); }
    void OnFillHistory(const ldb_order_info* row, double* confirmedTotal) override { SumLegTrades(*row, confirmedTotal); }
    void FinishLeg1(std::vector<LEG_TRD>& rows, const void*, double all, double confirmed) override {
        AddLegTrade(rows, 1, all, confirmed, 0);
    }
    void FinishLeg2(std::vector<LEG_TRD>& rows, const void*, double all, double confirmed, double leg1) override {
        AddLegTrade(rows, 2, all, confirmed, leg1);
    }
    void FinishLeg3(std::vector<LEG_TRD>& rows, const void*, double all, double confirmed) override {
        AddLegTrade(rows, 3, all, confirmed, 0);
    }

    // The record the walk works on (the caller's copy).
    const spread::SPREAD_STATUS_RECORD& GetWorkRecord() const { return m_Work; }

private:
    spread::SPREAD_STATUS_RECORD m_Work{};
};
