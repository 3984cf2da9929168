/*
 * Carries requests to the host over one transport and hands the replies to Route. The constructor
 * settles on TCP or X.25 for the life of the window. Requests arrive as pooled blocks at
 * OnSendToHost, which unpacks their mode and length and sets the call addresses before sending.
 * m_SendMode remembers the last mode, so a return to mode 0 can be noticed.
 */
#include "host/CInteractive.h"

#include "app/CAppSession.h"
#include "host/CNetworkProtocol.h"
#include "host/CTCPInteractive.h"
#include "host/CX25Interactive.h"
#include "host/HostLinkServices.h"
#include "host/PreparedRequest.h"
#include "common/WindowMessages.h"
#include "runtime/CUtility.h"

CInteractive::CInteractive(int market, CAppSession* session, int reportFlag)
    : CNetworkWindow(market, session), m_ReportFlag(reportFlag) {
    SortOrderedCodes();
    const CHostSettings& s = GetHostSettings();
    // TCP needs both a report flag of 0 and the exact text "TCP"; an empty or different setting
    // gives X.25.
    if (reportFlag != 0 || s.GetValue(market, "InteractiveProtocol") != "TCP") {
        m_pTransport = new CX25Interactive(this, s.GetValue(market, "InteractiveAddress").c_str(),
                                           s.GetValue(market, "LocalAddress").c_str(),
                                           s.GetValue(market, "InteractiveCallData").c_str(),
                                           s.GetValue(market, "EiconServerName").c_str());
        m_TcpFlag = 0;
    } else {
        m_pTransport = new CTCPInteractive(this, s.GetValue(market, "Interactive IP Address").c_str(),
                                           s.GetValue(market, "Interactive TCP Port").c_str(),
                                           s.GetValue(market, "LocalIPAddress").c_str());
        m_TcpFlag = 1;
    }
}

CInteractive::~CInteractive() {
    delete m_pTransport;
    m_pTransport = nullptr;
}

void CInteractive::OnTimer(UINT_PTR id) {
    if (id == 100) KillTimer(100);
}

// Both bytes of the argument hold the market, so market 1 gives 0x0101.
void CInteractive::ProcessMessage(uint8_t* message, int length, int) {
    Route(message, length, static_cast<WORD>(m_MarketIndex << 8 | m_MarketIndex));
}

int CInteractive::ReRouteMessage() { return DrainReRouteList(); }

LRESULT CInteractive::OnX25Event(WPARAM wParam, LPARAM lParam) {
    if (m_pTransport) m_pTransport->OnEvent(wParam, lParam);
    return 0;
}

LRESULT CInteractive::OnSocketEvent(WPARAM wParam, LPARAM lParam) {
    if (m_pTransport) m_pTransport->OnEvent(wParam, lParam);
    return 0;
}

// The low word of wParam is the mode and the high word the length. The pooled block is released
// here when there is no transport, and otherwise passes to the transport with the send.
LRESULT CInteractive::OnSendToHost(WPARAM wParam, LPARAM lParam) {
    auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam);
    if (!m_pTransport) {
        if (node) CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    int mode = LOWORD(wParam);
    int length = HIWORD(wParam);
    // A prepared request ends in a tail that does not count as message length. One too short to
    // hold the tail is sent as a plain request, with the flag taken off the mode either way.
    const bool prepared = (mode & kSendPrepared) != 0 && length >= host::kPreparedTailLength;
    mode &= ~static_cast<int>(kSendPrepared);
    if (prepared) length -= host::kPreparedTailLength;
    const CHostSettings& s = GetHostSettings();
    // The setting names are the same for normal and alternate values, so only the reading function
    // differs.
    auto apply = [&](auto get) {
        m_pTransport->SetCallParameters(get("InteractiveAddress").c_str(), get("LocalAddress").c_str(),
                                        get("InteractiveCallData").c_str(), get("EiconServerName").c_str());
    };
    // A return from an alternate mode closes the link before the normal addresses go back in.
    // Repeated requests in mode 0 leave link and addresses alone.
    if (mode == 0 && m_SendMode != 0) {
        m_pTransport->Close();
        apply([&](const char* name) { return s.GetValue(m_MarketIndex, name); });
    }
    if (mode != 0) apply([&](const char* name) { return s.GetAlternateValue(m_MarketIndex, name); });
    m_SendMode = mode;
    if (prepared) m_pTransport->SendPrepared(length, node);
    else m_pTransport->Send(length, node);
    return 0;
}

LRESULT CInteractive::OnReRoute(WPARAM, LPARAM) {
    if (ReRouteMessage() > 0)
        PostMessage(WM_REROUTE, 0, 0);
    else
        SwitchToDirect();
    return 0;
}

// SendMessage waits, so the frame has dealt with the loss before the base class handles it.
LRESULT CInteractive::OnConnectionLost(WPARAM, LPARAM lParam) {
    if (IsConnected() && m_pTransport) m_pTransport->Close();
    if (HWND frame = MainFrameHandle()) ::SendMessage(frame, WM_HOST_NOT_AVAILABLE, 0, 0);
    return CNetworkWindow::OnConnectionLost(1, lParam);
}

LRESULT CInteractive::OnCloseConnection(WPARAM, LPARAM) {
    if (m_pTransport && m_pTransport->IsOpen()) {
        m_pTransport->Close();
        DeleteList();
    }
    return 0;
}
