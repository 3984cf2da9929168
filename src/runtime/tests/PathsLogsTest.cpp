// Paths by kind, the backup folders, the two logs on a pinned clock, the text
// file helpers, the folder tree removal and the operating-system check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/sys/Paths.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "runtime/CRegistry.h"
#include "runtime/CUtility.h"
#include "runtime/tests/FakeSessionLink.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// 2027-01-01 10:20:30 UTC, a Friday.
platform::PinnedWallClock g_pinnedClock(1798798830LL * 1000);

class PathsLogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRegistry_ = platform::RegistryFolder();
        root_ = fs::temp_directory_path() / ("s1cpaths" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "L");
        fs::create_directories(root_ / "R");
        fs::create_directories(root_ / "cwd");
        fs::create_directories(root_ / "registry");
        platform::SetRegistryFolder((root_ / "registry").string());
        platform::SetDriveMap({{'L', (root_ / "L").string()}, {'R', (root_ / "R").string()}});
        session_.profiles[0].logDrive = "L";
        session_.profiles[1].logDrive = "L";
        session_.profiles[0].reportDrive = "R";
        session_.profiles[1].reportDrive = "R";
        session_.userIds = {1234, 812};
        saved_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        setenv("TZ", "UTC", 1);
        tzset();
        platform::SetClock(&g_pinnedClock);
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        platform::SetClock(nullptr);
        fs::current_path(saved_);
        platform::ResetDriveMap();
        platform::SetRegistryFolder(savedRegistry_);
        fs::remove_all(root_);
    }
    fs::path root_, saved_;
    std::string savedRegistry_;
    FakeSessionLink session_;
};

TEST_F(PathsLogsTest, EveryKindInBothMarkets) {
    struct Case {
        int16_t kind;
        const char* cm;
        const char* cd;
    };
    const Case cases[] = {
        {0, "L:\\VranCDData-QWX", "L:\\VranCDData-QWX"},
        {1, "L:\\VranCDData-QWX\\Colour", "L:\\VranCDData-QWX\\Colour"},
        {2, "L:\\VranCDData-QWX\\Images", "L:\\VranCDData-QWX\\Images"},
        {3, "L:\\VranCDData-QWX\\\\User1234", "L:\\VranCDData-QWX\\CD\\User812"},
        {4, "L:\\VRANCDDB-QWX", "L:\\VRANCDDB-QWX"},
        {5, "L:\\VranCDDB-QWX\\BACKUP", "L:\\VranCDDB-QWX\\BACKUP"},
        {6, "L:\\VRANCDDB-QWX\\INITIAL", "L:\\VRANCDDB-QWX\\INITIAL"},
        {7, "L:\\VRANCDDB-QWXCM\\User1234", "L:\\VRANCDDB-QWX\\User812"},
        {8, "SOFTWARE\\ZEMLO\\VranCD-QWX", "SOFTWARE\\ZEMLO\\VranCD-QWX"},
        {9, "SOFTWARE\\ZEMLO\\VranCD-QWX\\Application Settings", "SOFTWARE\\ZEMLO\\VranCD-QWX\\Application Settings"},
        {10, "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\1234", "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\812"},
        {11, "L:\\VranCDData-QWX\\Theme", "L:\\VranCDData-QWX\\Theme"},
        {12, "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\", "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\CD"},
        {13, "L:\\VranCDData-QWX\\MWBackup", "L:\\VranCDData-QWX\\MWBackup"},
        {14, "L:\\", "L:\\"},
        {-1, "L:\\", "L:\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUtility::GetPath(0, c.kind), c.cm) << c.kind;
        EXPECT_EQ(CUtility::GetPath(1, c.kind), c.cd) << c.kind;
    }
    // A drive that is not one letter gives a path the file layer refuses.
    session_.profiles[1].logDrive = "LL";
    std::string native;
    EXPECT_FALSE(platform::ResolvePath(CUtility::GetPath(1, 7), native));
}

TEST_F(PathsLogsTest, BackupFoldersByFlag) {
    EXPECT_EQ(CUtility::GetBackupFolder(1, "", 0, 0), "L:\\VRANCDDB-QWX\\");
    EXPECT_EQ(CUtility::GetBackupFolder(0, "x.db", 1, 0), "L:\\VRANCDDB-QWX\\CM\\User1234\\x.db");
    EXPECT_EQ(CUtility::GetBackupFolder(1, "", 1, 0), "L:\\VRANCDDB-QWX\\CD\\User812\\");
    EXPECT_EQ(CUtility::GetBackupFolder(1, "", 1, 1), "A:\\BackUpCDDB-QWX\\CD\\User812\\");
    CRegistry key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX", "Application Settings", 1), 1);
    ASSERT_EQ(key.WriteString("BackUPDrive", "Q"), 1);
    EXPECT_EQ(CUtility::GetBackupFolder(0, "t", 0, 1), "Q:\\BackUpCDDB-QWX\\t");
}

TEST_F(PathsLogsTest, LogsAreByteExactOnAPinnedClock) {
    CUtility::WriteAppLog("first");
    CUtility::WriteAppLog("second");
    EXPECT_EQ(ReadAll(root_ / "cwd" / "appln.log"),
              "\r\n ERROR: Time: 10:20:30  Date:  1/ 1/2027 \r\n first\r\n"
              "\r\n ERROR: Time: 10:20:30  Date:  1/ 1/2027 \r\n second\r\n");

    fs::create_directories(root_ / "R" / "VranCDData-QWX");  // the installer's data folder
    CUtility::WriteStpLog("Passive order cancelled");
    EXPECT_EQ(ReadAll(root_ / "R" / "VranCDData-QWX" / "CD" / "User812" / "stp.log"),
              "Fri Jan  1 10:20:30 2027 \r\nPassive order cancelled\r\n");
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);

    // The first folder cannot be made: the message names the log and why.
    const struct {
        const char* drive;
        const char* text;
    } refusals[] = {
        {"Z", "Cannot Write Self Trade Prevention log Z:\\VranCDData-QWX\\CD\\User812\\stp.log: cannot create the "
              "folder Z:\\VranCDData-QWX\\CD (drive Z is not configured)"},
        {"L", "Cannot Write Self Trade Prevention log L:\\VranCDData-QWX\\CD\\User812\\stp.log: cannot create the "
              "folder L:\\VranCDData-QWX\\CD (the path was not found)"},  // no data folder on L
    };
    for (const auto& r : refusals) {
        platform::MessageBoxService::Instance().Clear();
        session_.profiles[1].reportDrive = r.drive;
        CUtility::WriteStpLog("lost");
        ASSERT_EQ(platform::MessageBoxService::Instance().Texts().size(), 1u);
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts()[0], r.text);
    }

    fs::remove(root_ / "cwd" / "appln.log");
    fs::create_directory(root_ / "cwd" / "appln.log");
    CUtility::WriteAppLog("lost");
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(), "Error opening Application Log File.");
}

TEST_F(PathsLogsTest, TextFilesAsLines) {
    const std::string path = "L:\\lines.txt";
    EXPECT_EQ(CUtility::WriteFileLines(path, {"one\n", "two\n"}), 1);
    std::vector<std::string> lines{"stale"};
    EXPECT_EQ(CUtility::ReadFileLines(path, lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\n", ""}));
    EXPECT_EQ(ReadAll(root_ / "L" / "lines.txt"), "one\r\ntwo\r\n");  // text mode

    EXPECT_EQ(CUtility::WriteFileLines("L:\\empty.txt", {}), 0);
    EXPECT_TRUE(fs::exists(root_ / "L" / "empty.txt"));
    EXPECT_EQ(fs::file_size(root_ / "L" / "empty.txt"), 0u);
    EXPECT_EQ(CUtility::ReadFileLines("L:\\missing.txt", lines), 0);

    // A line longer than one read keeps together.
    const std::string longLine(3000, 'x');
    EXPECT_EQ(CUtility::WriteFileLines(path, {longLine}), 1);
    EXPECT_EQ(CUtility::ReadFileLines(path, lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{longLine}));

    EXPECT_EQ(CUtility::HasFileExtension("DATA.TXT", {".csv", ".txt"}), 1);
    EXPECT_EQ(CUtility::HasFileExtension("data.txt", {".TXT"}), 0);
    EXPECT_EQ(CUtility::HasFileExtension("data", {".txt"}), 0);
    EXPECT_EQ(CUtility::HasFileExtension("dir.v2\\data", {".v2\\data"}), 0);
    char name[129] = "report.txt";
    CUtility::CutAfterLastDot(name);
    EXPECT_STREQ(name, "report.");
    std::strcpy(name, "nodot");
    CUtility::CutAfterLastDot(name);
    EXPECT_STREQ(name, "");
}

TEST_F(PathsLogsTest, DeletedTreeLeavesALinksTargetAlone) {
    fs::create_directories(root_ / "L" / "tree" / "sub");
    fs::create_directories(root_ / "L" / "keep");
    std::ofstream(root_ / "L" / "keep" / "kept.txt") << "x";
    std::ofstream(root_ / "L" / "tree" / "sub" / "a.txt") << "a";
    fs::create_directory_symlink(root_ / "L" / "keep", root_ / "L" / "tree" / "link");
    CUtility::DeleteFolderTree("L:\\tree");
    EXPECT_FALSE(fs::exists(root_ / "L" / "tree"));
    EXPECT_TRUE(fs::exists(root_ / "L" / "keep" / "kept.txt"));
}

TEST_F(PathsLogsTest, OsCheckKeepsEqualRecordsAndDropsThemesOtherwise) {
    const fs::path data = root_ / "L" / "VranCDData-QWX";
    const fs::path marker = data / "OsVer";
    auto makeTheme = [&] {
        fs::create_directories(data / "Theme");
        std::ofstream(data / "Theme" / "Blue.thm") << "t";
    };
    const std::string recorded("\x00\x00\x00\x00\x06\x00\x00\x00", 8);  // minor 0, major 6

    struct Case {
        const char* what;
        bool exists;
        std::string content;
        bool themesKept;
        size_t boxes;
    };
    const Case cases[] = {
        {"missing", false, "", false, 0},
        {"empty", true, "", false, 0},
        {"equal", true, recorded, true, 0},
        {"foreign", true, std::string("\x01\x00\x00\x00\x05\x00\x00\x00", 8), false, 1},
    };
    for (const auto& c : cases) {
        makeTheme();
        fs::remove(marker);
        if (c.exists) std::ofstream(marker, std::ios::binary) << c.content;
        platform::MessageBoxService::Instance().Clear();
        session_.windows6 = 0;
        EXPECT_EQ(CUtility::CheckOsChange(), 1);
        EXPECT_EQ(fs::exists(data / "Theme" / "Blue.thm"), c.themesKept) << c.what;
        EXPECT_EQ(ReadAll(marker), recorded) << c.what;
        EXPECT_EQ(platform::MessageBoxService::Instance().Count(), c.boxes) << c.what;
        EXPECT_EQ(session_.windows6, 1);
    }
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts()[0],
              "An O.S. change has been detected, your earlier settings will be deleted");
}

TEST(Crc, TheIeeeTableAndItsUpdateStep) {
    uint32_t table[256];
    CUtility::BuildCrcTable(table);
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    // No inversion at either end: the standard CRC-32 of "123456789" once
    // the caller inverts.
    const char* text = "123456789";
    EXPECT_EQ(~CUtility::UpdateCrc(9, 0xFFFFFFFFu, text, table), 0xCBF43926u);
}

}  // namespace
