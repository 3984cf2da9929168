#include "platform/gfx/GdiObjects.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform::gfx {

namespace {

// Every live handle; objects selected into a context stay alive through the
// context's own reference after their handle is deleted.
struct Registry {
    std::mutex mutex;
    std::unordered_map<HGDIOBJ, std::shared_ptr<GdiObject>> objects;
};
Registry& Objects() {
    static Registry* r = new Registry;  // never destroyed: handles may outlive static teardown
    return *r;
}

// Fonts with the same record share one serial, so the per-thread text
// engines keep one entry (and one set of shaped lines) for every font a
// window makes again in each paint. Bounded by the distinct records in use.
uint64_t FontSerial(const LOGFONT& lf) {
    static std::mutex m;
    static auto* serials = new std::map<std::string, uint64_t>;  // never destroyed, like the registry
    static uint64_t next = 1;
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    std::lock_guard lock(m);
    auto [it, added] = serials->emplace(std::move(key), next);
    if (added) ++next;
    return it->second;
}

// The record as kept: the face name ends at its first NUL, with nothing after it.
void TidyFaceName(LOGFONT& lf) {
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    size_t n = std::strlen(lf.lfFaceName);
    std::memset(lf.lfFaceName + n, 0, LF_FACESIZE - n);
}

HGDIOBJ MakeStock(int id) {
    std::shared_ptr<GdiObject> obj;
    auto pen = [&](int style, COLORREF c) {
        auto p = std::make_shared<PenObject>();
        p->pen = {static_cast<UINT>(style), {1, 0}, c};
        obj = p;
    };
    auto brush = [&](UINT style, COLORREF c) {
        auto b = std::make_shared<BrushObject>();
        b->brush = {style, c, 0};
        obj = b;
    };
    switch (id) {
        case WHITE_BRUSH: brush(BS_SOLID, RGB(255, 255, 255)); break;
        case LTGRAY_BRUSH: brush(BS_SOLID, RGB(192, 192, 192)); break;
        case GRAY_BRUSH: brush(BS_SOLID, RGB(128, 128, 128)); break;
        case DKGRAY_BRUSH: brush(BS_SOLID, RGB(64, 64, 64)); break;
        case BLACK_BRUSH: brush(BS_SOLID, RGB(0, 0, 0)); break;
        case NULL_BRUSH: brush(BS_NULL, 0); break;
        case DC_BRUSH: brush(BS_SOLID, RGB(255, 255, 255)); break;
        case WHITE_PEN: pen(PS_SOLID, RGB(255, 255, 255)); break;
        case BLACK_PEN: pen(PS_SOLID, RGB(0, 0, 0)); break;
        case DC_PEN: pen(PS_SOLID, RGB(0, 0, 0)); break;
        case NULL_PEN: pen(PS_NULL, 0); break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case SYSTEM_FIXED_FONT:
        case DEFAULT_GUI_FONT: {
            auto f = std::make_shared<FontObject>();
            f->font = StockLogFont(id);
            f->serial = FontSerial(f->font);
            obj = f;
            break;
        }
        default: return nullptr;
    }
    obj->stock = true;
    return AddObject(obj);
}

template <class T>
T* NewWrapper() {
    return new T;
}

}  // namespace

GdiObject::~GdiObject() {
    if (wrapper) {
        wrapper->m_hObject = nullptr;  // the wrapper never owned the handle
        delete wrapper;
    }
}

HGDIOBJ AddObject(std::shared_ptr<GdiObject> obj) {
    // Handles are never given out twice (an object's address would be, as soon
    // as it is freed), so a handle deleted twice cannot reach a later object.
    // They start above the small numbers that stand for system colour brushes.
    static uintptr_t next = 0x10000;
    std::lock_guard lock(Objects().mutex);
    HGDIOBJ h = reinterpret_cast<HGDIOBJ>(next);
    next += 0x10;
    Objects().objects.emplace(h, std::move(obj));
    return h;
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ h) {
    if (!h) return nullptr;
    std::lock_guard lock(Objects().mutex);
    auto it = Objects().objects.find(h);
    return it == Objects().objects.end() ? nullptr : it->second;
}

size_t LiveObjectCount() {
    std::lock_guard lock(Objects().mutex);
    size_t n = 0;
    for (const auto& [h, o] : Objects().objects)
        if (!o->stock) ++n;
    return n;
}

LOGFONT StockLogFont(int stockId) {
    LOGFONT lf{};
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfWeight = FW_NORMAL;
    const char* face = "MS Sans Serif";
    switch (stockId) {
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            lf.lfHeight = 16;
            lf.lfWeight = FW_BOLD;
            face = "System";
            lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            lf.lfHeight = -13;
            face = "Courier New";
            lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            break;
        case ANSI_VAR_FONT:
            lf.lfHeight = -13;
            lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            break;
        default:  // DEFAULT_GUI_FONT
            lf.lfHeight = -11;
            lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            break;
    }
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

HBITMAP MakeBitmap(std::shared_ptr<MemorySurface> surface) {
    auto b = std::make_shared<BitmapObject>();
    b->surface = std::move(surface);
    return static_cast<HBITMAP>(AddObject(b));
}

}  // namespace platform::gfx

using namespace platform::gfx;

HPEN CreatePen(int style, int width, COLORREF colour) {
    LOGPEN p{static_cast<UINT>(style), {width, 0}, colour};
    return CreatePenIndirect(&p);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    auto p = std::make_shared<PenObject>();
    p->pen = *pen;
    if (p->pen.lopnWidth.x < 0) p->pen.lopnWidth.x = 0;
    return static_cast<HPEN>(AddObject(p));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    LOGBRUSH b{BS_SOLID, colour, 0};
    return CreateBrushIndirect(&b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
    LOGBRUSH b{BS_HATCHED, colour, static_cast<uint64_t>(hatch)};
    return CreateBrushIndirect(&b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    auto b = std::make_shared<BrushObject>();
    b->brush = *brush;
    return static_cast<HBRUSH>(AddObject(b));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return nullptr;
    auto f = std::make_shared<FontObject>();
    f->font = *font;
    TidyFaceName(f->font);
    f->serial = FontSerial(f->font);
    return static_cast<HFONT>(AddObject(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace {
HRGN NewRegion(Region r) {
    auto o = std::make_shared<RegionObject>();
    o->region = std::move(r);
    return static_cast<HRGN>(AddObject(o));
}
}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return NewRegion(Region::FromRect(left, top, right, bottom));
}
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
    return NewRegion(Region::RoundRect(left, top, right, bottom, ellipseW, ellipseH));
}
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return NewRegion(Region::Ellipse(left, top, right, bottom));
}
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    return NewRegion(Region::Polygon(pts, count, fillMode == WINDING));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    auto d = FindRegion(dest);
    auto ra = FindRegion(a);
    if (!d || !ra) return RGN_ERROR;
    if (mode == RGN_COPY) {
        Region copy = ra->region;
        d->region = std::move(copy);
        return d->region.Kind();
    }
    auto rb = FindRegion(b);
    if (!rb) return RGN_ERROR;
    Region::Op op;
    switch (mode) {
        case RGN_AND: op = Region::Op::And; break;
        case RGN_OR: op = Region::Op::Or; break;
        case RGN_XOR: op = Region::Op::Xor; break;
        case RGN_DIFF: op = Region::Op::Diff; break;
        default: return RGN_ERROR;
    }
    d->region = Region::Combine(ra->region, rb->region, op);
    return d->region.Kind();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    auto r = FindRegion(rgn);
    if (!r) return RGN_ERROR;
    r->region.Offset(dx, dy);
    return r->region.Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    auto r = FindRegion(rgn);
    return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
    auto r = FindRegion(rgn);
    return r && rc && r->region.Intersects(*rc);
}

int GetRgnBox(HRGN rgn, RECT* box) {
    auto r = FindRegion(rgn);
    if (!r || !box) return RGN_ERROR;
    *box = r->region.Box();
    return r->region.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = FindRegion(a), rb = FindRegion(b);
    return ra && rb && ra->region == rb->region;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    auto r = FindRegion(rgn);
    if (!r) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    r->region = Region::FromRect(left, top, right, bottom);
    return TRUE;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1) return nullptr;
    auto surface = std::make_shared<MemorySurface>(width, height, false, RGB(0, 0, 0));
    if (bits) {
        cairo_surface_t* s = surface->CairoSurface();
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        const auto* src = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 32) {
                    const uint8_t* p = src + (static_cast<size_t>(y) * width + x) * 4;
                    row[x] = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
                } else if (bitsPerPixel == 1) {
                    size_t rowBytes = ((static_cast<size_t>(width) + 15) / 16) * 2;  // rows padded to words
                    bool on = (src[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                    row[x] = on ? 0xFFFFFFFFu : 0xFF000000u;
                }
            }
        }
        cairo_surface_mark_dirty(s);
    }
    return MakeBitmap(surface);
}

BOOL DeleteObject(HGDIOBJ h) {
    std::shared_ptr<GdiObject> dying;  // released outside the lock
    {
        std::lock_guard lock(Objects().mutex);
        auto it = Objects().objects.find(h);
        if (it == Objects().objects.end()) return FALSE;
        if (it->second->stock) return TRUE;
        dying = std::move(it->second);
        Objects().objects.erase(it);
    }
    return TRUE;
}

int GetObject(HGDIOBJ h, int size, void* out) {
    auto o = FindObject(h);
    if (!o || !out || size <= 0) return 0;
    auto copy = [&](const void* rec, size_t n) {
        size_t k = std::min(n, static_cast<size_t>(size));
        std::memcpy(out, rec, k);
        return static_cast<int>(k);
    };
    switch (o->kind) {
        case ObjKind::Pen: return copy(&static_cast<PenObject*>(o.get())->pen, sizeof(LOGPEN));
        case ObjKind::Brush: return copy(&static_cast<BrushObject*>(o.get())->brush, sizeof(LOGBRUSH));
        case ObjKind::Font: return copy(&static_cast<FontObject*>(o.get())->font, sizeof(LOGFONT));
        case ObjKind::Bitmap: {
            auto* b = static_cast<BitmapObject*>(o.get());
            BITMAP bm{};
            bm.bmWidth = b->surface->Width();
            bm.bmHeight = b->surface->Height();
            bm.bmWidthBytes = bm.bmWidth * 4;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = 32;
            return copy(&bm, sizeof(BITMAP));
        }
        case ObjKind::Region: return 0;
    }
    return 0;
}

HGDIOBJ GetStockObject(int id) {
    static std::mutex m;
    static HGDIOBJ table[DC_PEN + 1] = {};
    if (id < 0 || id > DC_PEN) return nullptr;
    std::lock_guard lock(m);
    if (!table[id]) table[id] = MakeStock(id);
    return table[id];
}

// --- Wrappers ---------------------------------------------------------------------

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h) return FALSE;
    if (m_hObject && m_hObject != h) DeleteObject();
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

BOOL CGdiObject::CreateStockObject(int id) {
    HGDIOBJ h = GetStockObject(id);
    if (!h) return FALSE;
    if (m_hObject) DeleteObject();
    m_hObject = h;
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    auto o = FindObject(h);
    if (!o) return nullptr;
    static std::mutex m;
    std::lock_guard lock(m);
    if (!o->wrapper) {
        switch (o->kind) {
            case ObjKind::Pen: o->wrapper = NewWrapper<CPen>(); break;
            case ObjKind::Brush: o->wrapper = NewWrapper<CBrush>(); break;
            case ObjKind::Font: o->wrapper = NewWrapper<CFont>(); break;
            case ObjKind::Region: o->wrapper = NewWrapper<CRgn>(); break;
            case ObjKind::Bitmap: o->wrapper = NewWrapper<CBitmap>(); break;
        }
        o->wrapper->m_hObject = h;
    }
    return o->wrapper;
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc) {
    LOGFONT lf{};
    lf.lfHeight = pointSize;
    lf.lfWeight = FW_NORMAL;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

SIZE CBitmap::GetBitmapDimension() const {
    BITMAP bm{};
    if (!GetBitmap(&bm)) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}
