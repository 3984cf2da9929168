// The engine's two scopes on one context: a transaction that is aborted
// unless it was ended, so an early return never leaves it open (and its
// write locks held), and a record-type lock freed whatever the outcome.
// Inside a batch (CKorvexDB::BeginBatch) a transaction scope joins the
// batch's transaction: its end commits nothing and its abort rolls nothing
// back; the batch's end does either for all its operations.
#pragma once

#include "localdb/CRDMAppDatabase.h"

namespace localdb {

class TransactionScope {
public:
    TransactionScope(CRDMAppDatabase& engine, LDB_DB_CONTEXT* ctx) : engine_(engine), ctx_(ctx) {
        joined_ = ctx_ && ctx_->batch;
        open_ = joined_ || engine_.TrBegin(ctx_) == 0;
    }
    ~TransactionScope() { Abort(); }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    bool Begun() const { return open_; }
    // A write lock (or another mode) on a record type of the context.
    bool Lock(int32_t record, const char* mode = "w") {
        return engine_.RecLock(record, ctx_->dbn, mode, ctx_) == 0;
    }
    int16_t End() {
        if (!open_) return 1;
        open_ = false;
        return joined_ ? 0 : engine_.TrEnd(ctx_);
    }
    void Abort() {
        if (!open_) return;
        open_ = false;
        if (!joined_) engine_.TrAbort(ctx_);
    }

private:
    CRDMAppDatabase& engine_;
    LDB_DB_CONTEXT* ctx_;
    bool open_ = false;
    bool joined_ = false;
};

// A read lock on one record type, freed whatever the outcome.
class ReadLockScope {
public:
    ReadLockScope(CRDMAppDatabase& engine, LDB_DB_CONTEXT* ctx, int32_t record)
        : engine_(engine), ctx_(ctx), record_(record) {
        held_ = engine_.RecLock(record_, ctx_->dbn, "r", ctx_) == 0;
    }
    ~ReadLockScope() { Free(); }
    ReadLockScope(const ReadLockScope&) = delete;
    ReadLockScope& operator=(const ReadLockScope&) = delete;
    bool Held() const { return held_; }
    // Frees the lock before the scope ends: the engine's answer, 0 when none was held.
    int16_t Free() {
        if (!held_) return 0;
        held_ = false;
        return engine_.RecFree(record_, ctx_->dbn, ctx_);
    }

private:
    CRDMAppDatabase& engine_;
    LDB_DB_CONTEXT* ctx_;
    int32_t record_;
    bool held_ = false;
};

}  // namespace localdb
