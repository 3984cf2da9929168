// Pumping the calling thread's messages in a test, bounded by real time.
#pragma once

#include <functional>

namespace testsupport {

// Dispatches (and translates) the calling thread's messages until done()
// holds or boundMs of real time have passed; returns done(). done() is asked
// each time the queue is empty, so what one message brings is dispatched
// before the pump stops. The wait between
// messages wakes every millisecond, so a condition another thread changes is
// seen without a message. A WM_QUIT it takes is put back and ends the pump.
bool PumpUntil(const std::function<bool()>& done, int boundMs = 10000);

// As PumpUntil, but done() is asked after every message, so the pump stops
// at the first message that makes it hold.
bool PumpOneByOneUntil(const std::function<bool()>& done, int boundMs = 10000);

// Dispatches (and translates) whatever is queued for the calling thread now,
// and what that brings, up to ten thousand messages.
void PumpPending();

}  // namespace testsupport
