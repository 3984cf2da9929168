/*
 * Places an X.25 call and turns the library's completions into calls of virtual handlers.
 * Initialize loads the routes, starts the library and builds the user data block that Open then
 * sends with the call. Open only starts the call; its outcome arrives later as a WM_X25_EVENT, for
 * which OnEvent fetches completions into m_Completion, looks up kind and code in a table and runs
 * the handler found. The handlers take no arguments: they work on m_Completion, whose buffer has
 * to be released after use.
 */
#include "host/CX25.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "host/CNetworkWindow.h"
#include "host/HostLinkServices.h"
#include "host/HostTexts.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"

namespace x25 = platform::x25;

namespace {

// Request kind, return code -> handler; a code a table does not list is a
// failed request.
const CX25::EventEntry kCallPlaced[] = {
    {&CX25::OnReceive, 0},     {&CX25::OnCallFault, 9},   {&CX25::OnCallFault, 18},  {&CX25::OnCallFault, 144},
    {&CX25::OnCallFault, 145}, {&CX25::OnCallFault, 146}, {&CX25::OnCallFault, 147}, {&CX25::OnCallFault, 160},
    {&CX25::OnCallFault, 176}, {&CX25::OnCallCleared, 10}, {nullptr, CX25::kTableEnd}};
// OnEvent searches a table up to its kTableEnd entry, so a table must end with one. The member
// pointers name virtual methods, so &CX25::OnReceive runs the derived class's override.
const CX25::EventEntry kKind1[] = {{&CX25::OnReceive, 0}, {nullptr, CX25::kTableEnd}};
const CX25::EventEntry kSent[] = {{&CX25::OnReceive, 0}, {&CX25::OnCallCleared, 10}, {nullptr, CX25::kTableEnd}};
// The kind decides what a code leads to: 24 is a cleared call here, but after a send it is not
// listed and goes to OnRequestFailed.
const CX25::EventEntry kReceived[] = {
    {&CX25::OnReceive, 0}, {&CX25::OnCallCleared, 10}, {&CX25::OnCallCleared, 24}, {nullptr, CX25::kTableEnd}};
const CX25::EventEntry kKind8[] = {
    {&CX25::OnReceive, 0}, {&CX25::OnCallCleared, 20}, {&CX25::OnCallCleared, 145}, {nullptr, CX25::kTableEnd}};

// Text longer than the block's byte array is cut. No terminator is added: length tells how many
// bytes count, and the rest stay zero.
x25::X25Block TextBlock(const std::string& text) {
    x25::X25Block b{};
    b.length = static_cast<int32_t>(text.size() < sizeof(b.bytes) ? text.size() : sizeof(b.bytes));
    std::memcpy(b.bytes, text.data(), static_cast<size_t>(b.length));
    return b;
}

}  // namespace

CX25::CX25(CNetworkWindow* owner, const char* remote, const char* local, const char* callData, const char* server)
    : CNetworkProtocol(owner) {
    SetCallParameters(remote, local, callData, server);
}

CX25::~CX25() = default;

x25::X25Block CX25::MakeCallUserData(const std::string& callData) {
    return TextBlock(callData.substr(0, callData.size() < 16 ? callData.size() : 16));
}

// Splits the text at semicolons. For "123=hostA:4000" eq is 3 and colon is 9, which gives address
// 123, host hostA and port 4000. The colon is searched from the right, so the host text may hold
// colons itself. Port text that atoi reads as 0 is refused, like a port above 65535.
void CX25::InstallRoutes(const std::string& routes) {
    size_t start = 0;
    while (start < routes.size()) {
        size_t end = routes.find(';', start);
        if (end == std::string::npos) end = routes.size();
        const std::string entry = routes.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        const size_t colon = entry.rfind(':');
        const int port = colon == std::string::npos ? 0 : std::atoi(entry.c_str() + colon + 1);
        if (eq == std::string::npos || colon == std::string::npos || colon < eq || port <= 0 || port > 65535) {
            GetHostLinkServices().WriteAppLog("X25Routes entry not understood: " + entry);
            continue;
        }
        x25::SetRoute(entry.substr(0, eq), entry.substr(eq + 1, colon - eq - 1), static_cast<uint16_t>(port));
    }
}

void CX25::Initialize() {
    if (m_pOwner) m_hOwner = m_pOwner->GetSafeHwnd();
    InstallRoutes(GetHostSettings().GetProfileValue("X25Routes"));
    if (x25::Init(1, WM_X25_EVENT) != 0) AfxMessageBox(host_text::kX25InitFailed, MB_OK);
    // Open sends this block and does not rebuild it, so new call data takes effect only after
    // another Initialize.
    m_UserData = MakeCallUserData(m_CallData);
}

intptr_t CX25::Open() {
    m_Remote = m_SavedRemote;
    m_Local = m_SavedLocal;
    m_CallData = m_SavedCallData;
    int r;
    if (m_Server.empty()) {
        r = x25::PlaceCall(m_Remote.c_str(), m_Local.c_str(), &m_UserData, 255, 0, &m_CallId, m_hOwner);
    } else {
        m_ServerBlock = TextBlock(m_Server);
        m_UserData2 = m_UserData;
        r = x25::PlaceServerCall(&m_CallId, 0, 255, 0, 0, &m_UserData2, &m_ServerBlock, m_Remote.c_str(),
                                 m_Local.c_str(), m_hOwner);
    }
    // Open returns 1 even when the call was not placed: the failure shows in m_CallId and in the
    // posted WM_CONNECTION_LOST.
    if (r == -1) {
        char line[160];
        std::snprintf(line, sizeof(line), "X.25 call to %s not placed (error %d)", m_Remote.c_str(), x25::LastError());
        GetHostLinkServices().WriteAppLog(line);
        m_CallId = -1;
        PostConnectionLost();
    }
    return 1;
}

void CX25::SetAddresses(const char* address, const char* local, const char* callData) {
    m_Remote = m_SavedRemote = address ? address : "";
    m_Local = m_SavedLocal = local ? local : "";
    m_CallData = m_SavedCallData = callData ? callData : "";
}

void CX25::SetCallParameters(const char* address, const char* local, const char* callData, const char* server) {
    SetAddresses(address, local, callData);
    m_Server = server ? server : "";
}

const CX25::EventEntry* CX25::TableOf(int32_t kind) const {
    switch (kind) {
    case 0: return kCallPlaced;
    case 1: return kKind1;
    case 3: return kSent;
    case 7: return kReceived;
    case 8: return kKind8;
    default: return nullptr;
    }
}

LRESULT CX25::OnEvent(WPARAM wParam, LPARAM lParam) {
    m_Delivered = 0;
    int handled = 0;
    // A break leaves handled below five: with three completions waiting, the fourth fetch ends the
    // loop at 3 and the event is not posted again; after five it is posted once more.
    for (; handled < kCompletionsPerEvent; ++handled) {
        const int r = x25::FetchCompletion(wParam, 0, &m_Completion);
        if (r == -1) {
            const int error = x25::LastError();
            // These three codes end the pass without a message box; other errors are shown first.
            if (error != 255 && error != 265 && error != 266) {
                char text[64];
                std::snprintf(text, sizeof(text), host_text::kX25ErrorCode, static_cast<unsigned>(error));
                AfxMessageBox(text, MB_OK);
            }
            break;
        }
        if (r != 0) {
            AfxMessageBox(host_text::kX25Unexpected, MB_OK);
            break;
        }
        const EventEntry* table = TableOf(m_Completion.kind);
        // A kind without a table is passed over but still counts toward the five.
        if (!table) continue;
        Handler handler = &CX25::OnRequestFailed;
        for (const EventEntry* e = table; e->code != kTableEnd; ++e)
            if (e->code == m_Completion.code) {
                handler = e->handler;
                break;
            }
        (this->*handler)();
    }
    // More may be waiting: fetch them at the next turn of the loop.
    if (handled == kCompletionsPerEvent && m_hOwner) ::PostMessage(m_hOwner, WM_X25_EVENT, wParam, lParam);
    return m_Delivered;
}

void CX25::ReleaseBuffer(void* buffer) {
    if (!buffer) return;
    if (x25::FreeBuffer(buffer) != 0) {
        x25::LastError();
        AfxMessageBox(host_text::kX25MemoryProblem, MB_OK);
    }
}

void CX25::ReleaseCompletionBuffer() {
    ReleaseBuffer(m_Completion.buffer);
    // Cleared so that a second release of the same completion does nothing.
    m_Completion.buffer = nullptr;
}

void CX25::PostConnectionLost() {
    // Posted, not sent, so the running handler finishes before the window reacts.
    if (m_hOwner) ::PostMessage(m_hOwner, WM_CONNECTION_LOST, 0, 0);
}

void CX25::OnRequestFailed() {
    ReleaseCompletionBuffer();
    PostConnectionLost();
}

void CX25::OnCallFault() {
    uint8_t workArea[64] = {};
    x25::Acknowledge(workArea);
    ReleaseCompletionBuffer();
    PostConnectionLost();
}

void CX25::OnCallCleared() {
    // IsOpen is 0 from here on, before the report window hears of the end.
    m_CallId = -1;
    ReleaseCompletionBuffer();
    if (!m_pOwner || m_pOwner->GetSendMode() == 0) return;
    // The report window learns that its call ended.
    CAppSession* session = m_pOwner->GetSession();
    if (!session) return;
    for (const TASK_INFO& e : session->g_WindowList.Entries(kKindReportWnd)) {
        if (!e.window) continue;
        session->GetUtility().PostPooledMessage(e.window->GetSafeHwnd(), WM_REPORT_DONE, 0, nullptr, 0);
        // Only the first entry with a window is told.
        break;
    }
}
