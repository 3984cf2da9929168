#pragma once
// The names the installer and the terminal share: the folders of an
// installation drive, the settings key and its values, the file sets of the
// client data the terminal takes in again after an upgrade.

#include <array>

namespace installer {

inline constexpr char kVersion[] = "3.5.3";

// Folders below the chosen drive's root.
inline constexpr char kAppFolder[] = "VranCDDB-QWX";      // the program and the local databases
inline constexpr char kDataFolder[] = "VRANCDData-QWX";   // the terminal's data
inline constexpr char kBackupFolder[] = "BackUpCDDB-QWX"; // the local database's backup folder
inline constexpr char kSetupFolder[] = "VRANCDSetup";
inline constexpr char kOldLayoutBackup[] = "VFXD_CLI_BACKUP";
inline constexpr char kEarlierInstallerBackup[] = "VRANCD_CLIENT_BACKUP";
inline constexpr char kCommonDbFolder[] = "ComVranCDDB";
inline constexpr char kUpgradePrefix[] = "Upgrade-";
// The captions of the two folder boxes before a drive is chosen.
inline constexpr char kAppFolderCaption[] = "C:\\VRANCDDB-QWX";
inline constexpr char kDataFolderCaption[] = "C:\\VRANCDData-QWX";

// The data folder's own content, which a re-installation keeps.
inline constexpr std::array<const char*, 3> kSparedDataFolders = {"MWBackup", "Colour", "Theme"};
// The terminal's record of the system it last ran on; without it every theme goes.
inline constexpr char kOsVersionFile[] = "OsVer";

// Program files.
inline constexpr char kTerminalProgram[] = "vran-fxd";
inline constexpr char kSetupProgram[] = "vran-fxd-install";
inline constexpr char kHelpFile[] = "Vran-FXDHelp.chm";

// The settings key, under HKEY_CURRENT_USER (and HKEY_LOCAL_MACHINE for the copy).
inline constexpr char kSettingsKey[] = "SOFTWARE\\ZEMLO\\VRANCD-QWX";
inline constexpr char kApplicationSettings[] = "Application Settings";
inline constexpr char kUserSettings[] = "User Settings";
inline constexpr char kRetentionValue[] = "DBRetentionDrive_CD";
inline constexpr char kVersionValue[] = "Version";
inline constexpr char kBackupDriveValue[] = "BackUPDrive";
inline constexpr char kToolButtonsValue[] = "ToolButtons";
// "DBRetentionDrive_CD" reads this while the retention drive is not set.
inline constexpr char kRetentionUnset[] = "A";
inline constexpr char kSegmentFolder[] = "CD";

// The terminal's single-instance name and the installer's second one.
inline constexpr char kTerminalMutex[] = "XFNARVXWQ";
inline constexpr char kInstallerMutex[] = "VRANCD";

// Shortcut names.
inline constexpr char kLinkFolder[] = "VRAN-FXD QWX";
inline constexpr char kTerminalLink[] = "VRAN-FXD QWX";
inline constexpr char kHelpLink[] = "Help";
inline constexpr char kSetupLink[] = "Install-UnInstall";

// The client master and the debarred clients of the common database, in copy order.
inline constexpr std::array<const char*, 7> kClientMasterFiles = {
    "ComVranCDDB.dbd",        "ldbclientinfo.dat",      "ldbclientinfoacc.kb",
    "ldbclientinfoaccname.ka", "ldbdebarredcliinfo.dat", "ldbdebarredclientinfoaccname.ki",
    "ldbdebarredclientinfoacc.kj"};

// The per-user file sets, each copied by its own step in this order.
inline constexpr std::array<const char*, 1> kOrderDefaultFiles = {"ldborddef.dat"};
inline constexpr std::array<const char*, 4> kShortDescriptorFiles = {"ldbshortdesc.dat", "ldbshortdesc.ka",
                                                                     "ldbshortdesc.kb", "ldbshortdesc.kc"};
inline constexpr std::array<const char*, 4> kPortfolioFiles = {"ldbportf.dat", "ldbportf.kp", "ldbportf.kq",
                                                               "ldbportf.kr"};
inline constexpr std::array<const char*, 2> kTransactionCostFiles = {"ldbtransactioncostinst.dat",
                                                                     "ldbtransactioncostinst.ka"};
inline constexpr std::array<const char*, 1> kSequenceNumberFiles = {"ldbseqnoinfo.dat"};
// The user dictionary of the old layout; the new one names it after the user.
inline constexpr char kOldUserDictionary[] = "IdvVranCDDB.dbd";
inline constexpr char kDictionaryExtension[] = ".dbd";
// Only folders whose names begin so (case-sensitive) are users' databases.
inline constexpr char kUserFolderPrefix[] = "User";

}  // namespace installer
