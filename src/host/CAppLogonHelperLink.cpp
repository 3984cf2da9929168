/*
 * Carries out what the logon sequence needs from the rest of the program, passing each request on
 * to the session, its local database, the registry settings or the main window. Nearly all calls
 * are made for one fixed market, whatever the session's current market is. The database may be
 * absent, so methods that use it test the pointer first and return a fallback of their own.
 * Updates from the host go through ApplyUpdate, which can run between BeginUpdateBatch and
 * EndUpdateBatch so that many of them share a commit.
 */
#include "host/CAppLogonHelperLink.h"

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "host/HostLinkServices.h"
#include "host/LdbUpdateMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/CWnd.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"

namespace {
// The market number handed to the settings, registry and database calls below.
constexpr int kCd = 1;
}

CAppLogonHelperLink::CAppLogonHelperLink(CAppSession& session) : m_Session(session) {
    // The offset is looked up at each call, so it follows a change of the current market. The
    // lambda holds the session and not this object, so the session must outlive the utility's use
    // of it.
    m_Session.GetUtility().CurrentMarketOffset = [&session] {
        return session.GetMarketSession(session.GetCurrentMarket()).m_HostTimeOffset.load();
    };
}

CMarketSession& CAppLogonHelperLink::Session() { return m_Session.GetMarketSession(kCd); }

int CAppLogonHelperLink::PostToHost(int slot, int sendMode, const void* message, size_t length) {
    // The send mode travels in a WORD, so only its low 16 bits reach the connection window.
    return m_Session.GetUtility().PostPooledMessage(m_Session.GetConnectionWindowHandle(slot), WM_SEND_TO_HOST,
                                                    static_cast<WORD>(sendMode), message, length);
}

// Settings are read afresh at each call; nothing is cached here.
std::string CAppLogonHelperLink::GetSetting(const std::string& name) { return GetHostSettings().GetValue(kCd, name); }

void CAppLogonHelperLink::SetSystemTimeOutPeriod(int seconds) { CAppRegistry().SetSystemTimeOutPeriod(seconds, kCd); }
int CAppLogonHelperLink::GetUseSystemTimeOut() { return CAppRegistry().GetUseSystemTimeOut(kCd); }
int CAppLogonHelperLink::GetUserTimeOutPeriod() { return CAppRegistry().GetUserTimeOutPeriod(kCd); }

int32_t CAppLogonHelperLink::ProgramVersion() {
    return static_cast<int32_t>(m_Session.m_ProgramVersion.GetVersionNumber());
}
int32_t CAppLogonHelperLink::SecondVersion() {
    return static_cast<int32_t>(m_Session.m_SecondVersion.GetVersionNumber());
}

// The session has the main thread and every UI thread open its own context.
int CAppLogonHelperLink::OpenCommonDBOnAllThreads() { return m_Session.OpenCommonDatabases(kCd) != 0 ? 1 : 0; }
int CAppLogonHelperLink::OpenIndividualDBOnAllThreads() {
    return m_Session.OpenIndividualDatabases(kCd) != 0 ? 1 : 0;
}

// The two calls report success in opposite ways: opening returns non-zero, initialising returns 0.
// The result is 1 only if both succeed. The pointer is tested after the open call, not before it.
int CAppLogonHelperLink::OpenAndInitializeIdvDb() {
    if (m_Session.OpenIndividualDB(kCd) == 0 || m_Session.m_pDatabase == nullptr) return 0;
    return m_Session.m_pDatabase->InitializeIdvDb(kCd) == 0 ? 1 : 0;
}

// The time stays 0 if there is no database, and the result of the read is not checked.
int32_t CAppLogonHelperLink::GetPortfUpdateTime() {
    int32_t t = 0;
    if (m_Session.m_pDatabase != nullptr) m_Session.m_pDatabase->GetPortfUpdateTime(t, kCd);
    return t;
}

// Opens the individual database first, since the logon record is read from it. A result of 0
// covers a missing database, a failed open and a failed read alike, so the caller can't tell them
// apart.
int32_t CAppLogonHelperLink::ReadUserStatusDate() {
    CKorvexDB* db = m_Session.m_pDatabase;
    if (db == nullptr || db->OpenIdvDbOnLogon(kCd) == 0) return 0;  // 1: opened
    ldb_user_logon_info info{};
    return db->GetUpdateTime(&info, kCd) == 0 ? info.last_update_time : 0;
}

int32_t CAppLogonHelperLink::GetLatestContractUpdateTime() {
    return m_Session.m_pDatabase != nullptr ? m_Session.m_pDatabase->GetLastContractUpdateTime(0) : 0;
}
int32_t CAppLogonHelperLink::GetPrecedingParticipant() {
    return m_Session.m_pDatabase != nullptr ? m_Session.m_pDatabase->GetPrecedingParticipant(kCd) : 0;
}
int32_t CAppLogonHelperLink::GetPrecedingInstrument() {
    return m_Session.m_pDatabase != nullptr ? m_Session.m_pDatabase->GetPrecedingInstrument() : 0;
}
int32_t CAppLogonHelperLink::GetLatestAssetUpdateTime() {
    // Without a database this gives -2 where the neighbouring getters give 0, so the caller can
    // tell the case from a time of 0.
    return m_Session.m_pDatabase != nullptr ? m_Session.m_pDatabase->GetLastAssetUpdateTime() : -2;
}

// The common database is refreshed from the master files by the upload;
// here the run only remembers that it asked once.
int CAppLogonHelperLink::RefreshDatabases() {
    m_RefreshDone = 1;
    return 1;
}

int CAppLogonHelperLink::InitialiseDBStatus(int32_t userStatusDate, int32_t hostDatabaseDate) {
    return m_Session.m_pDatabase != nullptr ? m_Session.m_pDatabase->InitialiseDBStatus(userStatusDate,
                                                                                         hostDatabaseDate, kCd)
                                            : 0;
}

int CAppLogonHelperLink::StoreDatabaseDate(int32_t hostDatabaseDate) {
    // Without a database the result is -1, not 0, so a date that was not stored is not taken for a
    // stored one.
    return m_Session.m_pDatabase != nullptr ? m_Session.m_pDatabase->SetUpdateTime(hostDatabaseDate, kCd) : -1;
}

// The contracts of the market (tokens from 1001 on) take the normal market
// status the host reported at logon; no database counts as a failure, which
// makes the update request ask for every record.
int CAppLogonHelperLink::UpdateAllSecurityStatus(int16_t status) {
    constexpr int32_t kFirstMarketToken = 1001;
    if (m_Session.m_pDatabase == nullptr) return 1;
    return m_Session.m_pDatabase->UpdateAllSecurityStatus(status, kCd, kFirstMarketToken, -1);
}

// This flag lives in the session and lasts until it is cleared. It is separate from
// IsIndexInfoConsistent, which asks the database and leaves the flag alone.
void CAppLogonHelperLink::SetIndexInconsistent() { m_Session.m_IndexInfoInconsistent.store(1); }
int CAppLogonHelperLink::IsIndexInconsistent() { return m_Session.m_IndexInfoInconsistent.load(); }
void CAppLogonHelperLink::ClearIndexInconsistent() { m_Session.m_IndexInfoInconsistent.store(0); }

int CAppLogonHelperLink::IsIndexInfoConsistent() {
    // With no database there is nothing to contradict, so the answer is consistent.
    return m_Session.m_pDatabase != nullptr ? m_Session.m_pDatabase->IsIndexInfoConsistent() : 1;
}

// Picks the store routine by transaction code; both codes of a contract or spread update share one
// routine. The result is that routine's own, or -1 if there is no database or the code is not
// listed.
int CAppLogonHelperLink::ApplyUpdate(int16_t code, uint8_t* message, int length) {
    CKorvexDB* db = m_Session.m_pDatabase;
    if (db == nullptr) return -1;
    switch (code) {
    case TC_CONTRACT_UPDATE:
    case TC_CONTRACT_UPDATE_2: return StoreContractUpdate(message, length, *db);
    case TC_SPD_CONTRACT_UPDATE:
    case TC_SPD_CONTRACT_UPDATE_2: return StoreSpreadContractUpdate(message, length, *db);
    case TC_PARTICIPANT_UPDATE: return StoreParticipantUpdate(message, length, *db);
    case TC_INSTRUMENT_UPDATE: return StoreInstrumentUpdate(message, length, *db);
    case TC_SECURITY_STATUS_UPDATE: return StoreSecurityStatusUpdate(message, length, *db);
    case TC_ASSET_UPDATE: return StoreAssetUpdate(message, length, *db, m_Session);
    case TC_INDEX_MAP_UPDATE: return StoreIndexMapUpdate(message, length, *db);
    default: return -1;
    }
}

// The common database's updates and the user's price limits they move; a
// batch that cannot begin leaves each update its own commit.
void CAppLogonHelperLink::BeginUpdateBatch() {
    CKorvexDB* db = m_Session.m_pDatabase;
    // BeginBatch returns 0 on success. Each flag records whether its own batch began, so one can
    // fail without stopping the other.
    m_Batched[0] = db && db->BeginBatch(LDB_MARKET_COMMON) == 0;
    m_Batched[1] = db && db->BeginBatch(kCd) == 0;
}

// Ends only the batches that began, in the reverse of their opening order. The flags are then
// cleared, so a second call does nothing.
void CAppLogonHelperLink::EndUpdateBatch() {
    CKorvexDB* db = m_Session.m_pDatabase;
    if (db && m_Batched[1]) db->EndBatch(kCd);
    if (db && m_Batched[0]) db->EndBatch(LDB_MARKET_COMMON);
    m_Batched[0] = m_Batched[1] = false;
}

int CAppLogonHelperLink::GetLoggedOnMarketCount() { return m_Session.GetLoggedOnMarketCount(); }

void CAppLogonHelperLink::SetHostTime(int32_t exchangeTime) { GetSysTime().SetHostTime(exchangeTime); }

void CAppLogonHelperLink::SetMessageStreams(int multiStream, int streamsLeft) {
    // With no handler set the values are dropped; they are not kept for one set later.
    if (onMessageStreams) onMessageStreams(multiStream, streamsLeft);
}

void CAppLogonHelperLink::AddHoliday(int32_t date) {
    CUtility& u = m_Session.GetUtility();
    // The date is added before the flag is raised, so a raised flag means the list holds at least
    // one date. Repeated dates are not filtered out.
    u.HolidayList.push_back(date);
    u.HolidayListReceived = 1;
}

// The session's current market (what the message server and the windows read).
// CUtility::SetCurrentMarket is the other operation: the hand-over when a
// market leaves while another stays, which keeps the current market as it is.
void CAppLogonHelperLink::SetCurrentMarket(int market) { m_Session.SetCurrentMarket(market); }

void CAppLogonHelperLink::SendToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    // SendMessage returns after the window has handled the message, so lParam may point to the
    // caller's local data. PostToMainFrame returns at once, so anything it points to must live
    // longer.
    if (CWnd* main = m_Session.GetMainFrame()) main->SendMessage(message, wParam, lParam);
}

void CAppLogonHelperLink::PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* main = m_Session.GetMainFrame()) main->PostMessage(message, wParam, lParam);
}

void CAppLogonHelperLink::PostToConnectionWindow(int slot, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window object can outlast its window, so the handle is checked as well as the pointer. A
    // message for a closed slot is dropped without notice.
    if (CWnd* w = m_Session.GetConnectionWindow(slot); w != nullptr && ::IsWindow(w->GetSafeHwnd()))
        w->PostMessage(message, wParam, lParam);
}

void CAppLogonHelperLink::ShowErrorBox(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

void CAppLogonHelperLink::ForwardToOrderHelper(int16_t code, const uint8_t* message, int length) {
    // The pointer is passed on as it is, so a handler that needs the message after the call must
    // copy it.
    if (onOrderHelperMessage) onOrderHelperMessage(code, message, length);
}
