// Keys to window messages: the key state, scan codes and extended bits, and
// the characters TranslateMessage posts after a key-down.
#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "platform/display/Core.h"
#include "platform/display/Keys.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"

namespace platform::display {

namespace {

// Bit 7: down; bit 0: toggled. Written by the display thread, read by all.
std::array<std::atomic<BYTE>, 256> g_keys{};

bool Down(UINT vk) { return (g_keys[vk & 0xFF].load() & 0x80) != 0; }

struct ScanEntry {
    UINT vk;
    UINT scan;
    bool extended;
};
// Set-1 scan codes; the grey keys and right-hand keys carry the extended bit.
constexpr ScanEntry kScans[] = {
    {VK_ESCAPE, 0x01, false},   {'1', 0x02, false},          {'2', 0x03, false},         {'3', 0x04, false},
    {'4', 0x05, false},         {'5', 0x06, false},          {'6', 0x07, false},         {'7', 0x08, false},
    {'8', 0x09, false},         {'9', 0x0A, false},          {'0', 0x0B, false},         {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false},      {VK_TAB, 0x0F, false},      {'Q', 0x10, false},
    {'W', 0x11, false},         {'E', 0x12, false},          {'R', 0x13, false},         {'T', 0x14, false},
    {'Y', 0x15, false},         {'U', 0x16, false},          {'I', 0x17, false},         {'O', 0x18, false},
    {'P', 0x19, false},         {VK_OEM_4, 0x1A, false},     {VK_OEM_6, 0x1B, false},    {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false},  {'A', 0x1E, false},          {'S', 0x1F, false},         {'D', 0x20, false},
    {'F', 0x21, false},         {'G', 0x22, false},          {'H', 0x23, false},         {'J', 0x24, false},
    {'K', 0x25, false},         {'L', 0x26, false},          {VK_OEM_1, 0x27, false},    {VK_OEM_7, 0x28, false},
    {VK_OEM_3, 0x29, false},    {VK_SHIFT, 0x2A, false},     {VK_OEM_5, 0x2B, false},    {'Z', 0x2C, false},
    {'X', 0x2D, false},         {'C', 0x2E, false},          {'V', 0x2F, false},         {'B', 0x30, false},
    {'N', 0x31, false},         {'M', 0x32, false},          {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false},
    {VK_OEM_2, 0x35, false},    {VK_DIVIDE, 0x35, true},     {VK_RSHIFT, 0x36, false},   {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},     {VK_SPACE, 0x39, false},     {VK_CAPITAL, 0x3A, false},  {VK_F1, 0x3B, false},
    {VK_F2, 0x3C, false},       {VK_F3, 0x3D, false},        {VK_F4, 0x3E, false},       {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false},       {VK_F7, 0x41, false},        {VK_F8, 0x42, false},       {VK_F9, 0x43, false},
    {VK_F10, 0x44, false},      {VK_NUMLOCK, 0x45, true},    {VK_SCROLL, 0x46, false},   {VK_NUMPAD7, 0x47, false},
    {VK_NUMPAD8, 0x48, false},  {VK_NUMPAD9, 0x49, false},   {VK_SUBTRACT, 0x4A, false}, {VK_NUMPAD4, 0x4B, false},
    {VK_NUMPAD5, 0x4C, false},  {VK_NUMPAD6, 0x4D, false},   {VK_ADD, 0x4E, false},      {VK_NUMPAD1, 0x4F, false},
    {VK_NUMPAD2, 0x50, false},  {VK_NUMPAD3, 0x51, false},   {VK_NUMPAD0, 0x52, false},  {VK_DECIMAL, 0x53, false},
    {VK_F11, 0x57, false},      {VK_F12, 0x58, false},       {VK_HOME, 0x47, true},      {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},     {VK_LEFT, 0x4B, true},       {VK_RIGHT, 0x4D, true},     {VK_END, 0x4F, true},
    {VK_DOWN, 0x50, true},      {VK_NEXT, 0x51, true},       {VK_INSERT, 0x52, true},    {VK_DELETE, 0x53, true},
    {VK_LWIN, 0x5B, true},      {VK_RWIN, 0x5C, true},       {VK_APPS, 0x5D, true},      {VK_SNAPSHOT, 0x37, true},
    {VK_PAUSE, 0x45, false},
};

struct CharPair {
    UINT vk;
    char plain, shifted;
};
constexpr CharPair kChars[] = {
    {'1', '1', '!'},           {'2', '2', '@'},           {'3', '3', '#'},          {'4', '4', '$'},
    {'5', '5', '%'},           {'6', '6', '^'},           {'7', '7', '&'},          {'8', '8', '*'},
    {'9', '9', '('},           {'0', '0', ')'},           {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_4, '[', '{'},      {VK_OEM_6, ']', '}'},      {VK_OEM_1, ';', ':'},     {VK_OEM_7, '\'', '"'},
    {VK_OEM_3, '`', '~'},      {VK_OEM_5, '\\', '|'},     {VK_OEM_COMMA, ',', '<'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},      {VK_SPACE, ' ', ' '},      {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},    {VK_DIVIDE, '/', '/'},
};

// A key-down waiting for TranslateMessage, and the key messages of the same
// thread held back until then, so a character comes before the next key.
struct Held {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    int ch;
    KeyboardSnapshot keys;  // the key state right after this key
};
struct ThreadKeys {
    bool waiting = false;
    Held awaited{};
    uint64_t since = 0;  // message-clock milliseconds
    std::deque<Held> held;
    // Key-downs let go before the thread translated them: their characters
    // are still due when it does (oldest first, a few kept).
    std::deque<Held> untranslated;
};
std::mutex g_mutex;  // the display thread posts, UI threads translate
std::map<DWORD, ThreadKeys> g_threads;
constexpr uint64_t kStaleMs = 50;
constexpr size_t kUntranslatedKept = 32;

uint64_t Now() { return platform::GetClock()->TickMs(); }

void PostHeld(ThreadKeys& t, const Held& h) {
    platform::PostInputMessage(h.hwnd, h.msg, h.wp, h.lp, h.keys);
    if (h.ch) {
        t.waiting = true;
        t.awaited = h;
        t.since = Now();
    }
}

void ReleaseLocked(ThreadKeys& t) {
    t.waiting = false;
    while (!t.held.empty() && !t.waiting) {
        Held h = t.held.front();
        t.held.pop_front();
        PostHeld(t, h);
    }
}

}  // namespace

KeyCode KeyCodeFor(UINT vk, int extended) {
    UINT generic = vk;
    bool ext = false;
    switch (vk) {
        case VK_LCONTROL: generic = VK_CONTROL; break;
        case VK_RCONTROL: generic = VK_CONTROL; ext = true; break;
        case VK_LMENU: generic = VK_MENU; break;
        case VK_RMENU: generic = VK_MENU; ext = true; break;
        case VK_LSHIFT: generic = VK_SHIFT; break;
        case VK_RSHIFT: generic = VK_SHIFT; break;
        default: break;
    }
    UINT scan = 0;
    bool natural = ext;
    UINT lookup = vk == VK_RSHIFT ? VK_RSHIFT : generic;
    for (const auto& e : kScans) {
        if (e.vk == lookup) {
            scan = e.scan;
            natural = natural || e.extended;
            break;
        }
    }
    if (extended >= 0 && vk != VK_RCONTROL && vk != VK_RMENU) natural = extended != 0;
    return KeyCode{generic, scan, natural};
}

int CharForKey(UINT vk, bool) {
    bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL), alt = Down(VK_MENU);
    bool caps = (g_keys[VK_CAPITAL].load() & 1) != 0;
    if (ctrl && !alt) {
        if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);  // Ctrl+V is 22
        switch (vk) {
            case VK_OEM_4: return 27;
            case VK_OEM_5: return 28;
            case VK_OEM_6: return 29;
            case VK_BACK: return 127;
            case VK_RETURN: return 10;
            case VK_SPACE: return ' ';
            case VK_ESCAPE: return 27;
            default: return 0;
        }
    }
    if (vk >= 'A' && vk <= 'Z') return static_cast<int>((shift != caps) ? vk : vk - 'A' + 'a');
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        default: break;
    }
    for (const auto& c : kChars)
        if (c.vk == vk) return static_cast<unsigned char>(shift ? c.shifted : c.plain);
    return 0;
}

void SetKeyDown(UINT vk, bool down) {
    auto set = [down](UINT k) {
        BYTE old = g_keys[k & 0xFF].load();
        BYTE toggle = old & 1;
        if (down && !(old & 0x80)) toggle ^= 1;  // each press flips the toggle
        g_keys[k & 0xFF].store(static_cast<BYTE>((down ? 0x80 : 0) | toggle));
    };
    set(vk);
    // The generic code follows either side.
    auto pair = [&](UINT generic, UINT left, UINT right) {
        if (vk == left || vk == right) {
            bool any = Down(left) || Down(right);
            BYTE old = g_keys[generic].load();
            g_keys[generic].store(static_cast<BYTE>((any ? 0x80 : 0) | (old & 1)));
        }
    };
    pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    pair(VK_MENU, VK_LMENU, VK_RMENU);
    pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
}

BYTE LiveKeyState(UINT vk) { return g_keys[vk & 0xFF].load(); }

KeyboardSnapshot LiveKeyboard() {
    KeyboardSnapshot s;
    for (size_t i = 0; i < s.size(); ++i) s[i] = g_keys[i].load();
    return s;
}

void ResetKeyboard() {
    for (auto& k : g_keys) k.store(0);
    platform::ForgetThreadKeyState();
    std::lock_guard lock(g_mutex);
    g_threads.clear();
}

namespace core {

void OnKey(UINT vk, bool down, int extended, bool repeat) {
    KeyCode kc = KeyCodeFor(vk, extended);
    // The side-specific code of Ctrl, Alt and Shift keeps left and right apart.
    UINT specific = kc.vk;
    if (kc.vk == VK_CONTROL) specific = kc.extended ? VK_RCONTROL : VK_LCONTROL;
    else if (kc.vk == VK_MENU) specific = kc.extended ? VK_RMENU : VK_LMENU;
    else if (kc.vk == VK_SHIFT) specific = vk == VK_RSHIFT ? VK_RSHIFT : VK_LSHIFT;
    bool wasDown = Down(specific);
    SetKeyDown(specific, down);
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) return;
    bool alt = Down(VK_MENU), ctrl = Down(VK_CONTROL);
    bool sys = (alt && !ctrl) || kc.vk == VK_F10 || (kc.vk == VK_MENU && !ctrl);
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = 1 | (static_cast<LPARAM>(kc.scan & 0xFF) << 16);
    if (kc.extended) lp |= KF_EXTENDED_BIT;
    if (alt) lp |= KF_ALTDOWN_BIT;
    if (wasDown || !down || repeat) lp |= KF_REPEAT_BIT;
    if (!down) lp |= static_cast<LPARAM>(1u << 31);
    int ch = down ? CharForKey(kc.vk, kc.extended) : 0;
    DWORD tid = GetWindowThreadProcessId(target, nullptr);
    Held h{target, msg, kc.vk, lp, ch, LiveKeyboard()};
    std::lock_guard lock(g_mutex);
    ThreadKeys& t = g_threads[tid];
    if (t.waiting) t.held.push_back(h);
    else PostHeld(t, h);
}

BOOL TranslateKey(const MSG* m) {
    if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
    std::lock_guard lock(g_mutex);
    auto it = g_threads.find(GetCurrentThreadId());
    if (it == g_threads.end()) return FALSE;
    ThreadKeys& t = it->second;
    UINT charMsg = m->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    auto same = [m](const Held& h) { return h.hwnd == m->hwnd && h.lp == m->lParam && h.wp == m->wParam; };
    if (t.waiting && same(t.awaited)) {
        PostMessage(m->hwnd, charMsg, static_cast<WPARAM>(t.awaited.ch), m->lParam);
        ReleaseLocked(t);
        return TRUE;
    }
    for (auto u = t.untranslated.begin(); u != t.untranslated.end(); ++u) {
        if (!same(*u)) continue;
        PostMessage(m->hwnd, charMsg, static_cast<WPARAM>(u->ch), m->lParam);
        t.untranslated.erase(u);
        return TRUE;
    }
    return FALSE;
}

void ReleaseStaleKeys() {
    // A key-down nobody translated (an accelerator took it) lets the rest go after a moment.
    uint64_t now = Now();
    std::lock_guard lock(g_mutex);
    for (auto& [tid, t] : g_threads) {
        if (!t.waiting || now - t.since <= kStaleMs) continue;
        t.untranslated.push_back(t.awaited);
        if (t.untranslated.size() > kUntranslatedKept) t.untranslated.pop_front();
        ReleaseLocked(t);
    }
}

int StaleKeysTimeoutMs() {
    uint64_t now = Now();
    std::lock_guard lock(g_mutex);
    long long best = -1;
    for (auto& [tid, t] : g_threads) {
        if (!t.waiting) continue;
        long long waited = static_cast<long long>(now - t.since);
        long long left = std::max<long long>(0, static_cast<long long>(kStaleMs) - waited + 1);
        if (best < 0 || left < best) best = left;
    }
    return static_cast<int>(best);
}

}  // namespace core

void InjectKey(UINT vk, bool down, int extended) { core::OnKey(vk, down, extended, false); }

void InjectKeyPress(UINT vk, int extended) {
    core::OnKey(vk, true, extended, false);
    core::OnKey(vk, false, extended, false);
}

}  // namespace platform::display

namespace {
// The calling thread's key state as of its last input message, else the live one.
BYTE KeyAsOfMessage(UINT vk) {
    if (const platform::KeyboardSnapshot* keys = platform::ThreadKeyState()) return (*keys)[vk & 0xFF];
    return platform::display::LiveKeyState(vk);
}
}  // namespace

SHORT GetKeyState(int vk) {
    BYTE b = KeyAsOfMessage(static_cast<UINT>(vk));
    return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 1));
}

SHORT GetAsyncKeyState(int vk) {
    BYTE b = platform::display::LiveKeyState(static_cast<UINT>(vk));
    return static_cast<SHORT>((b & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    for (int i = 0; i < 256; ++i) state[i] = KeyAsOfMessage(static_cast<UINT>(i));
    return TRUE;
}
