#include "sim/ReportRecords.h"

#include <algorithm>
#include <tuple>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/ReportEntries.h"

namespace hostsim {

namespace {

// One entry of a report with where it sorts: by branch, dealer, contract and
// market type, so that the terminal's breaks come once each; then by order
// (or fill) number and event.
struct Row {
    int16_t branch = 0;
    int32_t user = 0, token = 0;
    int marketType = 1;
    double number = 0;
    size_t event = 0;
    Bytes entry;

    auto Key() const { return std::make_tuple(branch, user, token, marketType, number, event); }
};

std::string BranchName(const HostConfig& config, int16_t branch) {
    for (const BranchSetting& b : config.admin.branches)
        if (b.id == branch) return b.name;
    return {};
}

std::string UserName(const HostConfig& config, int32_t user) {
    for (const UserEntry& u : config.users)
        if (u.id == user) return u.name;
    return {};
}

bool InScope(const ReportScope& s, const BookOrder& o) {
    return o.state != OrderState::Rejected && MaySee(s.viewer, o.user, o.member, o.record.branch);
}

Row RowOf(const BookOrder& o, double number, size_t event, Bytes entry) {
    return Row{o.record.branch, o.user, o.token, MarketTypeOfBook(o.book), number, event, std::move(entry)};
}

Bytes OrderEntry(bool cm, const BookOrder& o, const OrderEvent& e, const MasterData& master, const HostConfig& config) {
    const EntryContract c = ContractOf(master, o.token, o, 0);
    if (cm) return CmOrderEntry(o, e, c);
    if (o.legs) return FoSpreadEntry(o, e, c, ContractOf(master, o.legToken[1], o, 1), UserName(config, o.user));
    return FoOrderEntry(o, e, c, UserName(config, o.user));
}

// Open orders: the live single orders.
void OpenOrderRows(const ReportScope& s, const OrderDesk& desk, const MasterData& master, const HostConfig& config,
                   std::vector<Row>& rows) {
    for (const BookOrder& o : desk.Book().Orders())
        if (o.Live() && !o.legs && InScope(s, o))
            rows.push_back(RowOf(o, o.number, 0, OrderEntry(s.capitalMarket, o, EventOf(o), master, config)));
}

// The order logs: every entry, modification and cancellation of the single
// orders (spread: the two-legged orders, which the layout has room for).
// An order that left the book without a confirmation (an outage) gets its
// cancellation by the exchange here.
void OrderLogRows(const ReportScope& s, bool spread, const OrderDesk& desk, const MasterData& master,
                  const HostConfig& config, std::vector<Row>& rows) {
    const OrderBook& book = desk.Book();
    auto wanted = [&](const BookOrder& o) { return (spread ? o.legs == 2 : o.legs == 0) && InScope(s, o); };
    std::vector<double> cancelled;
    const std::vector<OrderEvent>& events = desk.History().Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const BookOrder* o = book.Find(events[i].order);
        if (!o || !wanted(*o)) continue;
        rows.push_back(RowOf(*o, o->number, i, OrderEntry(s.capitalMarket, *o, events[i], master, config)));
        if (events[i].activity == kOrderCancelled || events[i].activity == kOrderSystemCancelled)
            cancelled.push_back(o->number);
    }
    for (const BookOrder& o : book.Orders()) {
        if (o.state != OrderState::Cancelled || !wanted(o)) continue;
        if (std::find(cancelled.begin(), cancelled.end(), o.number) != cancelled.end()) continue;
        OrderEvent e = EventOf(o);
        e.activity = kOrderCancelled;
        e.by = 0;
        rows.push_back(RowOf(o, o.number, events.size(), OrderEntry(s.capitalMarket, o, e, master, config)));
    }
}

int16_t TradeActivity(const OrderDesk& desk, const FillSide& f) {
    if (desk.TradeRequestPending(f.number)) return kTradeLeftOut;
    switch (f.state) {
        case FillState::Modified: return kTradeModified;
        case FillState::Cancelled: return kTradeCancelled;
        case FillState::Traded: break;
    }
    return kTradeTraded;
}

// The trades: every fill side of the user's single orders, or of the
// multi-leg orders (each leg's fill in its own contract).
void TradeRows(const ReportScope& s, bool spread, const OrderDesk& desk, const MasterData& master,
               std::vector<Row>& rows) {
    const OrderBook& book = desk.Book();
    for (const FillSide& f : book.Fills()) {
        const BookOrder* o = f.order ? book.Find(f.order) : nullptr;
        if (!o || !f.user || (spread ? o->legs == 0 : o->legs != 0) || !InScope(s, *o)) continue;
        const EntryContract c = ContractOf(master, f.token, *o, f.leg);
        const int16_t activity = TradeActivity(desk, f);
        Bytes entry = s.capitalMarket ? CmTradeEntry(f, *o, c, activity) : FoTradeEntry(f, *o, c, activity);
        Row r = RowOf(*o, f.number, size_t(f.leg), std::move(entry));
        r.token = f.token;
        rows.push_back(std::move(r));
    }
}

// Data records of the rows: a new record at each branch, and when one is full.
void AppendRecords(uint16_t code, const ReportScope& s, const HostConfig& config, std::vector<Row>& rows, uint32_t now,
                   std::vector<Bytes>& out) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Key() < b.Key(); });
    const size_t per = size_t(EntriesPerRecord(code, s.capitalMarket, s.entries));
    const size_t size = ReportEntrySize(code, s.capitalMarket);
    for (size_t i = 0; i < rows.size();) {
        size_t n = 1;
        while (n < per && i + n < rows.size() && rows[i + n].branch == rows[i].branch) ++n;
        Bytes m = NewMessage(code, kReportFirstEntry + n * size, now);
        m[kReportKind] = 'R';
        PutI16(m, 42, rows[i].branch);
        PutText(m, 44, 25, BranchName(config, rows[i].branch));
        PutI16(m, kReportEntryCount, int16_t(n));
        for (size_t k = 0; k < n; ++k)
            std::copy(rows[i + k].entry.begin(), rows[i + k].entry.end(),
                      m.begin() + long(kReportFirstEntry + k * size));
        out.push_back(std::move(m));
        i += n;
    }
}

}  // namespace

size_t ReportEntrySize(uint16_t code, bool capitalMarket) {
    switch (code) {
        case kTcReportOpenOrders:
        case kTcReportOrderLog: return capitalMarket ? kCmOrderEntrySize : kFoOrderEntrySize;
        case kTcReportTrades: return capitalMarket ? kCmTradeEntrySize : kFoTradeEntrySize;
        case kTcReportSpreadOrderLog: return capitalMarket ? 0 : kFoSpreadEntrySize;
        case kTcReportSpreadTrades: return capitalMarket ? 0 : kFoTradeEntrySize;
        default: return 0;
    }
}

int EntriesPerRecord(uint16_t code, bool capitalMarket, int wanted) {
    const size_t size = ReportEntrySize(code, capitalMarket);
    if (!size) return 0;
    const int fit = int((kMaxX25Message - kReportFirstEntry) / size);
    return std::max(1, std::min(wanted, fit));
}

Bytes ReportHeader(uint16_t code, size_t length, uint32_t now, int16_t userType, const std::string& member,
                   const std::string& memberName, int32_t user, const std::string& dealerName) {
    Bytes m = NewMessage(code, std::max(length, kReportHeaderLength), now);
    m[kReportKind] = 'H';
    PutU32(m, 42, now);
    PutI16(m, 46, userType);
    PutText(m, 48, 5, member);
    PutText(m, 53, 25, memberName);
    PutI32(m, 78, user);
    PutText(m, 82, 26, dealerName);
    return m;
}

Bytes ReportTrailer(uint16_t code, size_t length, uint32_t now, uint32_t records, bool final,
                    const std::string& member, int32_t user) {
    Bytes m = NewMessage(code, std::max(length, kReportTrailerLength), now);
    m[kReportKind] = 'T';
    PutU32(m, kReportTrailerCount, records);
    if (final) m[kReportFinalMark] = 'F';
    PutText(m, 48, 5, member);
    PutI32(m, 78, user);
    return m;
}

std::vector<Bytes> BuildReport(uint16_t code, const ReportScope& s, const OrderDesk& desk, const HostConfig& config,
                               const MasterData& master, uint32_t now) {
    std::vector<Bytes> out;
    const InquiryViewer& v = s.viewer;
    out.push_back(
        ReportHeader(code, kReportHeaderLength, now, v.type, v.member, config.memberName, v.user, s.userName));
    std::vector<Row> rows;
    switch (code) {
        case kTcReportOpenOrders: OpenOrderRows(s, desk, master, config, rows); break;
        case kTcReportOrderLog: OrderLogRows(s, false, desk, master, config, rows); break;
        case kTcReportSpreadOrderLog: OrderLogRows(s, true, desk, master, config, rows); break;
        case kTcReportTrades: TradeRows(s, false, desk, master, rows); break;
        case kTcReportSpreadTrades: TradeRows(s, true, desk, master, rows); break;
        default: break;
    }
    AppendRecords(code, s, config, rows, now, out);
    // The trailer counts every record of the report, itself included.
    out.push_back(ReportTrailer(code, kReportTrailerLength, now, uint32_t(out.size() + 1), false, v.member, v.user));
    return out;
}

}  // namespace hostsim
