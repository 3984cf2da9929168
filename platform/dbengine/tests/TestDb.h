// A small dictionary and a temporary document root for the engine tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/Dictionary.h"
#include "platform/dbengine/EngineSettings.h"
#include "test-support/TempFolder.h"

namespace dbtest {

using namespace platform::dbengine;

constexpr int32_t kItem = 10000;   // in "item.dat"
constexpr int32_t kPair = 10001;   // in "pair.dat"
constexpr int32_t kNote = 10002;   // in "item.dat" beside the items, no keys
constexpr int32_t kToken = 1;      // item: token, unique
constexpr int32_t kNameSide = 2;   // item: name, side, price (duplicates)
constexpr int32_t kPrice = 3;      // item: price (duplicates)
constexpr int32_t kFlagBlk = 4;    // item: flag, blk (duplicates)
constexpr int32_t kPairA = 5;      // pair: a, unique
constexpr int16_t kItemFile = 0, kPairFile = 1, kTokenFile = 2, kNameFile = 3, kPriceFile = 4, kFlagFile = 5,
                  kPairKeyFile = 6;

struct Item {
    int32_t token;
    int16_t side;
    uint8_t flag;
    char name[9];
    double price;
    int32_t qty;
    uint8_t blk[4];
};
static_assert(sizeof(Item) == 32);

struct NameSideKey {  // the value of key 2, laid out as callers pass it
    char name[9];
    int16_t side;
    double price;
};
static_assert(sizeof(NameSideKey) == 24);

struct Pair {
    int32_t a;
    int32_t b;
};
static_assert(sizeof(Pair) == 8);

inline Dictionary TestDictionary() {
    Dictionary d;
    d.AddDataFile(kItemFile, "item.dat", Durability::Synced)
        .AddDataFile(kPairFile, "pair.dat", Durability::MetaNoSync)
        .AddKeyFile(kTokenFile, "item.ka")
        .AddKeyFile(kNameFile, "item.kb")
        .AddKeyFile(kPriceFile, "item.kc")
        .AddKeyFile(kFlagFile, "item.kd")
        .AddKeyFile(kPairKeyFile, "pair.ka")
        .AddRecord(kItem, sizeof(Item), kItemFile)
        .AddField(kItem, "token", 0, FieldType::Int32, 4)
        .AddField(kItem, "side", 4, FieldType::Int16, 2)
        .AddField(kItem, "flag", 6, FieldType::UInt8, 1)
        .AddField(kItem, "name", 7, FieldType::Text, 9)
        .AddField(kItem, "price", 16, FieldType::Double, 8)
        .AddField(kItem, "qty", 24, FieldType::Int32, 4)
        .AddField(kItem, "blk", 28, FieldType::Bytes, 4)
        .AddRecord(kPair, sizeof(Pair), kPairFile)
        .AddField(kPair, "a", 0, FieldType::Int32, 4)
        .AddField(kPair, "b", 4, FieldType::Int32, 4)
        .AddRecord(kNote, 4, kItemFile)
        .AddField(kNote, "n", 0, FieldType::Int32, 4)
        .AddKey(kToken, kItem, kTokenFile, true, {"token"})
        .AddKey(kNameSide, kItem, kNameFile, false, {"name", "side", "price"})
        .AddKey(kPrice, kItem, kPriceFile, false, {"price"})
        .AddKey(kFlagBlk, kItem, kFlagFile, false, {"flag", "blk"})
        .AddKey(kPairA, kPair, kPairKeyFile, true, {"a"});
    std::string err;
    EXPECT_TRUE(d.Validate(err)) << err;
    return d;
}

inline Item MakeItem(int32_t token, const char* name = "n", int16_t side = 1, double price = 0, int32_t qty = 0) {
    Item it{};
    it.token = token;
    it.side = side;
    std::memcpy(it.name, name, std::min(std::strlen(name), sizeof it.name - 1));
    it.price = price;
    it.qty = qty;
    return it;
}

// Counts real errors reported through the callback.
inline int& ErrorCount() {
    static int n = 0;
    return n;
}
inline void CountError(int, const char*) { ++ErrorCount(); }

// A fresh document root with the database "TestDb" (dictionary only).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testsupport::MakeTempFolder("dbengine");
        ASSERT_FALSE(root_.empty());
        MakeDatabase("TestDb");
        TFS_PARAMS params{};
        params.port = 21553;
        ASSERT_EQ(d_tfsinitEx(root_.c_str(), &params, &tfs_, 0), S_OKAY);
        SetLockWaitMs(10000);
        ErrorCount() = 0;
    }
    void TearDown() override {
        for (DB_TASK* t : tasks_) d_closetask(t);
        if (tfs_) d_tfsterm(tfs_);
        SetLockWaitMs(10000);
        SetMapSizeBytes(size_t(4) << 30);
        testsupport::RemoveFolder(root_);
    }
    void MakeDatabase(const std::string& name) {
        std::filesystem::create_directories(root_ + "/" + name);
        std::string err;
        ASSERT_TRUE(TestDictionary().WriteFile(root_ + "/" + name + "/" + name + ".dbd", err)) << err;
    }
    std::string DbPath(const std::string& file, const std::string& db = "TestDb") const {
        return root_ + "/" + db + "/" + file;
    }
    // A task with "TestDb" (or another database) open as number 0.
    DB_TASK* Open(const char* name = "TestDb") {
        DB_TASK* t = nullptr;
        EXPECT_EQ(d_opentask(&t), S_OKAY);
        d_set_dberr(CountError, t);
        EXPECT_EQ(d_open(name, "s", t), S_OKAY);
        tasks_.push_back(t);
        return t;
    }
    void Close(DB_TASK* t) {
        d_closetask(t);
        tasks_.erase(std::find(tasks_.begin(), tasks_.end(), t));
    }
    static int Add(DB_TASK* t, const Item& it) { return d_fillnew(kItem, &it, t, 0); }
    static Item Current(DB_TASK* t) {
        Item it{};
        EXPECT_EQ(d_recread(&it, t, 0), S_OKAY);
        return it;
    }
    // Tokens met walking a key forwards from its first entry.
    static std::vector<int32_t> WalkTokens(DB_TASK* t, int32_t key) {
        std::vector<int32_t> out;
        for (int s = d_keyfrst(key, t, 0); s == S_OKAY; s = d_keynext(key, t, 0)) out.push_back(Current(t).token);
        return out;
    }
    static std::vector<int32_t> StorageTokens(DB_TASK* t) {
        std::vector<int32_t> out;
        for (int s = d_recfrst(kItem, t, 0); s == S_OKAY; s = d_recnext(t, 0)) out.push_back(Current(t).token);
        return out;
    }

    std::string root_;
    TFS_HANDLE tfs_ = nullptr;
    std::vector<DB_TASK*> tasks_;
};

}  // namespace dbtest
