// Market information per contract, book type and auction, as the broadcast
// store writes it and the depth, inquiry and order windows read it; and the
// small day tables beside it.
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"

using namespace localdb;

namespace {

// Every context, lock and read in this code is requested with this one value, so market, security,
// status, high-low and spread records are all looked up in the same database.
constexpr int16_t kCommon = LDB_MARKET_COMMON;
constexpr int16_t kAuctionBook = 7;

// The book argument: book type in the low half, auction number in the high
// half, which counts only for the auction book.
MKT_TOKEN_BOOK_AUCTION_KEY BookKey(int32_t token, int32_t book) {
    // With book 0x00030007 the low half gives book type 7 and the high half auction 3. With
    // 0x00030001 the book type is 1, so the high half is dropped and the auction number is 0.
    // Readers and writers that share this rule arrive at the same key.
    MKT_TOKEN_BOOK_AUCTION_KEY k{};
    k.token = token;
    k.book_type = int16_t(book & 0xFFFF);
    k.auction_number = k.book_type == kAuctionBook ? int16_t((uint32_t(book) >> 16) & 0xFFFF) : int16_t(0);
    return k;
}

// Exact match on token, book type and auction number together. The caller passes a zeroed record
// and must look at the result before using it, since a refused lock and a missing record are both
// possible.
Found ReadBook(CRDMDB& db, int32_t token, int32_t book, ldb_market_info& m) {
    MKT_TOKEN_BOOK_AUCTION_KEY k = BookKey(token, book);
    return LockedRead(db, kCommon, REC_COM_MARKET, Seek::kExact, KEY_MKT_TOKEN_BOOK_AUCTION, &k, &m);
}

// Searches by token alone, so a token with records for several books or auctions yields whichever
// one that key reaches first. Callers that need a particular book go through ReadBook.
Found ReadFirstOfToken(CRDMDB& db, int32_t token, ldb_market_info& m) {
    return LockedRead(db, kCommon, REC_COM_MARKET, Seek::kExact, KEY_MKT_TOKEN, &token, &m);
}

// Selects the depth block an update replaces: kFull takes the price depth and the update time,
// kOrders takes the order depth. The block not chosen keeps what is stored.
enum class Update { kFull, kOrders };

// One full update from a market-by-price (or market-by-order) broadcast.
int ApplyUpdate(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t token, int32_t book, const ldb_market_info& in,
                Update kind) {
    // Takes no lock and opens no transaction, so the caller must already hold the write lock on
    // the market table. The stored record is read first and merged into, which is how fields not
    // assigned below survive an update.
    MKT_TOKEN_BOOK_AUCTION_KEY k = BookKey(token, book);
    ldb_market_info m{};
    bool found = e.FindRead(c->dbn, KEY_MKT_TOKEN_BOOK_AUCTION, &k, &m, c) == 0;
    // After a failed lookup there is nothing to merge with. Clearing the record makes every field
    // not assigned below go into the new record as zero.
    if (!found) memset(&m, 0, sizeof m);
    // These fillers are reset on each update, whether the record is old or new, and are not taken
    // from the incoming data.
    memset(m.cleared1, 0, sizeof m.cleared1);
    m.blank = ' ';
    memset(m.cleared2, 0, sizeof m.cleared2);
    // Copied field by field because a whole assignment would also bring in the sender's token,
    // book, trading status and both depth blocks.
    m.volume_traded = in.volume_traded;
    m.last_traded_price = in.last_traded_price;
    m.net_change_indicator = in.net_change_indicator;
    m.net_price_change = in.net_price_change;
    m.last_trade_quantity = in.last_trade_quantity;
    m.last_trade_time = in.last_trade_time;
    m.average_trade_price = in.average_trade_price;
    m.close_price = in.close_price;
    m.open_price = in.open_price;
    m.high_price = in.high_price;
    m.low_price = in.low_price;
    m.auction_status = in.auction_status;
    m.initiator_type = in.initiator_type;
    m.initiator_price = in.initiator_price;
    m.initiator_quantity = in.initiator_quantity;
    m.auction_price = in.auction_price;
    m.auction_quantity = in.auction_quantity;
    m.buy_sell_indicator = in.buy_sell_indicator;
    m.last_trade_direction = in.last_trade_direction;
    m.total_buy_flag = in.total_buy_flag;
    m.total_sell_flag = in.total_sell_flag;
    m.total_buy_quantity = in.total_buy_quantity;
    m.total_sell_quantity = in.total_sell_quantity;
    // The update time moves only with a full update. After an order update it still shows the time
    // of the last full one, next to newer prices and totals.
    if (kind == Update::kFull) {
        memcpy(m.price_depth, in.price_depth, sizeof m.price_depth);
        m.update_time = in.update_time;
    } else {
        memset(m.order_depth, 0, sizeof m.order_depth);
        memcpy(m.order_depth, in.order_depth, sizeof m.order_depth);
    }
    // Identity and trading status are set only on insert; for an existing record the incoming
    // trading status is ignored. The key fields come from the lookup key, not from the input, so
    // the next update finds this record again.
    if (!found) {
        m.token = token;
        m.book_type = k.book_type;
        m.auction_number = k.auction_number;
        m.trading_status = in.trading_status;
    }
    // Any engine error is reported as kLdbNotFound, so a caller can't tell a failed write from
    // other failures by the code.
    int16_t r = found ? e.RecWrite(c->dbn, &m, c) : e.FillNew(REC_COM_MARKET, c->dbn, &m, c);
    return r == 0 ? kLdbOk : kLdbNotFound;
}

}  // namespace

// Reads into a local copy, so the caller's buffer changes only when the record is found. A null
// buffer is accepted and turns the call into a test for existence.
int CRDMDB::GetMarketInfoByToken(int32_t token, int32_t book, ldb_market_info* out) {
    ldb_market_info m{};
    Found f = ReadBook(*this, token, book, m);
    if (f == Found::kYes && out) *out = m;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::LoadMarketInfo(int32_t token, int32_t book, ldb_market_info* out) {
    return GetMarketInfoByToken(token, book, out);
}

namespace {

// The token, book, status and last-trade fields that the market record and
// the depth block both carry.
template <class To>
void CopyTradeSummary(To& out, const ldb_market_info& m) {
    // The auction number is not part of this set; GetMarketInfo copies it separately.
    out.token = m.token;
    out.book_type = m.book_type;
    out.trading_status = m.trading_status;
    out.volume_traded = m.volume_traded;
    out.last_traded_price = m.last_traded_price;
    out.net_change_indicator = m.net_change_indicator;
    out.net_price_change = m.net_price_change;
    out.last_trade_quantity = m.last_trade_quantity;
    out.last_trade_time = m.last_trade_time;
    out.average_trade_price = m.average_trade_price;
}

}  // namespace

int CRDMDB::GetMarketInfoByToken2(int32_t token, ldb_market_info* out) {
    ldb_market_info m{};
    Found f = ReadFirstOfToken(*this, token, m);
    if (f == Found::kYes && out) *out = m;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

// The return codes differ from the sibling getters: a missing record gives 1, and kLdbNotFound
// stands for a refused lock. Fields that are not copied keep whatever the caller's buffer held.
int CRDMDB::GetMarketInfo(int32_t token, ldb_market_info* out) {
    ldb_market_info m{};
    Found f = ReadFirstOfToken(*this, token, m);
    if (f == Found::kYes && out) {
        // Every named field but the update time, the spare number, the texts
        // and the two depth blocks.
        CopyTradeSummary(*out, m);
        out->close_price = m.close_price;
        out->open_price = m.open_price;
        out->high_price = m.high_price;
        out->low_price = m.low_price;
        out->auction_number = m.auction_number;
        out->auction_status = m.auction_status;
        out->initiator_type = m.initiator_type;
        out->initiator_price = m.initiator_price;
        out->initiator_quantity = m.initiator_quantity;
        out->auction_price = m.auction_price;
        out->auction_quantity = m.auction_quantity;
        out->buy_sell_indicator = m.buy_sell_indicator;
        out->last_trade_direction = m.last_trade_direction;
        out->total_buy_flag = m.total_buy_flag;
        out->total_sell_flag = m.total_sell_flag;
        out->total_buy_quantity = m.total_buy_quantity;
        out->total_sell_quantity = m.total_sell_quantity;
    }
    return Answer(f, 0, 1, kLdbNotFound);
}

// Hands back only the last traded price, from the first record of the token in whatever book that
// is. The price is untouched unless a record is found.
int CRDMDB::GetMarketInfoByMarket(int32_t token, int32_t* price) {
    ldb_market_info m{};
    Found f = ReadFirstOfToken(*this, token, m);
    if (f == Found::kYes && price) *price = m.last_traded_price;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetLastTradedPrice(int32_t token, int32_t* price) { return GetMarketInfoByMarket(token, price); }

// The caller's array needs at least four elements: only index 3 is written, and the first three
// stay as they were.
int CRDMDB::GetSpotFromMktInfo(int32_t token, int32_t* quote) {
    ldb_market_info m{};
    Found f = ReadFirstOfToken(*this, token, m);
    if (f == Found::kYes && quote) quote[3] = m.last_traded_price;
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

// Fills just the first four bytes of order slots 0 and 5. The rest of the caller's record is left
// alone, so it must not be read as a complete market record.
int CRDMDB::GetBestTraderid(int32_t token, int32_t book, ldb_market_info* out) {
    ldb_market_info m{};
    Found f = ReadBook(*this, token, book, m);
    if (f == Found::kYes && out) {
        memcpy(out->order_depth[0].entry, m.order_depth[0].entry, 4);
        memcpy(out->order_depth[5].entry, m.order_depth[5].entry, 4);
    }
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::GetMBOInfo(int32_t token, int32_t book, ldb_market_info* out) {
    ldb_market_info m{};
    Found f = ReadBook(*this, token, book, m);
    // Leaves before the clearing below, so a refused lock doesn't alter the caller's buffer at
    // all.
    if (f == Found::kLockRefused) return kLdbNotFound;
    if (out) {
        // When the record is found the full copy overwrites this clearing, so it matters only for
        // a missing record: the caller then gets these few bytes zeroed and everything else as it
        // was.
        memset(out->cleared1, 0, sizeof out->cleared1);
        memset(out->cleared2, 0, 2);
        for (auto& slot : out->order_depth) memset(slot.entry + 4, 0, 2);
        if (f == Found::kYes) *out = m;
    }
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::GetMBPInfoFO(int32_t token, int32_t book, MBP_INFO_FO* out) {
    ldb_market_info m{};
    Found f = ReadBook(*this, token, book, m);
    if (f == Found::kYes && out) {
        CopyTradeSummary(*out, m);
        // Ten levels are copied as raw bytes because the target fields are arrays; the values keep
        // the byte order of the machine.
        for (int i = 0; i < 10; ++i) {
            memcpy(out->depth[i].quantity, &m.price_depth[i].quantity, 4);
            memcpy(out->depth[i].price, &m.price_depth[i].price, 4);
            memcpy(out->depth[i].orders, &m.price_depth[i].orders, 2);
        }
        out->total_buy_quantity = m.total_buy_quantity;
        out->total_sell_quantity = m.total_sell_quantity;
        out->high_price = m.high_price;
        out->low_price = m.low_price;
    }
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

// Uses the caller's key as it stands, without the rule in BookKey. For a book other than the
// auction book the auction number must be 0, since that is how ApplyUpdate stores such records.
int CRDMDB::GetPrvTrdStatusInfo(const MKT_TOKEN_BOOK_AUCTION_KEY* key, ldb_market_info* out) {
    if (!key) return kLdbNotFound;
    ldb_market_info m{};
    Found f = LockedRead(*this, kCommon, REC_COM_MARKET, Seek::kExact, KEY_MKT_TOKEN_BOOK_AUCTION, key, &m);
    if (f == Found::kYes && out) *out = m;
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::ReadMarketInfoList(std::vector<std::unique_ptr<ldb_market_info>>& list,
                               const std::vector<MKT_TOKEN_BOOK_AUCTION_KEY>& keys, int byKeys) {
    // One read lock covers the whole listing, so all entries come from the same locked state.
    // Entries are appended; whatever the list already held stays in it.
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_MARKET);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_market_info m{};
    if (byKeys) {
        // Keys without a record are skipped and the result is still kLdbOk, even if nothing was
        // added. List positions therefore need not line up with key positions; match entries by
        // their own token and book.
        for (const auto& k : keys)
            if (m_Engine.FindRead(c->dbn, KEY_MKT_TOKEN_BOOK_AUCTION, &k, &m, c) == 0)
                list.push_back(std::make_unique<ldb_market_info>(m));
        return kLdbOk;
    }
    bool any = false;
    // Walks the whole table in key order and stops at the first nonzero result. Unlike the lookup
    // by keys, an empty table is reported as kLdbNotFound.
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_MKT_TOKEN_BOOK_AUCTION, nullptr, &m); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_MKT_TOKEN_BOOK_AUCTION, &m, c)) {
        list.push_back(std::make_unique<ldb_market_info>(m));
        any = true;
    }
    return any ? kLdbOk : kLdbNotFound;
}

// A nonzero ownTransaction wraps the update in its own write lock. Zero is only for callers
// already inside a transaction on the common context, because that path takes no lock.
int CRDMDB::UpdateMktInfo(int32_t token, int32_t book, const ldb_market_info* record, int ownTransaction) {
    if (!record) return kLdbNotFound;
    if (!ownTransaction) {
        // The broadcast store runs the transaction and holds the lock.
        LDB_DB_CONTEXT* c = GetDbContext(kCommon);
        return c ? ApplyUpdate(m_Engine, c, token, book, *record, Update::kFull) : kLdbNotFound;
    }
    return WriteLocked(*this, kCommon, REC_COM_MARKET, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return ApplyUpdate(e, c, token, book, *record, Update::kFull);
    });
}

int CRDMDB::UpdateMktInfo(int32_t token, int32_t book, const ldb_market_info* record) {
    return UpdateMktInfo(token, book, record, 1);
}

// Merges the prices, totals and order depth, and leaves the stored price depth and update time in
// place. A missing record is created, as with a full update.
int CRDMDB::UpdateMktInfoOnMBOUpdt(int32_t token, int32_t book, const ldb_market_info* record) {
    if (!record) return kLdbNotFound;
    return WriteLocked(*this, kCommon, REC_COM_MARKET, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return ApplyUpdate(e, c, token, book, *record, Update::kOrders);
    });
}

// The argument is a raw buffer of at least three bytes, of which only the third is used. It is
// read before the lock is taken. A missing market record is not created.
int CRDMDB::UpdateMktInfoAuctionStatus(int32_t token, int32_t book, const void* auctionStatus) {
    if (!auctionStatus) return kLdbNotFound;
    char status = static_cast<const char*>(auctionStatus)[2];
    MKT_TOKEN_BOOK_AUCTION_KEY k = BookKey(token, book);
    return WriteLocked(*this, kCommon, REC_COM_MARKET, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_market_info m{};
        if (e.FindRead(c->dbn, KEY_MKT_TOKEN_BOOK_AUCTION, &k, &m, c) != 0) return kLdbNotFound;
        m.auction_status = status;
        return e.RecWrite(c->dbn, &m, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

// The auction message names its security by symbol only: the contract is the
// one record of that symbol on key 2073; none or several leave every record
// as it is.
int CRDMDB::UpdateMktInfoOnAuctionMsg(const char* symbol, int16_t auctionNumber, char status) {
    // Room for ten symbol characters and the terminator.
    char key[11];
    SetTrimmedText(key, sizeof key, symbol, 10);
    int32_t token = 0;
    int matches = 0;
    {
        // This inner block ends the read lock on the security table before the write lock on the
        // market table is requested, so the two are not held together.
        LDB_DB_CONTEXT* c = GetDbContext(kCommon);
        if (!c) return kLdbNotFound;
        ReadLockScope lock(m_Engine, c, REC_COM_SECURITY);
        if (!lock.Held()) return kLdbNotFound;
        ldb_security_info s{};
        // Two matches already prove the symbol ambiguous, so the walk stops there instead of
        // reading the rest.
        for (int16_t r = m_Engine.FindRead(c->dbn, KEY_SEC_SYMBOL, key, &s, c); r == 0 && matches < 2;
             r = m_Engine.NextRead(c->dbn, KEY_SEC_SYMBOL, &s, c)) {
            // NextRead carries on in key order past the wanted symbol; this comparison ends the
            // run at the first different one.
            if (strncmp(s.symbol, key, 10) != 0) break;
            token = s.token;
            ++matches;
        }
    }
    if (matches != 1) return kLdbNotFound;
    // Packs the pair the way BookKey unpacks it: auction 12 gives 12 * 65536 + 7 = 786439, which
    // splits back into book type 7 and auction 12. Going through uint16_t keeps a negative number
    // from spilling sign bits into the upper half.
    int32_t book = int32_t((uint32_t(uint16_t(auctionNumber)) << 16) | uint32_t(kAuctionBook));
    MKT_TOKEN_BOOK_AUCTION_KEY k = BookKey(token, book);
    return WriteLocked(*this, kCommon, REC_COM_MARKET, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_market_info m{};
        if (e.FindRead(c->dbn, KEY_MKT_TOKEN_BOOK_AUCTION, &k, &m, c) != 0) return kLdbNotFound;
        m.initiator_type = status;
        return e.RecWrite(c->dbn, &m, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

// ---- Day tables, year high and low, spread market data ----------------------

int CRDMDB::InitialiseDayTables() {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbNotFound;
    {
        TransactionScope tx(m_Engine, c);
        if (!tx.Begun() || !tx.Lock(REC_COM_ONOFF)) return kLdbNotFound;
        ldb_onoff_info flag{};
        // A database without a flag record gets one here, and one whose flag is 0 has it raised.
        // Any other value means the work was done, and the tables are left as they are.
        if (m_Engine.RecFirstRead(REC_COM_ONOFF, c->dbn, &flag, c) != 0) {
            flag.flag = 1;
            m_Engine.FillNew(REC_COM_ONOFF, c->dbn, &flag, c);
        } else if (flag.flag == 0) {
            flag.flag = 1;
            m_Engine.RecWrite(c->dbn, &flag, c);
        } else {
            tx.End();
            return kLdbOk;  // emptied before on this database
        }
        tx.End();
    }
    const int16_t first[] = {11, 35, 36};
    const int16_t second[] = {20, 64};
    // Each group is emptied under its own lock on all common files, which is released before the
    // next group is locked.
    for (const auto& files : {std::vector<int16_t>(first, first + 3), std::vector<int16_t>(second, second + 2)}) {
        if (m_Engine.LockAllCommon(c) != 0) return kLdbLockRefused;
        for (int16_t f : files) m_Engine.InitFile(f, c->dbn, c);
        m_Engine.FreeAllCommon(c);
    }
    return kLdbOk;
}

// Works on the first status record only and doesn't create one. A refused lock and a missing
// record have different codes here.
int CRDMDB::SetCommonStatusFlag() {
    return WriteLocked(*this, kCommon, REC_COM_STATUS, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_status_info s{};
        if (e.RecFirstRead(REC_COM_STATUS, c->dbn, &s, c) != 0) return kLdbNotFound;
        s.flag = 1;
        return e.RecWrite(c->dbn, &s, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

// Inserts or overwrites the row of this token. The new values are not compared with the stored
// ones, so the caller must pass the final high and low. The token comes from the argument, not
// from data.
int CRDMDB::UpdateYearHighLowData(int32_t token, const ldb_hilo_info* data) {
    if (!data) return kLdbNotFound;
    return WriteLocked(*this, kCommon, REC_COM_HILO, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_hilo_info h{};
        bool found = e.FindRead(c->dbn, KEY_HILO_TOKEN, &token, &h, c) == 0;
        h.token = token;
        h.year_high = data->year_high;
        h.year_low = data->year_low;
        int16_t r = found ? e.RecWrite(c->dbn, &h, c) : e.FillNew(REC_COM_HILO, c->dbn, &h, c);
        return r == 0 ? kLdbOk : kLdbNotFound;
    });
}

// Fills only the high and the low; the other fields of the caller's record are not touched.
int CRDMDB::GetYearHighLowData(int32_t token, ldb_hilo_info* out) {
    ldb_hilo_info h{};
    Found f = LockedRead(*this, kCommon, REC_COM_HILO, Seek::kExact, KEY_HILO_TOKEN, &token, &h);
    if (f == Found::kYes && out) {
        out->year_high = h.year_high;
        out->year_low = h.year_low;
    }
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::UpdateSpdMktInfo(int32_t token1, int32_t token2, const ldb_spmkt_info* data) {
    if (!data) return kLdbNotFound;
    return WriteLocked(*this, kCommon, REC_COM_SPMKT, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_spmkt_info s{};
        SPMKT_TOKENS_KEY k{token1, token2}, swapped{token2, token1};
        // A pair counts as the same in either order: if 100/200 is stored, a call with 200 and 100
        // misses on the first key, finds it on the swapped one and rewrites that row instead of
        // adding a second.
        bool found = e.FindRead(c->dbn, KEY_SPMKT_TOKENS, &k, &s, c) == 0 ||
                     e.FindRead(c->dbn, KEY_SPMKT_TOKENS, &swapped, &s, c) == 0;
        // Set aside before the whole record is replaced by the caller's data, then put back.
        char spare1[4], spare2[4];
        memcpy(spare1, s.spare1, 4);
        memcpy(spare2, s.spare2, 4);
        s = *data;
        memcpy(s.spare1, spare1, 4);  // the spare fields are never written
        memcpy(s.spare2, spare2, 4);
        int16_t r = found ? e.RecWrite(c->dbn, &s, c) : e.FillNew(REC_COM_SPMKT, c->dbn, &s, c);
        return r == 0 ? kLdbOk : kLdbNotFound;
    });
}

// Looks up the tokens in the given order only, unlike UpdateSpdMktInfo: a pair stored as 100/200
// is not found as 200/100. A missing record and a refused lock both return 1.
int CRDMDB::GetSpdMktInfo(int32_t token1, int32_t token2, ldb_spmkt_info* out) {
    SPMKT_TOKENS_KEY k{token1, token2};
    ldb_spmkt_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SPMKT, Seek::kExact, KEY_SPMKT_TOKENS, &k, &s);
    if (f == Found::kYes && out) *out = s;
    return Answer(f, 0, 1, 1);
}
