// The base of every standard control: one C++ object per window, made on
// WM_NCCREATE and freed after WM_NCDESTROY, with the shared chores (font,
// paint entry points, parent notifications, colours asked of the parent).
#pragma once

#include <string>

#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlTypes.h"
#include "platform/window/Window.h"

namespace platform::controls {

class Control {
public:
    explicit Control(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    // Draws the whole client area on dc (WM_PAINT and WM_PRINTCLIENT).
    virtual void Paint(HDC dc) { (void)dc; }

    HWND hwnd() const { return hwnd_; }

protected:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd_, GWL_STYLE)); }
    DWORD ExStyle() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd_, GWL_EXSTYLE)); }
    int Id() const { return GetDlgCtrlID(hwnd_); }
    // The window notifications go to: the parent of a child, else the owner.
    virtual HWND NotifyTarget() const { return GetParent(hwnd_); }
    void Command(UINT code) const;                    // WM_COMMAND(id, code) to the parent
    LRESULT Notify(NMHDR& hdr, UINT code) const;     // WM_NOTIFY to the parent
    // Asks the parent for the colours (WM_CTLCOLOR*); sets them on dc and
    // answers the brush to fill with (the parent's, or the default).
    HBRUSH CtlColor(UINT msg, HDC dc) const;
    // The brush behind a label (static, check box, radio button, group box):
    // the parent's answer to WM_CTLCOLORSTATIC, else the parent's own
    // background, so a label on a lighter window shows no face-colour box.
    HBRUSH LabelBackground(HDC dc) const;

private:
    // Sets the default colours on dc and answers the parent's brush, or null.
    HBRUSH AskColours(UINT msg, HDC dc) const;

protected:
    HFONT Font() const;
    std::string Text() const;
    void Redraw() const { InvalidateRect(hwnd_, nullptr, TRUE); }
    RECT Client() const;
    bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    // Whether the control is drawn enabled (the edit's look follows its own WM_ENABLE handling).
    virtual bool LooksEnabled() const { return Enabled(); }
    bool HasFocus() const { return GetFocus() == hwnd_; }

    HWND hwnd_;
    HFONT font_ = nullptr;
};

// Registers a class whose procedure is proc (ControlProc<T> for a control T).
bool RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle);

// Runs msg through the window's control object, making it on WM_NCCREATE
// with make() and deleting it after WM_NCDESTROY.
LRESULT DispatchToControl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Control* (*make)(HWND));

template <class T>
Control* MakeControl(HWND hwnd) {
    return new T(hwnd);
}

template <class T>
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(hwnd, msg, wParam, lParam, &MakeControl<T>);
}

// The control object behind a window of one of these classes (nullptr if none).
Control* ControlFromWindow(HWND hwnd);

}  // namespace platform::controls
