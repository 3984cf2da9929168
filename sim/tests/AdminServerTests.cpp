// The administration over the gateway: a user reset closes the reset user's
// link, the reset password never reaches the transcript or the log, and
// garbage is counted while the host answers on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/Framing.h"
#include "sim/Messages.h"
#include "sim/tests/AdminClient.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/TestClient.h"
#include "test-support/TempFolder.h"

using namespace hostsim;
using namespace hostsim::test::admin;
using hostsim::test::InFrame;
using hostsim::test::TestClient;

namespace {

// Runs administrative requests through a real gateway link and checks their side effects as well
// as their replies: links closed, passwords masked, faults counted. Each test logs its clients on
// first, and a manager then acts on other users through request and reply pairs. What the host
// recorded is read afterwards from a transcript dumped by command and from the fixture's log. The
// configured initial password is the text those records are searched for.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One, branch=1\n"
    "user = 1003, pass1003, MEM01, 0, Disabled Dealer, branch=1, status=D\n"
    "user = 7001, corp7001, MEM01, 4, Corporate Manager, branch=1\n";

struct AdminHost : test::RunningHost {
    AdminHost() : RunningHost(kConfig) {}

    // A client logged on as `user` through the gateway.
    std::unique_ptr<TestClient> LoggedOn(int32_t user, const std::string& password) {
        // Returned by pointer so that a test can hold several logged-on clients at once, such as a
        // dealer and the manager who resets it.
        auto c = std::make_unique<TestClient>(host.keys);
        EXPECT_TRUE(c->Connect(server->GatewayPort()));
        EXPECT_TRUE(c->Send(c->LogonRequest(user, password, "MEM01")));
        InFrame f;
        EXPECT_TRUE(c->Receive(f));
        EXPECT_EQ(MsgCode(f.message), 2301);
        EXPECT_EQ(MsgError(f.message), 0) << user;
        return c;
    }
    // Takes the next frame whatever its code, so the caller must have read earlier replies first;
    // a stray one would be taken for this answer.
    static Bytes Ask(TestClient& c, const Bytes& m) {
        EXPECT_TRUE(c.Send(m));
        InFrame f;
        EXPECT_TRUE(c.Receive(f)) << "no reply to " << MsgCode(m);
        return f.message;
    }
    std::string Transcript() {
        // Locals are destroyed in reverse order, so the file is closed before the folder object
        // goes; the text is returned as a copy.
        const testsupport::TempFolder folder("hostsim-admin");
        const std::string path = folder.path + "/t.txt";
        EXPECT_EQ(Command("dump " + path).rfind("ok", 0), 0u);
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace

TEST_F(AdminHost, AResetClosesTheResetUsersLink) {
    auto dealer = LoggedOn(1001, "pass1001");
    auto manager = LoggedOn(7001, "corp7001");
    Bytes r = Ask(*manager, ResetUser(5584, 1001));
    EXPECT_EQ(MsgCode(r), 5585);
    EXPECT_EQ(MsgError(r), 0);
    EXPECT_EQ(GetI32(r, 40), 1001);
    EXPECT_TRUE(dealer->WaitClosed()) << "the dealer is logged off";
    EXPECT_TRUE(Logged("user 1001 was reset by a manager"));
    // The same request again: the user exists but has no link now, so it is refused.
    r = Ask(*manager, ResetUser(5584, 1001));
    EXPECT_EQ(MsgError(r), 16683) << "not logged on any more";
    // The capital market's form acts on the same users.
    auto again = LoggedOn(1001, "pass1001");
    r = Ask(*manager, ResetUser(5723, 1001));
    EXPECT_EQ(MsgCode(r), 5724);
    // This form has a 16-bit user id, in request and reply alike; 1001 and 7001 both fit below
    // 32768.
    EXPECT_EQ(GetI16(r, 40), 1001);
    EXPECT_TRUE(again->WaitClosed());
    // The manager names itself here and is refused.
    EXPECT_EQ(MsgError(Ask(*manager, ResetUser(5723, 7001))), 16560);
}

TEST_F(AdminHost, TheResetPasswordNeverReachesTheTranscriptOrTheLog) {
    auto manager = LoggedOn(7001, "corp7001");
    Bytes status = Ask(*manager, UserId(5322, 1003));
    ASSERT_EQ(MsgCode(status), 5323);
    // The reference at 54 of the status reply must be handed back in the reset, so the status has
    // to be asked for first.
    Bytes r = Ask(*manager, ResetPassword(1003, 'D', "init1234", GetU32(status, 54)));
    EXPECT_EQ(MsgCode(r), 5741);
    EXPECT_EQ(MsgError(r), 0);
    // A refused one repeats the request, without the password too.
    r = Ask(*manager, ResetPassword(1003, 'I', "init1234", 0));
    EXPECT_EQ(MsgError(r), 16017);
    const std::string t = Transcript();
    EXPECT_EQ(t.find("696e697431323334"), std::string::npos) << "\"init1234\" in hexadecimal";
    // Finding the mask matters as much as not finding the password: without it, a transcript that
    // left the message out would pass too.
    EXPECT_NE(t.find("2a2a2a2a2a2a2a2a"), std::string::npos) << "masked as \"********\"";
    // The log is shared with the host, so it is read under its mutex.
    std::lock_guard<std::mutex> lock(logMutex);
    for (const std::string& l : log) EXPECT_EQ(l.find("init1234"), std::string::npos) << l;
}

TEST_F(AdminHost, ABrokenStreamAfterAResetKeepsThePasswordOutOfTheTranscript) {
    auto manager = LoggedOn(7001, "corp7001");
    Bytes status = Ask(*manager, UserId(5322, 1003));
    // The reset's frame (the client's third) and a frame length out of range, in one write.
    FrameWriter frames;
    // Two frames are built and dropped to bring this writer to the client's third, after the logon
    // and the status request; their content does not matter.
    frames.Frame(status);
    frames.Frame(status);
    Bytes bytes = frames.Frame(ResetPassword(1003, 'D', "init1234", GetU32(status, 54)));
    bytes.push_back(0x00);
    bytes.push_back(0x05);
    // SendRaw takes bytes already framed, which is why the test needs a writer of its own. One
    // write puts the valid reset and the broken bytes in the stream together.
    ASSERT_TRUE(manager->SendRaw(bytes));
    // Waiting for the close makes sure the host has dealt with the bad bytes before the transcript
    // is dumped.
    EXPECT_TRUE(manager->WaitClosed());
    const std::string t = Transcript();
    EXPECT_EQ(t.find("696e697431323334"), std::string::npos);
    EXPECT_NE(t.find(" 2 0005"), std::string::npos) << "the bytes that could not be framed";
}

TEST_F(AdminHost, GarbageIsCountedAndTheHostAnswersOn) {
    auto manager = LoggedOn(7001, "corp7001");
    ASSERT_EQ(Command("faults"), "ok 0");
    Bytes shortList = List(5126);
    shortList.resize(46);
    // The branch at 46 is cut off and the length field follows, so the frame itself is consistent.
    PutU16(shortList, 38, 46);
    Bytes longStatus = UserId(5277, 1001);
    // The added bytes are 0xFF, well past the 44 that this request has.
    longStatus.resize(300, 0xFF);
    PutU16(longStatus, 38, 300);
    EXPECT_TRUE(manager->Send(shortList));
    EXPECT_TRUE(manager->Send(longStatus));
    // An unknown code is answered with 16000; another member's id with 16041.
    EXPECT_EQ(MsgError(Ask(*manager, Header(5199, 44))), 16000);
    EXPECT_EQ(MsgError(Ask(*manager, BranchLimit(5124, 1))), 16273) << "the two before got no answer";
    // Right code and length; just the member differs from the manager's MEM01.
    Bytes other = List(5122, "MEM02");
    EXPECT_EQ(MsgError(Ask(*manager, other)), 16041);
    EXPECT_EQ(Command("faults"), "ok 4");
    // A correct request still gets its list on the same link, so none of the bad ones cost the
    // manager the connection.
    EXPECT_EQ(MsgCode(Ask(*manager, List(5122))), 5123);
}

TEST_F(AdminHost, EmittedListsMayNameEntriesPastTheirEnd) {
    auto manager = LoggedOn(7001, "corp7001");
    // The manager did not ask for this list; the command has the host send it.
    ASSERT_EQ(Command("emit 5127 count=101 user=7001"), "ok");
    InFrame f;
    ASSERT_TRUE(manager->Receive(f));
    EXPECT_EQ(MsgCode(f.message), 5127);
    // The count says 101 but the message ends at 52 bytes, so a reader has to go by the size and
    // not by the count alone.
    EXPECT_EQ(f.message.size(), 52u);
    EXPECT_EQ(GetI16(f.message, 40), 101);
    EXPECT_EQ(GetI32(f.message, 48), 7001);
}
