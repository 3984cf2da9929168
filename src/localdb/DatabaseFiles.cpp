#include "localdb/DatabaseFiles.h"

#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

#include <cstring>

#include "localdb/Dictionaries.h"
#include "platform/base/WinErrors.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"

namespace {

const char kTempCommon[] = "TempComVranCDDB";
const std::vector<std::string> kClientFiles = {"ldbclientinfo.dat", "ldbclientinfoaccname.ka",
                                               "ldbclientinfoacc.kb"};
const std::vector<std::string> kDebarredFiles = {"ldbdebarredcliinfo.dat", "ldbdebarredclientinfoaccname.ki",
                                                 "ldbdebarredclientinfoacc.kj"};

// A user id in a path: decimal, at most five digits.
std::string UserIdText(int id) { return std::to_string(id); }

// The user id of the market's session record (0 without a session).
int UserIdOf(int market) {
    const CSessionLink* session = GetSessionLink();
    return session != nullptr ? session->GetMarketUserId(market) : 0;
}

// Creates a folder; true when it was made or already exists.
bool EnsureFolder(const std::string& path) {
    return platform::CreateFolder(path) || platform::LastFileError() == ERROR_ALREADY_EXISTS ||
           platform::FolderExists(path);
}

bool HasEntries(const std::string& folder) { return !platform::FindFiles(folder + "*.*").empty(); }

// Reads every record of a type in storage order from a context.
template <class R>
std::vector<R> ReadAll(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t record, bool firstOnly = false) {
    std::vector<R> out;
    if (e.RecLock(record, c->dbn, "r", c) != 0) return out;
    R r{};
    for (int16_t s = e.RecFirstRead(record, c->dbn, &r, c); s == 0; s = e.RecNextRead(c->dbn, &r, c)) {
        out.push_back(r);
        if (firstOnly) break;
    }
    e.RecFree(record, c->dbn, c);
    return out;
}

}  // namespace

const std::vector<std::string>& CDatabaseFiles::CommonBackupFiles() {
    static const std::vector<std::string> files = {
        "ComVranCDDB.dbd", "ldbhilo.dat", "ldbhilo.ka", "ldbmkt.dat", "ldbmkt.ke", "ldbmkt.kf", "ldboi.dat",
        "ldboi.ko", "ldbonoff.dat", "ldbpar.dat", "ldbpar.ks", "ldbpar.kt", "ldbpar.ku", "ldbrpt1.dat", "ldbrpt1.kx",
        "ldbrpt2.dat", "ldbrpt2.ky", "ldbrpt3.dat", "ldbrpt3.kz", "ldbsec.dat", "ldbsec.kep", "ldbsec.kp",
        "ldbsec.kq", "ldbsec.kr", "ldbsec.ku", "ldbsec.kv", "ldbSpMkt.dat", "ldbSpMkt.kt", "ldbstatus.dat",
        "ldbindex.dat", "ldbind.ki", "ldbind.kj", "ldbind.kk", "ldbind.kl", "ldbbcmp.dat", "ldbind.kb", "ldbind.kc",
        "ldbseccompname.kt", "ldbasset.dat", "ldbasset.kp", "ldbasset.kq", "ldbasset.kr", "ldbsym.kt",
        "ldbspdcontractinfo.dat", "ldbspdconttok.kt", "ldbspdcontcomptok.ku", "ldbspdconcomExpDate.kw",
        "ldbspdconttok2.kt", "ldbccilmkt.dat", "ldbccilmkt.ka"};
    return files;
}

std::string CDatabaseFiles::BackupName(const std::string& file) {
    if (file == "ComVranCDDB.dbd") return "ComVranCDDB.bak";
    if (file.compare(0, 3, "ldb") == 0) return "Bak" + file.substr(3);
    return file;
}

const std::vector<std::string>& CDatabaseFiles::UserFiles() {
    static const std::vector<std::string> files = {
        "IdvVranCDDB.dbd", "ldbimvol.dat", "ldbimvol.ka", "ldbmsg.dat", "ldbmsg.ka", "ldbmsg.kb", "ldbmsg.kc",
        "ldbmsg.ke", "ldbmsg.ks", "ldbmsgfilter.dat", "ldbmsgfilter.ka", "ldbportf.dat", "ldbportf.kp",
        "ldbportf.kq", "ldbportf.kr", "ldbshortdesc.dat", "ldbshortdesc.ka", "ldbshortdesc.kb", "ldbshortdesc.kc",
        "ldbuserinfo.dat", "ldbuserinfoflag.ka", "ldbuserinfoseq.kb", "ldbwatchcomp.dat", "ldbwatchcompline.km",
        "ldbwatchcomprecord.kn", "ldbwatchinfo.dat", "ldbwatchinforecord.ko", "ldbord.dat", "ldbord.ka", "ldbord.kb",
        "ldbord.kc", "ldbord.kd", "ldbord.kg", "ldbord.kh", "ldbord.ki", "ldbord.kz", "ldbord.kj", "ldbord.kl",
        "ldbord.kk", "ldbtmpord.dat", "ldbtmp.ka", "ldbtmp.kb", "ldbtmp.kc", "ldbtmp.kd", "ldbtmp.kg", "ldbtmp.kh",
        "ldbtmp.ki", "ldbtmp.kj", "ldbtmp.kz", "ldbspdord.dat", "ldbspdordinstsymb1.ka", "ldbspdordinstsymb2.ka",
        "ldbspdordinstsymb12.ka", "ldbspdordnumltstus.ks", "ldbspdordltstusordtyp.ka", "ldbexpl.dat", "ldbexpl.ka",
        "ldbexpl.kb", "ldbexpl.kc", "ldbexpl.kd", "ldbgvup.dat", "ldbgvup.ka", "ldbgvup.kb", "ldbgvup.kk",
        "ldbopnp.dat", "ldbopnp.ka", "ldbopnp.kb", "ldborddef.dat", "ldbordentlim.dat", "ldboel.kc",
        "ldbordentrylim.dat", "ldbordentl.ka", "ldbordentl.kb", "ldbcmmkt.dat", "ldbcmmkt.kv", "ldbopnppro.dat",
        "ldbopnppro.ka", "ldbopnppro.kb", "ldbsuoql.dat", "ldbsuoqlsym.ka", "ldbsqltm.dat", "ldbsuoqltmlohi.ka",
        "ldbintseqno.dat", "ldbseqnolohi.ka", "ldbord.km", "ldbauctionord.dat", "ldbauctionord.ka",
        "ldbauctionord.kb", "ldbauctionord.kc", "ldbauctionord.kd", "ldbauctionord.kg", "ldbauctionord.ki",
        "ldbauctionord.kz", "ldbauctionord.kj", "ldbauctionord.kl", "ldbauctionord.km", "ldbord.kn",
        "ldbassetvolforintrate.dat", "ldbassetvolforintrate.ka", "ldbnetposinfo.dat", "ldbnetposinfo.ka",
        "ldbord.ko", "ldbord.kp", "ldbtransactioncostinst.dat", "ldbtransactioncostinst.ka", "ldbmsg.kf",
        "ldbseqnoinfo.dat"};
    return files;
}

// The folders come from the utility's paths of the market (its LogDrive and
// user id). A user database lies below the database root under its own
// name, where the engine opens it ("User" and the id).
std::string CDatabaseFiles::RootFolder(int market) { return CUtility::GetPath(static_cast<int16_t>(market), 4) + "\\"; }
std::string CDatabaseFiles::UserFolder(int market) {
    return RootFolder(market) + "User" + UserIdText(UserIdOf(market)) + "\\";
}
std::string CDatabaseFiles::CommonFolder(int market) { return RootFolder(market) + "ComVranCDDB\\"; }
std::string CDatabaseFiles::BackupFolder(int market) { return CUtility::GetPath(static_cast<int16_t>(market), 5) + "\\"; }
std::string CDatabaseFiles::InstallerFolder() { return CUtility::GetBackupFolder(0, "", 0, 1); }

bool CDatabaseFiles::UserIdFits(int market) {
    const int id = UserIdOf(market);
    if (id >= 0 && id <= 99999) return true;
    env_.ShowMessage("User Id " + std::to_string(id) + " does not fit a user database folder");
    return false;
}

int CDatabaseFiles::CreateUserDatabase(int market) {
    if (!UserIdFits(market)) return 0;
    const std::string root = RootFolder(market);
    if (!platform::CreateFolder(root) && platform::LastFileError() != ERROR_ALREADY_EXISTS) {
        env_.ShowMessage(root);
        return 0;
    }
    const std::string user = UserFolder(market);
    if (platform::FolderExists(user) && HasEntries(user)) return 1;
    if (!EnsureFolder(user)) return 0;
    const std::string initial = root + "INITIAL\\";
    for (const std::string& name : UserFiles()) {
        if (!platform::FileExists(initial + name)) continue;
        platform::CopyFile(initial + name, user + name, true);  // never over a file already there
    }
    const std::string dict = "User" + UserIdText(UserIdOf(market)) + ".dbd";
    if (platform::FileExists(user + "IdvVranCDDB.dbd") && !platform::FileExists(user + dict))
        platform::MoveFile(user + "IdvVranCDDB.dbd", user + dict);
    return 2;
}

int CDatabaseFiles::CreateUserFolders() {
    const int market = env_.CurrentMarket();
    if (!UserIdFits(market)) return 0;
    const auto path = [market](int16_t kind) { return CUtility::GetPath(static_cast<int16_t>(market), kind); };
    std::vector<std::string> folders = {path(0)};
    if (market == 1) folders.push_back(path(0) + "\\CD");
    folders.push_back(path(3));  // the market's user folder
    folders.push_back(path(2));  // Images
    folders.push_back(path(1));  // Colour
    for (const std::string& f : folders)
        if (!platform::CreateFolder(f) && platform::LastFileError() != ERROR_ALREADY_EXISTS) return 0;
    return 1;
}

int CDatabaseFiles::CloseCommonDB(int market) {
    env_.OpenCommonDatabase();
    if (db_.HasContracts() == kLdbNotFound) return 1;  // an empty database is never backed up
    if (!env_.CloseCommonDatabase()) env_.ShowMessage("Error while closing  common database");
    const std::string backup = BackupFolder(market);
    if (!platform::CreateFolderTree(backup)) return 1;
    // The mark goes first and comes back last, so a set left part-way by a
    // failed or interrupted backup is never restored.
    platform::DeleteFile(backup + kBackupCompleteMark);
    if (platform::FileExists(backup + kBackupCompleteMark)) return 1;
    // Files of the set that this database has no store for (report tables,
    // keys no record uses) are not part of its backup; the mark lists the
    // files written, and a restore needs every one of them.
    const std::string common = CommonFolder(market);
    std::string manifest;
    for (const std::string& name : CommonBackupFiles()) {
        if (!platform::FileExists(common + name)) continue;
        if (!platform::CopyFile(common + name, backup + BackupName(name), false)) return 1;
        manifest += name + "\n";
    }
    platform::CrtFilePtr mark(platform::FOpen(backup + kBackupCompleteMark, "wb"));
    if (!mark || platform::FPuts(manifest.c_str(), mark.get()) < 0 || platform::FCommit(mark.get()) != 0) {
        mark.reset();
        platform::DeleteFile(backup + kBackupCompleteMark);
        return 1;
    }
    return 0;
}

std::vector<std::string> CDatabaseFiles::CompletedBackupSet(int market) {
    std::vector<std::string> names;
    platform::CrtFilePtr mark(platform::FOpen(BackupFolder(market) + kBackupCompleteMark, "rb"));
    if (!mark) return names;
    char line[256];
    while (platform::FGets(line, sizeof line, mark.get())) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        for (const std::string& known : CommonBackupFiles())
            if (known == name) names.push_back(name);  // only names of the set, never a path
    }
    return names;
}

int CDatabaseFiles::RefreshDatabases(int market) {
    env_.MarkRefreshDone();
    const std::string backup = BackupFolder(market);
    const std::vector<std::string> set = CompletedBackupSet(market);
    if (set.empty()) return 1;  // no backup, or one that never completed
    for (const std::string& name : set) {
        platform::CrtFilePtr f(platform::FOpen(backup + BackupName(name), "rb"));
        if (!f) return 1;
    }
    if (!env_.CloseCommonDatabase()) env_.ShowMessage("Error while closing  common database");
    const std::string common = CommonFolder(market);
    for (const std::string& name : set)
        if (!platform::CopyFile(backup + BackupName(name), common + name, false)) return 2;
    if (!env_.IsCommonOpen() && !env_.OpenCommonDatabase()) {
        env_.ShowMessage("Error while opening  common database");
        return 1;
    }
    if (!env_.IsUserOpen(market) && !env_.OpenUserDatabase(market)) {
        env_.ShowMessage("Error while opening  Individual database");
        return 1;
    }
    if (db_.HasContracts() == kLdbNotFound) {
        DeleteBackupFiles(market);
        platform::DeleteFile(backup + kBackupCompleteMark);
        return 1;
    }
    db_.InitParticipantsIfEmpty();
    db_.SetCommonStatusFlag();
    return 0;
}

void CDatabaseFiles::DeleteBackupFiles(int market) {
    const std::string backup = BackupFolder(market);
    platform::CreateFolder(backup.substr(0, backup.size() - 1));  // an existing folder or a failure is passed over
    for (const std::string& name : CommonBackupFiles()) platform::DeleteFile(backup + BackupName(name));
}

void CDatabaseFiles::PreserveClients(int market, int32_t record, const std::vector<std::string>& files,
                                     bool debarred) {
    const std::string installer = InstallerFolder();
    if (!platform::FileExists(installer + files[0])) return;
    const std::string temp = RootFolder(market) + kTempCommon + "\\";
    bool takenIn = false;
    if (EnsureFolder(temp)) {
        platform::CopyFile(installer + "ComVranCDDB.dbd", temp + kTempCommon + ".dbd", false);
        for (const std::string& f : files) platform::CopyFile(installer + f, temp + f, false);

        CRDMDB tempDb;
        LDB_DB_CONTEXT ctx;
        if (tempDb.OpenDatabase(0, kTempCommon, "s", LDB_MARKET_EXPLICIT, &ctx) == kLdbOk) {
            std::vector<ldb_client_info> list;
            for (const ldb_client_info& r : ReadAll<ldb_client_info>(tempDb.Engine(), &ctx, record)) {
                ldb_client_info copy{};
                std::memcpy(copy.account_number, r.account_number, sizeof copy.account_number);
                std::memcpy(copy.client_name, r.client_name, sizeof copy.client_name);
                std::memcpy(copy.participant_id, r.participant_id, sizeof copy.participant_id);
                std::memcpy(copy.broker_id, r.broker_id, sizeof copy.broker_id);
                copy.user_id = r.user_id;
                std::memcpy(copy.pan, r.pan, sizeof copy.pan);
                list.push_back(copy);
            }
            takenIn = list.empty() || (debarred ? db_.RestoreDebClients(list) : db_.RestoreClients(list)) == 0;
            tempDb.CloseDatabase(LDB_MARKET_EXPLICIT, &ctx);
        } else if (ctx.task) {
            tempDb.CloseDatabase(LDB_MARKET_EXPLICIT, &ctx);
        }
    }
    // The installer's files are taken in once; files that could not be taken
    // in (a refused lock, a temporary database that did not open) stay for
    // the next logon instead of losing their clients.
    if (takenIn) {
        for (const std::string& f : files) platform::DeleteFile(installer + f);
        // The dictionary serves both take-ins: it stays while a client or
        // debarred-client file stays for a retry.
        bool anyKept = false;
        for (const auto* set : {&kClientFiles, &kDebarredFiles})
            for (const std::string& f : *set) anyKept |= platform::FileExists(installer + f);
        if (debarred && !anyKept) platform::DeleteFile(installer + "ComVranCDDB.dbd");
    }
    platform::DeleteFolderTree(temp);
}

void CDatabaseFiles::PreserveClientMaster(int market) { PreserveClients(market, REC_COM_CLIENT, kClientFiles, false); }

void CDatabaseFiles::PreserveDebarredClients(int market) {
    PreserveClients(market, REC_COM_DEBARREDCLI, kDebarredFiles, true);
}

void CDatabaseFiles::BackupIndividualDB(int market) {
    if (!UserIdFits(market)) return;
    const std::string id = UserIdText(UserIdOf(market));
    std::string retained = CUtility::GetBackupFolder(market, "", 1, 1);
    retained.pop_back();  // the folder itself, without its closing backslash
    const std::string tempName = "TempUser" + id;
    const std::string temp = RootFolder(market) + tempName;
    const bool haveRetained = platform::FolderExists(retained);
    if (!haveRetained && !platform::FolderExists(temp)) return;
    env_.SetRestoredSettingsFlag();
    if (haveRetained) {
        // A temporary folder beside the retained database is what an
        // interrupted move had copied: it goes. (Without the retained
        // database it is the only copy, and is taken in as it stands.)
        if (platform::FolderExists(temp) && !platform::DeleteFolderTree(temp)) return;
        // Across file systems the move copies, syncs, then deletes; when it
        // fails the retained database stays where it is for the next logon.
        if (!platform::MoveFile(retained, temp, false)) return;
    }
    const std::string userDict = temp + "\\User" + id + ".dbd", tempDict = temp + "\\" + tempName + ".dbd";
    bool takenIn = platform::CopyFile(userDict, tempDict, false);
    // The user database's journal (transactions over several of its files
    // that its files may not all hold yet) goes with it under the new name,
    // or the temporary database would read those files without it.
    const std::string userJournal = temp + "\\User" + id + ".journal";
    const std::string tempJournal = temp + "\\" + tempName + ".journal";
    if (takenIn && platform::FileExists(userJournal)) takenIn = platform::CopyFile(userJournal, tempJournal, false);
    if (takenIn) {
        CRDMDB tempDb;
        LDB_DB_CONTEXT ctx;
        takenIn = tempDb.OpenDatabase(0, tempName.c_str(), "s", LDB_MARKET_EXPLICIT, &ctx) == kLdbOk;
        if (takenIn) {
            CRDMAppDatabase& e = tempDb.Engine();
            const int16_t m = int16_t(market);
            auto defaults = ReadAll<ldb_ord_default_info>(e, &ctx, REC_USR_ORD_DEFAULT, true);
            if (!defaults.empty()) takenIn &= db_.RestoreOrdDefault(defaults[0], m) == 0;
            auto secDes = ReadAll<ldb_shortdescriptor_info>(e, &ctx, REC_USR_SHORTDESC);
            if (!secDes.empty()) takenIn &= db_.RestoreSecDes(secDes, m) == 0;
            auto portfolios = ReadAll<ldb_portf_info>(e, &ctx, REC_USR_PORTF);
            if (!portfolios.empty()) takenIn &= db_.RestorePortfolios(portfolios, m) == 0;
            auto costs = ReadAll<ldb_transaction_cost_inst>(e, &ctx, REC_USR_TRANSACTION_COST);
            if (!costs.empty()) takenIn &= db_.RestoreTransactionCost(costs, m) == 0;
            auto seq = ReadAll<ldb_unique_seq_info>(e, &ctx, REC_USR_UNIQUE_SEQ, true);
            if (!seq.empty()) takenIn &= db_.RestoreUniqueSeqNo(&seq[0].value, m) == 0;
        }
        if (ctx.task) tempDb.CloseDatabase(LDB_MARKET_EXPLICIT, &ctx);
    }
    if (takenIn) {
        platform::DeleteFolderTree(temp);
        return;
    }
    // Not taken in whole: the retained database goes back for the next logon
    // (what was taken in is skipped by key then).
    platform::DeleteFile(tempDict);
    if (platform::FileExists(tempJournal)) platform::DeleteFile(tempJournal);
    platform::MoveFile(temp, retained, false);
}
