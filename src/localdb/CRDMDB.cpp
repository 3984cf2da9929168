/*
 * Runs each operation on the calling thread's context of a market, which the caller may replace
 * with its own context when opening or closing. InitializeTFS has to come first, because
 * OpenDatabase uses the document root it stores to refresh the common database's dictionary.
 * OpenDatabase then puts the task, name and database number into the context, where the close and
 * lock calls read them back. A batch is an engine transaction plus a flag in the context, and that
 * flag is what refuses a second BeginBatch or an EndBatch without a begin.
 */
#include "localdb/CRDMDB.h"

#include <cstring>

#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "platform/sys/Paths.h"

LDB_DB_CONTEXT* CRDMDB::GetDbContext(int16_t market) { return localdb::ThreadContexts().Get(market); }

// Three of the sets live in the common database, so market matters for kOrderLimits alone. A value
// outside the enum falls through to 0, the same answer DataStamp gives for a closed context.
uint64_t CRDMDB::ReadStamp(ReadSet set, int16_t market) {
    switch (set) {
    case ReadSet::kInstruments: return m_Engine.DataStamp(REC_COM_INSTRUMENT, GetDbContext(LDB_MARKET_COMMON));
    case ReadSet::kContracts: return m_Engine.DataStamp(REC_COM_SECURITY, GetDbContext(LDB_MARKET_COMMON));
    case ReadSet::kMarketInfo: return m_Engine.DataStamp(REC_COM_MARKET, GetDbContext(LDB_MARKET_COMMON));
    case ReadSet::kOrderLimits: return m_Engine.DataStamp(REC_USR_ORD_ENT_LIM, GetDbContext(market));
    }
    return 0;
}

int CRDMDB::OpenDatabase(int16_t dbn, const char* name, const char* mode, int16_t market, LDB_DB_CONTEXT* ctx) {
    if (!ctx) ctx = GetDbContext(market);
    if (!ctx || !name) return kLdbNotFound;
    // A task left behind by an earlier failed open would keep its database
    // referenced for the life of the process.
    if (ctx->task) {
        m_Engine.CloseTask(ctx);
        ctx->task = nullptr;
    }
    // The common database may come from an older build whose keys differ.
    if (std::strcmp(name, localdb::kCommonDbName) == 0 && !m_DocumentRoot.empty()) {
        std::string error;
        // Done before OpenTask, so a failed refresh leaves the context without a task and with its
        // old name and number.
        if (!localdb::RefreshCommonDictionary(m_DocumentRoot, error)) return kLdbNotFound;
    }
    m_Engine.OpenTask(&ctx->task);
    int16_t r = m_Engine.OpenDb(name, mode, ctx->task);
    std::memset(ctx->name, 0, sizeof ctx->name);
    // Copies one character less than the field holds, so the zero written by memset above still
    // ends a name that had to be cut.
    std::strncpy(ctx->name, name, sizeof ctx->name - 1);
    ctx->dbn = dbn;
    return r == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::CloseDatabase(int16_t market, LDB_DB_CONTEXT* ctx) {
    if (!ctx) ctx = GetDbContext(market);
    if (!ctx) return 1;
    int16_t r = m_Engine.CloseDb(ctx->dbn, ctx);
    if (ctx->task) {
        r = m_Engine.CloseTask(ctx);
        ctx->task = nullptr;
    }
    ctx->batch = false;  // a batch left open went with the task
    return r ? 1 : 0;
}

int CRDMDB::InitializeTFS(const char* documentRoot) {
    // Kept in native form, as the engine resolves it, for the common database's dictionary file.
    m_DocumentRoot.clear();
    // A path that does not resolve is kept as given if it starts with '/'.
    if (documentRoot && *documentRoot && !platform::ResolvePath(documentRoot, m_DocumentRoot) &&
        documentRoot[0] == '/')
        m_DocumentRoot = documentRoot;
    return CRDMAppDatabase::TfsInit(documentRoot);
}

int CRDMDB::TerminateTFS() { return CRDMAppDatabase::TfsTerm(); }

int CRDMDB::BeginTransaction(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    return ctx ? m_Engine.TrBegin(ctx) : kLdbBadMarket;
}

int CRDMDB::EndTransaction(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    return ctx ? m_Engine.TrEnd(ctx) : kLdbBadMarket;
}

int CRDMDB::BeginBatch(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx || ctx->batch) return kLdbBadMarket;
    // The flag is set after the engine has accepted the transaction, so a refused begin leaves
    // nothing for EndBatch to end.
    if (int16_t r = m_Engine.TrBegin(ctx)) return r;
    ctx->batch = true;
    return 0;
}

int CRDMDB::EndBatch(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx || !ctx->batch) return kLdbBadMarket;
    // Cleared before the engine call: the batch counts as over even if TrEnd answers 1, and a
    // following AbortBatch gets kLdbBadMarket.
    ctx->batch = false;
    return m_Engine.TrEnd(ctx);
}

int CRDMDB::AbortBatch(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx || !ctx->batch) return kLdbBadMarket;
    ctx->batch = false;
    return m_Engine.TrAbort(ctx);
}

int CRDMDB::AbortTransaction(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    return ctx ? m_Engine.TrAbort(ctx) : kLdbBadMarket;
}

int CRDMDB::LockRecordType(int32_t record, const char* mode, int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    return m_Engine.RecLock(record, ctx->dbn, mode, ctx);
}

int CRDMDB::FreeRecordLock(int32_t record, int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    return m_Engine.RecFree(record, ctx->dbn, ctx);
}
