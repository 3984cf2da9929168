// X.25 calls over TCP on loopback: the library on this thread with its
// notifications pumped through a window, the called side on a peer thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/socket.h>

#include "NetTestWindow.h"
#include "platform/net/X25.h"
#include "platform/net/XotServer.h"

using namespace platform::x25;
using nettest::RecordingWindow;
using testsupport::PumpUntil;

namespace {

constexpr UINT kX25Msg = WM_USER + 218;
constexpr int kWait = 5000;

// The bytes must fit into the block's array, because they are copied without a check. The unused
// rest stays zero.
X25Block Block(const std::vector<uint8_t>& bytes) {
    X25Block b{};
    b.length = static_cast<int32_t>(bytes.size());
    std::memcpy(b.bytes, bytes.data(), bytes.size());
    return b;
}

// Values wrap at 256: with seed 1 they run 1, 14, 27, and index 20 gives 261, stored as 5. As 13
// is odd, a value repeats only after 256 bytes, so lost or swapped pieces show up in a comparison.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 13);
    return v;
}

struct X25Fixture : ::testing::Test {
    RecordingWindow window;
    XotListener listener;
    std::thread peer;
    // The peer thread records its failures here, and TearDown checks the flag on the test's thread
    // after the join.
    std::atomic<bool> peerOk{true};
    std::vector<X25Completion> done;
    size_t buffersBefore = BufferCount();

    void SetUp() override {
        ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
        SetRoute("4040", "127.0.0.1", listener.Port());
        ASSERT_EQ(Init(1, kX25Msg), 0);
    }
    void TearDown() override {
        // Joined first, because the script works with the fixture and with peerOk, which is read
        // next.
        if (peer.joinable()) peer.join();
        EXPECT_TRUE(peerOk.load());
        // Routes and timers are not part of the fixture, so they are reset for the next test.
        ClearRoutes();
        SetCallTimers(0, 0);
        // A buffer handed back in a completion belongs to the test. All are freed before the count
        // is compared with the one from the start.
        for (X25Completion& c : done)
            if (c.buffer) FreeBuffer(c.buffer);
        // Calls go on closing after the test's body, and that needs this thread to pump.
        PumpUntil([] { return OpenCallCount() == 0; }, kWait);
        EXPECT_EQ(OpenCallCount(), 0u);
        EXPECT_EQ(BufferCount(), buffersBefore);
    }

    // Runs the called side on its own thread.
    void Peer(std::function<void(XotCall&)> script) {
        peer = std::thread([this, script] {
            auto call = listener.Accept(kWait);
            if (!call || !call->WaitForCall(kWait)) {
                peerOk = false;
                return;
            }
            script(*call);
        });
    }

    // Fetches completions of `callId` after each notification, as the
    // transports do, until `count` have come.
    void Collect(int callId, size_t count) {
        ASSERT_TRUE(PumpUntil(
            [&] {
                // A result of 0 means that one completion was fetched, so the loop runs until none
                // is left. count is the total in done: after CallUp has stored one, a count of 3
                // waits for two more.
                X25Completion c;
                while (FetchCompletion(static_cast<WPARAM>(callId), 0, &c) == 0) done.push_back(c);
                return done.size() >= count;
            },
            kWait))
            << "completions: " << done.size();
    }

    // Leaves the call's own completion as done[0], so the tests that use this find theirs from
    // done[1] on.
    int CallUp() {
        X25Block cud = Block({'A', 'B', 'C'});
        int id = -1;
        EXPECT_EQ(PlaceCall("4040", "5050", &cud, 255, 0, &id, window.Handle()), 0);
        Collect(id, 1);
        EXPECT_EQ(done.back().kind, kReqCall);
        EXPECT_EQ(done.back().code, kCodeOk);
        return id;
    }

    void PostReceive(int id, int size) {
        uint8_t* buffer = AllocBuffer(size);
        ASSERT_NE(buffer, nullptr);
        // The full name is needed because this method hides the library function of the same name.
        ASSERT_EQ(platform::x25::PostReceive(id, buffer, size, 0, window.Handle()), 0);
    }

    void SendMessage(int id, const std::vector<uint8_t>& bytes) {
        uint8_t* buffer = AllocBuffer(static_cast<int>(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        ASSERT_EQ(Send(id, buffer, static_cast<int>(bytes.size()), 0, window.Handle()), 0);
    }
};

}  // namespace

TEST_F(X25Fixture, CallExchangeBothWaysAndClearByPeer) {
    const std::vector<uint8_t> up = Pattern(1500, 1);  // longer than one packet
    const std::vector<uint8_t> down = Pattern(700, 9);
    Peer([&](XotCall& call) {
        bool ok = call.Request().called == "4040" && call.Request().calling == "5050" &&
                  call.Request().data == std::vector<uint8_t>{'A', 'B', 'C'} && call.Accept();
        std::vector<uint8_t> got;
        ok = ok && call.Receive(got, kWait) == 1 && got == up;
        ok = ok && call.Send(down.data(), down.size()) && call.Flush(kWait);
        ok = ok && call.Receive(got, kWait) == 1 && got == std::vector<uint8_t>{'!'};
        // The peer clears only after it has read the '!', so the caller's send is through while
        // its second receive still waits.
        call.Clear(100, 100, kWait);
        if (!ok) peerOk = false;
    });
    int id = CallUp();
    PostReceive(id, 1024);
    SendMessage(id, up);
    // Three in all: the call, the send and the receive. The peer answers only after it has the
    // whole message.
    Collect(id, 3);
    ASSERT_EQ(done[1].kind, kReqSend);
    EXPECT_EQ(done[1].code, kCodeOk);
    ASSERT_EQ(done[2].kind, kReqReceive);
    EXPECT_EQ(done[2].code, kCodeOk);
    ASSERT_EQ(done[2].length, 700);
    EXPECT_EQ(std::vector<uint8_t>(done[2].buffer, done[2].buffer + 700), down);
    EXPECT_EQ(done[2].callId, id);

    // No message will fill this buffer. It has to come back with the clear.
    PostReceive(id, 512);
    SendMessage(id, {'!'});
    Collect(id, 5);
    EXPECT_EQ(done[3].kind, kReqSend);
    ASSERT_EQ(done[4].kind, kReqReceive);
    EXPECT_EQ(done[4].code, kCodeCleared);
    EXPECT_EQ(done[4].cause, 100);
    EXPECT_EQ(done[4].diagnostic, 100);
    EXPECT_NE(done[4].buffer, nullptr) << "the waiting buffer comes back";

    X25Completion none;
    EXPECT_EQ(FetchCompletion(static_cast<WPARAM>(id), 0, &none), -1);
    EXPECT_EQ(LastError(), kErrNothingPending);
    uint8_t* late = AllocBuffer(16);
    // A refused buffer stays with the caller, who frees it here; otherwise TearDown's count would
    // not match.
    EXPECT_EQ(platform::x25::PostReceive(id, late, 16, 0, window.Handle()), -1);
    FreeBuffer(late);
}

TEST_F(X25Fixture, ClearByTheCallerReportsNothingMore) {
    std::atomic<int> peerSaw{0};
    Peer([&](XotCall& call) {
        call.Accept();
        std::vector<uint8_t> got;
        if (call.Receive(got, kWait) != -1) peerOk = false;
        // Packs both numbers into one: 100 * 256 + 100 = 25700.
        peerSaw = call.GetSession().ClearCause() * 256 + call.GetSession().ClearDiagnostic();
    });
    int id = CallUp();
    // No completion will return these two buffers after the caller's own clear. TearDown's buffer
    // count therefore passes only if the library releases them.
    PostReceive(id, 512);
    PostReceive(id, 512);
    X25Block clear = Block({100, 100});
    ASSERT_EQ(ClearCall(id, &clear, 255, window.Handle()), 0);
    // Waits for the script to end, so that peerSaw is final; TearDown then finds nothing left to
    // join.
    peer.join();
    EXPECT_EQ(peerSaw.load(), 100 * 256 + 100);
    PumpUntil([] { return OpenCallCount() == 0; }, kWait);
    X25Completion c;
    EXPECT_EQ(FetchCompletion(static_cast<WPARAM>(id), 0, &c), -1);
    EXPECT_EQ(LastError(), kErrNothingPending);
    EXPECT_EQ(ClearCall(id, nullptr, 255, window.Handle()), -1) << "the call is gone";
}

TEST_F(X25Fixture, RefusedCallIsAFaultOfThePlacedCall) {
    Peer([&](XotCall& call) { call.Refuse(9, 42); });
    int id = -1;
    // 0 says only that the call was started. The refusal arrives later as a completion.
    ASSERT_EQ(PlaceCall("4040", "", nullptr, 255, 0, &id, window.Handle()), 0);
    Collect(id, 1);
    EXPECT_EQ(done[0].kind, kReqCall);
    EXPECT_EQ(done[0].code, kCodeRefused);
    EXPECT_EQ(done[0].cause, 9);
    EXPECT_EQ(done[0].diagnostic, 42);
}

TEST_F(X25Fixture, ConnectionRefusedAndMissingRoute) {
    XotListener gone;
    ASSERT_TRUE(gone.Listen("127.0.0.1", 0));
    SetRoute("7777", "127.0.0.1", gone.Port());
    // Closed once the route has its port, so the connection meets a port where nobody listens. It
    // ends with the same code as a call refused by the peer, also through a completion.
    gone.Close();
    int id = -1;
    ASSERT_EQ(PlaceCall("7777", "5050", nullptr, 255, 0, &id, window.Handle()), 0);
    Collect(id, 1);
    EXPECT_EQ(done[0].code, kCodeRefused);

    int other = -1;
    // A missing route and an address with a letter in it fail at once with -1, and LastError tells
    // them apart.
    EXPECT_EQ(PlaceCall("1234", "5050", nullptr, 255, 0, &other, window.Handle()), -1);
    EXPECT_EQ(LastError(), kErrNoRoute);
    EXPECT_EQ(PlaceCall("40A0", "5050", nullptr, 255, 0, &other, window.Handle()), -1);
    EXPECT_EQ(LastError(), kErrBadArgument);
    EXPECT_EQ(Acknowledge(nullptr), 0);
    int stranger;
    // A pointer that did not come from AllocBuffer is recognised and turned down.
    EXPECT_EQ(FreeBuffer(&stranger), -1);
}

TEST_F(X25Fixture, ServerNameRoutesTheCall) {
    // Drops the route for 4040 from SetUp, so that only the server name can lead to the listener.
    ClearRoutes();
    SetRoute("HOSTSRV", "127.0.0.1", listener.Port());
    Peer([&](XotCall& call) {
        if (call.Request().called != "4040") peerOk = false;
        call.Accept();
        std::vector<uint8_t> got;
        call.Receive(got, kWait);
    });
    X25Block server = Block({'H', 'O', 'S', 'T', 'S', 'R', 'V'});
    X25Block cud = Block({'X'});
    int id = -1;
    ASSERT_EQ(PlaceServerCall(&id, 0, 255, 0, 0, &cud, &server, "4040", "5050", window.Handle()), 0);
    Collect(id, 1);
    EXPECT_EQ(done[0].code, kCodeOk);
    ClearCall(id, nullptr, 255, window.Handle());
}

TEST_F(X25Fixture, SixCompletionsAreFetchedFiveAtATime) {
    Peer([&](XotCall& call) {
        call.Accept();
        for (uint8_t i = 0; i < 6; ++i) call.Send(&i, 1);
        call.Flush(kWait);
        std::vector<uint8_t> got;
        call.Receive(got, kWait);  // until the caller clears
    });
    int id = CallUp();
    // One buffer for each message. The window then counts 7 notes: 1 from the call and 6 from the
    // receives.
    for (int i = 0; i < 6; ++i) PostReceive(id, 512);
    // Wait until all six were reported, fetching nothing yet.
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kX25Msg) >= 7; }, kWait));
    X25Completion c;
    int fetched = 0;
    while (fetched < 5 && FetchCompletion(static_cast<WPARAM>(id), 0, &c) == 0) {
        done.push_back(c);
        ++fetched;
    }
    EXPECT_EQ(fetched, 5);
    ASSERT_EQ(FetchCompletion(static_cast<WPARAM>(id), 0, &c), 0) << "the sixth waits for the next round";
    done.push_back(c);
    // done[0] is the call, so done[i] holds the message with the byte i - 1.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(done[i].kind, kReqReceive);
        ASSERT_EQ(done[i].length, 1);
        EXPECT_EQ(done[i].buffer[0], i - 1) << "in order";
    }
    ClearCall(id, nullptr, 255, window.Handle());
}

TEST_F(X25Fixture, ACallRequestWithoutAnswerEndsRefusedWhenTheSetUpTimerRunsOut) {
    SetCallTimers(50, 50);
    std::atomic<int> peerSaw{-1};
    Peer([&](XotCall& call) {
        // The call request came; no answer is ever sent. The caller's clear
        // request arrives, then the connection ends.
        std::vector<uint8_t> got;
        if (call.Receive(got, kWait) != -1) peerOk = false;
        // The caller's clear request carries the same diagnostic, 48, that the caller finds in its
        // own completion.
        peerSaw = call.GetSession().ClearDiagnostic();
    });
    int id = -1;
    ASSERT_EQ(PlaceCall("4040", "5050", nullptr, 255, 0, &id, window.Handle()), 0);
    Collect(id, 1);
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done[0].kind, kReqCall);
    EXPECT_EQ(done[0].code, kCodeRefused);
    EXPECT_EQ(done[0].cause, 0);
    EXPECT_EQ(done[0].diagnostic, 48);
    peer.join();
    EXPECT_EQ(peerSaw.load(), 48);
    EXPECT_TRUE(PumpUntil([] { return OpenCallCount() == 0; }, kWait));
}

TEST_F(X25Fixture, ACallWeClearedClosesWhenThePeerNeverConfirms) {
    SetCallTimers(0, 50);
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    Peer([&](XotCall& call) {
        // Accepts, writing the answer itself, and reads nothing more: the
        // clear request is never confirmed.
        if (!call.Accept()) peerOk = false;
        Session& session = call.GetSession();
        // Accept leaves the answer in the session's output. It is written to the socket directly,
        // so that nothing is read from the connection here.
        const std::vector<uint8_t> answer = session.Output();
        if (::send(call.Fd(), answer.data(), answer.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(answer.size()))
            peerOk = false;
        // Marks the bytes as sent; otherwise the later Receive could send them a second time.
        session.ConsumeOutput(answer.size());
        // The test releases this side after its own bounded waits (the call
        // coming up, then the clear timer), so this bound outlasts both.
        std::unique_lock lock(m);
        // 3 * 5000 = 15000 ms, against at most 5000 for the call and 5000 for the clear on the
        // test's side.
        if (!cv.wait_for(lock, std::chrono::milliseconds(3 * kWait), [&] { return released; })) peerOk = false;
        lock.unlock();
        std::vector<uint8_t> got;
        if (call.Receive(got, kWait) != -1) peerOk = false;  // the clear request, then the end
    });
    auto release = [&] {
        {
            // The flag changes under the lock, so the waiting peer cannot miss it between its
            // check and its sleep.
            std::lock_guard lock(m);
            released = true;
        }
        cv.notify_all();
    };
    // The peer uses this body's locals: it is released and joined before they
    // go, on every way out (a failed assertion too).
    struct Releaser {
        std::function<void()> go;
        ~Releaser() { go(); }
    } releaser{[&] {
        // May run a second time after the release in the body. The flag is then already set, and
        // the join depends on joinable.
        release();
        if (peer.joinable()) peer.join();
    }};
    int id = CallUp();
    // This receive is still open when the call is cleared: it must not be reported, and its buffer
    // must not remain.
    PostReceive(id, 512);
    ASSERT_EQ(ClearCall(id, nullptr, 255, window.Handle()), 0);
    EXPECT_TRUE(PumpUntil([] { return OpenCallCount() == 0; }, kWait));
    release();
    X25Completion c;
    EXPECT_EQ(FetchCompletion(static_cast<WPARAM>(id), 0, &c), -1) << "nothing more is reported";
}
