/*
 * Turns the command table into the shell's key and menu resources. Keys come straight from the
 * table's rows, while a main menu entry is looked up there by id and shows its command's first
 * key, so one edited row changes both. RegisterShellResources builds and hands over the resources,
 * and GetLoggedOnKeys can be called before or after it, since its list is built on first use and
 * then shared.
 */
#include "app/ShellMenus.h"

#include <mutex>

#include "app/CommandTable.h"
#include "common/CommandIds.h"
#include "platform/display/Keys.h"

namespace shell {

namespace {

// Every key of every command, row by row.
std::vector<ACCEL> BuildKeys() {
    std::vector<ACCEL> keys;
    // A slot whose key is 0 is empty, so a command without keys adds no entry.
    for (const COMMAND_SPEC& c : GetCommandTable())
        for (const COMMAND_KEY& k : c.keys)
            if (k.key != 0)
                keys.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | FNOINVERT | k.mods), k.key, static_cast<WORD>(c.id)});
    // The entry windows' keypad "/" (a field's default text) and "*" (the
    // row's or market price's toggle): no menu command, they go to the active view.
    keys.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | FNOINVERT), VK_DIVIDE, static_cast<WORD>(ID_ORDER_TOGGLE_MARKET_PRICE)});
    keys.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | FNOINVERT), VK_MULTIPLY, static_cast<WORD>(ID_ORDER_RESET_ROW)});
    return keys;
}

MenuTemplateItem Popup(const MENU_POPUP& p) {
    MenuTemplateItem popup;
    popup.flags = MF_POPUP;
    popup.text = p.title;
    for (UINT id : p.ids) {
        MenuTemplateItem entry;
        // Id 0 asks for a separator, and an id that FindCommand does not know becomes one too.
        const COMMAND_SPEC* c = id == 0 ? nullptr : FindCommand(id);
        if (!c) {
            entry.flags = MF_SEPARATOR;
        } else {
            entry.id = id;
            entry.text = c->menuText;
            // The first key of the command, shown after a tab.
            if (c->keys[0].key != 0) {
                // FNOINVERT is left out because KeyText reads only the Ctrl, Alt and Shift bits.
                const ACCEL first{static_cast<BYTE>(FVIRTKEY | c->keys[0].mods), c->keys[0].key, static_cast<WORD>(id)};
                entry.text += "\t" + KeyText(first);
            }
        }
        popup.items.push_back(std::move(entry));
    }
    return popup;
}

std::vector<MenuTemplateItem> BuildMainMenu() {
    std::vector<MenuTemplateItem> menu;
    for (const MENU_POPUP& p : GetMainMenuPopups()) menu.push_back(Popup(p));
    return menu;
}

}  // namespace

const std::vector<ACCEL>& GetLoggedOnKeys() {
    static const std::vector<ACCEL> keys = BuildKeys();
    return keys;
}

std::string KeyText(const ACCEL& key) {
    std::string text;
    if (key.fVirt & FCONTROL) text += "Ctrl+";
    if (key.fVirt & FALT) text += "Alt+";
    if (key.fVirt & FSHIFT) text += "Shift+";
    const UINT k = key.key;
    // Function keys have consecutive codes: VK_F1 + 4 gives 4 + 1, so F5, and the range ends at
    // F12.
    if (k >= VK_F1 && k <= VK_F1 + 11) return text + "F" + std::to_string(k - VK_F1 + 1);
    switch (k) {
        case VK_ADD: return text + "Num +";
        case VK_SUBTRACT: return text + "Num -";
        case VK_PRIOR: return text + "PgUp";
        case VK_NEXT: return text + "PgDn";
        case VK_SPACE: return text + "Space";
        case VK_TAB: return text + "Tab";
        // Letter and digit keys have virtual codes equal to their capital ASCII characters, so the
        // code prints as it is.
        default: return text + static_cast<char>(k);
    }
}

void RegisterShellResources() {
    static std::once_flag once;
    // If the block throws, the flag stays unset and the next call runs it again.
    std::call_once(once, [] {
        platform::controls::RegisterAcceleratorResource(kLoggedOnAccelerators, GetLoggedOnKeys());
        platform::controls::RegisterMenuResource(kMainMenu, BuildMainMenu());
        MenuTemplateItem manual{MF_STRING, ID_TICKER_SELECTION, "&Manual", {}};
        MenuTemplateItem automatic{MF_STRING, ID_TICKER_AUTOMATIC, "&Automatic", {}};
        platform::controls::RegisterMenuResource(kTickerMenu, {MenuTemplateItem{MF_POPUP, 0, "Ticker", {manual, automatic}}});
    });
}

}  // namespace shell
