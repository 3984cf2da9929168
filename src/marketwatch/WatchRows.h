// The market watch's rows beside its grid: the contract a row is bound to
// and each value it shows, typed as the host sent them (prices in host units,
// derived values as numbers), with the grid asking for their texts when it
// paints, copies or exports a cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/GridRows.h"

class CGridCtrl;

// One cell's value.
struct WATCH_VALUE {
    enum Kind : uint8_t { kPrice, kCount, kNumber, kText, kDate };
    int32_t value = 0;     // a price in host units (1e-7), a count, or a date in exchange time
    int32_t compared = 0;  // a price as its text shows it: what the next value is compared with
    double number = 0;     // a derived value (percent, spread, greek) as written
    double shownNumber = 0;  // that value as its text shows it: what the next one is compared with
    int decimals = -1;     // a price's or number's decimals as written (below 0: 2)
    Kind kind = kPrice;
    bool held = false;     // the row answers for the cell's text
    std::string text;      // a text cell's text outside the key columns (a mark, a message, a yield)
};

// One grid row: the bound contract's key texts and the values, by data column.
struct WATCH_ROW {
    std::string instrument, symbol, optionType;  // the key texts as the contract record gave them
    std::array<WATCH_VALUE, 36> cells{};
};

class CWatchRows : public ui::CGridRows<WATCH_ROW> {
public:
    static constexpr int kInteger = INT32_MAX;

    CWatchRows();

    // The value a cell's next value is compared with, and whether the cell
    // shows one: the row's own, else the grid's text read as the value it
    // shows (a cell written as text, which reads 0 while empty).
    int32_t Compared(const CGridCtrl& grid, int row, int col, bool price, bool& shown) const;
    // A derived number's shown value and whether the cell shows a number: the
    // row's own, else the grid's text read as a number.
    double ComparedNumber(const CGridCtrl& grid, int row, int col, bool& shown) const;
    // A cell's text without a copy: the row's when it holds the cell (a value
    // written into `scratch`), else the grid's own (a row being typed in).
    std::string_view Text(const CGridCtrl& grid, int row, int col, std::string& scratch) const;
    // A cell read as the grid's number readers read its text: the row's value
    // as its text shows it, else the grid's own text.
    double Number(const CGridCtrl& grid, int row, int col) const;
    int32_t Integer(const CGridCtrl& grid, int row, int col) const;

    // New values: the row answers for the cell from now on (the caller marks it changed).
    void SetPrice(int row, int col, int32_t value, int decimals);
    void SetInteger(int row, int col, int32_t value);
    void SetNumber(int row, int col, double value, int decimals);
    // kInstrument, kSymbol and kOptionType: the bound contract's texts.
    void SetKeyText(int row, int col, std::string_view text);
    // Any other cell's text as given (the key columns keep theirs apart).
    void SetText(int row, int col, std::string_view text);
    // An expiry or value date in exchange time (0 or below: shown empty).
    void SetDate(int row, int col, int32_t time);

    // A price's text at its decimals: what SetCellDouble writes for it.
    static void PriceText(int32_t value, int decimals, std::string& out);
    // The value in host units that a price shows at its decimals.
    static int32_t ShownPrice(int32_t value, int decimals);
    // The number that a value's text at its decimals reads back as.
    static double ShownNumber(double value, int decimals);

    // A text written into a cell replaces the row's value there.
    void GridTextWritten(int row, int col) override;

    // The cell's value when the row answers for it, else null.
    const WATCH_VALUE* Held(int row, int col) const;

private:
    // A text cell's text when the row holds it inside the grid, else null.
    const std::string* HeldText(const CGridCtrl& grid, int row, int col) const;
};
