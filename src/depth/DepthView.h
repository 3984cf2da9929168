// What the depth windows' views each did alike around their two book grids:
// the focus mode, the order window they hand a level to, the keys the view
// itself answers, and the saved state of a buy and a sell side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/framework/AfxTypes.h"

class CGridCtrl;
class CMDIChildView;
class CWnd;

namespace depth {

// The frame's focus mode (1 the window takes the focus back, 2 it gives it up).
void SetFocusMode(const CMDIChildView& view, int mode);

// The order entry window that is active, else one open and visible; null when none.
// A frame the z-order list does not hold is still open and visible.
CWnd* ShownOrderWindow();

// A key the view gets from outside its grids: Escape clears the window, the
// paging keys do nothing, any other gives the focus up and clears both sides'
// selection (when the grids are made).
void OnViewKey(CMDIChildView& view, UINT code, CGridCtrl* buy, CGridCtrl* sell);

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
// The layouts from the grids (left as they are when the grids are not made).
void ReadLayouts(CGridCtrl* buy, CGridCtrl* sell, std::string& buyLayout, std::string& sellLayout);
uint16_t PackTwoSideState(const TWO_SIDE_STATE& s, uint8_t** blob);
// How many texts the blob held; -1 (and nothing written) when it is shorter
// than the flags. Texts it does not hold are left as they are.
int UnpackTwoSideState(const uint8_t* blob, size_t length, const TWO_SIDE_STATE& s);

}  // namespace depth
