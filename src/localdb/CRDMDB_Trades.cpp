// Trade queries over the fill rows of the order record: the previous-trades
// navigation and pager, fill totals, the fill lists of the portfolio monitor
// and net position, order selections, multi-leg fills and the activity log.
#include <cstring>
#include <strings.h>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/FamilyWalk.h"
#include "localdb/LdbHost.h"
#include "localdb/TradeWalks.h"

using namespace localdb;

namespace {

// Reads over one record type, each on an index whose order suits its question. The single-step
// reads pass a lambda to StepRead and depend on the engine's current position, so a Next or Prev
// needs a keyed read on the same index before it. A list query typically opens a ReadLockScope,
// seeks, steps with NextRead and filters the rows in memory with helpers such as IsListedFill and
// Matches. Rows are appended to the caller's containers, which are not cleared first. Return codes
// differ from method to method.
constexpr int32_t kRec = REC_USR_ORDER;

// Statuses the fill lists show. An approved give-up is left out here, while IsSelectedFill lets it
// through, so the two tests cannot stand in for each other.
bool IsListedFill(int16_t status) {
    return status == orderstatus::kTraded || status == orderstatus::kFillModified ||
           status == orderstatus::kGiveUpRejected;
}

// A given-up fill awaiting or refused approval shows its broker in place of
// its participant.
ldb_order_info ShownWithBroker(const ldb_order_info& row) {
    ldb_order_info r = row;
    if (r.giveup_state == 'P' || r.giveup_state == 'R') {
        // Cleared first because the copy is only as long as broker_id; otherwise the tail of the
        // old participant could show behind it. participant_code must stay at least as wide as
        // broker_id.
        std::memset(r.participant_code, 0, sizeof r.participant_code);
        std::memcpy(r.participant_code, r.broker_id, sizeof r.broker_id);
    }
    return r;
}

}  // namespace

int CRDMDB::GetTradeGT(const ORDER_PREV_TRADES_KEY* key, ldb_order_info* out, int16_t market) {
    return StepRead<ldb_order_info>(*this, market, kRec, out, false,
                                    [key](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_order_info* r) {
                                        return e.FindGTRead(c->dbn, KEY_ORD_PREV_TRADES, key, r, c);
                                    });
}

int CRDMDB::GetTradeLT(const ORDER_PREV_TRADES_KEY* key, ldb_order_info* out, int16_t market) {
    return StepRead<ldb_order_info>(*this, market, kRec, out, false,
                                    [key](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_order_info* r) {
                                        return e.FindLTRead(c->dbn, KEY_ORD_PREV_TRADES, key, r, c);
                                    });
}

// Takes no key: the step starts from the position last reached on the previous-trades index in
// this market's context, so GetTradeGT or GetTradeLT has to come first.
int CRDMDB::GetTradeNext(ldb_order_info* out, int16_t market) {
    return StepRead<ldb_order_info>(*this, market, kRec, out, false,
                                    [](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_order_info* r) {
                                        return e.NextRead(c->dbn, KEY_ORD_PREV_TRADES, r, c);
                                    });
}

int CRDMDB::GetTradePrev(ldb_order_info* out, int16_t market) {
    return StepRead<ldb_order_info>(*this, market, kRec, out, false,
                                    [](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_order_info* r) {
                                        return e.PrevRead(c->dbn, KEY_ORD_PREV_TRADES, r, c);
                                    });
}

int CRDMDB::ReadOrderTrade(ldb_order_info* out, int16_t market) {
    return StepRead<ldb_order_info>(
        *this, market, kRec, out, true,
        [](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_order_info* r) { return e.RecRead(c->dbn, r, c); });
}

int CRDMDB::GetDisplayRecordsFromDB(int direction, ldb_order_info* buffer, IPrevTradesWindow* window,
                                    int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    // The lambda dereferences StartKey() at once, so the window must have a real key ready
    // whenever the pager asks. The bool it is handed is ignored.
    PrevTradesPager(m_Engine, c, KEY_ORD_PREV_TRADES, direction, buffer, window,
                    [window](bool) { return *window->StartKey(); });
    return lock.Free();
}

int CRDMDB::GetTotalRecordsFromDB(const ORDER_INDEX_G_KEY* key, ldb_order_info* buffer, IFillTotals* totals,
                                  int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    AddFillTotals(m_Engine, c, KEY_ORD_INDEX_G, key, buffer, totals);
    return lock.Free();
}

int CRDMDB::GetDisplayRecordsForPrvTrdVList(std::vector<ldb_order_info>& out) {
    std::string member = Host().GetMemberId();
    member = TrimmedField(member.substr(0, 5).c_str(), 5);
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    // The seek is exact on the row kind and the loop ends at the first row of another kind, since
    // the index keeps a kind together. This literal and rowkind::kFill must name the same kind, or
    // the loop would stop before its first row.
    const int16_t fills = 2;
    ldb_order_info row{};
    for (int16_t r = m_Engine.FindRead(c->dbn, KEY_ORD_ROW_KIND, &fills, &row, c);
         r == 0 && row.row_kind == rowkind::kFill; r = m_Engine.NextRead(c->dbn, KEY_ORD_ROW_KIND, &row, c)) {
        if (row.status != orderstatus::kFillCancelled && TrimmedField(row.broker_id, sizeof row.broker_id) == member)
            out.push_back(row);
    }
    return lock.Free();
}

int CRDMDB::ReadTrdIdxFillNo(int16_t market, int32_t fillNumber, ldb_order_info* out1, ldb_order_info* out2,
                             int16_t* flag) {
    return ReadFillPair(*this, market, kRec, KEY_ORD_FILL, fillNumber, out1, out2, flag);
}

int CRDMDB::GetAllTradesData(std::vector<ldb_order_info>& out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    ldb_order_info row{};
    for (int16_t r = m_Engine.RecFirstRead(kRec, c->dbn, &row, c); r == 0; r = m_Engine.RecNextRead(c->dbn, &row, c))
        if (row.row_kind == rowkind::kFill && IsListedFill(row.status)) out.push_back(ShownWithBroker(row));
    return lock.Free();
}

int CRDMDB::GetTradesData(TRADES_DATA_BLOCK* block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    // The key starts zeroed and the account is copied one byte short of its size, so the last byte
    // stays a terminator. An empty account sorts ahead of the others, so the walk then begins at
    // the first account of that kind and pro_client.
    ORDER_KIND_PRO_ACC_KEY start{};
    start.row_kind = block->row_kind;
    start.pro_client = block->pro_client;
    std::memcpy(start.account_number, block->account_number, sizeof start.account_number - 1);
    const bool anyAccount = block->account_number[0] == '\0';
    ldb_order_info row{};
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_ORD_KIND_PRO_ACC, &start, &row, c); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_ORD_KIND_PRO_ACC, &row, c)) {
        // The index orders by kind, pro_client and account, so the first row that differs ends the
        // range. With account "A1" the walk stops at "A2"; with an empty account it runs through
        // both until the kind or pro_client changes.
        if (row.row_kind != block->row_kind || row.pro_client != block->pro_client) break;
        if (!anyAccount && !SameField(row.account_number, start.account_number, sizeof row.account_number)) break;
        if (row.row_kind == rowkind::kFill && IsListedFill(row.status)) block->out->push_back(ShownWithBroker(row));
    }
    return lock.Free();
}

int CRDMDB::GetAllLatestTrdes(const ORDER_KIND_STATUS_FILL_KEY* key, std::vector<ldb_order_info>& out,
                              int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    // The vector may already hold rows, so success is judged by growth: 3 rows before and 3 after
    // gives kLdbNotFound. A refused lock gives the same answer.
    const size_t before = out.size();
    ldb_order_info row{};
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_ORD_KIND_STATUS_FILL, key, &row, c); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_ORD_KIND_STATUS_FILL, &row, c)) {
        // A row that fails is skipped and does not end the walk, because wanted statuses lie on
        // both sides of the excluded band, whose two ends are excluded too. The walk goes on to
        // the end of the index.
        if (row.row_kind == rowkind::kFill &&
            (row.status < orderstatus::kFillCancelled || row.status > orderstatus::kFillCancelRejected))
            out.push_back(row);
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetContractTrades(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    ldb_order_info row{};
    // The exact hit is listed whatever its status; the rows after it must pass IsListedFill. With
    // no hit the vector is unchanged and the answer is still that of Free().
    if (m_Engine.FindRead(c->dbn, KEY_ORD_INDEX_G, key, &row, c) == 0) {
        out.push_back(row);
        const bool fillsOfMarket = key->market_type == 1 && key->row_kind == rowkind::kFill;
        while (fillsOfMarket && m_Engine.NextRead(c->dbn, KEY_ORD_INDEX_G, &row, c) == 0) {
            if (!SameField(row.instrument_name, key->instrument_name, sizeof row.instrument_name) ||
                !SameField(row.symbol, key->symbol, sizeof row.symbol) ||
                !SameField(row.series, key->series, sizeof row.series) ||
                !SameField(row.option_type, key->option_type, sizeof row.option_type) ||
                row.expiry_date != key->expiry_date || row.strike_price != key->strike_price)
                break;
            if (IsListedFill(row.status)) out.push_back(row);
        }
    }
    return lock.Free();
}

int CRDMDB::FillAccountFromGiveUp(std::vector<ldb_order_info>& rows) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    for (ldb_order_info& element : rows) {
        // One exact lookup per element, by row kind, status and fill number. An element with no
        // such row keeps its own account and pro_client, and the loop goes on.
        const ORDER_KIND_STATUS_FILL_KEY approved{2, 17, element.fill_number};
        ldb_order_info row{};
        if (m_Engine.FindRead(c->dbn, KEY_ORD_KIND_STATUS_FILL, &approved, &row, c) != 0) continue;
        std::memcpy(element.account_number, row.account_number, sizeof element.account_number);
        element.pro_client = row.pro_client;
    }
    return lock.Free();
}

namespace {

constexpr int kEndOfContract = 8;

// Shared walk of GetMultipleOrdInfo and GetNetPosDetails. The key only fixes the start: the
// contract is not tested afterwards, so rows are listed up to the end of the index. The answer is
// 8 when the seek finds no row, and kLdbNotFound once rows were listed and NextRead gives no more.
int RowsFrom(CRDMDB& db, const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out, int16_t market,
             bool strictlyAbove) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ReadLockScope lock(e, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_order_info row{};
    const int16_t r = strictlyAbove ? e.FindGTRead(c->dbn, KEY_ORD_INDEX_G, key, &row, c)
                                    : e.FindRead(c->dbn, KEY_ORD_INDEX_G, key, &row, c);
    if (r != 0) return kEndOfContract;
    do out.push_back(row);
    while (e.NextRead(c->dbn, KEY_ORD_INDEX_G, &row, c) == 0);
    return kLdbNotFound;
}

}  // namespace

int CRDMDB::GetMultipleOrdInfo(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out, int16_t market) {
    return RowsFrom(*this, key, out, market, false);
}

// Starts past the key, so a row equal to it is left out and the key itself need not exist.
int CRDMDB::GetNetPosDetails(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out, int16_t market) {
    return RowsFrom(*this, key, out, market, true);
}

// Has no seek of its own: it goes on along KEY_ORD_INDEX_G from where an earlier read in this
// market's context stood. Other reads must not move that position between the two calls.
int CRDMDB::GetMultipleOrderTradeStatus(std::vector<ldb_order_info>& out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbOk;
    ldb_order_info row{};
    while (m_Engine.NextRead(c->dbn, KEY_ORD_INDEX_G, &row, c) == 0) out.push_back(row);
    return kEndOfContract;
}

namespace {

bool IsSelectedFill(int16_t status) {
    return status == orderstatus::kTraded || status == orderstatus::kFillModified ||
           status == orderstatus::kGiveUpApproved || status == orderstatus::kGiveUpRejected;
}

bool Matches(const char* wanted, const char* row, size_t width) {
    return wanted[0] == '\0' || SameField(wanted, row, width);
}

}  // namespace

int CRDMDB::GetOrderNoFormAccCPCode(const ACC_CP_BLOCK* block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    ORDER_KIND_ACC_PART_KEY start{};
    start.row_kind = block->row_kind;
    std::memcpy(start.account_number, block->account_number, sizeof start.account_number);
    std::memcpy(start.participant_code, block->participant_code, sizeof start.participant_code);
    start.account_number[sizeof start.account_number - 1] = '\0';
    start.participant_code[sizeof start.participant_code - 1] = '\0';
    ldb_order_info row{};
    // A row that fails the filter does not end the walk: with an empty account, which matches
    // every row, one participant's rows are scattered among the accounts. Several fills of one
    // order set the same map key, so its number appears once.
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_ORD_KIND_ACC_PART, &start, &row, c); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_ORD_KIND_ACC_PART, &row, c)) {
        if (Matches(start.account_number, row.account_number, sizeof row.account_number) &&
            Matches(start.participant_code, row.participant_code, sizeof row.participant_code) &&
            IsSelectedFill(row.status))
            (*block->map)[row.order_number] = 1.0;
    }
    return kLdbOk;
}

int CRDMDB::GetOrderNoFormAccCPCode(const CONTRACT_ACC_CP_BLOCK* block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    const ORDER_STOP_LOSS_KEY& k = block->key;
    char account[11] = {}, participant[13] = {};
    SetText(account, block->account_number.c_str());
    SetText(participant, block->participant_code.c_str());
    ldb_order_info row{};
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_ORD_STOP_LOSS, &k, &row, c); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_ORD_STOP_LOSS, &row, c)) {
        // A row can hold -1 for the strike and XX for the option type where the key has 0 and an
        // empty text. Such a row matches that key, but a row with strike 500 does not match a key
        // strike of 0.
        const bool strikeOk = row.strike_price == k.strike_price || (row.strike_price == -1 && k.strike_price == 0);
        const bool optionOk = strncasecmp(row.option_type, k.option_type, sizeof row.option_type) == 0 ||
                              (SameField(row.option_type, "XX", 3) && k.option_type[0] == '\0');
        if (SameField(row.instrument_name, k.instrument_name, sizeof row.instrument_name) &&
            strncasecmp(row.symbol, k.symbol, sizeof row.symbol) == 0 && row.expiry_date == k.expiry_date && strikeOk &&
            optionOk && Matches(account, row.account_number, sizeof account) &&
            Matches(participant, row.participant_code, sizeof participant) && row.row_kind == rowkind::kFill &&
            IsSelectedFill(row.status))
            (*block->map)[row.order_number] = 1.0;
    }
    return kLdbOk;
}

int CRDMDB::GetSpdTradeData(std::vector<LEG_TRD>& out, const void* multiLegOrder, ORDER_INDEX_B_KEY key,
                            IMultiLegStatusWindow* window, int16_t market) {
    int32_t strike = 0;
    // The order arrives as untyped bytes, so the strike is copied from byte 48, which needs no
    // alignment. The buffer must hold at least 52 bytes.
    std::memcpy(&strike, static_cast<const uint8_t*>(multiLegOrder) + 48, sizeof strike);
    const int contractOnly = strike == -1 ? 1 : 0;
    double all[3] = {}, confirmed[3] = {};
    bool listed = false;
    {
        // The enclosing block ends the lock's scope before the Finish calls below hand the totals
        // to the window.
        LDB_DB_CONTEXT* c = EngineContext(*this, market);
        ReadLockScope lock(m_Engine, c, kRec);
        if (!lock.Held()) return kLdbNotFound;
        ldb_order_info row{};
        int16_t r = m_Engine.FindGERead(c->dbn, KEY_ORD_INDEX_B, &key, &row, c);
        while (r == 0 && row.order_number == key.order_number && row.row_kind == rowkind::kFill) {
            LEG_TRD entry{};
            entry.fill_number = row.fill_number;
            // Leg 1 is asked first, and a row that neither test claims counts as the third leg, so
            // no fill goes uncounted.
            const int leg = window->IsLeg1(&row, contractOnly) ? 0 : (window->IsLeg2(&row, contractOnly) ? 1 : 2);
            all[leg] += row.fill_quantity;
            if (row.status == orderstatus::kTraded) confirmed[leg] += row.fill_quantity;
            else
                window->OnFillHistory(&row, &confirmed[leg]);
            static const char* const kLabels[3] = {"LEG1", "LEG2", "LEG3"};
            SetText(entry.leg, kLabels[leg]);
            entry.fill_quantity = row.fill_quantity;
            entry.fill_price = row.fill_price;
            entry.fill_time = row.fill_time;
            std::memcpy(entry.activity_code, row.activity_code, sizeof row.activity_code);
            // Takes back the quantity added above, so a TC row is listed without changing the
            // leg's total: fills of 50 and 30, the second marked TC, give 50 + 30 - 30 = 50.
            if (SameField(row.activity_code, "TC", 3)) all[leg] -= row.fill_quantity;
            out.push_back(entry);
            listed = true;
            r = m_Engine.NextRead(c->dbn, KEY_ORD_INDEX_B, &row, c);
        }
    }
    window->FinishLeg1(out, multiLegOrder, all[0], confirmed[0]);
    window->FinishLeg2(out, multiLegOrder, all[1], confirmed[1], confirmed[0]);
    window->FinishLeg3(out, multiLegOrder, all[2], confirmed[2]);
    return listed ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetActivityRecord(ORDER_ACTIVITY_KEY key, int forward, int16_t market, IActivityLog* log) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) {
        log->rowCounter = 0;
        return kLdbNotFound;
    }
    int accepted = 0;
    ldb_order_info row{};
    int16_t r = forward ? m_Engine.FindGTRead(c->dbn, KEY_ORD_ACTIVITY, &key, &row, c)
                        : m_Engine.FindLTRead(c->dbn, KEY_ORD_ACTIVITY, &key, &row, c);
    while (r == 0) {
        const ORDER_ACTIVITY_KEY copy = key;
        // The hook steers the walk: 2 ends it, 1 counts the row, another value passes it over. It
        // is given a copy of the start key on each row, not the key of the row read.
        const int hook = log->OnRow(&row, &copy);
        if (hook == 2) break;
        if (hook == 1) {
            ++accepted;
            // The running total follows the scroll: from 8, four accepted rows forward make 12 and
            // four backward make 4. rowCounter holds only this call's count, which stops at four.
            log->runningTotal += forward ? 1 : -1;
            if (accepted >= 4) break;
        }
        r = forward ? m_Engine.NextRead(c->dbn, KEY_ORD_ACTIVITY, &row, c)
                    : m_Engine.PrevRead(c->dbn, KEY_ORD_ACTIVITY, &row, c);
    }
    log->rowCounter = accepted;
    return kLdbOk;
}

int CRDMDB::GetTradesFromFillNo(const ORDER_FILL_KEY* key, std::vector<ldb_order_info>& out, int16_t market) {
    if (market != LDB_MARKET_CM) return market;
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_order_info row{};
    // Starts at the first fill number equal to or above the key and runs to the end of the index,
    // so higher fill numbers are listed as well.
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_ORD_FILL, key, &row, c); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_ORD_FILL, &row, c))
        out.push_back(row);
    return out.size() > before ? kLdbOk : kLdbNotFound;
}
