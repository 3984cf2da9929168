// The order confirmation slip: one event on one order, filled from the host's
// order message or a stored order record and printed in either layout.
#pragma once

#include <cstdint>

struct ORDER_SLIP {
    int16_t transaction_code;
    char instrument_name[7];
    char symbol[11];
    char series[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    double order_number;
    int32_t disclosed_quantity;
    int32_t quantity;
    int32_t price;
    int32_t trigger_price;
    int32_t good_till;
    int32_t minimum_fill_quantity;
    int16_t buy_sell;
    char account[11];
    int16_t book_type;
    int32_t event_time;
    char remarks[26];
    char participant[13];
    uint16_t cm_terms;
    uint16_t cd_terms;
    int16_t auction_number;
    char participant_type;
    int16_t settlement_period;
    char counter_party[6];
    char trading_member[6];
    int16_t pro_client;
    char open_close;
    char cover;
    uint16_t order_type;
};

// The order terms bits of the two families.
namespace orderterms {
constexpr uint16_t kCmMinFill = 0x0001, kCmAon = 0x0002, kCmIoc = 0x0004, kCmGtc = 0x0008, kCmDay = 0x0010,
                   kCmStopLoss = 0x0020, kCmMarket = 0x0040, kCmAto = 0x0080;
constexpr uint16_t kCdMinFill = 0x8000, kCdAon = 0x0001, kCdIoc = 0x0002, kCdGtc = 0x0004, kCdDay = 0x0008,
                   kCdMit = 0x0010, kCdStopLoss = 0x0020, kCdMarket = 0x0040, kCdAto = 0x0080;
}  // namespace orderterms

// The byte offsets of the host's 316-byte order message read by the slip.
namespace ordermsg {
constexpr int kTransactionCode = 10, kInstrument = 58, kSymbol = 64, kExpiry = 74, kStrike = 78, kOptionType = 82,
              kCounterParty = 86, kOrderNumber = 98, kAccount = 106, kBookType = 116, kBuySell = 118,
              kDisclosed = 120, kQuantity = 128, kPrice = 140, kTrigger = 144, kGoodTill = 148, kEntryTime = 152,
              kMinFill = 156, kActivityTime = 160, kTerms = 164, kTradingMember = 172, kRemarks = 177,
              kOpenClose = 201, kParticipant = 202, kProClient = 214, kOrderType = 218;
constexpr int kSize = 316;
}  // namespace ordermsg
