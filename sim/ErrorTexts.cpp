#include "sim/ErrorTexts.h"

namespace hostsim {

namespace {

struct Entry {
    uint16_t code;
    const char* text;
};

// The codes the host refuses with and those its scripted refusals name, with
// the exchange's texts where the terminal's tables hold the code (a full stop
// added where the exchange's text has none: the terminal keeps a reply's
// text up to its last one), the host's own texts for the others.
const Entry kTexts[] = {
    {1371, "Wrong input has been received for trade modification."},
    {16000, "Market is not open for trading."},
    {16012, "Invalid Symbol/Series."},
    {16049, "Contract Suspended."},
    {16052, "Function Not Available."},
    {16251, "Trade Modification with difference in quantities is received."},
    {16273, "not found."},
    {16282, "The Order quantity is greater than the Issued capital."},
    {16284, "The Order Price is out of the day's price range."},
    {16285, "is not active."},
    {16307, "The Order has been cancelled due to quantity freeze."},
    {16308, "The Order has been cancelled due to price freeze."},
    {16332, "Order cancelled by the system."},
    {16343, "The Order to be cancelled has changed."},
    {16344, "The Order cannot be cancelled."},
    {16346, "The Order cannot be modified."},
    {16373, "A cancellation request for this auction is already pending."},
    {16387, "Contract not allowed to trade in."},
    {16388, "Order cancelled by the system."},
    {16389, "The order is not allowed in this book."},
    {16404, "The Order has been cancelled due to admin suspension of Contract."},
    {16418, "Rate Exceeded."},
    {16419, "Order contains invalid data."},
    {16443, "Order value exceeds the order limit value."},
    {16445, "Stoploss orders are not allowed."},
    {16446, "Market If Touched orders are not allowed."},
    {16447, "Order Entry is not allowed in Preopen Session."},
    {16448, "Difference between limit price and trigger price is beyond permissible range."},
    {16480, "The auction is already closed."},
    {16481, "The auction does not exist."},
    {16586, "Order Entry Not Allowed."},
    {16606, "Quantity is greater than freeze quantity."},
    {16607, "Spread order entry not allowed."},
    {16608, "Spread/2L/3L entry allowed only if market is open."},
    {16609, "Spread/2L/3L entry not allowed as contract is not open."},
    {16611, "since modification to quantity freeze not allowed during PREOPEN."},
    {16615, "Can't modify order of TM."},
    {16616, "Can't cancel order of TM."},
    {16617, "Can't manipulate trade of TM."},
    {16636, "Futures Buy Branch Order Value Limit has been exceeded."},
    {16637, "Futures Sell Branch Order Value Limit has been exceeded."},
    {16638, "Options Buy Branch Order Value Limit has been exceeded."},
    {16639, "Options Sell Branch Order Value Limit has been exceeded."},
    {16640, "Futures Buy User Order Value Limit has been exceeded."},
    {16641, "Futures Sell User Order Value Limit has been exceeded."},
    {16642, "Options Buy User Order Value Limit has been exceeded."},
    {16643, "Options Sell User Order Value Limit has been exceeded."},
    {16675, "System error. Orders were not completely cancelled by the system."},
    {16677, "Orders cancelled by the system."},
    {16690, "Trade mod-rejected due to Broker Closeout."},
    {16793, "Order entered has invalid data."},
    {16794, "Order entered has invalid data."},
    {16795, "Order Cancelled due to Voluntary Closeout."},
    {16796, "Order Cancelled due to OI violation."},
    {16807, "The Account is Debarred by Exchange."},
    {17039, "Client code/Participant modification not allowed."},
    {17045, "Order quantity exceeds the order limit quantity."},
    {17067, "BOC order modification is rejected as order is tradable."},
    {17070, "The Price is out of the current execution range."},
    {17071, "The Order could have resulted in self trade."},
    {17181, "Contract not traded. Market order not allowed."},
    {17182, "Order could have resulted in trade beyond mark-up price."},
    {17184, "Order Rejected as user has NO trading rights."},
};

// The words of the reason codes the host sends, as the terminal names the
// object a refusal concerns.
const Entry kReasons[] = {
    {5, "SECURITY"},
    {11, "ORD_NUMBER"},
    {35, "Normal market is in postclose -"},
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

std::string RefusalText(uint16_t error, int16_t reason) {
    for (const Entry& e : kReasons)
        if (e.code == reason) return std::string(e.text) + " " + ErrorText(error);
    return ErrorText(error);
}

}  // namespace hostsim
