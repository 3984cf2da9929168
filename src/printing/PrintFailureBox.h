// The printing failure box: shown by the main thread, one at a time, so that
// the thread that failed (the print thread, the spooler) never waits on it.
// A failure that comes while a box is up is only logged.
#pragma once

#include <functional>
#include <string>

namespace printfailure {

// Shows text in an exclamation box on the main thread, or logs it when a box
// is up already or the main thread cannot take it.
void Show(const std::string& text);
// How a box reaches the main thread (default: the main frame's task post);
// answers false when the task was not taken. Tests install their own; null
// restores the default.
using TaskPoster = std::function<bool(std::function<void()>)>;
void SetTaskPoster(TaskPoster poster);

}  // namespace printfailure
