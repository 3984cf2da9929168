#include "platform/sys/File.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetDriveMap({{'D', tmp_.path}}); }
    void TearDown() override { platform::ResetDriveMap(); }
    std::string Disk(const std::string& name) {
        std::ifstream f(tmp_.path + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void PutDisk(const std::string& name, const std::string& bytes) {
        std::ofstream f(tmp_.path + "/" + name, std::ios::binary);
        f << bytes;
    }
    std::string ReadAll(const char* path, const char* mode) {
        platform::CrtFilePtr f(platform::FOpen(path, mode));
        if (!f) return "<cannot open>";
        std::string out;
        char buf[7];  // small on purpose: CR LF pairs straddle reads
        size_t n;
        while ((n = platform::FRead(buf, 1, sizeof buf, f.get())) > 0) out.append(buf, n);
        return out;
    }
    testsupport::TempFolder tmp_;
};

TEST_F(FileTest, TextModeWritesCrLfAndReadsItBack) {
    platform::CrtFile* f = platform::FOpen("D:\\report.txt", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(platform::FPuts("line one\n", f), 0);
    EXPECT_EQ(platform::FPrintf(f, "%d\n", 42), 3);
    EXPECT_EQ(platform::FWrite("a\nb", 1, 3, f), 3u);
    EXPECT_EQ(platform::FClose(f), 0);
    EXPECT_EQ(Disk("report.txt"), "line one\r\n42\r\na\r\nb");
    EXPECT_EQ(ReadAll("D:\\report.txt", "r"), "line one\n42\na\nb");
    EXPECT_EQ(ReadAll("D:\\REPORT.TXT", "rb"), "line one\r\n42\r\na\r\nb");
}

TEST_F(FileTest, TextReadRules) {
    struct Case {
        std::string disk;
        std::string text;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"lone\rcr\r", "lone\rcr\r"},      // a CR not before LF stays
        {"a\r\r\nb", "a\r\nb"},
        {"before\x1A" "after", "before"},  // 0x1A ends a text read
        {"\x1A", ""},
        {"plain\n", "plain\n"},            // a bare LF is read as it is
    };
    for (const auto& c : cases) {
        PutDisk("t.txt", c.disk);
        EXPECT_EQ(ReadAll("D:\\t.txt", "r"), c.text) << c.disk;
        EXPECT_EQ(ReadAll("D:\\t.txt", "rb"), c.disk);
    }
}

TEST_F(FileTest, OffsetsCountTheBytesOnDisk) {
    PutDisk("o.txt", "ab\r\ncd\r\nef");
    platform::CrtFilePtr f(platform::FOpen("D:\\o.txt", "r"));
    ASSERT_TRUE(f);
    char line[16];
    ASSERT_NE(platform::FGets(line, sizeof line, f.get()), nullptr);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(platform::FTell(f.get()), 4);
    ASSERT_EQ(platform::FSeek(f.get(), 8, SEEK_SET), 0);
    EXPECT_EQ(platform::FGetc(f.get()), 'e');
    ASSERT_EQ(platform::FSeek(f.get(), -3, SEEK_END), 0);
    ASSERT_NE(platform::FGets(line, sizeof line, f.get()), nullptr);
    EXPECT_STREQ(line, "\n");  // the LF of a CR LF, met alone
    ASSERT_NE(platform::FGets(line, sizeof line, f.get()), nullptr);
    EXPECT_STREQ(line, "ef");
    EXPECT_EQ(platform::FTell(f.get()), 10);
    EXPECT_EQ(platform::FGets(line, sizeof line, f.get()), nullptr);
    EXPECT_TRUE(platform::FEof(f.get()));
    platform::Rewind(f.get());
    EXPECT_FALSE(platform::FEof(f.get()));
    EXPECT_EQ(platform::FGetc(f.get()), 'a');
}

TEST_F(FileTest, CrLfAcrossTheBufferEdge) {
    // The CR lands on the last byte of one disk read and the LF on the first of the next.
    std::string first(4095, 'X');
    platform::CrtFile* w = platform::FOpen("D:\\big.txt", "w");
    ASSERT_NE(w, nullptr);
    platform::FPuts((first + "\nsecond\n").c_str(), w);
    for (int i = 0; i < 2000; ++i) platform::FPuts("row\n", w);
    ASSERT_EQ(platform::FClose(w), 0);
    EXPECT_EQ(Disk("big.txt").size(), 4096u + 1 + 8 + 2000 * 5);
    platform::CrtFilePtr f(platform::FOpen("D:\\big.txt", "r"));
    ASSERT_TRUE(f);
    std::vector<char> line(8192);
    ASSERT_NE(platform::FGets(line.data(), static_cast<int>(line.size()), f.get()), nullptr);
    EXPECT_EQ(std::string(line.data()), first + "\n");
    EXPECT_EQ(platform::FTell(f.get()), 4097);
    ASSERT_NE(platform::FGets(line.data(), static_cast<int>(line.size()), f.get()), nullptr);
    EXPECT_STREQ(line.data(), "second\n");
    int rows = 0;
    while (platform::FGets(line.data(), static_cast<int>(line.size()), f.get())) {
        EXPECT_STREQ(line.data(), "row\n");
        ++rows;
    }
    EXPECT_EQ(rows, 2000);
    EXPECT_TRUE(platform::FEof(f.get()));
    EXPECT_FALSE(platform::FError(f.get()));
}

TEST_F(FileTest, ReadWriteAndAppendModes) {
    // "r+" writes over bytes in place, at the reader's position.
    PutDisk("rw.dat", "0123456789");
    {
        platform::CrtFilePtr f(platform::FOpen("D:\\rw.dat", "r+b"));
        ASSERT_TRUE(f);
        char two[2];
        ASSERT_EQ(platform::FRead(two, 1, 2, f.get()), 2u);
        ASSERT_EQ(platform::FWrite("AB", 1, 2, f.get()), 2u);
        EXPECT_EQ(platform::FTell(f.get()), 4);
        EXPECT_EQ(platform::FGetc(f.get()), '4');
    }
    EXPECT_EQ(Disk("rw.dat"), "01AB456789");
    // "a" always adds at the end; "a+" in text mode first drops a final 0x1A.
    PutDisk("log.txt", "old\r\n\x1A");
    {
        platform::CrtFilePtr f(platform::FOpen("D:\\log.txt", "a+"));
        ASSERT_TRUE(f);
        platform::FPuts("new\n", f.get());
    }
    EXPECT_EQ(Disk("log.txt"), "old\r\nnew\r\n");
    {
        platform::CrtFilePtr f(platform::FOpen("D:\\log.txt", "a"));
        ASSERT_TRUE(f);
        platform::FSeek(f.get(), 0, SEEK_SET);
        platform::FPuts("end\n", f.get());
    }
    EXPECT_EQ(Disk("log.txt"), "old\r\nnew\r\nend\r\n");
    // Open for reading and writing, created when absent and never truncated.
    unsigned flags = platform::kFileRead | platform::kFileWrite | platform::kFileCreate;
    platform::CrtFile* f = platform::OpenFile("D:\\OsVer", flags);
    ASSERT_NE(f, nullptr);
    int32_t pair[2] = {1, 5};
    ASSERT_EQ(platform::FWrite(pair, sizeof pair, 1, f), 1u);
    platform::FClose(f);
    f = platform::OpenFile("D:\\osver", flags);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(platform::FLength(f), 8);
    platform::FClose(f);
}

TEST_F(FileTest, RefusedAndMissingFiles) {
    EXPECT_EQ(platform::FOpen("D:\\absent.txt", "r"), nullptr);
    EXPECT_EQ(platform::FOpen("A:\\x.txt", "w"), nullptr);        // no such drive
    EXPECT_EQ(platform::FOpen("D:\\..\\x.txt", "w"), nullptr);    // leaves the drive
    EXPECT_EQ(platform::FOpen("D:\\", "r"), nullptr);             // a folder
    EXPECT_EQ(platform::FOpen("D:\\x.txt", "q"), nullptr);
    PutDisk("ro.txt", "keep");
    chmod((tmp_.path + "/ro.txt").c_str(), 0444);
    EXPECT_EQ(platform::FOpen("D:\\ro.txt", "w"), nullptr);  // read-only holds even for root
    EXPECT_EQ(Disk("ro.txt"), "keep");
    EXPECT_EQ(ReadAll("D:\\ro.txt", "r"), "keep");
}

TEST_F(FileTest, OpenFileIsStillTheOneAtItsPath) {
    PutDisk("held.txt", "one");
    platform::CrtFilePtr f(platform::FOpen("D:\\held.txt", "r+"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(platform::FIsFileAtPath(f.get(), "D:\\held.txt"));
    EXPECT_FALSE(platform::FIsFileAtPath(f.get(), "D:\\other.txt"));  // no such file
    PutDisk("other.txt", "two");
    EXPECT_FALSE(platform::FIsFileAtPath(f.get(), "D:\\other.txt"));  // another file
    ASSERT_EQ(std::rename((tmp_.path + "/other.txt").c_str(), (tmp_.path + "/held.txt").c_str()), 0);
    EXPECT_FALSE(platform::FIsFileAtPath(f.get(), "D:\\held.txt"));   // replaced
    ASSERT_EQ(std::remove((tmp_.path + "/held.txt").c_str()), 0);
    EXPECT_FALSE(platform::FIsFileAtPath(f.get(), "D:\\held.txt"));   // gone
    EXPECT_FALSE(platform::FIsFileAtPath(nullptr, "D:\\held.txt"));
}

}  // namespace
