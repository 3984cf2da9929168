// The portfolio half of the security list page: building, saving, replacing
// and deleting user portfolios, the exchange's read-only portfolios from the
// 1776 packets, and the portfolio's hand-over to a real market watch.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "securities/tests/SecListFixture.h"

namespace seclisttest {
namespace {

// Drives the portfolio controls of the security list page and checks the outcome in three places:
// the page's rows and status, the names in the combo box and the records in the database. User
// portfolios are built by typing a name, moving contracts across and clicking Save. Exchange
// portfolios come in as hand-built packets posted to the page as WM_HOST_DATA. Typing a name
// reloads the portfolio list, so the tests type first and move rows afterwards.
class Portfolio : public SecListFixture {
protected:
    // Setting the text from code does not count as user typing, so the edit notification is sent
    // by hand. The page reacts to it by showing the stored portfolio of that name, or an empty
    // list.
    void Type(CSecurityList& page, const std::string& name) {
        HWND combo = Ctl(page, CSecurityList::kPortfolioCombo);
        ::SetWindowText(combo, name.c_str());
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CSecurityList::kPortfolioCombo, CBN_EDITUPDATE),
                         reinterpret_cast<LPARAM>(combo));
    }
    // CB_GETLBTEXT is given no buffer size, so the names in the combo must stay under 32
    // characters.
    std::vector<std::string> ComboNames(CSecurityList& page) {
        HWND combo = Ctl(page, CSecurityList::kPortfolioCombo);
        std::vector<std::string> out;
        for (int i = 0; i < static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0)); ++i) {
            char text[32] = {};
            ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    // Reads the database rather than the page, so it shows what was really saved. The tokens are
    // sorted to make the comparison independent of storage order, and a name without records gives
    // an empty list.
    std::vector<int32_t> Stored(const char* name) {
        std::vector<ldb_security_info> contracts;
        std::vector<ldb_portf_info> records;
        std::vector<int32_t> tokens;
        db_.GetMultipleSecByPorf(name, contracts, records, 1);
        for (const auto& c : contracts) tokens.push_back(c.token);
        std::sort(tokens.begin(), tokens.end());
        return tokens;
    }
    // A 1776 packet: the header in PC order, then big-endian count and entries.
    std::vector<uint8_t> Packet(int16_t error, int16_t count, char flag,
                                const std::vector<std::pair<std::string, int32_t>>& entries, char action = ' ') {
        // The header takes 44 bytes and each entry 20, so two entries make 84 bytes, which is also
        // the value written to the length field at offset 38.
        std::vector<uint8_t> m(44 + 20 * entries.size(), 0);
        const int16_t code = TC_EXCH_PORTFOLIOS;
        std::memcpy(m.data() + 10, &code, 2);
        std::memcpy(m.data() + 12, &error, 2);
        const int16_t length = static_cast<int16_t>(m.size());
        std::memcpy(m.data() + 38, &length, 2);
        // The count is independent of the entries given, so a test can make the two disagree. A
        // count of -3 goes out as the bytes FF FD.
        wire::PutBe16(m.data() + 40, static_cast<uint16_t>(count));
        m[42] = static_cast<uint8_t>(flag);
        for (size_t i = 0; i < entries.size(); ++i) {
            // Entry 0 starts at byte 44 and entry 1 at byte 64. Within an entry the name fills
            // bytes 0 to 9, padded with spaces, the token follows at 10 and the action flag sits
            // at 18.
            uint8_t* e = m.data() + 44 + 20 * i;
            std::memset(e, ' ', 10);
            // The name must not exceed 10 characters, or it would run into the token's bytes.
            std::memcpy(e, entries[i].first.data(), entries[i].first.size());
            wire::PutBe32(e + 10, static_cast<uint32_t>(entries[i].second));
            wire::PutBe32(e + 14, 100);
            e[18] = static_cast<uint8_t>(action);
        }
        return m;
    }
    void Deliver(CSecurityList& page, const std::vector<uint8_t>& m) {
        // A zero result means the message was not posted. The pump then lets the page handle it
        // before the test looks at any result.
        ASSERT_NE(session.GetUtility().PostPooledMessage(&page, WM_HOST_DATA, 1, m.data(), m.size()), 0);
        testsupport::PumpPending();
    }
};

TEST_F(Portfolio, MoveTwiceAddsEachContractOnceAndSaveWritesAUserPortfolio) {
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    Type(page, "MYPF");
    // Nothing is selected yet, so Move adds no row and just reports it.
    Click(page, CSecurityList::kMove);
    EXPECT_EQ(page.GetStatus(), "No Security has been selected");
    // Two Move All clicks and one single Move offer 13 rows in total, but a contract already in
    // the list is not added again, so six remain.
    Click(page, CSecurityList::kMoveAll);
    Click(page, CSecurityList::kMoveAll);
    Select(page, CSecurityList::kContractList, {0});
    Click(page, CSecurityList::kMove);
    EXPECT_EQ(page.PortfolioRows().size(), 6u);
    Click(page, CSecurityList::kSave);
    EXPECT_EQ(page.GetStatus(), "Portfolio has been Saved");
    EXPECT_EQ(Stored("MYPF"), (std::vector<int32_t>{1001, 1002, 1003, 1004, 1005, 1006}));
    ldb_portf_info header{};
    ASSERT_EQ(db_.PortfolioExists("MYPF", header, 1), 0);
    // A portfolio saved from the page is marked U; the exchange's carry E in these tests, and that
    // mark decides what may be replaced or deleted.
    EXPECT_EQ(header.kind, 'U');
    EXPECT_EQ(ComboNames(page), (std::vector<std::string>{"MYPF"}));
    // The market watch takes the rows of the portfolio list.
    Open();
    Grid().SelectRow(Grid().GetRowOrder()[3]);
    Click(page, CSecurityList::kPortfolioSetToMW);
    testsupport::PumpPending();
    // The watch opened with three contracts, and the six of the portfolio join them.
    EXPECT_EQ(WatchTokens().size(), 3u + 6u);
}

TEST_F(Portfolio, SaveRefusesEmptyShortAndExchangeNamesAndReplacesAUsersPortfolio) {
    StorePortfolio("EXCH", 'E', {1001});
    StorePortfolio("MINE", 'U', {1001, 1002});
    CSecurityList& page = Page();
    Click(page, CSecurityList::kSearch);
    Type(page, "NEW");
    Click(page, CSecurityList::kSave);
    EXPECT_EQ(page.GetStatus(), "No Record has been selected");
    Select(page, CSecurityList::kContractList, {4, 5});
    Click(page, CSecurityList::kMove);
    // Clearing the name also clears the two rows just moved, so Save again answers that there is
    // no record.
    Type(page, "");
    Click(page, CSecurityList::kSave);
    EXPECT_EQ(page.GetStatus(), "No Record has been selected");
    Type(page, "X");  // typing empties the list; the rows come back by Move
    Select(page, CSecurityList::kContractList, {4, 5});
    Click(page, CSecurityList::kMove);
    Click(page, CSecurityList::kSave);
    EXPECT_EQ(page.GetStatus(), "Invalid Portfolio Name. Should be more than One Character");
    Type(page, "EXCH");
    EXPECT_EQ(Tokens(page.PortfolioRows()), (std::vector<int32_t>{1001}));  // typed name of a stored portfolio shows it
    // These rows join the exchange portfolio on the page only; Save is refused and the database
    // keeps 1001 alone.
    Select(page, CSecurityList::kContractList, {4, 5});
    Click(page, CSecurityList::kMove);
    Click(page, CSecurityList::kSave);
    EXPECT_EQ(page.GetStatus(), "Portfolio already exists");
    EXPECT_EQ(Stored("EXCH"), (std::vector<int32_t>{1001}));
    Type(page, "MINE");
    ASSERT_EQ(page.PortfolioRows().size(), 2u);
    // With the old rows removed, saving must replace the stored portfolio, not merge with it: 1001
    // and 1002 give way to the one row moved next.
    Click(page, CSecurityList::kRemoveAll);
    Select(page, CSecurityList::kContractList, {4});
    Click(page, CSecurityList::kMove);
    Click(page, CSecurityList::kSave);
    EXPECT_EQ(page.GetStatus(), "Portfolio has been Saved");
    // The expected token is read from row 4 of the page, so the sort order of the contract list
    // does not matter.
    EXPECT_EQ(Stored("MINE"), (std::vector<int32_t>{page.ContractRows()[4].item.token}));
    const auto names = ComboNames(page);
    // Saving under an existing name must not add that name to the combo a second time.
    EXPECT_EQ(std::count(names.begin(), names.end(), "MINE"), 1);
}

TEST_F(Portfolio, DeleteAsksAndRefusesTheExchangesAndUnknownNames) {
    StorePortfolio("EXCH", 'E', {1001});
    StorePortfolio("MINE", 'U', {1001, 1002});
    CSecurityList& page = Page();
    auto& boxes = platform::MessageBoxService::Instance();
    Type(page, "MINE");
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is handled. No leaves both the database and the list as they were.
    boxes.PushAnswer(IDNO);
    Click(page, CSecurityList::kDelete);
    EXPECT_EQ(Stored("MINE"), (std::vector<int32_t>{1001, 1002}));
    EXPECT_EQ(page.PortfolioRows().size(), 2u);
    boxes.PushAnswer(IDYES);
    Click(page, CSecurityList::kDelete);
    EXPECT_EQ(page.GetStatus(), "Portfolio has been deleted");
    EXPECT_TRUE(Stored("MINE").empty());
    EXPECT_TRUE(page.PortfolioRows().empty());
    EXPECT_EQ(ComboNames(page), (std::vector<std::string>{"EXCH"}));
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(), "Are You Sure!");
    Type(page, "EXCH");
    // The exchange's portfolio is refused and its row stays on the page.
    Click(page, CSecurityList::kDelete);
    EXPECT_EQ(page.GetStatus(), "Cannot delete exchange defined portfolio");
    EXPECT_EQ(page.PortfolioRows().size(), 1u);
    Type(page, "NOSUCH");
    Click(page, CSecurityList::kDelete);
    EXPECT_EQ(page.GetStatus(), "This Portfolio does not exist");
    EXPECT_TRUE(page.PortfolioRows().empty());
    // The unknown name is still in the combo, so the hand-over gives the same refusal as Delete.
    Click(page, CSecurityList::kPortfolioSetToMW);
    EXPECT_EQ(page.GetStatus(), "This Portfolio does not exist");
}

TEST_F(Portfolio, ExchangePortfoliosArriveInPacketsAndStayReadOnly) {
    CSecurityList& page = Page();
    // The Y flag says more packets follow, so the page keeps its downloading status and the
    // session flag stays 0 until a packet with N ends the run.
    Deliver(page, Packet(0, 2, 'Y', {{"EXPF", 1001}, {"EXPF", 1002}}));
    EXPECT_EQ(page.GetStatus(), "Downloading  Exchange defined portfolios");
    EXPECT_EQ(session.GetMarketSession(1).m_PortfolioDownloadFlag, 0);
    Deliver(page, Packet(0, 1, 'Y', {{"EXPF", 1003}}));
    Deliver(page, Packet(0, 1, 'N', {{"OTHER", 1004}}));
    EXPECT_EQ(page.GetStatus(), " ");
    EXPECT_EQ(session.GetMarketSession(1).m_PortfolioDownloadFlag, 'N');
    // The contracts of one portfolio add up across packets: two from the first and one from the
    // second.
    EXPECT_EQ(Stored("EXPF"), (std::vector<int32_t>{1001, 1002, 1003}));
    EXPECT_EQ(ComboNames(page), (std::vector<std::string>{"EXPF", "OTHER"}));
    // The first one is shown, read-only.
    EXPECT_EQ(Tokens(page.PortfolioRows()).size(), 3u);
    EXPECT_FALSE(::IsWindowEnabled(Ctl(page, CSecurityList::kSave)));
    EXPECT_FALSE(::IsWindowEnabled(Ctl(page, CSecurityList::kDelete)));
    EXPECT_TRUE(::IsWindowEnabled(Ctl(page, CSecurityList::kPortfolioSetToMW)));
    testsupport::PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(CSecListSheet::GetOpen()->GetSafeHwnd(),
                                                 testsupport::OutputPath("seclist_portfolio.png")));
    // A deletion entry takes the contract out.
    Deliver(page, Packet(0, 1, 'N', {{"EXPF", 1002}}, 'Y'));
    // The action flag Y removes 1002 alone; the other two contracts of the portfolio stay.
    EXPECT_EQ(Stored("EXPF"), (std::vector<int32_t>{1001, 1003}));
}

TEST_F(Portfolio, ExchangePortfolioErrorsAndCountsPastTheLength) {
    CSecurityList& page = Page();
    // The error code wins over the N flag: the status shows the code, and the download does not
    // count as finished.
    Deliver(page, Packet(16, 0, 'N', {}));
    EXPECT_EQ(page.GetStatus(), "Could Not Download Exchange defined portfolios - Error Code 16");
    EXPECT_EQ(session.GetMarketSession(1).m_PortfolioDownloadFlag, 0);
    // A count beyond the entries that arrived takes only the whole entries.
    Deliver(page, Packet(0, 40, 'N', {{"BIG", 1001}, {"BIG", 1002}}));
    // The count claims 40 entries, but the 84 bytes hold (84 - 44) / 20 = 2, and just those are
    // stored.
    EXPECT_EQ(Stored("BIG"), (std::vector<int32_t>{1001, 1002}));
    std::vector<uint8_t> cut = Packet(0, 2, 'N', {{"CUT", 1001}, {"CUT", 1002}});
    // 79 bytes leave 35 after the header: one whole entry and 15 bytes over. The length field
    // still says 84, so the size received has to set the limit.
    cut.resize(cut.size() - 5);  // the second entry is not whole
    Deliver(page, cut);
    EXPECT_EQ(Stored("CUT"), (std::vector<int32_t>{1001}));
    // A negative count stores nothing, even though a whole entry is present.
    Deliver(page, Packet(0, -3, 'N', {{"NEG", 1001}}));
    EXPECT_TRUE(Stored("NEG").empty());
    // Another code routed to the page is released unread.
    std::vector<uint8_t> other = Packet(0, 1, 'N', {{"ODD", 1001}});
    // Overwrites the code at offset 10 and leaves the rest of the packet valid, so the code alone
    // keeps the entry out of the database.
    const int16_t code = 1775;
    std::memcpy(other.data() + 10, &code, 2);
    Deliver(page, other);
    EXPECT_TRUE(Stored("ODD").empty());
}

}  // namespace
}  // namespace seclisttest
