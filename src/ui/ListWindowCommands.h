// The context-menu commands the list windows share, as one table (each
// command's texts and when it is greyed) over the window's own command ids,
// and the one builder of the popup menu from a window's entries.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class CMenu;
class CWnd;

namespace ui {

// One entry of a window's context menu.
struct LIST_MENU_ENTRY {
    UINT command = 0;        // 0: a separator, or (with a text) the columns submenu
    std::string text;
    bool greyed = false;
    bool checked = false;
    bool inColumns = false;  // an entry of the "&Columns Visible" submenu
};

// The commands of the shared table, and the places of a menu's layout.
enum class ListCommand {
    kSeparator,
    kConfig,     // "System Config&uration"
    kHighlight,  // "Disable &HighLight" / "Enable &HighLight"
    kGridLines,  // "Hide &Grid Lines" / "Show &Grid Lines"
    kHeader,     // "Hide &Header" / "Show &Header"
    kCaption,    // "Hide &Caption" / "Show &Caption", while the frame's caption can toggle
    kColumns,    // "&Columns Visible" and the window's column entries
    kPreview,    // "Print P&review", greyed while the print view prints
    kPrint,      // "&Print", the same
    kExport,     // "&Export"
    kCopy,       // "&Copy"
};

// The window's own id of each shared command (0: the window has none, and
// its entry is left out of the menu).
struct LIST_COMMAND_IDS {
    UINT config = 0;
    UINT highlight = 0;
    UINT gridLines = 0;
    UINT header = 0;
    UINT caption = 0;
    UINT preview = 0;
    UINT print = 0;
    UINT exportId = 0;
    UINT copy = 0;
};

// What the texts and greying follow.
struct LIST_MENU_STATE {
    bool highlight = false;
    bool gridLines = false;
    bool header = false;
    bool caption = false;
    bool captionToggles = true;  // false: the frame's caption mode keeps it, no caption entry
    bool printing = false;
};

// The entries of layout in order, each shared command from the table with the
// window's id; kColumns puts the "&Columns Visible" entry and then columns
// (each marked inColumns) there.
std::vector<LIST_MENU_ENTRY> ListMenuEntries(const std::vector<ListCommand>& layout, const LIST_COMMAND_IDS& ids,
                                             const LIST_MENU_STATE& state,
                                             const std::vector<LIST_MENU_ENTRY>& columns = {});

// The layout most list windows' menus take: head, then a separator, the two
// print items, a separator, export and copy.
std::vector<ListCommand> ListLayout(std::vector<ListCommand> head);

// Builds the popup menu of entries (the columns submenu made and owned by it).
void BuildListMenu(CMenu& menu, const std::vector<LIST_MENU_ENTRY>& entries);
// Builds it and tracks it at the cursor; the choice arrives at owner as WM_COMMAND.
void TrackListMenu(CWnd* owner, const std::vector<LIST_MENU_ENTRY>& entries);

}  // namespace ui
