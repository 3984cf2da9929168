/*
 * Builds the text of the activity log. RowCells turns one already converted row into display
 * cells, and three further functions wrap the two grids' lines in a title and an end line for
 * copying, exporting and printing. Those three share AddGridLines for the body and differ in where
 * the end line stands and how far it is indented. Nothing is kept between calls.
 */
#include "inquiry/ActivityLogText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "runtime/CUtility.h"

namespace activitylog {

namespace {

const std::string kTitle = std::string(47, ' ') + "ACTIVITY  LOG  REPORT";
const std::string kHeaderIndent(12, ' ');

// The field may fill all n bytes without a terminator, so the length is bounded first; trailing
// blanks are then cut as padding.
std::string Trimmed(const char* p, size_t n) {
    size_t len = strnlen(p, n);
    while (len > 0 && p[len - 1] == ' ') --len;
    return std::string(p, len);
}

std::string Price(int32_t price, int decimals) {
    char buffer[64] = {};
    CUtility::FormatPriceText(price, buffer, decimals, 1);
    std::string s(buffer);
    // Drops leading blanks; a text of blanks alone becomes empty, because npos erases to the end.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

void AddGridLines(std::vector<std::string>& out, const std::vector<std::string>& header,
                  const std::vector<std::string>& activity) {
    for (const std::string& l : header) {
        out.emplace_back();
        out.push_back(kHeaderIndent + l);
    }
    for (const std::string& l : activity) {
        out.emplace_back();
        out.push_back(l);
    }
}

}  // namespace

std::array<std::string, kColumns> RowCells(const ACTIVITY_LOG_ROW& r, int bookType, int decimals) {
    std::array<std::string, kColumns> c;
    c[0] = std::to_string(r.user_id);
    char number[40];
    std::snprintf(number, sizeof number, "%.0f", r.order_number);
    c[1] = number;
    c[2] = r.pro_client == 1 ? "C" : r.pro_client == 2 ? "P" : "";
    c[3] = r.buy_sell == 1 ? "B" : "S";
    c[4] = r.open_close ? std::string(1, r.open_close) : "";
    c[5] = r.cover_uncover ? std::string(1, r.cover_uncover) : "";
    c[6] = Trimmed(r.participant, sizeof r.participant);
    c[7] = std::to_string(r.quantity);
    // The order of the tests matters: an auction row at price 0 shows ATA whatever its price kind,
    // kind '1' then shows ATO at any price, and kind '2' shows MARKET at price 0 but its number
    // otherwise.
    if (bookType == 4 && r.price == 0) c[8] = "ATA";
    else if (r.price_kind == '1') c[8] = "ATO";
    else if (r.price_kind == '2' && r.price == 0) c[8] = "MARKET";
    else c[8] = Price(r.price, decimals);
    const bool order = IsOrderActivity(r.activity_code);
    if (order) {
        const uint16_t t = r.order_terms;
        // Without a duration bit the order counts as GTD, and only then can the date cell be
        // filled.
        c[9] = (t & kTermDay) ? "DAY" : (t & kTermIoc) ? "IOC" : (t & kTermGtc) ? "GTC" : "GTD";
        if (!(t & kTermDurations) && r.gtd_date != 0) {
            char date[32] = {}, time[32] = {};
            CUtility::ExchTimeToDateTimeText(r.gtd_date, date, time);
            c[10] = date;
        }
        if (r.disclosed_quantity != 0) c[11] = std::to_string(r.disclosed_quantity);
        const bool aon = t & kTermAllOrNone, mf = t & kTermMinFill;
        c[12] = aon && mf ? "AON,MF" : aon ? "AON" : mf ? "MF" : "";
        if (mf) c[13] = std::to_string(r.minimum_fill);
        if (r.trigger_price != 0) c[14] = Price(r.trigger_price, decimals);
    } else {
        c[9] = std::to_string(r.trade_number);
    }
    c[15] = std::string(r.activity_code, strnlen(r.activity_code, 2));
    {
        char date[32] = {}, time[32] = {};
        CUtility::ExchTimeToDateTimeText(r.activity_time, date, time);
        c[16] = time;
    }
    static const char* const kOrderTypes[] = {" ", "COL", "BOC", "BOC-COL"};
    // The range test guards the table index; a value outside 0 to 3 gives an empty cell.
    c[17] = r.order_type >= 0 && r.order_type <= 3 ? kOrderTypes[r.order_type] : "";
    return c;
}

std::vector<std::string> CopyLines(const std::vector<std::string>& header, const std::vector<std::string>& activity) {
    std::vector<std::string> out{kTitle};
    AddGridLines(out, header, activity);
    out.emplace_back();
    out.push_back(std::string(47, ' ') + "End of ACTIVITY  LOG  REPORT");
    return out;
}

std::vector<std::string> ExportLines(const std::vector<std::string>& header, const std::vector<std::string>& activity) {
    std::vector<std::string> out{kTitle};
    AddGridLines(out, header, activity);
    out.emplace_back();
    out.push_back("  End of ACTIVITY  LOG  REPORT");
    return out;
}

std::vector<std::string> PrintLines(std::vector<std::string> header, const std::vector<std::string>& activity) {
    std::vector<std::string> out{"ACTIVITY LOG  REPORT", "End of ACTIVITY LOG  REPORT"};
    // Pads the first header line to the first activity line's length before the indent is added:
    // 60 characters against 90 become 90, then 102 with the 12 blanks.
    if (!header.empty() && !activity.empty() && header[0].size() < activity[0].size())
        header[0].resize(activity[0].size(), ' ');
    AddGridLines(out, header, activity);
    return out;
}


}  // namespace activitylog
