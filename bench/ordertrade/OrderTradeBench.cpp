// The order request path, from building the request to its frame being
// readable at the host's end of a loopback connection: BuildOrderRequest,
// the pooled post to the CD interactive window on its own thread, the frame
// (length, sequence, MD5) and the socket write. Beside it, in the same run,
// a bare write and read of the same bytes on a loopback connection, and
// BM_BareWakeSendRead, the floor the path cannot beat: a thread asleep in
// poll on an eventfd and its socket (the wait of the interactive window's
// thread), woken by this thread's eventfd write, sends a frame of the order
// request's size over loopback TCP (the connection's socket options), read
// here as the path's frame is (asleep in poll until it is readable).
// Goal: BM_OrderRequestToPeer / BM_BareWakeSendRead at most 1.3, the median
// of 9 runs alternating which goes first (bench/run-ratio). Each benchmark
// reports median_us and p99_us.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "support/BareWake.h"
#include "support/InteractiveThread.h"
#include "support/LoopbackHost.h"
#include "support/RunOrder.h"
#include "HostTestSupport.h"
#include "OTTestSupport.h"
#include "app/CAppSession.h"
#include "host/CInteractive.h"
#include "host/CTCPValidator.h"
#include "ordertrade/HostRecords.h"
#include "platform/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchpeer::InteractiveThread;
using benchpeer::InvitationFrame;
using benchpeer::Listener;
using benchpeer::ReadFrame;
using benchpeer::Report;
using benchpeer::WaitReadable;

class Link : public CAppOTHostLink {
public:
    using CAppOTHostLink::CAppOTHostLink;
    int StoreUniqueSeqNo(int32_t) override { return 0; }
    int GetUniqueSeqNo(int32_t*) override { return -1; }
};

void BM_OrderRequestToPeer(benchmark::State& state) {
    int port = 0;
    int listener = Listener(port);
    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    settings.values["InteractiveProtocol"] = "TCP";
    settings.values["Interactive IP Address"] = "127.0.0.1";
    settings.values["Interactive TCP Port"] = std::to_string(port);
    SetHostSettings(&settings);
    SetHostLinkServices(&services);
    {
        CAppSession session;
        hosttest::RecordingWnd mainFrame;
        session.SetMainFrame(&mainFrame);
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_DownloadComplete.store(1);
        cd.m_UserId = 1234;
        cd.m_UserTraderNumber = 7;
        std::memcpy(cd.m_MemberId, "DEM01", 6);
        cd.m_SystemValues70[0] = 1;
        auto interactive = std::make_unique<InteractiveThread>(session);
        Link link(session, nullptr);
        COTHostHelperFOImpl helper;
        helper.SetLink(&link);
        const ORDER_INFO order = ottest::LimitOrder();

        // The first request opens the connection; the host's invitation
        // grants every request of the run and lets the first one go.
        session.GetUtility().SetSendAllowance(1, 1);
        helper.BuildOrderRequest(order, nullptr, nullptr);
        int peer = -1;
        if (WaitReadable(listener, 5000)) peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        const std::vector<uint8_t> invitation = InvitationFrame(30000);
        if (peer >= 0) ::send(peer, invitation.data(), invitation.size(), MSG_NOSIGNAL);
        std::vector<uint8_t> frame;
        if (peer < 0 || !ReadFrame(peer, frame)) {
            state.SkipWithError("the interactive connection sent nothing");
        } else {
            std::vector<double> us;
            for (auto _ : state) {
                const auto t0 = Clock::now();
                helper.BuildOrderRequest(order, nullptr, nullptr);
                if (!ReadFrame(peer, frame)) {
                    state.SkipWithError("a request did not arrive");
                    break;
                }
                us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            Report(state, us);
            state.counters["frame_bytes"] = static_cast<double>(frame.size());
        }
        interactive.reset();
        if (peer >= 0) ::close(peer);
    }
    ::close(listener);
    SetHostSettings(nullptr);
    SetHostLinkServices(nullptr);
}

void BM_BareLoopbackWriteRead(benchmark::State& state) {
    int port = 0;
    int listener = Listener(port);
    int out = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::connect(out, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int one = 1;
    ::setsockopt(out, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    // An order request's frame: 22 bytes of frame header and the request.
    std::vector<uint8_t> bytes(22 + 264, 0x20);
    bytes[0] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[1] = static_cast<uint8_t>(bytes.size() & 0xFF);
    std::vector<uint8_t> frame;
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (::send(out, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()) ||
            !ReadFrame(peer, frame)) {
            state.SkipWithError("the loopback write failed");
            break;
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    Report(state, us);
    ::close(peer);
    ::close(out);
    ::close(listener);
}

void BM_BareWakeSendRead(benchmark::State& state) {
    int port = 0;
    const int listener = Listener(port);
    // The frame header and an order request.
    benchpeer::BareWakeSender sender(port, benchpeer::FrameOfLength(kFrameHeaderLength + sizeof(ORDER_REQUEST)));
    const int peer = sender.Ok() ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    if (peer < 0) {
        state.SkipWithError("the loopback connection was not made");
    } else {
        std::vector<uint8_t> frame;
        std::vector<double> us;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            sender.Wake();
            if (!ReadFrame(peer, frame) || sender.Failed()) {
                state.SkipWithError("the frame did not arrive");
                break;
            }
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        Report(state, us);
        state.counters["frame_bytes"] = static_cast<double>(frame.size());
    }
    if (peer >= 0) ::close(peer);
    ::close(listener);
}

}  // namespace

int main(int argc, char** argv) {
    return benchpeer::RunInOrder(
        argc, argv,
        [] {
            benchmark::RegisterBenchmark("BM_OrderRequestToPeer", BM_OrderRequestToPeer)
                ->Iterations(2000)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        },
        [] {
            benchmark::RegisterBenchmark("BM_BareWakeSendRead", BM_BareWakeSendRead)
                ->Iterations(2000)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_BareLoopbackWriteRead", BM_BareLoopbackWriteRead)
                ->Iterations(2000)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        });
}
