#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "inquiry/CComInquiryWnd.h"
#include "inquiry/CLiqSchUI.h"
#include "inquiry/InquiryDialogs.h"

void InstallInquiryWindows() { shell::SetViewClass(kKindComInquiryWnd, RUNTIME_CLASS(CComInquiryWnd)); }

void InstallInquiryDialogs() {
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
