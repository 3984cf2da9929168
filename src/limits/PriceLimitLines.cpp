#include "limits/PriceLimitLines.h"

#include <cstdio>
#include <limits>

#include "limits/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/HostUnits.h"

namespace limits {

namespace {
constexpr int kReportWidths[] = {4, 10, 11, 11, 2, 11, 11, 11, 11, 11};
constexpr const char* kReportColumns =
    "Instr \tSymb       Exp Dt.    \tSt.Pri    \tOp BasePri    BuyMin     BuyMax     SellMin    SellMax    ";
}  // namespace

int64_t TypedLimitUnits(const std::string& typed) { return runtime::HostUnits(typed); }

int32_t StoredLimit(int64_t units) {
    constexpr int64_t high = std::numeric_limits<int32_t>::max(), low = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(units > high ? high : (units < low ? low : units));
}

const char* PriceLimitSideText(char side) {
    switch (side) {
        case 'B': return "BUY";
        case 'S': return "SELL";
        default: return "BOTH Buy and Sell";
    }
}

std::string PriceLimitSetLine(const std::string& instrument, char side, bool absolute, int32_t minimum,
                              int32_t maximum) {
    const double scale = static_cast<double>(kPriceLimitScale);
    const double mn = minimum / scale, mx = maximum / scale;
    char values[96];
    if (absolute) std::snprintf(values, sizeof values, "Rs.%.7f Min Rs.%.7f", mx, mn);
    else std::snprintf(values, sizeof values, "%.2f%% Min %.2f%%", mx, mn);
    return platform::StringText(kTextPriceLimitSet) + std::string(" For Instrument ") + instrument + "  " +
           PriceLimitSideText(side) + " has been set as Max " + values;
}

std::vector<std::string> PriceLimitReportHead() {
    return {"PRICE LIMITS", "End of Report", "", kReportColumns, "", "", ""};
}

std::string PriceLimitReportLine(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t k = 0; k < std::size(kReportWidths); ++k) {
        const std::string cell = k < cells.size() ? cells[k] : std::string();
        line += cell;
        if (cell.size() < static_cast<size_t>(kReportWidths[k])) line.append(kReportWidths[k] - cell.size(), ' ');
    }
    return line;
}

}  // namespace limits
