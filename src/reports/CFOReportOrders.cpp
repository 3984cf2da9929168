// The open orders and order log layouts of the derivatives reports, and what
// every order and trade layout shares: the totals blocks of each level, the
// terms text of an order, the contract line and the market-type step.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "common/TransactionCodes.h"
#include "host/HostWire.h"
#include "platform/sys/StringTable.h"
#include "reports/CFOReport.h"
#include "reports/OrderReportLayout.h"
#include "reports/ReportDataLine.h"
#include "reports/TextIds.h"

using namespace order_report;

namespace {

// Passed to ReportDataLine when an open-orders data line is begun; the order log passes its own,
// larger figure because its line ends with the activity text as an extra field.
constexpr size_t kOpenOrdersDataBlanks = 220;
constexpr size_t kOrderLogDataBlanks = 240;
constexpr int kLabelRoom = 156;
constexpr int kSecondsADay = 86400;

// The totals of one level: its accumulators and its block kinds.
using Accumulator = double FO_REPORT_STATE::*;
// The accumulators are held as pointers to members rather than as addresses, so one constant table
// serves whichever state m_pState points at, and a single WriteBlocks can handle each level.
struct LevelTotals {
    Accumulator buyQty, buyValue, sellQty, sellValue;
    int buyKind, sellKind;
};
// Indexed directly by the level constants, so the rows must keep this order: contract, account,
// dealer, branch, grand. A row put in between would shift the levels after it. In each row the buy
// kind is even and the sell kind is the odd number after it, and WriteTotalsLine relies on that
// parity.
constexpr LevelTotals kLevels[] = {
    {&FO_REPORT_STATE::contractBuyQty, &FO_REPORT_STATE::contractBuyValue, &FO_REPORT_STATE::contractSellQty,
     &FO_REPORT_STATE::contractSellValue, 0, 1},
    {&FO_REPORT_STATE::accountBuyQty, &FO_REPORT_STATE::accountBuyValue, &FO_REPORT_STATE::accountSellQty,
     &FO_REPORT_STATE::accountSellValue, 2, 3},
    {&FO_REPORT_STATE::dealerBuyQty, &FO_REPORT_STATE::dealerBuyValue, &FO_REPORT_STATE::dealerSellQty,
     &FO_REPORT_STATE::dealerSellValue, 4, 5},
    {&FO_REPORT_STATE::branchBuyQty, &FO_REPORT_STATE::branchBuyValue, &FO_REPORT_STATE::branchSellQty,
     &FO_REPORT_STATE::branchSellValue, 6, 7},
    {&FO_REPORT_STATE::grandBoughtQty, &FO_REPORT_STATE::grandBoughtValue, &FO_REPORT_STATE::grandSoldQty,
     &FO_REPORT_STATE::grandSoldValue, 10, 11},
};

// The labels of a block kind: column 0 (0 none), 27 and 51.
struct BlockLabels {
    // A zero in atZero or atQty means no label there, but atValue is written without a test, so
    // each row needs one. The rows with atZero 0 get their column 0 text, where they have one,
    // from the state: the account, dealer or branch the block closes.
    int kind;
    bool leadingBlank;
    int atZero, atQty, atValue;
};
constexpr BlockLabels kBlockLabels[] = {
    {0, true, 0, kTextContractBuyQty, kTextContractBuyValue},
    {1, false, 0, kTextContractSellQty, kTextContractSellValue},
    {2, true, 0, kTextAccountBuyQty, kTextAccountBuyValue},
    {3, false, 0, kTextAccountSellQty, kTextAccountSellValue},
    {4, true, 0, kTextDealerBuyQty, kTextDealerBuyValue},
    {5, false, 0, kTextDealerSellQty, kTextDealerSellValue},
    {6, true, 0, kTextBranchBuyQty, kTextBranchBuyValue},
    {7, false, 0, kTextBranchSellQty, kTextBranchSellValue},
    {10, false, kTextGrandBuyQty, 0, kTextGrandBuyValue},
    {11, false, kTextGrandSellQty, 0, kTextGrandSellValue},
};

std::string Label(int id) { return std::string(platform::StringText(id)).substr(0, kLabelRoom); }

// The report codes that print totals blocks. The order log is not among them, so a totals line
// asked for under its code comes out as a single blank line.
bool HasTotals(int16_t code) {
    return code == TC_REPORT_OPEN_ORDERS || code == TC_REPORT_TRADES_TODAY || code == TC_REPORT_SPREAD_TRADES_TODAY;
}

}  // namespace

// ---- Shared by the order and trade layouts -----------------------------------

int CFOReport::EntriesToRead(const HostMessage& record, size_t entrySize) {
    // Both order layouts bound their loop with this result, so an entry is read only within the
    // count that RowsToRead grants, not the count the record claims.
    return RowsToRead(record, kEntryCountAt, kFirstEntryAt, entrySize);
}

// Writes one half of a totals block, bought or sold. The names come from the state, which must
// therefore still hold the group being closed and not the one of the entry in hand. An unknown
// kind does not fail but gives a blank line.
void CFOReport::WriteTotalsLine(int blockKind, const HostMessage& record, double quantity, double value) {
    FO_REPORT_STATE& s = State();
    const BlockLabels* labels = nullptr;
    for (const BlockLabels& l : kBlockLabels)
        if (l.kind == blockKind) labels = &l;
    if (!HasTotals(host::HeaderCode(record.data)) || labels == nullptr) {
        Blank();
        WriteLine();
        return;
    }
    // For the contract, account, dealer and branch levels the pair of calls gives four lines:
    // blank, bought, sold, blank. Buy kind 0, for example, brings the blank in front and sell kind
    // 1 the one behind. The grand totals, kinds 10 and 11, have no blank in front.
    if (labels->leadingBlank) WriteBlankLine();
    Blank();
    switch (blockKind) {
    case 2:
    case 3: Put(0, Raw(s.lastAccount, 10)); break;
    case 4:
    case 5: {
        char dealer[24];
        // Width 5 with precision 0 right-aligns the id and prints zero as blanks: 42 becomes three
        // blanks and "42", while dealer 0 becomes five blanks instead of a "0".
        std::snprintf(dealer, sizeof dealer, "%*.0d", 5, static_cast<int>(s.dealerId));
        Put(0, dealer);
        break;
    }
    case 6:
    case 7: Put(0, Raw(s.branchName, 25)); break;
    default: break;
    }
    if (labels->atZero) Put(0, Label(labels->atZero));
    if (labels->atQty) Put(27, Label(labels->atQty));
    Put(51, Label(labels->atValue));
    Put(40, Count(quantity));
    Put(64, Money(value));
    WriteLine();
    // An odd kind is the sold half, which ends the block.
    if (blockKind % 2 == 1) WriteBlankLine();
}

// Writes a level's bought and sold lines and then zeroes its four accumulators, so the next group
// starts from nothing. A second call before new entries are added would print a block of zeros,
// which is why callers test LevelHasQuantity or contractBlocksWritten where an earlier break may
// already have closed the level.
void CFOReport::WriteBlocks(const HostMessage& record, int level) {
    FO_REPORT_STATE& s = State();
    const LevelTotals& l = kLevels[level];
    WriteTotalsLine(l.buyKind, record, s.*l.buyQty, s.*l.buyValue);
    WriteTotalsLine(l.sellKind, record, s.*l.sellQty, s.*l.sellValue);
    s.*l.buyQty = s.*l.buyValue = s.*l.sellQty = s.*l.sellValue = 0;
}

// Looks at the quantities and not the values, so entries at price zero still count as something to
// print.
bool CFOReport::LevelHasQuantity(int level) const {
    const FO_REPORT_STATE& s = *m_pState;
    const LevelTotals& l = kLevels[level];
    return s.*l.buyQty != 0 || s.*l.sellQty != 0;
}

// Adds one entry to the levels its user type reports on. A corporate manager gets contract, branch
// and grand; a branch manager gets all five; for another user type levels stays null, n stays 0
// and nothing is added. WriteOpenOrderRows calls this after its breaks, so that an entry which
// opens a new group is not counted in the block that closes the old one.
void CFOReport::AddToTotals(int16_t buySell, double quantity, double value) {
    FO_REPORT_STATE& s = State();
    static constexpr TotalsLevel kCorporate[] = {kLevelContract, kLevelBranch, kLevelGrand};
    static constexpr TotalsLevel kBranchScope[] = {kLevelContract, kLevelAccount, kLevelDealer, kLevelBranch, kLevelGrand};
    const TotalsLevel* levels = nullptr;
    size_t n = 0;
    if (s.userType == kCorporateManager) {
        levels = kCorporate;
        n = std::size(kCorporate);
    } else if (s.userType == kBranchManager) {
        levels = kBranchScope;
        n = std::size(kBranchScope);
    }
    for (size_t i = 0; i < n; ++i) {
        const LevelTotals& l = kLevels[levels[i]];
        // Every side other than kBuy is counted as sold.
        if (buySell == kBuy) {
            s.*l.buyQty += quantity;
            s.*l.buyValue += value;
        } else {
            s.*l.sellQty += quantity;
            s.*l.sellValue += value;
        }
    }
}

std::string CFOReport::GetOrderTermsText(const uint8_t orderFlags[2]) {
    std::string terms;
    auto add = [&](int id) {
        if (!terms.empty()) terms += ",";
        terms += platform::StringText(id);
    };
    if (orderFlags[0] & kAllOrNone) add(kTextAllOrNone);
    // kMarketIfTouched merely changes the wording of a stop-loss order; without kStopLoss it adds
    // no term.
    if (orderFlags[0] & kStopLoss) add(orderFlags[0] & kMarketIfTouched ? kTextTermsMarketIfTouched : kTextTermsStopLoss);
    if (orderFlags[1] & kMinimumFill) add(kTextMinimumFill);
    // Keeps the terms within 13 characters. All three together, such as "AON,SL,MF", take 9 and
    // are not cut.
    return terms.substr(0, 13);
}

void CFOReport::PutContract(const FO_CONTRACT_KEY& contract) {
    Put(0, contract.instrument);
    Put(7, contract.symbol);
    Put(19, contract.expiry);
    // The key holds the strike in a fixed-width text, so its trailing blanks are removed before
    // StrikeAbsent judges it. An absent strike or option type leaves its columns blank.
    std::string strike = contract.strike;
    while (!strike.empty() && strike.back() == ' ') strike.pop_back();
    if (!StrikeAbsent(strike)) Put(32, strike);
    if (!OptionAbsent(contract.optionType)) Put(44, contract.optionType);
}

void CFOReport::WriteOrderContractLine(const HostMessage& record, const FO_CONTRACT_KEY& contract) {
    const int16_t code = host::HeaderCode(record.data);
    Blank();
    if (code == TC_REPORT_OPEN_ORDERS || code == TC_REPORT_ORDER_LOG) PutContract(contract);
    WriteLine();
}

// Writes the market-type line when it is due. The first entry of a report (orderMarketType 0) gets
// the line and a blank. Later entries get it when the type differs from the previous entry's or
// when contractChanged is set. With types 1, 1, 2 on one contract, the first writes the line, the
// second nothing, the third a blank and the line. Call it after the contract step, which sets
// contractChanged and puts the contract line above this one.
void CFOReport::WriteMarketTypeStep(const HostMessage& record, int16_t marketType, bool blankAfterChange,
                                    bool* wroteLine) {
    FO_REPORT_STATE& s = State();
    char text[32] = {};
    GetMarketTypeText(text, marketType);
    bool wrote = false;
    if (s.orderMarketType != 0) {
        const bool differs = s.orderMarketType != marketType;
        if (differs || s.contractChanged) {
            // Only a change of type is set off by a blank line; after a mere contract change the
            // type follows directly under the contract line.
            if (differs) {
                Blank();
                WriteLine();
            }
            PageCheck(record, 6);
            // Cleared once the line is due, so the next entry of the same contract and type does
            // not repeat it.
            s.contractChanged = 0;
            Blank();
            Put(0, text);
            WriteLine();
            if (blankAfterChange) {
                Blank();
                WriteLine();
            }
            wrote = true;
        }
    } else {
        // The type is stored here for the first entry alone. On a later change the caller must
        // store it after the entry, as both layouts do, or the line would be written again for
        // each following entry.
        s.orderMarketType = marketType;
        Blank();
        Put(0, text);
        WriteLine();
        Blank();
        WriteLine();
        wrote = true;
    }
    if (wroteLine) *wroteLine = wrote;
}

// ---- Open orders and the order log ---------------------------------------------

// Turns an order entry's numbers to machine order (the copy, not the record).
void order_report::TurnOrderEntry(ORDER_REPORT_ENTRY& e) {
    // Every multi-byte number that is read from an entry has to be turned here before use, so a
    // numeric field added to the entry needs its own line. orderFlags and activityFlags are tested
    // byte by byte and are left as they came.
    ORDER_REPORT_TURN(e, expiry);
    ORDER_REPORT_TURN(e, strike);
    ORDER_REPORT_TURN(e, caLevel);
    ORDER_REPORT_TURN(e, marketType);
    ORDER_REPORT_TURN(e, orderNumber);
    ORDER_REPORT_TURN(e, orderQty);
    ORDER_REPORT_TURN(e, balanceQty);
    ORDER_REPORT_TURN(e, disclosedQty);
    ORDER_REPORT_TURN(e, displayedQty);
    ORDER_REPORT_TURN(e, price);
    ORDER_REPORT_TURN(e, triggerPrice);
    ORDER_REPORT_TURN(e, minFillQty);
    ORDER_REPORT_TURN(e, goodTill);
    ORDER_REPORT_TURN(e, entryTime);
    ORDER_REPORT_TURN(e, dealerId);
    ORDER_REPORT_TURN(e, buySell);
    ORDER_REPORT_TURN(e, activity);
    ORDER_REPORT_TURN(e, proClient);
    ORDER_REPORT_TURN(e, modifiedBy);
}

// Fills the texts of an order entry; `price` is the price the line shows.
OrderTexts order_report::OrderTextsOf(CFOReport& r, const ORDER_REPORT_ENTRY& e, int32_t price, bool minFillWhenSet) {
    // The one text buffer serves several formatters and is cleared before each reuse, so that no
    // characters of an earlier text remain behind a shorter one.
    OrderTexts t;
    char text[64] = {};
    t.orderNumber = OrderNumber(e.orderNumber);
    r.GetBuySellText(text, 1, e.buySell);
    t.side = text;
    t.openClose = OpenClose(e.openClose, kNeither);
    t.quantity = Count(e.orderQty);
    t.balance = Count(e.balanceQty);
    std::memset(text, 0, sizeof text);
    r.FormatPrice(price, text);
    t.price = text;
    // A trigger price of zero leaves the text empty, which the layouts take as nothing to print. A
    // negative one is shown without its sign: -1050 gives the same text as 1050.
    if (e.triggerPrice != 0) {
        std::memset(text, 0, sizeof text);
        r.FormatPrice(e.triggerPrice < 0 ? -e.triggerPrice : e.triggerPrice, text);
        t.trigger = text;
    }
    if (e.disclosedQty != 0) t.disclosed = Count(e.disclosedQty);
    if (e.displayedQty != 0) t.displayed = Count(e.displayedQty);
    t.minFillBit = (e.orderFlags[1] & kMinimumFill) != 0;
    // The two layouts decide differently. The order log passes true and shows the minimum fill
    // whenever its flag is set, even for a quantity of 0; the open orders pass false and show it
    // whenever the quantity is not 0.
    if (minFillWhenSet ? t.minFillBit : e.minFillQty != 0) t.minFill = Count(e.minFillQty);
    std::memset(text, 0, sizeof text);
    r.GetProCliText(text, e.proClient);
    t.proClient = text;
    t.account = Raw(e.account, sizeof e.account);
    t.participant = Raw(e.participant, sizeof e.participant);
    char time[16] = {};
    CUtility::ExchTimeToDateTimeTextSp(e.entryTime, nullptr, time, 1);
    t.entryTime = time;
    t.terms = r.GetOrderTermsText(e.orderFlags);
    // The first flag that matches names the duration: good till cancelled, then day, then
    // immediate. With none of them set the duration stays empty and the layouts fall back to the
    // good-till date.
    const uint8_t flags = e.orderFlags[0];
    if (flags & kGoodTillCancelled)
        t.duration = platform::StringText(kTextGoodTillCancelled);
    else if (flags & kDayOrder)
        t.duration = platform::StringText(kTextDay);
    else if (flags & kImmediateOrCancel)
        t.duration = platform::StringText(kTextImmediate);
    if (e.goodTill != 0) {
        char date[16] = {};
        CUtility::ExchTimeToDateTimeTextSp(e.goodTill, date, nullptr, 1);
        t.goodTillDate = date;
        // Whole days from entry to expiry with the remainder dropped: a good-till time 200000
        // seconds after entry gives 200000 / 86400 = 2. The subtraction is done in 64 bits, so two
        // distant 32-bit times cannot overflow it.
        t.goodTillDays = static_cast<int>((static_cast<int64_t>(e.goodTill) - e.entryTime) / kSecondsADay);
    }
    // Without its trailing blanks: a blank remark leaves "BY EXCHANGE" whole.
    t.remarks = Raw(e.remarks, sizeof e.remarks);
    while (!t.remarks.empty() && t.remarks.back() == ' ') t.remarks.pop_back();
    std::memset(text, 0, sizeof text);
    r.GetOrderActivityText(text, e.activity);
    t.activity = text;
    std::memset(text, 0, sizeof text);
    r.GetMarketTypeText(text, e.marketType);
    t.marketText = text;
    t.atTheOpen = (flags & kAtTheOpen) != 0;
    t.market = (flags & kMarketOrder) != 0;
    return t;
}

// Each entry passes through the same order: close the groups that ended, write the contract and
// market-type headings that changed, add to the totals, print two or three lines, build the data
// line, then store the entry in the state. That state outlives the call, so a group can run on
// from one record into the next, and its totals are written when a later entry breaks it.
void CFOReport::WriteOpenOrderRows(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int entries = EntriesToRead(record, sizeof(ORDER_REPORT_ENTRY));
    std::string dataLines;  // written together after the record's entries
    ContractCache contracts;
    // A record too short for its head has no entries either.
    if (!record.Has(kFirstEntryAt, 0)) return;
    // The branch stands in the record's head and holds for all of its entries, so within this loop
    // a branch break can only come at the first entry. It is used as read, without a turn here.
    int16_t branch = 0;
    std::memcpy(&branch, record.data + kBranchAt, 2);
    const std::string branchName = Raw(reinterpret_cast<const char*>(record.data + kBranchNameAt), kBranchNameLength);
    // The member's own id, compared below with the participant and the account, which are printed
    // only when they name someone else.
    const std::string member = FirstWord(Raw(s.memberId, 5));
    const bool corporate = s.userType == kCorporateManager, branchManager = s.userType == kBranchManager;
    for (int i = 0; i < entries; ++i) {
        ORDER_REPORT_ENTRY e;
        // Copied out because the entry's place in the buffer need not be aligned for its type, and
        // because turning the copy leaves the record as it arrived.
        std::memcpy(&e, record.data + kFirstEntryAt + static_cast<size_t>(i) * sizeof e, sizeof e);
        TurnOrderEntry(e);
        const FO_CONTRACT_KEY contract = contracts.Of(e, [this](int32_t t) { return DateText(t); });
        const std::string ca = std::to_string(e.caLevel);
        // Reset for each entry. A break below sets it after closing the contract totals, and the
        // contract step then does not write that block a second time.
        s.contractBlocksWritten = 0;

        // 1. The corporate manager's branch and dealer breaks.
        if (corporate && s.branchId != 0) {
            // A new branch closes the contract block if it holds anything and always closes the
            // branch block. No dealer block is written here, since AddToTotals gathers no dealer
            // totals for a corporate manager.
            if (branch != s.branchId) {
                if (LevelHasQuantity(kLevelContract)) {
                    WriteBlocks(record, kLevelContract);
                    s.contractBlocksWritten = 1;
                }
                // Asks for the four lines of the branch block, so that it stays on one page.
                PageCheck(record, 4);
                WriteBlocks(record, kLevelBranch);
                // Stored after the branch block and before the heading: the block belongs to the
                // old branch, the heading to the new one. s.branchName is replaced only at the end
                // of the entry, so the block still prints the old name.
                s.branchId = branch;
                s.dealerId = e.dealerId;
                const int16_t page = s.pageNumber;
                PageCheck(record, 8);
                // If PageCheck turned the page, the page number has moved on and the branch and
                // dealer lines are not written again here.
                if (page == s.pageNumber) WriteBranchDealerLines();
            } else if (e.dealerId != s.dealerId) {
                WriteBlocks(record, kLevelContract);
                s.contractBlocksWritten = 1;
                s.dealerId = e.dealerId;
                const int16_t page = s.pageNumber;
                PageCheck(record, 8);
                if (page == s.pageNumber) WriteBranchDealerLines();
            }
        }
        // 2, 3. The branch manager's account and dealer breaks.
        if (branchManager && s.lastAccount[0] && std::strncmp(e.account, s.lastAccount, sizeof e.account) != 0)
            WriteBlocks(record, kLevelAccount);
        if (branchManager && s.dealerId != 0 && e.dealerId != s.dealerId) {
            // When account and dealer change together, the account break above has already written
            // and zeroed the account totals, so this test keeps a second, empty account block from
            // appearing. Blocks go from the inner levels outwards, with the dealer's last.
            if (LevelHasQuantity(kLevelAccount)) WriteBlocks(record, kLevelAccount);
            if (LevelHasQuantity(kLevelContract)) {
                WriteBlocks(record, kLevelContract);
                s.contractBlocksWritten = 1;
            }
            WriteBlocks(record, kLevelDealer);
            // Must follow the dealer block, whose lines print s.dealerId, and come before the
            // heading for the new dealer.
            s.dealerId = e.dealerId;
            WriteBranchDealerLines();
        }
        // 4. The contract.
        if (ContractEmpty(s.contract1)) {
            // The first contract of the report has no totals to close, so just its heading is
            // written.
            s.contract1 = contract;
            CopyCut(s.corporateAction, sizeof s.corporateAction, ca);
            WriteOrderContractLine(record, contract);
        } else if (!ContractEqual(s.contract1, contract)) {
            // Makes the market-type step repeat its line under the new contract, even when the
            // type is the same.
            s.contractChanged = 1;
            if (branchManager && LevelHasQuantity(kLevelAccount)) WriteBlocks(record, kLevelAccount);
            // Skipped when a break of this same entry has already closed the contract's totals.
            if (!s.contractBlocksWritten) WriteBlocks(record, kLevelContract);
            PageCheck(record, 6);
            WriteOrderContractLine(record, contract);
        }
        // 5, 6. The market type.
        WriteMarketTypeStep(record, e.marketType, true, nullptr);
        PageCheck(record, 0);

        const OrderTexts t = OrderTextsOf(*this, e, e.price, false);
        // Judged on the formatted text, so it follows what the line would show.
        const bool zeroPrice = t.price == kZeroPrice;
        const bool auction = t.marketText == platform::StringText(kTextAuctionMarket);
        // 7. The totals.
        AddToTotals(e.buySell, e.orderQty, ValueOf(e.orderQty, e.price));

        // 8. Line 1.
        std::string priceColumn = t.price;
        // The printed value uses the balance still open, while the totals take the full order
        // quantity. An order for 100 with 40 left adds 100 to the totals and shows the value of
        // 40.
        Blank();
        Put(0, t.orderNumber);
        Put(16, t.side);
        Put(19, t.openClose);
        PutRight(26, 9, t.quantity);
        PutRight(35, 9, t.balance);
        if (zeroPrice && auction)
            priceColumn = platform::StringText(kTextAtTheAuction);
        else if (t.atTheOpen)
            priceColumn = platform::StringText(kTextAtTheOpen);
        else if (t.market)
            priceColumn = platform::StringText(kTextMarketPrice);
        // Words start at column 50; a price is right-aligned in columns 47 to 57, directly before
        // the value at 58. The zero-price auction text wins over "at the open", which wins over
        // the market text.
        if (priceColumn != t.price)
            Put(50, priceColumn);
        else
            PutRight(47, 11, t.price);
        // No value is shown where there is no price to work with. A market order that does carry a
        // price shows its wording and still gets a value.
        const bool noValue = t.atTheOpen || (t.market && zeroPrice) || (zeroPrice && auction);
        if (!noValue) Put(58, Money(ValueOf(e.balanceQty, e.price)));
        WriteLine();
        PageCheck(record, 0);

        // 9. Line 2.
        Blank();
        if (FirstWord(t.participant) != member) Put(0, t.participant);
        Put(14, t.proClient);
        if (FirstWord(t.account) != member) Put(19, t.account);
        Put(31, e.cover == 'V' ? kCovered : kUncovered);
        Put(40, t.entryTime);
        Put(50, t.terms);
        if (!t.minFill.empty()) PutRight(56, 9, t.minFill);
        // The date takes the same column as the duration, so it appears only when no duration flag
        // was set.
        if (!t.duration.empty())
            Put(70, t.duration);
        else if (!t.goodTillDate.empty())
            Put(70, t.goodTillDate);
        WriteLine();
        PageCheck(record, 0);

        // 10. Line 3, when it has something to show.
        if (e.triggerPrice != 0 || e.disclosedQty != 0 || e.displayedQty != 0 || !FirstWord(t.remarks).empty()) {
            Blank();
            if (!t.trigger.empty()) PutRight(4, 11, t.trigger);
            if (!t.disclosed.empty()) PutRight(14, 9, t.disclosed);
            if (!t.displayed.empty()) PutRight(25, 9, t.displayed);
            Put(52, t.remarks);
            WriteLine();
        }

        // 11. The data line.
        if (m_DataFile) {
            // The data line is built from the same texts as the printed lines, but it carries
            // participant and account even when they equal the member, because a reader of the
            // file cannot tell an omission from a blank.
            ReportDataLine d(kOpenOrdersDataBlanks);
            char number[16];
            d.Field(5, Raw(s.memberId, 5));
            std::snprintf(number, sizeof number, "%4d", branch);
            d.Field(4, number);
            std::snprintf(number, sizeof number, "%4d", static_cast<int>(e.dealerId));
            d.Field(4, number);
            d.Field(7, MarketWord(e.marketType));
            d.Field(16, t.orderNumber);
            d.Exact(t.side);
            d.Field(6, contract.instrument);
            d.Field(10, contract.symbol);
            d.Field(11, contract.expiry);
            if (StrikeAbsent(contract.strike))
                d.LeftOut(11);
            else
                d.Field(11, contract.strike);
            if (OptionAbsent(contract.optionType))
                d.LeftOut(2);
            else
                d.Field(2, contract.optionType);
            d.Skip(1);
            d.Field(9, t.quantity);
            d.Field(9, t.disclosed);
            d.Field(9, t.minFill);
            // Takes the price column as printed, words included; the order log writes the
            // formatted price in its place.
            d.Field(9, priceColumn);
            d.Field(9, t.trigger);
            d.Exact(t.proClient);
            d.Field(10, t.account);
            // Asked for again without the kNeither text used in print, so that an order with
            // neither mark comes back empty and goes to LeftOut.
            const std::string oc = OpenClose(e.openClose, nullptr);
            if (oc.empty())
                d.LeftOut(6);
            else
                d.Field(6, oc);
            d.Field(9, t.balance);
            d.Field(8, t.terms);
            d.Field(6, std::to_string(t.goodTillDays));
            d.Field(12, t.participant);
            d.Last(0, t.entryTime);
            dataLines += d.Text();
        }

        // 12. What the next entry compares with.
        s.contract1 = contract;
        CopyCut(s.corporateAction, sizeof s.corporateAction, ca);
        CopyCut(s.lastAccount, sizeof s.lastAccount, Raw(e.account, sizeof e.account));
        s.dealerId = e.dealerId;
        s.branchId = branch;
        CopyCut(s.dealerName, sizeof s.dealerName, Raw(e.dealerName, sizeof e.dealerName));
        // Needed by WriteMarketTypeStep, which compares the next entry with this value but does
        // not store a changed type itself.
        s.orderMarketType = e.marketType;
        CopyCut(s.branchName, sizeof s.branchName, branchName);
    }
    // One write for the whole record. With no data file, or no entries, the text is empty and
    // nothing is written.
    if (!dataLines.empty()) WriteText(m_DataFile, dataLines.data(), dataLines.size());
}

// Follows the pattern of WriteOpenOrderRows but keeps no totals: its breaks write headings alone,
// do not depend on the user type, and no entry is passed to AddToTotals.
void CFOReport::WriteOrderLogRows(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int entries = EntriesToRead(record, sizeof(ORDER_REPORT_ENTRY));
    std::string dataLines;  // written together after the record's entries
    ContractCache contracts;
    if (!record.Has(kFirstEntryAt, 0)) return;
    int16_t branch = 0;
    std::memcpy(&branch, record.data + kBranchAt, 2);
    const std::string member = FirstWord(Raw(s.memberId, 5));
    for (int i = 0; i < entries; ++i) {
        ORDER_REPORT_ENTRY e;
        std::memcpy(&e, record.data + kFirstEntryAt + static_cast<size_t>(i) * sizeof e, sizeof e);
        TurnOrderEntry(e);
        const FO_CONTRACT_KEY contract = contracts.Of(e, [this](int32_t t) { return DateText(t); });

        // 1. The branch or dealer break.
        if (branch != s.branchId || e.dealerId != s.dealerId) {
            // Both ids are stored before the heading is written, so that it is not repeated for
            // the next entry of the same dealer.
            s.branchId = branch;
            s.dealerId = e.dealerId;
            Blank();
            WriteLine();
            WriteBranchDealerLines();
        }
        // 2. The contract.
        if (ContractPartEmpty(s.contract1)) {
            s.contract1 = contract;
            WriteOrderContractLine(record, contract);
        } else if (!ContractEqual(s.contract1, contract)) {
            Blank();
            WriteLine();
            PageCheck(record, 6);
            // Set after the page check and before the market-type step, which clears it when it
            // writes the type under this contract.
            s.contractChanged = 1;
            WriteOrderContractLine(record, contract);
        }
        PageCheck(record, 0);
        // 4. The market type, no blank line after a change.
        WriteMarketTypeStep(record, e.marketType, false, nullptr);
        // The three lines of an entry follow without a page check between them, so their room is
        // asked for beforehand; the open orders check after single lines instead.
        PageCheck(record, 4);

        const OrderTexts t = OrderTextsOf(*this, e, e.price, true);
        const bool zeroPrice = t.price == kZeroPrice;
        const bool auction = t.marketText == platform::StringText(kTextAuctionMarket);
        // 6. Lines 1 to 3.
        Blank();
        Put(0, t.orderNumber);
        Put(17, t.side);
        Put(19, t.openClose);
        PutRight(25, 9, t.quantity);
        PutRight(35, 9, t.balance);
        if (zeroPrice && auction)
            Put(53, platform::StringText(kTextAtTheAuction));
        else if (t.atTheOpen)
            Put(53, platform::StringText(kTextAtTheOpen));
        else if (t.market)
            Put(53, platform::StringText(kTextMarketPrice));
        else
            PutRight(49, 11, t.price);
        // The same rule as in the open orders, and again the value is that of the balance.
        const bool noValue = t.atTheOpen || (t.market && zeroPrice) || (zeroPrice && auction);
        if (!noValue) Put(63, Money(ValueOf(e.balanceQty, e.price)));
        WriteLine();

        Blank();
        if (FirstWord(t.participant) != member) Put(0, t.participant);
        Put(14, t.proClient);
        if (FirstWord(t.account) != member) Put(19, t.account);
        Put(30, t.entryTime);
        Put(40, t.terms);
        if (!t.minFill.empty()) PutRight(45, 9, t.minFill);
        // Here the duration and the date start in different columns, 59 and 55, but still exclude
        // each other.
        if (!t.duration.empty())
            Put(59, t.duration);
        else if (!t.goodTillDate.empty())
            Put(55, t.goodTillDate);
        if (!t.trigger.empty()) PutRight(67, 11, t.trigger);
        WriteLine();

        // The third line is written for every entry, since the activity and the cover always
        // belong to it; in the open orders it is optional.
        Blank();
        if (!t.disclosed.empty()) PutRight(0, 9, t.disclosed);
        if (!t.displayed.empty()) PutRight(11, 9, t.displayed);
        Put(26, t.activity);
        Put(42, e.cover == 'V' ? kCovered : kUncovered);
        // Who made the change is shown just for cancelled and modified orders: the exchange text
        // when its flag is set, otherwise the number in modifiedBy.
        if (e.activity == kActivityCancelled || e.activity == kActivityModified) {
            if (e.activityFlags[0] & kByExchange)
                Put(54, kByExchangeText);
            else
                Put(54, std::to_string(e.modifiedBy));
        }
        // Comes after the text at column 54 because the two can share columns from 60 on; an empty
        // remark leaves that text as it is.
        Put(60, t.remarks);
        WriteLine();

        // 7. The data line.
        if (m_DataFile) {
            ReportDataLine d(kOrderLogDataBlanks);
            char number[16];
            d.Field(5, Raw(s.memberId, 5));
            std::snprintf(number, sizeof number, "%4d", branch);
            d.Field(4, number);
            std::snprintf(number, sizeof number, "%4d", static_cast<int>(e.dealerId));
            d.Field(4, number);
            d.Field(7, MarketWord(e.marketType));
            d.Field(16, t.orderNumber);
            d.Field(1, t.side);
            d.Field(6, contract.instrument);
            d.Field(10, contract.symbol);
            d.Field(11, contract.expiry);
            if (StrikeAbsent(contract.strike))
                d.LeftOut(11);
            else
                d.Field(11, contract.strike);
            if (OptionAbsent(contract.optionType))
                d.LeftOut(2);
            else
                d.Field(2, contract.optionType);
            d.Field(9, t.quantity);
            d.Field(9, t.disclosed);
            d.Field(9, t.minFill);
            d.Field(11, t.price);
            d.Field(11, t.trigger);
            d.Exact(t.proClient);
            d.Field(10, t.account);
            const std::string oc = OpenClose(e.openClose, nullptr);
            if (oc.empty())
                d.LeftOut(6);
            else
                d.Field(6, oc);
            d.Field(9, t.balance);
            d.Field(8, t.terms);
            d.Field(6, std::to_string(t.goodTillDays));
            d.Field(12, t.participant);
            d.Field(8, t.entryTime);
            d.Last(9, t.activity);
            dataLines += d.Text();
        }

        // 8. What the next entry compares with.
        s.contract1 = contract;
        // The branch id was already stored by the break above. The account, corporate action and
        // branch name are not kept, as this layout neither compares nor prints them.
        s.dealerId = e.dealerId;
        CopyCut(s.dealerName, sizeof s.dealerName, Raw(e.dealerName, sizeof e.dealerName));
        s.orderMarketType = e.marketType;
    }
    if (!dataLines.empty()) WriteText(m_DataFile, dataLines.data(), dataLines.size());
}
