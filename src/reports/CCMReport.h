// The report object of the capital market (market 0): it takes the market's
// report records (the interactive open orders, order log and trades done
// today, and the market statistics and indices bhav copies), writes the
// fixed-width report files with their comma-separated data files and
// N-files, keeps the TRPT copies, stamps the request file and settles and
// starts the printing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/GdiObjects.h"
#include "reports/CMReportRecords.h"
#include "reports/CReport.h"

// The totals of one group of the order and trade reports.
struct CM_TOTALS {
    double buyQty = 0, buyValue = 0, sellQty = 0, sellValue = 0;
    bool HasQuantity() const { return buyQty != 0 || sellQty != 0; }
};

// A kept total line pair of the market statistics summary.
struct CM_SUMMARY_ENTRY {
    int16_t marketType = 0;
    std::string quantityLine;
    std::string valueLine;
};
constexpr int kSummarySections = 3;
constexpr int kSummaryEntries = 5;
constexpr int kGrandTotalMarketType = 5;

// The kinds of broadcast print-out.
enum BroadcastPrintKind : int { kPrintMarketStatistics = 0, kPrintMarketIndices = 1 };

// The work area of the report in progress, reset by every header.
struct CM_REPORT_STATE {
    int16_t pageNumber = 0;
    int16_t lineNumber = 0;
    int32_t reportDate = 0;
    char memberId[6] = {};
    char memberName[26] = {};
    uint16_t userId = 0;
    int16_t userType = 0;
    int16_t code = 0;
    char kindDigit = 0;
    std::string reportPath, dataPath;
    // The group keys.
    int16_t branchId = 0;
    int16_t dealerId = 0;
    std::string symbol, series, account, branchName;
    int16_t marketType = 0;
    // The flags.
    bool firstData = true, dataSeen = false, open = false, error = false;
    CM_TOTALS symbolTotals, accountTotals, dealerTotals, branchTotals, total;
    // The market statistics.
    int16_t statMarketType = 0;
    double typeQty = 0, typeValue = 0, grandQty = 0, grandValue = 0;
    bool secondSection = false, thirdSection = false, newSection = false;
    // Set by the 'D' and 'Q' markers: the next security starts a new summary and page.
    bool secondStart = false, thirdStart = false;
    int sectionLines[kSummarySections] = {};
    bool blankBeforeSecurities = false;
    bool footnote = false;
    bool inTrailer = false;
};

class CCMReport : public CReport {
public:
    CCMReport();
    ~CCMReport() override;

    // ---- Overrides, in slot order ----------------------------------------
    void BeginReport(const uint8_t* header, size_t length) override;
    void CreateReportFont(LOGFONT* font, int height, const char* face) override;
    void InitLogFont(LOGFONT* font) override;
    int ProcessRecord(uint8_t* record, size_t length, int market) override;
    void PrintDownloadedReports(int mode) override;
    void PrintFootnote() override;
    void WritePageHeader() override;
    void FormatReportTitle(char* dst, int16_t code) override;

    // ---- The printing ------------------------------------------------------
    // Settles whether to print the reports of a mode (0 broadcast, 1 interactive).
    void DecidePrinting(int mode);
    // The printer's geometry (margin, pitch, characters per line, the text
    // file's page length and the printed lines per page); 0 when there is no
    // printer, and the last geometry stays.
    int SetupPrinterPage(const char* port = nullptr);
    // Draws a broadcast report of a kind on the printer from its data file;
    // 1 printed, 0 when it could not be (its box said why).
    virtual int PrintBroadcastReport(int16_t code, const std::string& dataPath, const std::string& printFile,
                                     int kind);
    void PrintStatisticsHeader();
    void PrintIndexHeader();
    // One data-file line (without its line end).
    void PrintStatisticsLine(const std::string& line);
    void PrintIndexLine(const std::string& line);
    void PrintMarketSummary(const std::string& word);
    // The report-done message to the download status dialog.
    virtual void PostReportDone(WPARAM report, LPARAM empty);

    const CM_REPORT_STATE& State() const { return m_State; }
    const CM_SUMMARY_ENTRY& Summary(int section, int entry) const { return m_Summary[section][entry]; }

    // The print state of the broadcast print-outs.
    int32_t m_LeftMargin = 0;
    int32_t m_LinePitch = 0;
    int32_t m_CharsPerLine = 0;
    int32_t m_PrintLinesPerPage = 0;
    int32_t m_PrintLine = 1;
    int32_t m_PrintPage = 0;
    std::string m_PrintText;                     // 115 columns
    std::string m_CurrentMarketWord = "NORMAL ";
    bool m_FirstLine = true;
    bool m_SectionEnd = false;
    bool m_BlankBeforeSecurities = false;
    int m_LinesPrinted = 0;

private:
    // The printer line: drawn at the printed line, which then moves on.
    void PrintPrintText();
    void PrintBlankLine();
    void PrintPageHeader();
    // The indices' page header is the statistics' without the section and market lines.
    void PrintBroadcastHeader(bool statistics);
    // A closing line: one that would fall below the page's last printed
    // line starts a new page with its header first.
    void PrintClosingText();
    void BreakPrintedPage();
    int16_t m_PrintCode = 0;
    int m_PrintKind = 0;

    int OnHeader(uint8_t* record, size_t length);
    int OnTrailer();
    void OnSection(char kind);
    void CloseFiles();
    void UpdateRequestFile();

    // ---- Text pages ------------------------------------------------------
    int Width() const;
    std::string Blank() const { return std::string(static_cast<size_t>(Width()), ' '); }
    static void Put(std::string& line, int column, const std::string& text);
    static void PutEnd(std::string& line, int lastColumn, const std::string& text);
    void Out(const std::string& line);
    void OutBlank();
    void Emit(const std::string& text);
    void EmitData(const std::string& line);
    void EmitCompanion(const std::string& line);
    bool Full(int margin) const { return m_LinesPerPage < m_State.lineNumber + margin; }
    void Break(int margin);
    void WriteExchangeNameLine();
    std::string PriceText(int32_t price);
    std::string MarketText(int marketType);
    std::string MarketWord(int marketType);
    std::string DateText(int32_t t) const;

    // ---- Order and trade reports ---------------------------------------
    void WriteInteractivePageHeader();
    void WriteBranchDealerLines();
    void WriteFirstPage(int16_t branch, int16_t firstDealer);
    void WriteSymbolLine();
    void WriteMarketLine(int16_t marketType, bool blankAfter);
    void WriteOpenOrders(const CM_ORDER_ENTRY& e, int16_t branch, const std::string& branchName);
    void WriteOrderLog(const CM_ORDER_ENTRY& e, int16_t branch, const std::string& branchName);
    void WriteTrades(const CM_TRADE_ENTRY& e, int16_t branch, const std::string& branchName);
    void WriteOrderDataLines(const CM_ORDER_ENTRY& e, const std::string& price, bool orderLog);
    void WriteSubtotal(const std::string& key, CM_TOTALS& totals, bool total);
    void SymbolSubtotals();
    void AccountSubtotals();
    void DealerSubtotals();
    void BranchSubtotals();
    void AddToTotals(int16_t buySell, double quantity, double value);
    void WriteOrderTradeClosing();
    void OnOrderRecord(uint8_t* record, size_t length);
    void OnTradeRecord(uint8_t* record, size_t length);

    // ---- Market statistics and indices -----------------------------------
    void WriteBroadcastPageHeader();
    void OnStatisticsRecord(uint8_t* record, size_t length);
    void WriteMarketStatistics(const CM_SECURITY_ENTRY& e);
    void WriteMarketSummary(int16_t marketType);
    void WriteGrandTotal();
    void WriteStatisticsClosing();
    void OnIndexRecord(uint8_t* record, size_t length);
    void WriteIndexEntry(const CM_INDEX_ENTRY& e);
    void WriteIndustryTree();

    // The entries of a data record to read: those it names, within the bytes
    // that arrived; a short record is logged and marks the report incomplete.
    int EntriesToRead(const uint8_t* record, size_t length, size_t countAt, size_t firstAt, size_t entrySize);

    CM_REPORT_STATE m_State;
    CM_SUMMARY_ENTRY m_Summary[kSummarySections][kSummaryEntries];
    CFont m_Font;
    std::unique_ptr<uint8_t[]> m_pRequestBlock;
    int m_ChoiceSettled[2] = {};
    int m_CompleteFlag = -1;
};
