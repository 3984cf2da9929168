// A temporary document root with an empty common database and the pristine
// user database, user databases made from INITIAL, and a fake of the
// session's services.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/LdbServices.h"
#include "platform/dbengine/EngineSettings.h"

namespace ldbtest {

constexpr int kUserId = 4711;
inline std::string UserDbName() { return "User" + std::to_string(kUserId); }

// Opens and closes the calling thread's user database like the session.
class FakeServices : public CLdbServices {
public:
    explicit FakeServices(CRDMDB& db) : db_(db) {}
    bool OpenUserDatabase(int market) override {
        ++opens;
        if (failOpen) return false;
        return db_.OpenDatabase(0, UserDbName().c_str(), "s", int16_t(market), nullptr) == 0;
    }
    bool CloseUserDatabase(int market) override { return db_.CloseDatabase(int16_t(market), nullptr) == 0; }
    bool IsAnyMarketLoggedOn() override { return loggedOn; }
    void ClearSwitchOver(int market) override { switchOverCleared.push_back(market); }
    std::string GetBatch1EndTime(int /*market*/) override { return batch1EndTime; }

    int opens = 0;
    bool failOpen = false;
    bool loggedOn = false;
    std::vector<int> switchOverCleared;
    std::string batch1EndTime;

private:
    CRDMDB& db_;
};

class LdbTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "localdb-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        root_ = buf.data();
        ASSERT_EQ(db_.InitializeTFS(root_.c_str()), 0);
        std::string error;
        ASSERT_TRUE(localdb::WriteInitialUserDatabase(root_, error)) << error;
        ASSERT_TRUE(localdb::WriteEmptyCommonDatabase(root_, error)) << error;
        MakeUserDatabase();
        localdb::SetServices(&services_);
        platform::dbengine::SetLockWaitMs(10000);
    }
    void TearDown() override {
        CloseAll();
        localdb::SetServices(nullptr);
        platform::dbengine::SetLockWaitMs(10000);
        db_.TerminateTFS();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The user folder filled from INITIAL, as the session makes it.
    void MakeUserDatabase() {
        namespace fs = std::filesystem;
        fs::path user = fs::path(root_) / UserDbName();
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root_) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / (UserDbName() + ".dbd"));
    }
    void OpenCommon() { ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0); }
    void OpenUser(int16_t market = 1) {
        ASSERT_EQ(db_.OpenDatabase(0, UserDbName().c_str(), "s", market, nullptr), 0);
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
    // Records of a type in storage order.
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
    size_t Count(int16_t market, int32_t type, size_t size) {
        LDB_DB_CONTEXT* c = db_.GetDbContext(market);
        CRDMAppDatabase& e = db_.Engine();
        std::vector<char> rec(size);
        size_t n = 0;
        if (e.RecLock(type, c->dbn, "r", c)) return size_t(-1);
        for (int s = e.RecFirstRead(type, c->dbn, rec.data(), c); s == 0; s = e.RecNextRead(c->dbn, rec.data(), c))
            ++n;
        e.RecFree(type, c->dbn, c);
        return n;
    }
    // Runs fn on a thread of its own (with its own contexts) and waits.
    static void OnOtherThread(const std::function<void()>& fn) { std::thread(fn).join(); }

    std::string root_;
    CRDMDB db_;
    FakeServices services_{db_};
};

// Zero-filled record with a text copied into a field.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

}  // namespace ldbtest
