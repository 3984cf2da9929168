// The database files on the database drive: a user's database created from
// the pristine copies in INITIAL, the user data folders, the common
// database's backup set written and restored, and the client master, the
// debarred clients and a retained user database taken in once through
// temporary databases. Copies of a store open in this process go through the
// engine's file hook, so a backup is a consistent snapshot and a restore
// replaces live contents in one transaction.
#pragma once

#include <string>
#include <vector>

#include "localdb/CRDMDB.h"

// What the file routines ask of the terminal beside the utility's paths
// (which give the drives and the user id): the session's open and close of
// the calling thread's databases, a warning box and two session marks.
class CDbFilesEnv {
public:
    virtual ~CDbFilesEnv() = default;
    virtual int CurrentMarket() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual bool IsCommonOpen() = 0;
    virtual bool OpenCommonDatabase() = 0;
    virtual bool CloseCommonDatabase() = 0;
    virtual bool IsUserOpen(int market) = 0;
    virtual bool OpenUserDatabase(int market) = 0;
    virtual void MarkRefreshDone() = 0;
    virtual void SetRestoredSettingsFlag() = 0;
};

class CDatabaseFiles {
public:
    CDatabaseFiles(CRDMDB& db, CDbFilesEnv& env) : db_(db), env_(env) {}

    // 1 the user folder holds files, 2 created and filled, 0 no access to the root.
    int CreateUserDatabase(int market);
    // 1, or 0 when a folder cannot be created.
    int CreateUserFolders();
    // The backup of the common database: 0 written, 1 not.
    int CloseCommonDB(int market);
    // The restore from the backup set: 0 restored and reopened, 1 or 2 not.
    int RefreshDatabases(int market);
    // Removes the common database's backup set from the market's BACKUP
    // folder; files already gone are passed over, nothing is reported.
    void DeleteBackupFiles(int market);
    void PreserveClientMaster(int market);
    void PreserveDebarredClients(int market);
    // Takes in the user's retained database once: it is deleted only after
    // every take-in succeeded, else it stays for the next logon.
    void BackupIndividualDB(int market);

    // The common backup set: file names and their backup names.
    static const std::vector<std::string>& CommonBackupFiles();
    static std::string BackupName(const std::string& file);
    static const std::vector<std::string>& UserFiles();
    // Written when a backup set is complete, listing its files; a restore needs it.
    static constexpr const char kBackupCompleteMark[] = "BackupComplete.mrk";
    // The files of the completed backup set; empty when there is none.
    std::vector<std::string> CompletedBackupSet(int market);

    // Paths ("L:\VRANCDDB-QWX\" ...), each ending in '\'.
    std::string RootFolder(int market);
    std::string UserFolder(int market);
    std::string CommonFolder(int market);
    std::string BackupFolder(int market);
    std::string InstallerFolder();

private:
    // A user id names the user's folders in five digits at most; one that
    // does not fit is refused with a text, never folded onto another's.
    bool UserIdFits(int market);
    void PreserveClients(int market, int32_t record, const std::vector<std::string>& files, bool debarred);

    CRDMDB& db_;
    CDbFilesEnv& env_;
};
