// The logon body cipher: AES-256, each 16-byte block by itself, under key
// texts assembled from the pieces of a key configuration file. The file is
// deployment data shared by the host and the terminal; see sim/README.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

// The key material: the fixed pieces and the orders in which they, and the
// seven header bytes of a reply, are appended to form a key text.
class KeyConfig {
public:
    static constexpr size_t kPieces = 255;
    static constexpr size_t kReplyFixed = 248;
    static constexpr size_t kHeaderPieces = 7;

    // Reads the file; false with a reason when it is missing or malformed.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);

    // 256-byte zero-filled areas holding the key texts.
    std::array<uint8_t, 256> RequestKeyText() const;
    std::array<uint8_t, 256> ReplyKeyText(const uint8_t header22to29[8]) const;

private:
    std::vector<uint8_t> requestPieces_;   // 255 pieces
    std::vector<int> requestOrder_;        // 255 piece numbers
    std::vector<uint8_t> replyPieces_;     // 248 pieces
    std::vector<int> replyOrder_;          // 255 entries: 0..247 fixed piece, 1000+n header byte n
};

enum : int { kCipherOk = 0, kCipherNoInput = 1, kCipherBadLength = 2, kCipherShortDest = 2, kCipherNoSource = 3 };

// Enciphers `src`; `dst` receives the padded bytes. Returns 0, 3 (empty
// source) or 2 (destination capacity below the padded length).
int EncryptLogonBody(const Bytes& src, Bytes& dst, size_t dstCapacity, int& padding, const uint8_t keyText[256]);
// Deciphers in place and drops `padding` bytes at the end. Returns 0, 1
// (empty) or 2 (above 2048 or not a multiple of 16).
int DecryptLogonBody(Bytes& buf, int padding, const uint8_t keyText[256]);

}  // namespace hostsim
