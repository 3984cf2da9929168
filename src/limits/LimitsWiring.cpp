#include "limits/LimitsWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "limits/CClientDetails.h"
#include "limits/CClientMasterUpdt.h"
#include "limits/CDebarredClient.h"
#include "limits/CLimitsSheet.h"
#include "limits/CResetPassword.h"
#include "limits/CResetUserDlg.h"
#include "limits/CTrdModStatus.h"
#include "limits/CUnlockUser.h"
#include "limits/CUsrBrLimitsSheet.h"

void InstallLimits() {
    ClientDetailsMaker() = []() -> std::unique_ptr<IClientDetails> { return std::make_unique<CClientDetails>(); };
    ClientMasterMaker() = []() -> std::unique_ptr<IClientMasterUpdt> { return std::make_unique<CClientMasterUpdt>(); };
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showCommandDialog = [other = hooks.showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_CLIENT_MASTER) {
            CClientMasterUpdt dialog(nullptr);
            dialog.DoModal();
        } else if (command == ID_DEBARRED_CLIENT_MASTER) {
            CDebarredClient dialog(nullptr);
            dialog.DoModal();
        } else if (command == ID_ORDER_LIMITS) {
            CLimitsSheet::RunCommand();
        } else if (command == ID_RESET_PASSWORD) {
            CResetPassword dialog(nullptr);
            dialog.DoModal();
        } else if (command == ID_RESET_USER_ID) {
            CResetUserDlg dialog(nullptr);
            dialog.DoModal();
        } else if (command == ID_TRADE_MOD_COL_TRADE_CXL_STATUS) {
            CTrdModStatus dialog(nullptr);
            dialog.DoModal();
        } else if (command == ID_UNLOCK_USER) {
            CUnlockUser dialog(nullptr);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_USER_BRANCH_LIMITS) return CUsrBrLimitsSheet::RunCommand(frame);
        if (other) other(frame, command, slot);
    };
}
