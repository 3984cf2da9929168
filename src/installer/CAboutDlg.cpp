/*
 * Describes the about box as a template built in code, with its texts taken from the string table.
 * The constructor registers it each time a box is made, so the template is in place before DoModal
 * needs it.
 */
#include "installer/CAboutDlg.h"

#include "installer/TextIds.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"

void CAboutDlg::RegisterTemplate() {
    using platform::StringText;
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = StringText(kTextAboutCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 235;
    t.cy = 55;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    // SS_NOPREFIX makes an ampersand in the version text show as itself instead of underlining the
    // next letter.
    t.items = {
        {kIcon, "Static", "", WS_VISIBLE | SS_ICON, 0, 11, 17, 20, 20},
        {kVersionLine, "Static", StringText(kTextAboutVersion), label | SS_NOPREFIX, 0, 40, 10, 119, 8},
        {kSecondLine, "Static", "", label, 0, 40, 25, 119, 8},
        {IDOK, "Button", StringText(kTextAboutOk), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 0, 178, 7,
         50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
}
