// The slip print switches: whether online slips print at all, and which
// layout the online and the offline slips use (1 labelled rows, 0 running
// text). Each is one word, read by the print thread and written by the
// dialogs and the message download without a lock.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_OnlinePrintEnabled;
extern std::atomic<int32_t> g_OnlineSlipTabular;
extern std::atomic<int32_t> g_OfflineSlipTabular;
