// The line writers against golden files: one table of records per writer,
// every line compared byte for byte with golden/<writer>.txt.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "BackupFixture.h"

using namespace backup;

namespace bktest {
namespace {

// One row of a golden table: a change to the base record, the session or both. R is the record
// type, so orders, trades and spreads share the same table runner.
template <class R>
struct LineCase {
    const char* name;
    // Receives fresh copies of the record and the session, so a case states just its difference
    // from the base.
    std::function<void(R&, BackupSessionValues&)> change;
    // Handed to the writer as it stands, with no lookup in the database, so a case that changes
    // the instrument has to give a fitting name itself.
    const char* contract = "USDINR 26DEC2026";
};

// Read in binary so that line ends count in the comparison. A file that cannot be opened gives an
// empty text, which then fails against the written lines.
std::string Golden(const std::string& file) {
    std::ifstream f(std::string(BACKUP_GOLDEN_DIR) + "/" + file, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Compares line by line, naming each case; VRAN_WRITE_GOLDEN=1 writes the file anew.
void ExpectGolden(const std::string& file, const std::vector<std::string>& names, const std::string& lines) {
    // The variable's presence is what counts, not its value. Such a run compares nothing, so the
    // new files need a second run without it to be checked.
    if (std::getenv("VRAN_WRITE_GOLDEN") != nullptr) {
        std::ofstream(std::string(BACKUP_GOLDEN_DIR) + "/" + file, std::ios::binary) << lines;
        return;
    }
    const std::string golden = Golden(file);
    std::istringstream want(golden), got(lines);
    std::string w, g;
    // Pairs the n-th name with the n-th line on both sides, which holds as long as each case
    // writes exactly one line.
    for (const std::string& name : names) {
        std::getline(want, w);
        std::getline(got, g);
        EXPECT_EQ(g, w) << name;
    }
    // Catches what the loop cannot see, such as a line after the last named case or a different
    // end of the final line.
    EXPECT_EQ(lines, golden);
}

// Calls the line writers directly, without a run, so a golden file shows the formatting alone and
// not the selection of records.
class LinesTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        // Differs from branch 7 of the records and the options, so the golden lines show whether
        // the branch came from the logon reply.
        link.session.reply_branch_id = 9;
    }
    // Writes one line per case into the engine's buffer and adds the names in the same order,
    // which ExpectGolden relies on to pair them.
    template <class R, class Write>
    void RunTable(const std::vector<LineCase<R>>& cases, const R& base, Write write, std::vector<std::string>& names,
                  CFOOnlineBackup& engine) {
        const BackupSessionValues session = link.session;
        for (const LineCase<R>& c : cases) {
            R r = base;
            // Undoes the previous case's session change; without it a logged-off case would also
            // affect the cases after it.
            link.session = session;
            c.change(r, link.session);
            // Has to come after the change and before the write, since this call is how the engine
            // takes over the link's session values.
            engine.LoadSessionValues();
            write(engine, r, c.contract);
            names.push_back(c.name);
        }
        link.session = session;
    }
};

using OrderCase = LineCase<ldb_order_info>;

// Each case moves the order writer off its plain path in one respect, with the first line as the
// reference. The order of the cases is the order of lines in orders.txt, so a new case shifts the
// golden lines after it.
std::vector<OrderCase> OrderCases() {
    return {
        {"futures buy limit order, no logon reply yet", [](auto&, auto&) {}},
        {"market order with 4 decimals",
         [](auto& r, auto&) {
             // The market order is marked by price_kind together with a price of 0, so the line
             // shows how a zero is written with the symbol's decimals.
             r.price_kind = '1';
             r.signed_price = 0;
         }},
        {"trigger price: stop loss", [](auto& r, auto&) { r.signed_trigger_price = -830000000; }},
        {"trigger price with MT flag: market if touched",
         [](auto& r, auto&) {
             // The trigger is 83.0 with the sign of a buy. The same trigger without the flag is
             // the stop loss of the case before, so the two lines differ by the flag alone.
             r.signed_trigger_price = -830000000;
             r.confirmation_flag = 1;
         }},
        {"book type without a text", [](auto& r, auto&) { r.book_type = 5; }},
        {"good till a date, fill condition 1, term and remarks",
         [](auto& r, auto&) {
             r.good_till_date = ExchTime("20DEC2026", "14:30:00");
             r.all_or_none = '1';
             r.validity = '2';
             Put(r.remarks, "HEDGE");
             r.version_time = ExchTime("17DEC2026", "10:05:00");
         }},
        {"good till in days still a date-time", [](auto& r, auto&) { r.good_till_date = 5; }},
        {"six-digit user id of the logon reply, covered",
         [](auto& r, auto& s) {
             // The reply's user id counts once the reply is marked as received. 123456 occurs
             // nowhere else in the record or the session, and its six digits test the column's
             // width.
             s.logon_reply_received = true;
             s.reply_user_id = 123456;
             r.confirmation_value_290 = 1;
         }},
        {"logged off: the record's branch, empty broker and participant of a blank",
         [](auto& r, auto& s) {
             s.logged_off = true;
             // An empty broker and a participant of one blank are two different inputs, and the
             // golden line fixes how each is written.
             Put(r.broker_id, "");
             Put(r.participant_code, " ");
         }},
        {"negotiated book: counter-party, sell close",
         [](auto& r, auto&) {
             // The sell side takes the positive price, 835000000 for 83.5, where the base buy
             // order has it negative.
             r.book_type = 4;
             Put(r.counter_broker_id, "CP123");
             r.buy_sell = 2;
             r.open_close = 'C';
             r.signed_price = 835000000;
         }},
        {"option of an unknown symbol: 7 decimals",
         [](auto& r, auto&) {
             Put(r.instrument_name, "OPTCUR");
             // A symbol without an entry in the link's decimals falls back to seven, so the full
             // stored precision appears.
             Put(r.symbol, "GBPUSD");
             r.strike_price = 752500000;
             Put(r.option_type, "CE");
         },
         "GBPUSD 26DEC2026 75.25 CE"},
        {"damaged record: texts without their NUL",
         [](auto& r, auto&) {
             // Fills the whole array, leaving no terminator. The writer has to stop at the field's
             // size, or it would run on into the next fields.
             std::memset(r.symbol, 'S', sizeof r.symbol);
             std::memset(r.account_number, 'A', sizeof r.account_number);
         }},
    };
}

TEST_F(LinesTest, OrderLines) {
    CFOOnlineBackup engine(&link);
    // No RunBackup passes the options on in these tests, so they are set by hand before the first
    // line is written.
    engine.SetOptions(&options);
    std::vector<std::string> names;
    RunTable(OrderCases(), Order(1001), [](CFOOnlineBackup& e, ldb_order_info& r, const char* name) {
        e.WriteOrderLine(&r, name, "SHORT", 1);
    }, names, engine);
    ExpectGolden("orders.txt", names, engine.OrderLines());
}

TEST_F(LinesTest, AuctionOrderLines) {
    CFOOnlineBackup engine(&link);
    engine.SetOptions(&options);
    std::vector<std::string> names;
    std::vector<OrderCase> cases = {
        {"auction book: no expiry, AU", [](auto& r, auto&) { r.book_type = 7; }},
        {"logged on without a logon reply: the session's user id",
         [](auto& r, auto& s) {
             r.book_type = 7;
             // Unlike the record's and the options' 4711, so the line shows that the user id came
             // from the session.
             s.session_user_id = 4800;
         }},
        {"logged off without a logon reply: the options' member id",
         [](auto& r, auto& s) {
             r.book_type = 7;
             s.logged_off = true;
         }},
        {"trigger price: book type 3", [](auto& r, auto&) { r.signed_trigger_price = -830000000; }},
    };
    RunTable(cases, Order(3001), [](CFOOnlineBackup& e, ldb_order_info& r, const char* name) {
        // The cases are written against the order record and copied into the auction record here,
        // which lets both tables share one case type.
        ldb_auction_order_info a{};
        std::memcpy(&a, &r, sizeof a);
        e.WriteAuctionOrderLine(&a, name, "SHORT", 1);
    }, names, engine);
    // Auction orders gather in the same buffer as normal orders.
    ExpectGolden("auction-orders.txt", names, engine.OrderLines());
}

// Trades take several columns from other places than orders do: a trigger price does not change
// the book type, and the user and branch stay the record's even after a logon reply.
std::vector<OrderCase> TradeCases() {
    return {
        {"trade number 12345 of a futures buy", [](auto&, auto&) {}},
        {"stop-loss trade", [](auto& r, auto&) { r.book_type = 3; }},
        {"stop-loss trade with MT flag",
         [](auto& r, auto&) {
             r.book_type = 3;
             r.confirmation_flag = 1;
         }},
        {"trigger price keeps the trade's book type", [](auto& r, auto&) { r.signed_trigger_price = -830000000; }},
        {"participant of a blank, covered, times at 124 and 284",
         [](auto& r, auto&) {
             Put(r.participant_code, " ");
             r.cover_uncover = 'V';
             // One and two seconds after the fill at 11:00:00, so three time columns cannot be
             // mistaken for each other.
             r.activity_time = ExchTime("17DEC2026", "11:00:01");
             r.version_time = ExchTime("17DEC2026", "11:00:02");
         }},
        {"trade time 0, negative price, sell close",
         [](auto& r, auto&) {
             // A fill time of 0 and a price of -1.25 (-12500000) are the edge values of their
             // columns.
             r.fill_time = 0;
             r.fill_price = -12500000;
             r.buy_sell = 2;
             r.open_close = 'C';
         }},
        {"admin: the broker id", [](auto&, auto& s) { s.user_type = kUserTypeAdmin; }},
        {"admin with an empty broker id",
         [](auto& r, auto& s) {
             s.user_type = kUserTypeAdmin;
             Put(r.broker_id, "");
         }},
        {"negotiated trade: the counter-party",
         [](auto& r, auto&) {
             r.book_type = 4;
             Put(r.counter_broker_id, "CP123");
         }},
        {"logon reply received: still the record's user and branch",
         [](auto& r, auto& s) {
             s.logon_reply_received = true;
             s.reply_user_id = 123456;
             // Record 654321, reply 123456 and session 4711 all differ, so the line tells which
             // one was written.
             r.user_id = 654321;
         }},
    };
}

TEST_F(LinesTest, TradeLines) {
    CFOOnlineBackup engine(&link);
    engine.SetOptions(&options);
    std::vector<std::string> names;
    RunTable(TradeCases(), Trade(2001, 12345), [](CFOOnlineBackup& e, ldb_order_info& r, const char* name) {
        e.WriteTradeLine(&r, name, 1);
    }, names, engine);
    ExpectGolden("trades.txt", names, engine.TradeLines());
}

TEST_F(LinesTest, AuctionTradeLines) {
    CFOOnlineBackup engine(&link);
    engine.SetOptions(&options);
    std::vector<std::string> names;
    std::vector<OrderCase> cases = {
        {"auction trade: no expiry, AU", [](auto& r, auto&) { r.book_type = 7; }},
        {"auction trade of book type 1", [](auto&, auto&) {}},
    };
    RunTable(cases, Trade(3001, 777), [](CFOOnlineBackup& e, ldb_order_info& r, const char* name) {
        // As for auction orders, the shared case type is copied into the auction record before
        // writing.
        ldb_auction_order_info a{};
        std::memcpy(&a, &r, sizeof a);
        e.WriteAuctionTradeLine(&a, name, 1);
    }, names, engine);
    ExpectGolden("auction-trades.txt", names, engine.TradeLines());
}

TEST_F(LinesTest, SpreadLines) {
    CFOOnlineBackup engine(&link);
    engine.SetOptions(&options);
    std::vector<std::string> names;
    using SpreadCase = LineCase<ldb_spd_order_info>;
    std::vector<SpreadCase> cases = {
        {"two-leg futures spread", [](auto&, auto&) {}},
        {"leg 1 trigger: book type 3 without text", [](auto& r, auto&) { r.leg1.trigger_price = 830000000; }},
        {"unknown symbol: 7 decimals", [](auto& r, auto&) { Put(r.leg1_symbol, "GBPUSD"); }},
        {"confirmation time, remarks, participant, characters",
         [](auto& r, auto&) {
             r.confirmation_time = ExchTime("17DEC2026", "10:31:00");
             Put(r.remarks, "ROLL");
             Put(r.participant, "PART1");
             r.flag_char = '1';
             // A blank here is a character of its own, different from the zero byte that the base
             // spread holds.
             r.leg1.price_kind = ' ';
             r.duration = 'D';
             r.leg2.price_kind = ' ';
             r.order_type = 1;
             Put(r.broker_id, "BRK01");
         }},
        {"logged off: the options' member id and branch id", [](auto&, auto& s) { s.logged_off = true; }},
        {"logon reply received: its user id",
         [](auto&, auto& s) {
             s.logon_reply_received = true;
             s.reply_user_id = 123456;
         }},
        {"three legs",
         [](auto& r, auto&) {
             // Spread already fills leg 3 apart from its quantity, so raising the leg count and
             // setting 10 completes it.
             r.order_kind = 3;
             r.leg3.order_quantity = 10;
         }},
        {"one leg: the difference, negated for a buy second leg",
         [](auto& r, auto&) {
             // With one leg the price difference is written instead: 5000000 is 0.5, and the buy
             // second leg makes it -0.5.
             r.order_kind = 1;
             r.price_difference = 5000000;
             r.leg2.buy_sell = 1;
         }},
    };
    // Names for three legs are passed in each case; order_kind in the record decides how many are
    // used.
    const std::string legNames[3] = {"USDINR 26DEC2026", "EURINR 26DEC2026", "USDINR 26DEC2026 75.25 CE"};
    const std::string shortTexts[3] = {"SHORT", "SHORT", "SHORT"};
    RunTable(cases, Spread(4001), [&](CFOOnlineBackup& e, ldb_spd_order_info& r, const char*) {
        e.WriteSpreadLine(r, legNames, shortTexts);
    }, names, engine);
    ExpectGolden("spreads.txt", names, engine.SpreadLines());
}

}  // namespace
}  // namespace bktest
