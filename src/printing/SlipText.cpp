/*
 * Turns record fields and host numbers into the short strings that slips print. Text fields are
 * filtered while they are copied, prices are scaled from integers, and codes become fixed words.
 * Symbol decimals and dates go through the session's utility, or through one kept for the time
 * without a session.
 */
#include "printing/SlipText.h"

#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "runtime/CUtility.h"

namespace sliptext {
namespace {
// The session's utility, whose symbol maps the contract loads fill (read
// under their lock from the print thread); without a session one of no maps.
const CUtility& Utility() {
    static const CUtility kNoSession;
    CAppSession* s = GetAppSession();
    return s ? s->GetUtility() : kNoSession;
}
}  // namespace

void CopyText(char* field, size_t size, const char* from, size_t count) {
    CopyTextKeepBlanks(field, size, from, count);
    size_t out = std::strlen(field);
    while (out > 0 && field[out - 1] == ' ') field[--out] = '\0';
}

// The field is zeroed first and its last byte is never written, which is what terminates the text.
// With size 4, the bytes A, B, 0x01, C, D give "ABC": the control byte is skipped but still uses
// up one of count.
void CopyTextKeepBlanks(char* field, size_t size, const char* from, size_t count) {
    std::memset(field, 0, size);
    if (size == 0 || from == nullptr) return;
    size_t out = 0;
    for (size_t i = 0; i < count && out + 1 < size; ++i) {
        // Compared as unsigned, because where char is signed a byte from 0x80 up would be negative
        // and be dropped as a control byte.
        const auto c = static_cast<unsigned char>(from[i]);
        if (c == 0) break;
        if (c < 0x20 || c == 0x7F) continue;  // no control sequence reaches a printer
        field[out++] = static_cast<char>(c);
    }
}

std::string TimeText(int32_t t) {
    char text[12] = {};
    CUtility::ExchTimeToTimeText(t, text);
    return text;
}

std::string DateText(int32_t t) {
    char text[12] = {};
    Utility().ExchTimeToDateText(t, text);
    return text;
}

std::string ExpiryText(int32_t t) {
    if (t == 0) return "";
    char date[12] = {};
    char time[12] = {};
    CUtility::ExchTimeToDateTimeText(t, date, time);
    return date;
}

int PriceDecimals(const std::string& symbol) { return Utility().GetPriceDecimals(symbol); }

std::string CdPrice(int32_t value, const std::string& symbol) { return CdPriceWith(value, PriceDecimals(symbol)); }

// The division is done in double, so the fraction survives: 12345000 with 4 decimals prints as
// 1.2345.
std::string CdPriceWith(int32_t value, int decimals) {
    const std::string format = BuildFloatFormat(-1, decimals, 1);
    char text[64] = {};
    std::snprintf(text, sizeof text, format.c_str(), value / kCdPriceScale);
    return text;
}

std::string CmPrice(int32_t value) { return Printf("%.2f", value / 100.0); }

const char* BuySellWord(int buySell) { return buySell == 1 ? "BUY" : "SELL"; }

const char* BookTypeWord(int bookType) {
    static const char* const words[] = {"RL", "ST", "SL", "NT", "OL", "RD", "AU"};
    return bookType >= 1 && bookType <= 7 ? words[bookType - 1] : "";
}

const char* ProClientWord(int proClient) { return proClient == 1 ? "CLI" : proClient == 2 ? "PRO" : ""; }

const char* OpenCloseWord(char c) { return c == 'O' ? "OPEN" : "CLOSE"; }

const char* CoverWord(char c) { return c == 'U' ? "UNCOVERED" : "COVERED"; }

std::string QuantityOrNone(int32_t quantity) { return quantity == 0 ? "None " : Printf("%ld", long{quantity}); }

}  // namespace sliptext
