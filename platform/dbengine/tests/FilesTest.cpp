#include <fstream>
#include <sstream>

#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/dbengine/tests/TestDb.h"

namespace dbtest {
namespace {

namespace fs = std::filesystem;
using Files = EngineTest;

TEST_F(Files, OpenNeedsTheFolderAndItsDictionaryButNotItsDataFiles) {
    DB_TASK* t = nullptr;
    ASSERT_EQ(d_opentask(&t), S_OKAY);
    d_set_dberr(CountError, t);
    EXPECT_EQ(d_open("Missing", "s", t), S_NODB);
    fs::create_directories(root_ + "/NoDict");
    EXPECT_EQ(d_open("NoDict", "s", t), S_NODB);
    EXPECT_EQ(d_open("../TestDb", "s", t), S_INVPARAM);
    EXPECT_EQ(ErrorCount(), 3);
    // The folder and dictionary are found whatever the case of their names.
    EXPECT_EQ(d_open("testdb", "s", t), S_OKAY);
    // No data file exists yet: everything reads as empty, and nothing is created by reading.
    EXPECT_EQ(d_keyfrst(kToken, t, 0), S_NOTFOUND);
    EXPECT_EQ(d_recfrst(kPair, t, 0), S_NOTFOUND);
    EXPECT_FALSE(fs::exists(DbPath("item.dat")));
    ASSERT_EQ(Add(t, MakeItem(1)), S_OKAY);
    EXPECT_TRUE(fs::exists(DbPath("item.dat")));
    EXPECT_TRUE(fs::exists(DbPath("item.ka")));  // the key descriptors come with their store
    EXPECT_FALSE(fs::exists(DbPath("pair.dat")));
    d_closetask(t);
}

TEST_F(Files, TheDocumentRootIsSetAndReleasedByTheFileServerCalls) {
    platform::SetDriveMap({{'Q', root_}});
    TFS_HANDLE bad = nullptr;
    EXPECT_EQ(d_tfsinitEx("Z:\\VRANCDDB-QWX\\", nullptr, &bad, 0), S_INVPARAM);  // no such drive
    EXPECT_EQ(d_tfsterm(tfs_), S_OKAY);
    tfs_ = nullptr;
    DB_TASK* t = nullptr;
    ASSERT_EQ(d_opentask(&t), S_OKAY);
    EXPECT_EQ(d_open("TestDb", "s", t), S_NOTINIT);
    ASSERT_EQ(d_tfsinitEx("Q:\\", nullptr, &tfs_, 0), S_OKAY);
    EXPECT_EQ(d_open("TestDb", "s", t), S_OKAY);
    d_closetask(t);
    platform::ResetDriveMap();
}

TEST_F(Files, ReopenAfterCloseAndTheSameDatabaseInTwoTasksOfOneThread) {
    DB_TASK* t = Open();
    for (int32_t k : {3, 1, 2}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);
    DB_TASK* same = Open();  // a second context on the same database
    EXPECT_EQ(WalkTokens(same, kToken), (std::vector<int32_t>{1, 2, 3}));
    Close(t);
    Close(same);
    DB_TASK* again = Open();
    EXPECT_EQ(StorageTokens(again), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(d_iclose(again, 0), S_OKAY);
    EXPECT_EQ(d_keyfrst(kToken, again, 0), S_INVDB);
    ASSERT_EQ(d_open("TestDb", "s", again), S_OKAY);  // the freed number is used again
    EXPECT_EQ(WalkTokens(again, kToken), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(Files, KeysWithAMissingOrStaleDescriptorAreRebuiltAtOpen) {
    DB_TASK* t = Open();
    for (int32_t k : {1, 2, 3}) ASSERT_EQ(Add(t, MakeItem(k, "k", 1, 10.0 - k, 100 + k)), S_OKAY);
    Close(t);
    fs::remove(DbPath("item.kb"));
    { std::ofstream(DbPath("item.ka")) << "garbage\n"; }
    t = Open();
    EXPECT_TRUE(fs::exists(DbPath("item.kb")));
    EXPECT_EQ(WalkTokens(t, kNameSide), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{1, 2, 3}));
    Close(t);

    // A dictionary whose key 3 now orders by quantity: the store's entries
    // no longer fit its definition and are rebuilt.
    std::string text;
    {
        std::ifstream in(DbPath("TestDb.dbd"));
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    size_t at = text.find("key 3 10000 4 dup price");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen("key 3 10000 4 dup price"), "key 3 10000 4 dup qty");
    { std::ofstream(DbPath("TestDb.dbd")) << text; }
    t = Open();
    EXPECT_EQ(WalkTokens(t, kPrice), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(Files, TheFileHookKeepsOpenStoresConsistent) {
    platform::SetDriveMap({{'Q', root_}});
    TFS_HANDLE drive = nullptr;
    ASSERT_EQ(d_tfsinitEx("Q:\\", nullptr, &drive, 0), S_OKAY);  // the root as the program names it
    DB_TASK* t = Open();
    for (int32_t k : {1, 2, 3}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);

    // A copy of an open store is a snapshot that opens as a database.
    MakeDatabase("Backup");
    ASSERT_TRUE(platform::CopyFile("Q:\\TestDb\\item.dat", "Q:\\Backup\\item.dat", false));
    ASSERT_TRUE(platform::CopyFile("Q:\\TestDb\\item.ka", "Q:\\Backup\\item.ka", false));
    DB_TASK* b = Open("Backup");
    EXPECT_EQ(WalkTokens(b, kToken), (std::vector<int32_t>{1, 2, 3}));
    Close(b);

    // Copying onto the open store replaces its contents for every task.
    int32_t tok = 2;
    ASSERT_EQ(d_keyfind(kToken, &tok, t, 0), S_OKAY);
    ASSERT_EQ(d_delete(t, 0), S_OKAY);
    ASSERT_EQ(Add(t, MakeItem(9)), S_OKAY);
    ASSERT_TRUE(platform::CopyFile("Q:\\Backup\\item.dat", "Q:\\TestDb\\item.dat", false));
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(WalkTokens(t, kPrice).size(), 3u);

    // A rename onto the open store does the same and takes the source away.
    ASSERT_EQ(Add(t, MakeItem(8)), S_OKAY);
    ASSERT_TRUE(platform::CopyFile("Q:\\Backup\\item.dat", "Q:\\Backup\\again.dat", false));
    ASSERT_TRUE(platform::MoveFile("Q:\\Backup\\again.dat", "Q:\\TestDb\\item.dat", true));
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(fs::exists(root_ + "/Backup/again.dat"));

    // Refused while a task holds the file's records locked.
    SetLockWaitMs(30);
    DB_TASK* holder = Open();
    ASSERT_EQ(d_reclock(kItem, "r", holder, 0), S_OKAY);
    EXPECT_FALSE(platform::CopyFile("Q:\\Backup\\item.dat", "Q:\\TestDb\\item.dat", false));
    EXPECT_FALSE(platform::DeleteFile("Q:\\TestDb\\item.dat"));
    d_recfree(kItem, holder, 0);

    // The folder of an open database, or one above it, is never deleted in
    // part: refused before anything goes.
    ASSERT_EQ(Add(t, MakeItem(7)), S_OKAY);
    EXPECT_FALSE(platform::DeleteFolderTree("Q:\\TestDb"));
    EXPECT_FALSE(platform::DeleteFolderTree("Q:\\"));
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{1, 2, 3, 7}));
    EXPECT_TRUE(fs::exists(root_ + "/TestDb/TestDb.dbd"));
    EXPECT_TRUE(platform::DeleteFolderTree("Q:\\Backup"));  // no store open there

    // A live store is never moved, nor the folder of an open database.
    EXPECT_FALSE(platform::MoveFile("Q:\\TestDb\\item.dat", "Q:\\TestDb\\moved.dat"));
    EXPECT_FALSE(platform::MoveFile("Q:\\TestDb", "Q:\\Elsewhere"));
    // Deleting it empties it in one transaction.
    ASSERT_TRUE(platform::DeleteFile("Q:\\TestDb\\item.dat"));
    EXPECT_EQ(WalkTokens(t, kToken).size(), 0u);
    EXPECT_EQ(StorageTokens(t).size(), 0u);
    // Files that are no store are left to the file system.
    EXPECT_TRUE(platform::CopyFile("Q:\\TestDb\\TestDb.dbd", "Q:\\TestDb\\Copy.dbd", false));
    d_tfsterm(drive);
    platform::ResetDriveMap();
}

}  // namespace
}  // namespace dbtest
