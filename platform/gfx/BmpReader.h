// Uncompressed BMP images (1, 4, 8, 24 and 32 bits per pixel), checked against
// the bytes that are there.
#pragma once

#include <cairo.h>

#include <cstddef>

namespace platform::gfx {

// A new RGB24 image surface, or null when the data is not a BMP it can read.
cairo_surface_t* ReadBmp(const unsigned char* data, size_t size);

}  // namespace platform::gfx
