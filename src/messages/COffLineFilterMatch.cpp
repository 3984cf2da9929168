// The test of one stored message against the offline filters: period,
// market, code and contract.
#include <cstring>
#include <string>
#include <string_view>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "messages/COffLineFilter.h"
#include "messages/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace {

// Reads at most the field's own size, so a field filled to its last byte without a NUL is still
// read correctly. The view points into the record or filter and must not outlive it.
template <size_t N>
std::string_view Text(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

template <size_t N>
bool Empty(const char (&field)[N]) {
    return field[0] == '\0';
}

// A record field with its blanks turned into NULs, against the filter's field.
template <size_t N>
bool SameWithoutBlanks(const char (&recordField)[N], const char (&filterField)[N]) {
    // All N bytes are compared, so the filter's field must hold NULs after its text: in a
    // four-byte field "AB" and two blanks become A, B, NUL, NUL. The copy leaves the record
    // unchanged.
    char copy[N];
    std::memcpy(copy, recordField, N);
    for (char& c : copy)
        if (c == ' ') c = '\0';
    return std::memcmp(copy, filterField, N) == 0;
}

bool InAnyLine(const MSG_AREA_RECORD& r, std::string_view text) {
    for (const auto& line : r.lines)
        if (Text(line).find(text) != std::string_view::npos) return true;
    return false;
}

bool MachineNumberInFirstLine(const Filter& f, const MSG_AREA_RECORD& r) {
    if (Empty(f.machine_number)) return true;
    const std::string wanted = platform::StringText(kTextMachineHead) + std::string(Text(f.machine_number));
    return Text(r.lines[0]).find(wanted) != std::string_view::npos;
}

// Blanks on both sides limit a search to whole words: "AB" becomes " AB ", which is not found in
// "CABX". A word at the very edge of a line, with no blank beside it, is not found either.
std::string Padded(std::string_view text) { return " " + std::string(text) + " "; }

// The participant rule of ORD, TRD, SPR and PRT: its padded form in a line.
bool ParticipantPadded(const Filter& f, const MSG_AREA_RECORD& r) {
    return Empty(f.participant) || InAnyLine(r, Padded(Text(f.participant)));
}

bool OneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes)
        if (code == c) return true;
    return false;
}

}  // namespace

// Filters are alternatives: the first that matches accepts the record, and null entries are
// skipped. An empty list accepts everything, but a list in which no filter matches gives 0.
int COffLineFilter::TestMessage(const std::vector<Filter*>& filters, const MSG_AREA_RECORD& r) {
    if (filters.empty()) return 1;
    for (const Filter* f : filters) {
        if (f == nullptr) continue;
        // Zero leaves that end of the period open, and both limits are inclusive: with 100 and
        // 200, a record at 200 stays in and one at 201 is skipped.
        if (f->start_time != 0 && r.message_time < f->start_time) continue;
        if (f->end_time != 0 && r.message_time > f->end_time) continue;
        bool match = false;
        if (f->market == "CM") {
            match = r.market_index == 0 && MatchCapitalMarket(*f, r);
        } else if (f->market == "CD") {
            match = r.market_index == 1 && MatchDerivatives(*f, r);
        } else if (f->market == "ALL") {
            // Under market "ALL" the instrument picks the matcher. Instrument "ALL" takes the
            // class from the record's own market; a named one must also agree with the record's
            // market. Classes 0 and 4 match nothing.
            int klass = 0;
            if (Text(f->instrument) == "ALL")
                klass = r.market_index == 0 ? 1 : r.market_index == 1 ? 2 : 0;
            else
                klass = GetInstrumentClass(f->instrument);
            if (klass == 1)
                match = r.market_index == 0 && MatchCapitalMarket(*f, r);
            else if (klass == 2 || klass == 3)
                match = r.market_index == 1 && MatchDerivatives(*f, r);
        }
        if (match) return 1;
    }
    return 0;
}

int COffLineFilter::MatchCapitalMarket(const Filter& f, const MSG_AREA_RECORD& r) {
    const std::string_view code = Text(f.message_code);
    if (code != "ALL" && std::memcmp(r.category, f.message_code, 4) != 0) return 0;
    // Under codes other than ORD, TRD and ALL the record's pro_cli is not compared.
    if (Text(f.pro_cli) != "ALL" && OneOf(code, {"ORD", "TRD", "ALL"}) && std::memcmp(r.pro_cli, f.pro_cli, 4) != 0)
        return 0;
    if (Text(f.pro_cli) == "CLI" && !Empty(f.account)) {
        // A record account of just "CLI" counts as blank. Cleared in the copy, it cannot equal the
        // filter's account, which is known not to be empty here.
        char account[sizeof r.account];
        std::memcpy(account, r.account, sizeof account);
        if (Text(account) == "CLI") std::memset(account, 0, sizeof account);
        if (!SameWithoutBlanks(account, f.account)) return 0;
    }
    if (!MachineNumberInFirstLine(f, r)) return 0;
    // The series matters only together with a symbol; without a symbol the record passes here.
    if (Empty(f.symbol)) return 1;
    if (!SameWithoutBlanks(r.symbol, f.symbol)) return 0;
    return Empty(f.series) || SameWithoutBlanks(r.series, f.series) ? 1 : 0;
}

int COffLineFilter::MatchDerivatives(const Filter& f, const MSG_AREA_RECORD& r) {
    if (!MachineNumberInFirstLine(f, r)) return 0;
    const std::string_view code = Text(f.message_code);
    const std::string_view got = Text(r.category);
    bool contract = true;
    bool accepted = false;
    if (code == "ALL") {
        accepted = true;
    } else if (code == "CLI") {
        if (got == "CLI") {
            accepted = true;
        } else if (OneOf(got, {"ORD", "TRD", "SPR", "TMD"})) {
            // The account must follow CLI directly: for account A1 a line has to contain "CLI A1
            // ", whose closing blank keeps A12 from matching.
            accepted = InAnyLine(r, Padded("CLI")) &&
                       (Empty(f.account) || InAnyLine(r, "CLI" + Padded(Text(f.account))));
        }
    } else if (code == "ORD" || code == "SPR") {
        accepted = got == code && ParticipantPadded(f, r);
    } else if (code == "TMD") {
        accepted = got == "TMD";
    } else if (code == "TRD" || code == "PRT") {
        const bool trades = code == "TRD";
        const char* approved = trades ? "GPX" : "CAP";
        const char* rejected = trades ? "TRJ" : "CRJ";
        // For TRD, approved takes only GPX, rejected only TRJ, and any other status takes TRD, GPX
        // or TRJ. PRT works alike with CAP and CRJ.
        const bool codeOk = f.trade_status == tradefilter::kApproved   ? got == approved
                            : f.trade_status == tradefilter::kRejected ? got == rejected
                                                  : OneOf(got, {code, approved, rejected});
        accepted = codeOk && ParticipantPadded(f, r);
    } else if (code == "EX" || code == "PL") {
        accepted = got == code;
    } else if (code == "ORO" || code == "ORC") {
        // Both codes select ORD records, and the participant is searched without blanks around it,
        // so it is also found inside a longer word.
        accepted = got == "ORD" && (Empty(f.participant) || InAnyLine(r, Text(f.participant)));
    } else {
        // OTH and every other code: the code alone.
        accepted = std::memcmp(r.category, f.message_code, 4) == 0;
        contract = false;
    }
    if (!accepted) return 0;
    return !contract || MatchContract(r, f) ? 1 : 0;
}

// Empty, zero or "ALL" in a filter field sets no restriction. A named instrument with a code below
// 1001 returns before strike and option type are compared; with instrument "ALL" no code is looked
// up and both still apply.
int COffLineFilter::MatchContract(const MSG_AREA_RECORD& r, const Filter& f) {
    const bool anyInstrument = Text(f.instrument) == "ALL";
    if (!anyInstrument && Text(r.instrument_name) != Text(f.instrument)) return 0;
    if (!Empty(f.symbol) && Text(r.symbol) != Text(f.symbol)) return 0;
    if (f.expiry != 0 && r.expiry_date != f.expiry) return 0;
    // Futures carry no strike or option type.
    if (!anyInstrument && CUtility::LookupNameCode(std::string(Text(f.instrument))) < 1001) return 1;
    if (f.strike != 0 && r.price != f.strike) return 0;
    return Text(f.option_type) == "ALL" || Text(r.option_type) == Text(f.option_type) ? 1 : 0;
}

// Turns the instrument id into a class by range: 200 gives 1, 201 gives 2, 1001 gives 3 and a
// negative id 4. Without a database, a name or a zero lookup result it gives 0.
int COffLineFilter::GetInstrumentClass(const char* instrumentName) {
    CKorvexDB* db = Database();
    ldb_instrument_info info{};
    if (db == nullptr || instrumentName == nullptr || db->GetInstrumentInfo(instrumentName, &info) != 0) return 0;
    const int16_t t = info.instrument_id;
    if (t < 0) return 4;
    if (t <= 200) return 1;
    return t <= 1000 ? 2 : 3;
}
