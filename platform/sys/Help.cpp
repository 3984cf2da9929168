#include "platform/sys/Help.h"

#include <mutex>

#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"

namespace platform {
namespace {

std::mutex gOpenerMutex;
std::function<bool(const std::string&)> gOpener;

bool DesktopOpen(const std::string& nativePath) {
    // The opener runs on its own; waiting for it would hold the caller's thread.
    return StartProcess({"xdg-open", nativePath}) > 0;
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
