// The local database: the one implementation of CKorvexDB, over the engine
// wrapper. It keeps no state between calls besides the wrapper; every call
// works on the calling thread's context and the engine.
#pragma once

#include "localdb/CKorvexDB.h"
#include "localdb/CRDMAppDatabase.h"

class CRDMDB : public CKorvexDB {
public:
    CRDMDB() = default;
    ~CRDMDB() override = default;

    // The calling thread's context of a market (-1, 0, 1); null otherwise.
    LDB_DB_CONTEXT* GetDbContext(int16_t market);
    CRDMAppDatabase& Engine() { return m_Engine; }

    int InitializeCummulativeNetPosInfo() override;
    int OpenDatabase(int16_t dbn, const char* name, const char* mode, int16_t market, LDB_DB_CONTEXT* ctx) override;
    int CloseDatabase(int16_t market, LDB_DB_CONTEXT* ctx) override;
    int BeginTransaction(int16_t market) override;
    int AbortTransaction(int16_t market) override;
    int EndTransaction(int16_t market) override;
    int InitializeTFS(const char* documentRoot) override;
    int TerminateTFS() override;
    int InitializeFile(int16_t file, int mode, int16_t market, int lockAll, int32_t record) override;
    int ReadPassword(std::string& verifier, int16_t market) override;
    int AddPassword(const char* password, int16_t market) override;
    int WritePassword(const char* password, int16_t market) override;
    int InitializeDatabaseFiles(int16_t market) override;
    int OpenIdvDbOnLogon(int16_t market) override;
    int GetUpdateTime(ldb_user_logon_info* out, int16_t market) override;
    int InitialiseDBStatus(int32_t storedUpdateTime, int32_t logonUpdateTime, int16_t market) override;
    int SetUpdateTime(int32_t time, int16_t market) override;
    int SetLogonStatusFlag(int16_t value, int16_t market) override;
    int InitializeRptLDB() override;
    int LockRecordType(int32_t record, const char* mode, int16_t market) override;
    int FreeRecordLock(int32_t record, int16_t market) override;
    int InitializeIdvDb(int16_t market) override;
    int InitializeTmpOrdInfo(int16_t market) override;
    int UpdateUserStatus(char updateStatus, int32_t lastUpdateTime, int16_t market) override;
    int InitializeAtLogon(int16_t market) override;

    // ---- Orders, trades, spread and auction orders, post-trade, SUOQL, sequences
#define LDB_SLOT(...) __VA_ARGS__ override;
#include "localdb/OrderFamilySlots.inc"
#undef LDB_SLOT
    // Builds the stop-loss key 8069 value from an outstanding-order criteria block.
    static void FillIndexForStopLossBookFO(ORDER_STOP_LOSS_KEY* out, const ORDER_CRITERIA_KEY* criteria);
    // The instrument's number for the transaction-cost operations; -1 when
    // the name is not a valid instrument.
    int32_t GetInstrumentId(const char* name);

    // ---- Clients, portfolios, short descriptors, positions, limits, messages
#define LDB_SLOT(decl) decl override;
#include "localdb/UserDataSlots.inc"
#undef LDB_SLOT

    // ---- Contracts, instruments, spreads, participants, assets, market data
#define LDB_SLOT(decl) decl override;
#include "localdb/ContractSlots.inc"
#undef LDB_SLOT

protected:
    // Empties a list of files on a context; the result of the last call.
    int16_t InitFiles(const int16_t* files, size_t count, LDB_DB_CONTEXT* ctx);
    // Reads the logon record under a write lock inside a transaction and
    // lets edit change it; see CRDMDBLogon.cpp.
    template <class Edit>
    int RewriteLogonRecord(int16_t market, Edit edit);

    CRDMAppDatabase m_Engine;
};
