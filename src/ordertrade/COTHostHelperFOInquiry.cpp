// The order and trade inquiry replies turned into the window's order record:
// what the modification and cancellation windows show before the user
// confirms. The dispatcher has checked that the reply holds the record.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/OrderKinds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/OrderTextFields.h"
#include "ordertrade/HostRecords.h"
#include "runtime/CUtility.h"

using msgarea::Reverse16;
using msgarea::Reverse32;
using msgarea::ReverseDouble;

namespace {

// Decodes a host reply at fixed byte offsets into the caller's record. UnpackOrderDetails does the
// main work; UnpackAuctionOrderDetails runs it first and then replaces the fields an auction shows
// differently, while UnpackTradeDetails edits a copy of the record and writes it back at the end.
// Reverse16 and Reverse32 swap the bytes inside the reply itself, so a field may go through them
// once and its value must be kept for later use. Fields that a branch skips keep what the record
// held before.
constexpr int16_t kCdMarket = 1;


// With dropBlanks every blank goes, inner ones too. The order record's expiry is stored that way;
// the trade record's expiry and the good-till date keep their blanks.
std::string DateText(int32_t t, bool dropBlanks) {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(t, date, nullptr);
    std::string s(date);
    if (dropBlanks) s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

std::string StrikeText(int32_t strike, int decimals) {
    // A negative strike is not scaled: whatever its value, the text is "-1", the mark the auction
    // unpacking writes too.
    if (strike < 0) return "-1";
    char buf[32];
    std::snprintf(buf, sizeof buf, BuildFloatFormat(-1, decimals, 1).c_str(), strike / CUtility::kCdPriceScale);
    return buf;
}

std::string LongText(int32_t v) { return std::to_string(static_cast<long>(v)); }

}  // namespace

void COTHostHelperFOImpl::UnpackOrderDetails(HostMessage reply, ORDER_INFO* o) {
    uint8_t* d = reply.data;
    COTHostLink* link = GetLink();
    o->auction_role = static_cast<char>(d[40]);
    char period[8];
    CUtility::SecondsToMinSec(Reverse16(d + 42), period);
    ordertrade::OverwriteText(o->first_time, period);
    CUtility::SecondsToMinSec(Reverse16(d + 44), period);
    ordertrade::OverwriteText(o->second_time, period);
    o->token = Reverse32(d + 54);
    msgarea::CopyTrimmed(o->instrument_name, sizeof o->instrument_name, d + 58, 6);
    msgarea::CopyTrimmed(o->symbol, sizeof o->symbol, d + 64, 10);
    const int decimals = link != nullptr ? link->GetPriceDecimals(o->symbol) : 4;
    ordertrade::OverwriteText(o->expiry_date, DateText(Reverse32(d + 74), true));
    ordertrade::OverwriteText(o->strike_price, StrikeText(Reverse32(d + 78), decimals));
    msgarea::CopyTrimmed(o->option_type, sizeof o->option_type, d + 82, 2);
    o->order_number = ReverseDouble(d + 98);
    const uint16_t flags = static_cast<uint16_t>(d[164] | d[165] << 8);  // least significant byte first
    // Kept in a local because the read swaps the two bytes in the reply; the counterparty test and
    // the early return for book 7 below depend on it.
    const int16_t book = Reverse16(d + 116);
    switch (book) {
        case 1: case 2: case 4: case 5: case 7: o->book_type = book; break;
        // Book 3 is split in the record: with the market-if-touched flag it is stored as 10,
        // without it as 3.
        case 3: o->book_type = (flags & kOrderFlagMarketIfTouched) ? 10 : 3; break;
        default: break;  // 6 and unknown books leave the record's book
    }
    if (book == 4) msgarea::CopyTrimmed(o->counterparty_id, sizeof o->counterparty_id, d + 86, 5);
    o->side = Reverse16(d + 118) == 2 ? 2 : 1;
    const int32_t disclosed = Reverse32(d + 120);
    const int32_t disclosedRemaining = Reverse32(d + 124);
    // The remaining amount decides whether to write, but the text is the full disclosed amount: 50
    // disclosed with 20 remaining gives "50"; with 0 remaining the record's text stays.
    if (disclosedRemaining != 0) ordertrade::OverwriteText(o->disclosed_quantity, LongText(disclosed));
    ordertrade::OverwriteText(o->quantity, LongText(Reverse32(d + 128)));
    o->quantity_traded = Reverse32(d + 136);
    const int32_t price = Reverse32(d + 140);
    // The opening flag wins over any price. Otherwise 0, 1 and plus or minus 2147483647 count as
    // no limit and give 'M'. Only 'L' writes the price text, so with 'A' and 'M' the record keeps
    // its earlier one.
    if (flags & kOrderFlagAtOpening) {
        o->price_kind = 'A';
    } else if (price != 0 && price != 1 && price != 2147483647 && price != -2147483647) {
        o->price_kind = 'L';
        char buf[CUtility::kPriceTextSize] = {};
        CUtility::FormatPrice(price, buf, decimals, kCdMarket);
        ordertrade::OverwriteText(o->price, buf);
    } else {
        o->price_kind = 'M';
    }
    const int32_t trigger = Reverse32(d + 144);
    if (trigger != 0) {
        char buf[CUtility::kPriceTextSize] = {};
        CUtility::FormatPriceText(trigger, buf, decimals, kCdMarket);
        const char* p = buf;
        while (*p == ' ') ++p;
        ordertrade::OverwriteText(o->trigger_price, p);
    }
    // Read before the flags are tested: UnpackAuctionOrderDetails later takes these four bytes as
    // already swapped, whichever validity was chosen.
    const int32_t goodTill = Reverse32(d + 148);
    // The first flag set wins, in the order tested. With none set the number itself decides: 7 is
    // a count of days, 1000 or more an exchange time turned into a date.
    if (flags & kOrderFlagDay) o->validity = validity::kDay;
    else if (flags & kOrderFlagGtc) o->validity = validity::kGoodTillCancelled;
    else if (flags & kOrderFlagIoc) o->validity = validity::kImmediateOrCancel;
    else if (goodTill < 1000) {
        o->validity = validity::kGoodTillDays;
        // Up to 999 days fill the three-character area; its readers stop at its end.
        const std::string days = LongText(goodTill);
        std::memset(o->good_till_days, 0, sizeof o->good_till_days);
        std::memcpy(o->good_till_days, days.data(), std::min(days.size(), sizeof o->good_till_days));
    } else {
        o->validity = validity::kGoodTillDate;
        ordertrade::OverwriteText(o->good_till_date, DateText(goodTill, false));
    }
    if (flags & kOrderFlagMark100) o->carried_flag = 1;
    // These tests set values but do not clear them, so a reused record keeps its old ones. The
    // later test wins: with both trigger flags the kind is 3, and a minimum fill further down
    // replaces the 1 of all-or-none with 2.
    if (flags & kOrderFlagStopLoss) o->trigger_kind = 4;
    if (flags & kOrderFlagMarketIfTouched) o->trigger_kind = 3;
    if (flags & kOrderFlagAllOrNone) o->fill_condition = 1;
    o->entry_time = Reverse32(d + 152);
    const int32_t minFill = Reverse32(d + 156);
    o->last_modified_time = Reverse32(d + 160);
    if (flags & kOrderFlagMinimumFill) {
        o->fill_condition = 2;
        ordertrade::OverwriteText(o->min_fill_quantity, LongText(minFill));
    }
    ordertrade::OverwriteText(o->branch_id, std::to_string(Reverse16(d + 166)));
    ordertrade::OverwriteText(o->user_id, LongText(Reverse32(d + 168)));
    if (d[177] != ' ')
        msgarea::CopyTrimmed(o->remarks, sizeof o->remarks, d + 177, 24);
    else
        o->remarks[0] = '\0';
    o->open_close = static_cast<char>(d[201]);
    o->order_letter = 'U';  // cover/uncover
    msgarea::CopyTrimmed(o->participant, sizeof o->participant, d + 202, 12);
    const int16_t proClient = Reverse16(d + 214);
    bool client = proClient == 1;
    if (proClient == 0) client = std::memcmp(d + 106, d + 172, 5) == 0;
    // The record numbers this the other way round from the host: a host value of 1 is stored as 2,
    // and 2 as 1. The account is copied for a client order only.
    o->pro_client = client ? 2 : 1;
    if (client) msgarea::CopyTrimmed(o->account, sizeof o->account, d + 106, 10);
    o->settlement_choice = Reverse16(d + 216);
    const uint8_t add = d[218];
    const bool boc = add & kAddFlagBoc, col = add & kAddFlagCol;
    // Both flags give 3, kAddFlagCol alone 1, kAddFlagBoc alone 2, neither 0.
    o->collateral_kind = static_cast<int16_t>(boc && col ? 3 : col ? 1 : boc ? 2 : 0);
    if (book == 7) return;  // the auction record ends before the PAN and the echo fields
    if (proClient == 1 || proClient == 2) msgarea::CopyTrimmed(o->pan, sizeof o->pan, d + 240, 10);
    o->algo_id = Reverse32(d + 250);
    o->algo_category = Reverse16(d + 254);
    // Reverses bytes 256 to 263 by hand: activity_ref[0] comes from d[263], activity_ref[7] from
    // d[256].
    for (int i = 0; i < 8; ++i) o->activity_ref[i] = d[263 - i];
}

void COTHostHelperFOImpl::UnpackAuctionOrderDetails(HostMessage reply, ORDER_INFO* o) {
    // Has to run first: it fills the expiry, strike, option type and book that the lines below
    // replace, and it swaps the bytes at 148 that are read again at the end.
    UnpackOrderDetails(reply, o);
    ordertrade::OverwriteText(o->expiry_date, "-1");
    ordertrade::OverwriteText(o->strike_price, "-1");
    ordertrade::OverwriteText(o->option_type, "XX");
    ordertrade::OverwriteText(o->series, "GS");
    o->book_type = book::kAuction;
    // The field was reversed in place already: read it in machine order.
    int32_t auction;
    std::memcpy(&auction, reply.data + 148, 4);
    ordertrade::OverwriteText(o->auction_number, LongText(auction));
}

void COTHostHelperFOImpl::UnpackTradeDetails(HostMessage reply, ORDER_INFO* record) {
    // The trade window's record is the trade form of the order record.
    static_assert(sizeof(TRADE_INFO) == sizeof(ORDER_INFO));
    TRADE_INFO t;
    // Starting from the caller's record keeps the fields this reply does not carry; copying the
    // bytes avoids reading one type through a pointer to the other.
    std::memcpy(&t, record, sizeof t);
    uint8_t* d = reply.data;
    COTHostLink* link = GetLink();
    msgarea::CopyTrimmed(t.instrument_name, sizeof t.instrument_name, d + 44, 6);
    msgarea::CopyTrimmed(t.symbol, sizeof t.symbol, d + 50, 10);
    const int decimals = link != nullptr ? link->GetPriceDecimals(t.symbol) : 4;
    ordertrade::OverwriteText(t.expiry_date, DateText(Reverse32(d + 60), false));
    ordertrade::OverwriteText(t.strike_price, StrikeText(Reverse32(d + 64), decimals));
    msgarea::CopyTrimmed(t.option_type, sizeof t.option_type, d + 68, 2);
    t.trade_number = Reverse32(d + 72);
    // The field is read once and the stored number reused for both texts, since a second Reverse32
    // would swap the bytes back.
    t.trade_quantity = Reverse32(d + 76);
    ordertrade::OverwriteText(t.quantity, LongText(t.trade_quantity));
    ordertrade::OverwriteText(t.second_quantity, LongText(t.trade_quantity));
    t.trade_price = Reverse32(d + 80);
    char buf[32];
    std::snprintf(buf, sizeof buf, BuildFloatFormat(-1, decimals, 1).c_str(), t.trade_price / CUtility::kCdPriceScale);
    ordertrade::OverwriteText(t.price, buf);
    ordertrade::OverwriteText(t.market_type, std::string(1, static_cast<char>(d[84])));
    t.sell_open_close = static_cast<char>(d[105]);
    t.buy_open_close = static_cast<char>(d[85]);
    msgarea::CopyTrimmed(t.buy_broker_id, sizeof t.buy_broker_id, d + 90, 5);
    msgarea::CopyTrimmed(t.sell_broker_id, sizeof t.sell_broker_id, d + 95, 5);
    ordertrade::OverwriteText(t.user_id, LongText(Reverse32(d + 100)));
    // The side comes as a digit character here, not as a two-byte number as in the order reply:
    // '2' becomes 2.
    t.side = static_cast<int16_t>(d[104] - '0');
    msgarea::CopyTrimmed(t.buy_account, sizeof t.buy_account, d + 106, 10);
    msgarea::CopyTrimmed(t.sell_account, sizeof t.sell_account, d + 116, 10);
    msgarea::CopyTrimmed(t.buy_participant, sizeof t.buy_participant, d + 126, 12);
    msgarea::CopyTrimmed(t.sell_participant, sizeof t.sell_participant, d + 138, 12);
    msgarea::CopyTrimmed(t.buy_pan, sizeof t.buy_pan, d + 154, 10);
    msgarea::CopyTrimmed(t.sell_pan, sizeof t.sell_pan, d + 164, 10);
    t.buy_cover_uncover = 'U';
    t.sell_cover_uncover = 'U';
    std::memcpy(record, &t, sizeof t);
}
