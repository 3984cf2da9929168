// The inquiry dialogs' reply readers on arbitrary bytes: the 1171 in both
// layouts with and without the ATO row, the 1101 of both markets with its
// error text, the 1071, the auction inquiry's 1091 and the buy-back 1301
// page and 7211 update. Every read must stay inside the message.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "inquiry/CActiveSec.h"
#include "inquiry/CAucInquiry.h"
#include "inquiry/CBuyBack.h"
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
    std::vector<AUCTION_INQ_RECORD> auctions;
    const int count = CAucInqHlpCM::ReadPage(p, size, auctions);
    if (count > CAucInqHlpCM::kPageRows || size_t(count) != auctions.size()) __builtin_trap();
    CAucInqHlpCM().ReverseRecords(auctions.data(), count);
    for (int received : {0, 3}) {
        const int entries = buyback::PageEntries(p, size, received);
        if (entries < 0 || entries > buyback::kPageEntries) __builtin_trap();
        for (int i = 0; i < entries; ++i) {
            // A page's entries lie before its count at 496, which the reader checked is inside.
            uint8_t entry[buyback::kEntryLength];
            std::memcpy(entry, p + buyback::kPageFirstEntry + size_t(i) * buyback::kPageEntryStep, sizeof entry);
            buyback::ReverseBuyBackRecord(entry);
            buyback::ToBuyBackRecord(entry);
        }
    }
    const int updates = buyback::BroadcastEntries(p, size);
    for (int i = 0; i < updates; ++i) {
        uint8_t entry[buyback::kEntryLength];
        std::memcpy(entry, p + buyback::kBroadcastFirstEntry + size_t(i) * buyback::kEntryLength, sizeof entry);
        buyback::ReverseBuyBackRecord(entry);
        buyback::ToBuyBackRecord(entry);
    }
    return 0;
}
