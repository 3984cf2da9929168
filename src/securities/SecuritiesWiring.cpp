#include "securities/SecuritiesWiring.h"

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "runtime/ThreadObjectFactory.h"
#include "securities/CCMTicker.h"
#include "securities/CDBSnapShot.h"
#include "securities/CFOTicker.h"
#include "securities/CTickerSelector.h"
#include "securities/CTickerThrdHndlr.h"

void InstallSecurities() {
    ThreadObjectFactory::SetHandlerCreator(kKindTickerThrdHndlr, []() -> CWnd* { return new CTickerThrdHndlr; });
    shell::SetViewClass(kKindCMTicker, RUNTIME_CLASS(CCMTicker));
    shell::SetViewClass(kKindFOTicker, RUNTIME_CLASS(CFOTicker));
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_DBSNAPSHOT)
            CDBSnapShot::Open(nullptr);
        else if (other)
            other(frame, command, slot);
    };
    hooks.showCommandDialog = [other = hooks.showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_TICKER_SELECTION) {
            CTickerSelector dialog(nullptr);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
}
