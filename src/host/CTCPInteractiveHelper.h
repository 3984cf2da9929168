// The framing and flow control of one TCP connection to the gateway: reads
// and checks incoming frames, takes the host's invitations, frames requests
// and writes them only while the last invitation allows; the others wait
// in the pending list behind the gateway error dialog.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "host/CTCPValidator.h"

class CGPXErrorDlg;

// The socket side the helper reads and writes through (the TCP link, or a
// test's byte source).
class CTCPLinkIO {
public:
    virtual ~CTCPLinkIO() = default;
    // One recv of at most count bytes: the bytes read, 0 when the peer
    // closed, -1 on an error (LastError: 10035 when it would block).
    virtual int ReceiveBytes(uint8_t* buffer, int count) = 0;
    virtual int SendBytes(const uint8_t* buffer, int count) = 0;
    virtual int LastError() = 0;
    // 1 readable (or writable), 0 when the time passed, -1 on an error.
    virtual int WaitReadable(int timeoutMs) = 0;
    virtual int WaitWritable(int timeoutMs) = 0;
    virtual void SelectEvents(long events) = 0;
    // The requests parked while the link came up go out now.
    virtual void SendParked() = 0;
    // An invitation's count becomes the market's send allowance; after the
    // waiting frames went out, the first requesting window is told.
    virtual void SetMarketAllowance(int16_t count) = 0;
    virtual void AnnounceInvitation(int16_t allowance) = 0;
    virtual void WriteAppLog(const char* line) = 0;
};

class CTCPInteractiveHelper {
public:
    // ReadAndValidate and SendOrQueue results.
    enum : int { kFailed = 0, kDone = 1, kNothing = 2, kDropped = 3 };
    static constexpr int kReceiveBudgetMs = 5000;  // for the rest of one frame

    CTCPInteractiveHelper(CTCPLinkIO* io, int market);
    ~CTCPInteractiveHelper();

    // 1 with a message (bytes and length), 2 when there is nothing to
    // deliver (an invitation, a frame not yet complete), 0 on a failure that
    // ends the connection.
    int ReadAndValidate(uint8_t* area, int* messageLength);
    // 1 written or queued, 3 dropped (logged), 0 after a failure. A given
    // `digest` is the message's, made ahead: it is not digested again.
    int FrameAndSend(const uint8_t* message, int length, const uint8_t* digest = nullptr);
    // Mode 1 writes or queues a frame; mode 2 writes the oldest pending one.
    int SendOrQueue(int mode, const uint8_t* frame);
    int ReceiveFrame(uint8_t* area, int* frameLength);
    int ReceiveRest(uint8_t* area, int position);
    bool IsInvitation(const uint8_t* message, int length) const;
    int OnInvitation(const uint8_t* message, int length);
    void AddMessageToPendingList(const uint8_t* frame);
    int GetMessageFromList(std::vector<uint8_t>& frame);
    void DeleteList();

    // Ends a dialog that is open (the link is closing); the helper writes
    // nothing more.
    void Abandon();

    int16_t GetSendAllowance() const { return m_SendAllowance; }
    int GetPendingCount() const { return static_cast<int>(m_Pending.size()); }
    CGPXErrorDlg* GetErrorDialog() const { return m_DialogOpen ? m_pErrorDlg.get() : nullptr; }
    CTCPValidator& GetValidator() { return m_Validator; }
    int GetDialogsShown() const { return m_DialogsShown; }

    // The kinds told of each invitation, the first one with a window.
    static constexpr int kRequestingKinds[9] = {17, 44, 51, 23, 70, 52, 79, 80, 20};

private:
    // Writes a frame of `total` bytes, its sequence number written first.
    int WriteFrame(uint8_t* frame, int total);
    // Writes pending frames while the allowance lasts.
    int DrainPending();
    void ResetReceive() { m_Total = m_Left = 0; }
    void Log(int error, const char* text);
    void SelectAll();

    std::unique_ptr<CGPXErrorDlg> m_pErrorDlg;
    bool m_DialogOpen = false;
    int m_MarketIndex;
    int m_Total = 0;  // total length of the frame being read
    int m_Left = 0;   // its bytes still to read
    CTCPLinkIO* m_pIO;
    CTCPValidator m_Validator;
    std::deque<std::vector<uint8_t>> m_Pending;  // whole frames, not yet numbered
    int16_t m_SendAllowance = 0;
    int m_FirstInvitation = 1;
    bool m_Abandoned = false;
    int m_DialogsShown = 0;
};
