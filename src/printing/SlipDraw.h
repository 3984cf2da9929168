// Drawing on a labelled slip page: texts at a column and line of the
// printer's character cell, the title with its rule.
#pragma once

#include <string>

#include "platform/gfx/GdiObjects.h"
#include "printing/COTPrintHelper.h"

namespace slipdraw {

// The fixed x of every slip title and its rule, in device units.
constexpr int kTitleX = 604;

// Forgets the texts of the page before.
void BeginPage();
void Label(COTPrintHelper& h, int column, int line, UINT id, CFont& font);
void Text(COTPrintHelper& h, int column, int line, const std::string& text, CFont& font);
// The title at line, the rule of "_" under it at line + 1 in a thin font of its own.
void Title(COTPrintHelper& h, int line, const std::string& title, CFont& bold);

}  // namespace slipdraw
