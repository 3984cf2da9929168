/*
 * Logs every failure, then lets the one caller that turns g_BoxUp from false to true post a
 * message box to the main thread. The posted task shares a pointer whose deleter clears the flag,
 * so a refused post frees it as well.
 */
#include "printing/PrintFailureBox.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "app/MainThreadTask.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace printfailure {

namespace {

std::atomic<bool> g_BoxUp{false};

std::mutex& PosterMutex() {
    static std::mutex mutex;
    return mutex;
}
TaskPoster& Poster() {
    static TaskPoster poster;
    return poster;
}

bool PostToMainThread(std::function<void()> task) {
    TaskPoster poster;
    {
        // The poster is copied under the lock but called outside it, so it may itself call
        // SetTaskPoster without a deadlock.
        std::lock_guard lock(PosterMutex());
        poster = Poster();
    }
    return poster ? poster(std::move(task)) : mainthread::Post(std::move(task));
}

}  // namespace

void Show(const std::string& text) {
    CUtility::WriteAppLog("Printing: " + text);
    bool expected = false;
    if (!g_BoxUp.compare_exchange_strong(expected, true)) return;  // one box is enough
    // The next box may come once this task is gone, run or dropped unrun.
    std::shared_ptr<void> done(nullptr, [](void*) { g_BoxUp.store(false); });
    PostToMainThread([text, done] { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); });
}

void SetTaskPoster(TaskPoster poster) {
    std::lock_guard lock(PosterMutex());
    Poster() = std::move(poster);
}

}  // namespace printfailure
