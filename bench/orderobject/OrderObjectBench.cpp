// The validation of a regular-lot client order (contract, quantity, price,
// trader limits, participant, debarred account, reference price) beside the
// same keyed reads of the local database made directly: the order object's
// own work is the difference (goal: validation within 1.5x of the reads).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "runtime/CUtility.h"

namespace {

namespace fs = std::filesystem;

// Clears the whole field before copying at most N - 1 characters, so the text is zero-terminated
// and nothing older is left behind it. "FUTCUR" in an 8-byte field gives six letters and two
// zeros; longer text is cut.
template <size_t N>
void Put(char (&f)[N], const char* text) {
    std::memset(f, 0, N);
    std::memcpy(f, text, strnlen(text, N - 1));
}

// The contract row, the limit row and the direct read's key all take their expiry from here, while
// ClientOrder gives the same day as text. Change the date in both places, or the order no longer
// names the stored contract.
int32_t Expiry() {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, "26DEC2026", nullptr, nullptr));
}

// The common and the user database in a temporary document root with one
// contract of the currency market and what an order of it reads.
struct BenchDb {
    std::string root;
    CRDMDB db;

    // Stores one record in a transaction of its own. The caller must pair the type with the
    // matching struct, and the database of that market number must already be open.
    template <class R>
    void Add(int16_t market, int32_t type, const R& rec) {
        LDB_DB_CONTEXT* c = db.GetDbContext(market);
        CRDMAppDatabase& e = db.Engine();
        // The chain runs left to right and stops at the first nonzero result: begin, lock, then
        // fill. A failure ends the process, so nothing is timed on a half-filled database.
        if (e.TrBegin(c) || e.RecLock(type, c->dbn, "w", c) || e.FillNew(type, c->dbn, &rec, c)) std::abort();
        e.TrEnd(c);
    }

    BenchDb() {
        std::string t = (fs::temp_directory_path() / "orderobject-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated
        // buffer instead of the string itself.
        std::vector<char> b(t.begin(), t.end());
        b.push_back('\0');
        if (!mkdtemp(b.data())) std::abort();
        root = b.data();
        std::string error;
        if (db.InitializeTFS(root.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root, error) ||
            !localdb::WriteEmptyCommonDatabase(root, error))
            std::abort();
        // The user database starts as a copy of the initial folder. Its .dbd file is then renamed
        // to match the name that OpenDatabase is given below.
        const fs::path user = fs::path(root) / "User1234";
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / "User1234.dbd");
        // The fourth argument is the number Add later passes: -1 for the common database, 1 for
        // the user's.
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0) std::abort();
        if (db.OpenDatabase(0, "User1234", "s", 1, nullptr) != 0) std::abort();
        ldb_instrument_info instrument{};
        Put(instrument.instrument_name, "FUTCUR");
        instrument.instrument_id = 301;
        Add(-1, REC_COM_INSTRUMENT, instrument);
        // The name, symbol, series, expiry, strike and option type here are repeated in the key of
        // BM_SameKeyedReads, and token 5001 ties the contract to its market row. Change them
        // together.
        ldb_security_info c{};
        c.token = 5001;
        Put(c.instrument_name, "FUTCUR");
        Put(c.symbol, "USDINR");
        Put(c.series, "XX");
        c.expiry_date = Expiry();
        c.strike_price = -1;
        Put(c.option_type, "XX");
        c.market_state[0] = {'1', 0, 2};
        c.price_param_1 = 1;
        c.price_param_2 = 1;
        c.price_param_3 = 25000;
        c.master_double_33 = 1e12;
        c.master_long_34 = 1001;
        c.master_long_35 = 500;
        c.price_precision = 4;
        Add(-1, REC_COM_SECURITY, c);
        ldb_participant_info p{};
        Put(p.participant_id, "PART01");
        p.participant_status = 'A';
        p.participant_market = 1;
        Add(-1, REC_COM_PARTICIPANT, p);
        ldb_ord_ent_lim limit{};
        Put(limit.instrument_name, "FUTCUR");
        Put(limit.symbol, "USDINR");
        limit.expiry_date = Expiry();
        limit.strike_price = -1;
        Put(limit.option_type, "XX");
        // At a scale of 10,000,000 the order's price of 80.5000 is 805000000, which lies between
        // these two limits.
        limit.buy_min_price = 800000000;
        limit.buy_max_price = 820000000;
        limit.check_limit = 1;
        Add(1, REC_USR_ORD_ENT_LIM, limit);
        ldb_market_info m{};
        m.token = 5001;
        m.book_type = 1;
        m.last_traded_price = 800000000;
        Add(-1, REC_COM_MARKET, m);
    }
    // Closes in the reverse order of opening and deletes the folder last, once the databases are
    // closed. The error_code overload keeps a failed delete from throwing out of the destructor.
    ~BenchDb() {
        db.CloseDatabase(1, nullptr);
        db.CloseDatabase(-1, nullptr);
        db.TerminateTFS();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Answers the order object's questions with constants and one in-memory session, so that the
// timing covers the validation and its database reads.
class BenchLink : public COrderEntryLink {
public:
    // The database is borrowed, not owned, and must outlive the link.
    explicit BenchLink(CKorvexDB* db) : m_Db(db) {
        m_Session.m_LoggedOn.store(1);
        m_Session.m_NormalMarketEligibility = 1;
        // Six bytes take in the terminating zero of the five-letter id.
        std::memcpy(m_Session.m_MemberId, "DEM01", 6);
        m_Session.m_MarketStatus[0] = 2;
        m_Session.m_SystemValue100 = 10;
    }
    CMarketSession& Session(int) override { return m_Session; }
    CKorvexDB* Db() override { return m_Db; }
    COTHostHelperFOImpl* Helper() override { return nullptr; }
    // A fixed day before the contract's expiry, independent of the machine's clock.
    std::string TodayText() override { return "01DEC2026"; }
    int DebarredListPresent() override { return 1; }
    int PriceDecimals(const std::string&) override { return 4; }
    int CurrentMarket() override { return 1; }
    std::string UserFolder(int) override { return ""; }

private:
    CKorvexDB* m_Db;
    CMarketSession m_Session;
};

ORDER_INFO ClientOrder() {
    ORDER_INFO o{};
    o.operation = 5;
    Put(o.instrument_name, "FUTCUR");
    Put(o.symbol, "USDINR");
    Put(o.expiry_date, "26DEC2026");
    Put(o.option_type, "XX");
    Put(o.quantity, "10");
    Put(o.price, "80.5000");
    Put(o.account, "ACC1");
    Put(o.disclosed_quantity, "DISCLOSED");
    Put(o.participant, "PART01");
    o.side = 1;
    o.book_type = 1;
    o.pro_client = 2;
    o.validity = 1;
    return o;
}

// Built on the first call and shared by both benchmarks, which call it ahead of their loops, so
// the setup is not timed.
BenchDb& Db() {
    static BenchDb db;
    return db;
}

void BM_ValidateClientOrder(benchmark::State& state) {
    BenchLink link(&Db().db);
    const ORDER_INFO order = ClientOrder();
    for (auto _ : state) {
        // A new order object for each pass: its construction and destruction count in the measure,
        // while the link and the input order are made once outside.
        COrderFO o(&link);
        if (o.Validate(order) != 1) state.SkipWithError("the order did not pass");
        benchmark::DoNotOptimize(o.GetConfirmState());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValidateClientOrder)->Iterations(10000);

// The six keyed reads that validation makes, straight on the database.
void BM_SameKeyedReads(benchmark::State& state) {
    CRDMDB& db = Db().db;
    CONTRACT_DESC key{};
    Put(key.instrument_name, "FUTCUR");
    Put(key.symbol, "USDINR");
    Put(key.series, "XX");
    key.expiry_date = Expiry();
    key.strike_price = -1;
    Put(key.option_type, "XX");
    key.ca_level = -1;
    ORD_ENT_LIM_KEY limitKey{};
    Put(limitKey.instrument_name, "FUTCUR");
    Put(limitKey.symbol, "USDINR");
    limitKey.expiry_date = key.expiry_date;
    limitKey.strike_price = -1;
    Put(limitKey.option_type, "XX");
    char name[8] = "FUTCUR";
    char participant[13] = "PART01";
    for (auto _ : state) {
        ldb_instrument_info instrument{};
        ldb_security_info contract{};
        ldb_ord_ent_lim limit{};
        ldb_participant_info p{};
        ldb_market_info market{};
        // The results are OR-ed together, so one nonzero code among the five is still seen after
        // the last read: 0 | 0 | 5 stays 5.
        int r = db.GetInstrumentInfo(name, &instrument);
        r |= db.LDBReadContract(key, &contract);
        r |= db.GetOrdEntInfo(limitKey, limit, 1);
        r |= db.GetParticpantInfo(1, participant, &p);
        // The answer here is not a status, so it stays out of r; DoNotOptimize keeps the compiler
        // from dropping it.
        benchmark::DoNotOptimize(db.IsDebarredClient("ACC1", "DEM01"));
        r |= db.GetMarketInfo(5001, &market);
        if (r != 0) state.SkipWithError("a read failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SameKeyedReads)->Iterations(10000);

}  // namespace

BENCHMARK_MAIN();
