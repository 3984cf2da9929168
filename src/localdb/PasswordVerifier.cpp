#include "localdb/PasswordVerifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <vector>

namespace localdb {
namespace {

std::string Hex(const unsigned char* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

bool Unhex(const std::string& text, std::vector<unsigned char>& out) {
    if (text.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int v = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char c = text[j];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

bool Derive(const std::string& password, const unsigned char* salt, unsigned char* digest) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, kVerifierSaltBytes,
                             kVerifierIterations, EVP_sha256(), kVerifierDigestBytes, digest) == 1;
}

}  // namespace

std::string MakePasswordVerifier(const std::string& password) {
    unsigned char salt[kVerifierSaltBytes];
    unsigned char digest[kVerifierDigestBytes];
    if (RAND_bytes(salt, sizeof salt) != 1 || !Derive(password, salt, digest)) return {};
    return Hex(salt, sizeof salt) + Hex(digest, sizeof digest);
}

bool CheckPasswordVerifier(const std::string& password, const std::string& verifier) {
    std::vector<unsigned char> bytes;
    if (verifier.size() != kVerifierChars || !Unhex(verifier, bytes)) return false;
    unsigned char digest[kVerifierDigestBytes];
    if (!Derive(password, bytes.data(), digest)) return false;
    return CRYPTO_memcmp(digest, bytes.data() + kVerifierSaltBytes, kVerifierDigestBytes) == 0;
}

}  // namespace localdb
