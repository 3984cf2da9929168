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

#include "marketwatch/BroadcastFields.h"
#include "marketwatch/MarketWatchRecords.h"

struct MSG_POOL_NODE;

struct MW_SHARED_RESULTS {
    std::atomic<int32_t> references{0};
    MSG_POOL_NODE* packet = nullptr;  // freed with the last reference
    std::vector<CMWThrdHndResult> results;
    std::vector<CMWThrdHndSpdResult> spreads;
    // A flushed 7208's further packets after the one in `packet`, whole
    // (header, count, records), each as long as its length field says;
    // `results` holds the rows of them all. Empty otherwise.
    std::vector<uint8_t> more;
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
// arrays point at the body's when asked for, its length is the packet's
// (its header's length, which the decoder cut to what arrived, within the block).
MW_RESULT_MSG* AddPost(MW_SHARED_RESULTS* body, bool withResults, bool withSpreads, int16_t segment,
                       MW_FLOW_COUNT* flow);
// Drops a reference; the last one frees the packet and files the body for
// reuse: in an empty *keep when given (the decoder's own, when no window took
// the packet: no trip through the process's free list), else in that list.
void Release(MW_SHARED_RESULTS* body, MW_SHARED_RESULTS** keep = nullptr);

// fn(packet, length) for each packet a post carries after its first (see
// MW_SHARED_RESULTS::more), in order. A length field shorter than a header or
// running past the end stops the walk.
template <typename Fn>
void ForEachFurther(const MW_RESULT_MSG* post, Fn&& fn) {
    if (!post || !post->shared) return;
    const std::vector<uint8_t>& more = post->shared->more;
    for (size_t at = 0; more.size() - at >= mwbcast::kHeader;) {
        const uint8_t* p = more.data() + at;
        const int16_t stated = mwbcast::Get16(p + mwbcast::kLengthOffset);
        const size_t length = stated > 0 ? static_cast<size_t>(stated) : 0;
        if (length < mwbcast::kHeader || length > more.size() - at) return;
        fn(p, length);
        at += length;
    }
}

}  // namespace mwshared
