// The order side of the multiple trade cancellation and modification: reads
// one order's live trades from the derivatives user database, decides with the
// seven refusal rules whether they may be cancelled or modified from here,
// keeps one working record per trade, and fills the host request of one trade.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ordertrade/HostRecords.h"

class CKorvexDB;

namespace multitrade {

enum TradeRunMode : int { kCancellation = 1, kModification = 2 };

// The working record of one trade: texts as the request takes them.
struct TRADE_WORK_INFO {
    std::string instrument, symbol, series, expiry, strike, optionType, quantity;
    int16_t tradeSide = 0;    // 1 buy, 2 sell: which side's fields are the trade's own
    int16_t requestSide = 0;  // the request's buy/sell character
    char bookGroup = '0';     // '1'..'4'
    int32_t fillNumber = 0, fillQuantity = 0, fillPrice = 0;
    std::string buyAccount, buyParticipant, buyBroker, sellAccount, sellParticipant, sellBroker;
    char buyOpenClose = ' ', buyCover = ' ', sellOpenClose = ' ', sellCover = ' ';
    std::string buyPan, sellPan;
};

// One row of the trade list: number, price, quantity, "PRO"/"CLI", account,
// participant (shown in cancellation mode only).
struct TRADE_LIST_ROW {
    std::string text[6];
};

// The order's details as the dialog shows them.
struct ORDER_DETAILS {
    bool shown = false;
    std::string buySell, instrument, symbol, expiry, strike, optionType, traded, outstanding;
};

struct TRADE_DETAILS {
    int statusText = 0;  // the text id of the outcome; 0 when the trades may be acted on
    bool refused = false;
    std::vector<TRADE_WORK_INFO> trades;
    std::vector<TRADE_LIST_ROW> rows;  // empty when the refusal clears the list
    ORDER_DETAILS order;               // cleared by the filter's refusal
    std::string newParticipant;        // modification mode: the first trade's participant
};

// Get Details: the order number as typed (a text that does not convert finds
// no trade), the Account and Participant filters as typed, the member's
// trading member id (trailing blanks cut) and the mode.
TRADE_DETAILS GetTradeDetails(CKorvexDB& db, const std::string& orderText, const std::string& account,
                              const std::string& participant, const std::string& member, int mode);

// The 234-byte request of one trade: 5440 (new volume 0) or 5445 (new
// volume the trade quantity); numbers big-endian.
void FillTradeRequest(TRADE_MOD_REQUEST& request, const TRADE_WORK_INFO& trade, int16_t code, int32_t userId);

// The own side of a trade holds the pair exactly.
bool TradeHasNewClient(const TRADE_WORK_INFO& trade, const std::string& account, const std::string& participant);
// A copy of the trade with the new account (at most 10), participant (at most 12) and PAN on its own side.
TRADE_WORK_INFO SetNewClient(const TRADE_WORK_INFO& trade, const std::string& account, const std::string& participant,
                             const std::string& pan);

// The modification run's checks of the new client, in their order: the text
// id of the refusal, 0 when the client passes.
int CheckNewAccount(CKorvexDB& db, const std::string& account, const std::string& member, bool debarredPresent);
int CheckNewParticipant(CKorvexDB& db, const std::string& participant, const std::string& member);
// Every trade already has the pair (an empty array too).
bool IsTradeInfoUnchanged(const std::vector<TRADE_WORK_INFO>& trades, const std::string& account,
                          const std::string& participant);
// The question before the modification run, naming the pair when some trade already has it.
std::string ModifyQuestion(const std::vector<TRADE_WORK_INFO>& trades, const std::string& account,
                           const std::string& participant);

}  // namespace multitrade
