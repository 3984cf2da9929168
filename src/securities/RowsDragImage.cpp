/*
 * Turns list rows into a picture and runs an OLE drag that shows it. The rows become text lines,
 * the lines are drawn on a bitmap in a memory DC, and the bitmap goes into a one-image list that
 * lives until the drag returns. With no lines, or no image list, the drag still runs, just without
 * a picture.
 */
#include "securities/RowsDragImage.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/DragImage.h"
#include "platform/display/Clipboard.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/OleDragDrop.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiObjects.h"
#include "ui/CKXOleDrop.h"

namespace securities {
namespace {

constexpr COLORREF kText = RGB(0, 128, 0);
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr int kPoints = 70;  // tenths of a point
constexpr int kMargin = 2;

}  // namespace

std::vector<std::string> DragImageLines(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        if (lines.size() == kDragImageRows) break;
        std::string line;
        // The texts "N" and "ABC" give "N ABC ", trailing blank included; a row with fewer than
        // seven texts gives a shorter line.
        for (size_t c = 0; c < kDragImageColumns && c < row.size(); ++c) line += row[c] + " ";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> SelectedRowsDragLines(CListCtrl& list) {
    std::vector<std::vector<std::string>> rows;
    // Passing the last index back finds the next selected row after it, and -1 ends the walk.
    // Stopping at six avoids reading texts that would be dropped.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0 && rows.size() < kDragImageRows;
         i = list.GetNextItem(i, LVNI_SELECTED)) {
        std::vector<std::string> texts;
        for (int c = 0; c < static_cast<int>(kDragImageColumns); ++c) texts.push_back(list.GetItemText(i, c));
        rows.push_back(std::move(texts));
    }
    return DragImageLines(rows);
}

RowsDragImage MakeRowsDragImage(const std::vector<std::string>& lines) {
    RowsDragImage image;
    if (lines.empty()) return image;
    CDC mem;
    if (!mem.CreateCompatibleDC(nullptr)) return image;
    CFont font;
    font.CreatePointFont(kPoints, "Times New Roman");
    CFont* oldFont = mem.SelectObject(&font);
    TEXTMETRIC tm{};
    mem.GetTextMetrics(&tm);
    const int lineHeight = std::max(1, static_cast<int>(tm.tmHeight));
    int width = 1;
    for (const std::string& line : lines) width = std::max(width, static_cast<int>(mem.GetTextExtent(line).cx));
    image.size = SIZE{width + 2 * kMargin, lineHeight * static_cast<int>(lines.size()) + 2 * kMargin};
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&mem, image.size.cx, image.size.cy);
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, image.size.cx, image.size.cy, kBack);
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(kText);
    int y = kMargin;
    for (const std::string& line : lines) {
        mem.TextOut(kMargin, y, line);
        y += lineHeight;
    }
    // Both objects have to leave the DC here: an image list cannot add a bitmap that is still
    // selected, and the font is destroyed before the DC.
    mem.SelectObject(oldBitmap);
    mem.SelectObject(oldFont);
    image.list = platform::controls::NewDragImageList(image.size.cx, image.size.cy);
    if (image.list) CImageList::FromHandle(image.list)->Add(&bitmap, static_cast<CBitmap*>(nullptr));
    image.hotspot = POINT{0, image.size.cy / 2};
    return image;
}

DROPEFFECT RunRowsDrag(COleDataSource& source, const std::vector<std::string>& lines) {
    const RowsDragImage image = MakeRowsDragImage(lines);
    if (image.list) ImageList_BeginDrag(image.list, 0, image.hotspot.x, image.hotspot.y);
    CKXOleDropSource feedback;
    // Returns once the user drops or cancels, so the image list can be freed below.
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &feedback);
    ImageList_EndDrag();
    if (image.list) ImageList_Destroy(image.list);
    return effect;
}

bool RunKindTextDrag(const std::string& kind, const std::vector<std::string>& lines) {
    // The extra byte holds the terminator CF_TEXT needs: the kind "12" takes three bytes.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kind.size() + 1);
    if (!block) return false;
    std::memcpy(::GlobalLock(block), kind.c_str(), kind.size() + 1);
    ::GlobalUnlock(block);
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, block);
    RunRowsDrag(source, lines);
    // True means the drag ran, even if it was cancelled; the effect is not passed on.
    return true;
}

}  // namespace securities
