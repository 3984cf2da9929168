// Operations whose answer is a status report a refused lock as a failure,
// never as "found" or "done".
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

#include "localdb/tests/LdbTestDb.h"

namespace {

class RefusedLockTest : public ldbtest::LdbTest {
protected:
    // Another thread holds write locks on `records` until `release` is set.
    void HoldLocks(std::vector<int32_t> records) {
        std::promise<void> held;
        holder_ = std::thread([this, records, &held] {
            EXPECT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
            LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
            db_.Engine().TrBegin(c);
            for (int32_t r : records) db_.Engine().RecLock(r, c->dbn, "w", c);
            held.set_value();
            release_.get_future().wait();
            db_.Engine().TrAbort(c);
            db_.CloseDatabase(-1, nullptr);
        });
        held.get_future().wait();
        platform::dbengine::SetLockWaitMs(20);
    }
    void TearDown() override {
        release_.set_value();
        if (holder_.joinable()) holder_.join();
        LdbTest::TearDown();
    }
    std::promise<void> release_;
    std::thread holder_;
};

TEST_F(RefusedLockTest, StatusAnswersReportTheRefusal) {
    OpenCommon();
    // A stored contract, so that the value answers below differ from their
    // fail-safe values only when the lock is granted.
    ldb_security_info stored{};
    stored.token = 1001;
    std::memcpy(stored.symbol, "SYM", 3);
    std::memcpy(stored.series, "XX", 2);
    stored.security_flags = 6;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, stored), 0);
    ASSERT_EQ(db_.GetSecurityFlags(1001), 6);
    ASSERT_EQ(db_.HasXXSeriesContract("SYM"), 1);
    HoldLocks({REC_COM_SECURITY, REC_COM_PARTICIPANT, REC_COM_SPDCONTRACT, REC_COM_CROSSCURRENCY});
    ldb_security_info s{};
    EXPECT_EQ(db_.GetContractInfo(1001, &s), -3);
    ldb_participant_info p{};
    EXPECT_EQ(db_.GetParticpantInfo(1, "ID", &p), -3);
    ldb_spdcontract_info sp{};
    EXPECT_EQ(db_.GetSpdContractInfo(1, 2, &sp), -3);
    ldb_crosscurrency_info cc{};
    EXPECT_EQ(db_.GetCrossCurrencyContractInfo(1, 2, &cc), -3);
    SPDCONTRACT_FILE_LINE line;
    memset(line.bytes, ' ', sizeof line.bytes);
    EXPECT_EQ(db_.RewriteSpdContractInfo(&line, 1), -3);
    CROSSCURR_FILE_LINE cl;
    memset(cl.bytes, ' ', sizeof cl.bytes);
    EXPECT_EQ(db_.RewriteCrossCurrContractInfo(&cl, 1), -3);
    HOST_CONTRACT_UPDATE u{};
    u.contract.token = 1001;
    EXPECT_EQ(db_.UpdateContractFromHost(u), -3);
    EXPECT_EQ(db_.UpdateAllSecurityStatus(2, 1, 1001, -1), 1);  // not "ran": the logon then asks for everything
    // Value answers keep their fail-safe value.
    EXPECT_EQ(db_.GetSecurityFlags(1001), 0);
    EXPECT_EQ(db_.HasXXSeriesContract("SYM"), 0);
}

}  // namespace

// A give-up claim refused its lock is told apart from a missing give-up, so
// that no request is built from a record that was never read.
TEST_F(RefusedLockTest, GiveUpClaimReportsTheRefusal) {
    OpenUser(1);
    ldb_gvup_info g{};
    g.order_number = 30;
    g.trade_number = 300;
    g.giveup_state = 'P';
    g.record_flag = 'N';
    ASSERT_EQ(db_.AddGiveUpInfoLDB(1, &g), 0);
    GVUP_ORDER_TRADE_KEY key{30, 300, 'N', {}};
    GVUP_ORDER_TRADE_KEY missing{31, 301, 'N', {}};
    ldb_gvup_info out{};
    EXPECT_EQ(db_.GetGiveupStruct(missing, &out, 31, 301, 1), 1);
    ldbtest::LockHolder holder(db_, REC_USR_GVUP);
    platform::dbengine::SetLockWaitMs(20);
    EXPECT_EQ(db_.GetGiveupStruct(key, &out, 30, 300, 1), kLdbLockRefused);
}
