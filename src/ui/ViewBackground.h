// A view's paint when its controls draw everything else: the client area in
// the background colour.
#pragma once

#include "platform/framework/CWnd.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/GdiObjects.h"

namespace ui {

inline void PaintBackground(CWnd& view, COLORREF colour) {
    CPaintDC dc(&view);
    CRect r;
    view.GetClientRect(&r);
    CBrush brush(colour);
    dc.FillRect(&r, &brush);
}

}  // namespace ui
