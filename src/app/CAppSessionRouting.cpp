#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"

// Receiver tables and restricted-kind bitmaps of the session.

namespace {

// The receiving kinds of a group of rows and the codes that route to exactly
// those kinds.
struct RouteGroup {
    std::initializer_list<int> kinds;
    int16_t enabled;
    std::initializer_list<int16_t> codes;
};

const RouteGroup kTable0[] = {
    {{kKindLogon}, 1, {1111, 1601, 2301, 2311, 5134, 5327, 6503, 7203, 7206, 7304, 7306, 7307, 7308, 7309, 7320, 7321, 7324, 7341}},
    {{kKindLogon, kKindMBP, kKindMktWatchThrdHndlr}, 1, {7305, 7340}},
    {{kKindLogon, kKindIndexDBHandler}, 1, {7325, 7326}},
    {{kKindLogon, kKindMsgServerTH}, 1, {6585}},
    {{kKindMBP, kKindComInquiryWnd}, 1, {1021}},
    {{kKindMBP, kKindMBO, kKindInqDBHandler, kKindMktWatchThrdHndlr}, 1, {7200}},
    {{kKindMBP, kKindMsgServerTH}, 1, {6013}},
    {{kKindAssetWindow, kKindIndexDBHandler}, 1, {1201}},
    {{kKindAssetWindow, kKindMktWatchThrdHndlr}, 1, {7213}},
    {{kKindSpdMBPDetails}, 1, {1023}},
    {{kKindSpdMBPDetails, kKindInqDBHandler, kKindMktWatchThrdHndlr}, 1, {7211}},
    {{kKindComInquiryWnd}, 1, {1011}},
    {{kKindComInquiryWnd, kKindNetPosSheet}, 1, {1001}},
    {{kKindMBO, kKindInqDBHandler, kKindMsgServerTH}, 1, {6581}},
    {{kKindMktWatchDBHandler, kKindMktWatchThrdHndlr}, 1, {1131, 7130, 7201, 7202}},
    {{kKindInqDBHandler}, 1, {7208, 7214}},
    {{kKindNetPosSheet}, 1, {1772}},
    {{kKindSecurityDescriptorWnd, kKindOfflnOrd}, 1, {9021}},
    {{kKindSecurityDescriptorWnd, kKindMsgServerTH}, 1, {2231}},
    {{kKindOrderWindow}, 1, {1711, 1721, 1731, 1741}},
    {{kKindOrderWindow, kKindMsgServerTH}, 1, {2061}},
    {{kKindMultiLegOrderWindow}, 1, {1723, 1725}},
    {{kKindTradeWindow}, 1, {1701}},
    {{kKindTradeWindow, kKindMsgServerTH}, 1, {5439, 5441, 5446, 5561, 5566, 5570}},
    {{kKindGiveUpTrdDlg, kKindMsgServerTH}, 1, {6511, 6521, 6522, 6531}},
    {{kKindOfflnOrd, kKindMsgServerTH}, 1, {2001, 2003, 2021, 2081, 2101}},
    {{kKindMsgServerTH}, 1, {2005, 2007, 2008, 2009, 2011, 2012, 2023, 2025, 2027, 2029, 2031, 2033, 2035, 2041, 2042, 2044, 2071, 2072, 2073, 2074, 2075, 2076, 2077, 2078, 2103, 2104, 2105, 2107, 2119, 2124, 2125, 2126, 2127, 2128, 2129, 2130, 2131, 2132, 2133, 2134, 2135, 2136, 2137, 2138, 2154, 2155, 2156, 2162, 2170, 2171, 2172, 2173, 2212, 2222, 2282, 2286, 2287, 2288, 2292, 2321, 4001, 4002, 4006, 4007, 4009, 4010, 4501, 4502, 4504, 4505, 4506, 4507, 4508, 4509, 4510, 4511, 4512, 5294, 5295, 5428, 5442, 5447, 5483, 5484, 5717, 5719, 5720, 5722, 5731, 5733, 5772, 6501, 6502, 6571, 6583, 6584, 7011, 7021, 7031, 7322, 9002, 9004, 9010, 9011, 29024}},
    {{kKindOutstandingOrdersInq}, 1, {1041}},
    {{kKindVRANMain}, 0, {1121}},
    // Kept by the frame for the security list page, which may open later.
    {{kKindVRANMain}, 1, {1776}},
};

const RouteGroup kTable1[] = {
    {{kKindSnapQuote}, 1, {1121}},
    {{kKindSpdOutOrdDetails}, 1, {1241}},
    {{kKindActiveSec}, 1, {1071}},
    {{kKindPreviousTradesInq}, 1, {1061, 1141}},
    {{kKindMarketMovement}, 1, {1101}},
    {{kKindActivityLogInq}, 1, {1051}},
    {{kKindOrderStatusWin}, 1, {1031}},
    {{kKindReportWnd}, 1, {1021, 1062, 1821, 1824, 1827, 1833, 1836, 1862, 1901, 1992, 1993, 5294, 6013, 7305, 7340}},
    {{kKindBasketTrdDlg}, 1, {1001}},
    {{kKindLiqSchUI}, 1, {1171}},
    {{kKindCollateralLimitDlg}, 1, {2101, 2104, 5303, 5305, 5719}},
    {{kKindAucInquiry}, 1, {1091, 6581, 6582}},
    {{kKindBuyBack}, 1, {1301, 7211}},
    {{kKindIndexInquiry}, 1, {1073, 7205}},
    {{kKindNoWindowListed}, 1, {1064, 5111, 5113, 5115}},
    {{kKindNoWindowListed, kKindOrdLim}, 1, {5733}},
    {{kKindNoWindowListed, kKindUserLimits}, 1, {5731}},
    {{kKindOrdLim}, 1, {5134, 5255, 5722, 5772}},
    {{kKindOrdLim, kKindUserLimits}, 1, {5127}},
    {{kKindBranchLimits}, 1, {5123, 5125, 5717}},
    {{kKindUserLimits}, 1, {5129, 5720}},
    {{kKindExPlStatus}, 1, {1783, 1785}},
    {{kKindExPlSecondary}, 1, {4006, 4007, 4009, 4010}},
    {{kKindExPlSecondary, kKindExPLOffline}, 1, {4001, 4002}},
    {{kKindExPLOffline}, 1, {9021}},
    {{kKindTickerThrdHndlr}, 1, {7202}},
    {{kKindAlertConfigDlg}, 1, {7208}},
    {{kKindZCYCGraphDlg}, 1, {5297}},
    {{}, 1, {7200}},
};

const RouteGroup kTable2[] = {
    {{kKindUIHelperThdHdlr}, 1, {7208, 7214, 7215, 7216}},
    {{kKindResetUserDlg}, 1, {5585, 5724}},
    {{kKindResetUserDlg, kKindTrdModStatus}, 1, {5127}},
    {{kKindPrevTradesVListWnd}, 1, {2282, 2287}},
    {{kKindPrevTradesVListWnd, kKindOutstandingVListWnd}, 1, {2222}},
    {{kKindOutstandingVListWnd}, 1, {2012, 2074, 2075, 2124, 2130, 2136, 2212, 9002, 9004}},
    {{kKindOutstandingVListWnd, kKindCloseoutOfflnOrd}, 1, {2073}},
    {{kKindCollateralLimitView}, 1, {5319}},
    {{kKindResetPassword}, 1, {5136, 5323, 5741}},
    {{kKindTrdModStatus}, 1, {5278, 5299, 5739, 5745}},
    {{kKindMBAWnd}, 1, {1021, 1681, 1683, 1685, 1687, 1689}},
    {{kKind91TBillMBP}, 1, {6013, 7200, 7305, 7340}},
    {{kKindPortfolioMonitorDlg}, 1, {1772}},
    {{kKindUnlockUser}, 1, {5117, 5119, 5428}},
    {{kKindCloseoutOfflnOrd}, 1, {2231, 9021}},
    // The host answers a refused close-out entry with its error reply alone:
    // the close-out batch takes it as that order's outcome.
    {{kKindCloseoutOfflnOrd}, 1, {2001}},
};

struct TableSource {
    const RouteGroup* groups;
    size_t count;
};
const TableSource kTables[kRouteTableCount] = {
    {kTable0, std::size(kTable0)},
    {kTable1, std::size(kTable1)},
    {kTable2, std::size(kTable2)},
};

const std::initializer_list<int> kRestricted[kRestrictionClasses] = {
    {
        kKindNetPosSheet, kKindOrderWindow, kKindMultiLegOrderWindow, kKindTradeWindow, kKindGiveUpTrdDlg,
        kKindOfflnOrd, kKindOutStandingOrderDisplay, kKindSpdOutOrdDetails, kKindPrevTrades, kKindActivityLogDetails,
        kKindSpdActivityLog, kKindOrderStatusWin, kKindSpdOrderStatusWin, kKindLiqSchUI, kKindNoWindowListed,
        kKindBranchLimits, kKindExPlStatus, kKindExPLOffline, kKindOptionChain
    },
    {
        kKindNetPosSheet, kKindOrderWindow, kKindMultiLegOrderWindow, kKindTradeWindow, kKindGiveUpTrdDlg,
        kKindOfflnOrd, kKindOutStandingOrderDisplay, kKindPrevTrades, kKindActivityLogDetails, kKindOrderStatusWin,
        kKindSpdOrderStatusWin, kKindCollateralLimitDlg, kKindBuyBack, kKindNoWindowListed, kKindOrdLim,
        kKindBranchLimits, kKindExPlStatus, kKindExPLOffline, kKindCloseoutOfflnOrd
    },
    {
        kKindOrderWindow, kKindMultiLegOrderWindow, kKindTradeWindow, kKindOfflnOrd, kKindSpdOutOrdDetails,
        kKindActivityLogDetails, kKindSpdActivityLog, kKindOrderStatusWin, kKindSpdOrderStatusWin, kKindBasketTrdDlg,
        kKindCollateralLimitDlg, kKindBuyBack, kKindNoWindowListed, kKindOrdLim
    },
    {
        kKindOrderWindow, kKindMultiLegOrderWindow, kKindTradeWindow, kKindGiveUpTrdDlg, kKindOfflnOrd,
        kKindSpdOutOrdDetails, kKindActivityLogDetails, kKindSpdActivityLog, kKindOrderStatusWin,
        kKindSpdOrderStatusWin, kKindBasketTrdDlg, kKindLiqSchUI, kKindCollateralLimitDlg, kKindBuyBack,
        kKindNoWindowListed, kKindOrdLim, kKindBranchLimits, kKindExPlStatus, kKindExPLOffline
    },
    {
        kKindMktInq, kKindOrderWindow, kKindMultiLegOrderWindow, kKindTradeWindow, kKindGiveUpTrdDlg, kKindOfflnOrd,
        kKindOutStandingOrderDisplay, kKindSnapQuote, kKindSpdOutOrdDetails, kKindActiveSec, kKindMarketMovement,
        kKindActivityLogDetails, kKindSpdActivityLog, kKindOrderStatusWin, kKindSpdOrderStatusWin, kKindBasketTrdDlg,
        kKindLiqSchUI, kKindCollateralLimitDlg, kKindBuyBack, kKindNoWindowListed, kKindOrdLim, kKindBranchLimits,
        kKindExPlStatus, kKindExPLOffline, kKindCloseoutOfflnOrd
    },
};

}  // namespace

int CAppSession::GetRoutingWord(int kind) {
    int word = kind / 30;
    return word < 3 ? word : 0;
}

uint32_t CAppSession::GetRoutingBit(int kind) {
    int word = GetRoutingWord(kind);
    int shift = (kind - 30 * word + 1) % 32;
    if (shift < 0) shift += 32;
    return 1u << shift;
}

void CAppSession::BuildRoutingTables() {
    for (int t = 0; t < kRouteTableCount; ++t) {
        int n = 0;
        for (size_t g = 0; g < kTables[t].count; ++g) {
            const RouteGroup& group = kTables[t].groups[g];
            uint32_t mask = 0;
            // Within its own table a kind k is bit k - 30t + 1, so kind 30t+30
            // is bit 31 of table t.
            for (int kind : group.kinds) mask |= 1u << (kind - 30 * t + 1);
            for (int16_t code : group.codes) {
                if (n >= kRouteTableRows) break;
                m_RouteTables[t][n++] = ROUTE_ENTRY{code, mask, group.enabled};
            }
        }
        m_RouteCounts[t] = n;
        std::sort(m_RouteTables[t], m_RouteTables[t] + n,
                  [](const ROUTE_ENTRY& a, const ROUTE_ENTRY& b) { return a.code < b.code; });
    }
}

const ROUTE_ENTRY* CAppSession::FindRoute(int table, int16_t code) const {
    if (table < 0 || table >= kRouteTableCount) return nullptr;
    const ROUTE_ENTRY* first = m_RouteTables[table];
    const ROUTE_ENTRY* last = first + m_RouteCounts[table];
    const ROUTE_ENTRY* it =
        std::lower_bound(first, last, code, [](const ROUTE_ENTRY& e, int16_t c) { return e.code < c; });
    return (it != last && it->code == code) ? it : nullptr;
}

std::vector<int> CAppSession::GetReceiverKinds(int16_t code) const {
    std::vector<int> kinds;
    for (int t = 0; t < kRouteTableCount; ++t) {
        const ROUTE_ENTRY* row = FindRoute(t, code);
        if (!row || row->enabled != 1) continue;
        for (int b = 1; b <= 31; ++b)
            if (row->receivers & (1u << b)) kinds.push_back(30 * t + b - 1);
    }
    return kinds;
}

void CAppSession::BuildRestrictedKinds(int restrictionClass) {
    if (restrictionClass < 0 || restrictionClass >= kRestrictionClasses) return;
    uint32_t* words = m_RestrictedKinds[restrictionClass];
    words[0] = words[1] = words[2] = 0;
    for (int kind : kRestricted[restrictionClass]) words[GetRoutingWord(kind)] |= GetRoutingBit(kind);
}

bool CAppSession::IsKindRestricted(int restrictionClass, int kind) const {
    if (restrictionClass < 0 || restrictionClass >= kRestrictionClasses) return false;
    return (m_RestrictedKinds[restrictionClass][GetRoutingWord(kind)] & GetRoutingBit(kind)) != 0;
}
