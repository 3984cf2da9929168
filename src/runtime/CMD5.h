#pragma once
// MD5 digests (RFC 1321) of short buffers: the checksum of interactive frames
// and the in-memory digest of the user's password.

#include <cstdint>

class CMD5 {
public:
    static constexpr int kMaxLength = 1024;
    static constexpr int kModeCompute = 1;
    static constexpr int kModeVerify = 2;
    static constexpr int kPasswordLength = 8;  // characters taken of a typed password

    CMD5() = default;
    virtual ~CMD5() = default;

    // Mode 2 verifies data against digest: 3 equal, -2 different. Any other
    // mode writes the digest: 1. -1 when length is outside 0..1024 (or a
    // buffer is missing); the digest is then left unchanged.
    int ComputeOrVerify(const void* data, int length, uint8_t digest[16], int mode) const;

    // The digest of a password as the logon keeps it: at most 8 characters in
    // a zero-filled 9-byte buffer, digested whole. The buffer is wiped after.
    void DigestPassword(const char* password, uint8_t digest[16]) const;
    // 1 when the typed password has that digest, else 0.
    int CheckPassword(const char* password, const uint8_t digest[16]) const;

    // The steps of the digest, over the crypto library's MD5.
    struct State;
    static bool Init(State& state);
    static bool Update(State& state, uint8_t byte);
    static bool Final(State& state, uint8_t digest[16]);
};
