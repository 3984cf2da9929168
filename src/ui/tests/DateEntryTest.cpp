// The date kind's popup calendar, stepping through the expiry dates, and the
// calendar pick dialog.
#include <memory>

#include "UiTestSupport.h"
#include "ui/CCalCtrlDlg.h"
#include "ui/CGEdit.h"

using namespace uitest;

namespace {

// Drives a date edit by key messages and checks its text, its popup calendar and the modal
// calendar dialog that can take the popup's place. The fixture gives the fake services three
// expiry dates, and the tests step through that list. Keys sent with Key act at once, while the
// Tab that the dialog passes on is posted and reaches the parent only after a pump.
struct DateEntry : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        services.expiryDates = {Ole(2024, 1, 25), Ole(2024, 2, 29), Ole(2024, 3, 28)};
    }
    // The y offset lets a test place a second edit, as for the focus change, or one near the
    // parent's bottom.
    std::unique_ptr<CGEdit> Make(int y = 10) {
        return std::make_unique<CGEdit>("", WS_VISIBLE, CRect(10, y, 200, y + 22), &parent, 1042, CGEdit::kDate, 0,
                                        FALSE, -1);
    }
};

TEST_F(DateEntry, DateTextsHaveTwoDigitDays) {
    // The third SYSTEMTIME field is the day of the week, left 0; the day of the month is the
    // fourth.
    EXPECT_EQ(CGEdit::DateText(SYSTEMTIME{2024, 3, 0, 5, 0, 0, 0, 0}), "05MAR2024");
    EXPECT_EQ(CGEdit::DateText(SYSTEMTIME{2024, 3, 0, 15, 0, 0, 0, 0}), "15MAR2024");
}

TEST_F(DateEntry, DownOpensThePopupOnTheFirstExpiryAndLeftRightStep) {
    auto e = Make();
    e->SetFocus();
    Key(e->m_hWnd, VK_DOWN);
    ASSERT_NE(e->GetPopupCalendar(), nullptr);
    EXPECT_EQ(TextOf(*e), "25JAN2024");
    // A child of the main window, below the edit, id 1005.
    EXPECT_EQ(::GetParent(e->GetPopupCalendar()->m_hWnd), parent.m_hWnd);
    EXPECT_EQ(e->GetPopupCalendar()->GetDlgCtrlID(), 1005);
    CRect er, cr;
    e->GetWindowRect(&er);
    e->GetPopupCalendar()->GetWindowRect(&cr);
    EXPECT_EQ(cr.top, er.bottom);
    EXPECT_EQ(cr.left, er.left);
    // Stepping goes round: Right from the last date, 28MAR2024, returns to the first, and Left
    // from the first goes to the last.
    for (const char* want : {"29FEB2024", "28MAR2024", "25JAN2024"}) {
        Key(e->m_hWnd, VK_RIGHT);
        EXPECT_EQ(TextOf(*e), want);
    }
    Key(e->m_hWnd, VK_LEFT);
    EXPECT_EQ(TextOf(*e), "28MAR2024");
    SYSTEMTIME sel{};
    // The calendar's own selection must follow the text, here to March.
    e->GetPopupCalendar()->GetCurSel(&sel);
    EXPECT_EQ(sel.wMonth, 3);
    Key(e->m_hWnd, VK_ESCAPE);
    EXPECT_EQ(e->GetPopupCalendar(), nullptr);
}

TEST_F(DateEntry, SteppingOffLeavesTheDateAndEmptyListDoesNothing) {
    auto e = Make();
    // With stepping off, Down still writes the first expiry, but Right no longer changes it.
    e->SetDateStepping(FALSE);
    Key(e->m_hWnd, VK_DOWN);
    Key(e->m_hWnd, VK_RIGHT);
    EXPECT_EQ(TextOf(*e), "25JAN2024");
    Key(e->m_hWnd, VK_UP);
    services.expiryDates.clear();
    auto none = Make(50);
    Key(none->m_hWnd, VK_DOWN);
    EXPECT_EQ(none->GetPopupCalendar(), nullptr);
}

TEST_F(DateEntry, NearTheBottomThePopupOpensAbove) {
    // The parent ends at 400 + 368 = 768, and the edit's bottom lies at least 342 below its top,
    // so at most 26 pixels remain under the edit.
    parent.MoveWindow(0, 400, 600, 368);
    auto e = Make(320);
    Key(e->m_hWnd, VK_DOWN);
    ASSERT_NE(e->GetPopupCalendar(), nullptr);
    CRect er, cr;
    e->GetWindowRect(&er);
    e->GetPopupCalendar()->GetWindowRect(&cr);
    EXPECT_EQ(cr.bottom, er.top);
    EXPECT_LE(cr.bottom, 768);
}

TEST_F(DateEntry, DoubleClickClosesThePopupAndKeepsThePickedDate) {
    auto e = Make();
    Key(e->m_hWnd, VK_DOWN);
    CMonthCalCtrl* cal = e->GetPopupCalendar();
    ASSERT_NE(cal, nullptr);
    // Stands for the calendar's double-click notification. SendMessage returns only when it is
    // handled, so the local NMHDR lives long enough; cal must not be used afterwards, as the popup
    // is gone.
    NMHDR dbl{cal->m_hWnd, CGEdit::kPopupCalendarId, NM_DBLCLK};
    e->SendMessage(WM_NOTIFY, dbl.idFrom, reinterpret_cast<LPARAM>(&dbl));
    EXPECT_EQ(e->GetPopupCalendar(), nullptr);
    EXPECT_EQ(TextOf(*e), "25JAN2024");
}

TEST_F(DateEntry, LosingTheFocusClosesThePopup) {
    auto e = Make();
    auto other = Make(60);
    e->SetFocus();
    Key(e->m_hWnd, VK_DOWN);
    ASSERT_NE(e->GetPopupCalendar(), nullptr);
    other->SetFocus();
    EXPECT_EQ(e->GetPopupCalendar(), nullptr);
}

TEST_F(DateEntry, CalendarDialogTabWritesTheDateClosesAndPostsTab) {
    auto e = Make();
    e->m_bUseCalendarDlg = true;
    e->SetFocus();
    bool shown = false;
    CRect dlgRect;
    std::string textMeanwhile;
    // Inside the modal run: step right, then Tab.
    CModalDriver driver;
    // Returns false while some other window is active and true once it has dealt with the calendar
    // dialog.
    driver.act = [&](CWnd* active) {
        auto* cal = dynamic_cast<CCalCtrlDlg*>(active);
        if (!cal) return false;
        shown = true;
        cal->GetWindowRect(&dlgRect);
        // Read while the dialog is still open: opening it has already written the first expiry
        // into the edit.
        textMeanwhile = TextOf(*e);
        // The keys go straight to the dialog's PreTranslateMessage, so the test depends on no
        // queue or focus.
        MSG right{cal->Calendar().m_hWnd, WM_KEYDOWN, VK_RIGHT, 1, 0, {0, 0}};
        EXPECT_TRUE(cal->PreTranslateMessage(&right));
        MSG tab{cal->Calendar().m_hWnd, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
        cal->PreTranslateMessage(&tab);
        return true;
    };
    ASSERT_TRUE(driver.Start());
    Key(e->m_hWnd, VK_DOWN);  // runs the dialog until Tab ends it
    ASSERT_TRUE(shown);
    EXPECT_EQ(textMeanwhile, "25JAN2024");
    CRect er;
    e->GetWindowRect(&er);
    EXPECT_EQ(dlgRect.TopLeft(), CPoint(er.left, er.bottom));
    EXPECT_EQ(TextOf(*e), "29FEB2024");
    PumpPending();  // the Tab posted to the edit
    ASSERT_FALSE(parent.seen.empty());
    EXPECT_EQ(parent.seen.back().code, static_cast<UINT>(VK_TAB));
    driver.DestroyWindow();
}

}  // namespace
