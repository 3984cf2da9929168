#include "platform/display/Clipboard.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/display/Core.h"
#include "platform/gfx/TextEngine.h"
#include "platform/window/Window.h"

namespace {

// A global block: its size in front of the bytes.
struct Block {
    size_t size;
    alignas(std::max_align_t) unsigned char data[1];
};

Block* BlockOf(HGLOBAL mem) { return static_cast<Block*>(mem); }

// UI threads open the clipboard in turn; the lock guards the state between calls.
std::mutex g_mutex;
DWORD g_openThread = 0;
HWND g_opener = nullptr;  // the window OpenClipboard named; EmptyClipboard makes it the owner
HWND g_owner = nullptr;
std::string g_text;           // what this program last put there (cp1252)
bool g_have = false;
HGLOBAL g_handedOut = nullptr;  // the block GetClipboardData lent

std::string ToCp1252(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp;
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > utf8.size()) n = 1;
        cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // Characters of the 0x80..0x9F row; others become '?'.
        char found = '?';
        for (int b = 0x80; b < 0xA0; ++b) {
            std::string one(1, static_cast<char>(b));
            std::string u = platform::gfx::text::ToUtf8(one);
            std::string mine = utf8.substr(i - n, n);
            if (u == mine) {
                found = static_cast<char>(b);
                break;
            }
        }
        out += found;
    }
    return out;
}

// The system clipboard belongs to the backend, which is only called on the
// display thread; other UI threads reach it through a sent request.
struct SystemRequest {
    std::string utf8;
    bool ok = false;
};

void WriteOnDisplay(HWND arg) {
    auto* r = reinterpret_cast<SystemRequest*>(arg);
    if (auto* b = platform::display::core::CurrentBackend()) r->ok = b->SetClipboard(r->utf8);
}

void ReadOnDisplay(HWND arg) {
    auto* r = reinterpret_cast<SystemRequest*>(arg);
    if (auto* b = platform::display::core::CurrentBackend()) r->ok = b->GetClipboard(r->utf8);
}

bool ReadSystem(std::string& out) {
    SystemRequest r;
    platform::display::core::RunOnDisplayThread(&ReadOnDisplay, reinterpret_cast<HWND>(&r));
    if (!r.ok) return false;
    out = ToCp1252(r.utf8);
    return true;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    void* p = (flags & GMEM_ZEROINIT) ? std::calloc(1, offsetof(Block, data) + bytes + 1)
                                      : std::malloc(offsetof(Block, data) + bytes + 1);
    if (!p) return nullptr;
    static_cast<Block*>(p)->size = bytes;
    return p;
}
LPVOID GlobalLock(HGLOBAL mem) { return mem ? BlockOf(mem)->data : nullptr; }
BOOL GlobalUnlock(HGLOBAL mem) { return mem != nullptr; }
size_t GlobalSize(HGLOBAL mem) { return mem ? BlockOf(mem)->size : 0; }
HGLOBAL GlobalFree(HGLOBAL mem) {
    std::free(mem);
    return nullptr;
}

BOOL OpenClipboard(HWND owner) {
    std::lock_guard lock(g_mutex);
    DWORD me = GetCurrentThreadId();
    if (g_openThread && g_openThread != me) return FALSE;
    g_openThread = me;
    g_opener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    std::lock_guard lock(g_mutex);
    if (g_openThread != GetCurrentThreadId()) return FALSE;
    g_openThread = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    HWND old, owner;
    {
        std::lock_guard lock(g_mutex);
        if (g_openThread != GetCurrentThreadId()) return FALSE;
        old = g_owner;
        owner = g_opener;
        g_owner = g_opener;
        g_have = false;
        g_text.clear();
    }
    if (old && old != owner && IsWindow(old)) PostMessage(old, WM_DESTROYCLIPBOARD, 0, 0);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
    if (format != CF_TEXT || !mem) return nullptr;
    std::string text;
    {
        std::lock_guard lock(g_mutex);
        if (g_openThread != GetCurrentThreadId()) return nullptr;
        const auto* p = static_cast<const char*>(GlobalLock(mem));
        text.assign(p, strnlen(p, GlobalSize(mem)));
    }
    platform::display::SetClipboardText(text, nullptr);
    GlobalFree(mem);  // the clipboard owns the block; its text is copied
    return mem;
}

HANDLE GetClipboardData(UINT format) {
    if (format != CF_TEXT) return nullptr;
    std::string text;
    if (!platform::display::GetClipboardText(text)) return nullptr;
    std::lock_guard lock(g_mutex);
    if (g_openThread != GetCurrentThreadId()) return nullptr;
    if (g_handedOut) GlobalFree(g_handedOut);
    g_handedOut = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(g_handedOut), text.c_str(), text.size() + 1);
    return g_handedOut;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    std::string text;
    return format == CF_TEXT && platform::display::GetClipboardText(text);
}

HWND GetClipboardOwner() {
    HWND owner;
    {
        std::lock_guard lock(g_mutex);
        owner = g_owner;
    }
    return owner && platform::display::OwnsClipboard() ? owner : nullptr;
}

namespace platform::display {

void SetClipboardText(const std::string& cp1252, HWND owner) {
    {
        std::lock_guard lock(g_mutex);
        g_text = cp1252;
        g_have = true;
        if (owner) g_owner = owner;
    }
    SystemRequest r;
    r.utf8 = gfx::text::ToUtf8(cp1252);
    core::RunOnDisplayThread(&WriteOnDisplay, reinterpret_cast<HWND>(&r));
}

bool GetClipboardText(std::string& out) {
    if (ReadSystem(out)) return true;
    std::lock_guard lock(g_mutex);
    if (!g_have) return false;
    out = g_text;
    return true;
}

bool OwnsClipboard() {
    std::string now;
    bool have;
    std::string mine;
    {
        std::lock_guard lock(g_mutex);
        have = g_have;
        mine = g_text;
    }
    if (!have) return false;
    if (!ReadSystem(now)) return true;
    return now == mine;
}

}  // namespace platform::display
