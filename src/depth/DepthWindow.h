// What the depth windows each did alike, once: the screen factors, the side by
// side book grids with their title bars and lines, the menu's common state, the
// colour dialog, the saved window state, the order entry hand-over, and the
// readers of host bytes and cell values they share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/InquiryRecords.h"
#include "common/OtInitInfo.h"
#include "depth/DepthMenu.h"
#include "platform/framework/AfxTypes.h"

class CBrush;
class CDC;
class CMDIChild;
class CKorvexDB;
class CGridCtrl;
class CMDIChildView;
class CWnd;

namespace depth {

// The screen's scale across and down (its width over 800, height over 600
// when the display gives none).
float ScreenFactorX();
float ScreenFactorY();

// The kind a window reports: its kind times 1000 and how many of that kind are open.
int NumberedKind(int kind);

// The caption label: its text the prefix and the session's time; what it shows.
void ShowCaptionTime(const CMDIChildView& view, int label, const char* prefix);
std::string LabelText(const CMDIChildView& view, int label);

// A depth window's frame: at rect, the list frame's defaults, no border, in
// z-order level 20, the title kept to 25 characters and set.
void SetDepthFrame(CMDIChild& frame, const RECT& rect, const char* title);

// A book grid's column-title bar.
bool TitleBarShown(CGridCtrl& g);
void ShowTitleBar(CGridCtrl& g, bool show);
// Puts the buy grid in the left half of view's client area and the sell grid
// in the right, `margin` in from each edge and the middle, from top to bottom.
void PlaceSideBySide(CWnd& view, CGridCtrl& buy, CGridCtrl& sell, int top, int bottom, int margin);
// Both of a grid's lines on or off.
void ShowGridLines(CGridCtrl& g, bool show);

// The menu state every depth window shows alike: highlighting and grid lines
// as given, the caption item from the frame, the print items from the print view.
MENU_STATE CommonMenuState(const CMDIChildView& view, bool highlight, bool gridLines);
// The menu a window with the usual command names (W::kCmdConfig and kin)
// builds, with its columns.
template <class W>
MENU_SPEC StandardMenuSpec(std::vector<MENU_ITEM> columns) {
    MENU_SPEC s;
    s.configId = W::kCmdConfig;
    s.highlightId = W::kCmdHighlight;
    s.gridLinesId = W::kCmdGridLines;
    s.headerId = W::kCmdHeader;
    s.captionId = W::kCmdCaption;
    s.columns = std::move(columns);
    s.previewId = W::kCmdPreview;
    s.printId = W::kCmdPrint;
    s.exportId = W::kCmdExport;
    s.copyId = W::kCmdCopy;
    return s;
}
// Fills view's client area with the background colour; the area filled.
CRect PaintBackground(CWnd& view, CDC& dc, COLORREF colour);
// A static control's colours: a label in text on back, the divider between
// the sides (no control id) the other way round, with brush remade to match.
// The brush to paint with (null when there is none: the base's answer).
HBRUSH StaticColours(CDC* dc, CWnd* wnd, UINT ctlColor, CBrush*& brush, COLORREF text, COLORREF back);
// What a two-sided window stores: its frame's fields, each side's flag and
// column layout, grid lines and highlighting.
std::string TwoSideSettingsText(const CMDIChildView& view, int buyFlag, int sellFlag, const std::string& buy,
                                const std::string& sell, int gridLines, int highlight);
// Has the print view print (or preview) the lines the window gave it.
void SendToPrintView(bool preview);
// Opens the colour settings on the window of `kind`.
void RunColourConfig(int kind, CWnd* window);

// A window's saved state: `fixedSize` bytes of flags, then the texts packed.
// Its length, 0 (and no blob) when it would pass 0xFFFF.
uint16_t PackWindowState(const void* fixed, size_t fixedSize, const std::vector<std::string>& texts, uint8_t** blob);
// The flags and up to `count` texts back; false when the blob is shorter than the flags.
bool UnpackWindowState(const uint8_t* blob, size_t length, void* fixed, size_t fixedSize, int count,
                       std::vector<std::string>& texts);

// Text into a fixed field, cut to leave its terminator.
template <size_t N>
void Put(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}
// The contract's book type, instrument, symbol, series, expiry, strike and
// option type into the request.
void PutContract(OT_INIT_INFO& info, const INQ_CRITERIA_LEG& contract);

// The session's local database (null before logon).
CKorvexDB* Db();
// A cell's number (0 when it shows none).
double CellNumber(const CGridCtrl& g, int row, int col);
// The text without its leading blanks.
std::string LeftTrimmed(std::string t);

// Host fields in this machine's order (after the swap of a big-endian message).
inline int16_t Le16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline int32_t Le32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline double LeDouble(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}
// Reverses a field of n bytes in place (one byte order to the other).
inline void Reverse(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
}

}  // namespace depth
