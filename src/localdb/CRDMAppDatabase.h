// The only class that calls the database engine: one small method per
// engine call, each answering 0 when the engine answered 0 and 1 otherwise.
// It names transactions, installs the error callback that writes engine
// errors to ".\appln.log", and holds no task of its own: every call works on
// the context it is given.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "localdb/LdbContext.h"
#include "platform/dbengine/DbEngine.h"

class CRDMAppDatabase {
public:
    CRDMAppDatabase() = default;
    virtual ~CRDMAppDatabase() = default;
    CRDMAppDatabase(const CRDMAppDatabase&) = delete;
    CRDMAppDatabase& operator=(const CRDMAppDatabase&) = delete;

    // Tasks, databases and files.
    int16_t OpenTask(DB_TASK** task);
    int16_t OpenDb(const char* name, const char* mode, DB_TASK* task);
    int16_t CloseDb(int16_t dbn, LDB_DB_CONTEXT* ctx);
    int16_t CloseTask(LDB_DB_CONTEXT* ctx);
    int16_t InitializeDb(int16_t dbn, LDB_DB_CONTEXT* ctx);
    int16_t InitFile(int16_t file, int16_t dbn, LDB_DB_CONTEXT* ctx);
    // The file server opens no network port; the port field is filled for
    // the engine's parameter block only.
    static int16_t TfsInit(const char* documentRoot);
    static int16_t TfsTerm();

    // Transactions.
    int16_t TrBegin(LDB_DB_CONTEXT* ctx);
    int16_t TrEnd(LDB_DB_CONTEXT* ctx);
    int16_t TrAbort(LDB_DB_CONTEXT* ctx);
    int32_t TransactionCount() const { return counter_.load(); }

    // Record-type locks. The engine itself waits, bounded, while a lock is
    // held elsewhere; a lock still refused when the wait ends answers 1, so
    // two threads taking two types in opposite orders cannot wait for ever.
    int16_t RecLock(int32_t record, int16_t dbn, const char* mode, LDB_DB_CONTEXT* ctx);
    int16_t RecFree(int32_t record, int16_t dbn, LDB_DB_CONTEXT* ctx);
    // The engine's stamp of the file holding a record type (d_datastamp); 0
    // for a closed context.
    uint64_t DataStamp(int32_t record, LDB_DB_CONTEXT* ctx);
    // Lock-all orders; a refusal part-way releases the types already taken
    // (outside a transaction) and answers 1.
    int16_t LockAllCommon(LDB_DB_CONTEXT* ctx);
    int16_t LockAllUser(LDB_DB_CONTEXT* ctx);
    int16_t FreeAllCommon(LDB_DB_CONTEXT* ctx);
    int16_t FreeAllUser(LDB_DB_CONTEXT* ctx);

    // Writes.
    int16_t FillNew(int32_t record, int16_t dbn, const void* data, LDB_DB_CONTEXT* ctx);
    int16_t RecWrite(int16_t dbn, const void* data, LDB_DB_CONTEXT* ctx);
    int16_t Delete(int16_t dbn, LDB_DB_CONTEXT* ctx);

    // Positioning and reads.
    int16_t KeyFind(int16_t dbn, int32_t key, const void* value, LDB_DB_CONTEXT* ctx);
    int16_t KeyFirst(int16_t dbn, int32_t key, LDB_DB_CONTEXT* ctx);
    int16_t KeyLast(int16_t dbn, int32_t key, LDB_DB_CONTEXT* ctx);
    int16_t KeyNext(int16_t dbn, int32_t key, LDB_DB_CONTEXT* ctx);
    int16_t RecRead(int16_t dbn, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t FindRead(int16_t dbn, int32_t key, const void* value, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t FindGERead(int16_t dbn, int32_t key, const void* value, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t FindGTRead(int16_t dbn, int32_t key, const void* value, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t FindLERead(int16_t dbn, int32_t key, const void* value, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t FindLTRead(int16_t dbn, int32_t key, const void* value, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t NextRead(int16_t dbn, int32_t key, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t PrevRead(int16_t dbn, int32_t key, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t RecFirstRead(int32_t record, int16_t dbn, void* buffer, LDB_DB_CONTEXT* ctx);
    int16_t RecNextRead(int16_t dbn, void* buffer, LDB_DB_CONTEXT* ctx);

    // The engine's error callback: one entry in ".\appln.log" per error.
    static void RDMErrHandler(int error, char* message);

private:
    int16_t LockAll(const std::vector<int32_t>& order, LDB_DB_CONTEXT* ctx);
    int16_t ReadAfter(int status, void* buffer, LDB_DB_CONTEXT* ctx, int16_t dbn);

    std::atomic<int32_t> counter_{0};
};
