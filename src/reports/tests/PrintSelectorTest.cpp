// The report printing option: how each key and the close box answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Framework.h"
#include "reports/CPrintSelector.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

// Holds the modifier down around the key press and releases it afterwards, so 'Y' with VK_MENU
// arrives as Alt+Y and a later Press starts with no modifier held. A modifier of 0 sends the key
// alone.
void Press(UINT key, UINT modifier = 0) {
    if (modifier) platform::display::InjectKey(modifier, true);
    platform::display::InjectKeyPress(key);
    if (modifier) platform::display::InjectKey(modifier, false);
}

class PrintSelector : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
    // Runs the dialog with the steps; each runs once the dialog shows.
    INT_PTR Run(CPrintSelector& d, std::vector<std::function<bool()>> steps) {
        // DoModal does not return until the dialog closes, so all steps have to be queued and
        // started before it. A step that returns false is not finished yet, which is how steps
        // wait for the dialog.
        testsupport::ModalScript script;
        script.Add([&d] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
        for (auto& s : steps) script.Add(s);
        script.Start();
        const INT_PTR r = d.DoModal();
        // Messages still queued when the dialog ends are handled before the script is checked for
        // steps that were left over.
        testsupport::PumpPending();
        EXPECT_TRUE(script.Done()) << script.Remaining();
        return r;
    }
};

// One way to answer: tickSave sets the Save box before the key is sent, and printNow and save are
// the choices expected afterwards. A modifier of 0 means none.
struct KeyCase {
    const char* name;
    UINT key;
    UINT modifier;
    bool tickSave;
    int printNow;
    int save;
};
const KeyCase kKeys[] = {
    {"Enter", VK_RETURN, 0, false, 1, 0},
    {"Alt+Y", 'Y', VK_MENU, true, 1, 1},
    {"Alt+N", 'N', VK_MENU, false, 0, 0},
};

TEST_F(PrintSelector, EnterAndTheMnemonicsAnswer) {
    for (const KeyCase& c : kKeys) {
        CPrintSelector d;
        d.m_Prompt = "Do you want to print Interactive Reports ?";
        Run(d, {[&] {
                    // Ticked by message and not by key, so the case depends only on the answering
                    // key.
                    if (c.tickSave) d.SendDlgItemMessage(CPrintSelector::kSave, BM_SETCHECK, BST_CHECKED, 0);
                    Press(c.key, c.modifier);
                    return true;
                },
                [&] { return d.m_Closed == 1; }});
        EXPECT_EQ(d.GetPrintChoice(), c.printNow) << c.name;
        EXPECT_EQ(d.GetSaveChoice(), c.save) << c.name;
    }
}

// The Save box is reached by keys: Shift+Tab from Yes, Space ticks it, and
// Alt+Y answers Yes with the choice to be saved.
TEST_F(PrintSelector, TheSaveBoxIsTickedByKeys) {
    CPrintSelector d;
    d.m_Prompt = "Do you want to print Broadcast Reports ?";
    // Kept outside the steps because the comparison after Run still needs both handles once the
    // dialog is gone.
    HWND focused = nullptr, saveBox = nullptr;
    Run(d, {[&] {
                saveBox = ::GetDlgItem(d.GetSafeHwnd(), CPrintSelector::kSave);
                Press(VK_TAB, VK_SHIFT);
                return true;
            },
            [&] {
                focused = ::GetFocus();
                // The injected Shift+Tab is handled by the dialog's own loop, so this step waits
                // for the focus to move. Sending Space earlier could reach the Yes button instead.
                if (focused != saveBox) return false;
                Press(VK_SPACE);
                return true;
            },
            [&] {
                // Waits until Space has really ticked the box. Alt+Y sent before that could close
                // the dialog with the choice still unsaved.
                if (d.SendDlgItemMessage(CPrintSelector::kSave, BM_GETCHECK, 0, 0) != BST_CHECKED) return false;
                Press('Y', VK_MENU);
                return true;
            },
            [&] { return d.m_Closed == 1; }});
    EXPECT_EQ(focused, saveBox);
    EXPECT_EQ(d.GetPrintChoice(), 1);
    EXPECT_EQ(d.GetSaveChoice(), 1);
}

// Escape does nothing; the close box answers No, not saved, whatever the box.
TEST_F(PrintSelector, EscapeIsSwallowedAndTheCloseBoxSaysNo) {
    CPrintSelector d;
    d.m_Prompt = "Do you want to print Broadcast Reports ?";
    bool openAfterEscape = false;
    std::string prompt;
    Run(d, {[&] {
                // Ticked first so that the final GetSaveChoice of 0 proves that the close box
                // discards a tick, not merely that there was none.
                d.SendDlgItemMessage(CPrintSelector::kSave, BM_SETCHECK, BST_CHECKED, 0);
                prompt = testsupport::WindowText(::GetDlgItem(d.GetSafeHwnd(), CPrintSelector::kPrompt));
                ::RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_TRUE(platform::display::SaveWindowPng(d.GetSafeHwnd(),
                                                             testsupport::OutputPath("print_selector.png")));
                Press(VK_ESCAPE);
                return true;
            },
            [] { return true; },  // the key is handled in between
            [&] {
                // Read one step after Escape was injected, and stored, because the dialog is
                // closed by the time the result is checked.
                openAfterEscape = d.m_Closed == 0 && ::IsWindowVisible(d.GetSafeHwnd());
                return true;
            },
            [&] {
                // SendMessage returns only after the command is handled, so no further step is
                // needed to wait for m_Closed.
                d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }});
    EXPECT_EQ(prompt, "Do you want to print Broadcast Reports ?");
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(d.m_Closed, 1);
    EXPECT_EQ(d.GetPrintChoice(), 0);
    EXPECT_EQ(d.GetSaveChoice(), 0);
}

}  // namespace
