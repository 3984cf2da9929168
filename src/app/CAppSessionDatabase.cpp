#include "app/CAppSession.h"

#include <cstdio>
#include <string>

#include "app/CAppRegistry.h"
#include "app/CAppSessionDatabaseFiles.h"
#include "common/WindowMessages.h"
#include "localdb/CRDMDB.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "runtime/CKorvThread.h"
#include "runtime/CRegistry.h"
#include "runtime/CUtility.h"

// The calling thread's contexts on the common database (context -1) and on
// each market's user database (context 0 or 1), with the session's per-thread
// flags, and the fan-outs that have every UI thread open or close its own.
// A flag is set only after an open succeeded and cleared only after a close
// did, so a failed close is tried again later. A thread that is not in the
// thread table keeps no flags: its opens and closes go to the database as
// asked.

namespace {

constexpr char kCommonDbName[] = "ComVranCDDB";
constexpr int16_t kCommonContext = LDB_MARKET_COMMON;
constexpr int kMainFrameKind = 0;
constexpr int kMessageServerHandlerKind = 27;

int CallingThread(const CAppSession& s) { return s.GetThreadIndex(GetCurrentThreadId()); }

std::string UserDbName(int userId) { return "User" + std::to_string(userId); }

void ShowThreadError(const char* format, int thread) {
    char text[96];
    std::snprintf(text, sizeof text, format, thread);
    AfxMessageBox(text, MB_OK);
}

// The hidden window of UI thread i when its thread object and window live.
HWND LiveThreadWindow(const CAppSession& s, int thread) {
    if (s.GetThread(thread) == nullptr) return nullptr;
    HWND window = CKorvThread::GetThreadWindow(thread);
    return window != nullptr && ::IsWindow(window) ? window : nullptr;
}

}  // namespace

// ---- the calling thread --------------------------------------------------------

int CAppSession::OpenCommonDB(int /*market*/) {
    const int thread = CallingThread(*this);
    if (GetCommonDbFlag(thread)) return 1;
    const int opened =
        m_pDatabase != nullptr && m_pDatabase->OpenDatabase(0, kCommonDbName, "s", kCommonContext, nullptr) == kLdbOk
            ? 1
            : 0;
    SetCommonDbFlag(thread, opened);
    return opened;
}

int CAppSession::CloseCommonDB() {
    const int thread = CallingThread(*this);
    if (thread >= 0 && !GetCommonDbFlag(thread)) return 1;
    if (m_pDatabase == nullptr || m_pDatabase->CloseDatabase(kCommonContext, nullptr) != kLdbOk) return 0;
    SetCommonDbFlag(thread, 0);
    return 1;
}

int CAppSession::OpenUserContext(int thread, int market, int userId) {
    const int opened = m_pDatabase != nullptr && m_pDatabase->OpenDatabase(0, UserDbName(userId).c_str(), "s",
                                                                           static_cast<int16_t>(market), nullptr) == kLdbOk
                           ? 1
                           : 0;
    SetUserDbFlag(thread, market, opened);
    return opened;
}

namespace {
// Makes sure the user's folder exists with its dictionary; the result is kept
// in the session.
int MakeUserFolder(CAppSession& s, int market) {
    CAppSessionDbFilesEnv env(s);
    std::unique_ptr<CDatabaseFiles> files = MakeSessionDatabaseFiles(s, env);
    const int result = files ? files->CreateUserDatabase(market) : 0;
    s.m_CreateUserDbResult.store(result);
    if (result == 0) AfxMessageBox("Error while making the Local Database User Specific directory", MB_OK);
    return result;
}
}  // namespace

int CAppSession::OpenIndividualDB(int market) {
    if (!ValidMarket(market) || MakeUserFolder(*this, market) == 0) return 0;
    const int thread = CallingThread(*this);
    if (GetUserDbFlag(thread, market)) return 1;
    if (!OpenUserContext(thread, market, GetMarketUserId(market))) return 0;

    // Housekeeping after a first open; each outcome is the routine's own.
    // The take-in of a retained user database finds the folder itself and
    // removes it once everything is taken in: a take-in that fails keeps it
    // for the next logon.
    CAppSessionDbFilesEnv env(*this);
    if (std::unique_ptr<CDatabaseFiles> files = MakeSessionDatabaseFiles(*this, env)) {
        files->PreserveClientMaster(market);
        files->PreserveDebarredClients(market);
        files->BackupIndividualDB(market);
    }
    CRegistry key;
    if (key.Open(HKEY_CURRENT_USER, CAppRegistry::kRootPath, "Application Settings", 1) == 1)
        key.WriteString(market == 1 ? "DBRetentionDrive_CD" : "DBRetentionDrive", "A");
    return 1;
}

int CAppSession::CloseIndividualDB(int market) {
    if (!ValidMarket(market)) return 1;
    const int thread = CallingThread(*this);
    if (thread >= 0 && !GetUserDbFlag(thread, market)) return 1;
    if (m_pDatabase == nullptr || m_pDatabase->CloseDatabase(static_cast<int16_t>(market), nullptr) != kLdbOk)
        return 0;
    SetUserDbFlag(thread, market, 0);
    return 1;
}

int CAppSession::OpenUserDBIfPresent(int market, int userId) {
    if (!ValidMarket(market)) return 0;
    const int thread = CallingThread(*this);
    if (GetUserDbFlag(thread, market)) return 1;
    const std::string folder = CUtility::GetPath(static_cast<int16_t>(market), 4) + "\\" + UserDbName(userId);
    if (!platform::FolderExists(folder)) return 0;
    return OpenUserContext(thread, market, userId);
}

int CAppSession::OpenIndividualDBForUpload(int market) {
    if (!ValidMarket(market) || MakeUserFolder(*this, market) == 0) return 0;
    const int thread = CallingThread(*this);
    if (GetUserDbFlag(thread, market)) return 1;
    return OpenUserContext(thread, market, GetMarketUserId(market));
}

int CAppSession::OpenUploadUserDB(int market) {
    if (!ValidMarket(market) || m_pDatabase == nullptr) return 0;
    const bool opened = m_pDatabase->OpenDatabase(0, UserDbName(GetMarketUserId(market)).c_str(), "s",
                                                  static_cast<int16_t>(market), nullptr) == kLdbOk;
    m_UploadDbOpen.store(opened ? 1 : 0);
    return opened ? 1 : 0;
}

int CAppSession::CloseUploadUserDB(int market) {
    if (!ValidMarket(market) || !m_UploadDbOpen.load()) return 1;
    if (m_pDatabase == nullptr || m_pDatabase->CloseDatabase(static_cast<int16_t>(market), nullptr) != kLdbOk)
        return 0;
    m_UploadDbOpen.store(0);
    return 1;
}

// ---- every thread, from the main thread ------------------------------------------

int CAppSession::OpenCommonDatabases(int market) {
    int stoppedAt = -1;
    for (int i = 0; i < kThreadSlots && stoppedAt < 0; ++i) {
        if (i == 0) {
            if (!GetCommonDbFlag(0) && !OpenCommonDB(market)) stoppedAt = 0;
            continue;
        }
        HWND window = LiveThreadWindow(*this, i);
        if (window == nullptr) continue;
        ::SendMessage(window, WM_THREAD_OPEN_COMMON_DB, static_cast<WPARAM>(market), 0);
        if (!GetCommonDbFlag(i)) stoppedAt = i;
    }
    if (stoppedAt < 0) return 1;
    ShowThreadError("Error while opening  common database for thread %d", stoppedAt);
    return 0;
}

int CAppSession::OpenIndividualDatabases(int market) {
    if (!ValidMarket(market)) return 0;
    int stoppedAt = -1;
    for (int i = 0; i < kThreadSlots && stoppedAt < 0; ++i) {
        if (i == 0) {
            if (!GetUserDbFlag(0, market) && !OpenIndividualDB(market)) stoppedAt = 0;
            continue;
        }
        HWND window = LiveThreadWindow(*this, i);
        if (window == nullptr) continue;
        ::SendMessage(window, WM_THREAD_OPEN_INDIVIDUAL_DB, static_cast<WPARAM>(market), 0);
        if (!GetUserDbFlag(i, market)) stoppedAt = i;
    }
    if (stoppedAt < 0) return 1;
    ShowThreadError("Error while opening  individual database for thread %d", stoppedAt);
    return 0;
}

int CAppSession::CloseCommonDatabases() {
    for (int i = 0; i < kThreadSlots; ++i) {
        if (i == 0) {
            if (!CloseCommonDB()) ShowThreadError("Error while closing common database for thread %d", 0);
            continue;
        }
        HWND window = LiveThreadWindow(*this, i);
        if (window == nullptr) continue;
        ::SendMessage(window, WM_THREAD_CLOSE_COMMON_DB, 0, 0);
        if (GetCommonDbFlag(i)) ShowThreadError("Error while closing common database for thread %d", i);
    }
    return 1;
}

int CAppSession::CloseIndividualDatabases(int market) {
    if (!ValidMarket(market)) return 1;
    for (int i = 0; i < kThreadSlots; ++i) {
        if (i == 0) {
            // The main frame closes the main thread's context and reports its
            // own failure.
            CWnd* frame = GetRegisteredWindow(kMainFrameKind, 0);
            if (IsValidWindow(frame)) frame->SendMessage(WM_THREAD_CLOSE_INDIVIDUAL_DB, static_cast<WPARAM>(market), 0);
            continue;
        }
        // The message server's handler first lets go of what it holds of the
        // user database on its thread.
        TASK_INFO handler{};
        if (GetRegistryEntry(kMessageServerHandlerKind, 0, handler) && handler.thread_id != 0 &&
            handler.thread_id == m_ThreadIds[static_cast<size_t>(i)].load() && IsValidWindow(handler.window))
            handler.window->SendMessage(WM_THREAD_CLOSE_INDIVIDUAL_DB, static_cast<WPARAM>(market), 0);
        HWND window = LiveThreadWindow(*this, i);
        if (window == nullptr) continue;
        ::SendMessage(window, WM_THREAD_CLOSE_INDIVIDUAL_DB, static_cast<WPARAM>(market), 0);
        if (GetUserDbFlag(i, market)) ShowThreadError("Error while closing individual database for thread %d", i);
    }
    return 1;
}

// ---- the database file routines' view of the session ---------------------------------

int CAppSessionDbFilesEnv::CurrentMarket() { return m_Session.GetCurrentMarket(); }

void CAppSessionDbFilesEnv::ShowMessage(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK); }

bool CAppSessionDbFilesEnv::IsCommonOpen() {
    return m_Session.GetCommonDbFlag(CallingThread(m_Session)) != 0;
}

bool CAppSessionDbFilesEnv::OpenCommonDatabase() { return m_Session.OpenCommonDB(CurrentMarket()) != 0; }

bool CAppSessionDbFilesEnv::CloseCommonDatabase() { return m_Session.CloseCommonDB() != 0; }

bool CAppSessionDbFilesEnv::IsUserOpen(int market) {
    return m_Session.GetUserDbFlag(CallingThread(m_Session), market) != 0;
}

// The routines reopen a context they closed; the housekeeping of a first open
// is not run again.
bool CAppSessionDbFilesEnv::OpenUserDatabase(int market) { return m_Session.OpenIndividualDBForUpload(market) != 0; }

void CAppSessionDbFilesEnv::MarkRefreshDone() { m_Session.m_DbRefreshDone.store(1); }

void CAppSessionDbFilesEnv::SetRestoredSettingsFlag() { m_Session.m_ResetView = 1; }

std::unique_ptr<CDatabaseFiles> MakeSessionDatabaseFiles(CAppSession& session, CAppSessionDbFilesEnv& env) {
    auto* db = dynamic_cast<CRDMDB*>(session.m_pDatabase);
    return db != nullptr ? std::make_unique<CDatabaseFiles>(*db, env) : nullptr;
}
