// A grid's rows kept as typed records, one by data row, with a table of the
// columns they answer for: the grid asks for a cell's text when it shows it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/GridRowSource.h"

namespace ui {

// One column a row type answers for: its data column, how the row's field is
// written as text (false: the grid's own text shows), and an optional integer
// key that sorts the column by value rather than by text.
template <class Row>
struct GRID_COLUMN {
    int col = -1;
    bool (*format)(const Row& row, std::string& out) = nullptr;
    int64_t (*sortKey)(const Row& row) = nullptr;
};

template <class Row>
class CGridRows : public CGridRowSource {
public:
    explicit CGridRows(std::vector<GRID_COLUMN<Row>> columns = {}) { SetColumns(std::move(columns)); }

    void SetColumns(std::vector<GRID_COLUMN<Row>> columns) {
        m_columns = std::move(columns);
        m_byCol.clear();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const int c = m_columns[i].col;
            if (c < 0) continue;
            if (m_byCol.size() <= static_cast<size_t>(c)) m_byCol.resize(static_cast<size_t>(c) + 1, -1);
            m_byCol[static_cast<size_t>(c)] = static_cast<int>(i);
        }
    }

    // The row of a data row, made (value-initialised) when it is not there yet.
    Row& At(int row) {
        if (m_rows.size() <= static_cast<size_t>(row)) m_rows.resize(static_cast<size_t>(row) + 1);
        return m_rows[static_cast<size_t>(row)];
    }
    // The row of a data row, or null when none was made.
    const Row* Find(int row) const {
        return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? &m_rows[static_cast<size_t>(row)] : nullptr;
    }
    Row* Find(int row) {
        return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? &m_rows[static_cast<size_t>(row)] : nullptr;
    }
    int Count() const { return static_cast<int>(m_rows.size()); }
    void Clear() { m_rows.clear(); }

    bool CellText(int row, int col, std::string& out) const override {
        const GRID_COLUMN<Row>* column = Column(col);
        const Row* r = Find(row);
        return column && r && column->format && column->format(*r, out);
    }

    int CompareCells(int rowA, int rowB, int col) const override {
        const GRID_COLUMN<Row>* column = Column(col);
        const Row *a = Find(rowA), *b = Find(rowB);
        if (!column || !column->sortKey || !a || !b) return kCompareTexts;
        const int64_t ka = column->sortKey(*a), kb = column->sortKey(*b);
        return ka < kb ? -1 : ka > kb ? 1 : 0;
    }

    // Rows made afresh by the grid start empty again.
    void GridRowsReset(int first) override {
        if (first >= 0 && static_cast<size_t>(first) < m_rows.size()) m_rows.resize(static_cast<size_t>(first));
    }

protected:
    const GRID_COLUMN<Row>* Column(int col) const {
        if (col < 0 || static_cast<size_t>(col) >= m_byCol.size()) return nullptr;
        const int i = m_byCol[static_cast<size_t>(col)];
        return i < 0 ? nullptr : &m_columns[static_cast<size_t>(i)];
    }

private:
    std::vector<Row> m_rows;
    std::vector<GRID_COLUMN<Row>> m_columns;
    std::vector<int> m_byCol;  // each data column's entry in m_columns, -1 for none
};

}  // namespace ui
