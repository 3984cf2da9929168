// The formatter's helper for one exercise or position-liquidation reply or
// confirmation: fills the message record, writes the line's first, second
// and error segments after the formatter's line head, and keeps the
// request's local records (user database of market 1) for a confirmation
// without error. Made by the installed maker for one message on the message
// server's thread and deleted after it.
#pragma once

#include <string>

#include "localdb/records/UserRecords.h"
#include "messages/CExPlHostHelper.h"
#include "posttrade/ExPlHostMsg.h"

class CExPlLink;

class CExPlHostHelperImpl : public CExPlHostHelper {
public:
    // link may be null: the lines are written with no member type, 7 strike
    // decimals and no records kept.
    explicit CExPlHostHelperImpl(CExPlLink* link) : m_Link(link) {}

    void OnExPlEntryResponse(HostMessage message, MSG_AREA_RECORD* record, char* line) override;
    void OnExPlEntryConfirmation(HostMessage message, MSG_AREA_RECORD* record, char* line) override;
    void OnExPlModResponse(HostMessage message, MSG_AREA_RECORD* record, char* line) override;
    void OnExPlModConfirmation(HostMessage message, MSG_AREA_RECORD* record, char* line) override;
    void OnExPlCxlResponse(HostMessage message, MSG_AREA_RECORD* record, char* line) override;
    void OnExPlCxlConfirmation(HostMessage message, MSG_AREA_RECORD* record, char* line) override;

    // The message record's contract, member, kind text, code and time.
    void FillMessageRecord(const EXPL_FIELDS& f, MSG_AREA_RECORD* record);
    // The line after its head and the second segment up to its status word.
    void FormatMessageLine(const EXPL_FIELDS& f, MSG_AREA_RECORD* record, char* line);
    // The confirmation's error text: into the error segment after a tab, and
    // "request rejected" onto the second segment after a blank.
    static void FormatConfirmationError(const EXPL_FIELDS& f, MSG_AREA_RECORD* record);
    static std::string ConfirmationErrorText(int errorCode, int16_t party);
    static std::string GetErrorSubject(int16_t party);
    // The local record of a confirmation: zeroed, then its fields in PC
    // order. The message is only read.
    static void HostMsgToRecord(HostMessage message, ldb_expl_info* out);
    static void HostMsgToRecord(const EXPL_FIELDS& f, ldb_expl_info* out);
    // The database steps of 4002, 4007 and 4010; their database result (0 done).
    int AddConfirmedRecord(ldb_expl_info record);
    int ApplyModifyConfirmation(ldb_expl_info record);
    int ApplyCancelConfirmation(ldb_expl_info record);

private:
    // Reads the message, fills the record and writes the line; false when
    // the message is too short to be one of these.
    bool Begin(HostMessage message, MSG_AREA_RECORD* record, char* line, EXPL_FIELDS& f);
    // A confirmation of status 1 (entry), 2 (modification) or 3 (cancellation).
    void Confirm(HostMessage message, MSG_AREA_RECORD* record, char* line, int16_t status);
    static void AppendStatus(MSG_AREA_RECORD* record, const char* text);
    int Supersede(ldb_expl_info record, int16_t status);
    void LogResult(const ldb_expl_info& record, const char* step, int result);

    CExPlLink* m_Link;
    int m_PriceDecimals = 7;  // the strike's decimals: the symbol's price decimals
};
