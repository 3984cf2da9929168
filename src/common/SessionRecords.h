// Records of the session's shared tables that the runtime's thread windows and
// the shell both fill: window registry entries, object-table entries and the
// z-order list entries.
#pragma once

#include <cstdint>

#include "platform/base/WinTypes.h"

class CWnd;

// One registered window (also one entry of the connection-window table).
struct TASK_INFO {
    CWnd* window;             // null when the slot is empty
    int32_t placement[3];     // zero
    int32_t height;           // message-area windows: the arranged height
    int32_t reserved[2];      // zero
    int32_t free_flag;        // 1 while hidden and free to be taken again
    DWORD thread_id;          // owning thread (0 when unknown)
    int32_t shown;            // low byte: 1 when colours and themes include it
};
// Ten words on a 32-bit layout; the window pointer widens it here.
static_assert(sizeof(TASK_INFO) == sizeof(void*) + 9 * 4 + (sizeof(void*) == 8 ? 4 : 0));

// One entry of the session's object table of single-instance modeless
// windows: the object to delete, the window to destroy, the owning thread.
struct OBJECT_TABLE_ENTRY {
    CWnd* object;
    CWnd* window;
    DWORD thread_id;
};

constexpr int kObjectTableSlots = 43;
constexpr int kThreadSlots = 7;
constexpr int kConnectionWindowEntries = 6;

// Entries of the connection-window table.
enum ConnectionEntry : int {
    kConnInteractiveCM = 0,
    kConnInteractiveCD = 1,
    kConnUnused = 2,
    kConnBroadcast = 3,
    kConnReportCM = 4,
    kConnReportCD = 5,
};

// One frame of the z-order list.
struct WNDZORDER {
    CWnd* frame;
    uint8_t level;  // 1 to 254; higher levels stay above lower ones
};
