/*
 * Two flags under one mutex and condition variable carry the handshake: held_ lets the constructor
 * return, release_ lets the thread go on to give.
 */
#include "test-support/HeldOnOtherThread.h"

#include <utility>

namespace testsupport {

HeldOnOtherThread::HeldOnOtherThread(std::function<void()> take, std::function<void()> give)
    : thread_([this, take = std::move(take), give = std::move(give)] {
          take();
          {
              std::unique_lock<std::mutex> l(m_);
              held_ = true;
              cv_.notify_all();
              cv_.wait(l, [this] { return release_; });
          }
          give();
      }) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [this] { return held_; });
}

HeldOnOtherThread::~HeldOnOtherThread() { Release(); }

void HeldOnOtherThread::Release() {
    // A second call, such as the destructor's after an explicit Release, finds the thread already
    // joined and returns.
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> l(m_);
        release_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

}  // namespace testsupport
