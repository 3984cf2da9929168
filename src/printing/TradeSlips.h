// The trade confirmation slip, shared by the trade and give-up slips: one
// trade event, filled from the host's trade or give-up confirmation or a
// stored trade or give-up record and printed in either layout.
#pragma once

#include <cstdint>
#include <string>

#include "printing/SlipDraw.h"

struct TRADE_SLIP {
    int16_t code;
    char instrument[7];
    char symbol[11];
    char series[3];
    int32_t expiry;
    int32_t strike;
    char option_type[3];
    double order_number;
    int32_t trade_number;
    int32_t quantity;
    int32_t price;
    int16_t buy_sell;
    char account[11];
    int16_t book_type;
    int32_t order_time;
    int32_t trade_time;
    char remarks[26];
    char participant[13];
    char giveup_participant[13];
    char counter_party[6];
    int16_t pro_client;
    char open_close;
    int32_t user_id;
    int16_t branch;
    char cover;
};

// The derivatives texts of a trade: price, strike and value by the
// contract's precision and multiplier, the expiry and the book letter.
struct CdTradeAmounts {
    std::string price, strike, value, expiry, bookLetter;
    bool hasStrike = false;
    static CdTradeAmounts Of(const TRADE_SLIP& slip);
    // The slip's contract with these texts, for the labelled layout.
    slipdraw::Contract ContractOf(const TRADE_SLIP& slip) const;
};
// The title at line, the date two lines below it and the order number two below that.
void DrawTradeHead(COTPrintHelper& h, int line, const std::string& title, double orderNumber, CFont& light,
                   CFont& bold);
// The BUY/SELL, PRICE, QUANTITY, VALUE and MKT headings at line, their values two lines below.
void DrawCdTradeRow(COTPrintHelper& h, int line, const TRADE_SLIP& s, const CdTradeAmounts& a, CFont& light,
                    CFont& bold);

// The running text's remarks, user and branch line of a derivatives trade.
std::string CdRemarksLine(const TRADE_SLIP& slip);

// The byte offsets of the host's 296-byte trade confirmation.
namespace tradeconf {
constexpr int kTransactionCode = 10, kOrderNumber = 40, kUserId = 54, kAccount = 58, kBuySell = 68,
              kTradeNumber = 96, kQuantity = 100, kPrice = 104, kTradeTime = 114, kCounterParty = 126,
              kInstrument = 136, kSymbol = 142, kExpiry = 152, kStrike = 156, kOptionType = 160, kOpenClose = 164,
              kBookDigit = 166, kModifiedQuantity = 168, kParticipant = 182;
constexpr int kSize = 296;
}  // namespace tradeconf

// The byte offsets of the host's 122-byte give-up confirmation.
namespace giveupconf {
constexpr int kTransactionCode = 10, kOrderNumber = 42, kTradeNumber = 50, kInstrument = 54, kSymbol = 60,
              kExpiry = 70, kStrike = 74, kOptionType = 78, kQuantity = 82, kPrice = 86, kBuySell = 96,
              kBookType = 98, kGiveUpTime = 100, kOpenClose = 105, kParticipant = 107;
constexpr int kSize = 122;
}  // namespace giveupconf
