// Enter on the criteria bar: every refusal with its text and focus, the
// contract key of each instrument band, and the contract that is not there.
#include "InquiryFixture.h"

namespace inqtest {
namespace {

// Runs the criteria bar from typed text to started task. Each test shows a mode, sets fields by
// control number and presses Enter, then reads the status text, the focus, the criteria and the
// TaskLog that the fake tasks write to. Enter returns 1 when a task was started and 0 when the
// submission was refused, and most tests are tables of such submissions. Since showing a mode
// comes first in every Enter, a test that needs the state of an earlier submission has to set the
// fields and run the default action itself.
class InquiryCriteriaTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        RegisterTasks({0, 1, 2, 3, 5, 6, 8, 11});
    }
    // Shows the mode, then types the fields, then presses Enter.
    int Enter(int mode, const std::vector<std::pair<int, std::string>>& fields) {
        Show(mode);
        for (const auto& [n, text] : fields) Set(n, text);
        return window->RunDefaultAction();
    }
};

// One refused submission: the fields to type, then the exact status text and the control that gets
// the focus. A focus of -2 means that the focus is not checked.
struct Refusal {
    const char* what;
    int mode;
    std::vector<std::pair<int, std::string>> fields;
    const char* status;
    int focus;
};

TEST_F(InquiryCriteriaTest, EachRefusalNamesItsTextAndField) {
    // The quotation marks and the blank before the closing one belong to the status text. The
    // tables below keep pointers into this string, so it must outlive them.
    const std::string all = "\"All fields must be entered \"";
    using P = std::vector<std::pair<int, std::string>>;
    const P future = {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry}};
    const P option = {{W::kInstrument, "OPTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry},
                      {W::kStrike, "74.5"}, {W::kOptionType, "CE"}};
    // Appends the changed fields to a copy of a valid set. Fields are typed in order, so the later
    // text wins: future with a symbol of "SYMBOL" types USDINR first and then SYMBOL over it. Each
    // row thus spoils a valid submission at the named place.
    auto with = [](P base, std::vector<std::pair<int, std::string>> more) {
        for (auto& m : more) base.push_back(m);
        return base;
    };
    const P equity = {{W::kInstrument, "UNDIRD"}, {W::kSymbol, "INFY"}, {W::kSeries, "EQ"}};
    // The placeholder test differs by band: options and equities refuse any symbol that begins
    // with SYMBOL, futures just the exact word, so SYMBOLX passes there and fails later at the
    // contract lookup. A book type with a leading blank counts as empty. An auction number of 0
    // and an empty one are refused in market by order with different texts.
    const Refusal kRefusals[] = {
        {"unknown instrument", 1, with(future, {{W::kInstrument, "NOSUCH"}}), "Invalid Instrument Name",
         W::kInstrument},
        {"futures symbol placeholder", 1, with(future, {{W::kSymbol, "SYMBOL"}}), all.c_str(), W::kSymbol},
        {"futures symbol empty", 1, with(future, {{W::kSymbol, ""}}), all.c_str(), W::kSymbol},
        {"futures expiry placeholder", 1, with(future, {{W::kExpiry, "DDMMMYYYY"}}), all.c_str(), W::kExpiry},
        {"futures book type empty", 1, with(future, {{W::kBookType, ""}}), all.c_str(), W::kBookType},
        {"futures book type blank", 1, with(future, {{W::kBookType, " Regular Lot"}}), all.c_str(), W::kBookType},
        {"market inquiry without Div", 2, with(future, {{W::kDiv, ""}}), all.c_str(), W::kDiv},
        {"option symbol beginning SYMBOL", 1, with(option, {{W::kSymbol, "SYMBOLX"}}), all.c_str(), W::kSymbol},
        {"option strike placeholder", 1, with(option, {{W::kStrike, "STRIKE"}}), all.c_str(), W::kStrike},
        {"option strike empty", 1, with(option, {{W::kStrike, ""}}), all.c_str(), W::kStrike},
        {"option expiry empty", 1, with(option, {{W::kExpiry, ""}}), all.c_str(), W::kExpiry},
        {"option market inquiry without Int", 2, with(option, {{W::kInt, ""}}), all.c_str(), W::kInt},
        {"option market inquiry without Div", 2, with(option, {{W::kInt, "1.00"}, {W::kDiv, ""}}), all.c_str(),
         W::kDiv},
        {"index expiry missing", 1, {{W::kInstrument, "IDXEQ"}, {W::kSymbol, "NIFTYX"}, {W::kExpiry, ""}},
         all.c_str(), W::kExpiry},
        {"equity symbol beginning SYMBOL", 6, with(equity, {{W::kSymbol, "SYMBOLS"}}), all.c_str(), W::kSymbol},
        {"equity series placeholder", 6, with(equity, {{W::kSeries, "SE"}}), all.c_str(), W::kSeries},
        {"equity series empty", 6, with(equity, {{W::kSeries, ""}}), all.c_str(), W::kSeries},
        {"auction without number, previous trades", 6, with(equity, {{W::kMkt, "A"}, {W::kAuctionNo, ""}}),
         "Auction Number must be entered.", W::kAuctionNo},
        {"auction number 0", 0, with(equity, {{W::kAuctionNo, "0"}}), "Enter a valid auction number", W::kAuctionNo},
        {"auction number missing", 0, with(equity, {{W::kAuctionNo, ""}}), all.c_str(), W::kAuctionNo},
        {"regular lot equity in market by order", 0,
         with(equity, {{W::kAuctionNo, "3"}, {W::kBookType, "Regular Lot"}}), "Function Not Available", W::kBookType},
        {"contract not in the database", 1, with(future, {{W::kExpiry, "01JAN2027"}}), "Not a valid contract", -2},
        {"futures symbol beginning SYMBOL passes the field checks", 1, with(future, {{W::kSymbol, "SYMBOLX"}}),
         "Not a valid contract", -2},
    };
    for (const Refusal& r : kRefusals) {
        EXPECT_EQ(Enter(r.mode, r.fields), 0) << r.what;
        EXPECT_EQ(Status(), r.status) << r.what;
        if (r.focus != -2) {
            EXPECT_EQ(Focused(), r.focus) << r.what;
        }
        // An unknown instrument leaves the earlier criteria in place, so the token proves nothing
        // for that row. The other refusals must leave it at 0.
        if (r.focus != W::kInstrument) {
            EXPECT_EQ(int32_t{window->GetCriteria(0).token}, 0) << r.what;
        }
        // The log is not reset between rows, so a task created by any earlier row would show here
        // too.
        EXPECT_EQ(tasks.created, 0) << r.what;
        EXPECT_TRUE(Enabled(W::kInstrument)) << r.what;  // a refusal leaves the bar enabled
    }
}

// A refused bar keeps the typed texts, including the placeholder that caused the refusal, so that
// the user can correct one field instead of typing all of them again.
TEST_F(InquiryCriteriaTest, RefusalsLeaveTheCriteriaAsTyped) {
    EXPECT_EQ(Enter(1, {{W::kInstrument, "OPTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry},
                        {W::kStrike, "STRIKE"}}),
              0);
    EXPECT_EQ(Text(W::kSymbol), "USDINR");
    EXPECT_EQ(Text(W::kStrike), "STRIKE");
    EXPECT_EQ(Text(W::kExpiry), kExpiry);
}

TEST_F(InquiryCriteriaTest, AnUnknownInstrumentKeepsThePreviousCriteria) {
    ASSERT_EQ(Enter(1, {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry}}), 1);
    EXPECT_EQ(int32_t{window->GetCriteria(0).token}, kFutToken);
    // Calling Enter here would show the mode again first, and the test would no longer prove that
    // the refusal itself keeps the criteria.
    Set(W::kInstrument, "NOSUCH");  // typed again without showing the window again
    EXPECT_EQ(window->RunDefaultAction(), 0);
    EXPECT_EQ(int32_t{window->GetCriteria(0).token}, kFutToken);
    // The token alone looks like a success, because it still belongs to the earlier contract; the
    // failure flag is what tells the two apart.
    EXPECT_EQ(window->LastSubmissionFailed(), 1);
}

// One accepted submission and the leg its task must receive. letter is the first character of the
// leg's book type.
struct Band {
    const char* what;
    int mode;
    std::vector<std::pair<int, std::string>> fields;
    int32_t token;
    const char* series;
    const char* expiry;
    const char* strike;
    const char* option;
    char letter;
};

TEST_F(InquiryCriteriaTest, SubmissionLooksTheContractUpByItsBand) {
    // Values a band does not use are filled, not left empty: "XX" for series and option type, "-1"
    // for expiry and strike. A strike is rewritten with four decimals, so 74.5 becomes 74.5000.
    // The book type is reduced to a letter: N for Regular Lot, D for Retail Debt, A for Auction.
    // The index leg still carries its expiry, although the lookup does not use it.
    const Band kBands[] = {
        {"futures", 1, {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry}}, kFutToken, "XX",
         kExpiry, "-1", "XX", 'N'},
        {"futures, later expiry, retail debt", 1,
         {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kLaterExpiry},
          {W::kBookType, "Retail Debt"}},
         kFutLaterToken, "XX", kLaterExpiry, "-1", "XX", 'D'},
        {"option", 1,
         {{W::kInstrument, "OPTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry}, {W::kStrike, "74.5"},
          {W::kOptionType, "CE"}},
         kOptToken, "XX", kExpiry, "74.5000", "CE", 'N'},
        {"index band: no series, expiry, strike or option type in the key", 1,
         {{W::kInstrument, "IDXEQ"}, {W::kSymbol, "NIFTYX"}, {W::kExpiry, kExpiry}}, kIndexToken, "XX", kExpiry, "-1",
         "XX", 'N'},
        {"equity auction", 0,
         {{W::kInstrument, "UNDIRD"}, {W::kSymbol, "INFY"}, {W::kSeries, "EQ"}, {W::kAuctionNo, "12"}}, kEquityToken,
         "EQ", "-1", "-1", "XX", 'A'},
        {"T-bill", 11, {{W::kInstrument, "FUTIRT"}, {W::kSymbol, "NSE91"}, {W::kExpiry, kExpiry}}, kIrtToken, "XX",
         kExpiry, "-1", "XX", 'N'},
    };
    for (const Band& b : kBands) {
        // Emptied for each band, so that started[0] below is the leg of this submission.
        tasks = TaskLog{};
        ASSERT_EQ(Enter(b.mode, b.fields), 1) << b.what << ": " << Status();
        ASSERT_EQ(tasks.started.size(), 1u) << b.what;
        const INQ_CRITERIA_LEG& leg = tasks.started[0];
        EXPECT_EQ(int32_t{leg.token}, b.token) << b.what;
        EXPECT_STREQ(leg.series, b.series) << b.what;
        EXPECT_STREQ(leg.expiry_date, b.expiry) << b.what;
        EXPECT_STREQ(leg.strike_price, b.strike) << b.what;
        EXPECT_STREQ(leg.option_type, b.option) << b.what;
        EXPECT_EQ(leg.book_type[0], b.letter) << b.what;
        EXPECT_EQ(tasks.kinds[0], b.mode) << b.what;
        // The window's own record of what was submitted must equal the task's leg byte for byte,
        // not just in the fields compared above.
        EXPECT_EQ(std::memcmp(&window->GetSubmitted(0), &leg, sizeof leg), 0) << b.what;
    }
}

// Int and Div reach the task as the text that was typed, without being converted: 1.25 stays 1.25,
// unlike the strike, which gets its four decimals.
TEST_F(InquiryCriteriaTest, MarketInquiryCarriesIntAndDiv) {
    ASSERT_EQ(Enter(2, {{W::kInstrument, "OPTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry}, {W::kStrike, "74.5"},
                        {W::kOptionType, "CE"}, {W::kInt, "1.25"}, {W::kDiv, "30"}}),
              1);
    EXPECT_STREQ(tasks.started.at(0).int_text, "1.25");
    EXPECT_STREQ(tasks.started.at(0).div_text, "30");
    EXPECT_STREQ(tasks.started.at(0).ca_level, "");
}

TEST_F(InquiryCriteriaTest, AMissingContractReEnablesTheBarAndMarksTheFailure) {
    // The field checks pass here; it is the lookup that finds no EURINR contract. The refusal
    // comes after the checks, so the bar has to be usable again.
    EXPECT_EQ(Enter(1, {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "EURINR"}, {W::kExpiry, kExpiry}}), 0);
    EXPECT_EQ(Status(), "Not a valid contract");
    EXPECT_EQ(window->LastSubmissionFailed(), 1);
    EXPECT_TRUE(Enabled(W::kSymbol));
    EXPECT_TRUE(Enabled(W::kExpiry));
    EXPECT_EQ(tasks.created, 0);
    // A contract found without a token is refused the same way, and the bar is not left disabled.
    EXPECT_EQ(Enter(1, {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "ZEROTK"}, {W::kExpiry, kExpiry}}), 0);
    EXPECT_EQ(Status(), "Not a valid contract");
    EXPECT_TRUE(Enabled(W::kSymbol));
    EXPECT_EQ(tasks.created, 0);
}

TEST_F(InquiryCriteriaTest, AModeWithoutATaskEnablesTheBarAgain) {
    // Takes the task of mode 1 out of the table that all tests share; SetUp registers it again for
    // the next test.
    RegisterInquiryTask(1, nullptr);
    EXPECT_EQ(Enter(1, {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry}}), 0);
    EXPECT_TRUE(Enabled(W::kSymbol));
    // Without a task no reply can come, so a window left waiting would keep its bar disabled for
    // good.
    EXPECT_FALSE(window->IsAwaitingReply());
    EXPECT_EQ(Status(), "");  // not "Your request is being processed.."
    // Market by order has a task only for equity instruments.
    EXPECT_EQ(Enter(0, {{W::kInstrument, "IDXEQ"}, {W::kSymbol, "NIFTYX"}, {W::kExpiry, kExpiry}}), 0);
    EXPECT_EQ(tasks.created, 0);
    EXPECT_TRUE(Enabled(W::kSymbol));
}

// ---- Spread legs ----------------------------------------------------------------------------------

TEST_F(InquiryCriteriaTest, SpreadLegsAreCheckedAndSubmittedTogether) {
    using P = std::vector<std::pair<int, std::string>>;
    // Two valid legs, the second expiring later than the first. Each case below types its changes
    // after these, so the last text for a field stands.
    const P legs = {{W::kInstrument, "FUTCUR"}, {W::kSymbol, "USDINR"}, {W::kExpiry, kExpiry},
                    {W::kLeg2Instrument, "FUTCUR"}, {W::kLeg2Symbol, "USDINR"}, {W::kLeg2Expiry, kLaterExpiry}};
    auto with = [&legs](std::vector<std::pair<int, std::string>> more) {
        P p = legs;
        for (auto& m : more) p.push_back(m);
        return p;
    };
    const std::string all = "\"All fields must be entered \"";
    // A text that is no date gives "Not a valid contract." with a full stop and puts the focus on
    // the expiry of the leg at fault. The failed lookup of a single contract uses the same words
    // without the stop, so the two paths can be told apart.
    const Refusal kRefusals[] = {
        {"second leg expires a day earlier", 3, with({{W::kLeg2Expiry, "25DEC2026"}}),
         "The second leg should be of equal or later expiry", W::kLeg2Expiry},
        {"second leg symbol placeholder", 3, with({{W::kLeg2Symbol, "SYMBOL"}}), all.c_str(), W::kLeg2Symbol},
        {"second leg expiry placeholder", 3, with({{W::kLeg2Expiry, "DDMMMYYYY"}}), all.c_str(), W::kLeg2Expiry},
        {"second leg expiry not a date", 3, with({{W::kLeg2Expiry, "32XYZ2026"}}), "Not a valid contract.",
         W::kLeg2Expiry},
        {"first leg expiry not a date", 3, with({{W::kExpiry, "31XYZ2026"}}), "Not a valid contract.", W::kExpiry},
        {"second leg instrument unknown", 3, with({{W::kLeg2Instrument, "NOSUCH"}}), "Invalid Instrument Name",
         W::kLeg2Instrument},
    };
    for (const Refusal& r : kRefusals) {
        EXPECT_EQ(Enter(r.mode, r.fields), 0) << r.what;
        EXPECT_EQ(Status(), r.status) << r.what;
        EXPECT_EQ(Focused(), r.focus) << r.what;
        EXPECT_EQ(window->LastSubmissionFailed(), 1) << r.what;
    }
    EXPECT_EQ(tasks.created, 0);
    // The same day is accepted; the task gets both legs and goes at once.
    ASSERT_EQ(Enter(3, with({{W::kLeg2Expiry, kExpiry}})), 1) << Status();
    // Equal expiries are the lower limit of the rule: the second leg may fall on the same day as
    // the first, but not before it.
    ASSERT_EQ(tasks.spreadStarts, 1);
    EXPECT_EQ(tasks.spreadLength, 188);
    EXPECT_EQ(int32_t{tasks.started[0].token}, kFutToken);
    EXPECT_EQ(int32_t{tasks.started[1].token}, kFutToken);
    // The task is gone as soon as it has been started, so the window waits for nothing and the bar
    // is enabled at once.
    EXPECT_EQ(tasks.destroyed, 1);
    EXPECT_FALSE(window->IsAwaitingReply());
    EXPECT_TRUE(Enabled(W::kLeg2Symbol));
    ASSERT_EQ(Enter(5, legs), 1) << Status();
    // The log keeps growing here: entries 0 and 1 are the legs of the mode 3 submission, 2 and 3
    // those of mode 5. Entry 3 is therefore the second leg with the later expiry.
    EXPECT_EQ(int32_t{tasks.started[3].token}, kFutLaterToken);
}

}  // namespace
}  // namespace inqtest
