// The tool that writes the pristine user database and an empty common
// database, run as the installer runs it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/tests/DbRootTest.h"
#include "platform/dbengine/Dictionary.h"

namespace fs = std::filesystem;

namespace {

TEST(InitialTool, WritesBothDatabasesThatTheEngineOpens) {
    const testsupport::TempFolder folder("ldbtool");
    const std::string& tmp = folder.path;
    ASSERT_FALSE(tmp.empty());
    fs::path root = fs::path(tmp) / "VRANCDDB-QWX";
    std::string cmd = std::string(VRAN_LDB_INITIAL) + " '" + root.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    ASSERT_TRUE(fs::exists(root / "INITIAL" / "IdvVranCDDB.dbd"));
    ASSERT_TRUE(fs::exists(root / "ComVranCDDB" / "ComVranCDDB.dbd"));
    for (const char* name : {"ldbord.dat", "ldbord.ka", "ldbuserinfo.dat", "ldbseqnoinfo.dat"})
        EXPECT_TRUE(fs::exists(root / "INITIAL" / name)) << name;
    for (const auto& e : fs::directory_iterator(root / "INITIAL"))
        EXPECT_EQ(e.path().filename().string().find("-lock"), std::string::npos) << e.path();
    // The stored dictionaries are the ones declared in code.
    platform::dbengine::Dictionary stored;
    std::string error;
    ASSERT_TRUE(platform::dbengine::Dictionary::ReadFile((root / "INITIAL" / "IdvVranCDDB.dbd").string(), stored,
                                                          error))
        << error;
    EXPECT_EQ(stored.ToText(), localdb::UserDictionary().ToText());
    EXPECT_EQ(stored.Records().size(), 27u);
    ASSERT_TRUE(platform::dbengine::Dictionary::ReadFile((root / "ComVranCDDB" / "ComVranCDDB.dbd").string(),
                                                          stored, error))
        << error;
    EXPECT_EQ(stored.Records().size(), 22u);

    CRDMDB db;
    ASSERT_EQ(db.InitializeTFS(root.string().c_str()), 0);
    EXPECT_EQ(db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
    EXPECT_EQ(db.CloseDatabase(-1, nullptr), 0);
    db.TerminateTFS();
}

TEST(Dictionaries, RecordSizesAndFileNumbersHold) {
    auto common = localdb::CommonDictionary();
    auto user = localdb::UserDictionary();
    std::string error;
    ASSERT_TRUE(common.Validate(error)) << error;
    ASSERT_TRUE(user.Validate(error)) << error;
    struct SizeCase {
        bool userDict;
        int32_t type;
        uint32_t size;
    };
    const SizeCase sizes[] = {
        {false, 10000, 44},  {false, 10001, 472}, {false, 10002, 296}, {false, 10003, 52},  {false, 10010, 88},
        {false, 10016, 76},  {false, 10018, 152}, {false, 10019, 76},  {false, 10020, 280}, {false, 10021, 104},
        {true, 10000, 692},  {true, 10005, 20},   {true, 10006, 184},  {true, 10008, 312},  {true, 10009, 312},
        {true, 10010, 384},  {true, 10014, 54},   {true, 10022, 296},  {true, 10024, 96},   {true, 10025, 136},
    };
    for (const auto& c : sizes) {
        const auto* r = (c.userDict ? user : common).FindRecord(c.type);
        ASSERT_NE(r, nullptr) << c.type;
        EXPECT_EQ(r->size, c.size) << c.type;
    }
    // User record 10000 + i keeps its data in file i.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(user.FindRecord(10000 + i)->dataFile, i) << i;
    EXPECT_EQ(user.FindRecord(10024)->dataFile, 100);
    EXPECT_EQ(common.FindRecord(10003)->dataFile, 5);
    // Key value sizes the callers build their blocks for.
    struct KeyCase {
        bool userDict;
        int32_t key;
        uint32_t valueSize;
    };
    const KeyCase keys[] = {
        {false, 2066, 40}, {false, 2069, 24}, {false, 1046, 8},  {false, 16006, 43}, {false, 18033, 40},
        {false, 18034, 34}, {false, 21017, 28}, {true, 8064, 56},  {true, 8065, 24},   {true, 8066, 64},
        {true, 8067, 56},  {true, 8068, 44},  {true, 8069, 72},  {true, 8070, 12},   {true, 8071, 48},
        {true, 8072, 8},   {true, 8074, 26},  {true, 8075, 16},  {true, 8076, 8},    {true, 10088, 64},
        {true, 10089, 16}, {true, 10090, 76}, {true, 12022, 16}, {true, 13008, 16},  {true, 15013, 32},
        {true, 22067, 72}, {true, 5006, 4},   {true, 6041, 12},  {true, 18008, 36},
    };
    for (const auto& k : keys) {
        const auto* def = (k.userDict ? user : common).FindKey(k.key);
        ASSERT_NE(def, nullptr) << k.key;
        EXPECT_EQ(def->valueSize, k.valueSize) << k.key;
    }
    EXPECT_EQ(localdb::CommonLockOrder().size(), 22u);
    EXPECT_EQ(localdb::UserLockOrder().size(), 27u);
}

}  // namespace
