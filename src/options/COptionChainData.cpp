// The data store's feeders: one broadcast the decoder posted the chain,
// taken apart into the buffer of its kind.
#include "options/COptionChainData.h"

#include <algorithm>
#include <cmath>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/BroadcastFields.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

using namespace mwbcast;

namespace {

// Host prices are whole numbers of ten-millionths: 12500000 becomes 1.25 once divided by this.
constexpr double kPriceScale = 10000000.0;
constexpr int kNormalMarket = 1;  // the one book class the chain shows
constexpr int16_t kSegmentCash = 0;
constexpr int16_t kSegmentDerivatives = 1;
// A derivatives book type whose last price is not a trade's.
constexpr int16_t kBookTypeNoTrade = 2;

// 7201 of the derivatives segment: the first market type's block.
constexpr size_t k7201Block = 4;
// These offsets count from the market block, not from the record: with the block at byte 4, the
// last price at 18 sits at byte 22 of the record.
constexpr size_t k7201BuyQuantity = 2, k7201BuyPrice = 6, k7201SellQuantity = 10, k7201SellPrice = 14,
                 k7201LastPrice = 18;
// Unlike the block's fields, this one counts from the start of the record.
constexpr size_t k7201OpenInterest = 82;
// 7202.
constexpr size_t k7202MarketType = 4, k7202OpenInterest = 14;
// 7208 of the cash segment.
constexpr size_t k7208CmBook = 2, k7208CmLastPrice = 10;
// 7208 of the derivatives segment.
constexpr size_t k7208Book = 4, k7208Volume = 8, k7208LastPrice = 12, k7208BuyQuantity = 56, k7208BuyPrice = 60,
                 k7208SellQuantity = 116, k7208SellPrice = 120, k7208Close = 198;

double Price(int32_t hostUnits) { return hostUnits / kPriceScale; }

// The records of a packet that arrived whole, counted at byte 40.
int Records(const uint8_t* packet, size_t length, size_t size) {
    // A missing packet, or one that ends before its records begin, yields zero, so the callers'
    // loops do not run and the count field is not read.
    if (!packet || length < kRecordsOffset) return 0;
    return WholeRecords(Get16(packet + kCountOffset), length, kRecordsOffset, size);
}

}  // namespace

// The session is held by reference and must outlive the store. The release function starts as the
// pool's own and can be replaced through SetRelease.
COptionChainData::COptionChainData(CAppSession& session, CKorvexDB* db)
    : m_Session(session), m_pDb(db), m_Release(&ReleaseResultMessage) {
    m_CashDepth.Reset();
    m_DerivDepth.Reset();
    m_RoundRobin.Reset();
    m_OpenInterest.Reset();
}

COptionChainData::~COptionChainData() = default;

// Looked up at each call rather than stored, so a change of the session's database is picked up.
// The result can be null, which the caller has to check.
CKorvexDB* COptionChainData::Db() const { return m_pDb ? m_pDb : m_Session.m_pDatabase; }

int COptionChainData::GetBookClass(int bookType) {
    // The broadcast's book types of each market class (normal, odd lot, spot, auction).
    enum : int { kBookNormal = 1, kBookNormalNoTrade = 2, kBookOddLot = 5, kBookSpot = 6, kBookAuction = 7 };
    enum : int { kClassNone = 0, kClassNormal = 1, kClassOddLot = 2, kClassSpot = 3, kClassAuction = 4 };
    switch (bookType) {
    case kBookNormal:
    // Type 2 shares the class of type 1, so a row without a trade still passes the normal-market
    // filter; ProcessDerivDepth tells the two apart afterwards by the raw type.
    case kBookNormalNoTrade: return kClassNormal;
    case kBookOddLot: return kClassOddLot;
    case kBookSpot: return kClassSpot;
    case kBookAuction: return kClassAuction;
    default: return kClassNone;
    }
}

// A linear scan in which the first match wins when a token and class appear twice. Null results
// give -1, the same as no match, so callers need only one test.
int COptionChainData::FindResultEntry(int32_t token, int32_t bookClass, const std::vector<CMWThrdHndResult>* results) {
    if (!results) return -1;
    for (size_t i = 0; i < results->size(); ++i)
        if ((*results)[i].token == token && (*results)[i].market_type == bookClass) return static_cast<int>(i);
    return -1;
}

// The three flags are cleared first, so a broadcast that is not handled reads as no feed and no
// data. Each handler resets only its own buffer; the others keep older contents, and a reader must
// go by the feed kind. The futures price also survives from one broadcast to the next.
void COptionChainData::ProcessBroadcast(MW_RESULT_MSG* message, LPARAM packet) {
    m_nFeedKind = kOcFeedNone;
    m_nDataReady = 0;
    m_nFuturesPriceChanged = 0;
    uint8_t* data = nullptr;
    if (message && packet && CUtility::LockMessage(packet, reinterpret_cast<void**>(&data), 1) && data) {
        // What arrived: the decoder's length, within the pooled block.
        const auto* node = reinterpret_cast<const MSG_POOL_NODE*>(packet);
        // The smaller of the two lengths bounds every later read: a stated 600 bytes in a block of
        // 512 counts as 512. A block size of zero or less gives length 0, and then not even the
        // code is read.
        const size_t length = node->block_size > 0 ? std::min<size_t>(message->length, node->block_size) : 0;
        const std::vector<CMWThrdHndResult>* results = message->results;
        const int16_t segment = message->segment;
        const int16_t code = length >= kHeader ? Get16(data + kCodeOffset) : 0;
        // Code and segment are tested together because 7208 comes from both segments with
        // different record layouts.
        if (code == kMarketStats && segment == kSegmentDerivatives) {
            ProcessRoundRobin(data, length, results);
        } else if (code == kTickerOI && segment == kSegmentDerivatives) {
            ProcessOpenInterest(data, length, results);
        } else if (code == kMBP && segment == kSegmentCash) {
            ProcessCashDepth(data, length, results);
        } else if (code == kMBP && segment == kSegmentDerivatives) {
            ProcessDerivDepth(data, length, results);
        }
    }
    // Reached also when the message is null or the lock fails. The packet and result rows are gone
    // after this call, so the handlers copy the values they keep.
    m_Release(message, packet);
}

void COptionChainData::ProcessRoundRobin(const uint8_t* packet, size_t length,
                                         const std::vector<CMWThrdHndResult>* results) {
    m_RoundRobin.Reset();
    if (!packet || !results) return;
    const int n = Records(packet, length, k7201RecordFO);
    for (int r = 0; r < n; ++r) {
        const uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7201RecordFO;
        const int32_t token = Get32(rec);
        const uint8_t* block = rec + k7201Block;
        // Token 0 means no futures contract is set. This test comes before the result lookup, so
        // the futures need no result row. The record is not appended either: a packet holding only
        // the futures sets the price-changed flag but leaves data-ready at 0, and a reader has to
        // look at both.
        if (m_nFuturesToken != 0 && token == m_nFuturesToken) {
            m_dFuturesPrice = Price(Get32(block + k7201LastPrice));
            m_nFuturesPriceChanged = 1;
            continue;
        }
        const int found = FindResultEntry(token, kNormalMarket, results);
        if (found < 0) continue;
        const CMWThrdHndResult& row = (*results)[static_cast<size_t>(found)];
        OC_ROUND_ROBIN_ENTRY e{};
        e.token = token;
        e.present = 1;
        e.best_buy_quantity = Get32(block + k7201BuyQuantity);
        e.best_buy_price = Price(Get32(block + k7201BuyPrice));
        e.best_sell_quantity = Get32(block + k7201SellQuantity);
        e.best_sell_price = Price(Get32(block + k7201SellPrice));
        e.last_traded_price = Price(Get32(block + k7201LastPrice));
        e.open_interest = Get32(rec + k7201OpenInterest);
        // Only the first entry of the row's greeks is taken; -1 stands for a volatility that is
        // not available.
        e.implied_volatility = row.greeks.empty() ? -1.0 : row.greeks.begin()->second.iv;
        e.change = 0;
        m_RoundRobin.Append(e);
    }
    if (m_RoundRobin.count > 0) {
        m_nFeedKind = kOcFeedRoundRobin;
        m_nDataReady = 1;
    }
}

// The result rows are not used: every normal-market record is kept, whether or not its token
// belongs to the chain, so matching tokens to rows is left to the reader.
void COptionChainData::ProcessOpenInterest(const uint8_t* packet, size_t length,
                                           const std::vector<CMWThrdHndResult>*) {
    m_OpenInterest.Reset();
    const int n = Records(packet, length, k7202Record);
    for (int r = 0; r < n; ++r) {
        const uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7202Record;
        if (Get16(rec + k7202MarketType) != kNormalMarket) continue;
        m_OpenInterest.Append(OC_OI_ENTRY{Get32(rec), 1, Get32(rec + k7202OpenInterest)});
    }
    if (m_OpenInterest.count > 0) {
        m_nFeedKind = kOcFeedOpenInterest;
        m_nDataReady = 1;
    }
}

// This buffer holds one underlying, not a list. If its token occurs twice in a packet, the later
// record overwrites the price.
void COptionChainData::ProcessCashDepth(const uint8_t* packet, size_t length,
                                        const std::vector<CMWThrdHndResult>* results) {
    m_CashDepth.Reset();
    const int n = Records(packet, length, k7208RecordCM);
    for (int r = 0; r < n; ++r) {
        const uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7208RecordCM;
        const int32_t token = Get16(rec);  // sign-extended
        // An unset underlying token is 0, so without the first test a record with token 0 would
        // match it.
        if (token == 0 || token != m_nUnderlyingToken) continue;
        if (GetBookClass(Get16(rec + k7208CmBook)) != kNormalMarket) continue;
        const int found = FindResultEntry(token, kNormalMarket, results);
        if (found < 0) continue;
        m_CashDepth.token = token;
        // Kept in host units, whereas the derivatives handlers convert their prices with Price.
        m_CashDepth.last_traded_price = Get32(rec + k7208CmLastPrice);
        // Copied under each option's key, so one record of the underlying can carry volatilities
        // for many options.
        for (const auto& [option, greeks] : (*results)[static_cast<size_t>(found)].greeks)
            m_CashDepth.implied_volatilities[option] = greeks.iv;
        m_nFeedKind = kOcFeedCashDepth;
        m_nDataReady = 1;
    }
}

void COptionChainData::ProcessDerivDepth(const uint8_t* packet, size_t length,
                                         const std::vector<CMWThrdHndResult>* results) {
    m_DerivDepth.Reset();
    const int n = Records(packet, length, k7208RecordFO);
    CKorvexDB* db = Db();
    for (int r = 0; r < n; ++r) {
        const uint8_t* rec = packet + kRecordsOffset + static_cast<size_t>(r) * k7208RecordFO;
        const int32_t token = Get32(rec);
        const int16_t book = Get16(rec + k7208Book);
        const int32_t last = Get32(rec + k7208LastPrice);
        if (m_nFuturesToken != 0 && token == m_nFuturesToken) {
            // Without a trade the previous futures price stays and the changed flag is not set.
            if (book != kBookTypeNoTrade) {
                m_dFuturesPrice = Price(last);
                m_nFuturesPriceChanged = 1;
            }
            continue;
        }
        // Null results skip every option here, yet the futures record above is still taken.
        if (GetBookClass(book) != kNormalMarket || FindResultEntry(token, kNormalMarket, results) < 0) continue;
        OC_DEPTH_ENTRY e{};
        e.token = token;
        e.book_class = kNormalMarket;
        e.best_buy_quantity = Get32(rec + k7208BuyQuantity);
        e.best_buy_price = Price(Get32(rec + k7208BuyPrice));
        e.best_sell_quantity = Get32(rec + k7208SellQuantity);
        e.best_sell_price = Price(Get32(rec + k7208SellPrice));
        e.book_type = book;
        if (book == kBookTypeNoTrade) {
            // -1 marks the absence of a trade, so the change is set to 0 instead of being worked
            // out against the close.
            e.last_traded_price = -1;
            e.change = 0;
        } else {
            e.last_traded_price = Price(last);
            // With a last price of 12500000 and a close of 12000000, the change is 1.25 - 1.20 =
            // 0.05.
            e.change = Price(last) - Price(Get32(rec + k7208Close));
        }
        e.total_traded_quantity = Get32(rec + k7208Volume);
        // Priced as the chain's fill prices it: the option's own contract, the
        // store's model, rates and futures price.
        e.implied_volatility = -1;
        ldb_security_info contract{};
        if (db && db->GetSecurityInfoByToken(token, &contract) == 0) {
            // Back to host units, rounded because the product can fall just below the whole number
            // and a plain cast would lose a unit. A futures record earlier in this packet has
            // already updated the price, so the options after it are valued on the new one.
            int32_t future = static_cast<int32_t>(std::llround(m_dFuturesPrice * kPriceScale));
            if (future <= 0 && m_nFuturesToken > 0) db->GetMarketInfoByMarket(m_nFuturesToken, &future);
            double vol = 0;
            // The underlying price is passed as 0 to have it looked up. If no volatility is found,
            // the entry keeps its -1 and is still appended.
            if (ComputeImpliedVol(token, contract.asset_token, last, 0, contract.strike_price, contract.option_type,
                                  contract.expiry_date, vol, future))
                e.implied_volatility = vol;
        }
        m_DerivDepth.Append(e);
    }
    if (m_DerivDepth.count > 0) {
        m_nFeedKind = kOcFeedDerivDepth;
        m_nDataReady = 1;
    }
}
