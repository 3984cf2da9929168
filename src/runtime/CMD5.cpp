#include "runtime/CMD5.h"

// The one-shot digest below uses the library's MD5 routines directly: they
// keep their state on the stack, where the generic interface allocates and
// frees a context on every init.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <cstring>

struct CMD5::State {
    EVP_MD_CTX* ctx = nullptr;
    ~State() { EVP_MD_CTX_free(ctx); }
};

namespace {

// The library looks the algorithm up by name on every plain init, which costs
// far more than digesting a frame: it is fetched once for the process.
const EVP_MD* Md5() {
    static const EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md;
}

}  // namespace

bool CMD5::Init(State& state) {
    if (state.ctx == nullptr) state.ctx = EVP_MD_CTX_new();
    const EVP_MD* md = Md5();
    return state.ctx != nullptr && md != nullptr && EVP_DigestInit_ex2(state.ctx, md, nullptr) == 1;
}

bool CMD5::Update(State& state, uint8_t byte) { return EVP_DigestUpdate(state.ctx, &byte, 1) == 1; }

bool CMD5::Final(State& state, uint8_t digest[16]) {
    unsigned int n = 0;
    return EVP_DigestFinal_ex(state.ctx, digest, &n) == 1 && n == 16;
}

int CMD5::ComputeOrVerify(const void* data, int length, uint8_t digest[16], int mode) const {
    if (length < 0 || length > kMaxLength || digest == nullptr || (data == nullptr && length > 0)) return -1;
    uint8_t given[16];
    std::memcpy(given, digest, sizeof given);

    uint8_t computed[16];
    // One update over the whole input, read where it lies (no copy of a
    // password is left behind): the same digest as byte by byte, at the
    // library's speed (every interactive frame is digested).
    MD5_CTX ctx;
    bool ok = MD5_Init(&ctx) == 1;
    ok = ok && (length == 0 || MD5_Update(&ctx, data, static_cast<size_t>(length)) == 1);
    ok = ok && MD5_Final(computed, &ctx) == 1;
    OPENSSL_cleanse(&ctx, sizeof ctx);
    if (!ok) return -1;

    if (mode == kModeVerify) return CRYPTO_memcmp(computed, given, sizeof computed) == 0 ? 3 : -2;
    std::memcpy(digest, computed, sizeof computed);
    return 1;
}

void CMD5::DigestPassword(const char* password, uint8_t digest[16]) const {
    char buffer[kPasswordLength + 1] = {};
    if (password != nullptr) std::memcpy(buffer, password, strnlen(password, kPasswordLength));
    ComputeOrVerify(buffer, sizeof buffer, digest, kModeCompute);
    OPENSSL_cleanse(buffer, sizeof buffer);
}

int CMD5::CheckPassword(const char* password, const uint8_t digest[16]) const {
    if (digest == nullptr) return 0;
    char buffer[kPasswordLength + 1] = {};
    if (password != nullptr) std::memcpy(buffer, password, strnlen(password, kPasswordLength));
    uint8_t expected[16];
    std::memcpy(expected, digest, sizeof expected);
    const int r = ComputeOrVerify(buffer, sizeof buffer, expected, kModeVerify);
    OPENSSL_cleanse(buffer, sizeof buffer);
    return r == 3 ? 1 : 0;
}
