/*
 * Runs CDatabaseFiles on real database files in a temporary folder: making the user database,
 * backing up and restoring the common one, and taking in client and user data that an installer
 * kept. FakeEnv links files_ to the fixture's db_, so whatever files_ opens or closes is what the
 * tests then read. SetUp points the drive letters, the registry and the session's user ids at the
 * temporary tree before the engine starts. The user database must be made before OpenBoth can open
 * it, and the databases are closed before their live files are moved or damaged. Threads that
 * compete for the files work through a CRDMDB of their own.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "localdb/DatabaseFiles.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/tests/DbRootTest.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "runtime/tests/FakeSessionLink.h"

namespace fs = std::filesystem;

namespace {

// Gives the folder User812 and the dictionary User812.dbd that the tests look for by name.
constexpr int kUser = 812;

// Carries out the open and close requests on the given CRDMDB and takes its answers from that
// object's real state. Messages and the two flags are only recorded, for the tests to inspect.
class FakeEnv : public CDbFilesEnv {
public:
    explicit FakeEnv(CRDMDB& db) : db_(db) {}
    int CurrentMarket() override { return 1; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // A context has a task while its database is open; number -1 is the common database and the
    // others are markets.
    bool IsCommonOpen() override { return db_.GetDbContext(-1)->task != nullptr; }
    bool OpenCommonDatabase() override { return db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) == 0; }
    // Closing a database that is not open counts as success.
    bool CloseCommonDatabase() override { return !IsCommonOpen() || db_.CloseDatabase(-1, nullptr) == 0; }
    bool IsUserOpen(int m) override { return db_.GetDbContext(int16_t(m))->task != nullptr; }
    // The name comes from kUser and not from the session, so it stays User812 even when a test
    // changes the session's id.
    bool OpenUserDatabase(int m) override {
        return db_.OpenDatabase(0, ("User" + std::to_string(kUser)).c_str(), "s", int16_t(m), nullptr) == 0;
    }
    void MarkRefreshDone() override { refreshMarked = true; }
    void SetRestoredSettingsFlag() override { restoredSettings = true; }

    std::vector<std::string> messages;
    bool refreshMarked = false, restoredSettings = false;

private:
    CRDMDB& db_;
};

// Drive L holds the database root, drive A the installer's backup folder.
class DatabaseFilesTest : public dbtest::DbRootTest {
protected:
    // The folders, drive map, registry and session are in place before StartRoot, because the
    // paths are worked out from them. The old registry folder is remembered for TearDown.
    void SetUp() override {
        tmp_ = dbtest::MakeTempFolder("ldbfiles");
        ASSERT_FALSE(tmp_.empty());
        fs::create_directories(tmp_ + "/L/VRANCDDB-QWX");
        fs::create_directories(tmp_ + "/A/BackUpCDDB-QWX");
        root_ = tmp_ + "/L/VRANCDDB-QWX";
        installer_ = tmp_ + "/A/BackUpCDDB-QWX";
        platform::SetDriveMap({{'L', tmp_ + "/L"}, {'A', tmp_ + "/A"}});
        // The paths' drives and user ids come from the session; no
        // "BackUPDrive" is set, so the installer's drive is A.
        savedRegistry_ = platform::RegistryFolder();
        fs::create_directories(tmp_ + "/registry");
        platform::SetRegistryFolder(tmp_ + "/registry");
        session_.profiles[0].logDrive = session_.profiles[1].logDrive = "L";
        session_.userIds = {kUser, kUser};
        // A fatal failure inside StartRoot returns from that function alone; the wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        // Ten seconds lets competing threads wait for each other instead of being refused; the
        // test that wants a refusal lowers it for one call.
        platform::dbengine::SetLockWaitMs(10000);
    }
    void TearDown() override {
        // The databases are closed before the folder that holds their files is removed.
        CloseAll();
        db_.TerminateTFS();
        platform::ResetDriveMap();
        platform::SetRegistryFolder(savedRegistry_);
        dbtest::RemoveFolder(tmp_);
    }
    void OpenBoth() {
        ASSERT_TRUE(env_.OpenCommonDatabase());
        ASSERT_TRUE(env_.OpenUserDatabase(1));
    }
    // Stores n contracts with tokens from 5000 up, so 40 gives 5000 to 5039 and 0 adds none.
    // CloseCommonDB needs contracts to be present, or it makes no backup.
    void AddContracts(int n) {
        for (int i = 0; i < n; ++i) {
            ldb_security_info s{};
            s.token = 5000 + i;
            std::memcpy(s.instrument_name, "FUTCUR", 6);
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
        }
    }
    // The record starts zeroed, so copying the bare characters leaves the texts terminated. The
    // account must fit its field, as nothing here cuts it.
    static ldb_client_info Client(const char* acc) {
        ldb_client_info c{};
        std::memcpy(c.account_number, acc, strlen(acc));
        std::memcpy(c.broker_id, "22222", 5);
        return c;
    }
    std::string UserDir() { return root_ + "/User" + std::to_string(kUser); }

    std::string tmp_, installer_, savedRegistry_;
    FakeSessionLink session_;
    // Members are built in order of declaration: env_ refers to db_ from the base class, and
    // files_ refers to both, so files_ has to stay last.
    FakeEnv env_{db_};
    CDatabaseFiles files_{db_, env_};
};

TEST_F(DatabaseFilesTest, UserDatabaseIsMadeFromInitialOnce) {
    fs::create_directories(UserDir());  // an empty folder is filled
    // Answer 2 means the database was made now; 1, further down, means the folder already had
    // files.
    EXPECT_EQ(files_.CreateUserDatabase(1), 2);
    EXPECT_TRUE(fs::exists(UserDir() + "/User812.dbd"));
    // The dictionary must carry the user's name and not remain under the name of the initial set.
    EXPECT_FALSE(fs::exists(UserDir() + "/IdvVranCDDB.dbd"));
    EXPECT_TRUE(fs::exists(UserDir() + "/ldbseqnoinfo.dat"));
    OpenBoth();
    ldb_portf_info e{};
    // This record marks the database, so that a second creation replacing the files would show as
    // a lost record.
    std::memcpy(e.portfolio_name, "KEEP", 4);
    ASSERT_EQ(db_.AddPortfRecord(e, 1), 0);
    CloseAll();
    EXPECT_EQ(files_.CreateUserDatabase(1), 1);  // a folder with files is left alone
    OpenBoth();
    EXPECT_EQ(All<ldb_portf_info>(1, REC_USR_PORTF).size(), 1u);
}

TEST_F(DatabaseFilesTest, FilesAlreadyInTheUserFolderAreNotOverwritten) {
    // A partly filled folder answers 1 and keeps its files; an empty folder
    // with one file already copied keeps that file when filled.
    fs::create_directories(UserDir());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the next call.
    std::ofstream(UserDir() + "/ldbimvol.dat") << "mine";
    EXPECT_EQ(files_.CreateUserDatabase(1), 1);
    std::ifstream in(UserDir() + "/ldbimvol.dat");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "mine");
}

TEST_F(DatabaseFilesTest, UserDataFoldersAreCreated) {
    EXPECT_EQ(files_.CreateUserFolders(), 1);
    EXPECT_TRUE(fs::is_directory(tmp_ + "/L/VranCDData-QWX/CD/User812"));
    EXPECT_TRUE(fs::is_directory(tmp_ + "/L/VranCDData-QWX/Images"));
    EXPECT_TRUE(fs::is_directory(tmp_ + "/L/VranCDData-QWX/Colour"));
    // Folders that already exist are a success too.
    EXPECT_EQ(files_.CreateUserFolders(), 1);
}

TEST_F(DatabaseFilesTest, AnEmptyCommonDatabaseIsNeverBackedUp) {
    // No contract has been added, so the call answers 1 and does not even make the BACKUP folder.
    EXPECT_EQ(files_.CloseCommonDB(1), 1);
    EXPECT_FALSE(fs::exists(root_ + "/BACKUP"));
}

// Backup while another thread reads, damage, restore, every record back.
TEST_F(DatabaseFilesTest, BackupUnderAReaderThenRestoreOverDamagedFiles) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    AddContracts(40);

    // The main thread and the reader share these without a lock, hence atomics.
    std::atomic<bool> stop{false}, reading{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        // The reader has its own CRDMDB, and with it its own context and locks, so it competes
        // with the backup as a separate user of the files.
        CRDMDB other;
        // A failure here ends the thread's function only; reading then stays false, and the
        // bounded wait below still comes to an end.
        ASSERT_EQ(other.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        LDB_DB_CONTEXT* c = other.GetDbContext(-1);
        ldb_security_info s{};
        while (!stop) {
            // The read lock is taken and freed on every pass, which gives the backup openings
            // between passes. Only passes that got the lock are counted.
            if (other.Engine().RecLock(REC_COM_SECURITY, c->dbn, "r", c) == 0) {
                for (int r = other.Engine().RecFirstRead(REC_COM_SECURITY, c->dbn, &s, c); r == 0;
                     r = other.Engine().RecNextRead(c->dbn, &s, c)) {
                }
                other.Engine().RecFree(REC_COM_SECURITY, c->dbn, c);
                ++reads;
            }
            reading = true;
        }
        other.CloseDatabase(-1, nullptr);
    });
    // Waits until the reader has tried at least one pass, so that the backup really meets it. The
    // bound keeps a reader that failed to start from hanging the test.
    for (int i = 0; i < 100000 && !reading; ++i) std::this_thread::yield();
    EXPECT_EQ(files_.CloseCommonDB(1), 0);
    // The reader loops until this is set, so it has to come before the join.
    stop = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_TRUE(fs::exists(root_ + "/BACKUP/" + CDatabaseFiles::kBackupCompleteMark));
    EXPECT_TRUE(fs::exists(root_ + "/BACKUP/Baksec.dat"));
    EXPECT_TRUE(fs::exists(root_ + "/BACKUP/ComVranCDDB.bak"));

    CloseAll();
    {  // damage the live contract file
        // Truncating throws away the whole contract file; the 40 records found at the end can then
        // only come from the backup.
        std::ofstream out(root_ + "/ComVranCDDB/ldbsec.dat", std::ios::binary | std::ios::trunc);
        out << "garbage that is no store";
    }
    EXPECT_EQ(files_.RefreshDatabases(1), 0);
    EXPECT_TRUE(env_.refreshMarked);
    // The restore closes the databases for its work and must leave the common one open again.
    ASSERT_TRUE(env_.IsCommonOpen());
    EXPECT_EQ(All<ldb_security_info>(-1, REC_COM_SECURITY).size(), 40u);
}

// A restore while another thread keeps the common database open replaces
// the live contents under it; that thread then reads the restored records.
TEST_F(DatabaseFilesTest, RestoreUnderAnotherThreadsOpenDatabase) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    // The backup will hold tokens 5000 to 5004. Token 9999 follows after it, making six live
    // records, and the restore has to bring the number back to five.
    AddContracts(5);
    ASSERT_EQ(files_.CloseCommonDB(1), 0);
    OpenBoth();
    AddContracts(0);
    ldb_security_info extra{};
    extra.token = 9999;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, extra), 0);  // written after the backup: gone after the restore
    ASSERT_EQ(All<ldb_security_info>(-1, REC_COM_SECURITY).size(), 6u);

    std::mutex m;
    std::condition_variable cv;
    // Guarded by m; each side waits on cv for the number the other one sets.
    int stage = 0;  // 1 the other thread has it open, 2 the restore is done
    size_t seenAfter = 0;
    std::thread other([&] {
        CRDMDB db;
        // The result is kept and not asserted, since returning here would leave stage at 0 and the
        // main thread waiting forever.
        const bool opened = db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) == 0;
        {
            std::lock_guard<std::mutex> g(m);
            stage = 1;
        }
        cv.notify_all();
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return stage == 2; });
        // Released before reading, as the records need no protection from m.
        g.unlock();
        if (!opened) return;
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        ldb_security_info s{};
        if (db.Engine().RecLock(REC_COM_SECURITY, c->dbn, "r", c) == 0) {
            for (int r = db.Engine().RecFirstRead(REC_COM_SECURITY, c->dbn, &s, c); r == 0;
                 r = db.Engine().RecNextRead(c->dbn, &s, c))
                ++seenAfter;
            db.Engine().RecFree(REC_COM_SECURITY, c->dbn, c);
        }
        db.CloseDatabase(-1, nullptr);
    });
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return stage == 1; });
    }
    // Runs while the other thread sits in its wait with the database open, and without m held.
    EXPECT_EQ(files_.RefreshDatabases(1), 0);
    {
        std::lock_guard<std::mutex> g(m);
        stage = 2;
    }
    cv.notify_all();
    other.join();
    // Read after the join, so the plain counter needs no lock. A 6 here would mean the thread
    // still saw the contents from before the restore.
    EXPECT_EQ(seenAfter, 5u);
    EXPECT_EQ(All<ldb_security_info>(-1, REC_COM_SECURITY).size(), 5u);
}

TEST_F(DatabaseFilesTest, AnInterruptedBackupIsNeverRestored) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    AddContracts(3);
    ASSERT_EQ(files_.CloseCommonDB(1), 0);
    // A backup that stopped part-way leaves no mark.
    fs::remove(root_ + "/BACKUP/" + CDatabaseFiles::kBackupCompleteMark);
    OpenBoth();
    // Without the mark the restore is refused with 1, although the backup files themselves are all
    // there.
    EXPECT_EQ(files_.RefreshDatabases(1), 1);
    EXPECT_TRUE(env_.IsCommonOpen());  // nothing was closed
}

TEST_F(DatabaseFilesTest, AMissingBackupFileRefusesTheRestoreBeforeClosingAnything) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    AddContracts(3);
    ASSERT_EQ(files_.CloseCommonDB(1), 0);
    // The mark is still in place; one absent file must be enough to refuse.
    fs::remove(root_ + "/BACKUP/Bakhilo.ka");
    OpenBoth();
    EXPECT_EQ(files_.RefreshDatabases(1), 1);
    EXPECT_TRUE(env_.IsCommonOpen());
}

// The installer's client files are taken in once, then gone.
TEST_F(DatabaseFilesTest, InstallerClientFilesAreTakenInOnce) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    // Real client files are produced by storing the clients, closing, and copying the files to the
    // installer's folder; the live records are then deleted.
    ASSERT_EQ(db_.AddClient(Client("C1")), 0);
    ASSERT_EQ(db_.AddClient(Client("C2")), 0);
    CloseAll();
    for (const char* f : {"ComVranCDDB.dbd", "ldbclientinfo.dat", "ldbclientinfoaccname.ka", "ldbclientinfoacc.kb"})
        fs::copy_file(root_ + "/ComVranCDDB/" + f, installer_ + "/" + f);
    OpenBoth();
    ASSERT_EQ(db_.DeleteClient(Client("C1")), 0);
    ASSERT_EQ(db_.DeleteClient(Client("C2")), 0);
    // The installer's files now hold one client that is missing here, C1, and one that is present,
    // C2.
    ASSERT_EQ(db_.AddClient(Client("C2")), 0);  // already present: left out of the restore, logged

    files_.PreserveClientMaster(1);
    files_.PreserveDebarredClients(1);  // no debarred files: nothing
    // C1 came back and C2 was not doubled.
    EXPECT_EQ(All<ldb_client_info>(-1, REC_COM_CLIENT).size(), 2u);
    EXPECT_FALSE(fs::exists(installer_ + "/ldbclientinfo.dat"));
    EXPECT_TRUE(fs::exists(installer_ + "/ComVranCDDB.dbd"));  // kept for the debarred clients
    EXPECT_FALSE(fs::exists(root_ + "/TempComVranCDDB"));

    // A repeated call must do no harm, as the installer's data file is gone by now.
    files_.PreserveClientMaster(1);  // a second logon finds nothing to take in
    EXPECT_EQ(All<ldb_client_info>(-1, REC_COM_CLIENT).size(), 2u);
}

// Client files that could not be taken in stay for the next logon.
TEST_F(DatabaseFilesTest, InstallerClientFilesStayWhenTheirRestoreIsRefused) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    ASSERT_EQ(db_.AddClient(Client("C1")), 0);
    CloseAll();
    for (const char* f : {"ComVranCDDB.dbd", "ldbclientinfo.dat", "ldbclientinfoaccname.ka", "ldbclientinfoacc.kb"})
        fs::copy_file(root_ + "/ComVranCDDB/" + f, installer_ + "/" + f);
    OpenBoth();
    ASSERT_EQ(db_.DeleteClient(Client("C1")), 0);

    std::mutex m;
    std::condition_variable cv;
    int stage = 0;  // 1 the client type is held, 2 let it go
    // Holds the client type with a write lock in an open transaction until stage 2, so that the
    // restore's writes are refused.
    std::thread holder([&] {
        CRDMDB db;
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        // The order matters: the database must be open before a transaction can begin, and the
        // transaction comes before the lock. The first failure skips the rest and leaves held
        // false.
        bool held = db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) == 0 && db.Engine().TrBegin(c) == 0 &&
                    db.Engine().RecLock(REC_COM_CLIENT, c->dbn, "w", c) == 0;
        {
            std::lock_guard<std::mutex> g(m);
            // A failure is reported as -1, so the main thread, which waits for anything but 0,
            // wakes in both cases.
            stage = held ? 1 : -1;
        }
        cv.notify_all();
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return stage == 2; });
        g.unlock();
        // Aborting lets go of the lock and writes nothing.
        if (held) db.Engine().TrAbort(c);
        db.CloseDatabase(-1, nullptr);
    });
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return stage != 0; });
    }
    const bool held = stage == 1;
    // Fifty milliseconds make the refusal come quickly; the long wait is put back before anything
    // else runs.
    platform::dbengine::SetLockWaitMs(50);
    if (held) files_.PreserveClientMaster(1);
    platform::dbengine::SetLockWaitMs(10000);
    {
        std::lock_guard<std::mutex> g(m);
        stage = 2;
    }
    cv.notify_all();
    holder.join();
    // Checked after the join on purpose: a fatal assertion returns from the test, and destroying a
    // thread that is still joinable ends the whole program.
    ASSERT_TRUE(held);
    // The source files stay while the temporary copy is cleared away, so the take-in can start
    // afresh.
    EXPECT_TRUE(fs::exists(installer_ + "/ldbclientinfo.dat"));
    EXPECT_FALSE(fs::exists(root_ + "/TempComVranCDDB"));
    EXPECT_EQ(db_.IsClientPresent("C1", "22222"), kLdbNotFound);

    files_.PreserveClientMaster(1);  // the next logon takes them in
    EXPECT_EQ(db_.IsClientPresent("C1", "22222"), kLdbExists);
    EXPECT_FALSE(fs::exists(installer_ + "/ldbclientinfo.dat"));
}

TEST_F(DatabaseFilesTest, InstallerDebarredClientsAreTakenInWithTheDictionary) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    ASSERT_EQ(db_.AddDebarredClient(Client("D1")), 0);
    CloseAll();
    // The debarred clients have a data file and two key files of their own, and need the same
    // dictionary as the client master.
    for (const char* f : {"ComVranCDDB.dbd", "ldbdebarredcliinfo.dat", "ldbdebarredclientinfoaccname.ki",
                          "ldbdebarredclientinfoacc.kj"})
        fs::copy_file(root_ + "/ComVranCDDB/" + f, installer_ + "/" + f);
    OpenBoth();
    ASSERT_EQ(db_.DeleteDebarredClient(Client("D1")), 0);
    ASSERT_EQ(db_.IsDebarredClient("D1", "22222"), kLdbNotFound);
    // With no client master files the call must leave the dictionary for the call after it.
    files_.PreserveClientMaster(1);  // no client master files: nothing
    files_.PreserveDebarredClients(1);
    EXPECT_EQ(db_.IsDebarredClient("D1", "22222"), kLdbExists);
    // Once the debarred clients are in, the dictionary is deleted too; PreserveClientMaster alone
    // kept it in the earlier test.
    EXPECT_TRUE(fs::is_empty(installer_));
}

// The retained database on another file system: a take-in that fails (the
// user database is not open) keeps it for the next logon; the next one takes
// it in and deletes it; taking the same records in again adds none twice.
TEST_F(DatabaseFilesTest, RetainedUserDatabaseStaysUntilItIsTakenIn) {
    // mkdtemp replaces the six X's inside this string, so afterwards it holds the real folder
    // name.
    std::string other = "/dev/shm/ldbretained-XXXXXX";
    struct stat a, b;
    // Files cannot be renamed from one file system to another, so this case needs two devices: the
    // test is skipped when /dev/shm is absent or on the same device as tmp_. mkdtemp comes last,
    // so no folder is made when an earlier condition already skips.
    if (stat("/dev/shm", &b) != 0 || stat(tmp_.c_str(), &a) != 0 || a.st_dev == b.st_dev || !mkdtemp(other.data()))
        GTEST_SKIP() << "no second file system";
    // TearDown removes tmp_ only. The destructor removes the second folder on every way out, a
    // failed assertion included.
    struct Cleanup {
        std::string path;
        ~Cleanup() { dbtest::RemoveFolder(path); }
    } cleanup{other};
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    ldb_portf_info p{};
    std::memcpy(p.portfolio_name, "MINE", 4);
    p.kind = 'U';
    p.token = 7;
    ASSERT_EQ(db_.AddPortfRecord(p, 1), 0);
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 77, "SD77", 1), 0);
    CloseAll();
    installer_ = other + "/BackUpCDDB-QWX";
    fs::create_directories(installer_ + "/CD");
    const std::string retained = installer_ + "/CD/User812", spare = other + "/spare";
    fs::copy(UserDir(), retained, fs::copy_options::recursive);
    // The spare stays outside the installer's folder, so the first take-in cannot delete it.
    fs::copy(UserDir(), spare, fs::copy_options::recursive);
    // The live folder goes away so that a fresh database without the two records is made in its
    // place.
    fs::remove_all(UserDir());
    // Drive A moves to the second file system, in step with the new installer_ path.
    platform::SetDriveMap({{'L', tmp_ + "/L"}, {'A', other}});
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);

    files_.BackupIndividualDB(1);  // the user database is not open: nothing can be taken in
    // The failed attempt keeps the retained database under its own names and leaves no temporary
    // folder behind.
    EXPECT_TRUE(fs::exists(retained + "/User812.dbd"));
    EXPECT_FALSE(fs::exists(retained + "/TempUser812.dbd"));
    EXPECT_FALSE(fs::exists(root_ + "/TempUser812"));

    OpenBoth();
    files_.BackupIndividualDB(1);
    EXPECT_EQ(All<ldb_portf_info>(1, REC_USR_PORTF).size(), 1u);
    EXPECT_EQ(All<ldb_shortdescriptor_info>(1, REC_USR_SHORTDESC).size(), 1u);
    EXPECT_FALSE(fs::exists(retained));
    EXPECT_FALSE(fs::exists(root_ + "/TempUser812"));

    fs::copy(spare, retained, fs::copy_options::recursive);  // the same records once more
    // Both records are already in the database; the take-in still counts as done, so the folder is
    // deleted and the numbers stay at one.
    files_.BackupIndividualDB(1);
    EXPECT_EQ(All<ldb_portf_info>(1, REC_USR_PORTF).size(), 1u);
    EXPECT_EQ(All<ldb_shortdescriptor_info>(1, REC_USR_SHORTDESC).size(), 1u);
    EXPECT_FALSE(fs::exists(retained));
}

// A user id of more than five digits has no folder of its own: refused with
// a text, never folded onto the folder of the user its last digits name.
TEST_F(DatabaseFilesTest, AUserIdThatDoesNotFitTheFolderNameIsRefused) {
    // 23456 is what cutting 123456 to its last five digits would give; this folder stands for that
    // other user's data and must survive.
    fs::create_directories(installer_ + "/CD/User23456");
    session_.userIds[1] = 123456;
    // Refusal answers 0, distinct from 1 for a folder with files and 2 for a database just made.
    EXPECT_EQ(files_.CreateUserDatabase(1), 0);
    EXPECT_EQ(files_.CreateUserFolders(), 0);
    files_.BackupIndividualDB(1);
    EXPECT_TRUE(fs::exists(installer_ + "/CD/User23456"));
    EXPECT_FALSE(fs::exists(root_ + "/User23456"));
    EXPECT_FALSE(env_.restoredSettings);
    ASSERT_FALSE(env_.messages.empty());
    // The text shown has to name the full id, not a shortened one.
    EXPECT_NE(env_.messages.back().find("123456"), std::string::npos);
}

TEST_F(DatabaseFilesTest, RetainedUserDatabaseIsTakenIn) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    ldb_portf_info p{};
    std::memcpy(p.portfolio_name, "MINE", 4);
    p.kind = 'U';
    ASSERT_EQ(db_.AddPortfRecord(p, 1), 0);
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 77, "SD77", 1), 0);
    // A recognisable number, so that the sequence read back can be told from one the fresh
    // database starts with.
    ldb_unique_seq_info seq{4242};
    ASSERT_EQ(Add(1, REC_USR_UNIQUE_SEQ, seq), 0);
    ldb_ord_default_info defaults{};
    std::memcpy(defaults.default_quantity, "7", 1);
    std::memcpy(defaults.remarks, "HEDGE DESK", 10);
    defaults.quantity_mode = 2;
    ASSERT_EQ(db_.AddOrdDefault(defaults, 1), 0);
    CloseAll();
    // The user database is retained by an installer, and a fresh one made.
    fs::create_directories(installer_ + "/CD");
    // The source and target lie in the same temporary tree, so a rename is enough here, unlike in
    // the test with two file systems.
    fs::rename(UserDir(), installer_ + "/CD/User812");
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    // The fresh database starts without portfolio records, so the one found later must have been
    // taken in.
    EXPECT_TRUE(All<ldb_portf_info>(1, REC_USR_PORTF).empty());

    files_.BackupIndividualDB(1);
    EXPECT_TRUE(env_.restoredSettings);
    EXPECT_EQ(All<ldb_portf_info>(1, REC_USR_PORTF).size(), 1u);
    EXPECT_EQ(All<ldb_shortdescriptor_info>(1, REC_USR_SHORTDESC).size(), 1u);
    auto seqs = All<ldb_unique_seq_info>(1, REC_USR_UNIQUE_SEQ);
    ASSERT_FALSE(seqs.empty());
    EXPECT_EQ(seqs[0].value, 4242);
    // The order-entry default comes back whole, its remarks with it.
    ldb_ord_default_info back{};
    ASSERT_EQ(db_.GetOrdDefault(back, 1), 0);
    EXPECT_STREQ(back.remarks, "HEDGE DESK");
    EXPECT_STREQ(back.default_quantity, "7");
    EXPECT_EQ(static_cast<int16_t>(back.quantity_mode), 2);
    // A table that was empty in the retained database must not gain records.
    EXPECT_TRUE(All<ldb_transaction_cost_inst>(1, REC_USR_TRANSACTION_COST).empty());
    EXPECT_FALSE(fs::exists(installer_ + "/CD/User812"));
    EXPECT_FALSE(fs::exists(root_ + "/TempUser812"));
}

// The folder as a machine that stopped mid-commit leaves it: the journal
// holds a transaction over two files that neither file has yet.
std::string g_stoppedCopyFrom, g_stoppedCopyTo;
// Copies the user folder at step 0 of a commit, before the files have the changes. Clearing the
// target disarms the hook, so later commits copy nothing, and it also tells the test that the copy
// was made.
void CopyAtFirstStoreCommit(int step, int) {
    if (step != 0 || g_stoppedCopyTo.empty()) return;
    fs::copy(g_stoppedCopyFrom, g_stoppedCopyTo, fs::copy_options::recursive);
    g_stoppedCopyTo.clear();
}

TEST_F(DatabaseFilesTest, ARetainedUserDatabaseIsTakenInWithTheTransactionsOfItsJournal) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    fs::create_directories(installer_ + "/CD");
    g_stoppedCopyFrom = UserDir();
    g_stoppedCopyTo = installer_ + "/CD/User812";
    // Installed after both paths are set and shortly before the batch, so the batch's commit is
    // the one it catches.
    platform::dbengine::SetCommitStepHook(&CopyAtFirstStoreCommit);
    // The batch joins the two adds into one transaction over two files, which is what puts them
    // into the journal.
    ASSERT_EQ(db_.BeginBatch(1), 0);
    ldb_portf_info p{};
    std::memcpy(p.portfolio_name, "MINE", 4);
    p.kind = 'U';
    ASSERT_EQ(db_.AddPortfRecord(p, 1), 0);
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 77, "SD77", 1), 0);
    ASSERT_EQ(db_.EndBatch(1), 0);
    platform::dbengine::SetCommitStepHook(nullptr);
    ASSERT_TRUE(g_stoppedCopyTo.empty()) << "the transaction committed over one file: no journal to carry";
    CloseAll();
    // With the live folder gone, the two records can only come from the copied folder and its
    // journal.
    fs::remove_all(UserDir());
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();

    files_.BackupIndividualDB(1);
    // Finding both records shows that the journal was applied during the take-in, as the copied
    // files lacked them.
    EXPECT_EQ(All<ldb_portf_info>(1, REC_USR_PORTF).size(), 1u);
    EXPECT_EQ(All<ldb_shortdescriptor_info>(1, REC_USR_SHORTDESC).size(), 1u);
    EXPECT_FALSE(fs::exists(installer_ + "/CD/User812"));
}

}  // namespace

namespace {

TEST_F(DatabaseFilesTest, DeletingTheBackupSetPassesOverMissingFiles) {
    ASSERT_EQ(files_.CreateUserDatabase(1), 2);
    OpenBoth();
    AddContracts(2);
    ASSERT_EQ(files_.CloseCommonDB(1), 0);
    const std::string backup = root_ + "/BACKUP/";
    const std::string first = backup + CDatabaseFiles::BackupName(CDatabaseFiles::CommonBackupFiles().front());
    ASSERT_TRUE(fs::exists(first));
    // The first file of the set is missing, so stopping there would leave all the others in place.
    fs::remove(first);  // one already gone
    // A file that is not part of the set has to survive the deletion.
    std::ofstream(backup + "other.txt") << "kept";
    files_.DeleteBackupFiles(1);
    for (const std::string& name : CDatabaseFiles::CommonBackupFiles())
        EXPECT_FALSE(fs::exists(backup + CDatabaseFiles::BackupName(name))) << name;
    EXPECT_TRUE(fs::exists(backup + "other.txt"));
    fs::remove_all(backup);
    files_.DeleteBackupFiles(1);  // the folder is made again, nothing to delete
    EXPECT_TRUE(fs::is_directory(backup));
}

}  // namespace
