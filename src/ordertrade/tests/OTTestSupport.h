// A fake link for the host helper's tests: a CD session with fixed values,
// a send allowance and the requests it was asked to post.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderRecords.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/COTHostLink.h"
#include "runtime/CPendingMsgQ.h"
#include "runtime/CUtility.h"

namespace ottest {

// Plays the host connection for the helper. PostToHost copies a request into posted and uses up
// one unit of allowance; when none is left, or requests already wait, CanSendOrQueue parks the
// request in the pending queue, and FlushPendingQueue later posts it from there in order. The
// other overrides answer from public fields that a test sets, or note their calls in them. The
// functions after the class fill an order record and read fields out of the posted bytes.
class FakeLink : public COTHostLink {
public:
    FakeLink() {
        session.m_UserId = 1234;
        session.m_UserTraderNumber = 7;
        std::memcpy(session.m_MemberId, "DEM01", 6);
        session.m_SystemValues70[0] = 3;
        session.m_SystemFlagsHigh[0] = 1;
    }
    CMarketSession session;
    int tcp = 1;
    int allowance = 1000;  // requests the host still takes
    int postFails = 0;
    std::vector<std::vector<uint8_t>> posted;
    std::vector<int32_t> stored;
    int32_t storedSeq = -1;  // -1: nothing in the database
    std::vector<std::string> logged;
    std::vector<ldb_order_info> trades;
    int tradesRead = 0;
    std::map<std::string, int32_t> tokens;  // by symbol
    std::mutex m;

    const CMarketSession* CdSession() override { return &session; }
    int IsTcpLink() override { return tcp; }
    // Answers 1 when the caller may post at once, 0 when the request was queued and -1 when the
    // queue did not take it.
    int CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) override {
        // A waiting request forces later ones into the queue even while allowance remains;
        // otherwise they would overtake it.
        if (queue->GetCount() == 0 && allowance > 0) return 1;
        PENDING_MSG_RECORD record{};
        std::memcpy(record.request, request, length);
        record.length = static_cast<int32_t>(length);
        return queue->AddMessageToPendingList(record) ? 0 : -1;
    }
    int PostToHost(const void* request, size_t length) override {
        std::lock_guard<std::mutex> lock(m);
        // Tested before anything is recorded, so a failed post leaves both posted and allowance as
        // they were.
        if (postFails) return 0;
        const auto* p = static_cast<const uint8_t*>(request);
        posted.emplace_back(p, p + length);
        --allowance;
        return 1;
    }
    // How many requests had been posted at each announcement of one.
    std::vector<size_t> announcedAt;
    void ExpectPost() override {
        std::lock_guard<std::mutex> lock(m);  // requests are built on several threads
        // An announcement made ahead of its post notes the number of requests before it, 0 for the
        // first, so a test can check that order.
        announcedAt.push_back(posted.size());
    }
    int FlushPendingQueue(CPendingMsgQ* queue) override {
        // PostToHost locks m itself and std::mutex is not recursive, so this loop must run without
        // holding it.
        while (queue->GetCount() > 0 && allowance > 0) {
            const PENDING_MSG_RECORD* first = queue->PeekFirst();
            // The record is dropped only after its post succeeded, so a failure leaves it first in
            // line for the next flush. Running out of allowance still answers 1, with requests
            // left waiting.
            if (!PostToHost(first->request, static_cast<size_t>(first->length))) return 0;
            queue->DropFirst();
        }
        return 1;
    }
    int massCancelNotices = 0;
    void NotifyOrderWindowOfMassCancel() override { ++massCancelNotices; }
    int StoreUniqueSeqNo(int32_t value) override {
        std::lock_guard<std::mutex> lock(m);
        stored.push_back(value);
        storedSeq = value;
        return 0;
    }
    int GetUniqueSeqNo(int32_t* out) override {
        // Answers -2 and leaves *out untouched until a value of 0 or more is set or stored.
        if (storedSeq < 0) return -2;
        *out = storedSeq;
        return 0;
    }
    void WriteAppLog(const std::string& line) override { logged.push_back(line); }
    int PriceDecimals(const std::string&) override { return 4; }
    int GetAllLatestTrades(std::vector<ldb_order_info>& out) override {
        out = trades;
        // The return value is set apart from the rows, so a test can pair any result code with any
        // list.
        return tradesRead;
    }
    CUtility utility;
    void HostOrderToDisplay(const void* confirmation, ldb_order_info* record) override {
        utility.HostOrderToDisplay(confirmation, record);
    }
    void HostTradeToDisplay(const void* confirmation, ldb_auction_order_info* record) override {
        utility.HostTradeToDisplay(confirmation, record);
    }
    int GetSecurityToken(const CONTRACT_DESC& desc, int32_t* token) override {
        // strnlen stops at the end of the array, so a symbol that fills the field without a
        // terminating zero is read correctly.
        auto it = tokens.find(std::string(desc.symbol, strnlen(desc.symbol, sizeof desc.symbol)));
        if (it == tokens.end()) return -1;
        *token = it->second;
        return 0;
    }
};

template <size_t N>
inline void Set(char (&f)[N], const char* text) {
    std::memset(f, 0, N);
    // Copies at most N - 1 characters over the zeros, so the field stays terminated: in a char[4],
    // "CLIENT" becomes "CLI".
    std::memcpy(f, text, std::min(std::strlen(text), N - 1));
}

// A day limit order of the regular lot: buy 10 USDINR futures at 72.5.
inline ORDER_INFO LimitOrder() {
    ORDER_INFO o{};
    o.operation = 5;
    Set(o.instrument_name, "FUTCUR");
    Set(o.symbol, "USDINR");
    Set(o.expiry_date, "26DEC2026");
    Set(o.strike_price, "-1");
    Set(o.option_type, "XX");
    o.token = 4711;
    Set(o.quantity, "10");
    Set(o.price, "72.5");
    Set(o.account, "ACC1");
    Set(o.disclosed_quantity, "DISCLOSED");
    Set(o.min_fill_quantity, "MF QTY");
    Set(o.participant, "PARTICIPANT");
    Set(o.pan, "ABCDE1234F");
    o.price_kind = 'L';
    o.side = 1;
    o.book_type = 1;
    o.pro_client = 2;
    o.validity = 1;
    o.open_close = 'O';
    return o;
}

// Field readers of a built request.
inline int32_t Be32(const std::vector<uint8_t>& r, size_t at) {
    // Each high byte is widened to uint32_t before the shift, which keeps a top byte of 0x80 or
    // more from being shifted into the sign of an int. Four 0xFF bytes give -1.
    return static_cast<int32_t>(uint32_t(r[at]) << 24 | uint32_t(r[at + 1]) << 16 | uint32_t(r[at + 2]) << 8 |
                                r[at + 3]);
}
inline int16_t Be16(const std::vector<uint8_t>& r, size_t at) { return static_cast<int16_t>(r[at] << 8 | r[at + 1]); }
inline int16_t Native16(const std::vector<uint8_t>& r, size_t at) {
    int16_t v;
    // Copied rather than read through a cast pointer, since the offset need not be aligned for an
    // int16_t.
    std::memcpy(&v, &r[at], 2);
    return v;
}
inline uint16_t FlagsLe(const std::vector<uint8_t>& r, size_t at) { return static_cast<uint16_t>(r[at] | r[at + 1] << 8); }
inline std::string Bytes(const std::vector<uint8_t>& r, size_t at, size_t n) {
    return std::string(reinterpret_cast<const char*>(&r[at]), n);
}
inline double BeDouble(const std::vector<uint8_t>& r, size_t at) {
    uint8_t b[8];
    // Turns the big-endian bytes round for a little-endian machine.
    for (int i = 0; i < 8; ++i) b[i] = r[at + 7 - i];
    double v;
    std::memcpy(&v, b, 8);
    return v;
}

}  // namespace ottest
