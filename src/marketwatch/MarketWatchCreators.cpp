#include "app/CAppSession.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "runtime/ThreadObjectFactory.h"

void RegisterMarketWatchCreators() {
    ThreadObjectFactory::SetHandlerCreator(24, []() -> CWnd* {
        CAppSession* s = GetAppSession();
        return s ? static_cast<CWnd*>(new CMktWatchThrdHndlr(*s)) : new CWnd;
    });
    ThreadObjectFactory::SetHandlerCreator(61, []() -> CWnd* {
        CAppSession* s = GetAppSession();
        return s ? static_cast<CWnd*>(new CUIHelperThdHdlr(*s)) : new CWnd;
    });
}
