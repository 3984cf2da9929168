// The menu commands whose dialogs the order subsystems own open those
// dialogs in the running terminal, not the stand-in box of a dialog not
// built yet.
#include <gtest/gtest.h>

#include <string>

#include "app/CVRANMain.h"
#include "app/ShellHooks.h"
#include "harness/TerminalHarness.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "test-support/ModalScript.h"
#include "test-support/Pump.h"

namespace {

// Runs each command through the shell's hook, as the frame would, and lets a script find the
// dialog by its caption and cancel it.
TEST(CommandDialogs, OrderEntryDefaultKillSwitchesAndTheClientDialogsOpen) {
    harness::TerminalHarness t;
    ASSERT_TRUE(t.Configure());
    ASSERT_TRUE(t.Start());
    struct Row { unsigned command; const char* caption; };
    const Row rows[] = {{32809, "Order Entry Default"},
                        {32881, "Kill Switch"},
                        {32882, "Trading Member Kill Switch"},
                        {32808, "Client Master"},
                        {32859, "Debarred Client Master"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        // Emptied for each command, so that the boxes checked at the end of the round belong to
        // this one.
        platform::MessageBoxService::Instance().Clear();
        bool seen = false;
        testsupport::ModalScript script;
        script.Add([&] {
            // The exact caption is the proof that the right dialog opened. Until it exists the
            // step returns false and is tried again.
            HWND dialog = ::FindWindow(nullptr, row.caption);
            if (!dialog) return false;
            seen = true;
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        // Started before the command, because a modal dialog keeps the call below from returning
        // until the script has cancelled it.
        script.Start();
        shell::GetHooks().showCommandDialog(t.Frame(), row.command);
        testsupport::PumpUntil([&] { return script.Done(); });
        EXPECT_TRUE(seen);
        EXPECT_EQ(script.Abandoned(), 0);
        for (const auto& box : platform::MessageBoxService::Instance().Log())
            EXPECT_EQ(box.text.find("not built yet"), std::string::npos) << box.text;
    }
    EXPECT_TRUE(t.Close());
}

}  // namespace
