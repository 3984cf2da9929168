// The host link's stand-ins for the order windows the helper tells: the
// windows live on other threads, so each stand-in finds its window by handle
// in the session's registry and asks it on its own thread.
#pragma once

#include "ordertrade/OrderWindowNotices.h"
#include "platform/base/WinTypes.h"

class CAppSession;

// One kind's first registered window, as the helper sees it.
class OrderWindowByHandle : public virtual COrderBookWindow {
public:
    OrderWindowByHandle(CAppSession& session, int kind) : m_Session(session), m_Kind(kind) {}
    // The window's handle while it is valid; null otherwise.
    HWND Handle() const;
    // The window's handle while it is valid and visible; null otherwise.
    HWND VisibleHandle() const;

protected:
    CAppSession& m_Session;
    const int m_Kind;
};

class OutstandingOrdersByHandle : public OrderWindowByHandle, public IOutstandingOrdersInq {
public:
    explicit OutstandingOrdersByHandle(CAppSession& session);
    int32_t GetCriteriaToken() const override;
    bool IsShowingResults() const override;
};

class OrderLogByHandle : public OrderWindowByHandle, public IOutstandingVListWnd {
public:
    explicit OrderLogByHandle(CAppSession& session);
    bool IsLoaded() const override;
};

class SpreadOrdersByHandle : public OrderWindowByHandle, public ISpdOutOrdDetails {
public:
    explicit SpreadOrdersByHandle(CAppSession& session);
    void GetFilter(int32_t* leg1Token, int32_t* leg2Token) const override;
};

class MultiLegOrderWindowByHandle : public OrderWindowByHandle, public IMultiLegOrderWindow {
public:
    explicit MultiLegOrderWindowByHandle(CAppSession& session);
};

// The four stand-ins of one link.
struct OrderWindowsByHandle {
    explicit OrderWindowsByHandle(CAppSession& session)
        : inquiry(session), log(session), spreads(session), multiLeg(session) {}
    // The stand-in of a kind while its window is valid, visible and of the
    // kind's class; null otherwise.
    COrderBookWindow* Visible(int kind);

    OutstandingOrdersByHandle inquiry;
    OrderLogByHandle log;
    SpreadOrdersByHandle spreads;
    MultiLegOrderWindowByHandle multiLeg;
};
