/*
 * Keeps menus as plain data behind the Win32 menu calls: item lists that can be built, searched,
 * changed and destroyed through handles. A handle is the address of a MenuData, and a set of live
 * addresses decides whether it may be followed, so calls on a stale or null handle fail instead of
 * touching memory. Most changes to an existing item go through one search, by position or by
 * command, and the command search descends into popups. Menu and accelerator templates are
 * registered under a number first; loading a menu then builds a fresh tree from its template.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>

#include "platform/controls/MenuModel.h"

namespace platform::controls {

namespace {
// Guards the set of live menus, not their contents. Item lists are read and changed without it, so
// one menu must not be used from two threads at once.
std::mutex g_menuMutex;
std::unordered_set<MenuData*> g_menus;

// The new menu belongs to the caller until it is attached as a popup, after which destroying the
// parent destroys it too.
HMENU NewMenu(bool bar) {
    auto* m = new MenuData;
    m->bar = bar;
    std::lock_guard<std::mutex> lock(g_menuMutex);
    g_menus.insert(m);
    return reinterpret_cast<HMENU>(m);
}

MenuItemData MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItemData item;
    // Drops the bits that tell a call what to do or how to search; what remains describes the item
    // itself and is stored with it.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    // The same argument carries a popup handle or a command id, depending on MF_POPUP. Just one of
    // sub and id is set, and the other keeps its default.
    if (flags & MF_POPUP) item.sub = reinterpret_cast<HMENU>(idOrPopup);
    else item.id = static_cast<UINT>(idOrPopup);
    // For bitmap and owner-draw items the text argument is not a string pointer, so reading it as
    // one could crash.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) item.text = text;
    return item;
}

// Turns a search into the list and index needed to insert or erase. The holder can be a nested
// popup rather than the menu passed in, because a command search descends.
bool Locate(HMENU menu, UINT position, UINT flags, MenuData** holder, int* index) {
    HMENU owner = nullptr;
    if (!FindMenuItem(menu, position, flags, &owner, index)) return false;
    *holder = MenuFromHandle(owner);
    return *holder != nullptr;
}
}  // namespace

MenuData* MenuFromHandle(HMENU menu) {
    auto* m = reinterpret_cast<MenuData*>(menu);
    std::lock_guard<std::mutex> lock(g_menuMutex);
    // The address is looked up before anything is read through it, so a destroyed or null handle
    // yields null.
    return g_menus.count(m) ? m : nullptr;
}

// The returned pointer points into the holder's vector and is valid until that list is changed.
// Popups must not contain one of their own ancestors, or the search would not end.
MenuItemData* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder, int* index) {
    MenuData* m = MenuFromHandle(menu);
    if (!m) return nullptr;
    // By position looks at this menu alone and never descends. Command search is the absence of
    // this flag.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (holder) *holder = menu;
        if (index) *index = static_cast<int>(item);
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemData& it = m->items[i];
        // Popup entries have no command and separators cannot be chosen, so neither matches, even
        // when a separator was given an id.
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (holder) *holder = menu;
            if (index) *index = static_cast<int>(i);
            return &it;
        }
        // Popups are searched where they stand, so the first match in display order wins when an
        // id occurs twice.
        if ((it.flags & MF_POPUP) && it.sub)
            if (MenuItemData* found = FindMenuItem(it.sub, item, flags, holder, index)) return found;
    }
    return nullptr;
}

// Finds the popup that directly holds a command, and that popup's index in its immediate parent,
// which need not be the menu passed in. A command lying directly in the top menu is not found. The
// outputs are written only on success.
bool FindCommandPopup(HMENU menu, UINT command, HMENU* popup, int* indexInParent) {
    MenuData* m = MenuFromHandle(menu);
    if (!m) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemData& it = m->items[i];
        if (!(it.flags & MF_POPUP) || !it.sub) continue;
        if (FindCommandPopup(it.sub, command, popup, indexInParent)) return true;
        MenuData* sub = MenuFromHandle(it.sub);
        if (!sub) continue;
        for (const MenuItemData& s : sub->items)
            if (!(s.flags & (MF_POPUP | MF_SEPARATOR)) && s.id == command) {
                *popup = it.sub;
                *indexInParent = static_cast<int>(i);
                return true;
            }
    }
    return false;
}

// Greyed and disabled items still count as selectable here; a caller that runs commands has to
// check those bits itself.
bool ItemSelectable(const MenuItemData& item) { return !(item.flags & MF_SEPARATOR); }

// --- Resources -------------------------------------------------------------------

namespace {
std::mutex g_resMutex;
std::map<UINT, std::vector<MenuTemplateItem>> g_menuRes;
std::map<UINT, std::vector<ACCEL>> g_accelRes;

// Builds nested popups first, since AppendMenu needs the finished handle. Only the outermost level
// can be a bar.
HMENU Build(const std::vector<MenuTemplateItem>& items, bool bar) {
    HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
    for (const MenuTemplateItem& t : items) {
        if (t.flags & MF_POPUP) AppendMenu(menu, t.flags, reinterpret_cast<UINT_PTR>(Build(t.items, false)), t.text.c_str());
        else AppendMenu(menu, t.flags, t.id, t.text.c_str());
    }
    return menu;
}
}  // namespace

void RegisterMenuResource(UINT id, std::vector<MenuTemplateItem> items) {
    std::lock_guard<std::mutex> lock(g_resMutex);
    // A second registration under the same id replaces the template; menus already built from the
    // old one stay as they are.
    g_menuRes[id] = std::move(items);
}

void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> entries) {
    std::lock_guard<std::mutex> lock(g_resMutex);
    g_accelRes[id] = std::move(entries);
}

HMENU BuildMenuResource(UINT id) {
    std::vector<MenuTemplateItem> items;
    {
        std::lock_guard<std::mutex> lock(g_resMutex);
        auto it = g_menuRes.find(id);
        if (it == g_menuRes.end()) return nullptr;
        // Copied so that the lock is released before building, which creates menus and takes the
        // other mutex.
        items = it->second;
    }
    return Build(items, true);
}

// Leaves out untouched when the id is unknown.
bool AcceleratorResource(UINT id, std::vector<ACCEL>& out) {
    std::lock_guard<std::mutex> lock(g_resMutex);
    auto it = g_accelRes.find(id);
    if (it == g_accelRes.end()) return false;
    out = it->second;
    return true;
}

}  // namespace platform::controls

using platform::controls::FindMenuItem;
using platform::controls::MenuData;
using platform::controls::MenuFromHandle;
using platform::controls::MenuItemData;

HMENU CreateMenu() { return platform::controls::NewMenu(true); }
HMENU CreatePopupMenu() { return platform::controls::NewMenu(false); }

BOOL DestroyMenu(HMENU menu) {
    MenuData* m = MenuFromHandle(menu);
    if (!m) return FALSE;
    {
        std::lock_guard<std::mutex> lock(platform::controls::g_menuMutex);
        // Unlisted before its popups are visited, so the handle is already dead during the
        // recursion. The lock ends with this block because the recursive calls take the same
        // non-recursive mutex.
        platform::controls::g_menus.erase(m);
    }
    // A popup that was destroyed earlier is no longer listed, so its call just returns FALSE.
    for (const MenuItemData& it : m->items)
        if (it.flags & MF_POPUP) DestroyMenu(it.sub);
    delete m;
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return MenuFromHandle(menu) ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuData* m = MenuFromHandle(menu);
    if (!m) return FALSE;
    // Growing the list can move its items, so pointers from FindMenuItem must not be kept across
    // this call.
    m->items.push_back(platform::controls::MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuData* m = MenuFromHandle(menu);
    if (!m) return FALSE;
    MenuData* holder = m;
    int index = static_cast<int>(m->items.size());
    // Decides between inserting before an existing item and appending. In a menu of three items,
    // position 5 by position skips the search and index stays 3, the end; so does -1 by command.
    // An unknown command fails rather than appending.
    if ((flags & MF_BYPOSITION) ? position < m->items.size() : position != static_cast<UINT>(-1)) {
        if (!platform::controls::Locate(menu, position, flags, &holder, &index)) {
            if (!(flags & MF_BYPOSITION)) return FALSE;
        }
    }
    holder->items.insert(holder->items.begin() + index, platform::controls::MakeItem(flags, idOrPopup, text));
    return TRUE;
}

// Replaces the whole item, so a check mark or greying that is not repeated in flags is lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItemData* it = FindMenuItem(menu, position, flags, nullptr, nullptr);
    if (!it) return FALSE;
    *it = platform::controls::MakeItem(flags, idOrPopup, text);
    return TRUE;
}

// Detaches the item but leaves its popup alive, and the caller owns that popup again. DeleteMenu
// destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    MenuData* holder = nullptr;
    int index = 0;
    if (!platform::controls::Locate(menu, position, flags, &holder, &index)) return FALSE;
    holder->items.erase(holder->items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    MenuData* holder = nullptr;
    int index = 0;
    if (!platform::controls::Locate(menu, position, flags, &holder, &index)) return FALSE;
    // A copy, not a reference, because the erase below would invalidate a reference before the
    // popup handle is used.
    const MenuItemData item = holder->items[static_cast<size_t>(index)];
    holder->items.erase(holder->items.begin() + index);
    if (item.flags & MF_POPUP) DestroyMenu(item.sub);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItemData* it = FindMenuItem(menu, item, flags, nullptr, nullptr);
    if (!it) return static_cast<UINT>(-1);
    const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so passing neither enables the item.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItemData* it = FindMenuItem(menu, item, flags, nullptr, nullptr);
    // Distinguishes a missing item from an unchecked one, which answers 0.
    if (!it) return static_cast<DWORD>(-1);
    const DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

// Works on this menu's own items and does not descend. With first 10, last 12 and check 11, items
// 10 and 12 are cleared and 11 is set. If check lies outside the range, the range is cleared and
// the answer is FALSE.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    MenuData* m = MenuFromHandle(menu);
    if (!m) return FALSE;
    BOOL found = FALSE;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemData& it = m->items[i];
        const UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : it.id;
        if (key < first || key > last || (it.flags & (MF_SEPARATOR | MF_POPUP))) continue;
        it.flags = (it.flags & ~MF_CHECKED) | (key == check ? MF_CHECKED : 0);
        found |= key == check;
    }
    return found;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItemData* it = FindMenuItem(menu, item, flags, nullptr, nullptr);
    if (!it) return static_cast<UINT>(-1);
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_DEFAULT |
                              MF_MENUBREAK | MF_MENUBARBREAK | MF_OWNERDRAW | MF_BITMAP);
    if (it->flags & MF_POPUP) {
        MenuData* sub = MenuFromHandle(it->sub);
        // For a popup the low byte keeps flags and the bits from 8 up hold its item count, so
        // three entries add 0x300. Flags above the low byte are dropped, as they would mix with
        // the count.
        state = (state & 0xFF) | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

int GetMenuItemCount(HMENU menu) {
    MenuData* m = MenuFromHandle(menu);
    // An empty menu answers 0, an invalid handle -1.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuData* m = MenuFromHandle(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const MenuItemData& it = m->items[static_cast<size_t>(position)];
    // Popups answer -1, the same as a bad position, while a separator answers 0.
    if (it.flags & MF_POPUP) return static_cast<UINT>(-1);
    return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuData* m = MenuFromHandle(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    const MenuItemData& it = m->items[static_cast<size_t>(position)];
    return (it.flags & MF_POPUP) ? it.sub : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buf, int max, UINT flags) {
    MenuItemData* it = FindMenuItem(menu, item, flags, nullptr, nullptr);
    if (!it) return 0;
    // Without a buffer the answer is the full length, excluding the terminator, so a caller can
    // size one.
    if (!buf || max <= 0) return static_cast<int>(it->text.size());
    // One byte is reserved for the terminator: with max 5, "Options" is stored as "Opti" and the
    // answer is 4.
    const size_t n = std::min(it->text.size(), static_cast<size_t>(max - 1));
    std::memcpy(buf, it->text.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    MenuData* m = MenuFromHandle(menu);
    if (!m) return FALSE;
    BOOL found = FALSE;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemData& it = m->items[i];
        const bool is = byPosition ? i == item : (!(it.flags & MF_POPUP) && it.id == item);
        // Items that do not match lose the flag, so a search that matches nothing clears the
        // default and returns FALSE.
        it.flags = (it.flags & ~MF_DEFAULT) | (is ? MF_DEFAULT : 0);
        found |= is;
    }
    return found;
}

HMENU LoadMenu(HINSTANCE, UINT id) { return platform::controls::BuildMenuResource(id); }
HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
    const auto v = reinterpret_cast<uintptr_t>(name);
    // A value that fits in 16 bits is a resource number passed as a pointer, such as 101, and is
    // never dereferenced. Real string names answer null.
    return (v >> 16) == 0 ? LoadMenu(inst, static_cast<UINT>(v)) : nullptr;
}
