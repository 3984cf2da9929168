#include "marketwatch/SharedResults.h"

#include <algorithm>
#include <functional>
#include <mutex>

#include "common/WindowMessages.h"
#include "platform/window/Window.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

namespace {

constexpr size_t kKeptBodies = 64;

// Bodies freed by the receivers, for the decoder's next packets. Left to the
// end of the process on purpose: a window may release after statics go.
struct FreeBodies {
    std::mutex lock;
    std::vector<MW_SHARED_RESULTS*> bodies;
};

FreeBodies& Free() {
    static FreeBodies* free = new FreeBodies;
    return *free;
}

}  // namespace

namespace mwshared {

MW_SHARED_RESULTS* Acquire(MSG_POOL_NODE* packet, MW_SHARED_RESULTS** spare) {
    MW_SHARED_RESULTS* body = nullptr;
    if (spare && *spare) {
        body = *spare;
        *spare = nullptr;
    } else {
        FreeBodies& f = Free();
        std::lock_guard<std::mutex> hold(f.lock);
        if (!f.bodies.empty()) {
            body = f.bodies.back();
            f.bodies.pop_back();
        }
    }
    if (!body) body = new MW_SHARED_RESULTS;
    body->packet = packet;
    body->used = 0;
    body->references.store(1, std::memory_order_relaxed);
    return body;
}

MW_RESULT_MSG* AddPost(MW_SHARED_RESULTS* body, bool withResults, bool withSpreads, int16_t segment,
                       MW_FLOW_COUNT* flow) {
    MW_RESULT_MSG* post = body->used < MW_SHARED_RESULTS::kPosts ? &body->posts[body->used++] : new MW_RESULT_MSG;
    post->results = withResults ? &body->results : nullptr;
    post->spreads = withSpreads ? &body->spreads : nullptr;
    post->segment = segment;
    post->flow = flow;
    post->shared = body;
    post->weight = 1;
    // The decoder cuts the header's length to what arrived before it posts.
    post->length = 0;
    if (body->packet && body->packet->buffer && body->packet->block_size > 0) {
        const int16_t stated = mwbcast::Get16(body->packet->buffer + mwbcast::kLengthOffset);
        if (stated > 0) post->length = std::min<size_t>(static_cast<size_t>(stated), body->packet->block_size);
    }
    body->references.fetch_add(1, std::memory_order_relaxed);  // the post reaches another thread by the queue
    return post;
}

void Release(MW_SHARED_RESULTS* body, MW_SHARED_RESULTS** keep) {
    if (!body || body->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(body->packet), 1);
    body->packet = nullptr;
    body->results.clear();
    body->spreads.clear();
    body->more.clear();
    if (keep && !*keep) {
        *keep = body;
        return;
    }
    FreeBodies& f = Free();
    {
        std::lock_guard<std::mutex> hold(f.lock);
        if (f.bodies.size() < kKeptBodies) {
            f.bodies.push_back(body);
            return;
        }
    }
    delete body;
}

}  // namespace mwshared

void ReleaseResultMessage(MW_RESULT_MSG* message, LPARAM packet) {
    if (!message) {
        CUtility::FreeMessage(packet, 1);
        return;
    }
    MW_FLOW_COUNT* flow = message->flow;
    const int32_t weight = message->weight;
    if (MW_SHARED_RESULTS* body = message->shared) {
        // The body's own records stay in it; only a further post's was allocated.
        const std::less<const MW_RESULT_MSG*> before;
        const bool own = before(message, body->posts) || !before(message, body->posts + MW_SHARED_RESULTS::kPosts);
        if (own) delete message;
        mwshared::Release(body);
    } else {
        delete message->results;
        delete message->spreads;
        delete message;
        CUtility::FreeMessage(packet, 1);
    }
    if (!flow) return;
    const int32_t left = flow->outstanding.fetch_sub(weight) - weight;
    if (left < 0) flow->outstanding.store(0);
    // One ask at a time: the decoder sends what waits when it takes the first,
    // and further asks would only crowd its queue behind the feed.
    if (left <= 0 && flow->waiting.load() && !flow->askPosted.exchange(true)) {
        HWND decoder = flow->decoder.load();
        if (!decoder || !::IsWindow(decoder) || !::PostMessage(decoder, WM_MW_RESULTS_TAKEN, flow->number, 0))
            flow->askPosted.store(false);
    }
}

void ReleaseDroppedResult(const MSG& message) {
    ReleaseResultMessage(reinterpret_cast<MW_RESULT_MSG*>(message.wParam), message.lParam);
}
