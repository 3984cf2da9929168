// The order value limit messages of branches and users as the host lays
// them out (big-endian bodies after the 40-byte header), the limits a helper
// holds in the terminal's order, and the parsed line of a limit upload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace limits {

constexpr size_t kHostHeaderLength = 40;

#pragma pack(push, 1)
// Branch list request (5122).
struct BRANCH_LIST_REQUEST {
    uint8_t header[40];
    char member_id[5];
    uint8_t zero;
};
static_assert(sizeof(BRANCH_LIST_REQUEST) == 46);

// User list request (5126).
struct USER_LIST_REQUEST {
    uint8_t header[40];
    char member_id[5];
    uint8_t zero;
    int16_t branch_id;
};
static_assert(sizeof(USER_LIST_REQUEST) == 48);
static_assert(offsetof(USER_LIST_REQUEST, branch_id) == 46);

// A branch's limits (5124, 5125, 5716, 5717): futures then options, each
// buy set, sell set, buy used, sell used.
struct BRANCH_LIMIT_RECORD {
    uint8_t header[40];
    char member_id[5];
    char branch_name[25];
    int16_t branch_id;
    double futures[4];
    double options[4];
};
static_assert(sizeof(BRANCH_LIMIT_RECORD) == 136);
static_assert(offsetof(BRANCH_LIMIT_RECORD, branch_name) == 45);
static_assert(offsetof(BRANCH_LIMIT_RECORD, branch_id) == 70);
static_assert(offsetof(BRANCH_LIMIT_RECORD, futures) == 72);
static_assert(offsetof(BRANCH_LIMIT_RECORD, options) == 104);

// A user's limits (5128, 5129, 5730, 5731, 5720): futures then options,
// each the branch's buy set, sell set, buy used, sell used, then the user's.
struct USER_LIMIT_RECORD {
    uint8_t header[40];
    char member_id[5];
    uint8_t zero1;
    int16_t branch_id;
    char user_name[25];
    uint8_t zero2;
    int32_t user_id;
    uint8_t zero3[2];
    double futures[8];
    double options[8];
};
static_assert(sizeof(USER_LIMIT_RECORD) == 208);
static_assert(offsetof(USER_LIMIT_RECORD, branch_id) == 46);
static_assert(offsetof(USER_LIMIT_RECORD, user_name) == 48);
static_assert(offsetof(USER_LIMIT_RECORD, user_id) == 74);
static_assert(offsetof(USER_LIMIT_RECORD, futures) == 80);
static_assert(offsetof(USER_LIMIT_RECORD, options) == 144);
#pragma pack(pop)

// The list replies (5123, 5127): the count at 40, the ids from 48.
constexpr size_t kListCountAt = 40, kListIdsAt = 48;
constexpr int kMaxBranchIds = 99, kMaxUserIds = 100;
// An error reply's text: 128 characters from 54.
constexpr size_t kErrorTextAt = 54, kErrorTextLength = 128;

// The amounts: rupees times 10^7 on the wire and in the helpers; -1.0 is
// unlimited.
constexpr double kUnlimited = -1.0;
// The places of an amount in a group of four (branch) or of eight (user:
// the branch's four, then the user's).
enum LimitPlace : int { kBuySet = 0, kSellSet = 1, kBuyUsed = 2, kSellUsed = 3, kUserPlaces = 4 };

// The limits a branch helper holds.
struct BranchLimits {
    int32_t branchId = 0;
    char branchName[26] = {};
    std::string errorText;
    double futures[4] = {};
    double options[4] = {};
};

// The limits a user helper holds.
struct UserLimits {
    int32_t userId = 0;
    char userName[26] = {};
    int32_t branchId = 0;
    std::string errorText;
    double futures[8] = {};
    double options[8] = {};
};

// One uploaded line, parsed: the set limits only.
struct LIMIT_UPLOAD_RECORD {
    char member_id[5] = {};
    int16_t branch_id = 0;
    int32_t user_id = 0;  // not used for a branch
    double futures_buy = 0, futures_sell = 0, options_buy = 0, options_sell = 0;
    // An order limits line: 1 order limits, 2 spread limits; its two
    // limits (-1 unlimited, the value in host units).
    char limit_type = 0;
    double quantity = 0, value = 0;
};

}  // namespace limits
