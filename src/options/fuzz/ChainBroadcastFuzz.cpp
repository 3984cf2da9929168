// The option chain's data store on arbitrary broadcasts of the four codes it
// takes (and others), both segments, with arbitrary result rows and a stated
// length that may be more or less than what arrived. Every post is released.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "marketwatch/MarketWatchRecords.h"
#include "options/COptionChainData.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

namespace {

const int16_t kCodes[] = {7201, 7202, 7208, 7200, 7213};

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Int() {
        int32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CAppSession* session = new CAppSession;
    static COptionChainData* store = new COptionChainData(*session);
    Input in{data, size};
    const int16_t segment = in.Byte() & 1;
    const int16_t code = kCodes[in.Byte() % (sizeof kCodes / sizeof kCodes[0])];
    store->SetUnderlyingToken(static_cast<int16_t>(in.Byte()));
    store->SetFuturesToken(in.Int() & 0xFFFF);
    // Result rows: a count, then a token, a class and up to three volatilities each.
    auto* rows = new std::vector<CMWThrdHndResult>(in.Byte() % 8);
    for (CMWThrdHndResult& r : *rows) {
        r.token = in.Int() & 0xFFFF;
        r.market_type = in.Byte() % 5;
        for (int g = in.Byte() % 4; g > 0; --g) r.greeks[in.Int()].iv = static_cast<double>(in.Int());
    }
    const size_t stated = static_cast<size_t>(in.Byte()) << 2;
    // The packet: the header's code and length, then the rest as the body.
    const size_t body = in.at < size ? std::min<size_t>(size - in.at, 1024 - 40) : 0;
    std::vector<uint8_t> packet(40 + body, 0);
    std::memcpy(packet.data() + 10, &code, 2);
    const int16_t length = static_cast<int16_t>(packet.size());
    std::memcpy(packet.data() + 38, &length, 2);
    if (body) std::memcpy(packet.data() + 40, data + in.at, body);
    MSG_POOL_NODE* node = session->GetUtility().CopyToPooledBuffer(packet.data(), packet.size());
    auto* message = new MW_RESULT_MSG;
    message->results = rows;
    message->segment = segment;
    message->length = stated ? stated : packet.size();
    store->ProcessBroadcast(message, reinterpret_cast<LPARAM>(node));
    return 0;
}
