// The give-up slips: the approval or rejection of a give-up trade, from the
// host's give-up confirmation or a stored give-up record, in either layout.
#include <cstring>

#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/records/UserRecords.h"
#include "printing/COTPrintHandler.h"
#include "printing/SlipDraw.h"
#include "printing/SlipText.h"
#include "printing/TextIds.h"
#include "printing/TradeSlips.h"
#include "runtime/CUtility.h"

using namespace sliptext;

namespace {

bool IsGiveUpCode(int16_t code) {
    return code == TC_GIVEUP_REPLY || code == TC_GIVEUP_REPLY_2 || code == TC_GIVEUP_REPLY_3 ||
           code == TC_GIVEUP_REPLY_4;
}

// An approval and a rejection each have two codes. Any other code, such as the 0 of a stored
// record in another state, gives an empty title.
const char* GiveUpTitle(int16_t code) {
    if (code == TC_GIVEUP_REPLY || code == TC_GIVEUP_REPLY_3) return "GIVEUP TRADE APPROVAL CONFIRMATION SLIP";
    if (code == TC_GIVEUP_REPLY_2 || code == TC_GIVEUP_REPLY_4) return "GIVEUP TRADE REJECTION CONFIRMATION SLIP";
    return "";
}

}  // namespace

void COTPrintHandler::PrintGiveUpSlip(const uint8_t* m) {
    using namespace giveupconf;
    const HostMessage in = SlipRecord(m, kSlipGiveUp);
    // Fields the confirmation does not fill stay zero, among them the order time and the client
    // flag. The text layout leaves both out of a give-up: it prints CLI and no order time.
    TRADE_SLIP s{};
    // Copied as it stands; the numbers read through Be16, Be32 and BeDouble are turned from the
    // host's byte order.
    std::memcpy(&s.code, m + kTransactionCode, sizeof s.code);      // header: PC order
    std::memcpy(&s.book_type, m + kBookType, sizeof s.book_type);  // turned by the formatter
    s.buy_sell = in.Be16(kBuySell);
    s.order_number = in.BeDouble(kOrderNumber);
    CopyText(s.instrument, m + kInstrument, 6);
    CopyText(s.symbol, m + kSymbol, 10);
    s.expiry = s.book_type == book::kAuction ? -1 : in.Be32(kExpiry);
    s.strike = in.Be32(kStrike);
    CopyText(s.option_type, m + kOptionType, 2);
    s.trade_number = in.Be32(kTradeNumber);
    s.quantity = in.Be32(kQuantity);
    s.price = in.Be32(kPrice);
    // The trade time of a give-up slip holds the time of the give-up, and the table prints it
    // under that label.
    s.trade_time = in.Be32(kGiveUpTime);
    s.open_close = static_cast<char>(m[kOpenClose]);
    // Set to a fixed value here; a stored record brings its own cover flag.
    s.cover = 'U';
    CopyText(s.giveup_participant, m + kParticipant, 12);
    PrintInChosenLayout(true, s, &COTPrintHandler::FormatGiveUpTable, &COTPrintHandler::FormatGiveUpText);
}

void COTPrintHandler::PrintGiveUpSlipOffline(ldb_gvup_info& g) {
    // Has to run before the expiry is copied below, since it may clear it for this trade state. It
    // works on the caller's record, which is why the parameter is not const.
    CUtility::ClearForDefaultType(g.expiry_date, g.trade_state);
    TRADE_SLIP s{};
    // State 'A' takes an approval code and 'R' a rejection code. Anything else becomes 0, and the
    // slip prints without a title and, in the text layout, with the lines of an ordinary trade.
    s.code = g.giveup_state == 'A' ? TC_GIVEUP_REPLY : g.giveup_state == 'R' ? TC_GIVEUP_REPLY_2 : 0;
    s.buy_sell = g.buy_sell;
    s.order_number = g.order_number;
    CopyText(s.instrument, g.instrument_name, sizeof g.instrument_name);
    CopyText(s.symbol, g.symbol, sizeof g.symbol);
    s.expiry = g.expiry_date;
    s.strike = g.strike_price;
    CopyText(s.option_type, g.option_type, sizeof g.option_type);
    s.trade_number = g.trade_number;
    s.quantity = g.trade_quantity;
    s.price = g.trade_price;
    s.trade_time = g.list_value;  // the give-up time
    // The give-up writer keeps cover before open/close.
    s.open_close = g.open_close;
    s.cover = g.cover_uncover;
    CopyText(s.giveup_participant, g.participant, sizeof g.participant);
    s.book_type = g.trade_state;
    PrintInChosenLayout(false, s, &COTPrintHandler::FormatGiveUpTable, &COTPrintHandler::FormatGiveUpText);
}

// Builds the running text. A give-up code always prints CLI and leaves out the order time and the
// closing remarks line. With any other code, such as 0, the client flag decides: 1 gives CLI and
// the zero of a fresh record gives PRO.
std::vector<std::string> COTPrintHandler::GiveUpTextLines(const TRADE_SLIP& s) {
    const CdTradeAmounts a = CdTradeAmounts::Of(s);
    const bool giveUp = IsGiveUpCode(s.code);
    std::string contract = "\rQty: " + Printf("%ld", long{s.quantity}) + " in " + FieldText(s.instrument) + " " +
                           FieldText(s.symbol) + " " + a.expiry;
    // Without a strike the contract ends at the expiry, so no placeholder strike or stray option
    // type is printed.
    if (a.hasStrike) contract += " " + a.strike + " " + FieldText(s.option_type);
    std::vector<std::string> lines{
        "\n\r" + std::string(GiveUpTitle(s.code)) + " Trade No: " + Printf("%ld", long{s.trade_number}) + " " +
            OpenCloseWord(s.open_close) + " " + CoverWord(s.cover) + " " + (s.buy_sell == 1 ? "Bought" : "Sold") +
            "\n\r",
        contract + " @ Price: " + a.price + " Amt:" + a.value + " for \n\r",
        "\r" + std::string(giveUp || s.pro_client == 1 ? "CLI" : "PRO") + " Participant:" +
            FieldText(s.giveup_participant) + " at:" + TimeText(s.trade_time) + " on " + DateText(0) + "\n\r",
        "\rOrder Number:" + Printf("%.0f", s.order_number) + (giveUp ? "" : " at:" + TimeText(s.order_time)) +
            " Remarks:" + FieldText(s.remarks) + "\n\r",
    };
    if (!giveUp) lines.push_back(CdRemarksLine(s));
    lines.push_back("\n\r");
    return lines;
}

void COTPrintHandler::FormatGiveUpText(const TRADE_SLIP& slip) { PrintRunningTextSlip(GiveUpTextLines(slip)); }

void COTPrintHandler::FormatGiveUpTable(const TRADE_SLIP& s) {
    using namespace slipdraw;
    // Uses the same derived amounts as GiveUpTextLines, so both layouts agree on expiry, strike,
    // price and value.
    const CdTradeAmounts a = CdTradeAmounts::Of(s);
    PrintLabelledSlip("VRANCD - Participant Trade Slip", [&](COTPrintHelper& h, CFont& light, CFont& bold) {
        DrawTradeHead(h, 2, GiveUpTitle(s.code), s.order_number, light, bold);
        Label(h, 50, 6, kTextSlipGiveUpTime, bold);
        Text(h, 65, 6, " : " + TimeText(s.trade_time), light);
        Label(h, 4, 7, kTextSlipTradeNo, bold);
        Text(h, 14, 7, Printf(" : %ld", long{s.trade_number}), light);
        Label(h, 4, 8, kTextSlipTradeDetails, bold);
        // The contract, open/close and trade rows come from shared drawing helpers that are given
        // their row numbers here. Moving one block means checking the rows of the others, as
        // nothing shifts by itself.
        ContractRows(h, 9, 19, a.ContractOf(s), light, bold);
        OpenCloseCover(h, 12, 14, s.open_close, s.cover, light, bold);
        DrawCdTradeRow(h, 16, s, a, light, bold);
        Label(h, 4, 20, kTextSlipGiveUpProCli, bold);
        // Fixed, in line with the text layout, which prints CLI for every give-up code whatever
        // the client flag holds.
        Text(h, 14, 20, "CLI", light);
        Text(h, 4, 22, "PARTICIPANT", bold);
        Text(h, 16, 22, "A/C NO.", bold);
        Text(h, 4, 26, localdb::FieldText(s.giveup_participant), light);
        Text(h, 14, 26, localdb::FieldText(s.account), light);
    });
}
