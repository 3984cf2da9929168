// The database's totals hook over a strategy's totals predicate, copied into
// the strategy's named totals fields afterwards.
#pragma once

#include "trades/CPrimaryOTInq.h"

template <typename Record>
class TotalsAdderT : public IFillTotalsT<Record> {
public:
    explicit TotalsAdderT(CPrimaryOTInq& strategy) : m_Strategy(strategy) {}
    int Match(const ORDER_INDEX_G_KEY*, const Record* row) override { return m_Strategy.TestTotalsRecord(row); }
    void CopyInto(PREVTRD_TOTALS& t) const {
        t.buy_count = this->buy.count;
        t.buy_quantity = static_cast<int32_t>(this->buy.quantity);
        t.buy_value = this->buy.value;
        t.buy_average_price = this->buy.average_price;
        t.sell_count = this->sell.count;
        t.sell_quantity = static_cast<int32_t>(this->sell.quantity);
        t.sell_value = this->sell.value;
        t.sell_average_price = this->sell.average_price;
    }

private:
    CPrimaryOTInq& m_Strategy;
};
