// The program's image resources (bitmaps and icons by resource id) and image
// files: PNG and uncompressed BMP, read into memory surfaces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/GdiObjects.h"

namespace platform::gfx {

// Reads a PNG or BMP file (native path) or its bytes; null when unreadable.
std::shared_ptr<MemorySurface> LoadImageFile(const std::string& nativePath);
std::shared_ptr<MemorySurface> LoadImageBytes(const void* data, size_t size);

// Binds a resource id to an image file or to image bytes kept by the program.
void RegisterImageResource(UINT id, const std::string& nativePath);
void RegisterImageResourceBytes(UINT id, std::vector<uint8_t> bytes);
void ForgetImageResources();
std::shared_ptr<MemorySurface> LoadImageResource(UINT id);

// Icons are bitmaps with alpha; null when the resource is missing.
HICON LoadIconResource(UINT id);
HICON CreateIconFromSurface(std::shared_ptr<MemorySurface> image);

}  // namespace platform::gfx

BOOL DestroyIcon(HICON icon);
