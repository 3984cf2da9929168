// Starting other programs with an argument vector (never through a shell
// string), waiting for them, and the identity of this process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up in PATH when it has no '/') with the given
// arguments; returns the process id, or -1 when it could not be started.
int StartProcess(const std::vector<std::string>& argv);
// Waits for a started process; true and its exit code (128 + signal number
// when a signal ended it). With timeoutMs >= 0 gives up after that time (false).
bool WaitProcess(int pid, int& exitCode, int timeoutMs = -1);
// StartProcess then WaitProcess; the exit code, or -1 when it could not start.
int RunProcess(const std::vector<std::string>& argv);

int CurrentProcessId();
uint32_t CurrentThreadId();
// The full native path of this program's executable.
std::string ExecutablePath();
// The version of the running system (the kernel's release, "6.1.0-..." gives
// 6 and 1); false when it cannot be read.
bool OsVersion(int& major, int& minor);

}  // namespace platform
