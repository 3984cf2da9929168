// The programs the live test starts: each child is ended when its owner goes
// (SIGTERM, then SIGKILL after a bound), so nothing outlives a failed test.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace live {

struct Launch {
    std::vector<std::string> argv;
    std::map<std::string, std::string> env;  // set over the test's own ("" removes)
    std::string folder;                      // working folder; "" keeps the test's
    std::string output;                      // standard output and error go here; "" to /dev/null
    int extraFd = -1;                        // kept open in the child under the same number
};

class Child {
public:
    Child() = default;
    explicit Child(const Launch& launch);
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // True while the child runs; once it has ended, its wait status is kept.
    bool Running();
    // SIGTERM, then SIGKILL when it has not ended within boundMs; the wait
    // status (or -1 when it had to be killed).
    int Stop(int boundMs = 5000);
    // Waits up to boundMs for the child to end by itself; true when it did.
    bool WaitForEnd(int boundMs);
    int WaitStatus() const { return status_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    bool ended_ = false;
};

// Runs a program to its end (bounded); its exit code, or -1.
int RunToEnd(const Launch& launch, int boundMs = 30000);

}  // namespace live
