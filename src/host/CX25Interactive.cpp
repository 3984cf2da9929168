/*
 * Carries requests and replies over an X.25 call that is placed when a request first needs it.
 * Until the call is up, Send collects requests in m_Waiting; the call's completion sets
 * m_LinkReady and lets OnReceive send them in order. A request's node belongs to this class from
 * Send on and is freed by SendNow or Close. When the call is cleared, OnCallCleared resets the
 * state so that a later Send can place a new one.
 */
#include "host/CX25Interactive.h"

#include <cstring>

#include "host/CNetworkWindow.h"
#include "host/HostTexts.h"
#include "host/HostWire.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

namespace x25 = platform::x25;

CX25Interactive::~CX25Interactive() { Close(); }  // the call ends with its window

void CX25Interactive::Close() {
    if (m_CallId != -1) {
        x25::X25Block clear{};
        clear.length = 2;
        clear.bytes[0] = 100;
        clear.bytes[1] = 100;
        x25::ClearCall(m_CallId, &clear, 255, m_hOwner);
    }
    m_CallId = -1;
    m_Calling = 0;
    m_LinkReady = 0;
    for (const WaitingRequest& w : m_Waiting) CUtility::FreeMessage(reinterpret_cast<LPARAM>(w.node), 1);
    m_Waiting.clear();
}

void CX25Interactive::Send(int length, MSG_POOL_NODE* node) {
    if (m_CallId == -1 || m_LinkReady == 0) {
        // Requests wait in order for the call; one call serves them all.
        m_Waiting.push_back({length, node});
        // Of three requests made before the call is up, the first places it and the other two only
        // join the list.
        if (!m_Calling) {
            m_Calling = 1;
            Initialize();
            Open();
            if (m_CallId == -1) m_Calling = 0;  // not placed: the next request tries again
        }
        return;
    }
    SendNow(length, node);
}

void CX25Interactive::SendNow(int length, MSG_POOL_NODE* node) {
    void* data = nullptr;
    if (!node || !CUtility::LockMessage(reinterpret_cast<LPARAM>(node), &data, 1)) {
        AfxMessageBox(host_text::kLockFailed, MB_OK);
        if (node) CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
        return;
    }
    if (length < 0) length = 0;
    if (length > node->block_size) length = node->block_size;
    uint8_t* buffer = length > 0 ? x25::AllocBuffer(length) : nullptr;
    if (!buffer) {
        AfxMessageBox(host_text::kX25BufferAllocFailed, MB_OK);
        CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
        return;
    }
    std::memcpy(buffer, data, static_cast<size_t>(length));
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
    if (length >= host::kHeaderLength) {
        CUtility::SwapHeaderBytes(buffer);
        CUtility::StampHeaderTime(buffer + 15, buffer + 17, buffer + 19, buffer + 21);
        // The four stamped values sit in the odd bytes 15 to 21. Their even neighbours are zeroed,
        // so 13 in byte 15 reads as 0x000D in big-endian order. The clearing after it covers bytes
        // 22-37 and stops just before the length at 38.
        buffer[14] = buffer[16] = buffer[18] = buffer[20] = 0;
        std::memset(buffer + 22, 0, 16);
    }
    // A sent buffer comes back with its completion.
    if (x25::Send(m_CallId, buffer, length, 0, m_hOwner) != 0) {
        AfxMessageBox(host_text::kX25SendFailed, MB_OK);
        PostConnectionLost();
        // Only a failed send frees the buffer here; after a good one the kReqSend completion does.
        ReleaseBuffer(buffer);
    }
}

void CX25Interactive::OnReceive() {
    switch (m_Completion.kind) {
    case x25::kReqCall:
        PostReceive();
        m_LinkReady = 1;
        m_Calling = 0;
        while (!m_Waiting.empty() && m_CallId != -1) {
            WaitingRequest w = m_Waiting.front();
            // Taken off the list before SendNow frees its node, so Close cannot free it again.
            m_Waiting.pop_front();
            SendNow(w.length, w.node);
        }
        break;
    case 1:
        PostReceive();
        break;
    case x25::kReqReceive: {
        if (m_Completion.callId != m_CallId) {
            ReleaseCompletionBuffer();
            break;
        }
        PostReceive();
        uint8_t* buffer = m_Completion.buffer;
        const int n = m_Completion.length > kReceiveSize ? kReceiveSize : m_Completion.length;
        if (buffer && n >= host::kHeaderLength) {
            // Read in wire order, since the header is swapped only after the length has matched.
            const int16_t code = static_cast<int16_t>(host::GetBe16(buffer + host::kHeaderCodeOffset));
            // A compressed block is measured by its own total length.
            const int length = code == 7777 ? host::GetBe16(buffer + 12) : host::GetBe16(buffer + 38);
            // A block whose own length differs from the bytes received is dropped without a
            // notice: with 300 in the field and 280 received, nothing is processed and the buffer
            // is just released.
            if (length == n) {
                if (code == 7777) {
                    UnpackCompressedBlock(buffer, n, -1);
                } else {
                    CUtility::SwapHeaderBytes(buffer);
                    ++m_Delivered;
                    if (m_pOwner) m_pOwner->ProcessMessage(buffer, n, -1);
                }
            }
        }
        ReleaseCompletionBuffer();
        break;
    }
    case x25::kReqSend:
        ReleaseCompletionBuffer();
        break;
    default:
        break;
    }
}

void CX25Interactive::OnCallCleared() {
    CX25::OnCallCleared();
    // The base has set m_CallId to -1; with m_Calling cleared too, the next Send can place a call.
    // Requests still waiting stay listed for it.
    m_LinkReady = 0;
    m_Calling = 0;
    PostConnectionLost();
}

void CX25Interactive::PostReceive() {
    uint8_t* buffer = x25::AllocBuffer(kReceiveSize);
    if (!buffer) {
        AfxMessageBox(host_text::kX25AllocFailed, MB_OK);
        return;
    }
    if (x25::PostReceive(m_CallId, buffer, kReceiveSize, 0, m_hOwner) == -1) {
        PostConnectionLost();
        ReleaseBuffer(buffer);
    }
}
