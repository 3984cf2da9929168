// The X.25 call that carries a market's requests and replies (every report
// window, and the interactive window of a market not on TCP). Requests sent
// before the call is up wait in order and go out when it comes up.
#pragma once

#include <deque>

#include "host/CX25.h"

class CX25Interactive : public CX25 {
public:
    static constexpr int kReceiveSize = 512;

    using CX25::CX25;
    ~CX25Interactive() override;

    void Close() override;
    void Send(int length, MSG_POOL_NODE* node) override;
    void OnReceive() override;
    void OnCallCleared() override;
    void PostReceive() override;

    size_t GetWaitingCount() const { return m_Waiting.size(); }

private:
    void SendNow(int length, MSG_POOL_NODE* node);
    struct WaitingRequest {
        int length;
        MSG_POOL_NODE* node;
    };
    std::deque<WaitingRequest> m_Waiting;
    int m_Calling = 0;  // a call is being placed
};
