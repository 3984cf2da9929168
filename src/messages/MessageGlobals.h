// The program-wide values of the message download after logon: download
// running, more than one message stream, streams still to download, the
// market of the last interactive message. Written by the main thread (the
// message server view), the message server's thread and the logon.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_MsgDownloadActive;
extern std::atomic<int32_t> g_MultiStreamDownload;
extern std::atomic<int32_t> g_MsgStreamsLeft;
extern std::atomic<int16_t> g_MsgMarket;

// One end of stream: lowers g_MsgStreamsLeft by one in a single step while a
// stream is left (the main thread may end the download, storing 0, at any
// moment). The streams left after it, or -1 when none was.
int TakeMessageStream();

// The start sequence of each stream's last download request (index = stream
// 1-9): a downloaded message numbered like it is already stored.
extern std::atomic<uint64_t> g_MsgRequestStart[10];

// The clock tick (ms) of the last download request or reply: a download
// silent for 60 s is ended.
extern std::atomic<uint64_t> g_MsgDownloadLastReply;
