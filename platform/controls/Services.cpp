#include "platform/controls/Services.h"

#include "platform/controls/DisplayServices.h"

namespace platform::controls {

bool MemoryServices::IsKeyDown(UINT vk) {
    auto it = keys_.find(vk);
    return it != keys_.end() && it->second;
}

bool MemoryServices::SetClipboardText(HWND, const std::string& text) {
    clip_ = text;
    hasClip_ = true;
    return true;
}

bool MemoryServices::GetClipboardText(std::string& out) {
    if (!hasClip_) return false;
    out = clip_;
    return true;
}

UINT MemoryServices::TrackPopupMenu(HWND, POINT, const std::vector<MenuEntry>& entries) {
    lastMenu_ = entries;
    const UINT answer = menuAnswer_;
    menuAnswer_ = 0;
    for (const auto& e : entries)
        if (e.command == answer && e.enabled) return answer;
    return 0;
}

namespace {
// The services are set up once, on the main thread, before windows exist.
ControlServices* g_services = nullptr;

ControlServices& BuiltIn() {
    static DisplayServices s;
    return s;
}
}  // namespace

void SetControlServices(ControlServices* services) { g_services = services; }

ControlServices& Services() { return g_services ? *g_services : BuiltIn(); }

}  // namespace platform::controls
