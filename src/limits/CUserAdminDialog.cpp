/*
 * Carries traffic both ways between a dialog and the host: Post hands request bytes to the sink,
 * and WindowProc turns each WM_HOST_DATA message into one OnHostData call on the derived dialog.
 * Register must succeed for the session's registry to hold the dialog, and the destructor takes
 * that entry out again. The control helpers look a window up by id at every call and quietly do
 * nothing, or return an empty value, when the dialog or the control does not exist.
 */
#include "limits/CUserAdminDialog.h"

#include <cstring>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/SessionRecords.h"
#include "common/WindowMessages.h"
#include "limits/TextIds.h"
#include "limits/UserList.h"
#include "platform/controls/ControlDefs.h"
#include "platform/sys/StringTable.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"

namespace useradmin {

namespace {
constexpr size_t kHeaderLength = 40;
}  // namespace

// The session is looked up at each send, not when the sink is made, so a sink may be created
// before there is a session; sending without one returns false. Any market other than kMarketCM
// goes to the CD connection.
MarketSink InteractiveSink() {
    return [](int market, const std::vector<uint8_t>& request) {
        CAppSession* s = GetAppSession();
        const int conn = market == kMarketCM ? kConnInteractiveCM : kConnInteractiveCD;
        return s && s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(conn), WM_SEND_TO_HOST, 0,
                                                      request.data(), request.size()) == 1;
    };
}

}  // namespace useradmin

CUserAdminDialog::CUserAdminDialog(UINT templateId, int kind, UINT statusId, CWnd* parent,
                                   useradmin::MarketSink sink)
    : CDialog(templateId, parent), m_Kind(kind), m_StatusId(statusId), m_Sink(std::move(sink)) {}

CUserAdminDialog::~CUserAdminDialog() {
    if (!m_bRegistered) return;
    // The entry is released only while it still names this dialog, so another window that has
    // taken over the same kind keeps its registration.
    if (CAppSession* s = GetAppSession(); s && s->GetRegisteredWindow(m_Kind, 0) == this)
        s->ReleaseRegistryEntry(m_Kind, 0);
}

void CUserAdminDialog::Register() {
    if (CAppSession* s = GetAppSession()) m_bRegistered = s->SetRegistryEntry(m_Kind, 0, this, ::GetCurrentThreadId());
}

bool CUserAdminDialog::Post(int market, const std::vector<uint8_t>& request) {
    return m_Sink && m_Sink(market, request);
}

LRESULT CUserAdminDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOST_DATA) {
        // The wrapper lives until this block returns, and the reply only points into its buffer.
        // An OnHostData override must therefore copy whatever it wants to keep.
        const CPooledMessage pooled(wParam, lParam);
        if (!pooled) return 0;
        const HostMessage reply{pooled.data(), pooled.length()};
        // A message shorter than its header is no reply at all.
        if (reply.Has(0, useradmin::kHeaderLength)) OnHostData(reply);
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

CMarketSession& CUserAdminDialog::Session(int market) {
    // Stands in when there is no session, so callers can read fields without a null check. It is
    // one shared object for both markets, so nothing should be written to it.
    static CMarketSession none;
    CAppSession* s = GetAppSession();
    return s ? s->GetMarketSession(market) : none;
}

int16_t CUserAdminDialog::ReplyCode(const HostMessage& reply) {
    int16_t code = 0;
    // The code is the two bytes at offset 10, copied because the buffer need not be aligned for an
    // int16_t. A reply too short to hold them gives 0.
    if (reply.Has(10, 2)) std::memcpy(&code, reply.data + 10, 2);
    return code;
}

HWND CUserAdminDialog::Item(UINT id) const {
    return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
}

std::string CUserAdminDialog::Text(UINT id) const {
    HWND h = Item(id);
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowText(h, text.data(), static_cast<int>(text.size()));
    // The buffer has one place more than the reported length, for the terminator. Cutting at the
    // first NUL also copes with a text that turned out shorter than reported.
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool CUserAdminDialog::IsEnabled(UINT id) const {
    HWND h = Item(id);
    return h && ::IsWindowEnabled(h);
}

void CUserAdminDialog::SetText(UINT id, const std::string& text) {
    if (HWND h = Item(id)) ::SetWindowText(h, text.c_str());
}

void CUserAdminDialog::Enable(UINT id, bool on) {
    if (HWND h = Item(id)) ::EnableWindow(h, on ? TRUE : FALSE);
}

void CUserAdminDialog::Focus(UINT id) {
    if (HWND h = Item(id)) ::SetFocus(h);
}

void CUserAdminDialog::MakeDefault(UINT id) { SetDefID(id); }

bool CUserAdminDialog::FillUserList(const HostMessage& reply, UINT combo, UINT onError) {
    std::vector<int32_t> ids;
    if (!userlist::Parse(reply, ids)) {
        SetStatusText(platform::StringText(kTextErrorInResponse));
        Focus(onError);
        return false;
    }
    userlist::Merge(Item(combo), ids, {Session(useradmin::kMarketCD).m_UserId, Session(useradmin::kMarketCM).m_UserId});
    Focus(combo);
    SelectFirst(combo);
    SetStatusText("");
    return true;
}

void CUserAdminDialog::SelectFirst(UINT combo) {
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(combo), CB_SETCURSEL, 0, 0);
}
