#include "Harness.h"

#include <cstdlib>
#include <sstream>

#include "platform/gfx/CDC.h"
#include "test-support/OutputPath.h"

namespace ctltest {

namespace {
constexpr const char* kParentClass = "ControlTestParent";
}

std::string Describe(const std::vector<Note>& notes) {
    std::ostringstream s;
    for (const auto& n : notes) s << "[" << n.msg << " id " << n.id << " code " << static_cast<int>(n.code) << "] ";
    return s.str();
}

Parent::Parent(int width, int height) {
    platform::controls::RegisterControls();
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, kParentClass, &wc)) {
        wc.lpfnWndProc = &Parent::Proc;
        wc.lpszClassName = kParentClass;
        RegisterClass(&wc);
    }
    hwnd_ = CreateWindowEx(0, kParentClass, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                           nullptr, this);
    platform::SetWindowObject(hwnd_, this);
}

Parent::~Parent() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

HWND Parent::Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD ex) {
    return CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd_,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

std::vector<UINT> Parent::CommandCodes(int id) const {
    std::vector<UINT> codes;
    for (const auto& n : notes)
        if (n.msg == WM_COMMAND && n.id == id) codes.push_back(n.code);
    return codes;
}

LRESULT Parent::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Parent*>(platform::GetWindowObject(hwnd));
    if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_COMMAND:
            self->notes.push_back({msg, LOWORD(wParam), HIWORD(wParam), 0});
            if (self->onCommand) self->onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            self->notes.push_back({msg, static_cast<int>(hdr->idFrom), hdr->code, 0});
            return self->onNotify ? self->onNotify(hdr) : 0;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            self->notes.push_back({msg, lParam ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0, LOWORD(wParam),
                                   static_cast<SHORT>(HIWORD(wParam))});
            return 0;
        case WM_DRAWITEM:
            if (self->onDrawItem) self->onDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        default:
            if (self->onOther) {
                const LRESULT r = self->onOther(msg, wParam, lParam);
                if (r != -1) return r;
            }
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void Type(HWND ctl, const std::string& chars) {
    for (unsigned char c : chars) SendMessage(ctl, WM_CHAR, c, 1);
}

void Key(HWND ctl, UINT vk) {
    SendMessage(ctl, WM_KEYDOWN, vk, 1);
    SendMessage(ctl, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

void Click(HWND ctl, int x, int y) {
    SendMessage(ctl, WM_LBUTTONDOWN, 1, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    SendMessage(ctl, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void DoubleClick(HWND ctl, int x, int y) {
    Click(ctl, x, y);
    SendMessage(ctl, WM_LBUTTONDBLCLK, 1, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    SendMessage(ctl, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

std::shared_ptr<platform::gfx::MemorySurface> Render(HWND ctl) {
    RECT r{};
    GetClientRect(ctl, &r);
    auto surface = std::make_shared<platform::gfx::MemorySurface>(std::max<int>(1, r.right), std::max<int>(1, r.bottom),
                                                                  false, RGB(255, 0, 255));
    CDC dc;
    dc.AttachTarget(surface);
    SendMessage(ctl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    return surface;
}

std::string SavePng(platform::gfx::MemorySurface& s, const std::string& name) {
    const std::string path = testsupport::OutputPath(name + ".png");
    s.SavePng(path);
    return path;
}

int CountColour(platform::gfx::MemorySurface& s, RECT r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += s.Pixel(x, y) == c;
    return n;
}

int CountDark(platform::gfx::MemorySurface& s, RECT r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = s.Pixel(x, y);
            n += c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
        }
    return n;
}

int CountNot(platform::gfx::MemorySurface& s, RECT r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += s.Pixel(x, y) != c && s.Pixel(x, y) != CLR_INVALID;
    return n;
}

}  // namespace ctltest
