// The exercise and position-liquidation slip: the host's confirmation of a
// request's entry, modification or cancellation, or the same record built
// from a stored request, printed in either layout.
#pragma once

#include <cstdint>
#include <functional>

struct ldb_expl_info;

// The 160-byte confirmation; its fields by the offsets below.
struct EXPL_CONF {
    uint8_t bytes[160];
};
static_assert(sizeof(EXPL_CONF) == 160);

namespace explconf {
constexpr int kTransactionCode = 10, kInstrument = 46, kSymbol = 52, kExpiry = 62, kStrike = 66, kOptionType = 70,
              kRequestKind = 74, kRequestNumber = 76, kMarketType = 84, kAccount = 86, kQuantity = 96,
              kProClient = 100, kExerciseKind = 102, kRequestTime = 104, kBranch = 108, kUserId = 110,
              kTradingMember = 112, kRemarks = 117, kParticipant = 147;
}  // namespace explconf

// The slip's texts, each terminated.
struct EXERCISE_SLIP {
    char tradingMemberId[6];
    char userId[6];
    char branchId[4];
    char requestNumber[16];
    char quantity[10];
    char accountNumber[11];
    char proClient[4];
    char remarks[31];
    char requestTime[11];
    char symbol[11];
    char instrument[7];
    char optionType[3];
    char strikePrice[11];
    char expiryDate[12];
    char participant[13];
};

// Turns a stored request into its confirmation record (the post-trade
// requests own it); printing holds it in a slot that they fill.
using ExPlConfirmationBuilder = std::function<void(const ldb_expl_info& record, EXPL_CONF& conf)>;
void SetExPlConfirmationBuilder(ExPlConfirmationBuilder builder);
