// What the decoder's posts of one packet share: the packet's pooled buffer,
// the result arrays and one record per receiving window, counted, so a packet
// going to several windows is neither copied nor allocated per window. Bodies
// are kept in a process-wide free list with their arrays' room, so a packet
// allocates nothing once the list is warm. Only the decoder makes them; the
// receivers only read them and release through ReleaseResultMessage.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "marketwatch/MarketWatchRecords.h"

struct MSG_POOL_NODE;

struct MW_SHARED_RESULTS {
    std::atomic<int32_t> references{0};
    MSG_POOL_NODE* packet = nullptr;  // freed with the last reference
    std::vector<CMWThrdHndResult> results;
    std::vector<CMWThrdHndSpdResult> spreads;
    // The records of the posts (five market watches and the option chain);
    // a further post's record is allocated.
    static constexpr int kPosts = kMwWatchCount + 1;
    MW_RESULT_MSG posts[kPosts];
    int used = 0;
};

namespace mwshared {

// A body holding `packet` (taken over) with one reference, the caller's.
// Its arrays are empty. A body in *spare (see Release) is taken first.
MW_SHARED_RESULTS* Acquire(MSG_POOL_NODE* packet, MW_SHARED_RESULTS** spare = nullptr);
// The record of one more post of the body, with one more reference; its
// arrays point at the body's when asked for.
MW_RESULT_MSG* AddPost(MW_SHARED_RESULTS* body, bool withResults, bool withSpreads, int16_t segment,
                       MW_FLOW_COUNT* flow);
// Drops a reference; the last one frees the packet and files the body for
// reuse: in an empty *keep when given (the decoder's own, when no window took
// the packet: no trip through the process's free list), else in that list.
void Release(MW_SHARED_RESULTS* body, MW_SHARED_RESULTS** keep = nullptr);

}  // namespace mwshared
