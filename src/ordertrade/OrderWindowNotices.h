// What the host helper asks of the order windows it tells about changed
// orders. The windows' own subsystems implement these beside their window
// class; the helper reaches them through its link, which checks that the
// registered window is valid and visible before every post.
#pragma once

#include <cstdint>

// The outstanding-orders inquiry (window kind 28).
class COutstandingOrdersInq {
public:
    virtual ~COutstandingOrdersInq() = default;
    // The token its criteria select; 0 selects every contract.
    virtual int32_t GetCriteriaToken() const = 0;
    // True while it shows its results (false while it shows its criteria).
    virtual bool IsShowingResults() const = 0;
};
