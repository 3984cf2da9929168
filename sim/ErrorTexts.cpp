#include "sim/ErrorTexts.h"

namespace hostsim {

namespace {

struct Entry {
    uint16_t code;
    const char* text;
};

// The codes whose texts the terminal's order and trade lines branch on.
const Entry kTexts[] = {
    {1371, "Wrong input has been received for trade modification."},
    {16000, "The request was refused: its order details do not match the exchange's."},
    {16012, "The user is not allowed to make this request."},
    {16052, "Requests are not allowed in the current market status."},
    {16251, "Trade modification with a difference in quantities was received."},
    {16273, "No orders were found for this request."},
    {16284, "The order is not in the exchange's book."},
    {16285, "The order's details are not valid."},
    {16307, "Quantity freeze rejected."},
    {16308, "Price freeze rejected."},
    {16332, "Order cancelled by the system."},
    {16346, "The modification is not allowed for this order."},
    {16373, "A cancellation request for this auction is already pending."},
    {16387, "Orders are not accepted while the market is closed."},
    {16388, "Order cancelled by the system."},
    {16389, "The order is not allowed in this book."},
    {16404, "Freeze cancelled due to admin suspension of the contract."},
    {16418, "The contract is suspended."},
    {16443, "The order price is outside the day's price range."},
    {16445, "The order quantity is above the allowed limit."},
    {16446, "The order value is above the allowed limit."},
    {16448, "The disclosed quantity is not valid."},
    {16480, "The auction is already closed."},
    {16481, "The auction does not exist."},
    {16586, "The participant is not valid."},
    {16606, "Quantity is greater than freeze quantity."},
    {16607, "Spread order entry not allowed."},
    {16608, "Multi-leg order entry not allowed."},
    {16611, "The account is not valid."},
    {16615, "The order has already been traded."},
    {16616, "The order cannot be cancelled now."},
    {16617, "The trade modification or cancellation period is over."},
    {16636, "The trading member is suspended."},
    {16637, "The trading member is in close-out."},
    {16638, "The user is suspended."},
    {16639, "The branch limit has been exceeded."},
    {16640, "The user limit has been exceeded."},
    {16641, "The order exceeds the open position limit."},
    {16642, "The client is not allowed to trade this contract."},
    {16643, "The collateral limit has been exceeded."},
    {16675, "System error. Orders were not completely cancelled by the system."},
    {16677, "Orders cancelled by the system."},
    {16690, "Trade modification rejected by the exchange."},
    {16793, "The order entered has invalid data."},
    {16794, "The order entered has invalid data."},
    {16795, "Order cancelled due to voluntary close-out."},
    {16796, "Order cancelled due to open interest violation."},
    {16807, "The PAN is not valid."},
    {17039, "The order could not be accepted by the risk system."},
    {17045, "The price is not a multiple of the tick size."},
    {17067, "The algorithm is not approved."},
    {17070, "The price is out of the current execution range."},
    {17071, "The order could have resulted in a self trade."},
    {17181, "The order could have resulted in a trade beyond the mark-down price."},
    {17182, "Order could have resulted in trade beyond mark-up price."},
    {17184, "Order rejected as the user has no trading rights."},
};

}  // namespace

bool HasErrorText(uint16_t error) {
    for (const Entry& e : kTexts)
        if (e.code == error) return true;
    return false;
}

std::string ErrorText(uint16_t error) {
    for (const Entry& e : kTexts)
        if (e.code == error) return e.text;
    return "The request was refused by the exchange.";
}

}  // namespace hostsim
