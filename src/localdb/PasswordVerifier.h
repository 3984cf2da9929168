// The salted, slow one-way verifier of the user's local password kept in the
// user logon record: PBKDF2-HMAC-SHA256 over a random salt, written as the
// hex text of salt and digest. The password itself is never stored.
#pragma once

#include <string>

namespace localdb {

inline constexpr int kVerifierSaltBytes = 16;
inline constexpr int kVerifierDigestBytes = 32;
inline constexpr int kVerifierIterations = 100000;
inline constexpr size_t kVerifierChars = 2 * (kVerifierSaltBytes + kVerifierDigestBytes);

// A fresh verifier with a new random salt; empty when no salt could be had.
std::string MakePasswordVerifier(const std::string& password);
// True when the password matches the verifier; an empty or malformed
// verifier never matches.
bool CheckPasswordVerifier(const std::string& password, const std::string& verifier);

}  // namespace localdb
