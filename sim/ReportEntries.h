// The entries of the interactive reports' data records, one function a
// layout: the derivatives' order entry (166 bytes), spread order entry (200),
// trade entry (96), and the capital market's order (146) and trade (76)
// entries. Numbers big-endian; the derivatives' order and activity flags as
// the terminal reads them, byte 0 first, not reversed.
#pragma once

#include <cstdint>
#include <string>

#include "sim/MasterData.h"
#include "sim/OrderBook.h"
#include "sim/OrderHistory.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kFoOrderEntrySize = 166;
constexpr size_t kFoSpreadEntrySize = 200;
constexpr size_t kFoTradeEntrySize = 96;
constexpr size_t kCmOrderEntrySize = 146;
constexpr size_t kCmTradeEntrySize = 76;

// What a trade entry calls its fill.
enum : int16_t {
    kTradeTraded = 2,
    kTradeModified = 5,
    kTradeCancelled = 6,
    kTradeLeftOut = 7,  // in doubt: a cancellation or modification waits for its answer
};

// The contract of an entry (or of a leg): the master's, else the order's texts.
struct EntryContract {
    std::string instrument, symbol, series, optionType;
    int32_t expiry = 0, strike = 0;
    int16_t caLevel = 0;
};
EntryContract ContractOf(const MasterData& master, int32_t token, const BookOrder& o, int leg);
EntryContract ContractOf(const Contract& c);
// The 28 bytes of a contract in every report layout of the derivatives:
// instrument 0, symbol 6, expiry 16, strike 20, option type 24, corporate-action level 26.
void PutContract(Bytes& b, size_t at, const EntryContract& c);
// A price of the capital market, in paise, from host units (10^-7).
int32_t Paise(int32_t hostUnits);

// The order's fields as the event `e` left them; `dealerName` the order
// user's name.
Bytes FoOrderEntry(const BookOrder& o, const OrderEvent& e, const EntryContract& c, const std::string& dealerName);
// The order entry of the first leg, then the second leg and the price difference.
Bytes FoSpreadEntry(const BookOrder& o, const OrderEvent& e, const EntryContract& first, const EntryContract& second,
                    const std::string& dealerName);
Bytes FoTradeEntry(const FillSide& f, const BookOrder& o, const EntryContract& c, int16_t activity);
Bytes CmOrderEntry(const BookOrder& o, const OrderEvent& e, const EntryContract& c);
Bytes CmTradeEntry(const FillSide& f, const BookOrder& o, const EntryContract& c, int16_t activity);

}  // namespace hostsim
