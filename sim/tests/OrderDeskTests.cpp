// The order desk without sockets: request bytes in, replies and the
// confirmations queued for each user out, as the layouts give them.
#include <gtest/gtest.h>

#include <functional>

#include "sim/Control.h"
#include "sim/OrderDesk.h"
#include "sim/tests/OrderClient.h"

using namespace hostsim;
using namespace hostsim::test;

namespace {

// The tests drive the desk without sockets. Send and Run go in, while replies come back directly
// and the confirmations for users wait in the outbox until Take. The desk is built on config and
// master and follows later changes to them, which the closed-market and suspended-leg cases use.
// It is declared after both, so it is destroyed before them.
struct Desk : ::testing::Test {
    HostConfig config;
    MasterData master;
    std::unique_ptr<OrderDesk> desk;
    // The users and members here must match the user lines parsed in SetUp. 1001 and 1002 are
    // dealers of one member, 7001 is that member's corporate manager, and 9001 belongs to another
    // member, so it serves for the ownership checks.
    OrderSession dealer{1001, 0, "DEM01"}, other{1002, 0, "DEM01"}, manager{7001, 4, "DEM01"},
        stranger{9001, 0, "OTH01"};
    // Send and Run each advance the clock by one before they call the desk. No two events share a
    // time, and right after a call `now` is still the time that call was stamped with.
    uint32_t now = 100000;
    // One counter serves all sessions. It has to rise with each request that carries a sequence,
    // because the desk counts a fault when a number is not above the previous one.
    int32_t seq = 0;
    std::vector<std::string> notes;

    void SetUp() override {
        std::string err;
        // The two bases make numbers predictable, so tests can write them out: the first order is
        // 2000000000000001 and the first fill is 500. Order numbers travel as doubles, which hold
        // integers of this size exactly.
        ASSERT_TRUE(config.Parse("user = 1001, a, DEM01, 0, One\nuser = 1002, b, DEM01, 0, Two\n"
                                 "user = 7001, c, DEM01, 4, Corporate\nuser = 9001, d, OTH01, 0, Other\n"
                                 "order_number_base = 2000000000000001\nfill_number_base = 500\n",
                                 "", err))
            << err;
        master.Generate(now);
        desk = std::make_unique<OrderDesk>(config, master);
    }
    std::vector<Bytes> Send(const OrderSession& s, const Bytes& m) { return desk->OnRequest(s, m, ++now, notes); }
    // The entry is taken by value, and whatever sequence the caller set is replaced by the next
    // one. The check is an EXPECT because gtest's ASSERT macros only work in functions returning
    // void; a missing reply therefore yields empty bytes.
    Bytes Enter(const OrderSession& s, Entry e) {
        e.sequence = ++seq;
        auto r = Send(s, OrderEntry(e));
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? Bytes{} : r[0];
    }
    // Taking empties the outbox, so each call returns just what was queued since the last one.
    // Tests call it and drop the result to clear messages before a step whose messages they count.
    std::vector<OrderMessage> Take() { return desk->TakeOutbox(); }
    // Execute is expected to return true even for a command that fails: the failure shows in the
    // answer, which then starts with "error". Tests of refused commands look at that text.
    std::string Run(const std::string& line) {
        Command c;
        ParseCommand(line, c, 1000);
        std::string answer;
        EXPECT_TRUE(desk->Execute(c, ++now, answer)) << line;
        return answer;
    }
    // The newest confirmation of the order, as the terminal keeps it.
    Bytes Latest(double number) {
        Bytes m = desk->OrderMessageOf(2073, 316, number, now);
        return m;
    }
};

// Comparing the whole list of codes checks the number of messages and their order in one step, so
// an unexpected extra message fails the test too.
std::vector<uint16_t> Codes(const std::vector<OrderMessage>& out) {
    std::vector<uint16_t> c;
    for (const OrderMessage& m : out) c.push_back(GetU16(m.message, 10));
    return c;
}

TEST_F(Desk, EntryModifyCancelRepliesAndConfirmations) {
    // The default entry buys 100 of token 1001 at 832500000. Prices in the records are scaled by
    // ten million, so this is 83.25 in the console commands' notation.
    Bytes r = Enter(dealer, Entry{});
    EXPECT_EQ(GetU16(r, 10), 2001);
    double number = OrderNo(r);
    EXPECT_EQ(number, 2000000000000001.0);
    auto out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2073});
    EXPECT_EQ(out[0].users, std::vector<int32_t>{1001});
    const Bytes c = out[0].message;  // a copy: `out` is taken anew below
    EXPECT_EQ(OrderNo(c), number);
    EXPECT_NE(GetI32(c, 152), 0);
    // Nothing has happened to the order since its entry, so its two time fields still agree.
    EXPECT_EQ(GetI32(c, 152), GetI32(c, 160));
    EXPECT_NE(GetU64(c, 256), 0u);
    EXPECT_EQ(GetI32(c, 128), 100);
    EXPECT_EQ(FlagsOf(c, 164), 0x0008);
    EXPECT_EQ(GetU32(c, 4), now);  // stamped with the exchange time

    auto mod = Send(dealer, Amend(c, 2040, 150, 832600000, ++seq));
    ASSERT_EQ(mod.size(), 1u);
    EXPECT_EQ(GetU16(mod[0], 10), 2041);
    out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2074});
    EXPECT_EQ(GetI32(out[0].message, 132), 150);
    EXPECT_EQ(GetI32(out[0].message, 140), 832600000);
    // The modification gives the order a new reference, so from here on an echo of the first
    // confirmation would be out of date.
    EXPECT_NE(GetU64(out[0].message, 256), GetU64(c, 256));

    // The cancellation is built from the 2074 and not from `c`, since it must echo the order's
    // current times and reference. An echo of the older state is refused, as the next test shows.
    auto cxl = Send(dealer, Amend(out[0].message, 2070, 150, 832600000, ++seq));
    EXPECT_EQ(GetU16(cxl[0], 10), 2071);
    out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2075});
    // A blank at 46 with error 0 marks a cancellation the user asked for. One made by the exchange
    // has 'C' in that place.
    EXPECT_EQ(out[0].message[46], ' ');
    EXPECT_EQ(GetU16(out[0].message, 12), 0);
    EXPECT_EQ(desk->Book().Find(number)->state, OrderState::Cancelled);
}

TEST_F(Desk, AStaleEchoIsRefusedAsAChangedOrder) {
    Enter(dealer, Entry{});
    Bytes c = Take()[0].message;
    // The command fills 10 of the 100 with no opposite order needed. The cast to an integer
    // matters: to_string on the double itself would append a decimal point and zeros to the
    // number.
    Run("fill " + std::to_string(int64_t(OrderNo(c))) + " 10");
    Take();  // the 2222 moved the order's time and reference on
    struct Case { uint16_t code, reply, refusal, error; };
    // A refusal arrives twice. The direct reply keeps its usual code and carries the error at 12,
    // and a separate refusal message with the same error is queued for the user.
    for (Case k : {Case{2040, 2041, 2042, 16346}, Case{2070, 2071, 2072, 16343}}) {
        auto r = Send(dealer, Amend(c, k.code, 100, 832500000, ++seq));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(GetU16(r[0], 10), k.reply);
        EXPECT_EQ(GetU16(r[0], 12), k.error);
        auto out = Take();
        ASSERT_EQ(Codes(out), std::vector<uint16_t>{k.refusal});
        EXPECT_EQ(GetU16(out[0].message, 12), k.error);
        EXPECT_EQ(GetI16(out[0].message, 48), 0);
        EXPECT_EQ(OrderNo(out[0].message), OrderNo(c));
    }
    EXPECT_EQ(desk->Book().Find(OrderNo(c))->state, OrderState::Open);
}

TEST_F(Desk, TradesGoToEachMembersOwnSideAndMoveTheLastPrice) {
    Enter(dealer, Entry{});
    Entry sell;
    sell.side = 2;
    sell.quantity = 40;
    Enter(stranger, sell);
    auto out = Take();
    // The sell trades on arrival, yet both orders are confirmed before either trade message is
    // queued. Each side gets its own 2222, here the resting buy first.
    ASSERT_EQ(Codes(out), (std::vector<uint16_t>{2073, 2073, 2222, 2222}));
    EXPECT_EQ(out[2].users, std::vector<int32_t>{1001});
    EXPECT_EQ(out[3].users, std::vector<int32_t>{9001});
    // A trade record has its own layout: the order number is at 40 where confirmations have it at
    // 98, and the remaining quantity is at 78, here 100 - 40 = 60.
    const Bytes& t = out[2].message;
    EXPECT_EQ(t.size(), 296u);
    EXPECT_EQ(GetI32(t, 96), 500);
    EXPECT_EQ(GetI32(t, 100), 40);
    EXPECT_EQ(GetI32(t, 104), 832500000);
    EXPECT_EQ(GetI32(t, 78), 60);
    EXPECT_EQ(GetI16(t, 68), 1);
    EXPECT_EQ(t[166], '1');
    // The fill's time and reference are the order's from now on.
    const BookOrder* o = desk->Book().Find(OrderNo(t, 40));
    EXPECT_EQ(uint32_t(GetI32(t, 114)), o->lastTime);
    EXPECT_EQ(GetU64(t, 236), o->reference);
    // Several moves may have been collected, so only the newest is compared; it is the token with
    // the price just traded.
    auto moves = desk->TakePriceMoves();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), (std::pair<int32_t, int32_t>{1001, 832500000}));
}

TEST_F(Desk, StopOrderTriggersWith2212ThenTrades) {
    // A stop buy of 100 with trigger 83.5 and limit 84.0. While it waits it is not in the book, so
    // the two sell quotes below rest without trading against it, although both are under its
    // limit.
    Entry stop;
    stop.code = 2080;
    stop.book = 3;
    stop.flags = 0x0008 | 0x0020;
    stop.price = 840000000;
    stop.trigger = 835000000;
    Bytes r = Enter(dealer, stop);
    EXPECT_EQ(GetU16(r, 10), 2081);
    Run("quote 1001 sell 50 83.5");
    Run("quote 1001 sell 100 83.9");
    Run("quote 1001 buy 50 83.5");  // trades at 83.5: reaches the trigger
    auto out = Take();
    // The buy quote lifts the 50 at 83.5, which reaches the trigger. The stop is then booked and
    // takes the 100 offered at 83.9. The quotes themselves queue nothing, so only the dealer's
    // three messages appear.
    ASSERT_EQ(Codes(out), (std::vector<uint16_t>{2073, 2212, 2222}));
    EXPECT_EQ(out[1].message[166], '1');
    // The trade is at the resting 83.9, not at the stop's own limit of 84.0.
    EXPECT_EQ(GetI32(out[2].message, 104), 839000000);
}

TEST_F(Desk, MassCancellationFiltersOverTenOrders) {
    // Ten orders: dealer buys and sells in two contracts, the other dealer's,
    // a client order, and a stranger's.
    struct O { const OrderSession* s; int16_t side; int32_t token; int16_t pc; };
    // Order numbers follow the place in this list, so the stranger's order, the eighth, is
    // 2000000000000008 in the last check. Reordering the list would break that check.
    std::vector<O> orders = {{&dealer, 1, 1001, 2}, {&dealer, 2, 1001, 2}, {&dealer, 1, 1002, 2},
                             {&dealer, 2, 1002, 2}, {&dealer, 1, 1001, 1}, {&other, 1, 1001, 2},
                             {&other, 2, 1002, 2},  {&stranger, 1, 1001, 2}, {&dealer, 1, 1003, 2},
                             {&manager, 2, 1003, 2}};
    for (const O& o : orders) {
        Entry e;
        e.side = o.side;
        e.token = o.token;
        e.proClient = o.pc;
        e.price = o.side == 1 ? 800000000 : 870000000;  // nothing crosses, inside the day's bands
        Enter(*o.s, e);
    }
    Take();
    // Sends one mass cancellation and returns just the messages it caused. In the filter, token -1
    // matches any contract, side 3 both sides, pro/client 3 both kinds and user 0 no particular
    // user. The session still limits what can be cancelled.
    auto kill = [&](const OrderSession& s, int32_t token, int16_t side, int16_t pc, int32_t user) {
        Bytes m = Blank(316, 2060);
        PutText(m, 8, 2, "SY");
        m[40] = ' ';
        m[46] = ' ';
        PutI32(m, 54, token);
        PutText(m, 58, 6, "");
        PutText(m, 64, 10, "");
        PutText(m, 82, 2, "");
        PutText(m, 86, 5, "");
        PutText(m, 106, 10, "");
        PutI16(m, 116, 8);
        PutI16(m, 118, side);
        PutI32(m, 168, user);
        PutText(m, 172, 5, "DEM01");
        PutText(m, 177, 24, "");
        m[201] = 'A';
        PutText(m, 202, 12, "");
        PutI16(m, 214, pc);
        m[218] = 0x08;
        auto r = Send(s, m);
        EXPECT_EQ(GetU16(r[0], 10), 2061);
        return Take();
    };
    // The dealer's sells of one contract: one order.
    auto out = kill(dealer, 1002, 2, 3, 0);
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2075});
    // Own orders only (pro/client 2 of the filter's 1): not the client order.
    out = kill(dealer, -1, 3, 2, 1001);
    // The dealer entered six orders and one is gone. Of the five left, four are pro/client 2; the
    // fifth is the client order that the next call removes.
    EXPECT_EQ(out.size(), 4u);
    // A dealer's member-level kill switch still only cancels its own.
    out = kill(dealer, -1, 3, 3, 0);
    EXPECT_EQ(out.size(), 1u);  // the client order
    // The corporate manager cancels the member's other dealers' orders.
    out = kill(manager, -1, 3, 3, 0);
    // These are the two orders of user 1002 and the manager's own. The stranger's order belongs to
    // another member and is not touched.
    EXPECT_EQ(out.size(), 3u);
    for (const OrderMessage& m : out) EXPECT_NE(std::find(m.users.begin(), m.users.end(), 7001), m.users.end());
    // Nothing left: 2231 with order number 0, 16273 and reason 16.
    out = kill(manager, -1, 3, 3, 0);
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2231});
    EXPECT_EQ(OrderNo(out[0].message), 0.0);
    EXPECT_EQ(GetU16(out[0].message, 12), 16273);
    EXPECT_EQ(GetI16(out[0].message, 48), 16);
    // The stranger's order stays.
    EXPECT_EQ(desk->Book().Find(2000000000000008.0)->state, OrderState::Open);
}

TEST_F(Desk, InquiriesAnswerFromTheBook) {
    Enter(dealer, Entry{});
    Entry e2;
    e2.side = 2;
    // At 87.0 the sell does not cross the buy at 83.25, so both orders stay open for the
    // inquiries.
    e2.price = 870000000;
    Enter(dealer, e2);
    Bytes c = Take()[0].message;
    Run("fill 2000000000000001 30");
    Take();

    Bytes q = Blank(58, 1720);
    PutF64(q, 50, OrderNo(c));
    auto r = Send(dealer, q);
    ASSERT_EQ(r[0].size(), 316u);
    EXPECT_EQ(GetU16(r[0], 10), 1721);
    // The book's current state is returned, not the state at entry: 30 traded and 100 - 30 = 70
    // remaining.
    EXPECT_EQ(GetI32(r[0], 136), 30);
    EXPECT_EQ(GetI32(r[0], 128), 70);
    r = Send(stranger, q);
    EXPECT_EQ(GetU16(r[0], 12), 16000);  // not the stranger's order

    Bytes t = Blank(54, 1700);
    PutI32(t, 40, 500);
    r = Send(dealer, t);
    ASSERT_EQ(r[0].size(), 234u);
    EXPECT_EQ(GetU16(r[0], 10), 1701);
    EXPECT_EQ(GetI32(r[0], 72), 500);
    EXPECT_EQ(GetI32(r[0], 76), 30);

    Bytes n = Blank(106, 1730);
    PutI32(n, 42, -1);
    n[74] = '3';
    PutI16(n, 76, 8);
    PutI16(n, 102, 3);
    r = Send(dealer, n);
    EXPECT_EQ(GetU16(r[0], 10), 1731);
    EXPECT_EQ(GetI16(r[0], 72), 1);
    EXPECT_EQ(GetI16(r[0], 74), 1);

    // The auction must exist before it is asked for. The inquiry names it by its number at 40, and
    // the reply gives back the scripted settlement and competitor values.
    Run("auction 12 1001 sell settlement=2 competitor=300 solicitor=600");
    Bytes a = Blank(44, 1740);
    PutI16(a, 40, 12);
    r = Send(dealer, a);
    EXPECT_EQ(GetU16(r[0], 10), 1741);
    EXPECT_EQ(GetI16(r[0], 42), 2);
    EXPECT_EQ(GetText(r[0], 44, 10), "USDINR");
    EXPECT_EQ(GetI16(r[0], 58), 300);
}

TEST_F(Desk, ScriptedRejectionsTakeTheRequestsErrorForm) {
    // With count=1 just the next 2000 is refused. The text may contain spaces and comes back whole
    // in the reply at 54.
    Run("reject 2000 16443 count=1 text=Price out of range today.");
    Bytes r = Enter(dealer, Entry{});
    EXPECT_EQ(GetU16(r, 10), 2001);
    EXPECT_EQ(GetU16(r, 12), 16443);
    EXPECT_EQ(GetText(r, 54, 128), "Price out of range today.");
    // The refused entry's rejection, with the number the book listed it under.
    auto rejected = Take();
    ASSERT_EQ(Codes(rejected), std::vector<uint16_t>{2231});
    EXPECT_EQ(GetU16(rejected[0].message, 12), 16443);
    EXPECT_EQ(OrderNo(rejected[0].message), 2000000000000001.0);
    // The refused entry stays listed as rejected and has used up an order number.
    EXPECT_EQ(Run("book"), "ok orders=1 open=0 filled=0 cancelled=0 rejected=1 fills=0");
    r = Enter(dealer, Entry{});  // the count is used up
    EXPECT_EQ(GetU16(r, 12), 0);
    Bytes c = Take()[0].message;
    Run("reject 2070 16616");
    auto x = Send(dealer, Amend(c, 2070, 100, 832500000, ++seq));
    EXPECT_EQ(GetU16(x[0], 10), 2071);
    auto out = Take();
    // A refused cancellation is queued as 2072, whereas a refused entry came as 2231.
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2072});
    EXPECT_EQ(GetU16(out[0].message, 12), 16616);
}

TEST_F(Desk, TradeCancellationAndModificationOutcomes) {
    Enter(dealer, Entry{});
    Run("fill 2000000000000001 40");
    Take();
    Bytes req = Blank(234, 5445);
    PutI32(req, 72, 500);
    PutI32(req, 76, 40);
    // The request names fill 500 with its present quantity of 40 and asks for 30 at 86, with a new
    // account at 106. The desk replies at once, but the change waits for the trade-modify command.
    PutI32(req, 86, 30);
    req[104] = '1';
    PutText(req, 106, 10, "CLI77");
    auto r = Send(dealer, req);
    EXPECT_EQ(GetU16(r[0], 10), 5446);
    EXPECT_EQ(Run("trade-modify 500 approve"), "ok");
    auto out = Take();
    ASSERT_EQ(Codes(out), (std::vector<uint16_t>{5566, 2287}));
    const Bytes& t = out[1].message;
    // The 2287 shows both states: the quantity is 40 before and 30 after, and the account at 58 is
    // the new one while 172 keeps the old one.
    EXPECT_EQ(GetI32(t, 100), 40);
    EXPECT_EQ(GetI32(t, 168), 30);
    EXPECT_EQ(GetText(t, 58, 10), "CLI77");
    EXPECT_EQ(GetText(t, 172, 10), "DEM01");

    // The bulk form: a token at 40 and "BT" at 8.
    Bytes bulk = Blank(234, 5440);
    PutText(bulk, 8, 2, "BT");
    PutI32(bulk, 40, 1001);
    PutText(bulk, 50, 10, "USDINR");
    PutI32(bulk, 72, 500);
    PutText(bulk, 90, 5, "DEM01");
    PutText(bulk, 95, 5, "");
    PutText(bulk, 106, 44, "");
    bulk[104] = '1';
    // The count is saved before the send so that the check below proves the bulk layout was
    // accepted without a fault being noted.
    int faults = desk->faults;
    r = Send(dealer, bulk);
    EXPECT_EQ(GetU16(r[0], 10), 5441);
    EXPECT_EQ(GetU16(r[0], 12), 0);
    EXPECT_EQ(desk->faults, faults);
    EXPECT_NE(Run("last-request 5440").find(" bulk_token=1001 "), std::string::npos);
    EXPECT_EQ(Run("trade-cancel 500 reject"), "ok");
    ASSERT_EQ(Codes(Take()), std::vector<uint16_t>{2286});

    EXPECT_EQ(Run("trade-cancel 500 approve by=exchange"), "ok");
    out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2282});
    EXPECT_EQ(out[0].message[53], 'C');
    EXPECT_EQ(desk->Book().Fills()[0].state, FillState::Cancelled);
    // A cancelled fill takes no further request. rfind with position 0 matches only at the start,
    // so this tests that the answer begins with "error".
    EXPECT_EQ(Run("trade-request 500 cancel").rfind("error", 0), 0u);
}

TEST_F(Desk, SpreadOrdersConfirmAndTradeTheirLegsTogether) {
    Bytes m = Blank(480, 2100);
    PutI32(m, 54, 1001);
    PutText(m, 58, 6, "FUTCUR");
    PutText(m, 64, 10, "USDINR");
    PutI16(m, 116, 1);
    // Leg 1 uses the offsets of a single order and sells 10 of 1001; leg 2 starts at 320 and buys
    // 10 of 1002. The price difference at 316 is 500000, or 0.05.
    PutI16(m, 118, 2);
    PutI32(m, 128, 10);
    PutI32(m, 132, 10);
    PutI32(m, 220, ++seq);
    PutI32(m, 316, 500000);
    PutI32(m, 320, 1002);
    PutText(m, 324, 6, "FUTCUR");
    PutText(m, 330, 10, "USDINR");
    PutI16(m, 360, 1);
    PutI32(m, 374, 10);
    auto r = Send(dealer, m);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(GetU16(r[0], 10), 2101);
    double n = OrderNo(r[0]);
    auto out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2124});
    EXPECT_EQ(Run("fill " + std::to_string(int64_t(n)) + " 10"), "ok");
    out = Take();
    // One fill command of 10 produces a trade for each leg, and the order counts as filled after
    // it. The legs cannot be filled apart this way.
    ASSERT_EQ(Codes(out), (std::vector<uint16_t>{2222, 2222}));
    EXPECT_EQ(GetI32(out[0].message, 132), 1001);
    EXPECT_EQ(GetI32(out[1].message, 132), 1002);
    EXPECT_EQ(GetI16(out[1].message, 68), 1);
    EXPECT_EQ(desk->Book().Find(n)->state, OrderState::Filled);

    // The modification inquiry (1710) delivers a two-leg order for
    // modification (1723), the cancellation inquiry (1720) any order with
    // legs for cancellation (1725); a spread order's 1710 keeps 1711.
    PutU16(m, 10, 2102);
    PutI32(m, 220, ++seq);
    r = Send(dealer, m);
    EXPECT_EQ(GetU16(r[0], 10), 2103);
    double two = OrderNo(r[0]);
    ASSERT_EQ(Codes(Take()), std::vector<uint16_t>{2125});
    // `n` is already filled and `two` is still open; the inquiries are expected to answer with
    // error 0 for both.
    struct Case { double order; uint16_t inquiry, reply; const char* what; } cases[] = {
        {two, 1710, 1723, "a two-leg order for modification"},
        {two, 1720, 1725, "a two-leg order for cancellation"},
        {n, 1710, 1711, "a spread order's modification inquiry"},
        {n, 1720, 1725, "a spread order for cancellation"},
    };
    Bytes delivered;
    for (const Case& k : cases) {
        Bytes q = Blank(58, k.inquiry);
        PutF64(q, 50, k.order);
        r = Send(dealer, q);
        ASSERT_EQ(r.size(), 1u) << k.what;
        EXPECT_EQ(GetU16(r[0], 10), k.reply) << k.what;
        EXPECT_EQ(GetU16(r[0], 12), 0) << k.what;
        // This must be an ASSERT, because the reads below go past the end of a shorter reply.
        ASSERT_EQ(r[0].size(), 480u) << k.what;
        EXPECT_EQ(OrderNo(r[0]), k.order) << k.what;
        EXPECT_EQ(GetI32(r[0], 54), 1001) << k.what << ": leg 1";
        EXPECT_EQ(GetI32(r[0], 320), 1002) << k.what << ": leg 2";
        EXPECT_EQ(GetI32(r[0], 316), 500000) << k.what << ": the price difference";
        if (k.reply == 1723) delivered = r[0];
    }
    Bytes stranger1720 = Blank(58, 1720);
    PutF64(stranger1720, 50, two);
    EXPECT_EQ(GetU16(Send(stranger, stranger1720)[0], 12), 16000) << "not the stranger's order";
    // Its cancellation echoes the order: 2107, then 2131.
    Bytes cxl = delivered;
    PutU16(cxl, 10, 2106);
    PutI32(cxl, 220, ++seq);
    r = Send(dealer, cxl);
    EXPECT_EQ(GetU16(r[0], 10), 2107);
    EXPECT_EQ(Codes(Take()), std::vector<uint16_t>{2131});
}

// The refusals of multi-leg entries (2154-2156, no reply) and of a mass
// cancellation while the market is closed (its reply's error and text).
TEST_F(Desk, MultiLegAndMassCancellationRefusals) {
    auto spread = [&](uint16_t code, int32_t secondLeg) {
        Bytes m = Blank(480, code);
        PutI32(m, 54, 1001);
        PutI16(m, 116, 1);
        PutI16(m, 118, 2);
        PutI32(m, 128, 10);
        PutI32(m, 132, 10);
        PutI32(m, 220, ++seq);
        PutI32(m, 320, secondLeg);
        PutI16(m, 360, 1);
        return m;
    };
    struct Case {
        const char* what;
        // The desk sees these changes at once, so each condition is undone after its case. If an
        // ASSERT ends the test early the undo is skipped, which does no harm as each test gets a
        // new fixture.
        std::function<void(bool)> condition;  // true: set it; false: undo it
        uint16_t code, rejection, error;
        int32_t secondLeg;
    };
    const std::vector<Case> cases = {
        {"an unknown leg", [](bool) {}, 2100, 2154, 16012, 99999},
        {"the market closed", [&](bool on) { config.marketStatus[0] = on ? 3 : 2; }, 2102, 2155, 16608, 1002},
        {"the market in pre-open", [&](bool on) { config.marketStatus[0] = on ? 1 : 2; }, 2100, 2154, 16608, 1002},
        {"a suspended leg", [&](bool on) { master.FindContract(1002)->suspended = on; }, 2102, 2155, 16609, 1002},
    };
    for (const Case& k : cases) {
        k.condition(true);
        // A refused multi-leg entry gets no direct reply; the rejection in the outbox is the only
        // answer.
        EXPECT_TRUE(Send(dealer, spread(k.code, k.secondLeg)).empty()) << k.what;
        auto out = Take();
        ASSERT_EQ(Codes(out), std::vector<uint16_t>{k.rejection}) << k.what;
        EXPECT_EQ(GetU16(out[0].message, 12), k.error) << k.what;
        k.condition(false);
    }
    // Unlike a refused single entry, a refused multi-leg entry is not listed in the book, not even
    // as rejected.
    EXPECT_EQ(Run("book"), "ok orders=0 open=0 filled=0 cancelled=0 rejected=0 fills=0");

    // An open order is needed here, entered while the market is still open. Without it the final
    // count could not show that the refused mass cancellation left the book alone.
    Enter(dealer, Entry{});
    Take();
    config.marketStatus[0] = 3;
    Bytes kill = Blank(316, 2060);
    PutI32(kill, 54, -1);
    PutI16(kill, 116, 8);
    PutI16(kill, 118, 3);
    PutI16(kill, 214, 3);
    kill[201] = 'A';
    auto r = Send(dealer, kill);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(GetU16(r[0], 10), 2061);
    EXPECT_EQ(GetU16(r[0], 12), 16000);
    EXPECT_EQ(GetText(r[0], 54, 128), "Market is not open for trading.");
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Run("book"), "ok orders=1 open=1 filled=0 cancelled=0 rejected=0 fills=0");
}

TEST_F(Desk, AuctionIocExchangeAndSystemCancellations) {
    // Auction entry: 2005, then 2073 in book 7 with the auction number at 148.
    Entry au;
    au.code = 2004;
    au.book = 7;
    // The request is built by hand because Entry has no field for the auction number at 148, so
    // the sequence has to be set here as well.
    Bytes req = OrderEntry(au);
    PutI32(req, 148, 12);
    PutI32(req, 220, ++seq);
    auto r = Send(dealer, req);
    EXPECT_EQ(GetU16(r[0], 10), 2005);
    auto out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2073});
    EXPECT_EQ(GetI16(out[0].message, 116), 7);
    EXPECT_EQ(GetI32(out[0].message, 148), 12);
    // The terminal's auction builder leaves the activity reference 0.
    Bytes auCancel = Amend(out[0].message, 2070, 100, au.price, ++seq);
    // A reference of 0 is accepted for this auction order, while an outdated one is refused for an
    // ordinary order. The confirmation is 2077 instead of 2075.
    PutU64(auCancel, 256, 0);
    r = Send(dealer, auCancel);
    EXPECT_EQ(GetU16(r[0], 10), 2071);
    EXPECT_EQ(Codes(Take()), std::vector<uint16_t>{2077});

    // IOC: what does not trade at once is cancelled, flag 0x0002 kept.
    Run("quote 1001 sell 30 83.25");
    Entry ioc;
    ioc.flags = 0x0002;
    Enter(dealer, ioc);
    out = Take();
    // The IOC buys 100 against the 30 offered, so it is confirmed, trades 30 and has the other 70
    // cancelled with error 16388.
    ASSERT_EQ(Codes(out), (std::vector<uint16_t>{2073, 2222, 2075}));
    EXPECT_EQ(FlagsOf(out[2].message, 164), 0x0002);
    EXPECT_EQ(GetI32(out[2].message, 128), 70);
    EXPECT_EQ(GetU16(out[2].message, 12), 16388);

    // By the exchange, and by the system.
    Bytes a = Enter(dealer, Entry{});
    Bytes b = Enter(dealer, Entry{});
    Take();
    EXPECT_EQ(Run("cancel " + std::to_string(int64_t(OrderNo(a))) + " error=16000 exchange"), "ok");
    out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{2075});
    EXPECT_EQ(out[0].message[46], 'C');
    EXPECT_EQ(GetU16(out[0].message, 12), 16000);
    EXPECT_EQ(Run("syscancel " + std::to_string(int64_t(OrderNo(b))) + " 16795"), "ok");
    out = Take();
    // The system's cancellation is announced as 9002, the exchange's as 2075.
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{9002});
    EXPECT_EQ(GetU16(out[0].message, 12), 16795);
    EXPECT_EQ(Run("cancel " + std::to_string(int64_t(OrderNo(b)))).rfind("error", 0), 0u);

    // The outage takes the rest out of the book and tells every user.
    Enter(dealer, Entry{});
    Take();
    // Only the order just entered is counted, since the earlier ones have all been cancelled.
    EXPECT_EQ(Run("outage"), "ok 1 orders left the book");
    out = Take();
    ASSERT_EQ(Codes(out), std::vector<uint16_t>{5294});
    EXPECT_EQ(GetI16(out[0].message, 42), 1);
    // One message addressed to the four configured users replaces separate messages, and the lost
    // order gets no cancellation of its own.
    EXPECT_EQ(out[0].users.size(), 4u);
}

TEST_F(Desk, GarbageRequestsAreAnsweredAndCounted) {
    struct Case { const char* what; Bytes bytes; };
    Bytes longer = OrderEntry(Entry{});
    longer.push_back(0);
    Bytes lying = OrderEntry(Entry{});
    PutU16(lying, 38, 300);
    Bytes nul = OrderEntry(Entry{});
    // This puts a zero byte in the middle of the symbol text, over the D of USDINR, without
    // changing any length.
    nul[66] = 0;
    // Blank writes the true size into the length field, so its cases fail on size alone. The lying
    // entry is the opposite: it has the right 316 bytes but claims 300.
    std::vector<Case> cases = {{"header only", Blank(40, 2000)},
                               {"cut below its layout", Blank(200, 2040)},
                               {"a byte too many", longer},
                               {"length field below its bytes", lying},
                               {"a spread cut short", Blank(316, 2100)},
                               {"an inquiry cut short", Blank(50, 1720)}};
    for (const Case& c : cases) {
        int before = desk->faults;
        auto r = Send(dealer, c.bytes);
        ASSERT_EQ(r.size(), 1u) << c.what;
        // Even a broken request is answered with its own code plus one, so the sender can match
        // the reply.
        EXPECT_EQ(GetU16(r[0], 10), GetU16(c.bytes, 10) + 1) << c.what;
        EXPECT_EQ(GetU16(r[0], 12), 16000) << c.what;
        EXPECT_GT(desk->faults, before) << c.what;
    }
    EXPECT_TRUE(Take().empty());
    int before = desk->faults;
    Send(dealer, nul);  // noted, still booked
    // Exactly one fault is expected, for the zero byte. This entry also has sequence 1, like two
    // of the refused ones above, so refused requests must not have moved the sequence on.
    EXPECT_EQ(desk->faults, before + 1);
    Entry e;
    e.sequence = 1;  // not above the previous one
    Send(dealer, OrderEntry(e));
    EXPECT_EQ(desk->faults, before + 2);
    // This describes the latest 2000, which is the repeated entry, so the symbol is whole again.
    std::string lr = Run("last-request 2000");
    EXPECT_NE(lr.find(" code=2000 "), std::string::npos);
    EXPECT_NE(lr.find(" local_sequence=1 "), std::string::npos);
    EXPECT_NE(lr.find(" symbol=USDINR "), std::string::npos);
}

}  // namespace
