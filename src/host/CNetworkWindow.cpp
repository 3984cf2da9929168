/*
 * Passes the host messages of one market to the program's windows, mostly as pooled WM_HOST_DATA
 * posts, and handles the loss of the link. Route looks a message's code up in each routing table,
 * turns the receiver bits into window handles and posts a copy to each. Two stores keep the order:
 * codes on the ordered list stay in the re-route list until the market's download is complete, and
 * copies that a full queue refuses wait for a timer. While anything waits, later copies line up
 * behind it. SortOrderedCodes has to run before Route asks IsOrderedCode.
 */
#include "host/CNetworkWindow.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "host/CNetworkProtocol.h"
#include "host/HostLinkServices.h"
#include "host/HostTexts.h"
#include "host/HostWire.h"
#include "common/WindowMessages.h"
#include "platform/window/PostWithRelease.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

namespace {

// The codes whose messages are delivered in order, as the constructor
// writes them (sorted afterwards).
constexpr int16_t kOrderedCodes[CNetworkWindow::kOrderedCodeCount] = {
    2044, 1741, 2001, 2011, 2021, 2005, 2007, 2003, 2071, 2081, 2041, 5446, 9002, 9004, 2077, 2078, 2170,
    2212, 2222, 2012, 2231, 2282, 2287, 2292, 2073, 2075, 2074, 2042, 2072, 2286, 2288, 2008, 2076, 5442,
    5447, 6013, 5295, 1701, 1711, 1721, 1731, 2061, 5123, 5125, 5717, 5127, 5129, 5731, 5733, 2101, 2124,
    2107, 2130, 2127, 2119, 2133, 2136, 2154, 1723, 1725, 2103, 2125, 2109, 2131, 2128, 2121, 2134, 2137,
    2155, 2105, 2126, 2111, 2132, 2129, 2123, 2135, 2138, 2156, 5303, 5327, 5294, 29024};

}  // namespace

// The handlers behind these entries only hand their parameters to a virtual operation, so a
// derived window changes the behaviour by overriding that operation and needs no map entry of its
// own.
BEGIN_MESSAGE_MAP(CNetworkWindow, CWnd)
    ON_MESSAGE(WM_TIMER, OnTimerMsg)
    ON_MESSAGE(WM_CREATE, OnCreateMsg)
    ON_MESSAGE(WM_SEND_TO_HOST, OnSendToHostMsg)
    ON_MESSAGE(WM_LOGON_STATE, OnLogonStateMsg)
    ON_MESSAGE(WM_CLOSE_CONNECTION, OnCloseConnectionMsg)
    ON_MESSAGE(WM_REROUTE, OnReRouteMsg)
    ON_MESSAGE(WM_X25_EVENT, OnX25EventMsg)
    ON_MESSAGE(WM_CONNECTION_LOST, OnConnectionLostMsg)
    ON_MESSAGE(WM_UDP_EVENT, OnUdpEventMsg)
    ON_MESSAGE(WM_SOCKET_EVENT, OnSocketEventMsg)
END_MESSAGE_MAP()

CNetworkWindow::CNetworkWindow(int market, CAppSession* session) : m_MarketIndex(market), m_pSession(session) {
    // The codes are still in their written order after this. They become searchable only with
    // SortOrderedCodes.
    InitOrderedCodes();
}

// Only the held posts need releasing by hand, as they carry pooled blocks. Waiting copies and
// re-route records own their bytes and go with their containers.
CNetworkWindow::~CNetworkWindow() {
    // A hold ends within the transport's read; nothing is left held, but a
    // block is never lost with the window.
    for (const MSG& m : m_Held) CUtility::FreeMessage(m.lParam, 1);
}

void CNetworkWindow::InitOrderedCodes() { std::memcpy(m_OrderedCodes, kOrderedCodes, sizeof(m_OrderedCodes)); }

void CNetworkWindow::SortOrderedCodes() { std::sort(m_OrderedCodes, m_OrderedCodes + kOrderedCodeCount); }

// A binary search: on unsorted codes it would miss some, and their messages would be delivered at
// once instead of being held.
bool CNetworkWindow::IsOrderedCode(int16_t code) const {
    return std::binary_search(m_OrderedCodes, m_OrderedCodes + kOrderedCodeCount, code);
}

// ---- message map -> virtual operations ----------------------------------------

LRESULT CNetworkWindow::OnTimerMsg(WPARAM wParam, LPARAM) {
    // This timer id belongs to the retry of waiting copies and is not passed to OnTimer, so a
    // derived window must choose other ids for its own timers.
    if (wParam == kWaitingTimerId) {
        PostWaiting();
        return 0;
    }
    OnTimer(static_cast<UINT_PTR>(wParam));
    return 0;
}
// The result goes back to Windows: -1 from an override stops the creation of the window, 0 lets it
// go on.
LRESULT CNetworkWindow::OnCreateMsg(WPARAM, LPARAM lParam) {
    return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
}
LRESULT CNetworkWindow::OnLogonStateMsg(WPARAM w, LPARAM l) { return OnLogonState(w, l); }
LRESULT CNetworkWindow::OnCloseConnectionMsg(WPARAM w, LPARAM l) { return OnCloseConnection(w, l); }
LRESULT CNetworkWindow::OnReRouteMsg(WPARAM w, LPARAM l) { return OnReRoute(w, l); }
LRESULT CNetworkWindow::OnX25EventMsg(WPARAM w, LPARAM l) { return OnX25Event(w, l); }
LRESULT CNetworkWindow::OnConnectionLostMsg(WPARAM w, LPARAM l) { return OnConnectionLost(w, l); }
LRESULT CNetworkWindow::OnUdpEventMsg(WPARAM w, LPARAM l) { return OnUdpEvent(w, l); }
LRESULT CNetworkWindow::OnSocketEventMsg(WPARAM w, LPARAM l) { return OnSocketEvent(w, l); }
LRESULT CNetworkWindow::OnSendToHostMsg(WPARAM w, LPARAM l) { return OnSendToHost(w, l); }

// TRUE tells the framework that the command has been handled, so it is not routed any further.
BOOL CNetworkWindow::OnCommand(WPARAM, LPARAM) { return TRUE; }

// ---- base behaviour of the virtual operations ---------------------------------

void CNetworkWindow::OnTimer(UINT_PTR) {}
void CNetworkWindow::ProcessMessage(uint8_t*, int, int) {}
// The block belongs to this method from the call on. The base lends its buffer to ProcessMessage
// and then releases it, so ProcessMessage must not keep the pointer; an override that passes the
// block on takes over the duty to release it.
void CNetworkWindow::ProcessBlock(MSG_POOL_NODE* block, int length, int streamKey) {
    if (!block) return;
    ProcessMessage(block->buffer, length, streamKey);
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 1);
}
int CNetworkWindow::ReRouteMessage() { return 0; }
int CNetworkWindow::IsConnected() { return m_pTransport ? m_pTransport->IsOpen() : 0; }
int CNetworkWindow::SetAddresses(const char* address, const char* local, const char* callData) {
    if (m_pTransport) m_pTransport->SetAddresses(address, local, callData);
    return 1;
}
int CNetworkWindow::GetSendMode() { return m_SendMode; }
void CNetworkWindow::SetSendMode(int mode) { m_SendMode = mode; }
// The base names no market. The code here reads m_MarketIndex directly.
int CNetworkWindow::GetMarketIndex() { return -1; }
LRESULT CNetworkWindow::OnX25Event(WPARAM, LPARAM) { return 0; }
LRESULT CNetworkWindow::OnUdpEvent(WPARAM, LPARAM) { return 0; }
LRESULT CNetworkWindow::OnSocketEvent(WPARAM, LPARAM) { return 0; }
LRESULT CNetworkWindow::OnSendToHost(WPARAM, LPARAM) { return 0; }
LRESULT CNetworkWindow::OnReRoute(WPARAM, LPARAM) { return 0; }
int CNetworkWindow::OnCreate(LPCREATESTRUCT) { return 0; }
LRESULT CNetworkWindow::OnCloseConnection(WPARAM, LPARAM) { return 0; }
LRESULT CNetworkWindow::OnLogonState(WPARAM, LPARAM) { return 0; }

// The text goes to the first live message server window and is dropped when there is none. A null
// text leaves just the market's suffix and two spaces.
void CNetworkWindow::PostTextToMessageArea(const char* text) {
    std::string line = CAppSession::GetMarketSuffix(m_MarketIndex) + "  " + (text ? text : "");
    HWND server = FirstWindowOfKind(kKindMessageServer);
    if (!server || !m_pSession) return;
    // The market is sent offset by 256, so market 1 goes out as 257. The text travels by its
    // length, without a terminating zero.
    m_pSession->GetUtility().PostPooledMessage(server, WM_MSG_AREA_TEXT, static_cast<WORD>(256 + m_MarketIndex),
                                               line.data(), line.size());
}

// Takes one of two courses when this market was logged on: with other markets still on, only this
// one is logged off; as the last one, it has the main frame close the connection. When it was not
// logged on, nothing is saved or shown.
LRESULT CNetworkWindow::OnConnectionLost(WPARAM, LPARAM) {
    if (!m_pSession) return 0;
    CAppSession& session = *m_pSession;
    CMarketSession& market = session.GetMarketSession(m_MarketIndex);
    CHostLinkServices& services = GetHostLinkServices();
    const std::string text = CAppSession::GetMarketSuffix(m_MarketIndex) + host_text::kConnectionLost;
    session.m_ConnectionLost.store(1);
    if (session.GetLoggedOnMarketCount() > 1 && market.m_LoggedOn.load() == 1) {
        services.AskAndSaveSettings(m_MarketIndex);
        services.SetCurrentMarket(m_MarketIndex);
        market.m_LoggedOn.store(0);
        if (session.GetLoggedOnMarketCount() > 0) services.RefreshLoggedOnLists();
        session.m_ConnectionLost.store(0);
        // The box runs its own message loop, so the state is settled before it opens. A second
        // loss notice arriving meanwhile finds m_LoggedOn at 0 and opens no second box.
        AfxMessageBox(text, MB_OK);
        return 0;
    }
    if (market.m_LoggedOn.load() == 1) {
        services.AskAndSaveSettings(m_MarketIndex);
        session.ClearZOrderList();
        services.SetCurrentMarket(m_MarketIndex);
        market.m_LoggedOn.store(0);
        // Sent, not posted: the frame has finished its closing work before the connection-lost
        // flag is cleared below.
        if (HWND frame = MainFrameHandle()) ::SendMessage(frame, WM_CLOSE_CONNECTION, 0, 0);
        session.m_ConnectionLost.store(0);
        AfxMessageBox(text, MB_OK);
    }
    session.m_ConnectionLost.store(0);
    return 0;
}

// ---- re-route list ---------------------------------------------------------------

void CNetworkWindow::AddMessageToList(REROUTE_RECORD&& record) {
    try {
        m_ReRouteList.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        // The message is lost here, and the count is left alone so that it still equals the length
        // of the list.
        AfxMessageBox(host_text::kReRouteAllocFailed, MB_OK);
        return;
    }
    ++m_ReRouteCount;
}

// Besides emptying the list, this starts the holding phase again: with these two flags Route keeps
// ordered codes back until the market's download is complete.
void CNetworkWindow::DeleteList() {
    m_ReRouteList.clear();
    m_ReRouteCount = 0;
    m_DirectDelivery = 0;
    m_OrderedDelivery = 1;
}

// ---- routing -----------------------------------------------------------------------

HWND CNetworkWindow::FirstWindowOfKind(int kind) const {
    if (!m_pSession) return nullptr;
    // The list can still name a window that has been destroyed, so the first handle that is still
    // a window is taken.
    for (const HWND h : m_pSession->g_WindowList.Handles(kind))
        if (::IsWindow(h)) return h;
    return nullptr;
}

HWND CNetworkWindow::MainFrameHandle() const {
    CWnd* frame = m_pSession ? m_pSession->GetMainFrame() : nullptr;
    return frame ? frame->GetSafeHwnd() : nullptr;
}

const std::vector<HWND>& CNetworkWindow::ReceiversOf(int kind) {
    KindReceivers& r = m_Receivers[static_cast<size_t>(kind)];
    // The counter is read before the handles. A change between the two leaves an old count in the
    // cache, and the next call reads the list again instead of missing the change.
    const uint64_t changes = m_pSession->g_WindowList.Changes(kind);
    if (!r.read || r.changes != changes) {
        r.windows = m_pSession->g_WindowList.Handles(kind);
        r.changes = changes;
        r.read = true;
    }
    return r.windows;
}

// A receiver that works through a long run of messages (the logon view
// storing a download of 50,000 contracts) may fill its queue: the copies it
// cannot take yet wait here, in order, and the link goes on being read.
bool CNetworkWindow::PostCopy(HWND hwnd, WORD argument, const uint8_t* message, int length) {
    // A waiting copy blocks direct posting for every window, not just its own, so that no later
    // message overtakes it.
    if (m_Waiting.empty()) {
        CUtility& utility = m_pSession->GetUtility();
        // During a hold the copy joins the held posts. When no pooled block can be had, it falls
        // through and waits as plain bytes.
        if (m_HoldDepth > 0) {
            if (MSG_POOL_NODE* node = utility.CopyToPooledBuffer(message, static_cast<size_t>(length)))
                return PostBlock(hwnd, argument, node, length);
        } else if (utility.PostPooledMessage(hwnd, WM_HOST_DATA, argument, message, static_cast<size_t>(length))) {
            return true;
        }
    }
    if (!::IsWindow(hwnd)) return false;
    if (static_cast<size_t>(length) > CKXMemoryMgr::kLargestBlock) {
        // No pooled block will ever carry it: waiting, it would hold back
        // every later copy for good.
        CUtility::WriteAppLog("Host message " + std::to_string(host::HeaderCode(message)) + " of " +
                              std::to_string(length) + " bytes is too long to pass on: dropped");
        return false;
    }
    if (!m_Held.empty()) PostHeld();  // the older held copies go (or wait) first
    KeepWaiting(hwnd, argument, message, length);
    return true;
}

// Takes over the block whatever happens: it is held, posted, or released after its bytes have
// joined the waiting copies. False means that the receiver is gone.
bool CNetworkWindow::PostBlock(HWND hwnd, WORD argument, MSG_POOL_NODE* block, int length) {
    // The length travels in the high word, where PostHeld reads it back: argument 1 and length 600
    // give 0x02580001.
    const WPARAM wParam = MAKEWPARAM(argument, static_cast<WORD>(length));
    if (m_Waiting.empty()) {
        if (m_HoldDepth > 0) {
            // A gone receiver is found when the held posts go out.
            m_Held.push_back(MSG{hwnd, WM_HOST_DATA, wParam, reinterpret_cast<LPARAM>(block), 0, {0, 0}});
            if (m_Held.size() >= kMostHeldPosts) PostHeld();
            return true;
        }
        if (platform::PostMessageWithRelease(hwnd, WM_HOST_DATA, wParam, reinterpret_cast<LPARAM>(block),
                                             CUtility::FreeDroppedMessage))
            return true;
    }
    const bool live = ::IsWindow(hwnd);
    if (live) KeepWaiting(hwnd, argument, block->buffer, length);
    // A refused post leaves the block here. It may go only now, after KeepWaiting has copied its
    // bytes.
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 1);
    return live;
}

void CNetworkWindow::KeepWaiting(HWND hwnd, WORD argument, const uint8_t* message, int length) {
    // The timer starts with the first waiting copy and PostWaiting stops it after the last, so it
    // runs just while something waits.
    if (m_Waiting.empty()) SetTimer(kWaitingTimerId, 1, nullptr);
    m_Waiting.push_back(WaitingCopy{hwnd, argument, std::vector<uint8_t>(message, message + length)});
}

void CNetworkWindow::PostHeld() {
    size_t at = 0;
    while (at < m_Held.size()) {
        // The result is the number of posts accepted. With five held and two accepted, entry 2 is
        // the refused one: if its window is gone, posting resumes at entry 3; if it is alive,
        // entries 2 to 4 go to the waiting copies.
        at += platform::PostMessagesWithRelease(m_Held.data() + at, m_Held.size() - at, CUtility::FreeDroppedMessage);
        if (at == m_Held.size()) break;
        // The refused one is dropped when its receiver is gone; otherwise its
        // queue is full, and it and every live receiver's copy after it wait,
        // as they would have posted one by one.
        if (!::IsWindow(m_Held[at].hwnd)) {
            CUtility::FreeMessage(m_Held[at++].lParam, 1);
            continue;
        }
        for (; at < m_Held.size(); ++at) {
            const MSG& m = m_Held[at];
            if (::IsWindow(m.hwnd))
                KeepWaiting(m.hwnd, LOWORD(m.wParam), reinterpret_cast<MSG_POOL_NODE*>(m.lParam)->buffer,
                            HIWORD(m.wParam));
            CUtility::FreeMessage(m.lParam, 1);
        }
    }
    m_Held.clear();
}

void CNetworkWindow::PostWaiting() {
    CUtility& utility = m_pSession->GetUtility();
    while (!m_Waiting.empty()) {
        const WaitingCopy& w = m_Waiting.front();
        // A refusal by a live window ends the pass and keeps this copy at the front, with the rest
        // behind it. A copy whose window is gone is dropped, or it would block the others for
        // good.
        if (!utility.PostPooledMessage(w.hwnd, WM_HOST_DATA, w.argument, w.bytes.data(), w.bytes.size()) &&
            ::IsWindow(w.hwnd))
            return;  // still full: at the next tick
        m_Waiting.pop_front();
    }
    KillTimer(kWaitingTimerId);
}

void CNetworkWindow::CollectReceivers(uint32_t receivers, int firstKind) {
    // Bit 0 names no kind and is masked off; bit b stands for kind firstKind + b - 1. With
    // firstKind 60 and receivers 0x0A, bits 1 and 3 give kinds 60 and 62. Each round clears the
    // lowest bit left.
    for (uint32_t bits = receivers & ~1u; bits != 0; bits &= bits - 1) {
        const int kind = firstKind + std::countr_zero(bits) - 1;
        if (kind >= kWindowKindCount) break;  // the last table's high bits name no kind
        const std::vector<HWND>& windows = ReceiversOf(kind);
        m_Collected.insert(m_Collected.end(), windows.begin(), windows.end());
    }
}

// With a block, the last receiver gets the block itself and the others get copies: three receivers
// cost two copies. Without one, each gets a copy and the message stays the caller's.
void CNetworkWindow::PostToCollected(WORD argument, const uint8_t* message, int length, MSG_POOL_NODE* block) {
    // A failed post (a window just destroyed, whose entry goes next)
    // releases its copy; the other receivers still get theirs. The copies
    // are made before the block itself goes, as its receiver converts it.
    const size_t n = m_Collected.size();
    for (size_t i = 0; i < n; ++i) {
        if (block && i + 1 == n)
            PostBlock(m_Collected[i], argument, block, length);
        else
            PostCopy(m_Collected[i], argument, message, length);
    }
    // With no receiver nobody else would release the block.
    if (block && n == 0) CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 1);
    m_Collected.clear();
}

void CNetworkWindow::Deliver(uint32_t receivers, int firstKind, WORD argument, const uint8_t* message, int length) {
    CollectReceivers(receivers, firstKind);
    PostToCollected(argument, message, length, nullptr);
}

// Takes over the block, if one is given. `message` must then be the block's own buffer, since the
// last receiver gets the block and not this pointer.
void CNetworkWindow::Route(uint8_t* message, int length, WORD argument, MSG_POOL_NODE* block) {
    if (!m_pSession || length < host::kHeaderLength) {
        if (block) CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 1);
        return;
    }
    const int16_t code = host::HeaderCode(message);
    m_Collected.clear();
    for (int t = 0; t < kRouteTableCount; ++t) {
        const ROUTE_ENTRY* row = m_pSession->FindRoute(t, code);
        if (!row || row->enabled != 1) continue;
        if (m_OrderedDelivery == 1 && m_DirectDelivery == 0 &&
            m_pSession->GetMarketSession(m_MarketIndex).m_DownloadComplete.load() == 1) {
            // The earlier tables' receivers get theirs before the held messages go.
            PostToCollected(argument, message, length, nullptr);
            // Draining delivers through m_Collected too, so it had to be emptied above, or the
            // held messages would also go to this message's receivers. If some are left,
            // WM_REROUTE carries on later, and the link is read in between.
            if (ReRouteMessage() > 0)
                PostMessage(WM_REROUTE, 0, 0);
            else
                SwitchToDirect();
        }
        // While m_DirectDelivery is 0, even after the download, an ordered code joins the end of
        // the list and cannot overtake those still held. Each table that names the code adds its
        // own record, with its own copy of the bytes.
        if (m_DirectDelivery == 0 && IsOrderedCode(code)) {
            REROUTE_RECORD record;
            record.message.assign(message, message + length);
            record.receivers = row->receivers;
            record.table = static_cast<int16_t>(t);
            // Each table covers 30 window kinds, so table 2 starts at kind 60.
            record.firstKind = static_cast<int16_t>(t * 30);
            AddMessageToList(std::move(record));
            continue;
        }
        CollectReceivers(row->receivers, t * 30);
    }
    // Needed even when no receiver was collected, as this call also releases the block.
    PostToCollected(argument, message, length, block);
}

// Delivers at most kDrainPerPass held messages, oldest first, and returns how many are left, so a
// long list does not keep the thread from its other messages.
int CNetworkWindow::DrainReRouteList() {
    for (int handled = 0; handled < kDrainPerPass && !m_ReRouteList.empty(); ++handled) {
        REROUTE_RECORD record = std::move(m_ReRouteList.front());
        m_ReRouteList.pop_front();
        --m_ReRouteCount;
        const int size = static_cast<int>(record.message.size());
        int length = size >= host::kHeaderLength ? host::HeaderLength(record.message.data()) : 0;
        // The header's length counts only when it covers a header and fits the record. In a record
        // of 600 bytes, 580 is used as it stands, while 700 falls back to 600.
        if (length < host::kHeaderLength || length > size) length = size;
        Deliver(record.receivers, record.firstKind, static_cast<WORD>(m_MarketIndex), record.message.data(), length);
    }
    return m_ReRouteCount;
}
