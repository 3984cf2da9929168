// The capital-market report object: its construction, the start of every
// report (its work area reset, its files named and opened), the records'
// dispatch, the trailer with its copies and request-file stamp, the page
// frame and the print decision.
#include "reports/CCMReport.h"

#include <cstdio>
#include <cstring>

#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "host/HostWire.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "printing/COTPrintHelper.h"
#include "reports/CPrintSelector.h"
#include "reports/CRRQData.h"
#include "reports/CReportStatDialog.h"
#include "reports/ReportHost.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kRequestBlockSize = 1564;
constexpr int kDefaultLinesPerPage = 60;
// Added to the printer's own line count in SetupPrinterPage. A printer of 70 lines gives text
// pages of 60 lines and printed pages of 63.
constexpr int kPrinterLineOffset = -10;
constexpr int kPrintedLinesOverPage = 3;
constexpr const char* kInteractivePrompt = "Do you want to print Interactive Reports ?";
constexpr const char* kBroadcastPrompt = "Do you want to print Broadcast Reports ?";
constexpr const char* kFileCreationError = "File Creation Error";
constexpr const char* kReportFileFailed = "Report file could not be created !";
constexpr const char* kDataFileFailed = "Data file could not be created !";
constexpr const char* kStatisticsNotPrinted = "MS Report cant be printed";
constexpr const char* kStatisticsCaption = "Report Printing Error";
constexpr const char* kIndexNotPrinted = "Index Report cant be printed";
constexpr const char* kIndexCaption = "Report Error";

// What a report's code selects.
struct CMCodeInfo {
    int16_t code;
    // Kept in the work area as kindDigit. UpdateRequestFile turns '1' to '5' into the numbers 1 to
    // 5, so a new row with another character would not be stamped.
    char digit;
    // Extension of the TRPT copy, which is a second file beside the report text and not the
    // report's own name.
    const char* copyExtension;
    // Follows the user type letter in the report's extension: letter "D" and code "OO" make
    // ".DOO".
    const char* reportCode;
    const char* dataCode;
    const char* companion;   // the N-file's extension; null none
    const char* printCode;   // the broadcast print document's code; null none
    int type;
};
// Looked up by transaction code through InfoOf. The two security statistics codes differ only in
// that code, so they share their file names, their digit and their slot in m_ReportPaths. The last
// column also indexes kReportTypes.
constexpr CMCodeInfo kCodes[] = {
    {TC_REPORT_OPEN_ORDERS, '1', "A01", "OO", "OD", "NOD", nullptr, kTypeOpenOrders},
    {TC_REPORT_ORDER_LOG, '2', "A02", "OL", "LD", "NLD", nullptr, kTypeOrderLog},
    {TC_REPORT_TRADES_TODAY, '3', "A03", "TD", "TT", "NTT", nullptr, kTypeTradesToday},
    {TC_BHAV_SECURITY, '4', "A04", "MS", "MD", nullptr, "PR", kTypeMarketStatistics},
    {TC_BHAV_INTERIM, '4', "A04", "MS", "MD", nullptr, "PR", kTypeMarketStatistics},
    {TC_BHAV_INDEX, '5', "A05", "IN", "ID", nullptr, "PT", kTypeMarketIndex},
};

// Returns null for a code without a row. BeginReport and OnHeader stop on that null before they
// name or open a file.
const CMCodeInfo* InfoOf(int16_t code) {
    for (const CMCodeInfo& c : kCodes)
        if (c.code == code) return &c;
    return nullptr;
}

// First character of the report's extension. Other user types give an empty string, so the
// extension is then the report code alone, as in ".OO".
const char* UserTypeLetter(int16_t userType) {
    switch (userType) {
    case 0: return "D";
    case 4: return "C";
    case 5: return "B";
    default: return "";
    }
}

// Reverses a numeric field in place, and leaves it untouched when it does not lie whole within the
// record. Calling it twice on one field would undo the turn.
void Turn(uint8_t* record, size_t length, size_t at, size_t n) {
    if (at + n <= length) CUtility::ReverseBytes(record + at, static_cast<int>(n));
}

// Copies the bytes out because a field's offset need not suit the type's alignment. A field that
// runs past the record's end reads as zero.
template <typename T>
T Take(const uint8_t* record, size_t length, size_t at) {
    T v{};
    if (at + sizeof v <= length) std::memcpy(&v, record + at, sizeof v);
    return v;
}

// The text ends at the first NUL, after n bytes or at the record's end, whichever comes first, so
// the field needs no terminator. An offset past the end gives an empty string.
std::string Field(const uint8_t* record, size_t length, size_t at, size_t n) {
    if (at >= length) return {};
    const char* p = reinterpret_cast<const char*>(record + at);
    const size_t room = std::min(n, length - at);
    return std::string(p, strnlen(p, room));
}

bool IsStatistics(int16_t code) { return code == TC_BHAV_SECURITY || code == TC_BHAV_INTERIM; }
bool IsBroadcast(int16_t code) { return IsStatistics(code) || code == TC_BHAV_INDEX; }

}  // namespace

CCMReport::CCMReport() : m_pRequestBlock(new uint8_t[kRequestBlockSize]()) {
    m_Market = 0;
    m_pPrinter = std::make_unique<COTPrintHelper>();
    m_pPrintSelector = std::make_unique<CPrintSelector>(nullptr);
    // Holds until SetupPrinterPage first succeeds, so text reports can be paged without a printer.
    m_LinesPerPage = kDefaultLinesPerPage;
    m_PrintNow = 1;
    m_SaveChoice = 0;
}

CCMReport::~CCMReport() {
    m_pPrinter.reset();
    m_pPrintSelector.reset();
}

void CCMReport::CreateReportFont(LOGFONT* font, int height, const char* face) {
    // The base runs first on the same LOGFONT, so m_Font is built from whatever it leaves there.
    // The old font is deleted before the new one is created.
    CReport::CreateReportFont(font, height, face);
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(font);
}

void CCMReport::InitLogFont(LOGFONT* font) {
    CReport::InitLogFont(font);
    // Creates a font only when none is held. OnTrailer deletes the font, so the next report can
    // get a new one here.
    if (m_Font.GetSafeHandle() == nullptr) m_Font.CreateFontIndirect(font);
}

void CCMReport::FormatReportTitle(char* dst, int16_t code) { CReport::FormatReportTitle(dst, code); }

void CCMReport::PostReportDone(WPARAM report, LPARAM empty) {
    CReportStatDialog* dialog = GetStatusDialog();
    // Posted and not sent, so the report does not wait for the dialog to handle it. With no dialog
    // or no window the message is dropped.
    if (dialog && dialog->GetSafeHwnd()) dialog->PostMessage(WM_REPORT_DONE, report, empty);
}

int CCMReport::SetupPrinterPage(const char* port) {
    if (!OpenPrinter(port)) return 0;
    m_LeftMargin = m_pPrinter->charWidth;
    m_LinePitch = m_pPrinter->lineHeight;
    m_CharsPerLine = m_pPrinter->charsPerLine;
    // The text file's page length; the printed pages hold three lines more.
    m_LinesPerPage = static_cast<int16_t>(m_pPrinter->linesPerPage + kPrinterLineOffset);
    m_PrintLinesPerPage = m_LinesPerPage + kPrintedLinesOverPage;
    return 1;
}

// ---- The start of a report -------------------------------------------------

void CCMReport::BeginReport(const uint8_t* header, size_t length) {
    // The date, user type and user id must already be in host byte order. OnHeader turns them in
    // place before it calls this.
    CM_REPORT_STATE& s = m_State;
    const int16_t code = host::HeaderCode(header);
    // Brings back the member defaults, with firstData true and open false, so no total, group key
    // or flag of the last report carries over.
    s = CM_REPORT_STATE{};
    s.code = code;
    s.reportDate = Take<int32_t>(header, length, cm_record::kDateAt);
    s.userType = Take<int16_t>(header, length, cm_record::kUserTypeAt);
    // Cut to the buffer if need be: memberId keeps at most 5 characters and memberName 25, each
    // with its terminator.
    std::snprintf(s.memberId, sizeof s.memberId, "%s",
                  Field(header, length, cm_record::kMemberIdAt, cm_record::kMemberIdLength).c_str());
    std::snprintf(s.memberName, sizeof s.memberName, "%s",
                  Field(header, length, cm_record::kMemberNameAt, cm_record::kMemberNameLength).c_str());
    // Only the low 16 bits of the user id are kept, and the file names show them.
    s.userId = static_cast<uint16_t>(Take<int32_t>(header, length, cm_record::kUserIdAt) & 0xFFFF);
    m_UserId = s.userId;
    if (CReportStatDialog* dialog = GetStatusDialog()) {
        char user[16];
        std::snprintf(user, sizeof user, "%4d", static_cast<int>(s.userId));
        dialog->m_UserText = user;
        dialog->m_MemberText = s.memberId;
    }
    // The summary lies outside m_State, so the reset above does not reach it.
    for (auto& section : m_Summary)
        for (CM_SUMMARY_ENTRY& e : section) e = CM_SUMMARY_ENTRY{};
    // An empty name tells OnTrailer that there is no copy to make.
    std::memset(m_ReportFileName, 0, sizeof m_ReportFileName);
    const CMCodeInfo* info = InfoOf(code);
    // For an unknown code the paths stay empty and kindDigit stays 0.
    if (info == nullptr) return;
    s.kindDigit = info->digit;
    // A header user id of 70000 has become 4464 here, so its open orders report gets the copy name
    // TRPT04464.A01.
    std::snprintf(m_ReportFileName, sizeof m_ReportFileName, "TRPT%05d.%s", static_cast<int>(s.userId),
                  info->copyExtension);
    int16_t year = 0, date[3] = {}, time[4] = {};
    CUtility::SplitExchTime(static_cast<uint32_t>(s.reportDate), year, date, time);
    char stem[32];
    // With 15 in date[2], 3 in date[1], user 4464 and user type 4, the stem is "15034464.C". The
    // open orders report is then "15034464.COO" and its data file "15034464.COD". The year is not
    // part of the name.
    std::snprintf(stem, sizeof stem, "%02d%02d%04d.%s", date[2], date[1], static_cast<int>(s.userId),
                  UserTypeLetter(s.userType));
    const std::string base = GetReportFolder(0) + stem;
    s.reportPath = base + info->reportCode;
    s.dataPath = base + info->dataCode;
    m_ReportPaths[info->type] = s.reportPath;
    // The broadcast reports print from their report text (the print layer
    // makes no print file to spool).
    if (IsStatistics(code)) m_BroadcastPaths[kBroadcastStatistics] = s.reportPath;
    if (code == TC_BHAV_INDEX) m_BroadcastPaths[kBroadcastIndex] = s.reportPath;
    const int interactive = kReportTypes[info->type].interactive;
    // A negative index marks a type that has no received and finished flags.
    if (interactive >= 0) {
        m_Received[interactive] = 0;
        m_Finished[interactive] = 0;
    }
}

int CCMReport::OnHeader(uint8_t* record, size_t length) {
    // The fields are turned inside the caller's buffer, and this must come before BeginReport,
    // which reads them as host numbers.
    Turn(record, length, cm_record::kDateAt, 4);
    Turn(record, length, cm_record::kUserTypeAt, 2);
    Turn(record, length, cm_record::kUserIdAt, 4);
    // A header may arrive while the last report still has files open. They are closed before
    // BeginReport replaces the paths.
    CloseFiles();
    BeginReport(record, length);
    CM_REPORT_STATE& s = m_State;
    const CMCodeInfo* info = InfoOf(s.code);
    // The record counts as handled, but open stays false, so ProcessRecord refuses the data and
    // trailer that follow.
    if (info == nullptr) return 1;
    // Kept for EntriesToRead, which uses it to mark this report incomplete when a record is short.
    m_CompleteFlag = kReportTypes[info->type].complete;
    BeginWriting(kReportTypes[info->type].printTitle, m_CompleteFlag);
    PurgeOldReports(s.code, s.userType);
    // The result is not needed: without a printer the last page length, or the default of 60,
    // still pages the text file.
    SetupPrinterPage();
    if (!OpenFileQuietly(m_ReportFile, s.reportPath, kOpenCreateWrite, true)) {
        ShowBox(kReportFileFailed, kFileCreationError, MB_OK);
        return kProcessFailed;
    }
    // From here ProcessRecord accepts the report's sections, data and trailer.
    s.open = true;
    if (!OpenFileQuietly(m_DataFile, s.dataPath, kOpenCreateWrite, true)) {
        ShowBox(kDataFileFailed, kFileCreationError, MB_OK);
        return 0;
    }
    if (info->companion) {
        // Works on a copy, because SetCompanionExtension changes the path it is given and dataPath
        // is needed again for printing.
        std::string companion = s.dataPath;
        SetCompanionExtension(companion, s.code);
        if (!OpenFileQuietly(m_CompanionFile, companion, kOpenCreateWrite, true)) {
            ShowBox(kDataFileFailed, kFileCreationError, MB_OK);
            return 0;
        }
    }
    return 1;
}

void CCMReport::CloseFiles() {
    m_ReportFile.reset();
    m_DataFile.reset();
    m_CompanionFile.reset();
}

// ---- The records --------------------------------------------------------------

int CCMReport::ProcessRecord(uint8_t* record, size_t length, int /*market*/) {
    // The kind byte is read next, so the record must reach beyond it.
    if (record == nullptr || length <= report_record::kKindAt) return kProcessFailed;
    const char kind = static_cast<char>(record[report_record::kKindAt]);
    const int16_t code = host::HeaderCode(record);
    switch (kind) {
    case report_record::kHeader: return OnHeader(record, length);
    case cm_record::kSecondSection:
    case cm_record::kThirdSection:
        // A section marker for another code, or with no open report, is passed over and still
        // returns 1, whereas data and trailers in that case fail.
        if (m_State.open && code == m_State.code) OnSection(kind);
        return 1;
    case cm_record::kData:
        if (!m_State.open || m_State.error || code != m_State.code) return kProcessFailed;
        switch (code) {
        case TC_REPORT_OPEN_ORDERS:
            // OnTrailer posts the report-done message of an interactive report only if its
            // received flag is set.
            m_Received[kReportOpenOrders] = 1;
            OnOrderRecord(record, length);
            break;
        case TC_REPORT_ORDER_LOG:
            m_Received[kReportOrderLog] = 1;
            OnOrderRecord(record, length);
            break;
        case TC_REPORT_TRADES_TODAY:
            m_Received[kReportTradesToday] = 1;
            OnTradeRecord(record, length);
            break;
        case TC_BHAV_SECURITY:
        case TC_BHAV_INTERIM: OnStatisticsRecord(record, length); break;
        case TC_BHAV_INDEX: OnIndexRecord(record, length); break;
        default: break;
        }
        m_State.dataSeen = true;
        // Cleared after the handler has run, so the handler still sees firstData true during the
        // report's first data record.
        m_State.firstData = false;
        return 1;
    case report_record::kTrailer:
        if (!m_State.open || code != m_State.code) return kProcessFailed;
        return OnTrailer();
    default: return 1;
    }
}

// ProcessRecord calls this only for the second and third section markers, so the either-or on the
// last line covers each case.
void CCMReport::OnSection(char kind) {
    CM_REPORT_STATE& s = m_State;
    if (IsStatistics(s.code)) {
        if (kind == cm_record::kSecondSection) s.secondSection = true;
        if (kind == cm_record::kThirdSection) s.thirdSection = true;
    }
    s.newSection = true;
    (kind == cm_record::kSecondSection ? s.secondStart : s.thirdStart) = true;
}

int CCMReport::OnTrailer() {
    CM_REPORT_STATE& s = m_State;
    const CMCodeInfo* info = InfoOf(s.code);
    // Must be set before the closing lines are written, because Break looks at it to decide
    // whether a new page gets a header.
    s.inTrailer = true;
    // A report in error gets no closing text, but the steps after this block, from closing the
    // files on, still run.
    if (!s.error) {
        if (!s.dataSeen) {
            // No data handler has run for this report, so the page header is written here ahead of
            // the message line.
            WritePageHeader();
            std::string line = Blank();
            switch (s.code) {
            case TC_REPORT_OPEN_ORDERS: Put(line, 20, "**** NO OPEN ORDER RECORDS FOR THIS REPORT ****"); break;
            case TC_REPORT_ORDER_LOG: Put(line, 20, "****** NO ORDER LOG RECORDS FOR THIS REPORT ******"); break;
            case TC_REPORT_TRADES_TODAY:
                Put(line, 20, "****** NO TRADES DONE TODAY RECORDS FOR THIS REPORT ******");
                break;
            case TC_BHAV_INDEX: Put(line, 20, "****** NO MARKET INDICES  RECORDS FOR THIS REPORT ******"); break;
            default: Put(line, 20, "****** NO MARKET STATISTICS RECORDS FOR THIS REPORT ******"); break;
            }
            Out(line);
            PostReportDone(1, 1);
        } else {
            const int interactive = info ? kReportTypes[info->type].interactive : -1;
            // The message goes out before the closing lines are written. A type with a negative
            // index posts nothing here.
            if (interactive >= 0 && m_Received[interactive]) {
                PostReportDone(static_cast<WPARAM>(kReportTypes[info->type].dialogNumber), 0);
                m_Finished[interactive] = 1;
            }
            if (IsStatistics(s.code))
                WriteStatisticsClosing();
            else if (s.code == TC_BHAV_INDEX) {
                WriteIndustryTree();
                OutBlank();
                std::string line = Blank();
                Put(line, 20, "******   END OF MARKET INDICES  REPORT ******");
                Out(line);
            } else
                WriteOrderTradeClosing();
        }
    }
    // The copying and printing below open these files again by path, so the text must be written
    // out and the files released first.
    CloseFiles();
    const std::string folder = GetReportFolder(0);
    if (IsBroadcast(s.code)) {
        const bool statistics = IsStatistics(s.code);
        // Settles mode 0, so the second DecidePrinting inside PrintDownloadedReports returns at
        // once and the user is not asked twice for one report.
        DecidePrinting(0);
        if (m_PrintNow) {
            // Replaces the two-character report code at the end of the path: "15034464.DMS"
            // becomes "15034464.DPR" and "15034464.DIN" becomes "15034464.DPT".
            const std::string document = s.reportPath.substr(0, s.reportPath.size() - 2) + (statistics ? "PR" : "PT");
            if (PrintBroadcastReport(s.code, s.dataPath, document,
                                     statistics ? kPrintMarketStatistics : kPrintMarketIndices)) {
                // Drawn on the printer: the text is not spooled raw again.
                m_ReportPaths[statistics ? kTypeMarketStatistics : kTypeMarketIndex].clear();
                PrintDownloadedReports(0);
            } else {
                ShowBox(statistics ? kStatisticsNotPrinted : kIndexNotPrinted,
                        statistics ? kStatisticsCaption : kIndexCaption, MB_OK | MB_ICONERROR);
            }
        }
        // PrintDownloadedReports clears this too, but it does not run when printing is declined or
        // fails. Left set, the flag would make the next broadcast report reuse this answer.
        m_ChoiceSettled[0] = 0;
        // The reprint copy is made from the report text: no print file is written.
        CopyReportFile(folder + (statistics ? std::string("TRPT0000.A04") : std::string(m_ReportFileName)),
                       s.reportPath);
    } else if (m_ReportFileName[0] != '\0') {
        CopyReportFile(folder + m_ReportFileName, s.reportPath);
    }
    // A second trailer for the same report is refused once this is false.
    s.open = false;
    s.inTrailer = false;
    m_Font.DeleteObject();
    // A report that could not be written whole is not stamped as generated.
    if (!WriteFailed()) UpdateRequestFile();
    return 1;
}

void CCMReport::UpdateRequestFile() {
    const char digit = m_State.kindDigit;
    // An unknown code leaves the digit at 0, and nothing is stamped. Otherwise '3' is passed on as
    // 3. The call below needs its leading colons to reach the global function and not this method.
    if (digit < '1' || digit > '5') return;
    ::UpdateRequestFile(0, m_State.userId, digit - '0', m_State.reportDate);
}

// ---- The print decision -----------------------------------------------------

void CCMReport::DecidePrinting(int mode) {
    // The mode indexes the two entries of m_ChoiceSettled, so other values must stop here.
    if (mode != 0 && mode != 1) return;
    // While the flag is set, m_PrintNow keeps the earlier answer and neither the settings nor the
    // dialog is consulted.
    if (m_ChoiceSettled[mode]) return;
    CReportHost& host = GetReportHost();
    std::string key;
    // Interactive reports use the settings of the report's own user. Broadcast reports use those
    // of the user of the current market, or key "0" when no market is logged on.
    if (mode == 1)
        key = std::to_string(m_State.userId);
    else if (host.GetLoggedOnMarketCount() == 0)
        key = "0";
    else
        key = std::to_string(host.GetUserId(host.GetCurrentMarket()));
    m_pPrintSelector->m_Prompt = mode == 1 ? kInteractivePrompt : kBroadcastPrompt;
    USER_VIEW_SETTINGS& view = host.ViewSettings(m_Market);
    if (host.ReadUserViewSettings(key, m_Market)) {
        m_PrintNow = mode == 1 ? view.IntRptPrint : view.BstRptPrint;
    } else {
        // The user is asked only when no stored settings could be read for the key.
        m_pPrintSelector->DoModal();
        m_PrintNow = m_pPrintSelector->GetPrintChoice();
        m_SaveChoice = m_pPrintSelector->GetSaveChoice();
        (mode == 1 ? view.IntRptPrint : view.BstRptPrint) = m_PrintNow;
        // The answer is already in the view at this point. Without the save choice it stays there
        // and is not written out.
        if (m_SaveChoice) host.WriteUserViewSettings(key, m_Market);
    }
    m_ChoiceSettled[mode] = 1;
}

void CCMReport::PrintDownloadedReports(int mode) {
    DecidePrinting(mode);
    // Cleared as soon as the choice is made, so the next round decides afresh. The answer itself
    // stays in m_PrintNow for the test below.
    if (mode == 0 || mode == 1) m_ChoiceSettled[mode] = 0;
    if (!m_PrintNow) return;
    CReport::PrintDownloadedReports(mode);
}

// ---- The page frame ------------------------------------------------------------

int CCMReport::Width() const { return IsBroadcast(m_State.code) ? 115 : 80; }

// Overwrites in place and never lengthens the line, which keeps the columns fixed. "ABCD" at
// column 78 of an 80-column line writes only "AB", and a column outside the line writes nothing.
void CCMReport::Put(std::string& line, int column, const std::string& text) {
    if (column < 0 || static_cast<size_t>(column) >= line.size()) return;
    const size_t n = std::min(text.size(), line.size() - static_cast<size_t>(column));
    line.replace(static_cast<size_t>(column), n, text, 0, n);
}

// Right-aligns the text so that its last character falls on lastColumn: "123.45" with last column
// 19 fills columns 14 to 19. Text longer than lastColumn + 1 would start below column 0, and Put
// then writes nothing.
void CCMReport::PutEnd(std::string& line, int lastColumn, const std::string& text) {
    Put(line, lastColumn - static_cast<int>(text.size()) + 1, text);
}

void CCMReport::Emit(const std::string& text) { WriteText(m_ReportFile, text.data(), text.size()); }

// Page breaks rely on this count, so each line of the report text should go through here. Emit
// alone does not count, which suits the form feed in Break.
void CCMReport::Out(const std::string& line) {
    Emit(line + "\n");
    ++m_State.lineNumber;
}

void CCMReport::OutBlank() { Out(std::string()); }

// Adds no line end and counts no line, so the caller supplies the line end and the data file does
// not affect paging.
void CCMReport::EmitData(const std::string& line) { WriteText(m_DataFile, line.data(), line.size()); }

void CCMReport::EmitCompanion(const std::string& line) { WriteText(m_CompanionFile, line.data(), line.size()); }

void CCMReport::Break(int margin) {
    if (!Full(margin)) return;
    Emit("\f");
    // Closing lines that run over go to a page without a header, and the count simply starts again
    // at 1.
    if (m_State.inTrailer)
        m_State.lineNumber = 1;
    else
        WritePageHeader();
}

void CCMReport::WriteExchangeNameLine() {
    // Always 80 columns, whatever Width gives for the report.
    std::string line(80, ' ');
    Put(line, 20, platform::StringText(kTextExchangeName));
    Out(line);
}

void CCMReport::WritePageHeader() {
    if (IsBroadcast(m_State.code))
        WriteBroadcastPageHeader();
    else
        WriteInteractivePageHeader();
}

std::string CCMReport::PriceText(int32_t price) {
    char text[48] = {};
    FormatPrice(price, text);
    return text;
}

std::string CCMReport::MarketText(int marketType) {
    char text[48] = {};
    GetMarketTypeText(text, marketType);
    return text;
}

// Seven characters is also the length of the starting value of m_CurrentMarketWord, "NORMAL " with
// its blank. A shorter text comes back unpadded.
std::string CCMReport::MarketWord(int marketType) { return MarketText(marketType).substr(0, 7); }

std::string CCMReport::DateText(int32_t t) const {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeTextSp(t, date, nullptr, 1);
    return date;
}

int CCMReport::EntriesToRead(const uint8_t* record, size_t length, size_t countAt, size_t firstAt, size_t size) {
    // The count must already be in host byte order, since it is taken as it stands.
    const int16_t count = Take<int16_t>(record, length, countAt);
    if (count <= 0) return 0;
    // Only whole entries count: 100 bytes with the first entry at 20 and a size of 24 hold 3, so a
    // count of 5 is cut to 3. The length test keeps the unsigned subtraction from wrapping.
    const size_t held = length > firstAt ? (length - firstAt) / size : 0;
    if (static_cast<size_t>(count) <= held) return count;
    CUtility::WriteAppLog("Report record " + std::to_string(host::HeaderCode(record)) + " of " +
                          std::to_string(length) + " bytes names " + std::to_string(count) +
                          " entries it does not hold: the entries past its end are dropped");
    // The flag is -1 until a header with a known code has set it, and there is then no entry to
    // mark.
    if (m_CompleteFlag >= 0) m_Complete[m_CompleteFlag] = 0;
    return static_cast<int>(held);
}
