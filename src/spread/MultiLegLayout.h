// The places of the multi-leg window's own controls and labels: every x is
// a S + b (S the horizontal screen scale), every y in pixels.
#pragma once

#include <cstdint>

#include "platform/framework/CWnd.h"
#include "ui/CGEdit.h"

namespace multileg {

struct XPlace {
    double a, b, c, d;  // left = a S + b, right = c S + d
};

constexpr int kLeg1Top = 5, kLeg2Top = 23, kLeg3Top = 41, kOptionsTop = 59, kMessageTop = 77;
constexpr int kRowHeight = 13;

inline double ScaleX() { return ::GetSystemMetrics(SM_CXSCREEN) / 800.0; }
inline double ScaleY() { return ::GetSystemMetrics(SM_CYSCREEN) / 600.0; }

inline RECT PlaceRect(const XPlace& p, int top, double s) {
    return RECT{static_cast<int>(p.a * s + p.b), top, static_cast<int>(p.c * s + p.d), top + kRowHeight};
}

// The eleven controls of a leg row, in control order (side to price). The
// side, open/close, cover and instrument lists are laid out side by side so
// that "SELL" and "FUTCUR" read whole in them.
struct LegControlSpec {
    int kind;
    uint32_t style;
    XPlace place;
    int limit;
    bool noScroll;
    bool symbol;
    bool price;
};
constexpr uint32_t kListStyle = WS_VISIBLE | ES_READONLY | ES_UPPERCASE;
constexpr int kLegControlCount = 11;
constexpr LegControlSpec kLegControls[kLegControlCount] = {
    {CGEdit::kPickList, kListStyle, {10, 37, 34, 40}, 0, true, false, false},
    {CGEdit::kPickList, kListStyle, {34, 44, 49, 44}, 0, false, false, false},
    {CGEdit::kPickList, kListStyle, {49, 48, 69, 48}, 0, false, false, false},
    {CGEdit::kPickList, kListStyle, {69, 52, 124, 48}, 0, false, false, false},
    {CGEdit::kFree, WS_VISIBLE | ES_UPPERCASE, {136, 48, 221, 48}, 10, false, true, false},
    {CGEdit::kAlphaNumeric, ES_UPPERCASE, {233, 48, 308, 48}, 2, false, false, false},
    {CGEdit::kDate, WS_VISIBLE | ES_UPPERCASE, {231, 48, 306, 48}, 0, false, false, false},
    {CGEdit::kPrice, WS_VISIBLE, {316, 48, 376, 48}, 11, false, false, true},
    {CGEdit::kPickList, kListStyle, {386, 48, 406, 48}, 0, false, false, false},
    {CGEdit::kDigits, WS_VISIBLE | ES_UPPERCASE, {416, 48, 466, 48}, 9, false, false, false},
    {CGEdit::kPrice, WS_VISIBLE | ES_UPPERCASE | ES_RIGHT, {476, 48, 476, 120}, 10, false, false, true},
};

// Where leg 1's controls of the entry row move to (control number, place).
struct Leg1Move {
    int control;
    XPlace place;
};
constexpr Leg1Move kLeg1Moves[] = {
    {0, {10, 37, 34, 40}},    {2, {34, 44, 49, 44}},    {3, {49, 48, 69, 48}},    {4, {69, 52, 124, 48}},
    {5, {136, 48, 221, 48}},  {6, {233, 48, 308, 48}},  {7, {231, 48, 306, 48}},  {8, {316, 48, 376, 48}},
    {9, {386, 48, 406, 48}},  {10, {416, 48, 466, 48}}, {13, {476, 48, 476, 120}},
};
constexpr Leg1Move kClientMoves[] = {
    {28, {216, 234, 246, 234}}, {29, {258, 234, 328, 234}}, {30, {340, 234, 405, 234}}, {31, {417, 234, 417, 234}},
};

constexpr XPlace kOrderTypePlace{10, 35, 10, 65};
constexpr XPlace kIocPlace{34, 48, 34, 188};
constexpr XPlace kAonPlace{46, 188, 46, 278};
constexpr XPlace kColPlace{58, 278, 58, 368};
constexpr XPlace kCrossPricePlace{415, 234, 415, 324};
constexpr XPlace kPriceModePlace{58, 278, 78, 278};

// Labels 12 to 23: the row captions and the converted prices of each leg.
struct LabelPlace {
    const char* text;
    uint32_t align;
    XPlace place;
    int top;
};
constexpr LabelPlace kLegLabels[12] = {
    {"LEG 1", SS_CENTER, {10, 0, 10, 35}, kLeg1Top},       {"LEG 2", SS_CENTER, {10, 0, 10, 35}, kLeg2Top},
    {"LEG 3", SS_CENTER, {10, 0, 10, 35}, kLeg3Top},       {"QUOTE PRC", SS_RIGHT, {486, 120, 541, 120}, kLeg1Top},
    {"YIELD", SS_RIGHT, {551, 120, 606, 120}, kLeg1Top},   {"VAL PRC", SS_RIGHT, {616, 120, 671, 120}, kLeg1Top},
    {"QUOTE PRC", SS_RIGHT, {486, 120, 541, 120}, kLeg2Top}, {"YIELD", SS_RIGHT, {551, 120, 606, 120}, kLeg2Top},
    {"VAL PRC", SS_RIGHT, {616, 120, 671, 120}, kLeg2Top}, {"QUOTE PRC", SS_RIGHT, {486, 120, 541, 120}, kLeg3Top},
    {"YIELD", SS_RIGHT, {551, 120, 606, 120}, kLeg3Top},   {"VAL PRC", SS_RIGHT, {616, 120, 671, 120}, kLeg3Top},
};

// The menu commands of the window's pop-up menu.
constexpr UINT kCmdSystemConfiguration = 22100;
constexpr UINT kCmdToggleCaption = 22101;

// The leg controls by leg (0, 1, 2): the first control of the row and the price.
constexpr int LegBase(int leg) { return leg == 0 ? 0 : leg == 1 ? 36 : 47; }
constexpr int LegInstrument(int leg) { return leg == 0 ? 4 : leg == 1 ? 39 : 50; }
constexpr int LegPrice(int leg) { return leg == 0 ? 13 : leg == 1 ? 46 : 57; }
constexpr int LegQuantity(int leg) { return LegInstrument(leg) + 6; }
constexpr int LegFirstLabel(int leg) { return 15 + 3 * leg; }
// The leg of a price control; -1 for any other control.
constexpr int LegOfPrice(int control) { return control == 13 ? 0 : control == 46 ? 1 : control == 57 ? 2 : -1; }

}  // namespace multileg
