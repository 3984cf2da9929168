// What the validating edit tells its view, in which order, and that each
// posted record is the edit's own copy of that moment.
#include <memory>

#include "UiTestSupport.h"
#include "ui/CGEdit.h"

using namespace uitest;

namespace {

struct EditNotify : UiTest {
    // Builds a live edit with id 1040 under the fixture's parent and hands over ownership, so a
    // test can destroy it early with reset(). A notifyValue other than 0 makes the edit report
    // keys beyond Tab, Enter and Esc and comes back as the record's flag.
    std::unique_ptr<CGEdit> Make(int kind, int notifyValue = 0, BOOL autoComplete = FALSE, int subKind = -1,
                                 const char* text = "") {
        return std::make_unique<CGEdit>(text, WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 1040,
                                        static_cast<uint32_t>(kind), notifyValue, autoComplete, subKind);
    }
};

TEST_F(EditNotify, NotifyValueReportsEveryKeyFirstWithItsFlag) {
    auto e = Make(CGEdit::kDigits, 5);
    Key(e->m_hWnd, 'A');
    Key(e->m_hWnd, VK_TAB);
    // These notifications are posted, so parent.seen stays empty until the queue has been pumped.
    PumpPending();
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{'A', VK_TAB}));  // Tab once: not again after the step
    EXPECT_EQ(parent.seen[0].flag, 5);
    EXPECT_EQ(parent.seen[0].id, 1040u);
    EXPECT_EQ(parent.seen[0].value, 1);  // the key message's flags word
}

TEST_F(EditNotify, WithoutNotifyValueOnlyTabEnterEscAfterTheKindsStep) {
    auto e = Make(CGEdit::kDigits);
    // The casts give the list one element type; a char and the int key codes together would not
    // form an initializer list.
    for (UINT k : {UINT('1'), UINT(VK_TAB), UINT(VK_LEFT), UINT(VK_RETURN), UINT(VK_ESCAPE)}) Key(e->m_hWnd, k);
    PumpPending();
    // The digit and the left arrow are missing: without a notify value only the three dialog keys
    // are reported, in the order they were pressed.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{VK_TAB, VK_RETURN, VK_ESCAPE}));
    for (const auto& s : parent.seen) EXPECT_EQ(s.flag, 0);
}

TEST_F(EditNotify, AutoCompleteReportsNothing) {
    auto e = Make(CGEdit::kFree, 0, TRUE);
    // The same three keys are reported by an edit made without auto-complete, so the empty list
    // comes from that argument alone.
    for (UINT k : {UINT(VK_TAB), UINT(VK_RETURN), UINT(VK_ESCAPE)}) Key(e->m_hWnd, k);
    PumpPending();
    EXPECT_TRUE(parent.seen.empty());
}

TEST_F(EditNotify, FocusCodesCarryTheirFlagsAndDoubleClickIsSent) {
    auto e = Make(CGEdit::kFree, 0, FALSE, -1, "USDINR");
    auto other = Make(CGEdit::kFree);
    e->SetFocusNotify(3);
    // The setter answers the value it replaces, here the initial 0.
    EXPECT_EQ(e->SetKillFocusNotify(4), 0);
    e->SetFocus();
    int s = -1, end = -1;
    e->GetSel(s, end);
    EXPECT_EQ(std::make_pair(s, end), std::make_pair(0, 6));  // all selected on focus
    // Moving the focus is what makes the first edit report its loss. The second edit has no focus
    // flags set, so its own gain adds no code to the list.
    other->SetFocus();
    PumpPending();
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{7, 8}));
    EXPECT_EQ(parent.seen[0].flag, 3);
    EXPECT_EQ(parent.seen[1].flag, 4);

    parent.seen.clear();
    EXPECT_FALSE(e->SetDblClkNotify(TRUE));
    // inCall is raised only around the SendMessage, which tells a notification that arrives inside
    // the call from one that comes through the queue. No PumpPending follows, so a posted one
    // would leave the list empty.
    parent.inCall = 1;
    ::SendMessage(e->m_hWnd, WM_LBUTTONDBLCLK, 0x0001u, MAKELPARAM(5, 5));
    parent.inCall = 0;
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{257}));
    EXPECT_TRUE(parent.seen[0].sent);
    EXPECT_EQ(parent.seen[0].value, static_cast<int>(0x0001u));
    EXPECT_EQ(parent.seen[0].flag, 1);
}

TEST_F(EditNotify, EachPostedRecordKeepsItsOwnKeyAndOutlivesTheEdit) {
    // With a notify value set, both letters are reported. Their key messages carry different flag
    // words, so the two records can be told apart.
    auto e = Make(CGEdit::kFree, 9);
    ::SendMessage(e->m_hWnd, WM_KEYDOWN, 'B', MAKELONG(1, 0x30));
    ::SendMessage(e->m_hWnd, WM_KEYDOWN, 'C', MAKELONG(2, 0x2E));
    e.reset();  // the edit dies before the view reads its notifications
    PumpPending();
    // Were both messages to share one record, the second key would overwrite the first and both
    // would read as 'C'.
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{'B', 'C'}));
    EXPECT_EQ(parent.seen[0].value, static_cast<int>(MAKELONG(1, 0x30)));
    EXPECT_EQ(parent.seen[1].value, static_cast<int>(MAKELONG(2, 0x2E)));
}

TEST_F(EditNotify, AttachedEditReportsItsDialogControlsId) {
    // For a child window the menu parameter carries the control id, which is why 1042 is cast to
    // HMENU.
    HWND raw = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent.m_hWnd,
                                reinterpret_cast<HMENU>(1042), nullptr, nullptr);
    // This constructor is given no id, so the id in the record has to come from the attached
    // window.
    CGEdit e(CGEdit::kDate, FALSE, -1);
    ASSERT_TRUE(e.SubclassWindow(raw));
    Key(raw, VK_RETURN);
    PumpPending();
    ASSERT_EQ(parent.seen.size(), 1u);
    EXPECT_EQ(parent.seen[0].id, 1042u);
}

TEST_F(EditNotify, KeptEnabledLookSkipsTheDisabledDrawing) {
    auto kept = Make(CGEdit::kFree, 0, FALSE, -1, "WWW");
    kept->SetKeepEnabledLook(TRUE);
    auto plain = Make(CGEdit::kFree, 0, FALSE, -1, "WWW");
    kept->EnableWindow(FALSE);
    plain->EnableWindow(FALSE);
    // Draws the edit into a memory bitmap through WM_PRINTCLIENT, so nothing lying over the window
    // can change the result. The bitmap has the size of the edit's rectangle, and the pixel at 100
    // lies to the right of the short text.
    auto shot = [](CGEdit& e) {
        CMemoryDC dc(190, 22);
        e.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        return dc.GetPixel(100, 10);  // the field's background
    };
    EXPECT_EQ(shot(*kept), GetSysColor(COLOR_WINDOW));
    EXPECT_NE(shot(*plain), GetSysColor(COLOR_WINDOW));
}

TEST_F(EditNotify, KeepTabAsksTheDialogForTab) {
    auto e = Make(CGEdit::kFree);
    EXPECT_FALSE(e->SendMessage(WM_GETDLGCODE) & DLGC_WANTTAB);
    // The two checks before and after this line differ only by this switch, so the Tab bit has to
    // come from it.
    e->SetKeepTab(TRUE);
    EXPECT_TRUE(e->SendMessage(WM_GETDLGCODE) & DLGC_WANTTAB);
    EXPECT_TRUE(e->SendMessage(WM_GETDLGCODE) & DLGC_WANTCHARS);  // the edit's own answer stays
}

}  // namespace
