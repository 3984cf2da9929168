#pragma once
// The portfolio criteria's rule for one stored record, shared by the stored
// positions and the day's trades.
#include <cstdint>
#include <string>

#include "positions/PortfolioRow.h"

namespace positions {

class PortfolioFilter {
 public:
  explicit PortfolioFilter(const PM_FILTER& criteria);
  // Whether the criteria leave out a record of that branch, user, pro/client
  // code, account and participant: another dealer's, or outside the view.
  bool LeavesOut(std::int32_t branch, std::int32_t user, std::int16_t proClient, const std::string& account,
                 const std::string& participant) const;

 private:
  const PM_FILTER& criteria_;
  std::string account_;
  std::string participant_;
};

}  // namespace positions
