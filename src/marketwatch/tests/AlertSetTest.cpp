// The alert set: conditions at, above and below their triggers, the test of
// both 7208 layouts with the alert texts, and the alert file with its limits.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CAlertSet.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "platform/sys/FileHook.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace mwtest {
namespace {

// Unset fields, one_time among them, stay zero, so an alert built here keeps firing until
// something clears enabled. The trigger is a price in host units for conditions 0 to 3 and a plain
// quantity for 4 and 5.
ALERT Alert(int32_t token, int16_t condition, int32_t trigger, double percentage = 0, int16_t marketType = 1) {
    ALERT a{};
    a.market_type = marketType;
    a.token = token;
    a.enabled = 1;
    a.condition = condition;
    a.percentage = percentage;
    a.trigger_value = trigger;
    return a;
}

TEST(AlertConditionTest, EachConditionAtAboveAndBelowItsTrigger) {
    // Conditions 0 and 1 want a price at or above the trigger, 2 and 3 at or below it, 4 and 5 a
    // quantity at or above it. The odd ones compare with a percentage of the trigger: 50 percent
    // of 20000 is 10000, so under condition 1 a price of 10000 holds and 9999 does not. Conditions
    // 6 and -1 get a trigger of 0, which a price of 100 would pass if they fell through to an "at
    // or above" test.
    struct Case {
        int16_t condition;
        double percentage;
        int32_t trigger, price, quantity;
        bool holds;
    } cases[] = {
        {0, 0, 20000, 20000, 0, true},  {0, 0, 20000, 20001, 0, true},  {0, 0, 20000, 19999, 0, false},
        {1, 50, 20000, 10000, 0, true}, {1, 50, 20000, 10001, 0, true}, {1, 50, 20000, 9999, 0, false},
        {2, 0, 20000, 20000, 0, true},  {2, 0, 20000, 19999, 0, true},  {2, 0, 20000, 20001, 0, false},
        {3, 50, 20000, 10000, 0, true}, {3, 50, 20000, 9999, 0, true},  {3, 50, 20000, 10001, 0, false},
        {4, 0, 500, 0, 500, true},      {4, 0, 500, 0, 501, true},      {4, 0, 500, 0, 499, false},
        {5, 50, 500, 0, 250, true},     {5, 50, 500, 0, 251, true},     {5, 50, 500, 0, 249, false},
        {6, 0, 0, 100, 100, false},     {-1, 0, 0, 100, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAlertSet::Holds(Alert(5, c.condition, c.trigger, c.percentage), c.price, c.quantity), c.holds)
            << "condition " << c.condition << " price " << c.price << " quantity " << c.quantity;
}

TEST(AlertConditionTest, TypedTriggersRoundToTheNearestUnit) {
    // Token 2001 scales by 10,000,000 and token 5 by 100. Neither 1.15 nor 84.1 has an exact
    // binary form, so cutting off the fraction instead of rounding could end one unit low.
    EXPECT_EQ(CAlertSet::TriggerToHostUnits(1.15, 2001), 11500000);
    EXPECT_EQ(CAlertSet::TriggerToHostUnits(84.1, 2001), 841000000);
    EXPECT_EQ(CAlertSet::TriggerToHostUnits(10.25, 5), 1025);
    // 1e12 times 10,000,000 is far beyond 32 bits; the result stops at the largest value instead
    // of wrapping.
    EXPECT_EQ(CAlertSet::TriggerToHostUnits(1e12, 2001), INT32_MAX);
}

// A 7208 of securities: 192-byte records.
Packet Make7208CM(const std::vector<Mbp>& records, int16_t count = -1) {
    Packet p(7208, 42 + records.size() * 192);
    // A negative count means the true number of records; zero or more goes into the header as
    // given, so a test can make it disagree with the body.
    p.Be16(40, count < 0 ? static_cast<int16_t>(records.size()) : count);
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t r = 42 + i * 192;
        // The token takes 16 bits here, so tokens for this layout must stay below 32768. Record 1,
        // for example, starts at 42 + 192 = 234.
        p.Be16(r, static_cast<int16_t>(records[i].token)).Be16(r + 2, records[i].book);
        p.Be32(r + 6, records[i].volume).Be32(r + 10, records[i].last);
    }
    return p;
}

class AlertSetTest : public familytest::FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // Paths on D: now land in the temporary folder, which lets the tests give the set
        // drive-letter names and look at the same files through drive.path.
        platform::SetDriveMap({{'D', drive.path}});
        AddContract(2001, "FUTCUR", "USDINR", "XX", -1);
        // The strike is in host units: 845000000 over 10,000,000 is 84.5, the figure expected in
        // the alert sentence.
        AddContract(2002, "OPTCUR", "EURINR", "CE", 845000000);
        ldb_security_info s{};
        s.token = 7;
        dbtest::Put(s.instrument_name, "EQ");
        dbtest::Put(s.symbol, "ACME");
        dbtest::Put(s.series, "EQ");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
    }
    void TearDown() override {
        platform::ResetDriveMap();
        FamilyTest::TearDown();
    }
    void AddContract(int32_t token, const char* instrument, const char* symbol, const char* type, int32_t strike) {
        ldb_security_info c{};
        c.token = token;
        dbtest::Put(c.instrument_name, instrument);
        dbtest::Put(c.symbol, symbol);
        dbtest::Put(c.option_type, type);
        c.strike_price = strike;
        c.expiry_date = expiry;
        // A failed assert leaves only this helper, but gtest then skips the test body because
        // SetUp recorded a fatal failure.
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    std::string ExpiryText() {
        // Uses the session's own conversion, so the expected sentences hold whatever form the date
        // text takes.
        char t[16] = {};
        session.GetUtility().ExchTimeToDateText(expiry, t);
        return t;
    }
    // Tests a packet; fired alerts land in `fired`, status texts in `status`;
    // with oneTime the raise disables the alert as the dialog does.
    void Check(Packet p, int segment) {
        set.Check(p.bytes.data(), p.bytes.size(), segment, &db_, &session.GetUtility(),
                  [&](const std::string& s) { status.push_back(s); },
                  [&](int i, const std::string& text) {
                      fired.emplace_back(i, text);
                      // Runs while the set is still going through the packet, so the cleared flag
                      // must already count for the packet's next record.
                      if (set.Alerts()[i].one_time) set.Alerts()[i].enabled = 0;
                  });
    }
    void WriteFile(const std::string& name, const std::vector<ALERT>& alerts, size_t extra = 0) {
        std::ofstream out(drive.path + "/" + name, std::ios::binary);
        // Writes the structs as they lie in memory, with no header; extra bytes after them stand
        // for a torn last record.
        out.write(reinterpret_cast<const char*>(alerts.data()), static_cast<std::streamsize>(alerts.size() * sizeof(ALERT)));
        out << std::string(extra, 'x');
    }

    testsupport::TempFolder drive{"alerts"};
    CAppSession session;
    CAlertSet set;
    int32_t expiry = 1400000000;
    // Both lists grow over successive Check calls, so a test either clears them or expects running
    // totals.
    std::vector<std::pair<int, std::string>> fired;
    std::vector<std::string> status;
};

TEST_F(AlertSetTest, DerivativesLayoutFiresWithTheContractAndItsSentence) {
    // The second alert fires at or below 50 percent of 20000000, that is 10000000, and the price
    // 9000000 passes. The third would hold on price alone, since 841000000 equals its trigger.
    set.Alerts() = {Alert(2001, 0, 841000000), Alert(2002, 3, 20000000, 50), Alert(2001, 2, 841000000, 0, 2)};
    // The last record would put 2002 under its trigger a second time, but it belongs to book 2 and
    // must not fire an alert of market type 1.
    Check(Make7208FO({{2001, 1, 10, 841000000}, {2002, 1, 10, 9000000}, {2002, 2, 10, 1}}), 1);
    // The format comes from the token's own price decimals, so the expected figures follow that
    // setting instead of fixing a number of places.
    const std::string f = BuildFloatFormat(-1, session.GetUtility().GetPriceDecimalsByToken(2001), 1);
    char a[64], b[64], k[64];
    std::snprintf(a, sizeof a, f.c_str(), 84.1);
    std::snprintf(b, sizeof b, f.c_str(), 0.9);
    std::snprintf(k, sizeof k, f.c_str(), 2.0);
    char strike[64];
    std::snprintf(strike, sizeof strike, f.c_str(), 84.5);
    ASSERT_EQ(fired.size(), 2u);  // the third alert is of another market type
    EXPECT_EQ(fired[0].first, 0);
    // The future's strike of -1 and its type "XX" must not show up in the text; only the option's
    // sentence carries them.
    EXPECT_EQ(fired[0].second, "N FUTCUR USDINR " + ExpiryText() + "\n\nLTP (" + a + ") exceeded Trigger Price (" + a + ")");
    EXPECT_EQ(fired[1].first, 1);
    EXPECT_EQ(fired[1].second, "N OPTCUR EURINR " + ExpiryText() + " " + strike + " CE\n\nLTP (" + b +
                                   ") fell below 50.00% of Trigger Price (" + k + ")");
}

TEST_F(AlertSetTest, SecuritiesLayoutReadsTheShortRecordsOnly) {
    // Half of 1000 is 500, so the traded quantity of 600 fires it, while the sentence still quotes
    // the full trigger of 1000.
    ALERT q = Alert(7, 5, 1000, 50);
    set.Alerts() = {Alert(7, 0, 10025), q};
    Check(Make7208CM({{7, 1, 600, 10025}}), 0);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].second, "N EQ ACME EQ\n\nLTP (100.25) exceeded Trigger Price (100.25)");
    EXPECT_EQ(fired[1].second, "N EQ ACME EQ\n\nTraded Quantity (600) exceeded 50.00% of Trigger Quantity (1000)");
    fired.clear();
    Check(Make7208CM({{7, 1, 600, 10025}}), 1);  // read as 214-byte records: a short packet, nothing whole
    Check(Make7208CM({{7, 1, 600, 10025}}), 2);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AlertSetTest, OneTimeAlertFiresOncePerPacket) {
    ALERT a = Alert(2001, 4, 5);
    a.one_time = 1;
    set.Alerts() = {a, Alert(2001, 4, 5)};
    Check(Make7208FO({{2001, 1, 10, 1}, {2001, 1, 20, 1}}), 1);
    // The first record fires both alerts, and the second fires only alert 1, since alert 0 was
    // disabled in between.
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].first, 0);
    EXPECT_EQ(fired[1].first, 1);
    EXPECT_EQ(fired[2].first, 1);
    EXPECT_EQ(set.Alerts()[0].enabled, 0);
}

TEST_F(AlertSetTest, UnknownTokensAndLyingCountsFireNothing) {
    // At or above 0 holds for the prices sent here, so silence can only come from the token or the
    // packet's length, not from the condition.
    set.Alerts() = {Alert(2999, 0, 0), Alert(2001, 0, 0)};
    Check(Make7208FO({{2999, 1, 1, 1}}), 1);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(status, std::vector<std::string>{"Error: Invalid Token found in packet!"});
    // A count of 3 over one record: only the whole record is read.
    Check(Make7208FO({{2001, 1, 1, 1}}, 3), 1);
    EXPECT_EQ(fired.size(), 1u);
    Packet cut = Make7208FO({{2001, 1, 1, 1}});
    // One byte short, the single record is no longer whole, so the total of fired alerts stays at
    // 1.
    cut.bytes.resize(cut.bytes.size() - 1);
    Check(cut, 1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(AlertSetTest, FileKeepsFiftyRecordsAndTenEnabled) {
    std::vector<ALERT> file;
    // All 60 go in enabled, so both limits are crossed: records 50 to 59 are dropped, and of the
    // 50 kept only the first ten stay enabled.
    for (int i = 0; i < 60; ++i) file.push_back(Alert(2001 + i, static_cast<int16_t>(i % 6), i));
    WriteFile("Alerts.dat", file, 20);
    EXPECT_EQ(set.Load("D:\\Alerts.dat", [&](const std::string& s) { status.push_back(s); }), 1);
    ASSERT_EQ(set.Alerts().size(), 50u);
    EXPECT_EQ(set.EnabledCount(), 10);
    EXPECT_EQ(set.Alerts()[9].enabled, 1);
    EXPECT_EQ(set.Alerts()[10].enabled, 0);
    EXPECT_EQ(set.Alerts()[49].token, 2050);
    // One text for each alert switched off on loading: 50 kept less 10 enabled.
    EXPECT_EQ(status.size(), 40u);
    EXPECT_EQ(status.back(), "Maximum enabled alerts reached. Other alerts will load as disabled.");

    // Written back as loaded: 50 records of 48 bytes, no header.
    ASSERT_EQ(set.Store({}), 1);
    std::ifstream in(drive.path + "/Alerts.dat", std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<size_t>(in.tellg()), 50 * sizeof(ALERT));
    CAlertSet again;
    EXPECT_EQ(again.Load("D:\\Alerts.dat", {}), 1);
    ASSERT_EQ(again.Alerts().size(), 50u);
    // Comparing whole records also covers the enabled flags, so the switched-off state must
    // survive the round trip.
    EXPECT_EQ(std::memcmp(again.Alerts().data(), set.Alerts().data(), 50 * sizeof(ALERT)), 0);
}

TEST_F(AlertSetTest, MissingAndUnwritableFiles) {
    // Starts with an alert in the set to show that loading a missing file empties it, and does so
    // without a status text.
    set.Alerts() = {Alert(1, 0, 0)};
    EXPECT_EQ(set.Load("D:\\Alerts.dat", [&](const std::string& s) { status.push_back(s); }), 0);
    EXPECT_TRUE(set.Alerts().empty());
    EXPECT_TRUE(status.empty());
    set.Alerts() = {Alert(1, 0, 0)};
    set.SetFilePath("D:\\no folder\\Alerts.dat");
    EXPECT_EQ(set.Store([&](const std::string& s) { status.push_back(s); }), 0);
    EXPECT_EQ(status, std::vector<std::string>{"Error: Couldn't open file for writing!"});
    // A failed store must not cost the user the alerts held in memory.
    EXPECT_EQ(set.Alerts().size(), 1u);
}

// Refuses to let any file take the alert file's name: the new set never
// replaces the old file.
class RefuseRenames : public platform::FileHook {
public:
    platform::FileHookResult CopyFile(const std::string&, const std::string&, bool) override {
        return platform::FileHookResult::kNotMine;
    }
    platform::FileHookResult RenameFile(const std::string&, const std::string&) override {
        return platform::FileHookResult::kFailed;
    }
    // Deletes go through as usual, so the store can still clear away its temporary file after the
    // refused rename.
    platform::FileHookResult DeleteFile(const std::string&) override { return platform::FileHookResult::kNotMine; }
};

// Reads the file without CAlertSet, so the load limits cannot hide what was written. A partial
// record at the end is dropped, and a missing file gives an empty list.
std::vector<ALERT> ReadAlerts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<ALERT> out;
    ALERT a{};
    while (in.read(reinterpret_cast<char*>(&a), sizeof a)) out.push_back(a);
    return out;
}

// The set is written beside the file and then takes its name: a write that
// does not complete leaves the old file whole, and a piece a crash left
// behind is written over.
TEST(AlertFileTest, AStoreThatDoesNotCompleteKeepsTheOldFile) {
    testsupport::TempFolder drive{"alertfile"};
    platform::SetDriveMap({{'D', drive.path}});
    const std::string file = drive.path + "/Alerts.dat";
    CAlertSet set;
    set.SetFilePath("D:\\Alerts.dat");
    set.Alerts() = {Alert(2001, 0, 10), Alert(2002, 2, 20)};
    ASSERT_EQ(set.Store({}), 1);

    set.Alerts().push_back(Alert(2003, 4, 30));
    RefuseRenames refuse;
    platform::RegisterFileHook(&refuse);
    std::vector<std::string> status;
    EXPECT_EQ(set.Store([&](const std::string& s) { status.push_back(s); }), 0);
    // The hook is a local object registered by pointer, so it must be taken out before it goes out
    // of scope and before the next store, which has to succeed.
    platform::RegisterFileHook(nullptr);
    EXPECT_EQ(status, std::vector<std::string>{"Error: Couldn't open file for writing!"});
    std::vector<ALERT> kept = ReadAlerts(file);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].token, 2002);
    EXPECT_FALSE(platform::FileExists("D:\\Alerts.dat.tmp"));

    {
        // The inner scope closes the stream, so the leftover bytes are on disk before Store runs.
        std::ofstream crashed(file + ".tmp", std::ios::binary);
        crashed << "half a record";
    }
    ASSERT_EQ(set.Store({}), 1);
    kept = ReadAlerts(file);
    // The third alert stayed in memory through the failed store, so this one brings the file from
    // two records to three.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].token, 2003);
    EXPECT_FALSE(platform::FileExists("D:\\Alerts.dat.tmp"));
    platform::ResetDriveMap();
}

}  // namespace
}  // namespace mwtest
