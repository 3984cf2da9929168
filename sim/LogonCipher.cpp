#include "sim/LogonCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <fstream>
#include <set>
#include <sstream>

#include "sim/ConfigText.h"

namespace hostsim {

namespace {

bool ParseHex(const std::string& hex, std::vector<uint8_t>& out) {
    out.clear();
    std::string h;
    for (char c : hex)
        if (!isspace(static_cast<unsigned char>(c))) h += c;
    if (h.size() % 2) return false;
    for (size_t i = 0; i < h.size(); i += 2) {
        auto nib = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = nib(h[i]), lo = nib(h[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// AES-256 over whole blocks, one block at a time (no chaining).
bool AesBlocks(const uint8_t key[32], bool encrypt, const uint8_t* in, uint8_t* out, size_t n) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1;
    if (ok) EVP_CIPHER_CTX_set_padding(ctx, 0);
    int len = 0;
    if (ok) ok = EVP_CipherUpdate(ctx, out, &len, in, static_cast<int>(n)) == 1 && size_t(len) == n;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

// The cipher key: the first 32 characters of the key text, zeros after a NUL.
void KeyFromText(const uint8_t text[256], uint8_t key[32]) {
    bool ended = false;
    for (int i = 0; i < 32; ++i) {
        if (text[i] == 0) ended = true;
        key[i] = ended ? 0 : text[i];
    }
}

}  // namespace

bool KeyConfig::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read key configuration " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

bool KeyConfig::Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    std::string reqPieces, reqOrder, repPieces, repOrder;
    std::string* cont = nullptr;  // values may run over several lines ending in '\'
    while (std::getline(in, line)) {
        if (cont) {
            std::string t = Trim(line);
            bool more = !t.empty() && t.back() == '\\';
            if (more) t.pop_back();
            *cont += " " + t;
            if (!more) cont = nullptr;
            continue;
        }
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = "key configuration: line without '=': " + t;
            return false;
        }
        std::string name = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
        std::string* slot = name == "request_pieces" ? &reqPieces
                            : name == "request_order" ? &reqOrder
                            : name == "reply_pieces"  ? &repPieces
                            : name == "reply_order"   ? &repOrder
                                                      : nullptr;
        if (!slot) {
            error = "key configuration: unknown name " + name;
            return false;
        }
        bool more = !value.empty() && value.back() == '\\';
        if (more) value.pop_back();
        *slot = value;
        if (more) cont = slot;
    }
    if (!ParseHex(reqPieces, requestPieces_) || requestPieces_.size() != kPieces) {
        error = "key configuration: request_pieces must hold 255 bytes in hex";
        return false;
    }
    if (!ParseHex(repPieces, replyPieces_) || replyPieces_.size() != kReplyFixed) {
        error = "key configuration: reply_pieces must hold 248 bytes in hex";
        return false;
    }
    for (uint8_t b : requestPieces_)
        if (b == 0) { error = "key configuration: a piece may not be 0"; return false; }
    for (uint8_t b : replyPieces_)
        if (b == 0) { error = "key configuration: a piece may not be 0"; return false; }
    // request_order: 255 distinct numbers 0..254.
    requestOrder_.clear();
    {
        std::istringstream os(reqOrder);
        std::string tok;
        std::set<int> seen;
        while (os >> tok) {
            char* end = nullptr;
            long v = strtol(tok.c_str(), &end, 10);
            if (*end || v < 0 || v >= long(kPieces) || !seen.insert(int(v)).second) {
                error = "key configuration: bad request_order entry " + tok;
                return false;
            }
            requestOrder_.push_back(int(v));
        }
        if (requestOrder_.size() != kPieces) {
            error = "key configuration: request_order must list 255 pieces";
            return false;
        }
    }
    // reply_order: 255 tokens, Fn (fixed piece n) or Hn (header byte 22+n).
    replyOrder_.clear();
    {
        std::istringstream os(repOrder);
        std::string tok;
        std::set<int> seen;
        while (os >> tok) {
            if (tok.size() < 2 || (tok[0] != 'F' && tok[0] != 'H')) {
                error = "key configuration: bad reply_order entry " + tok;
                return false;
            }
            char* end = nullptr;
            long v = strtol(tok.c_str() + 1, &end, 10);
            long limit = tok[0] == 'F' ? long(kReplyFixed) : long(kHeaderPieces);
            int code = tok[0] == 'F' ? int(v) : 1000 + int(v);
            if (*end || v < 0 || v >= limit || !seen.insert(code).second) {
                error = "key configuration: bad reply_order entry " + tok;
                return false;
            }
            replyOrder_.push_back(code);
        }
        if (replyOrder_.size() != kPieces) {
            error = "key configuration: reply_order must list 248 fixed pieces and 7 header bytes";
            return false;
        }
    }
    return true;
}

std::array<uint8_t, 256> KeyConfig::RequestKeyText() const {
    std::array<uint8_t, 256> t{};
    for (size_t k = 0; k < requestOrder_.size() && k < kPieces; ++k) t[k] = requestPieces_[requestOrder_[k]];
    return t;
}

std::array<uint8_t, 256> KeyConfig::ReplyKeyText(const uint8_t header[8]) const {
    std::array<uint8_t, 256> t{};
    // Pieces are appended as to a text: a NUL header byte ends it there.
    size_t len = 0;
    for (size_t k = 0; k < replyOrder_.size() && k < kPieces; ++k) {
        int e = replyOrder_[k];
        uint8_t c = e >= 1000 ? header[e - 1000] : replyPieces_[e];
        if (c == 0) continue;
        t[len++] = c;
    }
    return t;
}

int EncryptLogonBody(const Bytes& src, Bytes& dst, size_t dstCapacity, int& padding, const uint8_t keyText[256]) {
    if (src.empty()) return kCipherNoSource;
    size_t r = src.size() % 16;
    padding = r ? int(16 - r) : 0;
    size_t padded = src.size() + size_t(padding);
    if (dstCapacity < padded) return kCipherShortDest;
    Bytes plain(src);
    plain.resize(padded, 0);
    uint8_t key[32];
    KeyFromText(keyText, key);
    dst.assign(padded, 0);
    bool ok = AesBlocks(key, true, plain.data(), dst.data(), padded);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(plain.data(), plain.size());
    return ok ? kCipherOk : kCipherBadLength;
}

int DecryptLogonBody(Bytes& buf, int padding, const uint8_t keyText[256]) {
    if (buf.empty()) return kCipherNoInput;
    if (buf.size() > 2048 || buf.size() % 16) return kCipherBadLength;
    if (padding < 0 || size_t(padding) > buf.size()) return kCipherBadLength;
    uint8_t key[32];
    KeyFromText(keyText, key);
    Bytes work(buf.size(), 0);
    bool ok = AesBlocks(key, false, buf.data(), work.data(), buf.size());
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return kCipherBadLength;
    OPENSSL_cleanse(buf.data(), buf.size());
    buf.assign(work.begin(), work.end() - padding);
    OPENSSL_cleanse(work.data(), work.size());
    return kCipherOk;
}

}  // namespace hostsim
