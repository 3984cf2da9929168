// The rules by which a contract's order-entry limits follow the user's price
// limit settings: clamping into the contract's range, applying one setting,
// rounding up to the tick size.
#pragma once

#include <cstdint>

#include "localdb/records/ClientTypes.h"
#include "localdb/records/UserRecords.h"

namespace localdb {

// Percentages are stored times this.
inline constexpr int64_t kPercentScale = 10000000;

// Stored limits outside [low, high] move to the range's ends; a contract
// without a record (existing false) starts from the range itself.
void ClampLimits(ldb_ord_ent_lim& lim, const CONTRACT_PRICE_RANGE& range, bool existing);
// Applies one user price limit setting to the sides it names.
void ApplyLimit(ldb_ord_ent_lim& lim, const ldb_user_price_limit& setting, const CONTRACT_PRICE_RANGE& range);
// The computed lower and upper prices of a percentage setting.
void PercentPrices(const ldb_user_price_limit& setting, int32_t base, int32_t& lower, int32_t& upper);
// Raises a price that is not a multiple of the tick to the next one; a zero
// or negative tick leaves it unchanged.
int32_t RoundUpToTick(int32_t price, int32_t tick);
void RoundLimits(ldb_ord_ent_lim& lim, int32_t tick);

}  // namespace localdb
