#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "inquiry/CComInquiryWnd.h"
#include "common/CommandIds.h"
#include "inquiry/CLiqSchUI.h"
#include "inquiry/CMarketMovement.h"
#include "inquiry/InquiryDialogs.h"

void InstallInquiryWindows() { shell::SetViewClass(kKindComInquiryWnd, RUNTIME_CLASS(CComInquiryWnd)); }

void InstallInquiryDialogs() {
    shell::GetHooks().showCommandDialog = [other = shell::GetHooks().showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_MARKET_MOVEMENT) {
            CMarketMovement dialog(frame);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
    shell::GetHooks().openLiquiditySchedule = []() -> CWnd* {
        auto* dialog = new CLiqSchUI;
        if (!dialog->Create(CLiqSchUI::IDD, nullptr)) {
            delete dialog;
            return nullptr;
        }
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    };
}
