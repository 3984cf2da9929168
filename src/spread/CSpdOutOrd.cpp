/*
 * Hands the two submitted legs of a spread to a window of outstanding orders, creating one first
 * when none is open, and then posts that window a request to show them. The legs are set before
 * the request is posted, because the window reads them when it handles it.
 */
#include "spread/CSpdOutOrd.h"

#include <cstring>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"
#include "spread/CSpdOutOrdDetails.h"
#include "ui/CMDIChildView.h"

int CSpdOutOrd::StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) {
    if (result) *result = 1;
    CAppSession* s = GetAppSession();
    if (s == nullptr) return 0;
    if (s->GetWindowCount(kKindSpdOutOrdDetails) == 0) {
        // The new window is the entry taken next.
        s->SetRegistryFreeFlag(kKindSpdOutOrdDetails, s->GetWindowCount(kKindSpdOutOrdDetails), 1);
        CAppFactory().CreateSpdOutOrdDetails(true);
    }
    if (auto* first = dynamic_cast<CMDIChildView*>(s->GetRegisteredWindow(kKindSpdOutOrdDetails, 0)))
        first->RestoreSettings();
    CWnd* taken = s->TakeFreeWindow(kKindSpdOutOrdDetails, 1);
    if (taken == nullptr) taken = s->GetRegisteredWindow(kKindSpdOutOrdDetails, 0);
    auto* window = dynamic_cast<CSpdOutOrdDetails*>(taken);
    if (window == nullptr || legs == nullptr || length < static_cast<int>(2 * sizeof(INQ_CRITERIA_LEG))) {
        AfxMessageBox("No more spread outstanding order tasks can be started.", MB_OK);
        return 0;
    }
    // The length check above guarantees two whole legs here; anything beyond them in a longer
    // buffer is ignored.
    std::memcpy(m_Legs, legs, sizeof m_Legs);
    window->SetLegCriteria(m_Legs[0], m_Legs[1]);
    window->PostMessage(WM_VIEW_REQUEST, 0, 0);
    return 1;
}
