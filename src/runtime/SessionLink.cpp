#include "runtime/SessionLink.h"

#include <atomic>

namespace {
std::atomic<CSessionLink*> g_SessionLink{nullptr};
}

CSessionLink* GetSessionLink() { return g_SessionLink.load(std::memory_order_acquire); }

void SetSessionLink(CSessionLink* link) { g_SessionLink.store(link, std::memory_order_release); }
