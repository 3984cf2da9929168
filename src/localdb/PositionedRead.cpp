#include "localdb/PositionedRead.h"

#include <cstring>
#include <vector>

namespace localdb {

namespace {

struct NotedRead {
    LDB_DB_CONTEXT* ctx;
    int32_t rec;
    std::vector<uint8_t> data;
};

// Only the thread that read may rewrite: the notes are the thread's own.
thread_local std::vector<NotedRead> t_reads;

}  // namespace

void NotePositionedRead(LDB_DB_CONTEXT* ctx, int32_t rec, const void* data, size_t size) {
    ForgetPositionedRead(ctx, rec);
    const auto* p = static_cast<const uint8_t*>(data);
    t_reads.push_back({ctx, rec, std::vector<uint8_t>(p, p + size)});
}

void ForgetPositionedRead(LDB_DB_CONTEXT* ctx, int32_t rec) {
    for (auto it = t_reads.begin(); it != t_reads.end(); ++it) {
        if (it->ctx == ctx && it->rec == rec) {
            t_reads.erase(it);
            return;
        }
    }
}

int16_t RewritePositioned(CRDMAppDatabase& e, LDB_DB_CONTEXT* ctx, int32_t rec, const void* data, size_t size) {
    for (auto it = t_reads.begin(); it != t_reads.end(); ++it) {
        if (it->ctx != ctx || it->rec != rec) continue;
        std::vector<uint8_t> noted = std::move(it->data);
        t_reads.erase(it);
        // Another operation on the context since the read moves the engine's
        // current record: then the read no longer names what to overwrite.
        // Room for any record type that may be current, not only this one;
        // only the bytes compared are cleared first.
        alignas(16) uint8_t current[4096];
        if (noted.size() != size || size > sizeof current) return 1;
        std::memset(current, 0, size);
        if (e.RecRead(ctx->dbn, current, ctx) != 0 || std::memcmp(current, noted.data(), size) != 0) return 1;
        return e.RecWrite(ctx->dbn, data, ctx);
    }
    return 1;
}

}  // namespace localdb
