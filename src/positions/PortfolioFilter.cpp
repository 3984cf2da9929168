/*
 * Decides whether one stored record falls outside the portfolio criteria, testing the dealer first
 * and then the field the chosen view depends on. The constructor trims both texts once, so later
 * calls compare plain strings.
 */
#include "positions/PortfolioFilter.h"

#include "positions/PositionReads.h"

namespace positions {

// Only a reference to the criteria is kept, so they must outlive the filter.
PortfolioFilter::PortfolioFilter(const PM_FILTER& criteria)
    : criteria_(criteria),
      account_(FieldText(criteria.Account, sizeof criteria.Account)),
      participant_(FieldText(criteria.Participant, sizeof criteria.Participant)) {}

bool PortfolioFilter::LeavesOut(std::int32_t branch, std::int32_t user, std::int16_t proClient,
                                const std::string& account, const std::string& participant) const {
  if (branch != criteria_.BranchId || user != criteria_.UserId) return true;
  switch (criteria_.View) {
    case kViewProprietary:
      return proClient != kProprietaryCode;
    case kViewClients:
      // An empty criteria account accepts all clients.
      return proClient != kClientCode || (!account_.empty() && account_ != account);
    case kViewParticipant:
      return participant_ != participant;
    default:
      return false;
  }
}

}  // namespace positions
