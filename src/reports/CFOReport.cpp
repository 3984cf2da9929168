// The derivatives report object: its construction, the start of every
// report (its state reset and its files named), its fonts and printer, and
// the print-now question.
#include "reports/CFOReport.h"

#include <cstdio>
#include <cstring>

#include "common/TransactionCodes.h"
#include "host/HostWire.h"
#include "printing/COTPrintHelper.h"
#include "reports/CPrintSelector.h"
#include "reports/CReportStatDialog.h"
#include "reports/ReportHost.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kRequestBlockSize = 2588;
// Stands until SetupReportPrinter takes the printer's own count.
constexpr int kDefaultLinesPerPage = 60;
constexpr const char* kNormalMarketText = "NORMAL ";
constexpr const char* kInteractivePrompt = "Do you want to print Interactive Reports ?";
constexpr const char* kBroadcastPrompt = "Do you want to print Broadcast Reports ?";

// What the start of a report takes of its code: the reprint copy's suffix,
// the request file's digit, the report type and the two path endings.
struct ReportCodeInfo {
    int16_t code;
    const char* suffix;
    const char* digit;
    // Indexes m_ReportPaths, where NamePaths keeps the report's path.
    int type;
    const char* reportKind;
    const char* dataKind;
    // For an interactive report this indexes m_Received and m_Finished; -1 keeps BeginReport away
    // from them.
    int interactive;  // InteractiveReport or -1
};
constexpr ReportCodeInfo kCodes[] = {
    {TC_REPORT_OPEN_ORDERS, "A01", "1", kTypeOpenOrders, "OO", "OD", kReportOpenOrders},
    {TC_REPORT_ORDER_LOG, "A02", "2", kTypeOrderLog, "OL", "LD", kReportOrderLog},
    {TC_REPORT_TRADES_TODAY, "A03", "3", kTypeTradesToday, "TD", "TT", kReportTradesToday},
    {TC_BHAV_SECURITY, "A04", "4", kTypeMarketStatistics, "MS", "MD", -1},
    {TC_BHAV_INDEX, "A05", "7", kTypeMarketIndex, "IN", "", -1},
    {TC_BHAV_SPREAD, "A08", "8", kTypeSpreadMarketStatistics, "SMS", "SMD", -1},
    {TC_REPORT_SPREAD_ORDER_LOG, "A06", "5", kTypeSpreadOrderLog, "SPL", "SLD", kReportSpreadOrderLog},
    {TC_REPORT_SPREAD_TRADES_TODAY, "A07", "6", kTypeSpreadTradesToday, "SPT", "STT", kReportSpreadTradesToday},
};

// Returns null for a code the table does not hold; the callers test for it, and the files are then
// named without a kind.
const ReportCodeInfo* InfoOf(int16_t code) {
    for (const ReportCodeInfo& c : kCodes)
        if (c.code == code) return &c;
    return nullptr;
}

const char* UserTypeLetter(int16_t userType) {
    switch (userType) {
    case 0: return "D";
    case 4: return "C";
    case 5: return "B";
    default: return "";
    }
}

void CopyField(char* dst, size_t room, const HostMessage& m, size_t at, size_t n) {
    // The target is zero-filled first, so it ends up empty when the message is too short and
    // terminated when it is not: of 25 bytes for a room of 20, 19 are copied.
    std::memset(dst, 0, room);
    if (m.Has(at, n)) std::memcpy(dst, m.data + at, std::min(n, room - 1));
}

}  // namespace

CFOReport::CFOReport()
    : m_pState(new FO_REPORT_STATE()),
      m_pBhavState(new FO_REPORT_STATE()),
      m_pRequestBlock(new uint8_t[kRequestBlockSize]()) {
    m_pPrinter = std::make_unique<COTPrintHelper>();
    m_pPrintSelector = std::make_unique<CPrintSelector>(nullptr);
    m_pState->status = 0;
    m_Market = 1;
    m_Flag1 = m_Flag2 = 0;
    m_Flag0 = 1;
    std::strcpy(m_CurrentMarketText, kNormalMarketText);
    for (std::string& path : m_ReportPaths) path.clear();
    m_PrintNow = 1;
    m_SaveChoice = 0;
    m_LinesPerPage = kDefaultLinesPerPage;
}

CFOReport::~CFOReport() {
    m_pPrinter.reset();
    // Both states are held by plain owning pointers, so they have to be deleted by hand.
    delete m_pState;
    delete m_pBhavState;
    m_pState = m_pBhavState = nullptr;
    m_pRequestBlock.reset();
    m_pPrintSelector.reset();
}

// Totals, page counts and grouping keys are put back, but not status, record counts, date, dealer
// or member: BeginReport and BeginCMBhavCopy have filled those before they call this.
void CFOReport::ResetState(FO_REPORT_STATE& s) {
    s.lastAccount[0] = '\0';
    s.branchId = 0;
    s.pageNumber = 0;
    s.lineNumber = 0;
    s.contractBuyQty = s.contractBuyValue = s.contractSellQty = s.contractSellValue = 0;
    s.accountBuyQty = s.accountBuyValue = s.accountSellQty = s.accountSellValue = 0;
    s.dealerBuyQty = s.dealerBuyValue = s.dealerSellQty = s.dealerSellValue = 0;
    s.branchBuyQty = s.branchBuyValue = s.branchSellQty = s.branchSellValue = 0;
    s.grandBoughtQty = s.grandBoughtValue = s.grandSoldQty = s.grandSoldValue = 0;
    s.msGrandQty = s.msGrandValue = 0;
    s.marketQty = s.marketValue = 0;
    s.contract1 = FO_CONTRACT_KEY{};
    s.contract2 = FO_CONTRACT_KEY{};
    // The keys of the order and trade layouts start afresh with each report:
    // kept, the next report of a download would open without its market line.
    s.corporateAction[0] = '\0';
    s.branchName[0] = '\0';
    s.orderMarketType = 0;
    s.contractBlocksWritten = s.contractChanged = 0;
    s.currentMarketType = 0;
    s.takeDealerFromEntry = 1;
}

// The date, the dealer id and the user type must be in the state before NamePaths runs, because it
// builds the file names from them and not from the header it is given.
void CFOReport::BeginReport(const uint8_t* header, size_t length) {
    const HostMessage m{const_cast<uint8_t*>(header), length};
    FO_REPORT_STATE& s = State();
    s.status = 0;
    s.recordsReceived[0] = s.recordsReceived[1] = 0;
    s.reportDate = m.Be32(fo_record::kDateAt);
    CopyField(s.memberName, sizeof s.memberName, m, fo_record::kMemberNameAt, 25);
    s.dealerId = m.Be32(fo_record::kUserIdAt);
    m_UserId = s.dealerId;
    CopyField(s.dealerName, sizeof s.dealerName, m, fo_record::kDealerNameAt, 26);
    CopyField(s.memberId, sizeof s.memberId, m, fo_record::kMemberIdAt, 5);
    s.userType = m.Be16(fo_record::kUserTypeAt);
    if (CReportStatDialog* dialog = GetStatusDialog()) {
        char user[16];
        std::snprintf(user, sizeof user, "%4d", static_cast<int>(m_UserId));
        dialog->m_UserText = user;
        dialog->m_MemberText = s.memberId;
    }
    ResetState(s);
    // Cleared first, so a code outside the table leaves the name empty.
    std::memset(m_ReportFileName, 0, sizeof m_ReportFileName);
    const int16_t code = host::HeaderCode(header);
    if (const ReportCodeInfo* info = InfoOf(code)) {
        if (info->interactive >= 0) {
            m_Received[info->interactive] = 0;
            m_Finished[info->interactive] = 0;
        }
        if (code == TC_BHAV_SECURITY) m_ClosingPricesStored = 0;
        // User 123 with the trades report gives TRPT00123.A03; the modulus keeps the last five
        // digits of a longer id.
        std::snprintf(m_ReportFileName, sizeof m_ReportFileName, "TRPT%05d.%s", static_cast<int>(m_UserId) % 100000,
                      info->suffix);
        std::strcpy(s.reportDigit, info->digit);
    }
    // The buffer's length is tested before the header's length field is read. A security bhav copy
    // of this record length has CMBHAV put into its file name, which keeps it apart from another
    // report of the same code.
    const bool cmBhav = code == TC_BHAV_SECURITY && length >= fo_record::kLengthAt + 2 &&
                        host::HeaderLength(header) == fo_record::kCmBhavRecordLength;
    NamePaths(m, code, 5, cmBhav, true);
    s.currentOutput = nullptr;
}

// Does the work of BeginReport for a record whose fields may be turned already, but leaves the
// status dialog and the interactive flags alone and names the files with four id digits instead of
// five.
void CFOReport::BeginCMBhavCopy(const uint8_t* header, size_t length, int market, int reverse) {
    const HostMessage m{const_cast<uint8_t*>(header), length};
    FO_REPORT_STATE& s = State();
    // Without the reverse flag the fields are in machine order already.
    auto take32 = [&](size_t at) {
        if (reverse) return m.Be32(at);
        // Bytes the record does not have read as 0. memcpy is used because the field need not be
        // aligned.
        int32_t v = 0;
        if (m.Has(at, 4)) std::memcpy(&v, header + at, 4);
        return v;
    };
    auto take16 = [&](size_t at) {
        if (reverse) return m.Be16(at);
        int16_t v = 0;
        if (m.Has(at, 2)) std::memcpy(&v, header + at, 2);
        return v;
    };
    s.status = 0;
    s.recordsReceived[0] = s.recordsReceived[1] = 0;
    s.reportDate = take32(fo_record::kDateAt);
    CopyField(s.memberName, sizeof s.memberName, m, fo_record::kMemberNameAt, 25);
    s.dealerId = take32(fo_record::kUserIdAt);
    m_UserId = s.dealerId;
    CopyField(s.dealerName, sizeof s.dealerName, m, fo_record::kDealerNameAt, 26);
    CopyField(s.memberId, sizeof s.memberId, m, fo_record::kMemberIdAt, 5);
    s.userType = take16(fo_record::kUserTypeAt);
    ResetState(s);
    std::memset(m_ReportFileName, 0, sizeof m_ReportFileName);
    const int16_t code = host::HeaderCode(header);
    const ReportCodeInfo* info = InfoOf(code);
    // The spread code gets no reprint name here, and the false passed to NamePaths keeps its paths
    // without a kind.
    if (info && code != TC_BHAV_SPREAD) {
        if (code == TC_BHAV_SECURITY) m_ClosingPricesStored = 0;
        std::snprintf(m_ReportFileName, sizeof m_ReportFileName, "TRPT%05d.%s", static_cast<int>(m_UserId) % 100000,
                      info->suffix);
        std::strcpy(s.reportDigit, info->digit);
    }
    NamePaths(m, code, 4, market == 0 && code == TC_BHAV_SECURITY, false);
    s.currentOutput = nullptr;
}

void CFOReport::NamePaths(const HostMessage& header, int16_t code, int userDigits, bool cmBhav, bool spreadCase) {
    (void)header;
    FO_REPORT_STATE& s = State();
    int16_t year = 0, date[3] = {}, time[4] = {};
    CUtility::SplitExchTime(static_cast<uint32_t>(s.reportDate), year, date, time);
    char stem[64];
    // With date[2] = 7, date[1] = 3 and dealer 42, five digits give 070300042 and four give
    // 07030042. The modulus must match the width, or a longer id would overrun it.
    std::snprintf(stem, sizeof stem, "%02d%02d%0*d", date[2], date[1], userDigits,
                  static_cast<int>(s.dealerId) % (userDigits == 5 ? 100000 : 10000));
    // The dot, the user letter and the kind make the extension: user type 5 with the trades report
    // gives .BTD for the report and .BTT for its data.
    std::string base = GetReportFolder(m_Market) + stem + (cmBhav ? "CMBHAV" : "") + "." + UserTypeLetter(s.userType);
    std::string reportPath = base, dataPath = base;
    const ReportCodeInfo* info = InfoOf(code);
    if (info && (spreadCase || code != TC_BHAV_SPREAD)) {
        reportPath += info->reportKind;
        dataPath += info->dataKind;
        m_ReportPaths[info->type] = reportPath;
        if (code == TC_BHAV_SECURITY) m_BroadcastPaths[kBroadcastStatistics] = reportPath;
        if (code == TC_BHAV_SPREAD) m_BroadcastPaths[kBroadcastSpreadStatistics] = reportPath;
    }
    // snprintf cuts a path longer than the array and still terminates it, while m_ReportPaths
    // keeps the path whole.
    std::snprintf(s.reportPath, sizeof s.reportPath, "%s", reportPath.c_str());
    std::snprintf(s.dataPath, sizeof s.dataPath, "%s", dataPath.c_str());
}

void CFOReport::CreateReportFont(LOGFONT* font, int height, const char* face) {
    CReport::CreateReportFont(font, height, face);
    // The base class fills in the LOGFONT first; the old GDI font is then released before the
    // state's object takes the new one.
    State().font.DeleteObject();
    State().font.CreateFontIndirect(font);
}

void CFOReport::InitLogFont(LOGFONT* font) {
    CReport::InitLogFont(font);
    // A font the state already has is kept, whereas CreateReportFont replaces it.
    if (State().font.GetSafeHandle() == nullptr) State().font.CreateFontIndirect(font);
}

// The not-traded footnote of the printed statistics belongs to their printing.
void CFOReport::PrintFootnote() {}

void CFOReport::FormatReportTitle(char* dst, int16_t code) { CReport::FormatReportTitle(dst, code); }

// Returns 0 before any layout member is set if the printer does not open. lineOffset is added to
// the printer's line count: 66 lines and an offset of -4 leave 62.
int CFOReport::SetupReportPrinter(int lineOffset, const char* port) {
    if (!OpenPrinter(port)) return 0;
    m_LeftMargin = m_pPrinter->charWidth;
    m_LineHeight = m_pPrinter->lineHeight;
    m_PrintCharsPerLine = m_pPrinter->charsPerLine;
    m_PrintLinesPerPage = m_pPrinter->linesPerPage + lineOffset;
    m_LinesPerPage = static_cast<int16_t>(m_PrintLinesPerPage);
    return 1;
}

void CFOReport::AskPrintReports(int mode) {
    if (mode != 0 && mode != 1) return;
    // One question per download or broadcast: the print that follows takes it.
    if (m_ChoiceSettled[mode]) return;
    CReportHost& host = GetReportHost();
    int market = m_Market;
    std::string key;
    // Interactive reports use the report's own user and market. Broadcasts use the current
    // market's user, or key 0 with the report's market while no market is logged on.
    if (mode == 1) {
        key = std::to_string(m_UserId);
    } else if (host.GetLoggedOnMarketCount() == 0) {
        key = "0";
    } else {
        market = host.GetCurrentMarket();
        key = std::to_string(host.GetUserId(market));
    }
    m_pPrintSelector->m_Prompt = mode == 1 ? kInteractivePrompt : kBroadcastPrompt;
    USER_VIEW_SETTINGS& view = host.ViewSettings(market);
    // Saved settings answer the question without a dialog. An answer from the dialog goes into the
    // host's settings for the market either way, but is written out only if the user chose to save
    // it.
    if (host.ReadUserViewSettings(key, market)) {
        m_PrintNow = mode == 1 ? view.IntRptPrint : view.BstRptPrint;
    } else {
        m_pPrintSelector->DoModal();
        m_PrintNow = m_pPrintSelector->GetPrintChoice();
        m_SaveChoice = m_pPrintSelector->GetSaveChoice();
        (mode == 1 ? view.IntRptPrint : view.BstRptPrint) = m_PrintNow;
        if (m_SaveChoice) host.WriteUserViewSettings(key, market);
    }
    m_ChoiceSettled[mode] = 1;
}

void CFOReport::PrintDownloadedReports(int mode) {
    AskPrintReports(mode);
    // The answer serves this one print: clearing the flag makes the next download or broadcast ask
    // again. If the question was settled earlier, the call above has returned at once and
    // m_PrintNow still holds that answer.
    if (mode == 0 || mode == 1) m_ChoiceSettled[mode] = 0;
    CReport::PrintDownloadedReports(mode);
}
