// The TCP frame reader on arbitrary bytes. The first byte chooses the
// segment size the bytes arrive in and whether the harness writes correct
// sequence numbers (bit 0) and digests (bit 1) into the frames it finds, so
// that the code behind those checks is reached.
#include <openssl/evp.h>

#include "FuzzSupport.h"
#include "host/HostWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    uint32_t sequence = 1;
    for (size_t at = 0; at + 22 <= bytes.size();) {
        const size_t total = host::GetBe16(bytes.data() + at);
        if (total < 22 || at + total > bytes.size()) break;
        if (flags & 1) host::PutBe32(bytes.data() + at + 2, sequence++);
        if (flags & 2) {
            unsigned int n = 16;
            EVP_Digest(bytes.data() + at + 22, total - 22, bytes.data() + at + 6, &n, EVP_md5(), nullptr);
        }
        at += total;
    }
    const size_t segment = (flags >> 2) == 0 ? 1024 : (flags >> 2);
    hostfuzz::ByteSource source(bytes.data(), bytes.size(), segment);
    CTCPInteractiveHelper helper(&source, 1);
    uint8_t area[1024];
    for (int i = 0; i < 4096 && !source.Exhausted(); ++i) {
        int n = 0;
        const int r = helper.ReadAndValidate(area, &n);
        if (r == 0) break;
        if (r == 1 && (n < 0 || n > 1002)) __builtin_trap();
    }
    hostfuzz::ForgetBoxes();
    return 0;
}
