// A temporary document root with an empty common database and a user
// database made from INITIAL, both open on the test's thread, and a fake of
// the terminal services the record families ask for.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/FamilyServices.h"
#include "localdb/InitialFiles.h"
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

class FamilyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ldbfamily-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        root_ = buf.data();
        ASSERT_EQ(db_.InitializeTFS(root_.c_str()), 0);
        std::string error;
        ASSERT_TRUE(localdb::WriteInitialUserDatabase(root_, error)) << error;
        ASSERT_TRUE(localdb::WriteEmptyCommonDatabase(root_, error)) << error;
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
    void MakeUserDatabase() {
        namespace fs = std::filesystem;
        fs::path user = fs::path(root_) / UserDbName();
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root_) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / (UserDbName() + ".dbd"));
    }
    void CloseAll() {
        for (int16_t m : {int16_t(-1), int16_t(0), int16_t(1)})
            if (db_.GetDbContext(m)->task) db_.CloseDatabase(m, nullptr);
    }

    // Adds a record in its own transaction on the calling thread's context.
    template <class R>
    int Add(int16_t market, int32_t type, const R& rec) {
        LDB_DB_CONTEXT* c = db_.GetDbContext(market);
        CRDMAppDatabase& e = db_.Engine();
        if (e.TrBegin(c) || e.RecLock(type, c->dbn, "w", c)) return 1;
        int r = e.FillNew(type, c->dbn, &rec, c);
        e.TrEnd(c);
        return r;
    }
    template <class R>
    std::vector<R> All(int16_t market, int32_t type) {
        LDB_DB_CONTEXT* c = db_.GetDbContext(market);
        CRDMAppDatabase& e = db_.Engine();
        std::vector<R> out;
        if (e.RecLock(type, c->dbn, "r", c)) return out;
        R rec;
        for (int s = e.RecFirstRead(type, c->dbn, &rec, c); s == 0; s = e.RecNextRead(c->dbn, &rec, c))
            out.push_back(rec);
        e.RecFree(type, c->dbn, c);
        return out;
    }

    // Holds the write lock of a record type on another thread (its own
    // context) while fn runs here, with short lock waits so refusals are quick.
    void WithTypeHeldElsewhere(int16_t market, int32_t type, const std::function<void()>& fn) {
        std::mutex m;
        std::condition_variable cv;
        bool held = false, done = false;
        std::thread other([&] {
            const std::string name = market == -1 ? std::string("ComVranCDDB") : UserDbName();
            CRDMDB other;
            const bool opened = other.OpenDatabase(0, name.c_str(), "s", market, nullptr) == 0;
            LDB_DB_CONTEXT* c = other.GetDbContext(market);
            const bool locked =
                opened && other.Engine().TrBegin(c) == 0 && other.Engine().RecLock(type, c->dbn, "w", c) == 0;
            {
                std::lock_guard<std::mutex> g(m);
                held = true;
            }
            cv.notify_all();
            std::unique_lock<std::mutex> g(m);
            cv.wait(g, [&] { return done; });
            g.unlock();
            if (opened) {
                other.Engine().TrAbort(c);
                other.CloseDatabase(market, nullptr);
            }
            EXPECT_TRUE(locked);
        });
        {
            std::unique_lock<std::mutex> g(m);
            cv.wait(g, [&] { return held; });
        }
        platform::dbengine::SetLockWaitMs(20);
        fn();
        platform::dbengine::SetLockWaitMs(10000);
        {
            std::lock_guard<std::mutex> g(m);
            done = true;
        }
        cv.notify_all();
        other.join();
    }

    std::string root_;
    CRDMDB db_;
    FakeFamilyServices services_;
};

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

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
