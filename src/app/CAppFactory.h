// The window factory: one creator per window kind, each filling a window
// creation record with its kind's geometry, style, brush and thread, making
// the MDI window and applying the kind's after-steps; and the starters of
// the print and ticker thread handlers. Holds no state.
#pragma once

#include "platform/framework/Mdi.h"
#include "common/WindowKinds.h"

class CAppFactory {
public:
    CAppFactory() = default;
    virtual ~CAppFactory() = default;

    // The frame of the newest window of the kind after creation (null when
    // flag is false or none is registered). A kind without a creator gives null.
    CMDIChildWnd* Create(int kind, bool flag);

    CMDIChildWnd* CreateLogon(bool flag);
    CMDIChildWnd* CreateFOTicker(bool flag) { return Create(kKindFOTicker, flag); }
    CMDIChildWnd* CreateCMTicker(bool flag) { return Create(kKindCMTicker, flag); }
    CMDIChildWnd* CreateMessageWindow(bool flag) { return Create(kKindMessageWindow, flag); }
    CMDIChildWnd* CreateMBP(bool flag) { return Create(kKindMBP, flag); }
    CMDIChildWnd* CreateAssetWindow(bool flag) { return Create(kKindAssetWindow, flag); }
    // The index window: kind 6's row with the index window's class; its own
    // frame (null when no class is given, or when kind 6's list is full). The
    // window is entered in kind 6's list after the asset window, so that the
    // kind's broadcasts and settings requests reach it.
    CMDIChildWnd* CreateIndexWindow(bool flag);
    CMDIChildWnd* CreateMarketWatch(bool flag);
    CMDIChildWnd* CreateSpdMBPDetails(bool flag) { return Create(kKindSpdMBPDetails, flag); }
    CMDIChildWnd* CreateComInquiry(bool flag) { return Create(kKindComInquiryWnd, flag); }
    CMDIChildWnd* CreateFullMessageWindow(bool flag) { return Create(kKindFullMessageWindow, flag); }
    CMDIChildWnd* CreateMktInq(bool flag) { return Create(kKindMktInq, flag); }
    CMDIChildWnd* CreateMBO(bool flag) { return Create(kKindMBO, flag); }
    CMDIChildWnd* CreateMktWatchDBHandler(bool flag) { return Create(kKindMktWatchDBHandler, flag); }
    CMDIChildWnd* CreateIndexDBHandler(bool flag) { return Create(kKindIndexDBHandler, flag); }
    CMDIChildWnd* CreateInqDBHandler(bool flag) { return Create(kKindInqDBHandler, flag); }
    CMDIChildWnd* CreateMessageServer(bool flag) { return Create(kKindMessageServer, flag); }
    CMDIChildWnd* CreateOrderWindow(bool flag) { return Create(kKindOrderWindow, flag); }
    CMDIChildWnd* CreateMultiLegOrderWindow(bool flag) { return Create(kKindMultiLegOrderWindow, flag); }
    CMDIChildWnd* CreateTradeWindow(bool flag) { return Create(kKindTradeWindow, flag); }
    CMDIChildWnd* CreateOutstandingOrdersInq(bool flag) { return Create(kKindOutstandingOrdersInq, flag); }
    CMDIChildWnd* CreateSnapQuote(bool flag) { return Create(kKindSnapQuote, flag); }
    CMDIChildWnd* CreateSpdOutOrdDetails(bool flag) { return Create(kKindSpdOutOrdDetails, flag); }
    CMDIChildWnd* CreatePreviousTradesInq(bool flag) { return Create(kKindPreviousTradesInq, flag); }
    CMDIChildWnd* CreateActivityLogInq(bool flag) { return Create(kKindActivityLogInq, flag); }
    CMDIChildWnd* CreateSpdActivityLog(bool flag) { return Create(kKindSpdActivityLog, flag); }
    CMDIChildWnd* CreateOrderStatusWin(bool flag) { return Create(kKindOrderStatusWin, flag); }
    CMDIChildWnd* CreateSpdOrderStatusWin(bool flag) { return Create(kKindSpdOrderStatusWin, flag); }
    CMDIChildWnd* CreateReportWnd(bool flag) { return Create(kKindReportWnd, flag); }
    CMDIChildWnd* CreateAucInquiry(bool flag) { return Create(kKindAucInquiry, flag); }
    CMDIChildWnd* CreatePrevTradesVListWnd(bool flag) { return Create(kKindPrevTradesVListWnd, flag); }
    CMDIChildWnd* CreateOutstandingVListWnd(bool flag) { return Create(kKindOutstandingVListWnd, flag); }
    CMDIChildWnd* CreateOTCMBP(bool flag) { return Create(kKindOTCMBP, flag); }
    CMDIChildWnd* CreateMBAWnd(bool flag) { return Create(kKindMBAWnd, flag); }
    CMDIChildWnd* CreateTBillMBP(bool flag) { return Create(kKind91TBillMBP, flag); }
    CMDIChildWnd* CreateOptionChain(bool flag) { return Create(kKindOptionChain, flag); }
    // The yield curve dialog: no frame; made once, hidden, as kind 60.
    CWnd* CreateZCYCGraphDlg(bool flag);

    int StartPrintThreadHandler();
    int StartTickerThreadHandler();

    // The record a creator fills for a kind (heap; null for a kind with no creator).
    static struct WND_CREATE_INFO* MakeCreateInfo(int kind);

private:
    CMDIChildWnd* NewestFrame(int kind) const;
    void AfterSteps(int kind, CMDIChildWnd* frame);
};
