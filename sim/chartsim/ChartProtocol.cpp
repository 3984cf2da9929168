/*
 * Reads a chart request from its raw bytes and builds the fixed-size blocks that answer it.
 * ReplyBlocks picks the records by request type, and a shared template cuts them into blocks and
 * calls the matching record writer. Numbers are little-endian, and every reply has at least one
 * block.
 */
#include "sim/chartsim/ChartProtocol.h"

#include <algorithm>

namespace chartsim {

namespace {

void PutDay(Bytes& b, size_t at, const DayRecord& r) {
    // The array order is the wire order: oi comes before the two quantities. Eight fields of four
    // bytes make 32 bytes.
    const uint32_t f[] = {r.time, uint32_t(r.ltp), uint32_t(r.ltq), uint32_t(r.bid), uint32_t(r.ask), uint32_t(r.oi),
                          uint32_t(r.bidQty), uint32_t(r.askQty)};
    for (size_t i = 0; i < 8; ++i) PutLe32(b, at + 4 * i, f[i]);
}

void PutHist(Bytes& b, size_t at, const HistRecord& r) {
    // On the wire close comes second, before high and low, and the date follows the prices.
    const uint32_t f[] = {uint32_t(r.open), uint32_t(r.close), uint32_t(r.high), uint32_t(r.low), r.date,
                          uint32_t(r.volume), uint32_t(r.oi)};
    for (size_t i = 0; i < 7; ++i) PutLe32(b, at + 4 * i, f[i]);
}

// The records in blocks of `per`, each written by `put`.
template <typename Record, typename Put>
std::vector<Bytes> Blocks(int16_t type, const std::vector<Record>& records, size_t per, size_t size, Put put) {
    std::vector<Bytes> out;
    for (size_t i = 0; i < records.size(); i += per) {
        const size_t n = std::min(per, records.size() - i);
        // Only the final block is marked last: 5 records with `per` 2 make blocks of 2, 2 and 1,
        // marked more, more and last. No records give no block at all, which ReplyBlocks makes
        // good.
        Bytes b = EmptyBlock(type, i + n == records.size() ? kStatusLast : kStatusMore);
        PutLe16(b, kBlockCount, uint16_t(n));
        for (size_t k = 0; k < n; ++k) put(b, kBlockRecords + k * size, records[i + k]);
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace

// No length is passed, so `p` must point to at least kKeyOffset + kKeyWidth readable bytes.
ChartRequest ReadRequest(const uint8_t* p) {
    ChartRequest r;
    r.type = int16_t(GetLe16(p));
    r.token = int32_t(GetLe32(p + 2));
    const uint8_t* key = p + kKeyOffset;
    // The key ends at its first NUL; one that fills the whole field has none and is taken at full
    // width.
    const size_t n = size_t(std::find(key, key + kKeyWidth, uint8_t(0)) - key);
    r.key.assign(reinterpret_cast<const char*>(key), n);
    return r;
}

Bytes EmptyBlock(int16_t type, uint8_t status) {
    // Zero-filled, so the count is 0 and unused record slots stay zero unless the caller writes
    // them.
    Bytes b(kBlockSize, 0);
    PutLe16(b, kBlockType, uint16_t(type));
    b[kBlockStatus] = status;
    return b;
}

std::vector<Bytes> ReplyBlocks(const ChartRequest& r, const ChartData& data, bool refused) {
    std::vector<Bytes> out;
    if (r.type == kTypeDay && !refused) out = Blocks(r.type, data.Day(r.token), kDayPerBlock, kDayRecordSize, PutDay);
    else if (r.type == kTypeHistorical && !refused)
        out = Blocks(r.type, data.Hist(r.key), kHistPerBlock, kHistRecordSize, PutHist);
    const bool known = r.type == kTypeDay || r.type == kTypeHistorical;
    // A refused contract, one without records and an unknown type all end here with a single empty
    // block; the unknown type is not echoed but replaced by kTypeNone.
    if (out.empty()) out.push_back(EmptyBlock(known ? r.type : int16_t(kTypeNone), kStatusNoRecords));
    return out;
}

}  // namespace chartsim
