/*
 * Builds and posts the report request, and gives the report objects their shared helpers: code
 * texts, prices, titles, fonts and message boxes. The text helpers write into buffers the caller
 * owns, mostly through CopyText, which cuts at a length and then adds the terminator. m_Market
 * selects between the two markets' wording, price scale and set of reports, so it has to be set
 * before they are used. BeginWriting and SetAllComplete prepare the state that a failed write
 * changes and that the printing after a download reads.
 */
#include "reports/CReport.h"

#include <cstdio>
#include <cstring>

#include "host/CLogon.h"
#include "printing/COTPrintHelper.h"
#include "reports/CPrintSelector.h"
#include "reports/ReportHost.h"
#include "reports/TextIds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "platform/window/MessageBox.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kLongestCode = 3;  // a code text of 4 or more characters prints as "***"
constexpr int kMarketTypeLength = 20;
constexpr int kBookTextLength = 13;
constexpr int kTitleWidth = 31;
constexpr double kLargestCmPrice = 999999.99;
// The largest 32-bit value at seven decimals: 2147483647 / 10000000.
constexpr double kLargestCdPrice = 214.7483647;
constexpr int kCdPriceDecimals = 7;

// Copies at most `length` characters of a text and terminates it.
void CopyText(char* dst, const char* text, size_t length) {
    // The terminator comes on top of `length`, so `dst` needs length + 1 bytes: 14 for
    // kBookTextLength, 21 for kMarketTypeLength.
    const size_t n = std::min(std::strlen(text), length);
    std::memcpy(dst, text, n);
    dst[n] = '\0';
}
void CopyId(char* dst, int id, size_t length) { CopyText(dst, platform::StringText(id), length); }
void CutLongCode(char* dst) {
    if (std::strlen(dst) > kLongestCode) std::strcpy(dst, "***");
}
// A text of `width` characters at `at`, blank-filled.
void PutBlankFilled(char* at, size_t width, const std::string& text) {
    // The field gets no terminator, and a text longer than `width` is cut.
    std::memset(at, ' ', width);
    std::memcpy(at, text.data(), std::min(width, text.size()));
}

}  // namespace

CReport::CReport() = default;
CReport::~CReport() = default;

// The user id travels as a big-endian number, and a text that does not start with a number becomes
// 0. The other texts are blank-filled fields without a terminator.
void CReport::SendReportRequest(const REPORT_LOGON_RECORD& record) {
    REPORT_REQUEST request{};
    const int32_t user = std::atoi(record.userId.c_str());
    wire::PutBe32(request.userId, static_cast<uint32_t>(user));
    PutBlankFilled(request.memberId, sizeof request.memberId, record.memberId);
    PutBlankFilled(request.password, sizeof request.password, record.password);
    CReportHost& host = GetReportHost();
    PutBlankFilled(request.localAddress, sizeof request.localAddress, host.GetLocalAddress(record.market));
    const int16_t code = TC_REPORT_REQ;
    const int16_t length = sizeof request;
    // Unlike the user id, the code and the length go into the header in machine byte order.
    std::memcpy(request.header + 10, &code, 2);
    std::memcpy(request.header + 38, &length, 2);
    // Without a connection the request is dropped with only a log line; the caller gets no result
    // to test.
    if (const HWND connection = host.GetReportConnection(record.market))
        host.PostPooled(connection, WM_SEND_TO_HOST, kSendModeReport, &request, sizeof request);
    else
        CUtility::WriteAppLog("Report request of market " + std::to_string(record.market) +
                              ": the report connection is not open");
    // The wire carries the password in plain text, as the host reads it;
    // the copy here goes at once.
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&request);
    // Writing through a volatile pointer keeps the compiler from dropping the stores to an object
    // that is about to go out of scope.
    for (size_t i = 0; i < sizeof request; ++i) p[i] = 0;
}

int CReport::GetFlag(int which) {
    switch (which) {
    case kFlagUnused: return m_Flag0;
    case kFlagBuffer: return m_Flag1;
    case kFlagDownloading: return m_Flag2;
    default: return 0;
    }
}

// An unknown flag number is ignored here and reads as 0 in GetFlag.
void CReport::SetFlag(int which, int value) {
    switch (which) {
    case kFlagUnused: m_Flag0 = value; break;
    case kFlagBuffer: m_Flag1 = value; break;
    case kFlagDownloading: m_Flag2 = value; break;
    default: break;
    }
}

int CReport::OpenPrinter(const char* port) { return m_pPrinter ? m_pPrinter->CreatePrinterDC(port) : 0; }

// InitLogFont clears the whole structure, so it has to run before the height and face are set. A
// null face gives an empty name.
void CReport::CreateReportFont(LOGFONT* font, int height, const char* face) {
    InitLogFont(font);
    font->lfHeight = height;
    CopyText(font->lfFaceName, face ? face : "", LF_FACESIZE - 1);
}

void CReport::InitLogFont(LOGFONT* font) {
    constexpr BYTE kFixedPitchModern = 49;
    std::memset(font, 0, sizeof *font);
    // With height 0, GDI picks its default height.
    font->lfHeight = m_Market == 1 ? 10 : 0;
    font->lfWeight = 400;
    font->lfPitchAndFamily = kFixedPitchModern;
}

void CReport::GetMarketTypeText(char* dst, int marketType) {
    switch (marketType) {
    case 1: CopyId(dst, kTextNormalMarket, kMarketTypeLength); break;
    case 2: CopyId(dst, kTextOddLotMarket, kMarketTypeLength); break;
    case 3: CopyId(dst, m_Market == 1 ? kTextSpotMarket : kTextRetDebtMarket, kMarketTypeLength); break;
    case 4: CopyId(dst, kTextAuctionMarket, kMarketTypeLength); break;
    default: dst[0] = '\0'; break;
    }
}

// Any side other than 1 reads as a sell. A negative length gives an empty text.
void CReport::GetBuySellText(char* dst, int length, int side) {
    CopyId(dst, side == 1 ? kTextReportBuy : kTextReportSell, length > 0 ? static_cast<size_t>(length) : 0);
}

// Start 10, width 8 and length 5 give 13, so the text ends where the field does. A text longer
// than the field starts to the left of it.
int CReport::AlignRight(int start, int width, int length) { return start + width - length; }

// Market 0 counts in hundredths: 123456 prints as "1234.56", and 100000000, being over the limit,
// as "***". The other market has seven decimals, so 2147483647 is the last value that prints as a
// number. Only the upper end is checked.
void CReport::FormatPrice64(int64_t value, char* dst) {
    if (m_Market == 0) {
        const double price = static_cast<double>(value) / 100.0;
        if (price <= kLargestCmPrice)
            std::sprintf(dst, "%.2f", price);
        else
            std::strcpy(dst, "***");
        return;
    }
    const double price = static_cast<double>(value) / 10000000.0;
    if (price <= kLargestCdPrice)
        FormatFloat(dst, 32, price, -1, kCdPriceDecimals, 1);
    else
        std::strcpy(dst, "***");
}

// In the seven-decimal market no 32-bit value exceeds the limit; in market 0 anything above
// 99999999 still prints as "***".
void CReport::FormatPrice(int32_t value, char* dst) { FormatPrice64(value, dst); }

void CReport::GetProCliText(char* dst, int code) {
    if (code == 1)
        CopyId(dst, kTextReportClient, kBookTextLength);
    else if (code == 2)
        CopyId(dst, kTextReportPro, kBookTextLength);
    else
        dst[0] = '\0';
    // The text table's entries must be at most three characters long to print here; a longer one
    // turns into "***".
    CutLongCode(dst);
}

void CReport::GetOrderActivityText(char* dst, int code) {
    switch (code) {
    case 3: CopyId(dst, kTextOrderCancelled, kBookTextLength); break;
    case 4: CopyId(dst, kTextOrderModified, kBookTextLength); break;
    case 8: CopyId(dst, kTextSystemCancelled, kBookTextLength); break;
    default: dst[0] = '\0'; break;
    }
}

void CReport::GetTradeActivityText(char* dst, int code) {
    switch (code) {
    case 5: CopyId(dst, kTextTradeModified, kBookTextLength); break;
    case 6: CopyId(dst, kTextTradeCancelled, kBookTextLength); break;
    default: dst[0] = '\0'; break;
    }
}

// Book type 3 follows the `market` argument, not m_Market, and long names stay whole, unlike in
// GetBookTypeCode.
void CReport::GetBookTypeName(char* dst, int bookType, int market) {
    switch (bookType) {
    case 1: CopyId(dst, kTextNormalMarketName, kBookTextLength); break;
    case 2: CopyId(dst, kTextOddLotCode, kBookTextLength); break;
    case 3: CopyId(dst, market == 1 ? kTextSpotMarket : kTextRetDebtMarket, kBookTextLength); break;
    case 4: CopyId(dst, kTextAuctionCode, kBookTextLength); break;
    default: dst[0] = '\0'; break;
    }
}

void CReport::GetBookTypeCode(char* dst, int bookType) {
    switch (bookType) {
    case 1: CopyId(dst, kTextNormalMarketName, kBookTextLength); break;
    case 2: CopyId(dst, kTextOddLotCode, kBookTextLength); break;
    case 3: CopyId(dst, kTextRetDebtCode, kBookTextLength); break;
    case 4: CopyId(dst, kTextAuctionCode, kBookTextLength); break;
    default: dst[0] = '\0'; break;
    }
    CutLongCode(dst);
}

// Removes trailing blanks but leaves one: "AB" and three blanks with length 5 becomes "AB" and one
// blank. The first two characters are never removed, so an all-blank text keeps two. `length` must
// be the text's real length, since the scan starts from its end.
void CReport::TrimTrailingBlanks(int length, char* text) {
    int n = length;
    while (n >= 3 && text[n - 1] == ' ' && text[n - 2] == ' ') text[--n] = '\0';
}

void CReport::LoadText(int id, char* dst, int length) {
    CopyId(dst, id, length > 0 ? static_cast<size_t>(length) : 0);
}

// `text` is only a stopover and comes back empty; the result is in `dst`.
void CReport::LoadTextInto(int id, std::string& text, char* dst, int length) {
    text = platform::StringText(id);
    CopyText(dst, text.c_str(), length > 0 ? static_cast<size_t>(length) : 0);
    text.clear();
}

void CReport::PrintTextAt(int x, int y, const std::string& text, CFont* font) {
    if (m_pPrinter) m_pPrinter->TextOutWithFont(x, y, text, font);
}

void CReport::SetCompanionExtension(std::string& path, int16_t code) {
    const char* extension = code == TC_REPORT_OPEN_ORDERS    ? "NOD"
                            : code == TC_REPORT_ORDER_LOG    ? "NLD"
                            : code == TC_REPORT_TRADES_TODAY ? "NTT"
                                                             : nullptr;
    const size_t dot = path.rfind('.');
    // Other report codes, and a path without a dot, leave the path as it was.
    if (extension == nullptr || dot == std::string::npos) return;
    path = path.substr(0, dot + 1) + extension;
}

void CReport::WritePageHeader() {}

// Pads the title with blanks on the right to 31 characters, so `dst` needs at least 32 bytes. The
// width is a minimum: a longer title is not cut.
void CReport::FormatReportTitle(char* dst, int16_t code) {
    int id = 0;
    switch (code) {
    case TC_REPORT_OPEN_ORDERS: id = kTextOpenOrdersReport; break;
    case TC_REPORT_ORDER_LOG: id = kTextOrderLogReport; break;
    case TC_REPORT_TRADES_TODAY: id = kTextTradesTodayReport; break;
    case TC_BHAV_SECURITY:
    case TC_BHAV_INTERIM: id = kTextMarketStatisticsReport; break;
    case TC_BHAV_INDEX: id = kTextMarketIndicesReport; break;
    case TC_BHAV_SPREAD: id = kTextSpreadMarketStatisticsReport; break;
    // The two spread reports have a title only in market 1; elsewhere they end as an empty text,
    // like an unknown code.
    case TC_REPORT_SPREAD_ORDER_LOG: id = m_Market == 1 ? kTextSpreadOrderLogReport : 0; break;
    case TC_REPORT_SPREAD_TRADES_TODAY: id = m_Market == 1 ? kTextSpreadTradesTodayReport : 0; break;
    default: break;
    }
    if (id == 0) {
        dst[0] = '\0';
        return;
    }
    std::sprintf(dst, "%-*s", kTitleWidth, platform::StringText(id));
}

std::string CReport::GetReportFolder(int market) { return ReportFolderOf(market); }

std::string CReport::MakeZeroPadFormat(int n) {
    char format[16];
    // The doubled percent sign comes out as one, so n = 5 gives "%05d", which prints 42 as 00042.
    std::snprintf(format, sizeof format, "%%0%dd", n);
    return format;
}

// Outside market 1 the spread flags keep their value. OnWriteFailed sets a report's flag back to
// 0, which makes PrintDownloadedReports ask before printing.
void CReport::SetAllComplete() {
    m_Complete[kCompleteOpenOrders] = m_Complete[kCompleteOrderLog] = m_Complete[kCompleteTradesToday] = 1;
    if (m_Market == 1) m_Complete[kCompleteSpreadOrderLog] = m_Complete[kCompleteSpreadTradesToday] = 1;
}

// Call this before the first write of each report. Otherwise a failure is put down to the previous
// report, and its message is suppressed if that one had already failed.
void CReport::BeginWriting(const std::string& title, int complete) {
    m_WritingTitle = title;
    m_WritingComplete = complete;
    m_WriteFailed = false;
}

// Returns the button pressed, which the yes/no question of PrintDownloadedReports depends on.
int CReport::ShowBox(const std::string& text, const char* caption, UINT type) {
    return ::MessageBox(GetReportHost().GetMainFrame(), text.c_str(), caption, type);
}
