#include "host/CTCPInteractive.h"

#include <cstring>

#include "app/CAppSession.h"
#include "host/CNetworkWindow.h"
#include "host/HostLinkServices.h"
#include "host/HostTexts.h"
#include "host/HostWire.h"
#include "host/PreparedRequest.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"

namespace {

int OwnerMarket(CNetworkWindow* owner) { return owner ? owner->GetMarketIndex() : 0; }

}  // namespace

CTCPInteractive::CTCPInteractive(CNetworkWindow* owner, const char* address, const char* port,
                                 const char* localAddress)
    : CTCP(owner, address, port, localAddress),
      m_pHelper(std::make_shared<CTCPInteractiveHelper>(this, OwnerMarket(owner))) {}

CTCPInteractive::~CTCPInteractive() {
    if (m_pHelper) m_pHelper->Abandon();
    ReleaseParked();
}

void CTCPInteractive::ReleaseParked() {
    for (const ParkedRequest& p : m_Parked) CUtility::FreeMessage(reinterpret_cast<LPARAM>(p.node), 1);
    m_Parked.clear();
}

void CTCPInteractive::Close() {
    // The handle is cleared so that a later close never reaches a socket it
    // no longer owns.
    if (m_Socket != INVALID_SOCKET) closesocket(m_Socket);
    m_Socket = INVALID_SOCKET;
    m_Connected = 0;
    m_Connecting = 0;
    ReleaseParked();
    // A helper still inside its dialog finishes with it and is let go then.
    if (m_pHelper) m_pHelper->Abandon();
    m_pHelper = std::make_shared<CTCPInteractiveHelper>(this, OwnerMarket(m_pOwner));
}

void CTCPInteractive::Send(int length, MSG_POOL_NODE* node) { TCPsend(length, node); }

void CTCPInteractive::SendPrepared(int length, MSG_POOL_NODE* node) { TCPsend(length, node, true); }

void CTCPInteractive::TCPsend(int length, MSG_POOL_NODE* node, bool prepared) {
    if (!m_Connected) {
        // Requests wait in order until the first invitation; one connect
        // serves them all. They are finished when they go.
        m_Parked.push_back({length, node});
        if (!m_Connecting) {
            Initialize();
            if (Open() != 0) m_Connecting = 1;
        }
        return;
    }
    void* data = nullptr;
    if (!node || !CUtility::LockMessage(reinterpret_cast<LPARAM>(node), &data, 1)) {
        AfxMessageBox(host_text::kLockFailed, MB_OK);
        if (node) CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
        return;
    }
    if (length < 0 || length > node->block_size) {
        // The length does not describe the node's data: framed as nothing.
        length = length < 0 ? 0 : node->block_size;
    }
    // The pooled block is this window's until freed: its header is finished
    // where it lies and the framing copies it from there; the block goes back
    // to its pool after the send, off the way to the socket.
    uint8_t* request = static_cast<uint8_t*>(data);
    uint8_t digest[16];
    const bool ahead = prepared && length + host::kPreparedTailLength <= node->block_size &&
                       host::TakePreparedRequest(request, length, digest);
    if (!ahead && length >= host::kHeaderLength) host::FinishRequestHeader(request, runtime::PcTimeMs());
    // The helper may be replaced while its dialog is open: keep this one alive.
    std::shared_ptr<CTCPInteractiveHelper> helper = m_pHelper;
    const int r = helper->FrameAndSend(request, length, ahead ? digest : nullptr);
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
    if (r == CTCPInteractiveHelper::kFailed) {
        AfxMessageBox(host_text::kTcpSendFailed, MB_OK);
        if (m_hOwner) ::PostMessage(m_hOwner, WM_CONNECTION_LOST, 0, 0);
    } else if (r == CTCPInteractiveHelper::kDropped) {
        WriteAppLog("Request dropped before it was sent");
    }
}

void CTCPInteractive::SendParked() {
    while (!m_Parked.empty() && m_Connected) {
        ParkedRequest p = m_Parked.front();
        m_Parked.pop_front();
        TCPsend(p.length, p.node);
    }
}

LRESULT CTCPInteractive::OnEvent(WPARAM wParam, LPARAM lParam) {
    // A notification of a socket closed earlier is not this link's.
    if (static_cast<SOCKET>(wParam) != m_Socket || m_Socket == INVALID_SOCKET) return 0;
    const WORD event = WSAGETSELECTEVENT(lParam);
    const WORD error = WSAGETSELECTERROR(lParam);
    auto lost = [this] {
        Close();
        if (m_hOwner) ::PostMessage(m_hOwner, WM_CONNECTION_LOST, 0, 0);
        return 0;
    };
    if (error != 0) {
        if (event == FD_CLOSE) return lost();
        if (error == WSAECONNREFUSED) {
            AfxMessageBox(host_text::kGpxNotRunning, MB_OK);
            return lost();
        }
        if (event == FD_CONNECT) return lost();
        if (event != FD_READ) return 0;
    }
    switch (event) {
    case FD_CONNECT:
        m_Connected = 1;
        m_Connecting = 0;
        break;
    case FD_CLOSE:
        return lost();
    case FD_READ:
        OnReceive();
        break;
    default:
        break;
    }
    return 0;
}

void CTCPInteractive::OnReceive() {
    uint8_t area[kFrameArea];
    int n = 0;
    std::shared_ptr<CTCPInteractiveHelper> helper = m_pHelper;
    const int r = helper->ReadAndValidate(area, &n);
    if (r == CTCPInteractiveHelper::kFailed) {
        if (m_hOwner) ::PostMessage(m_hOwner, WM_CONNECTION_LOST, 0, 0);
        return;
    }
    if (r != CTCPInteractiveHelper::kDone || n < host::kHeaderLength) return;
    const int16_t code = static_cast<int16_t>(host::GetBe16(area + host::kHeaderCodeOffset));
    if (code == 7777) {
        if (host::GetBe16(area + 12) == n) UnpackCompressedBlock(area, n, -1);
        return;
    }
    if (host::GetBe16(area + host::kHeaderLengthOffset) != n) return;
    CUtility::SwapHeaderBytes(area);
    if (m_pOwner) m_pOwner->ProcessMessage(area, n, -1);
}

int CTCPInteractive::WaitReadable(int timeoutMs) { return sock::WaitReadable(m_Socket, timeoutMs); }
int CTCPInteractive::WaitWritable(int timeoutMs) { return sock::WaitWritable(m_Socket, timeoutMs); }

void CTCPInteractive::SetMarketAllowance(int16_t count) {
    CAppSession* session = m_pOwner ? m_pOwner->GetSession() : nullptr;
    if (session) session->GetUtility().SetSendAllowance(OwnerMarket(m_pOwner), count);
}

void CTCPInteractive::AnnounceInvitation(int16_t allowance) {
    const int market = OwnerMarket(m_pOwner);
    CAppSession* session = m_pOwner ? m_pOwner->GetSession() : nullptr;
    if (!session) return;
    for (int kind : CTCPInteractiveHelper::kRequestingKinds) {
        for (const TASK_INFO& e : session->g_WindowList.Entries(kind)) {
            if (!e.window) continue;
            ::PostMessage(e.window->GetSafeHwnd(), WM_INVITATION, static_cast<WPARAM>(market),
                          static_cast<LPARAM>(allowance));
            return;
        }
    }
}

void CTCPInteractive::WriteAppLog(const char* line) { GetHostLinkServices().WriteAppLog(line); }
