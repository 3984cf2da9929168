#include "messages/MessageGlobals.h"

std::atomic<int32_t> g_MsgDownloadActive{0};
std::atomic<int32_t> g_MultiStreamDownload{0};
std::atomic<int32_t> g_MsgStreamsLeft{0};
