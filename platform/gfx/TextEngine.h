// Fonts and shaped text for the device contexts: face names resolved through
// fontconfig, metrics of a font, and a per-thread cache of shaped lines.
// Texts are single-byte (code page 1252) up to this border and UTF-8 beyond it.
#pragma once

#include <pango/pangocairo.h>

#include <string>
#include <string_view>

#include "platform/gfx/GdiObjects.h"

namespace platform::gfx::text {

std::string ToUtf8(std::string_view cp1252);
// The installed family that stands in for a face name the windows ask for
// ("Arial" -> "Liberation Sans"); other names go to fontconfig unchanged.
std::string MapFaceName(const char* face, BYTE pitchAndFamily);

// What the text is measured for: screens hint their glyphs to the pixel grid;
// printers (and what stands in for them) measure unhinted at their resolution.
struct TextDevice {
    bool print = false;
    int dpiX = 96;
    int dpiY = 96;
};

// A font as the calling thread's text engine knows it. Stays valid while the
// thread lives (entries are only added).
struct FontInfo {
    PangoFontDescription* desc = nullptr;
    TEXTMETRIC tm{};
    int emPx = 0;
    double xScale = 1.0;  // a requested average width narrows or widens the glyphs
    bool underline = false;
    bool strikeOut = false;
    bool print = false;
    PangoContext* context = nullptr;  // the engine's context the font was loaded in
};
const FontInfo& Resolve(const FontObject& font, const TextDevice& device = {});

// A shaped single line, cached per thread by font and text; the layout is
// owned by the cache and valid until the next Shape call on this thread.
struct Shaped {
    PangoLayout* layout = nullptr;
    int width = 0;     // scaled by the font's xScale
    int baseline = 0;  // pixels from the layout's top to its baseline
};
Shaped Shape(const FontInfo& font, uint64_t serial, std::string_view cp1252);
// Width of the text in pixels (through the cache).
int Width(const FontInfo& font, uint64_t serial, std::string_view cp1252);
// A fresh layout with one underlined character (mnemonic prefixes); caller unrefs it.
PangoLayout* ShapeUnderlined(const FontInfo& font, std::string_view cp1252, int underlineIndex);
// Drops the calling thread's cached lines (tests and benchmarks).
void ClearCache();

}  // namespace platform::gfx::text
