// The two dictionaries of the local database, declared in code: the common
// dictionary "ComVranCDDB" (22 record types) and the user dictionary
// "IdvVranCDDB" (27 record types), with their data and key files and the file
// numbers the initialisers empty. Every layout decision that the record
// families leave open is made in Dictionaries.cpp and nowhere else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbengine/Dictionary.h"

namespace localdb {

inline constexpr const char kCommonDbName[] = "ComVranCDDB";
inline constexpr const char kUserDictName[] = "IdvVranCDDB";  // the dictionary in INITIAL
inline constexpr const char kInitialFolder[] = "INITIAL";

// Data files of the common dictionary that hold master data and are never
// emptied by a new day (contracts, instruments, assets, participants,
// clients, debarred clients, spread and cross-currency contracts).
enum : int16_t {
    COM_FILE_SECURITY = 0,
    COM_FILE_INSTRUMENT = 1,
    COM_FILE_MARKET = 2,
    COM_FILE_ASSET = 3,
    COM_FILE_SPMKT = 4,
    COM_FILE_PARTICIPANT = 5,
    COM_FILE_OPEN_INTEREST = 9,
    COM_FILE_INDEXVALUE = 11,
    COM_FILE_OTC_MBP = 16,
    COM_FILE_CLIENT = 17,
    COM_FILE_SPDCONTRACT = 18,
    COM_FILE_DEBARREDCLI = 19,
    COM_FILE_BUYBACK = 20,
    COM_FILE_CROSSCURRENCY = 21,
};

// User dictionary: record 10000 + i keeps its data in file i for i up to 23.
enum : int16_t {
    USR_FILE_NETPOS = 100,
    USR_FILE_NETPOS_KEY = 101,
    USR_FILE_TRANSACTION_COST = 103,
    USR_FILE_UNIQUE_SEQ = 105,
};

platform::dbengine::Dictionary CommonDictionary();
platform::dbengine::Dictionary UserDictionary();

// The record types of each dictionary in their lock-all order.
const std::vector<int32_t>& CommonLockOrder();
const std::vector<int32_t>& UserLockOrder();

}  // namespace localdb
