// The print-outs of the derivatives market statistics and spread market
// statistics: drawn on the default printer page by page from the report's
// data file, each row as two printed lines under a page header of its own,
// closed by the kept total lines, the footnote and the end line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostWire.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "printing/COTPrintHelper.h"
#include "reports/CFOReport.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

namespace {

// Handed to SetupReportPrinter unchanged, for both print-outs.
constexpr int kPrinterLineOffset = -7;
constexpr size_t kEndLineRoom = 80;
// Gaps are made by raising m_PrintLine without drawing, since a line's height on the paper is
// computed from that number.
constexpr int kClosingGap = 3;
constexpr const char* kSetupFailed = "Error in Setting Printer Attributes";
constexpr const char* kSetupCaption = "Printing Error";
constexpr const char* kPrintCaption = "Report Printing Error";
// The widest line of each print-out (its last heading row or the right end
// of its rows): the font is made narrow enough for it to fit the paper.
constexpr int kStatisticsWidestLine = 110;
// These follow from the columns used by the rows: the statistics' last field starts at 99 and is
// 11 wide, ending at 110; the spread's starts at 101 and is 12 wide, ending at 113. Moving a field
// to the right means raising the number too, or the font may come out too wide.
constexpr int kSpreadWidestLine = 113;

// The pieces of a data-file line, split at its commas; a piece the line
// does not have reads empty.
class DataPieces {
public:
    // Empty pieces are kept so that the positions hold: "a,,b" gives "a", an empty piece and "b".
    // A line without a comma is a single piece.
    explicit DataPieces(const std::string& line) {
        size_t from = 0;
        for (;;) {
            const size_t comma = line.find(',', from);
            pieces_.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    const std::string& operator[](size_t i) const { return i < pieces_.size() ? pieces_[i] : empty_; }

private:
    std::vector<std::string> pieces_;
    // Gives operator[] something to refer to when the index is past the last piece. The references
    // it returns live no longer than the DataPieces object.
    std::string empty_;
};

// The statistics data line's pieces, in the order the report writes them.
enum StatisticsPiece : size_t {
    // The values are positions counted from 0, from the word at 0 to the open interest change at
    // 14, so a name may be added or moved only together with the data line's layout.
    kPieceWord, kPieceInstrument, kPieceSymbol, kPieceExpiry, kPieceStrike, kPieceOption, kPiecePrevious,
    kPieceOpen, kPieceHigh, kPieceLow, kPieceClose, kPieceQuantity, kPieceValue, kPieceOpenInterest,
    kPieceOpenInterestChange,
};
// The spread data line's: the word, five of each leg, then the differences.
constexpr size_t kSpreadLegPieces = 5;
// The first leg starts at 1 and the second at 6, which puts kSpreadOpen at 1 + 2 * 5 = 11 and the
// contracts at 15.
enum SpreadPiece : size_t {
    kSpreadWord, kSpreadFirstLeg, kSpreadOpen = kSpreadFirstLeg + 2 * kSpreadLegPieces, kSpreadHigh, kSpreadLow,
    kSpreadLast, kSpreadContracts,
};
// Used both as an offset within a leg's five pieces and as the index into that leg's row of print
// columns.
enum LegPiece : size_t { kLegInstrument, kLegSymbol, kLegExpiry, kLegStrike, kLegOption };

std::string WithoutTrailingBlanks(std::string text) {
    // For an empty or all-blank text the search returns npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The market word's total record: its number by whole-text equality.
int MarketNumber(const std::string& word) {
    // The words are padded to seven characters and the blanks count: "SPOT" without them matches
    // nothing and gives 0, while "SPOT   " gives 3.
    static const char* const kWords[] = {"NORMAL ", "ODDLOT ", "SPOT   ", "AUCTION"};
    for (int i = 0; i < 4; ++i)
        if (word == kWords[i]) return i + 1;
    return 0;
}

}  // namespace

// What differs between the two print-outs.
struct CFOReport::StatisticsPrint {
    const char* fileFailed;
    const char* documentFailed;
    int widestLine;
    int noRecordsText;  // 0: none
    // PrintStatisticsReport calls these through the report object. pageHeader is also kept in
    // m_PrintPageHeader during the print-out, so that PrintClosingLine can head a new page.
    void (CFOReport::*pageHeader)(const HostMessage&);
    void (CFOReport::*dataLine)(const std::string&, const HostMessage&);
    void (CFOReport::*totals)(const std::string&);
    bool grandValue;  // the second grand total line (the value)
    void (CFOReport::*footnote)(const HostMessage&);
    void (CFOReport::*endLine)();
};

// The description is constant and shared by all calls; what changes from one print-out to the next
// lives in the report's members.
int CFOReport::PrintMarketStatistics(const HostMessage& record, const std::string& dataPath,
                                     const std::string& reportPath) {
    static const StatisticsPrint how{"File for MS Report cannot be opened for Printing",
                                     "Problem in starting the doc for MS Report",
                                     kStatisticsWidestLine,
                                     kTextNoMarketStatistics,
                                     &CFOReport::PrintMSPageHeader,
                                     &CFOReport::PrintMSDataLine,
                                     &CFOReport::PrintMarketTotalLines,
                                     true,
                                     &CFOReport::PrintFootnote,
                                     &CFOReport::PrintMSEndLine};
    return PrintStatisticsReport(how, record, dataPath, reportPath);
}

// Differs from the market statistics in more than its texts: no line for an empty report, one
// total line per market instead of two, and no grand value line.
int CFOReport::PrintSpreadMarketStatistics(const HostMessage& record, const std::string& dataPath,
                                           const std::string& reportPath) {
    static const StatisticsPrint how{"File for Spread MS Report cannot be opened for Printing",
                                     "Problem in starting the doc for Spread MS Report",
                                     kSpreadWidestLine,
                                     0,
                                     &CFOReport::PrintSpreadMSPageHeader,
                                     &CFOReport::PrintSpreadMSDataLine,
                                     &CFOReport::PrintMarketTotalLine,
                                     false,
                                     &CFOReport::PrintSpreadFootnote,
                                     &CFOReport::PrintSpreadMSEndLine};
    return PrintStatisticsReport(how, record, dataPath, reportPath);
}

// Returns 1 once the document is finished and 0, after a message box, when the printer, the data
// file or the document cannot be set up. The total lines in m_MarketTotals must be filled
// beforehand; here they are merely printed.
int CFOReport::PrintStatisticsReport(const StatisticsPrint& how, const HostMessage& record,
                                     const std::string& dataPath, const std::string& documentText) {
    FO_REPORT_STATE& s = State();
    // This count decides when the first section ends and which set of totals applies, so it must
    // start at 0 for each print-out.
    m_RowsPrintedInSection = 0;
    PrinterBlank();
    TEXTMETRIC tm{};
    m_pPrinter->GetPrinterTextMetrics(&tm);
    LOGFONT font{};
    // Columns are made with blanks, so the face has to be one whose characters are all equally
    // wide.
    CreateReportFont(&font, tm.tmDigitizedAspectX / 8, "Courier New");
    if (!SetupReportPrinter(kPrinterLineOffset, documentText.c_str())) {
        ShowBox(kSetupFailed, kSetupCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    // The font keeps its height and takes the width that fits the widest line.
    if (FitPrintFont(how.widestLine, m_LeftMargin, font, m_PrintCharsPerLine)) {
        // The earlier font is released before the same member takes the narrower one.
        s.font.DeleteObject();
        s.font.CreateFontIndirect(&font);
    }
    m_PrintLine = 1;
    // The page header raises this before printing it, so the first page shows 1.
    m_PrintPage = 0;
    platform::CrtFilePtr data;
    // The file is opened before the document is started, so a missing file leaves no print job
    // begun.
    if (!OpenFileQuietly(data, dataPath, kOpenRead, true)) {
        ShowBox(how.fileFailed, kPrintCaption, MB_OK);
        return 0;
    }
    if (!m_pPrinter->StartDocument("")) {
        // The file is let go before the box waits for the user.
        data.reset();
        ShowBox(how.documentFailed, kPrintCaption, MB_OK);
        return 0;
    }
    // Points at the caller's record, not a copy. No return lies between here and the reset at the
    // end, so the pointer does not outlive the call.
    m_pPrintRecord = &record;
    m_PrintPageHeader = how.pageHeader;
    m_SectionStart = 0;
    m_SectionComplete = 0;
    // Every line is read whole, however long; a blank line (the one a last
    // line end leaves) is no row.
    std::string line;
    auto nextRow = [&] {
        // A line holding just its line end becomes empty below and is skipped, while a read that
        // gives no characters ends the rows.
        while (CUtility::ReadLine(data.get(), line) && !line.empty()) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (!line.empty()) return true;
        }
        return false;
    };
    // The first row is read before the page is opened because the page header prints the market
    // word found in it.
    const bool anyRow = nextRow();
    // The first page names the market of the first row: a word kept from an
    // earlier print-out would name another and close the first section with
    // that market's totals.
    if (anyRow) std::snprintf(m_CurrentMarketText, sizeof m_CurrentMarketText, "%s", DataPieces(line)[0].c_str());
    m_pPrinter->StartPrintPage();
    PrintExchangeNameLine();
    (this->*how.pageHeader)(record);
    if (anyRow) {
        (this->*how.dataLine)(line, record);
        while (nextRow()) {
            // A row takes two lines. With 60 lines a page, a row starting on 59 fills 59 and 60,
            // while one due on 60 moves to a new page.
            if (m_PrintLine >= m_PrintLinesPerPage) {
                m_pPrinter->EndPrintPage();
                m_pPrinter->StartPrintPage();
                m_PrintLine = 1;
                (this->*how.pageHeader)(record);
            }
            (this->*how.dataLine)(line, record);
        }
    }
    if (!anyRow) {
        // No rows: the report's no-records line, three lines down.
        m_PrintLine += kClosingGap;
        PrinterBlank();
        if (how.noRecordsText) PrinterPut(0, platform::StringText(how.noRecordsText));
        PrintClosingLine();
    }

    // The rows print a section's totals only when a following row opens the next section, so the
    // last section is closed here.
    m_PrintLine += kClosingGap;
    (this->*how.totals)(m_CurrentMarketText);
    m_PrintLine += kClosingGap;
    const MARKET_TOTAL_LINES& grand = m_MarketTotals[kGrandTotalRecord];
    PrinterBlank();
    PrinterPut(0, grand.quantityLine);
    PrintClosingLine();
    if (how.grandValue) {
        PrinterBlank();
        PrinterPut(0, grand.valueLine);
        PrintClosingLine();
    }
    if (m_NotTradedMarkWritten) (this->*how.footnote)(record);
    (this->*how.endLine)();
    // The page has to be ended before the document.
    m_pPrinter->EndPrintPage();
    m_pPrinter->EndDocument();
    // With these cleared, PrintClosingLine no longer starts pages by itself.
    m_pPrintRecord = nullptr;
    m_PrintPageHeader = nullptr;
    return 1;
}

// ---- The printer line ---------------------------------------------------------

void CFOReport::PrinterBlank() {
    std::memset(m_PrinterLine, ' ', kReportColumns);
    m_PrinterLine[kReportColumns] = '\0';
}

// A negative column cuts the text on its left: "ABCDE" at -2 puts "CDE" at column 0. Like Put, it
// relies on PrinterBlank for the blanks and the terminator.
void CFOReport::PrinterPut(int column, const std::string& text) {
    if (column >= kReportColumns) return;
    size_t from = 0;
    if (column < 0) {
        from = static_cast<size_t>(-column);
        column = 0;
    }
    if (from >= text.size()) return;
    // A text longer than its column is cut at the line's end.
    const size_t n = std::min(text.size() - from, static_cast<size_t>(kReportColumns - column));
    std::memcpy(m_PrinterLine + column, text.data() + from, n);
}

// The text's full length is used, so trailing blanks count and push the visible digits to the
// left.
void CFOReport::PrinterPutRight(int start, int width, const std::string& text) {
    PrinterPut(AlignRight(start, width, static_cast<int>(text.size())), text);
}

void CFOReport::PrintPrinterLine() {
    PrintTextAt(m_LeftMargin, m_PrintLine * m_LineHeight,
                WithoutTrailingBlanks(std::string(m_PrinterLine, strnlen(m_PrinterLine, kReportColumns))),
                &State().font);
    ++m_PrintLine;
}

void CFOReport::PrintBlankPrinterLine() {
    PrinterBlank();
    PrintPrinterLine();
}

void CFOReport::PrintClosingLine() {
    if (m_PrintLine > m_PrintLinesPerPage && m_pPrintRecord && m_PrintPageHeader) {
        // Drawn where it falls, the line would be past the paper's edge.
        const std::string kept(m_PrinterLine, kReportColumns);
        m_pPrinter->EndPrintPage();
        m_pPrinter->StartPrintPage();
        m_PrintLine = 1;
        (this->*m_PrintPageHeader)(*m_pPrintRecord);
        std::memcpy(m_PrinterLine, kept.data(), kReportColumns);
    }
    PrintPrinterLine();
}

// ---- Page header, name line, footnote and end line -------------------------------

void CFOReport::PrintExchangeNameLine() {
    PrinterBlank();
    PrinterPut(25, platform::StringText(kTextExchangeName));
    PrintPrinterLine();
}

namespace {

constexpr int kStatisticsHeadings[4] = {kTextHeadStatistics1, kTextHeadStatistics2, kTextHeadStatistics3,
                                        kTextHeadStatistics4};
constexpr int kSpreadHeadings[4] = {kTextHeadSpreadStatistics1, kTextHeadSpreadStatistics2,
                                    kTextHeadSpreadStatistics3, kTextHeadSpreadStatistics4};

}  // namespace

// These two give the shared header the signature that the pageHeader pointer needs, each with its
// own headings.
void CFOReport::PrintMSPageHeader(const HostMessage& record) { PrintPageHeaderWith(record, kStatisticsHeadings); }

void CFOReport::PrintSpreadMSPageHeader(const HostMessage& record) { PrintPageHeaderWith(record, kSpreadHeadings); }

// The caller must already have started the page, set m_PrintLine and stored the market in
// m_CurrentMarketText, which is printed here.
void CFOReport::PrintPageHeaderWith(const HostMessage& record, const int (&headings)[4]) {
    FO_REPORT_STATE& s = State();
    ++m_PrintPage;
    PrintBlankPrinterLine();
    char title[64] = {};
    FormatReportTitle(title, host::HeaderCode(record.data));
    PrinterBlank();
    PrinterPut(35, title);
    PrintPrinterLine();
    PrinterBlank();
    PrinterPut(78, platform::StringText(kTextPageLabel));
    PrinterPut(94, std::to_string(m_PrintPage));
    PrintPrinterLine();
    PrinterBlank();
    PrinterPut(78, platform::StringText(kTextReportDateLabel));
    PrinterPut(94, DateText(s.reportDate));
    PrintPrinterLine();
    // The first page gets one more empty line than the later ones.
    if (m_PrintPage == 1) PrintBlankPrinterLine();
    PrinterBlank();
    PrinterPut(0, std::string(platform::StringText(kTextMarketLabel)) + m_CurrentMarketText);
    PrintPrinterLine();
    PrintBlankPrinterLine();
    for (int i = 0; i < 4; ++i) {
        // Between the two pairs of heading rows one line is left empty.
        if (i == 2) ++m_PrintLine;
        const char* text = platform::StringText(headings[i]);
        // An empty heading takes no line, but the gap before the third row is counted even when
        // that row is empty.
        if (text[0] == '\0') continue;
        PrinterBlank();
        PrinterPut(0, text);
        PrintPrinterLine();
    }
    PrintBlankPrinterLine();
}

// Raising the line first leaves one empty line above the note. If that reaches the page limit, the
// note goes under a fresh header instead.
void CFOReport::PrintFootnote(const HostMessage& record) {
    ++m_PrintLine;
    if (m_PrintLine >= m_PrintLinesPerPage) {
        m_pPrinter->EndPrintPage();
        m_pPrinter->StartPrintPage();
        m_PrintLine = 1;
        PrintMSPageHeader(record);
    }
    PrinterBlank();
    PrinterPut(0, platform::StringText(kTextNotTradedNote));
    PrintPrinterLine();
}

// Same steps as PrintFootnote, with the spread headings should a new page be needed.
void CFOReport::PrintSpreadFootnote(const HostMessage& record) {
    ++m_PrintLine;
    if (m_PrintLine >= m_PrintLinesPerPage) {
        m_pPrinter->EndPrintPage();
        m_pPrinter->StartPrintPage();
        m_PrintLine = 1;
        PrintSpreadMSPageHeader(record);
    }
    PrinterBlank();
    PrinterPut(0, platform::StringText(kTextNotTradedNote));
    PrintPrinterLine();
}

// Both lines go through PrintClosingLine, so the end line can move to a headed page of its own
// when the totals have filled the last one.
void CFOReport::PrintMSEndLine() {
    PrinterBlank();
    PrintClosingLine();
    PrinterBlank();
    PrinterPut(20, std::string(platform::StringText(kTextEndMarketStatistics)).substr(0, kEndLineRoom));
    PrintClosingLine();
}

void CFOReport::PrintSpreadMSEndLine() {
    PrinterBlank();
    PrintClosingLine();
    PrinterBlank();
    PrinterPut(20, std::string(platform::StringText(kTextEndSpreadStatistics)).substr(0, kEndLineRoom));
    PrintClosingLine();
}

// ---- The kept total lines --------------------------------------------------------

const MARKET_TOTAL_LINES& CFOReport::MarketTotalRecord(const std::string& word) const {
    const int number = MarketNumber(word);
    // A word of no market has no totals (record 5 holds the grand totals).
    if (number == 0) return m_MarketTotals[0];
    // Records 1 to 4 hold the first section's markets and 6 to 9 the second's: the spot market,
    // number 3, is record 3 and then 5 + 3 = 8. The comparison is strict because, when the first
    // section's totals are printed, the count equals m_FirstSectionRows.
    return m_MarketTotals[m_RowsPrintedInSection > m_FirstSectionRows ? kGrandTotalRecord + number : number];
}

void CFOReport::PrintMarketTotalLines(const std::string& word) {
    PrinterBlank();
    PrintClosingLine();
    const MARKET_TOTAL_LINES& totals = MarketTotalRecord(word);
    PrinterBlank();
    PrinterPut(0, totals.quantityLine);
    PrintClosingLine();
    PrinterBlank();
    PrinterPut(0, totals.valueLine);
    PrintClosingLine();
}

// The spread report keeps to the quantity line; the blank line before it is the same as in
// PrintMarketTotalLines.
void CFOReport::PrintMarketTotalLine(const std::string& word) {
    PrinterBlank();
    PrintClosingLine();
    PrinterBlank();
    PrinterPut(0, MarketTotalRecord(word).quantityLine);
    PrintClosingLine();
}

// ---- The rows --------------------------------------------------------------------

namespace {

// A piece cut as the report base cuts a text: to its length, then the
// trailing blanks past the first.
std::string Cut(CReport& report, const std::string& piece, int length) {
    std::string text = piece.substr(0, static_cast<size_t>(length));
    // TrimTrailingBlanks works in place on a terminated character array, so the piece is copied
    // into a buffer with a terminator added.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    report.TrimTrailingBlanks(static_cast<int>(text.size()), buffer.data());
    return buffer.data();
}

}  // namespace

void CFOReport::PrintMSDataLine(const std::string& line, const HostMessage& record) {
    PrinterBlank();
    const DataPieces p(line);
    const std::string& word = p[kPieceWord];
    // The section is closed when the next row arrives, not after its own last row. The old
    // market's totals must be printed before m_CurrentMarketText changes, and the new word must be
    // stored before the page header, which prints it.
    if (m_SectionComplete || (m_SectionStart && word != m_CurrentMarketText)) {
        PrintMarketTotalLines(m_CurrentMarketText);
        m_PrintLine = 1;
        m_pPrinter->EndPrintPage();
        m_pPrinter->StartPrintPage();
        std::snprintf(m_CurrentMarketText, sizeof m_CurrentMarketText, "%s", word.c_str());
        PrintMSPageHeader(record);
        PrinterBlank();
    }
    PrinterPut(1, p[kPieceInstrument]);
    PrinterPut(8, p[kPieceSymbol]);
    PrinterPut(20, p[kPieceExpiry]);
    const std::string strike = WithoutTrailingBlanks(p[kPieceStrike]);
    // The strike column stays blank for "-0.01" and for a text that begins with 0, such as "0.00".
    // The rfind call looks at the first character alone, so "100.00" is printed.
    if (strike != "-0.01" && strike.rfind('0', 0) != 0) PrinterPut(33, Cut(*this, strike, 11));
    const std::string option = WithoutTrailingBlanks(p[kPieceOption]);
    if (option != "XX") PrinterPut(44, option);
    const size_t prices[] = {kPiecePrevious, kPieceOpen, kPieceHigh, kPieceLow, kPieceClose};
    // Five fields of 11 with one blank between them start at 51, 63, 75, 87 and 99.
    for (int i = 0; i < 5; ++i) PrinterPutRight(51 + 12 * i, 11, Cut(*this, p[prices[i]], 11));
    // Cut leaves one trailing blank, which is why the comparison is with "0.00 " and not "0.00".
    // The mark uses column 0, which the row keeps free by starting at column 1.
    if (!m_SectionStart && Cut(*this, p[kPieceHigh], 11) == "0.00 " && Cut(*this, p[kPieceLow], 11) == "0.00 ")
        PrinterPut(0, "*");
    PrintPrinterLine();

    // The second line of the row reuses the buffer, so the first line's text has to be cleared.
    PrinterBlank();
    PrinterPutRight(60, 9, p[kPieceQuantity]);
    PrinterPutRight(75, 6, p[kPieceValue]);
    PrinterPutRight(87, 11, Cut(*this, p[kPieceOpenInterest], 11));
    PrinterPutRight(99, 11, Cut(*this, p[kPieceOpenInterestChange], 11));
    PrintPrinterLine();

    m_SectionStart = 0;
    // Counted after the row is drawn, so totals printed at the start of the next row still see the
    // first section's count.
    ++m_RowsPrintedInSection;
    // With m_FirstSectionRows at 10, the tenth row sets this, and the eleventh prints the first
    // section's totals, starts a page and clears it again. The count only grows during a
    // print-out, so this happens once at most.
    m_SectionComplete = m_RowsPrintedInSection == m_FirstSectionRows ? 1 : 0;
}

void CFOReport::PrintSpreadMSDataLine(const std::string& line, const HostMessage& record) {
    PrinterBlank();
    const DataPieces p(line);
    const std::string& word = p[kSpreadWord];
    // Same section change as in PrintMSDataLine, with the single total line and the spread header.
    if ((word != m_CurrentMarketText && m_SectionStart) || m_SectionComplete) {
        PrintMarketTotalLine(m_CurrentMarketText);
        m_PrintLine = 1;
        m_pPrinter->EndPrintPage();
        m_pPrinter->StartPrintPage();
        std::snprintf(m_CurrentMarketText, sizeof m_CurrentMarketText, "%s", word.c_str());
        PrintSpreadMSPageHeader(record);
        PrinterBlank();
    }
    // The second leg uses the first leg's columns moved 50 to the right.
    constexpr int kLegColumns[2][5] = {{1, 8, 19, 31, 44}, {51, 58, 69, 81, 94}};
    for (size_t leg = 0; leg < 2; ++leg) {
        // Leg 0 starts at piece 1 and leg 1 at piece 6.
        const size_t at = kSpreadFirstLeg + leg * kSpreadLegPieces;
        const int* column = kLegColumns[leg];
        PrinterPut(column[kLegInstrument], p[at + kLegInstrument]);
        PrinterPut(column[kLegSymbol], p[at + kLegSymbol]);
        PrinterPut(column[kLegExpiry], p[at + kLegExpiry]);
        const std::string strike = WithoutTrailingBlanks(p[at + kLegStrike]);
        // Unlike the statistics rows, a strike such as "0.00" is printed here; an empty one and
        // "-0.01" are left out. Cut to 12 characters from column 31, it ends before the option at
        // 44.
        if (!strike.empty() && strike != "-0.01") PrinterPut(column[kLegStrike], Cut(*this, strike, 12));
        const std::string option = WithoutTrailingBlanks(p[at + kLegOption]);
        if (!option.empty() && option != "XX") PrinterPut(column[kLegOption], option);
    }
    PrinterPutRight(101, 12, Cut(*this, p[kSpreadOpen], 12));
    PrintPrinterLine();

    PrinterBlank();
    // The fields start at 58, 71, 84 and 97, which leaves one blank column between neighbours.
    PrinterPutRight(58, 12, Cut(*this, p[kSpreadHigh], 12));
    PrinterPutRight(71, 12, Cut(*this, p[kSpreadLow], 12));
    PrinterPutRight(84, 12, Cut(*this, p[kSpreadLast], 12));
    PrinterPutRight(97, 9, p[kSpreadContracts]);
    PrintPrinterLine();

    m_SectionStart = 0;
    ++m_RowsPrintedInSection;
    // The same rule as for the statistics rows: the flag is set on the last row of the first
    // section and acted on by the row after it, or by the closing totals if there is none.
    m_SectionComplete = m_RowsPrintedInSection == m_FirstSectionRows ? 1 : 0;
}
