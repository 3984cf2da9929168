// The image that follows the pointer while contract rows are dragged out of
// a list: one line per row, at most six, each the row's first seven column
// texts with a blank after each, green on white in a small serif font, held
// at the middle of its left edge. RunRowsDrag shows it for the drag's length.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/OleDragDrop.h"
#include "platform/gfx/ImageList.h"

class CListCtrl;

namespace securities {

constexpr size_t kDragImageRows = 6;
constexpr size_t kDragImageColumns = 7;

// The image's lines for the given rows' column texts (rows past six left out).
std::vector<std::string> DragImageLines(const std::vector<std::vector<std::string>>& rows);
// The same for the selected rows of a report list, in list order.
std::vector<std::string> SelectedRowsDragLines(CListCtrl& list);

struct RowsDragImage {
    HIMAGELIST list = nullptr;  // freed with ImageList_Destroy
    SIZE size{0, 0};
    POINT hotspot{0, 0};
};
// A one-image list holding the lines; none when there is no line.
RowsDragImage MakeRowsDragImage(const std::vector<std::string>& lines);

// Runs the drag of the source's data (copy or move) with the lines' image
// following the pointer, and frees the image afterwards.
DROPEFFECT RunRowsDrag(COleDataSource& source, const std::vector<std::string>& lines);
// The same for a drag whose data is its kind number as text (what the drop
// targets check); false, and no drag, when the text could not be held.
bool RunKindTextDrag(const std::string& kind, const std::vector<std::string>& lines);

}  // namespace securities
