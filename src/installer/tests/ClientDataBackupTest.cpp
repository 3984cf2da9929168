// The client data saved before an upgrade, in the new and the old layout.
#include "InstallerFixture.h"
#include "installer/InstallerNames.h"

namespace installertest {
namespace {

using ClientData = InstallerTest;

// Put, Text and Exists take paths relative to the test's root, and Native() turns such a path into
// a real one. Drive D is the folder drives/D there, and the backup lies beside the application
// folder, not inside it.
const std::string kApp = "drives/D/VranCDDB-QWX";
const std::string kBackup = "drives/D/BackUpCDDB-QWX";

// Only the first name of the two sets in the braces is used, while the three lists below go in
// whole. The counts of 13 further down rest on this: twelve names from here plus one dictionary,
// so a longer list changes them too.
std::vector<std::string> UserFiles() {
    std::vector<std::string> files;
    // data() gives both sets the same pointer type, which the braced list needs if the arrays
    // differ in length.
    for (auto set : {installer::kOrderDefaultFiles.data(), installer::kSequenceNumberFiles.data()}) files.push_back(set[0]);
    for (const char* f : installer::kShortDescriptorFiles) files.push_back(f);
    for (const char* f : installer::kPortfolioFiles) files.push_back(f);
    for (const char* f : installer::kTransactionCostFiles) files.push_back(f);
    return files;  // twelve; the dictionary is the thirteenth
}

// Runs both halves of the backup, the common client files first and then the users' files. "CD" is
// also the folder below the backup where the tests look for the users.
void Save(CInstallerDlg& d) {
    d.BackupClientData();
    d.BackupUserDatabases("CD");
}

TEST_F(ClientData, NothingInstalledOnTheChosenDriveCreatesNothing) {
    // The dialog opens with drive D chosen, so data on drive C must not count as an installation.
    Put("drives/C/VranCDDB-QWX/ComVranCDDB/ldbclientinfo.dat", "other drive");
    CInstallerDlg& d = Open();
    Save(d);
    EXPECT_FALSE(Exists(kBackup));
    EXPECT_TRUE(fs::is_empty(Native("drives/D")));
}

TEST_F(ClientData, NewLayoutSavesTheClientMasterAndThirteenFilesPerUser) {
    for (const char* f : installer::kClientMasterFiles) Put(kApp + "/ComVranCDDB/" + f, std::string("common ") + f);
    for (const char* user : {"User11", "User22"}) {
        // The inner parentheses build a std::string first; adding the literal straight to user
        // would add two pointers and not compile.
        for (const std::string& f : UserFiles()) Put(kApp + "/" + user + "/" + f, user + (" " + f));
        Put(kApp + "/" + user + "/" + user + ".dbd", "dictionary");
    }
    Put(kApp + "/User22/ldbportf.dat", "");  // an empty set file is still a file
    // This file and the next three bear a name that a user's folder also holds, so only the
    // folder's own name can keep them out of the backup's CD folder.
    Put(kApp + "/INITIAL/ldborddef.dat", "not a user");
    Put(kApp + "/BACKUP/ldborddef.dat", "not a user");
    Put(kApp + "/user33/ldborddef.dat", "lower case is not a user");
    Put(kApp + "/ComVranCDDB/ldborddef.dat", "common");
    CInstallerDlg& d = Open();
    Save(d);
    EXPECT_FALSE(d.OldLayout());
    for (const char* f : installer::kClientMasterFiles) EXPECT_EQ(Text(kBackup + "/" + f), std::string("common ") + f);
    EXPECT_EQ(FilesBelow(kBackup + "/CD/User11"), 13);
    EXPECT_EQ(FilesBelow(kBackup + "/CD/User22"), 13);
    EXPECT_EQ(Text(kBackup + "/CD/User11/User11.dbd"), "dictionary");
    EXPECT_EQ(Text(kBackup + "/CD/User22/ldbshortdesc.kc"), "User22 ldbshortdesc.kc");
    for (const char* other : {"INITIAL", "BACKUP", "user33", "ComVranCDDB"}) EXPECT_FALSE(Exists(kBackup + "/CD/" + other));
    // This second folder belongs to the old layout alone, as the next test shows.
    EXPECT_FALSE(Exists("drives/D/VFXD_CLI_BACKUP"));
    EXPECT_EQ(d.Failures(), 0);
}

TEST_F(ClientData, OldLayoutSavesTwiceAndRenamesTheDictionaryOnlyInTheNewFolder) {
    // The old layout has the client file directly in the application folder and the users below
    // CD.
    Put(kApp + "/ldbclientinfo.dat", "clients");
    for (const std::string& f : UserFiles()) Put(kApp + "/CD/User11/" + f, f);
    Put(kApp + "/CD/User11/IdvVranCDDB.dbd", "old dictionary");
    CInstallerDlg& d = Open();
    Save(d);
    EXPECT_TRUE(d.OldLayout());
    EXPECT_EQ(Text(kBackup + "/ldbclientinfo.dat"), "clients");
    EXPECT_EQ(Text("drives/D/VFXD_CLI_BACKUP/ldbclientinfo.dat"), "clients");
    EXPECT_EQ(Text(kBackup + "/CD/User11/User11.dbd"), "old dictionary");
    EXPECT_EQ(Text("drives/D/VFXD_CLI_BACKUP/CD/User11/IdvVranCDDB.dbd"), "old dictionary");
    // Twelve files and the renamed dictionary make 13; a dictionary left under its old name as
    // well would make 14.
    EXPECT_EQ(FilesBelow(kBackup + "/CD/User11"), 13);
    EXPECT_EQ(FilesBelow("drives/D/VFXD_CLI_BACKUP/CD/User11"), 13);
}

TEST_F(ClientData, AMissingSetIsSkippedOldFilesAreOverwrittenAndTheEarlierBackupGoes) {
    Put(kApp + "/ComVranCDDB/ldbclientinfo.dat", "new clients");
    // This user has two of the thirteen files, so the backup must carry on past the absent ones.
    Put(kApp + "/User11/ldborddef.dat", "defaults");
    Put(kApp + "/User11/ldbseqnoinfo.dat", "sequence");
    Put(kBackup + "/ldbclientinfo.dat", "stale clients");
    Put("drives/D/VRANCD_CLIENT_BACKUP/x/y.dat", "earlier");
    CInstallerDlg& d = Open();
    Save(d);
    EXPECT_EQ(Text(kBackup + "/ldbclientinfo.dat"), "new clients");
    EXPECT_EQ(Text(kBackup + "/CD/User11/ldborddef.dat"), "defaults");
    EXPECT_EQ(Text(kBackup + "/CD/User11/ldbseqnoinfo.dat"), "sequence");
    EXPECT_FALSE(Exists(kBackup + "/CD/User11/ldbportf.dat"));
    EXPECT_FALSE(Exists("drives/D/VRANCD_CLIENT_BACKUP"));
    EXPECT_EQ(d.Failures(), 0);  // what was never there is no failed copy
}

}  // namespace
}  // namespace installertest
