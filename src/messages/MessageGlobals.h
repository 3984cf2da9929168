// The program-wide values of the message download after logon: download
// running, more than one message stream, streams still to download. Written
// by the main thread (the message server view) and the logon, read by the
// formatter on the message server's thread.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_MsgDownloadActive;
extern std::atomic<int32_t> g_MultiStreamDownload;
extern std::atomic<int32_t> g_MsgStreamsLeft;
