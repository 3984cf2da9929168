// Crash tests of the user database: this test program started again to run
// one disabled child test on the test's database, killed part way through.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/sys/Process.h"

namespace ottest {

// The descriptor the child writes one byte on per step done.
constexpr int kProgressFd = 3;

// Starts the child test `childTest` with `rootVariable` naming the database
// root `root`; answers its pid and the read end of its progress pipe, or -1.
inline int StartChild(const char* childTest, const char* rootVariable, const std::string& root, int* progress) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);  // first: it may be the progress number
    posix_spawn_file_actions_adddup2(&actions, fds[1], kProgressFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string exe = platform::ExecutablePath();
    std::string filter = std::string("--gtest_filter=") + childTest;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {const_cast<char*>(exe.c_str()), filter.data(), disabled.data(), nullptr};
    ::setenv(rootVariable, root.c_str(), 1);
    pid_t pid = -1;
    const int r = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    ::unsetenv(rootVariable);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (r != 0) {
        ::close(fds[0]);
        return -1;
    }
    *progress = fds[0];
    return pid;
}

// Steps the child reported, up to `wanted`; fewer when it ended first.
inline int ReadProgress(int fd, int wanted) {
    int seen = 0;
    char b;
    while (seen < wanted && ::read(fd, &b, 1) == 1) ++seen;
    return seen;
}

}  // namespace ottest
