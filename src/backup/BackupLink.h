// What the backup engine needs of the rest of the terminal: the user
// database, the derivatives session's values, the symbol decimals, message
// boxes, the application log, the host clock and the folders' free space.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

class CKorvexDB;

namespace backup {

// The derivatives session as one run reads it.
struct BackupSessionValues {
    bool logged_on = false;
    bool logged_off = true;  // no market logged on: the logon view shows
    int16_t user_type = 0;   // 6 ADMIN
    int16_t member_type = 0;
    std::string broker_id;   // the member's id, five characters
    bool logon_reply_received = false;
    int32_t reply_user_id = 0;  // of the last successful logon reply
    int16_t reply_branch_id = 0;
    int32_t session_user_id = 0;
};

constexpr int16_t kUserTypeAdmin = 6;

class CBackupLink {
public:
    virtual ~CBackupLink() = default;
    virtual CKorvexDB* Database() = 0;
    virtual BackupSessionValues Session() = 0;
    // The price decimals of a symbol; 7 when it is unknown.
    virtual int PriceDecimals(const std::string& symbol) = 0;
    // Whether the main thread has the current market's user database open,
    // and the open through the session when it has not (1 open).
    virtual bool IsUserDbOpen() = 0;
    virtual bool OpenUserDb() = 0;
    virtual void ShowMessage(const std::string& text, UINT type) = 0;
    virtual void WriteAppLog(const std::string& text) = 0;
    virtual int64_t HostTime() = 0;  // Unix seconds of the host clock
    // The derivatives data folder, without a trailing backslash.
    virtual std::string DataFolder() = 0;
    // Free bytes on the file system of a drive-letter path; false when unknown.
    virtual bool FreeBytes(const std::string& path, uint64_t& bytes) = 0;
};

}  // namespace backup
