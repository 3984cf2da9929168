// The crash test's child: one install of the package in the working folder
// onto drive D, on the folders the test names. Exit code 0 when the install
// ended with "Installation Done!", 3 when it ended otherwise.
#include <unistd.h>

#include <string>

#include "installer/CInstallerDlg.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"

int main(int argc, char** argv) {
    if (argc != 6) return 2;  // package driveC driveD registry runtime
    if (chdir(argv[1]) != 0) return 2;
    platform::SetDriveMap({{'C', argv[2]}, {'D', argv[3]}});
    platform::SetRegistryFolder(argv[4]);
    platform::SetRuntimeFolder(argv[5]);
    if (!platform::display::Start("headless")) return 2;
    platform::controls::RegisterControls();
    CInstallerDlg dialog("");
    dialog.SetClock([] { return int64_t{1767225600}; });
    if (!dialog.Create(CInstallerDlg::IDD)) return 2;
    dialog.OnInstall();
    const auto texts = platform::MessageBoxService::Instance().Texts();
    dialog.DestroyWindow();
    return !texts.empty() && texts.back() == "Installation Done!" ? 0 : 3;
}
