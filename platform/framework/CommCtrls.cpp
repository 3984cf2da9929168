// The common control classes: each call is the control's message.
#include "platform/framework/CommCtrls.h"

#include <vector>

// Turns typed calls into messages to the common controls and converts the answers back. Each
// Create passes a window class name to CWnd; from then on the calls go through the Send helper to
// m_hWnd, and the small cast helpers shape arguments and results. The controls hold the items,
// ranges and dates, so these objects keep almost no state: the exception is the list's cached
// header object. Text and record overloads meet in one message call, and tooltip calls first build
// a record that identifies the tool.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {
// Without a window nothing is sent and the answer is 0, which the callers turn into FALSE, a null
// handle or a zero count. SendMessage returns only after the control has handled the message, so
// callers may pass pointers to their own locals.
LRESULT Send(const CWnd* w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    return w->m_hWnd ? ::SendMessage(w->m_hWnd, msg, wp, lp) : 0;
}
template <class T>
LPARAM Ptr(T* p) {
    return reinterpret_cast<LPARAM>(p);
}
int AsInt(LRESULT r) { return static_cast<int>(r); }
// Compares before narrowing: on 64-bit Windows an LRESULT is wider than BOOL, and a plain cast
// could turn a nonzero answer such as 0x100000000 into 0.
BOOL AsBool(LRESULT r) { return r ? TRUE : FALSE; }
// A negative index keeps its meaning through sign extension: -1 becomes a WPARAM with all bits
// set, which the control reads back as -1. GetNextItem relies on this to start a search before the
// first item.
WPARAM Index(int i) { return static_cast<WPARAM>(i); }
}  // namespace

// --- CHeaderCtrl -----------------------------------------------------------------

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_HEADER, nullptr, style, rect, parent, id);
}
int CHeaderCtrl::GetItemCount() const { return AsInt(Send(this, HDM_GETITEMCOUNT)); }
int CHeaderCtrl::InsertItem(int index, HDITEM* item) { return AsInt(Send(this, HDM_INSERTITEM, Index(index), Ptr(item))); }
BOOL CHeaderCtrl::DeleteItem(int index) { return AsBool(Send(this, HDM_DELETEITEM, Index(index))); }
BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const { return AsBool(Send(this, HDM_GETITEM, Index(index), Ptr(item))); }
BOOL CHeaderCtrl::SetItem(int index, HDITEM* item) { return AsBool(Send(this, HDM_SETITEM, Index(index), Ptr(item))); }
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
    return AsBool(Send(this, HDM_GETITEMRECT, Index(index), Ptr(rect)));
}
int CHeaderCtrl::OrderToIndex(int order) const { return AsInt(Send(this, HDM_ORDERTOINDEX, Index(order))); }

// --- CListCtrl -------------------------------------------------------------------

CListCtrl::~CListCtrl() {
    // header_ exists only if GetHeaderCtrl was called while the list had a header.
    if (header_) {
        header_->m_hWnd = nullptr;  // the list's window owns the header, not this object
        delete header_;
    }
}
BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}
int CListCtrl::InsertColumn(int col, LPCSTR heading, int format, int width, int subItem) {
    // A field counts only if its mask bit is set. The value -1 for width or subItem therefore
    // leaves the bit clear, and the control uses its own default instead of reading the zero in
    // the record.
    LVCOLUMN c{};
    c.mask = LVCF_FMT | LVCF_TEXT;
    c.fmt = format;
    c.pszText = const_cast<LPSTR>(heading ? heading : "");
    if (width != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = width;
    }
    if (subItem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = subItem;
    }
    return InsertColumn(col, &c);
}
int CListCtrl::InsertColumn(int col, const LVCOLUMN* column) {
    return AsInt(Send(this, LVM_INSERTCOLUMN, Index(col), Ptr(column)));
}
BOOL CListCtrl::DeleteColumn(int col) { return AsBool(Send(this, LVM_DELETECOLUMN, Index(col))); }
BOOL CListCtrl::GetColumn(int col, LVCOLUMN* column) const { return AsBool(Send(this, LVM_GETCOLUMN, Index(col), Ptr(column))); }
int CListCtrl::GetColumnWidth(int col) const { return AsInt(Send(this, LVM_GETCOLUMNWIDTH, Index(col))); }
BOOL CListCtrl::SetColumnWidth(int col, int width) { return AsBool(Send(this, LVM_SETCOLUMNWIDTH, Index(col), width)); }
int CListCtrl::InsertItem(int index, LPCSTR text) {
    LVITEM it{};
    it.mask = LVIF_TEXT;
    it.iItem = index;
    // The cast is there because LVITEM declares pszText writable for the calls that read text
    // back; an insertion only reads it. A null text becomes an empty label.
    it.pszText = const_cast<LPSTR>(text ? text : "");
    return InsertItem(&it);
}
int CListCtrl::InsertItem(const LVITEM* item) { return AsInt(Send(this, LVM_INSERTITEM, 0, Ptr(item))); }
BOOL CListCtrl::DeleteItem(int index) { return AsBool(Send(this, LVM_DELETEITEM, Index(index))); }
BOOL CListCtrl::DeleteAllItems() { return AsBool(Send(this, LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return AsInt(Send(this, LVM_GETITEMCOUNT)); }
BOOL CListCtrl::SetItemCount(int count) { return AsBool(Send(this, LVM_SETITEMCOUNT, Index(count))); }
BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) {
    LVITEM it{};
    // LVM_SETITEMTEXT takes the row from wParam, so the record needs only the column and the text;
    // neither mask nor iItem is filled.
    it.iSubItem = subItem;
    it.pszText = const_cast<LPSTR>(text ? text : "");
    return AsBool(Send(this, LVM_SETITEMTEXT, Index(index), Ptr(&it)));
}
std::string CListCtrl::GetItemText(int index, int subItem) const {
    // Grows the buffer until the text fits.
    for (size_t size = 256;; size *= 4) {
        std::vector<char> buf(size, '\0');
        LVITEM it{};
        it.iSubItem = subItem;
        it.pszText = buf.data();
        it.cchTextMax = static_cast<int>(size);
        const LRESULT n = Send(this, LVM_GETITEMTEXT, Index(index), Ptr(&it));
        // A count of size - 1 may mean the text was cut, so only a smaller one is accepted: with
        // 256 bytes, 254 characters return at once and 255 cause a retry with 1024. The size test
        // ends the loop for huge texts: 1048576 is not above the limit, so the last try uses
        // 4194304 bytes and returns whatever fitted.
        if (n < static_cast<LRESULT>(size) - 1 || size > (1u << 20)) return std::string(buf.data());
    }
}
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    LVITEM it{};
    // Only the lParam is marked as valid, so the item's text, image and state stay as they are.
    // The row travels in iItem, which is why wParam is 0.
    it.mask = LVIF_PARAM;
    it.iItem = index;
    it.lParam = static_cast<LPARAM>(data);
    return AsBool(Send(this, LVM_SETITEM, 0, Ptr(&it)));
}
DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = index;
    // A failed query and a stored value of 0 both give 0, so callers that must tell them apart
    // should not store 0.
    return Send(this, LVM_GETITEM, 0, Ptr(&it)) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEM it{};
    // Only the bits in mask change. With state 0 and mask LVIS_SELECTED the row is deselected and
    // keeps its focus; with LVIS_SELECTED in both it is selected.
    it.state = state;
    it.stateMask = mask;
    return AsBool(Send(this, LVM_SETITEMSTATE, Index(index), Ptr(&it)));
}
UINT CListCtrl::GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(Send(this, LVM_GETITEMSTATE, Index(index), mask));
}
int CListCtrl::GetNextItem(int index, int flags) const { return AsInt(Send(this, LVM_GETNEXTITEM, Index(index), flags)); }
int CListCtrl::GetSelectedCount() const { return AsInt(Send(this, LVM_GETSELECTEDCOUNT)); }
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
    return AsBool(Send(this, LVM_ENSUREVISIBLE, Index(index), partialOK));
}
BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    if (!rect) return FALSE;
    // LVM_GETITEMRECT reads the wanted part of the item (LVIR_BOUNDS, LVIR_LABEL and so on) from
    // rect->left before overwriting the rectangle. The code must be stored before the send, and
    // the null test must come before this write.
    rect->left = static_cast<LONG>(code);
    return AsBool(Send(this, LVM_GETITEMRECT, Index(index), Ptr(rect)));
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const { return AsInt(Send(this, LVM_HITTEST, 0, Ptr(info))); }
int CListCtrl::GetTopIndex() const { return AsInt(Send(this, LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return AsInt(Send(this, LVM_GETCOUNTPERPAGE)); }
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Send(this, LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    // A zero mask in wParam makes exStyle replace the entire extended style. To add one flag,
    // combine it with GetExtendedStyle() first. The result is the previous style.
    return static_cast<DWORD>(Send(this, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle)));
}
COLORREF CListCtrl::SetBkColor(COLORREF c) { return static_cast<COLORREF>(Send(this, LVM_SETBKCOLOR, 0, c)); }
BOOL CListCtrl::SetTextColor(COLORREF c) { return AsBool(Send(this, LVM_SETTEXTCOLOR, 0, c)); }
BOOL CListCtrl::SetTextBkColor(COLORREF c) { return AsBool(Send(this, LVM_SETTEXTBKCOLOR, 0, c)); }
BOOL CListCtrl::RedrawItems(int first, int last) { return AsBool(Send(this, LVM_REDRAWITEMS, Index(first), last)); }
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    // The handle is asked for on each call, so the cached object follows the list's present header
    // window. The object is made once and deleted by the list's destructor: callers must not
    // delete it or keep the pointer longer than the list. A list without a header gives nullptr.
    HWND h = reinterpret_cast<HWND>(Send(this, LVM_GETHEADER));
    if (!h) return nullptr;
    if (!header_) header_ = new CHeaderCtrl;
    header_->m_hWnd = h;
    return header_;
}

// --- CTabCtrl --------------------------------------------------------------------

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
}
int CTabCtrl::InsertItem(int index, LPCSTR text) {
    TCITEM it{};
    // Only the text is marked as valid. A tab that needs an image or its own data goes through the
    // TCITEM overload.
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPSTR>(text ? text : "");
    return InsertItem(index, &it);
}
int CTabCtrl::InsertItem(int index, TCITEM* item) { return AsInt(Send(this, TCM_INSERTITEM, Index(index), Ptr(item))); }
BOOL CTabCtrl::DeleteItem(int index) { return AsBool(Send(this, TCM_DELETEITEM, Index(index))); }
BOOL CTabCtrl::DeleteAllItems() { return AsBool(Send(this, TCM_DELETEALLITEMS)); }
int CTabCtrl::GetItemCount() const { return AsInt(Send(this, TCM_GETITEMCOUNT)); }
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const { return AsBool(Send(this, TCM_GETITEM, Index(index), Ptr(item))); }
BOOL CTabCtrl::SetItem(int index, TCITEM* item) { return AsBool(Send(this, TCM_SETITEM, Index(index), Ptr(item))); }
int CTabCtrl::GetCurSel() const { return AsInt(Send(this, TCM_GETCURSEL)); }
int CTabCtrl::SetCurSel(int index) { return AsInt(Send(this, TCM_SETCURSEL, Index(index))); }
BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
    return AsBool(Send(this, TCM_GETITEMRECT, Index(index), Ptr(rect)));
}
// The rectangle is converted in place, so a caller that still needs the original must copy it
// first.
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) { Send(this, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), Ptr(rect)); }

// --- CToolTipCtrl ----------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    // The parent's handle becomes the owner of this popup, so Windows destroys the tip window
    // together with the owner. Position and size are left at defaults because the control places
    // itself when it shows a tip.
    return CWnd::CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
}
namespace {
// Builds the record shared by the add, delete, update and rectangle calls. The control finds a
// tool by the pair hwnd and uId, so a later call must pass the same wnd and id as AddTool did.
// TTF_SUBCLASS lets the control watch the window's mouse messages itself, without RelayEvent.
TOOLINFO Tool(CWnd* wnd, UINT_PTR id, LPCSTR text, LPCRECT rect) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = wnd ? wnd->m_hWnd : nullptr;
    ti.lpszText = const_cast<LPSTR>(text);
    if (rect) ti.rect = *rect;
    // Only the width decides whether a rectangle is empty. With id 0, a null rect or {0,0,0,0}
    // selects the whole window, while {0,0,50,20} stays a rectangle tool with uId 0.
    if (id == 0 && wnd && (!rect || (rect->right <= rect->left))) {
        // The whole window is the tool, named by its handle.
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        // The tool's hwnd is the window that receives the tip's notifications: the parent for a
        // child, or the window itself when it has no parent.
        ti.hwnd = ::GetParent(wnd->m_hWnd) ? ::GetParent(wnd->m_hWnd) : wnd->m_hWnd;
        ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    } else {
        ti.uFlags = TTF_SUBCLASS;
        ti.uId = id;
    }
    return ti;
}
}  // namespace
BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id) {
    TOOLINFO ti = Tool(wnd, id, text ? text : "", rect);
    return AsBool(SendToolInfo(TTM_ADDTOOL, &ti));
}
void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    // Deleting needs only the tool's identity, so text and rectangle are left null.
    TOOLINFO ti = Tool(wnd, id, nullptr, nullptr);
    SendToolInfo(TTM_DELTOOL, &ti);
}
void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id) {
    TOOLINFO ti = Tool(wnd, id, text ? text : "", nullptr);
    SendToolInfo(TTM_UPDATETIPTEXT, &ti);
}
void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
    TOOLINFO ti = Tool(wnd, id, nullptr, rect);
    SendToolInfo(TTM_NEWTOOLRECT, &ti);
}
void CToolTipCtrl::Activate(BOOL activate) { Send(this, TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
// TTDT_AUTOMATIC derives the initial, reshow and autopop delays from this one value. The delay
// travels in the low word, so it must fit in 16 bits.
void CToolTipCtrl::SetDelayTime(UINT delayMs) { Send(this, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delayMs, 0)); }
void CToolTipCtrl::SetDelayTime(DWORD which, int delayMs) { Send(this, TTM_SETDELAYTIME, which, MAKELPARAM(delayMs, 0)); }
int CToolTipCtrl::SetMaxTipWidth(int width) { return AsInt(Send(this, TTM_SETMAXTIPWIDTH, 0, width)); }
void CToolTipCtrl::RelayEvent(LPMSG msg) { Send(this, TTM_RELAYEVENT, 0, Ptr(msg)); }
int CToolTipCtrl::GetToolCount() const { return AsInt(Send(this, TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Pop() { Send(this, TTM_POP); }
void CToolTipCtrl::Update() { Send(this, TTM_UPDATE); }
LRESULT CToolTipCtrl::SendToolInfo(UINT message, TOOLINFO* info) const { return Send(this, message, 0, Ptr(info)); }

// --- CSliderCtrl -----------------------------------------------------------------

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(TRACKBAR_CLASS, nullptr, style, rect, parent, id);
}
int CSliderCtrl::GetPos() const { return AsInt(Send(this, TBM_GETPOS)); }
void CSliderCtrl::SetPos(int pos) { Send(this, TBM_SETPOS, TRUE, pos); }
void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL redraw) {
    // The limits go in two messages because each then carries a full int, where the combined
    // TBM_SETRANGE packs both into 16-bit halves. The first never redraws, so the slider repaints
    // at most once, with both limits in place.
    Send(this, TBM_SETRANGEMIN, FALSE, minPos);
    Send(this, TBM_SETRANGEMAX, redraw, maxPos);
}
int CSliderCtrl::GetRangeMin() const { return AsInt(Send(this, TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return AsInt(Send(this, TBM_GETRANGEMAX)); }
void CSliderCtrl::SetTicFreq(int freq) { Send(this, TBM_SETTICFREQ, Index(freq)); }
int CSliderCtrl::SetPageSize(int size) { return AsInt(Send(this, TBM_SETPAGESIZE, 0, size)); }
int CSliderCtrl::GetPageSize() const { return AsInt(Send(this, TBM_GETPAGESIZE)); }
int CSliderCtrl::SetLineSize(int size) { return AsInt(Send(this, TBM_SETLINESIZE, 0, size)); }
int CSliderCtrl::GetLineSize() const { return AsInt(Send(this, TBM_GETLINESIZE)); }

// --- CMonthCalCtrl ---------------------------------------------------------------

BOOL CMonthCalCtrl::Create(DWORD style, const POINT& pt, CWnd* parent, UINT id) {
    // Both corners are the point, so pt (10, 20) gives the empty rectangle {10, 20, 10, 20}, which
    // goes on to the RECT overload.
    return Create(style, RECT{pt.x, pt.y, pt.x, pt.y}, parent, id);
}
BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(MONTHCAL_CLASS, nullptr, style, rect, parent, id);
}
BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* date) const { return AsBool(Send(this, MCM_GETCURSEL, 0, Ptr(date))); }
BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME& date) { return AsBool(Send(this, MCM_SETCURSEL, 0, Ptr(&date))); }
BOOL CMonthCalCtrl::GetMinReqRect(LPRECT rect) const { return AsBool(Send(this, MCM_GETMINREQRECT, 0, Ptr(rect))); }
BOOL CMonthCalCtrl::SetToday(const SYSTEMTIME& date) {
    Send(this, MCM_SETTODAY, 0, Ptr(&date));
    // The message reports no result, so TRUE is a constant and tells nothing about the control.
    return TRUE;
}
BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* minDate, const SYSTEMTIME* maxDate) {
    // Slot 0 holds the minimum and slot 1 the maximum, and the flags say which are filled. With
    // only maxDate given, which is GDTR_MAX and the zeroed slot 0 is not used as a limit.
    SYSTEMTIME range[2]{};
    WPARAM which = 0;
    if (minDate) {
        range[0] = *minDate;
        which |= GDTR_MIN;
    }
    if (maxDate) {
        range[1] = *maxDate;
        which |= GDTR_MAX;
    }
    return AsBool(Send(this, MCM_SETRANGE, which, Ptr(range)));
}
COLORREF CMonthCalCtrl::SetColor(int which, COLORREF c) {
    return static_cast<COLORREF>(Send(this, MCM_SETCOLOR, Index(which), c));
}

// --- CDateTimeCtrl ---------------------------------------------------------------

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, style, rect, parent, id);
}
DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
    return static_cast<DWORD>(Send(this, DTM_GETSYSTEMTIME, 0, Ptr(time)));
}
BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
    // Flag and pointer must agree: a date goes with GDT_VALID, and a null pointer goes with
    // GDT_NONE, which clears the picker.
    return AsBool(Send(this, DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE, Ptr(time)));
}
BOOL CDateTimeCtrl::SetFormat(LPCSTR format) { return AsBool(Send(this, DTM_SETFORMAT, 0, Ptr(format))); }
BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* minDate, const SYSTEMTIME* maxDate) {
    // Uses the same layout as the month calendar: minimum first, maximum second, and a null limit
    // leaves its flag clear.
    SYSTEMTIME range[2]{};
    WPARAM which = 0;
    if (minDate) {
        range[0] = *minDate;
        which |= GDTR_MIN;
    }
    if (maxDate) {
        range[1] = *maxDate;
        which |= GDTR_MAX;
    }
    return AsBool(Send(this, DTM_SETRANGE, which, Ptr(range)));
}
// The picker has a calendar window only while it is dropped down, so the handle is null at other
// times and should not be stored.
HWND CDateTimeCtrl::GetMonthCalCtrl() const { return reinterpret_cast<HWND>(Send(this, DTM_GETMONTHCAL)); }
