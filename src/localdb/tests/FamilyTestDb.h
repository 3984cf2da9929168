// A temporary document root with an empty common database and a user
// database made from INITIAL, both open on the test's thread, and a fake of
// the terminal services the record families ask for.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/FamilyServices.h"
#include "localdb/InitialFiles.h"
#include "localdb/tests/DbRootTest.h"
#include "platform/dbengine/EngineSettings.h"

namespace familytest {

constexpr int kUserId = 812;
inline std::string UserDbName() { return "User" + std::to_string(kUserId); }

class FakeFamilyServices : public CLdbFamilyServices {
public:
    std::string SessionBrokerId(int market) override { return market == 0 ? brokerCM : brokerCD; }
    int CurrentMarket() override { return currentMarket; }
    bool PassesMessageFilter(const ldb_message_info& m) override { return !hiddenKeys.count(m.message_key); }
    bool PassesOnlineFilter(const ldb_message_info& m) override { return onlineKeys.count(m.message_key) > 0; }
    void PickListAdd(const std::string& text) override { pickList.insert(text); }
    void PickListRemove(const std::string& text) override { pickList.erase(text); }
    int32_t TodayExchTime() override { return today; }
    bool ContractPrices(const ldb_security_info& s, CONTRACT_PRICE_RANGE& out) override {
        auto it = prices.find(s.token);
        if (it == prices.end()) return false;
        out = it->second;
        return true;
    }

    std::string brokerCM = "11111", brokerCD = "22222";
    int currentMarket = 1;
    std::set<std::string> hiddenKeys, onlineKeys, pickList;
    int32_t today = 0;
    std::map<int32_t, CONTRACT_PRICE_RANGE> prices;
};

class FamilyTest : public dbtest::DbRootTest {
protected:
    void SetUp() override {
        root_ = dbtest::MakeTempFolder("ldbfamily");
        ASSERT_FALSE(root_.empty());
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        MakeUserDatabase();
        localdb::SetFamilyServices(&services_);
        localdb::SetSequenceNumberMode(false);
        platform::dbengine::SetLockWaitMs(10000);
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        ASSERT_EQ(db_.OpenDatabase(0, UserDbName().c_str(), "s", 1, nullptr), 0);
    }
    void TearDown() override {
        CloseAll();
        localdb::SetFamilyServices(nullptr);
        localdb::SetSequenceNumberMode(false);
        platform::dbengine::SetLockWaitMs(10000);
        db_.TerminateTFS();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void MakeUserDatabase() { CopyInitialTo(UserDbName()); }

    // Holds the write lock of a record type on another thread (its own
    // context) while fn runs here, with short lock waits so refusals are quick.
    void WithTypeHeldElsewhere(int16_t market, int32_t type, const std::function<void()>& fn) {
        std::unique_ptr<CRDMDB> other;
        bool opened = false, locked = false;
        dbtest::HeldOnOtherThread hold(
            [&] {
                const std::string name = market == -1 ? std::string("ComVranCDDB") : UserDbName();
                other = std::make_unique<CRDMDB>();
                opened = other->OpenDatabase(0, name.c_str(), "s", market, nullptr) == 0;
                LDB_DB_CONTEXT* c = other->GetDbContext(market);
                locked = opened && other->Engine().TrBegin(c) == 0 &&
                         other->Engine().RecLock(type, c->dbn, "w", c) == 0;
            },
            [&] {
                if (opened) {
                    other->Engine().TrAbort(other->GetDbContext(market));
                    other->CloseDatabase(market, nullptr);
                }
                EXPECT_TRUE(locked);
                other.reset();
            });
        platform::dbengine::SetLockWaitMs(20);
        fn();
        platform::dbengine::SetLockWaitMs(10000);
    }

    FakeFamilyServices services_;
};

using dbtest::Put;

inline ldb_client_info Client(const char* acc, const char* name, const char* broker, const char* part = "",
                              const char* pan = "PAN_EXEMPT", int32_t market = 1) {
    ldb_client_info c{};
    Put(c.account_number, acc);
    Put(c.client_name, name);
    Put(c.participant_id, part);
    Put(c.broker_id, broker);
    c.market_index = market;
    Put(c.pan, pan);
    return c;
}

}  // namespace familytest
