// The security list sheet against the host simulator: the demo dealer logs
// on, opens the Security List (command 7019), the host sends an
// exchange-defined portfolio in one-entry packets; the combo lists it
// read-only and its Set To MW fills the open market watch. A user portfolio
// is saved, found again after the sheet closed and reopened, and deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "messages/CMessageWindow.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/controls/ControlDefs.h"
#include "platform/window/MessageBox.h"
#include "securities/CSecListSheet.h"
#include "securities/CSecurityList.h"
#include "test-support/Pump.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

// Drives the security list sheet from outside through its window messages and checks what it
// shows, against a host simulator and a logged-on terminal. SetUp runs in a fixed order: master
// files, upload, logon, download, open market watch; both tests need all of it finished. The
// helpers open the sheet, press its buttons and pick a portfolio, while tokens and watch carry the
// chosen contracts and the watch view into the tests. A page pointer holds only until its sheet is
// closed, so it is fetched again after a reopen.
class SecListEndToEnd : public logone2e::LogonEndToEnd {
protected:
    // LOGONPF has two entries and packets hold one, so the two rows expected later also show that
    // separate packets end up in one portfolio.
    SecListEndToEnd() : LogonEndToEnd("portfolio_packet = 1\nportfolio = LOGONPF, 1001, 1002\n") {}
    void SetUp() override {
        LogonEndToEnd::SetUp();
        // A fatal assertion in the base SetUp only returns from that function; without this check
        // the steps below would run on a terminal that is not set up.
        if (HasFatalFailure()) return;
        const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        // Takes the first field of the first three FUTCUR lines. The size test comes before
        // fields[2] is read, so a short line is skipped, and the cap of three means the assertion
        // below fails only when there are too few.
        for (const auto& line : lines)
            if (tokens.size() < 3 && line.fields.size() >= 9 && line.fields[2] == "FUTCUR")
                tokens.push_back(std::atoi(line.fields[0].c_str()));
        ASSERT_EQ(tokens.size(), 3u);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        platform::MessageBoxService::Instance().Clear();
        CAppSession& s = t.Session();
        // The logon view is looked up anew after the upload, and the predicate itself stores the
        // pointer; on a timeout it is left null and SetUp ends here.
        ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(s, 1)) != nullptr; }, 10000));
        LogOnAsTheDemoDealer();
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        // The message download has its own flag, so the market's download being complete is not
        // enough to go on.
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        ASSERT_TRUE(PumpUntil([&] { return (watch = logone2e::FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; },
                              15000));
    }
    // The pump's result is dropped: after five seconds without a page this returns null, which
    // callers must check.
    CSecurityList* OpenTheSheet() {
        shell::GetHooks().showToolWindow(t.Frame(), ID_SECURITY_LIST, CSecListSheet::kObjectSlot);
        PumpUntil([] { return CSecurityList::GetOpen() != nullptr; }, 5000);
        return CSecurityList::GetOpen();
    }
    HWND Item(CSecurityList& page, UINT id) { return ::GetDlgItem(page.GetSafeHwnd(), static_cast<int>(id)); }
    // SendMessage returns only after the click is handled, so a status the handler sets can be
    // read straight afterwards.
    void Click(CSecurityList& page, UINT id) { ::SendMessage(Item(page, id), BM_CLICK, 0, 0); }
    // CB_SELECTSTRING changes the selection without telling the parent, so CBN_SELCHANGE is sent
    // by hand. It matches by prefix and its result is not checked here.
    void PickPortfolio(CSecurityList& page, const char* name) {
        HWND combo = Item(page, CSecurityList::kPortfolioCombo);
        ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        ::SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CSecurityList::kPortfolioCombo, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo));
    }
    bool Watched(int32_t token) {
        for (int r : watch->GetGrid()->GetRowOrder())
            if (watch->GetRowToken(r) == token) return true;
        return false;
    }

    std::vector<int32_t> tokens;
    CMarketWatch* watch = nullptr;
};

// The exchange's portfolios of the logon, which the host sends once after
// the download, are in the Portfolio Name list of a sheet opened later.
TEST_F(SecListEndToEnd, TheLogonsOwnPortfoliosAreListedInASheetOpenedAfterThem) {
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return sim.LogContains("exchange-defined portfolios sent"); }, 15000)) << sim.Log();
    // A message the host sends after them has reached the message area: so have they.
    ASSERT_EQ(sim.Command("emit 6501 via=tcp").substr(0, 2), "ok");
    // The view is looked up on each pass, so a message window that is not there yet just prolongs
    // the wait.
    ASSERT_TRUE(PumpUntil(
        [&] {
            auto* messages = logone2e::FindView<CMessageWindow>(s, kKindMessageWindow);
            if (!messages) return false;
            for (const std::string& line : messages->GetShownLines())
                if (line.find("Message from the exchange.") != std::string::npos) return true;
            return false;
        },
        15000));
    CSecurityList* page = OpenTheSheet();
    ASSERT_NE(page, nullptr);
    HWND combo = Item(*page, CSecurityList::kPortfolioCombo);
    // An exact match is asked for first, since the prefix match in PickPortfolio would also accept
    // a longer name.
    EXPECT_NE(::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("LOGONPF")),
              CB_ERR);
    PickPortfolio(*page, "LOGONPF");
    EXPECT_EQ(page->PortfolioRows().size(), 2u) << page->GetStatus();
    EXPECT_FALSE(::IsWindowEnabled(Item(*page, CSecurityList::kSave)));  // exchange-defined: read-only
    EXPECT_EQ(s.GetMarketSession(1).m_PortfolioDownloadFlag, 'N');
    CSecListSheet::GetOpen()->SendMessage(WM_CLOSE, 0, 0);
    testsupport::PumpPending();
}

TEST_F(SecListEndToEnd, TheExchangesPortfolioFillsTheWatchAndAUserPortfolioOutlivesTheSheet) {
    CAppSession& s = t.Session();
    CSecurityList* page = OpenTheSheet();
    ASSERT_NE(page, nullptr);
    for (int32_t token : tokens)
        ASSERT_EQ(sim.Command("portfolio EXPF add " + std::to_string(token)).substr(0, 2), "ok") << sim.Log();
    ASSERT_EQ(sim.Command("portfolios").substr(0, 2), "ok");
    // Nothing is picked in the combo: the open page has to show EXPF by itself. Three rows cannot
    // be LOGONPF, which has two.
    ASSERT_TRUE(PumpUntil([&] { return page->PortfolioRows().size() == 3u; }, 15000))
        << page->GetStatus() << "\n" << sim.Log();
    EXPECT_EQ(s.GetMarketSession(1).m_PortfolioDownloadFlag, 'N');
    EXPECT_FALSE(::IsWindowEnabled(Item(*page, CSecurityList::kSave)));
    EXPECT_FALSE(::IsWindowEnabled(Item(*page, CSecurityList::kDelete)));
    // Its Set To MW fills the open market watch.
    Click(*page, CSecurityList::kPortfolioSetToMW);
    ASSERT_TRUE(PumpUntil([&] { return Watched(tokens[0]) && Watched(tokens[1]) && Watched(tokens[2]); }, 10000))
        << BoxTexts();
    // A user portfolio of the first contract found.
    ::SetWindowText(Item(*page, CSecurityList::kSecurityName), "");
    Click(*page, CSecurityList::kSearch);
    ASSERT_FALSE(page->ContractRows().empty()) << page->GetStatus();
    HWND combo = Item(*page, CSecurityList::kPortfolioCombo);
    ::SetWindowText(combo, "DEALER");
    // Emptied before the move, so that the count taken below does not include EXPF's three rows.
    Click(*page, CSecurityList::kRemoveAll);
    Click(*page, CSecurityList::kSelectAll);
    Click(*page, CSecurityList::kMove);
    // The number depends on what the search found, so it is kept for comparison with the reopened
    // sheet instead of being written as a constant.
    const size_t moved = page->PortfolioRows().size();
    ASSERT_GT(moved, 0u);
    Click(*page, CSecurityList::kSave);
    EXPECT_EQ(page->GetStatus(), "Portfolio has been Saved");
    CSecListSheet::GetOpen()->SendMessage(WM_CLOSE, 0, 0);
    testsupport::PumpPending();
    // Were the old sheet still open, OpenTheSheet could return its page, and the rows found there
    // would not prove that the portfolio was stored.
    ASSERT_EQ(CSecListSheet::GetOpen(), nullptr);
    page = OpenTheSheet();
    ASSERT_NE(page, nullptr);
    PickPortfolio(*page, "DEALER");
    EXPECT_EQ(page->PortfolioRows().size(), moved);
    // The answer must be queued before the click, because the click does not return until the
    // delete and its question are over.
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    Click(*page, CSecurityList::kDelete);
    EXPECT_EQ(page->GetStatus(), "Portfolio has been deleted");
    ldb_portf_info header{};
    // Asks the database directly instead of relying on the page's status; despite the method's
    // name, nonzero is the result expected for a portfolio that is gone.
    EXPECT_NE(s.m_pDatabase->PortfolioExists("DEALER", header, 1), 0);
    CSecListSheet::GetOpen()->SendMessage(WM_CLOSE, 0, 0);
    testsupport::PumpPending();
}

}  // namespace
