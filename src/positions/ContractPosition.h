#pragma once
// The running position of one contract during a computation: quantities and
// exact values of the trades and carried positions added to it, finished once
// into a display row.
#include "positions/NetPositionRow.h"
#include "positions/PositionMoney.h"

#include <cstdint>

namespace positions {

enum class TradeSide { Buy, Sell };
// Which legs count: every trade, the opening legs, or the closing legs.
enum class SideSelector : int { All = 0, Open = 1, Close = 2 };

// One trade leg as the computation reads it from the order and trade records.
struct TradeLeg {
  TradeSide side;
  char openClose;                // 'O' or 'C'
  std::int64_t quantity;
  std::int64_t priceHostUnits;   // already the bill price for interest-rate futures
  std::int64_t multiplier;
};

// One carried position: the four quantities of the position file and its price.
struct CarriedLeg {
  std::int64_t boughtToOpen;
  std::int64_t boughtToClose;
  std::int64_t soldToOpen;
  std::int64_t soldToClose;
  double price;
};

class CContractPosition {
 public:
  // Adds the leg when the selector lets it count; tells whether it counted.
  bool AddTrade(const TradeLeg& leg, SideSelector selector);
  void AddCarried(const CarriedLeg& leg, SideSelector selector);
  // Adds quantities and values kept elsewhere (a member's carried position).
  void AddAmounts(std::int64_t buyQty, std::int64_t sellQty, MoneyUnits buyValue, MoneyUnits sellValue);

  bool HasQuantity() const { return m_buyQty != 0 || m_sellQty != 0; }
  std::int64_t BuyQty() const { return m_buyQty; }
  std::int64_t SellQty() const { return m_sellQty; }
  MoneyUnits BuyValue() const { return m_buyValue; }
  MoneyUnits SellValue() const { return m_sellValue; }
  // Sell value - buy value for the dealer's own view; bought - sold for the
  // member and participant views.
  MoneyUnits NetValue(bool memberView) const;

  // Fills the figures of `row` (the contract texts are the caller's); the
  // averages divide by the row symbol's multiplier.
  void FinishInto(DSPLYDATA& row, std::int64_t multiplier, bool memberView) const;
  void Clear() { *this = CContractPosition{}; }

 private:
  std::int64_t m_buyQty = 0;
  std::int64_t m_sellQty = 0;
  MoneyUnits m_buyValue = 0;
  MoneyUnits m_sellValue = 0;
};

// The grand totals of the shown rows, summed exactly.
struct GrandTotals {
  std::int64_t buyQty = 0;
  std::int64_t sellQty = 0;
  MoneyUnits buyValue = 0;
  MoneyUnits sellValue = 0;
  MoneyUnits netValue = 0;

  void Add(const CContractPosition& position, bool memberView);
};

}  // namespace positions
