// Alert sounds: a WAV file played asynchronously and the simple beep. With no
// audio device the sounds are skipped; the headless display records them.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_FILENAME = 0x00020000;

// `file` is a program path (drive letters and '\' allowed); nullptr stops playing.
BOOL PlaySound(LPCSTR file, HINSTANCE module, DWORD flags);
BOOL MessageBeep(UINT type);

namespace platform::display {
struct SoundEvent {
    enum Kind { kFile, kBeep } kind;
    std::string file;  // native path, for kFile
    DWORD flags;       // PlaySound flags or the beep type
};
// What was asked to play since the last clear (headless and sdl alike; the
// newest thousand are kept).
std::vector<SoundEvent> SoundLog();
void ClearSoundLog();
}  // namespace platform::display
