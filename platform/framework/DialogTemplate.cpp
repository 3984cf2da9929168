// The template table and dialog-unit conversion.
#include "platform/framework/DialogTemplate.h"

#include <map>
#include <mutex>

#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/window/Window.h"

namespace platform::fw {

namespace {

std::mutex g_mutex;
std::map<UINT, DialogTemplate>& Templates() {
    static auto* m = new std::map<UINT, DialogTemplate>;
    return *m;
}
std::map<std::pair<std::string, int>, SIZE>& UnitCache() {
    static auto* m = new std::map<std::pair<std::string, int>, SIZE>;
    return *m;
}

SIZE MeasureBaseUnits(const std::string& face, int points) {
    SIZE units{6, 13};  // a usual 8-point face, when nothing can be measured
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc) return units;
    HFONT font = ::CreateFont(-((points * 96 + 36) / 72), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str());
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE ext{};
    TEXTMETRIC tm{};
    if (::GetTextExtentPoint32(dc, kAlphabet, 52, &ext) && ext.cx > 0) units.cx = (ext.cx / 26 + 1) / 2;
    if (::GetTextMetrics(dc, &tm) && tm.tmHeight > 0) units.cy = tm.tmHeight;
    if (old) ::SelectObject(dc, old);
    if (font) ::DeleteObject(font);
    ::DeleteDC(dc);
    return units;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& t) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Templates()[t.id] = t;
}

bool FindDialogTemplate(UINT id, DialogTemplate& out) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Templates().find(id);
    if (it == Templates().end()) return false;
    out = it->second;
    return true;
}

SIZE DialogBaseUnits(const std::string& face, int points) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = UnitCache().find({face, points});
        if (it != UnitCache().end()) return it->second;
    }
    const SIZE units = MeasureBaseUnits(face, points);
    std::lock_guard<std::mutex> lock(g_mutex);
    UnitCache()[{face, points}] = units;
    return units;
}

RECT MapDialogUnits(const DialogTemplate& t, RECT r) {
    const SIZE u = DialogBaseUnits(t.fontFace, t.fontPoints);
    auto mx = [&](int v) { return (v * u.cx) / 4; };
    auto my = [&](int v) { return (v * u.cy) / 8; };
    return RECT{mx(r.left), my(r.top), mx(r.right), my(r.bottom)};
}

}  // namespace platform::fw
