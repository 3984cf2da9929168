#pragma once
// The installer's one dialog: the choice of drive, the install sequence with
// its registry steps, the package copy and the folder walkers, the client
// data saved for the terminal's take-in, and the menu and desktop entries.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/CDialog.h"
#include "platform/framework/StdCtrls.h"

class CInstallerDlg : public CDialog {
public:
    // The drive list, bound to its control once the dialog is made.
    CComboBox& Drives() { return m_Drives; }
    enum { IDD = 102 };
    enum : UINT {
        kDriveList = 1001,
        kInstall = 1002,
        kUninstall = 1003,
        kDataFolderBox = 1006,
        kAppFolderBox = 1007,
        kStatus = 1008,
        kDesktopBox = 1009,
        kStartMenuBox = 1010,
        kAppFolderLabel = 1011,
        kDataFolderLabel = 1012,
        kExit = 2,
    };
    enum : UINT { kDriveLabel = 0xFFFF };  // the one control without an id of its own
    enum : UINT { kIconResource = 128, kAboutCommand = 16, kSysCommandMask = 0xFFF0 };
    // Where CreateShortcut puts an entry.
    enum ShortcutLocation : int { kLinkFullPath = 0, kLinkDesktop = 1, kLinkStartMenu = 2, kLinkMenuPrograms = 3 };

    // The seconds since 1970 that name an upgrade's copy of the old installation.
    using Clock = std::function<int64_t()>;

    explicit CInstallerDlg(const std::string& setupFolder, CWnd* parent = nullptr);
    static void RegisterTemplate();
    void SetClock(Clock clock) { m_Clock = std::move(clock); }

    BOOL OnInitDialog() override;
    // True when a terminal runs (or another installer): both names are probed and let go.
    static BOOL IsAlreadyRunning();

    afx_msg void OnInstall();
    afx_msg void OnUninstall();
    void DeleteInstalledFiles(const std::string& root);
    void EnableControls(BOOL enable);
    // Removes the setup program now (a running program's file may go); TRUE when it is gone.
    BOOL DeleteSelf(const std::string& nativePath);
    // What ends the process after an uninstall (tests keep it running).
    void SetProcessEnd(std::function<void()> end) { m_EndProcess = std::move(end); }
    BOOL SelfDelete() const { return m_SelfDelete; }
    afx_msg void OnSelchangeDrive();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnAppFolderBox();

    void ClearToolButtonSettings(const std::string& userKey, const char* valueName);

    // The package copy and the walkers; paths are drive-letter paths.
    void CopyDirectory(const std::string& source);
    void PrepareTargetFolder(const std::string& target);
    void DeleteDirectoryKeep(const std::string& folder);
    void DeleteDirectory(const std::string& folder);
    void CopySetupProgram();

    // The client data of an installation about to be replaced.
    void BackupClientData();
    void BackupUserDatabases(const std::string& segment);
    void BackupOrderDefaults(const std::string& segment, const std::string& user);
    void BackupShortDescriptors(const std::string& segment, const std::string& user);
    void BackupPortfolios(const std::string& segment, const std::string& user);
    void BackupTransactionCosts(const std::string& segment, const std::string& user);
    void BackupUserDictionary(const std::string& segment, const std::string& user);
    void BackupSequenceNumbers(const std::string& segment, const std::string& user);

    // Menu and desktop entries: 0, or negative when the entry was not written.
    int CreateShortcut(const std::string& target, const std::string& arguments, const std::string& linkName,
                       int location);
    void RemoveShortcut(const std::string& folder, const std::string& name, BOOL isLink);

    const std::string& Root() const { return m_Root; }
    int Failures() const { return m_Failures; }
    BOOL OldLayout() const { return m_OldLayout; }
    // The copy of the old installation the last install made ("" when none).
    const std::string& UpgradeFolder() const { return m_UpgradeFolder; }

    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_Drives;
    // Copies the old installation whole before anything of it changes; false
    // when that copy could not be made complete.
    bool CopyOldInstallation();
    // The settings key from HKEY_LOCAL_MACHINE when the user has none; false when the copy failed.
    bool CopySettingsKeyFromMachine();
    void CopyUserFileSet(const std::string& segment, const std::string& user, const char* const* files,
                         size_t count);
    // A backup copy that fails is counted only when there was something to copy.
    void BackupCopy(const std::string& from, const std::string& to);
    void DeleteWalk(const std::string& folder, bool spare);
    void SetStatus(const char* text);
    std::string Caption(UINT id) const;
    bool Ticked(UINT id) const;

    HICON m_hIcon = nullptr;
    std::string m_Root = "C:\\";
    std::string m_CurrentTarget;
    BOOL m_Installed = 1;
    BOOL m_SelfDelete = 0;
    std::string m_SetupFolder;
    BOOL m_OldLayout = 0;
    std::string m_AppCaption;
    std::string m_DataCaption;
    int m_Failures = 0;
    std::string m_UpgradeFolder;
    Clock m_Clock;
    std::function<void()> m_EndProcess;
    // The working folder goes after an uninstall only when it is the package folder.
    void DeletePackageFolder();
};
