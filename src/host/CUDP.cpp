/*
 * Receives the broadcast feed from a multicast group and passes the wanted datagrams on for
 * unpacking. Initialize must run before Open, since it starts Winsock and fetches the window
 * handle that Open registers for WM_UDP_EVENT. Such an event reaches OnEvent, which lets OnReceive
 * read one batch.
 */
#include "host/CUDP.h"

#include <cstdlib>
#include <cstring>

#include "host/CNetworkWindow.h"
#include "host/HostLinkServices.h"
#include "host/HostTexts.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"

CUDP::CUDP(CNetworkWindow* owner, const char* group, const char* port, const BROADCAST_STREAMS& streams,
           const char* localAddress)
    : CNetworkProtocol(owner),
      m_Group(group ? group : ""),
      m_Port(port ? port : ""),
      m_LocalAddress(localAddress ? localAddress : "") {
    // The ids are signed bytes widened to integers.
    const uint8_t ids[2] = {streams.first_id, streams.second_id};
    m_StreamCount = streams.count > 2 ? 2 : streams.count;
    // Widened with the sign, just as OnReceive widens a datagram's first byte: id byte 200 becomes
    // -56 on both sides, so the two still compare equal.
    for (int i = 0; i < m_StreamCount; ++i) m_Streams[i] = static_cast<int8_t>(ids[i]);
}

CUDP::~CUDP() {
    // The socket goes before Winsock does, and WSACleanup answers only a WSAStartup that
    // succeeded.
    m_Receiver.Close();
    if (m_Started) WSACleanup();
}

void CUDP::Initialize() {
    if (!m_Started) {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(1, 0), &data) != 0)
            AfxMessageBox(host_text::kUdpInitFailed, MB_OK);
        else
            m_Started = 1;
    }
    if (m_pOwner) m_hOwner = m_pOwner->GetSafeHwnd();
}

intptr_t CUDP::Open() {
    if (!m_Started) return 0;
    m_Receiver.Close();
    platform::net::MulticastConfig config;
    config.group = m_Group;
    // Bound in network byte order, as the sender uses it.
    config.port = static_cast<uint16_t>(std::atoi(m_Port.c_str()));
    config.interfaceAddress = m_LocalAddress;
    config.allowedSender = GetHostSettings().GetProfileValue("BroadcastSourceAddress");
    config.receiveBuffer = 16777216;
    if (!m_Receiver.Open(config, m_hOwner, WM_UDP_EVENT)) return 0;
    if (m_pOwner) m_pOwner->SetTimer(m_pOwner->GetWatchdogTimerId(), 45000);
    m_DataReceived = 0;
    return static_cast<intptr_t>(m_Receiver.Handle());
}

void CUDP::Close() { m_Receiver.Close(); }

LRESULT CUDP::OnEvent(WPARAM, LPARAM lParam) {
    if (WSAGETSELECTERROR(lParam) == 0 && WSAGETSELECTEVENT(lParam) == FD_READ) OnReceive();
    return 0;
}

bool CUDP::AcceptsStream(int id) const {
    for (int i = 0; i < m_StreamCount; ++i)
        if (m_Streams[i] == id) return true;
    return false;
}

void CUDP::OnReceive() {
    uint8_t area[kDatagramInput];
    // The batch's routed messages go to their receivers together at its end.
    if (m_pOwner) m_pOwner->HoldPosts();
    m_Receiver.ReadBatch(kReadsPerNotification, [&](const char* data, int length) {
        if (length <= 0) return false;  // an empty datagram ends the pass
        // A longer datagram is cut to the size of area, which the copy below must not exceed.
        const int n = length > kDatagramInput ? kDatagramInput : length;
        const int id = static_cast<int8_t>(data[0]);
        // A datagram of another stream is skipped, and the pass goes on with the next one.
        if (!AcceptsStream(id)) return true;
        std::memcpy(area, data, static_cast<size_t>(n));
        UnpackBroadcastBlock(area, n, id);
        return true;
    });
    // Has to follow HoldPosts, or the batch's messages would stay held.
    if (m_pOwner) m_pOwner->ReleasePosts();
}
