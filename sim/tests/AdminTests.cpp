// The member's administration as the host answers it, request by request and
// without sockets: each user logs on in a conversation of his own, and the
// rights of corporate managers, branch managers and dealers are tried from
// both sides.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "sim/Codes.h"
#include "sim/Control.h"
#include "sim/Conversation.h"
#include "sim/Messages.h"
#include "sim/tests/AdminClient.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using namespace hostsim::test::admin;

namespace {

// Drives the host's administration with whole messages and checks the bytes that come back. A test
// names a user and a request; As() finds or opens that user's conversation, Send() passes the
// bytes in, and One() checks the reply's frame before the test reads fields at their offsets. The
// conversations share one HostState, so a limit set by a manager is what a dealer reads next in
// his own conversation. Passwords, switches and unlocking take two steps: a status reply hands out
// a reference, which the change must carry back. The last two tests send no messages and examine
// parsed configuration.
constexpr uint32_t kNow = 1482000000;
uint32_t FixedClock() { return kNow; }

// The limits figures and the value in order_limits are in lakhs, the collateral figures in crores:
// 500 is read back as Lakhs(500), 200 as 200e7. A limits line runs futures buy, futures sell,
// options buy, options sell, and used= has the same order. The markers are not scaled: -1 and the
// word unlimited both become -1.0, and -10 stays -10.0. Branch 2 stands before branch 1, yet the
// branch list must come back in ascending order.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One, branch=1\n"
    "user = 1002, pass1002, MEM01, 0, Dealer Two, branch=2\n"
    "user = 1003, pass1003, MEM01, 0, Disabled Dealer, branch=2, status=D\n"
    "user = 1004, pass1004, MEM01, 0, Locked Dealer, branch=1, locked, ip=10.0.0.14;10.0.1.14;10.0.2.14;10.0.3.14\n"
    "user = 5001, other501, MEM02, 0, Other Member Dealer, branch=1\n"
    "user = 7001, corp7001, MEM01, 4, Corporate Manager, branch=1\n"
    "user = 8001, brmg8001, MEM01, 5, Branch Manager, branch=2\n"
    "branch = 2, City Branch\n"
    "branch = 1, Main Branch\n"
    "limits = branch 1, 500, 500, 250, 250, used=120;80;0;0\n"
    "limits = user 1001, 100, 100, 50, unlimited\n"
    "order_limits = 1001, 5000, 125\n"
    "collateral = MEM01, Trading Member, T, 1000, 250\n"
    "collateral = PART00000001, First Clearing Member, P, -1, 40\n"
    "collateral = CP00000003, Third Participant, P, 200, -10\n";

// GoogleTest builds a new fixture for each test, so limits, switches and references changed
// through this host do not carry over to the next test.
struct Admin : ::testing::Test {
    HostState host;
    std::unique_ptr<test::TestClient> builder;  // the logon request's cipher only
    // Keyed by user id and kept until the test ends, so a user's later requests go through the
    // conversation he logged on in.
    std::map<int32_t, std::unique_ptr<Conversation>> talks;
    // Shared by all conversations of a test, which lets the password test search everything noted
    // so far in one pass.
    std::vector<std::string> notes;

    // The keys must be loaded before the builder is made from them. The master data and the clock
    // get the same instant, so nothing here depends on the real time.
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(host.config.Parse(kConfig, ".", err)) << err;
        ASSERT_TRUE(host.keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
        host.master.Generate(kNow);
        host.clock = FixedClock;
        builder = std::make_unique<test::TestClient>(host.keys);
    }
    // The user's conversation, logged on at first use.
    Conversation& As(int32_t user) {
        // operator[] adds an empty pointer for a user not seen before, and that emptiness is what
        // marks the first use. Since t is a reference, the assignment below fills the map's own
        // entry. An id missing from the configuration is sent with a blank password and member,
        // and the LoggedOn() check decides.
        auto& t = talks[user];
        if (!t) {
            t = std::make_unique<Conversation>(host);
            const UserEntry* u = host.config.FindUser(user);
            auto r = t->OnMessage(builder->LogonRequest(user, u ? u->password : "", u ? u->member : ""), notes);
            EXPECT_TRUE(t->LoggedOn()) << user;
        }
        return *t;
    }
    // Accepts any number of replies, in order, where One() insists on a single one. Garbage is
    // expected to give none, and the collateral view gives several.
    std::vector<Bytes> Send(int32_t user, const Bytes& m) {
        std::vector<Bytes> out;
        for (Reply& r : As(user).OnMessage(m, notes)) out.push_back(std::move(r.message));
        return out;
    }
    // The one reply of a request, which carries its code plus one.
    Bytes One(int32_t user, const Bytes& m) {
        auto r = Send(user, m);
        EXPECT_EQ(r.size(), 1u) << "code " << GetU16(m, 10) << " from " << user;
        if (r.empty()) return {};
        EXPECT_EQ(GetU16(r[0], 10), GetU16(m, 10) + 1);
        // The length field at 38 must name the whole message, and the bytes at 8 and 9 must return
        // as the request had them. These are EXPECTs, so a mismatch is recorded and the reply
        // still reaches the test's own checks.
        EXPECT_EQ(GetU16(r[0], 38), r[0].size());
        EXPECT_EQ(r[0][8], m[8]);
        EXPECT_EQ(r[0][9], m[9]);
        return r[0];
    }
    static uint16_t Error(const Bytes& m) { return GetU16(m, 12); }
    // The count stands at 40 and the ids begin at 48, two bytes each for branches and four for
    // users. Six users therefore make 48 + 4 * 6 = 72 bytes, and the size check rejects a byte
    // more or less.
    static std::vector<int32_t> Ids(const Bytes& m, size_t width) {
        std::vector<int32_t> out;
        for (size_t i = 0; i < size_t(GetI16(m, 40)); ++i)
            out.push_back(width == 2 ? GetI16(m, 48 + 2 * i) : GetI32(m, 48 + 4 * i));
        EXPECT_EQ(m.size(), 48 + width * out.size());
        return out;
    }
    // Runs a host command at the fixed time, here to plan a refusal for a later request. An ASSERT
    // in this helper leaves the helper only; the calling test goes on with the failure recorded.
    void Script(const std::string& line) {
        Command c;
        ASSERT_TRUE(ParseCommand(line, c, 1000));
        std::string answer;
        ASSERT_TRUE(host.Orders().Execute(c, kNow, answer));
        ASSERT_EQ(answer, "ok");
    }
};

}  // namespace

// Every right from both sides: the user without it gets the documented
// refusal with a text; the one with it does not.
TEST_F(Admin, RefusesUsersWithoutTheRight) {
    // One request sent by two users. The refusal code depends on the request and on the reason: a
    // dealer asking for another's limits gets 16001, a branch manager reaching into another branch
    // 16684.
    struct Case {
        const char* what;
        Bytes request;
        int32_t holder, lacking;
        uint16_t refusal;
    } cases[] = {
        {"password user list", List(5135), 7001, 8001, 16001},
        {"password status", UserId(5322, 1003), 7001, 8001, 16001},
        {"password reset", ResetPassword(1003, 'D', "init1234", 0), 7001, 8001, 16001},
        {"trade modification status", UserId(5277, 1001), 7001, 8001, 16684},
        {"COL status", UserId(5298, 1001), 7001, 8001, 16684},
        {"trade status change", StatusSet(5738, 1001, 'N', 0), 7001, 8001, 16684},
        {"COL status change", StatusSet(5744, 1001, '0', 0), 7001, 8001, 16684},
        {"unlock user list", List(5116), 7001, 8001, 16684},
        {"user details", UserId(5118, 1004), 7001, 8001, 16684},
        {"unlock", Unlock(1004, 0), 7001, 8001, 16684},
        {"branch list", List(5122), 7001, 8001, 16001},
        {"branch limits", BranchLimit(5124, 1), 7001, 8001, 16001},
        {"branch limits set", BranchLimit(5716, 1, Lakhs(1), Lakhs(1), Lakhs(1), Lakhs(1)), 7001, 8001, 16001},
        {"collateral set", Collateral(5718, "MEM01", 1e8), 7001, 8001, 16001},
        {"user list", List(5126), 8001, 1002, 16001},
        {"reset user, capital market form", ResetUser(5723, 1002), 8001, 1001, 16684},
        {"reset user", ResetUser(5584, 1002), 8001, 1001, 16684},
        {"user limits set", UserLimit(5730, 1002, Lakhs(1), Lakhs(1), Lakhs(1), Lakhs(1)), 8001, 1001, 16001},
        {"order limits set", Limits(5732, 1002, 10, Lakhs(1)), 8001, 1001, 16001},
        {"spread limits set", Limits(5771, 1002, 10, Lakhs(1)), 8001, 1001, 16001},
        {"another's user limits", UserLimit(5128, 1002), 1002, 1001, 16001},
        {"another's order limits", Limits(5133, 1002), 1002, 1001, 16001},
        {"another's spread limits", Limits(5254, 1002), 1002, 1001, 16001},
        // A branch manager acts on his own branch's users only.
        {"user limits of another branch", UserLimit(5128, 1001), 7001, 8001, 16684},
        {"user limits set in another branch", UserLimit(5730, 1001), 7001, 8001, 16684},
        {"order limits set in another branch", Limits(5732, 1001, 10, Lakhs(1)), 7001, 8001, 16684},
        {"spread limits in another branch", Limits(5254, 1001), 7001, 8001, 16684},
        {"reset of another branch's user", ResetUser(5584, 1001), 7001, 8001, 16684},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user without the right goes first, so his request meets data that this case's holder
        // has not yet changed.
        const Bytes refused = One(c.lacking, c.request);
        EXPECT_EQ(Error(refused), c.refusal);
        // The text follows the reply's body. These four replies carry a pair of limits in bytes 50
        // to 65, which moves the text to 66; the others in the table have it at 54.
        const std::string text = GetText(refused, GetU16(refused, 10) == 5134 || GetU16(refused, 10) == 5255 ||
                                                          GetU16(refused, 10) == 5733 || GetU16(refused, 10) == 5772
                                                      ? 66
                                                      : 54,
                                         128);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '.') << text;
        // The holder need not succeed, only get past the right. A status change with reference 0,
        // for example, may still be refused for its reference, under another code.
        EXPECT_NE(Error(One(c.holder, c.request)), c.refusal);
    }
    EXPECT_EQ(host.Orders().faults, 0) << "a refusal of a right is no fault of the terminal";
}

TEST_F(Admin, ListsShowTheMembersBranchesAndUsers) {
    EXPECT_EQ(Ids(One(7001, List(5122)), 2), (std::vector<int32_t>{1, 2}));
    const std::vector<int32_t> all = {1001, 1002, 1003, 1004, 7001, 8001};
    // User 5001 belongs to MEM02 and is left out, while the disabled 1003 and the locked 1004 stay
    // in. The unlock list 5116 names every user of the member too, not just the locked ones.
    for (uint16_t code : {5126, 5135, 5116}) EXPECT_EQ(Ids(One(7001, List(uint16_t(code))), 4), all) << code;
    // A branch manager sees his branch, whatever the request's branch says.
    for (int16_t branch : {0, 1, 2})
        EXPECT_EQ(Ids(One(8001, List(5126, "MEM01", branch)), 4), (std::vector<int32_t>{1002, 1003, 8001})) << branch;
}

TEST_F(Admin, BranchLimitsAreSetAndReadBack) {
    Bytes r = One(7001, BranchLimit(5124, 1));
    ASSERT_EQ(r.size(), 136u);
    EXPECT_EQ(Error(r), 0);
    EXPECT_EQ(GetText(r, 40, 5), "MEM01");
    EXPECT_EQ(GetText(r, 45, 25), "Main Branch");
    EXPECT_EQ(GetI16(r, 70), 1);
    // Eight doubles from 72 to the end at 136: futures buy set, sell set, buy used, sell used,
    // then the same four for options. The configuration's 500, 500, 250, 250 and used=120;80;0;0
    // are thus interleaved, set pair before used pair.
    const double before[] = {Lakhs(500), Lakhs(500), Lakhs(120), Lakhs(80), Lakhs(250), Lakhs(250), 0, 0};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(F64(r, 72 + 8 * i), before[i]) << i;
    // The set limits are stored, the used ones stay the host's.
    r = One(7001, BranchLimit(5716, 1, Lakhs(600), -1.0, Lakhs(12.5), Lakhs(0), Lakhs(999)));
    EXPECT_EQ(Error(r), 0);
    r = One(7001, BranchLimit(5124, 1));
    // The request carried 999 as a used figure, and 120 is still reported. A set limit of 0 is
    // stored as zero and is not the same as -1.0, which is unlimited.
    const double after[] = {Lakhs(600), -1.0, Lakhs(120), Lakhs(80), Lakhs(12.5), 0, 0, 0};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(F64(r, 72 + 8 * i), after[i]) << i;
    // A branch without limits of its own is unlimited; an unknown one is refused.
    r = One(7001, BranchLimit(5124, 2));
    EXPECT_EQ(F64(r, 72), -1.0);
    EXPECT_EQ(GetText(r, 45, 25), "City Branch");
    r = One(7001, BranchLimit(5124, 9));
    EXPECT_EQ(Error(r), 16273);
    EXPECT_EQ(GetText(r, 54, 128), "Branch does Not Exist.");
}

TEST_F(Admin, UserLimitsCarryTheBranchsBesideTheUsers) {
    Bytes r = One(1001, UserLimit(5128, 1001));  // a dealer reads his own
    ASSERT_EQ(r.size(), 208u);
    EXPECT_EQ(Error(r), 0);
    EXPECT_EQ(GetI16(r, 46), 1);
    EXPECT_EQ(GetText(r, 48, 25), "Dealer One");
    EXPECT_EQ(GetI32(r, 74), 1001);
    // Each block is the branch's four figures followed by the user's four. Futures fill 80 to 143,
    // with the user's part from 112; options fill 144 to 207, with the user's part from 176, where
    // his "unlimited" shows as -1.0 in the second place.
    const double futures[] = {Lakhs(500), Lakhs(500), Lakhs(120), Lakhs(80), Lakhs(100), Lakhs(100), 0, 0};
    const double options[] = {Lakhs(250), Lakhs(250), 0, 0, Lakhs(50), -1.0, 0, 0};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(F64(r, 80 + 8 * i), futures[i]) << i;
        EXPECT_EQ(F64(r, 144 + 8 * i), options[i]) << i;
    }
    EXPECT_EQ(Error(One(7001, UserLimit(5730, 1001, Lakhs(20), Lakhs(30), -1.0, Lakhs(40)))), 0);
    // The manager's set is read back in the dealer's conversation, which shows that it went into
    // the host's state. The four values land at 112 and 120 for futures and at 176 and 184 for
    // options.
    r = One(1001, UserLimit(5128, 1001));
    EXPECT_EQ(F64(r, 112), Lakhs(20));
    EXPECT_EQ(F64(r, 120), Lakhs(30));
    EXPECT_EQ(F64(r, 176), -1.0);
    EXPECT_EQ(F64(r, 184), Lakhs(40));
    EXPECT_EQ(F64(r, 80), Lakhs(500)) << "the branch's stay";
}

TEST_F(Admin, OrderAndSpreadLimitsAreSetAndReadBack) {
    // Order limits and spread limits share one reply layout: member at 40, user at 46, quantity at
    // 50 and value at 58, 66 bytes in all. Only the request code tells which pair is meant.
    auto limits = [&](int32_t asker, uint16_t code, int32_t user) {
        Bytes r = One(asker, Limits(code, user));
        EXPECT_EQ(r.size(), 66u);
        EXPECT_EQ(Error(r), 0);
        EXPECT_EQ(GetText(r, 40, 5), "MEM01");
        EXPECT_EQ(GetI32(r, 46), user);
        return std::pair<double, double>{F64(r, 50), F64(r, 58)};
    };
    EXPECT_EQ(limits(1001, 5133, 1001), (std::pair<double, double>{5000, Lakhs(125)}));
    // A user without a line has the host's one pair, also for spreads.
    EXPECT_EQ(limits(1002, 5133, 1002), (std::pair<double, double>{10000000, 5000000}));
    EXPECT_EQ(limits(1002, 5254, 1002), (std::pair<double, double>{10000000, 5000000}));
    // The branch manager may set these because user 1002 is in his branch 2. The next line sets
    // the spread pair, and the read-backs below show that neither set touches the other pair.
    EXPECT_EQ(Error(One(8001, Limits(5732, 1002, 750, Lakhs(12.5)))), 0);
    EXPECT_EQ(Error(One(7001, Limits(5771, 1002, -1, -1))), 0);
    EXPECT_EQ(limits(1002, 5133, 1002), (std::pair<double, double>{750, Lakhs(12.5)}));
    EXPECT_EQ(limits(8001, 5254, 1002), (std::pair<double, double>{-1, -1}));
    // The capital market's form: no such side at the demo member.
    Bytes cm = One(7001, Limits(5721, 7001, 10, 1e8));
    EXPECT_EQ(Error(cm), 16052);
    EXPECT_EQ(GetText(cm, 52, 128), "Function Not Available.") << "the capital market's text is read at 52";
}

TEST_F(Admin, EverySetOfADealerIsRefused) {
    // User 1001 names himself in the user and order sets. Reading his own limits is allowed to
    // him, but setting them is not.
    const Bytes sets[] = {BranchLimit(5716, 1), UserLimit(5730, 1001), Limits(5732, 1001, 1, 1),
                          Limits(5771, 1001, 1, 1), Collateral(5718, "MEM01", 1)};
    for (const Bytes& m : sets) EXPECT_EQ(Error(One(1001, m)), 16001) << GetU16(m, 10);
    // Nothing changed.
    EXPECT_EQ(F64(One(1001, Limits(5133, 1001)), 50), 5000);
}

TEST_F(Admin, ScriptedRefusalsOfLimitSetsKeepTheLimitsTheyCarried) {
    Script("reject 5732 16602");
    // Without the script this set would succeed, since 8001 manages the branch of 1002. The
    // refusal echoes the requested 750 and 12.5 lakhs, not the limits in force.
    Bytes r = One(8001, Limits(5732, 1002, 750, Lakhs(12.5)));
    EXPECT_EQ(Error(r), 16602);
    // The page shows the reply's limits; the text follows them.
    EXPECT_EQ(GetI32(r, 46), 1002);
    EXPECT_EQ(F64(r, 50), 750);
    EXPECT_EQ(F64(r, 58), Lakhs(12.5));
    EXPECT_EQ(GetText(r, 66, 128), "The value lmt exceeds the lmt set by CM.");
    // With text= the script supplies the refusal's wording; the reject above had none and got the
    // host's own text for its code.
    Script("reject 5716 16488 text=Upload stopped.");
    r = One(7001, BranchLimit(5716, 1, Lakhs(1)));
    EXPECT_EQ(Error(r), 16488);
    EXPECT_EQ(GetText(r, 54, 128), "Upload stopped.");
    EXPECT_EQ(F64(One(7001, BranchLimit(5124, 1)), 72), Lakhs(500)) << "a refused set stores nothing";
}

TEST_F(Admin, CollateralLimits) {
    // The split into packets checked below rests on this size, so it is set here and not left to
    // the default.
    host.config.admin.collateralPacket = 10;
    // Twenty more codes, CP1004 to CP1023, join the three configured ones, 23 in all. They are
    // parsed as configuration lines are, so they follow the others in order.
    for (int i = 4; i <= 23; ++i) {
        std::string err;
        ASSERT_TRUE(host.config.admin.Parse("collateral", "CP" + std::to_string(1000 + i) + ", Participant " +
                                                              std::to_string(i) + ", P, " + std::to_string(i) + ", 0",
                                            err))
            << err;
    }
    Bytes list = One(1001, List(5302));
    EXPECT_EQ(GetI16(list, 42), 23);
    // The codes start at 49, each twelve bytes and padded with blanks: 49 + 12 * 23 = 325 bytes.
    // The last one begins at 49 + 12 * 22 = 313.
    EXPECT_EQ(list.size(), 49u + 12u * 23u);
    EXPECT_EQ(std::string(list.begin() + 49, list.begin() + 61), "MEM01       ");
    EXPECT_EQ(GetText(list, 49 + 12 * 22, 12), "CP1023");

    // The view in packets of ten; only the last is marked "F".
    auto view = Send(7001, CollateralView(7001));
    ASSERT_EQ(view.size(), 3u);
    std::vector<std::string> codes;
    // 23 records at ten to a packet give 10, 10 and 3. The mark at 40 tells the terminal whether
    // more packets follow.
    for (size_t i = 0; i < 3; ++i) {
        const Bytes& m = view[i];
        EXPECT_EQ(GetU16(m, 10), 5319);
        EXPECT_EQ(m[40], i == 2 ? 'F' : 'N');
        EXPECT_EQ(GetI16(m, 42), i == 2 ? 3 : 10);
        EXPECT_EQ(m.size(), 44u + 74u * size_t(GetI16(m, 42)));
        // A record is 74 bytes with the limit first, the code at 29 and the name at 41. The second
        // record of a packet thus starts at 44 + 74 = 118, with its code at 147.
        for (int k = 0; k < GetI16(m, 42); ++k) codes.push_back(GetText(m, 44 + 74 * size_t(k) + 29, 12));
    }
    ASSERT_EQ(codes.size(), 23u);
    EXPECT_EQ(codes[1], "PART00000001");
    EXPECT_EQ(F64(view[0], 44 + 74), -1.0) << "unlimited";
    EXPECT_EQ(GetText(view[0], 44 + 74 + 41, 25), "First Clearing Member");

    // One code's limit; a set to -1.0 reads back as unlimited, the used limit the host's.
    Bytes r = One(1001, Collateral(5304, "CP00000003"));
    ASSERT_EQ(r.size(), 116u);
    EXPECT_EQ(GetText(r, 45, 12), "CP00000003");
    // The configured 200 crores, at 1e7 each. The -10 beside it is a marker and arrives unscaled
    // as -10.0.
    EXPECT_EQ(F64(r, 58), 200e7);
    EXPECT_EQ(F64(r, 66), -10.0) << "no used limit";
    EXPECT_EQ(GetText(r, 74, 25), "Third Participant");
    EXPECT_EQ(GetI32(r, 110), 1001);
    EXPECT_EQ(r[114], 'P');
    // The 12345 sent as the used limit is not taken over: the query below still reports the
    // configured 250 crores.
    r = One(7001, Collateral(5718, "MEM01", -1.0, 12345));
    EXPECT_EQ(Error(r), 0);
    EXPECT_EQ(F64(r, 58), -1.0);
    r = One(7001, Collateral(5304, "MEM01"));
    EXPECT_EQ(F64(r, 58), -1.0);
    EXPECT_EQ(F64(r, 66), 250e7);
    EXPECT_EQ(r[114], 'T');
    EXPECT_EQ(Error(One(7001, Collateral(5304, "NOSUCH"))), 16273);
    // A refused view still ends: one message marked "F" without records.
    Script("reject 5318 16000");
    view = Send(7001, CollateralView(7001));
    ASSERT_EQ(view.size(), 1u);
    EXPECT_EQ(view[0][40], 'F');
    EXPECT_EQ(GetI16(view[0], 42), 0);
}

TEST_F(Admin, PasswordResetOfADisabledUser) {
    Bytes status = One(7001, UserId(5322, 1003));
    ASSERT_EQ(status.size(), 58u);
    EXPECT_EQ(GetI32(status, 40), 1003);
    EXPECT_EQ(status[44], 'D');
    // The reference at 54 ties a reset to the status reply it was based on. Any further status
    // query for the user replaces it, so a test must keep the latest one.
    const uint32_t reference = GetU32(status, 54);
    // A later status reply gives a fresh reference; the earlier one is stale.
    const uint32_t fresh = GetU32(One(7001, UserId(5322, 1003)), 54);
    EXPECT_NE(fresh, reference);
    Bytes stale = One(7001, ResetPassword(1003, 'D', "init1234", reference));
    EXPECT_EQ(Error(stale), 16017);
    // The password field at 45 is eight bytes long and comes back masked. The successful reset
    // below is searched as a whole, so the password may not appear at any other offset either.
    EXPECT_EQ(std::string(stale.begin() + 45, stale.begin() + 53), "********") << "a refusal repeats no password";
    Bytes reset = One(7001, ResetPassword(1003, 'D', "init1234", fresh));
    EXPECT_EQ(Error(reset), 0);
    EXPECT_EQ(std::string(reset.begin(), reset.end()).find("init1234"), std::string::npos);
    EXPECT_EQ(One(7001, UserId(5322, 1003))[44], 'I');
    // The request names the present status 'I', so the status is not what refuses it. The
    // reference was spent by the reset, and the query just above has also handed out a newer one.
    EXPECT_EQ(Error(One(7001, ResetPassword(1003, 'I', "init1234", fresh))), 16017) << "a reference is good once";
    // An active user's password is not reset.
    const uint32_t active = GetU32(One(7001, UserId(5322, 1001)), 54);
    // The reference is current and the status named is the true one, which leaves the active
    // status itself as the reason for 16063.
    EXPECT_EQ(Error(One(7001, ResetPassword(1001, 'A', "init1234", active))), 16063);
    // Runs before the user logs on with the new password, so it covers the notes of the
    // administrative requests and of the logons before them.
    for (const std::string& n : notes) EXPECT_EQ(n.find("init1234"), std::string::npos) << n;

    // He logs on with the default initial password and is told to change it.
    Conversation again(host);
    auto r = again.OnMessage(builder->LogonRequest(1003, "pass1003", "MEM01"), notes);
    Bytes plain;
    // Logon replies come enciphered, unlike the administration's, and the error code can be read
    // only from the deciphered copy.
    ASSERT_TRUE(builder->DecipherLogonReply(r[0].message, plain));
    EXPECT_EQ(GetU16(plain, 12), kErrInvalidUser) << "the old password is gone";
    r = again.OnMessage(builder->LogonRequest(1003, "init1234", "MEM01"), notes);
    ASSERT_TRUE(builder->DecipherLogonReply(r[0].message, plain));
    EXPECT_EQ(GetU16(plain, 12), kErrPasswordExpired);
    // The fourth argument is the new password. Sent together with the initial one, it turns the
    // "expired" refusal into a logon.
    r = again.OnMessage(builder->LogonRequest(1003, "init1234", "MEM01", "fresh003"), notes);
    ASSERT_TRUE(builder->DecipherLogonReply(r[0].message, plain));
    EXPECT_EQ(GetU16(plain, 12), 0);
    EXPECT_TRUE(again.LoggedOn());
}

TEST_F(Admin, SwitchesKeepAStatusPerFacility) {
    // Modification and cancellation of trades use the same two request codes and differ only in
    // the mark, blank or "TX". COL has codes of its own and writes its status as '1' and '0'.
    struct Facility {
        const char* what;
        uint16_t check, change;
        const char* mark;
        char enabled, disabled;
    } facilities[] = {
        {"trade modification", 5277, 5738, "  ", 'Y', 'N'},
        {"trade cancellation", 5277, 5738, "TX", 'Y', 'N'},
        {"COL", 5298, 5744, "  ", '1', '0'},
    };
    for (const Facility& f : facilities) {
        SCOPED_TRACE(f.what);
        Bytes s = One(7001, UserId(f.check, 1002, f.mark));
        ASSERT_EQ(s.size(), 50u);
        EXPECT_EQ(GetI32(s, 40), 1002);
        // All three run on user 1002 in one test. Cancellation must still be enabled here although
        // the round before has disabled modification for the same user.
        EXPECT_EQ(s[44], f.enabled) << "enabled unless changed";
        const uint32_t ref = GetU32(s, 46);
        // Asking for the status already in force gives 16070 and does not use up the reference:
        // the next request succeeds with it.
        EXPECT_EQ(Error(One(7001, StatusSet(f.change, 1002, f.enabled, ref, f.mark))), 16070);
        Bytes changed = One(7001, StatusSet(f.change, 1002, f.disabled, ref, f.mark));
        EXPECT_EQ(Error(changed), 0);
        EXPECT_EQ(changed[44], f.disabled);
        // The same change again with the old reference.
        EXPECT_EQ(Error(One(7001, StatusSet(f.change, 1002, f.enabled, ref, f.mark))), 16104);
        EXPECT_EQ(One(7001, UserId(f.check, 1002, f.mark))[44], f.disabled);
    }
    // Each facility kept its own: the last check of each shows it disabled,
    // and another user's are untouched.
    EXPECT_EQ(One(7001, UserId(5277, 1001))[44], 'Y');
    EXPECT_EQ(One(7001, UserId(5277, 1001, "TX"))[44], 'Y');
}

TEST_F(Admin, TradeCancellationAndModificationAreSeparate) {
    const uint32_t ref = GetU32(One(7001, UserId(5277, 1002, "TX")), 46);
    EXPECT_EQ(Error(One(7001, StatusSet(5738, 1002, 'N', ref, "TX"))), 0);
    EXPECT_EQ(One(7001, UserId(5277, 1002, "TX"))[44], 'N');
    EXPECT_EQ(One(7001, UserId(5277, 1002, "  "))[44], 'Y');
    // The cancellation's reference is no good for the modification.
    const uint32_t cxl = GetU32(One(7001, UserId(5277, 1002, "TX")), 46);
    // Modification is still 'Y', so 'N' would be a real change, and only the foreign reference
    // stands against it.
    EXPECT_EQ(Error(One(7001, StatusSet(5738, 1002, 'N', cxl, "  "))), 16104);
}

TEST_F(Admin, UnlockOfALockedUser) {
    Bytes d = One(7001, UserId(5118, 1004));
    ASSERT_EQ(d.size(), 321u);
    EXPECT_EQ(GetI32(d, 40), 1004);
    EXPECT_EQ(GetText(d, 46, 18), "10.0.0.14");
    // The first configured address is the primary one at 46; the other three fill the secondary
    // fields of 18 bytes from 64, and unused fields are blank. Up to the echo at 316 there is room
    // for fourteen, which fits the parser's refusal of sixteen addresses on one user.
    const char* secondary[] = {"10.0.1.14", "10.0.2.14", "10.0.3.14", ""};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(GetText(d, 64 + 18 * i, 18), secondary[i]) << i;
    EXPECT_EQ(d[320], 'Y');
    const uint32_t echo = GetU32(d, 316);
    // A wrong echo leaves both the lock and the right echo in place, as the unlock that follows
    // shows.
    EXPECT_EQ(Error(One(7001, Unlock(1004, echo + 1))), 16104);
    Bytes u = One(7001, Unlock(1004, echo));
    EXPECT_EQ(Error(u), 0);
    EXPECT_EQ(GetI32(u, 40), 1004);
    // The second attempt is refused because the user is no longer locked: 16810, not the 16104 of
    // a wrong reference.
    Bytes again = One(7001, Unlock(1004, echo));
    EXPECT_EQ(Error(again), 16810);
    EXPECT_EQ(GetI32(again, 40), 1004) << "the terminal names the user from 40";
    EXPECT_EQ(One(7001, UserId(5118, 1004))[320], 'N');
    // A user without registered addresses has a blank primary one.
    EXPECT_EQ(GetText(One(7001, UserId(5118, 1002)), 46, 18), "");
}

TEST_F(Admin, UsersOfAnotherMemberOrNoneAreNotFound) {
    // A user of another member and an id that exists nowhere get the same code, so the answer does
    // not tell the manager that 5001 exists elsewhere.
    EXPECT_EQ(Error(One(7001, UserId(5322, 5001))), 16273);
    EXPECT_EQ(Error(One(7001, UserId(5118, 4242))), 16273);
    EXPECT_EQ(Error(One(7001, ResetUser(5584, 5001))), 16148);
    // The two forms of the reset have different codes for a manager naming himself.
    EXPECT_EQ(Error(One(7001, ResetUser(5584, 7001))), 16684) << "himself";
    EXPECT_EQ(Error(One(7001, ResetUser(5723, 7001))), 16560) << "himself";
    Bytes notOn = One(7001, ResetUser(5584, 1002));
    // Conversations open at first use, and this test has sent nothing as 1002, so there is no
    // logon to reset.
    EXPECT_EQ(Error(notOn), 16683) << "no link is logged on as him";
    EXPECT_EQ(GetText(notOn, 54, 128), "User is already reset.");
}

TEST_F(Admin, GarbageIsCountedAndNotAnswered) {
    // Logs the manager on before the count is taken, so that only the requests below can move it.
    As(7001);
    const int before = host.Orders().faults;
    Bytes shortOne = List(5126);
    shortOne.resize(44);
    // The length field is set to the new size, so the message agrees with itself and is wrong only
    // in being too short for its code. The long one is prepared in the same way.
    PutU16(shortOne, 38, 44);
    Bytes longOne = UserId(5322, 1003);
    longOne.resize(60);
    PutU16(longOne, 38, 60);
    Bytes lying = UserId(5277, 1001);
    PutU16(lying, 38, 52);  // a length field that is not the bytes'
    for (const Bytes& m : {shortOne, longOne, lying}) EXPECT_TRUE(Send(7001, m).empty()) << GetU16(m, 10);
    EXPECT_EQ(host.Orders().faults, before + 3);
    // Another member's id is answered with 16041, and counted.
    EXPECT_EQ(Error(One(7001, List(5126, "MEM02"))), 16041);
    // A well-formed request with the wrong member counts as a fault like garbage but is answered.
    // Two of them bring the count from 3 to 5.
    EXPECT_EQ(Error(One(7001, Unlock(1004, 0, "MEM02"))), 16041);
    EXPECT_EQ(host.Orders().faults, before + 5);
    // The host answers on.
    EXPECT_EQ(Error(One(7001, List(5122))), 0);
}

TEST_F(Admin, TheLogonsOrderLimitsStepStillAnswersAndCanBeRefused) {
    // The key is the code of the reply, 5133 + 1. The entry works once: the first request is
    // refused and the same request then succeeds.
    host.refuseSteps[5134] = StepRefusal{16100, "Step refused on purpose."};
    Bytes r = One(1001, Limits(5133, 1001));
    EXPECT_EQ(Error(r), 16100);
    r = One(1001, Limits(5133, 1001));
    EXPECT_EQ(Error(r), 0);
    EXPECT_EQ(F64(r, 58), Lakhs(125));
}

// The configuration of the administration: every item read, every bad one refused with a reason.
TEST(AdminConfiguration, ItemsAndTheirRefusals) {
    HostConfig c;
    std::string err;
    ASSERT_TRUE(c.Parse(kConfig, ".", err)) << err;
    const UserEntry& locked = *c.FindUser(1004);
    EXPECT_TRUE(locked.locked);
    EXPECT_EQ(locked.addresses.size(), 4u);
    EXPECT_EQ(c.FindUser(1003)->status, 'D');
    EXPECT_EQ(c.FindUser(1001)->status, 'A');
    EXPECT_EQ(c.admin.branches.size(), 2u);
    EXPECT_EQ(c.admin.branchLimits.at(1).futures[ValueLimits::kBuyUsed], Lakhs(120));
    EXPECT_EQ(c.admin.userValueLimits.at(1001).options[ValueLimits::kSellSet], -1.0);
    EXPECT_EQ(c.admin.collateral[2].used, -10.0);
    // The configuration text does not mention collateral_packet, so this is the default.
    EXPECT_EQ(c.admin.collateralPacket, 10);
    HostConfig blank;
    // Used figures may also follow a space without a comma, and limits may name a branch that has
    // no branch line. Twelve is still accepted as packet size, while thirteen is among the refused
    // lines below.
    ASSERT_TRUE(blank.Parse("limits = branch 3, 1, 2, 3, 4 used=1;2;3;4\ncollateral_packet = 12\n", ".", err)) << err;
    EXPECT_EQ(blank.admin.branchLimits.at(3).options[ValueLimits::kSellUsed], Lakhs(4));
    // Several lines go just past a field's size: sixteen addresses, an address of 19 characters
    // for 18 bytes, branch 40000 for a signed 16-bit number (at most 32767), and a collateral code
    // of 13 characters for 12 bytes. The others lack a value or hold one that cannot be read.
    const char* bad[] = {
        "user = 1, p, M, 0, N, status=X\n",
        "user = 1, p, M, 0, N, ip=\n",
        "user = 1, p, M, 0, N, ip=1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16\n",
        "user = 1, p, M, 0, N, ip=1234567890123456789\n",
        "branch = 40000, Far\n",
        "branch = 1\n",
        "limits = desk 1, 1, 2, 3, 4\n",
        "limits = branch 1, 1, 2, 3\n",
        "limits = user 1, 1, 2, 3, x\n",
        "limits = user 1, 1, 2, 3, 4, used=1;2\n",
        "order_limits = 1001, 5\n",
        "spread_limits = x, 5, 6\n",
        "collateral = CODE, Name, X, 1, 0\n",
        "collateral = THIRTEENCHARS, Name, T, 1, 0\n",
        "collateral_packet = 13\n",
    };
    for (const char* line : bad) {
        // A new configuration for each line, so that nothing taken from an earlier one affects the
        // result.
        HostConfig h;
        EXPECT_FALSE(h.Parse(line, ".", err)) << line;
        EXPECT_FALSE(err.empty());
    }
}

// The demo's administration: a branch manager of branch 2, a disabled and a
// locked dealer, two branches and five collateral codes.
TEST(AdminConfiguration, TheDemoHasWhatTheManagersWorkOn) {
    HostConfig c;
    std::string err;
    ASSERT_TRUE(c.Load(std::string(HOSTSIM_CONFIG_DIR) + "/demo.conf", err)) << err;
    ASSERT_NE(c.FindUser(8001), nullptr);
    EXPECT_EQ(c.FindUser(8001)->type, 5);
    EXPECT_EQ(c.FindUser(8001)->branch, 2);
    int disabled = 0, locked = 0;
    for (const UserEntry& u : c.users) {
        // Adds the condition as 0 or 1. Only dealers, type 0, are counted, and a locked one must
        // have a secondary address besides the primary.
        disabled += u.type == 0 && u.status == 'D';
        locked += u.type == 0 && u.locked && u.addresses.size() > 1;
    }
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(c.admin.branches.size(), 2u);
    EXPECT_EQ(c.admin.collateral.size(), 5u);
}
