/*
 * Registers the folder's windows and dialogs with the places that create them by kind or command.
 * One call to Install sets the print target, the creators, the view classes and the colour
 * records, then wraps two shell hooks so that their earlier handlers still get the commands not
 * taken here.
 */
#include "securities/SecuritiesWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "runtime/ThreadObjectFactory.h"
#include "securities/CAssetWindow.h"
#include "securities/CCMTicker.h"
#include "securities/CDBSnapShot.h"
#include "securities/CFOTicker.h"
#include "securities/CSecurityDescriptorWnd.h"
#include "securities/CShortDescriptor.h"
#include "securities/CTickerSelector.h"
#include "securities/CTickerThrdHndlr.h"
#include "securities/SecuritiesPrintView.h"

namespace securities {

void Install() {
    // Static because its address is handed to two setters and has to stay valid after Install
    // returns.
    static CSecuritiesPrintAdapter printAdapter;
    CShortDescriptor::SetPrintView(&printAdapter);
    SetSecListPrintTarget(&printAdapter);
    ThreadObjectFactory::SetHandlerCreator(kKindTickerThrdHndlr, []() -> CWnd* { return new CTickerThrdHndlr; });
    shell::SetViewClass(kKindAssetWindow, RUNTIME_CLASS(CAssetWindow));
    shell::SetViewClass(kKindCMTicker, RUNTIME_CLASS(CCMTicker));
    shell::SetViewClass(kKindFOTicker, RUNTIME_CLASS(CFOTicker));
    RegisterColourRecord({kKindAssetWindow, sizeof(COLOR_INDEX),
                          WindowColourRecord<CStripGridView, COLOR_INDEX, &CStripGridView::Colours>});
    // Both ticker kinds use the colour record type and accessor of CGTicker.
    for (int kind : {kKindCMTicker, kKindFOTicker})
        RegisterColourRecord({kind, sizeof(COLOR_TICKER), WindowColourRecord<CGTicker, COLOR_TICKER, &CGTicker::Colours>});
    CMarketWatch::SetDescriptorMaker([] { return std::make_unique<CSecurityDescriptorWnd>(); });
    shell::Hooks& hooks = shell::GetHooks();
    // The capture copies the current handler before the assignment replaces it; it may be empty,
    // hence the test before the call.
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_SHORT_DESCRIPTOR)
            CShortDescriptor::Open();
        else if (command == ID_DBSNAPSHOT)
            CDBSnapShot::Open(nullptr);
        else if (other)
            other(frame, command, slot);
    };
    hooks.showCommandDialog = [other = hooks.showCommandDialog](CWnd* frame, unsigned command) {
        // The dialog is modal, so the hook returns after it closes; its result is not used.
        if (command == ID_TICKER_SELECTION) {
            CTickerSelector dialog(nullptr);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
}

}  // namespace securities
