// Holding something (a lock, a record type, a file) on another thread while
// a test tries it on its own.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

// Runs `take` on a thread of its own and returns once it has; that thread
// then waits until Release (or destruction) and runs `give` before it ends.
class HeldOnOtherThread {
public:
    HeldOnOtherThread(std::function<void()> take, std::function<void()> give);
    ~HeldOnOtherThread();
    HeldOnOtherThread(const HeldOnOtherThread&) = delete;
    HeldOnOtherThread& operator=(const HeldOnOtherThread&) = delete;

    // Lets the other thread give back what it took, and waits for it.
    void Release();

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool held_ = false, release_ = false;
    std::thread thread_;  // last: it starts once the members it uses exist
};

}  // namespace testsupport
