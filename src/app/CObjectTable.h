// The session's table of single-instance modeless windows (43 slots). Slots
// are written by the main thread and by the worker threads that create the
// windows, so each access takes the table's lock.
#pragma once

#include <array>
#include <mutex>

#include "common/SessionRecords.h"

class CObjectTable {
public:
    CObjectTable() = default;

    OBJECT_TABLE_ENTRY Get(int slot) const;  // an empty entry for a bad slot
    bool Set(int slot, const OBJECT_TABLE_ENTRY& entry);
    // Clears the object and the window, keeping the thread id; returns what
    // the slot held.
    OBJECT_TABLE_ENTRY Clear(int slot);
    bool IsEmpty(int slot) const;
    void ClearAll();

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kObjectTableSlots; }

    mutable std::mutex m_Lock;
    std::array<OBJECT_TABLE_ENTRY, kObjectTableSlots> m_Slots{};
};

// The six connection windows (interactive CM and CD, an unused entry, the
// broadcast window, the report links of CM and CD). Written by the worker
// threads that create them and read by every requester.
class CConnectionTable {
public:
    CConnectionTable() = default;

    CWnd* GetWindow(int entry) const;
    // The entry's window whose handle is `window`, else null (one look under the lock).
    CWnd* FindWindow(HWND window) const;
    bool GetEntry(int entry, TASK_INFO& out) const;
    bool SetWindow(int entry, CWnd* window, DWORD threadId);

private:
    static bool ValidEntry(int entry) { return entry >= 0 && entry < kConnectionWindowEntries; }

    mutable std::mutex m_Lock;
    std::array<TASK_INFO, kConnectionWindowEntries> m_Entries{};
};
