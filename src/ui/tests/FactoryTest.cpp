// The control factory, the owner button and the label.
#include <memory>

#include "UiTestSupport.h"
#include "ui/CControlFactory.h"
#include "ui/CGButton.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"

using namespace uitest;

namespace {

struct Factory : UiTest {
    CFont font;
    void SetUp() override {
        UiTest::SetUp();
        // CreatePointFont counts in tenths of a point, so 100 is a 10 point font.
        font.CreatePointFont(100, "Arial");
        // The services hold a bare pointer to the fixture's font, which must therefore outlive the
        // controls that use it. It sits in slot 1, the font number the label test passes and then
        // finds again through WM_GETFONT.
        services.fonts = {nullptr, &font};
    }
};

TEST_F(Factory, CountsWhatItMakesAndTheCallerOwnsIt) {
    CControlFactory f;
    // The factory returns raw pointers and only counts; without an owner here the controls would
    // leak.
    std::unique_ptr<CGEdit> edits[3];
    for (int i = 0; i < 3; ++i)
        edits[i].reset(f.CreateEdit("", WS_VISIBLE, CRect(10, 10 + 30 * i, 100, 32 + 30 * i), &parent, 100 + i,
                                    CGEdit::kDigits, 0, FALSE, -1));
    std::unique_ptr<CGButton> button(f.CreateButton("OK", WS_VISIBLE, CRect(120, 10, 200, 34), &parent, 200));
    // The three counters are separate: three edits and a button leave the static count at 0 until
    // the label is made below.
    EXPECT_EQ(f.GetEditCount(), 3);
    EXPECT_EQ(f.GetButtonCount(), 1);
    EXPECT_EQ(f.GetStaticCount(), 0);
    ASSERT_TRUE(button && button->m_hWnd);
    EXPECT_EQ(button->GetId(), 200u);
    EXPECT_EQ(edits[2]->GetDlgCtrlID(), 102);
    std::unique_ptr<CGStatic> label(
        f.CreateStatic("Qty", WS_VISIBLE, CRect(120, 40, 200, 60), &parent, 1, RGB(0, 0, 128), RGB(255, 255, 0), 300));
    EXPECT_EQ(f.GetStaticCount(), 1);
    EXPECT_EQ(reinterpret_cast<HFONT>(label->SendMessage(WM_GETFONT)), static_cast<HFONT>(font));
    EXPECT_EQ(label->GetTextColour(), RGB(0, 0, 128));
    EXPECT_EQ(label->GetBackColour(), RGB(255, 255, 0));
}

TEST_F(Factory, ButtonSendsTabEnterEscBeforeItsOwnHandling) {
    CGButton b("Submit", WS_VISIBLE, CRect(10, 10, 100, 34), &parent, 7);
    // As the button sends its notifications, they must arrive while inCall is raised; the letter A
    // goes first to show that other keys are not reported.
    parent.inCall = 1;
    Key(b.m_hWnd, 'A');
    Key(b.m_hWnd, VK_RETURN);
    Key(b.m_hWnd, VK_ESCAPE);
    Key(b.m_hWnd, VK_TAB);
    parent.inCall = 0;
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{VK_RETURN, VK_ESCAPE, VK_TAB}));
    for (const auto& s : parent.seen) {
        EXPECT_TRUE(s.sent);
        EXPECT_EQ(s.id, 7u);
        EXPECT_EQ(s.flag, 0);
    }
    // Pumping afterwards shows that no key was also posted: the count stays at three.
    PumpPending();
    EXPECT_EQ(parent.seen.size(), 3u);
}

TEST_F(Factory, LabelPostsItsClickWithItsOwnCopy) {
    auto label = std::make_unique<CGStatic>("Price", WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 100, 30), &parent, nullptr,
                                            RGB(0, 0, 0), RGB(255, 255, 255), 12);
    // The two clicks differ in button flags and position, so a record overwritten by the later
    // click would be noticed.
    label->SendMessage(WM_LBUTTONDOWN, 0x0001, MAKELPARAM(15, 6));
    label->SendMessage(WM_LBUTTONDOWN, 0x0009, MAKELPARAM(40, 3));
    label.reset();  // gone before the view reads the clicks
    PumpPending();
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{513, 513}));
    EXPECT_EQ(parent.seen[0].id, 0u);
    // The message's packed position is split into x and y: MAKELPARAM(15, 6) arrives as 15 and 6,
    // beside the flags word 1.
    EXPECT_EQ(std::make_tuple(parent.seen[0].value, parent.seen[0].x, parent.seen[0].y),
              std::make_tuple(1, intptr_t{15}, intptr_t{6}));
    EXPECT_EQ(std::make_tuple(parent.seen[1].value, parent.seen[1].x, parent.seen[1].y),
              std::make_tuple(9, intptr_t{40}, intptr_t{3}));
}

}  // namespace

namespace {

// A view that paints its labels with their own colours, as the view base does.
class CLabelView : public CNotifyParent {
protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
        // FromHandlePermanent finds only windows with a lasting C++ object, so the cast sees the
        // real class. A null window or another type gives a null label, which goes to the base
        // class.
        auto* label = dynamic_cast<CGStatic*>(CWnd::FromHandlePermanent(wnd ? wnd->m_hWnd : nullptr));
        // Both tests are needed, since a disabled or read-only edit also asks with CTLCOLOR_STATIC
        // but has no colours of this kind to offer.
        if (ctlColor != CTLCOLOR_STATIC || !label) return CNotifyParent::OnCtlColor(dc, wnd, ctlColor);
        dc->SetTextColor(label->GetTextColour());
        dc->SetBkColor(label->GetBackColour());
        // The control paints with the returned brush after this function has ended, so the brush
        // cannot be a local. Each handled request adds one, and they are freed together with the
        // view.
        brushes_.push_back(std::make_unique<CBrush>());
        brushes_.back()->CreateSolidBrush(label->GetBackColour());
        return static_cast<HBRUSH>(brushes_.back()->GetSafeHandle());
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CBrush>> brushes_;
};
BEGIN_MESSAGE_MAP(CLabelView, CNotifyParent)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(Factory, GoldenPicture) {
    CLabelView view;
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                              "Order Entry", WS_POPUP | WS_VISIBLE | WS_BORDER, CRect(0, 0, 360, 150), nullptr, 0));
    CControlFactory f;
    // Holds labels, edits and the button through their common base, so one clear() destroys them
    // whatever their type.
    std::vector<std::unique_ptr<CWnd>> made;
    const char* labels[] = {"Symbol", "Quantity", "Price"};
    const char* texts[] = {"USDINR", "1000", "83.2500"};
    const uint32_t kinds[] = {CGEdit::kAlphaNumeric, CGEdit::kDigits, CGEdit::kPrice};
    for (int i = 0; i < 3; ++i) {
        // Rows stand 32 pixels apart, at 12, 44 and 76. The labels start three pixels lower than
        // the edits, to line up with the text inside the border.
        const int y = 12 + 32 * i;
        made.emplace_back(f.CreateStatic(labels[i], SS_LEFT | WS_VISIBLE, CRect(12, y + 3, 92, y + 21), &view, 1,
                                         RGB(0, 0, 128), RGB(255, 255, 204), 0));
        made.emplace_back(f.CreateEdit(texts[i], WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(100, y, 240, y + 24), &view,
                                       100 + static_cast<UINT>(i), kinds[i], 0, FALSE, -1));
    }
    made.emplace_back(f.CreateButton("Submit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(256, 106, 340, 134),
                                     &view, 200));
    EXPECT_EQ(f.GetStaticCount(), 3);
    // Painting has to be finished before the picture is taken, both the view's own and what still
    // waits in the queue.
    view.UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(view.m_hWnd);
    ASSERT_TRUE(picture);
    ExpectGolden(*picture, "factory_controls.png");
    // The controls go while their parent still exists; the view's window follows.
    made.clear();
    view.DestroyWindow();
}

}  // namespace
