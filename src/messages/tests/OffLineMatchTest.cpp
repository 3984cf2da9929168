// The stored-message test of the offline filters: periods, markets, codes,
// contracts, accounts and participants, as a table of filter, record, answer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/CAppSession.h"
#include "messages/COffLineFilter.h"

namespace {

// N is deduced from the array, so the function accepts only true char arrays, not pointers. At
// most N - 1 characters are copied and the rest stays zero: a longer text is cut and the field
// always ends in NUL. "ORD" in a four-byte field gives three letters and one NUL.
template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// Knows three instruments: a future, an option and one of a negative type.
class InstrumentDb : public fmttest::RecordingDb {
public:
    int GetInstrumentInfo(const char* name, ldb_instrument_info* out) override {
        const std::string n = name;
        // 0 stands for a name this database does not know, so no known instrument may be given
        // that type here.
        const int16_t type = n == "FUTCUR" ? 201 : n == "OPTCUR" ? 1001 : n == "EQUITY" ? 10 : n == "BROKEN" ? -5 : 0;
        // A nonzero return reports the unknown name, and out is left as it was.
        if (type == 0) return 1;
        // With market ALL the instrument's type decides which records can match. For a record of
        // market 1, the table expects 201 (FUTCUR) to pass, while 10 (EQUITY), -5 (BROKEN) and an
        // unknown name are refused.
        out->instrument_id = type;
        return 0;
    }
};

// A derivatives record of a future on USDINR, 10:00:00 of the day.
MSG_AREA_RECORD Record(const char* code, int market = 1, int32_t time = 1000) {
    // Starts from a zeroed record, so a field not set below is empty or 0. The table changes
    // single fields afterwards, and each refusal then has one cause.
    MSG_AREA_RECORD r{};
    r.message_time = time;
    Put(r.category, code);
    Put(r.instrument_name, "FUTCUR");
    Put(r.symbol, "USDINR");
    // The expiry case asks for 5001, one more than this, and is refused.
    r.expiry_date = 5000;
    r.market_index = int16_t(market);
    r.line_count = 1;
    // Filters also search the text of the lines. Machine number "1" is found in this one and
    // passes. Participant P1 under ORD needs blanks around it, so "PART P1 CONFIRMED" passes and
    // "PART XP12 CONFIRMED" does not; ORC searches without the blanks and takes both.
    Put(r.lines[0], "10:00:00  M/C :1  ORDER CONFIRMED");
    return r;
}

// The widest filter of market CD for the given code. The period is left at the defaults of Filter,
// which let the record time 1000 through, so the table need not set one.
Filter Cd(const char* code) {
    Filter f;
    f.market = "CD";
    Put(f.message_code, code);
    // The instrument decides what else of the contract is compared. With ALL, an option type CE
    // refuses a PE record. With FUTCUR, strike and option type are ignored, so strike 77 and CE
    // still pass. With OPTCUR, strike 77 is compared with the record's price, and 78 is refused.
    Put(f.instrument, "ALL");
    Put(f.option_type, "ALL");
    Put(f.pro_cli, "ALL");
    return f;
}

// One row of the table. The two functions edit a default filter and a default record in place, so
// a row states only how it differs from Cd("ALL") and Record(code).
struct Case {
    const char* name;
    std::function<void(Filter&)> filter;
    std::function<void(MSG_AREA_RECORD&)> record;
    const char* code;  // the record's code
    int want;
};

class OffLineMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These numbers must agree with the types InstrumentDb returns for the same names; change
        // both together.
        session.SetInstrumentNumber("FUTCUR", 201);
        session.SetInstrumentNumber("OPTCUR", 1001);
        filter.SetDatabase(&db);
    }
    // TestMessage takes pointers to non-const filters, hence the const_cast. The pointers refer to
    // the caller's vector and are used only during this call. The dialog's window is never
    // created, as matching works without it.
    int Test(const std::vector<Filter>& filters, const MSG_AREA_RECORD& r) {
        std::vector<Filter*> list;
        for (const Filter& f : filters) list.push_back(const_cast<Filter*>(&f));
        return filter.TestMessage(list, r);
    }
    CAppSession session;
    InstrumentDb db;
    COffLineFilter filter;
};

TEST_F(OffLineMatchTest, EmptyListAndPeriods) {
    // No filters means no restriction, not a list that matches nothing.
    EXPECT_EQ(Test({}, Record("ORD")), 1);

    Filter morning = Cd("ALL"), evening = Cd("ALL");
    morning.start_time = 0;  // no lower bound
    morning.end_time = 1000;
    evening.start_time = 3000;
    evening.end_time = 4000;
    // A record passes when one of the filters takes it, and both ends of a period belong to it.
    // 1000 is the last second of the first period; 1001 and 2999 fall in the gap; 3000 and 4000
    // are the ends of the second.
    const std::pair<int32_t, int> times[] = {{1, 1}, {1000, 1}, {1001, 0}, {2999, 0}, {3000, 1}, {4000, 1}, {4001, 0}};
    for (auto [t, want] : times) EXPECT_EQ(Test({morning, evening}, Record("ORD", 1, t)), want) << t;
}

TEST_F(OffLineMatchTest, TableOfMarketsCodesAndContracts) {
    // A generic lambda, so the same "no change" fits both the filter and the record column.
    auto none = [](auto&) {};
    // TRD and PRT stand for several record codes, chosen by trade_status. For TRD, 1 takes GPX but
    // not TRD itself, 2 takes TRJ, and a filter without a status takes TRD and TRJ. For PRT, 1
    // takes CAP. CLI also takes ORD records, but only if their text names a client and, when the
    // filter has an account, that account: "CLI A12" passes for A12 and "CLI B77" does not. SYS
    // and MAR skip the contract, so a foreign symbol does not refuse them.
    const Case cases[] = {
        {"market 0 never passes CD", none, [](MSG_AREA_RECORD& r) { r.market_index = 0; }, "ORD", 0},
        {"market 1 never passes CM", [](Filter& f) { f.market = "CM"; }, none, "ORD", 0},
        {"CM symbol with blanks in the record",
         [](Filter& f) { f.market = "CM"; Put(f.symbol, "ACC"); },
         [](MSG_AREA_RECORD& r) { r.market_index = 0; Put(r.symbol, "ACC       "); }, "ORD", 1},
        {"CM series compared after the symbol",
         [](Filter& f) { f.market = "CM"; Put(f.symbol, "ACC"); Put(f.series, "EQ"); },
         [](MSG_AREA_RECORD& r) { r.market_index = 0; Put(r.symbol, "ACC"); Put(r.series, "BE"); }, "ORD", 0},
        {"CM series ignored without a symbol",
         [](Filter& f) { f.market = "CM"; Put(f.series, "EQ"); },
         [](MSG_AREA_RECORD& r) { r.market_index = 0; Put(r.series, "BE"); }, "ORD", 1},
        {"TRD approved takes GPX", [](Filter& f) { Put(f.message_code, "TRD"); f.trade_status = 1; }, none, "GPX", 1},
        {"TRD approved refuses TRD", [](Filter& f) { Put(f.message_code, "TRD"); f.trade_status = 1; }, none, "TRD", 0},
        {"TRD rejected takes TRJ", [](Filter& f) { Put(f.message_code, "TRD"); f.trade_status = 2; }, none, "TRJ", 1},
        {"TRD all takes TRD", [](Filter& f) { Put(f.message_code, "TRD"); }, none, "TRD", 1},
        {"TRD all takes TRJ", [](Filter& f) { Put(f.message_code, "TRD"); }, none, "TRJ", 1},
        {"TRD approved needs the contract",
         [](Filter& f) { Put(f.message_code, "TRD"); f.trade_status = 1; Put(f.symbol, "EURINR"); }, none, "GPX", 0},
        {"PRT approved takes CAP", [](Filter& f) { Put(f.message_code, "PRT"); f.trade_status = 1; }, none, "CAP", 1},
        {"SYS ignores the contract", [](Filter& f) { Put(f.message_code, "SYS"); Put(f.symbol, "EURINR"); }, none,
         "SYS", 1},
        {"MAR ignores the contract", [](Filter& f) { Put(f.message_code, "MAR"); Put(f.instrument, "OPTCUR"); }, none,
         "MAR", 1},
        {"OTH compares the code", [](Filter& f) { Put(f.message_code, "OTH"); }, none, "SYS", 0},
        {"SYS with the machine number",
         [](Filter& f) { Put(f.message_code, "SYS"); Put(f.machine_number, "2"); }, none, "SYS", 0},
        {"machine number found in the first line", [](Filter& f) { Put(f.machine_number, "1"); }, none, "ORD", 1},
        {"CLI takes CLI of the contract", [](Filter& f) { Put(f.message_code, "CLI"); Put(f.account, "A12"); }, none,
         "CLI", 1},
        {"CLI takes ORD with the client and account texts",
         [](Filter& f) { Put(f.message_code, "CLI"); Put(f.account, "A12"); },
         [](MSG_AREA_RECORD& r) { Put(r.lines[1], "Buy 5 lots CLI A12 for the client"); }, "ORD", 1},
        {"CLI refuses ORD of another account",
         [](Filter& f) { Put(f.message_code, "CLI"); Put(f.account, "A12"); },
         [](MSG_AREA_RECORD& r) { Put(r.lines[1], "Buy 5 lots CLI B77 for the client"); }, "ORD", 0},
        {"CLI refuses ORD without the client text", [](Filter& f) { Put(f.message_code, "CLI"); }, none, "ORD", 0},
        {"ORD with a participant in its padded form",
         [](Filter& f) { Put(f.message_code, "ORD"); Put(f.participant, "P1"); },
         [](MSG_AREA_RECORD& r) { Put(r.lines[0], "10:00 PART P1 CONFIRMED"); }, "ORD", 1},
        {"ORD participant only as part of a word",
         [](Filter& f) { Put(f.message_code, "ORD"); Put(f.participant, "P1"); },
         [](MSG_AREA_RECORD& r) { Put(r.lines[0], "10:00 PART XP12 CONFIRMED"); }, "ORD", 0},
        {"ORO takes ORD", [](Filter& f) { Put(f.message_code, "ORO"); }, none, "ORD", 1},
        {"ORC takes the participant unpadded",
         [](Filter& f) { Put(f.message_code, "ORC"); Put(f.participant, "P1"); },
         [](MSG_AREA_RECORD& r) { Put(r.lines[0], "10:00 PART XP12 CONFIRMED"); }, "ORD", 1},
        {"future ignores strike and option type",
         [](Filter& f) { Put(f.instrument, "FUTCUR"); f.strike = 77; Put(f.option_type, "CE"); }, none, "ORD", 1},
        {"option compares the strike",
         [](Filter& f) { Put(f.instrument, "OPTCUR"); f.strike = 77; },
         [](MSG_AREA_RECORD& r) { Put(r.instrument_name, "OPTCUR"); r.price = 78; }, "ORD", 0},
        {"instrument ALL compares the option type", [](Filter& f) { Put(f.option_type, "CE"); },
         [](MSG_AREA_RECORD& r) { Put(r.option_type, "PE"); }, "ORD", 0},
        {"expiry compared", [](Filter& f) { f.expiry = 5001; }, none, "ORD", 0},
        {"market ALL, instrument ALL, derivatives record", [](Filter& f) { f.market = "ALL"; }, none, "ORD", 1},
        {"market ALL with a future", [](Filter& f) { f.market = "ALL"; Put(f.instrument, "FUTCUR"); }, none, "ORD", 1},
        {"market ALL with an equity on a derivatives record",
         [](Filter& f) { f.market = "ALL"; Put(f.instrument, "EQUITY"); }, none, "ORD", 0},
        {"market ALL with a negative type", [](Filter& f) { f.market = "ALL"; Put(f.instrument, "BROKEN"); }, none,
         "ORD", 0},
        {"market ALL with an unknown instrument", [](Filter& f) { f.market = "ALL"; Put(f.instrument, "NOSUCH"); },
         none, "ORD", 0},
    };
    for (const Case& c : cases) {
        // Each row gets a new filter and record, so no edit carries over to the next.
        Filter f = Cd("ALL");
        c.filter(f);
        MSG_AREA_RECORD r = Record(c.code);
        // Applied after Record() has filled in its defaults, so the row's values win.
        c.record(r);
        // The row's name is printed on a failure, and the loop goes on, so one run reports all
        // failing rows.
        EXPECT_EQ(Test({f}, r), c.want) << c.name;
    }
}

}  // namespace
