#pragma once
// The parsed lines of the four exchange master files: each '|'-separated
// column is copied into a fixed slot of a blank-filled buffer, so the record
// builders can read every field at a known byte position.

#include <cstddef>
#include <cstdint>

// cd_participant.txt: 4 columns, then a 10-character time stamp.
struct PARTICIPANT_FILE_LINE {
    char participant_id[13];    // column 1, at most 12 characters, zero-ended
    char participant_name[26];  // column 2, at most 25 characters, zero-ended
    char status;                // column 3, first character
    char delete_flag;           // column 4, first character
    char update_time[10];       // the tail, not zero-ended
    char spare[5];              // stays blank
};
static_assert(sizeof(PARTICIPANT_FILE_LINE) == 56);
static_assert(offsetof(PARTICIPANT_FILE_LINE, update_time) == 41);

// cd_contract.txt: 68 columns, then the delete flag. The builder of the
// contract record reads it by byte position; only the positions the loader
// itself needs are named.
struct CONTRACT_FILE_LINE {
    char bytes[514];
};
static_assert(sizeof(CONTRACT_FILE_LINE) == 514);

// cd_spd_contract.txt: 28 columns, then the delete flag.
struct SPDCONTRACT_FILE_LINE {
    char bytes[240];
};
static_assert(sizeof(SPDCONTRACT_FILE_LINE) == 240);

// cd_comb_contract.txt: 12 columns, then an 11-character tail.
struct CROSSCURR_FILE_LINE {
    char bytes[111];
};
static_assert(sizeof(CROSSCURR_FILE_LINE) == 111);

// Byte positions the loaders use.
namespace masterline {
constexpr int kContractToken = 0;
constexpr int kContractSymbol = 21;        // column 4, trimmed, 11 bytes
constexpr int kContractSeries = 32;        // column 5
constexpr int kContractPrecision = 63;      // column 10, one digit
constexpr int kContractCol14 = 75;         // an asset's interest-rate value (a bond's coupon)
constexpr int kContractCol24 = 92;         // "2" on asset lines that are loaded
constexpr int kContractCol29 = 118;        // an asset's interest-rate date (a bond's maturity)
constexpr int kContractUpdateTime = 353;   // column 48
constexpr int kContractMultiplier = 393;   // column 52
constexpr int kContractDeleteFlag = 502;
constexpr int kContractMasterSymbol = 503;
constexpr int kSpdDeleteFlag = 239;
}  // namespace masterline

// A line of the capital-market security master in its fixed-position form:
// the builder of the contract record reads it by byte position (the last
// field, a number at 308, ends at 319).
struct SECURITY_FILE_LINE {
    char bytes[320];
};
static_assert(sizeof(SECURITY_FILE_LINE) == 320);
