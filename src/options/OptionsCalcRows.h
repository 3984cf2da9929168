// The options calculator's result rows: the seventeen texts of one priced
// contract, formatted once when the row is made, the list's cells and detail
// lines read from them, the status line of a row, the row an arrow or page key
// moves to, and the text report of all rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <string>

namespace optcalc {

// The texts of one row, by their place.
enum RowText : int {
    kTextInstrument = 0,
    kTextSymbol = 1,
    kTextUnused = 2,
    kTextExpiry = 3,
    kTextStrike = 4,
    kTextOptionType = 5,
    kTextSpot = 6,
    kTextInterestRate = 7,
    kTextImpliedVol = 8,
    kTextOptionPrice = 9,
    kTextDelta = 10,
    kTextGamma = 11,
    kTextTheta = 12,
    kTextVega = 13,
    kTextRho = 14,
    kTextYears = 15,
    kTextFuture = 16,
    kRowTextCount = 17,
};

struct CalDispData {
    std::array<std::string, kRowTextCount> text;
};
using ResultList = std::vector<CalDispData>;

// What one priced contract leaves: prices in rupees, rates in per cent,
// the volatility as a fraction per year, the strike in host price units.
struct RowValues {
    std::string instrument, symbol, expiry, optionType;
    int32_t strike = 0;
    int decimals = 7;  // the symbol's price decimals
    double spot = 0, future = 0, rememberedRate = 0;
    double sigma = 0, premium = 0, computedPremium = 0, years = 0;
    double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
};

CalDispData BuildRow(const RowValues& v);

// The list's columns: the spot under Black-Scholes, the future under Black-76.
enum Model : int { kBlackScholes = 0, kBlack76 = 1 };
constexpr int kColumnCount = 10;
std::string CellText(const CalDispData& row, int column, Model model);
// One line of the contract-details list.
std::string DetailText(const CalDispData& row);
// "Selected Contract:  ..." for row index of count rows.
std::string SelectedContractText(const CalDispData& row, int index, int count);

// The row that an up, down, page-up or page-down key moves to from the
// selected row s with top row t of n rows; -1 for another key or none.
int KeyTargetRow(unsigned key, int selected, int top, int count);

// The report: the header with the date and time texts, every row, the end lines.
std::string ReportText(const ResultList& rows, const std::string& date, const std::string& time);

// "%f" of v cut two characters after the point.
std::string CutTwoDecimals(double v);

}  // namespace optcalc
