// Crash dumps: when a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// reaches the process, a handler on an alternate stack writes
// "<folder>\<prefix>_<seconds>.dmp" (mode 0600) with the signal, the fault
// address, the time and a backtrace, and the process then ends by that signal.
// Everything the handler needs is prepared when it is installed.
#pragma once

#include <string>

namespace platform {

// Installs (or re-targets) the handler. folder is a drive-letter path
// resolved now; an unresolvable folder makes the dump go to the current
// directory. False when the handler could not be installed.
bool InstallCrashHandler(const std::string& folder, const std::string& prefix);
// Gives the calling thread its own alternate signal stack, so a stack
// overflow on it still writes a dump (the installing thread gets one itself).
bool PrepareCrashStackForThisThread();
// Restores the default actions.
void RemoveCrashHandler();
// The native file name a crash at unixSeconds would be written to.
std::string CrashDumpFileName(long long unixSeconds);

}  // namespace platform
