// The close-out order helper of the currency-derivatives segment: owns the
// close-out orders of the close-out list, reads and writes their
// comma-separated files, checks every order before it is sent, sends a batch
// one order at a time through the order object's close-out operations and
// writes each outcome over the order's own line of the result file. Lives on
// the close-out sheet's thread; nothing in it blocks on the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "offline/CCloseoutOfflnOrdHelper.h"

class COrderEntryLink;
class COrderFO;
class CKorvexDB;
class CMarketSession;

class CCloseoutOfflnOrdHelperFO : public CCloseoutOfflnOrdHelper {
public:
    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit CCloseoutOfflnOrdHelperFO(COrderEntryLink* link = nullptr);
    ~CCloseoutOfflnOrdHelperFO() override;

    // ---- Orders and files -------------------------------------------------------------
    CLOSEOUT_OFFLN_DISPLAY AddOrder(ORDER_INFO order, int position) override;
    int GetOrder(int position, ORDER_INFO& out) override;
    int DeleteOrder(int position) override;
    void RemoveAllOrders() override;
    int SaveOrderFile(const std::string& path) override;
    int LoadOrderFile(const std::string& path, std::vector<CLOSEOUT_OFFLN_DISPLAY>& rows) override;
    // Whether the order at the position was already handed over (a loaded
    // result file's line with an order number or the mark): never sent again.
    bool IsPlaced(int position) const;
    int OrderCount() const { return static_cast<int>(m_Orders.size()); }
    const CLOSEOUT_OFF_LINE_ORDER_FO* Line(int position) const;

    // ---- Checks (1 passes; 0 fails with the error code set) ------------------------------
    int ValidateRecord(CLOSEOUT_OFF_LINE_ORDER_FO& record);
    int CheckPriceFormat(CLOSEOUT_OFF_LINE_ORDER_FO& record);
    int CheckInstrument(ORDER_INFO& order);
    int ContractExists(const CLOSEOUT_OFF_LINE_ORDER_FO& record);
    void RecordToOrderInfo(const CLOSEOUT_OFF_LINE_ORDER_FO& record, ORDER_INFO& out);
    // The close-out code of an order-object message id: its row of the
    // table, else the id itself.
    static int32_t MapOrderError(int32_t messageId);
    std::string GetErrorText(int code) override;

    // ---- Sending ---------------------------------------------------------------------------
    int RequestDelayTime() override;
    int StartSending() override;
    int SendOrder(int position) override;
    int OnHostReply(const HostMessage& message) override;
    int StopSending() override;

    // ---- What the list page reads -----------------------------------------------------------
    int32_t DelayMs() const { return m_nDelayMs; }
    double LastOrderNumber() const { return m_dLastOrderNumber; }
    int32_t ErrorCode() const { return m_nErrorCode; }
    int32_t MessageId() const { return m_nMessageId; }
    int32_t ConfirmedCount() const { return m_nConfirmed; }

    // Every write and commit of the helper's files goes through the writer
    // (null: the program's).
    void SetFileWriter(offline::COfflnFileWriter* writer) { m_pWriter = writer; }

private:
    // The order awaiting its confirmation, and what the confirmation carries.
    struct InFlight {
        bool active = false;
        int position = -1;
        int32_t token = 0;
        int16_t side = 0;
        int32_t quantity = 0;
    };

    COrderEntryLink* Link() const { return m_pLink; }
    CMarketSession& Session() const;
    CKorvexDB* Db() const;
    std::string MemberId() const;
    offline::COfflnFileWriter& Writer() const;
    int Fail(int32_t code);
    void SetMessage(int32_t messageId);
    bool WriteCurrentLine(int position);
    int WriteFailureLine(int position);
    int TakeConfirmation(const HostMessage& message);
    int TakeRefusal(const HostMessage& message);

    COrderEntryLink* m_pLink;
    int32_t m_nDelayMs = 0;
    double m_dLastOrderNumber = 0;
    int m_nNextPosition = -1;
    int32_t m_nConfirmed = -1;
    bool m_bResultFileLost = false;
    std::unique_ptr<COrderFO> m_pSendOrder;
    int32_t m_nMessageId = 0;
    int32_t m_nErrorCode = 0;
    std::vector<CLOSEOUT_OFF_LINE_ORDER_FO> m_Orders;
    CLOSEOUT_OFF_LINE_ORDER_FO m_CurrentRecord{};
    InFlight m_InFlight;
    offline::COfflnFileWriter* m_pWriter = nullptr;
};
