// The capital market's order and trade reports: the page header and group
// lines, the entries of open orders, the order log and trades done today
// with their data-file and N-file lines, the subtotals and the closing lines.
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/TransactionCodes.h"
#include "reports/CCMReport.h"
#include "reports/ReportDataLine.h"
#include "runtime/CUtility.h"

namespace {

// User types that get subtotal lines and running totals. WriteSubtotal and AddToTotals both return
// early for a type other than these two, and the page header prints such a user as DEALER.
constexpr int16_t kCorporateManager = 4;
constexpr int16_t kBranchManager = 5;

// Reverses the bytes of one field in place, working from the entry's address plus the field's
// offset. The entries are passed as references, so decltype gives a reference type; it must be
// stripped before offsetof can take it.
#define CM_TURN(entry, field)                                                                       \
    CUtility::ReverseBytes(reinterpret_cast<uint8_t*>(&(entry)) + offsetof(std::remove_reference_t<decltype(entry)>, field), \
                           static_cast<int>(sizeof((entry).field)))

// Reads a fixed-width text field that need not end in a NUL: the copy stops at the first NUL or at
// width, whichever comes first. Padding blanks are kept, so callers that compare or test for blank
// go through FirstWord.
std::string Raw(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// Skips leading blanks and stops at the next one, so "  ABC  " and "ABC" both give "ABC". A blank
// or empty text gives an empty string, which the entry writers use as their test for no remarks.
std::string FirstWord(const std::string& text) {
    const size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    const size_t to = text.find(' ', from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}


std::string Quantity(double value) {
    char text[16] = {};
    CUtility::FormatWhole(value, text);
    return text;
}

// Right-aligned in at least 10 characters with two decimals: 1234.5 becomes "   1234.50". A longer
// amount is not cut to 10; it grows, and with Put's fixed start column it grows to the right.
std::string Money(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%10.2f", value);
    return text;
}

// Right-aligned in at least 16 characters without decimals. That minimum length matters to
// WriteOrderDataLines, which takes characters from position 3 on; a shorter string could make
// substr throw. The buffer is large enough for the longest double.
std::string OrderNumber(double number) {
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", 16, 0, number);
    return text;
}

// At least two digits, padded with blanks to 16 characters: 7 gives fourteen blanks and "07".
std::string TradeNumber(int32_t number) {
    char text[32];
    std::snprintf(text, sizeof text, "%*.2ld", 16, static_cast<long>(number));
    return text;
}

// The format must take exactly one int. With a precision of 0, as in "%5.0d", a value of 0 prints
// as blanks and not as a digit.
std::string Decimal(int value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Both helpers fill a date and a time; the date is dropped here. The flag picks the helper: the
// order entries ask for seconds, the trade lines do not.
std::string TimeText(int32_t t, bool seconds) {
    char date[16] = {}, time[16] = {};
    if (seconds)
        CUtility::ExchTimeToDateTimeTextSp(t, date, time, 1);
    else
        CUtility::ExchTimeToDateTimeTextHM(t, date, time, 0);
    return time;
}

// "AON", "SL", "MF" joined with commas.
std::string TermsText(uint16_t terms) {
    // The words come in the fixed order of the calls below, whatever the bit values are.
    // All-or-none with minimum fill gives "AON,MF"; none of the three bits gives an empty text.
    std::string text;
    auto add = [&](uint16_t bit, const char* word) {
        if (!(terms & bit)) return;
        if (!text.empty()) text += ",";
        text += word;
    };
    add(cm_record::kAllOrNone, "AON");
    add(cm_record::kStopLoss, "SL");
    add(cm_record::kMinimumFill, "MF");
    return text;
}

// The first matching bit wins, so an order with both the GTC and DAY bits shows GTC. An empty
// result tells the callers to print the good-till date instead, if there is one.
std::string DurationText(uint16_t terms) {
    if (terms & cm_record::kGoodTillCancelled) return "GTC";
    if (terms & cm_record::kDayOrder) return "DAY";
    if (terms & cm_record::kImmediateOrCancel) return "IOC";
    return {};
}

// Turns the numeric fields of one copied entry. It must run once per copy and before a field is
// read, because a second call would put the bytes back. The text fields are left alone. A new
// multi-byte number in the entry needs its own line here.
void TurnOrder(CM_ORDER_ENTRY& e) {
    CM_TURN(e, marketType);
    CM_TURN(e, orderNumber);
    CM_TURN(e, quantity);
    CM_TURN(e, remaining);
    CM_TURN(e, disclosed);
    CM_TURN(e, displayed);
    CM_TURN(e, price);
    CM_TURN(e, trigger);
    CM_TURN(e, minFill);
    CM_TURN(e, goodTill);
    CM_TURN(e, entryTime);
    CM_TURN(e, dealerId);
    CM_TURN(e, buySell);
    CM_TURN(e, activity);
    CM_TURN(e, proClient);
    CM_TURN(e, modifiedBy);
    CM_TURN(e, activityFlags);
    CM_TURN(e, terms);
}

// The same step for a trade entry, under the same rule: once per copy, before WriteFirstPage and
// WriteTrades read the numbers.
void TurnTrade(CM_TRADE_ENTRY& e) {
    CM_TURN(e, marketType);
    CM_TURN(e, quantity);
    CM_TURN(e, price);
    CM_TURN(e, orderNumber);
    CM_TURN(e, dealerId);
    CM_TURN(e, buySell);
    CM_TURN(e, status);
    CM_TURN(e, tradeNumber);
    CM_TURN(e, tradeTime);
}

}  // namespace

// ---- The page frame ----------------------------------------------------------

void CCMReport::WriteInteractivePageHeader() {
    CM_REPORT_STATE& s = m_State;
    ++s.pageNumber;
    // Line counting starts again with each page. The title below goes out through Emit with its
    // own blank line, and the count is then raised by hand.
    s.lineNumber = 1;
    char title[64] = {};
    FormatReportTitle(title, s.code);
    std::string line = Blank();
    Put(line, 30, title);
    Emit(line + "\n\n");
    ++s.lineNumber;
    line = Blank();
    Put(line, 0, "TM ID  :");
    Put(line, 12, s.memberId);
    Put(line, 50, "PAGE        :");
    Put(line, 64, std::to_string(s.pageNumber) + ".");
    Out(line);
    line = Blank();
    Put(line, 0, "TM NAME:");
    Put(line, 12, s.memberName);
    Put(line, 50, "REPORT DATE :");
    Put(line, 64, DateText(s.reportDate));
    Out(line);
    line = Blank();
    Put(line, 0, "USER ID:");
    char user[32];
    // Left-aligned in four characters; the precision of 0 makes a user id of 0 print as blanks.
    std::snprintf(user, sizeof user, "%-*.0d", 4, static_cast<int>(s.userId));
    Put(line, 12, user);
    Put(line, 17, s.userType == kCorporateManager ? "(CORPORATE MANAGER)"
                  : s.userType == kBranchManager  ? "(BRANCH MANAGER)"
                                                  : "DEALER");
    Out(line);
    OutBlank();
    // The column headings must stay in step with the columns used by WriteTrades, WriteOpenOrders
    // and WriteOrderLog. Trades have two heading lines, orders three, and the order log's third
    // also names the activity and the dealer.
    if (s.code == TC_REPORT_TRADES_TODAY) {
        Out("B/S     ORD NO      TRD NO   TRD QTY     PRICE      TRD VALUE  TIME   A/C NO ");
        Out("PC CODE     ACTIVITY   ");
    } else {
        Out("ORDER NO          B/S         QTY    BAL QTY         PRICE      BAL VALUE");
        Out("PARTCPT    PRO/CLI      A/C No    TIME      LB TERM  MF QTY ORD DUR TRIG PRICE");
        Out(s.code == TC_REPORT_ORDER_LOG
                ? "DISCL QTY  DISPL QTY      REMARKS                    ACTIVITY    CXL/MOD DEALER"
                : "DISCL QTY  DISPL QTY          REMARKS    ");
    }
    OutBlank();
    // The header ends with the current branch and dealer, so both must be set in the state before
    // a page is started for them.
    WriteBranchDealerLines();
}

// Prints the ids held in the state, not those of the entry at hand. Callers therefore store the
// new branch and dealer first. An id of 0 prints as blanks.
void CCMReport::WriteBranchDealerLines() {
    char id[32];
    std::string line = Blank();
    Put(line, 0, "BRANCH ID:");
    std::snprintf(id, sizeof id, "%-*.0d", 3, static_cast<int>(m_State.branchId));
    Put(line, 12, id);
    Out(line);
    line = Blank();
    Put(line, 0, "DEALER ID:");
    std::snprintf(id, sizeof id, "%-*.0d", 5, static_cast<int>(m_State.dealerId));
    Put(line, 12, id);
    Out(line);
    OutBlank();
}

// Runs for the first entry of each record, not just once per report. The tests keep later calls
// from repeating the work: a branch already set stays, and the page header is written only while
// the line count is still at most 1.
void CCMReport::WriteFirstPage(int16_t branch, int16_t firstDealer) {
    CM_REPORT_STATE& s = m_State;
    // Branch and dealer are filled in before the header is written because the header prints them.
    // It also means the first entry is not taken for a change of branch.
    if (s.branchId == 0) s.branchId = branch;
    if (s.firstData) s.dealerId = firstDealer;
    if (s.lineNumber <= 1) {
        OutBlank();
        WriteExchangeNameLine();
        WritePageHeader();
    }
    if (s.code != TC_REPORT_TRADES_TODAY) Break(0);
}

void CCMReport::WriteSymbolLine() {
    Out(FirstWord(m_State.symbol) + " " + m_State.series);
}

// The blank line is optional: open orders ask for it on each market line, the order log and the
// trades only on the first.
void CCMReport::WriteMarketLine(int16_t marketType, bool blankAfter) {
    std::string line = Blank();
    Put(line, 0, MarketText(marketType));
    Out(line);
    if (blankAfter) OutBlank();
}

// ---- Subtotals --------------------------------------------------------------

void CCMReport::WriteSubtotal(const std::string& key, CM_TOTALS& t, bool total) {
    // A dealer's reports have no subtotal or total lines.
    if (m_State.userType != kCorporateManager && m_State.userType != kBranchManager) return;
    // The order log keeps no totals; WriteOrderLog never calls AddToTotals.
    if (m_State.code == TC_REPORT_ORDER_LOG) return;
    OutBlank();
    std::string line = Blank();
    // For the report total the label is fixed and key is not used. For a group, key goes in column
    // 0 and the label starts at column 27, where it also stands in the fixed text.
    if (total) {
        Put(line, 0, "TOTAL                      BUY  QTY:");
    } else {
        Put(line, 0, key);
        Put(line, 27, "BUY  QTY:");
    }
    Put(line, 40, Quantity(t.buyQty));
    Put(line, 51, "BUY  VALUE:");
    Put(line, 68, Money(t.buyValue));
    Out(line);
    line = Blank();
    if (total) {
        Put(line, 0, "TOTAL                      SELL QTY:");
    } else {
        Put(line, 0, key);
        Put(line, 27, "SELL QTY:");
    }
    Put(line, 40, Quantity(t.sellQty));
    Put(line, 51, "SELL VALUE:");
    Put(line, 68, Money(t.sellValue));
    Out(line);
    // Writing a group's subtotal also empties it below. The callers rely on this: HasQuantity then
    // tells them whether the group still has something to print.
    OutBlank();
    // The report totals stay for the gross total of the trades.
    if (!total) t = CM_TOTALS{};
}

// The key comes from the stored symbol and series, so this must be called before the new symbol is
// stored; otherwise the old group's figures would appear under the new name. The same holds for
// the account, dealer and branch versions below.
void CCMReport::SymbolSubtotals() {
    WriteSubtotal(FirstWord(m_State.symbol) + " " + m_State.series, m_State.symbolTotals, false);
}
void CCMReport::AccountSubtotals() { WriteSubtotal(m_State.account, m_State.accountTotals, false); }
void CCMReport::DealerSubtotals() {
    WriteSubtotal(Decimal(m_State.dealerId, "%5.0d"), m_State.dealerTotals, false);
}
void CCMReport::BranchSubtotals() { WriteSubtotal(m_State.branchName, m_State.branchTotals, false); }

// Adds one entry to the buy or sell side of the running groups; a side other than kBuy counts as a
// sale. It must run after the subtotals for a group change are written, or the entry would be
// counted in the group that has just ended.
void CCMReport::AddToTotals(int16_t buySell, double quantity, double value) {
    CM_REPORT_STATE& s = m_State;
    if (s.userType != kCorporateManager && s.userType != kBranchManager) return;
    const bool buy = buySell == cm_record::kBuy;
    // Both manager types total by symbol, branch and report. Account and dealer totals are kept
    // for a branch manager only, matching the subtotals written for him.
    std::vector<CM_TOTALS*> groups = {&s.symbolTotals, &s.branchTotals, &s.total};
    if (s.userType == kBranchManager) {
        groups.push_back(&s.accountTotals);
        groups.push_back(&s.dealerTotals);
    }
    for (CM_TOTALS* t : groups) {
        (buy ? t->buyQty : t->sellQty) += quantity;
        (buy ? t->buyValue : t->sellValue) += value;
    }
}

// ---- Records ---------------------------------------------------------------------

void CCMReport::OnOrderRecord(uint8_t* record, size_t length) {
    // The branch and the entry count are turned in the caller's buffer itself, so a record may
    // pass through here only once. The count must be turned before EntriesToRead uses it.
    CUtility::ReverseBytes(record + cm_record::kBranchAt, 2);
    CUtility::ReverseBytes(record + cm_record::kEntryCountAt, 2);
    int16_t branch = 0;
    std::memcpy(&branch, record + cm_record::kBranchAt, 2);
    const std::string branchName = Raw(reinterpret_cast<const char*>(record + cm_record::kBranchNameAt),
                                       cm_record::kBranchNameLength);
    const int n = EntriesToRead(record, length, cm_record::kEntryCountAt, cm_record::kFirstEntryAt,
                                sizeof(CM_ORDER_ENTRY));
    // Each entry is copied into a local before it is turned. This leaves the entries in the buffer
    // unchanged and avoids reading numbers at unaligned addresses. With no entries, not even the
    // first page is written.
    for (int i = 0; i < n; ++i) {
        CM_ORDER_ENTRY e;
        std::memcpy(&e, record + cm_record::kFirstEntryAt + static_cast<size_t>(i) * sizeof e, sizeof e);
        TurnOrder(e);
        // The page header needs a dealer, which comes from the entries and not the record head, so
        // this waits for the first turned entry.
        if (i == 0) WriteFirstPage(branch, e.dealerId);
        if (m_State.code == TC_REPORT_OPEN_ORDERS)
            WriteOpenOrders(e, branch, branchName);
        else
            WriteOrderLog(e, branch, branchName);
    }
}

// Works as OnOrderRecord does, with trade entries: the head is turned in place, once, and each
// entry is copied, turned and then written.
void CCMReport::OnTradeRecord(uint8_t* record, size_t length) {
    CUtility::ReverseBytes(record + cm_record::kBranchAt, 2);
    CUtility::ReverseBytes(record + cm_record::kEntryCountAt, 2);
    int16_t branch = 0;
    std::memcpy(&branch, record + cm_record::kBranchAt, 2);
    const std::string branchName = Raw(reinterpret_cast<const char*>(record + cm_record::kBranchNameAt),
                                       cm_record::kBranchNameLength);
    const int n = EntriesToRead(record, length, cm_record::kEntryCountAt, cm_record::kFirstEntryAt,
                                sizeof(CM_TRADE_ENTRY));
    for (int i = 0; i < n; ++i) {
        CM_TRADE_ENTRY e;
        std::memcpy(&e, record + cm_record::kFirstEntryAt + static_cast<size_t>(i) * sizeof e, sizeof e);
        TurnTrade(e);
        if (i == 0) WriteFirstPage(branch, e.dealerId);
        WriteTrades(e, branch, branchName);
    }
}

// ---- Open orders ----------------------------------------------------------------

void CCMReport::WriteOpenOrders(const CM_ORDER_ENTRY& e, int16_t branch, const std::string& branchName) {
    // The state still describes the previous entry at this point. The steps depend on that:
    // compare with it, write subtotals for groups that have ended, write new group lines, add and
    // print this entry, and store its values last.
    CM_REPORT_STATE& s = m_State;
    const std::string symbol = Raw(e.symbol, sizeof e.symbol), series = Raw(e.series, sizeof e.series);
    const std::string account = Raw(e.account, sizeof e.account);
    // Set when a branch or dealer change has already written the symbol's subtotals, so a symbol
    // change in the same entry does not write them again at 0.
    bool symbolWritten = false;
    if (s.userType == kCorporateManager && s.branchId != 0) {
        if (branch == s.branchId && e.dealerId != s.dealerId) {
            SymbolSubtotals();
            symbolWritten = true;
            s.dealerId = e.dealerId;
            // A new page's header already ends with the branch and dealer lines, so they are
            // written here only when no page is started.
            if (Full(8)) Break(8); else WriteBranchDealerLines();
        } else if (branch != s.branchId) {
            if (s.symbolTotals.HasQuantity()) {
                SymbolSubtotals();
                symbolWritten = true;
            }
            // The break comes before the new branch is stored, so a page started here still
            // carries the branch whose subtotals follow.
            Break(4);
            BranchSubtotals();
            s.branchId = branch;
            s.dealerId = e.dealerId;
            if (Full(8)) Break(8); else WriteBranchDealerLines();
        }
    }
    if (s.userType == kBranchManager) {
        // The state still holds the previous account, which is the name these subtotals need. An
        // empty account means no entry has been written yet.
        if (!s.account.empty() && account != s.account) AccountSubtotals();
        if (s.dealerId != 0 && e.dealerId != s.dealerId) {
            // If the account changed too, its subtotals were written just above and are now empty;
            // the test keeps them from appearing twice. The order runs from the inner group
            // outwards: account, symbol, dealer.
            if (s.accountTotals.HasQuantity()) AccountSubtotals();
            if (s.symbolTotals.HasQuantity()) {
                SymbolSubtotals();
                symbolWritten = true;
            }
            DealerSubtotals();
            s.dealerId = e.dealerId;
            WriteBranchDealerLines();
        }
    }
    bool symbolChanged = false;
    // An empty stored symbol marks the first entry: there is no earlier group to close, so only
    // the symbol line is written.
    if (s.symbol.empty()) {
        s.symbol = symbol;
        s.series = series;
        WriteSymbolLine();
    } else if (symbol != s.symbol || series != s.series) {
        if (s.userType == kBranchManager && s.accountTotals.HasQuantity()) AccountSubtotals();
        if (!symbolWritten) SymbolSubtotals();
        Break(6);
        s.symbol = symbol;
        s.series = series;
        WriteSymbolLine();
        symbolChanged = true;
    }
    // A stored market of 0 means no entry has been printed yet. Later the market line is repeated
    // after a symbol change even if the market is the same, so that it stands under the new
    // symbol.
    if (s.marketType == 0) {
        WriteMarketLine(e.marketType, true);
    } else if (e.marketType != s.marketType || symbolChanged) {
        if (e.marketType != s.marketType) OutBlank();
        Break(6);
        WriteMarketLine(e.marketType, true);
    }
    Break(0);
    // Prices are in hundredths: 100 at a price of 12550 adds 12550.00. The cast makes the
    // multiplication run in double, so a large quantity cannot overflow an integer.
    AddToTotals(e.buySell, e.quantity, static_cast<double>(e.quantity) * e.price / 100.0);

    const std::string marketText = MarketText(e.marketType);
    const std::string price = PriceText(e.price);
    std::string shownPrice = price;
    bool noValue = false;
    std::string line = Blank();
    Put(line, 0, OrderNumber(e.orderNumber));
    Put(line, 18, e.buySell == cm_record::kBuy ? "B" : "S");
    PutEnd(line, 32, Quantity(e.quantity));
    PutEnd(line, 43, Quantity(e.remaining));
    // The first match decides. A zero price in the auction market shows ATA, then the at-the-open
    // bit shows ATO; both leave the value column blank. A market order shows MKT but keeps its
    // value if it carries a price.
    if (price == "0.00" && marketText == "AUCTION MARKET") {
        shownPrice = "ATA";
        noValue = true;
    } else if (e.terms & cm_record::kAtTheOpen) {
        shownPrice = "ATO";
        noValue = true;
    } else if (e.terms & cm_record::kMarketOrder) {
        shownPrice = "MKT";
        noValue = price == "0.00";
    }
    // A number is aligned by its end, at column 57, while a word is placed by its start.
    if (shownPrice == price)
        PutEnd(line, 57, price);
    else
        Put(line, 52, shownPrice);
    // The balance value is taken from the remaining quantity: 40 left at a price of 12550 prints
    // 5020.00.
    if (!noValue) Put(line, 63, Money(static_cast<double>(e.remaining) * e.price / 100.0));
    Out(line);
    Break(0);

    // Participant and account are printed only if they differ from the member's own id. First
    // words are compared so that padding blanks do not count as a difference.
    const std::string member = FirstWord(s.memberId);
    const std::string participant = Raw(e.participant, sizeof e.participant);
    char proCli[16] = {};
    GetProCliText(proCli, e.proClient);
    line = Blank();
    if (FirstWord(participant) != member) Put(line, 0, participant);
    Put(line, 14, proCli);
    if (FirstWord(account) != member) Put(line, 19, account);
    Put(line, 30, TimeText(e.entryTime, true));
    Put(line, 40, TermsText(e.terms));
    if (e.minFill != 0) PutEnd(line, 54, Quantity(e.minFill));
    // One column serves both: the duration word if there is one, otherwise the good-till date,
    // otherwise blank.
    const std::string duration = DurationText(e.terms);
    if (!duration.empty())
        Put(line, 59, duration);
    else if (e.goodTill != 0)
        Put(line, 59, DateText(e.goodTill));
    // The trigger is printed without its sign, so -1250 and 1250 look the same.
    if (e.trigger != 0) PutEnd(line, 79, PriceText(e.trigger < 0 ? -e.trigger : e.trigger));
    Out(line);
    Break(0);

    const std::string remarks = Raw(e.remarks, sizeof e.remarks);
    // The third line is left out when there is no disclosed quantity, no displayed quantity and no
    // remark.
    if (e.disclosed != 0 || e.displayed != 0 || !FirstWord(remarks).empty()) {
        line = Blank();
        if (e.disclosed != 0) PutEnd(line, 8, Quantity(e.disclosed));
        if (e.displayed != 0) PutEnd(line, 19, Quantity(e.displayed));
        if (!FirstWord(remarks).empty()) Put(line, 30, remarks);
        Out(line);
    }
    WriteOrderDataLines(e, shownPrice, false);
    // Stored last, as the previous values for the next entry and as the names for the closing
    // subtotals. The symbol and series were stored above, when their line was written.
    s.account = account;
    s.dealerId = e.dealerId;
    s.branchId = branch;
    s.branchName = branchName;
    s.marketType = e.marketType;
}

// ---- The order log ------------------------------------------------------------------

void CCMReport::WriteOrderLog(const CM_ORDER_ENTRY& e, int16_t branch, const std::string& branchName) {
    CM_REPORT_STATE& s = m_State;
    const std::string symbol = Raw(e.symbol, sizeof e.symbol), series = Raw(e.series, sizeof e.series);
    // The log has no subtotals, so a change of branch or dealer needs no closing lines and is
    // handled alike for all user types. The ids are stored first because the lines are printed
    // from the state.
    if (branch != s.branchId || e.dealerId != s.dealerId) {
        s.branchId = branch;
        s.dealerId = e.dealerId;
        OutBlank();
        WriteBranchDealerLines();
    }
    bool symbolChanged = false;
    if (s.symbol.empty()) {
        s.symbol = symbol;
        s.series = series;
        WriteSymbolLine();
    } else if (symbol != s.symbol || series != s.series) {
        OutBlank();
        Break(6);
        s.symbol = symbol;
        s.series = series;
        WriteSymbolLine();
        symbolChanged = true;
    }
    if (s.marketType == 0) {
        WriteMarketLine(e.marketType, true);
    } else if (e.marketType != s.marketType || symbolChanged) {
        if (e.marketType != s.marketType) OutBlank();
        Break(6);
        WriteMarketLine(e.marketType, false);
    }
    Break(4);

    const std::string marketText = MarketText(e.marketType);
    const std::string price = PriceText(e.price);
    std::string shownPrice = price;
    bool noValue = false;
    std::string line = Blank();
    Put(line, 0, OrderNumber(e.orderNumber));
    Put(line, 18, e.buySell == cm_record::kBuy ? "B" : "S");
    PutEnd(line, 32, Quantity(e.quantity));
    PutEnd(line, 43, Quantity(e.remaining));
    // The same choice of price word as for open orders; the word, not the number, also goes to the
    // data lines.
    if (price == "0.00" && marketText == "AUCTION MARKET") {
        shownPrice = "ATA";
        noValue = true;
    } else if (e.terms & cm_record::kAtTheOpen) {
        shownPrice = "ATO";
        noValue = true;
    } else if (e.terms & cm_record::kMarketOrder) {
        shownPrice = "MKT";
        noValue = price == "0.00";
    }
    if (shownPrice == price)
        PutEnd(line, 57, price);
    else
        Put(line, 53, shownPrice);
    if (!noValue) Put(line, 63, Money(static_cast<double>(e.remaining) * e.price / 100.0));
    Out(line);
    Break(0);

    const std::string member = FirstWord(s.memberId);
    const std::string participant = Raw(e.participant, sizeof e.participant);
    const std::string account = Raw(e.account, sizeof e.account);
    char proCli[16] = {};
    GetProCliText(proCli, e.proClient);
    line = Blank();
    if (FirstWord(participant) != member) Put(line, 0, participant);
    Put(line, 14, proCli);
    if (FirstWord(account) != member) Put(line, 19, account);
    Put(line, 30, TimeText(e.entryTime, true));
    Put(line, 40, TermsText(e.terms));
    if (e.minFill != 0) PutEnd(line, 54, Quantity(e.minFill));
    const std::string duration = DurationText(e.terms);
    if (!duration.empty())
        Put(line, 59, duration);
    else if (e.goodTill != 0)
        Put(line, 59, DateText(e.goodTill));
    if (e.trigger != 0) PutEnd(line, 78, PriceText(e.trigger < 0 ? -e.trigger : e.trigger));
    Out(line);
    Break(0);

    const std::string remarks = Raw(e.remarks, sizeof e.remarks);
    char activity[32] = {};
    GetOrderActivityText(activity, e.activity);
    // Cancelled and modified orders name who made the change. A system cancel also brings the
    // third line, but with the activity alone.
    const bool namesDealer = e.activity == cm_record::kActivityCancelled || e.activity == cm_record::kActivityModified;
    if (e.disclosed != 0 || e.displayed != 0 || !FirstWord(remarks).empty() || namesDealer ||
        e.activity == cm_record::kActivitySystemCancel) {
        line = Blank();
        if (e.disclosed != 0) PutEnd(line, 8, Quantity(e.disclosed));
        if (e.displayed != 0) PutEnd(line, 19, Quantity(e.displayed));
        if (!FirstWord(remarks).empty()) Put(line, 26, remarks);
        Put(line, 53, activity);
        // The exchange flag takes precedence; without it the id in modifiedBy is printed.
        if (namesDealer)
            Put(line, 65, (e.activityFlags & cm_record::kByExchange) ? std::string("BY EXCHANGE")
                                                                      : std::to_string(e.modifiedBy));
        Out(line);
    }
    WriteOrderDataLines(e, shownPrice, true);
    s.symbol = symbol;
    s.series = series;
    s.account = account;
    s.branchName = branchName;
    s.marketType = e.marketType;
}

// Builds one line per output file from the same entry. The field order and widths are the file
// layout, so a changed width or an added field shifts what follows it. The two report types differ
// in several places, chosen by orderLog.
void CCMReport::WriteOrderDataLines(const CM_ORDER_ENTRY& e, const std::string& price, bool orderLog) {
    if (!m_DataFile && !m_CompanionFile) return;
    const CM_REPORT_STATE& s = m_State;
    const std::string number = OrderNumber(e.orderNumber);
    char proCli[16] = {}, activity[32] = {};
    GetProCliText(proCli, e.proClient);
    GetOrderActivityText(activity, e.activity);
    // Whole days from entry to good-till, the rest dropped: a difference of 280000 seconds gives
    // 3. An order without a good-till date gives 0.
    const int days = e.goodTill != 0 ? (e.goodTill - e.entryTime) / 86400 : 0;
    const std::string participant = Raw(e.participant, sizeof e.participant);
    for (int file = 0; file < 2; ++file) {
        ReportDataLine d(200);
        d.Field(5, s.memberId);
        d.Field(4, Decimal(s.branchId, "%4d"));
        d.Field(5, Decimal(e.dealerId, "%4d"));
        d.Field(7, MarketWord(e.marketType));
        // The first pass builds the data-file line with the full 16-character number. The second
        // drops the first three characters: "1100000000012345" becomes "0000000012345", in a field
        // of 14 for the log and 13 for open orders.
        if (file == 0)
            d.Field(16, number);
        else
            d.Field(orderLog ? 14 : 13, number.substr(3, 13));
        d.Field(1, e.buySell == cm_record::kBuy ? "B" : "S");
        d.Field(10, Raw(e.symbol, sizeof e.symbol));
        d.Field(2, Raw(e.series, sizeof e.series));
        d.Field(9, std::to_string(e.quantity));
        d.Field(9, std::to_string(e.disclosed));
        d.Field(9, std::to_string(e.minFill));
        d.Field(9, price);
        d.Field(9, PriceText(e.trigger < 0 ? -e.trigger : e.trigger));
        d.Field(3, proCli);
        if (orderLog) d.Skip(2);
        d.Field(10, Raw(e.account, sizeof e.account));
        d.Field(9, std::to_string(e.remaining));
        // The terms take eight characters in both layouts: the log uses them all for text, open
        // orders skip two and use six.
        if (orderLog) {
            d.Field(8, TermsText(e.terms));
        } else {
            d.Skip(2);
            d.Field(6, TermsText(e.terms));
        }
        d.Field(6, std::to_string(days));
        d.Field(12, orderLog ? FirstWord(participant) : participant);
        // The log puts the time before a closing activity field; open orders end with the time
        // itself.
        if (orderLog) {
            d.Field(8, TimeText(e.entryTime, true));
            d.Last(10, activity);
        } else {
            d.Last(8, TimeText(e.entryTime, true));
        }
        if (file == 0)
            EmitData(d.Text());
        else
            EmitCompanion(d.Text());
    }
}

// ---- Trades done today ------------------------------------------------------------

void CCMReport::WriteTrades(const CM_TRADE_ENTRY& e, int16_t branch, const std::string& branchName) {
    // Returns before the state is touched, so a left-out trade neither starts a group nor ends
    // one.
    if (e.status == cm_record::kTradeLeftOut) return;
    CM_REPORT_STATE& s = m_State;
    const std::string symbol = Raw(e.symbol, sizeof e.symbol), series = Raw(e.series, sizeof e.series);
    const std::string account = Raw(e.account, sizeof e.account);
    bool symbolWritten = false;
    if (s.userType == kCorporateManager && s.branchId != 0) {
        if (branch == s.branchId && e.dealerId != s.dealerId) {
            SymbolSubtotals();
            symbolWritten = true;
            s.dealerId = e.dealerId;
            WriteBranchDealerLines();
        } else if (branch != s.branchId) {
            SymbolSubtotals();
            symbolWritten = true;
            BranchSubtotals();
            s.branchId = branch;
            s.dealerId = e.dealerId;
            WriteBranchDealerLines();
        }
    }
    if (s.userType == kBranchManager && s.dealerId != 0 && e.dealerId != s.dealerId) {
        if (s.accountTotals.HasQuantity()) AccountSubtotals();
        if (s.symbolTotals.HasQuantity()) {
            SymbolSubtotals();
            symbolWritten = true;
        }
        // Written while the state still names the old dealer; only then is the new one stored and
        // printed.
        DealerSubtotals();
        s.dealerId = e.dealerId;
        WriteBranchDealerLines();
    }
    bool symbolChanged = false;
    if (s.symbol.empty()) {
        s.symbol = symbol;
        s.series = series;
        WriteSymbolLine();
    } else if (symbol != s.symbol || series != s.series) {
        if (s.userType == kBranchManager && s.accountTotals.HasQuantity()) AccountSubtotals();
        if (!symbolWritten) SymbolSubtotals();
        Break(6);
        s.symbol = symbol;
        s.series = series;
        WriteSymbolLine();
        symbolChanged = true;
    }
    // Filled only when this entry writes a market line. In the file lines the market word thus
    // appears on the first trade of a market group and is empty on those that follow.
    std::string groupMarket;
    if (s.marketType == 0) {
        WriteMarketLine(e.marketType, true);
        groupMarket = MarketWord(e.marketType);
    } else if (e.marketType != s.marketType || symbolChanged) {
        if (e.marketType != s.marketType) OutBlank();
        Break(6);
        WriteMarketLine(e.marketType, false);
        groupMarket = MarketWord(e.marketType);
    }
    Break(4);
    // An account whose subtotals a group change wrote is not written again at 0.
    if (s.userType == kBranchManager && !s.account.empty() && account != s.account && s.accountTotals.HasQuantity())
        AccountSubtotals();
    const double value = static_cast<double>(e.quantity) * e.price / 100.0;
    // Modified and cancelled trades are printed with their value but stay out of the totals. The
    // addition comes after the subtotals above, which belong to earlier trades.
    if (e.status == cm_record::kTradeTraded) AddToTotals(e.buySell, e.quantity, value);

    std::string line = Blank();
    Put(line, 0, e.buySell == cm_record::kBuy ? "B" : "S");
    Put(line, 4, OrderNumber(e.orderNumber));
    Put(line, 21, TradeNumber(e.tradeNumber));
    PutEnd(line, 45, Quantity(e.quantity));
    PutEnd(line, 55, PriceText(e.price));
    Put(line, 61, Money(value));
    Put(line, 73, TimeText(e.tradeTime, false));
    Out(line);

    const std::string member = FirstWord(s.memberId);
    const std::string participant = Raw(e.participant, sizeof e.participant);
    char activity[32] = {};
    GetTradeActivityText(activity, e.status);
    const bool participantShown = FirstWord(participant) != member;
    const bool changed = e.status == cm_record::kTradeModified || e.status == cm_record::kTradeCancelled;
    // The second line appears if the participant differs from the member or the trade was modified
    // or cancelled. The account is added to it only if it is not the member's own.
    if (participantShown || changed) {
        line = Blank();
        if (FirstWord(account) != member) Put(line, 0, account);
        if (participantShown) Put(line, 11, participant);
        Put(line, 25, activity);
        Out(line);
    }
    if (m_DataFile || m_CompanionFile) {
        const std::string number = OrderNumber(e.orderNumber);
        char date[16] = {}, time[16] = {}, shortDate[16] = {};
        CUtility::ExchTimeToDateTimeTextSp(e.tradeTime, date, nullptr, 1);
        // Joins characters 0 to 6 and 9 to 10 of the date, so an 11-character date ending in a
        // four-digit year loses its first two year digits and becomes 9 long. The zero-filled
        // buffer keeps date + 9 readable even for a shorter text.
        std::snprintf(shortDate, sizeof shortDate, "%.7s%.2s", date, date + 9);
        CUtility::ExchTimeToDateTimeTextHM(e.tradeTime, nullptr, time, 0);
        for (int file = 0; file < 2; ++file) {
            ReportDataLine d(200);
            d.Field(5, s.memberId);
            d.Field(4, Decimal(branch, "%4d"));
            d.Field(5, Decimal(e.dealerId, "%4d"));
            d.Field(7, groupMarket);
            d.Field(16, TradeNumber(e.tradeNumber));
            d.Field(16, number);
            d.Field(1, e.buySell == cm_record::kBuy ? "B" : "S");
            d.Field(10, symbol);
            d.Field(2, series);
            d.Field(9, std::to_string(e.quantity));
            d.Field(9, PriceText(e.price));
            d.Field(13, Money(value));
            d.Field(10, account);
            d.Field(12, participant);
            d.Field(5, time);
            // The one field that differs between the two files: the full date for the data file,
            // the shortened one for the N-file.
            d.Field(11, file == 0 ? std::string(date) : std::string(shortDate));
            d.Last(10, activity);
            if (file == 0)
                EmitData(d.Text());
            else
                EmitCompanion(d.Text());
        }
    }
    Break(0);
    // Stored after printing, as the previous values for the next trade and the names for the
    // closing subtotals. Left-out trades never get here.
    s.symbol = symbol;
    s.series = series;
    s.account = account;
    s.branchId = branch;
    s.branchName = branchName;
    s.marketType = e.marketType;
    s.dealerId = e.dealerId;
}

// ---- The closing lines --------------------------------------------------------

void CCMReport::WriteOrderTradeClosing() {
    CM_REPORT_STATE& s = m_State;
    // The last groups have no following entry to trigger their subtotals, so they are closed here,
    // inner groups first. Each subtotal uses the names stored by the last entry.
    if (s.code != TC_REPORT_ORDER_LOG) {
        if (s.userType == kCorporateManager) {
            Break(0);
            SymbolSubtotals();
            Break(0);
            BranchSubtotals();
            Break(0);
            // Passing true leaves s.total as it is, since the gross total below still needs it.
            WriteSubtotal({}, s.total, true);
            Break(0);
        } else if (s.userType == kBranchManager) {
            Break(0);
            AccountSubtotals();
            Break(0);
            SymbolSubtotals();
            Break(0);
            DealerSubtotals();
            Break(0);
            BranchSubtotals();
            Break(0);
        }
    }
    if (s.code == TC_REPORT_TRADES_TODAY) {
        Break(0);
        OutBlank();
        std::string line = Blank();
        Put(line, 0, "GROSS TOTAL VALUE (Total Bought + Total Sold ):");
        char gross[48];
        // Both sides are added, not netted: 1500.00 bought and 500.00 sold give 2000.00.
        std::snprintf(gross, sizeof gross, "%9.2f", s.total.buyValue + s.total.sellValue);
        Put(line, 60, gross);
        Out(line);
        OutBlank();
        OutBlank();
        // Cleared only after the gross line has used it, as WriteSubtotal does not empty the
        // report total.
        s.total = CM_TOTALS{};
    }
    OutBlank();
    std::string line = Blank();
    Put(line, 20, s.code == TC_REPORT_OPEN_ORDERS ? "******   END OF OPEN ORDER  REPORT ******"
                  : s.code == TC_REPORT_ORDER_LOG ? "******   END OF ORDER LOG REPORT ******"
                                                  : "******   END OF TRADES DONE TODAY REPORT ****** ");
    Out(line);
}
