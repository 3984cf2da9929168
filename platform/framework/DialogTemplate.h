// Dialog templates declared in code: the dialog's frame and its controls in
// dialog units of the template font, kept by id so a dialog is made from its
// id as it would be from a resource. Dialog units convert with that font.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform::fw {

struct DialogItem {
    UINT id = 0;
    std::string className;  // a registered window class ("Button", "Edit", ...)
    std::string text;
    DWORD style = 0;        // WS_CHILD is always added; WS_VISIBLE is not
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string fontFace = "MS Sans Serif";
    int fontPoints = 8;
    std::vector<DialogItem> items;
};

// Replaces any template of the same id.
void RegisterDialogTemplate(const DialogTemplate& t);
// False when no template has that id.
bool FindDialogTemplate(UINT id, DialogTemplate& out);

// Pixels of one horizontal (cx) and vertical (cy) base unit of a font: the
// average character width and the character height.
SIZE DialogBaseUnits(const std::string& face, int points);
// Dialog units to pixels with the base units of the template's font.
RECT MapDialogUnits(const DialogTemplate& t, RECT dialogUnits);

}  // namespace platform::fw

BOOL MapDialogRect(HWND dlg, LPRECT rect);
