// A log of the last entries only: the message boxes, sounds and common dialogs
// a process asks for are kept for tests and diagnostics for the process's whole
// life, so the log keeps a ring of the newest `keep` entries and counts the rest.
// Not locked itself: its owner's lock guards it.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace platform {

template <class T>
class RecentLog {
public:
    explicit RecentLog(size_t keep = 1000) : keep_(keep == 0 ? 1 : keep) {}

    void Add(T entry) {
        if (entries_.size() == keep_) entries_.pop_front();
        entries_.push_back(std::move(entry));
        ++total_;
    }
    // The entries kept, oldest first.
    std::vector<T> Items() const { return std::vector<T>(entries_.begin(), entries_.end()); }
    const std::deque<T>& Entries() const { return entries_; }
    // Every entry added since the last Clear, kept or not.
    size_t Total() const { return total_; }
    size_t Kept() const { return keep_; }
    void Clear() {
        entries_.clear();
        total_ = 0;
    }

private:
    size_t keep_;
    std::deque<T> entries_;
    size_t total_ = 0;
};

}  // namespace platform
