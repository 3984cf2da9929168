#include "messages/CMsgServerTH.h"

#include <cstring>
#include <optional>

#include "app/CAppSession.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/MessageTransaction.h"
#include "messages/CFOMessage.h"
#include "messages/CMessageServer.h"
#include "messages/COTHostHelperFO.h"
#include "printing/COTOnlinePrint.h"
#include "printing/PrintSwitches.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageTexts.h"
#include "platform/framework/WindowThreadCall.h"
#include "platform/window/Clock.h"
#include "platform/window/PostWithRelease.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/CThreadPlaceholderWnd.h"
#include "runtime/ThreadObjectFactory.h"

using namespace msgarea;

namespace {

constexpr int kHeaderLength = 40;
constexpr int kPostedBlockLength = 4 + int(sizeof(MSG_AREA_RECORD));
static_assert(kPostedBlockLength == 696);

// The host messages whose record step commits with their message record.
bool StoresWithItsRecord(int16_t code) {
    switch (code) {
        case TC_ORDER_CONFIRMED:
        case TC_TRADE_CONFIRMATION:
        case TC_TRADE_CANCELLED:
        case TC_TRADE_CANCEL_REJECTED:
        case TC_TRADE_MODIFIED:
        case TC_TRADE_MODIFY_REJECTED:
            return true;
        default:
            return false;
    }
}

// A message record the message server's window never got (it closed first).
void ReleaseDroppedRecord(const MSG& message) {
    delete[] reinterpret_cast<uint8_t*>(message.wParam);
    CUtility::FreeMessage(message.lParam, 1);
}

// Rejected replies of these codes are left to the windows that sent the requests.
constexpr int16_t kRejectedReplyCodes[] = {1741, 2001, 2003, 2005, 2007, 2011, 2021, 2031,
                                           2041, 2044, 2061, 2071, 2081, 5441, 5446, 5581};

int16_t HeaderLength(const uint8_t* header) {
    int16_t n;
    std::memcpy(&n, header + 38, 2);
    return n;
}

// The stream count the logon announced, held to the streams one digit names.
int StreamCount(const CMarketSession& cd) {
    const int n = cd.m_SystemHeaderMark;
    return n < 1 ? 1 : n > 9 ? 9 : n;
}

}  // namespace

void BuildDownloadRequest(uint8_t out[48], uint64_t sequence, char digit, const uint8_t fallback[8]) {
    std::memset(out, 0, 48);
    out[8] = uint8_t(digit ? digit : ' ');
    out[9] = ' ';
    const int16_t code = TC_MSG_DOWNLOAD_REQ;
    const int16_t length = 48;
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 38, &length, 2);
    if (sequence != 0) {
        std::memcpy(out + 40, &sequence, 8);
        CUtility::ReverseBytes(out + 40, 8);
    } else {
        std::memcpy(out + 40, fallback, 8);  // already in host order
    }
}

// ---- CFOMessageTH -----------------------------------------------------------

CFOMessageTH::CFOMessageTH(CAppSession& session, CKorvexDB& db, std::shared_ptr<FormatterLease> formatter)
    : m_Session(session), m_Db(db), m_pFormatter(std::move(formatter)) {}

CFOMessageTH::CFOMessageTH(CAppSession& session, CKorvexDB& db, CFOMessage* formatter)
    : CFOMessageTH(session, db, formatter ? std::make_shared<FormatterLease>(formatter) : nullptr) {}

int CFOMessageTH::StreamNumber(HostMessage m) const {
    if (IsFromBroadcast()) {
        int i = 30, n = 0;
        while (i < kHeaderLength && m.data[i] == ' ') ++i;
        while (i < kHeaderLength && m.data[i] >= '0' && m.data[i] <= '9' && n < 100000) n = n * 10 + (m.data[i++] - '0');
        return n;
    }
    return int(int8_t(m.data[37])) % 10;
}

void CFOMessageTH::OnDownloadMessage(HostMessage message) {
    if (message.data == nullptr || message.length < size_t(kHeaderLength)) return;
    // The view closing meanwhile waits for this message before it frees its formatter.
    const FormatterLease::Hold formatter(m_pFormatter.get());
    if (formatter) HandleOne(message, false, *formatter.get());
}

void CFOMessageTH::HandleOne(HostMessage message, bool inner, CFOMessage& formatter) {
    MSG_AREA_RECORD record;
    std::memset(&record, 0, sizeof record);
    uint16_t flags = 0;
    int stream = 0;
    int handled = 0;
    CMarketSession& cd = m_Session.GetMarketSession(1);
    const int16_t code = HeaderCode(message);
    if (!inner && (code == TC_MSG_DOWNLOAD_START || code == TC_MSG_DOWNLOAD_DATA || code == TC_MSG_DOWNLOAD_END))
        g_MsgDownloadLastReply.store(platform::GetClock()->TickMs());

    switch (code) {
    case TC_MSG_DOWNLOAD_START:
        formatter.SetDownloadActive(1);
        // Confirmations the download replays print no slip.
        g_OnlinePrintEnabled.store(0);
        return;
    case TC_MSG_DOWNLOAD_DATA: {
        // The inner message must be whole inside this one; a 7021 in a 7021 is not unpacked.
        if (inner || cd.m_DownloadComplete.load() != 0) return;
        if (message.length < size_t(2 * kHeaderLength)) return;
        uint8_t* body = message.data + kHeaderLength;
        const int innerLength = int16_t((body[38] << 8) | body[39]);
        if (innerLength < kHeaderLength || size_t(innerLength) > message.length - kHeaderLength) return;
        CUtility::SwapHeaderBytes(body);
        HandleOne(HostMessage{body, size_t(innerLength)}, true, formatter);
        return;
    }
    case TC_MSG_DOWNLOAD_END: {
        const int left = TakeMessageStream();
        if (left < 0) return;  // no stream was being downloaded
        if (left != 0) {
            RequestNextStream(left);
            return;
        }
        formatter.SetDownloadActive(0);
        cd.m_DownloadComplete.store(1);
        for (int kind : {int(kKindPrevTradesVListWnd), int(kKindOutstandingVListWnd)}) {
            const HWND list = m_Session.GetRegisteredWindowHandle(kind, 0);
            if (list && ::IsWindow(list)) ::PostMessage(list, WM_LIST_RELOAD, 0, 0);
        }
        flags = 2;
        LoadOnlinePrintSetting();
        break;
    }
    default: {
        stream = StreamNumber(message);
        // The message a stream's request started from is stored already.
        if (inner && stream >= 1 && stream <= 9) {
            const uint64_t start = g_MsgRequestStart[stream].load();
            if (start != 0 && static_cast<uint64_t>(message.Be64(22)) == start) return;
        }
        // An order's confirmation, a trade and a trade's outcome store their
        // step and their message record in one transaction.
        std::optional<localdb::MessageTransaction> together;
        if (!IsFromBroadcast() && StoresWithItsRecord(code)) together.emplace(m_Db, int16_t(1));
        formatter.FormatHostMessage(&handled, message, code, &record, &flags);
        if (together && together->Holding()) {
            StoreWithStep(message, record, flags, stream, *together);
            return;
        }
        break;
    }
    }

    if (flags & 2) BroadcastToList19(message, record);
    if ((flags & 1) && code != 3035 && code != 3055) {
        record.stream = int16_t(stream);
        // The feed numbers no message: a broadcast header's bytes 22-29 are
        // no host sequence, and a record carrying them would count as the
        // stream's highest one and move the next download's start.
        StoreRecord(HeaderTime(message), IsFromBroadcast() ? nullptr : message.data + 22, &record, code);
    }
}

// The message record joins the step's transaction and the two commit; only
// then is the line posted, so it shows what is stored (the step's own posts,
// made once it is committed, come first as they do alone).
void CFOMessageTH::StoreWithStep(HostMessage message, MSG_AREA_RECORD& record, uint16_t flags, int stream,
                                 localdb::MessageTransaction& step) {
    const MSG_AREA_RECORD shown = record;  // as formatted: the store completes its time and sequence
    const int16_t code = HeaderCode(message);
    const bool store = (flags & 1) && code != 3035 && code != 3055;
    int stored = 1;
    if (store) {
        record.stream = int16_t(stream);
        stored = StoreRecord(HeaderTime(message), message.data + 22, &record, code);
    }
    // Not committed: the step was stored again on its own, and a record
    // written with it goes again in its own commit, unless the engine kept
    // it after all (a store that took the commit before another failed).
    if (step.Commit() == localdb::MessageTransaction::Ended::kStepAlone && store && stored == 0 &&
        m_Db.IsSameMessageStored(record, 1) != 0)
        StoreRecord(HeaderTime(message), message.data + 22, &record, code);
    if (flags & 2) BroadcastToList19(message, shown);
}

void CFOMessageTH::RequestNextStream(int left) {
    CMarketSession& cd = m_Session.GetMarketSession(1);
    const int stream = StreamCount(cd) - left + 1;
    if (stream < 1 || stream > 9) return;
    uint32_t last[2] = {0, 0};
    m_Db.GetLastSeqNo(last, int16_t(stream), 1);
    const uint64_t sequence = (uint64_t(last[1]) << 32) | last[0];
    g_MsgRequestStart[stream].store(sequence);
    uint8_t request[48];
    BuildDownloadRequest(request, sequence, char('0' + stream), cd.m_MsgDownloadPoint);
    if (!m_Session.GetUtility().PostPooledMessage(m_Session.GetConnectionWindowHandle(kConnInteractiveCD),
                                                  WM_SEND_TO_HOST, 0, request, sizeof request)) {
        // No reply can come: end the download here, as the last stream would.
        g_MsgStreamsLeft.store(0);
        if (const FormatterLease::Hold formatter(m_pFormatter.get()); formatter) formatter.get()->SetDownloadActive(0);
        cd.m_DownloadComplete.store(1);
        LoadOnlinePrintSetting();
        uint8_t end[kHeaderLength] = {};
        const int16_t endCode = TC_MSG_DOWNLOAD_END, length = kHeaderLength;
        std::memcpy(end + 10, &endCode, 2);
        std::memcpy(end + 38, &length, 2);
        MSG_AREA_RECORD none;
        std::memset(&none, 0, sizeof none);
        BroadcastToList19(HostMessage{end, sizeof end}, none);
        CUtility::WriteAppLog(kDownloadNotCompletedText);
        const HWND view = m_Session.GetRegisteredWindowHandle(kKindMessageServer, 0);
        m_Session.GetUtility().PostPooledMessage(view, WM_MSG_AREA_TEXT, WORD(256 + 1), kDownloadNotCompletedText,
                                                 std::strlen(kDownloadNotCompletedText));
    }
}

int CFOMessageTH::StoreRecord(int32_t time, const uint8_t* sequence, MSG_AREA_RECORD* record, int16_t /*code*/) {
    record->message_time = time;
    uint8_t* field = reinterpret_cast<uint8_t*>(&record->host_sequence_low);
    if (sequence)
        std::memcpy(field, sequence, 8);
    else
        std::memset(field, 0xFF, 8);
    CUtility::ReverseBytes(field, 8);
    const bool cdComplete = m_Session.GetMarketSession(1).m_DownloadComplete.load() == 1;
    if (IsFromBroadcast()) {
        int answer = 0;
        for (int market = 0; market < 2; ++market) {
            if (m_Session.GetMarketSession(market).m_LoggedOn.load() != 1) continue;
            const int r = g_MsgDownloadActive.load() != 0 && !cdComplete
                              ? m_Db.AddMessageRecord(*record, int16_t(market), 1)
                              : m_Db.AddMessage(*record, int16_t(market));
            if (r != 0) answer = r;
        }
        return answer;
    }
    return !cdComplete ? m_Db.AddMessageRecord(*record, 1, 1) : m_Db.AddMessage(*record, 1);
}

void CFOMessageTH::BroadcastToList19(HostMessage message, const MSG_AREA_RECORD& record) {
    CUtility& utility = m_Session.GetUtility();
    // The copy is never longer than what arrived.
    size_t length = size_t(uint16_t(HeaderLength(message.data)));
    if (length > message.length) length = message.length;
    // The views by their handles: they live on the main thread, which may be
    // destroying one now.
    for (const HWND view : m_Session.g_WindowList.Handles(kKindMessageServer)) {
        if (!::IsWindow(view)) continue;
        MSG_POOL_NODE* copy = utility.CopyToPooledBuffer(message.data, length);
        if (copy == nullptr) return;
        auto* block = new uint8_t[kPostedBlockLength];
        const int32_t market = 1;
        std::memcpy(block, &market, 4);
        std::memcpy(block + 4, &record, sizeof record);
        if (!platform::PostMessageWithRelease(view, WM_HOST_DATA, reinterpret_cast<WPARAM>(block),
                                              reinterpret_cast<LPARAM>(copy), ReleaseDroppedRecord)) {
            delete[] block;
            CUtility::FreeMessage(reinterpret_cast<LPARAM>(copy), 1);
        }
    }
}

// ---- CMsgServerTH -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CMsgServerTH, CWnd)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_THREAD_CLOSE_INDIVIDUAL_DB, OnCloseIndividualDB)
    ON_MESSAGE(WM_GET_TRADED_QTY, OnGetTradedQty)
    ON_MESSAGE(WM_REBUILD_TRADED_QTY, OnRebuildTradedQty)
END_MESSAGE_MAP()

namespace {

// Asked of the view on its own thread: the handler is made on another.
std::shared_ptr<FormatterLease> FirstServerFormatter(CAppSession& session) {
    std::shared_ptr<FormatterLease> lease;
    AfxCallOnWindowThread(session.GetRegisteredWindowHandle(kKindMessageServer, 0), [&lease](CWnd& w) {
        if (auto* view = dynamic_cast<CMessageServer*>(&w)) lease = view->GetFormatterLease();
    });
    return lease;
}

}  // namespace

CMsgServerTH::CMsgServerTH(CAppSession& session, CKorvexDB& db, CFOMessage* formatter)
    : m_Session(session),
      m_Db(db),
      m_Handler(session, db, formatter ? std::make_shared<FormatterLease>(formatter) : FirstServerFormatter(session)) {}

LRESULT CMsgServerTH::OnHostData(WPARAM wParam, LPARAM lParam) {
    const int market = int(wParam & 0xFF);
    const int source = int((wParam >> 8) & 0xFF);
    const size_t length = size_t((wParam >> 16) & 0xFFFF);
    if (source < 2) g_MsgMarket.store(int16_t(market));
    void* data = nullptr;
    CUtility::LockMessage(lParam, &data, 1);
    auto* bytes = static_cast<uint8_t*>(data);
    if (bytes == nullptr || length < size_t(kHeaderLength)) {
        CUtility::FreeMessage(lParam, 1);
        return 1;
    }
    if (source < 2) {
        TASK_INFO own{};
        const int thread =
            m_Session.g_WindowList.GetEntry(kKindMsgServerTH, 0, own) ? m_Session.GetThreadIndex(own.thread_id) : -1;
        if (thread < 0 || m_Session.GetUserDbFlag(thread, market) == 0) {
            CUtility::FreeMessage(lParam, 1);
            return 1;
        }
    }
    const HostMessage message{bytes, length};
    const int16_t code = HeaderCode(message);
    if (HeaderError(message) != 0)
        for (int16_t rejected : kRejectedReplyCodes)
            if (code == rejected) {
                CUtility::FreeMessage(lParam, 1);
                return 0;
            }
    if (market == 1 && m_Handler.HasFormatter()) {
        m_Handler.SetSource(source);
        m_Handler.OnDownloadMessage(message);
    }
    CUtility::FreeMessage(lParam, 1);
    return 1;
}

LRESULT CMsgServerTH::OnCloseIndividualDB(WPARAM wParam, LPARAM) {
    const int market = int(wParam);
    if (market < 0 || market > 1) return 1;
    if (m_Session.GetMarketSession(market).m_DownloadComplete.load() == 0 && g_MsgDownloadActive.load() != 0) {
        const int a = m_Db.FreeRecordLock(10000, int16_t(market));
        const int b = m_Db.FreeRecordLock(10021, int16_t(market));
        return a == 0 && b == 0 ? 1 : 0;
    }
    return 1;
}

LRESULT CMsgServerTH::OnGetTradedQty(WPARAM wParam, LPARAM lParam) {
    COTHostHelperFO* helper = GetOTHostHelper();
    if (helper == nullptr || lParam == 0) return 0;
    return helper->GetTradedQuantities(int32_t(wParam), reinterpret_cast<TRDQTYDATA*>(lParam));
}

LRESULT CMsgServerTH::OnRebuildTradedQty(WPARAM, LPARAM) {
    if (COTHostHelperFO* helper = GetOTHostHelper()) helper->LoadTradedQuantities();
    return 1;
}

void RegisterMessageServerHandler() {
    ThreadObjectFactory::SetHandlerCreator(kKindMsgServerTH, []() -> CWnd* {
        CAppSession* session = GetAppSession();
        if (session == nullptr || session->m_pDatabase == nullptr) return new CThreadPlaceholderWnd(kKindMsgServerTH);
        return new CMsgServerTH(*session, *session->m_pDatabase);
    });
}
