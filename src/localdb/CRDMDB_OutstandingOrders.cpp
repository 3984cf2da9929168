// Outstanding-order queries: the paging of the outstanding-order windows over
// the outstanding-order keys, their totals and the stepping to the
// neighbouring contract with open orders. The windows' hooks decide which
// rows belong; these walks only position, step, count, copy and total.
#include <cstdio>
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/FamilyWalk.h"
#include "localdb/LdbHost.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"

using namespace localdb;

namespace {

constexpr const char kLockText[] = "Error while locking record in Outstanding Orders";
constexpr const char kCaptionFO[] = "VRAN-FXD";
constexpr const char kCaptionCM[] = "Korvex";
constexpr int kMsgNoOutstanding = 65090, kMsgFirstPage = 65088, kMsgEndOfList = 61235;

// Shows the refusal and hands back the status, so a caller can leave in one statement.
// GetDisplayRecordsForOutOrdVList does not come through here, so a refused lock there shows no
// box.
int LockRefused(const char* caption) {
    MessageBox(Host().MainWindow(), kLockText, caption, MB_OK | MB_ICONERROR);
    return kLdbLockRefused;
}

// Directions 4 and 5 read towards the start of the key, 1 to 3 towards its end. This holds for the
// pager and SingleStep. The walks to a neighbouring contract follow another rule, where 2 is the
// backward direction, so this test must not be used there.
bool Backward(int direction) { return direction == 4 || direction == 5; }

// The key a walk uses and its start value: the stop-loss book walks key
// 8069 (or 22067 for auction records), the other books the criteria key.
struct WalkKey {
    int32_t key;
    // The key number tells which member is filled: OrderWalkKey sets criteria or stopLoss,
    // AuctionWalkKey sets criteria or auctionFrom. The engine gets the union's address together
    // with that number, so the two have to be changed together.
    union {
        ORDER_CRITERIA_KEY criteria;
        ORDER_STOP_LOSS_KEY stopLoss;
        AUCTION_OUTSTANDING_FROM_KEY auctionFrom;
    } value;
    // The criteria's time kept outside the union, so Page can compare it without knowing which
    // member is filled.
    int32_t activityTime;
};

WalkKey OrderWalkKey(const ORDER_CRITERIA_KEY* criteria, int16_t bookFilter) {
    WalkKey w{};
    if (bookFilter == 3) {
        w.key = KEY_ORD_STOP_LOSS;
        CRDMDB::FillIndexForStopLossBookFO(&w.value.stopLoss, criteria);
    } else {
        w.key = KEY_ORD_OUTSTANDING;
        w.value.criteria = *criteria;
    }
    w.activityTime = criteria->activity_time;
    return w;
}

WalkKey AuctionWalkKey(const ORDER_CRITERIA_KEY* criteria, int16_t bookFilter) {
    WalkKey w{};
    if (bookFilter == 3) {
        w.key = KEY_AUC_OUTSTANDING_FROM;
        w.value.auctionFrom.criteria = *criteria;  // from the criteria's first possible order
    } else {
        w.key = KEY_AUC_OUTSTANDING;
        w.value.criteria = *criteria;
    }
    w.activityTime = criteria->activity_time;
    return w;
}

template <typename Record>
int16_t FirstMove(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int direction, const WalkKey& w, Record* rec) {
    if (Backward(direction)) return e.FindLTRead(c->dbn, w.key, &w.value, rec, c);
    if (direction >= 1 && direction <= 3) return e.FindGTRead(c->dbn, w.key, &w.value, rec, c);
    return 1;
}

template <typename Record>
int16_t Step(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int direction, int32_t key, Record* rec) {
    return Backward(direction) ? e.PrevRead(c->dbn, key, rec, c) : e.NextRead(c->dbn, key, rec, c);
}

// One page of a side: the loop both pagers share.
template <typename Record, typename Window>
int Page(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, const WalkKey& w, int direction, const ORDER_CRITERIA_KEY* criteria,
         void* rowOutput, int pageSize, int index, Window* window, Record* firstRows, Record* lastRows,
         const int32_t* atStart) {
    Record rec{};
    int16_t moved = FirstMove(e, c, direction, w, &rec);
    // Going back from a boundary row shared by other rows of its time: the
    // rows of that time before the stored first row belong to this page.
    if (direction == 4) {
        // Walks forward to the stored first row, then one step back. With stored number 105 and a
        // start on 103 of the same time, it reads 104, then 105, where the comparison fails, and
        // goes back to 104 as the page's first candidate. This must run before the loop below,
        // which overwrites firstRows.
        while (moved == 0 && rec.activity_time == w.activityTime) {
            if (firstRows[index].order_number > rec.order_number) {
                moved = e.NextRead(c->dbn, w.key, &rec, c);
                continue;
            }
            // With atStart set the walk stays on the row it has reached, so that row is tested for
            // this page as well.
            if (!atStart[index]) moved = e.PrevRead(c->dbn, w.key, &rec, c);
            break;
        }
    }
    int count = 0;
    int stop = 0;
    while (moved == 0) {
        if (window->TestRecord(criteria, &rec, index + 1, &stop, direction)) {
            window->AddRow(&rec, index + 1, rowOutput);
            // First and last follow the order of reading, not the order of the key: on a backward
            // page lastRows ends up holding the accepted row nearest the start of the key.
            if (count == 0) firstRows[index] = rec;
            lastRows[index] = rec;
            ++count;
        }
        // Leaving before the next step keeps moved at 0, so a full page or a stop from the hook
        // answers kLdbOk. Running out of records answers kLdbNotFound even if rows were added:
        // with a page size of 10 and 7 matching rows, all 7 are added and the answer is
        // kLdbNotFound.
        if (count >= pageSize || stop) break;
        moved = Step(e, c, direction, w.key, &rec);
    }
    return moved == 0 ? kLdbOk : kLdbNotFound;
}

}  // namespace

// Turns the criteria into a start value for the stop-loss key. The copies take the size of the
// target fields, so the criteria's text fields must be at least as wide. The order number and key
// part stay zero here; GetAllFOLDBOORecords fills them in when it resumes from a shown row.
void CRDMDB::FillIndexForStopLossBookFO(ORDER_STOP_LOSS_KEY* out, const ORDER_CRITERIA_KEY* criteria) {
    std::memset(out, 0, sizeof *out);
    std::memcpy(out->instrument_name, criteria->instrument_name, sizeof out->instrument_name);
    std::memcpy(out->symbol, criteria->symbol, sizeof out->symbol);
    SetText(out->series, "XX");
    out->expiry_date = criteria->expiry_date;
    out->strike_price = criteria->strike_price;
    std::memcpy(out->option_type, criteria->option_type, sizeof out->option_type);
    out->ca_level = criteria->ca_level;
    out->book_type = criteria->book_type;
    out->buy_sell = criteria->buy_sell;
    // This key sorts on the trigger price, so the criteria's signed price is used as a trigger
    // price here.
    out->signed_trigger_price = criteria->signed_price;
    out->activity_time = criteria->activity_time;
}

int CRDMDB::GetAllFOLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, void* rowOutput, int pageSize,
                                 int side, IOutstandingOrderWindow* window, ldb_order_info* firstRows,
                                 ldb_order_info* lastRows, int16_t bookFilter, int /*unused*/,
                                 const int32_t* atStart) {
    if (side != 1 && side != 2) return kLdbNotFound;
    // Sides 1 and 2 become slots 0 and 1 of firstRows, lastRows and atStart; Page gives the window
    // the side number again as index + 1.
    const int index = side - 1;
    WalkKey w = OrderWalkKey(criteria, bookFilter);
    // Several stop-loss orders can share trigger price and time, so the order number has to say
    // where to resume. If 11, 12 and 13 share them and 12 was the last row shown, direction 3
    // starts after 12 and reads 13; with the number left at zero it would read 11 again.
    if (bookFilter == 3 && (direction == 3 || direction == 4)) {
        const ldb_order_info& from = direction == 3 ? lastRows[index] : firstRows[index];
        w.value.stopLoss.order_number = from.order_number;
        w.value.stopLoss.order_key_part = from.order_key_part;
    }
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, REC_USR_ORDER);
    if (!lock.Held()) return LockRefused(kCaptionFO);
    return Page(m_Engine, c, w, direction, criteria, rowOutput, pageSize, index, window, firstRows, lastRows,
                atStart);
}

namespace {

template <typename KeyValue>
int SingleStep(CRDMDB& db, int16_t market, int32_t key, int direction, const KeyValue* value, ldb_order_info* out,
               const char* caption) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ReadLockScope lock(e, c, REC_USR_ORDER);
    if (!lock.Held()) return LockRefused(caption);
    ldb_order_info row{};
    int16_t r = 1;
    if (Backward(direction))
        r = e.FindLTRead(c->dbn, key, value, &row, c);
    else if (direction >= 1 && direction <= 3)
        r = e.FindGTRead(c->dbn, key, value, &row, c);
    if (r != 0) row = ldb_order_info{};
    *out = row;
    return r == 0 ? kLdbOk : kLdbNotFound;
}

}  // namespace

int CRDMDB::GetFOLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, ldb_order_info* out) {
    return SingleStep(*this, LDB_MARKET_CD, KEY_ORD_OUTSTANDING, direction, criteria, out, kCaptionFO);
}

int CRDMDB::GetFOLDBOORecords(int direction, const ORDER_STOP_LOSS_KEY* key, ldb_order_info* out) {
    return SingleStep(*this, LDB_MARKET_CD, KEY_ORD_STOP_LOSS, direction, key, out, kCaptionFO);
}

int CRDMDB::GetCMLDBOORecords(int direction, const ORDER_CM_OUTSTANDING_KEY* key, ldb_order_info* out) {
    return SingleStep(*this, LDB_MARKET_CM, KEY_ORD_CM_OUTSTANDING, direction, key, out, kCaptionCM);
}

namespace {

template <typename Record, typename Window>
void AddTotals(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, const WalkKey& w, const ORDER_CRITERIA_KEY* criteria,
               double totals[2], Window* window) {
    Record rec{};
    for (int16_t r = e.FindGTRead(c->dbn, w.key, &w.value, &rec, c); r == 0; r = e.NextRead(c->dbn, w.key, &rec, c)) {
        int stop = 0;
        // Here stop counts only for a row the hook refuses; an accepted row never ends the walk.
        // Page differs, as it obeys stop after accepted rows too.
        if (window->TestTotalsRecord(criteria, &rec, &stop)) {
            if (rec.buy_sell == 1) totals[0] += rec.quantity_remaining;
            if (rec.buy_sell == 2) totals[1] += rec.quantity_remaining;
        } else if (stop) {
            break;
        }
    }
}

}  // namespace

int CRDMDB::GetFOOOTotals(const ORDER_CRITERIA_KEY* criteria, double totals[2], int16_t bookFilter,
                          IOutstandingOrderWindow* window) {
    const WalkKey w = OrderWalkKey(criteria, bookFilter);
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, REC_USR_ORDER);
    if (!lock.Held()) return LockRefused(kCaptionFO);
    AddTotals<ldb_order_info>(m_Engine, c, w, criteria, totals, window);
    // The answer is kLdbOk even when no row was counted, so zero totals are a normal result.
    return kLdbOk;
}

int CRDMDB::GetCMOOTotals(const ORDER_CRITERIA_KEY* criteria, double totals[2], int16_t bookFilter,
                          IAuctionOutstandingWindow* window) {
    const WalkKey w = AuctionWalkKey(criteria, bookFilter);
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, REC_USR_AUCTION_ORDER);
    if (!lock.Held()) return LockRefused(kCaptionCM);
    AddTotals<ldb_auction_order_info>(m_Engine, c, w, criteria, totals, window);
    return kLdbOk;
}

namespace {

int EndOfListMessage(int direction) {
    switch (direction) {
    case 1: return kMsgNoOutstanding;
    case 2: return kMsgFirstPage;
    case 3: return kMsgEndOfList;
    }
    return 0;
}

template <typename Record>
void FillContractText(OO_CONTRACT_TEXT* text, const Record& rec, bool auction) {
    // Clearing first leaves the parts that one book does not set empty: the expiry text for
    // auction rows, the auction mark for the others.
    std::memset(text, 0, sizeof *text);
    if (auction) text->auction_mark = 'A';
    std::memcpy(text->instrument_name, rec.instrument_name, sizeof text->instrument_name);
    std::memcpy(text->symbol, rec.symbol, sizeof text->symbol);
    SetText(text->series, auction ? "GS" : "XX");
    if (!auction) SetText(text->expiry_text, Host().ExpiryDateText(rec.expiry_date).c_str());
    char strike[32];
    // This has to come before the auction branch, which would turn -1 into "-.01".
    if (rec.strike_price == -1) {
        // No strike, in either book: the criteria's "-1".
        std::snprintf(strike, sizeof strike, "-1");
    } else if (auction) {
        // The strike's digits with a decimal point before the last two.
        char digits[16];
        // At least three digits are needed so that one is left before the point: 5 becomes "005"
        // and then "0.05", 12345 becomes "123.45".
        std::snprintf(digits, sizeof digits, "%03d", rec.strike_price);
        const size_t n = std::strlen(digits);
        std::snprintf(strike, sizeof strike, "%.*s.%s", int(n - 2), digits, digits + n - 2);
    } else {
        const int decimals = Host().GetPriceDecimals(rec.symbol);
        // The stored strike counts ten-millionths: 12500000 with two decimals gives "1.25".
        std::snprintf(strike, sizeof strike, "%.*f", decimals, rec.strike_price / 10000000.0);
    }
    SetText(text->strike_text, strike);
    std::memcpy(text->option_type, rec.option_type, sizeof text->option_type);
    char ca[16];
    std::snprintf(ca, sizeof ca, "%d", rec.ca_level);
    SetText(text->ca_level_text, ca);
}

// Steps from the start in the block's direction until the window's contract
// test stops at a record of another contract.
template <typename Record, typename Block, typename FirstMoveFn>
int StepToContract(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t key, Block* block, bool auction,
                   FirstMoveFn firstMove) {
    char* filter = block->window->OptionTypeFilter();
    // Direction 1 starts a new search, so the window's option type filter is set from the
    // criteria; directions 2 and 3 go on with what the window already holds.
    if (block->direction == 1) std::memcpy(filter, block->criteria.option_type, 3);
    Record rec{};
    bool first = true;
    for (;;) {
        // The test also runs before anything is read, on a zeroed record. The hook has to return
        // true for that one, or the text would be filled from an empty record.
        if (!block->window->TestNewContract(&block->criteria, &rec, filter)) {
            FillContractText(block->text, rec, auction);
            return kLdbOk;
        }
        int16_t r = 1;
        if (block->direction >= 1 && block->direction <= 3) {
            // The first read is left to the caller because the starts differ: order walks begin
            // beside the criteria's key, auction walks at an end of the key.
            if (first)
                r = firstMove(&rec);
            else
                r = block->direction == 2 ? e.PrevRead(c->dbn, key, &rec, c) : e.NextRead(c->dbn, key, &rec, c);
        }
        first = false;
        if (r != 0) {
            // The block's text is not touched when the records run out; message_id is optional. A
            // direction outside 1 to 3 ends here too, with message 0.
            if (block->message_id) *block->message_id = EndOfListMessage(block->direction);
            return kLdbNothing;
        }
    }
}

}  // namespace

int CRDMDB::GetNewSecurityFO(NEW_SECURITY_BLOCK* block) {
    const WalkKey w = OrderWalkKey(&block->criteria, block->book_filter);
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, REC_USR_ORDER);
    if (!lock.Held()) return LockRefused(kCaptionFO);
    return StepToContract<ldb_order_info>(m_Engine, c, w.key, block, false, [&](ldb_order_info* rec) {
        // Directions 1 and 3 both search forward; they differ in the option type filter and in the
        // end message.
        return block->direction == 2 ? m_Engine.FindLTRead(c->dbn, w.key, &w.value, rec, c)
                                     : m_Engine.FindGTRead(c->dbn, w.key, &w.value, rec, c);
    });
}

int CRDMDB::GetNewSecurityCMAuction(NEW_SECURITY_AUCTION_BLOCK* block) {
    const int32_t key = block->book_filter == 3 ? KEY_AUC_OUTSTANDING_FROM : KEY_AUC_OUTSTANDING;
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, REC_USR_AUCTION_ORDER);
    if (!lock.Held()) return LockRefused(kCaptionFO);
    // The auction walks start from the ends of the key, not from the criteria.
    return StepToContract<ldb_auction_order_info>(m_Engine, c, key, block, true, [&](ldb_auction_order_info* rec) {
        return block->direction == 2 ? SeekRead(m_Engine, c, Seek::kKeyLast, 0, key, nullptr, rec)
                                     : SeekRead(m_Engine, c, Seek::kKeyFirst, 0, key, nullptr, rec);
    });
}

int CRDMDB::GetNewSecurityCM(int direction, const ORDER_CM_OUTSTANDING_KEY* key, OO_CONTRACT_TEXT* /*text*/,
                             int* messageId) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CM);
    ReadLockScope lock(m_Engine, c, REC_USR_ORDER);
    if (!lock.Held()) return LockRefused(kCaptionCM);
    ldb_order_info rec{};
    int16_t r = 1;
    if (direction == 2)
        r = m_Engine.FindLTRead(c->dbn, KEY_ORD_CM_OUTSTANDING, key, &rec, c);
    else if (direction == 1 || direction == 3)
        r = m_Engine.FindGTRead(c->dbn, KEY_ORD_CM_OUTSTANDING, key, &rec, c);
    while (r == 0)
        r = direction == 2 ? m_Engine.PrevRead(c->dbn, KEY_ORD_CM_OUTSTANDING, &rec, c)
                           : m_Engine.NextRead(c->dbn, KEY_ORD_CM_OUTSTANDING, &rec, c);
    if (messageId) *messageId = EndOfListMessage(direction);
    return kLdbNothing;
}

int CRDMDB::GetDisplayRecordsForOutOrdVList(std::vector<ldb_order_info>& out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, REC_USR_ORDER);
    if (!lock.Held()) return kLdbLockRefused;
    const int16_t current = 1;
    ldb_order_info row{};
    // Rows of one kind lie together in this key, so the walk can end at the first row of another
    // kind. Finding none is no error: out, which is added to and not cleared, just gains nothing.
    for (int16_t r = m_Engine.FindRead(c->dbn, KEY_ORD_ROW_KIND, &current, &row, c);
         r == 0 && row.row_kind == rowkind::kCurrent; r = m_Engine.NextRead(c->dbn, KEY_ORD_ROW_KIND, &row, c)) {
        if (row.status != orderstatus::kFullyTraded && row.status != orderstatus::kCancelled &&
            row.status != orderstatus::kRejected)
            out.push_back(row);
    }
    return lock.Free();
}
