/*
 * Passes posted host records and area texts to the one formatter the view owns, and runs the
 * message download from request to end. ShowView picks the sequence number to resume from,
 * SendDownloadRequest marks the download running and posts the request, and OnTimer gives up
 * through AbandonMessageDownload once replies stop. Progress is kept in globals and in the market
 * session's m_DownloadComplete, not in the view. SetFilterMaker has to run before a server is
 * constructed, because the constructor asks for the filters just once.
 */
#include "messages/CMessageServer.h"

#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/WireBytes.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "messages/CMsgServerTH.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageLineRing.h"
#include "messages/MessageTexts.h"
#include "platform/framework/WindowThreadCall.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

using namespace msgarea;

namespace {

// A function-local static is built on first use, so a caller during static initialisation still
// finds a constructed object.
CMessageServer::FilterMaker& Maker() {
    static CMessageServer::FilterMaker maker;
    return maker;
}

// The low half comes first: {5, 1} gives 0x100000005.
uint64_t Sequence(const uint32_t s[2]) { return (uint64_t(s[1]) << 32) | s[0]; }

}  // namespace

IMPLEMENT_DYNCREATE(CMessageServer, CMDIChildView)

BEGIN_MESSAGE_MAP(CMessageServer, CMDIChildView)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_MSG_AREA_TEXT, OnMsgAreaText)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kSilenceTimer = 1;

CMessageServer* FirstMessageServer() {
    CAppSession* s = GetAppSession();
    CWnd* w = s ? s->GetRegisteredWindow(kKindMessageServer, 0) : nullptr;
    return CUtility::IsValidWindow(w) ? dynamic_cast<CMessageServer*>(w) : nullptr;
}

// The index of the first visible message window; 0 when none is visible.
int FirstVisibleMessageWindow() {
    CAppSession* s = GetAppSession();
    const int count = s ? s->GetWindowCount(kKindMessageWindow) : 0;
    for (int i = 0; i < count && i < 2; ++i)
        if (CUtility::IsWindowShown(s->GetRegisteredWindow(kKindMessageWindow, i))) return i;
    return 0;
}

}  // namespace

void CMessageServer::SetFilterMaker(FilterMaker maker) {
    Maker() = std::move(maker);
    // The shell stores the filters at log-off and opens them by its command.
    shell::Hooks& hooks = shell::GetHooks();
    // Both hooks look the server up at each call instead of capturing one, so they do nothing
    // while no server window is registered.
    hooks.storeOnlineFilters = [](int market) {
        if (CMessageServer* server = FirstMessageServer())
            for (int i = 0; i < 2; ++i)
                if (COnLineFilter* f = server->GetOnlineFilter(i)) f->StoreFilters(market);
    };
    hooks.showOnlineFilter = [](CWnd* parent) {
        if (CMessageServer* server = FirstMessageServer()) server->ShowOnlineFilter(FirstVisibleMessageWindow(), parent);
    };
}


CMessageServer::CMessageServer(CAppSession& session, CKorvexDB& db) : m_Session(session), m_Db(db) {
    for (int i = 0; i < 2; ++i)
        if (Maker()) m_OnlineFilters[i] = Maker()(i);
    // The formatter gets raw pointers, null where no maker is set; ownership stays in
    // m_OnlineFilters. That array is declared before m_Formatter, so on destruction the filters
    // outlive the formatter that points to them.
    COnLineFilter* filters[2] = {m_OnlineFilters[0].get(), m_OnlineFilters[1].get()};
    m_Formatter = std::make_unique<CFOMessage>(session, db, filters);
    m_FormatterLease = std::make_shared<FormatterLease>(m_Formatter.get());
    m_FilesInitialised = 0;
    g_MsgMarket.store(int16_t(session.GetDefaultMarket()));
}

// Dereferences the session and its database, so both must exist before the framework creates this
// view.
CMessageServer::CMessageServer() : CMessageServer(*GetAppSession(), *GetAppSession()->m_pDatabase) {}

CMessageServer::~CMessageServer() {
    // The handler thread may be in the middle of a message with the formatter.
    if (m_FormatterLease->Withdraw(kFormatterReleaseWaitMs)) return;
    // Still in use: kept rather than freed under the handler.
    CUtility::WriteAppLog("Message server closed while its handler was still formatting");
    (void)m_Formatter.release();
    // The kept formatter still points to these filters, so they have to stay alive with it.
    for (auto& filter : m_OnlineFilters) (void)filter.release();
}

// Takes ownership of both arguments: the heap block in wParam (a 4-byte market, then the record)
// and the pooled message in lParam. Each is freed on every path, also when the market is not 1 and
// nothing is formatted.
LRESULT CMessageServer::OnHostData(WPARAM wParam, LPARAM lParam) {
    auto* block = reinterpret_cast<uint8_t*>(wParam);
    void* data = nullptr;
    CUtility::LockMessage(lParam, &data, 1);
    int32_t market = 0;
    if (block) std::memcpy(&market, block, 4);
    if (block && data && market == 1 && m_Formatter)
        m_Formatter->ProcessMessageRecord(HostMessage{static_cast<uint8_t*>(data), 40}, block);
    CUtility::FreeMessage(lParam, 1);
    delete[] block;
    return 1;
}

// The high word of wParam is the text length, and the whole wParam goes on to the formatter. Texts
// that arrive before the market's download is complete are released without being formatted.
LRESULT CMessageServer::OnMsgAreaText(WPARAM wParam, LPARAM lParam) {
    const int length = int((wParam >> 16) & 0xFFFF);
    void* text = nullptr;
    CUtility::LockMessage(lParam, &text, 1);
    const int current = m_Session.GetCurrentMarket();
    if (text && current == 1 && m_Formatter &&
        m_Session.GetMarketSession(current).m_DownloadComplete.load() == 1) {
        m_Formatter->SetStoreMode(2);
        m_Formatter->FormatAreaText(static_cast<const char*>(text), wParam, length);
    }
    CUtility::FreeMessage(lParam, 1);
    return 1;
}

LRESULT CMessageServer::OnViewRequest(WPARAM wParam, LPARAM lParam) { return ShowView(int(wParam), int(lParam)); }

int CMessageServer::ShowView(int, int) {
    const int m = m_Session.GetCurrentMarket();
    uint32_t found[2] = {0, 0};
    m_Db.GetLastSeqNoForDwnloadReq(found, int16_t(m));
    const uint64_t highest = Sequence(found);
    const uint64_t point = wire::GetBe64(m_Session.GetMarketSession(m).m_MsgDownloadPoint);
    // Local files that end below the host's download point, say at 500 with the point at 1000, are
    // initialised, at most once in the life of this view.
    if (highest < point && m_FilesInitialised == 0) {
        m_Db.InitializeDatabaseFiles(int16_t(m));
        m_FilesInitialised = 1;
    }
    // Read before any initialisation; it remains the answer for market 0 when no internal sequence
    // is found. The other branches query the database again.
    uint32_t sequence[2] = {found[0], found[1]};
    if (m == 0) {
        ldb_sequence_info internal{};
        if (m_Db.GetLastIntSeqNo(&internal, 0) == 0) {
            sequence[0] = uint32_t(internal.value1);
            sequence[1] = uint32_t(internal.value2);
        }
    } else if (g_MultiStreamDownload.load() == 0) {
        m_Db.GetLastSeqNoForDwnloadReq(sequence, int16_t(m));
    } else {
        m_Db.GetLastSeqNo(sequence, 1, int16_t(m));
    }
    SendDownloadRequest(Sequence(sequence), 1, m);
    return 1;
}

int CMessageServer::SendDownloadRequest(uint64_t sequence, int stream, int m) {
    CMarketSession& session = m_Session.GetMarketSession(m);
    uint8_t request[48];
    const char digit = g_MultiStreamDownload.load() == 1 ? std::to_string(stream)[0] : 0;
    BuildDownloadRequest(request, sequence, digit, session.m_MsgDownloadPoint);
    // The stream number indexes the array, so only 1 to 9 may be stored.
    if (stream >= 1 && stream <= 9) g_MsgRequestStart[stream].store(sequence);
    const HWND link = m_Session.GetConnectionWindowHandle(m == 1 ? kConnInteractiveCD : kConnInteractiveCM);

    char banner[96];
    std::snprintf(banner, sizeof banner, "%s %c %s", CAppSession::GetMarketSuffix(m).c_str(), '-',
                  kDownloadInProgressText);
    for (int i = 0; i < 2; ++i)
        AfxCallOnWindowThread(m_Session.GetRegisteredWindowHandle(kKindMessageWindow, i), [&](CWnd& w) {
            if (auto* pane = dynamic_cast<CMessagePane*>(&w)) pane->ShowDownloadBanner(banner, m);
        });
    // The download is marked running before its request goes: the host's end
    // of an empty download can reach the message thread before the post returns.
    session.m_DownloadComplete.store(0);
    g_MsgDownloadActive.store(1);
    // Silence is counted from the request, so a host that never answers at all also times out.
    g_MsgDownloadLastReply.store(platform::GetClock()->TickMs());
    if (!m_Session.GetUtility().PostPooledMessage(link, WM_SEND_TO_HOST, 0, request, sizeof request)) {
        AbandonMessageDownload(m_Session, m_Formatter.get());
        return 0;
    }
    SetTimer(kSilenceTimer, 1000);
    return 1;
}

// Runs every second and stops itself as soon as either flag shows that the download has ended.
// With the last reply at tick 100000, it gives up at the first run from 160000 on.
void CMessageServer::OnTimer(UINT_PTR id) {
    if (id != kSilenceTimer) return;
    if (g_MsgDownloadActive.load() == 0 || m_Session.GetMarketSession(1).m_DownloadComplete.load() == 1) {
        KillTimer(kSilenceTimer);
        return;
    }
    if (platform::GetClock()->TickMs() - g_MsgDownloadLastReply.load() < kDownloadSilenceMs) return;
    KillTimer(kSilenceTimer);
    AbandonMessageDownload(m_Session, m_Formatter.get());
}

void AbandonMessageDownload(CAppSession& session, CFOMessage* formatter) {
    g_MsgStreamsLeft.store(0);
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    CUtility::WriteAppLog(kDownloadNotCompletedText);
    if (formatter == nullptr) {
        g_MsgDownloadActive.store(0);
        return;
    }
    formatter->SetDownloadActive(0);
    // Builds an end-of-download message in the form OnHostData receives: market 1 in the block's
    // first four bytes, a zeroed record after it, and a 40-byte header with the code at offset 10
    // and the length at 38. The formatter then ends the download along its usual path.
    uint8_t block[4 + sizeof(MSG_AREA_RECORD)] = {};
    block[0] = 1;
    uint8_t end[40] = {};
    const int16_t code = TC_MSG_DOWNLOAD_END, length = 40;
    std::memcpy(end + 10, &code, 2);
    std::memcpy(end + 38, &length, 2);
    formatter->ProcessMessageRecord(HostMessage{end, sizeof end}, block);
    formatter->SetStoreMode(2);
    // The length goes in the third argument here; the high word of this wParam is zero.
    formatter->FormatAreaText(kDownloadNotCompletedText, WPARAM(256 + 1), int(std::strlen(kDownloadNotCompletedText)));
}
