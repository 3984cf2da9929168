#include "app/LogonDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/OrderEntrySettings.h"
#include "common/OrderFlags.h"
#include "platform/sys/File.h"

namespace logondefaults {

namespace {

bool IsInt(const std::string& text) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return text.size() < 11;
}

void CopyCut(char* out, size_t size, const std::string& text) {
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

int ReadInt(const std::string& text, int fallback) {
    return IsInt(text) ? static_cast<int>(std::strtol(text.c_str(), nullptr, 10)) : fallback;
}

void ParseOrderEntryDefault(const std::string& value, LOGON_DEFAULTS& out) {
    if (value.empty()) return;
    out.orderEntryMode = ReadInt(value.substr(0, 1), 0);
    if (value.size() == 3) out.orderEntrySecondMode = ReadInt(value.substr(2, 1), out.orderEntrySecondMode);
}

void ParseClientDetail(const std::string& value, CLIENT_DETAIL& out) {
    std::string fields[5];
    size_t start = 0;
    for (int i = 0; i < 5; ++i) {
        if (start > value.size()) break;
        // The last field is the rest of the text.
        const size_t end = i == 4 ? std::string::npos : value.find(';', start);
        fields[i] = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    out.remember_account = ReadInt(fields[0], out.remember_account);
    if (!fields[1].empty()) CopyCut(out.account, sizeof out.account, fields[1]);
    if (fields[2] == "1" || fields[2] == "2") out.pro_cli = static_cast<int16_t>(fields[2][0] - '0');
    out.remember_participant = fields[3] == "1" ? 1 : 0;
    if (!fields[4].empty()) CopyCut(out.participant, sizeof out.participant, fields[4]);
}

void ParseCrossCurrency(const std::string& value, int& flag, std::string& text) {
    flag = 0;
    text.clear();
    const size_t colon = value.find(':');
    if (value.empty() || colon == std::string::npos) return;
    flag = ReadInt(value.substr(0, colon), 0) == 1 ? 1 : 0;
    text = value.substr(colon + 1);
}

double ReadMPPFile(const std::string& path) {
    platform::CrtFile* f = platform::FOpen(path, "r");
    if (!f) return 0;
    char line[128] = {};
    const bool read = platform::FGets(line, sizeof line, f) != nullptr;
    platform::FClose(f);
    if (!read) return 0;
    char* end = nullptr;
    const double value = std::strtod(line, &end);
    return end == line ? 0 : value;
}

void PublishOrderEntrySettings(const LOGON_DEFAULTS& d, int market) {
    const int m = market == 1 ? 1 : 0;
    g_OrdDefEnabled[m] = d.orderEntryMode;
    g_ClientAcWarning[m] = d.orderEntrySecondMode;
    g_ClientDetail[m] = d.clientDetail;
    g_FixedQtyMode = d.markingFlag;
    g_CrossCcyDefOn = d.crossCurrencyFlag == 1 ? 1 : 0;
    g_CrossCcyQty = d.crossCurrencyText;
    g_ColDefault = d.colDefault;
    g_StpDefault = d.stpDefault;
    g_ProPan = d.proPan;
}

int CopyPriceDiff(const std::string& source, const std::string& destination) {
    platform::CrtFile* in = platform::FOpen(source, "rb");
    if (!in) return 0;
    char buffer[48];
    const size_t n = platform::FRead(buffer, 1, sizeof buffer, in);
    platform::FClose(in);
    platform::CrtFile* out = platform::FOpen(destination, "wb");
    if (!out) return 0;
    platform::FWrite(buffer, 1, n, out);  // what the source holds, never more than 48 bytes
    platform::FClose(out);
    return 1;
}

}  // namespace logondefaults
