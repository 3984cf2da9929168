// The spread, two-leg and three-leg order slips: builders from the host's
// 480-byte confirmation and the stored spread order, the running-text and
// the labelled-row layouts.
#include <cstring>

#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/records/UserRecords.h"
#include "printing/COTPrintHandler.h"
#include "printing/SlipDraw.h"
#include "printing/SlipText.h"
#include "printing/SpreadSlips.h"
#include "printing/TextIds.h"
#include "runtime/CUtility.h"

using namespace sliptext;
using namespace legterms;

namespace {

// Decides what both layouts print. A spread shows one price difference for its pair of legs, the
// multi-leg groups show a price for each leg, and None still prints a slip but with empty
// headings.
enum class Group { None, Spread, TwoLeg, ThreeLeg };

// The LEG2_ONLY codes stand where the spread has TC_SPREAD_MODIFIED, and Heading titles them as
// modifications. A code added here needs a title in Heading as well, or its slip goes out with an
// empty one.
Group GroupOf(int16_t code) {
    switch (code) {
        case TC_SPREAD_CONFIRMED:
        case TC_SPREAD_CANCELLED:
        case TC_SPREAD_MODIFIED:
        case TC_SPREAD_REJECTED: return Group::Spread;
        case TC_TWO_LEG_CONFIRMED:
        case TC_TWO_LEG_CANCELLED:
        case TC_TWO_LEG_LEG2_ONLY:
        case TC_TWO_LEG_REJECTED: return Group::TwoLeg;
        case TC_THREE_LEG_CONFIRMED:
        case TC_THREE_LEG_CANCELLED:
        case TC_THREE_LEG_LEG2_ONLY:
        case TC_THREE_LEG_REJECTED: return Group::ThreeLeg;
        default: return Group::None;
    }
}

// The two-leg and three-leg groups, which print each leg's quantity and price.
bool IsMultiLeg(Group g) { return g == Group::TwoLeg || g == Group::ThreeLeg; }

// The second leg's side names a confirmed spread as bought or sold; a side other than 1 or 2 gives
// the plain title. In the row layout slipdraw::Title rules one "_" per character, so a leading
// blank lengthens the rule too.
std::string Heading(const SPREAD_ORDER_SLIP& s) {
    switch (s.transCode) {
        case TC_SPREAD_CONFIRMED:
            if (s.legs[1].side == 1) return " BUY SPREAD ORDER CONFIRMATION SLIP";
            if (s.legs[1].side == 2) return " SELL SPREAD ORDER CONFIRMATION SLIP";
            return " SPREAD ORDER CONFIRMATION SLIP";
        case TC_TWO_LEG_CONFIRMED: return " 2L ORDER CONFIRMATION SLIP";
        case TC_THREE_LEG_CONFIRMED: return " 3L ORDER CONFIRMATION SLIP";
        case TC_SPREAD_CANCELLED: return "SPREAD ORDER CANCELLATION SLIP";
        case TC_TWO_LEG_CANCELLED: return " 2L ORDER CANCELLATION SLIP";
        case TC_THREE_LEG_CANCELLED: return " 3L ORDER CANCELLATION SLIP";
        case TC_SPREAD_MODIFIED: return " SPREAD ORDER MODIFICATION SLIP";
        case TC_TWO_LEG_LEG2_ONLY: return " 2L ORDER MODIFICATION SLIP";
        case TC_THREE_LEG_LEG2_ONLY: return " 3L ORDER MODIFCATION SLIP";
        case TC_SPREAD_REJECTED: return " SPREAD ORDER REJECTION SLIP";
        case TC_TWO_LEG_REJECTED: return " 2L ORDER REJECTION SLIP";
        case TC_THREE_LEG_REJECTED: return " 3L ORDER REJECTION SLIP";
        default: return "";
    }
}

// Shared by both layouts, so a change of wording shows in the running text and in the rows.
const char* FirstLegHeading(Group g) {
    switch (g) {
        case Group::Spread: return " FIRST LEG OF SPREAD ORDER :";
        case Group::TwoLeg: return " FIRST LEG OF 2L ORDER :";
        case Group::ThreeLeg: return " FIRST LEG OF 3L ORDER :";
        default: return "";
    }
}

// Serves the row layout only. SpreadTextLines spells its own second-leg prefixes, which carry a
// colon and, for some groups, a carriage return.
const char* SecondLegTitle(Group g) {
    switch (g) {
        case Group::Spread: return "SECOND LEG OF SPREAD ORDER";
        case Group::TwoLeg: return "SECOND LEG OF 2L ORDER";
        case Group::ThreeLeg: return "SECOND LEG OF 3L ORDER";
        default: return "";
    }
}

bool HasStrike(const SPREAD_SLIP_LEG& leg) { return leg.strikePrice / kCdPriceScale >= 0; }

// The order of the tests matters: the market and ATO bits win over whatever price the record
// holds. A price of 0 reads "ATA" only in the auction book; elsewhere it prints as a number. For
// example 1012500000 with 4 decimals and neither bit set gives 101.2500.
std::string LegPrice(const SPREAD_SLIP_LEG& leg, int16_t bookType, int decimals) {
    if ((leg.terms & kMarket) != 0) return "MKT";
    if ((leg.terms & kAto) != 0) return "ATO";
    if (leg.price == 0 && bookType == book::kAuction) return "ATA";
    return CdPriceWith(leg.price, decimals);
}

// Open/close 'O', cover 'U' and side 1 give "OPEN UNCOVERED BUY Order on". Values outside the
// known ones fall to the second word of each pair, so a zeroed leg reads "CLOSE COVERED SELL".
std::string LegWords(const SPREAD_SLIP_LEG& leg) {
    return std::string(OpenCloseWord(leg.openClose)) + " " + CoverWord(leg.coverUncover) + " " +
           BuySellWord(leg.side) + " Order on \n\r";
}

// The strike is printed with the decimals of the leg's own symbol, the same as its price. An
// expiry of 0 adds no text, only the blank before it.
std::string LegContract(const SPREAD_SLIP_LEG& leg, int decimals) {
    std::string text =
        "\r" + FieldText(leg.instrument) + " " + FieldText(leg.symbol) + " " + ExpiryText(leg.expiryDate);
    if (HasStrike(leg)) text += " " + CdPriceWith(leg.strikePrice, decimals) + " " + FieldText(leg.optionType);
    return text;
}

// Pads on the right to nine characters, so 250 is followed by six blanks; a longer number is not
// cut.
std::string Quantity(int32_t q) { return Printf("%-9s", Printf("%ld", long{q}).c_str()); }

std::string CollateralText(const SPREAD_ORDER_SLIP& s) { return CUtility::GetCollateralTypeText(s.collateralType, "None"); }

// Looked up for each leg by its own symbol, so the legs of one order may print with different
// decimals.
int LegDecimals(const SPREAD_SLIP_LEG& leg) { return PriceDecimals(FieldText(leg.symbol)); }

// The values are listed in the member order of slipdraw::Contract, so a member added there has to
// be matched here. The option type is filled in even without a strike, since ContractRows draws it
// only when hasStrike is set.
slipdraw::Contract LegContractTexts(const SPREAD_SLIP_LEG& leg, int decimals) {
    const bool strike = HasStrike(leg);
    return {FieldText(leg.instrument), FieldText(leg.symbol), ExpiryText(leg.expiryDate), strike,
            strike ? CdPriceWith(leg.strikePrice, decimals) : "", FieldText(leg.optionType)};
}

}  // namespace

// Copies what it needs out of the message into a SPREAD_ORDER_SLIP, the same form the offline
// builder fills, so the two formatters need not know where an order came from.
void COTPrintHandler::PrintSpreadSlip(const uint8_t* m) {
    using namespace spreadconf;
    const HostMessage in = SlipRecord(m, kSlipSpreadOrder);
    SPREAD_ORDER_SLIP s{};
    // The other numbers of the message go through the Be readers; this one would come out with its
    // bytes swapped if it did. memcpy also avoids relying on the alignment of the address.
    std::memcpy(&s.transCode, m + kTransactionCode, sizeof s.transCode);  // header: PC order
    s.orderNumber = in.BeDouble(kOrderNumber);
    CopyText(s.tradingMemberId, m + kTradingMember, 5);
    s.proClient = in.Be16(kProClient);
    CopyText(s.accountNumber, m + kAccount, 10);
    CopyText(s.participant, m + kParticipant, 12);
    CopyText(s.remarks, m + kRemarks, 24);
    s.bookType = in.Be16(kBookType);
    s.priceDifference = in.Be32(kPriceDifference);
    const int16_t c = s.transCode;
    // Rejections, errors and system cancellations print the time of the event, other codes the
    // entry time. Two of the tests are ranges, so a new code numbered between their ends takes the
    // event time as well.
    const bool otherEvent = c == TC_SPREAD_SYSTEM_CANCELLED || (c >= TC_SPREAD_ERROR && c <= TC_THREE_LEG_REQUEST_REJECTED) ||
                            (c >= TC_SPREAD_REJECTED && c <= TC_THREE_LEG_REJECTED);
    s.orderTime = in.Be32(otherEvent ? kEventTime : kEntryTime);
    // All three legs are read whatever the order's kind; the layouts decide from the group which
    // of them to print.
    for (int i = 0; i < 3; ++i) {
        const Leg& at = kLegs[i];
        SPREAD_SLIP_LEG& leg = s.legs[i];
        CopyText(leg.instrument, m + at.instrument, 6);
        CopyText(leg.symbol, m + at.symbol, 10);
        leg.expiryDate = in.Be32(at.expiry);
        leg.strikePrice = in.Be32(at.strike);
        CopyText(leg.optionType, m + at.optionType, 2);
        leg.side = in.Be16(at.side);
        leg.quantity = in.Be32(at.quantity);
        leg.price = in.Be32(at.price);
        leg.openClose = static_cast<char>(m[at.openClose]);
        // Set here rather than read from the message, so slips built by this method print
        // UNCOVERED. The offline builder takes the stored flag instead.
        leg.coverUncover = 'U';
        std::memcpy(&leg.terms, m + at.terms, sizeof leg.terms);  // its first byte holds the bits
    }
    // Only this bit counts: 0x06 gives 1 and 0x05 gives 0.
    s.collateralType = (m[kOrderType] & 0x02) != 0 ? 1 : 0;
    PrintInChosenLayout(true, s, &COTPrintHandler::FormatSpreadTable, &COTPrintHandler::FormatSpreadText);
}

// Rebuilds the slip from a stored row. The activity and order kind become a transaction code, and
// the stored characters become term bits, so that the formatters can treat it like a host message.
void COTPrintHandler::PrintSpreadSlipOffline(const ldb_spd_order_info& o) {
    const auto* r = reinterpret_cast<const uint8_t*>(&o);
    auto i16 = [r](int at) {
        int16_t v;
        std::memcpy(&v, r + at, sizeof v);
        return v;
    };
    // Each base is one below the event's spread code because the order kinds start at 1. Activity
    // 5 with kind 1 gives TC_SPREAD_CANCELLED, and kinds 2 and 3 give the two codes after it, so
    // the three codes of an event have to be consecutive.
    int base = 0;
    switch (o.activity) {
        case 1: base = TC_SPREAD_CONFIRMED - 1; break;
        case 2: base = TC_SPREAD_MODIFIED - 1; break;
        case 5: base = TC_SPREAD_CANCELLED - 1; break;
        case 6: base = TC_SPREAD_REJECTED - 1; break;
        default: return;  // no slip for other events
    }
    SPREAD_ORDER_SLIP s{};
    const int kind = o.order_kind;
    // A kind outside 1 to 3 is not added to the base, which would land on another event's code; it
    // gives 0.
    s.transCode = static_cast<int16_t>(kind >= 1 && kind <= 3 ? base + kind : 0);
    s.orderNumber = o.order_number;
    CopyText(s.tradingMemberId, o.broker_id, sizeof o.broker_id);
    // Read at the same byte offset that CSlipLookup::ReadOrderDetails uses for this record; the
    // two must change together.
    s.proClient = i16(280);
    CopyText(s.accountNumber, o.account_number, sizeof o.account_number);
    CopyText(s.participant, o.participant, sizeof o.participant);
    CopyText(s.remarks, o.remarks, sizeof o.remarks);
    s.bookType = o.book_type;
    s.collateralType = o.order_type;
    // Cancellations (5) and rejections (6) show when that event happened; confirmations and
    // modifications show the confirmation time.
    s.orderTime = o.activity == 5 || o.activity == 6 ? o.activity_time : o.confirmation_time;
    // The row keeps these terms once per order, but the layouts read them from the first leg, so
    // they are gathered here and copied to each leg below.
    uint16_t orderTerms = 0;
    if (o.flag_char == '1') orderTerms |= kAon;
    if (o.flag_char == '0') orderTerms |= kMinFill;
    if (o.duration == '0') orderTerms |= kDay;
    if (o.duration == '1') orderTerms |= kIoc;
    if (o.duration == '2') orderTerms |= kGtc;
    // Gives the separately named leg fields one shape for the loop. The entries point into o and
    // hold no copies, so they are good only while o is.
    const struct {
        const char* instrument;
        const char* symbol;
        int32_t expiry, strike;
        const char* optionType;
        const LDB_SPD_LEG_FIGURES& figures;
    } stored[3] = {
        {o.leg1_instrument, o.leg1_symbol, o.leg1_expiry, o.leg1_strike, o.leg1_option_type, o.leg1},
        {o.leg2_instrument, o.leg2_symbol, o.leg2_expiry, o.leg2_strike, o.leg2_option_type, o.leg2},
        {o.leg3_instrument, o.leg3_symbol, o.leg3_expiry, o.leg3_strike, o.leg3_option_type, o.leg3},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& from = stored[i];
        SPREAD_SLIP_LEG& leg = s.legs[i];
        // The counts are one more than the 6, 10 and 2 of the host message; a NUL before that ends
        // the copy.
        CopyText(leg.instrument, from.instrument, 7);
        CopyText(leg.symbol, from.symbol, 11);
        leg.expiryDate = from.expiry;
        leg.strikePrice = from.strike;
        CopyText(leg.optionType, from.optionType, 3);
        leg.quantity = from.figures.remaining_quantity;
        // The side has to be set before the price, whose sign depends on it: side 1 with a stored
        // -5000000 gives 5000000, which is 0.5.
        leg.side = from.figures.buy_sell;
        // A buying leg is stored with its price negated.
        leg.price = leg.side == 2 ? from.figures.leg_price : -from.figures.leg_price;
        leg.openClose = from.figures.open_close;
        leg.coverUncover = from.figures.cover_flag;
        leg.terms = orderTerms;
        // Tested for each leg, so one leg can read "MKT" while another shows a price. Market and
        // ATO are added to the order's terms and do not replace them.
        if (from.figures.price_kind == '2') leg.terms |= kMarket;
        if (from.figures.price_kind == '1') leg.terms |= kAto;
    }
    // Needs the first leg already filled. When that leg sells, the sign is turned: a stored
    // 2500000 becomes -2500000 and prints as -0.25.
    s.priceDifference = s.legs[0].side == 2 ? -o.price_difference : o.price_difference;
    PrintInChosenLayout(false, s, &COTPrintHandler::FormatSpreadTable, &COTPrintHandler::FormatSpreadText);
}

// Builds the running text piece by piece: the order's head, the account, the terms, then the legs
// in order. The pieces carry their own line feeds and carriage returns, so their sequence is the
// layout of the slip.
std::vector<std::string> COTPrintHandler::SpreadTextLines(const SPREAD_ORDER_SLIP& s) {
    const Group g = GroupOf(s.transCode);
    const bool multi = IsMultiLeg(g);
    const SPREAD_SLIP_LEG& first = s.legs[0];
    const SPREAD_SLIP_LEG& second = s.legs[1];
    const SPREAD_SLIP_LEG& third = s.legs[2];
    // Quantity and price are added only for the multi-leg groups. A spread's leg line ends after
    // the contract, and its quantity and price difference follow once, after the second leg.
    auto legLine = [&](const SPREAD_SLIP_LEG& leg, int decimals) {
        std::string line = LegContract(leg, decimals);
        if (multi) line += " for Qty:" + Quantity(leg.quantity) + " @Price:" + LegPrice(leg, s.bookType, decimals);
        return line + "\n\r";
    };
    const int p1 = LegDecimals(first);
    std::vector<std::string> lines{
        "\n\r" + Heading(s) + " for order no.:" + Printf("%.0f", s.orderNumber) + "\n\r" +
            "  of TM:" + FieldText(s.tradingMemberId) + "\n\r",
        "\r for " + std::string(s.proClient == 1 ? "CLI" : "PRO") + " A/C No.:" + FieldText(s.accountNumber) +
            " & Participant:" + FieldText(s.participant) + " at:" + TimeText(s.orderTime) + "\n\r",
        "\r AON :" + std::string((first.terms & kAon) != 0 ? "YES" : "NO") +
            " IOC/DAY:" + ((first.terms & kDay) != 0 ? "DAY" : "IOC") + " OrdType:" + CollateralText(s) + "\n\r" +
            " Remarks:" + FieldText(s.remarks) + "\n\r",
        "\r" + std::string(FirstLegHeading(g)) + LegWords(first),
        legLine(first, p1),
    };
    // A three-leg order gets no "AND" here; its only one comes before the third leg.
    if (g == Group::Spread || g == Group::TwoLeg) lines.push_back(" AND \n\r");
    const char* secondPrefix = g == Group::Spread     ? "\r SECOND LEG OF SPREAD ORDER :"
                               : g == Group::TwoLeg   ? "\r SECOND LEG OF 2L ORDER :"
                               : g == Group::ThreeLeg ? " SECOND LEG OF 3L ORDER :"
                                                      : "\r";
    lines.push_back(secondPrefix + LegWords(second));
    const int p2 = LegDecimals(second);
    lines.push_back(legLine(second, p2));
    // Also taken when the code belongs to no group. The quantity and the decimals are those of the
    // second leg.
    if (!multi)
        lines.push_back("\r For Qty:" + Quantity(second.quantity) + " @ Price Diff: " +
                        CdPriceWith(s.priceDifference, p2) + "\n\r");
    if (g == Group::ThreeLeg) {
        const int p3 = LegDecimals(third);
        // In the stop-loss book the kMit bit replaces the book type's word with "MT". The bit is
        // looked up on the first leg, though the word is printed on the third leg's line. The
        // offline builder does not set it.
        const bool mit = s.bookType == book::kStopLoss && (first.terms & kMit) != 0;
        lines.push_back("\r AND \n\r");
        lines.push_back("\r THIRD LEG OF 3L ORDER :" + LegWords(third));
        lines.push_back(LegContract(third, p3) + " " + (mit ? "MT" : BookTypeWord(s.bookType)) + " for Qty:" +
                        Quantity(third.quantity) + " @Price:" + LegPrice(third, s.bookType, p3) + "\n\r");
    }
    lines.push_back("\n\r");
    return lines;
}

int COTPrintHandler::FormatSpreadText(const SPREAD_ORDER_SLIP& slip) {
    PrintRunningTextSlip(SpreadTextLines(slip));
    return 0;
}

void COTPrintHandler::FormatSpreadTable(const SPREAD_ORDER_SLIP& s) {
    using namespace slipdraw;
    const Group g = GroupOf(s.transCode);
    const bool multi = IsMultiLeg(g);
    // The drawing body captures the slip, the group and the flag by reference, so it has to run
    // before this method returns.
    PrintLabelledSlip("VRANCD - Order Confirmation Slip", [&](COTPrintHelper& h, CFont& light, CFont& bold) {
        // These headings start at the title's x in device units instead of at a column. They go
        // straight to the helper, so slipdraw neither shifts them nor remembers them for later
        // texts on the same line.
        auto at604 = [&](int row, const std::string& text) {
            h.TextOutWithFont(kTitleX, row * h.lineHeight, text, &bold);
        };
        // A leg's contract labels at row, values below; open/close, cover and
        // the side row after; returns the row of the side's values.
        auto drawLeg = [&](int row, const SPREAD_SLIP_LEG& leg, bool bookType) {
            // Looked up once for the leg, so its strike and its price print with the same
            // decimals.
            const int decimals = LegDecimals(leg);
            ContractRows(h, row, 22, LegContractTexts(leg, decimals), light, bold);
            OpenCloseCover(h, row + 3, row + 4, leg.openClose, leg.coverUncover, light, bold);
            Label(h, 4, row + 5, kTextSlipBuySell, bold);
            if (multi) {
                Label(h, 16, row + 5, kTextSlipPrice, bold);
                Label(h, 24, row + 5, kTextSlipQuantity, bold);
            } else {
                Label(h, 16, row + 5, kTextSlipQuantity, bold);
            }
            if (bookType) Label(h, 34, row + 5, kTextSlipBookType, bold);
            // The leg with a book type leaves a blank row under its labels. From row 18 the labels
            // stand at 23 and the values at 25; a second leg from row 29 has them at 34 and 35.
            const int values = row + (bookType ? 7 : 6);
            Text(h, 4, values, BuySellWord(leg.side), light);
            if (multi) Text(h, 16, values, LegPrice(leg, s.bookType, decimals), light);
            // A long price can reach this column. At one cell per character, 101.2500 from column
            // 16 ends at 24, so slipdraw moves the quantity from 22 to 25.
            Text(h, 22, values, Printf("%ld", long{leg.quantity}), light);
            if (bookType) Text(h, 34, values, "RL", light);
            return values;
        };
        OrderHead(h, Heading(s), s.orderNumber, TimeText(s.orderTime), light, bold);
        Text(h, 4, 7, "TM ID", bold);
        Text(h, 14, 7, " : " + localdb::FieldText(s.tradingMemberId), light);
        Label(h, 4, 8, kTextSlipAccountNo, bold);
        Text(h, 14, 8, " : " + localdb::FieldText(s.accountNumber), light);
        Label(h, 4, 9, kTextSlipProCliStatus, bold);
        Text(h, 19, 9, s.proClient == 1 ? " : CLI" : " : PRO", light);
        Label(h, 4, 10, kTextSlipParticipant, bold);
        Text(h, 19, 10, " : " + localdb::FieldText(s.participant), light);
        Label(h, 4, 12, kTextSlipAon, bold);
        Text(h, 14, 12, (s.legs[0].terms & kAon) != 0 ? "YES" : "NO", light);
        Label(h, 4, 14, kTextSlipOrderDetails, bold);
        Text(h, 10, 16, FirstLegHeading(g), bold);
        // The first leg's values are on row 25, so row becomes 26 for every group.
        int row = drawLeg(18, s.legs[0], true) + 1;
        // With two legs "AND" goes on row 26 and the second title on 27. With three legs there is
        // no "AND" yet, and the title goes on 28.
        if (g == Group::Spread || g == Group::TwoLeg) {
            at604(row, "AND");
            row += 1;
        } else if (g == Group::ThreeLeg) {
            row += 2;
        }
        at604(row, SecondLegTitle(g));
        // row is again the line of the leg's values: 35 for a spread or two-leg order, 36 for a
        // three-leg one. What follows is placed relative to it.
        row = drawLeg(row + 2, s.legs[1], false);
        // Only a spread has this block: the price difference on row 37, then DAY/IOC and the order
        // type on 39. The difference uses the second leg's decimals, as in the running text.
        if (g == Group::Spread) {
            row += 2;
            Text(h, 4, row, "@ a PRICE DIFF:", bold);
            Text(h, 21, row, CdPriceWith(s.priceDifference, LegDecimals(s.legs[1])), light);
            row += 2;
            Text(h, 4, row, "DAY/IOC :", bold);
            Text(h, 14, row, (s.legs[0].terms & kDay) != 0 ? "DAY" : "IOC", light);
            Text(h, 29, row, "ORDER TYPE :", bold);
            Text(h, 39, row, CollateralText(s), light);
        }
        if (g == Group::Spread || g == Group::TwoLeg) {
            row += 2;
            Label(h, 4, row, kTextSlipRemarks, bold);
            Text(h, 14, row, ": " + localdb::FieldText(s.remarks), light);
        }
        // Continues from row 36: "AND" on 37, the title on 38, contract labels on 40 and values on
        // 41, open/close on 43, cover on 44, then the price and quantity labels on 45 with their
        // values on 46.
        if (g == Group::ThreeLeg) {
            const SPREAD_SLIP_LEG& leg = s.legs[2];
            const int decimals = LegDecimals(leg);
            // row is moved on inside the argument, so the text lands on the new row and the next
            // call starts from there.
            at604(row += 1, "AND");
            at604(row += 1, "THIRD LEG OF THE 3L ORDER");
            row += 2;
            Label(h, 4, row, kTextSlipInstrumentName, bold);
            Label(h, 22, row, kTextSlipSymbol, bold);
            Label(h, 34, row, kTextSlipExpiryDate, bold);
            if (HasStrike(leg)) {
                Label(h, 44, row, kTextSlipStrikePrice, bold);
                Label(h, 59, row, kTextSlipOptionType, bold);
            }
            row += 1;
            Text(h, 4, row, localdb::FieldText(leg.instrument), light);
            Text(h, 22, row, localdb::FieldText(leg.symbol), light);
            Text(h, 34, row, ExpiryText(leg.expiryDate), light);
            // The same test as for the labels above; the two must stay alike, or a value would
            // stand without its label.
            if (HasStrike(leg)) {
                Text(h, 44, row, CdPriceWith(leg.strikePrice, decimals), light);
                Text(h, 59, row, localdb::FieldText(leg.optionType), light);
            }
            row += 2;
            OpenCloseCover(h, row, row + 1, leg.openClose, leg.coverUncover, light, bold);
            row += 2;
            Label(h, 4, row, kTextSlipBuySell, bold);
            Label(h, 16, row, kTextSlipPrice, bold);
            Label(h, 24, row, kTextSlipQuantity, bold);
            row += 1;
            Text(h, 4, row, BuySellWord(leg.side), light);
            Text(h, 16, row, LegPrice(leg, s.bookType, decimals), light);
            Text(h, 22, row, Printf("%ld", long{leg.quantity}), light);
        }
        // row still stands on the last line drawn, so the step of 2 leaves one blank line. After a
        // third leg the remarks land on row 48.
        row += 2;
        Label(h, 4, row, kTextSlipRemarks, bold);
        Text(h, 14, row, ": " + localdb::FieldText(s.remarks), light);
    });
}
