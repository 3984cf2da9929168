// The trade object: one of the member's own trades while a dealer modifies or
// cancels it. CTradeFO finds the trade in the user database (or asks the host
// for it), validates a modification, keeps a cancellation and sends either
// through the order and trade host helper.
#pragma once

#include <cstdint>
#include <string>

#include "common/OrderRecords.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"

// Holds one trade through its look-up, its checks and the sending of its modification or
// cancellation. CTrade keeps the shared state, which is the working trade, the trade as loaded and
// one pending error, while CTradeFO supplies the look-up and the sending. A caller loads a trade
// first, and a send goes out only while no error is pending. Session, database and member id are
// all reached through Link(), so a missing link makes them null or empty.
class COrderEntryLink;
class CMarketSession;
class CKorvexDB;
struct HostMessage;

// The base reaches its surroundings only through the pure virtual Link(), so a derived class
// decides which link serves it.
class CTrade {
public:
    CTrade();
    virtual ~CTrade();

    // The record is both input and output: its operation field is read during the look-up, so the
    // caller must fill it first. In CTradeFO 1 means loaded; 0 leaves an error pending, which may
    // only say that the host has been asked.
    virtual int LoadTrade(int32_t tradeNumber, ORDER_INFO* record) = 0;                          // 0
    virtual int SendTradeRequest() = 0;                                                          // 1
    // In CTradeFO this differs from SendTradeRequest only in using the helper's NoExpiry calls.
    virtual int SendTradeRequestAlt() = 0;                                                       // 2
    virtual int CheckTrade(ORDER_INFO record) = 0;                                               // 3
    // The pending error: its message id (-1 none), text and field number.
    virtual int GetErrorText(std::string& text, int32_t& field);                                 // 4
    virtual int SetTrade(ORDER_INFO record) = 0;                                                 // 5
    virtual int Reserved(int32_t, int32_t, int32_t, int32_t) = 0;                                // 6
    virtual int CheckLotMultiple(int32_t regularLot) = 0;                                        // 7
    virtual int CheckAccountPan(int16_t side, const char* account, char* participant) = 0;       // 8
    virtual std::string GetAccountPan(const char* account, const char* participant) = 0;         // 9
    virtual void KeepPans(ORDER_INFO record) = 0;                                                // 10
    virtual void SetBuyParticipant(const char* participant) = 0;                                 // 11
    virtual void SetSellParticipant(const char* participant) = 0;                                // 12
    virtual int IsBuyAccountChanged(const char* account) = 0;                                    // 13
    virtual int IsSellAccountChanged(const char* account) = 0;                                   // 14
    virtual int IsBuyParticipantChanged(const char* participant) = 0;                            // 15
    virtual int IsSellParticipantChanged(const char* participant) = 0;                           // 16
    virtual int IsPanChanged(const char* pan, int16_t side) = 0;                                 // 17
    virtual void SetPanMissingError(int16_t side) = 0;                                           // 18

    int CheckQuantity(int16_t market);
    int CheckParticipant(int16_t market, int16_t side, const char* participant);
    // 0 when the account is debarred, else 1.
    int CheckDebarredAccount(const char* account, int16_t market);

    // The state, read by the owner and the tests.
    const TRADE_INFO& Working() const { return m_Working; }
    // A modification is sent with this trade next to the working one, so the helper receives both
    // the old and the new values.
    const TRADE_INFO& Loaded() const { return m_Loaded; }
    int32_t ErrorField() const { return m_ErrorField; }
    int32_t ErrorId() const { return m_ErrorId; }

protected:
    // Id and field are set as a pair. Any id other than -1 blocks sending in CTradeFO, including
    // the one that only reports a retrieval in progress.
    void SetError(int32_t id, int32_t field) {
        m_ErrorId = id;
        m_ErrorField = field;
    }
    // May return null; the accessors below pass that on as a null pointer or an empty string, so
    // their callers must check.
    virtual COrderEntryLink* Link() const = 0;
    CMarketSession* CdSession() const;
    CKorvexDB* Db() const;
    std::string MemberId() const;

    // The trade that is sent. Its operation field selects the request: 1 modifies, 2 cancels, and
    // any other value sends nothing.
    TRADE_INFO m_Working{};
    // Replaced only by a successful look-up or by the host's trade details, so a failed look-up
    // leaves the former trade here.
    TRADE_INFO m_Loaded{};
    ldb_security_info m_Contract{};
    int32_t m_ErrorField = -1;
    int32_t m_ErrorId = -1;
};

// Looks a trade up in the order index, then in the auction index, and then asks the host.
class CTradeFO : public CTrade {
public:
    // Null link: the program's (GetOrderEntryLink()).
    explicit CTradeFO(COrderEntryLink* link = nullptr);

    int LoadTrade(int32_t tradeNumber, ORDER_INFO* record) override;
    int SendTradeRequest() override;
    int SendTradeRequestAlt() override;
    int CheckTrade(ORDER_INFO record) override;
    int SetTrade(ORDER_INFO record) override;
    int Reserved(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    int CheckLotMultiple(int32_t regularLot) override;
    int CheckAccountPan(int16_t side, const char* account, char* participant) override;
    std::string GetAccountPan(const char* account, const char* participant) override;
    void KeepPans(ORDER_INFO record) override;
    void SetBuyParticipant(const char* participant) override;
    void SetSellParticipant(const char* participant) override;
    int IsBuyAccountChanged(const char* account) override;
    int IsSellAccountChanged(const char* account) override;
    int IsBuyParticipantChanged(const char* participant) override;
    int IsSellParticipantChanged(const char* participant) override;
    int IsPanChanged(const char* pan, int16_t side) override;
    void SetPanMissingError(int16_t side) override;

    int CheckAccount(int16_t side, const char* participant, const char* account);
    int IsTradeUnchanged(const TRADE_INFO& record);
    TRADE_INFO TrimmedTrade(const ORDER_INFO& in);
    int CheckSides(const TRADE_INFO& record);
    int CheckContract(const TRADE_INFO& record, bool derivative);
    int ValidateTrade(const ORDER_INFO& in, bool full);
    // Writes to the record only on success and otherwise restores the pending error, so LoadTrade
    // can go on to the next source as if it had not been tried.
    int LoadAuctionTrade(int32_t tradeNumber, ORDER_INFO* record);
    void FillTradeForm(const ldb_order_info& trade, TRADE_INFO& record);
    // The helper's reply reading; a 1701 (trade details) becomes the loaded record.
    int ProcessReply(HostMessage message, ORDER_INFO* record, uint8_t* buffer, int32_t* code, std::string& text);

    // The instrument type number of an instrument (0 unknown).
    int InstrumentType(const char* instrument) const;

protected:
    COrderEntryLink* Link() const override;

private:
    // The body is in CTradeFO.cpp, so only calls there can instantiate it. A null second record
    // means that the trade was found with one side only.
    template <typename Rec>
    int LoadFrom(int32_t number, TRADE_INFO& t, const Rec& first, const Rec* second, bool auction);
    int Send(bool firstPath);

    // Not owned: nothing here deletes it, so a link passed in must outlive this object. Null makes
    // Link() ask for the program's link at each call.
    COrderEntryLink* m_pLink;
};
