#include "localdb/CRDMAppDatabase.h"

#include "runtime/CUtility.h"

#include <cstdio>
#include <mutex>

#include "localdb/Dictionaries.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/sys/File.h"
#include "platform/window/MessageBox.h"

namespace {

int16_t Fold(int status) { return status == S_OKAY ? 0 : 1; }

// The process-wide file server handle and its parameter block.
std::mutex g_tfsMutex;
TFS_HANDLE g_tfs = nullptr;
TFS_PARAMS g_tfsParams{};

// The engine's callback takes a const message; the wrapper's handler keeps
// the engine's classic signature.
void EngineCallback(int error, const char* message) {
    CRDMAppDatabase::RDMErrHandler(error, const_cast<char*>(message));
}

}  // namespace

int16_t CRDMAppDatabase::OpenTask(DB_TASK** task) {
    int status = d_opentask(task);
    if (status == S_OKAY) d_set_dberr(EngineCallback, *task);
    return Fold(status);
}

int16_t CRDMAppDatabase::OpenDb(const char* name, const char* mode, DB_TASK* task) {
    return Fold(d_open(name, mode, task));
}

int16_t CRDMAppDatabase::CloseDb(int16_t dbn, LDB_DB_CONTEXT* ctx) { return Fold(d_iclose(ctx->task, dbn)); }

int16_t CRDMAppDatabase::CloseTask(LDB_DB_CONTEXT* ctx) { return Fold(d_closetask(ctx->task)); }

int16_t CRDMAppDatabase::InitializeDb(int16_t dbn, LDB_DB_CONTEXT* ctx) {
    return Fold(d_initialize(ctx->task, dbn));
}

int16_t CRDMAppDatabase::InitFile(int16_t file, int16_t dbn, LDB_DB_CONTEXT* ctx) {
    return Fold(d_initfile(file, ctx->task, dbn));
}

int16_t CRDMAppDatabase::TfsInit(const char* documentRoot) {
    std::lock_guard<std::mutex> lock(g_tfsMutex);
    g_tfsParams = TFS_PARAMS{};
    g_tfsParams.port = 21553;
    if (g_tfs) {  // a second start replaces the first
        d_tfsterm(g_tfs);
        g_tfs = nullptr;
    }
    int status = d_tfsinitEx(documentRoot, &g_tfsParams, &g_tfs, 0);
    if (status != S_OKAY) {
        DisplayErrorNow(0, 0, "Error-Initializing TFS (%s - %s ) \n", d_errorname(status), d_errorstr(status));
        g_tfs = nullptr;
        return static_cast<int16_t>(status);
    }
    return 0;
}

int16_t CRDMAppDatabase::TfsTerm() {
    std::lock_guard<std::mutex> lock(g_tfsMutex);
    int status = d_tfsterm(g_tfs);
    g_tfs = nullptr;
    if (status != S_OKAY)
        DisplayErrorNow(0, 0, "Error-Terminating TFS (%s - %s ) \n", d_errorname(status), d_errorstr(status));
    return static_cast<int16_t>(status);
}

int16_t CRDMAppDatabase::TrBegin(LDB_DB_CONTEXT* ctx) {
    // "txn# " and the count, as "%ld" writes it, without a formatted print.
    char name[32] = "txn# ";
    FormatDigits(name + 5, static_cast<int64_t>(++counter_));
    return Fold(d_trbegin(name, ctx->task));
}

int16_t CRDMAppDatabase::TrEnd(LDB_DB_CONTEXT* ctx) { return Fold(d_trend(ctx->task)); }

int16_t CRDMAppDatabase::TrAbort(LDB_DB_CONTEXT* ctx) { return Fold(d_trabort(ctx->task)); }

int16_t CRDMAppDatabase::RecLock(int32_t record, int16_t dbn, const char* mode, LDB_DB_CONTEXT* ctx) {
    return Fold(d_reclock(record, mode, ctx->task, dbn));
}

uint64_t CRDMAppDatabase::DataStamp(int32_t record, LDB_DB_CONTEXT* ctx) {
    return ctx && ctx->task ? d_datastamp(record, ctx->task, ctx->dbn) : 0;
}

int16_t CRDMAppDatabase::RecFree(int32_t record, int16_t dbn, LDB_DB_CONTEXT* ctx) {
    return Fold(d_recfree(record, ctx->task, dbn));
}

int16_t CRDMAppDatabase::LockAll(const std::vector<int32_t>& order, LDB_DB_CONTEXT* ctx) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (RecLock(order[i], ctx->dbn, "w", ctx) != 0) {
            // Outside a transaction the types taken so far would stay locked;
            // inside one they are released when it is aborted.
            for (size_t j = 0; j < i; ++j) RecFree(order[j], ctx->dbn, ctx);
            return 1;
        }
    }
    return 0;
}

int16_t CRDMAppDatabase::LockAllCommon(LDB_DB_CONTEXT* ctx) { return LockAll(localdb::CommonLockOrder(), ctx); }

int16_t CRDMAppDatabase::LockAllUser(LDB_DB_CONTEXT* ctx) { return LockAll(localdb::UserLockOrder(), ctx); }

int16_t CRDMAppDatabase::FreeAllCommon(LDB_DB_CONTEXT* ctx) {
    int16_t r = 0;
    for (int32_t rec : localdb::CommonLockOrder()) r = RecFree(rec, ctx->dbn, ctx);
    return r;
}

int16_t CRDMAppDatabase::FreeAllUser(LDB_DB_CONTEXT* ctx) {
    int16_t r = 0;
    for (int32_t rec : localdb::UserLockOrder()) r = RecFree(rec, ctx->dbn, ctx);
    return r;
}

int16_t CRDMAppDatabase::FillNew(int32_t record, int16_t dbn, const void* data, LDB_DB_CONTEXT* ctx) {
    return Fold(d_fillnew(record, data, ctx->task, dbn));
}

int16_t CRDMAppDatabase::RecWrite(int16_t dbn, const void* data, LDB_DB_CONTEXT* ctx) {
    return Fold(d_recwrite(data, ctx->task, dbn));
}

int16_t CRDMAppDatabase::Delete(int16_t dbn, LDB_DB_CONTEXT* ctx) { return Fold(d_delete(ctx->task, dbn)); }

int16_t CRDMAppDatabase::KeyFind(int16_t dbn, int32_t key, const void* value, LDB_DB_CONTEXT* ctx) {
    return Fold(d_keyfind(key, value, ctx->task, dbn));
}

int16_t CRDMAppDatabase::KeyFirst(int16_t dbn, int32_t key, LDB_DB_CONTEXT* ctx) {
    return Fold(d_keyfrst(key, ctx->task, dbn));
}

int16_t CRDMAppDatabase::KeyLast(int16_t dbn, int32_t key, LDB_DB_CONTEXT* ctx) {
    return Fold(d_keylast(key, ctx->task, dbn));
}

int16_t CRDMAppDatabase::KeyNext(int16_t dbn, int32_t key, LDB_DB_CONTEXT* ctx) {
    return Fold(d_keynext(key, ctx->task, dbn));
}

int16_t CRDMAppDatabase::ReadAfter(int status, void* buffer, LDB_DB_CONTEXT* ctx, int16_t dbn) {
    if (status != S_OKAY) return 1;
    return Fold(d_recread(buffer, ctx->task, dbn));
}

int16_t CRDMAppDatabase::RecRead(int16_t dbn, void* buffer, LDB_DB_CONTEXT* ctx) {
    return ReadAfter(S_OKAY, buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::FindRead(int16_t dbn, int32_t key, const void* value, void* buffer, LDB_DB_CONTEXT* ctx) {
    return ReadAfter(d_keyfind(key, value, ctx->task, dbn), buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::FindGERead(int16_t dbn, int32_t key, const void* value, void* buffer,
                                    LDB_DB_CONTEXT* ctx) {
    int s = d_keyfind(key, value, ctx->task, dbn);
    if (s == S_NOMATCH) s = d_keynext(key, ctx->task, dbn);
    return ReadAfter(s, buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::FindGTRead(int16_t dbn, int32_t key, const void* value, void* buffer,
                                    LDB_DB_CONTEXT* ctx) {
    d_keyfind(key, value, ctx->task, dbn);
    return ReadAfter(d_keynext(key, ctx->task, dbn), buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::FindLERead(int16_t dbn, int32_t key, const void* value, void* buffer,
                                    LDB_DB_CONTEXT* ctx) {
    int s = d_keyfind(key, value, ctx->task, dbn);
    if (s == S_NOMATCH) s = d_keyprev(key, ctx->task, dbn);
    return ReadAfter(s, buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::FindLTRead(int16_t dbn, int32_t key, const void* value, void* buffer,
                                    LDB_DB_CONTEXT* ctx) {
    d_keyfind(key, value, ctx->task, dbn);
    return ReadAfter(d_keyprev(key, ctx->task, dbn), buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::NextRead(int16_t dbn, int32_t key, void* buffer, LDB_DB_CONTEXT* ctx) {
    return ReadAfter(d_keynext(key, ctx->task, dbn), buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::PrevRead(int16_t dbn, int32_t key, void* buffer, LDB_DB_CONTEXT* ctx) {
    return ReadAfter(d_keyprev(key, ctx->task, dbn), buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::RecFirstRead(int32_t record, int16_t dbn, void* buffer, LDB_DB_CONTEXT* ctx) {
    return ReadAfter(d_recfrst(record, ctx->task, dbn), buffer, ctx, dbn);
}

int16_t CRDMAppDatabase::RecNextRead(int16_t dbn, void* buffer, LDB_DB_CONTEXT* ctx) {
    return ReadAfter(d_recnext(ctx->task, dbn), buffer, ctx, dbn);
}

// The application log has one writer, the utility's.
void CRDMAppDatabase::RDMErrHandler(int /*error*/, char* message) { CUtility::WriteAppLog(message ? message : ""); }
