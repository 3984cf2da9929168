#include "platform/sys/Help.h"

#include <mutex>
#include <thread>

#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"

namespace platform {
namespace {

std::mutex gOpenerMutex;
std::function<bool(const std::string&)> gOpener;

bool DesktopOpen(const std::string& nativePath) {
    int pid = StartProcess({"xdg-open", nativePath});
    if (pid <= 0) return false;
    // The opener runs on its own; a detached waiter collects it so that no
    // finished child stays behind, and the caller's thread is not held.
    std::thread([pid] {
        int code = 0;
        WaitProcess(pid, code);
    }).detach();
    return true;
}

}  // namespace

bool OpenHelpFile(const std::string& windowsPath) {
    std::string native;
    if (!ResolvePath(windowsPath, native) || !FileExists(windowsPath)) return false;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard<std::mutex> lock(gOpenerMutex);
        opener = gOpener;
    }
    return opener ? opener(native) : DesktopOpen(native);
}

void SetHelpOpener(std::function<bool(const std::string& nativePath)> opener) {
    std::lock_guard<std::mutex> lock(gOpenerMutex);
    gOpener = std::move(opener);
}

}  // namespace platform
