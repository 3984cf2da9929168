#include "spread/CSpdAL.h"

#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"
#include "spread/SpreadTexts.h"
#include "spread/SpreadWindows.h"

int CSpdAL::StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) {
    if (result) *result = 1;
    CWnd* window = spread::TakeSpreadWindow(kKindSpdActivityLog);
    if (!window) {
        AfxMessageBox(spread::kTextCannotDisplayMoreTasks, MB_OK);
        return 0;
    }
    if (!legs || length < static_cast<int>(sizeof(SPD_COMBINATION))) return 0;
    // Sent, not posted: the combination lives only during this call.
    window->SendMessage(WM_VIEW_REQUEST, 0, reinterpret_cast<LPARAM>(legs));
    return 1;
}
