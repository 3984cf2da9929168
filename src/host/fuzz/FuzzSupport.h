// What the libFuzzer targets of the host connection share: a connection
// window that checks every delivered message's bounds, and a byte source
// for the frame reader.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/CNetworkProtocol.h"
#include "host/CNetworkWindow.h"
#include "host/CTCPInteractiveHelper.h"
#include "platform/net/Sockets.h"
#include "platform/window/MessageBox.h"

namespace hostfuzz {

// Reads the first and the last byte of every message, so that the
// sanitizers see a length that passes the bytes handed over.
class CheckingWindow : public CNetworkWindow {
public:
    CheckingWindow() : CNetworkWindow(1, nullptr) {}
    void ProcessMessage(uint8_t* message, int length, int) override {
        if (length < 40) __builtin_trap();
        sum += message[0] + message[length - 1];
        ++count;
    }
    unsigned sum = 0;
    int count = 0;
};

class Transport : public CNetworkProtocol {
public:
    using CNetworkProtocol::CNetworkProtocol;
    void Initialize() override {}
    intptr_t Open() override { return 0; }
    void Close() override {}
    LRESULT OnEvent(WPARAM, LPARAM) override { return 0; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}
};

// The input as segments of a chosen size, each followed by a read that
// would block; once it is used up every read and wait fails.
class ByteSource : public CTCPLinkIO {
public:
    ByteSource(const uint8_t* data, size_t size, size_t segment) : data_(data), size_(size), segment_(segment) {}
    int ReceiveBytes(uint8_t* buffer, int count) override {
        if (pos_ >= size_) {
            error_ = WSAECONNRESET;
            return -1;
        }
        if (pause_) {
            pause_ = false;
            error_ = WSAEWOULDBLOCK;
            return -1;
        }
        size_t n = std::min({static_cast<size_t>(count), size_ - pos_, segment_});
        std::memcpy(buffer, data_ + pos_, n);
        pos_ += n;
        pause_ = true;
        return static_cast<int>(n);
    }
    int SendBytes(const uint8_t*, int count) override { return count; }
    int LastError() override { return error_; }
    int WaitReadable(int) override {
        pause_ = false;
        return pos_ < size_ ? 1 : -1;
    }
    int WaitWritable(int) override { return 1; }
    void SelectEvents(long) override {}
    void SendParked() override {}
    void SetMarketAllowance(int16_t) override {}
    void AnnounceInvitation(int16_t) override {}
    void WriteAppLog(const char*) override {}
    bool Exhausted() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_, pos_ = 0, segment_;
    bool pause_ = false;
    int error_ = 0;
};

// Boxes are logged by the platform; a fuzzer's millions of runs must not keep them.
inline void ForgetBoxes() { platform::MessageBoxService::Instance().Clear(); }

}  // namespace hostfuzz
