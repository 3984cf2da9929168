// Menus: menu bars and popups built at run time or from templates, their
// items' states, a window's system menu, TrackPopupMenu, the menu bar's own
// drawing and keyboard handling, and accelerator tables translated before
// dispatch. A menu handle is checked: calls on a destroyed menu fail.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/window/Window.h"

// --- Item flags (MF_) and TrackPopupMenu flags (TPM_) ----------------------------
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr const char* POPUPMENU_CLASS = "#32768";

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // and its popups
BOOL IsMenu(HMENU menu);
// idOrPopup is the command id, or the popup's handle with MF_POPUP.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // a popup is kept
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // a popup is destroyed
// The previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1 when absent.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a popup, 0 for a separator
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buf, int max, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// The window's system menu, made on first use; revert TRUE restores the standard one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DrawMenuBar(HWND hwnd);
// Shows the popup at a screen point and runs it until an item is chosen or it
// is dismissed. With TPM_RETURNCMD it answers the chosen command (0 for none);
// else it posts WM_COMMAND to the owner and answers whether one was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignore);

// --- Accelerators -------------------------------------------------------------------
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

#pragma pack(push, 2)
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
#pragma pack(pop)
static_assert(sizeof(ACCEL) == 6);
using LPACCEL = ACCEL*;

struct HACCEL__;
using HACCEL = HACCEL__*;

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTable(HACCEL table, ACCEL* out, int max);  // count when out is null
// Turns a key message of the table into WM_COMMAND (or WM_SYSCOMMAND for the
// system menu's commands) to hwnd. A command whose menu item is grayed or
// disabled, after the menu's WM_INITMENUPOPUP, is swallowed without running.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

// --- Menu and accelerator resources, declared in code ------------------------------
struct MenuTemplateItem {
    UINT flags = MF_STRING;  // MF_POPUP for a popup, MF_SEPARATOR, MF_GRAYED ...
    UINT id = 0;
    std::string text;
    std::vector<MenuTemplateItem> items;  // a popup's items
};
HMENU LoadMenu(HINSTANCE inst, UINT id);
HMENU LoadMenu(HINSTANCE inst, LPCSTR name);  // MAKEINTRESOURCE-style ids only
HACCEL LoadAccelerators(HINSTANCE inst, UINT id);
HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name);

namespace platform::controls {

void RegisterMenuResource(UINT id, std::vector<MenuTemplateItem> items);
void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> entries);

// The menu bar of a frame, which the frame painter draws in its menu-bar rectangle
// (window coordinates).
void PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar);
// Default handling of the menu keys and clicks of a frame (Alt, F10, Alt+mnemonic,
// clicks on the menu bar, Alt+Space and the system-menu box, SC_KEYMENU); true
// when msg was the menu's, with *result set.
bool MenuDefaultHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Opens the menu bar's item at index (keyboard navigation from there on).
void TrackMenuBar(HWND hwnd, int index);
// Puts the menu bar into every window's default procedure, ahead of the filter
// already there: MenuDefaultHandling (a child's menu keys go to its top-level
// window) and the bar's items drawn on WM_NCPAINT. false takes it out again.
// The program turns it on at start-up.
void SetMenuBarHandling(bool on);

}  // namespace platform::controls
