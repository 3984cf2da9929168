/*
 * Wraps the shell's command-dialog hook: the multiple trade command opens its dialog modally, and
 * other commands go on to the handler installed before, if there was one.
 */
#include "posttrade/MultipleTradeWiring.h"

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "posttrade/CMultipleTradeCxl.h"

void InstallMultipleTrade() {
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showCommandDialog = [other = hooks.showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_MULTIPLE_TRADE_CXL_MOD) {
            CMultipleTradeCxl dialog(nullptr);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
}
