/*
 * Checks how CColorScheme turns window colours into the bytes of an .ncf scheme file and back. A
 * scheme test builds a FakeSession first, opens its views next and makes the CColorScheme last,
 * because a new scheme already holds an element for each open market watch. The writing tests fill
 * views or the scheme's arrays, write, and compare the file with bytes laid out by PutEntry. The
 * reading tests lay out a file, load it by kind and instance (-1 and -1 for the whole file), then
 * look at the views, the shared records, the scheme name and m_bFallback.
 */
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "SchemeTestSupport.h"
#include "platform/sys/FileSystem.h"
#include "test-support/Pump.h"
#include "themes/CColorScheme.h"
#include "themes/ColourSchemeWiring.h"
#include "themes/SchemeFileIo.h"
#include "themes/SchemeKinds.h"

using schemetest::ColourView;
using schemetest::FakeSession;
using schemetest::PutEntry;
using schemetest::SharedRecord;

namespace {


class SchemeFile : public ::testing::Test {
protected:
    // The flag belongs to the class and so outlives each scheme object. Without the reset, the
    // test that deletes the colour folder would depend on which tests ran before it in the same
    // process.
    void SetUp() override { CColorScheme::ResetFolderFlag(); }
};

// ---- Writing -----------------------------------------------------------------

TEST_F(SchemeFile, OnlyTheLogonViewOpenWritesItsRecordThenTheSharedRecordsIn268Bytes) {
    // The session has to exist before the shared records are filled, since its constructor zeroes
    // them.
    FakeSession s;
    ColourView* logon = s.Open(kKindLogon);
    logon->Fill(0x01);
    // All 48 bytes of each record are filled, though the file takes just SchemeBodyBytes(kind) of
    // them, so a writer that copied too much would change the total size.
    for (int kind : kSharedKinds) std::memset(SharedRecord(kind, 0), kind, schemetest::kMaxRecord);
    CColorScheme scheme(s);
    scheme.CollectFromWindows();
    scheme.m_bModified = 1;
    scheme.WriteSchemeFile();

    // The logon entry takes 8 header bytes and 8 body bytes, 16 in all. The ten shared entries
    // take 252 more, which gives 268.
    std::vector<uint8_t> want;
    PutEntry(want, 1, 0, uint8_t{0x01}, 8);
    // The shared records follow a fixed order that is not ascending by kind. The whole file is
    // compared, so reordering the writer's kinds fails here.
    for (int kind : {12, 11, 8, 30, 40, 41, 37, 39, 31, 47})
        PutEntry(want, kind, 0, static_cast<uint8_t>(kind), SchemeBodyBytes(kind));
    EXPECT_EQ(want.size(), 268u);
    EXPECT_EQ(s.ReadScheme("Mine"), want);
    EXPECT_EQ(scheme.m_bModified, 0);
    EXPECT_TRUE(s.messages.empty());
}

TEST_F(SchemeFile, OpenInstancesAreWrittenByTheirPlaceInTheRegistry) {
    FakeSession s;
    s.Open(kKindMessageWindow)->Fill(0x40);
    s.Open(kKindMessageWindow)->Fill(0x41);
    s.Open(kKindMBP, 1);  // entry 0 empty: the census does not reach it
    CColorScheme scheme(s);
    scheme.CollectFromWindows();
    // The window's own record is still zero, so 0x51 in the file shows that the write takes its
    // bytes from the scheme's array and not from the window.
    std::memset(scheme.m_arrMbp.At(1), 0x51, 32);
    scheme.WriteSchemeFile();
    std::vector<uint8_t> want;
    PutEntry(want, 4, 0, uint8_t{0x40}, 8);
    PutEntry(want, 4, 1, uint8_t{0x41}, 8);
    PutEntry(want, 5, 1, uint8_t{0x51}, 32);
    const std::vector<uint8_t> got = s.ReadScheme("Mine");
    // Shared records follow the window entries, so just the front of the file is compared. The
    // size check has to stop the test first, or the iterator range below would run past a short
    // file.
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + static_cast<long>(want.size())), want);
}

TEST_F(SchemeFile, MarketWatchRecordsTakeTheOpenNumbersThenTheFreeOnes) {
    FakeSession s;
    // The -1 asks for the next free registry entry; the last argument is the market watch number,
    // which goes into the file as the instance. Numbers 2 and 4 are taken here, which leaves 1, 3
    // and 5 free.
    s.Open(kKindMarketWatch, -1, 2);
    s.Open(kKindMarketWatch, -1, 4);
    CColorScheme scheme(s);
    for (int i = 0; i < 2; ++i) std::memset(scheme.m_arrMktWatch.At(i), 0x70 + i, 44);
    // One buffer is refilled for all four calls, and the file must still show 0x72, 0x73 and 0x74
    // apart. AddMarketWatchColors therefore has to copy the record during the call.
    uint8_t r[44];
    std::memset(r, 0x72, 44);
    scheme.AddMarketWatchColors(r);
    std::memset(r, 0x73, 44);
    scheme.AddMarketWatchColors(r);
    std::memset(r, 0x74, 44);
    scheme.AddMarketWatchColors(r);
    std::memset(r, 0x75, 44);
    scheme.AddMarketWatchColors(r);  // past the free numbers: no number, not written
    scheme.WriteSchemeFile();
    std::vector<uint8_t> want;
    PutEntry(want, 7, 2, uint8_t{0x70}, 44);
    PutEntry(want, 7, 4, uint8_t{0x71}, 44);
    PutEntry(want, 7, 1, uint8_t{0x72}, 44);
    PutEntry(want, 7, 3, uint8_t{0x73}, 44);
    PutEntry(want, 7, 5, uint8_t{0x74}, 44);
    const std::vector<uint8_t> got = s.ReadScheme("Mine");
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + static_cast<long>(want.size())), want);
    // The sum is the 268 bytes of the first test less the 16 of its logon entry, as no logon view
    // is open: 252 bytes of shared records. An entry for the fourth added record would make it 52
    // bytes more.
    EXPECT_EQ(got.size() - want.size(), 0u + 16 + 40 + 20 + 24 + 36 + 24 + 24 + 24 + 20 + 16 + 24 - 16);
}

TEST_F(SchemeFile, AFallBackWriteGivesTheFreeNumbersElementZeroFirst) {
    FakeSession s;
    s.Open(kKindMarketWatch, -1, 1);
    CColorScheme scheme(s);
    std::memset(scheme.m_arrMktWatch.At(0), 0x7A, 44);
    // With the flag set the order turns round: the free numbers 2 to 5 come first, each with a
    // copy of element 0, and the open watch's own number 1 comes last.
    scheme.m_bFallback = 1;
    scheme.WriteSchemeFile();
    std::vector<uint8_t> want;
    for (int n : {2, 3, 4, 5, 1}) PutEntry(want, 7, n, uint8_t{0x7A}, 44);
    const std::vector<uint8_t> got = s.ReadScheme("Mine");
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + static_cast<long>(want.size())), want);
}

TEST_F(SchemeFile, TheFirstFailedWriteMakesTheFolderALaterOneKeepsTheOldFileAndSays) {
    FakeSession s;
    s.Open(kKindLogon)->Fill(0x01);
    // Removing the folder makes the first attempt to write fail. The scheme has to make the folder
    // and write again without a message, and clear m_bModified as after a plain write.
    platform::DeleteFolderTree(s.drive.path + "/VranCDData-QWX/Colour");
    CColorScheme scheme(s);
    scheme.CollectFromWindows();
    scheme.m_bModified = 1;
    scheme.WriteSchemeFile();
    EXPECT_EQ(s.ReadScheme("Mine").size(), 268u);
    EXPECT_EQ(scheme.m_bModified, 0);
    EXPECT_TRUE(s.messages.empty());

    // The temporary file cannot be made now: the old file stays whole.
    ASSERT_TRUE(platform::CreateFolderTree("D:\\VranCDData-QWX\\Colour\\Mine.ncf.tmp\\busy"));
    scheme.m_bModified = 1;
    // The view now holds 0x02 while the file on disk holds 0x01, so the first body byte tells the
    // old file from a new one.
    s.views[0]->Fill(0x02);
    scheme.CollectFromWindows();
    scheme.WriteSchemeFile();
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], " FileOpen for writing not successful!!");
    // The flag stays set after a failed write, so the change still counts as unsaved.
    EXPECT_EQ(scheme.m_bModified, 1);
    // Index 8 is the first body byte, just past the kind and the instance of four bytes each.
    EXPECT_EQ(s.ReadScheme("Mine")[8], 0x01);
}

// A first logon on a machine without the built-in scheme and without the
// market's data folder it lives in: the defaults are written under the user's
// name, the folders made on the way, and nothing is said.
TEST_F(SchemeFile, WithNoSchemeFileNorItsFoldersTheDefaultsAreWrittenUnderTheUsersName) {
    FakeSession s;
    s.Open(kKindLogon);
    // The chosen name is already that of the built-in scheme, so there is no second file left to
    // fall back on and the defaults have to come from the code.
    s.name = "VranCD";
    ASSERT_TRUE(platform::DeleteFolderTree("D:\\VranCDData-QWX"));
    ASSERT_FALSE(platform::FolderExists("D:\\VranCDData-QWX"));
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(-1, -1);
    EXPECT_EQ(s.messages, std::vector<std::string>{});
    EXPECT_EQ(s.GetSchemeName(), "Color_1234_CD");
    EXPECT_FALSE(s.ReadScheme("Color_1234_CD").empty());
}

// A writer killed at any moment leaves the old file or the new one, whole.
TEST_F(SchemeFile, AWriterKilledMidWayLeavesOneWholeFile) {
    FakeSession s;
    const std::string path = s.ColourFolder() + "\\x.ncf";
    // The two sizes lie far apart, so a file caught half written would show a size that is neither
    // 100 nor 200000.
    const std::vector<uint8_t> small(100, 'a'), large(200000, 'b');
    // A whole file must be in place before the child starts. The child may be killed before its
    // first write is done, and the size query below still has to find a file.
    ASSERT_TRUE(themes::WriteWholeFile(path, small));
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never returns into the test runner; the parent's
            // SIGKILL ends it. The delay grows from 3 to 11 milliseconds over the five rounds, to
            // hit different moments of a write.
            for (;;) {
                themes::WriteWholeFile(path, large);
                themes::WriteWholeFile(path, small);
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + 2000 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been reaped by now, so nothing is still writing while the size is read.
        uint64_t size = 0;
        ASSERT_TRUE(platform::FileSize(path, size));
        EXPECT_TRUE(size == small.size() || size == large.size()) << size;
    }
}

// ---- Reading -----------------------------------------------------------------

TEST_F(SchemeFile, AFilteredLoadAppliesTheFirstMatchingRecordOnly) {
    FakeSession s;
    ColourView* logon = s.Open(kKindLogon);
    ColourView* msg = s.Open(kKindMessageWindow);
    std::vector<uint8_t> file;
    PutEntry(file, 1, 0, uint8_t{0x31}, 8);
    PutEntry(file, 4, 0, uint8_t{0x34}, 8);
    // A second entry for the same kind and instance. If the reader went on after its first match,
    // the logon view would end with 0x32.
    PutEntry(file, 1, 0, uint8_t{0x32}, 8);
    s.WriteScheme("Mine", file);
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(kKindLogon, 0);
    EXPECT_EQ(logon->record[0], 0x31);
    EXPECT_EQ(msg->record[0], 0);
    EXPECT_EQ(scheme.m_nLoaded[kKindLogon], 1);
    EXPECT_EQ(scheme.m_bFallback, 0);
    // The view hears of the change through its message queue, so messages have to be pumped before
    // the count can reach 1.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return logon->told == 1; }));
}

TEST_F(SchemeFile, ALoadOfAnotherKindOnlyFillsTheLaterInstancesFromTheFirst) {
    FakeSession s;
    s.Open(kKindLogon);
    ColourView* mbp0 = s.Open(kKindMBP);
    ColourView* mbp1 = s.Open(kKindMBP);
    // All 48 bytes are filled, but a record of this kind has 32. The copy in the second view must
    // therefore end at byte 31 and leave byte 32 at zero.
    mbp0->Fill(0x50);
    std::vector<uint8_t> file;
    PutEntry(file, 1, 0, uint8_t{0x31}, 8);
    s.WriteScheme("Mine", file);
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(kKindMBP, 0);
    // The file does hold a logon entry, but the load asked for another kind, so the logon view
    // stays as it was.
    EXPECT_EQ(s.views[0]->record[0], 0);
    EXPECT_EQ(mbp1->record[31], 0x50);
    EXPECT_EQ(mbp1->record[32], 0);
}

TEST_F(SchemeFile, ClosedWindowsAreSkippedByTheirBodyAndSharedKindsKeepTheirRecord) {
    FakeSession s;
    ColourView* mbp = s.Open(kKindMBP);
    ColourView* trade = s.Open(kKindTradeWindow);
    // Entries carry no length, so the reader finds the next one from the body size of the kind.
    // Here they start at bytes 0, 40, 80, 88 and 128; one wrong skip would misread everything
    // after it.
    std::vector<uint8_t> file;
    PutEntry(file, 5, 1, uint8_t{0x51}, 32);   // closed: skipped by its 32 bytes
    PutEntry(file, 12, 0, uint8_t{0xC0}, 32);  // closed, shared
    PutEntry(file, 99, 0, uint8_t{0}, 0);      // unknown kind: no body
    PutEntry(file, 5, 0, uint8_t{0x50}, 32);
    PutEntry(file, 22, 0, uint8_t{0x22}, 24);
    s.WriteScheme("Mine", file);
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(-1, -1);
    EXPECT_EQ(mbp->record[0], 0x50);
    EXPECT_EQ(trade->record[23], 0x22);
    // No window of this kind is open, yet its record is filled, because a shared kind keeps its
    // colours outside any window. Byte 32 stays zero as the body ends at 31.
    EXPECT_EQ(SharedRecord(kKindMBO, 0)[31], 0xC0);
    EXPECT_EQ(SharedRecord(kKindMBO, 0)[32], 0);
}

TEST_F(SchemeFile, AClosedMarketWatchAskedByNumberIsKeptInTheScheme) {
    FakeSession s;
    ColourView* mw = s.Open(kKindMarketWatch, -1, 1);
    std::vector<uint8_t> file;
    PutEntry(file, 7, 1, uint8_t{0x71}, 44);
    PutEntry(file, 7, 3, uint8_t{0x73}, 44);
    PutEntry(file, 7, 3, uint8_t{0x74}, 44);
    s.WriteScheme("Mine", file);
    CColorScheme scheme(s);
    ASSERT_EQ(scheme.m_arrMktWatch.GetSize(), 1);
    // Number 3 has no window, so its colours go into a new element of the scheme's array, taken
    // from the first of the two matching entries. The open watch 1 is not touched.
    scheme.LoadSchemeFile(kKindMarketWatch, 3);
    ASSERT_EQ(scheme.m_arrMktWatch.GetSize(), 2);
    EXPECT_EQ(scheme.m_arrMktWatch.At(1)[0], 0x73);
    EXPECT_EQ(mw->record[0], 0);
    scheme.LoadSchemeFile(kKindMarketWatch, 1);
    EXPECT_EQ(mw->record[43], 0x71);
}

// Damaged files give at most the fall-backs: nothing is applied from a short
// body, a negative instance or a market watch number outside 1-5.
TEST_F(SchemeFile, DamagedEntriesAreNotApplied) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b;
        PutEntry(b, 22, 0, uint8_t{0x22}, 24);
        // The entry is now 31 bytes long: a whole header and 23 of the 24 body bytes.
        b.resize(b.size() - 1);
        cases.push_back({"short body", b});
    }
    {
        std::vector<uint8_t> b;
        PutEntry(b, 22, -1, uint8_t{0x22}, 24);
        cases.push_back({"negative instance", b});
    }
    // 0 and 6 sit just outside the range 1 to 5, and the extreme values catch arithmetic on the
    // number done before its range is checked.
    for (int32_t n : {0, 6, -6, INT_MIN, INT_MAX}) {
        std::vector<uint8_t> b;
        PutEntry(b, 7, n, uint8_t{0x22}, 44);
        cases.push_back({"market watch number", b});
    }
    cases.push_back({"short header", {22, 0, 0}});
    for (const Case& c : cases) {
        // Each case gets its own session, so the views, the registry and the shared records start
        // empty and nothing applied by one case can show up in the next.
        FakeSession s;
        ColourView* trade = s.Open(kKindTradeWindow);
        ColourView* mw = s.Open(kKindMarketWatch, -1, 1);
        s.WriteScheme("Mine", c.bytes);
        CColorScheme scheme(s);
        scheme.LoadSchemeFile(-1, -1);
        scheme.LoadSchemeFile(kKindMarketWatch, -1);
        EXPECT_EQ(trade->record[0], 0) << c.what;
        EXPECT_EQ(mw->record[0], 0) << c.what;
        // One element belongs to the open watch. A second would mean that a number out of range
        // had been kept in the scheme.
        EXPECT_LE(scheme.m_arrMktWatch.GetSize(), 1) << c.what;
    }
}

TEST_F(SchemeFile, ArbitraryBytesNeverCrashTheReader) {
    // The seed is fixed, so a round that fails can be run again with the same bytes. The unsigned
    // arithmetic wraps by definition.
    uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    FakeSession s;
    s.Open(kKindMarketWatch, -1, 2);
    s.Open(kKindMessageWindow);
    s.Open(kKindSnapQuote);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 399 bytes, so empty files and cut headers come up as well.
        std::vector<uint8_t> bytes(next() % 400);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(next() >> 16);
        // Keep kinds and instances small now and then, so that records apply.
        for (size_t at = 0; at + 8 <= bytes.size(); at += 8 + next() % 48)
            if (next() % 2) {
                // The low byte gets a kind from 0 to 79 and the three higher ones are cleared, as
                // the fields are little-endian. The instance is set the same way, from 0 to 5.
                bytes[at] = static_cast<uint8_t>(next() % 80);
                std::memset(&bytes[at + 1], 0, 3);
                bytes[at + 4] = static_cast<uint8_t>(next() % 6);
                std::memset(&bytes[at + 5], 0, 3);
            }
        s.WriteScheme("Mine", bytes);
        CColorScheme scheme(s);
        // Every third round asks for market watches alone, and the instance runs from -2 to 2, so
        // filters that match nothing are tried too.
        scheme.LoadSchemeFile(round % 3 ? -1 : kKindMarketWatch, round % 5 - 2);
        // A load may switch the session to another scheme name. Without this line the later rounds
        // would no longer read the file written for them.
        s.name = "Mine";
    }
    // Handles the messages that the loads left in the queue while the views still exist.
    testsupport::PumpPending();
}

// ---- Missing files -------------------------------------------------------------

TEST_F(SchemeFile, WithNoSchemeFileTheBuiltInColoursBecomeTheUsersOwnScheme) {
    FakeSession s;
    ColourView* logon = s.Open(kKindLogon);
    ColourView* mw = s.Open(kKindMarketWatch, -1, 1);
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(-1, -1);
    EXPECT_EQ(s.name, "Color_1234_CD");
    // Differs from an empty string only if the scheme called StoreSchemeName after it had set the
    // new name.
    EXPECT_EQ(s.stored, "Color_1234_CD");
    EXPECT_EQ(scheme.m_bFallback, 0);
    uint32_t back;
    std::memcpy(&back, logon->record, 4);
    EXPECT_EQ(back, 0x8FA4A5u);
    const std::vector<uint8_t> file = s.ReadScheme("Color_1234_CD");
    ASSERT_GE(file.size(), 8u + 44);
    // Market watch 1's built-in colours under the four free numbers, then its own.
    std::vector<uint8_t> want;
    for (int n : {2, 3, 4, 5, 1}) PutEntry(want, 7, n, mw->record, 44);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(want.size())), want);
}

TEST_F(SchemeFile, TheBuiltInSchemeFileIsTriedWhenTheChosenOneIsMissing) {
    FakeSession s;
    ColourView* trade = s.Open(kKindTradeWindow);
    std::vector<uint8_t> file;
    PutEntry(file, 22, 0, uint8_t{0x22}, 24);
    s.WriteScheme("VranCD", file);
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(-1, -1);
    EXPECT_EQ(trade->record[0], 0x22);
    EXPECT_EQ(s.name, "VranCD");
    // The flag stays set when the built-in file stands in for the chosen one. In the test above it
    // ends at 0, because there the colours were saved as the user's own scheme.
    EXPECT_EQ(scheme.m_bFallback, 1);
}

TEST_F(SchemeFile, AMissingFileForOneKindChangesNoColourButNamesTheBuiltInScheme) {
    FakeSession s;
    ColourView* trade = s.Open(kKindTradeWindow);
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(kKindIndexGraph, 0);
    EXPECT_EQ(scheme.m_bFallback, 1);
    EXPECT_EQ(s.name, "VranCD");
    EXPECT_EQ(trade->record[0], 0);
    // A load for a single kind must not write the user's own scheme file, unlike the load of the
    // whole scheme.
    EXPECT_FALSE(platform::PathExists(s.drive.path + "/VranCDData-QWX/Colour/Color_1234_CD.ncf"));
}

TEST_F(SchemeFile, AnEmptyFileSetsTheFallBackAndChangesNothing) {
    FakeSession s;
    ColourView* trade = s.Open(kKindTradeWindow);
    s.WriteScheme("Mine", {});
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(-1, -1);
    EXPECT_EQ(scheme.m_bFallback, 1);
    EXPECT_EQ(trade->record[0], 0);
    // An empty file still counts as found, so the name stays, whereas a missing file changes it to
    // the built-in scheme's.
    EXPECT_EQ(s.name, "Mine");
}

TEST_F(SchemeFile, NamesThatLeaveTheColourFolderAreMissingFiles) {
    for (const char* name : {"", ".", "..", "../Mine", "a\\..\\..\\Mine", "sub/Mine"}) {
        FakeSession s;
        ColourView* trade = s.Open(kKindTradeWindow);
        std::vector<uint8_t> file;
        PutEntry(file, 22, 0, uint8_t{0x22}, 24);
        s.WriteScheme("Mine", file);
        s.name = name;
        CColorScheme scheme(s);
        scheme.LoadSchemeFile(kKindTradeWindow, 0);
        EXPECT_EQ(trade->record[0], 0) << name;
        // The switch to the built-in name is the sign that the load took the file as missing, as
        // in the test for one kind above.
        EXPECT_EQ(s.name, "VranCD") << name;
    }
    FakeSession s;
    // The path exists but is a folder, so a mere check for existence would not be enough to reject
    // it.
    ASSERT_TRUE(platform::CreateFolder("D:\\VranCDData-QWX\\Colour\\Dir.ncf"));
    s.name = "Dir";
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(kKindTradeWindow, 0);
    EXPECT_EQ(s.name, "VranCD");
}

}  // namespace

namespace {

// The built-in scheme file holds every written kind at each instance, with
// the built-in colours a load gives the windows.
TEST_F(SchemeFile, TheBuiltInSchemeFileCarriesTheBuiltInColours) {
    FakeSession s;
    ASSERT_TRUE(themes::WriteBuiltInSchemeFile(s.ColourFolder()));
    ColourView* trade = s.Open(kKindTradeWindow);
    ColourView* mw = s.Open(kKindMarketWatch, -1, 3);
    s.name = "VranCD";
    CColorScheme scheme(s);
    scheme.LoadSchemeFile(-1, -1);
    uint32_t v;
    std::memcpy(&v, trade->record, 4);
    EXPECT_EQ(v, 0x980606u);
    // Skips six values of four bytes, so this reads the seventh colour of the record, at byte 24.
    std::memcpy(&v, mw->record + 4 * 6, 4);
    EXPECT_EQ(v, 0xF000F0u);
    EXPECT_EQ(scheme.m_bFallback, 0);
}

}  // namespace
