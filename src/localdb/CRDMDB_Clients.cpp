// The client master (10016) and the debarred clients (10019) of the common
// database: one layout, kept per broker id.
#include <cstring>

#include "localdb/FamilyShared.h"
#include "localdb/LdbHost.h"
#include "localdb/FamilyWalk.h"

using namespace localdb;

namespace {

constexpr int16_t kCommon = LDB_MARKET_COMMON;

struct ClientTable {
    int32_t record;
    int32_t accNameKey;    // account, name, broker id
    int32_t accBrokerKey;  // account, broker id: the identity
};
constexpr ClientTable kClients{REC_COM_CLIENT, KEY_CLIENT_ACC_NAME, KEY_CLIENT_ACC_BROKER};
constexpr ClientTable kDebarred{REC_COM_DEBARREDCLI, KEY_DEBARRED_ACC_NAME, KEY_DEBARRED_ACC_BROKER};

// Copies texts zero-filled, so stored keys and lookup keys compare equal.
ldb_client_info Normalized(const ldb_client_info& c) {
    ldb_client_info r{};
    SetText(r.account_number, sizeof r.account_number, FieldText(c.account_number, sizeof c.account_number).c_str());
    SetText(r.client_name, sizeof r.client_name, FieldText(c.client_name, sizeof c.client_name).c_str());
    SetText(r.participant_id, sizeof r.participant_id, FieldText(c.participant_id, sizeof c.participant_id).c_str());
    SetText(r.broker_id, sizeof r.broker_id, FieldText(c.broker_id, sizeof c.broker_id).c_str());
    r.user_id = c.user_id;
    SetText(r.pan, sizeof r.pan, FieldText(c.pan, sizeof c.pan).c_str());
    return r;
}

CLIENT_ACC_BROKER_KEY IdentityKey(const char* account, const char* broker) {
    CLIENT_ACC_BROKER_KEY k{};
    SetText(k.account_number, sizeof k.account_number, account);
    SetText(k.broker_id, sizeof k.broker_id, broker);
    return k;
}

std::string TrimmedAccount(const char* account) {
    return account ? TrimmedField(account, sizeof(ldb_client_info::account_number)) : std::string();
}

int Add(CRDMDB& db, const ClientTable& t, const ldb_client_info& client) {
    const ldb_client_info r = Normalized(client);
    return WriteLocked(db, kCommon, t.record, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        CLIENT_ACC_BROKER_KEY k = IdentityKey(r.account_number, r.broker_id);
        ldb_client_info cur{};
        if (e.FindRead(c->dbn, t.accBrokerKey, &k, &cur, c) == 0) return kLdbExists;
        return e.FillNew(t.record, c->dbn, &r, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

int Modify(CRDMDB& db, const ClientTable& t, const ldb_client_info& client) {
    const ldb_client_info r = Normalized(client);
    return WriteLocked(db, kCommon, t.record, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        CLIENT_ACC_BROKER_KEY k = IdentityKey(r.account_number, r.broker_id);
        ldb_client_info cur{};
        if (e.FindRead(c->dbn, t.accBrokerKey, &k, &cur, c) != 0) return kLdbNotFound;
        if (SameField(cur.client_name, r.client_name, sizeof r.client_name) &&
            SameField(cur.participant_id, r.participant_id, sizeof r.participant_id) &&
            SameField(cur.pan, r.pan, sizeof r.pan))
            return kLdbExists;
        return e.RecWrite(c->dbn, &r, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

int Delete(CRDMDB& db, const ClientTable& t, const ldb_client_info& client) {
    return WriteLocked(db, kCommon, t.record, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        CLIENT_ACC_BROKER_KEY k = IdentityKey(FieldText(client.account_number, 11).c_str(),
                                              FieldText(client.broker_id, 6).c_str());
        ldb_client_info cur{};
        if (e.FindRead(c->dbn, t.accBrokerKey, &k, &cur, c) != 0) return kLdbLockRefused;
        return e.Delete(c->dbn, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

// Creates every record in one transaction, leaving out the ones the engine
// refuses; the end status, or 1 when the lock is refused.
int Restore(CRDMDB& db, const ClientTable& t, const std::vector<ldb_client_info>& list) {
    LDB_DB_CONTEXT* c = db.GetDbContext(kCommon);
    if (!c) return 1;
    TransactionScope tx(db.Engine(), c);
    if (!tx.Begun() || !tx.Lock(t.record)) return 1;
    for (const ldb_client_info& r : list) {
        const ldb_client_info n = Normalized(r);
        if (db.Engine().FillNew(t.record, c->dbn, &n, c) != 0)
            LogRejectedRecord(t.record == REC_COM_CLIENT ? "client" : "debarred client",
                              FieldText(n.account_number, 11) + "/" + FieldText(n.broker_id, 6));
    }
    return tx.End();
}

int Search(CRDMDB& db, const ClientTable& t, const CLIENT_SEARCH& s, std::vector<ldb_client_info>& out,
           int refused) {
    CLIENT_ACC_NAME_KEY k{};
    SetText(k.account_number, sizeof k.account_number, s.account_number.c_str());
    SetText(k.client_name, sizeof k.client_name, s.client_name.c_str());
    SetText(k.broker_id, sizeof k.broker_id, s.broker_id.c_str());
    const std::string session = Host().SessionBrokerId(s.market_index);
    Found f = WalkLocked<ldb_client_info>(db, kCommon, t.record, Seek::kGE, t.accNameKey, &k, Step::kNext,
                                          [&](const ldb_client_info& r) {
                                              if (FieldStartsWith(r.account_number, 11, s.account_number) &&
                                                  FieldStartsWith(r.client_name, 26, s.client_name) &&
                                                  FieldStartsWith(r.participant_id, 13, s.participant_id) &&
                                                  FieldStartsWith(r.pan, 16, s.pan) &&
                                                  FieldText(r.broker_id, 6) == session)
                                                  out.push_back(r);
                                              return true;
                                          });
    return Answer(f, kLdbOk, kLdbNotFound, refused);
}

}  // namespace

int CRDMDB::AddClient(const ldb_client_info& client) { return Add(*this, kClients, client); }

int CRDMDB::AddDebarredClient(const ldb_client_info& client) {
    g_DebarredClientsPresent = 1;
    return Add(*this, kDebarred, client);
}

int CRDMDB::ModifyClientDB(const ldb_client_info& client) { return Modify(*this, kClients, client); }
int CRDMDB::ModifyDebarredClientDB(const ldb_client_info& client) { return Modify(*this, kDebarred, client); }
int CRDMDB::DeleteClient(const ldb_client_info& client) { return Delete(*this, kClients, client); }
int CRDMDB::DeleteDebarredClient(const ldb_client_info& client) { return Delete(*this, kDebarred, client); }
int CRDMDB::RestoreClients(const std::vector<ldb_client_info>& clients) { return Restore(*this, kClients, clients); }
int CRDMDB::RestoreDebClients(const std::vector<ldb_client_info>& clients) {
    return Restore(*this, kDebarred, clients);
}

int CRDMDB::IsClientPresent(const char* account, const char* brokerId) {
    CLIENT_ACC_BROKER_KEY k = IdentityKey(account, brokerId);
    ldb_client_info r{};
    return Answer(LockedRead(*this, kCommon, REC_COM_CLIENT, Seek::kExact, KEY_CLIENT_ACC_BROKER, &k, &r), kLdbExists,
                  kLdbNotFound, kLdbOk);
}

// A refused lock answers -3, never "not debarred": the order checks refuse
// the order rather than let it go out for a debarred client.
int CRDMDB::IsDebarredClient(const char* account, const char* brokerId) {
    CLIENT_ACC_BROKER_KEY k = IdentityKey(TrimmedAccount(account).c_str(), brokerId);
    ldb_client_info r{};
    return Answer(LockedRead(*this, kCommon, REC_COM_DEBARREDCLI, Seek::kExact, KEY_DEBARRED_ACC_BROKER, &k, &r),
                  kLdbExists, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetClientInfo(const char* account, const char* brokerId, ldb_client_info& out) {
    CLIENT_ACC_BROKER_KEY k = IdentityKey(TrimmedAccount(account).c_str(), brokerId);
    ldb_client_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_DEBARREDCLI, Seek::kExact, KEY_DEBARRED_ACC_BROKER, &k, &r);
    if (f == Found::kYes) out = r;
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::IsDebarredCliDBEmpty() {
    ldb_client_info r{};
    return Answer(LockedRead(*this, kCommon, REC_COM_DEBARREDCLI, Seek::kRecFirst, 0, nullptr, &r), 0, 1, 0);
}

int CRDMDB::SearchClientDB(const CLIENT_SEARCH& search, std::vector<ldb_client_info>& out) {
    // A refused lock is a failure here as in the debarred search, not an
    // empty success.
    return Search(*this, kClients, search, out, kLdbNotFound);
}

int CRDMDB::SearchDebarredClientDB(const CLIENT_SEARCH& search, std::vector<ldb_client_info>& out) {
    return Search(*this, kDebarred, search, out, kLdbNotFound);
}

int CRDMDB::ReadMultipleClient(std::vector<ldb_client_info>& out) {
    Found f = WalkLocked<ldb_client_info>(*this, kCommon, REC_COM_CLIENT, Seek::kKeyFirst, KEY_CLIENT_ACC_NAME,
                                          nullptr, Step::kNext, [&](const ldb_client_info& r) {
                                              ldb_client_info copy = r;
                                              std::memset(copy.pan, 0, sizeof copy.pan);
                                              out.push_back(copy);
                                              return true;
                                          });
    return Answer(f, kLdbNotFound, 7, kLdbOk);
}

int CRDMDB::ReadClientByAccount(std::vector<ldb_client_info>& out) {
    const std::string session = Host().SessionBrokerId(Host().CurrentMarket());
    Found f = WalkLocked<ldb_client_info>(*this, kCommon, REC_COM_CLIENT, Seek::kKeyFirst, KEY_CLIENT_ACC_BROKER,
                                          nullptr, Step::kNext, [&](const ldb_client_info& r) {
                                              if (FieldText(r.broker_id, 6) != session) return true;
                                              ldb_client_info copy{};
                                              std::memcpy(copy.account_number, r.account_number, 11);
                                              std::memcpy(copy.client_name, r.client_name, 26);
                                              std::memcpy(copy.participant_id, r.participant_id, 13);
                                              std::memcpy(copy.broker_id, r.broker_id, 6);
                                              out.push_back(copy);
                                              return true;
                                          });
    return Answer(f, kLdbNotFound, 7, kLdbOk);
}

int CRDMDB::ReadClientInfo(const char* brokerId, std::vector<ldb_client_info>& out) {
    const std::string given = brokerId ? brokerId : "";
    WalkLocked<ldb_client_info>(*this, kCommon, REC_COM_CLIENT, Seek::kKeyFirst, KEY_CLIENT_ACC_BROKER, nullptr,
                                Step::kNext, [&](const ldb_client_info& r) {
                                    if (!given.starts_with(FieldText(r.broker_id, 6))) return true;
                                    ldb_client_info copy{};
                                    std::memcpy(copy.account_number, r.account_number, 11);
                                    std::memcpy(copy.client_name, r.client_name, 26);
                                    std::memcpy(copy.participant_id, r.participant_id, 13);
                                    std::memcpy(copy.pan, r.pan, 16);
                                    out.push_back(copy);
                                    return true;
                                });
    return kLdbOk;
}

int CRDMDB::GetClientAccInfo(const char* account, const char* brokerId, std::vector<ldb_client_info>& out,
                             int16_t market) {
    const std::string acc = account ? account : "";
    const std::string broker = brokerId ? brokerId : "";
    const std::string session = Host().SessionBrokerId(market);
    CLIENT_ACC_BROKER_KEY k = IdentityKey(acc.c_str(), broker.c_str());
    size_t taken = 0;
    WalkLocked<ldb_client_info>(*this, kCommon, REC_COM_CLIENT, Seek::kGE, KEY_CLIENT_ACC_BROKER, &k, Step::kNext,
                                [&](const ldb_client_info& r) {
                                    const std::string rb = FieldText(r.broker_id, 6);
                                    if (FieldStartsWith(r.account_number, 11, acc) && broker.starts_with(rb) &&
                                        rb == session) {
                                        ldb_client_info copy{};
                                        std::memcpy(copy.account_number, r.account_number, 11);
                                        std::memcpy(copy.client_name, r.client_name, 26);
                                        std::memcpy(copy.participant_id, r.participant_id, 13);
                                        out.push_back(copy);
                                        ++taken;
                                    }
                                    return true;
                                });
    return taken ? kLdbOk : kLdbNotFound;
}
