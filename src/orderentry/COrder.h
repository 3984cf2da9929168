// The order object's base: the order being validated and sent, the order as
// it stands at the host, the contract found for it, the one error (a
// string-table message and the number of the field to correct) and the
// confirmation state; the virtual operations every order object offers, in
// the order of its table, and the checks the validators are built from.
// Each check returns 1 when it passes (or does not apply); on failure it
// stores one message and one field and returns 0.
#pragma once

#include <cstdint>
#include <string>

#include "common/OrderRecords.h"
#include "localdb/records/CommonRecords.h"

#include "messages/MsgAreaRecord.h"

class COrderEntryLink;
class CKorvexDB;
class CMarketSession;

class COrder {
public:
    // Load and check results (order loading, order states).
    enum : int32_t { kStatePass = 15, kRefused = 102 };

    explicit COrder(COrderEntryLink* link);
    COrder(const COrder&) = delete;
    COrder& operator=(const COrder&) = delete;

    // ---- The virtual operations, in table order ----------------------------------
    virtual int GetSliceCount() = 0;
    virtual int SendSliced(int count) = 0;
    virtual int LoadAuctionOriginal(const char* orderNumber, ORDER_INFO* record) = 0;
    virtual int LoadOrder(const char* orderNumber, ORDER_INFO* record) = 0;
    virtual int QuickCancel(ORDER_INFO criteria, int32_t windowKind) = 0;
    virtual int LoadForChange(const char* orderNumber, ORDER_INFO* record, SPREAD_ENTRY* spread);
    virtual int LoadOrderForBook(const char* orderNumber, ORDER_INFO* record);
    virtual int GetErrorText(std::string& text, int32_t& field) = 0;
    virtual int Validate(ORDER_INFO record) = 0;
    virtual int CheckAccountPan(const char* account) = 0;
    virtual std::string GetAccountPan(const char* account) = 0;
    virtual int SendOrder() = 0;
    virtual int IsAccountChanged(const char* account) = 0;
    virtual int SendAuctionOrder() = 0;
    virtual int OnHostReply(HostMessage reply, ORDER_INFO* record, int32_t* code, std::string& text) = 0;
    virtual ~COrder();
    virtual int IsOrderUnchanged(const ORDER_INFO* record) = 0;
    virtual int SendRequest1740(const char* symbol, int32_t auctionNumber, int32_t side) = 0;
    virtual int CheckAuctionNumber(std::string auctionNumber) = 0;

    // ---- Members the windows call directly ---------------------------------------
    // 1 and 10068 for a confirmation, 2 and 10069 (10078 for SL, MT) for the
    // freeze, 0 and an empty text otherwise.
    int GetConfirmText(std::string& text) const;
    void SetParticipant(const ORDER_INFO& record);
    void SetPan(const ORDER_INFO& record);
    int CheckParticipant(int market);

    // What the object holds (for the windows and tests).
    const ORDER_INFO& Order() const { return m_Order; }
    const ORDER_INFO& Original() const { return m_Original; }
    const ldb_security_info& Contract() const { return m_Contract; }
    int32_t MarketType() const { return m_MarketType; }
    int32_t ErrorMessage() const { return m_ErrorMessage; }
    int32_t ErrorField() const { return m_ErrorField; }

protected:
    // ---- The common checks --------------------------------------------------------
    int CheckMarketEligibility(int market);
    int CheckGtdDate(int market);
    int CheckGtdDays(int market);
    int CheckAonAllowed(int market);
    int CheckDebarredAccount(ORDER_INFO record, int market);
    static bool IsQuantityText(const std::string& text);
    int CheckOrderState(int16_t status, int16_t operation);
    int CheckAuctionOrderState(int16_t status, int16_t bookType, int16_t operation);
    int CheckOwnOrder(int16_t category, int16_t bookType, int16_t operation, const char* storedBroker,
                      const char* memberId);

    // Stores the error; always 0, so a check can end with `return Fail(...)`.
    int Fail(int32_t message, int32_t field);
    // The same, answering the field (the multi-leg checks' convention).
    int FailField(int32_t message, int32_t field) {
        Fail(message, field);
        return field;
    }
    CMarketSession& Session(int market);
    CKorvexDB* Db();
    // Today and a date text as exchange times of midnight.
    int32_t TodayExchTime();
    static int32_t DateExchTime(const std::string& date);

    COrderEntryLink* m_Link;
    ORDER_INFO m_Order;
    ORDER_INFO m_Original;
    int32_t m_MarketType;
    ldb_security_info m_Contract;
    int32_t m_ErrorField;
    int32_t m_ErrorMessage;
    int32_t m_ConfirmState;
};
