// The what-if index: a test store with an index portfolio of three
// securities (one without market info), a portfolio whose name has no index,
// a user portfolio and one past the readers' limit; the dialog run modally
// on the headless display, with the keys and buttons a dealer uses, its
// price filter, the index worked out apart from the dialog, and the saved
// report against its golden bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "charts/CCalculateNewIndex.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gfx/SysColors.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"

namespace {

using D = CCalculateNewIndex;
using testsupport::PumpPending;

constexpr const char* kIndexName = "Mirab Forty";
constexpr int32_t kIndexValue = 512345;          // 5123.45
constexpr double kIndexCapitalisation = 3.5e14;  // / 10^7 = 35,000,000
// The position in kSecurities matters as much as the values: the list rows, Constituent(2) and the
// prices given to Expected all count in that order.
struct Security {
    int32_t token;
    const char* symbol;
    double issued;
    int32_t price;  // hundredths; 0: no market info
};
constexpr Security kSecurities[] = {{11, "ALPHA", 2.5e8, 123450}, {12, "BETA", 4.0e8, 56025}, {13, "GAMMA", 1.0e8, 0}};

// Binary mode keeps line ends as stored, so the comparison with the saved report is byte for byte.
// A file that does not open reads as an empty string.
std::string Golden(const char* name) {
    std::ifstream in(std::string(CHARTS_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets a freshly filled store in SetUp, then calls Run, which owns the dialog and plays
// the test's steps inside its modal loop. Records a test adds itself go in before Run.
class WhatIfIndexTest : public familytest::FamilyTest {
public:
    // Runs once per suite, and the derived fixture is a suite of its own, so it runs again there.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }

protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // The session borrows the fixture's database; TearDown takes the pointer back before the
        // base class ends.
        session.m_pDatabase = &db_;
        platform::SetDriveMap({{'L', drive.path}});
        // Both markets log to L, which the map above leads to the temporary folder. The save
        // dialog's expected starting folder begins with this drive.
        for (int m : {0, 1}) CConfig::SetField(session.GetConfig(m).m_Current.LogDrive, "L");
        // Both services are single instances shared by all tests, so logged messages or unused
        // answers from an earlier test must go first.
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogService::Instance().Clear();
        for (const Security& s : kSecurities) {
            ldb_security_info c{};
            c.token = s.token;
            std::strcpy(c.instrument_name, "EQ");
            std::strcpy(c.symbol, s.symbol);
            std::strcpy(c.series, "EQ");
            // With these values for expiry, strike and option type, the share's row is expected to
            // show three empty cells.
            c.expiry_date = -1;
            c.strike_price = -1;
            std::strcpy(c.option_type, "XX");
            // The number the price is multiplied by; Expected uses the same figure from
            // kSecurities.
            c.master_double_33 = s.issued;
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
            // A zero price stores no market record at all, rather than one with price 0. GAMMA
            // then lists as 0.00 and stops Calculate until a price is accepted for it.
            if (s.price) {
                ldb_market_info m{};
                m.token = s.token;
                m.book_type = 1;
                m.last_traded_price = s.price;
                ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0);
            }
            Constituent("MIRAB40", 'E', s.token);
        }
        // No name map is stored for this portfolio, which is what leaves it without an index.
        Constituent("NOMAP", 'E', 11);
        Constituent("MINE", 'U', 12);
        // Ties the portfolio to its index: changed_name matches the portfolio name, bcast_name the
        // index record's name. If either differs, MIRAB40 has no index to show.
        ldb_bcmp_info map{};
        std::strcpy(map.bcast_name, kIndexName);
        std::strcpy(map.changed_name, "MIRAB40");
        ASSERT_EQ(Add(-1, REC_COM_BCMP, map), 0);
        ldb_index_info index{};
        std::strcpy(index.index_name, kIndexName);
        index.index_value = kIndexValue;
        // Taken from the member, not the constant, so that a derived fixture can store another
        // value.
        index.market_capitalisation = indexCapitalisation;
        index.index_token = 7;
        ASSERT_EQ(Add(-1, REC_COM_INDEX, index), 0);
    }
    void TearDown() override {
        platform::fw::CommonDialogService::Instance().Clear();
        platform::MessageBoxService::Instance().Clear();
        platform::ResetDriveMap();
        session.m_pDatabase = nullptr;
        FamilyTest::TearDown();
    }
    // A failed ASSERT leaves just this helper; the caller carries on with its next statement.
    void Constituent(const char* portfolio, char kind, int32_t token) {
        ldb_portf_info p{};
        std::strcpy(p.portfolio_name, portfolio);
        p.kind = kind;
        p.token = token;
        p.market_type = 1;
        ASSERT_EQ(Add(newindex::kPortfolioMarket, REC_USR_PORTF, p), 0);
    }
    // Runs the dialog modally with the steps, then Exit.
    void Run(const std::function<void(D&)>& steps) {
        D dialog;
        testsupport::ModalScript script;
        bool running = false;  // the steps pump messages: the script's own retry must wait
        script.Add([&] {
            // Returning false makes the script try again later, until the dialog's window exists
            // and is visible.
            if (running || !dialog.GetSafeHwnd() || !dialog.IsWindowVisible()) return false;
            running = true;
            // A failed ASSERT in the steps returns from the steps alone, so the Exit click below
            // still happens and the modal loop ends instead of hanging the run.
            steps(dialog);
            Click(dialog, D::kExit);
            return true;
        });
        // Must come before DoModal, which does not return until the dialog is closed.
        script.Start();
        EXPECT_EQ(dialog.DoModal(), D::kExit);
        EXPECT_EQ(script.Abandoned(), 0);
    }
    static std::string Text(D& d, UINT id) { return d.Text(id); }
    static void Click(D& d, UINT id) {
        ::SendMessage(::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
        // BM_CLICK is handled before SendMessage returns; pumping then deals with whatever the
        // click posted.
        PumpPending();
    }
    static void Type(D& d, UINT id, const std::string& keys) {
        HWND edit = ::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id));
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        // Characters go in as virtual key codes, which equal ASCII for digits and capital letters
        // alone: a small 'a' (0x61) would be numeric keypad 1. The point needs its own code
        // because 0x2E is the Delete key. The whole text was selected before, so the first key
        // replaces it.
        for (char c : keys) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        PumpPending();
    }
    // The dealer moves down the portfolio list with the arrow key.
    static void NextPortfolio(D& d) {
        ::SetFocus(::GetDlgItem(d.GetSafeHwnd(), D::kPortfolios));
        platform::display::InjectKeyPress(VK_DOWN);
        PumpPending();
    }
    static bool Enabled(D& d, UINT id) { return ::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id))); }
    // The dialog as shown, saved under the name.
    static std::shared_ptr<platform::gfx::MemorySurface> Picture(D& d, const char* name) {
        ::RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        // The redraw above paints at once, so the picture shows the current state. It may be null,
        // which callers check before using it.
        auto picture = platform::display::Compose(d.GetSafeHwnd());
        if (picture) {
            EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
        }
        return picture;
    }
    // Pixels of a colour inside a control, in the picture of its dialog.
    static int PixelsOf(D& d, platform::gfx::MemorySurface& picture, UINT id, COLORREF colour) {
        CRect dialog, control;
        d.GetWindowRect(&dialog);
        ::GetWindowRect(::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id)), &control);
        // Both rectangles are in screen coordinates, while the picture starts at the dialog's
        // corner. With the dialog at 100 and the control at 300, the control begins at pixel 200.
        control.OffsetRect(-dialog.left, -dialog.top);
        int n = 0;
        // Two pixels are left out on each side, so that the edge's colours are not counted: a
        // control 20 pixels high is scanned over 16 rows.
        for (int y = control.top + 2; y < control.bottom - 2; ++y)
            for (int x = control.left + 2; x < control.right - 2; ++x) n += picture.Pixel(x, y) == colour;
        return n;
    }

    CAppSession session;
    testsupport::TempFolder drive{"whatif"};
    double indexCapitalisation = kIndexCapitalisation;
};

// An index stored without capitalisation would divide by zero.
class WhatIfIndexWithoutCapitalisation : public WhatIfIndexTest {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which writes the index record from it.
        indexCapitalisation = 0;
        WhatIfIndexTest::SetUp();
    }
};

TEST_F(WhatIfIndexWithoutCapitalisation, CalculateAsksForAnIndexPortfolio) {
    Run([&](D& d) {
        NextPortfolio(d);
        ASSERT_EQ(Text(d, D::kPortfolios), "MIRAB40");
        Type(d, D::kSymbol, "GAMMA");
        Type(d, D::kSeries, "EQ");
        // Gives GAMMA a price, so that Calculate gets past the check for missing prices and meets
        // the zero capitalisation.
        Type(d, D::kPrice, "7.5");
        Click(d, D::kAccept);
        ASSERT_EQ(Text(d, D::kStatus), "Your Price has been accepted");
        Click(d, D::kCalculate);
        EXPECT_EQ(Text(d, D::kStatus), "Select Index portfolio to calculate index");
        EXPECT_EQ(Text(d, D::kNewIndex), "");
    });
}

// The new index worked out apart from the dialog: the constituents'
// capitalisation in hundredths / 100 / 100000 over the index's / 10^7, times
// the index value.
std::string Expected(const std::vector<int32_t>& prices) {
    double total = 0;
    // Takes at most three prices, in the order of kSecurities. For 123450, 56025 and 500 the terms
    // are 3,086,250, 2,241,000 and 5,000, in all 5,332,250.
    for (size_t i = 0; i < prices.size(); ++i) total += prices[i] * kSecurities[i].issued / 100 / 100000;
    // 5,332,250 / 35,000,000 = 0.15235, and times 5123.45 that gives about 780.56.
    const double value = total / (kIndexCapitalisation / 1e7) * (kIndexValue / 100.0);
    char text[32];
    // The trailing space belongs to the text the dialog shows; the strings are compared exactly.
    std::snprintf(text, sizeof text, "%.2f ", value);
    return text;
}

TEST_F(WhatIfIndexTest, AUserPortfolioFirstAndAPortfolioWithoutIndexKeepTheEntryClosed) {
    Run([&](D& d) {
        // Key order puts the user's own portfolio first.
        EXPECT_EQ(Text(d, D::kPortfolios), "MINE");
        EXPECT_EQ(Text(d, D::kStatus), "Select Index portfolio to calculate index");
        EXPECT_EQ(Text(d, D::kIndexName), "");
        EXPECT_EQ(Text(d, D::kIndexValue), "");
        for (UINT id : {D::kAccept, D::kCalculate, D::kSymbol, D::kSeries, D::kPrice}) EXPECT_FALSE(Enabled(d, id)) << id;
        auto picture = Picture(d, "whatif_disabled.png");
        ASSERT_TRUE(picture);
        // Greyed captions on the button face: grey text and none in the button's black.
        for (UINT id : {D::kAccept, D::kCalculate}) {
            EXPECT_GT(PixelsOf(d, *picture, id, ::GetSysColor(COLOR_GRAYTEXT)), 0) << id;
            EXPECT_EQ(PixelsOf(d, *picture, id, ::GetSysColor(COLOR_BTNTEXT)), 0) << id;
        }

        // Passing through a portfolio with an index opens the entry and fills the fields, so the
        // checks on NOMAP prove that they are closed and emptied again.
        NextPortfolio(d);
        ASSERT_EQ(Text(d, D::kPortfolios), "MIRAB40");
        EXPECT_EQ(Text(d, D::kIndexName), kIndexName);
        EXPECT_TRUE(Enabled(d, D::kAccept));

        NextPortfolio(d);
        ASSERT_EQ(Text(d, D::kPortfolios), "NOMAP");
        EXPECT_EQ(Text(d, D::kStatus), "Select Portfolio same as Index Name");
        EXPECT_EQ(Text(d, D::kIndexName), "");
        EXPECT_EQ(Text(d, D::kIndexValue), "");
        for (UINT id : {D::kAccept, D::kCalculate, D::kSymbol, D::kSeries, D::kPrice}) EXPECT_FALSE(Enabled(d, id)) << id;
    });
}

// The steps build on one another: the price accepted for GAMMA is what lets the second Calculate
// succeed, and that result goes into the report.
TEST_F(WhatIfIndexTest, OwnPricesGiveTheNewIndexAndTheReport) {
    Run([&](D& d) {
        NextPortfolio(d);
        ASSERT_EQ(Text(d, D::kPortfolios), "MIRAB40");
        EXPECT_EQ(Text(d, D::kIndexValue), "5123.45");
        ASSERT_EQ(d.List().GetItemCount(), 3);
        EXPECT_EQ(d.RowTexts()[0], (std::vector<std::string>{"N", "EQ", "ALPHA", "EQ", "", "", "", "1234.50 "}));
        EXPECT_EQ(d.RowTexts()[2][7], "0.00 ");

        // GAMMA has no market info: Calculate stops at it and shows it.
        Click(d, D::kCalculate);
        EXPECT_EQ(Text(d, D::kStatus), "Enter valid Last Trade Prices of all securities");
        EXPECT_EQ(Text(d, D::kNewIndex), "");
        // Calculate fills in symbol and series itself, so the next step types just the price.
        EXPECT_EQ(Text(d, D::kSymbol), "GAMMA");
        EXPECT_EQ(Text(d, D::kSeries), "EQ");

        // His own price of 5 is taken in hundredths.
        Type(d, D::kPrice, "5");
        Click(d, D::kAccept);
        EXPECT_EQ(Text(d, D::kStatus), "Your Price has been accepted");
        EXPECT_EQ(Text(d, D::kPrice), "5.00");
        EXPECT_EQ(d.Constituent(2).price, 500);
        EXPECT_EQ(d.RowTexts()[2][7], "5.00 ");

        Click(d, D::kCalculate);
        EXPECT_EQ(Text(d, D::kNewIndex), Expected({123450, 56025, 500}));
        // After a successful calculation the status is a single space, not an empty text.
        EXPECT_EQ(Text(d, D::kStatus), " ");
        auto picture = Picture(d, "whatif_index.png");
        ASSERT_TRUE(picture);
        // Looks for drawn text in the picture, since the control could hold the right string
        // without having painted it.
        EXPECT_GT(PixelsOf(d, *picture, D::kNewIndex, ::GetSysColor(COLOR_WINDOWTEXT)), 0);
        for (int k = 0; k < D::kColumns; ++k) {
            char heading[32] = {};
            LVCOLUMN column{};
            column.mask = LVCF_TEXT;
            column.pszText = heading;
            column.cchTextMax = sizeof heading;
            ASSERT_TRUE(d.List().GetColumn(k, &column));
            EXPECT_STREQ(heading, (std::vector<const char*>{"Mkt Typ", "Instru", "Symbol", "Ser", "Expiry", "Strike",
                                                            "Opt", "Lst Trd Prce"}[k]));
        }

        // A symbol the portfolio does not hold.
        Type(d, D::kSymbol, "DELTA");
        Click(d, D::kAccept);
        EXPECT_EQ(Text(d, D::kStatus), "Input correct Symbol ,Series and Price");

        // The report, saved where the dealer names it.
        const std::string path = drive.path + "/whatif.txt";
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.path = "L:\\whatif.txt";
        // The answer must be queued before the click, because Save asks for the file name while
        // the click is being handled.
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        Click(d, D::kSave);
        const auto log = platform::fw::CommonDialogService::Instance().Log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().initialDir, "L:\\VRANCDDB-QWX\\User0");
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Golden("whatif_report.txt"));

        // A folder that is not there.
        platform::MessageBoxService::Instance().Clear();
        answer.path = "L:\\missing\\whatif.txt";
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        Click(d, D::kSave);
        // The log was cleared just before, so this also proves that exactly one message appeared.
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
                  std::vector<std::string>{"File could not be opened for writing. Choose another file name."});
    });
}

TEST_F(WhatIfIndexTest, APortfolioPastTheReadersLimitShowsItsFirst499) {
    // Tokens 2001 to 2520, 520 constituents with no security or market records of their own.
    for (int32_t token = 2001; token < 2001 + 520; ++token) Constituent("ZLARGE", 'E', token);
    Run([&](D& d) {
        // The list opens on MINE; three presses pass MIRAB40 and NOMAP and stop at ZLARGE.
        for (int i = 0; i < 3; ++i) NextPortfolio(d);
        ASSERT_EQ(Text(d, D::kPortfolios), "ZLARGE");
        EXPECT_EQ(Text(d, D::kStatus), "Not Enough Space to show all Securities or Contract ");
        EXPECT_EQ(d.List().GetItemCount(), 499);
    });
}

TEST(WhatIfPriceBox, KeysAtTheCaret) {
    const struct {
        const char* text;  // the box after the key
        int caret;
        bool stands;
    } cases[] = {
        {"1234567", 7, true}, {"12345678", 8, false}, {"12345.67", 8, true}, {"1.23", 4, true},
        {"1.234", 5, false},  {"1.2.", 4, false},     {"12.", 3, true},      {"", 0, true},
        {"1a", 2, false},     {"123456.7", 8, true},
    };
    // The caret stands just after the new character. The cases allow seven digits before the point
    // and two after it, so 1234567 stands and 12345678 does not; a second point or a letter is
    // refused.
    for (const auto& c : cases) EXPECT_EQ(newindex::PriceKeyStands(c.text, c.caret), c.stands) << c.text;
    const struct {
        const char* text;
        const char* hundredths;
    } prices[] = {{"12.34", "1234"}, {"12.3", "1230"}, {"12", "1200"}, {"12.", "1200"}, {"1.234", "1.234"}};
    // Missing decimals are filled with zeros, so 12.3 becomes 1230. A text with three decimals
    // comes back unchanged.
    for (const auto& p : prices) EXPECT_EQ(newindex::PriceTextToHundredths(p.text), p.hundredths) << p.text;
    for (const char* pasted : {"12a.5", "1.2.3", "12345678", "1.234", "-5"}) EXPECT_FALSE(newindex::IsPriceText(pasted)) << pasted;
    // An empty box and a bare leading or trailing point pass, since they occur while a price is
    // being typed.
    for (const char* typed : {"", "5", "1234567.89", ".5", "12."}) EXPECT_TRUE(newindex::IsPriceText(typed)) << typed;
}

}  // namespace
