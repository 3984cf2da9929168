#include "platform/gfx/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

namespace platform::gfx::text {

namespace {

// Code page 1252 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr size_t kCacheLimit = 4096;

struct CacheKey {
    uint64_t serial;
    int printDpi;  // 0 on screen
    std::string text;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    size_t operator()(const CacheKey& k) const {
        return std::hash<std::string>()(k.text) ^ (std::hash<uint64_t>()(k.serial * 65537 + static_cast<uint64_t>(k.printDpi)) * 0x9E3779B97F4A7C15ull);
    }
};

// The text engine of one thread: pango objects are not shared between threads.
struct ThreadEngine {
    PangoContext* context = nullptr;
    PangoContext* printContext = nullptr;  // unhinted, unrounded glyph positions
    std::unordered_map<uint64_t, FontInfo> fonts;
    std::unordered_map<uint64_t, FontInfo> printFonts;  // by serial and resolution
    struct Entry {
        CacheKey key;
        Shaped shaped;
    };
    std::list<Entry> lru;
    std::unordered_map<CacheKey, std::list<Entry>::iterator, CacheKeyHash> index;

    ThreadEngine() {
        PangoFontMap* map = pango_cairo_font_map_get_default();  // one per thread
        context = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(context, 96.0);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, opts);
        cairo_font_options_destroy(opts);

        printContext = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(printContext, 96.0);
        cairo_font_options_t* print = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(print, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(print, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(printContext, print);
        cairo_font_options_destroy(print);
        pango_context_set_round_glyph_positions(printContext, FALSE);
    }
    ~ThreadEngine() {
        Clear();
        for (auto& [serial, f] : fonts) pango_font_description_free(f.desc);
        for (auto& [key, f] : printFonts) pango_font_description_free(f.desc);
        g_object_unref(context);
        g_object_unref(printContext);
    }
    void Clear() {
        for (auto& e : lru) g_object_unref(e.shaped.layout);
        lru.clear();
        index.clear();
    }
};

ThreadEngine& Engine() {
    thread_local ThreadEngine engine;
    return engine;
}

bool SameFace(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

PangoLayout* NewLayout(const FontInfo& font, const std::string& utf8) {
    PangoLayout* layout = pango_layout_new(font.context ? font.context : Engine().context);
    pango_layout_set_font_description(layout, font.desc);
    if (font.underline || font.strikeOut) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (font.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    if (utf8.find('\t') != std::string::npos) {
        // Tab stops every eight average characters.
        int step = std::max(1, static_cast<int>(std::lround(font.tm.tmAveCharWidth * 8 / font.xScale)));
        PangoTabArray* tabs = pango_tab_array_new(32, TRUE);
        for (int i = 0; i < 32; ++i) pango_tab_array_set_tab(tabs, i, PANGO_TAB_LEFT, step * (i + 1));
        pango_layout_set_tabs(layout, tabs);
        pango_tab_array_free(tabs);
    }
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

Shaped Measure(PangoLayout* layout, double xScale, bool print) {
    Shaped s;
    s.layout = layout;
    PangoRectangle logical;
    if (print) {
        // Unhinted: the width as drawn, to the nearest device unit.
        pango_layout_get_extents(layout, nullptr, &logical);
        s.width = static_cast<int>(std::lround(logical.width * xScale / PANGO_SCALE));
        s.baseline = static_cast<int>(std::lround(static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE));
        return s;
    }
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    s.width = xScale == 1.0 ? logical.width : static_cast<int>(std::lround(logical.width * xScale));
    s.baseline = PANGO_PIXELS(pango_layout_get_baseline(layout));
    return s;
}

}  // namespace

std::string ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + 8);
    for (unsigned char c : cp1252) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0xA0) AppendUtf8(out, kHigh[c - 0x80]);
        else AppendUtf8(out, c);
    }
    return out;
}

std::string MapFaceName(const char* face, BYTE pitchAndFamily) {
    struct Alias {
        const char* face;
        const char* family;
    };
    static const Alias kAliases[] = {
        {"Arial", "Liberation Sans"},          {"Arial Black", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},      {"MS Sans Serif", "Liberation Sans"},
        {"MS Shell Dlg", "Liberation Sans"},   {"MS Shell Dlg 2", "Liberation Sans"},
        {"System", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},         {"MS Serif", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},    {"Courier", "Liberation Mono"},
        {"Fixedsys", "Liberation Mono"},       {"Terminal", "Liberation Mono"},
        {"Tahoma", "DejaVu Sans"},             {"Verdana", "DejaVu Sans"},
    };
    if (face && *face) {
        for (const auto& a : kAliases)
            if (SameFace(face, a.face)) return a.family;
        return face;
    }
    if ((pitchAndFamily & 0x3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "Liberation Mono";
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
    return "Liberation Sans";
}

namespace {

// The metrics that follow from the request itself, alike on screens and printers.
void FillStyleMetrics(TEXTMETRIC& tm, const LOGFONT& lf, LONG weight, int dpiX, int dpiY) {
    tm.tmWeight = weight;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmDigitizedAspectX = dpiX;
    tm.tmDigitizedAspectY = dpiY;
    tm.tmCharSet = lf.lfCharSet;
}

// Metrics on a printer: device units, unhinted, as drawn. A height of 0 is the
// printer's 12-point type at 10 characters and 6 lines to the inch.
FontInfo ResolvePrint(const FontObject& font, const TextDevice& device, PangoContext* context) {
    const LOGFONT& lf = font.font;
    FontInfo info;
    info.print = true;
    info.context = context;
    info.underline = lf.lfUnderline != 0;
    info.strikeOut = lf.lfStrikeOut != 0;
    PangoFontDescription* desc = pango_font_description_new();
    std::string family = MapFaceName(lf.lfFaceName, lf.lfPitchAndFamily);
    pango_font_description_set_family(desc, family.c_str());
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    struct Loaded {
        double ascent = 0, descent = 0, average = 0, maximum = 0, height = 0;
    };
    auto load = [&](double em) {
        Loaded l;
        pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);
        PangoFont* f = pango_context_load_font(context, desc);
        if (!f) return l;
        if (PangoFontMetrics* m = pango_font_get_metrics(f, nullptr)) {
            l.ascent = static_cast<double>(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
            l.descent = static_cast<double>(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
            l.average = static_cast<double>(pango_font_metrics_get_approximate_char_width(m)) / PANGO_SCALE;
            pango_font_metrics_unref(m);
        }
        if (PANGO_IS_CAIRO_FONT(f))
            if (cairo_scaled_font_t* sf = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(f))) {
                cairo_font_extents_t ext;
                cairo_scaled_font_extents(sf, &ext);
                l.maximum = ext.max_x_advance;
                l.height = ext.height;
            }
        g_object_unref(f);
        return l;
    };
    const bool fixed = family == "Liberation Mono" || family == "DejaVu Sans Mono";
    const int defaultCell = std::max(1, device.dpiY / 6);
    TEXTMETRIC& tm = info.tm;
    int em = 0;
    Loaded l;
    if (lf.lfHeight == 0) {
        em = defaultCell;
        l = load(em);
        const double cell = l.ascent + l.descent;
        tm.tmHeight = defaultCell;
        tm.tmAscent = cell > 0 ? static_cast<LONG>(std::lround(defaultCell * l.ascent / cell)) : defaultCell * 4 / 5;
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
        tm.tmInternalLeading = 0;
        tm.tmExternalLeading = 0;
    } else {
        const int asked = std::min(std::abs(static_cast<int>(lf.lfHeight)), 20000);
        em = asked;
        l = load(em);
        const double ratio = em > 0 ? (l.ascent + l.descent) / em : 0;
        if (lf.lfHeight > 0 && ratio > 0.1) {
            // A positive height is the cell (ascent + descent): scale the em to it.
            em = std::max(1, static_cast<int>(std::lround(asked / ratio)));
            l = load(em);
        }
        tm.tmAscent = static_cast<LONG>(std::lround(l.ascent));
        tm.tmDescent = static_cast<LONG>(std::lround(l.descent));
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmInternalLeading = std::max(0, static_cast<int>(tm.tmHeight) - em);
        tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(l.height)) - static_cast<int>(tm.tmHeight));
    }
    info.desc = desc;
    info.emPx = em;
    tm.tmAveCharWidth = std::max<LONG>(1, std::lround(l.average));
    tm.tmMaxCharWidth = fixed ? tm.tmAveCharWidth : std::max<LONG>(tm.tmAveCharWidth, std::lround(l.maximum));
    if (lf.lfWidth > 0) {
        info.xScale = static_cast<double>(lf.lfWidth) / tm.tmAveCharWidth;
        tm.tmAveCharWidth = lf.lfWidth;
        tm.tmMaxCharWidth = std::max<LONG>(1, static_cast<LONG>(std::lround(tm.tmMaxCharWidth * info.xScale)));
    }
    FillStyleMetrics(tm, lf, weight, device.dpiX, device.dpiY);
    tm.tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | (fixed ? 0 : 1) | 0x6);
    return info;
}

}  // namespace

const FontInfo& Resolve(const FontObject& font, const TextDevice& device) {
    ThreadEngine& e = Engine();
    if (device.print) {
        const uint64_t key = (font.serial << 16) | static_cast<uint64_t>(device.dpiY & 0xFFFF);
        auto found = e.printFonts.find(key);
        if (found != e.printFonts.end()) return found->second;
        return e.printFonts.emplace(key, ResolvePrint(font, device, e.printContext)).first->second;
    }
    auto it = e.fonts.find(font.serial);
    if (it != e.fonts.end()) return it->second;

    const LOGFONT& lf = font.font;
    FontInfo info;
    info.underline = lf.lfUnderline != 0;
    info.strikeOut = lf.lfStrikeOut != 0;
    PangoFontDescription* desc = pango_font_description_new();
    std::string family = MapFaceName(lf.lfFaceName, lf.lfPitchAndFamily);
    pango_font_description_set_family(desc, family.c_str());
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
    if (SameFace(lf.lfFaceName, "Arial Black")) weight = FW_HEAVY;
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    auto load = [&](int em, PangoFontMetrics** metrics) {
        pango_font_description_set_absolute_size(desc, static_cast<double>(em) * PANGO_SCALE);
        PangoFont* f = pango_context_load_font(e.context, desc);
        *metrics = f ? pango_font_get_metrics(f, nullptr) : nullptr;
        return f;
    };
    int cell = lf.lfHeight == 0 ? 16 : std::abs(static_cast<int>(lf.lfHeight));
    cell = std::min(cell, 2000);
    // The bitmap faces come in a few sizes only: a cell height below the
    // smallest (13 pixels) gets the smallest one, as the system's font mapper
    // gives it.
    for (const char* bitmapFace : {"MS Sans Serif", "MS Serif", "Courier"})
        if (lf.lfHeight > 0 && cell < 13 && SameFace(lf.lfFaceName, bitmapFace)) cell = 13;
    int em = cell;
    PangoFontMetrics* m = nullptr;
    PangoFont* pf = load(em, &m);
    if (lf.lfHeight >= 0 && m) {
        // A positive height is the cell (ascent + descent): scale the em to it.
        double asc = pango_font_metrics_get_ascent(m), desc2 = pango_font_metrics_get_descent(m);
        double ratio = (asc + desc2) / PANGO_SCALE / em;
        if (ratio > 0.1) {
            int scaled = std::max(1, static_cast<int>(std::lround(cell / ratio)));
            if (scaled != em) {
                pango_font_metrics_unref(m);
                g_object_unref(pf);
                em = scaled;
                pf = load(em, &m);
            }
        }
    }
    info.desc = desc;
    info.emPx = em;
    info.context = e.context;
    TEXTMETRIC& tm = info.tm;
    if (m) {
        tm.tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
        tm.tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
        tm.tmAveCharWidth = std::max(1, PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(m)));
        pango_font_metrics_unref(m);
    } else {
        tm.tmAscent = em * 4 / 5;
        tm.tmDescent = em - tm.tmAscent;
        tm.tmAveCharWidth = std::max(1, em / 2);
    }
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, static_cast<int>(tm.tmHeight) - em);
    tm.tmMaxCharWidth = tm.tmAveCharWidth * 2;
    if (pf && PANGO_IS_CAIRO_FONT(pf)) {
        cairo_scaled_font_t* sf = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(pf));
        if (sf) {
            cairo_font_extents_t ext;
            cairo_scaled_font_extents(sf, &ext);
            tm.tmMaxCharWidth = std::max<LONG>(tm.tmAveCharWidth, static_cast<LONG>(std::ceil(ext.max_x_advance)));
            tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(ext.height)) - static_cast<int>(tm.tmHeight));
        }
    }
    if (pf) g_object_unref(pf);
    if (lf.lfWidth > 0 && tm.tmAveCharWidth > 0) {
        info.xScale = static_cast<double>(lf.lfWidth) / tm.tmAveCharWidth;
        tm.tmAveCharWidth = lf.lfWidth;
        tm.tmMaxCharWidth = std::max<LONG>(1, static_cast<LONG>(std::lround(tm.tmMaxCharWidth * info.xScale)));
    }
    FillStyleMetrics(tm, lf, weight, 96, 96);
    // Low bit set means a variable pitch font; fixed families leave it clear.
    bool fixed = family == "Liberation Mono" || family == "DejaVu Sans Mono";
    tm.tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | (fixed ? 0 : 1) | 0x6);
    return e.fonts.emplace(font.serial, info).first->second;
}

Shaped Shape(const FontInfo& font, uint64_t serial, std::string_view cp1252) {
    ThreadEngine& e = Engine();
    CacheKey key{serial, font.print ? font.tm.tmDigitizedAspectY : 0, std::string(cp1252)};
    auto it = e.index.find(key);
    if (it != e.index.end()) {
        e.lru.splice(e.lru.begin(), e.lru, it->second);
        return it->second->shaped;
    }
    Shaped s = Measure(NewLayout(font, ToUtf8(cp1252)), font.xScale, font.print);
    e.lru.push_front({key, s});
    e.index.emplace(std::move(key), e.lru.begin());
    if (e.lru.size() > kCacheLimit) {
        auto& last = e.lru.back();
        g_object_unref(last.shaped.layout);
        e.index.erase(last.key);
        e.lru.pop_back();
    }
    return s;
}

int Width(const FontInfo& font, uint64_t serial, std::string_view cp1252) {
    if (cp1252.empty()) return 0;
    return Shape(font, serial, cp1252).width;
}

PangoLayout* ShapeUnderlined(const FontInfo& font, std::string_view cp1252, int underlineIndex) {
    PangoLayout* layout = NewLayout(font, ToUtf8(cp1252));
    if (underlineIndex >= 0 && static_cast<size_t>(underlineIndex) < cp1252.size()) {
        size_t start = ToUtf8(cp1252.substr(0, underlineIndex)).size();
        size_t end = ToUtf8(cp1252.substr(0, underlineIndex + 1)).size();
        PangoAttrList* attrs = pango_layout_get_attributes(layout);
        attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
        PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        u->start_index = static_cast<guint>(start);
        u->end_index = static_cast<guint>(end);
        pango_attr_list_insert(attrs, u);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    return layout;
}

void ClearCache() { Engine().Clear(); }

}  // namespace platform::gfx::text
