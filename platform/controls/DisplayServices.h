// The controls' services over the display: the real key state, the system
// clipboard and popup menus; the controls' default. A program may set its own
// menu function in place of the popup menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Menu.h"
#include "platform/controls/Services.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Keys.h"

namespace platform::controls {

class DisplayServices : public ControlServices {
public:
    using MenuFunction = std::function<UINT(HWND owner, POINT screen, const std::vector<MenuEntry>& entries)>;

    bool IsKeyDown(UINT vk) override { return GetKeyState(static_cast<int>(vk)) < 0; }
    bool SetClipboardText(HWND owner, const std::string& text) override {
        platform::display::SetClipboardText(text, owner);
        return true;
    }
    bool GetClipboardText(std::string& out) override { return platform::display::GetClipboardText(out); }
    UINT TrackPopupMenu(HWND owner, POINT screen, const std::vector<MenuEntry>& entries) override {
        if (menu_) return menu_(owner, screen, entries);
        HMENU menu = CreatePopupMenu();
        for (const auto& e : entries)
            AppendMenu(menu, e.command ? (MF_STRING | (e.enabled ? 0 : MF_GRAYED)) : MF_SEPARATOR, e.command,
                       e.command ? e.text.c_str() : nullptr);
        const BOOL chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                                             owner, nullptr);
        DestroyMenu(menu);
        return static_cast<UINT>(chosen);
    }
    void SetMenuFunction(MenuFunction menu) { menu_ = std::move(menu); }

private:
    MenuFunction menu_;
};

}  // namespace platform::controls
