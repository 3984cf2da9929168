// The link of the backup tests: the database they opened, the session values
// they set, the symbols' decimals, recorded boxes and log lines, a pinned
// host clock and an optional free-space figure.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backup/BackupLink.h"

namespace bktest {

struct FakeLink : backup::CBackupLink {
    CKorvexDB* db = nullptr;
    backup::BackupSessionValues session;
    std::map<std::string, int> decimals{{"USDINR", 4}, {"EURINR", 4}, {"USDJPY", 2}};
    bool dbOpen = true, opens = true;
    std::vector<std::string> messages, log;
    int64_t hostTime = 0;
    std::optional<uint64_t> freeBytes;  // none: not known, so not checked
    std::vector<std::string> freeAsked;

    CKorvexDB* Database() override { return db; }
    backup::BackupSessionValues Session() override { return session; }
    int PriceDecimals(const std::string& symbol) override {
        auto it = decimals.find(symbol);
        return it == decimals.end() ? 7 : it->second;
    }
    bool IsUserDbOpen() override { return dbOpen; }
    bool OpenUserDb() override { return opens; }
    void ShowMessage(const std::string& text, UINT) override { messages.push_back(text); }
    void WriteAppLog(const std::string& text) override { log.push_back(text); }
    int64_t HostTime() override { return hostTime; }
    std::string DataFolder() override { return "D:\\VranCDData-QWX"; }
    bool FreeBytes(const std::string& path, uint64_t& bytes) override {
        freeAsked.push_back(path);
        if (!freeBytes) return false;
        bytes = *freeBytes;
        return true;
    }
};

}  // namespace bktest
