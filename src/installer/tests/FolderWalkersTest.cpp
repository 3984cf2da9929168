// The package copy and the walkers, on drive D.
#include "InstallerFixture.h"
#include "platform/sys/FileHook.h"

namespace installertest {
namespace {

using Walkers = InstallerTest;

// Deletes of the named files fail, as for a file another program holds open.
class HeldFiles : public platform::FileHook {
public:
    // The names are path endings. Start one with a slash to match a whole file name: "/A/2.txt"
    // fits ".../T/A/2.txt" but not ".../A/12.txt".
    explicit HeldFiles(std::vector<std::string> names) : m_Names(std::move(names)) {}
    // Copies and renames are declined as not this hook's business, so deletes are the only
    // operation it makes fail.
    platform::FileHookResult CopyFile(const std::string&, const std::string&, bool) override {
        return platform::FileHookResult::kNotMine;
    }
    platform::FileHookResult RenameFile(const std::string&, const std::string&) override {
        return platform::FileHookResult::kNotMine;
    }
    // The length is compared first because the sizes are unsigned: with a path shorter than the
    // name the subtraction would wrap round and compare() would throw.
    platform::FileHookResult DeleteFile(const std::string& path) override {
        for (const std::string& n : m_Names)
            if (path.size() >= n.size() && path.compare(path.size() - n.size(), n.size(), n) == 0)
                return platform::FileHookResult::kFailed;
        return platform::FileHookResult::kNotMine;
    }

private:
    std::vector<std::string> m_Names;
};

// After B the walk has to step back to A before it enters C. If it did not, C would land below B,
// which the last check rules out.
TEST_F(Walkers, PackageFoldersLandBesideEachOtherAndTopFilesStayInThePackage) {
    Put("package/top.txt", "top");
    Put("package/vran-fxd-install", "setup");
    Put("package/A/B/b.txt", "b");
    Put("package/A/C/c.txt", "c");
    Put("package/A/a.txt", "a");
    Open().OnInstall();
    EXPECT_FALSE(Exists("drives/D/top.txt"));
    EXPECT_FALSE(Exists("drives/D/vran-fxd-install"));
    EXPECT_EQ(Text("drives/D/A/B/b.txt"), "b");
    EXPECT_EQ(Text("drives/D/A/C/c.txt"), "c");
    EXPECT_EQ(Text("drives/D/A/a.txt"), "a");
    EXPECT_FALSE(Exists("drives/D/A/B/C"));
}

TEST_F(Walkers, AReinstallEmptiesTheApplicationFolderAndSparesTheDataFoldersOwnContent) {
    MakePackage();
    Put("drives/D/VranCDDB-QWX/old.dll", "old");
    Put("drives/D/VranCDDB-QWX/User11/ldborders.dat", "orders");
    // In the data folder MWBackup, Colour, Theme and OsVer outlive a reinstall, while MWTemp.dat
    // and Logs do not. The application folder keeps nothing, not even a user's folder.
    Put("drives/D/VRANCDData-QWX/MWBackup/mw1.dat", "mw");
    Put("drives/D/VRANCDData-QWX/Colour/Mine.ncf", "mine");
    Put("drives/D/VRANCDData-QWX/Theme/t.thm", "theme");
    Put("drives/D/VRANCDData-QWX/OsVer", "os");
    Put("drives/D/VRANCDData-QWX/MWTemp.dat", "temp");
    Put("drives/D/VRANCDData-QWX/Logs/x.log", "log");
    Open().OnInstall();
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX/old.dll"));
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX/User11"));
    EXPECT_EQ(Text("drives/D/VranCDDB-QWX/vran-fxd"), "program v2");
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/MWBackup/mw1.dat"), "mw");
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/Colour/Mine.ncf"), "mine");
    // Colour is spared and also filled from the package, so the user's own scheme and the
    // delivered one end up side by side.
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/Colour/VranCD.ncf"), "scheme");
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/Theme/t.thm"), "theme");
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/OsVer"), "os");
    EXPECT_FALSE(Exists("drives/D/VRANCDData-QWX/MWTemp.dat"));
    EXPECT_FALSE(Exists("drives/D/VRANCDData-QWX/Logs"));
    // The old installation was copied whole before any of it went.
    const std::string& folder = dialog->UpgradeFolder();
    // Cuts the last part from a path with backslashes: from "D:\BackUpCDDB-QWX\Upgrade-1" it takes
    // "Upgrade-1". Without a backslash rfind gives npos, and adding 1 wraps to 0, which takes the
    // whole text.
    const std::string upgrade = "drives/D/BackUpCDDB-QWX/" + folder.substr(folder.rfind('\\') + 1);
    EXPECT_EQ(Text(upgrade + "/VranCDDB-QWX/User11/ldborders.dat"), "orders");
    // MWTemp.dat is gone from the data folder by now, so finding it here shows that the copy was
    // made before the delete.
    EXPECT_EQ(Text(upgrade + "/VRANCDData-QWX/MWTemp.dat"), "temp");
}

TEST_F(Walkers, AReadOnlyTargetIsReplacedWithoutAWord) {
    MakePackage();
    Put("drives/D/VRANCDData-QWX/Colour/VranCD.ncf", "old scheme");
    // The owner may only read the file from here on, so the installer has to get past the missing
    // write permission.
    fs::permissions(Native("drives/D/VRANCDData-QWX/Colour/VranCD.ncf"), fs::perms::owner_read);
    Open().OnInstall();
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/Colour/VranCD.ncf"), "scheme");
    // Comparing the whole list also proves that no question or warning came before the final
    // message.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Installation Done!"}));
}

TEST_F(Walkers, ATargetThatCannotBeReplacedIsNamedAndCounted) {
    MakePackage();
    Put("drives/D/VRANCDData-QWX/Colour/VranCD.ncf", "held");
    // Refusing the delete is enough to keep the old file in place, as the checks below expect.
    HeldFiles held({"/Colour/VranCD.ncf"});
    platform::RegisterFileHook(&held);
    Open().OnInstall();
    // The hook is a local object, so it must be unregistered before the test ends and destroys it.
    platform::RegisterFileHook(nullptr);
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/Colour/VranCD.ncf"), "held");
    // The box for the file comes first and names it by its drive path; the count of 1 follows at
    // the end.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Destination file \"D:\\VRANCDData-QWX\\Colour\\VranCD.ncf\" \n"
                           "already exists, but couldn't be replaced by the new file.",
                           "Installation incomplete: 1 files could not be copied."}));
}

TEST_F(Walkers, AFileWhereAFolderBelongsOrTheReverseIsCountedAndKept) {
    Put("package/vran-fxd-install", "setup");
    Put("package/A/B/b.txt", "b");
    Put("package/C/c.txt", "c");
    // The two top folders exist but are empty. A package lacking one counts a failure of its own,
    // which would spoil the total of 2 below.
    fs::create_directories(Native("package/VranCDDB-QWX"));
    fs::create_directories(Native("package/VRANCDData-QWX"));
    Put("drives/D/A", "a file where a folder belongs");
    // Creating inner makes c.txt a folder on the drive, whereas the package has a file of that
    // name.
    Put("drives/D/C/c.txt/inner", "a folder where a file belongs");
    CInstallerDlg& d = Open();
    d.OnInstall();
    EXPECT_EQ(Text("drives/D/A"), "a file where a folder belongs");
    EXPECT_EQ(Text("drives/D/C/c.txt/inner"), "a folder where a file belongs");
    // One for folder A, blocked by a file, and one for c.txt, blocked by a folder.
    EXPECT_EQ(d.Failures(), 2);
}

TEST_F(Walkers, TheSparingDeleteRemovesAFolderOutsideTheTopFoldersWhole) {
    Put("drives/D/Obsolete/a/b.txt", "b");
    Put("drives/D/Obsolete/c.txt", "c");
    Put("drives/D/VranCDDB-QWX/x/y.txt", "y");
    CInstallerDlg& d = Open();
    // The sparing rules apply to the installer's own top folders. Obsolete is not one, so it goes
    // with everything in it, while the application folder below is emptied but stays.
    d.DeleteDirectoryKeep("D:\\Obsolete");
    EXPECT_FALSE(Exists("drives/D/Obsolete"));
    d.DeleteDirectoryKeep("D:\\VranCDDB-QWX");
    EXPECT_TRUE(fs::is_directory(Native("drives/D/VranCDDB-QWX")));
    EXPECT_TRUE(fs::is_empty(Native("drives/D/VranCDDB-QWX")));
}

TEST_F(Walkers, ALockedFileStopsOnlyItsOwnFolder) {
    Put("drives/D/T/A/1.txt", "1");
    Put("drives/D/T/A/2.txt", "2");
    Put("drives/D/T/A/3.txt", "3");
    Put("drives/D/T/B/4.txt", "4");
    // The expectations need the walk to go in name order: 1.txt is deleted, 2.txt refuses, and
    // 3.txt is then not reached.
    HeldFiles held({"/A/2.txt"});
    platform::RegisterFileHook(&held);
    CInstallerDlg& d = Open();
    d.DeleteDirectory("D:\\T");
    platform::RegisterFileHook(nullptr);
    EXPECT_FALSE(Exists("drives/D/T/A/1.txt"));
    EXPECT_TRUE(Exists("drives/D/T/A/2.txt"));
    EXPECT_TRUE(Exists("drives/D/T/A/3.txt"));
    // The failure in A does not stop its parent's walk, so B goes whole. T has to stay because A
    // is still in it.
    EXPECT_FALSE(Exists("drives/D/T/B"));
    EXPECT_TRUE(Exists("drives/D/T"));
}

TEST_F(Walkers, LinksAreRemovedNeverFollowedAndNamesThatLeadOutAreNotCopied) {
    Put("outside/keep.txt", "keep");
    Put("drives/D/T/x.txt", "x");
    fs::create_directory_symlink(Native("outside"), Native("drives/D/T/link"));
    CInstallerDlg& d = Open();
    d.DeleteDirectory("D:\\T");
    // A link that leads off the drive cannot even be named: it stops its folder's walk.
    EXPECT_EQ(Text("outside/keep.txt"), "keep");
    EXPECT_TRUE(Exists("drives/D/T/link"));

    // On Linux a backslash is an ordinary character, so this is one oddly named file inside
    // package/A. Read as a Windows path it would climb two levels up from A.
    Put("package/A/..\\..\\escaped.txt", "bad");
    Put("package/A/good.txt", "good");
    fs::create_directories(Native("package/VranCDDB-QWX"));
    fs::create_directories(Native("package/VRANCDData-QWX"));
    d.OnInstall();
    EXPECT_EQ(Text("drives/D/A/good.txt"), "good");
    // Two places are checked: above the drive, where the climb would lead if followed literally,
    // and the drive's root, where it would end if stopped there.
    EXPECT_FALSE(Exists("drives/escaped.txt"));
    EXPECT_FALSE(Exists("drives/D/escaped.txt"));
    EXPECT_EQ(d.Failures(), 2);  // the name, and no setup program in this package
}

TEST_F(Walkers, WithoutASetupProgramTheSetupFolderIsMadeAndStaysEmpty) {
    CInstallerDlg& d = Open();
    d.CopySetupProgram();
    EXPECT_TRUE(fs::is_directory(Native("drives/D/VRANCDSetup")));
    EXPECT_TRUE(fs::is_empty(Native("drives/D/VRANCDSetup")));
    // The missing program counts as one failed copy, though the folder itself was made.
    EXPECT_EQ(d.Failures(), 1);
}

}  // namespace
}  // namespace installertest
