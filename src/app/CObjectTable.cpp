/*
 * Guards two fixed-size tables of window pointers, each with its own mutex. Methods that take an
 * index check it before locking, and a bad one yields an empty result or false. Entries are handed
 * out as copies, so callers never hold a reference into a table; the lock covers the entry, not
 * the lifetime of the window it points to.
 */
#include "app/CObjectTable.h"

#include "platform/framework/CWnd.h"

OBJECT_TABLE_ENTRY CObjectTable::Get(int slot) const {
    if (!ValidSlot(slot)) return {};
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Slots[static_cast<size_t>(slot)];
}

bool CObjectTable::Set(int slot, const OBJECT_TABLE_ENTRY& entry) {
    if (!ValidSlot(slot)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Slots[static_cast<size_t>(slot)] = entry;
    return true;
}

OBJECT_TABLE_ENTRY CObjectTable::Clear(int slot) {
    if (!ValidSlot(slot)) return {};
    std::lock_guard<std::mutex> lock(m_Lock);
    OBJECT_TABLE_ENTRY& e = m_Slots[static_cast<size_t>(slot)];
    // Copied and wiped under one lock, so no other thread's Set can fall between the two.
    OBJECT_TABLE_ENTRY old = e;
    e.object = nullptr;
    e.window = nullptr;
    return old;
}

bool CObjectTable::IsEmpty(int slot) const {
    if (!ValidSlot(slot)) return true;
    std::lock_guard<std::mutex> lock(m_Lock);
    const OBJECT_TABLE_ENTRY& e = m_Slots[static_cast<size_t>(slot)];
    return !e.object && !e.window;
}

void CObjectTable::ClearAll() {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Unlike Clear, this resets the thread ids too.
    m_Slots.fill({});
}

CWnd* CConnectionTable::GetWindow(int entry) const {
    if (!ValidEntry(entry)) return nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Entries[static_cast<size_t>(entry)].window;
}

CWnd* CConnectionTable::FindWindow(HWND window) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Entries without a window are skipped, and the lowest matching entry wins.
    for (const TASK_INFO& e : m_Entries)
        if (e.window && e.window->GetSafeHwnd() == window) return e.window;
    return nullptr;
}

bool CConnectionTable::GetEntry(int entry, TASK_INFO& out) const {
    if (!ValidEntry(entry)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    out = m_Entries[static_cast<size_t>(entry)];
    return true;
}

bool CConnectionTable::SetWindow(int entry, CWnd* window, DWORD threadId) {
    if (!ValidEntry(entry)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    TASK_INFO& e = m_Entries[static_cast<size_t>(entry)];
    e.window = window;
    e.thread_id = threadId;
    return true;
}
