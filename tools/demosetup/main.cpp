// vran-demo-setup: writes the demo terminal's settings into the registry and
// the drive map of the current environment's XDG folders, and the databases a
// first logon opens on drive D. VRAN_DEMO_PORT and VRAN_DEMO_BROADCAST_PORT,
// when set, move the profile's gateway and broadcast ports.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/CAppSession.h"
#include "demosetup/DemoSettings.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"

namespace {
// A port the demo script moved the simulator to; the default stays when the
// variable is not set.
bool PortFromEnvironment(const char* name, std::string& port) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == 0) return true;
    const std::string text = value;
    const bool digits = text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(text) < 1 || std::stoi(text) > 65535) {
        std::fprintf(stderr, "vran-demo-setup: %s=%s is not a port\n", name, value);
        return false;
    }
    port = text;
    return true;
}
}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fputs("usage: vran-demo-setup (no arguments)\n", stderr);
        return 2;
    }
    demosetup::DemoPorts ports;
    if (!PortFromEnvironment("VRAN_DEMO_PORT", ports.interactivePort) ||
        !PortFromEnvironment("VRAN_DEMO_BROADCAST_PORT", ports.broadcastPort))
        return 2;
    CAppSession session;
    if (!demosetup::WriteDemoSettings(ports)) {
        std::fputs("vran-demo-setup: the settings could not be written\n", stderr);
        return 1;
    }
    // The drive map: D below the data folder, as the defaults have it, but
    // written out so the demo's layout is visible.
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string dataHome = data && *data ? data : std::string(home ? home : ".") + "/.local/share";
    const std::string folder = platform::RegistryFolder();
    {
        std::ofstream drives(folder + "/drives");
        drives << "C = " << dataHome << "/vran-fxd/drives/C\n"
               << "D = " << dataHome << "/vran-fxd/drives/D\n";
        if (!drives) {
            std::fprintf(stderr, "vran-demo-setup: cannot write %s/drives\n", folder.c_str());
            return 1;
        }
    }
    platform::ResetDriveMap();
    std::string error;
    if (!demosetup::WriteDemoDatabases(error)) {
        std::fprintf(stderr, "vran-demo-setup: the databases could not be written: %s\n", error.c_str());
        return 1;
    }
    std::printf("vran-demo-setup: profile DEMO and the databases written; settings in %s\n", folder.c_str());
    return 0;
}
