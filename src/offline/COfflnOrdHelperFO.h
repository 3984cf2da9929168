// The offline order helper of the currency-derivatives segment: owns the
// normal and spread order lines of the offline order sheet, reads and writes
// their files, checks every line, converts short comma-separated files, and
// sends a batch one order at a time, writing each outcome into the result
// file in place. Lives on the sheet's thread; nothing in it blocks on the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "offline/COfflnOrdHelper.h"
#include "offline/OfflineFiles.h"

class COrderFO;
class CMarketSession;
class CKorvexDB;

class COfflnOrdHelperFO : public COfflnOrdHelper {
public:
    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit COfflnOrdHelperFO(COrderEntryLink* link = nullptr);
    ~COfflnOrdHelperFO() override;

    // ---- Lines and files -------------------------------------------------------------
    OFFLN_DISPLAY AddOrder(ORDER_INFO order, int position) override;
    SPD_OFFLN_DISPLAY AddSpdOrder(SPREAD_ENTRY order, int position);
    int GetOrder(int position, ORDER_INFO& out) override;
    int GetSpdOrder(int position, SPREAD_ENTRY& out);
    int DeleteOrder(int position) override;
    int DeleteSpdOrder(int position);
    void RemoveAllOrders() override;
    void RemoveAllSpdOrders();
    int SaveOrderFile(const std::string& path) override;
    int SaveSpdOrderFile(const std::string& path);
    int LoadOrderFile(const std::string& path, std::vector<OFFLN_DISPLAY>& rows) override;
    int LoadSpdOrderFile(const std::string& path, std::vector<SPD_OFFLN_DISPLAY>& rows);
    // Whether the line at the position is an order already handed over (a
    // loaded result file's line that holds an order number or the mark):
    // such a line must not be sent again.
    bool IsPlaced(int position) const;
    bool IsSpdPlaced(int position) const;
    int OrderCount() const { return static_cast<int>(m_Orders.size()); }
    int SpdOrderCount() const { return static_cast<int>(m_SpdOrders.size()); }
    const OFF_LINE_ORDER_FO* Line(int position) const;
    const SPD_OFF_LINE_ORDER* SpdLine(int position) const;

    // ---- Lines and orders -------------------------------------------------------------
    void LineToOrderInfo(const OFF_LINE_ORDER_FO& line, ORDER_INFO& out);
    void SpdLineToSpdOrder(const SPD_OFF_LINE_ORDER& line, SPREAD_ENTRY& out);

    // ---- Checks (1 passes; 0 fails with the error code set) ------------------------------
    int ValidateOrderLine(OFF_LINE_ORDER_FO& line);
    int CheckPriceText(OFF_LINE_ORDER_FO& line);
    int CheckTriggerPriceText(OFF_LINE_ORDER_FO& line);
    int CheckPriceDiffText(SPD_OFF_LINE_ORDER& line);
    int ContractExists(const OFF_LINE_ORDER_FO& line);
    int SpdContractsExist(const SPD_OFF_LINE_ORDER& line);
    int CheckOrderLine(const OFF_LINE_ORDER_FO& line, ORDER_INFO& order);
    int CheckGoodTill(const OFF_LINE_ORDER_FO& line);
    int ValidateSpdOrderLine(SPD_OFF_LINE_ORDER& line);
    // 1 when the line passes every check; otherwise its ResultText carries the mark.
    int ValidateSpdOrder(SPD_OFF_LINE_ORDER& line);
    // Asks whether to add an account the client master lacks (only with the
    // "Client A/C check warning" default on); never fails the order.
    void CheckClientInMaster(const std::string& account);
    int IsPanMissing(const std::string& account, const std::string& participant);
    std::string GetAccountPan(const std::string& account, const std::string& participant);
    // The error code of the message id (an order-object refusal).
    void MapOrderMessageToCode();
    // The code of a message id: its row of the fixed table, else the id itself.
    static int32_t CodeOfMessage(int32_t messageId);
    void MarkLineError(SPD_OFF_LINE_ORDER& line);
    std::string GetRejectText(int code) override;
    std::string GetValidationText(int code);

    // ---- Conversion ----------------------------------------------------------------------
    int ConvertOrderFile(const std::string& path, int& count) override;
    // The fixed-width line of a converted input line's twelve fields (a PRO
    // line's participant already the member id) and its result text.
    static OFF_LINE_ORDER_FO BuildConvertedLine(const std::vector<std::string>& fields, const std::string& resultText);

    // ---- Sending ---------------------------------------------------------------------------
    int RequestDelayTime() override;
    int StartSending() override;
    int StartSendingSpd();
    int SendOrder(int position) override;
    int SendSpdOrder(int position);
    int OnHostReply(const HostMessage& message) override;
    int StopSending() override;
    void SendBatchEnd(int32_t confirmed);

    // ---- What the list page reads -----------------------------------------------------------
    int32_t DelayMs() const { return m_nDelayMs; }
    double LastOrderNumber() const { return m_dLastOrderNumber; }
    int32_t ErrorCode() const { return m_nErrorCode; }
    int32_t MessageId() const { return m_nMessageId; }
    const std::string& MessageText() const { return m_MessageText; }
    const std::string& FileName() const { return m_FileName; }
    int32_t ConfirmedCount() const { return m_nConfirmed; }

    // Every write and commit of the helper's files goes through the writer
    // (null: the program's).
    void SetFileWriter(offline::COfflnFileWriter* writer) { m_pWriter = writer; }

private:
    // The order awaiting its reply: the reply's code and what a reply to it
    // must carry.
    struct InFlight {
        bool active = false;
        bool spread = false;
        int position = -1;
        int16_t replyCode = 0;
        int32_t token = 0;
        int16_t side = 0;
        int32_t quantity = 0;
        int32_t user = 0;
    };

    CMarketSession& Session() const;
    CKorvexDB* Db() const;
    std::string MemberId() const;
    int PriceDecimals(const char* symbol, size_t width) const;
    offline::COfflnFileWriter& Writer() const;
    // Sets the error code (and keeps the message id when there is one).
    int Fail(int32_t code);
    int FailMessage(int32_t messageId, int32_t code);
    void SetMessage(int32_t messageId);
    // The error code of the check order object's refusal.
    int FailOrderObject(COrderFO& order);
    int SpreadObjectChecks(COrderFO& order, const SPREAD_ENTRY& entry);
    // Writes the current line over its line of the result file; false marks
    // the file lost.
    bool WriteCurrentLine(int position);
    bool WriteCurrentSpdLine(int position);
    int WriteErrorLine(int position);
    int WriteSpdErrorLine(int position);
    int PostBatchRequest(int16_t startFlag, int32_t confirmed);
    // Opens the result file for a batch over that many lines.
    int StartBatch(size_t lines);
    int SendPreparedOrder(int position, const ORDER_INFO& order);
    int SendPreparedSpdOrder(int position, SPREAD_ENTRY& entry);
    int TakeReply(const HostMessage& message, int16_t code);
    void RememberClientDetail(const ORDER_INFO& order);
    int LoadSpdLines(platform::CrtFile* file, std::vector<SPD_OFFLN_DISPLAY>& rows);

    std::string m_MessageText;
    int32_t m_nDelayMs = 0;
    double m_dLastOrderNumber = 0;
    int m_nEntries = 0;
    int m_nNextPosition = -1;
    int32_t m_nConfirmed = -1;
    std::string m_FileName;
    offline::COfflnResultFile m_ResultFile;
    bool m_bResultFileLost = false;
    std::unique_ptr<COrderFO> m_pCheckOrder;
    std::unique_ptr<COrderFO> m_pSendOrder;
    int32_t m_nMessageId = 0;
    int32_t m_nErrorCode = 0;
    std::vector<OFF_LINE_ORDER_FO> m_Orders;
    OFF_LINE_ORDER_FO m_CurrentLine{};
    std::vector<SPD_OFF_LINE_ORDER> m_SpdOrders;
    SPD_OFF_LINE_ORDER m_CurrentSpdLine{};
    InFlight m_InFlight;
    offline::COfflnFileWriter* m_pWriter = nullptr;
};
