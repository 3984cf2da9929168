/*
 * Sends the terminal's requests over the current link and keeps the state they share. A numbered
 * request takes the next sequence number, makes sure a block covering it is stored, and is then
 * posted or parked until FlushPendingRequests. One lock guards the counter, the parked queue and
 * the trade-modification marks; the traded quantities have their own. Without a link nothing is
 * sent. LoadSequenceNumber has to run before the first numbered request, or numbering starts from
 * 0 again.
 */
#include "ordertrade/COTHostHelperFOImpl.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "ordertrade/HostWire.h"

COTHostHelperFOImpl::COTHostHelperFOImpl() = default;
COTHostHelperFOImpl::~COTHostHelperFOImpl() = default;

// The object is never deleted, so it stays usable while other statics are destroyed at exit.
COTHostHelperFOImpl* GetOTHostHelperFO() {
    // A function-local static is created once, whichever thread asks first.
    static COTHostHelperFOImpl* const helper = new COTHostHelperFOImpl();
    return helper;
}

int COTHostHelperFOImpl::SendNumbered(void* request, size_t length, uint8_t* sequenceField, bool consultAllowance) {
    COTHostLink* link = GetLink();
    if (link == nullptr) return 0;
    // Held until the request is posted, so numbers leave in order. The mutex is not recursive:
    // link calls made under it must not come back into a method that locks it.
    std::lock_guard<std::mutex> lock(m_RequestLock);
    const int32_t number = m_SequenceNumber + 1;
    ReserveSequenceNumber(link, number);
    wire::PutBe32(sequenceField, static_cast<uint32_t>(number));
    bool parked = false;
    if (consultAllowance && link->IsTcpLink()) {
        // Negative means failure, 0 parked, and a positive answer lets the request be posted now.
        const int answer = link->CanSendOrQueue(request, &m_Pending, length);
        if (answer < 0) return 0;  // had to be parked but could not be
        parked = answer == 0;
    }
    // A parked request keeps the number it was built with, so the counter
    // moves on for it as for a posted one.
    if (!parked && !link->PostToHost(request, length)) return 0;
    // Reached only on success. With the counter at 41, a failed request leaves it there and the
    // next one takes 42 again.
    m_SequenceNumber = number;
    return 1;
}

// Stores the end of a new block before a number above the stored one goes
// out. A store that fails reserves nothing: the request still goes, and the
// next one tries again.
void COTHostHelperFOImpl::ReserveSequenceNumber(COTHostLink* link, int32_t number) {
    // The link is compared too, because a block stored through one link says nothing about
    // another's database.
    if (link == m_ReservedLink && number <= m_ReservedUpTo) return;
    // Number 1 stores 1000 and number 1001 stores 2000; near the top the end is held at INT32_MAX
    // instead of overflowing.
    const int32_t last = number > INT32_MAX - (kSequenceBlock - 1) ? INT32_MAX : number + (kSequenceBlock - 1);
    if (link->StoreUniqueSeqNo(last) != 0) return;
    m_ReservedLink = link;
    m_ReservedUpTo = last;
}

int COTHostHelperFOImpl::PostUnnumbered(const void* request, size_t length) {
    COTHostLink* link = GetLink();
    return link != nullptr && link->PostToHost(request, length) ? 1 : 0;
}

int COTHostHelperFOImpl::FlushPendingRequests() {
    COTHostLink* link = GetLink();
    if (link == nullptr) return 0;
    std::lock_guard<std::mutex> lock(m_RequestLock);
    return link->FlushPendingQueue(&m_Pending);
}

int COTHostHelperFOImpl::DiscardPendingRequests() {
    COTHostLink* link = GetLink();
    std::lock_guard<std::mutex> lock(m_RequestLock);
    int dropped = 0;
    uint8_t buffer[CPendingMsgQ::kMaxRequest];
    int32_t length = 0;
    while (m_Pending.GetCount() > 0) {
        m_Pending.GetMessageFromList(buffer, length);
        ++dropped;
        // Without a link, or when too short to be an order request, the entry is still dropped and
        // counted, just not logged.
        if (link == nullptr || length < static_cast<int32_t>(sizeof(ORDER_REQUEST))) continue;
        ORDER_REQUEST r;
        std::memcpy(&r, buffer, sizeof r);
        int16_t code;
        std::memcpy(&code, r.header.code, 2);
        char line[160];
        std::snprintf(line, sizeof line, "Pending request discarded: code %d token %d side %d quantity %d number %d",
                      code, ordertrade::GetBe32(r.token), ordertrade::GetBe16(r.side),
                      ordertrade::GetBe32(r.quantity), ordertrade::GetBe32(r.sequence));
        link->WriteAppLog(line);
    }
    return dropped;
}

int COTHostHelperFOImpl::GetPendingCount() {
    std::lock_guard<std::mutex> lock(m_RequestLock);
    return m_Pending.GetCount();
}

// The stored value is a block's end. If 37 was the last number sent from block 1 to 1000, the
// counter resumes at 1000 and 1001 goes next, leaving a gap but no repeat.
void COTHostHelperFOImpl::LoadSequenceNumber() {
    COTHostLink* link = GetLink();
    if (link == nullptr) return;
    int32_t stored = 0;
    const bool found = link->GetUniqueSeqNo(&stored) == 0;
    std::lock_guard<std::mutex> lock(m_RequestLock);
    // This database's block is not known here: the next number stores one.
    m_ReservedLink = nullptr;
    if (found) m_SequenceNumber = stored;  // nothing stored: unchanged
}

int32_t COTHostHelperFOImpl::GetSequenceNumber() {
    std::lock_guard<std::mutex> lock(m_RequestLock);
    return m_SequenceNumber;
}

void COTHostHelperFOImpl::SetSequenceNumber(int32_t value) {
    std::lock_guard<std::mutex> lock(m_RequestLock);
    m_SequenceNumber = value;
    // Forgetting the block makes the next number store a new one, since the new value may lie
    // outside the old range.
    m_ReservedLink = nullptr;
}

void COTHostHelperFOImpl::StoreTradeModMarks(int32_t tradeNumber, uint8_t marks) {
    std::lock_guard<std::mutex> lock(m_RequestLock);
    m_TradeModMarks[tradeNumber] = marks;
}

int COTHostHelperFOImpl::GetTradeModMarks(int32_t tradeNumber, uint8_t* marks) {
    std::lock_guard<std::mutex> lock(m_RequestLock);
    auto it = m_TradeModMarks.find(tradeNumber);
    if (it == m_TradeModMarks.end()) return 0;
    if (marks != nullptr) *marks = it->second;
    return 1;
}

int COTHostHelperFOImpl::RemoveTradeModMarks(int32_t tradeNumber) {
    std::lock_guard<std::mutex> lock(m_RequestLock);
    return m_TradeModMarks.erase(tradeNumber) > 0 ? 1 : 0;
}

// Each part stops at its first blank or NUL. "FUTCUR" and "USDINR" give 6 + 1 + 6 = 13 characters,
// then four blanks. The longest parts fill exactly 17.
void COTHostHelperFOImpl::FormatContractName(const char* source, char* out) {
    int n = 0;
    for (int i = 0; i < 6 && source[i] != ' ' && source[i] != '\0'; ++i) out[n++] = source[i];
    out[n++] = ' ';
    for (int i = 6; i < 16 && source[i] != ' ' && source[i] != '\0'; ++i) out[n++] = source[i];
    while (n < 17) out[n++] = ' ';
    out[n] = '\0';
}

// A code outside 1 to 8 leaves the target as it was, so the caller must have set it beforehand.
void COTHostHelperFOImpl::CopyTypeCode(int typeCode, int16_t* target) {
    if (typeCode >= 1 && typeCode <= 8) *target = static_cast<int16_t>(typeCode);
}

// A negative exponent gives a fraction: base 10 with -2 gives 0.01.
double COTHostHelperFOImpl::IntPower(int base, int16_t exponent) {
    return std::pow(static_cast<double>(base), static_cast<double>(exponent));
}

int COTHostHelperFOImpl::GetTradedQuantities(int32_t token, TRDQTYDATA* out) {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    // User category 3 gets 0 even if the map holds the token.
    if (session != nullptr && session->m_UserCategory == 3) return 0;
    std::lock_guard<std::mutex> lock(m_TradedLock);
    auto it = m_TradedQuantities.find(token);
    if (it == m_TradedQuantities.end()) return 0;
    if (out != nullptr) *out = it->second;
    return 1;
}

void COTHostHelperFOImpl::LoadTradedQuantities() {
    // Rebuilt from the user database's trades by the link (LoadTradedQuantities.cpp).
    RebuildTradedQuantities();
}
