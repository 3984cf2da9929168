// What every depth window's right-click menu and display options share: the
// menu built from a window's table of items and its current state, and the
// change palettes with highlighting on and off.
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

class CGridCtrl;
class CMenu;
class CWnd;

namespace depth {

struct MENU_ITEM {
    UINT id;
    const char* text;
};

// How one window's menu differs from the others'.
struct MENU_SPEC {
    UINT configId = 0;     // 0: no "System Config&uration" item
    UINT highlightId = 0;
    UINT gridLinesId = 0;
    UINT headerId = 0;     // 0: no header item
    UINT captionId = 0;
    std::vector<MENU_ITEM> columns;  // the "&Columns Visible" submenu; empty: none
    UINT previewId = 0;    // 0: no print items
    UINT printId = 0;
    UINT exportId = 0;
    UINT copyId = 0;
};

// The window's state the menu shows.
struct MENU_STATE {
    bool highlight = true;
    bool gridLines = false;
    bool header = false;          // a depth grid shows its column-title bar
    bool captionToggles = true;   // the frame's caption mode is neither 2 nor 3
    bool captionShown = false;
    bool printing = false;        // the print view is busy: print items greyed
    std::vector<bool> columnShown;  // by entry of MENU_SPEC::columns
};

// Builds the popup menu (and its columns submenu, owned by the menu).
void BuildMenu(CMenu& menu, const MENU_SPEC& spec, const MENU_STATE& state);
// Builds the menu and tracks it at the cursor; the choice arrives at owner as WM_COMMAND.
void TrackMenu(CWnd* owner, const MENU_SPEC& spec, const MENU_STATE& state);

// The colours a window's palettes are made of.
struct PALETTE_COLOURS {
    COLORREF text, back;
    COLORREF pair1Text, pair1Back;  // entry 1: a value that fell or worsened
    COLORREF pair2Text, pair2Back;  // entry 2: a value that rose or improved
};

// What a grid's change entries show while highlighting is off.
enum class PaletteOff {
    kNormal,        // entries 1 to 3 the normal pair (depth grids)
    kBlackOnWhite,  // entries 1 to 3 black on white (header rows)
    kKeepEntry3,    // entries 1 and 2 the normal pair, entry 3 left as it is (total grids)
};

// Entry 0 the normal pair; entries 1 to 3 by highlighting on or off.
void ApplyChangePalette(CGridCtrl& grid, const PALETTE_COLOURS& c, bool highlight, PaletteOff off);

// A column of width 0 gets its default width (also in the title bar), any other width 0.
void ToggleColumn(CGridCtrl& grid, int col, int defaultWidth);

}  // namespace depth
