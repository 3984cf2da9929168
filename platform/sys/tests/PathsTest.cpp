#include "platform/sys/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp_.path + "/C");
        fs::create_directories(tmp_.path + "/D/VRANCDDB-QWX/User12");
        fs::create_directories(tmp_.path + "/outside");
        platform::SetDriveMap({{'C', tmp_.path + "/C"}, {'d', tmp_.path + "/D"}});
    }
    void TearDown() override { platform::ResetDriveMap(); }
    testsupport::TempFolder tmp_;
};

TEST_F(PathsTest, TranslatesDrivesCaseAndDots) {
    struct Case {
        const char* windows;
        const char* native;  // below the temporary folder; nullptr = refused
    };
    const Case cases[] = {
        {"D:\\VRANCDDB-QWX\\User12\\orders.dat", "/D/VRANCDDB-QWX/User12/orders.dat"},
        {"d:\\VranCDDB-QWX\\user12", "/D/VRANCDDB-QWX/User12"},          // existing names keep their case
        {"D:\\VRANCDDB-QWX\\\\VRANCDCrash_1.dmp", "/D/VRANCDDB-QWX/VRANCDCrash_1.dmp"},
        {"D:/VRANCDDB-QWX/./User12/../INITIAL\\", "/D/VRANCDDB-QWX/INITIAL"},  // new names keep the case given
        {"D:", "/D"},
        {"D:\\", "/D"},
        {"C:\\New\\Deeper", "/C/New/Deeper"},
        {"D:\\..", nullptr},
        {"D:\\VRANCDDB-QWX\\..\\..\\outside", nullptr},
        {"A:\\BackUpCDDB-QWX\\", nullptr},  // no such drive
        {"DD:\\VRANCDDB-QWX", nullptr},      // a drive value that is not one letter
        {"1:\\x", nullptr},
        {"D:\\a:b", nullptr},
        {"\\VRANCDDB-QWX\\x", nullptr},      // rooted without a drive
        {"\\\\server\\share", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string out;
        bool ok = platform::ResolvePath(c.windows, out);
        if (c.native) {
            EXPECT_TRUE(ok) << c.windows;
            EXPECT_EQ(out, tmp_.path + c.native) << c.windows;
        } else {
            EXPECT_FALSE(ok) << c.windows << " -> " << out;
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST_F(PathsTest, RelativePathsStayInTheCurrentFolder) {
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir((tmp_.path + "/C").c_str()), 0);
    std::string out;
    EXPECT_TRUE(platform::ResolvePath(".\\appln.log", out));
    EXPECT_EQ(out, tmp_.path + "/C/appln.log");
    EXPECT_TRUE(platform::ResolvePath("stp.log", out));
    EXPECT_EQ(out, tmp_.path + "/C/stp.log");
    EXPECT_FALSE(platform::ResolvePath("..\\D\\x", out));
    ASSERT_EQ(chdir(old), 0);
}

TEST_F(PathsTest, LinksOutOfTheDriveAreRefused) {
    ASSERT_EQ(symlink((tmp_.path + "/outside").c_str(), (tmp_.path + "/D/escape").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent/target", (tmp_.path + "/D/dangling").c_str()), 0);
    ASSERT_EQ(symlink((tmp_.path + "/D/VRANCDDB-QWX").c_str(), (tmp_.path + "/D/inside").c_str()), 0);
    std::string out;
    EXPECT_FALSE(platform::ResolvePath("D:\\escape\\file.txt", out));
    EXPECT_FALSE(platform::ResolvePath("D:\\ESCAPE", out));
    EXPECT_FALSE(platform::ResolvePath("D:\\dangling", out));
    EXPECT_TRUE(platform::ResolvePath("D:\\inside\\User12", out));
}

TEST_F(PathsTest, DriveListAndDefaults) {
    EXPECT_EQ(platform::ConfiguredDrives(), (std::vector<char>{'C', 'D'}));
    std::string folder;
    EXPECT_TRUE(platform::DriveFolder('c', folder));
    EXPECT_FALSE(platform::DriveFolder('A', folder));
    // The default mapping creates its folders under the data folder on first use.
    testsupport::TempFolder data;
    const char* oldData = getenv("XDG_DATA_HOME");
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    std::string oldD = oldData ? oldData : "", oldC = oldConfig ? oldConfig : "";
    setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (data.path + "/config").c_str(), 1);
    platform::ResetDriveMap();
    std::string out;
    EXPECT_TRUE(platform::ResolvePath("D:\\VRANCDDB-QWX", out));
    EXPECT_EQ(out, data.path + "/vran-fxd/drives/D/VRANCDDB-QWX");
    EXPECT_TRUE(fs::is_directory(data.path + "/vran-fxd/drives/D"));
    EXPECT_FALSE(platform::ResolvePath("A:\\x", out));
    // A drives file replaces the defaults.
    fs::create_directories(data.path + "/config/vran-fxd");
    {
        FILE* f = fopen((data.path + "/config/vran-fxd/drives").c_str(), "w");
        fprintf(f, "# letters\nE = %s/e\nbad = /x\nF=relative\n", data.path.c_str());
        fclose(f);
    }
    platform::ResetDriveMap();
    EXPECT_EQ(platform::ConfiguredDrives(), std::vector<char>{'E'});
    if (oldData) setenv("XDG_DATA_HOME", oldD.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (oldConfig) setenv("XDG_CONFIG_HOME", oldC.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
