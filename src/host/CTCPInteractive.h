// The transport of an interactive window whose market is on TCP: opens the
// link with its first request, keeps the requests sent before the link is
// up until the host's first invitation, stamps and byte-orders each
// request's header and has it framed and sent, and delivers each received
// message to the window or to the compressed-block unpacker.
#pragma once

#include <deque>
#include <memory>

#include "host/CTCP.h"
#include "host/CTCPInteractiveHelper.h"

class CTCPInteractive : public CTCP, public CTCPLinkIO {
public:
    CTCPInteractive(CNetworkWindow* owner, const char* address, const char* port, const char* localAddress);
    ~CTCPInteractive() override;

    void Close() override;
    LRESULT OnEvent(WPARAM wParam, LPARAM lParam) override;
    void Send(int length, MSG_POOL_NODE* node) override;
    void SendPrepared(int length, MSG_POOL_NODE* node) override;
    virtual void OnReceive();

    // TCPsend: frames one request (or parks it while the link is not up);
    // `prepared`: a prepared tail follows it in the node.
    void TCPsend(int length, MSG_POOL_NODE* node, bool prepared = false);
    // CTCPLinkIO.
    int ReceiveBytes(uint8_t* buffer, int count) override { return CTCP::ReceiveBytes(buffer, count); }
    int SendBytes(const uint8_t* buffer, int count) override { return CTCP::SendBytes(buffer, count); }
    int LastError() override { return WSAGetLastError(); }
    int WaitReadable(int timeoutMs) override;
    int WaitWritable(int timeoutMs) override;
    void SelectEvents(long events) override { CTCP::SelectEvents(events); }
    void SendParked() override;
    void SetMarketAllowance(int16_t count) override;
    void AnnounceInvitation(int16_t allowance) override;
    void WriteAppLog(const char* line) override;

    CTCPInteractiveHelper* GetHelper() const { return m_pHelper.get(); }
    size_t GetParkedCount() const { return m_Parked.size(); }

private:
    struct ParkedRequest {
        int length;
        MSG_POOL_NODE* node;
    };
    void ReleaseParked();

    std::shared_ptr<CTCPInteractiveHelper> m_pHelper;
    std::deque<ParkedRequest> m_Parked;  // in the order they were sent
    int m_Connecting = 0;  // an Open is under way: later requests only wait
};
