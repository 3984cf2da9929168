// The ticker selection: listings with their selection by ticker flag,
// Select All and Clear All, and what Save writes (also from a portfolio).
#include <gtest/gtest.h>

#include <string>

#include "SecuritiesTestDb.h"
#include "app/CAppSession.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "securities/CTickerSelector.h"
#include "test-support/OutputPath.h"
#include "platform/dbengine/EngineSettings.h"
#include "test-support/HeldOnOtherThread.h"
#include "test-support/Pump.h"

namespace {

using namespace sectest;

class TickerSelectorTest : public TickerDbTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        TickerDbTest::SetUp();
        OpenUser(1);
        session.m_pDatabase = &db_;
        for (const auto& [token, type] : {std::pair{kFuture, int16_t(2)}, std::pair{kOption, int16_t(1)},
                                          std::pair{kUnselected, int16_t(7)}}) {
            ldb_portf_info p{};
            Put(p.portfolio_name, "MINE");
            p.kind = 'U';
            p.token = token;
            p.market_type = type;
            ASSERT_EQ(Add(1, REC_USR_PORTF, p), 0);
        }
        ASSERT_TRUE(dialog.Create(CTickerSelector::IDD, nullptr));
    }
    void TearDown() override {
        dialog.DestroyWindow();
        testsupport::PumpPending();
        TickerDbTest::TearDown();
    }
    int16_t Flags(int32_t token) {
        ldb_security_info c{};
        EXPECT_EQ(db_.GetSecurityInfoByToken(token, &c), 0);
        return c.security_flags;
    }
    int Row(int32_t symbolToken) {
        const char* symbol = symbolToken == kUnselected ? "EURINR" : "USDINR";
        const char* instrument = symbolToken == kOption ? "OPTCUR" : "FUTCUR";
        for (int r = 0; r < dialog.List().GetItemCount(); ++r)
            if (dialog.List().GetItemText(r, 2) == symbol && dialog.List().GetItemText(r, 1) == instrument) return r;
        return -1;
    }
    bool Selected(int row) { return dialog.List().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED; }
    void ChoosePortfolio(const char* name) {
        const LRESULT i = ::SendDlgItemMessage(dialog.GetSafeHwnd(), CTickerSelector::kPortfolio, CB_FINDSTRINGEXACT,
                                               WPARAM(-1), reinterpret_cast<LPARAM>(name));
        ::SendDlgItemMessage(dialog.GetSafeHwnd(), CTickerSelector::kPortfolio, CB_SETCURSEL, WPARAM(i), 0);
        dialog.OnPortfolioChange();
    }

    CAppSession session;
    CTickerSelector dialog;
};

TEST_F(TickerSelectorTest, TheFullListingShowsTheNormalMarketChoice) {
    dialog.ListAllContracts();
    EXPECT_EQ(dialog.List().GetItemCount(), 3);  // not GBPINR (1000) nor ABCLTD (900)
    ASSERT_GE(Row(kFuture), 0);
    EXPECT_TRUE(Selected(Row(kFuture)));
    EXPECT_TRUE(Selected(Row(kOption)));
    EXPECT_FALSE(Selected(Row(kUnselected)));
    EXPECT_EQ(dialog.List().GetItemText(Row(kOption), 5), "74.5000000");  // no decimals known: 7
    EXPECT_EQ(dialog.List().GetItemText(Row(kOption), 0), "N");
    dialog.UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(dialog.GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("ticker_selection.png")));
}

TEST_F(TickerSelectorTest, SelectAllWritesNothingUntilSave) {
    dialog.ListAllContracts();
    dialog.SetSelectionAll(true);
    EXPECT_EQ(Flags(kUnselected), 0);
    dialog.OnSave();
    EXPECT_EQ(Flags(kUnselected), SEC_FLAG_NORMAL);
    dialog.SetSelectionAll(false);
    dialog.OnSave();
    EXPECT_EQ(Flags(kFuture), SEC_FLAGS_ALL & ~SEC_FLAG_NORMAL);
    EXPECT_EQ(Flags(kUnselected), 0);
}

TEST_F(TickerSelectorTest, APortfolioSaveKeepsTheOtherBitsAsTheDatabaseHasThem) {
    ChoosePortfolio("MINE");
    // One row per entry of a market type with a flag: the odd-lot future and the normal option.
    ASSERT_EQ(dialog.List().GetItemCount(), 2);
    EXPECT_EQ(dialog.List().GetItemText(Row(kFuture), 0), "O");
    EXPECT_TRUE(Selected(Row(kFuture)));
    EXPECT_EQ(dialog.List().GetItemText(Row(kFuture), 7), "");
    // Changed elsewhere after the listing.
    SEC_FLAGS_SOURCE later{kOption, int16_t(SEC_FLAG_NORMAL | SEC_FLAG_AUCTION), {}};
    ASSERT_EQ(db_.WriteSecInfo(kOption, 0, &later), 0);
    dialog.SetSelectionAll(false);
    dialog.OnSave();
    EXPECT_EQ(Flags(kFuture), SEC_FLAGS_ALL & ~SEC_FLAG_ODD_LOT);
    EXPECT_EQ(Flags(kOption), SEC_FLAG_AUCTION);
}

TEST_F(TickerSelectorTest, TickerFlagsThatCannotBeReadAreToldApartFromNoFlags) {
    int result = 1;
    EXPECT_EQ(db_.GetTickerFlags(kFuture, &result), SEC_FLAGS_ALL);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(db_.GetTickerFlags(4242, &result), 0);
    EXPECT_EQ(result, -2);
    platform::dbengine::SetLockWaitMs(50);
    testsupport::HeldOnOtherThread writer(
        [&] {
            db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr);
            db_.BeginTransaction(-1);
            db_.LockRecordType(REC_COM_SECURITY, "w", -1);
        },
        [&] {
            db_.AbortTransaction(-1);
            db_.CloseDatabase(-1, nullptr);
        });
    EXPECT_EQ(db_.GetTickerFlags(kFuture, &result), 0);
    EXPECT_EQ(result, -3);
}

}  // namespace
