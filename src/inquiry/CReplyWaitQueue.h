// The process-wide queue of inquiry windows waiting for a host reply, one per
// window kind. The connection hands every open window of a kind its own copy
// of a reply; the copies of one reply arrive one after another, and only the
// oldest waiting window (whose key the reply carries) takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CReplyWaitQueue {
public:
    static constexpr int32_t kAnyKey = 0;

    // The queue of window kind `kind`.
    static CReplyWaitQueue& Of(int kind);

    // One request sent by `window`; `key` is what its reply must carry (kAnyKey: any).
    void Push(const void* window, int32_t key = kAnyKey);
    // Forgets every request of a window (it escaped or closed).
    void Remove(const void* window);
    bool Waits(const void* window) const;
    bool Empty() const { return m_Waiting.empty(); }
    size_t Size() const { return m_Waiting.size(); }
    void Clear();

    // The copy `bytes` of a reply carrying `key` (kAnyKey: a reply that names
    // nothing, such as a refusal) has reached `window`, one of
    // `copies` open windows of the kind: true when it is this window's. The
    // first copy of a reply picks the oldest matching request and removes it;
    // the further copies of the same reply go to nobody else.
    bool Claim(const void* window, const uint8_t* bytes, size_t length, int32_t key, int copies);

private:
    struct Entry {
        const void* window;
        int32_t key;
    };
    std::deque<Entry> m_Waiting;
    // The reply whose copies are being handed round.
    std::vector<uint8_t> m_Round;
    const void* m_RoundOwner = nullptr;
    int m_CopiesLeft = 0;
};
