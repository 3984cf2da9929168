#include "platform/controls/CommonControls.h"

#include <mutex>

namespace platform::controls {

bool RegisterCommonControlClasses() {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    bool ok = RegisterListViewClass();
    ok = RegisterToolbarClass() && ok;
    ok = RegisterMonthCalClass() && ok;
    ok = RegisterDateTimePickerClass() && ok;
    ok = RegisterIpAddressClass() && ok;
    ok = RegisterTabClass() && ok;
    ok = RegisterStatusBarClass() && ok;
    return ok;
}

}  // namespace platform::controls
