// The posted messages of one queue, oldest first: a growable ring, so posting
// and taking the oldest never allocate once the ring has grown to its load.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/window/Window.h"

namespace platform::detail {

class MessageRing {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    MSG& operator[](size_t i) { return slots_[(head_ + i) & (slots_.size() - 1)]; }

    void push_back(const MSG& m) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) & (slots_.size() - 1)] = m;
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
        for (size_t k = i; k + 1 < count_; ++k) (*this)[k] = (*this)[k + 1];
        --count_;
    }
    template <class Pred>
    void remove_if(Pred pred) {
        size_t kept = 0;
        for (size_t i = 0; i < count_; ++i) {
            if (!pred((*this)[i])) (*this)[kept++] = (*this)[i];
        }
        count_ = kept;
    }

private:
    void Grow() {
        std::vector<MSG> next(slots_.empty() ? 64 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) next[i] = (*this)[i];
        slots_.swap(next);
        head_ = 0;
    }

    std::vector<MSG> slots_;  // size is zero or a power of two
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace platform::detail
