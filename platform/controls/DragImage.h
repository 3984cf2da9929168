// The image dragged with the mouse: image lists the controls make for a drag
// (the caller frees them with ImageList_Destroy) and the one drag in progress,
// whose position the display reads to draw it over the windows.
#pragma once

#include <memory>

#include "platform/gfx/DrawTarget.h"
#include "platform/gfx/ImageList.h"

// Frees an image list made by a control for a drag; other lists are emptied.
BOOL ImageList_Destroy(HIMAGELIST list);
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot);
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragLeave(HWND lock);
BOOL ImageList_DragShowNolock(BOOL show);
void ImageList_EndDrag();

namespace platform::controls {

// A new list of one-image size for a drag image.
HIMAGELIST NewDragImageList(int width, int height);

struct DragState {
    bool active = false;
    bool shown = false;
    HIMAGELIST list = nullptr;
    int index = 0;
    POINT hotspot{0, 0};
    HWND lock = nullptr;
    POINT pos{0, 0};  // in the lock window's coordinates (screen when none)
};
// The drag in progress (active false when none).
const DragState& CurrentDrag();
// Draws the shown drag image on a picture whose top-left corner is the screen
// point origin; the display calls it over the screen (RegisterControls installs it).
void DrawDragImage(const std::shared_ptr<gfx::MemorySurface>& picture, POINT origin);
// Where DrawDragImage would draw now, in screen coordinates; false when it draws nothing.
bool DragImageArea(RECT* screen);

}  // namespace platform::controls
