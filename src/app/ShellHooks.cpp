#include "app/ShellHooks.h"

#include <array>

namespace shell {

namespace {
std::array<const CRuntimeClass*, 81> g_ViewClasses{};
const CRuntimeClass* g_Placeholder = nullptr;
}  // namespace

Hooks& GetHooks() {
    static Hooks pieces;
    return pieces;
}

void SetViewClass(int kind, const CRuntimeClass* viewClass) {
    if (kind >= 0 && kind < static_cast<int>(g_ViewClasses.size())) g_ViewClasses[kind] = viewClass;
}

void SetPlaceholderViewClass(const CRuntimeClass* viewClass) { g_Placeholder = viewClass; }

bool HasOwnViewClass(int kind) {
    return kind >= 0 && kind < static_cast<int>(g_ViewClasses.size()) && g_ViewClasses[kind];
}

const CRuntimeClass* GetViewClass(int kind) { return HasOwnViewClass(kind) ? g_ViewClasses[kind] : g_Placeholder; }

const char* KindClassName(int kind) {
    static const char* const kNames[81] = {
        "CVRANMain", "CLogon", "CCMTicker", "CFOTicker", "CMessageWindow", "CMBP", "CAssetWindow",
        "CMarketWatch", "CSpdMBPDetails", "CComInquiryWnd", "CFullMessageWindow", "CMktInq", "CMBO",
        "CIndexGraph", "CMktWatchDBHandler", "CIndexDBHandler", "CInqDBHandler", "CNetPosSheet",
        "CSecurityDescriptorWnd", "CMessageServer", "COrderWindow", "CMultiLegOrderWindow", "CTradeWindow",
        "CGiveUpTrdDlg", "CMktWatchThrdHndlr", "", "COfflnOrd", "CMsgServerTH", "COutstandingOrdersInq",
        "COutStandingOrderDisplay", "CSnapQuote", "CSpdOutOrdDetails", "CActiveSec", "CPreviousTradesInq",
        "CPrevTrades", "CMarketMovement", "CSecurityList", "CActivityLogInq", "CActivityLogDetails",
        "CSpdActivityLog", "COrderStatusWin", "CSpdOrderStatusWin", "CReportWnd", "CMBOThrdHndlr",
        "CBasketTrdDlg", "CLiqSchUI", "CCollateralLimitDlg", "CAucInquiry", "", "CBuyBack", "CIndexInquiry", "",
        "COrdLim", "CBranchLimits", "CUserLimits", "CExPlStatus", "CExPlSecondary", "CExPLOffline",
        "CTickerThrdHndlr", "CAlertConfigDlg", "CZCYCGraphDlg", "CUIHelperThdHdlr", "CMktBroadCastHelper",
        "CResetUserDlg", "CPrevTradesVListWnd", "COutstandingVListWnd", "CCollateralLimitView", "CSecGraph",
        "COTCMBP", "CCloseOut", "CMultipleTradeCxl", "CResetPassword", "CTrdModStatus", "CMBAWnd",
        "C91TBillMBP", "CPortfolioMonitorDlg", "CUnlockUser", "COptionChain", "CCloseoutOfflnOrd",
        "BlkTrdModUpld", "CBlkTrdCxlUpld"};
    return kind >= 0 && kind <= 80 ? kNames[kind] : "";
}

}  // namespace shell
