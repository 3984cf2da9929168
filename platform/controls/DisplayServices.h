// The controls' services over the display: the real key state and the
// system clipboard, the controls' default. The edit's context menu is shown
// by the menu function the program sets (the popup menus live beside the
// controls); without one the menu is not shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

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
        return menu_ ? menu_(owner, screen, entries) : 0;
    }
    void SetMenuFunction(MenuFunction menu) { menu_ = std::move(menu); }

private:
    MenuFunction menu_;
};

}  // namespace platform::controls
