// The close-out codes' texts, and the order object's refusals (string-table
// messages) turned into close-out codes.
#include <cstdint>

#include "offline/CCloseoutOfflnOrdHelperFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"

using orderentry::StringText;

namespace {

// One row for each close-out code. A row has either its own text and message 0, or a null text and
// the string-table id to use instead.
struct CodeText {
    int32_t code;
    const char* text;  // null: the string-table text of `message`
    unsigned message;
};

// Searched from the top by code, so a code must appear once: a second row for it would never be
// reached. Different codes may share a text, as 529 and 1567 do.
constexpr CodeText kCloseoutTexts[] = {
    {510, "Invalid Broker ID.", 0},
    {511, "Broker ID is Mandatory.", 0},
    {512, "Broker ID cannot be same.", 0},
    {513, "Invalid Contract", 0},
    {514, "Trading member not active", 0},
    {518, "Trading member not eligible in normal market", 0},
    {522, "Contract not allowed to trade in normal market", 0},
    {526, "Contract maturity date expired", 0},
    {527, "Contract not available for trading", 0},
    {528, "Price not a multiple of tick size", 0},
    {529, "Quantity not multiple of regular lot", 0},
    {532, "TM code not allowed in Client A/c No.", 0},
    {542, "Invalid participant", 0},
    {543, "Participant not active", 0},
    {544, "Order qty exceeds issued capital", 0},
    {548, "Invalid data record", 0},
    {549, "Invalid Booktype Only RL Booktype is allowed", 0},
    {550, "Invalid Instruction Only IOC Instruction is allowed", 0},
    {1566, "Order qty mandatory", 0},
    {1567, "Quantity not multiple of regular lot", 0},
    {1593, "Order price mandatory", 0},
    {1615, "Invalid price format for this Contract type", 0},
    {1616, "Invalid volume format for this Contract type", 0},
    {1651, "Invalid contract descriptor", 0},
    {3260, "Invalid Broker Id", 0},
    {8566, "Contract suspended in normal market", 0},
    {8571, "Contract expelled", 0},
    {16450, "Client ID is Mandatory.", 0},
    {16695, "Account is debarred from trading", 0},
    {18005, "Invalid Buy/Sell", 0},
    {18009, "Invalid PRO/CLI", 0},
    {18021, nullptr, kTextMarketOrderNotForBoc},
    {18061, "Invalid PAN.", 0},
    {18063, "PAN ID is not associated with account number", 0},
    {18064, nullptr, kTextAwayFromReference},
    {18305, "ACCOUNT NO. must be entered.", 0},
    {65352, "Member id cannot be same", 0},
};

// The order object's message (10000 has no text in this program's table:
// the order object never names it).
constexpr unsigned kMessageMemberNotActive = 10000;

// Pairs a message id of the order object with the close-out code that is reported for it.
struct MessageCode {
    unsigned message;
    int32_t code;
};

// Several messages may lead to one code: a quantity off the regular lot and one below the minimum
// lot both give 529. Each code used here has a row in kCloseoutTexts; a new one needs a row there
// too, or GetErrorText returns nothing for it.
constexpr MessageCode kCloseoutCodes[] = {
    {kTextAwayFromReference, 18064},
    {kMessageMemberNotActive, 514},
    {kTextParticipantInvalid, 542},
    {kTextProNotForParticipant, 542},
    {kTextParticipantInactive, 543},
    {kTextPriceNotTickMultiple, 528},
    {kTextPriceMustBeEntered, 1593},
    {kTextNotAllowedInNormalMarket, 522},
    {kTextSuspendedInNormalMarket, 8566},
    {kTextMaturityDateOver, 526},
    {kTextNotAdmittedToTrade, 527},
    {kTextContractExpelled, 8571},
    {kTextQuantityInvalid, 1567},
    {kTextQuantityMustBeEntered, 1566},
    {kTextQuantityNotRegularLotMultiple, 529},
    {kTextQuantityBelowMinimumLot, 529},
    {kTextQuantityExceedsIssuedCapital, 544},
    {kTextAccountIsOwnMemberId, 532},
    {kTextNotAValidContract, 1651},
    {kTextInvalidContract, 513},
    {kTextAccountNumberMustBeEntered, 18305},
    {kTextBookNotValidForMarket, 549},
    {kTextPriceAboveMaximum, 1615},
    {kTextAccountDebarred, 16695},
};

}  // namespace

// A code without a row gives an empty string, not an error, so a caller has to expect one. Code
// 514 gives its own text, while 18064 has a null text and is fetched through StringText.
std::string CCloseoutOfflnOrdHelperFO::GetErrorText(int code) {
    for (const CodeText& row : kCloseoutTexts)
        if (row.code == code) return row.text != nullptr ? row.text : StringText(row.message);
    return {};
}

// SendOrder calls this after ValidateCloseOut refuses an order, and the result becomes the error
// code in the order's result line. For example, message 10000 becomes 514, which GetErrorText
// turns into "Trading member not active".
int32_t CCloseoutOfflnOrdHelperFO::MapOrderError(int32_t messageId) {
    for (const MessageCode& row : kCloseoutCodes)
        if (static_cast<int32_t>(row.message) == messageId) return row.code;
    // An id without a row is passed on unchanged, so the result line still carries a number that
    // tells which refusal it was.
    return messageId;
}
