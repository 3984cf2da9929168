/*
 * Carries slips from any posting code to the window that prints them. A poster copies the record
 * to the heap and posts the copy; the window's handler passes it to COTPrintHandler and frees it.
 * Each copy has one owner at a time: the poster until the post succeeds, then the message, and
 * FreeDroppedSlip for a message that is never handled. Posters know the window only through
 * g_PrintThreadWindow, which is set in OnCreate and cleared before the window goes.
 */
#include "printing/CPrintThrdHndlr.h"

#include <atomic>
#include <cstring>

#include "platform/framework/MessageMap.h"
#include "platform/window/PostWithRelease.h"
#include "printing/COTPrintHandler.h"
#include "printing/PrintSwitches.h"
#include "runtime/CUtility.h"
#include "runtime/ThreadObjectFactory.h"

namespace {

// The posters' only hold on the window: a handle, checked by the post itself.
std::atomic<HWND> g_PrintThreadWindow{nullptr};

// Bytes 128 to 153, blanked in the posted copy only.
constexpr size_t kTradeRemarksFirst = 128;  // the remarks of an offline CD trade record
constexpr size_t kTradeRemarksLength = 26;
constexpr size_t kGiveUpExpiry = 32;  // 32-bit expiry of a give-up record
constexpr size_t kGiveUpBookType = 62;  // its 16-bit book type

// An auction give-up (book type 7) prints no expiry.
void ClearAuctionExpiry(uint8_t* record) {
    int32_t expiry;
    int16_t book;
    // Copied with memcpy because a byte buffer promises no alignment for these integers. Only the
    // expiry is written back; the book type just decides.
    std::memcpy(&expiry, record + kGiveUpExpiry, sizeof expiry);
    std::memcpy(&book, record + kGiveUpBookType, sizeof book);
    CUtility::ClearForDefaultType(expiry, book);
    std::memcpy(record + kGiveUpExpiry, &expiry, sizeof expiry);
}

}  // namespace

// The sizes of the stored records, which differ from the online ones: an order is 312 bytes here
// but 316 online. PostOfflineSlip copies this many bytes, so the caller's record must be at least
// that long; 0 marks an unknown sub-code.
int OfflineSlipSize(int subCode) {
    switch (subCode) {
        case kOfflineCmOrder:
        case kOfflineCdOrder:
        case kOfflineCmTrade:
        case kOfflineCdTrade: return 312;
        case kOfflineSpreadOrder: return 384;
        case kOfflineGiveUp: return 88;
        case kOfflineExercise: return 112;
        default: return 0;
    }
}

BEGIN_MESSAGE_MAP(CPrintThrdHndlr, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PRINT_OFFLINE_SLIP, OnOfflineSlip)
    ON_MESSAGE(WM_PRINT_ORDER_SLIP, OnOnlineSlip2027)
    ON_MESSAGE(WM_PRINT_TRADE_SLIP, OnOnlineSlip2029)
    ON_MESSAGE(WM_PRINT_SPREAD_SLIP, OnOnlineSlip2030)
    ON_MESSAGE(WM_PRINT_GIVEUP_SLIP, OnOnlineSlip2032)
    ON_MESSAGE(WM_PRINT_EXERCISE_SLIP, OnOnlineSlip2033)
END_MESSAGE_MAP()

CPrintThrdHndlr::CPrintThrdHndlr() : m_pPrintHandler(COTPrintHandler::GetInstance()) {}

CPrintThrdHndlr::~CPrintThrdHndlr() {
    // Done first, so that new posts find no window while this one is being destroyed.
    ForgetWindow();
    // Slips still queued go with the window: the queue hands their copies to FreeDroppedSlip.
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

HWND CPrintThrdHndlr::Window() { return g_PrintThreadWindow.load(); }

void CPrintThrdHndlr::ForgetWindow() {
    HWND self = m_hWnd;
    // Clears the handle only if it is still this window's, so a newer handler window stays
    // reachable. The local copy is needed because a failed exchange overwrites it. A second call,
    // from OnDestroy and then the destructor, does no harm.
    if (self) g_PrintThreadWindow.compare_exchange_strong(self, nullptr);
}

int CPrintThrdHndlr::OnCreate(LPCREATESTRUCT create) {
    if (CWnd::OnCreate(create) == -1) return -1;
    // Published only after the base class accepts the window, so posters never get the handle of
    // one whose creation it refused.
    g_PrintThreadWindow.store(m_hWnd);
    return 0;
}

void CPrintThrdHndlr::OnDestroy() {
    ForgetWindow();
    CWnd::OnDestroy();
}

void CPrintThrdHndlr::FreeDroppedSlip(const MSG& m) {
    // Offline messages carry the sub-code in wParam and the copy in lParam; online ones carry the
    // copy in wParam and printNow in lParam. A new message must keep to one of these, or a number
    // would be freed as a pointer.
    if (m.message == WM_PRINT_OFFLINE_SLIP)
        delete[] reinterpret_cast<uint8_t*>(m.lParam);
    else
        delete[] reinterpret_cast<uint8_t*>(m.wParam);
}

BOOL CPrintThrdHndlr::CreateHandlerWindow(CWnd* parent) {
    const DWORD style = parent ? WS_CHILD : WS_POPUP;
    // The menu argument means a child id only for a child window; for a popup it would be a menu
    // handle, hence null. The window has no size and is not made visible, as it serves only to
    // receive messages.
    return CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", style, 0, 0, 0, 0,
                    parent ? parent->GetSafeHwnd() : nullptr,
                    parent ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(kPrintThreadHandlerId)) : nullptr);
}

int CPrintThrdHndlr::PostOnline(UINT message, const uint8_t* record, int size, int printNow) {
    // Checked here to save the copy, and again in QueueOnlineSlip, since the switch may change
    // while the message waits.
    if (g_OnlinePrintEnabled.load() == 0) return 0;
    if (record == nullptr) return 0;
    auto* copy = new uint8_t[static_cast<size_t>(size)];
    std::memcpy(copy, record, static_cast<size_t>(size));
    const HWND window = Window();
    if (!window || !platform::PostMessageWithRelease(window, message, reinterpret_cast<WPARAM>(copy),
                                                     static_cast<LPARAM>(printNow), FreeDroppedSlip))
        delete[] copy;
    // Tells that printing was on and a record was given, not that the message was posted.
    return 1;
}

// These wrappers tie a message to its length. The length must cover SlipRecordSize of the kind its
// handler names, here 316 for kSlipOrder, because the handler reads that many bytes from the copy.
int CPrintThrdHndlr::QueueOnlineSlip2027(const uint8_t* record, int printNow) {
    return PostOnline(WM_PRINT_ORDER_SLIP, record, kOrderSlipLength, printNow);
}
int CPrintThrdHndlr::QueueOnlineSlip2029(const uint8_t* record, int printNow) {
    return PostOnline(WM_PRINT_TRADE_SLIP, record, kTradeSlipLength, printNow);
}
int CPrintThrdHndlr::QueueOnlineSlip2030(const uint8_t* record, int printNow) {
    return PostOnline(WM_PRINT_SPREAD_SLIP, record, kSpreadSlipLength, printNow);
}
int CPrintThrdHndlr::QueueOnlineSlip2032(const uint8_t* record, int printNow) {
    return PostOnline(WM_PRINT_GIVEUP_SLIP, record, kGiveUpSlipLength, printNow);
}
int CPrintThrdHndlr::QueueOnlineSlip2033(const uint8_t* record, int printNow) {
    return PostOnline(WM_PRINT_EXERCISE_SLIP, record, kExPlSlipLength, printNow);
}

void CPrintThrdHndlr::PostOfflineSlip(int subCode, uint8_t* record) {
    const int size = OfflineSlipSize(subCode);
    if (size == 0 || record == nullptr) return;
    // Changes the caller's own record, unlike the remarks below, which are cleared in the copy.
    if (subCode == kOfflineGiveUp) ClearAuctionExpiry(record);
    auto* copy = new uint8_t[static_cast<size_t>(size)];
    std::memcpy(copy, record, static_cast<size_t>(size));
    if (subCode == kOfflineCdTrade) std::memset(copy + kTradeRemarksFirst, 0, kTradeRemarksLength);
    const HWND window = Window();
    if (!window || !platform::PostMessageWithRelease(window, WM_PRINT_OFFLINE_SLIP, static_cast<WPARAM>(subCode),
                                                     reinterpret_cast<LPARAM>(copy), FreeDroppedSlip))
        delete[] copy;
}

LRESULT CPrintThrdHndlr::OnOfflineSlip(WPARAM subCode, LPARAM record) {
    auto* copy = reinterpret_cast<uint8_t*>(record);
    // Repeated on receipt, so the rule holds however the record was posted; clearing twice changes
    // nothing more.
    if (copy && static_cast<int>(subCode) == kOfflineGiveUp) ClearAuctionExpiry(copy);
    if (copy && m_pPrintHandler) m_pPrintHandler->PrintOfflineSlip(static_cast<int>(subCode), copy);
    delete[] copy;
    return 1;
}

LRESULT CPrintThrdHndlr::QueueOnline(int32_t kind, WPARAM record, LPARAM printNow) {
    auto* copy = reinterpret_cast<uint8_t*>(record);
    const int result =
        copy && m_pPrintHandler ? m_pPrintHandler->QueueOnlineSlip(kind, copy, static_cast<int>(printNow)) : 0;
    // Can be freed even when the slip is still waiting, because the queue holds its own copy of
    // the record.
    delete[] copy;
    return result;
}

// The handler's number is not the slip kind: 2027 maps to kSlipOrder (4) and 2029 to kSlipTrade
// (2). A wrong kind would choose the wrong size and builder.
LRESULT CPrintThrdHndlr::OnOnlineSlip2027(WPARAM record, LPARAM printNow) {
    return QueueOnline(kSlipOrder, record, printNow);
}
LRESULT CPrintThrdHndlr::OnOnlineSlip2029(WPARAM record, LPARAM printNow) {
    return QueueOnline(kSlipTrade, record, printNow);
}
LRESULT CPrintThrdHndlr::OnOnlineSlip2030(WPARAM record, LPARAM printNow) {
    return QueueOnline(kSlipSpreadOrder, record, printNow);
}
LRESULT CPrintThrdHndlr::OnOnlineSlip2032(WPARAM record, LPARAM printNow) {
    return QueueOnline(kSlipGiveUp, record, printNow);
}
LRESULT CPrintThrdHndlr::OnOnlineSlip2033(WPARAM record, LPARAM printNow) {
    return QueueOnline(kSlipExercise, record, printNow);
}

// Registers the creator under the same id that CreateHandlerWindow gives a child window. No
// handler exists until the creator is called, and each call makes a new one.
void RegisterPrintThreadHandler() {
    ThreadObjectFactory::SetHandlerCreator(static_cast<int>(kPrintThreadHandlerId),
                                           []() -> CWnd* { return new CPrintThrdHndlr; });
}
