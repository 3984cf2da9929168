// A window's queue of host requests parked while its market's send allowance
// is used up; flushed first in, first out when the next invitation arrives.
// Used only on its owner's thread, so it has no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// One parked request as the caller hands it over: its length and the
// request itself, zero-filled after its end.
struct PENDING_MSG_RECORD {
    int32_t length;
    uint8_t request[1024];
};
static_assert(sizeof(PENDING_MSG_RECORD) == 1028);

class CPendingMsgQ {
public:
    static constexpr int kMaxRequest = 1024;

    CPendingMsgQ() = default;
    virtual ~CPendingMsgQ();
    CPendingMsgQ(const CPendingMsgQ&) = delete;
    CPendingMsgQ& operator=(const CPendingMsgQ&) = delete;

    // Appends a copy; false (nothing queued) when the record's length is
    // outside 0..1024 or memory runs out.
    bool AddMessageToPendingList(const PENDING_MSG_RECORD& record);
    // Takes the oldest request into buffer (1024 bytes) and its length;
    // returns the number of requests left (0 and nothing copied when empty).
    int GetMessageFromList(uint8_t* buffer, int32_t& length);
    // The oldest request without taking it, or null when empty.
    const PENDING_MSG_RECORD* PeekFirst() const;
    void DropFirst();
    void DeleteList();
    int GetCount() const { return static_cast<int>(m_Blocks.size()); }

private:
    std::deque<PENDING_MSG_RECORD> m_Blocks;
};
