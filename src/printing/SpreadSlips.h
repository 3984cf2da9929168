// The spread, two-leg and three-leg order slip: one event on one multi-leg
// order, filled from the host's 480-byte confirmation or a stored spread
// order and printed in either layout.
#pragma once

#include <cstdint>

struct SPREAD_SLIP_LEG {
    char instrument[7];
    char symbol[11];
    int32_t expiryDate;
    int32_t strikePrice;
    char optionType[3];
    int32_t quantity;
    int32_t price;
    int16_t side;
    char openClose;
    char coverUncover;
    uint16_t terms;
};

struct SPREAD_ORDER_SLIP {
    double orderNumber;
    int16_t transCode;
    char tradingMemberId[6];
    int16_t proClient;
    char accountNumber[11];
    char participant[13];
    char remarks[25];
    int32_t priceDifference;
    int16_t bookType;
    int32_t orderTime;
    SPREAD_SLIP_LEG legs[3];
    int16_t collateralType;
};

// The leg terms bits.
namespace legterms {
constexpr uint16_t kAon = 0x0001, kIoc = 0x0002, kGtc = 0x0004, kDay = 0x0008, kMit = 0x0010, kMarket = 0x0040,
                   kAto = 0x0080, kMinFill = 0x8000;
}

// The byte offsets of the host's 480-byte spread order confirmation.
namespace spreadconf {
constexpr int kTransactionCode = 10, kOrderNumber = 98, kAccount = 106, kBookType = 116, kEntryTime = 152,
              kEventTime = 160, kTradingMember = 172, kRemarks = 177, kParticipant = 202, kProClient = 214,
              kOrderType = 218, kPriceDifference = 316;
// Where each leg's fields lie.
struct Leg {
    int instrument, symbol, expiry, strike, optionType, side, quantity, price, terms, openClose;
};
constexpr Leg kLegs[3] = {{58, 64, 74, 78, 82, 118, 132, 140, 164, 201},
                          {324, 330, 340, 344, 348, 360, 374, 382, 394, 396},
                          {404, 410, 420, 424, 428, 440, 454, 462, 474, 476}};
constexpr int kSize = 480;
}  // namespace spreadconf
