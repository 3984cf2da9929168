// The user logon record: the last update time, the status flag and the
// verifier of the local password. The record is always the first and only
// record of its type.
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/PasswordVerifier.h"
#include "localdb/TransactionScope.h"

using localdb::TransactionScope;

namespace {

void PutVerifier(ldb_user_logon_info& rec, const std::string& verifier) {
    std::memset(rec.password_verifier, 0, sizeof rec.password_verifier);
    std::strncpy(rec.password_verifier, verifier.c_str(), sizeof rec.password_verifier - 1);
}

}  // namespace

// Under a write lock: edit(record, found) changes the record read (or a
// zeroed one when there is none) and answers what to do with it.
enum class LogonWrite { kRewrite, kCreate, kNothing };

// Answers 0 after a rewrite, 1 after a create, 2 when nothing was written,
// and -2 when the lock was refused or the write failed.
template <class Edit>
int CRDMDB::RewriteLogonRecord(int16_t market, Edit edit) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    TransactionScope txn(m_Engine, ctx);
    if (!txn.Lock(REC_USR_LOGON)) return kLdbNotFound;
    ldb_user_logon_info rec;
    bool found = m_Engine.RecFirstRead(REC_USR_LOGON, ctx->dbn, &rec, ctx) == 0;
    if (!found) std::memset(&rec, 0, sizeof rec);
    LogonWrite what = edit(rec, found);
    int16_t r = 0;
    if (what == LogonWrite::kRewrite) r = m_Engine.RecWrite(ctx->dbn, &rec, ctx);
    if (what == LogonWrite::kCreate) r = m_Engine.FillNew(REC_USR_LOGON, ctx->dbn, &rec, ctx);
    if (r != 0) return kLdbNotFound;  // the scope aborts: nothing half-written stays
    if (txn.End() != 0 && what != LogonWrite::kNothing) return kLdbNotFound;
    return what == LogonWrite::kRewrite ? 0 : what == LogonWrite::kCreate ? 1 : 2;
}

int CRDMDB::AddPassword(const char* password, int16_t market) {
    std::string verifier = localdb::MakePasswordVerifier(password ? password : "");
    if (verifier.empty()) return kLdbNotFound;
    // The logon record exists from the first logon on (with an empty
    // verifier): the verifier goes into it, so there is never a second one.
    int r = RewriteLogonRecord(market, [&](ldb_user_logon_info& rec, bool found) {
        PutVerifier(rec, verifier);
        return found ? LogonWrite::kRewrite : LogonWrite::kCreate;
    });
    return r < 0 ? r : kLdbOk;
}

int CRDMDB::WritePassword(const char* password, int16_t market) {
    std::string verifier = localdb::MakePasswordVerifier(password ? password : "");
    if (verifier.empty()) return kLdbNotFound;
    int r = RewriteLogonRecord(market, [&](ldb_user_logon_info& rec, bool found) {
        if (!found) return LogonWrite::kNothing;
        PutVerifier(rec, verifier);
        return LogonWrite::kRewrite;
    });
    return r == 0 ? kLdbOk : r < 0 ? r : kLdbNotFound;
}

int CRDMDB::SetUpdateTime(int32_t time, int16_t market) {
    // Creating the record still answers -2: callers only learn that no
    // record was there to rewrite.
    int r = RewriteLogonRecord(market, [&](ldb_user_logon_info& rec, bool found) {
        rec.last_update_time = time;
        return found ? LogonWrite::kRewrite : LogonWrite::kCreate;
    });
    return r == 0 ? kLdbOk : r == kLdbBadMarket ? r : kLdbNotFound;
}

int CRDMDB::SetLogonStatusFlag(int16_t value, int16_t market) {
    int r = RewriteLogonRecord(market, [&](ldb_user_logon_info& rec, bool found) {
        if (!found) return LogonWrite::kNothing;
        rec.status_flag = value;
        return LogonWrite::kRewrite;
    });
    return r == 0 ? kLdbOk : r == kLdbBadMarket ? r : kLdbNotFound;
}

int CRDMDB::ReadPassword(std::string& verifier, int16_t market) {
    verifier.clear();
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    localdb::ReadLockScope lock(m_Engine, ctx, REC_USR_LOGON);
    // A refused lock is told apart from a missing record: the logon view
    // must fail the password check then, not offer to store a new one.
    if (!lock.Held()) return kLdbLockRefused;
    ldb_user_logon_info rec;
    if (m_Engine.RecFirstRead(REC_USR_LOGON, ctx->dbn, &rec, ctx) != 0) return kLdbNotFound;
    verifier.assign(rec.password_verifier, strnlen(rec.password_verifier, sizeof rec.password_verifier));
    return kLdbOk;
}

int CRDMDB::GetUpdateTime(ldb_user_logon_info* out, int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    localdb::ReadLockScope lock(m_Engine, ctx, REC_USR_LOGON);
    if (!lock.Held()) return kLdbNotFound;
    ldb_user_logon_info rec;
    if (m_Engine.RecFirstRead(REC_USR_LOGON, ctx->dbn, &rec, ctx) != 0) return kLdbNotFound;
    if (out) out->last_update_time = rec.last_update_time;
    return kLdbOk;
}
