// The common base of the two virtual-list windows (outstanding orders and
// previous trades); it adds nothing to the view base.
#pragma once

#include "ui/CMDIChildView.h"

class CVListWnd : public CMDIChildView {
    DECLARE_DYNCREATE(CVListWnd)
};
