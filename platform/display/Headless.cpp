// The headless backend: a screen in memory. Screen windows are records, the
// clipboard is a string, sounds are only logged; tests inject the input.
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
    void Forget(HWND top) override { natives_.erase(top); }
    bool HasNative(HWND top) const override { return natives_.count(top) > 0; }
    bool SetClipboard(const std::string&) override { return false; }  // the core keeps the text
    bool GetClipboard(std::string&) override { return false; }
    void PlayWav(const std::string&, bool) override {}
    void StopSound() override {}
    void Beep(UINT) override {}

private:
    std::set<HWND> natives_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::display
