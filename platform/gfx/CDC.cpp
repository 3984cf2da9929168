// Context state: targets, selected objects, modes, origins and clipping.
#include "platform/gfx/CDC.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

using platform::gfx::BitmapObject;
using platform::gfx::BrushObject;
using platform::gfx::DrawTarget;
using platform::gfx::FontObject;
using platform::gfx::MemorySurface;
using platform::gfx::ObjKind;
using platform::gfx::PenObject;
using platform::gfx::Region;

namespace {

HGDIOBJ DefaultBitmap() {
    static HGDIOBJ h = [] {
        auto b = std::make_shared<BitmapObject>();
        b->surface = std::make_shared<MemorySurface>(1, 1, false, RGB(0, 0, 0));
        b->stock = true;
        return platform::gfx::AddObject(b);
    }();
    return h;
}

bool SameLogFont(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0; }

// Live contexts by handle. Handles count up and are never given out twice;
// they sit between the drawing objects' handles (multiples of 0x10), so
// neither kind is ever taken for the other. Kept for the process's whole life, so contexts that
// static objects hold may go at exit in any order.
struct ContextTable {
    std::mutex mutex;
    std::unordered_map<HDC, CDC*> live;
    uintptr_t next = 0x10008;
};
ContextTable& Contexts() {
    static auto* t = new ContextTable;
    return *t;
}

}  // namespace

CDC* CDC::FromHandle(HDC h) {
    if (!h) return nullptr;
    ContextTable& t = Contexts();
    std::lock_guard lock(t.mutex);
    auto it = t.live.find(h);
    return it == t.live.end() ? nullptr : it->second;
}

CDC::CDC() {
    {
        ContextTable& t = Contexts();
        std::lock_guard lock(t.mutex);
        m_hDC = reinterpret_cast<HDC>(t.next);
        t.next += 0x10;
        t.live.emplace(m_hDC, this);
    }
    s_.penH = GetStockObject(BLACK_PEN);
    s_.brushH = GetStockObject(WHITE_BRUSH);
    s_.fontH = GetStockObject(SYSTEM_FONT);
    s_.pen = platform::gfx::Find<PenObject>(s_.penH, ObjKind::Pen);
    s_.brush = platform::gfx::Find<BrushObject>(s_.brushH, ObjKind::Brush);
    s_.font = platform::gfx::Find<FontObject>(s_.fontH, ObjKind::Font);
}

CDC::~CDC() {
    DeleteDC();
    ContextTable& t = Contexts();
    std::lock_guard lock(t.mutex);
    t.live.erase(m_hDC);
}

void CDC::AttachTarget(std::shared_ptr<DrawTarget> target, POINT origin, const Region* systemClip) {
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    target_ = std::move(target);
    origin_ = origin;
    systemClip_.reset();
    if (systemClip) systemClip_ = *systemClip;
    clipDirty_ = true;
    if (target_ && !SameLogFont(target_->DefaultFont(), platform::gfx::StockLogFont(SYSTEM_FONT))) {
        LOGFONT lf = target_->DefaultFont();
        HFONT f = ::CreateFontIndirect(&lf);
        if (defaultFontH_) ::DeleteObject(defaultFontH_);
        defaultFontH_ = f;  // its handle lives with the context, so it can be selected back
        s_.fontH = f;
        s_.font = platform::gfx::Find<FontObject>(f, ObjKind::Font);
    }
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    memory_ = true;
    bitmapH_ = DefaultBitmap();
    bitmap_ = platform::gfx::FindBitmap(bitmapH_);
    AttachTarget(bitmap_->surface);
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    bool had = target_ != nullptr;
    target_.reset();
    bitmap_.reset();
    if (defaultFontH_) {
        ::DeleteObject(defaultFontH_);
        defaultFontH_ = nullptr;
    }
    return had;
}

int CDC::GetDeviceCaps(int index) const { return target_ ? target_->DeviceCaps(index) : 0; }

// --- Objects ----------------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ h) {
    auto o = platform::gfx::FindObject(h);
    if (!o) return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->kind) {
        case ObjKind::Pen:
            old = s_.penH;
            s_.penH = h;
            s_.pen = std::static_pointer_cast<PenObject>(o);
            break;
        case ObjKind::Brush:
            old = s_.brushH;
            s_.brushH = h;
            s_.brush = std::static_pointer_cast<BrushObject>(o);
            break;
        case ObjKind::Font:
            old = s_.fontH;
            s_.fontH = h;
            s_.font = std::static_pointer_cast<FontObject>(o);
            break;
        case ObjKind::Bitmap: {
            if (!memory_) return nullptr;
            old = bitmapH_;
            bitmapH_ = h;
            bitmap_ = std::static_pointer_cast<BitmapObject>(o);
            POINT keep = origin_;
            AttachTarget(bitmap_->surface, keep);
            break;
        }
        case ObjKind::Region: {
            CRgn* r = static_cast<CRgn*>(CGdiObject::FromHandle(h));
            return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(r)));
        }
    }
    return old;
}

CPen* CDC::SelectObject(CPen* pen) {
    return pen ? static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? static_cast<CBrush*>(CGdiObject::FromHandle(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
    return font ? static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? static_cast<CBitmap*>(CGdiObject::FromHandle(SelectObject(bitmap->m_hObject))) : nullptr;
}
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
    return obj ? CGdiObject::FromHandle(SelectObject(obj->m_hObject)) : nullptr;
}
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }
CGdiObject* CDC::SelectStockObject(int id) { return CGdiObject::FromHandle(SelectObject(GetStockObject(id))); }
CPen* CDC::GetCurrentPen() const { return static_cast<CPen*>(CGdiObject::FromHandle(s_.penH)); }
CBrush* CDC::GetCurrentBrush() const { return static_cast<CBrush*>(CGdiObject::FromHandle(s_.brushH)); }
CFont* CDC::GetCurrentFont() const { return static_cast<CFont*>(CGdiObject::FromHandle(s_.fontH)); }
CBitmap* CDC::GetCurrentBitmap() const { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmapH_)); }

const FontObject& CDC::Font() const { return *s_.font; }

// --- State ------------------------------------------------------------------------------

int CDC::SaveDC() {
    saved_.push_back(s_);
    return static_cast<int>(saved_.size());
}

BOOL CDC::RestoreDC(int saved) {
    int level = saved < 0 ? static_cast<int>(saved_.size()) + saved + 1 : saved;
    if (level < 1 || level > static_cast<int>(saved_.size())) return FALSE;
    s_ = saved_[level - 1];
    saved_.resize(level - 1);
    clipDirty_ = true;
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(s_.textColour, c); }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(s_.bkColour, c); }
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(s_.bkMode, mode);
}
int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(s_.rop2, mode);
}
UINT CDC::SetTextAlign(UINT align) { return std::exchange(s_.textAlign, align); }
int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(s_.polyFill, mode);
}
int CDC::SetStretchBltMode(int mode) { return std::exchange(s_.stretchMode, mode); }
int CDC::SetMapMode(int) { return 1; }

POINT CDC::SetViewportOrg(int x, int y) { return std::exchange(s_.viewportOrg, POINT{x, y}); }
POINT CDC::OffsetViewportOrg(int dx, int dy) {
    POINT old = s_.viewportOrg;
    s_.viewportOrg = {old.x + dx, old.y + dy};
    return old;
}
POINT CDC::SetWindowOrg(int x, int y) { return std::exchange(s_.windowOrg, POINT{x, y}); }

POINT CDC::Offset() const {
    return {s_.viewportOrg.x - s_.windowOrg.x, s_.viewportOrg.y - s_.windowOrg.y};
}

void CDC::LPtoDP(LPPOINT pts, int count) const {
    POINT o = Offset();
    for (int i = 0; i < count; ++i) {
        pts[i].x += o.x;
        pts[i].y += o.y;
    }
}
void CDC::LPtoDP(LPRECT r) const {
    POINT o = Offset();
    *r = {r->left + o.x, r->top + o.y, r->right + o.x, r->bottom + o.y};
}
void CDC::DPtoLP(LPPOINT pts, int count) const {
    POINT o = Offset();
    for (int i = 0; i < count; ++i) {
        pts[i].x -= o.x;
        pts[i].y -= o.y;
    }
}
void CDC::DPtoLP(LPRECT r) const {
    POINT o = Offset();
    *r = {r->left - o.x, r->top - o.y, r->right - o.x, r->bottom - o.y};
}

// --- Clipping ------------------------------------------------------------------------------
// Clip regions are kept in device pixels of this context (relative to its
// origin on the target); the effective clip adds the system clip and bounds.

Region CDC::EffectiveClip() const {
    if (!target_) return Region();
    Region r = Region::FromRect(-origin_.x, -origin_.y, target_->Width() - origin_.x, target_->Height() - origin_.y);
    if (systemClip_) {
        Region sys = *systemClip_;
        sys.Offset(-origin_.x, -origin_.y);
        r = Region::Combine(r, sys, Region::Op::And);
    }
    if (s_.clip) r = Region::Combine(r, *s_.clip, Region::Op::And);
    return r;
}

void CDC::SetClip(std::optional<Region> clip) {
    s_.clip = std::move(clip);
    clipDirty_ = true;
}

int CDC::SelectClipRgn(CRgn* rgn) { return SelectClipRgn(rgn, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* rgn, int mode) {
    if (!rgn || !rgn->m_hObject) {
        if (mode != RGN_COPY) return RGN_ERROR;
        SetClip(std::nullopt);
        return EffectiveClip().Kind();
    }
    auto r = platform::gfx::FindRegion(*rgn);
    if (!r) return RGN_ERROR;
    Region base = s_.clip ? *s_.clip : EffectiveClip();
    switch (mode) {
        case RGN_COPY: SetClip(r->region); break;
        case RGN_AND: SetClip(Region::Combine(base, r->region, Region::Op::And)); break;
        case RGN_OR: SetClip(Region::Combine(base, r->region, Region::Op::Or)); break;
        case RGN_XOR: SetClip(Region::Combine(base, r->region, Region::Op::Xor)); break;
        case RGN_DIFF: SetClip(Region::Combine(base, r->region, Region::Op::Diff)); break;
        default: return RGN_ERROR;
    }
    return EffectiveClip().Kind();
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    POINT o = Offset();
    Region rect = Region::FromRect(l + o.x, t + o.y, r + o.x, b + o.y);
    SetClip(Region::Combine(EffectiveClip(), rect, Region::Op::And));
    return EffectiveClip().Kind();
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    POINT o = Offset();
    Region rect = Region::FromRect(l + o.x, t + o.y, r + o.x, b + o.y);
    SetClip(Region::Combine(EffectiveClip(), rect, Region::Op::Diff));
    return EffectiveClip().Kind();
}

int CDC::GetClipBox(LPRECT r) const {
    Region clip = EffectiveClip();
    RECT box = clip.Box();
    DPtoLP(&box);
    if (r) *r = box;
    return clip.Kind();
}

BOOL CDC::PtVisible(int x, int y) const {
    POINT o = Offset();
    return EffectiveClip().Contains(x + o.x, y + o.y);
}

BOOL CDC::RectVisible(LPCRECT r) const {
    if (!r) return FALSE;
    RECT d = *r;
    LPtoDP(&d);
    return EffectiveClip().Intersects(d);
}

cairo_t* CDC::Begin(const RECT* bounds) {
    if (!target_) return nullptr;
    cairo_surface_t* s = target_->CairoSurface();
    if (!cr_ || cairo_get_target(cr_) != s) {
        if (cr_) cairo_destroy(cr_);
        cr_ = cairo_create(s);
        clipDirty_ = true;
    }
    cairo_identity_matrix(cr_);
    if (clipDirty_) {
        cairo_reset_clip(cr_);
        Region clip = EffectiveClip();
        clip.Offset(origin_.x, origin_.y);
        clipBox_ = clip.Box();
        // A clip of a few rectangles (a frame around a client area) tells
        // its target each; of many, their box.
        clipRects_.clear();
        if (clip.Bands().size() > 1 && clip.Bands().size() <= kClipRectsTold) clipRects_ = clip.Rects();
        cairo_new_path(cr_);
        for (const auto& band : clip.Bands())
            for (const auto& span : band.spans)
                cairo_rectangle(cr_, span.left, band.top, span.right - span.left, band.bottom - band.top);
        cairo_clip(cr_);
        clipDirty_ = false;
    }
    POINT o = Offset();
    RECT touched = clipBox_;
    if (bounds) {
        const int dx = origin_.x + o.x, dy = origin_.y + o.y;
        touched = RECT{std::max(clipBox_.left, std::min(bounds->left, bounds->right) + dx),
                       std::max(clipBox_.top, std::min(bounds->top, bounds->bottom) + dy),
                       std::min(clipBox_.right, std::max(bounds->left, bounds->right) + dx),
                       std::min(clipBox_.bottom, std::max(bounds->top, bounds->bottom) + dy)};
    }
    if (touched.right <= touched.left || touched.bottom <= touched.top) {
        // Nothing of the clip is touched.
    } else if (clipRects_.empty()) {
        target_->Drawn(touched);
    } else {
        for (const RECT& c : clipRects_) {
            const RECT part{std::max(c.left, touched.left), std::max(c.top, touched.top),
                            std::min(c.right, touched.right), std::min(c.bottom, touched.bottom)};
            if (part.right > part.left && part.bottom > part.top) target_->Drawn(part);
        }
    }
    cairo_translate(cr_, origin_.x + o.x, origin_.y + o.y);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_new_path(cr_);
    return cr_;
}

BOOL CDC::DrawWithCairo(const std::function<void(cairo_t*)>& draw) {
    auto lock = Lock();
    cairo_t* cr = Begin();
    if (!cr) return FALSE;
    cairo_save(cr);
    draw(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    return TRUE;
}

CMemoryDC::CMemoryDC(int width, int height, COLORREF fill)
    : surface_(std::make_shared<MemorySurface>(width, height, false, fill)) {
    AttachTarget(surface_);
}

// --- Object calls that need a context -------------------------------------------------------

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* dc) {
    if (!lf) return FALSE;
    LOGFONT copy = *lf;
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    if (dpi <= 0) dpi = 96;
    // Tenths of a point to pixels, rounded; negative for a character height.
    copy.lfHeight = -static_cast<LONG>((static_cast<int64_t>(std::abs(lf->lfHeight)) * dpi + 360) / 720);
    return CreateFontIndirect(&copy);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    if (width <= 0 || height <= 0) return FALSE;
    return Attach(platform::gfx::MakeBitmap(std::make_shared<MemorySurface>(width, height, false, RGB(0, 0, 0))));
}

// --- Documents ------------------------------------------------------------------------

int CDC::StartDoc(const DOCINFO* info) {
    if (!target_ || !info) return SP_ERROR;
    auto lock = Lock();
    return target_->StartDoc(*info);
}

int CDC::StartDoc(LPCSTR docName) {
    DOCINFO info;
    info.lpszDocName = docName;
    return StartDoc(&info);
}

int CDC::StartPage() {
    if (!target_) return SP_ERROR;
    auto lock = Lock();
    // A new page starts with a fresh cairo context on whatever surface the target now draws.
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    return target_->StartPage();
}

int CDC::EndPage() {
    if (!target_) return SP_ERROR;
    auto lock = Lock();
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    return target_->EndPage();
}

int CDC::EndDoc() {
    if (!target_) return SP_ERROR;
    auto lock = Lock();
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    return target_->EndDoc();
}

int CDC::AbortDoc() {
    if (!target_) return SP_ERROR;
    auto lock = Lock();
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    return target_->AbortDoc();
}

int CDC::Escape(int escape, int, LPCSTR, LPVOID out) {
    if (!target_ || !out) return 0;
    return target_->Escape(escape, out);
}
