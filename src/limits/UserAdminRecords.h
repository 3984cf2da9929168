// The user administration's requests and replies as the host lays them out
// (a 40-byte header in the terminal's order, big-endian bodies), and the
// request builders of the reset password, reset user, status switch and
// unlock dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace useradmin {

#pragma pack(push, 1)
// A status query of one user (5118, 5277, 5298, 5322).
struct USER_ID_REQUEST {
    uint8_t header[40];
    int32_t user_id;
};
static_assert(sizeof(USER_ID_REQUEST) == 44);

// 5323.
struct PWD_STATUS_REPLY {
    uint8_t header[40];
    int32_t user_id;
    char status;
    uint8_t unused[9];
    uint8_t reference[4];
};
static_assert(sizeof(PWD_STATUS_REPLY) == 58);
static_assert(offsetof(PWD_STATUS_REPLY, reference) == 54);

// 5740.
struct RESET_PASSWORD_REQUEST {
    uint8_t header[40];
    int32_t user_id;
    char status;
    char password[8];
    uint8_t zero;
    uint8_t reference[4];
};
static_assert(sizeof(RESET_PASSWORD_REQUEST) == 58);
static_assert(offsetof(RESET_PASSWORD_REQUEST, password) == 45);
static_assert(offsetof(RESET_PASSWORD_REQUEST, reference) == 54);

// 5723 and its reply 5724 (the user at 40, 16 bits).
struct RESET_USER_CM_REQUEST {
    uint8_t header[40];
    int16_t user_id;
    uint8_t zero[168];
};
static_assert(sizeof(RESET_USER_CM_REQUEST) == 210);

// 5584 and its reply 5585 (the user at 40, 32 bits).
struct RESET_USER_CD_REQUEST {
    uint8_t header[40];
    int32_t user_id;
    uint8_t zero[234];
};
static_assert(sizeof(RESET_USER_CD_REQUEST) == 278);

// 5738 and 5744.
struct USER_STATUS_SET_REQUEST {
    uint8_t header[40];
    int32_t user_id;
    char status;
    uint8_t zero;
    int32_t reference;
    char modifier;
    uint8_t zero2;
};
static_assert(sizeof(USER_STATUS_SET_REQUEST) == 52);
static_assert(offsetof(USER_STATUS_SET_REQUEST, reference) == 46);
static_assert(offsetof(USER_STATUS_SET_REQUEST, modifier) == 50);

// 5278, 5299, 5739 and 5745.
struct USER_STATUS_REPLY {
    uint8_t header[40];
    int32_t user_id;
    char status;
    uint8_t zero;
    int32_t reference;
};
static_assert(sizeof(USER_STATUS_REPLY) == 50);
static_assert(offsetof(USER_STATUS_REPLY, reference) == 46);

constexpr int kSecondaryAddresses = 14;
constexpr size_t kAddressWidth = 18;
// 5119.
struct USER_DETAILS_REPLY {
    uint8_t header[40];
    int32_t user_id;
    uint8_t unused[2];
    char primary[kAddressWidth];
    char secondary[kSecondaryAddresses][kAddressWidth];
    uint8_t echo[4];
    char lock;
};
static_assert(sizeof(USER_DETAILS_REPLY) == 321);
static_assert(offsetof(USER_DETAILS_REPLY, primary) == 46);
static_assert(offsetof(USER_DETAILS_REPLY, secondary) == 64);
static_assert(offsetof(USER_DETAILS_REPLY, echo) == 316);
static_assert(offsetof(USER_DETAILS_REPLY, lock) == 320);

constexpr size_t kReasonWidth = 25;
// 5427.
struct UNLOCK_USER_REQUEST {
    uint8_t header[40];
    int32_t user_id;
    uint8_t zero[36];
    uint8_t echo[4];
    char member_id[5];
    char reason[kReasonWidth];
};
static_assert(sizeof(UNLOCK_USER_REQUEST) == 114);
static_assert(offsetof(UNLOCK_USER_REQUEST, echo) == 80);
static_assert(offsetof(UNLOCK_USER_REQUEST, member_id) == 84);
static_assert(offsetof(UNLOCK_USER_REQUEST, reason) == 89);
#pragma pack(pop)

constexpr size_t kErrorAt = 12, kUserAt = 40;

// The header of a request of `length` bytes: the marker in 8 and 9 (two
// blanks unless a request says otherwise), the code and the length, in the
// terminal's order; the rest zero.
std::vector<uint8_t> NewRequest(int16_t code, size_t length, const char marker[2] = "  ");
// A USER_ID_REQUEST.
std::vector<uint8_t> UserIdRequest(int16_t code, int32_t user, const char marker[2] = "  ");
// A USER_STATUS_SET_REQUEST: the new status character, the reference as the
// last status reply gave it (sent big-endian) and "M".
std::vector<uint8_t> StatusSetRequest(int16_t code, int32_t user, char status, int32_t reference,
                                      const char marker[2]);
// 5740: the password blank-padded to 8, the reference returned byte for byte.
std::vector<uint8_t> ResetPasswordRequest(int32_t user, char status, const std::string& password,
                                          const uint8_t reference[4]);
std::vector<uint8_t> ResetUserCmRequest(int16_t user);
std::vector<uint8_t> ResetUserCdRequest(int32_t user);
// 5427: the echo byte for byte, the member blank-padded to 5, the reason to 25.
std::vector<uint8_t> UnlockRequest(int32_t user, const uint8_t echo[4], const std::string& member,
                                   const std::string& reason);

// A reply's header error code, read as 16 bits signed; 0 for a reply too
// short for a header.
int16_t ErrorCode(const uint8_t* data, size_t length);
// A decimal user id typed or listed: its leading digits; false when there are
// none or the number is beyond 32 bits.
bool ParseUserId(const std::string& text, int64_t& id);

}  // namespace useradmin
