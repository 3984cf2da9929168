// The one interface through which every subsystem reaches the local
// database. Every operation works on the calling thread's own context of the
// market it names (-1 common, 0 CM, 1 CD) and answers 0 on success or a
// negative code (LdbContext.h); no exception leaves it. The slots stand in
// the interface's fixed order; each record family adds its own in place.
#pragma once

#include <cstdint>
#include <string>

#include "localdb/CommonRecords.h"
#include "localdb/ContractFamilyTypes.h"
#include "localdb/LdbContext.h"
#include "localdb/OrderQueryTypes.h"
#include "localdb/UserRecords.h"

// The client, portfolio, position, limit and message families.
#include <map>
#include <vector>

#include "localdb/ClientTypes.h"

class CKorvexDB {
public:
    virtual ~CKorvexDB() = default;

    // ---- Opening, initialising and closing ------------------------------
    virtual int InitializeCummulativeNetPosInfo() = 0;
    // 0 opened, -2 not; the context (the thread's own when null) takes the
    // name and number whatever the outcome.
    virtual int OpenDatabase(int16_t dbn, const char* name, const char* mode, int16_t market,
                             LDB_DB_CONTEXT* ctx) = 0;
    virtual int CloseDatabase(int16_t market, LDB_DB_CONTEXT* ctx) = 0;

    // ---- Transactions grouped by a caller --------------------------------
    virtual int BeginTransaction(int16_t market) = 0;
    virtual int AbortTransaction(int16_t market) = 0;
    virtual int EndTransaction(int16_t market) = 0;
    virtual int InitializeTFS(const char* documentRoot) = 0;
    virtual int TerminateTFS() = 0;

    // Empties one file (mode 1) under a lock of every user type (lockAll) or
    // of one record type; 1 when the lock is refused, -1 for mode 2.
    virtual int InitializeFile(int16_t file, int mode, int16_t market, int lockAll, int32_t record) = 0;

    // ---- The user logon record --------------------------------------------
    // 0 read (verifier empty when none stored), -2 no record, -3 lock refused.
    virtual int ReadPassword(std::string& verifier, int16_t market) = 0;
    virtual int AddPassword(const char* password, int16_t market) = 0;
    virtual int WritePassword(const char* password, int16_t market) = 0;
    virtual int InitializeDatabaseFiles(int16_t market) = 0;
    virtual int OpenIdvDbOnLogon(int16_t market) = 0;
    virtual int GetUpdateTime(ldb_user_logon_info* out, int16_t market) = 0;
    virtual int InitialiseDBStatus(int32_t storedUpdateTime, int32_t logonUpdateTime, int16_t market) = 0;
    virtual int SetUpdateTime(int32_t time, int16_t market) = 0;
    virtual int SetLogonStatusFlag(int16_t value, int16_t market) = 0;

    virtual int InitializeRptLDB() = 0;

    // ---- Record-type locks grouped by a caller ----------------------------
    virtual int LockRecordType(int32_t record, const char* mode, int16_t market) = 0;
    virtual int FreeRecordLock(int32_t record, int16_t market) = 0;
    virtual int InitializeIdvDb(int16_t market) = 0;
    virtual int InitializeTmpOrdInfo(int16_t market) = 0;
    virtual int UpdateUserStatus(char updateStatus, int32_t lastUpdateTime, int16_t market) = 0;
    virtual int InitializeAtLogon(int16_t market) = 0;

    // ---- Orders, trades, spread and auction orders, post-trade, SUOQL, sequences
#define LDB_SLOT(...) virtual __VA_ARGS__ = 0;
#include "localdb/OrderFamilySlots.inc"
#undef LDB_SLOT

    // ---- Clients, portfolios, short descriptors, positions, limits, messages
#define LDB_SLOT(decl) virtual decl = 0;
#include "localdb/UserDataSlots.inc"
#undef LDB_SLOT

    // ---- Contracts, instruments, spreads, participants, assets, market data
#define LDB_SLOT(decl) virtual decl = 0;
#include "localdb/ContractSlots.inc"
#undef LDB_SLOT
};
