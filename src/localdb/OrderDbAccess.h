// The read and write patterns the order families share: the calling thread's
// context of a market with the engine wrapper's calls bound to it, read locks
// that free themselves, own transactions, and the position that a lock-flag-0
// read leaves for the caller's following lock-flag-0 rewrite.
#pragma once

#include <cstdint>
#include <cstring>

#include "localdb/CRDMDB.h"

namespace localdb {

// The wrapper's calls on one context. A closed or missing context answers 1
// (failure) for every call, so no operation touches a null task.
class DbSteps {
public:
    DbSteps(CRDMDB& db, int16_t market) : e_(db.Engine()), ctx_(db.GetDbContext(market)) {}
    DbSteps(CRDMAppDatabase& e, LDB_DB_CONTEXT* ctx) : e_(e), ctx_(ctx) {}

    bool Open() const { return ctx_ != nullptr && ctx_->task != nullptr; }
    LDB_DB_CONTEXT* Context() const { return ctx_; }

    int16_t Lock(int32_t rec, const char* mode) { return Open() ? e_.RecLock(rec, ctx_->dbn, mode, ctx_) : 1; }
    int16_t Free(int32_t rec) { return Open() ? e_.RecFree(rec, ctx_->dbn, ctx_) : 1; }
    int16_t Begin() { return Open() ? e_.TrBegin(ctx_) : 1; }
    int16_t End() { return Open() ? e_.TrEnd(ctx_) : 1; }
    int16_t Abort() { return Open() ? e_.TrAbort(ctx_) : 1; }

    int16_t FillNew(int32_t rec, const void* data) { return Open() ? e_.FillNew(rec, ctx_->dbn, data, ctx_) : 1; }
    int16_t Write(const void* data) { return Open() ? e_.RecWrite(ctx_->dbn, data, ctx_) : 1; }
    int16_t Delete() { return Open() ? e_.Delete(ctx_->dbn, ctx_) : 1; }

    int16_t Find(int32_t key, const void* v, void* buf) { return Open() ? e_.FindRead(ctx_->dbn, key, v, buf, ctx_) : 1; }
    int16_t FindGE(int32_t key, const void* v, void* buf) {
        return Open() ? e_.FindGERead(ctx_->dbn, key, v, buf, ctx_) : 1;
    }
    int16_t FindGT(int32_t key, const void* v, void* buf) {
        return Open() ? e_.FindGTRead(ctx_->dbn, key, v, buf, ctx_) : 1;
    }
    int16_t FindLE(int32_t key, const void* v, void* buf) {
        return Open() ? e_.FindLERead(ctx_->dbn, key, v, buf, ctx_) : 1;
    }
    int16_t FindLT(int32_t key, const void* v, void* buf) {
        return Open() ? e_.FindLTRead(ctx_->dbn, key, v, buf, ctx_) : 1;
    }
    int16_t Next(int32_t key, void* buf) { return Open() ? e_.NextRead(ctx_->dbn, key, buf, ctx_) : 1; }
    int16_t Prev(int32_t key, void* buf) { return Open() ? e_.PrevRead(ctx_->dbn, key, buf, ctx_) : 1; }
    int16_t KeyFirst(int32_t key) { return Open() ? e_.KeyFirst(ctx_->dbn, key, ctx_) : 1; }
    int16_t KeyLast(int32_t key) { return Open() ? e_.KeyLast(ctx_->dbn, key, ctx_) : 1; }
    int16_t Read(void* buf) { return Open() ? e_.RecRead(ctx_->dbn, buf, ctx_) : 1; }
    int16_t First(int32_t key, void* buf) { return KeyFirst(key) == 0 ? Read(buf) : 1; }
    int16_t Last(int32_t key, void* buf) { return KeyLast(key) == 0 ? Read(buf) : 1; }
    int16_t RecFirst(int32_t rec, void* buf) { return Open() ? e_.RecFirstRead(rec, ctx_->dbn, buf, ctx_) : 1; }
    int16_t RecNext(void* buf) { return Open() ? e_.RecNextRead(ctx_->dbn, buf, ctx_) : 1; }

    // TrBegin and the write lock; on a refused lock the transaction is
    // aborted and 1 answered, so nothing stays open.
    int16_t BeginLocked(int32_t rec, const char* mode = "w") {
        if (Begin() != 0) return 1;
        if (Lock(rec, mode) != 0) {
            Abort();
            return 1;
        }
        return 0;
    }

private:
    CRDMAppDatabase& e_;
    LDB_DB_CONTEXT* ctx_;
};

// A read lock held for one operation and freed on every path.
class ReadLock {
public:
    ReadLock(DbSteps& s, int32_t rec, const char* mode = "r") : s_(s), rec_(rec), held_(s.Lock(rec, mode) == 0) {}
    ~ReadLock() {
        if (held_) s_.Free(rec_);
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;
    bool Held() const { return held_; }
    int16_t Free() {
        if (!held_) return 0;
        held_ = false;
        return s_.Free(rec_);
    }

private:
    DbSteps& s_;
    int32_t rec_;
    bool held_;
};

// An own transaction with its write lock; aborted unless ended.
class WriteTxn {
public:
    WriteTxn(DbSteps& s, int32_t rec, const char* mode = "w") : s_(s), open_(s.BeginLocked(rec, mode) == 0) {}
    ~WriteTxn() {
        if (open_) s_.Abort();
    }
    WriteTxn(const WriteTxn&) = delete;
    WriteTxn& operator=(const WriteTxn&) = delete;
    bool Open() const { return open_; }
    int16_t End() {
        open_ = false;
        return s_.End();
    }
    int16_t Abort() {
        open_ = false;
        return s_.Abort();
    }

private:
    DbSteps& s_;
    bool open_;
};

// The record a lock-flag-0 read left current on this thread's context, so
// that the caller's lock-flag-0 rewrite of the same record type overwrites
// exactly that record and nothing else.
void NotePositionedRead(LDB_DB_CONTEXT* ctx, int32_t rec, const void* data, size_t size);
// Forgets any noted read of the record type on the context.
void ForgetPositionedRead(LDB_DB_CONTEXT* ctx, int32_t rec);
// Overwrites the noted record; 0 done, 1 when there is no noted read or the
// engine's current record is no longer the one read. Consumes the note.
int16_t RewritePositioned(DbSteps& s, int32_t rec, const void* data, size_t size);

// Fixed-width text helpers of the walks.
inline bool SameText(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n) == 0; }
template <size_t N>
void CopyFixed(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text != nullptr) std::memcpy(field, text, strnlen(text, N - 1));
}
// Equal at seven decimals, as order numbers are compared.
bool SameAt7(double a, double b);

}  // namespace localdb
