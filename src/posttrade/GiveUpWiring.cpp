/*
 * Wraps the shell's command-dialog hook: the give-up trades command opens its dialog modally, and
 * other commands go on to the handler installed before, if there was one.
 */
#include "posttrade/GiveUpWiring.h"

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "posttrade/CGiveUpTrdDlg.h"

void InstallGiveUpTrades() {
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showCommandDialog = [other = hooks.showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_GIVE_UP_TRADES) {
            CGiveUpTrdDlg dialog(nullptr);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
}
