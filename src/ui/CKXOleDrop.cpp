#include "ui/CKXOleDrop.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/WindowMessages.h"
#include "platform/controls/DragImage.h"
#include "platform/display/Input.h"

SCODE CKXOleDropSource::GiveFeedback(DROPEFFECT effect) {
    if (effect == DROPEFFECT_MOVE) {
        ImageList_EndDrag();
        return S_OK;
    }
    POINT pt{};
    ::GetCursorPos(&pt);
    ImageList_DragEnter(nullptr, pt.x, pt.y);
    ImageList_DragMove(pt.x, pt.y);
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

BOOL CKXOleDropTarget::IsAcceptable(COleDataObject* data) const {
    if (!data) return FALSE;
    HGLOBAL block = data->GetGlobalData(CF_TEXT);
    if (!block) return FALSE;
    std::string text;
    if (const auto* p = static_cast<const char*>(::GlobalLock(block))) {
        // A text of 20 characters or more counts as empty; the block need not end in a zero.
        const size_t size = ::GlobalSize(block);
        const size_t len = strnlen(p, size < 21 ? size : 21);
        if (len < 20) text.assign(p, len);
        ::GlobalUnlock(block);
    }
    ::GlobalFree(block);
    const long kinds = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
    return (kinds & m_nKindMask) == m_nKindMask ? TRUE : FALSE;
}

DROPEFFECT CKXOleDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) {
    if (!IsAcceptable(data) || !m_pDropWnd || !::IsWindow(m_pDropWnd->GetSafeHwnd())) return DROPEFFECT_NONE;
    POINT pt{};
    ::GetCursorPos(&pt);
    CRect r;
    m_pDropWnd->GetWindowRect(&r);
    return r.PtInRect(pt) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CKXOleDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT, CPoint) {
    if (!IsAcceptable(data)) return FALSE;
    // Posted: the market watch adds the contracts after the drag has ended.
    if (m_nKindMask == 7 && wnd)
        if (HWND parent = ::GetParent(wnd->GetSafeHwnd())) ::PostMessage(parent, WM_MW_ADD_SELECTED, 0, 0);
    return TRUE;
}
