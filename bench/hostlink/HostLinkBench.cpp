// The host link's receive path against its bare work: checking frames
// (sequence and digest through the validator) against the bare MD5 of the
// same messages (goal: at least 80% of its rate), and splitting datagrams
// into delivered messages against the bare LZO1X decompression of the same
// sub-messages (goal: at least 40%). Run once; compare the items per second.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <vector>

#include "host/CNetworkProtocol.h"
#include "host/CNetworkWindow.h"
#include "host/CTCPValidator.h"
#include "host/HostWire.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Message(int length, std::mt19937& random) {
    Bytes m(static_cast<size_t>(length));
    for (uint8_t& b : m) b = static_cast<uint8_t>(random() % 16);  // compressible, as market data is
    host::PutBe16(m.data() + 10, 7208);
    host::PutBe16(m.data() + 38, static_cast<uint16_t>(length));
    return m;
}

// 64 frames of 60 to 1000 bytes, numbered from 1, with their digests.
const std::vector<Bytes>& Frames() {
    static const std::vector<Bytes> frames = [] {
        std::mt19937 random(5);
        std::vector<Bytes> out;
        for (uint32_t i = 1; i <= 64; ++i) {
            Bytes m = Message(60 + static_cast<int>(random() % 940), random);
            Bytes f(22);
            host::PutBe16(f.data(), static_cast<uint16_t>(m.size() + 22));
            host::PutBe32(f.data() + 2, i);
            unsigned int n = 16;
            EVP_Digest(m.data(), m.size(), f.data() + 6, &n, EVP_md5(), nullptr);
            f.insert(f.end(), m.begin(), m.end());
            out.push_back(f);
        }
        return out;
    }();
    return frames;
}

void BM_FrameCheckThroughValidator(benchmark::State& state) {
    const auto& frames = Frames();
    for (auto _ : state) {
        CTCPValidator validator;
        for (const Bytes& f : frames) {
            int ok = validator.CheckSequence(f.data()) && validator.CheckChecksum(f.data(), static_cast<int>(f.size()));
            benchmark::DoNotOptimize(ok);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
}
BENCHMARK(BM_FrameCheckThroughValidator);

void BM_FrameCheckBareMD5(benchmark::State& state) {
    const auto& frames = Frames();
    for (auto _ : state) {
        for (const Bytes& f : frames) {
            uint8_t d[16];
            unsigned int n = 16;
            EVP_Digest(f.data() + 22, f.size() - 22, d, &n, EVP_md5(), nullptr);
            int ok = std::memcmp(d, f.data() + 6, 16) == 0;
            benchmark::DoNotOptimize(ok);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
}
BENCHMARK(BM_FrameCheckBareMD5);

// 32 datagrams of five compressed sub-messages each, as the feed sends them.
struct Feed {
    std::vector<Bytes> datagrams;
    std::vector<Bytes> streams;  // every compressed sub-message, for the bare run
};

const Feed& Datagrams() {
    static const Feed feed = [] {
        std::mt19937 random(9);
        std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
        lzo_init();
        Feed f;
        for (int d = 0; d < 32; ++d) {
            Bytes dg = {1, 0, 0, 5};
            for (int s = 0; s < 5; ++s) {
                Bytes plain(8, 0);
                Bytes m = Message(100 + static_cast<int>(random() % 100), random);
                plain.insert(plain.end(), m.begin(), m.end());
                Bytes c(plain.size() + plain.size() / 16 + 67);
                lzo_uint n = 0;
                lzo1x_1_compress(plain.data(), plain.size(), c.data(), &n, work.data());
                c.resize(n);
                dg.push_back(static_cast<uint8_t>(n >> 8));
                dg.push_back(static_cast<uint8_t>(n));
                dg.insert(dg.end(), c.begin(), c.end());
                f.streams.push_back(c);
            }
            f.datagrams.push_back(dg);
        }
        return f;
    }();
    return feed;
}

class CountingWindow : public CNetworkWindow {
public:
    CountingWindow() : CNetworkWindow(1, nullptr) {}
    void ProcessMessage(uint8_t* message, int length, int) override {
        benchmark::DoNotOptimize(message[length - 1]);
        ++count;
    }
    int64_t count = 0;
};

class Splitter : public CNetworkProtocol {
public:
    using CNetworkProtocol::CNetworkProtocol;
    void Initialize() override {}
    intptr_t Open() override { return 0; }
    void Close() override {}
    LRESULT OnEvent(WPARAM, LPARAM) override { return 0; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}
};

void BM_DatagramToMessages(benchmark::State& state) {
    const Feed& feed = Datagrams();
    CountingWindow window;
    Splitter splitter(&window);
    uint8_t area[1024];
    for (auto _ : state) {
        for (const Bytes& d : feed.datagrams) {
            std::memcpy(area, d.data(), d.size());
            splitter.UnpackBroadcastBlock(area, static_cast<int>(d.size()), 1);
        }
    }
    state.SetItemsProcessed(window.count);
}
BENCHMARK(BM_DatagramToMessages);

void BM_DatagramBareLzo(benchmark::State& state) {
    const Feed& feed = Datagrams();
    uint8_t out[1059];
    int64_t count = 0;
    for (auto _ : state) {
        for (const Bytes& s : feed.streams) {
            lzo_uint n = sizeof(out);
            lzo1x_decompress_safe(s.data(), s.size(), out, &n, nullptr);
            benchmark::DoNotOptimize(out[n - 1]);
            ++count;
        }
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_DatagramBareLzo);

}  // namespace

BENCHMARK_MAIN();
