// The user's window layout kept in the market user key: the market-watch
// panes ("PaneInfo"), the toolbar's buttons ("ToolButtons") and the screen
// size the windows were laid out for, from which the scale factors come.
// The stored texts are outside input: fields are cut and checked.
#pragma once

#include <string>
#include <vector>

struct PANE_ENTRY {
    int number = 0;
    int second = 0;
    std::string title;
};

namespace userlayout {

constexpr size_t kMaxPanes = 5;

// "1,0,MW1:3,0,MW3" -> two panes; at most five entries are taken.
std::vector<PANE_ENTRY> ParsePaneInfo(const std::string& text);
// The leading entries with a number other than 0, at most five.
std::string FormatPaneInfo(const std::vector<PANE_ENTRY>& panes);
// Reads "PaneInfo" of the market; an empty value writes and gives the one
// pane 1, 0, "MW1" (answer 0); else 1.
int ReadPaneInfo(int market, std::vector<PANE_ENTRY>& panes);
int WritePaneInfo(int market, const std::vector<PANE_ENTRY>& panes);

// One toolbar item: its command id, 0 for a separator.
struct TOOL_ITEM {
    int id = 0;
    bool hidden = false;
};
// "ToolButtons": ids negated when hidden, two separators in a row written as one 0.
std::string FormatToolButtons(const std::vector<TOOL_ITEM>& items);
// Applies a stored "ToolButtons" to the bar's items: each non-zero number
// moves its button to that position (hidden when negative); numbers of
// buttons not on the bar, and numbers that are not numbers, are skipped; at
// most as many numbers as the bar has items are taken.
void ApplyToolButtons(const std::string& text, std::vector<TOOL_ITEM>& items);

// A scale factor: size / stored, with 800 (600 for heights) for a stored
// size that is empty, not a number or not above 0.
float ScaleFor(int size, const std::string& stored, int fallback);
// The scale factors and the stored screen size of the user (the standard
// theme of the session's screen): writes SM_CXSCREEN and SM_CYSCREEN.
int LoadStandardTheme(int market);
int StoreScreenSize(int market);

// "Toolbar" = 1 when the main frame's toolbar is shown, then "Menu" = the
// menu-shown flag; the result of the Menu write.
int WriteToolbarMenuFlags(int market);
// "ToolButtons" and "ToolPos" of the main frame's toolbar; a failed write
// shows "Couldn't store toolbar settings!".
void WriteToolbarSettings(int market);
// Applies the stored "ToolButtons" (order, hidden buttons) and "ToolPos"
// (docked at the top, or floating where it was when that lies inside the
// main frame; not four numbers: the bar stays where it is).
void ReadToolbarSettings(int market);
// The log-off store for actions 1, 2, 4 and 6; 1.
int StoreUserSettings(int market, int action);

}  // namespace userlayout
