#include "runtime/CThreadWnd.h"

#include "common/SessionRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WndCreateInfo.h"
#include "platform/framework/CWinThread.h"
#include "platform/window/MessageBox.h"

namespace {

constexpr UINT kFirstPaneId = 0xE900;
constexpr const char* kThreadInitFailed =
    "Couldn't initialize application threads!\n\nApplication may terminate abnormally.";

// Requests of WM_THREAD_CREATE_HANDLER.
enum HandlerRequest : int {
    kReqOfflineOrders = 8,
    kReqAlertDialog = 21,
    kReqDecoder = 24,
    kReqMessageServer = 27,
    kReqCloseoutOffline = 35,
    kReqBookKeeper = 43,
    kReqTicker = 58,
    kReqUiHelper = 61,
    kReqChartDialog = 67,
    kReqPrintHandler = 1001,
};
constexpr int kChartDialogSlot = 27;

HWND MainFrameHwnd(CSessionLink* link) {
    CWnd* frame = link ? link->GetMainFrame() : nullptr;
    return frame ? frame->GetSafeHwnd() : nullptr;
}

LPCSTR HiddenWindowClass() { return AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW); }

bool ValidMarket(WPARAM market) { return market == 0 || market == 1; }

}  // namespace

BEGIN_MESSAGE_MAP(CThreadWnd, CWnd)
    ON_MESSAGE(WM_THREAD_CREATE_BROADCAST, OnCreateBroadcastWnd)
    ON_MESSAGE(WM_THREAD_CREATE_INTERACTIVE, OnCreateInteractiveWnds)
    ON_MESSAGE(WM_THREAD_CREATE_HANDLER, OnCreateThreadHandler)
    ON_MESSAGE(WM_THREAD_DESTROY_WINDOW, OnDestroyThreadWindow)
    ON_MESSAGE(WM_THREAD_CREATE_VIEW, OnCreateThreadView)
    ON_MESSAGE(WM_THREAD_OPEN_COMMON_DB, OnOpenCommonDB)
    ON_MESSAGE(WM_THREAD_OPEN_INDIVIDUAL_DB, OnOpenIndividualDB)
    ON_MESSAGE(WM_THREAD_CLOSE_COMMON_DB, OnCloseCommonDB)
    ON_MESSAGE(WM_THREAD_CLOSE_INDIVIDUAL_DB, OnCloseIndividualDB)
    ON_MESSAGE(WM_THREAD_DESTROY, OnDestroySelf)
    ON_MESSAGE(WM_THREAD_DELETE_OBJECT, OnDeleteObject)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CThreadWnd::GetBroadcastStreams(int line, BROADCAST_STREAMS& descriptor) {
    CSessionLink* link = GetSessionLink();
    if (!link) return 0;
    const BROADCAST_SETTINGS s = link->GetBroadcastSettings();
    auto idOf = [&s](int key) { return s.marketId[key & 1]; };
    auto record = [link](int key, int id) { link->SetBroadcastMarketId(key, id); };

    if (s.primaryProtocol == "X25" && s.secondaryProtocol == "X25") return 2;
    if (s.primaryProtocol == s.secondaryProtocol && s.primaryProtocol != "UDP") return 0;
    if (s.primaryProtocol == "UDP" && s.secondaryProtocol == "UDP") {
        if (s.primaryCallDataUdp != s.secondaryCallDataUdp) {
            if (line != 0 && line != 1) return 0;
            descriptor.count = 1;
            descriptor.first_id = static_cast<uint8_t>(idOf(line));
            record(line, idOf(line));
            return 2;
        }
        // Both streams arrive on the same call data: one broadcast window
        // takes both.
        descriptor.count = 2;
        descriptor.first_id = static_cast<uint8_t>(idOf(0));
        descriptor.second_id = static_cast<uint8_t>(idOf(1));
        record(0, idOf(0));
        record(1, idOf(1));
        return 2;
    }
    // The protocols differ: the markets on the UDP line take the stream; a
    // later match overwrites the first id.
    descriptor.count = 1;
    for (int pass = 0; pass < 2; ++pass) {
        const std::string& protocol = pass == 0 ? s.primaryProtocol : s.secondaryProtocol;
        char letter = pass == 0 ? 'P' : 'S';
        if (protocol != "UDP") continue;
        for (int k = 0; k < 2; ++k) {
            if (s.lineLetter[k] != letter) continue;
            descriptor.first_id = static_cast<uint8_t>(idOf(k));
            record(k, idOf(k));
        }
    }
    return 2;
}

LRESULT CThreadWnd::OnCreateBroadcastWnd(WPARAM, LPARAM) {
    BROADCAST_STREAMS streams{};
    if (GetBroadcastStreams(1, streams) == 2) {
        CSessionLink* link = GetSessionLink();
        CWnd* broadcast = ThreadObjectFactory::MakeBroadcast(1, streams);
        if (link) link->SetConnectionWindow(kConnBroadcast, broadcast, GetCurrentThreadId());
        broadcast->CreateEx(0, HiddenWindowClass(), "KORVEX FO Broadcast", WS_CHILD, 0, 0, 0, 0, MainFrameHwnd(link),
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(kConnBroadcast)));
    }
    return 1;
}

LRESULT CThreadWnd::OnCreateInteractiveWnds(WPARAM, LPARAM) {
    CSessionLink* link = GetSessionLink();
    struct Link {
        int market;
        const char* name;
    };
    const Link links[] = {{1, "KORVEX FO Interactive"}, {0, "KORVEX CM Interactive"}};
    for (const Link& l : links) {
        CWnd* wnd = ThreadObjectFactory::MakeInteractive(l.market);
        if (link) link->SetConnectionWindow(l.market, wnd, GetCurrentThreadId());
        wnd->CreateEx(0, HiddenWindowClass(), l.name, WS_CHILD, 0, 0, 0, 0, MainFrameHwnd(link),
                      reinterpret_cast<HMENU>(static_cast<uintptr_t>(l.market)));
    }
    return 1;
}

void CThreadWnd::CreateHandlerWindow(CWnd* object, LPCSTR name, UINT childId, LPCSTR className) {
    object->CreateEx(0, className, name, WS_CHILD, 0, 0, 0, 0, MainFrameHwnd(GetSessionLink()),
                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(childId)));
}

void CThreadWnd::CreateModeless(int kind) {
    CSessionLink* link = GetSessionLink();
    if (!link) return;
    DWORD tid = GetCurrentThreadId();
    CWinThread* thread = AfxGetThread();
    CWnd* parent = thread ? thread->GetMainWnd() : nullptr;

    if (kind == kReqChartDialog) {
        OBJECT_TABLE_ENTRY current = link->GetObjectEntry(kChartDialogSlot);
        if (current.object || current.window) return;  // only one chart dialog
        MODELESS_OBJECT made = ThreadObjectFactory::MakeModeless(kind, nullptr);
        link->SetObjectEntry(kChartDialogSlot, {made.object, made.window, tid});
        return;
    }
    if (kind == kReqAlertDialog) {
        ThreadObjectFactory::MakeModeless(kind, nullptr);
        OBJECT_TABLE_ENTRY slot = link->GetObjectEntry(kReqAlertDialog);
        slot.thread_id = tid;
        link->SetObjectEntry(kReqAlertDialog, slot);
        return;
    }
    // The two offline order entry sheets: their first page is the order list.
    MODELESS_OBJECT made = ThreadObjectFactory::MakeModeless(kind, parent);
    link->SetObjectEntry(kind, {made.object, made.window, tid});
    int pageKind = kind == kReqOfflineOrders ? kKindOfflnOrd : kKindCloseoutOfflnOrd;
    link->SetRegistryEntry(pageKind, 0, made.first_page, tid);
}

LRESULT CThreadWnd::OnCreateThreadHandler(WPARAM kind, LPARAM) {
    CSessionLink* link = GetSessionLink();
    if (!link) return 0;
    switch (static_cast<int>(kind)) {
    case kReqOfflineOrders:
    case kReqCloseoutOffline:
    case kReqAlertDialog:
    case kReqChartDialog:
        CreateModeless(static_cast<int>(kind));
        break;
    case kReqTicker: {
        CWnd* ticker = ThreadObjectFactory::MakeHandler(kReqTicker);
        CreateHandlerWindow(ticker, "Ticker Thread Handler", kReqTicker, AfxRegisterWndClass(0));
        if (::IsWindow(ticker->GetSafeHwnd())) {
            Keep(kKindTickerThrdHndlr, ticker, 1);
        } else {
            AfxMessageBox(kThreadInitFailed, MB_OK);
            delete ticker;  // never registered anywhere
        }
        break;
    }
    case kReqPrintHandler: {
        CWnd* printer = ThreadObjectFactory::MakeHandler(kReqPrintHandler);
        link->SetPrintHandler(printer);
        CreateHandlerWindow(printer, "Thread Handler", kReqPrintHandler, AfxRegisterWndClass(0));
        if (!::IsWindow(printer->GetSafeHwnd())) AfxMessageBox(kThreadInitFailed, MB_OK);
        break;
    }
    case kReqDecoder:
    case kReqMessageServer:
    case kReqBookKeeper:
    case kReqUiHelper: {
        CWnd* handler = ThreadObjectFactory::MakeHandler(static_cast<int>(kind));
        CreateHandlerWindow(handler, "Thread Handler", static_cast<UINT>(kind), HiddenWindowClass());
        // Service windows stay out of the theme files.
        Keep(static_cast<int>(kind), handler, 0);
        break;
    }
    default:
        break;  // not a request this window knows: nothing is created
    }
    return 0;
}

LRESULT CThreadWnd::OnDestroyThreadWindow(WPARAM kind, LPARAM index) {
    CSessionLink* link = GetSessionLink();
    if (!link) return 0;
    // Out of the registry first, so that nobody posts to it while it goes.
    CWnd* wnd = link->ReleaseRegistryEntry(static_cast<int>(kind), static_cast<int>(index));
    std::erase_if(m_Kept, [wnd](const KeptObject& k) { return k.object == wnd; });
    if (wnd) {
        wnd->DestroyWindow();
        delete wnd;
    }
    return 0;
}

LRESULT CThreadWnd::OnDeleteObject(WPARAM slot, LPARAM) {
    CSessionLink* link = GetSessionLink();
    if (!link) return 0;
    OBJECT_TABLE_ENTRY e = link->ClearObjectEntry(static_cast<int>(slot));
    if (e.window && ::IsWindow(e.window->GetSafeHwnd())) e.window->DestroyWindow();
    delete e.object;
    return 0;
}

LRESULT CThreadWnd::OnCreateThreadView(WPARAM, LPARAM record) {
    auto* info = reinterpret_cast<WND_CREATE_INFO*>(record);
    CSessionLink* link = GetSessionLink();
    if (!info || !link) return 0;
    CObject* obj = info->view_class ? info->view_class->CreateObject() : nullptr;
    CWnd* view = obj ? dynamic_cast<CWnd*>(obj) : nullptr;
    if (!view) {
        delete obj;
        return 0;
    }
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, info->background);
    view->CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, info->frame,
                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(kFirstPaneId)));
    Keep(info->kind, view, 1);
    return 0;
}

LRESULT CThreadWnd::OnOpenCommonDB(WPARAM market, LPARAM) {
    CSessionLink* link = GetSessionLink();
    if (link && !link->GetCommonDbFlag(m_nThreadNumber) && link->OpenCommonDB(static_cast<int>(market)))
        link->SetCommonDbFlag(m_nThreadNumber, 1);
    return 1;
}

LRESULT CThreadWnd::OnOpenIndividualDB(WPARAM market, LPARAM) {
    CSessionLink* link = GetSessionLink();
    if (!link || !ValidMarket(market)) return 1;
    int index = link->GetThreadIndex(GetCurrentThreadId());
    int m = static_cast<int>(market);
    if (index >= 0 && !link->GetUserDbFlag(index, m) && link->OpenIndividualDB(m)) link->SetUserDbFlag(index, m, 1);
    return 1;
}

LRESULT CThreadWnd::OnCloseCommonDB(WPARAM, LPARAM) {
    if (CSessionLink* link = GetSessionLink()) link->CloseCommonDB();
    return 1;
}

LRESULT CThreadWnd::OnCloseIndividualDB(WPARAM market, LPARAM) {
    CSessionLink* link = GetSessionLink();
    if (link && ValidMarket(market)) link->CloseIndividualDB(static_cast<int>(market));
    return 1;
}

LRESULT CThreadWnd::OnDestroySelf(WPARAM, LPARAM) {
    DestroyWindow();
    return 1;
}

void CThreadWnd::CloseOwnDatabases(CSessionLink* link) {
    const int n = m_nThreadNumber;
    if (n < 1) return;
    // The contexts belong to this thread and end with it, open or not; the
    // flags must not tell a later thread of this number that they are open.
    for (int market = 0; market < 2; ++market) {
        if (!link->GetUserDbFlag(n, market)) continue;
        link->CloseIndividualDB(market);
        link->SetUserDbFlag(n, market, 0);
    }
    if (link->GetCommonDbFlag(n)) {
        link->CloseCommonDB();
        link->SetCommonDbFlag(n, 0);
    }
}

void CThreadWnd::OnNcDestroy() {
    CWnd::OnNcDestroy();
    CWinThread* self = AfxGetThread();
    if (CSessionLink* link = GetSessionLink()) {
        DeleteOwnAlertDialog(link);
        // A new thread may already hold the slot only after this one is gone,
        // but never clear a slot that is not ours.
        if (link->GetThread(m_nThreadNumber) == self) {
            CloseOwnDatabases(link);
            link->SetThread(m_nThreadNumber, nullptr);
        }
        DeleteKeptObjects(link);
    }
    AfxEndThread(0, TRUE);
}

// The price alert dialog lives until the thread that made it ends (or a
// delete request takes it first); then it goes as that request would take it.
void CThreadWnd::DeleteOwnAlertDialog(CSessionLink* link) {
    const OBJECT_TABLE_ENTRY e = link->GetObjectEntry(kReqAlertDialog);
    if (e.object && e.thread_id == GetCurrentThreadId()) OnDeleteObject(static_cast<WPARAM>(kReqAlertDialog), 0);
}

void CThreadWnd::Keep(int kind, CWnd* object, int shown) {
    CSessionLink* link = GetSessionLink();
    const int index = link->RegisterWindow(kind, object, GetCurrentThreadId(), shown);
    m_Kept.push_back({kind, index, object});
}

void CThreadWnd::DeleteKeptObjects(CSessionLink* link) {
    // The objects this thread made end with it: out of the registry first, so
    // that nobody reaches them while they go, then their windows, then them.
    std::vector<KeptObject> kept;
    kept.swap(m_Kept);
    for (const KeptObject& k : kept) {
        // Removing an earlier entry moves later ones down, never up.
        for (int i = k.index; i >= 0; --i) {
            // The entry's pointer is compared, never followed: the entries
            // around ours may be other threads' windows.
            TASK_INFO entry{};
            if (!link->GetRegistryEntry(k.kind, i, entry) || entry.window != k.object) continue;
            link->ReleaseRegistryEntry(k.kind, i);
            break;
        }
        if (::IsWindow(k.object->GetSafeHwnd())) k.object->DestroyWindow();
        delete k.object;
    }
}
