#include "platform/gfx/SysColors.h"

#include <mutex>

namespace {

// The classic grey desktop scheme.
constexpr COLORREF kDefaults[kSysColorCount] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(212, 208, 200)};

// UI threads read the table while a colour change may write it.
std::mutex g_mutex;
COLORREF g_colours[kSysColorCount] = {};
HBRUSH g_brushes[kSysColorCount] = {};
bool g_init = false;

void Init() {
    if (g_init) return;
    for (int i = 0; i < kSysColorCount; ++i) g_colours[i] = kDefaults[i];
    g_init = true;
}

HBRUSH StockBrush(COLORREF c) {
    auto b = std::make_shared<platform::gfx::BrushObject>();
    b->brush = {BS_SOLID, c, 0};
    b->stock = true;
    return static_cast<HBRUSH>(platform::gfx::AddObject(b));
}

}  // namespace

DWORD GetSysColor(int index) {
    std::lock_guard lock(g_mutex);
    Init();
    if (index < 0 || index >= kSysColorCount) return 0;
    return g_colours[index];
}

HBRUSH GetSysColorBrush(int index) {
    std::lock_guard lock(g_mutex);
    Init();
    if (index < 0 || index >= kSysColorCount) return nullptr;
    if (!g_brushes[index]) g_brushes[index] = StockBrush(g_colours[index]);
    return g_brushes[index];
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colours) {
    if (count < 0 || (count > 0 && (!indexes || !colours))) return FALSE;
    std::lock_guard lock(g_mutex);
    Init();
    for (int i = 0; i < count; ++i) {
        int k = indexes[i];
        if (k < 0 || k >= kSysColorCount) continue;
        g_colours[k] = colours[i];
        // Brushes handed out keep their colour; later requests get the new one.
        g_brushes[k] = nullptr;
    }
    return TRUE;
}
