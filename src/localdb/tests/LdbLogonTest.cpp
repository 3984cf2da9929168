// The user logon record: password verifier, update time and status flag.
#include <fstream>
#include <iterator>

#include "LdbTestDb.h"
#include "localdb/PasswordVerifier.h"

using namespace ldbtest;

namespace {

TEST(PasswordVerifier, AcceptsOnlyTheRightPassword) {
    std::string v = localdb::MakePasswordVerifier("Trade#2026");
    ASSERT_EQ(v.size(), localdb::kVerifierChars);
    EXPECT_TRUE(localdb::CheckPasswordVerifier("Trade#2026", v));
    for (const char* wrong : {"trade#2026", "Trade#202", "", "Trade#2026 "})
        EXPECT_FALSE(localdb::CheckPasswordVerifier(wrong, v)) << wrong;
    // Salted: the same password gives another verifier each time.
    EXPECT_NE(localdb::MakePasswordVerifier("Trade#2026"), v);
    // An empty or damaged verifier never lets a password pass.
    EXPECT_FALSE(localdb::CheckPasswordVerifier("", ""));
    EXPECT_FALSE(localdb::CheckPasswordVerifier("Trade#2026", v.substr(1)));
    EXPECT_FALSE(localdb::CheckPasswordVerifier("Trade#2026", std::string(v.size(), 'z')));
}

TEST_F(LdbTest, AddPasswordFillsTheLogonRecordInPlace) {
    EXPECT_EQ(db_.OpenIdvDbOnLogon(1), 1);  // creates the record with an empty verifier
    std::string verifier;
    ASSERT_EQ(db_.ReadPassword(verifier, 1), 0);
    EXPECT_TRUE(verifier.empty());
    EXPECT_FALSE(localdb::CheckPasswordVerifier("", verifier));

    ASSERT_EQ(db_.AddPassword("open sesame", 1), 0);
    auto recs = All<ldb_user_logon_info>(1, REC_USR_LOGON);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].status_flag, 1);  // the rest of the record is kept
    ASSERT_EQ(db_.ReadPassword(verifier, 1), 0);
    EXPECT_TRUE(localdb::CheckPasswordVerifier("open sesame", verifier));
    EXPECT_FALSE(localdb::CheckPasswordVerifier("open sesamE", verifier));

    ASSERT_EQ(db_.WritePassword("new one", 1), 0);
    ASSERT_EQ(db_.ReadPassword(verifier, 1), 0);
    EXPECT_TRUE(localdb::CheckPasswordVerifier("new one", verifier));
    EXPECT_FALSE(localdb::CheckPasswordVerifier("open sesame", verifier));
    EXPECT_EQ(Count(1, REC_USR_LOGON, sizeof(ldb_user_logon_info)), 1u);
}

TEST_F(LdbTest, AddPasswordCreatesTheRecordWhenThereIsNone) {
    OpenUser(1);
    ASSERT_EQ(db_.AddPassword("first", 1), 0);
    auto recs = All<ldb_user_logon_info>(1, REC_USR_LOGON);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].status_flag, 0);
    EXPECT_EQ(recs[0].last_update_time, 0);
    EXPECT_TRUE(localdb::CheckPasswordVerifier("first", recs[0].password_verifier));
}

TEST_F(LdbTest, MissingRecordAnswersMinusTwoAndWritesNothing) {
    OpenUser(1);
    std::string verifier = "stale";
    EXPECT_EQ(db_.ReadPassword(verifier, 1), -2);
    EXPECT_TRUE(verifier.empty());
    EXPECT_EQ(db_.WritePassword("x", 1), -2);
    EXPECT_EQ(db_.SetLogonStatusFlag(0, 1), -2);
    ldb_user_logon_info out{};
    EXPECT_EQ(db_.GetUpdateTime(&out, 1), -2);
    EXPECT_EQ(db_.UpdateUserStatus('N', 5, 1), -2);
    EXPECT_EQ(Count(1, REC_USR_LOGON, sizeof out), 0u);
}

TEST_F(LdbTest, SetUpdateTimeCreatesTheRecordAndThenRewritesIt) {
    OpenUser(1);
    EXPECT_EQ(db_.SetUpdateTime(4242, 1), -2);
    auto recs = All<ldb_user_logon_info>(1, REC_USR_LOGON);
    ASSERT_EQ(recs.size(), 1u);
    ldb_user_logon_info expected{};
    std::memset(&expected, 0, sizeof expected);
    expected.last_update_time = 4242;
    EXPECT_EQ(std::memcmp(&recs[0], &expected, sizeof expected), 0);

    EXPECT_EQ(db_.SetUpdateTime(5000, 1), 0);
    EXPECT_EQ(db_.SetLogonStatusFlag(1, 1), 0);
    EXPECT_EQ(db_.UpdateUserStatus('N', 6000, 1), 0);
    ldb_user_logon_info out{};
    ASSERT_EQ(db_.GetUpdateTime(&out, 1), 0);
    EXPECT_EQ(out.last_update_time, 6000);
    recs = All<ldb_user_logon_info>(1, REC_USR_LOGON);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].update_status, 'N');
    EXPECT_EQ(recs[0].status_flag, 1);
}

TEST_F(LdbTest, RefusedLockIsToldApartFromAMissingRecord) {
    OpenUser(1);
    ASSERT_EQ(db_.AddPassword("held", 1), 0);
    LockHolder holder(db_, REC_USR_LOGON);
    platform::dbengine::SetLockWaitMs(50);
    std::string verifier;
    EXPECT_EQ(db_.ReadPassword(verifier, 1), -3);
    EXPECT_TRUE(verifier.empty());
    EXPECT_EQ(db_.AddPassword("other", 1), -2);
    EXPECT_EQ(db_.WritePassword("other", 1), -2);
    holder.Release();
    platform::dbengine::SetLockWaitMs(10000);
    ASSERT_EQ(db_.ReadPassword(verifier, 1), 0);
    EXPECT_TRUE(localdb::CheckPasswordVerifier("held", verifier));
}

TEST_F(LdbTest, PasswordTextIsStoredNowhere) {
    OpenUser(1);
    const std::string password = "Plaintext-Never-Stored-77";
    ASSERT_EQ(db_.AddPassword(password.c_str(), 1), 0);
    ASSERT_EQ(db_.WritePassword(password.c_str(), 1), 0);
    db_.CloseDatabase(1, nullptr);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(password), std::string::npos) << e.path();
    }
}

}  // namespace
