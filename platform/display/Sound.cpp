#include "platform/display/Sound.h"

#include <mutex>

#include "platform/base/RecentLog.h"

#include "platform/display/Core.h"
#include "platform/sys/Paths.h"

namespace {

std::mutex g_mutex;  // any UI thread may sound an alert
platform::RecentLog<platform::display::SoundEvent> g_log;

void Record(platform::display::SoundEvent e) {
    std::lock_guard lock(g_mutex);
    g_log.Add(std::move(e));
}

// The backends play on the display thread.
struct PlayRequest {
    std::string path;
    bool loop;
    bool stop;
    bool beep;
    UINT type;
};
void PlayOnDisplay(HWND arg) {
    auto* r = reinterpret_cast<PlayRequest*>(arg);
    if (auto* b = platform::display::core::CurrentBackend()) {
        if (r->stop) b->StopSound();
        else if (r->beep) b->Beep(r->type);
        else b->PlayWav(r->path, r->loop);
    }
}

void Play(PlayRequest r) { platform::display::core::RunOnDisplayThread(&PlayOnDisplay, reinterpret_cast<HWND>(&r)); }

}  // namespace

BOOL PlaySound(LPCSTR file, HINSTANCE, DWORD flags) {
    if (!file) {
        Play(PlayRequest{"", false, true, false, 0});
        return TRUE;
    }
    if (!(flags & SND_FILENAME)) return FALSE;  // only files are sounded
    std::string native;
    // Paths from settings go through the drive mapping, which refuses escapes.
    if (!platform::ResolvePath(file, native)) return FALSE;
    Record({platform::display::SoundEvent::kFile, native, flags});
    Play(PlayRequest{native, (flags & SND_LOOP) != 0, false, false, 0});
    return TRUE;
}

BOOL MessageBeep(UINT type) {
    Record({platform::display::SoundEvent::kBeep, "", type});
    Play(PlayRequest{"", false, false, true, type});
    return TRUE;
}

namespace platform::display {

std::vector<SoundEvent> SoundLog() {
    std::lock_guard lock(g_mutex);
    return g_log.Items();
}

void ClearSoundLog() {
    std::lock_guard lock(g_mutex);
    g_log.Clear();
}

}  // namespace platform::display
