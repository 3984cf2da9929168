/*
 * Receives the report data of both markets and decides by message code what becomes of it. Bhav
 * copy records go straight to a CReport, while interactive records are stored in a replay file and
 * reach their CReport only when WM_REPORT_DONE comes. WM_REPORT_START begins a round by resetting
 * the counters, the file and the progress state the handlers share. m_CurrentMarket follows the
 * last data message, m_DownloadMarket the last interactive record. Progress goes to the status
 * dialog, other news to the logon view.
 */
#include "reports/CReportWnd.h"

#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/HostMessage.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CLogon.h"
#include "host/HostWire.h"
#include "platform/framework/MessageMap.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "reports/CCMReport.h"
#include "reports/CFOReport.h"
#include "reports/CPlainReport.h"
#include "reports/CReport.h"
#include "reports/CReportReprintDialog.h"
#include "reports/CReportStatDialog.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHost.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

IMPLEMENT_DYNCREATE(CReportWnd, CMDIChildView)

BEGIN_MESSAGE_MAP(CReportWnd, CMDIChildView)
    ON_MESSAGE(WM_REPORT_START, OnReportStart)
    ON_MESSAGE(WM_HOST_DATA, OnDataArrived)
    ON_MESSAGE(WM_REPORT_DONE, OnReportDone)
END_MESSAGE_MAP()

namespace {

constexpr const char* kReplayName = "replay.sto";
constexpr const char* kStoreFailed = "Error Storing Data.Quitting..";
constexpr int kReplayCreate = 4;
constexpr int kReplayRead = 1;

// An empty entry means the market's built-in class. A maker counts only for windows built after it
// was set, because their constructor calls MakeReport.
ReportMaker g_Makers[2] = {};

// A received pooled message, given back to its pool on every path.
struct PooledMessage {
    explicit PooledMessage(LPARAM handle) : handle(handle) {
        void* p = nullptr;
        // data stays null when the lock fails, which OnDataArrived tests; the handle is freed in
        // that case too.
        if (handle != 0 && CUtility::LockMessage(handle, &p, 1)) data = static_cast<uint8_t*>(p);
    }
    ~PooledMessage() {
        if (handle != 0) CUtility::FreeMessage(handle, 1);
    }
    // A copy would free the same handle twice.
    PooledMessage(const PooledMessage&) = delete;
    PooledMessage& operator=(const PooledMessage&) = delete;
    LPARAM handle;
    uint8_t* data = nullptr;
};

bool IsBhavCopy(int16_t code) {
    return code == TC_BHAV_INTERIM || code == TC_BHAV_SECURITY || code == TC_BHAV_INDEX || code == TC_BHAV_SPREAD;
}

// A negative type means the code belongs to no interactive report.
bool IsInteractive(int16_t code) { return InteractiveTypeOfCode(code) >= 0; }

}  // namespace

// The caller owns the result and CReportWnd deletes it, so a maker has to return an object made
// with new.
CReport* MakeReport(int market) {
    if (market == 0 || market == 1)
        if (g_Makers[market]) return g_Makers[market]();
    if (market == 0) return new CCMReport();
    if (market == 1) return new CFOReport();
    return new CPlainReport(market);
}

// An empty maker brings the built-in class back; markets other than 0 and 1 are ignored.
void SetReportMaker(int market, ReportMaker maker) {
    if (market == 0 || market == 1) g_Makers[market] = maker;
}

void InstallReports() {
    shell::SetViewClass(kKindReportWnd, RUNTIME_CLASS(CReportWnd));
    InstallReportReprint();
}

CReportWnd::CReportWnd() {
    m_nWindowKind = kKindReportWnd;
    m_pReports[0] = MakeReport(0);
    m_pReports[1] = MakeReport(1);
    m_pStatusDialog = new CReportStatDialog();
    // Both reports are given the same dialog, and the destructor deletes them before it.
    for (CReport* r : m_pReports) r->SetStatusDialog(m_pStatusDialog);
    m_Buffers.assign(kReplayBuffers * kReplaySlot, 0);
}

CReportWnd::~CReportWnd() {
    m_ReplayFile.reset();
    delete m_pReports[0];
    delete m_pReports[1];
    delete m_pStatusDialog;
}

int CReportWnd::GetWindowKind() {
    CAppSession* s = GetAppSession();
    // The window count is added to the kind times 1000: a kind of 7 with 2 windows gives 7002.
    return kKindReportWnd * 1000 + (s ? s->GetWindowCount(kKindReportWnd) : 0);
}

// The folder is that of m_CurrentMarket, so callers set the market first. Its trailing backslash
// is dropped for display. Without a logon view the text goes nowhere.
void CReportWnd::ShowStatus(int id, int withFolder) {
    std::string text = platform::StringText(static_cast<UINT>(id));
    if (withFolder) {
        std::string folder = ReportFolderOf(m_CurrentMarket);
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();
        text += "Dir:" + folder + ".Please Wait....";
    }
    CReportHost& host = GetReportHost();
    if (const HWND logon = host.GetLogonView()) host.PostPooled(logon, WM_REPORT_STATUS, 0, text.c_str(), text.size() + 1);
}

LRESULT CReportWnd::OnReportStart(WPARAM, LPARAM lParam) {
    // The window owns the logon record; its destructor wipes the password.
    std::unique_ptr<REPORT_LOGON_RECORD> record(reinterpret_cast<REPORT_LOGON_RECORD*>(lParam));
    if (record && (record->market == 0 || record->market == 1)) m_pReports[record->market]->SendReportRequest(*record);
    // The reset runs even when no usable record came. Clearing m_UserDetails lets the next data
    // message fill the user texts again.
    m_WrittenCount = 0;
    m_UserDetails = 0;
    std::memset(m_UserText, 0, sizeof m_UserText);
    std::memset(m_MemberText, 0, sizeof m_MemberText);
    m_ReceivedCount = m_TrailerCount = 0;
    m_BroadcastInProgress = 0;
    // Reports count as complete until MarkIncomplete says otherwise.
    for (CReport* r : m_pReports) r->SetAllComplete();
    m_FirstRecord = 1;
    m_ReplayOpen = 0;
    m_ReplayFile.reset();
    m_BufferedCount = 0;
    m_StoredCount = 0;
    m_RecordsPerStep = 50;
    return 1;
}

LRESULT CReportWnd::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    PooledMessage pooled(lParam);
    // wParam holds the length in its high word and the market in its lowest byte. The minimum
    // length is tested before the header fields are read.
    const size_t length = HIWORD(wParam);
    if (pooled.data == nullptr || length < report_record::kMinimumLength) {
        CUtility::WriteAppLog("Report window: a message of " + std::to_string(length) + " bytes dropped");
        return 1;
    }
    const int market = LOBYTE(LOWORD(wParam));
    if (market != 0 && market != 1) return 1;
    m_CurrentMarket = static_cast<int16_t>(market);
    uint8_t* message = pooled.data;
    const HostMessage m{message, length};
    const int16_t code = host::HeaderCode(message);
    const char kind = static_cast<char>(message[report_record::kKindAt]);

    // Done once per start, from the first message that is not a logon reply. The id is padded to
    // four places, so 42 gets two leading blanks, and a message too short to hold the member
    // leaves that text empty.
    if (!m_UserDetails && code != TC_REPORT_REPLY) {
        std::snprintf(m_UserText, sizeof m_UserText, "%4d", static_cast<int>(m.Be32(report_record::kUserIdAt)));
        std::memset(m_MemberText, 0, sizeof m_MemberText);
        if (m.Has(report_record::kMemberAt, report_record::kMemberLength))
            std::memcpy(m_MemberText, message + report_record::kMemberAt, report_record::kMemberLength);
        m_pStatusDialog->m_UserText = m_UserText;
        m_pStatusDialog->m_MemberText = m_MemberText;
        m_UserDetails = 1;
    }
    if (IsBhavCopy(code)) {
        OnBroadcast(message, length, code, kind);
    } else if (IsInteractive(code)) {
        return OnInteractive(message, length, code, kind);
    } else if (code == TC_REPORT_REPLY) {
        // At most the market's reply length is passed on; a shorter message goes at its own
        // length.
        const size_t forwarded = std::min(length, kReportReplyLength[market]);
        CReportHost& host = GetReportHost();
        if (const HWND logon = host.GetLogonView())
            host.PostPooled(logon, WM_REPORT_LOGON_REPLY, static_cast<WORD>(market), message, forwarded);
    } else if (code == TC_OUTAGE) {
        // Outage texts appear only while market 1 is not logged on, and a state other than 0 or 1
        // shows none.
        if (GetReportHost().IsMarketLoggedOn(1)) return 1;
        if (!m.Has(report_record::kOutageStateAt, 2)) return 1;
        const int16_t state = m.Be16(report_record::kOutageStateAt);
        if (state == 1) ShowStatus(kTextReportOutageStart, 0);
        else if (state == 0) ShowStatus(kTextReportOutageEnd, 0);
    }
    return 1;
}

void CReportWnd::OnBroadcast(uint8_t* message, size_t length, int16_t code, char kind) {
    const int market = m_CurrentMarket;
    // Set by the first record so the starting text appears once, and cleared by the trailer. In
    // both chains the plain market 0 test has to come after the special codes, or it would catch
    // them too.
    if (!m_BroadcastInProgress) {
        m_BroadcastInProgress = 1;
        if (market == 0 && code == TC_BHAV_INDEX) ShowStatus(kTextIndexBhavBroadcasting, 1);
        else if (market == 0 && code == TC_BHAV_INTERIM) ShowStatus(kTextInterimBhavBroadcasting, 0);
        else if (code == TC_BHAV_SPREAD) ShowStatus(kTextSpreadBhavBroadcasting, 1);
        else if (market == 0) ShowStatus(kTextSecurityBhavBroadcasting, 1);
        else ShowStatus(kTextBhavBroadcasting, 1);
    }
    const int result = m_pReports[market]->ProcessRecord(message, length, market);
    // The capital market's security bhav copy also feeds the derivatives report.
    if (result != kProcessFailed && market == 0 && code == TC_BHAV_SECURITY)
        m_pReports[1]->ProcessRecord(message, length, 0);
    if (kind != report_record::kTrailer) return;
    m_BroadcastInProgress = 0;
    if (market == 0 && code == TC_BHAV_INDEX) ShowStatus(kTextIndexBhavDone, 0);
    else if (market == 0 && code == TC_BHAV_INTERIM) ShowStatus(kTextInterimBhavDone, 0);
    else if (code == TC_BHAV_SPREAD) ShowStatus(kTextSpreadBhavDone, 0);
    else if (market == 0) ShowStatus(kTextSecurityBhavDone, 0);
    else ShowStatus(kTextBhavDone, 0);
}

int CReportWnd::OnInteractive(const uint8_t* message, size_t length, int16_t code, char kind) {
    const int market = m_CurrentMarket;
    CReport& report = *m_pReports[market];
    // The first interactive record opens the download, and the flag stays set until OnReportDone
    // clears it. kFlagBuffer makes StoreRecord collect records in memory before writing them.
    if (report.GetFlag(kFlagDownloading) == 0) {
        report.SetFlag(kFlagDownloading, 1);
        ShowStatus(kTextDownloadingReports, 1);
        report.SetFlag(kFlagBuffer, 1);
    }
    m_DownloadMarket = static_cast<int16_t>(market);
    if (kind == report_record::kHeader) {
        // The count takes in header and trailer: a header, three records and a trailer make 5,
        // which the count in the trailer has to match.
        m_ReceivedCount = 1;
    } else if (kind == report_record::kTrailer) {
        CReportHost& host = GetReportHost();
        if (const HWND connection = host.GetReportConnection(market))
            host.PostPooled(connection, WM_SEND_TO_HOST, kSendModeReport, message, host::kHeaderLength);
        ++m_ReceivedCount;
        const HostMessage m{const_cast<uint8_t*>(message), length};
        m_TrailerCount = m.Be32(report_record::kTrailerCountAt);
        // A trailer too short to say its count counts as a mismatch.
        if (length < report_record::kMinimumTrailer || m_ReceivedCount != m_TrailerCount) MarkIncomplete(market, code);
    } else {
        ++m_ReceivedCount;
    }
    // Set before DoModal, because OnInitDialog chooses the market text by it.
    m_pStatusDialog->m_Market = static_cast<int16_t>(market);
    if (!StoreRecord(message, length)) {
        ::MessageBox(GetReportHost().GetMainFrame(), kStoreFailed, nullptr, MB_OK);
        return 0;
    }
    // Also counts a record too long for a slot, for which StoreRecord returns 1.
    ++m_StoredCount;
    // DoModal returns only when the dialog closes, so the following records are handled by its
    // message loop, in calls nested inside this one. They find m_Show at 0 and go on, and the
    // first of them takes the first step below.
    if (m_pStatusDialog->m_Show == 1) m_pStatusDialog->DoModal();
    // Storing may use three quarters of the bar. Of 40 steps one goes at once and one at each 50th
    // stored record, until 10 are left for the replay; going from 39 to 10 takes 1450 records.
    if (m_FirstRecord) {
        m_StepsRemaining = static_cast<int16_t>(m_pStatusDialog->m_StepCount);
        TakeStep();
        m_FirstRecord = 0;
    } else if (m_RecordsPerStep > 0 && m_StoredCount % m_RecordsPerStep == 0 &&
               m_StepsRemaining > m_pStatusDialog->m_StepCount / 4) {
        TakeStep();
    }
    return 1;
}

// Complete gives a reference to the report's flag, which is set to 0 here. A code without an
// interactive type changes nothing.
void CReportWnd::MarkIncomplete(int market, int16_t code) {
    const int type = InteractiveTypeOfCode(code);
    if (type >= 0) m_pReports[market]->Complete(static_cast<CompleteFlag>(kReportTypes[type].complete)) = 0;
}

// The count goes down even when the dialog is closed and StepIt does nothing.
void CReportWnd::TakeStep() {
    m_pStatusDialog->StepIt();
    --m_StepsRemaining;
}

int CReportWnd::OpenFile(platform::CrtFilePtr& file, const std::string& path, int mode) {
    file.reset(reportfiles::OpenInMode(path, mode, false));
    return file ? 1 : 0;
}

// Stops at the first short write and leaves m_BufferedCount as it was. m_WrittenCount grows with
// each slot and later sets the pace of the replay.
int CReportWnd::WriteBuffers() {
    for (int i = 0; i < m_BufferedCount; ++i) {
        if (platform::FWrite(&m_Buffers[i * kReplaySlot], 1, kReplaySlot, m_ReplayFile.get()) != kReplaySlot)
            return 0;
        ++m_WrittenCount;
    }
    m_BufferedCount = 0;
    return platform::FFlush(m_ReplayFile.get()) == 0 ? 1 : 0;
}

int CReportWnd::StoreRecord(const uint8_t* message, size_t length) {
    const int market = m_CurrentMarket;
    if (length > kReplaySlot) {
        // Not stored: the report it belongs to cannot be complete.
        CUtility::WriteAppLog("Report window: a report record of " + std::to_string(length) +
                              " bytes is longer than a replay slot and was not stored");
        MarkIncomplete(market, host::HeaderCode(message));
        // Returning 0 would make OnInteractive show the storage error, so the download goes on
        // with the report marked instead.
        return 1;
    }
    m_ReplayPath = ReportFolderOf(market) + kReplayName;
    if (!m_ReplayOpen) {
        if (!OpenFile(m_ReplayFile, m_ReplayPath, kReplayCreate)) return 0;
        m_ReplayOpen = 1;
    }
    if (m_pReports[market]->GetFlag(kFlagBuffer) == 1) {
        uint8_t* slot = &m_Buffers[m_BufferedCount * kReplaySlot];
        // Slots have a fixed size so the replay can read them one by one; the zeros keep bytes of
        // an earlier record out of the unused end.
        std::memset(slot, 0, kReplaySlot);
        std::memcpy(slot, message, length);
        // This was the last free slot, so it is counted and the whole set is written.
        if (m_BufferedCount == kReplayBuffers - 1) {
            ++m_BufferedCount;
            return WriteBuffers();
        }
        ++m_BufferedCount;
        return 1;
    }
    uint8_t slot[kReplaySlot] = {};
    std::memcpy(slot, message, length);
    if (platform::FWrite(slot, 1, kReplaySlot, m_ReplayFile.get()) != kReplaySlot ||
        platform::FFlush(m_ReplayFile.get()) != 0)
        return 0;
    ++m_WrittenCount;
    return 1;
}

int CReportWnd::ReplayStoredRecords() {
    const int market = m_CurrentMarket;
    CReport& report = *m_pReports[market];
    // Records still in memory have to reach the file, and the file has to be closed, before it is
    // opened for reading.
    if (report.GetFlag(kFlagBuffer) == 1 && m_ReplayOpen && !WriteBuffers()) {
        m_ReplayFile.reset();
        m_ReplayOpen = 0;
        return 0;
    }
    m_BufferedCount = 0;
    m_ReplayFile.reset();
    m_ReplayOpen = 0;
    // Spreads the steps left over the replay: 200 records and 10 steps give one step every 20
    // records. With fewer records than steps the pace is 0, and the loop at the end takes the
    // steps together, as it does with any left by rounding.
    const int pace = m_StepsRemaining > 0 ? m_WrittenCount / m_StepsRemaining : 0;
    platform::CrtFilePtr file;
    if (!OpenFile(file, m_ReplayPath, kReplayRead)) return 0;
    std::vector<uint8_t> slot(kReplaySlot);
    int count = 0;
    while (platform::FRead(slot.data(), 1, kReplaySlot, file.get()) == kReplaySlot) {
        // A slot is read only as far as the length its message stored.
        const int16_t stored = host::HeaderLength(slot.data());
        // A length of 0 or less, or one beyond the slot, falls back to the whole slot.
        const size_t length = stored > static_cast<int16_t>(kReplaySlot) || stored <= 0
                                  ? kReplaySlot
                                  : static_cast<size_t>(stored);
        report.ProcessRecord(slot.data(), length, market);
        ++count;
        if (pace != 0 && count % pace == 0 && m_StepsRemaining > 0) TakeStep();
    }
    while (m_StepsRemaining > 0) TakeStep();
    return 1;
}

LRESULT CReportWnd::OnReportDone(WPARAM, LPARAM lParam) {
    if (lParam != 0) CUtility::FreeMessage(lParam, 1);
    // Other messages may have changed m_CurrentMarket since the last interactive record, so the
    // market of the download is put back.
    if (m_DownloadMarket == 0 || m_DownloadMarket == 1) m_CurrentMarket = m_DownloadMarket;
    m_pStatusDialog->m_Market = m_CurrentMarket;
    m_pStatusDialog->m_UserText = m_UserText;
    m_pStatusDialog->m_MemberText = m_MemberText;
    CReport& report = *m_pReports[m_CurrentMarket];
    // No download is open, so there is nothing to replay or print.
    if (report.GetFlag(kFlagDownloading) == 0) return 0;
    TakeStep();
    if (!ReplayStoredRecords()) return 0;
    m_pStatusDialog->m_Show = 1;
    // Printing comes before the resets, while the marks set by MarkIncomplete still stand;
    // SetAllComplete then wipes them for the next download.
    report.PrintDownloadedReports(1);
    report.SetFlag(kFlagDownloading, 0);
    report.SetAllComplete();
    m_DownloadMarket = -1;
    return 1;
}
