// Portfolios (10002) and short descriptors (10004) of the user databases.
#include <strings.h>

#include <cstring>

#include "localdb/FamilyShared.h"
#include "localdb/LdbHost.h"
#include "localdb/FamilyWalk.h"

using namespace localdb;

namespace {

constexpr int kMaxPortfolioEntries = 499;

struct PortfNameTokenKey {  // key 2006
    char name[11];
    int32_t token;
};
// The engine gets this key by address, so its layout matters: 11 bytes of name, one byte of
// padding and a 4-byte token make 16.
static_assert(sizeof(PortfNameTokenKey) == 16);

struct SdMarketTokenKey {  // key 4005
    int16_t market_type;
    int32_t token;
};
// Two bytes of market type, two of padding and a 4-byte token make 8.
static_assert(sizeof(SdMarketTokenKey) == 8);

struct NameKey {
    char name[11];
};

// Builds the name key that the searches use and that the walks compare each entry against, so both
// work on the same form of the name.
NameKey PortfName(const char* name) {
    NameKey k{};
    SetText(k.name, sizeof k.name, name);
    return k;
}

std::string NameOf(const ldb_portf_info& e) { return FieldText(e.portfolio_name, sizeof e.portfolio_name); }

// The reply's big-endian 4-byte fields.
int32_t FromHost(int32_t v) {
    // Works on an unsigned value so that the right shifts bring in zeros, not sign bits. The value
    // 0x01020304 becomes 0x04030201, so the bytes 00 00 00 05, read on a little-endian machine as
    // 0x05000000, give 5.
    uint32_t u = uint32_t(v);
    return int32_t((u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24));
}

// Whether a token is a contract of the common database (the caller holds
// the read lock on the contract records).
bool IsContract(CRDMAppDatabase& e, LDB_DB_CONTEXT* common, int32_t token, ldb_security_info* out) {
    ldb_security_info s{};
    // On a miss out keeps its content. It may be null when the caller only needs the yes or no, as
    // PurgeSecDes does.
    if (e.FindRead(common->dbn, KEY_SEC_TOKEN, &token, &s, common) != 0) return false;
    if (out) *out = s;
    return true;
}

// The contract fields a portfolio or descriptor reader hands on.
ldb_security_info ContractElement(const ldb_security_info& s, bool withOffsets) {
    // Starts from a zeroed record, so fields that are not copied reach the reader as zero.
    // GetMultipleSecByPorf asks for the three extra fields, GetAllSD does not.
    ldb_security_info r{};
    r.token = s.token;
    CopyContractFields(r, s);
    if (withOffsets) {
        r.price_param_2 = s.price_param_2;        // offset 88
        r.master_double_33 = s.master_double_33;  // offset 96
        r.security_flags = s.security_flags;      // offset 168
    }
    return r;
}

// Creates records in one transaction; the end status, or 1 when refused.
std::string Describe(const ldb_portf_info& r) {
    return FieldText(r.portfolio_name, sizeof r.portfolio_name) + "/" + std::to_string(r.token);
}
std::string Describe(const ldb_shortdescriptor_info& r) {
    return FieldText(r.descriptor, sizeof r.descriptor) + "/" + std::to_string(r.token);
}

// Takes records in from a retained database; skip(engine, ctx, r) leaves out
// those not wanted and those already there, so a take-in that runs again
// after a failure adds nothing twice.
template <class R, class Skip>
int RestoreAll(CRDMDB& db, int16_t market, int32_t record, const char* what, const std::vector<R>& list,
               Skip skip) {
    LDB_DB_CONTEXT* c = db.GetDbContext(market);
    if (!c) return 1;
    TransactionScope tx(db.Engine(), c);
    // Until this point nothing has been written, so a missing context, a transaction that did not
    // begin and a refused lock can share the answer 1.
    if (!tx.Begun() || !tx.Lock(record)) return 1;
    // A record the engine rejects is logged and the loop goes on, so one bad record does not keep
    // out the rest. The returned status is that of the transaction's end and does not tell about
    // rejected records.
    for (const R& r : list)
        if (!skip(db.Engine(), c, r) && db.Engine().FillNew(record, c->dbn, &r, c) != 0)
            LogRejectedRecord(what, Describe(r));
    return tx.End();
}

}  // namespace

// ---- Portfolio writes ----------------------------------------------------------

int CRDMDB::AddPortfRecord(ldb_portf_info& entry, int16_t market) {
    // This changes the caller's entry, not just the copy that is stored.
    std::memset(entry.reserved, 0, sizeof entry.reserved);
    ldb_portf_info r = entry;
    // The name is read out as text and set again, so the stored field has the form SetText gives
    // it, as in the keys built by PortfName.
    SetText(r.portfolio_name, sizeof r.portfolio_name, NameOf(entry).c_str());
    return WriteLocked(*this, market, REC_USR_PORTF, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return e.FillNew(REC_USR_PORTF, c->dbn, &r, c) == 0 ? kLdbOk : kLdbOrderNotWritten;
    });
}

// Deletes the entries of one name. The answer is 4 if the name is not there, 0 once an entry of
// another name follows, and 1 if nothing follows the last deletion. With entries A, A, B and the
// name A, two are deleted and the search then lands on B: 0. Without B the same two go and the
// answer is 1.
int CRDMDB::DeleteLDBPortfRecord(const char* name, int16_t market) {
    NameKey k = PortfName(name);
    return WriteLocked(*this, market, REC_USR_PORTF, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_portf_info r{};
        if (e.FindRead(c->dbn, KEY_PORTF_NAME, &k, &r, c) != 0) return 4;
        for (;;) {
            if (FieldText(r.portfolio_name, 11) != k.name) return 0;
            // Deletes the record read last, so no other read may come between the name check and
            // this call.
            e.Delete(c->dbn, c);
            // The deleted entry's neighbour is the first at or after the name.
            if (e.FindGERead(c->dbn, KEY_PORTF_NAME, &k, &r, c) != 0) return 1;
        }
    });
}

int CRDMDB::DeletePortfToken(int32_t token, int16_t market) {
    return WriteLocked(*this, market, REC_USR_PORTF, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        // The keys are collected first and the entries deleted after the walk, so the walk does
        // not lose its place in the key it is following.
        std::vector<PortfNameTokenKey> doomed;
        WalkHeld<ldb_portf_info>(e, c, REC_USR_PORTF, Seek::kKeyFirst, KEY_PORTF_NAME, nullptr, Step::kNext,
                                 [&](const ldb_portf_info& r) {
                                     if (r.token == token) {
                                         // The name alone would not do to find the entry again,
                                         // since a portfolio has one entry for each token; name
                                         // and token together pick it out.
                                         PortfNameTokenKey k{};
                                         std::memcpy(k.name, r.portfolio_name, sizeof k.name);
                                         k.token = r.token;
                                         doomed.push_back(k);
                                     }
                                     return true;
                                 });
        // A token that is in no portfolio leaves the list empty and answers kLdbOk.
        int result = kLdbOk;
        for (const PortfNameTokenKey& k : doomed) {
            ldb_portf_info r{};
            result = (e.FindRead(c->dbn, KEY_PORTF_NAME_TOKEN, &k, &r, c) == 0 && e.Delete(c->dbn, c) == 0)
                         ? kLdbOk
                         : kLdbNotFound;
        }
        return result;
    });
}

// Applies a reply to the stored portfolios under one write lock. Each entry either deletes the
// entry with its name and token or adds a new one of kind 'E'. A deletion for an entry that is not
// stored is passed over and the rest of the reply still applies.
int CRDMDB::OnPortfResponce(int count, PORTF_RESPONSE_ENTRY* entries, int16_t market) {
    // An empty reply is done before any lock is asked for.
    if (count <= 0 || !entries) return kLdbOk;
    return WriteLocked(*this, market, REC_USR_PORTF, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        for (int i = 0; i < count; ++i) {
            PORTF_RESPONSE_ENTRY& in = entries[i];
            // The conversion is made in the caller's array. The same array must not be passed in
            // twice, because a second swap would turn the values back.
            in.token = FromHost(in.token);
            in.update_time = FromHost(in.update_time);
            // The reply's name is trimmed before it goes into the key, so that it matches names
            // stored without padding.
            const std::string name = TrimmedField(in.portfolio_name, sizeof in.portfolio_name);
            PortfNameTokenKey k{};
            SetText(k.name, sizeof k.name, name.c_str());
            k.token = in.token;
            ldb_portf_info r{};
            if (in.delete_flag == 'Y') {
                if (e.FindRead(c->dbn, KEY_PORTF_NAME_TOKEN, &k, &r, c) != 0) continue;
                e.Delete(c->dbn, c);
                // The latest update time stays on record after a deletion.
                if (e.FindGTRead(c->dbn, KEY_PORTF_NAME_TOKEN, &k, &r, c) != 0 &&
                    e.RecFirstRead(REC_USR_PORTF, c->dbn, &r, c) != 0)
                    continue;
                // The read above filled r with the neighbour and made it the current record, so
                // this rewrites the neighbour with nothing but its time changed.
                r.update_time = in.update_time;
                e.RecWrite(c->dbn, &r, c);
            } else {
                // The name comes from the key built above, so a later deletion with the same name
                // and token finds this entry.
                std::memcpy(r.portfolio_name, k.name, sizeof k.name);
                r.kind = 'E';
                r.token = in.token;
                r.market_type = 1;
                r.update_time = in.update_time;
                e.FillNew(REC_USR_PORTF, c->dbn, &r, c);
            }
        }
        return kLdbOk;
    });
}

int CRDMDB::RestorePortfolios(const std::vector<ldb_portf_info>& entries, int16_t market) {
    return RestoreAll(*this, market, REC_USR_PORTF, "portfolio entry", entries,
                      [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, const ldb_portf_info& r) {
                          // Kind 'E' is what OnPortfResponce gives the entries it adds from a
                          // reply; for market 1 these are not taken in from the retained database.
                          if (market == 1 && r.kind == 'E') return true;
                          // Name and token together decide whether an entry is already there. The
                          // same name with another token is a further entry of the portfolio and
                          // is taken in.
                          PortfNameTokenKey k{};
                          std::memcpy(k.name, r.portfolio_name, sizeof k.name);
                          k.token = r.token;
                          ldb_portf_info cur{};
                          return e.FindRead(c->dbn, KEY_PORTF_NAME_TOKEN, &k, &cur, c) == 0;
                      });
}

// ---- Portfolio reads ----------------------------------------------------------

int CRDMDB::PortfolioExists(const char* name, ldb_portf_info& out, int16_t market) {
    NameKey k = PortfName(name);
    ldb_portf_info r{};
    Found f = LockedRead(*this, market, REC_USR_PORTF, Seek::kExact, KEY_PORTF_NAME, &k, &r);
    if (f == Found::kYes) out = r;
    // A miss clears out, while a refused lock leaves it alone, so old content together with
    // kLdbLockRefused says nothing about the name.
    if (f == Found::kNo) out = ldb_portf_info{};
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

// Reads the first entry in name order. Four fields are copied and the others in out keep what the
// caller had there, so out should be cleared beforehand if they matter. An empty database and a
// refused lock give the same answer.
int CRDMDB::GetPortfolioInfo(ldb_portf_info& out, int16_t market) {
    ldb_portf_info r{};
    Found f = LockedRead(*this, market, REC_USR_PORTF, Seek::kKeyFirst, KEY_PORTF_NAME, nullptr, &r);
    if (f == Found::kYes) {
        std::memcpy(out.portfolio_name, r.portfolio_name, sizeof out.portfolio_name);
        out.kind = r.kind;
        out.token = r.token;
        out.update_time = r.update_time;
    }
    return Answer(f, kLdbOk, kLdbNotFound, kLdbNotFound);
}

// Reduces the status to 0 for a record read and 1 for everything else.
int CRDMDB::ReadPortfolioInfo(ldb_portf_info& out, int16_t market) {
    return GetPortfolioInfo(out, market) == kLdbOk ? 0 : 1;
}

// Like GetPortfolioInfo, but for the first entry of a given name. The same four fields are copied,
// and 1 stands for a missing name as well as for a refused lock.
int CRDMDB::ReadPortfolioInfo1(ldb_portf_info& entry, const char* name, int16_t market) {
    NameKey k = PortfName(name);
    ldb_portf_info r{};
    if (LockedRead(*this, market, REC_USR_PORTF, Seek::kExact, KEY_PORTF_NAME, &k, &r) != Found::kYes) return 1;
    std::memcpy(entry.portfolio_name, r.portfolio_name, sizeof entry.portfolio_name);
    entry.kind = r.kind;
    entry.token = r.token;
    entry.update_time = r.update_time;
    return 0;
}

// Looks up one entry by name and token and copies the whole record. Unlike PortfolioExists it
// leaves out alone on a miss.
int CRDMDB::ReadPortFolioRecord(const char* name, int32_t token, ldb_portf_info& out, int16_t market) {
    PortfNameTokenKey k{};
    SetText(k.name, sizeof k.name, name);
    k.token = token;
    ldb_portf_info r{};
    Found f = LockedRead(*this, market, REC_USR_PORTF, Seek::kExact, KEY_PORTF_NAME_TOKEN, &k, &r);
    if (f == Found::kYes) out = r;
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::ReadMultiplePortf(const char* name, std::vector<ldb_portf_info>& out, int16_t market) {
    const std::string wanted = name ? name : "";
    int result = kLdbNotFound;
    size_t taken = 0;
    Found f = WalkLocked<ldb_portf_info>(*this, market, REC_USR_PORTF, Seek::kKeyFirst, KEY_PORTF_NAME, nullptr,
                                         Step::kNext, [&](const ldb_portf_info& r) {
                                             if (strcasecmp(NameOf(r).c_str(), wanted.c_str()) != 0) {
                                                 result = kLdbOk;
                                                 return false;
                                             }
                                             out.push_back(r);
                                             if (++taken == kMaxPortfolioEntries) {
                                                 result = kLdbTooMany;
                                                 return false;
                                             }
                                             return true;
                                         });
    return f == Found::kYes ? result : Answer(f, 0, 4, kLdbOk);
}

int CRDMDB::ReadMultiplePortfNames(std::vector<ldb_portf_info>& out, int16_t market) {
    Found f = WalkLocked<ldb_portf_info>(*this, market, REC_USR_PORTF, Seek::kKeyFirst, KEY_PORTF_NAME, nullptr,
                                         Step::kNext, [&](const ldb_portf_info& r) {
                                             // The name key keeps entries of one name together, so
                                             // comparing with the last one added is enough: AAA,
                                             // AAA, BBB gives AAA, BBB. The vector is not cleared
                                             // first, so a name already at its end is not added
                                             // again.
                                             if (out.empty() || NameOf(out.back()) != NameOf(r)) {
                                                 ldb_portf_info e{};
                                                 std::memcpy(e.portfolio_name, r.portfolio_name, 11);
                                                 e.kind = r.kind;
                                                 out.push_back(e);
                                             }
                                             return true;
                                         });
    // A walk that read entries answers kLdbNotFound and an empty database 4, so kLdbNotFound is
    // the normal end here. A refused lock gives the same value.
    return Answer(f, kLdbNotFound, 4, kLdbNotFound);
}

// Hands on all entries in name order, one for each token, with four fields filled and the rest
// zero. As in ReadMultiplePortfNames, kLdbNotFound marks the normal end and 4 an empty database; a
// refused lock has its own value here.
int CRDMDB::GetMultiplePortf(std::vector<ldb_portf_info>& out, int16_t market) {
    Found f = WalkLocked<ldb_portf_info>(*this, market, REC_USR_PORTF, Seek::kKeyFirst, KEY_PORTF_NAME, nullptr,
                                         Step::kNext, [&](const ldb_portf_info& r) {
                                             ldb_portf_info e{};
                                             std::memcpy(e.portfolio_name, r.portfolio_name, 11);
                                             e.kind = r.kind;
                                             e.token = r.token;
                                             e.update_time = r.update_time;
                                             out.push_back(e);
                                             return true;
                                         });
    return Answer(f, kLdbNotFound, 4, kLdbLockRefused);
}

// Adds one element for each entry of the portfolio, so the number of securities is how much the
// vector has grown. The elements carry just the name; the tokens are not handed on.
int CRDMDB::GetTotalPortfSecurities(const char* name, std::vector<ldb_portf_info>& out, int16_t market) {
    NameKey k = PortfName(name);
    Found f = WalkLocked<ldb_portf_info>(*this, market, REC_USR_PORTF, Seek::kExact, KEY_PORTF_NAME, &k,
                                         Step::kNext, [&](const ldb_portf_info& r) {
                                             // Entries of one name follow each other in this key,
                                             // so the first other name ends the portfolio.
                                             if (FieldText(r.portfolio_name, 11) != k.name) return false;
                                             ldb_portf_info e{};
                                             std::memcpy(e.portfolio_name, r.portfolio_name, 11);
                                             out.push_back(e);
                                             return true;
                                         });
    return Answer(f, kLdbOk, 4, kLdbLockRefused);
}

int CRDMDB::GetMultipleSecByPorf(const char* name, std::vector<ldb_security_info>& contracts,
                                 std::vector<ldb_portf_info>& entries, int16_t market) {
    LDB_DB_CONTEXT* u = GetDbContext(market);
    LDB_DB_CONTEXT* cm = GetDbContext(LDB_MARKET_COMMON);
    if (!u || !cm) return kLdbLockRefused;
    // The user database is locked before the common one. GetAllSD and PurgeSecDes take their locks
    // in the same order; a new method that needs both should keep to it, so that two callers
    // cannot each wait for the other's lock.
    ReadLockScope portf(m_Engine, u, REC_USR_PORTF);
    if (!portf.Held()) return kLdbLockRefused;
    ReadLockScope sec(m_Engine, cm, REC_COM_SECURITY);
    if (!sec.Held()) return kLdbLockRefused;
    NameKey k = PortfName(name);
    // Becomes 0 when the walk meets another name. It stays 1 if the name is not there, and also if
    // the portfolio is the last in the key and the walk runs off the end, so the vectors tell what
    // was collected.
    int result = 1;
    WalkHeld<ldb_portf_info>(m_Engine, u, REC_USR_PORTF, Seek::kExact, KEY_PORTF_NAME, &k, Step::kNext,
                             [&](const ldb_portf_info& r) {
                                 if (FieldText(r.portfolio_name, 11) != k.name) {
                                     result = 0;
                                     return false;
                                 }
                                 ldb_security_info s{};
                                 // A token that is no longer a contract is left out of both
                                 // vectors. The two grow together, so contracts[i] and entries[i]
                                 // belong to the same entry as long as both were equally long at
                                 // the start.
                                 if (IsContract(m_Engine, cm, r.token, &s)) {
                                     contracts.push_back(ContractElement(s, true));
                                     ldb_portf_info e{};
                                     e.market_type = r.market_type;
                                     entries.push_back(e);
                                 }
                                 return true;
                             });
    return result;
}

int CRDMDB::ReadAllExchPortfsFull(std::vector<ldb_portf_info>& out, int16_t market) {
    // Goes through the update-time key, so the entries come out in the order of their update
    // times, not by name.
    Found f = WalkLocked<ldb_portf_info>(*this, market, REC_USR_PORTF, Seek::kKeyFirst, KEY_PORTF_UPDATE_TIME,
                                         nullptr, Step::kNext, [&](const ldb_portf_info& r) {
                                             if (r.kind == 'E') out.push_back(r);
                                             return true;
                                         });
    return Answer(f, kLdbNotFound, 4, kLdbOk);
}

// Reads back from the end of the update-time key to the first entry of kind 'E'. If the key holds
// 100 'E', 200 'E' and 300 of another kind, 300 is passed over and out becomes 200.
int CRDMDB::GetPortfUpdateTime(int32_t& out, int16_t market) {
    out = 0;
    bool found = false;
    Found f = WalkLocked<ldb_portf_info>(*this, market, REC_USR_PORTF, Seek::kKeyLast, KEY_PORTF_UPDATE_TIME,
                                         nullptr, Step::kPrev, [&](const ldb_portf_info& r) {
                                             if (r.kind != 'E') return true;
                                             out = r.update_time;
                                             found = true;
                                             return false;
                                         });
    if (f == Found::kLockRefused) return kLdbLockRefused;
    // The walk's own result is not enough here: it may have read entries without meeting one of
    // kind 'E'. Then out stays 0 and the answer is kLdbNotFound.
    return found ? kLdbOk : kLdbNotFound;
}

// Asks for the first record in record order, so no key value is needed. A refused lock is answered
// like an empty database.
int CRDMDB::AnyPortfRecord(int16_t market) {
    ldb_portf_info r{};
    return Answer(LockedRead(*this, market, REC_USR_PORTF, Seek::kRecFirst, 0, nullptr, &r), kLdbOk, kLdbNotFound,
                  kLdbNotFound);
}

int CRDMDB::ReadMultiplePortfAndSec(int16_t /*market*/) { return kLdbNotFound; }

// ---- Short descriptor writes -----------------------------------------------------

int CRDMDB::AddOrRewriteSecDes(int16_t marketType, int32_t token, const char* text, int16_t market) {
    const SdMarketTokenKey k{marketType, token};
    return WriteLocked(*this, market, REC_USR_SHORTDESC, kLdbLockRefused,
                       [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
                           ldb_shortdescriptor_info r{};
                           if (e.FindRead(c->dbn, KEY_SHORTDESC_MKT_TOKEN, &k, &r, c) == 0) {
                               // The old text has to leave the pick list before the next line
                               // overwrites it in r, the one place where it is still held.
                               Host().PickListRemove(FieldText(r.descriptor, sizeof r.descriptor));
                               SetText(r.descriptor, sizeof r.descriptor, text);
                               // The text is added as read back from the field, so the list shows
                               // what the record holds even if the given text was longer than the
                               // field.
                               Host().PickListAdd(FieldText(r.descriptor, sizeof r.descriptor));
                               return e.RecWrite(c->dbn, &r, c) == 0 ? 6 : kLdbNotFound;
                           }
                           // Cleared again so that nothing from the failed search can get into the
                           // new record.
                           r = ldb_shortdescriptor_info{};
                           r.token = token;
                           SetText(r.descriptor, sizeof r.descriptor, text);
                           r.market_type = marketType;
                           if (e.FillNew(REC_USR_SHORTDESC, c->dbn, &r, c) != 0) return kLdbNotFound;
                           Host().PickListAdd(FieldText(r.descriptor, sizeof r.descriptor));
                           return kLdbOk;
                       });
}

int CRDMDB::DeleteLDBSecDes(int16_t marketType, int32_t token, int16_t market) {
    const SdMarketTokenKey k{marketType, token};
    return WriteLocked(*this, market, REC_USR_SHORTDESC, kLdbLockRefused,
                       [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
                           ldb_shortdescriptor_info r{};
                           // Answers 5 when there is no such descriptor, apart from kLdbNotFound,
                           // which here means that the deletion failed.
                           if (e.FindRead(c->dbn, KEY_SHORTDESC_MKT_TOKEN, &k, &r, c) != 0) return 5;
                           if (e.Delete(c->dbn, c) != 0) return kLdbNotFound;
                           // The text is still in r after the deletion, and the pick list is
                           // changed once the record is really gone.
                           Host().PickListRemove(FieldText(r.descriptor, sizeof r.descriptor));
                           return kLdbOk;
                       });
}

// Deletes the descriptors whose token is no longer a contract in the common database. The common
// context is checked before the write lock is asked for, so a missing one costs nothing.
int CRDMDB::PurgeSecDes(int16_t market) {
    LDB_DB_CONTEXT* cm = GetDbContext(LDB_MARKET_COMMON);
    if (!cm) return kLdbLockRefused;
    return WriteLocked(*this, market, REC_USR_SHORTDESC, kLdbLockRefused,
                       [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
                           // IsContract needs this lock, and it must be held through the whole
                           // walk below.
                           ReadLockScope sec(e, cm, REC_COM_SECURITY);
                           if (!sec.Held()) return kLdbLockRefused;
                           // As in DeletePortfToken, deletion waits until the walk is over. The
                           // walk goes record by record, so removing the current one would disturb
                           // its next step.
                           std::vector<SdMarketTokenKey> doomed;
                           Found f = WalkHeld<ldb_shortdescriptor_info>(
                               e, c, REC_USR_SHORTDESC, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                               [&](const ldb_shortdescriptor_info& r) {
                                   if (!IsContract(e, cm, r.token, nullptr))
                                       doomed.push_back({r.market_type, r.token});
                                   return true;
                               });
                           if (f != Found::kYes) return kLdbNotFound;
                           for (const SdMarketTokenKey& k : doomed) {
                               ldb_shortdescriptor_info r{};
                               // Delete works on the current record, so each one has to be read
                               // again by its key first.
                               if (e.FindRead(c->dbn, KEY_SHORTDESC_MKT_TOKEN, &k, &r, c) == 0) e.Delete(c->dbn, c);
                           }
                           return kLdbOk;
                       });
}

// Here the text alone decides: a descriptor is left out if its text is already in use, whatever
// token it stands for. RestorePortfolios looks at name and token instead.
int CRDMDB::RestoreSecDes(const std::vector<ldb_shortdescriptor_info>& records, int16_t market) {
    return RestoreAll(*this, market, REC_USR_SHORTDESC, "short descriptor", records,
                      [](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, const ldb_shortdescriptor_info& r) {
                          ldb_shortdescriptor_info cur{};
                          return e.FindRead(c->dbn, KEY_SHORTDESC_TEXT, r.descriptor, &cur, c) == 0;
                      });
}

// ---- Short descriptor reads ---------------------------------------------------------

int CRDMDB::GetShortDescByKey(const char* text, ldb_shortdescriptor_info& out, int16_t market) {
    // The key is as wide as the descriptor field and starts out zeroed, so the bytes after a short
    // text are zero.
    char k[16] = {};
    SetText(k, sizeof k, text);
    ldb_shortdescriptor_info r{};
    Found f = LockedRead(*this, market, REC_USR_SHORTDESC, Seek::kExact, KEY_SHORTDESC_TEXT, k, &r);
    if (f == Found::kYes) out = r;
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetShortDescByKindToken(int16_t marketType, int32_t token, ldb_shortdescriptor_info& out,
                                    int16_t market) {
    const SdMarketTokenKey k{marketType, token};
    ldb_shortdescriptor_info r{};
    Found f = LockedRead(*this, market, REC_USR_SHORTDESC, Seek::kExact, KEY_SHORTDESC_MKT_TOKEN, &k, &r);
    if (f == Found::kYes) out = r;
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

// Searches by token without a market type. If a token has descriptors under two market types, the
// caller gets the one the search lands on; GetShortDescByKindToken picks out a particular one.
int CRDMDB::GetShortDescByToken(int32_t token, ldb_shortdescriptor_info& out, int16_t market) {
    ldb_shortdescriptor_info r{};
    Found f = LockedRead(*this, market, REC_USR_SHORTDESC, Seek::kExact, KEY_SHORTDESC_TOKEN, &token, &r);
    if (f == Found::kYes) out = r;
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

// Tells whether a text can be used for a token: kLdbNotFound if nobody has it, kLdbOk if just this
// token has it, 5 if another token does. With "GOLD" stored for token 100, asking for 100 gives
// kLdbOk and asking for 200 gives 5.
int CRDMDB::CheckSecDesName(const char* text, int16_t /*marketType*/, int32_t token, int16_t market) {
    char k[16] = {};
    SetText(k, sizeof k, text);
    bool any = false, taken = false;
    Found f = WalkLocked<ldb_shortdescriptor_info>(*this, market, REC_USR_SHORTDESC, Seek::kExact,
                                                   KEY_SHORTDESC_TEXT, k, Step::kNext,
                                                   [&](const ldb_shortdescriptor_info& r) {
                                                       // Several records may carry the same text, so all of
                                                       // them are looked at; the first other text ends the
                                                       // run.
                                                       if (!SameField(r.descriptor, k, sizeof k)) return false;
                                                       any = true;
                                                       if (r.token != token) taken = true;
                                                       return true;
                                                   });
    // A refused lock reads to the caller like a text held by this very token.
    if (f == Found::kLockRefused) return kLdbOk;
    if (!any) return kLdbNotFound;
    return taken ? 5 : kLdbOk;
}

// Collects the descriptors that begin with the given text. The search lands on the first text at
// or after it, and matches follow each other from there. With AA, ABC, ABX and B stored, AB starts
// at ABC, adds two and stops at B. AC lands on B at once and gives 5.
int CRDMDB::GetSDInfo(const char* text, std::vector<ldb_shortdescriptor_info>& out, int16_t market) {
    char k[16] = {};
    SetText(k, sizeof k, text);
    const std::string prefix = FieldText(k, sizeof k);
    bool first = true, firstMatches = false;
    Found f = WalkLocked<ldb_shortdescriptor_info>(*this, market, REC_USR_SHORTDESC, Seek::kGE, KEY_SHORTDESC_TEXT,
                                                   k, Step::kNext, [&](const ldb_shortdescriptor_info& r) {
                                                       const bool match =
                                                           FieldStartsWith(r.descriptor, 16, prefix);
                                                       // Remembered apart from the walk's result, because a
                                                       // search at or after the text can find a record that
                                                       // does not begin with it.
                                                       if (first) firstMatches = match;
                                                       first = false;
                                                       if (!match) return false;
                                                       ldb_shortdescriptor_info e{};
                                                       std::memcpy(e.descriptor, r.descriptor, 16);
                                                       e.token = r.token;
                                                       e.market_type = r.market_type;
                                                       out.push_back(e);
                                                       return true;
                                                   });
    if (f == Found::kLockRefused) return kLdbLockRefused;
    return f == Found::kYes && firstMatches ? kLdbOk : 5;
}

// Adds one string for each contract in the order given, empty where there is no descriptor, so the
// strings can be matched to the contracts by position.
int CRDMDB::GetMultipleSDName(const std::vector<ldb_security_info>& contracts, std::vector<std::string>& out,
                              int16_t marketType, int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    // Without a context or lock the answer is kLdbOk and no strings are added, so a caller that
    // matches by position has to check the length of out.
    if (!c) return kLdbOk;
    ReadLockScope lock(m_Engine, c, REC_USR_SHORTDESC);
    if (!lock.Held()) return kLdbOk;
    int result = kLdbNotFound;
    for (const ldb_security_info& s : contracts) {
        const SdMarketTokenKey k{marketType, s.token};
        ldb_shortdescriptor_info r{};
        const bool found = m_Engine.FindRead(c->dbn, KEY_SHORTDESC_MKT_TOKEN, &k, &r, c) == 0;
        out.push_back(found ? FieldText(r.descriptor, sizeof r.descriptor) : std::string());
        // The status speaks for the last contract looked up, and an empty list gives kLdbNotFound.
        // For the other contracts the empty string is the sign that nothing was found.
        result = found ? kLdbOk : kLdbNotFound;
    }
    return result;
}

// Lists the descriptors in record order, not sorted by text. Text and token are filled in; the
// market type stays zero in these elements.
int CRDMDB::GetAllSDNames(std::vector<ldb_shortdescriptor_info>& out, int16_t market) {
    Found f = WalkLocked<ldb_shortdescriptor_info>(*this, market, REC_USR_SHORTDESC, Seek::kRecFirst, 0, nullptr,
                                                   Step::kRecNext, [&](const ldb_shortdescriptor_info& r) {
                                                       ldb_shortdescriptor_info e{};
                                                       std::memcpy(e.descriptor, r.descriptor, 16);
                                                       e.token = r.token;
                                                       out.push_back(e);
                                                       return true;
                                                   });
    return Answer(f, kLdbOk, kLdbNotFound, kLdbNotFound);
}

// Lists the descriptors whose token is still a contract, with the contract beside each. Both
// vectors grow together, so equal positions belong together if they started out equally long.
int CRDMDB::GetAllSD(std::vector<ldb_security_info>& contracts, std::vector<ldb_shortdescriptor_info>& out,
                     int16_t market) {
    LDB_DB_CONTEXT* u = GetDbContext(market);
    LDB_DB_CONTEXT* cm = GetDbContext(LDB_MARKET_COMMON);
    if (!u || !cm) return kLdbLockRefused;
    ReadLockScope sd(m_Engine, u, REC_USR_SHORTDESC);
    if (!sd.Held()) return kLdbLockRefused;
    ReadLockScope sec(m_Engine, cm, REC_COM_SECURITY);
    if (!sec.Held()) return kLdbLockRefused;
    std::string firstText;
    bool first = true;
    Found f = WalkHeld<ldb_shortdescriptor_info>(
        m_Engine, u, REC_USR_SHORTDESC, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
        [&](const ldb_shortdescriptor_info& r) {
            const std::string text = FieldText(r.descriptor, sizeof r.descriptor);
            // The walk ends when the text of the first record comes up again. The check comes
            // before the contract lookup, so it also works when the first record's token was not a
            // contract and was left out.
            if (!first && text == firstText) return false;
            if (first) firstText = text;
            first = false;
            ldb_security_info s{};
            if (IsContract(m_Engine, cm, r.token, &s)) {
                contracts.push_back(ContractElement(s, false));
                // The token is not copied here; it is in the contract element at the same
                // position.
                ldb_shortdescriptor_info e{};
                std::memcpy(e.descriptor, r.descriptor, 16);
                e.market_type = r.market_type;
                out.push_back(e);
            }
            return true;
        });
    // The answer is kLdbOk once descriptors were read, even if none of their tokens was a contract
    // and both vectors stayed as they were.
    return f == Found::kYes ? kLdbOk : 5;
}
