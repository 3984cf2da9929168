// What the depth windows' views each did alike around their two book grids:
// the focus mode, the order window they hand a level to, the keys the view
// itself answers, and the saved state of a buy and a sell side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/framework/AfxTypes.h"

struct DEPTH_HEADER_BLOCK;
struct OT_INIT_INFO;
struct ldb_security_info;
struct INQ_CRITERIA_LEG;
class CGridCtrl;
class CMDIChildView;
class CWnd;

namespace depth {

// The frame's focus mode (1 the window takes the focus back, 2 it gives it up).
void SetFocusMode(const CMDIChildView& view, int mode);

// The order entry window that is active, else one open and visible; null when none.
// A frame the z-order list does not hold is still open and visible.
CWnd* ShownOrderWindow();

// Hands an entry order at price for quantity to the order window, the side,
// the issuing window's source and the click mode set and the contract as info
// holds it; nothing when there is no price or the quantity is "0".
void OpenEntryOrder(OT_INIT_INFO& info, int side, int source, int mode, const std::string& price,
                    const std::string& quantity);
// A derivatives instrument (the store's instrument id past 200); false without the store.
bool IsDerivative(const std::string& instrumentName);
// The contract as a selection hands it over: book type, instrument and
// symbol, then a derivative's expiry, strike and option type (market 1) or
// the cash market's series (market 0).
void PutSelectedContract(OT_INIT_INFO& info, const INQ_CRITERIA_LEG& contract);
// The price and quantity of a selection; 0 when it has neither.
int PutSelectedOrder(OT_INIT_INFO& info, const std::string& price, const std::string& quantity);
// The sum of a column's whole numbers from the first row to lastRow.
int64_t ColumnSum(const CGridCtrl& grid, int col, int lastRow);

// A key the view gets from outside its grids: Escape clears the window, the
// paging keys do nothing, any other gives the focus up and clears both sides'
// selection (when the grids are made).
void OnViewKey(CMDIChildView& view, UINT code, CGridCtrl* buy, CGridCtrl* sell);

// A fixed text field into a shorter or longer one, cut to leave its terminator.
template <size_t N, size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
    std::memset(to, 0, N);
    std::memcpy(to, from, std::min(N - 1, M));
}
// A security status message's token, turned to this machine's order (4 bytes
// in the derivatives market, 2 in the cash market), and where the book types'
// statuses start; false when the message is too short to hold them.
bool TakeStatusToken(uint8_t* m, size_t length, bool derivatives, size_t& statuses, int32_t& token);
// The contract's names, expiry and strike from its security record, and the book type.
void HeaderFromSecurity(DEPTH_HEADER_BLOCK& h, const ldb_security_info& security, int16_t bookType);

// Where a market by order message keeps its fields past the order entries, by code.
struct MBO_TAIL {
    size_t buyTotal, sellTotal, high, low, end;
};
// The market data and auction fields of a market by order message (in this
// machine's order), and its totals, high and low where tail puts them. A
// derivatives broadcast (referencePrice) carries the reference price where a
// book reply carries the percentage change itself.
void HeaderFromMboMessage(DEPTH_HEADER_BLOCK& h, const uint8_t* m, bool referencePrice, const MBO_TAIL& tail);

// The saved state of a two-sided window, over the window's own members: four
// flags (each side's, grid lines, highlighting), then the buy and the sell
// layout and the title.
struct TWO_SIDE_STATE {
    int32_t& buyFlag;
    int32_t& sellFlag;
    int32_t& gridLines;
    int32_t& highlight;
    std::string& buyLayout;
    std::string& sellLayout;
    std::string& title;
};
// What a side's flag says: the grid is shown, or its column-title bar is.
enum class SideFlag { kGridShown, kTitleBarShown };
// The layouts and the sides' flags from the grids (left as they are when the
// grids are not made), and the window's grid lines and highlighting.
void ReadTwoSideState(CGridCtrl* buy, CGridCtrl* sell, SideFlag flag, int32_t gridLines, int32_t highlight,
                      const TWO_SIDE_STATE& s);
uint16_t PackTwoSideState(const TWO_SIDE_STATE& s, uint8_t** blob);
// How many texts the blob held; -1 (and nothing written) when it is shorter
// than the flags. Texts it does not hold are left as they are.
int UnpackTwoSideState(const uint8_t* blob, size_t length, const TWO_SIDE_STATE& s);

}  // namespace depth
