// The noted lock-flag-0 reads of each thread, and the services the order
// families ask of the rest of the terminal.
#include "localdb/OrderDbAccess.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "localdb/OrderQueryTypes.h"

namespace localdb {

namespace {

struct PositionedRead {
    LDB_DB_CONTEXT* ctx;
    int32_t rec;
    std::vector<uint8_t> data;
};

// Only the thread that read may rewrite: the notes are the thread's own.
thread_local std::vector<PositionedRead> t_reads;

std::atomic<COrderDbServices*> g_services{nullptr};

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

int16_t RewritePositioned(DbSteps& s, int32_t rec, const void* data, size_t size) {
    for (auto it = t_reads.begin(); it != t_reads.end(); ++it) {
        if (it->ctx != s.Context() || it->rec != rec) continue;
        std::vector<uint8_t> noted = std::move(it->data);
        t_reads.erase(it);
        // Another operation on the context since the read moves the engine's
        // current record: then the read no longer names what to overwrite.
        // Room for any record type that may be current, not only this one.
        std::vector<uint8_t> current(4096);
        if (noted.size() != size || s.Read(current.data()) != 0 ||
            std::memcmp(current.data(), noted.data(), size) != 0)
            return 1;
        return s.Write(data);
    }
    return 1;
}

bool SameAt7(double a, double b) {
    char ta[64], tb[64];
    std::snprintf(ta, sizeof ta, "%0.7f", a);
    std::snprintf(tb, sizeof tb, "%0.7f", b);
    return std::strcmp(ta, tb) == 0;
}

}  // namespace localdb

COrderDbServices* localdb::GetOrderDbServices() { return g_services.load(); }
void localdb::SetOrderDbServices(COrderDbServices* services) { g_services.store(services); }
