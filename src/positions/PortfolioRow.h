#pragma once
// One position row of the portfolio monitor, its criteria and the ordered map
// the window keeps the rows in.
#include <cstdint>
#include <map>
#include <string>

#include "positions/PositionMoney.h"

namespace positions {

// The window's Pro/Cli choice.
enum PortfolioView : std::int32_t { kViewAll = 0, kViewProprietary = 1, kViewClients = 2, kViewParticipant = 3 };
// Pro/client code of trades and stored positions.
inline constexpr std::int16_t kClientCode = 1;
inline constexpr std::int16_t kProprietaryCode = 2;
// Pricing models.
inline constexpr std::int16_t kBlackScholes = 1;
inline constexpr std::int16_t kGarmanKohlhagen = 2;

struct PM_FILTER {
  char Account[12];
  std::int32_t View;
  std::int32_t Cumulative;
  std::int32_t BranchId;
  std::int32_t UserId;
  char Participant[16];
};
static_assert(sizeof(PM_FILTER) == 44);

struct ST_NET_POS_DATA {
  std::string InstType;
  std::string Symbol;
  std::string Expiry;  // "DDMMMYYYY"
  std::string Strike;  // host units as decimal text; "-1" for futures
  std::string OptType;
  std::int32_t BuyQty = 0;
  double BuyAvgPrice = 0;
  double BuyValue = 0;
  std::int32_t SellQty = 0;
  double SellAvgPrice = 0;
  double SellValue = 0;
  std::int32_t NetQty = 0;
  double NetValue = 0;
  double MTM = 0;
  double TxnCost = 0;
  double ProfitLoss = 0;
  double LTP = 0;
  double ImpliedVol = 0;
  double Delta = 0;
  double Gamma = 0;
  double Vega = 0;
  double Theta = 0;
  double Rho = 0;
  std::int16_t DaysToExpiry = 0;
  double YearsToExpiry = 0;
  std::int32_t Token = 0;
  std::int32_t AssetToken = 0;

  // The exact sums behind the money doubles, in 10^-7 rupees: the doubles
  // are set from them once a row is valued, so totals never drift.
  MoneyUnits BuyUnits = 0;
  MoneyUnits SellUnits = 0;
  MoneyUnits CostUnits = 0;
  MoneyUnits NetUnits = 0;
  std::int64_t LtpHostUnits = 0;
};

// Rows by the key "%s%s%s%ld%s" of instrument, symbol, expiry text, strike
// and option type; byte order is the order the window lists them in.
using PositionMap = std::map<std::string, ST_NET_POS_DATA>;

std::string PositionKey(const std::string& instrument, const std::string& symbol, const std::string& expiry,
                        long strike, const std::string& optionType);

}  // namespace positions
