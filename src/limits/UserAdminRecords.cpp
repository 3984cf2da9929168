#include "limits/UserAdminRecords.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "common/TransactionCodes.h"
#include "common/WireBytes.h"

namespace useradmin {

namespace {
constexpr size_t kMarkerAt = 8, kCodeAt = 10, kLengthAt = 38;
}  // namespace

std::vector<uint8_t> NewRequest(int16_t code, size_t length, const char marker[2]) {
    std::vector<uint8_t> out(length, 0);
    out[kMarkerAt] = static_cast<uint8_t>(marker[0]);
    out[kMarkerAt + 1] = static_cast<uint8_t>(marker[1]);
    const int16_t n = static_cast<int16_t>(length);
    std::memcpy(out.data() + kCodeAt, &code, 2);
    std::memcpy(out.data() + kLengthAt, &n, 2);
    return out;
}

std::vector<uint8_t> UserIdRequest(int16_t code, int32_t user, const char marker[2]) {
    std::vector<uint8_t> out = NewRequest(code, sizeof(USER_ID_REQUEST), marker);
    wire::PutBe32(out.data() + offsetof(USER_ID_REQUEST, user_id), static_cast<uint32_t>(user));
    return out;
}

std::vector<uint8_t> StatusSetRequest(int16_t code, int32_t user, char status, int32_t reference,
                                      const char marker[2]) {
    using R = USER_STATUS_SET_REQUEST;
    std::vector<uint8_t> out = NewRequest(code, sizeof(R), marker);
    wire::PutBe32(out.data() + offsetof(R, user_id), static_cast<uint32_t>(user));
    out[offsetof(R, status)] = static_cast<uint8_t>(status);
    wire::PutBe32(out.data() + offsetof(R, reference), static_cast<uint32_t>(reference));
    out[offsetof(R, modifier)] = 'M';
    return out;
}

std::vector<uint8_t> ResetPasswordRequest(int32_t user, char status, const std::string& password,
                                          const uint8_t reference[4]) {
    using R = RESET_PASSWORD_REQUEST;
    std::vector<uint8_t> out = NewRequest(TC_RESET_PASSWORD_REQ, sizeof(R));
    wire::PutBe32(out.data() + offsetof(R, user_id), static_cast<uint32_t>(user));
    out[offsetof(R, status)] = static_cast<uint8_t>(status);
    uint8_t* field = out.data() + offsetof(R, password);
    std::memset(field, ' ', sizeof(R::password));
    std::memcpy(field, password.data(), password.size() < sizeof(R::password) ? password.size() : sizeof(R::password));
    std::memcpy(out.data() + offsetof(R, reference), reference, 4);
    return out;
}

std::vector<uint8_t> ResetUserCmRequest(int16_t user) {
    std::vector<uint8_t> out = NewRequest(TC_RESET_USER_CM, sizeof(RESET_USER_CM_REQUEST));
    wire::PutBe16(out.data() + offsetof(RESET_USER_CM_REQUEST, user_id), static_cast<uint16_t>(user));
    return out;
}

std::vector<uint8_t> ResetUserCdRequest(int32_t user) {
    std::vector<uint8_t> out = NewRequest(TC_RESET_USER_CD, sizeof(RESET_USER_CD_REQUEST));
    wire::PutBe32(out.data() + offsetof(RESET_USER_CD_REQUEST, user_id), static_cast<uint32_t>(user));
    return out;
}

std::vector<uint8_t> UnlockRequest(int32_t user, const uint8_t echo[4], const std::string& member,
                                   const std::string& reason) {
    using R = UNLOCK_USER_REQUEST;
    std::vector<uint8_t> out = NewRequest(TC_UNLOCK_USER_REQ, sizeof(R));
    wire::PutBe32(out.data() + offsetof(R, user_id), static_cast<uint32_t>(user));
    std::memcpy(out.data() + offsetof(R, echo), echo, 4);
    uint8_t* m = out.data() + offsetof(R, member_id);
    std::memset(m, ' ', sizeof(R::member_id));
    std::memcpy(m, member.data(), member.size() < sizeof(R::member_id) ? member.size() : sizeof(R::member_id));
    uint8_t* r = out.data() + offsetof(R, reason);
    std::memset(r, ' ', kReasonWidth);
    std::memcpy(r, reason.data(), reason.size() < kReasonWidth ? reason.size() : kReasonWidth);
    return out;
}

int16_t ErrorCode(const uint8_t* data, size_t length) {
    if (!data || length < kErrorAt + 2) return 0;
    int16_t error = 0;
    std::memcpy(&error, data + kErrorAt, 2);
    return error;
}

bool ParseUserId(const std::string& text, int64_t& id) {
    id = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, id);
    return ec == std::errc() && p != text.data() && id >= INT32_MIN && id <= INT32_MAX;
}

}  // namespace useradmin
