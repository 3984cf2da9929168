// The confirmation path in the running terminal: the demo dealer logged on
// against hostsim, a 2073 and a 2222 handed to the message server's thread as
// the connection posts them (pooled, header in machine order), through the
// formatter and the order and trade host helper into the user database
// (synced commits), until the main thread's window is told: the message
// window takes the 2073's line, the market watch gets the 2222's
// traded-quantity post (each message is looked at as the main thread handles
// it; the message window's paint of the line, which follows once its queue
// is empty, is timed apart for the 2073 and kept out of the next measure).
// Beside them, interleaved in the same run and the same store, a bare synced
// commit of one 312-byte order row, and the engine's own share of a fill: one
// synced transaction that supersedes the current version and adds the fill
// row and the next version.
// Goal: each path within 1.5x of the bare commit. Reported: the medians and
// their ratios to the bare commit; also the ratios to two bare commits, and
// the step's and the message record's commits done bare one after the other
// (the stores' floor) with their ratio to the bare commit and the 2073's
// ratio to them. The engine journals every commit of a store that a commit
// over several stores left unsynced (a confirmation's, since it commits its
// step with its message record): then the engine's bare commit of an order
// row makes one flush too. Beside it, also interleaved, a bare LMDB synced
// commit of one 312-byte record in a store of its own beside the database
// (data and meta page flushed), and each path's ratio to it.
#include <benchmark/benchmark.h>
#include <lmdb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "OrderLoopTerminal.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "harness/TerminalHarness.h"
#include "localdb/CRDMDB.h"
#include "messages/CMessageWindow.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::PumpOneByOneUntil;
using testsupport::PumpUntil;
using Bytes = std::vector<uint8_t>;

// Marks the moment the window is told, the first time the pump's condition
// holds, so the measure ends there and not after the pump's own teardown (its
// tick timer closed), which is the bench's, not the path's.
bool Told(Clock::time_point& at) {
    if (at == Clock::time_point{}) at = Clock::now();
    return true;
}

// The newest message of the code hostsim sent, from its transcript (each
// frame: length 2, sequence 4, digest 16, then the message).
Bytes LastSent(hosttest::HostSim& sim, int code) {
    const std::string file = sim.Folder() + "/transcript.txt";
    sim.Command("dump " + file);
    std::ifstream in(file);
    std::string line;
    Bytes found;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string ms, channel, direction, count, hex;
        words >> ms >> channel >> direction >> count >> hex;
        if (channel.rfind("tcp", 0) != 0 || direction != "out" || hex.size() < 2 * (22 + 40)) continue;
        Bytes m;
        for (size_t i = 2 * 22; i + 1 < hex.size(); i += 2) m.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        if ((m[10] << 8 | m[11]) == code) found = m;
    }
    return found;
}

void PutBe32(Bytes& m, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) m[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
void PutBeDouble(Bytes& m, size_t at, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) m[at + size_t(i)] = uint8_t(v >> (56 - 8 * i));
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

ldb_order_info Row(double number, int16_t rowKind) {
    ldb_order_info r{};
    r.status = 1;
    r.row_kind = rowKind;
    r.order_number = number;
    std::memcpy(r.instrument_name, "FUTCUR", 6);
    std::memcpy(r.symbol, "USDINR", 6);
    r.strike_price = -1;
    std::memcpy(r.option_type, "XX", 2);
    r.quantity = r.quantity_remaining = 100;
    r.buy_sell = 1;
    r.book_type = r.market_type = 1;
    return r;
}

class ConfirmationPath {
public:
    bool Ready(std::string& why) {
        if (!sim.Running()) return why = "hostsim did not start", false;
        if (const std::string failed = term.Start(sim.Port()); !failed.empty()) return why = failed, false;
        const orderloop::Contract future = term.UploadMasterFiles();
        if (future.token == 0) return why = "the master files were not uploaded", false;
        term.ConfirmLogon();
        if (!term.WaitForLoggedOn(30000)) return why = "not logged on", false;
        // One order and one fill of it, for the host's own layouts.
        const ORDER_INFO none{};
        term.Helper().BuildOrderRequest(orderloop::LimitOrder(future, 1, "1000000", "82.5"), &none, nullptr);
        if (!PumpUntil([&] { return !(confirm = LastSent(sim, 2073)).empty(); }, 10000))
            return why = "no 2073 from the host", false;
        double number;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | confirm[98 + size_t(i)];
        std::memcpy(&number, &bits, 8);
        sim.Command("fill " + orderloop::NumberText(number) + " 1");
        if (!PumpUntil([&] { return !(trade = LastSent(sim, 2222)).empty(); }, 10000))
            return why = "no 2222 from the host", false;
        CAppSession& s = term.Session();
        handler = s.GetRegisteredWindowHandle(kKindMsgServerTH, 0);
        db = dynamic_cast<CRDMDB*>(s.m_pDatabase);
        for (int i = 0; i < 4 && !window; ++i)
            window = dynamic_cast<CMessageWindow*>(s.GetRegisteredWindow(kKindMessageWindow, i));
        if (!handler || !db || !window) return why = "no message server, database or message window", false;
        return true;
    }

    // A 2073 of a new order until the message window takes its line; the
    // time. Each message is looked at as it is handled: the window paints
    // the line afterwards, once its queue is empty, and that paint, pumped
    // next, is timed apart (`painted`: from the post to its end).
    double Confirm(double number, uint32_t stamp, double& painted) {
        Bytes m = confirm;
        PutBeDouble(m, 98, number);
        PutBe32(m, 256, stamp);  // the activity reference: never a replay
        const std::string text = orderloop::NumberText(number);
        Clock::time_point t1{};
        const auto t0 = Clock::now();
        if (!Post(m)) return -1;
        const bool told = PumpOneByOneUntil(
            [&] {
                const MessageLineRing& ring = window->GetLineRing();
                for (int i = 0; i < ring.count; ++i)
                    if (std::strstr(ring.lines[i], text.c_str())) return Told(t1);
                return false;
            },
            5000);
        testsupport::PumpPending();
        painted = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        return told ? std::chrono::duration<double, std::micro>(t1 - t0).count() : -1;
    }

    // A 2222 of that order until the market watch gets its post; the time.
    // Its line is then let into the message window and painted, so that it
    // does not fall into the next measure.
    double Trade(double number, int32_t fill) {
        Bytes m = trade;
        PutBeDouble(m, 40, number);
        PutBe32(m, 96, uint32_t(fill));
        PutBe32(m, 100, 1);
        const size_t before = term.Watch().posts.size();
        const int lineSlot = window->GetLineRing().next;
        Clock::time_point t1{};
        const auto t0 = Clock::now();
        if (!Post(m)) return -1;
        const bool told = PumpOneByOneUntil([&] { return term.Watch().posts.size() > before && Told(t1); }, 2000);
        PumpOneByOneUntil([&] { return window->GetLineRing().next != lineSlot; }, 2000);
        testsupport::PumpPending();
        return told ? std::chrono::duration<double, std::micro>(t1 - t0).count() : -1;
    }

    // The engine's bare synced commit of one order row, on this thread's context.
    double Bare(double number) {
        CRDMAppDatabase& e = db->Engine();
        LDB_DB_CONTEXT* c = db->GetDbContext(1);
        const ldb_order_info v = Row(number, 1);
        const auto t0 = Clock::now();
        e.TrBegin(c);
        e.RecLock(REC_USR_ORDER, c->dbn, "w", c);
        e.FillNew(REC_USR_ORDER, c->dbn, &v, c);
        e.TrEnd(c);
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }

    // What a confirmation stores, done bare: the order row in one synced
    // commit, then a message record in its own commit (the message file
    // syncs its data, not its meta page), as the step and the message record
    // are committed. The floor of the 2073's stores, about 1.5 bare commits.
    double StoresFloor(double number) {
        CRDMAppDatabase& e = db->Engine();
        LDB_DB_CONTEXT* c = db->GetDbContext(1);
        const ldb_order_info v = Row(number, 1);
        ldb_message_info m{};
        m.market_index = 1;
        m.message_time = 1;
        std::snprintf(m.lines[0], sizeof m.lines[0], "bare %.0f", number);
        const auto t0 = Clock::now();
        e.TrBegin(c);
        e.RecLock(REC_USR_ORDER, c->dbn, "w", c);
        e.FillNew(REC_USR_ORDER, c->dbn, &v, c);
        e.TrEnd(c);
        e.TrBegin(c);
        e.RecLock(REC_USR_MESSAGE, c->dbn, "w", c);
        e.FillNew(REC_USR_MESSAGE, c->dbn, &m, c);
        e.TrEnd(c);
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }

    // A fill's own transaction on the bare row of `number`: the current
    // version superseded, the fill row and the next version added, synced.
    double FillTransaction(double number, int32_t fill) {
        ORDER_INDEX_B_KEY key{};
        key.order_number = number;
        key.row_kind = 1;
        const auto t0 = Clock::now();
        db->BeginTransaction(1);
        db->LockRecordType(REC_USR_ORDER, "w", 1);
        ldb_order_info current{};
        db->ReadOrderTradeIndexB(&key, &current, 1, 0);
        ldb_order_info next = current;
        current.row_kind = 0;
        db->RewriteOrdTrdLDB_Ptr_sIndexB(&key, &current, 1, 0);
        ldb_order_info row = next;
        row.row_kind = 2;
        row.status = 11;
        row.fill_number = fill;
        row.fill_quantity = 1;
        db->AddOrdConOutLDB(&row, 1, 0);
        next.quantity_remaining -= 1;
        next.status = 3;
        db->AddOrdConOutLDB(&next, 1, 0);
        db->EndTransaction(1);
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }

    // A bare LMDB synced commit of one 312-byte record under a new key, in a
    // store of its own beside the terminal's databases.
    double LmdbCommit(uint64_t key) {
        if (!lmdb && !OpenLmdb()) return -1;
        uint8_t record[312];
        std::memset(record, int(key & 0xFF), sizeof record);
        MDB_val k{sizeof key, &key}, v{sizeof record, record};
        const auto t0 = Clock::now();
        MDB_txn* txn = nullptr;
        if (mdb_txn_begin(lmdb, nullptr, 0, &txn) != 0) return -1;
        if (mdb_put(txn, lmdbDbi, &k, &v, 0) != 0) {
            mdb_txn_abort(txn);
            return -1;
        }
        if (mdb_txn_commit(txn) != 0) return -1;
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    ~ConfirmationPath() {
        if (lmdb) mdb_env_close(lmdb);
    }

    hosttest::HostSim sim{"streams = 2\n"};
    orderloop::Terminal term;

private:
    bool OpenLmdb() {
        const std::string path = term.DriveFolder('D') + "/bare-lmdb-commit.dat";
        if (mdb_env_create(&lmdb) != 0) return false;
        mdb_env_set_mapsize(lmdb, size_t(1) << 30);
        MDB_txn* txn = nullptr;
        if (mdb_env_open(lmdb, path.c_str(), MDB_NOSUBDIR | MDB_NOTLS, 0644) != 0 ||
            mdb_txn_begin(lmdb, nullptr, 0, &txn) != 0 || mdb_dbi_open(txn, nullptr, 0, &lmdbDbi) != 0 ||
            mdb_txn_commit(txn) != 0) {
            mdb_env_close(lmdb);
            lmdb = nullptr;
            return false;
        }
        return true;
    }

    // As the connection hands a message on: header in machine order, pooled.
    bool Post(Bytes m) {
        CUtility::SwapHeaderBytes(m.data());
        return term.Session().GetUtility().PostPooledMessage(handler, WM_HOST_DATA, 1, m.data(), m.size()) == 1;
    }

    Bytes confirm, trade;
    HWND handler = nullptr;
    CRDMDB* db = nullptr;
    CMessageWindow* window = nullptr;
    MDB_env* lmdb = nullptr;
    MDB_dbi lmdbDbi = 0;
};

void BM_ConfirmationPathBesideBareCommit(benchmark::State& state) {
    ConfirmationPath path;
    std::string why;
    if (!path.Ready(why)) {
        state.SkipWithError(why.c_str());
        path.term.Close();
        return;
    }
    std::vector<double> confirm, painted, trade, bare, fill, floor, lmdb;
    uint64_t lmdbKey = 0;
    double number = 2026500000000000, bareNumber = 9000000000000000;
    int32_t fillNumber = 1500000000;
    uint32_t stamp = 1;
    bool tradesTold = true;
    int turn = 0;
    for (auto _ : state) {
        auto orders = [&] {
            const double n = ++number;
            double p = 0;
            const double c = path.Confirm(n, stamp++, p);
            if (c < 0) {
                state.SkipWithError("a 2073 did not reach the message window");
                return;
            }
            confirm.push_back(c);
            painted.push_back(p);
            if (tradesTold) {
                const double t = path.Trade(n, ++fillNumber);
                if (t < 0) tradesTold = false;  // trades are not stored: the engine's share stands in
                else trade.push_back(t);
            }
        };
        auto engine = [&] {
            const double b = ++bareNumber;
            bare.push_back(path.Bare(b));
            fill.push_back(path.FillTransaction(b, ++fillNumber));
            floor.push_back(path.StoresFloor(++bareNumber));
            if (const double l = path.LmdbCommit(++lmdbKey); l >= 0) lmdb.push_back(l);
        };
        if (turn++ % 2 == 0) {
            orders();
            engine();
        } else {
            engine();
            orders();
        }
    }
    const double bareUs = Median(bare);
    state.counters["bare_commit_us"] = bareUs;
    state.counters["2073_us"] = Median(confirm);
    state.counters["2073_to_bare"] = bareUs > 0 ? Median(confirm) / bareUs : 0;
    state.counters["2073_painted_us"] = Median(painted);
    state.counters["2073_to_two_bare"] = bareUs > 0 ? Median(confirm) / (2 * bareUs) : 0;
    state.counters["fill_txn_to_bare"] = bareUs > 0 ? Median(fill) / bareUs : 0;
    const double floorUs = Median(floor);
    state.counters["stores_floor_to_bare"] = bareUs > 0 ? floorUs / bareUs : 0;
    state.counters["2073_to_stores_floor"] = floorUs > 0 ? Median(confirm) / floorUs : 0;
    state.counters["2222_told"] = tradesTold ? 1 : 0;
    const double lmdbUs = Median(lmdb);
    state.counters["lmdb_synced_commit_us"] = lmdbUs;
    state.counters["2073_to_lmdb"] = lmdbUs > 0 ? Median(confirm) / lmdbUs : 0;
    state.counters["bare_commit_to_lmdb"] = lmdbUs > 0 ? bareUs / lmdbUs : 0;
    if (tradesTold && !trade.empty()) {
        state.counters["2222_us"] = Median(trade);
        state.counters["2222_to_bare"] = bareUs > 0 ? Median(trade) / bareUs : 0;
        state.counters["2222_to_two_bare"] = bareUs > 0 ? Median(trade) / (2 * bareUs) : 0;
        state.counters["2222_to_lmdb"] = lmdbUs > 0 ? Median(trade) / lmdbUs : 0;
    }
    path.term.Close();
}

}  // namespace

BENCHMARK(BM_ConfirmationPathBesideBareCommit)->Iterations(500)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
