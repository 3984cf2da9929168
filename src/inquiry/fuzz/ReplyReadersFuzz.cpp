// The inquiry dialogs' reply readers on arbitrary bytes: the 1171 in both
// layouts with and without the ATO row, the 1101 of both markets with its
// error text, and the 1071. Every read must stay inside the message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "inquiry/CActiveSec.h"
#include "inquiry/CLiqSch.h"
#include "inquiry/MarketMovementReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so a read past it is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* p = bytes.empty() ? nullptr : bytes.data();
    for (bool multi : {false, true})
        for (bool ato : {false, true}) {
            LIQ_SCHEDULE_TABLE table;
            liqsch::ReadReply(p, size, multi, ato, 4, table);
        }
    for (bool cd : {false, true}) {
        mktmove::REPLY reply;
        mktmove::ReadReply(p, size, cd, reply);
        if (reply.entries.size() > size_t(cd ? mktmove::kMaxEntriesCD : mktmove::kMaxEntriesCM)) __builtin_trap();
        mktmove::ErrorText(p, size, cd);
    }
    if (activesec::ReadEntries(p, size).size() > size_t(activesec::kMaxEntries)) __builtin_trap();
    return 0;
}
