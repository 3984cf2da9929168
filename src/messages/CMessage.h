// The base of the host-message formatter: turns one host message into one
// message-area record of up to four lines, says through a flags word whether
// the record is shown (bit 2) and stored (bit 1), and joins a record's lines
// for the message windows. The dispatch table maps a transaction code to the
// operation that formats it; the derivatives formatter (CFOMessage) fills
// the rest of the table and implements every operation.
//
// Two threads use one formatter: the formatting operations run on the message
// server's thread, the display operations (join buffer, panes) on the main
// thread. They share only the text tables, which are read-only after
// construction.
#pragma once

#include <cstdint>
#include <string>

#include "messages/MsgAreaRecord.h"
#include "messages/TextMaps.h"
#include "platform/base/WinTypes.h"

class CAppSession;
class CKorvexDB;
class COnLineFilter;
class COTHostHelperFO;

class CMessage {
public:
    // A row's operation: a virtual operation of the formatter, so that the most
    // derived override runs, or a non-virtual one of the derived formatter.
    using FormatOp = void (*)(CMessage&, HostMessage, MSG_AREA_RECORD*, uint16_t*);
    template <class T, void (T::*Op)(HostMessage, MSG_AREA_RECORD*, uint16_t*)>
    static void Run(CMessage& formatter, HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
        (static_cast<T&>(formatter).*Op)(m, r, flags);
    }
    struct HANDLER_ENTRY {
        int16_t code;
        FormatOp op;
    };
    static constexpr int kHandlerRows = 114;
    static constexpr int kBaseRows = 66;
    static constexpr size_t kJoinBufferSize = 1000;

    CMessage(CAppSession& session, CKorvexDB& db);
    virtual ~CMessage();
    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;

    virtual void SetStoreMode(int mode) { m_StoreMode = mode; }
    virtual bool IsStoreForAllMarkets() const { return m_StoreMode > 1; }

    // Runs the operation of the first row with the code ("handled" set to 1),
    // else OnUnknownCode. A message shorter than the fixed fields its code
    // reads is dropped (flags 0) with one line in the application log.
    void FormatHostMessage(int* handled, HostMessage message, int code, MSG_AREA_RECORD* record, uint16_t* flags);

    // ---- Display path (main thread) ----------------------------------------
    void ClearJoinBuffer(int lineCount);
    void AppendLine(const char* line);
    // Sends the joined lines, blocking, to pane 0 ("SYS" and records the
    // online filter refuses) or pane 1 with WM_MSG_AREA_TEXT; the pane's answer,
    // 0 when the pane is not open.
    LRESULT SendLinesToWindows(const MSG_AREA_RECORD* record, int market);
    // Refills both panes' last lines from the user database.
    void ReloadMessageWindows();
    const char* GetJoinBuffer() const { return m_JoinBuffer; }
    int GetJoinLineCount() const { return m_JoinLineCount; }

    // The length of text without its trailing characters that are not graphic.
    static int TrimmedLength(const char* text, int16_t length);

    const CTextMap& GetErrorTexts() const { return m_ErrorTexts; }
    const CTextMap& GetEnumTexts() const { return m_EnumTexts; }
    int GetRowCount() const { return m_RowCount; }
    const HANDLER_ENTRY& GetRow(int i) const { return m_Handlers[i]; }

    // ---- Formatting operations (message server's thread) -------------------
    virtual void OnUnknownCode(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnMarketStatus(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnGeneralMessage(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnMsg6581(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnTurnoverMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnMsg6013(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnSecurityEligibility(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnPasswordExpiry(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnBranchLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnMsg2009(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnMsg2008(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void NoOpHandlerA(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnTriggerMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnMsg2012(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual int StoreMsg2012(HostMessage m) = 0;
    virtual void OnRejectMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnMassCancelReply(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnTradeModCxlMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnTradeMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void NoOpHandlerB(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnTradeMsg2222(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnOrderMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnTextMsg5295(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnUserLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;
    virtual void OnOutage(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) = 0;

protected:
    void AddRow(int16_t code, FormatOp op);
    // The first row of the code, -1 when it has none.
    int FirstRowOf(int code) const;
    // The fewest bytes a message of the code must carry for its operation.
    virtual size_t RequiredLength(int16_t code) const = 0;

    CAppSession& m_Session;
    CKorvexDB& m_Db;
    int m_MarketIndex = 0;
    int m_RowCount = 0;
    COnLineFilter* m_OnlineFilters[2] = {nullptr, nullptr};
    CTextMap m_ErrorTexts;
    CTextMap m_EnumTexts;
    HANDLER_ENTRY m_Handlers[kHandlerRows] = {};
    // Each code's first row, by a hash of the code (linear probing, the
    // table never half full): a message's row is found in a slot or two, not
    // along the rows before it.
    static constexpr int kRowIndexSlots = 256;
    static_assert(kRowIndexSlots >= 2 * kHandlerRows);
    struct ROW_INDEX_SLOT {
        int16_t code;
        int16_t row;  // -1: empty
    };
    ROW_INDEX_SLOT m_RowIndex[kRowIndexSlots];
    int m_StoreMode = -1;
    COTHostHelperFO* m_HostHelpers[2] = {nullptr, nullptr};
    int m_JoinLineCount = 0;
    char* m_JoinBuffer = nullptr;  // kJoinBufferSize bytes, owned
};
