// The backup engine's test bench: a fresh user database and common database
// written through the database interface, drive D on a temporary folder with
// the data folder and a backup folder, a link with the session's values, the
// symbol decimals and a free-space figure the test sets, and a host clock at
// noon of 17 December 2026.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FakeBackupLink.h"
#include "backup/CFOOnlineBackup.h"
#include "localdb/Dictionaries.h"  // before the fixture, which uses its folder name
#include "localdb/tests/DbRootTest.h"
#include "test-support/TempFolder.h"

namespace bktest {

using dbtest::Put;

// Exchange times of the fixture's day and contracts.
int32_t ExchTime(const char* date, const char* time);
inline const char* kExpiry = "26DEC2026";
int32_t ExpiryTime();  // 26 Dec 2026 14:30


class BackupTest : public dbtest::DbRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Records as the store holds them: an open buy order of the fixture's
    // futures contract at 83.5 entered at 10:00, a trade of it at 11:00.
    static ldb_order_info Order(double number, int16_t status = 1);
    static ldb_order_info Trade(double number, int32_t tradeNumber, int16_t status = 11);
    static ldb_spd_order_info Spread(double number, int legs = 2);
    void AddOrder(const ldb_order_info& r);
    void AddAuction(const ldb_order_info& r);
    void AddSpread(const ldb_spd_order_info& r);
    void AddContract(const char* instrument, const char* symbol, const char* series, int32_t expiry, int32_t strike,
                     const char* optionType, const char* name);

    // Order category with all four sides, options taking everything, the
    // destination D:\Backup.
    void SelectOnly(int category);
    int Run(char market = CFOOnlineBackup::kMarketAll);
    std::string Destination(const std::string& name) const;  // native path in D:\Backup
    std::string Read(const std::string& name) const;          // its bytes, "" when absent
    void Write(const std::string& name, const std::string& bytes) const;
    bool Exists(const std::string& name) const;
    // The order numbers (trade lines: trade numbers) of a file's lines, by its first column.
    std::vector<std::string> FirstColumns(const std::string& name) const;

    testsupport::TempFolder drive{"backupdrive"};
    FakeLink link;
    BACKUP_CATEGORY categories[backup::kCategoryCount];
    BACKUP_OPTIONS options;
    int silent = 0;
    int appendDate = 0;
    std::string folder = "D:\\Backup";
};

}  // namespace bktest
