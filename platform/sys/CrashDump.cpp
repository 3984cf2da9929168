#include "platform/sys/CrashDump.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <cstring>
#include <mutex>

#include "platform/sys/Paths.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Prepared before any crash; the handler only reads them.
char gFolder[PATH_MAX];
char gPrefix[128];
std::atomic<bool> gHandling{false};
std::atomic<bool> gDumpDone{false};
std::atomic<int> gWaiters{0};
std::atomic<void (*)()> gOpenedHook{nullptr};
// How long a second faulting thread waits for the first one's dump.
constexpr long long kWaitForDumpNs = 20LL * 1000 * 1000 * 1000;
std::mutex gInstallMutex;
bool gInstalled = false;

// Async-signal-safe text building into a fixed buffer.
struct Out {
    char* p;
    char* end;
    void Put(const char* s) {
        while (*s && p < end) *p++ = *s++;
    }
    void PutUnsigned(unsigned long long v, int base = 10) {
        char tmp[32];
        int n = 0;
        do {
            tmp[n++] = "0123456789abcdef"[v % static_cast<unsigned>(base)];
            v /= static_cast<unsigned>(base);
        } while (v && n < 32);
        while (n && p < end) *p++ = tmp[--n];
    }
    void PutSigned(long long v) {
        if (v < 0) {
            Put("-");
            PutUnsigned(static_cast<unsigned long long>(-(v + 1)) + 1);
        } else {
            PutUnsigned(static_cast<unsigned long long>(v));
        }
    }
};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

void WriteAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        data += w;
        n -= static_cast<size_t>(w);
    }
}

size_t FormatName(char* buf, size_t size, long long seconds) {
    Out o{buf, buf + size - 1};
    o.Put(gFolder);
    o.Put("/");
    o.Put(gPrefix);
    o.Put("_");
    o.PutSigned(seconds);
    o.Put(".dmp");
    *o.p = '\0';
    return static_cast<size_t>(o.p - buf);
}

long long MonotonicNs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A thread that faults while another writes the dump waits for it (bounded,
// should that thread hang), so the process ends only once the dump is whole.
void WaitForTheDump() {
    gWaiters.fetch_add(1);
    const long long until = MonotonicNs() + kWaitForDumpNs;
    struct timespec pause{0, 1000000};
    while (!gDumpDone.load() && MonotonicNs() < until) nanosleep(&pause, nullptr);
}

void RestoreDefaults() {
    for (int s : kSignals) signal(s, SIG_DFL);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    if (gHandling.exchange(true)) {
        WaitForTheDump();
    } else {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        char name[PATH_MAX + 200];
        FormatName(name, sizeof name, static_cast<long long>(now.tv_sec));
        int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            fchmod(fd, 0600);  // whatever the umask or an older file said
            if (auto hook = gOpenedHook.load()) hook();
            char text[512];
            Out o{text, text + sizeof text};
            o.Put("Crash: ");
            o.Put(SignalName(sig));
            o.Put(" (signal ");
            o.PutUnsigned(static_cast<unsigned>(sig));
            o.Put(")\nAddress: 0x");
            o.PutUnsigned(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16);
            o.Put("\nTime: ");
            o.PutSigned(static_cast<long long>(now.tv_sec));
            o.Put("\nProcess: ");
            o.PutUnsigned(static_cast<unsigned long long>(getpid()));
            o.Put("\nThread: ");
            o.PutUnsigned(static_cast<unsigned long long>(syscall(SYS_gettid)));
            o.Put("\nBacktrace:\n");
            WriteAll(fd, text, static_cast<size_t>(o.p - text));
            void* frames[64];
            int n = backtrace(frames, 64);
            backtrace_symbols_fd(frames, n, fd);
            static const char kEnd[] = "End of dump\n";
            WriteAll(fd, kEnd, sizeof kEnd - 1);
            fsync(fd);
            close(fd);
        }
        gDumpDone.store(true);
    }
    // With the default actions back, the re-raised signal ends the process
    // once this handler returns. (Not SA_RESETHAND: that would let a second
    // faulting thread end the process at once, in the middle of the dump.)
    RestoreDefaults();
    raise(sig);
}

// The alternate stack of one thread, given back when the thread ends.
struct AltStack {
    std::unique_ptr<char[]> memory;
    ~AltStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};
thread_local AltStack tAltStack;

}  // namespace

bool PrepareCrashStackForThisThread() {
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return true;
    constexpr size_t kSize = 64 * 1024;
    tAltStack.memory = std::make_unique<char[]>(kSize);
    stack_t st{};
    st.ss_sp = tAltStack.memory.get();
    st.ss_size = kSize;
    st.ss_flags = 0;
    return sigaltstack(&st, nullptr) == 0;
}

bool InstallCrashHandler(const std::string& folder, const std::string& prefix) {
    std::lock_guard<std::mutex> lock(gInstallMutex);
    std::string native;
    if (!ResolvePath(folder, native) || native.empty()) {
        char cwd[PATH_MAX];
        native = getcwd(cwd, sizeof cwd) ? cwd : ".";
    }
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native.size() >= sizeof gFolder || prefix.size() >= sizeof gPrefix) return false;
    std::memcpy(gFolder, native.c_str(), native.size() + 1);
    std::memcpy(gPrefix, prefix.c_str(), prefix.size() + 1);
    // The first backtrace loads its unwinder; doing it now keeps the handler free of that.
    void* frames[2];
    backtrace(frames, 2);
    if (!PrepareCrashStackForThisThread()) return false;
    struct sigaction sa {};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) {
        if (sigaction(s, &sa, nullptr) != 0) return false;
    }
    gInstalled = true;
    return true;
}

void RemoveCrashHandler() {
    std::lock_guard<std::mutex> lock(gInstallMutex);
    if (!gInstalled) return;
    RestoreDefaults();
    gInstalled = false;
}

void SetCrashDumpOpenedHookForTest(void (*hook)()) { gOpenedHook.store(hook); }
int CrashDumpWaitersForTest() { return gWaiters.load(); }

std::string CrashDumpFileName(long long unixSeconds) {
    std::lock_guard<std::mutex> lock(gInstallMutex);
    char name[PATH_MAX + 200];
    FormatName(name, sizeof name, unixSeconds);
    return name;
}

}  // namespace platform
