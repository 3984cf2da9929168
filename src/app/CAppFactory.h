// The window factory: one creator per window kind, each filling a window
// creation record with its kind's geometry, style, brush and thread, making
// the MDI window and applying the kind's after-steps; and the starters of
// the print and ticker thread handlers. Holds no state.
#pragma once

#include "platform/framework/Mdi.h"

class CAppFactory {
public:
    CAppFactory() = default;
    virtual ~CAppFactory() = default;

    // The frame of the newest window of the kind after creation (null when
    // flag is false or none is registered). A kind without a creator gives null.
    CMDIChildWnd* Create(int kind, bool flag);

    CMDIChildWnd* CreateLogon(bool flag);
    CMDIChildWnd* CreateFOTicker(bool flag) { return Create(3, flag); }
    CMDIChildWnd* CreateMessageWindow(bool flag) { return Create(4, flag); }
    CMDIChildWnd* CreateMBP(bool flag) { return Create(5, flag); }
    CMDIChildWnd* CreateAssetWindow(bool flag) { return Create(6, flag); }
    CMDIChildWnd* CreateMarketWatch(bool flag);
    CMDIChildWnd* CreateSpdMBPDetails(bool flag) { return Create(8, flag); }
    CMDIChildWnd* CreateComInquiry(bool flag) { return Create(9, flag); }
    CMDIChildWnd* CreateFullMessageWindow(bool flag) { return Create(10, flag); }
    CMDIChildWnd* CreateMktInq(bool flag) { return Create(11, flag); }
    CMDIChildWnd* CreateMBO(bool flag) { return Create(12, flag); }
    CMDIChildWnd* CreateMktWatchDBHandler(bool flag) { return Create(14, flag); }
    CMDIChildWnd* CreateIndexDBHandler(bool flag) { return Create(15, flag); }
    CMDIChildWnd* CreateInqDBHandler(bool flag) { return Create(16, flag); }
    CMDIChildWnd* CreateMessageServer(bool flag) { return Create(19, flag); }
    CMDIChildWnd* CreateOrderWindow(bool flag) { return Create(20, flag); }
    CMDIChildWnd* CreateMultiLegOrderWindow(bool flag) { return Create(21, flag); }
    CMDIChildWnd* CreateTradeWindow(bool flag) { return Create(22, flag); }
    CMDIChildWnd* CreateOutstandingOrdersInq(bool flag) { return Create(28, flag); }
    CMDIChildWnd* CreateSnapQuote(bool flag) { return Create(30, flag); }
    CMDIChildWnd* CreateSpdOutOrdDetails(bool flag) { return Create(31, flag); }
    CMDIChildWnd* CreatePreviousTradesInq(bool flag) { return Create(33, flag); }
    CMDIChildWnd* CreateActivityLogInq(bool flag) { return Create(37, flag); }
    CMDIChildWnd* CreateSpdActivityLog(bool flag) { return Create(39, flag); }
    CMDIChildWnd* CreateOrderStatusWin(bool flag) { return Create(40, flag); }
    CMDIChildWnd* CreateSpdOrderStatusWin(bool flag) { return Create(41, flag); }
    CMDIChildWnd* CreateReportWnd(bool flag) { return Create(42, flag); }
    CMDIChildWnd* CreateAucInquiry(bool flag) { return Create(47, flag); }
    CMDIChildWnd* CreatePrevTradesVListWnd(bool flag) { return Create(64, flag); }
    CMDIChildWnd* CreateOutstandingVListWnd(bool flag) { return Create(65, flag); }
    CMDIChildWnd* CreateOTCMBP(bool flag) { return Create(68, flag); }
    CMDIChildWnd* CreateMBAWnd(bool flag) { return Create(73, flag); }
    CMDIChildWnd* CreateTBillMBP(bool flag) { return Create(74, flag); }
    CMDIChildWnd* CreateOptionChain(bool flag) { return Create(77, flag); }

    int StartPrintThreadHandler();
    int StartTickerThreadHandler();

    // The record a creator fills for a kind (heap; null for a kind with no creator).
    static struct WND_CREATE_INFO* MakeCreateInfo(int kind);

private:
    CMDIChildWnd* NewestFrame(int kind) const;
    void AfterSteps(int kind, CMDIChildWnd* frame);
};
