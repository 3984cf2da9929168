// The error codes that the offline checks set and the result lines carry
// ("ERR #" and the code), each named once.
#pragma once

#include <cstdint>

namespace offline::codes {

enum : int32_t {
    // A spread line skipped because it failed its checks at load.
    kFailedAtLoad = 0,
    // The line's format.
    kInvalidDataRecord = 548,  // a byte that no field may hold (NUL, a control, above 127)
    kInvalidOpenClose = 18011,
    kInvalidCoverUncover = 18012,
    kInvalidBookType = 18004,
    kInvalidMitType = 18018,
    kInvalidBuySell = 18005,
    kInvalidInstruction = 18006,
    kInvalidTerms = 1573,
    kInvalidMinFill = 1581,
    kPriceMandatory = 1593,
    kInvalidPriceFormat = 1615,
    kInvalidTriggerPrice = 18008,
    kQuantityMandatory = 1566,
    kInvalidVolumeFormat = 1616,
    kInvalidDisclosedQty = 18007,
    kInvalidProCli = 18009,
    kInvalidOrderType = 18020,
    // The order of a normal line.
    kInvalidContractDescriptor = 1651,
    kDisclosedAboveQuantity = 5074,
    kIocNotAllowed = 18002,
    kLimitBelowTrigger = 538,
    kLimitAboveTrigger = 539,
    kGoodTillFormat = 1757,
    kGoodTillDay = 1668,
    kGoodTillMonth = 1669,
    kGoodTillOneDay = 1570,
    kGoodTillAfterExpiry = 1687,
    kGoodTillBeforeToday = 1450,
    kGoodTillTooFar = 1372,
    // The spread line.
    kInvalidLeg2BuySell = 18050,
    kInvalidPriceDifference = 18051,
    kInvalidLeg2Price = 18052,
    kInvalidLeg2Quantity = 18053,
    kBuySellCombination = 16633,
    kInvalidAccount = 18305,
    kSpreadLimitExceeded = 16204,
    // Accounts, participants, PAN.
    kMemberIdAsAccount = 532,
    kInvalidParticipant = 542,
    kParticipantNotActive = 543,
    kAccountDebarred = 16695,
    kPanNotOfAccount = 18237,
    // The close-out line.
    kCloseoutBookNotRegular = 549,
    kCloseoutInstructionNotIoc = 550,
    kClientIdMandatory = 16450,
    kBrokerIdMandatory = 511,
    kInvalidBrokerId = 510,
    kBrokerIdIsOwnMember = 512,
    kInvalidPan = 18061,
    kInvalidColFlag = 18060,
    // The conversion of a short comma-separated line.
    kConvBuySellMissing = 22000,
    kConvInstrumentMissing = 22001,
    kConvSymbolMissing = 22002,
    kConvExpiryMissing = 22003,
    kConvStrikeMissing = 22004,
    kConvOptionTypeMissing = 22005,
    kConvPriceMissing = 22006,
    kConvQuantityMissing = 22007,
    kConvProCliMissing = 22008,
    kConvProCliInvalid = 22009,
    kConvAccountForPro = 22010,
    kConvAccountMissing = 22011,
    kConvEmptyLine = 22012,
    kConvTooManyFields = 22013,
    kConvBuySellTooLong = 22014,
    kConvInstrumentTooLong = 22015,
    kConvSymbolTooLong = 22016,
    kConvExpiryTooLong = 22017,
    kConvStrikeTooLong = 22018,
    kConvOptionTypeTooLong = 22019,
    kConvPriceTooLong = 22020,
    kConvQuantityTooLong = 22021,
    kConvParticipantTooLong = 22022,
    kConvAccountTooLong = 22023,
    kConvParticipantMissing = 22024,
    kConvColFlagMissing = 22025,
    kConvColFlagTooLong = 22026,
};

}  // namespace offline::codes
