// Scrolling a grid so that a row stands in the middle of the rows in view.
#pragma once

class CGridCtrl;

namespace ui {

// Scrolls the grid so that the data row stands in the middle of the rows in
// view and selects it; 0 for an invalid row.
int ScrollRowToMiddle(CGridCtrl& grid, int row);

}  // namespace ui
