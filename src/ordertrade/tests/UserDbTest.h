// A fixture with a fresh test user database for the helper's record steps:
// the helper linked to it through a fake link (by default one that also keeps
// the market watch posts; a test with its own fakes names its link type).
#pragma once

#include <cstring>
#include <vector>

#include "HostBytes.h"
#include "localdb/Dictionaries.h"  // before the fixture, which uses its folder name
#include "localdb/LdbRuntimeReader.h"
#include "localdb/tests/DbRootTest.h"
#include "platform/dbengine/EngineSettings.h"

namespace ottest {

struct UserDbLink : DecimalsLink {
    CKorvexDB* db = nullptr;
    std::vector<MW_TRDQTY_UPDATE> posts;
    CKorvexDB* UserDb() override { return db; }
    int PostToMarketWatches(const MW_TRDQTY_UPDATE& u) override {
        posts.push_back(u);
        return 1;
    }
};

// The same database (the calling thread's contexts) whose batches never
// commit: each end rolls its batch back and answers the engine's failure, as
// a commit that fails before it writes anything.
struct BatchEndFails : CRDMDB {
    int EndBatch(int16_t market) override {
        AbortBatch(market);
        return 1;
    }
};

template <class Link>
class UserDbTestOf : public dbtest::DbRootTest {
protected:
    void SetUp() override {
        root_ = dbtest::MakeTempFolder("otuserdb");
        ASSERT_FALSE(root_.empty());
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        CopyInitialTo("User4711");
        ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        link.db = &db_;
        link.utility.SetDbReader(&reader_);
        helper.SetLink(&link);
    }
    void TearDown() override {
        CloseAll();
        platform::dbengine::SetMapSizeBytes(size_t(4) << 30);
        db_.TerminateTFS();
        dbtest::RemoveFolder(root_);
    }

    // Reopens the database with stores of 256 KiB and fills its message
    // store until a record no longer fits; the other stores keep room.
    void FillMessageStore() {
        CloseAll();
        platform::dbengine::SetMapSizeBytes(256 * 1024);
        ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        MSG_AREA_RECORD filler{};
        filler.line_count = 4;
        for (auto& line : filler.lines) std::memset(line, 'x', sizeof line - 1);
        int added = 0;
        while (added < 100000 && db_.AddMessageRecord(filler, 1, 1) == 0) filler.message_time = ++added;
        ASSERT_GT(added, 0);
        ASSERT_LT(added, 100000);
    }

    CLdbRuntimeReader reader_{db_};
    Link link;
    COTHostHelperFOImpl helper;
};

using UserDbTest = UserDbTestOf<UserDbLink>;

}  // namespace ottest
