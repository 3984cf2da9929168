#include "inquiry/CReplyWaitQueue.h"

#include <algorithm>
#include <map>

CReplyWaitQueue& CReplyWaitQueue::Of(int kind) {
    static std::map<int, CReplyWaitQueue> queues;
    return queues[kind];
}

void CReplyWaitQueue::Push(const void* window, int32_t key) { m_Waiting.push_back({window, key}); }

void CReplyWaitQueue::Remove(const void* window) {
    m_Waiting.erase(std::remove_if(m_Waiting.begin(), m_Waiting.end(),
                                   [window](const Entry& e) { return e.window == window; }),
                    m_Waiting.end());
    if (m_RoundOwner == window) m_RoundOwner = nullptr;
}

bool CReplyWaitQueue::Waits(const void* window) const {
    return std::any_of(m_Waiting.begin(), m_Waiting.end(), [window](const Entry& e) { return e.window == window; });
}

void CReplyWaitQueue::Clear() {
    m_Waiting.clear();
    m_Round.clear();
    m_RoundOwner = nullptr;
    m_CopiesLeft = 0;
}

bool CReplyWaitQueue::Claim(const void* window, const uint8_t* bytes, size_t length, int32_t key, int copies) {
    // A further copy of the reply being handed round: the same bytes while
    // copies are left (a different reply starts a new round even if a window
    // closed before its copy came).
    if (m_CopiesLeft > 0 && m_Round.size() == length && std::equal(m_Round.begin(), m_Round.end(), bytes)) {
        --m_CopiesLeft;
        return window != nullptr && m_RoundOwner == window;
    }
    m_Round.assign(bytes, bytes + length);
    m_CopiesLeft = std::max(copies, 1) - 1;
    m_RoundOwner = nullptr;
    const auto it = std::find_if(m_Waiting.begin(), m_Waiting.end(),
                                 [key](const Entry& e) { return key == kAnyKey || e.key == kAnyKey || e.key == key; });
    if (it != m_Waiting.end()) {
        m_RoundOwner = it->window;
        m_Waiting.erase(it);
    }
    return window != nullptr && m_RoundOwner == window;
}
