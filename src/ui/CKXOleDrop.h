// Dragging contracts between windows: the drag source moves the drag image
// with the pointer; the drop target takes only drags whose kind number holds
// every bit of its mask, over its drop window, and tells the market watch
// that contracts were dropped. The data carries only the source's kind
// ("%d" as CF_TEXT); the receiver reads the contracts from the source list.
#pragma once

#include "platform/framework/OleDragDrop.h"

class CKXOleDropSource : public COleDropSource {
public:
    ~CKXOleDropSource() override { m_nReserved = 0; }
    SCODE GiveFeedback(DROPEFFECT effect) override;

private:
    int m_nReserved = 0;
};

class CKXOleDropTarget : public COleDropTarget {
public:
    ~CKXOleDropTarget() override = default;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    BOOL IsAcceptable(COleDataObject* data) const;

    CWnd* m_pDropWnd = nullptr;  // the window whose screen rectangle takes drops; not owned
    int m_nKindMask = 0;
};
