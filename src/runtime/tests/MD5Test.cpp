#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/CMD5.h"

namespace {

std::string Hex(const uint8_t d[16]) {
    std::string s;
    char b[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(b, sizeof b, "%02x", d[i]);
        s += b;
    }
    return s;
}

struct Vector {
    const char* input;
    const char* digest;
};
// The test suite of RFC 1321.
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace

TEST(MD5, ComputesTheRfc1321Vectors) {
    CMD5 md5;
    for (const auto& v : kRfc1321) {
        uint8_t d[16] = {};
        EXPECT_EQ(md5.ComputeOrVerify(v.input, static_cast<int>(std::strlen(v.input)), d, 1), 1);
        EXPECT_EQ(Hex(d), v.digest) << v.input;
        EXPECT_EQ(md5.ComputeOrVerify(v.input, static_cast<int>(std::strlen(v.input)), d, 2), 3) << v.input;
    }
}

TEST(MD5, VerifyRefusesADigestOneBitOff) {
    CMD5 md5;
    uint8_t d[16];
    md5.ComputeOrVerify("abc", 3, d, 1);
    for (int bit = 0; bit < 128; bit += 37) {
        uint8_t wrong[16];
        std::memcpy(wrong, d, 16);
        wrong[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        EXPECT_EQ(md5.ComputeOrVerify("abc", 3, wrong, 2), -2);
        EXPECT_NE(std::memcmp(wrong, d, 16), 0);  // verify does not write the digest
    }
}

TEST(MD5, LengthIsLimitedTo1024) {
    CMD5 md5;
    std::vector<uint8_t> data(2048, 'x');
    uint8_t d[16] = {1, 2, 3};
    EXPECT_EQ(md5.ComputeOrVerify(data.data(), 1024, d, 1), 1);
    uint8_t before[16];
    std::memcpy(before, d, 16);
    for (int len : {1025, 2048, -1}) {
        EXPECT_EQ(md5.ComputeOrVerify(data.data(), len, d, 1), -1) << len;
        EXPECT_EQ(std::memcmp(before, d, 16), 0);
    }
    EXPECT_EQ(md5.ComputeOrVerify(nullptr, 4, d, 1), -1);
    EXPECT_EQ(md5.ComputeOrVerify(nullptr, 0, d, 1), 1);
    EXPECT_EQ(Hex(d), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, PasswordDigestCoversNineZeroPaddedBytes) {
    CMD5 md5;
    uint8_t d[16], expect[16];
    md5.DigestPassword("abcde", d);
    const char padded[9] = {'a', 'b', 'c', 'd', 'e', 0, 0, 0, 0};
    md5.ComputeOrVerify(padded, 9, expect, 1);
    EXPECT_EQ(Hex(d), Hex(expect));
    EXPECT_EQ(md5.CheckPassword("abcde", d), 1);
    EXPECT_EQ(md5.CheckPassword("abcdf", d), 0);
    // A typed password longer than 8 characters is cut to 8 before the copy.
    md5.DigestPassword("abcdefghXYZ", d);
    EXPECT_EQ(md5.CheckPassword("abcdefgh", d), 1);
    const char eight[9] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0};
    md5.ComputeOrVerify(eight, 9, expect, 1);
    EXPECT_EQ(Hex(d), Hex(expect));
}
