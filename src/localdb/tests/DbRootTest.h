// What the database test fixtures share: a temporary folder, the database
// object started on a document root in it, user databases made from INITIAL,
// and record helpers on the calling thread's context.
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
#include "localdb/InitialFiles.h"
#include "test-support/HeldOnOtherThread.h"
#include "test-support/TempFolder.h"

namespace dbtest {

using testsupport::MakeTempFolder;
using testsupport::RemoveFolder;

// Copies a text into a zero-filled fixed field.
template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

using testsupport::HeldOnOtherThread;

class DbRootTest : public ::testing::Test {
protected:
    // Starts the engine on root_ and writes INITIAL and an empty common
    // database there.
    void StartRoot() {
        ASSERT_EQ(db_.InitializeTFS(root_.c_str()), 0);
        std::string error;
        ASSERT_TRUE(localdb::WriteInitialUserDatabase(root_, error)) << error;
        ASSERT_TRUE(localdb::WriteEmptyCommonDatabase(root_, error)) << error;
    }
    // A user folder filled from INITIAL, as the session makes it.
    void CopyInitialTo(const std::string& userDb) {
        namespace fs = std::filesystem;
        fs::path user = fs::path(root_) / userDb;
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root_) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / (userDb + ".dbd"));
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

    std::string root_;
    CRDMDB db_;
};

}  // namespace dbtest
