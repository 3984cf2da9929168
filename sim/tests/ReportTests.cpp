// The report connection as a terminal's report window sees it: an X.25 call
// whose 1900 logs on, then each report's header, data records and trailer,
// echoed one by one, read here at the layouts' offsets: the derivatives'
// open orders, order log, trades, spread order log and spread trades, the
// capital market's forms on its own called address, and the faults on
// command.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/X25TestClient.h"

using namespace hostsim;
using hostsim::test::X25TestClient;

namespace {

// The fourth field of a user comes back as the user type in the report header: 0 for 1001, 4 for
// 7001, 5 for 8001. User 8001 alone belongs to branch 2, which puts orders entered under branch 1
// outside its scope.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "broadcast_rate = 0\n"
    "member_name = Report Test Member\n"
    "user = 1001, pass1001, DEM01, 0, Dealer One, branch=1\n"
    "user = 2001, ctrl2001, DEM01, 1, Control User\n"
    "user = 7001, corp7001, DEM01, 4, Corporate Manager, branch=1\n"
    "user = 8001, brmg8001, DEM01, 5, Branch Manager, branch=2\n"
    "branch = 1, Main Branch\n"
    "branch = 2, City Branch\n";

constexpr uint32_t kNow = 1400000000;  // the host's clock in these tests (exchange time)
uint32_t FixedClock() { return kNow; }

// GetU64 takes the eight bytes in message order, and memcpy then moves the bit pattern into a
// double without a conversion of the value. Order numbers travel in this form.
double Double(const Bytes& m, size_t at) {
    uint64_t u = GetU64(m, at);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// One report as it came: its records, header first, trailer last.
using Report = std::vector<Bytes>;

// The entries of a report's data records, each `size` bytes, as the count
// at 70 names them (checked against the record's bytes).
std::vector<Bytes> Entries(const Report& r, size_t size) {
    std::vector<Bytes> out;
    for (const Bytes& m : r) {
        // The byte at 40 tells the kind of a record: 'H' header, 'R' data, 'T' trailer. Headers
        // and trailers hold no entries and are skipped.
        if (m[40] != 'R') continue;
        const size_t n = size_t(GetI16(m, 70));
        // Two entries of 166 bytes make a record of 72 + 332 = 404 bytes. A mismatch is reported
        // but does not end the function, so the loop has its own check against the real size.
        EXPECT_EQ(m.size(), 72 + n * size);
        for (size_t k = 0; k < n && 72 + (k + 1) * size <= m.size(); ++k)
            out.emplace_back(m.begin() + long(72 + k * size), m.begin() + long(72 + (k + 1) * size));
    }
    return out;
}

// The records' kinds in order of arrival as one word, such as "HRRT" for a report with two data
// records.
std::string Kinds(const Report& r) {
    std::string s;
    for (const Bytes& m : r) s += char(m[40]);
    return s;
}

// The base supplies the running host, a logged-on client and the token of a future. The sequence
// number grows with each request the tests send, across orders, amendments and spread orders.
struct Reports : hostsim::test::FutureInquiryHost {
    Reports() : FutureInquiryHost(kConfig) {}
    int32_t seq = 0;

    // With a fixed clock the report date, entry times and trade times can be compared with kNow
    // exactly.
    void Configure() override { host.clock = FixedClock; }

    // A resting day order of dealer 1001, entered under branch 1; its 2073.
    Bytes Order(hostsim::test::Entry e) {
        // Token and sequence are overwritten here, so a caller sets just the fields its test is
        // about, and Order({}) enters the default order for 100.
        e.token = token;
        e.sequence = ++seq;
        Bytes m = hostsim::test::OrderEntry(e);
        // The branch number at 166 decides which branch the order is reported under, and so
        // whether a branch manager sees it.
        PutI16(m, 166, 1);
        EXPECT_TRUE(client->Send(m));
        // Waiting for the confirmation means that the order is in the book before the test goes
        // on.
        return Next(2073);
    }
    static std::string No(const Bytes& confirmation) {
        // The number is held as a double; going through int64_t gives the bare digits that the
        // commands take, where to_string on the double would add ".000000".
        return std::to_string(int64_t(hostsim::test::OrderNo(confirmation)));
    }

    // The user is at 40, the password at 52 and the member at 106, in a message of the plain
    // logon's length.
    Bytes ReportRequest(int32_t user, const std::string& password) {
        Bytes m = NewMessage(kTcReportRequest, kLogonPlainLength);
        PutI32(m, 40, user);
        PutText(m, 52, 8, password);
        PutText(m, 106, 5, "DEM01");
        return m;
    }
    // Logs on to the report connection at `called` and takes every report,
    // echoing each trailer; the reports by code.
    std::map<uint16_t, Report> Download(int32_t user, const std::string& password, const std::string& called = "1234",
                                        bool expectClear = true) {
        std::map<uint16_t, Report> out;
        X25TestClient x;
        EXPECT_TRUE(x.Call(server->X25Port(), called));
        EXPECT_TRUE(x.Send(ReportRequest(user, password)));
        Bytes m;
        EXPECT_TRUE(x.Receive(m));
        EXPECT_EQ(MsgCode(m), kTcReportReply);
        // The loop ends when nothing arrives for a second, so a report that never comes shows up
        // as a missing key in the result and not as a hang.
        while (x.Receive(m, 1000)) {
            EXPECT_LE(m.size(), kMaxX25Message) << MsgCode(m);
            out[MsgCode(m)].push_back(m);
            if (m[40] == 'T') {
                // The echo is the trailer's first 40 bytes, its message header, without the kind
                // and the record count.
                EXPECT_TRUE(x.Send(Bytes(m.begin(), m.begin() + 40)));
            }
        }
        // After the last echo the host is expected to clear the call itself.
        EXPECT_EQ(x.WaitCleared(200), expectClear);
        return out;
    }
};

}  // namespace

TEST_F(Reports, AnEmptyBookGivesEachReportItsHeaderAndTrailer) {
    auto reports = Download(1001, "pass1001");
    ASSERT_EQ(reports.size(), 5u);
    for (auto& [code, r] : reports) {
        EXPECT_EQ(Kinds(r), "HT") << code;
        // The trailer's count includes the header and the trailer, so an empty report says 2.
        EXPECT_EQ(GetU32(r.back(), 42), 2u) << code;
    }
    const Bytes& h = reports[kTcReportOpenOrders].front();
    EXPECT_EQ(GetU32(h, 42), kNow) << "report date";
    EXPECT_EQ(GetI16(h, 46), 0) << "user type";
    EXPECT_EQ(GetText(h, 48, 5), "DEM01");
    EXPECT_EQ(GetText(h, 53, 25), "Report Test Member");
    EXPECT_EQ(GetI32(h, 78), 1001);
    EXPECT_EQ(GetText(h, 82, 26), "Dealer One");
    EXPECT_EQ(Command("faults"), "ok 0");
}

TEST_F(Reports, AnOpenOrdersEntryIsTheBookedOrder) {
    hostsim::test::Entry e;
    e.side = 2;
    e.quantity = 250;
    e.disclosed = 50;
    e.price = 853000000;
    e.minFill = 25;
    // The low byte 0x08 is expected at 164 of the entry and the high byte 0x80 at 165.
    e.flags = 0x8008;  // day, minimum fill
    e.account = "CLI0042";
    e.proClient = 1;
    const Bytes c = Order(e);
    auto reports = Download(1001, "pass1001");
    const Report& r = reports[kTcReportOpenOrders];
    ASSERT_EQ(Kinds(r), "HRT");
    EXPECT_EQ(GetU32(r.back(), 42), 3u) << "header, record and trailer";
    const Bytes& rec = r[1];
    EXPECT_EQ(GetI16(rec, 42), 1) << "branch";
    EXPECT_EQ(GetText(rec, 44, 25), "Main Branch");
    const std::vector<Bytes> entries = Entries(r, 166);
    ASSERT_EQ(entries.size(), 1u);
    const Bytes& x = entries[0];
    // The contract fields are compared with the host's own master, so the test holds for whichever
    // future the fixture picked.
    const Contract* k = host.master.FindContract(token);
    EXPECT_EQ(GetText(x, 0, 6), k->instrument);
    EXPECT_EQ(GetText(x, 6, 10), k->symbol);
    EXPECT_EQ(GetU32(x, 16), k->expiry);
    EXPECT_EQ(GetI32(x, 20), -1);
    EXPECT_EQ(GetText(x, 24, 2), "XX");
    EXPECT_EQ(GetI16(x, 28), 1) << "normal market";
    EXPECT_EQ(Double(x, 30), hostsim::test::OrderNo(c));
    EXPECT_EQ(GetI32(x, 38), 250);
    // Nothing has traded yet, so the balance equals the full quantity; for the same reason the
    // whole disclosed 50 is displayed.
    EXPECT_EQ(GetI32(x, 42), 250) << "balance";
    EXPECT_EQ(GetI32(x, 46), 50);
    EXPECT_EQ(GetI32(x, 50), 50) << "displayed";
    EXPECT_EQ(GetI32(x, 54), 853000000);
    EXPECT_EQ(GetI32(x, 62), 25);
    EXPECT_EQ(GetText(x, 70, 10), "CLI0042");
    EXPECT_EQ(x[104], 'O');
    EXPECT_EQ(GetU32(x, 118), kNow);
    EXPECT_EQ(GetText(x, 122, 26), "Dealer One");
    EXPECT_EQ(GetI32(x, 148), 1001);
    EXPECT_EQ(GetI16(x, 152), 2);
    EXPECT_EQ(GetI16(x, 156), 1);
    // The flags as the terminal reads them, byte 0 first: day (bit 3), minimum fill (byte 1 bit 7).
    EXPECT_EQ(x[164], 0x08);
    EXPECT_EQ(x[165], 0x80);
}

// Three orders each end differently: changed by the trader, cancelled by the exchange, cancelled
// by the system.
TEST_F(Reports, TheOrderLogHasEveryEventAndWhoCausedIt) {
    const Bytes modified = Order({});
    const Bytes cancelled = Order({});
    const Bytes system = Order({});
    ASSERT_TRUE(client->Send(hostsim::test::Amend(modified, 2040, 150, 832500000, ++seq)));
    // The amendment's confirmation is awaited before the commands run, as they reach the host by
    // another way than the client's messages.
    Next(2074);
    ASSERT_EQ(Command("cancel " + No(cancelled) + " exchange"), "ok");
    ASSERT_EQ(Command("syscancel " + No(system) + " 16388"), "ok");
    auto reports = Download(1001, "pass1001");
    std::vector<Bytes> log = Entries(reports[kTcReportOrderLog], 166);
    // The fields of a log entry that tell what happened and who did it: activity at 154, the flag
    // byte at 162 and the acting user at 158, which is 0 when the host acted.
    struct Event { double order; int16_t activity; int32_t quantity; uint8_t flags; int32_t by; };
    std::vector<Event> got;
    for (const Bytes& x : log) got.push_back({Double(x, 30), GetI16(x, 154), GetI32(x, 38), x[162], GetI32(x, 158)});
    const double m = hostsim::test::OrderNo(modified), c = hostsim::test::OrderNo(cancelled),
                 s = hostsim::test::OrderNo(system);
    // The log goes order by order and not by time. The three entries were made first and the
    // changes later, yet each order's two events stand together. Activity 0 is the entry, 4 a
    // modification, 3 a cancellation and 8 a cancellation by the system; the modification shows
    // the new quantity of 150.
    const Event want[] = {{m, 0, 100, 0, 1001}, {m, 4, 150, 0, 1001},    // the trader's modification
                          {c, 0, 100, 0, 1001}, {c, 3, 100, 0x40, 0},    // the host cancelled
                          {s, 0, 100, 0, 1001}, {s, 8, 100, 0, 0}};      // by the system
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].order, want[i].order) << i;
        EXPECT_EQ(got[i].activity, want[i].activity) << i;
        EXPECT_EQ(got[i].quantity, want[i].quantity) << i;
        EXPECT_EQ(got[i].flags, want[i].flags) << i;
        EXPECT_EQ(got[i].by, want[i].by) << i;
    }
    // Two entries a record: three records, all within an X.25 message.
    EXPECT_EQ(Kinds(reports[kTcReportOrderLog]), "HRRRT");
    EXPECT_EQ(Entries(reports[kTcReportOpenOrders], 166).size(), 1u) << "only the modified order is open";
}

TEST_F(Reports, AnOutageTakesOrdersOutByTheExchange) {
    const Bytes o = Order({});
    ASSERT_EQ(Command("outage"), "ok 1 orders left the book");
    std::vector<Bytes> log = Entries(Download(1001, "pass1001")[kTcReportOrderLog], 166);
    ASSERT_EQ(log.size(), 2u);
    // An outage is logged like a cancellation by the exchange: activity 3 with flag 0x40, after
    // the order's entry in log[0].
    EXPECT_EQ(GetI16(log[1], 154), 3);
    EXPECT_EQ(log[1][162], 0x40);
}

TEST_F(Reports, TradesCarryTheFillAndItsOutcome) {
    const Bytes a = Order({});
    const Bytes b = Order({});
    ASSERT_EQ(Command("fill " + No(a) + " 40"), "ok");
    // A price given in the command is in rupees, while reports carry it times 10,000,000: 83.2000
    // becomes 832000000. Without a price the fill took the order's own 832500000.
    ASSERT_EQ(Command("fill " + No(b) + " 10 83.2000"), "ok");
    // The last fill in the book is that of b, the order filled second. Fill numbers are
    // consecutive, so the first fill's number is one less.
    const FillSide& second = host.Orders().Book().Fills().back();
    ASSERT_EQ(Command("trade-cancel " + std::to_string(second.number) + " approve by=exchange").rfind("ok", 0), 0u);
    auto reports = Download(1001, "pass1001");
    std::vector<Bytes> trades = Entries(reports[kTcReportTrades], 96);
    ASSERT_EQ(trades.size(), 2u);
    const Bytes& t = trades[0];
    EXPECT_EQ(GetI32(t, 30), 40);
    EXPECT_EQ(GetI32(t, 34), 832500000);
    EXPECT_EQ(Double(t, 38), hostsim::test::OrderNo(a));
    EXPECT_EQ(GetI32(t, 46), 1001);
    EXPECT_EQ(GetI16(t, 50), 1);
    EXPECT_EQ(t[84], 0x80) << "open";
    EXPECT_EQ(GetI16(t, 86), 2) << "traded";
    EXPECT_EQ(GetI32(t, 88), second.number - 1);
    EXPECT_EQ(GetU32(t, 92), kNow);
    // A cancelled trade stays in the report with its quantity and price; just the status changes,
    // from 2 to 6.
    EXPECT_EQ(GetI16(trades[1], 86), 6) << "cancelled";
    EXPECT_EQ(GetI32(trades[1], 34), 832000000);
    EXPECT_EQ(Kinds(reports[kTcReportTrades]), "HRT") << "three trades a record";
}

TEST_F(Reports, ASpreadOrderCarriesItsSecondLeg) {
    ASSERT_FALSE(host.master.spreads.empty());
    const SpreadContract& sc = host.master.spreads.front();
    Bytes m = hostsim::test::Blank(480, 2100);
    // The first leg's token is at 54 and the second's at 320. The price difference at 316 and the
    // characters at 201 and 396 are looked for again in the log entry, at 194, 104 and 198.
    PutI32(m, 54, sc.token1);
    PutText(m, 106, 10, "DEM01");
    PutI16(m, 116, 1);
    PutI16(m, 118, 1);
    PutI32(m, 128, 10);
    PutI32(m, 132, 10);
    m[201] = 'O';
    PutI16(m, 214, 2);
    PutI32(m, 220, ++seq);
    PutI32(m, 316, 100000);
    PutI32(m, 320, sc.token2);
    PutI16(m, 360, 2);
    PutI32(m, 374, 10);
    m[396] = 'C';
    ASSERT_TRUE(client->Send(m));
    const double number = hostsim::test::OrderNo(Next(2101));
    // One fill command on the spread trades both legs, hence two trades below, with the second
    // leg's in trades[1].
    ASSERT_EQ(Command("fill " + std::to_string(int64_t(number)) + " 10"), "ok");
    auto reports = Download(1001, "pass1001");
    // An entry here has 200 bytes: the 166 of a single order's entry, then the second leg and the
    // price difference.
    std::vector<Bytes> log = Entries(reports[kTcReportSpreadOrderLog], 200);
    // The fill adds no event of its own: the log holds just the order's entry.
    ASSERT_EQ(log.size(), 1u);
    const Bytes& x = log[0];
    const Contract* second = host.master.FindContract(sc.token2);
    EXPECT_EQ(Double(x, 30), number);
    EXPECT_EQ(GetText(x, 166, 6), second->instrument);
    EXPECT_EQ(GetText(x, 172, 10), second->symbol);
    EXPECT_EQ(GetU32(x, 182), second->expiry);
    EXPECT_EQ(GetI32(x, 186), second->strike);
    EXPECT_EQ(GetText(x, 190, 2), second->optionType);
    EXPECT_EQ(GetI32(x, 194), 100000) << "price difference";
    EXPECT_EQ(x[104], 'O');
    EXPECT_EQ(x[198], 'C');
    std::vector<Bytes> trades = Entries(reports[kTcReportSpreadTrades], 96);
    ASSERT_EQ(trades.size(), 2u) << "a fill a leg";
    EXPECT_EQ(GetText(trades[1], 0, 6), second->instrument);
    EXPECT_EQ(GetU32(trades[1], 16), second->expiry);
    EXPECT_TRUE(Entries(reports[kTcReportTrades], 96).empty()) << "spread fills are not single trades";
}

TEST_F(Reports, EachUserSeesTheOrdersOfItsScope) {
    Order({});
    struct Case { int32_t user; const char* password; int16_t type; size_t orders; } cases[] = {
        {1001, "pass1001", 0, 1}, {7001, "corp7001", 4, 1}, {8001, "brmg8001", 5, 0}};
    for (const Case& c : cases) {
        auto reports = Download(c.user, c.password);
        EXPECT_EQ(GetI16(reports[kTcReportOpenOrders].front(), 46), c.type) << c.user;
        EXPECT_EQ(Entries(reports[kTcReportOpenOrders], 166).size(), c.orders) << c.user;
    }
}

TEST_F(Reports, ReportEntriesNeverTakeARecordPast512Bytes) {
    // Each order has traded 1 of its 100, so the five are still open and also give five trades.
    for (int i = 0; i < 5; ++i) {
        const Bytes o = Order({});
        ASSERT_EQ(Command("fill " + No(o) + " 1"), "ok");
    }
    // The setting is an upper limit that the record size can lower. Two orders take 72 + 332 = 404
    // bytes, and a third would make 570, past 512.
    ASSERT_EQ(Command("report_entries 5"), "ok");
    auto reports = Download(1001, "pass1001");
    EXPECT_EQ(Kinds(reports[kTcReportOpenOrders]), "HRRRT") << "2, 2 and 1 orders";
    EXPECT_EQ(Kinds(reports[kTcReportTrades]), "HRRT") << "3 and 2 trades";
    EXPECT_EQ(Entries(reports[kTcReportTrades], 96).size(), 5u);
    for (auto& [code, r] : reports)
        for (const Bytes& m : r) EXPECT_LE(m.size(), kMaxX25Message) << code;
    // With one entry a record, the five trades need five data records. Zero is refused below.
    ASSERT_EQ(Command("report_entries 1"), "ok");
    EXPECT_EQ(Kinds(Download(1001, "pass1001")[kTcReportTrades]), "HRRRRRT");
    EXPECT_EQ(Command("report_entries 0").rfind("error", 0), 0u);
}

TEST_F(Reports, TheCapitalMarketsAddressTakesItsOwnLayouts) {
    hostsim::test::Entry e;
    // The two flags make 0x0009 in the derivatives' bits and are expected as 0x0012 in this
    // layout, so the value is translated and not copied.
    e.flags = 0x0001 | 0x0008;  // all or none, day
    const Bytes o = Order(e);
    ASSERT_EQ(Command("fill " + No(o) + " 100"), "ok");
    // The called address selects the layouts: 2003 gives the capital market's three reports, where
    // the default 1234 gives five.
    auto reports = Download(1001, "pass1001", "2003");
    ASSERT_EQ(reports.size(), 3u) << "no spread reports";
    std::vector<Bytes> orders = Entries(reports[kTcReportOrderLog], 146);
    ASSERT_EQ(orders.size(), 1u);
    const Bytes& x = orders[0];
    const Contract* k = host.master.FindContract(token);
    EXPECT_EQ(GetText(x, 0, 10), k->symbol);
    EXPECT_EQ(GetText(x, 10, 2), k->series);
    EXPECT_EQ(Double(x, 14), hostsim::test::OrderNo(o));
    EXPECT_EQ(GetI32(x, 22), 100);
    // The order's 832500000 is 83.25 rupees in units of a ten-millionth; this layout wants paise,
    // so the host divides by 100,000 to get 8325.
    EXPECT_EQ(GetI32(x, 38), 8325) << "paise";
    EXPECT_EQ(GetI16(x, 132), 1001);
    EXPECT_EQ(GetI16(x, 134), 1);
    EXPECT_EQ(GetU16(x, 144), 0x02 | 0x10) << "all or none, day, in the capital market's bits";
    std::vector<Bytes> trades = Entries(reports[kTcReportTrades], 76);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(GetI32(trades[0], 14), 100);
    EXPECT_EQ(GetI32(trades[0], 18), 8325);
    EXPECT_EQ(GetI16(trades[0], 66), 2);
    EXPECT_EQ(GetI32(trades[0], 68), host.Orders().Book().Fills().back().number);
    EXPECT_TRUE(Entries(reports[kTcReportOpenOrders], 146).empty()) << "the order is filled";
    EXPECT_TRUE(Logged("the three reports are done"));
}

TEST_F(Reports, FaultsOnCommandEachSpoilOneReport) {
    Order({});
    Order({});
    // Each command names a report by its code: the miscount shows in the open orders, the
    // overcount in the order log and the oversize in the trades. Code 1900 is the logon request
    // and no report, and is refused.
    ASSERT_EQ(Command("report_miscount 1821"), "ok");
    ASSERT_EQ(Command("report_overcount 1824"), "ok");
    ASSERT_EQ(Command("report_oversize 1827"), "ok");
    ASSERT_EQ(Command("report_stall"), "ok");
    EXPECT_EQ(Command("report_miscount 1900").rfind("error", 0), 0u);
    std::map<uint16_t, Report> reports;
    // Download can't serve here: it expects each message to fit the X.25 limit and the call to be
    // cleared, and this test breaks both on purpose.
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    ASSERT_TRUE(x.Send(ReportRequest(1001, "pass1001")));
    Bytes m;
    while (x.Receive(m, 1000)) {
        reports[MsgCode(m)].push_back(m);
        // The length check comes first, because byte 40 exists only in messages longer than 40
        // bytes.
        if (m.size() > 40 && m[40] == 'T') {
            ASSERT_TRUE(x.Send(Bytes(m.begin(), m.begin() + 40)));
        }
    }
    // Two orders fit in one data record, so the report has a header, a record and a trailer.
    EXPECT_EQ(GetU32(reports[kTcReportOpenOrders].back(), 42), 4u) << "three records, counted as four";
    const Bytes& log = reports[kTcReportOrderLog][1];
    EXPECT_EQ(GetI16(log, 70), 4) << "two entries more than the record holds";
    // The count is raised but the record keeps its two entries, so a reader trusting the count
    // would run past the 404 bytes.
    EXPECT_EQ(log.size(), 72u + 2 * 166);
    const Bytes& big = reports[kTcReportTrades].front();
    EXPECT_EQ(big.size(), 1100u);
    // The length field at 38 agrees with the 1100 bytes sent; the message is too long, not
    // inconsistent.
    EXPECT_EQ(GetU16(big, 38), 1100);
    EXPECT_EQ(big[40], 'H');
    EXPECT_FALSE(x.WaitCleared(300)) << "report_stall: the call stays up";
    EXPECT_TRUE(Logged("fault report_stall"));
    // Each fault spoils one report only.
    auto again = Download(1001, "pass1001");
    EXPECT_EQ(GetU32(again[kTcReportOpenOrders].back(), 42), 3u);
    EXPECT_EQ(GetI16(again[kTcReportOrderLog][1], 70), 2);
    // The dealer's name ends the header: 82 + 26 = 108.
    EXPECT_EQ(again[kTcReportTrades].front().size(), 108u) << "the header's own length";
}

TEST_F(Reports, AControlUsersReportsAreItsDealers) {
    Order({});
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    ASSERT_TRUE(x.Send(ReportRequest(2001, "ctrl2001")));
    Bytes m;
    // A control user first gets its logon reply and then has to name a dealer; the reports follow
    // that request.
    ASSERT_TRUE(x.Receive(m));
    Bytes dealer = NewMessage(kTcReportDealerReq, 44);
    PutI32(dealer, 40, 1001);
    ASSERT_TRUE(x.Send(dealer));
    ASSERT_TRUE(x.Receive(m));
    // The answer repeats the dealer's number at 40, and the first report's header is the next
    // message.
    ASSERT_EQ(GetI32(m, 40), 1001);
    ASSERT_TRUE(x.Receive(m));
    EXPECT_EQ(GetI32(m, 78), 1001) << "the header names the dealer";
    // The type is the dealer's 0, not the 1 of the control user who logged on.
    EXPECT_EQ(GetI16(m, 46), 0);
    ASSERT_TRUE(x.Receive(m));
    EXPECT_EQ(GetI16(m, 70), 1) << "the dealer's order";
}
