// What the local database asks of its host: the session (its user databases,
// logon state, broker ids, current market), the settings, the windows (owner
// of its message boxes, message filters, the descriptor pick list, the symbol
// lists), the utility object's contract maps and the application error log.
// The program installs one object at start, before the threads run; tests
// install a fake. Every answer has a default, used while none is installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localdb/records/ClientTypes.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "platform/base/WinTypes.h"

class CLdbHost {
public:
    virtual ~CLdbHost() = default;

    // ---- The session ----------------------------------------------------
    // The calling thread's user database of the market; true when open
    // (default: not opened).
    virtual bool OpenUserDatabase(int market);
    virtual bool CloseUserDatabase(int market);
    virtual bool IsAnyMarketLoggedOn();  // default false
    // The broker id field of the market session record of a market (0 CM, 1 CD); default "".
    virtual std::string SessionBrokerId(int market);
    // The logged-on member id (its broker id); default "".
    virtual std::string GetMemberId();
    // The utility object's current market; default 1 (CD).
    virtual int CurrentMarket();
    // Midnight of today by the current market's exchange clock, in exchange
    // time; default: the runtime's exchange clock of today.
    virtual int32_t TodayExchTime();

    // ---- Settings ---------------------------------------------------------
    // Sets the market's "SwitchOver Flag" to "False" and clears the
    // application's in-memory switch-over flag; default: nothing.
    virtual void ClearSwitchOver(int market);
    // The market's "Batch1EndTime" setting as stored; default "" (absent).
    virtual std::string GetBatch1EndTime(int market);

    // ---- Windows ----------------------------------------------------------
    // The main window, owner of the database's message boxes; default none.
    virtual HWND MainWindow();
    // The full message window's filter (paging) and the online filter
    // (second pane); default: every message passes.
    virtual bool PassesMessageFilter(const ldb_message_info& message);
    virtual bool PassesOnlineFilter(const ldb_message_info& message);
    // The shared pick list of short descriptors; no-ops while it does not exist.
    virtual void PickListAdd(const std::string& text);
    virtual void PickListRemove(const std::string& text);
    // The session's sorted expiries and the two symbol list boxes: spread
    // names and expiry dates; default: nothing.
    virtual void SetExpiries(const std::vector<int32_t>& sorted);
    virtual void FillSymbolLists(const std::vector<std::string>& spreadNames, const std::vector<int32_t>& expiries);

    // ---- Contracts --------------------------------------------------------
    // A contract was added: its precision, details and description go into
    // the utility object's maps; default: dropped.
    virtual void ContractAdded(const ldb_security_info& contract);
    // The session's instrument map: the name's id, -1 when it was removed; default: dropped.
    virtual void SetInstrumentId(const std::string& name, int32_t id);
    // The price range, base price and tick size of a contract; default: unknown (false).
    virtual bool ContractPrices(const ldb_security_info& contract, CONTRACT_PRICE_RANGE& out);
    // Price decimals of a symbol; default 7 (unknown).
    virtual int GetPriceDecimals(const char* symbol);
    // An expiry date as the contract texts show it (DDMONYYYY); default "" (left blank).
    virtual std::string ExpiryDateText(int32_t exchTime);

    // ---- The application error log ---------------------------------------
    // One line for the log; default: dropped.
    virtual void AppendErrorLog(const std::string& line);
};

namespace localdb {
// The installed host, or the defaults above when none is.
CLdbHost& Host();
void SetHost(CLdbHost* host);  // null puts the defaults back
}  // namespace localdb
