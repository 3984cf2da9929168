// The logon helper: every request it builds, every reply it decodes, and
// the whole logon conversation against the host simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "HostTestSupport.h"
#include "LogonTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CAppLogonHelperLink.h"
#include "host/CInteractive.h"
#include "host/CLogonHelper.h"
#include "host/HostWire.h"
#include "host/LogonCipher.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

using namespace hosttest;
using Bytes = std::vector<uint8_t>;

namespace {

// Exercises CLogonHelperFO from both ends. Most tests give it a fake link, which records posts,
// calls and announcements, and feed it hand-built replies; the conversation tests let the same
// link forward its posts through a CInteractive window to a host simulator and hand the answers
// back until the logon ends. Offsets count from the start of a message, whose first 40 bytes are
// the header. A dealer's logon sends 2300, 1600, 7300, 1110 and 5326, where each request after the
// first is set off by a reply. The key file must be set before a logon is enciphered.
const std::string kKeys = std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf";

// Takes the bytes as they are, blanks and nulls included, so an expected value has to spell out
// the padding.
std::string Text(const Bytes& b, int at, int width) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), static_cast<size_t>(width));
}
// For header fields, which are in machine order; the copy avoids reading an int16_t through a
// pointer that may not be aligned.
int16_t Native16(const Bytes& b, int at) {
    int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
int32_t Be32(const Bytes& b, int at) { return static_cast<int32_t>(host::GetBe32(b.data() + at)); }
int16_t Be16(const Bytes& b, int at) { return static_cast<int16_t>(host::GetBe16(b.data() + at)); }

// A reply: header in machine order, body big-endian.
struct Reply {
    // The code is at 10, the error at 12 and the length of the whole message, header included, at
    // 38. The rest starts as zero, so a field that is not set reads as 0 or as empty text.
    Reply(int16_t code, int length, int16_t error = 0) : b(static_cast<size_t>(length), 0) {
        std::memcpy(b.data() + 10, &code, 2);
        std::memcpy(b.data() + 12, &error, 2);
        const int16_t n = static_cast<int16_t>(length);
        std::memcpy(b.data() + 38, &n, 2);
    }
    // The comma expression writes first and then yields *this, so the setters can be chained.
    Reply& U32(int at, int32_t v) { return host::PutBe32(b.data() + at, static_cast<uint32_t>(v)), *this; }
    Reply& U16(int at, int16_t v) { return host::PutBe16(b.data() + at, static_cast<uint16_t>(v)), *this; }
    // Copies neither a terminating null nor checks the room: the text must fit into the length
    // given to the constructor.
    Reply& Str(int at, const char* s) { return std::memcpy(b.data() + at, s, std::strlen(s)), *this; }
    Reply& Byte(int at, uint8_t v) { return b[static_cast<size_t>(at)] = v, *this; }
    // Bytes 4 to 7 are header, so machine order again; the helper takes the logon time from them.
    Reply& Time(int32_t t) { return std::memcpy(b.data() + 4, &t, 4), *this; }
    Bytes b;
};

class LogonHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostSettings.profile["LogonKeyFile"] = kKeys;
        SetHostSettings(&hostSettings);
        platform::MessageBoxService::Instance().Clear();
        link.settings["DefaultInitialPassword"] = "init1234";
    }
    // The settings object is a member of the fixture, so the global pointer to it is withdrawn
    // before it is destroyed.
    void TearDown() override { SetHostSettings(nullptr); }

    // Takes the reply by value because the helper gets a writable buffer and may decipher in
    // place; the caller's bytes stay as they were.
    int Feed(Bytes b) { return helper.OnLogonReply(b.data(), static_cast<int>(b.size())); }
    // The body of the last 2300, deciphered under the request key.
    Bytes DecipheredLogonRequest() {
        // A copy, so that deciphering leaves the recorded post as it went out.
        Bytes b = link.posts.back().bytes;
        char key[kLogonKeyTextArea] = {};
        EXPECT_EQ(BuildRequestKeyText(key), 1);
        // The header is not enciphered. n goes in as the enciphered length, 280 - 40 = 240, and
        // comes back as the plain one, 238.
        int n = static_cast<int>(b.size()) - 40;
        EXPECT_EQ(DecryptLogonBody(b.data() + 40, &n, 2, key), 0);
        EXPECT_EQ(n, 238);
        return b;
    }
    // A 2301 (or 2311) enciphered as the host sends it.
    Bytes LogonReply(int16_t userType, int16_t error = 0, int16_t code = 2301, bool encipher = true) {
        // Refusal 16004 has a short layout of 182 bytes; other replies built here, refusals
        // included, have 278.
        const int plain = error == 16004 ? 182 : 278;
        Reply r(code, 278, error);  // the whole layout is filled, then cut to the reply's length
        {
            const int16_t n = static_cast<int16_t>(plain);
            std::memcpy(r.b.data() + 38, &n, 2);
        }
        r.Time(replyTime).U32(40, 1001).Str(76, "Demo Dealer One").Str(106, "DEM01").U16(112, 7);
        // The bits 0x80 and 0x10 at byte 200 are what the accepted reply's test finds as normal
        // and auction eligibility, with odd lot left at 0.
        r.U32(118, 4242).Str(123, "Demo Member").U16(174, userType).Byte(198, 'A').Byte(200, 0x80 | 0x10);
        r.U16(202, 4).Byte(204, 9).Str(205, "Name Text").Str(52, "PASSWORD");
        // The text has 28 characters, so with 100 blanks it fills 54 to 181 and ends exactly where
        // the short reply of 182 bytes does. It overwrites the fields in between, the user type at
        // 174 included.
        if (error != 0) r.Str(54, (std::string("Invalid User Id or Password.") + std::string(100, ' ')).c_str());
        if (plain < 278) r.b.resize(static_cast<size_t>(plain));  // the short refusal ends before the later fields
        // These eight header bytes stay plain and are what the reply key is built from, so the
        // receiver can build the same key.
        for (int i = 0; i < 8; ++i) r.b[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(0x30 + i);
        if (!encipher) return r.b;
        char key[kLogonKeyTextArea] = {};
        EXPECT_EQ(BuildReplyKeyText(key, r.b.data() + 22), 1);
        Bytes out(512, 0);
        std::memcpy(out.data(), r.b.data(), 40);
        // n goes in as the room behind the header, 512 - 40 = 472, and comes back as the
        // enciphered length.
        int n = 472, padding = 0;
        EXPECT_EQ(EncryptLogonBody(r.b.data() + 40, plain - 40, out.data() + 40, &n, &padding, key), 0);
        out.resize(static_cast<size_t>(40 + n));
        // Enciphering can lengthen the body, so the header's length is written again from the
        // final size.
        const int16_t total = static_cast<int16_t>(out.size());
        std::memcpy(out.data() + 38, &total, 2);
        return out;
    }
    std::vector<int16_t> SentCodes() const {
        std::vector<int16_t> codes;
        for (const Posted& p : link.posts) codes.push_back(Native16(p.bytes, 10));
        return codes;
    }

    FakeSettings hostSettings;
    FakeLogonLink link;
    CLogonHelperFO helper{link};
    int32_t replyTime = 1'000'000;  // the host's clock in the logon reply's header
};

// ---- Requests ---------------------------------------------------------------

TEST_F(LogonHelperTest, TheLogonRequestIsEncipheredTo280BytesWithEveryField) {
    // Eight characters and a null; it must be writable, because the helper wipes the new password
    // in the caller's buffer.
    char fresh[9] = "";
    ASSERT_EQ(helper.SendLogonRequest("1001", "DEM1", "pass1234", fresh), 1);
    ASSERT_EQ(link.posts.size(), 1u);
    const Posted& p = link.posts[0];
    EXPECT_EQ(p.slot, 1);
    EXPECT_EQ(p.mode, 0);
    ASSERT_EQ(p.bytes.size(), 280u);
    EXPECT_EQ(Native16(p.bytes, 10), 2300);
    EXPECT_EQ(Native16(p.bytes, 38), 280);
    EXPECT_EQ(Text(p.bytes, 8, 2), "  ");
    EXPECT_NE(Text(p.bytes, 52, 8), "pass1234") << "the body leaves enciphered";
    EXPECT_EQ(link.session.m_LogonInProgress.load(), 1);
    EXPECT_STREQ(link.session.m_MemberIdTyped, "DEM1");

    const Bytes b = DecipheredLogonRequest();
    EXPECT_EQ(Be32(b, 40), 1001);
    EXPECT_EQ(Text(b, 52, 8), "pass1234") << "eight characters fill the field";
    EXPECT_EQ(Text(b, 68, 8), "        ") << "no new password: blanks";
    EXPECT_EQ(Text(b, 76, 26), std::string(26, ' '));
    EXPECT_EQ(Text(b, 106, 5), "DEM1 ");
    EXPECT_EQ(Be32(b, 114), 35300);
    EXPECT_EQ(Text(b, 123, 51), std::string(51, ' '));
    EXPECT_EQ(Text(b, 184, 14), "127.0.0.1     ");
    EXPECT_EQ(Text(b, 205, 25), std::string(25, ' '));
    // These bytes must stay zero and not blank. 277 is the last byte of the plain message; 278 and
    // 279 are fill up to the enciphered size.
    for (int at : {44, 60, 102, 111, 118, 174, 176, 198, 230, 277, 278, 279}) EXPECT_EQ(b[at], 0) << at;
}

TEST_F(LogonHelperTest, TheDefaultInitialPasswordStandsInOnlyWhenTypedWholeOrEmpty) {
    // The default takes the place of an empty entry. "init" is just its leading part and so goes
    // as typed, filled with blanks to eight.
    struct Case {
        const char* typed;
        const char* sent;
    } cases[] = {{"", "init1234"}, {"init1234", "init1234"}, {"init", "init    "}, {"other", "other   "}};
    for (const Case& c : cases) {
        link.posts.clear();
        // Filled again in each round, since the request before has wiped it.
        char fresh[9] = "new12345";
        ASSERT_EQ(helper.SendLogonRequest("4001", "DEM01", c.typed, fresh), 1);
        const Bytes b = DecipheredLogonRequest();
        EXPECT_EQ(Text(b, 52, 8), c.sent) << c.typed;
        EXPECT_EQ(Text(b, 68, 8), "new12345");
        EXPECT_EQ(std::memcmp(fresh, "\0\0\0\0\0\0\0\0\0", 9), 0) << "the new password is wiped";
    }
    // Without a configured default, an empty password goes as blanks.
    link.settings.erase("DefaultInitialPassword");
    link.posts.clear();
    char fresh[9] = "new12345";
    helper.SendLogonRequest("4001", "DEM01", "", fresh);
    EXPECT_EQ(Text(DecipheredLogonRequest(), 52, 8), "        ");
}

TEST_F(LogonHelperTest, ALogonRequestThatCannotBePostedOrEncipheredLeavesNoLogonInProgress) {
    // Makes the link refuse the post. The in-progress flag, which a successful request leaves at
    // 1, must then read 0, or the session would look busy with a logon that was not sent.
    link.postResult = 0;
    char fresh[9] = "";
    EXPECT_EQ(helper.SendLogonRequest("1001", "DEM01", "demo1001", fresh), 0);
    EXPECT_EQ(link.session.m_LogonInProgress.load(), 0);
    // The link accepts posts again, so the second failure can come from the missing key alone.
    link.postResult = 1;
    hostSettings.profile["LogonKeyFile"] = "/nonexistent/keys.conf";
    link.posts.clear();
    EXPECT_EQ(helper.SendLogonRequest("1001", "DEM01", "demo1001", fresh), 0);
    EXPECT_TRUE(link.posts.empty()) << "no logon leaves without the key";
}

TEST_F(LogonHelperTest, TheDealerLogonGoesPlainToTheInteractiveOrTheReportWindow) {
    // The first argument picks the target: 0 gives a 2310 for slot 1 in mode 0, and 1 an 1870 for
    // slot 5 in mode 2, both with the same layout.
    ASSERT_EQ(helper.SendReportLogonRequest(0, "1002"), 1);
    ASSERT_EQ(helper.SendReportLogonRequest(1, "1003"), 1);
    ASSERT_EQ(link.posts.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const Bytes& b = link.posts[static_cast<size_t>(i)].bytes;
        ASSERT_EQ(b.size(), 278u);
        EXPECT_EQ(Native16(b, 10), i == 0 ? 2310 : 1870);
        EXPECT_EQ(Native16(b, 38), 278);
        EXPECT_EQ(b[8], 0);
        EXPECT_EQ(Be32(b, 40), i == 0 ? 1002 : 1003);
        // No member id or password goes along with a dealer's logon: blanks here, a zero at 52
        // below.
        EXPECT_EQ(Text(b, 106, 5), "     ");
        EXPECT_EQ(Be32(b, 114), 35300);
        EXPECT_EQ(Text(b, 184, 14), "127.0.0.1     ");
        EXPECT_EQ(b[52], 0);
    }
    EXPECT_EQ(link.posts[0].slot, 1);
    EXPECT_EQ(link.posts[0].mode, 0);
    EXPECT_EQ(link.posts[1].slot, 5);
    EXPECT_EQ(link.posts[1].mode, 2);
}

TEST_F(LogonHelperTest, TheSystemStatusRequestCarriesTheAddressChecksumFromTheLogonTime) {
    // With the start value all ones and no final inversion, the checksum of
    // "123456789" is the complement of the standard CRC-32 check value.
    link.settings["LocalAddress"] = "123456789";
    // The logon time is the start value of the checksum, and -1 has all 32 bits set.
    link.session.m_LogonTime = -1;
    ASSERT_EQ(helper.SendSystemStatusRequest(), 1);
    const Bytes& b = link.posts.back().bytes;
    ASSERT_EQ(b.size(), 218u);
    uint32_t crc;
    // The checksum takes header bytes 4 to 7, where a reply carries its time, and is in machine
    // order.
    std::memcpy(&crc, b.data() + 4, 4);
    EXPECT_EQ(crc, ~0xCBF43926u);
    EXPECT_EQ(b[8], ' ');
    EXPECT_EQ(b[9], 'P');
    EXPECT_EQ(Native16(b, 10), 1600);
    EXPECT_EQ(Native16(b, 38), 218);
    EXPECT_EQ(Be32(b, 98), 10900);
    EXPECT_EQ(Be32(b, 214), 0x01020304);
    // The two lists sit on the edges between zero and blank fields: 85 is blank and 86 zero, 157
    // blank and 158 zero, 167 zero and 168 blank. A field that moves by one byte fails here.
    for (int at : {0, 12, 40, 86, 96, 102, 158, 167, 184, 187}) EXPECT_EQ(b[at], 0) << at;
    for (int at : {44, 85, 90, 106, 157, 168, 183, 188, 213}) EXPECT_EQ(b[at], ' ') << at;
    // Another logon time, another checksum.
    link.session.m_LogonTime = 1'000'000;
    EXPECT_NE(helper.ComputeAddressChecksum("123456789"), ~0xCBF43926u);
}

TEST_F(LogonHelperTest, TheUpdateRequestAsksFromTheLatestTimesOrRefreshesOnce) {
    // The three groups get 1 to 4, 5 to 8 and 9 to 12, so the loop over bytes 58 to 81 proves both
    // the order of the groups and the order within them.
    for (int i = 0; i < 4; ++i) {
        link.session.m_MarketStatus[i] = static_cast<int16_t>(1 + i);
        link.session.m_ExerciseMarketStatus[i] = static_cast<int16_t>(5 + i);
        link.session.m_PLMarketStatus[i] = static_cast<int16_t>(9 + i);
    }
    link.session.m_ReplyValue118 = 4242;
    ASSERT_EQ(helper.SendLocalDbUpdateRequest(), 1);
    Bytes b = link.posts.back().bytes;
    ASSERT_EQ(b.size(), 82u);
    EXPECT_EQ(Native16(b, 10), 7300);
    EXPECT_EQ(Text(b, 8, 2), "  ");
    // The link's four times go out in their own order at 40, 44, 48 and 52.
    EXPECT_EQ((std::vector<int32_t>{Be32(b, 40), Be32(b, 44), Be32(b, 48), Be32(b, 52)}),
              (std::vector<int32_t>{100, 200, 300, 400}));
    EXPECT_EQ(b[56], 'G');
    EXPECT_TRUE(link.Called("status 777 4242"));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Be16(b, 58 + 2 * i), 1 + i) << i;
    EXPECT_FALSE(link.Called("refresh"));

    // A missing participant time refreshes the databases and asks again.
    link.times[1] = 0;
    link.timesAfterRefresh[0] = 11;
    link.timesAfterRefresh[3] = -2;
    // A database status of 0 turns the mark at byte 56 from 'G' into 'N'.
    link.dbStatus = 0;
    helper.SendLocalDbUpdateRequest();
    b = link.posts.back().bytes;
    EXPECT_TRUE(link.Called("refresh"));
    EXPECT_EQ(Be32(b, 40), 11);
    EXPECT_EQ(Be32(b, 52), 0) << "-2 goes as 0";
    EXPECT_EQ(b[56], 'N');

    // Refreshed once in the run: a later missing time sends what there is.
    link.calls.clear();
    helper.SendLocalDbUpdateRequest();
    EXPECT_FALSE(link.Called("refresh"));

    // Inconsistent index records: the asset time goes as 0.
    link.times[1] = 200;
    // Takes back the mark of the one refresh; with the participant time present again, what
    // remains to be seen is the effect of the index records.
    link.refreshDone = 0;
    link.indexInconsistent = 1;
    helper.SendLocalDbUpdateRequest();
    EXPECT_EQ(Be32(link.posts.back().bytes, 52), 0);
    // The time before it still goes out as it is.
    EXPECT_EQ(Be32(link.posts.back().bytes, 48), 300);
}

TEST_F(LogonHelperTest, AFailedSecurityStatusUpdateAsksForEveryRecordNextTime) {
    // The failure does not stop the logon: the reply still gives 1 and the 7300 goes out, but with
    // the full refresh flag set.
    link.securityStatusFails = 1;
    Reply r(1601, 106);
    r.Byte(8, ' ');
    ASSERT_EQ(Feed(r.b), 1);
    EXPECT_EQ(helper.GetFullRefreshFlag(), 1);
    const Bytes& b = link.posts.back().bytes;
    ASSERT_EQ(Native16(b, 10), 7300);
    EXPECT_TRUE(link.Called("refresh")) << "all four count as missing";
    // Zero times ask the host from the very beginning, whatever the link holds.
    for (int at : {40, 44, 48, 52}) EXPECT_EQ(Be32(b, at), 0);
}

TEST_F(LogonHelperTest, TheSmallRequests) {
    link.session.m_UserId = 2001;
    std::memcpy(link.session.m_MemberId, "DEM01", 6);
    link.session.m_DealerId = 1002;
    ASSERT_EQ(helper.SendSystemInfoRequest(), 1);
    ASSERT_EQ(helper.SendRequest5326(), 1);
    ASSERT_EQ(helper.SendRequest5133(), 1);
    // From here on the session is a control user's: the 5133 names dealer 1002 in place of 2001,
    // and the session's own user id is replaced as well.
    link.session.m_DealerUserType = 1;
    ASSERT_EQ(helper.SendRequest5133(), 1);
    ASSERT_EQ(link.posts.size(), 4u);
    const Bytes& r1110 = link.posts[0].bytes;
    EXPECT_EQ(r1110.size(), 40u);
    EXPECT_EQ(Native16(r1110, 10), 1110);
    EXPECT_EQ(Native16(r1110, 38), 40);
    EXPECT_EQ(Text(r1110, 8, 2), "  ");
    const Bytes& r5326 = link.posts[1].bytes;
    EXPECT_EQ(r5326.size(), 50u);
    EXPECT_EQ(Native16(r5326, 10), 5326);
    EXPECT_EQ(Be32(r5326, 40), 2001);
    const Bytes& own = link.posts[2].bytes;
    EXPECT_EQ(Native16(own, 10), 5133);
    EXPECT_EQ(Text(own, 40, 5), "DEM01");
    // Byte 45 ends the five-character member id; the user id follows at 46.
    EXPECT_EQ(own[45], 0);
    EXPECT_EQ(Be32(own, 46), 2001);
    EXPECT_EQ(Be32(link.posts[3].bytes, 46), 1002) << "a control user asks for its dealer";
    EXPECT_EQ(link.session.m_UserId, 1002);
    link.postResult = 0;
    EXPECT_EQ(helper.SendRequest5133(), 0);
}

TEST_F(LogonHelperTest, FormatHostTextKeepsWhatPrecedesTheFirstFullStopWithin78) {
    // The full stop itself becomes a blank, and what follows it is dropped.
    EXPECT_EQ(helper.FormatHostText("Password expired. Change it now."), std::optional<std::string>("Password expired "));
    EXPECT_EQ(helper.FormatHostText("no stop at all"), std::nullopt);
    // The stop is looked for at positions 0 to 77. Behind 78 characters it stands at 78 and is
    // missed; behind 77 it is just found.
    const std::string late = std::string(78, 'x') + ".";
    EXPECT_EQ(helper.FormatHostText(late.c_str()), std::nullopt);
    const std::string last = std::string(77, 'x') + ".";
    EXPECT_EQ(helper.FormatHostText(last.c_str()), std::optional<std::string>(std::string(77, 'x') + " "));
}

// ---- Replies ----------------------------------------------------------------

TEST_F(LogonHelperTest, AnAcceptedLogonReplyIsStoredAndAsksForTheSystemStatus) {
    ASSERT_EQ(Feed(LogonReply(0)), 1);
    const CMarketSession& s = link.session;
    EXPECT_EQ(s.m_UserId, 1001);
    EXPECT_EQ(s.m_LogonUserId, 1001);
    EXPECT_EQ(s.m_LogonTime, 1'000'000);
    EXPECT_STREQ(s.m_MemberId, "DEM01");
    EXPECT_EQ(s.m_UserTraderNumber, 7);
    EXPECT_EQ(s.m_ReplyValue118, 4242);
    EXPECT_EQ(s.m_UserType, 0);
    EXPECT_EQ(s.m_UserCategory, 4) << "2301 keeps category 4";
    EXPECT_EQ(s.m_TurnoverState, 'A');
    EXPECT_EQ(s.m_NormalMarketEligibility, 1);
    EXPECT_EQ(s.m_OddLotMarketEligibility, 0);
    EXPECT_EQ(s.m_AuctionMarketEligibility, 1);
    EXPECT_EQ(std::string(s.m_UserName, 15), "Demo Dealer One");
    // The reply is remembered with its user and branch through a log-off.
    link.session.Reset();
    EXPECT_EQ(s.m_LogonReplyReceived, 1);
    EXPECT_EQ(s.m_ReplyUserId, 1001);
    EXPECT_EQ(s.m_ReplyBranchId, 7);
    EXPECT_TRUE(link.Called("host time 1000000")) << "no market logged on yet";
    EXPECT_TRUE(link.Called("open common"));
    EXPECT_TRUE(link.Called("open user"));
    EXPECT_EQ(SentCodes(), std::vector<int16_t>{1600});
    EXPECT_FALSE(helper.GetErrorText().has_value());
}

TEST_F(LogonHelperTest, LogonRepliesByUserTypeAndRefusal) {
    // Result and follow-up request are separate matters. Types 1 and 2 give 0 without an error, as
    // a dealer has still to be named, and type 6 gives 1 but asks for nothing.
    struct Case {
        int16_t userType, error;
        int result;
        bool sends1600;
        const char* text;
    } cases[] = {
        {0, 0, 1, true, nullptr},   {3, 0, 1, true, nullptr},  {4, 0, 1, true, nullptr},
        {5, 0, 1, true, nullptr},   {1, 0, 0, false, nullptr}, {2, 0, 0, false, nullptr},
        {6, 0, 1, false, nullptr},  {0, 16001, 0, false, "Invalid User Id or Password."},
        {0, 16004, 0, false, "Invalid User Id or Password."},
    };
    for (const Case& c : cases) {
        link.posts.clear();
        link.calls.clear();
        // Types 1 and 2 store themselves here, so it is cleared to keep one case from answering
        // for the next.
        link.session.m_DealerUserType = 0;
        EXPECT_EQ(Feed(LogonReply(c.userType, c.error)), c.result) << c.userType << " " << c.error;
        EXPECT_EQ(!link.posts.empty(), c.sends1600) << c.userType;
        EXPECT_EQ(helper.GetErrorCode(), c.error);
        EXPECT_EQ(helper.HasError(), c.error != 0 ? 1 : 0);
        if (c.text != nullptr) {
            // The 100 blanks sent behind the text must be gone.
            EXPECT_EQ(helper.GetErrorText().value_or(""), c.text);
        }
        if (c.userType == 1 || c.userType == 2) {
            EXPECT_EQ(link.session.m_DealerUserType, c.userType);
            EXPECT_TRUE(link.Called("empty user"));
        }
    }
}

TEST_F(LogonHelperTest, ALogonReplyThatCannotBeDecipheredIsRefused) {
    Bytes whole = LogonReply(0);
    const std::vector<Bytes> bad = {
        Bytes(whole.begin(), whole.begin() + 200),     // below its plain length
        [&] { Bytes b = whole; b.resize(b.size() + 8); return b; }(),  // not whole blocks
        LogonReply(0, 0, 2301, false),                 // 278: 238 bytes are not whole blocks
    };
    for (const Bytes& b : bad) {
        link.posts.clear();
        Bytes copy = b;
        // The header states the true size of each damaged copy, so a length that disagrees with
        // the header cannot be the reason for the refusal.
        const int16_t n = static_cast<int16_t>(copy.size());
        std::memcpy(copy.data() + 38, &n, 2);
        EXPECT_EQ(Feed(copy), 0);
        EXPECT_EQ(helper.GetErrorCode(), -1);
        EXPECT_EQ(helper.GetErrorText().value_or(""), "Communications has failed - Call Support");
        EXPECT_TRUE(link.posts.empty());
    }
}

TEST_F(LogonHelperTest, TheDealerReplyStoresTheDealerAndAsksForTheSystemStatus) {
    // The dealer's id is kept from this request: the reply below names user 1001 at byte 40, yet
    // 1002 is what ends up in the session.
    helper.SendReportLogonRequest(0, "1002");
    link.posts.clear();
    // Unlike the 2301, the dealer's reply comes plain, so it is built without enciphering.
    Bytes r = LogonReply(0, 0, 2311, false);
    ASSERT_EQ(Feed(r), 1);
    EXPECT_EQ(link.session.m_DealerId, 1002);
    EXPECT_EQ(link.session.m_DealerLogonFlag, 1);
    EXPECT_EQ(link.session.m_UserCategory, 2) << "2311 stores category 4 as 2";
    EXPECT_EQ(link.session.m_DealerLogonUserType, 0);
    EXPECT_EQ(SentCodes(), std::vector<int16_t>{1600});
    Reply refused(2311, 182, 16001);
    refused.Str(54, "Dealer not found");
    EXPECT_EQ(Feed(refused.b), 0);
    EXPECT_EQ(helper.GetErrorText().value_or(""), "Dealer not found");
}

// Header byte 8 is a count, not a digit: a count the download cannot walk
// (none, more than nine, negative) is held to 1..9, so that every stream up to
// the last is requested and the last end of stream ends the download.
TEST_F(LogonHelperTest, TheAnnouncedStreamCountIsHeldToOneToNine) {
    const struct {
        // The character '3' is the number 51 and is therefore held to 9, not read as 3. 0xF0 is
        // -16 as a signed byte and is raised to 1.
        uint8_t mark;
        int16_t streams;
    } cases[] = {{0, 1}, {1, 1}, {9, 9}, {10, 9}, {12, 9}, {'3', 9}, {0xF0, 1}};
    for (const auto& c : cases) {
        // The conversion makes the trace print a number where the byte itself would be an
        // unprintable character.
        SCOPED_TRACE(int(c.mark));
        Reply r(1601, 106);
        r.Byte(8, c.mark);
        ASSERT_EQ(Feed(r.b), 1);
        EXPECT_EQ(link.session.m_SystemHeaderMark, c.streams);
        EXPECT_EQ(link.streamsLeft, c.streams);
        // A numeric mark sets this even for one stream; a blank mark, in the next test, leaves it
        // at 0.
        EXPECT_EQ(link.multiStream, 1);
    }
}

TEST_F(LogonHelperTest, TheSystemReplyStoresValuesStreamsAndTimeOut) {
    // With this at 0 the user's own time-out counts: the system's 600 still goes to the registry,
    // but the lock period comes from the 40000.
    link.useSystemTimeOut = 0;
    link.userTimeOutPeriod = 40000;  // beyond the 16-bit lock period
    for (uint8_t mark : {uint8_t(' '), uint8_t(3)}) {
        Reply r(1601, 106);
        r.Byte(8, mark).U16(40, 2).U16(48, 3).U16(56, 4).Byte(64, 9).U16(74, 33).U16(86, 600).Byte(98, 0x02 | 0x04 | 0x80);
        ASSERT_EQ(Feed(r.b), 1);
        const CMarketSession& s = link.session;
        EXPECT_EQ(s.m_MarketStatus[0], 2);
        EXPECT_EQ(s.m_ExerciseMarketStatus[0], 3);
        EXPECT_EQ(s.m_PLMarketStatus[0], 4);
        EXPECT_EQ(s.m_SystemByte64, 9);
        EXPECT_EQ(s.m_SystemValue74, 33000) << "33 seconds in milliseconds, past 16 bits";
        EXPECT_EQ(link.registry["SystemTimeOutPeriod"], "600");
        EXPECT_EQ(s.m_SystemValues70[8], 32767) << "the user's time-out, held to the lock period's 16 bits";
        EXPECT_EQ(s.m_SystemFlag02, 1);
        EXPECT_EQ(s.m_SystemFlagChar, '1');
        EXPECT_EQ(s.m_SystemFlagsHigh[3], 1);
        EXPECT_EQ(s.m_SystemFlag80, 1);
        EXPECT_EQ(s.m_SystemHeaderMark, mark == ' ' ? 1 : 3);
        EXPECT_EQ(link.multiStream, mark == ' ' ? 0 : 1);
        EXPECT_EQ(link.streamsLeft, mark == ' ' ? 1 : 3);
        EXPECT_EQ(SentCodes().back(), 7300);
        EXPECT_TRUE(link.Called("security status 2"));
    }
    // The finding is noted for the update request, which then sends the asset time as 0.
    link.indexConsistent = 0;
    Reply r(1601, 106);
    Feed(r.b);
    EXPECT_EQ(link.indexInconsistent, 1);
    // The broadcast form stores the values and sends nothing.
    link.posts.clear();
    Reply b(7206, 106);
    b.U16(40, 5);
    EXPECT_EQ(Feed(b.b), 1);
    EXPECT_EQ(link.session.m_MarketStatus[0], 5);
    EXPECT_TRUE(link.posts.empty());
}

TEST_F(LogonHelperTest, TheUpdateMessagesAndTheirWrapper) {
    Reply header(7307, 40);
    EXPECT_EQ(Feed(header.b), 1);
    EXPECT_EQ(helper.GetErrorText().value_or(""), "Updating Local Database...");
    // A 7305 inside a 7304, its header in host order.
    Reply wrapper(7304, 40 + 298);
    // The inner message starts at 40 with a header of its own, so its code is at 50 and its length
    // at 78. Both are big-endian, unlike those of an outer header, and have to be turned before
    // the message is handed on.
    wrapper.U16(40 + 10, 7305).U16(40 + 38, 298);
    EXPECT_EQ(Feed(wrapper.b), 1);
    for (int16_t code : {7340, 7306, 7309, 7341, 7320, 7324}) EXPECT_EQ(Feed(Reply(code, 300).b), 1) << code;
    // A result of 0 does not mean that the message was dropped: both codes appear in the link's
    // list below, where the wrapped 7305 stands under its own code.
    for (int16_t code : {7325, 7326}) EXPECT_EQ(Feed(Reply(code, 300).b), 0) << code;
    EXPECT_EQ(link.updates, (std::vector<int16_t>{7305, 7340, 7306, 7309, 7341, 7320, 7324, 7325, 7326}));
    // The value that the logon reply brought at byte 118 is what the 7308 stores as the date.
    link.session.m_ReplyValue118 = 4242;
    EXPECT_EQ(Feed(Reply(7308, 40).b), 1);
    EXPECT_TRUE(link.Called("store date 4242"));
    EXPECT_EQ(helper.GetErrorText().value_or(""), "Local Database Updation Complete");
    EXPECT_EQ(SentCodes().back(), 1110);
    // The end of the update has to ask for the system information; if that request cannot be
    // posted, the reply counts as failed and the text says so.
    link.postResult = 0;
    EXPECT_EQ(Feed(Reply(7308, 40).b), 0);
    EXPECT_EQ(helper.GetErrorCode(), -1);
    EXPECT_EQ(helper.GetErrorText().value_or(""), "Communications has failed - Call Support");
}

TEST_F(LogonHelperTest, AnUnchangedMarketStatusEndsTheLogonButNotALoggedOnSession) {
    // Differs from the 1 in the message, so the first 7321 is a real change.
    link.session.m_MarketStatus[0] = 2;
    Reply changed(7321, 106);
    changed.U16(40, 1).U16(48, 7);
    EXPECT_EQ(Feed(changed.b), 1);
    EXPECT_EQ(link.session.m_MarketStatus[0], 1);
    EXPECT_EQ(link.session.m_ExerciseMarketStatus[0], 7);
    EXPECT_TRUE(link.Called("security status 1"));
    EXPECT_EQ(Feed(changed.b), 0) << "the same statuses again";
    EXPECT_EQ(link.boxes, std::vector<std::string>{"Market Status is changing. Cannot logon for sometime."});
    ASSERT_EQ(link.announced.size(), 1u);
    EXPECT_EQ(link.announced[0].message, WM_CLOSE_CONNECTION);
    // This flag alone changes the outcome: the same unchanged message now gives 1 and announces
    // nothing.
    link.session.m_LoggedOn.store(1);
    EXPECT_EQ(Feed(changed.b), 1);
    EXPECT_EQ(link.announced.size(), 1u) << "after the end of logon the connection stays";
}

TEST_F(LogonHelperTest, TheSystemInformationListEndsTheLogon) {
    // The count is followed by entries of 22 bytes, so there is room for two: 42 + 44 = 86 bytes.
    Reply r(1111, 42 + 22 * 2);
    r.U16(40, 25);  // more than the message holds: two are read
    // Within an entry the code is at 0, the text at 2 and the value at 18. The second entry starts
    // at 42 + 22 = 64, which puts its text at 66.
    r.Byte(42, 0x12).Byte(43, 0x34).Str(44, "FIRST ENTRY").U32(42 + 18, 12345);
    r.Str(66, "SECOND").U32(64 + 18, 200);
    ASSERT_EQ(Feed(r.b), 1);
    const SYSTEM_INFO_ENTRY& e = link.session.m_SystemInfo[0];
    EXPECT_EQ(std::memcmp(&e.code, "\x12\x34", 2), 0) << "the code as received";
    EXPECT_STREQ(e.text, "FIRST ENTRY");
    // The value is divided by 100 and the remainder dropped: 12345 gives 123, and the 200 of the
    // second entry gives 2.
    EXPECT_EQ(e.value, 123);
    EXPECT_EQ(link.session.m_SystemInfo[1].value, 2);
    EXPECT_TRUE(link.Called("current market 1"));
    // The order is part of the check: the new state is sent first, slots 2 and 3 are told next,
    // and the done message is posted last.
    ASSERT_EQ(link.announced.size(), 4u);
    EXPECT_EQ(link.announced[0].how, "send");
    EXPECT_EQ(link.announced[0].message, WM_LOGON_STATE);
    EXPECT_EQ(link.announced[0].wParam, 1u);
    EXPECT_EQ(link.announced[1].how, "slot2");
    EXPECT_EQ(link.announced[2].how, "slot3");
    EXPECT_EQ(link.announced[3].how, "post");
    EXPECT_EQ(link.announced[3].message, WM_LOGON_DONE);
    EXPECT_EQ(link.announced[3].wParam, WM_LOGON_STATE);
    EXPECT_EQ(SentCodes(), std::vector<int16_t>{5326});

    // None at all still ends the logon; a refusal closes the connection.
    link.announced.clear();
    Reply none(1111, 42);
    EXPECT_EQ(Feed(none.b), 1);
    EXPECT_EQ(link.announced.size(), 4u);
    link.announced.clear();
    Reply refused(1111, 182, 16000);
    refused.Str(54, "Refused");
    EXPECT_EQ(Feed(refused.b), 0);
    ASSERT_EQ(link.announced.size(), 1u);
    EXPECT_EQ(link.announced[0].message, WM_CLOSE_CONNECTION);
}

TEST_F(LogonHelperTest, LimitsHolidaysBroadcastsAndOthers) {
    link.session.m_UserId = 1001;
    // Builds a 5134 with the user at 46 and two doubles at 50 and 58, which fill the message to
    // its end at 66.
    auto limits = [](int32_t user) {
        Reply r(5134, 66);
        r.U32(46, user);
        const double a = 1500.25, b = -2.5;
        uint8_t raw[8];
        std::memcpy(raw, &a, 8);
        // Turning the eight bytes round gives the big-endian form on a little-endian machine.
        for (int i = 0; i < 8; ++i) r.b[50 + static_cast<size_t>(i)] = raw[7 - i];
        std::memcpy(raw, &b, 8);
        for (int i = 0; i < 8; ++i) r.b[58 + static_cast<size_t>(i)] = raw[7 - i];
        return r.b;
    };
    EXPECT_EQ(Feed(limits(1002)), 1);
    // The message still gave 1: limits for someone else are passed over, not treated as an error.
    EXPECT_EQ(link.session.m_UserLimitValues[0], 0.0) << "another user's limits";
    EXPECT_EQ(Feed(limits(1001)), 1);
    EXPECT_EQ(link.session.m_UserLimitValues[0], 1500.25);
    EXPECT_EQ(link.session.m_UserLimitValues[1], -2.5);

    Reply holidays(5327, 42 + 6 * 2);
    // 30 entries are announced, but 54 bytes hold two of 6 bytes each, at 42 and 48.
    holidays.U16(40, 30).U32(42, 111).U32(48, 222);
    // 0 is no failure here, for the holidays are stored all the same.
    EXPECT_EQ(Feed(holidays.b), 0);
    EXPECT_EQ(link.holidays, (std::vector<int32_t>{111, 222})) << "bounded by the message";

    Reply info(7203, 42 + 20);
    // These entries have 20 bytes and no code: the text is at 0 and the value at 16, so at 42 + 16
    // = 58. The 77 set below must therefore survive.
    info.U16(40, 1).Str(42, "BCAST").U32(58, 500);
    link.session.m_SystemInfo[0].code = 77;
    EXPECT_EQ(Feed(info.b), 0);
    EXPECT_STREQ(link.session.m_SystemInfo[0].text, "BCAST");
    EXPECT_EQ(link.session.m_SystemInfo[0].value, 5);
    EXPECT_EQ(link.session.m_SystemInfo[0].code, 77);

    EXPECT_EQ(Feed(Reply(6503, 40).b), 1);
    for (int16_t code : {4502, 4505, 4506, 4507, 4508, 4509, 4510, 5719}) EXPECT_EQ(Feed(Reply(code, 100).b), 1);
    // One for each of the eight codes in the loop; the 6503 before it gave 1 as well but is not
    // forwarded.
    EXPECT_EQ(link.forwarded.size(), 8u);
    for (int16_t code : {4503, 4504, 1234}) EXPECT_EQ(Feed(Reply(code, 100).b), 0) << code;
}

TEST_F(LogonHelperTest, TheReportConnectionsDealerReply) {
    Reply control(1901, 278);
    // A control user's type is turned down on the report connection, while type 0 below is
    // accepted.
    control.U16(174, 1);
    EXPECT_EQ(helper.OnReportLogonReply(control.b.data(), 278), 0);
    Reply dealer(1901, 278);
    dealer.U16(174, 0);
    EXPECT_EQ(helper.OnReportLogonReply(dealer.b.data(), 278), 1);
    EXPECT_EQ(link.session.m_UserType, 0);
    Reply refused(1901, 182, 16001);
    refused.Str(54, "No such user");
    EXPECT_EQ(helper.OnReportLogonReply(refused.b.data(), 182), 0);
    EXPECT_EQ(helper.GetErrorText().value_or(""), "No such user");
}

// ---- Against the host simulator ----------------------------------------------

class LogonConversationTest : public LogonHelperTest {
protected:
    void SetUp() override {
        LogonHelperTest::SetUp();
        ASSERT_TRUE(sim.Running());
        hostSettings.values["InteractiveProtocol"] = "TCP";
        hostSettings.values["Interactive IP Address"] = "127.0.0.1";
        hostSettings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        SetHostLinkServices(&services);
        session.SetMainFrame(&mainFrame);
        // Registered as the logon view, so that the host's replies land in logon.received, where
        // Converse picks them up.
        session.g_WindowList.Register(kKindLogon, &logon, GetCurrentThreadId());
        window = std::make_unique<CInteractive>(1, &session, 0);
        window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                         nullptr);
        link.forward = [this](const Bytes& b) {
            // The message is handled after this call has returned, so the bytes travel as a copy
            // of their own.
            return window->PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, b.size()), PooledCopy(b)) ? 1 : 0;
        };
    }
    void TearDown() override {
        // What is still queued is handled while the window and the services exist; the window then
        // goes before the services are withdrawn.
        PumpPending();
        window->DestroyWindow();
        SetHostLinkServices(nullptr);
        LogonHelperTest::TearDown();
    }
    // Hands every reply that reached the logon view to the helper, as the
    // view does, until `done` holds; the codes in order of arrival.
    bool Converse(const std::function<bool()>& done) {
        return PumpUntil([&] {
            // handed is a member, so a reply reaches the helper once even when a test calls
            // Converse several times.
            while (handed < logon.received.size()) {
                Received& r = logon.received[handed++];
                if (r.message != WM_HOST_DATA) continue;
                // Noted before the helper runs, because it gets the same buffer and may rewrite it
                // while deciphering.
                codes.push_back(host::HeaderCode(r.data.data()));
                results.push_back(helper.OnLogonReply(r.data.data(), static_cast<int>(r.data.size())));
            }
            return done();
        });
    }
    // The done message is the last one announced for the system information list, so finding it
    // means that the logon has run to its end.
    bool EndAnnounced() const {
        for (const Announced& a : link.announced)
            if (a.message == WM_LOGON_DONE) return true;
        return false;
    }

    // A control user, whose type 1 makes the first logon reply return 0 without an error.
    HostSim sim{"user = 2001, ctrl2001, DEM01, 1, Demo Control User\n"};
    FakeServices services;
    CAppSession session;
    RecordingWnd mainFrame, logon;
    // Declared after the simulator, the services and the session it works with, so it is destroyed
    // before them.
    std::unique_ptr<CInteractive> window;
    size_t handed = 0;
    std::vector<int16_t> codes;
    std::vector<int> results;
};

TEST_F(LogonConversationTest, ADealerLogsOnThroughEveryStep) {
    char fresh[9] = "";
    ASSERT_EQ(helper.SendLogonRequest("1001", "DEM01", "demo1001", fresh), 1);
    auto has = [&](int16_t c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    // The test sends nothing more itself: the helper answers each reply with the next request
    // while the messages are pumped.
    ASSERT_TRUE(Converse([&] { return EndAnnounced(); }));
    EXPECT_EQ(codes.front(), 2301);
    EXPECT_EQ(results.front(), 1);
    EXPECT_EQ(link.session.m_UserId, 1001);
    EXPECT_STREQ(link.session.m_MemberId, "DEM01");
    EXPECT_GT(link.session.m_LogonTime, 0);
    for (int16_t c : {1601, 7307, 7304, 7308, 1111}) EXPECT_TRUE(has(c)) << c;
    EXPECT_FALSE(link.updates.empty()) << "the update messages came inside their wrappers";
    // After the first, each request is the answer to a reply: 1600 to 2301, 7300 to 1601, 1110 to
    // 7308 and 5326 to 1111.
    EXPECT_EQ(SentCodes(), (std::vector<int16_t>{2300, 1600, 7300, 1110, 5326}));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
    // The holiday list waits behind the message download; once that is
    // over it comes, and so do the user's limits.
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    ASSERT_EQ(helper.SendRequest5133(), 1);
    ASSERT_TRUE(Converse([&] { return has(5134) && has(5327); }));
}

TEST_F(LogonConversationTest, AWrongPasswordIsRefusedWithTheHostsText) {
    char fresh[9] = "";
    ASSERT_EQ(helper.SendLogonRequest("1001", "DEM01", "wrong", fresh), 1);
    ASSERT_TRUE(Converse([&] { return !codes.empty(); }));
    EXPECT_EQ(codes[0], 2301);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(helper.GetErrorCode(), 16001);
    EXPECT_FALSE(helper.GetErrorText().value_or("").empty());
}

TEST_F(LogonConversationTest, AControlUserNamesADealer) {
    char fresh[9] = "";
    ASSERT_EQ(helper.SendLogonRequest("2001", "DEM01", "ctrl2001", fresh), 1);
    ASSERT_TRUE(Converse([&] { return !codes.empty(); }));
    // 0 without an error means that the logon waits for a dealer's name.
    EXPECT_EQ(results[0], 0);
    EXPECT_FALSE(helper.HasError());
    EXPECT_EQ(link.session.m_DealerUserType, 1);
    ASSERT_EQ(helper.SendReportLogonRequest(0, "1001"), 1);
    ASSERT_TRUE(Converse([&] { return EndAnnounced(); }));
    // codes keeps growing over both calls of Converse, so index 1 is the answer to the dealer's
    // logon.
    EXPECT_EQ(codes[1], 2311);
    EXPECT_EQ(link.session.m_DealerId, 1001);
}

// The machine's clock at 23:30 at the exchange, the host's an hour ahead:
// after the logon reply the terminal's "now" is the host's, a day later.
TEST_F(LogonHelperTest, AfterLogonTheTerminalsNowIsTheHostsClock) {
    struct ZoneScope {
        // 19800 seconds are 5 hours 30 minutes. The destructor puts the configured zone back even
        // when an ASSERT leaves the test early.
        ZoneScope() { platform::SetExchangeUtcOffset(19800); }
        ~ZoneScope() { platform::UseConfiguredExchangeZone(); }
    } zone;
    constexpr int64_t kPcUnix = 1798826400;  // 2027-01-01 23:30 at +05:30
    hosttest::TestClockScope clock;
    clock.clock.SetWallTimeMs(kPcUnix * 1000);
    // An hour after 23:30 is 00:30 on 2 January; taking off the offset turns Unix seconds into the
    // exchange's own count.
    replyTime = static_cast<int32_t>(kPcUnix + 3600 - CUtility::kExchEpochOffset);

    CAppSession session;
    // This link passes the host's time on to the CAppSession, where the fake one would merely
    // record it.
    CAppLogonHelperLink appLink(session);
    CLogonHelperFO appHelper(appLink);
    char before[10] = {}, hostDay[10] = {}, hostTime[12] = {}, after[10] = {};
    // A time of 0 asks for now. Read before the reply, it gives the machine's day, 1 January.
    ASSERT_EQ(session.GetUtility().ExchTimeToDateText(0, before), 1);
    Bytes reply = LogonReply(6);  // a user type that asks for nothing more
    appHelper.OnLogonReply(reply.data(), static_cast<int>(reply.size()));
    session.SetCurrentMarket(1);
    // The expected day is worked out from the reply's time itself, without asking for now.
    CUtility::ExchTimeToDateTimeText(replyTime, hostDay, hostTime);
    ASSERT_EQ(session.GetUtility().ExchTimeToDateText(0, after), 1);
    EXPECT_STREQ(after, hostDay);
    EXPECT_STRNE(after, before) << "the machine's day is still the day before";
    int32_t today = 0;
    ASSERT_EQ(session.GetUtility().GetTodayExchTime(today), 1);
    // The host's clock stands at 00:30, which is 1800 seconds past midnight.
    EXPECT_EQ(today, replyTime - 1800) << "midnight of the host's day";
}

}  // namespace
