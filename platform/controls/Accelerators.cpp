#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "platform/controls/KeyCodes.h"
#include "platform/controls/MenuModel.h"
#include "platform/controls/Services.h"

namespace platform::controls {
namespace {
struct AccelTable {
    std::vector<ACCEL> entries;
};
std::mutex g_accelMutex;
std::unordered_set<AccelTable*> g_tables;

AccelTable* TableFromHandle(HACCEL h) {
    auto* t = reinterpret_cast<AccelTable*>(h);
    std::lock_guard<std::mutex> lock(g_accelMutex);
    return g_tables.count(t) ? t : nullptr;
}

// The command of the first entry that matches the key message, or -1.
int Match(const AccelTable& table, const MSG& msg) {
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool charMsg = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!keyDown && !charMsg) return -1;
    const bool altBit = (msg.lParam & (1L << 29)) != 0;
    const bool alt = Services().IsKeyDown(vk::kMenu) || ((msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR) && altBit);
    const bool ctrl = Services().IsKeyDown(vk::kControl);
    const bool shift = Services().IsKeyDown(vk::kShift);
    const BYTE mods = static_cast<BYTE>((shift ? FSHIFT : 0) | (ctrl ? FCONTROL : 0) | (alt ? FALT : 0));
    for (const ACCEL& a : table.entries) {
        if (keyDown && (a.fVirt & FVIRTKEY)) {
            if (a.key == msg.wParam && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods) return a.cmd;
        } else if (charMsg && !(a.fVirt & FVIRTKEY)) {
            // A character entry: Alt must match, the character carries Shift and Ctrl itself.
            if (a.key == msg.wParam && ((a.fVirt & FALT) != 0) == alt) return a.cmd;
        }
    }
    return -1;
}
}  // namespace
}  // namespace platform::controls

using platform::controls::AccelTable;
using platform::controls::FindMenuItem;

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count <= 0) return nullptr;
    auto* t = new AccelTable;
    t->entries.assign(entries, entries + count);
    std::lock_guard<std::mutex> lock(platform::controls::g_accelMutex);
    platform::controls::g_tables.insert(t);
    return reinterpret_cast<HACCEL>(t);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    AccelTable* t = platform::controls::TableFromHandle(table);
    if (!t) return FALSE;
    {
        std::lock_guard<std::mutex> lock(platform::controls::g_accelMutex);
        platform::controls::g_tables.erase(t);
    }
    delete t;
    return TRUE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* out, int max) {
    AccelTable* t = platform::controls::TableFromHandle(table);
    if (!t) return 0;
    const int n = static_cast<int>(t->entries.size());
    if (!out) return n;
    const int copied = std::min(n, max);
    for (int i = 0; i < copied; ++i) out[i] = t->entries[static_cast<size_t>(i)];
    return copied;
}

HACCEL LoadAccelerators(HINSTANCE, UINT id) {
    std::vector<ACCEL> entries;
    if (!platform::controls::AcceleratorResource(id, entries)) return nullptr;
    return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name) {
    const auto v = reinterpret_cast<uintptr_t>(name);
    return (v >> 16) == 0 ? LoadAccelerators(inst, static_cast<UINT>(v)) : nullptr;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    AccelTable* t = platform::controls::TableFromHandle(table);
    if (!t || !msg || !IsWindow(hwnd)) return 0;
    const int cmd = platform::controls::Match(*t, *msg);
    if (cmd < 0) return 0;
    platform::controls::EndAltTap();
    const UINT id = static_cast<UINT>(cmd);
    HMENU sys = platform::controls::ExistingSystemMenu(hwnd);
    const bool inSys = sys && FindMenuItem(sys, id, MF_BYCOMMAND, nullptr, nullptr);
    HMENU menu = inSys ? sys : GetMenu(hwnd);
    // The menu gets its chance to update the item's state first, as when it opens.
    if (menu && FindMenuItem(menu, id, MF_BYCOMMAND, nullptr, nullptr)) {
        HMENU popup = nullptr;
        int index = 0;
        if (IsWindowEnabled(hwnd)) {
            SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            if (platform::controls::FindCommandPopup(menu, id, &popup, &index))
                SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(index), inSys ? 1 : 0));
        }
        if (!IsWindow(hwnd)) return 1;
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
        if (!IsWindowEnabled(hwnd)) return 1;
    }
    if (inSys) SendMessage(hwnd, WM_SYSCOMMAND, id, 0);
    else SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 1), 0);
    return 1;
}
