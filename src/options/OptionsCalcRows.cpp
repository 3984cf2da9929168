/*
 * Turns the numbers of a priced contract into display texts once and answers later requests from
 * those texts. BuildRow fills the row; the list cells, the detail line, the status line and the
 * report read it without pricing or formatting its values again, so they agree to the digit. The
 * report also parses two of the texts back into numbers to decide whether the greeks are printed.
 * KeyTargetRow stands apart and works on row indexes alone. Nothing is kept between calls.
 */
#include "options/OptionsCalcRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/display/Keys.h"
#include "runtime/CUtility.h"

namespace optcalc {

namespace {

// Strikes are integers in units of one ten-millionth: 835000000 divided by this is 83.5.
constexpr double kPriceScale = 10000000.0;
constexpr const char* kNotComputed = "***";  // a value that cannot be computed
constexpr const char* kDashLine = "-----------------------------------------------------------";
constexpr const char* kEndDashes = "-------------------------------------------";
constexpr int kPageRows = 5;

// A value that is not a finite number is one that cannot be computed.
std::string Price(double v, int decimals) {
    if (!std::isfinite(v)) return kNotComputed;
    char out[64];
    FormatFloat(out, sizeof out, v, 3, decimals, 1);
    return out;
}

std::string Greek(double v) {
    if (!std::isfinite(v)) return kNotComputed;
    char out[64];
    std::snprintf(out, sizeof out, "%5.4f", CUtility::Round4(v));
    return out;
}

}  // namespace

std::string CutTwoDecimals(double v) {
    if (!std::isfinite(v)) return kNotComputed;
    // The largest finite double prints 309 digits before the point under "%f"; with a sign, the
    // point and six decimals it still fits.
    char out[400];
    std::snprintf(out, sizeof out, "%f", v);
    std::string s = out;
    const size_t point = s.find('.');
    // Cuts and does not round: 6.509 prints as "6.509000", the point is at 1, and four characters
    // stay, "6.50".
    if (point != std::string::npos && s.size() > point + 3) s.resize(point + 3);
    return s;
}

CalDispData BuildRow(const RowValues& v) {
    CalDispData row;
    auto& t = row.text;
    t[kTextInstrument] = v.instrument;
    t[kTextSymbol] = v.symbol;
    t[kTextExpiry] = v.expiry;
    char strike[64];
    std::snprintf(strike, sizeof strike, "%.*f", std::clamp(v.decimals, 0, 10), v.strike / kPriceScale);
    t[kTextStrike] = strike;
    t[kTextOptionType] = v.optionType;
    t[kTextSpot] = Price(v.spot, v.decimals);
    t[kTextInterestRate] = CutTwoDecimals(v.rememberedRate);
    // The added 0.005 makes the cut round to the nearest hundredth: 0.12346 becomes 12.346, then
    // 12.351, and shows "12.35". A volatility of 0 means none was found, so it shows stars.
    t[kTextImpliedVol] = v.sigma == 0 ? kNotComputed : CutTwoDecimals(v.sigma * 100 + 0.005);
    // Without a volatility or time left, the row shows the premium it was given and stars for the
    // greeks.
    const bool priced = v.sigma != 0 && v.years > 0;
    t[kTextOptionPrice] = Price(priced ? v.computedPremium : v.premium, v.decimals);
    const double greeks[] = {v.delta, v.gamma, v.theta, v.vega, v.rho};
    // Relies on kTextDelta to kTextRho being consecutive and in the order of the array above.
    for (int i = 0; i < 5; ++i) t[static_cast<size_t>(kTextDelta + i)] = priced ? Greek(greeks[i]) : kNotComputed;
    char years[400];
    std::snprintf(years, sizeof years, "%f", v.years);
    t[kTextYears] = years;
    t[kTextFuture] = Price(v.future, v.decimals);
    return row;
}

std::string CellText(const CalDispData& row, int column, Model model) {
    if (column == 0) return model == kBlackScholes ? row.text[kTextSpot] : "0.0000";
    // Columns 1 to 8 follow the enum from the interest rate to rho: column 3 reads text 7 + 3 - 1
    // = 9, the option price.
    if (column >= 1 && column <= 8) return row.text[static_cast<size_t>(kTextInterestRate + column - 1)];
    if (column == 9) return model == kBlack76 ? row.text[kTextFuture] : "0.0000";
    return "";
}

std::string DetailText(const CalDispData& row) {
    char strike[64], type[32];
    std::snprintf(strike, sizeof strike, "%10s", row.text[kTextStrike].c_str());
    std::snprintf(type, sizeof type, "%-3s", row.text[kTextOptionType].c_str());
    return "  " + row.text[kTextExpiry] + "  " + strike + "  " + type;
}

std::string SelectedContractText(const CalDispData& row, int index, int count) {
    std::string s = "Selected Contract:  ";
    for (RowText t : {kTextInstrument, kTextSymbol, kTextExpiry, kTextStrike, kTextOptionType})
        s += row.text[t] + "  ";
    char tail[64];
    std::snprintf(tail, sizeof tail, "(%d of %d Contracts )", index + 1, count);
    return s + tail;
}

int KeyTargetRow(unsigned key, int selected, int top, int count) {
    if (selected < 0) return -1;
    int row = -1;
    switch (key) {
        // From row 0 this gives -1, the same answer as for no move.
        case VK_UP: row = selected - 1; break;
        case VK_DOWN: row = selected + 1; break;
        // The first press goes to the top visible row, the next a page back: with top 4, row 7
        // goes to 4, then 4 goes to 0.
        case VK_PRIOR: row = top < selected ? top : std::max(0, selected - kPageRows); break;
        // With top 4, row 4 goes to 9, and row 9 goes on to 14.
        case VK_NEXT: row = selected < top + kPageRows ? top + kPageRows : selected + kPageRows; break;
        default: return -1;
    }
    // The list stops at its last row.
    if (row >= count) row = count - 1;
    return row;
}

std::string ReportText(const ResultList& rows, const std::string& date, const std::string& time) {
    std::string r = "\t\t\tOPTIONS DATA\n";
    r += std::string(kDashLine) + "\n";
    r += "\t Data As Of\t Date: " + date + "\tTime: " + time.substr(0, 9) + "\n";
    r += std::string(kDashLine) + "\n";
    static const std::pair<const char*, RowText> kLines[] = {
        {"\tInstrument Name\t: ", kTextInstrument}, {"\tSymbol\t\t: ", kTextSymbol},
        {"\tExpiry Date\t: ", kTextExpiry},         {"\tStrike Price\t: ", kTextStrike},
        {"\tOption Type\t: ", kTextOptionType},     {"\tSpot Price\t: ", kTextSpot},
        {"\tInterest Rate\t: ", kTextInterestRate}, {"\tFuture Price\t: ", kTextFuture},
        {"\tImp Volatility\t: ", kTextImpliedVol},  {"\tOption Price\t: ", kTextOptionPrice},
    };
    static const std::pair<const char*, RowText> kGreeks[] = {
        {"\tDelta\t\t: ", kTextDelta}, {"\tGamma\t\t: ", kTextGamma}, {"\tTheta\t\t: ", kTextTheta},
        {"\tVega\t\t: ", kTextVega},   {"\tRho\t\t: ", kTextRho},
    };
    for (const CalDispData& row : rows) {
        for (const auto& [label, t] : kLines) r += label + row.text[t] + "\n";
        // atof reads "***" as 0, so a row without a volatility gets stars here too.
        const bool greeks = std::atof(row.text[kTextImpliedVol].c_str()) != 0 && std::atof(row.text[kTextYears].c_str()) > 0;
        for (const auto& [label, t] : kGreeks) r += label + (greeks ? row.text[t] : std::string(kNotComputed)) + "\n";
        r += std::string(kDashLine) + "\n";
    }
    r += std::string("\n\t\t\t") + kEndDashes + "\n\t\t\t\tEnd of Report\n\t\t\t" + kEndDashes;
    return r;
}

}  // namespace optcalc
