// The theme name dialog: names typed into its edit and confirmed, the nine
// characters a file name cannot hold refused with the box and the dialog kept
// open, the 25-character limit, and its picture.
#include <gtest/gtest.h>

#include "../../ui/tests/MdiTestSupport.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "themes/CSaveUserTheme.h"

namespace {

// DoModal returns only after the dialog has closed, so each test queues its typing and button
// presses as script steps and starts the script beforehand; the steps then run inside the dialog's
// own message loop.
struct SaveUserTheme : mditest::MdiTest {
    // Runs the dialog with the name typed and OK pressed; the result.
    INT_PTR Run(CSaveUserTheme& dialog, const std::string& name) {
        testsupport::ModalScript script;
        script.Add([&] {
            // The dialog has no window until DoModal creates it. Returning false has the step
            // tried again later.
            if (!dialog.GetSafeHwnd() || !::IsWindowVisible(dialog.GetSafeHwnd())) return false;
            dialog.SetDlgItemText(CSaveUserTheme::kName, name.c_str());
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
        script.Start();
        return dialog.DoModal();
    }
    // Pending paints are handled first so that they show in the picture. The result is false when
    // no picture could be composed or saved.
    static bool SavePicture(HWND hwnd, const std::string& name) {
        testsupport::PumpPending();
        auto shot = platform::display::Compose(hwnd);
        return shot && shot->SavePng(testsupport::OutputPath(name));
    }
};

TEST_F(SaveUserTheme, AcceptsNamesAFileNameCanHold) {
    // Dots, brackets, blanks and the empty name pass, and so does a name of exactly 25 characters.
    const std::vector<std::string> names{"Evening Layout (Modified)", "v1.2 [desk]", "", std::string(25, 'x')};
    for (const std::string& name : names) {
        CSaveUserTheme dialog(main);
        ASSERT_EQ(Run(dialog, name), IDOK) << name;
        EXPECT_EQ(dialog.m_strThemeName, name);
    }
    // None of the names may have raised a message box.
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());
}

TEST_F(SaveUserTheme, RefusesEachOfTheNineCharactersAndStaysOpen) {
    for (char c : std::string("\\/:*?\"<>|")) {
        // Cleared on each pass, so the comparison below finds exactly one box for this character.
        platform::MessageBoxService::Instance().Clear();
        CSaveUserTheme dialog(main);
        std::string typed;
        testsupport::ModalScript script;
        script.Add([&] {
            if (!dialog.GetSafeHwnd() || !::IsWindowVisible(dialog.GetSafeHwnd())) return false;
            dialog.SetDlgItemText(CSaveUserTheme::kName, (std::string("a") + c + "b").c_str());
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
        // Runs after the refused OK. It can read the edit only because the dialog is still open,
        // and its Cancel is what ends DoModal: a result of IDOK would mean the name had been
        // accepted.
        script.Add([&] {
            // Refused: still open, the name as typed.
            dialog.GetDlgItemText(CSaveUserTheme::kName, typed);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
        script.Start();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c;
        EXPECT_EQ(typed, std::string("a") + c + "b");
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
                  std::vector<std::string>{"Theme Name cannot contain \\/:*?\"<>|"});
    }
    // Twenty-six characters of wording and the nine refused ones make 35, which shows that the
    // escapes in the literal add nothing to the text.
    EXPECT_EQ(std::string("Theme Name cannot contain \\/:*?\"<>|").size(), 35u);
}

TEST_F(SaveUserTheme, HoldsTwentyFiveCharacters) {
    CSaveUserTheme dialog(main);
    // Starts at 0, so the final check fails if the step never ran.
    LRESULT limit = 0;
    testsupport::ModalScript script;
    script.Add([&] {
        if (!dialog.GetSafeHwnd() || !::IsWindowVisible(dialog.GetSafeHwnd())) return false;
        // The edit itself is asked for its limit, which has to happen inside the step, while the
        // control exists.
        limit = ::SendMessage(::GetDlgItem(dialog.GetSafeHwnd(), CSaveUserTheme::kName), EM_GETLIMITTEXT, 0, 0);
        dialog.SetDlgItemText(CSaveUserTheme::kName, "Night");
        testsupport::PumpPending();
        EXPECT_TRUE(SavePicture(dialog.GetSafeHwnd(), "save_theme_dialog.png"));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    script.Start();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(limit, CSaveUserTheme::kMaxName);
}

}  // namespace
