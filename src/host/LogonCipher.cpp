/*
 * Builds the key texts for the logon bodies and enciphers or deciphers those bodies. A key text is
 * made from the configuration file, read afresh for each one: the pieces are decoded from hex, the
 * order is checked to use each piece once, and the pieces are then appended in that order. The
 * cipher functions take the finished text and use its first 32 characters as an AES-256 key.
 * Requests are filled up with zero bytes to whole blocks, and the padding count has to travel
 * beside the data because nothing in the data marks it.
 */
#include "host/LogonCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "host/HostLinkServices.h"
#include "host/HostTexts.h"
#include "platform/window/MessageBox.h"

namespace {

constexpr int kBlock = 16;
constexpr int kKeyLength = 32;

// The cipher key: the key text's first 32 characters, zeros after its end.
void KeyOf(const char* keyText, uint8_t key[kKeyLength]) {
    std::memset(key, 0, kKeyLength);
    for (int i = 0; i < kKeyLength && keyText && keyText[i] != 0; ++i) key[i] = static_cast<uint8_t>(keyText[i]);
}

// Runs AES-256 on whole blocks, each by itself. False when the library fails.
bool RunBlocks(bool encrypt, const uint8_t key[kKeyLength], const uint8_t* in, int length, uint8_t* out) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    int n = 0;
    // Padding is switched off because the callers pass whole blocks and do their own filling. The
    // library's padding would add a block when enciphering and hold the last one back when
    // deciphering. With it off the update call yields all the output, which the test of n
    // confirms.
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_CipherUpdate(ctx, out, &n, in, length) == 1 &&
              n == length;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Succeeds only for exactly count pieces of two hex digits each; blanks between digits do not
// matter. The digit test is needed because strtoul alone would take a pair such as "+5".
bool Hex(const std::string& text, uint8_t* out, size_t count) {
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() != count * 2) return false;
    for (size_t i = 0; i < count; ++i) {
        char pair[3] = {digits[2 * i], digits[2 * i + 1], 0};
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return false;
        out[i] = static_cast<uint8_t>(std::strtoul(pair, nullptr, 16));
        if (out[i] == 0) return false;  // a zero piece would end the key text
    }
    return true;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Returns 0 so that a key builder can show the box and report its failure in one statement.
int ShowInvalid(const std::string& path) {
    AfxMessageBox(std::string(host_text::kLogonKeysInvalid) + path, MB_OK);
    return 0;
}

}  // namespace

LogonKeyConfig::~LogonKeyConfig() { Wipe(); }

// OPENSSL_cleanse is used because a compiler may drop a memset on an object about to be destroyed.
// Overwriting the whole object works only while it holds plain arrays; a string or vector member
// would be corrupted.
void LogonKeyConfig::Wipe() { OPENSSL_cleanse(this, sizeof(*this)); }

bool LoadLogonKeyConfig(const std::string& path, LogonKeyConfig& out, std::string& error) {
    // Clears old contents first, so a load that fails early does not leave the previous keys in
    // place.
    out.Wipe();
    std::ifstream file(path);
    if (!file) {
        error = "cannot be read";
        return false;
    }
    std::map<std::string, std::string> values;
    std::string line, pending;
    bool ok = true;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with '#' are skipped only between settings; after a line
        // that ended in a backslash they count as part of the value.
        if (!pending.empty() || (!Trim(line).empty() && Trim(line)[0] != '#')) {
            std::string t = Trim(line);
            const bool continues = !t.empty() && t.back() == '\\';
            if (continues) t.pop_back();
            // The blank keeps the last word of one line apart from the first of the next: "12\"
            // followed by "13" gives "12 13", not "1213".
            pending += t + " ";
            if (continues) continue;
            const size_t eq = pending.find('=');
            const std::string name = eq == std::string::npos ? "" : Trim(pending.substr(0, eq));
            // A line without a name or a repeated name spoils the file, but reading goes on and
            // the refusal comes after the loop, where the values are cleansed.
            if (name.empty() || values.count(name)) ok = false;
            if (!name.empty()) values[name] = pending.substr(eq + 1);
            pending.clear();
        }
    }
    // Works on the variables as they stand when it is called, so it must run after their last use
    // and before each return.
    auto cleanse = [&] {
        for (auto& [name, value] : values) OPENSSL_cleanse(value.data(), value.size());
        OPENSSL_cleanse(line.data(), line.size());
        OPENSSL_cleanse(pending.data(), pending.size());
    };
    if (!ok || values.size() != 4 || !values.count("request_pieces") || !values.count("request_order") ||
        !values.count("reply_pieces") || !values.count("reply_order")) {
        cleanse();
        error = "needs request_pieces, request_order, reply_pieces and reply_order, each once";
        return false;
    }
    ok = Hex(values["request_pieces"], out.requestPieces, 255) && Hex(values["reply_pieces"], out.replyPieces, 248);
    std::vector<std::string> order = Words(values["request_order"]);
    // 255 numbers from 0 to 254 with none repeated must name each piece exactly once, so no
    // separate test for a left-out piece is needed.
    std::vector<bool> seen(255, false);
    ok = ok && order.size() == 255;
    for (size_t k = 0; ok && k < order.size(); ++k) {
        char* end = nullptr;
        long v = std::strtol(order[k].c_str(), &end, 10);
        ok = *end == 0 && v >= 0 && v < 255 && !seen[static_cast<size_t>(v)];
        if (ok) {
            seen[static_cast<size_t>(v)] = true;
            out.requestOrder[k] = static_cast<uint8_t>(v);
        }
    }
    order = Words(values["reply_order"]);
    std::vector<bool> seenReply(255, false);
    ok = ok && order.size() == 255;
    for (size_t k = 0; ok && k < order.size(); ++k) {
        const std::string& w = order[k];
        char* end = nullptr;
        // The letter picks the group and the number the place in it: "F12" is slot 12, "H3" is
        // slot 248 + 3 = 251. The 248 fixed pieces and 7 header bytes fill the 255 slots.
        long v = w.size() > 1 ? std::strtol(w.c_str() + 1, &end, 10) : -1;
        ok = v >= 0 && end && *end == 0 && ((w[0] == 'F' && v < 248) || (w[0] == 'H' && v < 7));
        const size_t slot = ok ? static_cast<size_t>(w[0] == 'F' ? v : 248 + v) : 0;
        ok = ok && !seenReply[slot];
        if (ok) {
            seenReply[slot] = true;
            out.replyOrder[k] = static_cast<uint16_t>(slot);
        }
    }
    for (std::string& w : order) OPENSSL_cleanse(w.data(), w.size());
    cleanse();
    if (!ok) {
        // The arrays may be partly filled at this point, so they are cleared before the failure is
        // reported.
        out.Wipe();
        error = "a piece or an order is malformed";
    }
    return ok;
}

std::string LogonKeyFilePath() { return GetHostSettings().GetProfileValue("LogonKeyFile"); }

int BuildRequestKeyText(char* keyArea) {
    const std::string path = LogonKeyFilePath();
    LogonKeyConfig keys;
    std::string error;
    if (!keyArea || path.empty() || !LoadLogonKeyConfig(path, keys, error)) return ShowInvalid(path);
    // Appends at the first zero byte, so the area must be zero-filled beforehand; nothing here
    // writes a terminator.
    size_t at = std::strlen(keyArea);
    // Stops one short of the area's end. Starting from an empty area the 255 pieces take bytes 0
    // to 254, and byte 255 remains as the terminator.
    for (int k = 0; k < 255 && at < kLogonKeyTextArea - 1; ++k)
        keyArea[at++] = static_cast<char>(keys.requestPieces[keys.requestOrder[k]]);
    return 1;
}

int BuildReplyKeyText(char* keyArea, const uint8_t headerBytes[8]) {
    const std::string path = LogonKeyFilePath();
    LogonKeyConfig keys;
    std::string error;
    if (!keyArea || !headerBytes || path.empty() || !LoadLogonKeyConfig(path, keys, error)) return ShowInvalid(path);
    size_t at = std::strlen(keyArea);
    for (int k = 0; k < 255 && at < kLogonKeyTextArea - 1; ++k) {
        const uint16_t slot = keys.replyOrder[k];
        // Slots from 248 on come from this reply's own header, for example slot 250 from
        // headerBytes[2], so the reply key can differ from one reply to the next.
        const uint8_t piece = slot < 248 ? keys.replyPieces[slot] : headerBytes[slot - 248];
        if (piece != 0) keyArea[at++] = static_cast<char>(piece);  // a zero header byte appends nothing
    }
    return 1;
}

int EncryptLogonBody(const uint8_t* source, int sourceLength, uint8_t* destination, int* destinationLength,
                     int* paddingCount, const char* keyText) {
    if (sourceLength <= 0) return 3;
    // A body of 20 bytes has one full block and a rest of 4, so the padding is 12 and the output
    // 32 bytes. A multiple of 16 gets no padding at all.
    const int rest = sourceLength % kBlock;
    const int full = sourceLength - rest;
    const int padding = rest ? kBlock - rest : 0;
    // Set before the size test, so a caller whose destination was too small still learns the
    // padding.
    if (paddingCount) *paddingCount = padding;
    if (!source || !destination || !destinationLength || *destinationLength < sourceLength + padding) return 2;
    *destinationLength = sourceLength + padding;
    uint8_t key[kKeyLength];
    KeyOf(keyText, key);
    bool ok = full == 0 || RunBlocks(true, key, source, full, destination);
    if (ok && rest) {
        // The rest is copied into a zeroed block, so the source is not read past its end and the
        // filling is zeros.
        uint8_t last[kBlock] = {};
        std::memcpy(last, source + full, static_cast<size_t>(rest));
        ok = RunBlocks(true, key, last, kBlock, destination + full);
        OPENSSL_cleanse(last, sizeof(last));
    }
    OPENSSL_cleanse(key, sizeof(key));
    return ok ? 0 : 2;
}

int DecryptLogonBody(uint8_t* buffer, int* length, int paddingCount, const char* keyText) {
    if (!length || *length <= 0) return 1;
    // Checked before anything is deciphered, because the work area has a fixed size and the cipher
    // takes only whole blocks.
    if (*length > kLogonDecryptArea || *length % kBlock != 0 || !buffer) return 2;
    if (paddingCount < 0 || paddingCount > *length) return 2;
    uint8_t key[kKeyLength];
    KeyOf(keyText, key);
    uint8_t work[kLogonDecryptArea];
    // Deciphers into the work area, so on failure the caller's buffer and length are unchanged.
    const bool ok = RunBlocks(false, key, buffer, *length, work);
    OPENSSL_cleanse(key, sizeof(key));
    if (!ok) {
        OPENSSL_cleanse(work, sizeof(work));
        return 2;
    }
    const int plain = *length - paddingCount;
    // Clears the full enciphered length before copying the shorter text back. With 32 bytes and a
    // padding of 12, 20 bytes return and the last 12 are zero.
    std::memset(buffer, 0, static_cast<size_t>(*length));
    std::memcpy(buffer, work, static_cast<size_t>(plain));
    *length = plain;
    OPENSSL_cleanse(work, sizeof(work));
    return 0;
}
