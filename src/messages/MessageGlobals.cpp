/*
 * Holds the message download's shared state as atomics, with a lock-free countdown of the streams.
 */
#include "messages/MessageGlobals.h"

std::atomic<int32_t> g_MsgDownloadActive{0};
std::atomic<int32_t> g_MultiStreamDownload{0};
std::atomic<int32_t> g_MsgStreamsLeft{0};
std::atomic<int16_t> g_MsgMarket{0};
std::atomic<uint64_t> g_MsgRequestStart[10] = {};
std::atomic<uint64_t> g_MsgDownloadLastReply{0};

int TakeMessageStream() {
    int32_t left = g_MsgStreamsLeft.load();
    // A failed exchange reloads left, so a 0 stored meanwhile ends the loop.
    while (left > 0 && !g_MsgStreamsLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0 ? left - 1 : -1;
}
