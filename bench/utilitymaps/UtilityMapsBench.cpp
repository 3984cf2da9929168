// The utility object's decimals look-up by token on six threads over 50,000
// contracts, beside a bare unordered_map look-up of the same entries in the
// same run: the maps' lock should cost no more than 3x the bare look-up.
#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeDbReader.h"

namespace {

constexpr int32_t kContracts = 50000;
constexpr int32_t kFirstToken = 1001;

// The common database's contracts, as the logon loads read them.
class ContractsOnly : public CRuntimeDbReader {
public:
    int GetFirstSecurity(std::vector<ldb_security_info>& out) override {
        out.clear();
        for (int32_t i = 0; i < kContracts; ++i) {
            ldb_security_info c{};
            c.token = kFirstToken + i;
            std::snprintf(c.symbol, sizeof c.symbol, "S%d", i);
            std::memcpy(c.instrument_name, "FUTCUR", 6);
            c.strike_price = -1;
            c.price_precision = static_cast<int16_t>(i % 8);
            c.price_multiplier = 1000;
            out.push_back(c);
        }
        return 0;
    }
    int GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>&) override { return -2; }
    int GetInstrumentInfo(const char*, ldb_instrument_info*) override { return -2; }
    int LDBReadContract(const CONTRACT_DESC&, ldb_security_info*) override { return -2; }
    int GetSecurityInfoByToken(int32_t, ldb_security_info*) override { return -2; }
    int GetAssetInfoFromDB(int32_t, ldb_asset_info*) override { return -2; }
    int GetIndexValue(int32_t, ldb_index_info*) override { return -2; }
    int GetMarketInfoByToken(int32_t, int32_t, ldb_market_info*) override { return -2; }
    int GetMarketInfoByMarket(int32_t, int32_t*) override { return -2; }
    int GetWatchRecord(int32_t, int16_t, int32_t, ldb_watch_record*, int16_t) override { return -2; }
    int GetMBPInfoFO(int32_t, int32_t, MBP_INFO_FO*) override { return -2; }
    int GetSpdMktInfo(int32_t, int32_t, ldb_spmkt_info*) override { return -2; }
    int ReadStoredOrder(const ORDER_INDEX_B_KEY&, ldb_order_info&) override { return -2; }
    int ReadStoredAuctionOrder(const ORDER_INDEX_B_KEY&, ldb_auction_order_info&) override { return -2; }
};

// Filled as at logon: the decimals and expiry maps, then the details.
CUtility& Maps() {
    static CUtility* utility = [] {
        static ContractsOnly reader;
        auto* u = new CUtility;
        u->SetDbReader(&reader);
        u->LoadInstrumentMaps();
        u->LoadInstrumentPrecision();
        return u;
    }();
    return *utility;
}

const std::unordered_map<int32_t, int16_t>& Bare() {
    static const auto* map = [] {
        auto* m = new std::unordered_map<int32_t, int16_t>;
        for (int32_t i = 0; i < kContracts; ++i) (*m)[kFirstToken + i] = static_cast<int16_t>(i % 8);
        return m;
    }();
    return *map;
}

// A token stream that walks the whole map in a scattered order.
int32_t NextToken(uint32_t& x) {
    x = x * 1664525u + 1013904223u;
    return kFirstToken + static_cast<int32_t>(x % kContracts);
}

void BM_GetPriceDecimalsByToken(benchmark::State& state) {
    const CUtility& u = Maps();
    uint32_t x = static_cast<uint32_t>(state.thread_index()) * 7919u;
    for (auto _ : state) benchmark::DoNotOptimize(u.GetPriceDecimalsByToken(NextToken(x)));
}
BENCHMARK(BM_GetPriceDecimalsByToken)->Threads(6)->UseRealTime();

void BM_BareUnorderedMap(benchmark::State& state) {
    const auto& m = Bare();
    uint32_t x = static_cast<uint32_t>(state.thread_index()) * 7919u;
    for (auto _ : state) {
        const auto it = m.find(NextToken(x));
        benchmark::DoNotOptimize(it == m.end() ? 7 : it->second);
    }
}
BENCHMARK(BM_BareUnorderedMap)->Threads(6)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
