// A request to the TCP interactive link finished ahead on the thread that
// posts it: the header byte-ordered and stamped as the link's send does it,
// and the frame's digest of the finished request, in a tail behind the
// request in the same pooled block (the request itself stays as it was).
// The interactive thread takes them when its send falls in the same
// hundredth of a second under the same zone, so the bytes are those it would
// have made; otherwise it finishes and digests the request itself.
#pragma once

#include <cstdint>

namespace host {

// Bytes of the tail: the finished header, the digest, the hundredth and the
// zone version it was stamped under.
constexpr int kPreparedTailLength = 40 + 16 + 8 + 8;

// The header the link sends for the request at `request` (at least a
// header long), finished in place: byte order, time stamp for `nowMs`
// (wall clock, ms since 1970) and the cleared bytes.
void FinishRequestHeader(uint8_t* request, int64_t nowMs);

// Copies the request into `out` with its tail behind it: the bytes written,
// or 0 when the request is shorter than a header or longer than the frame
// takes, or the whole would not fit `capacity`.
int PrepareRequest(const void* request, int length, uint8_t* out, int capacity);

// True when the tail behind the `length` bytes at `request` still holds
// now: the finished header is copied over the request's first bytes and the
// digest to `digest`. False leaves both untouched.
bool TakePreparedRequest(uint8_t* request, int length, uint8_t digest[16]);

}  // namespace host
