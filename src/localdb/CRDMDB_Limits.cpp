// Order-entry defaults (10014), user price limits (10016), the per-contract
// order-entry limits derived from them (10015) and transaction costs (10025).
// The price limits live in the CD user database whatever market is current.
#include <cstdlib>
#include <cstring>

#include "localdb/FamilyShared.h"
#include "localdb/FamilyWalk.h"
#include "localdb/LdbHost.h"
#include "localdb/PriceLimitRules.h"
#include "runtime/CUtility.h"
#include "runtime/DateText.h"

using namespace localdb;

namespace {

// Turns the price limits entered per instrument and side into minimum and maximum prices per
// contract, and keeps order-entry defaults, transaction costs and a sequence counter.
// InitOrderPriceLimits creates the O, B and S rows that UpdateOrderPriceLimit later edits while
// recomputing the instrument's contracts in the same transaction. UpdtLDBUserPriceLimits applies
// the stored rows to a single contract with the prices it is given. Both go through
// RecomputeContract, and GetOrdEntInfo reads the result for order entry. Instruments and
// securities come from the common database, so methods that need both databases hold locks in
// both.
constexpr int16_t kCD = LDB_MARKET_CD;
constexpr int32_t kExpiryTimeOfDay = CUtility::kExpiryTimeOfDay;

// Exchange time of a DDMONYYYY date (month name in either case) at midnight,
// by the runtime's calendar; false when the text is no such date.
bool ExpiryTextToExchTime(const char* text, int32_t& out) { return runtime::ExchTimeOfDateText(text, out); }

struct LimitKey {  // key 16008
    char instrument_name[7];
    char side;
};
// The struct is handed to the engine as raw key bytes, so it must be exactly 7 + 1 bytes with no
// padding.
static_assert(sizeof(LimitKey) == 8);

struct InstrumentNameKey {  // key 7 of the common database
    char name[8];
};

// Starts from a zeroed key, so the bytes behind a short name are zero in every key built here and
// equal names give equal keys.
LimitKey MakeLimitKey(const char* instrument, char side) {
    LimitKey k{};
    SetText(k.instrument_name, sizeof k.instrument_name, instrument);
    k.side = side;
    return k;
}

// Takes the five fields that identify a contract. RecomputeContract searches by them, and
// GetOrdEntLim uses them to find expired records again after its walk.
ORD_ENT_LIM_KEY KeyOf(const ldb_ord_ent_lim& r) {
    ORD_ENT_LIM_KEY k{};
    std::memcpy(k.instrument_name, r.instrument_name, 7);
    std::memcpy(k.symbol, r.symbol, 11);
    k.expiry_date = r.expiry_date;
    k.strike_price = r.strike_price;
    std::memcpy(k.option_type, r.option_type, 3);
    return k;
}

// The caller must already hold the read lock on the instrument table; none is taken here. out may
// be null when only the presence matters, and it is written only on a hit.
bool InstrumentExists(CRDMAppDatabase& e, LDB_DB_CONTEXT* common, const char* name, ldb_instrument_info* out) {
    InstrumentNameKey k{};
    SetText(k.name, sizeof k.name, name);
    ldb_instrument_info r{};
    if (e.FindRead(common->dbn, KEY_INSTRUMENT_NAME, &k, &r, common) != 0) return false;
    if (out) *out = r;
    return true;
}

// Reads a contract's stored limits (current record on success), clamps them
// into its range, applies `apply` and rounds; then rewrites or creates it.
template <class Apply>
int16_t RecomputeContract(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_ord_ent_lim rec,
                          const CONTRACT_PRICE_RANGE& range, Apply apply) {
    // The key comes from the caller's record, so its five identifying fields must be filled in
    // beforehand.
    const ORD_ENT_LIM_KEY k = KeyOf(rec);
    ldb_ord_ent_lim stored{};
    const bool existing = e.FindRead(c->dbn, KEY_ORD_ENT_LIM, &k, &stored, c) == 0;
    if (existing) {
        // The stored limits and the check flag are carried over, while base_price stays the one
        // the caller supplied. The setting is thus applied on top of what the contract already
        // had.
        rec.buy_min_price = stored.buy_min_price;
        rec.buy_max_price = stored.buy_max_price;
        rec.sell_min_price = stored.sell_min_price;
        rec.sell_max_price = stored.sell_max_price;
        rec.check_limit = stored.check_limit;
    }
    ClampLimits(rec, range, existing);
    apply(rec);
    // Rounding comes last, so prices that apply has just set are brought to the tick as well.
    RoundLimits(rec, range.tick);
    // RecWrite replaces the record that FindRead above left current. apply must therefore not
    // search this database itself; the ones passed in only change the record in memory.
    return existing ? e.RecWrite(c->dbn, &rec, c) : e.FillNew(REC_USR_ORD_ENT_LIM, c->dbn, &rec, c);
}

// Anything but 'Y' counts as a percentage, including the 'N' that new and reset rows carry.
bool IsPercent(const ldb_user_price_limit& s) { return s.absolute_flag != 'Y'; }

}  // namespace

// ---- Order-entry defaults ------------------------------------------------------

int CRDMDB::GetOrdDefault(ldb_ord_default_info& out, int16_t market) {
    ldb_ord_default_info r{};
    Found f = LockedRead(*this, market, REC_USR_ORD_DEFAULT, Seek::kRecFirst, 0, nullptr, &r);
    if (f == Found::kYes) out = r;
    return Answer(f, kLdbOk, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::AddOrdDefault(const ldb_ord_default_info& record, int16_t market) {
    return WriteLocked(*this, market, REC_USR_ORD_DEFAULT, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_ord_default_info r{};
        // Reads the first record and edits it, so fields not copied below keep their stored values
        // and a second set of defaults is not created. The read also makes the record current for
        // RecWrite.
        const bool existing = e.RecFirstRead(REC_USR_ORD_DEFAULT, c->dbn, &r, c) == 0;
        std::memcpy(r.default_quantity, record.default_quantity, sizeof r.default_quantity);
        std::memcpy(r.remarks, record.remarks, sizeof r.remarks);
        std::memcpy(r.account_number, record.account_number, sizeof r.account_number);
        r.quantity_mode = record.quantity_mode;
        r.market_type = record.market_type;
        r.pro_client = record.pro_client;
        const int16_t s = existing ? e.RecWrite(c->dbn, &r, c) : e.FillNew(REC_USR_ORD_DEFAULT, c->dbn, &r, c);
        return s == 0 ? kLdbOk : kLdbNotFound;
    });
}

// The record is written as it was read: its remarks are the dealer's saved
// default as much as its quantity, and a take-in that blanked them would lose
// them at every upgrade.
int CRDMDB::RestoreOrdDefault(ldb_ord_default_info& record, int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    if (!c) return 1;
    TransactionScope tx(m_Engine, c);
    if (!tx.Begun() || !tx.Lock(REC_USR_ORD_DEFAULT)) return 1;
    // A rejected record is logged and the transaction still ends normally, so the answer tells
    // only how the commit went.
    if (m_Engine.FillNew(REC_USR_ORD_DEFAULT, c->dbn, &record, c) != 0) LogRejectedRecord("order defaults", "");
    return tx.End();
}

// ---- User price limits and the per-contract limits --------------------------------

int CRDMDB::FetchEntryLimit(ldb_user_price_limit& out, const char* instrument, char side) {
    const LimitKey k = MakeLimitKey(instrument, side);
    ldb_user_price_limit r{};
    Found f = LockedRead(*this, kCD, REC_USR_PRICE_LIMIT, Seek::kExact, KEY_PRICE_LIMIT_INST_SIDE, &k, &r);
    if (f == Found::kYes) out = r;
    return Answer(f, kLdbOk, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::InitOrderPriceLimits(ldb_user_price_limit& out) {
    LDB_DB_CONTEXT* cm = GetDbContext(LDB_MARKET_COMMON);
    if (!cm) return 0;
    return WriteLocked(*this, kCD, REC_USR_PRICE_LIMIT, 0, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ReadLockScope inst(e, cm, REC_COM_INSTRUMENT);
        if (!inst.Held()) return 0;  // the transaction scope aborts: nothing changed
        // Keys are collected during the walk and deleted after it, because deleting inside the
        // loop would disturb the position the walk continues from.
        std::vector<LimitKey> doomed;
        WalkHeld<ldb_user_price_limit>(e, c, REC_USR_PRICE_LIMIT, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                       [&](const ldb_user_price_limit& r) {
                                           const std::string name = FieldText(r.instrument_name, 7);
                                           if (!InstrumentExists(e, cm, name.c_str(), nullptr))
                                               doomed.push_back(MakeLimitKey(name.c_str(), r.side));
                                           return true;
                                       });
        for (const LimitKey& k : doomed) {
            ldb_user_price_limit r{};
            if (e.FindRead(c->dbn, KEY_PRICE_LIMIT_INST_SIDE, &k, &r, c) == 0) e.Delete(c->dbn, c);
        }
        WalkHeld<ldb_instrument_info>(e, cm, REC_COM_INSTRUMENT, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                      [&](const ldb_instrument_info& i) {
                                          // Instruments with an id of 200 or less get no limit
                                          // rows.
                                          if (i.instrument_id <= 200) return true;
                                          for (char side : {'O', 'B', 'S'}) {
                                              const std::string name = FieldText(i.instrument_name, 8);
                                              const LimitKey k = MakeLimitKey(name.c_str(), side);
                                              ldb_user_price_limit r{};
                                              // An existing row is left as it is, so running this
                                              // again adds only the missing sides and keeps what
                                              // the user has set.
                                              if (e.FindRead(c->dbn, KEY_PRICE_LIMIT_INST_SIDE, &k, &r, c) == 0)
                                                  continue;
                                              r = ldb_user_price_limit{};
                                              std::memcpy(r.instrument_name, k.instrument_name, 7);
                                              r.side = side;
                                              // A new row is a percentage with minimum and maximum
                                              // 0. UpdateOrderPriceLimit refuses 0 as an entered
                                              // value, so 0 can stand for no limit set.
                                              r.absolute_flag = 'N';
                                              r.last_set = 'N';
                                              e.FillNew(REC_USR_PRICE_LIMIT, c->dbn, &r, c);
                                          }
                                          return true;
                                      });
        int result = 0;
        WalkHeld<ldb_user_price_limit>(e, c, REC_USR_PRICE_LIMIT, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                       [&](const ldb_user_price_limit& r) {
                                           // The walk stops at the first row marked as set last.
                                           // The answer is then 1 with the row in out; if no row
                                           // is marked it is 0 and out stays unchanged.
                                           if (r.last_set != 'Y') return true;
                                           out = r;
                                           result = 1;
                                           return false;
                                       });
        return result;
    });
}

// Answers 0 when the setting is committed, 1 when there is no price to work with or a limit is
// zero, 2 for a percentage of 100 or more, 3 for a limit outside the contracts' price range, and 4
// when a context, lock, write or commit fails.
int CRDMDB::UpdateOrderPriceLimit(const ldb_user_price_limit& entered) {
    LDB_DB_CONTEXT* c = GetDbContext(kCD);
    LDB_DB_CONTEXT* cm = GetDbContext(LDB_MARKET_COMMON);
    if (!c || !cm) return 4;
    TransactionScope tx(m_Engine, c);
    // Both tables are locked in one transaction, so the contract limits and the setting they come
    // from change together or not at all.
    if (!tx.Begun() || !tx.Lock(REC_USR_PRICE_LIMIT) || !tx.Lock(REC_USR_ORD_ENT_LIM)) return 4;
    ReadLockScope inst(m_Engine, cm, REC_COM_INSTRUMENT);
    if (!inst.Held()) return 4;
    ReadLockScope sec(m_Engine, cm, REC_COM_SECURITY);
    if (!sec.Held()) return 4;

    const std::string instrument = FieldText(entered.instrument_name, 7);
    bool anyContract = false;
    int32_t smallestLow = 0, largestHigh = 0, lastLower = 0, lastUpper = 0;
    bool writeFailed = false;
    WalkHeld<ldb_security_info>(m_Engine, cm, REC_COM_SECURITY, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                [&](const ldb_security_info& s) {
                                    if (FieldText(s.instrument_name, 7) != instrument) return true;
                                    CONTRACT_PRICE_RANGE range;
                                    // A contract without prices is skipped altogether: it gets no
                                    // limit record and does not widen the range tested below.
                                    if (!Host().ContractPrices(s, range)) return true;
                                    // The first priced contract seeds both ends, as the starting
                                    // zeros would otherwise win as the lowest price. Contracts
                                    // ranging over 90 to 110 and 95 to 120 give 90 and 120, so
                                    // entered prices of 92 and 118 pass, while 85 is answered with
                                    // 3.
                                    if (!anyContract || range.low < smallestLow) smallestLow = range.low;
                                    if (!anyContract || range.high > largestHigh) largestHigh = range.high;
                                    anyContract = true;
                                    PercentPrices(entered, range.base, lastLower, lastUpper);
                                    ldb_ord_ent_lim rec{};
                                    std::memcpy(rec.instrument_name, s.instrument_name, 7);
                                    std::memcpy(rec.symbol, s.symbol, 11);
                                    rec.expiry_date = s.expiry_date;
                                    rec.strike_price = s.strike_price;
                                    std::memcpy(rec.option_type, s.option_type, 3);
                                    rec.base_price = range.base;
                                    if (RecomputeContract(m_Engine, c, rec, range, [&](ldb_ord_ent_lim& l) {
                                            ApplyLimit(l, entered, range);
                                            // Overrides the stored flag that RecomputeContract
                                            // carried over, so the new setting decides whether the
                                            // contract is checked.
                                            l.check_limit = entered.check_limit;
                                        }) != 0)
                                        writeFailed = true;
                                    return true;
                                });

    // The check: a failure aborts the transaction, so no contract limit changes.
    const int64_t hundred = 100 * kPercentScale;
    int check = 0;
    if (!anyContract) {
        check = 1;  // nothing to compute the limit against
    } else if (entered.minimum == 0 || entered.maximum == 0) {
        check = 1;
    } else if (IsPercent(entered) && (entered.minimum >= hundred || entered.maximum >= hundred)) {
        check = 2;  // before the computed prices, which a 100 % limit takes to zero
    } else if (IsPercent(entered) && (lastLower == 0 || lastUpper == 0)) {
        check = 1;
    } else {
        // A percentage is compared through the prices computed from it, an absolute entry
        // directly, so that both sides of the range test are prices.
        const int32_t lo = IsPercent(entered) ? lastLower : entered.minimum;
        const int32_t hi = IsPercent(entered) ? lastUpper : entered.maximum;
        if (lo < smallestLow || lo > largestHigh || hi < smallestLow || hi > largestHigh) check = 3;
    }
    if (check != 0) return check;  // the scope aborts
    if (writeFailed) return 4;

    // Record the setting: it becomes the one set last, and one-sided settings
    // take the both-sides values over to the other side.
    std::vector<ldb_user_price_limit> all;
    // The rows are copied out before any is changed, because the searches and writes below would
    // move the position of the walk.
    WalkHeld<ldb_user_price_limit>(m_Engine, c, REC_USR_PRICE_LIMIT, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
                                   [&](const ldb_user_price_limit& r) {
                                       all.push_back(r);
                                       return true;
                                   });
    // Finds the row of one side, lets edit change it and writes it back. It answers false when the
    // row does not exist and never creates one; the rows come from InitOrderPriceLimits.
    auto rewrite = [&](char side, auto edit) {
        const LimitKey k = MakeLimitKey(instrument.c_str(), side);
        ldb_user_price_limit r{};
        if (m_Engine.FindRead(c->dbn, KEY_PRICE_LIMIT_INST_SIDE, &k, &r, c) != 0) return false;
        edit(r);
        m_Engine.RecWrite(c->dbn, &r, c);
        return true;
    };
    for (const ldb_user_price_limit& r : all) {
        const LimitKey k = MakeLimitKey(FieldText(r.instrument_name, 7).c_str(), r.side);
        ldb_user_price_limit cur{};
        // Clears the mark on the rows of every instrument, since only one setting in the whole
        // table may be the last. Rows already at 'N' are not written again.
        if (m_Engine.FindRead(c->dbn, KEY_PRICE_LIMIT_INST_SIDE, &k, &cur, c) == 0 && cur.last_set != 'N') {
            cur.last_set = 'N';
            m_Engine.RecWrite(c->dbn, &cur, c);
        }
    }
    // Has to follow the loop above, which would otherwise take the new mark away again.
    const bool stored = rewrite(entered.side, [&](ldb_user_price_limit& r) {
        r.absolute_flag = entered.absolute_flag;
        r.minimum = entered.minimum;
        r.maximum = entered.maximum;
        r.check_limit = entered.check_limit;
        r.last_set = 'Y';
    });
    if (stored) {
        // The check flag belongs to the instrument as a whole and is kept equal on its three rows.
        // UpdtLDBUserPriceLimits relies on that when it reads the flag from the S row alone.
        for (char side : {'O', 'B', 'S'})
            rewrite(side, [&](ldb_user_price_limit& r) { r.check_limit = entered.check_limit; });
        auto reset = [](ldb_user_price_limit& r) {
            r.absolute_flag = 'N';
            r.minimum = 0;
            r.maximum = 0;
        };
        // A both-sides setting replaces the one-sided ones, so B and S go back to zero limits.
        // reset leaves the check flag and the last-set mark alone.
        if (entered.side == 'O') {
            rewrite('B', reset);
            rewrite('S', reset);
        } else if (entered.side == 'B' || entered.side == 'S') {
            ldb_user_price_limit both{};
            const LimitKey ko = MakeLimitKey(instrument.c_str(), 'O');
            // Splits a both-sides setting when one side is changed. With O at 5 and 5, entering 3
            // and 4 for B leaves B at 3 and 4, gives S the 5 and 5, and resets O. If O has a zero
            // limit there is nothing to hand over and the other side stays as it is.
            if (m_Engine.FindRead(c->dbn, KEY_PRICE_LIMIT_INST_SIDE, &ko, &both, c) == 0 && both.minimum != 0 &&
                both.maximum != 0) {
                rewrite(entered.side == 'B' ? 'S' : 'B', [&](ldb_user_price_limit& r) {
                    r.absolute_flag = both.absolute_flag;
                    r.minimum = both.minimum;
                    r.maximum = both.maximum;
                });
                // Must come after the copy to the other side. After it, O and the one-sided rows
                // no longer hold limits at the same time.
                rewrite('O', reset);
            }
        }
    }
    return tx.End() == 0 ? 0 : 4;  // not committed: "Price Limit Not Set"
}

int CRDMDB::UpdtLDBUserPriceLimits(const CONTRACT_LIMIT_SOURCE& src) {
    LDB_DB_CONTEXT* c = GetDbContext(kCD);
    if (!c) return 1;
    TransactionScope tx(m_Engine, c);
    // The settings are only read here, so that table is locked for reading, while the contract
    // limits are locked for writing.
    if (!tx.Begun() || !tx.Lock(REC_USR_ORD_ENT_LIM) || !tx.Lock(REC_USR_PRICE_LIMIT, "r")) return 1;

    ldb_ord_ent_lim rec{};
    SetText(rec.instrument_name, 7, TrimmedField(src.instrument_name, sizeof src.instrument_name).c_str());
    SetText(rec.symbol, 11, TrimmedField(src.symbol, sizeof src.symbol).c_str());
    rec.expiry_date = src.expiry_date;
    rec.strike_price = src.strike_price;
    SetText(rec.option_type, 3, TrimmedField(src.option_type, sizeof src.option_type).c_str());
    rec.base_price = src.prices.base;

    // Only instruments that already have limit records are maintained.
    ORD_ENT_LIM_KEY first{};
    // Only the name is filled in, so the search lands on the first record at or after it. The name
    // must then be compared, because the record found may belong to the next instrument.
    std::memcpy(first.instrument_name, rec.instrument_name, 7);
    ldb_ord_ent_lim probe{};
    if (m_Engine.FindGERead(c->dbn, KEY_ORD_ENT_LIM, &first, &probe, c) != 0 ||
        !SameField(probe.instrument_name, rec.instrument_name, 7))
        return tx.End();

    ldb_user_price_limit settings[3]{};
    bool present[3]{};
    const char sides[3] = {'O', 'B', 'S'};
    for (int i = 0; i < 3; ++i) {
        const LimitKey k = MakeLimitKey(FieldText(rec.instrument_name, 7).c_str(), sides[i]);
        // A missing row is remembered and not treated as an error; its setting is just not applied
        // below.
        present[i] = m_Engine.FindRead(c->dbn, KEY_PRICE_LIMIT_INST_SIDE, &k, &settings[i], c) == 0;
    }
    RecomputeContract(m_Engine, c, rec, src.prices, [&](ldb_ord_ent_lim& l) {
        // The both-sides row is applied first and B and S after it, so a one-sided setting works
        // on top of the common one.
        for (int i = 0; i < 3; ++i)
            if (present[i]) ApplyLimit(l, settings[i], src.prices);
        l.check_limit = present[2] && settings[2].check_limit == 1 ? 1 : 0;
    });
    return tx.End();
}

int CRDMDB::GetOrdEntLim(const char* instrument, const char* symbol, const char* expiryText, const char* strikeText,
                         const char* optionType, std::vector<ldb_ord_ent_lim>& out) {
    // The bound carries the expiry time of day because stored expiry dates do. The test below is
    // strict, so a record whose expiry equals the bound is kept.
    const int32_t today = Host().TodayExchTime() + kExpiryTimeOfDay;
    const std::string sym = symbol ? symbol : "";
    const std::string opt = optionType ? optionType : "";
    const std::string strike = strikeText ? strikeText : "";
    int32_t expiry = 0;
    // Text that is empty or is not a date switches the expiry filter off instead of matching
    // nothing.
    const bool byExpiry = expiryText && *expiryText && ExpiryTextToExchTime(expiryText, expiry);
    // Moves the date from midnight to the time of day used in the records; without this the
    // equality test would not match. When no date was given the value is not used.
    expiry += kExpiryTimeOfDay;
    // Text without a leading number gives 0 and then selects contracts with strike 0. An empty
    // strike does not filter at all.
    const int32_t strikeValue = int32_t(std::strtol(strike.c_str(), nullptr, 10));
    const bool byOption = !opt.empty() && opt != "ALL";
    const std::string inst = instrument ? instrument : "";
    // This is a read that also clears out old contracts, so it needs a write lock. Expired records
    // of every instrument go, not just those of the one asked for.
    return WriteLocked(*this, kCD, REC_USR_ORD_ENT_LIM, 0, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        std::vector<ORD_ENT_LIM_KEY> expired;
        WalkHeld<ldb_ord_ent_lim>(e, c, REC_USR_ORD_ENT_LIM, Seek::kKeyFirst, KEY_ORD_ENT_LIM, nullptr, Step::kNext,
                                  [&](const ldb_ord_ent_lim& r) {
                                      if (r.expiry_date < today) {
                                          expired.push_back(KeyOf(r));
                                          return true;
                                      }
                                      // The instrument is the one filter that is not optional: an
                                      // empty name matches only records whose name is empty.
                                      if (FieldText(r.instrument_name, 7) != inst) return true;
                                      if (!sym.empty() && FieldText(r.symbol, 11) != sym) return true;
                                      if (byExpiry && r.expiry_date != expiry) return true;
                                      if (!strike.empty() && r.strike_price != strikeValue) return true;
                                      if (byOption && FieldText(r.option_type, 3) != opt) return true;
                                      out.push_back(r);
                                      return true;
                                  });
        for (const ORD_ENT_LIM_KEY& k : expired) {
            ldb_ord_ent_lim r{};
            // Searches again by key, because Delete works on the current record and the walk has
            // moved on since the key was noted.
            if (e.FindRead(c->dbn, KEY_ORD_ENT_LIM, &k, &r, c) == 0) e.Delete(c->dbn, c);
        }
        return 1;
    });
}

int CRDMDB::GetOrdEntInfo(const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market) {
    ldb_ord_ent_lim r{};
    Found f = LockedRead(*this, market, REC_USR_ORD_ENT_LIM, Seek::kExact, KEY_ORD_ENT_LIM, &key, &r);
    if (f == Found::kYes) out = r;
    // A refused lock is its own answer: the order object then refuses the
    // order, where an absent record lets the price pass.
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

// Fills only the four prices and the flag, so the caller's other fields survive. Unlike
// GetOrdEntInfo it does not tell a refused lock from a missing record.
int CRDMDB::GetOrdEntLimValues(const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market) {
    ldb_ord_ent_lim r{};
    Found f = LockedRead(*this, market, REC_USR_ORD_ENT_LIM, Seek::kExact, KEY_ORD_ENT_LIM, &key, &r);
    if (f == Found::kYes) {
        out.buy_min_price = r.buy_min_price;
        out.buy_max_price = r.buy_max_price;
        out.sell_min_price = r.sell_min_price;
        out.sell_max_price = r.sell_max_price;
        out.check_limit = r.check_limit;
    }
    return Answer(f, kLdbOk, kLdbNotFound, kLdbNotFound);
}

// ---- Transaction costs ---------------------------------------------------------------

int CRDMDB::AddTransactionCostToDB(const ldb_transaction_cost_inst& record, int16_t market) {
    ldb_transaction_cost_inst r = record;
    // The name is rewritten through FieldText and SetText so that the stored field and the search
    // key below have the same form.
    SetText(r.instrument_name, sizeof r.instrument_name, FieldText(record.instrument_name, 8).c_str());
    return WriteLocked(*this, market, REC_USR_TRANSACTION_COST, kLdbLockRefused,
                       [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
                           ldb_transaction_cost_inst cur{};
                           const bool existing =
                               e.FindRead(c->dbn, KEY_TRANSACTION_COST_INST, r.instrument_name, &cur, c) == 0;
                           const int16_t s = existing ? e.RecWrite(c->dbn, &r, c)
                                                      : e.FillNew(REC_USR_TRANSACTION_COST, c->dbn, &r, c);
                           return s == 0 ? kLdbOk : kLdbNotFound;
                       });
}

// Updates or adds the given records in a single transaction. Instruments that are not in the list
// keep the costs they have.
int CRDMDB::ReplaceTransactionCosts(const std::vector<ldb_transaction_cost_inst>& records, int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    if (!c) return kLdbLockRefused;
    TransactionScope tx(m_Engine, c);
    if (!tx.Begun() || !tx.Lock(REC_USR_TRANSACTION_COST)) return kLdbLockRefused;
    for (const ldb_transaction_cost_inst& record : records) {
        ldb_transaction_cost_inst r = record;
        SetText(r.instrument_name, sizeof r.instrument_name, FieldText(record.instrument_name, 8).c_str());
        ldb_transaction_cost_inst cur{};
        const bool existing = m_Engine.FindRead(c->dbn, KEY_TRANSACTION_COST_INST, r.instrument_name, &cur, c) == 0;
        const int16_t s = existing ? m_Engine.RecWrite(c->dbn, &r, c)
                                   : m_Engine.FillNew(REC_USR_TRANSACTION_COST, c->dbn, &r, c);
        if (s != 0) return kLdbNotFound;  // the scope aborts: every old record stays
    }
    return tx.End() == 0 ? kLdbOk : kLdbNotFound;
}

// The instrument name in record is the search key, and the whole record is replaced on a hit. On a
// miss or a refused lock it stays as the caller passed it.
int CRDMDB::ReadTransactionCostFromDB(ldb_transaction_cost_inst& record, int16_t market) {
    char k[8] = {};
    SetText(k, sizeof k, FieldText(record.instrument_name, 8).c_str());
    ldb_transaction_cost_inst r{};
    Found f = LockedRead(*this, market, REC_USR_TRANSACTION_COST, Seek::kExact, KEY_TRANSACTION_COST_INST, k, &r);
    if (f == Found::kYes) record = r;
    return Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
}

// Returns the first cost record in storage order whose instrument is in the class: ids 201 to 1000
// for class 0, above 1000 for class 1. Id 1000 is thus still class 0. Cost records without a known
// instrument are passed over.
int CRDMDB::ReadTransactionCostFromDBFirstRecord(ldb_transaction_cost_inst& out, int16_t market, int klass) {
    if (klass != 0 && klass != 1) return kLdbNotFound;
    LDB_DB_CONTEXT* cm = GetDbContext(LDB_MARKET_COMMON);
    if (!cm) return kLdbLockRefused;
    ReadLockScope inst(m_Engine, cm, REC_COM_INSTRUMENT);
    if (!inst.Held()) return kLdbLockRefused;
    bool found = false;
    Found f = WalkLocked<ldb_transaction_cost_inst>(
        *this, market, REC_USR_TRANSACTION_COST, Seek::kRecFirst, 0, nullptr, Step::kRecNext,
        [&](const ldb_transaction_cost_inst& r) {
            ldb_instrument_info i{};
            if (!InstrumentExists(m_Engine, cm, FieldText(r.instrument_name, 8).c_str(), &i)) return true;
            const bool inClass = klass == 0 ? (i.instrument_id >= 201 && i.instrument_id <= 1000)
                                            : i.instrument_id > 1000;
            if (!inClass) return true;
            out = r;
            found = true;
            return false;
        });
    if (f == Found::kLockRefused) return kLdbLockRefused;
    return found ? kLdbOk : kLdbNotFound;
}

int CRDMDB::UpdateTransactionCostTableForNewInstruments(int16_t market) {
    // Instruments are copied out first, so the walk over them is finished before the calls below
    // take their own locks.
    std::vector<ldb_instrument_info> instruments;
    WalkLocked<ldb_instrument_info>(*this, LDB_MARKET_COMMON, REC_COM_INSTRUMENT, Seek::kRecFirst, 0, nullptr,
                                    Step::kRecNext, [&](const ldb_instrument_info& i) {
                                        instruments.push_back(i);
                                        return true;
                                    });
    for (const ldb_instrument_info& i : instruments) {
        const int klass = i.instrument_id >= 201 && i.instrument_id <= 1000 ? 0 : (i.instrument_id > 1000 ? 1 : -1);
        if (klass < 0) continue;
        ldb_transaction_cost_inst r{};
        SetText(r.instrument_name, sizeof r.instrument_name, FieldText(i.instrument_name, 8).c_str());
        // Only a clear not found goes on. A found record is kept, and a refused lock skips the
        // instrument too, so costs that could not be read are not overwritten.
        if (ReadTransactionCostFromDB(r, market) != kLdbNotFound) continue;
        ldb_transaction_cost_inst model{};
        // The first cost record of the same class serves as the pattern: only its name is changed,
        // and its rates carry over. If the class has no record yet, the instrument is left without
        // one.
        if (ReadTransactionCostFromDBFirstRecord(model, market, klass) != kLdbOk) continue;
        SetText(model.instrument_name, sizeof model.instrument_name, FieldText(i.instrument_name, 8).c_str());
        AddTransactionCostToDB(model, market);
    }
    return kLdbOk;
}

int CRDMDB::RestoreTransactionCost(const std::vector<ldb_transaction_cost_inst>& records, int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    if (!c) return 1;
    TransactionScope tx(m_Engine, c);
    // An empty list answers 1, the same as a transaction or lock that could not be had.
    if (!tx.Begun() || records.empty() || !tx.Lock(REC_USR_TRANSACTION_COST)) return 1;
    for (const ldb_transaction_cost_inst& r : records)
        if (m_Engine.FillNew(REC_USR_TRANSACTION_COST, c->dbn, &r, c) != 0)
            LogRejectedRecord("transaction cost", FieldText(r.instrument_name, sizeof r.instrument_name));
    return tx.End();
}

int CRDMDB::RestoreUniqueSeqNo(const int32_t* value, int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    // The null test on value comes before the transaction, so a missing value leaves the stored
    // counter as it was.
    if (!c || !value) return 1;
    TransactionScope tx(m_Engine, c);
    if (!tx.Begun() || !tx.Lock(REC_USR_UNIQUE_SEQ)) return 1;
    // The counter is the first record: rewrite it when one is there, so the
    // restored value is the one read back.
    ldb_unique_seq_info r{};
    const bool existing = m_Engine.RecFirstRead(REC_USR_UNIQUE_SEQ, c->dbn, &r, c) == 0;
    r.value = *value;
    if (existing) m_Engine.RecWrite(c->dbn, &r, c);
    else m_Engine.FillNew(REC_USR_UNIQUE_SEQ, c->dbn, &r, c);
    return tx.End();
}
