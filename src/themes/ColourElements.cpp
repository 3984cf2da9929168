/*
 * Holds a constant table that tells, for a window kind, which text ids label its colour elements
 * and how many there are. Each row points to one of the label lists above it, and several kinds
 * share a list where their elements are the same. FindColourElements is the only way in; it hands
 * out pointers into the table, which is never changed and lives as long as the program.
 */
#include "themes/ColourElements.h"

#include "common/WindowKinds.h"
#include "themes/TextIds.h"

namespace {

// In this and the following lists the order of the ids is the order in which a user of the table
// meets the elements, so an insertion in the middle shifts the positions of those after it.
constexpr UINT kLogon[] = {kTextItemLogonBackGround, kTextItemLogonForeGround};
// Shared by both ticker kinds; a change here shows in both.
constexpr UINT kTicker[] = {kTextItemTickerBackGround, kTextItemTickerTick1, kTextItemTickerTick2};
constexpr UINT kMessage[] = {kTextItemMessageBackGround, kTextItemMessageForeGroundCD};
// Used for kKindMBP and for kKind91TBillMBP, so an element added for one appears for the other
// too.
constexpr UINT kMbp[] = {kTextItemMbpBackGround,
                         kTextItemMbpForeGround,
                         kTextItemMbpPriceIncrementHighlight,
                         kTextItemMbpPriceDecrementHighlight,
                         kTextItemMbpPriceIncrementText,
                         kTextItemMbpPriceDecrementText,
                         kTextItemMbpSelectionBackGround,
                         kTextItemMbpSelectionForeGround};
// Belongs to kKindAssetWindow, despite the similar name of kAssetMbp below, which serves
// kKindOTCMBP.
constexpr UINT kIndex[] = {kTextItemIndexScreenBackGround,
                           kTextItemIndexScreenForeGround,
                           kTextItemIndexPriceIncrementHighlight,
                           kTextItemIndexPriceDecrementHighlight,
                           kTextItemIndexPriceIncrementText,
                           kTextItemIndexPriceDecrementText,
                           kTextItemIndexDataBackGround,
                           kTextItemIndexDataForeGround};
// With kMba the longest of the lists, at eleven elements. It has separate entries for the row
// selector and for a selected block.
constexpr UINT kWatch[] = {kTextItemWatchBackGround,
                           kTextItemWatchForeGround,
                           kTextItemWatchPriceIncrementHighlight,
                           kTextItemWatchPriceDecrementHighlight,
                           kTextItemWatchPriceIncrementForeGround,
                           kTextItemWatchPriceDecrementForeGround,
                           kTextItemWatchRowSelector,
                           kTextItemWatchSelectionBlockHighlight,
                           kTextItemWatchSelectionBlockForeGround,
                           kTextItemWatchIndicatorHighlight,
                           kTextItemWatchGridLines};
constexpr UINT kSpreadMbp[] = {kTextItemSpreadMbpBackGround, kTextItemSpreadMbpForeGround,
                               kTextItemSpreadMbpSpreadMBPDataBackGround, kTextItemSpreadMbpSpreadMBPDataForeGround};
// Also used for the previous trades inquiry, not only for kKindComInquiryWnd.
constexpr UINT kInquiry[] = {kTextItemInquiryBackGround, kTextItemInquiryForeGround,
                             kTextItemInquiryErrorMessageBackGround, kTextItemInquiryErrorMessageForeGround};
constexpr UINT kFullMessage[] = {kTextItemFullMessageBackGround, kTextItemFullMessageForeGround,
                                 kTextItemFullMessageGridLines};
constexpr UINT kMarketInquiry[] = {kTextItemMarketInquiryBackGround, kTextItemMarketInquiryForeGround,
                                   kTextItemMarketInquiryLabelText};
constexpr UINT kIndexGraph[] = {kTextItemIndexGraphControlsBackground, kTextItemIndexGraphGraphBackground,
                                kTextItemIndexGraphAxis, kTextItemIndexGraphScale, kTextItemIndexGraphText};
// Buy and sell each have their own pair for normal lines and another for error lines, which makes
// eight; the plain four below make no such difference between the sides.
constexpr UINT kOrder[] = {kTextItemOrderBuyBackground,
                           kTextItemOrderBuyText,
                           kTextItemOrderSellBackground,
                           kTextItemOrderSellText,
                           kTextItemOrderBuyErrorLineBackground,
                           kTextItemOrderBuyErrorLineText,
                           kTextItemOrderSellErrorLineBackground,
                           kTextItemOrderSellErrorLineText};
// The plain four: background, text and the error line's two.
constexpr UINT kPlain[] = {kTextItemPlainBackground, kTextItemPlainText, kTextItemPlainErrorLineBackground,
                           kTextItemPlainErrorLineText};
// Buy and sell differ for normal lines but share one pair for error lines, hence six elements
// where kOrder has eight.
constexpr UINT kTrade[] = {kTextItemTradeBuyBackground,        kTextItemTradeBuyText,
                           kTextItemTradeSellBackground,       kTextItemTradeSellText,
                           kTextItemTradeErrorLineBackground,  kTextItemTradeErrorLineText};
constexpr UINT kSpreadLog[] = {kTextItemSpreadLogBackground, kTextItemSpreadLogText, kTextItemSpreadLogRowSeparator};
// The same eight roles as kMbp in the same order, but with text ids of its own, so its labels can
// differ.
constexpr UINT kAssetMbp[] = {kTextItemAssetMbpBackGround,
                              kTextItemAssetMbpForeGround,
                              kTextItemAssetMbpPriceIncrementHighlight,
                              kTextItemAssetMbpPriceDecrementHighlight,
                              kTextItemAssetMbpPriceIncrementText,
                              kTextItemAssetMbpPriceDecrementText,
                              kTextItemAssetMbpSelectionBackGround,
                              kTextItemAssetMbpSelectionForeGround};
// Combines the usual background and text with label text, an error line pair, four price change
// colours and a selection pair.
constexpr UINT kMba[] = {kTextItemMbaBackGround,        kTextItemMbaForeGround,         kTextItemMbaLabelText,
                         kTextItemMbaErrorLineBackGround, kTextItemMbaErrorLineText,    kTextItemMbaIncrementHighlight,
                         kTextItemMbaDecrementHighlight, kTextItemMbaIncrementText,     kTextItemMbaDecrementText,
                         kTextItemMbaSelectionBackGround, kTextItemMbaSelectionForeGround};
// Follows kWatch without the selection block and indicator entries, so the grid lines stand at
// position 7 here and at position 10 there, counted from 0.
constexpr UINT kOptionChain[] = {kTextItemOptionChainBackGround,
                                 kTextItemOptionChainForeGround,
                                 kTextItemOptionChainPriceIncrementHighlight,
                                 kTextItemOptionChainPriceDecrementHighlight,
                                 kTextItemOptionChainPriceIncrementForeGround,
                                 kTextItemOptionChainPriceDecrementForeGround,
                                 kTextItemOptionChainRowSelector,
                                 kTextItemOptionChainGridLines};

// Takes the list by reference to an array so that the compiler supplies its length: kTicker gives
// 3. Passing a pointer would lose the length, and a count written by hand could drift from the
// list.
template <size_t N>
constexpr COLOUR_ELEMENTS Elements(int kind, const UINT (&labels)[N]) {
    // Only the address of the list is stored. That is sound because the lists are constants at
    // namespace scope and outlive every use of the table.
    return {kind, labels, N};
}

// Snap quote and spread outstanding orders show the first two of the plain four.
constexpr COLOUR_ELEMENTS kElements[] = {
    Elements(kKindLogon, kLogon),
    Elements(kKindCMTicker, kTicker),
    Elements(kKindFOTicker, kTicker),
    Elements(kKindMessageWindow, kMessage),
    Elements(kKindMBP, kMbp),
    Elements(kKindAssetWindow, kIndex),
    Elements(kKindMarketWatch, kWatch),
    Elements(kKindSpdMBPDetails, kSpreadMbp),
    Elements(kKindComInquiryWnd, kInquiry),
    Elements(kKindFullMessageWindow, kFullMessage),
    Elements(kKindMktInq, kMarketInquiry),
    Elements(kKindIndexGraph, kIndexGraph),
    Elements(kKindOrderWindow, kOrder),
    Elements(kKindMultiLegOrderWindow, kPlain),
    Elements(kKindTradeWindow, kTrade),
    Elements(kKindOutstandingOrdersInq, kPlain),
    {kKindSnapQuote, kPlain, 2},
    {kKindSpdOutOrdDetails, kPlain, 2},
    Elements(kKindPreviousTradesInq, kInquiry),
    Elements(kKindActivityLogInq, kPlain),
    Elements(kKindSpdActivityLog, kSpreadLog),
    Elements(kKindOrderStatusWin, kPlain),
    Elements(kKindSpdOrderStatusWin, kPlain),
    Elements(kKindOTCMBP, kAssetMbp),
    Elements(kKindMBAWnd, kMba),
    Elements(kKind91TBillMBP, kMbp),
    Elements(kKindOptionChain, kOptionChain),
};

}  // namespace

// The pointer refers to the table itself, so the caller must not free it and may keep it. The
// search is linear and the first row of a kind wins, so a second row for the same kind would never
// be seen.
const COLOUR_ELEMENTS* FindColourElements(int kind) {
    for (const COLOUR_ELEMENTS& e : kElements)
        if (e.kind == kind) return &e;
    // A kind without a row has no colour elements listed here; callers have to test for null
    // before they read the labels.
    return nullptr;
}
