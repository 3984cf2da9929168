/*
 * Starts programs with posix_spawnp and follows them to their end with waitpid and signals. Spawn
 * turns a Launch into argument and environment arrays, file actions and a signal mask, and the pid
 * it returns is what a Child holds. Running polls without blocking and records the wait status
 * once; WaitForEnd loops on it, and Stop calls both before it resorts to SIGKILL. RunToEnd takes
 * one Child through all of this and reduces its status to an exit code.
 */
#include "Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace live {

namespace {

std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    // An empty value adds nothing here, and the loop above has already dropped the inherited
    // entry, so the variable is gone from the child.
    for (const auto& [name, value] : changes)
        if (!value.empty()) env.push_back(name + "=" + value);
    return env;
}

// The pointers lead into strings, which must outlive the spawn call unchanged; the closing null
// ends the array for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

pid_t Spawn(const Launch& launch) {
    std::vector<std::string> argv = launch.argv, env = Environment(launch.env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = launch.output.empty() ? "/dev/null" : launch.output;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order they were added: descriptor 1 must be open before it is copied
    // to 2, and a relative output path is resolved before the change of folder below.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!launch.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The test's own blocked signals are not the child's.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    std::vector<char*> a = Pointers(argv), e = Pointers(env);
    if (launch.extraFd >= 0) {
        // Kept across the exec: the spawned program writes to it.
        const int flags = fcntl(launch.extraFd, F_GETFD);
        fcntl(launch.extraFd, F_SETFD, flags & ~FD_CLOEXEC);
    }
    if (posix_spawnp(&pid, a[0], &actions, &attr, a.data(), e.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

Child::Child(const Launch& launch) : pid_(Spawn(launch)) {}

bool Child::Running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child still runs. Once it has given the pid the child
    // is reaped, and ended_ keeps later calls from waiting for or signalling that number again.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = status;
        return false;
    }
    return true;
}

bool Child::WaitForEnd(int boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child that never started also leaves the loop at once, but counts as not ended.
    return pid_ > 0;
}

int Child::Stop(int boundMs) {
    if (!Running()) return status_;
    kill(pid_, SIGTERM);
    if (WaitForEnd(boundMs)) return status_;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    status_ = -1;
    return status_;
}

int RunToEnd(const Launch& launch, int boundMs) {
    Child child(launch);
    if (!child.Started()) return -1;
    if (!child.WaitForEnd(boundMs)) {
        child.Stop(1000);
        return -1;
    }
    const int status = child.WaitStatus();
    // A child that exits with 3 gives 3; one ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace live
