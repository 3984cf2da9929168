#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "Harness.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/KeyCodes.h"

namespace {

using namespace ctltest;
namespace vk = platform::controls::vk;

constexpr int kListId = 40;

struct ListFixture : ::testing::Test {
    ServicesScope services;
    Parent parent{500, 400};
    HWND list = nullptr;
    std::vector<NMLISTVIEW> changed;
    std::vector<UINT> codes;
    int dispInfoCalls = 0;
    std::set<int> dispRows;
    NMLVCACHEHINT lastHint{};
    bool vetoChanging = false;

    void SetUp() override { platform::controls::RegisterCommonControlClasses(); }
    // The list reports its items going when the parent is destroyed, after this fixture's records.
    void TearDown() override { parent.onNotify = nullptr; }

    void Make(DWORD style, DWORD ex = 0, int w = 300, int h = 200) {
        list = parent.Make(WC_LISTVIEW, "", LVS_REPORT | style, 0, 0, w, h, kListId);
        ASSERT_NE(list, nullptr);
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(ex));
        parent.onNotify = [this](NMHDR* hdr) -> LRESULT {
            codes.push_back(hdr->code);
            if (hdr->code == LVN_ITEMCHANGED) changed.push_back(*reinterpret_cast<NMLISTVIEW*>(hdr));
            if (hdr->code == LVN_ITEMCHANGING) return vetoChanging ? TRUE : FALSE;
            if (hdr->code == LVN_ODCACHEHINT) lastHint = *reinterpret_cast<NMLVCACHEHINT*>(hdr);
            if (hdr->code == LVN_GETDISPINFO) {
                auto* di = reinterpret_cast<NMLVDISPINFO*>(hdr);
                ++dispInfoCalls;
                dispRows.insert(di->item.iItem);
                if (di->item.mask & LVIF_TEXT)
                    std::snprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), "r%d c%d", di->item.iItem,
                                  di->item.iSubItem);
            }
            return 0;
        };
    }
    void AddColumns(int n) {
        for (int c = 0; c < n; ++c) {
            std::string title = "Col " + std::to_string(c);
            LVCOLUMN col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.cx = 80;
            col.pszText = title.data();
            SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        }
    }
    int AddItem(const std::string& text, LPARAM data = 0) {
        LVITEM it{};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = Count();
        it.pszText = const_cast<char*>(text.c_str());
        it.lParam = data;
        return static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
    }
    int Count() const { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }
    UINT State(int i, UINT mask) const { return static_cast<UINT>(SendMessage(list, LVM_GETITEMSTATE, i, mask)); }
    RECT ItemRect(int i, int code = LVIR_BOUNDS) const {
        RECT r{code, 0, 0, 0};
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    std::vector<int> Selected() const {
        std::vector<int> out;
        for (int i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
             i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
            out.push_back(i);
        return out;
    }
    void ClickRow(int i, int x = 30) {
        const RECT r = ItemRect(i);
        Click(list, x, (r.top + r.bottom) / 2);
    }
};

TEST_F(ListFixture, VirtualListPaintsAndAsksOnlyForVisibleRows) {
    Make(LVS_OWNERDATA);
    AddColumns(3);
    SendMessage(list, LVM_SETITEMCOUNT, 100000, 0);
    ASSERT_EQ(Count(), 100000);
    const int perPage = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 3);
    ASSERT_LT(perPage, 20);

    auto surface = Render(list);
    // One row that may show partly below the last whole one, three columns each.
    EXPECT_GT(dispInfoCalls, 0);
    EXPECT_LE(dispInfoCalls, (perPage + 1) * 3);
    EXPECT_GE(*dispRows.begin(), 0);
    EXPECT_LE(*dispRows.rbegin(), perPage);
    EXPECT_EQ(lastHint.iFrom, 0);
    EXPECT_LE(lastHint.iTo, perPage);
    EXPECT_GT(CountDark(*surface, RECT{0, ItemRect(0).top, 100, ItemRect(0).bottom}), 0);

    // The last row: End moves the focus there and scrolls it into view.
    SetFocus(list);
    Key(list, vk::kEnd);
    EXPECT_EQ(State(99999, LVIS_FOCUSED | LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED);
    const int top = static_cast<int>(SendMessage(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_EQ(top, 100000 - perPage);
    dispInfoCalls = 0;
    dispRows.clear();
    Render(list);
    EXPECT_LE(dispInfoCalls, (perPage + 1) * 3);
    EXPECT_GE(*dispRows.begin(), top);
    EXPECT_EQ(*dispRows.rbegin(), 99999);
    EXPECT_EQ(lastHint.iFrom, top);
    EXPECT_EQ(lastHint.iTo, 99999);

    // Scrolling by page moves the window onto the rows above.
    SendMessage(list, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), top - (perPage - 1));
    dispRows.clear();
    Render(list);
    EXPECT_GE(*dispRows.begin(), top - (perPage - 1));
    EXPECT_LE(*dispRows.rbegin(), top + 1);
}

TEST_F(ListFixture, OwnerDataSelectionIsKeptByTheList) {
    Make(LVS_OWNERDATA);
    AddColumns(1);
    SendMessage(list, LVM_SETITEMCOUNT, 100000, 0);
    ClickRow(2);
    services.services.SetKeyDown(vk::kShift, true);
    ClickRow(5);
    services.services.SetKeyDown(vk::kShift, false);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 2);
    // Shrinking the list drops the states of rows that are gone.
    SendMessage(list, LVM_SETITEMCOUNT, 4, 0);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
}

TEST_F(ListFixture, CheckBoxesToggleBySpaceAndClickWithOldAndNewState) {
    Make(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    AddColumns(2);
    AddItem("one");
    AddItem("two");
    EXPECT_EQ(State(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    ClickRow(1, 60);  // on the label: selects, does not check
    EXPECT_EQ(State(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    changed.clear();

    Key(list, vk::kSpace);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].iItem, 1);
    EXPECT_EQ(changed[0].uChanged, LVIF_STATE);
    EXPECT_EQ(changed[0].uOldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(changed[0].uNewState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(State(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

    // A click on the box of row 0 checks it without moving the selection.
    changed.clear();
    const RECT r0 = ItemRect(0);
    Click(list, r0.left + 6, (r0.top + r0.bottom) / 2);
    ASSERT_FALSE(changed.empty());
    const NMLISTVIEW& c = changed.front();
    EXPECT_EQ(c.iItem, 0);
    EXPECT_EQ(c.uOldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(c.uNewState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_NE(std::find(codes.begin(), codes.end(), NM_CLICK), codes.end());

    // And again back to unchecked.
    changed.clear();
    Click(list, r0.left + 6, (r0.top + r0.bottom) / 2);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front().uOldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(changed.front().uNewState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(ListFixture, MouseAndKeySelection) {
    Make(LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT);
    AddColumns(2);
    for (int i = 0; i < 6; ++i) AddItem("item " + std::to_string(i), 100 + i);
    ClickRow(1);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    services.services.SetKeyDown(vk::kControl, true);
    ClickRow(3);
    services.services.SetKeyDown(vk::kControl, false);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    services.services.SetKeyDown(vk::kShift, true);
    ClickRow(5);
    services.services.SetKeyDown(vk::kShift, false);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 5);

    // Keys: every key is reported, Up moves focus and selection.
    codes.clear();
    Key(list, vk::kUp);
    EXPECT_EQ(codes.front(), LVN_KEYDOWN);
    EXPECT_EQ(Selected(), (std::vector<int>{4}));

    // A parent that refuses the change keeps the old selection.
    vetoChanging = true;
    ClickRow(0);
    EXPECT_EQ(Selected(), (std::vector<int>{4}));
    vetoChanging = false;

    // The item data comes with the notification.
    changed.clear();
    ClickRow(2);
    bool sawData = false;
    for (const auto& c : changed) sawData |= c.iItem == 2 && c.lParam == 102;
    EXPECT_TRUE(sawData);

    // A click below the rows clears the selection.
    Click(list, 30, 190);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListFixture, SingleSelectionAndItemAccess) {
    Make(LVS_SINGLESEL);
    AddColumns(3);
    AddItem("a", 7);
    AddItem("b", 8);
    LVITEM sub{};
    sub.iSubItem = 2;
    sub.pszText = const_cast<char*>("right");
    SendMessage(list, LVM_SETITEMTEXT, 1, reinterpret_cast<LPARAM>(&sub));
    char buf[16] = {};
    LVITEM get{};
    get.iSubItem = 2;
    get.pszText = buf;
    get.cchTextMax = 3;  // truncated to the buffer
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&get)), 2);
    EXPECT_STREQ(buf, "ri");

    LVITEM st{};
    st.state = st.stateMask = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&st));
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&st));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));

    // Deleting renumbers and reports each item's data.
    std::vector<LPARAM> deleted;
    parent.onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == LVN_DELETEITEM) deleted.push_back(reinterpret_cast<NMLISTVIEW*>(hdr)->lParam);
        return 0;
    };
    SendMessage(list, LVM_DELETEITEM, 0, 0);
    EXPECT_EQ(deleted, (std::vector<LPARAM>{7}));
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(deleted, (std::vector<LPARAM>{7, 8}));
    EXPECT_EQ(Count(), 0);
}

TEST_F(ListFixture, ClicksDragAndEnsureVisible) {
    Make(0, LVS_EX_FULLROWSELECT);
    AddColumns(2);
    for (int i = 0; i < 40; ++i) AddItem("row " + std::to_string(i), i);
    std::vector<NMITEMACTIVATE> acts;
    std::vector<NMLISTVIEW> drags;
    parent.onNotify = [&](NMHDR* hdr) -> LRESULT {
        codes.push_back(hdr->code);
        if (hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK || hdr->code == NM_CLICK)
            acts.push_back(*reinterpret_cast<NMITEMACTIVATE*>(hdr));
        if (hdr->code == LVN_BEGINDRAG) drags.push_back(*reinterpret_cast<NMLISTVIEW*>(hdr));
        return 0;
    };
    const RECT r = ItemRect(2);
    const int y = (r.top + r.bottom) / 2;
    DoubleClick(list, 100, y);
    ASSERT_GE(acts.size(), 2u);
    EXPECT_EQ(acts.back().hdr.code, NM_DBLCLK);
    EXPECT_EQ(acts.back().iItem, 2);
    EXPECT_EQ(acts.back().iSubItem, 1);
    SendMessage(list, WM_RBUTTONDOWN, 0, MAKELPARAM(30, static_cast<WORD>(ItemRect(4).top + 2)));
    EXPECT_EQ(acts.back().hdr.code, NM_RCLICK);
    EXPECT_EQ(acts.back().iItem, 4);
    EXPECT_EQ(Selected(), (std::vector<int>{4}));

    // Pressing on a row and moving far enough begins a drag of it.
    SendMessage(list, WM_LBUTTONDOWN, 1, MAKELPARAM(30, static_cast<WORD>(y)));
    SendMessage(list, WM_MOUSEMOVE, 1, MAKELPARAM(31, static_cast<WORD>(y + 1)));
    EXPECT_TRUE(drags.empty());
    SendMessage(list, WM_MOUSEMOVE, 1, MAKELPARAM(30, static_cast<WORD>(y + 12)));
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].iItem, 2);
    EXPECT_EQ(GetCapture(), nullptr);
    POINT origin{};
    HIMAGELIST img = reinterpret_cast<HIMAGELIST>(SendMessage(list, LVM_CREATEDRAGIMAGE, 2, reinterpret_cast<LPARAM>(&origin)));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(CImageList::FromHandle(img)->GetImageCount(), 1);
    EXPECT_EQ(origin.y, r.top);
    EXPECT_TRUE(ImageList_BeginDrag(img, 0, 0, 0));
    EXPECT_TRUE(ImageList_DragEnter(list, 5, 6));
    EXPECT_TRUE(ImageList_DragMove(7, 8));
    EXPECT_EQ(platform::controls::CurrentDrag().pos.x, 7);
    ImageList_EndDrag();
    EXPECT_FALSE(platform::controls::CurrentDrag().active);
    EXPECT_TRUE(ImageList_Destroy(img));

    SendMessage(list, LVM_ENSUREVISIBLE, 39, FALSE);
    const int top = static_cast<int>(SendMessage(list, LVM_GETTOPINDEX, 0, 0));
    const int per = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_EQ(top + per - 1, 39);
    SendMessage(list, LVM_ENSUREVISIBLE, 3, FALSE);
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 3);
}

TEST_F(ListFixture, CustomDrawColoursRows) {
    Make(0, LVS_EX_GRIDLINES);
    AddColumns(2);
    AddItem("plain");
    AddItem("red");
    parent.onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->nmcd.dwItemSpec == 1) {
            cd->clrTextBk = RGB(255, 0, 0);
            cd->clrText = RGB(255, 255, 255);
        }
        return CDRF_DODEFAULT;
    };
    auto s = Render(list);
    const RECT r0 = ItemRect(0), r1 = ItemRect(1);
    EXPECT_EQ(CountColour(*s, RECT{0, r0.top, 150, r0.bottom - 1}, RGB(255, 0, 0)), 0);
    EXPECT_GT(CountColour(*s, RECT{0, r1.top, 150, r1.bottom - 1}, RGB(255, 0, 0)), 500);
}

TEST_F(ListFixture, ColumnClickComesFromTheHeader) {
    Make(0);
    AddColumns(3);
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    if (!header) GTEST_SKIP() << "no header control class";
    std::vector<int> clicked;
    parent.onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == LVN_COLUMNCLICK) clicked.push_back(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem);
        return 0;
    };
    Click(header, 80 + 40, 5);
    EXPECT_EQ(clicked, (std::vector<int>{1}));
    // A column made wider in the list is wider in the header.
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 120);
    RECT hr{};
    SendMessage(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&hr));
    EXPECT_EQ(hr.right - hr.left, 120);
}

}  // namespace
