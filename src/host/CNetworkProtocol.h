// The transport under a connection window: every link (TCP, UDP multicast,
// X.25) implements it, and it owns the two unpackers the receiving links
// share: the splitter of broadcast datagrams and the unpacker of compressed
// blocks (transaction code 7777), both LZO1X.
#pragma once

#include <cstdint>

#include "platform/base/WinTypes.h"

class CNetworkWindow;
struct MSG_POOL_NODE;

class CNetworkProtocol {
public:
    explicit CNetworkProtocol(CNetworkWindow* owner) : m_pOwner(owner) {}
    virtual ~CNetworkProtocol() = default;
    CNetworkProtocol(const CNetworkProtocol&) = delete;
    CNetworkProtocol& operator=(const CNetworkProtocol&) = delete;

    virtual void Initialize() = 0;
    // Opens the link; events then arrive as window messages to the owner.
    // A handle, or 0.
    virtual intptr_t Open() = 0;
    virtual void Close() = 0;
    virtual LRESULT OnEvent(WPARAM wParam, LPARAM lParam) = 0;
    // Sends one request; the transport owns (and releases) the node.
    virtual void Send(int length, MSG_POOL_NODE* node);
    // The same for a request with a prepared tail behind its `length` bytes
    // (host/PreparedRequest.h); a transport that does not take it sends the
    // request alone.
    virtual void SendPrepared(int length, MSG_POOL_NODE* node) { Send(length, node); }
    virtual int IsOpen() { return 1; }
    virtual int IsReady() { return 1; }
    virtual void SetAddresses(const char* /*address*/, const char* /*local*/, const char* /*callData*/) {}
    virtual void SetCallParameters(const char* address, const char* local, const char* callData,
                                   const char* server) = 0;

    // Hands every sub-message of a datagram to the owner's ProcessMessage
    // with the stream key. 0; -1 for a missing datagram.
    int UnpackBroadcastBlock(uint8_t* datagram, int length, int streamKey);
    // Hands every message of a 7777 block to the owner. 0, or -1 when the
    // block is refused as a whole.
    int UnpackCompressedBlock(const uint8_t* block, int length, int streamKey);

    // Set for every broadcast message delivered; the watchdog clears it.
    uint8_t m_DataReceived = 0;
    CNetworkWindow* GetOwner() const { return m_pOwner; }

    // Work areas of the unpackers.
    static constexpr int kDatagramInput = 1024;
    static constexpr int kDatagramOutput = 1059;
    static constexpr int kBlockArea = 2048;

protected:
    // The sub-message's decompression straight into a pooled block handed
    // to the owner's ProcessBlock (a short message is copied into a block of
    // its size instead): 1 when handed on, 0 when skipped, kLongerThanBlock
    // when it needs the work area.
    static constexpr int kLongerThanBlock = -1;
    static constexpr size_t kBlockRoom = 1024;
    static constexpr int kSmallMessage = 512;
    int UnpackIntoBlock(const uint8_t* compressed, int size, int streamKey);

    CNetworkWindow* m_pOwner;
    int m_Cursor = 0;
    const uint8_t* m_pDatagram = nullptr;
};

// LZO1X into `output`: *outputLength gives its room on entry and the
// decompressed length on return; *resultCode the library's result (0 when
// the stream was consumed exactly). 0, or -1 for a missing pointer, a failed
// library start or an input over 2048 bytes.
int LzoDecompressBlock(const uint8_t* input, int inputLength, uint8_t* output, int* outputLength, int* resultCode);
