// The order and trade inquiries of the book as a terminal asks for them:
// outstanding orders (1040 -> 1041) written from the layout and read back at
// their offsets, against orders the test enters as several users; what each
// user type may see, the filters, the paging, refusals and faults.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using hostsim::test::InFrame;
using hostsim::test::TestClient;

namespace {

// The tests lean on how these users differ: 1001 and 1002 are dealers of branches 1 and 2, 8001
// manages branch 1 alone, and 7001 sees both. The number after the member is the user type that
// decides what the host shows, so changing one changes the expected rows of the visibility tests.
const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, p1001, DEM01, 0, Dealer One, branch=1\n"
    "user = 1002, p1002, DEM01, 0, Dealer Two, branch=2\n"
    "user = 2001, p2001, DEM01, 1, Control User\n"
    "user = 3001, p3001, DEM01, 3, Inquiry User\n"
    "user = 6001, p6001, DEM01, 6, Administrator\n"
    "user = 7001, p7001, DEM01, 4, Corporate Manager, branch=1\n"
    "user = 8001, p8001, DEM01, 5, Branch Manager, branch=1\n";

// Copies the eight bytes into a double instead of casting a pointer, which would break the
// aliasing rules and might read a misaligned address. Like the other getters it takes an offset
// from the start of the message.
double F64(const Bytes& m, size_t at) {
    uint64_t u = GetU64(m, at);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// ---------------------------------------------------------------------------
// Outstanding orders

struct Boundary {
    int32_t price = 0;  // as the row carried it (buys negated)
    int16_t proClient = 0;
    uint32_t time = 0;
    double order = 0;
};

// The defaults ask for everything: '0' and zero filter nothing, "ALL" takes every account, and a
// blank direction with empty boundaries gives the first page. A test therefore sets just the field
// it is about.
struct OsQuery {
    char book = '0', position = '0', direction = ' ';
    int16_t branch = 0, auction = 0, userType = 0;
    int32_t dealer = 0;
    std::string account = "ALL";
    Boundary buy, sell;
};

// The length written at 38 has to equal the real size of 150 bytes; the host drops a request where
// the two disagree. Offsets count from the start of the whole message, and everything not set here
// stays zero.
Bytes OutstandingRequest(int32_t token, const OsQuery& q) {
    Bytes m(150, 0);
    PutU16(m, 10, 1040);
    PutU16(m, 38, 150);
    PutI16(m, 40, q.userType);
    PutI32(m, 42, token);
    m[46] = uint8_t(q.book);
    m[50] = uint8_t(q.position);
    PutText(m, 51, 5, "DEM01");
    PutI16(m, 56, q.branch);
    PutI32(m, 58, q.dealer);
    PutText(m, 62, 10, q.account);
    PutText(m, 72, 5, "DEM01");
    PutI16(m, 84, q.auction);
    // The boundary fields go in pairs, the buy side's first. Prices are copied just as the row
    // carried them, so a buy boundary is already negative and must not be negated again.
    PutI32(m, 86, q.buy.price);
    PutI32(m, 90, q.sell.price);
    PutI16(m, 94, q.buy.proClient);
    PutI16(m, 96, q.sell.proClient);
    PutU32(m, 98, q.buy.time);
    PutU32(m, 102, q.sell.time);
    PutF64(m, 106, q.buy.order);
    PutF64(m, 114, q.sell.order);
    m[122] = uint8_t(q.direction);
    return m;
}

// ReadPage fills this as an aggregate, so the order of the members here has to match the order of
// its initialisers. Neither follows the order of the fields in the message.
struct OsRow {
    int32_t user, price, quantity;
    int16_t proClient;
    uint32_t time;
    double order;
    char book, openClose;
    std::string account;
    Boundary AsBoundary() const { return {price, proClient, time, order}; }
};

// The two counts are what the message claims, while the vectors hold the rows really read, at most
// four a side. With the overcount fault the two disagree.
struct OsPage {
    int16_t buys = 0, sells = 0;
    std::vector<OsRow> buy, sell;
    double buyTotal = 0, sellTotal = 0;
    std::vector<int32_t> BuyPrices() const {
        std::vector<int32_t> p;
        // Undoes the negation of buy prices, so a row carrying -835000000 comes back as 835000000,
        // which is Price(83.5), and tests can write plain prices for both sides.
        for (const OsRow& r : buy) p.push_back(-r.price);
        return p;
    }
    std::vector<int32_t> SellPrices() const {
        std::vector<int32_t> p;
        for (const OsRow& r : sell) p.push_back(r.price);
        return p;
    }
};

// The size is fixed: a 56-byte head, four buys of 42 bytes up to 224, four sells up to 392 and two
// totals of 8 bytes make 408. The checks are EXPECT because gtest's ASSERT macros cannot be used
// in a function that returns a value.
OsPage ReadPage(const Bytes& m) {
    OsPage p;
    EXPECT_EQ(m.size(), 408u);
    EXPECT_EQ(MsgError(m), 0);
    // A message of another size is already reported as a failure; leaving here keeps the reads
    // below inside the buffer.
    if (m.size() != 408) return p;
    p.buys = GetI16(m, 44);
    p.sells = GetI16(m, 46);
    // The initialisers follow the members of OsRow, so the offsets jump: quantity, the last field
    // of the 42-byte row at 38, comes third.
    auto row = [&](size_t at) {
        return OsRow{GetI32(m, at), GetI32(m, at + 20), GetI32(m, at + 38), GetI16(m, at + 24), GetU32(m, at + 26),
                     F64(m, at + 30), char(m[at + 6]), char(m[at + 7]), GetText(m, at + 9, 10)};
    };
    // The count comes from the message and may claim more rows than there is room for, so it is
    // capped at the four slots. A fifth buy would be read out of the sells, which start at 224.
    for (int i = 0; i < std::min<int>(p.buys, 4); ++i) p.buy.push_back(row(56 + 42 * size_t(i)));
    for (int i = 0; i < std::min<int>(p.sells, 4); ++i) p.sell.push_back(row(224 + 42 * size_t(i)));
    p.buyTotal = F64(m, 392);
    p.sellTotal = F64(m, 400);
    return p;
}

// Besides being tested itself, this serves as the harmless first message of each connection in
// Handshake.
Bytes StatusOfContract(int32_t token, int16_t market = 1) {
    Bytes m(48, 0);
    PutU16(m, 10, 1140);
    PutU16(m, 38, 48);
    PutI32(m, 40, token);
    PutI16(m, 44, market);
    return m;
}

// Tests fill this by position: side (1 buy, 2 sell), quantity, price, account, branch, book,
// proClient, openClose. Moving a member silently changes the meaning of those lists where the
// types still convert.
struct Order {
    int16_t side = 1;
    int32_t quantity = 10, price = 0;
    std::string account = "DEM01";
    int16_t branch = 1, book = 1, proClient = 2;
    uint8_t openClose = 'O';
};

// Holds one connection per user for the length of a test. As() opens them on demand, and Enter,
// AskOn and Page all go through it, so a test just names the user.
struct BookInquiries : test::FutureInquiryHost {
    BookInquiries() : FutureInquiryHost(kConfig) {}
    std::map<int32_t, std::unique_ptr<TestClient>> clients;  // by user, beside 1001's own
    // Each user's orders are numbered on their own, starting at 1 because Enter increments before
    // use. User 1001 is counted here too, although its connection is kept elsewhere.
    std::map<int32_t, int32_t> sequences;

    void SetUp() override {
        // The base setup has to come first, since the handshake sends on the fixture's client and
        // names its token.
        FutureInquiryHost::SetUp();
        Handshake(*client);
    }
    std::string Ok(const std::string& line) {
        std::string a = Command(line);
        // rfind with position 0 can match only at the very start, so this tests for the prefix
        // "ok" and lets any text follow it.
        EXPECT_EQ(a.rfind("ok", 0), 0u) << line << ": " << a;
        return a;
    }
    // A connection takes on the user of `assume_logon` at its first message:
    // one harmless inquiry settles who it is.
    void Handshake(TestClient& c) {
        EXPECT_TRUE(c.Send(StatusOfContract(token)));
        // Waiting for the answer is part of the handshake. Once it arrives the connection has its
        // user, and a later assume_logon for somebody else can no longer change who this one is.
        NextOn(c, 1141);
    }
    // A connection logged on as `user` (1001's is the fixture's own).
    TestClient& As(int32_t user) {
        if (user == 1001) return *client;
        // operator[] adds an empty pointer for a user seen for the first time, which is what the
        // check below looks for. The reference stays valid because map elements do not move.
        auto& c = clients[user];
        if (!c) {
            // This must be in force before the new connection sends its first message, as that is
            // the moment the connection takes on its user.
            EXPECT_EQ(Command("assume_logon " + std::to_string(user)), "ok");
            c = std::make_unique<TestClient>(host.keys);
            EXPECT_TRUE(c->Connect(server->GatewayPort()));
            Handshake(*c);
        }
        return *c;
    }
    // Messages with other codes are read and dropped, so a reply is found even behind other
    // traffic, but a dropped message cannot be asked for later. The 5 seconds apply to each
    // Receive and not to the whole search. On a timeout the test is marked failed and an empty
    // message returned.
    Bytes NextOn(TestClient& c, uint16_t code) {
        InFrame f;
        while (c.Receive(f, 5000))
            if (MsgCode(f.message) == code) return f.message;
        ADD_FAILURE() << "no message " << code;
        return {};
    }
    // Enters a resting order as `user`; its number.
    double Enter(int32_t user, const Order& o) {
        test::Entry e;
        e.token = token;
        e.side = o.side;
        e.book = o.book;
        e.quantity = o.quantity;
        e.price = o.price;
        e.account = o.account;
        e.proClient = o.proClient;
        e.sequence = ++sequences[user];
        Bytes m = test::OrderEntry(e);
        // Branch and open/close are written straight into the finished message at their offsets,
        // so they replace whatever OrderEntry put there.
        PutI16(m, 166, o.branch);
        m[201] = o.openClose;
        TestClient& c = As(user);
        EXPECT_TRUE(c.Send(m));
        // Waiting for the confirmation yields the order number and also fixes the sequence: the
        // order has been confirmed before the test enters the next one, so time priority follows
        // the order of the calls.
        Bytes conf = NextOn(c, 2073);
        // Without a full confirmation the result is 0, so the number is not read from an empty
        // message; the missing reply has already been reported by NextOn.
        return conf.size() >= 106 ? test::OrderNo(conf) : 0;
    }
    Bytes AskOn(int32_t user, const Bytes& request, uint16_t reply) {
        TestClient& c = As(user);
        EXPECT_TRUE(c.Send(request));
        return NextOn(c, reply);
    }
    // For pages that should succeed, since ReadPage expects error 0. Tests of refusals and odd
    // counts call AskOn and read the raw message instead.
    OsPage Page(const OsQuery& q, int32_t user = 1001) { return ReadPage(AskOn(user, OutstandingRequest(token, q), 1041)); }
    // True when nothing at all arrives in the given time; a message of whatever code makes it
    // false and is consumed. After malformed requests the wait also gives the host time to take
    // them in before its fault count is read.
    bool Quiet(TestClient& c, int ms = 300) {
        InFrame f;
        return !c.Receive(f, ms);
    }
};

constexpr int32_t kUnit = 10000000;
// Adding a half rounds to the nearest unit instead of cutting off, which matters where a product
// falls just below a whole number. It suits positive prices only, and int32_t holds them up to
// about 214.7. For example 82.25 becomes 822500000.
int32_t Price(double p) { return int32_t(p * kUnit + 0.5); }

TEST_F(BookInquiries, OutstandingOrdersPageEveryDirectionInBookOrder) {
    // Six buys and five sells of the dealer, entered out of price order.
    const double buys[] = {82.00, 83.50, 81.00, 83.00, 82.50, 81.50};
    // Five sells against six buys make the sides run out differently: after a full first page of
    // four each, two buys but just one sell remain.
    const double sells[] = {87.00, 86.00, 88.00, 86.50, 87.50};
    int32_t buyQty = 0, sellQty = 0;
    // The comma operator enters the order first and then yields its quantity for the sum. The
    // quantity comes from the whole part of the price, so the buy at 83.50 has 10 + 83 = 93, the
    // figure checked further down. All six buys add up to 552.
    for (double p : buys) buyQty += (Enter(1001, {1, 10 + int32_t(p), Price(p)}), 10 + int32_t(p));
    for (double p : sells) sellQty += (Enter(1001, {2, 5 + int32_t(p), Price(p)}), 5 + int32_t(p));

    OsQuery q;
    OsPage first = Page(q);
    // Each side starts at its best price: buys fall from the highest, sells rise from the lowest,
    // whatever the order of entry.
    EXPECT_EQ(first.BuyPrices(), (std::vector<int32_t>{Price(83.5), Price(83), Price(82.5), Price(82)}));
    EXPECT_EQ(first.SellPrices(), (std::vector<int32_t>{Price(86), Price(86.5), Price(87), Price(87.5)}));
    EXPECT_EQ(first.buyTotal, buyQty) << "every matching order, not the page";
    EXPECT_EQ(first.sellTotal, sellQty);
    EXPECT_LT(first.buy[0].price, 0) << "buy prices travel negated";
    EXPECT_EQ(first.buy[0].user, 1001);
    EXPECT_EQ(first.buy[0].book, '1');
    EXPECT_EQ(first.buy[0].openClose, 'O');
    EXPECT_EQ(first.buy[0].account, "DEM01");
    EXPECT_EQ(first.buy[0].quantity, 93);
    EXPECT_GT(first.buy[0].order, 0);
    EXPECT_NE(first.buy[0].time, 0u);

    // 'D' continues after the boundary and leaves the boundary row itself out. From the buy at 82
    // it gives 81.5 and 81, and from the sell at 87.5 just 88.
    q.direction = 'D';
    q.buy = first.buy.back().AsBoundary();
    q.sell = first.sell.back().AsBoundary();
    OsPage down = Page(q);
    EXPECT_EQ(down.BuyPrices(), (std::vector<int32_t>{Price(81.5), Price(81)}));
    EXPECT_EQ(down.SellPrices(), std::vector<int32_t>{Price(88)});
    EXPECT_EQ(down.buyTotal, buyQty);

    q.buy = down.buy.back().AsBoundary();
    q.sell = down.sell.back().AsBoundary();
    OsPage past = Page(q);
    EXPECT_EQ(past.buys + past.sells, 0) << "after the last rows nothing is left";

    // 'U' gives the rows just before the boundary, still in book order and not reversed, so going
    // back from the second page reproduces the first one exactly.
    q.direction = 'U';
    q.buy = down.buy.front().AsBoundary();
    q.sell = down.sell.front().AsBoundary();
    OsPage up = Page(q);
    EXPECT_EQ(up.BuyPrices(), first.BuyPrices());
    EXPECT_EQ(up.SellPrices(), first.SellPrices());
    q.buy = first.buy.front().AsBoundary();
    q.sell = first.sell.front().AsBoundary();
    OsPage above = Page(q);
    EXPECT_EQ(above.buys + above.sells, 0) << "nothing before the first rows";

    q.direction = 'E';
    // The last page needs no boundary. It is the last four rows of each side and not the remainder
    // after full pages: of six buys it skips two, of five sells one.
    q.buy = q.sell = {};
    OsPage end = Page(q);
    EXPECT_EQ(end.BuyPrices(), (std::vector<int32_t>{Price(82.5), Price(82), Price(81.5), Price(81)}));
    EXPECT_EQ(end.SellPrices(), (std::vector<int32_t>{Price(86.5), Price(87), Price(87.5), Price(88)}));
    q.direction = 'H';
    EXPECT_EQ(Page(q).BuyPrices(), first.BuyPrices());

    // A zero boundary (the side never had a row) leaves that side empty.
    q.direction = 'D';
    // Only the buy side gets a boundary here. The two buys below 82 are still found, which shows
    // that the sides page independently of each other.
    q.buy = first.buy.back().AsBoundary();
    q.sell = {};
    OsPage half = Page(q);
    EXPECT_EQ(half.buys, 2);
    EXPECT_EQ(half.sells, 0);

    // Orders of one price page by time, then number: a boundary in the
    // middle of them shows each of the others exactly once.
    for (int i = 0; i < 5; ++i) Enter(1001, {1, 1, Price(80.5)});
    // Starts from a clean query. The five new buys at 80.50 are the lowest prices, so the last
    // page consists of the later four of them.
    q = OsQuery{};
    q.direction = 'E';
    OsPage tail = Page(q);
    // ASSERT stops the test here, because the lines below index into the rows and would run past
    // the end of a shorter page.
    ASSERT_EQ(tail.buys, 4);
    q.direction = 'D';
    // With the second of four equal prices as boundary, exactly the third and fourth must follow.
    // Price alone cannot separate them, so the comparison is by order number.
    q.buy = tail.buy[1].AsBoundary();
    OsPage rest = Page(q);
    ASSERT_EQ(rest.buys, 2);
    EXPECT_EQ(rest.buy[0].order, tail.buy[2].order);
    EXPECT_EQ(rest.buy[1].order, tail.buy[3].order);
}

TEST_F(BookInquiries, OutstandingOrdersShowWhatTheUserTypeMaySee) {
    Enter(1001, {1, 11, Price(82), "DEM01", 1});
    Enter(1002, {1, 12, Price(82.25), "DEM01", 2});
    // At 82.50 this would head the buy side if it were visible, so a leak shows up as an extra
    // first row for every user below.
    Ok("quote " + tok + " buy 13 82.5000");  // another member's
    Enter(1001, {2, 14, Price(87), "DEM01", 1});

    struct Case {
        int32_t user;
        std::vector<int32_t> buyers;
    } cases[] = {
        {1001, {1001}}, {1002, {1002}}, {8001, {1001}}, {7001, {1002, 1001}}, {2001, {1002, 1001}},
    };
    // Where both dealers are visible, 1002 comes first because its 82.25 is a better buy than 82.
    // The one sell is 1001's, so only 1002 gets none.
    for (const Case& c : cases) {
        OsPage p = Page(OsQuery{}, c.user);
        std::vector<int32_t> users;
        for (const OsRow& r : p.buy) users.push_back(r.user);
        EXPECT_EQ(users, c.buyers) << "user " << c.user;
        EXPECT_EQ(p.sells, c.user == 1002 ? 0 : 1) << "user " << c.user;
    }
    // The request's user type changes nothing: the logon decides.
    OsQuery claim;
    // 4 is the type configured for 7001, who sees both dealers. Claimed by 1002, it must still
    // bring back just that dealer's single order.
    claim.userType = 4;
    EXPECT_EQ(Page(claim, 1002).buys, 1);

    for (int32_t user : {3001, 6001}) {
        Bytes m = AskOn(user, OutstandingRequest(token, OsQuery{}), 1041);
        EXPECT_NE(MsgError(m), 0) << user;
        const std::string text = GetText(m, 54, 128);
        // Has to stop the test, since calling back() on an empty string is undefined.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '.');
    }
}

TEST_F(BookInquiries, OutstandingOrdersFilterByCriteria) {
    Enter(1001, {1, 21, Price(82), "DEM01", 1, 1, 2, 'O'});
    Enter(1001, {1, 22, Price(82.25), "CLI01", 1, 1, 1, 'C'});
    Enter(1002, {1, 23, Price(82.5), "CLI02", 2, 1, 1, 'O'});
    // Dealer 1001 belongs to branch 1 but enters this order under branch 3. Its absence from the
    // branch 1 result proves that the filter looks at the order's branch and not the dealer's.
    Enter(1001, {1, 24, Price(81), "CLI01", 3, 1, 1, 'O'});  // entered under branch 3
    auto quantities = [&](OsQuery q) {
        // Asked as 7001, who sees both dealers, so that whatever is missing from a result was
        // removed by the filter and not by the user's rights. The distinct quantities serve as
        // names for the orders.
        std::vector<int32_t> out;
        for (const OsRow& r : Page(q, 7001).buy) out.push_back(r.quantity);
        return out;
    };
    struct Case {
        const char* what;
        OsQuery q;
        std::vector<int32_t> want;
    };
    OsQuery all, dealer, branch, client, one, open, close;
    dealer.dealer = 1002;
    branch.branch = 1;
    // Exactly ten characters, which fills the account field completely. It selects the orders with
    // proClient 1 and so leaves out number 21, entered on the member's own account.
    client.account = "ALL CLIENT";
    one.account = "CLI01";
    open.position = '1';
    close.position = '2';
    // The expected lists run in book order, from the best buy down: 23 at 82.50, 22 at 82.25, 21
    // at 82 and 24 at 81.
    const Case cases[] = {
        {"all", all, {23, 22, 21, 24}},
        {"dealer", dealer, {23}},
        {"branch of the order", branch, {22, 21}},
        {"all clients", client, {23, 22, 24}},
        {"one account", one, {22, 24}},
        {"open", open, {23, 21, 24}},
        {"close", close, {22}},
    };
    for (const Case& c : cases) EXPECT_EQ(quantities(c.q), c.want) << c.what;
}

TEST_F(BookInquiries, OutstandingOrdersRefusedOvercountedAndMalformed) {
    Enter(1001, {1, 10, Price(82)});
    Ok("reject 1040 16000 text=The inquiry is refused. Try later");
    Bytes refused = AskOn(1001, OutstandingRequest(token, OsQuery{}), 1041);
    EXPECT_EQ(MsgError(refused), 16000);
    EXPECT_EQ(GetText(refused, 54, 128), "The inquiry is refused. Try later");
    EXPECT_EQ(Page(OsQuery{}).buys, 1) << "a refusal is scripted once";

    Ok("fault overcount 1041 9");
    // Only the counts lie: the message keeps its 408 bytes and its one real buy, and the unused
    // sell slot stays zero. This is why ReadPage caps the counts before reading rows.
    Bytes over = AskOn(1001, OutstandingRequest(token, OsQuery{}), 1041);
    ASSERT_EQ(over.size(), 408u);
    EXPECT_EQ(GetI16(over, 44), 9);
    EXPECT_EQ(GetI16(over, 46), 9);
    EXPECT_EQ(GetI32(over, 56), 1001) << "the rows are the page's";
    EXPECT_EQ(GetI32(over, 224), 0);
    EXPECT_EQ(Page(OsQuery{}).buys, 1) << "once";
    // The three lines lack the count, name a message the fault does not cover, and give a negative
    // count.
    for (const char* bad : {"fault overcount 1041", "fault overcount 1051 3", "fault overcount 1041 -1"})
        EXPECT_EQ(Command(bad).rfind("error usage", 0), 0u) << bad;

    // Malformed requests are counted and never answered; the host goes on.
    const std::string before = Command("faults");
    // The length field is set to the shortened size, so the message agrees with itself and only
    // its size is wrong for this request. The next one is the opposite case: all 150 bytes are
    // there but the field says 149.
    Bytes shortened = OutstandingRequest(token, OsQuery{});
    shortened.resize(120);
    PutU16(shortened, 38, 120);
    Bytes lying = OutstandingRequest(token, OsQuery{});
    PutU16(lying, 38, 149);
    // Code and length are right here, so the request gets past the size checks and fails on its
    // contents. Such a request is answered with an error, but it still counts as a fault: two
    // after the silent ones, three after this.
    Bytes garbage(150, 0xFF);
    PutU16(garbage, 10, 1040);
    PutU16(garbage, 38, 150);
    EXPECT_TRUE(client->Send(shortened));
    EXPECT_TRUE(client->Send(lying));
    EXPECT_TRUE(Quiet(*client));
    EXPECT_EQ(Command("faults"), "ok " + std::to_string(std::stoi(before.substr(3)) + 2));
    Bytes odd = AskOn(1001, garbage, 1041);
    EXPECT_NE(MsgError(odd), 0);
    EXPECT_EQ(GetText(odd, 54, 128).back(), '.');
    EXPECT_EQ(Command("faults"), "ok " + std::to_string(std::stoi(before.substr(3)) + 3));
    OsQuery unknown;
    // Unlike the trade and contract inquiries, which refuse an unknown token with 16012, this one
    // returns an empty page.
    Bytes none = AskOn(1001, OutstandingRequest(999999, unknown), 1041);
    EXPECT_EQ(GetI16(none, 44), 0) << "an unknown token has no orders";
    EXPECT_EQ(Page(OsQuery{}).buys, 1);
}

// ---------------------------------------------------------------------------
// Order status

Bytes StatusRequest(double order, char direction = ' ', uint64_t key = 0, int16_t side = 0) {
    // The same rule as for the other requests: the length at 38 must match the 70 bytes, or the
    // host stays silent. Key and side serve to page the trades of the order and can stay zero for
    // the first page.
    Bytes m(70, 0);
    m[8] = ' ';
    m[9] = ' ';
    PutU16(m, 10, 1030);
    PutU16(m, 38, 70);
    PutText(m, 42, 5, "DEM01");
    PutF64(m, 50, order);
    PutU64(m, 58, key);
    PutI16(m, 66, side);
    m[68] = uint8_t(direction);
    return m;
}

// The members stand in the order of the fields in the message, at 0, 4, 8, 12 and 20 of a 30-byte
// record. The key is what a following request sends back to page on.
struct StatusTrade {
    int32_t number, quantity, price;
    uint64_t key;
    uint32_t time;
};
std::vector<StatusTrade> StatusTrades(const Bytes& m) {
    std::vector<StatusTrade> out;
    const int16_t n = GetI16(m, 118);
    EXPECT_EQ(m.size(), 120u + 30u * size_t(n));
    EXPECT_LE(m.size(), 1001u);
    // Stops at the end of the bytes received even if the count claims more. The message grows with
    // its trades: 120 bytes of head plus 30 for each, so two trades make 180.
    for (int16_t i = 0; i < n && 120 + 30 * size_t(i + 1) <= m.size(); ++i) {
        const size_t at = 120 + 30 * size_t(i);
        out.push_back({GetI32(m, at), GetI32(m, at + 4), GetI32(m, at + 8), GetU64(m, at + 12), GetU32(m, at + 20)});
    }
    return out;
}
std::vector<int32_t> Numbers(const std::vector<StatusTrade>& t) {
    std::vector<int32_t> n;
    for (const StatusTrade& x : t) n.push_back(x.number);
    return n;
}
std::string OrderText(double n) {
    char b[32];
    // Order numbers travel as doubles but the commands need plain digits. "%.0f" prints neither a
    // fraction nor an exponent, where std::to_string would append ".000000".
    std::snprintf(b, sizeof b, "%.0f", n);
    return b;
}

TEST_F(BookInquiries, OrderStatusCarriesTheOrderAndItsTrades) {
    Order o{1, 100, Price(82.25), "CLI01", 1, 1, 1, 'C'};
    const double number = Enter(1001, o);
    // No price is given, so the fill happens at the order's own 82.25; the second one names 82.
    // Together they take 50 of 100, which leaves 50 outstanding.
    Ok("fill " + OrderText(number) + " 30");
    Ok("fill " + OrderText(number) + " 20 82.0000");
    Bytes m = AskOn(1001, StatusRequest(number), 1031);
    ASSERT_EQ(MsgError(m), 0) << GetText(m, 54, 128);
    EXPECT_EQ(GetI16(m, 42), 1);
    EXPECT_EQ(GetI32(m, 44), token);
    EXPECT_EQ(GetI32(m, 48), -Price(82.25)) << "a buy order's price travels negated";
    EXPECT_EQ(GetI32(m, 64), 50);
    EXPECT_EQ(m[68], 0x08) << "day order";
    EXPECT_EQ(F64(m, 70), number);
    EXPECT_EQ(m[78], '1');
    EXPECT_EQ(m[79], 'C');
    EXPECT_EQ(GetText(m, 80, 10), "CLI01");
    EXPECT_EQ(GetI32(m, 94), 100);
    EXPECT_EQ(GetI32(m, 98), 50);
    EXPECT_EQ(GetI16(m, 102), 1);
    std::vector<StatusTrade> t = StatusTrades(m);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_LT(t[0].number, t[1].number);
    EXPECT_EQ(t[0].quantity, 30);
    EXPECT_EQ(t[0].price, Price(82.25));
    EXPECT_EQ(t[1].quantity, 20);
    EXPECT_EQ(t[1].price, Price(82));
    // The keys must differ, since paging by them could not tell the two trades apart otherwise.
    EXPECT_NE(t[0].key, t[1].key);
    EXPECT_NE(t[0].time, 0u);

    // A cancelled order has nothing outstanding; its trades stay.
    Ok("cancel " + OrderText(number));
    // The outstanding quantity at 98 was 50 before the cancel and must now be 0, while both trades
    // are still listed.
    m = AskOn(1001, StatusRequest(number), 1031);
    EXPECT_EQ(GetI32(m, 98), 0);
    EXPECT_EQ(GetI16(m, 118), 2);

    // A sell shows its price as it is; an order without trades has none.
    const double sell = Enter(1001, {2, 5, Price(88)});
    m = AskOn(1001, StatusRequest(sell), 1031);
    EXPECT_EQ(GetI32(m, 48), Price(88));
    EXPECT_EQ(m[78], '2');
    EXPECT_EQ(GetI16(m, 118), 0);
    EXPECT_EQ(m.size(), 120u);
}

TEST_F(BookInquiries, OrderStatusPagesTradesByTheirKeys) {
    // 40 is more than the 31 fills of 1 that follow, so the order is still open at the end and
    // each fill has something left to take.
    const double number = Enter(1001, {2, 40, Price(88)});
    for (int i = 0; i < 31; ++i) Ok("fill " + OrderText(number) + " 1");
    auto ask = [&](char direction, uint64_t key = 0) { return StatusTrades(AskOn(1001, StatusRequest(number, direction, key, 2), 1031)); };
    std::vector<StatusTrade> first = ask(' ');
    // The limit follows from the sizes: 120 + 29 * 30 = 990 fits into 1001 bytes, while a
    // thirtieth trade would need 1020.
    ASSERT_EQ(first.size(), 29u) << "as many as 1001 bytes hold";
    std::vector<StatusTrade> next = ask('D', first.back().key);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_GT(next[0].number, first.back().number);
    EXPECT_TRUE(ask('D', next.back().key).empty());
    EXPECT_EQ(Numbers(ask('U', next.front().key)), Numbers(first));
    EXPECT_TRUE(ask('U', first.front().key).empty());
    std::vector<StatusTrade> last = ask('E');
    // The last page holds the final 29 of 31 trades, so it overlaps the first one and begins at
    // its third row, index 2.
    ASSERT_EQ(last.size(), 29u);
    EXPECT_EQ(last.back().number, next.back().number);
    EXPECT_EQ(last.front().number, first[2].number);
    EXPECT_EQ(Numbers(ask('H')), Numbers(first));
    EXPECT_EQ(Numbers(ask('D')), Numbers(first)) << "a zero key starts at the first trade";
}

TEST_F(BookInquiries, OrderStatusOnlyOfOrdersTheUserMaySee) {
    const double mine = Enter(1001, {1, 10, Price(82)});
    const double theirs = Enter(1002, {1, 10, Price(82), "DEM01", 2});
    // The rights differ from those of the outstanding orders: 3001, refused there, may look up
    // either order here, while 6001 is refused in both inquiries.
    struct Case {
        int32_t user;
        bool seesMine, seesTheirs;
    } cases[] = {
        {1001, true, false}, {1002, false, true}, {8001, true, false}, {7001, true, true},
        {2001, true, true},  {3001, true, true},  {6001, false, false},
    };
    for (const Case& c : cases)
        for (auto [order, sees] : {std::pair{mine, c.seesMine}, std::pair{theirs, c.seesTheirs}}) {
            Bytes m = AskOn(c.user, StatusRequest(order), 1031);
            if (sees) {
                EXPECT_EQ(MsgError(m), 0) << "user " << c.user;
                EXPECT_EQ(F64(m, 70), order) << "user " << c.user;
            } else {
                EXPECT_NE(MsgError(m), 0) << "user " << c.user;
                EXPECT_EQ(GetText(m, 54, 128).back(), '.') << "user " << c.user;
            }
        }
    Bytes unknown = AskOn(1001, StatusRequest(12345.0), 1031);
    // A number that does not exist has its own code and text, whereas for an existing order the
    // user may not see the test asks only for some error and a text ending in a full stop.
    EXPECT_EQ(MsgError(unknown), 16273);
    EXPECT_EQ(GetText(unknown, 54, 128), "Order Number not found.");
}

TEST_F(BookInquiries, OrderStatusRefusedOvercountedAndMalformed) {
    const double number = Enter(1001, {1, 10, Price(82)});
    Ok("fill " + OrderText(number) + " 4");
    Ok("reject 1030 16000 text=Order status is not available now.");
    Bytes refused = AskOn(1001, StatusRequest(number), 1031);
    EXPECT_EQ(MsgError(refused), 16000);
    EXPECT_EQ(GetText(refused, 54, 128), "Order status is not available now.");

    Ok("fault overcount 1031 5");
    Bytes over = AskOn(1001, StatusRequest(number), 1031);
    EXPECT_EQ(GetI16(over, 118), 5);
    // The count says 5 but the bytes are those of the one real trade, 120 + 30. A reader that
    // trusted the count would run past the end.
    EXPECT_EQ(over.size(), 150u) << "one trade's bytes";
    EXPECT_EQ(GetI16(AskOn(1001, StatusRequest(number), 1031), 118), 1);

    const int before = std::stoi(Command("faults").substr(3));
    Bytes shortened = StatusRequest(number);
    shortened.resize(60);
    PutU16(shortened, 38, 60);
    EXPECT_TRUE(client->Send(shortened));
    EXPECT_TRUE(Quiet(*client));
    // Well formed in code and length but senseless inside, so it is answered with an error. With
    // the shortened request before it, the fault count rises by two.
    Bytes garbage(70, 0xA5);
    PutU16(garbage, 10, 1030);
    PutU16(garbage, 38, 70);
    Bytes odd = AskOn(1001, garbage, 1031);
    EXPECT_NE(MsgError(odd), 0);
    EXPECT_EQ(Command("faults"), "ok " + std::to_string(before + 2));
    EXPECT_EQ(MsgError(AskOn(1001, StatusRequest(number), 1031)), 0);
}

// ---------------------------------------------------------------------------
// Previous trades and the contract status

struct TradeQuery {
    int16_t market = 1, branch = 0, auction = 0;
    int32_t dealer = 0;
    std::string account = "ALL";
    uint32_t start = 0, end = 0;
    char side = '1', openClose = '0', direction = ' ', cover = '0';
    Bytes key = Bytes(8, ' ');
};

// The end time goes before the start time in the message, at 70 and 74, the reverse of the members
// of TradeQuery.
Bytes TradesRequest(int32_t token, const TradeQuery& q) {
    Bytes m(90, 0);
    PutU16(m, 10, 1060);
    PutU16(m, 38, 90);
    PutI32(m, 40, token);
    PutI16(m, 44, q.market);
    PutText(m, 46, 5, "DEM01");
    PutI16(m, 52, q.branch);
    PutI32(m, 54, q.dealer);
    PutText(m, 58, 10, q.account);
    PutI16(m, 68, q.auction);
    PutU32(m, 70, q.end);
    PutU32(m, 74, q.start);
    // The key must be exactly eight bytes, since side begins right behind it at 86.
    std::copy(q.key.begin(), q.key.end(), m.begin() + 78);
    m[86] = uint8_t(q.side);
    m[87] = uint8_t(q.openClose);
    m[88] = uint8_t(q.direction);
    m[89] = uint8_t(q.cover);
    return m;
}

// A record is 68 bytes in the message. ReadTrades fills this by position, so the members and its
// initialisers have to be changed together. The key stays raw bytes because it is only compared by
// the host and sent back.
struct TradeRecord {
    double order;
    char side, openClose, giveUp;
    int32_t number, quantity, price, user;
    uint32_t time;
    Bytes key;
    std::string participant, account;
};

// The quantities, values and counts per side cover every trade that matches the query, while rows
// holds just the page. An empty page can therefore still carry totals.
struct TradePage {
    int16_t status = 0, records = 0;
    int32_t lastQty = 0, total = 0, lastPrice = 0, buyQty = 0, sellQty = 0, buyCount = 0, sellCount = 0;
    uint32_t lastTime = 0;
    double buyValue = 0, sellValue = 0;
    std::vector<TradeRecord> rows;
    std::vector<int32_t> Quantities() const {
        std::vector<int32_t> q;
        for (const TradeRecord& r : rows) q.push_back(r.quantity);
        return q;
    }
    std::vector<int32_t> Numbers() const {
        std::vector<int32_t> q;
        for (const TradeRecord& r : rows) q.push_back(r.number);
        return q;
    }
};

TradePage ReadTrades(const Bytes& m) {
    TradePage p;
    EXPECT_EQ(MsgError(m), 0) << GetText(m, 54, 128);
    // The fixed part is 94 bytes; a shorter message returns the empty page before any of its
    // fields are read.
    if (m.size() < 94) return p;
    p.status = GetI16(m, 42);
    p.lastQty = GetI32(m, 44);
    p.lastTime = GetU32(m, 48);
    p.total = GetI32(m, 52);
    p.lastPrice = GetI32(m, 56);
    p.buyQty = GetI32(m, 60);
    p.buyValue = F64(m, 64);
    p.sellQty = GetI32(m, 72);
    p.sellValue = F64(m, 76);
    p.buyCount = GetI32(m, 84);
    p.sellCount = GetI32(m, 88);
    p.records = GetI16(m, 92);
    EXPECT_EQ(m.size(), 94u + 68u * size_t(p.records));
    // Like StatusTrades, takes a record only if all its bytes have arrived, whatever the count
    // says. With one record the message ends at 94 + 68 = 162.
    for (int16_t i = 0; i < p.records && 94 + 68 * size_t(i + 1) <= m.size(); ++i) {
        const size_t at = 94 + 68 * size_t(i);
        p.rows.push_back({F64(m, at), char(m[at + 8]), char(m[at + 9]), char(m[at + 40]), GetI32(m, at + 10),
                          GetI32(m, at + 14), GetI32(m, at + 18), GetI32(m, at + 64), GetU32(m, at + 22),
                          Bytes(m.begin() + long(at) + 26, m.begin() + long(at) + 34), GetText(m, at + 42, 12),
                          GetText(m, at + 54, 10)});
    }
    return p;
}

struct PrevTrades : BookInquiries {
    TradePage Trades(const TradeQuery& q, int32_t user = 1001) {
        return ReadTrades(AskOn(user, TradesRequest(token, q), 1061));
    }
    // From the row of a page, as the terminal pages on.
    static TradeQuery From(TradeQuery q, const TradeRecord& r, char direction) {
        // The query is taken by value, so the filters carry over to the next page and the caller's
        // own query is left alone. Side goes along with the key because buys and sells form two
        // runs, one after the other.
        q.direction = direction;
        q.key = r.key;
        q.side = r.side;
        return q;
    }
    void Fill(double order, int32_t qty, const std::string& price) {
        Ok("fill " + OrderText(order) + " " + std::to_string(qty) + " " + price);
    }
};

TEST_F(PrevTrades, BuysThenSellsFourAPageWithTheTotalsOfAll) {
    const double buy = Enter(1001, {1, 100, Price(84)});
    const double sell = Enter(1001, {2, 100, Price(86), "CLI01", 1, 1, 1, 'C'});
    Fill(buy, 10, "84.0000");
    Fill(sell, 5, "86.0000");  // the sells come after every buy whatever their time
    Fill(buy, 20, "83.5000");
    Fill(buy, 30, "83.0000");
    Fill(sell, 6, "86.2500");
    Fill(sell, 7, "86.5000");

    TradeQuery q;
    TradePage first = Trades(q);
    // The page of four runs across the sides: three buys in time order, then the first sell,
    // although that sell was filled before two of the buys.
    EXPECT_EQ(first.Quantities(), (std::vector<int32_t>{10, 20, 30, 5}));
    EXPECT_EQ(first.buyCount, 3);
    EXPECT_EQ(first.sellCount, 3);
    EXPECT_EQ(first.buyQty, 60);
    EXPECT_EQ(first.sellQty, 18);
    // Values in host units with the contract multiplier: value / 10^7 / qty / multiplier is the average price.
    EXPECT_DOUBLE_EQ(first.buyValue, (10.0 * Price(84) + 20.0 * Price(83.5) + 30.0 * Price(83)) * 1000);
    // Worked through: 5 at 86, 6 at 86.25 and 7 at 86.50 come to 1553, times 10^7 and 1000 is
    // 1.553e13, and divided back by 18 lots the average is about 86.28. The factors are doubles
    // because one product, such as 5 * 860000000, already overflows int32_t.
    EXPECT_DOUBLE_EQ(first.sellValue, (5.0 * Price(86) + 6.0 * Price(86.25) + 7.0 * Price(86.5)) * 1000);
    EXPECT_EQ(first.status, 2) << "the contract's normal market is open";
    EXPECT_EQ(first.lastQty, 7);
    EXPECT_NE(first.lastTime, 0u);
    const TradeRecord& r = first.rows[0];
    EXPECT_EQ(r.order, buy);
    EXPECT_EQ(r.side, '1');
    EXPECT_EQ(r.openClose, 'O');
    EXPECT_EQ(r.price, Price(84));
    EXPECT_EQ(r.user, 1001);
    EXPECT_EQ(r.account, "DEM01");
    EXPECT_EQ(r.giveUp, ' ');
    EXPECT_EQ(first.rows[3].side, '2');
    EXPECT_EQ(first.rows[3].account, "CLI01");
    EXPECT_EQ(first.rows[3].openClose, 'C');

    TradePage down = Trades(From(q, first.rows.back(), 'D'));
    EXPECT_EQ(down.Quantities(), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(down.buyQty, 60) << "the totals stay those of every trade";
    // Nothing follows the last trade, but the page is no error and still brings the totals.
    TradePage past = Trades(From(q, down.rows.back(), 'D'));
    EXPECT_EQ(past.records, 0);
    EXPECT_EQ(past.buyCount, 3);

    q.direction = 'E';
    TradePage end = Trades(q);
    EXPECT_EQ(end.Quantities(), (std::vector<int32_t>{30, 5, 6, 7}));
    // Two trades precede the last page: Page Up shows the first page.
    EXPECT_EQ(Trades(From(q, end.rows.front(), 'U')).Numbers(), first.Numbers());
    EXPECT_EQ(Trades(From(q, down.rows.front(), 'U')).Numbers(), first.Numbers());
    EXPECT_EQ(Trades(From(q, first.rows.front(), 'U')).records, 0);
    q.direction = 'H';
    EXPECT_EQ(Trades(q).Numbers(), first.Numbers());
    q.direction = 'D';
    EXPECT_EQ(Trades(q).Numbers(), first.Numbers()) << "a blank key starts at the first trade";
}

TEST_F(PrevTrades, FiltersApplyToTheRowsAndTheTotalsAlike) {
    // All fills have the same price, so the quantities 10, 11 and 12 tell the orders apart, and
    // their sums show whether the totals were filtered together with the rows.
    const double x = Enter(1001, {1, 50, Price(84), "DEM01", 1, 1, 2, 'O'});
    const double y = Enter(1001, {1, 50, Price(84), "CLI01", 1, 1, 1, 'C'});
    const double z = Enter(1002, {1, 50, Price(84), "CLI02", 2, 1, 1, 'O'});
    Fill(x, 10, "84.0000");
    Fill(y, 11, "84.0000");
    Fill(z, 12, "84.0000");
    TradePage all = Trades(TradeQuery{}, 7001);
    ASSERT_EQ(all.records, 3);

    struct Case {
        const char* what;
        TradeQuery q;
        std::vector<int32_t> want;
    };
    TradeQuery dealer, branch, clients, pro, one, open, close, cover, uncover, times, late, auction;
    dealer.dealer = 1002;
    branch.branch = 1;
    clients.account = "ALL CLIENT";
    pro.account = "DEM01";
    one.account = "CLI01";
    open.openClose = '1';
    close.openClose = '2';
    cover.cover = '1';
    uncover.cover = '2';
    // Both limits are strict, so they are set one second outside the first and last trade to keep
    // all three in.
    times.start = all.rows.front().time - 1;
    times.end = all.rows.back().time + 1;
    // Starts at the very time of the last trade, which a strict limit excludes. The end lies 60
    // later, so only the start can be what empties the result.
    late.start = all.rows.back().time;
    late.end = late.start + 60;
    auction.market = 4;
    const Case cases[] = {
        {"dealer", dealer, {12}},       {"branch of the order", branch, {10, 11}},
        {"all clients", clients, {11, 12}}, {"pro: the member's own account", pro, {10}},
        {"one account", one, {11}},      {"open", open, {10, 12}},
        {"close", close, {11}},          {"cover: the host books none", cover, {}},
        {"uncover", uncover, {10, 11, 12}}, {"inside the times", times, {10, 11, 12}},
        {"at the start time: strict", late, {}}, {"the auction market", auction, {}},
    };
    for (const Case& c : cases) {
        TradePage p = Trades(c.q, 7001);
        EXPECT_EQ(p.Quantities(), c.want) << c.what;
        int32_t sum = 0;
        for (int32_t v : c.want) sum += v;
        EXPECT_EQ(p.buyQty, sum) << c.what;
        EXPECT_EQ(p.buyCount, int32_t(c.want.size())) << c.what;
    }

    // The administrator 6001, refused both order inquiries, sees all trades here, and the inquiry
    // user 3001 is the one refused.
    struct Who {
        int32_t user;
        std::vector<int32_t> sees;
    } who[] = {{1001, {10, 11}}, {1002, {12}}, {8001, {10, 11}}, {7001, {10, 11, 12}},
               {2001, {10, 11, 12}}, {6001, {10, 11, 12}}};
    for (const Who& w : who) EXPECT_EQ(Trades(TradeQuery{}, w.user).Quantities(), w.sees) << "user " << w.user;
    Bytes refused = AskOn(3001, TradesRequest(token, TradeQuery{}), 1061);
    EXPECT_NE(MsgError(refused), 0);
    EXPECT_EQ(GetText(refused, 54, 128).back(), '.');
}

TEST_F(PrevTrades, ContractStatusCarriesTheLastTrade) {
    Ok("price " + tok + " 83.2500 hold");
    // Asked by 3001, who may not list trades, to show that the contract status is open to that
    // user type as well.
    Bytes m = AskOn(3001, StatusOfContract(token), 1141);
    ASSERT_EQ(m.size(), 62u);
    EXPECT_EQ(MsgError(m), 0);
    EXPECT_EQ(GetI32(m, 40), token);
    EXPECT_EQ(GetI32(m, 46), Price(83.25));
    EXPECT_EQ(GetI32(m, 50), 0) << "no trade yet";
    EXPECT_EQ(GetU32(m, 54), 0u);

    const double buy = Enter(1001, {1, 100, Price(84)});
    Fill(buy, 15, "84.0000");
    m = AskOn(1001, StatusOfContract(token), 1141);
    EXPECT_EQ(GetI32(m, 50), 15);
    EXPECT_NE(GetU32(m, 54), 0u);
    EXPECT_EQ(GetI32(m, 58), GetI32(AskOn(1001, TradesRequest(token, TradeQuery{}), 1061), 52))
        << "the same figures as the trades' page";

    Bytes unknown = AskOn(1001, StatusOfContract(999999), 1141);
    EXPECT_EQ(MsgError(unknown), 16012);
    EXPECT_EQ(GetText(unknown, 54, 128), "Invalid Symbol/Series.");
    // The trades inquiry gives the same code for an unknown token as the contract status just
    // above.
    EXPECT_EQ(MsgError(AskOn(1001, TradesRequest(999999, TradeQuery{}), 1061)), 16012);
}

TEST_F(PrevTrades, RefusedOvercountedAndMalformed) {
    const double buy = Enter(1001, {1, 100, Price(84)});
    Fill(buy, 10, "84.0000");
    // Refusals are kept per request code: both are scripted before either request is sent, and
    // each waits for its own.
    Ok("reject 1060 16000 text=Previous trades are not available.");
    Ok("reject 1140 16000 text=Contract status is not available.");
    Bytes refused = AskOn(1001, TradesRequest(token, TradeQuery{}), 1061);
    EXPECT_EQ(MsgError(refused), 16000);
    EXPECT_EQ(GetText(refused, 54, 128), "Previous trades are not available.");
    Bytes status = AskOn(1001, StatusOfContract(token), 1141);
    EXPECT_EQ(MsgError(status), 16000);
    EXPECT_EQ(GetText(status, 54, 128), "Contract status is not available.");

    Ok("fault overcount 1061 9");
    Bytes over = AskOn(1001, TradesRequest(token, TradeQuery{}), 1061);
    EXPECT_EQ(GetI16(over, 92), 9);
    EXPECT_EQ(over.size(), 94u + 68u) << "one record's bytes";
    EXPECT_EQ(Trades(TradeQuery{}).records, 1);

    // Three faults are expected from here: two short requests that get no answer and one of the
    // right size whose contents are senseless, which gets an error.
    const int before = std::stoi(Command("faults").substr(3));
    Bytes shortened = TradesRequest(token, TradeQuery{});
    shortened.resize(80);
    PutU16(shortened, 38, 80);
    Bytes shortStatus = StatusOfContract(token);
    shortStatus.resize(46);
    PutU16(shortStatus, 38, 46);
    EXPECT_TRUE(client->Send(shortened));
    EXPECT_TRUE(client->Send(shortStatus));
    EXPECT_TRUE(Quiet(*client));
    Bytes garbage(90, 0x7F);
    PutU16(garbage, 10, 1060);
    PutU16(garbage, 38, 90);
    EXPECT_NE(MsgError(AskOn(1001, garbage, 1061)), 0);
    EXPECT_EQ(Command("faults"), "ok " + std::to_string(before + 3));
    EXPECT_EQ(Trades(TradeQuery{}).records, 1);
}

}  // namespace
