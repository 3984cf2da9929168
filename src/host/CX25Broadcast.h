// The X.25 call on which the broadcast feed arrives: two receives waiting at
// all times, each datagram handed to the splitter, the message-loss line
// when a call comes up again after data had flowed.
#pragma once

#include "host/CX25.h"

class CX25Broadcast : public CX25 {
public:
    static constexpr int kReceiveSize = 1024;

    CX25Broadcast(CNetworkWindow* owner, const char* remote, const char* local, const char* callData,
                  const char* server)
        : CX25(owner, remote, local, callData, server) {
        m_DataReceived = 0;
    }

    ~CX25Broadcast() override { Close(); }  // the call ends with its window

    void Close() override;
    void Send(int length, MSG_POOL_NODE* node) override;
    void OnReceive() override;
    void OnCallCleared() override;
    void PostReceive() override;
};
