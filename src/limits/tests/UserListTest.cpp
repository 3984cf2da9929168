// The one user list of the limits and user administration windows: its
// request byte for byte, the reply's count and ids bounded by what arrived,
// and the merge into a combo (reply order, own ids skipped, texts already
// listed not added twice, the combo's own sorting as text).
#include <gtest/gtest.h>

#include <cstring>

#include "UserAdminFixture.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "limits/UserAdminRecords.h"
#include "limits/UserList.h"

namespace {

using namespace useradmintest;

// Checks each byte of the 48-byte request, the zero filler included, so a field that moves or
// grows is noticed.
TEST(UserListRequest, MemberOverBlanksAndTheBranchOfABranchManagerOnly) {
    CMarketSession s;
    // Four bytes copy the three characters and their terminator; the request must replace the
    // terminator with blanks up to the field's five characters.
    std::memcpy(s.m_MemberId, "AB1", 4);
    // Two different bytes, so a swapped byte order would show: 0x02 goes to offset 46 and 0x03 to
    // 47.
    s.m_UserTraderNumber = 0x0203;
    struct Case {
        int16_t code, userType;
        userlist::Branch branch;
        uint8_t hi, lo;
    };
    // A branch is sent only when both conditions hold. The second case has the option without user
    // type 5, the third the type without the option, and both give zeros.
    const Case cases[] = {
        {TC_USER_LIST_REQ, 5, userlist::kManagersBranch, 0x02, 0x03},
        {TC_PWD_USER_LIST_REQ, 4, userlist::kManagersBranch, 0, 0},
        {TC_UNLOCK_LIST_REQ, 5, userlist::kNoBranch, 0, 0},
    };
    for (const Case& c : cases) {
        s.m_UserType = c.userType;
        const Bytes b = userlist::Request(c.code, s, c.branch);
        ASSERT_EQ(b.size(), 48u);
        EXPECT_TRUE(AllZero(b, 0, 8));
        EXPECT_EQ(Text(b, 8, 2), "  ");
        EXPECT_EQ(Code(b), c.code);
        EXPECT_TRUE(AllZero(b, 12, 38));
        EXPECT_EQ(Native16(b, 38), 48);
        EXPECT_EQ(Text(b, 40, 5), "AB1  ");
        EXPECT_EQ(b[45], 0);
        EXPECT_EQ(b[46], c.hi) << c.code;
        EXPECT_EQ(b[47], c.lo) << c.code;
    }
}

TEST(UserListReply, CountsFromNoneToAHundredWithinTheBytesThatCame) {
    struct Case {
        size_t ids;
        int count;
        bool ok;
    };
    // A count of -1 lets UserList write the true number. 101 ids have all their bytes and fail on
    // the limit alone; a count of 4 with 3 ids claims more than arrived; 0x8001 is refused whether
    // it is read as negative or as 32769.
    const Case cases[] = {{0, -1, true}, {100, -1, true}, {101, -1, false}, {3, 4, false}, {2, 0x8001, false}};
    for (const Case& c : cases) {
        std::vector<int32_t> ids(c.ids);
        for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(1000 + i);
        Bytes m = UserList(TC_USER_LIST_REPLY, ids, c.count);
        // Starts with a stale entry, so the size check also proves that Parse empties the vector,
        // on failure as well as for a list of none.
        std::vector<int32_t> read{1};
        EXPECT_EQ(userlist::Parse(HostMessage{m.data(), m.size()}, read), c.ok) << c.ids << " " << c.count;
        EXPECT_EQ(read.size(), c.ok ? c.ids : 0u);
        if (c.ok && !read.empty()) {
            EXPECT_EQ(read.back(), ids.back());
        }
    }
    // 41 bytes end in the middle of the two-byte count at 40, so the count itself must not be
    // read.
    Bytes header = Reply(TC_USER_LIST_REPLY, 41);
    std::vector<int32_t> read;
    EXPECT_FALSE(userlist::Parse(HostMessage{header.data(), header.size()}, read));
}

class UserListMerge : public UserAdminTest {
protected:
    void SetUp() override {
        UserAdminTest::SetUp();
        // The combo stands alone, without a dialog, but has CBS_SORT because the expected order
        // depends on it.
        combo = ::CreateWindowEx(0, "ComboBox", "", WS_POPUP | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_TRUE(combo);
    }
    void TearDown() override { ::DestroyWindow(combo); }
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (LRESULT i = 0; i < ::SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
            // CB_GETLBTEXT is not told the buffer's size, so entries must stay under 32
            // characters; decimal ids do.
            char text[32] = {};
            ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    HWND combo = nullptr;
};

TEST_F(UserListMerge, AddsOnlyTheNewTextsAndSkipsTheOwnIds) {
    userlist::Merge(combo, {1234, 12, 77, 1000, 999}, {1234, 77});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1000", "12", "999"}));  // sorted as text
    // 12 and 1000 are already listed and stay single. 123 is new although "12" is its beginning,
    // so texts must be compared whole.
    userlist::Merge(combo, {12, 123, 1000});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1000", "12", "123", "999"}));
}

TEST(UserAdminIds, LeadingDigitsWithinThirtyTwoBits) {
    struct Case {
        const char* text;
        bool ok;
        int64_t id;
    };
    // Digits are read up to the first other character and at least one is needed. 2147483647 is
    // the largest signed 32-bit value and still passes, while the eleven-digit number is refused
    // rather than wrapped.
    const Case cases[] = {{"12", true, 12}, {"12a4", true, 12}, {"", false, 0}, {"a1", false, 0},
                          {"99999999999", false, 0}, {"2147483647", true, 2147483647}};
    for (const Case& c : cases) {
        int64_t id = -1;
        EXPECT_EQ(useradmin::ParseUserId(c.text, id), c.ok) << c.text;
        // The id is compared only on success; what it holds after a refusal is left open.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

}  // namespace
