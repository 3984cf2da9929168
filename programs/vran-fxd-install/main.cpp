// The installer: the display, the message boxes, then the application object,
// which runs the dialog. Its command line names the setup folder.
#include <cstdio>
#include <string>

#include "installer/CInstallerApp.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogWindows.h"
#include "platform/framework/MessageBoxWindow.h"

int main(int argc, char** argv) {
    if (!platform::display::Start()) {
        std::fputs("vran-fxd-install: cannot open the display\n", stderr);
        return 1;
    }
    const bool onScreen = platform::display::BackendName() != "headless";
    platform::fw::InstallMessageBoxWindow(onScreen);
    platform::fw::InstallCommonDialogWindows(onScreen);
    CInstallerApp app(argc > 1 ? argv[1] : "");
    return AfxWinMain();
}
