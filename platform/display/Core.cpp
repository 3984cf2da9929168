// The running display: the pump the main thread's loop calls, the paint
// contexts for BeginPaint and GetDC, window surfaces and shapes.
#include "platform/display/Core.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/display/Input.h"
#include "platform/display/ScreenPictures.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/window/DisplayHook.h"
#include "platform/window/Window.h"

namespace platform::display {

namespace {

using gfx::MemorySurface;
using gfx::Region;

constexpr const char* kServiceClass = "VranDisplayService";
constexpr auto kFrame = std::chrono::milliseconds(15);

class WindowPixels;

struct DisplayState : DisplayPump, PaintHooks {
    std::unique_ptr<Backend> backend;
    DWORD thread = 0;
    HWND service = nullptr;
    UINT runMsg = 0;
    int wakeFd = -1;
    // Set by Wake after each write of wakeFd: the pump reads the descriptor
    // only then, not at every retrieval. A write is always followed by this
    // store, so a readable descriptor is drained at the next pump.
    std::atomic<bool> woken{false};

    // Surfaces, shapes and contexts are used by every UI thread.
    std::mutex mutex;
    std::map<HWND, std::shared_ptr<WindowPixels>> surfaces;
    std::map<HWND, Region> regions;
    std::set<HWND> dirty;
    std::set<HWND> tops;
    std::set<HDC> contexts;
    // How each captioned frame was last painted: only a caption shows the focus.
    std::map<HWND, bool> captionActive;
    // How each caption should look as of the last move of the focus or the
    // activation since it was painted. The captions are painted so only
    // before the screen or a picture is composed: focus that leaves a window
    // and comes back between two frames costs no caption paint at all.
    std::map<HWND, bool> captionWanted;
    std::atomic<bool> captionsStale{false};
    // Presenting is paced: a burst of paints shows once per frame.
    std::chrono::steady_clock::time_point lastPresent{};
    ScreenPictures pictures;
    std::atomic<bool> wholeFrames{false};

    int WakeFd() override { return wakeFd; }
    void Pump() override;
    int PollTimeoutMs() override;
    void WindowChanged(HWND hwnd, WindowChange what) override;
    bool CursorPos(POINT* pt) override { return ::GetCursorPos(pt) != FALSE; }
    bool MovesTopLevel(HWND top) override { return backend && backend->HasNative(top); }
    HDC BeginPaintDC(HWND hwnd, const RECT& paint) override;
    void EndPaintDC(HWND hwnd, HDC hdc) override;
    void FillBackground(HDC hdc, const RECT& rect, HBRUSH brush) override;
    // One frame: what was drawn and changed, composed and shown; now: also
    // without a window marked since the last frame.
    void PresentFrame(bool now = false);
    void TakeDrawnDamage();
    // The looks the captions should have now; painted by RefreshCaptions.
    void NoteCaptions();
    void RefreshCaptions();
};

// Set and cleared on the display thread; read by others under no lock, as a
// pointer that stays valid until Stop (which the display thread calls last).
std::atomic<DisplayState*> g_state{nullptr};

DisplayState* State() { return g_state.load(); }

// Other threads wake the display thread and mark windows dirty at any time,
// also while it stops: they hold the state for the call, and Stop deletes it
// only once it has taken the pointer away and every holder has let go.
std::atomic<int> g_holders{0};

class HeldState {
public:
    HeldState() {
        g_holders.fetch_add(1);
        state_ = g_state.load();
    }
    ~HeldState() { g_holders.fetch_sub(1); }
    HeldState(const HeldState&) = delete;
    HeldState& operator=(const HeldState&) = delete;
    DisplayState* get() const { return state_; }

private:
    DisplayState* state_;
};

LRESULT ServiceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DisplayState* s = State();
    if (s && msg == s->runMsg) {
        reinterpret_cast<void (*)(HWND)>(wParam)(reinterpret_cast<HWND>(lParam));
        return 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void SyncNative(HWND top) {
    if (DisplayState* s = State()) s->backend->Sync(top);
}

void ForgetNative(HWND top) {
    if (DisplayState* s = State()) {
        s->backend->Forget(top);
        s->pictures.Forget(top);
    }
}

// Rectangles a window drew on, bounded: past the limit they become one box.
void AddDrawn(std::vector<RECT>& rects, const RECT& r) {
    constexpr size_t kMost = 64;
    for (RECT& d : rects) {
        if (r.left >= d.left && r.top >= d.top && r.right <= d.right && r.bottom <= d.bottom) return;
        if (d.left >= r.left && d.top >= r.top && d.right <= r.right && d.bottom <= r.bottom) {
            d = r;
            return;
        }
    }
    if (rects.size() < kMost) {
        rects.push_back(r);
        return;
    }
    RECT box = r;
    for (const RECT& d : rects)
        box = RECT{std::min(box.left, d.left), std::min(box.top, d.top), std::max(box.right, d.right),
                   std::max(box.bottom, d.bottom)};
    rects.assign(1, box);
}

// The surfaces drawn on since the last frame. A drawing call adds its surface
// under the surface's own lock (that lock, then this one); the frame takes
// the list under this one alone.
struct DrawnSurfaces {
    std::mutex mutex;
    std::vector<std::weak_ptr<WindowPixels>> list;
};
DrawnSurfaces& SurfacesDrawn() {
    static auto* d = new DrawnSurfaces;
    return *d;
}

// A window's pixels; as a device it reports the screen, as window contexts do.
// It keeps the rectangles drawn on it until the display takes them for a frame.
class WindowPixels : public MemorySurface, public std::enable_shared_from_this<WindowPixels> {
public:
    WindowPixels(HWND hwnd, int width, int height) : MemorySurface(width, height), hwnd_(hwnd) {}
    void Drawn(const RECT& pixels) override {
        if (!hwnd_) return;
        AddDrawn(drawn_, pixels);
        if (hasDrawn_.exchange(true, std::memory_order_acq_rel)) return;
        DrawnSurfaces& d = SurfacesDrawn();
        std::lock_guard lock(d.mutex);
        d.list.push_back(weak_from_this());
    }
    std::vector<RECT> TakeDrawn() {
        if (!hasDrawn_.exchange(false, std::memory_order_acq_rel)) return {};
        std::lock_guard lock(Mutex());
        return std::exchange(drawn_, {});
    }
    HWND Window() const { return hwnd_; }
    int DeviceCaps(int index) const override {
        switch (index) {
            case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
            case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
            case HORZSIZE: return GetSystemMetrics(SM_CXSCREEN) * 254 / (Dpi() * 10);
            case VERTSIZE: return GetSystemMetrics(SM_CYSCREEN) * 254 / (Dpi() * 10);
            default: return MemorySurface::DeviceCaps(index);
        }
    }

private:
    const HWND hwnd_;
    std::vector<RECT> drawn_;  // under Mutex()
    std::atomic<bool> hasDrawn_{false};
};

// The default frame, then WM_NCPAINT so the window may draw over it.
void RepaintFrame(DisplayState* s, HWND hwnd, const std::shared_ptr<MemorySurface>& surf,
                  std::optional<bool> asked = std::nullopt) {
    const bool active = asked ? *asked : core::CaptionActive(hwnd);
    const bool captioned = core::PaintFrame(hwnd, surf, active);
    {
        std::lock_guard lock(s->mutex);
        if (captioned) s->captionActive[hwnd] = active;
        else s->captionActive.erase(hwnd);
        s->captionWanted.erase(hwnd);
    }
    PostMessage(hwnd, WM_NCPAINT, 1, 0);
}

std::shared_ptr<MemorySurface> EnsureSurface(DisplayState* s, HWND hwnd) {
    RECT wr{};
    if (!GetWindowRect(hwnd, &wr)) return nullptr;
    int w = std::max<int>(1, wr.right - wr.left), h = std::max<int>(1, wr.bottom - wr.top);
    std::shared_ptr<MemorySurface> surf;
    bool changed = false;
    {
        std::lock_guard lock(s->mutex);
        auto& slot = s->surfaces[hwnd];
        if (!slot) {
            slot = std::make_shared<WindowPixels>(hwnd, w, h);
            changed = true;
        } else if (slot->Width() != w || slot->Height() != h) {
            slot->Resize(w, h);
            changed = true;
        }
        surf = slot;
    }
    if (changed) RepaintFrame(s, hwnd, surf);
    return surf;
}

HDC MakeContext(DisplayState* s, HWND hwnd, bool client, const RECT* paint) {
    auto surf = EnsureSurface(s, hwnd);
    if (!surf) return nullptr;
    POINT origin{0, 0};
    Region clip = Region::FromRect(0, 0, surf->Width(), surf->Height());
    if (client) {
        origin = core::ClientOffset(hwnd);
        RECT cr{};
        GetClientRect(hwnd, &cr);
        RECT area = cr;
        if (paint && paint->right > paint->left && paint->bottom > paint->top) {
            area = RECT{std::max(cr.left, paint->left), std::max(cr.top, paint->top), std::min(cr.right, paint->right),
                        std::min(cr.bottom, paint->bottom)};
        }
        clip = Region::FromRect(area.left + origin.x, area.top + origin.y, area.right + origin.x,
                                area.bottom + origin.y);
    }
    if (auto shape = core::WindowRegion(hwnd)) clip = Region::Combine(clip, *shape, Region::Op::And);
    auto* dc = new CDC;
    dc->AttachTarget(surf, origin, &clip);
    std::lock_guard lock(s->mutex);
    s->contexts.insert(dc->GetSafeHdc());
    return dc->GetSafeHdc();
}

bool FreeContext(DisplayState* s, HDC hdc) {
    {
        std::lock_guard lock(s->mutex);
        if (!s->contexts.erase(hdc)) return false;
    }
    delete CDC::FromHandle(hdc);
    return true;
}

void DisplayState::Pump() {
    if (wakeFd >= 0 && woken.exchange(false, std::memory_order_acq_rel)) {
        // One read takes the whole count and clears it.
        uint64_t v;
        ssize_t n = read(wakeFd, &v, sizeof v);
        (void)n;
    }
    backend->PollEvents();
    core::ReleaseStaleKeys();
    core::CheckHover();
    core::ShowCursorShape();
    if (!backend->WantsPresent()) {
        std::lock_guard lock(mutex);
        dirty.clear();
        return;
    }
    if (std::chrono::steady_clock::now() - lastPresent < kFrame) return;
    PresentFrame();
}

void DisplayState::TakeDrawnDamage() {
    std::vector<std::weak_ptr<WindowPixels>> drawn;
    {
        DrawnSurfaces& d = SurfacesDrawn();
        std::lock_guard lock(d.mutex);
        drawn.swap(d.list);
    }
    for (const auto& weak : drawn) {
        const std::shared_ptr<WindowPixels> surf = weak.lock();
        if (!surf) continue;  // its window is gone
        const std::vector<RECT> rects = surf->TakeDrawn();
        if (!rects.empty()) pictures.DamageDrawn(surf->Window(), rects);
    }
}

void DisplayState::PresentFrame(bool now) {
    std::set<HWND> todo;
    {
        std::lock_guard lock(mutex);
        todo.swap(dirty);
    }
    // A drag image moving over the windows is a change too.
    for (HWND top : pictures.OverlayMoved()) todo.insert(top);
    if (todo.empty() && !now) return;
    lastPresent = std::chrono::steady_clock::now();
    RefreshCaptions();
    TakeDrawnDamage();
    // Windows drawn on through a context not yet released show too.
    for (HWND top : pictures.Damaged()) todo.insert(top);
    pictures.Present(*backend, std::vector<HWND>(todo.begin(), todo.end()), wholeFrames.load());
}

int DisplayState::PollTimeoutMs() {
    int t = backend->PollTimeoutMs();
    bool pending;
    {
        std::lock_guard lock(mutex);
        pending = !dirty.empty() && backend->WantsPresent();
    }
    if (pending) {
        // Rounded up, so the wait ends when the frame is due, not just before it.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                              kFrame - (std::chrono::steady_clock::now() - lastPresent)).count();
        const int f = static_cast<int>(std::max<long long>(0, (left + 999) / 1000));
        if (t < 0 || f < t) t = f;
    }
    for (int h : {core::HoverTimeoutMs(), core::StaleKeysTimeoutMs()})
        if (h >= 0 && (t < 0 || h < t)) t = h;
    return t;
}

void DisplayState::WindowChanged(HWND hwnd, WindowChange what) {
    if (hwnd == service || !hwnd) return;
    if (backend->WantsPresent()) pictures.WindowChanged(hwnd, what);
    switch (what) {
        case WindowChange::kDestroyed: {
            bool top;
            {
                std::lock_guard lock(mutex);
                surfaces.erase(hwnd);
                regions.erase(hwnd);
                captionActive.erase(hwnd);
                captionWanted.erase(hwnd);
                dirty.erase(hwnd);
                top = tops.erase(hwnd) > 0;
            }
            core::ForgetInput(hwnd);
            if (top) core::RunOnDisplayThread(&ForgetNative, hwnd);
            return;
        }
        case WindowChange::kInvalidated:
        case WindowChange::kCapture:
            return;
        case WindowChange::kEnabled:
            // The default frame looks the same enabled or not; a child's
            // own painting follows WM_ENABLE. A top-level is synced as for
            // any change of style.
            if (!core::IsTopLevel(hwnd)) {
                core::MarkDirty(core::TopOf(hwnd));
                return;
            }
            what = WindowChange::kStyle;
            break;
        default:
            break;
    }
    if (core::IsTopLevel(hwnd) &&
        (what == WindowChange::kCreated || what == WindowChange::kShown || what == WindowChange::kHidden ||
         what == WindowChange::kMoved || what == WindowChange::kText || what == WindowChange::kStyle ||
         what == WindowChange::kZOrder)) {
        {
            std::lock_guard lock(mutex);
            tops.insert(hwnd);
        }
        core::RunOnDisplayThread(&SyncNative, hwnd);
    }
    if (what == WindowChange::kMoved) {
        bool had;
        {
            std::lock_guard lock(mutex);
            had = surfaces.count(hwnd) > 0;
        }
        if (had) EnsureSurface(this, hwnd);
    }
    if (what == WindowChange::kText || what == WindowChange::kStyle) {
        std::shared_ptr<MemorySurface> surf;
        {
            std::lock_guard lock(mutex);
            auto it = surfaces.find(hwnd);
            // Of a frame, only the caption shows the text.
            if (it != surfaces.end() && (what == WindowChange::kStyle || captionActive.count(hwnd) > 0))
                surf = it->second;
        }
        if (surf) RepaintFrame(this, hwnd, surf);
    }
    if (what == WindowChange::kActivated || what == WindowChange::kFocus) NoteCaptions();
    core::MarkDirty(core::TopOf(hwnd));
}

void DisplayState::NoteCaptions() {
    std::vector<HWND> captioned;
    {
        std::lock_guard lock(mutex);
        for (const auto& [h, wasActive] : captionActive) captioned.push_back(h);
    }
    std::vector<std::pair<HWND, bool>> looks;
    for (HWND h : captioned) looks.emplace_back(h, core::CaptionActive(h));
    {
        std::lock_guard lock(mutex);
        for (const auto& [h, active] : looks)
            if (captionActive.count(h)) captionWanted[h] = active;
    }
    captionsStale.store(true);
}

void DisplayState::RefreshCaptions() {
    if (!captionsStale.exchange(false)) return;
    // Captions whose look no longer matches are painted again.
    std::vector<std::tuple<HWND, bool, std::shared_ptr<MemorySurface>>> redo;
    {
        std::lock_guard lock(mutex);
        for (const auto& [h, wanted] : captionWanted) {
            auto painted = captionActive.find(h);
            auto surf = surfaces.find(h);
            if (painted != captionActive.end() && surf != surfaces.end() && painted->second != wanted)
                redo.emplace_back(h, wanted, surf->second);
        }
        captionWanted.clear();
    }
    for (auto& [h, wanted, surf] : redo) {
        RepaintFrame(this, h, surf, wanted);
        core::MarkDirty(core::TopOf(h));
    }
}

HDC DisplayState::BeginPaintDC(HWND hwnd, const RECT& paint) { return MakeContext(this, hwnd, true, &paint); }

void DisplayState::EndPaintDC(HWND hwnd, HDC hdc) {
    if (hdc) FreeContext(this, hdc);
    core::MarkDirty(core::TopOf(hwnd));
}

void DisplayState::FillBackground(HDC hdc, const RECT& rect, HBRUSH brush) { ::FillRect(hdc, &rect, brush); }

std::string ChooseBackend(const std::string& asked) {
    std::string name = asked;
    if (name.empty()) {
        const char* env = std::getenv("VRAN_DISPLAY");
        name = env ? env : "";
    }
    if (name.empty()) {
        const char* x = std::getenv("DISPLAY");
        const char* w = std::getenv("WAYLAND_DISPLAY");
        name = ((x && *x) || (w && *w)) ? "sdl" : "headless";
    }
    return name;
}

}  // namespace

namespace core {

Backend* CurrentBackend() {
    DisplayState* s = State();
    return s ? s->backend.get() : nullptr;
}

bool OnDisplayThread() {
    DisplayState* s = State();
    return s && GetCurrentThreadId() == s->thread;
}

void RunOnDisplayThread(void (*fn)(HWND), HWND arg) {
    DisplayState* s = State();
    if (!s) return;
    if (GetCurrentThreadId() == s->thread) {
        fn(arg);
        return;
    }
    SendMessage(s->service, s->runMsg, reinterpret_cast<WPARAM>(fn), reinterpret_cast<LPARAM>(arg));
}

void Wake() {
    HeldState held;
    DisplayState* s = held.get();
    if (!s || s->wakeFd < 0) return;
    uint64_t one = 1;
    ssize_t n = write(s->wakeFd, &one, sizeof one);
    (void)n;
    s->woken.store(true, std::memory_order_release);
}

void RefreshCaptions() {
    HeldState held;
    if (DisplayState* s = held.get()) s->RefreshCaptions();
}

bool IsTopLevel(HWND hwnd) {
    return IsWindow(hwnd) && !(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD);
}

HWND TopOf(HWND hwnd) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return root ? root : hwnd;
}

void MarkDirty(HWND top) {
    HeldState held;
    DisplayState* s = held.get();
    if (!s || !top) return;
    bool added;
    {
        std::lock_guard lock(s->mutex);
        added = s->dirty.insert(top).second;
    }
    // One wake per round of the pump: a window already dirty was announced
    // (or waits for its frame, which the pump's timeout keeps), and a wake
    // the pump has not taken yet will find this mark when it swaps the set.
    // A row of controls changed at once costs one write, not one per control.
    if (!added || OnDisplayThread() || s->woken.load(std::memory_order_acquire)) return;
    Wake();
}

std::optional<Region> WindowRegion(HWND hwnd) {
    DisplayState* s = State();
    if (!s) return std::nullopt;
    std::lock_guard lock(s->mutex);
    auto it = s->regions.find(hwnd);
    if (it == s->regions.end()) return std::nullopt;
    return it->second;
}

POINT ClientOffset(HWND hwnd) {
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return POINT{p.x - wr.left, p.y - wr.top};
}

}  // namespace core

bool Start(const std::string& backendName) {
    if (State()) return true;
    std::string name = ChooseBackend(backendName);
    std::unique_ptr<Backend> backend;
    if (name == "headless") backend = MakeHeadlessBackend();
    else if (name == "sdl") backend = MakeSdlBackend();
    if (!backend || !backend->Init()) return false;

    auto* s = new DisplayState;
    s->backend = std::move(backend);
    s->thread = GetCurrentThreadId();
    s->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    s->runMsg = RegisterWindowMessage("VranDisplayRun");
    WNDCLASS wc{};
    wc.lpfnWndProc = &ServiceProc;
    wc.lpszClassName = kServiceClass;
    RegisterClass(&wc);
    g_state.store(s);
    s->service = CreateWindowEx(0, kServiceClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetDisplayPump(s);
    SetPaintHooks(s);
    SetMessageTranslator(&core::TranslateKey);
    return true;
}

void Stop() {
    DisplayState* s = State();
    if (!s) return;
    SetMessageTranslator(nullptr);
    SetPaintHooks(nullptr);
    SetDisplayPump(nullptr);
    if (s->service) DestroyWindow(s->service);
    g_state.store(nullptr);
    while (g_holders.load() != 0) std::this_thread::yield();
    std::set<HWND> tops;
    {
        std::lock_guard lock(s->mutex);
        tops = s->tops;
    }
    s->pictures.Clear();
    s->backend.reset();
    if (s->wakeFd >= 0) close(s->wakeFd);
    delete s;
}

bool IsRunning() { return State() != nullptr; }

std::string BackendName() {
    Backend* b = core::CurrentBackend();
    return b ? b->Name() : "";
}

void SetScreenSize(int width, int height) { platform::SetScreenSize(width, height); }

std::shared_ptr<MemorySurface> WindowSurface(HWND hwnd) {
    DisplayState* s = State();
    if (!s || !IsWindow(hwnd)) return nullptr;
    return EnsureSurface(s, hwnd);
}

bool HasNativeWindow(HWND hwnd) {
    Backend* b = core::CurrentBackend();
    return b && b->HasNative(hwnd);
}

bool SaveNativeScreenshot(HWND top, const std::string& nativePath) {
    auto shot = NativeScreenshot(top);
    return shot && shot->SavePng(nativePath);
}

std::shared_ptr<MemorySurface> NativeScreenshot(HWND top) {
    Backend* b = core::CurrentBackend();
    return b ? b->Screenshot(top) : nullptr;
}

void PresentNow() {
    DisplayState* s = State();
    if (!s || !core::OnDisplayThread() || !s->backend->WantsPresent()) return;
    s->PresentFrame(true);
}

void PresentWholeFrames(bool on) {
    if (DisplayState* s = State()) s->wholeFrames.store(on);
}

void KeepHeadlessScreens(bool on) {
    DisplayState* s = State();
    if (!s || !core::OnDisplayThread()) return;
    s->pictures.Clear();
    s->backend->KeepScreens(on);
}

}  // namespace platform::display

using platform::display::State;

HDC GetDC(HWND hwnd) {
    auto* s = State();
    if (!s) return nullptr;
    if (!hwnd) {
        // The screen: asked for its capabilities and fonts; what is drawn on it is not shown.
        static auto screen = std::make_shared<platform::display::WindowPixels>(nullptr, 1, 1);
        auto* dc = new CDC;
        dc->AttachTarget(screen);
        std::lock_guard lock(s->mutex);
        s->contexts.insert(dc->GetSafeHdc());
        return dc->GetSafeHdc();
    }
    if (!IsWindow(hwnd)) return nullptr;
    return platform::display::MakeContext(s, hwnd, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    auto* s = State();
    if (!s || !IsWindow(hwnd)) return nullptr;
    return platform::display::MakeContext(s, hwnd, false, nullptr);
}

int ReleaseDC(HWND hwnd, HDC dc) {
    auto* s = State();
    if (!s || !dc) return 0;
    if (!platform::display::FreeContext(s, dc)) return 0;
    if (hwnd) platform::display::core::MarkDirty(platform::display::core::TopOf(hwnd));
    return 1;
}

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
    auto* s = State();
    if (!s || !IsWindow(hwnd)) return 0;
    {
        std::lock_guard lock(s->mutex);
        if (auto r = platform::gfx::FindRegion(rgn)) s->regions[hwnd] = r->region;
        else s->regions.erase(hwnd);
    }
    // The window owns the region from now on.
    if (rgn) DeleteObject(rgn);
    RECT wr{};
    if (GetWindowRect(hwnd, &wr)) s->pictures.DamageDrawn(hwnd, {RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top}});
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    platform::display::core::MarkDirty(platform::display::core::TopOf(hwnd));
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
    auto shape = platform::display::core::WindowRegion(hwnd);
    auto dest = platform::gfx::FindRegion(rgn);
    if (!shape || !dest) return RGN_ERROR;
    dest->region = *shape;
    return dest->region.Kind();
}
