// The standard control classes: each call is the control's message.
#include "platform/framework/StdCtrls.h"

#include <vector>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {
LRESULT Send(const CWnd* w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    return w->m_hWnd ? ::SendMessage(w->m_hWnd, msg, wp, lp) : 0;
}
LPARAM Text(LPCSTR s) { return reinterpret_cast<LPARAM>(s ? s : ""); }
int AsInt(LRESULT r) { return static_cast<int>(r); }

// An item's text through its length and text messages.
void ItemText(const CWnd* w, UINT lenMsg, UINT textMsg, int index, std::string& text) {
    text.clear();
    const LRESULT n = Send(w, lenMsg, static_cast<WPARAM>(index));
    if (n < 0) return;
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    Send(w, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    text.assign(buf.data());
}
}  // namespace

// --- CStatic ---------------------------------------------------------------------

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}
HICON CStatic::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(Send(this, STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(Send(this, STM_GETICON)); }
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(Send(this, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(Send(this, STM_GETIMAGE, IMAGE_BITMAP)); }

// --- CButton ---------------------------------------------------------------------

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
}
int CButton::GetCheck() const { return AsInt(Send(this, BM_GETCHECK)); }
void CButton::SetCheck(int check) { Send(this, BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetState() const { return static_cast<UINT>(Send(this, BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { Send(this, BM_SETSTATE, static_cast<WPARAM>(highlight)); }
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { Send(this, BM_SETSTYLE, style, redraw); }
HICON CButton::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(Send(this, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}
HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(Send(this, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

// --- CEdit -----------------------------------------------------------------------

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(Send(this, EM_GETSEL)); }
void CEdit::GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    Send(this, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}
void CEdit::SetSel(int start, int end, BOOL noScroll) {
    Send(this, EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!noScroll) Send(this, EM_SCROLLCARET);
}
void CEdit::SetSel(DWORD selection, BOOL noScroll) { SetSel(LOWORD(selection), HIWORD(selection), noScroll); }
void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) { Send(this, EM_REPLACESEL, canUndo, Text(text)); }
void CEdit::Clear() { Send(this, WM_CLEAR); }
void CEdit::Copy() { Send(this, WM_COPY); }
void CEdit::Cut() { Send(this, WM_CUT); }
void CEdit::Paste() { Send(this, WM_PASTE); }
BOOL CEdit::Undo() { return static_cast<BOOL>(Send(this, EM_UNDO)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(Send(this, EM_CANUNDO)); }
void CEdit::SetLimitText(UINT max) { Send(this, EM_LIMITTEXT, max); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(Send(this, EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(Send(this, EM_SETREADONLY, readOnly)); }
void CEdit::SetPasswordChar(char ch) { Send(this, EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(Send(this, EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { Send(this, EM_SETMODIFY, modified); }
int CEdit::GetLineCount() const { return AsInt(Send(this, EM_GETLINECOUNT)); }
int CEdit::LineIndex(int line) const { return AsInt(Send(this, EM_LINEINDEX, static_cast<WPARAM>(line))); }
int CEdit::LineLength(int charIndex) const {
    return AsInt(Send(this, EM_LINELENGTH, static_cast<WPARAM>(charIndex)));
}
int CEdit::CharFromPos(CPoint pt) const { return AsInt(Send(this, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y))); }
CPoint CEdit::PosFromChar(UINT charIndex) const {
    const LRESULT r = Send(this, EM_POSFROMCHAR, charIndex);
    return CPoint(GET_X_LPARAM(r), GET_Y_LPARAM(r));
}
void CEdit::SetMargins(UINT left, UINT right) { Send(this, EM_SETMARGINS, 3, MAKELONG(left, right)); }

// --- CListBox --------------------------------------------------------------------

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
}
int CListBox::AddString(LPCSTR text) { return AsInt(Send(this, LB_ADDSTRING, 0, Text(text))); }
int CListBox::InsertString(int index, LPCSTR text) {
    return AsInt(Send(this, LB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}
int CListBox::DeleteString(UINT index) { return AsInt(Send(this, LB_DELETESTRING, index)); }
void CListBox::ResetContent() { Send(this, LB_RESETCONTENT); }
int CListBox::GetCount() const { return AsInt(Send(this, LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return AsInt(Send(this, LB_GETCURSEL)); }
int CListBox::SetCurSel(int index) { return AsInt(Send(this, LB_SETCURSEL, static_cast<WPARAM>(index))); }
int CListBox::GetText(int index, LPSTR buf) const {
    return AsInt(Send(this, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf)));
}
void CListBox::GetText(int index, std::string& text) const { ItemText(this, LB_GETTEXTLEN, LB_GETTEXT, index, text); }
int CListBox::GetTextLen(int index) const { return AsInt(Send(this, LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
int CListBox::FindString(int startAfter, LPCSTR prefix) const {
    return AsInt(Send(this, LB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
}
int CListBox::FindStringExact(int startAfter, LPCSTR text) const {
    return AsInt(Send(this, LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text)));
}
int CListBox::SelectString(int startAfter, LPCSTR prefix) {
    return AsInt(Send(this, LB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
}
DWORD_PTR CListBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(Send(this, LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
    return AsInt(Send(this, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CListBox::GetSel(int index) const { return AsInt(Send(this, LB_GETSEL, static_cast<WPARAM>(index))); }
int CListBox::SetSel(int index, BOOL select) { return AsInt(Send(this, LB_SETSEL, select, index)); }
int CListBox::GetSelCount() const { return AsInt(Send(this, LB_GETSELCOUNT)); }
int CListBox::GetTopIndex() const { return AsInt(Send(this, LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) { return AsInt(Send(this, LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
int CListBox::GetItemRect(int index, LPRECT rect) const {
    return AsInt(Send(this, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
int CListBox::GetItemHeight(int index) const { return AsInt(Send(this, LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
int CListBox::SetItemHeight(int index, UINT height) {
    return AsInt(Send(this, LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
}

// --- CComboBox -------------------------------------------------------------------

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
}
int CComboBox::AddString(LPCSTR text) { return AsInt(Send(this, CB_ADDSTRING, 0, Text(text))); }
int CComboBox::InsertString(int index, LPCSTR text) {
    return AsInt(Send(this, CB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}
int CComboBox::DeleteString(UINT index) { return AsInt(Send(this, CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { Send(this, CB_RESETCONTENT); }
int CComboBox::GetCount() const { return AsInt(Send(this, CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return AsInt(Send(this, CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return AsInt(Send(this, CB_SETCURSEL, static_cast<WPARAM>(index))); }
int CComboBox::GetLBText(int index, LPSTR buf) const {
    return AsInt(Send(this, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf)));
}
void CComboBox::GetLBText(int index, std::string& text) const {
    ItemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}
int CComboBox::GetLBTextLen(int index) const { return AsInt(Send(this, CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
int CComboBox::FindString(int startAfter, LPCSTR prefix) const {
    return AsInt(Send(this, CB_FINDSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
}
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const {
    return AsInt(Send(this, CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Text(text)));
}
int CComboBox::SelectString(int startAfter, LPCSTR prefix) {
    return AsInt(Send(this, CB_SELECTSTRING, static_cast<WPARAM>(startAfter), Text(prefix)));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(Send(this, CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
    return AsInt(Send(this, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
BOOL CComboBox::LimitText(int max) { return static_cast<BOOL>(Send(this, CB_LIMITTEXT, static_cast<WPARAM>(max))); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(Send(this, CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int start, int end) {
    return static_cast<BOOL>(Send(this, CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
}
void CComboBox::ShowDropDown(BOOL show) { Send(this, CB_SHOWDROPDOWN, show); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(Send(this, CB_GETDROPPEDSTATE)); }
int CComboBox::GetTopIndex() const { return AsInt(Send(this, CB_GETTOPINDEX)); }
int CComboBox::SetTopIndex(int index) { return AsInt(Send(this, CB_SETTOPINDEX, static_cast<WPARAM>(index))); }
int CComboBox::GetItemHeight(int index) const { return AsInt(Send(this, CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
int CComboBox::SetItemHeight(int index, UINT height) {
    return AsInt(Send(this, CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
}

// --- CScrollBar ------------------------------------------------------------------

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
}
int CScrollBar::GetScrollPos() const { return AsInt(Send(this, SBM_GETPOS)); }
int CScrollBar::SetScrollPos(int pos, BOOL redraw) { return AsInt(Send(this, SBM_SETPOS, static_cast<WPARAM>(pos), redraw)); }
void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
    Send(this, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
}
void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
    Send(this, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const {
    if (!info) return FALSE;
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return static_cast<BOOL>(Send(this, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
    if (!info) return FALSE;
    info->cbSize = sizeof(SCROLLINFO);
    Send(this, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info));
    return TRUE;
}
BOOL CScrollBar::EnableScrollBar(UINT arrows) { return static_cast<BOOL>(Send(this, SBM_ENABLE_ARROWS, arrows)); }
