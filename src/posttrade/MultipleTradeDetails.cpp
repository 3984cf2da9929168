/*
 * Gathers one order's live trades from the local database, builds display rows and working records
 * from them, and settles whether the order may be cancelled or modified from here. GetTradeDetails
 * reads the trade rows first, then the order row, and then walks an ordered list of refusal rules.
 * For a modification the new account and participant have their own checks, SetNewClient puts them
 * into a copy of a working record, and FillTradeRequest packs such a record into the fixed-layout
 * host request. Nothing is kept between calls; the working record carries the data from one step
 * to the next.
 */
#include "posttrade/MultipleTradeDetails.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "ordertrade/HostWire.h"
#include "orderentry/TextIds.h"
#include "posttrade/TextIds.h"
#include "runtime/CUtility.h"

namespace multitrade {

namespace {

using namespace ordertrade;

constexpr int16_t kCdMarket = 1;
constexpr int16_t kOrderRow = 1;
constexpr int16_t kTradeRow = 2;
constexpr int16_t kBuy = 1;
constexpr int16_t kClient = 1;
constexpr int16_t kSpreadLeg = 2;
constexpr double kPriceScale = 10000000.0;
constexpr int kDefaultDecimals = 4;
// Trade states: confirmed, modified, of an approved and of a rejected give-up.
constexpr int16_t kTradeConfirmed = 11, kTradeModified = 12, kTradeGiveUpApproved = 17, kTradeGiveUpRejected = 18;
// Order states with an order that has left the book.
constexpr int16_t kOrderCancelled = 5, kOrderGone = 6;

// A field that fills its whole width has no terminating zero, so the length is bounded by the
// field's size.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool IsLiveTrade(int16_t state) {
    return state == kTradeConfirmed || state == kTradeModified || state == kTradeGiveUpApproved ||
           state == kTradeGiveUpRejected;
}

// Stored prices are whole units of one ten-millionth: 825000000 is divided down to 82.5 before it
// is formatted.
std::string PriceText(int32_t units, int decimals) {
    char buf[32] = {};
    FormatFloat(buf, sizeof buf, units / kPriceScale, -1, decimals, 1);
    return buf;
}

// A zero or negative answer from the contract lookup falls back to four decimals.
int Decimals(CKorvexDB& db, const char* symbol) {
    ldb_security_info s{};
    const int d = db.GetSymbolContractInfo(symbol, &s);
    return d > 0 ? d : kDefaultDecimals;
}

std::string DateText(int32_t t) {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(t, date, nullptr);
    return date;
}

TRADE_WORK_INFO WorkingRecord(CKorvexDB& db, const ldb_order_info& t, const std::string& member) {
    TRADE_WORK_INFO w;
    w.instrument = Field(t.instrument_name, sizeof t.instrument_name);
    w.symbol = Field(t.symbol, sizeof t.symbol);
    w.series = "XX";
    w.expiry = DateText(t.expiry_date);
    // A negative strike becomes the exact text "-1", which FillTradeRequest compares against to
    // send -1 instead of converting a price.
    w.strike = t.strike_price < 0 ? "-1" : PriceText(t.strike_price, Decimals(db, t.symbol));
    w.optionType = Field(t.option_type, sizeof t.option_type);
    w.quantity = std::to_string(t.fill_quantity);
    w.tradeSide = w.requestSide = t.buy_sell;
    // Market types 1 to 4 become the characters '1' to '4' and anything else '0', so type 3 gives
    // '3' and type 7 gives '0'.
    w.bookGroup = static_cast<char>('0' + (t.market_type >= 1 && t.market_type <= 4 ? t.market_type : 0));
    w.fillNumber = t.fill_number;
    w.fillQuantity = t.fill_quantity;
    w.fillPrice = t.fill_price;
    const std::string account = Field(t.account_number, sizeof t.account_number);
    const std::string participant = Field(t.participant_code, sizeof t.participant_code);
    // The trade's own side alone is filled; the opposite side keeps its empty texts and blank
    // flags, and TradeHasNewClient and SetNewClient pick the same side from tradeSide.
    if (t.buy_sell == kBuy) {
        w.buyAccount = account;
        w.buyParticipant = participant;
        w.buyBroker = member;
        w.buyOpenClose = 'O';
        w.buyCover = 'U';
    } else {
        w.sellAccount = account;
        w.sellParticipant = participant;
        w.sellBroker = member;
        w.sellOpenClose = 'O';
        w.sellCover = 'U';
    }
    return w;
}

}  // namespace

TRADE_DETAILS GetTradeDetails(CKorvexDB& db, const std::string& orderText, const std::string& account,
                              const std::string& participant, const std::string& member, int mode) {
    TRADE_DETAILS out;
    if (orderText.empty()) {
        out.statusText = kTextMtNoOrderNumber;
        out.refused = true;
        return out;
    }
    // Order numbers are compared as doubles. Text that does not convert becomes 0, and the search
    // then runs for order 0.
    const double order = std::strtod(orderText.c_str(), nullptr);
    ORDER_INDEX_B_KEY key{};
    key.order_number = order;
    // Fill time and fill number start at zero, so the walk begins before the order's first trade.
    key.row_kind = kTradeRow;
    bool found = false, match = false, linked = false, spread = false, giveUpApproved = false, pro = false,
         fullyTraded = true;
    ldb_order_info r{};
    while (db.GetGTOrder(key, &r, kCdMarket) == 0) {
        // The read moves on to whatever row follows in the index, so a row of another kind or
        // another order marks the end of this order's trades.
        if (r.row_kind != kTradeRow || r.order_number != order) break;
        // The key must move past this row before any continue below; otherwise a skipped trade
        // would be read again without end.
        key.fill_time = r.fill_time;
        key.fill_number = r.fill_number;
        if (!IsLiveTrade(r.status)) continue;
        found = true;
        const std::string a = Field(r.account_number, sizeof r.account_number);
        const std::string p = Field(r.participant_code, sizeof r.participant_code);
        // One matching trade lets the whole order through the filter.
        if ((account.empty() || a == account) && (participant.empty() || p == participant)) match = true;
        // A trade under another member id settles the outcome, so the walk stops here. The same
        // holds for a spread leg below. Rows already collected are removed later by the matching
        // rule.
        if (TrimRight(Field(r.broker_id, 5)) != member) {
            linked = true;
            break;
        }
        if (r.trade_type == kSpreadLeg) {
            spread = true;
            break;
        }
        if (r.status == kTradeGiveUpApproved) giveUpApproved = true;
        if (r.pro_client != kClient) pro = true;
        out.trades.push_back(WorkingRecord(db, r, member));
        TRADE_LIST_ROW row;
        row.text[0] = std::to_string(r.fill_number);
        row.text[1] = PriceText(r.fill_price, Decimals(db, r.symbol));
        row.text[2] = std::to_string(r.fill_quantity);
        row.text[3] = r.pro_client == kClient ? "CLI" : "PRO";
        row.text[4] = a;
        if (mode == kCancellation) row.text[5] = p;
        // The test for empty rows picks out the first live trade, so this has to run before the
        // row is added.
        if (mode == kModification && out.rows.empty()) out.newParticipant = p;
        out.rows.push_back(row);
    }

    ldb_order_info o{};
    ORDER_INDEX_B_KEY orderKey{};
    orderKey.order_number = order;
    orderKey.row_kind = kOrderRow;
    const bool orderRead = db.GetOrderInfo(orderKey, &o, kCdMarket) == 0;
    // An order for 10 with 4 remaining has traded 6.
    const int32_t traded = o.quantity - o.quantity_remaining;
    // An order that left the book with nothing traded is not shown, yet orderRead stays true, so
    // the multi-leg refusal is not raised for it.
    if (orderRead && !((o.status == kOrderCancelled || o.status == kOrderGone) && traded <= 0)) {
        ORDER_DETAILS& d = out.order;
        d.shown = true;
        d.buySell = o.buy_sell == kBuy ? "BUY" : "SELL";
        d.instrument = Field(o.instrument_name, sizeof o.instrument_name);
        d.symbol = Field(o.symbol, sizeof o.symbol);
        d.expiry = DateText(o.expiry_date);
        d.strike = o.strike_price > 0 ? PriceText(o.strike_price, Decimals(db, o.symbol)) : "";
        const std::string option = Field(o.option_type, sizeof o.option_type);
        d.optionType = option == "XX" ? "" : option;
        d.traded = std::to_string(traded);
        // The remainder of a cancelled order can no longer trade and counts as 0: an order for 10
        // cancelled after 4 traded shows 4 traded, 0 outstanding, and passes as fully traded.
        d.outstanding = o.status == kOrderCancelled ? "0" : std::to_string(o.quantity_remaining);
        if (d.outstanding != "0") fullyTraded = false;
    }
    // This comes ahead of the rules because without a live trade match is false too, and the
    // filter would be blamed for the refusal. Order details already read stay in the result.
    if (!found) {
        out.statusText = kTextMtNoTrade;
        out.refused = true;
        return out;
    }
    struct Rule {
        bool applies;
        int text;
        bool clearsList;
    };
    // The first rule that applies decides the text, so the order of the entries is the order of
    // precedence. An unmatched filter hides a linked member, and an approved give-up is reported
    // ahead of a PRO trade.
    const Rule rules[] = {
        {!match, kTextMtFilterMismatch, true},
        {linked, kTextMtLinkedMember, true},
        {spread, kTextMtSpread, true},
        {!orderRead, kTextMtMultiLeg, true},
        {!fullyTraded, kTextMtNotFullyTraded, false},
        {giveUpApproved, kTextMtGiveUpApproved, false},
        {pro && mode == kModification, kTextMtProModify, false},
    };
    for (const Rule& rule : rules) {
        if (!rule.applies) continue;
        out.statusText = rule.text;
        out.refused = true;
        // The rows go but out.trades keeps the records gathered so far, so a caller has to test
        // refused before acting on them.
        if (rule.clearsList) out.rows.clear();
        // With the filter unmatched the order's own details are withheld as well, not just its
        // trades.
        if (rule.text == kTextMtFilterMismatch) out.order = ORDER_DETAILS{};
        out.newParticipant.clear();
        return out;
    }
    return out;
}

// The comparison is exact, with no trimming or cutting, and a side other than buy is read as sell.
bool TradeHasNewClient(const TRADE_WORK_INFO& t, const std::string& account, const std::string& participant) {
    return t.tradeSide == kBuy ? t.buyAccount == account && t.buyParticipant == participant
                               : t.sellAccount == account && t.sellParticipant == participant;
}

TRADE_WORK_INFO SetNewClient(const TRADE_WORK_INFO& trade, const std::string& account, const std::string& participant,
                             const std::string& pan) {
    TRADE_WORK_INFO t = trade;
    const bool buy = t.tradeSide == kBuy;
    (buy ? t.buyAccount : t.sellAccount) = account.substr(0, 10);
    (buy ? t.buyParticipant : t.sellParticipant) = participant.substr(0, 12);
    (buy ? t.buyPan : t.sellPan) = pan.substr(0, 10);
    return t;
}

void FillTradeRequest(TRADE_MOD_REQUEST& q, const TRADE_WORK_INFO& t, int16_t code, int32_t userId) {
    // Clearing the whole record first gives a defined zero to each byte that is not written below.
    std::memset(&q, 0, sizeof q);
    PutNative(q.header.code, code);
    // The header's code and length go in native byte order, unlike the numbers of the body, which
    // are written big-endian.
    PutNative(q.header.length, static_cast<int16_t>(sizeof q));
    // The instrument's characters only: the bytes after it stay 0.
    std::memcpy(q.instrument, t.instrument.data(), std::min(t.instrument.size(), sizeof q.instrument));
    PutText(q.symbol, t.symbol.c_str());
    int16_t parts[3] = {1980, 1, 1};
    PutBe32(q.expiry, CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, t.expiry.c_str(), nullptr,
                                                                                     nullptr)));
    // The strike text "-1" skips the conversion and keeps this starting value; other texts lose
    // their decimal point and are read as a whole number.
    int64_t strike = -1;
    if (t.strike != "-1") {
        std::string s = t.strike;
        CUtility::ToImpliedDecimalText(s);
        strike = std::strtoll(s.c_str(), nullptr, 10);
    }
    PutBe32(q.strike, strike);
    PutText(q.option_type, t.optionType.c_str());
    PutBe32(q.trade_number, t.fillNumber);
    PutBe32(q.trade_quantity, t.fillQuantity);
    PutBe32(q.trade_price, t.fillPrice);
    q.market_type[0] = static_cast<uint8_t>(t.bookGroup);
    q.buy_open_close[0] = static_cast<uint8_t>(t.buyOpenClose);
    // A cancellation carries a new quantity of 0; a modification repeats the trade's quantity,
    // since just the client changes.
    PutBe32(q.new_quantity, code == TC_TRADE_MODIFY ? std::strtol(t.quantity.c_str(), nullptr, 10) : 0);
    PutText(q.buy_broker, t.buyBroker.c_str());
    PutText(q.sell_broker, t.sellBroker.c_str());
    PutBe32(q.user, userId);
    q.requesting_side[0] = t.requestSide == kBuy ? '1' : '2';
    q.sell_open_close[0] = static_cast<uint8_t>(t.sellOpenClose);
    PutText(q.buy_account, t.buyAccount.c_str());
    PutText(q.sell_account, t.sellAccount.c_str());
    PutText(q.buy_participant, t.buyParticipant.c_str());
    PutText(q.sell_participant, t.sellParticipant.c_str());
    q.buy_cover[0] = static_cast<uint8_t>(t.buyCover);
    q.sell_cover[0] = static_cast<uint8_t>(t.sellCover);
    // The PAN goes in a modification only.
    PutBlanks(q.buy_pan);
    PutBlanks(q.sell_pan);
    if (code == TC_TRADE_MODIFY) {
        PutText(q.buy_pan, t.buyPan.c_str());
        PutText(q.sell_pan, t.sellPan.c_str());
    }
}

// The cheap text checks run before the database is asked. The word "ACCOUNT" counts as nothing
// entered, and the debarred lookup is made just when the caller says such a list is present.
int CheckNewAccount(CKorvexDB& db, const std::string& account, const std::string& member, bool debarredPresent) {
    constexpr int kDebarred = -5;
    if (account.empty() || account == "ACCOUNT") return kTextAccountNumberMustBeEntered;
    if (account == member) return kTextAccountIsOwnMemberId;
    // Of the lookup's results only -5 refuses the account.
    if (debarredPresent && db.IsDebarredClient(account.c_str(), member.c_str()) == kDebarred)
        return kTextAccountDebarred;
    return 0;
}

int CheckNewParticipant(CKorvexDB& db, const std::string& participant, const std::string& member) {
    if (participant.empty() || participant == "PARTICIPANT") return kTextParticipantInvalid;
    // The member's own id is accepted without a lookup. Trailing blanks are ignored for this test,
    // so "DEM01   " equals member "DEM01".
    if (TrimRight(participant) == member) return 0;
    // The thirteenth byte stays zero, so a participant cut to 12 characters is still a terminated
    // string.
    char key[13] = {};
    std::memcpy(key, participant.data(), std::min<size_t>(participant.size(), 12));
    ldb_participant_info p{};
    if (db.GetParticpantInfo(kCdMarket, key, &p) != 0) return kTextParticipantInvalid;
    if (p.participant_status == 'S') return kTextParticipantInactive;
    return 0;
}

bool IsTradeInfoUnchanged(const std::vector<TRADE_WORK_INFO>& trades, const std::string& account,
                          const std::string& participant) {
    for (const TRADE_WORK_INFO& t : trades)
        if (!TradeHasNewClient(t, account, participant)) return false;
    return true;
}

std::string ModifyQuestion(const std::vector<TRADE_WORK_INFO>& trades, const std::string& account,
                           const std::string& participant) {
    std::string q;
    for (const TRADE_WORK_INFO& t : trades) {
        if (!TradeHasNewClient(t, account, participant)) continue;
        q = "Order has multiple trades with different client codes/ CP codes including " + account + "/" +
            participant + ".\nThe change will be effective for remaining trades.\n\n";
        // One trade that already has the pair is enough for the warning; going on would repeat it
        // for further matches.
        break;
    }
    return q + "Do you want to modify all the trades for this order ?";
}

}  // namespace multitrade
