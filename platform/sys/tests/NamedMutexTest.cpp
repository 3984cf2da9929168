#include "platform/sys/NamedMutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "test-support/TempFolder.h"

namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRuntimeFolder(tmp_.path + "/run"); }
    void TearDown() override { platform::SetRuntimeFolder(""); }
    testsupport::TempFolder tmp_;
};

// A child that holds the name until it is killed; returns once it holds it.
pid_t HolderChild(const char* name) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        platform::NamedMutex m(name);
        char c = m.AlreadyExisted() ? 'E' : (m.IsOpen() ? 'F' : 'X');
        if (write(fds[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(fds[1]);
    char c = 0;
    ssize_t n = read(fds[0], &c, 1);
    close(fds[0]);
    return (n == 1 && c == 'F') ? pid : -1;
}

TEST_F(NamedMutexTest, SecondHolderSeesAlreadyRunningAndAKilledHolderFreesIt) {
    pid_t first = HolderChild("XFNARVXWQ");
    ASSERT_GT(first, 0);
    {
        platform::NamedMutex second("XFNARVXWQ");
        EXPECT_TRUE(second.AlreadyExisted());
        EXPECT_EQ(second.LastError(), 183u);
    }
    platform::NamedMutex other("VRANCD");
    EXPECT_FALSE(other.AlreadyExisted());  // names are independent
    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    platform::NamedMutex next("XFNARVXWQ");
    EXPECT_TRUE(next.IsOpen());
    EXPECT_EQ(next.LastError(), 0u);
}

TEST_F(NamedMutexTest, CreateAndCloseProbeLeavesNothingBehind) {
    {
        platform::NamedMutex probe("XFNARVXWQ");
        EXPECT_FALSE(probe.AlreadyExisted());
        platform::NamedMutex probe2("VRANCD");
        EXPECT_FALSE(probe2.AlreadyExisted());
    }
    for (const auto& e : std::filesystem::directory_iterator(tmp_.path + "/run"))
        EXPECT_EQ(e.path().filename().string().find("mutex-"), std::string::npos) << e.path();
    platform::NamedMutex again("XFNARVXWQ");
    EXPECT_FALSE(again.AlreadyExisted());
    platform::NamedMutex same("XFNARVXWQ");  // a second handle in one process sees the first
    EXPECT_TRUE(same.AlreadyExisted());
    same.Close();
    platform::NamedMutex third("XFNARVXWQ");
    EXPECT_TRUE(third.AlreadyExisted());  // the first handle still holds it
}

TEST_F(NamedMutexTest, OddNamesStayInsideTheFolder) {
    platform::NamedMutex m("../../escape/x");
    EXPECT_TRUE(m.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(tmp_.path + "/escape"));
}

}  // namespace
