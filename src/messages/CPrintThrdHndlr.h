// What the formatter and the message server ask of the print thread
// (src/printing): queue one online confirmation slip (the handler copies the
// record and prints it only while online printing is on), and restore the
// online-print flag. src/printing installs its handler; without one no slip
// is queued.
#pragma once

#include <cstdint>

#include "common/TransactionCodes.h"

class CPrintThrdHndlr {
public:
    virtual ~CPrintThrdHndlr() = default;
    virtual void QueueOnlineSlip2027(const uint8_t* record, int flag) = 0;  // 316-byte order
    virtual void QueueOnlineSlip2029(const uint8_t* record, int flag) = 0;  // 296-byte trade
    virtual void QueueOnlineSlip2030(const uint8_t* record, int flag) = 0;  // 480-byte spread order
    virtual void QueueOnlineSlip2032(const uint8_t* record, int flag) = 0;  // 122-byte give-up
    virtual void QueueOnlineSlip2033(const uint8_t* record, int flag) = 0;  // 160-byte exercise
    virtual void LoadOnlinePrintSettings() = 0;
    // Online printing off while a message download replays confirmations.
    virtual void SuspendOnlinePrinting() {}
};

CPrintThrdHndlr* GetPrintThrdHndlr();
void SetPrintThrdHndlr(CPrintThrdHndlr* handler);

// The slip record lengths the formatter copies.
constexpr int kOrderSlipLength = kOrderRecordLength;
constexpr int kTradeSlipLength = kTradeRecordLength;
constexpr int kSpreadSlipLength = kSpreadRecordLength;
constexpr int kGiveUpSlipLength = 122;
constexpr int kExPlSlipLength = kExPlRecordLength;
