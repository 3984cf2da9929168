// The order confirmation slips of both families: builders from the stored
// order record and the host's order message, the running-text and the
// labelled-row layouts.
#include <cstring>

#include "common/TransactionCodes.h"
#include "localdb/records/UserRecords.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/sys/StringTable.h"
#include "printing/COTPrintHandler.h"
#include "printing/OrderSlips.h"
#include "common/OrderKinds.h"
#include "printing/SlipDraw.h"
#include "printing/SlipText.h"
#include "printing/TextIds.h"
#include "runtime/CUtility.h"

using namespace sliptext;
using namespace orderterms;

namespace {

// Turns a stored order's status into the transaction code that OrderTitle reads, so stored and
// host-sent orders share one set of titles. A status without a case gives 0.
int16_t TransactionCodeOfEvent(int16_t event) {
    switch (event) {
        case 1: return TC_ORDER_CONFIRMED;
        case 2: return TC_ORDER_MODIFY_CONFIRMED;
        case 5: return TC_ORDER_CANCEL_CONFIRMED;
        case 6: return TC_ORDER_ERROR;
        case 7: return TC_ORDER_MODIFY_REJECTED;
        case 8: return TC_ORDER_CANCEL_REJECTED;
        default: return 0;
    }
}

// The default title serves TC_ORDER_ERROR, and with it the 0 that TransactionCodeOfEvent gives for
// a status it does not list, so the result is never null.
const char* OrderTitle(int16_t code) {
    switch (code) {
        case TC_ORDER_CONFIRMED: return "ORDER CONFIRMATION SLIP";
        case TC_ORDER_MODIFY_CONFIRMED: return "ORDER MODIFICATION SLIP";
        case TC_ORDER_CANCEL_CONFIRMED: return "ORDER CANCELLATION SLIP";
        case TC_ORDER_MODIFY_REJECTED: return "ORDER MODIFICATION REJECTION SLIP";
        case TC_ORDER_CANCEL_REJECTED: return "ORDER CANCELLATION REJECTION SLIP";
        default: return "ORDER REJECTION SLIP";
    }
}

// The family's bits of one slip.
struct Terms {
    // Each field is a mask into the terms word of one family. The same bit differs between them:
    // 0x0001 is minimum fill in cm_terms but all-or-none in cd_terms, so a word must be read with
    // its own family's masks.
    uint16_t minFill, aon, ioc, gtc, day, mit, stopLoss, market, ato;
};
// The values go in by position and must follow the field order of Terms. The 0 stands in the mit
// place: this family has no such bit, and a test against a zero mask is never true.
constexpr Terms kCmTerms{kCmMinFill, kCmAon, kCmIoc, kCmGtc, kCmDay, 0, kCmStopLoss, kCmMarket, kCmAto};
constexpr Terms kCdTerms{kCdMinFill, kCdAon, kCdIoc, kCdGtc, kCdDay, kCdMit, kCdStopLoss, kCdMarket, kCdAto};

// The words of one slip in one family.
struct OrderWords {
    // Finished text for both layouts of a family, so that the running text and the labelled rows
    // word a slip alike. The running text uses mfAon as one word where the tables show minFill and
    // aonYesNo in separate columns.
    std::string title, buySell, bookType, price, trigger, disclosed, mfAon, minFill, aonYesNo, duration, proClient,
        counterParty, eventTime, today;
};

// Picks the masks, the terms word and the price format from cd, then settles each word by a fixed
// precedence. The builder must have filled the terms word of the same family, because the other
// one stays 0 and would lose every term.
OrderWords WordsOf(const ORDER_SLIP& s, bool cd) {
    const Terms& t = cd ? kCdTerms : kCmTerms;
    const uint16_t bits = cd ? s.cd_terms : s.cm_terms;
    const std::string symbol = FieldText(s.symbol);
    auto number = [&](int32_t v) { return cd ? CdPrice(v, symbol) : CmPrice(v); };
    OrderWords w;
    w.title = OrderTitle(s.transaction_code);
    w.buySell = BuySellWord(s.buy_sell);
    // A stop-loss book order reads "MT" when its mit bit is set. The book type alone cannot tell
    // the two apart, so the offline builder has to set that bit before the slip is formatted.
    w.bookType = (cd && s.book_type == book::kStopLoss && (bits & t.mit) != 0) ? "MT" : BookTypeWord(s.book_type);
    // The first match wins: the market bit hides any price, then the ato bit. A price of 0 reads
    // "ATA" in the auction book alone; in another book it is printed as a number.
    if ((bits & t.market) != 0) {
        w.price = "MKT";
    } else if ((bits & t.ato) != 0) {
        w.price = "ATO";
    } else if (s.price == 0 && s.book_type == book::kAuction) {
        w.price = "ATA";
    } else {
        w.price = number(s.price);
    }
    // The trigger price counts only when a term asks for it, so a value left in the field without
    // its bit still prints as "None ".
    const bool trigger = (bits & t.stopLoss) != 0 || (cd && (bits & t.mit) != 0);
    w.trigger = trigger ? number(s.trigger_price) : "None ";
    w.disclosed = QuantityOrNone(s.disclosed_quantity);
    // The bit alone is not enough: a stored order with all_or_none '0' gets it even when its
    // minimum quantity is 0, and then the slip must say "None ", not 0.
    const bool minFill = (bits & t.minFill) != 0 && s.minimum_fill_quantity != 0;
    w.minFill = minFill ? Printf("%ld", long{s.minimum_fill_quantity}) : "None ";
    // The running text has one place for both terms, and all-or-none takes it ahead of a minimum
    // quantity.
    w.mfAon = (bits & t.aon) != 0 ? "AON" : w.minFill;
    w.aonYesNo = (bits & t.aon) != 0 ? "YES" : "NO";
    // With several bits set the order is GTC, DAY, IOC. With none of them good_till decides: up to
    // 999 it is a count of days, so 7 gives "7 Days", and from 1000 on it is formatted as a date.
    if ((bits & t.gtc) != 0) {
        w.duration = "GTC";
    } else if ((bits & t.day) != 0) {
        w.duration = "DAY";
    } else if ((bits & t.ioc) != 0) {
        w.duration = "IOC";
    } else if (s.good_till > 999) {
        w.duration = DateText(s.good_till);
    } else {
        w.duration = Printf("%ld Days", long{s.good_till});
    }
    w.proClient = ProClientWord(s.pro_client);
    // A counter party is shown for the negotiated book alone; for other books the field is dropped
    // even if the record or message filled it.
    w.counterParty = s.book_type == book::kNegotiated ? FieldText(s.counter_party) : "";
    w.eventTime = TimeText(s.event_time);
    w.today = DateText(0);
    return w;
}

// The host message builder fills expiry_date for auction orders too, so the blank has to be made
// here.
std::string ExpiryWord(const ORDER_SLIP& s) { return s.book_type == book::kAuction ? "" : ExpiryText(s.expiry_date); }

// Below 0 is no strike (-1 included, which a whole division would take for 0).
bool HasStrike(const ORDER_SLIP& s) { return s.strike_price >= 0; }

// The terms of a stored order from its minimum-fill/all-or-none, duration and
// price-kind characters.
uint16_t StoredTerms(const ldb_order_info& o, const Terms& t) {
    // The characters are compared as digits in text, '0' and not 0, and a value outside the cases
    // sets no bit. The stop-loss and mit bits are not set here: each offline builder adds them by
    // its own rule afterwards.
    uint16_t bits = 0;
    if (o.all_or_none == '1') bits |= t.aon;
    if (o.all_or_none == '0') bits |= t.minFill;
    if (o.validity == '0') bits |= t.day;
    if (o.validity == '1') bits |= t.ioc;
    if (o.validity == '2') bits |= t.gtc;
    if (o.price_kind == '2') bits |= t.market;
    if (o.price_kind == '1') bits |= t.ato;
    return bits;
}

// The fields both stored-order builders fill alike.
ORDER_SLIP FromStored(const ldb_order_info& o) {
    // Zeroed first, because each builder fills just the fields its family prints; the rest must
    // read as 0 or empty text, not as leftover memory.
    ORDER_SLIP s{};
    s.transaction_code = TransactionCodeOfEvent(o.status);
    CopyText(s.symbol, o.symbol, sizeof o.symbol);
    s.order_number = o.order_number;
    s.disclosed_quantity = o.disclosed_quantity;
    s.quantity = o.quantity;
    // Stored prices carry the sign turned for every order but a sell.
    const int32_t sign = o.buy_sell == 2 ? 1 : -1;
    // A buy stored as -12500 becomes -12500 * -1 = 12500, while a sell stored as 12500 keeps its
    // sign. The trigger price below needs the same turn.
    s.price = o.signed_price * sign;
    s.trigger_price = o.signed_trigger_price * sign;
    s.good_till = o.good_till_date;
    s.minimum_fill_quantity = o.minimum_fill_quantity;
    s.buy_sell = o.buy_sell;
    CopyText(s.account, o.account_number, sizeof o.account_number);
    s.book_type = o.book_type;
    CopyText(s.remarks, o.remarks, sizeof o.remarks);
    CopyText(s.counter_party, o.counter_broker_id, sizeof o.counter_broker_id);
    CopyText(s.trading_member, o.broker_id, sizeof o.broker_id);
    s.pro_client = o.pro_client;
    return s;
}

}  // namespace

// Adds to the common fields what the CM formatters read: series, auction and settlement data, and
// cm_terms. The expiry, strike and option fields stay empty, as those formatters never read them.
void COTPrintHandler::PrintKorvexOrderSlipOffline(const ldb_order_info& o) {
    ORDER_SLIP s = FromStored(o);
    CopyText(s.series, o.series, sizeof o.series);
    // For these outcomes the slip shows when the activity took place; other orders, kRejected
    // among them, show the time of their current version.
    const bool lastActivity = o.status == orderstatus::kCancelled || o.status == orderstatus::kModifyRejected ||
                              o.status == orderstatus::kCancelRejected;
    s.event_time = lastActivity ? o.activity_time : o.version_time;
    // Any side but 1 takes the sell participant. One size serves both codes, so the two record
    // fields must keep the same width.
    CopyText(s.participant, o.buy_sell == 1 ? o.buy_participant_code : o.sell_participant_code,
             sizeof o.buy_participant_code);
    s.cm_terms = StoredTerms(o, kCmTerms);
    // A trigger price other than 0 is what marks a stop-loss order in this family. Without the bit
    // WordsOf would print "None " in place of the trigger.
    if (o.signed_trigger_price != 0) s.cm_terms |= kCmStopLoss;
    s.auction_number = o.order_key_part;
    s.participant_type = o.confirmation_char_168;
    s.settlement_period = o.settlement_period;
    // The labelled-row formatter goes first and the running-text one second. Both must belong to
    // the family whose terms word was filled above.
    PrintInChosenLayout(false, s, &COTPrintHandler::FormatKorvexOrderTable, &COTPrintHandler::FormatOrderLine);
}

// Adds the contract fields and cd_terms to the common ones, for the CD formatters. Series, auction
// number and settlement period stay at zero, since this family's layouts do not print them.
void COTPrintHandler::PrintOrderSlipOffline(const ldb_order_info& o) {
    ORDER_SLIP s = FromStored(o);
    CopyText(s.instrument_name, o.instrument_name, sizeof o.instrument_name);
    if (o.book_type != book::kAuction) s.expiry_date = o.expiry_date;
    s.strike_price = o.strike_price;
    CopyText(s.option_type, o.option_type, sizeof o.option_type);
    // Here kRejected counts as an activity too, unlike in the other offline builder.
    const bool lastActivity = o.status == orderstatus::kCancelled || o.status == orderstatus::kRejected ||
                              o.status == orderstatus::kModifyRejected || o.status == orderstatus::kCancelRejected;
    s.event_time = lastActivity ? o.activity_time : o.version_time;
    CopyText(s.participant, o.participant_code, sizeof o.participant_code);
    s.cd_terms = StoredTerms(o, kCdTerms);
    // In this family the book type marks the stop-loss order, and a 16-bit kind in the record
    // splits it further. One bit is set and the other cleared, so the two never stand together: a
    // day order, 0x0008, with kind 1 becomes 0x0018 and prints as "MT". The kind is copied
    // bytewise because it need not be declared as an int16_t.
    if (o.book_type == book::kStopLoss) {
        int16_t stopLossKind = 0;
        std::memcpy(&stopLossKind, &o.confirmation_flag, sizeof stopLossKind);
        if (stopLossKind == 1) {
            s.cd_terms = static_cast<uint16_t>((s.cd_terms | kCdMit) & ~kCdStopLoss);
        } else {
            s.cd_terms = static_cast<uint16_t>((s.cd_terms | kCdStopLoss) & ~kCdMit);
        }
    }
    s.open_close = o.open_close;
    s.cover = o.cover_uncover;
    s.order_type = static_cast<uint16_t>(o.confirmation_value_290);
    PrintInChosenLayout(false, s, &COTPrintHandler::FormatOrderTable, &COTPrintHandler::FormatOrderText);
}

// Fills a CD slip from the host's message. Numbers go through the big-endian readers of in, while
// text and single bytes come straight from m, so m must hold the whole message. Each text count is
// smaller than the slip's array, which leaves room for the ending zero.
void COTPrintHandler::PrintOrderSlip(const uint8_t* m) {
    using namespace ordermsg;
    const HostMessage in = SlipRecord(m, kSlipOrder);
    ORDER_SLIP s{};
    std::memcpy(&s.transaction_code, m + kTransactionCode, sizeof s.transaction_code);  // header: PC order
    CopyText(s.instrument_name, m + kInstrument, 6);
    CopyText(s.symbol, m + kSymbol, 10);
    s.expiry_date = in.Be32(kExpiry);
    s.strike_price = in.Be32(kStrike);
    CopyText(s.option_type, m + kOptionType, 2);
    s.order_number = in.BeDouble(kOrderNumber);
    s.disclosed_quantity = in.Be32(kDisclosed);
    s.quantity = in.Be32(kQuantity);
    s.price = in.Be32(kPrice);
    s.trigger_price = in.Be32(kTrigger);
    s.good_till = in.Be32(kGoodTill);
    s.minimum_fill_quantity = in.Be32(kMinFill);
    s.buy_sell = in.Be16(kBuySell);
    CopyText(s.account, m + kAccount, 10);
    s.book_type = in.Be16(kBookType);
    // Depends on transaction_code being filled already. Cancellations and rejections take the
    // activity time at offset 160, everything else the entry time at 152.
    switch (s.transaction_code) {
        case TC_ORDER_SYSTEM_CANCELLED:
        case TC_ORDER_CANCEL_CONFIRMED:
        case TC_ORDER_ERROR:
        case TC_ORDER_MODIFY_REJECTED:
        case TC_ORDER_CANCEL_REJECTED:
        case TC_NT_REQUEST_REJECTED: s.event_time = in.Be32(kActivityTime); break;
        default: s.event_time = in.Be32(kEntryTime); break;
    }
    CopyText(s.remarks, m + kRemarks, 24);
    CopyText(s.participant, m + kParticipant, 12);
    // The kCd masks are laid out for this unswapped word: on a little-endian PC the bytes 01 80
    // read as 0x8001, which is all-or-none plus minimum fill. Reading it with Be16 would move
    // every bit to the wrong term.
    std::memcpy(&s.cd_terms, m + kTerms, sizeof s.cd_terms);  // taken as the host sent it
    CopyText(s.counter_party, m + kCounterParty, 5);
    CopyText(s.trading_member, m + kTradingMember, 5);
    s.pro_client = in.Be16(kProClient);
    s.open_close = static_cast<char>(m[kOpenClose]);
    // No cover field is read from the message, so every online order gets this letter.
    s.cover = 'U';
    const uint8_t kind = m[kOrderType];
    const bool col = (kind & 0x02) != 0;
    const bool boc = (kind & 0x01) != 0;
    // The message bits and the slip's code are numbered differently: 0x02 alone gives 1, 0x01
    // alone gives 2, both give 3 and neither gives 0. The byte must not be passed on as it is.
    s.order_type = col && boc ? 3 : col ? 1 : boc ? 2 : 0;
    PrintInChosenLayout(true, s, &COTPrintHandler::FormatOrderTable, &COTPrintHandler::FormatOrderText);
}

// Joins the words into finished lines with their own line ends and touches no printer. The order
// number is a double, and "%.0f" prints it without decimals or exponent.
std::vector<std::string> COTPrintHandler::OrderLineLines(const ORDER_SLIP& s) {
    const OrderWords w = WordsOf(s, false);
    // Left-aligned in nine places: 500 becomes three digits and six blanks. A longer number is not
    // cut.
    const std::string quantity = Printf("%-9s", Printf("%ld", long{s.quantity}).c_str());
    const std::string auction = s.book_type == book::kAuction ? Printf("%d", s.auction_number) : "";
    // Zero means no participant type was given, and it must not reach "%c", which would put a zero
    // byte into the text.
    const std::string partType =
        s.book_type == book::kAuction && s.participant_type != 0 ? Printf("%c", s.participant_type) : "";
    return {
        "\n\r" + w.buySell + " Order:" + Printf("%.0f", s.order_number) + " of TM:" + FieldText(s.trading_member) +
            " " + FieldText(s.symbol) + " " + FieldText(s.series) + " " + w.bookType + " for Qty:" + quantity + "\n\r",
        "\r(DQ:" + w.disclosed + "MF/AON:" + w.mfAon + ") @Price:" + w.price + " (Trg:" + w.trigger +
            ") Dur:" + w.duration + " \n\r",
        "\rfor " + w.proClient + " A/C:" + FieldText(s.account) + " CPId:" + w.counterParty + " AucNo:" + auction +
            " Part Type:" + partType + " Sett Period:" + Printf("%d", s.settlement_period) + " \n\r",
        "\rSettlor:" + FieldText(s.participant) + " " + w.title + " at:" + w.eventTime + " \n\r",
        "\rRemarks:" + Printf("%-25s", FieldText(s.remarks).c_str()) + "\n\r",
        "\n\r",
        "\n\r",
    };
}

// The CD counterpart of OrderLineLines, with the title and time in the first line and the contract
// in the second.
std::vector<std::string> COTPrintHandler::OrderTextLines(const ORDER_SLIP& s) {
    const OrderWords w = WordsOf(s, true);
    const std::string symbol = FieldText(s.symbol);
    std::string contract = "\rOrder:" + Printf("%.0f", s.order_number) + " of TM:" + FieldText(s.trading_member) + " " +
                           FieldText(s.instrument_name) + " " + symbol + " " + ExpiryWord(s);
    // A contract without a strike leaves out the option type as well. A strike of 0 counts as one
    // and is printed.
    if (HasStrike(s)) contract += " " + CdPrice(s.strike_price, symbol) + " " + FieldText(s.option_type);
    contract += " " + w.bookType + " \n\r";
    // Numeric prices are right-aligned in nine places, so a seven-character price gets two leading
    // blanks. The three words stay unpadded, and a new price word in WordsOf has to be added to
    // this test.
    const bool numeric = w.price != "MKT" && w.price != "ATO" && w.price != "ATA";
    const std::string price = numeric ? Printf("%9s", w.price.c_str()) : w.price;
    return {
        "\n\r" + w.title + " at:" + w.eventTime + " on:" + w.today + " " + OpenCloseWord(s.open_close) + " " +
            CoverWord(s.cover) + " " + w.buySell + "\n\r",
        contract,
        "\rfor Qty:" + Printf("%-9s", Printf("%ld", long{s.quantity}).c_str()) + "(DQ:" + w.disclosed +
            "MF/AON:" + w.mfAon + ") @Price:" + price + " (Trg:" + w.trigger + ") \n\r",
        "\rDur:" + w.duration + " OrdType:" + CUtility::GetCollateralTypeText(s.order_type, "None") + " for A/C:" +
            FieldText(s.account) + " CPId:" + w.counterParty + " Participant:" + FieldText(s.participant) + "\n\r",
        "\rRemarks:" + FieldText(s.remarks) + "\n\r",
        "\n\r",
        "\n\r",
    };
}

void COTPrintHandler::FormatOrderLine(const ORDER_SLIP& slip) { PrintRunningTextSlip(OrderLineLines(slip)); }

void COTPrintHandler::FormatOrderText(const ORDER_SLIP& slip) { PrintRunningTextSlip(OrderTextLines(slip)); }

// Draws the CM slip at fixed positions, given as column and then row. The lambda holds s and w by
// reference, so it must run before PrintLabelledSlip returns.
void COTPrintHandler::FormatKorvexOrderTable(const ORDER_SLIP& s) {
    const OrderWords w = WordsOf(s, false);
    PrintLabelledSlip("KORVEX - Order Confirmation Slip", [&](COTPrintHelper& h, CFont& light, CFont& bold) {
        slipdraw::OrderHead(h, w.title, s.order_number, w.eventTime, light, bold);
        slipdraw::Label(h, 4, 7, kTextSlipProCli, bold);
        // Without a word the colon is left out too, so the label stands alone.
        slipdraw::Text(h, 14, 7, w.proClient.empty() ? "" : " : " + w.proClient, light);
        slipdraw::Label(h, 24, 7, kTextSlipAccountNo, bold);
        slipdraw::Text(h, 31, 7, " : " + FieldText(s.account), light);
        slipdraw::Label(h, 4, 9, kTextSlipOrderDetails, bold);
        const struct {
            int column;
            UINT id;
        } heads[] = {{4, kTextSlipBuySell}, {14, kTextSlipSecurity}, {40, kTextSlipPrice},
                     {50, kTextSlipQuantity}, {60, kTextSlipBookType}, {70, kTextSlipOrder}};
        // These columns are repeated by the values in row 14. The last heading takes two lines,
        // with its second half in row 12.
        for (const auto& head : heads) slipdraw::Label(h, head.column, 11, head.id, bold);
        slipdraw::Label(h, 70, 12, kTextSlipDuration, bold);
        slipdraw::Text(h, 4, 14, w.buySell, light);
        slipdraw::Text(h, 14, 14, FieldText(s.symbol) + " " + FieldText(s.series), light);
        slipdraw::Text(h, 40, 14, w.price, light);
        slipdraw::Text(h, 50, 14, Printf("%ld", long{s.quantity}), light);
        slipdraw::Text(h, 60, 14, w.bookType, light);
        slipdraw::Text(h, 69, 14, w.duration, light);
        slipdraw::Label(h, 4, 16, kTextSlipTerms, bold);
        const UINT terms[] = {kTextSlipStopLoss, kTextSlipDisclosed, kTextSlipMf,   kTextSlipAon,
                              kTextSlipAuction,  kTextSlipPart,      kTextSlipSett, kTextSlipCpId};
        // Eight columns ten apart, from 4 up to 4 + 10 * 7 = 74. The count must match the array,
        // and the values in row 22 use the same columns.
        for (int i = 0; i < 8; ++i) slipdraw::Label(h, 4 + 10 * i, 18, terms[i], bold);
        const struct {
            int column;
            UINT id;
        } second[] = {{4, kTextSlipTrigger}, {14, kTextSlipQuantity2}, {24, kTextSlipQuantity3},
                      {44, kTextSlipNo},     {54, kTextSlipType},      {64, kTextSlipPeriod}};
        // Second lines of the headings above. Columns 34 and 74 have none, and column 4 goes on to
        // a third line in row 20.
        for (const auto& head : second) slipdraw::Label(h, head.column, 19, head.id, bold);
        slipdraw::Label(h, 4, 20, kTextSlipPrice2, bold);
        slipdraw::Text(h, 4, 22, w.trigger, light);
        slipdraw::Text(h, 14, 22, w.disclosed, light);
        slipdraw::Text(h, 24, 22, w.minFill, light);
        slipdraw::Text(h, 34, 22, w.aonYesNo, light);
        // Outside the auction book the number has no meaning and the cell stays blank instead of
        // showing 0.
        slipdraw::Text(h, 44, 22, s.book_type == book::kAuction ? Printf("%d", s.auction_number) : "", light);
        slipdraw::Text(h, 54, 22,
                 s.book_type == book::kAuction && s.participant_type != 0 ? Printf("%c", s.participant_type) : "",
                 light);
        slipdraw::Text(h, 64, 22, Printf("%d", s.settlement_period), light);
        slipdraw::Text(h, 74, 22, w.counterParty, light);
        slipdraw::Label(h, 4, 24, kTextSlipParticipant, bold);
        slipdraw::Label(h, 24, 24, kTextSlipRemarks, bold);
        slipdraw::Text(h, 4, 26, FieldText(s.participant), light);
        slipdraw::Text(h, 24, 26, FieldText(s.remarks), light);
    });
}

// The CD slip in the same manner as FormatKorvexOrderTable, with contract rows and open/close data
// added, which moves the later blocks further down.
void COTPrintHandler::FormatOrderTable(const ORDER_SLIP& s) {
    const OrderWords w = WordsOf(s, true);
    const std::string symbol = FieldText(s.symbol);
    PrintLabelledSlip("VRANCD - Order Confirmation Slip", [&](COTPrintHelper& h, CFont& light, CFont& bold) {
        slipdraw::OrderHead(h, w.title, s.order_number, w.eventTime, light, bold);
        slipdraw::Label(h, 4, 7, kTextSlipAccountNo, bold);
        slipdraw::Text(h, 14, 7, " : " + FieldText(s.account), light);
        slipdraw::Label(h, 4, 8, kTextSlipProCliStatus, bold);
        slipdraw::Text(h, 19, 8, w.proClient.empty() ? "" : " : " + w.proClient, light);
        slipdraw::Label(h, 4, 10, kTextSlipOrderDetails, bold);
        // The strike text is made only when there is a strike, so a negative marker such as -1 is
        // never formatted as a price.
        const slipdraw::Contract contract{FieldText(s.instrument_name), symbol, ExpiryWord(s), HasStrike(s),
                                          HasStrike(s) ? CdPrice(s.strike_price, symbol) : "",
                                          FieldText(s.option_type)};
        slipdraw::ContractRows(h, 12, 22, contract, light, bold);
        slipdraw::OpenCloseCover(h, 15, 17, s.open_close, s.cover, light, bold);
        const struct {
            int column;
            UINT id;
        } heads[] = {{4, kTextSlipBuySell},  {16, kTextSlipPrice},    {29, kTextSlipQuantity},
                     {39, kTextSlipBookType}, {49, kTextSlipDuration}};
        for (const auto& head : heads) slipdraw::Label(h, head.column, 19, head.id, bold);
        // This heading is literal text in two rows, where its neighbours come from the string
        // table.
        slipdraw::Text(h, 59, 19, "ORDER", bold);
        slipdraw::Text(h, 59, 20, "TYPE", bold);
        slipdraw::Text(h, 4, 22, w.buySell, light);
        slipdraw::Text(h, 16, 22, w.price, light);
        slipdraw::Text(h, 29, 22, Printf("%ld", long{s.quantity}), light);
        slipdraw::Text(h, 39, 22, w.bookType, light);
        slipdraw::Text(h, 49, 22, w.duration, light);
        slipdraw::Text(h, 59, 22, CUtility::GetCollateralTypeText(s.order_type, "None"), light);
        slipdraw::Label(h, 4, 24, kTextSlipTerms, bold);
        const UINT terms[] = {kTextSlipStopLoss, kTextSlipDisclosed, kTextSlipMf, kTextSlipAon, kTextSlipCpId};
        // Five columns from 4 to 44, matched by the values in row 30. This family has no auction,
        // participant type or settlement columns, so the counter party moves up to column 44.
        for (int i = 0; i < 5; ++i) slipdraw::Label(h, 4 + 10 * i, 26, terms[i], bold);
        slipdraw::Label(h, 4, 27, kTextSlipTrigger, bold);
        slipdraw::Label(h, 14, 27, kTextSlipQuantity2, bold);
        slipdraw::Label(h, 24, 27, kTextSlipQuantity3, bold);
        slipdraw::Label(h, 4, 28, kTextSlipPrice2, bold);
        slipdraw::Text(h, 4, 30, w.trigger, light);
        slipdraw::Text(h, 14, 30, w.disclosed, light);
        slipdraw::Text(h, 24, 30, w.minFill, light);
        slipdraw::Text(h, 34, 30, w.aonYesNo, light);
        slipdraw::Text(h, 44, 30, w.counterParty, light);
        slipdraw::Label(h, 4, 32, kTextSlipParticipant, bold);
        slipdraw::Label(h, 24, 32, kTextSlipRemarks, bold);
        slipdraw::Text(h, 4, 34, FieldText(s.participant), light);
        slipdraw::Text(h, 24, 34, FieldText(s.remarks), light);
    });
}
