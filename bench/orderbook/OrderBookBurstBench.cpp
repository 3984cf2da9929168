// The order windows under a burst of confirmations, headless, at 10,000 and
// at 100,000 orders. Set-up (untimed): the outstanding orders over 20
// contracts written into the user database as the order store keeps them,
// the order log loaded, the order book showing one contract. One iteration
// runs, in an order that alternates from one iteration to the next, (a) the
// burst: 1,000 confirmations (250 each of 2073, 2074, 2075 with the book's
// change notice, and 2222) posted from another thread as the connection
// window posts them, pumped until all are handled and both windows painted,
// then Home on the book; (b) the baseline: the rows' 12 texts set into a
// bare grid and its visible part painted once. burst_ms and bare_ms are
// main-thread CPU times, the medians of the iterations; ratio = burst_ms /
// bare_ms. The growth of the burst is BM_OrderBookBurst/orders:100000's
// burst_ms over BM_OrderBookBurst/orders:10000's (goal: at most 2):
// bench/run-ratio --counter burst_ms BINARY BM_OrderBookBurst/orders:100000
// BM_OrderBookBurst/orders:10000 (--baseline_first runs the smaller first).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "common/WndCreateInfo.h"
#include "inquiry/CComInquiryWnd.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/tests/FakeLdbHost.h"
#include "support/RunOrder.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "orderbook/COutstandingVListWnd.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Framework.h"
#include "platform/framework/Mdi.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace {

namespace fs = std::filesystem;

// The burst cancels seeded orders at indexes 0, 20, 40 and so on up to 249 * 20 = 4980, so a
// benchmark size must be above 4980 orders. An odd number of iterations gives the median a true
// middle sample.
constexpr int kContracts = 20, kEach = 250, kIterations = 5;
// Order numbers are kept as doubles. This one and its successors lie far below 2^53, so adding an
// index gives an exact number and comparing two of them is reliable.
constexpr double kFirstOrder = 2000000000001.0;
const std::string kUserDb = "User1001";

// CPU time of the calling thread alone: neither the poster thread's work nor time spent blocked is
// in the difference of two readings. Both readings must be taken on the same thread.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Fills a fixed-size record field. The zero fill comes first and at most N - 1 characters are
// copied, so the field stays terminated and longer text is cut.
template <size_t N>
void Put(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

std::string Symbol(int contract) {
    char s[16];
    std::snprintf(s, sizeof s, "SYM%02d", contract);
    return s;
}

// Made once the display has started.
class Fonts : public ui::CUiServices {
public:
    // The size is in tenths of a point, so 80 is 8 point.
    void Create() { font.CreatePointFont(80, "Tahoma"); }
    CFont* GetAppFont(int) override { return &font; }
    CFont font;
};

// A confirmation at the offsets the log reads: header code at 10, body big-endian.
std::vector<uint8_t> Confirmation(int16_t code, double number, int contract, int32_t quantity, int32_t time) {
    std::vector<uint8_t> m(400, 0);
    // The code goes in with the machine's own byte order, unlike the body. RunBurst reads it back
    // the same way to recognise the 2075s.
    std::memcpy(m.data() + 10, &code, 2);
    auto text = [&](size_t at, const std::string& t, size_t n) {
        // Text fields are padded with spaces and have no terminator: "SYM00" in a field of 10 is
        // followed by five spaces.
        std::memset(m.data() + at, ' ', n);
        std::memcpy(m.data() + at, t.data(), std::min(t.size(), n));
    };
    // The number travels as the bit pattern of the double, not as an integer: the pattern is taken
    // as 64 bits and written high half first, which makes all eight bytes big-endian.
    uint64_t bits;
    const double n = number;
    std::memcpy(&bits, &n, 8);
    const bool trade = code == 2222;
    const size_t numberAt = trade ? 40 : 98;
    wire::PutBe32(m.data() + numberAt, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(m.data() + numberAt + 4, static_cast<uint32_t>(bits));
    // A 2222 carries just the order number, the quantity and one flag byte. The contract and time
    // arguments are ignored for it, so callers pass 0.
    if (trade) {
        wire::PutBe32(m.data() + 78, static_cast<uint32_t>(quantity));
        m[166] = '1';
        return m;
    }
    text(58, "FUTCUR", 6);
    text(64, Symbol(contract), 10);
    wire::PutBe32(m.data() + 78, 0xFFFFFFFFu);
    text(106, "ACC1", 10);
    wire::PutBe16(m.data() + 116, 1);
    wire::PutBe16(m.data() + 118, 1);
    wire::PutBe32(m.data() + 128, static_cast<uint32_t>(quantity));
    wire::PutBe32(m.data() + 140, 820000000u);
    wire::PutBe32(m.data() + 152, static_cast<uint32_t>(time));
    wire::PutBe16(m.data() + 214, 1);
    return m;
}

// Everything one size needs, from the temporary database to the two windows. It sets process-wide
// state (the database host, the UI services), so two of these must not be alive together. The
// constructor aborts the process if a step it checks fails, so a broken set-up is never timed.
struct Bench {
    const int orders;
    std::string root;
    CRDMDB db;
    ldbtest::FakeLdbHost host;
    CAppSession session;
    Fonts fonts;
    CMDIFrameWnd* main = nullptr;
    COutstandingVListWnd* log = nullptr;
    COutstandingOrdersInq* book = nullptr;
    std::vector<std::vector<uint8_t>> burst;
    // The order numbers of the 2075s in `burst`, in the same sequence. RunBurst walks both side by
    // side, so an entry added to one needs its partner in the other.
    std::vector<double> cancelled;

    explicit Bench(int count) : orders(count) {
        platform::display::Start("headless");
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        fonts.Create();
        std::string t = (fs::temp_directory_path() / "logbench-XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX, so it needs a writable, terminated copy
        // of the text.
        std::vector<char> b(t.begin(), t.end());
        b.push_back('\0');
        if (!mkdtemp(b.data())) std::abort();
        root = b.data();
        std::string error;
        if (db.InitializeTFS(root.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root, error) ||
            !localdb::WriteEmptyCommonDatabase(root, error))
            std::abort();
        // The user database is a copy of the initial files in a folder of its own, with the .dbd
        // renamed to the name that OpenDatabase is given below.
        const fs::path user = fs::path(root) / kUserDb;
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / (kUserDb + ".dbd"));
        host.db = &db;
        host.userDb = kUserDb;
        localdb::SetHost(&host);
        // The common database is opened under market -1 and the user database under 1. Seed passes
        // the same two numbers to Add, so both must be open before it runs.
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0 ||
            db.OpenDatabase(0, kUserDb.c_str(), "s", 1, nullptr) != 0)
            std::abort();
        Seed();
        session.m_pDatabase = &db;
        session.ComputeScreenScale();
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LoggedOn.store(1);
        cd.m_UserId = 1001;
        // Six bytes take in the terminator of "MEMB1". The member and the user id 1001 are the
        // ones Seed writes into the orders.
        std::memcpy(cd.m_MemberId, "MEMB1", 6);
        ui::SetUiServices(&fonts);
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768))) std::abort();
        session.SetMainFrame(main);
        log = dynamic_cast<COutstandingVListWnd*>(Open(RUNTIME_CLASS(COutstandingVListWnd), kKindOutstandingVListWnd,
                                                       CRect(0, 400, 700, 603)));
        book = dynamic_cast<COutstandingOrdersInq*>(
            Open(RUNTIME_CLASS(COutstandingOrdersInq), kKindOutstandingOrdersInq, CRect(0, 203, 1024, 406)));
        if (!log || !book) std::abort();
        // Seed wrote straight to the database, so the log is told to load the rows from there.
        log->SendMessage(WM_LIST_RELOAD, 0, 0);
        book->ShowView(4, 0);
        testsupport::PumpPending();
        // Contract 0 with the expiry text that Expiry() converts: the book shows the seeded orders
        // whose index is a multiple of 20, the ones MakeBurst cancels.
        book->SetCtrlText(CComInquiryWnd::kInstrument, "FUTCUR");
        book->SetCtrlText(CComInquiryWnd::kSymbol, Symbol(0));
        book->SetCtrlText(CComInquiryWnd::kExpiry, "26DEC2026");
        book->OnDefaultAction();
        testsupport::PumpPending();
        if (!book->IsShowingResults() || log->VisibleRows().size() != static_cast<size_t>(orders)) std::abort();
        MakeBurst();
    }
    // Order matters: the windows go first, while the font, session and database they use still
    // exist. Then the shared pointers are cleared and the databases closed, and the folder is
    // removed last. The error code keeps a failed removal from throwing out of a destructor.
    ~Bench() {
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        testsupport::PumpPending();
        ui::SetUiServices(nullptr);
        session.m_pDatabase = nullptr;
        db.CloseDatabase(1, nullptr);
        db.CloseDatabase(-1, nullptr);
        localdb::SetHost(nullptr);
        db.TerminateTFS();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Records of one type written in one transaction (one sync, not one each).
    template <class R>
    void Add(int16_t market, int32_t type, const std::vector<R>& recs) {
        LDB_DB_CONTEXT* c = db.GetDbContext(market);
        CRDMAppDatabase& e = db.Engine();
        // The lock is asked for only once the transaction has begun. Any failure ends the process,
        // so there is no rollback path.
        if (e.TrBegin(c) || e.RecLock(type, c->dbn, "w", c)) std::abort();
        for (const R& rec : recs)
            if (e.FillNew(type, c->dbn, &rec, c) != 0) std::abort();
        e.TrEnd(c);
    }
    template <class R>
    void Add(int16_t market, int32_t type, const R& rec) {
        Add(market, type, std::vector<R>{rec});
    }

    // The contracts and the orders both take their expiry from here, and from the same text the
    // book is asked for. A change to the date has to be made in the constructor too.
    int32_t Expiry() const {
        int16_t parts[3] = {1980, 1, 1};
        return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, "26DEC2026", nullptr, nullptr));
    }

    void Seed() {
        ldb_instrument_info instrument{};
        Put(instrument.instrument_name, "FUTCUR");
        instrument.instrument_id = 250;
        Add(-1, REC_COM_INSTRUMENT, instrument);
        session.SetInstrumentNumber("FUTCUR", 250);
        for (int k = 0; k < kContracts; ++k) {
            ldb_security_info c{};
            c.token = 5001 + k;
            Put(c.instrument_name, "FUTCUR");
            Put(c.symbol, Symbol(k));
            Put(c.series, "XX");
            c.expiry_date = Expiry();
            c.strike_price = -1;
            Put(c.option_type, "XX");
            c.price_precision = 4;
            Add(-1, REC_COM_SECURITY, c);
            // The contract is also put into the session's maps directly, beside its database
            // record.
            session.GetUtility().AddContractToMaps(c);
        }
        std::vector<ldb_order_info> book;
        book.reserve(static_cast<size_t>(orders));
        // The index decides the whole order, and MakeBurst relies on that. Index 41 gives number
        // 2000000000042, SYM01, side 2, price 801025000 and time 1041. Each contract gets a
        // twentieth of the orders: 500 of 10,000, 5,000 of 100,000. As 20 is even, the orders of
        // one contract are all on one side; the book's are all side 1.
        for (int i = 0; i < orders; ++i) {
            ldb_order_info r{};
            r.status = 1;
            r.row_kind = 1;
            r.order_number = kFirstOrder + i;
            Put(r.instrument_name, "FUTCUR");
            Put(r.symbol, Symbol(i % kContracts));
            Put(r.series, "XX");
            r.expiry_date = Expiry();
            r.strike_price = -1;
            Put(r.option_type, "XX");
            r.quantity = r.quantity_remaining = 5;
            const int16_t side = static_cast<int16_t>(1 + i % 2);
            // Prices repeat after 500 orders and run from 800000000 to 812475000.
            const int32_t price = 800000000 + (i % 500) * 25000;
            // With side 1 negated, ascending order puts the highest price first for side 1 and the
            // lowest first for side 2. Index 0 stores -800000000, index 1 stores 800025000.
            r.signed_price = side == 1 ? -price : price;
            r.buy_sell = side;
            r.pro_client = 1;
            r.book_type = 1;
            r.market_type = 1;
            r.entry_time = 1000 + i;
            r.activity_time = 1000 + i;
            Put(r.broker_id, "MEMB1");
            Put(r.account_number, "ACC1");
            r.user_id = 1001;
            book.push_back(r);
        }
        Add(1, REC_USR_ORDER, book);
    }

    CMDIChildView* Open(const CRuntimeClass* view, int kind, const CRect& rect) {
        auto* info = new WND_CREATE_INFO{};
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = view;
        info->kind = kind;
        auto* f = new CMDIChild;
        // The view class and kind reach the frame only through this info, as Create is not given
        // them. It is therefore set before Create, and the view is fetched after Create has
        // succeeded.
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main)) return nullptr;
        f->GetView()->InitFrameDefaults();
        return f->GetView();
    }

    // 250 new orders, 250 changes, 250 cancellations (the book told of each)
    // and 250 partial fills, interleaved.
    void MakeBurst() {
        for (int i = 0; i < kEach; ++i) {
            // The seeded indexes never collide: cancellations fall on multiples of 20, changes on
            // 4i + 1 and fills on 4i + 3. No order is hit twice, so the result does not depend on
            // how the kinds are interleaved.
            const int k = i * kContracts;  // orders of the book's contract
            // New numbers start just past the last seeded one, and their times are later than any
            // seeded time, which ends at 100999 for 100,000 orders.
            burst.push_back(Confirmation(2073, kFirstOrder + orders + i, i % kContracts, 5, 900000 + i));
            burst.push_back(Confirmation(2074, kFirstOrder + i * 4 + 1, (i * 4 + 1) % kContracts, 7, 1000 + i * 4 + 1));
            burst.push_back(Confirmation(2075, kFirstOrder + k, 0, 5, 1000 + k));
            cancelled.push_back(kFirstOrder + k);
            // A fill of 2 against a quantity of 5 leaves 3 open, so these orders stay in the list
            // and do not disturb the row count RunBurst checks.
            burst.push_back(Confirmation(2222, kFirstOrder + i * 4 + 3, 0, 2, 0));
        }
    }

    // Expects the log in its loaded state and leaves it changed. Reset must run before the next
    // call, or the counts checked at the end no longer match.
    double RunBurst() {
        CUtility& utility = session.GetUtility();
        // The handles are taken here so that the poster thread does not touch the window objects.
        const HWND logWnd = log->GetSafeHwnd(), bookWnd = book->GetSafeHwnd();
        const double start = ThreadCpuMs();
        std::atomic<bool> posted{false};
        std::thread poster([&] {
            size_t cancel = 0;
            for (const std::vector<uint8_t>& m : burst) {
                utility.PostPooledMessage(logWnd, WM_HOST_DATA, static_cast<WORD>(0x0101), m.data(), m.size());
                int16_t code;
                std::memcpy(&code, m.data() + 10, 2);
                if (code == 2075) {
                    const double number = cancelled[cancel++];
                    utility.PostPooledMessage(bookWnd, WM_ORDER_BOOK_CHANGED, 0, &number, sizeof number);
                }
            }
            posted.store(true);
        });
        // The main thread handles what arrives while the poster runs.
        while (!posted.load()) testsupport::PumpPending();
        poster.join();
        // The flag can be set after the loop's last pump, with messages still queued. Once the
        // poster is joined nothing more is posted, so this pump handles the rest.
        testsupport::PumpPending();
        // UpdateWindow paints at once whatever is still invalid, so the painting falls inside the
        // measured time.
        log->UpdateWindow();
        log->List()->UpdateWindow();
        book->UpdateWindow();
        book->Navigate(VK_HOME);
        testsupport::PumpPending();
        // Read before the checks, so they are not measured. From 10,000 orders the model must hold
        // 10,250, and 10,000 must be listed: 250 came in and 250 dropped out of view.
        const double spent = ThreadCpuMs() - start;
        // Every confirmation was handled: the new orders are in, the
        // cancelled ones are not shown.
        if (log->Model()->Count() != static_cast<size_t>(orders + kEach) ||
            log->VisibleRows().size() != static_cast<size_t>(orders))
            std::abort();
        return spent;
    }
    // The log lists the same number of rows before and after a burst, so the baseline does equal
    // work whichever half runs first. The row pointers are borrowed from the log, which must not
    // reload until the grid is filled.
    double RunBare() {
        const std::vector<OUT_ORD_LIST_INFO*> rows(log->VisibleRows().begin(), log->VisibleRows().end());
        CWnd parent;
        parent.CreateEx(0, AfxRegisterWndClass(0), "Bare", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 203), nullptr, 0);
        const double start = ThreadCpuMs();
        {
            // The grid lives in a block of its own, so its construction and its destruction are
            // both counted, while the parent window's are not.
            CGridCtrl grid(CRect(0, 0, 700, 203), &parent, 100, WS_CHILD | WS_VISIBLE, static_cast<int>(rows.size()),
                           COutstandingVListWnd::kColumns, &fonts.font, RGB(0, 0, 0), RGB(255, 255, 255),
                           RGB(255, 255, 255), RGB(0, 0, 128), "", CGridCtrl::kRedraw | CGridCtrl::kHeaderVisible);
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                const OUT_ORD_LIST_INFO& o = *rows[static_cast<size_t>(r)];
                // The loop below runs to kColumns, so this array needs an entry for each column,
                // in column order.
                const std::string* cells[] = {&o.Instrument, &o.Symbol, &o.Symbol2, &o.Expiry, &o.StrikePrice,
                                              &o.OptionType, &o.OrderNo, &o.BuySell, &o.Quantity, &o.Price,
                                              &o.ProCli, &o.Account};
                for (int c = 0; c < COutstandingVListWnd::kColumns; ++c) grid.SetCellText(r, c, cells[c]->c_str(), 0);
            }
            grid.Invalidate();
            grid.UpdateWindow();
        }
        const double spent = ThreadCpuMs() - start;
        parent.DestroyWindow();
        return spent;
    }

    // Back to the loaded state between repetitions (untimed).
    void Reset() {
        log->SendMessage(WM_LIST_RELOAD, 0, 0);
        book->Navigate(VK_HOME);
        testsupport::PumpPending();
    }
};

// Made at the first run of a size (the other size's freed first) and freed
// before the program's static teardown stops the display under the windows.
std::unique_ptr<Bench> g_Bench;

// Sorts its own copy. The list must not be empty. Five samples give the third smallest; an even
// count would give the upper of the middle two.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_OrderBookBurst(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    if (!g_Bench || g_Bench->orders != orders) {
        // The old one has to be gone before the new one is built. With the assignment alone, the
        // new constructor would run first and the old destructor would then clear the host and UI
        // services just set.
        g_Bench.reset();
        g_Bench = std::make_unique<Bench>(orders);
    }
    Bench& bench = *g_Bench;
    int iteration = 0;
    std::vector<double> bursts, bares;
    for (auto _ : state) {
        double burstMs = 0, bareMs = 0;
        // Iterations 0, 2 and 4 run the burst first, 1 and 3 the baseline, so neither half always
        // profits from what the other left in the caches.
        if (iteration++ % 2 == 0) {
            burstMs = bench.RunBurst();
            bareMs = bench.RunBare();
        } else {
            bareMs = bench.RunBare();
            burstMs = bench.RunBurst();
        }
        // This keeps the reload out of the library's own time. The counters would not see it
        // anyway, as they come from ThreadCpuMs.
        state.PauseTiming();
        bench.Reset();
        state.ResumeTiming();
        bursts.push_back(burstMs);
        bares.push_back(bareMs);
    }
    state.counters["burst_ms"] = Median(bursts);
    state.counters["bare_ms"] = Median(bares);
    // A ratio of the two medians, not a median of ratios. A baseline of zero reports 0 instead of
    // dividing by it.
    state.counters["ratio"] = Median(bares) > 0 ? Median(bursts) / Median(bares) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Each size is registered by its own function, the larger first, so RunInOrder can decide
    // which goes first. The fixed iteration count stops the library from choosing its own.
    const int result = benchpeer::RunInOrder(
        argc, argv,
        [] {
            benchmark::RegisterBenchmark("BM_OrderBookBurst", BM_OrderBookBurst)
                ->ArgName("orders")
                ->Arg(100000)
                ->Iterations(kIterations)
                ->Unit(benchmark::kMillisecond);
        },
        [] {
            benchmark::RegisterBenchmark("BM_OrderBookBurst", BM_OrderBookBurst)
                ->ArgName("orders")
                ->Arg(10000)
                ->Iterations(kIterations)
                ->Unit(benchmark::kMillisecond);
        });
    g_Bench.reset();
    return result;
}
