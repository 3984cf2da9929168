// The order status of the currency-derivatives market: the logon check, the
// order's trades and indicators from the user database, and the status asked
// of the host (request 1030) for an order the local database does not hold,
// its reply (1031) turned into the same record and trade rows.
#pragma once

#include <memory>

#include "orderbook/COrderStatus.h"

class IOsHostSender;
class CMarketSession;

class COrderStatusFO : public COrderStatus {
public:
    COrderStatusFO();
    ~COrderStatusFO() override;

    void GetProCliText(char* text) override;
    void GetIndicatorTexts(char* modified, char* cancelled, char* traded, char* rejected) override;
    void LoadTrades(OrderStatusTrades& rows, char* text) override;
    int CheckMarketLogon(int16_t market, int& messageId) override;
    int SendStatusRequest(const OrderStatusTrades& rows, double orderNumber, char direction) override;
    int ProcessStatusReply(const HostMessage& reply) override;
    void LoadReplyTrades(const HostMessage& reply, OrderStatusTrades& rows) override;

    // The user type the status is asked by: a control user logged on for a
    // dealer keeps his control type (the remote-inquiry flag), so his
    // status queries go to the host as a control user's do.
    static int16_t SessionUserType(const CMarketSession& session);

    // Where the request goes (the CD market's interactive connection by default).
    void SetHostSender(IOsHostSender* sender) { m_pSender = sender; }

private:
    IOsHostSender* m_pSender = nullptr;
    std::unique_ptr<IOsHostSender> m_pOwnSender;
};
