// The branch and user limit helpers' requests byte for byte as the host gets
// them, and their reading of the host's lists, limits and error replies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "limits/CLimitsHelpers.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The helpers build their requests from the session and hand the bytes to Sink, which keeps a copy
// of each in sent. Tests can therefore change the session between requests and compare the
// messages afterwards.
class LimitsHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(session.m_MemberId, "DEM01", 6);
        // 4 is a corporate manager, who sees all branches. A test that needs a branch manager sets
        // 5, and then the trader number 12 goes out as his branch.
        session.m_UserType = 4;
        session.m_UserTraderNumber = 12;
    }
    limits::RequestSink Sink() {
        return [this](const uint8_t* bytes, size_t length) {
            // Copied, so the bytes can still be examined after the helper is done with its own
            // buffer.
            sent.emplace_back(bytes, bytes + length);
            return true;
        };
    }
    // The header's code and length are in the machine's own byte order, unlike the big-endian
    // numbers in the body. memcpy reads them at any alignment.
    static int16_t Native16(const Bytes& b, size_t at) {
        int16_t v;
        std::memcpy(&v, b.data() + at, 2);
        return v;
    }
    static bool Zero(const Bytes& b, size_t from, size_t to) {  // from..to inclusive
        for (size_t i = from; i <= to; ++i)
            if (b[i] != 0) return false;
        return true;
    }
    static double Amount(const Bytes& b, size_t at) { return wire::GetBeDouble(b.data() + at); }
    // The header is the first 40 bytes: two blanks at 8, the code at 10, the length of the whole
    // message at 38, and zeros elsewhere.
    static void ExpectHeader(const Bytes& b, int16_t code) {
        EXPECT_EQ(b[8], ' ');
        EXPECT_EQ(b[9], ' ');
        EXPECT_EQ(Native16(b, 10), code);
        EXPECT_EQ(Native16(b, 38), static_cast<int16_t>(b.size()));
        EXPECT_TRUE(Zero(b, 0, 7));
        EXPECT_TRUE(Zero(b, 12, 37));
    }

    CMarketSession session;
    std::vector<Bytes> sent;
};

TEST_F(LimitsHelpers, ABranchInquiryCarriesTheMemberAndTheBranchAndNothingElse) {
    CBranchLimitsHelperFO helper(session, Sink());
    helper.RequestLimits(7);
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& b = sent[0];
    ASSERT_EQ(b.size(), 136u);
    ExpectHeader(b, TC_BRANCH_LIMIT_REQ);
    EXPECT_EQ(std::string(b.begin() + 40, b.begin() + 45), "DEM01");
    EXPECT_TRUE(Zero(b, 45, 69));
    // The two bytes are checked one by one to pin the order: branch 7 goes out as 00 07.
    EXPECT_EQ(b[70], 0x00);
    EXPECT_EQ(b[71], 0x07);
    EXPECT_TRUE(Zero(b, 72, 135));
}

TEST_F(LimitsHelpers, TheListRequestsPadTheMemberAndABranchManagerAsksForHisBranch) {
    // The literal has six bytes with its closing zero, so the copy replaces the whole of DEM01. An
    // id shorter than five characters must go out padded with blanks.
    std::memcpy(session.m_MemberId, "AB1\0\0", 6);
    CBranchLimitsHelperFO branches(session, Sink());
    CUserLimitsHelperFO users(session, Sink());
    branches.RequestList();
    users.RequestList();
    // Changed after the helper was built: the user type is read when the request is made.
    session.m_UserType = 5;
    users.RequestList();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].size(), 46u);
    ExpectHeader(sent[0], TC_BRANCH_LIST_REQ);
    EXPECT_EQ(std::string(sent[0].begin() + 40, sent[0].begin() + 45), "AB1  ");
    EXPECT_EQ(sent[0][45], 0);
    ASSERT_EQ(sent[1].size(), 48u);
    ExpectHeader(sent[1], TC_USER_LIST_REQ);
    EXPECT_EQ(std::string(sent[1].begin() + 40, sent[1].begin() + 45), "AB1  ");
    EXPECT_EQ(wire::GetBe16(sent[1].data() + 46), 0);  // a corporate manager: every branch
    EXPECT_EQ(wire::GetBe16(sent[2].data() + 46), 12);
}

TEST_F(LimitsHelpers, ABranchSettingSendsTheHeldLimitsWithUnlimitedAsMinusOne) {
    CBranchLimitsHelperFO helper(session, Sink());
    // Limits() gives access to the limits the helper holds, and SendModify sends them, so writing
    // here is like editing them on the page.
    limits::BranchLimits& l = helper.Limits();
    l.branchId = 3;
    std::strcpy(l.branchName, "NORTH");
    // The four places are set buy, set sell, used buy and used sell. Every place differs from its
    // neighbours, so a swapped pair would show.
    const double futures[4] = {limits::kUnlimited, 2.5e12, 1e12, 0}, options[4] = {7e12, limits::kUnlimited, 0, 3e11};
    std::memcpy(l.futures, futures, sizeof futures);
    std::memcpy(l.options, options, sizeof options);
    helper.SendModify();
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& b = sent[0];
    ExpectHeader(b, TC_BRANCH_LIMIT_SET);
    EXPECT_EQ(std::string(b.begin() + 45, b.begin() + 50), "NORTH");
    EXPECT_TRUE(Zero(b, 50, 69));
    EXPECT_EQ(wire::GetBe16(b.data() + 70), 3);
    // The eight bytes of the double -1.0, highest byte first.
    EXPECT_EQ(Bytes(b.begin() + 72, b.begin() + 80), (Bytes{0xBF, 0xF0, 0, 0, 0, 0, 0, 0}));
    // Eight bytes an amount: futures at 72, 80, 88 and 96, options at 104, 112, 120 and 128, which
    // ends the 136-byte message.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Amount(b, 72 + 8 * i), futures[i]) << i;
        EXPECT_EQ(Amount(b, 104 + 8 * i), options[i]) << i;
    }
}

TEST_F(LimitsHelpers, AnUploadedLineSendsOnlyTheSetLimits) {
    limits::LIMIT_UPLOAD_RECORD r;
    std::memcpy(r.member_id, "DEM01", 5);
    r.branch_id = 9;
    r.user_id = 2001;
    r.futures_buy = 1e12;
    r.futures_sell = limits::kUnlimited;
    r.options_buy = 3e12;
    r.options_sell = 4e12;
    CBranchLimitsHelperFO branch(session, Sink());
    CUserLimitsHelperFO user(session, Sink());
    // Set so that they would show up in the message if the upload mixed in what the helper holds:
    // futures[2] would land at byte 88, the user's name at 48.
    branch.Limits().futures[2] = 55;  // held values stay out of an upload
    std::strcpy(user.Limits().userName, "HELD");
    branch.SendUploadRecord(r);
    user.SendUploadRecord(r);
    ASSERT_EQ(sent.size(), 2u);

    const Bytes& b = sent[0];
    ExpectHeader(b, TC_BRANCH_LIMIT_SET);
    EXPECT_EQ(std::string(b.begin() + 40, b.begin() + 45), "DEM01");
    EXPECT_TRUE(Zero(b, 45, 69));  // no name
    EXPECT_EQ(wire::GetBe16(b.data() + 70), 9);
    EXPECT_EQ(Amount(b, 72), 1e12);
    EXPECT_EQ(Amount(b, 80), -1.0);
    EXPECT_TRUE(Zero(b, 88, 103));  // no used limits
    EXPECT_EQ(Amount(b, 104), 3e12);
    EXPECT_EQ(Amount(b, 112), 4e12);
    EXPECT_TRUE(Zero(b, 120, 135));

    const Bytes& u = sent[1];
    ASSERT_EQ(u.size(), 208u);
    ExpectHeader(u, TC_USER_LIMIT_SET);
    EXPECT_EQ(wire::GetBe16(u.data() + 46), 9);
    EXPECT_TRUE(Zero(u, 48, 73));
    EXPECT_EQ(wire::GetBe32(u.data() + 74), 2001u);
    // A user message has sixteen amounts from byte 80, eight for futures and eight for options,
    // and in each eight the branch's four come before the user's four. The user's set futures
    // limits are therefore at 112 and 120.
    EXPECT_TRUE(Zero(u, 80, 111));  // the branch's limits
    EXPECT_EQ(Amount(u, 112), 1e12);
    EXPECT_EQ(Amount(u, 120), -1.0);
    // 128 to 143 are the user's used futures limits and 144 to 175 the branch's options limits,
    // neither of which an upload line gives.
    EXPECT_TRUE(Zero(u, 128, 175));
    EXPECT_EQ(Amount(u, 176), 3e12);
    EXPECT_EQ(Amount(u, 184), 4e12);
    EXPECT_TRUE(Zero(u, 192, 207));
}

// A 5731 reply as the host sends it, with every amount told apart.
Bytes UserReply(const char* member, int16_t branch, int32_t user, const char* name) {
    Bytes b(208, 0);
    int16_t code = TC_USER_LIMIT_MSG, length = 208;
    std::memcpy(b.data() + 10, &code, 2);
    std::memcpy(b.data() + 38, &length, 2);
    std::memcpy(b.data() + 40, member, std::strlen(member));
    wire::PutBe16(b.data() + 46, static_cast<uint16_t>(branch));
    std::memcpy(b.data() + 48, name, std::strlen(name));
    wire::PutBe32(b.data() + 74, static_cast<uint32_t>(user));
    for (int i = 0; i < 16; ++i) {
        // Each amount has a value of its own, 1e11 for the first up to 16e11 for the last, except
        // the fifth, which is unlimited.
        const double v = i == 4 ? -1.0 : (i + 1) * 1e11;
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        // The double goes out big-endian as two halves: the high 32 bits first, the low ones four
        // bytes later.
        wire::PutBe32(b.data() + 80 + 8 * i, static_cast<uint32_t>(bits >> 32));
        wire::PutBe32(b.data() + 84 + 8 * i, static_cast<uint32_t>(bits));
    }
    return b;
}

TEST_F(LimitsHelpers, AUserReplyIsHeldAndSentBackUnchangedAsTheSetting) {
    CUserLimitsHelperFO helper(session, Sink());
    Bytes reply = UserReply("DEM01", 4, 2001, "DEALER ONE");
    ASSERT_TRUE(helper.ParseLimits(HostMessage{reply.data(), reply.size()}));
    const limits::UserLimits& l = helper.Limits();
    EXPECT_EQ(l.branchId, 4);
    EXPECT_EQ(l.userId, 2001);
    EXPECT_STREQ(l.userName, "DEALER ONE");
    // The fifth amount sent, at byte 80 + 4 * 8 = 112, is the user's first futures limit.
    EXPECT_EQ(l.futures[limits::kUserPlaces + limits::kBuySet], -1.0);
    EXPECT_EQ(l.options[7], 16e11);
    helper.SendModify();
    ASSERT_EQ(sent.size(), 1u);
    ExpectHeader(sent[0], TC_USER_LIMIT_SET);
    // Compared from byte 40 on, because the header carries a different code. Unlike an upload
    // line, the setting returns everything in the reply, with the name, the branch's limits and
    // the used limits.
    EXPECT_EQ(Bytes(sent[0].begin() + 40, sent[0].end()), Bytes(reply.begin() + 40, reply.end()));
}

TEST_F(LimitsHelpers, AnotherMembersOrAShortReplyLeavesTheHeldLimits) {
    CUserLimitsHelperFO helper(session, Sink());
    Bytes mine = UserReply("DEM01", 4, 2001, "MINE");
    ASSERT_TRUE(helper.ParseLimits(HostMessage{mine.data(), mine.size()}));
    Bytes other = UserReply("OTH01", 8, 3001, "OTHER");
    EXPECT_FALSE(helper.ParseLimits(HostMessage{other.data(), other.size()}));
    Bytes cut = UserReply("DEM01", 8, 3001, "CUT");
    // 200 of the 208 bytes are enough for the member, ids and name, yet nothing may be taken over
    // from them.
    EXPECT_FALSE(helper.ParseLimits(HostMessage{cut.data(), 200}));
    EXPECT_EQ(helper.Limits().userId, 2001);
    EXPECT_STREQ(helper.Limits().userName, "MINE");

    CBranchLimitsHelperFO branch(session, Sink());
    Bytes b(136, 0);
    std::memcpy(b.data() + 40, "OTH01", 5);
    wire::PutBe16(b.data() + 70, 5);
    EXPECT_FALSE(branch.ParseLimits(HostMessage{b.data(), b.size()}));
    // The same buffer with the right member is taken, so the refusal above was due to the member
    // alone.
    std::memcpy(b.data() + 40, "DEM01", 5);
    std::memcpy(b.data() + 45, "SOUTH", 5);
    ASSERT_TRUE(branch.ParseLimits(HostMessage{b.data(), b.size()}));
    EXPECT_EQ(branch.Limits().branchId, 5);
    EXPECT_STREQ(branch.Limits().branchName, "SOUTH");
}

// The announced count and the entries really present are separate, so a reply can promise more
// than it brings. Entries start at byte 48: branch ids 1, 2, 3 in two bytes, user ids 1000, 1001,
// 1002 in four.
Bytes ListReply(int count, size_t width, int present) {
    Bytes b(48 + width * static_cast<size_t>(present), 0);
    wire::PutBe16(b.data() + 40, static_cast<uint16_t>(count));
    for (int i = 0; i < present; ++i) {
        if (width == 2) wire::PutBe16(b.data() + 48 + 2 * i, static_cast<uint16_t>(i + 1));
        else wire::PutBe32(b.data() + 48 + 4 * i, static_cast<uint32_t>(1000 + i));
    }
    return b;
}

TEST_F(LimitsHelpers, ListsAreTakenUpToTheirLargestCountAndOnlyAsFarAsTheyCame) {
    CBranchLimitsHelperFO branches(session, Sink());
    CUserLimitsHelperFO users(session, Sink());
    struct Case {
        bool user;
        int count, present;
        bool taken;
    };
    // The largest counts are 99 branches and 100 users; one more is refused even when all entries
    // came. A count of 0 is a valid empty list, while -1, or a count beyond the entries present,
    // is not.
    const Case cases[] = {
        {false, 99, 99, true}, {false, 100, 100, false}, {false, 0, 0, true}, {false, 3, 2, false},
        {true, 100, 100, true}, {true, 101, 101, false}, {true, -1, 0, false}, {true, 2, 1, false},
    };
    for (const Case& c : cases) {
        Bytes reply = ListReply(c.count, c.user ? 4 : 2, c.present);
        // Starts with an id that no reply contains, so a list that is taken must replace it, an
        // empty one included.
        std::vector<int32_t> ids = {42};
        const HostMessage m{reply.data(), reply.size()};
        const bool taken = c.user ? users.ParseList(m, ids) : branches.ParseList(m, ids);
        EXPECT_EQ(taken, c.taken) << (c.user ? "users " : "branches ") << c.count;
        if (taken) {
            ASSERT_EQ(ids.size(), static_cast<size_t>(c.count));
            if (c.count > 0) {
                // The last id shows that every entry was read at its right width: 99 for 99
                // branches, 1099 for 100 users.
                EXPECT_EQ(ids.back(), c.user ? 1000 + c.count - 1 : c.count);
            }
        }
    }
}

TEST_F(LimitsHelpers, AnErrorTextEndsAtItsLastFullStopAndOneWithoutIsEmpty) {
    struct Case {
        const char *text, *held;
    };
    // The second text has two full stops and must end at the later one. The third comes after
    // texts that were kept, so its empty result also shows that the former text does not stay.
    const Case cases[] = {
        {"Invalid user. Try again later", "Invalid user."},
        {"Limit exceeded. Branch limit is lower. See", "Limit exceeded. Branch limit is lower."},
        {"No full stop here", ""},
    };
    CBranchLimitsHelperFO helper(session, Sink());
    for (const Case& c : cases) {
        Bytes reply(54 + 128, 0);
        int16_t error = ERR_INVALID_USER;
        std::memcpy(reply.data() + 12, &error, 2);
        std::memcpy(reply.data() + 54, c.text, std::strlen(c.text));
        helper.SetErrorText(HostMessage{reply.data(), reply.size()});
        EXPECT_EQ(helper.Limits().errorText, c.held) << c.text;
    }
    // A text that fills its 128 bytes is read no further.
    Bytes full(54 + 128 + 8, 'x');
    // The full stop is in the last of the 128 bytes with no zero after it, so a result of 128
    // characters shows that the whole field is used.
    full[54 + 127] = '.';
    helper.SetErrorText(HostMessage{full.data(), full.size()});
    EXPECT_EQ(helper.Limits().errorText.size(), 128u);
}

}  // namespace
