/*
 * Takes a pooled broadcast message, decodes it by its code and segment, and posts the resulting
 * rows to the market watch windows and the visible option chain. OnBroadcast drives it: it settles
 * the usable length, runs one decoder branch, wraps packet and rows in a shared body and hands
 * that to the posting methods. Those rely on m_nSegment, m_nLength and m_Current, which
 * OnBroadcast sets for the packet in hand, so they belong inside its call. Window lists are cached
 * and read again when the registry's change count moves.
 */
#include "marketwatch/CMktWatchThrdHndlr.h"

#include <algorithm>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/SharedResults.h"
#include "marketwatch/WatchHandles.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"
#include "runtime/FeatureLinks.h"

using namespace mwbcast;

BEGIN_MESSAGE_MAP(CMktWatchThrdHndlr, CWnd)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_MW_SUBSCRIBE, OnSubscribeToken)
    ON_MESSAGE(WM_MW_UNSUBSCRIBE, OnUnsubscribeToken)
    ON_MESSAGE(WM_MW_SPREAD_SUBSCRIBE, OnSpreadSubscribe)
    ON_MESSAGE(WM_MW_SPREAD_UNSUBSCRIBE, OnSpreadUnsubscribe)
    ON_MESSAGE(WM_MW_CROSS_SUBSCRIBE, OnCrossSubscribe)
    ON_MESSAGE(WM_MW_CROSS_UNSUBSCRIBE, OnCrossUnsubscribe)
    ON_MESSAGE(WM_MW_ASSET_SUBSCRIBE, OnAssetSubscribe)
    ON_MESSAGE(WM_MW_ASSET_UNSUBSCRIBE, OnAssetUnsubscribe)
    ON_MESSAGE(WM_MW_ASSET_RELEASE_ALL, OnAssetReleaseAll)
    ON_MESSAGE(WM_MW_RELOAD_RATES, OnReloadRates)
    ON_MESSAGE(WM_OC_SET_UNDERLYING, OnSetUnderlying)
    ON_MESSAGE(WM_OC_CLEAR_UNDERLYING, OnClearUnderlying)
    ON_MESSAGE(WM_OC_SET_FUTURES, OnSetFutures)
    ON_MESSAGE(WM_OC_CLEAR_FUTURES, OnClearFutures)
    ON_MESSAGE(WM_MW_RESULTS_TAKEN, OnResultsTaken)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CMktWatchThrdHndlr::CMktWatchThrdHndlr(CAppSession& session, CKorvexDB* db)
    : m_Session(session), m_pDb(db), m_Flow(ProcessFlowCounts()) {
    // Slot n serves watch number n + 1. The counters come from ProcessFlowCounts and not from this
    // object, so they are reset here; the waiting queues all share the one m_Copies.
    for (int n = 0; n < kMwWatchCount; ++n) {
        m_Flow[n].outstanding.store(0);
        m_Flow[n].waiting.store(0);
        m_Flow[n].decoder.store(nullptr);
        m_Flow[n].askPosted.store(false);
        m_Flow[n].number = n + 1;
        m_Waiting[n].UseCopies(&m_Copies);
    }
    LoadRateSettings();
}

CMktWatchThrdHndlr::~CMktWatchThrdHndlr() {
    // Results still travelling to a window keep their counter's address.
    for (int n = 0; n < kMwWatchCount; ++n) m_Flow[n].decoder.store(nullptr);
    delete m_SpareBody;
}

// A database given to the constructor wins; otherwise the session's pointer is read at every call,
// so a later change of it is picked up.
CKorvexDB* CMktWatchThrdHndlr::Db() const { return m_pDb ? m_pDb : m_Session.m_pDatabase; }

COptionPricing* CMktWatchThrdHndlr::Pricing() const { return GetRuntimeFeatures().pricing; }

LRESULT CMktWatchThrdHndlr::OnHostData(WPARAM wParam, LPARAM lParam) { return OnBroadcast(wParam, lParam); }

// Owns the pooled message from entry: each way out gives it up once, by FreeMessage or, once a
// shared body holds it, by releasing that body.
LRESULT CMktWatchThrdHndlr::OnBroadcast(WPARAM wParam, LPARAM lParam) {
    uint8_t* packet = nullptr;
    if (!CUtility::LockMessage(lParam, reinterpret_cast<void**>(&packet), 1)) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    // The low byte of wParam is the segment and its high word the sender's length, 0 meaning none
    // given. So 0x00C80001 is segment 1 with 200 bytes.
    m_nSegment = static_cast<int16_t>(wParam & 0xFF);
    m_Copies.StartPacket();  // the windows' merges of this packet share their copies
    // What arrived: the pooled block, the length the sender gave and the
    // header's own length, whichever is least.
    size_t length = static_cast<size_t>(reinterpret_cast<MSG_POOL_NODE*>(lParam)->block_size);
    if (HIWORD(wParam) != 0) length = std::min<size_t>(length, HIWORD(wParam));
    // Read before the stated length is checked, so that LogShort can name the broadcast; 0 when
    // even the header did not arrive whole.
    const int16_t code = length >= kHeader ? Get16(packet + kCodeOffset) : 0;
    if (length >= kHeader) {
        const int16_t stated = Get16(packet + kLengthOffset);
        // A stated length below the header, negative ones included, becomes 0 and ends in the
        // short branch. Cast straight to size_t, a negative one would turn huge and the minimum
        // would ignore it.
        length = stated < static_cast<int16_t>(kHeader) ? 0 : std::min<size_t>(length, static_cast<size_t>(stated));
    }
    if (length < kHeader) {
        LogShort(code);
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    // The copies the windows get are as long as what was read.
    Put16(packet + kLengthOffset, static_cast<int16_t>(length));
    // The decoders get only the packet pointer, so this member carries the limit for reads from
    // it.
    m_nLength = length;

    // Both stay null unless a decoder sets them, and null means there are no rows of that sort to
    // post.
    std::vector<CMWThrdHndResult>* results = nullptr;
    std::vector<CMWThrdHndSpdResult>* spreads = nullptr;
    const bool cd = m_nSegment == 1;
    bool handled = true;
    switch (code) {
    case kTicker: cd ? Decode7200FO(packet, results) : Decode7200CM(packet, results); break;
    case kMarketStats: cd ? Decode7201FO(packet, results) : Decode7201CM(packet, results); break;
    // Outside segment 1 this code is not decoded but still counts as handled, so it passes through
    // the shared body with no rows.
    case kTickerOI:
        if (cd) Decode7202FO(packet, results);
        break;
    case kMBP:
        if (cd) {
            Decode7208FO(packet, results);
            DecodeSpread7208FO(packet, spreads);
        } else {
            Decode7208CM(packet, results);
        }
        break;
    case kSpreadMBP: Decode7211Spread(packet, spreads); break;
    case kAssetPrice: Decode7213(packet, results); break;
    case kAssetBcast:
        if (cd) Decode7214FO(packet);
        break;
    case kAuctionReply: cd ? Decode1131FO(packet, results) : Decode1131CM(packet, results); break;
    case kOpenInterest: Decode7130(packet, results); break;
    default: handled = false; break;  // 7305, 7340 and the rest: released unread
    }

    if (handled && code != kAssetBcast) {
        // Every window posted this packet shares it and its rows (below).
        m_Current = mwshared::Acquire(reinterpret_cast<MSG_POOL_NODE*>(lParam), &m_SpareBody);
        // The swap moves the rows without copying them. The pointer must then follow to the shared
        // body, since the decoder's vector now holds what the body had before.
        if (results) {
            m_Current->results.swap(*results);
            results = &m_Current->results;
        }
        if (spreads) {
            m_Current->spreads.swap(*spreads);
            spreads = &m_Current->spreads;
        }
    }
    if (handled && code == kAssetPrice) {
        if (results) PostAssetResults(packet, results);
        // The token ends at byte 44 and the price at byte 56, so each has its own length check: a
        // packet of 50 bytes gives a token but posts no price.
        const int32_t asset = m_nLength >= 44 ? Get32(packet + 40) : 0;
        if (VisibleOptionChain() && m_SelectedAsset > 0 && asset == m_SelectedAsset && m_nLength >= 56)
            PostOptionChainPrice(WM_OC_UNDERLYING_PRICE, Get32(packet + 52), asset);
    } else if (handled && code != kAssetBcast) {
        if (results || spreads) PostResultsToMarketWatches(packet, results, spreads);
        // Called even when both pointers are null, because a 7202 is judged by the tokens in the
        // packet itself.
        PostResultsToOptionChain(packet, results, spreads);
    }
    if (m_Current) {
        mwshared::Release(m_Current, &m_SpareBody);  // the packet goes with the last window's release
        m_Current = nullptr;
    } else {
        CUtility::FreeMessage(lParam, 1);
    }
    return 0;
}

// The returned list is a member refilled by the next call, so don't keep the reference across one.
const std::vector<CMktWatchThrdHndlr::Target>& CMktWatchThrdHndlr::MarketWatchTargets() {
    m_Targets.clear();
    // The registered watches are read again only when the registry's market
    // watches changed.
    const uint64_t changes = m_Session.g_WindowList.Changes(kKindMarketWatch);
    // The flag forces the first read, which an initial count equal to the stored one would
    // otherwise skip.
    if (!m_WatchesRead || changes != m_WatchChanges) {
        m_WatchChanges = changes;
        m_WatchesRead = true;
        m_WatchHandles = m_Session.g_WindowList.Handles(kKindMarketWatch);
    }
    for (const HWND hwnd : m_WatchHandles) {
        if (!::IsWindow(hwnd)) continue;
        const int number = mwhandles::NumberOf(hwnd);
        // Number 0 is left out because callers index and shift by number - 1.
        if (number != 0) m_Targets.push_back({hwnd, number});
    }
    return m_Targets;
}

// The handle is cached, but existence and visibility are tested at every call, so a hidden chain
// gets nothing.
HWND CMktWatchThrdHndlr::VisibleOptionChain() {
    // The count first: an entry changed after it is read again next time.
    const uint64_t changes = m_Session.g_WindowList.Changes(kKindOptionChain);
    if (!m_ChainRead || changes != m_ChainChanges) {
        m_Chain = m_Session.g_WindowList.GetHandle(kKindOptionChain, 0);
        m_ChainChanges = changes;
        m_ChainRead = true;
    }
    return m_Chain && ::IsWindow(m_Chain) && ::IsWindowVisible(m_Chain) ? m_Chain : nullptr;
}

// A negative answer from Deliver ends the whole distribution, leaving the remaining windows
// without this packet.
void CMktWatchThrdHndlr::PostResultsToMarketWatches(const uint8_t* packet, std::vector<CMWThrdHndResult>* results,
                                                    std::vector<CMWThrdHndSpdResult>* spreads) {
    // The targets were checked just now on this thread; a window gone since
    // refuses the post, which keeps its results waiting until it is found gone.
    const std::vector<Target>& targets = MarketWatchTargets();
    const int16_t code = Get16(packet + kCodeOffset);
    // The numbers (bit n-1 for number n) whose windows were posted the
    // rows: a 7208 goes to each window at the first row its number holds,
    // so the windows are looked at only for a row that names a new number.
    uint32_t posted = 0;
    auto isPosted = [&](const Target& t) { return (posted >> (t.number - 1)) & 1; };
    if (results && code == kMBP) {
        for (const CMWThrdHndResult& row : *results) {
            const MwTokenSlots* held = m_TokenIndex.Find(row.token);
            if (!held || !held->counts) continue;
            // With holders 0101 and posted 0001, fresh is 0100: only number 3 is still to be
            // served, and it gets the full row set, not just this row.
            const uint32_t fresh = held->holders & ~posted;
            if (!fresh) continue;
            for (const Target& t : targets)
                if (((fresh >> (t.number - 1)) & 1) && Deliver(t, packet, WM_HOST_DATA, results, spreads) < 0) return;
            // Numbers without a window among the targets are marked too, so later rows naming them
            // don't search the list again.
            posted |= fresh;
        }
    } else if (results) {
        for (const Target& t : targets)
            if (Deliver(t, packet, WM_HOST_DATA, results, spreads) < 0) return;
    }
    // A window served in the 7208 branch already got the spreads along with its rows; this loop
    // reaches those that hold none of the rows' tokens.
    if (spreads) {
        for (const Target& t : targets)
            if (!isPosted(t) && Deliver(t, packet, WM_HOST_DATA, nullptr, spreads) < 0) return;
    }
}

void CMktWatchThrdHndlr::PostResultsToOptionChain(const uint8_t* packet, std::vector<CMWThrdHndResult>* results,
                                                  std::vector<CMWThrdHndSpdResult>* spreads) {
    if (!VisibleOptionChain()) return;
    auto heldByChain = [this](int32_t token) {
        const TOKENMAPDATA* c = GetTokenCounts(token);
        return c && c->counts[kMwOptionChainSlot - 1] > 0;
    };
    const int16_t code = Get16(packet + kCodeOffset);
    bool wanted = false;
    // One held token is enough, and the chain then receives all rows of the packet.
    if ((code == kMarketStats && m_nSegment == 1) || (code == kMBP && (m_nSegment == 0 || m_nSegment == 1))) {
        if (results)
            wanted = std::any_of(results->begin(), results->end(),
                                 [&](const CMWThrdHndResult& r) { return heldByChain(r.token); });
    } else if (code == kTickerOI && m_nSegment == 1) {
        const int n = WholeRecords(Get16(packet + kCountOffset), m_nLength, kRecordsOffset, k7202Record);
        for (int i = 0; i < n && !wanted; ++i) wanted = heldByChain(Get32(packet + kRecordsOffset + i * k7202Record));
    }
    if (!wanted) return;
    // The post carries m_Current's packet, so the one examined here must be that same buffer.
    if (!m_Current || packet != m_Current->packet->buffer) return;
    MW_RESULT_MSG* message = mwshared::AddPost(m_Current, results != nullptr, spreads != nullptr, m_nSegment, nullptr);
    // A refused post has no receiver to release the message, so it is released here.
    if (!m_Session.PostToRegisteredWindow(kKindOptionChain, 0, WM_HOST_DATA, reinterpret_cast<WPARAM>(message),
                                          reinterpret_cast<LPARAM>(m_Current->packet)))
        ReleaseResultMessage(message, 0);
}

void CMktWatchThrdHndlr::PostAssetResults(const uint8_t* packet, std::vector<CMWThrdHndResult>* results) {
    if (!results || results->empty()) return;
    // The first row's token alone decides which watches are served.
    const tagAssetTokenMapData* held = GetAssetCounts(results->front().token);
    if (!held) return;
    for (const Target& t : MarketWatchTargets()) {
        if (held->counts[t.number - 1] <= 0 || !::IsWindow(t.window)) continue;
        if (Deliver(t, packet, WM_MW_RESULT_7213, results, nullptr) < 0) return;
    }
}

void CMktWatchThrdHndlr::PostOptionChainPrice(UINT message, int32_t price, int32_t token) {
    if (!VisibleOptionChain()) return;
    // Going through uint32_t keeps a negative price from being sign-extended in a 64-bit wParam:
    // -5 travels as 0xFFFFFFFB, and a cast back to int32_t restores it.
    m_Session.PostToRegisteredWindow(kKindOptionChain, 0, message, static_cast<WPARAM>(static_cast<uint32_t>(price)),
                                     static_cast<LPARAM>(token));
}

// Writes at most one line per code and minute; repeats within the minute are only counted.
void CMktWatchThrdHndlr::LogShort(int16_t code) {
    const int64_t minute = runtime::PcTimeNow() / 60;  // the platform clock, which tests move
    auto& [lastMinute, count] = m_ShortLog[code];
    if (lastMinute == minute) {
        ++count;
        return;
    }
    std::string line = "Market watch decoder: broadcast " + std::to_string(code) +
                       " shorter than its fields or records, read only in part";
    // The count includes the packet already logged: five short ones in minute 100 give one line
    // then, and the next line, in minute 101, adds "5". A count of 1 adds nothing.
    if (count > 1) line += " (" + std::to_string(count) + " in the minute before)";
    CUtility::WriteAppLog(line);
    lastMinute = minute;
    count = 1;
}
