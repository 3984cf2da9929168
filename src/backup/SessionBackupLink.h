// The backup engine's link to the running terminal: the session object, its
// database, the utility's decimals, the host clock and the message boxes.
#pragma once

#include "backup/BackupLink.h"

namespace backup {

class CSessionBackupLink : public CBackupLink {
public:
    CKorvexDB* Database() override;
    BackupSessionValues Session() override;
    int PriceDecimals(const std::string& symbol) override;
    bool IsUserDbOpen() override;
    bool OpenUserDb() override;
    void ShowMessage(const std::string& text, UINT type) override;
    void WriteAppLog(const std::string& text) override;
    int64_t HostTime() override;
    std::string DataFolder() override;
    bool FreeBytes(const std::string& path, uint64_t& bytes) override;
};

}  // namespace backup
