// The logon conversation and the message download, message by message,
// without sockets.
#include <gtest/gtest.h>

#include <set>

#include "sim/Codes.h"
#include "sim/Conversation.h"
#include "sim/LdbUpdates.h"
#include "sim/MarketPhase.h"
#include "sim/Messages.h"
#include "sim/Server.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using hostsim::test::Request;
using hostsim::test::TestClient;

namespace {

constexpr uint32_t kNow = 1482000000;  // a fixed exchange time
// The host takes its time from a function pointer, so a test fixes the time in replies by choosing
// this function, or moves it on by choosing the next.
uint32_t FixedClock() { return kNow; }
uint32_t LaterClock() { return kNow + 7; }  // the user typed the dealer id meanwhile

// A user line gives id, password, member, type and name, then optional items. 3001 has an empty
// password and so starts from the default initial one. 12345 has no items and shows the defaults.
// 5001 belongs to another member than the rest, for the tests that must refuse it.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "streams = 2\n"
    "download_point = 77\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "user = 2001, ctrl2001, MEM01, 1, Control User\n"
    "user = 3001, , MEM01, 0, New Dealer\n"
    "user = 4001, old4001, MEM01, 0, Expired Dealer, expired\n"
    "user = 5001, other501, MEM02, 0, Other Member Dealer\n"
    "user = 6001, admn6001, MEM01, 6, Administrator\n"
    "user = 7001, corp7001, MEM01, 4, Manager, branch=3, level=4, category=3, view=1, cross_branch=1, "
    "admin_inquiry=2\n"
    "user = 12345, deal2345, MEM01, 0, Twelve Thousand\n"
    "holiday = 2026-12-25\n";

// Each test gets a fresh fixture, so changes to users, phases or settings in host end with the
// test. host is declared before talk and is therefore destroyed after it, which matters because
// the conversation works on the host it was given.
struct Host : ::testing::Test {
    HostState host;
    std::unique_ptr<Conversation> talk;
    std::unique_ptr<TestClient> client;  // only its message builders are used
    std::vector<std::string> notes;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(host.config.Parse(kConfig, ".", err)) << err;
        ASSERT_TRUE(host.keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
        host.master.Generate(kNow);
        host.clock = FixedClock;
        // The conversation is made last, when settings, keys, master data and clock are in place.
        talk = std::make_unique<Conversation>(host);
        // The client gets the host's own keys; otherwise it could not decipher the logon replies.
        client = std::make_unique<TestClient>(host.keys);
    }
    // Hands one request straight to the conversation and returns its replies in sending order. A
    // request that is not answered gives an empty list, so tests check the size before using the
    // first entry wherever silence is possible.
    std::vector<Reply> Ask(const Bytes& m) { return talk->OnMessage(m, notes); }
    // Logs on and returns the deciphered 2301.
    Bytes Logon(int32_t user, const std::string& pw, const std::string& member, const std::string& newPw = "") {
        auto r = Ask(client->LogonRequest(user, pw, member, newPw));
        EXPECT_EQ(r.size(), 1u);
        // Avoids reading a reply that isn't there. The caller gets an empty message, and the
        // EXPECT above has already marked the failure.
        if (r.empty()) return {};
        EXPECT_EQ(MsgCode(r[0].message), kTcLogonReply);
        Bytes plain;
        EXPECT_TRUE(client->DecipherLogonReply(r[0].message, plain));
        return plain;
    }
    // Uses the logon time the conversation remembers, so the request is valid for whoever logged
    // on last.
    Bytes SystemStatusRequest(const std::string& localAddress = "10.0.0.5") {
        return SystemStatusRequestAt(talk->LogonTime(), localAddress);
    }
    // As the terminal builds it: the checksum starts from the time stamp of
    // the logon reply it stored last.
    Bytes SystemStatusRequestAt(uint32_t logonTime, const std::string& localAddress = "10.0.0.5") {
        Bytes m(218, ' ');
        // The body stays blank-filled while the 40 header bytes are zeroed; the fields that matter
        // are then set one by one.
        std::fill(m.begin(), m.begin() + 40, 0);
        m[8] = ' ';
        m[9] = 'P';
        PutU16(m, kHdrCode, kTcSystemStatusReq);
        PutU16(m, kHdrLength, 218);
        // In this request the header's time field holds the address checksum and not a time.
        PutU32(m, kHdrTime, Conversation::AddressChecksum(localAddress, logonTime));
        return m;
    }
};

}  // namespace

TEST_F(Host, LogonPaths) {
    struct Case {
        const char* what;
        int32_t user;
        const char* pw;
        const char* member;
        const char* newPw;
        uint16_t error;
        size_t length;  // of the reply on the wire
    } cases[] = {
        {"accepted", 1001, "pass1001", "MEM01", "", 0, 280},
        {"unknown user", 9999, "pass1001", "MEM01", "", kErrInvalidUser, 280},
        {"wrong password", 1001, "pass1002", "MEM01", "", kErrInvalidUser, 280},
        {"wrong member", 1001, "pass1001", "MEM02", "", kErrInvalidUser, 280},
        {"expired", 4001, "old4001", "MEM01", "", kErrPasswordExpired, 280},
        {"initial password alone", 3001, "init1234", "MEM01", "", kErrPasswordExpired, 280},
        {"initial password of a user who has one", 1001, "init1234", "MEM01", "new11", kErrInvalidUser, 280},
    };
    for (const Case& c : cases) {
        auto r = Ask(client->LogonRequest(c.user, c.pw, c.member, c.newPw));
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(r[0].message.size(), c.length) << c.what;
        // The header's length field counts the padding too, so it must equal the number of bytes
        // sent.
        EXPECT_EQ(MsgLength(r[0].message), c.length) << c.what;
        EXPECT_EQ(MsgError(r[0].message), c.error) << c.what;
        Bytes plain;
        ASSERT_TRUE(client->DecipherLogonReply(r[0].message, plain)) << c.what;
        // A refusal carries a text for the user at 54, while an accepted reply has the user id at
        // 40.
        if (c.error) {
            EXPECT_FALSE(GetText(plain, 54, 128).empty()) << c.what;
        } else {
            EXPECT_EQ(GetI32(plain, 40), c.user);
        }
        // The key bytes of the reply carry no NUL.
        for (int i = 22; i <= 28; ++i) EXPECT_NE(r[0].message[i], 0) << c.what;
    }
}

TEST_F(Host, AcceptedReplyCarriesTheUsersFields) {
    Bytes p = Logon(1001, "pass1001", "MEM01");
    // 278 is the length without the 2 bytes of padding that go over the wire.
    ASSERT_EQ(p.size(), 278u);
    EXPECT_EQ(MsgError(p), 0);
    EXPECT_EQ(GetU32(p, kHdrTime), kNow);
    EXPECT_EQ(GetText(p, 76, 26), "Dealer One");
    EXPECT_EQ(GetText(p, 106, 5), "MEM01");
    // The byte right after the five-character member code, which ends its text.
    EXPECT_EQ(p[111], 0);
    EXPECT_EQ(GetI16(p, 174), 0);
    EXPECT_EQ(GetU64(p, 176), 77u);
    // Tests one bit and leaves the other bits of the byte open.
    EXPECT_EQ(p[200] & 0x80, 0x80);
    EXPECT_TRUE(talk->LoggedOn());
}

// The user's branch, level, category, view, cross-branch and admin-inquiry
// bytes, as the user line sets them or by default.
TEST_F(Host, UserItemsReachTheLogonReplies) {
    // The bytes expected for one user, filled in by position in the calls below: branch, category,
    // level, view, cross-branch, admin inquiry.
    struct Want {
        int16_t branch, category;
        uint8_t level, view, crossBranch, adminInquiry;
    };
    auto check = [](const Bytes& p, const Want& w, const char* what) {
        ASSERT_EQ(p.size(), 278u) << what;
        EXPECT_EQ(GetI16(p, 112), w.branch) << what;
        EXPECT_EQ(p[122], w.level) << what;
        EXPECT_EQ(GetI16(p, 202), w.category) << what;
        EXPECT_EQ(p[204], w.view) << what;
        // The name starts at 205 and may take 25 bytes. It must stop before 230, where the
        // cross-branch byte follows directly.
        EXPECT_EQ(GetText(p, 205, 25), what) << "the name text ends before 230";
        EXPECT_EQ(p[230], w.crossBranch) << what;
        EXPECT_EQ(p[231], w.adminInquiry) << what;
    };
    check(Logon(7001, "corp7001", "MEM01"), {3, 3, 4, 1, 1, 2}, "Manager");
    // This user line sets no items. The default branch is then 2345, the last four digits of
    // 12345, the default category is 2, and the other bytes are 0.
    check(Logon(12345, "deal2345", "MEM01"), {2345, 2, 0, 0, 0, 0}, "Twelve Thousand");
    // A control user acting for the manager gets the manager's bytes in 2311.
    Logon(2001, "ctrl2001", "MEM01");
    // The dealer step repeats the layout of the logon reply, so the same check serves for both.
    // The 2311 is not enciphered and can be read directly.
    Bytes d = Request(kTcDealerLogonReq, 278);
    PutI32(d, 40, 7001);
    auto r = Ask(d);
    ASSERT_EQ(r.size(), 1u);
    check(r[0].message, {3, 3, 4, 1, 1, 2}, "Manager");
}

TEST(UserLine, BadItemsAreRefusedWithTheirName) {
    // 40000 is above the 32767 of a signed 16-bit branch, and 256 does not fit the level's single
    // byte. Category accepts neither 0 nor 5. An unknown name and an empty value are refused as
    // well.
    const char* items[] = {"branch=x", "branch=40000", "category=0", "category=5", "level=256", "view=-1",
                           "colour=1", "cross_branch="};
    for (const char* item : items) {
        HostConfig c;
        std::string err;
        EXPECT_FALSE(c.Parse(std::string("user = 1001, p, MEM01, 0, One, ") + item + "\n", ".", err)) << item;
        // Cuts the item at its equals sign and looks for the name in the message, so that whoever
        // edits the file learns which item is bad.
        EXPECT_NE(err.find(std::string(item).substr(0, std::string(item).find('='))), std::string::npos) << err;
    }
}

// The demo's branches: the terminal's inquiry tests log its users on.
TEST(DemoConfiguration, UsersCarryTheirBranches) {
    HostConfig c;
    std::string err;
    ASSERT_TRUE(c.Load(std::string(HOSTSIM_CONFIG_DIR) + "/demo.conf", err)) << err;
    const std::pair<int32_t, int16_t> branches[] = {{1001, 1}, {1002, 2}, {7001, 1}, {8001, 2}};
    for (auto [id, branch] : branches) {
        // ASSERT ends the test here if the user is missing, since the next lines use the pointer.
        ASSERT_NE(c.FindUser(id), nullptr) << id;
        EXPECT_EQ(c.FindUser(id)->branch, branch) << id;
        EXPECT_EQ(c.FindUser(id)->member, "DEM01") << id;
    }
    EXPECT_EQ(c.FindUser(8001)->type, 5) << "a branch manager";
    EXPECT_EQ(c.FindUser(7001)->type, 4);
}

TEST_F(Host, SystemStatusCarriesPositionServiceAndSnapTime) {
    Logon(1001, "pass1001", "MEM01");
    Bytes m = Ask(SystemStatusRequest())[0].message;
    // 30 is the snap time when the configuration names none.
    EXPECT_EQ(GetI32(m, 66), 30);
    EXPECT_EQ(m[98], 0x02);
    HostConfig c;
    std::string err;
    // The two lines are parsed into a separate configuration and the values copied over. The host
    // keeps its users, and the conversation stays logged on.
    ASSERT_TRUE(c.Parse("position_service = yes\nsnap_time = 45\n", ".", err)) << err;
    host.config.positionService = c.positionService;
    host.config.snapTime = c.snapTime;
    m = Ask(SystemStatusRequest())[0].message;
    EXPECT_EQ(GetI32(m, 66), 45);
    // The position service adds the bit 0x80 to the byte: 0x80 | 0x02 = 0x82. Writing 0x80 alone
    // would lose the bit that was there.
    EXPECT_EQ(m[98], 0x82) << "0x02 kept beside 0x80";
    EXPECT_FALSE(c.Parse("position_service = maybe\n", ".", err));
    EXPECT_FALSE(c.Parse("snap_time = -1\n", ".", err));
}

TEST_F(Host, NewPasswordChangesAndClearsExpiry) {
    // An expired password is accepted when a new one comes with it. Without one, the same user is
    // refused as expired.
    EXPECT_EQ(MsgError(Logon(4001, "old4001", "MEM01", "fresh401")), 0);
    // A second conversation on the same host shows that the new password and the cleared expiry
    // are kept in the host, not in the conversation that changed them.
    Conversation again(host);
    auto r = again.OnMessage(client->LogonRequest(4001, "fresh401", "MEM01"), notes);
    EXPECT_EQ(MsgError(r[0].message), 0);
    // A new user sets a password from the default initial one.
    EXPECT_EQ(MsgError(Logon(3001, "init1234", "MEM01", "mine3001")), 0);
}

TEST_F(Host, ShortReplyAndScriptedRefusal) {
    // FindUser returns the host's own entry, so the change is seen by the next logon.
    host.config.FindUser(1001)->shortReply = true;
    auto r = Ask(client->LogonRequest(1001, "pass1001", "MEM01"));
    EXPECT_EQ(MsgError(r[0].message), kErrShortReply);
    // 182 minus the header of 40 leaves 142 bytes. Padding takes them to 144, and 144 + 40 = 184.
    EXPECT_EQ(r[0].message.size(), 184u) << "182 plain bytes, enciphered with 2 bytes of padding";
    Bytes plain;
    ASSERT_TRUE(client->DecipherLogonReply(r[0].message, plain));
    EXPECT_EQ(plain.size(), 182u);
    host.config.FindUser(1001)->shortReply = false;
    // The password sent is correct, so the scripted code and text must win over a logon that would
    // otherwise succeed.
    host.config.FindUser(1001)->refuseCode = 16999;
    host.config.FindUser(1001)->refuseText = "Closed for the day.";
    r = Ask(client->LogonRequest(1001, "pass1001", "MEM01"));
    ASSERT_TRUE(client->DecipherLogonReply(r[0].message, plain));
    EXPECT_EQ(MsgError(plain), 16999);
    EXPECT_EQ(GetText(plain, 54, 128), "Closed for the day.");
}

TEST_F(Host, AdministratorIsAnsweredWithItsType) {
    EXPECT_EQ(GetI16(Logon(6001, "admn6001", "MEM01"), 174), 6);
}

TEST_F(Host, ControlUserNeedsTheDealerStep) {
    Bytes logon = Logon(2001, "ctrl2001", "MEM01");
    EXPECT_EQ(GetI16(logon, 174), 1);
    // Nothing else before 2310.
    auto early = Ask(SystemStatusRequest());
    EXPECT_NE(MsgError(early[0].message), 0);
    Bytes d = Request(kTcDealerLogonReq, 278);
    PutI32(d, 40, 5001);  // a dealer of another member
    auto r = Ask(d);
    EXPECT_EQ(MsgCode(r[0].message), kTcDealerLogonReply);
    EXPECT_EQ(MsgError(r[0].message), kErrInvalidUser);
    // The same request with another dealer id. A refused dealer does not end the conversation, so
    // the user can try again.
    PutI32(d, 40, 1001);
    // Moves the time on by 7 seconds, so that the 2301 and the 2311 carry different stamps. With
    // equal stamps the two checksums below could not be told apart.
    host.clock = LaterClock;
    r = Ask(d);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(MsgError(r[0].message), 0);
    EXPECT_EQ(r[0].message.size(), 278u) << "not enciphered";
    EXPECT_EQ(GetI32(r[0].message, 40), 1001);
    // The reply describes the dealer: type 0, not the control user's 1.
    EXPECT_EQ(GetI16(r[0].message, 174), 0);
    // The terminal seeds the 1600 checksum with the 2301's time stamp, not
    // the 2311's: it stores no time from the dealer step.
    ASSERT_NE(GetU32(r[0].message, kHdrTime), GetU32(logon, kHdrTime));
    // The checksum seeded with the 2311's time must fail, and the one seeded with the 2301's must
    // pass. The dealer step must therefore leave the remembered logon time as it is.
    EXPECT_EQ(MsgError(Ask(SystemStatusRequestAt(GetU32(r[0].message, kHdrTime)))[0].message), kErrSystem);
    EXPECT_EQ(MsgError(Ask(SystemStatusRequestAt(GetU32(logon, kHdrTime)))[0].message), 0);
}

TEST_F(Host, SystemStatusChecksTheAddressChecksum) {
    Logon(1001, "pass1001", "MEM01");
    // The time is right and the address is wrong by one digit. The refusal leaves the conversation
    // logged on, so the correct request after it succeeds.
    auto bad = Ask(SystemStatusRequest("10.0.0.6"));
    EXPECT_EQ(MsgError(bad[0].message), kErrSystem);
    auto ok = Ask(SystemStatusRequest());
    ASSERT_EQ(ok.size(), 1u);
    const Bytes& m = ok[0].message;
    EXPECT_EQ(MsgCode(m), kTcSystemStatusReply);
    EXPECT_EQ(MsgError(m), 0);
    // The stream count is a binary number here, not a digit. With a single stream the byte is a
    // space instead.
    EXPECT_EQ(m[8], 2) << "two streams";
    // This 2 is the market's phase, open, and has nothing to do with the two streams.
    EXPECT_EQ(GetI16(m, 40), 2);
    host.config.streams = 1;
    EXPECT_EQ(Ask(SystemStatusRequest())[0].message[8], ' ');
}

TEST_F(Host, LocalDatabaseUpdateSendsWhatIsNewer) {
    Logon(1001, "pass1001", "MEM01");
    auto codesOf = [&](const std::vector<Reply>& r) {
        std::vector<uint16_t> codes;
        for (const Reply& x : r) {
            uint16_t c = MsgCode(x.message);
            if (c == kTcLdbUpdateWrapper) {
                // A wrapper is a 40-byte header followed by a complete message with its own
                // header. The inner length must match exactly, and the code collected is the inner
                // one.
                Bytes inner(x.message.begin() + 40, x.message.end());
                EXPECT_EQ(MsgLength(inner), inner.size());
                EXPECT_LE(x.message.size(), kMaxMessage);
                c = MsgCode(inner);
            }
            codes.push_back(c);
        }
        return codes;
    };
    // The request sets no times, so everything counts as newer and one of each kind must come,
    // between header and trailer.
    auto all = codesOf(Ask(Request(kTcLdbUpdateReq, 82)));
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front(), kTcLdbUpdateHeader);
    EXPECT_EQ(all.back(), kTcLdbUpdateTrailer);
    for (uint16_t code : {kTcContractUpdate, kTcSpreadUpdate, kTcParticipantUpdate, kTcInstrumentUpdate,
                          kTcSecurityStatusUpdate, kTcAssetUpdate, kTcIndexMapUpdate})
        EXPECT_NE(std::count(all.begin(), all.end(), code), 0) << code;
    // Times at the newest record: only statuses remain.
    Bytes req = Request(kTcLdbUpdateReq, 82);
    // The four 32-bit times tell the host how new the terminal's records are. These values lie
    // after the generated data, so contracts and index maps are left out, while statuses are sent
    // regardless.
    for (size_t off : {40, 44, 48, 52}) PutU32(req, off, kNow + 1000000);
    auto few = codesOf(Ask(req));
    EXPECT_EQ(std::count(few.begin(), few.end(), kTcContractUpdate), 0);
    EXPECT_EQ(std::count(few.begin(), few.end(), kTcIndexMapUpdate), 0);
    EXPECT_NE(std::count(few.begin(), few.end(), kTcSecurityStatusUpdate), 0);
}

TEST_F(Host, ContractUpdateLayout) {
    const Contract& c = host.master.contracts[1];
    Bytes m = BuildContractUpdate(c, kNow);
    EXPECT_EQ(m.size(), 298u);
    EXPECT_EQ(GetI32(m, 40), c.token);
    EXPECT_EQ(GetText(m, 44, 6), c.instrument);
    EXPECT_EQ(GetText(m, 50, 10), c.symbol);
    EXPECT_EQ(GetU32(m, 62), c.expiry);
    // The statuses start at 106, 4 bytes apart, one group per market. The fourth, index 3, is
    // therefore at 118.
    EXPECT_EQ(GetI16(m, 106 + 12), c.status[3]);
    EXPECT_EQ(m[268], 'N');
}

// A contract's name: a future's is its symbol alone (not "USDINR XX"), an
// option's its symbol and type.
TEST_F(Host, ContractNamesCarryNoPlaceholderType) {
    // Works on copies, so the host's master data stays as generated. Between the two contracts
    // only the type differs.
    Contract future = host.master.contracts[1];
    future.symbol = "USDINR";
    future.optionType = "XX";
    Contract call = future;
    call.optionType = "CE";
    EXPECT_EQ(GetText(BuildContractUpdate(future, kNow), 150, 25), "USDINR");
    EXPECT_EQ(GetText(BuildContractUpdate(call, kNow), 150, 25), "USDINR CE");
}

// The asset update's entry as the terminal stores it: the price multiplier
// of the asset's contracts at 20-23 (the value it prices them with), the
// interest rate at 24-25.
TEST_F(Host, AssetUpdateLayout) {
    const Asset& a = host.master.assets.front();
    const std::vector<Bytes> ms = BuildAssetUpdates({&a}, kNow);
    ASSERT_EQ(ms.size(), 1u);
    const Bytes& m = ms[0];
    // The number of entries is at 40 and the first entry starts at 42; the offsets added below
    // count from there.
    EXPECT_EQ(GetU16(m, 40), 1u);
    EXPECT_EQ(GetText(m, 42, 10), a.name);
    EXPECT_EQ(GetI32(m, 42 + 12), a.volatility);
    EXPECT_EQ(GetI32(m, 42 + 16), a.token);
    EXPECT_EQ(GetI32(m, 42 + 20), kMultiplier);
    EXPECT_EQ(GetI16(m, 42 + 24), a.rate);
}

// The logon's updates carry the trading day: each contract's band and issued
// capital in its 7305, and its statuses (7305 and 7320) as the market's phase
// and the contract's suspension give them.
TEST_F(Host, LogonUpdatesCarryTheDaysBandCapitalAndStatuses) {
    Logon(1001, "pass1001", "MEM01");
    Contract& future = *host.master.FindContract(1001);
    // The order matters: first the statuses are brought in line with the configured phases, then
    // the normal market moves to pre-open, and last one contract is suspended. The suspension must
    // show over the phase set before it.
    FollowPhases(host.master, host.config.marketStatus);  // as the server starts: every type open
    MovePhase(host, 1, kPhasePreOpen);
    SetSuspended(*host.master.FindContract(1002), true, kPhasePreOpen);
    Bytes status;
    std::map<int32_t, Bytes> updates;
    for (const Reply& r : Ask(Request(kTcLdbUpdateReq, 82))) {
        if (MsgCode(r.message) != kTcLdbUpdateWrapper) continue;
        Bytes inner(r.message.begin() + 40, r.message.end());
        // The updates are kept by token, so the checks do not depend on the order in which
        // contracts are sent.
        if (MsgCode(inner) == kTcContractUpdate) updates[GetI32(inner, 40)] = inner;
        if (MsgCode(inner) == kTcSecurityStatusUpdate && status.empty()) status = inner;
    }
    // Checked first because the brackets of a map would quietly add an empty message for a token
    // that is missing.
    ASSERT_TRUE(updates.count(1001) && updates.count(1002));
    const Bytes& u = updates[1001];
    EXPECT_EQ(GetI32(u, 192), future.bandLow);
    EXPECT_EQ(GetI32(u, 196), future.bandHigh);
    // In ten-millionths this is 79.1125.
    EXPECT_EQ(future.bandLow, 791125000);  // 5% below the base price, on the tick
    uint64_t capital = GetU64(u, 76);
    // Issued capital travels as the bits of a double, so they are copied, not converted.
    double d;
    std::memcpy(&d, &capital, 8);
    EXPECT_EQ(d, 100000000.0);
    EXPECT_EQ(GetI16(u, 106), 1);  // pre-open in the normal market
    EXPECT_EQ(GetI16(u, 110), 2);  // open in the odd lot market
    EXPECT_EQ(GetI16(updates[1002], 106), 3);  // suspended
    // 7320: 12-byte entries from 42, the first tradable contract first.
    ASSERT_GE(GetU16(status, 40), 2);
    // An entry starts with the token and has the normal market's status 4 bytes on. The second
    // entry is at 42 + 12 = 54, with its status at 58.
    EXPECT_EQ(GetI32(status, 42), 1001);
    EXPECT_EQ(GetI16(status, 46), 1);
    EXPECT_EQ(GetI32(status, 54), 1002);
    EXPECT_EQ(GetI16(status, 58), 3);
    // The system status reply names the phase too.
    EXPECT_EQ(GetI16(Ask(SystemStatusRequest())[0].message, 40), kPhasePreOpen);
}

TEST_F(Host, FollowUpRequests) {
    Logon(1001, "pass1001", "MEM01");
    auto info = Ask(Request(kTcSystemInfoReq, 40));
    EXPECT_EQ(MsgCode(info[0].message), kTcSystemInfoReply);
    // After the header and a 2-byte count come entries of 22 bytes, so the size follows from the
    // count the message itself gives.
    EXPECT_EQ(info[0].message.size(), 42u + 22u * GetU16(info[0].message, 40));
    auto hol = Ask(Request(kTcHolidayReq, 50));
    // The configuration above names one holiday.
    EXPECT_EQ(GetU16(hol[0].message, 40), 1);
    Bytes lim = Request(kTcUserLimitsReq, 50);
    PutText(lim, 40, 5, "MEM01");
    PutI32(lim, 46, 1001);
    auto l = Ask(lim);
    EXPECT_EQ(MsgCode(l[0].message), kTcUserLimitsReply);
    EXPECT_EQ(GetI32(l[0].message, 46), 1001);
}

TEST_F(Host, DownloadPerStream) {
    Logon(1001, "pass1001", "MEM01");
    std::vector<uint64_t> s1, s2;
    for (int i = 0; i < 3; ++i) {
        Bytes m = BuildGeneralMessage("one " + std::to_string(i), kNow);
        // Stamp writes the stream's next number into the message and returns it. It has to come
        // before Keep, because the download later selects kept messages by that number.
        s1.push_back(host.log.Stamp(m, 1));
        host.log.Keep(m);
        Bytes n = BuildGeneralMessage("two " + std::to_string(i), kNow);
        s2.push_back(host.log.Stamp(n, 2));
        host.log.Keep(n);
    }
    // Asks for what came after a given number. The stream is a digit character in the request,
    // though replies carry it as a binary number. The last call, with a blank stream and 0, gets 5
    // replies: start, the three messages of the single stream, end.
    auto download = [&](char digit, uint64_t after) {
        Bytes req = Request(kTcMsgDownloadReq, 48);
        req[8] = uint8_t(digit);
        req[9] = ' ';
        PutU64(req, 40, after);
        return Ask(req);
    };
    auto r = download('2', s2[0]);
    // Two messages follow the first one of stream 2; with start and end that makes four.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(MsgCode(r[0].message), kTcMsgDownloadStart);
    EXPECT_EQ(MsgCode(r[3].message), kTcMsgDownloadEnd);
    uint64_t prev = 0;
    for (const Reply& x : r) {
        EXPECT_EQ(x.message[kHdrStream], 2);
        // The replies get new, rising numbers of their own, while the message inside keeps the
        // number it was first given, as the check on s2[1] shows.
        EXPECT_GT(GetU64(x.message, kHdrSequence), prev);
        prev = GetU64(x.message, kHdrSequence);
    }
    Bytes inner(r[1].message.begin() + 40, r[1].message.end());
    EXPECT_EQ(GetU64(inner, kHdrSequence), s2[1]);
    // The text's length is a 16-bit number at 78 and the text follows at 80.
    EXPECT_EQ(GetText(inner, 80, GetU16(inner, 78)), "two 1");
    // Blank stream byte: the single stream, from the start.
    EXPECT_EQ(download(' ', 0).size(), 5u);
}

// The refusal comes as the normal reply to the request, with an error set, so a terminal waiting
// for that code still gets its answer.
TEST_F(Host, RequestsBeforeLogonAreRefused) {
    auto r = Ask(Request(kTcSystemInfoReq, 40));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(MsgCode(r[0].message), kTcSystemInfoReply);
    EXPECT_NE(MsgError(r[0].message), 0);
    // A length field that differs from the bytes is noted and not answered.
    Bytes m = Request(kTcSystemInfoReq, 40);
    // The message has 40 bytes but claims 44.
    PutU16(m, kHdrLength, 44);
    EXPECT_TRUE(Ask(m).empty());
}

TEST_F(Host, ConsecutiveLogonRepliesUseDifferentKeys) {
    auto a = Ask(client->LogonRequest(1001, "pass1001", "MEM01"));
    auto b = Ask(client->LogonRequest(1001, "pass1001", "MEM01"));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_GT(GetU64(b[0].message, kHdrSequence), GetU64(a[0].message, kHdrSequence));
    // Header byte 29 takes no part in the key, so the two replies must differ somewhere in bytes
    // 22 to 28. A number that rises in its last byte alone would not be enough.
    EXPECT_NE(host.keys.ReplyKeyText(a[0].message.data() + 22), host.keys.ReplyKeyText(b[0].message.data() + 22));
    // Same plain body, different keys: different bytes on the wire.
    EXPECT_NE(Bytes(a[0].message.begin() + 40, a[0].message.end()), Bytes(b[0].message.begin() + 40, b[0].message.end()));
}

TEST_F(Host, RefusedStepsCarryTheirErrorOnce) {
    Logon(1001, "pass1001", "MEM01");
    // The user limits of the logged-on user, as the logon asks for them.
    Bytes limits = Request(kTcUserLimitsReq, 50);
    PutText(limits, 40, 5, "MEM01");
    PutI32(limits, 46, 1001);
    // The list is built after the logon, because the system status request needs the logon time
    // for its checksum.
    struct Case { uint16_t reply; Bytes request; } cases[] = {
        {kTcSystemStatusReply, SystemStatusRequest()},
        {kTcSystemInfoReply, Request(kTcSystemInfoReq, 40)},
        {kTcUserLimitsReply, limits},
        {kTcHolidayReply, Request(kTcHolidayReq, 50)},
    };
    for (const Case& c : cases) {
        // The refusal is stored under the code of the reply, not of the request, and is used up by
        // the first reply it applies to. The same request sent again must then succeed.
        host.refuseSteps[c.reply] = StepRefusal{16100, "Step refused on purpose."};
        auto r = Ask(c.request);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(MsgCode(r[0].message), c.reply);
        EXPECT_EQ(MsgError(r[0].message), 16100);
        EXPECT_EQ(GetText(r[0].message, 54, 128), "Step refused on purpose.");
        EXPECT_EQ(MsgError(Ask(c.request)[0].message), 0) << "only the next one";
    }
}

TEST_F(Host, AlternateCodesCarryContractAndSpreadUpdates) {
    Logon(1001, "pass1001", "MEM01");
    // Sets the switch, repeats the whole update and collects the codes inside the wrappers. A
    // multiset keeps duplicates, so the two runs can be compared by number of messages as well as
    // by code.
    auto inner = [&](bool alternate) {
        host.config.ldbAlternateCodes = alternate;
        std::multiset<uint16_t> codes;
        for (const Reply& r : Ask(Request(kTcLdbUpdateReq, 82)))
            if (MsgCode(r.message) == kTcLdbUpdateWrapper) codes.insert(GetU16(r.message, 40 + kHdrCode));
        return codes;
    };
    auto plain = inner(false), alt = inner(true);
    EXPECT_GT(plain.count(kTcContractUpdate), 0u);
    EXPECT_EQ(alt.count(kTcContractUpdate), 0u);
    // Equal counts show that the updates changed their code and none were lost or doubled.
    // Participant updates have the same code and count in both runs.
    EXPECT_EQ(alt.count(kTcContractUpdateAlt), plain.count(kTcContractUpdate));
    EXPECT_EQ(alt.count(kTcSpreadUpdateAlt), plain.count(kTcSpreadUpdate));
    EXPECT_EQ(alt.count(kTcParticipantUpdate), plain.count(kTcParticipantUpdate));
}
