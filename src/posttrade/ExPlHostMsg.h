// The 160-byte exercise and position-liquidation reply and confirmation
// (4001, 4002, 4006, 4007, 4009, 4010) and its fields read once, at the
// border, into PC order: the handlers work on the typed copy and never write
// into the message they are handed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HostMessage.h"
#include "printing/ExerciseSlips.h"

// The owner's name for the slip's 160-byte record: one layout.
using EXPL_HOST_MSG = EXPL_CONF;

namespace explmsg {

using namespace explconf;
constexpr size_t kLength = sizeof(EXPL_HOST_MSG);
constexpr int kLogTime = 4, kErrorCode = 12, kCopyMark = 37, kParty = 40, kToken = 42, kCaLevel = 72;

// Offset 74 and the record's kind letter.
constexpr int16_t kRequestExercise = 1;
constexpr int16_t kRequestLiquidation = 2;
// Offset 102.
constexpr int16_t kDoNotExercise = 2;
// Offset 100 and the record's Pro/Cli.
constexpr int16_t kClient = 1;
constexpr int16_t kOwnAccount = 2;
// Offset 40: who acted.
constexpr int16_t kPartyExchange = 1;
constexpr int16_t kPartyClearingMember = 2;

}  // namespace explmsg

// One message's fields in PC order; texts without trailing blanks, control
// bytes and DEL, each terminated within its field.
struct EXPL_FIELDS {
    int16_t transactionCode;
    int16_t errorCode;
    int32_t logTime;
    uint8_t copyMark;  // header byte 37: non-zero marks a copy
    int16_t party;
    int32_t token;
    char instrument[7];
    char symbol[11];
    int32_t expiry;
    int32_t strike;  // host units; not positive for a contract without strike
    char optionType[3];
    int16_t caLevel;
    int16_t requestKind;
    double requestNumber;
    int16_t marketType;
    char account[11];
    int32_t quantity;
    int16_t proClient;
    int16_t exerciseType;
    int32_t entryTime;
    int16_t branchId;
    int16_t userId;
    char tradingMember[6];
    char remarks[31];
    char participant[13];
};

// The fields of a message of at least kLength bytes; a shorter one reads
// zeros and empty texts where it ends.
EXPL_FIELDS ReadExPlFields(HostMessage message);
