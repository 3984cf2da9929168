// The headless backend: a screen in memory. Screen windows are records, the
// clipboard is a string, sounds are only logged; tests inject the input.
// When asked, it keeps what each screen window would show, presented from
// the changed rectangles as a real screen is.
#include <atomic>
#include <map>
#include <set>

#include "platform/display/Backend.h"
#include "platform/window/Window.h"

namespace platform::display {

namespace {

class HeadlessBackend : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool Init() override {
        if (GetSystemMetrics(SM_CXSCREEN) <= 0) platform::SetScreenSize(1024, 768);
        return true;
    }
    void Sync(HWND top) override {
        if (IsWindow(top)) natives_.insert(top);
        else natives_.erase(top);
    }
    void Forget(HWND top) override {
        natives_.erase(top);
        screens_.erase(top);
    }
    bool HasNative(HWND top) const override { return natives_.count(top) > 0; }
    bool SetClipboard(const std::string&) override { return false; }  // the core keeps the text
    bool GetClipboard(std::string&) override { return false; }
    void PlayWav(const std::string&, bool) override {}
    void StopSound() override {}
    void Beep(UINT) override {}
    bool WantsPresent() const override { return keep_.load(); }
    void KeepScreens(bool on) override {
        keep_.store(on);
        screens_.clear();
    }
    void Present(HWND top, gfx::MemorySurface& picture, const std::vector<RECT>& changed) override {
        auto& screen = screens_[top];
        std::lock_guard lock(picture.Mutex());
        const bool all = !screen || screen->Width() != picture.Width() || screen->Height() != picture.Height();
        if (all) screen = std::make_shared<gfx::MemorySurface>(picture.Width(), picture.Height());
        std::lock_guard held(screen->Mutex());
        cairo_surface_flush(picture.CairoSurface());
        cairo_t* cr = cairo_create(screen->CairoSurface());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, picture.CairoSurface(), 0, 0);
        if (!all && !changed.empty()) {
            for (const RECT& r : changed) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_clip(cr);
        }
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    std::shared_ptr<gfx::MemorySurface> Screenshot(HWND top) override {
        auto it = screens_.find(top);
        if (it == screens_.end() || !it->second) return nullptr;
        gfx::MemorySurface& screen = *it->second;
        auto copy = std::make_shared<gfx::MemorySurface>(screen.Width(), screen.Height());
        std::lock_guard lock(screen.Mutex());
        cairo_surface_flush(screen.CairoSurface());
        cairo_t* cr = cairo_create(copy->CairoSurface());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, screen.CairoSurface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        return copy;
    }

private:
    std::set<HWND> natives_;
    std::atomic<bool> keep_{false};
    std::map<HWND, std::shared_ptr<gfx::MemorySurface>> screens_;  // display thread
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::display
