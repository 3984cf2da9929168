// Printing the contract list and the portfolio list: the lines handed to the
// print view, byte for byte, and the cases that print nothing.
#include <gtest/gtest.h>

#include "printing/CPrintView.h"
#include "securities/SecListPrinting.h"
#include "securities/SecuritiesPrintView.h"
#include "securities/tests/SecListFixture.h"

namespace seclisttest {
namespace {

// Stands in for the print view and keeps the lines it is given, so the tests can compare the
// printed text exactly. The fixture installs this recorder as the print target for each test, and
// clicks on the page's print buttons send jobs to it. The last test swaps in the program's own
// adapter and follows the lines to a window derived from CPrintView.
class Recorder : public CSecListPrintTarget {
public:
    bool IsPrinting() override { return busy; }
    // Keeps the lines of the latest job only; the counter tells a job that never came from one
    // with the same text.
    void PrintPreview(const std::vector<std::string>& l) override {
        lines = l;
        ++jobs;
    }
    bool busy = false;
    int jobs = 0;
    std::vector<std::string> lines;
};

class Printing : public SecListFixture {
protected:
    void SetUp() override {
        SecListFixture::SetUp();
        SetSecListPrintTarget(&printer);
    }
    void TearDown() override {
        // The target is a plain pointer to a member of this fixture, so it is cleared before the
        // fixture goes away.
        SetSecListPrintTarget(nullptr);
        SecListFixture::TearDown();
    }
    Recorder printer;
};

TEST_F(Printing, ContractListLinesLeaveOutEligibility) {
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "POUND");
    Click(page, CSecurityList::kSearch);
    Click(page, CSecurityList::kPrint);
    ASSERT_EQ(printer.jobs, 1);
    // The end line comes second, ahead of the column heading and the rows. Empty fields such as
    // the series and strike price still fill their column with spaces.
    const std::vector<std::string> expected = {
        " Security List Print Info",
        "End of Report",
        "Mkt   Instr       Symbol          Ser     Exp Date         Str Price     Opt     Security Name     ",
        "N     FUTCUR      GBPINR                  29JAN2037                              POUND FUTURE",
    };
    EXPECT_EQ(printer.lines, expected);
}

TEST_F(Printing, PortfolioLinesCarryTheNameEvenWhenEmpty) {
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "POUND");
    Click(page, CSecurityList::kSearch);
    Click(page, CSecurityList::kMoveAll);
    Click(page, CSecurityList::kPortfolioPrint);
    const std::vector<std::string> expected = {
        " Portfolio List Print Info                     PORTFOLIO : ",
        "End of Report",
        "Mkt       Instr           Symbol              Ser         Exp Date             Str Price         Opt    ",
        "N         FUTCUR          GBPINR                          29JAN2037                              ",
    };
    EXPECT_EQ(printer.lines, expected);
    ::SetWindowText(Ctl(page, CSecurityList::kPortfolioCombo), "MYPF");
    // Moves the contract across again, so there is a row to print whether or not the new name
    // emptied the list.
    Click(page, CSecurityList::kMoveAll);
    Click(page, CSecurityList::kPortfolioPrint);
    EXPECT_EQ(printer.lines[0], " Portfolio List Print Info                     PORTFOLIO : MYPF");
}

TEST_F(Printing, EmptyListsAndABusyPrintViewPrintNothing) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kPortfolioPrint);
    EXPECT_EQ(page.GetStatus(), "No Data avilable for Printing");
    EXPECT_EQ(printer.jobs, 0);
    Click(page, CSecurityList::kSearch);
    // The list now has rows, so the busy view is the one reason left for printing nothing.
    printer.busy = true;
    Click(page, CSecurityList::kPrint);
    EXPECT_EQ(printer.jobs, 0);
}

class RecordingPrintView : public CPrintView {
public:
    // Returning TRUE without calling the base class ends the command here, so it is recorded and
    // no real preview opens.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(wParam);
        return TRUE;
    }
    std::vector<WPARAM> commands;
};

// The program's adapter hands the lines to the terminal's print view and asks
// for the preview; with no view, or one busy with another job, nothing goes.
TEST_F(Printing, TheProgramsPrintViewTakesTheLinesAndShowsThePreview) {
    securities::CSecuritiesPrintAdapter adapter;
    SetSecListPrintTarget(&adapter);
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "POUND");
    Click(page, CSecurityList::kSearch);
    // With no view set, the click has to pass without effect; the single command counted below
    // comes from the later click.
    Click(page, CSecurityList::kPrint);  // no print view yet
    // Must be allocated with new, because destroying the window frees the object.
    auto* view = new RecordingPrintView;  // deletes itself with its window
    ASSERT_TRUE(view->CreateEx(0, AfxRegisterWndClass(0), "AnyWindowName", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    session.m_pPrintView = view;
    Click(page, CSecurityList::kPrint);
    EXPECT_EQ(view->commands, (std::vector<WPARAM>{57609}));
    ASSERT_EQ(view->m_lines.size(), 4u);
    EXPECT_EQ(view->m_lines[0], " Security List Print Info");
    view->m_bPrinting = 1;
    Click(page, CSecurityList::kPrint);
    // The count is still one: the busy view received no second command.
    EXPECT_EQ(view->commands.size(), 1u);
    view->m_bPrinting = 0;
    view->DestroyWindow();
    // The adapter is local to this test, so the target must stop pointing at it before it goes out
    // of scope.
    SetSecListPrintTarget(&printer);
}

}  // namespace
}  // namespace seclisttest
