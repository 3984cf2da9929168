// Uninstall after an install: what goes, what stays, and what it says.
#include "InstallerFixture.h"

namespace installertest {
namespace {

// Adds a finished install as the starting point and counts in ended how often the dialog asks for
// the end of the process.
class Uninstall : public InstallerTest {
protected:
    // An install on drive D from the package in the working folder.
    CInstallerDlg& Installed() {
        MakePackage();
        SetValue(HKEY_CURRENT_USER, "Application Settings", "Version", "3.5.2");
        CInstallerDlg& d = Open();
        // Replaces the end of the process by a counter; it has to be in place before an uninstall
        // runs.
        d.SetProcessEnd([this] { ++ended; });
        d.OnInstall();
        // Drops the boxes of the install, so that a test sees just those of its uninstall.
        platform::MessageBoxService::Instance().Clear();
        return d;
    }
    // Asks the store for the key itself, so a key without values counts too.
    static bool KeyExists(HKEY root) {
        return platform::StoreForRoot(root)->KeyExists("SOFTWARE\\ZEMLO\\VRANCD-QWX");
    }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id))); }
    int ended = 0;
};

TEST_F(Uninstall, NoChangesNothingAndEnablesTheControlsAgain) {
    CInstallerDlg& d = Installed();
    // The answer is queued beforehand, because the question is asked and answered inside
    // OnUninstall.
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    d.OnUninstall();
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER));
    EXPECT_TRUE(Exists("drives/D/VranCDDB-QWX/vran-fxd"));
    EXPECT_TRUE(Exists("home/Desktop/VRAN-FXD QWX.desktop"));
    // The braces give the list one element type, UINT, whatever enum the ids come from.
    for (UINT id : {UINT{CInstallerDlg::kDriveList}, UINT{CInstallerDlg::kInstall}, UINT{CInstallerDlg::kDesktopBox}})
        EXPECT_TRUE(Enabled(id)) << id;
    const auto log = platform::MessageBoxService::Instance().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text,
              "All VRAN-FXD related data will be lost! Please take backup. Do you wish to continue?");
    EXPECT_EQ(log[0].caption, "VRAN-FXD UnInstaller");
    EXPECT_EQ(ended, 0);
}

TEST_F(Uninstall, YesRemovesTheKeyTheFoldersOnEveryDriveAndTheEntriesAndKeepsTheRest) {
    CInstallerDlg& d = Installed();
    // The install went to drive D, so this folder shows that the other drives are searched as
    // well.
    Put("drives/C/VRANCDData-QWX/x.dat", "second drive");
    Put("drives/D/VFXD_CLI_BACKUP/ldbclientinfo.dat", "old layout copy");
    Put("drives/D/Other/keep.txt", "not ours");
    // A foreign entry in the program's own menu folder: Help.desktop beside it must go, while this
    // one and so the folder stay.
    Put("data/applications/VRAN-FXD QWX/foreign.desktop", "[Desktop Entry]\n");
    SetValue(HKEY_LOCAL_MACHINE, "Application Settings", "Version", "3.5.2");
    // No answer is queued here, and the uninstall goes ahead.
    d.OnUninstall();
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER));
    // Only the current user's key is removed; the same key under the machine root stays.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE));
    for (const char* gone : {"drives/D/VranCDDB-QWX", "drives/D/VRANCDData-QWX", "drives/D/BackUpCDDB-QWX",
                             "drives/D/VRANCDSetup", "drives/C/VRANCDData-QWX", "home/Desktop/VRAN-FXD QWX.desktop",
                             "data/applications/VRAN-FXD QWX/Help.desktop"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_EQ(Text("drives/D/VFXD_CLI_BACKUP/ldbclientinfo.dat"), "old layout copy");
    EXPECT_EQ(Text("drives/D/Other/keep.txt"), "not ours");
    EXPECT_TRUE(Exists("data/applications/VRAN-FXD QWX/foreign.desktop"));
    EXPECT_EQ(Boxes().back(), "VRAN-FXD QWX uninstalled successfully!");
    EXPECT_FALSE(Enabled(CInstallerDlg::kUninstall));
    EXPECT_TRUE(Enabled(CInstallerDlg::kInstall));
    EXPECT_EQ(ended, 1);
}

TEST_F(Uninstall, WithoutTheKeyTheFoldersDecideWhetherAnythingWasInstalled) {
    CInstallerDlg& d = Installed();
    // Takes away the key but leaves the folders, which are then enough for the uninstall to run
    // and report success.
    platform::StoreForRoot(HKEY_CURRENT_USER)->DeleteKey("SOFTWARE\\ZEMLO\\VRANCD-QWX");
    d.OnUninstall();
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX"));
    EXPECT_EQ(Boxes().back(), "VRAN-FXD QWX uninstalled successfully!");

    platform::MessageBoxService::Instance().Clear();
    // Now neither key nor folders are left. A desktop entry alone does not count as an
    // installation, so it is not removed.
    Put("home/Desktop/VRAN-FXD QWX.desktop", "[Desktop Entry]\n");
    d.OnUninstall();
    EXPECT_EQ(Boxes().back(), "VRAN-FXD QWX not yet installed!");
    EXPECT_TRUE(Exists("home/Desktop/VRAN-FXD QWX.desktop"));
    // The type also carries the button bits; the mask leaves the icon.
    EXPECT_EQ(platform::MessageBoxService::Instance().Log().back().type & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(Uninstall, TheOwnSetupFolderStaysWithoutItsProgramAndAForeignOneKeepsItsOwn) {
    MakePackage();
    // Built by hand, since Open has no parameter for the setup folder. The fixture still owns the
    // dialog, so TearDown cleans up after a failed ASSERT.
    CInstallerDlg& d = *(dialog = std::make_unique<CInstallerDlg>(Native("drives/D/VRANCDSetup")));
    ASSERT_TRUE(d.Create(CInstallerDlg::IDD));
    d.SetProcessEnd([this] { ++ended; });
    d.OnInstall();
    // Drive C gets a setup folder that this install did not make: the installer program in it
    // goes, the other file keeps it in place.
    Put("drives/C/VRANCDSetup/vran-fxd-install", "foreign installer");
    Put("drives/C/VRANCDSetup/VRANCDSetup.exe", "foreign setup");
    d.OnUninstall();
    EXPECT_TRUE(d.SelfDelete());
    EXPECT_TRUE(fs::is_directory(Native("drives/D/VRANCDSetup")));
    EXPECT_FALSE(Exists("drives/D/VRANCDSetup/vran-fxd-install"));
    EXPECT_FALSE(Exists("drives/C/VRANCDSetup/vran-fxd-install"));
    EXPECT_EQ(Text("drives/C/VRANCDSetup/VRANCDSetup.exe"), "foreign setup");
}

// The command line's setup folder as typed: a relative one names the folder
// seen from where the installer started, even after the uninstall has left
// the package folder it started in; "/" is no setup folder of an install.
TEST_F(Uninstall, ASetupFolderGivenAsARelativePathOrAsTheRoot) {
    MakePackage();
    // From the package folder this leads up to the temporary folder and down to
    // drives/D/VRANCDSetup.
    CInstallerDlg& d = *(dialog = std::make_unique<CInstallerDlg>("../drives/D/VRANCDSetup"));
    ASSERT_TRUE(d.Create(CInstallerDlg::IDD));
    d.SetProcessEnd([this] { ++ended; });
    d.OnInstall();
    ASSERT_TRUE(Exists("drives/D/VRANCDSetup/vran-fxd-install"));
    d.OnUninstall();
    EXPECT_FALSE(Exists("package"));  // the working folder went first
    EXPECT_TRUE(d.SelfDelete());
    EXPECT_TRUE(fs::is_directory(Native("drives/D/VRANCDSetup")));
    EXPECT_FALSE(Exists("drives/D/VRANCDSetup/vran-fxd-install"));
    // The window must go before the next assignment to dialog deletes its object.
    d.DestroyWindow();

    MakePackage();
    // MakePackage has made a new folder of the same name, but the process still stands in the
    // removed one and must enter it again.
    fs::current_path(Native("package"));
    CInstallerDlg& root = *(dialog = std::make_unique<CInstallerDlg>("/"));
    ASSERT_TRUE(root.Create(CInstallerDlg::IDD));
    root.SetProcessEnd([this] { ++ended; });
    root.OnInstall();
    root.OnUninstall();
    EXPECT_FALSE(root.SelfDelete());  // nothing is removed from "/"
    EXPECT_FALSE(Exists("drives/D/VRANCDSetup"));  // an install's setup folder, not the command line's
    // One for each of the two dialogs.
    EXPECT_EQ(ended, 2);
}

TEST_F(Uninstall, ThePackageFolderGoesButNoFolderThatMerelyLooksLikeOne) {
    CInstallerDlg& d = Installed();
    d.OnUninstall();
    EXPECT_FALSE(Exists("package"));
    // Leaves the removed package folder before the next round.
    fs::current_path(oldCwd);

    // The home folder made to look like a package stays, and so does a drive's folder.
    for (const char* work : {"home", "drives/D"}) {
        SCOPED_TRACE(work);
        MakePackage();
        // The same layout as a real package, so the names alone would make this folder look like
        // one.
        for (const char* f : {"vran-fxd-install", "VranCDDB-QWX/vran-fxd", "VRANCDData-QWX/x"})
            Put(std::string(work) + "/" + f, "looks like a package");
        Put(std::string(work) + "/mine.txt", "the user's");
        fs::current_path(Native("package"));
        d.OnInstall();
        // Installed from the real package, uninstalled from the lookalike: the uninstall must
        // judge the folder it runs in, and the user's file shows whether it did.
        fs::current_path(Native(work));
        d.OnUninstall();
        EXPECT_TRUE(Exists(std::string(work) + "/mine.txt"));
        fs::current_path(oldCwd);
    }
}

TEST_F(Uninstall, AReadOnlyPackageFolderStays) {
    CInstallerDlg& d = Installed();
    // Removing an entry needs write permission on the folder that holds it, so without these bits
    // the package's files cannot be deleted. The rest of the uninstall must still happen.
    fs::permissions(Native("package"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    d.OnUninstall();
    EXPECT_TRUE(Exists("package/vran-fxd-install"));
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX"));
    // Gives the permission back so that the folder can be cleaned up after the test.
    fs::permissions(Native("package"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Uninstall, AnApplicationFolderThatIsALinkGoesAsALink) {
    CInstallerDlg& d = Installed();
    // The installed folder has to make way, as a link cannot be created over it.
    fs::remove_all(Native("drives/D/VranCDDB-QWX"));
    Put("drives/D/Elsewhere/keep.dat", "keep");
    fs::create_directory_symlink(Native("drives/D/Elsewhere"), Native("drives/D/VranCDDB-QWX"));
    d.OnUninstall();
    // Exists does not follow links, so this proves that the link itself is gone; the next check
    // proves that its target was not emptied through it.
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX"));
    EXPECT_EQ(Text("drives/D/Elsewhere/keep.dat"), "keep");
}

}  // namespace
}  // namespace installertest
