#include "platform/sys/CrashDump.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <ctime>

#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

__attribute__((noinline)) void CrashHere(int how) {
    if (how == 0) raise(SIGSEGV);
    if (how == 1) abort();
    volatile int zero = 0;
    raise(SIGFPE + zero);
}

struct CrashCase {
    int how;
    int signal;
    const char* name;
};

TEST(CrashDump, FatalSignalLeavesAPrivateDumpWithABacktrace) {
    const CrashCase cases[] = {{0, SIGSEGV, "SIGSEGV"}, {1, SIGABRT, "SIGABRT"}, {2, SIGFPE, "SIGFPE"}};
    for (const auto& c : cases) {
        testsupport::TempFolder tmp;
        fs::create_directories(tmp.path + "/VRANCDDB-QWX");
        pid_t pid = fork();
        if (pid == 0) {
            platform::SetDriveMap({{'D', tmp.path}});
            umask(0);  // the dump is private whatever the umask says
            if (!platform::InstallCrashHandler("D:\\VRANCDDB-QWX\\", "VRANCDCrash")) _exit(3);
            CrashHere(c.how);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name << " status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        std::vector<fs::path> dumps;
        for (const auto& e : fs::directory_iterator(tmp.path + "/VRANCDDB-QWX")) dumps.push_back(e.path());
        ASSERT_EQ(dumps.size(), 1u) << c.name;
        std::string file = dumps[0].filename().string();
        EXPECT_EQ(file.rfind("VRANCDCrash_", 0), 0u) << file;
        EXPECT_EQ(file.substr(file.size() - 4), ".dmp");
        struct stat st;
        ASSERT_EQ(stat(dumps[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::ifstream in(dumps[0]);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        size_t bt = text.find("Backtrace:\n");
        ASSERT_NE(bt, std::string::npos) << text;
        EXPECT_GT(std::count(text.begin() + static_cast<long>(bt), text.end(), '\n'), 3) << text;
    }
}

int gReleaseSecond[2] = {-1, -1};  // a pipe: the first thread's handler lets the second fault

// Runs in the first thread's handler, with the dump file open: the second
// thread faults now, and the dump goes on once that thread waits for it.
void LetTheSecondThreadFault() {
    char go = 'x';
    if (write(gReleaseSecond[1], &go, 1) != 1) _exit(5);
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (platform::CrashDumpWaitersForTest() == 0 && now.tv_sec - start.tv_sec < 5);
}

TEST(CrashDump, TwoFaultingThreadsLeaveOneWholeDump) {
    testsupport::TempFolder tmp;
    fs::create_directories(tmp.path + "/VRANCDDB-QWX");
    pid_t pid = fork();
    if (pid == 0) {
        platform::SetDriveMap({{'D', tmp.path}});
        if (!platform::InstallCrashHandler("D:\\VRANCDDB-QWX\\", "VRANCDCrash")) _exit(3);
        if (pipe(gReleaseSecond) != 0) _exit(3);
        platform::SetCrashDumpOpenedHookForTest(&LetTheSecondThreadFault);
        std::thread second([] {
            char go;
            if (read(gReleaseSecond[0], &go, 1) == 1) CrashHere(0);
        });
        CrashHere(0);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::vector<fs::path> dumps;
    for (const auto& e : fs::directory_iterator(tmp.path + "/VRANCDDB-QWX")) dumps.push_back(e.path());
    ASSERT_EQ(dumps.size(), 1u);
    std::ifstream in(dumps[0]);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos) << text;
    ASSERT_GE(text.size(), 13u);
    EXPECT_EQ(text.substr(text.size() - 12), "End of dump\n") << text;
}

TEST(CrashDump, FileNameIsPreparedFromTheFolder) {
    testsupport::TempFolder tmp;
    platform::SetDriveMap({{'D', tmp.path}});
    ASSERT_TRUE(platform::InstallCrashHandler("D:\\VRANCDDB-QWX\\", "VRANCDCrash"));
    EXPECT_EQ(platform::CrashDumpFileName(1797552000), tmp.path + "/VRANCDDB-QWX/VRANCDCrash_1797552000.dmp");
    platform::RemoveCrashHandler();
    platform::ResetDriveMap();
}

}  // namespace
