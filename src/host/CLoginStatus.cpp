#include "host/CLoginStatus.h"

#include "platform/framework/Framework.h"

void CLoginStatus::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.style = WS_POPUP | WS_BORDER | DS_SETFONT | DS_CENTER;
    t.cx = 200;
    t.cy = 44;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = {
        {kText, "Static", "", WS_VISIBLE | SS_LEFT, 0, 8, 6, 184, 10},
        {kProgress, "msctls_progress32", "", WS_VISIBLE | WS_BORDER, 0, 8, 22, 184, 12},
    };
    platform::fw::RegisterDialogTemplate(t);
}
