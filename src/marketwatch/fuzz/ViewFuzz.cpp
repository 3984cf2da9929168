// The market watch's row updaters on arbitrary broadcasts: two views with
// contract, option, interest-rate, spread and asset rows over a database of
// their own, fed either through the decoder (which converts what the views
// read) or straight, with result records made from the input that may lie
// about tokens, types, statuses and greeks.
// The views, their rows, the decoder and the database are made once per
// process; before each input the rows' cells, data and message spans, the
// decoder's stored prices and its spread legs are put back as they were made,
// and the clock stands still, so an input's outcome does not hang on the ones
// before it. The first view shows its spread, pair and asset rows only (the
// cells it paints cost most of an input); the second is hidden. After a
// packet through the decoder, every result it posted must have been freed.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FuzzRig.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/LdbHost.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/SharedResults.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/window/Clock.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const int16_t kCodes[] = {7200, 7201, 7202, 7208, 7211, 7213, 7214, 1131, 7130, 7305};
const int32_t kTokens[] = {1001, 1002, 1003, 1004, 1005, 1006, 501, 12, 0, -1};

class Host : public CLdbHost {
public:
    CRDMDB* db = nullptr;
    bool OpenUserDatabase(int market) override {
        return db && db->OpenDatabase(0, "User4711", "s", int16_t(market), nullptr) == 0;
    }
    bool CloseUserDatabase(int market) override { return db && db->CloseDatabase(int16_t(market), nullptr) == 0; }
};

template <class R>
void Add(CRDMDB& db, int32_t type, const R& rec) {
    LDB_DB_CONTEXT* c = db.GetDbContext(-1);
    CRDMAppDatabase& e = db.Engine();
    if (e.TrBegin(c) || e.RecLock(type, c->dbn, "w", c)) std::abort();
    e.FillNew(type, c->dbn, &rec, c);
    e.TrEnd(c);
}

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// What the updaters can change in a grid's rows: each cell's text, colours
// and highlight, each row's data slots (type, status bits) and message span.
class GridState {
public:
    void Take(CGridCtrl& grid, int rows) {
        m_Rows = rows;
        m_Cols = grid.GetColumnCount();
        m_Slots = grid.GetRowDataSlotCount();
        m_Cells.clear();
        m_Data.clear();
        m_Spans.clear();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < m_Cols; ++c)
                m_Cells.push_back({grid.GetCellText(r, c), grid.GetCellTextColour(r, c), grid.GetCellBackColour(r, c),
                                   grid.GetCellHighlight(r, c)});
            for (int k = 0; k < m_Slots; ++k) m_Data.push_back(grid.GetRowData(r, k));
            m_Spans.push_back(grid.GetRowSpan(r));
        }
        for (int i = 0; i < 4; ++i) grid.GetPaletteEntry(i, m_PalText[i], m_PalBack[i]);
    }
    // Puts back only what differs, so an input that left a row alone costs
    // a comparison per cell.
    void Restore(CGridCtrl& grid) const {
        size_t i = 0, d = 0;
        for (int r = 0; r < m_Rows; ++r) {
            for (int c = 0; c < m_Cols; ++c, ++i) {
                const Cell& cell = m_Cells[i];
                if (grid.GetCellText(r, c) != cell.text) grid.SetCellText(r, c, cell.text.c_str(), 0);
                if (grid.GetCellTextColour(r, c) != cell.text_colour)
                    grid.SetCellTextColour(r, c, Index(m_PalText, cell.text_colour));
                if (grid.GetCellBackColour(r, c) != cell.back_colour)
                    grid.SetCellBackColour(r, c, Index(m_PalBack, cell.back_colour));
                if (grid.GetCellHighlight(r, c) != cell.highlight)
                    grid.SetCellHighlightCount(r, c, static_cast<uint8_t>(cell.highlight));
            }
            for (int k = 0; k < m_Slots; ++k, ++d)
                if (grid.GetRowData(r, k) != m_Data[d]) grid.SetRowData(r, m_Data[d], k);
            if (grid.GetRowSpan(r) != m_Spans[size_t(r)]) grid.SetRowSpan(r, m_Spans[size_t(r)]);
        }
    }

private:
    struct Cell {
        std::string text;
        COLORREF text_colour, back_colour;
        int highlight;
    };
    static int Index(const COLORREF (&palette)[4], COLORREF c) {
        for (int i = 0; i < 4; ++i)
            if (palette[i] == c) return i;
        std::abort();  // a colour the palette does not hold: the snapshot cannot put it back
    }
    int m_Rows = 0, m_Cols = 0, m_Slots = 0;
    std::vector<Cell> m_Cells;
    std::vector<int32_t> m_Data;
    std::vector<int> m_Spans;
    COLORREF m_PalText[4] = {}, m_PalBack[4] = {};
};

struct Rig {
    // Timers and clock reads stand still: no input sees time move.
    platform::TestClock clock;
    bool clockSet = (platform::SetClock(&clock), true);
    testsupport::TempFolder root{"mwviewfuzz"};
    testsupport::TempFolder registry{"mwviewfuzzreg"};
    CRDMDB db;
    Host host;
    CAppSession session;
    CMktWatchThrdHndlr decoder{session};
    std::unique_ptr<CMarketWatch> views[2];

    Rig() {
        // The thread's tooltip list is made before its window queue, so that it
        // outlives the queue's closing of the views left open at the exit.
        CWnd().EnableToolTips(FALSE);
        if (!platform::display::Start("headless")) std::abort();
        platform::controls::RegisterControls();
        platform::SetRegistryFolder(registry.path);
        std::string error;
        if (db.InitializeTFS(root.path.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root.path, error) ||
            !localdb::WriteEmptyCommonDatabase(root.path, error))
            std::abort();
        const fs::path user = fs::path(root.path) / "User4711";
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root.path) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / "User4711.dbd");
        host.db = &db;
        localdb::SetHost(&host);
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0 ||
            db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0)
            std::abort();
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 4711;
        session.GetMarketSession(1).m_LoggedOn = 1;
        session.SetPriceYieldTable({{"92.5000", "7.1234"}});
        Contracts();
        decoder.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, &decoder, ::GetCurrentThreadId(), 0);
        MarketWatchEntries.assign(5, MARKET_WATCH_ENTRY{0, -1});
        MarketWatchNames.assign(5, "");
        for (int w = 0; w < 2; ++w) {
            MarketWatchEntries[static_cast<size_t>(w)] = {w + 1, 0};
            MarketWatchNames[static_cast<size_t>(w)] = "MW" + std::to_string(w + 1);
        }
        // Both views hold every contract; the first also a spread, a
        // cross-currency pair and an asset row.
        int16_t row = 0;
        for (int32_t t : {1001, 1002, 1003, 1004, 1005, 1006, 501, 1001}) {
            for (int w = 1; w <= 2; ++w) {
                ldb_watch_composition e{};
                e.watch_number = static_cast<int16_t>(w);
                e.entry_number = row;
                e.token = t;
                e.entry_type = 1;
                db.WriteWatchComposition(&e, 1, 1);
            }
            ++row;
        }
        MarketWatchEntries[0][1] = MarketWatchEntries[1][1] = row;
        for (int w = 0; w < 2; ++w) {
            views[w] = std::make_unique<CMarketWatch>();
            views[w]->CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | (w == 0 ? WS_VISIBLE : 0),
                               CRect(0, 0, 1100, w == 0 ? 83 : 300), nullptr, 0);
            session.RegisterWindow(kKindMarketWatch, views[w].get(), ::GetCurrentThreadId(), w == 0);
        }
        CMarketWatch& v = *views[0];
        std::vector<MW_PAIR_ITEM> pair{{1001, 1002, 2}};
        v.GetGrid()->SelectRow(row);
        v.SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&pair));
        v.GetGrid()->SelectRow(row + 1);
        v.SendMessage(WM_MW_ADD_CROSS_CURRENCY, 0, reinterpret_cast<LPARAM>(&pair));
        std::vector<int32_t> assets{12};
        v.GetGrid()->SelectRow(row + 2);
        v.SendMessage(WM_MW_ADD_ASSETS, 0, reinterpret_cast<LPARAM>(&assets));
        v.SetRowType(7, 2);  // the second row of 1001 on the second book
        testsupport::PumpPending();
        v.GetGrid()->SelectRow(row + 2);  // scrolls the spread, the pair and the asset row into view
        testsupport::PumpPending();
        // The first view holds the contract rows, a spread, a pair and an asset row.
        grids[0].Take(*views[0]->GetGrid(), row + 3);
        grids[1].Take(*views[1]->GetGrid(), row);
        for (int32_t t : kTokens) {
            for (int type = -1; type <= 8; ++type)
                if (const MW_TOKEN_SUBSCRIPTION* e = decoder.FindSubscription(t, type))
                    subscriptions.push_back({t, type, *e});
            for (const MW_SPREAD_ENTRY* e : decoder.GetSpreadEntries(std::to_string(t))) spreads.push_back({t, *e});
        }
    }
    // Puts the rows' cells and the decoder's stored prices and spread legs
    // back as they were made. Broadcasts neither add nor drop subscriptions:
    // one gone is a fault of the target's own (it stops).
    void Reset() {
        for (int w = 0; w < 2; ++w) grids[w].Restore(*views[w]->GetGrid());
        for (const auto& s : subscriptions) {
            MW_TOKEN_SUBSCRIPTION* e = decoder.FindSubscription(s.token, s.type);
            if (!e) std::abort();
            *e = s.saved;
        }
        for (size_t i = 0; i < spreads.size();) {
            // The spread table gives its entries read-only; the rig owns the
            // process and puts their legs back.
            const std::vector<const MW_SPREAD_ENTRY*> entries = decoder.GetSpreadEntries(std::to_string(spreads[i].leg1));
            for (const MW_SPREAD_ENTRY* e : entries) {
                if (i >= spreads.size() || spreads[i].leg1 != e->leg1_token) std::abort();
                *const_cast<MW_SPREAD_ENTRY*>(e) = spreads[i++].saved;
            }
        }
    }
    // Once the queue is drained every result posted to a view has been freed
    // and nothing waits for one: a count left over would hold back that
    // view's later results for good.
    void CheckFlow() {
        for (int n = 1; n <= 2; ++n)
            if (decoder.GetFlowCount(n).outstanding.load() != 0 || decoder.WaitingCount(n) != 0) std::abort();
    }
    struct SavedSubscription {
        int32_t token, type;
        MW_TOKEN_SUBSCRIPTION saved;
    };
    struct SavedSpread {
        int32_t leg1;
        MW_SPREAD_ENTRY saved;
    };
    GridState grids[2];
    std::vector<SavedSubscription> subscriptions;
    std::vector<SavedSpread> spreads;
    void Contracts() {
        auto contract = [&](int32_t token, const char* instrument, const char* type, int32_t strike, int32_t asset) {
            ldb_security_info c{};
            c.token = token;
            c.asset_token = asset;
            Put(c.instrument_name, instrument);
            Put(c.symbol, "USDINR");
            Put(c.series, "XX");
            c.expiry_date = 1420000000;
            c.strike_price = strike;
            Put(c.option_type, type);
            c.price_precision = 4;
            Add(db, REC_COM_SECURITY, c);
        };
        contract(1001, "FUTCUR", "XX", -1, 12);
        contract(1002, "OPTCUR", "CE", 835000000, 1001);
        contract(1003, "FUTIRC", "XX", -1, 0);
        contract(1004, "FUTIRD", "XX", -1, 0);
        contract(1005, "FUTIRT", "XX", -1, 0);
        contract(1006, "OPTCUR", "PE", 835000000, 1001);
        contract(501, "FUTCUR", "XX", -1, 12);
        for (auto [id, name] : {std::pair<int16_t, const char*>{201, "FUTCUR"}, {1002, "OPTCUR"}}) {
            ldb_instrument_info i{};
            i.instrument_id = id;
            Put(i.instrument_name, name);
            Add(db, REC_COM_INSTRUMENT, i);
        }
        ldb_spdcontract_info s{};
        s.leg1_token = 1001;
        s.leg2_token = 1002;
        Put(s.leg1_instrument, "FUTCUR");
        Put(s.leg1_symbol, "USDINR");
        Put(s.leg2_symbol, "USDINR");
        s.leg1_expiry = 1420000000;
        Add(db, REC_COM_SPDCONTRACT, s);
        ldb_crosscurrency_info x{};
        x.cc_token = 1001;
        x.cc_token2 = 1002;
        Put(x.leg1_instrument, "FUTCUR");
        Put(x.cc_symbol, "EURUSD");
        Add(db, REC_COM_CROSSCURRENCY, x);
        ldb_asset_info a{};
        a.asset_token = 12;
        Put(a.asset_name, "USDINR");
        a.price_precision = 4;
        a.deal_price = 830000000;
        Add(db, REC_COM_ASSET, a);
    }
};

// Reads the input from its end: result records for the straight route.
struct Tail {
    const uint8_t* p;
    size_t n;
    uint8_t Next() { return n ? p[--n] : 0; }
    double Real() { return (static_cast<int>(Next()) - 128) / 7.0; }
};

}  // namespace

// Byte 0: bit 0 the segment, bit 1 the straight route, bits 2-3 which message
// of it (7213 results, raw 7214, host data); the rest as MessageOf reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    rig->Reset();
    int segment = 0;
    const std::vector<uint8_t> m = mwfuzz::MessageOf(data, size, kCodes, sizeof kCodes / sizeof kCodes[0], segment);
    const int route = size > 0 ? data[0] >> 1 : 0;
    MSG_POOL_NODE* node = rig->session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
    if (!node) return 0;
    if (!(route & 1)) {
        rig->decoder.OnBroadcast(MAKEWPARAM(segment, m.size()), reinterpret_cast<LPARAM>(node));
        testsupport::PumpPending();
        rig->CheckFlow();
        return 0;
    }
    Tail tail{data, size};
    auto* msg = new MW_RESULT_MSG;
    msg->segment = static_cast<int16_t>(segment);
    msg->results = new std::vector<CMWThrdHndResult>;
    for (int i = tail.Next() % 4; i > 0; --i) {
        CMWThrdHndResult r;
        r.token = kTokens[tail.Next() % 10];
        r.market_type = tail.Next() % 9 - 1;
        r.percentage_change = tail.Real();
        r.contract_status = tail.Next() % 5;
        r.dated_window = tail.Next() % 3;
        r.yield = tail.Real();
        if (tail.Next() & 1) r.greeks[r.token] = {tail.Real(), tail.Real(), tail.Real(), tail.Real(), 0, 0};
        msg->results->push_back(r);
    }
    if (tail.Next() & 1) {
        CMWThrdHndSpdResult s{};
        s.leg1_token = 1001;
        s.leg2_token = tail.Next() & 1 ? 1002 : 1001;
        s.kind = 5;
        s.price_difference = static_cast<int32_t>(tail.Next()) << 20;
        s.leg_buy_quantity = tail.Next();
        s.buy_ratio = tail.Real();
        s.buy_ratio_quantity = tail.Next();
        s.price_ratio = tail.Real();
        s.traded = tail.Next() & 1;
        msg->spreads = new std::vector<CMWThrdHndSpdResult>{s};
    }
    if ((route >> 2) % 3 != 1 && tail.Next() % 4 == 0) {
        // As a flushed 7208 comes: the packet in a shared body, further
        // packets after it (the message's bytes twice, lengths as they lie).
        MW_SHARED_RESULTS* body = mwshared::Acquire(node);
        body->results = *msg->results;
        if (msg->spreads) body->spreads = *msg->spreads;
        body->more.assign(m.begin(), m.end());
        body->more.insert(body->more.end(), m.begin(), m.begin() + static_cast<std::ptrdiff_t>(tail.Next() % (m.size() + 1)));
        MW_RESULT_MSG* post = mwshared::AddPost(body, true, msg->spreads != nullptr, msg->segment, nullptr);
        mwshared::Release(body);
        delete msg->results;
        delete msg->spreads;
        delete msg;
        msg = post;
    }
    HWND view = rig->views[(route >> 1) & 1]->GetSafeHwnd();
    switch ((route >> 2) % 3) {
        case 0: ::SendMessage(view, WM_MW_RESULT_7213, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node)); break;
        case 1:
            ReleaseResultMessage(msg, 0);
            ::SendMessage(view, WM_MW_RAW_BCAST, MAKEWPARAM(0, m.size()), reinterpret_cast<LPARAM>(node));
            break;
        default: ::SendMessage(view, WM_HOST_DATA, reinterpret_cast<WPARAM>(msg), reinterpret_cast<LPARAM>(node)); break;
    }
    testsupport::PumpPending();
    return 0;
}
