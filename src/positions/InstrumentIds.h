#pragma once
// The ranges of the exchange's instrument ids: futures from 201 to 1000,
// options above.

namespace positions {

inline constexpr int kFirstFuturesId = 201;
inline constexpr int kOptionIdsAbove = 1000;
inline bool IsFuturesId(int id) { return id >= kFirstFuturesId && id <= kOptionIdsAbove; }

}  // namespace positions
