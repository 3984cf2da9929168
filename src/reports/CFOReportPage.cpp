// The page frame every derivatives report shares: lines of 155 columns
// composed on the working line, the page header with its title, page, date,
// member block and column headings, the branch and dealer lines and the
// closing lines of a report.
#include <cstdio>
#include <cstring>

#include "common/TransactionCodes.h"
#include "host/HostWire.h"
#include "platform/sys/StringTable.h"
#include "reports/CFOReport.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

namespace {

// Closing texts are cut to this many characters. An end line starts at column 20, so it reaches
// column 99 at most and stays inside the report line.
constexpr size_t kClosingTextRoom = 80;
constexpr size_t kTitleRoom = 64;

// These five codes get the member block and the branch and dealer lines on each page that
// StartReportPage opens.
bool IsOrderOrTrade(int16_t code) {
    return code == TC_REPORT_OPEN_ORDERS || code == TC_REPORT_ORDER_LOG || code == TC_REPORT_TRADES_TODAY ||
           code == TC_REPORT_SPREAD_ORDER_LOG || code == TC_REPORT_SPREAD_TRADES_TODAY;
}

// "%-*.0d": left-aligned in the width, a 0 written as blanks.
std::string Blanked(int value, int width) {
    // The width is a minimum, not a cut: 7 in width 3 gives "7" and two blanks, 0 gives three
    // blanks, but 12345 gives all five digits.
    char text[32];
    std::snprintf(text, sizeof text, "%-*.0d", width, value);
    return text;
}

struct Headings {
    int16_t code;
    int rows[4];  // 0: nothing in that row
};
// TC_BHAV_INDEX has no entry because StartReportPage places its headings column by column. A code
// that is neither here nor the index code gets four blank rows instead.
constexpr Headings kHeadings[] = {
    {TC_REPORT_OPEN_ORDERS, {kTextHeadOpenOrders1, kTextHeadOpenOrders2, kTextHeadOpenOrders3, 0}},
    {TC_REPORT_ORDER_LOG, {kTextHeadOrderLog1, kTextHeadOrderLog2, kTextHeadOrderLog3, 0}},
    {TC_REPORT_TRADES_TODAY, {kTextHeadTrades1, kTextHeadTrades2, 0, 0}},
    {TC_BHAV_SECURITY, {kTextHeadStatistics1, kTextHeadStatistics2, kTextHeadStatistics3, kTextHeadStatistics4}},
    {TC_BHAV_SPREAD,
     {kTextHeadSpreadStatistics1, kTextHeadSpreadStatistics2, kTextHeadSpreadStatistics3, kTextHeadSpreadStatistics4}},
    {TC_REPORT_SPREAD_ORDER_LOG,
     {kTextHeadSpreadOrderLog1, kTextHeadOrderLog2, kTextHeadSpreadOrderLog3, kTextHeadSpreadOrderLog4}},
    {TC_REPORT_SPREAD_TRADES_TODAY, {kTextHeadTrades1, kTextHeadTrades2, 0, 0}},
};

struct CodeText {
    int16_t code;
    int id;
};
// TC_BHAV_SPREAD has no text here, so WriteNoRecordsLine writes nothing for it, though it does
// have an end line in the next table.
constexpr CodeText kNoRecords[] = {
    {TC_REPORT_OPEN_ORDERS, kTextNoOpenOrders},     {TC_REPORT_ORDER_LOG, kTextNoOrderLog},
    {TC_REPORT_TRADES_TODAY, kTextNoTradesToday},   {TC_BHAV_SECURITY, kTextNoMarketStatistics},
    {TC_BHAV_INDEX, kTextNoMarketIndices},          {TC_REPORT_SPREAD_ORDER_LOG, kTextNoSpreadOrderLog},
    {TC_REPORT_SPREAD_TRADES_TODAY, kTextNoSpreadTradesToday},
};
constexpr CodeText kEndOfReport[] = {
    {TC_REPORT_OPEN_ORDERS, kTextEndOpenOrders},      {TC_REPORT_ORDER_LOG, kTextEndOrderLog},
    {TC_REPORT_TRADES_TODAY, kTextEndTradesToday},    {TC_BHAV_SECURITY, kTextEndMarketStatistics},
    {TC_BHAV_INDEX, kTextEndMarketIndices},           {TC_BHAV_SPREAD, kTextEndSpreadStatistics},
    {TC_REPORT_SPREAD_ORDER_LOG, kTextEndSpreadOrderLog}, {TC_REPORT_SPREAD_TRADES_TODAY, kTextEndSpreadTradesToday},
};

// Returns 0 for a code without an entry, which both callers take as "no text", so 0 cannot serve
// as a text id in these tables.
template <size_t N>
int TextOf(const CodeText (&table)[N], int16_t code) {
    for (const CodeText& t : table)
        if (t.code == code) return t.id;
    return 0;
}

}  // namespace

// Must come before the Put calls of a line: Put neither clears old text nor writes a terminator,
// so it relies on the blanks and the end set here.
void CFOReport::Blank() {
    char* line = State().line;
    std::memset(line, ' ', kReportColumns);
    line[kReportColumns] = '\0';
}

// A column outside the line drops the text, and a text too long for the rest of the line is cut:
// with 155 columns, ten characters put at 150 keep their first five.
void CFOReport::Put(int column, const std::string& text) {
    if (column < 0 || column >= kReportColumns) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(kReportColumns - column));
    std::memcpy(State().line + column, text.data(), n);
}

// The search for the end stops two short of the buffer so that the newline and terminator still
// fit. The newline stays in the working line afterwards: a blanked line then holds 156 characters,
// which StartReportPage and WriteEndOfReport build on.
void CFOReport::WriteLine() {
    char* line = State().line;
    const size_t n = strnlen(line, kWorkingLineRoom - 2);
    line[n] = '\n';
    line[n + 1] = '\0';
    EmitText(line, n + 1);
    ++State().lineNumber;
}

// Leaves lineNumber alone, so a caller that writes a line end or form feed this way must adjust
// the count itself.
void CFOReport::WriteRaw(const char* text) { EmitText(text, std::strlen(text)); }

void CFOReport::EmitText(const char* text, size_t length) {
    // Lines for a report file that is not open are dropped, as WriteText drops them.
    if (m_ReportFile) m_PendingText.append(text, length);
}

// EmitText merely gathers text in memory, and this call hands it to the report file in one write.
// It has to run while m_ReportFile is still the file the text was meant for.
void CFOReport::FlushText() {
    if (m_PendingText.empty()) return;
    WriteText(m_ReportFile, m_PendingText.data(), m_PendingText.size());
    m_PendingText.clear();
}

std::string CFOReport::DateText(int32_t t) const {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeTextSp(t, date, nullptr, 1);
    return date;
}

// The comparison uses the whole text, before the cut to seven characters. The replacement is
// padded to seven, the same spelling MarketNumber expects for the spot market.
std::string CFOReport::MarketWord(int marketType) {
    char text[32] = {};
    GetMarketTypeText(text, marketType);
    std::string word(text, strnlen(text, 7));
    if (std::strcmp(text, platform::StringText(kTextSpotMarket)) == 0) word = "SPOT   ";
    return word;
}

void CFOReport::WritePageHeader() {
    Blank();
    Put(20, platform::StringText(kTextExchangeName));
    WriteLine();
}

// Opens a page in a fixed order: title, page and date, market or member block, column headings,
// branch and dealer lines. It does not write the form feed; callers send that first. Lines counted
// before the call are forgotten, because lineNumber restarts at 1 here.
void CFOReport::StartReportPage(const HostMessage& record) {
    FO_REPORT_STATE& s = State();
    const int16_t code = host::HeaderCode(record.data);
    // The record's length picks between two layouts of the statistics and index reports: with this
    // length they get no page, date or market lines here.
    const bool cmLength = host::HeaderLength(record.data) == static_cast<int16_t>(fo_record::kCmBhavRecordLength);
    const bool statistics = code == TC_BHAV_SECURITY;
    const bool indices = code == TC_BHAV_INDEX;
    const bool spread = code == TC_BHAV_SPREAD;
    const bool orderTrade = IsOrderOrTrade(code);
    ++s.pageNumber;
    s.lineNumber = 1;
    Blank();
    WriteLine();
    // The title over the blank line, followed by an empty line.
    char title[kTitleRoom] = {};
    FormatReportTitle(title, code);
    Put(30, title);
    char* line = s.line;
    // No Blank may come between the WriteLine above and this point. The line still ends in that
    // call's newline, so its length is 156 and the second newline lands behind the first: one
    // write gives the title line and the empty line.
    const size_t n = std::strlen(line);
    line[n] = '\n';
    line[n + 1] = '\0';
    EmitText(line, n + 1);
    ++s.lineNumber;
    if (((statistics || indices) && !cmLength) || spread) {
        Blank();
        Put(50, platform::StringText(kTextPageLabel));
        Put(64, std::to_string(s.pageNumber));
        WriteLine();
        Blank();
        Put(50, platform::StringText(kTextReportDateLabel));
        Put(64, DateText(s.reportDate));
        WriteLine();
    }
    if ((statistics && !cmLength) || spread) {
        ++s.lineNumber;
        Blank();
        // A market type of 0 is shown as market 1.
        Put(50, std::string(platform::StringText(kTextMarketLabel)) +
                    MarketWord(s.currentMarketType == 0 ? 1 : s.currentMarketType));
        WriteLine();
    }
    // True for the order and trade codes, so their member block below is repeated on every page.
    const bool everyPage = !statistics && !indices;
    if (s.pageNumber == 1 || everyPage || (indices && cmLength)) {
        Blank();
        if (orderTrade) {
            Put(0, platform::StringText(kTextMemberIdLabel));
            Put(12, s.memberId);
            Put(50, platform::StringText(kTextPageLabel));
            Put(64, std::to_string(s.pageNumber));
            WriteLine();
            Blank();
            Put(0, platform::StringText(kTextMemberNameLabel));
            Put(12, s.memberName);
            Put(50, platform::StringText(kTextReportDateLabel));
            Put(64, DateText(s.reportDate));
            WriteLine();
            Blank();
            Put(0, platform::StringText(kTextUserIdLabel));
            Put(12, Blanked(m_UserId, 4));
            Put(17, platform::StringText(s.userType == 4   ? kTextCorporateManagerUser
                                         : s.userType == 5 ? kTextBranchManagerUser
                                                           : kTextDealerUser));
            WriteLine();
        }
    }
    if (s.pageNumber == 1 || (everyPage && !spread)) {
        Blank();
        WriteLine();
    }
    // The column headings and their closing line.
    auto row = [&](int id) {
        // Id 0 still writes a row, a blank one, so row(0) serves as a spacer.
        Blank();
        if (id != 0) Put(0, platform::StringText(id));
        WriteLine();
    };
    const Headings* headings = nullptr;
    for (const Headings& h : kHeadings)
        if (h.code == code) headings = &h;
    if (indices) {
        Blank();
        Put(45, platform::StringText(kTextHeadIndexOpen));
        Put(55, platform::StringText(kTextHeadIndexHigh));
        Put(65, platform::StringText(kTextHeadIndexLow));
        Put(75, platform::StringText(kTextHeadIndexClose));
        WriteLine();
        row(0);
        row(0);
    } else if (headings == nullptr) {
        row(0);
        row(0);
        row(0);
        row(0);
    } else {
        // The rows differ by report: trades have two headings and a blank line, three in all; open
        // orders three and a blank, four in all; the spread order log four and a blank, five in
        // all. Statistics and spread end on their fourth heading with no blank line after it.
        row(statistics && cmLength ? 0 : headings->rows[0]);
        row(headings->rows[1]);
        if (headings->rows[2] != 0) row(headings->rows[2]);
        if (statistics || spread) {
            row(headings->rows[3]);
        } else {
            if (code == TC_REPORT_SPREAD_ORDER_LOG) row(headings->rows[3]);
            row(0);
        }
    }
    if (orderTrade) WriteBranchDealerLines();
}

// Call it once for each record before writing its lines. Branch and dealer are taken first because
// the page header started below prints them.
void CFOReport::StartOrderRecord(HostMessage& record) {
    FO_REPORT_STATE& s = State();
    if (record.Has(fo_record::kBranchAt, 2)) {
        // The bytes are swapped inside the record itself, so a second call on the same record
        // would swap them back.
        CUtility::ReverseBytes(record.data + fo_record::kBranchAt, 2);
        int16_t branch = 0;
        std::memcpy(&branch, record.data + fo_record::kBranchAt, 2);
        // The first branch that is not 0 is kept for the rest of the report.
        if (s.branchId == 0) s.branchId = branch;
    }
    if (s.takeDealerFromEntry == 1 && record.Has(fo_record::kOrderDealerAt, 4))
        s.dealerId = record.Be32(fo_record::kOrderDealerAt);
    // A count of 1 or less means no page has been headed yet. The exchange name goes out here and
    // so stands on the first page alone; later pages come from the check below.
    if (s.lineNumber <= 1) {
        WriteRaw("\n");
        ++s.lineNumber;
        std::memset(s.line, 0, sizeof s.line);
        WritePageHeader();
        StartReportPage(record);
    }
    if (s.lineNumber > m_LinesPerPage) {
        WriteRaw("\f");
        StartReportPage(record);
    }
}

void CFOReport::StartSpreadOrderRecord(HostMessage& record) { StartOrderRecord(record); }

void CFOReport::WriteBranchDealerLines() {
    FO_REPORT_STATE& s = State();
    Blank();
    Put(0, platform::StringText(kTextBranchIdLabel));
    Put(12, Blanked(s.branchId, 3));
    WriteLine();
    Blank();
    Put(0, platform::StringText(kTextDealerIdLabel));
    Put(12, Blanked(s.dealerId, 5));
    WriteLine();
    Blank();
    WriteLine();
}

// The newline is sent separately, so the working line stays blank and does not keep a line end as
// it does after WriteLine.
void CFOReport::WriteBlankLine() {
    Blank();
    WriteRaw(State().line);
    WriteRaw("\n");
    ++State().lineNumber;
}

void CFOReport::WriteNoRecordsLine(const HostMessage& record) {
    const int id = TextOf(kNoRecords, host::HeaderCode(record.data));
    if (id == 0) return;
    FO_REPORT_STATE& s = State();
    // Zeros rather than blanks, so the line ends right behind the text instead of being padded to
    // full width.
    std::memset(s.line, 0, sizeof s.line);
    std::snprintf(s.line, kClosingTextRoom + 1, "%s", platform::StringText(id));
    WriteLine();
}

void CFOReport::WriteGrossTotal(double bought, double sold) {
    WriteBlankLine();
    Blank();
    Put(0, platform::StringText(kTextGrossTotal));
    char sum[32];
    // Right-aligned in ten characters: 1234.50 bought and 100.00 sold give 1334.50 behind three
    // blanks.
    std::snprintf(sum, sizeof sum, "%10.2f", bought + sold);
    Put(60, sum);
    WriteRaw(State().line);
    WriteRaw("\n");
    ++State().lineNumber;
    WriteBlankLine();
}

void CFOReport::WriteEndOfReport(const HostMessage& record) {
    FO_REPORT_STATE& s = State();
    Blank();
    WriteLine();
    const int id = TextOf(kEndOfReport, host::HeaderCode(record.data));
    if (id == 0) return;
    Put(20, std::string(platform::StringText(id)).substr(0, kClosingTextRoom));
    const size_t n = std::strlen(s.line);
    // As with the title, the newline of the WriteLine above is still in the line, so this adds an
    // empty line and the form feed. The third byte copied is the terminator.
    std::memcpy(s.line + n, "\n\f", 3);
    WriteRaw(s.line);
    ++s.lineNumber;
}

// Keeps a group of lines together. With 60 lines a page and lineNumber 58, a reserve of 2 stays on
// the page, while a reserve of 3 makes 61 and starts a new one.
void CFOReport::PageCheck(const HostMessage& record, int reserve) {
    if (State().lineNumber + reserve > m_LinesPerPage) {
        WriteRaw("\f");
        StartReportPage(record);
    }
}

// Unlike PageCheck it writes no header and leaves pageNumber as it is.
void CFOReport::ShortPageCheck(int reserve) {
    if (State().lineNumber + reserve > m_LinesPerPage) {
        WriteRaw("\f");
        State().lineNumber = 1;
    }
}

// Counts two lines, the text and a blank one, and does no page check of its own.
void CFOReport::WriteTextLine(int id) {
    FO_REPORT_STATE& s = State();
    std::memset(s.line, 0, sizeof s.line);
    std::snprintf(s.line, kReportColumns + 2, "%s", platform::StringText(id));
    WriteLine();
    Blank();
    WriteLine();
}
