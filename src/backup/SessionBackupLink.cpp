/*
 * Answers the backup engine's requests from the running application. Methods that need the session
 * object fetch it anew on each call and return a fixed answer when there is none, so no pointer to
 * it is kept. The test for an open user database and the opening itself pick the market by the
 * same rule, so both speak of the same database.
 */
#include "backup/SessionBackupLink.h"

#include <cstring>

#include "app/CAppSession.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/Window.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"

namespace backup {

namespace {

constexpr int kMarketCD = 1, kMarketCM = 0;

// The market whose user database a run reads: the derivatives one while it
// is logged on, else the capital market's.
int UserDbMarket(const CAppSession& s) { return s.IsMarketLoggedOn(kMarketCD) ? kMarketCD : kMarketCM; }

}  // namespace

CKorvexDB* CSessionBackupLink::Database() {
    CAppSession* s = GetAppSession();
    return s != nullptr ? s->m_pDatabase : nullptr;
}

BackupSessionValues CSessionBackupLink::Session() {
    BackupSessionValues v;
    CAppSession* s = GetAppSession();
    // Without a session the caller gets the record's initial values.
    if (s == nullptr) return v;
    const CMarketSession& m = s->GetMarketSession(kMarketCD);
    v.logged_on = m.m_LoggedOn.load() != 0;
    // This comes from the session and logged_on from one market, so neither is simply the opposite
    // of the other.
    v.logged_off = s->GetLoggedOffFlag() != 0;
    v.user_type = m.m_UserType;
    v.member_type = m.m_UserCategory;
    // The length is bounded by the array, so an id that fills it without a closing zero is still
    // read correctly.
    v.broker_id.assign(m.m_MemberId, strnlen(m.m_MemberId, sizeof m.m_MemberId));
    v.logon_reply_received = m.m_LogonReplyReceived != 0;
    v.reply_user_id = m.m_ReplyUserId;
    v.reply_branch_id = m.m_ReplyBranchId;
    v.session_user_id = s->GetMarketUserId(kMarketCD);
    return v;
}

int CSessionBackupLink::PriceDecimals(const std::string& symbol) {
    CAppSession* s = GetAppSession();
    if (s == nullptr) return 7;
    // The key is at most 10 characters without trailing blanks: "ABC       " is looked up as
    // "ABC".
    std::string key = symbol.substr(0, 10);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return s->GetUtility().GetPriceDecimals(key);
}

bool CSessionBackupLink::IsUserDbOpen() {
    CAppSession* s = GetAppSession();
    // The flag is looked up by the calling thread's index, so the answer holds for that thread
    // only.
    return s != nullptr && s->GetUserDbFlag(s->GetThreadIndex(GetCurrentThreadId()), UserDbMarket(*s)) != 0;
}

bool CSessionBackupLink::OpenUserDb() {
    CAppSession* s = GetAppSession();
    return s != nullptr && s->OpenIndividualDB(UserDbMarket(*s)) != 0;
}

void CSessionBackupLink::ShowMessage(const std::string& text, UINT type) { AfxMessageBox(text.c_str(), type); }

void CSessionBackupLink::WriteAppLog(const std::string& text) { CUtility::WriteAppLog(text); }

// The host clock now, not its last tick: a dialog opened before the first
// tick would read 0.
int64_t CSessionBackupLink::HostTime() { return GetSysTime().ComputeHostTime(); }

std::string CSessionBackupLink::DataFolder() { return CUtility::GetPath(kMarketCD, 0); }

bool CSessionBackupLink::FreeBytes(const std::string& path, uint64_t& bytes) {
    uint64_t total = 0;
    return platform::FreeSpace(path, bytes, total);
}

}  // namespace backup
