// A client dialog run modally on the client bench: its controls read and
// pressed by id, a list click, a picture of it as shown, and Run, which
// plays the steps inside the dialog's modal loop and presses Exit after them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ClientFixture.h"
#include "limits/CClientListDialog.h"
#include "platform/gfx/Images.h"
#include "platform/window/Window.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace limitstest {

template <class Dialog>
class ClientDialogTest : public ClientTest {
protected:
    using C = CClientListDialog;

    HWND Item(UINT id) { return ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)); }
    std::string Text(UINT id) {
        char text[256] = {};
        ::GetWindowText(Item(id), text, sizeof text);
        return text;
    }
    void Type(UINT id, const std::string& text) { ::SetWindowText(Item(id), text.c_str()); }
    void Press(UINT id) { ::SendMessage(Item(id), BM_CLICK, 0, 0); }
    bool Enabled(UINT id) { return ::IsWindowEnabled(Item(id)); }
    bool Focused(UINT id) { return ::GetFocus() == Item(id); }
    std::string Status() { return dialog->GetStatusText(); }
    void Click(int row) {
        for (int r = 0; r < dialog->List().GetItemCount(); ++r)
            dialog->List().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
        NMHDR hdr{Item(C::kList), C::kList, NM_CLICK};
        dialog->SendMessage(WM_NOTIFY, C::kList, reinterpret_cast<LPARAM>(&hdr));
    }
    // Pumps nothing: a step that pumps would run itself again.
    void Save(const char* name) {
        ::RedrawWindow(dialog->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    // Runs the dialog with the steps, the first waiting until it is shown.
    void Run(std::vector<std::function<void()>> steps) {
        dialog = std::make_unique<Dialog>(nullptr);
        testsupport::ModalScript script;
        script.Add([this] { return dialog->GetSafeHwnd() && ::IsWindowVisible(dialog->GetSafeHwnd()); });
        for (auto& s : steps)
            script.Add([s] {
                s();
                return true;
            });
        script.Add([this] {
            if (dialog->GetSafeHwnd() && ::IsWindowVisible(dialog->GetSafeHwnd())) Press(C::kExit);
            return true;
        });
        script.Start();
        dialog->DoModal();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Abandoned(), 0);
    }

    std::unique_ptr<Dialog> dialog;
};

}  // namespace limitstest
