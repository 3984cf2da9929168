// The dialog and the install sequence: the drive choice, the refusal while a
// terminal runs, the registry steps and what the end of an install says.
#include "InstallerFixture.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/FileHook.h"

namespace installertest {
namespace {

using Install = InstallerTest;

TEST_F(Install, ATerminalHoldingItsNameIsSeenAsRunningAndNothingHeldStaysBehind) {
    EXPECT_FALSE(CInstallerDlg::IsAlreadyRunning());
    {
        // Either name alone counts as a running terminal. Each is held in a block of its own, so
        // the first is free again before the second is tried.
        platform::NamedMutex terminal("XFNARVXWQ");
        EXPECT_TRUE(CInstallerDlg::IsAlreadyRunning());
    }
    {
        platform::NamedMutex other("VRANCD");
        EXPECT_TRUE(CInstallerDlg::IsAlreadyRunning());
    }
    // The probe lets both names go: a terminal starting now is the first.
    platform::NamedMutex terminal("XFNARVXWQ");
    // Had the probe kept a handle open, this would report an existing name, and a real terminal
    // would refuse to start.
    EXPECT_FALSE(terminal.AlreadyExisted());
}

TEST_F(Install, TheSecondDriveIsChosenAndTheFolderCaptionsFollowTheDrive) {
    CInstallerDlg& d = Open();
    CComboBox* drives = &d.Drives();
    // The list holds C at index 0 and D at index 1; D is chosen at the start.
    ASSERT_EQ(drives->GetCount(), 2);
    std::string text;
    drives->GetLBText(drives->GetCurSel(), text);
    EXPECT_EQ(text, "[-D-]");
    EXPECT_EQ(d.Root(), "D:\\");
    std::string caption;
    d.GetDlgItemText(CInstallerDlg::kAppFolderBox, caption);
    // The caption spells the folder in capitals, unlike the VranCDDB-QWX on disk, so the two texts
    // cannot stand in for each other.
    EXPECT_EQ(caption, "D:\\VRANCDDB-QWX");
    d.GetDlgItemText(CInstallerDlg::kDataFolderBox, caption);
    EXPECT_EQ(caption, "D:\\VRANCDData-QWX");
    drives->SetCurSel(0);
    // Setting the selection from code sends no change notice, so the handler is called by hand.
    d.OnSelchangeDrive();
    d.GetDlgItemText(CInstallerDlg::kAppFolderBox, caption);
    EXPECT_EQ(caption, "C:\\VRANCDDB-QWX");
    for (UINT id : {CInstallerDlg::kAppFolderBox, CInstallerDlg::kDataFolderBox, CInstallerDlg::kDesktopBox,
                    CInstallerDlg::kStartMenuBox})
        EXPECT_EQ(d.IsDlgButtonChecked(static_cast<int>(id)), static_cast<UINT>(BST_CHECKED)) << id;
    // The box is disabled as well as ticked, as the application folder is not optional.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), CInstallerDlg::kAppFolderBox)));
    // Clicking the application folder's box leaves it ticked.
    ::SendMessage(::GetDlgItem(d.GetSafeHwnd(), CInstallerDlg::kAppFolderBox), BM_CLICK, 0, 0);
    EXPECT_EQ(d.IsDlgButtonChecked(CInstallerDlg::kAppFolderBox), static_cast<UINT>(BST_CHECKED));
}

TEST_F(Install, CopiesTheMachineSettingsKeyOnceWhenTheUserHasNone) {
    SetValue(HKEY_LOCAL_MACHINE, "Application Settings", "DBRetentionDrive_CD", "E");
    // A value three levels down shows that the copy takes in sub-keys and not just the top key.
    SetValue(HKEY_LOCAL_MACHINE, "User Settings\\User11\\Bar", "Kept", "1");
    MakePackage();
    CInstallerDlg& d = Open();
    d.OnInstall();
    EXPECT_EQ(Value("Application Settings", "DBRetentionDrive_CD"), "E");
    EXPECT_EQ(Value("User Settings\\User11\\Bar", "Kept"), "1");
    // A second install finds the user's key and copies nothing over it.
    SetValue(HKEY_CURRENT_USER, "User Settings\\User11\\Bar", "Kept", "changed");
    // The same dialog installs twice. The machine's key still says "1", so a second copy would
    // undo the user's change.
    d.OnInstall();
    EXPECT_EQ(Value("User Settings\\User11\\Bar", "Kept"), "changed");
}

// The retention drive as found, whether the client data were saved, and what it ends as.
struct RetentionCase {
    // A null pointer and "" are separate cases: with no value the drive ends as "D", while an
    // empty value stays empty.
    const char* found;  // nullptr: the key without the value
    bool saved;
    const char* ends;
};
// A missing value or "A" has the client data saved and ends as "D". The other values prevent the
// save and are cut to their first character, so "EE" ends as "E" and "7x" as "7". Case matters:
// "a" is not "A".
const RetentionCase kRetention[] = {
    {nullptr, true, "D"}, {"A", true, "D"}, {"E", false, "E"}, {"a", false, "a"},
    {"", false, ""},      {"EE", false, "E"}, {"7x", false, "7"},
};

TEST_F(Install, TheRetentionDriveDecidesTheClientBackupAndKeepsItsFirstCharacter) {
    MakePackage();
    for (const RetentionCase& c : kRetention) {
        // Each round needs an empty drive, or a backup from an earlier round would pass for one
        // made in this round.
        fs::remove_all(Native("drives/D"));
        fs::create_directories(Native("drives/D"));
        Put("drives/D/VranCDDB-QWX/ComVranCDDB/ldbclientinfo.dat", "clients");
        // Writing the version also makes sure the settings key exists, so opening it next succeeds
        // in the first round too.
        SetValue(HKEY_CURRENT_USER, "Application Settings", "Version", "3.5.2");
        HKEY key = nullptr;
        RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VRANCD-QWX\\Application Settings", 0, KEY_ALL_ACCESS, &key);
        // Removes what the last round left, so a null in the table really means a key without the
        // value.
        RegDeleteValue(key, "DBRetentionDrive_CD");
        RegCloseKey(key);
        if (c.found) SetValue(HKEY_CURRENT_USER, "Application Settings", "DBRetentionDrive_CD", c.found);
        CInstallerDlg& d = Open();
        d.OnInstall();
        const std::string found = c.found ? c.found : "(absent)";
        // Looks directly in the backup folder. The full copy of the old installation lies in a
        // folder below it and does not satisfy this check.
        EXPECT_EQ(Exists("drives/D/BackUpCDDB-QWX/ldbclientinfo.dat"), c.saved) << found;
        EXPECT_EQ(Value("Application Settings", "DBRetentionDrive_CD"), c.ends) << found;
        // The version and the backup drive are written in each round, whether or not the client
        // data were saved.
        EXPECT_EQ(Value("Application Settings", "Version"), "3.5.3");
        EXPECT_EQ(Value("Application Settings", "BackUPDrive"), "D");
        // The window is destroyed before its object goes, and the next round opens a dialog of its
        // own.
        d.DestroyWindow();
        dialog.reset();
    }
}

TEST_F(Install, WithoutASettingsKeyNothingIsWrittenToTheRegistry) {
    MakePackage();
    Open().OnInstall();
    // An install alone must not create the settings key; the files are still copied, as the next
    // check shows.
    EXPECT_FALSE(platform::StoreForRoot(HKEY_CURRENT_USER)->KeyExists("SOFTWARE\\ZEMLO\\VRANCD-QWX"));
    EXPECT_EQ(Text("drives/D/VranCDDB-QWX/vran-fxd"), "program v2");
}

TEST_F(Install, EveryUsersSubKeysLoseTheirToolbarButtonsAndKeepTheRest) {
    MakePackage();
    SetValue(HKEY_CURRENT_USER, "User Settings\\User11\\Main", "ToolButtons", "1,2");
    SetValue(HKEY_CURRENT_USER, "User Settings\\User11\\Main", "Other", "x");
    SetValue(HKEY_CURRENT_USER, "User Settings\\User11\\Second", "ToolButtons", "3");
    SetValue(HKEY_CURRENT_USER, "User Settings\\User22\\Main", "ToolButtons", "4");
    // This value sits on the user's key itself, one level above the keys that are cleared.
    SetValue(HKEY_CURRENT_USER, "User Settings\\User22", "ToolButtons", "own");
    Open().OnInstall();
    EXPECT_FALSE(ValueExists("User Settings\\User11\\Main", "ToolButtons"));
    EXPECT_FALSE(ValueExists("User Settings\\User11\\Second", "ToolButtons"));
    EXPECT_FALSE(ValueExists("User Settings\\User22\\Main", "ToolButtons"));
    EXPECT_EQ(Value("User Settings\\User11\\Main", "Other"), "x");
    // Only the users' sub-keys are cleared, as the terminal keeps its buttons there.
    EXPECT_EQ(Value("User Settings\\User22", "ToolButtons"), "own");
}

TEST_F(Install, WithBothShortcutBoxesClearedNoEntryIsWrittenAndTheStatusEndsEmpty) {
    MakePackage();
    CInstallerDlg& d = Open();
    // Both boxes start ticked, so they have to be cleared after the dialog opens and before the
    // install.
    d.CheckDlgButton(CInstallerDlg::kDesktopBox, BST_UNCHECKED);
    d.CheckDlgButton(CInstallerDlg::kStartMenuBox, BST_UNCHECKED);
    d.OnInstall();
    // Not even the desktop folder may be created when no entry goes into it.
    EXPECT_FALSE(Exists("home/Desktop"));
    EXPECT_FALSE(Exists("data/applications/VRAN-FXD QWX"));
    // Starts out non-empty, so a call that left the text untouched would not pass as an empty
    // status.
    std::string status = "x";
    d.GetDlgItemText(CInstallerDlg::kStatus, status);
    EXPECT_EQ(status, "");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Installation Done!"}));
}

TEST_F(Install, AFullInstallPlacesTheFoldersTheSetupProgramAndTheEntries) {
    MakePackage();
    Open().OnInstall();
    EXPECT_EQ(Text("drives/D/VranCDDB-QWX/vran-fxd"), "program v2");
    EXPECT_EQ(Text("drives/D/VranCDDB-QWX/INITIAL/ComVranCDDB.dbd"), "initial dictionary");
    EXPECT_EQ(Text("drives/D/VRANCDData-QWX/Colour/VranCD.ncf"), "scheme");
    // The setup program lies at the top of the package, whose files are not copied to the drive's
    // root, so it gets here by a step of its own.
    EXPECT_EQ(Text("drives/D/VRANCDSetup/vran-fxd-install"), "installer");
    EXPECT_FALSE(Exists("drives/D/vran-fxd-install"));
    EXPECT_TRUE(Exists("home/Desktop/VRAN-FXD QWX.desktop"));
    for (const char* entry : {"VRAN-FXD QWX.desktop", "Help.desktop", "Install-UnInstall.desktop"})
        EXPECT_TRUE(Exists(std::string("data/applications/VRAN-FXD QWX/") + entry)) << entry;
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Installation Done!"}));
}

TEST_F(Install, CopiesThatFailAreCountedAndTheEndSaysSo) {
    MakePackage();
    // With the setup program gone and a link in the package, two failures are expected, one from
    // each.
    fs::remove(Native("package/vran-fxd-install"));                 // no setup program
    fs::create_directory_symlink("/etc", Native("package/VranCDDB-QWX/etc"));  // a link is never followed
    Open().OnInstall();
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX/etc"));
    EXPECT_TRUE(fs::is_directory(Native("drives/D/VRANCDSetup")));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Installation incomplete: 2 files could not be copied."}));
}

TEST_F(Install, APackageWithoutItsDataTreeIsCounted) {
    MakePackage();
    fs::remove_all(Native("package/VRANCDData-QWX"));
    CInstallerDlg& d = Open();
    d.OnInstall();
    EXPECT_EQ(Text("drives/D/VranCDDB-QWX/vran-fxd"), "program v2");
    // The missing tree counts once, and the application tree is still installed.
    EXPECT_EQ(d.Failures(), 1);
}

// Every copy of the package is made while the terminal's name is held, so a
// terminal started then refuses as a second instance.
class ProbeOnCopy : public platform::FileHook {
public:
    // Asks for the terminal's name in the middle of each copy. If the name did not exist yet,
    // nobody was holding it, and the copy counts as unguarded. The probe lets go again when the
    // call returns, so it cannot hide a gap at the next copy.
    platform::FileHookResult CopyFile(const std::string&, const std::string&, bool) override {
        ++copies;
        platform::NamedMutex probe("XFNARVXWQ");
        if (!probe.AlreadyExisted()) ++unguarded;
        return platform::FileHookResult::kNotMine;
    }
    platform::FileHookResult RenameFile(const std::string&, const std::string&) override {
        return platform::FileHookResult::kNotMine;
    }
    platform::FileHookResult DeleteFile(const std::string&) override { return platform::FileHookResult::kNotMine; }
    int copies = 0;
    int unguarded = 0;
};

TEST_F(Install, TheTerminalsNameIsHeldDuringTheSequenceOnlyAndARunningTerminalStopsIt) {
    MakePackage();
    CInstallerDlg& d = Open();
    ProbeOnCopy probe;
    platform::RegisterFileHook(&probe);
    d.OnInstall();
    platform::RegisterFileHook(nullptr);
    // Without a fair number of copies seen, zero unguarded ones would prove nothing.
    EXPECT_GT(probe.copies, 3);
    EXPECT_EQ(probe.unguarded, 0);
    // The name must be free once the sequence ends, or no terminal could start while the dialog
    // stays open.
    EXPECT_FALSE(CInstallerDlg::IsAlreadyRunning());

    fs::remove_all(Native("drives/D"));
    fs::create_directories(Native("drives/D"));
    // The first install left its closing message in the list, which the exact comparison below
    // would trip over.
    platform::MessageBoxService::Instance().Clear();
    platform::NamedMutex terminal("XFNARVXWQ");
    d.OnInstall();
    // The refusal comes before the first folder is made, and its message is the only one shown.
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX"));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "All VRAN-FXD Terminals should be closed during Installation/UnInstallation....!!"}));
}

}  // namespace
}  // namespace installertest
