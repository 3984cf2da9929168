// The client data of an installation about to be emptied, saved into the
// backup folder where the terminal's local database takes them in again: the
// client master of the common database and each user's own file sets. An
// installation of the older layout is saved a second time under its own names.
#include <string>

#include "installer/CInstallerDlg.h"
#include "installer/InstallerNames.h"
#include "installer/PathText.h"
#include "platform/sys/FileSystem.h"

namespace {
// Folder creations that find the folder present are no error.
void MakeFolder(const std::string& path) { platform::CreateFolder(path); }
}  // namespace

// A source that is absent or a symbolic link is passed over without counting, since not every
// installation has every file. The read-only mark is cleared from an earlier copy so that it can
// be written over. A copy that fails raises m_Failures, which OnInstall reports at the end.
void CInstallerDlg::BackupCopy(const std::string& from, const std::string& to) {
    if (!platform::FileExists(from) || platform::IsSymbolicLink(from)) return;
    if (platform::PathExists(to)) platform::SetReadOnly(to, false);
    if (!platform::CopyFile(from, to, false)) ++m_Failures;
}

// Decides the layout that the other backup methods rely on, so it has to run before them. A common
// database folder means the current layout; the application folder without it means the older one,
// where the client master files lie directly in the application folder. With neither there is
// nothing to save, and the method returns before making a folder.
void CInstallerDlg::BackupClientData() {
    m_OldLayout = 0;
    const std::string app = m_Root + installer::kAppFolder;
    const std::string common = app + "\\" + installer::kCommonDbFolder;
    if (!platform::FolderExists(common)) {
        if (!platform::FolderExists(app)) return;
        m_OldLayout = 1;
    }
    const std::string backup = m_Root + installer::kBackupFolder;
    MakeFolder(backup);
    const std::string source = m_OldLayout ? app : common;
    for (const char* file : installer::kClientMasterFiles)
        BackupCopy(source + "\\" + file, backup + "\\" + file);
    if (m_OldLayout) {
        const std::string old = m_Root + installer::kOldLayoutBackup;
        MakeFolder(old);
        for (const char* file : installer::kClientMasterFiles) BackupCopy(source + "\\" + file, old + "\\" + file);
    }
    const std::string earlier = m_Root + installer::kEarlierInstallerBackup;
    // A link is left alone, because deleting through it would reach files kept elsewhere.
    if (platform::FolderExists(earlier) && !platform::IsSymbolicLink(earlier)) DeleteDirectoryKeep(earlier);
}

void CInstallerDlg::BackupUserDatabases(const std::string& segment) {
    const std::string app = m_Root + installer::kAppFolder;
    // The older layout keeps user folders under the segment, the current one directly under the
    // application folder. The backup always has the segment level, so both end up in the same
    // place: backup, segment, user.
    const std::string base = m_OldLayout ? app + "\\" + segment : app;
    const std::string backup = m_Root + installer::kBackupFolder + "\\" + segment;
    MakeFolder(backup);
    if (!platform::FolderExists(base)) return;
    for (const platform::FindEntry& e : platform::FindFiles(base + "\\*.*")) {
        // Links are skipped so that the backup doesn't follow them out of the installation, and a
        // name must pass SafeEntryName before it becomes part of a target path.
        if (!e.isFolder || e.isLink || !installer::SafeEntryName(e.name)) continue;
        // The 4 must equal the prefix's length: a longer prefix would match no name, a shorter one
        // only a name identical to it. Names under four characters are compared as they are,
        // without an exception.
        if (e.name.compare(0, 4, installer::kUserFolderPrefix) != 0) continue;
        MakeFolder(backup + "\\" + e.name);
        if (m_OldLayout) {
            const std::string old = m_Root + installer::kOldLayoutBackup + "\\" + segment;
            MakeFolder(old);
            MakeFolder(old + "\\" + e.name);
        }
        BackupOrderDefaults(segment, e.name);
        BackupShortDescriptors(segment, e.name);
        BackupPortfolios(segment, e.name);
        BackupTransactionCosts(segment, e.name);
        BackupUserDictionary(segment, e.name);
        BackupSequenceNumbers(segment, e.name);
    }
}

// Expects the target folders to exist already; BackupUserDatabases makes them just before it calls
// the methods that lead here. In the older layout each file is copied twice, so one that can't be
// read adds 2 to m_Failures.
void CInstallerDlg::CopyUserFileSet(const std::string& segment, const std::string& user, const char* const* files,
                                    size_t count) {
    const std::string app = m_Root + installer::kAppFolder;
    const std::string source = m_OldLayout ? app + "\\" + segment + "\\" + user : app + "\\" + user;
    const std::string backup = m_Root + installer::kBackupFolder + "\\" + segment + "\\" + user;
    for (size_t i = 0; i < count; ++i) BackupCopy(source + "\\" + files[i], backup + "\\" + files[i]);
    if (!m_OldLayout) return;
    const std::string old = m_Root + installer::kOldLayoutBackup + "\\" + segment + "\\" + user;
    for (size_t i = 0; i < count; ++i) BackupCopy(source + "\\" + files[i], old + "\\" + files[i]);
}

// This method and the four others that call CopyUserFileSet differ only in the table of file names
// they pass; the layout is handled there.
void CInstallerDlg::BackupOrderDefaults(const std::string& segment, const std::string& user) {
    CopyUserFileSet(segment, user, installer::kOrderDefaultFiles.data(), installer::kOrderDefaultFiles.size());
}

void CInstallerDlg::BackupShortDescriptors(const std::string& segment, const std::string& user) {
    CopyUserFileSet(segment, user, installer::kShortDescriptorFiles.data(), installer::kShortDescriptorFiles.size());
}

void CInstallerDlg::BackupPortfolios(const std::string& segment, const std::string& user) {
    CopyUserFileSet(segment, user, installer::kPortfolioFiles.data(), installer::kPortfolioFiles.size());
}

void CInstallerDlg::BackupTransactionCosts(const std::string& segment, const std::string& user) {
    CopyUserFileSet(segment, user, installer::kTransactionCostFiles.data(), installer::kTransactionCostFiles.size());
}

void CInstallerDlg::BackupSequenceNumbers(const std::string& segment, const std::string& user) {
    CopyUserFileSet(segment, user, installer::kSequenceNumberFiles.data(), installer::kSequenceNumberFiles.size());
}

// Can't go through CopyUserFileSet, because the file's name depends on the layout: the current one
// names it after the user, the older one gives it a fixed name.
void CInstallerDlg::BackupUserDictionary(const std::string& segment, const std::string& user) {
    const std::string app = m_Root + installer::kAppFolder;
    const std::string backup = m_Root + installer::kBackupFolder + "\\" + segment + "\\" + user;
    const std::string named = user + installer::kDictionaryExtension;
    if (!m_OldLayout) {
        BackupCopy(app + "\\" + user + "\\" + named, backup + "\\" + named);
        return;
    }
    const std::string source = app + "\\" + segment + "\\" + user + "\\" + installer::kOldUserDictionary;
    // The main backup takes the older file under its current name, user plus extension, so both
    // layouts leave the same name there. The second copy keeps the old name.
    BackupCopy(source, backup + "\\" + named);
    BackupCopy(source, m_Root + installer::kOldLayoutBackup + "\\" + segment + "\\" + user + "\\" +
                           installer::kOldUserDictionary);
}
