#include "platform/controls/DragImage.h"

#include <mutex>
#include <set>

#include "platform/gfx/CDC.h"
#include "platform/window/Window.h"

namespace platform::controls {
namespace {
std::mutex g_mutex;
std::set<CImageList*> g_made;  // lists made here, freed by ImageList_Destroy
DragState g_drag;
}  // namespace

HIMAGELIST NewDragImageList(int width, int height) {
    auto* list = new CImageList;
    if (!list->Create(width, height, ILC_COLOR32, 1, 1)) {
        delete list;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_made.insert(list);
    return list->GetSafeHandle();
}

const DragState& CurrentDrag() { return g_drag; }

namespace {
// The screen point of the image's top-left corner.
POINT DragImageAt(const DragState& d) {
    POINT at = d.pos;
    if (d.lock) {
        RECT wr{};
        GetWindowRect(d.lock, &wr);
        at.x += wr.left;
        at.y += wr.top;
    }
    return POINT{at.x - d.hotspot.x, at.y - d.hotspot.y};
}
}  // namespace

bool DragImageArea(RECT* screen) {
    DragState d;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        d = g_drag;
    }
    if (!d.active || !d.shown || !d.list) return false;
    int w = 0, h = 0;
    if (!CImageList::FromHandle(d.list)->GetIconSize(&w, &h) || w <= 0 || h <= 0) return false;
    const POINT at = DragImageAt(d);
    *screen = RECT{at.x, at.y, at.x + w, at.y + h};
    return true;
}

void DrawDragImage(const std::shared_ptr<gfx::MemorySurface>& picture, POINT origin) {
    DragState d;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        d = g_drag;
    }
    if (!d.active || !d.shown || !d.list || !picture) return;
    POINT at = DragImageAt(d);
    at.x -= origin.x;
    at.y -= origin.y;
    CDC dc;
    dc.AttachTarget(picture);
    CImageList::FromHandle(d.list)->Draw(&dc, d.index, at, ILD_NORMAL);
}

}  // namespace platform::controls

using platform::controls::g_drag;

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (!list) return FALSE;
    CImageList* obj = CImageList::FromHandle(list);
    {
        std::lock_guard<std::mutex> lock(platform::controls::g_mutex);
        if (g_drag.list == list) g_drag = platform::controls::DragState{};
        if (platform::controls::g_made.erase(obj) == 0) return obj->DeleteImageList();
    }
    delete obj;
    return TRUE;
}

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot) {
    if (!list || g_drag.active) return FALSE;
    g_drag = platform::controls::DragState{};
    g_drag.active = true;
    g_drag.list = list;
    g_drag.index = index;
    g_drag.hotspot = POINT{dxHotspot, dyHotspot};
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
    if (!g_drag.active) return FALSE;
    g_drag.lock = lock;
    g_drag.pos = POINT{x, y};
    g_drag.shown = true;
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
    if (!g_drag.active) return FALSE;
    g_drag.pos = POINT{x, y};
    return TRUE;
}

BOOL ImageList_DragLeave(HWND lock) {
    if (!g_drag.active || lock != g_drag.lock) return FALSE;
    g_drag.shown = false;
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
    if (!g_drag.active) return FALSE;
    g_drag.shown = show != FALSE;
    return TRUE;
}

void ImageList_EndDrag() { g_drag = platform::controls::DragState{}; }
