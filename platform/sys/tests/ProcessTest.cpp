#include "platform/sys/Process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/Help.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

TEST(Process, ArgumentsReachTheProgramUnchanged) {
    testsupport::TempFolder tmp;
    std::string out = tmp.path + "/out";
    // A shell would expand these; an argument vector hands them over as they are.
    int code = platform::RunProcess({"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"; exit 7", out, "a b", "$HOME",
                                     ";rm -rf x", "*"});
    EXPECT_EQ(code, 7);
    std::ifstream in(out);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "a b|$HOME|;rm -rf x|*|");
    EXPECT_EQ(platform::RunProcess({"/nonexistent/program"}), -1);
    EXPECT_EQ(platform::StartProcess({}), -1);
    int pid = platform::StartProcess({"sleep", "5"});
    ASSERT_GT(pid, 0);
    int exitCode = 0;
    EXPECT_FALSE(platform::WaitProcess(pid, exitCode, 0));
    kill(pid, SIGTERM);
    EXPECT_TRUE(platform::WaitProcess(pid, exitCode));
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    EXPECT_EQ(platform::CurrentProcessId(), getpid());
    EXPECT_TRUE(std::filesystem::exists(platform::ExecutablePath()));
    int major = -1, minor = -1;
    EXPECT_TRUE(platform::OsVersion(major, minor));
    EXPECT_GT(major, 0);
}

TEST(Help, OpensAnExistingHelpFileOnly) {
    testsupport::TempFolder tmp;
    std::filesystem::create_directories(tmp.path + "/VRANCDDB-QWX");
    std::ofstream(tmp.path + "/VRANCDDB-QWX/Vran-FXDHelp.chm") << "help";
    platform::SetDriveMap({{'D', tmp.path}});
    std::vector<std::string> opened;
    platform::SetHelpOpener([&](const std::string& native) {
        opened.push_back(native);
        return true;
    });
    EXPECT_TRUE(platform::OpenHelpFile("D:\\VRANCDDB-QWX\\Vran-FXDHelp.chm"));
    EXPECT_FALSE(platform::OpenHelpFile("D:\\VRANCDDB-QWX\\Missing.chm"));
    EXPECT_FALSE(platform::OpenHelpFile("A:\\Vran-FXDHelp.chm"));
    EXPECT_EQ(opened, std::vector<std::string>{tmp.path + "/VRANCDDB-QWX/Vran-FXDHelp.chm"});
    platform::SetHelpOpener(nullptr);
    platform::ResetDriveMap();
}

}  // namespace
