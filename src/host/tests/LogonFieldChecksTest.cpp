// The logon view's field checks and the two entries of a new password.
#include <gtest/gtest.h>

#include "host/CLogonFieldChecks.h"

namespace {

// Checks the rules for the user id, the member id, the password and the new password of the logon
// form. Each check answers with a LogonCheckResult that carries the verdict, the message and the
// fields to clear and to focus. The password checks remember earlier calls in the same object, so
// the order of calls matters, and a new object or Reset starts over.
TEST(LogonFieldChecksTest, UserAndMember) {
    CLogonFieldChecks c;
    // A number made of zeros counts as not entered, whatever its length.
    for (const char* bad : {"", "0", "000"}) {
        const LogonCheckResult r = c.CheckUserId(bad);
        EXPECT_FALSE(r.passed) << bad;
        EXPECT_EQ(r.text, "The User Id must be entered");
        EXPECT_EQ(r.clear, kFieldUserId);
        EXPECT_EQ(r.focus, kFieldUserId);
    }
    EXPECT_TRUE(c.CheckUserId("1001").passed);
    // The second argument is the member id already in use: while it is empty DEM01 passes, and
    // once it is set a different id is refused.
    EXPECT_EQ(c.CheckMemberId("", "").text, "Trading Member must be entered");
    EXPECT_TRUE(c.CheckMemberId("DEM01", "").passed);
    EXPECT_TRUE(c.CheckMemberId("DEM01", "DEM01").passed);
    const LogonCheckResult other = c.CheckMemberId("DEM02", "DEM01");
    EXPECT_FALSE(other.passed);
    EXPECT_TRUE(other.messageBox);
    EXPECT_EQ(other.text, "Logging into multiple markets from different member id is not allowed");
}

TEST(LogonFieldChecksTest, PasswordAndTheDefaultInitialPassword) {
    struct Case {
        // A null text marks a case that must pass.
        const char *password, *fresh, *text;
        int focus;
    } cases[] = {
        {"", "", "The Password must be entered", kFieldPassword},
        {"", "newpass1", "The Password must be entered", kFieldPassword},
        {"demo1001", "", nullptr, kFieldNone},
        {"demo1001", "newpass1", nullptr, kFieldNone},
        {"init", "", nullptr, kFieldNone},  // a leading part of the default is not the default
        {"init1234", "", "Password must be changed", kFieldNewPassword},
    };
    for (const Case& k : cases) {
        // A new object for each case, since a demanded change would let a later empty password
        // through.
        CLogonFieldChecks c;
        const LogonCheckResult r = c.CheckPassword(k.password, k.fresh, "init1234");
        EXPECT_EQ(r.passed, k.text == nullptr) << k.password << "/" << k.fresh;
        if (k.text != nullptr) {
            EXPECT_EQ(r.text, k.text);
        }
        EXPECT_EQ(r.focus, k.focus);
    }
    // After "Password must be changed" the password check passes with an
    // empty password until the form is reset.
    CLogonFieldChecks c;
    // The demand clears the password field, which is why the next check has to accept it empty.
    EXPECT_EQ(c.CheckPassword("init1234", "", "init1234").clear, kFieldPassword);
    EXPECT_TRUE(c.CheckPassword("", "newpass1", "init1234").passed);
    c.Reset();
    EXPECT_FALSE(c.CheckPassword("", "newpass1", "init1234").passed);
    // No default configured: nothing is demanded.
    EXPECT_TRUE(CLogonFieldChecks().CheckPassword("init1234", "", "").passed);
}

TEST(LogonFieldChecksTest, TheNewPasswordIsTypedTwice) {
    CLogonFieldChecks c;
    EXPECT_TRUE(c.CheckNewPassword("demo1001", "", "init1234").passed);
    // short12 has seven characters and is refused; newpass1 with eight gets through below.
    EXPECT_EQ(c.CheckNewPassword("demo1001", "short12", "init1234").text,
              "Password set is not in lines of the password policy.");
    EXPECT_EQ(c.CheckNewPassword("demo1001", "demo1001", "init1234").text,
              "New Password entered is the same as the current one -please enter another.");
    EXPECT_EQ(c.CheckNewPassword("demo1001", "init1234", "init1234").text, "New Password entered not valid");
    // The three refusals kept no first entry, so the state is still 1.
    EXPECT_EQ(c.NewPasswordState(), 1);
    // A good first entry also gives passed = false: it is remembered, the state moves to 2 and the
    // same text is asked for again.
    const LogonCheckResult first = c.CheckNewPassword("demo1001", "newpass1", "init1234");
    EXPECT_FALSE(first.passed);
    EXPECT_EQ(first.text, "Retype New Password to confirm");
    EXPECT_EQ(first.clear, kFieldNewPassword);
    EXPECT_EQ(c.NewPasswordState(), 2);
    EXPECT_TRUE(c.CheckNewPassword("demo1001", "newpass1", "init1234").passed);

    // Two wrong confirmations start the whole form again.
    CLogonFieldChecks w;
    w.CheckNewPassword("demo1001", "newpass1", "init1234");
    EXPECT_EQ(w.CheckNewPassword("demo1001", "newpass2", "init1234").text,
              "Invalid Password confirmation - Please confirm");
    const LogonCheckResult twice = w.CheckNewPassword("demo1001", "newpass3", "init1234");
    EXPECT_EQ(twice.text, "New Password incorrectly typed twice - Please re-enter all fields");
    EXPECT_TRUE(twice.resetView);
    EXPECT_EQ(w.NewPasswordState(), 1);
    // A right second try after one wrong one passes.
    CLogonFieldChecks r;
    r.CheckNewPassword("demo1001", "newpass1", "init1234");
    // One miss leaves the first entry in place, so the next one is compared with newpass1 and not
    // with newpass2.
    r.CheckNewPassword("demo1001", "newpass2", "init1234");
    EXPECT_TRUE(r.CheckNewPassword("demo1001", "newpass1", "init1234").passed);
}

}  // namespace
