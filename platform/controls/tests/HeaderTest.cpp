#include <gtest/gtest.h>

#include "Harness.h"

using namespace ctltest;

namespace {

struct HeaderTest : ::testing::Test {
    ServicesScope scope;
    Parent parent{500, 200};
    HWND header = nullptr;
    std::vector<std::pair<UINT, int>> seen;  // code, width reported (or -1)
    LRESULT refuseTrack = 0;

    void SetUp() override {
        header = parent.Make(WC_HEADER, "", HDS_BUTTONS | HDS_FULLDRAG | HDS_DRAGDROP, 0, 0, 400, 20, 1001);
        const char* names[] = {"Symbol", "Bid", "Ask"};
        for (int i = 0; i < 3; ++i) {
            HDITEM hi{};
            hi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
            hi.cxy = 100;
            hi.pszText = const_cast<char*>(names[i]);
            hi.fmt = HDF_STRING | (i ? HDF_RIGHT : HDF_LEFT);
            EXPECT_EQ(SendMessage(header, HDM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hi)), i);
        }
        parent.onNotify = [this](NMHDR* h) -> LRESULT {
            auto* nm = reinterpret_cast<NMHEADER*>(h);
            const bool hasItem = h->code != NM_RELEASEDCAPTURE && h->code != NM_RCLICK;
            seen.emplace_back(h->code, hasItem && nm->pitem && (nm->pitem->mask & HDI_WIDTH) ? nm->pitem->cxy : -1);
            return h->code == HDN_BEGINTRACK ? refuseTrack : 0;
        };
    }
    int Width(int i) {
        HDITEM hi{};
        hi.mask = HDI_WIDTH;
        SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hi));
        return hi.cxy;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> c;
        for (auto& s : seen) c.push_back(s.first);
        return c;
    }
    void Mouse(UINT msg, int x) { SendMessage(header, msg, msg == WM_LBUTTONUP ? 0 : 1, MAKELPARAM(static_cast<WORD>(x), 5)); }
};

TEST_F(HeaderTest, DividerDragResizesLive) {
    Mouse(WM_LBUTTONDOWN, 100);
    Mouse(WM_MOUSEMOVE, 130);
    Mouse(WM_MOUSEMOVE, 140);
    Mouse(WM_LBUTTONUP, 140);
    EXPECT_EQ(Width(0), 140);
    EXPECT_EQ(Width(1), 100);
    const std::vector<UINT> want = {HDN_BEGINTRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED, HDN_ITEMCHANGING,
                                    HDN_ITEMCHANGED, HDN_ENDTRACK,    NM_RELEASEDCAPTURE};
    EXPECT_EQ(Codes(), want);
    EXPECT_EQ(seen[2].second, 130);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, RefusedTrackLeavesTheWidth) {
    refuseTrack = 1;
    Mouse(WM_LBUTTONDOWN, 200);
    Mouse(WM_MOUSEMOVE, 260);
    Mouse(WM_LBUTTONUP, 260);
    EXPECT_EQ(Width(1), 100);
    EXPECT_EQ(Codes(), std::vector<UINT>{HDN_BEGINTRACK});
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, ClicksAndDoubleClicks) {
    Mouse(WM_LBUTTONDOWN, 150);
    Mouse(WM_LBUTTONUP, 150);
    Mouse(WM_LBUTTONDBLCLK, 150);
    Mouse(WM_LBUTTONUP, 150);
    SendMessage(header, WM_LBUTTONDBLCLK, 1, MAKELPARAM(201, 5));
    SendMessage(header, WM_RBUTTONUP, 0, MAKELPARAM(50, 5));
    const std::vector<UINT> want = {HDN_ITEMCLICK, NM_RELEASEDCAPTURE, HDN_ITEMDBLCLICK, HDN_DIVIDERDBLCLICK, NM_RCLICK};
    EXPECT_EQ(Codes(), want);
}

TEST_F(HeaderTest, OwnerMayDestroyTheHeaderOrItsItemsWhenItHears) {
    // Columns rebuilt when a track ends.
    parent.onNotify = [this](NMHDR* h) -> LRESULT {
        seen.emplace_back(h->code, -1);
        if (h->code == HDN_ENDTRACK)
            while (SendMessage(header, HDM_GETITEMCOUNT, 0, 0) > 0) SendMessage(header, HDM_DELETEITEM, 0, 0);
        return 0;
    };
    Mouse(WM_LBUTTONDOWN, 100);
    Mouse(WM_LBUTTONUP, 140);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // The whole header gone on a click.
    HDITEM one{};
    one.mask = HDI_WIDTH;
    one.cxy = 100;
    SendMessage(header, HDM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&one));
    seen.clear();
    parent.onNotify = [this](NMHDR* h) -> LRESULT {
        seen.emplace_back(h->code, -1);
        if (h->code == HDN_ITEMCLICK) DestroyWindow(header);
        return 0;
    };
    Mouse(WM_LBUTTONDOWN, 50);
    Mouse(WM_LBUTTONUP, 50);
    EXPECT_FALSE(IsWindow(header));
    EXPECT_EQ(Codes(), std::vector<UINT>{HDN_ITEMCLICK});
}

TEST_F(HeaderTest, DragReordersAndReportsTheNewOrder) {
    std::vector<int> orderAtRelease;
    auto inner = parent.onNotify;
    parent.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code == NM_RELEASEDCAPTURE) {
            orderAtRelease.assign(3, -1);
            SendMessage(header, HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(orderAtRelease.data()));
        }
        return inner(h);
    };
    Mouse(WM_LBUTTONDOWN, 30);   // "Symbol"
    Mouse(WM_MOUSEMOVE, 60);
    Mouse(WM_MOUSEMOVE, 290);
    Mouse(WM_LBUTTONUP, 290);
    EXPECT_EQ(orderAtRelease, (std::vector<int>{1, 2, 0}));
    const std::vector<UINT> want = {HDN_BEGINDRAG, HDN_ENDDRAG, NM_RELEASEDCAPTURE};
    EXPECT_EQ(Codes(), want);
    RECT r{};
    SendMessage(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(SendMessage(header, HDM_ORDERTOINDEX, 0, 0), 1);
}

TEST_F(HeaderTest, OwnerSetWidthIsReportedWhileItSets) {
    int widthSeenInside = -1;
    auto inner = parent.onNotify;
    parent.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code == HDN_ITEMCHANGED) widthSeenInside = Width(reinterpret_cast<NMHEADER*>(h)->iItem);
        return inner(h);
    };
    HDITEM hi{};
    hi.mask = HDI_WIDTH;
    hi.cxy = 55;
    EXPECT_TRUE(SendMessage(header, HDM_SETITEM, 2, reinterpret_cast<LPARAM>(&hi)));
    EXPECT_EQ(widthSeenInside, 55);
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
}

TEST_F(HeaderTest, OrderArrayMustBeAPermutation) {
    int good[3] = {2, 0, 1}, bad[3] = {0, 0, 1};
    EXPECT_FALSE(SendMessage(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(bad)));
    EXPECT_TRUE(SendMessage(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(good)));
    HDHITTESTINFO ht{{10, 5}, 0, -1};
    EXPECT_EQ(SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), 2);
    EXPECT_EQ(ht.flags, HHT_ONHEADER);
}

TEST_F(HeaderTest, RendersHeadings) {
    auto s = Render(header);
    SavePng(*s, "header");
    EXPECT_GT(CountDark(*s, RECT{2, 2, 60, 18}), 15);    // "Symbol"
    EXPECT_GT(CountDark(*s, RECT{150, 2, 198, 18}), 5);  // "Bid", right-aligned
    EXPECT_EQ(CountDark(*s, RECT{104, 4, 140, 16}), 0);
}

}  // namespace
