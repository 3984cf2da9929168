// The cipher of the logon request's and the logon reply's bodies: AES-256,
// each 16-byte block by itself, under key texts assembled at run time from
// the pieces and orders of the logon key configuration file (the setting
// LogonKeyFile). Nothing of the key material is built into the program, and
// every area that held it is wiped after use.
#pragma once

#include <cstdint>
#include <string>

constexpr int kLogonKeyTextArea = 256;
constexpr int kLogonDecryptArea = 2048;

// 0 done; 3 when the source length is not above 0; 2 when the destination is
// smaller than the padded length. The padding count makes the length a
// multiple of 16 with zero bytes.
int EncryptLogonBody(const uint8_t* source, int sourceLength, uint8_t* destination, int* destinationLength,
                     int* paddingCount, const char* keyText);
// 0 done, the length less the padding count; 2 when the length is above
// 2048 or not a multiple of 16; 1 when it is not above 0.
int DecryptLogonBody(uint8_t* buffer, int* length, int paddingCount, const char* keyText);

// Append the request (reply) key text to a zero-filled 256-byte area. 1 done;
// 0 when the key configuration is missing or invalid: then the box "Logon key
// configuration is missing or invalid: " with its path has been shown and no
// logon may leave. The reply key takes 7 of its pieces from the reply's
// header bytes 22-28 (the first 7 of the 8 given).
int BuildRequestKeyText(char* keyArea);
int BuildReplyKeyText(char* keyArea, const uint8_t headerBytes[8]);

// The logon key configuration, as the file holds it. Load wipes what it read
// on every path.
struct LogonKeyConfig {
    uint8_t requestPieces[255];
    uint8_t requestOrder[255];
    uint8_t replyPieces[248];
    uint16_t replyOrder[255];  // 0-247 fixed piece n; 248 + n header byte 22 + n
    ~LogonKeyConfig();
    void Wipe();
};
bool LoadLogonKeyConfig(const std::string& path, LogonKeyConfig& out, std::string& error);
// The path named by the setting LogonKeyFile.
std::string LogonKeyFilePath();
