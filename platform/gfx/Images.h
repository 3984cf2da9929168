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

// What an icon is made of. Its hot spot is its centre; both bitmaps are new
// handles the caller deletes (the colour one shows the icon's own pixels, the
// mask is white where the icon is transparent).
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;
BOOL GetIconInfo(HICON icon, PICONINFO info);

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;
// Draws the icon scaled to cx x cy (0 with DI_DEFAULTSIZE or alone: its own
// size); animation steps and the flicker-free brush are not used.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
