// The grid's commands that open its column chooser.
#include "ui/CCustomizeGrid.h"
#include "ui/CGridCtrl.h"

void CGridCtrl::OpenCustomizeDialog(bool freezeMode) {
    CCustomizeGrid dlg;
    dlg.SetGrid(this);
    if (freezeMode) dlg.SetFreezeMode(1);
    dlg.DoModal();
}
