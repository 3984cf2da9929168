/*
 * Registers how the thread object factory makes the windows of kinds 24 and 61 and the hidden
 * price alert dialog. Each creator runs later, when the factory calls it, and looks up the session
 * at that moment.
 */
#include "app/CAppSession.h"
#include "marketwatch/CAlertConfigDlg.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "runtime/ThreadObjectFactory.h"

void RegisterMarketWatchCreators() {
    ThreadObjectFactory::SetHandlerCreator(24, []() -> CWnd* {
        CAppSession* s = GetAppSession();
        // The handler takes the session by reference, so without a session a plain CWnd is made
        // instead of returning null.
        return s ? static_cast<CWnd*>(new CMktWatchThrdHndlr(*s)) : new CWnd;
    });
    ThreadObjectFactory::SetHandlerCreator(61, []() -> CWnd* {
        CAppSession* s = GetAppSession();
        return s ? static_cast<CWnd*>(new CUIHelperThdHdlr(*s)) : new CWnd;
    });
    // The price alert dialog, made hidden on thread 3 with the main frame as parent.
    ThreadObjectFactory::SetModelessCreator(21, [](CWnd*) {
        CAppSession* s = GetAppSession();
        CAlertConfigDlg* dialog = CAlertConfigDlg::CreateHidden(s ? s->GetMainFrame() : nullptr);
        return MODELESS_OBJECT{dialog, dialog, nullptr};
    });
}
