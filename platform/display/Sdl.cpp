// The SDL backend: every visible top-level window is a borderless SDL window
// showing the composed pixels; SDL events become window messages. SDL is only
// called on the display thread.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/display/Backend.h"
#include "platform/display/Core.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/display/SdlFocusKeys.h"
#include "platform/display/XConnection.h"
#include "platform/window/Window.h"

namespace platform::display {

namespace {

// One row of the lookup table that MapKey searches after the letter, digit, function and keypad
// keys.
struct SdlKey {
    SDL_Scancode sc;
    // Not unique: Return and the keypad's Enter share VK_RETURN and differ in the extended flag
    // alone.
    UINT vk;
    int extended;  // -1: the key's usual form
};
// Keys whose code does not follow from the letter and digit rows.
const SdlKey kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0},        {SDL_SCANCODE_KP_ENTER, VK_RETURN, 1},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, -1},       {SDL_SCANCODE_BACKSPACE, VK_BACK, -1},
    {SDL_SCANCODE_TAB, VK_TAB, -1},             {SDL_SCANCODE_SPACE, VK_SPACE, -1},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, -1},     {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, -1},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, -1},   {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, -1},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, -1},     {SDL_SCANCODE_SEMICOLON, VK_OEM_1, -1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, -1},    {SDL_SCANCODE_GRAVE, VK_OEM_3, -1},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, -1},     {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, -1},
    {SDL_SCANCODE_SLASH, VK_OEM_2, -1},         {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, -1},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL, -1},      {SDL_SCANCODE_RCTRL, VK_RCONTROL, -1},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT, -1},       {SDL_SCANCODE_RSHIFT, VK_RSHIFT, -1},
    {SDL_SCANCODE_LALT, VK_LMENU, -1},          {SDL_SCANCODE_RALT, VK_RMENU, -1},
    {SDL_SCANCODE_INSERT, VK_INSERT, 1},        {SDL_SCANCODE_DELETE, VK_DELETE, 1},
    {SDL_SCANCODE_HOME, VK_HOME, 1},            {SDL_SCANCODE_END, VK_END, 1},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 1},         {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 1},
    {SDL_SCANCODE_LEFT, VK_LEFT, 1},            {SDL_SCANCODE_RIGHT, VK_RIGHT, 1},
    {SDL_SCANCODE_UP, VK_UP, 1},                {SDL_SCANCODE_DOWN, VK_DOWN, 1},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 1},     {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0},    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, -1}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, -1},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, -1},         {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, -1},
    {SDL_SCANCODE_APPLICATION, VK_APPS, -1},    {SDL_SCANCODE_LGUI, VK_LWIN, -1},
    {SDL_SCANCODE_RGUI, VK_RWIN, -1},
};

// Keypad keys: with Num Lock the digits and '.', without it the grey-key codes
// in their non-extended form.
const struct {
    SDL_Scancode sc;
    // The code while Num Lock is on.
    UINT digit;
    // The code while it is off. MapKey reports it with extended 0, whereas the separate navigation
    // keys have 1 in the table above, so a handler can tell the two apart.
    UINT nav;
} kPad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},   {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},   {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},     {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

// A press and release flips a key's toggle state.
void ToggleOn(UINT vk) {
    // The low bit is the toggle state. A key that is already on must be left alone, since another
    // press would switch it off.
    if (LiveKeyState(vk) & 1) return;
    SetKeyDown(vk, true);
    SetKeyDown(vk, false);
}

// Turns a physical key position into a virtual key, whatever the keyboard layout. False means the
// key has no code here, and then neither output is written.
bool MapKey(SDL_Scancode sc, UINT* vk, int* ext) {
    // SDL numbers the letters in sequence, so the distance from A is added: SDL_SCANCODE_C is 2
    // further on and gives 'C'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        *vk = 'A' + (sc - SDL_SCANCODE_A);
        *ext = 0;
        return true;
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        *vk = '1' + (sc - SDL_SCANCODE_1);
        *ext = 0;
        return true;
    }
    // Apart from the other digits because SDL puts 0 after 9, while in the virtual keys '0' comes
    // before '1'.
    if (sc == SDL_SCANCODE_0) {
        *vk = '0';
        *ext = 0;
        return true;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        *vk = VK_F1 + (sc - SDL_SCANCODE_F1);
        *ext = 0;
        return true;
    }
    for (const auto& p : kPad) {
        if (p.sc != sc) continue;
        // Read at the time of the event, so pressing Num Lock changes what the next keypad key
        // means.
        bool num = (SDL_GetModState() & KMOD_NUM) != 0;
        *vk = num ? p.digit : p.nav;
        *ext = 0;
        return true;
    }
    for (const auto& k : kKeys) {
        if (k.sc != sc) continue;
        *vk = k.vk;
        *ext = k.extended;
        return true;
    }
    return false;
}

class SdlBackend : public Backend {
public:
    ~SdlBackend() override {
        // The wrappers go first and borrow their pixels, so freeing them leaves the pictures
        // alone. SDL_Quit must be last: the windows, cursors and audio device need SDL still
        // running when they are released.
        for (auto& [h, shown] : shown_)
            if (shown.wrap) SDL_FreeSurface(shown.wrap);
        for (auto& [h, w] : windows_) SDL_DestroyWindow(w);
        for (auto& [id, c] : cursors_) SDL_FreeCursor(c);
        if (audio_) SDL_CloseAudioDevice(audio_);
        SDL_Quit();
    }
    const char* Name() const override { return "sdl"; }
    bool Init() override {
        // Set before SDL_Init, which reads it. Without it SDL would catch SIGINT and SIGTERM and
        // turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The pictures are drawn in software: shown through the video driver's
        // plain framebuffer, not uploaded as textures through an OpenGL stack.
        // The environment's own setting of the hint still wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The one failure that makes Init return false; what follows is optional.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        // Applies to the X11 driver alone, as other drivers have no X connection to lose.
        if (driver && std::strcmp(driver, "x11") == 0) EndOnXConnectionLoss();
        // Sound is optional: without a device alerts are skipped.
        audioOk_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_Rect bounds;
        // The first display's size becomes the screen size the windows see. When SDL cannot tell,
        // the earlier size stays.
        if (SDL_GetDisplayBounds(0, &bounds) == 0) platform::SetScreenSize(bounds.w, bounds.h);
        // Characters come from the key translation, not from SDL's text input.
        SDL_StopTextInput();
        // Num Lock and Caps Lock start as the keyboard has them.
        SDL_Keymod mods = SDL_GetModState();
        // SDL reports the lock state but no key events for it, so the toggles are set by a
        // simulated press.
        if (mods & KMOD_NUM) ToggleOn(VK_NUMLOCK);
        if (mods & KMOD_CAPS) ToggleOn(VK_CAPITAL);
        return true;
    }
    void Forget(HWND top) override {
        auto it = windows_.find(top);
        if (it == windows_.end()) return;
        // The id has to be asked for while the window still exists. The entry goes too, so late
        // events for this window are ignored.
        ids_.erase(SDL_GetWindowID(it->second));
        SDL_DestroyWindow(it->second);
        windows_.erase(it);
        auto shown = shown_.find(top);
        // A window that was not presented yet has no entry here.
        if (shown == shown_.end()) return;
        // The wrapper is ours to free. The screen surface remembered beside it belongs to the SDL
        // window and went with it.
        if (shown->second.wrap) SDL_FreeSurface(shown->second.wrap);
        shown_.erase(shown);
    }
    // Brings the SDL window in line with the top-level window's present state: it is made at the
    // first show, then title, size, place, opacity and visibility follow. A window that no longer
    // exists is forgotten instead.
    void Sync(HWND top) override {
        auto it = windows_.find(top);
        if (!IsWindow(top)) {
            Forget(top);
            return;
        }
        RECT r{};
        GetWindowRect(top, &r);
        // SDL windows need at least one pixel each way, so an empty window becomes 1 by 1. Present
        // in ScreenPictures uses the same minimum, which keeps picture and window the same size.
        int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
        bool visible = IsWindowVisible(top) != FALSE;
        if (it == windows_.end()) {
            if (!visible) return;  // made when first shown
            // Created hidden, so that it first appears with its title and opacity already set; the
            // end of this method shows it.
            Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
            DWORD style = static_cast<DWORD>(GetWindowLong(top, GWL_STYLE));
            DWORD ex = static_cast<DWORD>(GetWindowLong(top, GWL_EXSTYLE));
            // Owned pop-ups (menus, lists, tips) stay out of the task bar.
            if ((style & WS_POPUP) && GetWindow(top, GW_OWNER)) flags |= SDL_WINDOW_SKIP_TASKBAR;
            if (ex & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_UTILITY;
            if (ex & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
            SDL_Window* sw = SDL_CreateWindow("", r.left, r.top, w, h, flags);
            // Without a native window nothing is recorded, so the next Sync tries again.
            if (!sw) return;
            it = windows_.emplace(top, sw).first;
            // SDL events carry the window's id, and this leads them back to the top-level window.
            ids_[SDL_GetWindowID(sw)] = top;
            // The window manager moves and sizes the window by our own frame.
            SDL_SetWindowHitTest(sw, &SdlBackend::HitTest, this);
        }
        SDL_Window* sw = it->second;
        char title[256] = {};
        GetWindowText(top, title, sizeof title);
        SDL_SetWindowTitle(sw, title);
        int cw, ch, cx, cy;
        SDL_GetWindowSize(sw, &cw, &ch);
        // Sent when they differ. A move or resize that came from the window manager and was
        // already taken over by Handle is thus not sent back to it.
        if (cw != w || ch != h) SDL_SetWindowSize(sw, w, h);
        SDL_GetWindowPosition(sw, &cx, &cy);
        if (cx != r.left || cy != r.top) SDL_SetWindowPosition(sw, r.left, r.top);
        BYTE alpha = 255;
        DWORD layered = 0;
        // Alpha 128 gives 128 / 255, about 0.5. Without LWA_ALPHA the opacity is left as it is.
        if (GetLayeredWindowAttributes(top, nullptr, &alpha, &layered) && (layered & LWA_ALPHA))
            SDL_SetWindowOpacity(sw, alpha / 255.0f);  // where the window manager cannot, it stays opaque
        if (visible) SDL_ShowWindow(sw);
        else SDL_HideWindow(sw);
    }
    bool HasNative(HWND top) const override { return windows_.count(top) > 0; }
    bool WantsPresent() const override { return true; }
    // Copies the picture to the window's screen surface and asks SDL to show it. An empty
    // `changed` means everything; otherwise just those rectangles are copied and sent. A top
    // without a native window is skipped.
    void Present(HWND top, gfx::MemorySurface& picture, const std::vector<RECT>& changed) override {
        auto it = windows_.find(top);
        if (it == windows_.end()) return;
        SDL_Surface* dst = SDL_GetWindowSurface(it->second);
        if (!dst) return;
        // Held until the pixels are copied, so that a thread using the same lock cannot change
        // them halfway.
        std::lock_guard lock(picture.Mutex());
        cairo_surface_t* src = picture.CairoSurface();
        // Cairo may hold back drawing; the flush brings it into memory before the pixels are read
        // directly.
        cairo_surface_flush(src);
        Shown& shown = shown_[top];
        SDL_Surface* wrap = Wrap(shown, picture);
        if (!wrap) return;
        // A screen surface made again (a new size, a first show) takes all of it.
        const bool all = changed.empty() || dst != shown.screen || dst->w != shown.w || dst->h != shown.h;
        shown.screen = dst;
        shown.w = dst->w;
        shown.h = dst->h;
        if (all) {
            SDL_BlitSurface(wrap, nullptr, dst, nullptr);
            SDL_UpdateWindowSurface(it->second);
            return;
        }
        // The same pixel layout: rows copied straight, without the blitter's set-up.
        const bool plain = dst->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(dst);
        std::vector<SDL_Rect> rects;
        rects.reserve(changed.size());
        for (const RECT& r : changed) {
            SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
            // Cuts the rectangle to the surface, which keeps the copying below inside both buffers
            // when the window has just become smaller. One with nothing left is skipped.
            if (!SDL_IntersectRect(&area, &dst->clip_rect, &area)) continue;
            if (plain) {
                // Byte offset of the first pixel: rows times pitch plus four bytes per column. For
                // x = 10, y = 2 and a pitch of 400 it is 800 + 40 = 840.
                const auto* from = static_cast<const uint8_t*>(wrap->pixels) + area.y * wrap->pitch + area.x * 4;
                auto* to = static_cast<uint8_t*>(dst->pixels) + area.y * dst->pitch + area.x * 4;
                // Row by row, because the two pitches may differ and the bytes beyond the
                // rectangle must stay.
                for (int y = 0; y < area.h; ++y)
                    std::memcpy(to + y * dst->pitch, from + y * wrap->pitch, static_cast<size_t>(area.w) * 4);
            } else {
                // SDL_BlitSurface writes the clipped result into the target rectangle, so it gets
                // a copy and `area` stays right for the update list.
                SDL_Rect to = area;
                SDL_BlitSurface(wrap, &area, dst, &to);
            }
            rects.push_back(area);
        }
        // One call for all of them, after the copying. If clipping left none, nothing is sent.
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(it->second, rects.data(), static_cast<int>(rects.size()));
    }
    void PollEvents() override {
        SDL_Event e;
        // Takes all waiting events before returning. The focus filter sees them first, and what it
        // does not keep does not reach Handle.
        while (SDL_PollEvent(&e))
            if (focusKeys_.Keep(e)) Handle(e);
    }
    int PollTimeoutMs() const override { return 10; }  // SDL has no descriptor to wait on
    bool SetClipboard(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }
    // On false `utf8` is unchanged. SDL returns its own allocation, which is copied and must be
    // given back with SDL_free.
    bool GetClipboard(std::string& utf8) override {
        if (!SDL_HasClipboardText()) return false;
        char* t = SDL_GetClipboardText();
        if (!t) return false;
        utf8 = t;
        SDL_free(t);
        return true;
    }
    // Queues the file's samples behind any sound still playing and returns without waiting. A file
    // that cannot be loaded or converted is silent.
    void PlayWav(const std::string& nativePath, bool) override {
        if (!OpenAudio()) return;
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(nativePath.c_str(), &spec, &buf, &len)) return;
        // The file's samples in the device's format.
        SDL_AudioCVT cvt;
        const int convert =
            SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, spec_.format, spec_.channels, spec_.freq);
        // Zero means the formats already agree, a positive value that conversion is needed, and a
        // negative one that SDL cannot do it.
        if (convert == 0) {
            SDL_QueueAudio(audio_, buf, len);
        } else if (convert > 0) {
            // SDL converts in place, so the buffer must hold the largest intermediate size: 1000
            // bytes with a len_mult of 4 need 4000. Afterwards len_cvt tells how many bytes are
            // sound.
            std::vector<Uint8> samples(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult));
            std::memcpy(samples.data(), buf, len);
            cvt.buf = samples.data();
            cvt.len = static_cast<int>(len);
            if (SDL_ConvertAudio(&cvt) == 0) SDL_QueueAudio(audio_, cvt.buf, static_cast<Uint32>(cvt.len_cvt));
        }
        // The queue has its own copy of the samples by now, so both buffers may go.
        SDL_FreeWAV(buf);
    }
    void StopSound() override {
        // Drops what has not been handed to the device yet. The device stays open for the next
        // sound.
        if (audio_) SDL_ClearQueuedAudio(audio_);
    }
    void Beep(UINT) override {
        if (!OpenAudio()) return;
        // A fifth of a second of mono samples: 4410 at 22050 Hz.
        std::vector<int16_t> tone(static_cast<size_t>(spec_.freq / 5));
        // A square wave: the sign changes 880 times a second, giving 440 Hz. At 22050 Hz a half
        // wave is about 25 samples long.
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = ((i * 880 / static_cast<size_t>(spec_.freq)) % 2) ? 6000 : -6000;
        SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
    }
    void SetCursorShape(UINT idc) override {
        // The arrow stands for IDC_ARROW and for each number not listed below.
        SDL_SystemCursor which = SDL_SYSTEM_CURSOR_ARROW;
        switch (idc) {
            case 32513: which = SDL_SYSTEM_CURSOR_IBEAM; break;
            case 32514: which = SDL_SYSTEM_CURSOR_WAIT; break;
            case 32515: which = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
            case 32642: which = SDL_SYSTEM_CURSOR_SIZENWSE; break;
            case 32643: which = SDL_SYSTEM_CURSOR_SIZENESW; break;
            case 32644: which = SDL_SYSTEM_CURSOR_SIZEWE; break;
            case 32645: which = SDL_SYSTEM_CURSOR_SIZENS; break;
            case 32646: which = SDL_SYSTEM_CURSOR_SIZEALL; break;
            case 32648: which = SDL_SYSTEM_CURSOR_NO; break;
            case 32649: which = SDL_SYSTEM_CURSOR_HAND; break;
            default: break;
        }
        // Made at first use and kept until the destructor. If SDL cannot make the shape, the
        // present cursor stays and the next request tries again.
        auto& c = cursors_[which];
        if (!c) c = SDL_CreateSystemCursor(which);
        if (c) SDL_SetCursor(c);
    }
    void WarpCursor(int x, int y) override { SDL_WarpMouseGlobal(x, y); }
    // Reads back the window's screen surface, so it shows what was last copied there and not what
    // the windows would draw now. Null when the top has no native window.
    std::shared_ptr<gfx::MemorySurface> Screenshot(HWND top) override {
        auto it = windows_.find(top);
        if (it == windows_.end()) return nullptr;
        SDL_Surface* src = SDL_GetWindowSurface(it->second);
        if (!src) return nullptr;
        auto out = std::make_shared<gfx::MemorySurface>(src->w, src->h);
        std::lock_guard lock(out->Mutex());
        cairo_surface_t* dst = out->CairoSurface();
        cairo_surface_flush(dst);
        // A temporary view of the new picture's own memory, so the blit writes straight into it
        // and converts the format if the screen's differs. Freeing the view leaves the pixels.
        SDL_Surface* wrap = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(dst), src->w, src->h, 32,
                                                               cairo_image_surface_get_stride(dst),
                                                               SDL_PIXELFORMAT_RGB888);
        if (wrap) {
            SDL_BlitSurface(src, nullptr, wrap, nullptr);
            SDL_FreeSurface(wrap);
        }
        // Tells Cairo that its pixels were changed behind its back; the flush above is the
        // matching step before the change.
        cairo_surface_mark_dirty(dst);
        return out;
    }

private:
    // Called by SDL to ask what a point of a window is. `data` is the backend given in Sync, since
    // a static function has no object of its own.
    static SDL_HitTestResult HitTest(SDL_Window* win, const SDL_Point* area, void* data) {
        auto* self = static_cast<SdlBackend*>(data);
        auto it = self->ids_.find(SDL_GetWindowID(win));
        if (it == self->ids_.end()) return SDL_HITTEST_NORMAL;
        RECT r{};
        GetWindowRect(it->second, &r);
        // SDL gives the point relative to the window, while FrameHitTest wants screen coordinates.
        switch (core::FrameHitTest(it->second, POINT{r.left + area->x, r.top + area->y})) {
            // The window manager takes over the dragging for these answers.
            case HTCAPTION: return SDL_HITTEST_DRAGGABLE;
            case HTLEFT: return SDL_HITTEST_RESIZE_LEFT;
            case HTRIGHT: return SDL_HITTEST_RESIZE_RIGHT;
            case HTTOP: return SDL_HITTEST_RESIZE_TOP;
            case HTBOTTOM: return SDL_HITTEST_RESIZE_BOTTOM;
            case HTTOPLEFT: return SDL_HITTEST_RESIZE_TOPLEFT;
            case HTTOPRIGHT: return SDL_HITTEST_RESIZE_TOPRIGHT;
            case HTBOTTOMLEFT: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
            case HTBOTTOMRIGHT: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
            // The client area, caption buttons, menu and scroll bars are normal, so that their
            // clicks arrive as mouse events and go through OnMouseButton.
            default: return SDL_HITTEST_NORMAL;
        }
    }

    // The audio device is opened once, at the first sound, in the beep's
    // format (mono 16-bit). Where there is none, every later sound is
    // silent: the system's audio library is not asked again (each failed
    // open prints its own lines), and the terminal's log says so once.
    bool OpenAudio() {
        if (audio_) return true;
        if (!audioOk_) return false;
        // Cleared before trying and set again on success, so each failing return below leaves
        // later calls to stop at the test above.
        audioOk_ = false;
        // Exactly zero means no device. SDL gives -1 when it cannot list them, and then opening is
        // still tried.
        if (SDL_GetNumAudioDevices(0) == 0) {
            std::fputs("sound: no audio output device; beeps and alert sounds are silent\n", stderr);
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        // With no allowed changes SDL converts for the hardware itself, so spec_ keeps the asked
        // format. Beep depends on that, as it writes mono 16-bit samples.
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
        if (!audio_) {
            std::fprintf(stderr, "sound: no audio device (%s); beeps and alert sounds are silent\n", SDL_GetError());
            return false;
        }
        audioOk_ = true;
        // SDL opens a device paused; without this the queue would fill and nothing would be heard.
        SDL_PauseAudioDevice(audio_, 0);
        return true;
    }

    POINT ToScreen(Uint32 windowId, int x, int y) {
        auto it = ids_.find(windowId);
        // An id without a window leaves the point as it came.
        if (it == ids_.end()) return POINT{x, y};
        RECT r{};
        // Uses the window's own rectangle, the same one hit-testing goes by, and not the position
        // SDL reports.
        GetWindowRect(it->second, &r);
        return POINT{r.left + x, r.top + y};
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                UINT vk;
                int ext;
                // A key without a code is dropped. The repeat flag is passed on so that OnKey can
                // tell a held key from a new press.
                if (MapKey(e.key.keysym.scancode, &vk, &ext))
                    core::OnKey(vk, e.type == SDL_KEYDOWN, ext, e.key.repeat != 0);
                break;
            }
            case SDL_MOUSEMOTION: {
                POINT p = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
                core::OnMouseMove(p.x, p.y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                POINT p = ToScreen(e.button.windowID, e.button.x, e.button.y);
                MouseButton b = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::kRight
                                : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::kMiddle
                                                                       : MouseButton::kLeft;
                core::OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
                break;
            }
            case SDL_MOUSEWHEEL: {
                POINT pos;
                // Uses the recorded pointer position, which is already in screen coordinates.
                GetCursorPos(&pos);
                // SDL counts notches and the message wants multiples of WHEEL_DELTA, 120: two
                // notches towards the user, -2, become -240.
                core::OnMouseWheel(e.wheel.y * WHEEL_DELTA, pos.x, pos.y);
                break;
            }
            case SDL_WINDOWEVENT: {
                auto it = ids_.find(e.window.windowID);
                // The event may have been queued before its window was forgotten.
                if (it == ids_.end()) break;
                HWND top = it->second;
                switch (e.window.event) {
                    // Posted as a request: the window's own procedure decides whether to close.
                    case SDL_WINDOWEVENT_CLOSE: PostMessage(top, WM_CLOSE, 0, 0); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: SetActiveWindow(top); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The display server lost what it showed there (a window
                        // above went): what was shown last is sent again whole, as
                        // only changed rectangles go out otherwise.
                        ShowAgain(top);
                        core::MarkDirty(top);
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        // Moved by the window manager: the window follows.
                        SetWindowPos(top, nullptr, e.window.data1, e.window.data2, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SetWindowPos(top, nullptr, 0, 0, e.window.data1, e.window.data2,
                                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                        break;
                    default: break;
                }
                break;
            }
            default: break;
        }
    }

    void ShowAgain(HWND top) {
        auto window = windows_.find(top);
        auto shown = shown_.find(top);
        // A top that has not been presented has nothing to show again.
        if (window == windows_.end() || shown == shown_.end() || !shown->second.screen) return;
        SDL_Surface* dst = SDL_GetWindowSurface(window->second);
        // A surface made anew does not hold the last picture, so it is not sent; the next Present
        // sees the difference and copies everything. A null surface fails the first test and is
        // not read.
        if (dst == shown->second.screen && dst->w == shown->second.w && dst->h == shown->second.h)
            SDL_UpdateWindowSurface(window->second);
    }

    // The SDL view of a top's kept picture and the screen surface shown last.
    struct Shown {
        // Borrows the pixels of the picture, so it is valid while the picture keeps its buffer. It
        // is freed in Wrap, Forget or the destructor.
        SDL_Surface* wrap = nullptr;
        // With the sizes and stride below, what the wrapper was made from. Wrap compares them to
        // see whether it still fits.
        const void* pixels = nullptr;
        int width = 0, height = 0, stride = 0;
        // Owned by the SDL window and kept to recognise a replaced surface; it must not be freed
        // here.
        SDL_Surface* screen = nullptr;
        int w = 0, h = 0;
    };
    // The picture's pixels as an SDL surface, made again when they move.
    static SDL_Surface* Wrap(Shown& shown, gfx::MemorySurface& picture) {
        cairo_surface_t* src = picture.CairoSurface();
        void* data = cairo_image_surface_get_data(src);
        const int stride = cairo_image_surface_get_stride(src);
        // The usual case between frames: same buffer, same layout, so the wrapper is used again.
        // ScreenPictures makes a new picture when the size changes, and that shows up here.
        if (shown.wrap && shown.pixels == data && shown.width == picture.Width() && shown.height == picture.Height() &&
            shown.stride == stride)
            return shown.wrap;
        if (shown.wrap) SDL_FreeSurface(shown.wrap);
        // If this fails, the null wrapper makes Present give up for this frame and the test above
        // fail next time, so it is tried again.
        shown.wrap = SDL_CreateRGBSurfaceWithFormatFrom(data, picture.Width(), picture.Height(), 32, stride,
                                                        SDL_PIXELFORMAT_RGB888);
        shown.pixels = data;
        shown.width = picture.Width();
        shown.height = picture.Height();
        shown.stride = stride;
        return shown.wrap;
    }

    std::map<HWND, SDL_Window*> windows_;
    std::map<HWND, Shown> shown_;
    // The reverse of windows_, by SDL's id. Sync adds to both and Forget removes from both, and
    // they must stay in step for events to find their window.
    std::map<Uint32, HWND> ids_;
    FocusHandOverKeys focusKeys_;
    std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
    // Zero until a sound is first asked for and the device opens.
    SDL_AudioDeviceID audio_ = 0;
    SDL_AudioSpec spec_{};
    // True while opening the device is worth trying or has succeeded; once false, sounds are
    // skipped without asking SDL again.
    bool audioOk_ = false;
};

}  // namespace

// SDL is not started here: Init has to succeed before the backend is used.
std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform::display
