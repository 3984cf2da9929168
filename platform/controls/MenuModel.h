// The menus' own records behind their handles, shared by the menu calls, the
// popup tracker and the accelerators.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Menu.h"
#include "platform/controls/Mnemonic.h"

namespace platform::controls {

struct MenuItemData {
    UINT flags = 0;  // MF_ bits: separator, popup, grayed, disabled, checked, default, breaks
    UINT id = 0;
    HMENU sub = nullptr;
    std::string text;  // with '&' before the mnemonic and '\t' before the key name
};

struct MenuData {
    bool bar = false;
    std::vector<MenuItemData> items;
};

// nullptr for a handle that is not a live menu.
MenuData* MenuFromHandle(HMENU menu);
// The item by command id (searching popups too) or by position, with the menu
// that holds it and its index there; nullptr when absent.
MenuItemData* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder, int* index);
// The popup (at any depth) that holds the command, with its position in its parent.
bool FindCommandPopup(HMENU menu, UINT command, HMENU* popup, int* indexInParent);
bool ItemSelectable(const MenuItemData& item);

// Resources declared with RegisterMenuResource / RegisterAcceleratorResource.
HMENU BuildMenuResource(UINT id);
bool AcceleratorResource(UINT id, std::vector<ACCEL>& out);

// The window's system menu when it has been made (nullptr otherwise).
HMENU ExistingSystemMenu(HWND hwnd);
// Runs a popup (Menu tracking); answers the chosen command, 0 when none.
UINT RunPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner, bool systemMenu);
// Alt let go opens the menu bar only when no other key was pressed while it
// was down; a key that an accelerator took (Alt+F6) is not dispatched, so the
// accelerator says so here.
void EndAltTap();

}  // namespace platform::controls
