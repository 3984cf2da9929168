// The security list page: the contract search, sorting, the hand-overs into
// a real market watch and the sheet that holds the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/COTInitiator.h"
#include "common/OtInitInfo.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Display.h"
#include "platform/framework/OleDragDrop.h"
#include "platform/display/Keys.h"
#include "securities/tests/SecListFixture.h"

namespace seclisttest {
namespace {

using Search = SecListFixture;

struct SearchCase {
    const char* eligibility;
    const char* instrument;
    const char* name;
    std::vector<int32_t> tokens;
};

TEST_F(Search, FiltersByEligibilityInstrumentAndNameAndNeverListsLowTokens) {
    const SearchCase cases[] = {
        {"ALL", "ALL", "", {1001, 1002, 1003, 1004, 1005, 1006}},
        {"ELIGIBLE", "ALL", "", {1005}},
        {"NOT ELIGIBLE", "ALL", "", {1004, 1006}},
        {"ALL", "ALL", "EURO", {1005, 1006}},
        {"ALL", "OPTCUR", "", {1003, 1005, 1006}},
        {"NOT ELIGIBLE", "OPTCUR", "", {1006}},
        {"ALL", "FUTCUR", "POUND", {1004}},
    };
    CSecurityList& page = Page();
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.eligibility) + " " + c.instrument + " " + c.name);
        Pick(page, CSecurityList::kInstrumentCombo, c.instrument);
        Pick(page, CSecurityList::kEligibility, c.eligibility);
        SetText(page, CSecurityList::kSecurityName, c.name);
        Click(page, CSecurityList::kSearch);
        std::vector<int32_t> got = Tokens(page.ContractRows());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.tokens);
        for (const auto& row : page.ContractRows()) EXPECT_EQ(row.texts[0], "N");
        char text[32];
        std::snprintf(text, sizeof text, "%zu records found.", c.tokens.size());
        EXPECT_EQ(page.GetStatus(), text);
    }
    SetText(page, CSecurityList::kSecurityName, "NOSUCH");
    Pick(page, CSecurityList::kInstrumentCombo, "ALL");
    Click(page, CSecurityList::kSearch);
    EXPECT_TRUE(page.ContractRows().empty());
    EXPECT_EQ(page.GetStatus(), "No records found.");
}

TEST_F(Search, RowsShowTheContractsTextsAndEligibility) {
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "EURO CALL");
    Click(page, CSecurityList::kSearch);
    ASSERT_EQ(page.ContractRows().size(), 1u);
    const auto& t = page.ContractRows()[0].texts;
    EXPECT_EQ(t[1], "OPTCUR");
    EXPECT_EQ(t[2], "EURINR");
    EXPECT_EQ(t[3], "");  // "XX" shows blank
    EXPECT_EQ(t[4], "29JAN2037");
    EXPECT_EQ(t[5].find("90."), 0u) << t[5];
    EXPECT_EQ(t[6], "CE");
    EXPECT_EQ(t[7], "EURO CALL");
    EXPECT_EQ(t[8], "ELIGIBLE");
}

TEST_F(Search, SortsByStrikeNumericallyWithFuturesFirstAndKeepsOrderOnEligibility) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    const auto before = Tokens(page.ContractRows());
    page.SortList(CSecurityList::kContractList, 8);
    EXPECT_EQ(Tokens(page.ContractRows()), before);
    page.SortList(CSecurityList::kContractList, 5);
    const auto sorted = Tokens(page.ContractRows());
    ASSERT_EQ(sorted.size(), 6u);
    // Futures (no strike) first, then 83.5, 85, 90.
    EXPECT_EQ(std::vector<int32_t>(sorted.begin() + 3, sorted.end()), (std::vector<int32_t>{1003, 1006, 1005}));
    page.SortList(CSecurityList::kContractList, 7);  // by name, without regard to case
    EXPECT_EQ(page.ContractRows().front().texts[7], "");  // the unnamed fixture contracts
    EXPECT_EQ(page.ContractRows().back().texts[7], "POUND FUTURE");
}

using HandOver = SecListFixture;

TEST_F(HandOver, SetToMwAndF4AddTheSelectedRowsToTheVisibleMarketWatch) {
    Open();
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "EURO");
    Click(page, CSecurityList::kSearch);
    Click(page, CSecurityList::kSetToMW);
    EXPECT_EQ(page.GetStatus(), "No Securities Selected");
    Select(page, CSecurityList::kContractList, {0});
    Click(page, CSecurityList::kSetToMW);
    testsupport::PumpPending();
    const int32_t first = page.ContractRows()[0].item.token;
    EXPECT_EQ(WatchTokens(), (std::vector<int32_t>{1001, 1002, 1003, first}));
    // F4 hands over the selection as the button does.
    Select(page, CSecurityList::kContractList, {1});
    MSG key{Ctl(page, CSecurityList::kContractList), WM_KEYDOWN, VK_F4, 0, 0, {}};
    EXPECT_TRUE(page.PreTranslateMessage(&key));
    testsupport::PumpPending();
    EXPECT_EQ(WatchTokens().size(), 5u);
    EXPECT_EQ(WatchTokens().back(), page.ContractRows()[1].item.token);
}

TEST_F(HandOver, ADragDropsTheSelectionOnTheWatchOrMovesItIntoThePortfolio) {
    Open();
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    CSecurityList& page = Page();
    SetText(page, CSecurityList::kSecurityName, "POUND");
    Click(page, CSecurityList::kSearch);
    Select(page, CSecurityList::kContractList, {0});
    // The drag carries the kind number the watch's target takes.
    const std::string text = CSecurityList::DragKindText();
    EXPECT_EQ(text, "39");
    std::map<CLIPFORMAT, HGLOBAL> items;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(h), text.c_str(), text.size() + 1);
    ::GlobalUnlock(h);
    items[CF_TEXT] = h;
    COleDataObject data;
    data.Attach(&items);
    EXPECT_TRUE(View().GetDropTarget()->OnDrop(&Grid(), &data, DROPEFFECT_COPY, CPoint(20, 20)));
    testsupport::PumpPending();
    EXPECT_EQ(WatchTokens().back(), 1004);
    ::GlobalFree(h);
    // Ended over the portfolio list with Move enabled, the drag moves the selection.
    RECT list{};
    ::GetWindowRect(Ctl(page, CSecurityList::kPortfolioList), &list);
    ::EnableWindow(Ctl(page, CSecurityList::kMove), FALSE);
    page.OnDragEnded(POINT{list.left + 5, list.top + 5});
    EXPECT_TRUE(page.PortfolioRows().empty());
    ::EnableWindow(Ctl(page, CSecurityList::kMove), TRUE);
    page.OnDragEnded(POINT{list.left - 50, list.top + 5});
    EXPECT_TRUE(page.PortfolioRows().empty());
    page.OnDragEnded(POINT{list.left + 5, list.top + 5});
    EXPECT_EQ(Tokens(page.PortfolioRows()), (std::vector<int32_t>{1004}));
}

TEST_F(HandOver, SetToMwWithoutAVisibleMarketWatchDoesNothing) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    Select(page, CSecurityList::kContractList, {0});
    Click(page, CSecurityList::kSetToMW);
    testsupport::PumpPending();
    EXPECT_EQ(page.GetStatus(), "");
}

TEST_F(HandOver, MarketWatchContractsArriveAtTheTopWithoutEligibility) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    const size_t searched = page.ContractRows().size();
    std::vector<MWPORTFDATA> handed(2);
    for (size_t i = 0; i < 2; ++i) {
        handed[i].token = i == 0 ? 1002 : 1003;
        std::memcpy(handed[i].market_letter, "N", 1);
        std::memcpy(handed[i].instrument, i == 0 ? "FUTCUR" : "OPTCUR", 6);
        std::memcpy(handed[i].symbol, i == 0 ? "EURINR" : "USDINR", 6);
        std::memcpy(handed[i].series, "XX", 2);
        handed[i].expiry = Expiry();
        handed[i].strike = i == 0 ? -1 : 835000000;
        std::memcpy(handed[i].option_type, i == 0 ? "XX" : "CE", 2);
        std::memcpy(handed[i].security_name, "HANDED", 6);
    }
    EXPECT_EQ(page.SendMessage(WM_SECLIST_ADD_CONTRACTS, 0, reinterpret_cast<LPARAM>(&handed)), 1);
    ASSERT_EQ(page.ContractRows().size(), searched + 2);
    EXPECT_EQ(page.ContractRows()[0].item.token, 1002);
    EXPECT_EQ(page.ContractRows()[1].item.token, 1003);
    EXPECT_EQ(page.ContractRows()[1].texts[0], "N");
    EXPECT_EQ(page.ContractRows()[1].texts[7], "HANDED");
    EXPECT_EQ(page.ContractRows()[1].texts[8], "");
}

TEST_F(HandOver, F1OpensABuyOrderEntryWithoutASelection) {
    struct Initiator : COTInitiator {
        int OpenOTWindow(OT_INIT_INFO* info) override {
            requests.push_back(*info);
            return 1;
        }
        std::vector<OT_INIT_INFO> requests;
    } initiator;
    COTInitiator* saved = COTInitiator::GetInstance();
    COTInitiator::SetInstance(&initiator);
    CSecurityList& page = Page();
    for (WPARAM key : {WPARAM{VK_F1}, WPARAM{VK_F2}}) {
        MSG msg{page.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        page.PreTranslateMessage(&msg);
    }
    COTInitiator::SetInstance(saved);
    ASSERT_EQ(initiator.requests.size(), 2u);
    EXPECT_EQ(initiator.requests[0].side, 1);
    EXPECT_EQ(initiator.requests[1].side, 2);
    EXPECT_EQ(initiator.requests[0].requestKind, 5);
    EXPECT_EQ(initiator.requests[0].source, 7);
}

using Sheet = SecListFixture;

TEST_F(Sheet, CommandsSwitchThePageOfTheOneSheetAndCloseGivesAFreshOne) {
    CSecListSheet& sheet = OpenSheet(ID_SECURITY_LIST);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(CSecurityList::GetOpen(), sheet.GetSecurityListPage());
    EXPECT_EQ(session.g_WindowList.GetWindow(kKindSecurityList, 0), sheet.GetSecurityListPage());
    EXPECT_EQ(CMarketWatch::GetSecurityListSource(), sheet.GetSecurityListPage());
    CSecListSheet::RunCommand(&mainFrame, ID_ASSET_LIST);
    EXPECT_EQ(CSecListSheet::GetOpen(), &sheet);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    for (int close : {0, 1, 2}) {
        SCOPED_TRACE(close);
        CSecListSheet* open = CSecListSheet::GetOpen();
        ASSERT_NE(open, nullptr);
        if (close == 0) open->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        if (close == 1) open->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (close == 2) open->SendMessage(WM_CLOSE, 0, 0);
        testsupport::PumpPending();
        EXPECT_EQ(CSecListSheet::GetOpen(), nullptr);
        EXPECT_EQ(CSecurityList::GetOpen(), nullptr);
        EXPECT_EQ(CMarketWatch::GetSecurityListSource(), nullptr);
        EXPECT_EQ(session.g_WindowList.GetWindow(kKindSecurityList, 0), nullptr);
        CSecListSheet& fresh = OpenSheet(ID_SPREAD_COMBINATION_LIST);
        EXPECT_EQ(fresh.GetActiveIndex(), 1);
    }
}

TEST_F(Sheet, SearchPicture) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    Select(page, CSecurityList::kContractList, {1, 2});
    CSecListSheet* sheet = CSecListSheet::GetOpen();
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet->GetSafeHwnd(), testsupport::OutputPath("seclist_search.png")));
}

}  // namespace
}  // namespace seclisttest
