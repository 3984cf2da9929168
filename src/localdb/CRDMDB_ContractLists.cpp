// Contract and instrument lists: every contract, selections with wildcards,
// name prefixes, the strikes of one underlying and given token lists.
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "platform/window/MessageBox.h"

using namespace localdb;

namespace {

constexpr int16_t kCommon = LDB_MARKET_COMMON;
constexpr size_t kFirstSecurityStep = 5000;
constexpr int kMaxEntries = 499;


// The fields every security-list element carries.
std::unique_ptr<ldb_security_info> ListSubset(const ldb_security_info& s) {
    auto e = std::make_unique<ldb_security_info>();
    memset(e.get(), 0, sizeof *e);
    e->token = s.token;
    e->security_flags = s.security_flags;
    memcpy(e->instrument_name, s.instrument_name, sizeof s.instrument_name);
    memcpy(e->symbol, s.symbol, sizeof s.symbol);
    memcpy(e->series, s.series, sizeof s.series);
    memcpy(e->option_type, s.option_type, sizeof s.option_type);
    memcpy(e->contract_name, s.contract_name, sizeof s.contract_name);
    e->strike_price = s.strike_price;
    e->expiry_date = s.expiry_date;
    e->master_long_28 = s.master_long_28;
    e->asset_token = s.asset_token;
    e->ca_level = s.ca_level;
    for (int i = 0; i < 4; ++i) e->market_state[i].eligibility = s.market_state[i].eligibility;
    return e;
}

// A field that is empty matches anything; otherwise it must begin the
// record's field.
bool PrefixOf(const char* sel, size_t selSize, const char* rec, size_t recSize) {
    size_t n = strnlen(sel, selSize);
    return n == 0 || (strnlen(rec, recSize) >= n && strncmp(sel, rec, n) == 0);
}

bool Selected(const CONTRACT_DESC& sel, const ldb_security_info& s) {
    if (!PrefixOf(sel.instrument_name, sizeof sel.instrument_name, s.instrument_name, sizeof s.instrument_name))
        return false;
    if (!PrefixOf(sel.symbol, sizeof sel.symbol, s.symbol, sizeof s.symbol)) return false;
    if (strncmp(sel.series, "XX", 2) != 0 && !PrefixOf(sel.series, sizeof sel.series, s.series, sizeof s.series))
        return false;
    const char* ot = sel.option_type;
    bool anyOption = ot[0] == ' ' || strncmp(ot, "AL", 2) == 0 || strncmp(ot, "XX", 2) == 0;
    if (!anyOption) {
        size_t n = strnlen(ot, sizeof sel.option_type);
        if (strncmp(ot, s.option_type, n) != 0) return false;
    }
    if (sel.expiry_date != -1 && sel.expiry_date != s.expiry_date) return false;
    if (sel.strike_price != -1 && sel.strike_price != s.strike_price) return false;
    return true;
}

// Walks key `key` from a positioned first read under one read lock.
template <class Visit>
int WalkFrom(CRDMDB& db, int32_t key, Seek seek, const void* value, Visit visit, bool* started = nullptr) {
    LDB_DB_CONTEXT* c = db.GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(db.Engine(), c, REC_COM_SECURITY);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_security_info s{};
    int16_t r = SeekRead(db.Engine(), c, seek, REC_COM_SECURITY, key, value, &s);
    if (started) *started = r == 0;
    while (r == 0) {
        if (!visit(s)) break;
        r = db.Engine().NextRead(c->dbn, key, &s, c);
    }
    return kLdbOk;
}

// Walks the contracts whose name begins with `name`, in name order, handing
// each to `visit`; kLdbNotFound when the walk found no first record.
template <class Visit>
int WalkNamePrefix(CRDMDB& db, const char* name, Visit visit) {
    char key[26] = {};
    SetText(key, sizeof key, name);
    size_t n = strlen(key);
    bool started = false;
    int r = WalkFrom(
        db, KEY_SEC_CONTRACT_NAME, Seek::kGE, key,
        [&](const ldb_security_info& s) {
            if (strncmp(s.contract_name, key, n) != 0) return false;
            visit(s);
            return true;
        },
        &started);
    if (r != kLdbOk) return r;
    return started ? kLdbOk : kLdbNotFound;
}

}  // namespace

int CRDMDB::GetMultipleSecurity(CONTRACT_DESC /*unused*/, SecurityList& list) {
    int r = WalkFrom(*this, KEY_SEC_CONTRACT_DESC, Seek::kKeyFirst, nullptr, [&](const ldb_security_info& s) {
        list.push_back(ListSubset(s));
        return true;
    });
    return r == kLdbOk ? 1 : r;
}

int CRDMDB::GetMultipleSecurity(CONTRACT_DESC /*unused*/, SecurityList& list, int skipAssets) {
    int r = WalkFrom(*this, KEY_SEC_CONTRACT_DESC, Seek::kKeyFirst, nullptr, [&](const ldb_security_info& s) {
        if (!skipAssets || s.token < 1 || s.token > 1000) list.push_back(ListSubset(s));
        return true;
    });
    return r == kLdbOk ? 1 : r;
}

int CRDMDB::GetMultipleSecurity(const char* name, SecurityList& list) {
    return WalkNamePrefix(*this, name, [&](const ldb_security_info& s) { list.push_back(ListSubset(s)); });
}

namespace {
CONTRACT_DESC SelectionKey(const CONTRACT_DESC& sel) {
    CONTRACT_DESC k{};
    memcpy(k.instrument_name, sel.instrument_name, sizeof k.instrument_name);
    memcpy(k.symbol, sel.symbol, sizeof k.symbol);
    memcpy(k.series, sel.series, sizeof k.series);
    k.instrument_name[6] = k.symbol[10] = k.series[2] = '\0';
    k.expiry_date = sel.expiry_date == 0 ? -1 : sel.expiry_date;
    k.strike_price = sel.strike_price == 0 ? -1 : sel.strike_price;
    memcpy(k.option_type, sel.option_type, sizeof k.option_type);
    k.ca_level = sel.ca_level;
    return k;
}

std::unique_ptr<ldb_security_info> SelectionElement(const ldb_security_info& s) {
    auto e = ListSubset(s);
    memcpy(e->permitted_code, s.permitted_code, sizeof s.permitted_code);
    e->master_long_36_43[1] = s.master_long_36_43[1];  // master_long_37
    e->master_long_36_43[2] = s.master_long_36_43[2];  // master_long_38
    return e;
}
}  // namespace

int CRDMDB::GetMultipleSecBySelection(CONTRACT_DESC selection, SecurityList& list) {
    CONTRACT_DESC k = SelectionKey(selection);
    bool started = false;
    int r = WalkFrom(
        *this, KEY_SEC_CONTRACT_DESC, Seek::kGE, &k,
        [&](const ldb_security_info& s) {
            if (Selected(k, s)) list.push_back(SelectionElement(s));
            return true;
        },
        &started);
    if (r != kLdbOk) return r;
    return started ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetMultipleSecBySelection(const char* name, CONTRACT_DESC selection, SecurityList& list) {
    CONTRACT_DESC k = SelectionKey(selection);
    return WalkNamePrefix(*this, name, [&](const ldb_security_info& s) {
        if (Selected(k, s)) list.push_back(SelectionElement(s));
    });
}

int CRDMDB::GetMultipleSecRecord(CONTRACT_DESC /*unused*/, SecurityList& list, int stop) {
    CONTRACT_DESC zero{};
    bool started = false;
    int r = WalkFrom(
        *this, KEY_SEC_CONTRACT_DESC, Seek::kGE, &zero,
        [&](const ldb_security_info& s) {
            if (stop) return false;
            auto e = std::make_unique<ldb_security_info>();
            memset(e.get(), 0, sizeof *e);
            e->token = s.token;
            e->security_flags = s.security_flags;
            e->strike_price = s.strike_price;
            e->expiry_date = s.expiry_date;
            list.push_back(std::move(e));
            return true;
        },
        &started);
    if (r != kLdbOk) return r;
    return stop && started ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetMultipleSecByKey(CONTRACT_DESC desc, SecurityList& list, int matchExpiry, int matchStrike) {
    CONTRACT_DESC k = desc;
    memset(k.series, 0, sizeof k.series);
    memset(k.series_extra, 0, sizeof k.series_extra);
    k.ca_level = 0;
    bool added = false;
    bool first = true;
    ldb_security_info prev{};
    int r = WalkFrom(*this, KEY_SEC_CONTRACT_DESC, Seek::kGT, &k, [&](const ldb_security_info& s) {
        // Two consecutive records of one instrument, symbol, expiry, strike and
        // option type end the walk.
        if (!first && strncmp(prev.instrument_name, s.instrument_name, sizeof s.instrument_name) == 0 &&
            strncmp(prev.symbol, s.symbol, sizeof s.symbol) == 0 && prev.expiry_date == s.expiry_date &&
            prev.strike_price == s.strike_price && strncmp(prev.option_type, s.option_type, sizeof s.option_type) == 0)
            return false;
        first = false;
        prev = s;
        bool take = strncmp(s.instrument_name, desc.instrument_name, sizeof s.instrument_name) == 0 &&
                    strncmp(s.symbol, desc.symbol, sizeof s.symbol) == 0 && s.strike_price != -1 &&
                    (!matchExpiry || s.expiry_date == desc.expiry_date) &&
                    (!matchStrike || s.strike_price == desc.strike_price) &&
                    (strncmp(desc.option_type, "ALL", 3) == 0 ||
                     strncmp(s.option_type, desc.option_type, sizeof desc.option_type) == 0);
        if (take) {
            auto e = std::make_unique<ldb_security_info>();
            memset(e.get(), 0, sizeof *e);
            e->token = s.token;
            memcpy(e->instrument_name, s.instrument_name, sizeof s.instrument_name);
            memcpy(e->symbol, s.symbol, sizeof s.symbol);
            memcpy(e->option_type, s.option_type, sizeof s.option_type);
            e->expiry_date = s.expiry_date;
            e->strike_price = s.strike_price;
            list.push_back(std::move(e));
            added = true;
        }
        return true;
    });
    if (r != kLdbOk) return r;
    return added ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadMultipleSec(int32_t firstToken, SecurityList& list, const uint8_t* entries, size_t entryCount) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_SECURITY);
    if (!lock.Held()) return kLdbLockRefused;
    int32_t token = firstToken;
    int16_t r = 1;
    // The caller's array is bounded by its own count as well as by the cap.
    for (size_t i = 0; i < entryCount; ++i) {
        if (i == size_t(kMaxEntries)) return kLdbTooMany;
        const uint8_t* entry = entries + 96 * i;
        ldb_security_info s{};
        r = m_Engine.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &s, c);
        int32_t entryToken;
        memcpy(&entryToken, entry + 60, sizeof entryToken);
        if (entryToken == 0) break;
        if (r == 0) {
            auto e = std::make_unique<ldb_security_info>();
            memset(e.get(), 0, sizeof *e);
            CopyContractFields(*e, s);
            e->master_double_33 = s.master_double_33;
            e->token = s.token;
            list.push_back(std::move(e));
        }
        token = entryToken;
    }
    return r;
}

int CRDMDB::GetFirstSecurity(std::vector<ldb_security_info>& out) {
    out.assign(kFirstSecurityStep, ldb_security_info{});
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return 0;
    ReadLockScope lock(m_Engine, c, REC_COM_SECURITY);
    if (!lock.Held()) return 0;
    int n = 0;
    ldb_security_info s{};
    for (int16_t r = m_Engine.RecFirstRead(REC_COM_SECURITY, c->dbn, &s, c); r == 0;
         r = m_Engine.RecNextRead(c->dbn, &s, c)) {
        out[size_t(n)] = s;
        if (size_t(++n) == out.size()) out.resize(out.size() + kFirstSecurityStep);
    }
    return n;
}

// ---- Instruments ----------------------------------------------------------------

int CRDMDB::GetAllInstruments(std::vector<std::unique_ptr<ldb_instrument_info>>& list) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbNotFound;
    bool any = false;
    {
        ReadLockScope lock(m_Engine, c, REC_COM_INSTRUMENT);
        if (!lock.Held()) return kLdbNotFound;
        char empty[8] = {};
        ldb_instrument_info r{};
        for (int16_t s = m_Engine.FindGERead(c->dbn, KEY_INSTRUMENT_NAME, empty, &r, c); s == 0;
             s = m_Engine.NextRead(c->dbn, KEY_INSTRUMENT_NAME, &r, c)) {
            auto e = std::make_unique<ldb_instrument_info>();
            memset(e.get(), 0, sizeof *e);
            memcpy(e->instrument_name, r.instrument_name, sizeof r.instrument_name);
            e->instrument_id = r.instrument_id;
            list.push_back(std::move(e));
            any = true;
        }
    }
    if (!any) {
        MessageBox(nullptr, "No instruments in LDB", "LDB Error", MB_OK);
        return kLdbOk;
    }
    return kLdbNotFound;
}

int CRDMDB::ReadMultipleInstrument(std::vector<std::unique_ptr<ldb_instrument_info>>& list) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return 0;
    ReadLockScope lock(m_Engine, c, REC_COM_INSTRUMENT);
    if (!lock.Held()) return 0;
    ldb_instrument_info r{};
    int16_t s = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_INSTRUMENT_NAME, nullptr, &r);
    if (s != 0) return 3;
    std::string last;
    for (; s == 0; s = m_Engine.NextRead(c->dbn, KEY_INSTRUMENT_NAME, &r, c)) {
        std::string name = FieldText(r.instrument_name, sizeof r.instrument_name);
        if (!list.empty() && name == last) continue;
        last = name;
        auto e = std::make_unique<ldb_instrument_info>();
        memset(e.get(), 0, sizeof *e);
        memcpy(e->instrument_name, r.instrument_name, sizeof r.instrument_name);
        e->instrument_id = r.instrument_id;
        list.push_back(std::move(e));
    }
    return 1;
}
