// The order and trade window initiator: the one object through which every
// window opens an order, trade or order-status window. It completes a
// request (placeholders of the current market, the stored order-entry
// defaults), chooses the window that serves the request kind, reuses or
// creates it and posts it the request. It also keeps the order-entry
// defaults record of each market.
#pragma once

#include <functional>

#include "app/COTInitiator.h"
#include "app/OrderDefaultHolder.h"
#include "common/OtInitInfo.h"
#include "localdb/records/UserRecords.h"

class CAppSession;
class COrderEntryLink;
class CWnd;

// The 54-byte order-entry defaults record of the user database, one per market.
using ORDER_ENTRY_DEFAULT = ldb_ord_default_info;

class COTInitiatorImpl : public COTInitiator, public COrderDefaultHolder {
public:
    COTInitiatorImpl(CAppSession& session, COrderEntryLink* link);
    ~COTInitiatorImpl() override;

    // The one initiator, made on first use with the installed link and the
    // program's session; it installs itself as the shell's initiator and
    // defaults holder. Null before start-up wiring.
    static COTInitiatorImpl* GetInstance();

    // Takes a copy of the request, completes it and posts it to the serving
    // window (WM_VIEW_REQUEST, pooled 232 bytes): 1 when posted, else 0.
    int OpenOTWindow(OT_INIT_INFO* info) override;
    void SetDefaultContract(OT_INIT_INFO* info);
    // The first selected row of the security list page (CSecurityListSelection):
    // 1 when it was copied; 0 while the page is not shown or has no selection.
    int FillFromSelectedContract(OT_INIT_INFO* info);
    // The instrument code of the instrument, -1 when there is none.
    int FindContract(const char* instrument);
    void ApplyOrderDefaults(OT_INIT_INFO* info);
    // "N", "O", "D", "A" (any case) to "RL", "OL", "RD", "AU"; anything else to "RL".
    static void MapBookTypeCode(char (&bookType)[3]);

    ldb_ord_default_info& GetOrderDefault(int market) override { return m_Defaults[market == 1 ? 1 : 0]; }

    // The shell's window factory for the status windows (kinds 40 and 41);
    // tests give their own. The answer: the frame made, null when none.
    std::function<CWnd*(int kind)> createStatusWindow;
    // The row type selected in the active market watch (-1 without one).
    std::function<int()> selectedRowType;

private:
    CWnd* ChooseWindow(int list);
    bool IsFirstFree(int list) const;
    CWnd* SlotWindow(int slot) const;
    int Post(CWnd* window, const OT_INIT_INFO& request);

    CAppSession& m_Session;
    COrderEntryLink* m_Link;
    ORDER_ENTRY_DEFAULT m_Defaults[2];
};
