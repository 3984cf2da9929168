// The trade cancellation and modification outcomes (2282, 2286, 2287, 2288)
// of both books: their lines, and on a test user database the records each
// leaves beside the trade and the traded-quantity totals.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "TradeBytes.h"
#include "UserDbTest.h"
#include "localdb/MessageTransaction.h"

using namespace ottest;

namespace {

// Holds only some of the reasons used below: 1371 and 16251 are not in it, yet their texts are
// expected, so those do not come from this map.
const CTextMap kErrors = {{16617, "Trade cannot be cancelled"}, {16690, "Modification not allowed now"},
                          {17001, "Some host reason"}};

// Brackets keep the line borders visible, so one comparison covers all four lines and an empty one
// shows as [].
std::string Lines(const MSG_AREA_RECORD& r) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += std::string("[") + r.lines[i] + "]";
    return out;
}

class TradeOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override { helper.SetLink(&link); }
    MSG_AREA_RECORD Run(Outcome o) {
        MSG_AREA_RECORD r{};
        std::strcpy(r.lines[0], "HEAD  ");
        r.line_count = 2;
        HostMessage m = o.Message();
        // Byte 166 is the book: '7' goes to the auction methods and any other value, such as the
        // '9' of the option case, to the ordinary ones.
        const bool auction = o.bytes[166] == '7';
        switch (msgarea::HeaderCode(m)) {
            case 2282: auction ? helper.OnAuctionTradeMsg2282(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2282(m, &r, r.lines[0], kErrors); break;
            case 2286: auction ? helper.OnAuctionTradeMsg2286(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2286(m, &r, r.lines[0], kErrors); break;
            case 2287: auction ? helper.OnAuctionTradeMsg2287(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2287(m, &r, r.lines[0], kErrors); break;
            case 2288: auction ? helper.OnAuctionTradeMsg2288(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2288(m, &r, r.lines[0], kErrors); break;
            default: ADD_FAILURE() << "no operation"; break;
        }
        return r;
    }
    // Must outlive the helper that holds its address, hence declared first.
    UserDbLink link;
    COTHostHelperFOImpl helper;
};

// Shared by the ordinary cases without a strike. The "N" is the book's letter: book '9' shows
// none, and the auction lines show "A".
const std::string kLine1 = "FUTCUR USDINR 27DEC2026  N 100 at 72.5000 Trade 501 Usr1234   Br 7  \t";

TEST_F(TradeOutcomeTest, GoldenLines) {
    struct Case {
        const char* what;
        Outcome outcome;
        std::string lines;
        int16_t count;
    };
    Outcome cancelledByExchange(2282);
    // 'C' at byte 53 is what turns the text into "by Exchange"; the same message without it reads
    // just "Trade Cancelled".
    cancelledByExchange.bytes[53] = 'C';
    Outcome cancelledSell(2282);
    // Offset 68 holds the side: 2 is shown as SELL and 3 as BUY/SELL, while the default of the
    // other cases is shown as BUY.
    cancelledSell.Be16(68, 2);
    // The four changes are quantity, account, PAN and participant. They leave the position flag
    // alone, which is why the next outcome adds it separately at byte 164.
    Outcome fourByExchange = Outcome(2287).FourChanges();
    fourByExchange.bytes[53] = 'C';
    Outcome fiveByExchange = Outcome(2287).FourChanges();
    fiveByExchange.bytes[53] = 'C';
    fiveByExchange.bytes[164] = 'C';
    Outcome difference = Outcome(2287, 16251);
    // Offset 168 is the new quantity. At 150 against the traded 100 it is listed as a change and
    // repeated in the text of reason 16251; the 2288 case with the same reason leaves it at 100.
    difference.Be32(168, 150);
    Outcome differenceOnLine3 = Outcome(2287, 16251).FourChanges();
    differenceOnLine3.bytes[53] = 'C';
    // Reason 16690 takes over the whole second line of a 2288, side and rejection text included,
    // so the sell and the buy case expect the same lines.
    Outcome rejectedSell(2288, 16690);
    rejectedSell.Be16(68, 2);
    Outcome bothSides(2282);
    bothSides.Be16(68, 3);
    Outcome option(2286);
    // The strike uses the same seven implied decimals as the price: 730000000 is shown as 73.0000.
    option.Be32(156, 730000000);
    option.Text(160, "CE");
    option.bytes[166] = '9';
    // The spacing is part of the format: a cancellation has a tab before "Trade" and a
    // modification has not. The 2288 cases write their heading out because it has one space after
    // the colon where 2287 has two.
    const std::string cxl = "HEAD  \tTrade CXL :  ";
    const std::string mod = "HEAD  Trade MOD :  ";
    Case cases[] = {
        {"2282 by the exchange", cancelledByExchange,
         "[" + cxl + kLine1 + "][\t\tBUY  Trade Cancelled by Exchange\t][][]", 2},
        {"2282 sell", cancelledSell, "[" + cxl + kLine1 + "][\t\tSELL  Trade Cancelled\t][][]", 2},
        {"2282 side 3", bothSides, "[" + cxl + kLine1 + "][\t\tBUY/SELL  Trade Cancelled\t][][]", 2},
        {"2282 with a reason", Outcome(2282, 17001),
         "[" + cxl + kLine1 + "][\t\tBUY  Trade Cancelled\t][\t\tSome host reason][]", 3},
        {"2286", Outcome(2286),
         "[" + cxl + kLine1 + "][\t\tBUY  Trade CXL request rejected.  by the Exchange.\t][][]", 2},
        {"2286 16617", Outcome(2286, 16617),
         "[" + cxl + kLine1 +
             "][\t\tBUY  Trade CXL request rejected.  Trade cannot be cancelled\t][\t\tTrade cannot be cancelled][]",
         3},
        {"2286 option, book 9", option,
         "[" + cxl + "FUTCUR USDINR 27DEC2026  73.0000 CE  100 at 72.5000 Trade 501 Usr1234   Br 7  \t]"
                     "[\t\tBUY  Trade CXL request rejected.  by the Exchange.\t][][]",
         2},
        {"2287 nothing changed", Outcome(2287), "[" + mod + kLine1 + "][\t\tBUY  Modified  \t][][]", 2},
        {"2287 four changes by the exchange", fourByExchange,
         "[" + mod + kLine1 +
             "][\t\tBUY  Modified  Trade Qty to 150  Acc No to NEWACC  PAN to NEWPAN123X  Participant to NEWPART  ]"
             "[\t\tTrade Modified by Exchange\t][]",
         3},
        {"2287 all five by the exchange", fiveByExchange,
         "[" + mod + kLine1 +
             "][\t\tBUY  Modified  Trade Qty to 150  Acc No to NEWACC  PAN to NEWPAN123X  Participant to NEWPART  "
             "Pos Flag to C  Trade Modified by Exchange\t][][]",
         2},
        {"2287 16251", difference,
         "[" + mod + kLine1 +
             "][\t\tBUY  Modified  Trade Qty to 150  \t][\t\tTrade Modification with difference in quantities is "
             "received\t][\t\tTrade modification was requested for change to new volume 150  \t]",
         4},
        // The reason starts on line 4 and stops there.
        {"2287 16251 after four changes by the exchange", differenceOnLine3,
         "[" + mod + kLine1 +
             "][\t\tBUY  Modified  Trade Qty to 150  Acc No to NEWACC  PAN to NEWPAN123X  Participant to NEWPART  ]"
             "[\t\tTrade Modified by Exchange\t][\t\tTrade Modification with difference in quantities is received\t]",
         4},
        {"2288", Outcome(2288),
         "[HEAD  Trade MOD : " + kLine1 +
             "][\t\tBUY  Request for trade modification rejected  by the Exchange.\t][][]",
         2},
        {"2288 16690 sell", rejectedSell,
         "[HEAD  Trade MOD : " + kLine1 + "][\t\tModification not allowed now][][]", 2},
        {"2288 16690 buy", Outcome(2288, 16690),
         "[HEAD  Trade MOD : " + kLine1 + "][\t\tModification not allowed now][][]", 2},
        {"2288 1371", Outcome(2288, 1371),
         "[HEAD  Trade MOD : " + kLine1 +
             "][\t\tBUY  Request for trade modification rejected  \t][\t\tWrong input has been received for Trade "
             "Modification][]",
         3},
        {"2288 16251", Outcome(2288, 16251),
         "[HEAD  Trade MOD : " + kLine1 +
             "][\t\tBUY  Request for trade modification rejected  \t][\t\tTrade Modification with difference in "
             "quantities is received\t][\t\tTrade modification was requested for change to new volume 100  \t]",
         4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MSG_AREA_RECORD r = Run(c.outcome);
        EXPECT_EQ(Lines(r), c.lines);
        EXPECT_EQ(r.line_count, c.count);
        // The limit is checked on all four lines, not just on those the count includes.
        for (const auto& line : r.lines) EXPECT_LE(std::strlen(line), kMsgLineChars);
    }
}

// A host text longer than the line is cut at the line's end.
TEST_F(TradeOutcomeTest, LongHostTextsStayWithinTheirLines) {
    const std::string longText(200, 'x');
    const CTextMap errors = {{16690, longText.c_str()}, {17001, longText.c_str()}};
    for (int16_t code : {2282, 2286, 2287, 2288}) {
        for (int16_t error : {16690, 17001}) {
            SCOPED_TRACE(testing::Message() << code << " " << error);
            Outcome o(code, error);
            MSG_AREA_RECORD r{};
            std::strcpy(r.lines[0], "HEAD  ");
            HostMessage m = o.Message();
            switch (code) {
                case 2282: helper.OnTradeMsg2282(m, &r, r.lines[0], errors); break;
                case 2286: helper.OnTradeMsg2286(m, &r, r.lines[0], errors); break;
                case 2287: helper.OnTradeMsg2287(m, &r, r.lines[0], errors); break;
                default: helper.OnTradeMsg2288(m, &r, r.lines[0], errors); break;
            }
            // strnlen stops at the end of the array, so a line that lost its terminating zero is
            // measured within its own bounds instead of running on into the next one.
            for (const auto& line : r.lines) EXPECT_LE(strnlen(line, sizeof line), kMsgLineChars);
            EXPECT_LE(r.line_count, 4);
        }
    }
}

// The category depends on both code and book: an ordinary 2287 is "TMD", while an ordinary 2282
// and an auction 2287 are "TRD". An auction record carries the series "GS" and has -1 for its
// expiry date.
TEST_F(TradeOutcomeTest, MessageRecordOfEachBook) {
    MSG_AREA_RECORD r = Run(Outcome(2287));
    EXPECT_STREQ(r.category, "TMD");
    EXPECT_STREQ(r.symbol, "USDINR");
    EXPECT_STREQ(r.instrument_name, "FUTCUR");
    EXPECT_STREQ(r.option_type, "XX");
    EXPECT_EQ(r.expiry_date, 1482883200);
    EXPECT_EQ(r.price, -1);
    EXPECT_EQ(r.message_time, 1234567);
    r = Run(Outcome(2282));
    EXPECT_STREQ(r.category, "TRD");
    r = Run(Outcome(2287, 0, '7'));
    EXPECT_STREQ(r.category, "TRD");
    EXPECT_STREQ(r.series, "GS");
    EXPECT_EQ(r.expiry_date, -1);
}

TEST_F(TradeOutcomeTest, AuctionLinesShowGsAndNoPan) {
    // The same four changes as in the ordinary book, but the auction line lists three: the new PAN
    // is left out.
    Outcome modified = Outcome(2287, 0, '7').FourChanges();
    const MSG_AREA_RECORD r = Run(modified);
    EXPECT_EQ(std::string(r.lines[0]), "HEAD  Trade MOD :  FUTCUR USDINR GS  A 100 at72.5000 Trade 501 Usr1234   Br 7  \t");
    EXPECT_EQ(std::string(r.lines[1]),
              "\t\tBUY  Modified  Trade Qty to 150  Acc No to NEWACC  Participant to NEWPART  \t");
    Outcome both(2282, 0, '7');
    both.Be16(68, 3);
    EXPECT_EQ(std::string(Run(both).lines[1]), "\t\tBUY/SELL  Trade Cancelled\t");
}

TEST_F(TradeOutcomeTest, ShortMessageWritesNothingPastTheHead) {
    Outcome o(2282);
    // 250 bytes is too short for an outcome yet still holds byte 166, which Run reads to choose
    // the book. The head stays because the methods return before appending anything.
    o.bytes.resize(250);
    const MSG_AREA_RECORD r = Run(o);
    EXPECT_EQ(Lines(r), "[HEAD  ][][][]");
}

// ---- Records ------------------------------------------------------------------

class TradeOutcomeRecordTest : public UserDbTest {
protected:
    // Sends one outcome through the method of its code and book, as a live message would arrive,
    // and leaves the checking of the stored rows to the caller.
    void Run(Outcome o) {
        MSG_AREA_RECORD r{};
        HostMessage m = o.Message();
        const bool auction = o.bytes[166] == '7';
        switch (msgarea::HeaderCode(m)) {
            case 2282: auction ? helper.OnAuctionTradeMsg2282(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2282(m, &r, r.lines[0], kErrors); break;
            case 2286: auction ? helper.OnAuctionTradeMsg2286(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2286(m, &r, r.lines[0], kErrors); break;
            case 2287: auction ? helper.OnAuctionTradeMsg2287(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2287(m, &r, r.lines[0], kErrors); break;
            case 2288: auction ? helper.OnAuctionTradeMsg2288(m, &r, r.lines[0], kErrors)
                               : helper.OnTradeMsg2288(m, &r, r.lines[0], kErrors); break;
            // An unknown code needs no failure here: no line gets written, so the check below
            // fails on the empty text.
            default: break;
        }
        EXPECT_NE(std::string(r.lines[1]), "");  // the text is written whatever the records did
    }
    // The current trade of fill 501: a buy of 100, client, trade kind 1.
    template <typename Record>
    Record StoredTrade() {
        // Works for both books because their records share these field names; the other fields
        // stay zero.
        Record t{};
        t.status = 11;
        // Row kind 2 marks the current row of a fill and 0 a retired or history row. A fill may
        // have at most one current row, which CurrentFill checks.
        t.row_kind = 2;
        t.order_number = kOrder;
        t.fill_number = kFill;
        t.fill_time = kFillTime;
        t.fill_quantity = 100;
        t.buy_sell = 1;
        t.pro_client = 1;
        t.trade_type = 1;
        return t;
    }
    // Reads the ordinary book only, with current and past rows together; auction rows must be read
    // with ReadAuctionOrderVersions.
    std::vector<ldb_order_info> Rows() {
        std::vector<ldb_order_info> rows;
        db_.ReadOrderVersions(kOrder, rows, 1);
        return rows;
    }
    // Returns the first match as a pointer into the caller's vector, or null. The vector must
    // therefore be kept in a variable while the pointer is used; passing Rows() directly would
    // leave it dangling.
    const ldb_order_info* WithStatus(const std::vector<ldb_order_info>& rows, int16_t status) {
        for (const auto& r : rows)
            if (r.status == status) return &r;
        return nullptr;
    }
    TRDQTYDATA Totals() {
        // Zeroed first, so a token without totals reads as 0 bought and 0 sold unless the helper
        // fills something in.
        TRDQTYDATA t{};
        helper.GetTradedQuantities(kToken, &t);
        return t;
    }
    // The fill's current trade of either book: its status and quantity, or {0, 0} when none is current.
    template <typename Record>
    std::pair<int16_t, int32_t> CurrentFill(int32_t fill = kFill) {
        std::vector<Record> rows;
        // if constexpr is needed: with a plain if both calls would be compiled, and the vector of
        // one book's records would be handed to the other book's reader.
        if constexpr (std::is_same_v<Record, ldb_order_info>)
            db_.ReadOrderVersions(kOrder, rows, 1);
        else
            db_.ReadAuctionOrderVersions(kOrder, rows, 1);
        std::pair<int16_t, int32_t> found{0, 0};
        // Counts the matches beside keeping the last one, so a modification that forgot to retire
        // the earlier row fails here even when its quantity is right.
        int current = 0;
        for (const auto& r : rows)
            if (r.row_kind == 2 && r.fill_number == fill) found = {r.status, r.fill_quantity}, ++current;
        EXPECT_LE(current, 1);
        return found;
    }
    // A modification of fill 501 to `quantity`; the message keeps the
    // trade's first quantity at 100 and the host's value of 236, as hostsim
    // sends every outcome of one fill.
    static Outcome ModifiedTo(int32_t quantity, char book) {
        Outcome o(2287, 0, book);
        // Only the new quantity changes from one modification to the next, so nothing but this
        // field tells 150 from 200.
        o.Be32(168, quantity);
        return o;
    }
};

// Each new modification of one fill is applied, whatever its message's
// quantity at 100 and the value of 236 say; the same bytes again change nothing.
TEST_F(TradeOutcomeRecordTest, EveryNewModificationIsAppliedAndEveryReplayIgnored) {
    const ldb_order_info trade = StoredTrade<ldb_order_info>();
    ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
    // Both trades carry the same order and fill number, but each book keeps its own rows, so the
    // two passes of the loop do not disturb each other.
    const ldb_auction_order_info auctionTrade = StoredTrade<ldb_auction_order_info>();
    ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&auctionTrade, 1), 0);
    for (const char book : {'1', '7'}) {
        SCOPED_TRACE(book);
        // The book is known only at run time and the record type at compile time, so the choice
        // between the two readers is made here.
        auto current = [&] {
            return book == '7' ? CurrentFill<ldb_auction_order_info>() : CurrentFill<ldb_order_info>();
        };
        Run(ModifiedTo(150, book));
        EXPECT_EQ(current(), std::make_pair(int16_t{12}, 150));
        Run(ModifiedTo(200, book));
        EXPECT_EQ(current(), std::make_pair(int16_t{12}, 200));
        // Both of these have been applied before: the first repeats the latest state and the
        // second an older one. Comparing only with the current row would let the second through
        // and take the quantity back from 200 to 150.
        Run(ModifiedTo(200, book));
        Run(ModifiedTo(150, book));  // an older outcome delivered again
        EXPECT_EQ(current(), std::make_pair(int16_t{12}, 200));
        Outcome cancelled(2282, 0, book);
        Run(cancelled);
        Run(cancelled);
        // The cancelled row has the message's quantity of 100, not the 200 last stored, and the
        // second cancellation leaves it current.
        EXPECT_EQ(current(), std::make_pair(int16_t{13}, 100));
    }
    int modified = 0;
    for (const auto& r : Rows()) modified += r.status == 12;
    // Two rows of status 12 in the ordinary book, for 150 and 200; a replay that had been stored
    // would add a third.
    EXPECT_EQ(modified, 2);
}

// The totals follow the stored trade through every outcome of one fill, and
// each change is posted to the market watches.
TEST_F(TradeOutcomeRecordTest, TotalsFollowTheStoredTradeThroughItsOutcomes) {
    struct Case {
        const char* what;
        std::vector<Outcome> outcomes;
        double bought;
    };
    // The expected amount is what remains of the fill's 100. In the second case the modification
    // makes it 150, so the cancellation must take off the stored 150; taking off the message's 100
    // would leave 50 instead of 0.
    const Case cases[] = {
        {"two modifications", {ModifiedTo(150, '1'), ModifiedTo(200, '1')}, 200},
        {"modified then cancelled", {ModifiedTo(150, '1'), Outcome(2282)}, 0},
        {"modified down, rejected, replayed", {ModifiedTo(60, '1'), Outcome(2288), ModifiedTo(60, '1')}, 60},
        {"cancellation rejected then cancelled", {Outcome(2286), Outcome(2282), Outcome(2282)}, 0},
    };
    int32_t fill = kFill;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++fill;  // a fill of its own, 100 bought
        ldb_order_info trade = StoredTrade<ldb_order_info>();
        trade.fill_number = fill;
        ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
        helper.UpdateTradedQuantity(kToken, 100, 0);
        // The cases share one token, so the totals run on. The second case begins with 200 left by
        // the first, adds its own 100 to make 300, and start is again 200, the total without this
        // fill.
        const double start = Totals().bought - 100;
        // Drops whatever was posted while setting up, so the posts checked below come from the
        // outcomes.
        link.posts.clear();
        // Taken by copy, since the cases are const and each message needs this case's fill number
        // at offset 96.
        for (Outcome o : c.outcomes) {
            o.Be32(96, fill);
            Run(o);
        }
        EXPECT_EQ(Totals().bought - start, c.bought);
        EXPECT_EQ(Totals().sold, 0);
        // Must stop the test here: back() on an empty list is undefined.
        ASSERT_FALSE(link.posts.empty());
        EXPECT_EQ(link.posts.back().token, kToken);
        EXPECT_EQ(link.posts.back().bought - start, c.bought);
    }
}

TEST_F(TradeOutcomeRecordTest, CancelledRetiresTheTradeAndLowersTheTotals) {
    const ldb_order_info trade = StoredTrade<ldb_order_info>();
    ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
    // The total is larger than the trade, so the right result, 300 - 100 = 200, differs both from
    // an untouched total and from one reset to zero.
    helper.UpdateTradedQuantity(kToken, 300, 0);
    Outcome o(2282);
    o.bytes[53] = 'C';
    Run(o);
    auto rows = Rows();
    // Cancelling does not overwrite the trade: the old row stays with status 11 but loses its
    // current mark, and a row of status 13 becomes current.
    ASSERT_EQ(rows.size(), 2u);
    const ldb_order_info* old = WithStatus(rows, 11);
    const ldb_order_info* added = WithStatus(rows, 13);
    ASSERT_TRUE(old && added);
    EXPECT_EQ(old->row_kind, 0);
    EXPECT_EQ(added->row_kind, 2);
    EXPECT_EQ(added->pro_client, 1);
    EXPECT_EQ(added->fill_time, kFillTime);
    // Built from exactly two characters, so the check does not depend on a terminating zero.
    EXPECT_EQ(std::string(added->activity_code, 2), "TC");
    EXPECT_EQ(Totals().bought, 200);
    // Delivered again: nothing changes, the totals stay.
    Run(o);
    // The replay must be noticed before the totals are touched; lowering them a second time would
    // give 100.
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Totals().bought, 200);
}

TEST_F(TradeOutcomeRecordTest, RejectionsAddHistoryBesideTheCurrentTrade) {
    const ldb_order_info trade = StoredTrade<ldb_order_info>();
    ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
    Run(Outcome(2286));
    Run(Outcome(2288));
    auto rows = Rows();
    // One row for the trade and one for each rejection. The trade remains the current row with
    // kind 2, and the rows of status 15 and 16 are history with kind 0, so a later outcome still
    // finds the trade.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(WithStatus(rows, 11)->row_kind, 2);
    ASSERT_TRUE(WithStatus(rows, 16) && WithStatus(rows, 15));
    EXPECT_EQ(WithStatus(rows, 16)->row_kind, 0);
    EXPECT_EQ(WithStatus(rows, 15)->row_kind, 0);
}

TEST_F(TradeOutcomeRecordTest, ModifiedTakesTheNewQuantityAndMovesTheTotals) {
    ldb_order_info trade = StoredTrade<ldb_order_info>();
    // The side must be 2 in the stored trade and in the message alike; the default of both is a
    // buy.
    trade.buy_sell = 2;
    ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
    helper.UpdateTradedQuantity(kToken, 0, 100);
    Outcome o = Outcome(2287).FourChanges();
    o.Be16(68, 2);
    Run(o);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    const ldb_order_info* added = WithStatus(rows, 12);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(WithStatus(rows, 11)->row_kind, 0);
    EXPECT_EQ(added->row_kind, 2);
    // The quantity and participant come from the message, while the client mark and trade type
    // checked below match the stored trade.
    EXPECT_EQ(added->fill_quantity, 150);
    EXPECT_STREQ(added->participant_code, "NEWPART");
    EXPECT_EQ(added->pro_client, 1);
    EXPECT_EQ(added->trade_type, 1);
    EXPECT_EQ(std::string(added->activity_code, 2), "TM");
    // Moved by the difference, 100 + (150 - 100) = 150; adding the whole new quantity would give
    // 250. The bought side must stay at 0.
    EXPECT_EQ(Totals().sold, 150);
    EXPECT_EQ(Totals().bought, 0);
}

// A modified spread trade stays a spread trade.
TEST_F(TradeOutcomeRecordTest, ModifiedKeepsASpreadTradesType) {
    ldb_order_info trade = StoredTrade<ldb_order_info>();
    // Replaces the usual 1, so a modification that wrote a fixed type instead of keeping the
    // stored one would show.
    trade.trade_type = 2;
    ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
    Run(ModifiedTo(150, '1'));
    const auto rows = Rows();
    const ldb_order_info* added = WithStatus(rows, 12);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->trade_type, 2);
}

TEST_F(TradeOutcomeRecordTest, OutcomeOfATradeNotStoredChangesNothing) {
    // Starts above zero so that a change in either direction would be seen. Without a stored trade
    // there is nothing to retire or measure a difference against, yet Run still expects the text
    // to be written.
    helper.UpdateTradedQuantity(kToken, 300, 0);
    for (int16_t code : {2282, 2286, 2287, 2288}) Run(Outcome(code).FourChanges());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Totals().bought, 300);
}

TEST_F(TradeOutcomeRecordTest, AuctionCancelKeepsTheTotals) {
    const ldb_auction_order_info trade = StoredTrade<ldb_auction_order_info>();
    ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&trade, 1), 0);
    // These totals belong to the ordinary book: the same cancellation there would lower 300 to
    // 200, but an auction trade must leave them alone.
    helper.UpdateTradedQuantity(kToken, 300, 0);
    Run(Outcome(2282, 0, '7'));
    std::vector<ldb_auction_order_info> rows;
    db_.ReadAuctionOrderVersions(kOrder, rows, 1);
    ASSERT_EQ(rows.size(), 2u);
    int retired = 0, cancelled = 0;
    // Each row adds 1 to a counter when both its status and kind fit, so the two sums check the
    // pairs without relying on the order of the rows.
    for (const auto& r : rows) {
        retired += r.status == 11 && r.row_kind == 0;
        cancelled += r.status == 13 && r.row_kind == 2;
    }
    EXPECT_EQ(retired, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(Totals().bought, 300);
    EXPECT_TRUE(Rows().empty());
}

// Inside a host message's transaction the outcome commits with its message
// record, and the totals move once both are committed; a commit of both that
// fails has the outcome stored again alone, its totals moved once.
TEST_F(TradeOutcomeRecordTest, InsideAMessagesTransactionTheOutcomeCommitsWithItsRecord) {
    using Ended = localdb::MessageTransaction::Ended;
    BatchEndFails failing;
    int32_t fill = kFill;
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the commit fails" : "committed");
        // Each pass has its own fill, since the one modified in the first pass would already be at
        // 150 in the second.
        ++fill;
        ldb_order_info trade = StoredTrade<ldb_order_info>();
        trade.fill_number = fill;
        ASSERT_EQ(db_.AddOrdTrdLDB(&trade, 1), 0);
        helper.UpdateTradedQuantity(kToken, 100, 0);
        // Read after the trade's 100 was added, so only the modification's 150 - 100 = 50 is
        // expected below.
        const double start = Totals().bought;
        link.posts.clear();
        Outcome o = ModifiedTo(150, '1');
        o.Be32(96, fill);
        MSG_AREA_RECORD r{};
        HostMessage m = o.Message();
        // Opened before the outcome is handled, so that its rows and the message record join one
        // transaction. The cast gives both branches one type, so the result is a reference to the
        // chosen database and not a copy.
        localdb::MessageTransaction together(fails ? static_cast<CKorvexDB&>(failing) : db_, 1);
        helper.OnTradeMsg2287(m, &r, r.lines[0], kErrors);
        // Makes the record of each pass distinct; otherwise the lookup at the end of the failing
        // pass could find the record stored by the first.
        r.message_time = fill;
        EXPECT_EQ(db_.AddMessageRecord(r, 1, 1), 0);
        EXPECT_TRUE(link.posts.empty());  // nothing told before the commit
        // A failed commit reports kStepAlone: the outcome was stored again without the message
        // record. The trade, the totals and the single post must come out the same either way.
        EXPECT_EQ(together.Commit(), fails ? Ended::kStepAlone : Ended::kTogether);
        EXPECT_EQ(CurrentFill<ldb_order_info>(fill), std::make_pair(int16_t{12}, 150));
        EXPECT_EQ(Totals().bought - start, 50);
        EXPECT_EQ(link.posts.size(), 1u);
        // IsSameMessageStored returns 0 when it finds the record, so it must be there after the
        // joint commit and absent after the failed one.
        EXPECT_EQ(db_.IsSameMessageStored(r, 1) == 0, !fails);
    }
}

}  // namespace
