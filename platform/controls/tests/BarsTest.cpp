#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "test-support/WindowText.h"

namespace {

using testsupport::WindowText;

using namespace ctltest;
namespace vk = platform::controls::vk;

struct BarsFixture : ::testing::Test {
    ServicesScope services;
    Parent parent{400, 300};
    std::vector<UINT> codes;
    std::vector<NMIPADDRESS> fieldChanges;
    bool vetoTab = false;
    int overrideField = -2;  // a value the parent puts in place of a typed one
    void SetUp() override {
        platform::controls::RegisterCommonControlClasses();
        parent.onNotify = [this](NMHDR* hdr) -> LRESULT {
            codes.push_back(hdr->code);
            if (hdr->code == TCN_SELCHANGING) return vetoTab ? TRUE : FALSE;
            if (hdr->code == IPN_FIELDCHANGED) {
                auto* nm = reinterpret_cast<NMIPADDRESS*>(hdr);
                fieldChanges.push_back(*nm);
                if (overrideField != -2) nm->iValue = overrideField;
            }
            return 0;
        };
    }
    void TearDown() override { parent.onNotify = nullptr; }
    static void AddTab(HWND tab, const char* text, LPARAM data) {
        TCITEM it{};
        it.mask = TCIF_TEXT | TCIF_PARAM;
        it.pszText = const_cast<char*>(text);
        it.lParam = data;
        SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)),
                    reinterpret_cast<LPARAM>(&it));
    }
};

TEST_F(BarsFixture, TabChangesAskTheParentFirst) {
    HWND tab = parent.Make(WC_TABCONTROL, "", 0, 0, 0, 300, 100, 5);
    AddTab(tab, "Orders", 11);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 0);  // the first tab is chosen at once
    AddTab(tab, "Trades", 22);
    AddTab(tab, "Messages", 33);
    RECT r{};
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
    Click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 2);
    const std::vector<UINT> want{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK};
    EXPECT_EQ(codes, want);

    vetoTab = true;
    codes.clear();
    Key(tab, vk::kLeft);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TCN_SELCHANGE), 0);
    vetoTab = false;
    Key(tab, vk::kLeft);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);

    TCITEM get{};
    char buf[16];
    get.mask = TCIF_TEXT | TCIF_PARAM;
    get.pszText = buf;
    get.cchTextMax = sizeof buf;
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&get)));
    EXPECT_STREQ(buf, "Trades");
    EXPECT_EQ(get.lParam, 22);
    // Setting the tab by message tells nobody; deleting the chosen one leaves none.
    codes.clear();
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 0, 0), 1);
    EXPECT_TRUE(codes.empty());
    SendMessage(tab, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    RECT display{0, 0, 300, 100};
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_GT(display.top, 15);
    SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.top, 0);
    EXPECT_EQ(display.right, 300);
}

TEST_F(BarsFixture, TabTipsAskTheParentByIndex) {
    HWND tab = parent.Make(WC_TABCONTROL, "", TCS_TOOLTIPS, 0, 0, 300, 60, 9);
    AddTab(tab, "One", 1);
    AddTab(tab, "Two", 2);
    HWND tips = reinterpret_cast<HWND>(SendMessage(tab, TCM_GETTOOLTIPS, 0, 0));
    if (!tips) GTEST_SKIP() << "no tooltip class";
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
    std::vector<UINT_PTR> asked;
    parent.onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == TTN_GETDISPINFO) {
            asked.push_back(hdr->idFrom);
            reinterpret_cast<NMTTDISPINFO*>(hdr)->lpszText = const_cast<char*>("Second tab");
        }
        return 0;
    };
    NMTTDISPINFO di{};
    di.hdr.hwndFrom = tips;
    di.hdr.idFrom = 1;
    di.hdr.code = TTN_GETDISPINFO;
    SendMessage(tab, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&di));
    EXPECT_EQ(asked, (std::vector<UINT_PTR>{1}));
    EXPECT_STREQ(di.lpszText, "Second tab");
    SendMessage(tab, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(BarsFixture, OwnerDrawnVerticalTabs) {
    std::vector<UINT> drawn;
    parent.onDrawItem = [&](DRAWITEMSTRUCT* dis) {
        EXPECT_EQ(dis->CtlType, ODT_TAB);
        drawn.push_back(static_cast<UINT>(dis->itemData));
        platform::controls::FillSolid(dis->hDC, dis->rcItem, RGB(0, 128, 0));
    };
    HWND tab = parent.Make(WC_TABCONTROL, "", TCS_OWNERDRAWFIXED | TCS_VERTICAL | TCS_BUTTONS, 0, 0, 200, 120, 6);
    AddTab(tab, "One", 1);
    AddTab(tab, "Two", 2);
    RECT r0{}, r1{};
    SendMessage(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
    SendMessage(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
    EXPECT_EQ(r1.left, r0.left);  // stacked, not side by side
    EXPECT_EQ(r1.top, r0.bottom);
    auto s = Render(tab);
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_GT(CountColour(*s, r1, RGB(0, 128, 0)), 50);

    // A whole item size lays the tabs on their side: 33 along the strip, the
    // strip 23 thick, so a 23-pixel-wide strip holds them whole.
    SendMessage(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(33, 23));
    SendMessage(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
    SendMessage(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
    EXPECT_EQ(r0.bottom - r0.top, 33);
    EXPECT_LE(r0.right, 23);
    EXPECT_EQ(r1.top, r0.bottom);
    parent.onDrawItem = nullptr;
}

TEST_F(BarsFixture, StatusBarPanes) {
    HWND sb = parent.Make(STATUSCLASSNAME, "", SBARS_SIZEGRIP, 0, 0, 0, 0, 7);
    ASSERT_NE(sb, nullptr);
    RECT wr{};
    GetWindowRect(sb, &wr);
    POINT tl{wr.left, wr.top};
    ScreenToClient(parent.hwnd(), &tl);
    RECT pc{};
    GetClientRect(parent.hwnd(), &pc);
    EXPECT_EQ(tl.y + (wr.bottom - wr.top), pc.bottom);  // along the parent's bottom edge
    EXPECT_EQ(wr.right - wr.left, pc.right);
    const int rights[3] = {100, 250, -1};
    ASSERT_TRUE(SendMessage(sb, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
    SendMessage(sb, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("Connected"));
    SendMessage(sb, SB_SETTEXT, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("12:00"));
    EXPECT_EQ(LOWORD(SendMessage(sb, SB_GETTEXTLENGTH, 1, 0)), 9);
    char buf[32];
    const LRESULT r = SendMessage(sb, SB_GETTEXT, 2, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "12:00");
    EXPECT_EQ(HIWORD(r), SBT_NOBORDERS);
    int got[4] = {};
    EXPECT_EQ(SendMessage(sb, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 3);
    EXPECT_EQ(got[1], 250);
    RECT last{};
    SendMessage(sb, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(last.right, pc.right);  // -1 reaches the right edge
    auto s = Render(sb);
    RECT p1{};
    SendMessage(sb, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&p1));
    EXPECT_GT(CountDark(*s, p1), 10);
    // A click reports its pane.
    std::vector<DWORD_PTR> parts;
    parent.onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == NM_CLICK) parts.push_back(reinterpret_cast<NMMOUSE*>(hdr)->dwItemSpec);
        return 0;
    };
    SendMessage(sb, WM_LBUTTONUP, 0, MAKELPARAM(150, 5));
    EXPECT_EQ(parts, (std::vector<DWORD_PTR>{1}));
    SendMessage(sb, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessage(sb, SB_ISSIMPLE, 0, 0));
}

TEST_F(BarsFixture, IpAddressFieldsNumberAndText) {
    HWND ip = parent.Make(WC_IPADDRESS, "", 0, 10, 10, 140, 22, 8);
    ASSERT_NE(ip, nullptr);
    EXPECT_TRUE(SendMessage(ip, IPM_ISBLANK, 0, 0));
    DWORD addr = 1;
    EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&addr)), 0);
    EXPECT_EQ(addr, 0u);
    // Blank fields draw no digits at all.
    auto blank = Render(ip);
    RECT inner{4, 4, 136, 18};
    const int blankDark = CountDark(*blank, inner);

    SetFocus(ip);
    Type(ip, "10.1.");
    Type(ip, "255");  // three digits fill the field and move on
    Type(ip, "7");
    EXPECT_EQ(WindowText(ip), "10.1.255.7");
    EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&addr)), 4);
    EXPECT_EQ(addr, MAKEIPADDRESS(10, 1, 255, 7));
    EXPECT_FALSE(SendMessage(ip, IPM_ISBLANK, 0, 0));
    EXPECT_GT(CountDark(*Render(ip), inner), blankDark + 20);
    EXPECT_NE(std::find(parent.notes.begin(), parent.notes.end(), Note{WM_COMMAND, 8, EN_CHANGE, 0}), parent.notes.end());
    ASSERT_FALSE(fieldChanges.empty());
    EXPECT_EQ(fieldChanges.back().iField, 3);
    EXPECT_EQ(fieldChanges.back().iValue, 7);

    // Too large a value stops at the field's top; the parent may put its own.
    SendMessage(ip, IPM_CLEARADDRESS, 0, 0);
    EXPECT_TRUE(SendMessage(ip, IPM_ISBLANK, 0, 0));
    SendMessage(ip, IPM_SETFOCUS, 0, 0);
    Type(ip, "256");
    EXPECT_EQ(WindowText(ip), "255.0.0.0");
    overrideField = 42;
    Type(ip, "9");
    EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&addr)), 2);
    EXPECT_EQ(SECOND_IPADDRESS(addr), 42);
    overrideField = -2;

    SendMessage(ip, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(192, 168, 0, 1)));
    EXPECT_EQ(WindowText(ip), "192.168.0.1");
    EXPECT_TRUE(SetWindowText(ip, "127.0..1"));
    EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&addr)), 3);
    EXPECT_EQ(addr, MAKEIPADDRESS(127, 0, 0, 1));
    EXPECT_FALSE(SetWindowText(ip, "1.2.3.456"));
    EXPECT_FALSE(SetWindowText(ip, "1.2.3"));
    EXPECT_EQ(addr, MAKEIPADDRESS(127, 0, 0, 1));
}

}  // namespace

namespace {

// Parents commonly close a window from a notification (a double click that
// picks, Enter in a list, a popup calendar closed on a double click): the
// control must not touch itself afterwards.
struct DestroyFixture : ::testing::Test {
    ServicesScope services;
    Parent parent{400, 300};
    HWND victim = nullptr;
    UINT destroyOn = 0;
    void SetUp() override {
        platform::controls::RegisterCommonControlClasses();
        parent.onNotify = [this](NMHDR* hdr) -> LRESULT {
            if (hdr->code == destroyOn && IsWindow(victim)) DestroyWindow(victim);
            return 0;
        };
    }
    void TearDown() override { parent.onNotify = nullptr; }
};

TEST_F(DestroyFixture, ControlsDestroyedFromTheirOwnNotifications) {
    struct Case {
        const char* cls;
        DWORD style;
        UINT code;
        void (*act)(HWND);
    };
    const Case cases[] = {
        {WC_LISTVIEW, LVS_REPORT, NM_DBLCLK, [](HWND w) { DoubleClick(w, 20, 30); }},
        {WC_LISTVIEW, LVS_REPORT, LVN_KEYDOWN, [](HWND w) { Key(w, platform::controls::vk::kDown); }},
        {WC_LISTVIEW, LVS_REPORT, LVN_ITEMCHANGED, [](HWND w) { Click(w, 20, 30); }},
        {MONTHCAL_CLASS, 0, NM_DBLCLK, [](HWND w) { DoubleClick(w, 80, 90); }},
        {MONTHCAL_CLASS, 0, MCN_SELCHANGE, [](HWND w) { Key(w, platform::controls::vk::kRight); }},
        {WC_TABCONTROL, 0, TCN_SELCHANGE, [](HWND w) { Key(w, platform::controls::vk::kRight); }},
        {WC_TABCONTROL, 0, TCN_SELCHANGING, [](HWND w) { Key(w, platform::controls::vk::kRight); }},
        {DATETIMEPICK_CLASS, 0, DTN_DATETIMECHANGE, [](HWND w) { Type(w, "1"); }},
        {DATETIMEPICK_CLASS, 0, DTN_DROPDOWN, [](HWND w) { Key(w, platform::controls::vk::kF4); }},
        {WC_IPADDRESS, 0, IPN_FIELDCHANGED, [](HWND w) { Type(w, "12"); }},
        {TOOLBARCLASSNAME, 0, NM_DBLCLK, [](HWND w) { SendMessage(w, WM_LBUTTONDBLCLK, 1, MAKELPARAM(10, 10)); }},
        {TOOLBARCLASSNAME, 0, TBN_BEGINDRAG, [](HWND w) { SendMessage(w, WM_LBUTTONDOWN, 1, MAKELPARAM(10, 10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(static_cast<int>(c.code)));
        victim = parent.Make(c.cls, "", c.style, 0, 0, 300, 200, 50);
        ASSERT_NE(victim, nullptr);
        if (std::string(c.cls) == WC_LISTVIEW) {
            LVCOLUMN col{};
            col.mask = LVCF_WIDTH;
            col.cx = 100;
            SendMessage(victim, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
            for (int i = 0; i < 5; ++i) {
                LVITEM it{};
                it.mask = LVIF_TEXT;
                it.iItem = i;
                it.pszText = const_cast<char*>("row");
                SendMessage(victim, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
            }
        } else if (std::string(c.cls) == WC_TABCONTROL) {
            for (const char* t : {"a", "b"}) {
                TCITEM it{};
                it.mask = TCIF_TEXT;
                it.pszText = const_cast<char*>(t);
                SendMessage(victim, TCM_INSERTITEM, 5, reinterpret_cast<LPARAM>(&it));
            }
        } else if (std::string(c.cls) == TOOLBARCLASSNAME) {
            TBBUTTON b{};
            b.idCommand = 1;
            b.fsState = TBSTATE_ENABLED;
            SendMessage(victim, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&b));
        }
        destroyOn = c.code;
        SetFocus(victim);
        c.act(victim);
        EXPECT_FALSE(IsWindow(victim));
        if (IsWindow(victim)) DestroyWindow(victim);
    }
}

}  // namespace
