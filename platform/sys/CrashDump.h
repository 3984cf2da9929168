// Crash dumps: when a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// reaches the process, a handler on an alternate stack writes
// "<folder>\<prefix>_<seconds>.dmp" (mode 0600) with the signal, the fault
// address, the time and a backtrace, ending "End of dump", and the process
// then ends by that signal. A thread that faults while the dump is being
// written waits for it, so the process ends once, with one whole dump.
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

// For tests: a hook the handler calls right after it opened the dump file
// (async-signal-safe code only), and how many other faulting threads wait for
// the dump to be done.
void SetCrashDumpOpenedHookForTest(void (*hook)());
int CrashDumpWaitersForTest();

}  // namespace platform
