// The commit journal's file: records written over an emptied journal's old
// ones, found again by a reopened journal, and files of the earlier layout.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dbengine/CommitJournal.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/dbengine/FileBytes.h"
#include "test-support/TempFolder.h"

namespace {

using platform::dbengine::CommitJournal;

// Records of one size, told apart by their seq.
CommitJournal::Record MakeRecord(uint64_t seq, size_t logBytes = 300) {
    CommitJournal::Record r;
    r.seq = seq;
    CommitJournal::Entry e;
    e.file = "item.dat";
    e.identity = "0123456789abcdef0123456789abcdef";
    e.prevSeq = seq - 1;
    e.log.assign(logBytes, char('a' + seq % 26));
    r.entries.push_back(e);
    e.file = "pair.dat";
    e.base.assign(64, 'b');
    e.baseRootSum = seq;
    r.entries.push_back(e);
    return r;
}

std::vector<uint64_t> Seqs(const std::string& path) {
    std::vector<uint64_t> out;
    for (const auto& r : CommitJournal::ReadAll(path)) {
        out.push_back(r.seq);
        EXPECT_EQ(r.entries.size(), 2u);
    }
    return out;
}

void Append(CommitJournal& j, uint64_t seq) {
    std::string error;
    ASSERT_TRUE(j.Append(MakeRecord(seq), error)) << error;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Journal, AnEmptiedJournalDisownsItsOldRecordsAndReusesTheirPlace) {
    testsupport::TempFolder dir;
    const std::string path = dir.path + "/Db.journal";
    {
        CommitJournal j(path, -1);
        for (uint64_t s = 1; s <= 3; ++s) Append(j, s);
        EXPECT_EQ(Seqs(path), (std::vector<uint64_t>{1, 2, 3}));
        const auto size = std::filesystem::file_size(path);
        ASSERT_TRUE(j.Reset());
        EXPECT_TRUE(Seqs(path).empty());
        // Records of the same size land where the old ones are: the old
        // second and third, whole behind the new first, do not count.
        Append(j, 4);
        EXPECT_EQ(Seqs(path), (std::vector<uint64_t>{4}));
        EXPECT_EQ(std::filesystem::file_size(path), size);
    }
    // Reopened, the journal goes on after its own records, not after the
    // stale ones nor over its own.
    CommitJournal again(path, -1);
    Append(again, 5);
    EXPECT_EQ(Seqs(path), (std::vector<uint64_t>{4, 5}));
    ASSERT_TRUE(again.Reset());
    ASSERT_TRUE(CommitJournal(path, -1).Reset());  // a journal opened only to be emptied
    EXPECT_TRUE(Seqs(path).empty());
}

// The file as a record's first half left it, over an old record's bytes.
std::string g_journalPath, g_halfWritten;
void CopyJournalAtHalf(int step, int) {
    if (step == -1) g_halfWritten = ReadFile(g_journalPath);
}

TEST(Journal, ARecordHalfWrittenOverAnOldOneEndsTheJournal) {
    testsupport::TempFolder dir;
    g_journalPath = dir.path + "/Db.journal";
    CommitJournal j(g_journalPath, -1);
    for (uint64_t s = 1; s <= 3; ++s) Append(j, s);
    ASSERT_TRUE(j.Reset());
    Append(j, 4);
    platform::dbengine::SetCommitStepHook(CopyJournalAtHalf);
    Append(j, 5);
    platform::dbengine::SetCommitStepHook(nullptr);
    const std::string torn = dir.path + "/torn.journal";
    WriteFile(torn, g_halfWritten);
    EXPECT_EQ(Seqs(torn), (std::vector<uint64_t>{4}));
    EXPECT_EQ(Seqs(g_journalPath), (std::vector<uint64_t>{4, 5}));
}

// A record of the earlier layout: magic "VRJ2", body length, the body's sum.
std::string OldRecord(uint64_t seq) {
    const CommitJournal::Record r = MakeRecord(seq);
    std::string body;
    auto put = [&](const void* p, size_t n) { body.append(static_cast<const char*>(p), n); };
    auto text = [&](const std::string& s) {
        const uint32_t n = uint32_t(s.size());
        put(&n, 4);
        body += s;
    };
    put(&r.seq, 8);
    const uint32_t count = uint32_t(r.entries.size());
    put(&count, 4);
    for (const auto& e : r.entries) {
        text(e.file);
        text(e.identity);
        put(&e.prevSeq, 8);
        text(e.log);
        text(e.base);
        put(&e.baseRootSum, 8);
    }
    std::string out = "VRJ2";
    const uint32_t len = uint32_t(body.size());
    const uint64_t sum = platform::dbengine::Fnv1a64(body.data(), body.size());
    out.append(reinterpret_cast<const char*>(&len), 4);
    out.append(reinterpret_cast<const char*>(&sum), 8);
    return out + body;
}

TEST(Journal, AFileOfTheEarlierLayoutIsReadAndGoesOnUntilEmptied) {
    testsupport::TempFolder dir;
    const std::string path = dir.path + "/Db.journal";
    WriteFile(path, OldRecord(1) + OldRecord(2));
    EXPECT_EQ(Seqs(path), (std::vector<uint64_t>{1, 2}));
    CommitJournal j(path, -1);
    Append(j, 3);  // its records are still needed: the new one follows them
    EXPECT_EQ(Seqs(path), (std::vector<uint64_t>{1, 2, 3}));
    ASSERT_TRUE(j.Reset());
    EXPECT_TRUE(Seqs(path).empty());
    Append(j, 4);
    EXPECT_EQ(Seqs(path), (std::vector<uint64_t>{4}));

    // A torn record of the earlier layout and nothing whole: the new
    // records take the file over from its start.
    WriteFile(path, OldRecord(1).substr(0, 200));
    CommitJournal torn(path, -1);
    Append(torn, 7);
    EXPECT_EQ(Seqs(path), (std::vector<uint64_t>{7}));
}

}  // namespace
