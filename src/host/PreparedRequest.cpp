/*
 * Finishes a request in two steps: PrepareRequest stamps and digests a scratch copy and stores the
 * results behind the original, and TakePreparedRequest puts them in place if the clock and zone
 * still match.
 */
#include "host/PreparedRequest.h"

#include <cstring>

#include "host/CTCPValidator.h"
#include "host/HostWire.h"
#include "platform/sys/ExchangeTime.h"
#include "runtime/CMD5.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"

namespace host {
namespace {

constexpr int kDigestAt = kHeaderLength;
constexpr int kTickAt = kDigestAt + 16;
constexpr int kZoneAt = kTickAt + 8;
static_assert(kZoneAt + 8 == kPreparedTailLength);

}  // namespace

void FinishRequestHeader(uint8_t* h, int64_t nowMs) {
    CUtility::SwapHeaderBytes(h);
    CUtility::StampHeaderTimeAt(nowMs, h + 15, h + 17, h + 19, h + 21);
    h[14] = h[16] = h[18] = h[20] = 0;
    std::memset(h + 22, 0, 16);
}

int PrepareRequest(const void* request, int length, uint8_t* out, int capacity) {
    if (request == nullptr || length < kHeaderLength || length > kMaxSentMessage ||
        length + kPreparedTailLength > capacity)
        return 0;
    const int64_t nowMs = runtime::PcTimeMs();
    if (nowMs < 0) return 0;
    // Read before the stamping, so a zone change in between leaves the old version in the tail and
    // the take refuses it.
    const uint64_t zone = platform::ExchangeZoneVersion();
    std::memcpy(out, request, static_cast<size_t>(length));
    // The request as the frame carries it, to digest.
    uint8_t finished[kMaxSentMessage];
    std::memcpy(finished, request, static_cast<size_t>(length));
    FinishRequestHeader(finished, nowMs);
    uint8_t* tail = out + length;
    std::memcpy(tail, finished, kHeaderLength);
    if (CMD5().ComputeOrVerify(finished, length, tail + kDigestAt, CMD5::kModeCompute) != 1) return 0;
    // Hundredths of a second: 1234567 ms gives 123456, so a take at 1234569 matches and one at
    // 1234570 does not.
    const int64_t tick = nowMs / 10;
    std::memcpy(tail + kTickAt, &tick, 8);
    std::memcpy(tail + kZoneAt, &zone, 8);
    return length + kPreparedTailLength;
}

bool TakePreparedRequest(uint8_t* request, int length, uint8_t digest[16]) {
    if (length < kHeaderLength) return false;
    // Found by `length` alone, so it must be the length given to PrepareRequest.
    const uint8_t* tail = request + length;
    int64_t tick = 0;
    uint64_t zone = 0;
    std::memcpy(&tick, tail + kTickAt, 8);
    std::memcpy(&zone, tail + kZoneAt, 8);
    const int64_t nowMs = runtime::PcTimeMs();
    if (nowMs < 0 || nowMs / 10 != tick || platform::ExchangeZoneVersion() != zone) return false;
    // The body is the same in both forms, so only the header is replaced for the digest to fit.
    std::memcpy(request, tail, kHeaderLength);
    std::memcpy(digest, tail + kDigestAt, 16);
    return true;
}

}  // namespace host
