#include "platform/gfx/Images.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <variant>

#include "platform/gfx/BmpReader.h"
#include "platform/gfx/CDC.h"

namespace platform::gfx {

namespace {

struct PngReader {
    const unsigned char* data;
    size_t size;
    size_t at;
};

cairo_status_t ReadPngChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (length > r->size - r->at) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Resources are registered at start-up and read by any UI thread.
std::mutex g_mutex;
std::map<UINT, std::variant<std::string, std::vector<uint8_t>>> g_resources;

}  // namespace

std::shared_ptr<MemorySurface> LoadImageBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < 8) return nullptr;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    cairo_surface_t* s = nullptr;
    if (std::memcmp(bytes, kPng, 8) == 0) {
        PngReader r{bytes, size, 0};
        s = cairo_image_surface_create_from_png_stream(&ReadPngChunk, &r);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
    } else {
        s = ReadBmp(bytes, size);
        if (!s) return nullptr;
    }
    return std::make_shared<MemorySurface>(s);
}

std::shared_ptr<MemorySurface> LoadImageFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadImageBytes(bytes.data(), bytes.size());
}

void RegisterImageResource(UINT id, const std::string& nativePath) {
    std::lock_guard lock(g_mutex);
    g_resources[id] = nativePath;
}

void RegisterImageResourceBytes(UINT id, std::vector<uint8_t> bytes) {
    std::lock_guard lock(g_mutex);
    g_resources[id] = std::move(bytes);
}

void ForgetImageResources() {
    std::lock_guard lock(g_mutex);
    g_resources.clear();
}

std::shared_ptr<MemorySurface> LoadImageResource(UINT id) {
    std::variant<std::string, std::vector<uint8_t>> res;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_resources.find(id);
        if (it == g_resources.end()) return nullptr;
        res = it->second;
    }
    if (auto* path = std::get_if<std::string>(&res)) return LoadImageFile(*path);
    auto& bytes = std::get<std::vector<uint8_t>>(res);
    return LoadImageBytes(bytes.data(), bytes.size());
}

HICON CreateIconFromSurface(std::shared_ptr<MemorySurface> image) {
    if (!image) return nullptr;
    return reinterpret_cast<HICON>(static_cast<HGDIOBJ>(MakeBitmap(std::move(image))));
}

HICON LoadIconResource(UINT id) { return CreateIconFromSurface(LoadImageResource(id)); }

}  // namespace platform::gfx

BOOL DestroyIcon(HICON icon) { return DeleteObject(icon); }

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    auto image = platform::gfx::LoadImageResource(resourceId);
    if (!image) return FALSE;
    return Attach(platform::gfx::MakeBitmap(std::move(image)));
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
    auto b = platform::gfx::FindBitmap(icon);
    if (!b || !b->surface || !info) return FALSE;
    auto& image = *b->surface;
    const int w = image.Width(), h = image.Height();
    auto colour = std::make_shared<platform::gfx::MemorySurface>(w, h, true, RGB(0, 0, 0));
    auto mask = std::make_shared<platform::gfx::MemorySurface>(w, h, false, RGB(255, 255, 255));
    {
        std::lock_guard lock(image.Mutex());
        cairo_surface_flush(image.CairoSurface());
        cairo_t* cr = cairo_create(colour->CairoSurface());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, image.CairoSurface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // The mask is black where the icon has pixels of its own.
        cr = cairo_create(mask->CairoSurface());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_mask_surface(cr, image.CairoSurface(), 0, 0);
        cairo_destroy(cr);
    }
    cairo_surface_mark_dirty(colour->CairoSurface());
    cairo_surface_mark_dirty(mask->CairoSurface());
    info->fIcon = TRUE;
    info->xHotspot = static_cast<DWORD>(w / 2);
    info->yHotspot = static_cast<DWORD>(h / 2);
    info->hbmColor = platform::gfx::MakeBitmap(std::move(colour));
    info->hbmMask = platform::gfx::MakeBitmap(std::move(mask));
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    auto b = platform::gfx::FindBitmap(icon);
    if (!dc || !b || !b->surface) return FALSE;
    if (flags & DI_DEFAULTSIZE) cx = cy = 0;
    return CDC::FromHandle(dc)->DrawImage(x, y, cx, cy, *b->surface);
}
