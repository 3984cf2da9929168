// The snap quote's 1121 of both markets on arbitrary bytes, taken by a window
// that has no controls yet: prices, flags and the error text are read within
// the bytes that arrived (the address sanitizer checks).
#include <cstdint>
#include <vector>

#include "common/HostMessage.h"
#include "inquiry/CSnapQuote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);  // exactly the bytes that arrived
    HostMessage m{bytes.data(), bytes.size()};
    CSnapQuote quote;
    quote.TakeReply(m, 0);
    quote.TakeReply(m, 1);
    return 0;
}
