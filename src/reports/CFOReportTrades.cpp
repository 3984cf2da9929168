// The trades done today and spread trades layouts (one record layout, one
// writer) and the spread order log layout of the derivatives reports.
#include <cstdio>
#include <cstring>

#include "common/TransactionCodes.h"
#include "host/HostWire.h"
#include "platform/sys/StringTable.h"
#include "reports/CFOReport.h"
#include "reports/OrderReportLayout.h"
#include "reports/ReportDataLine.h"
#include "reports/TextIds.h"

using namespace order_report;

namespace {

// Prints the entries of trade and spread order records and gathers their data lines. Both writers
// copy an entry out of the record, turn its byte order, compare it with the last entry kept in the
// shared State(), write what a change calls for, print the entry and store it for the next
// comparison. The order matters: a trade group's totals must go out before the new entry is
// counted, and the stored entry must change after the comparisons. As the state is not local to a
// call, a group may run on from one record into the next.
constexpr size_t kTradesDataBlanks = 200;
constexpr size_t kSpreadDataBlanks = 290;
constexpr int kMarketFieldWidth = 7;
constexpr int32_t kMinute = 60;

// Turns the numeric fields of the local copy and leaves the text fields alone. It takes one call
// per copied entry: a second one would restore the host's order.
void TurnTradeEntry(TRADE_REPORT_ENTRY& e) {
    ORDER_REPORT_TURN(e, expiry);
    ORDER_REPORT_TURN(e, strike);
    ORDER_REPORT_TURN(e, caLevel);
    ORDER_REPORT_TURN(e, marketType);
    ORDER_REPORT_TURN(e, tradeQty);
    ORDER_REPORT_TURN(e, tradePrice);
    ORDER_REPORT_TURN(e, orderNumber);
    ORDER_REPORT_TURN(e, dealerId);
    ORDER_REPORT_TURN(e, buySell);
    ORDER_REPORT_TURN(e, unused2);
    ORDER_REPORT_TURN(e, activity);
    ORDER_REPORT_TURN(e, tradeNumber);
    ORDER_REPORT_TURN(e, tradeTime);
}

// Covers just the fields outside x.order; TurnOrderEntry has to be called for that part as well.
void TurnSecondLeg(SPREAD_ORDER_REPORT_ENTRY& e) {
    ORDER_REPORT_TURN(e, expiry2);
    ORDER_REPORT_TURN(e, strike2);
    ORDER_REPORT_TURN(e, caLevel2);
    ORDER_REPORT_TURN(e, priceDifference);
}

// A contract's fields in a data line: strike and option type left out when absent.
void ContractFields(ReportDataLine& d, const FO_CONTRACT_KEY& c, size_t strikeWidth) {
    // The spread log comes here once per leg with a strike width of 11. The trades line writes its
    // contract by itself with a width of 12, so a change here does not reach it.
    d.Field(6, c.instrument);
    d.Field(10, c.symbol);
    d.Field(11, c.expiry);
    if (StrikeAbsent(c.strike))
        d.LeftOut(strikeWidth);
    else
        d.Field(strikeWidth, c.strike);
    if (OptionAbsent(c.optionType))
        d.LeftOut(2);
    else
        d.Field(2, c.optionType);
}

}  // namespace

void CFOReport::WriteTradeContractLine(const HostMessage& record, const FO_CONTRACT_KEY& contract) {
    (void)record;
    // The line is started afresh, so a caller must have written out its own line before this call.
    Blank();
    PutContract(contract);
    WriteLine();
}

void CFOReport::WriteSpreadContractLines(const HostMessage& record, const FO_CONTRACT_KEY& first,
                                         const FO_CONTRACT_KEY& second) {
    Blank();
    // For any other record code the line is blanked and no contract is written.
    if (host::HeaderCode(record.data) != TC_REPORT_SPREAD_ORDER_LOG) return;
    WriteTradeContractLine(record, first);
    WriteTradeContractLine(record, second);
}

// The breaks depend on the user: a corporate manager's report breaks on dealer and branch, a
// branch manager's on account and dealer, and contract and market type are handled for all users.
// Inner levels are closed before outer ones.
void CFOReport::WriteTradeRows(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int entries = EntriesToRead(record, sizeof(TRADE_REPORT_ENTRY));
    std::string dataLines;  // written together after the record's entries
    ContractCache contracts;
    char time[16] = {}, date[16] = {};
    // No time from zero up gives the minute -1, so the first entry has its texts made.
    int64_t lastMinute = -1;
    // A record too short for its head has no entries either.
    if (!record.Has(kFirstEntryAt, 0)) return;
    int16_t branch = 0;
    // The branch stands once in the head and holds for all entries of the record, so a branch
    // change can show up only at the first entry that is not left out. Its two bytes are not
    // turned, unlike the numbers of the entries.
    std::memcpy(&branch, record.data + kBranchAt, 2);
    const std::string branchName = Raw(reinterpret_cast<const char*>(record.data + kBranchNameAt), kBranchNameLength);
    // Accounts and participants are compared with this first word below, and a match is left out
    // of the printed lines.
    const std::string member = FirstWord(Raw(s.memberId, 5));
    const bool corporate = s.userType == kCorporateManager, branchManager = s.userType == kBranchManager;
    for (int i = 0; i < entries; ++i) {
        // 1. The entry's numbers and texts.
        TRADE_REPORT_ENTRY e;
        std::memcpy(&e, record.data + kFirstEntryAt + static_cast<size_t>(i) * sizeof e, sizeof e);
        TurnTradeEntry(e);
        const FO_CONTRACT_KEY contract = contracts.Of(e, [this](int32_t t) { return DateText(t); });
        const std::string ca = std::to_string(e.caLevel);
        // Cleared for each entry. A dealer or branch break sets it once it has closed the
        // contract, so that step 5 does not close the same contract again.
        s.contractBlocksWritten = 0;
        // 2. A fill whose cancellation or modification waits for its answer.
        if (e.activity == kTradeLeftOut) continue;

        // 3. The corporate manager's dealer and branch breaks.
        if (corporate && s.branchId != 0) {
            // Within the same branch a dealer change closes just the contract level. The other arm
            // closes the branch level as well, and does so while s.branchId still holds the old
            // branch.
            if (branch == s.branchId && e.dealerId != s.dealerId) {
                s.dealerId = e.dealerId;
                WriteBlocks(record, kLevelContract);
                s.contractBlocksWritten = 1;
                WriteBranchDealerLines();
            } else if (branch != s.branchId) {
                WriteBlocks(record, kLevelContract);
                s.contractBlocksWritten = 1;
                WriteBlocks(record, kLevelBranch);
                s.branchId = branch;
                s.dealerId = e.dealerId;
                WriteBranchDealerLines();
            }
        }
        // 4. The branch manager's dealer break.
        if (branchManager && s.dealerId != 0 && e.dealerId != s.dealerId) {
            // Closed from the inside out: account, contract, dealer, the first two just when they
            // hold a quantity. The new dealer is stored before WriteBranchDealerLines, which takes
            // no arguments and has to find it in the state.
            if (LevelHasQuantity(kLevelAccount)) WriteBlocks(record, kLevelAccount);
            if (LevelHasQuantity(kLevelContract)) {
                WriteBlocks(record, kLevelContract);
                s.contractBlocksWritten = 1;
            }
            WriteBlocks(record, kLevelDealer);
            s.dealerId = e.dealerId;
            WriteBranchDealerLines();
        }
        // 5. The contract.
        if (ContractEmpty(s.contract1)) {
            // Storing the first contract at once makes the comparison below find it equal, so a
            // contract with all its parts filled does not get its line twice.
            s.contract1 = contract;
            CopyCut(s.corporateAction, sizeof s.corporateAction, ca);
            WriteTradeContractLine(record, contract);
        }
        if (!ContractPartEmpty(s.contract1)) {
            if (!ContractEqual(s.contract1, contract)) {
                s.contractChanged = 1;
                // The account level lies inside the contract, so it is closed first; otherwise its
                // figures would follow the total of the contract they belong to.
                if (branchManager && LevelHasQuantity(kLevelAccount)) WriteBlocks(record, kLevelAccount);
                if (!s.contractBlocksWritten) WriteBlocks(record, kLevelContract);
                PageCheck(record, 6);
                WriteTradeContractLine(record, contract);
            }
        } else {
            // A stored contract with an empty part is not compared at all: the contract line is
            // written and no level is closed.
            PageCheck(record, 6);
            WriteTradeContractLine(record, contract);
        }
        // 6. The market type.
        bool marketLine = false;
        // The answer in marketLine is needed again in step 11, where it decides whether the data
        // line names the market type or has an empty field.
        WriteMarketTypeStep(record, e.marketType, false, &marketLine);
        PageCheck(record, 4);
        // 8. The branch manager's account break.
        if (branchManager && s.lastAccount[0] && std::strncmp(e.account, s.lastAccount, sizeof e.account) != 0)
            WriteBlocks(record, kLevelAccount);
        // 9. Only traded fills count.
        const double value = ValueOf(e.tradeQty, e.tradePrice);
        // Counted after the breaks above, so the totals they print cover the earlier entries
        // alone. The value is worked out for other fills too, since it is printed for them.
        if (e.activity == kTradeTraded) AddToTotals(e.buySell, e.tradeQty, value);

        // 10. Lines 1 and 2.
        char text[64] = {};
        GetBuySellText(text, 1, e.buySell);
        const std::string side = text;
        const std::string openClose = e.tradeFlags[0] & kTradeOpen ? kOpenText : kCloseText;
        const std::string orderNumber = OrderNumber(e.orderNumber);
        // At least two digits, pushed right in eight places: trade 7 becomes six blanks and "07".
        std::snprintf(text, sizeof text, "%*.2ld", 8, static_cast<long>(e.tradeNumber));
        const std::string tradeNumber = text;
        const std::string quantity = Count(e.tradeQty);
        // The one buffer serves several texts in turn and is cleared so that nothing of the trade
        // number stays behind the price.
        std::memset(text, 0, sizeof text);
        FormatPrice(e.tradePrice, text);
        const std::string price = text;
        const std::string valueText = Money(value);
        // The fills of a minute share their time and date texts.
        if (e.tradeTime / kMinute != lastMinute) {
            CUtility::ExchTimeToDateTimeTextHM(e.tradeTime, date, time, 0);
            // Whole minutes are compared: 36060 and 36119 both give 601 and share their texts,
            // while 36120 gives 602 and has new ones made.
            lastMinute = e.tradeTime / kMinute;
        }
        std::memset(text, 0, sizeof text);
        GetTradeActivityText(text, e.activity);
        const std::string activity = text;
        const std::string account = Raw(e.account, sizeof e.account);
        const std::string participant = Raw(e.participant, sizeof e.participant);

        Blank();
        Put(0, side);
        Put(4, openClose);
        Put(10, orderNumber);
        Put(27, tradeNumber);
        PutRight(36, 9, quantity);
        PutRight(46, 11, price);
        Put(60, valueText);
        Put(72, time);
        WriteLine();
        Blank();
        if (FirstWord(account) != member) Put(0, account);
        // A participant of another member stands alone: the account is not shown.
        if (FirstWord(participant) != member) {
            Blank();
            Put(18, participant);
        }
        Put(31, activity);
        // This flag and the open one sit in the same byte, so each is tested with its own mask and
        // the byte must not be compared as a whole.
        Put(41, e.tradeFlags[0] & kTradeCovered ? kCovered : kUncovered);
        WriteLine();

        // 11. The data line.
        if (m_DataFile) {
            ReportDataLine d(kTradesDataBlanks);
            char number[16];
            d.Field(5, Raw(s.memberId, 5));
            std::snprintf(number, sizeof number, "%4d", branch);
            d.Exact(number);
            std::snprintf(number, sizeof number, "%4d", static_cast<int>(e.dealerId));
            d.Exact(number);
            std::memset(text, 0, sizeof text);
            GetMarketTypeText(text, e.marketType);
            // The market type is named just on the entry for which step 6 set marketLine; the
            // others keep the field, but empty, so that the fields after it do not move up.
            d.Field(kMarketFieldWidth, marketLine ? Raw(text, kMarketFieldWidth) : std::string());
            d.Exact(tradeNumber);
            d.Exact(orderNumber);
            d.Exact(side);
            d.Field(6, contract.instrument);
            d.Field(10, contract.symbol);
            d.Exact(contract.expiry);
            if (StrikeAbsent(contract.strike))
                d.LeftOut(12);
            else
                d.Field(12, contract.strike);
            if (OptionAbsent(contract.optionType))
                d.LeftOut(2);
            else
                d.Field(2, contract.optionType);
            d.Field(11, " " + quantity);
            d.Field(9, price);
            d.Field(11, valueText);
            d.Field(10, account);
            d.Field(12, participant);
            d.Field(6, openClose);
            d.Exact(time);
            d.Exact(date);
            d.Last(0, activity);
            dataLines += d.Text();
        }
        // 12. A full page is closed.
        if (s.lineNumber > m_LinesPerPage) {
            // The check stands after the entry's lines, so a page closed here does not part the
            // two lines of one trade.
            WriteRaw("\f");
            StartReportPage(record);
        }
        // 13. What the next entry compares with.
        s.contract1 = contract;
        // A fill left out in step 2 never gets here, so the next entry is compared with the last
        // one printed, not with the one skipped.
        CopyCut(s.corporateAction, sizeof s.corporateAction, ca);
        CopyCut(s.lastAccount, sizeof s.lastAccount, account);
        s.branchId = branch;
        s.orderMarketType = e.marketType;
        CopyCut(s.branchName, sizeof s.branchName, branchName);
        s.dealerId = e.dealerId;
    }
    // The text grows only while m_DataFile is set, so a text that is not empty also means there is
    // a file to write to.
    if (!dataLines.empty()) WriteText(m_DataFile, dataLines.data(), dataLines.size());
}

// Goes the same way as WriteTradeRows but keeps no totals: a change of branch, dealer or contract
// brings new headings and closes no level. An entry takes four printed lines and one data line.
void CFOReport::WriteSpreadOrderLogRows(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int entries = EntriesToRead(record, sizeof(SPREAD_ORDER_REPORT_ENTRY));
    std::string dataLines;  // written together after the record's entries
    // The head has to be complete before the branch is read from it, and that read happens even
    // when there are no entries to loop over.
    if (!record.Has(kFirstEntryAt, 0)) return;
    int16_t branch = 0;
    std::memcpy(&branch, record.data + kBranchAt, 2);
    const std::string member = FirstWord(Raw(s.memberId, 5));
    for (int i = 0; i < entries; ++i) {
        // 1. Both legs' numbers and texts.
        SPREAD_ORDER_REPORT_ENTRY x;
        std::memcpy(&x, record.data + kFirstEntryAt + static_cast<size_t>(i) * sizeof x, sizeof x);
        // Both calls are needed before a number is read: the first turns the order inside the
        // entry, the second turns the other leg and the price difference.
        TurnOrderEntry(x.order);
        TurnSecondLeg(x);
        const ORDER_REPORT_ENTRY& e = x.order;
        const FO_CONTRACT_KEY first = ContractOf(e.instrument, e.symbol, DateText(e.expiry), e.strike, e.optionType);
        const FO_CONTRACT_KEY second =
            ContractOf(x.instrument2, x.symbol2, DateText(x.expiry2), x.strike2, x.optionType2);

        // 2. The branch or dealer break.
        if (branch != s.branchId || e.dealerId != s.dealerId) {
            // The stored branch is set just here, as an unchanged one needs no update at the end
            // of the loop. There is no test for 0 as in the trades, so the first entry also gets
            // its heading when its numbers differ from the stored ones.
            s.branchId = branch;
            s.dealerId = e.dealerId;
            Blank();
            WriteLine();
            WriteBranchDealerLines();
        }
        // 3. Both legs' contracts.
        if (ContractPartEmpty(s.contract1) || ContractPartEmpty(s.contract2)) {
            // With no full pair to compare with, the new pair is stored and printed without the
            // blank line and the page check that a change gets.
            s.contract1 = first;
            s.contract2 = second;
            WriteSpreadContractLines(record, first, second);
        } else if (!ContractEqual(s.contract1, first) || !ContractEqual(s.contract2, second)) {
            // The legs are compared place by place, so the same two contracts in the other order
            // count as a change.
            Blank();
            WriteLine();
            PageCheck(record, 6);
            s.contractChanged = 1;
            WriteSpreadContractLines(record, first, second);
        }
        PageCheck(record, 0);
        // 5. The market type.
        WriteMarketTypeStep(record, e.marketType, false, nullptr);
        PageCheck(record, 4);

        // 7. Lines 1 to 4.
        const OrderTexts t = OrderTextsOf(*this, e, x.priceDifference, true);
        // The auction is recognised by its text, so the market text must match this table entry
        // exactly; a different wording would send the order on to the later price cases.
        const bool auction = t.marketText == platform::StringText(kTextAuctionMarket);
        Blank();
        Put(0, t.orderNumber);
        Put(17, t.side);
        Put(19, t.openClose);
        Put(29, OpenClose(x.openClose2, kNeither));
        PutRight(35, 9, t.quantity);
        PutRight(45, 9, t.balance);
        // The first match wins: a zero price in the auction, then at the open, then the market
        // price, and the price itself last. An order that is both at the open and at market price
        // shows the opening text.
        if (t.price == kZeroPrice && auction)
            Put(53, platform::StringText(kTextAtTheAuction));
        else if (t.atTheOpen)
            Put(63, platform::StringText(kTextAtTheOpen));
        else if (t.market)
            Put(63, platform::StringText(kTextMarketPrice));
        else
            PutRight(59, 11, t.price);
        WriteLine();

        Blank();
        if (FirstWord(t.participant) != member) Put(0, t.participant);
        Put(14, t.proClient);
        if (FirstWord(t.account) != member) Put(19, t.account);
        Put(30, t.entryTime);
        Put(40, t.terms);
        if (!t.minFill.empty()) PutRight(45, 9, t.minFill);
        // The duration goes before the good-till date. They start in different columns, and with
        // neither of them the place stays blank.
        if (!t.duration.empty())
            Put(59, t.duration);
        else if (!t.goodTillDate.empty())
            Put(55, t.goodTillDate);
        if (!t.trigger.empty()) PutRight(67, 11, t.trigger);
        WriteLine();

        Blank();
        if (!t.disclosed.empty()) PutRight(0, 9, t.disclosed);
        if (!t.displayed.empty()) PutRight(11, 9, t.displayed);
        Put(26, t.activity);
        Put(42, e.cover == 'V' ? kCovered : kUncovered);
        Put(54, x.cover2 == 'V' ? kCovered : kUncovered);
        WriteLine();

        Blank();
        // A cancelled or modified order names who did it: the exchange by a fixed text, otherwise
        // the number in modifiedBy. For other activities the line still goes out with the remarks,
        // which keeps an entry at four lines.
        if (e.activity == kActivityCancelled || e.activity == kActivityModified) {
            if (e.activityFlags[0] & kByExchange)
                Put(0, kByExchangeText);
            else
                Put(0, std::to_string(e.modifiedBy));
        }
        Put(6, t.remarks);
        WriteLine();

        // 8. The data line.
        if (m_DataFile) {
            ReportDataLine d(kSpreadDataBlanks);
            char number[16];
            d.Field(5, Raw(s.memberId, 5));
            std::snprintf(number, sizeof number, "%4d", branch);
            d.Field(4, number);
            std::snprintf(number, sizeof number, "%4d", static_cast<int>(e.dealerId));
            d.Field(4, number);
            d.Field(7, MarketWord(e.marketType));
            d.Field(16, t.orderNumber);
            d.Exact(t.side);
            for (int leg = 0; leg < 2; ++leg) {
                ContractFields(d, leg == 0 ? first : second, 11);
                // The first leg's mark comes from the order, the second leg's from openClose2.
                // nullptr is passed where the printed line passes kNeither for the second leg, and
                // an empty result is left out instead of written as a field.
                const std::string oc = OpenClose(leg == 0 ? e.openClose : x.openClose2, nullptr);
                if (oc.empty())
                    d.LeftOut(6);
                else
                    d.Field(6, oc);
            }
            d.Field(9, t.quantity);
            d.Field(9, t.disclosed);
            d.Field(9, t.minFill);
            d.Field(10, t.price);
            d.Field(10, t.trigger);
            d.Exact(t.proClient);
            d.Field(10, t.account);
            d.Field(9, t.balance);
            d.Field(8, t.terms);
            d.Field(6, std::to_string(t.goodTillDays));
            d.Field(12, t.participant);
            d.Field(8, t.entryTime);
            d.Last(9, t.activity);
            dataLines += d.Text();
        }

        // 9. What the next entry compares with.
        s.contract1 = first;
        // The second leg is stored with the first, because step 3 needs a full pair and takes the
        // short way whenever either one has an empty part.
        s.contract2 = second;
        s.dealerId = e.dealerId;
        CopyCut(s.dealerName, sizeof s.dealerName, Raw(e.dealerName, sizeof e.dealerName));
        s.orderMarketType = e.marketType;
    }
    // One write serves the whole record; without a data file the text is empty and the call is
    // skipped.
    if (!dataLines.empty()) WriteText(m_DataFile, dataLines.data(), dataLines.size());
}
