#include "platform/sys/Process.h"

#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace platform {

int StartProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int r = argv[0].find('/') == std::string::npos
                ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    return r == 0 ? static_cast<int>(pid) : -1;
}

bool WaitProcess(int pid, int& exitCode, int timeoutMs) {
    if (pid <= 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    int delayMs = 1;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(static_cast<pid_t>(pid), &status, timeoutMs < 0 ? 0 : WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == pid) {
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // No child-exit descriptor to wait on here: back off between polls.
        poll(nullptr, 0, delayMs);
        if (delayMs < 50) delayMs *= 2;
    }
}

int RunProcess(const std::vector<std::string>& argv) {
    int pid = StartProcess(argv);
    int code = -1;
    if (pid < 0 || !WaitProcess(pid, code)) return -1;
    return code;
}

int CurrentProcessId() { return static_cast<int>(getpid()); }

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

std::string ExecutablePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return std::string(buf, static_cast<size_t>(n));
}

bool OsVersion(int& major, int& minor) {
    struct utsname u;
    if (uname(&u) != 0) return false;
    return std::sscanf(u.release, "%d.%d", &major, &minor) == 2;
}

}  // namespace platform
