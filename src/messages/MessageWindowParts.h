// What the message area panes and the full message window share: the grid's
// font, the background paint and the export of lines to a file the user picks.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/CWnd.h"
#include "platform/gfx/GdiObjects.h"

namespace msgwnd {

// The application's font 5; else a fixed font made into `own`.
CFont* GridFont(CFont& own);
// Fills the window's client rectangle with the colour (its WM_PAINT).
void PaintBackground(CWnd& window, COLORREF colour);
// Offers the file name in the user's folder of the market, then writes each
// line followed by "\n" (fopen `mode`); the error box when the file cannot be
// opened, nothing when the user cancels.
void ExportLines(CWnd* parent, int market, const char* fileName, const std::vector<std::string>& lines,
                 const char* mode);

}  // namespace msgwnd
