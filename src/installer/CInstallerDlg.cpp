/*
 * Runs the installer's dialog, from its layout through the install sequence. OnInitDialog ends the
 * process when a terminal runs, fills the drive list and calls OnSelchangeDrive, which turns the
 * chosen drive into m_Root. OnInstall builds its target paths on m_Root: it copies the old
 * installation, carries the settings over, saves client data, copies the package and makes the
 * shortcuts. Failed backup copies, absent package trees and failed shortcuts add to m_Failures
 * instead of stopping the run, and that count chooses the closing message.
 */
#include "installer/CInstallerDlg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "installer/CAboutDlg.h"
#include "installer/InstallerNames.h"
#include "installer/PathText.h"
#include "installer/TextIds.h"
#include "platform/controls/Menu.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/Images.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CRegistry.h"

// The Exit button has no entry here: its id is 2, the value of IDCANCEL, which the framework's
// default handling takes as closing the dialog.
BEGIN_MESSAGE_MAP(CInstallerDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_BN_CLICKED(kInstall, OnInstall)
    ON_BN_CLICKED(kUninstall, OnUninstall)
    ON_CBN_SELCHANGE(kDriveList, OnSelchangeDrive)
    ON_BN_CLICKED(kAppFolderBox, OnAppFolderBox)
END_MESSAGE_MAP()

using platform::StringText;

namespace {

// The command line's setup folder means a folder seen from where the
// installer started: held absolute, since the uninstall leaves that folder
// before it removes the setup program.
std::string AbsoluteFolder(const std::string& folder) {
    if (folder.empty()) return folder;
    std::error_code ec;
    // lexically_normal folds dots in the text alone, without looking at the disk: started in /w,
    // "a/../b" becomes "/w/b". If the working folder can't be read, the folder is kept as it was
    // given.
    const std::filesystem::path p = std::filesystem::absolute(folder, ec).lexically_normal();
    return ec ? folder : p.string();
}

}  // namespace

// The system menu this dialog added to goes with it.
void CInstallerDlg::OnDestroy() {
    ::GetSystemMenu(GetSafeHwnd(), TRUE);
    CDialog::OnDestroy();
}

void CInstallerDlg::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = StringText(kTextInstallerCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 270;
    t.cy = 150;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const DWORD push = WS_VISIBLE | WS_TABSTOP;
        // The two folder boxes and their labels start disabled, because they show where the files
        // go rather than offer a choice. OnSelchangeDrive later rewrites the box captions for the
        // chosen drive.
        t.items = {
        // Wider than 226 units, so that the whole sentence shows in this font.
        {kDriveLabel, "Static", StringText(kTextInstallDriveLabel), label, 0, 15, 15, 250, 8},
        {kDriveList, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_UPPERCASE,
         0, 15, 27, 50, 55},
        {kAppFolderLabel, "Static", StringText(kTextAppFolderLabel), label | WS_DISABLED, 0, 108, 46, 150, 8},
        {kAppFolderBox, "Button", installer::kAppFolderCaption, check | WS_DISABLED, 0, 15, 45, 90, 10},
        {kDataFolderLabel, "Static", StringText(kTextDataFolderLabel), label | WS_DISABLED, 0, 108, 61, 150, 8},
        {kDataFolderBox, "Button", installer::kDataFolderCaption, check | WS_DISABLED, 0, 15, 60, 90, 10},
        {kDesktopBox, "Button", StringText(kTextDesktopBox), check, 0, 15, 75, 101, 10},
        {kStartMenuBox, "Button", StringText(kTextStartMenuBox), check, 0, 15, 90, 138, 10},
        {kInstall, "Button", StringText(kTextInstallButton), push | BS_DEFPUSHBUTTON, 0, 48, 109, 50, 14},
        {kUninstall, "Button", StringText(kTextUninstallButton), push, 0, 103, 109, 50, 14},
        {kExit, "Button", StringText(kTextExitButton), push, 0, 158, 109, 50, 14},
        {kStatus, "Static", "", label, 0, 48, 130, 160, 8},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// Both folder captions must start with a root as long as the initial m_Root, "C:\", because the
// first OnSelchangeDrive cuts that many characters off them. The templates need to be registered
// before DoModal, not before the base constructor, which only takes the id.
CInstallerDlg::CInstallerDlg(const std::string& setupFolder, CWnd* parent)
    : CDialog(IDD, parent),
      m_SetupFolder(AbsoluteFolder(setupFolder)),
      m_AppCaption(installer::kAppFolderCaption),
      m_DataCaption(installer::kDataFolderCaption) {
    RegisterTemplate();
    CAboutDlg::RegisterTemplate();
    m_SelfDelete = 0;
    m_hIcon = platform::gfx::LoadIconResource(kIconResource);
}

// Asking for a name also takes hold of it, so both are closed again before returning. Otherwise
// OnInstall, which claims the terminal's name for itself, would find this process's own probe and
// refuse to run.
BOOL CInstallerDlg::IsAlreadyRunning() {
    platform::NamedMutex terminal(installer::kTerminalMutex);
    platform::NamedMutex installer(installer::kInstallerMutex);
    const bool running = terminal.AlreadyExisted() || installer.AlreadyExisted();
    terminal.Close();
    installer.Close();
    return running ? TRUE : FALSE;
}

BOOL CInstallerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_Drives.m_hWnd) m_Drives.SubclassDlgItem(kDriveList, this);
    if (IsAlreadyRunning()) {
        AfxMessageBox(StringText(kTextTerminalsRunning), MB_OK);
        // Ends the process on the spot: no destructors run and DoModal never returns to its
        // caller.
        std::_Exit(0);
    }
    if (HMENU menu = ::GetSystemMenu(GetSafeHwnd(), FALSE); menu && *StringText(kTextAboutMenu)) {
        ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(menu, MF_STRING, kAboutCommand, StringText(kTextAboutMenu));
    }
    // The drives of the terminal's drive map, as the system's drive list
    // names them ("[-c-]"), shown in upper case as the list's style asks.
    CComboBox* drives = &m_Drives;
    for (char letter : platform::ConfiguredDrives())
        drives->AddString(installer::Upper(std::string("[-") + letter + "-]").c_str());
    // Index 1 is the second entry of the sorted list. Setting the selection in code sends no
    // CBN_SELCHANGE, so the handler is called by hand to fill m_Root and the captions.
    drives->SetCurSel(1);
    OnSelchangeDrive();
    for (UINT id : {kAppFolderBox, kDataFolderBox, kDesktopBox, kStartMenuBox}) CheckDlgButton(id, BST_CHECKED);
    return TRUE;
}

void CInstallerDlg::OnSelchangeDrive() {
    CComboBox* drives = &m_Drives;
    std::string text;
    if (drives->GetCurSel() >= 0) drives->GetLBText(drives->GetCurSel(), text);
    std::string root;
    // Strips the list's decoration: "[-D-]" leaves "D", which becomes the root "D:\".
    for (char c : text)
        if (c != '[' && c != ']' && c != '-') root += c;
    root = installer::Upper(root + ":\\");
    // The old length has to be taken before m_Root changes, as it tells how much of each caption
    // is the previous root. Going from "C:\" to "D:\", three characters are cut from "C:\Data" and
    // the result is "D:\Data". The min keeps substr from throwing on a caption shorter than the
    // root.
    const size_t oldLength = m_Root.size();
    m_Root = root;
    m_AppCaption = root + m_AppCaption.substr(std::min(oldLength, m_AppCaption.size()));
    m_DataCaption = root + m_DataCaption.substr(std::min(oldLength, m_DataCaption.size()));
    SetDlgItemText(kAppFolderBox, m_AppCaption.c_str());
    SetDlgItemText(kDataFolderBox, m_DataCaption.c_str());
}

// The automatic check box has already toggled itself when this click arrives, so ticking it again
// undoes the user's change.
void CInstallerDlg::OnAppFolderBox() { CheckDlgButton(kAppFolderBox, BST_CHECKED); }

void CInstallerDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // The system uses the low four bits of a system command for itself, so they are masked off
    // before comparing: 0x12 still matches the about command, 16 or 0x10.
    if ((id & kSysCommandMask) == kAboutCommand) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CInstallerDlg::OnPaint() {
    // Only the minimized window is painted here. CPaintDC also validates the update region,
    // without which paint messages would keep coming. The added 1 rounds the centring: a client
    // width of 35 puts the icon at x = 2.
    if (IsIconic() && m_hIcon) {
        CPaintDC dc(this);
        RECT r{};
        GetClientRect(&r);
        constexpr int kIconSide = 32;
        dc.DrawIcon((r.right - r.left - kIconSide + 1) / 2, (r.bottom - r.top - kIconSide + 1) / 2, m_hIcon);
        return;
    }
    CDialog::OnPaint();
}

HCURSOR CInstallerDlg::OnQueryDragIcon() { return m_hIcon; }

std::string CInstallerDlg::Caption(UINT id) const { return id == kAppFolderBox ? m_AppCaption : m_DataCaption; }

// Without a window every option counts as ticked, so an install run before the dialog is made
// creates all the shortcuts.
bool CInstallerDlg::Ticked(UINT id) const {
    return !GetSafeHwnd() || IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void CInstallerDlg::SetStatus(const char* text) {
    if (GetSafeHwnd()) SetDlgItemText(kStatus, text);
}

// Having nothing to copy is a success: either the user already has the key, which is never
// overwritten, or the machine has none. In the chain below a failed step skips the rest, and the
// handles start null so that only opened ones are closed.
bool CInstallerDlg::CopySettingsKeyFromMachine() {
    if (CRegistry::KeyExistsUnder(HKEY_CURRENT_USER, installer::kSettingsKey) ||
        !CRegistry::KeyExistsUnder(HKEY_LOCAL_MACHINE, installer::kSettingsKey))
        return true;
    HKEY from = nullptr;
    HKEY to = nullptr;
    bool ok = RegOpenKeyEx(HKEY_LOCAL_MACHINE, installer::kSettingsKey, 0, KEY_READ, &from) == ERROR_SUCCESS &&
              RegCreateKeyEx(HKEY_CURRENT_USER, installer::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &to, nullptr) == ERROR_SUCCESS &&
              RegCopyTree(from, nullptr, to) == ERROR_SUCCESS;
    if (from) RegCloseKey(from);
    if (to) RegCloseKey(to);
    return ok;
}

void CInstallerDlg::ClearToolButtonSettings(const std::string& userKey, const char* valueName) {
    const std::string users = std::string(installer::kSettingsKey) + "\\" + installer::kUserSettings;
    CRegistry user;
    if (!user.Open(HKEY_CURRENT_USER, users, userKey, 0)) return;
    std::string name;
    // Only values are deleted inside the loop, never the subkeys, so the enumeration isn't shifted
    // while it runs.
    while (user.EnumKey(name)) {
        CRegistry sub;
        if (sub.Open(HKEY_CURRENT_USER, users + "\\" + userKey, name, 0)) {
            sub.DeleteValue(valueName);
            sub.Close();
        }
    }
    user.Close();
}

void CInstallerDlg::OnInstall() {
    m_Failures = 0;
    m_UpgradeFolder.clear();
    // Held for the whole sequence, so that a terminal started meanwhile
    // refuses as a second instance instead of opening half-copied databases.
    platform::NamedMutex terminalGuard(installer::kTerminalMutex);
    // Checked again because a terminal may have started while the dialog stood open after the
    // probe in OnInitDialog.
    if (terminalGuard.AlreadyExisted()) {
        AfxMessageBox(StringText(kTextTerminalsRunning), MB_OK);
        return;
    }
    // Comes before the first registry write and file change, so giving up here leaves the old
    // installation as it was.
    if (!CopyOldInstallation()) {
        AfxMessageBox(StringText(kTextUpgradeBackupFailed), MB_OK | MB_ICONERROR);
        return;
    }
    if (!CopySettingsKeyFromMachine()) AfxMessageBox(StringText(kTextRegistryTransferFailed), MB_OK);
    RemoveShortcut("Start Menu\\Programs", std::string("\\") + installer::kTerminalLink, TRUE);

    const std::string letter = m_Root.substr(0, 1);
    CRegistry settings;
    // This read has to come before the writes below, which name no key of their own.
    const std::string retention =
        settings.ReadStringOrDefault(HKEY_CURRENT_USER, installer::kSettingsKey, installer::kApplicationSettings,
                                     installer::kRetentionValue, installer::kRetentionUnset);
    settings.WriteString(installer::kVersionValue, installer::kVersion);
    settings.WriteString(installer::kBackupDriveValue, letter.c_str());
    // Client data is saved only while no retention value is stored. An install to D: stores "D"
    // below, so a repeat install finds it and leaves the first backup alone. BackupClientData must
    // run first, because it sets m_OldLayout, which BackupUserDatabases reads.
    const bool unset = retention == installer::kRetentionUnset;
    if (unset) {
        BackupClientData();
        BackupUserDatabases(installer::kSegmentFolder);
    }
    // Written after the backups, so a run cut short during them makes them again next time. An
    // existing value is reduced to its first character.
    settings.WriteString(installer::kRetentionValue, unset ? letter.c_str() : retention.substr(0, 1).c_str());

    CRegistry users;
    if (users.Open(HKEY_CURRENT_USER, installer::kSettingsKey, installer::kUserSettings, 0)) {
        std::string user;
        while (users.EnumKey(user)) ClearToolButtonSettings(user, installer::kToolButtonsValue);
        users.Close();
    }

    SetStatus(StringText(kTextInstallPleaseWait));
    // CopyDirectory is given only the source, the working folder, so the target has to be set
    // beforehand.
    m_CurrentTarget = m_Root;
    CopyDirectory(".");
    // A package without one of its two trees installs nothing of it: counted.
    for (const char* tree : {installer::kAppFolder, installer::kDataFolder})
        if (!platform::FolderExists(std::string(".\\") + tree)) ++m_Failures;
    CopySetupProgram();

    const std::string program = m_Root + installer::kAppFolder + "\\" + installer::kTerminalProgram;
    const std::string menu = std::string(installer::kLinkFolder) + "\\";
    if (Ticked(kDesktopBox)) {
        SetStatus(StringText(kTextCreatingShortcuts));
        if (CreateShortcut(program, "", installer::kTerminalLink, kLinkDesktop) < 0) ++m_Failures;
    }
    if (Ticked(kStartMenuBox)) {
        SetStatus(StringText(kTextCreatingShortcuts));
        const std::string help = m_Root + installer::kAppFolder + "\\" + installer::kHelpFile;
        const std::string setup = m_Root + installer::kSetupFolder + "\\" + installer::kSetupProgram;
        if (CreateShortcut(program, "", menu + installer::kTerminalLink, kLinkMenuPrograms) < 0) ++m_Failures;
        if (CreateShortcut(help, "", menu + installer::kHelpLink, kLinkMenuPrograms) < 0) ++m_Failures;
        if (CreateShortcut(setup, "", menu + installer::kSetupLink, kLinkMenuPrograms) < 0) ++m_Failures;
    }
    SetStatus("");
    if (m_Failures == 0) {
        AfxMessageBox(StringText(kTextInstallationDone), MB_OK);
    } else {
        char text[160] = {};
        // The text from the string table is the format here and must take exactly one int.
        // Anything past 159 characters is cut off.
        std::snprintf(text, sizeof text, StringText(kTextInstallationIncomplete), m_Failures);
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    }
    settings.Close();
}
