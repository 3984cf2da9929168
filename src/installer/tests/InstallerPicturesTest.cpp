// Pictures of the installer's dialog and its about box, as the program shows them.
#include "InstallerFixture.h"
#include "installer/CAboutDlg.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"

namespace installertest {
namespace {

using Pictures = InstallerTest;

// The working folder is the package's during a test: a relative output path is
// taken from the folder the test started in.
void Save(HWND window, const fs::path& started, const char* name) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto picture = platform::display::Compose(window);
    ASSERT_TRUE(picture);
    fs::path out = testsupport::OutputPath(name);
    if (out.is_relative()) out = started / out;
    EXPECT_TRUE(picture->SavePng(out.string()));
}

TEST_F(Pictures, TheInstallerDialogAndItsAboutBox) {
    CInstallerDlg& d = Open();
    d.ShowWindow(SW_SHOW);
    Save(d.GetSafeHwnd(), oldCwd, "installer_dialog.png");
    CAboutDlg about;
    ASSERT_TRUE(about.Create(CAboutDlg::IDD));
    about.ShowWindow(SW_SHOW);
    Save(about.GetSafeHwnd(), oldCwd, "about_installer.png");
    about.DestroyWindow();
}

}  // namespace
}  // namespace installertest
