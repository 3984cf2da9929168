/*
 * Keeps one atomic handle per watch number, so windows can come and go while another thread looks
 * through them without a lock.
 */
#include "marketwatch/WatchHandles.h"

#include <atomic>

#include "marketwatch/MarketWatchRecords.h"

namespace mwhandles {
namespace {

std::atomic<HWND>* Slots() {
    static std::atomic<HWND> slots[kMwWatchCount];
    return slots;
}

bool ValidNumber(int number) { return number >= 1 && number <= kMwWatchCount; }

}  // namespace

void Enter(int number, HWND window) {
    if (ValidNumber(number)) Slots()[number - 1].store(window);
}

void Leave(int number, HWND window) {
    // A late Leave finds another handle here and changes nothing.
    if (ValidNumber(number)) Slots()[number - 1].compare_exchange_strong(window, nullptr);
}

int NumberOf(HWND window) {
    // Empty slots hold null, so a null handle would otherwise match the first one.
    if (!window) return 0;
    for (int n = 1; n <= kMwWatchCount; ++n)
        if (Slots()[n - 1].load(std::memory_order_acquire) == window) return n;
    return 0;
}

}  // namespace mwhandles
