#include "limits/OrdLimRecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/HostMessage.h"
#include "common/WireBytes.h"
#include "limits/UserList.h"

namespace ordlim {

namespace {

constexpr size_t kCodeAt = 10, kErrorAt = 12, kLengthAt = 38;
constexpr size_t kMemberAt = offsetof(ORDER_LIMITS_BODY, member_id), kUserAt = offsetof(ORDER_LIMITS_BODY, user_id);
constexpr size_t kListCountAt = 40, kListIdsAt = 48, kBranchAt = 46;
constexpr size_t kUserListLength = 48;

// The header in the terminal's order: blanks in 8 and 9, the code, the length.
std::vector<uint8_t> NewRequest(int16_t code, size_t length) {
    std::vector<uint8_t> out(length, 0);
    out[8] = ' ';
    out[9] = ' ';
    const int16_t n = static_cast<int16_t>(length);
    std::memcpy(out.data() + kCodeAt, &code, 2);
    std::memcpy(out.data() + kLengthAt, &n, 2);
    return out;
}

void PutMember(std::vector<uint8_t>& out, const std::string& member, char pad) {
    std::memset(out.data() + kMemberAt, pad, 5);
    std::memcpy(out.data() + kMemberAt, member.data(), member.size() < 5 ? member.size() : 5);
}

void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    wire::PutBe32(p, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(p + 4, static_cast<uint32_t>(bits));
}

bool SameDouble(double a, double b) { return a == b; }

}  // namespace

std::vector<uint8_t> UserListRequest(const std::string& member, int16_t branch) {
    std::vector<uint8_t> out = NewRequest(TC_USER_LIST_REQ, kUserListLength);
    PutMember(out, member, ' ');
    wire::PutBe16(out.data() + kBranchAt, static_cast<uint16_t>(branch));
    return out;
}

std::vector<uint8_t> LimitInquiry(int16_t code, const std::string& member, int32_t user) {
    std::vector<uint8_t> out =
        NewRequest(code, code == TC_USER_LIMITS_REQ ? sizeof(LIMIT_INQUIRY) : sizeof(ORDER_LIMITS_BODY));
    PutMember(out, member, ' ');
    wire::PutBe32(out.data() + kUserAt, static_cast<uint32_t>(user));
    return out;
}

std::vector<uint8_t> LimitSetting(int16_t code, const std::string& member, int32_t user, double quantity,
                                  double value) {
    std::vector<uint8_t> out =
        NewRequest(code, code == TC_ORD_LIMIT_SET_CM ? sizeof(CM_ORDER_LIMITS_SET) : sizeof(ORDER_LIMITS_BODY));
    PutMember(out, member, ' ');
    wire::PutBe32(out.data() + kUserAt, static_cast<uint32_t>(user));
    PutBeDouble(out.data() + offsetof(ORDER_LIMITS_BODY, quantity), quantity);
    PutBeDouble(out.data() + offsetof(ORDER_LIMITS_BODY, value), value);
    return out;
}

bool ReadHeader(const HostMessage& reply, int16_t& code, int16_t& error) {
    if (!reply.Has(0, 40)) return false;
    std::memcpy(&code, reply.data + kCodeAt, 2);
    std::memcpy(&error, reply.data + kErrorAt, 2);
    return true;
}

bool ReadLimitsReply(const HostMessage& reply, LimitsReply& out) {
    if (!reply.Has(0, sizeof(ORDER_LIMITS_BODY))) return false;
    ReadHeader(reply, out.code, out.error);
    out.user = reply.Be32(kUserAt);
    out.quantity = reply.BeDouble(offsetof(ORDER_LIMITS_BODY, quantity));
    out.value = reply.BeDouble(offsetof(ORDER_LIMITS_BODY, value));
    return true;
}

bool ReadUserList(const HostMessage& reply, std::vector<int32_t>& ids) { return userlist::Parse(reply, ids); }

std::string CmErrorText(const HostMessage& reply) {
    if (!reply.data || reply.length <= kCmErrorTextAt) return {};
    const size_t n = reply.length - kCmErrorTextAt < kCmErrorTextLength ? reply.length - kCmErrorTextAt
                                                                        : kCmErrorTextLength;
    const char* from = reinterpret_cast<const char*>(reply.data + kCmErrorTextAt);
    std::string text(from, strnlen(from, n));
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? std::string() : text.substr(0, dot + 1);
}

// ---- Checks -------------------------------------------------------------------------------------------------

ShownLimits ReadGroup(const GroupInput& in, int32_t user, double perLakh) {
    ShownLimits g;
    g.user = user;
    if (in.unlimited) {
        g.kind = ShownLimits::kUnlimitedKind;
        g.value = g.quantity = kUnlimited;
        return g;
    }
    g.kind = ShownLimits::kLimitedKind;
    if (in.value.empty()) g.valueMissing = true;
    else g.value = std::strtod(in.value.c_str(), nullptr) * perLakh;
    if (in.quantity.empty()) g.quantityMissing = true;
    else g.quantity = std::strtod(in.quantity.c_str(), nullptr);
    return g;
}

SetDecision DecideSet(const GroupInput& in, const ShownLimits& shown, double perLakh) {
    const ShownLimits g = ReadGroup(in, shown.user, perLakh);
    SetDecision d{kSend, g.value, g.quantity};
    const bool limited = g.kind == ShownLimits::kLimitedKind;
    if (limited && g.valueMissing) d.outcome = kValueMissing;
    else if (limited && g.quantityMissing) d.outcome = kQuantityMissing;
    else if (limited && SameDouble(g.value, shown.value) && SameDouble(g.quantity, shown.quantity)) d.outcome = kUnchanged;
    else if (!limited && shown.kind == ShownLimits::kUnlimitedKind) d.outcome = kUnchanged;
    return d;
}

std::string ValueText(double value, double perLakh) {
    if (value == kUnlimited) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value / perLakh);
    return text;
}

std::string QuantityText(double quantity) {
    if (quantity == kUnlimited) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", quantity);
    return text;
}

std::string CdErrorText(int16_t error) {
    switch (error) {
        case ERR_VALUE_ABOVE_CM_LIMIT: return "The value lmt exceeds the lmt set by CM.";
        case ERR_FUNCTION_NOT_AVAILABLE: return "Function Not Available";
        case ERR_INVALID_USER: return "Invalid User";
        case ERR_NOT_FOUND: return "not found.";
        default: return "Unable to update";
    }
}

}  // namespace ordlim
