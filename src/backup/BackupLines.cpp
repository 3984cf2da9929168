// The line writers of the order, trade and spread order backup files: one
// line of comma-separated, blank-padded columns per record.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "backup/CFOOnlineBackup.h"
#include "common/FieldText.h"
#include "runtime/CUtility.h"

using namespace backup;

namespace {

// Stored prices are whole numbers in steps of one ten-millionth: 1234500000 / 10000000 gives
// 123.45. Strikes, trigger-free prices and leg prices are all divided by this before printing.
constexpr double kPriceUnits = 10000000.0;
// A strike of -1 marks a contract that has no strike. Its strike column is filled with blanks, and
// its option type column is blank whatever the record holds.
constexpr int32_t kFuturesStrike = -1;
constexpr int16_t kThreeLegs = 3;
constexpr int16_t kOneLeg = 1;
constexpr int16_t kCovered = 1;
constexpr int16_t kBookStopLoss = 3, kBookNegotiated = 4;
constexpr char kMarketOrder = '1';

// One line under construction, written straight into its buffer.
class Line {
public:
    // Keeps a reference and only appends, so the buffer must outlive the Line and the lines
    // already in it stay. Each record has to end in one of the Last calls, or the next record runs
    // on in the same line.
    explicit Line(std::string& buffer) : text(buffer) {}
    // A column and its comma.
    void Left(std::string_view v, int width) {
        // The width is a minimum: "ABC" at width 5 becomes "ABC  ,", while a longer text is
        // written whole and shifts the columns after it.
        text.append(v);
        Pad(width - int(v.size()));
        text += ',';
    }
    // Pads before the text, so "12.50" at width 11 gets six blanks in front.
    void Right(std::string_view v, int width) {
        Pad(width - int(v.size()));
        text.append(v);
        text += ',';
    }
    void Put(std::string_view v) {
        text.append(v);
        text += ',';
    }
    // The last column: no comma, the line's end.
    void LastLeft(std::string_view v, int width) {
        text.append(v);
        Pad(width - int(v.size()));
        text += '\n';
    }
    void LastPlain(std::string_view v) {
        text.append(v);
        text += '\n';
    }
    // Adds neither padding nor comma; the caller writes its own separator, as with the status
    // followed by " ,".
    void Raw(std::string_view v) { text.append(v); }

private:
    void Pad(int n) {
        // n is negative when the text is wider than its column, and then nothing is added; the
        // test also keeps the cast to size_t from wrapping. One call adds at most 49 blanks.
        if (n > 0) text.append(static_cast<size_t>(n > 49 ? 49 : n), ' ');
    }
    std::string& text;
};

// "%d" of a value, kept in the object for the column it is written to.
struct Int {
    explicit Int(int64_t v) : n(FormatDigits(digits, v)) {}
    // The view points into this object, so it is good only while the Int lives. A temporary passed
    // straight to a Line call lasts until that call ends; a view kept longer would dangle.
    operator std::string_view() const { return {digits, static_cast<size_t>(n)}; }
    operator std::string() const { return std::string(digits, static_cast<size_t>(n)); }
    // Declared before n because n's initializer fills it. 24 characters hold the longest 64-bit
    // value, 20 with its sign.
    char digits[24];
    int n;
};

// "%16.0f" of an order number; whole numbers, which order numbers are,
// without the formatted print.
std::string OrderNumber(double n) {
    char buf[64];
    // Below 1e15 a whole double converts to int64_t exactly. Fractions, larger values and NaN fail
    // the test and take the formatted print. 1234567 has seven digits, so nine blanks go in front
    // to make 16 characters.
    if (std::fabs(n) < 1e15 && n == std::floor(n)) {
        char digits[24];
        const int len = FormatDigits(digits, static_cast<int64_t>(n));
        const int pad = len < 16 ? 16 - len : 0;
        std::memset(buf, ' ', static_cast<size_t>(pad));
        std::memcpy(buf + pad, digits, static_cast<size_t>(len));
        return std::string(buf, static_cast<size_t>(pad + len));
    }
    std::snprintf(buf, sizeof buf, "%16.0f", n);
    return buf;
}

// Callers pass forceWidth 1 for strikes and spread leg prices, and 0 for order and trade prices
// and the price difference of a one-leg spread.
std::string Float(double v, int decimals, int forceWidth) {
    char buf[64];
    FormatFloat(buf, sizeof buf, v, 11, decimals, forceWidth);
    return buf;
}

std::string DateText(int32_t t) {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(t, date, nullptr);
    return date;
}

// "DD MON YYYY HH:MM:SS": the spaced date and the time with seconds.
std::string DateTimeText(int32_t t) {
    char date[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeTextSp(t, date, time, 1);
    std::string text(date);
    text += ' ';
    text += time;
    return text;
}

// A date-time, or "Nil" for 0.
std::string DateTimeOrNil(int32_t t) { return t != 0 ? DateTimeText(t) : "Nil"; }

// A zero character gives an empty column; without the test a NUL byte would land in the text file.
std::string Char(char c) { return c != 0 ? std::string(1, c) : std::string(); }

// zeroFor is the stored value that means "not set" for the field: with 0 a NUL prints as "0", with
// ' ' a blank prints as "0" and a NUL still gives an empty column.
std::string CharOrZero(char c, char zeroFor) { return c == zeroFor ? std::string("0") : Char(c); }

std::string NilIfEmpty(const std::string& s) { return s.empty() ? "Nil" : s; }

// Type 3 prints as "MT " or "SL " depending on the MT flag, and type 7 has a text only for auction
// records. An unlisted type gives an empty text, so just the comma is written.
std::string BookTypeText(int bookType, int16_t mtFlag, bool auction) {
    switch (bookType) {
        case 1: return "RL ";
        case 2: return "ST ";
        case kBookStopLoss: return mtFlag == 1 ? "MT " : "SL ";
        case kBookNegotiated: return "NT ";
        case 7: return auction ? "AU " : "";
        default: return "";
    }
}

// With two decimals a strike of 12500000000 is printed as 1250.00, while -1 returns eleven blanks,
// the width of the column it goes into.
std::string Strike(int32_t strike, int decimals) {
    return strike == kFuturesStrike ? CMktOnlineBackup::Spaces(11) : Float(strike / kPriceUnits, decimals, 1);
}

// The MT flag: the 16-bit field at 94.
template <class R>
int16_t MtFlag(const R& r) {
    // Copies the two bytes that start at confirmation_flag, so the read depends neither on the
    // field's declared type nor on its alignment.
    int16_t v;
    std::memcpy(&v, &r.confirmation_flag, sizeof v);
    return v;
}

}  // namespace

// Serves normal and auction orders, whose record types share the field names used here. The
// auction flag blanks the expiry, allows the "AU " text and changes where the user id comes from.
// The record is not const because its book type may be rewritten.
template <class R>
void CFOOnlineBackup::BuildOrderLine(R* record, const std::string& contractName, bool auction) {
    R& r = *record;
    // Has to come before the columns: the book type number, its text and the choice of the last
    // column all read the changed value. The change is made in the caller's record and stays there
    // after the line is written.
    if (r.signed_trigger_price != 0) r.book_type = kBookStopLoss;
    const int decimals = m_pLink->PriceDecimals(localdb::FieldText(r.symbol));
    const bool futures = r.strike_price == kFuturesStrike;
    Line l(m_OrderLines);
    l.Put(OrderNumber(r.order_number));
    l.Raw(Int(r.status));
    l.Raw(" ,");
    l.Put(localdb::FieldText(r.instrument_name));
    l.Left(localdb::FieldText(r.symbol), 10);
    l.Put(auction ? Spaces(9) : DateText(r.expiry_date));
    l.Right(Strike(r.strike_price, decimals), 11);
    l.Left(futures ? Spaces(2) : localdb::FieldText(r.option_type), 2);
    l.Left(contractName, 25);
    l.Left(Int(r.book_type), 2);
    l.Put(BookTypeText(r.book_type, MtFlag(r), auction));
    l.Left(Int(r.market_type), 2);
    std::string user;
    // The id from a logon reply wins for both kinds. Without one, a normal order shows the user
    // stored in its record, while an auction order shows the session's user, or the member id from
    // the options when logged off.
    if (m_Session.logon_reply_received)
        user = Int(m_Session.reply_user_id);
    else if (!auction)
        user = Int(r.user_id);
    else if (!m_Session.logged_off)
        user = Int(m_Session.session_user_id);
    else
        user = localdb::FieldText(m_pOptions->member_id);
    l.Left(user, 5);
    l.Left(Int(m_Session.logged_off ? r.branch_number : m_Session.reply_branch_id), 3);
    l.Put(Int(r.buy_sell));
    l.Left(Int(r.disclosed_quantity), 9);
    l.Left(Int(r.disclosed_quantity_remaining), 9);
    l.Left(Int(r.quantity_remaining), 9);
    l.Left(Int(r.quantity), 9);
    l.Left(Int(r.minimum_fill_quantity), 9);
    l.Put(CharOrZero(r.all_or_none, 0));
    l.Left(Int(r.confirmation_value_252), 9);
    // A price kind of '1' prints 0.01 in place of the stored price. Other prices lose their sign:
    // -1234500000 is printed as 123.45 with two decimals.
    l.Put(Float(r.price_kind == kMarketOrder ? 0.01 : std::fabs(r.signed_price / kPriceUnits), decimals, 0));
    l.Left(NilIfEmpty(localdb::FieldText(r.broker_id)), 5);
    l.Put(Char(r.price_kind));
    l.Left(DateTimeOrNil(r.good_till_date), 20);
    l.Put(Char(r.validity));
    l.Put(Int(r.pro_client));
    l.Left(localdb::FieldText(r.account_number), 10);
    const std::string participant = localdb::FieldText(r.participant_code);
    // A participant of one blank counts as not given, which NilIfEmpty alone would not catch.
    l.Left(participant.empty() || participant == " " ? "Nil" : participant, 12);
    l.Put(r.open_close == 'O' ? "OPEN " : "CLOSE ");
    l.Put(r.confirmation_value_290 == kCovered ? "COL    " : "UNCOVER");
    l.Left(DateTimeOrNil(r.version_time), 20);
    l.Left(NilIfEmpty(localdb::FieldText(r.remarks)), 24);
    l.Left(DateTimeText(r.entry_time), 20);
    // Tests the book type as it stands after the trigger price rule, so a negotiated order with a
    // trigger price ends in "Nil", not in the counter broker.
    if (r.book_type == kBookNegotiated)
        l.LastLeft(localdb::FieldText(r.counter_broker_id), 5);
    else
        l.LastLeft("Nil", 6);
}

// Unlike the order line, this one leaves the record untouched and prints the stored book type.
// User and branch also come from the record, whatever the session's logon state.
template <class R>
void CFOOnlineBackup::BuildTradeLine(const R* record, const std::string& contractName, bool auction) {
    const R& r = *record;
    const int decimals = m_pLink->PriceDecimals(localdb::FieldText(r.symbol));
    const bool futures = r.strike_price == kFuturesStrike;
    Line l(m_TradeLines);
    l.Left(Int(r.fill_number), 8);
    l.Put(Int(r.status));
    l.Left(localdb::FieldText(r.instrument_name), 6);
    l.Left(localdb::FieldText(r.symbol), 10);
    l.Put(auction ? Spaces(9) : DateText(r.expiry_date));
    l.Right(Strike(r.strike_price, decimals), 11);
    l.Left(futures ? Spaces(2) : localdb::FieldText(r.option_type), 2);
    l.Left(contractName, 25);
    l.Raw(Int(r.book_type));
    l.Raw(" ,");
    l.Put(BookTypeText(r.book_type, MtFlag(r), auction));
    l.Raw(Int(r.market_type));
    l.Raw(" ,");
    l.Left(Int(r.user_id), 5);
    l.Left(Int(r.branch_number), 3);
    l.Put(Int(r.buy_sell));
    l.Left(Int(r.fill_quantity), 9);
    // The sign is kept here, whereas the order line prints the price without it.
    l.Put(Float(r.fill_price / kPriceUnits, decimals, 0));
    l.Put(Int(r.pro_client));
    l.Left(localdb::FieldText(r.account_number), 10);
    l.Left(NilIfEmpty(localdb::FieldText(r.participant_code)), 12);
    l.Put(r.open_close == 'O' ? "OPEN " : "CLOSE ");
    l.Put(r.cover_uncover == 'V' ? "COVER " : "UNCOVER");
    l.Left(DateTimeOrNil(r.fill_time), 20);
    l.Left(DateTimeOrNil(r.activity_time), 20);
    l.Put(OrderNumber(r.order_number));
    std::string broker;
    // An admin sees the record's own broker on each trade. Other users see the counter broker, and
    // only on negotiated trades; the rest show "Nil".
    if (m_Session.user_type == kUserTypeAdmin)
        broker = localdb::FieldText(r.broker_id);
    else if (r.book_type == kBookNegotiated)
        broker = localdb::FieldText(r.counter_broker_id);
    else
        broker = "Nil";
    l.Left(broker, 5);
    l.LastLeft(DateTimeOrNil(r.version_time), 20);
}

// The short text and the number are accepted but not used in the line. This and the next three
// methods only choose the record type and the auction flag.
void CFOOnlineBackup::WriteOrderLine(ldb_order_info* record, const std::string& contractName, const std::string&,
                                     int) {
    BuildOrderLine(record, contractName, false);
}

void CFOOnlineBackup::WriteAuctionOrderLine(ldb_auction_order_info* record, const std::string& contractName,
                                            const std::string&, int) {
    BuildOrderLine(record, contractName, true);
}

void CFOOnlineBackup::WriteTradeLine(ldb_order_info* record, const std::string& contractName, int) {
    BuildTradeLine(record, contractName, false);
}

void CFOOnlineBackup::WriteAuctionTradeLine(ldb_auction_order_info* record, const std::string& contractName, int) {
    BuildTradeLine(record, contractName, true);
}

// The record is taken by value, so the book type change below stays in this copy, unlike in
// BuildOrderLine. names[2] is read only for a three-leg order. The number of columns depends on
// order_kind, which is why it is written first: a reader needs it to know what follows.
void CFOOnlineBackup::WriteSpreadLine(ldb_spd_order_info r, const std::string names[3], const std::string[3]) {
    if (r.leg1.trigger_price != 0) r.book_type = kBookStopLoss;
    const int p1 = m_pLink->PriceDecimals(localdb::FieldText(r.leg1_symbol));
    const int p2 = m_pLink->PriceDecimals(localdb::FieldText(r.leg2_symbol));
    const bool oneLeg = r.order_kind == kOneLeg;
    // The same choice as for auction orders: logon reply, then session, then the member id from
    // the options. The result is written twice, once with each of the first two legs.
    std::string user;
    if (m_Session.logon_reply_received)
        user = Int(m_Session.reply_user_id);
    else if (!m_Session.logged_off)
        user = Int(m_Session.session_user_id);
    else
        user = localdb::FieldText(m_pOptions->member_id);
    auto bookText = [](int b) -> std::string {
        switch (b) {
            case 1: return "RL ";
            case 2: return "ST ";
            case kBookNegotiated: return "NT ";
            default: return "";
        }
    };
    auto openClose = [](char c) { return c == 'O' ? std::string("OPEN ") : std::string("CLOSE"); };
    const std::string cover = r.order_type == kCovered ? "COL    " : "UNCOVER";
    Line l(m_SpreadLines);
    l.Left(Int(r.order_kind), 2);
    l.Left(OrderNumber(r.order_number), 16);
    l.Left(Int(r.activity), 2);
    l.Left(localdb::FieldText(r.leg1_instrument), 6);
    l.Left(localdb::FieldText(r.leg1_symbol), 10);
    l.Put(DateText(r.leg1_expiry));
    l.Right(Strike(r.leg1_strike, p1), 11);
    l.Left(r.leg1_strike == kFuturesStrike ? Spaces(2) : localdb::FieldText(r.leg1_option_type), 2);
    l.Left(names[0], 25);
    l.Left(Int(r.book_type), 2);
    l.Put(bookText(r.book_type));
    l.Left(Int(r.market_type), 2);
    l.Left(user, 5);
    // Logged off, the branch is the one given in the options; otherwise it is taken from the
    // record.
    l.Left(m_Session.logged_off ? localdb::FieldText(m_pOptions->branch_id) : Int(r.order_field_a), 3);
    l.Put(Int(r.leg1.buy_sell));
    for (int32_t v : {r.leg1.quantity1, r.leg1.quantity2, r.leg1.remaining_quantity, r.leg1.order_quantity,
                      r.leg1.capped_quantity})
        l.Left(Int(v), 9);
    l.Put(CharOrZero(r.flag_char, 0));
    // A one-leg order has no leg price columns. It gets a single price difference column further
    // on instead.
    if (!oneLeg) l.Left(Float(std::fabs(r.leg1.leg_price / kPriceUnits), p1, 1), 13);
    l.Left(NilIfEmpty(localdb::FieldText(r.broker_id)), 5);
    l.Put(CharOrZero(r.leg1.price_kind, ' '));
    l.Put(CharOrZero(r.duration, ' '));
    l.Put(Int(r.order_field_b));
    l.Left(localdb::FieldText(r.account_number), 10);
    l.Left(NilIfEmpty(localdb::FieldText(r.participant)), 12);
    l.Put(openClose(r.leg1.open_close));
    l.Put(cover);
    if (r.confirmation_time != 0)
        l.Put(DateTimeText(r.confirmation_time));
    else
        l.Left("Nil", 20);
    l.Left(NilIfEmpty(localdb::FieldText(r.remarks)), 24);
    l.Put(DateTimeText(r.entry_time));
    l.Left(localdb::FieldText(r.leg2_instrument), 6);
    l.Left(localdb::FieldText(r.leg2_symbol), 10);
    l.Put(DateText(r.leg2_expiry));
    l.Right(Strike(r.leg2_strike, p2), 11);
    l.Left(r.leg2_strike == kFuturesStrike ? " " : localdb::FieldText(r.leg2_option_type), 2);
    l.Left(names[1], 25);
    l.Left(user, 5);
    l.Put(Int(r.leg2.buy_sell));
    // One-leg orders skip four of the second leg's quantities, but the capped quantity below is
    // written for each kind.
    if (!oneLeg)
        for (int32_t v : {r.leg2.quantity1, r.leg2.quantity2, r.leg2.remaining_quantity, r.leg2.order_quantity})
            l.Left(Int(v), 9);
    l.Left(Int(r.leg2.capped_quantity), 9);
    if (!oneLeg) l.Left(Float(std::fabs(r.leg2.leg_price / kPriceUnits), p2, 1), 13);
    if (oneLeg) {
        // The difference is negated when the second leg's buy_sell is 1: a stored 50000000 then
        // prints as -5, and as 5 for any other value.
        const int32_t value = r.leg2.buy_sell == 1 ? -r.price_difference : r.price_difference;
        l.Put(Float(value / kPriceUnits, p2, 0));
    }
    l.Put(CharOrZero(r.leg2.price_kind, ' '));
    l.Left(openClose(r.leg2.open_close), 5);
    // Other kinds end here, with the cover text as the last column and the newline. For three legs
    // the same text gets a comma and the third leg follows on the same line.
    if (r.order_kind != kThreeLegs) {
        l.LastLeft(cover, 7);
        return;
    }
    l.Left(cover, 7);
    // Looked up only now, since the third leg's symbol matters for this kind alone.
    const int p3 = m_pLink->PriceDecimals(localdb::FieldText(r.leg3_symbol));
    l.Left(localdb::FieldText(r.leg3_instrument), 6);
    l.Left(localdb::FieldText(r.leg3_symbol), 10);
    l.Put(DateText(r.leg3_expiry));
    l.Right(Strike(r.leg3_strike, p3), 11);
    l.Put(r.leg3_strike == kFuturesStrike ? Spaces(2) : localdb::FieldText(r.leg3_option_type));
    l.Left(names[2], 25);
    l.Put(Int(r.leg3.buy_sell));
    for (int32_t v : {r.leg3.quantity1, r.leg3.quantity2, r.leg3.remaining_quantity, r.leg3.order_quantity,
                      r.leg3.capped_quantity})
        l.Left(Int(v), 9);
    l.Left(Float(std::fabs(r.leg3.leg_price / kPriceUnits), p3, 1), 13);
    l.Put(CharOrZero(r.leg3.price_kind, ' '));
    l.Put(openClose(r.leg3.open_close));
    // The third leg's cover text comes from its own flag, while the first two share the one
    // derived from order_type.
    l.LastPlain(r.leg3.cover_flag == 'V' ? "COVER  " : "UNCOVER");
}
