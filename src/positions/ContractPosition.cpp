/*
 * Gathers the buy and sell sides of one contract, from trades, carried positions or ready amounts,
 * into four running sums and turns them into display-row figures. The averages are worked out from
 * the sums when FinishInto writes the row, not leg by leg. FinishInto and GrandTotals::Add read
 * the sums as they stand, so the legs have to be in before either runs.
 */
#include "positions/ContractPosition.h"

namespace positions {

namespace {
// Open pairs buys to open with sells to close, the two legs that move a long position; Close pairs
// buys to close with sells to open, which move a short one.
bool LegCounts(const TradeLeg& leg, SideSelector selector) {
  switch (selector) {
    case SideSelector::All:
      return true;
    case SideSelector::Open:
      return (leg.side == TradeSide::Buy && leg.openClose == 'O') ||
             (leg.side == TradeSide::Sell && leg.openClose == 'C');
    case SideSelector::Close:
      return (leg.side == TradeSide::Buy && leg.openClose == 'C') ||
             (leg.side == TradeSide::Sell && leg.openClose == 'O');
  }
  return false;
}

// A side without quantity averages 0 instead of dividing by zero. 20,000 rupees over quantity 50
// at multiplier 2 give 200.
double Average(MoneyUnits value, std::int64_t quantity, std::int64_t multiplier) {
  if (quantity == 0 || multiplier == 0) return 0.0;
  return ToRupees(value) / static_cast<double>(quantity) / static_cast<double>(multiplier);
}
}  // namespace

bool CContractPosition::AddTrade(const TradeLeg& leg, SideSelector selector) {
  if (!LegCounts(leg, selector)) return false;
  const MoneyUnits value = TradeValue(leg.priceHostUnits, leg.quantity, leg.multiplier);
  if (leg.side == TradeSide::Buy) {
    m_buyQty += leg.quantity;
    m_buyValue += value;
  } else {
    m_sellQty += leg.quantity;
    m_sellValue += value;
  }
  return true;
}

// Pairs the quantities as LegCounts does. With 10 bought to open, 4 sold to close and 3 sold to
// open, Open adds 10 and 4, Close adds 0 and 3.
void CContractPosition::AddCarried(const CarriedLeg& leg, SideSelector selector) {
  std::int64_t bought = 0;
  std::int64_t sold = 0;
  switch (selector) {
    case SideSelector::All:
      bought = leg.boughtToOpen + leg.boughtToClose;
      sold = leg.soldToOpen + leg.soldToClose;
      break;
    case SideSelector::Open:
      bought = leg.boughtToOpen;
      sold = leg.soldToClose;
      break;
    case SideSelector::Close:
      bought = leg.boughtToClose;
      sold = leg.soldToOpen;
      break;
  }
  m_buyQty += bought;
  m_buyValue += CarriedValue(bought, leg.price);
  m_sellQty += sold;
  m_sellValue += CarriedValue(sold, leg.price);
}

void CContractPosition::AddAmounts(std::int64_t buyQty, std::int64_t sellQty, MoneyUnits buyValue,
                                   MoneyUnits sellValue) {
  m_buyQty += buyQty;
  m_sellQty += sellQty;
  m_buyValue += buyValue;
  m_sellValue += sellValue;
}

MoneyUnits CContractPosition::NetValue(bool memberView) const {
  return memberView ? m_buyValue - m_sellValue : m_sellValue - m_buyValue;
}

// Net quantity is bought less sold in both views; memberView turns the sign of the net value only.
void CContractPosition::FinishInto(DSPLYDATA& row, std::int64_t multiplier, bool memberView) const {
  row.BuyQty = static_cast<double>(m_buyQty);
  row.SellQty = static_cast<double>(m_sellQty);
  row.NetQty = static_cast<double>(m_buyQty - m_sellQty);
  row.BuyValue = ToRupees(m_buyValue);
  row.SellValue = ToRupees(m_sellValue);
  row.NetValue = ToRupees(NetValue(memberView));
  row.BuyAvgPrice = Average(m_buyValue, m_buyQty, multiplier);
  row.SellAvgPrice = Average(m_sellValue, m_sellQty, multiplier);
}

// The net takes its sign from memberView, so rows summed together need the same view.
void GrandTotals::Add(const CContractPosition& position, bool memberView) {
  buyQty += position.BuyQty();
  sellQty += position.SellQty();
  buyValue += position.BuyValue();
  sellValue += position.SellValue();
  netValue += position.NetValue(memberView);
}

}  // namespace positions
