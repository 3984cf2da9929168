/*
 * Binds the two bulk trade dialogs to their menu commands by wrapping the shell's command hook,
 * and installs the session-backed link they use.
 */
#include "posttrade/BulkUploadWiring.h"

#include <memory>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "posttrade/BlkTrdModUpld.h"
#include "posttrade/CBlkTrdCxlUpld.h"
#include "posttrade/CBulkTradeLink.h"

void InstallBulkUploads() {
    static std::unique_ptr<CAppBulkTradeLink> link;
    CAppSession* session = GetAppSession();
    // Cleared first, because the next assignment destroys any earlier link while the global would
    // still point at it.
    SetBulkTradeLink(nullptr);
    link = session != nullptr ? std::make_unique<CAppBulkTradeLink>(*session) : nullptr;
    SetBulkTradeLink(link.get());
    shell::Hooks& hooks = shell::GetHooks();
    // The capture copies the earlier hook before the assignment replaces it, so other commands
    // still reach it.
    hooks.showCommandDialog = [other = hooks.showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_BULK_TRADE_CANCELLATION) {
            CBlkTrdCxlUpld dialog(nullptr);
            dialog.DoModal();
        } else if (command == ID_BULK_TRADE_MODIFICATION) {
            BlkTrdModUpld dialog(nullptr);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
}
