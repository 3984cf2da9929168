// The posted messages of one queue, oldest first: a growable ring, so posting
// and taking the oldest never allocate once the ring has grown to its load.
// Each message may carry the id of the key state that came with its input, and
// the release of a block it carries should it be dropped undelivered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window/PostWithRelease.h"

namespace platform::detail {

class MessageRing {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    MSG& operator[](size_t i) { return Slot(i).msg; }
    uint32_t InputAt(size_t i) { return Slot(i).input; }
    platform::DroppedMessageRelease ReleaseAt(size_t i) { return Slot(i).release; }

    void push_back(const MSG& m, uint32_t input = 0, platform::DroppedMessageRelease release = nullptr) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) & (slots_.size() - 1)] = Entry{m, input, release};
        ++count_;
    }
    void pop_front() {
        head_ = (head_ + 1) & (slots_.size() - 1);
        --count_;
    }
    // Removes the i-th oldest message, keeping the order of the rest.
    void erase(size_t i) {
        if (i == 0) {
            pop_front();
            return;
        }
        for (size_t k = i; k + 1 < count_; ++k) Slot(k) = Slot(k + 1);
        --count_;
    }
    template <class Pred>
    void remove_if(Pred pred) {
        size_t kept = 0;
        for (size_t i = 0; i < count_; ++i) {
            if (!pred((*this)[i])) Slot(kept++) = Slot(i);
        }
        count_ = kept;
    }

private:
    struct Entry {
        MSG msg;
        uint32_t input;
        platform::DroppedMessageRelease release;
    };
    Entry& Slot(size_t i) { return slots_[(head_ + i) & (slots_.size() - 1)]; }

    void Grow() {
        std::vector<Entry> next(slots_.empty() ? 64 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) next[i] = Slot(i);
        slots_.swap(next);
        head_ = 0;
    }

    std::vector<Entry> slots_;  // size is zero or a power of two
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace platform::detail
