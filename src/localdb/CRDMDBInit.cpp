// Opening a user database at logon, the new-day rules and the operations
// that empty whole files of a database.
#include <cstdlib>
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/LdbHost.h"
#include "localdb/TransactionScope.h"
#include "platform/window/MessageBox.h"

using localdb::TransactionScope;

namespace {

// The user files emptied at the first logon of a day. Master data kept per
// user (portfolios, short descriptors, watch compositions, order defaults,
// limits, the pricing settings) stays.
const int16_t kLogonFiles[] = {
    9,  56, 57, 58, 59, 60, 61, 62, 63, 64, 0,  24, 25, 26, 27, 28, 29, 3,  34, 6,
    40, 7,  41, 42, 8,  43, 44, 45, 46, 47, 51, 48, 50, 49, 52, 53, 54, 55, 100, 101,
    22, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 10, 65, 66, 67, 68, 69, 11, 70, 71,
    72, 73, 12, 74, 75, 76, 13, 77, 78, 17, 82, 18, 83, 84, 19, 85, 20, 86, 21, 87,
};
static_assert(sizeof kLogonFiles / sizeof kLogonFiles[0] == 80);

// The common day files emptied at logon while no market is logged on.
const int16_t kCommonDayFiles[] = {20, 64, 11, 35, 36, 4, 27, 9, 34, 2, 24, 16, 52};
const int16_t kTmpOrderFiles[] = {9, 56, 57, 58, 59, 60, 61, 62, 63, 64};
const int16_t kNetPosFiles[] = {100, 101};
const int16_t kMessageFiles[] = {0, 24, 25, 26, 27, 28, 29};
const int16_t kReportFiles[] = {6, 7, 8, 31, 32, 33};
const int16_t kAssetVolFile[] = {23};

template <size_t N>
constexpr size_t Count(const int16_t (&)[N]) {
    return N;
}

ldb_user_logon_info FreshLogonRecord() {
    ldb_user_logon_info rec;
    std::memset(&rec, 0, sizeof rec);
    rec.status_flag = 1;
    return rec;
}

}  // namespace

int16_t CRDMDB::InitFiles(const int16_t* files, size_t count, LDB_DB_CONTEXT* ctx) {
    int16_t r = 0;
    for (size_t i = 0; i < count; ++i) r = m_Engine.InitFile(files[i], ctx->dbn, ctx);
    return r;
}

int CRDMDB::InitializeAtLogon(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    InitFiles(kLogonFiles, Count(kLogonFiles), ctx);
    return 0;
}

int CRDMDB::InitializeIdvDb(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    if (m_Engine.LockAllUser(ctx) != 0) return 1;
    int16_t init = m_Engine.InitializeDb(ctx->dbn, ctx);
    int16_t freed = m_Engine.FreeAllUser(ctx);
    // A failed emptying is not hidden behind the successful unlock.
    return init != 0 ? init : freed;
}

int CRDMDB::InitializeTmpOrdInfo(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    if (m_Engine.LockAllUser(ctx) != 0) return kLdbNotFound;
    InitFiles(kTmpOrderFiles, Count(kTmpOrderFiles), ctx);
    m_Engine.FreeAllUser(ctx);
    return 0;
}

int CRDMDB::InitializeCummulativeNetPosInfo() {
    LDB_DB_CONTEXT* ctx = GetDbContext(LDB_MARKET_CD);
    TransactionScope txn(m_Engine, ctx);
    if (m_Engine.LockAllUser(ctx) != 0) return 1;
    InitFiles(kNetPosFiles, Count(kNetPosFiles), ctx);
    return txn.End() == 0 ? 0 : 1;
}

int CRDMDB::InitializeDatabaseFiles(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    TransactionScope txn(m_Engine, ctx);
    if (m_Engine.LockAllUser(ctx) != 0) return kLdbNotFound;
    InitFiles(kMessageFiles, Count(kMessageFiles), ctx);
    return txn.End() == 0 ? 0 : kLdbNotFound;
}

int CRDMDB::InitializeRptLDB() {
    LDB_DB_CONTEXT* ctx = GetDbContext(LDB_MARKET_COMMON);
    if (m_Engine.LockAllCommon(ctx) != 0) return 1;
    int16_t init = InitFiles(kReportFiles, Count(kReportFiles), ctx);
    int16_t freed = m_Engine.FreeAllCommon(ctx);
    return init != 0 ? init : freed;
}

int CRDMDB::InitializeFile(int16_t file, int mode, int16_t market, int lockAll, int32_t record) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    TransactionScope txn(m_Engine, ctx);
    if (mode != 1) {
        txn.Abort();
        return mode == 2 ? -1 : 0;
    }
    bool locked = lockAll ? m_Engine.LockAllUser(ctx) == 0 : txn.Lock(record);
    if (!locked) return 1;
    int16_t r = m_Engine.InitFile(file, ctx->dbn, ctx);
    int16_t end = txn.End();
    return r != 0 ? r : end;
}

int CRDMDB::OpenIdvDbOnLogon(int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    CLdbHost& host = localdb::Host();
    if (!ctx || !host.OpenUserDatabase(market)) {
        AfxMessageBox("Error while opening  Individual database", MB_OK);
        return 0;
    }
    ldb_user_logon_info rec;
    std::memset(&rec, 0, sizeof rec);
    {
        TransactionScope txn(m_Engine, ctx);
        if (m_Engine.LockAllUser(ctx) != 0) {
            txn.Abort();
        } else if (m_Engine.RecFirstRead(REC_USR_LOGON, ctx->dbn, &rec, ctx) != 0) {
            ldb_user_logon_info fresh = FreshLogonRecord();
            m_Engine.FillNew(REC_USR_LOGON, ctx->dbn, &fresh, ctx);
            txn.End();
        } else if (rec.status_flag == 1) {
            // The last update did not complete: the day files go, and the
            // record comes back with its verifier and nothing else.
            InitializeAtLogon(market);
            txn.End();
            TransactionScope again(m_Engine, ctx);
            if (again.Lock(REC_USR_LOGON)) {
                ldb_user_logon_info kept = FreshLogonRecord();
                std::memcpy(kept.password_verifier, rec.password_verifier, sizeof kept.password_verifier);
                m_Engine.FillNew(REC_USR_LOGON, ctx->dbn, &kept, ctx);
                again.End();
            }
        } else {
            rec.status_flag = 1;
            m_Engine.RecWrite(ctx->dbn, &rec, ctx);
            txn.End();
        }
    }
    host.CloseUserDatabase(market);
    host.OpenUserDatabase(market);
    return 1;
}

int CRDMDB::InitialiseDBStatus(int32_t storedUpdateTime, int32_t logonUpdateTime, int16_t market) {
    LDB_DB_CONTEXT* user = GetDbContext(market);
    LDB_DB_CONTEXT* common = GetDbContext(LDB_MARKET_COMMON);
    if (!user) return kLdbBadMarket;
    CLdbHost& host = localdb::Host();
    {
        TransactionScope txn(m_Engine, common);
        bool loggedOn = host.IsAnyMarketLoggedOn();
        if (!loggedOn && m_Engine.LockAllCommon(common) == 0)
            InitFiles(kCommonDayFiles, Count(kCommonDayFiles), common);
        txn.End();
    }
    if (storedUpdateTime == logonUpdateTime) return 0;
    {
        TransactionScope txn(m_Engine, user);
        if (m_Engine.LockAllUser(user) == 0) {
            InitializeAtLogon(market);
            ldb_user_logon_info rec = FreshLogonRecord();
            rec.last_update_time = logonUpdateTime;
            rec.update_status = 'Y';
            host.ClearSwitchOver(market);
            txn.End();
            TransactionScope again(m_Engine, user);
            if (again.Lock(REC_USR_LOGON)) {
                m_Engine.FillNew(REC_USR_LOGON, user->dbn, &rec, user);
                again.End();
            }
        }
    }
    std::string batchEnd = host.GetBatch1EndTime(LDB_MARKET_CD);
    if (std::atol(batchEnd.c_str()) != static_cast<long>(logonUpdateTime)) {
        TransactionScope txn(m_Engine, user);
        if (m_Engine.LockAllUser(user) == 0) {
            InitFiles(kAssetVolFile, Count(kAssetVolFile), user);
            txn.End();
        }
    }
    return 1;
}

int CRDMDB::UpdateUserStatus(char updateStatus, int32_t lastUpdateTime, int16_t market) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbBadMarket;
    TransactionScope txn(m_Engine, ctx);
    if (!txn.Lock(REC_USR_LOGON)) return kLdbNotFound;
    ldb_user_logon_info rec;
    int16_t written = 1;
    if (m_Engine.RecFirstRead(REC_USR_LOGON, ctx->dbn, &rec, ctx) == 0) {
        rec.update_status = updateStatus;
        rec.last_update_time = lastUpdateTime;
        written = m_Engine.RecWrite(ctx->dbn, &rec, ctx);
    }
    const int16_t ended = txn.End();
    return written == 0 && ended == 0 ? kLdbOk : kLdbNotFound;
}
