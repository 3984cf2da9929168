// The give-up request lines (4501, 4504) and the collateral limit (5719):
// one line each, no local record.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "runtime/CUtility.h"

using msgarea::Append;

namespace {

constexpr size_t kGiveUpRequestBytes = 50;  // through the order number at 42
constexpr size_t kCollateralBytes = 66;     // through the limit at 58

double BeDoubleAt(const uint8_t* d, size_t at) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = d[at + 7 - i];
    double v;
    std::memcpy(&v, b, 8);
    return v;
}

}  // namespace

void COTHostHelperFOImpl::AppendMessagePrefix(HostMessage m, int32_t time, char* line) {
    char text[16] = {};
    CUtility::ExchTimeToTimeText(time, text);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s  M/C :%d  ", text, m.data[37] % 10);
    Append(line, buf);
}

void COTHostHelperFOImpl::OnMsg4501(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kGiveUpRequestBytes || record == nullptr) return;
    std::memset(record->instrument_name, 0, sizeof record->instrument_name);
    std::memset(record->symbol, 0, sizeof record->symbol);
    std::memset(record->option_type, 0, sizeof record->option_type);
    std::memset(record->member_id, 0, sizeof record->member_id);
    record->expiry_date = 0;
    record->price = 0;
    std::memcpy(record->category, msgarea::HeaderCode(m) == 4501 ? "GAR" : "GRR", 4);
    record->message_time = msgarea::HeaderTime(m);
    FormatMsg4501Line(m, line);
    record->line_count = 1;
}

void COTHostHelperFOImpl::FormatMsg4501Line(HostMessage m, char* line) {
    AppendMessagePrefix(m, msgarea::HeaderTime(m), line);
    Append(line, msgarea::HeaderCode(m) == 4501 ? "GIVEUP APPROVE : " : "GIVEUP REJECT : ");
    char buf[96];
    std::snprintf(buf, sizeof buf, "Requested for  against Order %.0f  \t", BeDoubleAt(m.data, 42));
    Append(line, buf);
}

void COTHostHelperFOImpl::OnCollateralMsg(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kCollateralBytes || record == nullptr) return;
    if (msgarea::HeaderError(m) != 0) return;
    std::memcpy(record->category, "SPD", 4);
    record->message_time = msgarea::HeaderTime(m);
    record->line_count = 1;
    FormatCollateralLine(m, line);
}

void COTHostHelperFOImpl::FormatCollateralLine(HostMessage m, char* line) {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    const int type = session != nullptr ? session->m_UserType : 0;
    AppendMessagePrefix(m, msgarea::HeaderTime(m), line);
    Append(line, type >= 2 && type <= 4 ? "Today's Collateral Limit for Member "
                                        : "Today's Collateral Limit for Broker ");
    Append(line, std::string(reinterpret_cast<const char*>(m.data + 45), 12) + " has been set to ");
    const double limit = BeDoubleAt(m.data, 58);
    if (limit >= 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Rs.  %10.2f lakhs.", limit / CUtility::kCdPriceScale);
        Append(line, buf);
    } else {
        Append(line, "Unlimited.");
    }
    Append(line, "\t");
}
