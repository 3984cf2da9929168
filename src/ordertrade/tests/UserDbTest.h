// A fixture with a fresh test user database for the helper's record steps:
// the helper linked to it through a fake link (by default one that also keeps
// the market watch posts; a test with its own fakes names its link type).
#pragma once

#include <vector>

#include "HostBytes.h"
#include "localdb/Dictionaries.h"  // before the fixture, which uses its folder name
#include "localdb/LdbRuntimeReader.h"
#include "localdb/tests/DbRootTest.h"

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
        db_.TerminateTFS();
        dbtest::RemoveFolder(root_);
    }

    CLdbRuntimeReader reader_{db_};
    Link link;
    COTHostHelperFOImpl helper;
};

using UserDbTest = UserDbTestOf<UserDbLink>;

}  // namespace ottest
