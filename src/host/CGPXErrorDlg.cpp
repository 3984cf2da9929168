/*
 * Builds the dialog's template in code and registers it under IDD; the constructor runs this, so
 * the template is in place before the dialog is created.
 */
#include "host/CGPXErrorDlg.h"

#include "host/HostTexts.h"
#include "platform/framework/Framework.h"

void CGPXErrorDlg::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "VRANCD";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 186;
    t.cy = 62;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    // 0xFFFF marks the text as a control that no code addresses.
    t.items = {
        {0xFFFF, "Static", host_text::kGpxErrorText, WS_VISIBLE | SS_CENTER, 0, 10, 12, 166, 10},
        {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 68, 38, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
}
