// The criteria bar's fields as they are created, and the one rule that lays
// the first row out again for a spacing factor. Horizontal positions scale
// with the screen's width factor X (width / 800); rows are fixed pixels.
#pragma once

#include "platform/base/WinTypes.h"
#include "ui/CGEdit.h"
#include "ui/UiServices.h"

namespace inquiry {

constexpr int kLabelTop = 31, kLabelBottom = 47;
constexpr int kRow1Top = 57, kRow1Bottom = 70;
constexpr int kRow2Top = 80, kRow2Bottom = 93;

// A horizontal edge: a * X + b.
struct Edge {
    float a;
    float b;
};

struct ControlSpec {
    int kind;             // CGEdit::Kind
    int subKind;          // the pick list's filter
    bool typeAhead;
    bool wraps;
    const char* initial;
    bool visible;
    bool enabled;
    Edge from;
    Edge to;
    int limit;            // 0: none
    bool upperCase;
    bool decimals;        // the decimal-point extension
};

inline constexpr ControlSpec kControls[18] = {
    {CGEdit::kPickList, 0, false, false, "N", true, false, {30, 0}, {30, 20}, 0, true, false},
    {CGEdit::kPickList, CGEdit::kAlphaNumeric, true, true, "", true, false, {90, 0}, {90, 70}, 0, true, false},
    {CGEdit::kFree, 0, true, false, "SYMBOL", true, true, {120, 70}, {210, 70}, 10, true, false},
    {CGEdit::kAlphaNumeric, 0, false, false, "", true, false, {240, 70}, {280, 70}, 2, true, false},
    {CGEdit::kDate, 0, false, false, "DDMMMYYYY", true, true, {310, 70}, {390, 70}, 0, true, false},
    {CGEdit::kPrice, 0, false, false, "", true, false, {420, 70}, {420, 138}, 11, true, true},
    {CGEdit::kPickList, 0, false, false, "", true, false, {450, 138}, {450, 160}, 0, true, false},
    {CGEdit::kPickList, 0, false, false, "", true, true, {480, 160}, {570, 160}, 0, false, false},
    {CGEdit::kDigits, 0, false, false, "", false, true, {600, 160}, {640, 160}, 4, true, false},
    {CGEdit::kPrice, 0, false, false, "", false, true, {600, 160}, {650, 160}, 5, true, true},
    {CGEdit::kPrice, 0, false, false, "", false, true, {680, 160}, {730, 160}, 9, true, true},
    {CGEdit::kPickList, CGEdit::kAlphaNumeric, true, true, "", false, true, {90, 0}, {90, 70}, 0, true, false},
    {CGEdit::kFree, 0, true, false, "SYMBOL", false, true, {120, 70}, {210, 70}, 10, true, false},
    {CGEdit::kAlphaNumeric, 0, false, false, "", false, false, {240, 70}, {280, 70}, 0, true, false},
    {CGEdit::kDate, 0, false, false, "DDMMMYYYY", false, true, {310, 70}, {390, 70}, 0, true, false},
    {CGEdit::kPrice, 0, false, false, "", false, false, {420, 70}, {420, 138}, 11, true, true},
    {CGEdit::kPickList, 0, false, false, "", false, false, {450, 138}, {450, 160}, 0, true, false},
    {CGEdit::kPickList, 0, false, false, "", false, true, {480, 160}, {570, 160}, 0, false, false},
};

struct LabelSpec {
    const char* text;
    Edge from;
    Edge to;
};

// Labels 0-10 stand above their fields; the Mkt label is as wide as the
// width the arrangement counts for its field (30 X).
inline constexpr LabelSpec kFieldLabels[11] = {
    {"Mkt", {30, 0}, {60, 0}},          {"Instrument", {90, 0}, {90, 70}}, {"Symbol", {120, 70}, {210, 70}},
    {"Series", {240, 70}, {280, 70}},   {"Expiry", {310, 70}, {390, 70}},  {"Strike", {420, 70}, {420, 138}},
    {"Opt. Type", {450, 138}, {450, 160}}, {"Book Type", {480, 160}, {570, 160}},
    {"Auc No", {600, 160}, {640, 160}}, {"Int", {600, 160}, {650, 160}},   {"Div", {680, 160}, {730, 160}},
};

inline int At(Edge e, float x) { return static_cast<int>(e.a * x + e.b); }

// The auction number control is created without height.
inline RECT ControlRect(int n, float x) {
    const ControlSpec& c = kControls[n];
    const bool row2 = n >= 11;
    const int top = row2 ? kRow2Top : kRow1Top;
    const int bottom = n == 8 ? top : (row2 ? kRow2Bottom : kRow1Bottom);
    return RECT{At(c.from, x), top, At(c.to, x), bottom};
}

inline RECT LabelRect(int n, float x) {
    const LabelSpec& l = kFieldLabels[n];
    return RECT{At(l.from, x), kLabelTop, At(l.to, x), kLabelBottom};
}

// "Leg 1" on the first control row, "Leg 2" on the second.
inline RECT LegLabelRect(int n, float x) {
    const bool first = n == 18;
    return RECT{At({30, 0}, x), first ? kRow1Top : kRow2Top, At({60, 7}, x), first ? kRow1Bottom : kRow2Bottom};
}

// The first row's field edges for spacing factor f: a gap of 30 X f before
// each field; "Int" starts where Auc No does, "Div" one gap after "Int".
// compactMarket: Book Type and Auc No count no width (mode 2).
struct FieldEdges {
    int left[11];
    int right[11];
};

// Each edge is summed as its X part and its pixel part and cut once, so that
// with f = 1 it is the creation edge exactly.
inline FieldEdges ArrangeRow(float x, float f, bool compactMarket) {
    const float gap = 30.0f * f;
    Edge widths[11] = {{30, 0}, {0, 70}, {90, 0}, {40, 0}, {80, 0}, {0, 68},
                       {0, 22},  {90, 0}, {40, 0}, {50, 0}, {50, 0}};
    if (compactMarket) widths[7] = widths[8] = Edge{0, 0};
    FieldEdges out{};
    Edge pos{0, 0};
    auto plus = [](Edge a, Edge b) { return Edge{a.a + b.a, a.b + b.b}; };
    for (int k = 0; k <= 8; ++k) {
        pos = plus(pos, Edge{gap, 0});
        out.left[k] = At(pos, x);
        out.right[k] = At(plus(pos, widths[k]), x);
        pos = plus(pos, widths[k]);
    }
    const Edge intLeft{pos.a - widths[8].a, pos.b - widths[8].b};
    out.left[9] = At(intLeft, x);
    out.right[9] = At(plus(intLeft, widths[9]), x);
    const Edge divLeft = plus(plus(intLeft, widths[9]), Edge{gap, 0});
    out.left[10] = At(divLeft, x);
    out.right[10] = At(plus(divLeft, widths[10]), x);
    return out;
}

// The session's screen factors against 800 x 600 (the screen's own without a session).
inline float ScreenFactorX() {
    double x = 1, y = 1;
    if (ui::Services().GetScreenScale(x, y)) return static_cast<float>(x);
    return static_cast<float>(::GetSystemMetrics(SM_CXSCREEN)) / 800.0f;
}
inline float ScreenFactorY() {
    double x = 1, y = 1;
    if (ui::Services().GetScreenScale(x, y)) return static_cast<float>(y);
    return static_cast<float>(::GetSystemMetrics(SM_CYSCREEN)) / 600.0f;
}

}  // namespace inquiry
