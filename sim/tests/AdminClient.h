// The administration's requests as a terminal builds them, written from the
// message layouts apart from the simulator's own tables: limits, user lists,
// passwords, user resets, the trade switches, collateral and unlocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "sim/Wire.h"

namespace hostsim::test::admin {

inline double Lakhs(double l) { return l * 1e12; }  // a value limit on the wire

inline double F64(const Bytes& m, size_t at) {
    const uint64_t u = GetU64(m, at);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// A zeroed request: the marker (two blanks unless named) at 8, the code at
// 10 and the length at 38.
inline Bytes Header(uint16_t code, size_t length, const char* mark = "  ") {
    Bytes m(length, 0);
    m[8] = uint8_t(mark[0]);
    m[9] = uint8_t(mark[1]);
    PutU16(m, 10, code);
    PutU16(m, 38, uint16_t(length));
    return m;
}

// 5122 and 5302 (46 bytes), 5126, 5135 and 5116 (48: the branch at 46).
inline Bytes List(uint16_t code, const std::string& member = "MEM01", int16_t branch = 0) {
    const bool wide = code == 5126 || code == 5135 || code == 5116;
    Bytes m = Header(code, wide ? 48 : 46);
    PutText(m, 40, 5, member);
    if (wide) PutI16(m, 46, branch);
    return m;
}

// BRANCH_LIMIT_RECORD (5124, 5716): member 40, branch 70, futures buy and
// sell set 72 and 80, options 104 and 112; the used limits at 88, 96, 120
// and 128 as the page last received them.
inline Bytes BranchLimit(uint16_t code, int16_t branch, double fb = 0, double fs = 0, double ob = 0, double os = 0,
                         double used = 0) {
    Bytes m = Header(code, 136);
    PutText(m, 40, 5, "MEM01");
    PutI16(m, 70, branch);
    const double a[] = {fb, fs, used, used, ob, os, used, used};
    for (size_t i = 0; i < 8; ++i) PutF64(m, 72 + 8 * i, a[i]);
    return m;
}

// USER_LIMIT_RECORD (5128, 5730): member 40, user 74; the user's set limits
// at 112, 120 (futures) and 176, 184 (options).
inline Bytes UserLimit(uint16_t code, int32_t user, double fb = 0, double fs = 0, double ob = 0, double os = 0) {
    Bytes m = Header(code, 208);
    PutText(m, 40, 5, "MEM01");
    PutI32(m, 74, user);
    PutF64(m, 112, fb);
    PutF64(m, 120, fs);
    PutF64(m, 176, ob);
    PutF64(m, 184, os);
    return m;
}

// The order limits' inquiries and sets: 5133 (50 bytes), 5254, 5732 and
// 5771 (66), 5721 (68): member 40, user 46, quantity 50, value 58.
inline Bytes Limits(uint16_t code, int32_t user, double quantity = 0, double value = 0,
                    const std::string& member = "MEM01") {
    Bytes m = Header(code, code == 5133 ? 50 : code == 5721 ? 68 : 66);
    PutText(m, 40, 5, member);
    PutI32(m, 46, user);
    PutF64(m, 50, quantity);
    PutF64(m, 58, value);
    return m;
}

// USER_ID_REQUEST (44 bytes): 5322, 5277, 5298, 5118.
inline Bytes UserId(uint16_t code, int32_t user, const char* mark = "  ") {
    Bytes m = Header(code, 44, mark);
    PutI32(m, 40, user);
    return m;
}

// USER_STATUS_SET_REQUEST (5738, 5744; 52 bytes): new status 44, reference 46, 'M' at 50.
inline Bytes StatusSet(uint16_t code, int32_t user, char status, uint32_t reference, const char* mark = "  ") {
    Bytes m = Header(code, 52, mark);
    PutI32(m, 40, user);
    m[44] = uint8_t(status);
    PutU32(m, 46, reference);
    m[50] = 'M';
    return m;
}

// RESET_PASSWORD_REQUEST (5740, 58 bytes): status 44, password 45 (8, blank-padded), reference 54.
inline Bytes ResetPassword(int32_t user, char status, const std::string& password, uint32_t reference) {
    Bytes m = Header(5740, 58);
    PutI32(m, 40, user);
    m[44] = uint8_t(status);
    PutText(m, 45, 8, password);
    PutU32(m, 54, reference);
    return m;
}

// 5723 (210 bytes, a 16-bit user at 40) and 5584 (278, 32-bit).
inline Bytes ResetUser(uint16_t code, int32_t user) {
    Bytes m = Header(code, code == 5723 ? 210 : 278);
    if (code == 5723) PutI16(m, 40, int16_t(user));
    else PutI32(m, 40, user);
    return m;
}

// UNLOCK_USER_REQUEST (5427, 114 bytes): user 40, echo 80, member 84, reason 89.
inline Bytes Unlock(int32_t user, uint32_t echo, const std::string& member = "MEM01") {
    Bytes m = Header(5427, 114);
    PutI32(m, 40, user);
    PutU32(m, 80, echo);
    PutText(m, 84, 5, member);
    PutText(m, 89, 25, "VSAT/LL DOWN");
    return m;
}

// COLL_LIMIT_MSG (5304, 5718; 116 bytes, starting as blanks): member 40,
// code 45, set 58 (5718), used 66.
inline Bytes Collateral(uint16_t code, const std::string& tm, double set = 0, double used = 0) {
    Bytes m(116, ' ');
    std::fill(m.begin(), m.begin() + 40, 0);
    m[8] = m[9] = ' ';
    PutU16(m, 10, code);
    PutU16(m, 38, 116);
    PutText(m, 40, 5, "MEM01");
    PutText(m, 45, 12, tm);
    if (code == 5718) {
        PutF64(m, 58, set);
        PutF64(m, 66, used);
    }
    return m;
}

// 5318 (414 bytes): the user id in header bytes 0-3.
inline Bytes CollateralView(int32_t user) {
    Bytes m = Header(5318, 414);
    PutI32(m, 0, user);
    return m;
}

}  // namespace hostsim::test::admin
