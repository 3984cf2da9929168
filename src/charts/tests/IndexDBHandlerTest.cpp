// The index store view on a test database: messages posted to it as the
// connection windows post them (pooled, header in PC order, body big-endian):
// the main index's values, the index broadcast with its resynchronisation
// minute, the broadcast map, host errors, and counts that lie.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "charts/CIndexDBHandler.h"
#include "common/HostMessage.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"
#include "test-support/Pump.h"

namespace {

constexpr int kCD = 1;

// A host message: header fields in PC order, the body written big-endian.
struct Packet {
    Packet(int16_t code, size_t length) : bytes(length, 0) {
        std::memcpy(bytes.data() + 10, &code, 2);
        // A message shorter than the header carries no length field.
        const int16_t len = static_cast<int16_t>(length);
        if (length >= 40) std::memcpy(bytes.data() + 38, &len, 2);
    }
    Packet& Time(int32_t t) {
        std::memcpy(bytes.data() + 4, &t, 4);
        return *this;
    }
    Packet& Error(int16_t e) {
        std::memcpy(bytes.data() + 12, &e, 2);
        return *this;
    }
    Packet& Be16(size_t at, int16_t v) {
        bytes[at] = static_cast<uint8_t>(uint16_t(v) >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v);
        return *this;
    }
    Packet& Be32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(uint32_t(v) >> (24 - 8 * i));
        return *this;
    }
    Packet& BeDouble(size_t at, double d) {
        uint8_t host[8];
        std::memcpy(host, &d, 8);
        for (int i = 0; i < 8; ++i) bytes[at + i] = host[7 - i];
        return *this;
    }
    Packet& Text(size_t at, size_t width, const std::string& text) {
        std::memset(bytes.data() + at, ' ', width);
        std::memcpy(bytes.data() + at, text.data(), std::min(width, text.size()));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// 1201: count at 40, then (time, value) pairs.
Packet MainValues(const std::vector<std::pair<int32_t, int32_t>>& entries) {
    Packet p(1201, 42 + 8 * entries.size());
    p.Be16(40, static_cast<int16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) p.Be32(42 + 8 * i, entries[i].first).Be32(46 + 8 * i, entries[i].second);
    return p;
}

// 7213 in the index layout: one record per name, its value v and v+1.. for
// the other nine numbers.
Packet IndexBcast(int32_t time, const std::vector<std::pair<std::string, int32_t>>& entries) {
    Packet p(7213, 42 + 72 * entries.size());
    p.Time(time).Be16(40, static_cast<int16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t r = 42 + 72 * i;
        p.Text(r, 21, entries[i].first);
        for (int f = 0; f < 10; ++f) p.Be32(r + 22 + 4 * f, entries[i].second + f);
        p.BeDouble(r + 62, 1.5e12);
        p.bytes[r + 70] = '+';
    }
    return p;
}

// 7326: 42-byte entries of name, short name, character and number.
struct MapEntry {
    std::string name, shortName;
    char character;
    int32_t number;
};
Packet BcastMap(const std::vector<MapEntry>& entries) {
    Packet p(7326, 42 + 42 * entries.size());
    p.Be16(40, static_cast<int16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t e = 42 + 42 * i;
        p.Text(e, 26, entries[i].name).Text(e + 26, 10, entries[i].shortName);
        p.bytes[e + 36] = static_cast<uint8_t>(entries[i].character);
        p.Be32(e + 38, entries[i].number);
    }
    return p;
}

class IndexStoreTest : public familytest::FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        session.m_IndexInfoInconsistent.store(0);
        store.SetDatabase(&db_);
        ASSERT_TRUE(store.CreateEx(0, AfxRegisterWndClass(0), "index store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        store.DestroyWindow();
        FamilyTest::TearDown();
    }
    // Posts a message as the connection windows do and handles it: the
    // view's answer.
    LRESULT Deliver(const Packet& p, size_t length = 0) {
        const size_t n = length ? length : p.bytes.size();
        EXPECT_TRUE(session.GetUtility().PostPooledMessage(store.GetSafeHwnd(), WM_HOST_DATA, kCD, p.bytes.data(), n));
        MSG msg{};
        if (!::PeekMessage(&msg, store.GetSafeHwnd(), WM_HOST_DATA, WM_HOST_DATA, PM_REMOVE)) return -1;
        return ::DispatchMessage(&msg);
    }
    std::vector<GRAPHPOINT> Points(const char* name) {
        std::vector<GRAPHPOINT> points;
        int32_t n = 0;
        db_.GetIndexGraphPoints(name, points, &n);
        return points;
    }
    std::vector<ldb_index_info> IndexRecords() { return All<ldb_index_info>(-1, REC_COM_INDEX); }
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

    CAppSession session;
    CIndexDBHandler store;
};

TEST_F(IndexStoreTest, MainIndexValuesAreKeptUnderTheMainIndexInMessageOrder) {
    EXPECT_EQ(Deliver(MainValues({{3000, 512345}, {1000, 512000}, {2000, 511990}})), 1);
    const auto points = Points("Mirab Composite");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0].value, 5120.00f);
    EXPECT_FLOAT_EQ(points[1].value, 5119.90f);
    EXPECT_FLOAT_EQ(points[2].value, 5123.45f);
    EXPECT_EQ(points[0].time, 1000 + 315513000);
    EXPECT_TRUE(IndexRecords().empty());  // values only
}

// Counts from the wire are held to the entries that arrived whole.
TEST_F(IndexStoreTest, CountsAreBoundedByTheBytesReceived) {
    struct Case {
        const char* what;
        int16_t count;
        size_t cut;  // bytes taken off the end
        size_t stored;
    };
    const Case cases[] = {
        {"count as sent", 3, 0, 3},
        {"count above the entries", 200, 0, 3},
        {"last entry cut", 3, 3, 2},
        {"negative count", -5, 0, 0},
        {"zero count", 0, 0, 0},
    };
    int32_t base = 0;
    for (const Case& c : cases) {
        base += 100;
        Packet p = MainValues({{base + 1, 1}, {base + 2, 2}, {base + 3, 3}});
        p.Be16(40, c.count);
        EXPECT_EQ(Deliver(p, p.bytes.size() - c.cut), 1) << c.what;
        size_t kept = 0;
        for (const auto& pt : Points("Mirab Composite")) kept += pt.time - 315513000 > base && pt.time - 315513000 <= base + 3;
        EXPECT_EQ(kept, c.stored) << c.what;
    }
    // A map message whose count lies is read as far as its entries go.
    Packet map = BcastMap({{"First", "F1", 'Y', 1}, {"Second", "S2", 'N', 2}});
    map.Be16(40, 90);
    EXPECT_EQ(Deliver(map, map.bytes.size() - 1), 1);
    ldb_bcmp_info r{};
    EXPECT_EQ(db_.ReadBcastMapRecord("First", &r), 0);
    EXPECT_NE(db_.ReadBcastMapRecord("Second", &r), 0);
}

// Twenty records do not fit a pooled block (1024 bytes): the routine is
// given them whole, as a larger buffer would hold them; through the pool, a
// count of 20 over the 13 records that fit stores those 13.
TEST_F(IndexStoreTest, IndexBroadcastStoresItsFirstFifteenRecords) {
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({"Index " + std::to_string(i), 1000 * (i + 1)});
    Packet big = IndexBcast(777, entries);
    HostMessage m{big.bytes.data(), big.bytes.size()};
    EXPECT_EQ(store.StoreIndexBroadcast(m), 1);
    const auto records = IndexRecords();
    ASSERT_EQ(records.size(), 15u);
    EXPECT_EQ(Points("Index 14").size(), 1u);
    EXPECT_TRUE(Points("Index 15").empty());
    ldb_index_info first{};
    for (const auto& r : records)
        if (std::string(r.index_name) == "Index 0") first = r;
    EXPECT_EQ(first.index_value, 1000);
    EXPECT_EQ(first.high, 1001);
    EXPECT_EQ(first.falls, 1009);
    EXPECT_DOUBLE_EQ(first.market_capitalisation, 1.5e12);
    EXPECT_EQ(first.net_change_indicator, '+');
    EXPECT_EQ(first.update_time, 777);
    EXPECT_EQ(first.index_token, -1);

    entries.resize(13);
    for (auto& e : entries) e.first += " pooled";
    Packet pooled = IndexBcast(778, entries);
    pooled.Be16(40, 20);
    EXPECT_EQ(Deliver(pooled), 1);
    EXPECT_EQ(IndexRecords().size(), 15u + 13u);
    EXPECT_EQ(Points("Index 12 pooled").size(), 1u);
}

// Both records of the main index take the broadcast; a name that fills its
// field without a terminator is read within the field.
TEST_F(IndexStoreTest, BothMainIndexRecordsAreUpdatedAndFullNamesStayInTheirField) {
    ldb_index_info master{};
    master.index_token = 26000;
    std::strcpy(master.index_name, "Mirab Composite");
    ASSERT_EQ(db_.InitialiseIndexDB(&master), 0);
    Packet p = IndexBcast(50, {{"Mirab Composite", 500000}, {"ABCDEFGHIJKLMNOPQRSTU", 7}});
    p.bytes[42 + 72 + 21] = 'Z';  // no terminator after the 21 characters
    EXPECT_EQ(Deliver(p), 1);
    int main = 0;
    for (const auto& r : IndexRecords())
        if (std::string(r.index_name) == "Mirab Composite") {
            ++main;
            EXPECT_EQ(r.index_value, 500000);
        }
    EXPECT_EQ(main, 2);
    EXPECT_EQ(Points("ABCDEFGHIJKLMNOPQRSTU").size(), 1u);
}

TEST_F(IndexStoreTest, WhileInconsistentOneMinuteTimerRunsAndIndexRecordsStayAsTheyAre) {
    platform::TestClock clock(5000);
    platform::SetClock(&clock);
    struct Restore {
        ~Restore() { platform::SetClock(nullptr); }
    } restore;
    ldb_index_info master{};
    master.index_token = 26000;
    std::strcpy(master.index_name, "Mirab Composite");
    ASSERT_EQ(db_.InitialiseIndexDB(&master), 0);
    session.m_IndexInfoInconsistent.store(1);

    EXPECT_EQ(Deliver(IndexBcast(10, {{"Mirab Composite", 400000}})), 1);
    EXPECT_TRUE(store.IsResyncTimerRunning());
    clock.Advance(30000);
    EXPECT_EQ(Deliver(IndexBcast(20, {{"Mirab Composite", 410000}})), 1);  // inside the minute: no second timer
    EXPECT_EQ(Points("Mirab Composite").size(), 2u);
    ASSERT_EQ(IndexRecords().size(), 1u);
    EXPECT_EQ(IndexRecords()[0].index_value, 0);
    testsupport::PumpPending();
    EXPECT_EQ(session.m_IndexInfoInconsistent.load(), 1);

    clock.Advance(30001);  // a minute after the first broadcast
    testsupport::PumpPending();
    EXPECT_FALSE(store.IsResyncTimerRunning());
    EXPECT_EQ(session.m_IndexInfoInconsistent.load(), 0);
    EXPECT_EQ(IndexRecords()[0].index_value, 0);  // the timer writes nothing

    EXPECT_EQ(Deliver(IndexBcast(30, {{"Mirab Composite", 420000}})), 1);
    EXPECT_FALSE(store.IsResyncTimerRunning());
    for (const auto& r : IndexRecords()) EXPECT_EQ(r.index_value, 420000);
}

TEST_F(IndexStoreTest, IndexBroadcastWithoutRecordsShowsItsBoxAndStoresNothing) {
    for (int16_t count : {int16_t(0), int16_t(-3)}) {
        Packet p = IndexBcast(10, {{"Some Index", 5}});
        p.Be16(40, count);
        EXPECT_EQ(Deliver(p), 0) << count;
    }
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error in Index Broadcast", "Error in Index Broadcast"}));
    EXPECT_TRUE(IndexRecords().empty());
    EXPECT_TRUE(Points("Some Index").empty());
}

TEST_F(IndexStoreTest, BroadcastMapEntryReplacesAStoredOne) {
    EXPECT_EQ(Deliver(BcastMap({{"Currency Index", "CURIDX", 'A', 11}})), 1);
    EXPECT_EQ(Deliver(BcastMap({{"Currency Index", "NEWIDX", 'B', -7}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789", 'C', 3}})),
              1);
    ldb_bcmp_info r{};
    ASSERT_EQ(db_.ReadBcastMapRecord("Currency Index", &r), 0);
    EXPECT_STREQ(r.changed_name, "NEWIDX");
    EXPECT_EQ(r.delete_flag, 'B');
    EXPECT_EQ(r.market_capitalisation, -7);
    ASSERT_EQ(db_.ReadBcastMapRecord("ABCDEFGHIJKLMNOPQRSTUVWXYZ", &r), 0);
    EXPECT_STREQ(r.changed_name, "0123456789");
    EXPECT_EQ(All<ldb_bcmp_info>(-1, REC_COM_BCMP).size(), 2u);
}

TEST_F(IndexStoreTest, HostErrorShowsItsTextCutAfterTheLastFullStopAndStoresNothing) {
    Packet p = MainValues({{1000, 5}});
    p.Error(16000);
    const char text[] = "Index values. Not available now. Try later";
    p.bytes.resize(54 + 128, 0);
    std::memcpy(p.bytes.data() + 54, text, sizeof text - 1);
    EXPECT_EQ(Deliver(p), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Index values. Not available now."}));
    EXPECT_TRUE(Points("Mirab Composite").empty());
}

// 7325, other codes and garbage are released unread; after a thousand mixed
// messages every pooled block is back.
TEST_F(IndexStoreTest, EveryMessageIsReleasedAndOthersHaveNoEffect) {
    CKXMemoryMgr* mm = GetMemoryManager();
    auto inUse = [mm] {
        int n = 0;
        for (int32_t id : {mm->GetSmallPoolId(), mm->GetMediumPoolId(), mm->GetLargePoolId()}) {
            CMsgPoolMgr* pool = mm->FindPool(id);
            if (pool) n += pool->GetAllocatedCount() - pool->GetFreeCount();
        }
        return n;
    };
    const int before = inUse();
    Packet asset(7325, 120);
    asset.Be16(40, 3);
    EXPECT_EQ(Deliver(asset), 1);
    EXPECT_TRUE(IndexRecords().empty());
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const int16_t codes[] = {1201, 7213, 7326, 7325, 1, 7213};
    for (int i = 0; i < 1000; ++i) {
        const size_t length = 30 + next() % 990;
        Packet p(codes[i % 6], length);
        for (size_t b = 14; b < length; ++b)
            if (b != 38 && b != 39) p.bytes[b] = static_cast<uint8_t>(next() >> 16);
        if (i % 7 == 0) p.Error(static_cast<int16_t>(next() % 3));
        Deliver(p);
    }
    testsupport::PumpPending();
    EXPECT_EQ(inUse(), before);
}

}  // namespace
