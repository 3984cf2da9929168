/*
 * Scrolls a grid so that a given row sits near the middle, sets the scroll bar to match and
 * selects the row.
 */
#include "ui/GridScroll.h"

#include <algorithm>
#include <vector>

#include "platform/controls/ScrollBars.h"
#include "ui/CGridCtrl.h"

namespace ui {

int ScrollRowToMiddle(CGridCtrl& grid, int row) {
    if (!grid.IsValidRow(row)) return 0;
    int partial = 0;
    const int shown = grid.GetVisibleRowCount(partial);
    const int rows = grid.GetRowCount();
    // Near either end the row cannot be centred: with 100 rows, 20 shown and position 95, 95 - 10
    // = 85 is held to 80. The inner max keeps the upper bound at 0 when all rows fit.
    const int top = std::clamp(grid.GetRowPosition(row) - shown / 2, 0, std::max(0, rows - shown));
    if (top != grid.GetTopRowPosition()) {
        grid.ScrollTopRow(top - grid.GetTopRowPosition());
        // The bar counts pixels down to the top row.
        const int line = grid.GetStyleBit(CGridCtrl::kHorzLines) ? grid.GetHorzLineWidth() : 0;
        int pixels = 0;
        const std::vector<int>& order = grid.GetRowOrder();
        for (int p = 0; p < top && p < static_cast<int>(order.size()); ++p)
            pixels += std::max(0, grid.GetRowHeight(order[static_cast<size_t>(p)])) + line;
        if (grid.GetSafeHwnd()) ::SetScrollPos(grid.GetSafeHwnd(), SB_VERT, pixels, TRUE);
    }
    grid.SelectRow(row, 0);
    return 1;
}

}  // namespace ui
