// The view of a window kind whose subsystem is not built yet: registered like
// any view, answers its window identifier by the kinds' rule and paints the
// class name its kind will have.
#pragma once

#include "ui/CMDIChildView.h"

class CPlaceholderView : public CMDIChildView {
    DECLARE_DYNCREATE(CPlaceholderView)
public:
    CPlaceholderView() = default;
    int GetWindowKind() override;
    int Kind() const;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnPaint();
    // Host data routed to the kind is dropped: the pooled copy is freed; so
    // is a report logon record (kind 42).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
