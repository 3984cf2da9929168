// A parent window that records what its controls tell it, and helpers to
// drive controls with keys and clicks as a user would.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/gfx/DrawTarget.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

namespace ctltest {

struct Note {
    UINT msg;    // WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL
    int id;      // control id (scroll: 0)
    UINT code;   // notification or SB_ code
    int pos;     // scroll position for SB_ codes
    bool operator==(const Note& o) const { return msg == o.msg && id == o.id && code == o.code; }
};
std::string Describe(const std::vector<Note>& notes);

class Parent {
public:
    Parent(int width = 400, int height = 300);
    ~Parent();
    HWND hwnd() const { return hwnd_; }
    HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD ex = 0);
    std::vector<Note> notes;
    // Answer for WM_NOTIFY (by code); default 0.
    std::function<LRESULT(NMHDR*)> onNotify;
    std::function<void(DRAWITEMSTRUCT*)> onDrawItem;
    std::function<LRESULT(UINT msg, WPARAM, LPARAM)> onOther;  // any other message; return -1 for default
    std::function<void(int id, UINT code)> onCommand;           // after a WM_COMMAND is noted
    std::vector<UINT> CommandCodes(int id) const;

private:
    static LRESULT Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
};

// User input, sent straight to a control.
void Type(HWND ctl, const std::string& chars);
void Key(HWND ctl, UINT vk);
void Click(HWND ctl, int x, int y);
void DoubleClick(HWND ctl, int x, int y);
// Renders a window's client area with WM_PRINTCLIENT.
std::shared_ptr<platform::gfx::MemorySurface> Render(HWND ctl);
// Saves a PNG under the test output folder; returns its path.
std::string SavePng(platform::gfx::MemorySurface& s, const std::string& name);
// Pixels of colour in a rectangle.
int CountColour(platform::gfx::MemorySurface& s, RECT r, COLORREF c);
// Dark pixels (text and marks drawn in black, antialiased) in a rectangle.
int CountDark(platform::gfx::MemorySurface& s, RECT r);
// Pixels that differ from colour in a rectangle.
int CountNot(platform::gfx::MemorySurface& s, RECT r, COLORREF c);

// Installs fresh in-memory services for one test.
struct ServicesScope {
    platform::controls::MemoryServices services;
    ServicesScope() { platform::controls::SetControlServices(&services); }
    ~ServicesScope() { platform::controls::SetControlServices(nullptr); }
};

}  // namespace ctltest
