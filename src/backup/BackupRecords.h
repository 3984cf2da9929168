// The records a backup run is given: one category record per kind of file and
// the option record with the selection criteria, and the run's result codes.
#pragma once

#include <cstdint>
#include <string>

namespace backup {

// The categories by their fixed index: it orders the category records, the
// default file names and the result codes. Exercise and position liquidation
// only hold places: no run includes them.
enum BackupCategoryIndex : int {
    kCategoryTrade = 0,
    kCategoryOrder = 1,
    kCategorySpread = 2,
    kCategoryExercise = 3,
    kCategoryPositionLiquidation = 4,
    kCategoryCount = 5,
};

// The default file name of a category ("" outside 0-4).
const char* DefaultFileName(int category);

// The result codes of a run.
enum BackupResult : int {
    kBackupDone = 0,
    kBackupDbNotOpen = 1,
    kBackupNoOrders = 44,
    kBackupNoTrades = 45,
    kBackupNoSpreads = 46,
    kBackupDiskFull = 49,
    kBackupOrderTempUnreadable = 50,
    kBackupTradeTempUnreadable = 51,
    kBackupSpreadTempUnreadable = 52,
    kBackupOrderFileUnwritable = 55,
    kBackupTradeFileUnwritable = 56,
    kBackupSpreadFileUnwritable = 57,
    kBackupNothingSelected = 60,
    kBackupNothingSelectedMemberType3 = 61,
    kBackupNoSides = 62,
};

}  // namespace backup

// One category of a run, as the dialog fills it.
struct BACKUP_CATEGORY {
    int32_t include = 0;
    int32_t open_buy = 0;
    int32_t close_buy = 0;
    int32_t open_sell = 0;
    int32_t close_sell = 0;
    int32_t extra_flag1 = 0;  // trades: "Give Up"
    int32_t extra_flag2 = 0;  // trades: "Confirm"
    double start_number = 0;
    double end_number = 0;
    std::string file_name;
};

// The selection criteria of a run. Texts are NUL-terminated within their width.
struct BACKUP_OPTIONS {
    char member_id[6] = {};
    char branch_id[5] = {};
    char user_id[6] = {};
    char participant[13] = {};
    char client_account[20] = {};  // "All", "Pro", "All Client" or an account
    char symbol[11] = {};          // empty: any
    char series[3] = {};
    char option_type[4] = {};      // "ALL", "XX" or a type
    char expiry[12] = {};          // "DDMMMYYYY"; empty: any
    char strike[12] = {};          // a decimal number; empty: any
    char instrument[8] = {};       // "ALL" or an instrument name
    int32_t start_time = 0;        // exchange times, both inclusive
    int32_t end_time = 0;
    int32_t trade_number_from = -1;  // -1: open
    int32_t trade_number_to = -1;
    double order_number_from = -1.0;  // -1.0: open
    double order_number_to = -1.0;
    double spread_number_from = -1.0;
    double spread_number_to = -1.0;
    double exercise_number_from = -1.0;  // carried, not read
    double exercise_number_to = -1.0;
    double liquidation_number_from = -1.0;
    double liquidation_number_to = -1.0;
    int32_t book_type = 0;  // 0: any
};
