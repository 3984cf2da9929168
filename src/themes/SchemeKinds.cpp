/*
 * Holds the tables of window kinds, titles and built-in colours, and finds rows by scanning for a
 * kind number. A caller sizes a record by SchemeBodyBytes, and ApplyBuiltIn fills its leading
 * fields, passing each colour through ResolveBuiltIn so that system colours are read at that
 * moment. The tables are constant, so the pointers and references handed out stay valid.
 */
#include "themes/SchemeKinds.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/gfx/SysColors.h"
#include "runtime/TextIds.h"
#include "themes/TextIds.h"

namespace {

// Kind numbers have gaps, so a row's position is not its kind: kind 20 is the fifteenth row. Each
// size is a multiple of 4 and is also the length of the kind's body in a scheme file. The shared
// flag has to agree with kSharedKinds, which lists the same kinds separately.
constexpr SCHEME_KIND kKinds[] = {
    {0, 4, 1, false, kTextSchemeFrame},
    {1, 8, 2, false, kTextSchemeLogon},
    {2, 12, 2, false, kTextSchemeTickerCM},
    {3, 12, 2, false, kTextSchemeTickerCD},
    {4, 8, 3, false, kTextSchemeMessage},
    {5, 32, 2, false, kTextSchemeMbp},
    {6, 32, 2, false, kTextSchemeIndex},
    {7, 44, -1, false, kTextSchemeMarketWatch},
    {8, 16, 1, true, kTextSchemeSpreadMbp},
    {9, 16, 2, false, kTextSchemeInquiry},
    {10, 12, 2, false, kTextSchemeFullMessage},
    {11, 12, 2, true, kTextSchemeMarketInquiry},
    {12, 32, 2, true, kTextSchemeMbo},
    {13, 20, 1, false, kTextSchemeIndexGraph},
    {20, 32, 1, false, kTextSchemeOrder},
    {21, 16, 2, false, kTextSchemeMultiLeg},
    {22, 24, 1, false, kTextSchemeTrade},
    {28, 16, 1, false, kTextSchemeOutstandingOrders},
    {30, 28, 1, true, kTextSchemeSnapQuote},
    {31, 8, 2, true, kTextSchemeSpreadOutstanding},
    {33, 16, 1, false, kTextSchemePreviousTrades},
    {37, 16, 1, true, kTextSchemeActivityLog},
    {39, 12, 1, true, kTextSchemeSpreadActivityLog},
    {40, 16, 1, true, kTextSchemeOrderStatus},
    {41, 16, 1, true, kTextSchemeSpreadOrderStatus},
    {47, 16, 1, true, kTextSchemeAuctionInquiry},
    {68, 32, 1, false, kTextSchemeAssetMbp},
    {73, 44, 1, false, kTextSchemeMba},
    {74, 32, 1, false, kTextTitleTBillMbp},
    {77, 48, 1, false, kTextSchemeOptionChain},
};

struct TITLE_ONLY {
    int kind;
    UINT titleId;
};
constexpr TITLE_ONLY kTitleOnly[] = {{29, kTextSchemeSecondaryOutstanding},
                                     {34, kTextSchemeSecondaryPreviousTrades},
                                     {38, kTextSchemeSecondaryActivityLog},
                                     {48, kTextSchemeSecondaryAuction}};

// Equal to the kind 5 row of kWindowDefaults but spelled out apart from it; these feed kind 74, so
// editing one leaves the other as it was.
constexpr uint32_t kMbpValues[] = {0x009664, 0xFFFFFF, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x6496FF, 0xFFFFFF};

}  // namespace

const SCHEME_KIND* FindSchemeKind(int kind) {
    for (const SCHEME_KIND& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

size_t SchemeBodyBytes(int kind) {
    const SCHEME_KIND* k = FindSchemeKind(kind);
    return k ? k->bytes : 0;
}

UINT SchemeTitleId(int kind) {
    if (const SCHEME_KIND* k = FindSchemeKind(kind)) return k->titleId;
    for (const TITLE_ONLY& t : kTitleOnly)
        if (t.kind == kind) return t.titleId;
    return 0;
}

bool IsSharedKind(int kind) { return std::find(std::begin(kSharedKinds), std::end(kSharedKinds), kind) != std::end(kSharedKinds); }

COLORREF ResolveBuiltIn(uint32_t value) {
    // The top byte marks a system colour, since a plain colour has 0 there: 0xFF00000D asks for
    // system colour 13, while 0x0000FF is returned as it is.
    if ((value & kSysColourFlag) == kSysColourFlag) return ::GetSysColor(static_cast<int>(value & 0xFFu));
    return value;
}

// Each count must match the values listed and stay within 11: unlisted values are 0, so a count
// too high would write black into the record.
const BUILT_IN_COLOURS kWindowDefaults[] = {
    {4, 2, {0x000000, 0x6492FF}},
    {5, 8, {0x009664, 0xFFFFFF, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x6496FF, 0xFFFFFF}},
    {68, 8, {0x00A4A4, 0xFFFFFF, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x6496FF, 0xFFFFFF}},
    {74, 8, {kMbpValues[0], kMbpValues[1], kMbpValues[2], kMbpValues[3], kMbpValues[4], kMbpValues[5], kMbpValues[6],
             kMbpValues[7]}},
    {73, 11,
     {0x009664, 0xFFFFFF, 0x000000, 0x64FFFF, 0x000000, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x6496FF, 0xFFFFFF}},
    {1, 2, {0x8FA4A5, 0xFFFFFF}},
    {11, 3, {0xE1E1E1, 0xFF0000, 0x000000}},
    {2, 3, {0x800000, 0x00FFFF, 0x40FF00}},
    {3, 3, {0x800000, 0x00FFFF, 0x40FF00}},
    {6, 8, {0x3264C8, 0x64FFFF, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF}},
    {10, 3, {0xFF0000, 0xFFFFFF, 0xFFFFFF}},
    {9, 4, {0x009664, 0x000000, 0x64FFFF, 0x000000}},
    {8, 4, {0x640000, 0xFFFFFF, 0xFFFFCD, 0x000000}},
    {13, 5, {0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF}},
    {7, 11,
     {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xF000F0, SysColour(kSysHighlight),
      SysColour(kSysHighlightText), 0x00FF00, SysColour(kSysHighlight)}},
    {20, 8, {0x980606, 0xFFFFFF, 0x042DB2, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0xFFFFFF, 0x0000FF}},
    {21, 4, {0xE1E116, 0x000000, 0xFFFFFF, 0x0000FF}},
    {22, 6, {0x980606, 0xFFFFFF, 0x042DB2, 0xFFFFFF, 0xFFFFFF, 0x0000FF}},
    {30, 2, {0x009664, 0x000000}},
    {28, 4, {0x5A6E8C, 0xFFFFFF, 0x64FFFF, 0x000000}},
    {40, 4, {0xD3A4F4, 0x000000, 0xFFFFFF, 0x000000}},
    {41, 4, {0x04B2B0, 0x000000, 0xFFFFFF, 0x000000}},
    {33, 4, {0x6E6E32, 0xFFFFFF, 0x64FFFF, 0x000000}},
};
// Taken here because the header declares the array without its length, so std::size does not work
// in other files.
const size_t kWindowDefaultCount = std::size(kWindowDefaults);

// Kinds 8, 11, 30, 40 and 41 repeat their window rows; BuiltInRecord takes the window row first,
// so a change here alone does not reach the built-in scheme file.
const BUILT_IN_COLOURS kSharedDefaults[] = {
    {12, 8, {0x9B0096, 0xFFFFFF, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x6496FF, 0xFFFFFF}},
    {11, 3, {0xE1E1E1, 0xFF0000, 0x000000}},
    {8, 4, {0x640000, 0xFFFFFF, 0xFFFFCD, 0x000000}},
    {30, 2, {0x009664, 0x000000}},
    {40, 4, {0xD3A4F4, 0x000000, 0xFFFFFF, 0x000000}},
    {41, 4, {0x04B2B0, 0x000000, 0xFFFFFF, 0x000000}},
    {47, 4, {0x009664, 0x000000, 0x64FFFF, 0x000000}},
    {37, 4, {0x009664, 0x000000, 0x64FFFF, 0x000000}},
    {39, 3, {0x009664, 0x000000, 0x64FFFF}},
    {31, 2, {0x640000, 0xFFFFFF}},
};
const size_t kSharedDefaultCount = std::size(kSharedDefaults);

const BUILT_IN_COLOURS& MarketWatchDefaults() {
    for (const BUILT_IN_COLOURS& c : kWindowDefaults)
        if (c.kind == 7) return c;
    // The return type needs some row; the table has one for kind 7, so the loop returns before
    // this.
    return kWindowDefaults[0];
}

void ApplyBuiltIn(const BUILT_IN_COLOURS& colours, uint8_t* record, size_t bytes) {
    // Stops at the last field that fits whole: with 10 bytes at most two colours are written.
    for (int f = 0; f < colours.count && static_cast<size_t>(f + 1) * 4 <= bytes; ++f) {
        const uint32_t v = ResolveBuiltIn(colours.values[f]);
        // Low byte first on any host, as in the scheme file: 0x009664 becomes 64 96 00 00.
        const uint8_t le[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                               static_cast<uint8_t>(v >> 24)};
        std::memcpy(record + static_cast<size_t>(f) * 4, le, 4);
    }
}
