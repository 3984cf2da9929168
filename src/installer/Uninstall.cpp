// Uninstall: after the user's yes, the settings key of the current user, the
// installed folders on every configured drive, the menu and desktop entries,
// the package folder (only when the working folder is one) and the setup
// program. Nothing is removed through a command line or a shell, and no walk
// follows a symbolic link: a top folder that is a link goes as a link.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "installer/CInstallerDlg.h"
#include "installer/InstallerNames.h"
#include "installer/PathText.h"
#include "installer/TextIds.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CRegistry.h"

namespace fs = std::filesystem;
using platform::StringText;

namespace {

constexpr char kForeignSetupProgram[] = "VRANCDSetup.exe";

// Resolves links and relative parts so that two spellings of one folder compare equal; a path
// whose tail does not exist is accepted too. An empty string means failure, and Holds answers
// false for it.
std::string Canonical(const std::string& native) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(native, ec), ec);
    return ec ? std::string() : p.string();
}

// a is b or a folder above it.
bool Holds(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    // "/" needs its own case because it already ends in the separator that the next test looks for
    // after a.
    if (a == b || a == "/") return true;
    // The character after the prefix must be '/', so "/usr" holds "/usr/share" but not
    // "/usrlocal".
    return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
}

}  // namespace

void CInstallerDlg::EnableControls(BOOL enable) {
    for (UINT id : {UINT{kDriveList}, UINT{kDriveLabel}, UINT{kAppFolderLabel}, UINT{kDataFolderLabel},
                    UINT{kDesktopBox}, UINT{kStartMenuBox}, UINT{kInstall}})
        if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(enable);
}

// Finding one of the three folders sets m_Installed, which OnUninstall reads after the last drive.
// The setup folder is handled apart and does not count as an installation.
void CInstallerDlg::DeleteInstalledFiles(const std::string& root) {
    for (const char* name : {installer::kDataFolder, installer::kAppFolder, installer::kBackupFolder}) {
        const std::string folder = root + name;
        if (!platform::PathExists(folder)) continue;
        m_Installed = 1;
        if (platform::IsSymbolicLink(folder) || !platform::FolderExists(folder))
            platform::DeleteFile(folder);  // the link itself, its target untouched
        else
            DeleteDirectory(folder);
    }
    const std::string setup = root + installer::kSetupFolder;
    if (!platform::FolderExists(setup) || platform::IsSymbolicLink(setup)) return;
    std::string native;
    // Both sides are made canonical first, so the setup folder is recognised even when the drive
    // path reaches it through a link.
    const bool own = !m_SetupFolder.empty() && platform::ResolvePath(setup, native) &&
                     Canonical(native) == Canonical(m_SetupFolder);
    if (own) {
        m_SelfDelete = 1;  // its program goes as the dialog ends
        return;
    }
    // When the other setup program is in the folder too, the folder is shared and just this
    // installer's program is taken out of it.
    if (platform::FileExists(setup + "\\" + kForeignSetupProgram))
        platform::DeleteFile(setup + "\\" + installer::kSetupProgram);
    else
        DeleteDirectory(setup);
}

// Success is judged by looking again, so a file that was already gone counts as deleted.
// symlink_status makes a link with a missing target count as still there.
BOOL CInstallerDlg::DeleteSelf(const std::string& nativePath) {
    std::error_code ec;
    fs::remove(nativePath, ec);
    return fs::exists(fs::symlink_status(nativePath, ec)) ? FALSE : TRUE;
}

// Deletes the working folder with its whole content, so a row of tests comes first. The first one
// that fails prints its reason to stderr and leaves the folder; the uninstall itself goes on.
void CInstallerDlg::DeletePackageFolder() {
    std::error_code ec;
    const std::string work = Canonical(fs::current_path(ec).string());
    const auto refuse = [&work](const char* why) {
        std::fprintf(stderr, "vran-fxd-install: the working folder %s stays: %s\n", work.c_str(), why);
    };
    if (work.empty() || work == "/") return refuse("it is the root folder");
    const fs::path w(work);
    // The two folders are tested without following links, so links to an installation's folders do
    // not make the working folder look like a package.
    const bool package = fs::is_regular_file(w / installer::kSetupProgram, ec) &&
                         fs::is_directory(fs::symlink_status(w / installer::kAppFolder, ec)) &&
                         fs::is_directory(fs::symlink_status(w / installer::kDataFolder, ec));
    if (!package) return refuse("it is not a package folder");
    // Read-only by its mode, not only for this user: root may write anything.
    const fs::perms mode = fs::status(w, ec).permissions();
    if (::access(work.c_str(), W_OK) != 0 || (mode & fs::perms::owner_write) == fs::perms::none)
        return refuse("it is read-only");
    // The system's read-only copy for every user (even when root runs this).
    if (Holds("/usr", work)) return refuse("it is the system's copy of the package");
    // A working folder "/home" is refused when HOME is "/home/user", while a package below the
    // home folder passes this test.
    if (const char* home = std::getenv("HOME"); home && Holds(work, Canonical(home)))
        return refuse("it holds the home folder");
    for (char letter : platform::ConfiguredDrives()) {
        std::string drive;
        // Tested in both directions: a package inside a drive's folder and one that contains such
        // a folder are both refused.
        if (platform::DriveFolder(letter, drive) && (Holds(work, Canonical(drive)) || Holds(Canonical(drive), work)))
            return refuse("it is on a drive's folder or holds one");
    }
    // The process steps out to the parent first, so that its working folder is not the one being
    // removed.
    fs::current_path(w.parent_path(), ec);
    fs::remove_all(w, ec);  // removes links, never follows them
}

// m_Installed starts at 1, drops to 0 when the settings key is not found and returns to 1 when a
// drive still holds an installed folder. The "not yet installed" message therefore needs both the
// key and the folders to be absent.
void CInstallerDlg::OnUninstall() {
    m_Installed = 1;
    EnableControls(FALSE);
    const char* caption = StringText(kTextUninstallCaption);
    if (MessageBox(StringText(kTextUninstallQuestion), caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        EnableControls(TRUE);
        return;
    }
    CRegistry software;
    if (software.Open(HKEY_CURRENT_USER, "SOFTWARE", "ZEMLO", 0) && software.KeyExists("VRANCD-QWX"))
        software.DeleteKeyTree("VRANCD-QWX");
    else
        m_Installed = 0;
    software.Close();

    CComboBox* drives = m_Drives.m_hWnd ? &m_Drives : nullptr;
    for (int i = 0; drives && i < drives->GetCount(); ++i) {
        std::string text;
        drives->GetLBText(i, text);
        std::string root;
        // Brackets and dashes around the drive letter are dropped: "[-c-]" becomes "c", and then
        // "C:\".
        for (char c : text)
            if (c != '[' && c != ']' && c != '-') root += c;
        root = installer::Upper(root + ":\\");
        if (platform::DriveType(root) == platform::kDriveFixed) DeleteInstalledFiles(root);
    }
    if (!m_Installed) {
        MessageBox(StringText(kTextNotYetInstalled), caption, MB_OK | MB_ICONERROR);
        EnableControls(TRUE);
        return;
    }
    const std::string menu = std::string("Start Menu\\Programs\\") + installer::kLinkFolder;
    const std::string terminal = std::string("\\") + installer::kTerminalLink;
    // The leading '\' of the names is dropped by SplitName. The submenu's entries go before the
    // submenu folder, since RemoveShortcut leaves a folder that is not empty.
    RemoveShortcut("Desktop", terminal, TRUE);
    RemoveShortcut("Start Menu", terminal, TRUE);
    RemoveShortcut("Start Menu\\Programs", terminal, TRUE);
    RemoveShortcut(menu, terminal, TRUE);
    RemoveShortcut(menu, std::string("\\") + installer::kHelpLink, TRUE);
    RemoveShortcut(menu, std::string("\\") + installer::kSetupLink, TRUE);
    RemoveShortcut("Start Menu\\Programs", std::string("\\") + installer::kLinkFolder, FALSE);
    MessageBox(StringText(kTextUninstalled), caption, MB_OK);
    EnableControls(TRUE);
    if (CWnd* uninstall = GetDlgItem(kUninstall)) uninstall->EnableWindow(FALSE);
    DeletePackageFolder();
    // Linux lets a running program's file be removed; its content lasts until the process ends.
    if (m_SelfDelete) DeleteSelf((fs::path(m_SetupFolder) / installer::kSetupProgram).string());
    // A set m_EndProcess takes the place of ending the process here, so control returns to the
    // caller.
    if (m_EndProcess) {
        m_EndProcess();
        return;
    }
    // _Exit runs no destructors or exit handlers and need not write out buffered streams, so they
    // are flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}
