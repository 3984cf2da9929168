// The numeric filter on a live edit window: it reads the text and caret
// through the control's messages and writes the corrected text back.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/ControlDefs.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "test-support/WindowText.h"

namespace {

using testsupport::WindowText;

// A stand-in edit: DefWindowProc keeps its text, the selection lives here.
DWORD g_selStart = 0;
DWORD g_selEnd = 0;

LRESULT FakeEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == EM_GETSEL) {
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = g_selStart;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = g_selEnd;
        return MAKELONG(static_cast<WORD>(g_selStart), static_cast<WORD>(g_selEnd));
    }
    if (msg == EM_SETSEL) {
        g_selStart = static_cast<DWORD>(wParam);
        g_selEnd = static_cast<DWORD>(lParam);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeFakeEdit(const char* text, DWORD caret) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = FakeEditProc;
        wc.lpszClassName = "FakeNumericEdit";
        return RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND edit = CreateWindowEx(0, "FakeNumericEdit", text, WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    g_selStart = g_selEnd = caret;
    return edit;
}

TEST(FilterNumericInput, CorrectsTheControlAndPutsTheCaretBack) {
    struct Case {
        const char* before;
        DWORD caret;
        const char* after;
        DWORD caretAfter;
    };
    // Limits: 3 integer digits, 2 decimals.
    const Case cases[] = {
        {"12a", 3, "12", 2},    // a letter typed
        {"1a2", 2, "12", 1},    // typed in the middle
        {"12.", 3, "12.", 3},   // accepted as it stands
        {"123456", 1, "", 0},   // pasted text too long
        {"5", 0, "5", 0},       // caret at the start: nothing happens
    };
    for (const auto& c : cases) {
        HWND edit = MakeFakeEdit(c.before, c.caret);
        ASSERT_TRUE(edit);
        CUtility::FilterNumericInput(edit, 3, 2);
        EXPECT_EQ(WindowText(edit), c.after) << c.before;
        EXPECT_EQ(g_selStart, c.caretAfter) << c.before;
        EXPECT_EQ(g_selEnd, c.caretAfter) << c.before;
        DestroyWindow(edit);
    }
    CUtility::FilterNumericInput(nullptr, 3, 2);  // no window: nothing to do
}

}  // namespace
