// Contract, spread, instrument and participant changes sent by the host, and
// the market status changes of the day. No log file and no message: each
// writer reports through its result.
#include <cstring>
#include <vector>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "localdb/LdbHost.h"
#include "runtime/CUtility.h"

using namespace localdb;

namespace {

// Applies changes from the host to contracts, spreads, instruments and participants in the common
// database, and sets market status over single tokens, lists or token ranges. A host writer finds
// the stored record by key inside WriteLocked, then rewrites, deletes or adds it; a delete of
// something not stored answers not-found. Contract and spread rewrites first carry over stored
// fields that the host's record must not replace. Spreads hold copies of their legs' price values
// and eligibility, so a contract change may be followed by a second locked write on the spread
// table. The range writers walk the token key, where asset lines end at 1000.
constexpr int16_t kCommon = LDB_MARKET_COMMON;

// Offsets 108 to 131 of a spread: three leg values of each leg.
void SetLegValues(ldb_spdcontract_info& s, int leg, const ldb_security_info& c) {
    // The spread stores parameter 2 first, then 1, then 3. The block of leg 1 begins in
    // `spread_pairs[2][1]` and runs on into `spread_values`; a leg number other than 1 fills the
    // second block.
    if (leg == 1) {
        s.spread_pairs[2][1] = c.price_param_2;  // 108
        s.spread_values[0] = c.price_param_1;    // 112
        s.spread_values[1] = c.price_param_3;    // 116
    } else {
        s.spread_values[2] = c.price_param_2;  // 120
        s.spread_values[3] = c.price_param_1;  // 124
        s.spread_values[4] = c.price_param_3;  // 128
    }
}

}  // namespace

int CRDMDB::UpdateContractFromHost(HOST_CONTRACT_UPDATE update) {
    ldb_security_info& in = update.contract;
    // Only the value 1 deletes a contract, while the spread, instrument and participant writers
    // take any nonzero flag as a delete.
    const bool del = update.delete_flag == 1;
    bool legRefresh = false;
    int result = WriteLocked(*this, kCommon, REC_COM_SECURITY, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info stored{};
        if (e.FindRead(c->dbn, KEY_SEC_TOKEN, &in.token, &stored, c) == 0) {
            // The rewrite replaces the whole record, so the stored multiplier, precision and
            // master symbol are put into the received one first; otherwise the host's values would
            // overwrite them.
            in.price_multiplier = stored.price_multiplier;
            in.price_precision = stored.price_precision;
            memcpy(in.master_symbol, stored.master_symbol, sizeof in.master_symbol);
            // Spreads are refreshed only for tokens from 1001 up, and only when eligibility is
            // '0', one of the three price parameters differs or the contract is deleted. Token
            // 2500 with `price_param_1` going from 10 to 12 qualifies; token 800 does not,
            // whatever changes.
            legRefresh = in.token >= 1001 &&
                         (in.market_state[0].eligibility == '0' || in.price_param_1 != stored.price_param_1 ||
                          in.price_param_2 != stored.price_param_2 || in.price_param_3 != stored.price_param_3 ||
                          del);
            // A contract whose corporate-action level moves off 0 is replaced.
            int16_t r = (del || in.ca_level != 0) ? e.Delete(c->dbn, c) : e.RecWrite(c->dbn, &in, c);
            return r == 0 ? kLdbOk : kLdbNotFound;
        }
        if (del) return kLdbNotFound;
        in.security_flags = SEC_FLAGS_ALL;
        ldb_asset_info asset{};
        // A new contract takes its multiplier and precision from its asset, so the asset record
        // must already be stored; without it the contract is not added.
        if (ReadAssetInfo(in.asset_token, &asset) != 0) return kLdbNotFound;
        in.price_multiplier = asset.price_multiplier;
        in.price_precision = asset.price_precision;
        if (e.FillNew(REC_COM_SECURITY, c->dbn, &in, c) != 0) return kLdbNotFound;
        localdb::Host().ContractAdded(in);
        return kLdbOk;
    });
    // Runs after the contract write has ended, because the spread update opens a locked write of
    // its own on another table.
    if (legRefresh) UpdateSpdContractLegs(&in, &update.contract, update.delete_flag);
    return result;
}

int CRDMDB::UpdateSpdContractLegs(const ldb_security_info* written, const ldb_security_info* /*received*/,
                                  int deleteFlag) {
    if (!written) return 1;
    const int32_t token = written->token;
    WriteLocked(*this, kCommon, REC_COM_SPDCONTRACT, 1, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        // The spreads are gathered first: a delete must not lose the walk's place.
        std::vector<std::pair<int, SPD_LEG_TOKENS_KEY>> found;
        ldb_spdcontract_info s{};
        // A second leg of 0 starts the walk at the lowest pair of this first leg. With pairs
        // 2001/2005, 2001/2010 and 2003/2005 stored, token 2001 gathers the first two and stops at
        // the third.
        SPD_LEG_TOKENS_KEY from{token, 0};
        for (int16_t r = e.FindGERead(c->dbn, KEY_SPD_LEG_TOKENS, &from, &s, c); r == 0 && s.leg1_token == token;
             r = e.NextRead(c->dbn, KEY_SPD_LEG_TOKENS, &s, c))
            found.push_back({1, {s.leg1_token, s.leg2_token}});
        // The second pass uses the key on the other leg, since the pair key is ordered by first
        // leg and cannot find these spreads together.
        for (int16_t r = e.FindRead(c->dbn, KEY_SPD_LEG2_TOKEN, &token, &s, c); r == 0 && s.leg2_token == token;
             r = e.NextRead(c->dbn, KEY_SPD_LEG2_TOKEN, &s, c))
            found.push_back({2, {s.leg1_token, s.leg2_token}});
        for (auto& [leg, key] : found) {
            // Reading the pair again also puts the context back on this record: RecWrite and
            // Delete take no key, and the walks above left the position elsewhere.
            if (e.FindRead(c->dbn, KEY_SPD_LEG_TOKENS, &key, &s, c) != 0) continue;  // deleted as the other leg
            (leg == 1 ? s.leg1_eligible : s.leg2_eligible) = written->market_state[0].eligibility;
            SetLegValues(s, leg, *written);
            if (deleteFlag == 1) e.Delete(c->dbn, c);
            else e.RecWrite(c->dbn, &s, c);
        }
        return 0;
    });
    return 1;
}

// Answers 1 only when both legs were found. A missing leg or a null spread gives 0, and if only
// the second leg is missing, the values of the first are already set in the spread.
int CRDMDB::FillSpdContractLegData(ldb_spdcontract_info* spread) {
    if (!spread) return 0;
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_SECURITY);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_security_info leg{};
    if (m_Engine.FindRead(c->dbn, KEY_SEC_TOKEN, &spread->leg1_token, &leg, c) != 0) return 0;
    SetLegValues(*spread, 1, leg);
    if (m_Engine.FindRead(c->dbn, KEY_SEC_TOKEN, &spread->leg2_token, &leg, c) != 0) return 0;
    SetLegValues(*spread, 2, leg);
    return 1;
}

int CRDMDB::UpdateSpdContractToken(HOST_SPREAD_UPDATE update) {
    ldb_spdcontract_info& in = update.spread;
    const bool del = update.delete_flag != 0;
    return WriteLocked(*this, kCommon, REC_COM_SPDCONTRACT, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        SPD_LEG_TOKENS_KEY k{in.leg1_token, in.leg2_token};
        ldb_spdcontract_info stored{};
        // The 24 bytes copied from offset 108 are the six four-byte leg values that SetLegValues
        // fills, ending at 131. They come from the contracts and not from the host, so a rewrite
        // has to keep them; both structs must keep this layout.
        if (e.FindRead(c->dbn, KEY_SPD_LEG_TOKENS, &k, &stored, c) == 0) {
            // The leg values, the sequence and the name stay as stored.
            memcpy(reinterpret_cast<char*>(&in) + 108, reinterpret_cast<const char*>(&stored) + 108, 24);
            in.spread_seq = stored.spread_seq;
            memcpy(in.spread_name, stored.spread_name, sizeof in.spread_name);
            int16_t r = del ? e.Delete(c->dbn, c) : e.RecWrite(c->dbn, &in, c);
            return r == 0 ? kLdbOk : kLdbNotFound;
        }
        if (del) return kLdbNotFound;
        in.spread_seq = 1000;
        // Comparing with 1 catches a missing leg as well as a refused lock on the contract table;
        // in both cases the spread is not added.
        if (FillSpdContractLegData(&in) != 1) {
            localdb::Host().AppendErrorLog("Token in spread contract not found in contract master");
            return kLdbNotFound;
        }
        // The name of a new spread is made from the expiry dates of its two legs and replaces
        // whatever the host sent.
        SetText(in.spread_name, sizeof in.spread_name, CUtility::FormatDateRange(in.leg1_expiry, in.leg2_expiry).c_str());
        return e.FillNew(REC_COM_SPDCONTRACT, c->dbn, &in, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

int CRDMDB::UpdateInstrumentFromHost(HOST_INSTRUMENT_UPDATE update) {
    const bool del = update.delete_flag != 0;
    std::string name = FieldText(update.instrument_name, sizeof update.instrument_name);
    int mapId = 0;
    int r = WriteLocked(*this, kCommon, REC_COM_INSTRUMENT, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_instrument_info rec{};
        // The record is sought by `search_id` but stored with `instrument_id`, so an update can
        // renumber it: a search for 5 with instrument id 7 turns record 5 into 7.
        bool found = e.FindRead(c->dbn, KEY_INSTRUMENT_ID, &update.search_id, &rec, c) == 0;
        if (found && del) {
            // On a delete the name comes from the stored record, so the host is told -1 for the
            // name that was really in the table, even if the update carries another.
            mapId = -1;
            name = FieldText(rec.instrument_name, sizeof rec.instrument_name);
            return e.Delete(c->dbn, c) == 0 ? kLdbOk : kLdbNotFound;
        }
        if (!found && del) return kLdbNotFound;
        if (!found) memset(&rec, 0, sizeof rec);
        rec.update_time = update.update_time;
        rec.instrument_id = update.instrument_id;
        memcpy(rec.instrument_name, update.instrument_name, sizeof rec.instrument_name);
        memcpy(rec.instrument_desc, update.instrument_desc, sizeof rec.instrument_desc);
        mapId = rec.instrument_id;
        int16_t w = found ? e.RecWrite(c->dbn, &rec, c) : e.FillNew(REC_COM_INSTRUMENT, c->dbn, &rec, c);
        return w == 0 ? kLdbOk : kLdbNotFound;
    });
    // Runs only after the write succeeded, with the name and id that the lambda left behind, so a
    // failed change does not alter the host's mapping.
    if (r == kLdbOk) localdb::Host().SetInstrumentId(name, mapId);
    return r;
}

int CRDMDB::UpdateParticipantFromHost(HOST_PARTICIPANT_UPDATE update) {
    // The key is built from the search fields and the new content from the participant fields, so
    // an update may also change the id or the market of a stored participant.
    PARTICIPANT_ID_KEY k{};
    k.participant_market = update.search_market;
    SetText(k.participant_id, sizeof k.participant_id, update.search_id);
    ldb_participant_info p{};
    memcpy(p.participant_id, update.participant_id, sizeof p.participant_id);
    memcpy(p.participant_name, update.participant_name, sizeof p.participant_name);
    // A copied field may arrive without a terminator, so the last byte is forced to zero; a text
    // that fills the whole field loses its final character.
    p.participant_id[sizeof p.participant_id - 1] = '\0';
    p.participant_name[sizeof p.participant_name - 1] = '\0';
    p.participant_status = update.participant_status;
    p.update_time = update.update_time;
    p.participant_flag = update.participant_flag;
    p.participant_market = update.participant_market;
    const bool del = update.delete_flag != 0;
    return WriteLocked(*this, kCommon, REC_COM_PARTICIPANT, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_participant_info cur{};
        bool found = e.FindRead(c->dbn, KEY_PARTICIPANT_ID, &k, &cur, c) == 0;
        int16_t r;
        if (found) r = del ? e.Delete(c->dbn, c) : e.RecWrite(c->dbn, &p, c);
        else if (!del) r = e.FillNew(REC_COM_PARTICIPANT, c->dbn, &p, c);
        else return kLdbNotFound;
        return r == 0 ? kLdbOk : kLdbNotFound;
    });
}

int CRDMDB::UpdateMarketStatusFromHost(int32_t token, ldb_security_info received) {
    return WriteLocked(*this, kCommon, REC_COM_SECURITY, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info s{};
        if (e.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &s, c) != 0) return kLdbNotFound;
        // Three words are taken from the received record. The fourth, which UpdateSecurityInfo
        // uses for the auction book, keeps its stored value.
        for (int i = 0; i < 3; ++i) s.market_state[i].status = received.market_state[i].status;
        return e.RecWrite(c->dbn, &s, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

int CRDMDB::UpdateSecurityStatusList(const std::vector<SECURITY_STATUS_ITEM>& items) {
    return WriteLocked(*this, kCommon, REC_COM_SECURITY, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        int last = 0;
        for (const SECURITY_STATUS_ITEM& item : items) {
            ldb_security_info s{};
            last = e.FindRead(c->dbn, KEY_SEC_TOKEN, &item.token, &s, c);
            // A token that is not stored is passed over and the rest of the list is still applied,
            // all under one lock.
            if (last != 0) continue;
            for (int i = 0; i < 4; ++i) s.market_state[i].status = item.status[i];
            last = e.RecWrite(c->dbn, &s, c);
        }
        return last;
    });
}

int CRDMDB::SetMarketStatusRange(int open, int /*unused*/, int32_t firstToken, int32_t endToken) {
    return WriteLocked(*this, kCommon, REC_COM_SECURITY, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info s{};
        int16_t r = e.FindGERead(c->dbn, KEY_SEC_TOKEN, &firstToken, &s, c);
        if (r != 0) return kLdbNotFound;
        for (bool first = true; r == 0; first = false, r = e.NextRead(c->dbn, KEY_SEC_TOKEN, &s, c)) {
            // The end token is excluded and -1 means no end: with 1001 and 2000 the last contract
            // touched can be 1999. UpdateAllSecurityStatus includes its last token instead.
            if (endToken != -1 && s.token >= endToken) break;
            // Closing gives 1. Opening gives 2, except that a contract suspended at that moment
            // gets 3.
            int16_t normal =
                open ? (s.market_state[0].status == marketstatus::kSuspended ? int16_t(3) : int16_t(2)) : int16_t(1);
            bool already =
                s.market_state[0].status == (open ? 2 : 1) && s.market_state[1].status == marketstatus::kOpen &&
                s.market_state[2].status == marketstatus::kOpen && s.market_state[3].status == marketstatus::kOpen;
            // Records already in the wanted state are not written again, apart from the first of
            // the range, which is written in every case.
            if (!first && already) continue;
            s.market_state[0].status = normal;
            for (int i = 1; i < 4; ++i) s.market_state[i].status = marketstatus::kOpen;
            e.RecWrite(c->dbn, &s, c);
        }
        return kLdbOk;
    });
}

int CRDMDB::SetNormalMarketStatus(int16_t status, int tokenClass) {
    WriteLocked(*this, kCommon, REC_COM_SECURITY, 1, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        // Class 0 covers the asset lines, tokens 0 to 1000; another class starts at 1001 and runs
        // to the end of the table. The status is not part of the token key, so rewriting a record
        // does not shift the walk.
        int32_t from = tokenClass == 0 ? 0 : 1001;
        ldb_security_info s{};
        for (int16_t r = e.FindGERead(c->dbn, KEY_SEC_TOKEN, &from, &s, c); r == 0;
             r = e.NextRead(c->dbn, KEY_SEC_TOKEN, &s, c)) {
            if (tokenClass == 0 && s.token > 1000) break;
            s.market_state[0].status = status;
            e.RecWrite(c->dbn, &s, c);
        }
        return 1;
    });
    return 1;
}

// The contracts live in the common database whatever the market; the
// market names whose logon asked.
int CRDMDB::UpdateAllSecurityStatus(int16_t status, int /*market*/, int32_t firstToken, int32_t lastToken) {
    return WriteLocked(*this, kCommon, REC_COM_SECURITY, 1, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info s{};
        for (int16_t r = e.FindGERead(c->dbn, KEY_SEC_TOKEN, &firstToken, &s, c); r == 0;
             r = e.NextRead(c->dbn, KEY_SEC_TOKEN, &s, c)) {
            if (lastToken != -1 && s.token > lastToken) break;
            // Unchanged records are skipped, so repeating the call with the same status writes
            // nothing.
            if (s.market_state[0].status == status) continue;
            s.market_state[0].status = status;
            // The first failed write ends the walk with 1, leaving later tokens unvisited. A range
            // without contracts answers 0.
            if (e.RecWrite(c->dbn, &s, c) != 0) return 1;
        }
        return 0;
    });
}

int CRDMDB::UpdateAssetPriceParams(int32_t assetToken, int32_t multiplier, int16_t precision) {
    // Zero and negative asset tokens are turned away before a lock is taken.
    if (assetToken <= 0) return kLdbNothing;
    return WriteLocked(*this, kCommon, REC_COM_SECURITY, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info s{};
        int16_t r = e.FindRead(c->dbn, KEY_SEC_ASSET_TOKEN, &assetToken, &s, c);
        if (r != 0) return kLdbNotFound;
        for (; r == 0; r = e.NextRead(c->dbn, KEY_SEC_ASSET_TOKEN, &s, c)) {
            // The walk follows the asset-token key, where the contracts of one asset stand
            // together, so the first record of another asset marks the end. Each contract holds
            // its own copy of multiplier and precision, given to it when it was added, which is
            // why each one has to be rewritten.
            if (s.asset_token != assetToken) return kLdbOk;
            s.price_multiplier = multiplier;
            s.price_precision = precision;
            e.RecWrite(c->dbn, &s, c);
        }
        return kLdbNotFound;
    });
}
