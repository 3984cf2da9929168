// The exercise and position-liquidation slips: the host's confirmation and
// the stored request, the running-text and the labelled-row layouts.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "common/TransactionCodes.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "printing/COTPrintHandler.h"
#include "printing/ExerciseSlips.h"
#include "printing/SlipDraw.h"
#include "printing/SlipLookup.h"
#include "printing/SlipText.h"
#include "printing/TextIds.h"
#include "runtime/CUtility.h"

using namespace sliptext;
using namespace explconf;

namespace {

constexpr int16_t kRequestExercise = 1;
// The instrument ids, both ends included, whose slips show no strike price or option type in the
// running text.
constexpr int kFirstFuturesCode = 201, kLastFuturesCode = 1000;

struct BuilderSlot {
    std::mutex mutex;
    ExPlConfirmationBuilder builder;
};
// The slot is made on first use, so a builder can be set even during static initialisation, before
// this file's own globals would be ready.
BuilderSlot& Slot() {
    static BuilderSlot slot;
    return slot;
}

int16_t Get16(const EXPL_CONF& r, int at) {
    int16_t v;
    std::memcpy(&v, r.bytes + at, sizeof v);
    return v;
}
// Copied byte by byte because the fields are not all aligned: expiry at 62 and strike at 66 are
// not multiples of 4.
int32_t Get32(const EXPL_CONF& r, int at) {
    int32_t v;
    std::memcpy(&v, r.bytes + at, sizeof v);
    return v;
}
// Turns a field's byte order in place; a second call on the same field turns it back.
void Reverse(EXPL_CONF& r, int at, int count) { std::reverse(r.bytes + at, r.bytes + at + count); }

// A text cut to its field, trailing blanks kept or cut.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    CopyText(field, text.c_str(), text.size());
}

// Only request kind 1 gets a heading. Other kinds and unknown transaction codes give an empty one,
// and the slip still prints.
std::string Heading(const EXPL_CONF& r) {
    if (Get16(r, kRequestKind) != kRequestExercise) return "";
    switch (Get16(r, kTransactionCode)) {
        case TC_EXPL_ENTRY_CONF: return "EXERCISE REQUEST CONFIRMATION SLIP";
        case TC_EXPL_MODIFY_CONF: return "EXERCISE MODIFICATION SLIP";
        case TC_EXPL_CANCEL_CONF: return "EXERCISE CANCELLATION SLIP";
        default: return "";
    }
}

const char* MarketText(int16_t type) {
    static const char* const texts[] = {"N market", "O market", "S market", "A market"};
    return type >= 1 && type <= 4 ? texts[type - 1] : "";
}

const char* MarketWord(int16_t type) {
    static const char* const words[] = {"Normal", "Odd Lot", "Spot", "Auction"};
    return type >= 1 && type <= 4 ? words[type - 1] : "";
}

}  // namespace

void SetExPlConfirmationBuilder(ExPlConfirmationBuilder builder) {
    std::lock_guard lock(Slot().mutex);
    Slot().builder = std::move(builder);
}

// Turns the listed fields from the host's byte order to the PC's and writes the record back into
// the caller's buffer, which must hold 160 bytes. Running it twice on one buffer would turn the
// fields back. Expiry and strike are left out of the list on purpose of order:
// FillExerciseSlipData turns those two itself, so adding them here would reverse them twice.
void COTPrintHandler::PrintExerciseSlip(uint8_t* message) {
    EXPL_CONF r;
    std::memcpy(r.bytes, message, sizeof r.bytes);
    const struct {
        int at, count;
    } fields[] = {{kRequestKind, 2}, {kRequestNumber, 8}, {kMarketType, 2}, {kQuantity, 4}, {kProClient, 2},
                  {kExerciseKind, 2}, {kRequestTime, 4}, {kBranch, 2}, {kUserId, 2}};
    for (const auto& f : fields) Reverse(r, f.at, f.count);
    std::memcpy(message, r.bytes, sizeof r.bytes);
    PrintInChosenLayout(true, r, &COTPrintHandler::FormatExerciseTable, &COTPrintHandler::FormatExerciseText);
}

void COTPrintHandler::PrintExerciseSlipOffline(const ldb_expl_info& request) {
    ExPlConfirmationBuilder build;
    {
        std::lock_guard lock(Slot().mutex);
        // The builder is copied under the lock and called after its release, so a slow builder
        // holds up nobody and one that sets a new builder can't deadlock on this mutex.
        build = Slot().builder;
    }
    if (!build) {
        CUtility::WriteAppLog("Printing: no exercise confirmation builder; the offline exercise slip is dropped");
        return;
    }
    EXPL_CONF r{};
    // The builder starts from a zeroed record and must leave it as PrintExerciseSlip does: numbers
    // in PC order, but expiry and strike still reversed, because the formatters turn them.
    build(request, r);
    PrintInChosenLayout(false, r, &COTPrintHandler::FormatExerciseTable, &COTPrintHandler::FormatExerciseText);
}

// Fills the texts both layouts print from. The record comes by value, so turning expiry and strike
// here changes only this copy, and the caller's record can be formatted again.
void COTPrintHandler::FillExerciseSlipData(EXERCISE_SLIP& s, EXPL_CONF r) {
    s = EXERCISE_SLIP{};
    char symbol[11];
    CopyText(symbol, r.bytes + kSymbol, 10);
    const int decimals = PriceDecimals(symbol);
    double number;
    std::memcpy(&number, r.bytes + kRequestNumber, sizeof number);
    // The request number is a double in the record and prints as a whole number, without decimals
    // or exponent.
    Put(s.requestNumber, Printf("%.0f", number));
    Reverse(r, kExpiry, 4);
    Reverse(r, kStrike, 4);
    Put(s.requestTime, TimeText(Get32(r, kRequestTime)));
    CopyText(s.accountNumber, r.bytes + kAccount, 10);
    CopyText(s.symbol, r.bytes + kSymbol, 10);
    CopyText(s.instrument, r.bytes + kInstrument, 6);
    CopyText(s.optionType, r.bytes + kOptionType, 2);
    const int32_t strike = Get32(r, kStrike);
    // A strike of -1 means none and is kept as the text "-1", not scaled as a price;
    // FormatExerciseTable compares against that exact text to blank the strike and option columns.
    Put(s.strikePrice, strike == -1 ? std::string("-1") : CdPriceWith(strike, decimals));
    // An expiry of 0 is none given: printed empty, not as today.
    const int32_t expiry = Get32(r, kExpiry);
    Put(s.expiryDate, expiry == 0 ? std::string() : DateText(expiry));
    Put(s.quantity, Printf("%ld", long{Get32(r, kQuantity)}));
    CopyText(s.tradingMemberId, r.bytes + kTradingMember, 5);
    Put(s.userId, Printf("%d", Get16(r, kUserId)));
    Put(s.branchId, Printf("%d", Get16(r, kBranch)));
    // Remarks keep their trailing blanks, unlike the fields copied with CopyText.
    CopyTextKeepBlanks(s.remarks, r.bytes + kRemarks, 30);
    // Only 1 is a client; any other value, 0 included, prints as PRO.
    Put(s.proClient, Get16(r, kProClient) == 1 ? "CLI" : "PRO");
    CopyText(s.participant, r.bytes + kParticipant, 12);
}

std::vector<std::string> COTPrintHandler::ExerciseTextLines(const EXPL_CONF& r) {
    EXERCISE_SLIP s;
    FillExerciseSlipData(s, r);
    ldb_instrument_info instrument{};
    char name[7];
    CopyText(name, r.bytes + kInstrument, 6);
    // The strike and option type are blanked only when the lookup succeeds (0) and the id is in
    // range: id 201 loses them, id 200 keeps them. If the lookup fails, the slip prints them as
    // filled.
    if (CSlipLookup::Get().GetInstrumentInfo(name, instrument) == 0 && instrument.instrument_id >= kFirstFuturesCode &&
        instrument.instrument_id <= kLastFuturesCode) {
        s.strikePrice[0] = '\0';
        s.optionType[0] = '\0';
    }
    // When the request kind is not 1, or the exercise kind is neither 1 nor 2, this line stays a
    // bare break and the slip goes on with the quantity.
    std::string first = "\n\r";
    if (Get16(r, kRequestKind) == kRequestExercise) {
        const char* market = MarketText(Get16(r, kMarketType));
        const int16_t kind = Get16(r, kExerciseKind);
        if (kind == 1) {
            first += Printf("\n\rExercise Request:E%s of TM:%s \n\r", s.requestNumber, s.tradingMemberId) +
                     Printf(" %s %s %s %s %s %s\n\r", s.instrument, s.symbol, s.expiryDate, s.strikePrice,
                            s.optionType, market);
        } else if (kind == 2) {
            first += Printf("\n\rDon't Exercise Request:E%s of TM:%s \n\r", s.requestNumber, s.tradingMemberId) +
                     Printf(" %s %s %s %s %s %s \n\r", s.instrument, s.symbol, s.expiryDate, s.strikePrice,
                            s.optionType, market);
        }
    }
    const std::string proClient = s.proClient;
    return {
        first,
        "For Qty:" + std::string(s.quantity) + " For " + proClient +
            (proClient != "PRO" ? " " + std::string(s.accountNumber) : "") + " For Participant:" + s.participant +
            " For UserID:" + s.userId + " Branch:" + s.branchId + "\n\r",
        Heading(r) + " at:" + s.requestTime + "\n\r",
        Printf("Remarks:%s\n\r", s.remarks),
        "\n\r",
    };
}

void COTPrintHandler::FormatExerciseText(EXPL_CONF record) { PrintRunningTextSlip(ExerciseTextLines(record)); }

void COTPrintHandler::FormatExerciseTable(EXPL_CONF r) {
    using namespace slipdraw;
    EXERCISE_SLIP s;
    FillExerciseSlipData(s, r);
    const bool exercise = Get16(r, kRequestKind) == kRequestExercise;
    const int16_t kind = Get16(r, kExerciseKind);
    // The drawing function refers to this method's locals, so it may run only before the method
    // returns. Text is placed by column and row, so a new field needs a free cell, and a longer
    // text can run into its neighbour: the request type starts at column 16 and the next label at
    // 34.
    PrintLabelledSlip(" ", [&](COTPrintHelper& h, CFont& light, CFont& bold) {
        Title(h, 1, Heading(r), bold);
        Text(h, 4, 3, "REQUEST TYPE", bold);
        Text(h, 34, 3, "REQUEST NO", bold);
        Text(h, 63, 3, "DATE", bold);
        // An unknown exercise kind or another request kind leaves the type empty; the request
        // number and the account are skipped too when the request kind is not 1.
        Text(h, 16, 3, !exercise ? "" : kind == 1 ? "EXERCISE " : kind == 2 ? "DON'T EXERCISE " : "", light);
        if (exercise) Text(h, 44, 3, Printf(": E%s", s.requestNumber), light);
        // The slip carries the day it is printed: DateText takes 0 as today.
        Text(h, 67, 3, Printf(" : %-s", DateText(0).c_str()), light);
        Text(h, 4, 4, "REQUEST TIME", bold);
        Text(h, 34, 4, "PRO/CLI", bold);
        Text(h, 16, 4, Printf(": %s", s.requestTime), light);
        Text(h, 44, 4, Printf(": %s", s.proClient), light);
        Label(h, 4, 5, kTextSlipExerciseUsr, bold);
        Label(h, 50, 5, kTextSlipExerciseBr, bold);
        Text(h, 14, 5, Printf(" : %-5s", s.userId), light);
        Text(h, 65, 5, Printf(" : %-3s", s.branchId), light);
        Text(h, 63, 7, "A/C", bold);
        if (exercise) Text(h, 67, 7, Printf(": %s", s.accountNumber), light);
        Label(h, 4, 8, kTextSlipParticipant, bold);
        Text(h, 16, 8, Printf(": %s", s.participant), light);
        Text(h, 4, 10, "REQUEST DETAILS", bold);
        Text(h, 4, 12, "INSTRUMENT", bold);
        Label(h, 18, 12, kTextSlipSymbol, bold);
        Text(h, 29, 12, "EXPIRY DATE", bold);
        Text(h, 55, 12, "STR. PRICE", bold);
        Text(h, 66, 12, "OPT. TYPE", bold);
        // Tests the text, not the number, so it depends on FillExerciseSlipData writing exactly
        // "-1".
        const bool noStrike = std::string(s.strikePrice) == "-1";
        Text(h, 4, 13, Printf("%-4s", s.instrument), light);
        Text(h, 18, 13, Printf("%2s", s.symbol), light);
        Text(h, 34, 13, Printf("%7s", s.expiryDate), light);
        Text(h, 55, 13, noStrike ? "" : s.strikePrice, light);
        Text(h, 66, 13, noStrike ? "" : Printf("%5s", s.optionType), light);
        Label(h, 4, 15, kTextSlipQuantity3, bold);
        Text(h, 24, 15, "MKT TYPE", bold);
        Text(h, 34, 15, "TMID", bold);
        Text(h, 4, 16, Printf("%-5s", s.quantity), light);
        Text(h, 24, 16, MarketWord(Get16(r, kMarketType)), light);
        Text(h, 34, 16, Printf("%5s", s.tradingMemberId), light);
        Label(h, 4, 18, kTextSlipRemarks, bold);
        Text(h, 4, 19, Printf("%-5s", s.remarks), light);
    });
}
