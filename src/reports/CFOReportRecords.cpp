// The record processing of the derivatives reports: each report's header,
// data, second-section and trailer records; the closing-price store of the
// capital market's copy, the index tree of the market indices report and
// the request-file stamp of a finished report.
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "host/HostWire.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "reports/CFOReport.h"
#include "reports/CRRQData.h"
#include "reports/CReportStatDialog.h"
#include "reports/ReportDb.h"
#include "reports/ReportHost.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

namespace {

constexpr const char* kFileCreationError = "File Creation Error";
constexpr const char* kReportFileFailed = "Report file could not be created !";
constexpr const char* kDataFileFailed = "Data file could not be created !";
constexpr const char* kPrintingError = "Report Printing Error";
constexpr const char* kStatisticsNotPrinted = "MS Report cant be printed";
constexpr WORD kMessageAreaArgument = 257;
constexpr size_t kMessageAreaText = 130;
constexpr int kFootnoteReserve = 4;
constexpr size_t kIndustryValuesAt = 24;  // four 32-bit values after the 24-character name

// Linear search of kReportTypes where the first row with the code wins. A code without a row gives
// -1, so callers must test the result before they index the table with it.
int TypeOfCode(int16_t code) {
    for (const REPORT_TYPE_INFO& t : kReportTypes)
        if (t.code == code) return t.type;
    return -1;
}

bool IsInteractiveCode(int16_t code) { return InteractiveTypeOfCode(code) >= 0; }

// The order and trade totals blocks of the closing lines: the block kind
// the totals line writes and the pair of accumulators it takes.
using Accumulator = double FO_REPORT_STATE::*;
// Pointers to members let one loop both print an accumulator and reset it, whichever state object
// is current.
struct TotalsBlock {
    int kind;
    Accumulator quantity;
    Accumulator value;
};
// The list for user type 4. The array order is the order of the printed lines, and the grand pair
// comes last, just ahead of the gross total of a trades report.
constexpr TotalsBlock kCorporateBlocks[] = {
    {0, &FO_REPORT_STATE::contractBuyQty, &FO_REPORT_STATE::contractBuyValue},
    {1, &FO_REPORT_STATE::contractSellQty, &FO_REPORT_STATE::contractSellValue},
    {6, &FO_REPORT_STATE::branchBuyQty, &FO_REPORT_STATE::branchBuyValue},
    {7, &FO_REPORT_STATE::branchSellQty, &FO_REPORT_STATE::branchSellValue},
    {10, &FO_REPORT_STATE::grandBoughtQty, &FO_REPORT_STATE::grandBoughtValue},
    {11, &FO_REPORT_STATE::grandSoldQty, &FO_REPORT_STATE::grandSoldValue},
};
// The list for user type 5. It has no grand blocks, so the grand accumulators are not printed as
// totals lines here, though a trades report still passes their values to the gross total.
constexpr TotalsBlock kBranchBlocks[] = {
    {2, &FO_REPORT_STATE::accountBuyQty, &FO_REPORT_STATE::accountBuyValue},
    {3, &FO_REPORT_STATE::accountSellQty, &FO_REPORT_STATE::accountSellValue},
    {0, &FO_REPORT_STATE::contractBuyQty, &FO_REPORT_STATE::contractBuyValue},
    {1, &FO_REPORT_STATE::contractSellQty, &FO_REPORT_STATE::contractSellValue},
    {4, &FO_REPORT_STATE::dealerBuyQty, &FO_REPORT_STATE::dealerBuyValue},
    {5, &FO_REPORT_STATE::dealerSellQty, &FO_REPORT_STATE::dealerSellValue},
    {6, &FO_REPORT_STATE::branchBuyQty, &FO_REPORT_STATE::branchBuyValue},
    {7, &FO_REPORT_STATE::branchSellQty, &FO_REPORT_STATE::branchSellValue},
};
// These two kinds are singled out in WriteGrandTotals because their values are needed once more
// after the loop.
constexpr int kGrandBoughtBlock = 10;
constexpr int kGrandSoldBlock = 11;

// Logs the result -3 and ignores every other code. Callers can therefore pass any result straight
// in, including the non-zero one that simply ends a walk through the index records.
void LogRefused(const char* what, int result) {
    if (result == -3) CUtility::WriteAppLog(std::string("Derivatives report: ") + what + ": the database lock was refused");
}

}  // namespace

// Posts instead of sending, so record processing does not wait for the dialog. Without a dialog or
// a window handle the notice is dropped.
void CFOReport::PostReportDone(WPARAM report, LPARAM empty) {
    CReportStatDialog* dialog = GetStatusDialog();
    if (dialog && dialog->GetSafeHwnd()) dialog->PostMessage(WM_REPORT_DONE, report, empty);
}

// A negative m_CompleteFlag means the current report has no slot in m_Complete, as OnHeader sets
// it for a forwarded copy or an unknown code. The test keeps -1 from being used as an index.
void CFOReport::MarkReportIncomplete() {
    if (m_CompleteFlag >= 0) m_Complete[m_CompleteFlag] = 0;
}

// Entry point for one host record: the kind byte picks the header, data, second-section or trailer
// step. Records too short to hold that byte, and unknown kinds, are passed over with 1. The result
// is 0 just when OnHeader could not create a file.
int CFOReport::ProcessRecord(uint8_t* record, size_t length, int market) {
    if (record == nullptr || length <= report_record::kKindAt) return 1;
    HostMessage m{record, length};
    const int16_t code = host::HeaderCode(record);
    const char kind = static_cast<char>(record[report_record::kKindAt]);
    // A forwarded capital-market copy runs in its own state and leaves what
    // the derivatives report in progress keeps untouched.
    struct Kept {
        int32_t userId;
        char fileName[sizeof m_ReportFileName];
        std::string reportPath, broadcastPath;
        int secondSection;
        int16_t firstSectionRows;
        int completeFlag;
        int notTradedMark;
    } kept{m_UserId, {}, m_ReportPaths[kTypeMarketStatistics], m_BroadcastPaths[kBroadcastStatistics],
           m_SecondSection, m_FirstSectionRows, m_CompleteFlag, m_NotTradedMarkWritten};
    // An array member cannot be initialised from another array, so the name is zero-filled in the
    // initialiser above and copied here.
    std::memcpy(kept.fileName, m_ReportFileName, sizeof kept.fileName);
    FO_REPORT_STATE* current = m_pState;
    // Market 0 works on the separate state for the length of this one record. The old pointer must
    // be put back before returning, or the next derivatives record would continue in the wrong
    // state.
    if (market == 0) m_pState = m_pBhavState;
    int result = 1;
    switch (kind) {
    case 'H': result = OnHeader(m, market, code); break;
    case fo_record::kData: OnData(m, market, code); break;
    case fo_record::kSecondSection: OnSecondSection(m); break;
    case 'T': WriteTrailer(m, market); break;
    default: break;
    }
    // Flushed while m_pState still belongs to this record; after the next line the text would be
    // flushed under the other report's state.
    FlushText();
    m_pState = current;
    // OnHeader and the steps after it may overwrite these members, which live outside the swapped
    // state. A new member that such a step changes and the derivatives report still needs must be
    // added to Kept and to this block.
    if (market == 0) {
        m_UserId = kept.userId;
        std::memcpy(m_ReportFileName, kept.fileName, sizeof kept.fileName);
        m_ReportPaths[kTypeMarketStatistics] = kept.reportPath;
        m_BroadcastPaths[kBroadcastStatistics] = kept.broadcastPath;
        m_SecondSection = kept.secondSection;
        m_FirstSectionRows = kept.firstSectionRows;
        m_CompleteFlag = kept.completeFlag;
        m_NotTradedMarkWritten = kept.notTradedMark;
    }
    return result;
}

// Starts the page that OnSecondSection left pending. The flag is cleared and the market type set
// before the page is started, so the new page begins under the given type.
void CFOReport::StartSectionPage(const HostMessage& record, int16_t marketType) {
    m_SectionPagePending = 0;
    State().currentMarketType = marketType;
    WriteRaw("\f");
    StartReportPage(record);
}

// Resets the per-report marks, begins the report, then opens its files. The order matters because
// the paths opened below are read from the state after the begin call. Returns 0 after a message
// box if a file cannot be created, otherwise 1.
int CFOReport::OnHeader(HostMessage& record, int market, int16_t code) {
    FO_REPORT_STATE& s = State();
    m_SectionPagePending = 0;
    m_SecondSection = 0;
    m_FirstSectionRows = 0;
    // Zero stands for no market type yet, so the first row counts as the start of a type and not
    // as a change from the previous report's last one.
    s.currentMarketType = 0;
    m_IndexSummaryWritten = 0;
    // Both conditions are needed: market 0 alone selects the other state, but just the security
    // statistics code on it is treated as the capital-market copy, which has a data file and no
    // text report.
    const bool forwarded = market == 0 && code == TC_BHAV_SECURITY;
    // The footnote and the kept total lines of a statistics report say what
    // that report's rows hold.
    if (!forwarded && (code == TC_BHAV_SECURITY || code == TC_BHAV_SPREAD)) {
        m_NotTradedMarkWritten = 0;
        for (MARKET_TOTAL_LINES& totals : m_MarketTotals) totals = MARKET_TOTAL_LINES{};
    }
    if (forwarded)
        BeginCMBhavCopy(record.data, record.length, market, 0);
    else
        BeginReport(record.data, record.length);
    const int type = TypeOfCode(code);
    // The -1 turns MarkReportIncomplete into a no-op, so a failed write in a forwarded copy cannot
    // mark the derivatives report as incomplete.
    m_CompleteFlag = type >= 0 && !forwarded ? kReportTypes[type].complete : -1;
    if (!forwarded) BeginWriting(type >= 0 ? kReportTypes[type].printTitle : "", m_CompleteFlag);
    PurgeOldReports(code, s.userType);
    SetupReportPrinter(-10, nullptr);
    if (!forwarded) {
        if (!OpenFileQuietly(m_ReportFile, s.reportPath, kOpenCreateWrite, true)) {
            ShowBox(kReportFileFailed, kFileCreationError, MB_OK);
            return 0;
        }
        // Set after the open has succeeded, because TakesRecords reads a non-null currentOutput as
        // a report ready for rows.
        s.currentOutput = &m_ReportFile;
    }
    // The market indices report has no data file; a code without a report
    // kind (the interim copy) has one path for both and keeps the text file.
    if (code != TC_BHAV_INDEX && (forwarded || std::strcmp(s.dataPath, s.reportPath) != 0)) {
        // A forwarded copy gets its own file handle, since m_DataFile may be open for a
        // derivatives report that is still being received.
        platform::CrtFilePtr& data = forwarded ? m_CMBhavFile : m_DataFile;
        if (!OpenFileQuietly(data, s.dataPath, kOpenCreateWrite, true)) {
            ShowBox(kDataFileFailed, kFileCreationError, MB_OK);
            return 0;
        }
        // With no text file, the data file is the forwarded copy's sole output; this assignment is
        // what lets TakesRecords accept its records.
        if (forwarded) s.currentOutput = &m_CMBhavFile;
    }
    if (s.currentOutput) {
        s.font.DeleteObject();
        LOGFONT font{};
        InitLogFont(&font);
    }
    Blank();
    return 1;
}

// Gate for data, second-section and trailer records. It needs an output, a non-negative status and
// an open text file, the last waived for a forwarded copy. WriteTrailer clears currentOutput, so
// records after a trailer are ignored until another header arrives.
bool CFOReport::TakesRecords(int market, int16_t code) {
    const FO_REPORT_STATE& s = State();
    const bool forwarded = market == 0 && code == TC_BHAV_SECURITY;
    return s.currentOutput != nullptr && s.status >= 0 && (m_ReportFile || forwarded);
}

// Routes a data record by transaction code to the row writer of its report. The m_Received marks
// set on the way are read in WriteTrailer, which announces an interactive report as done just when
// its mark is set.
void CFOReport::OnData(HostMessage& record, int market, int16_t code) {
    if (!TakesRecords(market, code)) return;
    FO_REPORT_STATE& s = State();
    switch (code) {
    case TC_REPORT_OPEN_ORDERS:
        m_Received[kReportOpenOrders] = 1;
        StartOrderRecord(record);
        WriteOpenOrderRows(record);
        break;
    case TC_REPORT_ORDER_LOG:
        m_Received[kReportOrderLog] = 1;
        StartOrderRecord(record);
        WriteOrderLogRows(record);
        break;
    case TC_REPORT_TRADES_TODAY:
        m_Received[kReportTradesToday] = 1;
        StartTradeRecord(record);
        WriteTradeRows(record);
        break;
    case TC_BHAV_SECURITY: OnStatisticsRecord(record, market); break;
    case TC_BHAV_INDEX:
        // A line number of 1 or less means no page has been started, so the page opening and the
        // database initialisation go with the first record and are not repeated for later ones.
        if (s.lineNumber <= 1) {
            WritePageHeader();
            StartReportPage(record);
            if (CReportDb* db = GetReportDb()) db->InitializeRptLDB(m_Market);
        }
        FormatIndexSummaryLine(record);
        // The summary of the first record is the report's market index line.
        if (!m_IndexSummaryWritten) {
            WriteLine();
            m_IndexSummaryWritten = 1;
        }
        break;
    case TC_BHAV_INDUSTRY_INDEX:
    case TC_BHAV_SECTOR_INDEX:
        // Their values have no layout: the records are only counted.
        break;
    case TC_BHAV_SUBSECTOR_INDEX: {
        const int rows = RowsToRead(record, fo_record::kSubSectorCountAt, fo_record::kSubSectorFirstRowAt,
                                    fo_record::kSubSectorRowSize);
        // Declared outside the loop, so what one row leaves in it is still there for the next row
        // of the same record. Each new record starts from zeros.
        SUBSECTOR_INDEX_REC stored{};
        for (int i = 0; i < rows; ++i) StoreSubSectorIndex(i, record, stored);
        break;
    }
    case TC_BHAV_SPREAD:
        if (s.lineNumber <= 1) {
            WritePageHeader();
            StartReportPage(record);
        }
        PageCheck(record, 0);
        WriteSpreadMarketStatisticsRows(record);
        break;
    case TC_REPORT_SPREAD_ORDER_LOG:
        m_Received[kReportSpreadOrderLog] = 1;
        StartSpreadOrderRecord(record);
        WriteSpreadOrderLogRows(record);
        break;
    case TC_REPORT_SPREAD_TRADES_TODAY:
        m_Received[kReportSpreadTradesToday] = 1;
        StartTradeRecord(record);
        WriteTradeRows(record);
        break;
    default: break;
    }
    // Set for every accepted data record, even one whose code writes nothing. The trailer then
    // prints closing lines instead of the no-records line.
    s.recordsReceived[1] = 1;
    // Cleared after the first data record, so a later trade record cannot replace the dealer taken
    // from that one.
    s.takeDealerFromEntry = 0;
}

// Prepares the state for both trade reports before their rows are written. The branch number is
// turned to host byte order inside the record itself, so this must run once per record; a second
// pass would turn it back.
void CFOReport::StartTradeRecord(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    if (record.Has(fo_record::kBranchAt, 2)) {
        CUtility::ReverseBytes(record.data + fo_record::kBranchAt, 2);
        int16_t branch = 0;
        std::memcpy(&branch, record.data + fo_record::kBranchAt, 2);
        // The first non-zero branch stays; later records do not overwrite it.
        if (s.branchId == 0) s.branchId = branch;
    }
    if (s.takeDealerFromEntry == 1 && record.Has(fo_record::kTradeDealerAt, 4))
        s.dealerId = record.Be32(fo_record::kTradeDealerAt);
    // On the first record a blank line goes out and is counted before the page header. The line
    // buffer is cleared so that no earlier text shows through.
    if (s.lineNumber <= 1) {
        WriteRaw("\n");
        ++s.lineNumber;
        std::memset(s.line, 0, sizeof s.line);
        WritePageHeader();
        StartReportPage(record);
    }
}

// Turns the row count and the numeric row fields to host byte order in place, leaving text such as
// symbol and series alone. A count sent as bytes 00 03 reads as 768 on a little-endian machine
// before the turn and as 3 after it. Running it twice would undo the work.
void CFOReport::TurnCMBhavRecord(HostMessage& record) {
    if (!record.Has(fo_record::kRowCountAt, 2)) return;
    CUtility::ReverseBytes(record.data + fo_record::kRowCountAt, 2);
    int16_t count = 0;
    std::memcpy(&count, record.data + fo_record::kRowCountAt, 2);
    for (int i = 0; i < count; ++i) {
        const size_t at = fo_record::kFirstRowAt + static_cast<size_t>(i) * sizeof(CM_BHAV_ROW);
        // The count comes from the host and may exceed what was received; the loop stops at the
        // last whole row. A negative count gives no rows.
        if (!record.Has(at, sizeof(CM_BHAV_ROW))) break;
        uint8_t* row = record.data + at;
        for (size_t field : {offsetof(CM_BHAV_ROW, marketType)}) CUtility::ReverseBytes(row + field, 2);
        for (size_t field : {offsetof(CM_BHAV_ROW, open), offsetof(CM_BHAV_ROW, high), offsetof(CM_BHAV_ROW, low),
                             offsetof(CM_BHAV_ROW, close), offsetof(CM_BHAV_ROW, quantity),
                             offsetof(CM_BHAV_ROW, previousClose), offsetof(CM_BHAV_ROW, yearHigh),
                             offsetof(CM_BHAV_ROW, yearLow)})
            CUtility::ReverseBytes(row + field, 4);
        CUtility::ReverseBytes(row + offsetof(CM_BHAV_ROW, value), 8);
    }
}

// Handles two row layouts under one transaction code and tells them apart by the header's record
// length alone.
void CFOReport::OnStatisticsRecord(HostMessage& record, int market) {
    FO_REPORT_STATE& s = State();
    const bool cmCopy = host::HeaderLength(record.data) == static_cast<int16_t>(fo_record::kCmBhavRecordLength);
    const bool forwarded = market == 0;
    // Puts the copy's file in m_DataFile while the rows are written. The swap at the end undoes
    // it, so no early return may be added in between.
    if (forwarded && cmCopy) std::swap(m_DataFile, m_CMBhavFile);
    // A forwarded copy has no text report, hence no page header and no page breaks.
    if (!forwarded) {
        if (s.lineNumber <= 1) {
            WritePageHeader();
            StartReportPage(record);
        }
        PageCheck(record, 0);
    }
    if (cmCopy) {
        // The forwarded copy comes turned by the capital-market report; one
        // that arrives on this market itself is turned here.
        if (!forwarded) TurnCMBhavRecord(record);
        WriteCMBhavCopyRows(record);
        // Must follow the byte turning, because it reads the row count and prices in host order
        // directly from the record.
        StoreUnderlyingClosePrices(record);
    } else {
        WriteMarketStatisticsRows(record);
    }
    if (forwarded && cmCopy) std::swap(m_DataFile, m_CMBhavFile);
}

// Closes the first section of the derivatives statistics by printing its market total, then
// prepares for the next section. The copy layout has no sections and is ignored.
void CFOReport::OnSecondSection(HostMessage& record) {
    const int16_t code = host::HeaderCode(record.data);
    if (code != TC_BHAV_SECURITY ||
        host::HeaderLength(record.data) == static_cast<int16_t>(fo_record::kCmBhavRecordLength))
        return;
    FO_REPORT_STATE& s = State();
    // Passing market 1 makes an open text file a condition, so a forwarded report is not accepted
    // here.
    if (!TakesRecords(1, code)) return;
    WriteMarketTotals(record, 0, s.marketQty, s.marketValue);
    m_SecondSection = 1;
    // Just the market sums restart. The grand sums in msGrandQty and msGrandValue run on, since
    // the trailer prints them for both sections together.
    s.marketQty = s.marketValue = 0;
    // The section's first row starts its page under its own market type:
    // kept, the type just totalled would be totalled again (at 0) on a page
    // of its own when the section begins with another type.
    s.currentMarketType = 0;
    // The page is put off rather than started now. If no row claims it, the trailer starts it so
    // that the section's total still gets a page of its own.
    m_SectionPagePending = 1;
}

// Prints the closing totals of the order and trade reports. User types other than 4 and 5 get no
// totals lines, but a trades report still ends with its gross total.
void CFOReport::WriteGrandTotals(const HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int16_t code = host::HeaderCode(record.data);
    ShortPageCheck(0);
    const TotalsBlock* blocks = nullptr;
    size_t count = 0;
    if (s.userType == 4) {
        blocks = kCorporateBlocks;
        count = std::size(kCorporateBlocks);
    } else if (s.userType == 5) {
        blocks = kBranchBlocks;
        count = std::size(kBranchBlocks);
    }
    for (size_t i = 0; i < count; ++i) {
        const TotalsBlock& b = blocks[i];
        WriteTotalsLine(b.kind, record, s.*b.quantity, s.*b.value);
        // The grand values stay for the gross total.
        s.*b.quantity = 0;
        // With 500 bought and 300 sold, blocks 10 and 11 print and lose their quantities, while
        // 500 and 300 stay for WriteGrossTotal. They are zeroed after that call.
        if (b.kind != kGrandBoughtBlock && b.kind != kGrandSoldBlock) s.*b.value = 0;
        // Checked between lines and not after the last one, which avoids starting a page with
        // nothing left to put on it.
        if (i + 1 < count) ShortPageCheck(0);
    }
    if (code == TC_REPORT_TRADES_TODAY || code == TC_REPORT_SPREAD_TRADES_TODAY) {
        WriteGrossTotal(s.grandBoughtValue, s.grandSoldValue);
        s.grandBoughtQty = s.grandBoughtValue = s.grandSoldQty = s.grandSoldValue = 0;
    }
}

void CFOReport::WriteStatisticsNotes() {
    if (m_NotTradedMarkWritten) {
        // Asks for more room than the plain check with 0, to make space for the note and the lines
        // after it before the note is written.
        ShortPageCheck(kFootnoteReserve);
        WriteTextLine(kTextNotTradedNote);
    }
    WriteTextLine(kTextStatisticsNote1);
    WriteTextLine(kTextStatisticsNote2);
}

// Finishes a report in a fixed order: closing lines, flush, closing the files, printing, copying,
// then the request-file stamp. Printing and copying come after the files are closed because they
// work from the finished files by path.
void CFOReport::WriteTrailer(HostMessage& record, int market) {
    const int16_t code = host::HeaderCode(record.data);
    if (!TakesRecords(market, code)) return;
    FO_REPORT_STATE& s = State();
    const bool forwarded = market == 0 && code == TC_BHAV_SECURITY;
    const bool cmCopy = host::HeaderLength(record.data) == static_cast<int16_t>(fo_record::kCmBhavRecordLength);
    // A trailer too short to hold the mark counts as not final.
    const bool final = record.Has(fo_record::kTrailerFinalAt, 1) &&
                       record.data[fo_record::kTrailerFinalAt] == static_cast<uint8_t>(fo_record::kFinal);
    // From here to the swap back, m_DataFile is the copy's file. Closing it below therefore leaves
    // the derivatives report's own data file open.
    if (forwarded) std::swap(m_DataFile, m_CMBhavFile);
    if (s.recordsReceived[0] || s.recordsReceived[1]) {
        const int type = InteractiveTypeOfCode(code);
        if (type >= 0) {
            const auto report = static_cast<InteractiveReport>(kReportTypes[type].interactive);
            // An interactive report is announced only if a data record came. A header followed
            // straight by the trailer takes the no-records branch instead.
            if (m_Received[report]) {
                PostReportDone(kReportTypes[type].dialogNumber, 0);
                m_Finished[report] = 1;
            }
        }
        switch (code) {
        case TC_REPORT_OPEN_ORDERS:
        case TC_REPORT_TRADES_TODAY:
        case TC_REPORT_SPREAD_TRADES_TODAY: WriteGrandTotals(record); break;
        case TC_BHAV_SECURITY:
            if (cmCopy) break;
            // Still pending means the second section had no rows. Its page is opened with market
            // type 1 so the zero total is not printed on the first section's last page.
            if (m_SectionPagePending) StartSectionPage(record, 1);
            ShortPageCheck(0);
            WriteMarketTotals(record, 0, s.marketQty, s.marketValue);
            s.marketQty = s.marketValue = 0;
            ShortPageCheck(0);
            WriteMarketTotals(record, 1, s.msGrandQty, s.msGrandValue);
            m_ReportPrintMode = 0;
            WriteStatisticsNotes();
            break;
        case TC_BHAV_INDEX: WriteIndexTree(record); break;
        case TC_BHAV_SPREAD:
            ShortPageCheck(0);
            WriteSpreadMarketTotal(record, 0, s.marketQty);
            s.marketQty = s.marketValue = 0;
            ShortPageCheck(0);
            WriteSpreadMarketTotal(record, 1, s.msGrandQty);
            s.msGrandQty = s.msGrandValue = 0;
            m_ReportPrintMode = 0;
            WriteStatisticsNotes();
            break;
        default: break;
        }
        if (!forwarded) WriteEndOfReport(record);
    } else {
        if (!forwarded) {
            StartReportPage(record);
            WriteNoRecordsLine(record);
        }
        PostReportDone(1, 1);
    }
    // The interactive reports are printed at the end of their download.
    if (IsInteractiveCode(code)) m_ReportPrintMode = 1;
    // Remaining text has to go out before the handles are reset.
    FlushText();
    // A forwarded trailer has market 0 and must not close the text file of the report in progress.
    if (m_ReportFile && market == 1) m_ReportFile.reset();
    // The indices report opened no data file, so one that is open here would not be its own.
    if (code != TC_BHAV_INDEX && m_DataFile) m_DataFile.reset();
    if (forwarded) std::swap(m_DataFile, m_CMBhavFile);
    AskPrintReports(m_ReportPrintMode);

    const std::string folder = GetReportFolder(m_Market);
    struct FinalPrint {
        int16_t code;
        BroadcastPath path;
        int type;
        const char* copyName;
    };
    // Each row ties a statistics code to its data for the final print and to the fixed name its
    // copy is kept under. A code not listed is copied under its own report name further down.
    const FinalPrint prints[] = {{TC_BHAV_SECURITY, kBroadcastStatistics, kTypeMarketStatistics, "TRPT0000.A04"},
                                 {TC_BHAV_SPREAD, kBroadcastSpreadStatistics, kTypeSpreadMarketStatistics,
                                  "TRPT0000.A08"}};
    const FinalPrint* print = nullptr;
    for (const FinalPrint& p : prints)
        if (p.code == code && final && !cmCopy && !forwarded) print = &p;
    if (print) {
        m_ReportPrintMode = 0;
        if (m_PrintNow) {
            const int printed = code == TC_BHAV_SECURITY
                                    ? PrintMarketStatistics(record, s.dataPath, m_BroadcastPaths[print->path])
                                    : PrintSpreadMarketStatistics(record, s.dataPath, m_BroadcastPaths[print->path]);
            if (printed) {
                // Printed from its data file: the text file is not printed again.
                m_ReportPaths[print->type].clear();
                PrintDownloadedReports(m_ReportPrintMode);
            } else {
                ShowBox(kStatisticsNotPrinted, kPrintingError, MB_OK | MB_ICONERROR);
            }
        }
        // A report cut short by a failed write keeps the last whole copy for reprinting.
        if (!WriteFailed()) CopyReportFile(folder + print->copyName, m_BroadcastPaths[print->path]);
        // Cleared after the printing and the copy, which both still need the path.
        m_BroadcastPaths[print->path].clear();
        // The broadcast's question is answered for this broadcast only.
        m_ChoiceSettled[0] = 0;
    } else if (!forwarded && m_ReportFileName[0] != '\0' && !WriteFailed()) {
        CopyReportFile(folder + m_ReportFileName, s.reportPath);
    }
    // Ends the report: with no output, TakesRecords turns down further records until the next
    // header.
    s.currentOutput = nullptr;
    s.status = 0;
    s.font.DeleteObject();
    // A report that could not be written whole is not stamped as generated.
    if (!forwarded && !WriteFailed()) UpdateRequestFile();
}

// For each row it goes from the symbol and series to the contract token, from the token to the
// stock-option portfolio, and then updates or adds the price record. A row that fails a lookup is
// skipped and the rest continue, so the result is always 1.
int CFOReport::StoreUnderlyingClosePrices(const HostMessage& record) {
    CReportDb* db = GetReportDb();
    if (db == nullptr || !record.Has(fo_record::kRowCountAt, 2)) return 1;
    int16_t count = 0;
    std::memcpy(&count, record.data + fo_record::kRowCountAt, 2);
    for (int i = 0; i < count; ++i) {
        const size_t at = fo_record::kFirstRowAt + static_cast<size_t>(i) * sizeof(CM_BHAV_ROW);
        if (!record.Has(at, sizeof(CM_BHAV_ROW))) break;
        CM_BHAV_ROW row;
        std::memcpy(&row, record.data + at, sizeof row);
        char symbol[11] = {};
        std::memcpy(symbol, row.symbol, sizeof row.symbol);
        CUtility::TrimRight(symbol);
        CONTRACT_DESC key{};
        std::strcpy(key.instrument_name, "EQUITY");
        std::memcpy(key.symbol, symbol, sizeof key.symbol - 1);
        std::memcpy(key.series, row.series, sizeof row.series);
        // An equity has no expiry, strike or option type, so -1 and XX fill those parts of the
        // lookup key.
        key.expiry_date = -1;
        key.strike_price = -1;
        std::strcpy(key.option_type, "XX");
        ldb_security_info contract{};
        int rc = db->ReadSecurityInfoByInstru(key, &contract);
        if (rc != 0) {
            LogRefused("the contract of an underlying", rc);
            continue;
        }
        const int32_t token = contract.token;
        ldb_portf_info portfolio{};
        // Doubles as a filter: a share without an OPTSTK portfolio is skipped, so its price is not
        // stored.
        rc = db->ReadPortFolioRecord("OPTSTK", token, &portfolio, m_Market);
        if (rc != 0) {
            LogRefused("the portfolio of an underlying", rc);
            continue;
        }
        int32_t portfolioValue = 0;
        std::memcpy(&portfolioValue, reinterpret_cast<const uint8_t*>(&portfolio) + 20, 4);
        ldb_cm_mkt_info price{};
        rc = db->ReadCMMktInfoByToken(token, &price, m_Market);
        // An existing record is changed in two fields and written back, which keeps what else was
        // read from it.
        if (rc == 0) {
            price.value_40 = row.close;
            price.value_32 = portfolioValue;
            LogRefused("a closing price", db->UpdateCMMktInfo(price, m_Market));
            continue;
        }
        // A refused lock does not tell whether the record exists, so nothing is added. Any other
        // failure is taken as absent and leads to the add below.
        if (rc == -3) {
            LogRefused("a closing price", rc);
            continue;
        }
        price = ldb_cm_mkt_info{};
        std::strcpy(price.text_0, "EQUITY");
        std::memcpy(price.text_7, symbol, sizeof price.text_7 - 1);
        price.value_20 = -1;
        price.value_24 = -1;
        price.token = token;
        price.value_32 = portfolioValue;
        std::memcpy(price.text_36, row.series, sizeof row.series);
        price.value_40 = row.close;
        rc = db->AddCMMktInfoRecord(price, m_Market);
        LogRefused("a closing price", rc);
        // The message is posted for a newly added record, not an updated one, and the flag keeps
        // later rows from repeating it.
        if (rc == 0 && !m_ClosingPricesStored) {
            char text[kMessageAreaText] = {};
            // The length is one less than the zero-filled buffer, 129 of 130, which leaves room
            // for the terminator.
            LoadText(kTextClosePricesStored, text, static_cast<int>(kMessageAreaText - 1));
            CReportHost& host = GetReportHost();
            if (const HWND server = host.GetMessageServer())
                host.PostPooled(server, WM_MSG_AREA_TEXT, kMessageAreaArgument, text, sizeof text);
            m_ClosingPricesStored = 1;
        }
    }
    return 1;
}

// Prints industries, their sectors and their sub-sectors as three nested walks in key order. A
// walk ends when a read returns non-zero or, on the inner levels, when the parent's name changes.
void CFOReport::WriteIndexTree(const HostMessage& record) {
    CReportDb* db = GetReportDb();
    if (db == nullptr) return;
    // Values are kept in hundredths: 123456 becomes 1234.56, padded on the left to ten characters
    // so the decimal points line up.
    auto valueText = [](int32_t hundredths) {
        char text[48];
        std::snprintf(text, sizeof text, "%10.2f", hundredths / 100.0);
        return std::string(text);
    };
    auto writeChecked = [&] {
        WriteLine();
        PageCheck(record, 0);
    };
    ldb_industry_info industry{};
    int rc = db->ReadIndustryIndexFirstRecord(&industry);
    LogRefused("the first industry", rc);
    while (rc == 0) {
        // One byte longer than the field, because a name that fills the field carries no
        // terminator.
        char industryName[sizeof industry.industry_name + 1] = {};
        std::memcpy(industryName, industry.industry_name, sizeof industry.industry_name);
        int32_t values[4];
        std::memcpy(values, reinterpret_cast<const uint8_t*>(&industry) + kIndustryValuesAt, sizeof values);
        Blank();
        Put(8, industryName);
        // The columns are 40, 50, 60 and 70. Sector and sub-sector values also go to column 70,
        // under the fourth industry value.
        for (int i = 0; i < 4; ++i) Put(40 + 10 * i, valueText(values[i]));
        writeChecked();

        ldb_sector_info sectorKey{};
        std::memcpy(sectorKey.industry_name, industry.industry_name, sizeof sectorKey.industry_name);
        ldb_sector_info sector{};
        // The key holds just the industry name with the rest zero, so the greater-or-equal read
        // lands on that industry's first sector, or on a later industry if it has none. The loop
        // condition catches the second case.
        int src = db->ReadSectorRecordGE(&sectorKey, &sector);
        while (src == 0 && std::strncmp(sector.industry_name, industryName, sizeof sector.industry_name) == 0) {
            Blank();
            Put(15, std::string(sector.sector_name, strnlen(sector.sector_name, sizeof sector.sector_name)));
            Put(70, valueText(sector.figures[0]));
            writeChecked();

            ldb_subsector_info subKey{};
            std::memcpy(subKey.industry_name, sector.industry_name, sizeof subKey.industry_name);
            std::memcpy(subKey.sector_name, sector.sector_name, sizeof subKey.sector_name);
            ldb_subsector_info sub{};
            int ssrc = db->ReadSubSectorRecordGE(&subKey, &sub);
            while (ssrc == 0 &&
                   std::strncmp(sub.industry_name, sector.industry_name, sizeof sub.industry_name) == 0 &&
                   std::strncmp(sub.sector_name, sector.sector_name, sizeof sub.sector_name) == 0) {
                Blank();
                Put(20, std::string(sub.subsector_name, strnlen(sub.subsector_name, sizeof sub.subsector_name)));
                Put(70, valueText(sub.value));
                writeChecked();
                // The whole record is the key: the next sub-sector after this one.
                subKey = sub;
                sub = ldb_subsector_info{};
                ssrc = db->ReadSubSectorRecordGT(&subKey, &sub);
            }
            LogRefused("a sub-sector", ssrc);
            // The sector just printed becomes the key before its buffer is cleared, so the
            // greater-than read moves past it.
            sectorKey = sector;
            sector = ldb_sector_info{};
            src = db->ReadSectorRecordGT(&sectorKey, &sector);
        }
        LogRefused("a sector", src);
        // The name is copied first because industry is zeroed and then filled as the output of the
        // same read that takes the name as its key.
        const ldb_industry_info done = industry;
        industry = ldb_industry_info{};
        rc = db->ReadIndustryRecordGT(done.industry_name, &industry);
        LogRefused("an industry", rc);
    }
}

int CFOReport::UpdateRequestFile() {
    const char digit = State().reportDigit[0];
    // Report digits 1 to 8 are accepted, so '3' is passed on as 3. Anything else, an empty digit
    // included, returns 0 without calling the stamping function.
    if (digit < '1' || digit > '8') return 0;
    // The leading :: is needed, since inside the class the plain name finds this member, which
    // takes no arguments.
    return ::UpdateRequestFile(m_Market, m_UserId, digit - '0', State().reportDate);
}
