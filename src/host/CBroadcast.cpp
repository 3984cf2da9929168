/*
 * Takes in the secondary market's feed over X.25 or UDP and passes its messages to Route. The
 * constructor picks the transport from the host settings, and OnCreate initialises and opens it.
 * Link events go on to the transport's OnEvent, while messages enter at ProcessMessage or
 * ProcessBlock, where Prepare checks and stamps them before routing. Two timers serve the link:
 * one reports silence, the other reopens it after a loss.
 */
#include "host/CBroadcast.h"

#include <cstring>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "host/CNetworkProtocol.h"
#include "host/CUDP.h"
#include "host/CX25Broadcast.h"
#include "host/HostLinkServices.h"
#include "host/HostTexts.h"
#include "host/HostWire.h"
#include "common/WindowMessages.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

CBroadcast::CBroadcast(int market, CAppSession* session, const BROADCAST_STREAMS& streams)
    : CNetworkWindow(market, session) {
    SortOrderedCodes();
    m_RoutesBlocks = true;
    // For market 1 the ids are 201 and 101, which lets OnTimer tell the two timers apart.
    m_WatchdogTimerId = 200 + market;
    m_RestartTimerId = 100 + market;
    const CHostSettings& s = GetHostSettings();
    const std::string protocol = s.GetProfileValue("SecondaryMarketProtocol");
    // Another source letter, or a protocol other than X25 and UDP, creates no transport, which is
    // why the handlers test m_pTransport before they use it.
    if (s.GetBroadcastSourceLetter(market) != 'S') return;
    if (protocol == "X25") {
        m_pTransport = new CX25Broadcast(this, s.GetProfileValue("SecondaryMarketAddressX25").c_str(),
                                         s.GetProfileValue("LocalAddress").c_str(),
                                         s.GetProfileValue("SecondaryMarketCallDataX25").c_str(),
                                         s.GetProfileValue("EiconServerName").c_str());
    } else if (protocol == "UDP") {
        m_pTransport = new CUDP(this, s.GetProfileValue("SecondaryMarketAddressUDP").c_str(),
                                s.GetProfileValue("SecondaryMarketCallDataUDP").c_str(), streams,
                                s.GetProfileValue("LocalIPAddress").c_str());
    }
}

CBroadcast::~CBroadcast() {
    delete m_pTransport;
    m_pTransport = nullptr;
}

int CBroadcast::MarketOfStreamKey(int streamKey) const {
    if (streamKey <= 0 || !m_pSession) return m_MarketIndex;
    for (int k = 0; k < 2; ++k)
        if (m_pSession->GetBroadcastMarketIdOf(k) == streamKey) return k;
    // 255 still fits the low byte of the argument that Prepare builds.
    return 255;
}

// The restart timer is stopped on its first tick, as a window timer would otherwise repeat. Each
// watchdog tick lowers m_DataReceived, so a tick that finds it at 0 knows that nothing has raised
// it since the last one.
void CBroadcast::OnTimer(UINT_PTR id) {
    if (id == static_cast<UINT_PTR>(m_RestartTimerId)) {
        KillTimer(id);
        if (m_pTransport) m_pTransport->Open();
    } else if (id == static_cast<UINT_PTR>(m_WatchdogTimerId)) {
        if (!m_pTransport) return;
        if (m_pTransport->m_DataReceived)
            m_pTransport->m_DataReceived = 0;
        else
            PostTextToMessageArea(host_text::kBroadcastIdle);
    }
}

bool CBroadcast::Prepare(uint8_t* message, int& length, WORD& argument, int streamKey) {
    if (!m_pSession || m_pSession->m_LoadingFlag.load() != 0) return false;
    // Only a whole header is read or written.
    if (length < host::kHeaderLength) return false;
    const int headerLength = host::HeaderLength(message);
    // The header's own length wins when it is plausible: of 200 bytes received, a header length of
    // 120 leaves 120, while one of 300 leaves the 200 as they are.
    if (headerLength >= host::kHeaderLength && headerLength <= length) length = headerLength;
    const int32_t market = m_MarketIndex;
    std::memcpy(message + 14, &market, sizeof(market));
    // Market 1 on its own stream gives 0x0301, and an unknown stream key gives 0x03FF.
    argument = static_cast<WORD>((m_MarketIndex + 2) << 8 | (MarketOfStreamKey(streamKey) & 0xFF));
    return true;
}

void CBroadcast::ProcessMessage(uint8_t* message, int length, int streamKey) {
    WORD argument = 0;
    if (Prepare(message, length, argument, streamKey)) Route(message, length, argument);
}

// A block that Prepare accepts goes on to Route with its node; a refused one is released here, or
// the pool would lose it.
void CBroadcast::ProcessBlock(MSG_POOL_NODE* block, int length, int streamKey) {
    if (!block) return;
    WORD argument = 0;
    if (Prepare(block->buffer, length, argument, streamKey))
        Route(block->buffer, length, argument, block);
    else
        CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 1);
}

int CBroadcast::ReRouteMessage() { return DrainReRouteList(); }

LRESULT CBroadcast::OnX25Event(WPARAM wParam, LPARAM lParam) {
    if (m_pTransport) m_pTransport->OnEvent(wParam, lParam);
    return 0;
}

LRESULT CBroadcast::OnUdpEvent(WPARAM wParam, LPARAM lParam) {
    if (m_pTransport) m_pTransport->OnEvent(wParam, lParam);
    return 0;
}

// The feed takes no requests; a request posted here is released.
LRESULT CBroadcast::OnSendToHost(WPARAM, LPARAM lParam) {
    if (lParam) CUtility::FreeMessage(lParam, 1);
    return 0;
}

// Posting WM_REROUTE again instead of looping lets messages already queued have their turn between
// two passes.
LRESULT CBroadcast::OnReRoute(WPARAM, LPARAM) {
    if (ReRouteMessage() > 0)
        PostMessage(WM_REROUTE, 0, 0);
    else
        SwitchToDirect();
    return 0;
}

int CBroadcast::OnCreate(LPCREATESTRUCT) {
    if (m_pTransport) m_pTransport->Initialize();
    if (m_pSession)
        for (const TASK_INFO& e : m_pSession->g_WindowList.Entries(kKindVRANMain))
            if (e.window) ::PostMessage(e.window->GetSafeHwnd(), WM_BCAST_STARTED, m_MarketIndex, 0);
    if (m_pTransport) m_pTransport->Open();
    return 0;
}

// The watchdog stops here so that it reports no idle feed while the link waits to be reopened.
LRESULT CBroadcast::OnConnectionLost(WPARAM, LPARAM) {
    if (IsConnected() && m_pTransport) m_pTransport->Close();
    KillTimer(m_WatchdogTimerId);
    SetTimer(m_RestartTimerId, kRestartDelayMs);
    return 0;
}

// Unlike a loss, a requested close starts no restart timer.
LRESULT CBroadcast::OnCloseConnection(WPARAM, LPARAM) {
    if (m_pTransport && m_pTransport->IsOpen()) {
        m_pTransport->Close();
        DeleteList();
    }
    return 0;
}

LRESULT CBroadcast::OnLogonState(WPARAM, LPARAM) {
    if (m_pSession && (!m_pTransport || m_pTransport->IsReady() == 0))
        m_pSession->RecordBroadcastUnavailable(m_MarketIndex);
    return 0;
}
