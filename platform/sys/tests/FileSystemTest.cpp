#include "platform/sys/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/FileHook.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp_.path + "/D");
        fs::create_directories(tmp_.path + "/outside");
        platform::SetDriveMap({{'D', tmp_.path + "/D"}});
    }
    void TearDown() override {
        platform::RegisterFileHook(nullptr);
        platform::ResetDriveMap();
    }
    void Put(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(tmp_.path + "/D/" + rel).parent_path());
        std::ofstream(tmp_.path + "/D/" + rel) << text;
    }
    // A fresh folder on another file system than the test's, mapped to E:
    // (D: stays the test's); empty when there is none.
    std::string SecondFileSystem() {
        std::string other = "/dev/shm/fsmove-XXXXXX";
        struct stat a, b;
        if (stat("/dev/shm", &b) != 0 || stat(tmp_.path.c_str(), &a) != 0 || a.st_dev == b.st_dev ||
            !mkdtemp(other.data()))
            return {};
        platform::SetDriveMap({{'D', tmp_.path + "/D"}, {'E', other}});
        return other;
    }
    bool OnDisk(const std::string& rel) { return fs::exists(fs::symlink_status(tmp_.path + "/D/" + rel)); }
    testsupport::TempFolder tmp_;
};

TEST_F(FileSystemTest, FoldersAreCreatedAndFoundWhateverTheCase) {
    EXPECT_TRUE(platform::CreateFolder("D:\\VranCDData-QWX"));
    EXPECT_FALSE(platform::CreateFolder("D:\\VRANCDDATA-QWX"));
    EXPECT_EQ(platform::LastFileError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(platform::CreateFolder("D:\\No\\Parent"));
    EXPECT_EQ(platform::LastFileError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(platform::CreateFolderTree("D:\\VRANCDDATA-QWX\\CD\\User12"));
    EXPECT_TRUE(fs::is_directory(tmp_.path + "/D/VranCDData-QWX/CD/User12"));
    EXPECT_TRUE(platform::FolderExists("d:\\vrancddata-qwx\\cd"));
    EXPECT_FALSE(platform::FileExists("D:\\VranCDData-QWX"));
    EXPECT_FALSE(platform::CreateFolder("A:\\BackUpCDDB-QWX"));  // an absent drive, quietly
    EXPECT_FALSE(platform::FolderExists("A:\\"));
}

TEST_F(FileSystemTest, DeleteFolderTreeNeverFollowsLinks) {
    Put("Theme/a.thm", "x");
    Put("Theme/sub/b.thm", "y");
    std::ofstream(tmp_.path + "/outside/precious") << "keep";
    ASSERT_EQ(symlink((tmp_.path + "/outside").c_str(), (tmp_.path + "/D/Theme/sub/link").c_str()), 0);
    EXPECT_TRUE(platform::DeleteFolderTree("D:\\THEME"));
    EXPECT_FALSE(OnDisk("Theme"));
    EXPECT_TRUE(fs::exists(tmp_.path + "/outside/precious"));
    // A read-only file stops the deletion and the folder stays.
    Put("Ro/f", "z");
    chmod((tmp_.path + "/D/Ro/f").c_str(), 0444);
    EXPECT_FALSE(platform::DeleteFolderTree("D:\\Ro"));
    EXPECT_TRUE(OnDisk("Ro/f"));
}

TEST_F(FileSystemTest, CopyMoveDeleteAndAttributes) {
    Put("a.txt", "alpha");
    EXPECT_TRUE(platform::CopyFile("D:\\A.TXT", "D:\\b.txt", true));
    EXPECT_FALSE(platform::CopyFile("D:\\a.txt", "D:\\B.txt", true));
    EXPECT_EQ(platform::LastFileError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(platform::CopyFile("D:\\a.txt", "D:\\B.txt", false));
    EXPECT_FALSE(platform::MoveFile("D:\\a.txt", "D:\\b.txt"));
    EXPECT_TRUE(platform::MoveFile("D:\\a.txt", "D:\\c.txt"));
    EXPECT_FALSE(OnDisk("a.txt"));
    EXPECT_TRUE(platform::MoveFile("D:\\c.txt", "D:\\b.txt", true));
    EXPECT_TRUE(platform::MoveFile("D:\\b.txt", "D:\\B.TXT"));  // only the case changes
    EXPECT_TRUE(OnDisk("B.TXT"));
    EXPECT_FALSE(OnDisk("b.txt"));
    EXPECT_TRUE(platform::SetReadOnly("D:\\b.txt", true));
    EXPECT_TRUE(platform::IsReadOnly("D:\\B.TXT"));
    EXPECT_FALSE(platform::DeleteFile("D:\\b.txt"));
    EXPECT_EQ(platform::LastFileError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(platform::SetReadOnly("D:\\b.txt", false));
    EXPECT_TRUE(platform::DeleteFile("D:\\b.txt"));
    EXPECT_FALSE(platform::DeleteFile("D:\\b.txt"));
    EXPECT_EQ(platform::LastFileError(), ERROR_FILE_NOT_FOUND);
    uint64_t freeBytes = 0, total = 0;
    EXPECT_TRUE(platform::FreeSpace("D:\\", freeBytes, total));
    EXPECT_GT(total, 0u);
    EXPECT_EQ(platform::DriveType("D:\\"), static_cast<UINT>(platform::kDriveFixed));
    EXPECT_EQ(platform::DriveType("A:\\"), static_cast<UINT>(platform::kDriveNoRootDir));
}

TEST_F(FileSystemTest, MoveAcrossFileSystemsCopiesThenDeletes) {
    std::string other = SecondFileSystem();
    if (other.empty()) GTEST_SKIP() << "no second file system";
    Put("m.txt", "moved");
    EXPECT_TRUE(platform::MoveFile("D:\\m.txt", "E:\\m.txt"));
    EXPECT_FALSE(OnDisk("m.txt"));
    std::ifstream in(other + "/m.txt");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "moved");
    fs::remove_all(other);
}

TEST_F(FileSystemTest, FoldersMoveAcrossFileSystemsWhole) {
    std::string other = SecondFileSystem();
    if (other.empty()) GTEST_SKIP() << "no second file system";
    Put("u1/user.dat", "records");
    Put("u1/Sub/deeper.txt", "deep");
    ASSERT_EQ(symlink("user.dat", (tmp_.path + "/D/u1/link").c_str()), 0);
    EXPECT_TRUE(platform::MoveFile("D:\\u1", "E:\\u1"));
    EXPECT_FALSE(fs::exists(tmp_.path + "/D/u1"));
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::string text;
        std::getline(in, text);
        return text;
    };
    EXPECT_EQ(read(other + "/u1/user.dat"), "records");
    EXPECT_EQ(read(other + "/u1/Sub/deeper.txt"), "deep");
    EXPECT_TRUE(fs::is_symlink(other + "/u1/link"));
    // Onto a folder that is there: refused, both stay.
    Put("u2/x.txt", "x");
    fs::create_directories(other + "/u2");
    EXPECT_FALSE(platform::MoveFile("D:\\u2", "E:\\u2", true));
    EXPECT_TRUE(OnDisk("u2/x.txt"));
    fs::remove_all(other);
}

TEST_F(FileSystemTest, WildcardListing) {
    for (const char* n : {"ORD01.DAT", "ord02.dat", "Ord10.txt", "noext", "x.y.dat"}) Put(std::string("L/") + n, "");
    fs::create_directories(tmp_.path + "/D/L/Sub.dat");
    auto names = [](const std::vector<platform::FindEntry>& v) {
        std::vector<std::string> out;
        for (const auto& e : v) out.push_back(e.name + (e.isFolder ? "/" : ""));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(platform::FindFiles("D:\\l\\*.dat")), (V{"ORD01.DAT", "Sub.dat/", "ord02.dat", "x.y.dat"}));
    EXPECT_EQ(names(platform::FindFiles("D:\\L\\ord??.*")), (V{"ORD01.DAT", "Ord10.txt", "ord02.dat"}));
    EXPECT_EQ(platform::FindFiles("D:\\L\\*.*").size(), 6u);
    EXPECT_EQ(names(platform::FindFiles("D:\\L\\*.")), (V{"noext"}));
    EXPECT_TRUE(platform::FindFiles("D:\\L\\*.zip").empty());
    EXPECT_TRUE(platform::FindFiles("D:\\Missing\\*.*").empty());
}

// Takes over every operation on names ending in ".db", as the engine does for its open stores.
class RecordingHook : public platform::FileHook {
public:
    platform::FileHookResult CopyFile(const std::string& from, const std::string&, bool) override {
        return Claim("copy " + from);
    }
    platform::FileHookResult RenameFile(const std::string& from, const std::string&) override {
        return Claim("rename " + from);
    }
    platform::FileHookResult DeleteFile(const std::string& path) override { return Claim("delete " + path); }
    std::vector<std::string> seen;

private:
    platform::FileHookResult Claim(const std::string& what) {
        if (what.size() < 3 || what.compare(what.size() - 3, 3, ".db") != 0) return platform::FileHookResult::kNotMine;
        seen.push_back(what.substr(0, what.find(' ')));
        return platform::FileHookResult::kDone;
    }
};

TEST_F(FileSystemTest, OpenStoresGoThroughTheEngineHook) {
    RecordingHook hook;
    platform::RegisterFileHook(&hook);
    Put("s.db", "store");
    Put("plain.txt", "p");
    EXPECT_TRUE(platform::CopyFile("D:\\s.db", "D:\\t.db", false));
    EXPECT_TRUE(platform::MoveFile("D:\\s.db", "D:\\u.db"));
    EXPECT_TRUE(platform::DeleteFile("D:\\s.db"));
    EXPECT_EQ(hook.seen, (std::vector<std::string>{"copy", "rename", "delete"}));
    EXPECT_TRUE(OnDisk("s.db"));  // the hook did the work, the file system did nothing
    EXPECT_TRUE(platform::DeleteFile("D:\\plain.txt"));
    EXPECT_FALSE(OnDisk("plain.txt"));
}

}  // namespace
