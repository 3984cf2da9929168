#include "printing/PrintSwitches.h"

// All off at start: online printing waits for the user's setting.
std::atomic<int32_t> g_OnlinePrintEnabled{0};
std::atomic<int32_t> g_OnlineSlipTabular{0};
std::atomic<int32_t> g_OfflineSlipTabular{0};
