// Index broadcasts, the main index's second record, index values for the
// graphs and the index map renames.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "localdb/tests/LdbTestDb.h"
#include "platform/dbengine/DbEngine.h"

namespace {

class IndicesTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
    }
    // An index broadcast: header (time at 4), count at 40, 72-byte entries.
    static std::vector<uint8_t> Bcast(int32_t time, const std::vector<std::pair<std::string, int32_t>>& entries) {
        std::vector<uint8_t> m(42 + 72 * entries.size(), 0);
        memcpy(m.data() + 4, &time, 4);
        int16_t n = int16_t(entries.size());
        memcpy(m.data() + 40, &n, 2);
        for (size_t i = 0; i < entries.size(); ++i) {
            uint8_t* e = m.data() + 42 + 72 * i;
            memset(e, ' ', 21);
            memcpy(e, entries[i].first.data(), entries[i].first.size());
            memcpy(e + 22, &entries[i].second, 4);
        }
        return m;
    }
    std::vector<ldb_index_info> Named(const char* name) {
        std::vector<ldb_index_info> out;
        for (auto& r : All<ldb_index_info>(-1, REC_COM_INDEX))
            if (strncmp(r.index_name, name, 22) == 0) out.push_back(r);
        return out;
    }
};

TEST_F(IndicesTest, TheMainIndexGainsItsSecondRecordOnce) {
    ldb_index_info master{};
    master.index_token = 26000;
    ldbtest::SetText(master.index_name, "Mirab Composite");
    ASSERT_EQ(db_.InitialiseIndexDB(&master), 0);
    EXPECT_EQ(db_.IsIndexInfoConsistent(), 1);
    auto b = Bcast(50, {{"Mirab Composite", 111}, {"Other Index", 7}});
    ASSERT_EQ(db_.UpdtIndexOnBcast(b.data(), b.size()), 0);
    auto main = Named("Mirab Composite");
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].index_value, 111);
    EXPECT_EQ(main[1].index_value, 111);
    EXPECT_EQ(main[0].update_time + main[1].update_time, 100);
    EXPECT_EQ(Named("Other Index").size(), 1u);
    EXPECT_EQ(Named("Other Index")[0].index_token, -1);
    b = Bcast(60, {{"Mirab Composite", 222}});
    ASSERT_EQ(db_.UpdtIndexOnBcast(b.data(), b.size()), 0);
    main = Named("Mirab Composite");
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].index_value + main[1].index_value, 444);
    EXPECT_EQ(db_.IsIndexInfoConsistent(), 0);
    ldb_index_info out{};
    EXPECT_EQ(db_.GetIndexInfo(26000, &out), 0);
    EXPECT_EQ(out.index_value, 222);
}

TEST_F(IndicesTest, BroadcastCountsAreCheckedAgainstTheLength) {
    auto b = Bcast(50, {{"A", 1}, {"B", 2}});
    int16_t lie = 500;
    memcpy(b.data() + 40, &lie, 2);
    ASSERT_EQ(db_.UpdtIndexOnBcast(b.data(), b.size()), 0);
    EXPECT_EQ(Count(-1, REC_COM_INDEX, sizeof(ldb_index_info)), 2u);
    EXPECT_EQ(db_.UpdtIndexOnBcast(b.data(), 30), -2);
}

// A broadcast too large for the store rolls its whole transaction back: that
// is answered as a failure, never as stored.
TEST_F(IndicesTest, ABroadcastThatCannotBeStoredIsAFailure) {
    struct MapSize {
        ~MapSize() { platform::dbengine::SetMapSizeBytes(size_t(4) << 30); }
    } restore;
    platform::dbengine::SetMapSizeBytes(256 * 1024);
    db_.CloseDatabase(-1, nullptr);
    OpenCommon();
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int i = 0; i < 5000; ++i) entries.push_back({"Index " + std::to_string(i), i});
    auto b = Bcast(50, entries);
    EXPECT_NE(db_.UpdtIndexOnBcast(b.data(), b.size()), 0);
    EXPECT_EQ(Count(-1, REC_COM_INDEX, sizeof(ldb_index_info)), 0u);
}

TEST_F(IndicesTest, ValuesGraphPointsAndMapRenames) {
    EXPECT_EQ(db_.AddIndexValuesToLDB("IDX   ", 123456789, 1000), 0);
    std::vector<GRAPHPOINT> points;
    int32_t n = -1;
    EXPECT_EQ(db_.GetIndexGraphPoints("IDX", points, &n), 0);
    ASSERT_EQ(n, 1);
    EXPECT_FLOAT_EQ(points[0].value, 1234567.89f);
    EXPECT_EQ(points[0].time, 1000 + 315513000);

    ldb_index_info master{};
    master.index_token = 5;
    ldbtest::SetText(master.index_name, "SHORT");
    ASSERT_EQ(db_.InitialiseIndexDB(&master), 0);
    ldb_bcmp_info nomatch{};
    ldbtest::SetText(nomatch.bcast_name, "NOTHING");
    ldbtest::SetText(nomatch.changed_name, "NONE");
    ASSERT_EQ(db_.UpdateBcastMapTable(&nomatch), 0);
    EXPECT_EQ(db_.ApplyBcastMapToIndexInfo(), -2);
    ldb_bcmp_info m{};
    memcpy(m.bcast_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);  // 26 characters and a zero
    ldbtest::SetText(m.changed_name, "SHORT");
    ASSERT_EQ(db_.UpdateBcastMapTable(&m), 0);
    EXPECT_EQ(db_.ApplyBcastMapToIndexInfo(), 0);
    ldb_index_info r{};
    ASSERT_EQ(db_.GetIndexInfo(5, &r), 0);
    EXPECT_EQ(std::string(r.index_name, 22), "ABCDEFGHIJKLMNOPQRSTUV");
    ldb_bcmp_info back{};
    EXPECT_EQ(db_.ReadBcastMapInfo("SHORT", &back), 0);
    EXPECT_EQ(db_.ReadBcastMapInfo("ZZZ", &back), 1);
}

// Values are kept per index and time: the graph walks one name in time order,
// a repeated time is kept once, and hundredths come back as points.
TEST_F(IndicesTest, IndexValuesAreKeptPerTimeInTimeOrder) {
    EXPECT_EQ(db_.AddIndexValuesToLDB("Mirab Composite", 512400, 3000), 0);
    EXPECT_EQ(db_.AddIndexValuesToLDB("Mirab Composite", 512345, 1000), 0);
    EXPECT_EQ(db_.AddIndexValuesToLDB("Other", 7, 2000), 0);
    EXPECT_EQ(db_.AddIndexValuesToLDB("Mirab Composite", 999999, 1000), 0);  // same time: kept once
    std::vector<GRAPHPOINT> points;
    int32_t n = -1;
    ASSERT_EQ(db_.GetIndexGraphPoints("Mirab Composite", points, &n), 0);
    ASSERT_EQ(n, 2);
    EXPECT_FLOAT_EQ(points[0].value, 5123.45f);
    EXPECT_EQ(points[0].time, 1000 + 315513000);
    EXPECT_FLOAT_EQ(points[1].value, 5124.00f);
    EXPECT_EQ(points[1].time, 3000 + 315513000);
    EXPECT_EQ(Count(-1, REC_COM_INDEXVALUE, sizeof(ldb_indexvalue_info)), 3u);
}

// A common database whose dictionary keys the values by name alone, with the
// value that build kept: it opens with the name-and-time key, and the index
// then gains its later values.
TEST_F(IndicesTest, ACommonDatabaseWithTheNameOnlyKeyOpensWithTheTimeKey) {
    db_.CloseDatabase(-1, nullptr);
    const std::string dbd = (std::filesystem::path(root_) / "ComVranCDDB" / "ComVranCDDB.dbd").string();
    auto read = [&dbd] {
        std::ifstream in(dbd);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    const std::string current = read();
    const std::string newKey = "key 14003 10014 35 dup index_name time";
    const size_t at = current.find(newKey);
    ASSERT_NE(at, std::string::npos) << current;
    std::string old = current;
    old.replace(at, newKey.size(), "key 14003 10014 35 dup index_name");
    { std::ofstream(dbd, std::ios::trunc) << old; }
    {
        DB_TASK* task = nullptr;
        ASSERT_EQ(d_opentask(&task), S_OKAY);
        ASSERT_EQ(d_open("ComVranCDDB", "s", task), S_OKAY);
        ASSERT_EQ(d_trbegin("old build", task), S_OKAY);
        ldb_indexvalue_info v{};
        ldbtest::SetText(v.index_name, "Mirab Composite");
        v.value = 512345;
        v.time = 1000;
        ASSERT_EQ(d_fillnew(REC_COM_INDEXVALUE, &v, task, 0), S_OKAY);
        ASSERT_EQ(d_trend(task), S_OKAY);
        d_closetask(task);
    }
    OpenCommon();
    EXPECT_EQ(read(), current);
    EXPECT_EQ(db_.AddIndexValuesToLDB("Mirab Composite", 512400, 2000), 0);
    EXPECT_EQ(db_.AddIndexValuesToLDB("Mirab Composite", 1, 1000), 0);  // kept already
    std::vector<GRAPHPOINT> points;
    int32_t n = 0;
    ASSERT_EQ(db_.GetIndexGraphPoints("Mirab Composite", points, &n), 0);
    ASSERT_EQ(n, 2);
    EXPECT_FLOAT_EQ(points[0].value, 5123.45f);
    EXPECT_FLOAT_EQ(points[1].value, 5124.00f);
}

}  // namespace
