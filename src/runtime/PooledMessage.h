// The receiving end of a pooled message: holds its buffer while the handler
// runs and gives it back when the handler returns, on every path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

class CPooledMessage {
public:
    // kind as CUtility::LockMessage takes it: 1 a pooled node, 0 a plain heap block.
    CPooledMessage(WPARAM wParam, LPARAM lParam, int kind = 1);
    explicit CPooledMessage(LPARAM lParam, int kind = 1) : CPooledMessage(0, lParam, kind) {}
    ~CPooledMessage();
    CPooledMessage(const CPooledMessage&) = delete;
    CPooledMessage& operator=(const CPooledMessage&) = delete;
    // Gives back a message that no handler reads.
    static void Discard(LPARAM lParam, int kind = 1) { CPooledMessage unread(lParam, kind); }

    // Whether the message carried a buffer.
    explicit operator bool() const { return m_Data != nullptr; }
    // The buffer as a T (null when there is none).
    template <class T = uint8_t>
    T* data() const {
        return static_cast<T*>(m_Data);
    }
    // The length the sender put in wParam's high word, its argument in the low word.
    size_t length() const { return HIWORD(static_cast<uintptr_t>(m_wParam)); }
    WORD argument() const { return LOWORD(static_cast<uintptr_t>(m_wParam)); }
    // Hands the message on (posted to another window, which frees it): this
    // receipt no longer gives it back.
    LPARAM Release() {
        m_Data = nullptr;
        const LPARAM handle = m_Handle;
        m_Handle = 0;
        return handle;
    }
    // The size of the pool block that carries it (0 without one): the most a
    // sender that gives no length can have written.
    size_t block_size() const;

private:
    WPARAM m_wParam;
    LPARAM m_Handle;
    int m_Kind;
    void* m_Data = nullptr;
};
