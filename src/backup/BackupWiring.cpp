/*
 * Routes the online backup command to its dialog by wrapping the shell's tool-window hook; the
 * earlier hook is captured first, so other commands still reach it.
 */
#include "backup/BackupWiring.h"

#include "app/ShellHooks.h"
#include "backup/COnlineBackUp.h"
#include "common/CommandIds.h"

namespace backup {

void Install() {
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_ONLINE_BACKUP)
            COnlineBackUp::Open(frame);
        else if (other)
            other(frame, command, slot);
    };
}

}  // namespace backup
