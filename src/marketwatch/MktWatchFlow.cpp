// Flow control of the decoder's posts to the market watches: a window with
// kMaxOutstanding results not yet freed gets nothing more for a while; what
// it would have got waits, merged by contract so that the newest value of
// each stays, and goes out once the window has taken what it has.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/SharedResults.h"
#include "platform/window/PostWithRelease.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

using namespace mwbcast;

namespace {

constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 50;
// The key family of the spread rows a 7208 of the legs gives; a 7211's rows
// (the spread book's own columns) wait under its code, apart from them.
constexpr int32_t kSpreadKey = -1;
// Units a flushed message's records may pass at most: the check of each
// record against them stays short.
constexpr size_t kMostPassed = 32;
constexpr int kPackFO = 4;          // 7208 records of one flushed packet (pooled blocks hold 1024 bytes)
constexpr int kPackCM = 5;
// Packets of waiting 7208 records one flushed message carries at most: the
// first in its pooled block, the others in its body (MW_SHARED_RESULTS::more),
// so that a window with much waiting takes it in few messages. Each packet
// counts in the window's outstanding results, so a window has no more ahead
// of anything posted behind them than with one packet a message.
constexpr size_t kPacksPerMessage = CMktWatchThrdHndlr::kMaxOutstanding;

// The counters' line is shared with the window's thread, which lowers the
// count: a field is written only when it changes, so the decoder's merges do
// not take the line from that thread each time. The decoder is the only
// writer of these fields, so its own last value is what it reads, and a value
// left standing was stored before any read of the count that follows.
template <typename T, typename V>
void StoreChanged(std::atomic<T>& field, V value) {
    if (field.load(std::memory_order_relaxed) != static_cast<T>(value)) field.store(static_cast<T>(value));
}

}  // namespace

MW_FLOW_COUNT* ProcessFlowCounts() {
    static MW_FLOW_COUNT counts[kMwWatchCount];
    return counts;
}

size_t CMktWatchThrdHndlr::WaitingCount(int number) const {
    return number >= 1 && number <= kMwWatchCount ? m_Waiting[number - 1].size() : 0;
}

int CMktWatchThrdHndlr::Deliver(const Target& target, const uint8_t* packet, UINT message,
                                const std::vector<CMWThrdHndResult>* results,
                                const std::vector<CMWThrdHndSpdResult>* spreads) {
    const int i = target.number - 1;
    MW_FLOW_COUNT& flow = m_Flow[i];
    const HWND window = target.window;
    if (m_FlowWindow[i] != window) {
        // Another window under this number: nothing of the old one counts.
        m_FlowWindow[i] = window;
        ClearWaiting(target.number);
        flow.outstanding.store(0);
        flow.waiting.store(0);
    }
    StoreChanged(flow.decoder, GetSafeHwnd());
    if (!m_Waiting[i].empty() || flow.outstanding.load() >= kMaxOutstanding) {
        Merge(target.number, packet, message, results, spreads);
        StoreChanged(flow.waiting, 1);  // before the count is read again: see ReleaseResultMessage
        if (flow.outstanding.load() < kMaxOutstanding) Flush(target.number);
        else ArmRetry();
        return 1;
    }
    const int posted = PostOne(window, message, packet, m_nLength, results, spreads, &flow);
    if (posted == 0) {
        Merge(target.number, packet, message, results, spreads);
        StoreChanged(flow.waiting, 1);
        ArmRetry();
    }
    return posted < 0 ? -1 : 1;
}

int CMktWatchThrdHndlr::PostOne(HWND window, UINT message, const uint8_t* packet, size_t length,
                                const std::vector<CMWThrdHndResult>* results,
                                const std::vector<CMWThrdHndSpdResult>* spreads, MW_FLOW_COUNT* flow) {
    CUtility& utility = m_Session.GetUtility();
    if (message == WM_MW_RAW_BCAST) {
        // The relayed 7214 carries no results; it is held back with them but not counted.
        if (length > 1024) return -1;
        return utility.PostPooledMessage(window, WM_MW_RAW_BCAST, 0, packet, length) ? 1 : 0;
    }
    // The packet being decoded goes out as it is, shared by its windows; any
    // other in a pooled copy of its own (Flush builds its packets in place).
    MW_SHARED_RESULTS* body = m_Current && packet == m_Current->packet->buffer ? m_Current : nullptr;
    if (!body) {
        MSG_POOL_NODE* node = utility.CopyToPooledBuffer(packet, length);
        if (!node) return -1;
        body = mwshared::Acquire(node);
        if (results) body->results = *results;
        if (spreads) body->spreads = *spreads;
    }
    return PostBody(window, message, body, results != nullptr, spreads != nullptr, flow);
}

int CMktWatchThrdHndlr::PostBody(HWND window, UINT message, MW_SHARED_RESULTS* body, bool withResults,
                                 bool withSpreads, MW_FLOW_COUNT* flow, int32_t packets) {
    MW_RESULT_MSG* msg = mwshared::AddPost(body, withResults, withSpreads, m_nSegment, flow);
    msg->weight = packets;
    if (flow) flow->outstanding.fetch_add(packets);  // before the window can free it
    const bool posted = platform::PostMessageWithRelease(window, message, reinterpret_cast<WPARAM>(msg),
                                                         reinterpret_cast<LPARAM>(body->packet),
                                                         ReleaseDroppedResult);
    if (!posted) {
        if (flow) flow->outstanding.fetch_sub(packets);
        msg->flow = nullptr;
        ReleaseResultMessage(msg, 0);
    }
    if (body != m_Current) mwshared::Release(body);
    return posted ? 1 : 0;
}

void CMktWatchThrdHndlr::ClearWaiting(int number) {
    m_Waiting[number - 1].Clear();
}

void CMktWatchThrdHndlr::Merge(int number, const uint8_t* packet, UINT message,
                               const std::vector<CMWThrdHndResult>* results,
                               const std::vector<CMWThrdHndSpdResult>* spreads) {
    const int16_t code = Get16(packet + kCodeOffset);
    const bool cd = m_nSegment == 1;
    // Every field is set again: the slot may hold an older unit's values.
    CMwWaitingUnits& waiting = m_Waiting[number - 1];
    auto slot = [&](const MwWaitingKey& key, bool record) -> MwWaitingUnit& {
        MwWaitingUnit& u = waiting.Slot(key);
        u.code = code;
        u.segment = m_nSegment;
        u.message = message;
        u.record = record;
        if (!u.spreads.empty()) u.spreads.clear();
        return u;
    };
    // The unit's copy of the packet's record `index`: the one another
    // window's unit took of it already (null returned: nothing to write), or
    // one to write, the header written. A window sent the packet without its
    // rows (for a spread only) shares copies only with windows sent it so.
    const uint32_t rowsless = results ? 0 : CMwRecordCopies::kWithoutRows;
    auto copyFor = [&](MwWaitingUnit& u, uint32_t index) -> MwRecordCopy* {
        if (index != CMwRecordCopies::kHeaderOnly) index += rowsless;
        if (MwRecordCopy* made = m_Copies.MadeOf(index)) {
            if (u.copy != made) {
                m_Copies.Hold(made);
                if (u.copy) m_Copies.Drop(u.copy);
                u.copy = made;
            }
            return nullptr;
        }
        MwRecordCopy* c = u.copy = m_Copies.Make(index, u.copy);
        std::memcpy(c->header.data(), packet, kHeader);
        return c;
    };
    auto whole = [&](const MwWaitingKey& key, const std::vector<CMWThrdHndResult>* rows) {
        MwWaitingUnit& u = slot(key, false);
        if (MwRecordCopy* c = copyFor(u, 0)) {
            c->body.assign(packet + kHeader, packet + m_nLength);
            if (rows) c->rows.assign(rows->begin(), rows->end());
            else c->rows.clear();
        }
        if (spreads) u.spreads.assign(spreads->begin(), spreads->end());
    };
    auto records = [&](size_t offset, size_t size, int count, auto keyOf, bool anyType) {
        const int n = WholeRecords(count, m_nLength, offset, size);
        for (int r = 0; r < n; ++r) {
            const uint8_t* rec = packet + offset + static_cast<size_t>(r) * size;
            const auto [token, type] = keyOf(rec);
            MwWaitingUnit& u = slot({code, token, type}, true);
            MwRecordCopy* c = copyFor(u, static_cast<uint32_t>(r));
            if (!c) continue;
            c->body.assign(rec, rec + size);
            // The record's rows over the ones the copy held.
            c->rows.clear();
            if (results)
                for (const CMWThrdHndResult& row : *results)
                    if (row.token == token && (anyType || row.market_type == type)) c->rows.push_back(row);
        }
    };
    switch (code) {
    case kTicker: {
        const int32_t token = cd ? Get32(packet + 40) : Get16(packet + 40);
        whole({code, token, MarketType7200(Get16(packet + 44))}, results);
        break;
    }
    case kAuctionReply:
        whole({code, m_nLength >= 44 ? Get32(packet + 40) : 0, m_nLength >= 46 ? Get16(packet + 44) : 0}, results);
        break;
    case kMarketStats:
        records(kRecordsOffset, cd ? k7201RecordFO : k7201RecordCM, Get16(packet + kCountOffset),
                [cd](const uint8_t* r) { return std::pair<int32_t, int32_t>{cd ? Get32(r) : Get16(r), 0}; }, true);
        break;
    case kTickerOI:
        records(kRecordsOffset, k7202Record, Get16(packet + kCountOffset),
                [](const uint8_t* r) { return std::pair<int32_t, int32_t>{Get32(r), Get16(r + 4)}; }, false);
        break;
    case kMBP:
        records(kRecordsOffset, cd ? k7208RecordFO : k7208RecordCM, Get16(packet + kCountOffset),
                [cd](const uint8_t* r) {
                    return std::pair<int32_t, int32_t>{cd ? Get32(r) : Get16(r),
                                                       CUtility::GetTypeGroup(Get16(r + (cd ? 4 : 2)))};
                },
                false);
        if (spreads)
            for (const CMWThrdHndSpdResult& s : *spreads) {
                // A 7208 of no records carries the spread row.
                MwWaitingUnit& u = slot({kSpreadKey, s.leg1_token, s.leg2_token}, true);
                if (MwRecordCopy* c = copyFor(u, CMwRecordCopies::kHeaderOnly)) {
                    c->body.clear();
                    c->rows.clear();
                }
                u.spreads.push_back(s);
            }
        break;
    case kOpenInterest:
        records(kHeader, k7130Record, Get16(packet + kHeaderField12),
                [](const uint8_t* r) { return std::pair<int32_t, int32_t>{Get32(r), 0}; }, true);
        break;
    case kSpreadMBP:
        whole({kSpreadMBP, Get32(packet + 40), Get32(packet + 44)}, nullptr);
        break;
    case kAssetPrice:
    case kAssetBcast:
        whole({code, Get32(packet + 40), 0}, results);
        break;
    default:
        break;
    }
}

void CMktWatchThrdHndlr::Flush(int number) {
    const int i = number - 1;
    MW_FLOW_COUNT& flow = m_Flow[i];
    CMwWaitingUnits& waiting = m_Waiting[i];
    HWND window = m_FlowWindow[i];
    if (!::IsWindow(window)) {
        ClearWaiting(number);
        flow.waiting.store(0);
        return;
    }
    const int16_t savedSegment = m_nSegment;
    bool stopped = false;
    // The units wait in arrival order: the oldest goes first.
    while (!waiting.empty() && flow.outstanding.load() < kMaxOutstanding) {
        const MwWaitingUnit& first = waiting.At(waiting.First());
        // The units of this message: 7208 records of one segment go together.
        m_Taken.assign(1, waiting.First());
        // A message of 7208 records carries as many packets as the window has room for.
        const size_t pack = first.segment == 1 ? kPackFO : kPackCM;
        const bool packs = first.code == kMBP && first.record && !first.copy->body.empty();
        if (packs) {
            const int32_t room = kMaxOutstanding - flow.outstanding.load();
            const size_t most = pack * std::min(static_cast<size_t>(std::max(room, 1)), kPacksPerMessage);
            // A record goes ahead of the units it passes only when none of
            // them is of its contract: a contract's newer value never goes
            // out before an older one of another family.
            m_Passed.clear();
            auto passed = [&](int32_t token) {
                return std::find(m_Passed.begin(), m_Passed.end(), token) != m_Passed.end();
            };
            for (int32_t at = waiting.Next(waiting.First());
                 at != CMwWaitingUnits::kNone && m_Taken.size() < most && m_Passed.size() < kMostPassed;
                 at = waiting.Next(at)) {
                const MwWaitingUnit& u = waiting.At(at);
                const bool gathers = u.code == kMBP && u.record && !u.copy->body.empty() && u.segment == first.segment;
                if (gathers && !passed(u.key.token)) {
                    m_Taken.push_back(at);
                    continue;
                }
                // Spread units are keyed by their two legs.
                m_Passed.push_back(u.key.token);
                if (u.key.family == kSpreadKey || u.key.family == kSpreadMBP) m_Passed.push_back(u.key.type);
            }
        }
        // The packet: the first unit's header, the count of a counted
        // packet, then the units' bodies. It is written straight into the
        // pooled block it travels in, and its rows straight into the body's
        // arrays (a relayed 7214 goes as a plain pooled copy).
        const bool counted = first.record && first.code != kOpenInterest;
        const size_t inFirst = packs ? std::min(m_Taken.size(), pack) : m_Taken.size();
        size_t length = counted ? kRecordsOffset : kHeader;
        for (size_t k = 0; k < inFirst; ++k) length += waiting.At(m_Taken[k]).copy->body.size();
        const bool raw = first.message == WM_MW_RAW_BCAST;
        MSG_POOL_NODE* node = nullptr;
        uint8_t* packet;
        if (raw) {
            m_FlushPacket.resize(length);
            packet = m_FlushPacket.data();
        } else {
            node = length <= 1024 ? GetMemoryManager()->GetBlock(length, true) : nullptr;
            if (!node) {
                stopped = true;
                break;
            }
            packet = node->buffer;
        }
        std::memcpy(packet, first.copy->header.data(), kHeader);
        size_t used = kHeader;
        if (first.record && first.code == kOpenInterest) {
            Put16(packet + kHeaderField12, 1);
        } else if (counted) {
            Put16(packet + kCountOffset, static_cast<int16_t>(first.copy->body.empty() ? 0 : inFirst));
            used = kRecordsOffset;
        }
        for (size_t k = 0; k < inFirst; ++k) {
            const MwUnitBytes& b = waiting.At(m_Taken[k]).copy->body;
            if (!b.empty()) std::memcpy(packet + used, b.data(), b.size());
            used += b.size();
        }
        Put16(packet + kLengthOffset, static_cast<int16_t>(length));
        m_nSegment = first.segment;
        // As first posted: spread rows alone carry no results array.
        const bool withRows = first.code != kSpreadMBP && !(first.code == kMBP && first.copy->body.empty());
        int posted;
        if (raw) {
            posted = PostOne(window, first.message, packet, length, nullptr, nullptr, &flow);
        } else {
            MW_SHARED_RESULTS* body = mwshared::Acquire(node);
            for (int32_t at : m_Taken) {
                const MwWaitingUnit& u = waiting.At(at);
                if (withRows) u.copy->rows.AppendTo(body->results);
                body->spreads.insert(body->spreads.end(), u.spreads.begin(), u.spreads.end());
            }
            // The further packets of up to `pack` records each, under their first record's header.
            int32_t packets = 1;
            for (size_t k = inFirst; k < m_Taken.size(); k += pack, ++packets) {
                const size_t records = std::min(pack, m_Taken.size() - k);
                size_t size = kRecordsOffset;
                for (size_t r = 0; r < records; ++r) size += waiting.At(m_Taken[k + r]).copy->body.size();
                const size_t start = body->more.size();
                body->more.resize(start + size);
                uint8_t* further = body->more.data() + start;
                std::memcpy(further, waiting.At(m_Taken[k]).copy->header.data(), kHeader);
                Put16(further + kCountOffset, static_cast<int16_t>(records));
                Put16(further + kLengthOffset, static_cast<int16_t>(size));
                size_t at = kRecordsOffset;
                for (size_t r = 0; r < records; ++r) {
                    const MwUnitBytes& b = waiting.At(m_Taken[k + r]).copy->body;
                    std::memcpy(further + at, b.data(), b.size());
                    at += b.size();
                }
            }
            posted = PostBody(window, first.message, body, withRows, !body->spreads.empty(), &flow, packets);
        }
        if (posted <= 0) {
            stopped = true;
            break;
        }
        for (int32_t at : m_Taken) waiting.Remove(at);
    }
    m_nSegment = savedSegment;
    if (waiting.empty()) {
        StoreChanged(flow.waiting, 0);
    } else {
        StoreChanged(flow.waiting, 1);
        if (stopped || flow.outstanding.load() < kMaxOutstanding) ArmRetry();
    }
}

void CMktWatchThrdHndlr::ArmRetry() {
    if (m_RetryArmed || !GetSafeHwnd()) return;
    m_RetryArmed = SetTimer(kRetryTimer, kRetryMs, nullptr) != 0;
}

void CMktWatchThrdHndlr::OnTimer(UINT_PTR id) {
    if (id != kRetryTimer) return;
    bool any = false;
    for (int n = 1; n <= kMwWatchCount; ++n) {
        if (m_Waiting[n - 1].empty()) continue;
        if (m_Flow[n - 1].outstanding.load() < kMaxOutstanding) Flush(n);
        any = any || !m_Waiting[n - 1].empty();
    }
    if (!any) {
        KillTimer(kRetryTimer);
        m_RetryArmed = false;
    }
}

LRESULT CMktWatchThrdHndlr::OnResultsTaken(WPARAM number, LPARAM) {
    const int n = static_cast<int>(number);
    if (n < 1 || n > kMwWatchCount) return 0;
    m_Flow[n - 1].askPosted.store(false);  // before the flush: a window that catches up with it asks again
    if (!m_Waiting[n - 1].empty()) Flush(n);
    return 0;
}
