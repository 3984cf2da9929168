// vran-demo-setup: writes the demo terminal's settings into the registry and
// the drive map of the current environment's XDG folders, and the databases a
// first logon opens on drive D.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/CAppSession.h"
#include "demosetup/DemoSettings.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"

int main(int argc, char**) {
    if (argc > 1) {
        std::fputs("usage: vran-demo-setup (no arguments)\n", stderr);
        return 2;
    }
    CAppSession session;
    if (!demosetup::WriteDemoSettings()) {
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
