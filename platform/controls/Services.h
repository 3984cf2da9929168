// What the controls need from the display layer and nothing else: the state of
// the modifier keys, clipboard text and a popup menu for the edit's context
// menu. The default reads the display's key state and clipboard
// (DisplayServices.h); tests install in-memory ones.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform::controls {

struct MenuEntry {
    UINT command = 0;      // 0 = separator
    std::string text;
    bool enabled = true;
};

class ControlServices {
public:
    virtual ~ControlServices() = default;
    virtual bool IsKeyDown(UINT vk) = 0;
    virtual bool SetClipboardText(HWND owner, const std::string& text) = 0;
    virtual bool GetClipboardText(std::string& out) = 0;
    // Shows the entries at a screen point and waits for a choice; 0 = none.
    virtual UINT TrackPopupMenu(HWND owner, POINT screen, const std::vector<MenuEntry>& entries) = 0;
};

// In-memory services: keys set by hand, a clipboard string, scripted menu answers.
class MemoryServices : public ControlServices {
public:
    bool IsKeyDown(UINT vk) override;
    bool SetClipboardText(HWND owner, const std::string& text) override;
    bool GetClipboardText(std::string& out) override;
    UINT TrackPopupMenu(HWND owner, POINT screen, const std::vector<MenuEntry>& entries) override;

    void SetKeyDown(UINT vk, bool down) { keys_[vk] = down; }
    void ClearKeys() { keys_.clear(); }
    // The command the next menu answers with (0 = dismissed).
    void SetMenuAnswer(UINT command) { menuAnswer_ = command; }
    const std::vector<MenuEntry>& LastMenu() const { return lastMenu_; }
    bool HasClipboard() const { return hasClip_; }

private:
    std::map<UINT, bool> keys_;
    std::string clip_;
    bool hasClip_ = false;
    UINT menuAnswer_ = 0;
    std::vector<MenuEntry> lastMenu_;
};

// nullptr restores the built-in services over the display.
void SetControlServices(ControlServices* services);
ControlServices& Services();

}  // namespace platform::controls
