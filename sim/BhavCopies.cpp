#include "sim/BhavCopies.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "sim/Messages.h"
#include "sim/OrderRequests.h"
#include "sim/ReportEntries.h"
#include "sim/ReportRecords.h"
#include "sim/SpreadDepth.h"

namespace hostsim {

namespace {

constexpr int kRowsMax = 10000;
constexpr int kRowsPerRecord = 6;  // keeps every record within 512 bytes (448 for the capital market)
constexpr int16_t kNormalMarket = 1, kOddLotMarket = 2, kSpotMarket = 3;

// The day of one contract: the feed's quote (or the base price), with the
// book's fills of the contract added to its traded quantity, value and open
// interest.
struct DayFigures {
    int32_t open = 0, high = 0, low = 0, close = 0, previous = 0;
    int32_t quantity = 0, oi = 0, oiChange = 0;
    double value = 0;  // price units times quantity
};

DayFigures FiguresOf(const BhavSources& s, int32_t token, int32_t basePrice) {
    DayFigures d;
    const Quote* q = s.feed ? s.feed->QuoteOf(token) : nullptr;
    if (q) {
        d.open = q->open;
        d.high = q->high;
        d.low = q->low;
        d.close = q->last;
        d.previous = q->close;
        d.quantity = q->volume;
        d.value = double(q->volume) * double(AveragePrice(*q));
        d.oi = q->oi;
    } else {
        d.open = d.high = d.low = d.close = d.previous = basePrice;
    }
    // Both sides of a trade between two booked orders share its number.
    std::set<int32_t> counted;
    for (const FillSide& f : s.book.Fills()) {
        if (f.token != token || f.state == FillState::Cancelled || !counted.insert(f.number).second) continue;
        const int32_t qty = f.quantityNow ? f.quantityNow : f.quantity;
        d.quantity += qty;
        d.value += double(f.price) * qty;
        d.oiChange += qty;
    }
    d.oi += d.oiChange;
    return d;
}

// The copy's rows, before they are cut into records.
struct BhavPlan {
    uint16_t code = 0;
    size_t rowSize = 0, recordSize = 0;  // recordSize 0: as long as its rows
    int rowsPerRecord = kRowsPerRecord;
    bool sections = true;
    std::vector<Bytes> rows;
};

std::vector<const Contract*> Derivatives(const MasterData& m) {
    std::vector<const Contract*> out;
    for (const Contract& c : m.contracts)
        if (!c.deleted && c.instrument != kSeriesInstrument) out.push_back(&c);
    return out;
}

int Section(const BhavRequest& r, int rows) { return r.section < 0 ? rows / 2 : std::min(r.section, rows); }
// The row that closes the first section (the last row when there is none).
int SectionEnd(const BhavRequest& r, int rows) { return Section(r, rows) > 0 ? Section(r, rows) - 1 : rows - 1; }

Bytes FoMsRow(const Contract& c, const DayFigures& d, int16_t marketType) {
    Bytes b(kFoMsRowSize, 0);
    PutContract(b, 0, ContractOf(c));
    PutI16(b, 28, marketType);
    PutI32(b, 30, d.open);
    PutI32(b, 34, d.high);
    PutI32(b, 38, d.low);
    PutI32(b, 42, d.close);
    PutI32(b, 46, d.quantity);
    PutF64(b, 50, d.value);
    PutI32(b, 58, d.previous);
    PutI32(b, 62, d.oi);
    PutI32(b, 66, d.oiChange);
    return b;
}

// Market statistics: a row per contract; the first section's last row is
// its contract's odd-lot market, which did not trade.
void PlanMarketStatistics(const BhavRequest& r, const BhavSources& s, int rows, BhavPlan& p) {
    const std::vector<const Contract*> all = Derivatives(s.master);
    const int oddLot = SectionEnd(r, rows);
    for (int i = 0; i < rows && !all.empty(); ++i) {
        const Contract& c = *all[size_t(i) % all.size()];
        DayFigures d = FiguresOf(s, c.token, c.basePrice);
        if (i == oddLot) {
            const int32_t previous = d.previous;
            d = DayFigures{};
            d.close = d.previous = previous;
        }
        p.rows.push_back(FoMsRow(c, d, i == oddLot ? kOddLotMarket : kNormalMarket));
    }
}

// Spread statistics: a row per spread contract, its differences from the
// pair's spread fills (or the legs' prices); the first section's last row
// is the spot market's, the copy's last row traded no contracts.
void PlanSpreadStatistics(const BhavRequest& r, const BhavSources& s, int rows, BhavPlan& p) {
    std::vector<const SpreadContract*> all;
    for (const SpreadContract& sc : s.master.spreads)
        if (!sc.deleted && s.master.FindContract(sc.token1) && s.master.FindContract(sc.token2)) all.push_back(&sc);
    const int spot = SectionEnd(r, rows);
    for (int i = 0; i < rows && !all.empty(); ++i) {
        const SpreadContract& sc = *all[size_t(i) % all.size()];
        const Quote* q1 = s.feed ? s.feed->QuoteOf(sc.token1) : nullptr;
        const Quote* q2 = s.feed ? s.feed->QuoteOf(sc.token2) : nullptr;
        const SpreadDepth d = SpreadDepthOf(s.book, sc.token1, sc.token2, q1, q2);
        Bytes b(kSpreadMsRowSize, 0);
        PutI16(b, 0, i == spot ? kSpotMarket : kNormalMarket);
        PutContract(b, 2, ContractOf(*s.master.FindContract(sc.token1)));
        PutContract(b, 30, ContractOf(*s.master.FindContract(sc.token2)));
        PutI32(b, 58, d.open);
        PutI32(b, 62, d.high);
        PutI32(b, 66, d.low);
        PutI32(b, 70, d.last);
        PutI32(b, 74, i == rows - 1 ? 0 : std::max<int32_t>(1, d.traded));
        p.rows.push_back(std::move(b));
    }
}

Bytes CmRow(const std::string& symbol, const std::string& series, int32_t open, int32_t high, int32_t low,
            int32_t close, int32_t quantity, double value, int32_t previous) {
    Bytes b(kCmBhavRowSize, 0);
    PutText(b, 0, 10, symbol);
    PutText(b, 10, 2, series);
    PutI16(b, 12, kNormalMarket);
    PutI32(b, 14, open);
    PutI32(b, 18, high);
    PutI32(b, 22, low);
    PutI32(b, 26, close);
    PutI32(b, 30, quantity);
    PutF64(b, 34, value);
    PutI32(b, 42, previous);
    // The 52-week range reaches past the day's on both sides.
    PutI32(b, 46, std::max(high, previous + previous / 8));
    PutI32(b, 50, std::min(low, previous - previous / 6));
    PutText(b, 54, 4, "");
    return b;
}

// The capital market's security copy: a row per asset (series "EQ"), its
// last row the main index (a blank series, its percentage change in
// hundredths where a security has its traded quantity).
void PlanCapitalMarket(const BhavSources& s, int rows, BhavPlan& p) {
    const MainIndex& x = s.index;
    for (int i = 0; i < rows; ++i) {
        if (i == rows - 1 || s.master.assets.empty()) {
            p.rows.push_back(CmRow(kMainIndexSymbol, "", x.Open(), x.High(), x.Low(), x.Current(), x.PercentChange(), 0,
                                   x.PreviousClose()));
            continue;
        }
        const Asset& a = s.master.assets[size_t(i) % s.master.assets.size()];
        const DayFigures d = FiguresOf(s, a.token, a.price);
        p.rows.push_back(CmRow(a.name, "EQ", Paise(d.open), Paise(d.high), Paise(d.low), Paise(d.close), d.quantity,
                               d.value / 100000.0, Paise(d.previous)));
    }
}

// The index copy: one record a row, each the main index's summary.
void PlanIndex(const BhavSources& s, int rows, BhavPlan& p) {
    for (int i = 0; i < rows; ++i) {
        Bytes b(kIndexBhavRecordSize - kBhavFirstRow, 0);
        PutI32(b, 56 - kBhavFirstRow, s.index.Open());
        PutI32(b, 60 - kBhavFirstRow, s.index.High());
        PutI32(b, 64 - kBhavFirstRow, s.index.Low());
        PutI32(b, 68 - kBhavFirstRow, s.index.Current());
        p.rows.push_back(std::move(b));
    }
}

int DefaultRows(BhavKind k, const BhavSources& s) {
    switch (k) {
        case BhavKind::MarketStatistics:
        case BhavKind::Interim: return int(Derivatives(s.master).size());
        case BhavKind::Spread: return int(s.master.spreads.size());
        case BhavKind::CapitalMarket: return int(s.master.assets.size()) + 1;
        case BhavKind::Index: return 1;
    }
    return 0;
}

Bytes DataRecord(const BhavPlan& p, size_t first, size_t n, uint32_t now) {
    const size_t length = p.recordSize ? p.recordSize : kBhavFirstRow + n * p.rowSize;
    Bytes m = NewMessage(p.code, length, now);
    m[kReportKind] = 'R';
    PutI16(m, kBhavRowCount, int16_t(n));
    for (size_t k = 0; k < n; ++k)
        std::copy(p.rows[first + k].begin(), p.rows[first + k].end(), m.begin() + long(kBhavFirstRow + k * p.rowSize));
    return m;
}

// The rows [from, to) in records of at most rowsPerRecord rows.
void AppendRows(const BhavPlan& p, size_t from, size_t to, uint32_t now, std::vector<Bytes>& out) {
    for (size_t i = from; i < to; i += size_t(p.rowsPerRecord))
        out.push_back(DataRecord(p, i, std::min(size_t(p.rowsPerRecord), to - i), now));
}

}  // namespace

const char* BhavUsage() {
    return "usage: bhav ms|interim|index|spread|cm [rows=N] [final=yes|no] [section=N], bhav outage start|end";
}

bool ParseBhavRequest(const std::vector<std::string>& args, BhavRequest& r, std::string& error) {
    struct Word { const char* word; BhavKind kind; };
    static constexpr Word kKinds[] = {{"ms", BhavKind::MarketStatistics}, {"interim", BhavKind::Interim},
                                      {"index", BhavKind::Index}, {"spread", BhavKind::Spread},
                                      {"cm", BhavKind::CapitalMarket}};
    error = std::string("error ") + BhavUsage();
    r = BhavRequest{};
    const Word* kind = nullptr;
    for (const Word& w : kKinds)
        if (!args.empty() && args[0] == w.word) kind = &w;
    if (!kind) return false;
    r.kind = kind->kind;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const size_t eq = a.find('=');
        const std::string name = a.substr(0, eq), value = eq == std::string::npos ? "" : a.substr(eq + 1);
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        const bool number = !value.empty() && *end == 0 && n >= 0 && n <= kRowsMax;
        if (name == "rows" && number) r.rows = int(n);
        else if (name == "section" && number) r.section = int(n);
        else if (name == "final" && (value == "yes" || value == "no")) r.final = value == "yes";
        else return false;
    }
    return true;
}

std::vector<Bytes> BuildBhavCopy(const BhavRequest& r, const BhavSources& s, uint32_t now) {
    const int rows = r.rows < 0 ? DefaultRows(r.kind, s) : r.rows;
    BhavPlan p;
    switch (r.kind) {
        case BhavKind::MarketStatistics:
        case BhavKind::Interim:
            p.code = r.kind == BhavKind::Interim ? kTcInterimBhav : kTcSecurityBhav;
            p.rowSize = kFoMsRowSize;
            PlanMarketStatistics(r, s, rows, p);
            break;
        case BhavKind::Spread:
            p.code = kTcSpreadBhav;
            p.rowSize = kSpreadMsRowSize;
            PlanSpreadStatistics(r, s, rows, p);
            break;
        case BhavKind::CapitalMarket:
            p.code = kTcSecurityBhav;
            p.rowSize = kCmBhavRowSize;
            p.recordSize = kCmBhavRecordSize;
            PlanCapitalMarket(s, rows, p);
            break;
        case BhavKind::Index:
            // The summary lies at fixed offsets: one a record, no sections.
            p.code = kTcIndexBhav;
            p.rowSize = kIndexBhavRecordSize - kBhavFirstRow;
            p.rowsPerRecord = 1;
            p.sections = false;
            PlanIndex(s, rows, p);
            break;
    }
    const size_t edge = p.recordSize ? p.recordSize : 0;
    std::vector<Bytes> out{ReportHeader(p.code, edge, now, 0, "", "", 0, "")};
    const size_t n = p.rows.size();
    if (p.sections && n > 0) {
        const size_t section = size_t(Section(r, int(n)));
        AppendRows(p, 0, section, now, out);
        Bytes d = NewMessage(p.code, edge ? edge : kBhavFirstRow, now);
        d[kReportKind] = 'D';
        out.push_back(std::move(d));
        AppendRows(p, section, n, now, out);
    } else {
        AppendRows(p, 0, n, now, out);
    }
    out.push_back(ReportTrailer(p.code, edge, now, uint32_t(out.size() + 1), r.final, "", 0));
    return out;
}

Bytes BuildOutageNotice(bool start, uint32_t now) {
    Bytes m = NewMessage(kTcOutage, 44, now);
    PutI16(m, 42, start ? 1 : 0);
    return m;
}

}  // namespace hostsim
