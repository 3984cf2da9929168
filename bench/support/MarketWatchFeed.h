// What the market watch benchmarks share: the user and common databases of a
// test dealer in a temporary folder, currency-derivatives 7208 pictures,
// their LZO-compressed datagrams as the broadcast transport frames them, and
// the transport's unpacking handing every message to the relay as routing
// would (one pooled copy, on this thread).
#pragma once

#include <lzo/lzo1x.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "host/CNetworkProtocol.h"
#include "host/CNetworkWindow.h"
#include "host/HostWire.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/LdbHost.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "runtime/CMsgPoolMgr.h"
#include "test-support/TempFolder.h"

namespace mwbench {

using Bytes = std::vector<uint8_t>;

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "market watch bench: cannot set up the %s\n", what);
    std::abort();
}

// The common database and dealer 4711's user database (market 1), open on
// this thread; the local database's host opens and closes the user's.
class Databases {
public:
    explicit Databases(const char* name, bool loggedOn = false) : root(name) {
        host.db = &db;
        host.loggedOn = loggedOn;
        std::string error;
        if (db.InitializeTFS(root.path.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root.path, error) ||
            !localdb::WriteEmptyCommonDatabase(root.path, error))
            Fail("database root");
        namespace fs = std::filesystem;
        const fs::path user = fs::path(root.path) / "User4711";
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root.path) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / "User4711.dbd");
        localdb::SetHost(&host);
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0 ||
            db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0)
            Fail("databases");
    }
    ~Databases() {
        db.CloseDatabase(1, nullptr);
        db.CloseDatabase(-1, nullptr);
        localdb::SetHost(nullptr);
        db.TerminateTFS();
    }
    testsupport::TempFolder root;
    CRDMDB db;

private:
    class Host : public CLdbHost {
    public:
        CRDMDB* db = nullptr;
        bool loggedOn = false;
        bool OpenUserDatabase(int market) override {
            return db && db->OpenDatabase(0, "User4711", "s", int16_t(market), nullptr) == 0;
        }
        bool CloseUserDatabase(int market) override { return db && db->CloseDatabase(int16_t(market), nullptr) == 0; }
        bool IsAnyMarketLoggedOn() override { return loggedOn; }
    };
    Host host;
};

// One record of a currency-derivatives 7208 (prices in host units).
struct Quote {
    int32_t token = 0;
    int32_t traded = 0, last = 0, buyQuantity = 0, buy = 0, sellQuantity = 0, sell = 0, close = 0;
};

constexpr size_t k7208Header = 42, k7208Record = 214;

// A 7208 of currency-derivatives records as the host sends it, every field
// big-endian (the transport's unpacking turns the header to the PC's order),
// book type 1.
inline Bytes Picture(const std::vector<Quote>& quotes) {
    Bytes m(k7208Header + quotes.size() * k7208Record, 0);
    host::PutBe16(m.data() + 10, 7208);
    host::PutBe16(m.data() + 38, static_cast<uint16_t>(m.size()));
    host::PutBe16(m.data() + 40, static_cast<uint16_t>(quotes.size()));
    for (size_t r = 0; r < quotes.size(); ++r) {
        const Quote& q = quotes[r];
        uint8_t* rec = m.data() + k7208Header + r * k7208Record;
        host::PutBe32(rec, static_cast<uint32_t>(q.token));
        host::PutBe16(rec + 4, 1);
        host::PutBe32(rec + 8, static_cast<uint32_t>(q.traded));
        host::PutBe32(rec + 12, static_cast<uint32_t>(q.last));
        host::PutBe32(rec + 56, static_cast<uint32_t>(q.buyQuantity));
        host::PutBe32(rec + 60, static_cast<uint32_t>(q.buy));
        host::PutBe32(rec + 116, static_cast<uint32_t>(q.sellQuantity));
        host::PutBe32(rec + 120, static_cast<uint32_t>(q.sell));
        host::PutBe32(rec + 198, static_cast<uint32_t>(q.close));
    }
    return m;
}

// One message as a datagram of the transport (one compressed block, the
// message behind eight bytes of block header), with the bare LZO1X stream.
struct Datagram {
    Bytes datagram;
    Bytes stream;
};

inline Datagram Compress(const Bytes& message) {
    static const bool ready = lzo_init() == LZO_E_OK;
    if (!ready) Fail("LZO library");
    static std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    Bytes plain(8, 0);
    plain.insert(plain.end(), message.begin(), message.end());
    Datagram d;
    d.stream.resize(plain.size() + plain.size() / 16 + 67);
    lzo_uint n = 0;
    lzo1x_1_compress(plain.data(), plain.size(), d.stream.data(), &n, work.data());
    d.stream.resize(n);
    d.datagram = {1, 0, 0, 1, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    d.datagram.insert(d.datagram.end(), d.stream.begin(), d.stream.end());
    return d;
}

// Decompresses a stream as the bare work the transport's unpacking does.
inline size_t BareDecompress(const Bytes& stream, uint8_t* out, size_t room) {
    lzo_uint n = room;
    lzo1x_decompress_safe(stream.data(), stream.size(), out, &n, nullptr);
    return n;
}

// The transport's window: every message goes to the relay as routing would.
class RelayingWindow : public CNetworkWindow {
public:
    RelayingWindow(CAppSession& session, CUIHelperThdHdlr& relay)
        : CNetworkWindow(1, nullptr), m_Session(session), m_Relay(relay) {}
    void ProcessMessage(uint8_t* message, int length, int) override {
        MSG_POOL_NODE* node = m_Session.GetUtility().CopyToPooledBuffer(message, static_cast<size_t>(length));
        if (node) m_Relay.OnBcastData(MAKEWPARAM(1, length), reinterpret_cast<LPARAM>(node));
        ++count;
    }
    int64_t count = 0;

private:
    CAppSession& m_Session;
    CUIHelperThdHdlr& m_Relay;
};

// The broadcast transport's unpacking, with no link of its own.
class Splitter : public CNetworkProtocol {
public:
    using CNetworkProtocol::CNetworkProtocol;
    void Initialize() override {}
    intptr_t Open() override { return 0; }
    void Close() override {}
    LRESULT OnEvent(WPARAM, LPARAM) override { return 0; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}
};

}  // namespace mwbench
