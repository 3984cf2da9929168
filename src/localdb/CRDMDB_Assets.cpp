// Underlying assets: master initialisation, broadcast updates that touch only
// their own fields, and the reads and lists of the option and watch windows.
#include <climits>
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"

using namespace localdb;

namespace {

constexpr int16_t kCommon = LDB_MARKET_COMMON;

Found ReadAsset(CRDMDB& db, int32_t token, ldb_asset_info& a) {
    return LockedRead(db, kCommon, REC_COM_ASSET, Seek::kExact, KEY_ASSET_TOKEN, &token, &a);
}

// Rewrites the stored asset of `source`'s token with `take` applied: the
// other fields of the stored record survive.
template <class Take>
int RewriteAsset(CRDMDB& db, const ldb_asset_info& source, int missing, Take take) {
    int32_t token = source.asset_token;
    // A rewrite that did not commit answers -2, "the rewrite failed".
    return WriteLocked(db, kCommon, REC_COM_ASSET, kLdbLockRefused, kLdbNotFound, [&](CRDMAppDatabase& e,
                                                                                      LDB_DB_CONTEXT* c) {
        ldb_asset_info a{};
        if (e.FindRead(c->dbn, KEY_ASSET_TOKEN, &token, &a, c) != 0) return missing;
        take(a);
        return int(e.RecWrite(c->dbn, &a, c));
    });
}

}  // namespace

int CRDMDB::InitialiseAssetDB(ASSET_INIT_SOURCE source) {
    const ldb_asset_info& s = source.asset;
    ldb_asset_info a{};
    a.update_time = s.update_time;
    memcpy(a.asset_name, s.asset_name, sizeof a.asset_name);
    a.asset_name[sizeof a.asset_name - 1] = '\0';
    a.asset_token = s.asset_token;
    a.price_precision = s.price_precision;
    a.price_multiplier = s.price_multiplier;
    a.volatility = s.volatility;
    a.domestic_interest_rate = s.domestic_interest_rate;
    a.foreign_interest_rate = s.foreign_interest_rate;
    if (source.has_interest_rate == 1) {
        a.interest_rate_date = s.interest_rate_date;
        a.interest_rate_value = s.interest_rate_value;
    }
    int32_t token = s.asset_token;
    return WriteLocked(*this, kCommon, REC_COM_ASSET, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_asset_info cur{};
        const bool exists = e.FindRead(c->dbn, KEY_ASSET_TOKEN, &token, &cur, c) == 0;
        // The logon's asset download carries no interest-rate columns: a
        // bond's maturity and coupon from the master file stay.
        if (exists && source.has_interest_rate != 1) {
            a.interest_rate_date = cur.interest_rate_date;
            a.interest_rate_value = cur.interest_rate_value;
        }
        int16_t r = exists ? e.RecWrite(c->dbn, &a, c) : e.FillNew(REC_COM_ASSET, c->dbn, &a, c);
        return r == 0 ? kLdbOk : kLdbNotFound;
    });
}

int CRDMDB::GetAssetInfoFromDB(int32_t token, ldb_asset_info* out) {
    ldb_asset_info a{};
    Found f = ReadAsset(*this, token, a);
    if (f == Found::kYes && out) *out = a;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::ReadAssetInfo(int32_t token, ldb_asset_info* out) {
    ldb_asset_info a{};
    Found f = ReadAsset(*this, token, a);
    if (f == Found::kYes && out) {
        out->deal_price = a.deal_price;
        out->bid_price = a.bid_price;
        out->ask_price = a.ask_price;
        out->asset_token = a.asset_token;
        out->price_precision = a.price_precision;
        out->price_multiplier = a.price_multiplier;
        out->asset_field_c = a.asset_field_c;
    }
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::GetAssetPrices(int32_t token, ldb_asset_info* out) {
    ldb_asset_info a{};
    Found f = ReadAsset(*this, token, a);
    if (f == Found::kYes && out) out->deal_price = a.deal_price;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetAssetByName(const char* name, ldb_asset_info* out) {
    char key[22] = {};
    SetText(key, sizeof key, name);
    ldb_asset_info a{};
    Found f = LockedRead(*this, kCommon, REC_COM_ASSET, Seek::kExact, KEY_ASSET_NAME, key, &a);
    if (f == Found::kYes && out) *out = a;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

namespace {
// Walks a key (or the storage order when key is 0) under one read lock.
template <class Visit>
bool WalkAssets(CRDMDB& db, int32_t key, Visit visit) {
    LDB_DB_CONTEXT* c = db.GetDbContext(kCommon);
    if (!c) return false;
    ReadLockScope lock(db.Engine(), c, REC_COM_ASSET);
    if (!lock.Held()) return false;
    CRDMAppDatabase& e = db.Engine();
    ldb_asset_info a{};
    int16_t r = key ? SeekRead(e, c, Seek::kKeyFirst, REC_COM_ASSET, key, nullptr, &a)
                    : e.RecFirstRead(REC_COM_ASSET, c->dbn, &a, c);
    while (r == 0) {
        if (!visit(a)) break;
        r = key ? e.NextRead(c->dbn, key, &a, c) : e.RecNextRead(c->dbn, &a, c);
    }
    return true;
}
}  // namespace

int CRDMDB::GetAllAssetRecords(std::map<int32_t, std::string>& names, int32_t* count) {
    int32_t n = 0;
    bool any = false;
    if (!WalkAssets(*this, KEY_ASSET_NAME, [&](const ldb_asset_info& a) {
            any = true;
            if (a.asset_token != -1) {
                names[a.asset_token] = FieldText(a.asset_name, sizeof a.asset_name);
                ++n;
            }
            return true;
        }))
        return kLdbLockRefused;
    if (count) *count = n;
    return any ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetAllAssetRecords(std::map<int32_t, ASSETNAMEPRECISION>& assets, int32_t* count) {
    int32_t n = 0;
    bool any = false;
    if (!WalkAssets(*this, KEY_ASSET_NAME, [&](const ldb_asset_info& a) {
            any = true;
            if (a.asset_token != -1) {
                assets[a.asset_token] = {FieldText(a.asset_name, sizeof a.asset_name), a.price_precision};
                ++n;
            }
            return true;
        }))
        return kLdbLockRefused;
    if (count) *count = n;
    return any ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetAssetsByTokens(std::vector<std::unique_ptr<ldb_asset_info>>& out, const std::vector<int32_t>& tokens,
                              int byTokens) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_ASSET);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_asset_info a{};
    if (byTokens) {
        for (int32_t token : tokens)
            if (m_Engine.FindRead(c->dbn, KEY_ASSET_TOKEN, &token, &a, c) == 0)
                out.push_back(std::make_unique<ldb_asset_info>(a));
        return kLdbOk;
    }
    bool any = false;
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, REC_COM_ASSET, KEY_ASSET_TOKEN, nullptr, &a); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_ASSET_TOKEN, &a, c)) {
        out.push_back(std::make_unique<ldb_asset_info>(a));
        any = true;
    }
    return any ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetAllAssetsByToken(std::vector<ldb_asset_info>& out) {
    bool any = false;
    if (!WalkAssets(*this, KEY_ASSET_TOKEN, [&](const ldb_asset_info& a) {
            any = true;
            if (a.asset_token != -1) out.push_back(a);
            return true;
        }))
        return kLdbLockRefused;
    return any ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetAllAssetsForClient(const char* prefix, std::vector<ldb_asset_info>& out, int16_t mode) {
    out.clear();
    if (mode != 0 && mode != 1) return kLdbNotFound;
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_ASSET);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_asset_info a{};
    if (mode == 0) {
        for (int16_t r = m_Engine.RecFirstRead(REC_COM_ASSET, c->dbn, &a, c); r == 0;
             r = m_Engine.RecNextRead(c->dbn, &a, c))
            if (a.asset_token != -1) out.push_back(a);
    } else {
        char key[22] = {};
        SetText(key, sizeof key, prefix);
        size_t n = strlen(key);
        for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_ASSET_NAME, key, &a, c); r == 0;
             r = m_Engine.NextRead(c->dbn, KEY_ASSET_NAME, &a, c)) {
            if (a.asset_token == -1) continue;
            if (strncmp(a.asset_name, key, n) != 0) break;
            out.push_back(a);
        }
    }
    return out.empty() ? kLdbNotFound : kLdbOk;
}

int CRDMDB::GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>& out) {
    int n = 0;
    WalkAssets(*this, 0, [&](const ldb_asset_info& a) {
        out.push_back(a);
        ++n;
        return true;
    });
    return n;
}

int32_t CRDMDB::GetLastAssetUpdateTime() {
    int32_t top = INT32_MAX;
    ldb_asset_info a{};
    Found f = LockedRead(*this, kCommon, REC_COM_ASSET, Seek::kLT, KEY_ASSET_UPDATE_TIME, &top, &a);
    return f == Found::kYes ? a.update_time : 0;
}

int CRDMDB::WriteAssetInfo(ldb_asset_info source) {
    return RewriteAsset(*this, source, 1, [&](ldb_asset_info& a) {
        a.update_time = source.update_time;
        a.deal_price = source.deal_price;
        a.bid_price = source.bid_price;
        a.ask_price = source.ask_price;
        a.asset_field_c = source.asset_field_c;
    });
}

int CRDMDB::WriteDealPriceFromAssetBcast(ldb_asset_info source) {
    return RewriteAsset(*this, source, 1, [&](ldb_asset_info& a) { a.deal_price = source.deal_price; });
}

int CRDMDB::WriteBidAskPriceFromOTCMBP(ldb_asset_info source) {
    return RewriteAsset(*this, source, 1, [&](ldb_asset_info& a) {
        a.bid_price = source.bid_price;
        a.ask_price = source.ask_price;
    });
}

int CRDMDB::UpdtAssetDBOnVolDomForIntRateBcast(ldb_asset_info source) {
    int r = RewriteAsset(*this, source, kLdbOk, [&](ldb_asset_info& a) {
        a.volatility = source.volatility;
        a.domestic_interest_rate = source.domestic_interest_rate;
        a.foreign_interest_rate = source.foreign_interest_rate;
    });
    // An unknown token or a refused lock is not reported to the feed.
    if (r == kLdbLockRefused) return kLdbOk;
    return r == 0 ? kLdbOk : kLdbNotFound;
}
