// Open positions of clients (10013), proprietary open positions (10018) and
// cumulative net positions (10024) of the user databases.
#include <cstdio>
#include <cstring>

#include "localdb/FamilyWalk.h"
#include "platform/sys/CivilDate.h"

using namespace localdb;

namespace {

OPNP_TOKEN_ACC_KEY OpnpKey(int32_t token, const char* account) {
    OPNP_TOKEN_ACC_KEY k{};
    k.token = token;
    SetText(k.account_number, sizeof k.account_number, account);
    return k;
}

template <class R>
int ListAnswer(Found f) {
    return Answer(f, kLdbNotFound, 9, kLdbOk);
}

// DDMONYYYY of an exchange time (seconds since 1 January 1980).
std::string DateText(int32_t t) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int y = 0, m = 0, d = 0;
    platform::CivilFromDays(int64_t(uint32_t(t)) / 86400 + 3652, y, m, d);  // days from 1970
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%s%04d", d, kMonths[m - 1], y);
    return buf;
}

}  // namespace

int CRDMDB::GetOpNpInfo(int32_t token, const char* account, ldb_opnp_info& out, int16_t market) {
    OPNP_TOKEN_ACC_KEY k = OpnpKey(token, account);
    ldb_opnp_info r{};
    Found f = LockedRead(*this, market, REC_USR_OPNP, Seek::kExact, KEY_OPNP_TOKEN_ACC, &k, &r);
    if (f == Found::kYes) out = r;
    // A refused lock is a failure, not an empty success.
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetOpNpDetails(int32_t token, const char* account, std::vector<ldb_opnp_info>& out, int16_t market) {
    OPNP_TOKEN_ACC_KEY k = OpnpKey(token, account);
    return ListAnswer<ldb_opnp_info>(WalkLocked<ldb_opnp_info>(*this, market, REC_USR_OPNP, Seek::kGE,
                                                               KEY_OPNP_TOKEN_ACC, &k, Step::kNext,
                                                               [&](const ldb_opnp_info& r) {
                                                                   out.push_back(r);
                                                                   return true;
                                                               }));
}

int CRDMDB::GetMultipleOpNpInfo(std::vector<ldb_opnp_info>& out, int16_t market) {
    return ListAnswer<ldb_opnp_info>(WalkLocked<ldb_opnp_info>(*this, market, REC_USR_OPNP, Seek::kKeyFirst,
                                                               KEY_OPNP_TOKEN_ACC, nullptr, Step::kNext,
                                                               [&](const ldb_opnp_info& r) {
                                                                   out.push_back(r);
                                                                   return true;
                                                               }));
}

int CRDMDB::UpdateNetPos(const OPNP_TOKEN_ACC_KEY& key, const ldb_opnp_info& record, int16_t market) {
    return WriteLocked(*this, market, REC_USR_OPNP, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_opnp_info r = record;
        SetText(r.account_number, sizeof r.account_number, FieldText(record.account_number, 12).c_str());
        ldb_opnp_info cur{};
        int16_t s = e.FindRead(c->dbn, KEY_OPNP_TOKEN_ACC, &key, &cur, c) == 0 ? e.RecWrite(c->dbn, &r, c)
                                                                               : e.FillNew(REC_USR_OPNP, c->dbn, &r, c);
        return s == 0 ? kLdbOk : kLdbNotFound;
    });
}

int CRDMDB::GetMultipleProOpNpInfo(std::vector<ldb_opnp_pro_info>& out, int16_t market) {
    return ListAnswer<ldb_opnp_pro_info>(WalkLocked<ldb_opnp_pro_info>(*this, market, REC_USR_OPNP_PRO,
                                                                       Seek::kKeyFirst, KEY_OPNP_PRO, nullptr,
                                                                       Step::kNext, [&](const ldb_opnp_pro_info& r) {
                                                                           out.push_back(r);
                                                                           return true;
                                                                       }));
}

int CRDMDB::GetOpNpInSeq(std::vector<ldb_opnp_pro_info>& out, int16_t market) {
    return ListAnswer<ldb_opnp_pro_info>(WalkLocked<ldb_opnp_pro_info>(*this, market, REC_USR_OPNP_PRO,
                                                                       Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                                                       [&](const ldb_opnp_pro_info& r) {
                                                                           out.push_back(r);
                                                                           return true;
                                                                       }));
}

int CRDMDB::GetOpNpProDetails(int32_t token, const char* text14, int16_t value, const char* text16,
                              std::vector<ldb_opnp_pro_info>& out, int16_t market) {
    char k[36] = {};
    std::memcpy(k, &token, 4);
    SetText(k + 4, 14, text14);
    std::memcpy(k + 18, &value, 2);
    SetText(k + 20, 16, text16);
    return ListAnswer<ldb_opnp_pro_info>(WalkLocked<ldb_opnp_pro_info>(*this, market, REC_USR_OPNP_PRO, Seek::kGE,
                                                                       KEY_OPNP_PRO, k, Step::kNext,
                                                                       [&](const ldb_opnp_pro_info& r) {
                                                                           out.push_back(r);
                                                                           return true;
                                                                       }));
}

int CRDMDB::WriteNetPosition(const std::vector<ldb_netpos_info>& records) {
    LDB_DB_CONTEXT* c = GetDbContext(LDB_MARKET_CD);
    if (!c) return 1;
    TransactionScope tx(m_Engine, c);
    if (!tx.Begun() || !tx.Lock(REC_USR_NETPOS)) return 1;
    for (const ldb_netpos_info& r : records)
        if (int16_t s = m_Engine.FillNew(REC_USR_NETPOS, c->dbn, &r, c)) return s;  // the scope aborts
    return tx.End();
}

int CRDMDB::ReplaceNetPositions(const std::vector<ldb_netpos_info>& records) {
    LDB_DB_CONTEXT* c = GetDbContext(LDB_MARKET_CD);
    if (!c) return 1;
    TransactionScope tx(m_Engine, c);
    if (!tx.Begun() || !tx.Lock(REC_USR_NETPOS)) return 1;
    // Deleting inside the transaction (not emptying the file) lets an abort
    // or a crash before the end keep the old positions.
    ldb_netpos_info old{};
    while (m_Engine.RecFirstRead(REC_USR_NETPOS, c->dbn, &old, c) == 0)
        if (int16_t s = m_Engine.Delete(c->dbn, c)) return s;
    for (const ldb_netpos_info& r : records)
        if (int16_t s = m_Engine.FillNew(REC_USR_NETPOS, c->dbn, &r, c)) return s;
    return tx.End();
}

int CRDMDB::GetAllCummulativeNetPositionData(std::vector<ldb_netpos_info>& out) {
    WalkLocked<ldb_netpos_info>(*this, LDB_MARKET_CD, REC_USR_NETPOS, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                [&](const ldb_netpos_info& r) {
                                    out.push_back(r);
                                    return true;
                                });
    return kLdbOk;
}

int CRDMDB::GetAllCummulativeNetPositionData(std::map<std::string, ldb_netpos_info>& out) {
    WalkLocked<ldb_netpos_info>(*this, LDB_MARKET_CD, REC_USR_NETPOS, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                [&](const ldb_netpos_info& r) {
                                    char key[160];
                                    std::snprintf(key, sizeof key, "%s%s%s%ld%s%d%s%s",
                                                  FieldText(r.instrument_name, 7).c_str(),
                                                  FieldText(r.symbol, 13).c_str(), DateText(r.expiry_date).c_str(),
                                                  static_cast<long>(r.strike_price),
                                                  FieldText(r.option_type, 3).c_str(), int(r.pro_client),
                                                  FieldText(r.account_number, 11).c_str(),
                                                  FieldText(r.participant, 13).c_str());
                                    out.emplace(key, r);  // the first record of a key wins
                                    return true;
                                });
    return kLdbOk;
}
