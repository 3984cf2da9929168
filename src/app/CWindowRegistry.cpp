/*
 * Keeps a fixed table of entries per window kind, with a parallel table of window handles, and
 * guards both with one mutex. The constructor sizes the tables from Capacity and nothing resizes
 * them later, so an index that passes ValidIndex stays in range. Writers change entry, handle,
 * count and change number under one lock; Count and Changes then read the last two without it.
 * There are two ways in and out: Register and Unregister look for an entry themselves and close
 * gaps, while SetEntry, ReleaseEntry and ClearEntry work on a given index and move nothing.
 */
#include "app/CWindowRegistry.h"

#include <algorithm>

#include "platform/framework/CWnd.h"

namespace {
// Entries begin as shown because SetEntry never writes that field: a window entered by index
// counts as shown until SetShown says otherwise.
TASK_INFO EmptyEntry() {
    TASK_INFO e{};
    e.shown = 1;
    return e;
}
}  // namespace

CWindowRegistry::CWindowRegistry() {
    for (int k = 0; k < kWindowKindCount; ++k) {
        m_Lists[k].assign(static_cast<size_t>(Capacity(k)), EmptyEntry());
        m_Handles[k].assign(static_cast<size_t>(Capacity(k)), nullptr);
    }
    // The chart dialog's entry starts free, so that its menu command may take it.
    m_Lists[kKindSecGraph][0].free_flag = 1;
}

int CWindowRegistry::Capacity(int kind) {
    // Capacity 0 is the mark of an invalid kind. The other methods test it, directly or through
    // ValidIndex, before they index an array by kind, and a kind in range has at least one entry.
    if (kind < 0 || kind >= kWindowKindCount) return 0;
    if (kind == kKindMessageWindow || kind == kKindMBP) return 2;
    if (kind == kKindMarketWatch) return 5;
    // The asset window, then the index window that shares its kind.
    if (kind == kKindAssetWindow) return 2;
    return 1;
}

int CWindowRegistry::SchemeInstances(int kind) {
    // A scheme file holds one record of kind 6, the asset window's, as it
    // always has: the index window after it keeps its built-in colours.
    if (kind == kKindAssetWindow) return 1;
    return Capacity(kind);
}

bool CWindowRegistry::ValidIndex(int kind, int index) { return index >= 0 && index < Capacity(kind); }

int CWindowRegistry::Count(int kind) const {
    if (kind < 0 || kind >= kWindowKindCount) return 0;
    return m_Counts[kind].load(std::memory_order_acquire);
}

// A reader that keeps a copy must take this number before it calls Entries. If a window is entered
// between the two calls, the old number is kept and the next check reads again; in the opposite
// order the change would be missed. Changes to the shown, height or free flag fields do not move
// it.
uint64_t CWindowRegistry::Changes(int kind) const {
    if (kind < 0 || kind >= kWindowKindCount) return 0;
    return m_Changes[kind].load(std::memory_order_acquire);
}

int CWindowRegistry::Register(int kind, CWnd* window, DWORD threadId, int shown) {
    if (!window || Capacity(kind) == 0) return -1;
    // Read before the lock is taken, because GetSafeHwnd is a call out of the registry.
    const HWND hwnd = window->GetSafeHwnd();  // the caller's own window (or one it just made)
    std::lock_guard<std::mutex> lock(m_Lock);
    auto& list = m_Lists[kind];
    for (size_t i = 0; i < list.size(); ++i) {
        // No check for duplicates is made: a window registered twice takes two entries, and
        // Unregister removes one per call.
        if (list[i].window) continue;
        TASK_INFO& e = list[i];
        int32_t freeFlag = e.free_flag;  // kind 67 starts free and stays so
        e = EmptyEntry();
        e.free_flag = freeFlag;
        e.window = window;
        e.thread_id = threadId;
        e.shown = shown;
        m_Handles[kind][i] = hwnd;
        ++m_Counts[kind];
        m_Changes[kind].fetch_add(1, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

bool CWindowRegistry::Unregister(int kind, CWnd* window) {
    if (!window || Capacity(kind) == 0) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto& list = m_Lists[kind];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].window != window) continue;
        auto& handles = m_Handles[kind];
        // Closes the gap, with handles moving in step. With five entries A B C D E, removing B
        // leaves A C D E and an empty last one, so an index a caller kept for C, D or E no longer
        // fits.
        for (size_t j = i + 1; j < list.size(); ++j) {
            list[j - 1] = list[j];
            handles[j - 1] = handles[j];
        }
        list.back() = EmptyEntry();
        handles.back() = nullptr;
        if (m_Counts[kind] > 0) --m_Counts[kind];
        m_Changes[kind].fetch_add(1, std::memory_order_release);
        return true;
    }
    return false;
}

bool CWindowRegistry::SetEntry(int kind, int index, CWnd* window, DWORD threadId) {
    if (!ValidIndex(kind, index)) return false;
    const HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    TASK_INFO& e = m_Lists[kind][static_cast<size_t>(index)];
    m_Handles[kind][static_cast<size_t>(index)] = hwnd;
    // The count follows the entries in use, so a repeated write cannot push
    // it past the kind's capacity.
    if (!e.window && window) ++m_Counts[kind];
    if (e.window && !window && m_Counts[kind] > 0) --m_Counts[kind];
    e.window = window;
    e.thread_id = threadId;
    e.free_flag = 0;
    m_Changes[kind].fetch_add(1, std::memory_order_release);
    return true;
}

// The pointer is handed back so that the caller can destroy the window after the lock is released.
// The other entries keep their indexes, and this one keeps its free flag.
CWnd* CWindowRegistry::ReleaseEntry(int kind, int index) {
    if (!ValidIndex(kind, index)) return nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    TASK_INFO& e = m_Lists[kind][static_cast<size_t>(index)];
    CWnd* window = e.window;
    if (!window) return nullptr;
    e.window = nullptr;
    m_Handles[kind][static_cast<size_t>(index)] = nullptr;
    if (m_Counts[kind] > 0) --m_Counts[kind];
    m_Changes[kind].fetch_add(1, std::memory_order_release);
    return window;
}

bool CWindowRegistry::ClearEntry(int kind, int index) {
    if (!ValidIndex(kind, index)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    TASK_INFO& e = m_Lists[kind][static_cast<size_t>(index)];
    e.window = nullptr;
    e.free_flag = 0;
    m_Handles[kind][static_cast<size_t>(index)] = nullptr;
    m_Changes[kind].fetch_add(1, std::memory_order_release);
    return true;
}

void CWindowRegistry::SetCount(int kind, int count) {
    if (kind < 0 || kind >= kWindowKindCount) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    // A count outside the range is clamped, not refused: for a kind of capacity 2, 7 becomes 2 and
    // -1 becomes 0. The entries are not looked at.
    m_Counts[kind].store(std::clamp(count, 0, Capacity(kind)), std::memory_order_release);
}

CWnd* CWindowRegistry::GetWindow(int kind, int index) const {
    if (!ValidIndex(kind, index)) return nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Lists[kind][static_cast<size_t>(index)].window;
}

HWND CWindowRegistry::GetHandle(int kind, int index) const {
    if (!ValidIndex(kind, index)) return nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Handles[kind][static_cast<size_t>(index)];
}

std::vector<HWND> CWindowRegistry::Handles(int kind) const {
    std::vector<HWND> out;
    if (Capacity(kind) == 0) return out;
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto& list = m_Lists[kind];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].window && m_Handles[kind][i]) out.push_back(m_Handles[kind][i]);
    return out;
}

bool CWindowRegistry::GetEntry(int kind, int index, TASK_INFO& out) const {
    if (!ValidIndex(kind, index)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    out = m_Lists[kind][static_cast<size_t>(index)];
    return true;
}

bool CWindowRegistry::SetFreeFlag(int kind, int index, int flag) {
    if (!ValidIndex(kind, index)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Lists[kind][static_cast<size_t>(index)].free_flag = flag;
    return true;
}

bool CWindowRegistry::SetShown(int kind, int index, int shown) {
    if (!ValidIndex(kind, index)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Lists[kind][static_cast<size_t>(index)].shown = shown;
    return true;
}

bool CWindowRegistry::SetHeight(int kind, int index, int32_t height) {
    if (!ValidIndex(kind, index)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Lists[kind][static_cast<size_t>(index)].height = height;
    return true;
}

int CWindowRegistry::FindIndex(int kind, const CWnd* window) const {
    if (!window || Capacity(kind) == 0) return -1;
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto& list = m_Lists[kind];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].window == window) return static_cast<int>(i);
    return -1;
}

std::vector<TASK_INFO> CWindowRegistry::Entries(int kind) const {
    std::vector<TASK_INFO> out;
    if (Capacity(kind) == 0) return out;
    std::lock_guard<std::mutex> lock(m_Lock);
    // The count serves only as a size hint; the entries that hold a window decide what is
    // returned.
    out.reserve(static_cast<size_t>(m_Counts[kind]));  // one allocation (the broadcast path asks per packet)
    for (const TASK_INFO& e : m_Lists[kind])
        if (e.window) out.push_back(e);
    return out;
}

CWnd* CWindowRegistry::TakeFreeWindow(int kind, int limit) {
    if (Capacity(kind) == 0) return nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto& list = m_Lists[kind];
    // A limit above the capacity is cut to it, and one of 0 or less gives null.
    int n = std::min(limit, static_cast<int>(list.size()));
    for (int i = 0; i < n; ++i) {
        TASK_INFO& e = list[static_cast<size_t>(i)];
        // Test and clear happen under the same lock, so two threads cannot both be given this
        // window.
        if (e.window && e.free_flag) {
            e.free_flag = 0;
            return e.window;
        }
    }
    return nullptr;
}
