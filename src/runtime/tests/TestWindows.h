// Plain windows for the runtime's tests: each records the messages it gets.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/Window.h"
#include "test-support/Pump.h"

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages received by every recording window of this thread, in order.
std::vector<RecordedMessage>& RecordedMessages();

// A top-level recording window on the calling thread (visible when asked).
HWND CreateRecordingWindow(bool visible);

using testsupport::PumpPending;
using testsupport::PumpUntil;
