// The print thread window: the one hidden window on UI thread 3 through which
// every confirmation slip reaches the printer. Its static entry methods run on
// any thread, copy the record to the heap and post it to the window's handle
// (never touching its object, which thread 3 may destroy at any time); its
// handlers run on thread 3, hand the record to the slip print handler and free
// the copy, so slips print one at a time in the order they were posted.
#pragma once

#include <cstdint>

#include "common/WindowMessages.h"
#include "platform/framework/CWnd.h"

class COTPrintHandler;

// The print job messages: an offline slip (wParam sub-code, lParam the
// record) and the online slips (wParam the record, lParam print-now).
constexpr UINT WM_PRINT_OFFLINE_SLIP = WM_PRINT_JOB;        // 2024
constexpr UINT WM_PRINT_ORDER_SLIP = WM_PRINT_JOB + 3;      // 2027, 316 bytes
constexpr UINT WM_PRINT_TRADE_SLIP = WM_PRINT_JOB + 5;      // 2029, 296 bytes
constexpr UINT WM_PRINT_SPREAD_SLIP = WM_PRINT_JOB + 6;     // 2030, 480 bytes
constexpr UINT WM_PRINT_GIVEUP_SLIP = WM_PRINT_JOB + 8;     // 2032, 122 bytes
constexpr UINT WM_PRINT_EXERCISE_SLIP = WM_PRINT_JOB + 9;   // 2033, 160 bytes

// The online record sizes the posters copy.
constexpr int kOrderSlipLength = 316;
constexpr int kTradeSlipLength = 296;
constexpr int kSpreadSlipLength = 480;
constexpr int kGiveUpSlipLength = 122;
constexpr int kExPlSlipLength = 160;

// The offline sub-codes: the slip family of a local-database record.
constexpr int kOfflineCmOrder = 1;
constexpr int kOfflineCdOrder = 3;
constexpr int kOfflineCmTrade = 5;
constexpr int kOfflineCdTrade = 7;
constexpr int kOfflineSpreadOrder = 9;
constexpr int kOfflineGiveUp = 12;
constexpr int kOfflineExercise = 13;
// The record size of a sub-code; 0 for one that is not a slip.
int OfflineSlipSize(int subCode);

// The handler's window id (child id and the thread request kind).
constexpr UINT kPrintThreadHandlerId = 1001;

class CPrintThrdHndlr : public CWnd {
public:
    CPrintThrdHndlr();
    ~CPrintThrdHndlr() override;

    // Creates the window on the calling thread ("Thread Handler", child id 1001).
    BOOL CreateHandlerWindow(CWnd* parent);

    // To the print thread window, from any thread: 0 while online printing is
    // off (nothing posted), else 1 (a slip with no window to take it is dropped).
    static int QueueOnlineSlip2027(const uint8_t* record, int printNow);
    static int QueueOnlineSlip2029(const uint8_t* record, int printNow);
    static int QueueOnlineSlip2030(const uint8_t* record, int printNow);
    static int QueueOnlineSlip2032(const uint8_t* record, int printNow);
    static int QueueOnlineSlip2033(const uint8_t* record, int printNow);
    // An offline slip; sub-code 12 clears the expiry of an auction give-up in
    // the caller's record too.
    static void PostOfflineSlip(int subCode, uint8_t* record);
    // The print thread window's handle: null until one is made and once it is gone.
    static HWND Window();

    COTPrintHandler* m_pPrintHandler = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnOfflineSlip(WPARAM subCode, LPARAM record);
    afx_msg LRESULT OnOnlineSlip2027(WPARAM record, LPARAM printNow);
    afx_msg LRESULT OnOnlineSlip2029(WPARAM record, LPARAM printNow);
    afx_msg LRESULT OnOnlineSlip2030(WPARAM record, LPARAM printNow);
    afx_msg LRESULT OnOnlineSlip2032(WPARAM record, LPARAM printNow);
    afx_msg LRESULT OnOnlineSlip2033(WPARAM record, LPARAM printNow);
    DECLARE_MESSAGE_MAP()

private:
    static int PostOnline(UINT message, const uint8_t* record, int size, int printNow);
    static void FreeDroppedSlip(const MSG& message);
    LRESULT QueueOnline(int32_t kind, WPARAM record, LPARAM printNow);
    void ForgetWindow();
};

// The thread window's creator of request 1001: a CPrintThrdHndlr.
void RegisterPrintThreadHandler();
