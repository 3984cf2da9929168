// The offline order helper's face to the list page: the fourteen operations
// every segment's helper offers, in the order of their slots, the field tests
// of the fixed-width lines and the debarred-account look-up they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "common/OrderRecords.h"
#include "offline/OfflineRecords.h"

class COrderEntryLink;

// The results the helper's operations answer.
enum : int {
    kOfflnOk = 0,
    kOfflnCannotOpen = 1,        // load, save, start, conversion: the file cannot be opened or written
    kOfflnUnknownContract = 2,   // load: a line names a contract the local database lacks
    kResultFileLost = 3,         // send: the result file is gone, replaced or cannot be written
    kOfflnNoOrder = 4,           // start: the list is empty; send: no order at that position
    kOfflnOrderFailed = 5,       // send: the order failed before it reached the host
    kOfflnOrderHanded = 6,       // send: the order was handed to the host
    kOfflnReplyWritten = 7,      // reply: the order in flight was confirmed
    kOfflnDelayTaken = 8,        // reply: the host's delay between orders
    kOfflnOrderRefused = 9,      // reply: the host refused the order in flight
    kOfflnNotTextFile = 9,       // conversion: the name does not end in ".txt"
};

class COfflnOrdHelper {
public:
    explicit COfflnOrdHelper(COrderEntryLink* link);
    COfflnOrdHelper(const COfflnOrdHelper&) = delete;
    COfflnOrdHelper& operator=(const COfflnOrdHelper&) = delete;

    // ---- The virtual operations, in slot order ------------------------------------
    virtual OFFLN_DISPLAY AddOrder(ORDER_INFO order, int position) = 0;
    virtual int OnHostReply(const HostMessage& message) = 0;
    virtual int StopSending() = 0;
    virtual int SendOrder(int position) = 0;
    virtual int StartSending() = 0;
    virtual int RequestDelayTime() = 0;
    virtual int SaveOrderFile(const std::string& path) = 0;
    virtual int DeleteOrder(int position) = 0;
    virtual void RemoveAllOrders() = 0;
    virtual ~COfflnOrdHelper();
    virtual int LoadOrderFile(const std::string& path, std::vector<OFFLN_DISPLAY>& rows) = 0;
    virtual int GetOrder(int position, ORDER_INFO& out) = 0;
    virtual std::string GetRejectText(int code) = 0;
    virtual int ConvertOrderFile(const std::string& path, int& count) = 0;

    // ---- Field tests: a field of a line runs to its width or its first comma -------
    // Every character is a blank (an empty field counts as blank).
    static bool IsBlankField(const char* field, size_t width);
    // Every character is a digit or a blank.
    static bool IsNumericField(const char* field, size_t width);
    // The number the field begins with (leading blanks skipped) when it holds
    // only digits and blanks; otherwise 0. A field "has a number" when this is not 0.
    static int64_t ParseNumericField(const char* field, size_t width);
    // The first n characters, or those before a terminator, are letters,
    // digits or blanks.
    static bool IsAlnumOrBlank(const char* text, size_t n);
    template <size_t N>
    static bool IsBlankField(const char (&f)[N]) {
        return IsBlankField(f, N);
    }
    template <size_t N>
    static bool IsNumericField(const char (&f)[N]) {
        return IsNumericField(f, N);
    }
    template <size_t N>
    static int64_t ParseNumericField(const char (&f)[N]) {
        return ParseNumericField(f, N);
    }

    // 1 when the account may trade (it is not in the debarred-client list of
    // the market's member), 0 when it is debarred.
    int IsAccountTradable(const std::string& account, int market);

protected:
    COrderEntryLink* Link() const { return m_pLink; }

private:
    COrderEntryLink* m_pLink;
};
