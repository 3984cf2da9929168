// "Unlock User" run modally against a fake link: the user list without the
// own id, the details reply's addresses (the secondaries in reverse, up to
// the first empty entry), the echo returned byte for byte, the lock flag's
// two accepted values, the reasons in capitals, short replies and errors.
#include "UserAdminFixture.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/CUnlockUser.h"

namespace {

using namespace useradmintest;
using D = CUnlockUser;

// Builds a 321-byte details reply: user at 40, address slots of 18 bytes from 46, the echo at 316
// and the lock flag at 320. The first address is the primary one. Fifteen slots end exactly at the
// echo (46 + 15 * 18 = 316), so a caller may pass at most fifteen addresses of up to 18
// characters.
Bytes Details(int32_t user, const std::vector<std::string>& addresses, char lock, const uint8_t echo[4],
              size_t length = 321) {
    Bytes m = Reply(TC_USER_DETAILS_REPLY, 321);
    wire::PutBe32(m.data() + 40, static_cast<uint32_t>(user));
    for (size_t i = 0; i < addresses.size(); ++i) {
        // Blanks first, then the text over them, so a short address is padded with blanks and an
        // empty string gives an all-blank slot. Slots past the given addresses stay zero.
        std::memset(m.data() + 46 + 18 * i, ' ', 18);
        std::memcpy(m.data() + 46 + 18 * i, addresses[i].data(), addresses[i].size());
    }
    std::memcpy(m.data() + 316, echo, 4);
    m[320] = static_cast<uint8_t>(lock);
    // Cut last, after all fields are written at their full offsets; a length of 320 drops just the
    // lock flag.
    m.resize(length);
    return m;
}

class UnlockUserDialog : public UserAdminTest {
protected:
    // The first column of the address list from top to bottom, in the order shown.
    std::vector<std::string> Rows(D& dialog) {
        std::vector<std::string> out;
        for (int r = 0; r < dialog.Addresses().GetItemCount(); ++r) out.push_back(dialog.Addresses().GetItemText(r, 0));
        return out;
    }
};

TEST_F(UnlockUserDialog, DetailsThenTheUnlockWithTheEchoAndTheReason) {
    D dialog(nullptr, Sink());
    // A zero byte in the middle and bytes above 0x7F: an echo handled as a string or rebuilt from
    // a number in another byte order would not come back equal.
    const uint8_t echo[4] = {0xFE, 0x00, 0x01, 0x80};
    Run(dialog, {
        [&] {
            EXPECT_EQ(session.GetRegisteredWindow(kKindUnlockUser, 0), &dialog);
            EXPECT_EQ(TextOf(D::kStatusLine), "Request sent to Host - Please Wait...");
            for (UINT id : {D::kGetDetails, D::kPrimary, D::kReason, D::kSendRequest, D::kAddresses})
                EXPECT_FALSE(Enabled(id)) << id;
            EXPECT_EQ(Entries(D::kReason),
                      (std::vector<std::string>{"VSAT/LL DOWN", "VSAT/LL FLUCTUATION", "VSAT/LL SLOW"}));
            EXPECT_EQ(TextOf(D::kReason), "VSAT/LL DOWN");
            // The own id comes first in the reply and must be left out; 502 before 501 shows that
            // the combo sorts.
            Deliver(UserList(TC_UNLOCK_LIST_REPLY, {kOwnCd, 502, 501}));
        },
        [&] {
            EXPECT_EQ(Entries(D::kUser), (std::vector<std::string>{"501", "502"}));
            EXPECT_TRUE(Enabled(D::kGetDetails));
            Choose(D::kUser, "502");
            Press(D::kGetDetails);
            // Even the exit button is off while the details are awaited.
            for (UINT id : {D::kGetDetails, D::kSendRequest, D::kExit}) EXPECT_FALSE(Enabled(id)) << id;
            EXPECT_EQ(TextOf(D::kStatusLine), "Request sent to Host - Please Wait...");
            // Slot 0 is the primary address and A, B, C are listed as C, B, A. The empty fifth
            // entry ends the list, so D after it is not shown. The lower-case 'y' must count as
            // locked, since the unlock is sent below.
            Deliver(Details(502, {"10.0.0.1", "A", "B", "C", "", "D"}, 'y', echo));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kPrimary), "10.0.0.1");
            EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"C", "B", "A"}));
            EXPECT_TRUE(Enabled(D::kSendRequest));
            EXPECT_TRUE(Focused(D::kReason));
            EXPECT_EQ(dialog.DefaultButton(), UINT(D::kSendRequest));
            Save("unlock_user_dialog.png");
            Press(D::kSendRequest);
            EXPECT_TRUE(Enabled(D::kSendRequest));  // a second press sends again
            // The button stays on after a press, so two requests go out before any answer; the
            // first answer refuses and the second accepts.
            Press(D::kSendRequest);
            Bytes refused = Reply(TC_USER_UNLOCKED, 44, ERR_UNLOCK_NO_LINE_2);
            // The refusal's text includes a user number, so the id is written into the reply's
            // body as the host would.
            wire::PutBe32(refused.data() + 40, 502);
            Deliver(refused);
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Duplicate request for user 502");
            Deliver(Reply(TC_USER_UNLOCKED, 44));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Unlock Request Sent successfully");
            // Only success takes the button away.
            EXPECT_FALSE(Enabled(D::kSendRequest));
            EXPECT_TRUE(Focused(D::kExit));
        },
    });
    const std::vector<Sent> details = Codes(TC_USER_DETAILS_REQ);
    ASSERT_EQ(details.size(), 1u);
    ASSERT_EQ(details[0].bytes.size(), 44u);
    EXPECT_EQ(wire::GetBe32(details[0].bytes.data() + 40), 502u);
    const std::vector<Sent> unlocks = Codes(TC_UNLOCK_USER_REQ);
    ASSERT_EQ(unlocks.size(), 2u);
    const Bytes& u = unlocks[0].bytes;
    // The parts add up to 114: header 40, user 4, zeros 36, echo 4, member 5 and reason 25.
    ASSERT_EQ(u.size(), 114u);
    EXPECT_EQ(Native16(u, 38), 114);
    EXPECT_EQ(Text(u, 8, 2), "  ");
    EXPECT_EQ(wire::GetBe32(u.data() + 40), 502u);
    EXPECT_TRUE(AllZero(u, 44, 80));
    EXPECT_EQ(std::memcmp(u.data() + 80, echo, 4), 0);
    EXPECT_EQ(Text(u, 84, 5), "DEM01");
    // "VSAT/LL DOWN" has 12 characters and is filled with 13 blanks to the field's 25.
    EXPECT_EQ(Text(u, 89, 25), "VSAT/LL DOWN             ");
    const std::vector<Sent> lists = Codes(TC_UNLOCK_LIST_REQ);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(Text(lists[0].bytes, 40, 5), "DEM01");
    // The branch field stays zero: the unlock list is asked for without a branch.
    EXPECT_TRUE(AllZero(lists[0].bytes, 45, 48));
}

// Covers what the dialog refuses without asking the host, and the replies it cannot use; no step
// may lead to an unlock request, as the last line checks.
TEST_F(UnlockUserDialog, RefusalsInTheDialog) {
    D dialog(nullptr, Sink());
    const uint8_t echo[4] = {1, 2, 3, 4};
    Run(dialog, {
        [&] { Deliver(UserList(TC_UNLOCK_LIST_REPLY, {501})); },
        [&] {
            // The own id, typed in spite of the list.
            ::SendMessage(Item(D::kUser), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1234"));
            Choose(D::kUser, "1234");
            Press(D::kGetDetails);
            EXPECT_EQ(TextOf(D::kStatusLine), "CM can not request For self");
            EXPECT_TRUE(Codes(TC_USER_DETAILS_REQ).empty());
            Choose(D::kUser, "501");
            Press(D::kGetDetails);
            // With 'N' the details are accepted and the refusal comes only when the unlock is
            // pressed.
            Deliver(Details(501, {"10.0.0.1"}, 'N', echo));
        },
        [&] {
            Press(D::kSendRequest);
            EXPECT_EQ(TextOf(D::kStatusLine), "User already unlocked");
            Press(D::kGetDetails);
            // Offset 320 is the last byte of a full reply, so 320 bytes are exactly one too few.
            // The reply counts as unusable although its address is complete, and Get Details comes
            // back for another try.
            Deliver(Details(501, {"10.0.0.1"}, 'Y', echo, 320));  // short of the lock flag
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Invalid IP Address");
            EXPECT_FALSE(Enabled(D::kSendRequest));
            EXPECT_TRUE(Enabled(D::kGetDetails));
            EXPECT_TRUE(Focused(D::kGetDetails));
            Press(D::kGetDetails);
            // Three blanks count as no address at all, and the primary field ends up empty.
            Deliver(Details(501, {"   "}, 'Y', echo));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Invalid IP Address");
            EXPECT_EQ(TextOf(D::kPrimary), "");
            Bytes refused = Reply(TC_USER_DETAILS_REPLY, 321, ERR_UNLOCK_NO_LINE);
            // User 501 is chosen but the reply names 1234, which shows that the text takes its
            // number from the reply.
            wire::PutBe32(refused.data() + 40, 1234);
            Deliver(refused);
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "User 1234 Already Unlocked ");
            Deliver(UserList(TC_UNLOCK_LIST_REPLY, std::vector<int32_t>(101, 9)));
        },
        [&] {
            // A refused list leaves the earlier entries alone instead of emptying the combo.
            EXPECT_EQ(Entries(D::kUser), (std::vector<std::string>{"1234", "501"}));
            EXPECT_EQ(TextOf(D::kStatusLine), "Error in response - Please Try Again ");
        },
    });
    EXPECT_TRUE(Codes(TC_UNLOCK_USER_REQ).empty());
}

}  // namespace
