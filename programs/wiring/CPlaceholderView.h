// The view of a window kind whose subsystem is not built yet: registered like
// any view, answers its window identifier by the kinds' rule and says in words
// what the window will show.
#pragma once

#include <string>

#include "ui/CMDIChildView.h"

class CPlaceholderView : public CMDIChildView {
    DECLARE_DYNCREATE(CPlaceholderView)
public:
    CPlaceholderView() = default;
    int GetWindowKind() override;
    int Kind() const;
    // The words painted in the window: "Ticker: not available in this
    // version", or the shorter "Ticker: not available" where the long one is
    // wider than the window in the font of dc.
    std::string Notice(CDC& dc) const;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnPaint();
    // Host data routed to the kind is dropped: the pooled copy is freed.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
