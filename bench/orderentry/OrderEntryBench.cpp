// The order window's send path: an RL row of the buy window filled by a
// request and typed (outside the measured time), then keypad Enter injected
// with the confirm step switched off, through the window's checks, the order
// object, the host helper and the pooled post to the CD interactive window on
// its own thread, until a bare loopback peer that granted the invitations has
// read the frame from the real interactive connection. The peer reads on a
// thread of its own without sleeping, as a host on another machine would see
// the bytes: the time ends when the frame is whole there, whatever the
// window's thread is doing by then. Beside it, in the same run, the same
// frame written to a loopback socket and read.
// The helper stores the end of each block of sequence numbers in the user
// database with a synced commit before the block's first request is sent;
// argument 1 keeps that store, argument 0 leaves it out (as the order request
// bench does). window_median_us: from the key to the post to the interactive
// window. After the post the window's own messages (its repaints) are
// dispatched one at a time until the peer has the frame.
// BM_BareWakeSendRead is the floor the path cannot beat: a thread asleep in
// poll on an eventfd and its socket (the wait of the interactive window's
// thread), woken by this thread's eventfd write, sends a frame of the order
// request's size over loopback TCP (the connection's socket options) to the
// same polling peer reader. Goal: BM_KeypadEnterToSocket / BM_BareWakeSendRead
// at most 1.5, the median of 9 runs alternating which goes first
// (bench/run-ratio). Each benchmark reports median_us and p99_us.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/BareWake.h"
#include "support/InteractiveThread.h"
#include "support/LoopbackHost.h"
#include "support/RunOrder.h"
#include "HostTestSupport.h"
#include "OrderWindowFixture.h"
#include "host/CInteractive.h"
#include "host/CTCPValidator.h"
#include "ordertrade/HostRecords.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchpeer::InteractiveThread;
using benchpeer::InvitationFrame;
using benchpeer::Listener;
using benchpeer::ReadFrame;
using benchpeer::Report;
using benchpeer::WaitReadable;

// Dispatches this thread's messages until `done`, without waiting between
// rounds (a wait would add its own wake-up to the time measured).
template <class Done>
bool SpinUntil(Done done, int boundMs = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        owtest::PumpPending();
    }
    return true;
}

// The same one message at a time, `done` asked after each: what the window
// does after the order has gone (its repaints) is not counted as the order's.
template <class Done>
bool SpinEachUntil(Done done, int boundMs = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    MSG m;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        if (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
    }
    return true;
}

// The host's end of the order path's connection: reads every frame as it
// arrives, polling without a wait (a wake-up would add its own latency to
// the time measured), and notes when each was whole. It asks poll, which
// takes no socket lock, so the sender's write never waits for its reads.
class PeerReader {
public:
    explicit PeerReader(int fd) : fd_(fd), thread_([this] { Loop(); }) {}
    ~PeerReader() {
        stop_.store(true);
        thread_.join();
    }
    PeerReader(const PeerReader&) = delete;
    PeerReader& operator=(const PeerReader&) = delete;

    // Frames read so far.
    int Count() const { return count_.load(std::memory_order_acquire); }
    // The last frame and when it was whole.
    void Last(std::vector<uint8_t>& frame, Clock::time_point& at) {
        std::lock_guard<std::mutex> lock(mutex_);
        frame = last_;
        at = lastAt_;
    }
    bool Failed() const { return failed_.load(); }

private:
    void Loop() {
        std::vector<uint8_t> frame;
        size_t want = 2;
        uint8_t buffer[4096];
        while (!stop_.load(std::memory_order_relaxed)) {
            if (!WaitReadable(fd_, 0)) continue;
            const size_t ask = std::min(sizeof buffer, want - frame.size());
            const ssize_t r = ::recv(fd_, buffer, ask, MSG_DONTWAIT);
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                failed_.store(true);
                return;
            }
            if (r < 0) continue;
            frame.insert(frame.end(), buffer, buffer + r);
            if (frame.size() == 2 && want == 2) {
                want = static_cast<size_t>(frame[0]) << 8 | frame[1];
                if (want < 2) {
                    failed_.store(true);
                    return;
                }
            }
            if (frame.size() < want) continue;
            const auto at = Clock::now();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                last_.swap(frame);
                lastAt_ = at;
            }
            count_.fetch_add(1, std::memory_order_release);
            frame.clear();
            want = 2;
        }
    }

    int fd_;
    std::mutex mutex_;
    std::vector<uint8_t> last_;
    Clock::time_point lastAt_{};
    std::atomic<int> count_{0};
    std::atomic<bool> failed_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;  // last: it starts once the members it uses exist
};

// The bytes the order path's peer read last: the bare write sends the same.
std::vector<uint8_t>& OrderFrame() {
    static std::vector<uint8_t> frame;
    return frame;
}

// The session's host link, noting when each order was posted; with
// `stored` false, without the stored sequence numbers.
class BenchLink : public oetest::CountingHostLink {
public:
    BenchLink(CAppSession& session, CKorvexDB* db, bool stored)
        : CountingHostLink(session, db), stored_(stored) {}
    int PostToHost(const void* request, size_t length) override {
        const int r = CountingHostLink::PostToHost(request, length);
        postedAt = Clock::now();
        return r;
    }
    int StoreUniqueSeqNo(int32_t value) override { return stored_ ? CountingHostLink::StoreUniqueSeqNo(value) : 0; }
    int GetUniqueSeqNo(int32_t* out) override { return stored_ ? CountingHostLink::GetUniqueSeqNo(out) : -1; }
    Clock::time_point postedAt{};

private:
    bool stored_;
};

// The order window tests' bench (database, CD session, headless screen, main
// frame, one order window), run outside a test.
class OrderWindowBench : public owtest::OrderWindowTest {
public:
    void TestBody() override {}

    void Run(benchmark::State& state) {
        SetUpTestSuite();
        SetUp();
        if (window == nullptr) {
            state.SkipWithError("the order window was not made");
        } else {
            auto link = std::make_unique<BenchLink>(session, &db_, state.range(0) != 0);
            benchLink = link.get();
            otLink = std::move(link);
            helper.SetLink(otLink.get());
            Measure(state);
        }
        TearDown();
    }

private:
    // An RL buy row of USDINR filled by a request and typed: 10 at 80.5.
    bool FillRow() {
        if (frame->IsWindowVisible()) window->OnEscape();
        if (!Post(Request(1))) return false;
        if (!owtest::PumpUntil([&] { return window->GetRequest() != nullptr && frame->IsWindowVisible(); }))
            return false;
        owtest::PumpPending();
        Type(FLD_QUANTITY, "10");
        Type(FLD_PRICE_INT, "80");
        Type(FLD_PRICE_DEC, "5000");
        return true;
    }

    void Measure(benchmark::State& state) {
        int port = 0;
        const int listener = Listener(port);
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        settings.values["Interactive TCP Port"] = std::to_string(port);
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        session.m_Switches[kSwitchWarningCheck] = 0;  // Enter sends, no confirm key
        auto interactive = std::make_unique<InteractiveThread>(session);
        if (!interactive->Ok()) {
            state.SkipWithError("the interactive window was not made");
            interactive.reset();
            ::close(listener);
            return;
        }

        // The first order opens the connection; the host's invitation grants
        // every order of the run and lets the first one go.
        session.GetUtility().SetSendAllowance(1, 1);
        int peer = -1;
        std::vector<uint8_t> frame;
        if (FillRow()) {
            platform::display::InjectKeyPress(VK_RETURN, 1);
            if (SpinUntil([&] { return WaitReadable(listener, 0); }))
                peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        const std::vector<uint8_t> invitation = InvitationFrame(30000);
        if (peer >= 0) ::send(peer, invitation.data(), invitation.size(), MSG_NOSIGNAL);
        if (peer < 0 || !ReadFrame(peer, frame)) {
            state.SkipWithError("keypad Enter sent nothing on the interactive connection");
        } else {
            PeerReader reader(peer);
            Clock::time_point t1;  // when the peer had the frame
            std::vector<double> us;
            std::vector<double> windowUs;  // from the key to the post to the interactive window
            for (auto _ : state) {
                state.PauseTiming();
                const bool filled = FillRow();
                state.ResumeTiming();
                if (!filled) {
                    state.SkipWithError("the row was not filled");
                    break;
                }
                const int posts = otLink->posts;
                const int frames = reader.Count();
                const auto t0 = Clock::now();
                platform::display::InjectKeyPress(VK_RETURN, 1);
                // This thread goes on with the window's own messages until
                // the peer has the frame.
                if (!SpinEachUntil([&] { return reader.Count() > frames || reader.Failed(); }) || reader.Failed()) {
                    state.SkipWithError("an order did not arrive");
                    break;
                }
                reader.Last(frame, t1);
                if (otLink->posts == posts + 1) {
                    windowUs.push_back(std::chrono::duration<double, std::micro>(benchLink->postedAt - t0).count());
                }
                us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
            Report(state, us);
            if (!windowUs.empty()) {
                std::sort(windowUs.begin(), windowUs.end());
                state.counters["window_median_us"] = windowUs[windowUs.size() / 2];
            }
            state.counters["frame_bytes"] = static_cast<double>(frame.size());
            OrderFrame() = frame;
        }
        interactive.reset();
        if (peer >= 0) ::close(peer);
        ::close(listener);
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
    }

    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    BenchLink* benchLink = nullptr;
};

void BM_KeypadEnterToSocket(benchmark::State& state) {
    OrderWindowBench bench;
    bench.Run(state);
}

void BM_BareSocketWrite(benchmark::State& state) {
    int port = 0;
    const int listener = Listener(port);
    const int out = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::connect(out, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int one = 1;
    ::setsockopt(out, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    // The order path's frame; run alone, one of an order request's size.
    std::vector<uint8_t> bytes = OrderFrame();
    if (bytes.size() < 2) {
        bytes.assign(22 + 264, 0x20);
        bytes[0] = static_cast<uint8_t>(bytes.size() >> 8);
        bytes[1] = static_cast<uint8_t>(bytes.size() & 0xFF);
    }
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
    state.counters["frame_bytes"] = static_cast<double>(bytes.size());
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
        PeerReader reader(peer);
        std::vector<uint8_t> frame;
        Clock::time_point t1;
        std::vector<double> us;
        for (auto _ : state) {
            const int frames = reader.Count();
            const auto t0 = Clock::now();
            sender.Wake();
            while (reader.Count() == frames && !reader.Failed()) {
                if (Clock::now() - t0 > std::chrono::seconds(5)) break;
            }
            if (reader.Count() == frames || sender.Failed()) {
                state.SkipWithError("the frame did not arrive");
                break;
            }
            reader.Last(frame, t1);
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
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
            benchmark::RegisterBenchmark("BM_KeypadEnterToSocket", BM_KeypadEnterToSocket)
                ->ArgName("stored_seq")
                ->Arg(1)
                ->Arg(0)
                ->Iterations(500)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        },
        [] {
            benchmark::RegisterBenchmark("BM_BareWakeSendRead", BM_BareWakeSendRead)
                ->Iterations(2000)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_BareSocketWrite", BM_BareSocketWrite)
                ->Iterations(2000)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        });
}
