// A temporary document root with an empty common database and a user
// database made from INITIAL, both open on the test's thread, and the fake
// host of the local database.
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
#include "localdb/FamilyShared.h"
#include "localdb/InitialFiles.h"
#include "localdb/tests/DbRootTest.h"
#include "localdb/tests/FakeLdbHost.h"
#include "platform/dbengine/EngineSettings.h"

namespace familytest {

// Gives each test a fresh root folder with the common and user databases open, and puts the fake
// host in place for the database code to call. The user id fixes the name under which the user
// database is copied, opened and locked. Settings that outlive a test, namely the host pointer,
// the sequence number mode and the lock wait, are set at the start and put back at the end.
constexpr int kUserId = 812;
inline std::string UserDbName() { return "User" + std::to_string(kUserId); }

class FamilyTest : public dbtest::DbRootTest {
protected:
    void SetUp() override {
        root_ = dbtest::MakeTempFolder("ldbfamily");
        ASSERT_FALSE(root_.empty());
        // A fatal assertion inside StartRoot returns from StartRoot alone; this wrapper makes
        // SetUp stop too.
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        // Must follow StartRoot, which writes the INITIAL folder that is copied here.
        MakeUserDatabase();
        localdb::SetHost(&services_);
        localdb::SetSequenceNumberMode(false);
        platform::dbengine::SetLockWaitMs(10000);
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        ASSERT_EQ(db_.OpenDatabase(0, UserDbName().c_str(), "s", 1, nullptr), 0);
    }
    void TearDown() override {
        CloseAll();
        // services_ is a member and goes away with the fixture, so the global pointer must not
        // outlast it.
        localdb::SetHost(nullptr);
        localdb::SetSequenceNumberMode(false);
        platform::dbengine::SetLockWaitMs(10000);
        db_.TerminateTFS();
        dbtest::RemoveFolder(root_);
    }
    void MakeUserDatabase() { CopyInitialTo(UserDbName()); }

    // Holds the write lock of a record type on another thread (its own
    // context) while fn runs here, with short lock waits so refusals are quick.
    void WithTypeHeldElsewhere(int16_t market, int32_t type, const std::function<void()>& fn) {
        // Declared before hold, so these outlive it: both lambdas use them by reference.
        std::unique_ptr<CRDMDB> other;
        bool opened = false, locked = false;
        dbtest::HeldOnOtherThread hold(
            [&] {
                const std::string name = market == -1 ? std::string("ComVranCDDB") : UserDbName();
                other = std::make_unique<CRDMDB>();
                opened = other->OpenDatabase(0, name.c_str(), "s", market, nullptr) == 0;
                LDB_DB_CONTEXT* c = other->GetDbContext(market);
                // The transaction comes first because the lock is taken inside it; the chain stops
                // at the first step that fails.
                locked = opened && other->Engine().TrBegin(c) == 0 &&
                         other->Engine().RecLock(type, c->dbn, "w", c) == 0;
            },
            [&] {
                if (opened) {
                    // Nothing was written, so the transaction is aborted to let the lock go before
                    // the database is closed.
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

    ldbtest::FakeLdbHost services_;
};

using dbtest::Put;

inline ldb_client_info Client(const char* acc, const char* name, const char* broker, const char* part = "",
                              const char* pan = "PAN_EXEMPT", int32_t userId = 1) {
    ldb_client_info c{};
    Put(c.account_number, acc);
    Put(c.client_name, name);
    Put(c.participant_id, part);
    Put(c.broker_id, broker);
    c.user_id = userId;
    Put(c.pan, pan);
    return c;
}

}  // namespace familytest
