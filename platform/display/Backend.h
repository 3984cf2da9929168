// What a display backend does for the display core: screen windows for
// top-level windows, showing composed pixels, delivering input, and the
// clipboard, sound and cursor of the system. Called on the display thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/DrawTarget.h"

namespace platform::display {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual bool Init() = 0;
    // Brings the screen window of a top-level window in line with it (made,
    // shown, hidden, moved, titled); gone when the window is.
    virtual void Sync(HWND top) = 0;
    // The window is gone (its handle may still answer while it is destroyed).
    virtual void Forget(HWND top) = 0;
    virtual bool HasNative(HWND top) const = 0;
    // Whether the screen shows composed pictures (any thread).
    virtual bool WantsPresent() const { return false; }
    // Shows the composed picture of a top-level window, of which only the
    // changed rectangles differ from what it showed last (none: all of it).
    virtual void Present(HWND /*top*/, gfx::MemorySurface& /*composed*/, const std::vector<RECT>& /*changed*/) {}
    // Headless screens kept (the other backends always keep theirs).
    virtual void KeepScreens(bool /*on*/) {}
    // Reads system events and hands them to the core.
    virtual void PollEvents() {}
    virtual int PollTimeoutMs() const { return -1; }
    virtual bool SetClipboard(const std::string& utf8) = 0;
    virtual bool GetClipboard(std::string& utf8) = 0;
    virtual void PlayWav(const std::string& nativePath, bool loop) = 0;
    virtual void StopSound() = 0;
    virtual void Beep(UINT type) = 0;
    virtual void SetCursorShape(UINT /*idc*/) {}
    virtual void WarpCursor(int /*x*/, int /*y*/) {}
    // What the screen window shows now (null without one).
    virtual std::shared_ptr<gfx::MemorySurface> Screenshot(HWND /*top*/) { return nullptr; }
};

std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace platform::display
