// The hidden window from which every host connection window derives. It
// turns the connection's window messages into virtual operations, and owns
// what the broadcast and the interactive windows share: the transport, the
// market, the ordered codes whose messages are held until the message
// download after logon has ended, the re-route list that holds them, the
// delivery mode, the timer ids, the message-area text and the handling of a
// lost interactive link. Everything here runs on the window's own thread.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"

class CAppSession;
class CNetworkProtocol;
struct MSG_POOL_NODE;

// One message held for ordered delivery, kept whole, with the receiver
// mask, table and first window kind of the row that matched.
struct REROUTE_RECORD {
    std::vector<uint8_t> message;  // header in machine order
    uint32_t receivers = 0;
    int16_t table = 0;
    int16_t firstKind = 0;  // table x 30
};

class CNetworkWindow : public CWnd {
public:
    static constexpr int kOrderedCodeCount = 82;
    static constexpr int kDrainPerPass = 30;

    // `session` holds the receiver tables, the window registry and the
    // market session records.
    CNetworkWindow(int market, CAppSession* session);
    ~CNetworkWindow() override;

    // ---- Virtual operations, in slot order ------------------------------
    virtual void OnTimer(UINT_PTR id);
    // One host message, header in machine order.
    virtual void ProcessMessage(uint8_t* message, int length, int streamKey);
    // The number of blocks still in the re-route list.
    virtual int ReRouteMessage();
    virtual void Reserved1() {}
    virtual int IsConnected();
    virtual void Reserved2() {}
    virtual int SetAddresses(const char* address, const char* local, const char* callData);
    virtual void PostTextToMessageArea(const char* text);
    virtual int GetSendMode();
    virtual void SetSendMode(int mode);
    virtual int GetMarketIndex();
    virtual LRESULT OnX25Event(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnUdpEvent(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSendToHost(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnReRoute(WPARAM wParam, LPARAM lParam);
    virtual int OnCreate(LPCREATESTRUCT create);
    virtual LRESULT OnConnectionLost(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCloseConnection(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnLogonState(WPARAM wParam, LPARAM lParam);
    // One host message in a pooled block (header in machine order, at the
    // block's start), which the window takes over: routed, its last receiver
    // gets the block itself. Only called when RoutesBlocks(); the base hands
    // the bytes to ProcessMessage and releases the block.
    virtual void ProcessBlock(MSG_POOL_NODE* block, int length, int streamKey);

    // A connection window consumes every command.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Non-virtual operations -------------------------------------------
    void InitOrderedCodes();
    void SortOrderedCodes();
    void AddMessageToList(REROUTE_RECORD&& record);
    void DeleteList();
    bool IsOrderedCode(int16_t code) const;

    CNetworkProtocol* GetTransport() const { return m_pTransport; }
    int GetReRouteCount() const { return m_ReRouteCount; }
    bool IsDirectDelivery() const { return m_DirectDelivery == 1; }
    const int16_t* GetOrderedCodes() const { return m_OrderedCodes; }
    int GetWatchdogTimerId() const { return m_WatchdogTimerId; }
    int GetRestartTimerId() const { return m_RestartTimerId; }
    CAppSession* GetSession() const { return m_pSession; }
    // Whether the transport may decompress straight into pooled blocks and
    // hand them to ProcessBlock.
    bool RoutesBlocks() const { return m_RoutesBlocks; }

    // While held (the transport reading one batch of datagrams), the routed
    // copies are kept in order and posted together when the hold ends, or
    // once kMostHeldPosts are kept: the receivers' queues and the window
    // table are locked once for the lot, and each receiver is woken once.
    static constexpr size_t kMostHeldPosts = 64;
    void HoldPosts() { ++m_HoldDepth; }
    void ReleasePosts() {
        if (m_HoldDepth > 0 && --m_HoldDepth == 0) PostHeld();
    }

protected:
    // Posts a copy of the message to every window of each kind of the mask
    // (bit b, from 1 up, stands for kind firstKind + b - 1).
    void Deliver(uint32_t receivers, int firstKind, WORD argument, const uint8_t* message, int length);
    // Routing shared by both windows: holding, draining, delivery. With
    // `block` (whose buffer is `message`), the last receiver gets the block
    // and the others copies; without a receiver it is released.
    void Route(uint8_t* message, int length, WORD argument, MSG_POOL_NODE* block = nullptr);
    // Delivers at most 30 held messages (argument: the market alone);
    // returns how many are left.
    int DrainReRouteList();
    void SwitchToDirect() {
        m_DirectDelivery = 1;
        m_OrderedDelivery = 0;
    }
    HWND FirstWindowOfKind(int kind) const;
    HWND MainFrameHandle() const;

    afx_msg LRESULT OnTimerMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCreateMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonStateMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseConnectionMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReRouteMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnX25EventMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionLostMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUdpEventMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSocketEventMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSendToHostMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CNetworkProtocol* m_pTransport = nullptr;  // made and deleted by the derived window
    int m_MarketIndex;
    CAppSession* m_pSession;
    int16_t m_OrderedCodes[kOrderedCodeCount];
    int m_DirectDelivery = 0;
    std::deque<REROUTE_RECORD> m_ReRouteList;
    int m_ReRouteCount = 0;
    int m_WatchdogTimerId = 200;
    int m_RestartTimerId = 100;
    int m_SendMode = 0;
    int m_OrderedDelivery = 1;
    bool m_RoutesBlocks = false;

private:
    // The handles of the registered windows of each kind, as the registry
    // last gave them: read again only when the registry's changes of the kind
    // have moved (every message of the feed is delivered, on this window's
    // thread). Only handles: a receiver's object belongs to its own thread
    // and may be gone by the time a post to it fails.
    struct KindReceivers {
        bool read = false;
        uint64_t changes = 0;
        std::vector<HWND> windows;
    };
    const std::vector<HWND>& ReceiversOf(int kind);  // a kind of the registry
    std::array<KindReceivers, kWindowKindCount> m_Receivers;

    // A copy whose receiver's queue was full, kept until the queue takes it.
    struct WaitingCopy {
        HWND hwnd;
        WORD argument;
        std::vector<uint8_t> bytes;
    };
    static constexpr UINT_PTR kWaitingTimerId = 150;
    // Posts one copy, or keeps it (and every copy after it) while a live
    // receiver's queue is full; false only when the receiver is gone.
    bool PostCopy(HWND hwnd, WORD argument, const uint8_t* message, int length);
    // The same for a pooled block the window owns (given up in every case).
    bool PostBlock(HWND hwnd, WORD argument, MSG_POOL_NODE* block, int length);
    void KeepWaiting(HWND hwnd, WORD argument, const uint8_t* message, int length);
    void PostWaiting();  // as many kept copies, oldest first, as the queues take
    std::deque<WaitingCopy> m_Waiting;

    // The receivers of the message being routed, in delivery order.
    void CollectReceivers(uint32_t receivers, int firstKind);
    // Posts the collected receivers their copies (the last one `block`, when given).
    void PostToCollected(WORD argument, const uint8_t* message, int length, MSG_POOL_NODE* block);
    std::vector<HWND> m_Collected;

    // Held posts (HoldPosts), oldest first; each carries a block of its own.
    void PostHeld();
    int m_HoldDepth = 0;
    std::vector<MSG> m_Held;
};
