// The installer live: the package's vran-fxd-install on the SDL display
// under its own X server, driven by X input events: Enter installs, the box
// is answered, then Uninstall and Yes remove what the install wrote and the
// program ends by itself; or, the installer closed, the menu's
// Install-UnInstall entry starts the installed setup program, which
// uninstalls.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "LiveTerminal.h"

namespace {

namespace fs = std::filesystem;

class InstallerLive : public LiveTerminal {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path.empty());
        if (!StartXvfb()) GTEST_SKIP() << "no X server can be started here (Xvfb): the live test is skipped";
        package_ = dir_.path + "/package";
        fs::create_directories(package_ + "/VranCDDB-QWX");
        fs::create_directories(package_ + "/VRANCDData-QWX/Colour");
        fs::copy_file(VRAN_INSTALLER_PATH, package_ + "/vran-fxd-install");
        fs::copy_file(VRAN_FXD_PATH, package_ + "/VranCDDB-QWX/vran-fxd");
        Launch scheme{{VRAN_SCHEME_FILE_PATH, package_ + "/VRANCDData-QWX/Colour"}, {}, "", dir_.path + "/scheme.out"};
        ASSERT_EQ(live::RunToEnd(scheme), 0);
        for (const char* d : {"/home", "/config", "/data", "/runtime"}) mkdir((dir_.path + d).c_str(), 0700);
        installer_ = std::make_unique<Child>(
            Launch{{package_ + "/vran-fxd-install", package_}, Environment(), package_, dir_.path + "/installer.out"});
        ASSERT_TRUE(installer_->Started());
    }
    void TearDown() override {
        if (HasFailure()) std::printf("installer output:\n%s\n", ReadFile(dir_.path + "/installer.out").c_str());
        installer_.reset();
        LiveTerminal::TearDown();
    }
    // The user's folders and the X display, as the desktop gives them.
    std::map<std::string, std::string> Environment() const {
        return {{"HOME", dir_.path + "/home"},
                {"XDG_CONFIG_HOME", dir_.path + "/config"},
                {"XDG_DATA_HOME", dir_.path + "/data"},
                {"XDG_RUNTIME_DIR", dir_.path + "/runtime"},
                {"DISPLAY", displayName_},
                {"VRAN_DISPLAY", "sdl"},
                {"SDL_VIDEODRIVER", ""},
                {"WAYLAND_DISPLAY", ""}};
    }
    // A desktop entry's quoted Exec program and its Path, as a menu runs them.
    static bool EntryCommand(const std::string& entry, std::string& program, std::string& folder) {
        const size_t exec = entry.find("\nExec=\"");
        const size_t path = entry.find("\nPath=");
        if (exec == std::string::npos || path == std::string::npos) return false;
        const size_t end = entry.find('"', exec + 7);
        program = entry.substr(exec + 7, end - exec - 7);
        folder = entry.substr(path + 6, entry.find('\n', path + 6) - path - 6);
        return !program.empty() && !folder.empty();
    }
    bool Has(const std::string& rel) const {
        std::error_code ec;
        return fs::exists(fs::symlink_status(dir_.path + "/" + rel, ec));
    }
    // Saved under the name the brief of the installer gives its pictures.
    void SaveAs(const char* name) { EXPECT_TRUE(Screen().SavePng(testsupport::OutputPath(name))) << name; }

    std::string package_;
    std::unique_ptr<Child> installer_;
};

TEST_F(InstallerLive, EnterInstallsAndUninstallRemovesItAll) {
    const std::string drive = "data/vran-fxd/drives/D";
    ASSERT_TRUE(FocusDialog("^VRAN-FXD Version 3.5.3 Installer", 20000)) << "the installer's dialog did not show";
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(FocusDialog("^vran-fxd-install$", 20000)) << "no box after the install";
    SaveAs("installer_live_install.png");
    EXPECT_TRUE(Has(drive + "/VranCDDB-QWX/vran-fxd"));
    EXPECT_TRUE(Has(drive + "/VRANCDSetup/vran-fxd-install"));
    EXPECT_TRUE(Has("home/Desktop/VRAN-FXD QWX.desktop"));
    EXPECT_TRUE(Has("data/applications/VRAN-FXD QWX/Install-UnInstall.desktop"));
    ASSERT_TRUE(Key("Return"));  // "Installation Done!" answered

    // The desktop entry starts the installed terminal: a window of its own shows.
    const std::string entry = ReadFile(dir_.path + "/home/Desktop/VRAN-FXD QWX.desktop");
    const size_t exec = entry.find("\nExec=\"");
    ASSERT_NE(exec, std::string::npos) << entry;
    const size_t end = entry.find('"', exec + 7);
    const std::string program = entry.substr(exec + 7, end - exec - 7);
    EXPECT_EQ(program, dir_.path + "/" + drive + "/VranCDDB-QWX/vran-fxd");
    const auto windows = [&] {
        std::istringstream in(XdoOutput({"search", "--onlyvisible", "--name", ""}));
        int n = 0;
        for (std::string id; in >> id;) ++n;
        return n;
    };
    const int before = windows();
    {
        Child terminal(
            Launch{{program}, Environment(), dir_.path + "/" + drive + "/VranCDDB-QWX", dir_.path + "/terminal.out"});
        ASSERT_TRUE(terminal.Started());
        EXPECT_TRUE(WaitFor([&] { return windows() > before; }, 20000)) << ReadFile(dir_.path + "/terminal.out");
        SaveAs("installer_live_terminal.png");
    }  // the terminal ends before the uninstall

    ASSERT_TRUE(FocusDialog("^VRAN-FXD Version 3.5.3 Installer", 10000));
    ASSERT_TRUE(Key("alt+u"));
    ASSERT_TRUE(FocusDialog("^VRAN-FXD UnInstaller$", 10000)) << "no question";
    ASSERT_TRUE(Key("Return"));  // Yes
    ASSERT_TRUE(WaitFor([&] { return !Has(drive + "/VranCDDB-QWX"); }, 20000));
    ASSERT_TRUE(FocusDialog("^VRAN-FXD UnInstaller$", 10000)) << "no closing box";
    SaveAs("installer_live_uninstall.png");
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(installer_->WaitForEnd(10000));
    EXPECT_EQ(installer_->WaitStatus(), 0);
    for (const char* gone : {"VRANCDData-QWX", "BackUpCDDB-QWX", "VRANCDSetup"}) EXPECT_FALSE(Has(drive + "/" + gone)) << gone;
    EXPECT_FALSE(Has("home/Desktop/VRAN-FXD QWX.desktop"));
    EXPECT_FALSE(Has("data/applications/VRAN-FXD QWX"));
    EXPECT_FALSE(Has("package"));  // the package folder it ran from
}

// The user closes the installer after the install; later the menu's
// Install-UnInstall entry starts the setup program the install left on the
// drive, and its Uninstall removes the install, that program's folder with
// it; the package folder, which it did not run from, stays.
TEST_F(InstallerLive, TheMenusInstallUnInstallEntryStartsTheSetupProgramThatUninstalls) {
    const std::string drive = "data/vran-fxd/drives/D";
    ASSERT_TRUE(FocusDialog("^VRAN-FXD Version 3.5.3 Installer", 20000)) << "the installer's dialog did not show";
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(FocusDialog("^vran-fxd-install$", 20000)) << "no box after the install";
    ASSERT_TRUE(Key("Return"));  // "Installation Done!" answered
    ASSERT_TRUE(FocusDialog("^VRAN-FXD Version 3.5.3 Installer", 10000));
    ASSERT_TRUE(Key("Escape"));  // closed
    ASSERT_TRUE(installer_->WaitForEnd(10000));
    EXPECT_EQ(installer_->WaitStatus(), 0);

    std::string program, folder;
    const std::string entry = ReadFile(dir_.path + "/data/applications/VRAN-FXD QWX/Install-UnInstall.desktop");
    ASSERT_TRUE(EntryCommand(entry, program, folder)) << entry;
    EXPECT_EQ(program, dir_.path + "/" + drive + "/VRANCDSetup/vran-fxd-install");
    Child setup(Launch{{program}, Environment(), folder, dir_.path + "/setup.out"});
    ASSERT_TRUE(setup.Started());
    ASSERT_TRUE(FocusDialog("^VRAN-FXD Version 3.5.3 Installer", 20000))
        << "the menu entry showed no installer: " << ReadFile(dir_.path + "/setup.out");
    SaveAs("installer_live_menu_entry.png");
    ASSERT_TRUE(Key("alt+u"));
    ASSERT_TRUE(FocusDialog("^VRAN-FXD UnInstaller$", 10000)) << "no question";
    ASSERT_TRUE(Key("Return"));  // Yes
    ASSERT_TRUE(WaitFor([&] { return !Has(drive + "/VranCDDB-QWX"); }, 20000));
    ASSERT_TRUE(FocusDialog("^VRAN-FXD UnInstaller$", 10000)) << "no closing box";
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(setup.WaitForEnd(10000));
    EXPECT_EQ(setup.WaitStatus(), 0) << ReadFile(dir_.path + "/setup.out");
    for (const char* gone : {"VRANCDData-QWX", "BackUpCDDB-QWX", "VRANCDSetup"}) EXPECT_FALSE(Has(drive + "/" + gone)) << gone;
    EXPECT_FALSE(Has("home/Desktop/VRAN-FXD QWX.desktop"));
    EXPECT_FALSE(Has("data/applications/VRAN-FXD QWX"));
    EXPECT_TRUE(Has("package/vran-fxd-install"));
}

}  // namespace
