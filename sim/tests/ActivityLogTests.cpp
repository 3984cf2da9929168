// The activity log as a terminal asks for it: 1050 requests written from the
// layout, the 1051 pages of 74-byte records read back at their offsets,
// against orders the test enters, modifies, fills and cancels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using hostsim::test::InFrame;
using hostsim::test::TestClient;

namespace {

// Checks how a log of order events is recorded, paged and filtered. The fixture enters orders
// through the client and the other side through text commands, then asks for pages and decodes
// them into rows. Paging works by anchor: the order number and key of a row already received go
// into the next request, so each page depends on the one before. The tests read each confirmation
// or trade message before their next step, which keeps the records in a known order.
const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One, branch=4\n";

// The defaults ask for the first page with no filter set. The tests name members in designated
// initializers, which must follow the order of declaration, so moving a member here can break
// their build.
struct LogRequest {
    std::string member = "", account = "";
    int32_t dealer = 0;
    char openClose = 'A';
    char direction = 'H';
    double anchorOrder = 0;
    uint64_t anchorKey = 0;
    int16_t branch = 0;
};

// The 88-byte request as the terminal's query helper builds it.
Bytes ActivityRequest(int32_t token, const LogRequest& q) {
    Bytes m(88, 0);
    PutU16(m, 10, 1050);
    PutU16(m, 38, 88);
    PutI32(m, 40, token);
    PutI16(m, 44, 1);
    PutText(m, 46, 5, q.member);
    PutI16(m, 52, q.branch);
    PutI32(m, 54, q.dealer);
    PutText(m, 58, 10, q.account);
    // Ends a short account with a zero byte: "CLI01" gets it at 63. A full ten characters have no
    // room for one, since byte 68 already belongs to the next field.
    if (q.account.size() < 10) m[58 + q.account.size()] = 0;
    m[68] = '0';
    m[69] = uint8_t(q.openClose);
    PutF64(m, 70, q.anchorOrder);
    // For the first and last page the key field is written as text and anchorKey is ignored; the
    // other directions send the key as a number.
    if (q.direction == 'H' || q.direction == 'E') PutText(m, 78, 8, "");
    else PutU64(m, 78, q.anchorKey);
    m[86] = uint8_t(q.direction);
    return m;
}

struct Row {
    int32_t user, quantity, price, trade;
    double order;
    int16_t side;
    uint16_t terms;
    std::string code;
    uint8_t openClose;
    uint64_t key;
};

// Decodes a page from its count at 40; four rows make 42 + 4 * 74 = 338 bytes.
std::vector<Row> Rows(const Bytes& m) {
    std::vector<Row> rows;
    const int16_t n = GetI16(m, 40);
    EXPECT_EQ(m.size(), 42u + 74u * size_t(n));
    for (int16_t i = 0; i < n; ++i) {
        const size_t at = 42 + 74 * size_t(i);
        uint64_t u = GetU64(m, at + 20);
        double order;
        std::memcpy(&order, &u, 8);
        // Filled by position in Row's order, not in wire order. The terms are put together by hand
        // with the low byte first, so bytes 08 00 give 0x0008. The code keeps both characters,
        // blanks included, which is why the tests compare with "B " and not "B".
        rows.push_back({GetI32(m, at), GetI32(m, at + 30), GetI32(m, at + 34), GetI32(m, at + 56), order,
                        GetI16(m, at + 28), uint16_t(m[at + 38] | (m[at + 39] << 8)),
                        std::string(m.begin() + long(at) + 60, m.begin() + long(at) + 62),
                        m[at + 17], GetU64(m, at + 66)});
    }
    return rows;
}

std::vector<std::string> Codes(const std::vector<Row>& rows) {
    std::vector<std::string> c;
    for (const Row& r : rows) c.push_back(r.code);
    return c;
}

struct ActivityLogTest : hostsim::test::FutureInquiryHost {
    ActivityLogTest() : FutureInquiryHost(kConfig) {}

    std::vector<Row> Ask(const LogRequest& q) {
        EXPECT_TRUE(client->Send(ActivityRequest(token, q)));
        return Rows(Next(1051));
    }
    // An order of the user, resting; its confirmation.
    Bytes Enter(int32_t quantity, int32_t price, int32_t sequence, const std::string& account = "DEM01",
                int16_t proClient = 2) {
        hostsim::test::Entry e;
        e.token = token;
        e.quantity = quantity;
        e.price = price;
        e.sequence = sequence;
        e.account = account;
        e.proClient = proClient;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(client->Send(hostsim::test::OrderEntry(e)));
        return Next(2073);
    }
};

TEST_F(ActivityLogTest, RecordsPageInEveryDirection) {
    // Order A: entered, modified, part filled by another member's sell,
    // cancelled. Orders B-F: entered only, F for a client.
    Bytes a = Enter(100, 832500000, 1);
    ASSERT_TRUE(client->Send(hostsim::test::Amend(a, 2040, 150, 832500000, 2)));
    // From here on a is the confirmation of the change; the order number for the cancel and for
    // the comparisons is read from it.
    a = Next(2074);
    // 83.2500 is 832500000 on the wire, the price of the resting buy, so 40 of its 150 are filled
    // and 110 are left to cancel.
    ASSERT_EQ(Command("quote " + tok + " sell 40 83.2500").rfind("ok", 0), 0u);
    Next(2222);
    char number[32];
    // The order number is a double; "%.0f" writes it without exponent or decimals, where
    // std::to_string would add ".000000".
    std::snprintf(number, sizeof number, "%.0f", hostsim::test::OrderNo(a));
    ASSERT_EQ(Command(std::string("cancel ") + number), "ok");
    Next(2075);
    std::vector<double> later;
    // Quantities 10 to 14 at 82.0000, sequences 4 to 8.
    for (int i = 0; i < 5; ++i)
        later.push_back(hostsim::test::OrderNo(
            Enter(10 + i, 820000000, 4 + i, i == 4 ? "CLI01" : "DEM01", i == 4 ? 1 : 2)));

    std::vector<Row> first = Ask({.dealer = 1001});
    // The dealer now has nine records, four of order A and one for each later order, and a page
    // holds four. The pages are thus 4, 4 and 1, and the first is exactly the life of order A.
    ASSERT_EQ(Codes(first), (std::vector<std::string>{"  ", "OM", "B ", "OC"}));
    const double orderA = hostsim::test::OrderNo(a);
    for (const Row& r : first) {
        EXPECT_EQ(r.order, orderA);
        EXPECT_EQ(r.user, 1001);
        EXPECT_EQ(r.side, 1);
    }
    EXPECT_EQ(first[0].quantity, 100);
    EXPECT_EQ(first[1].quantity, 150);
    EXPECT_EQ(first[2].quantity, 40) << "a fill carries its own quantity";
    EXPECT_EQ(first[2].price, 832500000);
    EXPECT_NE(first[2].trade, 0);
    EXPECT_EQ(first[0].trade, 0);
    EXPECT_EQ(first[0].terms & 0x0008, 0x0008) << "day order, least significant byte first";
    EXPECT_EQ(first[0].openClose, 'O');

    // The anchor is the last row received and is itself left out: 'D' goes on with the record
    // after it.
    std::vector<Row> next = Ask({.dealer = 1001, .direction = 'D', .anchorOrder = orderA, .anchorKey = first[3].key});
    ASSERT_EQ(next.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(next[i].order, later[i]);
    std::vector<Row> rest =
        Ask({.dealer = 1001, .direction = 'D', .anchorOrder = later[3], .anchorKey = next[3].key});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].order, later[4]);
    // Going on from the very last record gives an empty page, not an error.
    EXPECT_TRUE(Ask({.dealer = 1001, .direction = 'D', .anchorOrder = later[4], .anchorKey = rest[0].key}).empty());
    // 'U' from the first row of the second page returns the four records before it, oldest first
    // like the other pages.
    std::vector<Row> back = Ask({.dealer = 1001, .direction = 'U', .anchorOrder = later[0], .anchorKey = next[0].key});
    EXPECT_EQ(Codes(back), Codes(first));
    EXPECT_TRUE(Ask({.dealer = 1001, .direction = 'U', .anchorOrder = orderA, .anchorKey = first[0].key}).empty());
    // The last page is the last four records, not the remainder of 1 that paging down ends with,
    // so it overlaps the second page.
    std::vector<Row> last = Ask({.dealer = 1001, .direction = 'E'});
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ(last[0].order, later[1]);
    EXPECT_EQ(last[3].order, later[4]);

    // Filters: member, account forms, open/close.
    struct Case {
        LogRequest q;
        // Counts stop at the page size, so 4 means four or more: the member's own account matches
        // eight records, A's four and those of B to E.
        size_t rows;  // on the first page
        const char* what;
    } cases[] = {
        {{.member = "OTHER"}, 2, "the resting order's member: its entry and its fill"},
        {{.member = "MEM01", .account = "MEM01"}, 4, "PRO: the member's own account"},
        {{.member = "MEM01", .account = "ALL CLIENT"}, 1, "the clients"},
        {{.account = "CLI01"}, 1, "one account"},
        {{.account = "ALL", .dealer = 1001, .direction = 'E'}, 4, "every account"},
        {{.dealer = 1002}, 0, "another dealer"},
        {{.dealer = 1001, .openClose = 'C'}, 0, "close only"},
        {{.dealer = 1001, .openClose = 'O'}, 4, "open only"},
        {{.branch = 4}, 4, "the dealer's configured branch"},
        {{.branch = 1001}, 0, "the user id is not the configured branch"},
        {{.member = "OTHER", .branch = 4}, 0, "the other member's orders have no branch"},
    };
    // The cases run against one unchanged log, so their order does not matter.
    for (const Case& c : cases) EXPECT_EQ(Ask(c.q).size(), c.rows) << c.what;
    std::vector<Row> other = Ask({.member = "OTHER"});
    ASSERT_EQ(other.size(), 2u);
    // The quote that filled order A is logged under its own member, with an entry and a sell fill.
    EXPECT_EQ(Codes(other), (std::vector<std::string>{"  ", "S "}));
    EXPECT_EQ(other[1].side, 2);
}

TEST_F(ActivityLogTest, TradeOutcomesAddRecords) {
    Bytes a = Enter(100, 832500000, 1);
    ASSERT_EQ(Command("quote " + tok + " sell 100 83.2500").rfind("ok", 0), 0u);
    Bytes t = Next(2222);
    // The trade message carries the fill number at 96, and the two commands below name the trade
    // by it.
    const std::string fill = std::to_string(GetI32(t, 96));
    ASSERT_EQ(Command("trade-modify " + fill + " approve qty=60 by=exchange"), "ok");
    // The cancel comes after the change, so both outcomes stay in the log as records of their own.
    // With entry and fill they make four rows, exactly one page; a further step would fall on the
    // next page.
    ASSERT_EQ(Command("trade-cancel " + fill + " approve by=exchange"), "ok");
    std::vector<Row> rows = Ask({.dealer = 1001});
    ASSERT_EQ(Codes(rows), (std::vector<std::string>{"  ", "B ", "TM", "TC"}));
    EXPECT_EQ(rows[2].quantity, 60);
}

TEST_F(ActivityLogTest, RefusalsAndWrongLengths) {
    ASSERT_EQ(Command("reject 1050 16001 text=Not allowed."), "ok");
    // The refusal set above is used up by this request: the same request below is answered with
    // error 0.
    ASSERT_TRUE(client->Send(ActivityRequest(token, {})));
    Bytes r = Next(1051);
    EXPECT_EQ(MsgError(r), 16001);
    EXPECT_EQ(GetText(r, 54, 128), "Not allowed.");
    const int before = host.Orders().faults;
    Bytes shortOne = ActivityRequest(token, {});
    shortOne.resize(80);
    // Field and buffer both say 80, so the frame is sound and just the length for code 1050 is
    // wrong.
    PutU16(shortOne, 38, 80);
    ASSERT_TRUE(client->Send(shortOne));
    ASSERT_TRUE(client->Send(ActivityRequest(token, {})));
    InFrame f;
    // Both requests are already sent, so an answer to the short one would be read here in place of
    // the 1051.
    ASSERT_TRUE(client->Receive(f));
    EXPECT_EQ(MsgCode(f.message), 1051);
    EXPECT_EQ(MsgError(f.message), 0);
    EXPECT_EQ(GetI16(f.message, 40), 0) << "an empty log gives a page of count 0";
    EXPECT_EQ(host.Orders().faults, before + 1);
}

}  // namespace
