// The online filters of the two panes: stored selections, the complement,
// "SYS", extra categories and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "FormatterFixture.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "messages/COnLineFilterDialog.h"
#include "messages/COnLineFilterWnd.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "test-support/TempFolder.h"

namespace {

class CategoryDb : public fmttest::RecordingDb {
public:
    std::vector<std::string> categories;
    // keys holds the categories already known, and out receives only those missing from it. The
    // result is 1 even when nothing was added.
    int ReadMultipleMessages(std::map<std::string, int>& keys, int16_t code, int16_t market,
                             std::vector<std::string>& out) override {
        // Only general messages (6501) of market 1 are answered; a call with other arguments gets
        // -1 and no categories.
        if (code != 6501 || market != 1) return -1;
        for (const auto& c : categories)
            if (!keys.count(c)) {
                // The number is the size before the insertion, so new categories continue the
                // count: with twelve keys present the next one gets 12. Adding the key at once
                // also keeps a repeated name from being reported twice.
                keys.emplace(c, int(keys.size()));
                out.push_back(c);
            }
        return 1;
    }
};

class OnLineFilterTest : public ::testing::Test {
protected:
    // The registry is redirected to a temporary folder before a filter is made, so the tests
    // neither read nor change the user's stored filters. The old folder is kept for TearDown.
    void SetUp() override {
        saved_ = platform::RegistryFolder();
        platform::SetRegistryFolder(registry_.path);
        platform::MessageBoxService::Instance().Clear();
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 1001;
    }
    void TearDown() override { platform::SetRegistryFolder(saved_); }
    // The filters read their stored selections on construction, so a second call acts like a
    // restart of the program. The partners can be linked only once both exist. Each filter needs
    // the other because a selection in filter 1 changes what filter 0 accepts.
    void Make() {
        filters[0] = std::make_unique<COnLineFilterDialog>(0, session, &db);
        filters[1] = std::make_unique<COnLineFilterDialog>(1, session, &db);
        filters[0]->SetPartner(filters[1].get());
        filters[1]->SetPartner(filters[0].get());
    }
    bool Accepts(int f, const char* category) {
        MSG_AREA_RECORD r{};
        // At most three characters are copied, so the fourth byte stays NUL. Categories that use
        // all four bytes are tested with a record filled directly.
        std::memcpy(r.category, category, std::min(std::strlen(category), sizeof r.category - 1));
        return filters[f]->Accepts(r, 1) == 1;
    }
    // The pane a record of the category goes to, as the formatter sends it.
    int Pane(const char* category) {
        // SYS goes to pane 0 without asking a filter. For the rest only filter 1 is asked, and
        // what it refuses goes to pane 0 even if filter 0 would not accept it: "XYZ" ends there
        // although Accepts(0, "XYZ") is false.
        if (std::strcmp(category, "SYS") == 0) return 0;
        return Accepts(1, category) ? 1 : 0;
    }
    // Writes the text as given, without a check, so that damaged values can be stored. It has to
    // be called before Make to have an effect.
    void Store(int index, const std::string& cd) { CAppRegistry().SetOnlineFilter(1, cd, index, 1); }

    testsupport::TempFolder registry_{"filterreg"};
    std::string saved_;
    CAppSession session;
    CategoryDb db;
    std::unique_ptr<COnLineFilterDialog> filters[2];
};

TEST_F(OnLineFilterTest, WithoutStoredValuesEverythingGoesToPaneZero) {
    Make();
    for (const char* c : {"ORD", "TRD", "SPD", "MAR", "TMD", "", "XYZ"}) EXPECT_EQ(Pane(c), 0) << c;
    EXPECT_TRUE(Accepts(0, "ORD"));
    EXPECT_TRUE(Accepts(0, "SYS"));
    EXPECT_FALSE(Accepts(0, "XYZ"));  // unknown categories are never accepted
    EXPECT_FALSE(Accepts(1, "SYS"));
    // A value that was never stored is the normal first start and raises no message, unlike a
    // damaged one.
    EXPECT_TRUE(platform::MessageBoxService::Instance().Log().empty());
}

TEST_F(OnLineFilterTest, OnlyTradesInFilterOneSendsTradesToPaneOne) {
    Make();
    // Applying a selection to filter 1 gives filter 0 the complement, so TRD leaves filter 0
    // without a call on it.
    filters[1]->ApplySelection("CD", {"TRD"});
    EXPECT_EQ(Pane("TRD"), 1);
    for (const char* c : {"ORD", "SPD", "OTH", "MAR"}) EXPECT_EQ(Pane(c), 0) << c;
    EXPECT_FALSE(Accepts(0, "TRD"));
    for (const char* c : {"SYS", "ORD", "SPD", "OTH", "MAR", "TMD"}) EXPECT_TRUE(Accepts(0, c)) << c;
}

TEST_F(OnLineFilterTest, SysStaysWithFilterZero) {
    Make();
    // SYS is dropped from the request while ORD beside it is kept.
    filters[1]->ApplySelection("CD", {"SYS", "ORD"});
    EXPECT_FALSE(Accepts(1, "SYS"));
    EXPECT_TRUE(Accepts(1, "ORD"));
    filters[0]->ApplySelection("ALL", {});  // Clear All in filter 0
    EXPECT_TRUE(Accepts(0, "SYS"));
    std::vector<bool> selected;
    for (int f = 0; f < 2; ++f) {
        const auto entries = filters[f]->ListEntries("CD", selected);
        const auto it = std::find(entries.begin(), entries.end(), "SYS");
        // The iterator is turned into an index below, so a missing entry must end the test here.
        // selected runs parallel to entries.
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(selected[size_t(it - entries.begin())], f == 0) << f;
        EXPECT_EQ(entries.front(), "ALL");  // sorted
    }
}

TEST_F(OnLineFilterTest, ATamperedValueSelectsNothing) {
    // A stored value has 100 characters, one per slot, so a single "1" has the wrong length.
    Store(0, "1");
    Store(1, "1");
    Make();
    const auto boxes = platform::MessageBoxService::Instance().Log();
    // Both filters found a damaged value, so there is at least one message for each.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Registry Filter String Is Tampered . Initialising The String ");
    EXPECT_FALSE(Accepts(1, "ORD"));
    EXPECT_TRUE(Accepts(0, "SYS"));
    EXPECT_FALSE(Accepts(0, "ORD"));
    // A character other than '0' and '1' in a value of the right length.
    platform::MessageBoxService::Instance().Clear();
    // 3 + 1 + 96 makes the full 100 characters, so the length is right and only the "x" is wrong.
    Store(1, std::string(3, '1') + "x" + std::string(96, '0'));
    Make();
    EXPECT_FALSE(platform::MessageBoxService::Instance().Log().empty());
    EXPECT_FALSE(Accepts(1, "ORD"));
}

TEST_F(OnLineFilterTest, StoredCategoriesAppearAsExtraEntriesNotSelected) {
    Make();
    // Set after Make, so the explicit ReadExtraCategories call is what brings the names in. GEN is
    // new, while ORD is already a fixed category and must not be listed twice.
    db.categories = {"GEN", "ORD"};
    filters[0]->ReadExtraCategories();
    std::vector<bool> selected;
    const auto entries = filters[0]->ListEntries("CD", selected);
    const auto it = std::find(entries.begin(), entries.end(), "GEN");
    ASSERT_NE(it, entries.end());
    EXPECT_FALSE(selected[size_t(it - entries.begin())]);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "ORD"), 1);
    // Slots count from 0 and the twelve fixed CD categories take 0 to 11, so the first extra one
    // gets 12.
    EXPECT_EQ(filters[0]->SlotOf(1, "GEN"), 12);
    filters[0]->ApplySelection("CD", {"GEN"});
    EXPECT_TRUE(Accepts(0, "GEN"));
}

// A record's category is its four bytes up to the first NUL: an extra
// category matches only when it is exactly those characters.
TEST_F(OnLineFilterTest, ExtraCategoriesMatchARecordsCategoryExactly) {
    Make();
    // The names share their beginnings, so a comparison by prefix or by the first few bytes would
    // give wrong answers. GENERAL is longer than the four bytes of a record and cannot match: a
    // record with "GENE" is refused.
    db.categories = {"GENX", "GENERAL", "GE"};
    filters[0]->ReadExtraCategories();
    filters[0]->ApplySelection("CD", {"GENX", "GENERAL", "GE", "ORD"});
    struct Case {
        // Exactly four bytes with no room for a terminator, as in a record; it must not be read as
        // a C string.
        char category[4];
        int accepted;
    };
    const Case cases[] = {
        {{'G', 'E', 'N', 'X'}, 1},     // all four bytes, no NUL
        {{'G', 'E', 'N', 'E'}, 0},     // the start of a longer category
        {{'G', 'E', 0, 'X'}, 1},       // what follows the NUL is not read
        {{'G', 'E', 'N', 0}, 0},       // the start of "GENX"
        {{'O', 'R', 'D', 0}, 1},       // a fixed category
        {{'T', 'R', 'D', 0}, 0},       // a fixed category not selected
        {{0, 'O', 'R', 'D'}, 0},       // empty: only a stored selection takes it
    };
    for (const Case& c : cases) {
        MSG_AREA_RECORD r{};
        // Copies all four bytes, including those after a NUL, which Accepts() would not do.
        std::memcpy(r.category, c.category, sizeof r.category);
        EXPECT_EQ(filters[0]->Accepts(r, 1), c.accepted) << std::string(c.category, 4);
    }
}

TEST_F(OnLineFilterTest, SavingWritesBothMarketsOfBothFiltersAndReadsBack) {
    Make();
    filters[1]->ApplySelection("CD", {"TRD", "ORD"});
    // Called on filter 0 only, yet it stores the texts of both filters for both markets.
    filters[0]->SaveFilter(1001);
    CAppRegistry registry;
    for (int m = 0; m < 2; ++m)
        for (int f = 0; f < 2; ++f) EXPECT_EQ(registry.GetOnlineFilter(m, f, 1).size(), 100u) << m << f;
    const std::string cd1 = registry.GetOnlineFilter(1, 1, 1);
    // Each character is one slot, "1" for selected: the ones at positions 1 and 4 are ORD and TRD.
    EXPECT_EQ(cd1.substr(0, 12), "010010000000");  // ORD slot 1, TRD slot 4
    // The new filters know only what was stored, so the checks below prove the reading as well as
    // the writing.
    Make();
    EXPECT_EQ(Pane("TRD"), 1);
    EXPECT_EQ(Pane("ORD"), 1);
    EXPECT_EQ(Pane("SPD"), 0);
    EXPECT_TRUE(Accepts(0, "SPD"));
    EXPECT_TRUE(platform::MessageBoxService::Instance().Log().empty());
}

TEST_F(OnLineFilterTest, LogOffStoreWritesOneFiltersTextsUnderTheGivenMarket) {
    Make();
    filters[1]->ApplySelection("CD", {"TRD", "ORD"});
    // The texts go under the given market, which has a user of its own here.
    session.GetMarketSession(0).m_UserId = 2002;
    filters[1]->StoreFilters(0);
    CAppRegistry registry;
    // The first argument is the market the text describes, the last the market it is stored under.
    // The CD text of filter 1 is thus found under market 0.
    EXPECT_EQ(registry.GetOnlineFilter(1, 1, 0).substr(0, 12), "010010000000");
    EXPECT_EQ(registry.GetOnlineFilter(0, 1, 0).size(), 100u);
    EXPECT_TRUE(registry.GetOnlineFilter(1, 0, 0).empty());  // the other filter stores its own
    EXPECT_TRUE(registry.GetOnlineFilter(1, 1, 1).empty());  // the other market's key untouched
}

// A separate fixture, so that only the tests with a window start the display; the filter helpers
// are inherited.
class OnLineFilterDialogTest : public OnLineFilterTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
};

TEST_F(OnLineFilterDialogTest, TheDialogAppliesTheSelectionAndKeepsSysOutOfFilterOne) {
    Make();
    // The window works on filter 1 itself, so what it applies shows at once in Pane(). The caption
    // counts from 1, hence "Online Filter 2" for index 1.
    COnLineFilterWnd dialog(*filters[1], nullptr);
    ASSERT_TRUE(dialog.Create(COnLineFilterWnd::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    std::string caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "Online Filter 2");
    const int count = int(dialog.SendDlgItemMessage(COnLineFilterWnd::kCategoryList, LB_GETCOUNT));
    EXPECT_EQ(count, 16);  // "ALL", the twelve CD categories and CM's AUC, AUI, LIS
    dialog.OnSelectAll();
    const int sys = int(dialog.SendDlgItemMessage(COnLineFilterWnd::kCategoryList, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                  reinterpret_cast<LPARAM>("SYS")));
    // Select All leaves SYS out, because that category belongs to filter 0.
    EXPECT_EQ(dialog.SendDlgItemMessage(COnLineFilterWnd::kCategoryList, LB_GETSEL, WPARAM(sys)), 0);
    dialog.OnClearAll();
    const int trd = int(dialog.SendDlgItemMessage(COnLineFilterWnd::kCategoryList, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                  reinterpret_cast<LPARAM>("TRD")));
    // LB_SETSEL takes the state in WPARAM and the index in LPARAM, whereas LB_GETSEL above has the
    // index in WPARAM.
    dialog.SendDlgItemMessage(COnLineFilterWnd::kCategoryList, LB_SETSEL, TRUE, trd);
    // Selecting in the list does not change the filter; Apply does.
    dialog.OnApply();
    EXPECT_EQ(Pane("TRD"), 1);
    EXPECT_EQ(Pane("ORD"), 0);
    std::string status;
    dialog.GetDlgItemText(COnLineFilterWnd::kStatus, status);
    EXPECT_EQ(status, "          Filter Applied ");
    dialog.UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(dialog.GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("online_filter_147.png")));
    dialog.DestroyWindow();
}

}  // namespace
