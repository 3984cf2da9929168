// The base of the two report objects (capital market and currency
// derivatives): the members they share, the virtual operations in their fixed
// order, the report folder of a market, the open modes and write helpers of
// report files, the code texts of every layout, the purge of old report
// files, and the printing of finished reports after a download or a bhav copy.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/GdiDefs.h"
#include "platform/sys/File.h"
#include "reports/ReportRecords.h"

class CFont;
class COTPrintHelper;
class CPrintSelector;
class CReportStatDialog;
struct REPORT_LOGON_RECORD;

// The open modes of report files.
enum ReportOpenMode : int {
    kOpenCreateRead = 0,   // create (emptying) with read access
    kOpenRead = 1,
    kOpenWriteExisting = 2,
    kOpenCreateRead3 = 3,  // as 0
    kOpenCreateWrite = 4,  // create (emptying) for writing
};

// The flags of GetFlag and SetFlag.
enum ReportFlag : int {
    kFlagUnused = 0,
    kFlagBuffer = 1,      // the window buffers replay records in memory
    kFlagDownloading = 2, // an interactive download is in progress
};

// What ProcessRecord answers when it could not take the record.
constexpr int kProcessFailed = -1;

class CReport {
public:
    CReport();
    virtual ~CReport();
    CReport(const CReport&) = delete;
    CReport& operator=(const CReport&) = delete;

    // ---- The virtual operations, in slot order --------------------------
    // Builds the report request 1900 from the logon record and posts it to
    // the report connection of the record's market; the caller keeps the record.
    virtual void SendReportRequest(const REPORT_LOGON_RECORD& record);
    virtual int GetFlag(int which);
    virtual void SetFlag(int which, int value);
    // Takes a report's header record: names and creates the report files.
    virtual void BeginReport(const uint8_t* header, size_t length) = 0;
    virtual int OpenPrinter(const char* port);
    virtual void CreateReportFont(LOGFONT* font, int height, const char* face);
    virtual void InitLogFont(LOGFONT* font);
    virtual void GetMarketTypeText(char* dst, int marketType);
    virtual void GetBuySellText(char* dst, int length, int side);
    virtual int AlignRight(int start, int width, int length);
    virtual void FormatPrice64(int64_t value, char* dst);
    virtual void FormatPrice(int32_t value, char* dst);
    virtual void GetProCliText(char* dst, int code);
    virtual void GetOrderActivityText(char* dst, int code);
    virtual void GetTradeActivityText(char* dst, int code);
    virtual void GetBookTypeName(char* dst, int bookType, int market);
    virtual void GetBookTypeCode(char* dst, int bookType);
    virtual void TrimTrailingBlanks(int length, char* text);
    // One report record (its header in machine order); kProcessFailed when
    // it could not be taken.
    virtual int ProcessRecord(uint8_t* record, size_t length, int market) = 0;
    virtual void LoadText(int id, char* dst, int length);
    virtual void LoadTextInto(int id, std::string& text, char* dst, int length);
    virtual int OpenTextFile(platform::CrtFilePtr& file, const std::string& path, int mode);
    virtual int OpenBinaryFile(platform::CrtFilePtr& file, const std::string& path, int mode);
    virtual int WriteText(platform::CrtFilePtr& file, const char* text, size_t length);
    virtual int WriteBytes(platform::CrtFilePtr& file, const void* bytes, size_t count);
    virtual void PrintReportFile(const std::string& path, int type);
    // Mode 0 after a bhav copy, 1 at the end of an interactive download.
    virtual void PrintDownloadedReports(int mode);
    virtual void PrintTextAt(int x, int y, const std::string& text, CFont* font);
    virtual void PrintFootnote() = 0;
    virtual void SetCompanionExtension(std::string& path, int16_t code);
    virtual void CopyReportFile(const std::string& destination, const std::string& source);
    virtual void WritePageHeader();
    virtual void FormatReportTitle(char* dst, int16_t code);
    virtual void PurgeOldReports(int16_t code, int userType);
    virtual int PurgeOldFiles(const std::string& extension);
    // The market's report folder, ending in '\'; "" for another market.
    virtual std::string GetReportFolder(int market);

    // "%0<n>d": the zero-padded decimal of width n.
    static std::string MakeZeroPadFormat(int n);

    // ---- Shared with the window and the derived classes ------------------
    int GetMarket() const { return m_Market; }
    int& Complete(CompleteFlag flag) { return m_Complete[flag]; }
    // Every complete flag of the market's reports set to 1 (download start and end).
    void SetAllComplete();
    void SetStatusDialog(CReportStatDialog* dialog) { m_pStatusDialog = dialog; }
    CReportStatDialog* GetStatusDialog() const { return m_pStatusDialog; }
    // The path of the finished report of a type; "" = nothing to print.
    std::string& ReportPath(int type) { return m_ReportPaths[type]; }
    int& Received(InteractiveReport r) { return m_Received[r]; }
    int& Finished(InteractiveReport r) { return m_Finished[r]; }

    // The report whose files are being written: its printed title and its
    // complete flag (or -1). A failed write of that report is said once.
    void BeginWriting(const std::string& title, int complete);
    bool WriteFailed() const { return m_WriteFailed; }

    // The font of a report drawn on printer pages: "Courier New" an eighth of
    // an inch high, its width set so `columns` columns after the left margin
    // fill the printable width, and the characters per line at that width.
    // False without a printer.
    bool FitPrintFont(int columns, int leftMargin, LOGFONT& font, int32_t& charsPerLine);

protected:
    // The message box of the report code (owner the main frame).
    static int ShowBox(const std::string& text, const char* caption, UINT type);
    // The file-error box of a failed open.
    int FailOpen(const std::string& text);
    int OpenFile(platform::CrtFilePtr& file, const std::string& path, int mode, bool text);
    // As OpenFile, for a caller that says its own failure text: no box.
    int OpenFileQuietly(platform::CrtFilePtr& file, const std::string& path, int mode, bool text);
    void OnWriteFailed(platform::CrtFile* file, int error);

    // ---- Members in order ------------------------------------------------
public:
    char m_ReportFileName[14] = {};
    int16_t m_Market = 0;
    int32_t m_UserId = 0;
    int m_Flag1 = 0;
    int m_Flag2 = 0;
    int m_Flag0 = 0;
    int m_Received[kInteractiveReportCount] = {};
    int m_Finished[kInteractiveReportCount] = {};
    // Market statistics, market index, spread market statistics of the last broadcast.
    std::string m_BroadcastPaths[3];
    platform::CrtFilePtr m_ReportFile;
    platform::CrtFilePtr m_DataFile;
    platform::CrtFilePtr m_CompanionFile;
    int16_t m_LinesPerPage = 0;
    std::unique_ptr<COTPrintHelper> m_pPrinter;
    std::string m_ReportPaths[kReportTypeCount];
    int m_PrintNow = 1;
    int m_SaveChoice = 0;
    std::unique_ptr<CPrintSelector> m_pPrintSelector;
    CReportStatDialog* m_pStatusDialog = nullptr;
    int m_Complete[kCompleteFlagCount] = {1, 1, 1, 1, 1};

private:
    std::map<const platform::CrtFile*, std::string> m_OpenPaths;  // for the write-failure text
    std::string m_WritingTitle;
    int m_WritingComplete = -1;
    bool m_WriteFailed = false;
};

// The index of a broadcast report path (statistics, index, spread statistics).
enum BroadcastPath : int { kBroadcastStatistics = 0, kBroadcastIndex = 1, kBroadcastSpreadStatistics = 2 };

// A report file's text as the printer is given it: in market 0 the line ends
// of the interactive reports made CR LF and the end line's tail past 45
// places after its first '*' blanked; in market 1 what follows a CR made LF.
std::string PrepareReportText(std::string text, int market, int type);
