// A hidden window that records the notifications it receives, for the
// loopback tests of the socket and X.25 layers (they pump with test-support's
// PumpUntil).
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/window/Window.h"
#include "test-support/Pump.h"

namespace nettest {

struct Note {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWindow {
public:
    RecordingWindow();
    ~RecordingWindow();
    HWND Handle() const { return hwnd_; }
    std::vector<Note>& Notes() { return notes_; }
    // Called for each recorded notification, after it was recorded.
    std::function<void(const Note&)> onNote;

    // Pumps what is waiting now (several rounds of descriptor polls), without
    // blocking: for checking that nothing more arrives.
    void PumpPending(int rounds = 20);
    // Notifications with this message and, when event >= 0, this event word.
    size_t Count(UINT msg, int event = -1) const;

private:
    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    std::vector<Note> notes_;
};

}  // namespace nettest
