#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/KeyCodes.h"

namespace {

using namespace ctltest;
namespace vk = platform::controls::vk;

constexpr int kBarId = 0xE800;

struct ToolbarFixture : ::testing::Test {
    ServicesScope services;
    Parent parent{400, 200};
    HWND bar = nullptr;
    std::vector<UINT> codes;
    std::vector<NMTOOLBAR> queries;
    std::vector<NMMOUSE> mice;
    bool allowDelete = false;

    void SetUp() override {
        platform::controls::RegisterCommonControlClasses();
        bar = parent.Make(TOOLBARCLASSNAME, "", TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_ADJUSTABLE | CCS_TOP, 0, 0, 0, 0,
                          kBarId);
        ASSERT_NE(bar, nullptr);
        parent.onNotify = [this](NMHDR* hdr) -> LRESULT {
            codes.push_back(hdr->code);
            if (hdr->code == TBN_QUERYDELETE || hdr->code == TBN_QUERYINSERT)
                queries.push_back(*reinterpret_cast<NMTOOLBAR*>(hdr));
            if (hdr->code == NM_RCLICK || hdr->code == NM_DBLCLK || hdr->code == NM_RDBLCLK)
                mice.push_back(*reinterpret_cast<NMMOUSE*>(hdr));
            if (hdr->code == TBN_QUERYDELETE) return allowDelete ? TRUE : FALSE;
            if (hdr->code == TBN_QUERYINSERT) return TRUE;
            return 0;
        };
        // 10, 11, separator, 12, 13 (each with its data word).
        TBBUTTON buttons[5] = {};
        const int cmds[5] = {10, 11, 0, 12, 13};
        for (int i = 0; i < 5; ++i) {
            buttons[i].iBitmap = i == 2 ? 0 : i;
            buttons[i].idCommand = cmds[i];
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = i == 2 ? BTNS_SEP : BTNS_BUTTON;
            buttons[i].dwData = static_cast<DWORD_PTR>(0x40000000 | cmds[i]);
        }
        SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessage(bar, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(buttons));
    }
    void TearDown() override { parent.onNotify = nullptr; }

    std::vector<int> Order() const {
        std::vector<int> out;
        const int n = static_cast<int>(SendMessage(bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            TBBUTTON b{};
            SendMessage(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
            out.push_back(b.idCommand);
        }
        return out;
    }
    RECT Rect(int cmd) const {
        RECT r{};
        SendMessage(bar, TB_GETRECT, static_cast<WPARAM>(cmd), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    POINT Mid(int cmd) const {
        const RECT r = Rect(cmd);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void ShiftDrag(int cmd, POINT to) {
        const POINT from = Mid(cmd);
        services.services.SetKeyDown(vk::kShift, true);
        SendMessage(bar, WM_LBUTTONDOWN, 1, MAKELPARAM(static_cast<WORD>(from.x), static_cast<WORD>(from.y)));
        SendMessage(bar, WM_MOUSEMOVE, 1, MAKELPARAM(static_cast<WORD>(to.x), static_cast<WORD>(to.y)));
        SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(to.x), static_cast<WORD>(to.y)));
        services.services.SetKeyDown(vk::kShift, false);
    }
};

TEST_F(ToolbarFixture, ButtonsStatesAndLookups) {
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 12, 0), 3);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 99, 0), -1);
    TBBUTTON b{};
    ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&b)));
    EXPECT_EQ(b.dwData, static_cast<DWORD_PTR>(0x40000000 | 12));
    // The bar spans its parent's width at the top.
    RECT wr{};
    GetClientRect(bar, &wr);
    EXPECT_EQ(wr.right, 400);
    EXPECT_GT(wr.bottom, 22);

    Click(bar, Mid(11).x, Mid(11).y);
    EXPECT_EQ(parent.CommandCodes(11), (std::vector<UINT>{BN_CLICKED}));
    SendMessage(bar, TB_ENABLEBUTTON, 11, FALSE);
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONENABLED, 11, 0));
    Click(bar, Mid(11).x, Mid(11).y);
    EXPECT_EQ(parent.CommandCodes(11).size(), 1u);

    // Pressing and moving off the button before letting go does not click it.
    SendMessage(bar, WM_LBUTTONDOWN, 1, MAKELPARAM(static_cast<WORD>(Mid(10).x), static_cast<WORD>(Mid(10).y)));
    SendMessage(bar, WM_MOUSEMOVE, 1, MAKELPARAM(300, 5));
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(300, 5));
    EXPECT_TRUE(parent.CommandCodes(10).empty());

    SendMessage(bar, TB_CHECKBUTTON, 12, TRUE);
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, 12, 0));

    // A hidden button takes no room: the next one moves into its place.
    const RECT r12 = Rect(12);
    const RECT r11 = Rect(11);
    SendMessage(bar, TB_HIDEBUTTON, 11, TRUE);
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONHIDDEN, 11, 0));
    EXPECT_EQ(Rect(12).left, r12.left - (r11.right - r11.left));
    SendMessage(bar, TB_HIDEBUTTON, 11, FALSE);
    EXPECT_EQ(Rect(12).left, r12.left);

    // Insert, move by message, and the flat look switched at run time.
    TBBUTTON extra{};
    extra.idCommand = 14;
    extra.fsState = TBSTATE_ENABLED;
    SendMessage(bar, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&extra));
    EXPECT_EQ(Order(), (std::vector<int>{10, 14, 11, 0, 12, 13}));
    SendMessage(bar, TB_MOVEBUTTON, 1, 5);
    EXPECT_EQ(Order(), (std::vector<int>{10, 11, 0, 12, 13, 14}));
    const LRESULT style = SendMessage(bar, TB_GETSTYLE, 0, 0);
    EXPECT_TRUE(style & TBSTYLE_FLAT);
    SendMessage(bar, TB_SETSTYLE, 0, style & ~TBSTYLE_FLAT);
    EXPECT_FALSE(SendMessage(bar, TB_GETSTYLE, 0, 0) & TBSTYLE_FLAT);
    EXPECT_TRUE(GetWindowLongPtr(bar, GWL_STYLE) & CCS_ADJUSTABLE);
}

TEST_F(ToolbarFixture, ShiftDragMovesAButtonToItsNewIndex) {
    // Dropped on the right half of 13: it goes after 13.
    const RECT r13 = Rect(13);
    ShiftDrag(10, POINT{r13.right - 2, Mid(13).y});
    EXPECT_EQ(Order(), (std::vector<int>{11, 0, 12, 13, 10}));
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].hdr.code, TBN_QUERYINSERT);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TBN_TOOLBARCHANGE), 1);
    EXPECT_TRUE(parent.CommandCodes(10).empty());  // a rearranging drag is no click

    // Dropped on the left half of 11: it goes first.
    ShiftDrag(12, POINT{Rect(11).left + 2, Mid(11).y});
    EXPECT_EQ(Order(), (std::vector<int>{12, 11, 0, 13, 10}));
}

TEST_F(ToolbarFixture, DraggedOffIsDeletedOnlyWhenAllowed) {
    const POINT off{Mid(12).x, -40};
    ShiftDrag(12, off);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].hdr.code, TBN_QUERYDELETE);
    EXPECT_EQ(queries[0].iItem, 3);
    EXPECT_EQ(queries[0].tbButton.idCommand, 12);
    EXPECT_EQ(Order(), (std::vector<int>{10, 11, 0, 12, 13}));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TBN_TOOLBARCHANGE), 0);

    allowDelete = true;
    ShiftDrag(12, off);
    EXPECT_EQ(Order(), (std::vector<int>{10, 11, 0, 13}));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TBN_TOOLBARCHANGE), 1);
    // Without Shift a drag off the bar is an ordinary press let go elsewhere.
    SendMessage(bar, WM_LBUTTONDOWN, 1, MAKELPARAM(static_cast<WORD>(Mid(13).x), static_cast<WORD>(Mid(13).y)));
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(Mid(13).x), static_cast<WORD>(-40)));
    EXPECT_EQ(Order(), (std::vector<int>{10, 11, 0, 13}));
}

TEST_F(ToolbarFixture, MouseNotificationsAndTips) {
    const POINT p = Mid(13);
    SendMessage(bar, WM_RBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    SendMessage(bar, WM_RBUTTONDBLCLK, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    SendMessage(bar, WM_LBUTTONDBLCLK, 0, MAKELPARAM(380, 5));
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(380, 5));
    ASSERT_EQ(mice.size(), 3u);
    EXPECT_EQ(mice[0].hdr.code, NM_RCLICK);
    EXPECT_EQ(mice[0].dwItemSpec, 13u);
    EXPECT_EQ(mice[0].dwItemData, static_cast<DWORD_PTR>(0x40000000 | 13));
    EXPECT_EQ(mice[1].hdr.code, NM_RDBLCLK);
    EXPECT_EQ(mice[2].hdr.code, NM_DBLCLK);
    EXPECT_EQ(mice[2].dwItemSpec, static_cast<DWORD_PTR>(-1));  // not on a button

    HWND tips = reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0));
    if (!tips) GTEST_SKIP() << "no tooltip class";
    platform::controls::SetToolbarTipSource([](UINT cmd) { return std::string("Prompt\nTip ") + std::to_string(cmd); });
    NMTTDISPINFO di{};
    di.hdr.hwndFrom = tips;
    di.hdr.idFrom = 12;
    di.hdr.code = TTN_GETDISPINFO;
    SendMessage(bar, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&di));
    EXPECT_STREQ(di.lpszText, "Tip 12");
    // The parent's own text wins.
    parent.onNotify = [](NMHDR* hdr) -> LRESULT {
        if (hdr->code == TTN_GETDISPINFO) reinterpret_cast<NMTTDISPINFO*>(hdr)->lpszText = const_cast<char*>("Mine");
        return 0;
    };
    SendMessage(bar, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&di));
    EXPECT_STREQ(di.lpszText, "Mine");
    platform::controls::SetToolbarTipSource(nullptr);
}

}  // namespace
