// The asset list page and the asset precision page, and the asset rows they
// hand to a real market watch.
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/framework/PropertySheet.h"
#include "securities/tests/SecListFixture.h"

namespace seclisttest {
namespace {

// Stores four assets and drives the asset list page through its buttons and list notifications,
// reading back list columns, status texts and button states. A hand-over goes from the page's
// selection into a kept token list and a posted message, which the market watch takes when
// messages are pumped. The precision page is tested apart from the security list sheet, in a
// property sheet of its own. The assets are stored out of token and name order, so that a sorted
// list can be told from an unsorted one.
class Assets : public SecListFixture {
protected:
    void SetUp() override {
        SecListFixture::SetUp();
        AddAsset(30, "USDINR SPOT", 4, 1000);
        AddAsset(10, "EURINR SPOT", 4, 1000);
        // The name starts with US, so the prefix search would list this asset if its token of -1
        // did not keep it out.
        AddAsset(-1, "USHIDDEN", 2, 1);
        AddAsset(20, "USD INDEX", 2, 100);
    }
    // Runs the asset list command on each call, so a test calls it once and keeps the reference,
    // which is good until the sheet closes.
    CAssetList& Page() { return *OpenSheet(ID_ASSET_LIST).GetAssetListPage(); }
    std::vector<std::string> Column(CWnd& page, UINT list, int col) {
        HWND h = Ctl(page, list);
        std::vector<std::string> out;
        CListCtrl l;
        l.Attach(h);
        for (int i = 0; i < l.GetItemCount(); ++i) out.push_back(l.GetItemText(i, col));
        // The wrapper merely borrows the page's list. In MFC a CWnd that still holds a handle when
        // destroyed takes the window with it, so the handle is given back first.
        l.Detach();
        return out;
    }
};

TEST_F(Assets, SearchListsByNamePrefixAndLeavesOutTokenMinusOne) {
    CAssetList& page = Page();
    EXPECT_TRUE(Column(page, CAssetList::kList, 0).empty());
    Click(page, CAssetList::kSearch);
    EXPECT_EQ(Column(page, CAssetList::kList, 0),
              (std::vector<std::string>{"USDINR SPOT", "EURINR SPOT", "USD INDEX"}));  // stored order
    EXPECT_EQ(Column(page, CAssetList::kList, 1), (std::vector<std::string>{"4", "4", "2"}));
    EXPECT_EQ(Column(page, CAssetList::kList, 2), (std::vector<std::string>{"1000", "1000", "100"}));
    EXPECT_EQ(page.GetStatus(), "3  records found");
    SetText(page, CAssetList::kNameEdit, "US");
    Click(page, CAssetList::kSearch);
    // With a prefix the order changes from stored to name order: a space sorts before I, so USD
    // INDEX comes ahead of USDINR SPOT although it was stored later.
    EXPECT_EQ(Column(page, CAssetList::kList, 0), (std::vector<std::string>{"USD INDEX", "USDINR SPOT"}));  // name order
    SetText(page, CAssetList::kNameEdit, "ZZ");
    Click(page, CAssetList::kSearch);
    EXPECT_EQ(page.GetStatus(), "No record Found");
    for (UINT id : {UINT{CAssetList::kSelectAll}, UINT{CAssetList::kSetToMW}, UINT{CAssetList::kClearAll}})
        EXPECT_FALSE(::IsWindowEnabled(Ctl(page, id)));
    // Select All is disabled at this point, but Click sends the command to the page itself, so the
    // handler still runs and must cope with an empty list.
    Click(page, CAssetList::kSelectAll);
    EXPECT_EQ(page.GetStatus(), "0 row to select");
}

TEST_F(Assets, SetToMwHandsTheSelectedTokensInListOrder) {
    Open();
    // The watch's first three rows are filled, so the fourth is selected as the place for the new
    // assets.
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CAssetList& page = Page();
    Click(page, CAssetList::kSearch);
    Click(page, CAssetList::kClearAll);
    EXPECT_EQ(page.GetStatus(), "No row selected");
    Click(page, CAssetList::kSetToMW);
    EXPECT_EQ(page.GetStatus(), "No Asset selected");
    // Rows 0 and 2 of the stored order 30, 10, 20 are the tokens 30 and 20.
    Select(page, CAssetList::kList, {0, 2});
    Click(page, CAssetList::kSetToMW);
    // The handed tokens are read through the class and not the page, so they can outlast it. The
    // posted message is still waiting here.
    EXPECT_EQ(CAssetList::HandedTokens(), (std::vector<int32_t>{30, 20}));
    // The page may close before the market watch takes the post.
    CSecListSheet::GetOpen()->DestroyWindow();
    testsupport::PumpPending();
    // Rows are collected in display order and by row type, which skips the contracts already in
    // the watch.
    std::vector<int> assetRows;
    for (int r : Grid().GetRowOrder())
        if (View().GetRowType(r) == kMwAsset) assetRows.push_back(r);
    ASSERT_EQ(assetRows.size(), 2u);
    EXPECT_EQ(View().GetRowToken(assetRows[0]), 30);
    EXPECT_EQ(View().GetRowToken(assetRows[1]), 20);
}

// A click or a key on the list follows its selection; a click on no row also
// turns Clear All off, a key does not; other notifications leave the buttons.
TEST_F(Assets, ListClicksAndKeysFollowTheSelection) {
    CAssetList& page = Page();
    Click(page, CAssetList::kSearch);
    auto notify = [&](UINT from, UINT code) {
        NMHDR hdr{Ctl(page, from), from, code};
        page.SendMessage(WM_NOTIFY, from, reinterpret_cast<LPARAM>(&hdr));
    };
    struct Step {
        std::vector<int> rows;
        UINT from, code;
        bool setToMw, clearAll;
    };
    // The steps share one page and their order matters, because a button keeps its state until a
    // notification changes it. The last two steps have no selection yet expect both buttons on, as
    // the fourth step left them.
    const Step steps[] = {
        {{1}, CAssetList::kList, NM_CLICK, true, true},
        {{}, CAssetList::kList, LVN_KEYDOWN, false, true},
        {{}, CAssetList::kList, NM_CLICK, false, false},
        {{0, 2}, CAssetList::kList, LVN_KEYDOWN, true, true},
        {{}, CAssetList::kList, NM_DBLCLK, true, true},
        {{}, CAssetList::kNameEdit, NM_CLICK, true, true},
    };
    for (const Step& s : steps) {
        // Changing the selection does not by itself move the buttons; the notification that
        // follows does. The double-click step shows this.
        Select(page, CAssetList::kList, s.rows);
        notify(s.from, s.code);
        EXPECT_EQ(::IsWindowEnabled(Ctl(page, CAssetList::kSetToMW)) != 0, s.setToMw) << s.from << " " << s.code;
        EXPECT_EQ(::IsWindowEnabled(Ctl(page, CAssetList::kClearAll)) != 0, s.clearAll) << s.from << " " << s.code;
    }
}

TEST_F(Assets, PicturesOfBothPages) {
    CAssetList& page = Page();
    Click(page, CAssetList::kSearch);
    Select(page, CAssetList::kList, {1});
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(CSecListSheet::GetOpen()->GetSafeHwnd(),
                                                 testsupport::OutputPath("asset_list.png")));
    // The precision page as the limits sheet holds it: every asset by token.
    CPropertySheet sheet("Limits", nullptr, 0);
    CAssetPrecision precision;
    sheet.AddPage(&precision);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
    testsupport::PumpPending();
    // Token order 10, 20, 30 gives these names. The asset with token -1 is missing here as well.
    EXPECT_EQ(Column(precision, CAssetPrecision::kList, 0),
              (std::vector<std::string>{"EURINR SPOT", "USD INDEX", "USDINR SPOT"}));
    EXPECT_EQ(Column(precision, CAssetPrecision::kList, 1), (std::vector<std::string>{"4", "2", "4"}));
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet.GetSafeHwnd(), testsupport::OutputPath("asset_precision.png")));
    sheet.DestroyWindow();
    // The page is declared after the sheet and so is destroyed first. Removing it keeps the sheet
    // from holding a pointer to a dead page.
    sheet.RemovePage(&precision);
}

}  // namespace
}  // namespace seclisttest
