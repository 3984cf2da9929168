// "Reset Password" run modally against a fake link: the user list without
// the own ids of both markets, the status table, the reset request with its
// reference returned byte for byte and the default password blank-padded,
// a missing setting, the error table, and the password in no control.
#include "UserAdminFixture.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/CResetPassword.h"

namespace {

using namespace useradmintest;
using D = CResetPassword;

// Four characters against the eight-byte password field of the request, so the blank padding shows
// up in the check of the sent bytes.
constexpr const char* kPassword = "pw12";

// Builds a 58-byte status reply: the user id big-endian at 40 to 43, the status letter at 44 and
// the reference in the last four bytes, 54 to 57. The reference is copied as raw bytes, never as a
// number, so no byte order can alter it.
Bytes StatusReply(int32_t user, char status, const uint8_t reference[4], int16_t error = 0) {
    Bytes m = Reply(TC_PWD_STATUS_REPLY, 58, error);
    wire::PutBe32(m.data() + 40, static_cast<uint32_t>(user));
    m[44] = static_cast<uint8_t>(status);
    std::memcpy(m.data() + 54, reference, 4);
    return m;
}

class ResetPasswordDialog : public UserAdminTest {
protected:
    // The lambda captures the fixture and looks at `password` at the moment of the call, so a test
    // may change the setting after the dialog has been built. Each call is counted in `reads`.
    D::PasswordSource Password() {
        return [this] {
            ++reads;
            return password;
        };
    }
    std::string password = kPassword;
    int reads = 0;
};

TEST_F(ResetPasswordDialog, ResetsADisabledUserWithTheReferenceAndTheDefaultPassword) {
    // Chosen to expose any conversion: the leading zero would end a string copy, 0xFF and 0x80 are
    // negative as signed char, and four different values reveal a swapped order.
    const uint8_t reference[4] = {0x00, 0xFF, 0x80, 0x7F};
    {
    // The inner scope destroys the dialog before the final checks, which expect its window
    // registration to be gone.
    D dialog(nullptr, Sink(), Password());
    Run(dialog, {
        [&] {
            EXPECT_EQ(session.GetRegisteredWindow(kKindResetPassword, 0), &dialog);
            EXPECT_EQ(TextOf(D::kStatusLine), "Sending Message To Host - Please wait.");
            EXPECT_FALSE(Enabled(D::kReset));
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(Code(sent[0].bytes), TC_PWD_USER_LIST_REQ);
            EXPECT_EQ(sent[0].market, 1);
            // Two of the four ids are the user's own, one per market. They must drop out, and the
            // remaining 501 and 12 must come back in ascending order with 12 preselected.
            Deliver(UserList(TC_PWD_USER_LIST_REPLY, {501, kOwnCd, 12, kOwnCm}));
        },
        [&] {
            EXPECT_EQ(Entries(D::kUser), (std::vector<std::string>{"12", "501"}));
            EXPECT_EQ(TextOf(D::kUser), "12");
            EXPECT_EQ(TextOf(D::kStatusLine), "");
            Choose(D::kUser, "501");
            Press(D::kCheckStatus);
            ASSERT_EQ(sent.size(), 2u);
            const Bytes& q = sent[1].bytes;
            ASSERT_EQ(q.size(), 44u);
            EXPECT_EQ(Code(q), TC_PWD_STATUS_REQ);
            // The length field at 38 is in native order and equals the whole message size, while
            // the user id at 40 is big-endian.
            EXPECT_EQ(Native16(q, 38), 44);
            EXPECT_EQ(Text(q, 8, 2), "  ");
            EXPECT_EQ(wire::GetBe32(q.data() + 40), 501u);
            Deliver(StatusReply(501, 'D', reference));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kUserId), "501");
            EXPECT_EQ(TextOf(D::kStatus), "DISABLED");
            EXPECT_TRUE(Enabled(D::kReset));
            EXPECT_EQ(dialog.DefaultButton(), UINT(D::kReset));
            EXPECT_EQ(reads, 0);  // the setting is read only for the request
            Save("reset_password_dialog.png");
            Press(D::kReset);
            EXPECT_EQ(reads, 1);
            EXPECT_FALSE(Enabled(D::kReset));
            EXPECT_EQ(TextOf(D::kStatusLine), "Sending Reset Password Request to Host.");
            // Checked while the request is under way, when the password has just been read and
            // could have leaked into a control.
            EXPECT_EQ(AllTexts().find(kPassword), std::string::npos);
            Deliver(Reply(TC_RESET_PASSWORD_REPLY, 58));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatus), "INACTIVE");
            EXPECT_EQ(TextOf(D::kStatusLine), "Password has been reset successfully.");
            EXPECT_TRUE(Enabled(D::kUser));
        },
    });
    }
    const std::vector<Sent> resets = Codes(TC_RESET_PASSWORD_REQ);
    ASSERT_EQ(resets.size(), 1u);
    const Bytes& r = resets[0].bytes;
    ASSERT_EQ(r.size(), 58u);
    EXPECT_EQ(Native16(r, 38), 58);
    EXPECT_EQ(Text(r, 8, 2), "  ");
    EXPECT_EQ(wire::GetBe32(r.data() + 40), 501u);
    // The request carries back the status letter from the reply, not a new one.
    EXPECT_EQ(r[44], 'D');
    // "pw12" plus four blanks fills bytes 45 to 52; byte 53 stays zero, and the reference follows
    // at 54.
    EXPECT_EQ(Text(r, 45, 8), "pw12    ");
    EXPECT_EQ(r[53], 0);
    EXPECT_EQ(std::memcmp(r.data() + 54, reference, 4), 0);
    EXPECT_EQ(session.GetRegisteredWindow(kKindResetPassword, 0), nullptr);
}

TEST_F(ResetPasswordDialog, StatusTableAndAnActiveUserRefusedInTheDialog) {
    D dialog(nullptr, Sink(), Password());
    const uint8_t reference[4] = {1, 2, 3, 4};
    Run(dialog, {
        [&] { Deliver(UserList(TC_PWD_USER_LIST_REPLY, {501, 502})); },
        [&] { Deliver(StatusReply(502, 'I', reference)); },
        [&] {
            EXPECT_EQ(TextOf(D::kStatus), "INACTIVE");
            EXPECT_TRUE(Enabled(D::kReset));
            // The inactive user came first and enabled the button, so this reply proves that an
            // active status disables it again.
            Deliver(StatusReply(501, 'A', reference));
        },
        [&] {
            EXPECT_EQ(TextOf(D::kStatus), "ACTIVE");
            EXPECT_EQ(TextOf(D::kStatusLine), "Password can not be reset for ACTIVE user.");
            EXPECT_FALSE(Enabled(D::kReset));
            EXPECT_TRUE(Focused(D::kUser));
            // Calls the handler directly, since a disabled button does not cover every way in. The
            // refusal text has to survive the call.
            dialog.OnReset();  // Enter with nothing armed
            EXPECT_EQ(TextOf(D::kStatusLine), "Password can not be reset for ACTIVE user.");
            // Choosing another user must wipe the old result, or the status of 501 would stand
            // beside the selection 502.
            Choose(D::kUser, "502");
            EXPECT_EQ(TextOf(D::kStatus), "");
            EXPECT_EQ(TextOf(D::kUserId), "");
            EXPECT_EQ(TextOf(D::kStatusLine), "");
        },
    });
    EXPECT_TRUE(Codes(TC_RESET_PASSWORD_REQ).empty());
    // The refusal comes before the password source is asked.
    EXPECT_EQ(reads, 0);
}

TEST_F(ResetPasswordDialog, WithoutADefaultPasswordNothingIsSent) {
    // An empty string counts as a missing setting: the status 'D' still enables the button, and
    // the press ends in a message instead of a request.
    password.clear();
    D dialog(nullptr, Sink(), Password());
    const uint8_t reference[4] = {};
    Run(dialog, {
        [&] { Deliver(UserList(TC_PWD_USER_LIST_REPLY, {501})); },
        [&] { Deliver(StatusReply(501, 'D', reference)); },
        [&] {
            Press(D::kReset);
            EXPECT_EQ(TextOf(D::kStatusLine), "Default password not configured.");
            // A reset reply cut inside its header is no success.
            Bytes cut = Reply(TC_RESET_PASSWORD_REPLY, 40);
            cut.resize(13);
            Deliver(cut);
            EXPECT_EQ(TextOf(D::kStatusLine), "Default password not configured.");
        },
    });
    EXPECT_TRUE(Codes(TC_RESET_PASSWORD_REQ).empty());
}

TEST_F(ResetPasswordDialog, ErrorRepliesShowTheirTexts) {
    EXPECT_EQ(D::ErrorText(ERR_INVALID_USER), "Invalid user. Only Corporate manager can reset the password.");
    EXPECT_EQ(D::ErrorText(ERR_USER_DELETED_3), "User is deleted.");
    EXPECT_EQ(D::ErrorText(ERR_WRONG_USER_TYPE),
              "Can not change status, User should be dealer/Branch Manager/Admin/Inquiry.");
    // A code without an entry in the table falls back to a general text.
    EXPECT_EQ(D::ErrorText(16500), "Unknown Error.");
    D dialog(nullptr, Sink(), Password());
    const uint8_t reference[4] = {};
    Run(dialog, {
        [&] { Deliver(Reply(TC_PWD_USER_LIST_REPLY, 48, ERR_INVALID_USER)); },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine), "Invalid user. Only Corporate manager can reset the password.");
            EXPECT_TRUE(Entries(D::kUser).empty());
            // A reply with 101 entries is refused as a whole: the list stays empty rather than
            // being filled in part, and the focus goes to the exit button.
            Deliver(UserList(TC_PWD_USER_LIST_REPLY, std::vector<int32_t>(101, 5)));
        },
        [&] {
            EXPECT_TRUE(Entries(D::kUser).empty());
            EXPECT_EQ(TextOf(D::kStatusLine), "Error in response - Please Try Again ");
            EXPECT_TRUE(Focused(D::kExit));
            Deliver(UserList(TC_PWD_USER_LIST_REPLY, {501}));
        },
        [&] { Deliver(StatusReply(501, 'D', reference, ERR_NOT_AUTHORISED_CD)); },
        [&] {
            EXPECT_EQ(TextOf(D::kStatusLine),
                      "Can not change status, User should be dealer/Branch Manager/Admin/Inquiry.");
            // The reply carries 'D', which would enable the button without an error, so the error
            // code has to take precedence over the status.
            EXPECT_FALSE(Enabled(D::kReset));
            // The same unlisted code now arrives in a reply, which shows that the dialog itself
            // uses the fallback text.
            Deliver(Reply(TC_RESET_PASSWORD_REPLY, 58, 16500));
        },
        [&] { EXPECT_EQ(TextOf(D::kStatusLine), "Unknown Error."); },
    });
}

}  // namespace
