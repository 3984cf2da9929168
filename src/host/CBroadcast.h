// The broadcast connection window of the CD market: receives the market
// feed (UDP multicast or an X.25 call), routes every message by transaction
// code to the windows that receive it, watches the feed for silence and
// reopens it 10 seconds after a loss.
#pragma once

#include "host/CNetworkWindow.h"
#include "runtime/ThreadObjectFactory.h"

class CBroadcast : public CNetworkWindow {
public:
    static constexpr UINT kWatchdogPeriodMs = 45000;
    static constexpr UINT kRestartDelayMs = 10000;

    // `streams`: the stream ids whose datagrams the feed accepts.
    CBroadcast(int market, CAppSession* session, const BROADCAST_STREAMS& streams);
    ~CBroadcast() override;

    void OnTimer(UINT_PTR id) override;
    void ProcessMessage(uint8_t* message, int length, int streamKey) override;
    void ProcessBlock(MSG_POOL_NODE* block, int length, int streamKey) override;
    int ReRouteMessage() override;
    LRESULT OnX25Event(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnUdpEvent(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSendToHost(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnReRoute(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT create) override;
    LRESULT OnConnectionLost(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCloseConnection(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLogonState(WPARAM wParam, LPARAM lParam) override;

    // The market of a stream key: its place in the configured stream table,
    // the window's own market for keys 0 and below, 255 when unknown.
    int MarketOfStreamKey(int streamKey) const;

private:
    // Stamps the market into the message and gives its whole length and the
    // routing's argument; false when it is not routed.
    bool Prepare(uint8_t* message, int& length, WORD& argument, int streamKey);
};
