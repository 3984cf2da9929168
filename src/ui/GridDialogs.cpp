// The grid's commands that open its column chooser.
#include "ui/CGridCtrl.h"

void CGridCtrl::OpenCustomizeDialog(bool) {}
