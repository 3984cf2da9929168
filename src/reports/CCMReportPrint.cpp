// The print-outs of the capital market's broadcast reports: the market
// statistics and the market indices drawn on the default printer page by
// page from their data files, under page headers of their own; the market
// statistics close with the kept market-type totals, the grand total and
// the footnote.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "printing/COTPrintHelper.h"
#include "reports/CCMReport.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

namespace {

constexpr size_t kPrintColumns = 115;
constexpr const char* kNormalWord = "NORMAL ";
constexpr int kClosingGap = 3;
constexpr const char* kFileFailed = "File for MS Report cannot be opened for Printing";
constexpr const char* kDocumentFailed = "Problem in starting the doc for MS Report";
constexpr const char* kPrintCaption = "Report Printing Error";
// The note is 111 characters long and starts at column 0, so it needs the full
// kStatisticsWidestLine. A longer text would need that constant raised, and PrintPrintText cuts
// whatever goes beyond 115 columns.
constexpr const char* kFootnoteText =
    "* Indicates that the specified price is on account of trades in segment(s) other than regular EQ/BE/AE "
    "segment.";
constexpr const char* kEndOfStatistics = "******   END OF MARKET STATISTICS REPORT ******";
constexpr const char* kEndOfIndices = "******   END OF MARKET INDICES  REPORT ******";
constexpr const char* kIndexHeading1 =
    "INDEX NAME                  PREV       OPEN      HIGH      LOW      CLOSE      %CHG       PREV 52 WEEK ";
constexpr const char* kIndexHeading2 =
    "                            CLOSE      INDEX     INDEX     INDEX    INDEX                HIGH       LOW";
constexpr const char* kStatisticsHeading1 =
    "SYMBOL    SER   PREV      OPEN      HIGH      LOW       CLOSE   EX       QTY    VALUE         PREV 52 WEEK ";
constexpr const char* kStatisticsHeading2 =
    "                CLOSE     PRICE     PRICE     PRICE     PRICE   IND    TRADED (In Lacs)      HIGH       LOW";
// The widest line of each print-out: the font is made narrow enough for it
// to fit the paper.
constexpr int kStatisticsWidestLine = 111;
constexpr int kIndicesWidestLine = 107;

// The pieces of a data-file line split at its commas; a piece the line
// does not have reads empty.
std::vector<std::string> Pieces(const std::string& line, size_t count) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        const size_t comma = line.find(',', from);
        pieces.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // The larger of the two sizes is taken, so extra pieces are kept and each index below count is
    // valid for the callers, which do not test it.
    pieces.resize(std::max(count, pieces.size()));
    return pieces;
}

// The order is that in which WriteMarketStatistics puts the fields on the data line. The two must
// change together, or figures land under the wrong headings.
enum StatisticsPiece : size_t {
    kPieceWord, kPieceSymbol, kPieceSeries, kPiecePrevious, kPieceOpen, kPieceHigh, kPieceLow, kPieceClose,
    kPieceIndicator, kPieceQuantity, kPieceValue, kPieceYearHigh, kPieceYearLow, kStatisticsPieces,
};
enum IndexPiece : size_t { kIndexName, kIndexFirstNumber, kIndexPieces = kIndexFirstNumber + 8 };

// A number's piece with at most one trailing blank.
std::string Cut(std::string piece) {
    while (piece.size() >= 2 && piece[piece.size() - 1] == ' ' && piece[piece.size() - 2] == ' ') piece.pop_back();
    // "0.00   " becomes "0.00 ", while a piece with one trailing blank or none is left as it is.
    // PrintStatisticsLine compares against the one-blank form.
    return piece;
}

// Returns 1 to 4 as the market's index in m_Summary, or 0 for any other word. The comparison is
// exact, so NORMAL and ODDLOT must carry the blank that fills them to seven characters, the width
// of the data file's field.
int MarketNumber(const std::string& word) {
    static const char* const kWords[] = {"NORMAL ", "ODDLOT ", "RETDEBT", "AUCTION"};
    for (int i = 0; i < 4; ++i)
        if (word == kWords[i]) return i + 1;
    return 0;
}

}  // namespace

// Returns 1 once the document is ended and 0 when the data file or the document cannot be opened.
// The statistics need m_State and m_Summary as the writing of the report left them: the section
// line counts, the kept totals and the footnote flag do not come from the data file.
int CCMReport::PrintBroadcastReport(int16_t code, const std::string& dataPath, const std::string& printFile,
                                    int kind) {
    const bool statistics = kind == kPrintMarketStatistics;
    m_PrintCode = code;
    m_PrintKind = kind;
    m_LinesPrinted = 0;
    // Each print-out starts in the normal market, whatever the last one ended in.
    m_CurrentMarketWord = kNormalWord;
    m_BlankBeforeSecurities = false;
    m_PrintText.assign(kPrintColumns, ' ');
    TEXTMETRIC tm{};
    m_pPrinter->GetPrinterTextMetrics(&tm);
    LOGFONT font{};
    CreateReportFont(&font, tm.tmDigitizedAspectX / 8, "Courier New");
    SetupPrinterPage(printFile.c_str());
    // The font keeps its height and takes the width that fits the widest line.
    if (FitPrintFont(statistics ? kStatisticsWidestLine : kIndicesWidestLine, m_LeftMargin, font, m_CharsPerLine)) {
        m_Font.DeleteObject();
        m_Font.CreateFontIndirect(&font);
    }
    m_PrintLine = 1;
    m_PrintPage = 0;
    platform::CrtFilePtr data;
    // The file is opened before the document is started, so a missing file leaves no empty print
    // job behind.
    if (!OpenFileQuietly(data, dataPath, kOpenRead, true)) {
        ShowBox(kFileFailed, kPrintCaption, MB_OK);
        return 0;
    }
    if (!m_pPrinter->StartDocument("")) {
        data.reset();
        ShowBox(kDocumentFailed, kPrintCaption, MB_OK);
        return 0;
    }
    m_FirstLine = true;
    m_SectionEnd = false;
    m_pPrinter->StartPrintPage();
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 25, platform::StringText(kTextExchangeName));
    PrintPrintText();
    PrintPageHeader();

    // Every line is read whole, however long; a blank line (the one a last
    // line end leaves) is no row.
    bool anyRow = false;
    std::string line;
    while (CUtility::ReadLine(data.get(), line) && !line.empty()) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.empty()) continue;
        if (anyRow && m_PrintLine >= m_PrintLinesPerPage) BreakPrintedPage();
        if (statistics)
            PrintStatisticsLine(line);
        else
            PrintIndexLine(line);
        anyRow = true;
    }

    if (statistics) {
        m_PrintLine += kClosingGap;
        // A market's totals are otherwise printed when the following row arrives, so the last
        // market's have to be printed here.
        PrintMarketSummary(m_CurrentMarketWord);
        m_PrintLine += kClosingGap;
        const CM_SUMMARY_ENTRY& grand = m_Summary[1][0];
        m_PrintText = grand.quantityLine;
        PrintClosingText();
        m_PrintText = grand.valueLine;
        PrintClosingText();
        if (m_State.footnote) PrintFootnote();
    }
    PrintBlankLine();
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 20, statistics ? kEndOfStatistics : kEndOfIndices);
    PrintClosingText();
    m_pPrinter->EndPrintPage();
    m_pPrinter->EndDocument();
    return 1;
}

// ---- The printer line -------------------------------------------------------------

void CCMReport::PrintPrintText() {
    // The text is cut to the column limit and loses its trailing blanks; an all-blank text ends up
    // empty, since npos + 1 is 0, and still uses up a line. m_PrintText itself is left as it was,
    // so callers blank it before building the next line.
    std::string text = m_PrintText.substr(0, kPrintColumns);
    text.erase(text.find_last_not_of(' ') + 1);
    PrintTextAt(m_LeftMargin, m_PrintLine * m_LinePitch, text, &m_Font);
    ++m_PrintLine;
}

void CCMReport::PrintBlankLine() {
    m_PrintText.assign(kPrintColumns, ' ');
    PrintClosingText();
}

// The header builds its lines in m_PrintText, so whatever a caller had there is lost. The line
// number goes back to 1 before the header, whose own lines move it on.
void CCMReport::BreakPrintedPage() {
    m_pPrinter->EndPrintPage();
    m_pPrinter->StartPrintPage();
    m_PrintLine = 1;
    PrintPageHeader();
}

void CCMReport::PrintClosingText() {
    if (m_PrintLine > m_PrintLinesPerPage) {
        // Drawn where it falls, the line would be past the paper's edge.
        const std::string kept = m_PrintText;
        BreakPrintedPage();
        m_PrintText = kept;
    }
    PrintPrintText();
}

void CCMReport::PrintPageHeader() {
    if (m_PrintKind == kPrintMarketStatistics)
        PrintStatisticsHeader();
    else
        PrintIndexHeader();
}

// ---- Page headers ----------------------------------------------------------------

void CCMReport::PrintStatisticsHeader() { PrintBroadcastHeader(true); }

void CCMReport::PrintIndexHeader() { PrintBroadcastHeader(false); }

void CCMReport::PrintBroadcastHeader(bool statistics) {
    ++m_PrintPage;
    m_PrintText.assign(kPrintColumns, ' ');
    PrintPrintText();
    char title[64] = {};
    FormatReportTitle(title, m_PrintCode);
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 35, title);
    PrintPrintText();
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 78, "PAGE        :");
    Put(m_PrintText, 94, std::to_string(m_PrintPage));
    PrintPrintText();
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 78, "REPORT DATE :");
    Put(m_PrintText, 94, DateText(m_State.reportDate));
    PrintPrintText();
    m_PrintText.assign(kPrintColumns, ' ');
    if (statistics) {
        // m_SectionEnd still holds when PrintStatisticsLine opens the new page, because it is
        // worked out again after the row is drawn. m_PrintText is blank at this point, so each
        // call draws an empty line.
        if (m_SectionEnd)
            for (int i = 0; i < 3; ++i) PrintPrintText();
        if (m_PrintPage == 1) PrintPrintText();
        Put(m_PrintText, 1, "MARKET :" + m_CurrentMarketWord);
        PrintPrintText();
        m_PrintText.assign(kPrintColumns, ' ');
        Put(m_PrintText, 1, kStatisticsHeading1);
        PrintPrintText();
        m_PrintText.assign(kPrintColumns, ' ');
        Put(m_PrintText, 1, kStatisticsHeading2);
    } else {
        if (m_PrintPage == 1) PrintPrintText();
        Put(m_PrintText, 1, kIndexHeading1);
        PrintPrintText();
        m_PrintText.assign(kPrintColumns, ' ');
        Put(m_PrintText, 1, kIndexHeading2);
    }
    PrintPrintText();
    m_PrintText.assign(kPrintColumns, ' ');
    PrintPrintText();
}

// ---- Rows ------------------------------------------------------------------------

void CCMReport::PrintStatisticsLine(const std::string& line) {
    const std::vector<std::string> p = Pieces(line, kStatisticsPieces);
    const std::string& word = p[kPieceWord];
    // A section end forces a new page even if the market stays the same. The totals are printed
    // first, while m_CurrentMarketWord still names the finished market, and the new word is set
    // before the header that shows it.
    if ((word != m_CurrentMarketWord && !m_FirstLine) || m_SectionEnd) {
        PrintMarketSummary(m_CurrentMarketWord);
        m_PrintLine = 1;
        m_pPrinter->EndPrintPage();
        m_pPrinter->StartPrintPage();
        m_CurrentMarketWord = word;
        PrintStatisticsHeader();
    }
    const std::string& series = p[kPieceSeries];
    if (series != "  " && !m_BlankBeforeSecurities) {
        m_PrintText.assign(kPrintColumns, ' ');
        PrintPrintText();
        m_BlankBeforeSecurities = true;
    }
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 1, p[kPieceSymbol]);
    Put(m_PrintText, 12, series);
    const size_t prices[] = {kPiecePrevious, kPieceOpen, kPieceHigh, kPieceLow, kPieceClose};
    for (int i = 0; i < 5; ++i) PutEnd(m_PrintText, 23 + 10 * i, Cut(p[prices[i]]));
    Put(m_PrintText, 66, p[kPieceIndicator]);
    PutEnd(m_PrintText, 78, Cut(p[kPieceQuantity]));
    PutEnd(m_PrintText, 88, Cut(p[kPieceValue]));
    PutEnd(m_PrintText, 100, Cut(p[kPieceYearHigh]));
    PutEnd(m_PrintText, 110, Cut(p[kPieceYearLow]));
    // The data file holds the quantity left-aligned: an untraded row reads "0".
    std::string quantity = p[kPieceQuantity];
    quantity.erase(0, quantity.find_first_not_of(' '));
    quantity.erase(quantity.find_last_not_of(' ') + 1);
    // The star is worked out again from text by the rule WriteMarketStatistics applied to numbers:
    // high and low of 0.00 with a quantity of 1500 get it, with a quantity of 0 they do not.
    if (series != "  " && Cut(p[kPieceHigh]) == "0.00 " && Cut(p[kPieceLow]) == "0.00 " && quantity != "0" &&
        !quantity.empty())
        Put(m_PrintText, 0, "*");
    PrintPrintText();
    m_FirstLine = false;
    ++m_LinesPrinted;
    const int first = m_State.sectionLines[0], second = m_State.sectionLines[1];
    // With 30 and 12 lines in the first two sections the flag is set after rows 30 and 42, and the
    // next row then starts a new page. Rows without a series count too, as they do in
    // sectionLines.
    m_SectionEnd = m_LinesPrinted == first || m_LinesPrinted == first + second;
}

void CCMReport::PrintMarketSummary(const std::string& word) {
    PrintBlankLine();
    const int type = MarketNumber(word);
    const int first = m_State.sectionLines[0], second = m_State.sectionLines[1];
    // The section follows from the rows printed so far: with 30 and 12 lines, 30 rows give section
    // 0, 42 give 1 and 43 give 2. The totals must therefore be printed before the next row is
    // counted.
    int section = 1;
    if (m_LinesPrinted <= first)
        section = 0;
    else if (m_LinesPrinted > first + second)
        section = 2;
    // A word of no market has no kept totals (entry 0 of the second section
    // holds the grand total).
    static const CM_SUMMARY_ENTRY kNone;
    const CM_SUMMARY_ENTRY& entry = type == 0 ? kNone : m_Summary[section][type];
    m_PrintText = entry.quantityLine;
    PrintClosingText();
    m_PrintText = entry.valueLine;
    PrintClosingText();
}

void CCMReport::PrintIndexLine(const std::string& line) {
    const std::vector<std::string> p = Pieces(line, kIndexPieces);
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 1, p[kIndexName]);
    // The name and the figures stand one column further right than in WriteIndexEntry: the figures
    // are placed at 36 to 106, where that uses 35 to 105.
    for (size_t i = 0; i < 8; ++i) PutEnd(m_PrintText, 36 + 10 * static_cast<int>(i), Cut(p[kIndexFirstNumber + i]));
    PrintPrintText();
}

void CCMReport::PrintFootnote() {
    ++m_PrintLine;
    if (m_PrintLine >= m_PrintLinesPerPage) BreakPrintedPage();
    m_PrintText.assign(kPrintColumns, ' ');
    Put(m_PrintText, 0, kFootnoteText);
    PrintPrintText();
}
