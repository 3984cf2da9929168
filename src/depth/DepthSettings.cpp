/*
 * Stores a window's settings text as a registry user value named from a prefix and a number, and
 * tells the user when the write fails.
 */
#include "depth/DepthSettings.h"

#include <cstdio>

#include "app/CAppRegistry.h"
#include "platform/window/MessageBox.h"

namespace depth {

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
