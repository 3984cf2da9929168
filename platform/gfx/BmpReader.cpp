#include "platform/gfx/BmpReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::gfx {

namespace {

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr size_t kFileHeader = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr int32_t kMaxSide = 16384;

}  // namespace

cairo_surface_t* ReadBmp(const unsigned char* data, size_t size) {
    if (!data || size < kFileHeader + 40 || data[0] != 'B' || data[1] != 'M') return nullptr;
    uint32_t pixelOffset = U32(data + 10);
    const unsigned char* info = data + kFileHeader;
    uint32_t infoSize = U32(info);
    if (infoSize < 40 || kFileHeader + infoSize > size) return nullptr;
    int32_t width = static_cast<int32_t>(U32(info + 4));
    int32_t height = static_cast<int32_t>(U32(info + 8));
    uint16_t bpp = U16(info + 14);
    uint32_t compression = U32(info + 16);
    uint32_t used = U32(info + 32);
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (compression != kBiRgb && !(compression == kBiBitfields && bpp == 32)) return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        uint32_t count = used ? used : (1u << bpp);
        if (count > 256) return nullptr;
        size_t at = kFileHeader + infoSize;
        if (at + static_cast<size_t>(count) * 4 > size) return nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char* q = data + at + i * 4;
            palette.push_back(0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0]);
        }
    }
    size_t rowBytes = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    if (pixelOffset > size || rowBytes * height > size - pixelOffset) return nullptr;

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    unsigned char* out = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int32_t y = 0; y < height; ++y) {
        const unsigned char* row = data + pixelOffset + rowBytes * (topDown ? y : height - 1 - y);
        auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t px = 0xFF000000u;
            switch (bpp) {
                case 32:
                case 24: {
                    const unsigned char* q = row + static_cast<size_t>(x) * (bpp / 8);
                    px = 0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0];
                    break;
                }
                default: {
                    unsigned perByte = 8 / bpp;
                    unsigned byte = row[x / perByte];
                    unsigned shift = (perByte - 1 - x % perByte) * bpp;
                    unsigned index = (byte >> shift) & ((1u << bpp) - 1);
                    px = index < palette.size() ? palette[index] : 0xFF000000u;
                    break;
                }
            }
            dst[x] = px;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace platform::gfx
