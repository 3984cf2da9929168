/*
 * Keeps receives posted on the feed's call and passes what arrives to the splitter. Once the call
 * is up, OnReceive posts two receives, and a completed one posts its successor before its data is
 * unpacked, so two stay waiting as long as posting succeeds.
 */
#include "host/CX25Broadcast.h"

#include "host/CNetworkWindow.h"
#include "host/HostTexts.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace x25 = platform::x25;

void CX25Broadcast::Close() {
    if (m_CallId != -1) x25::ClearCall(m_CallId, nullptr, 255, m_hOwner);
    m_CallId = -1;
}

void CX25Broadcast::Send(int, MSG_POOL_NODE* node) {
    AfxMessageBox(host_text::kX25BroadcastSend, MB_OK);
    // Send takes over the node even though it sends nothing, so the node is freed here.
    if (node) CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
}

void CX25Broadcast::OnReceive() {
    switch (m_Completion.kind) {
    case x25::kReqCall:
        if (m_DataReceived && m_pOwner) m_pOwner->PostTextToMessageArea(host_text::kBroadcastLoss);
        PostReceive();
        PostReceive();
        if (m_pOwner) m_pOwner->SetTimer(m_pOwner->GetWatchdogTimerId(), 45000);
        m_DataReceived = 0;
        m_LinkReady = 1;
        break;
    case 1:
        PostReceive();
        break;
    case x25::kReqReceive:
        // A receive left from an earlier call gets no successor; its buffer is only released.
        if (m_Completion.callId != m_CallId) {
            ReleaseCompletionBuffer();
            break;
        }
        PostReceive();
        if (m_Completion.buffer && m_Completion.length > 0)
            UnpackBroadcastBlock(m_Completion.buffer, m_Completion.length > kReceiveSize ? kReceiveSize
                                                                                        : m_Completion.length,
                                 -1);
        ReleaseCompletionBuffer();
        break;
    case x25::kReqSend:
        ReleaseCompletionBuffer();
        break;
    default:
        break;
    }
}

void CX25Broadcast::OnCallCleared() {
    // The base sets m_CallId to -1 first, so if the window calls Close during the message below,
    // no ClearCall is made for the ended call.
    CX25::OnCallCleared();
    // Sent, so that the window has closed the feed before the next completion.
    if (m_hOwner) ::SendMessage(m_hOwner, WM_CONNECTION_LOST, 0, 0);
}

void CX25Broadcast::PostReceive() {
    uint8_t* buffer = x25::AllocBuffer(kReceiveSize);
    if (!buffer) {
        AfxMessageBox(host_text::kX25AllocFailed, MB_OK);
        return;
    }
    if (x25::PostReceive(m_CallId, buffer, kReceiveSize, 0, m_hOwner) == -1) {
        PostConnectionLost();
        // A receive that was not posted brings no completion, so its buffer is released here.
        ReleaseBuffer(buffer);
    }
}
