// The framework's control classes over the controls, their attaching to a
// dialog's control with reflected notifications, and the window contexts.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"

namespace {

// Starts the display and registers the control classes once for the whole suite, then gives each
// test a fresh visible parent. Controls are locals of the tests, so their objects are gone before
// TearDown destroys the parent.
struct ControlClasses : ::testing::Test {
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
    CWnd parent;
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400),
                                    nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }
    // A strip 200 wide from x = 10: At(30) is the rectangle from (10, 30) to (210, 52).
    CRect At(int y, int height = 22) const { return CRect(10, y, 210, y + height); }
};

TEST_F(ControlClasses, StandardControlsAnswerThroughTheirMessages) {
    CStatic label;
    ASSERT_TRUE(label.Create("Quantity", WS_CHILD | WS_VISIBLE, At(0), &parent, 1));
    std::string text;
    label.GetWindowText(text);
    EXPECT_EQ(text, "Quantity");

    CButton check;
    ASSERT_TRUE(check.Create("Firm", WS_CHILD | BS_AUTOCHECKBOX, At(30), &parent, 2));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    // The type sits in the low bits of the style and is masked out of the other flags before
    // comparing.
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, At(60), &parent, 3));
    edit.SetWindowText("12345");
    // Positions lie between characters: 1 to 3 selects "23" of 12345, so replacing it with x
    // leaves 1x45.
    edit.SetSel(1, 3);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(1, 3));
    // The form without arguments packs both ends into one value, the start in the low word and the
    // end in the high word: 1 and 3 give 0x00030001.
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(1, 3)));
    edit.ReplaceSel("x");
    edit.GetWindowText(text);
    EXPECT_EQ(text, "1x45");
    edit.SetLimitText(4);
    EXPECT_EQ(edit.GetLimitText(), 4u);

    CComboBox combo;
    // For a drop-down combo the height includes the opened list, hence 110 here and not the 22 of
    // the other controls.
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(10, 90, 210, 200), &parent, 4));
    for (const char* t : {"ALL", "CA", "CE"}) combo.AddString(t);
    combo.SetItemData(2, 1001);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.FindString(-1, "c"), 1);  // a prefix, not case-sensitive
    // The search begins after the index given. From -1 it finds CA at 1; from 1 it goes on to CE
    // at 2.
    EXPECT_EQ(combo.FindString(1, "C"), 2);
    EXPECT_EQ(combo.FindStringExact(-1, "CE"), 2);
    EXPECT_EQ(combo.GetItemData(2), 1001u);
    combo.SetCurSel(2);
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_EQ(text, "CE");
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);

    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, CRect(220, 0, 400, 100), &parent, 5));
    list.AddString("BUY");
    list.InsertString(0, "SELL");
    list.GetText(1, text);
    // SELL was inserted at 0 and moved BUY to 1; without a sort style the list keeps the order of
    // insertion.
    EXPECT_EQ(text, "BUY");
    EXPECT_EQ(list.GetCount(), 2);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_HORZ, CRect(220, 110, 400, 126), &parent, 6));
    // The range is set before the position, because a position is held within the current range.
    bar.SetScrollRange(0, 100);
    bar.SetScrollPos(40);
    EXPECT_EQ(bar.GetScrollPos(), 40);
    // Values outside the expected result, so a call that wrote nothing would be noticed.
    int lo = -1, hi = -1;
    bar.GetScrollRange(&lo, &hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 100));
}

TEST_F(ControlClasses, CommonControlsAnswerThroughTheirMessages) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 150), &parent, 10));
    EXPECT_EQ(list.InsertColumn(0, "Symbol", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, "Qty", LVCFMT_RIGHT, 50), 1);
    EXPECT_EQ(list.InsertItem(0, "USDINR"), 0);
    // Column 0 is the item's own text; further columns are subitems and are filled separately.
    EXPECT_TRUE(list.SetItemText(0, 1, "100"));
    EXPECT_TRUE(list.SetItemData(0, 77));
    EXPECT_EQ(list.GetItemText(0, 0), "USDINR");
    EXPECT_EQ(list.GetItemText(0, 1), "100");
    EXPECT_EQ(list.GetItemData(0), 77u);
    EXPECT_EQ(list.GetColumnWidth(1), 50);
    ASSERT_NE(list.GetHeaderCtrl(), nullptr);
    // A report list keeps a header control of its own, with one item for each inserted column.
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);

    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_CHILD, CRect(0, 160, 300, 180), &parent, 11));
    HDITEM hi{};
    // The mask names the fields that count; a text or width set without its bit is ignored.
    hi.mask = HDI_TEXT | HDI_WIDTH;
    hi.pszText = const_cast<LPSTR>("Price");
    hi.cxy = 60;
    EXPECT_EQ(header.InsertItem(0, &hi), 0);
    EXPECT_EQ(header.GetItemCount(), 1);

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD, CRect(0, 190, 300, 240), &parent, 12));
    tabs.InsertItem(0, "Orders");
    tabs.InsertItem(1, "Trades");
    tabs.SetCurSel(1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD, CRect(0, 250, 300, 280), &parent, 13));
    slider.SetRange(180, 255);
    slider.SetPos(200);
    EXPECT_EQ(slider.GetPos(), 200);
    slider.SetPos(300);
    // 300 is above the range of 180 to 255 and is held at its upper end.
    EXPECT_EQ(slider.GetPos(), 255);
    EXPECT_EQ(slider.GetRangeMin(), 180);

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    // The tool is identified by its window, so the same slider is passed again to remove it.
    EXPECT_TRUE(tips.AddTool(&slider, "Opacity"));
    EXPECT_EQ(tips.GetToolCount(), 1);
    tips.DelTool(&slider);
    EXPECT_EQ(tips.GetToolCount(), 0);
    tips.DestroyWindow();
}

TEST_F(ControlClasses, CalendarsSizeThemselvesAndKeepTheirDates) {
    CMonthCalCtrl cal;
    // Created from a point alone: the calendar works out its size from the month it has to show,
    // which the two rectangles below compare.
    ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CPoint(5, 5), &parent, 1005));
    CRect need, have;
    ASSERT_TRUE(cal.GetMinReqRect(&need));
    cal.GetWindowRect(&have);
    EXPECT_GT(need.Width(), 50);
    EXPECT_GE(have.Width(), need.Width());
    EXPECT_LE(have.Width(), need.Width() + 4);  // with its border
    // The third field is the day of the week: 29 February 2024 was a Thursday, 4 when Sunday is 0.
    // A leap day also shows that the date passes through unchanged.
    const SYSTEMTIME day{2024, 2, 4, 29, 0, 0, 0, 0};
    EXPECT_TRUE(cal.SetCurSel(day));
    SYSTEMTIME got{};
    ASSERT_TRUE(cal.GetCurSel(&got));
    EXPECT_EQ(std::make_tuple(got.wYear, got.wMonth, got.wDay), std::make_tuple(2024, 2, 29));

    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | DTS_SHOWNONE, CRect(250, 5, 400, 27), &parent, 1042));
    EXPECT_TRUE(picker.SetFormat("ddMMMyyyy"));
    EXPECT_TRUE(picker.SetTime(&day));
    // Cleared, so that the 29 checked below comes from the picker and not from the calendar before
    // it.
    got = {};
    EXPECT_EQ(picker.GetTime(&got), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(got.wDay, 29);
    std::string text;
    picker.GetWindowText(text);
    EXPECT_EQ(text, "29Feb2024");
    // A null time means no date, which DTS_SHOWNONE allows; reading then reports GDT_NONE in place
    // of a valid time.
    EXPECT_TRUE(picker.SetTime(nullptr));
    EXPECT_EQ(picker.GetTime(&got), static_cast<DWORD>(GDT_NONE));
}

// An edit class that hears its own changes back from its parent.
class CCountingEdit : public CEdit {
public:
    int changes = 0;

protected:
    // The edit notifies its parent, and the parent's framework code hands the message back to the
    // edit's object. The parent needs no handler of its own.
    afx_msg void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

TEST_F(ControlClasses, AttachToADialogsControlAndTakeReflectedNotifications) {
    // Created by the plain window call, so no framework object belongs to it yet. For a child
    // window the menu argument carries the control's id, 1040, by which it is found below.
    HWND raw = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent.m_hWnd,
                                reinterpret_cast<HMENU>(1040), nullptr, nullptr);
    ASSERT_TRUE(raw);
    CCountingEdit bySubclass;
    ASSERT_TRUE(bySubclass.SubclassDlgItem(1040, &parent));
    EXPECT_EQ(bySubclass.m_hWnd, raw);
    bySubclass.SetWindowText("15JAN2024");
    // Setting the whole text counts as one change, not one for each character.
    EXPECT_EQ(bySubclass.changes, 1);
    // The permanent lookup finds only objects really attached to a handle, so this shows that the
    // edit has taken the window over.
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), &bySubclass);

    ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD, 10, 40, 100, 20, parent.m_hWnd, reinterpret_cast<HMENU>(1042), nullptr,
                     nullptr);
    CCountingEdit byExchange;
    // FALSE is the loading direction, as when a dialog opens. The edit object has no window at
    // this point, and the exchange attaches it to control 1042.
    CDataExchange dx(&parent, FALSE);
    DDX_Control(&dx, 1042, byExchange);
    ASSERT_TRUE(byExchange.m_hWnd);
    byExchange.ReplaceSel("5");
    EXPECT_EQ(byExchange.changes, 1);
    EXPECT_EQ(byExchange.GetDlgCtrlID(), 1042);
}

// Paints its client red through CPaintDC.
class CRedWnd : public CWnd {
protected:
    afx_msg void OnPaint() {
        // The context spans the whole painting: its constructor begins it and its destructor ends
        // it when the handler returns.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRedWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(ControlClasses, WindowContextsDrawOnTheirWindow) {
    CRedWnd red;
    ASSERT_TRUE(red.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 80), &parent, 50));
    // UpdateWindow paints only when some area is invalid, and then at once, so the pixels can be
    // read without running a message loop.
    red.Invalidate();
    red.UpdateWindow();
    // The surface is kept and read again after the next drawing, which must land in the same one.
    auto pixels = platform::display::WindowSurface(red.m_hWnd);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->Pixel(50, 30), RGB(255, 0, 0));
    {
        // The inner block releases the context before the surface itself is examined.
        CClientDC dc(&red);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
        EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 255));
    }
    EXPECT_EQ(pixels->Pixel(5, 5), RGB(0, 0, 255));
    // Outside the blue 10 by 10 square the earlier red has to be untouched.
    EXPECT_EQ(pixels->Pixel(50, 30), RGB(255, 0, 0));
    {
        // This context starts at the corner of the whole window, where the 4 by 4 green square is
        // drawn.
        CWindowDC dc(&parent);
        dc.FillSolidRect(0, 0, 4, 4, RGB(0, 255, 0));
    }
    EXPECT_EQ(platform::display::WindowSurface(parent.m_hWnd)->Pixel(1, 1), RGB(0, 255, 0));
}

}  // namespace
