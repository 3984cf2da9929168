// The activity log helper's 1051 reply on arbitrary bytes: every record and
// error text is read within the bytes that arrived (the address sanitizer
// checks), and a page never holds more than four rows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/HostMessage.h"
#include "inquiry/CActivityLogHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);  // exactly the bytes that arrived
    HostMessage m{bytes.data(), bytes.size()};
    CActivityLogHelperFO helper;
    helper.ProcessReply(m);
    if (helper.RowCount() > 4) std::abort();
    return 0;
}
