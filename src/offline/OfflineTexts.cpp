// The texts of the offline error codes, and the order object's refusals
// (string-table messages) turned into codes, so that every failure ends as
// one code on its line.
#include <cstdint>

#include "offline/COfflnOrdHelperFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"

using orderentry::StringText;

namespace {

// One row of a code table. A row with a literal text leaves message at 0, which is not looked up,
// because TextOf tests text first. The two tables are separate because one code can read
// differently for each kind of order: 1615 is a price format error in the first and an invalid
// first leg price in the second.
struct CodeText {
    int32_t code;
    const char* text;  // null: the string-table text of `message`
    unsigned message;
};

// The texts of normal-order codes (GetRejectText).
constexpr CodeText kRejectTexts[] = {
    {512, "Trading member not active", 0},
    {513, "Invalid Contract Descriptor", 0},
    {514, "Order entry in normal market not allowed", 0},
    {518, "Trading member not eligible in normal market", 0},
    {522, "Contract not allowed to trade in normal market", 0},
    {526, "Contract maturity date expired", 0},
    {527, "Contract not available for trading", 0},
    {528, "Price not a multiple of tick size", 0},
    {529, "Quantity not multiple of regular lot", 0},
    {531, "DQ not multiple of regular lot", 0},
    {532, "TM code not allowed in Client A/c No.", 0},
    {533, "MF condition not valid", 0},
    {534, "AON\xA0" "condition not valid", 0},  // a no-break space
    {535, "MF qty required", 0},
    {536, "MF greater than DQ", 0},
    {538, "Limit price less than Trg price", 0},
    {539, "Limit price greater than Trg price", 0},
    {542, "Invalid participant", 0},
    {543, "Participant not active", 0},
    {544, "Order qty exceeds issued capital", 0},
    {548, "Invalid data record", 0},
    {1314, "Trg price mandatory", 0},
    {1315, "Max. GTDays not valid", 0},
    {1450, "GTDate less than System date", 0},
    {1566, "Order qty mandatory", 0},
    {1567, "Qty not a multiple of regular lot", 0},
    {1570, "GTD duration cannot be a day", 0},
    {1572, "GTD details not specified", 0},
    {1573, "Invalid Terms", 0},
    {1581, "MIN FILL QTY must be greater than, and a regular lot multiple", 0},
    {1593, "Order price mandatory", 0},
    {1594, "MF qty greater than order qty", 0},
    {1615, "Invalid price format for this Contract type", 0},
    {1616, "Invalid volume format for this Contract type", 0},
    {1627, "Invalid value in GTDays", 0},
    {1651, "Invalid contract descriptor", 0},
    {1654, "Invalid Pro / Cli", 0},
    {1669, "GTDate month is inadmissible", 0},
    {1687, "GTD exceeds expiry date", 0},
    {1757, "GTDate in invalid format", 0},
    {3260, "Invalid Broker Id", 0},
    {5054, "DQ lesser than percentage specified", 0},
    {5074, "DQ greater than order qty", 0},
    {8566, "Contract suspended in normal market", 0},
    {8571, "Contract expelled", 0},
    {16322, "MF qty not multiple of regular lot", 0},
    {16695, nullptr, kTextAccountDebarred},
    {18001, "Disclosed Quantity entry not allowed", 0},
    {18002, "Immediate OR Cancel\tentry not allowed", 0},
    {18003, "Minimum Fill OR All or None entry not allowed", 0},
    {18004, "Invalid Booktype", 0},
    {18005, "Invalid Buy/Sell", 0},
    {18006, "Invalid Instruction", 0},
    {18007, "Invalid Disclosed Quantity", 0},
    {18008, "Invalid Trigger Price", 0},
    {18009, "Invalid PRO/CLI", 0},
    {18011, "Invalid Open Close", 0},
    {18012, "Invalid Cover Uncover", 0},
    {18018, "Invalid MIT Type", 0},
    {18019, "Minimum Fill quantity not allowed", 0},
    {18020, "Invalid Order Type", 0},
    {18021, nullptr, kTextMarketOrderNotForBoc},
    {18064, nullptr, kTextAwayFromReference},
    {18237, nullptr, kTextPanNotOfAccount},
    {18305, "ACCOUNT NO. must be entered.", 0},
};

// The texts of spread-order codes (GetValidationText).
constexpr CodeText kValidationTexts[] = {
    {528, "Price difference not a multiple of tick size", 0},
    {529, "Quantity not multiple of regular lot", 0},
    {532, "TM code not allowed in Client A/c No.", 0},
    {542, "Invalid participant", 0},
    {543, "Participant not active", 0},
    {1566, "Order qty mandatory", 0},
    {1573, "Invalid Terms", 0},
    {1593, "Order price mandatory", 0},
    {1615, "Invalid 1st leg price", 0},
    {1616, "Invalid volume format", 0},
    {1651, "Invalid contract descriptor", 0},
    {7747, "Not a valid derivative contract", 0},
    {8566, "Contract suspended in normal market", 0},
    {16204, "Spread Price Difference exceeds limit set by user", 0},
    {16633, "Buy/Sell combination error", 0},
    {16695, nullptr, kTextAccountDebarred},
    {18005, "Invalid 1st leg Buy/Sell", 0},
    {18006, "Invalid Instruction", 0},
    {18009, "Invalid PRO/CLI", 0},
    {18011, "Invalid Open Close", 0},
    {18012, "Invalid Cover Uncover", 0},
    {18020, "Invalid Order Type", 0},
    {18021, nullptr, kTextMarketOrderNotForBoc},
    {18050, "Invalid 2nd Leg Buy/Sell", 0},
    {18051, "Invalid price difference", 0},
    {18052, "Invalid 2nd leg price", 0},
    {18053, "Invalid 2nd leg qunatity", 0},
    {18054, "Second leg should be of later expiry", 0},
    {18055, "Quantity is greater than freeze quantity", 0},
    {18056, "Price difference is Beyond Days range", 0},
    {18237, nullptr, kTextPanNotOfAccount},
    {18305, "Invalid Account No.", 0},
};

// Searches one table from top to bottom and returns the text of the first row with the code. The
// rows stand in ascending order, but the search does not depend on it. The size N comes from the
// array itself, so a new row needs no count changed.
template <size_t N>
std::string TextOf(const CodeText (&table)[N], int code) {
    // A row such as 16695 has a null text, so its wording is fetched from the string table at the
    // time of the call; the other rows return their literal.
    for (const CodeText& row : table)
        if (row.code == code) return row.text != nullptr ? row.text : StringText(row.message);
    // An unknown code gives an empty string, not an error. The table asked matters: 7747 has a
    // text among the spread codes but none among the normal ones, so a caller that needs something
    // to show must handle the empty case.
    return {};
}

// The order object's message (10000 has no text in this program's table:
// the order object never names it).
constexpr unsigned kMessageMemberNotActive = 10000;

// Pairs a string-table message with an error code. The relation runs one way only: several
// messages may share a code, so the message cannot be found again from the code.
struct MessageCode {
    unsigned message;
    int32_t code;
};

// One table serves both normal and spread orders. Three messages about the normal market, one
// general and one for each leg, all become 522, and both a missing and an invalid minimum fill
// become 535. Each code used here has a row in at least one of the two text tables; a new code
// without one would be shown as an empty text.
constexpr MessageCode kMessageCodes[] = {
    {kTextAwayFromReference, 18064},
    {kMessageMemberNotActive, 512},
    {kTextIneligibleNormalMarket, 518},
    {kTextParticipantInvalid, 542},
    {kTextParticipantInactive, 543},
    {kTextInvalidGoodTillDate, 1572},
    {kTextDateNotDdMmmYyyy, 1757},
    {kTextDateNotWorkDateAfterToday, 1450},
    {kTextMaximumGtdDays, 1315},
    {kTextInvalidGoodTillDays, 1627},
    {kTextAonNotAllowed, 534},
    {kTextTriggerPriceMandatory, 1314},
    {kTextPriceNotTickMultiple, 528},
    {kTextPriceMustBeEntered, 1593},
    {kTextNotAllowedInNormalMarket, 522},
    {kTextPriceAboveMaximum, 18056},
    {kTextLeg1NotInNormalMarket, 522},
    {kTextAccountDebarred, 16695},
    {kTextMarketOrderNotForBoc, 18021},
    {kTextSuspendedInNormalMarket, 8566},
    {kTextMaturityDateOver, 526},
    {kTextNotAdmittedToTrade, 527},
    {kTextContractExpelled, 8571},
    {kTextQuantityInvalid, 1567},
    {kTextQuantityMustBeEntered, 1566},
    {kTextQuantityNotRegularLotMultiple, 529},
    {kTextQuantityExceedsIssuedCapital, 544},
    {kTextAccountIsOwnMemberId, 532},
    {kTextDisclosedQuantityInvalid, 18007},
    {kTextDisclosedQtyNotBelowOrderQty, 531},
    {kTextDisclosedPercentOfVolume, 5054},
    {kTextLimitBelowTrigger, 538},
    {kTextLimitAboveTrigger, 539},
    {kTextMinFillInvalid, 535},
    {kTextMinFillNotAllowedForContract, 533},
    {kTextMinFillQuantityMustBeEntered, 535},
    {kTextMinFillNotRegularLotMultiple, 16322},
    {kTextMinFillNotBelowQuantity, 1594},
    {kTextMinFillAboveDisclosed, 536},
    {kTextNotAValidContract, 1651},
    {kTextInvalidContract, 513},
    {kTextQuantityBelowMinimumLot, 529},
    {kTextDisclosedBelowMinimumLot, 531},
    {kTextProNotForParticipant, 542},
    {kTextAccountNumberMustBeEntered, 18305},
    {kTextBookNotValidForMarket, 18004},
    {kTextMinFillAonNotForBook, 18003},
    {kTextDisclosedQtyNotAllowed, 18001},
    {kTextMinFillNotAllowed, 18019},
    {kTextDataNotAvailable, 7747},
    {kTextSecondLegExpiry, 18054},
    {kTextAboveFreezeQuantity, 18055},
    {kTextPriceNotValid, 18051},
    {kTextLeg2NotInNormalMarket, 522},
    {kTextPriceDifferenceBeyondRange, 18056},
};

}  // namespace

// Looks in the normal-order table: 528 gives "Price not a multiple of tick size".
std::string COfflnOrdHelperFO::GetRejectText(int code) { return TextOf(kRejectTexts, code); }

// Looks in the spread table, where the same 528 speaks of the price difference instead. Passing a
// spread code to the other function can give the wrong wording or none.
std::string COfflnOrdHelperFO::GetValidationText(int code) { return TextOf(kValidationTexts, code); }

// Turns a message id into the code that belongs on the order's line. kTextMinFillAboveDisclosed,
// for example, becomes 536, for which GetRejectText then gives "MF greater than DQ".
int32_t COfflnOrdHelperFO::CodeOfMessage(int32_t messageId) {
    // The first matching row wins, so a second row for the same message would have no effect. The
    // cast brings the unsigned table id to the signed type of the argument, so that the comparison
    // does not mix the two.
    for (const MessageCode& row : kMessageCodes)
        if (static_cast<int32_t>(row.message) == messageId) return row.code;
    // An id without a row is passed through unchanged, so the failure keeps a number instead of
    // being lost. The text functions then find a text for it only if one of their rows has that
    // same number as its code.
    return messageId;
}

// Must run after the refusal has set m_nMessageId, since it reads that field and overwrites
// whatever m_nErrorCode held before. The message id itself is left as it was, so a second call
// without a new message gives the same code.
void COfflnOrdHelperFO::MapOrderMessageToCode() { m_nErrorCode = CodeOfMessage(m_nMessageId); }
