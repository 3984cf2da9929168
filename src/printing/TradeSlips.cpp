// The trade confirmation slips of both markets: builders from the host's
// trade confirmation and the stored trade record, the running-text and the
// labelled-row layouts.
#include <cstring>

#include "common/TransactionCodes.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "platform/sys/StringTable.h"
#include "printing/COTPrintHandler.h"
#include "printing/SlipDraw.h"
#include "printing/SlipLookup.h"
#include "printing/SlipText.h"
#include "printing/TextIds.h"
#include "printing/TradeSlips.h"
#include "common/OrderKinds.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"

using namespace sliptext;

namespace {

// Turns the status of a stored trade into the transaction code a live confirmation carries, so
// both kinds of slip share TradeTitle and TradeTimeLabel. A status without a case gives 0; the
// stored-trade builders do not check for it, so the slip is still printed.
int16_t CodeOfTradeStatus(int16_t status) {
    switch (status) {
        case orderstatus::kTraded: return TC_TRADE_CONFIRMATION;
        case orderstatus::kFillModified: return TC_TRADE_MODIFIED;
        case orderstatus::kFillCancelled: return TC_TRADE_CANCELLED;
        case orderstatus::kFillModifyRejected: return TC_TRADE_CANCEL_REJECTED;
        case orderstatus::kFillCancelRejected: return TC_TRADE_MODIFY_REJECTED;
        default: return 0;
    }
}

// Give-up trades go by a different path: PrintTradeSlip skips the order lookup for them, and the
// derivatives layouts then drop the order time and remarks and show CLI whatever pro_client holds.
// A new give-up code must be added here as well as in TradeTitle.
bool IsParticipantTrade(int16_t code) {
    return code == TC_GIVEUP_TRADE || code == TC_GIVEUP_TRADE_APPROVED || code == TC_GIVEUP_TRADE_REJECTED;
}

// The cd flag matters just for the three give-up codes, which have titles of their own in the
// derivatives layouts and share the rejection title in the others. Codes without a case also end
// at the rejection title, so the result is never null.
const char* TradeTitle(int16_t code, bool cd) {
    switch (code) {
        case TC_TRADE_CONFIRMATION: return "TRADE CONFIRMATION SLIP";
        case TC_TRADE_CANCELLED: return "TRADE CANCELLATION SLIP";
        case TC_TRADE_CANCEL_REJECTED: return "TRADE CANCELLATION REJECTION SLIP";
        case TC_TRADE_MODIFIED: return "TRADE MODIFICATION SLIP";
        case TC_TRADE_MODIFY_REJECTED: return "TRADE MODIFICATION REJECTION SLIP";
        case TC_GIVEUP_TRADE: return cd ? "PARTICIPANT TRADE SLIP" : "TRADE REJECTION SLIP";
        case TC_GIVEUP_TRADE_APPROVED: return cd ? "PARTICIPANT TRADE MODIFICATION SLIP" : "TRADE REJECTION SLIP";
        case TC_GIVEUP_TRADE_REJECTED: return cd ? "PARTICIPANT TRADE CANCELLATION SLIP" : "TRADE REJECTION SLIP";
        default: return "TRADE REJECTION SLIP";
    }
}

// Cancelled and modified trades name their own kind of time. Rejections and give-ups keep the
// plain trade time label, although TradeTitle does tell them apart.
UINT TradeTimeLabel(int16_t code) {
    if (code == TC_TRADE_CANCELLED) return kTextSlipTradeCxlTime;
    if (code == TC_TRADE_MODIFIED) return kTextSlipTradeModTime;
    return kTextSlipTradeTime;
}

// Book types count from 1 and the table from 0, so type 5 reads letters[4], "L". The range test
// comes before the indexing; 0, which TRADE_SLIP starts with, and anything above 7 give an empty
// text.
const char* CmBookLetter(int16_t bookType) {
    static const char* const letters[] = {"N", "N", "N", "N", "L", "D", "A"};
    return bookType >= 1 && bookType <= 7 ? letters[bookType - 1] : "";
}

// Any value other than 1 reads as sold, including the 0 of an unfilled slip.
const char* BoughtSold(int16_t buySell) { return buySell == 1 ? "Bought" : "Sold"; }

// The price is in hundredths. Converting the quantity to double first keeps the product out of
// 32-bit arithmetic: 10000 at 250000 is 2500000000, beyond int32_t, and prints as 25000000.00.
std::string CmValue(const TRADE_SLIP& s) { return Printf("%.2f", double(s.quantity) * s.price / 100.0); }

}  // namespace

// Works out the derivatives texts once per slip so that the running text and the labelled rows
// show the same figures. One contract lookup supplies both the decimals for price and strike and
// the multiplier for the value.
CdTradeAmounts CdTradeAmounts::Of(const TRADE_SLIP& s) {
    // Zeroed first, so a lookup that leaves it untouched yields a multiplier of 0 and not a stray
    // number.
    ldb_security_info contract{};
    const int decimals = CSlipLookup::Get().GetSymbolContractInfo(s.symbol, contract);
    CdTradeAmounts a;
    a.price = CdPriceWith(s.price, decimals);
    a.hasStrike = s.strike / kCdPriceScale >= 0;
    a.strike = a.hasStrike ? CdPriceWith(s.strike, decimals) : "";
    // Quantity times multiplier, taken in double. The raw integer price goes to ComputeTradeValue,
    // not the formatted text, so rounding for display does not reach the value.
    const double factor = double(s.quantity) * contract.price_multiplier;
    a.value = Printf("%.2lf", CUtility::ComputeTradeValue(factor, s.price, s.instrument, 0));
    // An auction trade shows no expiry. Its text stays empty even if the record carries a date,
    // and the same book type selects the letter below.
    a.expiry = s.book_type == book::kAuction ? "" : ExpiryText(s.expiry);
    a.bookLetter = platform::StringText(s.book_type == book::kAuction ? kTextBookLetterA : kTextBookLetterN);
    return a;
}

// The initialiser is positional, so its order must follow the members of slipdraw::Contract.
// Expiry and strike come from the texts Of() prepared; the other fields are read from the slip,
// which should be the one given to Of().
slipdraw::Contract CdTradeAmounts::ContractOf(const TRADE_SLIP& s) const {
    return {FieldText(s.instrument), FieldText(s.symbol), expiry, hasStrike, strike, FieldText(s.option_type)};
}

namespace {

// The fields both stored-trade builders fill alike.
TRADE_SLIP TradeFromStored(const ldb_order_info& o) {
    // Zeroing matters because this helper fills just the common part. Series, instrument, expiry,
    // strike, participant, trade time, open/close, user, branch and cover stay empty until the
    // caller sets those its layout prints.
    TRADE_SLIP s{};
    s.code = CodeOfTradeStatus(o.status);
    CopyText(s.symbol, o.symbol, sizeof o.symbol);
    s.order_number = o.order_number;
    s.trade_number = o.fill_number;
    s.quantity = o.fill_quantity;
    s.price = o.fill_price;
    s.buy_sell = o.buy_sell;
    CopyText(s.account, o.account_number, sizeof o.account_number);
    s.book_type = o.book_type;
    s.order_time = o.version_time;
    CopyText(s.remarks, o.remarks, sizeof o.remarks);
    CopyText(s.counter_party, o.counter_broker_id, sizeof o.counter_broker_id);
    s.pro_client = o.pro_client;
    return s;
}

}  // namespace

// Completes the common part with the series, the fill time and the participant of the trade's own
// side. Instrument, expiry and strike stay empty, as neither of the two layouts passed on reads
// them.
void COTPrintHandler::PrintKorvexTradeSlipOffline(const ldb_order_info& o) {
    TRADE_SLIP s = TradeFromStored(o);
    CopyText(s.series, o.series, sizeof o.series);
    s.trade_time = o.fill_time;
    // A buy, buy_sell 1, takes the buyer's participant code; any other value takes the seller's,
    // in line with BoughtSold.
    CopyText(s.participant, o.buy_sell == 1 ? o.buy_participant_code : o.sell_participant_code,
             sizeof o.buy_participant_code);
    PrintInChosenLayout(false, s, &COTPrintHandler::FormatKorvexTradeTable, &COTPrintHandler::FormatTradeLine);
}

// Builds the slip from the raw confirmation. Numbers are read through the big-endian accessors,
// while texts and single characters come straight from the bytes at the tradeconf offsets. What
// the confirmation lacks is added from the order lookup and the logged-on branch.
void COTPrintHandler::PrintTradeSlip(const uint8_t* m) {
    using namespace tradeconf;
    const HostMessage in = SlipRecord(m, kSlipTrade);
    TRADE_SLIP s{};
    std::memcpy(&s.code, m + kTransactionCode, sizeof s.code);  // header: PC order
    // The lengths given here and below are the widths of the host's fields, each one less than the
    // slip's array: 6 into instrument[7], 10 into symbol[11]. The spare byte holds the terminator.
    CopyText(s.instrument, m + kInstrument, 6);
    CopyText(s.symbol, m + kSymbol, 10);
    const char bookDigit = static_cast<char>(m[kBookDigit]);
    // For book digit '7' the expiry bytes are not read and the field keeps its 0.
    if (bookDigit != '7') s.expiry = in.Be32(kExpiry);
    s.strike = in.Be32(kStrike);
    CopyText(s.option_type, m + kOptionType, 2);
    s.order_number = in.BeDouble(kOrderNumber);
    s.trade_number = in.Be32(kTradeNumber);
    // The code must already be set here, because a modified trade carries its quantity at offset
    // 168 and the others at offset 100.
    s.quantity = in.Be32(s.code == TC_TRADE_MODIFIED ? kModifiedQuantity : kQuantity);
    s.price = in.Be32(kPrice);
    s.buy_sell = in.Be16(kBuySell);
    CopyText(s.account, m + kAccount, 10);
    // The book type arrives as a character: '3' becomes 3, and anything that is not a digit
    // becomes 0, for which no book letter or counter party case applies.
    s.book_type = static_cast<int16_t>(bookDigit >= '0' && bookDigit <= '9' ? bookDigit - '0' : 0);
    s.trade_time = in.Be32(kTradeTime);
    CopyText(s.participant, m + kParticipant, 12);
    // The counter party is copied for negotiated trades alone; on other live slips its label
    // prints with an empty value.
    if (s.book_type == book::kNegotiated) CopyText(s.counter_party, m + kCounterParty, 5);
    s.open_close = static_cast<char>(m[kOpenClose]);
    s.user_id = in.Be32(kUserId);
    s.branch = CSlipLookup::Get().LoggedOnBranch();
    // The tradeconf offsets include no cover field, so a live slip has a fixed 'U', where a stored
    // one uses its record's value.
    s.cover = 'U';
    if (!IsParticipantTrade(s.code)) {
        SLIP_ORDER_DETAILS order;
        // Order time, pro/client and remarks belong to the order, not the trade. If the lookup
        // fails they keep their zeros, the slip is still printed, and pro_client 0 then shows as
        // PRO.
        if (CSlipLookup::Get().ReadOrderDetails(s.order_number, order)) {
            s.order_time = order.entryTime;
            s.pro_client = order.proClient;
            CopyText(s.remarks, order.remarks, sizeof order.remarks);
        }
    }
    PrintInChosenLayout(true, s, &COTPrintHandler::FormatTradeTable, &COTPrintHandler::FormatTradeText);
}

// The derivatives counterpart of PrintKorvexTradeSlipOffline. It takes the trade time from
// activity_time and a single participant code, and it has user, branch and cover from the record,
// so no lookup of order details is needed.
void COTPrintHandler::PrintTradeSlipOffline(const ldb_order_info& o) {
    TRADE_SLIP s = TradeFromStored(o);
    CopyText(s.instrument, o.instrument_name, sizeof o.instrument_name);
    s.expiry = o.expiry_date;
    s.strike = o.strike_price;
    CopyText(s.option_type, o.option_type, sizeof o.option_type);
    s.trade_time = o.activity_time;
    CopyText(s.participant, o.participant_code, sizeof o.participant_code);
    s.open_close = o.open_close;
    s.user_id = o.user_id;
    s.branch = o.branch_number;
    s.cover = o.cover_uncover;
    PrintInChosenLayout(false, s, &COTPrintHandler::FormatTradeTable, &COTPrintHandler::FormatTradeText);
}

// The strings continue one another: the first ends with the amount label and the second opens with
// the value. Reordering or dropping one breaks the sentence.
std::vector<std::string> COTPrintHandler::TradeLineLines(const TRADE_SLIP& s) {
    const std::string title = TradeTitle(s.code, false);
    return {
        "\n\rTrade No: " + Printf("%ld", long{s.trade_number}) + " " + BoughtSold(s.buy_sell) +
            " Qty: " + Printf("%ld", long{s.quantity}) + " in " + FieldText(s.symbol) + " " + FieldText(s.series) +
            " " + CmBookLetter(s.book_type) + " @ Price: " + CmPrice(s.price) + " Amt:\n\r",
        "\r" + CmValue(s) + " for A/C:" + FieldText(s.account) + " Settlor:" + FieldText(s.participant) + " " + title +
            "\n\r",
        "\rat:" + TimeText(s.trade_time) + " on " + DateText(0) + " Order Number:" + Printf("%.0f", s.order_number) +
            " at:" + TimeText(s.order_time) + " CPId :" + FieldText(s.counter_party) + "\n\r",
        "\rRemarks:" + Printf("%-25s", FieldText(s.remarks).c_str()) + "\n\r",
        "\n\r",
    };
}

// Gives six strings for an ordinary trade and five for a participant trade, which has no remarks
// line and no order time after the order number.
std::vector<std::string> COTPrintHandler::TradeTextLines(const TRADE_SLIP& s) {
    const CdTradeAmounts a = CdTradeAmounts::Of(s);
    const bool participant = IsParticipantTrade(s.code);
    std::string contract = "\r" + FieldText(s.instrument) + " " + FieldText(s.symbol) + " " + a.expiry;
    // Option type and strike appear together or not at all, so a contract without a strike ends
    // after its expiry.
    if (a.hasStrike) contract += " " + a.strike + " " + FieldText(s.option_type);
    std::vector<std::string> lines{
        "\n\r" + std::string(TradeTitle(s.code, true)) + " Trade No: " + Printf("%ld", long{s.trade_number}) + " " +
            OpenCloseWord(s.open_close) + " " + CoverWord(s.cover) + " " + BoughtSold(s.buy_sell) +
            " Qty: " + Printf("%ld", long{s.quantity}) + " in\n\r",
        contract + " @ Price: " + a.price + " Amt:" + a.value + " for " +
            (participant || s.pro_client == 1 ? "CLI" : "PRO") + "\n\r",
        "\rA/C:" + FieldText(s.account) + " Participant:" + FieldText(s.participant) + " at:" + TimeText(s.trade_time) +
            " on " + DateText(0) + "\n\r",
        "\rOrder Number:" + Printf("%.0f", s.order_number) + (participant ? "" : " at:" + TimeText(s.order_time)) +
            " CPId :" + FieldText(s.counter_party) + "\n\r",
    };
    if (!participant) lines.push_back(CdRemarksLine(s));
    lines.push_back("\n\r");
    return lines;
}

// Numbers are made into text first and then padded, so user 42 fills five places as "42" and three
// blanks. The widths are minimums: a longer number prints whole and pushes the rest along.
std::string CdRemarksLine(const TRADE_SLIP& s) {
    return "\rRemarks:" + Printf("%-25s", FieldText(s.remarks).c_str()) +
           " UserId: " + Printf("%-5s", Printf("%d", s.user_id).c_str()) +
           " Branch: " + Printf("%-3s", Printf("%d", s.branch).c_str()) + "\n\r";
}

void COTPrintHandler::FormatTradeLine(const TRADE_SLIP& slip) { PrintRunningTextSlip(TradeLineLines(slip)); }

void COTPrintHandler::FormatTradeText(const TRADE_SLIP& slip) { PrintRunningTextSlip(TradeTextLines(slip)); }

void COTPrintHandler::FormatKorvexTradeTable(const TRADE_SLIP& s) {
    using namespace slipdraw;
    // The callback captures the slip by reference, so it has to run before this method returns.
    PrintLabelledSlip("KORVEX - Trade Confirmation Slip", [&](COTPrintHelper& h, CFont& light, CFont& bold) {
        DrawTradeHead(h, 1, TradeTitle(s.code, false), s.order_number, light, bold);
        Label(h, 50, 5, kTextSlipOrderTime, bold);
        Text(h, 65, 5, " : " + TimeText(s.order_time), light);
        Label(h, 4, 6, kTextSlipTradeNo, bold);
        Text(h, 14, 6, Printf(" : %ld", long{s.trade_number}), light);
        Label(h, 50, 6, TradeTimeLabel(s.code), bold);
        Text(h, 65, 6, " : " + TimeText(s.trade_time), light);
        Label(h, 4, 7, kTextSlipProCli, bold);
        const std::string proClient = ProClientWord(s.pro_client);
        // An empty word drops the colon too, leaving the label alone instead of a dangling " : ".
        Text(h, 14, 7, proClient.empty() ? "" : " : " + proClient, light);
        Label(h, 24, 7, kTextSlipAccountNo, bold);
        Text(h, 31, 7, localdb::FieldText(s.account), light);
        Label(h, 50, 7, kTextSlipCounterMember, bold);
        Text(h, 65, 7, localdb::FieldText(s.counter_party), light);
        Label(h, 4, 9, kTextSlipTradeDetails, bold);
        // These columns are repeated by hand in the values two rows down. Moving a heading means
        // moving its Text call as well.
        const struct {
            int column;
            UINT id;
        } heads[] = {{4, kTextSlipBuySell},  {14, kTextSlipSecurity}, {40, kTextSlipPrice},
                     {50, kTextSlipQuantity}, {60, kTextSlipValue},    {76, kTextSlipMkt}};
        for (const auto& head : heads) Label(h, head.column, 11, head.id, bold);
        Text(h, 4, 13, BuySellWord(s.buy_sell), light);
        Text(h, 14, 13, localdb::FieldText(s.symbol) + " " + localdb::FieldText(s.series), light);
        Text(h, 40, 13, CmPrice(s.price), light);
        Text(h, 50, 13, Printf("%ld", long{s.quantity}), light);
        Text(h, 60, 13, CmValue(s), light);
        Text(h, 76, 13, CmBookLetter(s.book_type), light);
        Label(h, 4, 15, kTextSlipParticipant, bold);
        Label(h, 24, 15, kTextSlipRemarks, bold);
        Text(h, 4, 17, localdb::FieldText(s.participant), light);
        Text(h, 24, 17, localdb::FieldText(s.remarks), light);
    });
}

void COTPrintHandler::FormatTradeTable(const TRADE_SLIP& s) {
    using namespace slipdraw;
    // Computed before the callback, which refers to these locals by reference; the contract rows
    // and the trade row then share one set of texts.
    const CdTradeAmounts a = CdTradeAmounts::Of(s);
    const bool participant = IsParticipantTrade(s.code);
    PrintLabelledSlip("VRANCD - Trade Confirmation Slip", [&](COTPrintHelper& h, CFont& light, CFont& bold) {
        DrawTradeHead(h, 2, TradeTitle(s.code, true), s.order_number, light, bold);
        if (!participant) {
            Label(h, 50, 6, kTextSlipOrderTime, bold);
            Text(h, 65, 6, " : " + TimeText(s.order_time), light);
        }
        Label(h, 4, 7, kTextSlipTradeNo, bold);
        Text(h, 14, 7, Printf(" : %ld", long{s.trade_number}), light);
        Label(h, 50, 7, TradeTimeLabel(s.code), bold);
        Text(h, 65, 7, " : " + TimeText(s.trade_time), light);
        Label(h, 4, 8, kTextSlipAccountNo, bold);
        Text(h, 14, 8, " : " + localdb::FieldText(s.account), light);
        Label(h, 50, 8, kTextSlipCounterMember, bold);
        Text(h, 65, 8, " : " + localdb::FieldText(s.counter_party), light);
        Label(h, 4, 9, kTextSlipProCliStatus, bold);
        Text(h, 19, 9, participant || s.pro_client == 1 ? " : CLI" : " : PRO", light);
        Label(h, 4, 10, kTextSlipUsr, bold);
        Text(h, 14, 10, Printf(" : %d", s.user_id), light);
        Label(h, 50, 10, kTextSlipBr, bold);
        Text(h, 65, 10, Printf(" : %d", s.branch), light);
        Label(h, 4, 12, kTextSlipTradeDetails, bold);
        ContractRows(h, 15, 22, a.ContractOf(s), light, bold);
        OpenCloseCover(h, 18, 20, s.open_close, s.cover, light, bold);
        // Headings fall on row 22 and values on row 24, so the participant block can begin at row
        // 26.
        DrawCdTradeRow(h, 22, s, a, light, bold);
        Label(h, 4, 26, kTextSlipParticipant, bold);
        Text(h, 4, 28, localdb::FieldText(s.participant), light);
        if (!participant) {
            Label(h, 24, 26, kTextSlipRemarks, bold);
            Text(h, 24, 28, localdb::FieldText(s.remarks), light);
        }
    });
}

void DrawTradeHead(COTPrintHelper& h, int line, const std::string& title, double orderNumber, CFont& light,
                   CFont& bold) {
    using namespace slipdraw;
    Title(h, line, title, bold);
    Label(h, 60, line + 2, kTextSlipDate, bold);
    Text(h, 65, line + 2, " : " + DateText(0), light);
    Label(h, 4, line + 4, kTextSlipOrderNo, bold);
    // The order number is a double; "%.0f" prints it in full, without decimals or an exponent.
    Text(h, 14, line + 4, Printf(" : %.0f", orderNumber), light);
}

void DrawCdTradeRow(COTPrintHelper& h, int line, const TRADE_SLIP& s, const CdTradeAmounts& a, CFont& light,
                    CFont& bold) {
    using namespace slipdraw;
    // The value columns below repeat these numbers, as in the other table, but rows count from
    // line so that other slips can place the block where they need it.
    const struct {
        int column;
        UINT id;
    } heads[] = {{4, kTextSlipBuySell}, {14, kTextSlipPrice}, {29, kTextSlipQuantity}, {39, kTextSlipValue},
                 {55, kTextSlipMkt}};
    for (const auto& head : heads) Label(h, head.column, line, head.id, bold);
    Text(h, 4, line + 2, BuySellWord(s.buy_sell), light);
    Text(h, 14, line + 2, a.price, light);
    Text(h, 29, line + 2, Printf("%ld", long{s.quantity}), light);
    Text(h, 39, line + 2, a.value, light);
    Text(h, 55, line + 2, a.bookLetter, light);
}
