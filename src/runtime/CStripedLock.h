// A reader/writer lock for tables that many threads read and few write:
// each reading thread takes a mutex of its own stripe (no cache line shared
// with other readers), and a writer takes every stripe. Readers never wait
// for one another, and a writer waits only for the readers inside, so a busy
// reader cannot keep a writer out as a reader-preferring lock would. Reads
// must not nest on one thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

class CStripedLock {
public:
    void lock_shared() { Stripe().lock(); }
    void unlock_shared() { Stripe().unlock(); }
    void lock() {
        for (auto& s : m_Stripes) s.mutex.lock();
    }
    void unlock() {
        for (auto& s : m_Stripes) s.mutex.unlock();
    }

private:
    static constexpr size_t kStripes = 32;
    struct alignas(64) Padded {
        std::mutex mutex;
    };

    std::mutex& Stripe() {
        // Threads take stripes in the order they first read, so up to 32
        // reading threads have one each.
        static std::atomic<size_t> next{0};
        thread_local const size_t mine = next.fetch_add(1) % kStripes;
        return m_Stripes[mine].mutex;
    }

    std::array<Padded, kStripes> m_Stripes;
};
