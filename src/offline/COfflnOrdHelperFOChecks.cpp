// The checks of a normal order line: its format, field by field, then the
// order built from it against the local database and the calendar.
#include <cstdlib>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "offline/COfflnOrdHelperFO.h"
#include "offline/OfflineCodes.h"
#include "offline/OfflineLines.h"
#include "orderentry/COrderEntryLink.h"
#include "runtime/CUtility.h"
#include "orderentry/OrderEntryTexts.h"

using localdb::TrimmedField;
using namespace offline::codes;

namespace {

// The highest price a line may carry. ValidateOrderLine compares with >, so a price of exactly
// 9999999.99 still passes and 10000000 is refused.
constexpr double kMaxPrice = 9999999.99;
constexpr int32_t kDaySeconds = 86400;
// 19 * 86400 = 1641600. CheckGoodTill compares with >, so a date exactly 19 days after today is
// still accepted.
constexpr int32_t kMaxGoodTillSeconds = 1641600;    // 19 days

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// strchr also finds the terminating NUL of the allowed text, so a NUL character would count as a
// match without the first test.
bool OneOf(char c, const char* allowed) { return c != '\0' && std::strchr(allowed, c) != nullptr; }

// A price slot read as a decimal number ("MKT" and other texts read 0).
template <size_t N>
double DecimalOf(const char (&slot)[N]) {
    return std::strtod(TrimmedField(slot).c_str(), nullptr);
}

}  // namespace

// The decimals allowed come from the line's symbol, so the same price text can pass for one symbol
// and fail for another. The slot goes with its size because it is a fixed-width field, not a
// terminated string.
int COfflnOrdHelperFO::CheckPriceText(OFF_LINE_ORDER_FO& line) {
    return offline::CheckDecimalSlot(line.Price, sizeof line.Price, false, PriceDecimals(line.Symbol, sizeof line.Symbol))
               ? 1
               : 0;
}

int COfflnOrdHelperFO::CheckTriggerPriceText(OFF_LINE_ORDER_FO& line) {
    return offline::CheckDecimalSlot(line.TriggerPrice, sizeof line.TriggerPrice, false,
                                     PriceDecimals(line.Symbol, sizeof line.Symbol))
               ? 1
               : 0;
}

// Checks the line's own text, without the database. The first failed check returns, so the order
// of the checks decides which error the line shows. SendOrder must call this before
// LineToOrderInfo and CheckOrderLine, which read the same slots as values. The line is changed on
// success, so SendOrder passes its copy in m_CurrentLine, and the order in m_Orders keeps its
// remark.
int COfflnOrdHelperFO::ValidateOrderLine(OFF_LINE_ORDER_FO& l) {
    // Bytes that no field may hold (NUL, controls, above 127) refuse the line
    // before any field is read as text; the remark is never sent.
    if (!offline::HasOnlyPrintableText(reinterpret_cast<const char*>(&l), offsetof(OFF_LINE_ORDER_FO, LineEnd),
                                       offsetof(OFF_LINE_ORDER_FO, Remark), sizeof l.Remark))
        return Fail(kInvalidDataRecord);
    if (!OneOf(l.OpenClose[0], "CO")) return Fail(kInvalidOpenClose);
    if (!OneOf(l.CoverUncover[0], "UV")) return Fail(kInvalidCoverUncover);
    const int64_t book = ParseNumericField(l.BookType);
    if (book < 1 || book > 3) return Fail(kInvalidBookType);
    // Flag '1' goes with book type 3 alone; '0' goes with any of the three book types.
    if (!OneOf(l.MitFlag[0], "01") || (l.MitFlag[0] == '1' && book != 3)) return Fail(kInvalidMitType);
    const int64_t side = ParseNumericField(l.BuySell);
    if (side != 1 && side != 2) return Fail(kInvalidBuySell);
    const int64_t instruction = ParseNumericField(l.Instruction);
    if (instruction < 1 || instruction > 5) return Fail(kInvalidInstruction);
    // Instructions 1, 2 and 5 take no good-till text. For 3 and 4 the slot is read later by
    // CheckGoodTill, as a number of days or as a date.
    if ((instruction == 1 || instruction == 2 || instruction == 5) && !IsBlankField(l.GoodTill))
        return Fail(kInvalidInstruction);
    if (instruction == 2 && Session().m_GoodTillPermission == 0) return Fail(kInvalidInstruction);
    const int64_t terms = ParseNumericField(l.Terms);
    if (!IsBlankField(l.Terms) && terms != 1 && terms != 2) return Fail(kInvalidTerms);
    // A blank minimum fill is accepted as not given, but a written 0 is refused. The disclosed
    // quantity below follows the same rule.
    if (!IsBlankField(l.MinFillQty) && ParseNumericField(l.MinFillQty) == 0) return Fail(kInvalidMinFill);
    const std::string price = TrimmedField(l.Price);
    // "MKT" in any letter case stands in place of a number, so it skips the format check here and
    // the upper limit at the end.
    const bool market = orderentry::EqualsNoCase(price, "MKT");
    if (!market) {
        if (price.empty()) return Fail(kPriceMandatory);
        if (!CheckPriceText(l)) return Fail(kInvalidPriceFormat);
    }
    if (!IsBlankField(l.TriggerPrice) && !CheckTriggerPriceText(l)) return Fail(kInvalidTriggerPrice);
    if (IsBlankField(l.Quantity)) return Fail(kQuantityMandatory);
    if (ParseNumericField(l.Quantity) == 0) return Fail(kInvalidVolumeFormat);
    if (!IsBlankField(l.DisclosedQty) && ParseNumericField(l.DisclosedQty) == 0) return Fail(kInvalidDisclosedQty);
    const int64_t proCli = ParseNumericField(l.ProCli);
    const bool noAccount = IsBlankField(l.AccountNo);
    // The account must agree with the flag: 1 needs a blank account, 2 needs one filled in, and
    // any other value is refused.
    if (!((proCli == 1 && noAccount) || (proCli == 2 && !noAccount))) return Fail(kInvalidProCli);
    const int64_t col = ParseNumericField(l.ColFlag);
    // Zero is a valid value here, unlike in the quantity checks, so a blank or non-numeric slot
    // has to be refused by its own tests instead of by its parsed value.
    if (IsBlankField(l.ColFlag) || !IsNumericField(l.ColFlag) || col > 1) return Fail(kInvalidOrderType);
    // The remark is never sent: cleared (to blanks, so that the result line
    // written from this line stays text).
    std::memset(l.Remark, ' ', sizeof l.Remark);
    if (!market && DecimalOf(l.Price) > kMaxPrice) return Fail(kInvalidPriceFormat);
    return 1;
}

// Builds a contract key from the line's text and looks it up: 1 when the local database has the
// contract, 0 otherwise, also when there is no database. It records no error code; LoadOrderFile
// turns a 0 into the refusal of the whole file.
int COfflnOrdHelperFO::ContractExists(const OFF_LINE_ORDER_FO& l) {
    CKorvexDB* db = Db();
    if (db == nullptr) return 0;
    // A contract field with a byte no contract holds is no contract (a NUL
    // would otherwise cut the key short and find another one).
    if (!offline::HasOnlyPrintableText(l.InstrumentName, offsetof(OFF_LINE_ORDER_FO, sep70) - offsetof(OFF_LINE_ORDER_FO, InstrumentName), 0, 0))
        return 0;
    CONTRACT_DESC key{};
    localdb::SetText(key.instrument_name, TrimmedField(l.InstrumentName));
    localdb::SetText(key.symbol, TrimmedField(l.Symbol));
    localdb::SetText(key.series, "XX");
    key.expiry_date = CUtility::ExpiryTextToExchTime(TrimmedField(l.ExpiryDate).c_str());
    // A blank strike means a contract without one, which the key expresses as strike -1 and option
    // type "XX". CheckOrderLine expects the same "XX" from a future.
    if (IsBlankField(l.StrikePrice)) {
        key.strike_price = -1;
        localdb::SetText(key.option_type, "XX");
    } else {
        std::string strike = TrimmedField(l.StrikePrice);
        // The text is rewritten in place first, because the key holds the strike as a whole number
        // and atol would stop at a decimal point.
        CUtility::ToImpliedDecimalText(strike);
        key.strike_price = static_cast<int32_t>(std::atol(strike.c_str()));
        localdb::SetText(key.option_type, TrimmedField(l.OptionType));
    }
    key.ca_level = -1;  // the contract's highest level
    ldb_security_info contract{};
    return db->LDBReadContract(key, &contract) == 0 ? 1 : 0;
}

// Checks that need more than one field, the calendar or the database. The order must already be
// filled from the same line, since the book type, side, validity and instrument are taken from it
// while prices and quantities are read again from the line.
int COfflnOrdHelperFO::CheckOrderLine(const OFF_LINE_ORDER_FO& l, ORDER_INFO& order) {
    localdb::SetText(order.series, "XX");
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    if (db == nullptr || db->GetInstrumentInfo(order.instrument_name, &instrument) != 0)
        return Fail(kInvalidContractDescriptor);
    // Both ends belong to the range: 1000 still counts as a future, 1001 does not.
    const bool futures = instrument.instrument_id >= 201 && instrument.instrument_id <= 1000;
    if (futures && localdb::FieldText(order.option_type) != "XX") return Fail(kInvalidContractDescriptor);
    if (!CheckGoodTill(l)) return 0;
    // Equal quantities pass: 40 disclosed of 40 is accepted, 50 of 40 is refused.
    if (!IsBlankField(l.DisclosedQty) && ParseNumericField(l.DisclosedQty) > ParseNumericField(l.Quantity))
        return Fail(kDisclosedAboveQuantity);
    if (order.book_type == book::kMarketIfTouched && order.validity == validity::kImmediateOrCancel)
        return Fail(kIocNotAllowed);
    const double limit = DecimalOf(l.Price);
    // A market price reads as 0 and has no limit to compare with the trigger, so it skips these
    // checks.
    if ((order.book_type == book::kStopLoss || order.book_type == book::kMarketIfTouched) && limit != 0) {
        const double trigger = DecimalOf(l.TriggerPrice);
        const bool buy = order.side == 1;
        if (order.book_type == book::kStopLoss) {
            // A stop-loss buy needs its limit at or above the trigger: trigger 105 with limit 100
            // is refused. A sell is the mirror case, and equal prices pass both ways.
            if (buy && trigger > limit) return Fail(kLimitBelowTrigger);
            if (!buy && limit > trigger) return Fail(kLimitAboveTrigger);
        } else {
            // Market-if-touched turns the comparison round: a buy with limit 105 and trigger 100
            // is refused, while limit 100 with trigger 105 passes.
            if (buy && limit > trigger) return Fail(kLimitAboveTrigger);
            if (!buy && trigger > limit) return Fail(kLimitBelowTrigger);
        }
    }
    return 1;
}

int COfflnOrdHelperFO::CheckGoodTill(const OFF_LINE_ORDER_FO& l) {
    const int64_t instruction = ParseNumericField(l.Instruction);
    // The other instructions carry no good-till text, which ValidateOrderLine has already made
    // sure of.
    if (instruction != 3 && instruction != 4) return 1;
    const std::string todayText = Link()->TodayText();
    const int32_t today = CUtility::ExpiryTextToExchTime(todayText.c_str());
    const int32_t expiry = CUtility::ExpiryTextToExchTime(TrimmedField(l.ExpiryDate).c_str());
    if (instruction == 3) {
        const int64_t days = ParseNumericField(l.GoodTill);
        // Today counts as the first day, hence days - 1: for 5 days the last one is today + 4 *
        // 86400 = today + 345600 seconds, which may fall on the expiry but not after it.
        if (static_cast<int64_t>(today) + (days - 1) * kDaySeconds > expiry) return Fail(kGoodTillAfterExpiry);
        return days == 1 ? Fail(kGoodTillOneDay) : 1;
    }
    const char* g = l.GoodTill;
    // The date has nine characters: digits at positions 0, 1 and 5 to 8, letters at 2 to 4. A
    // blank slot fails at the first position.
    for (int i = 0; i < 9; ++i) {
        const bool letter = i >= 2 && i <= 4;
        if (letter ? !IsLetter(g[i]) : !IsDigit(g[i])) return Fail(kGoodTillFormat);
    }
    const int day = (g[0] - '0') * 10 + (g[1] - '0');
    if (day < 1 || day > 31) return Fail(kGoodTillDay);
    static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    bool month = false;
    // The comparison is case-sensitive, so "mar" passes the letter test above but is refused here
    // as a month.
    for (const char* m : kMonths) month = month || std::strncmp(g + 2, m, 3) == 0;
    if (!month) return Fail(kGoodTillMonth);
    const std::string date = TrimmedField(l.GoodTill);
    if (date == todayText) return Fail(kGoodTillOneDay);
    const int32_t goodTill = CUtility::ExpiryTextToExchTime(date.c_str());
    if (goodTill > expiry) return Fail(kGoodTillAfterExpiry);
    if (goodTill < today) return Fail(kGoodTillBeforeToday);
    if (static_cast<int64_t>(goodTill) - today > kMaxGoodTillSeconds) return Fail(kGoodTillTooFar);
    return 1;
}
