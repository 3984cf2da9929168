#include "securities/CSpreadCombinationList.h"

#include <mutex>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/DialogTemplate.h"

namespace {
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = CSpreadCombinationList::IDD;
        t.caption = "Spread Combination List";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 461;
        t.cy = 217;
        platform::fw::RegisterDialogTemplate(t);
    });
}
}  // namespace

CSpreadCombinationList::CSpreadCombinationList() : CPropertyPage((RegisterTemplate(), IDD)) {}
