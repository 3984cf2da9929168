// The order-status object of spread and multi-leg orders: each leg's
// contract and price text, the derivatives market's logon, and the trades of
// each leg with its traded and open quantity, which the local database walks
// calling back into this object.
#pragma once

#include <cstdint>
#include <vector>

#include "localdb/OrderQueryTypes.h"
#include "localdb/records/OrderKeys.h"
#include "orderbook/COrderStatus.h"

// One leg's contract and figures as GetLegContract copies them.
struct LEG_CONTRACT {
    char instrument[7];
    char symbol[11];
    int32_t expiry;
    int32_t strike;
    char option_type[4];
    int16_t ca_level;
    int32_t value1;
    int32_t value2;
    int32_t cancelled_quantity;
    int32_t order_quantity;
    int32_t price;
    int32_t value3;
    int32_t value4;
    int16_t buy_sell;
    char flags[4];
};

class CMultiLegOrderStatus : public COrderStatus, public IMultiLegStatusWindow {
public:
    ~CMultiLegOrderStatus() override = default;

    // The base's trade rows: each leg trade of the walk as one row; 0, or -2
    // when the order has no trades.
    int LoadLegTrades(OrderStatusTrades& legTrades, const ldb_spd_order_info& order) override;
    // The walk with each leg's totals in rows 0-2; 0, or -2 when the order has
    // no trades (the rows then hold the three legs' totals only).
    int LoadLegTrades(std::vector<LEG_TRD>& trades, const SPD_ORDER_STATUS_MSG& record);
    int CheckMarketLogon(int16_t market, int& messageId) override;
    // The order's current version, else its latest one.
    int ReadSpreadOrder(double orderNumber, uint16_t market, SPD_ORDER_STATUS_MSG* destination) override;
    // kind 1: the spread's price difference (leg is ignored); otherwise leg
    // 0-2's price, "MARKET" for none.
    void GetLegPriceText(int kind, int leg, const ldb_spd_order_info& order, char* text) override;
    // Leg 0-2's contract and figures; out is untouched for another leg.
    void GetLegContract(int leg, const ldb_spd_order_info& order, LEG_CONTRACT& out) const;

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
    const SPD_ORDER_STATUS_MSG& GetWorkRecord() const { return m_Work; }

private:
    SPD_ORDER_STATUS_MSG m_Work{};
};
