#include "depth/DepthSettings.h"

#include <cstdio>

#include "app/CAppRegistry.h"
#include "platform/window/MessageBox.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace depth {

CRect SettingsFrameRect(CMDIChild& frame) {
    CRect r;
    frame.GetWindowRect(&r);
    ui::CUiServices& u = ui::Services();
    int offset = 0;
    if (!u.IsMainToolBarShown()) offset += u.GetMainBarHeight();
    if (!u.MainFrameHasMenu()) offset += ::GetSystemMetrics(SM_CYMENU);
    r.OffsetRect(0, offset);
    return r;
}

int WriteWindowSettings(const char* prefix, int number, const std::string& text) {
    char name[32];
    std::snprintf(name, sizeof name, "%s-%d", prefix, number);
    CAppRegistry registry;
    if (!registry.SetUserValue(name, text)) {
        AfxMessageBox("Couldn't store column settings!", MB_OK);
        return 0;
    }
    return 1;
}

}  // namespace depth
