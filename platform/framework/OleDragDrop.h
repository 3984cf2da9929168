// Drag and drop inside the program: a data source holding the dragged items
// by format, the drop source that decides feedback and when the drag ends,
// and drop targets registered on windows. DoDragDrop runs its own loop on the
// calling thread until the button is released or Esc is pressed; messages
// that are not the drag's keep being dispatched.
#pragma once

#include <map>

#include "platform/display/Clipboard.h"
#include "platform/framework/CWnd.h"

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000u;
constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
using CLIPFORMAT = WORD;

// Nothing to start: the drag services are always there.
BOOL AfxOleInit();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// What a target is offered: the source's items, read as copies.
class COleDataObject {
public:
    COleDataObject() = default;
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // A copy of the item as a new global block the caller frees, or nullptr.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const;
    void Attach(const std::map<CLIPFORMAT, HGLOBAL>* items) { items_ = items; }
    void Release() { items_ = nullptr; }

private:
    const std::map<CLIPFORMAT, HGLOBAL>* items_ = nullptr;
};

class COleDropSource : public CCmdTarget {
public:
    // Esc cancels; the button let go drops.
    virtual SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    virtual SCODE GiveFeedback(DROPEFFECT effect);
};

class COleDataSource : public CCmdTarget {
public:
    ~COleDataSource() override;
    // Takes the block; it is freed with the source.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    void Empty();
    // Hands the items to the clipboard, which keeps them after this program's
    // windows are gone, and deletes the source (it must come from new).
    void SetClipboard();
    // The effect the target applied, DROPEFFECT_NONE when cancelled or refused.
    DROPEFFECT DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE, LPCRECT startDragRect = nullptr,
                          COleDropSource* dropSource = nullptr);

private:
    std::map<CLIPFORMAT, HGLOBAL> items_;
};

class COleDropTarget : public CCmdTarget {
public:
    ~COleDropTarget() override;
    BOOL Register(CWnd* wnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // Points are in the target window's client coordinates.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);

    // The registered target of a window or of its nearest ancestor, or nullptr.
    static COleDropTarget* FromWindow(HWND hwnd);

private:
    CWnd* m_pWnd = nullptr;
};
