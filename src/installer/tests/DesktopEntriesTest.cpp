// Menu and desktop entries: where they go, what they say, and that every one
// the installer writes passes the desktop entry validator.
#include <cstdio>
#include <cstdlib>

#include "InstallerFixture.h"
#include "installer/DesktopEntry.h"

namespace installertest {
namespace {

using DesktopEntries = InstallerTest;

// Validator's output for one file, "" when it has nothing to say.
std::string Validate(const std::string& file) {
    // The single quotes keep a path such as "VRAN-FXD QWX.desktop" one shell word despite its
    // space. Error output is joined to the normal output, so both kinds of message reach the
    // caller.
    const std::string command = "desktop-file-validate '" + file + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // An empty result means a valid file, so a validator that fails without printing has to
        // yield some text.
        if (pclose(p) != 0 && out.empty()) out = "failed";
    }
    return out;
}

TEST_F(DesktopEntries, AnInstallWritesValidEntriesOnTheDesktopAndInASubmenu) {
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup installs it)";
    MakePackage();
    // The backslash-escaped quotes are for C++ only; $HOME is written literally. The installer has
    // to expand it and use Schreibtisch in place of the usual Desktop.
    Put("config/user-dirs.dirs", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    Open().OnInstall();
    const std::vector<std::string> entries = {
        "home/Schreibtisch/VRAN-FXD QWX.desktop", "data/applications/VRAN-FXD QWX/VRAN-FXD QWX.desktop",
        "data/applications/VRAN-FXD QWX/Help.desktop", "data/applications/VRAN-FXD QWX/Install-UnInstall.desktop",
        "data/desktop-directories/vran-fxd-qwx.directory"};
    for (const std::string& e : entries) {
        // A missing entry ends the test here, before the validator is run on a file that does not
        // exist.
        ASSERT_TRUE(Exists(e)) << e;
        EXPECT_EQ(Validate(Native(e)), "") << e;
    }
    const std::string program = Text("data/applications/VRAN-FXD QWX/VRAN-FXD QWX.desktop");
    EXPECT_NE(program.find("Name=VRAN-FXD QWX\n"), std::string::npos);
    // The newline closing the search text pins the end of the value, so a command with further
    // arguments would not match.
    EXPECT_NE(program.find("Exec=\"" + Native("drives/D/VranCDDB-QWX/vran-fxd") + "\"\n"), std::string::npos) << program;
    EXPECT_NE(program.find("Path=" + Native("drives/D/VranCDDB-QWX") + "\n"), std::string::npos);
    const std::string help = Text("data/applications/VRAN-FXD QWX/Help.desktop");
    EXPECT_NE(help.find("Type=Link\n"), std::string::npos);
    // The search starts at the drive folder and leaves open what stands before it in the link.
    EXPECT_NE(help.find("/drives/D/VranCDDB-QWX/Vran-FXDHelp.chm\n"), std::string::npos) << help;
    const std::string menu = Text("config/menus/applications-merged/vran-fxd-qwx.menu");
    // A menu names an entry by its path below the applications folder with "/" turned into "-", so
    // "VRAN-FXD QWX/Help.desktop" is listed as "VRAN-FXD QWX-Help.desktop".
    for (const char* id : {"VRAN-FXD QWX-Help.desktop", "VRAN-FXD QWX-Install-UnInstall.desktop",
                           "VRAN-FXD QWX-VRAN-FXD QWX.desktop", "<Directory>vran-fxd-qwx.directory</Directory>"})
        EXPECT_NE(menu.find(id), std::string::npos) << id;
}

TEST_F(DesktopEntries, APathWithShellCharactersIsQuotedAndStaysOneArgument) {
    // Without the C++ escapes the path reads /opt/a b/$x "q" `c` 100%\d/vran-fxd.
    const std::string text = installer::DesktopEntryText("T", "/opt/a b/$x \"q\" `c` 100%\\d/vran-fxd", "");
    // Two escapes lie on top of each other. Quoting the argument puts a backslash before $, the
    // quote, the backtick and the backslash; writing it as a string value then doubles each
    // backslash. So $ becomes \\$ in the file, and the single backslash becomes four. A percent
    // sign is doubled because a lone one starts a field code.
    EXPECT_NE(text.find("Exec=\"/opt/a b/\\\\$x \\\\\"q\\\\\" \\\\`c\\\\` 100%%\\\\\\\\d/vran-fxd\"\n"),
              std::string::npos)
        << text;
    // A line break in the path would start a second Exec line, so the whole entry is refused and
    // the text comes back empty.
    EXPECT_EQ(installer::DesktopEntryText("T", "/opt/a\nExec=evil", ""), "");
}

TEST_F(DesktopEntries, LinkNamesTakeOneExtensionAndOneLevelOfFolder) {
    Put("drives/D/VranCDDB-QWX/vran-fxd", "program");
    CInstallerDlg& d = Open();
    const std::string target = "D:\\VranCDDB-QWX\\vran-fxd";
    // Zero means success and a negative result failure. The name already ends in the extension, in
    // capitals, and must not get a second one.
    EXPECT_EQ(d.CreateShortcut(target, "", "Upper.DESKTOP", CInstallerDlg::kLinkDesktop), 0);
    EXPECT_TRUE(Exists("home/Desktop/Upper.DESKTOP"));
    EXPECT_FALSE(Exists("home/Desktop/Upper.DESKTOP.desktop"));
    // The part before the backslash becomes a folder in the menu and the part after it the entry,
    // which here gets its extension added.
    EXPECT_EQ(d.CreateShortcut(target, "", "A\\B", CInstallerDlg::kLinkMenuPrograms), 0);
    EXPECT_TRUE(Exists("data/applications/A/B.desktop"));
    EXPECT_LT(d.CreateShortcut(target, "", "X\\Y\\Z", CInstallerDlg::kLinkMenuPrograms), 0);
    // The call fails, yet its first folder level has been made by then; the second level must not
    // be.
    EXPECT_TRUE(Exists("data/applications/X"));
    EXPECT_FALSE(Exists("data/applications/X/Y"));
    // No part of a name leads out of the user's folders.
    EXPECT_LT(d.CreateShortcut(target, "", "..\\..\\evil", CInstallerDlg::kLinkMenuPrograms), 0);
    // The target is checked as well as the name: this one climbs out of its drive.
    EXPECT_LT(d.CreateShortcut("D:\\..\\..\\etc\\passwd", "", "P", CInstallerDlg::kLinkDesktop), 0);
    // Without a home folder no entry is written, least of all below "/".
    unsetenv("HOME");
    // HOME is gone from here on, so this step stays behind those that expect entries in the home
    // folder.
    EXPECT_LT(d.CreateShortcut(target, "", "NoHome", CInstallerDlg::kLinkDesktop), 0);
    EXPECT_FALSE(fs::exists("/Desktop/NoHome.desktop"));
}

TEST_F(DesktopEntries, RemovingTakesTheEntryAndOnlyAnEmptyFolder) {
    MakePackage();
    CInstallerDlg& d = Open();
    d.OnInstall();
    // A file the installer did not write must keep the folder alive.
    Put("data/applications/VRAN-FXD QWX/foreign.txt", "not ours");
    // TRUE goes with the removal of a single entry, FALSE below with that of the menu folder.
    for (const char* name : {"\\VRAN-FXD QWX", "\\Help", "\\Install-UnInstall"})
        d.RemoveShortcut("Start Menu\\Programs\\VRAN-FXD QWX", name, TRUE);
    d.RemoveShortcut("Start Menu\\Programs", "\\VRAN-FXD QWX", FALSE);
    EXPECT_EQ(Text("data/applications/VRAN-FXD QWX/foreign.txt"), "not ours");
    EXPECT_FALSE(Exists("data/applications/VRAN-FXD QWX/Help.desktop"));
    // The menu file goes with the first folder removal, even though the foreign file still holds
    // the folder.
    EXPECT_FALSE(Exists("config/menus/applications-merged/vran-fxd-qwx.menu"));
    fs::remove(Native("data/applications/VRAN-FXD QWX/foreign.txt"));
    // The same call again, now on an empty folder, takes the folder too.
    d.RemoveShortcut("Start Menu\\Programs", "\\VRAN-FXD QWX", FALSE);
    EXPECT_FALSE(Exists("data/applications/VRAN-FXD QWX"));
    d.RemoveShortcut("Desktop", "\\VRAN-FXD QWX", TRUE);
    EXPECT_FALSE(Exists("home/Desktop/VRAN-FXD QWX.desktop"));
}

}  // namespace
}  // namespace installertest
