// The package copy, the target preparation, the two delete walkers and the
// setup copy. No walker follows a symbolic link or takes a listed name that
// could lead out of its folder; such an entry of the package is counted as a
// file that could not be copied.
#include <string>

#include "installer/CInstallerDlg.h"
#include "installer/InstallerNames.h"
#include "installer/PathText.h"
#include "installer/TextIds.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"

using installer::SameName;

namespace {
std::string ListPattern(const std::string& folder) { return folder + "\\*.*"; }
}  // namespace

// m_CurrentTarget is the destination of the level being copied and ends in a '\', so a listed name
// can be put straight after it. A failed entry is counted and the loop goes on, so one bad file
// does not stop the rest.
void CInstallerDlg::CopyDirectory(const std::string& source) {
    for (const platform::FindEntry& e : platform::FindFiles(ListPattern(source))) {
        if (!installer::SafeEntryName(e.name) || e.isLink) {
            ++m_Failures;
            continue;
        }
        const std::string from = source + "\\" + e.name;
        const std::string to = m_CurrentTarget + e.name;
        if (e.isFolder) {
            // The caption is compared with the whole destination path, so with the box unticked a
            // folder of the same name deeper in the package is still copied.
            if (!Ticked(kDataFolderBox) && SameName(to, Caption(kDataFolderBox))) continue;
            // A file or a link where the folder belongs is left as it is.
            if (platform::IsSymbolicLink(to) || platform::FileExists(to)) {
                ++m_Failures;
                continue;
            }
            const std::string parent = m_CurrentTarget;
            m_CurrentTarget = to + "\\";
            PrepareTargetFolder(m_CurrentTarget);
            // The sparing walk keeps the top folders, so a folder that is already there is
            // accepted as well as a new one.
            if (platform::CreateFolder(to) || platform::FolderExists(to))
                CopyDirectory(from);
            else
                ++m_Failures;
            // The parent's path is put back so that the next entries of this level do not land in
            // the subfolder.
            m_CurrentTarget = parent;
            continue;
        }
        // Files at the top of the package (the installer itself) are not installed.
        if (m_CurrentTarget == m_Root) continue;
        if (platform::PathExists(to)) {
            if (platform::FolderExists(to) && !platform::IsSymbolicLink(to)) {
                ++m_Failures;
                continue;
            }
            platform::SetReadOnly(to, false);
            if (!platform::DeleteFile(to)) {
                const std::string text = std::string(platform::StringText(kTextDestinationFile)) + " \"" + to +
                                         "\" \n" + platform::StringText(kTextNotReplaced);
                AfxMessageBox(text, MB_OK);
                ++m_Failures;
                continue;
            }
        }
        if (!platform::CopyFile(from, to, false)) ++m_Failures;
    }
}

// Clears what an earlier installation left in the application or data folder before new files
// arrive. Other folders match neither caption and keep their content.
void CInstallerDlg::PrepareTargetFolder(const std::string& target) {
    std::string folder = target;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (!platform::FolderExists(folder) || platform::IsSymbolicLink(folder)) return;
    if (SameName(folder, Caption(kAppFolderBox))) DeleteDirectoryKeep(Caption(kAppFolderBox));
    if (SameName(folder, Caption(kDataFolderBox))) DeleteDirectoryKeep(folder);
}

void CInstallerDlg::DeleteDirectoryKeep(const std::string& folder) { DeleteWalk(folder, true); }

void CInstallerDlg::DeleteDirectory(const std::string& folder) { DeleteWalk(folder, false); }

// Works depth first, so a folder's content goes before the folder itself. A refused name or a
// failed deletion ends this level with its folder left in place, while the caller's loop still
// goes on with its next entry.
void CInstallerDlg::DeleteWalk(const std::string& folder, bool spare) {
    const std::string data = Caption(kDataFolderBox);
    // With data at "C:\VRANCDData-QWX", the folder "C:\VRANCDData-QWX\Theme" returns before it is
    // listed, while a Theme folder one level deeper is deleted.
    if (spare)
        for (const char* kept : installer::kSparedDataFolders)
            if (SameName(folder, data + "\\" + kept)) return;
    // True for the data folder itself, not for its subfolders, so a file named like kOsVersionFile
    // further down is deleted with the rest.
    const bool inData = spare && SameName(folder, data);
    for (const platform::FindEntry& e : platform::FindFiles(ListPattern(folder))) {
        if (!installer::SafeEntryName(e.name)) return;  // cannot be named: the folder stays
        const std::string path = folder + "\\" + e.name;
        if (e.isFolder && !e.isLink) {
            DeleteWalk(path, spare);
            continue;
        }
        if (inData && SameName(e.name, installer::kOsVersionFile)) continue;
        if (e.readOnly && !e.isLink) platform::SetReadOnly(path, false);
        if (!platform::DeleteFile(path)) return;
    }
    if (spare) {
        if (inData) return;
        if (SameName(folder, m_Root + installer::kDataFolder) || SameName(folder, m_Root + installer::kAppFolder))
            return;
    }
    platform::RemoveFolder(folder);
}

void CInstallerDlg::CopySetupProgram() {
    const std::string folder = m_Root + installer::kSetupFolder;
    if (!platform::CreateFolder(folder) && !platform::FolderExists(folder)) {
        ++m_Failures;
        return;
    }
    // The source path is relative, so the working folder must still be the one that holds the
    // setup program.
    const std::string from = std::string(".\\") + installer::kSetupProgram;
    const std::string to = folder + "\\" + installer::kSetupProgram;
    if (platform::PathExists(to)) platform::SetReadOnly(to, false);
    if (!platform::CopyFile(from, to, false)) ++m_Failures;
}
