// The market by price window under a feed, headless: two windows in a main
// frame, each bound to one currency future of a local database, with the
// broadcast relay on this thread.
//
// BM_MbpFeed: 20,000 market-1 7208s of one record each, alternately of the
// two contracts, handed to the relay, which posts each to the window of its
// contract; every tenth is followed by a 7200 of the same book, posted to that
// window as the receiver tables post it. The queue is drained (dispatch,
// conversion, the book, the cells and their paint) at each arrival. The
// relay's matching and copying run on the decoder's thread in the program and
// are outside the measured time; the drain is this thread's CPU time.
//
// BM_BareGridFeed: the baseline, measured in the same runs: eight bare
// CGridCtrls of the window's shapes (rectangles, rows, columns, styles) in a
// shown popup, written after each arrival with the texts the window's eight
// grids then show, with deferred paint around the writes of a 7208 as the
// window has it, and the queue drained; no decoding, no window of a kind.
//
// Both are run as pairs, interleaved 100 arrivals at a time (which of the two
// goes first alternates from run to run: bare_first), 9 runs. BM_MbpFeed's
// ratio is that run's path CPU time over its baseline's, judged on the median
// of the 9 runs (goal: within 2.0); BM_BareGridFeed reports each run's
// baseline half (run by itself, it runs the pairs). cells_painted counts the
// cells each side painted (the path's also repaint the highlights' colours);
// cells_right is 1 when both windows show their last book's traded quantity
// and best bid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/InquiryRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "common/WndCreateInfo.h"
#include "depth/CMBP.h"
#include "localdb/CRDMDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Mdi.h"
#include "platform/registry/Registry.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "support/MarketWatchFeed.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace {

using mwbench::Fail;
using mwbench::ThreadCpuSeconds;

constexpr int kArrivals = 20000, kPictureEvery = 10, kBatch = 100, kRuns = 9;
constexpr int32_t kTokens[2] = {5001, 5002};
constexpr int32_t kAsset = 7;

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// One side's level: quantity, price (host units), orders.
struct Level {
    int32_t qty = 0, price = 0;
    int16_t orders = 0;
};

// A contract's book as the host sends it.
struct Book {
    int32_t token = 0;
    int32_t traded = 0, last = 0, reference = 830000000, average = 0, high = 0, low = 0;
    Level buy[5], sell[5];
    double totalBuy = 0, totalSell = 0;
};

void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

// The header as the connection windows deliver it (the PC's order), the body big-endian.
void PutHeader(std::vector<uint8_t>& m, int16_t code) {
    std::memcpy(m.data() + 10, &code, 2);
    const int16_t length = static_cast<int16_t>(m.size());
    std::memcpy(m.data() + 38, &length, 2);
}

void PutLevels(uint8_t* at, const Book& b, size_t size) {
    for (int i = 0; i < 10; ++i) {
        const Level& l = i < 5 ? b.buy[i] : b.sell[i - 5];
        uint8_t* p = at + size * static_cast<size_t>(i);
        wire::PutBe32(p, uint32_t(l.qty));
        wire::PutBe32(p + 4, uint32_t(l.price));
        wire::PutBe16(p + 8, uint16_t(l.orders));
    }
}

// A derivatives 7208 of one book (a 214-byte record).
std::vector<uint8_t> Bcast7208(const Book& b) {
    std::vector<uint8_t> m(42 + 214, 0);
    PutHeader(m, TC_BCAST_MBP);
    wire::PutBe16(m.data() + 40, 1);
    uint8_t* r = m.data() + 42;
    wire::PutBe32(r, uint32_t(b.token));
    wire::PutBe16(r + 4, 1);
    wire::PutBe32(r + 8, uint32_t(b.traded));
    wire::PutBe32(r + 12, uint32_t(b.last));
    r[16] = '+';
    wire::PutBe32(r + 18, uint32_t(b.reference));
    wire::PutBe32(r + 30, uint32_t(b.average));
    PutLevels(r + 56, b, 12);
    PutBeDouble(r + 180, b.totalBuy);
    PutBeDouble(r + 188, b.totalSell);
    wire::PutBe32(r + 206, uint32_t(b.high));
    wire::PutBe32(r + 210, uint32_t(b.low));
    return m;
}

// A 7200 of the same book (410 bytes).
std::vector<uint8_t> Bcast7200(const Book& b) {
    std::vector<uint8_t> m(410, 0);
    PutHeader(m, TC_BCAST_MARKET_PICTURE);
    uint8_t* p = m.data();
    wire::PutBe32(p + 40, uint32_t(b.token));
    wire::PutBe16(p + 44, 1);
    wire::PutBe32(p + 48, uint32_t(b.traded));
    wire::PutBe32(p + 52, uint32_t(b.last));
    p[56] = '+';
    wire::PutBe32(p + 58, uint32_t(b.reference));
    wire::PutBe32(p + 70, uint32_t(b.average));
    PutLevels(p + 276, b, 10);
    PutBeDouble(p + 376, b.totalBuy);
    PutBeDouble(p + 384, b.totalSell);
    wire::PutBe32(p + 402, uint32_t(b.high));
    wire::PutBe32(p + 406, uint32_t(b.low));
    return m;
}

// Arrival i's book: the traded quantity rises by one, the prices walk.
Book BookOf(int i) {
    Book b;
    b.token = kTokens[i % 2];
    b.traded = 1000 + i / 2;
    const int32_t step = ((i / 2) % 40 - 20) * 25000;
    b.last = 835000000 + step;
    b.average = 835200000;
    b.high = 840000000;
    b.low = 830000000;
    for (int l = 0; l < 5; ++l) {
        b.buy[l] = {500 + (i + l) % 90, 834750000 + step - l * 25000, int16_t(1 + (i + l) % 7)};
        b.sell[l] = {400 + (i + 3 * l) % 80, 835250000 + step + l * 25000, int16_t(1 + (i + 2 * l) % 5)};
        b.totalBuy += b.buy[l].qty;
        b.totalSell += b.sell[l].qty;
    }
    return b;
}

class Fonts : public ui::CUiServices {
public:
    Fonts() { font.CreatePointFont(80, "Tahoma"); }
    CFont* GetAppFont(int) override { return &font; }
    CWnd* GetMainFrame() override { return main; }
    CFont font;
    CWnd* main = nullptr;
};

// The grids' shapes as the window makes them (window order), for the baseline.
struct Shape {
    CMBP::Grid grid;
    int rows, cols;
};
constexpr Shape kShapes[CMBP::kGridCount] = {
    {CMBP::kHeader1, 1, 5},   {CMBP::kHeader3, 1, 5},   {CMBP::kHeader2, 1, 5},    {CMBP::kHeader4, 1, 5},
    {CMBP::kBuyDepth, 5, 3},  {CMBP::kSellDepth, 5, 3}, {CMBP::kBuyTotals, 1, 2},  {CMBP::kSellTotals, 1, 2},
};

// The texts of every cell of the eight grids after one arrival.
using Texts = std::vector<std::string>;

// The database, the session, the main frame, the two bound windows and the relay.
struct Rig {
    testsupport::TempFolder registry{"mbpbenchreg"};
    mwbench::Databases data{"mbpbench"};
    CAppSession session;
    Fonts fonts;
    CMDIFrameWnd* main = nullptr;
    CMBP* windows[2] = {};
    std::unique_ptr<CUIHelperThdHdlr> relay;

    Rig() {
        platform::display::Start("headless");
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        platform::SetRegistryFolder(registry.path);
        session.m_pDatabase = &data.db;
        session.ComputeScreenScale();
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_LoggedOn.store(1);
        Store();
        ui::SetUiServices(&fonts);
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)))
            Fail("main frame");
        session.SetMainFrame(main);
        fonts.main = main;
        for (int w = 0; w < 2; ++w) windows[w] = Open(w);
        relay = std::make_unique<CUIHelperThdHdlr>(session);
        relay->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        testsupport::PumpPending();
    }
    ~Rig() {
        relay->DestroyWindow();
        if (::IsWindow(main->m_hWnd)) main->DestroyWindow();
        testsupport::PumpPending();
        for (int w = 0; w < 2; ++w) session.ClearRegistryEntry(kKindMBP, w);
        ui::SetUiServices(nullptr);
        session.m_pDatabase = nullptr;
    }
    void Store() {
        CRDMDB& db = data.db;
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        CRDMAppDatabase& e = db.Engine();
        if (e.TrBegin(c) || e.RecLock(REC_COM_SECURITY, c->dbn, "w", c)) Fail("contracts");
        const char* symbols[2] = {"USDINR", "EURINR"};
        for (int i = 0; i < 2; ++i) {
            ldb_security_info s{};
            s.token = kTokens[i];
            s.asset_token = kAsset;
            Put(s.instrument_name, "FUTCUR");
            Put(s.symbol, symbols[i]);
            Put(s.series, "XX");
            s.expiry_date = 1420000000;
            s.strike_price = -1;
            Put(s.option_type, "XX");
            s.price_precision = 4;
            s.market_state[0].status = 2;
            e.FillNew(REC_COM_SECURITY, c->dbn, &s, c);
            session.GetUtility().AddContractToMaps(s);
        }
        e.TrEnd(c);
    }
    CMBP* Open(int index) {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 200 * index, 512, 200 * index + 208);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CMBP);
        info->kind = kKindMBP;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "Market By Price", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main))
            Fail("window");
        auto* w = dynamic_cast<CMBP*>(f->GetView());
        if (!w) Fail("window's view");
        session.SetRegistryEntry(kKindMBP, index, w, ::GetCurrentThreadId());
        w->SetYearsSource([](const std::string&) { return 0.25; });
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        // Bound as the opener binds it.
        INQ_CRITERIA_LEG k{};
        k.token = kTokens[index];
        Put(k.book_type, "N");
        Put(k.instrument_name, "FUTCUR");
        Put(k.symbol, index == 0 ? "USDINR" : "EURINR");
        Put(k.series, "XX");
        Put(k.expiry_date, "26DEC2014");
        Put(k.strike_price, "-1");
        Put(k.option_type, "XX");
        Put(k.book_type_name, "Regular Lot");
        w->SetToken(kTokens[index]);
        w->SetBookType(1);
        w->SetAssetInfo(kAsset, 1, 0, 831000000);
        w->SetContract(k, 1);
        w->SetPricePrecision(4);
        testsupport::PumpPending();
        return w;
    }
    long Painted() const {
        long n = 0;
        for (CMBP* w : windows)
            for (int g = 0; g < CMBP::kGridCount; ++g) n += w->GetGrid(CMBP::Grid(g))->GetCellsPainted();
        return n;
    }
    void Read(const CMBP* w, Texts& out) const {
        out.clear();
        for (const Shape& s : kShapes)
            for (int r = 0; r < s.rows; ++r)
                for (int c = 0; c < s.cols; ++c) out.push_back(w->GetGrid(s.grid)->GetCellText(r, c));
    }
};

// Eight bare grids of each window's shapes in a shown popup of the window's size.
struct BareGrids {
    CWnd host;
    std::vector<std::unique_ptr<CGridCtrl>> grids;
    BareGrids(CMBP& like, int index) {
        CRect client;
        like.GetClientRect(&client);
        if (!host.CreateEx(0, AfxRegisterWndClass(0), "Bare", WS_POPUP | WS_VISIBLE,
                           CRect(520, 200 * index, 520 + client.Width(), 200 * index + client.Height()), nullptr, 0))
            Fail("bare host");
        for (const Shape& s : kShapes) {
            CGridCtrl* g = like.GetGrid(s.grid);
            CRect r;
            g->GetWindowRect(&r);
            like.ScreenToClient(&r);
            const bool depth = s.grid == CMBP::kBuyDepth || s.grid == CMBP::kSellDepth;
            grids.push_back(std::make_unique<CGridCtrl>(r, &host, 100 + static_cast<UINT>(s.grid), 0x50010000, s.rows,
                                                        s.cols, ui::Services().GetAppFont(3), RGB(255, 255, 255),
                                                        RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), "",
                                                        depth ? 0x101063Fu : 1u));
        }
    }
    ~BareGrids() {
        for (auto& g : grids) g->DestroyWindow();
        host.DestroyWindow();
    }
    void Write(const Texts& texts, bool deferred) {
        if (deferred)
            for (auto& g : grids) g->SetDeferredPaint(TRUE, 200);
        size_t at = 0;
        for (size_t i = 0; i < grids.size(); ++i)
            for (int r = 0; r < kShapes[i].rows; ++r)
                for (int c = 0; c < kShapes[i].cols; ++c) grids[i]->SetCellText(r, c, texts[at++].c_str(), 1);
        if (deferred)
            for (auto& g : grids) g->SetDeferredPaint(FALSE, 200);
        testsupport::PumpPending();
    }
    long Painted() const {
        long n = 0;
        for (const auto& g : grids) n += g->GetCellsPainted();
        return n;
    }
};

// One arrival the path took, for the baseline to write: which window's grids, its texts, 7208 or 7200.
struct Arrival {
    int window;
    bool picture;
    Texts texts;
};

struct PairResult {
    double path = 0, bare = 0;
    long pathCells = 0, bareCells = 0;
    bool right = false, bareFirst = false;
};

PairResult RunPair(bool bareFirst) {
    PairResult out;
    out.bareFirst = bareFirst;
    Rig rig;
    BareGrids bare[2] = {BareGrids(*rig.windows[0], 0), BareGrids(*rig.windows[1], 1)};
    testsupport::PumpPending();
    const long pathBefore = rig.Painted(), bareBefore = bare[0].Painted() + bare[1].Painted();
    std::vector<Arrival> owed;  // arrivals the path took that the baseline has not yet written
    auto bareBatch = [&] {
        const double start = ThreadCpuSeconds();
        for (const Arrival& a : owed) bare[a.window].Write(a.texts, !a.picture);
        out.bare += ThreadCpuSeconds() - start;
        owed.clear();
    };
    std::vector<Arrival> taken;
    auto deliver = [&](int w, std::vector<uint8_t> m, bool picture) {
        if (picture) {
            // The receiver tables post the 7200 to the window.
            rig.session.GetUtility().PostPooledMessage(rig.windows[w], WM_HOST_DATA, 1, m.data(), m.size());
        } else {
            MSG_POOL_NODE* node = rig.session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
            rig.relay->OnBcastData(MAKEWPARAM(1, m.size()), reinterpret_cast<LPARAM>(node));
        }
        const double start = ThreadCpuSeconds();
        testsupport::PumpPending();
        out.path += ThreadCpuSeconds() - start;
        Arrival a{w, picture, {}};
        rig.Read(rig.windows[w], a.texts);
        taken.push_back(std::move(a));
    };
    for (int from = 0; from < kArrivals; from += kBatch) {
        if (bareFirst) bareBatch();
        for (int i = from; i < from + kBatch; ++i) {
            const Book b = BookOf(i);
            deliver(i % 2, Bcast7208(b), false);
            if ((i + 1) % kPictureEvery == 0) deliver(i % 2, Bcast7200(b), true);
        }
        for (Arrival& a : taken) owed.push_back(std::move(a));
        taken.clear();
        if (!bareFirst) bareBatch();
    }
    bareBatch();
    out.pathCells = rig.Painted() - pathBefore;
    out.bareCells = bare[0].Painted() + bare[1].Painted() - bareBefore;
    // The last books shown: the traded quantity and the best bid of each.
    out.right = true;
    for (int w = 0; w < 2; ++w) {
        const Book b = BookOf(kArrivals - 2 + w);
        char bid[32];
        std::snprintf(bid, sizeof bid, "%.4f", b.buy[0].price / 10000000.0);
        if (rig.windows[w]->GetGrid(CMBP::kHeader4)->GetCellText(0, 3) != std::to_string(b.traded) ||
            rig.windows[w]->GetGrid(CMBP::kBuyDepth)->GetCellText(0, 2) != bid)
            out.right = false;
    }
    return out;
}

std::vector<PairResult> g_pairs;

void BM_MbpFeed(benchmark::State& state) {
    PairResult r;
    for (auto _ : state) {
        r = RunPair(g_pairs.size() % 2 == 1);
        g_pairs.push_back(r);
        state.SetIterationTime(r.path);
    }
    state.counters["cells_painted"] = static_cast<double>(r.pathCells);
    state.counters["bare_ms"] = r.bare * 1000;
    state.counters["ratio"] = r.bare > 0 ? r.path / r.bare : 0;
    state.counters["cells_right"] = r.right ? 1 : 0;
    state.counters["bare_first"] = r.bareFirst ? 1 : 0;
}
// The median of 9 runs is the figure; the rig is made again for each.
BENCHMARK(BM_MbpFeed)->Iterations(1)->Repetitions(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareGridFeed(benchmark::State& state) {
    static size_t next = 0;
    PairResult r;
    for (auto _ : state) {
        // The baseline half of the pair run next in BM_MbpFeed's order (run
        // interleaved with it there, so that both saw the same machine).
        if (next >= g_pairs.size()) g_pairs.push_back(RunPair(g_pairs.size() % 2 == 1));
        r = g_pairs[next++];
        state.SetIterationTime(r.bare);
    }
    state.counters["cells_painted"] = static_cast<double>(r.bareCells);
    state.counters["bare_first"] = r.bareFirst ? 1 : 0;
}
BENCHMARK(BM_BareGridFeed)->Iterations(1)->Repetitions(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
