// The rows a list shows, in the order it shows them, for lists of a hundred
// thousand rows: a row is reached by its index, and inserting or removing one
// anywhere moves at most a block of pointers, not the rows after it. The rows
// are borrowed (their owner keeps them). A list kept sorted finds the place
// of a row by binary search (LowerBound).
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace ui {

template <class T>
class CRowOrder {
public:
    using value_type = T*;

    // Reads rows by index; also what insert and erase take for a place.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        const_iterator() = default;
        const_iterator(const CRowOrder* rows, size_t at) : rows_(rows), at_(at) {}
        T* operator*() const { return (*rows_)[at_]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return const_iterator(rows_, at_++); }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator& operator+=(difference_type n) { return at_ += static_cast<size_t>(n), *this; }
        const_iterator operator+(difference_type n) const { return const_iterator(rows_, at_ + static_cast<size_t>(n)); }
        const_iterator operator-(difference_type n) const { return const_iterator(rows_, at_ - static_cast<size_t>(n)); }
        difference_type operator-(const const_iterator& o) const {
            return static_cast<difference_type>(at_) - static_cast<difference_type>(o.at_);
        }
        T* operator[](difference_type n) const { return (*rows_)[at_ + static_cast<size_t>(n)]; }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }
        bool operator!=(const const_iterator& o) const { return at_ != o.at_; }
        bool operator<(const const_iterator& o) const { return at_ < o.at_; }
        size_t Index() const { return at_; }

    private:
        const CRowOrder* rows_ = nullptr;
        size_t at_ = 0;
    };

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* operator[](size_t i) const {
        const size_t b = BlockOf(i);
        return blocks_[b][i - starts_[b]];
    }
    T* front() const { return (*this)[0]; }
    T* back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

    void clear() {
        blocks_.clear();
        starts_.clear();
        size_ = 0;
    }
    // The rows of a vector, in its order.
    void assign(const std::vector<T*>& rows) {
        clear();
        for (size_t at = 0; at < rows.size(); at += kFill) {
            const size_t end = std::min(rows.size(), at + kFill);
            blocks_.emplace_back(rows.begin() + static_cast<std::ptrdiff_t>(at),
                                 rows.begin() + static_cast<std::ptrdiff_t>(end));
        }
        Restart(0);
    }
    std::vector<T*> ToVector() const {
        std::vector<T*> out;
        out.reserve(size_);
        for (const auto& b : blocks_) out.insert(out.end(), b.begin(), b.end());
        return out;
    }
    void push_back(T* row) { insert(end(), row); }
    // Before the row at `at` (at the end when at is end()).
    void insert(const_iterator at, T* row) { InsertAt(at.Index(), row); }
    void erase(const_iterator at) { EraseAt(at.Index()); }

    void InsertAt(size_t i, T* row) {
        if (blocks_.empty()) {
            blocks_.emplace_back(1, row);
            Restart(0);
            return;
        }
        size_t b = i >= size_ ? blocks_.size() - 1 : BlockOf(i);
        std::vector<T*>& block = blocks_[b];
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(i - starts_[b]), row);
        if (block.size() > kMost) {
            // Split in two halves of kFill.
            std::vector<T*> upper(block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2), block.end());
            block.resize(block.size() / 2);
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
            starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, 0);
        }
        ++size_;
        Restart(b);
    }
    void EraseAt(size_t i) {
        const size_t b = BlockOf(i);
        std::vector<T*>& block = blocks_[b];
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(i - starts_[b]));
        --size_;
        if (block.empty()) {
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
            starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(b));
            Restart(b == 0 ? 0 : b - 1);
            return;
        }
        Restart(b);
    }
    // The first index whose row is not less than key by less(row, key), in
    // a list sorted by less; size() when there is none.
    template <class Key, class Less>
    size_t LowerBound(const Key& key, Less less) const {
        // The first block whose last row is not less than the key.
        size_t lo = 0, hi = blocks_.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (less(blocks_[mid].back(), key)) lo = mid + 1;
            else hi = mid;
        }
        if (lo == blocks_.size()) return size_;
        const std::vector<T*>& block = blocks_[lo];
        const auto at = std::lower_bound(block.begin(), block.end(), key,
                                         [&](T* row, const Key& k) { return less(row, k); });
        return starts_[lo] + static_cast<size_t>(at - block.begin());
    }

private:
    // Blocks are filled to kFill and split past kMost rows.
    static constexpr size_t kFill = 512, kMost = 1024;

    size_t BlockOf(size_t i) const {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), i);
        return static_cast<size_t>(it - starts_.begin()) - 1;
    }
    // The first row's index of every block from b on, and the size.
    void Restart(size_t b) {
        starts_.resize(blocks_.size());
        size_t at = b == 0 || b > blocks_.size() ? 0 : starts_[b - 1] + blocks_[b - 1].size();
        if (b > blocks_.size()) b = 0;
        for (size_t k = b; k < blocks_.size(); ++k) {
            starts_[k] = at;
            at += blocks_[k].size();
        }
        size_ = at;
    }

    std::vector<std::vector<T*>> blocks_;
    std::vector<size_t> starts_;
    size_t size_ = 0;
};

}  // namespace ui
