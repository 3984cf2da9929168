// The small reads and writes of a control, label or grid that the spread
// windows make by their slot numbers; a missing control reads as empty,
// hidden and disabled.
#pragma once

#include <string>

#include "platform/framework/CWnd.h"
#include "ui/CGridCtrl.h"

namespace spread {

inline std::string TextOf(const CWnd* w) {
    std::string text;
    if (w) w->GetWindowText(text);
    return text;
}

inline void SetTextOf(CWnd* w, const std::string& text) {
    if (w) w->SetWindowText(text.c_str());
}

inline bool IsEnabled(const CWnd* w) { return w && w->IsWindowEnabled(); }

inline bool IsShown(const CWnd* w) { return w && (w->GetStyle() & WS_VISIBLE) != 0; }

// A grid's default colours and its first palette entry, which its plain cells paint with.
inline void SetGridColours(CGridCtrl& grid, COLORREF text, COLORREF back) {
    grid.SetDefaultTextColour(text);
    grid.SetDefaultBackColour(back);
    grid.SetPaletteEntry(text, back, 0);
}

}  // namespace spread
