// The report list's row colours, column menu and widths; the opacity slider
// dialog; the contract drop target's acceptance, effects and message, and the
// drop source moving the drag image.
#include "MdiTestSupport.h"

#include <cstring>
#include <map>

#include "common/WindowMessages.h"
#include "platform/controls/DragImage.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/Images.h"
#include "ui/CKXListCtrl.h"
#include "ui/CKXOleDrop.h"
#include "ui/CKXSliderDlg.h"

using namespace uitest;

namespace {

// A window that keeps the messages and notification codes it is sent.
class CRecorder : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::vector<UINT> notifyCodes;
    // Keeps just the two messages the tests count, so that other traffic cannot disturb those
    // counts, then lets the base class handle the message as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SET_OPACITY || message == WM_MW_ADD_SELECTED) messages.emplace_back(message, wParam);
        if (message == WM_NOTIFY) notifyCodes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Owner is the parent of the lists, the slider dialog and the drop window, so whatever they send
// to their parent can be read from its two vectors.
struct ListSliderDrop : UiTest {
    CRecorder owner;
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                                   "Portfolio", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(20, 20, 520, 320), nullptr, 0));
    }
    void TearDown() override {
        owner.DestroyWindow();
        UiTest::TearDown();
    }
    void Columns(CKXListCtrl& list, int n) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(5, 5, 490, 200), &owner, 300));
        for (int i = 0; i < n; ++i) list.InsertColumn(i, ("C" + std::to_string(i)).c_str(), LVCFMT_LEFT, 40);
    }
};

// A data object offering the given CF_TEXT bytes, or nothing.
struct Offer {
    // The data object is given the address of this map, so an Offer has to stay alive and in place
    // while its data is in use.
    std::map<CLIPFORMAT, HGLOBAL> items;
    COleDataObject data;
    explicit Offer(const char* text, size_t length = std::string::npos) {
        if (text) {
            // By default the terminating zero is counted: "39" gives 3 bytes. An explicit length
            // copies just that many, which is how a text without its zero is made.
            const size_t n = length == std::string::npos ? std::strlen(text) + 1 : length;
            HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
            std::memcpy(::GlobalLock(h), text, n);
            ::GlobalUnlock(h);
            items[CF_TEXT] = h;
        }
        // With a null text the map is still attached, but empty: a data object that offers no
        // CF_TEXT.
        data.Attach(&items);
    }
    ~Offer() {
        // The blocks stay the Offer's own, and are freed here rather than by whoever read them.
        for (auto& [f, h] : items) ::GlobalFree(h);
    }
};

}  // namespace

TEST_F(ListSliderDrop, ColumnMenuTogglesWidthsAndOriginalSizes) {
    CKXListCtrl list;
    Columns(list, 25);
    list.SetColumnWidth(0, 0);
    list.SetColumnWidth(7, 0);
    CMenu menu;
    list.BuildColumnMenu(menu);
    // One item for each of the 25 columns, and "Set Original Size" at the end.
    ASSERT_EQ(menu.GetMenuItemCount(), 26);
    // Column c has command 25 + c. The base does not depend on the number of columns: below,
    // command 25 also reaches column 0 of a list of 24.
    EXPECT_EQ(menu.GetMenuItemID(0), 25u);
    // A width of 0 means hidden, so column 0 is unchecked, while column 1 with its 40 is checked.
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.GetMenuItemID(25), 50u);
    char last[64] = {};
    ::GetMenuString(menu.GetSafeHmenu(), 25, last, sizeof last, MF_BYPOSITION);
    EXPECT_STREQ(last, "Set Original Size");

    list.SendMessage(WM_COMMAND, 25);  // the hidden first column of 25 comes back 20 wide
    EXPECT_EQ(list.GetColumnWidth(0), 20);
    list.SendMessage(WM_COMMAND, 32);
    // 32 - 25 is column 7, which was hidden and comes back at the common width of 55.
    EXPECT_EQ(list.GetColumnWidth(7), 55);
    list.SendMessage(WM_COMMAND, 26);
    // 26 - 25 is column 1, which was visible, so the same kind of command hides it.
    EXPECT_EQ(list.GetColumnWidth(1), 0);
    list.SendMessage(WM_COMMAND, 50);
    std::string want = "20,60,70,70,55,30,";
    // Columns 6 to 24 share one width. The six before them have their own, and the leading 20
    // belongs to the list of 25 columns.
    for (int i = 6; i < 25; ++i) want += "55,";
    EXPECT_EQ(list.GetColumnWidths(), want);

    CKXListCtrl other;
    Columns(other, 24);
    other.SetColumnWidth(0, 0);
    other.OnColumnMenuCommand(25);
    // With 24 columns the narrow first column does not apply: column 0 comes back at 55, and its
    // original width is 60.
    EXPECT_EQ(other.GetColumnWidth(0), 55);
    other.SetOriginalSize();
    // The first 18 characters cover six columns of three characters each, so the sixth shows the
    // common width following the five special ones.
    EXPECT_EQ(other.GetColumnWidths().substr(0, 18), "60,70,70,55,30,55,");
}

TEST_F(ListSliderDrop, HeaderClicksAreSwallowedAndRowsTakeTheirColours) {
    CKXListCtrl list;
    Columns(list, 3);
    // Creating the list and its columns may have sent notifications; the check below is about the
    // click alone.
    owner.notifyCodes.clear();
    NMHEADER nh{};
    nh.hdr.hwndFrom = list.GetHeaderCtrl()->m_hWnd;
    nh.hdr.code = HDN_ITEMCLICK;
    list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nh));
    EXPECT_TRUE(owner.notifyCodes.empty());

    COLORREF gain = RGB(200, 255, 200);
    list.InsertItem(0, "NIFTY");
    list.InsertItem(1, "USDINR");
    // The item data is the address of a colour, not the colour, so gain has to live as long as the
    // list may read it. Item 1 keeps 0 and gets the default.
    list.SetItemData(0, reinterpret_cast<DWORD_PTR>(&gain));
    list.SetDefaultRowBack(RGB(250, 250, 210));
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdr.hwndFrom = list.m_hWnd;
    cd.nmcd.hdr.code = NM_CUSTOMDRAW;
    LRESULT r = 0;
    // Plays one custom-draw stage by calling the reflected notification directly. The same cd is
    // used throughout, so colours the list writes into it can be read after the call.
    auto stage = [&](DWORD s, LPARAM data) {
        cd.nmcd.dwDrawStage = s;
        cd.nmcd.lItemlParam = data;
        list.OnChildNotify(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&cd), &r);
        return r;
    };
    EXPECT_EQ(stage(CDDS_PREPAINT, 0), CDRF_DODEFAULT);  // colouring off
    list.SetListFlags(CKXListCtrl::kRowColours, 0);
    // With colouring on, each stage asks for the next: the list asks for its items, an item for
    // its subitems, and the subitem stage sets the background.
    EXPECT_EQ(stage(CDDS_PREPAINT, 0), CDRF_NOTIFYITEMDRAW);
    EXPECT_EQ(stage(CDDS_ITEMPREPAINT, 0), CDRF_NOTIFYSUBITEMDRAW);
    EXPECT_EQ(cd.clrText, RGB(0, 0, 0));
    stage(CDDS_ITEMPREPAINT | CDDS_SUBITEM, reinterpret_cast<LPARAM>(&gain));
    EXPECT_EQ(cd.clrTextBk, gain);
    // No colour pointer, so the default row background is used.
    stage(CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0);
    EXPECT_EQ(cd.clrTextBk, RGB(250, 250, 210));
}

TEST_F(ListSliderDrop, SliderStartsAtLeast180AndSendsItsPositionOnRelease) {
    // A starting value below 180 is raised to 180; 200 is kept.
    EXPECT_EQ(CKXSliderDlg(&owner, 100).GetValue(), 180);
    EXPECT_EQ(CKXSliderDlg(&owner, 200).GetValue(), 200);
    CKXSliderDlg dlg(&owner, 230);
    ASSERT_TRUE(dlg.Create(CKXSliderDlg::kTemplateId, &owner));
    EXPECT_EQ(dlg.Slider().GetRangeMin(), 180);
    EXPECT_EQ(dlg.Slider().GetRangeMax(), 255);
    EXPECT_EQ(dlg.Slider().GetPos(), 230);
    std::string left, right;
    dlg.GetDlgItemText(CKXSliderDlg::kLeftLabelId, left);
    dlg.GetDlgItemText(CKXSliderDlg::kRightLabelId, right);
    // 180 of 255 is about 70.6 percent, shown as 70%.
    EXPECT_EQ(left, "70%");
    EXPECT_EQ(right, "100%");
    dlg.Slider().SetPos(201);
    // Moving the thumb from code is not expected to tell the owner. This notification plays the
    // user letting go of it, and the position then travels as wParam.
    NMHDR hdr{dlg.Slider().m_hWnd, CKXSliderDlg::kSliderId, NM_RELEASEDCAPTURE};
    dlg.SendMessage(WM_NOTIFY, CKXSliderDlg::kSliderId, reinterpret_cast<LPARAM>(&hdr));
    ASSERT_EQ(owner.messages.size(), 1u);
    EXPECT_EQ(owner.messages[0], std::make_pair(WM_SET_OPACITY, WPARAM{201}));
    dlg.DestroyWindow();
}

TEST_F(ListSliderDrop, PictureOfAColouredListAndTheSlider) {
    CKXListCtrl list;
    Columns(list, 4);
    COLORREF colours[] = {RGB(210, 255, 210), RGB(255, 215, 215)};
    const char* rows[][4] = {{"USDINR", "27JAN2027", "83.2150", "+0.12"},
                             {"EURINR", "27JAN2027", "90.0425", "-0.08"},
                             {"GBPINR", "27JAN2027", "105.5500", "0.00"}};
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, rows[i][0]);
        for (int c = 1; c < 4; ++c) list.SetItemText(i, c, rows[i][c]);
        // The first two rows point into colours, which must stay in scope until the picture is
        // taken; the third has none and takes the default background.
        list.SetItemData(i, i < 2 ? reinterpret_cast<DWORD_PTR>(&colours[i]) : 0);
    }
    list.SetListFlags(CKXListCtrl::kRowColours, 0);
    const char* titles[] = {"Contract", "Expiry", "LTP", "Change"};
    const int widths[] = {80, 90, 80, 60};
    for (int c = 0; c < 4; ++c) {
        LVCOLUMN col{};
        // With this mask just the title changes; the width is set separately below.
        col.mask = LVCF_TEXT;
        col.pszText = const_cast<LPSTR>(titles[c]);
        ::SendMessage(list.m_hWnd, LVM_SETCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        list.SetColumnWidth(c, widths[c]);
    }
    CKXSliderDlg dlg(&owner, 230);
    ASSERT_TRUE(dlg.Create(CKXSliderDlg::kTemplateId, &owner));
    dlg.SetWindowPos(nullptr, 200, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    // Lets the outstanding paints happen before the screen is saved.
    PumpPending();
    const long diff = mditest::SaveAndCompare(nullptr, "list_slider.png");
    // A negative result counts as a failure, and up to 199 is tolerated.
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, 200);
    dlg.DestroyWindow();
}

TEST_F(ListSliderDrop, DropTargetAcceptsOnlyDragsCarryingEveryBitOfItsMask) {
    CKXOleDropTarget target;
    struct Row {
        const char* text;
        int mask;
        bool want;
    };
    // The text is read as a number that must contain all bits of the mask. 39 is 100111 in binary,
    // so it holds 7 (111) and 36 (100100) but not 102 (1100110); 6 (110) lacks the lowest bit of
    // 7. Mask 0 takes any text offered, even an empty one, but still refuses a drag without text.
    // The twenty-digit number does not fit an int and fails mask 7.
    const Row rows[] = {
        {"7", 7, true},     {"6", 7, false},  {"39", 7, true},   {"39", 36, true},  {"102", 102, true},
        {"39", 102, false}, {nullptr, 0, false}, {"12345678901234567890", 0, true},
        {"12345678901234567890", 7, false}, {"", 0, true},
    };
    for (const Row& r : rows) {
        Offer offer(r.text);
        // The mask is read at each question, so one target can serve all rows.
        target.m_nKindMask = r.mask;
        EXPECT_EQ(target.IsAcceptable(&offer.data) != FALSE, r.want) << (r.text ? r.text : "(none)") << " / " << r.mask;
    }
    Offer unended("7", 1);  // no terminating zero
    target.m_nKindMask = 7;
    EXPECT_TRUE(target.IsAcceptable(&unended.data));
}

TEST_F(ListSliderDrop, DropWindowDecidesTheEffectAndOnlyMaskSevenTellsTheParent) {
    CWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100,
                              owner.m_hWnd, nullptr));
    CKXOleDropTarget target;
    ASSERT_TRUE(target.Register(&grid));
    Offer offer("39");
    target.m_nKindMask = 7;
    EXPECT_EQ(target.OnDragOver(&grid, &offer.data, 0, CPoint(5, 5)), DROPEFFECT_NONE);  // no drop window yet
    target.m_pDropWnd = &grid;
    CRect r;
    // Pointer and client point are moved together: 20 past the left edge goes with x = 20, and 30
    // past the right edge of this 200-wide window goes with x = 230.
    grid.GetWindowRect(&r);
    ::SetCursorPos(r.left + 20, r.top + 20);
    EXPECT_EQ(target.OnDragOver(&grid, &offer.data, 0, CPoint(20, 20)), DROPEFFECT_COPY);
    ::SetCursorPos(r.right + 30, r.top + 20);
    EXPECT_EQ(target.OnDragOver(&grid, &offer.data, 0, CPoint(230, 20)), DROPEFFECT_NONE);

    EXPECT_TRUE(target.OnDrop(&grid, &offer.data, DROPEFFECT_COPY, CPoint(20, 20)));
    // The message to the parent is looked for after pending messages have run, so the test holds
    // whether it is sent or posted.
    PumpPending();
    ASSERT_EQ(owner.messages.size(), 1u);
    EXPECT_EQ(owner.messages[0].first, WM_MW_ADD_SELECTED);
    // 39 contains 36, so the drop itself succeeds, yet the parent gets no message for this mask.
    target.m_nKindMask = 36;
    EXPECT_TRUE(target.OnDrop(&grid, &offer.data, DROPEFFECT_COPY, CPoint(20, 20)));
    Offer refused("6");
    target.m_nKindMask = 7;
    EXPECT_FALSE(target.OnDrop(&grid, &refused.data, DROPEFFECT_COPY, CPoint(20, 20)));
    PumpPending();
    // Still the one message of the first drop: neither the mask 36 drop nor the refused one added
    // another.
    EXPECT_EQ(owner.messages.size(), 1u);
    // Ends the registration while the window it belongs to still exists.
    target.Revoke();
}

TEST_F(ListSliderDrop, DropSourceMovesTheDragImageWithThePointer) {
    HIMAGELIST image = platform::controls::NewDragImageList(48, 16);
    // The drag started here is shared state, read back through CurrentDrag; the drop source is
    // never given the image list.
    ASSERT_TRUE(ImageList_BeginDrag(image, 0, 0, 0));
    CKXOleDropSource source;
    ::SetCursorPos(150, 120);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_TRUE(platform::controls::CurrentDrag().active);
    EXPECT_EQ(platform::controls::CurrentDrag().pos.x, 150);
    EXPECT_EQ(platform::controls::CurrentDrag().pos.y, 120);
    ::SetCursorPos(260, 180);
    // Even where no drop is allowed, the image keeps following the pointer.
    source.GiveFeedback(DROPEFFECT_NONE);
    EXPECT_EQ(platform::controls::CurrentDrag().pos.x, 260);
    // The move effect ends the drag, so the image list can be destroyed afterwards.
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE), S_OK);
    EXPECT_FALSE(platform::controls::CurrentDrag().active);
    ImageList_Destroy(image);
}

TEST_F(ListSliderDrop, TheDragImageIsDrawnOverTheScreenWhereTheSourceMovedIt) {
    // The image a contract list makes for a drag: the contract's name on yellow.
    CClientDC screenDc(&owner);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screenDc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screenDc, 64, 18));
    CBitmap* old = mem.SelectObject(&bitmap);
    CRect all(0, 0, 64, 18);
    mem.FillSolidRect(&all, RGB(255, 255, 0));
    mem.SetBkMode(TRANSPARENT);
    mem.DrawText("USDINR", -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The bitmap must be out of the device context before the image list takes it: GDI allows a
    // bitmap in one context at a time, and adding needs it free.
    mem.SelectObject(old);
    HIMAGELIST image = platform::controls::NewDragImageList(64, 18);
    // Add gives the index of the new image, or -1 on failure.
    ASSERT_GE(CImageList::FromHandle(image)->Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
    // With hotspot (4, 4) and the pointer at (304, 204) the image starts at (300, 200). The pixel
    // read below, (302, 201), is two across and one down, on the yellow ground clear of the
    // centred text.
    ASSERT_TRUE(ImageList_BeginDrag(image, 0, 4, 4));
    CKXOleDropSource source;
    ::SetCursorPos(304, 204);
    source.GiveFeedback(DROPEFFECT_COPY);
    const long diff = mditest::SaveAndCompare(nullptr, "drag_image.png");
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, 200);
    auto shot = platform::gfx::LoadImageFile(testsupport::OutputPath("drag_image.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Pixel(302, 201), RGB(255, 255, 0));  // the image's top-left stands at the pointer less the hotspot
    // Ends the drag before its image list is destroyed.
    source.GiveFeedback(DROPEFFECT_MOVE);
    ImageList_Destroy(image);
}
