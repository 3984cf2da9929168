// What the host helper asks of the order windows it tells about changed
// orders. The windows' own subsystems implement these beside their window
// class; the helper reaches them through its link, which answers a
// registered window only while it is valid and visible.
#pragma once

#include <cstdint>

// The payload of a WM_ORDER_BOOK_CHANGED whose low word is the trade
// confirmation's code: a stored fill of an order, in the PC's order.
struct ORDER_BOOK_FILL {
    double order_number;
    int32_t remaining;      // the order's quantity still open after the fill
    int32_t fill_quantity;
    int16_t side;           // 1 buy, 2 sell
};
static_assert(sizeof(ORDER_BOOK_FILL) == 24);

// Every window told with WM_ORDER_BOOK_CHANGED.
class COrderBookWindow {
public:
    virtual ~COrderBookWindow() = default;
};

// The outstanding-orders inquiry (window kind 28).
class IOutstandingOrdersInq : public virtual COrderBookWindow {
public:
    // The token its criteria select; 0 selects every contract.
    virtual int32_t GetCriteriaToken() const = 0;
    // True while it shows its results (false while it shows its criteria).
    virtual bool IsShowingResults() const = 0;
};

// The order log (window kind 65).
class IOutstandingVListWnd : public virtual COrderBookWindow {
public:
    // True once its list has been loaded.
    virtual bool IsLoaded() const = 0;
};

// The spread outstanding-orders window (window kind 31).
class ISpdOutOrdDetails : public virtual COrderBookWindow {
public:
    // The tokens of the two legs it shows.
    virtual void GetFilter(int32_t* leg1Token, int32_t* leg2Token) const = 0;
};

// The multi-leg order window (window kind 21): gets the multi-leg rejections
// that answer its own request as replies (WM_HOST_DATA).
class IMultiLegOrderWindow : public virtual COrderBookWindow {};
