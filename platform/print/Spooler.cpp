/*
 * One detached thread takes jobs from a locked queue in the order they were queued and hands each
 * to a file, a folder or CUPS. A job that is given loses its spool file; one that is not has the
 * file moved to held/ and its reason logged and passed to the failure handler. The first queued
 * job starts the thread. Waiters rely on the queue and the busy flag together, so both change
 * under the same mutex.
 */
#include "platform/print/Spooler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/print/Delivery.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/sys/SysFolders.h"
#include "platform/window/Clock.h"

namespace platform::print {
namespace {

struct SpoolerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<SpoolJob> queue;
    // True from the moment a job leaves the queue until it is given or held; an empty queue alone
    // does not mean the work is done.
    bool busy = false;
    bool started = false;
    std::function<void(const std::string&)> failureHandler;
};
SpoolerState& State() {
    static auto* s = new SpoolerState;  // the thread outlives every static
    return *s;
}

// Moves the job's file to held/ and tells the user why it was not printed.
void Hold(const SpoolJob& job, const std::string& reason) {
    const std::string held = SpoolFolder() + "/held";
    std::string kept = job.spoolPath;
    if (MakeNativeFolders(held, 0700)) {
        std::string target = held + "/" + kept.substr(kept.find_last_of('/') + 1);
        // If the move fails, kept still names the spool file, so the text below tells where the
        // document really is.
        if (::rename(job.spoolPath.c_str(), target.c_str()) == 0) kept = target;
    }
    const std::string text = "The job \"" + job.name + "\" could not be given to printer \"" + job.printer.name +
                             "\": " + reason + ". It is kept as " + kept + ".";
    ReportPrintFailure(text);
    std::function<void(const std::string&)> handler;
    {
        // The handler is copied under the lock and called without it, so it may queue a job or
        // replace itself without a deadlock. The job still counts as busy then: a handler that
        // calls WaitForJobs waits its full time and gets false.
        std::lock_guard lock(State().mutex);
        handler = State().failureHandler;
    }
    if (handler) handler(text);
}

void Deliver(const SpoolJob& job) {
    std::string reason;
    bool given = false;
    switch (job.printer.kind) {
        case PrinterKind::File:
            // Without a folder the printer's name is itself passed as the target file.
            given = job.printer.folder.empty() ? DeliverToFile(job, job.printer.name, reason)
                                               : DeliverToFolder(job, job.printer.folder, reason);
            break;
        case PrinterKind::Ipp:
        case PrinterKind::Cups: given = DeliverToCups(job, reason); break;
    }
    if (given) ::unlink(job.spoolPath.c_str());
    else Hold(job, reason);
}

void Run() {
    SpoolerState& s = State();
    for (;;) {
        SpoolJob job;
        {
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&] { return !s.queue.empty(); });
            job = std::move(s.queue.front());
            s.queue.pop_front();
            // Set under the same lock as the pop; otherwise WaitForJobs could see an empty queue
            // and no work while this job is still in hand.
            s.busy = true;
        }
        // Runs without the lock, so a slow printer does not hold up callers that queue more jobs.
        Deliver(job);
        {
            std::lock_guard lock(s.mutex);
            s.busy = false;
        }
        s.idle.notify_all();
    }
}

// Works byte by byte: a character of two UTF-8 bytes becomes two underscores.
char Kept(char c) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '-' || c == '_' || c == '.';
    return keep ? c : '_';
}

}  // namespace

void QueueJob(SpoolJob job) {
    SpoolerState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(std::move(job));
        if (!s.started) {
            // Tested and set under the lock, so two first callers cannot start two threads, which
            // would break the order of jobs.
            s.started = true;
            std::thread(Run).detach();
            // A program that ends gives its last jobs a moment to reach their printer.
            std::atexit([] { WaitForJobs(5000); });
        }
    }
    s.wake.notify_one();
}

bool WaitForJobs(int ms) {
    SpoolerState& s = State();
    std::unique_lock lock(s.mutex);
    return s.idle.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.queue.empty() && !s.busy; });
}

void SetPrintFailureHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(State().mutex);
    State().failureHandler = std::move(handler);
}

int NextJobId() {
    static std::atomic<int> next{1};
    return next++;
}

std::string FolderFileName(const std::string& docName, int jobId, long long wallMs) {
    std::time_t secs = static_cast<std::time_t>(wallMs / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char stamp[96];
    // The prefix is 23 characters long in local time; the remainder keeps the number to six
    // digits, so job 1000042 shows as 000042.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%06d-", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, jobId % 1000000);
    std::string name;
    for (char c : docName) {
        if (name.size() == 64) break;
        name += Kept(c);
    }
    // A name of dots alone would read as a folder step.
    if (name.find_first_not_of('.') == std::string::npos) name = "job";
    // An empty document name also ends up as "job" here, because it holds nothing but dots either.
    return stamp + name + ".pdf";
}

}  // namespace platform::print
