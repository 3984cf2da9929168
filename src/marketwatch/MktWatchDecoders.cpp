// The decoders of the market watch decoder: each converts the fields its
// receivers read, in place and once, and adds a row per subscribed contract
// with what the windows do not compute themselves. Only whole records that
// arrived are converted or read; a lying count is cut to them in the packet.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "common/CSpdMBP.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "runtime/CUtility.h"

using namespace mwbcast;

namespace {

// Both prices become doubles before the subtraction, so the difference cannot overflow an int32. A
// last price of 10250 against a close of 10000 gives 2.5.
double PercentageChange(int32_t last, int32_t close) {
    // A contract without a close price has no change to show.
    return close == 0 ? 0.0 : (double(last) - double(close)) / double(close) * 100.0;
}

// The seven bytes a string compare would look at ("FUTIRC" and its end), in one compare.
bool IsFutIrc(const MW_TOKEN_SUBSCRIPTION& e) { return std::memcmp(e.instrument, "FUTIRC", 7) == 0; }

}  // namespace

// The pointer itself tells whether the packet has rows yet. The first call empties m_Rows and
// points at it; later calls for the same packet return at once and keep the rows already added.
// Delivery treats null and empty differently: PostOne announces a results array whenever the
// pointer is set, even if it holds no rows.
void CMktWatchThrdHndlr::StartRows(std::vector<CMWThrdHndResult>*& results) {
    if (results) return;
    m_Rows.clear();
    results = &m_Rows;
}

// Works as StartRows does, with an array of its own, so a packet can carry spread rows without
// contract rows.
void CMktWatchThrdHndlr::StartSpreads(std::vector<CMWThrdHndSpdResult>*& spreads) {
    if (spreads) return;
    m_SpreadRows.clear();
    spreads = &m_SpreadRows;
}

void CMktWatchThrdHndlr::AppendRow(std::vector<CMWThrdHndResult>*& results, const CMWThrdHndResult& row) {
    StartRows(results);
    results->push_back(row);
}

// A zero or negative price leaves the entry's last known price standing.
void CMktWatchThrdHndlr::StorePrice(MW_TOKEN_SUBSCRIPTION& entry, int32_t price) {
    if (price > 0) entry.last_price = price;
}

// The record count at 40 of a counted packet, converted and cut to the whole
// records that arrived.
int CMktWatchThrdHndlr::CountedRecords(uint8_t* packet, size_t size) {
    // Without this check the count would be read past the bytes that arrived. The packet code is
    // read with Get16, so it must be in host order before any decoder runs.
    if (m_nLength < kRecordsOffset) {
        LogShort(Get16(packet + kCodeOffset));
        return 0;
    }
    const int16_t count = Conv16(packet + kCountOffset);
    const int whole = WholeRecords(count, m_nLength, kRecordsOffset, size);
    // A count of 5 with room for 3 records is logged and becomes 3. A count of zero or less yields
    // no records to decode but is not logged as short.
    if (whole != count && count > 0) {
        LogShort(Get16(packet + kCodeOffset));
        // The cut count goes back into the packet because DecodeSpread7208FO and Merge read it
        // from there again.
        Put16(packet + kCountOffset, static_cast<int16_t>(whole));
    }
    return whole;
}

// The market watch reads a 7200's traded quantity (48) and its close, high
// and low prices (394, 402, 406) from the packet too, in host order, so they
// are converted here with the rest: a 7200 carries all of them.
constexpr int k7200Length = 410;

// Adds no row of its own: a subscribed contract gets an empty array, an unsubscribed one leaves
// the pointer as it was. The length check covers the highest field, four bytes at 406, so nothing
// after it needs a check.
void CMktWatchThrdHndlr::Decode7200FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    if (m_nLength < k7200Length) return LogShort(kTicker);
    const int32_t token = Conv32(packet + 40);
    const int16_t book = Conv16(packet + 44);
    Conv32(packet + 48);
    const int32_t price = Conv32(packet + 52);
    for (size_t o : {276, 280, 326, 330, 394, 402, 406}) Conv32(packet + o);
    MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(token, MarketType7200(book));
    if (!entry) return;
    StorePrice(*entry, price);
    StartRows(results);  // the windows read the packet
}

void CMktWatchThrdHndlr::Decode7200CM(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    if (m_nLength < k7200Length) return LogShort(kTicker);
    // The token here is 16 bits wide where the FO packet has 32, while the book type stays at 44.
    // Converting four bytes would also change the two that follow the token.
    const int32_t token = Conv16(packet + 40);
    const int16_t book = Conv16(packet + 44);
    Conv32(packet + 48);
    const int32_t price = Conv32(packet + 52);
    for (size_t o : {276, 280, 326, 330, 402, 406}) Conv32(packet + o);
    // Left out of the loop above because its value is needed below; converting it in both places
    // would convert it twice.
    const int32_t close = Conv32(packet + 394);
    const int type = MarketType7200(book);
    MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(token, type);
    if (!entry) return;
    CMWThrdHndResult row;
    row.token = token;
    row.market_type = type;
    // The new price is stored first, so the entry already holds it when it is handed to the
    // Greeks.
    StorePrice(*entry, price);
    row.percentage_change = PercentageChange(price, close);
    if (!entry->dependants.empty()) ComputeGreeksForDependants(*entry, token, row);
    AppendRow(results, row);
}

// One record describes a contract in three markets, so it can give up to three rows with the same
// token and different market types.
void CMktWatchThrdHndlr::Decode7201FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    const int n = CountedRecords(packet, k7201RecordFO);
    for (int r = 0; r < n; ++r) {
        uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7201RecordFO;
        const int32_t token = Conv32(rec);
        // Three blocks of 26 bytes follow the four-byte token, one for each market type. They are
        // all converted before the lookups, whether or not the contract is subscribed, so the
        // packet never stays half converted.
        for (size_t block : {4, 30, 56})
            for (size_t o : {2, 6, 10, 14, 18}) Conv32(rec + block + o);
        Conv32(rec + 82);
        for (int type = 1; type <= 3; ++type) {
            MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(token, type);
            if (!entry) continue;
            CMWThrdHndResult row;
            row.token = token;
            row.market_type = type;
            // The price is the last field of the type's block: for type 2 it is at 4 + 26 + 18 =
            // 48. It is stored before the status check, so it is kept even when no row follows.
            StorePrice(*entry, Get32(rec + 4 + (type - 1) * 26 + 18));
            // Without a database, or without the contract in it, the row is given up and the next
            // market type is tried.
            if (!FillContractStatus(*entry, row)) continue;
            ComputeGreeksForOption(*entry, token, row);
            if (IsFutIrc(*entry)) ComputeImpliedYield(*entry, token, row);
            AppendRow(results, row);
        }
    }
}

void CMktWatchThrdHndlr::Decode7201CM(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    const int n = CountedRecords(packet, k7201RecordCM);
    for (int r = 0; r < n; ++r) {
        uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7201RecordCM;
        const int32_t token = Conv16(rec);
        // With a token of two bytes the blocks start at 2, so the price of type 3 is at 2 + 52 +
        // 18 = 72.
        for (size_t block : {2, 28, 54})
            for (size_t o : {2, 6, 10, 14, 18}) Conv32(rec + block + o);
        for (int type = 1; type <= 3; ++type) {
            MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(token, type);
            if (!entry) continue;
            CMWThrdHndResult row;
            row.token = token;
            row.market_type = type;
            StorePrice(*entry, Get32(rec + 2 + (type - 1) * 26 + 18));
            if (FillContractStatus(*entry, row)) AppendRow(results, row);
        }
    }
}

void CMktWatchThrdHndlr::Decode7202FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    const int n = CountedRecords(packet, k7202Record);
    for (int r = 0; r < n; ++r) {
        uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7202Record;
        Conv32(rec);
        Conv16(rec + 4);
        for (size_t o : {6, 10, 14, 18, 22}) Conv32(rec + o);
    }
    // No subscription is looked up here: the array is started for any 7202, even one cut to no
    // records, and stays empty.
    StartRows(results);
}

// The reference points into the array, and the next row added may move it. Finish filling one row
// before asking for another.
CMWThrdHndResult& CMktWatchThrdHndlr::NewRow(std::vector<CMWThrdHndResult>*& results, int32_t token, int32_t type) {
    StartRows(results);
    CMWThrdHndResult& row = results->emplace_back();
    row.token = token;
    row.market_type = type;
    return row;
}

void CMktWatchThrdHndlr::Decode7208FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    const int n = CountedRecords(packet, k7208RecordFO);
    for (int r = 0; r < n; ++r) {
        uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7208RecordFO;
        const int32_t token = Conv32(rec);
        const int16_t book = Conv16(rec + 4);
        // Volume, last price, best buy and sell (quantity, price), close,
        // open interest and its change: written out, as the loop is hot.
        Conv32(rec + 8), Conv32(rec + 12), Conv32(rec + 56), Conv32(rec + 60), Conv32(rec + 116);
        Conv32(rec + 120), Conv32(rec + 198), Conv32(rec + 206), Conv32(rec + 210);
        const int32_t price = Get32(rec + 12);
        // Zero means that no future is selected, so a record with token 0 must not match it.
        const bool selected = m_SelectedFuture != 0 && token == m_SelectedFuture;
        // Sent before the subscription is looked up, so the option chain gets the price even when
        // no market watch holds the contract.
        if (selected) PostOptionChainPrice(WM_OC_FUTURES_PRICE, price, token);
        const int type = CUtility::GetTypeGroup(book);
        if (MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(token, type)) {
            // Made in place in the packet's rows.
            CMWThrdHndResult& row = NewRow(results, token, type);
            StorePrice(*entry, price);
            row.percentage_change = PercentageChange(price, Get32(rec + 198));
            // Tokens from 1001 up get Greeks of their own; those up to 1000 only pass their price
            // on to the contracts that depend on them. Token 1000 takes the second path, 1001 the
            // first.
            if (token >= 1001) {
                ComputeGreeksForOption(*entry, token, row);
                if (IsFutIrc(*entry)) ComputeImpliedYield(*entry, token, row);
            } else if (!entry->dependants.empty()) {
                ComputeGreeksForDependants(*entry, token, row);
            }
        }
        // The second message must stay behind the block above: by then a subscribed entry has its
        // new price stored and its Greeks worked out.
        if (selected) PostOptionChainPrice(WM_OC_FUTURES_REPRICE, price, token);
    }
}

void CMktWatchThrdHndlr::Decode7208CM(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    const int n = CountedRecords(packet, k7208RecordCM);
    for (int r = 0; r < n; ++r) {
        uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7208RecordCM;
        const int32_t token = Conv16(rec);
        const int16_t book = Conv16(rec + 2);
        // The offsets are not the FO ones: the last price is at 10 instead of 12, and the close at
        // 176 instead of 198.
        for (size_t o : {6, 10, 54, 58, 104, 108, 176, 184, 188}) Conv32(rec + o);
        const int type = CUtility::GetTypeGroup(book);
        MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(token, type);
        if (!entry) continue;
        CMWThrdHndResult row;
        row.token = token;
        row.market_type = type;
        const int32_t price = Get32(rec + 10);
        StorePrice(*entry, price);
        row.percentage_change = PercentageChange(price, Get32(rec + 176));
        if (token >= 1001) ComputeGreeksForOption(*entry, token, row);
        else if (!entry->dependants.empty()) ComputeGreeksForDependants(*entry, token, row);
        AppendRow(results, row);
    }
}

// Run this after Decode7208FO on the same packet: it only reads, and relies on the fields being in
// host order.
void CMktWatchThrdHndlr::DecodeSpread7208FO(uint8_t* packet, std::vector<CMWThrdHndSpdResult>*& spreads) {
    // The records are converted already; their count too (cut to what arrived).
    if (m_nLength < kRecordsOffset || m_Spreads.empty()) return;
    const int n = WholeRecords(Get16(packet + kCountOffset), m_nLength, kRecordsOffset, k7208RecordFO);
    for (int r = 0; r < n; ++r) {
        const uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7208RecordFO;
        if (CUtility::GetTypeGroup(Get16(rec + 4)) != 1) continue;
        const int32_t token = Get32(rec);
        for (int leg = 0; leg < 2; ++leg) {
            // Each spread is looked up by text under either leg: token 35001 is sought as "35001"
            // for the first leg and "-35001" for the second. The negation is done in 64 bits,
            // since the lowest int32 has no positive counterpart.
            auto [from, to] = m_Spreads.equal_range(std::to_string(leg == 0 ? token : -int64_t{token}));
            for (auto it = from; it != to; ++it) {
                MW_SPREAD_ENTRY& entry = *it->second;
                if ((leg == 0 ? entry.leg1_token : entry.leg2_token) != token) break;
                CMWThrdHndSpdResult row{};
                ComputeSpreadLeg(rec, entry, row, leg);
                StartSpreads(spreads);
                // The row is added whatever ComputeSpreadLeg returns; whether both legs have
                // traded is told by the row's own field.
                spreads->push_back(row);
            }
        }
    }
}

namespace {

// Works from the values kept in the entry, so a record of one leg gives a row that combines it
// with the latest known values of the other leg and of the spread book.
void FillLegRow(const MW_SPREAD_ENTRY& s, CMWThrdHndSpdResult& row, bool ratios) {
    const SPREAD_LEG_VALUES a{s.leg1_price, s.leg1_buy_price, s.leg1_buy_quantity, s.leg1_sell_price,
                              s.leg1_sell_quantity};
    const SPREAD_LEG_VALUES b{s.leg2_price, s.leg2_buy_price, s.leg2_buy_quantity, s.leg2_sell_price,
                              s.leg2_sell_quantity};
    const SPREAD_BOOK_VALUES book{s.spread_buy_price, s.spread_buy_quantity, s.spread_sell_price,
                                  s.spread_sell_quantity};
    SPREAD_ROW_VALUES v{};
    CUtility::GetSpreadRowValues(a, b, book, &v);
    row.leg1_token = s.leg1_token;
    row.leg2_token = s.leg2_token;
    row.kind = 5;
    row.price_difference = s.price_difference;
    row.leg_buy_price = v.buy_spread;
    row.leg_buy_quantity = v.buy_spread_quantity;
    row.leg_sell_price = v.sell_spread;
    row.leg_sell_quantity = v.sell_spread_quantity;
    row.buy_gap = v.buy_against_book;
    row.buy_gap_quantity = v.buy_against_book_quantity;
    row.sell_gap = v.book_against_sell;
    row.sell_gap_quantity = v.book_against_sell_quantity;
    // Without ratios those fields keep what the caller put there, which is zero for a row made
    // with empty braces.
    if (!ratios) return;
    CUtility::GetRatioRowValues(a, b, &v);
    row.buy_ratio = v.buy_ratio;
    row.buy_ratio_quantity = v.buy_ratio_quantity;
    row.sell_ratio = v.sell_ratio;
    row.sell_ratio_quantity = v.sell_ratio_quantity;
    row.price_ratio = v.last_ratio;
}

}  // namespace

int CMktWatchThrdHndlr::ComputeSpreadLeg(const uint8_t* rec, MW_SPREAD_ENTRY& s, CMWThrdHndSpdResult& row, int leg) {
    const int32_t volume = Get32(rec + 8), price = Get32(rec + 12);
    const int32_t buyQuantity = Get32(rec + 56), buyPrice = Get32(rec + 60);
    const int32_t sellQuantity = Get32(rec + 116), sellPrice = Get32(rec + 120);
    // Only the leg this record belongs to is overwritten; the other keeps its values from earlier
    // packets.
    if (leg == 0) {
        s.leg1_volume = volume, s.leg1_price = price, s.leg1_buy_price = buyPrice;
        s.leg1_buy_quantity = buyQuantity, s.leg1_sell_price = sellPrice, s.leg1_sell_quantity = sellQuantity;
    } else {
        s.leg2_volume = volume, s.leg2_price = price, s.leg2_buy_price = buyPrice;
        s.leg2_buy_quantity = buyQuantity, s.leg2_sell_price = sellPrice, s.leg2_sell_quantity = sellQuantity;
    }
    s.price_difference = Diff32(s.leg2_price, s.leg1_price);
    FillLegRow(s, row, true);
    // A leg without volume leaves the flag at 0, so a row built before both legs have traded can
    // be told apart.
    row.traded = s.leg1_volume > 0 && s.leg2_volume > 0 ? 1 : 0;
    return row.traded;
}

void CMktWatchThrdHndlr::Decode7211Spread(uint8_t* packet, std::vector<CMWThrdHndSpdResult>*& spreads) {
    if (!CSpdMBP::SwapBookBytes(packet, m_nLength)) return LogShort(kSpreadMBP);
    const int32_t leg1 = Get32(packet + 40), leg2 = Get32(packet + 44);
    auto [from, to] = m_Spreads.equal_range(std::to_string(leg1));
    for (auto it = from; it != to; ++it) {
        MW_SPREAD_ENTRY& s = *it->second;
        if (s.leg1_token != leg1) break;
        // Several spreads can share a first leg, so the search goes on until the second leg
        // matches too. Only the first full match is updated.
        if (s.leg2_token != leg2) continue;
        // These stay in the entry, so later 7208 rows of the legs are worked out against this
        // book.
        s.spread_buy_price = Get32(packet + 74);
        s.spread_buy_quantity = Get32(packet + 70);
        s.spread_sell_price = Get32(packet + 124);
        s.spread_sell_quantity = Get32(packet + 120);
        CMWThrdHndSpdResult row{};
        FillLegRow(s, row, false);
        StartSpreads(spreads);
        spreads->push_back(row);
        return;
    }
}

void CMktWatchThrdHndlr::Decode7213(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    if (m_nLength < 76) return LogShort(kAssetPrice);
    for (size_t o : {40, 44, 48, 52, 72}) Conv32(packet + o);
    const int32_t asset = Get32(packet + 40);
    const tagAssetTokenMapData* held = GetAssetCounts(asset);
    // An asset that is not held gives no row. A held one always gives one, even without dependants
    // or a bond yield to fill in.
    if (!held) return;
    CMWThrdHndResult row;
    row.token = asset;
    row.market_type = 1;
    MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(asset, 1);
    if (entry && !entry->dependants.empty()) ComputeGreeksForDependants(*entry, asset, row);
    if (held->yield_flag == 1) ComputeBondYield(asset, Get32(packet + 52), row);
    AppendRow(results, row);
}

// Sends the packet itself instead of handing rows back, and only to windows that hold contracts of
// this asset. Window numbers start at 1, the counts at index 0.
void CMktWatchThrdHndlr::Decode7214FO(uint8_t* packet) {
    if (m_nLength < 44) return LogShort(kAssetBcast);
    const int32_t asset = Conv32(packet + 40);
    const tagAssetTokenMapData* held = GetAssetCounts(asset);
    if (!held) return;
    for (const Target& t : MarketWatchTargets()) {
        if (held->counts[t.number - 1] <= 0 || !::IsWindow(t.window)) continue;
        // A failed post is not negative: Deliver keeps the packet waiting and returns 1. Negative
        // here means a packet over 1024 bytes, which would fail for the remaining windows as well.
        if (Deliver(t, packet, WM_MW_RAW_BCAST, nullptr, nullptr) < 0) return;
    }
}

void CMktWatchThrdHndlr::Decode1131CM(uint8_t*, std::vector<CMWThrdHndResult>*& results) {
    StartRows(results);
}

void CMktWatchThrdHndlr::Decode1131FO(uint8_t*, std::vector<CMWThrdHndResult>*& results) {
    StartRows(results);
}

void CMktWatchThrdHndlr::Decode7130(uint8_t* packet, std::vector<CMWThrdHndResult>*& results) {
    // This count sits in the header and is already in host order, and the records follow the
    // header directly, so CountedRecords does not fit.
    const int16_t count = Get16(packet + kHeaderField12);
    const int n = WholeRecords(count, m_nLength, kHeader, k7130Record);
    if (n != count && count > 0) {
        LogShort(kOpenInterest);
        Put16(packet + kHeaderField12, static_cast<int16_t>(n));
    }
    CKorvexDB* db = Db();
    for (int r = 0; r < n; ++r) {
        uint8_t* rec = packet + kHeader + static_cast<size_t>(r) * k7130Record;
        const int32_t token = Conv32(rec);
        const int32_t oi = Conv32(rec + 4);
        // Comes after both conversions, so the packet's records are all in host order even where
        // no row is made.
        if (token > 1000) continue;
        auto held = m_Subscriptions.find(token);
        if (held == m_Subscriptions.end()) continue;
        // The entry lists must never be left empty in the map, as front() needs an element. The
        // open interest is remembered in this one entry for all market types of the token.
        MW_TOKEN_SUBSCRIPTION& first = held->second.front();  // the token's first filed entry
        if (oi == first.last_open_interest) continue;
        ldb_oi_info stored{};
        // The rise is taken against the stored figure: 1500 now against 1200 stored gives 300. No
        // database or no stored figure counts as no rise. The 64-bit subtraction cannot overflow,
        // and the result is capped when it goes into the row.
        const int64_t rise = db && db->GetOIInfo(token, &stored) == 0 ? int64_t{oi} - stored.value_8 : 0;
        if (rise <= 0) continue;
        CMWThrdHndResult row;
        row.token = token;
        row.market_type = 0;
        row.oi_change = static_cast<int32_t>(std::min<int64_t>(rise, INT32_MAX));
        // Set only when a row is made, so a value without a rise is compared with the database
        // again next time.
        first.last_open_interest = oi;
        AppendRow(results, row);
    }
}

int32_t CMktWatchThrdHndlr::ExchTodayStart() const {
    int32_t today = 0;
    m_Session.GetUtility().GetTodayExchTime(today);
    return today;
}

// The caller must set the row's token and market type first, as both choose what is read. Returns
// 0 with the row untouched when the contract cannot be read.
int CMktWatchThrdHndlr::FillContractStatus(const MW_TOKEN_SUBSCRIPTION&, CMWThrdHndResult& row) {
    CKorvexDB* db = Db();
    ldb_security_info contract{};
    if (!db || db->GetSecurityInfoByToken(row.token, &contract) != 0) return 0;
    // Market types 1 to 4 map to indexes 0 to 3; another type leaves the status alone but still
    // gets the window below.
    if (row.market_type >= 1 && row.market_type <= 4) row.contract_status = contract.market_state[row.market_type - 1].status;
    const int32_t start = contract.master_long_36_43[1];  // the dated window, offsets 116 and 120
    const int32_t end = contract.master_long_36_43[2];
    const int32_t today = ExchTodayStart();
    // The start day counts and the end day does not: with 100 and 200, a today of 100 is inside
    // and 200 is outside. A zero start means no window, a zero end one that stays open.
    row.dated_window = start != 0 && start <= today && (end == 0 || end > today) ? 1 : 0;
    return 1;
}
