// What the order and trade report layouts share: an entry's fields turned
// to machine order through their bytes, the texts of host fields read within
// their widths, and the number texts of the lines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "reports/CFOReport.h"
#include "reports/OrderReportRecords.h"
#include "reports/OrderReportTexts.h"
#include "runtime/CUtility.h"

namespace order_report {

// A packed entry's field turned in place through its bytes (a reference to a
// packed field may be misaligned).
#define ORDER_REPORT_TURN(entry, field)                                                                    \
    CUtility::ReverseBytes(reinterpret_cast<uint8_t*>(&(entry)) +                                          \
                               offsetof(std::remove_reference_t<decltype(entry)>, field),                  \
                           sizeof((entry).field))

// A host text field: its bytes up to a zero, never past its width.
inline std::string Raw(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// A text into a terminated field of `size` bytes, cut to fit (the corporate-
// action level keeps its first two characters).
inline void CopyCut(char* dst, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

// The first blank-separated word of a text.
inline std::string FirstWord(const std::string& text) {
    const size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    const size_t to = text.find(' ', from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// "%9.0f", or "***" above 999999999.
inline std::string Count(double value) {
    char text[16] = {};
    CUtility::FormatWhole(value, text);
    return text;
}
// The digits of a whole number right-aligned in `width`, as "%*.0f" writes
// a whole value (a quantity, an order number), without the float printer.
inline std::string WholeText(int64_t value, int width) {
    char digits[24];
    const int n = FormatDigits(digits, value);
    std::string text(static_cast<size_t>(std::max(0, width - n)), ' ');
    return text.append(digits, static_cast<size_t>(n));
}
// Count() of a 32-bit quantity.
inline std::string Count(int32_t value) {
    if (value > 999999999 || value < -999999999) return "***";
    return WholeText(value, 9);
}
inline std::string Money(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%10.2f", value);
    return text;
}
// The order number as line 1 writes it: width 16, no decimals, whole when wider.
inline std::string OrderNumber(double number) {
    constexpr double kWholeDigits = 1e17;
    if (number == static_cast<double>(static_cast<int64_t>(number)) && number < kWholeDigits && number > -kWholeDigits)
        return WholeText(static_cast<int64_t>(number), 16);
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", 16, 0, number);
    return text;
}
// The strike text: the strike in units, "%.2f".
inline std::string Strike(int32_t strike) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", strike / 10000000.0);
    return text;
}
// A contract without a strike: the host's "-0.01", or the strike -1 of the
// contract masters (which reads "-0.00").
inline bool StrikeAbsent(const std::string& text) { return text == "-0.01" || text == "-0.00"; }
inline bool OptionAbsent(const std::string& text) { return text == "XX"; }

// "OPEN", "CLOSE" or, when `neither` is given, that text for any other code.
inline std::string OpenClose(char code, const char* neither) {
    if (code == 'O' || code == 'o') return kOpenText;
    if (code == 'C' || code == 'c') return kCloseText;
    return neither ? neither : "";
}

// The value of a quantity at a price in host units, in rupees.
inline double ValueOf(double quantity, int32_t price) { return quantity * price / 10000000.0; }

// The levels of the order and trade totals, as CFOReport::WriteBlocks takes them.
enum TotalsLevel : int { kLevelContract = 0, kLevelAccount, kLevelDealer, kLevelBranch, kLevelGrand };
constexpr int16_t kCorporateManager = 4;
constexpr int16_t kBranchManager = 5;

// A contract key of the state from an entry's fields (expiry as its text).
inline FO_CONTRACT_KEY ContractOf(const char* instrument, const char* symbol, const std::string& expiry,
                                  int32_t strike, const char* option) {
    FO_CONTRACT_KEY k{};
    std::snprintf(k.instrument, sizeof k.instrument, "%s", Raw(instrument, 6).c_str());
    std::snprintf(k.symbol, sizeof k.symbol, "%s", Raw(symbol, 10).c_str());
    std::snprintf(k.expiry, sizeof k.expiry, "%s", expiry.c_str());
    std::snprintf(k.strike, sizeof k.strike, "%s", Strike(strike).c_str());
    std::snprintf(k.optionType, sizeof k.optionType, "%s", Raw(option, 2).c_str());
    return k;
}
// The contract key of the last entry read, kept by the entry's contract
// bytes (instrument to option type, the first 26 bytes of every layout):
// the entries of a contract come together, so their texts are made once.
class ContractCache {
public:
    template <typename Entry, typename MakeDate>
    const FO_CONTRACT_KEY& Of(const Entry& e, MakeDate date) {
        static_assert(offsetof(Entry, optionType) + sizeof e.optionType == kContractBytes);
        if (!m_Valid || std::memcmp(&e, m_Bytes, kContractBytes) != 0) {
            std::memcpy(m_Bytes, &e, kContractBytes);
            m_Key = ContractOf(e.instrument, e.symbol, date(e.expiry), e.strike, e.optionType);
            m_Valid = true;
        }
        return m_Key;
    }

private:
    static constexpr size_t kContractBytes = 26;
    uint8_t m_Bytes[kContractBytes] = {};
    FO_CONTRACT_KEY m_Key{};
    bool m_Valid = false;
};

inline bool ContractEmpty(const FO_CONTRACT_KEY& k) {
    return !k.instrument[0] && !k.symbol[0] && !k.expiry[0] && !k.strike[0] && !k.optionType[0];
}
inline bool ContractPartEmpty(const FO_CONTRACT_KEY& k) {
    return !k.instrument[0] || !k.symbol[0] || !k.expiry[0] || !k.strike[0] || !k.optionType[0];
}
inline bool ContractEqual(const FO_CONTRACT_KEY& a, const FO_CONTRACT_KEY& b) {
    return std::strcmp(a.instrument, b.instrument) == 0 && std::strcmp(a.symbol, b.symbol) == 0 &&
           std::strcmp(a.expiry, b.expiry) == 0 && std::strcmp(a.strike, b.strike) == 0 &&
           std::strcmp(a.optionType, b.optionType) == 0;
}

// The texts of one order entry, as the order layouts and the spread order
// log write them.
struct OrderTexts {
    std::string orderNumber, side, openClose, quantity, balance, price, trigger, disclosed, displayed, minFill;
    std::string proClient, account, participant, entryTime, terms, duration, goodTillDate, remarks, activity;
    std::string marketText;
    bool atTheOpen = false, market = false, minFillBit = false;
    int goodTillDays = 0;
};
// `price` is the price the line shows; the minimum fill is shown when its
// bit is set (`minFillWhenSet`) or else when it is not 0.
OrderTexts OrderTextsOf(CFOReport& report, const ORDER_REPORT_ENTRY& e, int32_t price, bool minFillWhenSet);
// Turns an order entry's numbers to machine order (a copy; the record stays as it came).
void TurnOrderEntry(ORDER_REPORT_ENTRY& e);

}  // namespace order_report
