/*
 * Checks how the host link frames, numbers and digests its messages, with a scripted FakeIO in
 * place of a socket. Frames built by Frame are queued as segments, ReadAndValidate takes them in,
 * and what the helper sends collects in FakeIO's written bytes, which Parse cuts back into frames.
 * Sending uses up an allowance that only invitations from the host refill, so a test that expects
 * a frame to go out feeds an invitation first. When the allowance is used up, FrameAndSend stays
 * in a modal dialog, and a Trigger window does the next step from inside that loop. Prepared
 * requests are compared byte for byte with frames made at the time of sending.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <deque>
#include <functional>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "host/CGPXErrorDlg.h"
#include "host/CTCPInteractiveHelper.h"
#include "host/HostWire.h"
#include "host/PreparedRequest.h"
#include "test-support/OutputPath.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/net/Sockets.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"

using namespace hosttest;
using Bytes = std::vector<uint8_t>;

namespace {

// The socket side as a script: segments of incoming bytes (an empty one
// stands for "nothing yet": the read would block) and the bytes written.
class FakeIO : public CTCPLinkIO {
public:
    std::deque<Bytes> segments;
    Bytes written;
    std::vector<std::string> log;
    std::vector<int16_t> allowances;
    std::vector<int16_t> announced;
    int parkedCalls = 0;
    int error = 0;
    std::function<void()> onSendParked;

    int ReceiveBytes(uint8_t* buffer, int count) override {
        if (segments.empty()) {
            error = WSAEWOULDBLOCK;
            return -1;
        }
        Bytes& s = segments.front();
        // The empty marker is used up by the read that meets it, so it blocks once and the next
        // read gets the segment behind it.
        if (s.empty()) {
            segments.pop_front();
            error = WSAEWOULDBLOCK;
            return -1;
        }
        // One read never crosses into the next segment. Of an 82-byte segment, a read of 2 bytes
        // leaves 80 at the front for the following call.
        int n = std::min<int>(count, static_cast<int>(s.size()));
        std::copy(s.begin(), s.begin() + n, buffer);
        s.erase(s.begin(), s.begin() + n);
        if (s.empty()) segments.pop_front();
        return n;
    }
    int SendBytes(const uint8_t* buffer, int count) override {
        // Takes every write whole, so the written bytes are complete frames laid end to end, as
        // Parse expects.
        written.insert(written.end(), buffer, buffer + count);
        return count;
    }
    int LastError() override { return error; }
    // Answers at once whatever wait is asked for, so tests of missing data take no real time. A
    // marker at the front counts as not readable and is left in place.
    int WaitReadable(int) override { return !segments.empty() && !segments.front().empty() ? 1 : 0; }
    int WaitWritable(int) override { return 1; }
    void SelectEvents(long) override {}
    void SendParked() override {
        ++parkedCalls;
        if (onSendParked) onSendParked();
    }
    void SetMarketAllowance(int16_t count) override { allowances.push_back(count); }
    void AnnounceInvitation(int16_t allowance) override { announced.push_back(allowance); }
    void WriteAppLog(const char* line) override { log.push_back(line); }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

void MD5(const uint8_t* data, size_t n, uint8_t* digest) {
    unsigned int len = 16;
    EVP_Digest(data, n, digest, &len, EVP_md5(), nullptr);
}

// A frame as the host writes it.
Bytes Frame(const Bytes& message, uint32_t sequence, bool goodDigest = true) {
    // The header is 22 bytes: the total length in 2, the sequence number in 4, both big-endian,
    // then 16 of MD5. The length includes the header, the digest covers the message alone. A
    // 60-byte message gives a total of 82.
    Bytes f(22);
    host::PutBe16(f.data(), static_cast<uint16_t>(message.size() + 22));
    host::PutBe32(f.data() + 2, sequence);
    MD5(message.data(), message.size(), f.data() + 6);
    // One flipped bit spoils the digest while length and number stay right, so only the checksum
    // test can refuse the frame.
    if (!goodDigest) f[6] ^= 1;
    f.insert(f.end(), message.begin(), message.end());
    return f;
}

Bytes Invitation(int count) {
    Bytes m = HostMessage(15000, 42);
    // The count is the two big-endian bytes right after the 40-byte message header, which makes
    // the invitation 42 bytes long.
    host::PutBe16(m.data() + 40, static_cast<uint16_t>(count));
    return m;
}

struct WrittenFrame {
    int total;
    uint32_t sequence;
    bool digestOk;
};

std::vector<WrittenFrame> Parse(const Bytes& w) {
    std::vector<WrittenFrame> out;
    // Steps from frame to frame by the length each one declares: totals of 62 and 1024 put the
    // starts at 0 and 62 and end the loop at 1086.
    for (size_t at = 0; at + 22 <= w.size();) {
        int total = host::GetBe16(w.data() + at);
        uint8_t d[16];
        MD5(w.data() + at + 22, static_cast<size_t>(total - 22), d);
        out.push_back({total, host::GetBe32(w.data() + at + 2), std::memcmp(d, w.data() + at + 6, 16) == 0});
        at += static_cast<size_t>(total);
    }
    return out;
}

class FramingTest : public ::testing::Test {
protected:
    // The message box service is shared by the whole process, so boxes from an earlier test would
    // otherwise turn up in Boxes.
    void SetUp() override { platform::MessageBoxService::Instance().Clear(); }
    std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }
    // Passes on the helper's result: 1 for a message, 2 when there is nothing to deliver yet or an
    // invitation was taken in, 0 for a failure. The message is filled in only for 1.
    int Read(Bytes* message = nullptr) {
        uint8_t area[1024];
        int n = 0;
        int r = helper.ReadAndValidate(area, &n);
        if (message && r == 1) message->assign(area, area + n);
        return r;
    }
    // Declared before the helper, which holds its address, so it is built first and destroyed
    // last.
    FakeIO io;
    CTCPInteractiveHelper helper{&io, 1};
};

TEST_F(FramingTest, SentLengthsBelowFortyAndAboveTheAreaAreRefused) {
    Bytes m39 = HostMessage(1600, 40);
    EXPECT_EQ(helper.FrameAndSend(m39.data(), 39), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Invalid Packet Length", "Error in Generating Length"}));
    // 1003 + 22 is 1025, one byte more than the 1024 a sent frame may have.
    Bytes m1003(1003, 0);
    EXPECT_EQ(helper.FrameAndSend(m1003.data(), 1003), 0);
    EXPECT_TRUE(io.written.empty());
}

TEST_F(FramingTest, FortyBytesFrameAsSixtyTwoNumberedFromOne) {
    // The invitation grants five frames. Without it the first send would wait in the dialog.
    io.segments.push_back(Frame(Invitation(5), 1));
    ASSERT_EQ(Read(), 2);
    Bytes m40 = HostMessage(1600, 40);
    Bytes m1002 = HostMessage(1600, 1002);
    EXPECT_EQ(helper.FrameAndSend(m40.data(), 40), 1);
    EXPECT_EQ(helper.FrameAndSend(m1002.data(), 1002), 1);
    auto frames = Parse(io.written);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].total, 62);
    EXPECT_EQ(frames[0].sequence, 1u);
    EXPECT_EQ(frames[1].total, 1024);
    EXPECT_EQ(frames[1].sequence, 2u);
    EXPECT_TRUE(frames[0].digestOk && frames[1].digestOk);
    // Five granted less two sent leaves three.
    EXPECT_EQ(helper.GetSendAllowance(), 3);
}

TEST_F(FramingTest, InvitationsAreCountedNeverDelivered) {
    io.segments.push_back(Frame(Invitation(7), 1));
    io.segments.push_back(Frame(HostMessage(1601, 60), 2));
    // Invitations take numbers from the same sequence as messages, so this one must be 3.
    io.segments.push_back(Frame(Invitation(2), 3));
    Bytes message;
    EXPECT_EQ(Read(), 2);
    EXPECT_EQ(Read(&message), 1);
    EXPECT_EQ(message.size(), 60u);
    EXPECT_EQ(Read(), 2);
    // The counts are handed on as they came, 7 and then 2, not added up to 9.
    EXPECT_EQ(io.allowances, (std::vector<int16_t>{7, 2}));
    EXPECT_EQ(io.announced, (std::vector<int16_t>{7, 2}));
    EXPECT_EQ(io.parkedCalls, 1) << "only the first invitation sends the parked requests";
}

// One faulty input with its expected outcome. A null log line or box means that it is not checked,
// not that it must be absent.
struct ReceiveCase {
    const char* what;
    Bytes bytes;
    int result;
    const char* logged;  // a log line that must appear, or null
    const char* box;     // a box that must be shown, or null
};

TEST_F(FramingTest, ReceivedFrameFaults) {
    Bytes total2 = {0, 2};
    Bytes total1024 = {0x04, 0x00};
    // A total of 3 leaves one byte after the length field, too little for a sequence number of
    // four.
    Bytes total3 = {0, 3, 0};
    Bytes gap = Frame(HostMessage(1601, 60), 2);
    Bytes digest = Frame(HostMessage(1601, 60), 1, false);
    Bytes shortFrame = Frame(HostMessage(1601, 40), 1);
    // Cut to 21 bytes with the length field corrected to match, the frame still carries the right
    // number 1. It passes the sequence check and fails at the digest, which comes after it.
    shortFrame.resize(21);
    host::PutBe16(shortFrame.data(), 21);
    const ReceiveCase cases[] = {
        {"total 2", total2, 0, "Receive Block5 Failed", nullptr},
        {"total 1024", total1024, 0, "Receive Block5 Failed", nullptr},
        {"total 3 reads, then fails its number", total3, 0, nullptr, "Error in Validating Sequence No"},
        {"sequence gap", gap, 0, nullptr, "Error in Validating Sequence No"},
        {"digest", digest, 0, nullptr, "Error in  Validating CheckSum"},
        {"under 22 bytes fails the digest", shortFrame, 0, nullptr, "Error in  Validating CheckSum"},
    };
    for (const ReceiveCase& c : cases) {
        FakeIO local;
        // A new helper for each case expects number 1 again, which is why a first frame numbered 2
        // counts as a gap.
        CTCPInteractiveHelper h(&local, 1);
        platform::MessageBoxService::Instance().Clear();
        local.segments.push_back(c.bytes);
        uint8_t area[1024];
        int n = 0;
        EXPECT_EQ(h.ReadAndValidate(area, &n), c.result) << c.what;
        if (c.logged) {
            EXPECT_TRUE(local.Logged(c.logged)) << c.what;
        }
        if (c.box) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.what;
        }
    }
}

TEST_F(FramingTest, LongestFrameIsAccepted) {
    // 1001 + 22 is 1023, the largest total accepted on receipt. Sending goes one byte further, to
    // 1024.
    Bytes m = HostMessage(1601, 1001);
    io.segments.push_back(Frame(m, 1));
    Bytes got;
    EXPECT_EQ(Read(&got), 1);
    EXPECT_EQ(got, m);
}

TEST_F(FramingTest, ALengthArrivingAloneIsCompletedAtTheNextNotification) {
    Bytes f = Frame(HostMessage(1601, 80), 1);
    io.segments.push_back(Bytes(f.begin(), f.begin() + 2));
    io.segments.push_back({});  // the rest comes with a later segment
    io.segments.push_back(Bytes(f.begin() + 2, f.end()));
    Bytes got;
    // With only the two length bytes there, the read gives 2 and the helper keeps the length. The
    // next call goes on from it instead of reading a new one.
    EXPECT_EQ(Read(&got), 2);
    EXPECT_EQ(Read(&got), 1);
    EXPECT_EQ(got.size(), 80u);
    // A frame split inside its length field is completed too.
    Bytes g = Frame(HostMessage(1601, 50), 2);
    // No marker lies between these two segments, so a single Read joins the halves of the length
    // field.
    io.segments.push_back(Bytes(g.begin(), g.begin() + 1));
    io.segments.push_back(Bytes(g.begin() + 1, g.end()));
    EXPECT_EQ(Read(&got), 1);
    EXPECT_EQ(got.size(), 50u);
}

TEST_F(FramingTest, TheRestOfAFrameIsAwaitedFiveSecondsInAll) {
    Bytes f = Frame(HostMessage(1601, 80), 1);
    // The frame declares 102 bytes and 72 of them are missing. FakeIO reports "not readable"
    // without waiting, so the time limit is reached without the test lasting that long.
    f.resize(30);  // the rest never comes
    io.segments.push_back(f);
    EXPECT_EQ(Read(), 0);
    EXPECT_TRUE(io.Logged("Receive Block3-1 Failed"));
}

TEST_F(FramingTest, ClosedByHostIsShown) {
    struct Closing : FakeIO {
        // A read of 0 bytes means that the other end closed the connection, unlike -1 with
        // WSAEWOULDBLOCK, which means nothing has come yet.
        int ReceiveBytes(uint8_t*, int) override { return 0; }
    } closing;
    CTCPInteractiveHelper h(&closing, 1);
    uint8_t area[1024];
    int n = 0;
    EXPECT_EQ(h.ReadAndValidate(area, &n), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Connection closed by host"});
    EXPECT_TRUE(closing.Logged("Receive Block2 Failed"));
}

// Runs a function on the test thread from inside a modal loop.
class Trigger : public CWnd {
public:
    Trigger() { CreateEx(0, AfxRegisterWndClass(0), "trigger", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~Trigger() override { DestroyWindow(); }
    std::function<void()> run;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The posted message is dispatched by whichever loop is pumping on this thread. While
        // FrameAndSend is held in its dialog, that is the modal loop.
        if (message == WM_USER + 7) {
            if (run) run();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FramingTest, AFrameBeyondTheAllowanceWaitsBehindTheDialogUntilTheNextInvitation) {
    io.segments.push_back(Frame(Invitation(1), 1));
    ASSERT_EQ(Read(), 2);
    Bytes m = HostMessage(1600, 48);
    // Uses up the only frame allowed, so the next FrameAndSend has to wait.
    ASSERT_EQ(helper.FrameAndSend(m.data(), 48), 1);
    if (!platform::display::IsRunning()) platform::display::Start("headless");
    Trigger trigger;
    bool dialogSeen = false;
    trigger.run = [&] {
        // The dialog is up and only the first frame has been written, so the second is really
        // being held back.
        dialogSeen = helper.GetErrorDialog() != nullptr && Parse(io.written).size() == 1;
        if (dialogSeen) {
            // Paints the dialog at once, so that the saved picture shows it drawn.
            helper.GetErrorDialog()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            PumpPending();
            EXPECT_TRUE(platform::display::SaveWindowPng(helper.GetErrorDialog()->GetSafeHwnd(), testsupport::OutputPath("gpx-error-dialog.png")));
            EXPECT_EQ(helper.GetErrorDialog()->GetDlgItem(IDCANCEL) != nullptr, true);
        }
        io.segments.push_back(Frame(Invitation(1), 2));
        Read();  // the invitation writes the waiting frame and closes the dialog
    };
    // Must be posted before the send below, which does not return until the dialog is closed.
    trigger.PostMessage(WM_USER + 7);
    EXPECT_EQ(helper.FrameAndSend(m.data(), 48), 1);  // returns once the dialog closed
    platform::display::Stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(helper.GetErrorDialog(), nullptr);
    auto frames = Parse(io.written);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].sequence, 2u);
    EXPECT_EQ(helper.GetPendingCount(), 0);
}

TEST_F(FramingTest, CancelDropsTheWaitingFrameAndTheNumbersStayInSequence) {
    // An invitation for 0 frames makes even the first send wait.
    io.segments.push_back(Frame(Invitation(0), 1));
    ASSERT_EQ(Read(), 2);
    Bytes m = HostMessage(1600, 48);
    Trigger trigger;
    trigger.run = [&] {
        if (CGPXErrorDlg* d = helper.GetErrorDialog()) d->PostMessage(WM_COMMAND, IDCANCEL, 0);
    };
    trigger.PostMessage(WM_USER + 7);
    EXPECT_EQ(helper.FrameAndSend(m.data(), 48), CTCPInteractiveHelper::kDropped);
    EXPECT_EQ(helper.GetPendingCount(), 0);
    io.segments.push_back(Frame(Invitation(3), 2));
    ASSERT_EQ(Read(), 2);
    ASSERT_EQ(helper.FrameAndSend(m.data(), 48), 1);
    auto frames = Parse(io.written);
    ASSERT_EQ(frames.size(), 1u);
    // A number is given out when a frame is written, not when it is queued. Had the dropped frame
    // taken 1, this one would carry 2 and the host would see a gap.
    EXPECT_EQ(frames[0].sequence, 1u) << "the dropped frame never took a number";
}

// A request finished ahead (on the posting thread) goes out as the send would
// have made it: byte for byte when the send falls in the same hundredth under
// the same zone, and stamped and digested at the send otherwise.
TEST_F(FramingTest, APreparedRequestFramesAsTheSendWouldHaveFramedIt) {
    struct Case {
        const char* name;
        int64_t laterMs;  // from the preparation to the send
        bool zoneMoves;
        bool taken;
    };
    const Case cases[] = {
        {"same moment", 0, false, true},
        {"same hundredth", 4, false, true},
        {"next hundredth", 5, false, false},
        {"a second later", 1000, false, false},
        {"zone changed", 0, true, false},
    };
    // The last three digits decide the cases: 345 + 4 is 349, still hundredth 34, while 345 + 5 is
    // 350 and begins hundredth 35.
    constexpr int64_t kWallMs = 1798761600000 + 37 * 3600000 / 10 + 12345;  // ends in ...345 ms
    // Twenty frames cover all five cases, so no send stops for the dialog.
    io.segments.push_back(Frame(Invitation(20), 1));
    ASSERT_EQ(Read(), 2);
    Bytes request(316);
    // Neighbouring bytes differ in this pattern, so a shifted or overwritten byte shows up in the
    // comparison.
    for (size_t i = 0; i < request.size(); ++i) request[i] = static_cast<uint8_t>(i * 7 + 1);
    uint32_t sequence = 0;
    for (const Case& c : cases) {
        platform::TestClock clock(1000, kWallMs);
        platform::SetClock(&clock);
        platform::SetExchangeUtcOffset(19800);
        Bytes block(1024, 0xEE);
        const int n = host::PrepareRequest(request.data(), 316, block.data(), 1024);
        ASSERT_EQ(n, 316 + host::kPreparedTailLength) << c.name;
        EXPECT_TRUE(std::equal(request.begin(), request.end(), block.begin())) << c.name << ": the request stays";
        clock.SetWallTimeMs(kWallMs + c.laterMs);
        if (c.zoneMoves) platform::SetExchangeUtcOffset(0);
        // What the send makes of the request at its own time.
        Bytes expected = request;
        host::FinishRequestHeader(expected.data(), kWallMs + c.laterMs);
        uint8_t digest[16];
        // Succeeds only if the time and zone still match those of the preparation, and then hands
        // over the digest made at that time.
        const bool taken = host::TakePreparedRequest(block.data(), 316, digest);
        EXPECT_EQ(taken, c.taken) << c.name;
        // The preparation is no longer valid, so the header is finished for the time of sending.
        // The null digest below makes the helper work out its own.
        if (!taken) host::FinishRequestHeader(block.data(), kWallMs + c.laterMs);
        // The written bytes pile up over the cases, and this offset separates the frame of the
        // current one.
        const size_t before = io.written.size();
        ASSERT_EQ(helper.FrameAndSend(block.data(), 316, taken ? digest : nullptr), 1) << c.name;
        const Bytes sent(io.written.begin() + static_cast<std::ptrdiff_t>(before), io.written.end());
        EXPECT_EQ(sent, Frame(expected, ++sequence)) << c.name;
    }
    // Clock and zone hold for the whole process, so both go back to normal before other tests run.
    platform::SetClock(nullptr);
    platform::UseConfiguredExchangeZone();
}

TEST_F(FramingTest, ARequestIsPreparedOnlyWhenItAndItsTailFit) {
    Bytes request = HostMessage(2000, 1003);
    Bytes block(1100);
    const int room = static_cast<int>(block.size());
    EXPECT_EQ(host::PrepareRequest(request.data(), 39, block.data(), room), 0) << "shorter than a header";
    EXPECT_EQ(host::PrepareRequest(request.data(), 1003, block.data(), room), 0) << "longer than a frame takes";
    // 1002 bytes would fit a frame, but a block of 1024 leaves only 22 for the tail. The block of
    // 1100 in the next check has room enough.
    EXPECT_EQ(host::PrepareRequest(request.data(), 1002, block.data(), 1024), 0) << "no room for the tail";
    EXPECT_EQ(host::PrepareRequest(request.data(), 1002, block.data(), room), 1002 + host::kPreparedTailLength);
    // An exact fit is accepted, here with 40 bytes, the shortest request allowed.
    EXPECT_EQ(host::PrepareRequest(request.data(), 40, block.data(), 40 + host::kPreparedTailLength),
              40 + host::kPreparedTailLength);
}

}  // namespace
