// The broadcast transport over UDP multicast: joins the configured group on
// the configured port and interface, reads at most nine datagrams per
// notification, keeps those of the configured stream ids and hands each to
// the datagram splitter. When the profile names the feed's sender
// (BroadcastSourceAddress), datagrams from any other sender are dropped.
#pragma once

#include <string>

#include "host/CNetworkProtocol.h"
#include "platform/net/Multicast.h"
#include "runtime/ThreadObjectFactory.h"

class CUDP : public CNetworkProtocol {
public:
    static constexpr int kReadsPerNotification = 9;
    static constexpr int kStreamRoom = 8;

    CUDP(CNetworkWindow* owner, const char* group, const char* port, const BROADCAST_STREAMS& streams,
         const char* localAddress);
    ~CUDP() override;

    void Initialize() override;
    intptr_t Open() override;
    void Close() override;
    LRESULT OnEvent(WPARAM wParam, LPARAM lParam) override;
    int IsOpen() override { return m_Receiver.Handle() != INVALID_SOCKET; }
    int IsReady() override { return 1; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}
    virtual void OnReceive();

    bool AcceptsStream(int id) const;
    const platform::net::MulticastReceiver& GetReceiver() const { return m_Receiver; }

private:
    HWND m_hOwner = nullptr;
    platform::net::MulticastReceiver m_Receiver;
    int m_StreamCount = 0;
    int m_Streams[kStreamRoom] = {};
    std::string m_Group;
    std::string m_Port;
    std::string m_LocalAddress;
    int m_Started = 0;
};
