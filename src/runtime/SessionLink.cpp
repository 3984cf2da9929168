#include "runtime/SessionLink.h"

#include <atomic>

namespace {
std::atomic<CSessionLink*> g_SessionLink{nullptr};
}

CSessionLink* GetSessionLink() { return g_SessionLink.load(std::memory_order_acquire); }

void SetSessionLink(CSessionLink* link) { g_SessionLink.store(link, std::memory_order_release); }

const std::vector<HWND>& CSessionLink::GetFocusHistory() const {
    static const std::vector<HWND> none;
    return none;
}

const std::vector<WNDZORDER>& CSessionLink::GetZOrderList() const {
    static const std::vector<WNDZORDER> none;
    return none;
}
