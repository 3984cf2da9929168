// The message server's handler on its own thread (kind 27, "Thread Handler"):
// takes the host messages of the message area, formats and stores each, posts
// a copy to the message server view for display, and drives the message
// download whose replies arrive here.
#pragma once

#include <cstdint>
#include <memory>

#include "messages/FormatterLease.h"
#include "messages/MsgAreaRecord.h"
#include "platform/framework/CWnd.h"

class CAppSession;
class CFOMessage;
class CKorvexDB;
namespace localdb {
class MessageTransaction;
}

class CFOMessageTH {
public:
    // The view's formatter, which the view withdraws before it deletes it.
    CFOMessageTH(CAppSession& session, CKorvexDB& db, std::shared_ptr<FormatterLease> formatter);
    // A formatter of the caller's that outlives the handler.
    CFOMessageTH(CAppSession& session, CKorvexDB& db, CFOMessage* formatter);
    virtual ~CFOMessageTH() = default;
    virtual void SetSource(int source) { m_Source = source; }
    virtual bool IsFromBroadcast() const { return m_Source > 1; }

    // One host message, header in machine order: the download replies and
    // every other message of the message area.
    void OnDownloadMessage(HostMessage message);
    // Posts the record with a copy of the message to every message server view.
    void BroadcastToList19(HostMessage message, const MSG_AREA_RECORD& record);
    // Completes the record's time and sequence (null: none) and stores it;
    // 0 when it was stored (for each market it goes to).
    int StoreRecord(int32_t time, const uint8_t* sequence, MSG_AREA_RECORD* record, int16_t code);
    // The request of the next stream after a 7031 that left `left` streams.
    void RequestNextStream(int left);
    bool HasFormatter() const { return m_pFormatter && m_pFormatter->Available(); }

private:
    void HandleOne(HostMessage message, bool inner, CFOMessage& formatter);
    void StoreWithStep(HostMessage message, MSG_AREA_RECORD& record, uint16_t flags, int stream,
                       localdb::MessageTransaction& step);
    int StreamNumber(HostMessage message) const;

    CAppSession& m_Session;
    CKorvexDB& m_Db;
    // The message server view's formatter, held for each message handled.
    std::shared_ptr<FormatterLease> m_pFormatter;
    int m_Source = 0;
};

class CMsgServerTH : public CWnd {
public:
    // formatter: null takes formatter 1 of the first message server view.
    CMsgServerTH(CAppSession& session, CKorvexDB& db, CFOMessage* formatter = nullptr);
    CFOMessageTH& GetHandler() { return m_Handler; }

protected:
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseIndividualDB(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTradedQty(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRebuildTradedQty(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CAppSession& m_Session;
    CKorvexDB& m_Db;
    CFOMessageTH m_Handler;
};

// Builds the 48-byte download request (7000): header in machine order, byte
// 8 the stream digit (a blank when digit is 0), the sequence (fallback when
// 0) big-endian at 40.
void BuildDownloadRequest(uint8_t out[48], uint64_t sequence, char digit, const uint8_t fallback[8]);

// The handler's creator at the thread object factory (kind 27), over the
// program's session and its local database.
void RegisterMessageServerHandler();
