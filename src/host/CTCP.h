// The socket part of the TCP interactive link to the gateway program:
// creation, options, binding, the non-blocking connect whose completion
// arrives as WM_SOCKET_EVENT, and the raw reads and writes the framing uses.
#pragma once

#include <string>

#include "host/CNetworkProtocol.h"
#include "platform/net/Sockets.h"

class CTCP : public CNetworkProtocol {
public:
    CTCP(CNetworkWindow* owner, const char* address, const char* port, const char* localAddress);
    ~CTCP() override;

    void Initialize() override;
    intptr_t Open() override;
    void Close() override {}
    LRESULT OnEvent(WPARAM, LPARAM) override { return 0; }
    // Once a socket has been made this stays true, also after Close, so that
    // a later close order still empties the window's re-route list.
    int IsOpen() override { return m_SocketMade; }
    int IsReady() override { return 1; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}

    int ReceiveBytes(uint8_t* buffer, int count);
    int SendBytes(const uint8_t* buffer, int count);
    void SelectEvents(long events);

    SOCKET GetSocket() const { return m_Socket; }
    int IsLinkConnected() const { return m_Connected; }

protected:
    HWND m_hOwner = nullptr;
    SOCKET m_Socket = INVALID_SOCKET;
    std::string m_Address;
    std::string m_Port;
    std::string m_LocalAddress;
    int m_Connected = 0;
    int m_SocketMade = 0;
    int m_Started = 0;  // the socket library answered
};
