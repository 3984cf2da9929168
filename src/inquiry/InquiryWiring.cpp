/*
 * Connects the criteria window and the inquiry dialogs to the shell: one function registers the
 * window class with its colours, the other puts handlers into the shell's hooks. The two command
 * hooks form a chain, handling one command each and passing the rest on.
 */
#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/WindowKinds.h"
#include "inquiry/CComInquiryWnd.h"
#include "common/CommandIds.h"
#include "inquiry/CActiveSec.h"
#include "inquiry/CBuyBack.h"
#include "inquiry/CLiqSchUI.h"
#include "inquiry/CMarketMovement.h"
#include "inquiry/InquiryDialogs.h"

void InstallInquiryWindows() {
    shell::SetViewClass(kKindComInquiryWnd, RUNTIME_CLASS(CComInquiryWnd));
    RegisterColourRecord({kKindComInquiryWnd, sizeof(COLOR_INQUIRY),
                          WindowColourRecord<CComInquiryWnd, COLOR_INQUIRY, &CComInquiryWnd::Colours>});
}

void InstallInquiryDialogs() {
    InstallBuyBackWindow();
    // The capture is evaluated before the assignment, so other holds the previous handler. Without
    // it, commands installed earlier would stop working; it may be empty, hence the test before
    // the call.
    shell::GetHooks().showCommandDialog = [other = shell::GetHooks().showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_MARKET_MOVEMENT) {
            CMarketMovement dialog(frame);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
    shell::GetHooks().showToolWindow = [other = shell::GetHooks().showToolWindow](CWnd* frame, unsigned command,
                                                                                    int slot) {
        if (command == ID_ACTIVE_SECURITY_LIST) {
            if (!CActiveSec::OpenActiveSecList())
                ::MessageBox(frame ? frame->GetSafeHwnd() : nullptr, "Active Security List couldnot be invoked",
                             "VRAN-FXD", MB_OK);
        } else if (other) {
            other(frame, command, slot);
        }
    };
    // Replaces any earlier handler instead of chaining to it.
    shell::GetHooks().openLiquiditySchedule = []() -> CWnd* {
        auto* dialog = new CLiqSchUI;
        // The dialog is modeless and outlives this call, so it lives on the heap. When Create
        // fails it is deleted here and the caller gets null.
        if (!dialog->Create(CLiqSchUI::IDD, nullptr)) {
            delete dialog;
            return nullptr;
        }
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    };
}
