// The interactive connection window of a market: hands requests to its
// transport (the TCP link, or an X.25 call for report windows and markets
// not on TCP) and routes every reply by transaction code to the windows
// that receive it, holding confirmations until the message download after
// logon has ended.
#pragma once

#include "host/CNetworkWindow.h"
#include "runtime/SessionLink.h"

class CInteractive : public CNetworkWindow, public CInteractiveLinkInfo {
public:
    // A report window (reportFlag not 0) always uses X.25.
    CInteractive(int market, CAppSession* session, int reportFlag);
    ~CInteractive() override;

    void OnTimer(UINT_PTR id) override;
    void ProcessMessage(uint8_t* message, int length, int streamKey) override;
    int ReRouteMessage() override;
    int GetMarketIndex() override { return m_MarketIndex; }
    LRESULT OnX25Event(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSendToHost(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnReRoute(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnConnectionLost(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCloseConnection(WPARAM wParam, LPARAM lParam) override;

    // CInteractiveLinkInfo, read by the pooled posting of requests.
    int GetMarketIndex() const override { return m_MarketIndex; }
    int IsTcpLink() const override { return m_TcpFlag; }

    int m_TcpFlag = 0;  // 1 TCP, 0 X.25
    int m_ReportFlag = 0;
};
