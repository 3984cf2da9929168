// One market-by-price snapshot pass: reads the market and asset records of
// the logged securities, and appends a comma-separated line to the day file
// of each security whose figures changed since the line last written for it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"

class CKorvexDB;
namespace platform {
class CrtFile;
}

// The last line written for a security (contract or asset).
struct sec_file_info {
    char instrument[7] = {};
    char symbol[23] = {};  // an asset's name is longer than a symbol
    char series[3] = {};
    int16_t market_type = 0;
    char expiry[12] = {};
    char strike[20] = {};
    char option_type[3] = {};
    int16_t ca_level = 0;
    char corporate_action[4] = {};
    int32_t last_stamp = 0;
    uint32_t last_checksum = 0;
};

class CSnapShotPass {
public:
    static constexpr uint32_t kChecksumStart = 123456;
    enum Kind { kCmFile = 1, kCdFile = 2 };
    enum Result { kPassDone, kEndReached, kFileFailed };

    CSnapShotPass();
    ~CSnapShotPass();
    CSnapShotPass(const CSnapShotPass&) = delete;
    CSnapShotPass& operator=(const CSnapShotPass&) = delete;

    // ---- What the logger sets before logging ------------------------------------
    CKorvexDB* db = nullptr;
    std::function<int64_t()> clock;                      // host time, Unix seconds
    std::function<int(int32_t)> tokenDecimals;           // 7 when unknown
    std::function<int(const std::string&)> symbolDecimals;
    std::function<void(const std::string&)> showMessage;  // a message box
    int selectedOnly = 0;
    int overwrite = 1;
    int64_t endTime = 0;
    std::string cmFolder, cdFolder;  // folder texts as the fields hold them
    std::vector<MKT_TOKEN_BOOK_AUCTION_KEY> keys;
    std::vector<int32_t> assets;

    void BuildChecksumTable();
    Result Take();
    // Closes the day files and forgets every security (logging stopped).
    void Reset();

    // The status text of a completed pass.
    std::string LastSnapshotText() const;
    std::map<int32_t, sec_file_info>& Cache() { return m_Cache; }
    const std::string& OpenedPath(int kind) const { return kind == kCmFile ? m_CmPath : m_CdPath; }
    bool IsOpen(int kind) const { return (kind == kCmFile ? m_CmFile : m_CdFile) != nullptr; }

    static int GetTokenClass(int32_t token);
    sec_file_info BuildSecFileInfo(int32_t token, int16_t marketType);
    int OpenSnapShotFile(int kind);

    // The line texts (tests read them).
    std::string ContractDataPart(const ldb_market_info& m, int decimals, int tokenClass) const;
    std::string AssetDataPart(const ldb_asset_info& a) const;
    uint32_t Checksum(const std::string& text) const;
    // "%H:%M:%S", "%d%b%Y" or "%X" of the host time.
    std::string HostTimeText(const char* format) const;

private:
    bool WriteLine(int kind, const std::string& line);

    uint32_t m_Table[256] = {};
    std::map<int32_t, sec_file_info> m_Cache;
    platform::CrtFile* m_CmFile = nullptr;
    platform::CrtFile* m_CdFile = nullptr;
    std::string m_CmPath, m_CdPath;
};
