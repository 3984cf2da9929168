// The market watch's rows beside its grid: each price and volume a row
// shows, as the host sent it (host units), with the grid asking for its
// text when it paints, copies or exports the cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/GridRows.h"

class CGridCtrl;

// One cell's value.
struct WATCH_VALUE {
    int32_t value = 0;     // a price in host units (1e-7), or a count
    int32_t compared = 0;  // the value as its text shows it: what the next value is compared with
    int decimals = -1;     // a price's decimals as written (below 0: 2); kInteger for a count
    bool held = false;     // the row answers for the cell's text
};

// One grid row's values, by data column.
struct WATCH_ROW {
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
    // A new value: the row answers for the cell from now on (the caller marks it changed).
    void SetPrice(int row, int col, int32_t value, int decimals);
    void SetInteger(int row, int col, int32_t value);

    // A price's text at its decimals: what SetCellDouble writes for it.
    static void PriceText(int32_t value, int decimals, std::string& out);
    // The value in host units that a price shows at its decimals.
    static int32_t ShownPrice(int32_t value, int decimals);

    // A text written into a cell replaces the row's value there.
    void GridTextWritten(int row, int col) override;
};
