// A temporary document root with an empty common database and the pristine
// user database, user databases made from INITIAL, and the fake host of the
// local database, which opens and closes the user database like the session.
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
#include "localdb/tests/DbRootTest.h"
#include "localdb/tests/FakeLdbHost.h"
#include "platform/dbengine/EngineSettings.h"

namespace ldbtest {

constexpr int kUserId = 4711;
inline std::string UserDbName() { return "User" + std::to_string(kUserId); }

class LdbTest : public dbtest::DbRootTest {
protected:
    void SetUp() override {
        root_ = dbtest::MakeTempFolder("localdb");
        ASSERT_FALSE(root_.empty());
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        MakeUserDatabase();
        services_.db = &db_;
        services_.userDb = UserDbName();
        localdb::SetHost(&services_);
        platform::dbengine::SetLockWaitMs(10000);
    }
    void TearDown() override {
        CloseAll();
        localdb::SetHost(nullptr);
        platform::dbengine::SetLockWaitMs(10000);
        db_.TerminateTFS();
        dbtest::RemoveFolder(root_);
    }
    void MakeUserDatabase() { CopyInitialTo(UserDbName()); }
    void OpenCommon() { ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0); }
    void OpenUser(int16_t market = 1) {
        ASSERT_EQ(db_.OpenDatabase(0, UserDbName().c_str(), "s", market, nullptr), 0);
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

    FakeLdbHost services_;
};

// Holds the write lock of a record type of the user database, inside a
// transaction, on another thread (its own context) until released.
class LockHolder : public dbtest::HeldOnOtherThread {
public:
    LockHolder(CRDMDB& db, int32_t rec, int16_t market = 1)
        : HeldOnOtherThread(
              [&db, rec, market] {
                  db.OpenDatabase(0, UserDbName().c_str(), "s", market, nullptr);
                  db.BeginTransaction(market);
                  db.LockRecordType(rec, "w", market);
              },
              [&db, market] {
                  db.AbortTransaction(market);
                  db.CloseDatabase(market, nullptr);
              }) {}
};

// Zero-filled record with a text copied into a field.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    dbtest::Put(field, text);
}

}  // namespace ldbtest
