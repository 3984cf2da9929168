// The order and spread limits of one user as the host lays them out: the
// inquiries, the settings of both markets and the 66-byte limits body of
// their replies; the requests built whole and the replies read bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/TransactionCodes.h"

struct HostMessage;

namespace ordlim {

#pragma pack(push, 1)
// Order limit inquiry (5133).
struct LIMIT_INQUIRY {
    uint8_t header[40];
    char member_id[5];
    uint8_t zero;
    int32_t user_id;
};
static_assert(sizeof(LIMIT_INQUIRY) == 50);

// The limits body: the spread inquiry (5254, limits zero), the settings
// 5732 and 5771 and every limits reply.
struct ORDER_LIMITS_BODY {
    uint8_t header[40];
    char member_id[5];
    uint8_t zero;
    int32_t user_id;
    double quantity;
    double value;
};
static_assert(sizeof(ORDER_LIMITS_BODY) == 66);
static_assert(offsetof(ORDER_LIMITS_BODY, quantity) == 50);
static_assert(offsetof(ORDER_LIMITS_BODY, value) == 58);

// The capital market's setting (5721).
struct CM_ORDER_LIMITS_SET {
    ORDER_LIMITS_BODY body;
    uint8_t zero[2];
};
static_assert(sizeof(CM_ORDER_LIMITS_SET) == 68);
#pragma pack(pop)

// Host units of a value limit typed in lakhs.
constexpr double kCdPerLakh = 1e12, kCmPerLakh = 1e7;
constexpr double kUnlimited = -1.0;
// A capital-market error reply's text: at most 128 characters from 52.
constexpr size_t kCmErrorTextAt = 52, kCmErrorTextLength = 128;
constexpr int kMaxUsers = 100;

// The user list request (5126) of the member; the branch only for a branch
// manager.
std::vector<uint8_t> UserListRequest(const std::string& member, int16_t branch);
// 5133 (50 bytes) or 5254 (66 bytes, limits zero) for one user.
std::vector<uint8_t> LimitInquiry(int16_t code, const std::string& member, int32_t user);
// 5732 or 5771 (66 bytes), or 5721 (68 bytes); the limits in host units.
std::vector<uint8_t> LimitSetting(int16_t code, const std::string& member, int32_t user, double quantity,
                                  double value);

// A limits reply in the terminal's order.
struct LimitsReply {
    int16_t code = 0;
    int16_t error = 0;
    int32_t user = 0;
    double quantity = 0, value = 0;
};
// The header's code and error of any reply; false when shorter than a header.
bool ReadHeader(const HostMessage& reply, int16_t& code, int16_t& error);
// False (nothing read) for a reply shorter than the limits body.
bool ReadLimitsReply(const HostMessage& reply, LimitsReply& out);
// A 5127's user ids; false for a count outside 0 to 100 or ids beyond its end.
bool ReadUserList(const HostMessage& reply, std::vector<int32_t>& ids);
// A capital-market error reply's text cut just after its last full stop;
// empty without one.
std::string CmErrorText(const HostMessage& reply);

// ---- The page's checks --------------------------------------------------------------------------------------

// What a group of the page holds when its set button is pressed.
struct GroupInput {
    bool unlimited = false;
    std::string value, quantity;  // the edits' texts
};

// What the page last showed of a group (the last inquiry reply).
struct ShownLimits {
    double value = 0, quantity = 0;
    int32_t user = 0;
    enum Kind : int { kNone = 0, kUnlimitedKind = 1, kLimitedKind = 2 } kind = kNone;
    bool valueMissing = false, quantityMissing = false;
};

enum SetOutcome : int { kUnchanged = 0, kValueMissing = 1, kQuantityMissing = 2, kSend = 3 };

// The group as limits in host units (perLakh: 10^12 or 10^7) and the
// outcome against what was shown: unchanged, a missing edit, or send.
struct SetDecision {
    SetOutcome outcome = kUnchanged;
    double value = 0, quantity = 0;
};
SetDecision DecideSet(const GroupInput& in, const ShownLimits& shown, double perLakh);
// The group as the page reads it back after a reply (its kind and limits).
ShownLimits ReadGroup(const GroupInput& in, int32_t user, double perLakh);

// The texts a reply's limits show: an empty value edit for -1, else
// value / perLakh with two decimals; an empty quantity edit for -1, else "%.0f".
std::string ValueText(double value, double perLakh);
std::string QuantityText(double quantity);

// The CD reply's error text by its code.
std::string CdErrorText(int16_t error);

}  // namespace ordlim
