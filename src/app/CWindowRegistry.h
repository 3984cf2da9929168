// The window registry: per window kind the open windows of that kind with
// their owning thread. Windows register and unregister on their own threads
// while connection windows read it on theirs, so every operation takes the
// registry's lock; no operation calls out while holding it. Each entry also
// keeps the window's handle, read when the window is entered on the thread
// that enters it: another thread reaches a registered window by that handle
// (the window table answers whether it still lives), never by its object.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/SessionRecords.h"
#include "common/WindowKinds.h"

class CWindowRegistry {
public:
    CWindowRegistry();

    static int Capacity(int kind);  // 0 for a kind outside 0..80
    // The instances of a kind that colour scheme files hold (and that the
    // scheme reads and writes): the capacity but for kind 6, whose index
    // window is left out so that the files keep their layout.
    static int SchemeInstances(int kind);
    int Count(int kind) const;  // read without the lock
    // A number that moves whenever a window of the kind is entered or taken
    // out (read without the lock): a reader that keeps what Entries gave
    // reads it again only when this has moved.
    uint64_t Changes(int kind) const;

    // Enters the window in the first empty entry of its kind and raises the
    // count; returns the entry's index, or -1 when the kind is full or invalid.
    // The window's handle is read here, on the caller's thread: a window is
    // entered once it is made.
    int Register(int kind, CWnd* window, DWORD threadId, int shown = 1);
    // Removes the window's entry, moving the later entries of its kind down;
    // false when it is not registered under that kind.
    bool Unregister(int kind, CWnd* window);
    // Writes entry `index` (free flag cleared); the count is raised when the
    // entry was empty.
    bool SetEntry(int kind, int index, CWnd* window, DWORD threadId);
    // Takes the window out of entry `index` for its destruction: the entry's
    // window becomes null and the count drops by one. Null when it was empty.
    CWnd* ReleaseEntry(int kind, int index);

    // Empties entry `index` (window and free flag) without moving the others
    // or changing the count.
    bool ClearEntry(int kind, int index);
    void SetCount(int kind, int count);  // held within 0 and the kind's capacity

    CWnd* GetWindow(int kind, int index) const;
    // The handle the window of entry `index` had when it was entered; null
    // when the entry is empty.
    HWND GetHandle(int kind, int index) const;
    // The handles of the registered windows of a kind in index order (entries
    // entered without a handle are left out).
    std::vector<HWND> Handles(int kind) const;
    bool GetEntry(int kind, int index, TASK_INFO& out) const;
    bool SetFreeFlag(int kind, int index, int flag);
    bool SetShown(int kind, int index, int shown);
    bool SetHeight(int kind, int index, int32_t height);
    int FindIndex(int kind, const CWnd* window) const;
    // The registered entries of a kind (non-empty entries in index order).
    std::vector<TASK_INFO> Entries(int kind) const;
    // Among the first `limit` entries of the kind, the first whose free flag
    // is set: its flag is cleared and its window returned; null when none.
    CWnd* TakeFreeWindow(int kind, int limit);

private:
    static bool ValidIndex(int kind, int index);

    mutable std::mutex m_Lock;
    std::array<std::vector<TASK_INFO>, kWindowKindCount> m_Lists;
    std::array<std::vector<HWND>, kWindowKindCount> m_Handles;  // beside m_Lists, entry for entry
    std::array<std::atomic<int>, kWindowKindCount> m_Counts{};  // written under the lock
    std::array<std::atomic<uint64_t>, kWindowKindCount> m_Changes{};
};
