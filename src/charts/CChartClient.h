// The security chart's TCP client of the chart data server: connects with
// notifications to the dialog's window, dispatches the socket events to the
// dialog and sends and receives plain bytes. One per chart dialog, on its
// thread.
#pragma once

#include <string>

#include "platform/net/Sockets.h"

// What the client asks of the dialog that owns it.
class CChartClientOwner {
public:
    virtual ~CChartClientOwner() = default;
    virtual void SendRequest() = 0;
    virtual void OnRead() = 0;
    virtual void EnableControls(bool enable) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // A message box over the dialog.
    virtual void ShowBox(const std::string& text) = 0;
};

class CChartClient {
public:
    static constexpr int kReceiveBuffer = 153600;
    static constexpr long kAllEvents = FD_READ | FD_CONNECT | FD_CLOSE;

    CChartClient() = default;
    ~CChartClient();
    CChartClient(const CChartClient&) = delete;
    CChartClient& operator=(const CChartClient&) = delete;

    // Keeps the server's address and port and starts the socket library
    // (balanced by Cleanup when the dialog hides).
    void Init(CChartClientOwner* owner, HWND window, const std::string& address, const std::string& port);
    void Cleanup();
    // The socket, or 0 when it could not be made or the connect failed at once.
    SOCKET Connect();
    LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);
    int Send(const void* data, int length, int flags);
    // At most length (up to 1024) bytes into destination, zeroed first: the
    // bytes received, 0 on close, SOCKET_ERROR.
    int Receive(void* destination, int length);
    int Close();
    // WSAAsyncSelect with the dialog's window and message.
    int SelectEvents(long events);

    bool IsConnected() const { return m_nConnected != 0; }
    SOCKET Socket() const { return m_Socket; }

private:
    SOCKET m_Socket = INVALID_SOCKET;
    HWND m_hWindow = nullptr;
    CChartClientOwner* m_pOwner = nullptr;
    std::string m_ServerAddress;
    std::string m_Port;
    std::string m_ServerAddressCopy;
    int m_nConnected = 0;
    int m_nStarted = 0;  // WSAStartup calls not yet balanced
};
