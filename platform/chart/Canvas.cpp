#include "platform/chart/Canvas.h"

#include <cmath>
#include <cstring>

namespace platform::chart {

namespace {
constexpr int kScreenDpi = 96;
}

Canvas::Canvas(CDC& dc, POINT at) : dc_(dc), at_(at) {
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    if (dpi > 0) scale_ = static_cast<double>(dpi) / kScreenDpi;
    saved_ = dc_.SaveDC();
    dc_.SetBkMode(TRANSPARENT);
    dc_.SetTextAlign(TA_LEFT | TA_TOP);
}

Canvas::~Canvas() { dc_.RestoreDC(saved_); }

int Canvas::Device(int v) const { return static_cast<int>(std::lround(v * scale_)); }

void Canvas::Select(const FontSpec& spec) {
    for (Font& f : fonts_)
        if (f.spec.face == spec.face && f.spec.points == spec.points && f.spec.bold == spec.bold) {
            dc_.SelectObject(f.font.get());
            return;
        }
    LOGFONT lf{};
    lf.lfHeight = -static_cast<LONG>(std::lround(spec.points * kScreenDpi / 72.0 * scale_));
    lf.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
    std::strncpy(lf.lfFaceName, spec.face.c_str(), sizeof lf.lfFaceName - 1);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    dc_.SelectObject(font.get());
    fonts_.push_back(Font{spec, std::move(font)});
}

SIZE Canvas::TextSize(std::string_view text, const FontSpec& font) {
    Select(font);
    TEXTMETRIC tm{};
    dc_.GetTextMetrics(&tm);
    const SIZE s = text.empty() ? SIZE{0, tm.tmHeight} : dc_.GetTextExtent(text);
    return SIZE{static_cast<LONG>(std::ceil(s.cx / scale_)), static_cast<LONG>(std::ceil(tm.tmHeight / scale_))};
}

void Canvas::Text(int x, int y, std::string_view text, const FontSpec& font, Colour colour, const RECT& clip) {
    if (text.empty() || IsInvisible(colour) || clip.right <= clip.left || clip.bottom <= clip.top) return;
    Select(font);
    dc_.SetTextColor(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    const RECT box{at_.x + Device(clip.left), at_.y + Device(clip.top), at_.x + Device(clip.right),
                   at_.y + Device(clip.bottom)};
    dc_.ExtTextOut(at_.x + Device(x), at_.y + Device(y), ETO_CLIPPED, &box, text);
}

void Canvas::Shapes(const std::function<void(cairo_t*)>& draw) {
    dc_.DrawWithCairo([&](cairo_t* cr) {
        cairo_translate(cr, at_.x, at_.y);
        cairo_scale(cr, scale_, scale_);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        draw(cr);
    });
}

}  // namespace platform::chart
