// What a grid asks of rows kept outside it, in their own types: the text of a
// cell at the moment it is shown, copied, exported or searched.
#pragma once

#include <climits>
#include <string>

namespace ui {

class CGridRowSource {
public:
    // CompareCells' answer that leaves the order to the grid's comparison of the texts.
    static constexpr int kCompareTexts = INT_MIN;

    virtual ~CGridRowSource() = default;

    // The text of a data row's cell; false leaves the cell to the grid's own text.
    virtual bool CellText(int row, int col, std::string& out) const = 0;
    // Sorting: below, at or above 0 as row A's value is below, equal to or
    // above row B's, or kCompareTexts (the default) to compare the texts.
    virtual int CompareCells(int rowA, int rowB, int col) const {
        (void)rowA, (void)rowB, (void)col;
        return kCompareTexts;
    }
    // The grid's own text of a cell was written: that text is the cell's now,
    // so a source answering for the cell gives it back.
    virtual void GridTextWritten(int row, int col) { (void)row, (void)col; }
    // The grid's rows from data row `first` on were made afresh (a reset or a new row count).
    virtual void GridRowsReset(int first) { (void)first; }
};

}  // namespace ui
