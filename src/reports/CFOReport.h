// The report object of the currency derivatives market (market 1): it takes
// every report record of the market (the interactive reports and the bhav
// copies) and the forwarded capital-market security bhav copy, writes the
// fixed-width report files and their comma-separated data files, keeps the
// request file and settles and starts the printing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/HostMessage.h"
#include "platform/gfx/GdiObjects.h"
#include "reports/FOReportRecords.h"
#include "reports/OrderReportRecords.h"
#include "reports/CReport.h"


// Room of the working line: 155 columns, the line ends and form feed a
// closing line takes, and the terminating zero.
constexpr int kReportColumns = 155;
constexpr size_t kWorkingLineRoom = kReportColumns + 5;

// The last contract a layout wrote.
struct FO_CONTRACT_KEY {
    char symbol[11];
    char instrument[7];
    char expiry[12];
    char strike[12];
    char optionType[3];
};

// The working state of one report in progress: the report font, the
// page, the totals and the texts every layout works on.
struct FO_REPORT_STATE {
    CFont font;
    platform::CrtFilePtr* currentOutput = nullptr;  // the file being written; null none
    int32_t status = 0;                              // records are taken while not negative
    int16_t pageNumber = 0;
    int16_t lineNumber = 0;
    int32_t recordsReceived[2] = {};                 // [1] set after each data record
    // The order and trade totals of five groups, each bought and sold.
    double contractBuyQty = 0, contractBuyValue = 0, contractSellQty = 0, contractSellValue = 0;
    double accountBuyQty = 0, accountBuyValue = 0, accountSellQty = 0, accountSellValue = 0;
    double dealerBuyQty = 0, dealerBuyValue = 0, dealerSellQty = 0, dealerSellValue = 0;
    double branchBuyQty = 0, branchBuyValue = 0, branchSellQty = 0, branchSellValue = 0;
    double grandBoughtQty = 0, grandBoughtValue = 0, grandSoldQty = 0, grandSoldValue = 0;
    // The market statistics' grand traded quantity and value (units of 10^5).
    double msGrandQty = 0, msGrandValue = 0;
    int32_t reportDate = 0;
    char memberId[6] = {};
    char memberName[26] = {};
    int16_t branchId = 0;
    char branchName[26] = {};
    int32_t dealerId = 0;                            // the header's user id, then the first entry's dealer
    char dealerName[27] = {};
    char lastAccount[11] = {};
    int16_t userType = 0;                            // 0 dealer, 4 corporate manager, 5 branch manager
    FO_CONTRACT_KEY contract1{};
    char corporateAction[3] = {};
    FO_CONTRACT_KEY contract2{};
    int16_t orderMarketType = 0;
    // The order and trade layouts' marks: the contract blocks were written for
    // the entry in hand; a contract change waits for its market-type line.
    int32_t contractBlocksWritten = 0;
    int32_t contractChanged = 0;
    int16_t currentMarketType = 0;                   // 0 none yet
    double marketValue = 0;                          // of the current market type, units of 10^5
    double marketQty = 0;
    int32_t takeDealerFromEntry = 0;
    char line[kWorkingLineRoom] = {};
    char reportPath[65] = {};
    char dataPath[65] = {};
    char reportDigit[2] = {};                        // "1" to "8": the request file's entry
};

// The printed total lines of the market statistics: records 0-4 the first
// section by market type, 5-9 the second (5 + type); the grand totals in 5.
struct MARKET_TOTAL_LINES {
    int32_t marketType = 0;                          // 5 for the grand totals
    char quantityLine[kReportColumns + 1] = {};
    char valueLine[kReportColumns + 1] = {};
};
constexpr int kMarketTotalRecords = 10;
constexpr int kGrandTotalRecord = 5;

class CFOReport : public CReport {
public:
    CFOReport();
    ~CFOReport() override;

    // ---- Overrides -------------------------------------------------------
    void BeginReport(const uint8_t* header, size_t length) override;
    void CreateReportFont(LOGFONT* font, int height, const char* face) override;
    void InitLogFont(LOGFONT* font) override;
    int ProcessRecord(uint8_t* record, size_t length, int market) override;
    void PrintDownloadedReports(int mode) override;
    void PrintFootnote() override;
    void WritePageHeader() override;
    void FormatReportTitle(char* dst, int16_t code) override;

    // ---- The start of a report ------------------------------------------
    void BeginCMBhavCopy(const uint8_t* header, size_t length, int market, int reverse);
    // Opens the printer and takes its metrics; the report text file gets its
    // lines per page plus the offset. 0 when there is no printer.
    int SetupReportPrinter(int lineOffset, const char* port);

    // ---- The page frame ----------------------------------------------------
    void StartReportPage(const HostMessage& record);
    void StartOrderRecord(HostMessage& record);
    void StartSpreadOrderRecord(HostMessage& record);
    void WriteBranchDealerLines();
    void WriteBlankLine();
    void WriteNoRecordsLine(const HostMessage& record);
    void WriteGrossTotal(double bought, double sold);
    void WriteEndOfReport(const HostMessage& record);

    // ---- Market statistics, indices and the bhav copies ------------------
    void WriteMarketStatisticsRows(HostMessage& record);
    void WriteMarketTotals(const HostMessage& record, int mode, double quantity, double value);
    static double ScaleAndRound(double value, int flag);
    void WriteCMBhavCopyRows(HostMessage& record);  // the record in machine order
    void FormatIndexSummaryLine(HostMessage& record);
    int StoreSubSectorIndex(int row, HostMessage& record, SUBSECTOR_INDEX_REC& destination);
    void WriteSpreadMarketStatisticsRows(HostMessage& record);
    void WriteSpreadMarketTotal(const HostMessage& record, int mode, double quantity);

    // ---- Record processing -----------------------------------------------
    int StoreUnderlyingClosePrices(const HostMessage& record);
    void WriteIndexTree(const HostMessage& record);
    void AskPrintReports(int mode);
    int UpdateRequestFile();

    // ---- Layouts of the order and trade reports and the printing of the
    // statistics, filled in by their own units -----------------------------
    virtual void WriteOpenOrderRows(HostMessage& record);
    virtual void WriteOrderLogRows(HostMessage& record);
    virtual void WriteTradeRows(HostMessage& record);
    virtual void WriteSpreadOrderLogRows(HostMessage& record);
    virtual void WriteTotalsLine(int blockKind, const HostMessage& record, double quantity, double value);
    // The terms of an order ("AON", "SL" or "MT", "MF", joined by commas).
    std::string GetOrderTermsText(const uint8_t orderFlags[2]);
    // The contract line of an order or trade entry; another code writes a blank line.
    void WriteOrderContractLine(const HostMessage& record, const FO_CONTRACT_KEY& contract);
    void WriteTradeContractLine(const HostMessage& record, const FO_CONTRACT_KEY& contract);
    // The two legs' contract lines of a spread order (1992 only).
    void WriteSpreadContractLines(const HostMessage& record, const FO_CONTRACT_KEY& first,
                                  const FO_CONTRACT_KEY& second);
    // 1 when printed.
    virtual int PrintMarketStatistics(const HostMessage& record, const std::string& dataPath,
                                      const std::string& reportPath);
    virtual int PrintSpreadMarketStatistics(const HostMessage& record, const std::string& dataPath,
                                            const std::string& reportPath);

    // ---- The print-outs of the market statistics, drawn page by page from
    // their data files -----------------------------------------------------
    void PrintMSPageHeader(const HostMessage& record);
    void PrintSpreadMSPageHeader(const HostMessage& record);
    // One data-file line (without its line end) as two printed lines.
    void PrintMSDataLine(const std::string& line, const HostMessage& record);
    void PrintSpreadMSDataLine(const std::string& line, const HostMessage& record);
    void PrintExchangeNameLine();
    void PrintFootnote(const HostMessage& record);
    void PrintSpreadFootnote(const HostMessage& record);
    void PrintMSEndLine();
    void PrintSpreadMSEndLine();
    // The kept total lines of a market word's section: quantity and value,
    // or the quantity only.
    void PrintMarketTotalLines(const std::string& word);
    void PrintMarketTotalLine(const std::string& word);

    // The report-done message to the download status dialog.
    virtual void PostReportDone(WPARAM report, LPARAM empty);

    FO_REPORT_STATE& State() { return *m_pState; }

    // ---- Members that the base's general fields hold here ----------------
    int m_NotTradedMarkWritten = 0;
    int m_SectionComplete = 0;
    int m_RowsPrintedInSection = 0;
    int m_SectionStart = 0;
    int m_SecondSection = 0;
    int16_t m_FirstSectionRows = 0;
    char m_CurrentMarketText[10] = {};

    // ---- Members in order -------------------------------------------------
    FO_REPORT_STATE* m_pState = nullptr;
    FO_REPORT_STATE* m_pBhavState = nullptr;
    std::unique_ptr<uint8_t[]> m_pRequestBlock;
    MARKET_TOTAL_LINES m_MarketTotals[kMarketTotalRecords];
    int32_t m_PrintCharsPerLine = 0;
    int32_t m_PrintLinesPerPage = 0;
    int32_t m_LeftMargin = 0;
    int32_t m_LineHeight = 0;
    int32_t m_PrintLine = 0;
    int32_t m_PrintPage = 0;
    char m_PrinterLine[kReportColumns + 1] = {};
    int m_ClosingPricesStored = 0;
    platform::CrtFilePtr m_CMBhavFile;
    // 0 broadcast, 1 interactive: the mode the end of a report settles and prints in.
    int m_ReportPrintMode = 0;

private:
    // The paths, names and digits of a report's start, shared by both starts.
    void NamePaths(const HostMessage& header, int16_t code, int userDigits, bool cmBhav, bool spreadCase);
    void ResetState(FO_REPORT_STATE& s);
    // Line composition on the working line.
    void Blank();
    void Put(int column, const std::string& text);
    void WriteLine();
    void WriteRaw(const char* text);
    // The text file's lines of one record are written together: one write
    // (and flush) a record rather than one a line.
    void EmitText(const char* text, size_t length);
    void FlushText();
    void PageCheck(const HostMessage& record, int reserve);
    void ShortPageCheck(int reserve);
    void WriteTextLine(int id);
    void WriteGrandTotals(const HostMessage& record);
    void WriteTrailer(HostMessage& record, int market);
    int OnHeader(HostMessage& record, int market, int16_t code);
    void OnData(HostMessage& record, int market, int16_t code);
    void OnStatisticsRecord(HostMessage& record, int market);
    void OnSecondSection(HostMessage& record);
    void StartTradeRecord(HostMessage& record);
    // Turns the row count and the rows of a capital-market copy to machine order in place.
    void TurnCMBhavRecord(HostMessage& record);
    void WriteStatisticsNotes();
    // The page of the second section, under the market type of its first row.
    void StartSectionPage(const HostMessage& record, int16_t marketType);
    // Whether the state takes a data record or trailer: a report begun and
    // not ended, its text file open (or the forwarded copy's data file).
    bool TakesRecords(int market, int16_t code);
    // Whether a record holds the rows it names; when it does not, the drop is
    // logged and the report is marked incomplete.
    bool RowsArrived(const HostMessage& record, size_t countAt, size_t firstRowAt, size_t rowSize, int16_t count);
    // The rows of a record to read: those it names, or those that arrived.
    int RowsToRead(const HostMessage& record, size_t countAt, size_t firstRowAt, size_t rowSize);
    void MarkReportIncomplete();
    // The order and trade layouts' shared steps.
    void WriteBlocks(const HostMessage& record, int level);
    bool LevelHasQuantity(int level) const;
    void AddToTotals(int16_t buySell, double quantity, double value);
    void WriteMarketTypeStep(const HostMessage& record, int16_t marketType, bool blankAfterChange, bool* wroteLine);
    void PutContract(const FO_CONTRACT_KEY& contract);
    // The entries of a data record that arrived, its count checked against its length.
    int EntriesToRead(const HostMessage& record, size_t entrySize);
    std::string StrikeText(int32_t strike);
    std::string PriceText(int32_t price);
    void PutRight(int start, int width, const std::string& text);
    void StoreTotalLine(int index, int marketType, bool quantityLine);
    std::string DateText(int32_t t) const;
    // The market-type text cut to 7 columns; the spot market's is "SPOT   ".
    std::string MarketWord(int marketType);

    // The print-outs share one page loop over the data file.
    struct StatisticsPrint;
    int PrintStatisticsReport(const StatisticsPrint& how, const HostMessage& record, const std::string& dataPath,
                              const std::string& documentText);
    // The printer line: composed over 155 blanks, drawn at the current
    // printed line, which then moves on.
    void PrinterBlank();
    void PrinterPut(int column, const std::string& text);
    void PrinterPutRight(int start, int width, const std::string& text);
    void PrintPrinterLine();
    void PrintBlankPrinterLine();
    // A closing line (totals, footnote, end line): one that would fall below
    // the page's last printed line starts a new page with its header first.
    void PrintClosingLine();
    void PrintPageHeaderWith(const HostMessage& record, const int (&headings)[4]);
    const MARKET_TOTAL_LINES& MarketTotalRecord(const std::string& word) const;
    // The record and page header of the print-out in progress.
    const HostMessage* m_pPrintRecord = nullptr;
    void (CFOReport::*m_PrintPageHeader)(const HostMessage&) = nullptr;

    // The choice settled by the last question, per mode, until the print
    // that follows takes it.
    int m_ChoiceSettled[2] = {};
    // The market index summary of the first 1836 record is written once.
    int m_IndexSummaryWritten = 0;
    // Set by the second-section mark: its page waits for the section's first row.
    int m_SectionPagePending = 0;
    std::string m_PendingText;
    // The complete flag of the interactive report being written; -1 none.
    int m_CompleteFlag = -1;
};
