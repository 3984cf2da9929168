// Corporate-action indicators, the symbol maps and expiries the session
// keeps, the instrument map and the entries of one portfolio.
#include <algorithm>
#include <climits>
#include <cstring>
#include <strings.h>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "localdb/LdbHost.h"

using namespace localdb;

namespace {

constexpr int16_t kCommon = LDB_MARKET_COMMON;
constexpr int kMaxPortfolioEntries = 499;

// The exchange date the indicators are decided against: the conversion of
// an empty date text, which lies above every stored ex-date, so 'C' and 'X'
// never show.
constexpr int32_t kReferenceDate = INT32_MAX;

// 'C' before a non-zero ex-date, 'X' on it, 0 otherwise.
char CorpLetter(const ldb_security_info& s) {
    if (s.ex_date != 0 && kReferenceDate < s.ex_date) return 'C';
    if (kReferenceDate == s.ex_date) return 'X';
    return 0;
}

}  // namespace

int CRDMDB::GetCorpActionIndicator(int32_t token, char* out) {
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_TOKEN, &token, &s);
    if (f != Found::kYes) return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
    if (!out) return kLdbOk;
    memset(out, ' ', 4);
    char letter = CorpLetter(s);
    if (!letter) return kLdbOk;
    const char id = s.ca_flags[1], rb = s.ca_flags[2];
    if (letter == 'C' && (id == '1' || id == '2' || id == '3')) {
        out[0] = 'C';
        out[1] = id == '1' ? 'I' : (id == '2' ? 'D' : '*');
    } else if (letter == 'X' && (id == '1' || id == '2')) {
        out[0] = 'X';
        out[1] = id == '1' ? 'I' : 'D';
    }
    if (rb == '1' || rb == '2') {
        out[0] = letter;
        out[1] = out[1] == ' ' ? (rb == '1' ? 'R' : 'B') : '*';
    } else if (rb == '3') {
        out[0] = letter;
        out[1] = '*';
    }
    return kLdbOk;
}

int CRDMDB::GetCorpActionFlags(int32_t token, char* out) {
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_TOKEN, &token, &s);
    if (f != Found::kYes) return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
    if (!out) return kLdbOk;
    memset(out, ' ', 8);
    char letter = CorpLetter(s);
    if (!letter) return kLdbOk;
    const char id = s.ca_flags[1], rb = s.ca_flags[2];
    if (id == '1' || id == '2' || (id == '3' && letter == 'C')) {
        out[0] = letter;
        out[1] = id == '1' ? 'I' : (id == '2' ? 'D' : '*');
    }
    if (rb == '1' || rb == '3') {
        out[3] = letter;
        out[4] = 'R';
    }
    if (rb == '2' || rb == '3') {
        out[6] = letter;
        out[7] = 'B';
    }
    return kLdbOk;
}

int CRDMDB::LoadSymbolMapsAndExpiries(std::map<std::string, std::string>& below,
                                      std::map<std::string, std::string>& above, int32_t tokenLimit) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbNotFound;
    std::vector<int32_t> expiries;
    {
        ReadLockScope lock(m_Engine, c, REC_COM_SECURITY);
        if (!lock.Held()) return kLdbNotFound;
        ldb_security_info s{};
        int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_SEC_TOKEN, nullptr, &s);
        if (r != 0) return kLdbNotFound;
        for (; r == 0; r = m_Engine.NextRead(c->dbn, KEY_SEC_TOKEN, &s, c)) {
            std::string symbol = FieldText(s.symbol, sizeof s.symbol);
            if (s.token < tokenLimit) {
                below[symbol] = symbol;
                continue;
            }
            above[symbol] = symbol;
            if (s.expiry_date > 0 && std::find(expiries.begin(), expiries.end(), s.expiry_date) == expiries.end())
                expiries.push_back(s.expiry_date);
        }
    }
    std::sort(expiries.begin(), expiries.end());
    std::vector<std::string> names;
    {
        ReadLockScope lock(m_Engine, c, REC_COM_SPDCONTRACT);
        ldb_spdcontract_info sp{};
        if (lock.Held())
            for (int16_t r = m_Engine.RecFirstRead(REC_COM_SPDCONTRACT, c->dbn, &sp, c); r == 0;
                 r = m_Engine.RecNextRead(c->dbn, &sp, c)) {
                std::string name = FieldText(sp.spread_name, sizeof sp.spread_name);
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            }
    }
    CLdbHost& host = localdb::Host();
    host.SetExpiries(expiries);
    host.FillSymbolLists(names, expiries);
    return kLdbOk;
}

int CRDMDB::FillAllInstrumentMap() {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return 1;
    ReadLockScope lock(m_Engine, c, REC_COM_INSTRUMENT);
    if (!lock.Held()) return 1;
    CLdbHost& host = localdb::Host();
    ldb_instrument_info r{};
    for (int16_t s = m_Engine.RecFirstRead(REC_COM_INSTRUMENT, c->dbn, &r, c); s == 0;
         s = m_Engine.RecNextRead(c->dbn, &r, c))
        host.SetInstrumentId(FieldText(r.instrument_name, sizeof r.instrument_name), r.instrument_id);
    return 0;
}

int CRDMDB::ReadPortfolioEntries(const char* name, std::vector<std::unique_ptr<ldb_portf_info>>& list,
                                 int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    if (!c) return 0;
    ReadLockScope lock(m_Engine, c, REC_USR_PORTF);
    if (!lock.Held()) return 0;
    char key[11] = {};
    SetText(key, sizeof key, name);
    ldb_portf_info p{};
    int16_t r = m_Engine.FindRead(c->dbn, KEY_PORTF_NAME, key, &p, c);
    if (r != 0) return 4;
    for (; r == 0; r = m_Engine.NextRead(c->dbn, KEY_PORTF_NAME, &p, c)) {
        if (strncasecmp(p.portfolio_name, key, sizeof key) != 0) return kLdbOk;
        auto e = std::make_unique<ldb_portf_info>();
        memset(e.get(), 0, sizeof *e);
        memcpy(e->portfolio_name, p.portfolio_name, sizeof p.portfolio_name);
        e->kind = p.kind;
        e->token = p.token;
        e->market_type = p.market_type;
        e->update_time = p.update_time;
        list.push_back(std::move(e));
        if (list.size() == size_t(kMaxPortfolioEntries)) return kLdbTooMany;
    }
    return kLdbNotFound;
}
